// A skin switched while skinned forms live: a seeded run of switches through
// SkinFile and LoadSkin to the project's package whole, to a partial skin
// (a description without most elements) and to damaged copies of the
// package (bytes flipped, or cut short), on a form and an MDI child that
// hold a control of every kind the skin paints. Every form is painted,
// frame and controls, right after each switch and again once the skin's
// refresh has run. Built with the sanitizers, the run checks every element a
// painter or a caption button reads is alive.
#include <algorithm>
#include <functional>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/rtl/datetime.h"
#include "platform/ui/extctrls.h"
#include "skin/WinSubClassScroll.h"
#include "tests/skin/every_control.h"
#include "tests/skin/skinwindow_fixture.h"
#include "tests/support/gone_watch.h"
#include "tests/support/menu_typing.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<Byte> ProjectPackage() {
    std::ifstream file(SERVIORA_SKIN_PACKAGE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A skin whose description names only the frame, the caption buttons and
// the menus: no Buttons, Tabs, Scrollbar, CheckBox, Combo or Progress.
std::vector<Byte> PartialPackage() {
    return WriteSkinPackage(
        70000, {{"fixture.ini", std::vector<Byte>(kDescription, kDescription + std::strlen(kDescription))},
                Strip("top.bmp", 30, kTop, true), Buttons("close.bmp")});
}

class SkinSwitchTest : public SkinWindowTest {
protected:
    TForm* FormOfEveryKind(TForm* form, const AnsiString& caption) {
        form->SetCaption(caption);
        PlaceEveryKind(form);
        return form;
    }
    // The program's main window, an MDI frame, shown.
    static TForm* ShownMdiFrame() {
        TForm* frame = TForm::Create(Application, 0);
        frame->SetFormStyle(fsMDIForm);
        frame->SetCaption("售后服务管理");
        frame->SetBounds(0, 0, 900, 640);
        frame->Show();
        return frame;
    }
    // An MDI child holding a control of every kind, shown.
    TForm* ShownChildOfEveryKind(const AnsiString& caption) {
        TForm* child = TForm::Create(Application, 0);
        child->SetFormStyle(fsMDIChild);
        FormOfEveryKind(child, caption);
        child->SetBounds(10, 10, 640, 420);
        child->Show();
        return child;
    }
    // What the user would see now: every form's frame and controls painted.
    static void PaintAll(const std::vector<TForm*>& forms) {
        for (TForm* form : forms) {
            SendMessage(form->Handle(), WM_NCACTIVATE, TRUE, 0);
            RedrawWindow(form->Handle(), nullptr, 0,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        ProcessMessages();
    }
    // No skinned form holds a caption-button element the skin no longer has.
    void ExpectLiveCaptionButtons(const std::vector<TForm*>& forms, const std::string& round) {
        for (TForm* form : forms) {
            TWinSkinForm* skin = SkinOf(form);
            if (!skin) continue;
            for (const auto& button : skin->CaptionButtons) {
                const bool alive = std::any_of(skin_->SystemButtons().begin(), skin_->SystemButtons().end(),
                                               [&](const auto& element) { return element.get() == button->Element; });
                EXPECT_TRUE(alive) << round << ": " << form->Caption();
            }
        }
    }
};

TEST_F(SkinSwitchTest, SkinsSwitchedUnderLiveFormsOfEveryControlKeepThemWhole) {
    FrozenClockScope clock{EncodeDate(2026, 12, 13)};
    const std::vector<Byte> project = ProjectPackage();
    ASSERT_FALSE(project.empty());
    const std::vector<Byte> partial = PartialPackage();
    TempDir dir;
    const std::string path = dir.file("switch.skin");

    TForm* form = FormOfEveryKind(TForm::Create(Application, 0), "售后接待");
    form->SetBounds(0, 0, 640, 400);
    form->Show();
    TForm* frame = ShownMdiFrame();
    TForm* child = ShownChildOfEveryKind("店铺名称及小票打印设置");
    ProcessMessages();
    const std::vector<TForm*> forms{form, frame, child};
    ASSERT_NE(SkinOf(form), nullptr);
    ASSERT_NE(SkinOf(child), nullptr);

    std::mt19937 random(134);
    for (int round = 0; round < 48; ++round) {
        // The first rounds go through each kind of package in turn; the rest
        // are drawn from the seeded sequence.
        const int kind = round < 4 ? round : int(random() % 4);
        std::vector<Byte> package = kind == 0 ? project : kind == 1 ? partial : project;
        if (kind == 2) {
            const int flips = 1 + int(random() % 8);
            for (int i = 0; i < flips; ++i) package[random() % package.size()] ^= Byte(1u << (random() % 8));
        } else if (kind == 3) {
            package.resize(random() % package.size());
        }
        const bool throughFile = (round / 4 + round) % 2 == 0;
        const std::string name = "round " + std::to_string(round) + (throughFile ? " SkinFile" : " LoadSkin") +
                                 " package kind " + std::to_string(kind);
        if (throughFile) {
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(package.data()), std::streamsize(package.size()));
            skin_->SetSkinFile(path.c_str());
        } else {
            skin_->SkinStream()->Clear();
            if (!package.empty()) skin_->SkinStream()->WriteBuffer(package.data(), Integer(package.size()));
            skin_->LoadSkin();
        }
        ExpectLiveCaptionButtons(forms, name);
        PaintAll(forms);
        // The skin's refresh of the forms, then the forms painted again.
        AdvanceClock(300);
        ProcessMessages();
        ExpectLiveCaptionButtons(forms, name + ", refreshed");
        PaintAll(forms);
        ASSERT_TRUE(IsWindow(form->Handle()) && IsWindow(child->Handle())) << name;
    }
}

// A page control whose skin loses Tabs in a switch shows its page as one
// made under that skin does: not in the face colour the old skin's page
// painter filled it with.
TEST_F(SkinSwitchTest, APageAfterASwitchToASkinWithoutTabsLooksAsOneMadeUnderThatSkin) {
    FrozenClockScope clock{EncodeDate(2026, 12, 13)};
    const std::vector<Byte> project = ProjectPackage();
    ASSERT_FALSE(project.empty());
    const auto load = [&](const std::vector<Byte>& package) {
        skin_->SkinStream()->Clear();
        skin_->SkinStream()->WriteBuffer(package.data(), Integer(package.size()));
        skin_->LoadSkin();
        AdvanceClock(300);
        ProcessMessages();
    };
    const auto pageOn = [](TForm* form) {
        form->SetBounds(0, 0, 400, 300);
        TPageControl* pages = TPageControl::Create(form);
        pages->SetParent(form);
        pages->SetBounds(10, 10, 300, 200);
        TTabSheet* sheet = TTabSheet::Create(form);
        sheet->SetPageControl(pages);
        sheet->SetCaption("基本资料");
        form->Show();
        ProcessMessages();
        return sheet;
    };
    // The colours of the middle row of the page's client area.
    const auto middleRow = [](TTabSheet* sheet) {
        RedrawWindow(sheet->Handle(), nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ProcessMessages();
        const HeldBitmap shot(CaptureWindow(sheet->Handle()));
        std::vector<COLORREF> row;
        for (int x = 0; x < sheet->ClientWidth(); ++x) row.push_back(shot.Pixel(x, sheet->ClientHeight() / 2));
        return row;
    };
    load(project);
    TTabSheet* switched = pageOn(TForm::Create(Application, 0));
    load(PartialPackage());
    TTabSheet* fresh = pageOn(TForm::Create(Application, 0));
    ProcessMessages();
    EXPECT_EQ(middleRow(switched), middleRow(fresh));
}

// The skin switched off, and on again, by the command the manager runs from
// its timer while the loop of a menu is open that a field's own key (its
// form's system menu) or a button's own click opened: the
// painter of that field or button, and the skin of its form, go once its
// message returned, never under it; the forms paint after.
TEST_F(SkinSwitchTest, ASkinSwitchedWhileAControlsOwnMessageRunsAMenuFreesNothingUnderIt) {
    FrozenClockScope clock{EncodeDate(2026, 12, 13)};
    TForm* frame = ShownMdiFrame();
    TForm* child = ShownChildOfEveryKind("售后接待");
    TEdit* field = TEdit::Create(child);
    field->SetParent(child);
    field->SetBounds(8, 300, 120, 24);
    TButton* button = TButton::Create(child);
    button->SetParent(child);
    button->SetBounds(140, 300, 80, 24);
    skin_->SetActive(true);
    AdvanceClock(300);
    ProcessMessages();
    ASSERT_NE(SkinOf(child), nullptr);

    // Runs the switch inside the loop the control's message opened, then
    // closes the menu.
    const auto switchInside = [&](bool on, const std::function<void()>& open) {
        const bool switched = RunInsideModalLoop(open, [](int) { return true; }, [&] {
            skin_->SetActive(on);
            AdvanceClock(300);
            DispatchQueuedMessages();
        });
        EXPECT_TRUE(switched) << "no loop ran";
        for (int i = 0; i < 3; ++i) DispatchQueuedMessages();
        EXPECT_EQ(SkinOf(child) != nullptr, on);
        PaintAll({frame, child});
    };
    TPopupMenu* printing = TPopupMenu::Create(child);
    TMenuItem* item = TMenuItem::Create(printing);
    item->SetCaption("打印(&P)");
    printing->Items()->Add(item);
    button->SetOnClick([printing](TObject*) { printing->Popup(150, 320); });
    field->SetOnKeyDown([child](TObject*, Word&, TShiftState) {
        SendMessage(child->Handle(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
    });
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const bool on = round % 2 == 1;
        if (round < 2) {
            switchInside(on, [&] { SendMessage(field->Handle(), WM_KEYDOWN, VK_F10, 0); });
        } else {
            switchInside(on, [&] {
                SendMessage(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
                SendMessage(button->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
            });
        }
        ASSERT_TRUE(IsWindow(field->Handle()) && IsWindow(button->Handle()));
    }
}

// A scroll bar the user holds runs the window's scroll loop under its own
// press; the skin switched off inside it lets the bar go once the press
// returned, never under it: a memo's skinned bar, and the thumb of a
// combo box's open list.
TEST_F(SkinSwitchTest, AScrollBarHeldWhileTheSkinGoesIsFreedOnlyOnceThePressReturned) {
    FrozenClockScope clock{EncodeDate(2026, 12, 13)};
    TForm* form = TForm::Create(Application, 0);
    form->SetCaption("维修记录");
    form->SetBounds(0, 0, 500, 400);
    TMemo* memo = TMemo::Create(form);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 200, 150);
    memo->SetScrollBars(ssVertical);
    TComboBox* combo = TComboBox::Create(form);
    combo->SetParent(form);
    combo->SetBounds(240, 10, 200, 21);
    for (int i = 1; i <= 60; ++i) {
        memo->Lines()->Add("屏幕更换 " + IntToStr(i));
        combo->Items()->Add("型号 " + IntToStr(i));
    }
    form->Show();
    skin_->SetActive(true);
    AdvanceClock(300);
    ProcessMessages();
    ASSERT_NE(SkinOf(form), nullptr);

    // The memo's bar: the switch's command runs inside the scroll loop.
    {
        auto* painter = dynamic_cast<TSkinScrollbar*>(SkinOf(form)->FindPainter(memo->Handle()));
        ASSERT_TRUE(painter && painter->VertBar);
        TWScrollbar* bar = painter->VertBar;
        GoneWatch watch(bar);
        const HWND barWindow = bar->Handle();
        const POINT at{bar->Width() / 2, bar->Height() - 3};
        bool switched = false, goneInside = true;
        const int filter = AddMessageFilter([&](int, MSG&) {
            if (switched) return false;
            switched = true;
            skin_->SetActive(false);
            AdvanceClock(300);
            DispatchQueuedMessages();
            goneInside = watch.gone;
            SimulateMouseButton(memo->Handle(), at, VK_LBUTTON, false);
            return false;
        });
        SendMessage(barWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        RemoveObserver(filter);
        ASSERT_TRUE(switched) << "no scroll loop ran";
        EXPECT_EQ(SkinOf(form), nullptr);
        EXPECT_FALSE(goneInside) << "the bar went under its own press";
        ProcessMessages();
        EXPECT_TRUE(watch.gone);
    }

    // The open list's thumb: the skin's own timer runs the switch inside
    // the drag, which ends when the switch is told done.
    skin_->SetActive(true);
    AdvanceClock(300);
    ProcessMessages();
    ASSERT_NE(SkinOf(form), nullptr);
    combo->SetDroppedDown(true);
    ProcessMessages();
    COMBOBOXINFO info;
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    const HWND list = info.hwndList;
    TSkinControl* listPainter = SkinOf(form)->FindPainter(list);
    ASSERT_NE(dynamic_cast<TComboxScrollBar*>(listPainter), nullptr);
    GoneWatch watch(listPainter);
    SCROLLBARINFO bar;
    ASSERT_TRUE(SkinGetScrollBarInfo(list, OBJID_VSCROLL, &bar));
    const POINT thumb{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                      bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    SetCursorPos(thumb.x, thumb.y);
    POINT at = thumb;
    ScreenToClient(list, &at);
    bool goneInside = true;
    skin_->SetOnSkinChanged([&](TObject*) {
        goneInside = watch.gone;
        SimulateMouseButton(list, at, VK_LBUTTON, false);
    });
    const std::unique_ptr<TTimer> starter(TTimer::Create(nullptr));
    starter->SetInterval(1);
    starter->SetOnTimer([&](TObject*) {
        starter->SetEnabled(false);
        skin_->SetActive(false);
        AdvanceClock(300);
    });
    AdvanceClock(10);
    SendMessage(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(thumb.x, thumb.y));
    skin_->SetOnSkinChanged(nullptr);
    EXPECT_EQ(SkinOf(form), nullptr);
    EXPECT_FALSE(goneInside) << "the list's painter went under its own drag";
    EXPECT_TRUE(watch.gone);
    combo->SetDroppedDown(false);
}

}  // namespace

namespace {

// A command chosen in a menu that opened before the skin switched (off
// while it stood skinned, on while it stood plain) still happens: in the
// MDI child's system menu that Alt+- opens, X maximizes the child; in a
// drop-down of the main window's menu bar and in a pop-up menu, the item's
// letter runs the item.
TEST_F(SkinSwitchTest, AMenuOpenAcrossASwitchStillCarriesOutTheCommandChosen) {
    enum Kind { kSystemMenu, kMenuBar, kPopup };
    const struct {
        const char* name;
        Kind kind;
        bool skinnedBefore;
    } cases[] = {
        {"skinned system menu, switched off", kSystemMenu, true}, {"plain system menu, switched on", kSystemMenu, false},
        {"skinned drop-down, switched off", kMenuBar, true},      {"plain drop-down, switched on", kMenuBar, false},
        {"skinned pop-up, switched off", kPopup, true},           {"plain pop-up, switched on", kPopup, false},
    };
    FrozenClockScope clock{EncodeDate(2026, 12, 13)};
    bool clicked = false;
    const auto addItem = [&clicked](TMenuItem* parent, const AnsiString& caption, bool counted) {
        TMenuItem* item = TMenuItem::Create(parent);
        item->SetCaption(caption);
        if (counted) item->SetOnClick([&clicked](TObject*) { clicked = true; });
        parent->Add(item);
        return item;
    };
    TForm* frame = TForm::Create(Application, 0);
    frame->SetFormStyle(fsMDIForm);
    frame->SetCaption("售后服务管理");
    frame->SetBounds(0, 0, 900, 640);
    TMainMenu* menu = TMainMenu::Create(frame);
    TMenuItem* file = addItem(menu->Items(), "文件(&F)", false);
    addItem(file, "打开(&O)", false);
    addItem(file, "打印(&P)", true);
    frame->SetMenu(menu);
    Application->SetMainForm(frame);
    frame->Show();
    ProcessMessages();
    const auto switchTo = [&](bool on) {
        skin_->SetActive(on);
        AdvanceClock(300);
        DispatchQueuedMessages();
    };
    const int minus = VkKeyScan('-') & 0xFF;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        switchTo(c.skinnedBefore);
        ProcessMessages();
        TForm* child = TForm::Create(Application, 0);
        child->SetFormStyle(fsMDIChild);
        child->SetCaption("售后接待");
        child->SetBounds(10, 10, 400, 300);
        TPopupMenu* popup = TPopupMenu::Create(child);
        addItem(popup->Items(), "刷新(&R)", false);
        addItem(popup->Items(), "打印(&P)", true);
        TEdit* field = TEdit::Create(child);
        field->SetParent(child);
        field->SetBounds(8, 8, 120, 24);
        child->Show();
        ProcessMessages();
        field->SetFocus();
        ASSERT_EQ(SkinOf(child) != nullptr, c.skinnedBefore);
        clicked = false;
        const auto switchInside = [&] { switchTo(!c.skinnedBefore); };
        switch (c.kind) {
        case kSystemMenu:
            TypeIntoMenu([&] {
                SimulateKey(VK_MENU, true);
                SimulateKey(minus, true, "-");
                SimulateKey(minus, false);
                SimulateKey(VK_MENU, false);
            }, "X", switchInside);
            ProcessMessages();
            clicked = IsZoomed(child->Handle());
            break;
        case kMenuBar:
            TypeIntoMenu([&] { SendMessage(frame->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'f'); }, "P", switchInside);
            break;
        case kPopup:
            TypeIntoMenu([&] { popup->Popup(150, 150); }, "P", switchInside);
            break;
        }
        ProcessMessages();
        // The main window is skinned at once, a child as it is next activated.
        EXPECT_EQ(SkinOf(frame) != nullptr, !c.skinnedBefore) << "the skin did not switch";
        EXPECT_TRUE(clicked) << "the command chosen was lost";
        delete child;
        ProcessMessages();
    }
}

}  // namespace

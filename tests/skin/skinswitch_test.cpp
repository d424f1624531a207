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
#include <memory>
#include <random>
#include <string>

#include "platform/rtl/datetime.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/win/userinput.h"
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

// The loops a user holds open while the skin switches: a menu, a message
// box, a form's modal loop, the loop of a window moved or sized, the wait
// of a handler on a form it showed.
enum class Loop {
    kSystemMenu,      // an MDI child's system menu, Alt+- on its field
    kMenuBar,         // a drop-down of the main window's menu bar
    kPopup,           // a pop-up menu a button's click opens
    kMessageBox,      // the message box a button's click asks
    kApplicationBox,  // the application's message box a button's click asks
    kModalForm,       // a form a button's click shows modally
    kCaptionDrag,     // the main window dragged by its title
    kBorderDrag,      // the main window sized by its lower right corner
    kKeyboardMove,    // 移动 of the main window's system menu, then the arrows
    kWaitedForm,      // a form a button's click shows, then waits on
};

// How a box is answered.
enum class Answer { kNone, kClickOk, kEnter, kAltF4, kSystemClose };

// A step of the clerk's input.
using Input = std::function<void()>;

Input Key(int key, bool down, const AnsiString& text = AnsiString()) {
    return [=] { SimulateKey(key, down, text); };
}

// A letter typed: its press with the lower-case letter, its release.
std::vector<Input> Letter(char letter) {
    return {Key(letter, true, AnsiString(1, char(letter - 'A' + 'a'))), Key(letter, false)};
}

std::vector<Input> AltWith(int key, const AnsiString& text = AnsiString()) {
    return {Key(VK_MENU, true), Key(key, true, text), Key(key, false), Key(VK_MENU, false)};
}

std::vector<Input> Joined(std::vector<Input> first, const std::vector<Input>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The pointer moved onto the middle of `control`, pressed and released
// there (the control found as each is given: a switch may move it).
std::vector<Input> ClickOn(const std::function<TControl*()>& control) {
    const auto onIt = [control](std::function<void(HWND, POINT)> give) -> Input {
        return [control, give] {
            auto* target = dynamic_cast<TWinControl*>(control());
            ASSERT_NE(target, nullptr);
            give(target->Handle(), POINT{target->Width() / 2, target->Height() / 2});
        };
    };
    return {onIt([](HWND window, POINT at) { SimulateMouseMove(window, at); }),
            onIt([](HWND window, POINT at) { SimulateMouseButton(window, at, VK_LBUTTON, true); }),
            onIt([](HWND window, POINT at) { SimulateMouseButton(window, at, VK_LBUTTON, false); })};
}

// The 确定 of the form that has the keyboard.
TControl* OkOfTheActiveForm() {
    TCustomForm* form = Screen->ActiveCustomForm();
    for (int i = 0; form && i < form->ControlCount(); ++i)
        if (auto* button = dynamic_cast<TButton*>(form->Controls(i)); button && button->Caption() == "确定")
            return button;
    return nullptr;
}

// The pointer moved to a point of the screen, its left button pressed or
// released there.
Input MoveTo(POINT at) {
    return [at] { ws::InputMouseMove(at); };
}
Input Button(POINT at, bool down) {
    return [at, down] { ws::InputMouseButton(at, VK_LBUTTON, down); };
}

// Whether the title of the window as shown is the skin's.
bool TitleShowsTheSkin(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const COLORREF title = ShownPixel(window, (r.right - r.left) / 2, 2);
    return title == kActiveTop || title == kInactiveTop;
}

// A loop up while the skin switches (off while its window stood skinned, on
// while it stood plain) ends as the user meant it: the command chosen in a
// menu that opened before the switch happens (in the MDI child's system
// menu that Alt+- opens, X maximizes the child; in a drop-down of the main
// window's menu bar and in a pop-up menu, the item's letter runs the item);
// a message box, the application's, a modal form answers its 确定, Enter,
// Alt+F4 and its system menu's 关闭; a drag of the title or of a corner, or
// a move the system menu's 移动 started, ends where the pointer or the
// arrows left it; a form a handler waits on gets the keys typed into it and
// its 确定. The clerk opens the loop, pauses while the skin's timer runs the
// switch, then ends the loop: each part given one event at a time, each
// once the program waits for input again, or all at once while the program
// is held. The skin of the window whose own procedure runs the loop goes
// once the loop has returned, never under it; the window the user works in
// shows the new skin, or the plain frame, while the loop is still up.
TEST_F(SkinSwitchTest, ALoopUpAcrossASwitchEndsAsTheUserMeantIt) {
    const struct {
        const char* name;
        Loop loop;
        bool skinnedBefore;
        Answer answer;
    } cases[] = {
        {"skinned system menu, switched off", Loop::kSystemMenu, true, Answer::kNone},
        {"plain system menu, switched on", Loop::kSystemMenu, false, Answer::kNone},
        {"skinned drop-down, switched off", Loop::kMenuBar, true, Answer::kNone},
        {"plain drop-down, switched on", Loop::kMenuBar, false, Answer::kNone},
        {"skinned pop-up, switched off", Loop::kPopup, true, Answer::kNone},
        {"plain pop-up, switched on", Loop::kPopup, false, Answer::kNone},
        {"skinned message box, switched off, 确定 clicked", Loop::kMessageBox, true, Answer::kClickOk},
        {"plain message box, switched on, 确定 clicked", Loop::kMessageBox, false, Answer::kClickOk},
        {"skinned message box, switched off, 关闭 of its system menu", Loop::kMessageBox, true, Answer::kSystemClose},
        {"plain message box, switched on, 关闭 of its system menu", Loop::kMessageBox, false, Answer::kSystemClose},
        {"skinned application's box, switched off, Enter", Loop::kApplicationBox, true, Answer::kEnter},
        {"plain application's box, switched on, Enter", Loop::kApplicationBox, false, Answer::kEnter},
        {"skinned application's box, switched off, Alt+F4", Loop::kApplicationBox, true, Answer::kAltF4},
        {"plain application's box, switched on, Alt+F4", Loop::kApplicationBox, false, Answer::kAltF4},
        {"skinned modal form, switched off, 确定 clicked", Loop::kModalForm, true, Answer::kClickOk},
        {"plain modal form, switched on, 确定 clicked", Loop::kModalForm, false, Answer::kClickOk},
        {"skinned modal form, switched off, Alt+F4", Loop::kModalForm, true, Answer::kAltF4},
        {"plain modal form, switched on, 关闭 of its system menu", Loop::kModalForm, false, Answer::kSystemClose},
        {"skinned title dragged, switched off", Loop::kCaptionDrag, true, Answer::kNone},
        {"plain title dragged, switched on", Loop::kCaptionDrag, false, Answer::kNone},
        {"skinned corner dragged, switched off", Loop::kBorderDrag, true, Answer::kNone},
        {"plain corner dragged, switched on", Loop::kBorderDrag, false, Answer::kNone},
        {"skinned window moved by keys, switched off", Loop::kKeyboardMove, true, Answer::kNone},
        {"plain window moved by keys, switched on", Loop::kKeyboardMove, false, Answer::kNone},
        {"skinned form waited on, switched off", Loop::kWaitedForm, true, Answer::kNone},
        {"plain form waited on, switched on", Loop::kWaitedForm, false, Answer::kNone},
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
    TMainMenu* menu = TMainMenu::Create(frame);
    TMenuItem* file = addItem(menu->Items(), "文件(&F)", false);
    addItem(file, "打开(&O)", false);
    addItem(file, "打印(&P)", true);
    frame->SetMenu(menu);
    Application->SetMainForm(frame);
    frame->Show();
    ProcessMessages();
    std::vector<HWND> menus;
    const int creation = AddCreationObserver([&](const WindowCreation& created) {
        if (ClassNameOf(created.window) == "#32768") menus.push_back(created.window);
    });
    const auto menuUp = [&] {
        return std::any_of(menus.begin(), menus.end(), [](HWND m) { return IsWindow(m) && IsWindowVisible(m); });
    };
    // The clerk's next turn comes once the switch is done: the clerk's
    // timer, due at every wait, would else come before the skin's.
    bool switched = false;
    skin_->SetOnSkinChanged([&](TObject*) {
        switched = true;
        AdvanceClock(10);
    });
    const auto switchTo = [&](bool on) {
        skin_->SetActive(on);
        AdvanceClock(300);
        ProcessMessages();
    };
    const int minus = VkKeyScan('-') & 0xFF;
    for (const auto& c : cases) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (held ? ", given together" : ", one event at a time"));
            switchTo(c.skinnedBefore);
            frame->SetBounds(0, 0, 900, 640);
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
            TButton* button = TButton::Create(child);
            button->SetParent(child);
            button->SetCaption("删除");
            button->SetBounds(140, 8, 80, 24);
            child->Show();
            ProcessMessages();
            field->SetFocus();
            ProcessMessages();
            ASSERT_EQ(SkinOf(frame) != nullptr, c.skinnedBefore);
            ASSERT_EQ(SkinOf(child) != nullptr, c.skinnedBefore);
            clicked = false;
            switched = false;
            menus.clear();

            // The loop's handler, and what it left.
            bool waiting = false;
            int answered = 0;
            AnsiString remark;
            TForm* waitedForm = nullptr;
            bool waitedDone = false;
            // What runs the loop: the skin of the window whose own procedure
            // runs it, or the painter of the button whose click runs it.
            TForm* holder = child;
            std::function<TComponent*()> runner = [&] { return SkinOf(holder); };
            std::vector<Input> open, end;
            std::function<bool()> up = [&] { return waiting && GetActiveWindow() != frame->Handle(); };
            std::function<void()> forceEnd = [&] {
                if (auto* box = dynamic_cast<TCustomForm*>(Screen->ActiveCustomForm())) box->SetModalResult(mrCancel);
            };
            // A menu loop ends as the clerk ends it: Escape, Escape.
            const auto closeMenus = [] {
                PressKey(VK_ESCAPE);
                PressKey(VK_ESCAPE);
            };
            const RECT before = WindowBounds(frame->Handle());
            RECT expected = before;
            const auto boxAnswer = [&] {
                switch (c.answer) {
                case Answer::kClickOk: return ClickOn(OkOfTheActiveForm);
                case Answer::kEnter: return std::vector<Input>{Key(VK_RETURN, true), Key(VK_RETURN, false)};
                case Answer::kAltF4: return AltWith(VK_F4);
                case Answer::kSystemClose: return Joined(AltWith(VK_SPACE, " "), Letter('C'));
                case Answer::kNone: break;
                }
                return std::vector<Input>{};
            };
            const int expectedAnswer = c.answer == Answer::kClickOk || c.answer == Answer::kEnter ? IDOK : IDCANCEL;
            const auto onClick = [&](std::function<int()> ask) {
                button->SetOnClick([&, ask](TObject*) {
                    waiting = true;
                    answered = ask();
                    waiting = false;
                });
                open = ClickOn([button] { return button; });
                end = boxAnswer();
                runner = [&] { return SkinOf(child)->FindPainter(button->Handle()); };
            };
            switch (c.loop) {
            case Loop::kSystemMenu:
                open = {Key(VK_MENU, true), Key(minus, true, "-"), Key(minus, false), Key(VK_MENU, false)};
                end = Letter('X');
                up = menuUp;
                forceEnd = closeMenus;
                break;
            case Loop::kMenuBar:
                holder = frame;
                open = {[frame] { PostMessage(frame->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'f'); }};
                end = Letter('P');
                up = menuUp;
                forceEnd = closeMenus;
                break;
            case Loop::kPopup:
                button->SetOnClick([popup](TObject*) { popup->Popup(150, 150); });
                open = ClickOn([button] { return button; });
                runner = [&] { return SkinOf(child)->FindPainter(button->Handle()); };
                end = Letter('P');
                up = menuUp;
                forceEnd = closeMenus;
                break;
            case Loop::kMessageBox:
                onClick([&] { return MessageBox(child->Handle(), "确定删除这条记录吗？", "确认", MB_OKCANCEL); });
                break;
            case Loop::kApplicationBox:
                onClick([] { return Application->MessageBox("确定送厂维修吗？", "确认", MB_OKCANCEL); });
                break;
            case Loop::kModalForm:
                onClick([] {
                    std::unique_ptr<TForm> box(TForm::Create(Application, 0));
                    box->SetCaption("交付确认");
                    box->SetBorderStyle(bsDialog);
                    box->SetBounds(200, 150, 260, 120);
                    TButton* ok = TButton::Create(box.get());
                    ok->SetParent(box.get());
                    ok->SetCaption("确定");
                    ok->SetBounds(30, 40, 75, 25);
                    ok->SetModalResult(mrOk);
                    ok->SetDefault(true);
                    TButton* cancel = TButton::Create(box.get());
                    cancel->SetParent(box.get());
                    cancel->SetCaption("取消");
                    cancel->SetBounds(130, 40, 75, 25);
                    cancel->SetModalResult(mrCancel);
                    cancel->SetCancel(true);
                    return box->ShowModal();
                });
                break;
            case Loop::kCaptionDrag: {
                holder = frame;
                const POINT from{before.left + 300, before.top + 8};
                const auto at = [from](int i) { return POINT{from.x + 15 * i, from.y + 10 * i}; };
                open = {MoveTo(from), Button(from, true), MoveTo(at(1)), MoveTo(at(2))};
                end = {MoveTo(at(3)), MoveTo(at(4)), Button(at(4), false)};
                OffsetRect(&expected, 60, 40);
                up = [frame] { return GetCapture() == frame->Handle(); };
                forceEnd = [at] { ws::InputMouseButton(at(4), VK_LBUTTON, false); };
                break;
            }
            case Loop::kBorderDrag: {
                holder = frame;
                const POINT from{before.right - 2, before.bottom - 2};
                const auto at = [from](int i) { return POINT{from.x - 20 * i, from.y - 15 * i}; };
                open = {MoveTo(from), Button(from, true), MoveTo(at(1)), MoveTo(at(2))};
                end = {MoveTo(at(3)), MoveTo(at(4)), Button(at(4), false)};
                expected.right -= 80;
                expected.bottom -= 60;
                up = [frame] { return GetCapture() == frame->Handle(); };
                forceEnd = [at] { ws::InputMouseButton(at(4), VK_LBUTTON, false); };
                break;
            }
            case Loop::kKeyboardMove:
                holder = frame;
                open = Joined(AltWith(VK_SPACE, " "), Letter('M'));
                end = {Key(VK_RIGHT, true), Key(VK_RIGHT, false), Key(VK_RIGHT, true), Key(VK_RIGHT, false),
                       Key(VK_DOWN, true),  Key(VK_DOWN, false),  Key(VK_RETURN, true), Key(VK_RETURN, false)};
                OffsetRect(&expected, 16, 8);
                up = [frame] { return GetCapture() == frame->Handle(); };
                forceEnd = [] { PressKey(VK_ESCAPE); };
                break;
            case Loop::kWaitedForm:
                button->SetOnClick([&](TObject*) {
                    std::unique_ptr<TForm> form(TForm::Create(Application, 0));
                    waitedForm = form.get();
                    form->SetCaption("备注");
                    form->SetBounds(200, 150, 300, 120);
                    TEdit* edit = TEdit::Create(form.get());
                    edit->SetParent(form.get());
                    edit->SetBounds(10, 10, 150, 22);
                    TButton* ok = TButton::Create(form.get());
                    ok->SetParent(form.get());
                    ok->SetCaption("确定");
                    ok->SetBounds(10, 50, 75, 25);
                    ok->SetOnClick([&](TObject*) { waitedDone = true; });
                    form->SetActiveControl(edit);
                    form->Show();
                    waiting = true;
                    while (!waitedDone) Application->ProcessMessages();
                    waiting = false;
                    remark = edit->Text();
                    waitedForm = nullptr;
                });
                open = ClickOn([button] { return button; });
                runner = [&] { return SkinOf(child)->FindPainter(button->Handle()); };
                for (const char* typed : {"屏", "幕", "碎"}) end.push_back([typed] { SimulateTyping(typed); });
                end = Joined(end, ClickOn(OkOfTheActiveForm));
                up = [&] { return waiting && !waitedDone && GetActiveWindow() == waitedForm->Handle(); };
                forceEnd = [&] { waitedDone = true; };
                break;
            }

            // The clerk: each part given once the program waits for input
            // (its queue empty, everything painted: a due timer's turn), in
            // whatever loop waits.
            enum Phase { kOpening, kLoopComing, kSwitching, kEnding, kLoopGoing, kDone } phase = kOpening;
            std::size_t next = 0;
            int waits = 0;
            std::unique_ptr<GoneWatch> watch;
            bool upAcross = false, goneInside = false, skinShownInside = false;
            const auto give = [&](const std::vector<Input>& part) {
                do {
                    if (next < part.size()) part[next++]();
                } while (held && next < part.size());
                return next == part.size();
            };
            const auto turn = [&] {
                switch (phase) {
                case kOpening:
                    if (give(open)) phase = kLoopComing;
                    return;
                case kLoopComing:
                    if (!up()) {
                        if (++waits > 50) {
                            ADD_FAILURE() << "the loop did not come";
                            phase = kDone;
                        }
                        return;
                    }
                    if (c.skinnedBefore) watch = std::make_unique<GoneWatch>(runner());
                    skin_->SetActive(!c.skinnedBefore);
                    AdvanceClock(300);
                    phase = kSwitching;
                    return;
                case kSwitching:
                    if (!switched) return;
                    upAcross = up();
                    goneInside = watch && watch->gone;
                    skinShownInside = TitleShowsTheSkin(GetActiveWindow());
                    next = 0;
                    waits = 0;
                    phase = kEnding;
                    [[fallthrough]];
                case kEnding:
                    if (give(end)) phase = kLoopGoing;
                    return;
                case kLoopGoing:
                    if (!up()) {
                        phase = kDone;
                    } else if (++waits == 20) {
                        ADD_FAILURE() << "the loop did not end as the user ended it";
                        forceEnd();
                    } else if (waits > 40) {
                        phase = kDone;
                    }
                    return;
                case kDone: return;
                }
            };
            UINT_PTR clerk = 0;
            clerk = SetTimer(0, 0, 10, [&](HWND, UINT, UINT_PTR, DWORD) {
                turn();
                if (phase == kDone)
                    KillTimer(0, clerk);
                else if (phase != kSwitching)
                    AdvanceClock(10);
            });
            AdvanceClock(10);
            while (phase != kDone) Application->HandleMessage();
            ProcessMessages();

            EXPECT_TRUE(upAcross) << "the switch came while the loop was up";
            EXPECT_EQ(SkinOf(frame) != nullptr, !c.skinnedBefore) << "the skin did not switch";
            EXPECT_EQ(skinShownInside, !c.skinnedBefore) << "the window worked in shows the skin it is in";
            if (watch) {
                EXPECT_FALSE(goneInside) << "what runs the loop went under it";
                EXPECT_TRUE(watch->gone) << "what the skin let go stays";
            }
            switch (c.loop) {
            case Loop::kSystemMenu: EXPECT_TRUE(IsZoomed(child->Handle())) << "the command chosen was lost"; break;
            case Loop::kMenuBar:
            case Loop::kPopup: EXPECT_TRUE(clicked) << "the command chosen was lost"; break;
            case Loop::kMessageBox:
            case Loop::kApplicationBox:
            case Loop::kModalForm: EXPECT_EQ(answered, expectedAnswer) << "the box's answer"; break;
            case Loop::kCaptionDrag:
            case Loop::kBorderDrag:
            case Loop::kKeyboardMove: {
                const RECT after = WindowBounds(frame->Handle());
                if (c.loop == Loop::kBorderDrag) {
                    EXPECT_EQ(after.right, expected.right) << "the corner is where the pointer let it go";
                    EXPECT_EQ(after.bottom, expected.bottom);
                } else {
                    EXPECT_EQ(after.left, expected.left) << "the window is where it was moved to";
                    EXPECT_EQ(after.top, expected.top);
                }
                break;
            }
            case Loop::kWaitedForm: EXPECT_EQ(remark, "屏幕碎") << "the keys typed into the form waited on"; break;
            }
            delete child;
            ProcessMessages();
        }
    }
    RemoveObserver(creation);
    skin_->SetOnSkinChanged(nullptr);
}

}  // namespace

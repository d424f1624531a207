// Skinned multiple-document children holding a control of every kind the
// skin paints, taken through what a clerk does with them: opened, minimized,
// restored, maximized and closed, with the active child and the one on top
// checked after every step.
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/extctrls.h"
#include "skin/WinSubClass.h"
#include "tests/skin/every_control.h"
#include "tests/platform/win/key_press.h"
#include "tests/support/menu_typing.h"
#include "tests/support/real_input.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb_framebuffer.h"
#include "tests/skin/skinwindow_fixture.h"

namespace {

class SkinMdiTest : public SkinWindowTest {
protected:
    void SetUp() override {
        SkinWindowTest::SetUp();
        LoadProjectSkin();
        SkinManager()->Active = Skinned();
        frame_ = TForm::Create(Application, 0);
        frame_->SetFormStyle(fsMDIForm);
        frame_->SetCaption("售后服务管理");
        Application->SetMainForm(frame_);
        TMainMenu* menu = TMainMenu::Create(frame_);
        TMenuItem* file = TMenuItem::Create(menu);
        file->SetCaption("系统(&S)");
        menu->Items()->Add(file);
        frame_->SetMenu(menu);
        frame_->SetBounds(0, 0, 900, 700);
        frame_->Show();
        ProcessMessages();
    }

    virtual bool Skinned() const { return true; }

    // A child holding one control of every kind, laid out in rows.
    TForm* OpenChild(const AnsiString& caption, TPoint at = TPoint{10, 10}) {
        TForm* child = TForm::Create(Application, 0);
        child->SetFormStyle(fsMDIChild);
        child->SetCaption(caption);
        child->SetBounds(at.x, at.y, 620, 420);
        PlaceEveryKind(child);
        child->SetOnClose([](TObject*, TCloseAction& action) { action = caFree; });
        child->Show();
        ProcessMessages();
        return child;
    }

    // A click, through the mouse, on the window's caption button of that
    // action, where the skin draws it.
    void Click(TForm* child, int action) {
        TWinSysButton* button = ShownButton(child, action);
        ASSERT_NE(button, nullptr);
        RECT window;
        GetWindowRect(child->Handle(), &window);
        POINT at{window.left + button->Rect.left + 3, window.top + button->Rect.top + 3};
        ScreenToClient(child->Handle(), &at);
        SimulateMouseMove(child->Handle(), at);
        SimulateMouseButton(child->Handle(), at, VK_LBUTTON, true);
        SimulateMouseButton(child->Handle(), at, VK_LBUTTON, false);
        for (int i = 0; i < 3; ++i) DispatchQueuedMessages();
    }
    HWND Active() const { return HWND(SendMessage(frame_->ClientHandle(), WM_MDIGETACTIVE, 0, 0)); }
    HWND Topmost() const { return GetWindow(frame_->ClientHandle(), GW_CHILD); }
    void Command(TForm* child, WPARAM command) {
        SendMessage(child->Handle(), WM_SYSCOMMAND, command, 0);
        ProcessMessages();
    }

    TForm* frame_ = nullptr;
};

// Closed by the user, a child frees every control and painter it holds,
// the simple combo's list painter once.
TEST_F(SkinMdiTest, ChildrenOfEveryControlKindCloseCleanly) {
    TForm* first = OpenChild("店铺名称及小票打印设置");
    TForm* second = OpenChild("售后接待");
    int skinned = 0;
    for (int i = 0; i < first->ControlCount(); ++i) skinned += SkinOf(first)->IsControlSkinned(first->Controls(i));
    EXPECT_GT(skinned, 20) << "the controls are the skin's";
    second->Close();
    ProcessMessages();
    EXPECT_EQ(frame_->MDIChildCount(), 1);
    first->Close();
    ProcessMessages();
    EXPECT_EQ(frame_->MDIChildCount(), 0);
}

// The program's shop settings window minimized, the reception window
// opened, and the first restored: it comes back in front and active, and
// maximized it puts its buttons into the frame's menu bar.
TEST_F(SkinMdiTest, ChildrenOfEveryControlKindAreMinimizedRestoredMaximizedAndClosed) {
    TForm* settings = OpenChild("店铺名称及小票打印设置");
    EXPECT_EQ(Active(), settings->Handle());
    EXPECT_EQ(Topmost(), settings->Handle());

    Command(settings, SC_MINIMIZE);
    ASSERT_TRUE(IsIconic(settings->Handle()));
    TForm* reception = OpenChild("售后接待");
    EXPECT_EQ(Active(), reception->Handle());
    EXPECT_EQ(Topmost(), reception->Handle());

    Click(settings, 2);  // the minimized bar's restore button
    EXPECT_FALSE(IsIconic(settings->Handle()));
    EXPECT_EQ(Active(), settings->Handle());
    EXPECT_EQ(Topmost(), settings->Handle());

    Command(settings, SC_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(settings->Handle()));
    EXPECT_EQ(Active(), settings->Handle());
    EXPECT_EQ(Topmost(), settings->Handle());
    SendMessage(frame_->Handle(), WM_NCACTIVATE, TRUE, 0);
    int childButtons = 0;
    for (const auto& button : SkinOf(frame_)->CaptionButtons)
        childButtons += button->Element->Visibility == 100 && button->Visible;
    EXPECT_EQ(childButtons, 3) << "the maximized child's buttons in the frame's menu bar";

    Command(settings, SC_RESTORE);
    EXPECT_FALSE(IsZoomed(settings->Handle()));
    EXPECT_EQ(Active(), settings->Handle());
    EXPECT_EQ(Topmost(), settings->Handle());

    Command(reception, SC_MINIMIZE);
    Command(reception, SC_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(reception->Handle()));
    EXPECT_EQ(Active(), reception->Handle());
    EXPECT_EQ(Topmost(), reception->Handle());

    // The maximized child closed, the other one comes forward.
    reception->Close();
    ProcessMessages();
    EXPECT_EQ(frame_->MDIChildCount(), 1);
    EXPECT_EQ(Active(), settings->Handle());
    EXPECT_EQ(Topmost(), settings->Handle());
    settings->Close();
    ProcessMessages();
    EXPECT_EQ(frame_->MDIChildCount(), 0);
    EXPECT_EQ(Active(), HWND(0));
}

// A minimized window's bar as the screen shows it, a child's and the main
// window's: its leftmost button shows the skin's restore glyph and brings
// the window back, and no pixel of the skin's key colour reaches the screen.
TEST_F(SkinMdiTest, RealWindowAMinimizedBarShowsRestoreAndNoKeyColour) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    ASSERT_TRUE(XvfbFramebuffer::Read()) << "the X server's framebuffer cannot be read";
    OpenChild("手机交付给顾客", TPoint{10, 10});
    TForm* child = OpenChild("店铺名称及小票打印设置", TPoint{40, 40});
    for (TForm* form : {child, frame_}) {
        SCOPED_TRACE(form == frame_ ? "the main window" : "a child");
        Command(form, SC_MINIMIZE);
        ASSERT_TRUE(IsIconic(form->Handle()));
        RECT bar;
        GetWindowRect(form->Handle(), &bar);
        // The screen once it stopped changing there.
        std::optional<XvfbFramebuffer> screen;
        std::vector<COLORREF> last;
        for (int i = 0, steady = 0; i < 40 && steady < 2; ++i) {
            ProcessMessages();
            Sleep(50);
            screen = XvfbFramebuffer::Read();
            ASSERT_TRUE(screen);
            std::vector<COLORREF> now;
            for (int y = bar.top; y < bar.bottom; ++y)
                for (int x = bar.left; x < bar.right; ++x) now.push_back(screen->Pixel(x, y));
            steady = now == last ? steady + 1 : 0;
            last = std::move(now);
        }
        int keyColour = 0;
        for (int y = bar.top; y < bar.bottom; ++y)
            for (int x = bar.left; x < bar.right; ++x) keyColour += screen->Pixel(x, y) == kMagenta;
        EXPECT_EQ(keyColour, 0) << "key-colour pixels on the minimized bar";

        // The skin's restore glyph: the maximize action's button shown while maximized.
        TDataSkinSysButton* restore = nullptr;
        TWinSysButton* shown = nullptr;
        for (const auto& button : SkinOf(form)->CaptionButtons) {
            if (button->Element->Action == 1 && button->Element->Visibility == 1) restore = button->Element;
            if (button->Visible && button->Element->Align == 1 && (!shown || button->Rect.left < shown->Rect.left))
                shown = button.get();
        }
        ASSERT_NE(restore, nullptr);
        ASSERT_NE(shown, nullptr);
        TBitmap* image = restore->Bitmap.get();
        const int frames = std::max(1, int(restore->Frame)), width = image->Width() / frames;
        bool showsRestore = false;
        for (int frame = 0; frame < frames && !showsRestore; ++frame) {
            int differing = 0;
            for (int y = 0; y < image->Height(); ++y)
                for (int x = 0; x < width; ++x) {
                    const COLORREF art = GetPixel(image->Canvas()->Handle(), frame * width + x, y);
                    if (art != kMagenta)
                        differing +=
                            screen->Pixel(bar.left + shown->Rect.left + x, bar.top + shown->Rect.top + y) != art;
                }
            showsRestore = differing == 0;
        }
        EXPECT_TRUE(showsRestore) << "the leftmost button of the minimized bar shows the restore glyph";
        Click(form, shown->Element->Action);
        EXPECT_FALSE(IsIconic(form->Handle())) << "and brings the window back";
    }
}

// The same frame as the user meets it, skinned and not.
class MdiUserTest : public SkinMdiTest, public testing::WithParamInterface<bool> {
protected:
    bool Skinned() const override { return GetParam(); }

    static TEdit* FirstEdit(TForm* child) {
        for (int i = 0; i < child->ControlCount(); ++i)
            if (auto* edit = dynamic_cast<TEdit*>(child->Controls(i))) return edit;
        return nullptr;
    }
    // A key pressed with Ctrl (and Shift) held, handled by the program's loop.
    static void CtrlKey(int key, bool shift) {
        QueueCtrlKey(key, shift);
        ProcessMessages();
    }
};

// Ctrl+F6 and Ctrl+Tab go round every child in turn, with Shift the other
// way round; Ctrl+F4 closes the active child and the one below comes up.
TEST_P(MdiUserTest, TheMdiKeysGoRoundTheChildrenAndCloseTheActiveOne) {
    TForm* first = OpenChild("手机交付给顾客", TPoint{10, 10});
    TForm* second = OpenChild("售后接待", TPoint{40, 40});
    TForm* third = OpenChild("备用手机领用", TPoint{70, 70});
    ASSERT_EQ(Active(), third->Handle());
    const struct {
        int key;
        bool shift;
        TForm* active;
    } table[] = {{VK_F6, false, second},  {VK_F6, false, first},  {VK_TAB, false, third},
                 {VK_F6, true, first},    {VK_TAB, true, second}, {VK_TAB, true, third}};
    for (const auto& row : table) {
        CtrlKey(row.key, row.shift);
        EXPECT_EQ(Active(), row.active->Handle()) << "key " << row.key << (row.shift ? " with Shift" : "");
        EXPECT_EQ(Topmost(), row.active->Handle());
    }
    // third on top, then second, then first below.
    CtrlKey(VK_F4, false);
    EXPECT_EQ(frame_->MDIChildCount(), 2);
    EXPECT_EQ(Active(), second->Handle()) << "the child below the closed one comes up";
    CtrlKey(VK_F4, false);
    EXPECT_EQ(frame_->MDIChildCount(), 1);
    EXPECT_EQ(Active(), first->Handle());
}

// Children opened over a maximized one come up maximized; closing the
// active one, after Ctrl+F6 went round or not, and with the keys handled
// one by one or typed ahead, brings the child below up active with the
// keyboard, and the next Ctrl+F4 closes that one.
TEST_P(MdiUserTest, CtrlF4OnAMaximizedChildBringsTheOneBelowUpActive) {
    for (const bool typedAhead : {false, true})
        for (int rounds = 0; rounds <= 2; ++rounds) {
            SCOPED_TRACE(testing::Message() << rounds << " Ctrl+F6" << (typedAhead ? ", typed ahead" : ""));
            TForm* first = OpenChild("手机交付给顾客", TPoint{10, 10});
            Command(first, SC_MAXIMIZE);
            OpenChild("售后接待", TPoint{40, 40});
            OpenChild("备用手机领用", TPoint{70, 70});
            ASSERT_TRUE(IsZoomed(Active()));
            for (int i = 0; i < rounds; ++i) {
                QueueCtrlKey(VK_F6, false);
                if (!typedAhead) ProcessMessages();
            }
            QueueCtrlKey(VK_F4, false);
            ProcessMessages();
            EXPECT_EQ(frame_->MDIChildCount(), 2);
            const HWND active = Active();
            ASSERT_NE(active, HWND(0)) << "no child active";
            EXPECT_EQ(active, Topmost());
            EXPECT_TRUE(IsZoomed(active));
            EXPECT_TRUE(GetFocus() == active || IsChild(active, GetFocus())) << "the keyboard is outside the active child";
            CtrlKey(VK_F4, false);
            EXPECT_EQ(frame_->MDIChildCount(), 1) << "the second Ctrl+F4 closed nothing";
            EXPECT_NE(Active(), HWND(0));
            while (frame_->MDIChildCount() > 0) {
                frame_->MDIChildren(0)->Close();
                ProcessMessages();
            }
        }
}

// With the reception window in front, a press on the delivery window's
// field behind brings that window forward first: its title turns active,
// the other's inactive, and what is typed lands in the field pressed.
TEST_P(MdiUserTest, RealWindowAPressInAChildBehindBringsItForward) {
    TForm* behind = OpenChild("手机交付给顾客", TPoint{10, 10});
    TForm* front = OpenChild("售后接待", TPoint{260, 200});
    ASSERT_EQ(Active(), front->Handle());
    TEdit* colour = FirstEdit(behind);
    ASSERT_NE(colour, nullptr);
    // Title points clear of the texts, the buttons and the other window.
    const auto titlePixel = [](TForm* child, int x) {
        return ShownWindow(child->Handle()).Pixel(x, TitleRow(child->Handle()));
    };
    const COLORREF behindBefore = titlePixel(behind, 310), frontBefore = titlePixel(front, 450);
    SimulateClick(colour->Handle(), POINT{10, 10});
    ProcessMessages();
    SimulateTyping("黑");
    ProcessMessages();
    EXPECT_EQ(Active(), behind->Handle());
    EXPECT_EQ(Topmost(), behind->Handle());
    if (UnderRealX())
        SaveScreenScreenshot((ScreenshotDir() + (Skinned() ? "mdi-press-behind-skinned.png" : "mdi-press-behind.png")).c_str());
    EXPECT_NE(titlePixel(behind, 310), behindBefore) << "the title pressed into turns active";
    EXPECT_NE(titlePixel(front, 450), frontBefore) << "the other title turns inactive";
    EXPECT_EQ(colour->Text(), "黑");
    EXPECT_EQ(FirstEdit(front)->Text(), "");
}

// A right-click on a child's title and Alt+- both drop the child's system
// menu down: its Minimize letter minimizes that child.
TEST_P(MdiUserTest, AChildsTitleAndAltMinusOpenItsSystemMenu) {
    TForm* first = OpenChild("店铺名称及小票打印设置", TPoint{10, 10});
    TForm* second = OpenChild("售后接待", TPoint{60, 60});
    TypeIntoMenu([&] { RightClickTitle(first->Handle(), 300); }, "N");
    ProcessMessages();
    EXPECT_TRUE(IsIconic(first->Handle())) << "right-click on the title";
    EXPECT_FALSE(IsIconic(second->Handle()));
    SendMessage(frame_->ClientHandle(), WM_MDIACTIVATE, WPARAM(second->Handle()), 0);
    ProcessMessages();
    const int minus = VkKeyScan('-') & 0xFF;
    TypeIntoMenu([&] {
        SimulateKey(VK_MENU, true);
        SimulateKey(minus, true, "-");
        SimulateKey(minus, false);
        SimulateKey(VK_MENU, false);
    }, "N");
    ProcessMessages();
    EXPECT_TRUE(IsIconic(second->Handle())) << "Alt+-";
}

// Alt+- given again soon after its menu closed (a quick hand, or keys
// typed ahead of a busy program) opens the menu again: a key is no second
// click of a double click on the title icon.
TEST_P(MdiUserTest, AltMinusSoonAfterItsMenuClosedOpensItAgain) {
    OpenChild("店铺名称及小票打印设置", TPoint{10, 10});
    TForm* child = OpenChild("售后接待", TPoint{60, 60});
    const int minus = VkKeyScan('-') & 0xFF;
    const auto altMinus = [&] {
        SimulateKey(VK_MENU, true);
        SimulateKey(minus, true, "-");
        SimulateKey(minus, false);
        SimulateKey(VK_MENU, false);
    };
    TypeIntoMenu(altMinus, "");
    TypeIntoMenu(altMinus, "N");
    ProcessMessages();
    EXPECT_TRUE(IsIconic(child->Handle())) << "the second Alt+-";
}

// A child closes with Ctrl+F4 and passes to the next child with Ctrl+F6:
// its system menu names those keys, and its next-window item goes on to
// the other child.
TEST_P(MdiUserTest, AChildsSystemMenuNamesCtrlF4AndHasTheNextWindowItem) {
    TForm* first = OpenChild("店铺名称及小票打印设置", TPoint{10, 10});
    TForm* second = OpenChild("售后接待", TPoint{60, 60});
    const HMENU menu = GetSystemMenu(second->Handle(), FALSE);
    char text[64] = {};
    ASSERT_GT(GetMenuString(menu, SC_CLOSE, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_EQ(AnsiString(text), "关闭(&C)\tCtrl+F4");
    ASSERT_GT(GetMenuString(menu, SC_NEXTWINDOW, text, sizeof text, MF_BYCOMMAND), 0) << "no next-window item";
    EXPECT_EQ(AnsiString(text), "下一个(&T)\tCtrl+F6");
    TypeIntoMenu([&] { RightClickTitle(second->Handle(), 300); }, "T");
    ProcessMessages();
    EXPECT_EQ(Active(), first->Handle()) << "the next-window item";
    ASSERT_GT(GetMenuString(GetSystemMenu(frame_->Handle(), FALSE), SC_CLOSE, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_EQ(AnsiString(text), "关闭(&C)\tAlt+F4") << "the frame closes with Alt+F4";
}

// The pixels the X server shows of the menu that `open` drops down, read
// from its framebuffer (the menu is a window of its own, on top of the
// frame, so only the screen holds it): taken once they are the menu's own
// painting, then the menu is closed. Empty when it never showed.
struct MenuOnScreen {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    std::vector<RECT> items;  // each item's place in the menu, by position

    COLORREF Pixel(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// `candidates` name the menus that may be the one shown, for its items' places.
MenuOnScreen ShownMenu(const std::function<void()>& open,
                       const std::function<std::vector<HMENU>()>& candidates = {}) {
    HWND menu = 0;
    const int creation = AddCreationObserver([&](const WindowCreation& created) {
        if (!menu && ClassNameOf(created.window) == "#32768") menu = created.window;
    });
    // The loop waits between ticks, and the program puts on the screen what
    // it painted before it waits.
    TTimer tick(nullptr);
    tick.SetInterval(20);
    tick.SetEnabled(true);
    MenuOnScreen shot;
    int looks = 0;
    bool closed = false;
    const int filter = AddMessageFilter([&](int code, MSG&) {
        if (code != MSGF_MENU || closed || !menu || !IsWindowVisible(menu)) return false;
        RECT r;
        GetWindowRect(menu, &r);
        const HeldBitmap own(CaptureWindow(menu));
        const std::optional<XvfbFramebuffer> screen = XvfbFramebuffer::Read();
        int differing = 0;
        for (int y = r.top; screen && y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) differing += screen->Pixel(x, y) != own.Pixel(x - r.left, y - r.top);
        const int area = (r.right - r.left) * (r.bottom - r.top);
        // A shaped menu lets the screen through at its corners.
        if (screen && area > 0 && differing * 50 < area) {
            shot.width = r.right - r.left;
            shot.height = r.bottom - r.top;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) shot.pixels.push_back(screen->Pixel(x, y));
            for (HMENU shown : candidates ? candidates() : std::vector<HMENU>{}) {
                RECT item;
                for (UINT i = 0; GetMenuItemRect(0, shown, i, &item); ++i) {
                    OffsetRect(&item, -r.left, -r.top);
                    shot.items.push_back(item);
                }
                if (!shot.items.empty()) break;
            }
        }
        if (shot.pixels.empty() && ++looks < 300) return false;
        closed = true;
        PressKey(VK_ESCAPE);
        PressKey(VK_ESCAPE);
        return false;
    });
    open();
    for (int i = 0; i < 5; ++i) DispatchQueuedMessages();
    RemoveObserver(filter);
    RemoveObserver(creation);
    return shot;
}

// A right-click on a child's title and Alt+- show its system menu alike on
// the screen: the skinned menu by either road in the skinned program.
TEST_P(MdiUserTest, RealWindowATitleRightClickAndAltMinusShowTheSameSystemMenu) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    ASSERT_TRUE(XvfbFramebuffer::Read()) << "the X server's framebuffer cannot be read";
    TForm* first = OpenChild("店铺名称及小票打印设置", TPoint{10, 10});
    TForm* second = OpenChild("售后接待", TPoint{60, 60});
    const MenuOnScreen byMouse = ShownMenu([&] { RightClickTitle(second->Handle(), 300); });
    SendMessage(frame_->ClientHandle(), WM_MDIACTIVATE, WPARAM(first->Handle()), 0);
    ProcessMessages();
    const int minus = VkKeyScan('-') & 0xFF;
    const MenuOnScreen byKeys = ShownMenu([&] {
        SimulateKey(VK_MENU, true);
        SimulateKey(minus, true, "-");
        SimulateKey(minus, false);
        SimulateKey(VK_MENU, false);
    });
    ASSERT_FALSE(byMouse.pixels.empty()) << "the right-click's menu never showed on the screen";
    ASSERT_FALSE(byKeys.pixels.empty()) << "Alt+-'s menu never showed on the screen";
    ASSERT_EQ(byMouse.width, byKeys.width);
    ASSERT_EQ(byMouse.height, byKeys.height);
    int differing = 0;
    for (std::size_t i = 0; i < byMouse.pixels.size(); ++i) differing += byMouse.pixels[i] != byKeys.pixels[i];
    EXPECT_LT(differing * 50, int(byMouse.pixels.size())) << differing << " pixels differ";
}

// The columns of a menu item's row that hold text: pixels far darker than
// the light art and faces behind them.
std::vector<bool> InkColumns(const MenuOnScreen& menu, const RECT& item) {
    std::vector<bool> ink(std::size_t(std::max(0L, long(item.right - item.left))));
    for (int y = item.top + 2; y < item.bottom - 2; ++y)
        for (int x = item.left + 4; x < item.right - 4; ++x) {
            const COLORREF c = menu.Pixel(x, y);
            ink[std::size_t(x - item.left)] = ink[std::size_t(x - item.left)] ||
                                              GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96;
        }
    return ink;
}

// A child's close and next-window items show their keys in one column at
// the menu's right, each apart from its label, skinned and plain.
TEST_P(MdiUserTest, RealWindowTheSystemMenusKeysLineUpInTheirOwnColumn) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    ASSERT_TRUE(XvfbFramebuffer::Read()) << "the X server's framebuffer cannot be read";
    OpenChild("店铺名称及小票打印设置", TPoint{10, 10});
    TForm* child = OpenChild("售后接待", TPoint{60, 60});
    const HMENU system = GetSystemMenu(child->Handle(), FALSE);
    int close = -1, next = -1;
    for (int i = 0; i < GetMenuItemCount(system); ++i) {
        if (GetMenuItemID(system, i) == SC_CLOSE) close = i;
        if (GetMenuItemID(system, i) == SC_NEXTWINDOW) next = i;
    }
    ASSERT_GE(close, 0);
    ASSERT_GE(next, 0);
    const MenuOnScreen menu = ShownMenu([&] { RightClickTitle(child->Handle(), 300); }, [&] {
        std::vector<HMENU> menus{system};
        if (SkinOf(child) && SkinOf(child)->SystemMenu) menus.push_back(SkinOf(child)->SystemMenu->Handle());
        return menus;
    });
    ASSERT_FALSE(menu.pixels.empty()) << "the menu never showed on the screen";
    ASSERT_GT(int(menu.items.size()), std::max(close, next));
    // The right end of the row's text, and the widest run of columns
    // without text between its first and its last ink.
    struct Row {
        int right = -1, gap = 0;
    };
    const auto row = [&](int position) {
        const RECT& item = menu.items[std::size_t(position)];
        const std::vector<bool> ink = InkColumns(menu, item);
        Row found;
        int first = -1, run = 0;
        for (int x = 0; x < int(ink.size()); ++x) {
            if (!ink[std::size_t(x)]) {
                ++run;
                continue;
            }
            if (first >= 0) found.gap = std::max(found.gap, run);
            if (first < 0) first = x;
            found.right = int(item.left) + x;
            run = 0;
        }
        return found;
    };
    const Row closeRow = row(close), nextRow = row(next);
    ASSERT_GE(closeRow.right, 0) << "no text on the close item";
    ASSERT_GE(nextRow.right, 0) << "no text on the next-window item";
    EXPECT_EQ(closeRow.right, nextRow.right) << "Ctrl+F4 and Ctrl+F6 end at one column";
    EXPECT_GE(closeRow.gap, 8) << "Ctrl+F4 stands apart from its label";
    EXPECT_GE(nextRow.gap, 8) << "Ctrl+F6 stands apart from its label";
}

// Two clicks on a child's title icon a second apart, each menu closed with
// Escape, given while the program is busy (it reads them all at once): each
// click drops the system menu, and the child stays open with what was typed
// into it, as when the program keeps up.
TEST_P(MdiUserTest, RealWindowClicksOnTheTitleIconASecondApartLeaveTheChildOpen) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    // Before it was busy the program read input the moment it came.
    ASSERT_TRUE(RealPointerMoved("880 680"));
    TForm* child = OpenChild("售后接待", TPoint{60, 60});
    const HWND handle = child->Handle();
    RECT window;
    GetWindowRect(handle, &window);
    POINT icon{-1, -1};
    for (int action : {3, 11, 12})
        if (TWinSysButton* button = Skinned() ? ShownButton(child, action) : nullptr; button && icon.x < 0)
            icon = POINT{window.left + button->Rect.left + 3, window.top + button->Rect.top + 3};
    for (int y = window.top; y < window.top + 40 && icon.x < 0; ++y)
        for (int x = window.left; x < window.left + 40 && icon.x < 0; ++x)
            if (SendMessage(handle, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTSYSMENU) icon = POINT{x + 2, y + 2};
    ASSERT_GE(icon.x, 0) << "no title icon";
    Xdotool("mousemove " + std::to_string(icon.x) + " " + std::to_string(icon.y) + " click 1 key Escape", false);
    Xdotool("sleep 1 click 1 key Escape", false);
    PumpFor(1500);
    EXPECT_TRUE(IsWindow(handle)) << "the child was closed";
}

INSTANTIATE_TEST_SUITE_P(SkinnedAndNot, MdiUserTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Skinned" : "Plain"; });

}  // namespace

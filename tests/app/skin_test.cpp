// The program's skin: the main window's skin component carries the
// project's package, the login and main windows are skinned with its face
// colour, and switching the skin off gives them back.
#include <gtest/gtest.h>

#include <fstream>

#include "app/login.h"
#include "app/jiedaifrm.h"
#include "login_fixture.h"
#include "workflow_fixture.h"
#include "platform/gdi/imagecodecs.h"
#include "platform/rtl/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testseams.h"
#include "skin/SkinManage.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinMenu.h"
#include "skin/WinSubClassEdit.h"
#include "support/temp_dir.h"
#include "tests/platform/win/window_fixture.h"

namespace {

// The skin's face colour, compared with a form's Color() directly and, through ColorToRGB, with a
// pixel read from the screen.
constexpr TColor kSkinFace = TColor(0xF4F4F4);  // 244, 244, 244

// Asks the window itself through WM_SKINQUERY; only a reply of exactly 1 counts as skinned.
bool Skinned(TWinControl* window) { return SendMessage(window->Handle(), WM_SKINQUERY, 0, 0) == 1; }

TEST_F(LoginTest, TheLoginAndMainWindowsWearTheSkinUntilItIsSwitchedOff) {
    // The lambda runs while the login window is shown; clicking button1 logs in, after which main_
    // is expected to be visible.
    StartWithLogin([] {
        EXPECT_TRUE(Skinned(loginform));
        EXPECT_EQ(loginform->Color(), kSkinFace);
        Click(loginform->button1);
    });
    ASSERT_TRUE(main_->Visible());
    ASSERT_NE(main_->SkinData1, nullptr);
    EXPECT_FALSE(main_->SkinData1->NoSkin());
    EXPECT_EQ(main_->SkinData1->SkinName(), "Serviora");
    EXPECT_TRUE(Skinned(main_.get()));
    EXPECT_EQ(main_->Color(), kSkinFace);

    // A message box wears the skin as it shows.
    bool boxSkinned = false;
    TColor boxColour = clNone;
    // While the message box runs, the idle handler looks at the active window, records whether it
    // is skinned and its colour, then ends it with IDOK so MessageBox returns.
    Application->SetOnIdle([&](TObject*, bool& done) {
        done = false;
        const HWND box = GetActiveWindow();
        auto* form = dynamic_cast<TCustomForm*>(FindControl(box));
        // Skips until the active window is a form other than the main window with the standard
        // dialog class "#32770", so the main window's own idle time is ignored.
        if (!form || box == main_->Handle() || ClassNameOf(box) != "#32770") return;
        boxSkinned = SendMessage(box, WM_SKINQUERY, 0, 0) == 1;
        boxColour = form->Color();
        form->SetModalResult(IDOK);
    });
    EXPECT_EQ(MessageBox(main_->Handle(), "皮肤", "提示", MB_OK), IDOK);
    // Cleared before the next steps so no later dialog is closed by this handler.
    Application->SetOnIdle(nullptr);
    EXPECT_TRUE(boxSkinned);
    EXPECT_EQ(boxColour, kSkinFace);

    main_->SkinData1->SetActive(false);
    ProcessMessages();
    EXPECT_TRUE(Skinned(main_.get())) << "unskinning waits for the manager's timer";
    // Polls at most 50 times at 20 ms, about one second, for the manager's timer to unskin the
    // window.
    for (int i = 0; i < 50 && Skinned(main_.get()); ++i) {
        Sleep(20);
        ProcessMessages();
    }
    EXPECT_FALSE(Skinned(main_.get()));
    EXPECT_FALSE(Skinned(loginform));
    EXPECT_NE(main_->Color(), kSkinFace);

    // Switched on again, for the windows of the tests after this one.
    main_->SkinData1->SetActive(true);
    // Polled with the same bound as the switch-off.
    for (int i = 0; i < 50 && !Skinned(main_.get()); ++i) {
        Sleep(20);
        ProcessMessages();
    }
    EXPECT_TRUE(Skinned(main_.get()));
}

template <class Painter>
bool PaintedBy(TWinControl* form, TWinControl* control) {
    TWinSkinForm* skin = SkinManager()->FindForm(form->Handle());
    return skin && dynamic_cast<Painter*>(skin->FindPainter(control->Handle()));
}

TEST_F(LoginTest, TheLoginWindowsEditsAndComboWearTheSkinAndTheMainWindowShowsMaximised) {
    StartWithLogin([] {
        // The controls are skinned from the manager's timer after the window shows.
        for (int i = 0; i < 100 && !PaintedBy<TSkinEdit>(loginform, loginform->edtpassword); ++i) {
            Sleep(20);
            ProcessMessages();
        }
        EXPECT_TRUE(PaintedBy<TSkinComBox>(loginform, loginform->cbusername));
        EXPECT_TRUE(PaintedBy<TSkinEdit>(loginform, loginform->edtpassword));
        ProcessMessages();
        EXPECT_TRUE(SaveWindowScreenshot(loginform->Handle(), ScreenshotDir() + "skin-login.png"));
        Click(loginform->button1);
    });
    ASSERT_TRUE(main_->Visible());
    ProcessMessages();
    EXPECT_EQ(main_->WindowState(), wsMaximized);
    EXPECT_TRUE(SaveWindowScreenshot(main_->Handle(), ScreenshotDir() + "skin-main.png"));
}

// The window's pixels with the open menu's over them where it shows.
void SaveWithMenu(HWND window, HWND menu, const std::string& path) {
    const HBITMAP picture = CaptureWindow(window), menuPicture = CaptureWindow(menu);
    ASSERT_TRUE(picture && menuPicture);
    RECT outer, inner;
    GetWindowRect(window, &outer);
    GetWindowRect(menu, &inner);
    const HDC target = CreateCompatibleDC(0), source = CreateCompatibleDC(0);
    const HGDIOBJ oldTarget = SelectObject(target, picture), oldSource = SelectObject(source, menuPicture);
    // Pastes the menu's bitmap at its offset from the window's top-left: a window at (100,50) and
    // a menu at (140,80) sized 200×300 give a 200×300 copy at (40,30). Old objects are selected
    // back before the DCs are deleted.
    BitBlt(target, inner.left - outer.left, inner.top - outer.top, inner.right - inner.left, inner.bottom - inner.top,
           source, 0, 0, SRCCOPY);
    SelectObject(target, oldTarget);
    SelectObject(source, oldSource);
    DeleteDC(target);
    DeleteDC(source);
    std::ofstream(path, std::ios::binary) << EncodePng(picture);
    DeleteObject(picture);
    DeleteObject(menuPicture);
}

// The drop-down shows with its first item highlighted; Down, typed before it
// dropped, moves on to the second as it does typed once the menu shows.
TEST_F(LoginTest, TheMainWindowsMenuBarDropsDownASkinnedMenu) {
    StartWithLogin([] { Click(loginform->button1); });
    ASSERT_TRUE(main_->Visible());
    ProcessMessages();
    TWinSkinForm* skin = SkinManager()->FindForm(main_->Handle());
    // Uses the second menu bar button, so at least two must exist, and its submenu needs a second
    // item for the highlight check.
    ASSERT_TRUE(skin && skin->MenuBar && skin->MenuBar->Buttons.size() > 1);
    TMenuBtn* button = skin->MenuBar->Buttons[1].get();
    ASSERT_GT(GetMenuItemCount(button->SubMenu), 1);
    // Once the shift after Down comes, the screen is saved and the menu closed.
    HWND menu = 0;
    bool saved = false, skinned = false, secondHighlighted = false;
    // Keeps the first window created with the popup menu class "#32768", which the filter then
    // requires to be visible.
    const int creation = AddCreationObserver([&menu](const WindowCreation& created) {
        if (!menu && ClassNameOf(created.window) == "#32768") menu = created.window;
    });
    const int filter = AddMessageFilter([&](int code, MSG& msg) {
        // Acts once, inside the menu loop, on the Shift key-up. Returning false lets each message
        // go on to the menu.
        if (code != MSGF_MENU || saved || msg.message != WM_KEYUP || msg.wParam != VK_SHIFT) return false;
        if (!menu || !IsWindowVisible(menu)) return false;
        saved = true;
        secondHighlighted = GetMenuState(button->SubMenu, 1, MF_BYPOSITION) & MF_HILITE;
        // Queued messages are dispatched before the skin check so the popup's skinning has been
        // handled. Escape is queued last to close the menu.
        DispatchQueuedMessages();
        skinned = SkinManager()->IsPopupMenuSkinned(menu);
        SaveWithMenu(main_->Handle(), menu, ScreenshotDir() + "skin-menus.png");
        SimulateKey(VK_ESCAPE, true);
        SimulateKey(VK_ESCAPE, false);
        return false;
    });
    for (int key : {VK_DOWN, VK_SHIFT}) {  // the shift: one more message once Down is handled
        SimulateKey(key, true);
        SimulateKey(key, false);
    }
    // The keys queued above are read by the menu once it opens, so Down reaches it just as if it
    // had been typed later.
    skin->DropDown(button);
    // Five rounds dispatch the queued Escape and let the menu close.
    for (int i = 0; i < 5; ++i) DispatchQueuedMessages();
    RemoveObserver(filter);
    RemoveObserver(creation);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(secondHighlighted);
    EXPECT_TRUE(skinned);
}

using SkinnedWorkflowTest = WorkflowWindowTest;

TEST_F(SkinnedWorkflowTest, AMaximizedReceptionShowsItsButtonsAtTheRightOfTheSkinnedMenuBar) {
    main_->N10->Click();
    Tjiedai* reception = OnlyChild<Tjiedai>();
    ASSERT_NE(reception, nullptr);
    ProcessMessages();
    reception->SetWindowState(wsMaximized);
    ProcessMessages();
    ASSERT_TRUE(IsZoomed(reception->Handle()));
    TWinSkinForm* frame = SkinManager()->FindForm(main_->Handle());
    ASSERT_TRUE(frame && frame->MenuBar);
    // The maximize alone, with no repaint of the main window's frame, shows
    // the whole child: no region of its normal size clips it.
    EXPECT_TRUE(SkinManager()->MaximizedMDIChild);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(reception->Handle(), region), ERROR) << "a maximized child has no region";
    DeleteObject(region);
    RECT client;
    GetClientRect(main_->ClientHandle(), &client);
    // A point 3 pixels inside the client area's lower-right corner, turned into window coordinates
    // for ShownPixel. For a client area of 800×600 this is client point (797,597).
    POINT corner{client.right - 3, client.bottom - 3};
    ClientToScreen(main_->ClientHandle(), &corner);
    RECT outer;
    GetWindowRect(main_->Handle(), &outer);
    EXPECT_EQ(ShownPixel(main_->Handle(), corner.x - outer.left, corner.y - outer.top), ColorToRGB(kSkinFace))
        << "the child fills the client area";
    RECT window;
    GetWindowRect(main_->Handle(), &window);
    int childButtons = 0;
    // Only caption buttons that are visible and whose element's Visibility is 100 are counted.
    // Each must sit in the right quarter of the main window: with a width of 1024, left must
    // exceed 768. Each must also be no higher than the menu bar's top.
    for (const auto& button : frame->CaptionButtons) {
        if (button->Element->Visibility != 100 || !button->Visible) continue;
        EXPECT_GT(button->Rect.left, (window.right - window.left) * 3 / 4);
        EXPECT_GE(button->Rect.top, frame->MenuBar->BarRect.top);
        ++childButtons;
    }
    EXPECT_EQ(childButtons, 3);
    EXPECT_TRUE(SaveWindowScreenshot(main_->Handle(), ScreenshotDir() + "skin-reception.png"));
    // Returns the reception window to its normal size.
    reception->SetWindowState(wsNormal);
}

}  // namespace

// The skinned frame on test forms, with a fixture skin whose border cells
// have known colours: the client placed inside the frame, active and
// inactive borders, the title, caption buttons and what they do, the
// region, the skinned menu bar, and unskinning.
#include <functional>
#include <string>

#include "tests/skin/skinwindow_fixture.h"
#include "skin/WinSkinFormDraw.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/rtl/datetime.h"
#include "tests/support/temp_dir.h"

namespace {

class SkinFrameTest : public SkinWindowTest {
protected:
    // A shown multiple-document frame, the application's main form.
    static TForm* ShownFrame() {
        TForm* frame = TForm::Create(Application, 0);
        frame->SetFormStyle(fsMDIForm);
        Application->SetMainForm(frame);
        frame->SetBounds(0, 0, 600, 400);
        frame->Show();
        ProcessMessages();
        return frame;
    }
    // A shown child of that frame with those border icons.
    static TForm* ShownChild(TBorderIcons icons = TBorderIcons{biSystemMenu, biMinimize, biMaximize}) {
        TForm* child = TForm::Create(Application, 0);
        child->SetFormStyle(fsMDIChild);
        child->SetBorderIcons(icons);
        child->SetBounds(10, 10, 300, 200);
        child->Show();
        ProcessMessages();
        return child;
    }
};

TEST_F(SkinFrameTest, TheClientLiesInsideTheSkinsFrame) {
    TForm* form = ShownForm();
    TWinSkinForm* skin = SkinOf(form);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->FrameLeft, kSide);
    EXPECT_EQ(skin->FrameTop, kTop);
    const RECT window = WindowBounds(form->Handle());
    RECT client;
    GetClientRect(form->Handle(), &client);
    EXPECT_EQ(client.right, window.right - window.left - 2 * kSide);
    EXPECT_EQ(client.bottom, window.bottom - window.top - kTop - kSide);
    POINT origin{0, 0};
    ClientToScreen(form->Handle(), &origin);
    EXPECT_EQ(origin.x - window.left, kSide);
    EXPECT_EQ(origin.y - window.top, kTop);
    // The client keeps the size the form asked for.
    EXPECT_EQ(form->ClientWidth(), client.right);
}

TEST_F(SkinFrameTest, BordersShowTheActiveAndTheInactiveFrame) {
    TForm* form = ShownForm();
    const HWND w = form->Handle();
    const RECT window = WindowBounds(w);
    const int width = window.right - window.left, height = window.bottom - window.top;
    EXPECT_EQ(ShownPixel(w, 2, height / 2), kActiveSide);
    EXPECT_EQ(ShownPixel(w, width - 2, height / 2), kActiveSide);
    EXPECT_EQ(ShownPixel(w, width / 2, 2), kActiveTop);
    // The title bar's ends are the side borders' tops.
    EXPECT_EQ(ShownPixel(w, 2, 2), kActiveSide);
    EXPECT_EQ(ShownPixel(w, width - 2, 2), kActiveSide);
    // A change whose frame is painted anyway paints nothing now.
    SendMessage(w, WM_NCACTIVATE, FALSE, -1);
    EXPECT_EQ(ShownPixel(w, 2, height / 2), kActiveSide);
    EXPECT_EQ(ShownPixel(w, width / 2, 2), kActiveTop);
    SendMessage(w, WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(ShownPixel(w, 2, height / 2), kInactiveSide);
    EXPECT_EQ(ShownPixel(w, width / 2, 2), kInactiveTop);
    EXPECT_EQ(ShownPixel(w, 2, 2), kInactiveSide);
    EXPECT_EQ(ShownPixel(w, width - 2, 2), kInactiveSide);
}

// The frame's activation reaches its active child as the frame heard it: a
// change whose frame is painted anyway paints the child's frame no more
// than the frame's own.
TEST_F(SkinFrameTest, TheActiveChildsFrameFollowsTheFramesActivationAsPainted) {
    TForm* frame = ShownFrame();
    const HWND child = ShownChild()->Handle();
    const int height = WindowBounds(child).bottom - WindowBounds(child).top;
    SendMessage(frame->Handle(), WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(ShownPixel(child, 2, height / 2), kActiveSide);
    SendMessage(frame->Handle(), WM_NCACTIVATE, FALSE, -1);
    EXPECT_EQ(ShownPixel(child, 2, height / 2), kActiveSide);
    SendMessage(frame->Handle(), WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(ShownPixel(child, 2, height / 2), kInactiveSide);
}

TEST_F(SkinFrameTest, TheHitTestTurnsTheTitleIntoCaptionAndTheBarIntoMenu) {
    TForm* form = ShownForm();
    const RECT window = WindowBounds(form->Handle());
    const auto hit = [&](int x, int y) {
        return SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(window.left + x, window.top + y));
    };
    EXPECT_EQ(hit(150, kTop / 2), HTCAPTION);
    EXPECT_EQ(hit(150, 60), HTCLIENT);
    EXPECT_EQ(hit(1, 100), HTLEFT);  // the platform's own answers stay
}

TEST_F(SkinFrameTest, MaximizeAndRestoreButtonsTakeTurnsAtTheSamePlace) {
    TForm* form = ShownForm();
    TWinSkinForm* skin = SkinOf(form);
    const auto visible = [&](int action, int visibility) {
        for (const auto& button : skin->CaptionButtons)
            if (button->Element->Action == action && button->Element->Visibility == visibility) return button->Visible;
        return false;
    };
    SendMessage(form->Handle(), WM_NCACTIVATE, TRUE, 0);
    EXPECT_TRUE(visible(1, 2));
    EXPECT_FALSE(visible(1, 1));
    const RECT window = WindowBounds(form->Handle());
    for (const auto& button : skin->CaptionButtons) {
        if (button->Element->Action == 1 && button->Visible) {
            EXPECT_EQ(button->Rect.left, window.right - window.left - 40);
        }
    }
    SendMessage(form->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    SendMessage(form->Handle(), WM_NCACTIVATE, TRUE, 0);
    EXPECT_FALSE(visible(1, 2));
    EXPECT_TRUE(visible(1, 1));
}

TEST_F(SkinFrameTest, ACaptionButtonGoesHotAndPressedAndItsClickActs) {
    TForm* form = ShownForm();
    TWinSkinForm* skin = SkinOf(form);
    TWinSysButton* maximize = ShownButton(form, 1);
    ASSERT_NE(maximize, nullptr);
    const RECT window = WindowBounds(form->Handle());
    const LPARAM at = MAKELPARAM(window.left + maximize->Rect.left + 3, window.top + maximize->Rect.top + 3);
    SendMessage(form->Handle(), WM_NCMOUSEMOVE, HTCAPTION, at);
    EXPECT_EQ(maximize->State, TNCObject::kHot);
    EXPECT_EQ(ShownPixel(form->Handle(), maximize->Rect.left + 3, maximize->Rect.top + 3), RGB(90, 90, 90));
    SendMessage(form->Handle(), WM_NCLBUTTONDOWN, HTCAPTION, at);
    EXPECT_EQ(maximize->State, TNCObject::kPressed);
    EXPECT_EQ(ShownPixel(form->Handle(), maximize->Rect.left + 3, maximize->Rect.top + 3), RGB(0, 100, 100));
    SendMessage(form->Handle(), WM_NCLBUTTONUP, HTCAPTION, at);
    ProcessMessages();
    EXPECT_TRUE(IsZoomed(form->Handle()));

    // The icon button closes the window on a double-click.
    bool closed = false;
    form->SetOnClose([&](TObject*, TCloseAction&) { closed = true; });
    SendMessage(form->Handle(), WM_NCACTIVATE, TRUE, 0);
    TWinSysButton* icon = nullptr;
    for (const auto& button : skin->CaptionButtons)
        if (button->Element->Action == 3) icon = button.get();
    ASSERT_NE(icon, nullptr);
    const RECT zoomed = WindowBounds(form->Handle());
    SendMessage(form->Handle(), WM_NCLBUTTONDBLCLK, HTCAPTION,
                MAKELPARAM(zoomed.left + icon->Rect.left + 2, zoomed.top + icon->Rect.top + 2));
    ProcessMessages();
    EXPECT_TRUE(closed);
}

TEST_F(SkinFrameTest, ADialogFrameHidesTheIconAndMovesTheTitleLeft) {
    TForm* form = ShownForm();
    TWinSkinForm* skin = SkinOf(form);
    SendMessage(form->Handle(), WM_NCACTIVATE, TRUE, 0);
    const int ordinaryLeft = skin->TitleTextRect.left;
    skin->FrameType = TWinSkinForm::kDialogFrame;
    SendMessage(form->Handle(), WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(skin->TitleTextRect.left, ordinaryLeft - 16);
    for (const auto& button : skin->CaptionButtons) {
        if (button->Element->Action == 3) {
            EXPECT_FALSE(button->Visible);
        }
    }
}

TEST_F(SkinFrameTest, ALongTitleEndsBeforeTheRightButtons) {
    TForm* form = ShownForm(200, 150);
    form->SetCaption("一个非常非常非常非常非常非常非常非常长的窗口标题");
    TWinSkinForm* skin = SkinOf(form);
    SendMessage(form->Handle(), WM_NCACTIVATE, TRUE, 0);
    EXPECT_LE(skin->TitleTextRect.right, 200 - skin->FrameRight);
}

TEST_F(SkinFrameTest, MagentaFramePixelsAreHolesInTheRegion) {
    TForm* form = ShownForm();
    TWinSkinForm* skin = SkinOf(form);
    EXPECT_TRUE(skin->HasRegion);
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(form->Handle(), region), ERROR);
    EXPECT_FALSE(PtInRegion(region, 0, 100));   // the left border's magenta column
    EXPECT_TRUE(PtInRegion(region, 1, 100));
    const RECT window = WindowBounds(form->Handle());
    EXPECT_TRUE(PtInRegion(region, window.right - window.left - 1, 100));  // the opaque right border
    DeleteObject(region);
}

// The shape the user expects of a skinned window: its client area and
// every pixel of its borders, each drawn from its picture at its place,
// but those of the key colour (each channel up to one above it). A
// minimized window is its title bar, whole below the top border.
HRGN ExpectedShape(TWinSkinForm* skin, int w, int h, bool minimized) {
    TSkinData* data = skin->SkinData;
    const int left = skin->FrameLeft, top = skin->FrameTop, right = skin->FrameRight, bottom = skin->FrameBottom;
    HRGN shape = minimized ? CreateRectRgn(0, std::min(top, h), w, h)
                           : CreateRectRgn(left, top, w - right, h - bottom);
    struct Place {
        TDataSkinBorder* border;
        TRect rect;
        bool vertical;
    };
    std::vector<Place> places{{data->FrameTop(), minimized ? TRect{0, 0, w, top} : TRect{left, 0, w - right, top}, true}};
    if (!minimized) {
        places.push_back({data->FrameLeft(), TRect{0, 0, left, h}, false});
        places.push_back({data->FrameRight(), TRect{w - right, 0, w, h}, false});
        places.push_back({data->FrameBottom(), TRect{left, h - bottom, w - right, h}, true});
    }
    const auto add = [&](int l, int t, int r, int b) {
        HRGN part = CreateRectRgn(l, t, r, b);
        CombineRgn(shape, shape, part, RGN_OR);
        DeleteObject(part);
    };
    for (const Place& place : places) {
        const TRect& r = place.rect;
        if (r.right <= r.left || r.bottom <= r.top) continue;
        if (!place.border->Trans) {
            add(r.left, r.top, r.right, r.bottom);
            continue;
        }
        const int frames = std::max(1, int(place.border->Frame));
        const auto cell = BuildSkinCell(TRect{0, 0, r.right - r.left, r.bottom - r.top}, place.border->Bitmap.get(),
                                        place.border->Margins(), skin->Active || frames == 1 ? 1 : 2, frames,
                                        place.border->Tile != 1, place.vertical);
        for (int y = 0; y < cell->Height(); ++y)
            for (int x = 0; x < cell->Width(); ++x) {
                const COLORREF c = COLORREF(cell->Canvas()->Pixels(x, y));
                if (GetRValue(c) != 255 || GetGValue(c) > 1 || GetBValue(c) < 255)
                    add(r.left + x, r.top + y, r.left + x + 1, r.top + y + 1);
            }
    }
    return shape;
}

// The window's shape follows its frame's pictures on the fixture's skin
// and the project's, normal, maximized and minimized, at several sizes.
TEST_F(SkinFrameTest, TheWindowsShapeIsItsFramesPicturesWithoutTheKeyColour) {
    struct Case {
        bool projectSkin;
        int width, height, command;
    };
    const Case cases[] = {{false, 300, 200, 0},   {false, 97, 61, 0},  {false, 300, 200, SC_MAXIMIZE},
                          {true, 300, 200, 0},    {true, 641, 187, 0}, {true, 300, 200, SC_MAXIMIZE},
                          {true, 300, 200, SC_MINIMIZE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.projectSkin << " " << c.width << "x" << c.height << " " << c.command);
        if (c.projectSkin) LoadProjectSkin();
        TForm* form = ShownForm(c.width, c.height);
        if (c.command) SendMessage(form->Handle(), WM_SYSCOMMAND, WPARAM(c.command), 0);
        ProcessMessages();
        TWinSkinForm* skin = SkinOf(form);
        ASSERT_NE(skin, nullptr);
        ASSERT_TRUE(skin->HasRegion);
        const RECT bounds = WindowBounds(form->Handle());
        HRGN shown = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(form->Handle(), shown), ERROR);
        HRGN expected = ExpectedShape(skin, bounds.right - bounds.left, bounds.bottom - bounds.top,
                                      c.command == SC_MINIMIZE);
        EXPECT_EQ(CombineRgn(expected, expected, shown, RGN_XOR), NULLREGION);
        DeleteObject(expected);
        DeleteObject(shown);
        delete form;
        ProcessMessages();
    }
}

TEST_F(SkinFrameTest, AWindowWithoutCaptionGetsNeitherFrameNorRegion) {
    TForm* form = TForm::Create(Application, 0);
    form->SetBorderStyle(bsNone);
    form->SetBounds(10, 10, 200, 120);
    form->Show();
    ProcessMessages();
    TWinSkinForm* skin = SkinOf(form);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->FrameType, TWinSkinForm::kNoFrame);
    EXPECT_EQ(skin->FrameLeft + skin->FrameTop + skin->FrameRight + skin->FrameBottom, 0);
    EXPECT_FALSE(skin->HasRegion);
    RECT client;
    GetClientRect(form->Handle(), &client);
    EXPECT_EQ(client.right, 200);
}

TEST_F(SkinFrameTest, UnskinningGivesThePlatformFrameAndTheMenuBack) {
    TForm* form = TForm::Create(Application, 0);
    TMainMenu* menu = TMainMenu::Create(form);
    TMenuItem* file = TMenuItem::Create(menu);
    file->SetCaption("文件(&F)");
    menu->Items()->Add(file);
    TMenuItem* open = TMenuItem::Create(menu);
    open->SetCaption("打开");
    file->Add(open);
    form->SetMenu(menu);
    form->SetBounds(40, 40, 300, 200);
    const int clientWidth = form->ClientWidth(), clientHeight = form->ClientHeight();
    form->Show();
    ProcessMessages();
    TWinSkinForm* skin = SkinOf(form);
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->MenuBar, nullptr);
    EXPECT_EQ(GetMenu(form->Handle()), 0u);
    EXPECT_EQ(skin->MenuHeight, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(form->ClientWidth(), clientWidth);
    EXPECT_EQ(form->ClientHeight(), clientHeight);

    // The bar's first button starts 6 pixels in (no MenuBar element) and is
    // its caption + 10 wide; a title click under it is a menu click.
    ASSERT_EQ(skin->MenuBar->Buttons.size(), 1u);
    const TMenuBtn& button = *skin->MenuBar->Buttons[0];
    EXPECT_EQ(button.Rect.left, skin->FrameLeft + 6);
    const RECT window = WindowBounds(form->Handle());
    EXPECT_EQ(SendMessage(form->Handle(), WM_NCHITTEST, 0,
                          MAKELPARAM(window.left + button.Rect.left + 2, window.top + kTop + 3)),
              HTMENU);
    EXPECT_EQ(skin->MenuBar->ButtonAt(POINT{button.Rect.left + 2, button.Rect.top + 2}), &button);

    skin_->SetActive(true);
    skin_->SetActive(false);
    for (int i = 0; i < 50 && SkinOf(form); ++i) {
        Sleep(20);
        ProcessMessages();
    }
    EXPECT_EQ(SkinOf(form), nullptr);
    EXPECT_NE(GetMenu(form->Handle()), 0u);
    EXPECT_EQ(form->ClientWidth(), clientWidth);
    EXPECT_EQ(form->ClientHeight(), clientHeight);
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(form->Handle(), region), ERROR);
    DeleteObject(region);
}


TEST_F(SkinFrameTest, AClickOnACaptionButtonActsThroughRealInput) {
    TForm* form = ShownForm();
    TWinSkinForm* skin = SkinOf(form);
    TWinSysButton* maximize = ShownButton(form, 1);
    ASSERT_NE(maximize, nullptr);
    POINT client{maximize->Rect.left + 3 - skin->FrameLeft, maximize->Rect.top + 3 - skin->FrameTop};
    SimulateMouseMove(form->Handle(), client);
    SimulateMouseButton(form->Handle(), client, VK_LBUTTON, true);
    SimulateMouseButton(form->Handle(), client, VK_LBUTTON, false);
    for (int i = 0; i < 3; ++i) DispatchQueuedMessages();
    EXPECT_TRUE(IsZoomed(form->Handle()));
}


TEST_F(SkinFrameTest, AMultipleDocumentChildMaximizesIntoTheFramesMenuBar) {
    TForm* frame = TForm::Create(Application, 0);
    frame->SetFormStyle(fsMDIForm);
    Application->SetMainForm(frame);
    TMainMenu* menu = TMainMenu::Create(frame);
    TMenuItem* file = TMenuItem::Create(menu);
    file->SetCaption("文件(&F)");
    menu->Items()->Add(file);
    frame->SetMenu(menu);
    frame->SetBounds(0, 0, 600, 400);
    frame->Show();
    ProcessMessages();
    TForm* child = TForm::Create(Application, 0);
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 300, 200);
    child->Show();
    ProcessMessages();
    TWinSkinForm* skin = SkinOf(child);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Kind, TWinSkinForm::kMDIChild);
    // The frame's client lost its scroll bars, and the menu bar stopped
    // following menu changes while a child exists.
    SetWindowLong(frame->ClientHandle(), GWL_STYLE,
                  GetWindowLong(frame->ClientHandle(), GWL_STYLE) | WS_HSCROLL | WS_VSCROLL);
    SetWindowPos(frame->ClientHandle(), 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(GetWindowLong(frame->ClientHandle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    EXPECT_FALSE(skin_->MenuUpdate());
    TWinSysButton* maximize = ShownButton(child, 1);
    ASSERT_NE(maximize, nullptr);
    EXPECT_TRUE(maximize->Enabled);
    const POINT client{maximize->Rect.left + 3 - skin->FrameLeft, maximize->Rect.top + 3 - skin->FrameTop};
    SimulateMouseMove(child->Handle(), client);
    SimulateMouseButton(child->Handle(), client, VK_LBUTTON, true);
    SimulateMouseButton(child->Handle(), client, VK_LBUTTON, false);
    for (int i = 0; i < 3; ++i) DispatchQueuedMessages();
    EXPECT_TRUE(IsZoomed(child->Handle()));
    EXPECT_TRUE(SkinManager()->MaximizedMDIChild);

    // The child's buttons sit at the right end of the frame's menu bar.
    TWinSkinForm* frameSkin = SkinOf(frame);
    SendMessage(frame->Handle(), WM_NCACTIVATE, TRUE, 0);
    const RECT window = WindowBounds(frame->Handle());
    int childButtons = 0;
    for (const auto& button : frameSkin->CaptionButtons) {
        if (button->Element->Visibility != 100) continue;
        EXPECT_TRUE(button->Visible) << button->Element->Action;
        EXPECT_GT(button->Rect.left, (window.right - window.left) / 2);
        ++childButtons;
    }
    EXPECT_EQ(childButtons, 3);
    SaveWindowScreenshot(frame->Handle(), ScreenshotDir() + "skin-mdi.png");

    // The last child gone, the menu bar follows the menu again.
    delete child;
    ProcessMessages();
    EXPECT_TRUE(skin_->MenuUpdate());
    EXPECT_FALSE(SkinManager()->MaximizedMDIChild);
}

// A child without a maximize box shows its maximize button disabled and a
// click on it does nothing; a minimized child's buttons take clicks where
// they are drawn.
TEST_F(SkinFrameTest, AMinimizedChildsButtonsActWhereTheyAreDrawn) {
    ShownFrame();
    const auto clickMaximize = [&](TForm* child) {
        TWinSysButton* button = ShownButton(child, 1);
        ASSERT_NE(button, nullptr);
        TWinSkinForm* skin = SkinOf(child);
        const bool minimized = IsIconic(child->Handle());
        const POINT at{button->Rect.left + 3 - (minimized ? 0 : skin->FrameLeft),
                       button->Rect.top + 3 - (minimized ? 0 : skin->FrameTop)};
        SimulateMouseMove(child->Handle(), at);
        SimulateMouseButton(child->Handle(), at, VK_LBUTTON, true);
        SimulateMouseButton(child->Handle(), at, VK_LBUTTON, false);
        for (int i = 0; i < 3; ++i) DispatchQueuedMessages();
    };
    TForm* fixed = ShownChild(TBorderIcons{biSystemMenu, biMinimize});
    ASSERT_NE(ShownButton(fixed, 1), nullptr);
    EXPECT_FALSE(ShownButton(fixed, 1)->Enabled);
    clickMaximize(fixed);
    EXPECT_FALSE(IsZoomed(fixed->Handle()));
    delete fixed;
    ProcessMessages();

    TForm* child = ShownChild();
    SendMessage(child->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ProcessMessages();
    ASSERT_TRUE(IsIconic(child->Handle()));
    clickMaximize(child);
    EXPECT_TRUE(IsZoomed(child->Handle()));
    delete child;
    ProcessMessages();
}

// A minimized child is its title bar: shaped like the bar's rounded top,
// so that no key colour shows at its corners, and whole below it.
TEST_F(SkinFrameTest, AMinimizedChildsRegionIsItsTitleBarsShape) {
    LoadProjectSkin();
    TForm* frame = ShownFrame();
    TForm* child = ShownChild();
    SendMessage(child->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ProcessMessages();
    ASSERT_TRUE(IsIconic(child->Handle()));
    const RECT bar = WindowBounds(child->Handle());
    const int w = bar.right - bar.left, h = bar.bottom - bar.top;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(child->Handle(), region), ERROR);
    RECT box;
    GetRgnBox(region, &box);
    EXPECT_EQ(box.right, w) << "the region has the bar's size";
    EXPECT_EQ(box.bottom, h);
    EXPECT_FALSE(PtInRegion(region, 0, 0)) << "the rounded corner is cut away";
    EXPECT_FALSE(PtInRegion(region, w - 1, 0));
    EXPECT_TRUE(PtInRegion(region, w / 2, 0));
    EXPECT_TRUE(PtInRegion(region, 0, h - 1));
    DeleteObject(region);
    const RECT outer = WindowBounds(frame->Handle());
    EXPECT_NE(ShownPixel(frame->Handle(), bar.left - outer.left, bar.top - outer.top), kMagenta);

    SendMessage(child->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ProcessMessages();
    region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(child->Handle(), region), ERROR);
    GetRgnBox(region, &box);
    EXPECT_EQ(box.right, 300) << "restored, the child takes its frame's shape again";
    DeleteObject(region);
}

// A minimized child's title longer than the room before its buttons ends
// before the leftmost of them: around and right of the buttons the bar
// looks as it does with no title at all (screenshots/skin-minimized.png).
TEST_F(SkinFrameTest, AMinimizedChildsLongTitleEndsBeforeItsButtons) {
    LoadProjectSkin();
    TForm* frame = ShownFrame();
    TForm* child = ShownChild();
    child->SetCaption("店铺名称及小票打印设置");
    SendMessage(child->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ProcessMessages();
    ASSERT_TRUE(IsIconic(child->Handle()));
    TWinSkinForm* skin = SkinOf(child);
    SendMessage(child->Handle(), WM_NCACTIVATE, TRUE, 0);
    int buttonsLeft = INT_MAX;
    for (const auto& button : skin->CaptionButtons)
        if (button->Visible && button->Element->Align == 1) buttonsLeft = std::min(buttonsLeft, int(button->Rect.left));
    ASSERT_LT(buttonsLeft, INT_MAX);
    EXPECT_LE(skin->TitleTextRect.right, buttonsLeft);
    SaveWindowScreenshot(frame->Handle(), ScreenshotDir() + "skin-minimized.png");

    const RECT bar = WindowBounds(child->Handle());
    const auto rightPart = [&] {
        std::vector<COLORREF> pixels;
        const HBITMAP shot = CaptureWindow(child->Handle());
        const HDC dc = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(dc, shot);
        for (int y = 0; y < bar.bottom - bar.top; ++y)
            for (int x = buttonsLeft; x < bar.right - bar.left; ++x) pixels.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(shot);
        return pixels;
    };
    const std::vector<COLORREF> titled = rightPart();
    child->SetCaption("");
    SendMessage(child->Handle(), WM_NCACTIVATE, TRUE, 0);
    EXPECT_TRUE(titled == rightPart()) << "no part of the title shows among or after the buttons";
}

TEST_F(SkinFrameTest, ARefreshRebuildsEveryFormsCaptionButtonsBeforeAnyRepaints) {
    TForm* first = ShownForm();
    TForm* second = ShownForm();
    std::vector<std::size_t> buttonsAtNotice;
    const int observer = AddSentMessageObserver([&](const MSG& msg) {
        if (msg.message != WM_SKINNOTICE) return;
        for (TForm* form : {first, second}) buttonsAtNotice.push_back(SkinOf(form)->CaptionButtons.size());
    });
    skin_->UpdateSkin();
    EXPECT_TRUE(SkinOf(first)->CaptionButtons.empty()) << "freed when the new skin came";
    for (int i = 0; i < 50 && buttonsAtNotice.size() < 4; ++i) {
        Sleep(20);
        ProcessMessages();
    }
    RemoveObserver(observer);
    ASSERT_EQ(buttonsAtNotice.size(), 4u);
    for (std::size_t count : buttonsAtNotice) EXPECT_GT(count, 0u);
}

TEST_F(SkinFrameTest, ABorderWithoutFramesCountsAsOne) {
    TForm* form = ShownForm();
    TWinSkinForm* skin = SkinOf(form);
    skin_->FrameLeft()->Frame = 0;
    skin_->FrameTop()->Frame = -3;
    skin->LoadCaptionButtons();
    EXPECT_EQ(skin->FrameLeft, 2 * kSide);
    EXPECT_EQ(skin->FrameTop, 2 * kTop);
    SendMessage(form->Handle(), WM_NCACTIVATE, TRUE, 0);  // paints without dividing by zero
}

// Clicks on the title icon as the user gives them, each menu it drops
// closed with Escape: the first drops the system menu, also the first one
// given just as the tick count wrapped; a second within the double-click
// time closes the window, one a second later is a click of its own.
TEST_F(SkinFrameTest, ASecondClickOnTheIconWithinTheDoubleClickTimeCloses) {
    FrozenClockScope clock(EncodeDate(2026, 12, 10));
    const Cardinal started = GetTickCount();
    static int menus = 0;  // outlives the observer should an assertion end the test
    const int creation = AddCreationObserver([](const WindowCreation& created) {
        if (ClassNameOf(created.window) == "#32768") ++menus;
    });
    const struct {
        const char* name;
        bool wrapped;  // the first click given at the tick count's zero
        Cardinal gap;
        bool closes;
    } cases[] = {{"100 ms", false, 100, true}, {"a second", false, 1000, false}, {"as the ticks wrap", true, 100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm* form = ShownForm();
        bool closed = false;
        form->SetOnClose([&](TObject*, TCloseAction&) { closed = true; });
        TWinSkinForm* skin = SkinOf(form);
        TWinSysButton* icon = ShownButton(form, 3);
        ASSERT_NE(icon, nullptr);
        const POINT at{icon->Rect.left + 2 - skin->FrameLeft, icon->Rect.top + 2 - skin->FrameTop};
        const auto click = [&] {
            SimulateMouseMove(form->Handle(), at);
            SimulateMouseButton(form->Handle(), at, VK_LBUTTON, true);
            SimulateMouseButton(form->Handle(), at, VK_LBUTTON, false);
            SimulateKey(VK_ESCAPE, true);
            SimulateKey(VK_ESCAPE, false);
            ProcessMessages();
        };
        AdvanceClock(c.wrapped ? Cardinal(0 - GetTickCount()) : 1000);
        menus = 0;
        click();
        EXPECT_FALSE(closed);
        EXPECT_EQ(menus, 1);
        AdvanceClock(c.gap);
        click();
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(menus, c.closes ? 1 : 2);
        delete form;
    }
    RemoveObserver(creation);
    AdvanceClock(Cardinal(started - GetTickCount()));  // the tick count reads on from where it was
}



// A hook set on a skinned form's WindowProc after the skin keeps the skin's
// hook in its chain. The skin lets go of the form when the form's window
// goes (and is freed later): the other hook stays, and its copy of the
// skin's hook passes messages straight on, never to the freed skin.
TEST_F(SkinFrameTest, AHookSetAfterTheSkinOutlivesTheSkinsRelease) {
    TForm* form = ShownForm();
    ASSERT_NE(SkinOf(form), nullptr);
    const TWndMethod underneath = form->WindowProc();
    int seen = 0;
    form->SetWindowProc([&seen, underneath](TMessage& message) {
        if (message.Msg == WM_SETTEXT) ++seen;
        underneath(message);
    });
    form->RecreateWnd();
    ProcessMessages();
    TForm* other = ShownForm();  // its activation frees the released skin
    ProcessMessages();
    form->SetCaption("换新");
    EXPECT_EQ(seen, 1) << "the later hook is still in place";
    form->SetWindowProc(underneath);
    form->SetCaption("再换");
    EXPECT_EQ(form->Caption(), "再换");
    char text[16] = {};
    GetWindowText(form->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "再换");
    delete other;
    delete form;
}


// A skinned form whose window is made again (its border, reading order, or
// asked outright), an MDI frame with its child among them, is skinned again,
// stays shown and active, and what the clerk types next lands in the field
// the clerk was in, after what was typed.
TEST_F(SkinFrameTest, AFormMadeAgainIsSkinnedAgainAndKeepsTheClerksField) {
    const struct {
        const char* road;
        std::function<void(TForm*)> apply;
    } roads[] = {
        {"its border", [](TForm* f) { f->SetBorderStyle(bsSingle); }},
        {"its reading order", [](TForm* f) { f->SetBiDiMode(bdRightToLeft); }},
        {"asked outright", [](TForm* f) { f->Perform(CM_RECREATEWND, 0, 0); }},
    };
    for (const auto& road : roads) {
        for (const bool mdi : {false, true}) {
            SCOPED_TRACE(std::string(road.road) + (mdi ? ", an MDI frame" : ", a form"));
            TForm* form = mdi ? ShownFrame() : ShownForm();
            TForm* child = mdi ? ShownChild() : nullptr;
            TForm* holder = mdi ? child : form;
            auto* imei = TEdit::Create(holder);
            imei->SetParent(holder);
            imei->SetBounds(10, 10, 150, 21);
            ProcessMessages();
            imei->SetFocus();
            SimulateTyping("86");
            ProcessMessages();
            road.apply(form);
            ProcessMessages();
            EXPECT_NE(SkinOf(form), nullptr);
            if (child) {
                EXPECT_NE(SkinOf(child), nullptr);
                EXPECT_EQ(form->ActiveMDIChild(), child);
            }
            EXPECT_TRUE(IsWindowVisible(form->Handle()));
            EXPECT_EQ(GetActiveWindow(), form->Handle());
            SimulateTyping("1");
            ProcessMessages();
            EXPECT_EQ(imei->Text(), AnsiString("861"));
            delete child;
            if (mdi) Application->SetMainForm(nullptr);
            delete form;
        }
    }
}

}  // namespace

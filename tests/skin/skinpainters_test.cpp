// Control painters: attaching and detaching exactly, the on/off switch and
// the skin query, push-button frames and clicks, check-box frames kept
// within the strip, and the class and window-class mapping.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/buttons.h"
#include "platform/ui/comctrls_statusbar.h"
#include "platform/ui/comctrls_treeview.h"
#include "platform/win/commctrl_statusbar.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_buttons.h"
#include "platform/win/commctrl.h"
#include "platform/ui/extctrls.h"
#include "skin/WinSubClassBoxes.h"
#include "skin/WinSubClassButtons.h"
#include "skin/WinSubClassCheck.h"
#include "skin/WinSubClassEdit.h"
#include "skin/WinSubClassMedia.h"
#include "skin/WinSubClassScroll.h"
#include "support/temp_dir.h"
#include "tests/skin/skinwindow_fixture.h"
#include "tests/support/gone_watch.h"

namespace {

// Buttons frames 1..5 and check-box frames 1..4, one flat colour each.
const COLORREF kButtonFrames[] = {RGB(10, 200, 10), RGB(200, 10, 10), RGB(90, 90, 90), RGB(10, 10, 200),
                                  RGB(200, 200, 10)};
// Tests read frame 1 for unchecked, frame 2 for checked and frame 4 for the grayed and disabled
// states. Every frame has its own colour, so a single pixel read tells which frame was drawn.
const COLORREF kCheckFrames[] = {RGB(1, 100, 1), RGB(2, 100, 2), RGB(3, 100, 3), RGB(4, 100, 4)};
// Status-bar edges 1 lowered, 2 raised, 3 none; extra image cells (5: the size grip).
const COLORREF kEdgeFrames[] = {RGB(5, 60, 5), RGB(6, 60, 6), RGB(7, 60, 7)};
// Only cell 5, the size grip, is read. Cells 1 to 4 exist so that the grip is the fifth of five
// cells, as Frame=5 declares.
const COLORREF kExtraCells[] = {RGB(9, 1, 1), RGB(9, 2, 2), RGB(9, 3, 3), RGB(9, 4, 4), RGB(9, 5, 5)};

// Builds one horizontal strip of equal cells and fills cell i with colours[i]. For example, count
// 5 and width 20 give a 100 x 20 image whose third cell covers x 40..59. The image is returned as
// a 24-bit BMP under `name`, ready to be a member of a skin package.
TSkinMember Cells(const char* name, const COLORREF* colours, int count, int width, int height) {
    TArtImage image(count * width, height, 0);
    for (int i = 0; i < count; ++i) image.Fill(TRect{width * i, 0, width * i + width, height}, colours[i]);
    return {name, WriteBmp24(image)};
}

// Gives every test a loaded skin with five 20 x 20 button frames, four 13 x 13 check frames, three
// status-bar edges and five extra cells. It also provides helpers that read back what was drawn,
// either on screen or off screen.
class SkinPainterTest : public SkinWindowTest {
protected:
    void SetUp() override {
        SkinWindowTest::SetUp();
        // The Frame counts in the description must match the cell counts passed to Cells below.
        // Painters choose a frame by index, and the tests compare the result against the same
        // colour tables.
        const std::string description = std::string(kDescription) +
                                        "[Buttons]\nBitmap=buttons.bmp\nFrame=5\nCheckButton=check.bmp\n"
                                        "CheckButtonFrame=4\n[StatusBarEdges]\nImage=edges.bmp\nFrame=3\n"
                                        "[ExtraImages]\nImage=extra.bmp\nFrame=5\n";
        const std::vector<TSkinMember> members = {
            {"fixture.ini", std::vector<Byte>(description.begin(), description.end())},
            Cells("buttons.bmp", kButtonFrames, 5, 20, 20), Cells("check.bmp", kCheckFrames, 4, 13, 13),
            Cells("edges.bmp", kEdgeFrames, 3, 10, 10), Cells("extra.bmp", kExtraCells, 5, 8, 8)};
        const std::vector<Byte> package = WriteSkinPackage(70000, members);
        // The stream is emptied first so that the new package replaces any bytes left from the
        // base fixture's skin, rather than being appended to them.
        skin_->SkinStream()->Clear();
        skin_->SkinStream()->WriteBuffer(package.data(), Integer(package.size()));
        // Stopping here if the load fails keeps every later frame comparison from failing for a
        // reason unrelated to the painter.
        ASSERT_TRUE(skin_->LoadSkin());
    }
    // What the screen shows of `control` at (x, y) of its client area.
    static COLORREF Shown(TForm* form, TControl* control, int x, int y) {
        // The capture starts at the window's outer top-left, not its client area, so the screen
        // point is turned into a bitmap offset. For example, a client point at screen (150, 112)
        // in a window whose outer corner is (100, 50) reads bitmap pixel (50, 62).
        const TPoint at = control->ClientToScreen(TPoint{x, y});
        const RECT outer = WindowBounds(form->Handle());
        const HBITMAP image = CaptureWindow(form->Handle());
        const HDC dc = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(dc, image);
        const COLORREF shown = GetPixel(dc, at.x - outer.left, at.y - outer.top);
        // The previous bitmap is put back into the DC before the capture is deleted, because a
        // bitmap still selected into a DC cannot be deleted.
        SelectObject(dc, old);
        DeleteObject(image);
        DeleteDC(dc);
        return shown;
    }
    // A skinned push button at (10, 10, 80, 30) counting its clicks.
    TButton* CountedButton(TForm* form, int* clicks) {
        TButton* button = TButton::Create(form);
        button->SetParent(form);
        button->SetBounds(10, 10, 80, 30);
        // The handler holds the pointer and not a copy, so the caller's counter shows every click
        // the painter lets through.
        button->SetOnClick([clicks](TObject*) { ++*clicks; });
        auto* painter = new TSkinButton(button);
        // After this call, FindPainter on the button's handle returns this painter, and the tests
        // below rely on that.
        painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
        return button;
    }
    // The painter's picture of its window, read at (x, y).
    static COLORREF Painted(TSkinControl* painter, int x, int y) {
        TBitmap bitmap;
        bitmap.SetSize(80, 30);
        painter->PaintSkin(bitmap.Canvas()->Handle(), TRect{0, 0, 80, 30});
        return GetPixel(bitmap.Canvas()->Handle(), x, y);
    }
};

TEST_F(SkinPainterTest, AttachingTwiceSwapsOnceAndFreeingGivesTheWindowMethodBack) {
    TForm* form = ShownForm();
    TButton* button = TButton::Create(form);
    button->SetParent(form);
    const TWndMethod original = button->WindowProc();
    auto* painter = new TSkinButton(button);
    painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    // Records the window method installed by the first attach, to check that a second attach
    // leaves it in place.
    const TWndMethod hooked = button->WindowProc();
    painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    EXPECT_TRUE(button->WindowProc() == hooked);
    EXPECT_FALSE(hooked == original);
    EXPECT_EQ(SkinOf(form)->FindPainter(button->Handle()), painter);
    // Deleting the painter must undo both effects: the window method goes back and the form's
    // painter lookup no longer finds it.
    delete painter;
    EXPECT_TRUE(button->WindowProc() == original);
    EXPECT_EQ(SkinOf(form)->FindPainter(button->Handle()), nullptr);
}

TEST_F(SkinPainterTest, SwitchedOffPaintersLeaveTheSkinQueryToTheWindow) {
    TForm* form = ShownForm();
    TButton* button = TButton::Create(form);
    button->SetParent(form);
    auto* painter = new TSkinButton(button);
    painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    // While the painter is on, the query is answered with 1.
    EXPECT_EQ(SendMessage(button->Handle(), WM_SKINQUERY, 0, 0), 1);
    // A wParam of -1 switches the painter off. Once off, the query is no longer answered by the
    // painter, and the window gives 0.
    SendMessage(button->Handle(), WM_SKINACTIVATE, WPARAM(-1), 0);
    EXPECT_FALSE(painter->Active);
    EXPECT_EQ(SendMessage(button->Handle(), WM_SKINQUERY, 0, 0), 0);
    SendMessage(button->Handle(), WM_SKINACTIVATE, 1, 0);
    EXPECT_TRUE(painter->Active);
}

TEST_F(SkinPainterTest, APressShowsFrameTwoAndTheReleaseClicksUnlessTheMouseLeft) {
    TForm* form = ShownForm();
    int clicks = 0;
    TButton* button = CountedButton(form, &clicks);
    auto* painter = static_cast<TSkinButton*>(SkinOf(form)->FindPainter(button->Handle()));
    // The press alone, with no release yet, must already show the pressed frame (index 1).
    SendMessage(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(Painted(painter, 40, 2), kButtonFrames[1]);
    SendMessage(button->Handle(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(clicks, 1);
    SendMessage(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // Leaving between press and release cancels the click, so the counter stays at 1.
    SendMessage(button->Handle(), WM_MOUSELEAVE, 0, 0);
    SendMessage(button->Handle(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(clicks, 1);
}

// The control left behind checks its input when the press takes the focus
// away and shows a box; the box's loop eats the release. The button must not
// stay pressed with no release left to come.
TEST_F(SkinPainterTest, APressWhoseReleaseABoxAteOnTheWayInLeavesTheButtonUp) {
    TForm* form = ShownForm();
    TEdit* edit = TEdit::Create(form);
    edit->SetParent(form);
    edit->SetBounds(10, 60, 80, 20);
    int clicks = 0;
    TButton* button = CountedButton(form, &clicks);
    auto* painter = static_cast<TSkinButton*>(SkinOf(form)->FindPainter(button->Handle()));
    const POINT inside{40, 15};

    // The first press and release go through the real input queue to show the plain path: pressed
    // frame while held, then one click.
    SimulateMouseButton(button->Handle(), inside, VK_LBUTTON, true);
    DispatchQueuedMessages();
    EXPECT_EQ(Painted(painter, 40, 2), kButtonFrames[1]) << "a held press shows frame 2";
    SimulateMouseButton(button->Handle(), inside, VK_LBUTTON, false);
    DispatchQueuedMessages();
    EXPECT_EQ(clicks, 1);

    edit->SetFocus();
    // Pumping every queued message when the edit loses focus stands for a box's modal loop. When
    // the press below takes focus from the edit, this handler consumes the queued release before
    // the button's own message loop sees it.
    edit->SetOnExit([](TObject*) {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    });
    SimulateMouseButton(button->Handle(), inside, VK_LBUTTON, true);
    SimulateMouseButton(button->Handle(), inside, VK_LBUTTON, false);
    DispatchQueuedMessages();
    // Frame 5 (index 4) is the focused frame. Frame 2 here would mean the painter still thinks the
    // button is held.
    EXPECT_EQ(Painted(painter, 40, 2), kButtonFrames[4]) << "focused, not pressed";
    EXPECT_EQ(clicks, 1);
}

// Space clicks on its release: a box the click shows finds the button up.
// A window taking the focus while Space is held (a box whose loop then takes
// the release) leaves it up too.
TEST_F(SkinPainterTest, SpaceReleasedOrTheFocusTakenLeavesTheButtonUpUnderABox) {
    TForm* form = ShownForm();
    TEdit* edit = TEdit::Create(form);
    edit->SetParent(form);
    edit->SetBounds(10, 60, 80, 20);
    int clicks = 0;
    TButton* button = CountedButton(form, &clicks);
    auto* painter = static_cast<TSkinButton*>(SkinOf(form)->FindPainter(button->Handle()));
    COLORREF atClick = 0;
    // Replaces the counting handler so that the click also records which frame the painter would
    // draw at the very moment the click runs.
    button->SetOnClick([&](TObject*) {
        ++clicks;
        atClick = Painted(painter, 40, 2);
    });
    button->SetFocus();
    SimulateKey(VK_SPACE, true, " ");
    DispatchQueuedMessages();
    EXPECT_EQ(Painted(painter, 40, 2), kButtonFrames[1]) << "held down by Space";
    SimulateKey(VK_SPACE, false);
    DispatchQueuedMessages();
    EXPECT_EQ(clicks, 1);
    // The painter must already have dropped the pressed state before firing the click. Otherwise a
    // box shown from OnClick would find the button drawn as pressed.
    EXPECT_EQ(atClick, kButtonFrames[4]) << "up, and focused, while the click runs";

    SimulateKey(VK_SPACE, true, " ");
    DispatchQueuedMessages();
    // Focus moves away while Space is still down, so the later key-up goes to the edit, and the
    // button must stop being pressed on its own.
    edit->SetFocus();
    SimulateKey(VK_SPACE, false);
    DispatchQueuedMessages();
    // Frame 1 (index 0) is neither focused nor pressed. No click was counted, because the Space
    // release never reached the button.
    EXPECT_EQ(Painted(painter, 40, 2), kButtonFrames[0]) << "neither pressed nor focused";
    EXPECT_EQ(clicks, 1);
}

TEST_F(SkinPainterTest, ARedrawWhileTheFormWaitsToPaintIsNotPaintedOver) {
    TForm* form = ShownForm();
    // A parent that does not clip its children paints over them.
    SetWindowLong(form->Handle(), GWL_STYLE, GetWindowLong(form->Handle(), GWL_STYLE) & ~WS_CLIPCHILDREN);
    TButton* button = TButton::Create(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 80, 30);
    auto* painter = new TSkinButton(button);
    painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    ProcessMessages();
    // The form waits to paint over its whole client, button included, when
    // the button takes the focus and redraws itself.
    InvalidateRect(form->Handle(), nullptr, TRUE);
    // The focus change makes the button redraw while the form still has its whole client invalid.
    // The form's later paint must not leave its own background where the button is.
    SendMessage(button->Handle(), WM_SETFOCUS, 0, 0);
    ProcessMessages();
    const COLORREF shown = Shown(form, button, 40, 2);
    // Any of the five frames is accepted, because the point is only that a skin frame, not the
    // form's background, ends up on screen.
    EXPECT_NE(std::find(std::begin(kButtonFrames), std::end(kButtonFrames), shown), std::end(kButtonFrames))
        << std::hex << shown;
}

// A button of the styled library, which handles its own presses.
class TVxPlainButton : public TButton {
    // The painter passes no press of this class on to the control's OnMouseDown, as the test below
    // expects.
    SERVIORA_CLASS(TVxPlainButton, TButton)
public:
    using TButton::TButton;
};

TEST_F(SkinPainterTest, APressReachesTheControlsMouseDownExceptOnStyledButtons) {
    TForm* form = ShownForm();
    // The same steps run for a plain button and for the styled one, and only the expected count of
    // mouse-downs differs.
    for (const bool styled : {false, true}) {
        TButton* button = styled ? new TVxPlainButton(form) : TButton::Create(form);
        button->SetParent(form);
        button->SetBounds(10, 10, 80, 30);
        int downs = 0;
        button->SetOnMouseDown([&downs](TObject*, TMouseButton, TShiftState, int, int) { ++downs; });
        auto* painter = new TSkinButton(button);
        painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
        SendMessage(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessage(button->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(downs, styled ? 0 : 1) << styled;
    }
}

TEST_F(SkinPainterTest, ARawButtonTellsItsParentItsIdOnRelease) {
    TForm* form = ShownForm();
    // A window created directly from the system BUTTON class, with control id 77 passed in the
    // menu slot.
    const HWND raw = CreateWindowEx(0, "BUTTON", "确定", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30,
                                    form->Handle(), HMENU(77), 0, nullptr);
    SkinOf(form)->SkinChildWindow(raw);
    ASSERT_TRUE(dynamic_cast<TSkinButton*>(SkinOf(form)->FindPainter(raw)));
    SendMessage(raw, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(raw, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    MSG posted;
    // The click notification is posted to the parent, not sent, so it waits in the form's queue.
    // PM_REMOVE takes it out so the second check below finds only the next one.
    ASSERT_TRUE(PeekMessage(&posted, form->Handle(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    // wParam packs the id with the notification code in the high word. A click notification has
    // code 0, so the whole value equals the id, 77.
    EXPECT_EQ(posted.wParam, 77u);
    EXPECT_EQ(HWND(posted.lParam), raw);

    // A class-library button's window skinned as a raw window tells 0.
    TButton* library = TButton::Create(form);
    library->SetParent(form);
    library->SetBounds(10, 50, 80, 30);
    // The window is given id 78, yet a class-library button attached as a raw window reports 0,
    // not its id.
    SetWindowLong(library->Handle(), GWL_ID, 78);
    auto* painter = new TSkinButton(library);
    painter->AttachWindow(library->Handle(), skin_.get(), nullptr, SkinOf(form));
    SendMessage(library->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(library->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(PeekMessage(&posted, form->Handle(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(posted.wParam, 0u);
    EXPECT_EQ(HWND(posted.lParam), library->Handle());
}

TEST_F(SkinPainterTest, SwitchedOffPaintersLetTheWindowPaintItself) {
    TForm* form = ShownForm();
    TButton* button = TButton::Create(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 80, 30);
    auto* painter = new TSkinButton(button);
    painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    auto painted = [button] {
        TBitmap bitmap;
        bitmap.SetSize(80, 30);
        // WM_PAINT with a DC in wParam makes the control paint into that DC instead of the screen,
        // so each call reads a fresh picture.
        button->Perform(WM_PAINT, WPARAM(bitmap.Canvas()->Handle()), 0);
        return GetPixel(bitmap.Canvas()->Handle(), 40, 2);
    };
    EXPECT_EQ(painted(), kButtonFrames[0]);
    SendMessage(button->Handle(), WM_SKINACTIVATE, 0, 0);
    // Switched off, the button paints itself, so the top edge no longer shows the skin's first
    // frame.
    EXPECT_NE(painted(), kButtonFrames[0]);
    SendMessage(button->Handle(), WM_SKINACTIVATE, 1, 0);
    EXPECT_EQ(painted(), kButtonFrames[0]);
}

// Switched to a skin without the button image, a skinned button paints
// itself again, as with its painter switched off.
TEST_F(SkinPainterTest, ASkinWithoutTheButtonImageLeavesTheButtonToPaintItself) {
    TForm* form = ShownForm();
    int clicks = 0;
    TButton* button = CountedButton(form, &clicks);
    auto painted = [button] {
        TBitmap bitmap;
        bitmap.SetSize(80, 30);
        FillSolid(bitmap.Canvas()->Handle(), TRect{0, 0, 80, 30}, clBlack);
        button->Perform(WM_PAINT, WPARAM(bitmap.Canvas()->Handle()), 0);
        return GetPixel(bitmap.Canvas()->Handle(), 40, 2);
    };
    EXPECT_EQ(painted(), kButtonFrames[0]);
    SendMessage(button->Handle(), WM_SKINACTIVATE, 0, 0);
    const COLORREF own = painted();
    SendMessage(button->Handle(), WM_SKINACTIVATE, 1, 0);
    // A result of black would mean the button's own paint drew nothing here, and the later
    // comparison would prove nothing.
    ASSERT_NE(own, RGB(0, 0, 0));
    // This package holds only the base description, with no [Buttons] section and no buttons.bmp.
    const std::vector<Byte> package = WriteSkinPackage(
        70000, {{"fixture.ini", std::vector<Byte>(kDescription, kDescription + std::strlen(kDescription))}});
    skin_->SkinStream()->Clear();
    skin_->SkinStream()->WriteBuffer(package.data(), Integer(package.size()));
    ASSERT_TRUE(skin_->LoadSkin());
    // After the reload, the still-attached painter must give back exactly what the switched-off
    // painter gave, the button's own picture.
    EXPECT_EQ(painted(), own);
}

TEST_F(SkinPainterTest, ARawCheckBoxKeepsItsCaptionAndGetsTheSkinsGlyphOverItsBox) {
    TForm* form = ShownForm();
    const HWND raw = CreateWindowEx(0, "BUTTON", "选项", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 80, 30,
                                    form->Handle(), 0, 0, nullptr);
    SkinOf(form)->SkinChildWindow(raw);
    auto* painter = dynamic_cast<TSkinCheckBox*>(SkinOf(form)->FindPainter(raw));
    ASSERT_NE(painter, nullptr);
    TBitmap bitmap;
    bitmap.SetSize(80, 30);
    // The odd fill colour marks every pixel the painter does not touch.
    FillSolid(bitmap.Canvas()->Handle(), TRect{0, 0, 80, 30}, TColor(RGB(1, 2, 3)));
    painter->PaintSkin(bitmap.Canvas()->Handle(), TRect{0, 0, 80, 30});
    // (5, 15) lies in the box at the left of the check box, where the unchecked glyph, frame 1, is
    // drawn.
    EXPECT_EQ(GetPixel(bitmap.Canvas()->Handle(), 5, 15), kCheckFrames[0]);
    EXPECT_EQ(GetPixel(bitmap.Canvas()->Handle(), 60, 2), RGB(1, 2, 3)) << "the window's own painting stays";
}

// A container of another library that can draw its parent's background.
class TBackedPanel : public TCustomControl {
    SERVIORA_CLASS(TBackedPanel, TCustomControl)
    SERVIORA_PUBLISHED
public:
    using TCustomControl::TCustomControl;
    bool ParentBackground() const { return parentBackground_; }
    void SetParentBackground(bool v) { parentBackground_ = v; }

private:
    bool parentBackground_ = true;
};
void TBackedPanel::Published(TPublished<TBackedPanel>& p) {
    p.Property("ParentBackground", &TBackedPanel::ParentBackground, &TBackedPanel::SetParentBackground);
}

TEST_F(SkinPainterTest, ParentBackgroundIsOffWhileSkinnedUnlessTheSkinKeepsIt) {
    TForm* form = ShownForm();
    for (const bool keep : {false, true}) {
        // xoParentBackGround is the option under which the skin keeps ParentBackground on. The
        // loop checks both settings on a fresh panel.
        skin_->SetOptions(keep ? TSkinOptions{xoParentBackGround} : TSkinOptions{});
        auto* panel = new TBackedPanel(form);
        panel->SetParent(form);
        auto* painter = new TSkinBox(panel);
        // The last argument is true here and in the destroyed-window test, where the skin's face
        // colour is applied to the control's colour.
        painter->AttachControl(SkinOf(form), skin_.get(), nullptr, true);
        EXPECT_EQ(panel->ParentBackground(), keep);
        // Restoring sets ParentBackground back to true in both cases, even when attaching had
        // turned it off.
        painter->RestoreColor();
        EXPECT_TRUE(panel->ParentBackground());
    }
}

TEST_F(SkinPainterTest, ATaggedButtonShowsItsParentThroughTheHolesOfItsFrame) {
    // Button frames with a magenta middle, drawn transparent.
    TArtImage cells(5 * 20, 20, kButtonFrames[0]);
    for (int i = 0; i < 5; ++i) cells.Fill(TRect{20 * i + 6, 6, 20 * i + 14, 14}, kMagenta);
    // Trans=1 marks magenta as see-through. The 6-pixel margins leave the middle to be stretched,
    // so on an 80 x 30 button the stretched part covers x 6..73 and y 6..23, and (20, 15) lands in
    // it.
    const std::string description =
        std::string(kDescription) + "[Buttons]\nBitmap=buttons.bmp\nFrame=5\nTrans=1\nLeftWidth=6\nRightWidth=6\n"
                                    "TopHeight=6\nBottomHeight=6\n";
    const std::vector<Byte> package =
        WriteSkinPackage(70000, {{"fixture.ini", std::vector<Byte>(description.begin(), description.end())},
                                 {"buttons.bmp", WriteBmp24(cells)}});
    skin_->SkinStream()->Clear();
    skin_->SkinStream()->WriteBuffer(package.data(), Integer(package.size()));
    ASSERT_TRUE(skin_->LoadSkin());

    TForm* form = ShownForm();
    form->SetColor(TColor(RGB(1, 2, 3)));
    for (const bool tagged : {false, true}) {
        TButton* button = TButton::Create(form);
        button->SetParent(form);
        button->SetBounds(10, 10, 80, 30);
        // The only difference between the two runs is the tag 5555.
        if (tagged) button->SetTag(5555);
        auto* painter = new TSkinButton(button);
        painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
        // With the tag, the form's colour RGB(1, 2, 3) shows through the hole. Without it, the
        // hole is filled with RGB(244, 244, 244).
        EXPECT_EQ(Painted(painter, 20, 15), tagged ? RGB(1, 2, 3) : RGB(244, 244, 244)) << tagged;
    }
}

TEST_F(SkinPainterTest, TheFirstDoubleBarOfACaptionBreaksTheLine) {
    TForm* form = ShownForm();
    TButton* button = TButton::Create(form);
    button->SetParent(form);
    auto* painter = new TSkinButton(button);
    painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    TBitmap bitmap;
    bitmap.SetSize(80, 40);
    // For example, "上||中||下" becomes "上\r\n中||下": only the first double bar is turned into a line
    // break, and the rest are kept as text.
    painter->DrawButtonCaption(bitmap.Canvas(), TRect{0, 0, 80, 40}, u"上||中||下", DT_CENTER);
    EXPECT_EQ(painter->Caption, u"上\r\n中||下");
}

TEST_F(SkinPainterTest, AMenuButtonDrawsItsArrowInTheRightSeventeenPixels) {
    TForm* form = ShownForm();
    TButton* button = TButton::Create(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 80, 30);
    auto* painter = new TSkinMenuButton(button);
    painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    // Painted() draws 80 x 30: the arrow's tip row is y = 15 + 1, its middle x = 80 - 12.
    EXPECT_EQ(Painted(painter, 68, 15), ColorToRGB(clWindowText));
    EXPECT_EQ(Painted(painter, 40, 2), kButtonFrames[0]);
    // A mouse move inside the button turns on the hot state, which is frame 4 (index 3).
    SendMessage(button->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Painted(painter, 40, 2), kButtonFrames[3]) << "hot";
    button->SetEnabled(false);
    EXPECT_EQ(Painted(painter, 40, 2), kButtonFrames[2]);
    // A disabled menu button draws its arrow in the button-shadow colour instead of window text.
    EXPECT_EQ(Painted(painter, 68, 15), ColorToRGB(clBtnShadow));
}

// A speed button is painted on its own canvas: read the picture its
// WM_PAINT leaves on a white bitmap at (x, y).
COLORREF SpeedButtonPixel(TSpeedButton* button, int x, int y) {
    // The white fill means any pixel the paint leaves alone reads as white. The nested-paint check
    // at the end depends on that.
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(80, 30);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect(TRect{0, 0, 80, 30});
    button->Perform(WM_PAINT, WPARAM(bitmap.Canvas()->Handle()), 0);
    return GetPixel(bitmap.Canvas()->Handle(), x, y);
}

TEST_F(SkinPainterTest, SpeedButtonsShowFlatHotPressedAndDownStatesAndIgnoreNestedPaints) {
    TForm* form = ShownForm();
    TSpeedButton* button = TSpeedButton::Create(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 80, 30);
    button->SetFlat(true);
    // Four 10 x 10 glyph cells, each in its own colour over a white bottom row (the transparent key).
    const COLORREF cells[] = {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), RGB(4, 4, 4)};
    auto glyph = std::make_unique<TBitmap>();
    glyph->SetPixelFormat(pf24bit);
    glyph->SetSize(40, 10);
    for (int i = 0; i < 4; ++i) {
        glyph->Canvas()->Brush()->SetColor(TColor(cells[i]));
        // Each cell is filled for rows 0..8 only, leaving row 9 for the white key.
        glyph->Canvas()->FillRect(TRect{10 * i, 0, 10 * i + 10, 9});
    }
    glyph->Canvas()->Brush()->SetColor(clWhite);
    glyph->Canvas()->FillRect(TRect{0, 9, 40, 10});
    button->SetGlyph(glyph.get());
    button->SetNumGlyphs(4);
    // The speed-button painter is looked up among the button's owned components, not through
    // FindPainter by window handle.
    SkinOf(form)->SkinComponents(form);
    ASSERT_TRUE(SkinOf(form)->IsControlSkinned(button));
    TSkinSpeedButton* painter = nullptr;
    for (int i = 0; i < button->ComponentCount() && !painter; ++i)
        painter = dynamic_cast<TSkinSpeedButton*>(button->Components(i));
    ASSERT_NE(painter, nullptr);

    // A flat button that is neither hot nor down shows the face colour, not a frame.
    EXPECT_EQ(SpeedButtonPixel(button, 40, 1), RGB(244, 244, 244)) << "a flat button shows no frame";
    button->Perform(CM_MOUSEENTER, 0, 0);
    // Reading from the screen checks that entering repaints straight away, not only on the next
    // paint message.
    EXPECT_EQ(Shown(form, button, 40, 1), kButtonFrames[3]) << "the hot frame shows at once";
    EXPECT_EQ(SpeedButtonPixel(button, 40, 1), kButtonFrames[3]);
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 15));
    EXPECT_EQ(SpeedButtonPixel(button, 40, 1), kButtonFrames[1]);
    // (40, 14) falls inside the glyph the button draws. The cell colour found there tells which
    // glyph cell was chosen.
    EXPECT_EQ(SpeedButtonPixel(button, 40, 14), cells[2]) << "the pressed glyph is the third cell";
    button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(40, 15));
    button->Perform(CM_MOUSELEAVE, 0, 0);
    button->SetGroupIndex(1);
    // A group index lets the button stay down. Down shows the pressed frame and the fourth glyph
    // cell.
    button->SetDown(true);
    EXPECT_EQ(SpeedButtonPixel(button, 40, 1), kButtonFrames[1]);
    EXPECT_EQ(SpeedButtonPixel(button, 40, 14), cells[3]) << "a button that stays down shows the fourth cell";

    // Painting is a public flag. Set true, it makes the next paint return without drawing, so the
    // white background stays.
    painter->Painting = true;
    EXPECT_EQ(SpeedButtonPixel(button, 40, 1), RGB(255, 255, 255)) << "a paint inside a paint draws nothing";
    painter->Painting = false;
}

// A speed button that draws its own face over the plain one, as a colour
// cell of a palette does.
class TColourCell : public TSpeedButton {
    SERVIORA_CLASS(TColourCell, TSpeedButton)
public:
    using TSpeedButton::TSpeedButton;

protected:
    void Paint() override {
        // The inherited paint runs first, then a red rectangle 4 pixels inside every edge goes
        // over it.
        TSpeedButton::Paint();
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(TRect{4, 4, Width() - 4, Height() - 4});
    }
};

TEST_F(SkinPainterTest, ASpeedButtonThatPaintsItselfKeepsItsOwnFace) {
    TForm* form = ShownForm();
    auto* cell = new TColourCell(form);
    cell->SetParent(form);
    cell->SetBounds(10, 10, 80, 30);
    cell->SetFlat(true);
    SkinOf(form)->SkinComponents(form);
    // None of the cell's owned components is a speed-button painter, so the cell keeps painting
    // itself with no skin painter attached.
    for (int i = 0; i < cell->ComponentCount(); ++i)
        EXPECT_EQ(dynamic_cast<TSkinSpeedButton*>(cell->Components(i)), nullptr) << "no skin painter on it";
    // (40, 15) lies inside the red rectangle, so red here shows the cell's own Paint ran.
    EXPECT_EQ(SpeedButtonPixel(cell, 40, 15), ColorToRGB(clRed));
}

// A check box of the styled library as the skin sees it: a glyph strip of
// its own, a transparent colour, and a switch that reloads the strip.
class TVxCheckBox : public TCustomControl {
    SERVIORA_CLASS(TVxCheckBox, TCustomControl)
    SERVIORA_PUBLISHED
public:
    // The strip bitmap is made up front, so CustomGlyphs never returns null and SetCustomGlyphs
    // can copy into it.
    explicit TVxCheckBox(TComponent* owner) : TCustomControl(owner), glyphs_(std::make_unique<TBitmap>()) {}
    TBitmap* CustomGlyphs() const { return glyphs_.get(); }
    void SetCustomGlyphs(TBitmap* v) { glyphs_->Assign(v); }
    Integer TransparentColor() const { return transparent_; }
    void SetTransparentColor(Integer v) { transparent_ = v; }
    bool UseCustomGlyphs() const { return use_; }
    void SetUseCustomGlyphs(bool v) {
        // Counts only a false-to-true switch, so a second set to true with no reset in between
        // does not count as another load.
        if (v && !use_) ++loads;
        use_ = v;
    }
    int loads = 0;

private:
    std::unique_ptr<TBitmap> glyphs_;
    Integer transparent_ = 0;
    bool use_ = false;
};
void TVxCheckBox::Published(TPublished<TVxCheckBox>& p) {
    p.Property("CustomGlyphs", &TVxCheckBox::CustomGlyphs, &TVxCheckBox::SetCustomGlyphs);
    p.Property("TransparentColor", &TVxCheckBox::TransparentColor, &TVxCheckBox::SetTransparentColor);
    p.Property("UseCustomGlyphs", &TVxCheckBox::UseCustomGlyphs, &TVxCheckBox::SetUseCustomGlyphs);
}

TEST_F(SkinPainterTest, AStyledCheckBoxIsHandedANineCellStripOfTheSkinsCheckGlyphs) {
    TForm* form = ShownForm();
    auto* box = TVxCheckBox::Create(form);
    box->SetParent(form);
    box->SetColor(clLime);
    SkinOf(form)->SkinControls(form);
    ASSERT_TRUE(SkinOf(form)->IsControlSkinned(box));
    TBitmap* strip = box->CustomGlyphs();
    ASSERT_EQ(strip->Width(), 9 * 13);
    // Cells 1, 2 and 4, 5 repeat the first two frames; 7 and 8 are frames 3 and 4;
    // 3, 6 and 9 want a fifth frame this skin lacks.
    const COLORREF magenta = RGB(255, 0, 255);
    // The strip has 9 cells of 13 pixels. Each cell is read at its centre, x = 13 * i + 6, y = 6.
    // For example, cell 7 (i = 6) is read at x 84 and shows frame 3.
    const COLORREF expected[] = {kCheckFrames[0], kCheckFrames[1], magenta, kCheckFrames[0], kCheckFrames[1],
                                 magenta,          kCheckFrames[2], kCheckFrames[3], magenta};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(GetPixel(strip->Canvas()->Handle(), 13 * i + 6, 6), expected[i]) << i;
    // 0xFF00FF is the same magenta that fills the cells the skin has no frame for.
    EXPECT_EQ(box->TransparentColor(), 0xFF00FF);
    EXPECT_TRUE(box->UseCustomGlyphs());
    // Exactly one load means the skin set the strip before switching custom glyphs on, and
    // switched them on only once.
    EXPECT_EQ(box->loads, 1);
    EXPECT_EQ(box->Color(), TColor(RGB(244, 244, 244)));
    // Freeing the painters switches custom glyphs off and gives the box back the lime colour it
    // had before it was skinned.
    SkinOf(form)->FreePainters();
    EXPECT_FALSE(box->UseCustomGlyphs());
    EXPECT_EQ(box->Color(), clLime);
}

// A media player as the skin sees it: three sets of buttons and the
// presses that reach it.
SERVIORA_ENUM(TMPBtnType, btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject)
using TButtonSet = TSet<TMPBtnType>;

class TMediaPlayer : public TCustomControl {
    SERVIORA_CLASS(TMediaPlayer, TCustomControl)
    SERVIORA_PUBLISHED
public:
    using TCustomControl::TCustomControl;
    TButtonSet VisibleButtons() const { return visible_; }
    void SetVisibleButtons(TButtonSet v) { visible_ = v; }
    TButtonSet EnabledButtons() const { return enabled_; }
    void SetEnabledButtons(TButtonSet v) { enabled_ = v; }
    TButtonSet ColoredButtons() const { return coloured_; }
    void SetColoredButtons(TButtonSet v) { coloured_ = v; }
    std::vector<AnsiString> presses;
    // The player's click handler.
    std::function<void()> onUp;

protected:
    void MouseDown(TMouseButton, TShiftState, int x, int) override { presses.push_back("down " + IntToStr(x)); }
    void MouseUp(TMouseButton, TShiftState, int x, int) override {
        presses.push_back("up " + IntToStr(x));
        if (onUp) onUp();
    }

private:
    // Only eject is visible but not enabled, which is why the panel draws it with the disabled
    // frame.
    TButtonSet visible_{btPlay, btStop, btEject}, enabled_{btPlay, btStop}, coloured_;
};
void TMediaPlayer::Published(TPublished<TMediaPlayer>& p) {
    p.Property("VisibleButtons", &TMediaPlayer::VisibleButtons, &TMediaPlayer::SetVisibleButtons);
    p.Property("EnabledButtons", &TMediaPlayer::EnabledButtons, &TMediaPlayer::SetEnabledButtons);
    p.Property("ColoredButtons", &TMediaPlayer::ColoredButtons, &TMediaPlayer::SetColoredButtons);
}

// A media player 100 pixels wide on the form, its skin laid over it.
TMediaPlayer* SkinnedPlayerOn(TForm* form) {
    auto* player = TMediaPlayer::Create(form);
    player->SetParent(form);
    player->SetBounds(10, 10, 100, 30);
    // The form's skin is found through the skin manager by window handle, and only then are its
    // controls skinned.
    SkinManager()->FindForm(form->Handle())->SkinControls(form);
    return player;
}

// The panel the form's skin laid over its media player, if any.
TWMediaPlayer* MediaPlayerPanel(TForm* form) {
    TWinSkinForm* skin = SkinManager()->FindForm(form->Handle());
    // The panel is one of the components owned by the form's skin. After the painters are freed,
    // none is found, and the result is null.
    for (int i = 0; i < skin->ComponentCount(); ++i)
        if (auto* panel = dynamic_cast<TWMediaPlayer*>(skin->Components(i))) return panel;
    return nullptr;
}

TEST_F(SkinPainterTest, AMediaPlayersButtonsAreSkinnedAndPassTheirPressesToThePlayer) {
    TForm* form = ShownForm();
    TMediaPlayer* player = SkinnedPlayerOn(form);
    TWMediaPlayer* panel = MediaPlayerPanel(form);
    ASSERT_NE(panel, nullptr);
    // The panel is laid exactly over the player, so panel x-coordinates equal player
    // x-coordinates. That is why "down 40" below matches the press at x 40.
    EXPECT_EQ(panel->BoundsRect(), player->BoundsRect());
    panel->Repaint();
    // Three visible buttons share 100 pixels: 100 / 3 gives 33.
    EXPECT_EQ(panel->ButtonWidth, 33) << "three buttons share 100 pixels";
    EXPECT_EQ(panel->HitTest(33), 0) << "a button's right end is its own";
    // HitTest returns the button's type, not its position. Stop is the second visible button, but
    // btStop is the third enum value, so x 34 gives 2.
    EXPECT_EQ(panel->HitTest(34), 2);
    EXPECT_EQ(panel->HitTest(99), 8);
    // Any x that no button covers gives kButtonCount, one past the last type index.
    EXPECT_EQ(panel->HitTest(100), TWMediaPlayer::kButtonCount) << "the pixel left over belongs to none";

    auto shown = [&](int x, int y) {
        TBitmap picture;
        picture.SetSize(100, 30);
        panel->PaintTo(picture.Canvas()->Handle(), 0, 0);
        return GetPixel(picture.Canvas()->Handle(), x, y);
    };
    // (16, 1) is the top edge of play, which is enabled and up.
    EXPECT_EQ(shown(16, 1), kButtonFrames[0]);
    EXPECT_EQ(shown(82, 1), kButtonFrames[2]) << "the eject button is disabled";
    // x 40 hits stop. The panel passes the press to the player and draws stop pressed.
    SendMessage(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 10));
    EXPECT_EQ(shown(49, 1), kButtonFrames[1]) << "the stop button is down";
    SendMessage(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(41, 10));
    EXPECT_EQ(shown(49, 1), kButtonFrames[0]);
    EXPECT_EQ(player->presses, (std::vector<AnsiString>{"down 40", "up 41"}));

    // Released over another button, the player sees no release.
    SendMessage(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 10));
    // The press starts on stop but is released over play at x 5. Only the down is passed on, so
    // the player's list grows from 2 to 3 entries.
    SendMessage(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 10));
    EXPECT_EQ(player->presses.size(), 3u);
    SkinOf(form)->FreePainters();
    EXPECT_EQ(MediaPlayerPanel(form), nullptr) << "unskinning frees the panel";
}

// The player's click handler may run a loop (a box) the skin goes off in:
// the panel whose press handed the click on hides at once and goes once
// that press returned, never under it.
TEST_F(SkinPainterTest, AMediaPlayersPanelGoesOnlyOnceThePressThatReachedThePlayerReturned) {
    TForm* form = ShownForm();
    TMediaPlayer* player = SkinnedPlayerOn(form);
    TWMediaPlayer* panel = MediaPlayerPanel(form);
    ASSERT_NE(panel, nullptr);
    // HitTest depends on the button layout made while painting. Without this repaint, the presses
    // below would hit nothing.
    panel->Repaint();  // lays out the buttons a press hits
    // The handle is kept separately because the panel object may be freed during the press, while
    // visibility is still checked by handle.
    const HWND panelWindow = panel->Handle();
    GoneWatch watch(panel);
    bool goneInside = true, shownInside = true;
    // Freeing the painters from inside the player's release handler is the situation where the
    // panel would otherwise be destroyed beneath its own message handler.
    player->onUp = [&] {
        SkinOf(form)->FreePainters();
        goneInside = watch.gone;
        shownInside = IsWindowVisible(panelWindow);
    };
    SendMessage(panelWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 10));
    SendMessage(panelWindow, WM_LBUTTONUP, 0, MAKELPARAM(41, 10));
    // Inside the handler the panel must still exist, only hidden. After the release returns, the
    // watch must report it gone.
    EXPECT_FALSE(goneInside) << "the panel went under its own press";
    EXPECT_FALSE(shownInside);
    EXPECT_TRUE(watch.gone);
    EXPECT_EQ(player->presses, (std::vector<AnsiString>{"down 40", "up 41"}));
}

TEST_F(SkinPainterTest, StatusBarPanelsShowTheirBevelsFromTheSkinTheLastReachingTheEdge) {
    TForm* form = ShownForm();
    form->SetBorderStyle(bsSizeable);
    TStatusBar* bar = TStatusBar::Create(form);
    bar->SetParent(form);
    const TStatusPanelBevel bevels[] = {pbLowered, pbRaised, pbNone};
    // Three 60-pixel panels: lowered at x 0..59, raised at 60..119 and none from 120. The reads at
    // 30, 90 and 150 fall in each one.
    for (TStatusPanelBevel bevel : bevels) {
        TStatusPanel* panel = bar->Panels()->Add();
        panel->SetWidth(60);
        panel->SetBevel(bevel);
    }
    SkinOf(form)->SkinControls(form);
    auto* painter = dynamic_cast<TSkinStatusBar*>(SkinOf(form)->FindPainter(bar->Handle()));
    ASSERT_NE(painter, nullptr);
    const int w = bar->Width(), h = bar->Height();
    TBitmap picture;
    picture.SetSize(w, h);
    painter->PaintSkin(picture.Canvas()->Handle(), TRect{0, 0, w, h});
    HDC dc = picture.Canvas()->Handle();
    EXPECT_EQ(GetPixel(dc, 30, 2), kEdgeFrames[0]);
    EXPECT_EQ(GetPixel(dc, 90, 2), kEdgeFrames[1]);
    EXPECT_EQ(GetPixel(dc, 150, 2), kEdgeFrames[2]);
    // The last panel is stretched to the bar's right edge, so w - 20 still shows the none edge.
    EXPECT_EQ(GetPixel(dc, w - 20, 2), kEdgeFrames[2]) << "the last panel reaches the bar's right edge";
    const bool grip = GetWindowLong(bar->Handle(), GWL_STYLE) & SBARS_SIZEGRIP;
    ASSERT_TRUE(grip);
    EXPECT_EQ(GetPixel(dc, w - 5, h - 5), kExtraCells[4]) << "the size grip is cell 5, one pixel inside";
    // The grip cell is placed one pixel in from the corner, so the very corner pixel shows
    // something else.
    EXPECT_NE(GetPixel(dc, w - 1, h - 1), kExtraCells[4]);

    bar->SetSimplePanel(true);
    painter->PaintSkin(dc, TRect{0, 0, w, h});
    // In simple mode the whole bar is a single lowered panel, so x 150 changes from frame 3 to
    // frame 1.
    EXPECT_EQ(GetPixel(dc, 150, 2), kEdgeFrames[0]) << "the simple text lies on a lowered panel";
}

TEST_F(SkinPainterTest, CheckBoxFramesStayWithinAFourFrameStrip) {
    TForm* form = ShownForm();
    TCheckBox* box = TCheckBox::Create(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 80, 30);
    box->SetAllowGrayed(true);
    box->SetState(cbGrayed);
    auto* painter = new TSkinCheckBox(box);
    painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    EXPECT_EQ(Painted(painter, 5, 15), kCheckFrames[3]);
    box->SetEnabled(false);
    // With four frames, grayed maps to frame 4 whether the box is enabled or not.
    EXPECT_EQ(Painted(painter, 5, 15), kCheckFrames[3]);
    box->SetEnabled(true);
    box->SetState(cbChecked);
    EXPECT_EQ(Painted(painter, 5, 15), kCheckFrames[1]);
    box->SetEnabled(false);
    // Disabled checked would pick a frame past 4 in a larger strip. With this four-frame strip it
    // stays at frame 4, the last one there is.
    EXPECT_EQ(Painted(painter, 5, 15), kCheckFrames[3]);
}

// Other libraries' check boxes as the skin sees them: one with only a
// "Checked" property, a data-aware one ("DataField") and one bound another
// way ("DataBinding").
class TCheckedStandIn : public TCustomControl {
    SERVIORA_CLASS(TCheckedStandIn, TCustomControl)
    SERVIORA_PUBLISHED
public:
    using TCustomControl::TCustomControl;
    bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }

private:
    bool checked_ = false;
};
void TCheckedStandIn::Published(TPublished<TCheckedStandIn>& p) {
    p.Property("Checked", &TCheckedStandIn::Checked, &TCheckedStandIn::SetChecked);
}

template <int Kind>
class TBoundStandIn : public TCustomControl {
    SERVIORA_CLASS(TBoundStandIn, TCustomControl)
    SERVIORA_PUBLISHED
public:
    using TCustomControl::TCustomControl;
    AnsiString Field() const { return field_; }
    void SetField(const AnsiString& v) { field_ = v; }

private:
    AnsiString field_;
};
template <int Kind>
void TBoundStandIn<Kind>::Published(TPublished<TBoundStandIn<Kind>>& p) {
    // Kind 0 publishes the field as "DataField" and Kind 1 as "DataBinding". The painter finds
    // each only by that published name.
    p.Property(Kind == 0 ? "DataField" : "DataBinding", &TBoundStandIn::Field, &TBoundStandIn::SetField);
}

TEST_F(SkinPainterTest, CheckFramesFollowCheckedTheLastSetCheckOfDataFieldsAndNeverDataBindings) {
    TForm* form = ShownForm();
    auto attach = [&](TWinControl* control) {
        control->SetParent(form);
        control->SetBounds(10, 10, 80, 30);
        auto* painter = new TSkinCheckBox(control);
        painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
        return painter;
    };
    auto* checked = new TCheckedStandIn(form);
    TSkinCheckBox* byChecked = attach(checked);
    EXPECT_EQ(Painted(byChecked, 5, 15), kCheckFrames[0]);
    // The painter reads the published Checked value when it paints, so setting it alone changes
    // the frame.
    checked->SetChecked(true);
    EXPECT_EQ(Painted(byChecked, 5, 15), kCheckFrames[1]);

    auto* data = new TBoundStandIn<0>(form);
    TSkinCheckBox* byData = attach(data);
    EXPECT_EQ(Painted(byData, 5, 15), kCheckFrames[0]) << "before any BM_SETCHECK";
    // For a DataField box, the last BM_SETCHECK decides the frame: 1 gives frame 2, 2 gives frame
    // 4 and 0 gives frame 1. For example, check 2 reads kCheckFrames[3].
    for (const auto& [check, frame] : {std::pair{1, 1}, {2, 3}, {0, 0}}) {
        SendMessage(data->Handle(), BM_SETCHECK, WPARAM(check), 0);
        EXPECT_EQ(Painted(byData, 5, 15), kCheckFrames[frame]) << check;
    }
    auto* bound = new TBoundStandIn<1>(form);
    TSkinCheckBox* byBinding = attach(bound);
    SendMessage(bound->Handle(), BM_SETCHECK, BST_CHECKED, 0);
    // A DataBinding box ignores BM_SETCHECK and keeps showing frame 1.
    EXPECT_EQ(Painted(byBinding, 5, 15), kCheckFrames[0]);
}

TEST_F(SkinPainterTest, TwelveAndEightFrameStripsMapCheckAndRadioStates) {
    COLORREF twelve[12];
    // Cell i gets RGB(i + 1, 150, i + 1), so frame n reads as RGB(n, 150, n). The radio strip
    // takes the first 8 of these same colours.
    for (int i = 0; i < 12; ++i) twelve[i] = RGB(i + 1, 150, i + 1);
    const std::string description = std::string(kDescription) +
                                    "[Buttons]\nBitmap=buttons.bmp\nFrame=5\nCheckButton=check.bmp\n"
                                    "CheckButtonFrame=12\nRadioButton=radio.bmp\nRadioButtonFrame=8\n";
    const std::vector<Byte> package = WriteSkinPackage(
        70000, {{"fixture.ini", std::vector<Byte>(description.begin(), description.end())},
                Cells("buttons.bmp", kButtonFrames, 5, 20, 20), Cells("check.bmp", twelve, 12, 13, 13),
                Cells("radio.bmp", twelve, 8, 13, 13)});
    skin_->SkinStream()->Clear();
    skin_->SkinStream()->WriteBuffer(package.data(), Integer(package.size()));
    ASSERT_TRUE(skin_->LoadSkin());

    TForm* form = ShownForm();
    TCheckBox* box = TCheckBox::Create(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 80, 30);
    box->SetAllowGrayed(true);
    auto* check = new TSkinCheckBox(box);
    check->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    TRadioButton* radio = TRadioButton::Create(form);
    radio->SetParent(form);
    radio->SetBounds(10, 50, 80, 30);
    auto* round = new TSkinRadioButton(radio);
    round->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    struct Case {
        TCheckBoxState state;
        bool enabled;
        int checkFrame, radioFrame;
    };
    // Frames are 1-based, hence the - 1 below. For example, checked and disabled gives frame 8 for
    // both, read as twelve[7] = RGB(8, 150, 8). A radio frame of 0 marks the grayed state, which
    // radio buttons do not have, so those cases skip the radio check.
    for (const Case& c : {Case{cbUnchecked, true, 1, 1}, Case{cbChecked, true, 5, 5}, Case{cbGrayed, true, 9, 0},
                          Case{cbUnchecked, false, 4, 4}, Case{cbChecked, false, 8, 8}, Case{cbGrayed, false, 12, 0}}) {
        box->SetState(c.state);
        box->SetEnabled(c.enabled);
        EXPECT_EQ(Painted(check, 5, 15), twelve[c.checkFrame - 1]) << c.state << c.enabled;
        if (!c.radioFrame) continue;
        // A radio button has only checked and unchecked, so the check box's state is reduced to
        // whether it is checked.
        radio->SetChecked(c.state == cbChecked);
        radio->SetEnabled(c.enabled);
        EXPECT_EQ(Painted(round, 5, 15), twelve[c.radioFrame - 1]) << c.state << c.enabled;
    }
}

TEST_F(SkinPainterTest, LeftTextPutsTheGlyphRightAndVersionSixDrawsNoFocusRectangle) {
    TForm* form = ShownForm();
    TCheckBox* box = TCheckBox::Create(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 80, 30);
    box->SetCaption("选项");
    auto* painter = new TSkinCheckBox(box);
    painter->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    // The style is changed after attaching, so the painter reads BS_LEFTTEXT from the window style
    // each time it paints.
    SetWindowLong(box->Handle(), GWL_STYLE, GetWindowLong(box->Handle(), GWL_STYLE) | BS_LEFTTEXT);
    // With the text on the left, the glyph moves to the right end. (75, 15) lies inside it.
    EXPECT_EQ(Painted(painter, 75, 15), kCheckFrames[0]);
    EXPECT_EQ(Painted(painter, 2, 2), RGB(244, 244, 244)) << "the face, with the caption from the left edge";
    SetWindowLong(box->Handle(), GWL_STYLE, GetWindowLong(box->Handle(), GWL_STYLE) & ~BS_LEFTTEXT);

    // The focus rectangle is the only difference a focused box shows.
    auto picture = [&] {
        TBitmap bitmap;
        bitmap.SetSize(80, 30);
        painter->PaintSkin(bitmap.Canvas()->Handle(), TRect{0, 0, 80, 30});
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x) pixels.push_back(GetPixel(bitmap.Canvas()->Handle(), x, y));
        return pixels;
    };
    const std::vector<COLORREF> unfocused = picture();
    box->SetFocus();
    ASSERT_EQ(GetFocus(), box->Handle());
    // With focus on the box and the pre-Vista flag at its current value, a focus rectangle is
    // drawn, so the pictures differ.
    EXPECT_NE(picture(), unfocused);
    const bool saved = SkinIsPreVista;
    // SkinIsPreVista is global. It is saved and put back so later tests paint as before.
    SkinIsPreVista = false;
    EXPECT_EQ(picture(), unfocused);
    SkinIsPreVista = saved;
}

TEST_F(SkinPainterTest, TheMappingHonoursDisableTagAndTheBitButtonFlag) {
    TForm* form = ShownForm();
    TButton* plain = TButton::Create(form);
    plain->SetParent(form);
    TButton* disabled = TButton::Create(form);
    disabled->SetParent(form);
    // A control carrying the skin's disable tag is never skinned, even though it is an ordinary
    // button.
    disabled->SetTag(skin_->DisableTag());
    TBitBtn* bit = TBitBtn::Create(form);
    bit->SetParent(form);
    TSkinControlTypes kinds = skin_->SkinControls();
    // Removing xcBitBtn from the set of skinned kinds leaves bit buttons out. Plain buttons are
    // still covered.
    kinds.Exclude(xcBitBtn);
    skin_->SetSkinControls(kinds);
    SkinOf(form)->SkinControls(form);
    EXPECT_TRUE(SkinOf(form)->IsControlSkinned(plain));
    EXPECT_FALSE(SkinOf(form)->IsControlSkinned(disabled));
    EXPECT_FALSE(SkinOf(form)->IsControlSkinned(bit));
}

// Push buttons of two other libraries, known to the skin only by name.
class TOtherButton : public TButton {
    SERVIORA_CLASS(TOtherButton, TButton)
public:
    using TButton::TButton;
};
class TGizmoButton : public TButton {
    SERVIORA_CLASS(TGizmoButton, TButton)
public:
    using TButton::TButton;
};

TEST_F(SkinPainterTest, TheClassMapAndTheApplicationsOwnPainterComeBeforeTheClassRules) {
    TForm* form = ShownForm();
    auto place = [form](TButton* button) {
        button->SetParent(form);
        return button;
    };
    TButton* listedNil = place(new TOtherButton(form));
    TButton* listedUnknown = place(new TGizmoButton(form));
    TButton* supplied = place(TButton::Create(form));
    TButton* plain = place(TButton::Create(form));
    // The class map has two entries. "nil" keeps a class unskinned, and a name with no known
    // painter leaves its class unskinned as well.
    skin_->Skin3rd()->Add("TOtherButton=nil");
    skin_->Skin3rd()->Add("TGizmoButton=gizmo");
    TSkinControl* own = nullptr;
    skin_->SetOnSkinControl([&](TComponent*, TSkinData*, TControl*, TControl* control, const AnsiString& name,
                                TComponent*& painter) {
        if (control != supplied) return;
        EXPECT_EQ(name, "TBUTTON");
        painter = own = new TSkinBox(control);
    });
    SkinOf(form)->SkinControls(form);
    EXPECT_FALSE(SkinOf(form)->IsControlSkinned(listedNil));
    EXPECT_FALSE(SkinOf(form)->IsControlSkinned(listedUnknown));
    EXPECT_EQ(SkinOf(form)->FindPainter(supplied->Handle()), own);
    // The painter from the handler is registered for the window and switched on, just like one the
    // skin made itself.
    EXPECT_TRUE(own && own->Active);
    // A button that neither the map nor the handler covers falls through to the class rule and
    // gets the push-button painter.
    EXPECT_TRUE(dynamic_cast<TSkinButton*>(SkinOf(form)->FindPainter(plain->Handle())));
}

// Other vendors' controls, which the skin knows only by their class names
// and published properties.
#define VENDOR_CONTROL(Name)                    \
    class Name : public TCustomControl {        \
        SERVIORA_CLASS(Name, TCustomControl)    \
    public:                                     \
        using TCustomControl::TCustomControl;   \
    };
// Each of these classes adds nothing to TCustomControl. Only its class name differs, and that name
// is what the skin's rules look at.
VENDOR_CONTROL(TUqPanel)
VENDOR_CONTROL(TUqComboBox)
VENDOR_CONTROL(TQkMemo)
VENDOR_CONTROL(TQkRichEdit)
VENDOR_CONTROL(TQkTreeList)
VENDOR_CONTROL(TQkDBTreeList)
VENDOR_CONTROL(TQkGrid)
VENDOR_CONTROL(TZvReportPage)
#undef VENDOR_CONTROL

class TUqEdit : public TCustomControl {
    SERVIORA_CLASS(TUqEdit, TCustomControl)
    SERVIORA_PUBLISHED
public:
    using TCustomControl::TCustomControl;
    Integer NumButtons() const { return buttons_; }
    void SetNumButtons(Integer v) { buttons_ = v; }

private:
    Integer buttons_ = 0;
};
// NumButtons decides the painter: 1 gives the combo painter, 0 the edit painter and 2 none, as the
// cases below show.
void TUqEdit::Published(TPublished<TUqEdit>& p) { p.Property("NumButtons", &TUqEdit::NumButtons, &TUqEdit::SetNumButtons); }

SERVIORA_ENUM(TUqButtonKind, ubkStandard, ubkDropDown)
class TUqButton : public TCustomControl {
    SERVIORA_CLASS(TUqButton, TCustomControl)
    SERVIORA_PUBLISHED
public:
    using TCustomControl::TCustomControl;
    TUqButtonKind Kind() const { return kind_; }
    void SetKind(TUqButtonKind v) { kind_ = v; }

private:
    TUqButtonKind kind_ = ubkStandard;
};
// Kind decides between the menu-button painter for ubkDropDown and the bit-button painter for
// ubkStandard.
void TUqButton::Published(TPublished<TUqButton>& p) { p.Property("Kind", &TUqButton::Kind, &TUqButton::SetKind); }

template <class Painter>
bool PaintedBy(TSkinControl* painter) {
    return dynamic_cast<Painter*>(painter) != nullptr;
}
bool Unpainted(TSkinControl* painter) { return painter == nullptr; }

TEST_F(SkinPainterTest, OtherVendorsControlsAndTreeViewsGetTheirPaintersByClassNameAndProperties) {
    struct Case {
        const char* what;
        std::function<TWinControl*(TForm*)> make;
        bool (*expected)(TSkinControl*);
    };
    const auto edit = [](Integer buttons) {
        return [buttons](TForm* form) -> TWinControl* {
            auto* control = new TUqEdit(form);
            control->SetNumButtons(buttons);
            return control;
        };
    };
    const auto button = [](TUqButtonKind kind) {
        return [kind](TForm* form) -> TWinControl* {
            auto* control = new TUqButton(form);
            control->SetKind(kind);
            return control;
        };
    };
    // Each case says how to build the control and what its painter must be. A null painter counts
    // as a match only for Unpainted.
    const Case cases[] = {
        {"combo box", [](TForm* form) -> TWinControl* { return new TUqComboBox(form); }, PaintedBy<TSkinComBox>},
        {"memo", [](TForm* form) -> TWinControl* { return new TQkMemo(form); }, PaintedBy<TSkinScrollbar>},
        {"rich edit", [](TForm* form) -> TWinControl* { return new TQkRichEdit(form); }, PaintedBy<TSkinScrollbar>},
        {"tree list", [](TForm* form) -> TWinControl* { return new TQkTreeList(form); }, PaintedBy<TSkinScrollbar>},
        {"data tree list", [](TForm* form) -> TWinControl* { return new TQkDBTreeList(form); },
         PaintedBy<TSkinScrollbar>},
        {"grid", [](TForm* form) -> TWinControl* { return new TQkGrid(form); }, PaintedBy<TSkinScrollbar>},
        {"edit with one button", edit(1), PaintedBy<TSkinComBox>},
        {"edit without buttons", edit(0), PaintedBy<TSkinEdit>},
        {"edit with two buttons", edit(2), Unpainted},
        {"drop-down button", button(ubkDropDown), PaintedBy<TSkinMenuButton>},
        {"plain button", button(ubkStandard), PaintedBy<TSkinBitButton>},
        {"report page", [](TForm* form) -> TWinControl* { return new TZvReportPage(form); }, Unpainted},
        {"tree view without scroll bars",
         [](TForm* form) -> TWinControl* {
             auto* tree = TTreeView::Create(form);
             tree->SetParent(form);
             // Both scroll-bar styles are stripped, yet a tree view still gets the scroll-bar
             // painter.
             SetWindowLong(tree->Handle(), GWL_STYLE,
                           GetWindowLong(tree->Handle(), GWL_STYLE) & ~LONG(WS_HSCROLL | WS_VSCROLL));
             return tree;
         },
         PaintedBy<TSkinScrollbar>},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh form and frees its painters afterwards, so one case's painter
        // cannot be found under another.
        TForm* form = ShownForm();
        TWinControl* control = c.make(form);
        control->SetParent(form);
        SkinOf(form)->SkinControls(form);
        EXPECT_TRUE(c.expected(SkinOf(form)->FindPainter(control->Handle()))) << c.what;
        SkinOf(form)->FreePainters();
    }
}

TEST_F(SkinPainterTest, AContainerPanelOfAnotherVendorHasWhatItHoldsPainted) {
    TForm* form = ShownForm();
    auto* panel = new TUqPanel(form);
    panel->SetParent(form);
    TButton* button = TButton::Create(form);
    button->SetParent(panel);
    SkinOf(form)->SkinControls(form);
    // The vendor panel gets no painter of its own, yet the skin still reaches the button it holds.
    EXPECT_EQ(SkinOf(form)->FindPainter(panel->Handle()), nullptr);
    EXPECT_TRUE(dynamic_cast<TSkinButton*>(SkinOf(form)->FindPainter(button->Handle())));
}

// An editor's check box whose glyph lives in its "Properties" object.
class TQkCheckBoxProperties : public TPersistent {
    SERVIORA_CLASS(TQkCheckBoxProperties, TPersistent)
    SERVIORA_PUBLISHED
public:
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap* v) { glyph_->Assign(v); }

private:
    std::unique_ptr<TBitmap> glyph_ = std::make_unique<TBitmap>();
};
void TQkCheckBoxProperties::Published(TPublished<TQkCheckBoxProperties>& p) {
    p.Property("Glyph", &TQkCheckBoxProperties::Glyph, &TQkCheckBoxProperties::SetGlyph);
}
class TQkCheckBox : public TCustomControl {
    SERVIORA_CLASS(TQkCheckBox, TCustomControl)
    SERVIORA_PUBLISHED
public:
    using TCustomControl::TCustomControl;
    TQkCheckBoxProperties* Properties() const { return properties_.get(); }
    // The setter does nothing, so the skin must write into the object Properties returns, not
    // replace it.
    void SetProperties(TQkCheckBoxProperties*) {}

private:
    // Created with the control, so Properties never returns null.
    std::unique_ptr<TQkCheckBoxProperties> properties_ = std::make_unique<TQkCheckBoxProperties>();
};
void TQkCheckBox::Published(TPublished<TQkCheckBox>& p) {
    p.Property("Properties", &TQkCheckBox::Properties, &TQkCheckBox::SetProperties);
}

TEST_F(SkinPainterTest, AnEditorsCheckBoxIsHandedASixCellStripAsItsPropertiesGlyph) {
    TForm* form = ShownForm();
    auto* box = new TQkCheckBox(form);
    box->SetParent(form);
    SkinOf(form)->SkinControls(form);
    ASSERT_TRUE(SkinOf(form)->IsControlSkinned(box));
    TBitmap* glyph = box->Properties()->Glyph();
    ASSERT_EQ(glyph->Width(), 6 * 13);
    // Cells 1, 2 and 4, 5 repeat the first two frames; 3 and 6 want a fifth
    // frame this skin lacks.
    const COLORREF magenta = RGB(255, 0, 255);
    // 6 cells of 13 pixels, read at x = 13 * i + 6. For example, cell 4 (i = 3) is read at x 45
    // and repeats frame 1.
    const COLORREF expected[] = {kCheckFrames[0], kCheckFrames[1], magenta, kCheckFrames[0], kCheckFrames[1], magenta};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(GetPixel(glyph->Canvas()->Handle(), 13 * i + 6, 6), expected[i]) << i;
    EXPECT_EQ(glyph->TransparentColor(), clFuchsia);
    // The transparent colour is set to fuchsia, but Transparent stays off.
    EXPECT_FALSE(glyph->Transparent());
    SkinOf(form)->FreePainters();
    // Freeing the painters leaves the editor's glyph empty again.
    EXPECT_TRUE(glyph->Empty());
}

// The styled library's menu button, which the class map names.
class TVxMenuButton : public TButton {
    SERVIORA_CLASS(TVxMenuButton, TButton)
public:
    using TButton::TButton;
};

// The project's skin on a media player, a menu button and the glyph strips
// handed to other libraries' check and radio boxes (shown enlarged below
// them, as the boxes would draw them): the picture skin-media.png.
TEST_F(SkinPainterTest, TheProjectsSkinOnMediaMenuButtonAndHandedGlyphsIsPictured) {
    LoadProjectSkin();
    TForm* form = TForm::Create(Application, 0);
    form->SetCaption("媒体与按钮");
    form->SetBounds(20, 20, 420, 250);
    auto* player = TMediaPlayer::Create(form);
    player->SetParent(form);
    player->SetBounds(10, 10, 180, 30);
    auto* menuButton = TVxMenuButton::Create(form);
    menuButton->SetParent(form);
    menuButton->SetBounds(210, 10, 100, 28);
    menuButton->SetCaption("打印");
    auto* check = TVxCheckBox::Create(form);
    check->SetParent(form);
    // The boxes are sized 1 x 1 so they barely cover the glyph strips drawn below them.
    check->SetBounds(10, 60, 1, 1);
    auto* editorCheck = new TQkCheckBox(form);
    editorCheck->SetParent(form);
    editorCheck->SetBounds(12, 60, 1, 1);
    form->Show();
    ProcessMessages();
    SkinOf(form)->SkinControls(form);
    ShowPicture(form, check->CustomGlyphs(), 10, 60, 3);
    ShowPicture(form, editorCheck->Properties()->Glyph(), 10, 120, 3);
    ProcessMessages();
    EXPECT_TRUE(dynamic_cast<TSkinMenuButton*>(SkinOf(form)->FindPainter(menuButton->Handle())));
    EXPECT_TRUE(SkinOf(form)->IsControlSkinned(check));
    EXPECT_TRUE(SkinOf(form)->IsControlSkinned(editorCheck));
    // Besides checking the painters, the test saves the skinned form as skin-media.png in the
    // screenshot directory.
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "skin-media.png"));
}

TEST_F(SkinPainterTest, AnEmbeddedDialogsWindowsArePaintedByTheirClassNames) {
    WNDCLASS dialogClass;  // the system's dialog class, which the program does not make itself
    // DefWindowProc as the window procedure is enough to create windows of this class for the skin
    // to classify by name.
    dialogClass.lpfnWndProc = DefWindowProcValue();
    dialogClass.lpszClassName = "#32770";
    RegisterClass(&dialogClass);
    TForm* form = ShownForm();
    const HWND dialog = CreateWindowEx(0, "#32770", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, form->Handle(), 0, 0,
                                       nullptr);
    auto child = [dialog](const char* windowClass, DWORD style) {
        return CreateWindowEx(0, windowClass, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 60, 20, dialog, 0, 0, nullptr);
    };
    const HWND push = child("BUTTON", BS_PUSHBUTTON), check = child("BUTTON", BS_AUTOCHECKBOX),
               edit = child("EDIT", WS_BORDER), group = child("BUTTON", BS_GROUPBOX);
    // Skinning the dialog window also reaches the child windows created inside it.
    SkinOf(form)->SkinChildWindow(dialog);
    TWinSkinForm* skin = SkinOf(form);
    // The dialog window itself gets the TSkinBoxH painter, and its push, check and edit children
    // are classified as usual.
    EXPECT_TRUE(dynamic_cast<TSkinBoxH*>(skin->FindPainter(dialog)));
    EXPECT_TRUE(dynamic_cast<TSkinButton*>(skin->FindPainter(push)));
    EXPECT_TRUE(dynamic_cast<TSkinCheckBox*>(skin->FindPainter(check)));
    EXPECT_TRUE(dynamic_cast<TSkinEdit*>(skin->FindPainter(edit)));
    // A group box inside the dialog gets no painter.
    EXPECT_EQ(skin->FindPainter(group), nullptr);
    // This dialog is created with WS_TABSTOP and without WS_VISIBLE. It gets no painter.
    const HWND tabStop = CreateWindowEx(0, "#32770", "", WS_CHILD | WS_TABSTOP, 0, 0, 50, 50, form->Handle(), 0, 0,
                                        nullptr);
    SkinOf(form)->SkinChildWindow(tabStop);
    EXPECT_EQ(skin->FindPainter(tabStop), nullptr) << "only a dialog embedded without a tab stop";
}

TEST_F(SkinPainterTest, ADestroyedWindowLeavesItsPainterSwitchedOffInStateSixWithItsColourBack) {
    TForm* form = ShownForm();
    TPanel* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetColor(clRed);
    auto* painter = new TSkinGroupBox(panel);
    // Attaching with true replaces the panel's red with the skin's button-face colour, as the next
    // check shows.
    painter->AttachControl(SkinOf(form), skin_.get(), nullptr, true);
    EXPECT_EQ(panel->Color(), skin_->Colour(TSkinData::kButtonFaceIndex));
    // Destroying the window from outside, with no call on the painter, must switch the painter
    // off, set its state to kWindowDestroyed and give the panel back its red.
    DestroyWindow(panel->Handle());
    EXPECT_FALSE(painter->Active);
    EXPECT_EQ(painter->PainterState, TSkinControl::kWindowDestroyed);
    EXPECT_EQ(panel->Color(), clRed);
    SkinOf(form)->FreeDestroyedPainters();
    // The form was fresh and this was its only painter, so freeing the destroyed ones leaves the
    // list empty.
    EXPECT_TRUE(SkinOf(form)->Painters.empty());
}

TEST_F(SkinPainterTest, TheFocusRectangleStaysInsideItsRectangle) {
    // The button has no parent and no window on screen. The painter is used only to draw text into
    // a bitmap.
    std::unique_ptr<TButton> owner(TButton::Create(nullptr));
    TSkinButton& painter = *new TSkinButton(owner.get());
    painter.Caption = u"a caption far wider than the rectangle it is laid out in";
    TBitmap bitmap;
    bitmap.SetSize(60, 30);
    HDC dc = bitmap.Canvas()->Handle();
    FillSolid(dc, TRect{0, 0, 60, 30}, clWhite);
    // The caption is far wider than the 30 x 10 rectangle at (10, 10). The loop checks that no
    // pixel outside that rectangle leaves white.
    painter.DrawTextFocus(dc, DT_CENTER, TRect{10, 10, 40, 20});
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 30; ++y)
            if (x < 10 || x >= 40 || y < 10 || y >= 20) {
                ASSERT_EQ(GetPixel(dc, x, y), RGB(255, 255, 255)) << x << "," << y;
            }
}

// A panel whose window has another class name, as the windows of another
// module's component set have.
class TPanelOfClass : public TPanel {
public:
    TPanelOfClass(TComponent* owner, AnsiString windowClass) : TPanel(owner), windowClass_(std::move(windowClass)) {}

protected:
    void CreateParams(TCreateParams& params) override {
        TPanel::CreateParams(params);
        // Only the window class name changes. The object stays a TPanel, so the skin must decide
        // by the window's class alone.
        params.WinClassName = windowClass_;
    }

private:
    AnsiString windowClass_;
};

// Panel windows by their class: another vendor's two panels, as "tpanel",
// have their children skinned and take the face colour; its silent panel
// only takes the colour; a panel of any other class is left alone.
TEST_F(SkinPainterTest, PanelWindowsOfOtherComponentSetsByTheirClass) {
    TForm* form = ShownForm();
    struct Case {
        const char* windowClass;
        bool children, coloured;
    };
    // The button is created in the panel before skinning, so its painter shows whether the panel's
    // children were reached. The colour change shows whether the face colour was applied.
    for (const Case& c : {Case{"TUqPanel", true, true}, Case{"TUqCaptionPanel", true, true},
                          Case{"TZvSilentPanel", false, true}, Case{"TOtherPanel", false, false}}) {
        auto* panel = new TPanelOfClass(form, c.windowClass);
        panel->SetParent(form);
        panel->SetColor(clYellow);
        const HWND button =
            CreateWindowEx(0, "BUTTON", "b", WS_CHILD | BS_PUSHBUTTON, 5, 5, 40, 20, panel->Handle(), 0, 0, nullptr);
        SkinOf(form)->SkinChildWindow(panel->Handle());
        EXPECT_EQ(SkinOf(form)->FindPainter(button) != nullptr, c.children) << c.windowClass;
        EXPECT_EQ(panel->Color() != clYellow, c.coloured) << c.windowClass;
        // In every case the panel window itself gets no painter, even when it takes the face
        // colour.
        EXPECT_EQ(SkinOf(form)->FindPainter(panel->Handle()), nullptr) << c.windowClass;
        // Each panel is deleted before the next case, so its child button and any painter cannot
        // be found in the next case.
        delete panel;
    }
}

// Raw BUTTON windows by their type: check boxes, radio buttons, nothing
// for group boxes and owner-drawn buttons, push buttons for the rest
// (split and command-link types included).
TEST_F(SkinPainterTest, RawButtonsAreClassifiedByTheirType) {
    TForm* form = ShownForm();
    struct Case {
        DWORD type;
        const char* painter;
    };
    const Case cases[] = {{BS_PUSHBUTTON, "TSkinButton"},       {BS_CHECKBOX, "TSkinCheckBox"},
                          {BS_AUTOCHECKBOX, "TSkinCheckBox"},   {BS_RADIOBUTTON, "TSkinRadioButton"},
                          {BS_3STATE, "TSkinCheckBox"},         {BS_AUTO3STATE, "TSkinCheckBox"},
                          {BS_GROUPBOX, nullptr},               {BS_AUTORADIOBUTTON, "TSkinRadioButton"},
                          {BS_OWNERDRAW, nullptr},              {0xC, "TSkinButton"},
                          {0xE, "TSkinButton"}};
    for (const Case& c : cases) {
        HWND window = CreateWindowEx(0, "BUTTON", "b", WS_CHILD | c.type, 0, 0, 40, 20, form->Handle(), 0, 0, nullptr);
        SkinOf(form)->SkinChildWindow(window);
        TSkinControl* painter = SkinOf(form)->FindPainter(window);
        if (c.painter)
            EXPECT_TRUE(painter && painter->ClassName() == c.painter) << c.type;
        else
            EXPECT_EQ(painter, nullptr) << c.type;
        // Each window is destroyed before the next case so that cases do not share windows.
        DestroyWindow(window);
    }
}

}  // namespace

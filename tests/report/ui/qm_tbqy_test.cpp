// Docks and toolbars: the row layout with stand-in bars, the row under an
// offset, the toolbar's item placement and floating sizes, and toolbars
// dragged, floated and docked again by synthetic mouse input.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gdi/graphicsplatform.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/win/testseams.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "report/ui/qm_tbqyctls.h"
#include "report/ui/qm_tbqyedit.h"
#include "report/ui/qm_tbqytlbr.h"
#include "support/held_bitmap.h"
#include "support/real_x.h"
#include "support/temp_dir.h"

namespace {

// A bar of a fixed length and thickness.
class StandInBar : public TCustomToolWindowQy {
public:
    // Stands in for a toolbar in the dock's layout: it reports a fixed length and thickness
    // instead of measuring items, so the dock's arithmetic can be checked with round numbers.
    StandInBar(TComponent* owner, int length, int thickness)
        : TCustomToolWindowQy(owner), length_(length), thickness_(thickness) {}
    // The same thickness is reported for either orientation.
    void MeasureBarThickness(int& size, TDockOrientation) override { size = thickness_; }
    void MeasureMinimumClient(int& w, int& h) override { w = h = 0; }
    // Whatever the arguments, the bar's client comes out as length by thickness. The tests' widths
    // and heights add the dock's frame and drag handle to these numbers.
    TPoint PlaceItems(bool, TDockOrientation, TDockQy*) override { return {length_, thickness_}; }

private:
    int length_, thickness_;
};

// Every test starts with a 600 x 400 form at 100,100 and one dock parented to it. The dock and the
// bars made by Bar are owned by the form and are freed with it.
class Docks : public testing::Test {
protected:
    void SetUp() override {
        form->SetBounds(100, 100, 600, 400);
        dock = new TDockQy(form.get());
        dock->SetParent(form.get());
    }
    // DockRow and DockPos are set before SetParent, so the bar joins the dock with the place it
    // asks for. The place it is laid out at may then differ.
    StandInBar* Bar(int row, int pos, int length, int thickness = 20) {
        auto* bar = new StandInBar(form.get(), length, thickness);
        bar->SetDockRow(row);
        bar->SetDockPos(pos);
        bar->SetParent(dock);
        return bar;
    }

    std::unique_ptr<TForm> form{TForm::Create(nullptr, 0)};
    TDockQy* dock = nullptr;
};

TEST_F(Docks, AnEmptyDockTakesNoSpaceOrOnePixelWithFixAlign) {
    // Without bars and without FixAlign, the dock has no height at all.
    EXPECT_EQ(dock->Height(), 0);
    dock->SetFixAlign(true);
    EXPECT_EQ(dock->Height(), 1);
    auto* inner = new TDockQy(form.get());
    EXPECT_THROW(inner->SetParent(dock), EInvalidOperation) << "no dock inside a dock";
    // Once a bar is docked, turning the dock to dpLeft is refused, while dpTop is accepted.
    Bar(0, 0, 100);
    EXPECT_THROW(dock->SetPosition(dpLeft), EInvalidOperation);
    EXPECT_NO_THROW(dock->SetPosition(dpTop));
}

TEST_F(Docks, RowsLayBarsSideBySideAndFitThemIntoTheDock) {
    const int clientW = dock->ClientWidth();
    const int w = 100 + 4 + 9;  // a bar's client with its frame and drag handle
    // Each case docks two bars of the same length in row 0. A case gives their wanted positions,
    // whether LayoutBars clips, the expected lefts and the DockPos the second bar stores.
    struct Case {
        const char* what;
        int pos1, pos2, length;
        bool clip;
        int left1, left2, stored2;
    } cases[] = {
        {"overlapping: the later starts where the earlier ends", 10, 20, 100, false, 10, 10 + w, 10 + w},
        {"past the end: pushed back inside", 0, clientW - 50, 100, false, 0, clientW - w, clientW - 50},
        {"past the end with clipping: the laid-out place is stored", 0, clientW - 50, 100, true, 0, clientW - w,
         clientW - w},
        {"longer than the dock: the last extends past it", 50, 60, clientW - 20, false, 0, clientW - 7, 50 + clientW - 7},
    };
    // Worked through for the last case: each bar is clientW - 20 + 13 = clientW - 7 wide. The
    // second, wanted at 60, is put after the first's wanted end, 50 + clientW - 7, and keeps that
    // as its DockPos. The first is pulled back to 0, and the second is shown right after it at
    // clientW - 7, past the dock's edge.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandInBar* first = Bar(0, c.pos1, c.length);
        StandInBar* second = Bar(0, c.pos2, c.length);
        // With clip true, the stored DockPos is replaced by the left the bar was laid out at
        // (third case); with false, the wanted one stays (second case).
        dock->LayoutBars(c.clip);
        EXPECT_EQ(first->Left(), c.left1);
        EXPECT_EQ(second->Left(), c.left2);
        EXPECT_EQ(second->DockPos(), c.stored2);
        EXPECT_EQ(second->Top(), 0);
        EXPECT_EQ(dock->Height(), 20 + 4) << "the row's thickness with the bars' frames";
        // Deleting the bars takes them off the dock, so each case starts with an empty row 0.
        delete first;
        delete second;
    }
    EXPECT_EQ(dock->Height(), 0) << "the removed bars' row went";
}

TEST_F(Docks, AFullSizeBarIsAloneOnItsRowAndEmptyRowsClose) {
    // The third bar is 30 thick and asks for row 3, which leaves rows 1 and 2 empty.
    StandInBar* full = Bar(0, 30, 100);
    StandInBar* other = Bar(0, 200, 100);
    StandInBar* third = Bar(3, 0, 100, 30);
    full->SetFullSize(true);
    dock->LayoutBars(false);
    EXPECT_EQ(full->DockRow(), 0);
    EXPECT_EQ(full->Left(), 0);
    EXPECT_EQ(full->Width(), dock->ClientWidth());
    EXPECT_EQ(other->DockRow(), 1) << "moved to the next row";
    EXPECT_EQ(third->DockRow(), 2) << "the empty rows between closed, then moved down by one";
    // Rows of 20-thick bars stack 24 apart (20 plus the frame's 4). The third row therefore starts
    // at 48 and, being 30 + 4 thick, makes the dock 82 high.
    EXPECT_EQ(other->Top(), 24);
    EXPECT_EQ(third->Top(), 48);
    EXPECT_EQ(dock->Height(), 24 + 24 + 34);

    bool before = false;
    // RowAtOffset maps a pixel offset across the dock to a row, and sets before when the drop
    // should open a new row ahead of it. Offset 40 lies 16 pixels into row 1 (which runs from 24
    // to 48), past its first 5, so before stays false.
    EXPECT_EQ(dock->RowAtOffset(2, before), 0);
    EXPECT_TRUE(before) << "the first 5 pixels of a row ask for a new row";
    EXPECT_EQ(dock->RowAtOffset(40, before), 1);
    EXPECT_FALSE(before);
    // Offset 500 lies below all three rows, so the answer is the row count, 3.
    EXPECT_EQ(dock->RowAtOffset(500, before), 3) << "past the last row: a new last row";
    EXPECT_FALSE(before);

    // With LimitToOneRow every bar goes to row 0, and the dock takes the thickest bar's 30 + 4.
    dock->SetLimitToOneRow(true);
    full->SetFullSize(false);
    dock->LayoutBars(false);
    EXPECT_EQ(other->DockRow(), 0);
    EXPECT_EQ(third->DockRow(), 0);
    EXPECT_EQ(dock->Height(), 34);
}

TEST_F(Docks, AFloatingBarKeepsItsRowButTakesNoSpace) {
    form->Show();
    StandInBar* floating = Bar(0, 0, 100);
    StandInBar* docked = Bar(1, 0, 100);
    // Undocking sets Floating and LastDock. The bar keeps row 0, where nothing now takes space, so
    // the bar of row 1 sits at top 0 and the dock is one row, 24, high.
    floating->SetDockedTo(nullptr);
    EXPECT_TRUE(floating->Floating());
    EXPECT_EQ(floating->LastDock(), dock);
    EXPECT_EQ(docked->DockRow(), 1);
    EXPECT_EQ(docked->Top(), 0);
    EXPECT_EQ(dock->Height(), 24);
}

// ---- the toolbar --------------------------------------------------------------------------

class Toolbars : public Docks {
protected:
    // Each toolbar gets a double-byte caption. Buttons default to a width of 30, and all items are
    // owned by the form.
    TToolbarQy* NewToolbar(TWinControl* on) {
        auto* toolbar = new TToolbarQy(form.get());
        toolbar->SetCaption("工具");
        toolbar->SetParent(on);
        return toolbar;
    }
    TToolbarButtonQy* Button(TToolbarQy* toolbar, const AnsiString& caption, int width = 30) {
        auto* button = new TToolbarButtonQy(form.get());
        button->SetCaption(caption);
        button->SetWidth(width);
        button->SetParent(toolbar);
        return button;
    }
    TToolbarSepQy* Separator(TToolbarQy* toolbar) {
        auto* sep = new TToolbarSepQy(form.get());
        sep->SetParent(toolbar);
        return sep;
    }
};

TEST_F(Toolbars, PlaceItemsLinesThemUpDockedAndWrapsAtGroupsFloating) {
    TToolbarQy* toolbar = NewToolbar(dock);
    // With no items and floating, the result is only the floating margins around 8 in each
    // direction: 4 left and right, 2 above and 1 below.
    EXPECT_EQ(toolbar->PlaceItems(false, doHorizontal, nullptr), (TPoint{4 + 8 + 4, 2 + 8 + 1})) << "empty, floating";
    TToolbarButtonQy* a = Button(toolbar, "A");
    TToolbarButtonQy* b = Button(toolbar, "B");
    TToolbarSepQy* sep = Separator(toolbar);
    TToolbarButtonQy* c = Button(toolbar, "C");
    // A separator can only live on a toolbar, so moving it onto the form throws.
    EXPECT_THROW(sep->SetParent(form.get()), EInvalidOperation);
    // Docked, the items line up from 0: two 30-wide buttons, a separator 6 wide at 60, then C at
    // 66, which gives a client width of 96.
    toolbar->ArrangeContent();
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(b->Left(), 30);
    EXPECT_EQ(sep->Left(), 60);
    EXPECT_EQ(sep->Height(), 23) << "a separator spans the row";
    EXPECT_EQ(c->Left(), 66);
    EXPECT_EQ(toolbar->ClientWidth(), 96);
    EXPECT_EQ(toolbar->Width(), 96 + 4 + 9) << "frame and double drag handle";

    // FloatRightX acts as the wrap width when floating. At 70 the line A B (60 wide after the left
    // margin of 4) fits, and the group after the separator moves down.
    toolbar->SetFloatRightX(70);
    const TPoint size = toolbar->PlaceItems(true, doHorizontal, nullptr);
    EXPECT_EQ(c->Left(), 4) << "the second group starts a new line";
    // This is the top margin of 2, a row height of 23, and 6 for the separator between the rows.
    EXPECT_EQ(c->Top(), 2 + 23 + 6);
    EXPECT_EQ(sep->Width(), 0) << "the separator ending the line takes no width";
    EXPECT_EQ(size, (TPoint{4 + 60 + 4, 2 + 23 + 6 + 23 + 1}));

    // ListFloatingSizes tries each layout the items allow, from one line down to one button a
    // line, changing FloatRightX as it goes. Here 68 is 4 + 60 + 4, 38 is 4 + 30 + 4, and the
    // third height adds a row for B.
    std::vector<TPoint> sizes;
    toolbar->ListFloatingSizes(sizes);
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0], (TPoint{4 + 96 + 4, 2 + 23 + 1})) << "one line";
    EXPECT_EQ(sizes[1], (TPoint{68, 2 + 23 + 6 + 23 + 1})) << "wrapped at the group";
    EXPECT_EQ(sizes[2], (TPoint{38, 2 + 23 + 23 + 6 + 23 + 1})) << "one button a line";
    EXPECT_EQ(toolbar->FloatRightX(), 70) << "restored";
}

TEST_F(Toolbars, ItemsKeepTheirInsertionOrderAndAStoreKeepsTheWrapWidth) {
    TToolbarQy* toolbar = NewToolbar(dock);
    TToolbarButtonQy* a = Button(toolbar, "A");
    TToolbarButtonQy* b = Button(toolbar, "B");
    toolbar->ArrangeContent();
    // BringToFront and SendToBack change only the window order; ArrangeContent places items in the
    // order they joined the toolbar.
    a->BringToFront();
    toolbar->ArrangeContent();
    EXPECT_EQ(a->Left(), 0) << "brought to the front, still first";
    EXPECT_EQ(b->Left(), 30);
    TToolbarButtonQy* c = Button(toolbar, "C");
    c->SendToBack();
    // Taking a off and putting it back counts as a new insertion, so it moves to the end.
    a->SetParent(nullptr);
    a->SetParent(toolbar);
    toolbar->ArrangeContent();
    EXPECT_EQ(b->Left(), 0);
    EXPECT_EQ(c->Left(), 30) << "sent to the back, still after those before it";
    EXPECT_EQ(a->Left(), 60) << "taken off and put back: now the last";

    // The position callbacks receive the toolbar's name as their key, so the toolbar needs one to
    // be found.
    toolbar->SetName("Bar");
    int written = -1;
    toolbar->SetFloatRightX(70);
    // WritePositions hands each stored value to the callback by toolbar name and value name; only
    // FloatRightX of Bar is captured here.
    toolbar->WritePositions(
        [&](const AnsiString& bar, const AnsiString& value, int v, void*) {
            if (bar == "Bar" && value == "FloatRightX") written = v;
        },
        nullptr, nullptr);
    EXPECT_EQ(written, 70);
    // The reader answers 45 for every value asked, and FloatRightX takes that answer.
    toolbar->ReadPositions([](const AnsiString&, const AnsiString&, int, void*) { return 45; }, nullptr, nullptr);
    EXPECT_EQ(toolbar->FloatRightX(), 45);
}

TEST_F(Toolbars, TheDocksPictureIsTiledFromItsParentsOriginUnderItsToolbars) {
    TBitmap picture;
    picture.SetWidth(5);
    picture.SetHeight(3);
    // Each pixel of the 5 x 3 picture gets its own colour, so a pixel read from the screen tells
    // which tile column and row was drawn there.
    const auto tileColour = [](int x, int y) { return TColor(RGB(40 * (x % 5) + 20, 60 * (y % 3) + 30, 90)); };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) picture.Canvas()->SetPixels(x, y, tileColour(x, y));
    dock->SetBoundLines(TDockBoundLines{blTop, blLeft});
    dock->SetBackground(&picture);
    TToolbarQy* toolbar = NewToolbar(dock);
    Button(toolbar, "A");
    toolbar->ArrangeContent();
    form->Show();
    // Painting happens through the message queue, so the queue is dispatched before any capture.
    DispatchQueuedMessages();

    // The colour shown at a point of the form's client area.
    const auto shown = [&](TPoint at) {
        RECT window;
        GetWindowRect(form->Handle(), &window);
        const TPoint origin = form->ClientToScreen(TPoint{0, 0});
        // The form's whole window is captured each time. A client point becomes a point of that
        // capture by adding the client origin's offset from the window's top-left.
        const HBITMAP shot = CaptureWindow(form->Handle());
        const HDC dc = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(dc, shot);
        const COLORREF colour = GetPixel(dc, origin.x - window.left + at.x, origin.y - window.top + at.y);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(shot);
        return colour;
    };
    // These are the toolbar's client origin and its window's corner in form client coordinates, so
    // that its frame and its client can be sampled.
    const TPoint bar = form->ScreenToClient(toolbar->ClientToScreen(TPoint{0, 0}));
    RECT barWindow;
    GetWindowRect(toolbar->Handle(), &barWindow);
    const TPoint barFrame = form->ScreenToClient(TPoint{barWindow.left, barWindow.top});
    const TPoint cases[] = {
        {toolbar->Left() + toolbar->Width() + 7, 4},  // the dock beside the toolbar
        {dock->Width() - 3, dock->Height() - 2},      // the dock's far corner
        {barFrame.x + 1, barFrame.y + 1},             // the toolbar's frame inside its edge
        {barFrame.x + 3, barFrame.y + 2},             // its drag handle
    };
    // Each sample must equal tileColour of its own form client coordinates, so the tiling runs on
    // without a break across the dock, the toolbar's frame and its handle.
    for (const TPoint& at : cases)
        EXPECT_EQ(shown(at), COLORREF(tileColour(at.x, at.y))) << "at " << at.x << "," << at.y;
    EXPECT_EQ(shown(TPoint{bar.x, bar.y}), COLORREF(ColorToRGB(clBtnFace))) << "the button covers the client";
    auto* button = static_cast<TToolbarButtonQy*>(toolbar->Controls(0));
    button->SetOpaque(false);
    DispatchQueuedMessages();
    EXPECT_EQ(shown(TPoint{bar.x, bar.y}), COLORREF(tileColour(bar.x, bar.y))) << "a button not opaque lets it show";

    // With a transparent background, pixels of the picture's bottom-left colour are drawn in the
    // dock's own colour.
    dock->SetBackgroundTransparent(true);
    DispatchQueuedMessages();
    // Worked: y = 8 falls in tile row 8 % 3 = 2, the bottom row, and x is a multiple of 5, which
    // is column 0. Subtracting 10 keeps the point off the dock's right end.
    const TPoint clear{(dock->Width() - 10) / 5 * 5, 3 * 2 + 2};  // a tile's bottom-left pixel
    EXPECT_EQ(shown(clear), COLORREF(ColorToRGB(clBtnFace))) << "the bottom-left colour shows the dock's colour";
    // One pixel to the right is column 1, whose colour differs from the bottom-left one, so the
    // tile still shows there.
    EXPECT_EQ(shown(TPoint{clear.x + 1, clear.y}), COLORREF(tileColour(1, 2)));
}

class DraggedToolbars : public Toolbars {
protected:
    // Besides the top dock from Docks there is a second dock at the bottom. The toolbar starts in
    // the top dock with three 30-wide buttons, and the form is shown and painted before each test
    // runs.
    void SetUp() override {
        Toolbars::SetUp();
        bottom = new TDockQy(form.get());
        bottom->SetParent(form.get());
        bottom->SetPosition(dpBottom);
        toolbar = NewToolbar(dock);
        for (const char* caption : {"一", "二", "三"}) Button(toolbar, caption);
        toolbar->ArrangeContent();
        form->Show();
        DispatchQueuedMessages();
    }
    // Presses on the drag handle, moves to a point of the form's client
    // area and lets go.
    void Drag(TPoint to, bool ctrl = false) {
        // The drag handle docked, the caption floating.
        const POINT handle = toolbar->Floating() ? POINT{20, -8} : POINT{-5, 10};
        // Ctrl goes down before the press and comes up only after the drop has been dispatched, so
        // it is held through the whole drag.
        if (ctrl) SimulateKey(VK_CONTROL, true);
        // The press uses toolbar client coordinates, while the move and the release use form
        // client coordinates.
        SimulateMouseButton(toolbar->Handle(), handle, VK_LBUTTON, true);
        SimulateMouseMove(form->Handle(), to);
        SimulateMouseButton(form->Handle(), to, VK_LBUTTON, false);
        DispatchQueuedMessages();
        if (ctrl) SimulateKey(VK_CONTROL, false);
        DispatchQueuedMessages();
    }

    TDockQy* bottom = nullptr;
    TToolbarQy* toolbar = nullptr;
};

// While the button is held, the outline is on the screen around the
// pointer, not only once the drag ends; on a real X server its few windows
// show the band inverted over the form.
TEST_F(DraggedToolbars, TheOutlineShowsWhileTheButtonIsHeld) {
    // The drop point is converted to screen coordinates so it can be compared with the screen
    // rectangles of the outline.
    const POINT to{300, 150};
    POINT screenTo = to;
    ClientToScreen(form->Handle(), &screenTo);
    RECT outline{0, 0, 0, 0};
    int shown = 0, inverted = 0, sideArea = 0;
    // A 1 ms timer fires while the drag is still going on and does the looking from inside it. It
    // disables itself first, so it runs once.
    TTimer look(nullptr);
    look.SetInterval(1);
    look.SetOnTimer([&](TObject*) {
        look.SetEnabled(false);
        std::vector<RECT> sides;
        // Every visible overlay window counts as one side of the outline, and their union gives
        // the outline's whole extent.
        for (const HWND overlay : DesktopOverlays()) {
            if (!IsWindowVisible(overlay)) continue;
            RECT r;
            GetWindowRect(overlay, &r);
            UnionRect(&outline, &outline, &r);
            sides.push_back(r);
        }
        shown = int(sides.size());
        // The X server shows what it was sent in its own time; on a busy
        // machine the first look may come before the band is all there.
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // Counts the pixels of the sides that show the inverse of the button face colour. More
        // than a quarter of the side area ends the wait; otherwise the screen is captured again
        // after 50 ms, up to 20 times.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const HeldBitmap screen(CaptureScreen());
            if (!screen.Held()) break;
            inverted = sideArea = 0;
            for (const RECT& r : sides) {
                inverted += screen.Count(r, ~face & 0xFFFFFF);
                sideArea += (r.right - r.left) * (r.bottom - r.top);
            }
            SaveScreenScreenshot(ScreenshotDir() + "screen-toolbar-drag.png");
            if (inverted * 4 > sideArea) break;
            Sleep(50);
        }
        // The release is sent from inside the timer, so the drag ends only after the looking is
        // done.
        SimulateMouseButton(form->Handle(), to, VK_LBUTTON, false);
    });
    // Only the press is sent here; the drag runs while the messages are dispatched, until the
    // timer sends its release.
    SimulateMouseButton(toolbar->Handle(), POINT{-5, 10}, VK_LBUTTON, true);
    SimulateMouseMove(form->Handle(), to);
    DispatchQueuedMessages();
    EXPECT_EQ(shown, 4) << "the four sides of the outline, a window each, however the band is patterned";
    if (UnderRealX()) {
        EXPECT_GT(inverted * 4, sideArea) << "the band shows inverted on the screen";
    }
    EXPECT_TRUE(PtInRect(&outline, screenTo)) << "around the pointer";
    EXPECT_TRUE(toolbar->Floating()) << "and the drop still lands";
    EXPECT_TRUE(DesktopOverlays().empty()) << "the outline was erased";
}

TEST_F(DraggedToolbars, ADragMovesTheToolbarToAnotherDockOrFloatsIt) {
    ASSERT_EQ(toolbar->DockedTo(), dock);
    // A point 5 pixels above the client's bottom lands on the bottom dock. Its height of 27 is a
    // 23-high button row plus the frame's 4.
    Drag(TPoint{100, form->ClientHeight() - 5});
    EXPECT_EQ(toolbar->DockedTo(), bottom);
    EXPECT_EQ(dock->Height(), 0);
    EXPECT_EQ(bottom->Height(), 27);
    EXPECT_TRUE(DesktopOverlays().empty()) << "the outline was erased";

    // A point away from both docks floats the toolbar; floating, its client is 2 + 23 + 1 high.
    Drag(TPoint{300, 150});
    EXPECT_TRUE(toolbar->Floating());
    EXPECT_EQ(bottom->Height(), 0);
    EXPECT_EQ(toolbar->ClientHeight(), 2 + 23 + 1);

    Drag(TPoint{100, 2});
    EXPECT_EQ(toolbar->DockedTo(), dock) << "dropped at the top edge";
}

TEST_F(DraggedToolbars, CtrlSuppressesDockingAndACannotFloatToolbarStays) {
    Drag(TPoint{100, form->ClientHeight() - 5}, true);
    EXPECT_TRUE(toolbar->Floating()) << "Ctrl held: no dock takes it";

    // The toolbar is docked again by code, and dmCannotFloat then forbids floating.
    toolbar->SetDockedTo(dock);
    toolbar->SetDockMode(dmCannotFloat);
    Drag(TPoint{300, 150});
    EXPECT_EQ(toolbar->DockedTo(), dock) << "released away from every dock: stays";
}

TEST_F(DraggedToolbars, DroppedPastADocksLastRowItOpensANewRow) {
    // A second toolbar keeps row 0 of the top dock, which is 27 high, so y 28 lies just below the
    // dock's last row.
    TToolbarQy* other = NewToolbar(dock);
    Button(other, "四");
    other->ArrangeContent();
    Drag(TPoint{100, form->ClientHeight() - 5});
    ASSERT_EQ(toolbar->DockedTo(), bottom);
    ASSERT_EQ(dock->Height(), 27);
    Drag(TPoint{100, 28});
    EXPECT_EQ(toolbar->DockedTo(), dock);
    EXPECT_EQ(toolbar->DockRow(), 1);
    EXPECT_EQ(dock->Height(), 2 * 27);
}

TEST_F(DraggedToolbars, ACannotFloatToolbarAwayFromTheDocksShowsTheNoEntryCursor) {
    toolbar->SetDockMode(dmCannotFloat);
    // Asked on the way back to a dock, the cursor still shows what the
    // move away from every dock chose.
    HCURSOR shown = 0;
    // The handler records the cursor at the moment the bottom dock is asked to take the toolbar;
    // it leaves the request itself unchanged.
    bottom->OnRequestDock = [&](TObject*, TCustomToolWindowQy*, bool&) { shown = GetCursor(); };
    // The move goes away from both docks first, and only then onto the bottom dock.
    const POINT handle{-5, 10}, away{300, 150}, onBottom{100, form->ClientHeight() - 5};
    SimulateMouseButton(toolbar->Handle(), handle, VK_LBUTTON, true);
    SimulateMouseMove(form->Handle(), away);
    SimulateMouseMove(form->Handle(), onBottom);
    SimulateMouseButton(form->Handle(), onBottom, VK_LBUTTON, false);
    DispatchQueuedMessages();
    EXPECT_EQ(shown, LoadCursor(0, IDC_NO));
    EXPECT_EQ(toolbar->DockedTo(), bottom) << "it may still change docks";
    EXPECT_NE(GetCursor(), LoadCursor(0, IDC_NO)) << "the cursor comes back";
}

TEST_F(DraggedToolbars, ADoubleClickFloatsItAndAnotherDocksItBack) {
    const POINT handle{-5, 10};
    // The first click and the press and release that follow on the drag handle make a double
    // click. The handle is in client coordinates to the left of the buttons.
    SimulateClick(toolbar->Handle(), handle);
    SimulateMouseButton(toolbar->Handle(), handle, VK_LBUTTON, true);
    DispatchQueuedMessages();
    SimulateMouseButton(toolbar->Handle(), handle, VK_LBUTTON, false);
    DispatchQueuedMessages();
    ASSERT_TRUE(toolbar->Floating());
    EXPECT_EQ(dock->Height(), 0);
    SaveWindowScreenshot(toolbar->Handle(), ScreenshotDir() + "toolbar-floating.png");

    // Floating, the toolbar takes the double click on its caption, above the client area.
    const POINT caption{20, -8};
    SimulateClick(toolbar->Handle(), caption);
    SimulateMouseButton(toolbar->Handle(), caption, VK_LBUTTON, true);
    DispatchQueuedMessages();
    SimulateMouseButton(toolbar->Handle(), caption, VK_LBUTTON, false);
    DispatchQueuedMessages();
    EXPECT_EQ(toolbar->DockedTo(), dock) << "back on its last dock";
}

TEST_F(DraggedToolbars, ItIsHiddenWhileItChangesDockAndShownAgainAfter) {
    std::vector<bool> visibleWhileChanging;
    // Called during each change of dock; it records whether the window was visible at that moment.
    toolbar->OnDockChangingHidden = [&](TObject*, TDockQy*) {
        visibleWhileChanging.push_back(IsWindowVisible(toolbar->Handle()) != FALSE);
    };
    toolbar->SetDockedTo(bottom);
    EXPECT_TRUE(IsWindowVisible(toolbar->Handle()));
    toolbar->SetDockedTo(nullptr);
    ASSERT_TRUE(toolbar->Floating());
    EXPECT_TRUE(IsWindowVisible(toolbar->Handle()));
    toolbar->SetDockedTo(dock);
    EXPECT_TRUE(IsWindowVisible(toolbar->Handle()));
    EXPECT_EQ(visibleWhileChanging, (std::vector<bool>{false, false, false})) << "docked, floating, docked";
}

TEST_F(DraggedToolbars, AFloatingToolbarIsKeptInsideTheWorkArea) {
    const RECT area{50, 40, 700, 500};
    // The work area is replaced for this test and restored at its end. As the only monitor's area,
    // it is the answer for every point and rectangle.
    SetWorkAreaForTesting(&area);
    EXPECT_EQ(PrimaryWorkArea(), TRect(area));
    EXPECT_EQ(WorkAreaOfPoint(TPoint{900, 900}), TRect(area)) << "one monitor: its work area";
    EXPECT_EQ(WorkAreaOfRect(TRect(0, 0, 10, 10)), TRect(area));

    toolbar->SetDockedTo(nullptr);
    const int w = toolbar->Width(), h = toolbar->Height();
    toolbar->SetBounds(690, 10, w, h);
    // KeepOnScreen(true) accepts a toolbar that is partly inside, while false requires it to be
    // wholly inside. Since 690 + w passes 700, the left becomes 700 - w, and the top of 10 is
    // raised to 40.
    toolbar->KeepOnScreen(true);
    EXPECT_EQ(toolbar->BoundsRect(), TRect(690, 10, 690 + w, 10 + h)) << "partly inside: left alone";
    toolbar->KeepOnScreen(false);
    EXPECT_EQ(toolbar->BoundsRect(), TRect(700 - w, 40, 700, 40 + h));
    // A toolbar wholly outside is moved even with true, here into the bottom-right corner.
    toolbar->SetBounds(900, 700, w, h);
    toolbar->KeepOnScreen(true);
    EXPECT_EQ(toolbar->BoundsRect(), TRect(700 - w, 500 - h, 700, 500));
    SetWorkAreaForTesting(nullptr);
}

TEST_F(DraggedToolbars, TheCloseButtonHidesItUnlessTheQueryVetoes) {
    toolbar->SetDockedTo(nullptr);
    DispatchQueuedMessages();
    bool veto = true;
    int closed = 0;
    // The query's answer decides whether the close goes ahead, and OnClose counts the closes that
    // happen.
    toolbar->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = !veto; };
    toolbar->OnClose = [&](TObject*) { ++closed; };
    RECT window;
    GetWindowRect(toolbar->Handle(), &window);
    const TPoint origin = toolbar->ClientOrigin();
    const int border = GetSystemMetrics(SM_CXSIZEFRAME);
    // The close button is taken 6 pixels in from the top-right corner inside the sizing frame,
    // then turned into client coordinates, so y is negative: above the client.
    const POINT close{window.right - border - 6 - origin.x, window.top + border + 6 - origin.y};
    SimulateClick(toolbar->Handle(), close);
    DispatchQueuedMessages();
    EXPECT_TRUE(toolbar->Visible()) << "vetoed";
    veto = false;
    SimulateClick(form->Handle(), POINT{300, 300});  // not a double click
    SimulateClick(toolbar->Handle(), close);
    DispatchQueuedMessages();
    EXPECT_FALSE(toolbar->Visible());
    EXPECT_EQ(closed, 1);
}

TEST_F(DraggedToolbars, AFloatingToolbarResizedByItsEdgeSnapsToTheLayoutsItsItemsAllow) {
    toolbar->SetDockedTo(nullptr);
    DispatchQueuedMessages();
    ASSERT_TRUE(toolbar->Floating());
    const int oneLine = toolbar->Width();
    RECT window;
    GetWindowRect(toolbar->Handle(), &window);
    // At the bottom-right corner the hit test answers HTBOTTOM, not a corner code.
    EXPECT_EQ(SendMessage(toolbar->Handle(), WM_NCHITTEST, 0, MAKELPARAM(window.right - 1, window.bottom - 1)),
              LRESULT(HTBOTTOM))
        << "a toolbar has four sizing zones, no corners";
    // Presses on the right sizing border (each time a little lower, so that
    // no press makes a double click), moves by `by` and lets go.
    int y = 4;
    // Each press starts 2 pixels inside the right edge, in client coordinates, and y grows by 3
    // with each press.
    const auto dragRightEdge = [&](int by) {
        const POINT from{toolbar->BoundsRect().right - 2 - toolbar->ClientOrigin().x, y += 3};
        const POINT to{from.x + by, from.y};
        SimulateMouseMove(toolbar->Handle(), from);
        SimulateMouseButton(toolbar->Handle(), from, VK_LBUTTON, true);
        SimulateMouseMove(toolbar->Handle(), to);
        SimulateMouseButton(toolbar->Handle(), to, VK_LBUTTON, false);
        DispatchQueuedMessages();
    };
    // A move of -8 stays within snap distance of the one-line width. A move of -20 asks for less,
    // so the toolbar takes two buttons a line (two rows with no separator gap), stored as
    // FloatRightX 68.
    dragRightEdge(-8);
    EXPECT_EQ(toolbar->Width(), oneLine) << "within the snap distance";
    dragRightEdge(-20);
    EXPECT_EQ(toolbar->ClientWidth(), 4 + 60 + 4) << "two buttons a line";
    EXPECT_EQ(toolbar->ClientHeight(), 2 + 23 + 23 + 1);
    EXPECT_EQ(toolbar->FloatRightX(), 4 + 60 + 4);
    dragRightEdge(-1);
    EXPECT_EQ(toolbar->ClientWidth(), 4 + 60 + 4) << "a wrapped size snaps too";
    // From 68, a move of -20 asks for 48, which is below the two-a-line layout, so it takes one
    // button a line at 38, three rows high.
    dragRightEdge(-20);
    EXPECT_EQ(toolbar->ClientWidth(), 4 + 30 + 4) << "a wish below a layout takes the next smaller one";
    EXPECT_EQ(toolbar->ClientHeight(), 2 + 23 + 23 + 23 + 1);
    // Widening past one line snaps back to one line, which is stored as FloatRightX 0.
    dragRightEdge(200);
    EXPECT_EQ(toolbar->Width(), oneLine) << "never past one line";
    EXPECT_EQ(toolbar->FloatRightX(), 0);
    EXPECT_TRUE(DesktopOverlays().empty()) << "the outline was erased";
}

// ---- the button ------------------------------------------------------------------------------

TEST_F(DraggedToolbars, AButtonLightsUpPressesAndTogglesInItsGroup) {
    auto* first = static_cast<TToolbarButtonQy*>(toolbar->Controls(0));
    auto* second = static_cast<TToolbarButtonQy*>(toolbar->Controls(1));
    auto* third = static_cast<TToolbarButtonQy*>(toolbar->Controls(2));
    int clicks = 0;
    first->SetOnClick([&](TObject*) { ++clicks; });
    // The first and second buttons form group 1. The third is disabled before painting, so its
    // caption can be sampled.
    for (TToolbarButtonQy* b : {first, second}) b->SetGroupIndex(1);
    third->SetEnabled(false);
    EXPECT_EQ(third->State(), tbsDisabled);
    DispatchQueuedMessages();
    // A disabled caption is embossed: highlight and shadow, nothing darker.
    const HBITMAP shot = CaptureWindow(toolbar->Handle());
    const HDC shotDC = CreateCompatibleDC(0);
    const HGDIOBJ oldShot = SelectObject(shotDC, shot);
    const TPoint at = toolbar->ClientOrigin();
    RECT window;
    GetWindowRect(toolbar->Handle(), &window);
    // Within the third button's rectangle of the capture, shadow counts pixels that are exactly
    // clBtnShadow, and dark counts pixels whose channel sum is below 300.
    int shadow = 0, dark = 0;
    for (int y = third->Top(); y < third->Top() + third->Height(); ++y)
        for (int x = third->Left(); x < third->Left() + third->Width(); ++x) {
            const COLORREF c = GetPixel(shotDC, at.x - window.left + x, at.y - window.top + y);
            shadow += c == COLORREF(ColorToRGB(clBtnShadow));
            dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100;
        }
    SelectObject(shotDC, oldShot);
    DeleteDC(shotDC);
    DeleteObject(shot);
    EXPECT_GT(shadow, 0);
    EXPECT_EQ(dark, 0);

    // The point (5,5) lies in the first button, which spans 0 to 30.
    SimulateMouseMove(toolbar->Handle(), POINT{5, 5});
    DispatchQueuedMessages();
    EXPECT_EQ(first->State(), tbsMouseIn);
    SimulateMouseButton(toolbar->Handle(), POINT{5, 5}, VK_LBUTTON, true);
    DispatchQueuedMessages();
    EXPECT_EQ(first->State(), tbsDown);
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "toolbar-pressed.png"));
    SimulateMouseButton(toolbar->Handle(), POINT{5, 5}, VK_LBUTTON, false);
    DispatchQueuedMessages();
    EXPECT_EQ(clicks, 1);
    // A grouped button stays down after its click.
    EXPECT_TRUE(first->Down());

    // The point (35,5) lies in the second button.
    SimulateClick(toolbar->Handle(), POINT{35, 5});
    DispatchQueuedMessages();
    EXPECT_TRUE(second->Down());
    EXPECT_FALSE(first->Down()) << "one down in a group";
    SimulateClick(toolbar->Handle(), POINT{35, 5});
    DispatchQueuedMessages();
    EXPECT_TRUE(second->Down()) << "without AllowAllUp the down one stays down";
    second->SetAllowAllUp(true);
    SimulateClick(toolbar->Handle(), POINT{35, 5});
    DispatchQueuedMessages();
    EXPECT_FALSE(second->Down());
}

TEST_F(DraggedToolbars, ASplitButtonOpensItsMenuOnlyFromTheArrowPart) {
    auto* split = static_cast<TToolbarButtonQy*>(toolbar->Controls(1));
    // DropdownAlways and DropdownCombo add a 9-wide arrow part plus 2 more to the width.
    split->SetDropdownAlways(true);
    split->SetDropdownCombo(true);
    EXPECT_EQ(split->Width(), 30 + 9 + 2) << "widened by the arrow part";
    toolbar->ArrangeContent();
    DispatchQueuedMessages();
    int clicks = 0, dropdowns = 0;
    split->SetOnClick([&](TObject*) { ++clicks; });
    // The handler counts each dropdown and keeps the menu from showing by clearing showMenu.
    split->OnDropdown = [&](TObject*, bool& showMenu, bool&) {
        ++dropdowns;
        showMenu = false;
    };
    const int left = split->Left(), top = split->Top() + 5;
    SimulateClick(toolbar->Handle(), POINT{left + 5, top});
    DispatchQueuedMessages();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dropdowns, 0) << "the button part only clicks";
    // The offset 30 + 5 is past the 30-wide button part, in the arrow part.
    SimulateClick(toolbar->Handle(), POINT{left + 30 + 5, top});
    DispatchQueuedMessages();
    EXPECT_EQ(clicks, 1) << "the arrow part does not click";
    EXPECT_EQ(dropdowns, 1);

    // A press on the button while its menu is open closes the menu and
    // does not open it again.
    std::unique_ptr<TPopupMenu> menu{TPopupMenu::Create(nullptr)};
    auto* item = new TMenuItem(menu.get());
    item->SetCaption("一项");
    menu->Items()->Add(item);
    split->SetDropdownMenu(menu.get());
    split->OnDropdown = [&](TObject*, bool&, bool&) { ++dropdowns; };
    SimulateClick(toolbar->Handle(), POINT{left + 30 + 5, top});
    SimulateClick(toolbar->Handle(), POINT{left + 30 + 5, top + 3});
    DispatchQueuedMessages();
    // One earlier dropdown plus one for these two presses: only the first press opened the menu.
    EXPECT_EQ(dropdowns, 2);
    split->SetDropdownMenu(nullptr);

    // A width of 3 is raised to 7, and the button's width follows: 30 + 7 + 2.
    split->SetDropdownArrowWidth(3);
    EXPECT_EQ(split->DropdownArrowWidth(), 7);
    EXPECT_EQ(split->Width(), 30 + 7 + 2);
    split->SetDropdownCombo(false);
    EXPECT_EQ(split->Width(), 30);
}

}  // namespace

namespace {

// The frame repaints of that kind waiting in the queue, with their parts.
std::vector<LPARAM> QueuedRepaints(HWND window, UINT message) {
    // Takes every waiting message of that kind for the window out of the queue and records its
    // lParam. It then posts them back with wParam 0, so the caller sees the waiting parts while
    // the queue keeps the same number of messages.
    std::vector<LPARAM> parts;
    MSG msg;
    while (PeekMessage(&msg, window, message, message, PM_REMOVE)) parts.push_back(msg.lParam);
    for (LPARAM p : parts) PostMessage(window, message, 0, p);
    return parts;
}

}  // namespace

TEST_F(DraggedToolbars, FrameRepaintsWaitInTheQueueAsOneMessage) {
    constexpr UINT docked = TCustomToolWindowQy::WM_DOCKEDFRAMEREPAINT;
    constexpr UINT floating = TCustomToolWindowQy::WM_FLOATINGFRAMEREPAINT;
    // Two docked requests made before dispatch leave a single message waiting.
    toolbar->RequestDockedFrameRepaint();
    toolbar->RequestDockedFrameRepaint();
    EXPECT_EQ(QueuedRepaints(toolbar->Handle(), docked).size(), 1u);
    DispatchQueuedMessages();
    EXPECT_TRUE(QueuedRepaints(toolbar->Handle(), docked).empty());

    Drag(TPoint{300, 150});
    ASSERT_TRUE(toolbar->Floating());
    DispatchQueuedMessages();
    // Two floating requests for different parts merge into one message whose lParam ORs the parts
    // together.
    toolbar->RequestFloatingFrameRepaint(TCustomToolWindowQy::FramePartCaption);
    toolbar->RequestFloatingFrameRepaint(TCustomToolWindowQy::FramePartCloseButton);
    EXPECT_EQ(QueuedRepaints(toolbar->Handle(), floating),
              (std::vector<LPARAM>{TCustomToolWindowQy::FramePartCaption | TCustomToolWindowQy::FramePartCloseButton}));
    // A wParam of 1 asks for the whole frame to be painted.
    SendMessage(toolbar->Handle(), WM_NCPAINT, 1, 0);
    EXPECT_TRUE(QueuedRepaints(toolbar->Handle(), floating).empty()) << "a whole frame paint takes the waiting parts";

    toolbar->SetVisible(false);
    DispatchQueuedMessages();
    toolbar->RequestFloatingFrameRepaint(TCustomToolWindowQy::FramePartBorder);
    EXPECT_TRUE(QueuedRepaints(toolbar->Handle(), floating).empty()) << "nothing for a hidden window";
}

TEST(ToolWindowCaption, ATooLongCaptionLosesCharactersBeforeTheDots) {
    int argc = 0;
    StartGraphicsPlatform(argc, nullptr);  // the caption is measured
    const HDC dc = CreateCompatibleDC(0);
    SIZE dots{}, whole{};
    GetTextExtentPoint32(dc, "...", 3, &dots);
    // The 10 is the caption's length in bytes, which is what the measuring call takes.
    GetTextExtentPoint32(dc, "预览工具栏", 10, &whole);
    // At exactly its own width the caption comes back unchanged; one pixel less cuts it.
    EXPECT_EQ(FitCaptionText(dc, "预览工具栏", whole.cx), "预览工具栏");
    const AnsiString cut = FitCaptionText(dc, "预览工具栏", whole.cx - 1);
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ((cut.size() - 3) % 2, 0u) << "never half a double-byte character";
    SIZE shown{};
    GetTextExtentPoint32(dc, cut.c_str(), int(cut.size()), &shown);
    EXPECT_LE(shown.cx, whole.cx - 1);
    EXPECT_EQ(FitCaptionText(dc, "ABCDEFGH", 1), "A...") << "four characters are kept at least";
    // With a double-byte caption, the cut at width 1 keeps one whole double-byte character before
    // the dots.
    EXPECT_EQ(FitCaptionText(dc, "预览工具栏", 1), "预...");
    DeleteDC(dc);
}

TEST_F(DraggedToolbars, AFloatingToolbarHidesWithItsFormAndAnInactiveApplication) {
    Drag(TPoint{300, 150});
    ASSERT_TRUE(toolbar->Floating());
    ASSERT_TRUE(IsWindowVisible(toolbar->Handle()));
    SetActiveWindow(form->Handle());
    // Deactivating the application hides the floating window while the Visible property stays
    // true; activating it shows the window again.
    ApplicationActivated(false);
    EXPECT_FALSE(IsWindowVisible(toolbar->Handle()));
    EXPECT_TRUE(toolbar->Visible()) << "only its window goes";
    ApplicationActivated(true);
    EXPECT_TRUE(IsWindowVisible(toolbar->Handle()));

    // With HideWhenInactive off, deactivation only draws the caption as inactive.
    toolbar->SetHideWhenInactive(false);
    ApplicationActivated(false);
    EXPECT_TRUE(IsWindowVisible(toolbar->Handle()));
    EXPECT_TRUE(toolbar->CaptionInactive());
    ApplicationActivated(true);
    EXPECT_FALSE(toolbar->CaptionInactive());

    form->Hide();
    EXPECT_FALSE(IsWindowVisible(toolbar->Handle())) << "on top of its parent form, it goes with it";
    form->Show();
    EXPECT_TRUE(IsWindowVisible(toolbar->Handle()));
    toolbar->SetDockedTo(dock);
    EXPECT_TRUE(IsWindowVisible(toolbar->Handle()));
}

TEST_F(DraggedToolbars, AFloatingToolbarIsOwnedByItsFormOrTheApplicationAndKeptAboveIt) {
    toolbar->SetDockedTo(nullptr);
    DispatchQueuedMessages();
    const HWND bar = toolbar->Handle();
    EXPECT_EQ(GetWindow(bar, GW_OWNER), form->Handle());
    EXPECT_FALSE(GetWindowLongPtr(bar, GWL_EXSTYLE) & WS_EX_TOPMOST) << "its owner is not topmost";

    // In fmOnTopOfAllForms the owner becomes the Application window, and the toolbar is topmost
    // while it is enabled.
    toolbar->SetFloatingMode(fmOnTopOfAllForms);
    EXPECT_EQ(GetWindow(bar, GW_OWNER), Application->Handle());
    EXPECT_TRUE(GetWindowLongPtr(bar, GWL_EXSTYLE) & WS_EX_TOPMOST) << "enabled: on top of every form";
    // Disabled, it loses topmost; it is enabled again before the test moves on.
    EnableWindow(bar, FALSE);
    EXPECT_FALSE(GetWindowLongPtr(bar, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EnableWindow(bar, TRUE);

    std::unique_ptr<TForm> other{TForm::Create(nullptr, 0)};
    other->SetBounds(150, 150, 200, 100);
    other->Show();
    DispatchQueuedMessages();
    toolbar->SetFloatingMode(fmOnTopOfParentForm);
    EXPECT_EQ(GetWindow(bar, GW_OWNER), form->Handle());
    EXPECT_FALSE(GetWindowLongPtr(bar, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // GW_HWNDNEXT of other names the window directly below other in the z-order.
    EXPECT_EQ(GetWindow(other->Handle(), GW_HWNDNEXT), bar) << "right below the window above its form";

    // The form's window goes and comes back: the floating parent holds the
    // toolbar meanwhile, and the new window owns it once it shows.
    form->RecreateWnd();
    form->HandleNeeded();
    DispatchQueuedMessages();
    ASSERT_TRUE(IsWindow(bar));
    // The deactivation and reactivation are what hand the toolbar over to the form's new window
    // here.
    ApplicationActivated(false);
    ApplicationActivated(true);
    EXPECT_EQ(GetWindow(bar, GW_OWNER), form->Handle());
}

TEST_F(DraggedToolbars, AHeldRepeatingButtonClicksOnTheClockOnlyOverItself) {
    // The clock is frozen and moves only through AdvanceClock, so the timer delays are counted
    // exactly.
    FrozenClockScope clock(EncodeDate(2026, 12, 11));
    auto* first = static_cast<TToolbarButtonQy*>(toolbar->Controls(0));
    first->SetRepeating(true);
    int clicks = 0;
    first->SetOnClick([&](TObject*) { ++clicks; });
    const auto wait = [](int ms) {
        AdvanceClock(ms);
        DispatchQueuedMessages();
    };
    SimulateMouseMove(toolbar->Handle(), POINT{5, 5});
    SimulateMouseButton(toolbar->Handle(), POINT{5, 5}, VK_LBUTTON, true);
    DispatchQueuedMessages();
    EXPECT_EQ(clicks, 1) << "at once on the press";
    // 399 ms leaves the clock one short of the 400 ms repeat delay. The first repeat comes at 400,
    // then one every 100 ms, giving counts of 2, 3 and 4.
    wait(399);
    EXPECT_EQ(clicks, 1);
    wait(1);
    EXPECT_EQ(clicks, 2) << "after the repeat delay";
    wait(100);
    wait(100);
    EXPECT_EQ(clicks, 4) << "then every repeat interval";

    // The point (65,5) lies in the third button, which spans 60 to 90.
    SimulateMouseMove(toolbar->Handle(), POINT{65, 5});  // over the third button
    DispatchQueuedMessages();
    wait(100);
    wait(100);
    EXPECT_EQ(clicks, 4) << "off the button it waits";
    SimulateMouseMove(toolbar->Handle(), POINT{5, 5});
    DispatchQueuedMessages();
    wait(100);
    EXPECT_EQ(clicks, 5) << "back over it, it goes on";
    SimulateMouseButton(toolbar->Handle(), POINT{5, 5}, VK_LBUTTON, false);
    DispatchQueuedMessages();
    wait(500);
    EXPECT_EQ(clicks, 5) << "no click on release and none after";
}

TEST_F(DraggedToolbars, PrintingADockedToolbarDrawsItsFrameAndChildWindowsInPlace) {
    auto* swatch = new TPanel(form.get());
    swatch->SetBevelOuter(bvNone);
    swatch->SetColor(clRed);
    swatch->SetWidth(16);
    swatch->SetParent(toolbar);
    auto* edit = new TEditQy(form.get());
    edit->SetWidth(40);
    edit->SetText("88");
    edit->SetParent(toolbar);
    toolbar->ArrangeContent();
    DispatchQueuedMessages();
    const int w = toolbar->Width(), h = toolbar->Height();
    const HDC screen = GetDC(0);
    const HDC dc = CreateCompatibleDC(screen);
    // A memory bitmap the size of the toolbar's window, compatible with the screen, receives what
    // WM_PRINT draws: the frame, the client, the background and the child windows.
    const HBITMAP printed = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    const HGDIOBJ old = SelectObject(dc, printed);
    SendMessage(toolbar->Handle(), WM_PRINT, WPARAM(dc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    const HBITMAP shown = CaptureWindow(toolbar->Handle());
    const HDC shownDC = CreateCompatibleDC(0);
    const HGDIOBJ oldShown = SelectObject(shownDC, shown);
    // The middle of the red swatch is converted from toolbar client coordinates to coordinates
    // inside the toolbar's window, which is how the printed bitmap is laid out.
    POINT at{swatch->Left() + 8, swatch->Top() + 4};
    ClientToScreen(toolbar->Handle(), &at);
    RECT r;
    GetWindowRect(toolbar->Handle(), &r);
    at = POINT{at.x - r.left, at.y - r.top};
    EXPECT_EQ(GetPixel(dc, at.x, at.y), RGB(255, 0, 0)) << "the child window at its place";
    // The window's two corners, a frame point at the left middle and the swatch must match the
    // on-screen capture.
    for (const POINT p : {POINT{0, 0}, POINT{w - 1, h - 1}, POINT{4, h / 2}, at})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), GetPixel(shownDC, p.x, p.y)) << "as shown at " << p.x << "," << p.y;
    // The flat edit prints its frame and its text as it shows them.
    const POINT editAt{at.x - swatch->Left() + edit->Left(), at.y - swatch->Top() + edit->Top()};
    // The edit's whole area must match the capture pixel for pixel, and some pure black pixels
    // must show its text.
    int differing = 0, dark = 0;
    for (int y = 0; y < edit->Height(); ++y)
        for (int x = 0; x < edit->Width(); ++x) {
            const COLORREF printedColour = GetPixel(dc, editAt.x + x, editAt.y + y);
            differing += printedColour != GetPixel(shownDC, editAt.x + x, editAt.y + y);
            dark += printedColour == RGB(0, 0, 0);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(dark, 0) << "the text";
    SelectObject(shownDC, oldShown);
    DeleteDC(shownDC);
    DeleteObject(shown);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(printed);
}

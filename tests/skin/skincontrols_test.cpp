// Scroll-bar, edit, combo-box, date, spin, track-bar, progress, tab and
// header painters against a fixture skin whose element frames are flat
// colours: which frame lands where, what the mapping chooses, and what the
// painters do with presses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/comctrls_range.h"
#include "platform/ui/comctrls_updown.h"
#include "platform/ui/grids.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/ui/stdctrls_scrollbar.h"
#include "platform/win/commctrl.h"
#include "skin/WinSubClassBoxes.h"
#include "skin/WinSubClassEdit.h"
#include "skin/WinSubClassRange.h"
#include "skin/WinSubClassScroll.h"
#include "skin/WinSubClassTabs.h"
#include "support/temp_dir.h"
#include "tests/platform/win/held_drag.h"
#include "tests/skin/skinwindow_fixture.h"
#include "tests/support/gone_watch.h"

namespace {

// Gives each element kind its own red level and each frame its own green and blue, so a pixel read
// from a picture tells which frame of which image landed there. For example, Shade(kCombo, 1) is
// RGB(160, 20, 193) and Shade(kCombo, 4) is RGB(160, 50, 172).
COLORREF Shade(int kind, int frame) { return RGB(40 * kind, 10 + 10 * frame, 200 - 7 * frame); }

// Count cells of Width x Height, cell i (from 1) the flat colour Shade(kind, i).
TSkinMember Cells(const char* name, int kind, int count, int width, int height) {
    // The cells sit side by side in one strip, so the strip is Count * Width wide and one cell
    // high; the last argument is the image's starting fill.
    TArtImage image(count * width, height, 0);
    // Cell i covers columns Width * i up to Width * i + Width. For a combo strip of 4 cells 17
    // wide, the second cell spans x 17 to 33 and takes Shade(kCombo, 2).
    for (int i = 0; i < count; ++i) image.Fill(TRect{width * i, 0, width * i + width, height}, Shade(kind, i + 1));
    return {name, WriteBmp24(image)};
}

// These numbers are the red factor in Shade, so every image of the fixture skin differs in red
// from the others. kHeader is given as 10 explicitly, which is also where it would fall after
// kPane.
enum Kind { kArrows = 1, kTrack, kThumb, kCombo, kSpin, kProgress, kChunk, kTabs, kPane, kHeader = 10 };

// The tab cells with their outer edge (the top row) marked, to see where a
// turned strip puts it.
constexpr COLORREF kTabEdge = RGB(9, 9, 99);
// Builds the same five 30 x 21 tab cells as Cells would, then paints over part of them.
TSkinMember MarkedTabs() {
    TArtImage image(5 * 30, 21, 0);
    for (int i = 0; i < 5; ++i) image.Fill(TRect{30 * i, 0, 30 * i + 30, 21}, Shade(kTabs, i + 1));
    // The marker is two rows tall and runs across all five cells, so whichever frame a tab uses,
    // its outer edge carries kTabEdge.
    image.Fill(TRect{0, 0, 5 * 30, 2}, kTabEdge);
    return {"tabs.bmp", WriteBmp24(image)};
}

// A printf format, not a finished description: LoadWith fills the single %d (the progress Style)
// before appending it to the fixture's base description. Each Image or Bitmap line names a member
// that LoadWith adds to the package.
const char* const kControls = R"(
[Scrollbar]
Image=arrows.bmp
[VertScroll]
Image=vtrack.bmp
[HorzScroll]
Image=htrack.bmp
[VertScrollThumb]
Image=vthumb.bmp
[HorzScrollThumb]
Image=hthumb.bmp
[ComboButton]
Image=combo.bmp
[UpDown.Vert]
Image=spin.bmp
[Progress]
Bitmap=progress.bmp
Style=%d
[Progress.Chunk]
Image=chunk.bmp
Tile=1
[Tabs]
Image=tabs.bmp
Style=1
[Tab.Pane]
Image=pane.bmp
[Headerbar]
Image=header.bmp
)";

// What the stand-in range controls answer.
struct TStandIn {
    // The defaults describe a range of 0 to 100 at position 0, with the thumb at x 10 to 20. Tests
    // overwrite the shared standIn before they create a window, because StandInProc reads it on
    // every query.
    int low = 0, high = 100, position = 0;
    RECT thumb{10, 2, 20, 18};
} standIn;

LRESULT StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case PBM_GETRANGE:
        // The range is written only when a PBRANGE is passed. The return value follows the
        // progress-bar convention: a nonzero wParam asks for the low end and zero asks for the
        // high end.
        if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{standIn.low, standIn.high};
        return wParam ? standIn.low : standIn.high;
    case PBM_GETPOS:
        return standIn.position;
    case TBM_GETTHUMBRECT:
        *reinterpret_cast<RECT*>(lParam) = standIn.thumb;
        // The thumb rectangle comes from standIn, so a test can move the thumb; the channel
        // rectangle below is always the same.
        return 0;
    case TBM_GETCHANNELRECT:
        *reinterpret_cast<RECT*>(lParam) = RECT{4, 8, 96, 12};
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Registered once during static initialisation, so every test can create "SkinStandIn" windows
// without a setup step.
const ATOM standInClass = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = &StandInProc;
    wc.lpszClassName = "SkinStandIn";
    return RegisterClass(&wc);
}();

// Every test starts from the fixture skin, built in memory from flat-colour cells, so each pixel
// can be traced to one frame of one image.
class SkinControlTest : public SkinWindowTest {
protected:
    // The base setup runs first, and then the skin is replaced by one built with progress style 0
    // and plain tab cells, with scroll-bar images included.
    void SetUp() override {
        SkinWindowTest::SetUp();
        LoadWith(0);
    }
    // The fixture's controls; without scroll bars the description still
    // names their images, which the package then lacks.
    void LoadWith(int progressStyle, bool markedTabs = false, bool scrollBars = true) {
        // Room for the formatted kControls text. The only substitution is one small integer, so
        // the formatted text stays close to the length of the format.
        char extra[2048];
        std::snprintf(extra, sizeof extra, kControls, progressStyle);
        // The fixture's base description comes first and the control sections are appended after
        // it, all in one ini member.
        const std::string description = std::string(kDescription) + extra;
        // The progress image has two cells for style 0 and one cell for style 1. The tests below
        // read frame 1 as the empty part and frame 2 as the filled part of style 0, and use the
        // separate chunk image for style 1.
        std::vector<TSkinMember> members = {
            {"fixture.ini", std::vector<Byte>(description.begin(), description.end())},
            Cells("combo.bmp", kCombo, 4, 17, 21),
            Cells("spin.bmp", kSpin, 8, 15, 10),
            Cells("progress.bmp", kProgress, progressStyle == 0 ? 2 : 1, 20, 16),
            Cells("chunk.bmp", kChunk, 1, 8, 12),
            markedTabs ? MarkedTabs() : Cells("tabs.bmp", kTabs, 5, 30, 21),
            Cells("pane.bmp", kPane, 1, 30, 30),
            Cells("header.bmp", kHeader, 5, 20, 18)};
        // Without scroll bars only these five images are left out. The description still has its
        // Scrollbar sections, so the skin names images that the package does not hold.
        if (scrollBars)
            members.insert(members.end(), {Cells("arrows.bmp", kArrows, 23, 17, 20), Cells("vtrack.bmp", kTrack, 4, 17, 20),
                                           Cells("htrack.bmp", kTrack, 4, 20, 17), Cells("vthumb.bmp", kThumb, 3, 17, 20),
                                           Cells("hthumb.bmp", kThumb, 3, 20, 17)});
        // The package is rebuilt on every call, so LoadWith can be called again in the middle of a
        // test to swap skins.
        const std::vector<Byte> package = WriteSkinPackage(70000, members);
        // The stream is cleared first so the new package replaces the old one instead of being
        // appended to it.
        skin_->SkinStream()->Clear();
        skin_->SkinStream()->WriteBuffer(package.data(), Integer(package.size()));
        // A failed load ends only this helper (a gtest fatal assertion returns from the function
        // it is in); the calling test goes on with the previous skin.
        ASSERT_TRUE(skin_->LoadSkin());
    }
    // The painter's picture of a Width x Height window.
    static std::unique_ptr<TBitmap> Picture(TSkinControl* painter, int width, int height,
                                            COLORREF background = RGB(1, 2, 3)) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(width, height);
        FillSolid(bitmap->Canvas()->Handle(), TRect{0, 0, width, height}, static_cast<TColor>(background));
        painter->PaintSkin(bitmap->Canvas()->Handle(), TRect{0, 0, width, height});
        return bitmap;
    }
    // Reads straight from the bitmap's canvas, as a COLORREF to compare with Shade results.
    static COLORREF At(const std::unique_ptr<TBitmap>& bitmap, int x, int y) {
        return GetPixel(bitmap->Canvas()->Handle(), x, y);
    }
    HWND StandIn(TForm* form, DWORD style, int width, int height) {
        return CreateWindowEx(0, "SkinStandIn", "", WS_CHILD | WS_VISIBLE | style, 5, 5, width, height, form->Handle(),
                              0, 0, nullptr);
    }
    // Arrows are fixed at 17 pixels, the height the tests below count from. ThumbStart and
    // ThumbEnd are pixel offsets along the bar; equal values, as in 0 and 0, give a thumb of no
    // length.
    static TSkinScrollBarLook VerticalLook(int length, int thumbStart, int thumbEnd) {
        TSkinScrollBarLook look;
        look.Vertical = true;
        look.Length = length;
        look.ArrowSize = 17;
        look.ThumbStart = thumbStart;
        look.ThumbEnd = thumbEnd;
        return look;
    }
    // A vertical bar 17 pixels thick drawn as Look says.
    std::unique_ptr<TBitmap> VerticalBar(const TSkinScrollBarLook& look) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(17, look.Length);
        DrawSkinScrollBar(skin_.get(), bitmap->Canvas()->Handle(), TRect{0, 0, 17, look.Length}, look);
        return bitmap;
    }
    // The memo is 200 x 120 with only a vertical bar; tests add 40 or 100 lines so the text
    // overflows and the bar has a range to scroll.
    static TMemo* ScrolledMemo(TForm* form, int lines) {
        TMemo* memo = TMemo::Create(form);
        memo->SetParent(form);
        memo->SetBounds(10, 10, 200, 120);
        memo->SetScrollBars(ssVertical);
        for (int i = 0; i < lines; ++i) memo->Lines()->Add("line " + IntToStr(i));
        return memo;
    }
    static TDateTimePicker* Picker(TForm* form) {
        TDateTimePicker* picker = TDateTimePicker::Create(form);
        picker->SetParent(form);
        picker->SetBounds(10, 10, 120, 24);
        return picker;
    }
    // The combo is 120 x 21, the width and height the combo pictures below are taken at, so x 112
    // lies inside the right-hand button.
    static TComboBox* Combo(TForm* form) {
        TComboBox* combo = TComboBox::Create(form);
        combo->SetParent(form);
        combo->SetBounds(10, 10, 120, 21);
        return combo;
    }
    template <class Painter>
    Painter* Mapped(TForm* form, TControl* control) {
        SkinOf(form)->SkinControls(form);
        auto* windowed = dynamic_cast<TWinControl*>(control);
        return dynamic_cast<Painter*>(SkinOf(form)->FindPainter(windowed->Handle()));
    }
};

// ---- scroll bars ----

TEST_F(SkinControlTest, AScrollBarShorterThanTwoArrowsDrawsTwoHalfArrowsAndNoTrack) {
    // A bar 20 long is shorter than two 17-pixel arrows (34), so each arrow gets half of it and no
    // track is left. Row 4 lies in the upper half and shows arrow frame 9; row 15 lies in the
    // lower half and shows frame 13.
    const auto bar = VerticalBar(VerticalLook(20, 0, 0));
    EXPECT_EQ(At(bar, 8, 4), Shade(kArrows, 9));
    EXPECT_EQ(At(bar, 8, 15), Shade(kArrows, 13));
}

TEST_F(SkinControlTest, ADisabledBarShowsTrackFrameThreeAndNoThumb) {
    // The thumb runs from 17 to 40. Row 25 falls inside it, so seeing track frame 3 there shows
    // that a disabled bar draws no thumb.
    TSkinScrollBarLook look = VerticalLook(100, 17, 40);
    look.Enabled = false;
    auto bar = VerticalBar(look);
    EXPECT_EQ(At(bar, 8, 25), Shade(kTrack, 3));
    EXPECT_EQ(At(bar, 8, 60), Shade(kTrack, 3));
    look.Enabled = true;
    bar = VerticalBar(look);
    // Once enabled, row 19 shows thumb frame 1 and row 60, below the thumb, shows track frame 1,
    // the normal track.
    EXPECT_EQ(At(bar, 2, 19), Shade(kThumb, 1));
    EXPECT_EQ(At(bar, 8, 60), Shade(kTrack, 1));
}

TEST_F(SkinControlTest, TheBarIsAsThickAsItsImageUnlessThatDiffersFromTheArrowByMoreThanTwo) {
    // The fixture's track images are 20 thick. Against arrows of 17 they differ by 3, more than
    // two, so the arrow's 17 is kept. Against 18 they differ by 2, so the image's 20 wins.
    EXPECT_EQ(SkinScrollBarThickness(skin_.get(), 17), 17) << "an image 20 high against arrows of 17";
    EXPECT_EQ(SkinScrollBarThickness(skin_.get(), 18), 20);
}

TEST_F(SkinControlTest, AScrollBarControlsThumbIsAnArrowLongWithoutAPageAndAtLeastEightPixels) {
    TForm* form = ShownForm(300, 300);
    TScrollBar* bar = TScrollBar::Create(form);
    bar->SetParent(form);
    bar->SetKind(sbVertical);
    bar->SetBounds(10, 10, 17, 200);
    // The range is 0 to 1000 with position 0 and, for now, no page. With no page the thumb takes
    // the arrow's length.
    bar->SetParams(0, 0, 1000);
    auto* painter = Mapped<TSkinScControl>(form, bar);
    ASSERT_TRUE(painter && painter->Bar);
    SCROLLBARINFO info;
    ASSERT_TRUE(painter->Bar->FindBar(info));
    EXPECT_EQ(info.xyThumbBottom - info.xyThumbTop, painter->Bar->ArrowSize) << "page 0";
    // A page of 2 in a range of 1001 gives a proportional thumb far under one pixel on a track of
    // about 166 (200 minus two arrows), so the eight-pixel minimum applies.
    bar->SetPageSize(2);
    ASSERT_TRUE(painter->Bar->FindBar(info));
    EXPECT_EQ(info.xyThumbBottom - info.xyThumbTop, 8);
}

TEST_F(SkinControlTest, HidingAScrolledControlHidesItsOverlaysAndShowingPlacesThemAgain) {
    TForm* form = ShownForm(300, 300);
    TMemo* memo = ScrolledMemo(form, 40);
    auto* painter = Mapped<TSkinScrollbar>(form, memo);
    ASSERT_TRUE(painter && painter->VertBar);
    EXPECT_TRUE(painter->VertBar->Showing);
    EXPECT_FALSE(painter->HorzBar->Showing);
    // The overlay's own Showing flag and the real visibility of its window are both checked, since
    // the painter could change one without the other.
    memo->SetVisible(false);
    EXPECT_FALSE(painter->VertBar->Showing);
    EXPECT_FALSE(IsWindowVisible(painter->VertBar->Handle()));
    memo->SetVisible(true);
    EXPECT_TRUE(painter->VertBar->Showing);
    EXPECT_TRUE(IsWindowVisible(painter->VertBar->Handle()));
}

TEST_F(SkinControlTest, DraggingAMemosSkinnedThumbScrollsIt) {
    TForm* form = ShownForm(300, 300);
    TMemo* memo = ScrolledMemo(form, 100);
    auto* painter = Mapped<TSkinScrollbar>(form, memo);
    ASSERT_TRUE(painter && painter->VertBar && painter->VertBar->Showing);
    ProcessMessages();
    HWND overlay = painter->VertBar->Handle();
    SCROLLBARINFO info;
    ASSERT_TRUE(SkinGetScrollBarInfo(memo->Handle(), OBJID_VSCROLL, &info));
    // The overlay is 17 wide, so x 8 is its middle column. The thumb's y comes from the skinned
    // bar information, halfway between its top and bottom.
    const POINT thumb{8, (info.xyThumbTop + info.xyThumbBottom) / 2};
    SimulateMouseButton(overlay, thumb, VK_LBUTTON, true);
    SimulateMouseMove(overlay, POINT{thumb.x, thumb.y + 20});
    SimulateMouseMove(overlay, POINT{thumb.x, thumb.y + 40});
    SimulateMouseButton(overlay, POINT{thumb.x, thumb.y + 40}, VK_LBUTTON, false);
    // The simulated input is queued; it is dispatched before the memo is asked where it scrolled
    // to.
    DispatchQueuedMessages();
    EXPECT_GT(SendMessage(memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 10);
    // After the release the overlay has to have left its tracking state, or later mouse moves
    // would keep dragging.
    EXPECT_FALSE(painter->VertBar->Tracking);
}

// A position set straight through the scroll-bar API sends the control no
// scroll message; the overlay follows the repainted frame all the same.
TEST_F(SkinControlTest, TheOverlayFollowsAPositionSetWithoutAMessage) {
    TForm* form = ShownForm(300, 300);
    TMemo* memo = ScrolledMemo(form, 100);
    auto* painter = Mapped<TSkinScrollbar>(form, memo);
    ASSERT_TRUE(painter && painter->VertBar && painter->VertBar->Showing);
    ProcessMessages();
    // Taken before the change; the assertion below makes sure the new position really moved the
    // thumb, so the equality checks that follow prove something.
    const int before = painter->VertBar->ThumbStart;
    // The last argument asks for a redraw; that repaint of the frame is all the overlay has to go
    // on.
    SetScrollPos(memo->Handle(), SB_VERT, 60, TRUE);
    ProcessMessages();
    SCROLLBARINFO info;
    ASSERT_TRUE(SkinGetScrollBarInfo(memo->Handle(), OBJID_VSCROLL, &info));
    ASSERT_NE(info.xyThumbTop, before);
    EXPECT_EQ(painter->VertBar->ThumbStart, info.xyThumbTop);
    EXPECT_EQ(painter->VertBar->ThumbEnd, info.xyThumbBottom);
}

// Switched to a skin without scroll-bar images, a scrolled control's
// overlays step aside at their next placing and the real bar shows.
TEST_F(SkinControlTest, ASkinWithoutScrollBarImagesLeavesTheRealBarInSight) {
    TForm* form = ShownForm(300, 300);
    TMemo* memo = ScrolledMemo(form, 40);
    auto* painter = Mapped<TSkinScrollbar>(form, memo);
    ASSERT_TRUE(painter && painter->VertBar);
    ProcessMessages();
    EXPECT_TRUE(painter->VertBar->Showing);
    // The new skin has no scroll-bar images, but nothing has placed the overlays yet, so they are
    // still shown at this point.
    LoadWith(0, false, false);
    // Resizing the memo makes the painter place its overlays again, and that is when the missing
    // images are noticed.
    memo->SetBounds(10, 10, 210, 130);
    ProcessMessages();
    EXPECT_FALSE(painter->VertBar->Showing);
    EXPECT_FALSE(IsWindowVisible(painter->VertBar->Handle()));
}

TEST_F(SkinControlTest, ARecreatedScrolledWindowGetsAFreshPainter) {
    TForm* form = ShownForm(300, 300);
    TMemo* memo = ScrolledMemo(form, 40);
    auto* old = Mapped<TSkinScrollbar>(form, memo);
    ASSERT_TRUE(old);
    const HWND oldWindow = memo->Handle();
    // Counted before the window is recreated; the same count afterwards shows the fresh painter
    // took the old one's place instead of being added beside it.
    const std::size_t painters = SkinOf(form)->Painters.size();
    // Recreating the window gives the memo a new handle, checked on the next line; the painter has
    // to follow the new handle.
    memo->Perform(CM_RECREATEWND, 0, 0);
    ASSERT_NE(memo->Handle(), oldWindow);
    ProcessMessages();
    EXPECT_EQ(SkinOf(form)->FindPainter(oldWindow), nullptr);
    auto* fresh = dynamic_cast<TSkinScrollbar*>(SkinOf(form)->FindPainter(memo->Handle()));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->VertBar && fresh->VertBar->Showing);
    EXPECT_EQ(SkinOf(form)->Painters.size(), painters);
    // The new window answers the skin's query message with 1, so it is known as skinned.
    EXPECT_EQ(SendMessage(memo->Handle(), WM_SKINQUERY, 0, 0), 1);
}

TEST_F(SkinControlTest, ASizeGripMadeUnderASkinnedFormIsFilledWithTheFace) {
    TForm* form = ShownForm(300, 300);
    // No SkinControls call comes before this: the grip is found as it is created, because the form
    // is already skinned.
    const HWND grip = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, 200, 200, 17, 17,
                                     form->Handle(), 0, 0, nullptr);
    auto* painter = dynamic_cast<TSkinSizer*>(SkinOf(form)->FindPainter(grip));
    ASSERT_NE(painter, nullptr) << "mapped as it is made";
    const std::unique_ptr<TBitmap> picture = Picture(painter, 17, 17);
    // The centre of the 17 x 17 grip is filled with the face colour, RGB(244, 244, 244) here, in
    // place of the grip's own drawing.
    EXPECT_EQ(At(picture, 8, 8), RGB(244, 244, 244));
    const HWND bar = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 17, 100,
                                    form->Handle(), 0, 0, nullptr);
    EXPECT_EQ(SkinOf(form)->FindPainter(bar), nullptr) << "a plain scroll bar is left to the mapping";
}

TEST_F(SkinControlTest, AGridsFixedColourIsTheFaceWhileSkinnedAndItsOwnAfterwards) {
    TForm* form = ShownForm(300, 300);
    TStringGrid* grid = TStringGrid::Create(form);
    grid->SetParent(form);
    // Red is the grid's own fixed colour. It is expected to come back once the painters are freed.
    grid->SetFixedColor(clRed);
    ASSERT_NE(Mapped<TSkinScrollbar>(form, grid), nullptr);
    // While the painter lives, the grid's fixed colour is the skin's button face.
    EXPECT_EQ(grid->FixedColor(), skin_->Colour(TSkinData::kButtonFaceIndex));
    SkinOf(form)->FreePainters();
    EXPECT_EQ(grid->FixedColor(), clRed);
}

// The combo list's drag: positions by the track, the last step at
// Max - Page + 1, no movement without room.
TEST_F(SkinControlTest, TheListDragMapsPixelsToPositions) {
    // The range is 0 to 99 with a page of 10, so the furthest position is 99 - 10 + 1 = 90.
    SCROLLINFO info;
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 10;
    info.nPos = 5;
    struct Case {
        int n, track, thumb, expected;
    };
    // Each case is {pixels moved, track length, thumb length, position}. With 80 pixels of room
    // (100 - 20): 40 gives 40 / 80 * 90 = 45, 80 gives 90, and 200 is held at 90. With no room, as
    // in track 20 with thumb 20 or an all-zero bar, the current position 5 is kept.
    const Case cases[] = {{0, 100, 20, 0},   {40, 100, 20, 45}, {80, 100, 20, 90},
                          {200, 100, 20, 90}, {10, 20, 20, 5},   {0, 0, 0, 5}};
    for (const Case& c : cases) EXPECT_EQ(DraggedScrollPosition(c.n, c.track, c.thumb, info), c.expected) << c.n;
    // With the page set to zero the same mapping is checked again; 50 pixels gives 50 and 200
    // pixels is held at 82.
    info.nPage = 0;
    EXPECT_EQ(DraggedScrollPosition(50, 100, 17, info), 50);
    EXPECT_EQ(DraggedScrollPosition(200, 100, 17, info), 82);
}

// ---- edits, combo boxes and pickers ----

// The list's own thumb drag: what the list is told, in order.
class SkinListDragTest : public SkinControlTest {
protected:
    // Builds a 100-row list with a bar attached straight to a TComboxScrollBar painter, presses
    // its thumb and plays Moves (pixel offsets below the press) through a timer. It returns every
    // WM_VSCROLL code and position the list was sent, in order.
    std::vector<std::pair<WORD, WORD>> Dragged(const std::vector<int>& moves) {
        TForm* form = ShownForm(300, 300);
        const HWND list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 150, 200,
                                         form->Handle(), 0, 0, nullptr);
        for (int i = 0; i < 100; ++i) SendMessage(list, LB_ADDSTRING, 0, LPARAM("项目"));
        // The painter is made and attached by hand, not through the mapping, so the list gets the
        // combo-list painter although it is a plain list box.
        auto* painter = new TComboxScrollBar(SkinOf(form));
        painter->AttachWindow(list, skin_.get(), nullptr, SkinOf(form));
        SCROLLBARINFO bar;
        EXPECT_TRUE(SkinGetScrollBarInfo(list, OBJID_VSCROLL, &bar));
        // The bar rectangle is in screen coordinates and the thumb offsets are along the bar, so
        // adding them gives the thumb's screen centre. That is what SetCursorPos and
        // WM_NCLBUTTONDOWN expect.
        const POINT thumb{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                          bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
        std::vector<std::pair<WORD, WORD>> told;
        // Only scroll messages sent to this list are recorded; the low word is the scroll code and
        // the high word is the position.
        const int observer = AddSentMessageObserver([&](const MSG& msg) {
            if (msg.hwnd == list && msg.message == WM_VSCROLL) told.push_back({LOWORD(msg.wParam), HIWORD(msg.wParam)});
        });
        SetCursorPos(thumb.x, thumb.y);
        POINT at = thumb;
        // The timer's simulated moves are given in the list's client coordinates, so the screen
        // point is converted once here.
        ScreenToClient(list, &at);
        // A timer inside the drag's own loop moves the mouse, then lets go.
        std::size_t step = 0;
        const std::unique_ptr<TTimer> driver(TTimer::Create(nullptr));
        // The shortest interval, so the timer fires as soon as the drag's loop pumps messages.
        driver->SetInterval(1);
        driver->SetOnTimer([&](TObject*) {
            if (step < moves.size()) {
                SimulateMouseMove(list, POINT{at.x, at.y + moves[step++]});
                return;
            }
            driver->SetEnabled(false);
            // Releases the button where the last move left the mouse, or at the press point when
            // there were no moves, which ends the drag loop.
            SimulateMouseButton(list, POINT{at.x, at.y + (moves.empty() ? 0 : moves.back())}, VK_LBUTTON, false);
        });
        info_.fMask = SIF_ALL;
        // Read before the press so the test can compute the furthest position from the bar as it
        // was when the drag began.
        GetScrollInfo(list, SB_VERT, &info_);
        // Sending the press blocks until the drag loop ends with the timer's release, so every
        // move has already been told by the time this returns.
        SendMessage(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(thumb.x, thumb.y));
        // Removed before returning because the lambda refers to the local vector, which goes away
        // with this call.
        RemoveObserver(observer);
        return told;
    }
    // Filled just before the press, so tests can check results against nMax and nPage.
    SCROLLINFO info_{};  // the list's bar when the drag began
};

TEST_F(SkinListDragTest, APressAndReleaseWithoutAMoveTellsOnlyThePosition) {
    const auto told = Dragged({});
    // A press and a release in place produce a single SB_THUMBPOSITION and no SB_THUMBTRACK.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, SB_THUMBPOSITION);
    // The list starts at the top, so the position told is 0.
    EXPECT_EQ(told[0].second, 0);
}

TEST_F(SkinListDragTest, DraggingPastTheEndReachesTheLastPositionOnce) {
    const auto told = Dragged({170, 185, 200});  // the track is about 166 pixels long
    ASSERT_GE(told.size(), 2u);
    // A page above 1 makes nMax - nPage + 1 differ from nMax, so the end-position check below
    // really tests the page rule.
    ASSERT_GT(info_.nPage, 1u) << "the list reports the rows in view as its page";
    EXPECT_EQ(told.back(), std::make_pair(WORD(SB_THUMBPOSITION), WORD(info_.nMax - int(info_.nPage) + 1)));
    // Every move lies beyond the end of the track, so the first one reaches the last position and
    // the later ones change nothing; only the first of them may send SB_THUMBTRACK.
    const auto tracks = std::count_if(told.begin(), told.end(), [](auto t) { return t.first == SB_THUMBTRACK; });
    EXPECT_EQ(tracks, 1) << "one move to the end, none for the moves beyond it";
    // The single track message carries the same position as the closing SB_THUMBPOSITION.
    EXPECT_EQ(told.front(), std::make_pair(WORD(SB_THUMBTRACK), told.back().second));
}

TEST_F(SkinControlTest, OnlyEditsWithABorderGetAPainterAndItFramesThem) {
    TForm* form = ShownForm();
    TEdit* plain = TEdit::Create(form);
    plain->SetParent(form);
    // A borderless edit gets no painter at all.
    plain->SetBorderStyle(bsNone);
    TEdit* framed = TEdit::Create(form);
    framed->SetParent(form);
    framed->SetBounds(10, 40, 100, 24);
    SkinOf(form)->SkinControls(form);
    EXPECT_EQ(SkinOf(form)->FindPainter(plain->Handle()), nullptr);
    auto* painter = dynamic_cast<TSkinEdit*>(SkinOf(form)->FindPainter(framed->Handle()));
    ASSERT_NE(painter, nullptr);
    const auto picture = Picture(painter, 100, 24);
    // The top row of the framed edit is the skin's button shadow and the next two rows are white,
    // so the frame is three pixels deep from the top.
    EXPECT_EQ(At(picture, 50, 0), ColorToRGB(skin_->Colour(TSkinData::kButtonShadowIndex)));
    EXPECT_EQ(At(picture, 50, 1), RGB(255, 255, 255));
    EXPECT_EQ(At(picture, 50, 2), RGB(255, 255, 255));
    // The middle of the edit still shows the background the picture was filled with, so the
    // painter drew only the frame.
    EXPECT_EQ(At(picture, 50, 12), RGB(1, 2, 3)) << "the text is the edit's own";
}

TEST_F(SkinControlTest, AComboWithALeftScrollBarDrawsItsMirroredButtonAtTheLeft) {
    TForm* form = ShownForm();
    TComboBox* combo = Combo(form);
    auto* painter = Mapped<TSkinComBox>(form, combo);
    ASSERT_NE(painter, nullptr);
    auto picture = Picture(painter, 120, 21);
    // Without the mirror style the button sits at the right (x 112 of 120) in frame 1, and the
    // middle shows the background.
    EXPECT_EQ(At(picture, 112, 10), Shade(kCombo, 1));
    EXPECT_EQ(At(picture, 60, 10), RGB(1, 2, 3));
    // The extended style is changed on the live window; the painter reads it when it paints, so no
    // remapping is done.
    SetWindowLong(combo->Handle(), GWL_EXSTYLE, GetWindowLong(combo->Handle(), GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
    picture = Picture(painter, 120, 21);
    // The four-cell strip is mirrored as a whole, so normal frame 1 ends up in the fourth cell's
    // place and that cell's colour shows.
    EXPECT_EQ(At(picture, 6, 10), Shade(kCombo, 4)) << "frame 1 of the mirrored strip";
    EXPECT_EQ(At(picture, 112, 10), RGB(1, 2, 3));
    // After the mirrored paint the button rectangle lies at the left edge, well before x 30.
    EXPECT_LT(painter->ButtonRect.right, 30);
}

TEST_F(SkinControlTest, AComboIsHotOnlyOverItsButtonAndNeverWhenDisabled) {
    TForm* form = ShownForm();
    TComboBox* combo = Combo(form);
    auto* painter = Mapped<TSkinComBox>(form, combo);
    ASSERT_NE(painter, nullptr);
    // The picture itself is not used; the control is painted once before the mouse moves.
    Picture(painter, 120, 21);
    // x 30 is in the text part of the combo, away from the button, so the combo is not hot there.
    SendMessage(combo->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(30, 10));
    EXPECT_FALSE(painter->MouseState & TSkinControl::kHot);
    SendMessage(combo->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(112, 10));
    EXPECT_TRUE(painter->MouseState & TSkinControl::kHot);
    // Leaving clears the hot state even though the last move was over the button.
    SendMessage(combo->Handle(), CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(painter->MouseState & TSkinControl::kHot);
    combo->SetEnabled(false);
    const auto picture = Picture(painter, 120, 21);
    // A disabled combo draws its button with frame 3.
    EXPECT_EQ(At(picture, 112, 10), Shade(kCombo, 3));
    // Moving over the button of a disabled combo does not make it hot.
    SendMessage(combo->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(112, 10));
    EXPECT_FALSE(painter->MouseState & TSkinControl::kHot);
}

TEST_F(SkinControlTest, ThePickersArrowOpensTheCalendarAndSitsAtTwoWhenRightToLeft) {
    TForm* form = ShownForm();
    TDateTimePicker* picker = Picker(form);
    auto* painter = Mapped<TSkinDateTime>(form, picker);
    ASSERT_TRUE(painter && painter->Arrow);
    Picture(painter, 120, 24);
    // In the normal layout the arrow's left edge is its width plus 4 pixels in from the picker's
    // right edge of 120.
    EXPECT_EQ(painter->Arrow->Left(), 120 - painter->Arrow->ButtonWidth - 4);
    TButton* other = TButton::Create(form);
    other->SetParent(form);
    // Focus is moved away first, so the check below proves the click brought it back to the
    // picker.
    other->SetFocus();
    SimulateClick(painter->Arrow->Handle(), POINT{5, 5});
    DispatchQueuedMessages();
    // DTM_GETMONTHCAL answers a nonzero window only while the calendar is open, so this shows the
    // click opened it.
    EXPECT_NE(SendMessage(picker->Handle(), DTM_GETMONTHCAL, 0, 0), 0);
    EXPECT_EQ(GetFocus(), picker->Handle());
    SetWindowLong(picker->Handle(), GWL_EXSTYLE, GetWindowLong(picker->Handle(), GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
    Picture(painter, 120, 24);
    // With the mirror style the arrow moves to x 2 at the next paint.
    EXPECT_EQ(painter->Arrow->Left(), 2);
}

TEST_F(SkinControlTest, APickersSunkenEdgeIsFramedByTheSkinAndItsArrowCoversThePickersButton) {
    TForm* form = ShownForm();
    TDateTimePicker* picker = Picker(form);
    auto* painter = Mapped<TSkinDateTime>(form, picker);
    ASSERT_TRUE(painter && painter->Arrow);
    const auto picture = Picture(painter, 120, 24);
    // The sunken edge is replaced by the skin's frame: a shadow top row and white under it, as for
    // an edit.
    EXPECT_EQ(At(picture, 50, 0), ColorToRGB(skin_->Colour(TSkinData::kButtonShadowIndex)));
    EXPECT_EQ(At(picture, 50, 1), RGB(255, 255, 255));
    RECT client;
    GetClientRect(picker->Handle(), &client);
    // The picker's own drop button is taken to be one system scroll-bar width wide, at the right
    // of its client area.
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(painter->Arrow->BoundsRect(), TRect(client.right - button, 0, client.right, client.bottom))
        << "the picker's own button lies wholly under the skinned one";
}

// ---- spin buttons, track bars, progress bars ----

TEST_F(SkinControlTest, ASpinButtonShowsTheStateOfTheHalfUnderThePress) {
    TForm* form = ShownForm();
    HWND spin = StandIn(form, 0, 16, 40);
    auto* painter = new TSkinUpDown(SkinOf(form));
    painter->AttachWindow(spin, skin_.get(), nullptr, SkinOf(form));
    POINT lower{8, 30};
    ClientToScreen(spin, &lower);
    // The press state is read against the cursor's real position, so the cursor is put over the
    // lower half (y 30) in screen coordinates.
    SetCursorPos(lower.x, lower.y);
    painter->MouseState = TSkinControl::kDown;
    auto picture = Picture(painter, 16, 40);
    // With the press over the lower half, the upper half stays in frame 1 and only the lower one
    // shows its pressed frame, 6.
    EXPECT_EQ(At(picture, 8, 10), Shade(kSpin, 1));
    EXPECT_EQ(At(picture, 8, 30), Shade(kSpin, 6));
    painter->MouseState = 0;
    EnableWindow(spin, FALSE);
    picture = Picture(painter, 16, 40);
    // A disabled spin shows frame 3 in the upper half and frame 7 in the lower one.
    EXPECT_EQ(At(picture, 8, 10), Shade(kSpin, 3));
    EXPECT_EQ(At(picture, 8, 30), Shade(kSpin, 7));
}

TEST_F(SkinControlTest, ASpinButtonInsideAnEditLeavesTheEditsBorder) {
    TForm* form = ShownForm();
    TEdit* edit = TEdit::Create(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 100, 30);
    RECT client;
    GetClientRect(edit->Handle(), &client);
    // The spin is placed inside the edit's client area at its right, so the edit's frame sits
    // around it.
    HWND spin = CreateWindowEx(0, "SkinStandIn", "", WS_CHILD | WS_VISIBLE, client.right - 16, 0, 16, client.bottom,
                               edit->Handle(), 0, 0, nullptr);
    auto* painter = new TSkinUpDown(edit);
    painter->AttachWindow(spin, skin_.get(), nullptr, SkinOf(form));
    // Marked as embedded after attaching; it is this flag that makes the painter leave the edit's
    // border showing.
    painter->Embedded = true;
    RECT own, parent;
    GetWindowRect(spin, &own);
    GetWindowRect(edit->Handle(), &parent);
    const int width = own.right - own.left, height = own.bottom - own.top;
    const auto picture = Picture(painter, width, height);
    // The edit's frame is three pixels deep, as the edit test above shows. These are the first and
    // last rows inside it, measured from the spin's own top.
    const int topInside = parent.top + 3 - own.top, bottomInside = parent.bottom - 3 - own.top;
    // The row just above the inside keeps the edit's white frame.
    EXPECT_EQ(At(picture, width / 2, topInside - 1), RGB(255, 255, 255));
    EXPECT_EQ(At(picture, width / 2, topInside), Shade(kSpin, 1));
    // The last row inside the frame shows white too: the spin's cell does not reach into the
    // edit's border at the bottom.
    EXPECT_EQ(At(picture, width / 2, bottomInside), RGB(255, 255, 255));
}

TEST_F(SkinControlTest, AProgressBarFromFiftyToOneFiftyAtOneHundredFillsHalfInBothStyles) {
    TForm* form = ShownForm();
    // The range is 50 to 150 at position 100, so half of the 100-pixel bar is filled: up to x 50.
    // x 30 is inside the fill and x 75 beyond it.
    standIn = TStandIn{50, 150, 100};
    for (int style : {0, 1}) {
        // Reloads the skin with the progress style under test; the painter is made afresh for each
        // style.
        LoadWith(style);
        HWND bar = StandIn(form, 0, 100, 16);
        auto* painter = new TSkinProgress(SkinOf(form));
        painter->AttachWindow(bar, skin_.get(), nullptr, SkinOf(form));
        const auto picture = Picture(painter, 100, 16);
        // Style 0 fills with frame 2 of the progress image; style 1 tiles the chunk image over the
        // frame-1 background.
        const COLORREF filled = style == 0 ? Shade(kProgress, 2) : Shade(kChunk, 1);
        EXPECT_EQ(At(picture, 30, 8), filled) << style;
        EXPECT_EQ(At(picture, 75, 8), Shade(kProgress, 1)) << style;
        // Each style gets its own painter and window, removed here so the next round starts from
        // an unmapped bar.
        delete painter;
        DestroyWindow(bar);
    }
    // Both calls fill nothing; the first one is the empty range.
    EXPECT_EQ(ProgressFillWidth(100, 100, 100, 100), 0) << "an empty range fills nothing";
    EXPECT_EQ(ProgressFillWidth(100, 100, 50, 80), 0);
}

TEST_F(SkinControlTest, AVerticalProgressBarIsDrawnHorizontallyAndTurned) {
    TForm* form = ShownForm();
    standIn = TStandIn{0, 100, 50};
    HWND bar = StandIn(form, PBS_VERTICAL, 16, 100);
    auto* painter = new TSkinProgress(SkinOf(form));
    painter->AttachWindow(bar, skin_.get(), nullptr, SkinOf(form));
    const auto picture = Picture(painter, 16, 100);
    // The fill grows from the bottom: y 80 is filled and y 20, in the top half, is empty.
    EXPECT_EQ(At(picture, 8, 80), Shade(kProgress, 2));
    EXPECT_EQ(At(picture, 8, 20), Shade(kProgress, 1));
}

TEST_F(SkinControlTest, ATrackBarWithoutThumbImagesOutlinesItsThumb) {
    TForm* form = ShownForm();
    standIn = TStandIn{};
    HWND track = StandIn(form, 0, 100, 20);
    auto* painter = new TSkinTrackBar(SkinOf(form));
    painter->AttachWindow(track, skin_.get(), nullptr, SkinOf(form));
    TBitmap bitmap;
    bitmap.SetSize(100, 20);
    FillSolid(bitmap.Canvas()->Handle(), TRect{0, 0, 100, 20}, clWhite);
    NMCUSTOMDRAW draw;
    draw.hdr.hwndFrom = track;
    draw.hdr.code = NM_CUSTOMDRAW;
    draw.hdc = bitmap.Canvas()->Handle();
    draw.dwDrawStage = CDDS_PREPAINT;
    // The painter asks for a notification for each item, so it is told about the thumb separately.
    EXPECT_EQ(SendMessage(track, WM_NOTIFY, 0, LPARAM(&draw)), CDRF_NOTIFYITEMDRAW);
    draw.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.dwItemSpec = TBCD_THUMB;
    // For the thumb the painter draws its own outline and tells the control to skip its default
    // drawing.
    EXPECT_EQ(SendMessage(track, WM_NOTIFY, 0, LPARAM(&draw)), CDRF_SKIPDEFAULT);
    // x 10 is the thumb rectangle's left edge and shows the shadow colour; x 15 is inside it and
    // is white.
    EXPECT_EQ(GetPixel(bitmap.Canvas()->Handle(), 10, 10), ColorToRGB(skin_->Colour(TSkinData::kButtonShadowIndex)));
    EXPECT_EQ(GetPixel(bitmap.Canvas()->Handle(), 15, 10), RGB(255, 255, 255));
    draw.dwItemSpec = TBCD_TICS;
    // Tics are left to the control's default drawing.
    EXPECT_EQ(SendMessage(track, WM_NOTIFY, 0, LPARAM(&draw)), CDRF_DODEFAULT);
}

// The platform's own range controls, found by the mapping: the progress
// bar by its window class, the up-down by its class name.
TEST_F(SkinControlTest, ThePlatformsProgressBarAndUpDownGetTheirPainters) {
    TForm* form = ShownForm();
    TProgressBar* bar = TProgressBar::Create(form);
    bar->SetParent(form);
    bar->SetBounds(5, 5, 100, 16);
    bar->SetMin(50);
    bar->SetMax(150);
    bar->SetPosition(100);
    TUpDown* updown = TUpDown::Create(form);
    updown->SetParent(form);
    SkinOf(form)->SkinControls(form);
    // The up-down is found among the form's child windows, so both mapping passes run before the
    // lookups.
    SkinOf(form)->SkinChildWindows(form->Handle());
    auto* progress = dynamic_cast<TSkinProgress*>(SkinOf(form)->FindPainter(bar->Handle()));
    ASSERT_NE(progress, nullptr);
    EXPECT_NE(dynamic_cast<TSkinUpDown*>(SkinOf(form)->FindPainter(updown->Handle())), nullptr);
    const auto picture = Picture(progress, 100, 16);
    EXPECT_EQ(At(picture, 30, 8), Shade(kProgress, 2));
    EXPECT_EQ(At(picture, 75, 8), Shade(kProgress, 1));
}

// ---- tabs and headers ----

class SkinTabTest : public SkinControlTest {
protected:
    // Three sheets in a 280 x 150 control. The tag is what asks for close boxes: kCloseBoxTag
    // gives them and 0 does not.
    TPageControl* Pages(TForm* form, Integer tag) {
        TPageControl* pages = TPageControl::Create(form);
        pages->SetParent(form);
        pages->SetBounds(5, 5, 280, 150);
        pages->SetTag(tag);
        for (const char* caption : {"one", "two", "three"}) {
            TTabSheet* sheet = TTabSheet::Create(form);
            sheet->SetPageControl(pages);
            sheet->SetCaption(caption);
        }
        return pages;
    }
    // The painter's close boxes after a paint.
    TSkinTab* Painted(TForm* form, TPageControl* pages) {
        // Close-box rectangles are laid out when the control is painted, so one picture is taken
        // before callers read CloseRects.
        auto* painter = Mapped<TSkinTab>(form, pages);
        if (painter) Picture(painter, pages->Width(), pages->Height());
        return painter;
    }
    // Packs the centre of a rectangle as a mouse message's position.
    static LPARAM Centre(const TRect& r) { return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
};

TEST_F(SkinTabTest, APageControlTaggedForCloseBoxesFreesThePageShownOnTheClosedTab) {
    TForm* form = ShownForm(300, 200);
    TPageControl* pages = Pages(form, kCloseBoxTag);
    // With the first page's tab hidden, two tabs remain, so the first close box belongs to the
    // second page.
    pages->Pages(0)->SetTabVisible(false);
    TSkinTab* painter = Painted(form, pages);
    ASSERT_TRUE(painter && painter->CloseBoxes);
    ASSERT_EQ(painter->CloseRects.size(), 2u);
    RECT tab;
    // Index 0 here is the first shown tab. Its close box has to lie inside it for the tab control
    // to deliver the click.
    SendMessage(pages->Handle(), TCM_GETITEMRECT, 0, LPARAM(&tab));
    EXPECT_GE(painter->CloseRects[0].left, tab.left) << "kept where the click arrives";
    EXPECT_LE(painter->CloseRects[0].right, tab.right);
    TTabSheet* shownOnFirstTab = pages->Pages(1);
    // A click on the first close box frees the page shown on that tab, not the hidden first page.
    SendMessage(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Centre(painter->CloseRects[0]));
    ASSERT_EQ(pages->PageCount(), 2);
    EXPECT_NE(pages->Pages(0), shownOnFirstTab);
    EXPECT_NE(pages->Pages(1), shownOnFirstTab);
}

// A control on the page runs a loop the close box's click comes through
// (its handler pumping messages): the tab goes at once, the page and the
// control once that handler returned, never under it.
TEST_F(SkinTabTest, APageClosedWhileAControlOnItHandlesAMessageGoesOnceTheHandlerReturned) {
    TForm* form = ShownForm(300, 200);
    TPageControl* pages = Pages(form, kCloseBoxTag);
    TTabSheet* closing = pages->Pages(0);
    TButton* button = TButton::Create(form);
    // The button lives on the page that is about to be closed.
    button->SetParent(closing);
    button->SetBounds(10, 10, 80, 24);
    TSkinTab* painter = Painted(form, pages);
    ASSERT_TRUE(painter && painter->CloseBoxes);
    const TRect closeBox = painter->CloseRects[0];
    GoneWatch watch(closing);
    // Starts as true so the check below fails if the handler never ran.
    bool goneInside = true;
    int tabsInside = 0;
    const TWndMethod saved = button->WindowProc();
    // The replacement handler, on WM_USER only, clicks the close box from inside the button's own
    // message handling. It then records whether the page is already gone and how many tabs remain.
    button->SetWindowProc([&](TMessage& message) {
        if (message.Msg != WM_USER) return saved(message);
        SendMessage(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Centre(closeBox));
        goneInside = watch.gone;
        tabsInside = int(SendMessage(pages->Handle(), TCM_GETITEMCOUNT, 0, 0));
        // If the page is still alive the button's original handler is put back here, while the
        // button exists.
        if (!goneInside) button->SetWindowProc(saved);
    });
    SendMessage(button->Handle(), WM_USER, 0, 0);
    EXPECT_FALSE(goneInside) << "the page went under its control's handler";
    // The tab was removed inside the handler: two are left.
    EXPECT_EQ(tabsInside, 2);
    // Once the sent message has returned, the deferred free has happened.
    EXPECT_TRUE(watch.gone);
    EXPECT_EQ(pages->PageCount(), 2);
}

TEST_F(SkinTabTest, AFormAnsweringTheCloseRequestKeepsThePage) {
    TForm* form = ShownForm(300, 200);
    TPageControl* pages = Pages(form, kCloseBoxTag);
    TSkinTab* painter = Painted(form, pages);
    ASSERT_TRUE(painter);
    const TWndMethod saved = form->WindowProc();
    // The form answers the close request with 1; the result is that the page stays.
    form->SetWindowProc([saved](TMessage& message) {
        if (message.Msg == WM_SKINTABCLOSE)
            message.Result = 1;
        else
            saved(message);
    });
    // Clicking the close box of the second page.
    SendMessage(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Centre(painter->CloseRects[1]));
    // Restored at once so the form's own handling is back for the rest of the test.
    form->SetWindowProc(saved);
    EXPECT_EQ(pages->PageCount(), 3);
}

TEST_F(SkinTabTest, PageControlsGetTheTabPainterAndOnlyTaggedOnesCloseBoxes) {
    TForm* form = ShownForm(300, 200);
    TPageControl* pages = Pages(form, 0);
    TSkinTab* painter = Painted(form, pages);
    ASSERT_NE(painter, nullptr);
    EXPECT_FALSE(painter->CloseBoxes);
    const auto picture = Picture(painter, pages->Width(), pages->Height());
    RECT tab;
    SendMessage(pages->Handle(), TCM_GETITEMRECT, 1, LPARAM(&tab));
    // Tab 1 is not selected, and its lower left shows tab frame 1.
    EXPECT_EQ(At(picture, tab.left + 3, tab.bottom - 2), Shade(kTabs, 1));
    // The body of the control is drawn with the pane image.
    EXPECT_EQ(At(picture, 100, 100), Shade(kPane, 1)) << "the body";
    EXPECT_NE(dynamic_cast<TSkinTabSheet*>(SkinOf(form)->FindPainter(pages->Pages(0)->Handle())), nullptr);
}

TEST_F(SkinTabTest, TabsOnTheSidesAreTurnedWithTheirOuterEdgeOutwardAndButtonStyleHasItsOwnPainter) {
    // Reloads with the marked tab cells so the outer edge of each tab can be located.
    LoadWith(0, true);
    TForm* form = ShownForm(300, 200);
    // A new page control is made on the same form for each position; Mapped maps the form again
    // each time, so each one gets its own painter.
    for (const TTabPosition position : {tpTop, tpLeft, tpRight}) {
        TPageControl* pages = Pages(form, 0);
        pages->SetTabPosition(position);
        TSkinTab* painter = Mapped<TSkinTab>(form, pages);
        ASSERT_NE(painter, nullptr) << position;
        const auto picture = Picture(painter, pages->Width(), pages->Height());
        RECT tab;
        SendMessage(pages->Handle(), TCM_GETITEMRECT, 1, LPARAM(&tab));
        const int midX = (tab.left + tab.right) / 2, midY = (tab.top + tab.bottom) / 2;
        // The outer point is on the tab's far side from the body: its top for top tabs, its left
        // for left tabs, its right for right tabs.
        const POINT outer = position == tpTop    ? POINT{midX, tab.top + 1}
                            : position == tpLeft ? POINT{tab.left, midY}
                                                 : POINT{tab.right - 1, midY};
        // The inner point lies a few pixels in from the side that meets the body. It must not show
        // the marker, which shows the strip was turned and not only repeated.
        const POINT inner = position == tpTop    ? POINT{midX, tab.bottom - 3}
                            : position == tpLeft ? POINT{tab.right - 3, midY}
                                                 : POINT{tab.left + 2, midY};
        EXPECT_EQ(At(picture, outer.x, outer.y), kTabEdge) << position;
        EXPECT_NE(At(picture, inner.x, inner.y), kTabEdge) << position;
    }
    TPageControl* buttons = Pages(form, 0);
    // With the button style the same control gets a different painter type once it is mapped
    // again.
    buttons->SetStyle(tsButtons);
    SkinOf(form)->SkinControls(form);
    EXPECT_TRUE(dynamic_cast<TSkinTabBtn*>(SkinOf(form)->FindPainter(buttons->Handle())));
}

// A tab set as the skin reads it: its tabs, margins, first shown tab and
// scroller (its first owned component).
class TTabSet : public TCustomControl {
    // Registers the class with the platform's type system so the properties below can be reached
    // by name.
    SERVIORA_CLASS(TTabSet, TCustomControl)
    SERVIORA_PUBLISHED
public:
    // The scroller panel is created here, before anything else, so it is the first component the
    // tab set owns.
    explicit TTabSet(TComponent* owner) : TCustomControl(owner), tabs_(std::make_unique<TStringList>()) {
        scroller = TPanel::Create(this);
    }
    TStrings* Tabs() const { return tabs_.get(); }
    void SetTabs(TStrings* v) { tabs_->Assign(v); }
    Integer TabIndex() const { return tabIndex; }
    void SetTabIndex(Integer v) { tabIndex = v; }
    Integer EndMargin() const { return endMargin; }
    void SetEndMargin(Integer v) { endMargin = v; }
    // Public so the test can place it and show or hide it.
    TPanel* scroller;
    Integer tabIndex = 0, endMargin = 0;

private:
    std::unique_ptr<TStringList> tabs_;
};
// The three properties are published under the names Tabs, TabIndex and EndMargin, so they can be
// read and set by name.
void TTabSet::Published(TPublished<TTabSet>& p) {
    p.Property("Tabs", &TTabSet::Tabs, &TTabSet::SetTabs);
    p.Property("TabIndex", &TTabSet::TabIndex, &TTabSet::SetTabIndex);
    p.Property("EndMargin", &TTabSet::EndMargin, &TTabSet::SetEndMargin);
}

TEST_F(SkinControlTest, ATabSetWithItsScrollerShownLeavesTwentyOnePixelsAfterTheLastTab) {
    TForm* form = ShownForm();
    auto* set = TTabSet::Create(form);
    set->SetParent(form);
    set->SetBounds(5, 5, 200, 21);
    set->scroller->SetParent(set);
    // The scroller covers the last 40 pixels of the 200-wide set.
    set->scroller->SetBounds(160, 0, 40, 21);
    set->Tabs()->Add("维修");
    SkinOf(form)->SkinControls(form);
    TSkinTab31* painter = nullptr;
    // The painter is searched for among the set's owned components, and the loop stops at the
    // first TSkinTab31 found.
    for (int i = 0; i < set->ComponentCount() && !painter; ++i) painter = dynamic_cast<TSkinTab31*>(set->Components(i));
    ASSERT_NE(painter, nullptr);
    ASSERT_NE(painter->UpDown, nullptr) << "the scroller has a painter";
    // Room for the tab and ten pixels: enough beside a hidden scroller only.
    TBitmap measure;
    // The width is measured in the set's own font, so the margin below leaves exactly the tab's
    // text plus ten pixels.
    measure.Canvas()->Font()->Assign(set->Canvas()->Font());
    const int w = measure.Canvas()->TextWidth("维修");
    // The end margin leaves room for the tab and ten more pixels. That is enough only while the
    // scroller is hidden, because a shown scroller takes another 21 pixels.
    set->SetEndMargin(200 - (w + 10));
    set->scroller->SetVisible(false);
    // With room, the only tab is drawn as the selected one (frame 2) from its first pixels.
    EXPECT_EQ(At(Picture(painter, 200, 21), 1, 2), Shade(kTabs, 2)) << "the selected tab";
    set->scroller->SetVisible(true);
    // With the scroller shown the tab no longer fits and is not drawn; the face colour shows in
    // its place.
    EXPECT_EQ(At(Picture(painter, 200, 21), 1, 2), ColorToRGB(painter->FaceColour())) << "no room for the tab";
}

// Another library's page control takes its tab backgrounds as bitmaps.
class TBavPageControl : public TCustomControl {
    SERVIORA_CLASS(TBavPageControl, TCustomControl)
    SERVIORA_PUBLISHED
public:
    // Both bitmaps are owned by the control and made at construction, so the getters are never
    // null.
    explicit TBavPageControl(TComponent* owner)
        : TCustomControl(owner), normal_(std::make_unique<TBitmap>()), active_(std::make_unique<TBitmap>()) {}
    TBitmap* TabBackGround() const { return normal_.get(); }
    // Assigning copies the given picture into the owned bitmap.
    void SetTabBackGround(TBitmap* v) { normal_->Assign(v); }
    TBitmap* TabBackGroundActive() const { return active_.get(); }
    void SetTabBackGroundActive(TBitmap* v) { active_->Assign(v); }

private:
    std::unique_ptr<TBitmap> normal_, active_;
};
// The property names match the ones the skin fills: TabBackGround and TabBackGroundActive.
void TBavPageControl::Published(TPublished<TBavPageControl>& p) {
    p.Property("TabBackGround", &TBavPageControl::TabBackGround, &TBavPageControl::SetTabBackGround);
    p.Property("TabBackGroundActive", &TBavPageControl::TabBackGroundActive, &TBavPageControl::SetTabBackGroundActive);
}

TEST_F(SkinControlTest, AnotherLibrarysPageControlIsGivenTheSkinsTabFramesAsItsBackgrounds) {
    TForm* form = ShownForm();
    auto* pages = TBavPageControl::Create(form);
    pages->SetParent(form);
    // Maps the class name to a painter kind the skin knows, so this control is skinned although
    // its class is not the platform's.
    skin_->Skin3rd()->Add("TBavPageControl=bavpagecontrol");
    SkinOf(form)->SkinControls(form);
    ASSERT_TRUE(SkinOf(form)->IsControlSkinned(pages));
    // The tab cells are 30 wide, but the bitmaps handed over are 100 x 21.
    ASSERT_EQ(pages->TabBackGround()->Width(), 100);
    EXPECT_EQ(pages->TabBackGround()->Height(), 21);
    EXPECT_EQ(GetPixel(pages->TabBackGround()->Canvas()->Handle(), 50, 10), Shade(kTabs, 1));
    // The normal background comes from tab frame 1 and the active one from frame 2.
    EXPECT_EQ(GetPixel(pages->TabBackGroundActive()->Canvas()->Handle(), 50, 10), Shade(kTabs, 2));
    SkinOf(form)->FreePainters();
    // Freeing the painters clears both bitmaps again.
    EXPECT_TRUE(pages->TabBackGround()->Empty());
    EXPECT_TRUE(pages->TabBackGroundActive()->Empty());
}

TEST_F(SkinControlTest, ASimpleComboInADialogStaysNative) {
    TForm* form = ShownForm();
    HWND simple = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_SIMPLE, 5, 5, 100, 80, form->Handle(), 0,
                                 0, nullptr);
    HWND dropDown = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 5, 100, 100, 80,
                                   form->Handle(), 0, 0, nullptr);
    // Windows are skinned one at a time here, not through the controls of the form.
    SkinOf(form)->SkinChildWindow(simple);
    SkinOf(form)->SkinChildWindow(dropDown);
    // A simple combo gets no painter; the drop-down list one does.
    EXPECT_EQ(SkinOf(form)->FindPainter(simple), nullptr);
    EXPECT_NE(dynamic_cast<TSkinComBox*>(SkinOf(form)->FindPainter(dropDown)), nullptr);
}

TEST_F(SkinControlTest, AHeaderRepaintsOncePerChangeOfItemAndShowsNoImageWithoutText) {
    TForm* form = ShownForm(300, 200);
    HWND header = CreateWindowEx(0, "SysHeader32", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, form->Handle(), 0, 0,
                                 nullptr);
    // One red 16 x 16 image, so it is easy to find in the picture.
    std::unique_ptr<TCustomImageList> images(TCustomImageList::CreateSize(16, 16));
    TBitmap red;
    red.SetSize(16, 16);
    FillSolid(red.Canvas()->Handle(), TRect{0, 0, 16, 16}, clRed);
    images->Add(&red, nullptr);
    SendMessage(header, HDM_SETIMAGELIST, 0, LPARAM(images->Handle()));
    char text[] = "name";
    HDITEMA item;
    // The first item has text, an image and an 80-pixel width.
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    item.cxy = 80;
    item.pszText = text;
    item.fmt = HDF_LEFT | HDF_IMAGE;
    item.iImage = 0;
    SendMessage(header, HDM_INSERTITEMA, 0, LPARAM(&item));
    item.pszText = nullptr;
    // The second item drops the text from the mask, so it has an image but no text.
    item.mask = HDI_WIDTH | HDI_FORMAT | HDI_IMAGE;
    SendMessage(header, HDM_INSERTITEMA, 1, LPARAM(&item));
    auto* painter = new TSkinHeader(SkinOf(form));
    painter->AttachWindow(header, skin_.get(), nullptr, SkinOf(form));
    auto picture = Picture(painter, 200, 20);
    // x 13 lies inside the 16-pixel image drawn from x 5, before the text.
    EXPECT_EQ(At(picture, 5 + 8, 10), RGB(255, 0, 0)) << "the image before the text";
    // The second item spans x 80 to 160 and shows only header frame 1, so its image is not drawn.
    for (int x = 80; x < 160; ++x) ASSERT_EQ(At(picture, x, 10), Shade(kHeader, 1)) << x;
    int paints = 0;
    // Sits in front of the painter's window procedure to count paints, and passes every message on
    // to the painter unchanged.
    const WNDPROC counting = MakeObjectInstance([&paints, painter](TMessage& message) {
        if (message.Msg == WM_PAINT) ++paints;
        message.Result = CallWindowProc(WNDPROC(painter->ObjectInstance), painter->Handle, message.Msg,
                                        message.WParam, message.LParam);
    });
    SetWindowLongPtr(header, GWL_WNDPROC, LONG_PTR(counting));
    // Paints already pending are let through before counting starts.
    ProcessMessages();
    paints = 0;
    // Three moves fall in item 0 and three in item 1. A repaint is expected only when the hot item
    // changes, which happens twice.
    for (int x : {10, 20, 30, 100, 110, 120}) SendMessage(header, WM_MOUSEMOVE, 0, MAKELPARAM(x, 10));
    EXPECT_EQ(painter->HotItem, 1);
    EXPECT_EQ(paints, 2);
    // The painter's procedure is put back before the counting instance is freed, so the header
    // never calls freed code.
    SetWindowLongPtr(header, GWL_WNDPROC, LONG_PTR(painter->ObjectInstance));
    FreeObjectInstance(counting);
}

// A skinned form shows a combo box of every style: the simple one's list
// gets the raw-window scroll painter, and its frame repaints once for the
// painter's own laying of the overlays (screenshots/skin-combos.png).
TEST_F(SkinControlTest, ASkinnedFormPaintsAComboBoxOfEachStyle) {
    // The project skin is used here, not the fixture skin, so the result looks like the
    // application.
    LoadProjectSkin();
    TForm* form = TForm::Create(Application, 0);
    form->SetCaption("组合框");
    form->SetBounds(20, 20, 580, 200);
    std::vector<TComboBox*> combos;
    for (TComboBoxStyle style : {csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable}) {
        TComboBox* combo = TComboBox::Create(form);
        combo->SetParent(form);
        combo->SetStyle(style);
        // Each combo gets its own 112-pixel column. The simple one is 120 high so its list is
        // shown; the others are one line.
        combo->SetBounds(10 + 112 * int(combos.size()), 10, 104, style == csSimple ? 120 : 21);
        for (int i = 1; i <= 20; ++i) combo->Items()->Add("型号 " + IntToStr(i));
        combo->SetItemIndex(0);
        combos.push_back(combo);
    }
    form->Show();
    ProcessMessages();
    SkinOf(form)->SkinControls(form);
    // Forces every child, frames included, to repaint under the skin before anything is checked.
    RedrawWindow(form->Handle(), nullptr, 0, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ProcessMessages();
    for (TComboBox* combo : combos) EXPECT_TRUE(SkinOf(form)->IsControlSkinned(combo)) << int(combo->Style());
    COMBOBOXINFO info;
    info.cbSize = sizeof info;
    // The simple combo is the second one made; its list window comes from the combo information.
    ASSERT_TRUE(GetComboBoxInfo(combos[1]->Handle(), &info));
    EXPECT_TRUE(dynamic_cast<TSkinScrollbarH*>(SkinOf(form)->FindPainter(info.hwndList)));
    RECT list;
    GetClientRect(info.hwndList, &list);
    // A point near the list's lower right corner shows the window colour, so the list was painted
    // and not left blank.
    EXPECT_EQ(ShownPixel(info.hwndList, list.right - 4, list.bottom - 4), ColorToRGB(clWindow)) << "the list painted";
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "skin-combos.png"));
}

// ---- pictures ----

// The project's skin on the range, tab and scroll-bar painters, pictured
// as skin-rangetabs.png, and a combo box's dropped list with its skinned
// bar as skin-combolist.png.
TEST_F(SkinControlTest, TheProjectsSkinOnRangeTabAndScrollPaintersIsPictured) {
    // Uses the project skin so the saved pictures look like the application.
    LoadProjectSkin();
    TForm* form = TForm::Create(Application, 0);
    form->SetCaption("范围与页签");
    form->SetBounds(20, 20, 520, 360);
    // Sets the parent and the bounds in one step and gives back the same control, so creation and
    // placing fit on one line.
    auto place = [form](auto* control, int left, int top, int width, int height) {
        control->SetParent(form);
        control->SetBounds(left, top, width, height);
        return control;
    };
    TUpDown* updown = place(TUpDown::Create(form), 10, 10, 17, 40);
    TTrackBar* track = place(TTrackBar::Create(form), 40, 10, 200, 40);
    track->SetPosition(3);
    TProgressBar* progress = place(TProgressBar::Create(form), 250, 14, 250, 18);
    progress->SetPosition(60);
    TPageControl* buttons = place(TPageControl::Create(form), 10, 60, 240, 100);
    buttons->SetStyle(tsButtons);
    for (const char* caption : {"接待", "返厂", "交付"}) {
        TTabSheet* sheet = TTabSheet::Create(form);
        sheet->SetPageControl(buttons);
        sheet->SetCaption(caption);
    }
    auto* set = place(TTabSet::Create(form), 260, 60, 240, 21);
    for (const char* caption : {"全部", "未交付", "已交付"}) set->Tabs()->Add(caption);
    // The class map entry is added before the mapping so the page control below is skinned.
    skin_->Skin3rd()->Add("TBavPageControl=bavpagecontrol");
    auto* pages = place(TBavPageControl::Create(form), 260, 90, 240, 100);
    TScrollBar* horizontal = place(TScrollBar::Create(form), 10, 170, 240, 17);
    horizontal->SetPosition(30);
    TScrollBar* vertical = TScrollBar::Create(form);
    vertical->SetKind(sbVertical);
    place(vertical, 260, 200, 17, 110);
    TComboBox* combo = place(TComboBox::Create(form), 290, 200, 200, 21);
    for (int i = 1; i <= 30; ++i) combo->Items()->Add("型号 " + IntToStr(i));
    form->Show();
    ProcessMessages();
    SkinOf(form)->SkinControls(form);
    // The platform's own range controls are found among the child windows, so both mapping passes
    // run.
    SkinOf(form)->SkinChildWindows(form->Handle());
    // Track bars are painted where another library's class map names them.
    (new TSkinTrackBar(track))->AttachControl(SkinOf(form), skin_.get(), nullptr, false);
    // The other library's page control draws the tab backgrounds it is handed.
    int top = 240;
    // The two backgrounds handed to the page control are shown stacked below, six pixels apart, so
    // they appear in the picture.
    for (TBitmap* background : {pages->TabBackGround(), pages->TabBackGroundActive()}) {
        ShowPicture(form, background, 10, top);
        top += background->Height() + 6;
    }
    // Lets the new painters and pictures paint before anything is checked or saved.
    ProcessMessages();

    EXPECT_TRUE(dynamic_cast<TSkinUpDown*>(SkinOf(form)->FindPainter(updown->Handle())));
    EXPECT_TRUE(dynamic_cast<TSkinProgress*>(SkinOf(form)->FindPainter(progress->Handle())));
    EXPECT_TRUE(dynamic_cast<TSkinTabBtn*>(SkinOf(form)->FindPainter(buttons->Handle())));
    EXPECT_TRUE(SkinOf(form)->IsControlSkinned(set));
    EXPECT_TRUE(SkinOf(form)->IsControlSkinned(pages));
    EXPECT_TRUE(dynamic_cast<TSkinScControl*>(SkinOf(form)->FindPainter(horizontal->Handle())));
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "skin-rangetabs.png"));

    // The list is dropped only after the first picture, and it gets its own picture.
    combo->SetDroppedDown(true);
    ProcessMessages();
    COMBOBOXINFO info;
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    // The dropped list gets the combo-list scroll painter.
    EXPECT_TRUE(dynamic_cast<TComboxScrollBar*>(SkinOf(form)->FindPainter(info.hwndList)));
    EXPECT_TRUE(SaveWindowScreenshot(info.hwndList, ScreenshotDir() + "skin-combolist.png"));
    combo->SetDroppedDown(false);
}

// The thumb of a skinned combo's list dragged while the program is busy,
// the whole drag read at once, scrolls the list as far as the same drag read
// one event at a time: the drag follows the points its messages were given
// at, not where the pointer ended.
TEST_F(SkinControlTest, AComboListsThumbDraggedWhileBusyScrollsAsFarAsOneEventAtATime) {
    // The list's top index after the first run (one event at a time) and after the second (all at
    // once).
    std::vector<int> tops;
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "given together" : "one event at a time");
        TForm* form = ShownForm(300, 300);
        TComboBox* combo = Combo(form);
        // Thirty items so the dropped list has to scroll.
        for (int i = 0; i < 30; ++i) combo->Items()->Add((i < 10 ? "brand0" : "brand") + IntToStr(i));
        ASSERT_NE(Mapped<TSkinComBox>(form, combo), nullptr);
        combo->SetDroppedDown(true);
        ProcessMessages();
        COMBOBOXINFO info;
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
        ASSERT_TRUE(dynamic_cast<TComboxScrollBar*>(SkinOf(form)->FindPainter(info.hwndList)));
        SCROLLBARINFO bar;
        ASSERT_TRUE(SkinGetScrollBarInfo(info.hwndList, OBJID_VSCROLL, &bar));
        POINT origin{0, 0};
        ClientToScreen(info.hwndList, &origin);
        // The thumb centre is turned from screen coordinates into the list's client coordinates by
        // taking off the list's origin.
        const POINT thumb{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2 - origin.x,
                          bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2 - origin.y};
        const HWND list = info.hwndList;
        // The drag is kept as steps: a press, six moves ten pixels apart, and a release at 60
        // pixels.
        std::vector<std::function<void()>> drag{[&] { SimulateMouseButton(list, thumb, VK_LBUTTON, true); }};
        for (int dy = 10; dy <= 60; dy += 10)
            drag.push_back([&, dy] { SimulateMouseMove(list, POINT{thumb.x, thumb.y + dy}); });
        drag.push_back([&] { SimulateMouseButton(list, POINT{thumb.x, thumb.y + 60}, VK_LBUTTON, false); });
        std::size_t next = 0;
        // Gives the next step, and does nothing once all steps are given.
        const auto giveNext = [&] {
            if (next < drag.size()) drag[next++]();
        };
        // One at a time: each event is given once the one before was taken
        // out, inside the drag's own loop.
        const int observer = AddRetrievedMessageObserver([&](MSG& m) {
            // Only in the one-at-a-time run: each time the list's own loop takes out a mouse
            // message, the next step is given.
            if (!held && m.hwnd == list && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONDOWN ||
                                            m.message == WM_NCMOUSEMOVE || m.message == WM_NCLBUTTONDOWN))
                giveNext();
        });
        // Always gives the first step. In the held run it keeps going until all steps are queued
        // before any is read.
        do giveNext();
        while (held && next < drag.size());
        // Pumps until the drag has run its course, and only then is the observer removed and the
        // top index read.
        ProcessMessages();
        RemoveObserver(observer);
        tops.push_back(int(SendMessage(list, LB_GETTOPINDEX, 0, 0)));
        combo->SetDroppedDown(false);
        // Each run gets its own form, freed here so the next run starts with nothing left over.
        delete form;
        ProcessMessages();
    }
    EXPECT_GT(tops[0], 0) << "the drag scrolled the list";
    EXPECT_EQ(tops[1], tops[0]);
}

// The skinned scroll bars' thumbs dragged while the program is busy, each
// whole drag read at once, scroll as far as the same drags read one event at
// a time.
TEST_F(SkinControlTest, SkinnedThumbsDraggedWhileBusyScrollAsFarAsOneEventAtATime) {
    // One entry for each kind of skinned bar: make builds the control and returns its thumb
    // overlay, and scrolled reads how far the control moved.
    const struct {
        const char* name;
        // Makes the control on `form`; answers its thumb's overlay.
        std::function<TWScrollbar*(TForm* form)> make;
        std::function<int(TForm* form)> scrolled;
    } controls[] = {
        {"a memo's bar",
         [this](TForm* form) {
             auto* painter = Mapped<TSkinScrollbar>(form, ScrolledMemo(form, 100));
             return painter ? painter->VertBar : nullptr;
         },
         [](TForm* form) {
             // The memo is the only control on the fresh form, so it is control 0.
             const HWND memo = dynamic_cast<TWinControl*>(form->Controls(0))->Handle();
             return int(SendMessage(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
         }},
        {"a scroll bar control",
         [this](TForm* form) {
             TScrollBar* bar = TScrollBar::Create(form);
             bar->SetParent(form);
             bar->SetKind(sbVertical);
             bar->SetBounds(10, 10, 17, 200);
             // Position 0 in a range of 0 to 100, with a page of 10 set next.
             bar->SetParams(0, 0, 100);
             bar->SetPageSize(10);
             auto* painter = Mapped<TSkinScControl>(form, bar);
             return painter ? painter->Bar : nullptr;
         },
         [](TForm* form) { return dynamic_cast<TScrollBar*>(form->Controls(0))->Position(); }},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        std::vector<int> scrolled;
        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "given together" : "one event at a time");
            TForm* form = ShownForm(300, 300);
            TWScrollbar* overlay = control.make(form);
            ASSERT_TRUE(overlay && overlay->Showing);
            ProcessMessages();
            SCROLLBARINFO info;
            ASSERT_TRUE(overlay->FindBar(info));
            // The middle of the overlay across its width, at the thumb's centre, converted to
            // screen coordinates for the drag.
            POINT thumb{overlay->Width() / 2, (info.xyThumbTop + info.xyThumbBottom) / 2};
            ClientToScreen(overlay->Handle(), &thumb);
            // The same four points are used in both runs; only whether they are given together or
            // one at a time changes.
            GiveDrag({thumb, POINT{thumb.x, thumb.y + 20}, POINT{thumb.x, thumb.y + 40}, POINT{thumb.x, thumb.y + 55}},
                     held, [] { ProcessMessages(); });
            scrolled.push_back(control.scrolled(form));
            // Each drag has to end with the overlay out of its tracking state.
            EXPECT_FALSE(overlay->Tracking);
            delete form;
            ProcessMessages();
        }
        EXPECT_GT(scrolled[0], 0) << "the drag scrolled it";
        // Given together, the drag has to reach the same place as when it is read one event at a
        // time.
        EXPECT_EQ(scrolled[1], scrolled[0]);
    }
}

}  // namespace

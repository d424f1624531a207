// Painting: WM_PAINT into the backing bitmap with children clipped, GetDC
// at any time, scrolling, redraw switches and locks.
#include "tests/support/temp_dir.h"
#include "tests/platform/win/window_fixture.h"

namespace {

COLORREF colourOf(HWND window) { return COLORREF(GetProp(window, "Colour")); }

// Fills its client area with the colour in its "Colour" property.
LRESULT ColourProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    const HBRUSH brush = CreateSolidBrush(colourOf(window));
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &ps);
    return 0;
}

class PaintTest : public WindowTest {
protected:
    HWND Coloured(HWND window, COLORREF colour) {
        SetProp(window, "Colour", colour);
        SetWindowLongPtr(window, GWLP_WNDPROC, LONG_PTR(WNDPROC(&ColourProcedure)));
        return window;
    }
};

constexpr COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);

}  // namespace

TEST_F(PaintTest, ChildrenPaintIntoTheTopLevelImage) {
    const HWND top = Coloured(TopLevel(10, 10, 100, 80), red);
    SetWindowLongPtr(top, GWL_STYLE, GetWindowLongPtr(top, GWL_STYLE) | WS_CLIPCHILDREN);
    const HWND child = Coloured(Child(top, 20, 20, 30, 30), green);
    const HWND over = Coloured(Child(top, 40, 40, 30, 30, 0, WS_CLIPSIBLINGS), blue);
    SetWindowPos(over, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    DispatchQueuedMessages();
    EXPECT_EQ(ShownPixel(top, 5, 5), red);
    EXPECT_EQ(ShownPixel(top, 25, 25), green);
    EXPECT_EQ(ShownPixel(top, 45, 45), green);  // the child above wins
    EXPECT_EQ(ShownPixel(top, 65, 65), blue);
    EXPECT_EQ(ShownPixel(child, 0, 0), green);

    // Hiding a child repaints what was under it.
    ShowWindow(child, SW_HIDE);
    DispatchQueuedMessages();
    EXPECT_EQ(ShownPixel(top, 25, 25), red);
    EXPECT_EQ(ShownPixel(top, 45, 45), blue);
}

TEST_F(PaintTest, EraseUsesTheClassBrushAndUpdateRegionsAreValidated) {
    const HWND top = TopLevel(0, 0, 60, 40);
    DispatchQueuedMessages();
    EXPECT_EQ(ShownPixel(top, 30, 20), GetSysColor(COLOR_WINDOW));
    RECT r = Rect(5, 5, 15, 15);
    InvalidateRect(top, &r, TRUE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update, r);
    ValidateRect(top, nullptr);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    // A rectangle given inside out stands for its normal form, cut to the client area.
    RECT insideOut{70, 15, 50, 5};
    InvalidateRect(top, &insideOut, TRUE);
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update, Rect(50, 5, 60, 15));
    ValidateRect(top, nullptr);

    SendMessage(top, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(top, nullptr, TRUE);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    SendMessage(top, WM_SETREDRAW, TRUE, 0);
    Watch({WM_PAINT});
    RedrawWindow(top, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(LoggedIds(), std::vector<UINT>{WM_PAINT});  // painted at once, not queued
}

TEST_F(PaintTest, GetDCDrawingOutsidePaintShowsInAScreenshot) {
    const HWND top = TopLevel(0, 0, 80, 60);
    const HWND child = Child(top, 10, 10, 40, 30);
    DispatchQueuedMessages();
    const HDC dc = GetDC(child);
    const HBRUSH brush = CreateSolidBrush(blue);
    RECT r = Rect(0, 0, 100, 100);  // clipped to the child
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(child, dc);
    EXPECT_EQ(ShownPixel(top, 15, 15), blue);
    EXPECT_EQ(ShownPixel(top, 55, 45), GetSysColor(COLOR_WINDOW));
    const std::string file = ScreenshotDir() + "window_getdc.png";
    EXPECT_TRUE(SaveWindowScreenshot(top, file));
}

TEST_F(PaintTest, ScrollWindowExMovesPixelsAndInvalidatesTheRest) {
    const HWND top = TopLevel(0, 0, 100, 50);
    DispatchQueuedMessages();
    const HDC dc = GetDC(top);
    const HBRUSH brush = CreateSolidBrush(red);
    RECT stripe = Rect(40, 0, 50, 50);
    FillRect(dc, &stripe, brush);
    DeleteObject(brush);
    ReleaseDC(top, dc);

    RECT uncovered;
    const HRGN update = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ScrollWindowEx(top, -20, 0, nullptr, nullptr, update, &uncovered, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(ShownPixel(top, 25, 10), red);  // moved 20 pixels left
    EXPECT_EQ(ShownPixel(top, 45, 10), white);
    EXPECT_EQ(uncovered, Rect(80, 0, 100, 50));
    RECT box;
    GetUpdateRect(top, &box, FALSE);
    EXPECT_EQ(box, uncovered);
    EXPECT_TRUE(PtInRegion(update, 85, 5));
    DeleteObject(update);
}

TEST_F(PaintTest, LockedWindowsHoldBackTheirPixels) {
    const HWND top = TopLevel(0, 0, 50, 50);
    DispatchQueuedMessages();
    ASSERT_TRUE(LockWindowUpdate(top));
    EXPECT_FALSE(LockWindowUpdate(top));
    const HDC dc = GetDC(top);
    RECT r = Rect(0, 0, 50, 50);
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(top, dc);
    EXPECT_EQ(ShownPixel(top, 10, 10), GetSysColor(COLOR_WINDOW));
    LockWindowUpdate(0);
    Watch({WM_PAINT});
    DispatchQueuedMessages();
    EXPECT_EQ(LoggedIds(), std::vector<UINT>{WM_PAINT});
}

TEST_F(PaintTest, InvertedOutlinesOnTheDesktopShowThroughOverlays) {
    const HWND top = Coloured(TopLevel(100, 100, 200, 100), white);
    DispatchQueuedMessages();
    auto outline = [] {
        const HDC dc = GetDCEx(0, 0, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
        const RECT frame = Rect(120, 110, 220, 170);
        for (const RECT& side : {Rect(frame.left, frame.top, frame.right, frame.top + 2),
                                 Rect(frame.left, frame.bottom - 2, frame.right, frame.bottom),
                                 Rect(frame.left, frame.top + 2, frame.left + 2, frame.bottom - 2),
                                 Rect(frame.right - 2, frame.top + 2, frame.right, frame.bottom - 2)})
            PatBlt(dc, side.left, side.top, side.right - side.left, side.bottom - side.top, DSTINVERT);
        ReleaseDC(0, dc);
    };
    outline();
    const std::vector<HWND> overlays = DesktopOverlays();
    ASSERT_EQ(overlays.size(), 4u);
    RECT first;
    GetWindowRect(overlays.front(), &first);
    EXPECT_EQ(first, Rect(120, 110, 220, 112));
    EXPECT_EQ(ShownPixel(overlays.front(), 5, 1), RGB(0, 0, 0));  // white, inverted
    EXPECT_EQ(WindowFromPoint(Point(150, 111)), top);              // overlays let the mouse through
    outline();                                                      // inverted again: undone
    EXPECT_TRUE(DesktopOverlays().empty());
}

// A dragged outline is a halftone band (every other pixel inverted): its
// four sides still show as four windows, moved as the outline moves; drawing
// of many scattered pieces shows through one window shaped to them.
TEST_F(PaintTest, AHalftoneOutlineShowsAsFourWindowsAndScatteredDrawingAsOne) {
    Coloured(TopLevel(100, 100, 300, 200), white);
    DispatchQueuedMessages();
    const HBITMAP pattern = CreateBitmap(8, 8, 1, 32, nullptr);
    {
        const HDC dc = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(dc, pattern);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) SetPixel(dc, x, y, (x + y) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    const HBRUSH halftone = CreatePatternBrush(pattern);
    auto outline = [&](const RECT& frame) {
        const HDC dc = GetDCEx(0, 0, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
        const HGDIOBJ old = SelectObject(dc, halftone);
        for (const RECT& side : {Rect(frame.left, frame.top, frame.right, frame.top + 3),
                                 Rect(frame.left, frame.bottom - 3, frame.right, frame.bottom),
                                 Rect(frame.left, frame.top + 3, frame.left + 3, frame.bottom - 3),
                                 Rect(frame.right - 3, frame.top + 3, frame.right, frame.bottom - 3)})
            PatBlt(dc, side.left, side.top, side.right - side.left, side.bottom - side.top, PATINVERT);
        SelectObject(dc, old);
        ReleaseDC(0, dc);
    };
    const RECT first = Rect(120, 110, 320, 210), second = Rect(130, 120, 330, 220);
    outline(first);
    const std::vector<HWND> shown = DesktopOverlays();
    ASSERT_EQ(shown.size(), 4u);
    RECT all{0, 0, 0, 0};
    for (HWND overlay : shown) {
        RECT r;
        GetWindowRect(overlay, &r);
        UnionRect(&all, &all, &r);
    }
    EXPECT_EQ(all, first);
    outline(first);
    outline(second);  // as a tracking loop moves it
    EXPECT_EQ(DesktopOverlays().size(), 4u);
    outline(second);
    EXPECT_TRUE(DesktopOverlays().empty());

    // Dots all over a 200 x 100 area.
    auto dots = [] {
        const HDC dc = GetDC(0);
        for (int y = 0; y < 100; y += 10)
            for (int x = 0; x < 200; x += 10) PatBlt(dc, 110 + x, 105 + y, 2, 2, DSTINVERT);
        ReleaseDC(0, dc);
    };
    dots();
    ASSERT_EQ(DesktopOverlays().size(), 1u);
    RECT bounds;
    GetWindowRect(DesktopOverlays().front(), &bounds);
    EXPECT_EQ(bounds, Rect(110, 105, 302, 197));
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(DesktopOverlays().front(), shape), ERROR);
    EXPECT_TRUE(PtInRegion(shape, 1, 1));
    EXPECT_FALSE(PtInRegion(shape, 5, 5)) << "shaped to the dots";
    DeleteObject(shape);
    dots();
    EXPECT_TRUE(DesktopOverlays().empty());
    DeleteObject(halftone);
    DeleteObject(pattern);
}

// A DC draws only where its window shows and its clip lets it, whether what
// shows is one rectangle or a sibling above cuts into it.
TEST_F(PaintTest, AWindowDCKeepsToWhatShowsAndToItsClip) {
    struct Case {
        bool coveredInPlaces;
        DWORD clipFlag;
        COLORREF insideClip, outsideClip, whereASiblingMayBe;
    };
    const Case cases[] = {{false, DCX_INTERSECTRGN, blue, green, green},
                          {false, DCX_EXCLUDERGN, green, blue, blue},
                          {true, DCX_INTERSECTRGN, blue, green, red},
                          {true, DCX_EXCLUDERGN, green, blue, red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "covered " << c.coveredInPlaces << ", flag " << c.clipFlag);
        const HWND top = Coloured(TopLevel(10, 10, 100, 80), white);
        const HWND child = Coloured(Child(top, 10, 10, 60, 50, 0, WS_CLIPSIBLINGS), green);
        if (c.coveredInPlaces) {
            const HWND above = Coloured(Child(top, 50, 40, 30, 30, 0, WS_CLIPSIBLINGS), red);
            SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        DispatchQueuedMessages();
        const HDC dc = GetDCEx(child, CreateRectRgn(0, 0, 20, 20), DWORD(c.clipFlag));
        const HBRUSH brush = CreateSolidBrush(blue);
        const RECT all = Rect(0, 0, 60, 50);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(child, dc);
        EXPECT_EQ(ShownPixel(child, 5, 5), c.insideClip);
        EXPECT_EQ(ShownPixel(child, 30, 10), c.outsideClip);
        EXPECT_EQ(ShownPixel(child, 50, 40), c.whereASiblingMayBe);
        EXPECT_EQ(ShownPixel(top, 90, 5), white);
        DestroyWindow(top);
    }
}

// Window DCs are handed out again after ReleaseDC: one made for another
// window keeps nothing of its last use (what showed of that window, its
// mapping, clip and saved states), whether what shows of the new window is
// one rectangle or a sibling above cuts into it, and it answers for the new
// window until released.
TEST_F(PaintTest, AWindowDCHandedOutAgainKeepsNothingOfItsLastWindow) {
    for (const bool coveredInPlaces : {false, true}) {
        SCOPED_TRACE(testing::Message() << "covered " << coveredInPlaces);
        const HWND top = Coloured(TopLevel(10, 10, 100, 80), white);
        const HWND small = Coloured(Child(top, 2, 2, 10, 10, 0, WS_CLIPSIBLINGS), red);
        const HWND wide = Coloured(Child(top, 20, 20, 60, 40, 0, WS_CLIPSIBLINGS), green);
        if (coveredInPlaces) {
            const HWND above = Coloured(Child(top, 60, 40, 30, 30, 0, WS_CLIPSIBLINGS), red);
            SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        DispatchQueuedMessages();
        const HDC first = GetDC(small);
        SetViewportOrgEx(first, 3, 3, nullptr);
        IntersectClipRect(first, 0, 0, 2, 2);
        SaveDC(first);
        ReleaseDC(small, first);
        const HDC dc = GetDC(wide);
        EXPECT_EQ(WindowFromDC(dc), wide);
        EXPECT_EQ(SaveDC(dc), 1);
        RestoreDC(dc, -1);
        const HBRUSH brush = CreateSolidBrush(blue);
        const RECT all = Rect(0, 0, 60, 40);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        EXPECT_EQ(ReleaseDC(wide, dc), 1);
        EXPECT_EQ(WindowFromDC(dc), HWND(0));
        EXPECT_EQ(ShownPixel(wide, 0, 0), blue);
        EXPECT_EQ(ShownPixel(wide, 30, 10), blue);
        EXPECT_EQ(ShownPixel(wide, 59, 39), coveredInPlaces ? red : blue);
        EXPECT_EQ(ShownPixel(small, 5, 5), red);
        DestroyWindow(top);
    }
}

// Measuring text on the desktop DC draws nothing, so it shows nothing and
// leaves what was drawn before as it was shown.
TEST_F(PaintTest, ADesktopDCThatOnlyMeasuresShowsNothingNew) {
    Coloured(TopLevel(100, 100, 200, 100), white);
    DispatchQueuedMessages();
    auto measure = [] {
        const HDC dc = GetDC(0);
        SIZE size;
        GetTextExtentPoint32(dc, "Serviora", 8, &size);
        ReleaseDC(0, dc);
    };
    auto invert = [] {
        const HDC dc = GetDC(0);
        PatBlt(dc, 130, 120, 4, 3, DSTINVERT);
        ReleaseDC(0, dc);
    };
    measure();
    EXPECT_TRUE(DesktopOverlays().empty());
    invert();
    measure();
    const std::vector<HWND> overlays = DesktopOverlays();
    ASSERT_EQ(overlays.size(), 1u);
    RECT shown;
    GetWindowRect(overlays.front(), &shown);
    EXPECT_EQ(shown, Rect(130, 120, 134, 123));
    invert();
    EXPECT_TRUE(DesktopOverlays().empty());
}

// Menus and grids measure text on a screen DC many times in a row; the
// screen is copied into it again only when what the screen shows changed.
TEST_F(PaintTest, TheScreenDCIsComposedAgainOnlyWhenTheScreenChanged) {
    const HWND top = Coloured(TopLevel(100, 100, 200, 100), white);
    DispatchQueuedMessages();
    const auto screenPixel = [](int x, int y) {
        const HDC dc = GetDC(0);
        const COLORREF pixel = GetPixel(dc, x, y);
        ReleaseDC(0, dc);
        return pixel;
    };
    EXPECT_EQ(screenPixel(150, 150), white);
    const int composed = DesktopCompositions();
    for (int i = 0; i < 20; ++i) {
        const HDC dc = GetDC(0);
        SIZE extent;
        GetTextExtentPoint32(dc, "登陆", 4, &extent);
        ReleaseDC(0, dc);
    }
    EXPECT_EQ(DesktopCompositions(), composed) << "measuring copies no screen";

    // A repaint, a move and hiding show on the screen DC.
    SetProp(top, "Colour", blue);
    InvalidateRect(top, nullptr, TRUE);
    DispatchQueuedMessages();
    EXPECT_EQ(screenPixel(150, 150), blue);
    SetWindowPos(top, 0, 400, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DispatchQueuedMessages();
    EXPECT_EQ(screenPixel(150, 150), GetSysColor(COLOR_DESKTOP));
    EXPECT_EQ(screenPixel(450, 150), blue);
    ShowWindow(top, SW_HIDE);
    EXPECT_EQ(screenPixel(450, 150), GetSysColor(COLOR_DESKTOP));
}

// A screen DC taken only to ask the device or measure text (as a grid asks
// the screen's colours at start-up) copies no screen at all; the first read
// of its pixels sees the screen as it is then.
TEST_F(PaintTest, TheScreenDCIsComposedOnlyOnceItsPixelsAreUsed) {
    const HWND top = Coloured(TopLevel(100, 100, 200, 100), white);
    DispatchQueuedMessages();
    const int composed = DesktopCompositions();
    HDC dc = GetDC(0);
    GetDeviceCaps(dc, NUMCOLORS);
    SIZE extent;
    GetTextExtentPoint32(dc, "登陆", 4, &extent);
    ReleaseDC(0, dc);
    EXPECT_EQ(DesktopCompositions(), composed) << "asking and measuring copy no screen";

    dc = GetDC(0);
    EXPECT_EQ(GetPixel(dc, 150, 150), white);
    ReleaseDC(0, dc);
    EXPECT_EQ(DesktopCompositions(), composed + 1);

    // A window closed between taking the DC and reading it is not on it.
    const HWND closing = Coloured(TopLevel(400, 100, 100, 100), blue);
    DispatchQueuedMessages();
    dc = GetDC(0);
    DestroyWindow(closing);
    EXPECT_EQ(GetPixel(dc, 450, 150), GetSysColor(COLOR_DESKTOP));
    EXPECT_EQ(GetPixel(dc, 150, 150), white);
    ReleaseDC(0, dc);
    DestroyWindow(top);
}

// A child puts back what it covered; a pop-up is a top-level window with a
// surface of its own, so closing it leaves its owner nothing to paint either.
TEST_F(PaintTest, SaveBitsChildAndPopupPutBackWhatTheyCovered) {
    WNDCLASS wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = &ColourProcedure;
    wc.lpszClassName = "TSaveBitsTest";
    RegisterClass(&wc);
    const HWND top = Coloured(TopLevel(0, 0, 100, 100), red);
    DispatchQueuedMessages();
    const HWND popup = Keep(CreateWindowEx(0, "TSaveBitsTest", "", WS_CHILD, 10, 10, 30, 30, top, 0, 0, nullptr));
    SetProp(popup, "Colour", blue);
    ShowWindow(popup, SW_SHOW);
    DispatchQueuedMessages();
    EXPECT_EQ(ShownPixel(top, 20, 20), blue);
    ShowWindow(popup, SW_HIDE);
    EXPECT_EQ(ShownPixel(top, 20, 20), red);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));  // nothing has to be painted again

    const HWND owned = Keep(CreateWindowEx(WS_EX_TOOLWINDOW, "TSaveBitsTest", "", WS_POPUP, 10, 10, 30, 30, top, 0,
                                           0, nullptr));
    SetProp(owned, "Colour", blue);
    SetWindowPos(owned, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    DispatchQueuedMessages();
    EXPECT_EQ(ShownPixel(owned, 5, 5), blue);
    SetWindowPos(owned, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(ShownPixel(top, 20, 20), red);
}

namespace {
// Insets its client area by 3 pixels and paints that frame blue.
LRESULT FramedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCALCSIZE) {
        auto* r = reinterpret_cast<RECT*>(lParam);
        InflateRect(r, -3, -3);
        return 0;
    }
    if (message == WM_NCPAINT) {
        const HDC dc = GetWindowDC(window);
        RECT whole;
        GetWindowRect(window, &whole);
        OffsetRect(&whole, -whole.left, -whole.top);
        const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &whole, brush);
        DeleteObject(brush);
        ReleaseDC(window, dc);
        return 0;
    }
    return ColourProcedure(window, message, wParam, lParam);
}
}  // namespace

TEST_F(PaintTest, AWindowWithItsOwnFrameAndClipChildrenShowsItsChildren) {
    const HWND top = Coloured(TopLevel(10, 10, 200, 100), white);
    const HWND framed = Child(top, 10, 10, 150, 60, 0, WS_CLIPCHILDREN);
    SetProp(framed, "Colour", red);
    SetWindowLongPtr(framed, GWLP_WNDPROC, LONG_PTR(WNDPROC(&FramedProcedure)));
    SetWindowPos(framed, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    const HWND inner = Coloured(Child(framed, 20, 10, 30, 30), green);
    DispatchQueuedMessages();
    EXPECT_EQ(ShownPixel(top, 11, 11), blue);
    EXPECT_EQ(ShownPixel(top, 15, 15), red);
    EXPECT_EQ(ShownPixel(inner, 5, 5), green);
    EXPECT_EQ(ShownPixel(top, 10 + 3 + 20 + 5, 10 + 3 + 10 + 5), green);
}

namespace {
// One step of invalidating or validating a top-level window's client area.
struct UpdateStep {
    enum Kind { Invalidate, Validate, InvalidateEllipse } kind;
    RECT rect;
};

struct UpdateCase {
    const char* name;
    std::vector<UpdateStep> steps;
};

// The update region region arithmetic gives for the steps: what is
// invalidated is cut to the client area, a rectangle given inside out
// stands for its normal form.
HRGN ExpectedUpdate(const std::vector<UpdateStep>& steps, const RECT& client) {
    const HRGN update = CreateRectRgn(0, 0, 0, 0), clientArea = CreateRectRgnIndirect(&client);
    for (const UpdateStep& step : steps) {
        const HRGN part = step.kind == UpdateStep::InvalidateEllipse ? CreateEllipticRgnIndirect(&step.rect)
                                                                     : CreateRectRgnIndirect(&step.rect);
        if (step.kind == UpdateStep::Validate) {
            CombineRgn(update, update, part, RGN_DIFF);
        } else {
            CombineRgn(part, part, clientArea, RGN_AND);
            CombineRgn(update, update, part, RGN_OR);
        }
        DeleteObject(part);
    }
    DeleteObject(clientArea);
    return update;
}
}  // namespace

// An update area kept as one rectangle while it is one holds what the
// region would, and the paint that follows draws exactly there.
TEST_F(PaintTest, UpdateAreasOfRectanglesHoldWhatTheRegionWould) {
    using S = UpdateStep;
    const UpdateCase cases[] = {
        {"one rectangle", {{S::Invalidate, {5, 5, 15, 15}}}},
        {"a rectangle within another", {{S::Invalidate, {5, 5, 30, 30}}, {S::Invalidate, {10, 10, 20, 20}}}},
        {"a rectangle around another", {{S::Invalidate, {10, 10, 20, 20}}, {S::Invalidate, {5, 5, 30, 30}}}},
        {"two rectangles apart", {{S::Invalidate, {2, 2, 10, 10}}, {S::Invalidate, {20, 20, 30, 30}}}},
        {"inside out, cut to the client area", {{S::Invalidate, {70, 15, 50, 5}}}},
        {"a strip validated", {{S::Invalidate, {5, 5, 30, 30}}, {S::Validate, {0, 5, 40, 10}}}},
        {"a hole validated", {{S::Invalidate, {5, 5, 30, 30}}, {S::Validate, {10, 10, 20, 20}}}},
        {"a hole validated inside out", {{S::Invalidate, {5, 5, 30, 30}}, {S::Validate, {20, 20, 10, 10}}}},
        {"the hole invalidated again",
         {{S::Invalidate, {5, 5, 30, 30}}, {S::Validate, {10, 10, 20, 20}}, {S::Invalidate, {10, 10, 20, 20}}}},
        {"all validated", {{S::Invalidate, {5, 5, 30, 30}}, {S::Validate, {0, 0, 60, 40}}}},
        {"validated beside it", {{S::Invalidate, {5, 5, 30, 30}}, {S::Validate, {40, 30, 50, 35}}}},
        {"an ellipse and a rectangle", {{S::InvalidateEllipse, {5, 5, 35, 30}}, {S::Invalidate, {0, 0, 10, 10}}}},
    };
    for (const UpdateCase& c : cases) {
        const HWND top = Coloured(TopLevel(0, 0, 60, 40), red);
        DispatchQueuedMessages();
        const HDC dc = GetDC(top);
        const RECT all = Rect(0, 0, 60, 40);
        FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(top, dc);
        RECT client;
        GetClientRect(top, &client);
        for (const UpdateStep& step : c.steps) {
            if (step.kind == S::Validate) {
                ValidateRect(top, &step.rect);
            } else if (step.kind == S::Invalidate) {
                InvalidateRect(top, &step.rect, FALSE);
            } else {
                const HRGN ellipse = CreateEllipticRgnIndirect(&step.rect);
                InvalidateRgn(top, ellipse, FALSE);
                DeleteObject(ellipse);
            }
        }
        const HRGN expected = ExpectedUpdate(c.steps, client), update = CreateRectRgn(0, 0, 0, 0);
        RECT expectedBox, box;
        const int kind = GetRgnBox(expected, &expectedBox);
        EXPECT_EQ(GetUpdateRgn(top, update, FALSE), kind) << c.name;
        EXPECT_TRUE(EqualRgn(update, expected)) << c.name;
        EXPECT_EQ(GetUpdateRect(top, &box, FALSE), kind != NULLREGION) << c.name;
        EXPECT_EQ(box, expectedBox) << c.name;
        DispatchQueuedMessages();
        const HBITMAP shot = CaptureWindow(top);
        const HDC shown = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(shown, shot);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(GetPixel(shown, x, y), PtInRegion(expected, x, y) ? red : RGB(0, 0, 0))
                    << c.name << " at " << x << "," << y;
        SelectObject(shown, old);
        DeleteDC(shown);
        DeleteObject(shot);
        DeleteObject(update);
        DeleteObject(expected);
        DestroyWindow(top);
    }
}

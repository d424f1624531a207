// Every drag the window system tracks, given while the program is held (the
// whole drag read at once) and one event at a time, ends the same: each
// step follows the point its own message was given at.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/commctrl.h"
#include "tests/platform/win/frame_fixture.h"
#include "tests/platform/win/held_drag.h"

namespace {

// Input reaches the queue before a loop captures the mouse, so it must land
// on some window: a backdrop covers the screen. The windows keep the
// thumb where a scroll bar's drag puts it, as a program does.
class HeldDragTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Framed(WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        TheHandler() = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_HSCROLL && message != WM_VSCROLL) return std::nullopt;
            if (LOWORD(wParam) != SB_THUMBTRACK && LOWORD(wParam) != SB_THUMBPOSITION) return 0;
            // A control's bar sends its own handle in lParam and a window's bar sends none;
            // HIWORD(wParam) holds the thumb position. Other scroll codes are answered without
            // moving the thumb.
            if (lParam) SendMessage(HWND(lParam), SBM_SETPOS, HIWORD(wParam), TRUE);
            else SetScrollPos(window, message == WM_HSCROLL ? SB_HORZ : SB_VERT, HIWORD(wParam), TRUE);
            return 0;
        };
    }
    // A rectangle is returned as a vector so it compares the same way as the other results.
    static std::vector<int> RectOf(HWND window) {
        const RECT r = WindowRectOf(window);
        return {int(r.left), int(r.top), int(r.right), int(r.bottom)};
    }
    static POINT ScreenOf(HWND window, POINT client) {
        ClientToScreen(window, &client);
        return client;
    }
    // `count` points from `from`, `step` apart.
    static std::vector<POINT> Path(POINT from, POINT step, int count) {
        std::vector<POINT> path{from};
        for (int i = 1; i < count; ++i) path.push_back(POINT{from.x + step.x * i, from.y + step.y * i});
        return path;
    }
};

struct DraggedControl {
    const char* name;
    // Makes the control in the framed window `top`; answers the drag's path
    // on the screen.
    std::function<std::vector<POINT>(HWND top)> make;
    // What the drag left: a size, a place, a position or a selection.
    std::function<std::vector<int>(HWND top)> result;
};

// Each `make` creates at most one child, so the result readers find the control as the framed
// window's first child.
HWND OnlyChild(HWND top) { return GetWindow(top, GW_CHILD); }

TEST_F(HeldDragTest, EveryDragEndsTheSameReadAtOnceAsOneEventAtATime) {
    const DraggedControl controls[] = {
        {"the caption", [](HWND top) { return Path(At(top, 150, 10), {15, 10}, 4); }, RectOf},
        {"the lower-right border", [](HWND top) { return Path(At(top, 298, 198), {-20, 15}, 4); }, RectOf},
        {"a size grip",
         [](HWND top) {
             RECT client;
             GetClientRect(top, &client);
             // The grip sits in the client area's lower-right corner, and the drag starts at its
             // centre.
             const HWND grip = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP,
                                              client.right - 16, client.bottom - 16, 16, 16, top, 0, 0, nullptr);
             return Path(ScreenOf(grip, {8, 8}), {12, 9}, 4);
         },
         RectOf},
        {"a scroll bar's thumb",
         [](HWND top) {
             const HWND bar = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 10, 200, 16,
                                             top, HANDLE(7), 0, nullptr);
             // The thumb's centre along the bar comes from xyThumbTop and xyThumbBottom; y 8 is
             // the middle of the 16-pixel bar, and the path covers 100 pixels in steps of 25.
             SetScrollRange(bar, SB_CTL, 0, 20, TRUE);
             SCROLLBARINFO info;
             info.cbSize = sizeof info;
             GetScrollBarInfo(bar, OBJID_CLIENT, &info);
             return Path(ScreenOf(bar, {(info.xyThumbTop + info.xyThumbBottom) / 2, 8}), {25, 0}, 5);
         },
         [](HWND top) { return std::vector<int>{GetScrollPos(OnlyChild(top), SB_CTL)}; }},
        {"the window's own scroll bar",
         [](HWND top) {
             SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) | WS_VSCROLL);
             // SWP_FRAMECHANGED makes the frame recompute its nonframe area, so the new vertical
             // bar takes its place before it is measured.
             SetWindowPos(top, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
             SetScrollRange(top, SB_VERT, 0, 100, TRUE);
             SCROLLBARINFO info;
             info.cbSize = sizeof info;
             GetScrollBarInfo(top, OBJID_VSCROLL, &info);
             // rcScrollBar is in screen coordinates and the thumb offsets count from its top, so
             // their sum is a screen point.
             const POINT thumb{(info.rcScrollBar.left + info.rcScrollBar.right) / 2,
                               info.rcScrollBar.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
             return Path(thumb, {0, 20}, 4);
         },
         [](HWND top) { return std::vector<int>{GetScrollPos(top, SB_VERT)}; }},
        {"a header's divider",
         [](HWND top) {
             const HWND header =
                 CreateWindowEx(0, "SysHeader32", "", WS_CHILD | WS_VISIBLE, 0, 0, 280, 24, top, 0, 0, nullptr);
             // Two 80-pixel items put the first divider at x 80; the drag pulls it 60 pixels
             // right, and the result reads the first item's width.
             for (int i = 0; i < 2; ++i) {
                 HDITEM item{};
                 item.mask = HDI_WIDTH;
                 item.cxy = 80;
                 SendMessage(header, HDM_INSERTITEM, WPARAM(i), LPARAM(&item));
             }
             return Path(ScreenOf(header, {80, 12}), {15, 0}, 5);
         },
         [](HWND top) {
             HDITEM item{};
             item.mask = HDI_WIDTH;
             SendMessage(OnlyChild(top), HDM_GETITEM, 0, LPARAM(&item));
             return std::vector<int>{item.cxy};
         }},
        {"a list box's selection",
         [](HWND top) {
             const HWND list = CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 150, 150,
                                              top, 0, 0, nullptr);
             for (int i = 0; i < 8; ++i) SendMessage(list, LB_ADDSTRING, 0, LPARAM(("item" + std::to_string(i)).c_str()));
             const int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
             // The press lands in the middle of the first item, and each move goes one item height
             // lower.
             return Path(ScreenOf(list, {20, height / 2}), {0, height}, 5);
         },
         [](HWND top) { return std::vector<int>{int(SendMessage(OnlyChild(top), LB_GETCURSEL, 0, 0))}; }},
        {"a track bar's thumb",
         [](HWND top) {
             const HWND bar = CreateWindowEx(0, "msctls_trackbar32", "", WS_CHILD | WS_VISIBLE, 10, 10, 220, 30, top,
                                             0, 0, nullptr);
             SendMessage(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 20));
             RECT thumb{};
             SendMessage(bar, TBM_GETTHUMBRECT, 0, LPARAM(&thumb));
             // The thumb rectangle is in the bar's client coordinates; the path starts at its
             // centre and moves 20 pixels per step.
             return Path(ScreenOf(bar, {(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2}), {20, 0}, 5);
         },
         [](HWND top) { return std::vector<int>{int(SendMessage(OnlyChild(top), TBM_GETPOS, 0, 0))}; }},
    };
    for (const DraggedControl& control : controls) {
        SCOPED_TRACE(control.name);
        std::vector<std::vector<int>> results;
        std::vector<int> before;
        // The one-event-at-a-time run comes first, so results[0] is the reference that the held
        // run must match.
        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "given together" : "one event at a time");
            // A window of its own each time: no press pairs with the last
            // one into a double click.
            const HWND top = Framed(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
            const std::vector<POINT> path = control.make(top);
            // Messages queued by creating the control are handled first, so `before` reads a
            // settled state.
            DispatchQueuedMessages();
            before = control.result(top);
            GiveDrag(path, held, [] { DispatchQueuedMessages(); });
            results.push_back(control.result(top));
            DestroyWindow(top);
            // The window is destroyed and its messages handled before the next run, so nothing is
            // left over from the previous run.
            DispatchQueuedMessages();
        }
        // `before` comes from the last run, but both runs start from the same freshly made
        // control.
        EXPECT_NE(results[0], before) << "the drag changed it";
        EXPECT_EQ(results[1], results[0]);
    }
}

}  // namespace

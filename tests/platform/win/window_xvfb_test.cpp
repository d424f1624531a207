// A real top-level window under an X server (Xvfb): shown through Qt's xcb
// platform, clicked and typed into, and photographed from the screen. Runs
// only as its own CTest entry (platform_ui_xvfb); elsewhere it is skipped.
#include <QGuiApplication>
#include <QImage>
#include <QThread>
#include <algorithm>
#include <functional>
#include <map>

#include "platform/win/msgqueue.h"
#include "tests/support/held_bitmap.h"
#include "tests/support/temp_dir.h"
#include "tests/platform/win/window_fixture.h"

namespace {

AnsiString typedText;
bool clicked = false;

LRESULT TypingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        clicked = true;
        SetFocus(window);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_CHAR:
        typedText += char(wParam);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        const HBRUSH brush = CreateSolidBrush(clicked ? RGB(200, 0, 0) : RGB(0, 0, 200));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        TextOut(dc, 10, 40, typedText.c_str(), int(typedText.size()));
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Fills the window with the colour kept in its user data.
LRESULT ColourProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    const HBRUSH brush = CreateSolidBrush(COLORREF(GetWindowLongPtr(window, GWLP_USERDATA)));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &ps);
    return 0;
}

// The X server shows things when it gets round to them: look until the
// pixel is what we expect or a generous limit passes.
QImage ScreenWhen(const std::function<bool(const QImage&)>& ready) {
    QImage shot;
    for (int attempt = 0; attempt < 100; ++attempt) {
        DispatchQueuedMessages();
        const std::string file = ScreenshotDir() + "window_xvfb.png";
        if (SaveScreenScreenshot(file) && shot.load(QString::fromStdString(file)) && ready(shot)) return shot;
        QThread::msleep(20);
    }
    return shot;
}

// A window that draws its own title bar, as a skin does: in the colour of
// its state, at WM_NCPAINT and at each activation change, unless the change
// says its frame is painted anyway (lParam -1). Counts the bars it draws.
struct OwnTitleBar {
    bool active = false;
    int drawn = 0;
};
std::map<HWND, OwnTitleBar> ownTitleBars;
constexpr COLORREF kActiveBar = RGB(0, 120, 0), kInactiveBar = RGB(120, 120, 120);

LRESULT OwnTitleBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    OwnTitleBar& bar = ownTitleBars[window];
    const auto draw = [&] {
        ++bar.drawn;
        RECT frame;
        GetWindowRect(window, &frame);
        POINT client{0, 0};
        ClientToScreen(window, &client);
        const RECT title{0, 0, frame.right - frame.left, client.y - frame.top};
        const HDC dc = GetWindowDC(window);
        const HBRUSH brush = CreateSolidBrush(bar.active ? kActiveBar : kInactiveBar);
        FillRect(dc, &title, brush);
        DeleteObject(brush);
        ReleaseDC(window, dc);
    };
    switch (message) {
    case WM_NCPAINT:
        draw();
        return 0;
    case WM_NCACTIVATE:
        bar.active = wParam != 0;
        if (lParam != -1) draw();
        return TRUE;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

TEST_F(WindowTest, RealWindowIsClickedTypedIntoAndPhotographed) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    const HWND top = TopLevel(30, 40, 220, 120);
    SetWindowLongPtr(top, GWLP_WNDPROC, LONG_PTR(WNDPROC(&TypingProcedure)));
    InvalidateRect(top, nullptr, TRUE);
    const QRgb blue = qRgb(0, 0, 200), red = qRgb(200, 0, 0);
    QImage shot = ScreenWhen([&](const QImage& s) { return s.pixel(35, 45) == blue; });
    ASSERT_EQ(shot.pixel(35, 45), blue);

    ASSERT_TRUE(SimulateClick(top, Point(50, 20)));
    ASSERT_TRUE(SimulateTyping("Repair 42"));
    shot = ScreenWhen([&](const QImage& s) { return s.pixel(35, 45) == red && typedText == "Repair 42"; });
    EXPECT_TRUE(clicked);
    EXPECT_EQ(typedText, "Repair 42");
    EXPECT_EQ(shot.pixel(35, 45), red);
    // The typed text is drawn in white somewhere on its line.
    bool textShown = false;
    for (int x = 40; x < 240 && !textShown; ++x)
        for (int y = 80; y < 100 && !textShown; ++y) textShown = shot.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(textShown);
}

// A topmost pop-up (a hint) shown again after another window came to the
// top is shown above it, not where the X server's stack last had it.
TEST_F(WindowTest, RealWindowATopmostPopUpShownAgainComesAboveTheOthers) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    const auto coloured = [&](HWND window, COLORREF colour) {
        SetWindowLongPtr(window, GWLP_USERDATA, LONG_PTR(colour));
        SetWindowLongPtr(window, GWLP_WNDPROC, LONG_PTR(WNDPROC(&ColourProcedure)));
        InvalidateRect(window, nullptr, TRUE);
    };
    const HWND form = TopLevel(20, 20, 300, 200);
    coloured(form, RGB(0, 0, 200));
    const HWND hint = TopLevel(60, 60, 80, 20, WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    coloured(hint, RGB(255, 255, 225));
    const QRgb hintColour = qRgb(255, 255, 225), formColour = qRgb(0, 0, 200);
    QImage shot = ScreenWhen([&](const QImage& s) { return s.pixel(70, 65) == hintColour; });
    ASSERT_EQ(shot.pixel(70, 65), hintColour);

    ShowWindow(hint, SW_HIDE);
    const HWND preview = TopLevel(10, 10, 400, 300);
    coloured(preview, RGB(0, 160, 0));
    SetActiveWindow(preview);
    shot = ScreenWhen([&](const QImage& s) { return s.pixel(70, 65) == qRgb(0, 160, 0); });
    ASSERT_EQ(shot.pixel(70, 65), qRgb(0, 160, 0));
    SetActiveWindow(form);
    shot = ScreenWhen([&](const QImage& s) { return s.pixel(70, 65) == formColour; });
    ASSERT_EQ(shot.pixel(70, 65), formColour) << "the form comes above the other window";

    SetWindowPos(hint, HWND_TOPMOST, 60, 60, 80, 20, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    shot = ScreenWhen([&](const QImage& s) { return s.pixel(70, 65) == hintColour; });
    EXPECT_EQ(shot.pixel(70, 65), hintColour);
    EXPECT_EQ(shot.pixel(25, 25), formColour);
}

// A window (a form, a drop-down list) comes on the screen with its first
// paint done, never as the empty pixels of its backing, however long the
// program's loop takes to come round to its paint: here it never does.
TEST_F(WindowTest, RealWindowIsFirstSeenPaintedNotBlack) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    DispatchQueuedMessages();
    const HWND list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, className, "list", WS_POPUP,
                                     300, 200, 120, 90, 0, 0, 0, nullptr);
    Keep(list);
    SetWindowLongPtr(list, GWLP_USERDATA, LONG_PTR(RGB(255, 255, 255)));
    SetWindowLongPtr(list, GWLP_WNDPROC, LONG_PTR(WNDPROC(&ColourProcedure)));
    SetWindowPos(list, HWND_TOPMOST, 300, 200, 120, 90, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Only the windowing system's events run (CaptureScreen waits for the
    // surfaces to be shown), never the program's queue; the X server may
    // take a while to show what it was given.
    int white = 0;
    COLORREF other = RGB(255, 255, 255);
    for (int attempt = 0; attempt < 40 && white < 20 * 28; ++attempt) {
        const HBITMAP shot = CaptureScreen();
        ASSERT_TRUE(shot);
        const HDC dc = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(dc, shot);
        white = 0;
        for (int y = 205; y < 285; y += 4)
            for (int x = 305; x < 415; x += 4) {
                const COLORREF seen = GetPixel(dc, x, y);
                if (seen == RGB(255, 255, 255)) ++white;
                else other = seen;
            }
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(shot);
        if (white < 20 * 28) QThread::msleep(50);
    }
    EXPECT_EQ(white, 20 * 28) << "the window was seen before it was painted: colour " << std::hex << other;
}

// The screen read shows what the program painted up to then, however soon
// after the paint and whatever the windowing system's own pace of updates:
// a title repainted as its window is deactivated, say, read right after.
TEST_F(WindowTest, RealWindowReadFromTheScreenShowsWhatWasJustPainted) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    const HWND top = TopLevel(30, 40, 220, 120);
    SetWindowLongPtr(top, GWLP_USERDATA, LONG_PTR(RGB(0, 0, 200)));
    SetWindowLongPtr(top, GWLP_WNDPROC, LONG_PTR(WNDPROC(&ColourProcedure)));
    InvalidateRect(top, nullptr, TRUE);
    ASSERT_EQ(ScreenWhen([&](const QImage& s) { return s.pixel(35, 45) == qRgb(0, 0, 200); }).pixel(35, 45),
              qRgb(0, 0, 200));
    for (const COLORREF colour : {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200)}) {
        const HDC dc = GetWindowDC(top);
        const HBRUSH brush = CreateSolidBrush(colour);
        const RECT part = Rect(0, 0, 60, 20);
        FillRect(dc, &part, brush);
        DeleteObject(brush);
        ReleaseDC(top, dc);
        const HeldBitmap screen(CaptureScreen());
        ASSERT_TRUE(screen.Held());
        EXPECT_EQ(screen.Pixel(35, 45), colour);
    }
}

// Shown with activation, a window hears of its activation before it paints,
// and goes to the screen painted once: what its activation invalidated (a
// skin taking it over) is painted with the rest, not painted over again.
TEST_F(WindowTest, RealWindowShownWithActivationIsActivatedFirstAndPaintedOnce) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    DispatchQueuedMessages();
    const HWND top = Keep(CreateWindowEx(0, className, "shown", WS_OVERLAPPEDWINDOW, 100, 100, 200, 150, 0, 0, 0,
                                         nullptr));
    const int observer = AddActivationObserver([](HWND window, HWND) { InvalidateRect(window, nullptr, TRUE); });
    Watch({WM_ACTIVATE, WM_SETFOCUS, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT});
    ShowWindow(top, SW_SHOW);
    RemoveObserver(observer);
    const std::vector<UINT> seen = LoggedIds();
    const auto firstPaint = std::find_if(seen.begin(), seen.end(), [](UINT m) {
        return m == WM_NCPAINT || m == WM_ERASEBKGND || m == WM_PAINT;
    });
    const auto focused = std::find(seen.begin(), seen.end(), UINT(WM_SETFOCUS));
    ASSERT_NE(focused, seen.end());
    EXPECT_LT(focused - seen.begin(), firstPaint - seen.begin()) << "painted before it was activated: " << ::testing::PrintToString(seen);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), UINT(WM_PAINT)), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), UINT(WM_ERASEBKGND)), 1);
}

// A window's frame is drawn once for each change of its activation, and
// not at all while it is off the screen: a window shown with activation
// draws it as it reaches the screen, not at its activation and again then;
// a window hidden and so deactivated draws nothing.
TEST_F(WindowTest, RealWindowFrameIsDrawnOncePerActivationChange) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    DispatchQueuedMessages();
    const auto framed = [&](int x) {
        const HWND window = Keep(CreateWindowEx(0, className, "framed", WS_OVERLAPPEDWINDOW, x, 100, 200, 150, 0, 0, 0,
                                                nullptr));
        SetWindowLongPtr(window, GWLP_WNDPROC, LONG_PTR(WNDPROC(&OwnTitleBarProcedure)));
        return window;
    };
    const HWND first = framed(100), second = framed(400);
    ownTitleBars.clear();
    const struct {
        const char* change;
        std::function<void()> make;
        int firstDrawn, secondDrawn;
        bool firstShownActive, secondShownActive;
    } steps[] = {
        {"the first shown with activation", [&] { ShowWindow(first, SW_SHOW); }, 1, 0, true, false},
        {"the second shown with activation", [&] { ShowWindow(second, SW_SHOW); }, 1, 1, false, true},
        {"the first activated", [&] { SetActiveWindow(first); }, 1, 1, true, false},
        {"the first hidden, the second activated", [&] { ShowWindow(first, SW_HIDE); }, 0, 1, false, true},
    };
    const auto onScreen = [](COLORREF colour) { return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        ownTitleBars[first].drawn = ownTitleBars[second].drawn = 0;
        step.make();
        const auto shows = [&](const QImage& s, HWND window, int x, bool wanted) {
            return !IsWindowVisible(window) || s.pixel(x, 105) == onScreen(wanted ? kActiveBar : kInactiveBar);
        };
        const QImage shot = ScreenWhen([&](const QImage& s) {
            return shows(s, first, 150, step.firstShownActive) && shows(s, second, 450, step.secondShownActive);
        });
        EXPECT_TRUE(shows(shot, first, 150, step.firstShownActive)) << "the first's title bar on the screen";
        EXPECT_TRUE(shows(shot, second, 450, step.secondShownActive)) << "the second's title bar on the screen";
        EXPECT_EQ(ownTitleBars[first].drawn, step.firstDrawn);
        EXPECT_EQ(ownTitleBars[second].drawn, step.secondDrawn);
    }
}

// A window whose activation opens a modal loop (a dialog shown over it, or
// a loop looking for messages) is on the screen, painted, while that loop
// runs: it is not held back under what its activation opened.
TEST_F(WindowTest, RealWindowWhoseActivationOpensAModalLoopIsOnTheScreenMeanwhile) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    const struct {
        const char* opens;
        bool dialog;
    } cases[] = {{"a dialog shown with activation", true}, {"a loop looking for messages", false}};
    const QRgb blue = qRgb(0, 0, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        DispatchQueuedMessages();
        const auto coloured = [&](int x, COLORREF colour) {
            const HWND window = Keep(CreateWindowEx(0, className, "form", WS_POPUP, x, 100, 200, 150, 0, 0, 0, nullptr));
            SetWindowLongPtr(window, GWLP_USERDATA, LONG_PTR(colour));
            SetWindowLongPtr(window, GWLP_WNDPROC, LONG_PTR(WNDPROC(&ColourProcedure)));
            return window;
        };
        const HWND form = coloured(100, RGB(0, 0, 200));
        const HWND dialog = coloured(400, RGB(0, 160, 0));
        bool opened = false, formSeen = false;
        const int observer = AddActivationObserver([&](HWND window, HWND) {
            if (window != form || opened) return;
            opened = true;
            if (c.dialog) ShowWindow(dialog, SW_SHOW);
            formSeen = ScreenWhen([&](const QImage& s) { return s.pixel(150, 150) == blue; }).pixel(150, 150) == blue;
        });
        ShowWindow(form, SW_SHOW);
        RemoveObserver(observer);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(formSeen) << "the form stayed off the screen while its activation's loop ran";
        DestroyWindow(form);
        DestroyWindow(dialog);
    }
}

// How far text of one colour reaches in a rectangle of the screen as Xvfb
// shows it (read from its framebuffer, the program's own paint not asked).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/ui/testseams.h"
#include "platform/win/userinput.h"
#include "tests/support/xvfb_framebuffer.h"

// The screen rectangle of `area`, given in `window`'s client coordinates.
inline RECT OnScreen(HWND window, const RECT& area) {
    POINT topLeft{area.left, area.top}, bottomRight{area.right, area.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Whether a pixel is the text's colour: the core of a glyph, not its
// smoothed edge over the background.
inline bool IsInk(COLORREF pixel, COLORREF ink) {
    return std::abs(GetRValue(pixel) - GetRValue(ink)) < 48 && std::abs(GetGValue(pixel) - GetGValue(ink)) < 48 &&
           std::abs(GetBValue(pixel) - GetBValue(ink)) < 48;
}

// How far the text of colour `ink` reaches inside `area`, high and wide. A
// row filled with the colour from side to side is a line of the frame.
struct InkExtent {
    int height = 0, width = 0;
    bool operator==(const InkExtent&) const = default;
};

inline InkExtent InkIn(const XvfbFramebuffer& screen, const RECT& area, COLORREF ink) {
    int top = -1, bottom = -1, left = area.right, right = area.left - 1;
    for (int y = area.top; y < area.bottom; ++y) {
        int count = 0, first = area.right, last = area.left - 1;
        for (int x = area.left; x < area.right; ++x)
            if (IsInk(screen.Pixel(x, y), ink)) {
                ++count;
                first = std::min(first, x);
                last = x;
            }
        if (count == 0 || count * 4 > (area.right - area.left) * 3) continue;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    return top < 0 ? InkExtent{} : InkExtent{bottom - top + 1, right - left + 1};
}

// The ink of `area` once the X server shows the program's paint: read
// until two reads a tenth of a second apart agree.
inline InkExtent SettledInk(const RECT& area, COLORREF ink) {
    InkExtent last{-1, -1};
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3); std::chrono::steady_clock::now() < end;) {
        ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::optional<XvfbFramebuffer> screen = XvfbFramebuffer::Read();
        if (!screen) return {};
        const InkExtent now = InkIn(*screen, area, ink);
        if (now.height > 0 && now == last) return now;
        last = now;
    }
    return last;
}

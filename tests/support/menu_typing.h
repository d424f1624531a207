// Keys typed into a modal menu loop as a user types them, for the tests of
// skinned and unskinned menus.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/msgqueue.h"
#include "platform/win/testseams.h"

// A letter key with the lower-case letter it types.
inline void TypeLetter(char letter) {
    const AnsiString text(1, char(letter - 'A' + 'a'));
    SimulateKey(letter, true, text);
    SimulateKey(letter, false);
}

inline void PressKey(int key) {
    SimulateKey(key, true);
    SimulateKey(key, false);
}

// Runs `open`, which enters a modal loop; the first time the loop looks for
// a message (its filter code given) while `ready` holds, `inside` runs, then
// Esc twice, which closes what is left open, so that a loop `inside` does
// not end fails instead of hanging. Answers whether `inside` ran.
inline bool RunInsideModalLoop(const std::function<void()>& open, const std::function<bool(int)>& ready,
                               const std::function<void()>& inside) {
    bool ran = false;
    const int filter = AddMessageFilter([&](int code, MSG&) {
        if (ran || !ready(code)) return false;
        ran = true;
        inside();
        PressKey(VK_ESCAPE);
        PressKey(VK_ESCAPE);
        return false;
    });
    // Keys that change nothing, so that the loop hears of the menu showing.
    PressKey(VK_SHIFT);
    PressKey(VK_SHIFT);
    open();
    RemoveObserver(filter);
    return ran;
}

// Runs `open`, which enters a modal menu loop; once a menu window shows,
// `first` runs in the loop (when given), the letters are typed into it
// ('\r' presses Enter), then Esc twice.
inline void TypeIntoMenu(const std::function<void()>& open, const std::string& letters,
                         const std::function<void()>& first = {}) {
    std::vector<HWND> menus;
    const int creation = AddCreationObserver([&](const WindowCreation& created) {
        if (ClassNameOf(created.window) == "#32768") menus.push_back(created.window);
    });
    // A menu that a message `open` posted opens may show while those are
    // handled.
    const auto openAndHandle = [&] {
        open();
        for (int i = 0; i < 5; ++i) DispatchQueuedMessages();
    };
    const bool typed = RunInsideModalLoop(
        openAndHandle, [&](int code) { return code == MSGF_MENU && !menus.empty() && IsWindowVisible(menus.front()); },
        [&] {
            if (first) first();
            for (char letter : letters) letter == '\r' ? PressKey(VK_RETURN) : TypeLetter(letter);
        });
    RemoveObserver(creation);
    EXPECT_TRUE(typed) << "no menu showed";
}

// The middle row of a window's title bar (between its top and its client
// area), in window coordinates.
inline int TitleRow(HWND window) {
    RECT outer;
    GetWindowRect(window, &outer);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    return (client.y - outer.top) / 2;
}

// A right-click on the window's title bar `x` from its left edge, with a
// move after it for the loop of a menu it opens to hear of it by, handled.
inline void RightClickTitle(HWND window, int x) {
    RECT outer;
    GetWindowRect(window, &outer);
    POINT at{outer.left + x, outer.top + TitleRow(window)};
    ScreenToClient(window, &at);
    SimulateMouseButton(window, at, VK_RBUTTON, true);
    SimulateMouseButton(window, at, VK_RBUTTON, false);
    SimulateMouseMove(window, at);
    DispatchQueuedMessages();
}

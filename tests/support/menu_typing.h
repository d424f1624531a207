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

// Runs `open`, which enters a modal menu loop; once a menu window shows, the
// letters are typed into it ('\r' presses Enter), then Esc twice, which
// closes what the letters left open, so that a letter that does nothing
// fails instead of hanging.
inline void TypeIntoMenu(const std::function<void()>& open, const std::string& letters) {
    std::vector<HWND> menus;
    const int creation = AddCreationObserver([&](const WindowCreation& created) {
        if (ClassNameOf(created.window) == "#32768") menus.push_back(created.window);
    });
    bool typed = false;
    const int filter = AddMessageFilter([&](int code, MSG&) {
        if (code != MSGF_MENU || typed || menus.empty() || !IsWindowVisible(menus.front())) return false;
        typed = true;
        for (char letter : letters) letter == '\r' ? PressKey(VK_RETURN) : TypeLetter(letter);
        PressKey(VK_ESCAPE);
        PressKey(VK_ESCAPE);
        return false;
    });
    // Keys that change nothing, so that the loop hears of the menu showing.
    PressKey(VK_SHIFT);
    PressKey(VK_SHIFT);
    open();
    for (int i = 0; i < 5; ++i) DispatchQueuedMessages();
    RemoveObserver(filter);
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

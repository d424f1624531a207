// Input as a user's hands give it on a real X server: xdotool moves the
// pointer, presses buttons and keys through the X server, so the events
// reach the program the way a clerk's do (Qt's xcb events, the window
// system's queue, capture and focus). The program's own loop is run while
// waiting for what the input should bring about. A test that needs xdotool
// fails when it is missing.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/wait.h>

#include "platform/win/testseams.h"
#include "platform/win/winuser.h"

// Runs xdotool with `arguments`; answers whether it did all of it.
inline bool Xdotool(const std::string& arguments) {
    const int status = std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) ADD_FAILURE() << "xdotool is missing";
    return status == 0;
}

// Runs the program's loop until `done` holds or `ms` pass; answers `done`.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        DispatchQueuedMessages();
    }
    return true;
}

// Runs the program's loop for `ms`, so the X server's answers to input just
// given have come in and been handed out.
inline void PumpFor(int ms) { PumpUntil([] { return false; }, ms); }

// A left click at a point of `window`'s client area.
inline bool RealClick(HWND window, POINT client) {
    ClientToScreen(window, &client);
    const bool sent = Xdotool("mousemove --sync " + std::to_string(client.x) + " " + std::to_string(client.y) +
                              " click 1");
    PumpFor(150);
    return sent;
}

// Keys by their X names ("Escape", "ctrl+v", "Tab Tab").
inline bool RealKeys(const std::string& keys) {
    const bool sent = Xdotool("key --delay 30 " + keys);
    PumpFor(150);
    return sent;
}

// Types text given in UTF-8 (Chinese too) key by key.
inline bool RealTyping(const std::string& utf8) {
    std::string quoted = "'";
    for (char c : utf8) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const bool sent = Xdotool("type --delay 40 -- " + quoted + "'");
    PumpFor(150);
    return sent;
}

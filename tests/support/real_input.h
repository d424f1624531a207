// Input as a user's hands give it on a real X server: xdotool moves the
// pointer, presses buttons and keys through the X server, so the events
// reach the program the way a clerk's do (Qt's xcb events, the window
// system's queue, capture and focus). The program's own loop is run while
// waiting for what the input should bring about. A test that needs xdotool
// fails when it is missing.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/rtl/codepage.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testseams.h"
#include "platform/win/winuser.h"
#include "tests/support/spare_key.h"

// Runs xdotool with `arguments`; answers whether it did all of it. With
// `pump`, the program's loop runs while xdotool works, as it does while a
// user types: a character not on the keyboard is typed by mapping a key to
// it for a moment, and the program must read that key while it is mapped.
inline bool Xdotool(const std::string& arguments, bool pump = true) {
    const std::string command = "exec xdotool " + arguments + " >/dev/null 2>&1";
    char* const argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()),
                          nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    while (waitpid(child, &status, pump ? WNOHANG : 0) == 0) {
        DispatchQueuedMessages();
        usleep(1000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) ADD_FAILURE() << "xdotool is missing";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

// The pointer moved to a point of `window`'s client area (and, with
// `then`, what xdotool does there next).
inline bool RealMove(HWND window, POINT client, const std::string& then = std::string()) {
    ClientToScreen(window, &client);
    const bool sent =
        Xdotool("mousemove " + std::to_string(client.x) + " " + std::to_string(client.y) + " " + then);
    PumpFor(150);
    return sent;
}

// The pointer moved to the screen point `at` ("x y"), the move read by the
// program as it came, as a running program reads input: the program then
// knows how late input it reads later was given.
inline bool RealPointerMoved(const std::string& at) {
    bool moved = false;
    const int observer = AddRetrievedMessageObserver(
        [&](MSG& msg) { moved = moved || msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE; });
    const bool sent = Xdotool("mousemove " + at) && PumpUntil([&] { return moved; });
    RemoveObserver(observer);
    return sent;
}

// A left click at a point of `window`'s client area.
inline bool RealClick(HWND window, POINT client) { return RealMove(window, client, "click 1"); }

// Keys by their X names ("Escape", "ctrl+v", "Tab Tab").
inline bool RealKeys(const std::string& keys) {
    const bool sent = Xdotool("key --delay 30 " + keys);
    PumpFor(150);
    return sent;
}

// Types text (the system's ANSI text, Chinese too) key by key. What the
// keyboard has is typed as it is; a character it lacks is put on a spare
// key of its own until the program has read it (a character message came
// out of its queue), so no character depends on how soon the program
// comes round to its keys.
inline bool RealTyping(const AnsiString& text) {
    const std::string utf8 = AnsiToUtf8(text);
    bool sent = true;
    std::string keyboard;
    const auto typeKeyboard = [&] {
        if (keyboard.empty()) return;
        std::string quoted = "'";
        for (char c : keyboard) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        sent = Xdotool("type --delay 150 -- " + quoted + "'") && sent;
        keyboard.clear();
    };
    int characters = 0;
    const int observer = AddRetrievedMessageObserver([&](MSG& msg) { characters += msg.message == WM_CHAR; });
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            keyboard += utf8[i++];
            continue;
        }
        typeKeyboard();
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t c = lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        SpareKey key(c);
        if (!key.Held()) ADD_FAILURE() << "no spare key on the X server's keyboard";
        char name[16];
        std::snprintf(name, sizeof name, "U%04X", unsigned(c));
        const int before = characters;
        sent = Xdotool(std::string("key ") + name) && sent;
        PumpUntil([&] { return characters > before; }, 5000);
    }
    typeKeyboard();
    RemoveObserver(observer);
    PumpFor(150);
    return sent;
}

// Finding the program's shown top-level windows (a message box, a drop-down
// list) from a test, as a user finds them on the screen.
#pragma once

#include "platform/rtl/types.h"
#include "platform/win/winuser.h"

// The shown top-level window of a class (or, with a text, of that text),
// 0 when there is none.
inline HWND ShownTopLevel(const AnsiString& className, const AnsiString& text = AnsiString()) {
    HWND found = 0;
    EnumWindows(
        [&](HWND window, LPARAM) {
            if (IsWindowVisible(window) && (text.empty() ? ClassNameOf(window) == className : WindowTextOf(window) == text))
                found = window;
            return found == 0;
        },
        0);
    return found;
}

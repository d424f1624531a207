// Closes the program's message boxes as a user does, with a real Enter
// through the X server (sent from the program's loop, which it does not
// run again), and counts them: a test on a real X server can
// let a box run its own loop and see how often it came.
#pragma once

#include "platform/ui/extctrls.h"
#include "tests/support/real_input.h"
#include "tests/support/shown_windows.h"

class BoxCloser {
public:
    // Boxes whose caption is `caption`.
    explicit BoxCloser(const AnsiString& caption) : caption_(caption) {
        timer_.SetInterval(100);
        timer_.SetOnTimer([this](TObject*) {
            const HWND box = ShownTopLevel("", caption_);
            if (!box) return;
            // One Enter a box (again only when it stays a second): a spare
            // one would land in the window the box gave the focus back to.
            if (box != seen_) {
                ++count_;
                ticks_ = 0;
            } else if (++ticks_ % 10) {
                return;
            }
            seen_ = box;
            Xdotool("key Return", false);
        });
    }
    int Count() const { return count_; }
    bool Showing() const { return ShownTopLevel("", caption_) != 0; }

private:
    AnsiString caption_;
    TTimer timer_{nullptr};
    HWND seen_ = 0;
    int count_ = 0;
    int ticks_ = 0;
};

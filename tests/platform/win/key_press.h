// Keyboard input for the standard-control tests: a key pressed and released through
// the input seam, and the messages it caused handled.
#pragma once

#include "platform/win/testseams.h"

// A key pressed and released (with the text it types), and handled.
inline void Key(int vk, const AnsiString& text = AnsiString()) {
    SimulateKey(vk, true, text);
    SimulateKey(vk, false);
    DispatchQueuedMessages();
}

// A key pressed and released with Ctrl (and Shift) held, left in the queue.
inline void QueueCtrlKey(int vk, bool shift) {
    SimulateKey(VK_CONTROL, true);
    if (shift) SimulateKey(VK_SHIFT, true);
    SimulateKey(vk, true);
    SimulateKey(vk, false);
    if (shift) SimulateKey(VK_SHIFT, false);
    SimulateKey(VK_CONTROL, false);
}

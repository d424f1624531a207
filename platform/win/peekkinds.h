// The kinds of message PeekMessage may be asked for, and whether the
// program is in the middle of handling a message: what a pump run inside
// the program's own work (a report building, its progress window up) may
// take without taking the input meant for what comes after the work.
#pragma once

#include "platform/win/msgqueue.h"

// In the high word of PeekMessage's flags: with any of them, only messages
// of those kinds are looked at and the others keep their place.
constexpr UINT PM_QS_INPUT = QS_INPUT << 16, PM_QS_PAINT = QS_PAINT << 16,
               PM_QS_POSTMESSAGE = (QS_POSTMESSAGE | QS_HOTKEY | QS_TIMER) << 16,
               PM_QS_SENDMESSAGE = QS_SENDMESSAGE << 16;
// This system's own kind: the mouse input of the windows the handler of
// the message being dispatched showed, given after they were shown (a click
// on the progress window's Cancel). Input for other windows, input given
// before the handler's window was shown, and every key keep their place for
// the loop that dispatched the message.
constexpr UINT PM_QS_OWNINPUT = 0x4000u << 16;

// Whether a message a loop took is being handled: a pump running now runs
// inside the program's own work.
BOOL InsideDispatchedMessage();

// Held while a message a loop took is handled: by DispatchMessage, and by
// whatever a loop does with it before (the class library offers a key to
// the controls first, and a dialog key there clicks a button whose handler
// may build a report). The windows shown from now on are the handler's own.
class HandlingTakenMessage {
public:
    HandlingTakenMessage();
    ~HandlingTakenMessage();
    HandlingTakenMessage(const HandlingTakenMessage&) = delete;
    HandlingTakenMessage& operator=(const HandlingTakenMessage&) = delete;
};

// Held by a loop the mouse started (a window dragged by its frame), made
// while the press that started it is handled: the keys given before that
// press were typed for what comes after the loop, and keep their place in
// the queue for the loops outside; keys given after it (Escape) are its own.
class KeysGivenBeforeWait {
public:
    KeysGivenBeforeWait();
    ~KeysGivenBeforeWait();
    KeysGivenBeforeWait(const KeysGivenBeforeWait&) = delete;
    KeysGivenBeforeWait& operator=(const KeysGivenBeforeWait&) = delete;
};

// The application's exception handler, for code that is entered from
// outside the application's own message loop (the window system's host
// events, Qt's event delivery): what such code raises cannot go on up, so it
// is handed here. The class library's application installs its
// HandleException while it exists.
#pragma once

#include "platform/rtl/events.h"

extern TNotifyEvent ApplicationHandleException;

// Runs `action` where nothing may raise (a destructor): what it raises goes
// to the application's handler.
template <class Action>
void HandRaisedToApplication(Action action) noexcept {
    try {
        action();
    } catch (...) {
        if (ApplicationHandleException) ApplicationHandleException(nullptr);
    }
}

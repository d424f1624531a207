// The objects whose handlers are running on this thread (window methods,
// messages performed on controls, host calls): each goes on with its
// object once what its handling called returns.
#pragma once

#include "platform/win/messages.h"

class TControl;
class TObject;

// Hands the message to the control's window method, which goes on with its
// object, and the control with itself, until it returns: neither is freed
// under it (a release waits; a painter switched off waits).
void RunWindowProc(const TControl& control, TMessage& message);

// Whether a handler of `object`, or of an object it owns or parents (which
// freeing it frees too), is running.
bool HandlerRunsWithin(const TObject* object);

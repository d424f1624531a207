// A message a script hands to a window (a control's Perform, the
// application's window, a window's first procedure) with its parameters.
#pragma once

#include <functional>

#include "platform/win/messages.h"
#include "script/qm_kpinterpreter_adapter.h"

class TControl;

// Sends (Msg, WParam, LParam) from the frame's arguments at `first` on
// through `send`, by the rules of PerformFromScript.
Integer SendFromScript(TKpInterpreterArgs& f, int first, const std::function<LRESULT(UINT, WPARAM, LPARAM)>& send);

// Sends (Msg, WParam, LParam) from the frame's arguments to `control`.
// Messages whose parameters are plain numbers take them as given; those
// reading a text from LParam take the script's text; every other message
// reads or writes memory at its parameters, which a script's number does
// not name: EInvalidOperation.
Integer PerformFromScript(TControl* control, TKpInterpreterArgs& f);

// A script's Perform: a message handed to a control's window procedure
// with the script's parameters.
#pragma once

#include "script/qm_kpinterpreter_adapter.h"

class TControl;

// Sends (Msg, WParam, LParam) from the frame's arguments to `control`.
// Messages whose parameters are plain numbers take them as given; those
// reading a text from LParam take the script's text; every other message
// reads or writes memory at its parameters, which a script's number does
// not name: EInvalidOperation.
Integer PerformFromScript(TControl* control, TKpInterpreterArgs& f);

// The controls whose window procedures are running on this thread, the
// innermost last: each goes on with its message once what its handling
// called returns.
#pragma once

#include <span>

class TWinControl;

std::span<const TWinControl* const> ControlsHandlingMessages();

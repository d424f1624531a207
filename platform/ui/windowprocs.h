// The controls whose window procedures are running on this thread: each
// goes on with its message once what its handling called returns.
#pragma once

#include <functional>

class TWinControl;

// Whether `test` holds for one of them.
bool AnyControlHandlingMessage(const std::function<bool(const TWinControl*)>& test);

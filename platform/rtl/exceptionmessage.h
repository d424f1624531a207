// The message of any exception in the code page of AnsiString, for texts
// that show it beside the system's own.
#pragma once

#include <exception>

#include "platform/rtl/types.h"

// An Exception's own text, or what() of another exception read as UTF-8.
AnsiString ExceptionMessage(const std::exception& e);

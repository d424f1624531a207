// Calls into code the program did not build (an entry of a shared object a
// script declares). On the platform a fault in such code is a structured
// exception the caller can handle; here a fault inside the call (a bad
// address, an integer division by zero, a stack overflow, a refused
// instruction, a breakpoint, abort()) ends the call with EAccessViolation,
// EDivByZero, EStackOverflow, EPrivilege or EExternalException instead of
// ending the process; an abort the C library makes on its own diagnosis (a
// damaged heap) still ends it. Faults of other threads, and of this thread
// outside the call, go to the handlers that were there before.
#pragma once

#include <cstdint>

#include "platform/rtl/exceptions.h"

// A foreign call that ran out of stack.
SERVIORA_EXCEPTION(EStackOverflow, EExternal);

// Runs `call(context)` and answers its result. The frames between this
// function and the fault are left without unwinding: `call` must be a
// plain function whose own frame holds nothing to destroy.
std::intptr_t CallForeignCode(std::intptr_t (*call)(void* context), void* context);

// What a script may allocate. A size that cannot be had (more than the
// memory still available to the process, physical and swap, or its address
// space; an element count or a string length beyond an Integer) is refused
// at once with the platform's out-of-memory error, EOutOfMemory "Out of
// memory", before anything is allocated or touched; an allocation that
// fails later, std::bad_alloc, becomes the same error where the
// interpreter notes it. Script handlers catch it as EOutOfMemory and the
// host sees it located like any other script error.
#pragma once

#include <exception>

// Refuses `bytes` (counted in a double, so products of counts cannot
// wrap) when the process cannot have them; small sizes pass at no cost.
void RequireScriptMemory(double bytes);
// Refuses a count of elements or characters that does not fit an Integer.
void RequireScriptCount(double count);
// Refuses a text of the length, by both rules.
void RequireTextLength(double length);

// The exception in flight, with std::bad_alloc made EOutOfMemory.
std::exception_ptr CurrentScriptException();

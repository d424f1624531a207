// Libraries of the system's dynamic loader behind the platform's module
// handles: a library the platform's own table does not know is a shared
// object, opened by name and counted per load.
#pragma once

#include "platform/win/screens.h"

// The library as written, then, unless it names a shared object already,
// with ".so" in place of a ".dll" ending or added, and with "lib" before
// its file name; 0 when none opens. A name without a folder is looked for
// in the program's folder first, then where the system's loader looks. A
// library loaded again answers the same handle.
HMODULE LoadSharedObject(const char* name);
// FALSE for a handle that is no loaded shared object.
BOOL FreeSharedObject(HMODULE module);
// The entry of a loaded shared object by name, or nullptr.
FARPROC SharedObjectEntry(HMODULE module, const char* name);

// A file handle for data kept from the machine's other users (as
// privatefiles.h keeps files), for a file that must stay one file under its
// name while it is held (a lock file), where a private file written aside
// and renamed into place would not do.
#pragma once

#include "platform/rtl/types.h"

// Creates or truncates the file as FileCreate (fileutils.h) does, shared
// with none, its owner's alone (0600) from its creation on whatever the
// umask; a file there already loses every permission of its group and of
// others. -1 when it cannot be opened, and when the name is a symbolic
// link: what it leads to is left as it is.
Integer FileCreatePrivate(const AnsiString& name);

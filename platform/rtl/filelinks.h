// Which file a name stands for: a name reached through symbolic links
// (of its folders or of the file itself) and a handle opened by a name
// that may since have been given to another file.
#pragma once

#include "platform/rtl/types.h"

// The absolute name of the file `name` reaches once every symbolic link on
// the way is followed. For a name that reaches no file (yet), its folder's
// resolved name followed by its own name; when the folder does not exist
// either, ExpandFileName(name).
AnsiString ResolvedFileName(const AnsiString& name);

// Whether the file open as `handle` (FileOpen, FileCreate) is the one
// `name` reaches now: false once that name was deleted, or given to
// another file, after the handle was opened.
bool FileHandleIsAt(Integer handle, const AnsiString& name);

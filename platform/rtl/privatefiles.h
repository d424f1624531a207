// Files kept from the machine's other users, the way this system does it:
// by their permissions. A program holding private data makes everything it
// creates its owner's alone and takes back what others were given before.
#pragma once

#include "platform/rtl/types.h"

// From now on the process creates files and folders that only their owner
// may read, write or enter (0600 and 0700, whatever the user's umask).
void KeepNewFilesPrivate();
// Takes from `name` (a file or a folder) every permission of its group and
// of others, keeping the owner's. False when it does not exist or cannot be
// changed.
bool MakePrivate(const AnsiString& name);

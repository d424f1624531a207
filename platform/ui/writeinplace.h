// A save over a file in a folder that takes no new file (a shared folder
// where the clerk may change files, not create them): the file cannot be
// replaced whole, and the clerk decides whether it is written over.
#pragma once

#include <functional>

#include "platform/rtl/types.h"

// Runs `save`, a save over the file `name`. Where it fails because the file
// can only be written in place (OnlyWritableInPlace, fileutils.h), the clerk
// is told so and asked whether to write over the file: a yes runs `save`
// again writing in place, a no ends the save (false). Any other failure
// passes on.
bool SaveOfferingToWriteInPlace(const AnsiString& name, const std::function<void()>& save);

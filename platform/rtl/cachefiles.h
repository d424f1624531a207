// The files a program keeps in the user's cache folder for its own later
// runs (what it measured or drew, to spare that work the next time). Such a
// file is the program's alone and worth nothing to anyone else, so it is
// read and replaced only as a plain file under its own name: never where a
// symbolic link planted there leads (a file of the user's would be read as
// a cache, then overwritten and made private), never a folder, device or
// pipe, and never read past the size the program writes it at (a link to
// an endless device, or a file grown huge, would take the program's memory
// and time).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rtl/types.h"

// The bytes of the plain file `name` when it holds at most `most` bytes;
// false, with no bytes and nothing read past `most`, when it holds more,
// is missing or cannot be read, or the name is a link or anything but a
// plain file (which is then not opened).
bool ReadCacheFile(const AnsiString& name, std::string& bytes, std::size_t most);

// Writes `bytes` into the file `name` as WritePrivateFileAtomically
// (privatefiles.h) does, after making its folder (and every missing one
// above it) and making it the owner's alone. False, with nothing written,
// where the name is a link or anything but a plain file.
bool WriteCacheFile(const AnsiString& name, std::string_view bytes);

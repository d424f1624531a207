// Files the device layer keeps across runs in the user's cache folder.
// Private to platform/gdi.
#pragma once

#include <optional>
#include <string_view>

#include "platform/rtl/types.h"

namespace gdi {

// The program's file `name` in the user's cache folder, in the code page of
// file names; nothing when the platform names no such folder.
std::optional<AnsiString> ProgramCacheFile(std::string_view name);

}  // namespace gdi

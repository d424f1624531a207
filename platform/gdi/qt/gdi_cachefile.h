// Files the device layer keeps across runs in the user's cache folder.
// Private to platform/gdi.
#pragma once

#include <optional>
#include <string_view>

#include "platform/rtl/programlong.h"
#include "platform/rtl/types.h"

namespace gdi {

// The program's file `name` in the user's cache folder, in the code page of
// file names; nothing when the platform names no such folder.
std::optional<AnsiString> ProgramCacheFile(std::string_view name);

// The program's one `Store` (constructed from a file name and a version)
// of its cache file `name`, made at the first call with `version()`;
// nullptr when there is no cache folder.
template <class Store, class Version>
Store* ProgramCacheStore(std::string_view name, Version version) {
    static Store* const store = [&]() -> Store* {
        const std::optional<AnsiString> file = ProgramCacheFile(name);
        if (!file) return nullptr;
        static ProgramLong<Store> opened(*file, version());
        return &*opened;
    }();
    return store;
}

}  // namespace gdi

// Names in a compound file's directory compare as the format defines them:
// UTF-16 code units, shorter names first, with only a..z folded to upper
// case. Both the reader's lookup and the writer's directory order use it,
// so a file we write finds its streams again in any reader.
#pragma once

#include <cstddef>
#include <string_view>

namespace storage_names {

constexpr char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Less than, equal to or greater than zero, as the directory orders them.
constexpr int Compare(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char16_t x = UpperAscii(a[i]), y = UpperAscii(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace storage_names

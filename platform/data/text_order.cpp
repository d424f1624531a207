#include "platform/data/text_order.h"

#include <algorithm>
#include <cstdint>

#include "platform/rtl/codepage.h"
#include "platform/rtl/codepage_chars.h"
#include "platform/rtl/sysutils.h"

std::string TextOrderKey(std::string_view utf8) { return UpperCase(Utf8ToAnsi(utf8)); }

namespace {

// Whether a character of `utf8` starts at `pos` whatever the bytes before
// it: the UTF-8 reader never takes a byte that is no continuation byte
// into the character before it.
bool StartsCharacter(std::string_view utf8, std::size_t pos) {
    return pos >= utf8.size() || (static_cast<unsigned char>(utf8[pos]) & 0xC0) != 0x80;
}

// The key bytes of the character at `pos` (which it passes) as their code;
// only a one-byte character is a letter to fold.
std::uint32_t NextKeyCode(std::string_view utf8, std::size_t& pos) {
    const auto byte = static_cast<unsigned char>(utf8[pos]);
    if (byte >= 0x80) return NextUtf8CharAsAnsiCode(utf8, pos);
    ++pos;
    return std::uint32_t(byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte) << 24;
}

}  // namespace

// A sort compares mostly texts that are equal or share their start: equal
// bytes up to a character's start in both make equal keys up to there, so
// only the rest is read a character at a time.
int CompareInTextOrder(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t pos = 0;
    while (pos < common && a[pos] == b[pos]) ++pos;
    if (pos == a.size() && pos == b.size()) return 0;
    while (pos > 0 && !(StartsCharacter(a, pos) && StartsCharacter(b, pos))) --pos;
    std::size_t posA = pos, posB = pos;
    for (;;) {
        if (posA == a.size() || posB == b.size()) return (posA < a.size()) - (posB < b.size());
        const std::uint32_t codeA = NextKeyCode(a, posA), codeB = NextKeyCode(b, posB);
        if (codeA != codeB) return codeA < codeB ? -1 : 1;
    }
}

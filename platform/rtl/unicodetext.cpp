// UTF-8 and UTF-16 texts as they stand.
#include "platform/rtl/unicodetext.h"

#include <bitset>

// Walks the bytes once, skipping ASCII; a lead byte picks the sequence length and its second
// byte's range, and a whole sequence advances by its length.
Utf8Sequences CountUtf8Sequences(std::string_view bytes) {
    Utf8Sequences counted;
    // One bit per code point that a two-byte sequence can hold (below U+0800), so each distinct
    // character counts once.
    std::bitset<0x800> otherSeen;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The sequence's length and the range its second byte may take.
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            // The narrowed ranges reject overlong forms (E0, F0) and surrogates (ED).
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            // F4 is capped so that nothing past U+10FFFF passes.
            if (b == 0xF4) high = 0x8F;
        }
        // The length check comes before any read, so a sequence cut off by the end counts as
        // broken.
        bool whole = length > 0 && n - i >= length && p[i + 1] >= low && p[i + 1] <= high;
        for (std::size_t k = 2; whole && k < length; ++k) whole = (p[i + k] & 0xC0) == 0x80;
        if (!whole) {
            // One place: the byte and the continuation bytes after it.
            ++counted.broken;
            // A run such as 80 80 counts as one broken place.
            for (++i; i < n && (p[i] & 0xC0) == 0x80;) ++i;
            continue;
        }
        if (length == 2) {
            ++counted.twoBytes;
            const bool alone = (i == 0 || p[i - 1] < 0x80) && (i + 2 == n || p[i + 2] < 0x80);
            // For example, C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            const unsigned codePoint = (b & 0x1Fu) << 6 | (p[i + 1] & 0x3Fu);
            if (b <= 0xC3 && alone)
                ++counted.latinAlone;
            else if (!otherSeen[codePoint])
                otherSeen[codePoint] = true, ++counted.otherTwoByteKinds;
        } else {
            ++counted.longer;
        }
        i += length;
    }
    return counted;
}

bool IsValidUtf8(std::string_view bytes) { return CountUtf8Sequences(bytes).broken == 0; }

std::size_t WholeUtf16Units(std::u16string_view text, std::size_t units) {
    if (text.size() <= units) return text.size();
    // For example, "a" followed by D83D DE00, cut at 2 units, ends between the surrogates and
    // steps back to 1.
    if (units > 0 && text[units] >= 0xDC00 && text[units] <= 0xDFFF && text[units - 1] >= 0xD800 &&
        text[units - 1] <= 0xDBFF)
        --units;
    return units;
}

void CutUtf16(WideString& text, std::size_t units) { text.resize(WholeUtf16Units(text, units)); }

// GB18030 <-> Unicode through constant tables made at build time from
// iconv (codepagetables.h). The supplementary planes are a linear range of
// the four-byte form.
#include "platform/rtl/codepage.h"

#include <algorithm>

#include "platform/rtl/codepage_chars.h"
#include "platform/rtl/codepagetables.h"

namespace {

// What undecodable input reads as, and what an unencodable character is written as when the code
// page holds it.
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEuro = 0x20AC;

// The second byte of the two-byte form: 0x40 to 0xFE, never 0x7F.
constexpr bool IsTrail2(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
// Digits are the second and fourth bytes of the four-byte form, which tells it apart from the
// two-byte one.
constexpr bool IsDigitByte(unsigned char b) { return b >= 0x30 && b <= 0x39; }

// 90 30 81 30 is U+10000; the linear index of that code.
constexpr std::uint32_t kSupplementaryBase = 189000;

// Decodes one character at `pos`, advancing it; never fails.
char32_t DecodeAnsi(std::string_view s, std::size_t& pos) {
    // `pos` must lie before the end of `s`; Convert's loop sees to that.
    auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) { ++pos; return b0; }
    // 0x80 alone is a one-byte euro sign.
    if (b0 == 0x80) { ++pos; return kEuro; }
    std::size_t size = AnsiCharSize(s, pos);
    // A high byte that starts no whole character reads as one replacement, and decoding goes on at
    // the next byte.
    if (size == 1) { ++pos; return kReplacement; }
    const auto* b = reinterpret_cast<const unsigned char*>(s.data() + pos);
    pos += size;
    if (size == 2) {
        char16_t c = kGb18030TwoByteDecode[Gb18030TwoByteIndex(b[0], b[1])];
        // A zero entry marks a byte pair with no character behind it.
        return c ? c : kReplacement;
    }
    std::uint32_t linear = Gb18030FourByteLinear(b[0], b[1], b[2], b[3]);
    if (linear < kGb18030FourByteBmpCount) {
        char16_t c = kGb18030FourByteDecode[linear];
        return c ? c : kReplacement;
    }
    // Past the tables, 0x100000 linear codes from the supplementary base map in order onto U+10000
    // to U+10FFFF; any other four-byte code has no character.
    if (linear >= kSupplementaryBase && linear - kSupplementaryBase < 0x100000)
        return 0x10000 + (linear - kSupplementaryBase);
    return kReplacement;
}

// The ANSI bytes of `cp` from the integer's highest byte down, zero-filled,
// and their number.
std::uint32_t AnsiCode(char32_t cp, std::size_t& size) {
    if (cp < 0x80) {
        size = 1;
        return std::uint32_t(cp) << 24;
    }
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
        std::uint32_t linear = kSupplementaryBase + (cp - 0x10000);
        // Linear code to bytes, last byte first: bytes 2 and 4 take 10 digit values, byte 3 takes
        // 126. For U+10000, 189000 gives 0x30, 18900 % 126 = 0 gives 0x81, 150 % 10 = 0 gives
        // 0x30, and 15 leaves 0x81 + 15 = 0x90.
        const std::uint32_t b3 = 0x30 + linear % 10; linear /= 10;
        const std::uint32_t b2 = 0x81 + linear % 126; linear /= 126;
        const std::uint32_t b1 = 0x30 + linear % 10; linear /= 10;
        const std::uint32_t b0 = 0x81 + linear;
        size = 4;
        return b0 << 24 | b1 << 16 | b2 << 8 | b3;
    }
    // The table packs a code's bytes at the low end, so its size is read from the highest nonzero
    // byte and the code is shifted to the top.
    const std::uint32_t packed = cp < 0x10000 ? kGb18030Encode[cp] : 0;
    if (packed == 0) {
        // An unmapped character takes the replacement character's code; if that is unmapped too,
        // the second call ends in '?', so the recursion goes no deeper.
        if (cp != kReplacement) return AnsiCode(kReplacement, size);
        size = 1;
        return std::uint32_t('?') << 24;
    }
    size = packed > 0xFFFF ? 4 : packed > 0xFF ? 2 : 1;
    return packed << (8 * (4 - size));
}

void EncodeAnsi(char32_t cp, AnsiString& out) {
    std::size_t size = 0;
    const std::uint32_t code = AnsiCode(cp, size);
    // Bytes leave from the integer's top down: a two-byte code held as 0xB0A10000 gives 0xB0, then
    // 0xA1.
    for (std::size_t i = 0; i < size; ++i) out.push_back(char(code >> (24 - 8 * i)));
}

char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) { ++pos; return b0; }
    std::size_t size;
    char32_t cp;
    char32_t minimum;
    // A continuation byte alone, C0, C1 and F5 up take the last branch: one byte, one replacement.
    if (b0 >= 0xC2 && b0 <= 0xDF) { size = 2; cp = b0 & 0x1F; minimum = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { size = 3; cp = b0 & 0x0F; minimum = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { size = 4; cp = b0 & 0x07; minimum = 0x10000; }
    else { ++pos; return kReplacement; }
    std::size_t i = 1;
    for (; i < size; ++i) {
        if (pos + i >= s.size()) break;
        auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) break;
        cp = (cp << 6) | (b & 0x3F);
    }
    // A sequence cut short by the text's end or a non-continuation byte reads as one replacement;
    // `pos` stops at the byte that broke it, which is decoded next on its own.
    if (i < size) { pos += i; return kReplacement; }
    pos += size;
    // A complete sequence that is overlong (E0 80 80 gives 0, below 0x800), past U+10FFFF or a
    // surrogate is consumed whole and reads as a replacement.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void EncodeUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        // U+00E9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
        out += {char(0xC0 | cp >> 6), char(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
        out += {char(0xE0 | cp >> 12), char(0x80 | (cp >> 6 & 0x3F)), char(0x80 | (cp & 0x3F))};
    } else {
        out += {char(0xF0 | cp >> 18), char(0x80 | (cp >> 12 & 0x3F)), char(0x80 | (cp >> 6 & 0x3F)),
                char(0x80 | (cp & 0x3F))};
    }
}

char32_t DecodeUtf16(std::u16string_view s, std::size_t& pos) {
    char16_t c = s[pos++];
    if (c < 0xD800 || c > 0xDFFF) return c;
    // A high surrogate takes the low one after it; an unpaired surrogate of either kind reads as a
    // replacement and consumes only its own unit.
    if (c <= 0xDBFF && pos < s.size() && s[pos] >= 0xDC00 && s[pos] <= 0xDFFF) {
        char16_t low = s[pos++];
        return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (low - 0xDC00);
    }
    return kReplacement;
}

void EncodeUtf16(char32_t cp, WideString& out) {
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
    } else {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    }
}

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

template <class Out, class In, class Decode, class Encode>
Out Convert(In in, Decode decode, Encode encode) {
    Out out;
    // One output unit per input unit: enough for ASCII, grown as needed otherwise.
    out.reserve(in.size());
    for (std::size_t pos = 0; pos < in.size();) encode(decode(in, pos), out);
    return out;
}

}  // namespace

std::size_t AnsiWideCharSize(std::string_view s, std::size_t pos) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // One byte past the end, for a byte no wider character starts with, or for a lead byte with
    // nothing after it.
    if (pos >= s.size() || !IsDBCSLeadByte(at(pos)) || pos + 1 >= s.size()) return 1;
    unsigned char b1 = at(pos + 1);
    if (IsDigitByte(b1)) {
        // The four-byte form needs all four bytes present; a lead byte and a digit without the
        // rest count as one byte.
        if (pos + 3 < s.size() && IsDBCSLeadByte(at(pos + 2)) && IsDigitByte(at(pos + 3))) return 4;
        return 1;
    }
    return IsTrail2(b1) ? 2 : 1;
}

// A byte below '0' is never part of a wider character, so the search starts
// after the last one before `pos`: finding a character's start costs the
// run of bytes it sits in, not the text before it.
std::size_t AnsiCharStart(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return pos;
    std::size_t start = pos;
    while (start > 0 && static_cast<unsigned char>(s[start - 1]) >= '0') --start;
    // Walks forward from there by each character's size: with a two-byte character starting at 3,
    // pos 4 returns 3.
    while (start < s.size()) {
        std::size_t size = AnsiCharSize(s, start);
        if (pos < start + size) return start;
        start += size;
    }
    return pos;
}

TMbcsByteType ByteType(const AnsiString& s, int index) {
    // `index` counts bytes from 1; one outside the string reads as a single byte.
    if (index < 1 || std::size_t(index) > s.size()) return mbSingleByte;
    std::size_t pos = std::size_t(index) - 1;
    std::size_t start = AnsiCharStart(s, pos);
    if (AnsiCharSize(s, start) == 1) return mbSingleByte;
    return start == pos ? mbLeadByte : mbTrailByte;
}

TMbcsByteType StrByteType(const char* s, unsigned index) {
    // `index` counts from 0 here, so it is shifted by one for ByteType.
    const AnsiString text(s);
    return ByteType(text, int(index) + 1);
}

int ByteToCharLen(const AnsiString& s, int maxLen) {
    const std::size_t end = std::min(s.size(), std::size_t(std::max(maxLen, 0)));
    int count = 0;
    // Counts each character starting within the first maxLen bytes, even one running past that
    // bound: "a" then a two-byte character, with maxLen 2, gives 2.
    for (std::size_t i = 0; i < end; i += AnsiCharSize(s, i)) ++count;
    return count;
}

int CharToByteLen(const AnsiString& s, int maxLen) {
    std::size_t i = 0;
    for (int n = 0; n < maxLen && i < s.size(); ++n) i += AnsiCharSize(s, i);
    // The total is held to the string's length, whatever sizes the characters report.
    return int(std::min(i, s.size()));
}

int ByteToCharIndex(const AnsiString& s, int index) {
    if (index < 1 || std::size_t(index) > s.size()) return 0;
    return ByteToCharLen(s, index);
}

int CharToByteIndex(const AnsiString& s, int index) {
    if (index < 1) return 0;
    std::size_t i = 0;
    for (int n = 1; n < index && i < s.size(); ++n) i += AnsiCharSize(s, i);
    // Both indices count from 1; a character index past the last character gives 0.
    return i < s.size() ? int(i) + 1 : 0;
}

std::string AnsiToUtf8(std::string_view ansi) {
    // ASCII reads the same in both encodings, so it is copied without decoding.
    if (IsAscii(ansi)) return std::string(ansi);
    return Convert<std::string>(ansi, DecodeAnsi, EncodeUtf8);
}

std::uint32_t NextUtf8CharAsAnsiCode(std::string_view utf8, std::size_t& pos) {
    std::size_t size = 0;
    // Only the packed code comes back, its bytes at the top of the integer; their count is
    // dropped.
    return AnsiCode(DecodeUtf8(utf8, pos), size);
}

AnsiString Utf8ToAnsi(std::string_view utf8) {
    if (IsAscii(utf8)) return AnsiString(utf8);
    return Convert<AnsiString>(utf8, DecodeUtf8, EncodeAnsi);
}

WideString AnsiToWide(std::string_view ansi) {
    if (IsAscii(ansi)) return WideString(ansi.begin(), ansi.end());
    return Convert<WideString>(ansi, DecodeAnsi, EncodeUtf16);
}
AnsiString WideToAnsi(std::u16string_view wide) { return Convert<AnsiString>(wide, DecodeUtf16, EncodeAnsi); }
WideString Utf8ToWide(std::string_view utf8) { return Convert<WideString>(utf8, DecodeUtf8, EncodeUtf16); }
std::string WideToUtf8(std::u16string_view wide) { return Convert<std::string>(wide, DecodeUtf16, EncodeUtf8); }

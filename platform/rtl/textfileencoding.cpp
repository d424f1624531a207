// Deciding a text file's encoding, and its text in the encodings the
// program works in.
#include "platform/rtl/textfileencoding.h"

#include <cstdint>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/unicodetext.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kUtf16LEMark = "\xFF\xFE", kUtf16BEMark = "\xFE\xFF";

// The text of a UTF-16 file after its mark; an odd last byte is dropped.
WideString Utf16Text(std::string_view bytes, bool bigEndian) {
    WideString text;
    text.reserve(bytes.size() / 2);
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
        text += bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    return text;
}

}  // namespace

TTextFileEncoding TextFileEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return TTextFileEncoding::Utf8;
    if (bytes.starts_with(kUtf16LEMark)) return TTextFileEncoding::Utf16LE;
    if (bytes.starts_with(kUtf16BEMark)) return TTextFileEncoding::Utf16BE;
    const Utf8Sequences s = CountUtf8Sequences(bytes);
    // Kinds: a Chinese character takes three bytes or four, and GBK text
    // hardly ever forms such a sequence.
    if (s.broken == 0 && s.longer > 0 && s.longer >= s.twoBytes) return TTextFileEncoding::Utf8;
    // Amount, in bits (about -log2 of the chance that GBK text forms them):
    // a GBK character forms a two-byte sequence about one time in four
    // (系统 reads as ϵͳ), one of U+0080..U+00FF standing alone hardly one
    // time in a hundred, a longer one hardly one time in 250. A UTF-8 writer
    // leaves no broken place: each outweighs a dozen sequences of any kind.
    // A list repeats its words row after row (元 after every price, 系统 in
    // every row of a column), so the other two-byte ones count once each.
    const std::int64_t evidence = 8 * std::int64_t(s.longer) + 7 * std::int64_t(s.latinAlone) +
                                  2 * std::int64_t(s.otherTwoByteKinds) - 100 * std::int64_t(s.broken);
    return evidence >= 20 ? TTextFileEncoding::Utf8 : TTextFileEncoding::Ansi;
}

std::string TextFileToUtf8(std::string_view bytes) {
    switch (TextFileEncoding(bytes)) {
    case TTextFileEncoding::Utf8: return std::string(bytes.starts_with(kUtf8Mark) ? bytes.substr(3) : bytes);
    case TTextFileEncoding::Utf16LE: return WideToUtf8(Utf16Text(bytes, false));
    case TTextFileEncoding::Utf16BE: return WideToUtf8(Utf16Text(bytes, true));
    case TTextFileEncoding::Ansi: break;
    }
    return AnsiToUtf8(bytes);
}

AnsiString TextFileToAnsi(std::string_view bytes) {
    switch (TextFileEncoding(bytes)) {
    case TTextFileEncoding::Utf8: return Utf8ToAnsi(bytes.starts_with(kUtf8Mark) ? bytes.substr(3) : bytes);
    case TTextFileEncoding::Utf16LE: return WideToAnsi(Utf16Text(bytes, false));
    case TTextFileEncoding::Utf16BE: return WideToAnsi(Utf16Text(bytes, true));
    case TTextFileEncoding::Ansi: break;
    }
    return AnsiString(bytes);
}

AnsiString LoadTextFile(const AnsiString& fileName) {
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) throw EFOpenError("Cannot open file \"%s\"", {fileName});
    return TextFileToAnsi(bytes);
}

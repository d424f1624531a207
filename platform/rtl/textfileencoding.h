// The encoding of a text file another program wrote (a form text, a CSV
// file), decided once for the whole file from evidence that holds.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/types.h"

enum class TTextFileEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// A byte-order mark decides. Without one, the bytes are weighed as
// evidence of UTF-8: well-formed UTF-8 where at least half of the
// multi-byte characters take three or four bytes, as every Chinese
// character does, is UTF-8; otherwise as many sequences as GBK text forms
// by chance only once in a million or so (ten different two-byte ones,
// three accented letters standing alone, fewer with a Chinese word among
// them), less what no UTF-8 writer leaves (a byte starting no sequence),
// make it UTF-8. Anything less is the ANSI code page's (GB18030): GBK
// words such as 系统 or 凭证 form a few well-formed sequences by chance,
// however many rows repeat them.
TTextFileEncoding TextFileEncoding(std::string_view bytes);

// The file's text as UTF-8, and as ANSI text, its byte-order mark dropped.
std::string TextFileToUtf8(std::string_view bytes);
AnsiString TextFileToAnsi(std::string_view bytes);

// The named file's text as ANSI text, its encoding decided as above.
// EFOpenError when it cannot be read.
AnsiString LoadTextFile(const AnsiString& fileName);

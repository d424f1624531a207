// The encoding of a text file another program wrote (a form text, a CSV
// file), decided once for the whole file from evidence that holds.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/types.h"

enum class TTextFileEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// A byte-order mark decides. Without one, bytes that are no UTF-8 are the
// ANSI code page's (GB18030). Well-formed UTF-8 is taken for UTF-8 when at
// least half of its multi-byte characters take three or four bytes, as
// every Chinese character does: GBK text forms two-byte sequences by
// chance (系统 reads as ϵͳ) but hardly ever longer ones.
TTextFileEncoding TextFileEncoding(std::string_view bytes);

// The file's text as UTF-8, and as ANSI text, its byte-order mark dropped.
std::string TextFileToUtf8(std::string_view bytes);
AnsiString TextFileToAnsi(std::string_view bytes);

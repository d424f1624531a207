// A character at a time through the code page's conversions, for callers
// that compare or measure text without making the converted copy.
#pragma once

#include <cstddef>
#include <string_view>

// The ANSI bytes Utf8ToAnsi writes for the character of `utf8` at `pos`
// (which it passes); answers their number, 1, 2 or 4.
std::size_t NextUtf8CharAsAnsi(std::string_view utf8, std::size_t& pos, char (&bytes)[4]);

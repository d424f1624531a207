// A character at a time through the code page's conversions, for callers
// that compare or measure text without making the converted copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The ANSI bytes Utf8ToAnsi writes for the character of `utf8` at `pos`
// (which it passes), from the integer's highest byte down, zero-filled. No
// character's bytes begin another's, so two characters' codes compare as
// their bytes do.
std::uint32_t NextUtf8CharAsAnsiCode(std::string_view utf8, std::size_t& pos);

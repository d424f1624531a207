// UTF-8 and UTF-16 texts as they stand: whether bytes are UTF-8, and cuts
// that keep characters whole.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/rtl/types.h"

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// The same, with the multi-byte sequences counted by length (while well
// formed; the counts stop where it is not).
struct Utf8Sequences {
    bool wellFormed = true;
    std::size_t twoBytes = 0, longer = 0;
};
Utf8Sequences CountUtf8Sequences(std::string_view bytes);
// How many of the text's first `units` UTF-16 units (at most all of them)
// hold whole characters: one less where they would end between the two
// units of a character.
std::size_t WholeUtf16Units(std::u16string_view text, std::size_t units);
// Cuts the text to at most `units` UTF-16 units; a character of two units
// stays whole or goes.
void CutUtf16(WideString& text, std::size_t units);

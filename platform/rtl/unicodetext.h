// UTF-8 and UTF-16 texts as they stand: whether bytes are UTF-8, and cuts
// that keep characters whole.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/rtl/types.h"

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// The evidence bytes give of being UTF-8: their well-formed multi-byte
// sequences counted by length, and the places where none is (a byte that
// starts none, a sequence cut short, with the continuation bytes after
// it).
struct Utf8Sequences {
    std::size_t twoBytes = 0, longer = 0;
    // Of the two-byte ones, those of U+0080..U+00FF (an accented Latin
    // letter, ¥, ×) standing between ASCII characters or the text's ends.
    std::size_t latinAlone = 0;
    // How many different characters the other two-byte ones are.
    std::size_t otherTwoByteKinds = 0;
    std::size_t broken = 0;
};
Utf8Sequences CountUtf8Sequences(std::string_view bytes);
// How many of the text's first `units` UTF-16 units (at most all of them)
// hold whole characters: one less where they would end between the two
// units of a character.
std::size_t WholeUtf16Units(std::u16string_view text, std::size_t units);
// Cuts the text to at most `units` UTF-16 units; a character of two units
// stays whole or goes.
void CutUtf16(WideString& text, std::size_t units);

// The value of one hexadecimal digit, for the readers of number and binary
// text.
#pragma once

#include <array>

// Looked up, not tested: a form's binary text runs to hundreds of thousands
// of digits, whose mix of figures and letters no branch predicts.
constexpr std::array<signed char, 256> MakeHexDigitValues() {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<signed char>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) values[c] = values[c - 'A' + 'a'] = static_cast<signed char>(c - 'A' + 10);
    return values;
}

inline constexpr std::array<signed char, 256> kHexDigitValues = MakeHexDigitValues();

// 0..15 for 0-9, A-F and a-f; -1 for any other character.
constexpr int HexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }

// The GB18030 tables behind the code page's conversions. They are made at
// build time by serviora-codepagetables from the build machine's iconv and
// compiled in as constant data, so a program maps them from its file only
// where a conversion touches them instead of computing them at every start.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kGb18030TwoByteCount = 126 * 191;
// Four-byte codes 81 30 81 30 .. 84 31 A4 39 cover the rest of the BMP.
constexpr std::size_t kGb18030FourByteBmpCount = 39420;

// The place of a two-byte code (lead 0x81..0xFE, trail 0x40..0xFE) in
// kGb18030TwoByteDecode.
constexpr std::size_t Gb18030TwoByteIndex(unsigned char lead, unsigned char trail) {
    return std::size_t(lead - 0x81) * 191 + (trail - 0x40);
}

// The linear number of a four-byte code, 0 for 81 30 81 30.
constexpr std::uint32_t Gb18030FourByteLinear(unsigned char b0, unsigned char b1, unsigned char b2,
                                               unsigned char b3) {
    return std::uint32_t(b0 - 0x81) * 12600 + std::uint32_t(b1 - 0x30) * 1260 + std::uint32_t(b2 - 0x81) * 10 +
           std::uint32_t(b3 - 0x30);
}

// The encoded bytes of each BMP code point packed big-end first; 0 where
// iconv has no encoding.
extern const std::uint32_t kGb18030Encode[0x10000];
// The code point of each two-byte code and of each four-byte BMP code by its
// linear number; 0 where no BMP code point encodes to it.
extern const char16_t kGb18030TwoByteDecode[kGb18030TwoByteCount];
extern const char16_t kGb18030FourByteDecode[kGb18030FourByteBmpCount];

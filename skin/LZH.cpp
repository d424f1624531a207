// The LZHUF decoder: symbols from the adaptive tree, positions from the
// canonical position code, matches copied from the last 4,096 bytes.
#include "skin/LZH.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// The decoder's view of the position code: for every byte, the upper
// position bits whose code begins that byte, and that code's length.
struct TPositionDecodeTables {
    Byte d_code[256];
    Byte d_len[256];
};

TPositionDecodeTables MakeDecodeTables() {
    const auto& code = TLZHTree::PositionCode();
    TPositionDecodeTables tables{};
    for (int hi = 0; hi < 64; ++hi) {
        const int span = 1 << (8 - code.length[hi]);
        for (int b = code.code[hi]; b < code.code[hi] + span; ++b) {
            tables.d_code[b] = static_cast<Byte>(hi);
            tables.d_len[b] = code.length[hi];
        }
    }
    return tables;
}

const TPositionDecodeTables kDecode = MakeDecodeTables();

std::uint64_t LoadBigEndian64(const Byte* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
}

// A run (a match nearer than a block) goes on from whole periods behind,
// the nearest at least a block away.
constexpr int kBlock = 16;
constexpr std::array<Byte, kBlock> MakeRunStrides() {
    std::array<Byte, kBlock> strides{};
    for (int distance = 1; distance < kBlock; ++distance)
        strides[distance] = static_cast<Byte>((kBlock + distance - 1) / distance * distance);
    return strides;
}
constexpr std::array<Byte, kBlock> kRunStrides = MakeRunStrides();

// A match is copied as this many bytes in fixed blocks, which cost no
// mispredicted branch on its length; what passes the length is
// overwritten by what follows.
constexpr int kMatchSpan = 64;
static_assert(kMatchSpan >= TLZHTree::F && kMatchSpan % kBlock == 0);

void CopyMatch(Byte* to, int distance) {
    int k = 0, stride = distance;
    if (distance < kBlock) {
#pragma GCC unroll 16
        for (; k < kBlock; ++k) to[k] = to[k - distance];
        stride = kRunStrides[distance];
    }
    for (; k < kMatchSpan; k += kBlock) std::memcpy(to + k, to + k - stride, kBlock);
}

}  // namespace

int TLZH::NextInputByte() {
    if (inputPosition_ == inputLength_) {
        Integer got = 0;
        (*read_)(input_, sizeof input_, got);
        inputLength_ = std::clamp<Integer>(got, 0, sizeof input_);
        inputPosition_ = 0;
        if (inputLength_ == 0) {
            ++missingBytes_;
            return 0;
        }
    }
    return input_[inputPosition_++];
}

// Whole words while the input holds them: the bits below the valid ones
// are then the next byte's, which the next top-up puts there again.
inline void TLZH::FillBits() {
    if (inputLength_ - inputPosition_ < 8) return FillBitsByBytes();
    bitBuffer_ |= LoadBigEndian64(input_ + inputPosition_) >> bitCount_;
    inputPosition_ += (63 - bitCount_) >> 3;
    bitCount_ |= 56;
}

void TLZH::FillBitsByBytes() {
    while (bitCount_ <= 56) {
        bitBuffer_ |= static_cast<std::uint64_t>(NextInputByte()) << (56 - bitCount_);
        bitCount_ += 8;
    }
}

int TLZH::MissingBytesUsed() const {
    const int missingBits = missingBytes_ * 8;
    return (missingBits - std::min(bitCount_, missingBits) + 7) / 8;
}

// The tree is walked one bit per level; a tree whose root frequency stays
// below MAX_FREQ is never deeper than 24 levels, so one top-up serves a
// whole symbol.
inline int TLZH::DecodeSymbol() {
    FillBits();
    std::uint64_t bits = bitBuffer_;
    int used = 0;
    const Word* children = son.data();
    int node = children[R];
    while (node < T) {
        node = children[node + static_cast<int>(bits >> 63)];
        bits <<= 1;
        ++used;
    }
    bitBuffer_ = bits;
    bitCount_ -= used;
    const int symbol = node - T;
    UpdateTree(symbol);
    return symbol;
}

// Eight bits name the upper six position bits by their code and length;
// the lower six follow the code.
inline int TLZH::DecodeMatchPosition() {
    if (bitCount_ < 16) FillBits();
    const unsigned first = static_cast<unsigned>(bitBuffer_ >> 56);
    const int length = kDecode.d_len[first] + 6;
    const unsigned value = static_cast<unsigned>(bitBuffer_ >> (64 - length));
    bitBuffer_ <<= length;
    bitCount_ -= length;
    return (kDecode.d_code[first] << 6) | (value & 63);
}

int TLZH::FlushWindow(int end) {
    Integer written = 0;
    if (end > N) (*write_)(window_ + N, end - N, written);
    std::memmove(window_, window_ + end - N, N);
    return N;
}

bool TLZH::Unpack(Integer size, const TWriteProc& write, const TReadProc& read) {
    read_ = &read;
    write_ = &write;
    bitBuffer_ = bitCount_ = 0;
    inputLength_ = inputPosition_ = 0;
    missingBytes_ = 0;
    AllocTables();
    InitTree();
    // Before the first byte the window holds what the encoder's ring starts
    // with, seen from its first write position: F zeros, then spaces.
    std::memset(window_, 0, F);
    std::memset(window_ + F, ' ', N - F);
    int end = N;
    Integer produced = 0;
    while (produced < size && (missingBytes_ == 0 || MissingBytesUsed() <= kMissingBytesAllowed)) {
        if (end > kWindowSize - kMatchSpan) end = FlushWindow(end);
        const int c = DecodeSymbol();
        if (c < 256) {
            window_[end++] = static_cast<Byte>(c);
            ++produced;
            continue;
        }
        const int distance = DecodeMatchPosition() + 1;
        const int length = static_cast<int>(std::min<Integer>(c - 255 + THRESHOLD, size - produced));
        CopyMatch(window_ + end, distance);
        end += length;
        produced += length;
    }
    FlushWindow(end);
    FreeTables();
    return MissingBytesUsed() <= kMissingBytesAllowed;
}

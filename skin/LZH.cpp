// The LZHUF decoder: symbols from the adaptive tree, positions from the
// canonical position code, matches copied from the last 4,096 bytes.
#include "skin/LZH.h"

#include <algorithm>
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

void TLZH::FillBits() {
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
int TLZH::DecodeSymbol() {
    if (bitCount_ < 32) FillBits();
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
int TLZH::DecodeMatchPosition() {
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
        if (end > kWindowSize - F) end = FlushWindow(end);
        const int c = DecodeSymbol();
        if (c < 256) {
            window_[end++] = static_cast<Byte>(c);
            ++produced;
            continue;
        }
        const int distance = DecodeMatchPosition() + 1;
        const Byte* from = window_ + end - distance;
        const int length = static_cast<int>(std::min<Integer>(c - 255 + THRESHOLD, size - produced));
        // A match that feeds on itself (a run) is copied forward byte by
        // byte, any other as one block.
        if (distance >= length) {
            std::memcpy(window_ + end, from, length);
        } else {
            for (int k = 0; k < length; ++k) window_[end + k] = from[k];
        }
        end += length;
        produced += length;
    }
    FlushWindow(end);
    FreeTables();
    return MissingBytesUsed() <= kMissingBytesAllowed;
}

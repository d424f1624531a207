// The tokens of a source, read once per position: loops and routine bodies
// read their text again on every pass, and the second reading of a
// position takes its token (text, type and value) from here. A token stays
// where it is until the source changes, when all are dropped. Tokens are
// kept in blocks of a fixed size, not one allocation each: a unit's
// declarations make several tokens a line.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/variant.h"

struct TKpCachedToken {
    AnsiString Text;
    int Kind = 0;
    Variant Value;
    // The reading position behind the token.
    int End = 0;
};

class TKpTokenCache {
public:
    void Clear() {
        index_.clear();
        blocks_.clear();
        count_ = 0;
    }
    const TKpCachedToken* Find(int position) const {
        if (position < 0 || std::size_t(position) >= index_.size() || index_[std::size_t(position)] < 0)
            return nullptr;
        const auto at = std::size_t(index_[std::size_t(position)]);
        return &blocks_[at / BlockSize][at % BlockSize];
    }
    // `sourceSize` bounds the positions a token can start at.
    const TKpCachedToken& Add(int position, int sourceSize, TKpCachedToken token) {
        if (index_.size() < std::size_t(sourceSize) + 1) index_.resize(std::size_t(sourceSize) + 1, -1);
        if (count_ % BlockSize == 0) blocks_.push_back(std::make_unique<TKpCachedToken[]>(BlockSize));
        TKpCachedToken& kept = blocks_.back()[count_ % BlockSize];
        kept = std::move(token);
        index_[std::size_t(position)] = int(count_++);
        return kept;
    }

private:
    static constexpr std::size_t BlockSize = 64;
    std::vector<int> index_;
    // The tokens in the order read; a block never moves.
    std::vector<std::unique_ptr<TKpCachedToken[]>> blocks_;
    std::size_t count_ = 0;
};

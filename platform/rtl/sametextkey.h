// Hashing and equality of texts as SameText compares them (the ASCII
// letters of single-byte characters without regard to case, double-byte
// characters byte for byte), for maps looked up by name: a look-up makes
// no upper-cased copy of the name.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/rtl/codepage.h"

// The bytes of a text as UpperCase gives them, one after another.
class FoldedBytes {
public:
    explicit FoldedBytes(std::string_view text) : text_(text) {}
    bool Done() const { return at_ >= text_.size(); }
    char Next() {
        if (at_ == charEnd_) {
            const std::size_t size = AnsiCharSize(text_, at_);
            single_ = size == 1;
            charEnd_ = at_ + size;
        }
        const char c = text_[at_++];
        return single_ && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0, charEnd_ = 0;
    bool single_ = true;
};

struct SameTextHash {
    std::size_t operator()(std::string_view text) const {
        std::size_t hash = 14695981039346656037ull;
        for (FoldedBytes bytes(text); !bytes.Done();)
            hash = (hash ^ static_cast<unsigned char>(bytes.Next())) * 1099511628211ull;
        return hash;
    }
};

struct SameTextEqual {
    bool operator()(std::string_view a, std::string_view b) const {
        // Folding keeps every byte length, so equal texts have equal sizes.
        if (a.size() != b.size()) return false;
        for (FoldedBytes x(a), y(b); !x.Done();)
            if (x.Next() != y.Next()) return false;
        return true;
    }
};

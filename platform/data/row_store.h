// RowStore: the compact cell store behind a dataset's client-side snapshot.
//
// Each row is one byte block in a shared arena: the width of the row's
// offsets (1, 2 or 4 bytes, the least that holds its payload size), a 4-bit
// type tag per cell, the end offset of each cell's payload, then the
// payloads: integers in the fewest bytes that hold them (none for 0, so
// yes/no columns cost only their tag and offset), reals in 8, text and
// binary data as raw bytes. Text stays in the form the database delivered
// it (UTF-8); callers convert it when a field is read, so opening a large
// table costs one copy of its bytes and a few bytes per cell.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class CellType : std::uint8_t { Null, Integer, Real, Text, Blob };

// A read-only view of one cell; `bytes` stays valid while the store lives.
struct CellView {
    CellType type = CellType::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;
};

// An owned cell value, used to build and change rows.
struct CellValue {
    CellType type = CellType::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;

    static CellValue Null() { return {}; }
    static CellValue Integer(std::int64_t v) { return {CellType::Integer, v, 0, {}}; }
    static CellValue Real(double v) { return {CellType::Real, 0, v, {}}; }
    static CellValue Text(std::string v) { return {CellType::Text, 0, 0, std::move(v)}; }
    static CellValue Blob(std::string v) { return {CellType::Blob, 0, 0, std::move(v)}; }
    static CellValue From(const CellView& view);
    CellView View() const { return {type, integer, real, bytes}; }
};

// The same value to the last bit or byte, of the same type.
bool SameCell(const CellView& a, const CellView& b);

class RowStore {
public:
    explicit RowStore(int columnCount = 0) : columnCount_(columnCount) {}
    RowStore(RowStore&&) noexcept = default;
    RowStore& operator=(RowStore&&) noexcept = default;

    int ColumnCount() const { return columnCount_; }
    std::size_t RowCount() const { return rows_.size(); }

    // Appending a row cell by cell (the fast path of fetching): BeginRow, one
    // Add* per column in order, then EndRow, which answers the row's index.
    void BeginRow() { builder_.Clear(); }
    void AddNull() { builder_.Next(CellType::Null, 0); }
    void AddInteger(std::int64_t value) { builder_.AddInteger(value); }
    void AddReal(double value) { builder_.AddNumber(CellType::Real, value, sizeof value); }
    void AddText(std::string_view utf8) { builder_.Add(CellType::Text, utf8); }
    void AddBlob(std::string_view bytes) { builder_.Add(CellType::Blob, bytes); }
    std::size_t EndRow();

    std::size_t AppendRow(const std::vector<CellValue>& cells);
    // The row's new block is appended; the old one stays unused in the arena
    // until the store goes (edits are few against the rows read).
    void ReplaceRow(std::size_t row, const std::vector<CellValue>& cells);
    std::vector<CellValue> Row(std::size_t row) const;

    CellView Cell(std::size_t row, int column) const;

private:
    // The row being built: its cells' tags and payload ends, and the
    // payloads one after the other, laid out by Store.
    class Builder {
    public:
        void Clear() {
            count_ = 0;
            payloadSize_ = 0;
        }
        // Adds a cell of `type` with a payload of `size` bytes; answers where
        // to write them. At least 8 bytes may be written there.
        char* Next(CellType type, std::size_t size) {
            if (count_ == cellCapacity_ || size > payloadCapacity_ - payloadSize_) Grow(size);
            char* at = payload_.get() + payloadSize_;
            payloadSize_ += size;
            tags_[count_] = type;
            ends_[count_++] = static_cast<std::uint32_t>(payloadSize_);
            return at;
        }
        void Add(CellType type, std::string_view bytes) { CopyBytes(Next(type, bytes.size()), bytes); }
        // A number's first `size` bytes, little-endian (see row_store.cpp).
        template <class Number>
        void AddNumber(CellType type, Number value, std::size_t size) {
            static_assert(sizeof value == 8);
            std::memcpy(Next(type, size), &value, sizeof value);
        }
        void AddInteger(std::int64_t value);
        void Add(const CellValue& cell);

        std::size_t Count() const { return count_; }
        std::size_t PayloadSize() const { return payloadSize_; }
        const CellType* Tags() const { return tags_.get(); }
        const std::uint32_t* Ends() const { return ends_.get(); }
        const char* Payload() const { return payload_.get(); }

    private:
        // Copies `bytes`; the few a cell mostly holds without a call.
        static void CopyBytes(char* to, std::string_view bytes);
        // Copies from n to 2n bytes in the same few moves: the first n and
        // the last n, overlapping.
        template <std::size_t n>
        static void CopyTwoPieces(char* to, const char* from, std::size_t size);
        // Room for one more cell and `size` more bytes of payload.
        void Grow(std::size_t size);

        std::unique_ptr<CellType[]> tags_;
        std::unique_ptr<std::uint32_t[]> ends_;
        std::unique_ptr<char[]> payload_;  // 8 bytes beyond its capacity
        std::size_t cellCapacity_ = 0;
        std::size_t payloadCapacity_ = 0;
        std::size_t count_ = 0;
        std::size_t payloadSize_ = 0;
    };
    // The blocks rows are cut from: small at first, so a query of a few
    // rows stays small, then doubling up to a few megabytes, which the
    // kernel may back with huge pages (one page fault per 2 MB).
    class Arena {
    public:
        char* Allocate(std::size_t size);

    private:
        struct FreeChunk {
            void operator()(char* chunk) const;
        };
        std::vector<std::unique_ptr<char, FreeChunk>> chunks_;
        std::size_t nextChunkSize_ = 0;
        std::size_t left_ = 0;
        char* next_ = nullptr;
    };

    // Lays the builder's row out in the arena; answers where it starts.
    const char* Store(const Builder& builder);
    const char* Encode(const std::vector<CellValue>& cells);

    int columnCount_;
    std::vector<const char*> rows_;
    Arena arena_;
    Builder builder_;
};

template <std::size_t n>
void RowStore::Builder::CopyTwoPieces(char* to, const char* from, std::size_t size) {
    char first[n], last[n];
    std::memcpy(first, from, n);
    std::memcpy(last, from + size - n, n);
    std::memcpy(to, first, n);
    std::memcpy(to + size - n, last, n);
}

inline void RowStore::Builder::CopyBytes(char* to, std::string_view bytes) {
    const char* from = bytes.data();
    const std::size_t size = bytes.size();
    if (size > 32) {
        std::memcpy(to, from, size);
    } else if (size >= 16) {
        CopyTwoPieces<16>(to, from, size);
    } else if (size >= 8) {
        CopyTwoPieces<8>(to, from, size);
    } else if (size >= 4) {
        CopyTwoPieces<4>(to, from, size);
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

// RowStore: rows as byte blocks of offset width, tags, end offsets and
// payloads, cut from a shared arena.
#include "platform/data/row_store.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/rtl/blockmemory.h"

namespace {

// The arena's blocks: the first one and the largest one. A row larger than
// the next block gets a block of its own size.
constexpr std::size_t kFirstChunkSize = 16 * 1024;
constexpr std::size_t kLargestChunkSize = 8 * 1024 * 1024;

// Two 4-bit tags share a byte, so 5 columns take 3 bytes.
std::size_t TagBytes(std::size_t columns) { return (columns + 1) / 2; }

// Widths other than 1 and 2 read 4 bytes; memcpy reads an end at any byte offset.
std::uint32_t ReadEnd(const char* ends, std::size_t width, std::size_t index) {
    const char* at = ends + index * width;
    switch (width) {
    case 1: return static_cast<unsigned char>(*at);
    case 2: {
        std::uint16_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    default: {
        std::uint32_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    }
}

// Writes the builder's payload ends, `Offset` wide, at `ends`.
template <class Offset>
void NarrowEnds(const std::uint32_t* wide, std::size_t n, char* ends) {
    // Store picks the width from the whole payload size, and no cell ends past it, so the cast
    // keeps every end.
    for (std::size_t c = 0; c < n; ++c) {
        const auto end = static_cast<Offset>(wide[c]);
        std::memcpy(ends + c * sizeof end, &end, sizeof end);
    }
}

// The fewest bytes whose two's complement holds `value` (0 for zero).
std::size_t IntegerBytes(std::int64_t value) {
    if (value == 0) return 0;
    // The bits of its magnitude, its sign bit beside them.
    const auto magnitude = static_cast<std::uint64_t>(value ^ (value >> 63));
    const int bits = 65 - std::countl_zero(magnitude);
    return static_cast<std::size_t>(bits + 7) / 8;
}

std::int64_t ReadInteger(const char* data, std::size_t bytes) {
    if (bytes == 0) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value |= std::uint64_t(static_cast<unsigned char>(data[i])) << (8 * i);
    // Shifting the top byte read up to bit 63 and back arithmetically copies its sign: one byte
    // 0xFF gives -1.
    const unsigned shift = static_cast<unsigned>(64 - 8 * bytes);
    return static_cast<std::int64_t>(value << shift) >> shift;  // sign-extend
}

}  // namespace

CellValue CellValue::From(const CellView& view) {
    return {view.type, view.integer, view.real, std::string(view.bytes)};
}

void RowStore::Builder::Grow(std::size_t size) {
    if (count_ == cellCapacity_) {
        // Tag and end arrays double from 16 cells, keeping the cells so far.
        const std::size_t capacity = std::max<std::size_t>(cellCapacity_ * 2, 16);
        auto tags = std::make_unique_for_overwrite<CellType[]>(capacity);
        auto ends = std::make_unique_for_overwrite<std::uint32_t[]>(capacity);
        std::copy_n(tags_.get(), count_, tags.get());
        std::copy_n(ends_.get(), count_, ends.get());
        tags_ = std::move(tags);
        ends_ = std::move(ends);
        cellCapacity_ = capacity;
    }
    // The first cell's 8 bytes need a block even for a payload of none.
    if (!payload_ || size > payloadCapacity_ - payloadSize_) {
        const std::size_t capacity = std::max({payloadCapacity_ * 2, payloadSize_ + size, std::size_t{1024}});
        // AddNumber always copies all 8 bytes of a number though the payload may count fewer, so
        // the buffer keeps 8 spare bytes past its capacity.
        auto payload = std::make_unique_for_overwrite<char[]>(capacity + 8);
        std::copy_n(payload_.get(), payloadSize_, payload.get());
        payload_ = std::move(payload);
        payloadCapacity_ = capacity;
    }
}

// Numbers are written as this machine holds them, read back byte by byte,
// least significant first.
static_assert(std::endian::native == std::endian::little);

// Only IntegerBytes(value) of the 8 bytes written count as payload and the next cell overwrites
// the rest; little-endian order puts the low bytes first, so 300 is kept in 2 bytes.
void RowStore::Builder::AddInteger(std::int64_t value) { AddNumber(CellType::Integer, value, IntegerBytes(value)); }

void RowStore::Builder::Add(const CellValue& cell) {
    switch (cell.type) {
    // A null has no payload: its end equals the previous cell's.
    case CellType::Null: Next(cell.type, 0); break;
    case CellType::Integer: AddInteger(cell.integer); break;
    case CellType::Real: AddNumber(cell.type, cell.real, sizeof cell.real); break;
    case CellType::Text:
    case CellType::Blob: Add(cell.type, cell.bytes); break;
    }
}

void RowStore::Arena::FreeChunk::operator()(char* chunk) const { std::free(chunk); }

char* RowStore::Arena::Allocate(std::size_t size) {
    // A request that does not fit starts a new chunk and leaves the rest of the current one
    // unused; chunks go 16 KB, 32 KB and so on up to 8 MB, or the request's size when that is
    // larger.
    if (size > left_) {
        nextChunkSize_ = nextChunkSize_ == 0 ? kFirstChunkSize : std::min(nextChunkSize_ * 2, kLargestChunkSize);
        const std::size_t chunk = std::max(nextChunkSize_, size);
        chunks_.emplace_back(AllocateBlock(chunk));
        // A null block from AllocateBlock is reported as bad_alloc.
        if (!chunks_.back()) throw std::bad_alloc();
        next_ = chunks_.back().get();
        left_ = chunk;
    }
    char* block = next_;
    next_ += size;
    left_ -= size;
    return block;
}

const char* RowStore::Store(const Builder& builder) {
    const std::size_t n = builder.Count();
    const std::size_t size = builder.PayloadSize();
    // The width is the least that holds the payload size: 255 bytes fit one, 300 need two.
    const std::size_t width = size <= 0xFF ? 1 : size <= 0xFFFF ? 2 : 4;
    const std::size_t tagBytes = TagBytes(n);
    // A width byte, the tags, one end per cell, then the payloads: 3 cells with 10 payload bytes
    // take 1 + 2 + 3 + 10 = 16 bytes.
    char* row = arena_.Allocate(1 + tagBytes + n * width + size);
    row[0] = static_cast<char>(width);
    char* tags = row + 1;
    const CellType* tag = builder.Tags();
    for (std::size_t c = 0; c + 1 < n; c += 2)
        tags[c / 2] = static_cast<char>(static_cast<unsigned>(tag[c]) | static_cast<unsigned>(tag[c + 1]) << 4);
    if (n % 2) tags[n / 2] = static_cast<char>(tag[n - 1]);
    char* ends = tags + tagBytes;
    switch (width) {
    case 1: NarrowEnds<std::uint8_t>(builder.Ends(), n, ends); break;
    case 2: NarrowEnds<std::uint16_t>(builder.Ends(), n, ends); break;
    default: NarrowEnds<std::uint32_t>(builder.Ends(), n, ends); break;
    }
    // An empty payload is skipped, as a builder with no cells may hold no buffer.
    if (size) std::memcpy(ends + n * width, builder.Payload(), size);
    return row;
}

const char* RowStore::Encode(const std::vector<CellValue>& cells) {
    // A local builder leaves builder_ as it is, so a row being fetched cell by cell is not
    // disturbed.
    Builder builder;
    for (const CellValue& cell : cells) builder.Add(cell);
    return Store(builder);
}

std::size_t RowStore::EndRow() {
    rows_.push_back(Store(builder_));
    return rows_.size() - 1;
}

std::size_t RowStore::AppendRow(const std::vector<CellValue>& cells) {
    rows_.push_back(Encode(cells));
    return rows_.size() - 1;
}

void RowStore::ReplaceRow(std::size_t row, const std::vector<CellValue>& cells) { rows_[row] = Encode(cells); }

std::vector<CellValue> RowStore::Row(std::size_t row) const {
    std::vector<CellValue> cells;
    cells.reserve(columnCount_);
    // Each cell becomes an owned value, so its bytes no longer point into the arena.
    for (int c = 0; c < columnCount_; ++c) cells.push_back(CellValue::From(Cell(row, c)));
    return cells;
}

CellView RowStore::Cell(std::size_t row, int column) const {
    const char* r = rows_[row];
    // Tags and ends are located by the store's column count, so each row must have been built with
    // columnCount_ cells.
    const std::size_t n = static_cast<std::size_t>(columnCount_);
    const std::size_t width = static_cast<unsigned char>(r[0]);
    const char* tags = r + 1;
    const char* ends = tags + TagBytes(n);
    const auto c = static_cast<std::size_t>(column);
    // A cell runs from the previous cell's end, or 0 for the first, to its own end; for an integer
    // that span is the byte count ReadInteger sign-extends.
    const std::size_t begin = c == 0 ? 0 : ReadEnd(ends, width, c - 1);
    const std::size_t end = ReadEnd(ends, width, c);
    const char* data = ends + n * width + begin;
    CellView view;
    view.type = static_cast<CellType>((static_cast<unsigned char>(tags[c / 2]) >> (4 * (c % 2))) & 0x0F);
    switch (view.type) {
    case CellType::Null: break;
    case CellType::Integer: view.integer = ReadInteger(data, end - begin); break;
    case CellType::Real: std::memcpy(&view.real, data, sizeof view.real); break;
    case CellType::Text:
    case CellType::Blob: view.bytes = std::string_view(data, end - begin); break;
    }
    return view;
}

bool SameCell(const CellView& a, const CellView& b) {
    // Types must match, so integer 1 and real 1.0 differ; text and binary data compare their
    // bytes.
    if (a.type != b.type) return false;
    switch (a.type) {
    case CellType::Null: return true;
    case CellType::Integer: return a.integer == b.integer;
    case CellType::Real: return a.real == b.real;
    case CellType::Text:
    case CellType::Blob: return a.bytes == b.bytes;
    }
    // Reached only for a tag outside the enum.
    return false;
}

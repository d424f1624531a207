// The compound-file writer. The file is laid out in this order: the big
// streams' sectors, the mini stream, the MiniFAT, the directory, the FAT and
// the DIFAT sectors that list FAT sectors beyond the header's 109. The big
// streams go to the file straight from the blocks that hold them.
#include "platform/rtl/storage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/blockmemory.h"
#include "platform/rtl/byteorder.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/filereplacement.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/storagenames.h"
#include "platform/rtl/sysutils.h"

namespace {

// Streams under kMiniStreamCutoff bytes go into the mini stream in 64-byte mini sectors; the
// others take whole 512-byte sectors of their own.
constexpr std::uint32_t kSectorSize = 512, kMiniSectorSize = 64, kMiniStreamCutoff = 4096;
// Four-byte entries per sector, as used by the FAT, the MiniFAT and the DIFAT.
constexpr std::uint32_t kEntriesPerSector = kSectorSize / 4;
constexpr std::uint32_t kHeaderDifatEntries = 109;
constexpr std::uint32_t kDirectoryEntrySize = 128;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD,
                        kDifatSector = 0xFFFFFFFC, kNoStream = 0xFFFFFFFF;
// A directory entry holds 32 UTF-16 units of name, one of them the terminating zero.
constexpr std::size_t kMaxNameLength = 31;

std::uint32_t SectorsFor(std::uint64_t bytes, std::uint32_t sectorSize) {
    // Rounds up: 4097 bytes in 512-byte sectors gives 9.
    return static_cast<std::uint32_t>((bytes + sectorSize - 1) / sectorSize);
}

// A stream's bytes in blocks that double from 16 KB up to 8 MB, so growing
// never copies what was written and the large blocks may lie on huge pages.
// Bytes past the size are left as they are; growing clears what no write
// covers.
class BlockBuffer {
public:
    std::uint64_t Size() const { return size_; }

    // Shrinking keeps the bytes past the new size in the blocks; growing back zeroes them.
    void Resize(std::uint64_t size) {
        Reserve(size);
        if (size > size_) Clear(size_, size - size_);
        size_ = size;
    }
    void Write(std::uint64_t at, const char* data, std::size_t count) {
        const std::uint64_t end = at + count;
        Reserve(end);
        // A write that starts past the size zeroes the gap first, so bytes skipped by a seek read
        // as zeros.
        if (at > size_) Clear(size_, at - size_);
        Visit(at, count, [&](char* block, std::size_t n) {
            std::copy_n(data, n, block);
            data += n;
        });
        size_ = std::max(size_, end);
    }
    void Read(std::uint64_t at, char* data, std::size_t count) const {
        // The range must lie inside the reserved blocks; MemoryStream::Read clamps it to the size
        // first.
        Visit(at, count, [&](const char* block, std::size_t n) { data = std::copy_n(block, n, data); });
    }
    // The bytes as they lie in the blocks, in order.
    void AppendPieces(std::vector<std::string_view>& pieces) const {
        Visit(0, size_, [&](const char* block, std::size_t n) { pieces.emplace_back(block, n); });
    }

private:
    static constexpr std::uint64_t kFirstBlockSize = 16 * 1024, kLargestBlockSize = 8 * 1024 * 1024;
    struct Block {
        BlockPtr<char> data;
        std::uint64_t start, size;
    };

    void Reserve(std::uint64_t size) {
        // Adds blocks until the capacity covers size: for 40000 bytes, a first block of 16384 and
        // a second of 32768 give 49152. Blocks stop doubling at 8 MB, and each later block is 8
        // MB.
        while (capacity_ < size) {
            const std::uint64_t blockSize =
                blocks_.empty() ? kFirstBlockSize : std::min(blocks_.back().size * 2, kLargestBlockSize);
            BlockPtr<char> data(AllocateBlock(blockSize));
            // A null block from AllocateBlock is raised as std::bad_alloc.
            if (!data) throw std::bad_alloc();
            blocks_.push_back({std::move(data), capacity_, blockSize});
            capacity_ += blockSize;
        }
    }
    void Clear(std::uint64_t at, std::uint64_t count) {
        Visit(at, count, [](char* block, std::size_t n) { std::fill_n(block, n, '\0'); });
    }
    // Calls `part` with each block's share of [at, at + count), in order;
    // the blocks must be there.
    template <class Part>
    void Visit(std::uint64_t at, std::uint64_t count, Part part) const {
        if (count == 0) return;
        // upper_bound finds the first block that starts after at; the block before it holds at,
        // since the first block starts at 0.
        auto block = std::upper_bound(blocks_.begin(), blocks_.end(), at,
                                      [](std::uint64_t position, const Block& b) { return position < b.start; });
        for (--block; count > 0; ++block) {
            const std::uint64_t offset = at - block->start;
            // Each step takes the rest of the range or the rest of the block, whichever is
            // smaller.
            const std::size_t n = std::size_t(std::min(count, block->size - offset));
            part(block->data.get() + offset, n);
            at += n;
            count -= n;
        }
    }

    std::vector<Block> blocks_;
    std::uint64_t capacity_ = 0, size_ = 0;
};

// A stream held in memory until the storage writes the file; its position may lie past the end.
class MemoryStream : public IStream {
public:
    HRESULT Read(void* buffer, Cardinal count, Cardinal* read) override {
        // Reading at or past the end gives zero bytes and S_OK.
        const std::uint64_t available = position_ < bytes_.Size() ? bytes_.Size() - position_ : 0;
        const auto n = static_cast<Cardinal>(std::min<std::uint64_t>(count, available));
        if (n) bytes_.Read(position_, static_cast<char*>(buffer), n);
        position_ += n;
        if (read) *read = n;
        return S_OK;
    }
    HRESULT Write(const void* buffer, Cardinal count, Cardinal* written) override {
        // Sizes stay within 32 bits because a directory entry records a stream's size in four
        // bytes.
        if (position_ + count > std::uint64_t(UINT32_MAX)) return STG_E_MEDIUMFULL;
        if (count) bytes_.Write(position_, static_cast<const char*>(buffer), count);
        position_ += count;
        if (written) *written = count;
        return S_OK;
    }
    HRESULT Seek(Int64 move, Cardinal origin, std::uint64_t* newPosition) override {
        Int64 base = 0;
        switch (origin) {
        case STREAM_SEEK_SET: break;
        case STREAM_SEEK_CUR: base = Int64(position_); break;
        case STREAM_SEEK_END: base = Int64(bytes_.Size()); break;
        default: return STG_E_INVALIDFLAG;
        }
        // Only a negative position is refused; seeking past the end is allowed, and a later Write
        // fills the gap with zeros.
        if (base + move < 0) return E_INVALIDARG;
        position_ = std::uint64_t(base + move);
        if (newPosition) *newPosition = position_;
        return S_OK;
    }
    HRESULT SetSize(std::uint64_t newSize) override {
        if (newSize > UINT32_MAX) return STG_E_MEDIUMFULL;
        bytes_.Resize(newSize);
        return S_OK;
    }
    const BlockBuffer& Bytes() const { return bytes_; }

private:
    BlockBuffer bytes_;
    std::uint64_t position_ = 0;
};

struct NamedStream {
    WideString name;
    // Shared, so the caller writes through the IStream it was handed while the storage lays out
    // the same bytes.
    std::shared_ptr<MemoryStream> stream;
};

// Where each stream's bytes go: the mini stream for small ones, sectors of
// their own for the others.
struct Placement {
    // An empty stream keeps end-of-chain as its start and size 0, and takes no sector.
    std::uint32_t start = kEndOfChain;
    std::uint32_t size = 0;
    bool mini = false;
};

class CompoundFileLayout {
public:
    // Keeps a reference to the storage's stream list, which must outlive the layout and the pieces
    // it gives.
    explicit CompoundFileLayout(const std::vector<NamedStream>& streams) : streams_(streams) {}

    // The file as pieces to write one after another: the header sector,
    // each big stream's bytes as they lie in its blocks (padded to whole
    // sectors), then the sectors from the mini stream on. They point into
    // the layout and the streams, which outlive them.
    std::vector<std::string_view> Pieces() {
        // The steps run in this order because each uses positions and counts fixed by the ones
        // before. head_ and tail_ must not change once views of them are taken.
        static constexpr char zeros[kSectorSize] = {};
        PlaceStreams();
        CountFatSectors();
        head_.assign(kSectorSize, '\0');
        WriteHeader();
        // tail_ covers the sectors from the mini stream to the last DIFAT sector and starts
        // zeroed, so any byte not written below goes out as zero.
        tail_.assign(kSectorSize * std::size_t(totalSectors_ - miniStreamStart_), '\0');
        WriteMiniStream();
        WriteMiniFat();
        WriteDirectory();
        WriteFat();
        std::vector<std::string_view> pieces{head_};
        for (std::size_t i = 0; i < streams_.size(); ++i) {
            const Placement& p = placements_[i];
            if (p.mini || p.size == 0) continue;
            streams_[i].stream->Bytes().AppendPieces(pieces);
            // Padding fills out the last sector: 5000 bytes take 10 sectors, 5120 bytes, so 120
            // zero bytes follow.
            const std::size_t padding = std::size_t(SectorsFor(p.size, kSectorSize)) * kSectorSize - p.size;
            if (padding) pieces.emplace_back(zeros, padding);
        }
        pieces.emplace_back(tail_);
        return pieces;
    }

private:
    // Where a sector from the mini stream on lies in the tail.
    std::size_t TailOffset(std::uint32_t sector) const { return kSectorSize * std::size_t(sector - miniStreamStart_); }

    // Sectors count from the one after the header. Big streams take consecutive sectors from 0, in
    // list order; small ones take consecutive mini sectors. Then come the mini stream, the MiniFAT
    // and the directory. With a 100-byte and a 5000-byte stream: mini sectors 0–1, sectors 0–9,
    // mini stream at 10, MiniFAT at 11, directory at 12, FAT from 13.
    void PlaceStreams() {
        placements_.resize(streams_.size());
        std::uint32_t nextSector = 0, nextMini = 0;
        for (std::size_t i = 0; i < streams_.size(); ++i) {
            Placement& p = placements_[i];
            p.size = static_cast<std::uint32_t>(streams_[i].stream->Bytes().Size());
            if (p.size == 0) continue;
            p.mini = p.size < kMiniStreamCutoff;
            if (p.mini) {
                p.start = nextMini;
                nextMini += SectorsFor(p.size, kMiniSectorSize);
            } else {
                p.start = nextSector;
                nextSector += SectorsFor(p.size, kSectorSize);
            }
        }
        miniSectors_ = nextMini;
        miniStreamStart_ = nextSector;
        miniStreamSectors_ = SectorsFor(std::uint64_t(miniSectors_) * kMiniSectorSize, kSectorSize);
        miniFatStart_ = miniStreamStart_ + miniStreamSectors_;
        miniFatSectors_ = SectorsFor(std::uint64_t(miniSectors_) * 4, kSectorSize);
        directoryStart_ = miniFatStart_ + miniFatSectors_;
        // One entry more than there are streams, for the root entry.
        directorySectors_ = SectorsFor(std::uint64_t(streams_.size() + 1) * kDirectoryEntrySize, kSectorSize);
        fatStart_ = directoryStart_ + directorySectors_;
    }

    // The FAT covers every sector, its own and the DIFAT's included.
    void CountFatSectors() {
        const std::uint32_t others = fatStart_;
        fatSectors_ = 0;
        difatSectors_ = 0;
        // Repeats until the counts settle, since each FAT or DIFAT sector added is another sector
        // the FAT must cover. With 13 other sectors, one FAT sector covers all 14, and the second
        // pass finds nothing changed.
        for (;;) {
            const std::uint32_t total = others + fatSectors_ + difatSectors_;
            const std::uint32_t fat = SectorsFor(std::uint64_t(total) * 4, kSectorSize);
            const std::uint32_t beyond = fat > kHeaderDifatEntries ? fat - kHeaderDifatEntries : 0;
            // A DIFAT sector lists 127 FAT sectors; its last entry points at the next DIFAT
            // sector.
            const std::uint32_t difat = SectorsFor(beyond, kEntriesPerSector - 1);
            if (fat == fatSectors_ && difat == difatSectors_) break;
            fatSectors_ = fat;
            difatSectors_ = difat;
        }
        difatStart_ = fatStart_ + fatSectors_;
        totalSectors_ = difatStart_ + difatSectors_;
    }

    void WriteHeader() {
        static const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        std::copy(std::begin(signature), std::end(signature), head_.begin());
        le::Put16At(head_, 0x18, 0x003E);  // minor version
        le::Put16At(head_, 0x1A, 0x0003);  // major version: 512-byte sectors
        le::Put16At(head_, 0x1C, 0xFFFE);  // little-endian
        le::Put16At(head_, 0x1E, 9);       // sector shift
        le::Put16At(head_, 0x20, 6);       // mini sector shift
        le::Put32At(head_, 0x2C, fatSectors_);
        le::Put32At(head_, 0x30, directoryStart_);
        le::Put32At(head_, 0x38, kMiniStreamCutoff);
        // The start of an absent MiniFAT, here and of an absent DIFAT below, is written as
        // end-of-chain.
        le::Put32At(head_, 0x3C, miniFatSectors_ ? miniFatStart_ : kEndOfChain);
        le::Put32At(head_, 0x40, miniFatSectors_);
        le::Put32At(head_, 0x44, difatSectors_ ? difatStart_ : kEndOfChain);
        le::Put32At(head_, 0x48, difatSectors_);
        // The header itself lists the first 109 FAT sectors; unused slots hold the free-sector
        // mark.
        for (std::uint32_t i = 0; i < kHeaderDifatEntries; ++i)
            le::Put32At(head_, 0x4C + 4 * i, i < fatSectors_ ? fatStart_ + i : kFreeSector);
    }

    void WriteMiniStream() {
        for (std::size_t i = 0; i < streams_.size(); ++i) {
            const Placement& p = placements_[i];
            if (!p.mini || p.size == 0) continue;
            // Each small stream is copied into its mini sectors inside the tail; the rest of its
            // last mini sector keeps the zeros tail_ was filled with.
            const std::size_t at = TailOffset(miniStreamStart_) + std::size_t(p.start) * kMiniSectorSize;
            streams_[i].stream->Bytes().Read(0, tail_.data() + at, p.size);
        }
    }

    void WriteMiniFat() {
        const std::size_t base = TailOffset(miniFatStart_);
        // Every MiniFAT entry starts free, then each small stream's mini sectors are chained: a
        // stream at mini sector 0 taking 2 gets entry 0 → 1 and entry 1 → end of chain.
        for (std::uint32_t i = 0; i < miniFatSectors_ * kEntriesPerSector; ++i) le::Put32At(tail_, base + 4 * i, kFreeSector);
        for (const Placement& p : placements_) {
            if (!p.mini || p.size == 0) continue;
            const std::uint32_t count = SectorsFor(p.size, kMiniSectorSize);
            for (std::uint32_t k = 0; k < count; ++k)
                le::Put32At(tail_, base + 4 * (p.start + k), k + 1 < count ? p.start + k + 1 : kEndOfChain);
        }
    }

    // A balanced tree of the streams in directory order under the root;
    // every node black, which a complete tree of them satisfies and readers
    // do not check further.
    std::uint32_t TreeOf(const std::vector<std::uint32_t>& sorted, std::size_t from, std::size_t to,
                         std::vector<std::pair<std::uint32_t, std::uint32_t>>& siblings) const {
        if (from >= to) return kNoStream;
        // The middle of [from, to) becomes the node and the halves its subtrees, keeping depth
        // logarithmic: for three sorted streams the middle one is the top and the other two its
        // left and right. The answer is a stream index, or no-stream for an empty range.
        const std::size_t middle = from + (to - from) / 2;
        const std::uint32_t node = sorted[middle];
        siblings[node] = {TreeOf(sorted, from, middle, siblings), TreeOf(sorted, middle + 1, to, siblings)};
        return node;
    }

    void WriteEntry(std::uint32_t index, const WideString& name, int type, std::uint32_t left,
                    std::uint32_t right, std::uint32_t child, std::uint32_t start, std::uint32_t size) {
        const std::size_t at = TailOffset(directoryStart_) + std::size_t(index) * kDirectoryEntrySize;
        // The name is little-endian UTF-16 and ends on the zero already in the tail. The length
        // field counts bytes with the terminator: "Data" gives 10.
        for (std::size_t i = 0; i < name.size(); ++i) le::Put16At(tail_, at + 2 * i, name[i]);
        le::Put16At(tail_, at + 0x40, static_cast<std::uint32_t>(2 * (name.size() + 1)));
        tail_[at + 0x42] = char(type);
        tail_[at + 0x43] = 1;  // black
        le::Put32At(tail_, at + 0x44, left);
        le::Put32At(tail_, at + 0x48, right);
        le::Put32At(tail_, at + 0x4C, child);
        le::Put32At(tail_, at + 0x74, start);
        le::Put32At(tail_, at + 0x78, size);
    }

    void WriteDirectory() {
        // Every entry of the directory sectors gets no-stream links, unused ones included; their
        // type byte stays zero.
        const std::uint32_t entries = directorySectors_ * (kSectorSize / kDirectoryEntrySize);
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::size_t at = TailOffset(directoryStart_) + std::size_t(i) * kDirectoryEntrySize;
            le::Put32At(tail_, at + 0x44, kNoStream);
            le::Put32At(tail_, at + 0x48, kNoStream);
            le::Put32At(tail_, at + 0x4C, kNoStream);
        }
        std::vector<std::uint32_t> sorted(streams_.size());
        for (std::uint32_t i = 0; i < sorted.size(); ++i) sorted[i] = i;
        // Sorted with the same storage_names::Compare that CreateStream uses to find a duplicate
        // name.
        std::sort(sorted.begin(), sorted.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return storage_names::Compare(streams_[a].name, streams_[b].name) < 0; });
        std::vector<std::pair<std::uint32_t, std::uint32_t>> siblings(streams_.size());
        const std::uint32_t top = TreeOf(sorted, 0, sorted.size(), siblings);
        const std::uint32_t rootChild = top == kNoStream ? kNoStream : top + 1;
        // Directory entry numbers are stream index plus one, because entry 0 is the root.
        const auto entry = [](std::uint32_t stream) { return stream == kNoStream ? kNoStream : stream + 1; };
        // The root entry's start and size describe the mini stream; with no small stream it has
        // end-of-chain and size 0.
        WriteEntry(0, u"Root Entry", 5, kNoStream, kNoStream, rootChild,
                   miniSectors_ ? miniStreamStart_ : kEndOfChain, miniSectors_ * kMiniSectorSize);
        for (std::uint32_t i = 0; i < streams_.size(); ++i)
            WriteEntry(i + 1, streams_[i].name, 2, entry(siblings[i].first), entry(siblings[i].second), kNoStream,
                       placements_[i].start, placements_[i].size);
    }

    void WriteFat() {
        // The entries cover all of the FAT's sectors; those at totalSectors_ and beyond stay free.
        std::vector<std::uint32_t> fat(std::size_t(fatSectors_) * kEntriesPerSector, kFreeSector);
        const auto chain = [&](std::uint32_t start, std::uint32_t count) {
            for (std::uint32_t k = 0; k < count; ++k) fat[start + k] = k + 1 < count ? start + k + 1 : kEndOfChain;
        };
        for (const Placement& p : placements_)
            if (!p.mini && p.size) chain(p.start, SectorsFor(p.size, kSectorSize));
        chain(miniStreamStart_, miniStreamSectors_);
        chain(miniFatStart_, miniFatSectors_);
        chain(directoryStart_, directorySectors_);
        // FAT and DIFAT sectors carry their own marks instead of a chain.
        for (std::uint32_t k = 0; k < fatSectors_; ++k) fat[fatStart_ + k] = kFatSector;
        for (std::uint32_t k = 0; k < difatSectors_; ++k) fat[difatStart_ + k] = kDifatSector;
        for (std::size_t i = 0; i < fat.size(); ++i) le::Put32At(tail_, TailOffset(fatStart_) + 4 * i, fat[i]);
        // Each DIFAT sector lists 127 FAT sectors and then the next DIFAT sector.
        std::uint32_t listed = kHeaderDifatEntries;
        // listed starts at 109 because the header lists the FAT sectors before that. With 200 FAT
        // sectors, one DIFAT sector lists FAT sectors 109 to 199, and its remaining slots are
        // free.
        for (std::uint32_t d = 0; d < difatSectors_; ++d) {
            const std::size_t at = TailOffset(difatStart_ + d);
            for (std::uint32_t k = 0; k < kEntriesPerSector - 1; ++k, ++listed)
                le::Put32At(tail_, at + 4 * k, listed < fatSectors_ ? fatStart_ + listed : kFreeSector);
            le::Put32At(tail_, at + 4 * (kEntriesPerSector - 1), d + 1 < difatSectors_ ? difatStart_ + d + 1 : kEndOfChain);
        }
    }

    const std::vector<NamedStream>& streams_;
    std::vector<Placement> placements_;
    std::string head_, tail_;
    std::uint32_t miniSectors_ = 0, miniStreamStart_ = 0, miniStreamSectors_ = 0, miniFatStart_ = 0,
                  miniFatSectors_ = 0, directoryStart_ = 0, directorySectors_ = 0, fatStart_ = 0, fatSectors_ = 0,
                  difatStart_ = 0, difatSectors_ = 0, totalSectors_ = 0;
};

// Maps a POSIX error to an HRESULT; zero and any other code not named fall to STG_E_WRITEFAULT.
HRESULT ErrnoResult(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS: return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT: return STG_E_MEDIUMFULL;
    // No STG_E_ code tells these apart, and the user must hear which it was.
    case EISDIR:
    case ENAMETOOLONG:
    case EFBIG:
    case ENXIO:
    case EPIPE:
    case ETIMEDOUT:
    case ELOOP:
    case EINVAL: return HRESULT_FROM_WIN32(Cardinal(error));
    default: return STG_E_WRITEFAULT;
    }
}

// Streams live in memory and reach the file only through Commit, or at destruction when something
// changed since the last Commit or Revert.
class CompoundFile : public IStorage {
public:
    explicit CompoundFile(AnsiString name) : name_(std::move(name)) {}
    ~CompoundFile() override {
        // This Commit's result is dropped; a destructor has nothing to return it to.
        if (!committed_) Commit(STGC_DEFAULT);
    }

    HRESULT CreateStream(const AnsiString& name, Cardinal mode, Cardinal, Cardinal,
                         std::shared_ptr<IStream>& stream) override {
        const WideString wide = AnsiToWide(name);
        if (wide.empty() || wide.size() > kMaxNameLength ||
            wide.find_first_of(u"/\\:!") != WideString::npos)
            return STG_E_INVALIDNAME;
        const auto same = std::find_if(streams_.begin(), streams_.end(), [&](const NamedStream& s) {
            return storage_names::Compare(s.name, wide) == 0;
        });
        auto created = std::make_shared<MemoryStream>();
        // With STGM_CREATE, a stream of the same name gets a fresh empty stream in its place,
        // keeping its position in the list and its first spelling; without STGM_CREATE the call
        // fails.
        if (same != streams_.end()) {
            if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
            same->stream = created;
        } else {
            streams_.push_back({wide, created});
        }
        committed_ = false;
        stream = created;
        return S_OK;
    }

    HRESULT Commit(Cardinal) override {
        // Set before writing, so a Commit that fails is not tried again by the destructor.
        committed_ = true;
        CompoundFileLayout layout(streams_);
        const std::vector<std::string_view> pieces = layout.Pieces();
        // Cleared so that a failure setting no errno maps to STG_E_WRITEFAULT.
        errno = 0;
        if (WriteFileAtomically(name_, pieces)) return S_OK;
        return ErrnoResult(errno);
    }

    HRESULT Revert() override {
        // Only stops the destructor from writing; the streams made so far stay, and a later Commit
        // writes them.
        committed_ = true;
        return S_OK;
    }

private:
    AnsiString name_;
    std::vector<NamedStream> streams_;
    bool committed_ = false;  // nothing waits to be written
};

}  // namespace

HRESULT StgCreateDocfile(const AnsiString& name, Cardinal mode, Cardinal, std::shared_ptr<IStorage>& storage) {
    storage.reset();
    // The mode must ask for writing and for exclusive sharing; 0x70 masks the share bits.
    if (!(mode & (STGM_WRITE | STGM_READWRITE)) || (mode & 0x70) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
    if (name.empty()) return STG_E_INVALIDNAME;
    const std::string path = AnsiToUtf8(name);
    struct stat existing {};
    // An existing directory is refused; an existing file needs STGM_CREATE and write permission.
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return ErrnoResult(EISDIR);
        if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
        if (::access(path.c_str(), W_OK) != 0) return STG_E_ACCESSDENIED;
    }
    // The new file is written beside the old one and renamed over it, or in
    // place of the old one's bytes where the folder takes no new file and
    // the user agreed to that.
    const std::string folder = AnsiToUtf8(ExtractFileDir(name));
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
        // Kept before SaveWritesInPlace runs, since that call may change errno.
        const int refused = errno;
        if (!SaveWritesInPlace(name)) return ErrnoResult(refused);
    }
    // Nothing is written yet; the file is made on Commit or when the storage is destroyed.
    storage = std::make_shared<CompoundFile>(name);
    return S_OK;
}

Integer TOleStream::Read(void* buffer, Integer count) {
    Cardinal read = 0;
    // A negative count reads nothing.
    OleCheck(stream_->Read(buffer, static_cast<Cardinal>(std::max(count, 0)), &read));
    return static_cast<Integer>(read);
}

Integer TOleStream::Write(const void* buffer, Integer count) {
    Cardinal written = 0;
    // A negative count writes nothing.
    OleCheck(stream_->Write(buffer, static_cast<Cardinal>(std::max(count, 0)), &written));
    return static_cast<Integer>(written);
}

Int64 TOleStream::Seek(Int64 offset, TSeekOrigin origin) {
    std::uint64_t position = 0;
    const Cardinal how = origin == soBeginning ? STREAM_SEEK_SET : origin == soCurrent ? STREAM_SEEK_CUR : STREAM_SEEK_END;
    OleCheck(stream_->Seek(offset, how, &position));
    return static_cast<Int64>(position);
}

// A negative size counts as 0.
void TOleStream::SetSize(Int64 newSize) { OleCheck(stream_->SetSize(static_cast<std::uint64_t>(std::max<Int64>(newSize, 0)))); }

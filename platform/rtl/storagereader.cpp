// The compound-file reader. A chain is followed through its table with a
// mark per unit, so a chain that runs into itself is reported instead of
// read for ever; a chain never yields more bytes than the file holds.
#include "platform/rtl/storagereader.h"

#include <algorithm>

#include "platform/rtl/byteorder.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/format.h"
#include "platform/rtl/storagenames.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE, kNoStream = 0xFFFFFFFF;
constexpr std::uint32_t kHeaderSize = 512, kHeaderDifatEntries = 109, kDirectoryEntrySize = 128;
constexpr std::uint32_t kMiniSectorSize = 64;
constexpr int kStorage = 1, kStream = 2, kRoot = 5;

[[noreturn]] void Corrupt(const AnsiString& what) {
    throw EOleSysError("复合文件已损坏: " + what, STG_E_DOCFILECORRUPT);
}

}  // namespace

// The header and FAT must be read first, because the directory, MiniFAT and mini stream are all
// chains in the FAT. The directory's first sector comes from header offset 0x30. Both the MiniFAT
// and the mini stream are read in file sectors, and a cut-short chain in either raises
// STG_E_DOCFILECORRUPT here.
TCompoundFileReader::TCompoundFileReader(std::string bytes) : bytes_(std::move(bytes)) {
    ReadHeaderAndFat();
    ReadDirectory(le::U32At(bytes_, 0x30));
    // ReadDirectory has already ensured that the front entry exists and is the root. The reference
    // stays valid because entries_ does not change after this point.
    const Entry& root = entries_.front();
    miniFat_.clear();
    if (miniFatCount_ > 0) {
        // The MiniFAT length is counted in whole file sectors. Each 4 bytes of it is one next-unit
        // number, and a trailing partial word is dropped.
        const std::string table = ReadChain(FileSectors(), firstMiniFat_, std::uint64_t(miniFatCount_) * sectorSize_, false);
        for (std::size_t at = 0; at + 4 <= table.size(); at += 4) miniFat_.push_back(le::U32At(table, at));
    }
    // The mini stream is the root entry's own chain, read in file sectors up to the root's size.
    if (root.size > 0) miniStream_ = ReadChain(FileSectors(), root.start, root.size, false);
}

// The base is one sector because the header fills the first sector-size bytes, so sector n starts
// at (n+1)*sectorSize_. The returned Units refers to fat_ and bytes_, so it is only good while
// this reader lives.
TCompoundFileReader::Units TCompoundFileReader::FileSectors() const {
    return {fat_, bytes_, sectorSize_, sectorSize_, "FAT"};
}

void TCompoundFileReader::ReadHeaderAndFat() {
    static const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (bytes_.size() < kHeaderSize || !std::equal(std::begin(signature), std::end(signature), bytes_.begin(),
                                                   [](unsigned char s, char b) { return s == static_cast<unsigned char>(b); }))
        throw EOleSysError("该文件不是复合文件", STG_E_INVALIDHEADER);
    // The shift must give 512- or 4096-byte sectors. The mini shift at 0x20 must give the 64 bytes
    // that kMiniSectorSize assumes.
    const std::uint32_t sectorShift = le::U16At(bytes_, 0x1E);
    if ((sectorShift != 9 && sectorShift != 12) || le::U16At(bytes_, 0x20) != 6 || le::U16At(bytes_, 0x1C) != 0xFFFE)
        Corrupt("文件头的扇区大小或字节顺序未知");
    sectorSize_ = 1u << sectorShift;
    if (bytes_.size() < sectorSize_) Corrupt("文件头不完整");
    // A last sector cut short still counts: its missing bytes are reported
    // only when a stream needs them.
    sectorCount_ = std::uint32_t((bytes_.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_);
    miniCutoff_ = le::U32At(bytes_, 0x38);
    firstMiniFat_ = le::U32At(bytes_, 0x3C);
    miniFatCount_ = le::U32At(bytes_, 0x40);
    const std::uint32_t fatCount = le::U32At(bytes_, 0x2C);
    // Neither count can exceed the sectors present, which bounds the reserve below and the MiniFAT
    // read.
    if (fatCount > sectorCount_) Corrupt(Format("在 %u 个扇区中声明了 %u 个 FAT 扇区", {sectorCount_, fatCount}));
    if (miniFatCount_ > sectorCount_) Corrupt(Format("在 %u 个扇区中声明了 %u 个 MiniFAT 扇区", {sectorCount_, miniFatCount_}));

    std::vector<std::uint32_t> fatSectors;
    // The header itself lists the first FAT sector numbers, up to 109 of them starting at 0x4C.
    // Further numbers come from the DIFAT chain.
    for (std::uint32_t i = 0; i < std::min(fatCount, kHeaderDifatEntries); ++i) fatSectors.push_back(le::U32At(bytes_, 0x4C + 4 * i));
    std::uint32_t difat = le::U32At(bytes_, 0x44);
    std::vector<bool> seen(sectorCount_);
    // Each DIFAT sector holds sectorSize_/4 - 1 FAT sector numbers, and its last word links to the
    // next DIFAT sector. With 512-byte sectors that gives 127 numbers per sector.
    const std::uint32_t perDifat = sectorSize_ / 4 - 1;
    while (fatSectors.size() < fatCount) {
        // Any link that is not a sector in the file (an end mark included) ends the chain. That is
        // corruption only while FAT sectors are still missing.
        if (difat >= sectorCount_) Corrupt(Format("DIFAT 在 %u 个 FAT 扇区中的第 %u 个之后结束", {fatCount, unsigned(fatSectors.size())}));
        if (seen[difat]) Corrupt(Format("DIFAT 链在扇区 %u 处循环", {difat}));
        seen[difat] = true;
        const std::size_t at = std::size_t(difat + 1) * sectorSize_;
        if (at + sectorSize_ > bytes_.size()) Corrupt(Format("DIFAT 扇区 %u 超出了文件末尾", {difat}));
        for (std::uint32_t k = 0; k < perDifat && fatSectors.size() < fatCount; ++k) fatSectors.push_back(le::U32At(bytes_, at + 4 * k));
        difat = le::U32At(bytes_, at + 4 * perDifat);
    }
    fat_.clear();
    fat_.reserve(std::size_t(fatCount) * (sectorSize_ / 4));
    for (const std::uint32_t sector : fatSectors) {
        const std::size_t at = std::size_t(sector) + 1;
        // A FAT sector must lie wholly inside the file; a cut-short last sector cannot hold one.
        if (sector >= sectorCount_ || at * sectorSize_ + sectorSize_ > bytes_.size())
            Corrupt(Format("FAT 扇区 %u 超出了文件末尾", {sector}));
        for (std::uint32_t k = 0; k < sectorSize_; k += 4) fat_.push_back(le::U32At(bytes_, at * sectorSize_ + k));
    }
}

std::string TCompoundFileReader::ReadChain(const Units& units, std::uint32_t start, std::uint64_t size, bool whole) const {
    std::string out;
    // There is one mark per table entry, so each unit may appear at most once in a chain.
    std::vector<bool> seen(units.table.size());
    std::uint32_t unit = start;
    // In sized mode an end mark reached early is out of range, so a short chain raises. In whole
    // mode only the end mark stops the loop.
    while (whole || out.size() < size) {
        if (unit == kEndOfChain && whole) break;
        if (unit >= units.table.size())
            Corrupt(Format("%s 链在 %u 字节中的 %u 字节之后结束", {units.what, unsigned(std::min<std::uint64_t>(size, UINT32_MAX)), unsigned(out.size())}));
        if (seen[unit]) Corrupt(Format("%s 链在扇区 %u 处循环", {units.what, unit}));
        seen[unit] = true;
        const std::size_t at = units.base + std::size_t(unit) * units.size;
        // Only the bytes still wanted are taken from the last unit. For example, size 700 in
        // 512-byte units reads 512, then 188.
        const std::size_t wanted = whole ? units.size : std::size_t(std::min<std::uint64_t>(units.size, size - out.size()));
        // The bytes a cut-short last sector lacks are reported here, and only when a chain reaches
        // into them.
        if (at + wanted > units.data.size()) Corrupt(Format("%s 扇区 %u 超出了数据末尾", {units.what, unit}));
        out.append(units.data.substr(at, wanted));
        unit = units.table[unit];
    }
    return out;
}

void TCompoundFileReader::ReadDirectory(std::uint32_t start) {
    // The directory has no length in the header, so its whole chain is read.
    const std::string directory = ReadChain(FileSectors(), start, 0, true);
    entries_.clear();
    for (std::size_t at = 0; at + kDirectoryEntrySize <= directory.size(); at += kDirectoryEntrySize) {
        Entry e;
        // The name length is in bytes and is capped at 64, so the name never runs past its entry.
        // It also stops at the first zero code unit.
        const std::uint32_t nameBytes = std::min<std::uint32_t>(le::U16At(directory, at + 0x40), 64);
        for (std::uint32_t i = 0; i + 2 <= nameBytes; i += 2) {
            const char16_t c = char16_t(le::U16At(directory, at + i));
            if (c == 0) break;
            e.name.push_back(c);
        }
        e.type = static_cast<unsigned char>(directory[at + 0x42]);
        e.left = le::U32At(directory, at + 0x44);
        e.right = le::U32At(directory, at + 0x48);
        e.child = le::U32At(directory, at + 0x4C);
        e.start = le::U32At(directory, at + 0x74);
        e.size = le::U32At(directory, at + 0x78);
        // Every slot is kept, whatever its type, so left, right and child indices match positions
        // in entries_.
        entries_.push_back(std::move(e));
    }
    // The root must be the first entry; the constructor and Find both start from it.
    if (entries_.empty() || entries_.front().type != kRoot) Corrupt("目录没有根目录项");
}

const TCompoundFileReader::Entry* TCompoundFileReader::Find(std::u16string_view name) const {
    // The root's children form a tree of left and right siblings; a mark per
    // entry keeps a tree that points back into itself finite.
    std::vector<bool> seen(entries_.size());
    // Only the root's own children are searched, and a match's child is never followed. Each node
    // is compared by Compare's equality rather than steered by its order.
    std::vector<std::uint32_t> pending{entries_.front().child};
    while (!pending.empty()) {
        const std::uint32_t index = pending.back();
        pending.pop_back();
        // kNoStream marks a missing sibling on that side.
        if (index == kNoStream) continue;
        if (index >= entries_.size()) Corrupt(Format("目录项 %u 不存在", {index}));
        if (seen[index]) Corrupt(Format("目录树在目录项 %u 处循环", {index}));
        seen[index] = true;
        const Entry& e = entries_[index];
        if ((e.type == kStream || e.type == kStorage) && storage_names::Compare(e.name, name) == 0) return &e;
        pending.push_back(e.left);
        pending.push_back(e.right);
    }
    return nullptr;
}

std::string TCompoundFileReader::ReadStream(std::u16string_view name) const {
    const Entry* entry = Find(name);
    // A storage with that name is also reported as not found.
    if (!entry || entry->type != kStream) throw EOleSysError("复合文件中没有数据流 " + WideToAnsi(name), STG_E_PATHNOTFOUND);
    if (entry->size == 0) return {};
    // A stream smaller than the cutoff lives in the mini stream, in 64-byte units from offset 0.
    // For example, 100 bytes read as 64 + 36.
    if (entry->size < miniCutoff_)
        return ReadChain({miniFat_, miniStream_, 0, kMiniSectorSize, "MiniFAT"}, entry->start, entry->size, false);
    return ReadChain(FileSectors(), entry->start, entry->size, false);
}

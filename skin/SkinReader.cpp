// The skin package container: int32 unpacked size, LZHUF stream, and in the
// unpacked block a header, the member names, their sizes and their bytes.
// Every count and length read from the block is checked against the block,
// so a damaged package is refused instead of read out of bounds.
#include "skin/SkinReader.h"

#include <cstring>
#include <optional>
#include <span>

#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "skin/LZH.h"

namespace {

constexpr int kHeaderSize = 16;

// Copies four bytes with memcpy, so any offset works whatever its alignment, and the int32 is read
// in the machine's byte order. The caller must already have checked with Fits that the four bytes
// lie inside the block.
Integer Int32At(std::span<const Byte> block, std::size_t offset) {
    Integer value;
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

// True when `length` bytes from `offset` lie inside the block.
bool Fits(std::span<const Byte> block, Int64 offset, Int64 length) {
    // The sum is taken in Int64, so offsets and lengths built from int32 fields cannot wrap. For
    // example, offset 20 with length 8 in a 24-byte block gives 28 > 24, which is refused.
    return offset >= 0 && length >= 0 && offset + length <= static_cast<Int64>(block.size());
}

}  // namespace

// Any version missing from this table yields nullopt, which ReadBlock reports to the user and
// refuses.
std::optional<Integer> TSkinReader::SkippedBytes(Integer version) {
    switch (version) {
        case 20000: return 0;
        case 30000: return 256;
        case 40000: return 80;
        case 50000: return 48;
        case 60000: return 117;
        case 70000: return 69;
        default: return std::nullopt;
    }
}

TSkinReader::TSkinReader() : members_(std::make_unique<TStringList>()), data_(std::make_unique<TMemoryStream>()) {}

TSkinReader::~TSkinReader() = default;

// Resets every piece of parsed state and the kept block, so that members report none.
void TSkinReader::Clear() {
    version_ = namesLength_ = 0;
    dataAt_ = 0;
    members_->Clear();
    memberIndexes_.clear();
    sizes_.clear();
    data_->Clear();
}

bool TSkinReader::Unpack(TMemoryStream* package, TMemoryStream* output) {
    package->SetPosition(0);
    output->Clear();
    Integer size = 0;
    // The first four bytes give the unpacked size; a package shorter than that is refused.
    if (package->Read(&size, sizeof size) != sizeof size) return false;
    // Counts only the packed stream that follows the size field.
    const Int64 packedBytes = package->Size() - package->Position();
    // For example, a 1,000-byte stream may claim at most 48 * 1000 + 65536 = 113,536 bytes; a
    // larger claim, or one beyond the absolute cap, fails before any decoding starts.
    if (size < 0 || size > kMaxUnpackedSize || size > kMaxExpansion * packedBytes + kExpansionAllowance) return false;
    TLZH decoder;
    // The decoder pulls packed bytes through the second callback and pushes output through the
    // first, and each callback reports how many bytes it moved.
    return decoder.Unpack(
        size, [output](const void* buffer, Integer count, Integer& written) { written = output->Write(buffer, count); },
        [package](void* buffer, Integer count, Integer& got) { got = package->Read(buffer, count); });
}

bool TSkinReader::Load(TMemoryStream* package) {
    // Clearing first keeps nothing from an earlier package when the reader is reused.
    Clear();
    // The members stay where they were unpacked: the block is kept whole.
    if (Unpack(package, data_.get()) &&
        ReadBlock({static_cast<const Byte*>(data_->Memory()), static_cast<std::size_t>(data_->Size())}))
        return true;
    // On any failure the partly filled names, sizes and block are dropped.
    Clear();
    return false;
}

bool TSkinReader::ReadBlock(std::span<const Byte> block) {
    if (!Fits(block, 0, kHeaderSize)) return false;
    version_ = Int32At(block, 0);
    namesLength_ = Int32At(block, 4);
    const std::optional<Integer> skipped = SkippedBytes(version_);
    if (!skipped) {
        MessageBox(0, "This is Older Skin File\rPlease update to new version !", "", MB_OK);
        return false;
    }
    // For example, version 40000 puts the names at 16 + 80 = 96.
    const Int64 namesAt = kHeaderSize + *skipped;
    if (!Fits(block, namesAt, namesLength_)) return false;
    AnsiString names(reinterpret_cast<const char*>(block.data() + namesAt), namesLength_);
    // The names end at the first NUL; when there is none, find gives npos and min keeps the whole
    // text.
    names.resize(std::min(names.size(), names.find('\0')));
    // One member per line, lower-cased so that ReadMember can ignore case.
    members_->SetText(LowerCase(names));
    const Integer count = members_->Count();
    // Capping the count before the sizes table is checked keeps 4 * count small.
    if (count > kMaxMembers) return false;
    for (Integer i = 0; i < count; ++i) memberIndexes_.emplace(members_->Strings(i), i);
    const Int64 sizesAt = namesAt + namesLength_;
    if (!Fits(block, sizesAt, Int64{4} * count)) return false;
    Int64 total = 0;
    for (Integer i = 0; i < count; ++i) {
        const Integer size = Int32At(block, sizesAt + 4 * i);
        // The total is summed in Int64, so even 1000 sizes near the int32 limit cannot wrap.
        if (size < 0) return false;
        sizes_.push_back(size);
        total += size;
    }
    const Int64 dataAt = sizesAt + Int64{4} * count;
    // Every member's bytes must lie in the block, which is what lets CopyMember index it without
    // further checks.
    if (!Fits(block, dataAt, total)) return false;
    dataAt_ = dataAt;
    return true;
}

// The offset is the prefix sum of the earlier sizes: with sizes {10, 4, 7}, member 2 starts at
// dataAt_ + 14 and spans 7 bytes.
void TSkinReader::CopyMember(int index, TMemoryStream* dest) {
    Int64 offset = dataAt_;
    for (int i = 0; i < index; ++i) offset += sizes_[i];
    dest->Write(static_cast<const Byte*>(data_->Memory()) + offset, sizes_[index]);
    // Rewound so the caller reads the member from its start.
    dest->SetPosition(0);
}

void TSkinReader::ReadMember(const AnsiString& name, TMemoryStream* dest) {
    dest->Clear();
    if (const auto found = memberIndexes_.find(LowerCase(name)); found != memberIndexes_.end())
        CopyMember(found->second, dest);
}

void TSkinReader::FindMember(const AnsiString& text, TMemoryStream* dest, AnsiString& name) {
    dest->Clear();
    for (int i = 0; i < members_->Count(); ++i) {
        // Text is matched exactly as given against the lower-cased names, in package order.
        if (members_->Strings(i).find(text) != AnsiString::npos) {
            name = members_->Strings(i);
            return CopyMember(i, dest);
        }
    }
}

// The large-text mask file: read once, checked record by record, merged with
// what another instance wrote before each rewrite.
#include "platform/gdi/textmaskstore.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/rtl/cachefiles.h"

namespace {

constexpr std::string_view header = "serviora text masks\t";

// No key names a text this long, nor a mask this large in either side: a
// record that says so is damaged.
constexpr std::uint32_t longestKey = 1 << 16;
constexpr std::int32_t largestSide = 1 << 14;

std::uint32_t Crc(std::string_view bytes) {
    return std::uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

void PutNumber(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// Reads records from the file's bytes after the header.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return at_ == bytes_.size(); }

    std::optional<std::uint32_t> Number() {
        if (bytes_.size() - at_ < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= std::uint32_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += 4;
        return value;
    }
    std::optional<std::string_view> Bytes(std::size_t count) {
        if (bytes_.size() - at_ < count) return std::nullopt;
        const std::string_view taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }
    std::size_t At() const { return at_; }
    std::string_view Since(std::size_t start) const { return bytes_.substr(start, at_ - start); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// One record, or nothing when the bytes do not hold a sound one.
std::optional<std::pair<std::string, StoredTextMask>> ReadRecord(RecordReader& reader) {
    const std::size_t start = reader.At();
    const std::optional<std::uint32_t> keyLength = reader.Number();
    if (!keyLength || *keyLength == 0 || *keyLength > longestKey) return std::nullopt;
    const std::optional<std::string_view> key = reader.Bytes(*keyLength);
    if (!key) return std::nullopt;
    std::int32_t fields[6];
    for (std::int32_t& field : fields) {
        const std::optional<std::uint32_t> value = reader.Number();
        if (!value) return std::nullopt;
        field = std::int32_t(*value);
        if (field < 0 || field > largestSide) return std::nullopt;
    }
    StoredTextMask mask{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], {}};
    if (mask.left + mask.width > mask.fullWidth || mask.top + mask.height > mask.fullHeight) return std::nullopt;
    const std::optional<std::string_view> coverage = reader.Bytes(std::size_t(mask.width) * std::size_t(mask.height));
    if (!coverage) return std::nullopt;
    const std::string_view record = reader.Since(start);
    const std::optional<std::uint32_t> check = reader.Number();
    if (!check || *check != Crc(record)) return std::nullopt;
    mask.coverage = std::string(*coverage);
    return std::pair{std::string(*key), std::move(mask)};
}

void WriteRecord(std::string& out, const std::string& key, const StoredTextMask& mask) {
    const std::size_t start = out.size();
    PutNumber(out, std::uint32_t(key.size()));
    out += key;
    for (const int field : {mask.left, mask.top, mask.width, mask.height, mask.fullWidth, mask.fullHeight})
        PutNumber(out, std::uint32_t(field));
    out += mask.coverage;
    PutNumber(out, Crc(std::string_view(out).substr(start)));
}

// What a mask takes of the file.
std::size_t RecordBytes(const std::string& key, const StoredTextMask& mask) {
    return 4 + key.size() + 6 * 4 + mask.coverage.size() + 4;
}

// Whether a mask's fields agree with its coverage, as a record read back
// must.
bool Sound(const std::string& key, const StoredTextMask& mask) {
    const auto within = [](int v) { return v >= 0 && v <= largestSide; };
    return !key.empty() && key.size() <= longestKey && within(mask.left) && within(mask.top) && within(mask.width) &&
           within(mask.height) && within(mask.fullWidth) && within(mask.fullHeight) &&
           mask.left + mask.width <= mask.fullWidth && mask.top + mask.height <= mask.fullHeight &&
           mask.coverage.size() == std::size_t(mask.width) * std::size_t(mask.height);
}

}  // namespace

TextMaskStore::TextMaskStore(AnsiString fileName, std::string version)
    : fileName_(std::move(fileName)), version_(std::move(version)) {
    std::replace(version_.begin(), version_.end(), '\n', ' ');
}

TextMaskStore::Entries TextMaskStore::ReadFile() const {
    std::string bytes;
    if (!ReadCacheFile(fileName_, bytes, kStoreBytes)) return {};
    const std::string firstLine = std::string(header) + version_ + "\n";
    if (!std::string_view(bytes).starts_with(firstLine)) return {};
    RecordReader reader(std::string_view(bytes).substr(firstLine.size()));
    Entries entries;
    while (!reader.AtEnd()) {
        std::optional<std::pair<std::string, StoredTextMask>> record = ReadRecord(reader);
        if (!record) return {};
        entries.push_back({std::move(record->first), std::move(record->second)});
    }
    return entries;
}

void TextMaskStore::ReadOnce() {
    if (read_) return;
    entries_ = ReadFile();
    read_ = true;
}

std::optional<StoredTextMask> TextMaskStore::Find(const std::string& key) {
    std::lock_guard lock(mutex_);
    ReadOnce();
    // The latest of a key's records holds.
    const auto found =
        std::find_if(entries_.rbegin(), entries_.rend(), [&](const Entry& entry) { return entry.key == key; });
    if (found == entries_.rend()) return std::nullopt;
    used_.insert(key);
    return found->mask;
}

void TextMaskStore::Add(const std::string& key, const StoredTextMask& mask) {
    std::lock_guard lock(mutex_);
    ReadOnce();
    if (added_ >= kAddedPerRun || !Sound(key, mask) || RecordBytes(key, mask) > kStoreBytes - header.size() - version_.size() - 1)
        return;
    ++added_;
    used_.insert(key);
    // What another instance wrote since, then this run's own, each key once,
    // the latest last.
    Entries merged = ReadFile();
    for (Entry& entry : entries_) merged.push_back(std::move(entry));
    merged.push_back({key, mask});
    std::set<std::string> seen;
    Entries unique;
    for (auto it = merged.rbegin(); it != merged.rend(); ++it)
        if (seen.insert(it->key).second) unique.push_back(std::move(*it));
    std::reverse(unique.begin(), unique.end());
    // Past the bound, the masks this run did not use go first, oldest first;
    // then this run's own, newest first, so that what a start found kept
    // (the texts every start draws) outlasts what it drew later.
    std::size_t bytes = header.size() + version_.size() + 1;
    for (const Entry& entry : unique) bytes += RecordBytes(entry.key, entry.mask);
    const auto drop = [&](Entry& entry, bool usedNow) {
        if (bytes <= kStoreBytes || entry.key.empty() || (used_.count(entry.key) != 0) != usedNow) return;
        bytes -= RecordBytes(entry.key, entry.mask);
        entry.key.clear();
    };
    for (Entry& entry : unique) drop(entry, false);
    for (auto it = unique.rbegin(); it != unique.rend(); ++it) drop(*it, true);
    std::erase_if(unique, [](const Entry& entry) { return entry.key.empty(); });
    std::string out = std::string(header) + version_ + "\n";
    for (const Entry& entry : unique) WriteRecord(out, entry.key, entry.mask);
    WriteCacheFile(fileName_, out);
    entries_ = std::move(unique);
}

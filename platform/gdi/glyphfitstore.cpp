// The glyph placement file: read once, checked line by line, merged with
// what another instance wrote before each rewrite.
#include "platform/gdi/glyphfitstore.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/cachefiles.h"

namespace {

constexpr std::string_view header = "serviora glyph fits\t";

// Past this many placements (fonts at many print sizes) the file starts
// again from this run's own.
constexpr std::size_t largestFile = 1024;
// A file past this is not one this code wrote: its lines (a font's name,
// its cell, its face's name and revision) are far shorter.
constexpr std::size_t largestFileBytes = largestFile * 4096;

// Keys and faces are one field of a line.
std::string OneField(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

std::optional<int> Number(std::string_view field, int low, int high) {
    int value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (error != std::errc() || stop != end || value < low || value > high) return std::nullopt;
    return value;
}

// A line's check value: FNV-1a over the version and the line's fields, in
// hexadecimal. A flipped digit or a line taken from another version's file
// no longer matches it, so a placement read back is one this code wrote.
std::string CheckOf(std::string_view version, std::string_view fields) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto mix = [&](std::string_view bytes) {
        for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    };
    mix(version);
    mix("\n");
    mix(fields);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t next = text.find(separator, start);
        parts.push_back(text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos) return parts;
        start = next + 1;
    }
}

}  // namespace

GlyphFitStore::GlyphFitStore(AnsiString fileName, std::string version)
    : fileName_(std::move(fileName)), version_(OneField(std::move(version))) {}

GlyphFitStore::Fits GlyphFitStore::ReadFile() const {
    std::string bytes;
    if (!ReadCacheFile(fileName_, bytes, largestFileBytes) || bytes.empty() || bytes.back() != '\n') return {};
    bytes.pop_back();
    const std::vector<std::string_view> lines = Split(bytes, '\n');
    if (lines.front() != std::string(header) + version_) return {};
    Fits fits;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t lastTab = lines[i].rfind('\t');
        if (lastTab == std::string_view::npos || lines[i].substr(lastTab + 1) != CheckOf(version_, lines[i].substr(0, lastTab)))
            return {};
        const std::vector<std::string_view> fields = Split(lines[i].substr(0, lastTab), '\t');
        if (fields.size() != 5 || fields[0].empty()) return {};
        const std::optional<int> size = Number(fields[1], 1, 1000), baseline = Number(fields[2], -1000, 1000),
                                 indent = Number(fields[3], 0, 1000);
        if (!size || !baseline || !indent) return {};
        fits[std::string(fields[0])] = {*size, *baseline, *indent, std::string(fields[4])};
    }
    return fits;
}

std::optional<StoredGlyphFit> GlyphFitStore::Find(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!read_) {
        fits_ = ReadFile();
        read_ = true;
    }
    const auto found = fits_.find(OneField(key));
    if (found == fits_.end()) return std::nullopt;
    return found->second;
}

void GlyphFitStore::Add(const std::string& key, StoredGlyphFit fit) {
    std::lock_guard lock(mutex_);
    read_ = true;
    Fits merged = ReadFile();
    fit.face = OneField(std::move(fit.face));
    fits_[OneField(key)] = std::move(fit);
    for (const auto& [name, placement] : fits_) merged[name] = placement;
    if (merged.size() > largestFile) merged = fits_;
    std::string bytes = std::string(header) + version_ + "\n";
    for (const auto& [name, placement] : merged) {
        const std::string line = name + "\t" + std::to_string(placement.pixelSize) + "\t" +
                                 std::to_string(placement.baseline) + "\t" + std::to_string(placement.indent) + "\t" +
                                 placement.face;
        bytes += line + "\t" + CheckOf(version_, line) + "\n";
    }
    // The placements steer where every text is drawn: the folder and the
    // file are the user's alone, whatever the umask.
    WriteCacheFile(fileName_, bytes);
    fits_ = std::move(merged);
}

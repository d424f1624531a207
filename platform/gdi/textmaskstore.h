// Coverage masks of large text kept across runs. Rasterising a glyph tens
// of pixels high costs FreeType a hundred thousand instructions and more
// (the first glyph of a face also surveys its whole character map), so the
// masks of the few large texts a program shows at every start (the main
// window's titles over its background) are kept in a file of the user's
// cache folder and read back by the next run.
//
// The file is binary, of our own: a header line naming the format and the
// `version` of what rasterised the masks (a program that rasterises
// differently writes another), then one record per mask: the key's length
// and bytes, the mask's place and size inside its full mask and the full
// mask's size (six 32-bit numbers, little-endian), its coverage bytes row
// by row, and a CRC-32 of the record's bytes. The key names everything the
// mask depends on (font, faces, text, placement). A file of another
// version, or with any record that does not read whole or whose check does
// not match, is ignored as a whole.
//
// Each addition rewrites the file through an atomic replace, keeping what
// another instance wrote in between. The file is bounded: a run adds at
// most kAddedPerRun masks, and past kStoreBytes the masks this run did not
// use go first, oldest first. The file and its folder are the user's alone,
// and only a plain file under the file's own name is read or replaced
// (platform/rtl/cachefiles.h).
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/types.h"

// A mask cut to its set pixels: its top-left inside the full mask, its
// size, the full mask's size, and its coverage (width * height bytes, rows
// top to bottom).
struct StoredTextMask {
    int left = 0, top = 0, width = 0, height = 0, fullWidth = 0, fullHeight = 0;
    std::string coverage;
    bool operator==(const StoredTextMask&) const = default;
};

class TextMaskStore {
public:
    static constexpr std::size_t kStoreBytes = 1 << 20;
    static constexpr int kAddedPerRun = 16;

    TextMaskStore(AnsiString fileName, std::string version);

    // The mask stored under `key`, if any.
    std::optional<StoredTextMask> Find(const std::string& key);
    // Stores a mask and writes the file (silently skipped when it cannot be
    // written, when this run added its share already, or when the mask
    // alone is past the file's bound: it is then rasterised again next run).
    void Add(const std::string& key, const StoredTextMask& mask);

private:
    struct Entry {
        std::string key;
        StoredTextMask mask;
    };
    using Entries = std::vector<Entry>;
    // The masks in the file now, oldest first; nothing when it is missing,
    // stale or corrupt.
    Entries ReadFile() const;
    void ReadOnce();

    std::mutex mutex_;
    AnsiString fileName_;
    std::string version_;
    bool read_ = false;
    Entries entries_;
    // The keys this run found or added: kept first when the file is full.
    std::set<std::string> used_;
    int added_ = 0;
};

// Glyph placements kept across runs. Measuring where a font's glyphs fall
// once rasterised costs FreeType loading thousands of glyphs per font size,
// so the results are kept in a small file of the user's cache folder and
// read back by the next run.
//
// The file is a text file of our own: a header line naming the format and
// the `version` of what produced the placements (a program that rasterises
// differently writes another), then one line per placement,
// "key<TAB>pixel size<TAB>baseline<TAB>indent<TAB>face<TAB>check". The key names the
// font as asked for (face name, size, cell metrics); the face names the font
// file that the placement's size resolved to (face, its file's revision),
// so that the caller measures again a font that changed on the machine.
// The check is a hash of the version and the line's other fields. A file of
// another version, or one with any line that does not read as a placement
// or whose check does not match, is ignored as a whole; every addition
// rewrites it through an atomic replace, keeping what another instance
// wrote in between. The file and its folder are made the user's alone, and
// only a plain file under the file's own name is read or replaced
// (platform/rtl/cachefiles.h).
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/rtl/types.h"

struct StoredGlyphFit {
    int pixelSize, baseline, indent;
    std::string face;
    bool operator==(const StoredGlyphFit&) const = default;
};

class GlyphFitStore {
public:
    GlyphFitStore(AnsiString fileName, std::string version);

    // The placement stored under `key`, if any.
    std::optional<StoredGlyphFit> Find(const std::string& key);
    // Stores a placement and writes the file (silently skipped when it
    // cannot be written: the placement is then measured again next run).
    void Add(const std::string& key, StoredGlyphFit fit);

private:
    using Fits = std::map<std::string, StoredGlyphFit>;
    // The placements in the file now; nothing when it is missing, stale or
    // corrupt.
    Fits ReadFile() const;

    std::mutex mutex_;
    AnsiString fileName_;
    std::string version_;
    bool read_ = false;
    Fits fits_;
};

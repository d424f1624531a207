// The pictures kept decoded for drawing again (see TShownPicture), found by
// their bytes and the size drawn across the objects that show them: a
// page's objects are made anew from the page's record at each page turn,
// and turning back finds what was decoded for them the time before, so a
// page turn costs what the new page shows. Each kept bitmap counts its
// bytes among all pictures kept (kKeptPictureBytes) until its last user
// lets it go; to make room the store lets go of those drawn longest ago.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/windef.h"

class TBitmap;

class KeptPictures {
public:
    struct Key {
        std::size_t hash, length;  // of the file's bytes
        RECT part;  // of the picture shown alone; empty for the whole picture
        // Where in the file a picture it holds lies (a metafile's bitmap,
        // found by the offset of its rows); 0 for the file's own picture.
        std::size_t within = 0;
        // The number naming the pixels of a bitmap made in memory (a
        // program's, not read from a file: hash and length 0); 0 for a file.
        std::uint64_t pixels = 0;
        bool operator==(const Key& other) const;
    };
    struct Kept {
        std::shared_ptr<TBitmap> bitmap;
        SIZE asked{};  // the pixels it was decoded to cover
    };

    // Never destroyed: what it keeps may be let go only while the device
    // layer lives, and the process's end frees all.
    static KeptPictures& Store();
    Kept Find(const Key& key);
    // `bitmap` kept under `key` in place of what was, where room is found
    // within kKeptPictureBytes; null (nothing kept, `bitmap` left to the
    // caller) where it is not.
    std::shared_ptr<TBitmap> Keep(const Key& key, std::unique_ptr<TBitmap>& bitmap, SIZE asked);
    // Lets go of every kept picture no drawing holds now.
    void Forget();

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    using Entries = std::list<std::pair<Key, Kept>>;
    using Index = std::unordered_map<Key, Entries::iterator, KeyHash>;
    void Drop(Index::iterator at);
    std::mutex mutex_;
    Entries recent_;  // drawn most lately first
    Index index_;
};

// Lets go of every kept picture no drawing holds now: the pages that
// showed them are gone (a report's prepared pages freed).
void ForgetKeptPictures();

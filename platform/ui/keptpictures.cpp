// The store of pictures kept decoded for drawing again.
#include "platform/ui/keptpictures.h"

#include "platform/gdi/wingdi.h"
#include "platform/ui/graphic.h"
#include "platform/ui/picturebudget.h"

bool KeptPictures::Key::operator==(const Key& other) const {
    return hash == other.hash && length == other.length && EqualRect(&part, &other.part) && within == other.within &&
           pixels == other.pixels;
}

std::size_t KeptPictures::KeyHash::operator()(const Key& key) const {
    std::size_t h = key.hash ^ (key.length * 0x9E3779B97F4A7C15u);
    for (const LONG side : {key.part.left, key.part.top, key.part.right, key.part.bottom}) h = h * 31 + std::size_t(side);
    return (h * 31 + key.within) * 31 + std::size_t(key.pixels);
}

KeptPictures& KeptPictures::Store() {
    static auto* store = new KeptPictures;
    return *store;
}

KeptPictures::Kept KeptPictures::Find(const Key& key) {
    const std::lock_guard lock(mutex_);
    const auto found = index_.find(key);
    if (found == index_.end()) return {};
    recent_.splice(recent_.begin(), recent_, found->second);
    return found->second->second;
}

namespace {

// The bytes a kept bitmap counts among those kept.
std::uint64_t KeptBytesOf(const TBitmap& bitmap) {
    BITMAP described{};
    GetObject(bitmap.Handle(), sizeof described, &described);
    return std::uint64_t(described.bmWidthBytes) * std::uint64_t(described.bmHeight);
}

}  // namespace

std::shared_ptr<TBitmap> KeptPictures::Keep(const Key& key, std::unique_ptr<TBitmap>& bitmap, SIZE asked) {
    const std::uint64_t bytes = KeptBytesOf(*bitmap);
    const std::lock_guard lock(mutex_);
    Drop(index_.find(key));
    if (!KeepPictureBytes(bytes, 0)) {
        // Only a picture no drawing shows frees its bytes when let go: room
        // is made from those, drawn longest ago first, and where they cannot
        // make enough none is let go (the pictures of a page still shown
        // stay kept for turning back to it).
        std::uint64_t freed = 0;
        for (const auto& entry : recent_)
            if (entry.second.bitmap.use_count() == 1) freed += KeptBytesOf(*entry.second.bitmap);
        if (KeptPictureBytes() - freed + bytes > kKeptPictureBytes) return nullptr;
        auto at = recent_.end();
        while (!KeepPictureBytes(bytes, 0)) {
            do {
                if (at == recent_.begin()) return nullptr;
                --at;
            } while (at->second.bitmap.use_count() > 1);
            const auto gone = at++;
            Drop(index_.find(gone->first));
        }
    }
    std::shared_ptr<TBitmap> kept(bitmap.release(), [bytes](TBitmap* gone) {
        delete gone;
        ReleasePictureBytes(bytes);
    });
    recent_.emplace_front(key, Kept{kept, asked});
    index_.emplace(key, recent_.begin());
    return kept;
}

void KeptPictures::Forget() {
    const std::lock_guard lock(mutex_);
    index_.clear();
    recent_.clear();
}

void KeptPictures::Drop(Index::iterator at) {
    if (at == index_.end()) return;
    recent_.erase(at->second);
    index_.erase(at);
}

void ForgetKeptPictures() { KeptPictures::Store().Forget(); }

// Handles as 32-bit ids in per-kind tables. The kind sits in the top byte, so
// a handle of one kind is never taken for another. Ids are handed out in
// turn and come round again only after the 24 bits are spent, so a stale
// handle is refused instead of reaching a newer object for as long as
// possible; when they come round, ids still in use are passed over, so a
// handle never names two live objects. A table may be used from several
// threads; the objects themselves are not locked.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/windef.h"

enum class HandleKind : std::uint8_t {
    Pen = 1,
    Brush = 2,
    DC = 3,
    Palette = 5,
    Font = 6,
    Bitmap = 7,
    Region = 8,
    MetaFile = 9,
    EnhMetaFile = 13,
    Icon = 0x10,
    Window = 0x11,
    Menu = 0x12,
    Cursor = 0x13,
    ImageList = 0x14,
    Global = 0x15,
};

// A handle is its kind in the top byte and its id in the three below.
constexpr HANDLE HandleOf(HandleKind kind, std::uint32_t id) { return (HANDLE(kind) << 24) | id; }
inline HandleKind KindOfHandle(HANDLE h) { return HandleKind(h >> 24); }

template <class T>
class HandleTable {
public:
    // `lastId` is the highest id handed out; only tests lower it, to come
    // round quickly.
    explicit HandleTable(HandleKind kind, std::uint32_t lastId = 0xFFFFFF) : kind_(kind), lastId_(lastId) {}

    // Answers 0 when every id is in use; the object is then destroyed. The
    // caller learns through `kept` where the table keeps it (null when it
    // was destroyed), so that nothing reads the object it handed over.
    HANDLE Add(std::unique_ptr<T> object, T** kept = nullptr) {
        return Add(std::move(object), kept, [](HANDLE) { return true; });
    }
    // The same, passing over the handles `usable` refuses as well as those
    // in use (a caller's own look-up with no room for them).
    template <class Usable>
    HANDLE Add(std::unique_ptr<T> object, T** kept, Usable usable) {
        if (kept) *kept = nullptr;
        std::lock_guard lock(mutex_);
        HANDLE h = 0;
        for (std::uint32_t tries = lastId_ - firstDynamic + 1; tries > 0 && !h; --tries) {
            if (++next_ > lastId_) next_ = firstDynamic;
            h = HandleOf(kind_, next_);
            if (objects_.count(h) || !usable(h)) h = 0;
        }
        if (!h) return 0;
        ++issued_;
        T* added = (objects_[h] = std::move(object)).get();
        // What is made is drawn with next.
        Remember(h, added);
        if (kept) *kept = added;
        return h;
    }
    // Stores an object under a fixed index below `firstDynamic` (stock
    // objects); an object already there is kept.
    HANDLE AddFixed(std::uint32_t index, std::unique_ptr<T> object) {
        std::lock_guard lock(mutex_);
        const HANDLE h = HandleOf(kind_, index);
        objects_.try_emplace(h, std::move(object));
        return h;
    }
    // Painting looks up the same DC, bitmaps and brushes over and over: the
    // thread's last two objects found or made are answered without the lock while no
    // object has left the table since. Handle 0 is never in a table.
    T* Find(HANDLE h) const {
        if (!h) return nullptr;
        const std::uint64_t removals = removals_.load(std::memory_order_acquire);
        for (const LastFound& found : Recent())
            if (found.table == this && found.handle == h && found.removals == removals) return found.object;
        std::lock_guard lock(mutex_);
        auto it = objects_.find(h);
        if (it == objects_.end()) return nullptr;
        Remember(h, it->second.get());
        return it->second.get();
    }
    std::unique_ptr<T> Remove(HANDLE h) {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(h);
        if (it == objects_.end()) return nullptr;
        removals_.fetch_add(1, std::memory_order_release);
        auto object = std::move(it->second);
        objects_.erase(it);
        return object;
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return objects_.size();
    }
    // How many handles Add has handed out since the table was made.
    std::uint64_t Issued() const {
        std::lock_guard lock(mutex_);
        return issued_;
    }
    // Lowers (or raises) the highest id handed out, so that a test fills
    // the table with a few objects.
    void SetLastIdForTesting(std::uint32_t lastId) {
        std::lock_guard lock(mutex_);
        lastId_ = lastId;
        if (next_ > lastId_) next_ = firstDynamic;
    }
    static constexpr std::uint32_t firstDynamic = 0x100;

private:
    struct LastFound {
        const HandleTable* table = nullptr;
        HANDLE handle = 0;
        T* object = nullptr;
        std::uint64_t removals = 0;
    };
    // The thread's last two objects found or made, the latest first.
    static std::array<LastFound, 2>& Recent() {
        thread_local std::array<LastFound, 2> recent;
        return recent;
    }
    // Called with the lock held.
    void Remember(HANDLE h, T* object) const {
        auto& recent = Recent();
        recent[1] = recent[0];
        recent[0] = {this, h, object, removals_.load(std::memory_order_relaxed)};
    }

    mutable std::mutex mutex_;
    std::atomic<std::uint64_t> removals_{0};
    HandleKind kind_;
    std::uint32_t lastId_;
    std::uint32_t next_ = firstDynamic;
    std::uint64_t issued_ = 0;
    std::unordered_map<HANDLE, std::unique_ptr<T>> objects_;
};

// Little-endian numbers as the file formats hold them: one reader and one
// writer for every format the system reads or writes.
//
// `ByteReader` walks bytes it does not own and knows how many are left. A
// read that does not fit in what is left reads as 0 and marks the reader
// failed, so a damaged file can never make a format read outside its bytes;
// the format checks `Failed()` (or asks `Fits` before it trusts a count) and
// reports the damage in its own words.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace le {

// The number in the first sizeof(T) bytes at `bytes`.
// On a little-endian host the bytes are the number's own: one move, which
// the record writers and readers do for every field of every object.
template <std::integral T>
T Load(const void* bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    } else {
        const auto* p = static_cast<const unsigned char*>(bytes);
        std::make_unsigned_t<T> value = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) value = static_cast<std::make_unsigned_t<T>>(value << 8 | p[i]);
        return static_cast<T>(value);
    }
}

// Writes `value` into the sizeof(T) bytes at `bytes`.
template <std::integral T>
void Store(void* bytes, T value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &value, sizeof(T));
    } else {
        auto* p = static_cast<unsigned char*>(bytes);
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            p[i] = static_cast<unsigned char>(bits & 0xFF);
            if constexpr (sizeof(T) > 1) bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
        }
    }
}

// Appends `value` to the end of `out`.
template <std::integral T, class Bytes>
void Append(Bytes& out, T value) {
    unsigned char bytes[sizeof(T)];
    Store(bytes, value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Overwrites the sizeof(T) bytes of `out` at `at`, which must lie within it.
template <std::integral T, class Bytes>
void StoreAt(Bytes& out, std::size_t at, T value) {
    Store(reinterpret_cast<unsigned char*>(out.data()) + at, value);
}

// The common widths by name.
template <class Bytes>
void Put16(Bytes& out, std::uint16_t value) { Append(out, value); }
template <class Bytes>
void Put32(Bytes& out, std::uint32_t value) { Append(out, value); }
template <class Bytes>
void Put16At(Bytes& out, std::size_t at, std::uint16_t value) { StoreAt(out, at, value); }
template <class Bytes>
void Put32At(Bytes& out, std::size_t at, std::uint32_t value) { StoreAt(out, at, value); }

// A number at `at` in `bytes`, 0 when it does not lie within them.
template <std::integral T>
T At(std::string_view bytes, std::size_t at) {
    return at <= bytes.size() && sizeof(T) <= bytes.size() - at ? Load<T>(bytes.data() + at) : T(0);
}
inline std::uint16_t U16At(std::string_view bytes, std::size_t at) { return At<std::uint16_t>(bytes, at); }
inline std::uint32_t U32At(std::string_view bytes, std::size_t at) { return At<std::uint32_t>(bytes, at); }

}  // namespace le

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    ByteReader(const void* bytes, std::size_t count) : bytes_(static_cast<const char*>(bytes), count) {}

    std::size_t Size() const { return bytes_.size(); }
    std::size_t Position() const { return at_; }
    std::size_t Left() const { return bytes_.size() - at_; }
    // Whether a read did not fit (it read as 0, and the position stayed).
    bool Failed() const { return failed_; }

    // Whether `count` items of `unit` bytes fit in what is left: the check
    // to make before trusting a count read from the bytes themselves.
    bool Fits(std::uint64_t count, std::size_t unit = 1) const {
        return unit == 0 || count <= Left() / unit;
    }
    // Whether `count` bytes from `offset` lie within the bytes.
    bool Holds(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    // The next number, or 0 (and failed) when it does not fit.
    template <std::integral T>
    T Read() {
        if (!Fits(sizeof(T))) return Fail<T>();
        const T value = le::Load<T>(bytes_.data() + at_);
        at_ += sizeof(T);
        return value;
    }
    std::uint8_t U8() { return Read<std::uint8_t>(); }
    std::uint16_t U16() { return Read<std::uint16_t>(); }
    std::int16_t S16() { return Read<std::int16_t>(); }
    std::uint32_t U32() { return Read<std::uint32_t>(); }
    std::int32_t S32() { return Read<std::int32_t>(); }
    std::uint64_t U64() { return Read<std::uint64_t>(); }

    // The next `count` bytes, or nothing (and failed) when they do not fit.
    std::string_view Take(std::size_t count) {
        if (!Fits(count)) return Fail<std::string_view>();
        const std::string_view taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }
    void Skip(std::size_t count) { Take(count); }
    // Moves to `offset` (failed when it lies past the end).
    void Seek(std::size_t offset) {
        if (offset > bytes_.size()) Fail<int>();
        else at_ = offset;
    }

    // A number at a fixed offset, whatever the position: 0 when it does not
    // lie within the bytes (this does not mark the reader failed).
    template <std::integral T>
    T At(std::size_t offset) const {
        return le::At<T>(bytes_, offset);
    }
    std::string_view BytesAt(std::size_t offset, std::size_t count) const {
        return Holds(offset, count) ? bytes_.substr(offset, count) : std::string_view();
    }

private:
    template <class T>
    T Fail() {
        failed_ = true;
        return T{};
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

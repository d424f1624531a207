// A metafile record's bytes read as little-endian fields. Every read is
// bounded by the record: a field that lies (even partly) past its end
// reads as 0, so a record that claims more than it holds can never make
// playback read outside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rtl/byteorder.h"

class MetafileRecord {
public:
    explicit MetafileRecord(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Size() const { return bytes_.size(); }
    // Whether `count` bytes from `offset` lie within the record.
    bool Holds(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::string_view Bytes(std::size_t offset, std::size_t count) const {
        return Holds(offset, count) ? bytes_.substr(offset, count) : std::string_view();
    }
    std::uint8_t U8(std::size_t offset) const { return Read<std::uint8_t>(offset); }
    std::uint16_t U16(std::size_t offset) const { return Read<std::uint16_t>(offset); }
    std::int16_t S16(std::size_t offset) const { return Read<std::int16_t>(offset); }
    std::uint32_t U32(std::size_t offset) const { return Read<std::uint32_t>(offset); }
    std::int32_t S32(std::size_t offset) const { return Read<std::int32_t>(offset); }

private:
    template <class T>
    T Read(std::size_t offset) const {
        return le::At<T>(bytes_, offset);
    }
    std::string_view bytes_;
};

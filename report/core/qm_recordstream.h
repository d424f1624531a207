// TQmRecordStream: one record of a report object gathered in memory and
// handed to its stream in one write.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/rtl/byteorder.h"
#include "platform/rtl/streams.h"

// A record has dozens of small fields, and a stream write each costs more
// than the field: the record's writer gathers them here (the stream
// primitives of qm_utils.h append to it in line) and then saves the whole
// record to its stream. Write-only: it reads nothing and seeks only to ask
// its position or size.
class TQmRecordStream final : public TStream {
    SERVIORA_CLASS(TQmRecordStream, TStream)

public:
    TQmRecordStream() = default;
    TQmRecordStream(const TQmRecordStream&) = delete;
    TQmRecordStream& operator=(const TQmRecordStream&) = delete;

    Integer Read(void* buffer, Integer count) override;
    Integer Write(const void* buffer, Integer count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;

    void Append(const void* bytes, std::size_t count) {
        if (count > room_ - size_) Grow(count);
        std::memcpy(data_ + size_, bytes, count);
        size_ += count;
    }
    // A number in little-endian order.
    template <std::integral T>
    void AppendNumber(T value) {
        unsigned char bytes[sizeof(T)];
        le::Store(bytes, value);
        Append(bytes, sizeof(T));
    }
    // Writes the gathered bytes to `stream` in one write.
    void SaveTo(TStream* stream) const;

private:
    void Grow(std::size_t count);

    // Room for a text object's record without a heap block.
    Byte inline_[512];
    std::unique_ptr<Byte[]> heap_;
    Byte* data_ = inline_;
    std::size_t size_ = 0;
    std::size_t room_ = sizeof inline_;
};

// The number writers of qm_utils.h into a record stream, in line: a
// record's writer calls them for every field of every object.
inline void WriteByte(TQmRecordStream* record, Byte value) { record->AppendNumber(value); }
inline void WriteBoolean(TQmRecordStream* record, bool value) { WriteByte(record, value ? 1 : 0); }
inline void WriteWord(TQmRecordStream* record, Word value) { record->AppendNumber(value); }
inline void WriteInteger(TQmRecordStream* record, Integer value) { record->AppendNumber(value); }
inline void WriteLongWord(TQmRecordStream* record, Cardinal value) { record->AppendNumber(value); }

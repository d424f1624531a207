// The write-only record stream of the report objects' writers.
#include "report/core/qm_recordstream.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"

Integer TQmRecordStream::Read(void*, Integer) { return 0; }

Integer TQmRecordStream::Write(const void* buffer, Integer count) {
    if (count <= 0) return 0;
    Append(buffer, static_cast<std::size_t>(count));
    return count;
}

// Only a target equal to the size is accepted, so Seek(0, soCurrent), Seek(0, soEnd) and
// Seek(size, soBeginning) report the size and any other target raises.
Int64 TQmRecordStream::Seek(Int64 offset, TSeekOrigin origin) {
    // The position is always the end.
    const auto size = static_cast<Int64>(size_);
    if ((origin == soBeginning ? offset : size + offset) != size) throw EStreamError("Invalid record stream operation");
    return size;
}

void TQmRecordStream::SaveTo(TStream* stream) const { stream->WriteBuffer(data_, static_cast<Integer>(size_)); }

// Room at least doubles, or fits the append if that needs more: room 512, size 500, count 40 gives
// max(1024, 540) = 1024. Bytes move from the inline buffer or old block before the old block is
// released.
void TQmRecordStream::Grow(std::size_t count) {
    const std::size_t room = std::max(2 * room_, size_ + count);
    auto grown = std::make_unique_for_overwrite<Byte[]>(room);
    std::memcpy(grown.get(), data_, size_);
    heap_ = std::move(grown);
    data_ = heap_.get();
    room_ = room;
}

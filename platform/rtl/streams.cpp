/*
 * Byte streams share one interface: Read, Write, Seek and SetSize. TStream builds exact-count
 * transfers, block copying and Size on top of these. THandleStream runs them on a POSIX
 * descriptor, which TFileStream opens and closes. TCustomMemoryStream reads from memory it is
 * pointed at, and TMemoryStream owns a buffer that grows. TStringStream keeps its bytes in a
 * std::string. TBufferedWriteStream gathers small writes for another stream and flushes them
 * before any read, seek or size call reaches that stream.
 */
#include "platform/rtl/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/fileutils_internal.h"
#include "platform/rtl/sysutils.h"

namespace {

// The largest block CopyFrom moves at once.
constexpr Int64 kCopyBufferSize = 0xF000;

// This is meant to be called right after a failing system call, so errno still holds its reason.
[[noreturn]] void RaiseLastOSError() {
    int code = errno;
    throw EOSError("System Error.  Code: %d.\n%s", {code, SysErrorMessage(code)});
}

// The bytes a memory-like stream can hand out from `position` for a request
// of `count`.
Integer Available(Int64 size, Int64 position, Integer count) {
    // The result is zero for a negative position, a position at or past the end, or a non-positive
    // count. For example, size 10, position 8 and count 5 give 2.
    if (position < 0 || count <= 0 || position >= size) return 0;
    return static_cast<Integer>(std::min<Int64>(count, size - position));
}

// Read of a stream over `size` bytes at `data`, advancing `position`.
Integer ReadMemory(const void* data, Int64 size, Int64& position, void* buffer, Integer count) {
    Integer n = Available(size, position, count);
    if (n > 0) {
        std::memcpy(buffer, static_cast<const Byte*>(data) + position, static_cast<std::size_t>(n));
        position += n;
    }
    return n;
}

// The result is not clamped: memory streams keep any position, and TStringStream clamps for
// itself.
Int64 SeekTarget(Int64 position, Int64 size, Int64 offset, TSeekOrigin origin) {
    switch (origin) {
        case soBeginning: return offset;
        case soCurrent: return position + offset;
        case soEnd: return size + offset;
    }
    return position;
}

}  // namespace

// ---- TStream

void TStream::ReadBuffer(void* buffer, Integer count) {
    // A zero count never calls Read. Any shorter transfer raises.
    if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, Integer count) {
    if (count == 0) return;
    // The reason the system gave, where it gave one (a full disk), is the
    // clerk's to know.
    errno = 0;
    if (Write(buffer, count) == count) return;
    const int reason = errno;
    // A short write that set no errno, such as a memory stream refusing a negative position, gets
    // the plain message.
    if (reason == 0) throw EWriteError("Stream write error");
    throw EWriteError("Stream write error: " + SysErrorMessage(reason));
}

// A count of zero copies the whole source from its start; any other count copies from the source's
// current position. It moves at most 0xF000 bytes per block, so 100000 bytes go as 61440 then
// 38560. The buffer is only as large as the first block.
Int64 TStream::CopyFrom(TStream* source, Int64 count) {
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    const Int64 total = count;
    auto buffer = std::make_unique<Byte[]>(static_cast<std::size_t>(std::min(count, kCopyBufferSize)));
    while (count > 0) {
        auto n = static_cast<Integer>(std::min(count, kCopyBufferSize));
        source->ReadBuffer(buffer.get(), n);
        WriteBuffer(buffer.get(), n);
        count -= n;
    }
    return total;
}

// It costs three seeks and puts the position back where it was.
Int64 TStream::Size() {
    Int64 position = Seek(0, soCurrent);
    Int64 size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

// The base stream cannot change its size, so this does nothing.
void TStream::SetSize(Int64) {}

// ---- THandleStream

// Both transfer loops go on after a partial transfer or a signal, so a
// short count means end of file or a real failure.
Integer THandleStream::Read(void* buffer, Integer count) {
    Integer done = 0;
    while (done < count) {
        ssize_t n = ::read(handle_, static_cast<Byte*>(buffer) + done, count - done);
        // A call cut off by a signal is retried. A zero result means end of file, and any other
        // failure stops the loop with the bytes done so far.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<Integer>(n);
    }
    return done;
}

Integer THandleStream::Write(const void* buffer, Integer count) {
    Integer done = 0;
    while (done < count) {
        ssize_t n = WriteUnlessStalled(handle_, static_cast<const Byte*>(buffer) + done, std::size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<Integer>(n);
    }
    return done;
}

// The table is indexed by origin in the order soBeginning, soCurrent, soEnd. lseek's result, -1 on
// failure, is passed back unchanged.
Int64 THandleStream::Seek(Int64 offset, TSeekOrigin origin) {
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return ::lseek(handle_, offset, kWhence[origin]);
}

// The position moves to newSize as well. Growing the file leaves a gap that reads as zeros.
void THandleStream::SetSize(Int64 newSize) {
    Seek(newSize, soBeginning);
    if (::ftruncate(handle_, newSize) != 0) RaiseLastOSError();
}

void SaveBytesToFile(const AnsiString& fileName, std::string_view bytes) {
    // The reason (a full disk, a file marked read-only) is the clerk's to
    // know.
    if (!WriteFileAtomically(fileName, bytes))
        throw EFCreateError("Cannot create file \"%s\". %s", {fileName, SysErrorMessage(errno)});
}

// ---- TFileStream

namespace {

int OpenFile(const AnsiString& fileName, Word mode) {
    const std::string osName = OsFileName(fileName);
    // This creates or truncates the file for reading and writing; the 0666 permissions are still
    // subject to the umask.
    if ((mode & fmCreate) == fmCreate) {
        int fd = ::open(osName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) throw EFCreateError("Cannot create file \"%s\"", {fileName});
        return fd;
    }
    static constexpr int kAccess[] = {O_RDONLY, O_WRONLY, O_RDWR};
    // The low two bits choose the access mode, and 3 opens nothing. No other bit of mode, such as
    // a share flag, has an effect here.
    int access = mode & 0x3;
    int fd = access < 3 ? OpenWithoutWaiting(osName, kAccess[access] | O_CLOEXEC) : -1;
    // A folder opens for reading here but never is a file to stream.
    struct stat info;
    // A failed fstat is treated like a folder: the descriptor is closed and the open fails.
    if (fd >= 0 && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) throw EFOpenError("Cannot open file \"%s\"", {fileName});
    return fd;
}

}  // namespace

TFileStream::TFileStream(const AnsiString& fileName, Word mode)
    : THandleStream(OpenFile(fileName, mode)), fileName_(fileName) {}

// TFileStream owns the descriptor OpenFile gave it.
TFileStream::~TFileStream() { ::close(handle_); }

// ---- TCustomMemoryStream

Integer TCustomMemoryStream::Read(void* buffer, Integer count) {
    return ReadMemory(memory_, size_, position_, buffer, count);
}

// Any position is kept, even one past the end or negative. Reads there return nothing, and
// TMemoryStream::Write fills the gap past the end with zeros.
Int64 TCustomMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
    position_ = SeekTarget(position_, size_, offset, origin);
    return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* stream) {
    // The whole contents are written whatever the current position is.
    stream->WriteBuffer(memory_, static_cast<Integer>(size_));
}

void TCustomMemoryStream::SaveToFile(const AnsiString& fileName) {
    SaveBytesToFile(fileName, std::string_view(reinterpret_cast<const char*>(memory_), std::size_t(size_)));
}

// The memory is not owned here, and the position is left as it is.
void TCustomMemoryStream::SetPointer(void* memory, Int64 size) {
    memory_ = static_cast<Byte*>(memory);
    size_ = size;
}

// ---- TMemoryStream

Integer TMemoryStream::Write(const void* buffer, Integer count) {
    if (position_ < 0 || count <= 0) return 0;
    const Int64 end = position_ + count;
    const Int64 size = TCustomMemoryStream::Size();
    if (end > roomSize_) MakeRoom(end);
    // Writing past the end leaves zeros between; the room there may hold
    // bytes of an earlier, longer size.
    if (position_ > size) std::memset(room_.get() + size, 0, static_cast<std::size_t>(position_ - size));
    Byte* target = room_.get() + position_;
    // Record writers mostly write single numbers: those sizes copy in line.
    switch (count) {
    case 1: *target = *static_cast<const Byte*>(buffer); break;
    case 2: std::memcpy(target, buffer, 2); break;
    case 4: std::memcpy(target, buffer, 4); break;
    default: std::memcpy(target, buffer, static_cast<std::size_t>(count));
    }
    // A write inside the current contents leaves the size alone.
    if (end > size) SetPointer(room_.get(), end);
    position_ = end;
    return count;
}

void TMemoryStream::SetSize(Int64 newSize) {
    const Int64 size = TCustomMemoryStream::Size();
    if (newSize > roomSize_) MakeRoom(newSize);
    // MakeRoom leaves bytes past the old size uninitialized, so new bytes are zeroed here.
    if (newSize > size) std::memset(room_.get() + size, 0, static_cast<std::size_t>(newSize - size));
    SetPointer(room_.get(), newSize);
    if (position_ > newSize) position_ = newSize;
}

void TMemoryStream::MakeRoom(Int64 needed) {
    const Int64 size = TCustomMemoryStream::Size();
    // The room at least doubles: with size 100 and 120 needed, it grows to 200. Only the first
    // size bytes are copied across.
    const Int64 grown = std::max(needed, 2 * size);
    auto room = std::make_unique_for_overwrite<Byte[]>(static_cast<std::size_t>(grown));
    if (size > 0) std::memcpy(room.get(), room_.get(), static_cast<std::size_t>(size));
    room_ = std::move(room);
    roomSize_ = grown;
}

void TMemoryStream::Clear() {
    room_.reset();
    roomSize_ = 0;
    SetPointer(nullptr, 0);
    position_ = 0;
}

// The whole source is read from its start, while this stream's own position is only clamped by
// SetSize. An empty source never reads into the possibly null buffer, because ReadBuffer skips a
// zero count.
void TMemoryStream::LoadFromStream(TStream* stream) {
    stream->SetPosition(0);
    Int64 count = stream->Size();
    SetSize(count);
    stream->ReadBuffer(room_.get(), static_cast<Integer>(count));
}

void TMemoryStream::LoadFromFile(const AnsiString& fileName) {
    // The file is closed when this scope ends, even if reading throws.
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

// ---- TStringStream

Integer TStringStream::Read(void* buffer, Integer count) {
    return ReadMemory(data_.data(), Size(), position_, buffer, count);
}

Integer TStringStream::Write(const void* buffer, Integer count) {
    if (count <= 0) return 0;
    // Everything after the position is dropped before appending. For example, "abcdef" at position
    // 2 written with "X" becomes "abX". Seek keeps position_ within data_, so this resize never
    // grows the string.
    data_.resize(static_cast<std::size_t>(position_));
    data_.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
    position_ += count;
    return count;
}

Int64 TStringStream::Seek(Int64 offset, TSeekOrigin origin) {
    position_ = std::clamp<Int64>(SeekTarget(position_, Size(), offset, origin), 0, Size());
    return position_;
}

void TStringStream::SetSize(Int64 newSize) {
    data_.resize(static_cast<std::size_t>(newSize));
    if (position_ > newSize) position_ = newSize;
}

AnsiString TStringStream::ReadString(Integer count) {
    // The result is shortened to the bytes left, so reading past the end gives a shorter string.
    AnsiString result(static_cast<std::size_t>(Available(Size(), position_, count)), '\0');
    Read(result.data(), static_cast<Integer>(result.size()));
    return result;
}

void TStringStream::WriteString(const AnsiString& s) { Write(s.data(), static_cast<Integer>(s.size())); }

// ---- TBufferedWriteStream ---------------------------------------------------

TBufferedWriteStream::TBufferedWriteStream(TStream* target, Integer blockSize)
    : target_(target), block_(static_cast<std::size_t>(blockSize > 0 ? blockSize : 1)) {}

void TBufferedWriteStream::Flush() {
    if (used_ == 0) return;
    const std::size_t pending = used_;
    // used_ is cleared before writing, so if the target throws the pending bytes are dropped
    // rather than written twice later.
    used_ = 0;
    target_->WriteBuffer(block_.data(), static_cast<Integer>(pending));
}

Integer TBufferedWriteStream::Write(const void* buffer, Integer count) {
    if (count <= 0) return 0;
    const auto size = static_cast<std::size_t>(count);
    // For example, with a 4096-byte block holding 4000 bytes, a write of 200 flushes the 4000
    // first. A direct write returns whatever count the target reports.
    if (used_ + size > block_.size()) {
        Flush();
        // A write as large as the block goes straight through.
        if (size >= block_.size()) return target_->Write(buffer, count);
    }
    std::memcpy(block_.data() + used_, buffer, size);
    used_ += size;
    return count;
}

Integer TBufferedWriteStream::Read(void* buffer, Integer count) {
    // Flushing first lets a read see the bytes written so far.
    Flush();
    return target_->Read(buffer, count);
}

Int64 TBufferedWriteStream::Seek(Int64 offset, TSeekOrigin origin) {
    // Buffered bytes must land at the old position before the target moves.
    Flush();
    return target_->Seek(offset, origin);
}

Int64 TBufferedWriteStream::Size() {
    Flush();
    return target_->Size();
}

void TBufferedWriteStream::SetSize(Int64 newSize) {
    Flush();
    target_->SetSize(newSize);
}

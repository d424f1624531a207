// The zlib stream classes over deflate and inflate.
#include "report/core/qm_zlibex.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/rtl/sysutils.h"

namespace {

constexpr const char* InvalidOperation = "Invalid ZStream operation!";
// 15 makes deflate and inflate use the zlib format, with its header and checksum, rather than raw
// deflate or gzip.
constexpr int WindowBits = 15;
constexpr int MemoryLevel = 8;
// The piece size used when reading through data to skip it and when copying a source that is not
// in memory.
constexpr int DiscardPiece = 8192;

int ZLevel(TZCompressionLevel level) {
    switch (level) {
    case zcNone: return Z_NO_COMPRESSION;
    case zcFastest: return Z_BEST_SPEED;
    case zcMax: return Z_BEST_COMPRESSION;
    // Any other level, zcDefault included, gets zlib's default level.
    default: return Z_DEFAULT_COMPRESSION;
    }
}

template <class E>
int Check(int code) {
    // Only negative zlib codes raise. Z_OK, Z_STREAM_END and Z_NEED_DICT come back for the caller
    // to check.
    if (code < 0) throw E(ZErrorText(code));
    return code;
}

}  // namespace

AnsiString ZErrorText(int code) {
    switch (code) {
    case Z_ERRNO: return "file error";
    case Z_STREAM_ERROR: return "stream error";
    case Z_DATA_ERROR: return "data error";
    case Z_MEM_ERROR: return "insufficient memory";
    case Z_BUF_ERROR: return "buffer error";
    case Z_VERSION_ERROR: return "incompatible version";
    default: return "";
    }
}

struct TCustomZStream::ZState {
    // It starts zeroed, so zalloc, zfree and opaque are null and zlib uses its own allocators.
    z_stream s{};
};

// The other stream's position at construction is where writing or reading starts.
TCustomZStream::TCustomZStream(TStream* stream)
    : stream_(stream),
      streamPosition_(stream->Position()),
      z_(std::make_unique<ZState>()) {}

TCustomZStream::~TCustomZStream() = default;

void TCustomZStream::DoProgress() {
    if (OnProgress) OnProgress(this);
}

void TCustomZStream::RestorePosition() {
    // The other stream is moved back only when someone else moved it since this object last used
    // it.
    if (stream_->Position() != streamPosition_) stream_->SetPosition(streamPosition_);
}

void TCustomZStream::RememberPosition() { streamPosition_ = stream_->Position(); }

Byte* TCustomZStream::Buffer() {
    // The buffer is made on first use and never cleared; nothing past what deflate or a read
    // filled is read from it.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<Byte[]>(BufferSize);
    return buffer_.get();
}

// ---- TZCompressionStream

TZCompressionStream::TZCompressionStream(TStream* destination, TZCompressionLevel level)
    : TCustomZStream(destination) {
    z_->s.next_out = Buffer();
    z_->s.avail_out = BufferSize;
    // The output buffer is in place before init, and a failing init raises out of the constructor.
    Check<EZCompressionError>(
        deflateInit2(&z_->s, ZLevel(level), Z_DEFLATED, WindowBits, MemoryLevel, Z_DEFAULT_STRATEGY));
}

TZCompressionStream::~TZCompressionStream() {
    if (finished_) return;
    try {
        Finish();
    } catch (const Exception&) {
        // A destructor cannot raise; Finish has already released deflate.
    }
}

Integer TZCompressionStream::Read(void*, Integer) { throw EZCompressionError(InvalidOperation); }

// Writes the first count bytes of the buffer at the remembered position, then hands deflate the
// whole buffer again.
void TZCompressionStream::WriteBufferOut(int count) {
    RestorePosition();
    stream_->WriteBuffer(Buffer(), count);
    RememberPosition();
    z_->s.next_out = Buffer();
    z_->s.avail_out = BufferSize;
    DoProgress();
}

Integer TZCompressionStream::Write(const void* buffer, Integer count) {
    if (finished_) throw EZCompressionError(InvalidOperation);
    z_->s.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    z_->s.avail_in = static_cast<uInt>(count);
    // Deflate may hold up to a buffer of output back; it reaches the destination only when the
    // buffer fills, or in Finish.
    while (z_->s.avail_in > 0) {
        Check<EZCompressionError>(deflate(&z_->s, Z_NO_FLUSH));
        if (z_->s.avail_out == 0) WriteBufferOut(BufferSize);
    }
    return count;
}

Int64 TZCompressionStream::Seek(Int64 offset, TSeekOrigin origin) {
    if (offset != 0 || origin != soCurrent) throw EZCompressionError(InvalidOperation);
    // Reports the uncompressed bytes taken in, so writes of 600 and 400 give 1000.
    return static_cast<Int64>(z_->s.total_in);
}

void TZCompressionStream::Finish() {
    if (finished_) return;
    // This is set first, so a raise below does not make the destructor try again.
    finished_ = true;
    // Ends deflate on every way out of Finish, a raise included.
    struct EndDeflate {
        z_stream* s;
        ~EndDeflate() { deflateEnd(s); }
    } end{&z_->s};
    z_->s.next_in = nullptr;
    z_->s.avail_in = 0;
    while (Check<EZCompressionError>(deflate(&z_->s, Z_FINISH)) != Z_STREAM_END) WriteBufferOut(BufferSize);
    // For example, 65536 - 65236 = 300 bytes are left from the final call.
    const int pending = BufferSize - static_cast<int>(z_->s.avail_out);
    if (pending > 0) WriteBufferOut(pending);
}

// ---- TZDecompressionStream

TZDecompressionStream::TZDecompressionStream(TStream* source) : TCustomZStream(source) {
    // Only zlib-format data is accepted, neither raw deflate nor gzip.
    Check<EZDecompressionError>(inflateInit2(&z_->s, WindowBits));
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&z_->s); }

Integer TZDecompressionStream::Read(void* buffer, Integer count) {
    RestorePosition();
    z_->s.next_out = static_cast<Bytef*>(buffer);
    z_->s.avail_out = static_cast<uInt>(std::max(count, 0));
    // A stream in memory feeds inflate where its bytes lie, from where
    // this stream last left it, so nothing is copied and nothing goes stale.
    auto* memory = dynamic_cast<TCustomMemoryStream*>(stream_);
    while (z_->s.avail_out > 0 && !endOfData_) {
        if (memory) {
            const Int64 at = memory->Position();
            // All the rest of the memory stream is offered in one go, capped at INT32_MAX to fit
            // avail_in.
            const Int64 left = std::min<Int64>(memory->Size() - at, INT32_MAX);
            // The memory stream has nothing more, so the read ends short.
            if (left <= 0) break;
            z_->s.next_in = static_cast<Bytef*>(memory->Memory()) + at;
            z_->s.avail_in = static_cast<uInt>(left);
            DoProgress();
        } else if (z_->s.avail_in == 0) {
            const Integer got = stream_->Read(Buffer(), BufferSize);
            // The source ran out before the data's end, so the read ends short and EndOfData stays
            // false.
            if (got == 0) break;
            z_->s.next_in = Buffer();
            z_->s.avail_in = static_cast<uInt>(got);
            RememberPosition();
            DoProgress();
        }
        // A preset dictionary is never part of a page's data.
        const int code = inflate(&z_->s, Z_NO_FLUSH);
        if (memory) {
            // The memory stream's position follows what inflate consumed, and avail_in is cleared
            // so the next round rebuilds its input from there. This happens before the code is
            // checked, so the position is right even when the check raises.
            memory->Seek(static_cast<Int64>(z_->s.next_in - static_cast<Bytef*>(memory->Memory())), soBeginning);
            z_->s.avail_in = 0;
            RememberPosition();
        }
        Check<EZDecompressionError>(code == Z_NEED_DICT ? Z_DATA_ERROR : code);
        endOfData_ = code == Z_STREAM_END;
    }
    // Only the buffered path can leave input here. With 100 unused bytes of a 65536-byte read, the
    // source moves back 100, to just after the zlib data.
    if (endOfData_ && z_->s.avail_in > 0) {
        stream_->Seek(-static_cast<Int64>(z_->s.avail_in), soCurrent);
        z_->s.avail_in = 0;
        RememberPosition();
    }
    // For example, a count of 4096 with 96 bytes of room unused gives 4000.
    return count - static_cast<Integer>(z_->s.avail_out);
}

Integer TZDecompressionStream::Write(const void*, Integer) { throw EZDecompressionError(InvalidOperation); }

void TZDecompressionStream::Discard(Int64 count) {
    Byte piece[DiscardPiece];
    while (count > 0) {
        const Integer n = Read(piece, static_cast<Integer>(std::min<Int64>(count, DiscardPiece)));
        // Stops at the end of the data or of the source, whatever count remains.
        if (n == 0) break;
        count -= n;
    }
}

Int64 TZDecompressionStream::Seek(Int64 offset, TSeekOrigin origin) {
    const auto delivered = static_cast<Int64>(z_->s.total_out);
    if (offset == 0 && origin == soBeginning) {
        // Restarts inflate and reads the source from position 0 again, dropping any buffered
        // input.
        Check<EZDecompressionError>(inflateReset(&z_->s));
        z_->s.avail_in = 0;
        endOfData_ = false;
        stream_->SetPosition(0);
        RememberPosition();
    } else if (offset >= 0 && origin == soCurrent) {
        Discard(offset);
    } else if (origin == soBeginning && offset >= delivered) {
        Discard(offset - delivered);
    } else if (offset == 0 && origin == soEnd) {
        // Reads and discards up to the end of the data.
        Discard(INT64_MAX);
    } else {
        // Backward moves, other than to the start, cannot be done.
        throw EZDecompressionError(InvalidOperation);
    }
    // After a discard that ran out early, this is less than the target.
    return static_cast<Int64>(z_->s.total_out);
}

namespace {

// Packs bytes in memory into a stream in memory in one deflate call, into
// room as large as deflate can need; only what it packed is then written
// to the destination, whose room stays what the packed bytes take: a page
// kept packed would otherwise hold room as large as its objects.
void DeflateInto(TCustomMemoryStream* source, TMemoryStream* destination, TZCompressionLevel level) {
    z_stream s{};
    Check<EZCompressionError>(deflateInit2(&s, ZLevel(level), Z_DEFLATED, WindowBits, MemoryLevel, Z_DEFAULT_STRATEGY));
    struct EndDeflate {
        z_stream* s;
        ~EndDeflate() { deflateEnd(s); }
    } end{&s};
    // This is the most deflate can produce for this input, so one Z_FINISH call can finish the
    // data.
    const uLong room = deflateBound(&s, static_cast<uLong>(source->Size()));
    const auto packed = std::make_unique_for_overwrite<Bytef[]>(room);
    s.next_in = static_cast<Bytef*>(source->Memory());
    s.avail_in = static_cast<uInt>(source->Size());
    s.next_out = packed.get();
    s.avail_out = static_cast<uInt>(room);
    // Not finishing within the bound's room is reported as a buffer error.
    if (Check<EZCompressionError>(deflate(&s, Z_FINISH)) != Z_STREAM_END)
        throw EZCompressionError(ZErrorText(Z_BUF_ERROR));
    // Written in pieces of at most INT32_MAX, since WriteBuffer takes an Integer count.
    for (uLong at = 0; at < s.total_out;) {
        const auto piece = static_cast<Integer>(std::min<uLong>(s.total_out - at, INT32_MAX));
        destination->WriteBuffer(packed.get() + at, piece);
        at += static_cast<uLong>(piece);
    }
}

}  // namespace

void CompressStream(TStream* source, TStream* destination, TZCompressionLevel level) {
    source->SetPosition(0);
    auto* memory = dynamic_cast<TCustomMemoryStream*>(source);
    // When both streams are in memory and the source fits in INT32_MAX, it is packed in one call;
    // otherwise it goes through a compression stream.
    if (auto* target = dynamic_cast<TMemoryStream*>(destination); memory && target && memory->Size() <= INT32_MAX) {
        DeflateInto(memory, target, level);
        return;
    }
    TZCompressionStream compressor(destination, level);
    // Pages live in memory: their bytes go to deflate without a copy.
    if (memory) {
        compressor.WriteBuffer(memory->Memory(), static_cast<Integer>(memory->Size()));
    } else {
        Byte piece[DiscardPiece];
        // Copies 8192 bytes at a time until a read of the source gives 0.
        for (Integer n; (n = source->Read(piece, sizeof piece)) > 0;) compressor.WriteBuffer(piece, n);
    }
    // Finished here, so a failure raises to the caller instead of being lost in the destructor.
    compressor.Finish();
}

namespace {

[[noreturn]] void RaiseInflatesPast(Int64 limit) {
    throw EZInflatesPastError("data inflates past " + IntToStr(limit) + " bytes");
}

// Inflates the source from its start a piece at a time, handing each piece
// to `take` until the total passes `limit`; returns the total, past the
// limit when the data goes on.
template <class Take>
Int64 InflatePieces(TStream* source, Int64 limit, Take take) {
    // Always starts from the source's start, whatever its position was.
    source->SetPosition(0);
    TZDecompressionStream inflater(source);
    constexpr Integer kPiece = 65536;
    const auto piece = std::make_unique_for_overwrite<Byte[]>(kPiece);
    Int64 total = 0;
    for (Integer n; (n = inflater.Read(piece.get(), kPiece)) > 0;) {
        // The piece that passes the limit is not handed on. With a limit of 100000 and pieces of
        // 65536, it stops at a total of 131072 with 65536 taken.
        if ((total += n) > limit) return total;
        take(piece.get(), n);
    }
    // The source ran out before the end of the zlib data.
    if (!inflater.EndOfData()) throw EZDecompressionError(ZErrorText(Z_BUF_ERROR));
    return total;
}

}  // namespace

void DecompressStream(TStream* source, TMemoryStream* destination, Int64 limit) {
    // Written on piece by piece: the destination's room grows by doubling
    // and is not cleared, so only what is inflated is ever written.
    const Int64 size = destination->Size();
    // The size before inflating is kept, so that a refused inflate can cut the destination back to
    // it.
    if (InflatePieces(source, limit, [&](const Byte* piece, Integer n) { destination->WriteBuffer(piece, n); }) >
        limit) {
        // Cuts off what was written of the refused data before raising.
        destination->SetSize(size);
        RaiseInflatesPast(limit);
    }
}

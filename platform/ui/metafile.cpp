// Metafile pictures: the header read for the size, the bytes kept and
// played back when drawn.
#include "platform/ui/metafile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/byteorder.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/streams.h"
#include "platform/gdi/metafileplayback.h"
#include "platform/gdi/metafiles.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_emf.h"
#include "platform/win/clipboard.h"
#include "platform/ui/graphics.h"
#include "platform/ui/keptpictures.h"

namespace {

// The key every placeable metafile starts with; LoadFromStream compares it with the first four
// bytes of the stream, read little-endian.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::uint32_t kEnhancedSignature = 0x464D4520;  // " EMF"

std::int32_t Int32At(const std::string& data, std::size_t at) { return le::At<std::int32_t>(data, at); }

// Builds a signed 16-bit value from two little-endian bytes at `at`, so bytes FF FF give -1. It
// does no bounds check, so callers must first make sure `at + 1` lies inside the data.
std::int16_t Int16At(const std::string& data, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8);
}

// Writes the low byte first, so 0x1234 is appended as 34 12, the byte order every record and
// header here uses.
void PutWord(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// Writes the low word first: 0x00010002 becomes the bytes 02 00 01 00.
void PutDword(std::string& out, std::uint32_t v) {
    PutWord(out, std::uint16_t(v & 0xFFFF));
    PutWord(out, std::uint16_t(v >> 16));
}

// The 22-byte header of a placeable metafile: its bounds in units of which
// `unitsPerInch` make an inch, and the checksum of the words before it.
std::string PlaceableHeader(int width, int height, int unitsPerInch) {
    // Ten words (20 bytes) in this order: the key split into its low and high halves, a zero
    // handle, left and top of 0, right = width, bottom = height, the units per inch and two
    // reserved words. The checksum then makes 22 bytes, matching kPlaceableHeaderSize. Width and
    // height are cut to 16 bits.
    std::string out;
    for (std::uint16_t word : {std::uint16_t(kPlaceableKey & 0xFFFF), std::uint16_t(kPlaceableKey >> 16), std::uint16_t(0),
                               std::uint16_t(0), std::uint16_t(0), std::uint16_t(width), std::uint16_t(height),
                               std::uint16_t(unitsPerInch), std::uint16_t(0), std::uint16_t(0)})
        PutWord(out, word);
    // The checksum is the XOR of the ten words already written, so it must be computed after them
    // and appended last.
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < out.size(); i += 2)
        checksum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(out[i]) | static_cast<unsigned char>(out[i + 1]) << 8);
    PutWord(out, checksum);
    return out;
}

constexpr std::uint16_t META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C, META_STRETCHDIB = 0x0F43;

// A Windows metafile in pixels of one STRETCHDIB record: the window set to
// the picture, the 24-bit bottom-up rows of `bits` (32-bit top-down) drawn
// over it with SRCCOPY.
std::string RasterMetafile(const std::uint32_t* bits, int width, int height) {
    // Each 24-bit row is padded to a multiple of 4 bytes. For example, width 5 gives 15 bytes,
    // padded to 16.
    const std::uint32_t stride = (std::uint32_t(width) * 3 + 3) & ~3u;
    std::string dib;
    // The 40-byte info header: size, width, and a positive height, which marks the rows as
    // bottom-up.
    for (std::uint32_t v : {40u, std::uint32_t(width), std::uint32_t(height)}) PutDword(dib, v);
    PutWord(dib, 1);
    PutWord(dib, 24);
    // Compression 0, the image size of stride times height, the two resolution fields, and zero
    // used and important colours.
    for (std::uint32_t v : {0u, stride * std::uint32_t(height), 3780u, 3780u, 0u, 0u}) PutDword(dib, v);
    // Rows are written from the last one up, because the source is top-down and the DIB is
    // bottom-up.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint32_t* row = bits + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            // Each pixel is written as blue, green and red bytes taken from the low three bytes of
            // the 32-bit value; the fourth byte is dropped.
            dib += static_cast<char>(row[x] & 0xFF);
            dib += static_cast<char>((row[x] >> 8) & 0xFF);
            dib += static_cast<char>((row[x] >> 16) & 0xFF);
        }
        dib.append(stride - std::uint32_t(width) * 3, '\0');
    }
    std::string records;
    // A record's size counts 16-bit words: 3 for the dword size and the function word, plus one
    // for each parameter.
    const auto record = [&](std::uint16_t function, std::initializer_list<std::uint16_t> words) {
        PutDword(records, std::uint32_t(3 + words.size()));
        PutWord(records, function);
        for (std::uint16_t w : words) PutWord(records, w);
    };
    record(META_SETWINDOWORG, {0, 0});
    // The record's parameters are stored in reverse order, so the extent goes in as height and
    // then width.
    record(META_SETWINDOWEXT, {std::uint16_t(height), std::uint16_t(width)});
    // Counts 3 header words, 2 for the raster operation, 1 for the colour usage, 8 coordinates,
    // and the DIB. The DIB is always an even number of bytes, because its header is 40 bytes and
    // each row is a multiple of 4.
    const std::uint32_t stretchWords = std::uint32_t(3 + 2 + 1 + 8) + std::uint32_t(dib.size() / 2);
    PutDword(records, stretchWords);
    PutWord(records, META_STRETCHDIB);
    PutDword(records, SRCCOPY);
    PutWord(records, DIB_RGB_COLORS);
    // Reversed as well: source height and width, source origin, destination height and width, and
    // destination origin, so the whole raster maps onto the whole window.
    for (int v : {height, width, 0, 0, height, width, 0, 0}) PutWord(records, std::uint16_t(v));
    records += dib;
    record(0, {});  // end of file
    std::string header;
    // The 9-word (18-byte) file header. Its size field counts the words of the whole file, header
    // included.
    PutWord(header, 1);       // in memory
    PutWord(header, 9);       // header words
    PutWord(header, 0x0300);  // version
    PutDword(header, std::uint32_t((18 + records.size()) / 2));
    PutWord(header, 0);  // objects
    // The largest record is the stretch-DIB one, so its size fills the maximum-record field.
    PutDword(header, stretchWords);
    PutWord(header, 0);
    return header + records;
}

// The bitmaps of a metafile's records kept among the pictures kept, each at
// the size it was last drawn at: a page's objects are made anew at each
// page turn, and turning back finds them there.
class KeptRecordBitmaps : public TMetafileBitmaps {
public:
    // The bytes are never stored; only their hash and length, together with a record's offset,
    // name each bitmap in the store.
    explicit KeptRecordBitmaps(const std::string& bytes)
        : hash_(std::hash<std::string_view>{}(bytes)), length_(bytes.size()) {}
    HBITMAP Find(std::size_t at, SIZE size) override {
        KeptPictures::Kept found = KeptPictures::Store().Find(KeyOf(at));
        // A kept bitmap counts only when it was kept at the size now asked for; any other size
        // makes the records read it again.
        if (!found.bitmap || found.asked.cx != size.cx || found.asked.cy != size.cy) return 0;
        // The found bitmap is held in held_, so its handle stays valid until this object goes away
        // at the end of the drawing.
        return held_.emplace_back(std::move(found.bitmap))->Handle();
    }
    void Keep(std::size_t at, SIZE size, HBITMAP bitmap) override {
        auto made = std::make_unique<TBitmap>();
        made->SetHandle(bitmap);
        std::shared_ptr<TBitmap> kept = KeptPictures::Store().Keep(KeyOf(at), made, size);
        // Where there is no room to keep it, it is held for this drawing.
        held_.push_back(kept ? std::move(kept) : std::shared_ptr<TBitmap>(std::move(made)));
    }

private:
    // The key has an empty rectangle, and the record's offset plus one as its last part.
    KeptPictures::Key KeyOf(std::size_t at) const { return {hash_, length_, RECT{}, at + 1}; }
    std::size_t hash_, length_;
    std::vector<std::shared_ptr<TBitmap>> held_;
};

}  // namespace

// Copies the bytes and everything read from their header. The enhanced-metafile handle is not
// copied and stays with each object.
void TMetafile::Assign(TPersistent* source) {
    auto* metafile = dynamic_cast<TMetafile*>(source);
    if (!metafile) return TGraphic::Assign(source);
    data_ = metafile->data_;
    width_ = metafile->width_;
    height_ = metafile->height_;
    enhanced_ = metafile->enhanced_;
    inch_ = metafile->inch_;
    createdBy_ = metafile->createdBy_;
    description_ = metafile->description_;
    Changed();
}

void TMetafile::LoadFromStream(TStream* stream) {
    std::string data = ReadRest(stream);
    // An enhanced metafile is recognised when the stream has at least 88 bytes, its first dword is
    // 1 and the dword at offset 40 is the signature. Any other stream must start with the
    // placeable key.
    if (data.size() >= 88 && Int32At(data, 0) == 1 && static_cast<std::uint32_t>(Int32At(data, 40)) == kEnhancedSignature) {
        // The frame, in hundredths of a millimetre.
        const std::int32_t left = Int32At(data, 24), top = Int32At(data, 28);
        const std::int32_t right = Int32At(data, 32), bottom = Int32At(data, 36);
        // Hundredths of a millimetre are turned into 96-per-inch pixels. A frame 2540 wide (one
        // inch) gives 96. The arithmetic is done in 64 bits so that an extreme frame cannot
        // overflow before SetDeclaredSize checks it.
        SetDeclaredSize((std::int64_t(right) - left) * 96 / 2540, (std::int64_t(bottom) - top) * 96 / 2540);
        enhanced_ = true;
        inch_ = 0;
        ReadDescription(data);
    } else if (data.size() >= kPlaceableHeaderSize && static_cast<std::uint32_t>(Int32At(data, 0)) == kPlaceableKey) {
        // The units-per-inch word is read unsigned. A zero is refused here because it would be a
        // divisor on the next line.
        const int unitsPerInch = static_cast<std::uint16_t>(Int16At(data, 14));
        if (unitsPerInch == 0) throw EInvalidGraphic("Invalid metafile");
        // The bounds are right minus left and bottom minus top. For example, left 0, right 1440
        // and 1440 units per inch give 96 pixels.
        SetDeclaredSize((std::int64_t(Int16At(data, 10)) - Int16At(data, 6)) * 96 / unitsPerInch,
                        (std::int64_t(Int16At(data, 12)) - Int16At(data, 8)) * 96 / unitsPerInch);
        enhanced_ = false;
        inch_ = Word(unitsPerInch);
        createdBy_.clear();
        description_.clear();
    } else {
        throw EInvalidGraphic("Invalid metafile");
    }
    // data_ is replaced only after the header has passed, so a stream that is refused leaves the
    // previous bytes in place.
    data_ = std::move(data);
    Changed();
}

// A header may declare any frame; one no bitmap could hold is refused
// before anything is sized after it.
void TMetafile::SetDeclaredSize(std::int64_t width, std::int64_t height) {
    // The check runs on the 64-bit values, before they are narrowed to int.
    if (!BitmapSizeAllowed(width, height)) throw EInvalidGraphic("Invalid metafile");
    width_ = int(width);
    height_ = int(height);
}

void TMetafile::SaveToStream(TStream* stream) { WriteAll(stream, data_); }

void TMetafile::LoadFromClipboardFormat(Word format, THandle data, HPALETTE palette) {
    std::string bytes;
    if (format == CF_ENHMETAFILE) {
        // The first call, given no buffer, returns the size needed; the second call fills the
        // buffer sized to that answer.
        bytes.resize(GetEnhMetaFileBits(HENHMETAFILE(data), 0, nullptr));
        GetEnhMetaFileBits(HENHMETAFILE(data), UINT(bytes.size()), reinterpret_cast<BYTE*>(bytes.data()));
    } else if (format == CF_METAFILEPICT) {
        METAFILEPICT picture;
        const void* block = GlobalLock(HGLOBAL(data));
        // The block is copied only when it is large enough to hold a METAFILEPICT. Otherwise bytes
        // stays empty and the call falls through to TGraphic below.
        if (block && GlobalSize(HGLOBAL(data)) >= sizeof picture) {
            std::memcpy(&picture, block, sizeof picture);
            bytes.resize(GetMetaFileBitsEx(picture.hMF, 0, nullptr));
            GetMetaFileBitsEx(picture.hMF, UINT(bytes.size()), bytes.data());
        }
        if (block) GlobalUnlock(HGLOBAL(data));
        // The block's extents are hundredths of a millimetre. PlaceableMetafileOf records them at
        // 2540 units per inch, so LoadFromStream turns them back into pixels.
        if (!bytes.empty()) bytes = PlaceableMetafileOf(bytes, picture.xExt, picture.yExt);
    }
    if (bytes.empty()) return TGraphic::LoadFromClipboardFormat(format, data, palette);
    // Both clipboard kinds go through LoadFromStream, so the header is parsed in one place only.
    TMemoryStream stream;
    WriteAll(&stream, bytes);
    stream.SetPosition(0);
    LoadFromStream(&stream);
}

void TMetafile::SaveToClipboardFormat(Word& format, THandle& data, HPALETTE& palette) {
    if (Empty()) throw EInvalidGraphic("Unsupported clipboard format");
    palette = 0;
    if (enhanced_) {
        format = CF_ENHMETAFILE;
        // A new enhanced-metafile handle is made from the kept bytes; it goes to the caller.
        data = THandle(SetEnhMetaFileBits(UINT(data_.size()), reinterpret_cast<const BYTE*>(data_.data())));
        return;
    }
    // The block names the extent; the metafile goes without its placeable header.
    METAFILEPICT picture;
    picture.mm = MM_ANISOTROPIC;
    // The extent is derived from the pixel size, so 96 pixels become 2540.
    picture.xExt = MMWidth();
    picture.yExt = MMHeight();
    const std::string bits = WindowsMetafileBits();
    picture.hMF = SetMetaFileBitsEx(UINT(bits.size()), reinterpret_cast<const BYTE*>(bits.data()));
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof picture);
    std::memcpy(GlobalLock(block), &picture, sizeof picture);
    GlobalUnlock(block);
    format = CF_METAFILEPICT;
    data = THandle(block);
}

// The header's description: the creator, a zero, the title, two zeros.
void TMetafile::ReadDescription(const std::string& data) {
    // The header gives the description's length in UTF-16 characters at offset 60 and its byte
    // offset at 64. The text is read only when it starts after the 88 header bytes and fits
    // entirely inside the data; otherwise both strings come out empty.
    const std::size_t count = std::uint32_t(Int32At(data, 60)), offset = std::uint32_t(Int32At(data, 64));
    std::u16string text;
    if (count && offset >= 88 && offset <= data.size() && count <= (data.size() - offset) / 2)
        for (std::size_t i = 0; i < count; ++i)
            text += char16_t(std::uint16_t(Int16At(data, offset + 2 * i)));
    // Given "App\0Title\0\0", CreatedBy is "App" and Description is "Title". With no zero at all,
    // the whole text becomes the creator and the description stays empty.
    const std::size_t zero = text.find(u'\0');
    createdBy_ = WideToAnsi(std::u16string_view(text).substr(0, zero));
    description_ = zero == std::u16string::npos ? AnsiString()
                                                 : WideToAnsi(std::u16string_view(text.c_str() + zero + 1));
}

// Only the bytes and what was read from them are reset; Enhanced and the held handle are left as
// they were.
void TMetafile::Clear() {
    data_.clear();
    width_ = height_ = 0;
    inch_ = 0;
    createdBy_.clear();
    description_.clear();
    Changed();
}

TMetafile::~TMetafile() { DeleteEnhMetaFile(handle_); }

// Ownership passes to the caller; the 0 left behind keeps the destructor from freeing the handle.
HANDLE TMetafile::ReleaseHandle() { return std::exchange(handle_, 0); }

// The records played into the rectangle: an enhanced metafile's frame, or
// a placeable metafile's bounds, fills it; the bitmaps the records hold are
// read at the size drawn and kept for drawing again.
void TMetafile::Draw(TCanvas* canvas, const TRect& rect) {
    if (Empty()) return;
    const HDC dc = canvas->Handle();
    // One set of held bitmaps per drawing; bitmaps found or kept stay alive until Draw returns.
    KeptRecordBitmaps kept(data_);
    if (enhanced_) {
        PlayEnhancedMetafileRecords(dc, data_, rect, &kept);
        return;
    }
    // The placeable header's bounds as left, top, right and bottom; the records that follow the
    // header are played from them into rect.
    const RECT bounds{Int16At(data_, 6), Int16At(data_, 8), Int16At(data_, 10), Int16At(data_, 12)};
    PlayPlacedWindowsMetafile(dc, std::string_view(data_).substr(kPlaceableHeaderSize), bounds, rect, &kept);
}

std::string TMetafile::WindowsMetafileBits() const {
    // Returns an empty string when the metafile is enhanced or too short to hold a placeable
    // header.
    return enhanced_ || data_.size() < kPlaceableHeaderSize ? std::string() : data_.substr(kPlaceableHeaderSize);
}

std::string PlaceableMetafileOf(const std::string& bits, int width, int height) {
    // 2540 units per inch means the bounds are hundredths of a millimetre.
    return PlaceableHeader(width, height, 2540) + bits;
}

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, HDC referenceDevice)
    : metafile_(metafile), width_(std::max(metafile->Width(), 1)), height_(std::max(metafile->Height(), 1)) {
    // The frame is in hundredths of a millimetre at 96 pixels per inch, so 96 pixels make a frame
    // 2540 wide.
    const RECT frame{0, 0, width_ * 2540 / 96, height_ * 2540 / 96};
    dc_ = CreateEnhMetaFile(referenceDevice, nullptr, &frame, nullptr);
    SetHandle(dc_);
}

// The records stay with the metafile as its handle; its bytes become the
// raster, played back, in one stretch-DIB record.
TMetafileCanvas::~TMetafileCanvas() {
    // The canvas lets go of the DC before CloseEnhMetaFile ends it.
    SetHandle(0);
    const HENHMETAFILE recorded = CloseEnhMetaFile(dc_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    // A negative height makes the section top-down, the row order RasterMetafile expects for its
    // source.
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP raster = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, raster);
    const RECT whole{0, 0, width_, height_};
    PlayEnhMetaFile(dc, recorded, &whole);
    // Pending drawing is flushed before the section's bits are read.
    GdiFlush();
    // 96 units per inch in the placeable header make its bounds equal the pixel size.
    metafile_->data_ = PlaceableHeader(width_, height_, 96) +
                       RasterMetafile(static_cast<const std::uint32_t*>(bits), width_, height_);
    // The original bitmap is selected back into the DC before the DC and the raster are deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(raster);
    metafile_->width_ = width_;
    metafile_->height_ = height_;
    metafile_->enhanced_ = false;
    // Any handle held before is freed before the newly recorded one replaces it.
    DeleteEnhMetaFile(metafile_->handle_);
    metafile_->handle_ = recorded;
    metafile_->Changed();
}

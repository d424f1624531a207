// TGraphic, TBitmap, TPngImage, TIcon and TPicture.
#include "platform/ui/graphic.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/format.h"
#include "platform/rtl/formresources.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/gdi/bmpfile.h"
#include "platform/ui/guiplatform.h"
#include "platform/gdi/imagecodecs.h"
#include "platform/gdi/picturework.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/keptpictures.h"
#include "platform/ui/metafile.h"
#include "platform/win/clipboard.h"
#include "platform/win/resources.h"

namespace {

// The depth of each pixel format, looked up by the enum's ordinal, so the table must follow
// TPixelFormat's declared order; NewDib and TBitmap::SaveToStream take their depths from it.
int BitsOf(TPixelFormat format) {
    static const int bits[] = {32, 1, 4, 8, 16, 16, 24, 32, 32};
    return bits[int(format)];
}

// Maps a header's bit count back to a format: 16 bits with BI_BITFIELDS masks is pf16bit, and
// without them pf15bit. Any count not listed, 32 and 0 among them, gives pf32bit.
TPixelFormat FormatOf(int bits, bool bitfields) {
    switch (bits) {
        case 1: return pf1bit;
        case 4: return pf4bit;
        case 8: return pf8bit;
        case 16: return bitfields ? pf16bit : pf15bit;
        case 24: return pf24bit;
        default: return pf32bit;
    }
}

// A DIB section of the format's depth, with the standard colour table below
// 16 bits and 5-6-5 masks for pf16bit. 32-bit sections are top-down, which
// the GDI draws on without copying; the others are bottom-up. A size the
// GDI refuses raises EOutOfResources.
HBITMAP NewDib(int width, int height, TPixelFormat format) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down. For example, a 10-row pf32bit bitmap gets -10,
    // while pf24bit gets 10 and stores its bottom row first.
    info.bmiHeader.biHeight = BitsOf(format) == 32 ? -height : height;
    info.bmiHeader.biBitCount = WORD(BitsOf(format));
    if (format == pf16bit) {
        info.bmiHeader.biCompression = BI_BITFIELDS;
        DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        // The three masks take the place of a colour table. With BI_BITFIELDS the GDI reads red,
        // green and blue masks there, so 0xF800 keeps the top five bits of each 16-bit pixel as
        // red.
        std::memcpy(info.bmiColors, masks, sizeof masks);
    } else if (BitsOf(format) <= 8) {
        // GetDIBits reports the standard table of a depth for a bitmap without one.
        HBITMAP probe = CreateBitmap(1, 1, 1, 32, nullptr);
        BITMAPINFO table{};
        table.bmiHeader.biWidth = 1;
        table.bmiHeader.biHeight = 1;
        table.bmiHeader.biBitCount = info.bmiHeader.biBitCount;
        // With a null bits pointer, GetDIBits fills in only the header and colour table of
        // `table`; no pixels are copied.
        GetDIBits(0, probe, 0, 1, nullptr, &table, DIB_RGB_COLORS);
        DeleteObject(probe);
        std::copy(std::begin(table.bmiColors), std::end(table.bmiColors), info.bmiColors);
    }
    HBITMAP dib = CreateDIBSection(0, &info, DIB_RGB_COLORS, nullptr, 0, 0);
    // OutOfResources throws, so callers never get a null handle back from NewDib.
    if (!dib) OutOfResources();
    return dib;
}

// Copies the top-left part of one bitmap into another. Into a monochrome
// bitmap, the pixels of `background` (when given) become white, all others black.
void CopyPixels(HBITMAP from, HBITMAP to, int width, int height, COLORREF background = CLR_INVALID) {
    // Memory DCs compatible with the screen; a DIB section can be selected into them whatever its
    // depth.
    HDC source = CreateCompatibleDC(0), dest = CreateCompatibleDC(0);
    HGDIOBJ oldSource = SelectObject(source, from), oldDest = SelectObject(dest, to);
    // When converting colour to monochrome, BitBlt turns source pixels that match the source DC's
    // background colour white. That is why the background is set only on the source.
    if (background != CLR_INVALID) SetBkColor(source, background);
    BitBlt(dest, 0, 0, width, height, source, 0, 0, SRCCOPY);
    // The old objects are put back before the DCs are deleted, so both bitmaps leave their DCs. A
    // bitmap can be selected into only one DC at a time, and one still selected cannot be deleted.
    SelectObject(source, oldSource);
    SelectObject(dest, oldDest);
    DeleteDC(source);
    DeleteDC(dest);
}

// A bitmap of a decoded picture file; EInvalidGraphic with `error` where
// the file could not be decoded.
std::unique_ptr<TBitmap> DecodedBitmap(HBITMAP handle, const char* error) {
    if (!handle) throw EInvalidGraphic(error);
    auto bitmap = std::make_unique<TBitmap>();
    // The new TBitmap owns the decoded handle and deletes it when it is replaced or destroyed.
    bitmap->SetHandle(handle);
    return bitmap;
}

// Whether the picture is kept as a file of that signature.
bool FileStartsWith(const TShownPicture& file, std::string_view signature) {
    return std::string_view(file.Bytes()).starts_with(signature);
}

// Whether the bitmap is a 32-bit top-down section of plain channels.
bool DrawnSection(const TBitmap& bitmap) {
    DIBSECTION ds{};
    // GetObject returns the full DIBSECTION size only for a DIB section; a device-dependent bitmap
    // fills just a BITMAP and fails the first test.
    return GetObject(bitmap.Handle(), sizeof ds, &ds) == int(sizeof ds) && ds.dsBmih.biBitCount == 32 &&
           ds.dsBmih.biCompression == BI_RGB && ds.dsBmih.biHeight < 0;
}

// A BMP file keeps its own depth, drawn or not: one to be drawn is copied
// into a 32-bit top-down section.
std::unique_ptr<TBitmap> DecodeBmp(const std::string& bytes, const RECT& part, SIZE pixels, bool drawn) {
    std::unique_ptr<TBitmap> bitmap =
        DecodedBitmap(ReadBmp(bytes.data(), bytes.size(), pixels, part), "Bitmap image is not valid");
    // When a section is copied below, `bitmap` goes out of scope on return and deletes the decoded
    // handle, leaving only the 32-bit copy.
    if (!drawn || DrawnSection(*bitmap)) return bitmap;
    auto section = std::make_unique<TBitmap>();
    section->SetHandle(NewDib(bitmap->Width(), bitmap->Height(), pf32bit));
    CopyPixels(bitmap->Handle(), section->Handle(), bitmap->Width(), bitmap->Height());
    return section;
}

// A PNG is always decoded to a 32-bit top-down section.
std::unique_ptr<TBitmap> DecodePng(const std::string& bytes, const RECT& part, SIZE pixels, bool) {
    // An empty `part` decodes the whole image at `pixels`; otherwise only the given region is
    // decoded. The drawn flag is ignored, since the result is always a drawn section.
    return DecodedBitmap(IsRectEmpty(&part) ? DecodeImage(bytes.data(), bytes.size(), pixels)
                                            : DecodeImageRegion(bytes.data(), bytes.size(), part, pixels),
                         "PNG image is not valid");
}

// A bitmap's bottom-left pixel flagged as an RGB value: the transparent
// colour it takes by itself; clDefault for none.
TColor BottomLeftColour(HBITMAP handle) {
    BITMAP described{};
    // A null handle, or one GetObject cannot describe, has no corner to read.
    if (!handle || !GetObject(handle, sizeof described, &described)) return clDefault;
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, handle);
    // In a DC the bottom row is y = height - 1, whatever the row order the section stores.
    COLORREF c = GetPixel(dc, 0, described.bmHeight - 1);
    SelectObject(dc, old);
    DeleteDC(dc);
    return TColor(c | 0x02000000);
}

}  // namespace

void OutOfResources() { throw EOutOfResources("Not enough storage is available to process this command"); }

// ---- TGraphic ---------------------------------------------------------------

void TGraphic::LoadFromClipboardFormat(Word, THandle, HPALETTE) {
    // The base class takes no clipboard format; classes that support one override both methods.
    throw EInvalidGraphic("Unsupported clipboard format");
}

void TGraphic::SaveToClipboardFormat(Word&, THandle&, HPALETTE&) {
    throw EInvalidGraphic("Unsupported clipboard format");
}

void TGraphic::SetTransparent(bool value) {
    // Setting the same value does not fire Changed, so listeners are not notified for a no-op.
    if (value == transparent_) return;
    transparent_ = value;
    Changed();
}

void TGraphic::Changed() {
    // modified_ stays set until something outside this code clears it. Every override below ends
    // up here, so a picture's owner hears of each change.
    modified_ = true;
    onChange_(this);
}

void TGraphic::LoadFromFile(const AnsiString& fileName) {
    TFileStream stream(fileName, fmOpenRead);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const AnsiString& fileName) {
    // The graphic is encoded wholly into memory before SaveBytesToFile runs, so a SaveToStream
    // that throws never reaches the file.
    TStringStream bytes;
    SaveToStream(&bytes);
    SaveBytesToFile(fileName, bytes.DataString());
}

std::string TGraphic::ReadRest(TStream* stream) {
    // Reads from the current position to the end. A stream already at its end yields an empty
    // string without calling ReadBuffer.
    std::string bytes(size_t(stream->Size() - stream->Position()), '\0');
    if (!bytes.empty()) stream->ReadBuffer(bytes.data(), Integer(bytes.size()));
    return bytes;
}

void TGraphic::WriteAll(TStream* stream, const std::string& bytes) {
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), Integer(bytes.size()));
}

void TGraphic::ReadData(TStream* stream) { LoadFromStream(stream); }
void TGraphic::WriteData(TStream* stream) { SaveToStream(stream); }

void TGraphic::DefineProperties(TFiler* filer) {
    filer->DefineBinaryProperty(
        "Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, !Empty());
}

// ---- TBitmap ----------------------------------------------------------------

// The canvas of a bitmap: a memory DC with the bitmap selected, remade when
// the bitmap changes its handle.
class TBitmap::BitmapCanvas : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap* owner) : owner_(owner) {}
    // The DC is freed before the canvas goes, so the owner's bitmap is deselected and can then be
    // deleted.
    ~BitmapCanvas() override { Free(); }
    // The DC made for drawing on the bitmap (with the bitmap selected), or 0.
    HDC MemoryDC() const { return memoryDC_; }
    void Free() {
        if (!memoryDC_) return;
        HDC dc = memoryDC_;
        // The TCanvas lets go of the DC first, then the bitmap selected in CreateHandle is swapped
        // out. That leaves the owner's handle free to delete or select elsewhere.
        ReleaseHandle();
        SelectObject(dc, oldBitmap_);
        DeleteDC(dc);
        memoryDC_ = 0;
    }

protected:
    void CreateHandle() override {
        memoryDC_ = CreateCompatibleDC(0);
        // This uses handle_ directly. TBitmap::Canvas calls HandleNeeded first, so a bitmap held
        // only as file bytes has been decoded by the time the canvas makes its DC.
        oldBitmap_ = owner_->handle_ ? SelectObject(memoryDC_, owner_->handle_) : 0;
        SetHandle(memoryDC_);
    }
    void Changed() override {
        TCanvas::Changed();
        // Drawing on the canvas counts as a change to the bitmap. That gives it a new pixel number
        // and drops its mask.
        owner_->Changed();
    }

private:
    TBitmap* owner_;
    HDC memoryDC_ = 0;
    HGDIOBJ oldBitmap_ = 0;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The canvas goes first, so its DC releases handle_ before DeleteObject is called on it.
    canvas_.reset();
    if (mask_) DeleteObject(mask_);
    if (handle_) DeleteObject(handle_);
}

// Every change of handle passes through here. It frees the canvas DC (remade on the next drawing
// with the new handle), forgets the kept file, the pixel number and the mask, and deletes the
// previous handle. The bitmap then owns `handle`.
void TBitmap::Replace(HBITMAP handle) {
    if (canvas_) canvas_->Free();
    pixelsNumber_ = 0;
    file_ = {};
    if (mask_) DeleteObject(std::exchange(mask_, 0));
    if (handle_) DeleteObject(handle_);
    handle_ = handle;
    width_ = height_ = 0;
    if (handle_) {
        DIBSECTION ds{};
        int n = GetObject(handle_, sizeof ds, &ds);
        // BITMAP is the first member of DIBSECTION, so width and height are read even when
        // `handle` is a device-dependent bitmap.
        width_ = ds.dsBm.bmWidth;
        height_ = ds.dsBm.bmHeight;
        // Only a DIB section reports its depth. A device-dependent bitmap keeps whatever format
        // was set before, so callers restore pixelFormat_ themselves after Replace.
        if (n == int(sizeof ds)) pixelFormat_ = FormatOf(ds.dsBmih.biBitCount, ds.dsBmih.biCompression == BI_BITFIELDS);
    }
}

void TBitmap::Changed() {
    // A cleared number makes PixelsNumber hand out a new one, so drawn copies kept under the old
    // number are no longer found by DrawnCopy.
    pixelsNumber_ = 0;
    if (mask_) DeleteObject(std::exchange(mask_, 0));
    TGraphic::Changed();
}

void TBitmap::Assign(TPersistent* source) {
    if (!source) {
        // Assigning null empties the bitmap.
        Replace(0);
        Changed();
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        if (bitmap == this) return;
        // A picture kept as its file's bytes is shared with what was
        // decoded of it.
        if (!bitmap->file_.Empty()) {
            TakeFile(bitmap->file_, bitmap->pixelFormat_);
        } else {
            HBITMAP copy = 0;
            if (bitmap->handle_) {
                copy = NewDib(bitmap->width_, bitmap->height_, bitmap->pixelFormat_);
                // An in-memory bitmap is copied pixel by pixel into a new section of its own
                // format, so the two never share a handle.
                CopyPixels(bitmap->handle_, copy, bitmap->width_, bitmap->height_);
            }
            TPixelFormat format = bitmap->pixelFormat_;
            Replace(copy);
            // Restored because Replace(0) would leave the previous format when the source has no
            // handle.
            pixelFormat_ = format;
        }
        transparentColor_ = bitmap->transparentColor_;
        transparentMode_ = bitmap->transparentMode_;
        SetTransparent(bitmap->Transparent());
        Changed();
        // The same pixels: what is kept of them for drawing serves both.
        if (handle_) pixelsNumber_ = bitmap->PixelsNumber();
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        // Any other graphic is drawn at its own size onto a fresh canvas; transparency settings
        // are not carried over.
        SetSize(graphic->Width(), graphic->Height());
        Canvas()->Draw(0, 0, graphic);
        return;
    }
    TGraphic::Assign(source);
}

void TBitmap::HandleNeeded() const {
    if (file_.Empty()) return;
    // Decodes the kept file whole and takes its bitmap. From then on the bytes are gone, and
    // SaveToStream writes the pixels again instead of the file.
    handle_ = file_.Whole()->ReleaseHandle();
    file_ = {};
}

HBITMAP TBitmap::Handle() const {
    HandleNeeded();
    return handle_;
}

void TBitmap::TakeFile(TShownPicture file, TPixelFormat format) {
    Replace(0);
    // The size comes from the file's header, without decoding its rows.
    width_ = file.Size().cx;
    height_ = file.Size().cy;
    pixelFormat_ = format;
    file_ = std::move(file);
}

void TBitmap::SetSize(int width, int height) {
    HandleNeeded();
    // Negative sizes count as 0. A size with a zero side leaves the bitmap without a handle but
    // keeps width_ and height_ as asked.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    HBITMAP fresh = width && height ? NewDib(width, height, pixelFormat_) : 0;
    // Only the overlap is kept. For example, going from 100x50 to 80x80 copies the top-left 80x50
    // into the new 80x80 section.
    if (fresh && handle_) CopyPixels(handle_, fresh, std::min(width, width_), std::min(height, height_));
    TPixelFormat format = pixelFormat_;
    Replace(fresh);
    pixelFormat_ = format;
    width_ = width;
    height_ = height;
    Changed();
}

TCanvas* TBitmap::Canvas() {
    HandleNeeded();
    // The caller may draw through the canvas, so any drawn copy made from the current pixels must
    // not be reused.
    pixelsNumber_ = 0;
    if (!canvas_) canvas_ = std::make_unique<BitmapCanvas>(this);
    return canvas_.get();
}

void TBitmap::SetHandle(HBITMAP handle) {
    // The handle held already stays: replacing it would delete it.
    if (handle && handle == handle_) return;
    Replace(handle);
    Changed();
}

void TBitmap::LoadFromClipboardFormat(Word format, THandle data, HPALETTE palette) {
    // Any format but CF_BITMAP, and a null handle, go to the base class, which throws.
    if (format != CF_BITMAP || !data) return TGraphic::LoadFromClipboardFormat(format, data, palette);
    // The clipboard keeps its bitmap: borrow it for the copy only.
    TBitmap borrowed;
    borrowed.SetHandle(HBITMAP(data));
    Assign(&borrowed);
    // Detaches the clipboard's handle so that `borrowed`'s destructor does not delete it. The
    // pixels have already been copied by Assign.
    borrowed.ReleaseHandle();
}

void TBitmap::SaveToClipboardFormat(Word& format, THandle& data, HPALETTE& palette) {
    TBitmap copy;
    // Hands out a copy, so the clipboard owns a handle independent of this bitmap. The caller
    // takes ownership of `data`.
    copy.Assign(this);
    format = CF_BITMAP;
    data = THandle(copy.ReleaseHandle());
    palette = 0;
}

HBITMAP TBitmap::ReleaseHandle() {
    // A bitmap held as file bytes is decoded first, so there is a handle to give away.
    HandleNeeded();
    if (canvas_) canvas_->Free();
    // handle_ is zeroed before Replace, so Replace does not delete it. The caller owns the
    // returned handle, and the bitmap is left empty with size 0x0.
    HBITMAP h = std::exchange(handle_, 0);
    Replace(0);
    return h;
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
    if (value == pixelFormat_) return;
    HandleNeeded();
    HBITMAP converted = handle_ ? NewDib(width_, height_, value) : 0;
    // The conversion is a BitBlt into the new section. Going to pf1bit, only pixels matching the
    // source DC's default background colour come out white.
    if (converted) CopyPixels(handle_, converted, width_, height_);
    Replace(converted);
    pixelFormat_ = value;
    Changed();
}

void* TBitmap::ScanLine(int row) {
    HandleNeeded();
    pixelsNumber_ = 0;
    // Throws also for a bitmap with no handle, so the range test covers empty bitmaps.
    if (!handle_ || row < 0 || row >= height_) throw EInvalidGraphicOperation("Scan line index out of range");
    DIBSECTION ds{};
    GetObject(handle_, sizeof ds, &ds);
    // Rows of a DIB are padded to whole 32-bit units, so the stride can exceed width times bytes
    // per pixel.
    int stride = DibRowBytes(width_, ds.dsBmih.biBitCount);
    // In a bottom-up section, row 0 is stored last. For example, with a height of 10, row 0 is at
    // stored index 9 and row 9 at index 0.
    int stored = ds.dsBmih.biHeight > 0 ? height_ - 1 - row : row;
    return static_cast<std::uint8_t*>(ds.dsBm.bmBits) + size_t(stored) * size_t(stride);
}

TColor TBitmap::TransparentColor() const {
    // A fixed mode with no colour set falls through to the corner, as auto mode does.
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault) return transparentColor_;
    HandleNeeded();
    return BottomLeftColour(handle_);
}

void TBitmap::SetTransparentColor(TColor value) {
    transparentColor_ = value;
    // clDefault means "no colour", so it switches back to auto mode; any other value fixes the
    // colour.
    transparentMode_ = value == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
    if (value == transparentMode_) return;
    // Only the switch to auto forgets the colour. Switching to tmFixed keeps the previous one,
    // which may still be clDefault and so still read from the corner.
    if (value == tmAuto) transparentColor_ = clDefault;
    transparentMode_ = value;
    Changed();
}

HBITMAP TBitmap::MaskHandle() {
    HandleNeeded();
    // The mask is cached until Changed or Replace deletes it.
    if (mask_ || !handle_) return mask_;
    mask_ = CreateBitmap(width_, height_, 1, 1, nullptr);
    // ColorToRGB with 0xFFFFFF drops the flag byte, leaving a COLORREF. Pixels of that colour
    // become white in the mask and all others black.
    CopyPixels(handle_, mask_, width_, height_, ColorToRGB(TransparentColor()) & 0xFFFFFF);
    return mask_;
}

HBITMAP TBitmap::ReleaseMaskHandle() {
    // The caller owns the returned mask, and the next MaskHandle call builds a new one.
    MaskHandle();
    return std::exchange(mask_, 0);
}

void TBitmap::Mask(TColor transparentColor) {
    // This fires Changed, which drops any mask built for the previous colour before a new one is
    // made.
    SetTransparentColor(transparentColor);
    HBITMAP mask = ReleaseMaskHandle();
    if (!mask) return;
    HBITMAP dib = NewDib(width_, height_, pf1bit);
    CopyPixels(mask, dib, width_, height_);
    DeleteObject(mask);
    // The bitmap's own pixels are replaced by its mask as a pf1bit section. The transparent colour
    // just set stays in place.
    Replace(dib);
    Changed();
}

std::uint64_t TBitmap::PixelsNumber() const {
    static std::atomic<std::uint64_t> named{0};
    // Numbers start at 1 and come from a process-wide atomic counter, so 0 can mean "none yet".
    // Each version of the pixels gets a number no other bitmap has, unless Assign shares it.
    if (!pixelsNumber_) pixelsNumber_ = ++named;
    return pixelsNumber_;
}

std::shared_ptr<TBitmap> TBitmap::DrawnCopy(SIZE pixels) const {
    // Never smaller than 1 pixel a side nor larger than the bitmap. For example, a 200x100 bitmap
    // asked for 500x0 gives 200x1.
    const SIZE wanted{std::clamp<LONG>(pixels.cx, 1, width_), std::clamp<LONG>(pixels.cy, 1, height_)};
    KeptPictures::Key key{0, 0, RECT{}};
    key.pixels = PixelsNumber();
    KeptPictures::Kept kept = KeptPictures::Store().Find(key);
    const TBitmap* found = kept.bitmap.get();
    // A kept copy at least as large as wanted is reused as it is; it is drawn stretched down to
    // the target.
    if (found && found->Width() >= wanted.cx && found->Height() >= wanted.cy) return kept.bitmap;
    // Made to cover what was kept as well, as a picture file's drawing is.
    const SIZE asked = found ? SIZE{std::max<LONG>(wanted.cx, found->Width()), std::max<LONG>(wanted.cy, found->Height())}
                             : wanted;
    // When the decode is not granted, whatever is kept is returned instead. That may be null or
    // smaller than wanted, and Draw frames a null result.
    const TPictureDecode road(std::uint64_t(width_) * std::uint64_t(height_));
    if (!road.Granted()) return kept.bitmap;
    auto copy = std::make_unique<TBitmap>();
    copy->SetHandle(NewDib(asked.cx, asked.cy, pf32bit));
    const HDC own = canvas_ ? canvas_->MemoryDC() : 0;
    // If the bitmap has a canvas, it is already selected in the canvas's DC, and it cannot be
    // selected into a second one, so that DC is the source.
    HDC source = own ? own : CreateCompatibleDC(0);
    HGDIOBJ old = own ? 0 : SelectObject(source, handle_);
    HDC target = CreateCompatibleDC(0);
    HGDIOBJ oldTarget = SelectObject(target, copy->handle_);
    // Stretches the whole bitmap to the copy's size. For example, a kept copy of 50x40 asked again
    // for 60x30 is remade at 60x40.
    StretchBlt(target, 0, 0, asked.cx, asked.cy, source, 0, 0, width_, height_, SRCCOPY);
    SelectObject(target, oldTarget);
    DeleteDC(target);
    if (!own) {
        SelectObject(source, old);
        DeleteDC(source);
    }
    CountPicturePixelsDecoded(std::uint64_t(asked.cx) * std::uint64_t(asked.cy));
    // Keep may return the copy it stores. When it keeps nothing, the copy is still returned for
    // this drawing alone.
    if (std::shared_ptr<TBitmap> keeping = KeptPictures::Store().Keep(key, copy, asked)) return keeping;
    return std::shared_ptr<TBitmap>(std::move(copy));
}

void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
    // An opaque file picture draws itself at the size needed, without decoding to a handle here.
    if (!file_.Empty() && !Transparent()) {
        file_.Draw(canvas, r);
        return;
    }
    const SIZE device = DevicePixels(canvas, r);
    // A file is read at the size drawn, a bitmap made in memory drawn from
    // a copy at that size where it is smaller than its own (a monochrome
    // one takes the colours of the device it is drawn on, so it is drawn
    // from its own pixels).
    std::shared_ptr<TBitmap> drawn;
    TBitmap* shown = nullptr;
    if (!file_.Empty()) {
        shown = file_.Shown(device);
    } else if (handle_ && pixelFormat_ != pf1bit && (device.cx < width_ || device.cy < height_)) {
        drawn = DrawnCopy(device);
        shown = drawn.get();
    } else if (handle_) {
        shown = this;
    }
    if (!shown) {
        // Something to show that could not be made (a decode refused or failed) is drawn as a
        // frame, while an empty bitmap draws nothing.
        if (!file_.Empty() || handle_) DrawPictureFrame(canvas, r);
        return;
    }
    // A bitmap drawn on (an off-screen buffer redrawn many times a second)
    // is copied from its canvas's DC rather than from a DC made each time.
    const HDC own = shown == this && canvas_ ? canvas_->MemoryDC() : 0;
    HDC source = own ? own : CreateCompatibleDC(0);
    HGDIOBJ old = own ? 0 : SelectObject(source, shown->handle_);
    HDC dest = canvas->Handle();
    if (Transparent()) {
        // The colour a file takes by itself is its drawn copy's corner, as
        // sampling keeps the corner's pixel: reading it from the file would
        // decode it whole.
        const TColor key = file_.Empty() || (transparentMode_ == tmFixed && transparentColor_ != clDefault)
                               ? TransparentColor()
                               : BottomLeftColour(shown->handle_);
        // Stretches into r while skipping pixels of the key colour; the flag byte is dropped as in
        // MaskHandle.
        TransparentBlt(dest, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, shown->width_,
                       shown->height_, ColorToRGB(key) & 0xFFFFFF);
    } else {
        // An opaque drawing uses the canvas's copy mode as its raster operation.
        StretchBlt(dest, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, shown->width_, shown->height_,
                   DWORD(canvas->CopyMode()));
    }
    // The canvas's own DC keeps the bitmap selected; only a DC made here is restored and deleted.
    if (own) return;
    SelectObject(source, old);
    DeleteDC(source);
}

void TBitmap::LoadFromStream(TStream* stream) {
    std::string bytes = ReadRest(stream);
    // Only the header and the bytes the rows take are checked (the codes
    // of run-length encoded rows, without expanding them): rows are read
    // as they are shown.
    BITMAPINFOHEADER header{};
    if (!ReadBmpHeader(bytes.data(), bytes.size(), &header)) throw EInvalidGraphic("Bitmap image is not valid");
    // A negative height marks a top-down BMP, so its absolute value is the row count.
    const SIZE size{header.biWidth, std::abs(header.biHeight)};
    TakeFile(TShownPicture(std::move(bytes), size, DecodeBmp),
             FormatOf(header.biBitCount, header.biCompression == BI_BITFIELDS));
    Changed();
}

void TBitmap::SaveToStream(TStream* stream) {
    // A BMP file of an info header or a later one is written back as it
    // came; its resolution is where readers look for it.
    if (FileStartsWith(file_, "BM") && file_.Bytes().size() > 18 && file_.Bytes()[14] != 12) {
        WriteAll(stream, file_.Bytes());
        return;
    }
    HandleNeeded();
    if (!handle_) return;
    // Any other bitmap is written from its pixels at its format's depth. An empty one writes
    // nothing.
    WriteAll(stream, WriteBmp(handle_, BitsOf(pixelFormat_)));
}

void TBitmap::LoadFromResourceName(HINSTANCE, const AnsiString& name) {
    // The instance is ignored; the bitmap is looked up among embedded resources by name.
    const EmbeddedResource* r = FindEmbeddedResource("BITMAP", name.c_str());
    HBITMAP h = r ? ReadBmp(r->data, r->size) : 0;
    // A missing resource and bytes ReadBmp cannot decode both raise EResNotFound.
    if (!h) throw EResNotFound(Format("Resource %s not found", {name}));
    SetHandle(h);
}

// A numeric ID is looked up by name as "#" and its digits, so 5 becomes "#5".
void TBitmap::LoadFromResourceID(HINSTANCE instance, int id) { LoadFromResourceName(instance, "#" + IntToStr(id)); }

// ---- TPngImage --------------------------------------------------------------

void TPngImage::LoadFromStream(TStream* stream) {
    std::string bytes = ReadRest(stream);
    SIZE size{};
    // A PNG whose header cannot be read, or whose size BitmapSizeAllowed refuses, is rejected
    // before anything is kept.
    if (!DecodedImageSize(bytes.data(), bytes.size(), &size) || !BitmapSizeAllowed(size.cx, size.cy))
        throw EInvalidGraphic("PNG image is not valid");
    // Only the header is read now: the rows are read as they are drawn.
    TakeFile(TShownPicture(std::move(bytes), size, DecodePng), pf32bit);
    Changed();
}

void TPngImage::SaveToStream(TStream* stream) {
    // The loaded file is written back byte for byte. Once the bitmap has been decoded or drawn on,
    // the file is gone and the pixels are encoded again.
    if (FileStartsWith(File(), "\x89PNG"))
        WriteAll(stream, File().Bytes());
    else if (!Empty())
        WriteAll(stream, EncodePng(Handle()));
}

// ---- TIcon --------------------------------------------------------------------

namespace {

// The opacity of an icon's colour image of 32 bits a pixel, top row first,
// as its section's bytes hold it (its colours read through GetDIBits come
// without it); empty where the image has none (every fourth byte 0).
std::vector<std::uint8_t> OwnOpacity(HBITMAP color, int width, int height) {
    DIBSECTION ds{};
    // Only a 32-bit BI_RGB DIB section with reachable bits can carry opacity this way.
    if (GetObject(color, sizeof ds, &ds) != int(sizeof ds) || ds.dsBmih.biBitCount != 32 || !ds.dsBm.bmBits ||
        ds.dsBmih.biCompression != BI_RGB)
        return {};
    std::vector<std::uint8_t> opacity(std::size_t(width) * std::size_t(height));
    bool any = false;
    for (int y = 0; y < height; ++y) {
        // Output is top row first, so a bottom-up section is read from its last stored row.
        const int stored = ds.dsBmih.biHeight > 0 ? height - 1 - y : y;
        const auto* row = static_cast<const std::uint8_t*>(ds.dsBm.bmBits) + std::size_t(stored) * ds.dsBm.bmWidthBytes;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t alpha = row[4 * x + 3];
            opacity[std::size_t(y) * std::size_t(width) + std::size_t(x)] = alpha;
            any = any || alpha;
        }
    }
    // An image whose fourth bytes are all 0 has no opacity of its own, so DecodeIcon falls back to
    // the mask.
    if (!any) opacity.clear();
    return opacity;
}

// An icon file's image as a 32-bit top-down section whose fourth byte is
// its opacity: its own, or where it has none, its mask's (clear where the
// mask is white). Read whole, `part` of it kept (all of it where empty):
// an icon holds at most 256 pixels a side.
std::unique_ptr<TBitmap> DecodeIcon(const std::string& bytes, const RECT& part, SIZE, bool) {
    HBITMAP color = 0, mask = 0;
    if (!ReadIco(bytes.data(), bytes.size(), &color, &mask)) throw EInvalidGraphic("Icon image is not valid");
    BITMAP bm{};
    GetObject(color, sizeof bm, &bm);
    const int width = bm.bmWidth, height = bm.bmHeight;
    const std::vector<std::uint8_t> own = OwnOpacity(color, width, height);
    BITMAPINFO rows{};
    rows.bmiHeader.biWidth = width;
    // Both images are read top-down as 32 bits per pixel, whatever depth the icon stored.
    rows.bmiHeader.biHeight = -height;
    rows.bmiHeader.biBitCount = 32;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::vector<std::uint32_t> colours(count), clear(count);
    GetDIBits(0, color, 0, UINT(height), colours.data(), &rows, DIB_RGB_COLORS);
    GetDIBits(0, mask, 0, UINT(height), clear.data(), &rows, DIB_RGB_COLORS);
    DeleteObject(color);
    DeleteObject(mask);
    const RECT whole{0, 0, width, height};
    RECT kept = whole;
    // A part that misses the image, or overlaps it by nothing, is rejected rather than giving an
    // empty bitmap.
    if (!IsRectEmpty(&part) && (!IntersectRect(&kept, &part, &whole) || IsRectEmpty(&kept)))
        throw EInvalidGraphic("Icon image is not valid");
    auto icon = std::make_unique<TBitmap>();
    icon->SetHandle(NewDib(kept.right - kept.left, kept.bottom - kept.top, pf32bit));
    for (int y = kept.top; y < kept.bottom; ++y) {
        auto* to = static_cast<std::uint32_t*>(icon->ScanLine(y - kept.top)) - kept.left;
        for (int x = kept.left; x < kept.right; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            // With no opacity of its own, a mask pixel that is not black is clear (0) and a black
            // one opaque (255).
            const std::uint32_t opacity = !own.empty() ? own[at] : (clear[at] & 0xFFFFFF) ? 0 : 255;
            // The colour's fourth byte from GetDIBits is dropped and replaced by the opacity.
            to[x] = (colours[at] & 0xFFFFFF) | opacity << 24;
        }
    }
    return icon;
}

}  // namespace

TIcon::TIcon() = default;

TIcon::~TIcon() { Clear(); }

void TIcon::Clear() {
    // The icon and both bitmaps are owned by this TIcon, so all three are freed here.
    if (handle_) DestroyIcon(std::exchange(handle_, 0));
    if (color_) DeleteObject(std::exchange(color_, 0));
    if (mask_) DeleteObject(std::exchange(mask_, 0));
    width_ = height_ = 0;
    file_ = {};
}

void TIcon::Assign(TPersistent* source) {
    if (auto* icon = dynamic_cast<TIcon*>(source)) {
        if (icon == this) return;
        Clear();
        if (!icon->file_.Empty()) {
            // Shared with what was decoded of it.
            file_ = icon->file_;
            width_ = icon->width_;
            height_ = icon->height_;
        } else if (!icon->Empty()) {
            // CopyIcon gives this icon a handle of its own, which SetHandle then takes over.
            SetHandle(CopyIcon(icon->Handle()));
        }
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

void TIcon::ImagesNeeded() {
    // Reads the colour and mask bitmaps from the kept bytes on first need, within a decode
    // allowance; the bytes are kept too.
    if (color_ || mask_ || file_.Empty()) return;
    const TPictureDecode road(std::uint64_t(width_) * std::uint64_t(height_));
    ReadIco(file_.Bytes().data(), file_.Bytes().size(), &color_, &mask_);
}

HICON TIcon::Handle() {
    ImagesNeeded();
    // Built only once a mask exists; an empty icon returns 0.
    if (!handle_ && mask_) {
        ICONINFO info;
        info.hbmColor = color_;
        info.hbmMask = mask_;
        // CreateIconIndirect copies the bitmaps, so color_ and mask_ stay owned by this icon.
        handle_ = CreateIconIndirect(&info);
    }
    return handle_;
}

void TIcon::SetHandle(HICON icon) {
    // The handle held already stays: clearing would destroy it.
    if (icon && icon == handle_) return;
    ICONINFO info;
    // A handle GetIconInfo cannot read leaves the icon unchanged.
    if (!GetIconInfo(icon, &info)) return;
    Clear();
    handle_ = icon;
    // GetIconInfo makes new bitmaps that its caller must delete, and Clear deletes them later.
    color_ = info.hbmColor;
    mask_ = info.hbmMask;
    BITMAP bm{};
    GetObject(mask_, sizeof bm, &bm);
    width_ = bm.bmWidth;
    // A monochrome icon has no colour bitmap; its mask stacks the AND and XOR images. For example,
    // a 32x64 mask gives a 32x32 icon.
    height_ = color_ ? bm.bmHeight : bm.bmHeight / 2;
    Changed();
}

HICON TIcon::ReleaseHandle() {
    HICON icon = Handle();
    // Zeroed before Clear, so the handle survives and the caller owns it; the bitmaps and any file
    // are freed.
    handle_ = 0;
    Clear();
    return icon;
}

void TIcon::LoadFromStream(TStream* stream) {
    std::string bytes = ReadRest(stream);
    SIZE size{};
    // Only the size is read here; DecodeIcon reads the images when they are drawn.
    if (!ReadIcoSize(bytes.data(), bytes.size(), &size)) throw EInvalidGraphic("Icon image is not valid");
    Clear();
    width_ = size.cx;
    height_ = size.cy;
    file_ = TShownPicture(std::move(bytes), size, DecodeIcon);
    Changed();
}

void TIcon::SaveToStream(TStream* stream) {
    // Loaded bytes are written back unchanged; otherwise an icon file is built from the colour and
    // mask bitmaps.
    if (!file_.Empty()) return WriteAll(stream, file_.Bytes());
    if (!Empty()) WriteAll(stream, WriteIco(color_, mask_));
}

void TIcon::Draw(TCanvas* canvas, const TRect& r) {
    // A file icon draws itself through DecodeIcon at the size needed.
    if (!file_.Empty()) return file_.Draw(canvas, r);
    if (Empty()) return;
    // DrawIconEx stretches the icon to r.
    DrawIconEx(canvas->Handle(), r.left, r.top, Handle(), r.right - r.left, r.bottom - r.top, 0, 0, DI_NORMAL);
}

// ---- TPicture -----------------------------------------------------------------

namespace {

struct FileFormat {
    AnsiString description;
    TGraphicClass cls;
};

std::map<AnsiString, FileFormat>& fileFormats() {
    // Keyed by lower-case extension. Registering an extension again replaces its earlier entry.
    static std::map<AnsiString, FileFormat> formats;
    return formats;
}

void RegisterStandardFormats() {
    // The standard formats are registered once, on the first TPicture constructed. An entry
    // registered before then for one of these extensions is overwritten.
    static const bool done = [] {
        TPicture::RegisterFileFormat("bmp", "Bitmaps", TBitmap::StaticClass());
        TPicture::RegisterFileFormat("ico", "Icons", TIcon::StaticClass());
        TPicture::RegisterFileFormat("png", "Portable Network Graphics", TPngImage::StaticClass());
        TPicture::RegisterFileFormat("jpg", "JPEG Image File", TJPEGImage::StaticClass());
        TPicture::RegisterFileFormat("jpeg", "JPEG Image File", TJPEGImage::StaticClass());
        TPicture::RegisterFileFormat("emf", "Enhanced Metafiles", TMetafile::StaticClass());
        TPicture::RegisterFileFormat("wmf", "Metafiles", TMetafile::StaticClass());
        RegisterUiClasses();
        return true;
    }();
    (void)done;
}

std::unique_ptr<TGraphic> NewGraphic(TGraphicClass cls) { return std::unique_ptr<TGraphic>(cls->Create()); }

}  // namespace

TPicture::TPicture() { RegisterStandardFormats(); }

TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const AnsiString& extension, const AnsiString& description, TGraphicClass cls) {
    // Storing under LowerCase lets LoadFromFile find "PNG" and "png" alike.
    fileFormats()[LowerCase(extension)] = {description, cls};
}

void TPicture::Changed(TObject*) { onChange_(this); }

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
    // The previous graphic is destroyed. The picture hooks the new one's change event, so any
    // change to it reaches the picture's listeners.
    graphic_ = std::move(graphic);
    if (graphic_) graphic_->SetOnChange(TNotifyEvent(this, &TPicture::Changed));
    Changed(this);
}

void TPicture::SetGraphic(TGraphic* graphic) {
    if (!graphic) {
        Adopt(nullptr);
        return;
    }
    // The picture always owns a copy of the same class; the caller keeps its graphic.
    auto copy = NewGraphic(graphic->ClassType());
    copy->Assign(graphic);
    Adopt(std::move(copy));
}

void TPicture::Assign(TPersistent* source) {
    if (!source) {
        SetGraphic(nullptr);
    } else if (auto* picture = dynamic_cast<TPicture*>(source)) {
        // A picture with no graphic passes null and empties this one.
        SetGraphic(picture->Graphic());
    } else if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        SetGraphic(graphic);
    } else {
        TPersistent::Assign(source);
    }
}

void TPicture::AssignTo(TPersistent* dest) {
    if (graphic_ && dynamic_cast<TGraphic*>(dest)) {
        // A TGraphic destination copies from this picture's graphic, by whatever its own Assign
        // does with that class.
        dest->Assign(graphic_.get());
        return;
    }
    TPersistent::AssignTo(dest);
}

TBitmap* TPicture::Bitmap() {
    // Any other graphic is discarded and replaced by an empty bitmap. The same holds for Metafile
    // and Icon below.
    if (!dynamic_cast<TBitmap*>(graphic_.get())) Adopt(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(graphic_.get());
}

TMetafile* TPicture::Metafile() {
    if (!dynamic_cast<TMetafile*>(graphic_.get())) Adopt(std::make_unique<TMetafile>());
    return static_cast<TMetafile*>(graphic_.get());
}

void TPicture::SetMetafile(TMetafile* value) { SetGraphic(value); }

bool TPicture::SupportsClipboardFormat(Word format) {
    return format == CF_BITMAP || format == CF_ENHMETAFILE || format == CF_METAFILEPICT;
}

void TPicture::LoadFromClipboardFormat(Word format, THandle data, HPALETTE palette) {
    // Only CF_BITMAP, CF_ENHMETAFILE and CF_METAFILEPICT are accepted.
    if (!SupportsClipboardFormat(format)) throw EInvalidGraphic("Unsupported clipboard format");
    std::unique_ptr<TGraphic> graphic;
    if (format == CF_BITMAP)
        graphic = std::make_unique<TBitmap>();
    else
        graphic = std::make_unique<TMetafile>();
    // If loading throws, the new graphic is dropped and the current one stays.
    graphic->LoadFromClipboardFormat(format, data, palette);
    Adopt(std::move(graphic));
}

void TPicture::SaveToClipboardFormat(Word& format, THandle& data, HPALETTE& palette) {
    // With no graphic, the output arguments are left as they were.
    if (graphic_) graphic_->SaveToClipboardFormat(format, data, palette);
}

TIcon* TPicture::Icon() {
    if (!dynamic_cast<TIcon*>(graphic_.get())) Adopt(std::make_unique<TIcon>());
    return static_cast<TIcon*>(graphic_.get());
}

void TPicture::LoadFromFile(const AnsiString& fileName) {
    AnsiString ext = LowerCase(ExtractFileExt(fileName));
    // For example, "Photo.JPG" gives "jpg", which finds TJPEGImage; a name without an extension
    // looks up "".
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    auto it = fileFormats().find(ext);
    if (it == fileFormats().end()) throw EInvalidGraphic(Format("Unknown picture file extension (.%s)", {ext}));
    auto graphic = NewGraphic(it->second.cls);
    // The graphic is loaded before it is adopted, so a failed load leaves the current picture
    // unchanged.
    graphic->LoadFromFile(fileName);
    Adopt(std::move(graphic));
}

void TPicture::SaveToFile(const AnsiString& fileName) {
    if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::DefineProperties(TFiler* filer) {
    filer->DefineBinaryProperty(
        "Data",
        [this](TStream* s) {
            Byte length = 0;
            // The stream holds a one-byte name length, the class name, then the graphic's own
            // data.
            s->ReadBuffer(&length, 1);
            AnsiString name(length, '\0');
            if (length) s->ReadBuffer(name.data(), length);
            TClass cls = GetClass(name);
            // The name must be a registered class that derives from TGraphic; anything else is
            // rejected before data is read.
            if (!cls || !cls->InheritsFrom(TGraphic::StaticClass())) throw EInvalidGraphic(Format("Unknown picture class %s", {name}));
            auto graphic = NewGraphic(static_cast<TGraphicClass>(cls));
            graphic->ReadData(s);
            Adopt(std::move(graphic));
        },
        [this](TStream* s) {
            const AnsiString& name = graphic_->ClassType()->ClassName();
            // The length is stored in one byte, so GetClass finds only names of up to 255
            // characters.
            Byte length = Byte(name.size());
            s->WriteBuffer(&length, 1);
            s->WriteBuffer(name.data(), length);
            graphic_->WriteData(s);
        },
        graphic_ && !graphic_->Empty());
}

// TJPEGImage over libjpeg. libjpeg reports errors through a callback that
// must not return; it jumps back to the call, which then raises EJPEG. The
// library is loaded with the first picture coded either way: a start of the
// program, which shows no JPEG before the login, does not load it.
#include "platform/ui/jpegimage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <jpeglib.h>

#include "platform/gdi/imagecodecs.h"
#include "platform/gdi/wingdi.h"
#include "platform/ui/picturebudget.h"
#include "platform/rtl/format.h"
#include "platform/win/screens.h"

namespace {

// The most pixels a camera writes into one photo (a 200-megapixel phone's
// 16320 x 12240 among them): four times the largest bitmap.
constexpr std::uint64_t kLargestPhotoPixels = std::uint64_t(MaxBitmapPixels) * 4;

[[noreturn]] void Fail(const char* message) { throw EJPEG(Format("JPEG error #%s", {AnsiString(message)})); }

// The library's calls this unit makes, by their names in the library.
struct Library {
    decltype(&::jpeg_std_error) std_error = nullptr;
    decltype(&::jpeg_CreateDecompress) CreateDecompress = nullptr;
    decltype(&::jpeg_mem_src) mem_src = nullptr;
    decltype(&::jpeg_read_header) read_header = nullptr;
    decltype(&::jpeg_has_multiple_scans) has_multiple_scans = nullptr;
    decltype(&::jpeg_start_decompress) start_decompress = nullptr;
    decltype(&::jpeg_read_scanlines) read_scanlines = nullptr;
    decltype(&::jpeg_finish_decompress) finish_decompress = nullptr;
    decltype(&::jpeg_destroy_decompress) destroy_decompress = nullptr;
    decltype(&::jpeg_CreateCompress) CreateCompress = nullptr;
    decltype(&::jpeg_mem_dest) mem_dest = nullptr;
    decltype(&::jpeg_set_defaults) set_defaults = nullptr;
    decltype(&::jpeg_set_colorspace) set_colorspace = nullptr;
    decltype(&::jpeg_set_quality) set_quality = nullptr;
    decltype(&::jpeg_start_compress) start_compress = nullptr;
    decltype(&::jpeg_write_scanlines) write_scanlines = nullptr;
    decltype(&::jpeg_finish_compress) finish_compress = nullptr;
    decltype(&::jpeg_destroy_compress) destroy_compress = nullptr;
};

// The library of the version whose header this unit is built with (the
// program's folder first), loaded with the first call and kept for the
// program's life; EJPEG when it or one of its calls is missing.
const Library& Jpeg() {
    static const std::optional<Library> loaded = []() -> std::optional<Library> {
        const HMODULE module = LoadLibrary(("libjpeg.so." + std::to_string(JPEG_LIB_VERSION)).c_str());
        if (!module) return std::nullopt;
        Library library;
        bool found = true;
        const auto resolve = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(GetProcAddress(module, name));
            found = found && call;
        };
        resolve(library.std_error, "jpeg_std_error");
        resolve(library.CreateDecompress, "jpeg_CreateDecompress");
        resolve(library.mem_src, "jpeg_mem_src");
        resolve(library.read_header, "jpeg_read_header");
        resolve(library.has_multiple_scans, "jpeg_has_multiple_scans");
        resolve(library.start_decompress, "jpeg_start_decompress");
        resolve(library.read_scanlines, "jpeg_read_scanlines");
        resolve(library.finish_decompress, "jpeg_finish_decompress");
        resolve(library.destroy_decompress, "jpeg_destroy_decompress");
        resolve(library.CreateCompress, "jpeg_CreateCompress");
        resolve(library.mem_dest, "jpeg_mem_dest");
        resolve(library.set_defaults, "jpeg_set_defaults");
        resolve(library.set_colorspace, "jpeg_set_colorspace");
        resolve(library.set_quality, "jpeg_set_quality");
        resolve(library.start_compress, "jpeg_start_compress");
        resolve(library.write_scanlines, "jpeg_write_scanlines");
        resolve(library.finish_compress, "jpeg_finish_compress");
        resolve(library.destroy_compress, "jpeg_destroy_compress");
        if (!found) return std::nullopt;
        return library;
    }();
    if (!loaded) Fail("the JPEG library could not be loaded");
    return *loaded;
}

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

// The library's error manager, set to jump back to the call and keep quiet.
jpeg_error_mgr* Errors(const Library& jpeg, ErrorManager& error) {
    jpeg_error_mgr* manager = jpeg.std_error(&error.base);
    error.base.error_exit = OnError;
    error.base.emit_message = OnMessage;
    return manager;
}

// One row of pixels between the library's RGB order and the bitmap's BGR.
void SwapRedBlue(const unsigned char* from, unsigned char* to, size_t width) {
    for (size_t x = 0; x < width; ++x) {
        to[3 * x] = from[3 * x + 2];
        to[3 * x + 1] = from[3 * x + 1];
        to[3 * x + 2] = from[3 * x];
    }
}

// One row of four-ink pixels as the bitmap's blue-green-red, `step` bytes
// a pixel (a fourth byte set whole). Files with Adobe's marker (what print
// shops and scanners write) hold the inks inverted, 255 for none; others
// hold them plain.
void InksToBlueGreenRed(const unsigned char* from, unsigned char* to, size_t width, size_t step, bool inverted) {
    const auto ink = [inverted](unsigned char v) { return inverted ? unsigned(v) : 255u - v; };
    for (size_t x = 0; x < width; ++x, from += 4, to += step) {
        const unsigned black = ink(from[3]);
        to[0] = static_cast<unsigned char>((ink(from[2]) * black + 127) / 255);
        to[1] = static_cast<unsigned char>((ink(from[1]) * black + 127) / 255);
        to[2] = static_cast<unsigned char>((ink(from[0]) * black + 127) / 255);
        if (step == 4) to[3] = 255;
    }
}

// The file's header read, then `read(jpeg, info, bitmap)`, which fills the
// bitmap and answers whether it gives it (else none is given). A fault the
// library reports on the way frees its work and raises EJPEG; `read` holds
// nothing the jump back would have to free.
template <class Read>
std::unique_ptr<TBitmap> ReadWithHeader(const std::string& data, Read read) {
    const Library& jpeg = Jpeg();
    jpeg_decompress_struct info{};
    ErrorManager error{};
    info.err = Errors(jpeg, error);
    auto bitmap = std::make_unique<TBitmap>();
    if (setjmp(error.jump)) {
        jpeg.destroy_decompress(&info);
        Fail(error.message);
    }
    jpeg.CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg.mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg.read_header(&info, TRUE);
    const bool given = read(jpeg, info, *bitmap);
    jpeg.destroy_decompress(&info);
    if (!given) return nullptr;
    return bitmap;
}

// A top-down bitmap from JPEG bytes, at the fewest eighths of the
// picture's size on each side that give at least `pixels`: the library then
// works only the detail it keeps of each block, so a picture shown small
// costs little whatever its size. A header claiming more than any camera
// writes is refused as it is read; what the library would work through
// (the eighths it keeps, or the whole picture for a file of several scans,
// which it gathers whole) is checked against the bitmap limit before it
// sizes its buffers, so a photo larger than that limit still shows small,
// and against what the picture's budget counted it at (PictureDecodeCost,
// which walks the file's markers itself): a file the two read otherwise is
// refused rather than decoded beyond what was counted.
// The size the header claims is given back in `size`; no `pixels` reads
// only the header (and gives no bitmap). The bitmap is of `format`, 24 or
// 32 bits.
std::unique_ptr<TBitmap> Read(const std::string& data, SIZE pixels, SIZE& size, TPixelFormat format = pf24bit) {
    bool refused = false;
    std::unique_ptr<TBitmap> read = ReadWithHeader(data, [&](const Library& jpeg, jpeg_decompress_struct& info,
                                                             TBitmap& bitmap) {
        size = SIZE{LONG(info.image_width), LONG(info.image_height)};
        const bool wanted = pixels.cx > 0 && pixels.cy > 0;
        const std::uint64_t works = JpegDecodeCost(size, pixels, jpeg.has_multiple_scans(&info));
        const bool allowed =
            std::uint64_t(size.cx) * std::uint64_t(size.cy) <= kLargestPhotoPixels &&
            (!wanted || (works <= std::uint64_t(MaxBitmapPixels) && works <= PictureDecodeCost(data, size, pixels)));
        refused = !allowed;
        if (!wanted || !allowed) return false;
        info.scale_num = static_cast<unsigned>(JpegEighthsToShow(size, pixels));
        info.scale_denom = 8;
        // The library writes the bitmap's own blue-green-red rows in place;
        // four inks it gives as they are, each row then turned into colours.
        const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        const size_t step = format == pf32bit ? 4 : 3;
        info.out_color_space = inks ? JCS_CMYK : step == 4 ? JCS_EXT_BGRA : JCS_EXT_BGR;
        jpeg.start_decompress(&info);
        bitmap.SetPixelFormat(format);
        bitmap.SetSize(int(info.output_width), int(info.output_height));
        // In the library's own pool, which its end frees on every road.
        JSAMPARRAY inkRow = inks ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                             info.output_width * 4, 1)
                                 : nullptr;
        while (info.output_scanline < info.output_height) {
            auto* row = static_cast<unsigned char*>(bitmap.ScanLine(int(info.output_scanline)));
            if (!inks) {
                jpeg.read_scanlines(&info, &row, 1);
                continue;
            }
            jpeg.read_scanlines(&info, inkRow, 1);
            InksToBlueGreenRed(inkRow[0], row, info.output_width, step, info.saw_Adobe_marker);
        }
        jpeg.finish_decompress(&info);
        CountPicturePixelsDecoded(std::uint64_t(info.output_width) * info.output_height);
        return true;
    });
    if (refused) OutOfResources();
    return read;
}

// The part of the picture at its own size (the pixels asked cover it), as
// a 32-bit top-down bitmap: read as the platform's reader of parts reads it
// (the library's colours at their full detail, every row down to the
// part's last), the library writing the bitmap's own blue-green-red rows.
// Null where the part is asked smaller than it is, the file holds four inks,
// or it claims more than any camera writes: the platform's reader then
// reads it.
std::unique_ptr<TBitmap> ReadPart(const std::string& data, const RECT& part, SIZE pixels) {
    return ReadWithHeader(data, [&](const Library& jpeg, jpeg_decompress_struct& info, TBitmap& bitmap) {
        const LONG width = LONG(info.image_width), height = LONG(info.image_height);
        const RECT clip{std::max<LONG>(part.left, 0), std::max<LONG>(part.top, 0), std::min(part.right, width),
                        std::min(part.bottom, height)};
        const LONG across = clip.right - clip.left, down = clip.bottom - clip.top;
        const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        if (inks || std::uint64_t(width) * std::uint64_t(height) > kLargestPhotoPixels || across <= 0 || down <= 0 ||
            std::uint64_t(across) * std::uint64_t(down) > std::uint64_t(MaxBitmapPixels) || pixels.cx < across ||
            pixels.cy < down)
            return false;
        info.out_color_space = JCS_EXT_BGRA;
        jpeg.start_decompress(&info);
        bitmap.SetPixelFormat(pf32bit);
        bitmap.SetSize(int(across), int(down));
        // Rows above the part, and each row's columns beside it, are read
        // into a row of the library's own pool, which its end frees on every
        // road.
        const bool wholeRows = clip.left == 0 && across == width;
        JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                   info.output_width * 4, 1);
        while (info.output_scanline < JDIMENSION(clip.bottom)) {
            const LONG y = LONG(info.output_scanline);
            auto* into = y >= clip.top ? static_cast<unsigned char*>(bitmap.ScanLine(int(y - clip.top))) : nullptr;
            if (into && wholeRows) {
                jpeg.read_scanlines(&info, &into, 1);
                continue;
            }
            jpeg.read_scanlines(&info, row, 1);
            if (into) std::memcpy(into, row[0] + std::size_t(clip.left) * 4, std::size_t(across) * 4);
        }
        CountPicturePixelsDecoded(std::uint64_t(across) * std::uint64_t(down));
        return true;
    });
}

// The caller's bitmap is of 24 bits, as the file's pixels are. A part is
// read here where it is shown at its own size, else by the platform's
// reader of parts; where that does not read the file, the picture is shown
// whole by this one.
std::unique_ptr<TBitmap> Decode(const std::string& data, const RECT& part, SIZE pixels, bool drawn) {
    if (!IsRectEmpty(&part)) {
        if (std::unique_ptr<TBitmap> read = ReadPart(data, part, pixels)) return read;
        HBITMAP handle = DecodeImageRegion(data.data(), data.size(), part, pixels);
        if (!handle) throw EInvalidGraphic("JPEG part not read");
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetHandle(handle);
        return bitmap;
    }
    SIZE size{};
    return Read(data, pixels, size, drawn ? pf32bit : pf24bit);
}

std::string Encode(TBitmap& source, int quality, bool grayscale) {
    TBitmap bitmap;
    bitmap.Assign(&source);
    bitmap.SetPixelFormat(pf24bit);
    const Library& jpeg = Jpeg();
    jpeg_compress_struct info{};
    ErrorManager error{};
    info.err = Errors(jpeg, error);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<unsigned char> row(size_t(bitmap.Width()) * 3);
    if (setjmp(error.jump)) {
        jpeg.destroy_compress(&info);
        std::free(buffer);
        Fail(error.message);
    }
    jpeg.CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg.mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(bitmap.Width());
    info.image_height = JDIMENSION(bitmap.Height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg.set_defaults(&info);
    if (grayscale) jpeg.set_colorspace(&info, JCS_GRAYSCALE);
    jpeg.set_quality(&info, quality, TRUE);
    jpeg.start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        SwapRedBlue(static_cast<const unsigned char*>(bitmap.ScanLine(int(info.next_scanline))), row.data(),
                    info.image_width);
        unsigned char* rows[1] = {row.data()};
        jpeg.write_scanlines(&info, rows, 1);
    }
    jpeg.finish_compress(&info);
    jpeg.destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

}  // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

bool TJPEGImage::Empty() const { return file_.Empty() && (!bitmap_ || bitmap_->Empty()); }

int TJPEGImage::Width() const {
    if (!file_.Empty()) return file_.Size().cx;
    return bitmap_ ? bitmap_->Width() : 0;
}

int TJPEGImage::Height() const {
    if (!file_.Empty()) return file_.Size().cy;
    return bitmap_ ? bitmap_->Height() : 0;
}

void TJPEGImage::DIBNeeded() const {
    if (!bitmap_ && !file_.Empty()) bitmap_ = file_.Whole();
}

void TJPEGImage::Compress() {
    if (file_.Empty() && bitmap_ && !bitmap_->Empty())
        file_ = TShownPicture(Encode(*bitmap_, quality_, grayscale_), SIZE{bitmap_->Width(), bitmap_->Height()}, Decode);
}

void TJPEGImage::ForgetData() {
    DIBNeeded();
    file_ = {};
}

void TJPEGImage::SetCompressionQuality(TJPEGQualityRange value) {
    quality_ = std::clamp(value, 1, 100);
    // The next save encodes again at the new quality.
    ForgetData();
}

void TJPEGImage::SetGrayscale(bool value) {
    if (value == grayscale_) return;
    grayscale_ = value;
    ForgetData();
    Changed();
}

void TJPEGImage::Assign(TPersistent* source) {
    if (auto* jpeg = dynamic_cast<TJPEGImage*>(source)) {
        jpeg->Compress();
        file_ = jpeg->file_;
        bitmap_.reset();
        quality_ = jpeg->quality_;
        grayscale_ = jpeg->grayscale_;
        Changed();
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->Assign(graphic);
        file_ = {};
        bitmap_ = std::move(bitmap);
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

void TJPEGImage::AssignTo(TPersistent* dest) {
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
        DIBNeeded();
        bitmap->Assign(bitmap_.get());
        return;
    }
    TGraphic::AssignTo(dest);
}

void TJPEGImage::LoadFromStream(TStream* stream) {
    std::string bytes = ReadRest(stream);
    // Only the header is read now: the picture is decoded as it is drawn,
    // at the size it is drawn.
    SIZE size{};
    Read(bytes, SIZE{}, size);
    file_ = TShownPicture(std::move(bytes), size, Decode);
    Changed();
}

void TJPEGImage::SaveToStream(TStream* stream) {
    Compress();
    WriteAll(stream, file_.Bytes());
}

void TJPEGImage::Draw(TCanvas* canvas, const TRect& rect) {
    if (!file_.Empty())
        file_.Draw(canvas, rect);
    else if (bitmap_)
        canvas->StretchDraw(rect, bitmap_.get());
}

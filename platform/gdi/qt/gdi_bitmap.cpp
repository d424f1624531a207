// Bitmaps: device-dependent bitmaps, monochrome bitmaps and DIB sections,
// and the conversion of pixel rows between DIB layouts and 32-bit surfaces.
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/rtl/kernel.h"
#include "platform/gdi/qt/gdi_internal.h"

namespace gdi {

// Thresholds on the sum of the three channels, so a mean of 128 or more gives opaque white and
// anything darker gives opaque black: grey 128,128,128 sums to 384 and turns white, while
// 127,127,127 sums to 381 and turns black.
std::uint32_t NearestMono(std::uint32_t p) {
    int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
    return sum >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
}

namespace {

// Builds an opaque 0xFFRRGGBB pixel from a table entry; the entry's reserved byte is ignored.
std::uint32_t QuadPixel(const RGBQUAD& q) { return 0xFF000000u | (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue; }

// Picks the entry at the least squared RGB distance. On a tie the earlier entry wins, because only
// a strictly smaller distance replaces the best. An exact match ends the search. An empty table
// gives 0. For red 200,0,0 against black and white, black is at 40000 and white at 133075, so
// black wins.
int NearestIndex(std::uint32_t p, const std::vector<RGBQUAD>& colors) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < colors.size(); ++i) {
        long dr = long((p >> 16) & 0xFF) - colors[i].rgbRed;
        long dg = long((p >> 8) & 0xFF) - colors[i].rgbGreen;
        long db = long(p & 0xFF) - colors[i].rgbBlue;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(i);
            if (d == 0) break;
        }
    }
    return best;
}

// Channel masks of a 16- or 32-bit row.
struct Masks {
    std::uint32_t r, g, b;
};

// Position of the mask's lowest set bit; a zero mask gives 0.
int ShiftOf(std::uint32_t mask) { return mask ? std::countr_zero(mask) : 0; }

// Scales a masked field to 0..255 by its own maximum. With the 5-bit mask 0x7C00, max is 31: a
// field of 31 gives 255, and 16 gives 4080/31 = 131.
int ExpandChannel(std::uint32_t value, std::uint32_t mask) {
    if (!mask) return 0;
    std::uint32_t max = mask >> ShiftOf(mask);
    return int(((value & mask) >> ShiftOf(mask)) * 255 / max);
}

// Inverse of ExpandChannel, rounded to the nearest step. 131 gives (4061+127)/255 = 16, which is
// the field the example above started from. A zero mask gives 0.
std::uint32_t PackChannel(int value, std::uint32_t mask) {
    std::uint32_t max = mask >> ShiftOf(mask);
    return ((std::uint32_t(value) * max + 127) / 255) << ShiftOf(mask);
}

// Where pixel x of a row of 1, 4 or 8 bits per pixel sits: its byte and
// the shift of its bits within that byte.
std::pair<int, int> PackedPosition(int x, int bpp) {
    // The leftmost pixel takes the high bits. At 4 bpp, x=3 is in byte 1 at shift 0. At 1 bpp, x=0
    // is at shift 7. At 8 bpp the shift is always 0.
    int perByte = 8 / bpp;
    return {x / perByte, 8 - bpp * (x % perByte + 1)};
}

// Converts one DIB row of `width` pixels into 0xFFRRGGBB pixels. The top byte is always forced to
// FF, so no alpha is ever read from a row.
void ReadRow(const std::uint8_t* row, int width, int bpp, const std::vector<RGBQUAD>& colors, Masks m,
             std::uint32_t* out) {
    // The true-colour rows of pictures and skins, each in a loop of its own.
    if (bpp == 24) {
        // 24-bit pixels are stored blue, green, red, with no fourth byte.
        for (int x = 0; x < width; ++x)
            out[x] = 0xFF000000u | (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x];
        return;
    }
    // The OR replaces the row's fourth byte with FF whatever it held.
    if (bpp == 32 && m.r == 0xFF0000) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);
            out[x] = 0xFF000000u | v;
        }
        return;
    }
    // Masks: eight pixels a byte, each one of the table's two colours.
    if (bpp == 1) {
        // A 1-bit table missing either entry reads that index as black.
        const std::uint32_t pixels[2] = {colors.size() > 0 ? QuadPixel(colors[0]) : 0xFF000000u,
                                         colors.size() > 1 ? QuadPixel(colors[1]) : 0xFF000000u};
        for (int x = 0; x < width; ++x) out[x] = pixels[(row[x >> 3] >> (7 - (x & 7))) & 1];
        return;
    }
    for (int x = 0; x < width; ++x) {
        switch (bpp) {
            case 4:
            case 8: {
                auto [byte, shift] = PackedPosition(x, bpp);
                size_t index = (row[byte] >> shift) & ((1 << bpp) - 1);
                // An index past the end of the table, such as from a short biClrUsed table, reads
                // as black.
                out[x] = index < colors.size() ? QuadPixel(colors[index]) : 0xFF000000u;
                break;
            }
            case 16: {
                // 16-bit pixels are assembled little-endian from two bytes.
                std::uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
                out[x] = 0xFF000000u | (ExpandChannel(v, m.r) << 16) | (ExpandChannel(v, m.g) << 8) |
                         ExpandChannel(v, m.b);
                break;
            }
            default: {  // 32 bits of other channel masks
                std::uint32_t v;
                std::memcpy(&v, row + 4 * x, 4);
                out[x] = 0xFF000000u | (ExpandChannel(v, m.r) << 16) | (ExpandChannel(v, m.g) << 8) |
                         ExpandChannel(v, m.b);
            }
        }
    }
}

// Inverse of ReadRow, writing one row of bytes. Rows of 8 bits or fewer are zeroed over their full
// padded length first, because indices are ORed into place. 24-bit padding bytes are left as they
// were.
void WriteRow(const std::uint32_t* in, int width, int bpp, const std::vector<RGBQUAD>& colors, Masks m,
              std::uint8_t* row) {
    if (bpp <= 8) std::memset(row, 0, size_t(DibRowBytes(width, bpp)));
    if (bpp == 24) {
        for (int x = 0; x < width; ++x) {
            row[3 * x] = std::uint8_t(in[x]);
            row[3 * x + 1] = std::uint8_t(in[x] >> 8);
            row[3 * x + 2] = std::uint8_t(in[x] >> 16);
        }
        return;
    }
    if (bpp == 32 && m.r == 0xFF0000) {
        for (int x = 0; x < width; ++x) {
            // The fourth byte is always written as 0.
            const std::uint32_t v = in[x] & 0xFFFFFF;
            std::memcpy(row + 4 * x, &v, 4);
        }
        return;
    }
    // A row's runs of one colour (a mask's, a fill's) look the nearest
    // entry of the table up once.
    std::uint32_t lastColour = 0;
    // -1 forces a lookup on the first pixel. The cached colour compares RGB only, so pixels
    // differing only in their top byte share a lookup.
    int lastIndex = -1;
    if (bpp == 1) {
        for (int x = 0; x < width; ++x) {
            if (lastIndex < 0 || (in[x] & 0xFFFFFFu) != lastColour) {
                lastColour = in[x] & 0xFFFFFFu;
                lastIndex = NearestIndex(in[x], colors);
            }
            // The index must fit in one bit; 1-bit tables here hold at most two entries
            // (ColorCount, StandardColors).
            row[x >> 3] |= std::uint8_t(lastIndex << (7 - (x & 7)));
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        std::uint32_t p = in[x];
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        switch (bpp) {
            case 4:
            case 8: {
                if (lastIndex < 0 || (p & 0xFFFFFFu) != lastColour) {
                    lastColour = p & 0xFFFFFFu;
                    lastIndex = NearestIndex(p, colors);
                }
                auto [byte, shift] = PackedPosition(x, bpp);
                row[byte] |= std::uint8_t(lastIndex << shift);
                break;
            }
            case 16: {
                std::uint32_t v = PackChannel(r, m.r) | PackChannel(g, m.g) | PackChannel(b, m.b);
                row[2 * x] = std::uint8_t(v);
                row[2 * x + 1] = std::uint8_t(v >> 8);
                break;
            }
            default: {  // 32 bits of other channel masks
                std::uint32_t v = PackChannel(r, m.r) | PackChannel(g, m.g) | PackChannel(b, m.b);
                std::memcpy(row + 4 * x, &v, 4);
            }
        }
    }
}

// With BI_BITFIELDS, the three masks sit in the first 12 bytes of the colour table. Otherwise
// 16-bit rows are 5-5-5 and 32-bit rows are 8-8-8.
Masks MasksOf(const BITMAPINFO* info) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biCompression == BI_BITFIELDS) {
        DWORD masks[3];
        std::memcpy(masks, info->bmiColors, sizeof masks);
        return {masks[0], masks[1], masks[2]};
    }
    if (h.biBitCount == 16) return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

// Depths above 8 bits have no table. A biClrUsed of 0 means a full 2^bpp table, and larger counts
// are capped: 8 bpp with 300 gives 256.
int ColorCount(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8) return 0;
    return h.biClrUsed ? int(std::min<DWORD>(h.biClrUsed, 1u << h.biBitCount)) : 1 << h.biBitCount;
}

// The caller's BITMAPINFO must hold that many entries.
std::vector<RGBQUAD> ColorsOf(const BITMAPINFO* info) {
    int n = ColorCount(info->bmiHeader);
    return std::vector<RGBQUAD>(info->bmiColors, info->bmiColors + n);
}

// The colour table GetDIBits reports for a depth when the bitmap has none of
// its own: black and white, the 16 VGA colours, or those followed by a
// 6x6x6 cube and greys.
std::vector<RGBQUAD> StandardColors(int bpp) {
    std::vector<RGBQUAD> c;
    if (bpp == 1) return {{0, 0, 0, 0}, {255, 255, 255, 0}};
    if (bpp == 4) {
        const COLORREF vga[16] = {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                                  RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                                  RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                                  RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
        for (COLORREF v : vga) c.push_back({GetBValue(v), GetGValue(v), GetRValue(v), 0});
        return c;
    }
    c = StandardColors(4);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) c.push_back({BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0});
    for (int i = 0; c.size() < 256; ++i) {
        BYTE v = BYTE(i * 255 / 39);
        c.push_back({v, v, v, 0});
    }
    return c;
}

// Whether the GDI makes a bitmap of this size; when not, the caller fails
// with the reason left for GetLastError.
bool SizeAllowed(std::int64_t width, std::int64_t height) {
    if (BitmapSizeAllowed(width, height)) return true;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
}

// The image is at least 1x1 and always 32-bit. bitsPixel only records the depth that callers
// report.
std::unique_ptr<Bitmap> NewBitmap(int width, int height, int bitsPixel) {
    auto b = std::make_unique<Bitmap>();
    b->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    // Black once used: a bitmap never drawn on (a screen DC's, taken to
    // measure text) never has its memory touched.
    b->paintBeforeUse = [](QImage& image) { image.fill(0xFF000000u); };
    b->bitsPixel = bitsPixel;
    return b;
}

// Image rows <-> DIB bytes in the layout of `info` (bottom-up for a positive
// height), lines [start, start + lines) counted from the bottom for
// bottom-up DIBs as the platform counts them.
void ImageToDib(const QImage& image, const BITMAPINFO* info, const std::vector<RGBQUAD>& colors, UINT start,
                UINT lines, std::uint8_t* bits) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int width = std::min<int>(h.biWidth, image.width());
    int rows = std::abs(h.biHeight);
    int rowBytes = DibRowBytes(h.biWidth, h.biBitCount);
    Masks m = MasksOf(info);
    std::vector<std::uint32_t> line(size_t(std::max(h.biWidth, 1)), 0xFF000000u);
    for (UINT i = 0; i < lines; ++i) {
        int dibRow = int(start + i);
        int y = h.biHeight > 0 ? rows - 1 - dibRow : dibRow;
        if (y < 0 || y >= image.height()) continue;
        std::memcpy(line.data(), image.constScanLine(y), size_t(width) * 4);
        WriteRow(line.data(), h.biWidth, h.biBitCount, colors, m, bits + size_t(i) * rowBytes);
    }
}

// Reads each DIB row in full, then copies only as many pixels as the image is wide; rows that map
// outside the image are skipped.
void DibToImage(const std::uint8_t* bits, const BITMAPINFO* info, const std::vector<RGBQUAD>& colors, UINT start,
                UINT lines, QImage& image) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int rows = std::abs(h.biHeight);
    int rowBytes = DibRowBytes(h.biWidth, h.biBitCount);
    int width = std::min<int>(h.biWidth, image.width());
    Masks m = MasksOf(info);
    std::vector<std::uint32_t> line(size_t(std::max(h.biWidth, 1)));
    for (UINT i = 0; i < lines; ++i) {
        int dibRow = int(start + i);
        int y = h.biHeight > 0 ? rows - 1 - dibRow : dibRow;
        if (y < 0 || y >= image.height()) continue;
        ReadRow(bits + size_t(i) * rowBytes, h.biWidth, h.biBitCount, colors, m, line.data());
        std::memcpy(image.scanLine(y), line.data(), size_t(width) * 4);
    }
}

// What DibToImage makes of bytes that are all zero, without reading them:
// every pixel is what a zero pixel reads as (black, or the first colour of
// the table).
void ZeroDibToImage(const BITMAPINFO* info, const std::vector<RGBQUAD>& colors, QImage& image) {
    const std::uint8_t zeroPixel[4] = {};
    std::uint32_t pixel = 0;
    ReadRow(zeroPixel, 1, info->bmiHeader.biBitCount, colors, MasksOf(info), &pixel);
    image.fill(pixel);
}

// The bitmap's header and colour table, or its three BI_BITFIELDS masks, in the layout MasksOf and
// ColorsOf read.
BITMAPINFO InfoOf(const Bitmap& b) {
    BITMAPINFO info{};
    info.bmiHeader = b.header;
    std::copy(b.colors.begin(), b.colors.end(), info.bmiColors);
    return info;
}

// The sections whose bytes wait for the thread's drawing to be flushed: as
// the platform's batch, each thread's is its own, and it is flushed when it
// reaches its limit and when the thread ends.
constexpr std::size_t kBatchLimit = 64;
// Flush takes the list before walking it, so a section written during the walk is queued afresh
// rather than lost.
struct PendingDrawing {
    std::vector<HBITMAP> sections;
    ~PendingDrawing() { Flush(); }
    void Flush() {
        // A section deleted meanwhile owes nothing.
        for (HBITMAP section : std::exchange(sections, {}))
            if (Bitmap* b = FindBitmap(section)) b->CatchUpBytes();
    }
};

// One batch per thread, flushed by its destructor when the thread ends.
PendingDrawing& Pending() {
    thread_local PendingDrawing pending;
    return pending;
}

// Width must be positive. The height may have either sign, which picks top-down or bottom-up, but
// not zero. Only the six depths and uncompressed or bitfield rows pass.
bool ValidDibHeader(const BITMAPINFOHEADER& h) {
    static const int depths[] = {1, 4, 8, 16, 24, 32};
    return h.biWidth > 0 && h.biHeight != 0 && BitmapSizeAllowed(h.biWidth, h.biHeight) && std::find(std::begin(depths), std::end(depths), h.biBitCount) != std::end(depths) &&
           (h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS);
}

}  // namespace

// The deferred fill is cleared before it runs, so it runs at most once.
void Bitmap::PaintPutOff() {
    if (paintBeforeUse) std::exchange(paintBeforeUse, nullptr)(image);
}

// Rebuilds the image from the bytes only when they differ from the last bytes read. A shared
// section's image is its bytes. While bytesBehind is set, the image holds drawing the bytes lack,
// so reading them back would erase it.
void Bitmap::PrepareForUse() {
    PaintPutOff();
    if (!dibSection || shared || bytesBehind || bits == readBits) return;
    BITMAPINFO info = InfoOf(*this);
    DibToImage(bits.data(), &info, colors, 0, UINT(std::abs(header.biHeight)), image);
    readBits = bits;
}

bool Bitmap::TrueColour() const {
    const BITMAPINFO info = InfoOf(*this);
    // Only these layouts read back exactly what WriteRow wrote, ignoring the forced top byte.
    return header.biBitCount == 24 || (header.biBitCount == 32 && MasksOf(&info).r == 0xFF0000);
}

// Called after drawing on the image. Sections of fewer bits get their bytes written at once.
// True-colour sections are queued once, on the first write since their last catch-up, and the
// batch is flushed at kBatchLimit entries.
void Bitmap::WrittenOn(HBITMAP self) {
    if (!dibSection || shared) return;
    if (!TrueColour()) return PushToDib();
    if (std::exchange(bytesBehind, true)) return;
    PendingDrawing& pending = Pending();
    pending.sections.push_back(self);
    if (pending.sections.size() >= kBatchLimit) pending.Flush();
}

void Bitmap::CatchUpBytes() {
    if (bytesBehind) PushToDib();
}

// bytesBehind is cleared first, so a section is never left flagged after a push.
void Bitmap::PushToDib() {
    bytesBehind = false;
    if (!dibSection || shared) return;
    BITMAPINFO info = InfoOf(*this);
    ImageToDib(image, &info, colors, 0, UINT(std::abs(header.biHeight)), bits.data());
    // True-colour bytes read back as the image holds them, so the image is
    // not read again until they change; fewer bits may not read back the same.
    if (TrueColour())
        readBits = bits;
    else
        readBits.clear();
}

}  // namespace gdi

using namespace gdi;

// The planes argument is ignored, and a bit count of 0 means 32. A zero side gives a 1x1
// monochrome bitmap. Initial bits use device-dependent rows padded to 16 bits: 10 pixels at 1 bit
// give (10+15)/16*2 = 2 bytes a row.
HBITMAP CreateBitmap(int width, int height, UINT, UINT bitCount, const void* bits) {
    if (width < 0 || height < 0 || !SizeAllowed(width, height)) return 0;
    if (width == 0 || height == 0) return AddBitmap(NewBitmap(1, 1, 1));
    auto b = NewBitmap(width, height, bitCount == 1 ? 1 : int(bitCount ? bitCount : 32));
    HBITMAP h = AddBitmap(std::move(b));
    if (bits) SetBitmapBits(h, DWORD(((std::int64_t(width) * (bitCount ? bitCount : 32) + 15) / 16) * 2 * height), bits);
    return h;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    DeviceContext* d = FindDC(dc);
    if (!d) return 0;
    Bitmap* current = SurfaceOf(*d);
    // Compatible with what the DC holds: a fresh memory DC holds the 1x1
    // monochrome bitmap, so its compatible bitmaps are monochrome.
    int bpp = current && d->memory && current->bitsPixel == 1 ? 1 : 32;
    if (width <= 0 || height <= 0 || !SizeAllowed(width, height)) return 0;
    return AddBitmap(NewBitmap(width, height, bpp));
}

// *bits is cleared first so that every failure leaves it null. The section handle and offset are
// ignored, and only DIB_RGB_COLORS tables are accepted.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (!SizeAllowed(h.biWidth, h.biHeight) || !ValidDibHeader(h)) return 0;
    auto b = NewBitmap(h.biWidth, std::abs(h.biHeight), h.biBitCount);
    b->dibSection = true;
    b->header = h;
    b->header.biSize = sizeof(BITMAPINFOHEADER);
    // biSizeImage is recomputed from the layout, whatever the caller passed.
    b->header.biSizeImage = DWORD(DibRowBytes(h.biWidth, h.biBitCount) * std::abs(h.biHeight));
    b->colors = ColorsOf(info);
    if (h.biCompression == BI_BITFIELDS) {
        // A bitfield section keeps its three masks where MasksOf reads them back through InfoOf.
        b->colors.assign(info->bmiColors, info->bmiColors + 3);
    }
    b->bits.resize(b->header.biSizeImage);  // zero as the system gives them
    b->paintBeforeUse = nullptr;  // the pixels are made from the bytes
    // Top-down BI_RGB 32-bit rows already match the image format, so the image views the byte
    // vector directly. That vector must not be resized or reallocated afterwards.
    if (h.biBitCount == 32 && h.biCompression == BI_RGB && h.biHeight < 0) {
        b->image = QImage(b->bits.data(), h.biWidth, -h.biHeight, h.biWidth * 4, QImage::Format_RGB32);
        b->shared = true;
    } else {
        const BITMAPINFO layout = InfoOf(*b);
        ZeroDibToImage(&layout, b->colors, b->image);
        // Equal to `bits`, so PrepareForUse does not convert again until the caller writes to the
        // bytes.
        b->readBits.resize(b->bits.size());  // the same zero bytes
    }
    // Taken before the move; moving the owner does not move the vector's storage.
    void* data = b->bits.data();
    HBITMAP handle = AddBitmap(std::move(b));
    // A section the table could not keep was destroyed with its bytes.
    if (bits && handle) *bits = data;
    return handle;
}

void gdi::FlushDrawing() { Pending().Flush(); }

BOOL GdiFlush() {
    FlushDrawing();
    return TRUE;
}

// Always a 32-bit device-dependent bitmap, whatever depth the header gives. Rows are set only with
// CBM_INIT and both pointers present.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header || !SizeAllowed(header->biWidth, header->biHeight)) return 0;
    HBITMAP b = CreateBitmap(header->biWidth, std::abs(header->biHeight), 1, 32, nullptr);
    if (b && (init & CBM_INIT) && bits && info) SetDIBits(dc, b, 0, UINT(std::abs(header->biHeight)), bits, info, usage);
    return b;
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
    // Flushing first clears bytesBehind on queued sections, so PrepareForUse then picks up bytes
    // the caller has written since.
    FlushDrawing();
    Bitmap* b = FindBitmap(bitmap);
    if (!b || !info) return 0;
    b->PrepareForUse();
    BITMAPINFOHEADER& h = info->bmiHeader;
    // Query form: no buffer and a bit count of 0 fill in the header and return 1.
    if (!bits && h.biBitCount == 0) {
        h.biWidth = b->image.width();
        h.biHeight = b->image.height();
        h.biPlanes = 1;
        h.biBitCount = WORD(b->dibSection ? b->header.biBitCount : b->bitsPixel == 1 ? 1 : 32);
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(DibRowBytes(h.biWidth, h.biBitCount) * h.biHeight);
        return 1;
    }
    if (!ValidDibHeader(h)) return 0;
    std::vector<RGBQUAD> colors;
    if (h.biBitCount <= 8) {
        // A section's own table is used when the depths match, otherwise the standard one. It is
        // padded with black to a full 2^bpp entries and written back into `info`.
        colors = b->dibSection && b->header.biBitCount == h.biBitCount ? b->colors : StandardColors(h.biBitCount);
        colors.resize(size_t(1) << h.biBitCount);
        std::copy(colors.begin(), colors.end(), info->bmiColors);
        h.biClrUsed = 0;
    }
    h.biSizeImage = DWORD(DibRowBytes(h.biWidth, h.biBitCount) * std::abs(h.biHeight));
    // With no buffer, the requested count is returned without clamping it to the height.
    if (!bits) return int(lines);
    UINT rows = UINT(std::abs(h.biHeight));
    if (start >= rows) return 0;
    lines = std::min(lines, rows - start);
    ImageToDib(b->image, info, colors, start, lines, static_cast<std::uint8_t*>(bits));
    return int(lines);
}

// The bitmap is brought up to date before the rows are overwritten, so the rows not written keep
// the section's current pixels.
int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
    Bitmap* b = FindBitmap(bitmap);
    if (!b || !info || !bits || !ValidDibHeader(info->bmiHeader)) return 0;
    UINT rows = UINT(std::abs(info->bmiHeader.biHeight));
    if (start >= rows) return 0;
    lines = std::min(lines, rows - start);
    b->PrepareForUse();
    DibToImage(static_cast<const std::uint8_t*>(bits), info, ColorsOf(info), start, lines, b->image);
    // A monochrome device bitmap is thresholded over the whole image, not just the rows written.
    if (b->bitsPixel == 1 && !b->dibSection)
        for (int y = 0; y < b->image.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(b->image.scanLine(y));
            for (int x = 0; x < b->image.width(); ++x) row[x] = NearestMono(row[x]);
        }
    // Rewrites a section's bytes from the image; PushToDib returns early for any other bitmap.
    b->PushToDib();
    return int(lines);
}

namespace {

// Device-dependent rows: top-down, padded to 16 bits, 1 bit per pixel for a
// monochrome bitmap and 32 bits otherwise.
BITMAPINFO DdbLayout(const Bitmap& b) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = b.image.width();
    info.bmiHeader.biHeight = -b.image.height();
    info.bmiHeader.biBitCount = WORD(b.bitsPixel == 1 ? 1 : 32);
    info.bmiColors[1] = {255, 255, 255, 0};
    return info;
}

// A mono width of 10 gives 2 bytes; 32-bit width 3 gives 12.
int DdbRowBytes(const Bitmap& b) { return ((b.image.width() * (b.bitsPixel == 1 ? 1 : 32) + 15) / 16) * 2; }

}  // namespace

// With no buffer, returns the full size. Otherwise copies the first ddbRow bytes of each DIB row
// until `size` runs out, with the last row possibly cut short, and returns the number of bytes
// copied.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits) {
    Bitmap* b = FindBitmap(bitmap);
    if (!b) return 0;
    b->PrepareForUse();
    BITMAPINFO info = DdbLayout(*b);
    int ddbRow = DdbRowBytes(*b), dibRow = DibRowBytes(b->image.width(), info.bmiHeader.biBitCount);
    LONG total = ddbRow * b->image.height();
    if (!bits) return total;
    std::vector<std::uint8_t> dib(size_t(dibRow) * b->image.height());
    ImageToDib(b->image, &info, StandardColors(1), 0, UINT(b->image.height()), dib.data());
    LONG copied = 0;
    for (int y = 0; y < b->image.height() && copied < size; ++y) {
        LONG n = std::min<LONG>(ddbRow, size - copied);
        std::memcpy(static_cast<std::uint8_t*>(bits) + copied, dib.data() + size_t(y) * dibRow, size_t(n));
        copied += n;
    }
    return copied;
}

// Only whole rows are taken: size 5 with 2-byte rows sets 2 rows and returns 4. Rows below those
// keep their pixels, because DibToImage reads only `rows` lines.
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
    Bitmap* b = FindBitmap(bitmap);
    if (!b || !bits) return 0;
    BITMAPINFO info = DdbLayout(*b);
    int ddbRow = DdbRowBytes(*b), dibRow = DibRowBytes(b->image.width(), info.bmiHeader.biBitCount);
    int rows = std::min<int>(b->image.height(), int(size / DWORD(ddbRow)));
    std::vector<std::uint8_t> dib(size_t(dibRow) * b->image.height(), 0);
    for (int y = 0; y < rows; ++y)
        std::memcpy(dib.data() + size_t(y) * dibRow, static_cast<const std::uint8_t*>(bits) + size_t(y) * ddbRow,
                    size_t(ddbRow));
    b->PrepareForUse();
    DibToImage(dib.data(), &info, StandardColors(1), 0, UINT(rows), b->image);
    b->PushToDib();
    return LONG(rows * ddbRow);
}

// A known bitmap always reports a dimension of 0 by 0.
BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size) {
    if (!FindBitmap(bitmap) || !size) return FALSE;
    *size = {0, 0};
    return TRUE;
}

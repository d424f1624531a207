// Skin bitmap transforms. The mirror and flip swap pixels of the 24-bit rows
// in place; the quarter turns read the source as a 32-bit bottom-up DIB, as
// the painters that use them expect of the platform's bitmaps.
#include "skin/SkinBitmaps.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>


namespace {

// Pixels are stored in blue, green, red order, as the writes in Rotate show.
constexpr int kBytesPerPixel = 3;

// Each row is reached through ScanLine rather than as one block, because the pixels are addressed
// row by row.
Byte* Pixel(TBitmap* bitmap, int x, int y) { return static_cast<Byte*>(bitmap->ScanLine(y)) + x * kBytesPerPixel; }

// Builds a 24-bit result of the given size row by row and assigns it back.
void Rebuild(TBitmap* bitmap, int width, int height, const std::function<void(Byte* targetRow, int y)>& fill) {
    // Assign copies the result into the caller's bitmap, and unique_ptr frees the temporary copy.
    auto result = std::make_unique<TBitmap>();
    result->SetPixelFormat(pf24bit);
    result->SetSize(width, height);
    for (int y = 0; y < height; ++y) fill(static_cast<Byte*>(result->ScanLine(y)), y);
    bitmap->Assign(result.get());
}

// The source pixels through GetDIBits: 32 bits each, bottom row first.
std::vector<RGBQUAD> DeviceIndependentPixels(TBitmap* bitmap) {
    // A positive biHeight asks for bottom-up rows.
    BITMAPINFO info{};
    info.bmiHeader.biWidth = bitmap->Width();
    info.bmiHeader.biHeight = bitmap->Height();
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // width * height is multiplied in size_t, one RGBQUAD per pixel.
    std::vector<RGBQUAD> pixels(static_cast<std::size_t>(bitmap->Width()) * bitmap->Height());
    HDC dc = CreateCompatibleDC(0);
    GetDIBits(dc, bitmap->Handle(), 0, static_cast<UINT>(bitmap->Height()), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    return pixels;
}

void Rotate(TBitmap* bitmap, bool clockwise) {
    const int width = bitmap->Width(), height = bitmap->Height();
    const std::vector<RGBQUAD> source = DeviceIndependentPixels(bitmap);
    // The target's width and height are the source's height and width swapped.
    Rebuild(bitmap, height, width, [&](Byte* targetRow, int y) {
        for (int x = 0; x < height; ++x) {
            // Clockwise, target (x, y) takes source (y, height-1-x). For a 4×2 source, target (0,
            // 0) takes source (0, 1), its bottom-left pixel.
            const int sourceX = clockwise ? y : width - 1 - y;
            const int sourceY = clockwise ? height - 1 - x : x;
            // height-1-sourceY turns the top-down y into the bottom-up DIB row.
            const RGBQUAD& pixel = source[static_cast<std::size_t>(height - 1 - sourceY) * width + sourceX];
            Byte* target = targetRow + x * kBytesPerPixel;
            target[0] = pixel.rgbBlue;
            target[1] = pixel.rgbGreen;
            target[2] = pixel.rgbRed;
        }
    });
}

}  // namespace

// Pure magenta (blue 255, green 0, red 255) is the key colour. The replacement's components are
// written in the same blue-first order.
void ReplaceKeyColour(TBitmap* bitmap, COLORREF colour) {
    // Forcing 24 bits makes the three-byte stride in Pixel hold.
    bitmap->SetPixelFormat(pf24bit);
    const int width = bitmap->Width();
    for (int y = 0; y < bitmap->Height(); ++y) {
        Byte* row = Pixel(bitmap, 0, y);
        for (int x = 0; x < width; ++x) {
            Byte* pixel = row + x * kBytesPerPixel;
            if (pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255) {
                pixel[0] = GetBValue(colour);
                pixel[1] = GetGValue(colour);
                pixel[2] = GetRValue(colour);
            }
        }
    }
}

void MirrorBitmap(TBitmap* bitmap) {
    bitmap->SetPixelFormat(pf24bit);
    const int width = bitmap->Width();
    for (int y = 0; y < bitmap->Height(); ++y) {
        Byte* row = Pixel(bitmap, 0, y);
        // Swaps pixel pairs moving inwards; the middle pixel of an odd width stays.
        for (int left = 0, right = width - 1; left < right; ++left, --right)
            std::swap_ranges(row + left * kBytesPerPixel, row + (left + 1) * kBytesPerPixel, row + right * kBytesPerPixel);
    }
}

void FlipBitmap(TBitmap* bitmap) {
    bitmap->SetPixelFormat(pf24bit);
    const std::size_t rowBytes = std::size_t(bitmap->Width()) * kBytesPerPixel;
    // Swaps whole rows moving inwards; the middle row of an odd height stays.
    for (int top = 0, bottom = bitmap->Height() - 1; top < bottom; ++top, --bottom) {
        Byte* topRow = Pixel(bitmap, 0, top);
        std::swap_ranges(topRow, topRow + rowBytes, Pixel(bitmap, 0, bottom));
    }
}

void RotateBitmapLeft(TBitmap* bitmap) { Rotate(bitmap, false); }

void RotateBitmapRight(TBitmap* bitmap) { Rotate(bitmap, true); }

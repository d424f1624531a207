// JPEG files written and read by libjpeg itself, beside the program's own
// reader: pictures in several scans (progressive, or one scan a colour) as
// cameras and editors write them, and what the library works through to
// show one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <csetjmp>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/ui/graphic.h"

namespace jpeg_scans {

struct Errors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

inline void Jump(j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1); }
inline void Quiet(j_common_ptr, int) {}

}  // namespace jpeg_scans

// How a file's scans are laid out.
enum class JpegScans { Progressive, ComponentByComponent };

// The 24-bit bitmap as a JPEG of the given layout.
inline std::string JpegInScans(TBitmap* bitmap, JpegScans scans, int quality = 90) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(bitmap->Width());
    info.image_height = JDIMENSION(bitmap->Height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    std::vector<jpeg_scan_info> script(3);
    if (scans == JpegScans::Progressive) {
        jpeg_simple_progression(&info);
    } else {
        for (int c = 0; c < 3; ++c) script[std::size_t(c)] = {1, {c, 0, 0, 0}, 0, 63, 0, 0};
        info.scan_info = script.data();
        info.num_scans = 3;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = static_cast<JSAMPROW>(bitmap->ScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

// What the library works through to show the JPEG at `shown` pixels or
// more: every pixel where it gathers several scans before showing one,
// else the fewest eighths of each side that cover `shown`. Zero where it
// reads no picture from the bytes.
inline std::uint64_t JpegPixelsWorked(const std::string& bytes, int shownWidth, int shownHeight) {
    jpeg_decompress_struct info{};
    jpeg_scans::Errors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpeg_scans::Jump;
    errors.base.emit_message = jpeg_scans::Quiet;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const std::uint64_t width = info.image_width, height = info.image_height;
    std::uint64_t worked = width * height;
    if (!jpeg_has_multiple_scans(&info)) {
        for (unsigned eighths = 1; eighths <= 8; ++eighths) {
            const std::uint64_t w = (width * eighths + 7) / 8, h = (height * eighths + 7) / 8;
            if ((w >= std::uint64_t(shownWidth) && h >= std::uint64_t(shownHeight)) || eighths == 8) {
                worked = w * h;
                break;
            }
        }
    }
    jpeg_destroy_decompress(&info);
    return worked;
}

// A phone's 12 MP photo (4000 x 3000) as a progressive JPEG: its left half
// blue, its right half green, both with a sensor's faint noise, so that the
// file is as large as a camera's and warrants no more pixels than a real one.
inline std::string ProgressivePhonePhoto() {
    std::unique_ptr<TBitmap> photo(TBitmap::Create());
    photo->SetPixelFormat(pf24bit);
    photo->SetSize(4000, 3000);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < 3000; ++y) {
        auto* row = static_cast<std::uint8_t*>(photo->ScanLine(y));
        for (int x = 0; x < 4000; ++x, row += 3) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const bool left = x < 2000;
            row[0] = std::uint8_t(left ? 255 - (noise & 15) : noise & 15);
            row[1] = std::uint8_t(left ? noise >> 8 & 15 : 255 - (noise >> 8 & 15));
            row[2] = std::uint8_t(noise >> 16 & 15);
        }
    }
    return JpegInScans(photo.get(), JpegScans::Progressive);
}

// JPEG files written and read by libjpeg itself, beside the program's own
// reader: pictures in several scans (progressive, or one scan a colour) as
// cameras and editors write them, and what the library works through to
// show one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <csetjmp>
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

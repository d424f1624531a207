// Photos as a shop's pictures come: a picture of two plain halves, and the
// picture read back from a file of one of the kinds phones and scanners
// write (JPEG, PNG, BMP).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"
#include "support/command_output.h"

// A 24-bit picture of `width` x `height`, its left half `left` and its
// right half `right`.
inline std::unique_ptr<TBitmap> TwoHalvesPhoto(int width, int height, TColor left, TColor right) {
    std::unique_ptr<TBitmap> photo(TBitmap::Create());
    photo->SetPixelFormat(pf24bit);
    photo->SetSize(width, height);
    photo->Canvas()->Brush()->SetColor(left);
    photo->Canvas()->FillRect(TRect(0, 0, width / 2, height));
    photo->Canvas()->Brush()->SetColor(right);
    photo->Canvas()->FillRect(TRect(width / 2, 0, width, height));
    return photo;
}

// The picture written to a file by a graphic `make` gives, and read back
// from it by another.
inline std::unique_ptr<TGraphic> ReadBackAs(const std::function<TGraphic*()>& make, TGraphic* picture) {
    TStringStream bytes("");
    {
        const std::unique_ptr<TGraphic> encoder(make());
        encoder->Assign(picture);
        encoder->SaveToStream(&bytes);
    }
    bytes.SetPosition(0);
    std::unique_ptr<TGraphic> read(make());
    read->LoadFromStream(&bytes);
    return read;
}

// A logo of 40 x 20 whose middle (x 10 to 29, y 5 to 14) is opaque red and
// whose surround is clear: a PNG with an alpha channel, written to `file`
// by Python (its script kept in `folder`) as other programs write one.
inline void WriteClearLogoPng(const std::string& folder, const std::string& file) {
    PythonOutput(folder + "write-png.py", R"(
import struct, sys, zlib
w, h = 40, 20
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
def pixel(x, y):
    return b'\xff\x00\x00\xff' if 10 <= x < 30 and 5 <= y < 15 else b'\x00\x00\x00\x00'
rows = b''.join(b'\x00' + b''.join(pixel(x, y) for x in range(w)) for y in range(h))
header = struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)
open(sys.argv[1], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows)) +
                              chunk(b'IEND', b''))
)", "'" + file + "'");
}

// Picture files of a few kilobytes whose headers claim pictures of many
// megapixels, as an attacker or a broken tool makes them, of every kind a
// report page holds: an icon holding a PNG or a bitmap, a progressive JPEG
// and a run-length BMP padded with zeros (so their bytes look like a
// photo's), enhanced and Windows metafiles holding a black-and-white
// bitmap; and the real pictures of the same kinds beside them (a scanned
// page, a small icon, a metafile holding a stamp).
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ui/graphic.h"
#include "tests/support/jpeg_header.h"
#include "tests/support/jpeg_scans.h"

namespace crafted {

inline void Put16(std::string& out, unsigned value) {
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}
inline void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
inline void Put32BigEndian(std::string& out, std::uint32_t value) {
    for (int shift : {24, 16, 8, 0}) out += char(value >> shift & 0xFF);
}

// A PNG chunk of `kind` holding `data`.
inline std::string PngChunk(const char* kind, const std::string& data) {
    std::string out;
    Put32BigEndian(out, std::uint32_t(data.size()));
    const std::string body = std::string(kind, 4) + data;
    out += body;
    Put32BigEndian(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return out;
}

// The PNG with a chunk of `kind` holding `data` right after its header
// (before any added so earlier).
inline std::string WithPngChunk(const std::string& png, const char* kind, const std::string& data) {
    return std::string(png).insert(33, PngChunk(kind, data));
}

// The rows of the seven passes of an interlaced PNG of `width` x `height`
// of `bits` a pixel, row y of the picture `row(y)`, each after its filter
// byte.
template <class Row>
std::string InterlacedRows(std::uint32_t width, std::uint32_t height, unsigned bits, Row row) {
    struct Pass {
        std::uint32_t column, row, across, down;
    };
    static constexpr Pass kPasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::string rows;
    for (const Pass& pass : kPasses) {
        if (pass.column >= width) continue;
        const std::uint32_t columns = (width - pass.column + pass.across - 1) / pass.across;
        for (std::uint32_t y = pass.row; y < height; y += pass.down) {
            const std::string whole = row(y);
            std::string part((columns * bits + 7) / 8, '\0');
            for (std::uint32_t i = 0; i < columns; ++i)
                for (unsigned b = 0; b < bits; ++b) {
                    const std::uint32_t from = (pass.column + i * pass.across) * bits + b, to = i * bits + b;
                    if (std::uint8_t(whole[from / 8]) >> (7 - from % 8) & 1) part[to / 8] = char(part[to / 8] | 0x80 >> (to % 8));
                }
            rows += '\0' + part;
        }
    }
    return rows;
}

// A PNG of `width` x `height` of the bit depth and colour type given,
// whose row y holds `row(y)` (its samples, after the row's filter byte),
// stored row after row or interlaced.
template <class Row>
std::string PngOf(std::uint32_t width, std::uint32_t height, unsigned depth, unsigned colourType, Row row,
                  bool interlaced = false) {
    std::string header;
    Put32BigEndian(header, width);
    Put32BigEndian(header, height);
    header += char(depth);
    header += char(colourType);
    header += std::string(2, '\0');
    header += char(interlaced ? 1 : 0);
    const unsigned samples[] = {1, 0, 3, 1, 2, 0, 4};
    std::string rows;
    if (interlaced)
        rows = InterlacedRows(width, height, depth * samples[colourType], row);
    else
        for (std::uint32_t y = 0; y < height; ++y) rows += '\0' + row(y);
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              uLong(rows.size()), 9);
    packed.resize(packedSize);
    return "\x89PNG\r\n\x1A\n" + PngChunk("IHDR", header) + PngChunk("IDAT", packed) + PngChunk("IEND", "");
}

// A black-and-white PNG of `width` x `height` whose row y holds `row(y)`
// (a bit a pixel, 0 black, after the row's filter byte).
template <class Row>
std::string BlackAndWhitePng(std::uint32_t width, std::uint32_t height, Row row) {
    return PngOf(width, height, 1, 0, row);
}

// A black-and-white PNG of `side` x `side`, every pixel black: its rows of
// zeros deflate to a few kilobytes.
inline std::string BlackPng(std::uint32_t side) {
    const std::string row((side + 7) / 8, '\0');
    return BlackAndWhitePng(side, side, [&row](std::uint32_t) { return row; });
}

// A page scanned in black and white: white paper under lines of words,
// black bars 80 rows high every 160 rows, a word of 400 pixels then a gap
// of 150 along each (at 600 dpi, a typed page's lines).
inline std::string ScannedPagePng(std::uint32_t width, std::uint32_t height) {
    const std::string paper((width + 7) / 8, '\xFF');
    std::string ink = paper;
    for (std::uint32_t x = 300; x + 400 < width; x += 550)
        for (std::uint32_t at = x; at < x + 400; ++at) ink[at / 8] = char(ink[at / 8] & ~(0x80 >> (at % 8)));
    return BlackAndWhitePng(width, height, [&](std::uint32_t y) { return y >= 300 && (y - 300) % 160 < 80 ? ink : paper; });
}

// An icon file of one entry (said to be 32 x 32) holding `png`.
inline std::string IconHolding(const std::string& png) {
    std::string out;
    for (unsigned word : {0u, 1u, 1u}) Put16(out, word);
    out += std::string("\x20\x20\x00\x00", 4);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, std::uint32_t(png.size()));
    Put32(out, 22);
    return out + png;
}

// A progressive JPEG of 8 x 8 grey pixels claiming `side` x `side`, padded
// after its start with comment segments of zeros to `paddedTo` bytes.
inline std::string PaddedProgressiveJpeg(int side, std::size_t paddedTo) {
    TBitmap grey;
    grey.SetPixelFormat(pf24bit);
    grey.SetSize(8, 8);
    grey.Canvas()->FillRect(TRect(0, 0, 8, 8));
    std::string jpeg = WithClaimedJpegSize(JpegInScans(&grey, JpegScans::Progressive), side, side);
    std::string padding;
    while (jpeg.size() + padding.size() + 4 < paddedTo) {
        const std::size_t length = std::min<std::size_t>(0xFFFF, paddedTo - jpeg.size() - padding.size() - 2);
        padding += "\xFF\xFE";
        padding += char(length >> 8);
        padding += char(length & 0xFF);
        padding += std::string(length - 2, '\0');
    }
    return jpeg.insert(2, padding);
}

// A run-length BMP (8 bits a pixel) of `side` x `side` whose only code ends
// the picture at once.
inline std::string RunLengthBmp(std::uint32_t side) {
    std::string out = "BM";
    Put32(out, 14 + 40 + 1024 + 2);
    Put32(out, 0);
    Put32(out, 14 + 40 + 1024);
    Put32(out, 40);
    Put32(out, side);
    Put32(out, side);
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 1);  // BI_RLE8
    Put32(out, 2);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    out += std::string(1024, '\0');
    return out + std::string("\x00\x01", 2);
}

// The header and colour table (0 black, 1 white) of a black-and-white
// bitmap of `side` x `side`, and its bottom-up rows, row y `row(y)`.
template <class Row>
std::string BlackAndWhiteDib(std::uint32_t side, Row row) {
    std::string dib;
    Put32(dib, 40);
    Put32(dib, side);
    Put32(dib, side);
    Put16(dib, 1);
    Put16(dib, 1);
    for (int i = 0; i < 6; ++i) Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 0x00FFFFFF);
    for (std::uint32_t y = 0; y < side; ++y) dib += row(y);
    return dib;
}

// Rows of zeros: every pixel black.
inline auto BlackRows(std::uint32_t side) {
    return [row = std::string((side + 31) / 32 * 4, '\0')](std::uint32_t) { return row; };
}

// The records drawing a bitmap in an enhanced metafile.
enum class MetafileBitmapRecord { StretchDibits, StretchBlt };

// An enhanced metafile of 100 x 100 whose one drawing record draws a
// black-and-white bitmap of `side` x `side` (row y `row(y)`, bottom-up)
// over all of it.
template <class Row>
std::string MetafileDrawingBitmap(std::uint32_t side, MetafileBitmapRecord record, Row row) {
    const std::string dib = BlackAndWhiteDib(side, row);
    const std::uint32_t bits = std::uint32_t(dib.size() - 48);
    std::string draw;
    if (record == MetafileBitmapRecord::StretchDibits) {
        Put32(draw, 81);  // EMR_STRETCHDIBITS
        Put32(draw, 80 + std::uint32_t(dib.size()));
        for (std::uint32_t v : {0u, 0u, 100u, 100u, 0u, 0u, 0u, 0u, side, side, 80u, 48u, 128u, bits, 0u, 0x00CC0020u,
                                100u, 100u})
            Put32(draw, v);
    } else {
        Put32(draw, 77);  // EMR_STRETCHBLT
        Put32(draw, 108 + std::uint32_t(dib.size()));
        for (std::uint32_t v : {0u, 0u, 100u, 100u, 0u, 0u, 100u, 100u, 0x00CC0020u, 0u, 0u, 0x3F800000u, 0u, 0u,
                                0x3F800000u, 0u, 0u, 0x00FFFFFFu, 0u, 108u, 48u, 156u, bits, side, side})
            Put32(draw, v);
    }
    draw += dib;
    std::string end;
    for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(end, v);
    std::string header;
    const std::uint32_t total = 108 + std::uint32_t(draw.size() + end.size());
    for (std::uint32_t v : {1u, 108u, 0u, 0u, 100u, 100u, 0u, 0u, 2646u, 2646u, 0x464D4520u, 0x10000u, total, 3u})
        Put32(header, v);
    Put32(header, 1);  // handles, reserved
    for (std::uint32_t v : {0u, 0u, 0u, 1024u, 768u, 270u, 203u, 0u, 0u, 0u, 270000u, 203000u}) Put32(header, v);
    return header + draw + end;
}

// A placeable Windows metafile of 100 x 100 pixels whose one drawing
// record stretches a black-and-white bitmap of `side` x `side` (row y
// `row(y)`, bottom-up) over all of it.
template <class Row>
std::string WindowsMetafileDrawingBitmap(std::uint32_t side, Row row) {
    const std::string dib = BlackAndWhiteDib(side, row);
    std::string placeable;
    for (unsigned word : {0xCDD7u, 0x9AC6u, 0u, 0u, 0u, 100u, 100u, 96u, 0u, 0u}) Put16(placeable, word);
    unsigned checksum = 0;
    for (std::size_t i = 0; i < placeable.size(); i += 2)
        checksum ^= static_cast<unsigned char>(placeable[i]) | static_cast<unsigned char>(placeable[i + 1]) << 8;
    Put16(placeable, checksum);
    const std::uint32_t drawWords = 3 + 2 + 1 + 8 + std::uint32_t(dib.size() / 2);
    std::string records;
    Put32(records, drawWords);
    Put16(records, 0x0F43);  // META_STRETCHDIB
    Put32(records, 0x00CC0020);
    Put16(records, 0);
    for (unsigned v : {side, side, 0u, 0u, 100u, 100u, 0u, 0u}) Put16(records, v);
    records += dib;
    Put32(records, 3);
    Put16(records, 0);
    std::string header;
    for (unsigned word : {1u, 9u, 0x0300u}) Put16(header, word);
    Put32(header, std::uint32_t((18 + records.size()) / 2));
    Put16(header, 0);
    Put32(header, drawWords);
    Put16(header, 0);
    return placeable + header + records;
}

// An enhanced metafile whose one drawing record stretches a black-and-white
// bitmap of `side` x `side` (its rows of zeros held whole) over 100 x 100.
inline std::string MetafileWithBitmap(std::uint32_t side) {
    return MetafileDrawingBitmap(side, MetafileBitmapRecord::StretchDibits, BlackRows(side));
}

// A run-length BMP claiming `side` x `side` as RunLengthBmp, its bytes
// padded with zeros between its colour table and its codes to `paddedTo`
// (so they look like a picture's).
inline std::string PaddedRunLengthBmp(std::uint32_t side, std::size_t paddedTo) {
    std::string bmp = RunLengthBmp(side);
    const std::size_t padding = paddedTo > bmp.size() ? paddedTo - bmp.size() : 0;
    bmp.insert(bmp.size() - 2, padding, '\0');
    std::string fields;
    Put32(fields, std::uint32_t(bmp.size()));
    bmp.replace(2, 4, fields);
    fields.clear();
    Put32(fields, std::uint32_t(bmp.size() - 2));
    bmp.replace(10, 4, fields);
    return bmp;
}

// An icon file of one entry holding a bitmap (a DIB of double height)
// whose header claims `side` x `side`, with no rows.
inline std::string IconClaimingBitmap(std::uint32_t side) {
    std::string dib;
    Put32(dib, 40);
    Put32(dib, side);
    Put32(dib, 2 * side);
    Put16(dib, 1);
    Put16(dib, 1);
    for (int i = 0; i < 6; ++i) Put32(dib, 0);
    std::string out;
    for (unsigned word : {0u, 1u, 1u}) Put16(out, word);
    out += std::string("\x00\x00\x00\x00", 4);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, std::uint32_t(dib.size()));
    Put32(out, 22);
    return out + dib;
}

}  // namespace crafted

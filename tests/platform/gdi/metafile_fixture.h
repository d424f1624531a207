// Metafiles written byte by byte for the playback tests: a placeable
// Windows metafile and an enhanced metafile of the same small picture (an
// ellipse, lines, Chinese text and a 2x2 bitmap), and the writers they are
// made with, so that a test can add or damage records.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/gdi/wingdi.h"

inline std::string Le(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
    return out;
}
inline std::string W16(int value) { return Le(std::uint16_t(value), 2); }
inline std::string D32(std::int64_t value) { return Le(std::uint32_t(value), 4); }

// A 2x2 24-bit bitmap, bottom-up: red and green on top, blue and yellow
// below; the header, then the rows.
inline std::string DibHeader() {
    return D32(40) + D32(2) + D32(2) + W16(1) + W16(24) + D32(0) + D32(16) + D32(0) + D32(0) + D32(0) + D32(0);
}
inline std::string DibRows() {
    const std::string blue("\xFF\x00\x00", 3), yellow("\x00\xFF\xFF", 3), red("\x00\x00\xFF", 3), green("\x00\xFF\x00", 3);
    return blue + yellow + std::string(2, '\0') + red + green + std::string(2, '\0');
}

class WmfWriter {
public:
    // A record of 16-bit parameters, in the order the file stores them.
    WmfWriter& Add(std::uint16_t function, std::initializer_list<int> words) {
        std::string params;
        for (int w : words) params += W16(w);
        return AddBytes(function, params);
    }
    WmfWriter& AddBytes(std::uint16_t function, std::string params) {
        if (params.size() % 2) params += '\0';
        records_ += D32(std::int64_t(3 + params.size() / 2)) + W16(function) + params;
        return *this;
    }
    // The placeable header, the metafile header and the records, ended.
    std::string Placeable(RECT bounds, int unitsPerInch, int objects) const {
        std::string head = D32(0x9AC6CDD7) + W16(0) + W16(bounds.left) + W16(bounds.top) + W16(bounds.right) +
                           W16(bounds.bottom) + W16(unitsPerInch) + D32(0);
        std::uint16_t checksum = 0;
        for (std::size_t i = 0; i < head.size(); i += 2)
            checksum ^= std::uint16_t(std::uint8_t(head[i]) | std::uint8_t(head[i + 1]) << 8);
        return head + W16(checksum) + Bits(objects);
    }
    std::string Bits(int objects) const {
        const std::string body = records_ + D32(3) + W16(0);
        return W16(1) + W16(9) + W16(0x0300) + D32(std::int64_t(9 + body.size() / 2)) + W16(objects) + D32(0) + W16(0) +
               body;
    }

private:
    std::string records_;
};

class EmfWriter {
public:
    EmfWriter& Add(std::uint32_t type, std::initializer_list<std::int64_t> fields) {
        std::string params;
        for (std::int64_t f : fields) params += D32(f);
        return AddBytes(type, params);
    }
    EmfWriter& AddBytes(std::uint32_t type, std::string params) {
        params.resize((params.size() + 3) & ~std::size_t(3), '\0');
        records_ += D32(type) + D32(std::int64_t(8 + params.size())) + params;
        ++count_;
        return *this;
    }
    // The header (frame in hundredths of a millimetre, a 1024x768 device of
    // 270x203 mm), the records, the end.
    std::string File(RECT frame, int handles) const {
        const std::string eof = D32(14) + D32(20) + D32(0) + D32(16) + D32(20);
        std::string header = D32(1) + D32(88) + D32(0) + D32(0) + D32(0) + D32(0) + D32(frame.left) + D32(frame.top) +
                             D32(frame.right) + D32(frame.bottom) + D32(0x464D4520) + D32(0x10000);
        header += D32(std::int64_t(88 + records_.size() + eof.size())) + D32(count_ + 2) + W16(handles) + W16(0) +
                  D32(0) + D32(0) + D32(0) + D32(1024) + D32(768) + D32(270) + D32(203);
        return header + records_ + eof;
    }

private:
    std::string records_;
    int count_ = 0;
};

// The picture as a placeable metafile: 400x200 units at 192 an inch, so
// 200x100 pixels, its window set to the bounds.
inline std::string SampleWmf() {
    WmfWriter w;
    w.Add(0x020B, {0, 0}).Add(0x020C, {200, 400});                           // window org, ext
    w.Add(0x02FA, {PS_SOLID, 6, 0, 0x0000, 0x00FF});                         // pen 0: blue, 6 units
    w.Add(0x02FC, {BS_SOLID, 0x00FF, 0x0000, 0}).Add(0x012D, {0}).Add(0x012D, {1});  // brush 1: red
    w.Add(0x0418, {180, 180, 20, 20});                                       // ellipse
    w.Add(0x02FA, {PS_SOLID, 4, 0, 0xA000, 0x0000}).Add(0x012D, {2});        // pen 2: green
    w.Add(0x01F0, {0});                                                      // delete the blue pen
    w.Add(0x0214, {20, 200}).Add(0x0213, {20, 380});                         // a line along the top
    w.Add(0x0325, {3, 200, 180, 290, 60, 380, 180});                         // a polyline below
    std::string font = W16(-48) + W16(0) + W16(0) + W16(0) + W16(FW_NORMAL) + std::string("\0\0\0", 3) +
                       char(GB2312_CHARSET) + std::string(4, '\0') + "宋体";
    w.AddBytes(0x02FB, font).Add(0x012D, {0});                               // font 0 (the freed slot)
    w.Add(0x0102, {TRANSPARENT}).Add(0x0209, {0, 0});                        // transparent, black text
    const std::string text = "维修";
    w.AddBytes(0x0521, W16(int(text.size())) + text + W16(90) + W16(200));   // TextOut at (200, 90)
    w.AddBytes(0x0F43, D32(SRCCOPY) + W16(DIB_RGB_COLORS) + W16(2) + W16(2) + W16(0) + W16(0) + W16(40) + W16(60) +
                           W16(150) + W16(320) + DibHeader() + DibRows());   // the bitmap at (320,150) 60x40
    return w.Placeable(RECT{0, 0, 400, 200}, 192, 3);
}

// The same picture as an enhanced metafile: its frame 200x100 pixels of
// the header's device, the window 400x200 on a 200x100 viewport.
inline std::string SampleEmf() {
    EmfWriter e;
    e.Add(17, {MM_ANISOTROPIC}).Add(9, {400, 200}).Add(11, {200, 100});     // map mode, window ext, viewport ext
    e.Add(38, {1, PS_SOLID, 6, 0, 0xFF0000});                                // pen 1: blue
    e.Add(39, {2, BS_SOLID, 0x0000FF, 0}).Add(37, {1}).Add(37, {2});         // brush 2: red
    e.Add(42, {20, 20, 180, 180});                                           // ellipse
    e.Add(38, {3, PS_SOLID, 4, 0, 0x00A000}).Add(37, {3}).Add(40, {1});      // pen 3: green; the blue one freed
    e.Add(27, {200, 20}).Add(54, {380, 20});                                 // a line along the top
    e.AddBytes(87, D32(0) + D32(0) + D32(0) + D32(0) + D32(3) + W16(200) + W16(180) + W16(290) + W16(60) + W16(380) +
                       W16(180));                                            // polyline16
    std::string font = D32(4) + D32(-48) + D32(0) + D32(0) + D32(0) + D32(FW_NORMAL) + std::string("\0\0\0", 3) +
                       char(GB2312_CHARSET) + std::string(4, '\0');
    const std::u16string face = u"宋体";
    for (char16_t c : face) font += W16(c);
    font.resize(12 + 28 + 64, '\0');
    e.AddBytes(82, font).Add(37, {4});                                       // font 4
    e.Add(18, {TRANSPARENT}).Add(24, {0});                                   // transparent, black text
    const std::u16string text = u"维修";
    std::string chars;
    for (char16_t c : text) chars += W16(c);
    // Bounds, graphics mode, scales, then the text: reference, count,
    // string offset, options, rectangle, advances offset (none).
    e.AddBytes(84, D32(0) + D32(0) + D32(0) + D32(0) + D32(1) + D32(0) + D32(0) + D32(200) + D32(90) +
                       D32(std::int64_t(text.size())) + D32(76) + D32(0) + D32(0) + D32(0) + D32(0) + D32(0) + D32(0) +
                       chars);
    // Stretch-DIB: bounds, destination, source, the bitmap's parts, usage,
    // operation, destination size.
    e.AddBytes(81, D32(0) + D32(0) + D32(0) + D32(0) + D32(320) + D32(150) + D32(0) + D32(0) + D32(2) + D32(2) + D32(80) +
                       D32(40) + D32(120) + D32(16) + D32(DIB_RGB_COLORS) + D32(SRCCOPY) + D32(60) + D32(40) +
                       DibHeader() + DibRows());
    // 200x100 pixels of the 1024x768 device of 270x203 mm.
    return e.File(RECT{0, 0, 200 * 27000 / 1024, 100 * 20300 / 768}, 5);
}

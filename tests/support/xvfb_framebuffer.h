// The screen as the X server holds it, read from Xvfb's own framebuffer
// file (Xvfb -fbdir DIR keeps the screen in DIR/Xvfb_screen0, an XWD image
// it writes into as it draws): a reader that runs nothing of the program,
// so it sees what a user would see even while the program is busy. The
// real-window entries start Xvfb with -fbdir and name the folder in
// SERVIORA_XVFB_FBDIR.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/windef.h"

class XvfbFramebuffer {
public:
    // The screen now, or nothing when there is no readable framebuffer file.
    static std::optional<XvfbFramebuffer> Read() {
        const char* folder = std::getenv("SERVIORA_XVFB_FBDIR");
        if (!folder) return std::nullopt;
        std::ifstream in(std::string(folder) + "/Xvfb_screen0", std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        XvfbFramebuffer shot;
        if (!shot.Parse(bytes)) return std::nullopt;
        return shot;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixel at a screen point as RGB (0 off the screen).
    COLORREF Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
        const std::uint32_t v = pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
        return RGB(Channel(v, redMask_), Channel(v, greenMask_), Channel(v, blueMask_));
    }

private:
    static std::uint32_t BigEndian(const std::vector<unsigned char>& b, std::size_t at) {
        return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
    }
    static int Channel(std::uint32_t v, std::uint32_t mask) {
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        return int((v & mask) >> shift) & 0xFF;
    }

    // The XWD header: 25 big-endian words, the window name up to its size,
    // 12 bytes per colour, then the rows of 32-bit pixels.
    bool Parse(const std::vector<unsigned char>& b) {
        constexpr std::size_t words = 25;
        if (b.size() < words * 4) return false;
        const auto word = [&](int i) { return BigEndian(b, std::size_t(i) * 4); };
        const std::uint64_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7),
                            bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
        redMask_ = word(14);
        greenMask_ = word(15);
        blueMask_ = word(16);
        if (headerSize < words * 4 || bitsPerPixel != 32 || width == 0 || height == 0 || width > 16384 ||
            height > 16384 || bytesPerLine < width * 4)
            return false;
        const std::uint64_t start = headerSize + colours * 12;
        if (colours > b.size() || start + bytesPerLine * height > b.size()) return false;
        width_ = int(width);
        height_ = int(height);
        pixels_.resize(std::size_t(width * height));
        for (std::uint64_t y = 0; y < height; ++y)
            for (std::uint64_t x = 0; x < width; ++x) {
                const std::size_t at = std::size_t(start + y * bytesPerLine + x * 4);
                const std::uint32_t little = std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 |
                                             std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24;
                pixels_[std::size_t(y * width + x)] = byteOrder == 0 ? little : BigEndian(b, at);
            }
        return true;
    }

    int width_ = 0, height_ = 0;
    std::uint32_t redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// Reading PDF files back with poppler's command-line tools.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_output.h"

// The "Pages:" line of a pdfinfo report; 0 without one.
inline int PageCount(const std::string& report) {
    const std::size_t at = report.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(report.c_str() + at + 6);
}

// A binary PPM as pdftoppm writes it: its size and RGB bytes.
struct Pixmap {
    int width = 0, height = 0;
    std::string rgb;
    bool Dark(int x, int y) const {
        const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + (static_cast<std::size_t>(y) * width + x) * 3;
        return p[0] < 80 && p[1] < 80 && p[2] < 80;
    }
};

inline Pixmap ReadPpm(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Pixmap pixmap;
    in >> magic >> pixmap.width >> pixmap.height >> maxValue;
    in.get();
    pixmap.rgb.assign(std::istreambuf_iterator<char>(in), {});
    return pixmap;
}

// The first page of a PDF file rendered at `dpi` through the PPM file `stem`.ppm.
inline Pixmap RenderFirstPage(const std::string& file, int dpi, const std::string& stem) {
    CommandOutput("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile '" + file + "' '" + stem + "'");
    return ReadPpm(stem + ".ppm");
}

// Whether poppler's tools are there to read PDF files back; a test needing
// them fails without them: `make test` installs them.
inline testing::AssertionResult PopplerInstalled() {
    for (const char* tool : {"pdfimages", "pdftotext", "pdftoppm", "pdffonts"})
        if (CommandOutput(std::string("command -v ") + tool).empty())
            return testing::AssertionFailure() << tool << " is missing: tools/install-deps installs poppler-utils";
    return testing::AssertionSuccess();
}

// The pictures a PDF file holds, as pdfimages lists them.
struct PdfImage {
    int page = 0, width = 0, height = 0;
    std::string encoding;
};

inline std::vector<PdfImage> ListImages(const std::string& file) {
    std::istringstream lines(CommandOutput("pdfimages -list '" + file + "'"));
    std::vector<PdfImage> images;
    std::string line;
    for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        PdfImage image;
        std::string number, type, colour, components, bits;
        if (fields >> image.page >> number >> type >> image.width >> image.height >> colour >> components >> bits >>
            image.encoding)
            images.push_back(image);
    }
    return images;
}

// Every pixel of the picture grey (red, green and blue alike).
inline bool AllGrey(const Pixmap& pixmap) {
    for (std::size_t i = 0; i + 2 < pixmap.rgb.size(); i += 3)
        if (pixmap.rgb[i] != pixmap.rgb[i + 1] || pixmap.rgb[i + 1] != pixmap.rgb[i + 2]) return false;
    return true;
}

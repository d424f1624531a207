// Pages a shop scans (an A4 receipt or warranty card at 600 dpi, 4960 x 7016
// pixels) kept as PNG files in grey or black and white: each is drawn small
// as it is shown on a report page, never as an empty frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"
#include "platform/ui/picturebudget.h"
#include "support/command_output.h"
#include "support/crafted_pictures.h"
#include "support/temp_dir.h"

namespace {

// A4 at 600 dpi, its left half black and its right half light, as a grey
// PNG of `depth` bits a pixel (8, or 1 for black and white), written by
// Python as a scanner's program writes one.
void WriteScan(const std::string& folder, const std::string& file, int depth) {
    const std::string said = PythonOutput(folder + "write-scan.py", R"(
import struct, sys, zlib
path, depth = sys.argv[1], int(sys.argv[2])
w, h = 4960, 7016
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
row = b'\x00' * (w // 16) + b'\xff' * (w // 16) if depth == 1 else b'\x00' * (w // 2) + b'\xe6' * (w // 2)
open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, depth, 0, 0, 0, 0)) +
                       chunk(b'IDAT', zlib.compress((b'\x00' + row) * h)) + chunk(b'IEND', b''))
)", "'" + file + "' " + std::to_string(depth));
    ASSERT_EQ(said, "");
}

// The scan drawn at the size a report's preview shows it, on red paper:
// the black half dark, the light half light, no red showing through.
// Within the picture budget of a page at 100 % when `budgeted`.
void ExpectShownSmall(TGraphic* scan, bool budgeted) {
    TBitmap shown;
    shown.SetPixelFormat(pf24bit);
    shown.SetSize(124, 175);
    shown.Canvas()->Brush()->SetColor(clRed);
    shown.Canvas()->FillRect(TRect(0, 0, 124, 175));
    {
        std::optional<TPictureBudget> page;
        if (budgeted) page.emplace(PictureBudgetFor(794 * 1123));
        shown.Canvas()->StretchDraw(TRect(0, 0, 124, 175), scan);
    }
    const COLORREF dark = ColorToRGB(shown.Canvas()->Pixels(31, 87));
    const COLORREF light = ColorToRGB(shown.Canvas()->Pixels(93, 87));
    EXPECT_LT(GetRValue(dark), 40);
    EXPECT_GT(GetGValue(light), 200);
    EXPECT_GT(GetBValue(light), 200);
}

// Each such picture is read whole, which takes seconds: the scanner's two
// modes for papers are tried.
TEST(ScannedPictures, AnA4PageScannedAt600DpiIsDrawnInGreyAndInBlackAndWhite) {
    TempDir dir;
    const struct {
        const char* kind;
        int depth;
    } kinds[] = {{"grey", 8}, {"black and white", 1}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        const std::string file = dir.file("scan.png");
        WriteScan(dir.file(""), file, kind.depth);
        TPngImage scan;
        scan.LoadFromFile(file);
        ASSERT_EQ(scan.Width(), 4960);
        ASSERT_EQ(scan.Height(), 7016);
        ExpectShownSmall(&scan, false);
    }
}

// The same scan, black on its left half and white on its right, saved
// interlaced (its pixels in seven passes over the page, which the reader
// holds until the last), drawn as a report's preview draws it within the
// picture budget of a page at 100 %: it shows, not as an empty frame.
TEST(ScannedPictures, AnInterlacedPageScannedAt600DpiIsDrawnWithinAPagesBudget) {
    const std::string half(4960 / 16, '\0'), paper(4960 / 16, '\xFF');
    const std::string file =
        crafted::PngOf(4960, 7016, 1, 0, [&](std::uint32_t) { return half + paper; }, true);
    TPngImage scan;
    TStringStream bytes(file);
    scan.LoadFromStream(&bytes);
    ExpectShownSmall(&scan, true);
}

}  // namespace

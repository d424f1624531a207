// The glyph placements kept in the user's cache folder, as the next run of
// a program meets them: a file damaged with values its reader accepts is
// checked against the fonts, so the text is still drawn inside its cell.
// Each run is a process of its own (the placements are read once per
// process) with a cache folder of the test's: this test binary, running
// the one disabled test below.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/qt/gdi_glyphfit.h"
#include "platform/rtl/fileutils.h"
#include "tests/platform/gdi/gdi_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

const char kSample[] = "登陆管理【（ab12gy";
constexpr int kTop = 30, kHeight = 14;


// One run: the sample drawn in a 14-pixel Song face, its ink inside the
// cell and plentiful.
TEST(StoredGlyphFitsRun, DISABLED_TheSampleIsDrawnInsideItsCell) {
    MemoryDC canvas(400, 100);
    HFONT font = MakeFont("宋体", -kHeight);
    SelectObject(canvas, font);
    SetBkMode(canvas, TRANSPARENT);
    SetTextColor(canvas, RGB(0, 0, 0));
    TextOut(canvas, 0, kTop, kSample, int(std::strlen(kSample)));
    int inside = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            if (GetPixel(canvas, x, y) == RGB(0, 0, 0)) ++(y >= kTop && y < kTop + kHeight ? inside : outside);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 200);
    SelectObject(canvas, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    if (std::getenv("EXPECT_STORED_FITS")) {
        EXPECT_EQ(gdi::InkMeasurements(), 0u) << "a stored fit was measured again";
    }
}

// A run with `cache` as its cache folder; `stored`: one that must find
// every placement it draws with in the file, measuring none.
bool ARunDrawsInsideTheCell(const std::string& cache, bool stored = false) {
    const std::string command = std::string(stored ? "EXPECT_STORED_FITS=1 " : "") + "XDG_CACHE_HOME='" + cache +
                                "' '/proc/" + std::to_string(getpid()) +
                                "/exe' --gtest_also_run_disabled_tests "
                                "--gtest_filter=StoredGlyphFitsRun.DISABLED_TheSampleIsDrawnInsideItsCell >/dev/null";
    return std::system(command.c_str()) == 0;
}

// The file with each placement's size, baseline and indent replaced.
std::string Rewritten(const std::string& file, const char* size, const char* baseline, const char* indent) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t end; (end = file.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = file.substr(start, end - start);
        std::vector<std::string> fields;
        for (std::size_t from = 0, tab;; from = tab + 1) {
            tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
        }
        if (start > 0 && fields.size() == 6) {
            if (size) fields[1] = size;
            fields[2] = baseline;
            fields[3] = indent;
            line = fields[0] + '\t' + fields[1] + '\t' + fields[2] + '\t' + fields[3] + '\t' + fields[4] + '\t' +
                   fields[5];
        }
        out += line + '\n';
    }
    return out;
}

TEST(StoredGlyphFits, ADamagedPlacementFileStillDrawsTheTextInsideItsCell) {
    const TempDir dir;
    const std::string cache = dir.file("cache"), placements = cache + "/serviora/glyphfits";
    ASSERT_TRUE(ARunDrawsInsideTheCell(cache)) << "measured";
    std::string measured;
    ASSERT_TRUE(ReadFileBytes(placements, measured));
    ASSERT_NE(measured.find('\t'), std::string::npos) << "the placements were kept";
    ASSERT_TRUE(ARunDrawsInsideTheCell(cache, true)) << "read back without measuring";
    // Values each inside the ranges the file's reader accepts.
    const struct {
        const char* size;  // nullptr: as measured
        const char* baseline;
        const char* indent;
    } damages[] = {{"1", "1000", "1000"}, {nullptr, "1", "0"}, {nullptr, "-1000", "0"}, {nullptr, "40", "0"}};
    for (const auto& damage : damages) {
        SCOPED_TRACE(std::string(damage.size ? damage.size : "as measured") + " " + damage.baseline);
        const std::string damaged = Rewritten(measured, damage.size, damage.baseline, damage.indent);
        ASSERT_NE(damaged, measured);
        ASSERT_TRUE(WriteFileAtomically(placements, damaged));
        EXPECT_TRUE(ARunDrawsInsideTheCell(cache));
        std::string after;
        ASSERT_TRUE(ReadFileBytes(placements, after));
        EXPECT_EQ(after, measured) << "the damaged placements are measured again and stored";
    }
}

}  // namespace

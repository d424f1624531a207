// Large text drawn from the masks an earlier run kept in the user's cache
// folder, as the next run of a program meets them: the pixels are the ones
// the fonts rasterise, whether the masks are read back, missing, damaged or
// written under other font rules. Each run is a process of its own (the
// masks are read once per process) with a cache folder of the test's: this
// test binary, running the one disabled test below, which writes the
// pixels it drew to a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/qt/gdi_storedmasks.h"
#include "platform/rtl/fileutils.h"
#include "tests/platform/gdi/gdi_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWidth = 900, kHeight = 760;

struct Line {
    const char* face;
    int height, escapement, x, y;
    bool underline;
    const char* text;
    bool clipped = false;  // to a rectangle 80 pixels wide
};

// Texts past the sizes kept, below them, and with a character none of the
// cell faces draws (found in a fallback face) are drawn but not kept; a
// text cut by a clip is kept as cut.
const Line kLines[] = {
    {"黑体", -60, 0, 10, 10, false, "恒通手机维修"},
    {"楷体_GB2312", -58, 0, 10, 80, false, "售后服务管理系统 V2.0"},
    {"宋体", -40, 0, 10, 150, true, "ABCgy 12345"},
    {"黑体", -48, 450, 40, 420, false, "旋转文字"},
    {"宋体", -100, 0, 300, 200, false, "大字"},
    {"宋体", -120, 0, 500, 300, false, "超大"},
    {"宋体", -31, 0, 10, 440, false, "小字"},
    {"宋体", -40, 0, 10, 500, false, "Thai \x81\x32\xce\x39\x81\x32\xcf\x30"},
    {"黑体", -60, 0, 500, 600, false, "裁剪文字", true},
};
constexpr std::size_t kKept = 6;

// One run: the lines drawn, their pixels written to $TEXT_MASK_PIXELS, and
// with $EXPECT_MASKS_READ_BACK that many masks read back from the cache.
TEST(StoredTextMasksRun, DISABLED_DrawsTheLines) {
    MemoryDC canvas(kWidth, kHeight);
    SetBkMode(canvas, TRANSPARENT);
    SetTextColor(canvas, RGB(20, 40, 160));
    for (const Line& line : kLines) {
        HFONT font = MakeFont(line.face, line.height, FW_NORMAL, line.escapement, false, line.underline);
        const HGDIOBJ old = SelectObject(canvas, font);
        const RECT clip{line.x, line.y, line.x + 80, line.y + 100};
        ExtTextOut(canvas, line.x, line.y, line.clipped ? ETO_CLIPPED : 0, line.clipped ? &clip : nullptr, line.text,
                   UINT(std::strlen(line.text)), nullptr);
        SelectObject(canvas, old);
        DeleteObject(font);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::string pixels(std::size_t(kWidth) * kHeight * 4, '\0');
    ASSERT_EQ(GetDIBits(canvas, canvas.bitmap(), 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS), kHeight);
    const char* out = std::getenv("TEXT_MASK_PIXELS");
    ASSERT_TRUE(out);
    ASSERT_TRUE(WriteFileAtomically(out, pixels));
    if (const char* expected = std::getenv("EXPECT_MASKS_READ_BACK")) {
        EXPECT_EQ(gdi::MasksReadBack(), std::strtoul(expected, nullptr, 10));
    }
}

// Whether two runs' pixels (or two files) are the same, else where they
// first differ (a failure printing the bytes would print megabytes).
testing::AssertionResult Same(const std::string& a, const std::string& b) {
    if (a == b) return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at byte "
                                       << at << " (pixel " << at / 4 % kWidth << "," << at / 4 / kWidth << ")";
}

class StoredTextMasks : public testing::Test {
protected:
    // A run with the test's cache folder and `variables` before it; the
    // pixels it drew.
    std::string Run(const std::string& variables = {}) {
        const std::string pixels = dir_.file("pixels");
        std::remove(pixels.c_str());
        const std::string command = variables + " XDG_CACHE_HOME='" + cache_ + "' TEXT_MASK_PIXELS='" + pixels +
                                    "' '/proc/" + std::to_string(getpid()) +
                                    "/exe' --gtest_also_run_disabled_tests "
                                    "--gtest_filter=StoredTextMasksRun.DISABLED_DrawsTheLines >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << variables;
        std::string drawn;
        EXPECT_TRUE(ReadFileBytes(pixels, drawn));
        return drawn;
    }
    std::string Stored() const {
        std::string bytes;
        ReadFileBytes(masks_, bytes);
        return bytes;
    }

    const TempDir dir_;
    const std::string cache_ = dir_.file("cache"), masks_ = cache_ + "/serviora/textmasks";
};

TEST_F(StoredTextMasks, ReadBackOrNotTheyDrawTheRasterisedPixels) {
    const std::string rasterised = Run("EXPECT_MASKS_READ_BACK=0");
    ASSERT_EQ(rasterised.size(), std::size_t(kWidth) * kHeight * 4);
    std::size_t ink = 0;
    for (std::size_t i = 0; i < rasterised.size(); i += 4)
        ink += rasterised[i] == char(160) && rasterised[i + 1] == char(40) && rasterised[i + 2] == char(20);
    ASSERT_GT(ink, 20000u) << "the lines were drawn";
    const std::string kept = Stored();
    ASSERT_FALSE(kept.empty()) << "the large texts' masks were kept";
    EXPECT_TRUE(Same(Run("EXPECT_MASKS_READ_BACK=" + std::to_string(kKept)), rasterised)) << "read back";
    EXPECT_TRUE(Same(Stored(), kept)) << "a run that read every mask back writes nothing";

    // A damaged file is rasterised anew and written again whole.
    for (const std::size_t cut : {kept.size() - 1, kept.size() / 2, std::size_t(30)}) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(WriteFileAtomically(masks_, kept.substr(0, cut)));
        EXPECT_TRUE(Same(Run("EXPECT_MASKS_READ_BACK=0"), rasterised));
        EXPECT_TRUE(Same(Stored(), kept));
    }
    std::string flipped = kept;
    flipped[kept.size() / 2] ^= 0x40;
    ASSERT_TRUE(WriteFileAtomically(masks_, flipped));
    EXPECT_TRUE(Same(Run("EXPECT_MASKS_READ_BACK=0"), rasterised)) << "a flipped byte";

    // Other font rules (here the same rules read through a file of the
    // test's) may rasterise differently: the masks are drawn again.
    const std::string rules = dir_.file("fonts.conf");
    ASSERT_TRUE(WriteFileAtomically(rules, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                           "<fontconfig><include>/etc/fonts/fonts.conf</include></fontconfig>\n"));
    EXPECT_TRUE(Same(Run("FONTCONFIG_FILE='" + rules + "' EXPECT_MASKS_READ_BACK=0"), rasterised));
    EXPECT_TRUE(Same(Run("FONTCONFIG_FILE='" + rules + "' EXPECT_MASKS_READ_BACK=" + std::to_string(kKept)), rasterised));
}

}  // namespace

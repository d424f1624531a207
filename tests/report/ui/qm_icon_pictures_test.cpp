// Icon files on a report page, as icon makers write them: one image of 32
// bits a pixel whose opacity is in its fourth byte and whose AND mask is
// empty, and one holding a PNG whose clear pixels are white. Drawn as the
// preview draws the page, each shows its opaque part, the paper through
// its clear part and a blend through its half-clear part.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export_fixture.h"
#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"
#include "report/core/qm_pictureview.h"
#include "support/crafted_pictures.h"

namespace {

constexpr std::uint32_t kSide = 16;

// The icon's pixels (red, green, blue, opacity): its left half opaque red,
// its top right quarter clear in `clear`'s colour, its bottom right
// quarter blue half clear.
std::uint32_t Pixel(std::uint32_t x, std::uint32_t y, std::uint32_t clear) {
    if (x < kSide / 2) return 0xFF0000FFu;
    return y < kSide / 2 ? clear : 0x0000FF80u;
}

// An icon file of one entry holding `image`.
std::string IconOf(const std::string& image) {
    std::string out;
    crafted::Put16(out, 0);
    crafted::Put16(out, 1);
    crafted::Put16(out, 1);
    out += char(kSide);
    out += char(kSide);
    out += std::string(2, '\0');
    crafted::Put16(out, 1);
    crafted::Put16(out, 32);
    crafted::Put32(out, std::uint32_t(image.size()));
    crafted::Put32(out, 22);
    return out + image;
}

// A DIB of 32 bits a pixel, clear pixels black, its AND mask all opaque.
std::string DibIcon() {
    std::string image;
    crafted::Put32(image, 40);
    crafted::Put32(image, kSide);
    crafted::Put32(image, 2 * kSide);
    crafted::Put16(image, 1);
    crafted::Put16(image, 32);
    image += std::string(24, '\0');
    for (std::uint32_t row = 0; row < kSide; ++row) {
        const std::uint32_t y = kSide - 1 - row;
        for (std::uint32_t x = 0; x < kSide; ++x) {
            const std::uint32_t p = Pixel(x, y, 0x00000000u);
            image += char(p >> 8 & 0xFF);
            image += char(p >> 16 & 0xFF);
            image += char(p >> 24 & 0xFF);
            image += char(p & 0xFF);
        }
    }
    return IconOf(image + std::string(4 * kSide, '\0'));
}

// A PNG of red, green, blue and opacity bytes, clear pixels white.
std::string PngIcon() {
    return IconOf(crafted::PngOf(kSide, kSide, 8, 6, [](std::uint32_t y) {
        std::string row;
        for (std::uint32_t x = 0; x < kSide; ++x) crafted::Put32BigEndian(row, Pixel(x, y, 0xFFFFFF00u));
        return row;
    }));
}

TEST(IconPictures, ClearAndHalfClearPartsShowThePaperUnderThem) {
    const std::vector<std::pair<const char*, std::string>> files{{"32-bit image", DibIcon()}, {"PNG image", PngIcon()}};
    for (const auto& [kind, bytes] : files) {
        TStringStream file(bytes);
        TIcon icon;
        icon.LoadFromStream(&file);
        ExportPages pages;
        constexpr int kLeft = 40, kTop = 40, kShown = 160;
        std::unique_ptr<TQmPictureView> view(TQmPictureView::Create());
        view->SetspBounds(kLeft, kTop, kShown, kShown);
        view->Picture()->SetGraphic(&icon);
        std::vector<std::unique_ptr<TQmView>> views;
        views.push_back(std::move(view));
        TQmEndPage* page = pages.AddPage(std::move(views));
        const int width = page->PageInfo.ScreenWidth, height = page->PageInfo.ScreenHeight;
        std::unique_ptr<TBitmap> sheet(TBitmap::Create());
        sheet->SetSize(width, height);
        sheet->Canvas()->FillRect(TRect(0, 0, width, height));
        page->Draw(pages.report.get(), sheet->Canvas(), TRect(0, 0, width, height));
        page->FreeObjects();
        const auto at = [&](int x, int y) {
            return ColorToRGB(sheet->Canvas()->Pixels(page->GetspMargin(0) + kLeft + x, page->GetspMargin(1) + kTop + y));
        };
        EXPECT_EQ(at(kShown / 4, kShown / 2), RGB(255, 0, 0)) << kind << ": the opaque half";
        EXPECT_EQ(at(kShown * 3 / 4, kShown / 4), RGB(255, 255, 255)) << kind << ": the clear quarter";
        const COLORREF half = at(kShown * 3 / 4, kShown * 3 / 4);
        EXPECT_NEAR(GetRValue(half), 127, 3) << kind << ": the half-clear quarter";
        EXPECT_NEAR(GetGValue(half), 127, 3) << kind << ": the half-clear quarter";
        EXPECT_EQ(GetBValue(half), 255) << kind << ": the half-clear quarter";
    }
}

}  // namespace

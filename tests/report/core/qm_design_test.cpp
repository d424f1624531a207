// What objects give a designer: their context menus filled and working,
// the regions they cover, and a band and an empty picture drawn on a design
// canvas.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/wingdi.h"
#include "platform/ui/colors.h"
#include "platform/ui/graphic.h"
#include "platform/ui/menus.h"
#include "report/core/qm_band.h"
#include "report/core/qm_calcmemoview.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_pictureview.h"
#include "report/core/qm_structureviews.h"
#include "report/core/qm_units.h"
#include "support/temp_dir.h"
#include "view_fixtures.h"

namespace {

// Views and bands fill a popup menu through DefinePopupMenu, and the tests compare its top-level
// captions in order, then click items and read the flags they turn back from the object.
// GetClipRgn regions are measured through GetRgnBox: bounds are left, top, width, height, so a
// memo at 10, 20 sized 100 by 30 gives a left edge of 8 from its four-pixel frame, and selection
// widens the box by 10 above and below. A band and an empty picture are drawn on a white bitmap
// with the report's DrawMode at 0, black pixels are counted in fixed areas, and the result is
// saved as a PNG screenshot.
std::vector<AnsiString> Captions(TPopupMenu* menu) {
    std::vector<AnsiString> captions;
    for (int i = 0; i < menu->Items()->Count(); ++i) captions.push_back(menu->Items()->Items(i)->Caption());
    return captions;
}

// Returns the first top-level item whose caption matches exactly, or nullptr when none does.
TMenuItem* Item(TPopupMenu* menu, const AnsiString& caption) {
    for (int i = 0; i < menu->Items()->Count(); ++i)
        if (menu->Items()->Items(i)->Caption() == caption) return menu->Items()->Items(i);
    return nullptr;
}

TEST(QmDesign, ContextMenusListTheSwitchesOfEachKindAndTurnThem) {
    using Captions_ = std::vector<AnsiString>;
    struct Case {
        std::unique_ptr<TQmView> view;
        Captions_ captions;
    };
    // Each case owns its view, so the views stay alive after the loop for the clicks below.
    std::vector<Case> cases;
    cases.push_back({std::unique_ptr<TQmView>(TQmMemoView::Create()),
                     {"-", "Font...", "Edit...", "WordWrap", "AutoWidth", "TextOnly", "HideZeros", "-", "Stretched",
                      "StretchedMax", "Visible", "Printable"}});
    cases.push_back({std::unique_ptr<TQmView>(TQmCalcMemoView::Create()),
                     {"-", "Font...", "Edit...", "WordWrap", "AutoWidth", "TextOnly", "HideZeros", "-", "Stretched",
                      "StretchedMax", "Visible", "Printable", "-", "Calculation...", "ResetAfterPrint"}});
    cases.push_back({std::unique_ptr<TQmView>(TQmPictureView::Create()),
                     {"-", "PictureStretched", "PictureCenter", "PictureRatio", "-", "Visible", "Printable"}});
    // A subreport view adds no items to the menu.
    cases.push_back({std::unique_ptr<TQmView>(TQmSubReportView::Create()), {}});
    cases.push_back({std::unique_ptr<TQmView>(TQmBandPageFooter::Create()),
                     {"-", "PrintOnFirstPage", "PrintOnLastPage"}});
    cases.push_back({std::unique_ptr<TQmView>(TQmBandMasterData::Create()),
                     {"-", "NewPageAfter", "PrintIfSubsetEmpty", "Stretched", "PageBreaked", "AutoAppendBlank",
                      "KeepTogether", "KeepFooter", "KeepChild"}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.view->ClassName());
        std::unique_ptr<TPopupMenu> menu(TPopupMenu::Create(nullptr));
        c.view->DefinePopupMenu(menu.get());
        EXPECT_EQ(Captions(menu.get()), c.captions);
    }
    std::unique_ptr<TPopupMenu> menu(TPopupMenu::Create(nullptr));
    // cases[0] is the memo view, whose menu starts with WordWrap unchecked.
    TQmView* memo = cases[0].view.get();
    memo->DefinePopupMenu(menu.get());
    ASSERT_FALSE(Item(menu.get(), "WordWrap")->Checked());
    Item(menu.get(), "WordWrap")->Click();
    EXPECT_TRUE(memo->Flag(QmFlag::WordWrap));
    // The item's check mark follows the flag after the click.
    EXPECT_TRUE(Item(menu.get(), "WordWrap")->Checked());
    Item(menu.get(), "Visible")->Click();
    EXPECT_FALSE(memo->Visible);

    // The static_cast relies on cases[5] being the master data band pushed above.
    auto* band = static_cast<TQmCustomBandView*>(cases[5].view.get());
    std::unique_ptr<TPopupMenu> bandMenu(TPopupMenu::Create(nullptr));
    band->DefinePopupMenu(bandMenu.get());
    Item(bandMenu.get(), "KeepFooter")->Click();
    EXPECT_TRUE(band->KeepFlag(QmKeepFlag::KeepFooter));
}

TEST(QmDesign, ClipRegionsCoverTheObjectItsFramesAndTheSelectionBorder) {
    std::unique_ptr<TQmMemoView> memo(TQmMemoView::Create());
    memo->SetspBounds(10, 20, 100, 30);
    memo->SetAllFramesVisible(true);
    memo->Frame(qmfsLeft)->InternalWidth = ToInternalUnits(qmutScreenPixels, 4);
    RECT box;
    HRGN plain = memo->GetClipRgn(false);
    GetRgnBox(plain, &box);
    // The box's left is 10 minus 2, half of the four-pixel left line.
    EXPECT_EQ(box.left, 8) << "half of the four-pixel left line";
    EXPECT_EQ(box.right, 110) << "half of a one-pixel line rounds to none";
    DeleteObject(plain);
    HRGN selected = memo->GetClipRgn(true);
    GetRgnBox(selected, &box);
    // With the selection border the box runs from 20 − 10 to 50 + 10.
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.bottom, 60);
    DeleteObject(selected);

    std::unique_ptr<TQmBandReportTitle> band(TQmBandReportTitle::Create());
    band->SetspBounds(0, 40, 300, 20);
    // The global flag is set only around this one call and cleared at once, so later code sees the
    // default.
    QmBandTitlesOutside = true;
    HRGN strip = band->GetClipRgn(false);
    QmBandTitlesOutside = false;
    GetRgnBox(strip, &box);
    // The band's top is 40, so the title strip reaches 18 pixels above it.
    EXPECT_EQ(box.top, 22) << "the title strip above the band";
    DeleteObject(strip);
}

TEST(QmDesign, ABandAndAnEmptyPictureDrawTheirDesignLook) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->DrawMode = 0;  // as a designer draws
    TQmReportPage* page = report->Pages()->AddReportPage();
    auto* band = TQmBandMasterData::Create();
    band->SetParentPage(page);
    band->SetName("MasterData1");
    band->SetDataSetName("Orders");
    band->Columns = 2;
    band->SetspBounds(0, 10, 100, 60);
    auto* picture = TQmPictureView::Create();
    picture->SetParentPage(page);
    picture->SetspBounds(20, 90, 120, 40);
    auto bitmap = WhiteBitmap(800, 150);
    band->Draw(bitmap->Canvas());
    picture->Draw(bitmap->Canvas());
    // The band was given a width of 100, and after drawing it is wider than 600.
    EXPECT_GT(band->GetspBound(2), 600) << "the band spans the page between its margins";
    // Row 10 is the band's top edge.
    EXPECT_EQ(bitmap->Canvas()->Pixels(500, 10), TColor(0xFF8080)) << "its outline";
    int ink = 0;
    // Ink is counted just below and right of the band's top-left corner, where its title is drawn.
    for (int y = 12; y < 26; ++y)
        for (int x = 14; x < 120; ++x) ink += bitmap->Canvas()->Pixels(x, y) == clBlack;
    EXPECT_GT(ink, 20) << "its title";
    ink = 0;
    for (int y = 92; y < 108; ++y)
        for (int x = 40; x < 120; ++x) ink += bitmap->Canvas()->Pixels(x, y) == clBlack;
    EXPECT_GT(ink, 10) << "the empty picture's description";
    std::unique_ptr<TPngImage> png(TPngImage::Create());
    png->Assign(bitmap.get());
    // The drawing is kept as a file in the fixture's screenshot directory so it can be looked at.
    png->SaveToFile(ScreenshotDir() + "design-band-and-picture.png");
}

}  // namespace

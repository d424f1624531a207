// Building reports: passes, names, pages, data bands, groups, columns and
// the prepared pages they leave, over templates made in code.
#include <gtest/gtest.h>

#include <functional>

#include "build_fixtures.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/stringlist.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modalresponder.h"
#include "report/core/qm_calcmemoview.h"
#include "report/core/qm_dictionary.h"
#include "report/core/qm_stdfunctions.h"
#include "report/core/qm_structureviews.h"

namespace {

using Lines_ = std::vector<AnsiString>;

// Joins gtest with BuildFixture. Its helpers add bands and sub-reports to the fixture's template,
// and Build wraps BuildPreparedPages with a check that building leaves the saved template
// unchanged byte for byte.
class BuildTest : public testing::Test, public BuildFixture {
protected:
    // A master data band over `source` at `top` with one text "[source."N"]".
    TQmBandMasterData* AddRows(const AnsiString& source, double top, double height = 5,
                               const AnsiString& text = {}) {
        // The band takes the given height. An empty `text` falls back to the band's own row
        // number, e.g. AddRows("Rows", 20) prints "[Rows."N"]". The text is placed at the left
        // edge and is as tall as the band.
        auto* band = AddBand<TQmBandMasterData>(top, height);
        band->SetDataSetName(source);
        AddText(top, text.empty() ? "[" + source + ".\"N\"]" : text, 0, height);
        return band;
    }
    // A sub-report at (left, top) of the page, 80 mm wide, printing a new
    // page whose data band of 10 mm rows shows `prefix` + N of `source`.
    void AddSubReport(TQmSubReportType type, double left, double top, double height, const AnsiString& source,
                      const AnsiString& prefix = {}) {
        auto* sub = TQmSubReportView::Create();
        sub->SetParentPage(page);
        sub->SubReportType = type;
        // The page count is read before AddReportPage below, so SubPage is the index the new page
        // receives. With one template page, SubPage is 1, the page added next.
        sub->SubPage = report->Pages()->GetCount();
        sub->Left = Mm(left);
        sub->Top = Mm(top);
        sub->Width = Mm(80);
        sub->Height = Mm(height);
        TQmReportPage* inner = report->Pages()->AddReportPage();
        // The band is re-parented to the inner page so that its rows print through the sub-report,
        // not on the main page.
        auto* band = AddBand<TQmBandMasterData>(0, 10);
        band->SetParentPage(inner);
        band->SetDataSetName(source);
        AddText(0, prefix + "[" + source + ".\"N\"]", 0, 10, inner);
    }
    // A 10 mm row of "Rows" crossed by 40 mm columns of "Cols" from 30 mm on.
    TQmBandCrossData* AddRowWithColumns() {
        // In the tests that call this helper first, Memo1 is the row text AddRows just added.
        // Narrowed to 20 mm, it ends before the columns that start at 30 mm.
        AddRows("Rows", 0, 10, "row [Rows.\"N\"]")->Height = Mm(10);
        Object<TQmMemoView>("Memo1")->Width = Mm(20);
        // The cross data band repeats its 40 mm width once for each record of "Cols". The text
        // added below fills one column.
        auto* columns = AddBand<TQmBandCrossData>(0, 20);
        columns->Left = Mm(30);
        columns->Width = Mm(40);
        columns->SetDataSetName("Cols");
        AddText(0, "c[Cols.\"N\"]", 30, 10)->Width = Mm(40);
        return columns;
    }
    std::string TemplateBytes() const {
        // The whole template is saved to memory and copied into a string, so two saves can be
        // compared byte for byte.
        TMemoryStream stream;
        report->SaveToStream(&stream);
        return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    }
    bool Build() {
        // The snapshot is taken before the build. EXPECT rather than ASSERT lets a changed
        // template be reported while the build's result is still returned to the caller.
        const std::string before = TemplateBytes();
        const bool built = report->BuildPreparedPages();
        EXPECT_EQ(TemplateBytes(), before) << "the template is the same after the build";
        return built;
    }
};

// Rows of 5 mm follow the 10 mm title at 10, 15 and 20. The 5 mm footer ends at the 267 mm of
// room, so it sits at 262.
TEST_F(BuildTest, TitleRowsAndPageFooterOnOnePage) {
    AddBand<TQmBandReportTitle>(0, 10);
    AddText(0, "Title");
    AddRows("Rows", 20, 5, "Row [Rows.\"N\"]");
    auto* footer = AddBand<TQmBandPageFooter>(40, 5);
    // The only page is also the last one, and a footer without this flag is left off the last
    // page.
    footer->SetFlag(QmBandFlag::PrintOnLastPage, true);
    AddText(40, "Page [_Qm_Page]");
    AddSource("Rows", Numbered(3));

    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 1);
    const std::vector<PreparedText> texts = Texts(0);
    EXPECT_EQ(texts, (std::vector<PreparedText>{
                         {"Title", 0, 0}, {"Row 1", 10, 0}, {"Row 2", 15, 0}, {"Row 3", 20, 0}, {"Page 1", 262, 0}}))
        << "rows follow the title; the page footer sits at the bottom of the printable area";
}

// Two of the 100 mm rows fit in 267 mm, so five rows take three pages. OnBeginPage fires three
// times in each pass: with TotalPages still 0 in the first pass, and with the first pass's 3 in
// the final one.
TEST_F(BuildTest, TwoPassesSeeFinalPassAndTheFirstPassPageCount) {
    report->DoublePass = true;
    AddRows("Rows", 0, 100);
    AddSource("Rows", Numbered(5));
    std::vector<std::pair<bool, Integer>> seen;
    // A build started from inside a running build returns false, and the outer build still
    // succeeds.
    report->OnBeginDoc = TNotifyEvent([this](TObject*) { EXPECT_FALSE(report->BuildPreparedPages()); });
    report->OnBeginPage = TQmPageEvent([&](Integer) { seen.push_back({report->FinalPass, report->TotalPages}); });
    ASSERT_TRUE(Build()) << report->ErrorText;
    EXPECT_EQ(PageCount(), 3);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, Integer>>{
                        {false, 0}, {false, 0}, {false, 0}, {true, 3}, {true, 3}, {true, 3}}));
}

// The first of two passes evaluates each object (the report hears of it
// before it prints) but keeps nothing: the report hears once per object
// that it was printed.
TEST_F(BuildTest, TheFirstOfTwoPassesEvaluatesObjectsWithoutPrintingThem) {
    report->DoublePass = true;
    AddRows("Rows", 0, 5);
    AddSource("Rows", Numbered(3));
    std::vector<bool> before, after;
    // OnBeforePrint fires for each row in both passes, six times in all. OnAfterPrint fires only
    // in the final pass, three times.
    report->OnBeforePrint = TQmBeforePrintEvent([&](TStrings*, TQmReportView*) { before.push_back(report->FinalPass); });
    report->OnAfterPrint = TQmAfterPrintEvent([&](TQmReportView*) { after.push_back(report->FinalPass); });
    ASSERT_TRUE(Build()) << report->ErrorText;
    EXPECT_EQ(before, (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_EQ(after, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Lines(0), (std::vector<AnsiString>{"1", "2", "3"}));
}

// OWN is 7, and Doubled evaluates OWN * 2 to 14. SHARED is set globally to 8, but OnGetValue
// answers "app" first. A and B lead to each other, Itself names itself, and Nowhere is unknown;
// all three print empty.
TEST_F(BuildTest, NamesResolveInOrderAndSelfReferencesEnd) {
    report->Variables()->SetVariable("OWN", 7);
    GlobalVariables()->SetVariable("SHARED", 8);
    report->Dictionary()->Variables()->SetVariable("Doubled", "OWN * 2");
    report->Dictionary()->Variables()->SetVariable("A", "B");
    report->Dictionary()->Variables()->SetVariable("B", "A");
    report->Dictionary()->Variables()->SetVariable("Itself", "Itself");
    AddBand<TQmBandReportTitle>(0, 30);
    AddText(0, "[OWN] [SHARED] [Doubled] [Page1.PAGESIZE]");
    AddText(5, "<[A]><[Itself]><[Nowhere]>");
    report->OnGetValue = TQmDetailEvent([](const AnsiString& name, Variant& value) {
        if (name == "SHARED") value = "app";
    });
    ASSERT_TRUE(Build()) << report->ErrorText;
    const Lines_ lines = Lines(0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "7 app 14 " + IntToStr(Page()->PaperSize)) << "the application answers first";
    EXPECT_EQ(lines[1], "<><><>") << "names that lead back to themselves end as Null";
    // Global variables outlive the fixture, so they are cleared to keep later tests from seeing
    // SHARED.
    GlobalVariables()->Clear();
}

// The band without a source prints nothing. "Empty" prints no rows, and its footer is skipped.
// Only "Also", with PrintIfEmpty, brings its header and footer around zero rows.
TEST_F(BuildTest, EmptySourcesAndBandsWithoutSource) {
    auto* none = AddBand<TQmBandMasterData>(0, 5);
    AddText(0, "no source");
    (void)none;
    AddRows("Empty", 10, 5, "empty row");
    AddBand<TQmBandFooter>(15, 5);
    AddText(15, "skipped footer [COUNT()]");
    AddBand<TQmBandHeader>(20, 5);
    AddText(20, "header");
    auto* printed = AddRows("Also", 25, 5, "no record, no row");
    printed->SetFlag(QmBandFlag::PrintIfEmpty, true);
    AddBand<TQmBandFooter>(30, 5);
    // With HideZeros off, a count of zero prints as "0" instead of blank.
    AddText(30, "counted [COUNT()]")->SetFlag(QmFlag::HideZeros, false);
    AddSource("Empty", {});
    AddSource("Also", {});
    ASSERT_TRUE(Build()) << report->ErrorText;
    EXPECT_EQ(Lines(0), (Lines_{"header", "counted 0"})) << "PrintIfEmpty prints the header and footer around no rows";
}

TEST_F(BuildTest, MastersWithoutDetailsPrintOnlyWhenAsked) {
    auto* master = AddRows("Masters", 0, 5, "M[Masters.\"N\"]");
    auto* detail = AddBand<TQmBandDetailData>(10, 5);
    detail->SetDataSetName("Details");
    AddText(10, "D[Details.\"N\"]");
    TQmUserDataset* masters = AddSource("Masters", Numbered(3)).Source();
    // The second master has no details.
    AddSource("Details", Numbered(2)).Source()->SetOnCheckEOF(TQmCheckEOFEvent([masters](TObject*, bool& eof) {
        // The second master has RecordNo 1, so the count is zero-based here. It sees the details
        // end at once.
        if (masters->RecordNo() == 1) eof = true;
    }));
    ASSERT_TRUE(Build()) << report->ErrorText;
    EXPECT_EQ(Lines(0), (Lines_{"M1", "D1", "D2", "M3", "D1", "D2"}));
    // The band is fetched again by name before the second build. Without PrintIfSubsetEmpty, M2
    // was dropped because it had no details; with the flag it prints alone.
    master = Object<TQmBandMasterData>("MasterData1");
    master->SetFlag(QmBandFlag::PrintIfSubsetEmpty, true);
    ASSERT_TRUE(Build()) << report->ErrorText;
    EXPECT_EQ(Lines(0), (Lines_{"M1", "D1", "D2", "M2", "M3", "D1", "D2"}));
}

// As the expected lines show, Numbered's G column changes every three records. So six records make
// two groups, each with one header and one footer.
TEST_F(BuildTest, GroupsPrintHeadersAndFootersOncePerGroup) {
    auto* header = AddBand<TQmBandGroupHeader>(0, 5);
    header->SetPrintCondition("[Rows.\"G\"]");
    AddText(0, "H[Rows.\"G\"]");
    AddRows("Rows", 10, 5);
    AddBand<TQmBandGroupFooter>(20, 5);
    AddText(20, "F[Rows.\"G\"]");
    AddSource("Rows", Numbered(6));
    ASSERT_TRUE(Build()) << report->ErrorText;
    EXPECT_EQ(Lines(0), (Lines_{"H1", "1", "2", "3", "F1", "H2", "4", "5", "6", "F2"}))
        << "the last group's footer prints once, with the last record";
}

// Two 100 mm rows and the 10 mm footer take 210 mm of page 1. The third row starts page 2, which
// is last and so has no footer.
TEST_F(BuildTest, PageFooterWithoutPrintOnLastPageIsLeftOffTheLastPage) {
    AddRows("Rows", 0, 100);
    AddBand<TQmBandPageFooter>(110, 10)->SetFlag(QmBandFlag::PrintOnLastPage, false);
    AddText(110, "foot [_Qm_Page]");
    AddSource("Rows", Numbered(3));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Lines(0), (Lines_{"1", "2", "foot 1"}));
    EXPECT_EQ(Lines(1), (Lines_{"3"}));
}

// Rows start at 7, below the header. Row 2 ends at 207, so row 3 would end at 307 and moves to the
// second column at the same top. For A4 (PaperWidth 2100), secondColumn is (210 - 30 - 10) / 2 +
// 10 = 95 mm.
TEST_F(BuildTest, PageColumnsFillTheSecondColumnFromTheColumnTop) {
    page->SetColumnCount(2);
    page->ColumnGap = Mm(10);
    AddBand<TQmBandPageHeader>(0, 7)->SetFlag(QmBandFlag::PrintOnFirstPage, true);
    AddText(0, "head");
    AddRows("Rows", 10, 100);
    AddSource("Rows", Numbered(3));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 1);
    const auto texts = Texts(0);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], (PreparedText{"1", 7, 0}));
    EXPECT_EQ(texts[2], (PreparedText{"2", 107, 0}));
    const Integer secondColumn = (Page()->PaperWidth / 10 - 30 - 10) / 2 + 10;
    EXPECT_EQ(texts[3], (PreparedText{"3", 7, secondColumn})) << "column width and gap to the right";
}

// Two 5 mm rows end at 10 mm. The second template page's title continues on that same prepared
// page at top 10, not on a new one.
TEST_F(BuildTest, APageWithPrintToPrevPageContinuesWhereThePreviousStopped) {
    AddRows("Rows", 0, 5);
    TQmReportPage* second = report->Pages()->AddReportPage();
    second->PrintToPrevPage = true;
    auto* band = AddBand<TQmBandReportTitle>(0, 5);
    band->SetParentPage(second);
    AddText(0, "second page", 0, 5, second);
    AddSource("Rows", Numbered(2));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 1);
    EXPECT_EQ(Texts(0).back(), (PreparedText{"second page", 10, 0}));
}

// The 200 mm title and a 100 mm row need 300 mm. An unbroken band does not split, so the row moves
// whole to page 2.
TEST_F(BuildTest, TallBandsMoveWholeAndBrokenBandsSplitTheirText) {
    AddBand<TQmBandReportTitle>(0, 200);
    AddText(0, "title", 0, 200);
    AddRows("Rows", 210, 100);
    AddSource("Rows", Numbered(1));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Texts(1), (std::vector<PreparedText>{{"1", 0, 0}})) << "moved whole to the next page";

    // With PageBreaked and Stretched, the 5 mm band grows with its word-wrapped 30-line text and
    // cuts it at the page bottom. Memo2 is the row's text, after the title's Memo1.
    auto* data = Object<TQmCustomBandView>("MasterData1");
    data->SetFlag(QmBandFlag::PageBreaked, true);
    data->SetFlag(QmFlag::Stretched, true);
    data->Height = Mm(5);
    auto* memo = dynamic_cast<TQmMemoView*>(report->FindObject("Memo2"));
    memo->Height = Mm(5);
    memo->SetStretched(true);
    memo->SetFlag(QmFlag::WordWrap, true);
    AnsiString many;
    for (int i = 1; i <= 30; ++i) many += "line " + IntToStr(i) + "\r\n";
    memo->Memo->SetText(many);
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    const Lines_ first = Lines(0), next = Lines(1);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_TRUE(first[1].starts_with("line 1\r\n")) << first[1];
    EXPECT_TRUE(next[0].ends_with("line 30")) << next[0];
    // Each part's line count is its line breaks plus one, since the last line of a part carries no
    // trailing break. Together the parts must give 30 lines, and page 2 picks up at the next line
    // number.
    const std::size_t onFirst = std::count(first[1].begin(), first[1].end(), '\n') + 1;
    const std::size_t onNext = std::count(next[0].begin(), next[0].end(), '\n') + 1;
    EXPECT_EQ(onFirst + onNext, 30u) << "every line once";
    EXPECT_TRUE(next[0].starts_with("line " + IntToStr(static_cast<int>(onFirst) + 1)));
}

TEST_F(BuildTest, LinesPerPageBreaksAfterThatManyRows) {
    // Seven 5 mm rows would fit on one page; LinesPerPage alone splits them 5 and 2.
    AddRows("Rows", 0, 5)->LinesPerPage = 5;
    AddSource("Rows", Numbered(7));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Lines(0).size(), 5u);
    EXPECT_EQ(Lines(1), (Lines_{"6", "7"}));
}

// After the 160 mm title, row 1 ends at 210 and row 2 at 260, but the 40 mm footer would end at
// 300. KeepFooter moves row 2 along so the footer does not start page 2 alone.
TEST_F(BuildTest, KeepFooterTakesTheLastRowAlongToTheFooter) {
    AddBand<TQmBandReportTitle>(0, 160);
    AddText(0, "title", 0, 160);
    auto* data = AddRows("Rows", 170, 50);
    data->SetKeepFlag(QmKeepFlag::KeepFooter, true);
    AddBand<TQmBandFooter>(230, 40);
    AddText(230, "footer", 0, 40);
    AddSource("Rows", Numbered(2));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Lines(0), (Lines_{"title", "1"}));
    EXPECT_EQ(Lines(1), (Lines_{"2", "footer"}));
}

// A title of `title` mm, a group header with KeepFooter, rows of 45 mm and
// the group's 40 mm footer; 267 mm lie between the margins.
class KeptGroupFooter : public BuildTest {
protected:
    // In the template the header sits at `title`, the 45 mm rows at title + 10 and the footer at
    // title + 60. On the page, two rows and the footer need 140 mm after the title.
    void AddGroup(double title) {
        AddBand<TQmBandReportTitle>(0, title);
        AddText(0, "title", 0, title);
        auto* header = AddBand<TQmBandGroupHeader>(title, 10);
        header->SetPrintCondition("[Rows.\"G\"]");
        header->SetKeepFlag(QmKeepFlag::KeepFooter, true);
        AddText(title, "head", 0, 10);
        AddRows("Rows", title + 10, 45);
        AddBand<TQmBandGroupFooter>(title + 60, 40);
        AddText(title + 60, "footer", 0, 40);
        AddSource("Rows", Numbered(2));
    }
};

// Without the rule the footer would start page 2 alone.
TEST_F(KeptGroupFooter, TheGroupsLastRowGoesAlongWithItsFooter) {
    // 107 mm remain after the title. The header and both rows (100 mm) fit, the footer does not,
    // so row 2 goes to page 2 with it.
    AddGroup(160);
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Lines(0), (Lines_{"title", "head", "1"}));
    EXPECT_EQ(Lines(1), (Lines_{"2", "footer"}));
}

// Without the rule the header would stay alone at the bottom of page 1.
TEST_F(KeptGroupFooter, AHeaderWithoutRoomForARowAndTheFooterMovesOn) {
    // 92 mm remain after the 175 mm title. The header and row 1 would fit (55 mm), but the
    // expected pages show them moving with the rest.
    AddGroup(175);
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Lines(0), (Lines_{"title"}));
    EXPECT_EQ(Lines(1), (Lines_{"head", "1", "2", "footer"}));
}

// A hidden band's child is skipped by default. The second build sets PrintChildIfInvisible and
// expects the child alone.
TEST_F(BuildTest, AnInvisibleBandPrintsItsChildOnlyWhenAsked) {
    auto* title = AddBand<TQmBandReportTitle>(0, 5, "Title");
    title->Visible = false;
    title->SetChildBand("Child");
    AddText(0, "hidden");
    AddBand<TQmBandChild>(10, 5, "Child");
    AddText(10, "child");
    ASSERT_TRUE(Build()) << report->ErrorText;
    EXPECT_TRUE(Lines(0).empty());
    title = Object<TQmBandReportTitle>("Title");
    title->SetFlag(QmBandFlag::PrintChildIfInvisible, true);
    ASSERT_TRUE(Build()) << report->ErrorText;
    EXPECT_EQ(Lines(0), Lines_{"child"});
}

// Five 50 mm rows fill 250 of the 267 mm, so two data rows are followed by three blank rows.
TEST_F(BuildTest, BlankRowsFillThePageBelowTheData) {
    auto* data = AddRows("Rows", 0, 50);
    data->SetFlag(QmBandFlag::AutoAppendBlank, true);
    AddSource("Rows", Numbered(2));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 1);
    EXPECT_EQ(Lines(0), (Lines_{"1", "2", "", "", ""})) << "267 mm hold five rows of 50 mm";
}

TEST_F(BuildTest, BlankRowsFillThePageWhenTheFooterMovesToTheNext) {
    // Twelve 20 mm rows take 240 mm. The 27 mm left holds one blank row but not the 50 mm footer,
    // which moves to page 2.
    AddRows("Rows", 0, 20)->SetFlag(QmBandFlag::AutoAppendBlank, true);
    AddBand<TQmBandFooter>(30, 50);
    AddText(30, "footer", 0, 50);
    AddSource("Rows", Numbered(12));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Lines(0).size(), 13u) << "twelve rows and one blank row in the 27 mm left";
    EXPECT_EQ(Lines(0).back(), "");
    EXPECT_EQ(Lines(1), Lines_{"footer"});
}

TEST_F(BuildTest, APageHeaderShowsThePageTotalFromTheFirstPass) {
    report->DoublePass = true;
    AddBand<TQmBandPageHeader>(0, 5)->SetFlag(QmBandFlag::PrintOnFirstPage, true);
    // The calculated memo sums "N" over MasterData1's records on each page. In two passes the
    // header shows the first pass's total for its page: two 100 mm rows per page, so 1 + 2 = 3,
    // then 3 + 4 = 7.
    auto* total = TQmCalcMemoView::Create();
    total->SetParentPage(page);
    total->Top = 0;
    total->Height = Mm(5);
    total->Width = Mm(40);
    total->Memo->SetText("[Rows.\"N\"]");
    // MasterData1 is the name of the band AddRows creates just below.
    total->CalcOptions()->AggrBandName = "MasterData1";
    AddRows("Rows", 10, 100);
    AddSource("Rows", Numbered(4));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Lines(0).front(), "3") << "1 + 2 on the first page";
    EXPECT_EQ(Lines(1).front(), "7") << "3 + 4 on the second";
}

TEST_F(BuildTest, OutlineLinesNamePageTopAndLevel) {
    auto* data = AddRows("Rows", 0, 100);
    data->SetOutlineText("[Rows.\"N\"]");
    AddSource("Rows", Numbered(3));
    ASSERT_TRUE(Build()) << report->ErrorText;
    TStringList* outline = report->EndPages()->Outline();
    ASSERT_EQ(outline->Count(), 3);
    // The outline's second field is the page index, the third is the top converted from internal
    // units to rounded screen pixels, and the last is the level. Row 2 sits 100 mm down page 0;
    // row 3 is at the top of page 1.
    const auto pixels = static_cast<Integer>(Round(FromInternalUnits(Mm(100), qmutScreenPixels)));
    EXPECT_EQ(outline->Strings(1), AnsiString("2\x01") + "0\x01" + IntToStr(pixels) + "\x01" + "0");
    EXPECT_EQ(outline->Strings(2), AnsiString("3\x01") + "1\x01" + "0\x01" + "0");
}

TEST_F(BuildTest, PageByPageOrderInterleavesTheTemplatePages) {
    // With PageOrder 1, each template page's prepared pages alternate. Two 100 mm rows per page
    // give three pages each: A1, B1, A3, B3, A5, B5.
    report->PageOrder = 1;
    AddRows("Rows", 0, 100, "A[Rows.\"N\"]");
    TQmReportPage* second = report->Pages()->AddReportPage();
    auto* band = AddBand<TQmBandMasterData>(0, 100);
    band->SetParentPage(second);
    band->SetDataSetName("Rows");
    AddText(0, "B[Rows.\"N\"]", 0, 100, second);
    AddSource("Rows", Numbered(6));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 6);
    Lines_ firsts;
    for (int i = 0; i < PageCount(); ++i) firsts.push_back(Lines(i).front());
    EXPECT_EQ(firsts, (Lines_{"A1", "B1", "A3", "B3", "A5", "B5"}));
}

// Group sums reset with each group: 1 + 2 + 3 = 6 over 3, and 4 + 5 = 9 over 2. The report footer
// runs over all five: sum 15, average 3, max 5, min 1.
TEST_F(BuildTest, FooterAggregatesSumCountAndAverageTheirRecords) {
    auto* header = AddBand<TQmBandGroupHeader>(0, 5);
    header->SetPrintCondition("[Rows.\"G\"]");
    AddText(0, "H[Rows.\"G\"]");
    AddRows("Rows", 10, 5);
    AddBand<TQmBandGroupFooter>(20, 5);
    AddText(20, "[SUM([Rows.\"N\"])]/[COUNT()]");
    AddBand<TQmBandFooter>(30, 5);
    AddText(30, "[SUM([Rows.\"N\"])] [AVG([Rows.\"N\"])] [MAX([Rows.\"N\"])] [MIN([Rows.\"N\"])]");
    AddSource("Rows", Numbered(5));
    ASSERT_TRUE(Build()) << report->ErrorText;
    EXPECT_EQ(Lines(0), (Lines_{"H1", "1", "2", "3", "6/3", "H2", "4", "5", "9/2", "15 3 5 1"}))
        << "group totals start again with each group; the footer's average counts all records";
}

// A maximum starts at 0 and takes its first value whole: 0 over rows that
// all fail the band's condition, the largest of negative values.
TEST_F(BuildTest, AMaximumOverNoRowsIsZeroAndOverNegativeRowsTheLargest) {
    struct Case {
        AnsiString condition;
        AnsiString footer;
    };
    // When no row passes "N > 0", MAX stays at its start of 0. With no condition, MAX over -5, -3
    // and -9 takes the first value whole and gives -3, and MIN gives -9.
    for (const Case& c : {Case{"[Rows.\"N\"] > 0", "0"}, Case{"", "-3 -9"}}) {
        // A fresh BuildFixture for each case, so each starts from its own template and source
        // rather than the test's.
        BuildFixture fixture;
        auto* band = fixture.AddBand<TQmBandMasterData>(0, 5);
        band->SetDataSetName("Rows");
        band->SetPrintCondition(c.condition);
        fixture.AddText(0, "[Rows.\"N\"]");
        fixture.AddBand<TQmBandFooter>(10, 5);
        fixture.AddText(10, c.condition.empty() ? "[MAX([Rows.\"N\"])] [MIN([Rows.\"N\"])]" : "[MAX([Rows.\"N\"])]")
            ->SetFlag(QmFlag::HideZeros, false);
        fixture.AddSource("Rows", {{{"N", -5}}, {{"N", -3}}, {{"N", -9}}});
        ASSERT_TRUE(fixture.report->BuildPreparedPages()) << fixture.report->ErrorText;
        EXPECT_EQ(fixture.Lines(0).back(), c.footer);
    }
}

// Two 80 mm columns with a 5 mm gap put the second column at 85. Rows 1 and 2 fill the first
// column (200 mm) before rows 3 and 4 use the second, and row 5 starts page 2.
TEST_F(BuildTest, ABandOfTwoColumnsFillsTheSecondColumnBeforeANewPage) {
    auto* data = AddRows("Rows", 0, 100);
    data->Columns = 2;
    data->ColumnWidth = Mm(80);
    data->ColumnGap = Mm(5);
    data->SetFlag(QmBandFlag::PrintColumnFirst, false);
    AddSource("Rows", Numbered(5));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Texts(0), (std::vector<PreparedText>{{"1", 0, 0}, {"2", 100, 0}, {"3", 0, 85}, {"4", 100, 85}}));
    EXPECT_EQ(Texts(1), (std::vector<PreparedText>{{"5", 0, 0}}));
}

TEST_F(BuildTest, AGroupKeptTogetherMovesWholeToTheNextPage) {
    AddBand<TQmBandReportTitle>(0, 150);
    AddText(0, "title", 0, 150);
    auto* header = AddBand<TQmBandGroupHeader>(160, 10);
    header->SetPrintCondition("[Rows.\"G\"]");
    header->SetKeepFlag(QmKeepFlag::KeepTogether, true);
    AddText(160, "H[Rows.\"G\"]", 0, 10);
    AddRows("Rows", 180, 40);
    AddSource("Rows", Numbered(3));
    // The first group header of a page is never kept: a second group asks.
    sources[0]->Rows()[0]["G"] = 10;
    // Record 1, regrouped as G 10, prints its header and row from 150 to 200. Group 1's header and
    // two rows would end at 290 mm, past 267, so the kept group moves whole to page 2.
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Lines(0), (Lines_{"title", "H10", "1"}));
    EXPECT_EQ(Texts(1), (std::vector<PreparedText>{{"H1", 0, 0}, {"2", 10, 0}, {"3", 50, 0}}))
        << "the group's header went along with its rows";
}

// The fixed sub-report's 100 mm frame holds ten 10 mm rows at top 50, left 100. Twenty-five rows
// need three frames: pages 1 and 2 hold ten each, page 3 holds five, starting with row 21.
TEST_F(BuildTest, AFreeSubReportIsMergedIntoThePagesOfItsPage) {
    AddBand<TQmBandReportTitle>(0, 10);
    AddText(0, "main");
    AddSubReport(qmstFixed, 100, 50, 100, "Rows");
    AddSource("Rows", Numbered(25));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 3) << "ten rows of the sub-report fit each time; pages are added for the rest";
    const auto first = Texts(0);
    ASSERT_EQ(first.size(), 11u);
    EXPECT_EQ(first[0], (PreparedText{"main", 0, 0}));
    EXPECT_EQ(first[1], (PreparedText{"1", 50, 100}));
    EXPECT_EQ(first[10], (PreparedText{"10", 140, 100}));
    EXPECT_EQ(Texts(2).front(), (PreparedText{"21", 50, 100}));
    EXPECT_EQ(Texts(2).size(), 5u);
}

TEST_F(BuildTest, AutoCentringMovesTheLastPageBlockBetweenTheMargins) {
    // Taking the margins as 15 mm each side, the 10 mm title is moved to (height - 10) / 2 from
    // the top, and its 40 mm text to (width - 40) / 2 from the left.
    page->AutoHCenter = page->AutoVCenter = true;
    AddBand<TQmBandReportTitle>(0, 10);
    AddText(0, "centred", 0, 10);
    ASSERT_TRUE(Build()) << report->ErrorText;
    const Integer width = Page()->PaperWidth / 10 - 30, height = Page()->PaperHeight / 10 - 30;
    EXPECT_EQ(Texts(0), (std::vector<PreparedText>{{"centred", (height - 10) / 2, (width - 40) / 2}}));
}

TEST_F(BuildTest, AReportPerRecordCentresEachRecordsLastPage) {
    page->AutoHCenter = page->AutoVCenter = true;
    // qmrtMultiple runs the report once per record of "Records". Each run's last page is centred
    // the same way, one page per record.
    report->SetReportType(qmrtMultiple);
    report->SetDataset(AddSource("Records", Numbered(2)).Source());
    AddBand<TQmBandReportTitle>(0, 10);
    AddText(0, "centred [Records.\"N\"]", 0, 10);
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    const Integer width = Page()->PaperWidth / 10 - 30, height = Page()->PaperHeight / 10 - 30;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Texts(i), (std::vector<PreparedText>{
                                {"centred " + IntToStr(i + 1), (height - 10) / 2, (width - 40) / 2}}))
            << i;
}

TEST_F(BuildTest, CrossTabColumnsThatPassThePageWidthGoOnTheNextPage) {
    // Per the expected texts, four 40 mm columns fit across the first page, and c5 and c6 continue
    // on page 2 from the left.
    AddRowWithColumns();
    AddSource("Rows", Numbered(1));
    AddSource("Cols", Numbered(6));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Texts(0), (std::vector<PreparedText>{
                            {"row 1", 0, 0}, {"c1", 0, 0}, {"c2", 0, 40}, {"c3", 0, 80}, {"c4", 0, 120}}));
    EXPECT_EQ(Texts(1), (std::vector<PreparedText>{{"c5", 0, 0}, {"c6", 0, 40}}));
}

TEST_F(BuildTest, EmptyCrossColumnsFillTheWidthLeftBeforeTheCrossFooter) {
    // AutoAppendBlank adds empty columns while the 20 mm cross footer still fits. c1 and three
    // blanks take 0 to 160, and the footer ends at 180.
    AddRowWithColumns()->SetFlag(QmBandFlag::AutoAppendBlank, true);
    auto* end = AddBand<TQmBandCrossFooter>(0, 20);
    end->Left = Mm(70);
    end->Width = Mm(20);
    AddText(0, "end", 70, 10)->Width = Mm(20);
    AddSource("Rows", Numbered(1));
    AddSource("Cols", Numbered(1));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 1);
    EXPECT_EQ(Texts(0), (std::vector<PreparedText>{
                            {"row 1", 0, 0}, {"c1", 0, 0}, {"", 0, 40}, {"", 0, 80}, {"", 0, 120}, {"end", 0, 160}}))
        << "blank columns print their objects without values, as long as the footer still fits";
}

TEST_F(BuildTest, ASubReportInADataBandPrintsBelowEachRecord) {
    AddRows("Rows", 0, 10, "M[Rows.\"N\"]");
    // The sub-report's rows print from 5 mm below each record's top, 10 mm apart. M2 starts at 35,
    // below the last row (25 + 10) of M1's sub-report.
    AddSubReport(qmstChild, 20, 5, 5, "Lines", "s");
    AddSource("Rows", Numbered(2));
    AddSource("Lines", Numbered(3));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 1);
    EXPECT_EQ(Texts(0), (std::vector<PreparedText>{{"M1", 0, 0},
                                                    {"s1", 5, 20},
                                                    {"s2", 15, 20},
                                                    {"s3", 25, 20},
                                                    {"M2", 35, 0},
                                                    {"s1", 40, 20},
                                                    {"s2", 50, 20},
                                                    {"s3", 60, 20}}));
}

TEST_F(BuildTest, APageHeaderThatBreaksPrintsOnceOnTheNewPage) {
    // The 260 mm title leaves 7 mm, too little for the 20 mm page header. The header prints once,
    // on page 2.
    AddBand<TQmBandReportTitle>(0, 260);
    AddText(0, "title", 0, 260);
    AddBand<TQmBandPageHeader>(270, 20)->SetFlag(QmBandFlag::PrintOnFirstPage, true);
    AddText(270, "header", 0, 20);
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Lines(1), Lines_{"header"});
}

// _Qm_Line restarts with each group, while _Qm_Current counts all records. Two passes give
// _Qm_TotalPages 2, with two 100 mm rows per page.
TEST_F(BuildTest, SystemVariablesCountLinesRecordsAndPages) {
    report->DoublePass = true;
    auto* header = AddBand<TQmBandGroupHeader>(0, 5);
    header->SetPrintCondition("[Rows.\"G\"]");
    AddRows("Rows", 10, 100, "[_Qm_Line]/[_Qm_Current] [_Qm_Page]/[_Qm_TotalPages]");
    AddSource("Rows", Numbered(4));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Lines(0), (Lines_{"1/1 1/2", "2/2 1/2"}));
    EXPECT_EQ(Lines(1), (Lines_{"3/3 2/2", "1/4 2/2"})) << "the line count starts again with the group";
}

TEST_F(BuildTest, HeadersAndRepeatedValuesComeBackOnANewPage) {
    auto* header = AddBand<TQmBandHeader>(0, 10);
    header->SetFlag(QmBandFlag::ReprintOnNewPage, true);
    AddText(0, "header", 0, 10);
    AddRows("Rows", 20, 100, "[Rows.\"G\"]");
    // Memo2 is the row's text. Suppressing repeats blanks record 2's G of 1 on page 1, but a new
    // page shows the value again, as it does the reprinted header.
    Object<TQmMemoView>("Memo2")->RepeatedOptions()->SetSuppressRepeated(true);
    AddSource("Rows", Numbered(3));
    ASSERT_TRUE(Build()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(Lines(0), (Lines_{"header", "1", ""}));
    EXPECT_EQ(Lines(1), (Lines_{"header", "1"}));
}

TEST_F(BuildTest, AFailingObjectReportsItsErrorAndLeavesNoPages) {
    AddBand<TQmBandReportTitle>(0, 5);
    auto* memo = AddText(0, "[1 +]");
    memo->SetName("Broken");
    report->SetName("Voucher");
    report->ShowErrorBox = true;
    // Questions recorded by earlier tests are cleared, and the one queued answer closes the error
    // box this build shows.
    ResetModalResponder();
    PushModalAnswer({IDOK});
    EXPECT_FALSE(Build());
    // A failed build leaves no prepared pages. The box text names the expression, the report and
    // the failing object.
    EXPECT_EQ(PageCount(), 0);
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_EQ(ModalQuestions()[0].caption, "错误");
    EXPECT_TRUE(ModalQuestions()[0].text.starts_with("计算时发生错误\r[1 +]\r\r报表: Voucher\r对象: Broken\r\r"))
        << ModalQuestions()[0].text;
}

// The error box's text is one code page from end to end: an engine message
// in Chinese comes through as written, not as its UTF-8 bytes.
TEST_F(BuildTest, AChineseErrorMessageKeepsItsCharacters) {
    AddBand<TQmBandReportTitle>(0, 5);
    // The deeply nested additions make the engine stop with its complexity error. AnsiToUtf8 only
    // makes the failure output readable.
    AddText(0, "[1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+1))))))))))))]");
    EXPECT_FALSE(Build());
    EXPECT_TRUE(report->ErrorText.ends_with("\r表达式过于复杂：计算需要的值超过 11 个")) << AnsiToUtf8(report->ErrorText);
}

// Each build reloads the template, whose pages ask the printer for their
// paper: whatever the build makes on the way (printer DCs with their page
// bitmaps, fonts, pictures) goes with it.
TEST_F(BuildTest, RebuildingTheSameReportLeavesNoGdiObjectsBehind) {
    AddBand<TQmBandReportTitle>(0, 10);
    AddText(0, "title");
    AddRows("Rows", 20);
    AddSource("Rows", Numbered(40));
    // The first build brings GDI use to its steady level. Twenty more builds of the same report
    // must end at that same count.
    ASSERT_TRUE(Build()) << report->ErrorText;
    const DWORD live = GetGuiResources(0, GR_GDIOBJECTS);
    const int pages = PageCount();
    for (int round = 0; round < 20; ++round) ASSERT_TRUE(Build()) << report->ErrorText;
    EXPECT_EQ(PageCount(), pages);
    EXPECT_EQ(GetGuiResources(0, GR_GDIOBJECTS), live);
}

// A page event that changes the paper or the margins of the page that
// begins: the rows stop at that page's bottom, where the first page kept
// the room of the paper before and printed its last rows past the sheet.
TEST_F(BuildTest, PaperOrMarginsSetAsThePageBeginsKeepEveryRowOnThePaper) {
    // Sixty 5 mm rows would take 300 mm on one page, more than either changed page leaves room
    // for.
    AddRows("Rows", 0, 5);
    AddSource("Rows", Numbered(60));
    const std::function<void(TQmReportPage*)> changes[] = {
        [](TQmReportPage* p) { p->Margins[1] = Mm(130); },
        [](TQmReportPage* p) { p->ChangePaper(256, 2100, 1480, -1, 0); },
    };
    for (const auto& change : changes) {
        // Each pass of the loop replaces OnBeginPage with one change, so every page of that build
        // begins with it.
        report->OnBeginPage = TQmPageEvent([&](Integer) { change(Page()); });
        ASSERT_TRUE(Build()) << report->ErrorText;
        int rows = 0;
        for (int i = 0; i < PageCount(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            TQmEndPage* prepared = report->EndPages()->GetPage(i);
            // Room is the prepared page's paper height less its two vertical margins, in the units
            // of the objects' tops and heights.
            const Integer room = prepared->PaperHeight * 100 - prepared->Margins[1] - prepared->Margins[3];
            // Objects exist only between CreateObjects and FreeObjects, so each page is measured
            // in between. Every one of the 60 rows must end within that page's room.
            prepared->CreateObjects(report, false);
            for (const TQmView* view : prepared->Page()->GetObjects()) {
                EXPECT_LE(view->Top + view->Height, room) << view->Memo->Text();
                ++rows;
            }
            prepared->FreeObjects();
        }
        EXPECT_EQ(rows, 60);
    }
}

}  // namespace

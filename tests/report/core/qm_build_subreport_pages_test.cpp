// Sub-reports printed inside the rows of a report, and cross-tabs, that run
// onto further pages down and across: every prepared page keeps the
// template's layout (no object over another that the template kept apart)
// and holds its page header and page footer once, every row prints once,
// and the saved file reopens whole. Pages begun and bands shown from the
// sub-report page's begin event keep the same rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "build_fixtures.h"
#include "page_layout_check.h"
#include "report/core/qm_structureviews.h"
#include "support/temp_dir.h"
#include "tests/platform/print/pdf_tools.h"

namespace {

// How the sub-report of each record is laid out.
struct Shape {
    int records;
    int rows;                 // rows of the sub-report of each record
    int columns;              // cross-tab columns of 40 mm; 0: plain rows
    double captionHeight;     // the record's own caption above the sub-report
    bool doublePass;
    const char* beginEvent;   // what the sub-report page's OnBeginPage does on its first calls
    bool columnFooter = false;  // the report page's, below the rows of each page
    bool subHeader = false;     // the sub-report page's own page header
    bool keptGroups = false;    // records in groups of three, each kept together
};

std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << s.records << " records of " << s.rows << " rows, " << s.columns << " columns, caption "
               << s.captionHeight << " mm" << (s.doublePass ? ", two passes" : "") << ", begin event: "
               << s.beginEvent << (s.columnFooter ? ", column footer" : "") << (s.subHeader ? ", own header" : "")
               << (s.keptGroups ? ", kept groups" : "");
}

struct SubReportPages : BuildFixture {
    explicit SubReportPages(const Shape& shape) {
        report->DoublePass = shape.doublePass;
        AddBand<TQmBandPageHeader>(0, 10, "Head");
        AddText(0, "head [_Qm_Page]")->SetName("HeadText");
        if (shape.keptGroups) {
            auto* group = AddBand<TQmBandGroupHeader>(12, 6, "Group");
            group->SetPrintCondition("[Records.\"G\"]");
            group->SetKeepFlag(QmKeepFlag::KeepTogether, true);
            AddText(12, "group [Records.\"G\"]", 0, 6);
        }
        AddBand<TQmBandMasterData>(20, shape.captionHeight + 5, "Record")->SetDataSetName("Records");
        AddText(20, "record [Records.\"N\"]", 0, shape.captionHeight)->SetName("Caption");
        auto* sub = TQmSubReportView::Create();
        sub->SetParentPage(page);
        sub->SubReportType = qmstChild;
        sub->SubPage = 1;
        sub->Left = Mm(10);
        sub->Top = Mm(20 + shape.captionHeight);
        sub->Width = Mm(170);
        sub->Height = Mm(5);
        AddBand<TQmBandPageFooter>(200, 10, "Foot");
        AddText(200, "foot [_Qm_Page]")->SetName("FootText");
        if (shape.columnFooter) {
            AddBand<TQmBandColumnFooter>(180, 8, "ColumnFoot");
            AddText(180, "column foot", 0, 8);
        }

        inner = report->Pages()->AddReportPage();
        inner->SetName("Inner");
        auto* rows = AddBand<TQmBandMasterData>(0, 10, "Row");
        rows->SetParentPage(inner);
        rows->SetDataSetName("Rows");
        if (shape.columns > 0) {
            auto* header = AddBand<TQmBandCrossHeader>(0, 20);
            header->SetParentPage(inner);
            header->Width = Mm(30);
            header->SetFlag(QmBandFlag::ReprintOnNewPage, true);
            auto* data = AddBand<TQmBandCrossData>(0, 20);
            data->SetParentPage(inner);
            data->Left = Mm(30);
            data->Width = Mm(40);
            data->SetDataSetName("Cols");
            AddText(0, "[Records.\"N\"] r[Rows.\"N\"]", 0, 10, inner)->Width = Mm(30);
            AddText(0, "[Records.\"N\"] r[Rows.\"N\"] c[Cols.\"N\"]", 30, 10, inner)->SetName("Cell");
            AddSource("Cols", Numbered(shape.columns));
        } else {
            AddText(0, "[Records.\"N\"] r[Rows.\"N\"] c1", 0, 10, inner)->SetName("Cell");
        }
        if (shape.subHeader) {
            auto* header = AddBand<TQmBandPageHeader>(50, 7, "SubHead");
            header->SetParentPage(inner);
            AddText(50, "sub head", 0, 7, inner);
        }
        auto* shown = AddBand<TQmBandChild>(30, 6, "Shown");
        shown->SetParentPage(inner);
        AddText(30, "shown", 0, 6, inner)->SetName("ShownText");
        AddSource("Records", Numbered(shape.records));
        AddSource("Rows", Numbered(shape.rows));
        if (AnsiString(shape.beginEvent).empty()) return;
        report->Script()->SetText(
            "unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nvar Calls: Integer;\r\n\r\n"
            "procedure Began(PageNo: Integer);\r\nbegin\r\n  Calls := Calls + 1;\r\n  if Calls < 3 then " +
            AnsiString(shape.beginEvent) + ";\r\nend;\r\n\r\nprocedure Main;\r\nbegin\r\nend;\r\n\r\nend.\r\n");
        inner->GetEventBindings()->SetVariable("OnBeginPage", "Began");
    }

    // Every page keeps the layout and its header and footer; every cell of
    // every record prints once.
    void ExpectLaidOut(const Shape& shape) {
        const auto overlaps = TemplateOverlaps(report);
        const auto pages = LaidOutPages(report);
        std::map<AnsiString, int> printed;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            for (const std::string& fault : LayoutFaults(pages[p], overlaps, {"HeadText", "FootText"}))
                ADD_FAILURE() << "page " << p + 1 << " of " << pages.size() << ": " << fault;
            for (const LaidOutObject& object : pages[p]) {
                ++printed[object.text];
                if (object.name == "HeadText" || object.name == "FootText") {
                    EXPECT_TRUE(object.text.ends_with(" " + IntToStr(static_cast<int>(p) + 1)))
                        << "page " << p + 1 << ": " << object.text;
                }
            }
        }
        // The first record, its group's too, begins on the first page.
        EXPECT_TRUE(std::ranges::any_of(pages.front(), [](const LaidOutObject& o) { return o.text == "record 1"; }));
        for (int record = 1; record <= shape.records; ++record) {
            EXPECT_EQ(printed["record " + IntToStr(record)], 1) << record;
            for (int row = 1; row <= shape.rows; ++row)
                for (int column = 1; column <= std::max(shape.columns, 1); ++column) {
                    const AnsiString cell = IntToStr(record) + " r" + IntToStr(row) + " c" + IntToStr(column);
                    EXPECT_EQ(printed[cell], 1) << cell;
                }
        }
    }

    TQmReportPage* inner = nullptr;
};

void Check(const Shape& shape) {
    SCOPED_TRACE(testing::PrintToString(shape));
    SubReportPages t(shape);
    // Columns wider than the page go on a page beside it: its begin event
    // may show a band there but not begin a page, which would leave the
    // columns nowhere; the build stops and says why.
    const bool beside = shape.rows > 0 && shape.columns > 0 && Mm(30 + 40.0 * shape.columns) > t.page->PrintableWidth();
    if (beside && AnsiString(shape.beginEvent) == "NewPage") {
        EXPECT_FALSE(t.report->BuildPreparedPages());
        EXPECT_NE(t.report->ErrorText.find("NewPage cannot be called while cross-tab columns open a page beside"),
                  AnsiString::npos)
            << t.report->ErrorText;
        return;
    }
    ASSERT_TRUE(t.report->BuildPreparedPages()) << t.report->ErrorText;
    t.ExpectLaidOut(shape);
    t.ExpectReopensWhole();
}

// The roads named one by one: rows that run onto new pages, a cross-tab of
// thirty rows and nine columns in each record's sub-report, the sub-report
// page's begin event showing a band or beginning a page, and a record's band
// split across pages.
TEST(SubReportPagesLayout, PagesASubReportBreaksKeepTheirHeaderAndFooter) {
    const Shape shapes[] = {
        {3, 40, 0, 5, false, ""},
        {3, 30, 9, 5, false, ""},
        {3, 40, 0, 5, false, "ShowBand('Shown')"},
        {3, 40, 0, 5, false, "NewPage"},
        {3, 30, 9, 5, false, "ShowBand('Shown')"},
        {3, 30, 9, 5, false, "NewPage"},
        {2, 30, 9, 5, true, ""},
        // The second record's tall band, after the first group moved, is
        // split across pages: its sub-report's rows still print.
        {4, 8, 0, 85, true, "", false, false, true},
        // A group kept together moves to a new page with the cross-tab
        // columns it put on the page beside; in two passes the first group
        // stays on the first page.
        {4, 20, 3, 5, true, "NewPage", false, true, true},
        // A split record band's caption ends above the column footer.
        {4, 8, 0, 85, true, "", true, false, true},
    };
    for (const Shape& shape : shapes) Check(shape);
}

// The same pages printed to a PDF file and read back by poppler: every
// page carries its own header and footer, with its number.
TEST(SubReportPagesLayout, EveryPrintedPageHasItsHeaderAndFooter) {
    ASSERT_TRUE(PopplerInstalled());
    for (const Shape& shape : {Shape{3, 40, 0, 5, false, ""}, Shape{3, 30, 9, 5, false, ""}}) {
        SCOPED_TRACE(testing::PrintToString(shape));
        SubReportPages t(shape);
        ASSERT_TRUE(t.report->BuildPreparedPages()) << t.report->ErrorText;
        const TempDir dir;
        t.report->GetPrinter()->FileName = dir.file("pages.pdf");
        t.report->PrintPreparedPages("", 1, 0, true);
        std::vector<std::string> pages;
        std::stringstream text(CommandOutput("pdftotext -layout '" + dir.file("pages.pdf") + "' -"));
        for (std::string page; std::getline(text, page, '\f');) pages.push_back(page);
        if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
        ASSERT_EQ(static_cast<int>(pages.size()), t.PageCount());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::string number = std::to_string(p + 1);
            EXPECT_NE(pages[p].find("head " + number + "\n"), std::string::npos) << "page " << number << pages[p];
            EXPECT_NE(pages[p].find("foot " + number + "\n"), std::string::npos) << "page " << number << pages[p];
        }
    }
}

// A seeded variety of the same reports.
TEST(SubReportPagesLayout, ASeededVarietyKeepsEveryPageLaidOut) {
    std::mt19937 random(20261217);
    const char* events[] = {"", "", "ShowBand('Shown')", "NewPage"};
    for (int i = 0; i < 40; ++i) {
        const Shape shape{1 + static_cast<int>(random() % 4),
                          static_cast<int>(random() % 46),
                          static_cast<int>(random() % 3 == 0 ? 0 : random() % 10),
                          5.0 + static_cast<double>(random() % 3) * 40,
                          random() % 4 == 0,
                          events[random() % 4],
                          random() % 3 == 0,
                          random() % 3 == 0,
                          random() % 3 == 0};
        Check(shape);
    }
}

}  // namespace

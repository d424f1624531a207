// A record band taller than the room left on a page, allowed to split: its
// caption and the top of its tall box print on one page or column, its end
// on the next. Every built page keeps the template's layout (no object over
// another), its column footer below everything in its column and, on a
// page the band runs off, at the bottom of the page; every part of the
// band prints once, its rest below the page and column headers; what
// follows the band (a child band, a group footer) prints after it, and a
// band that moves to a new page finds the page's headers there; a kept
// group that begins a page runs on from there. Page totals add up to the
// plain sum of the data, each page's (and, in two passes, the one its
// header shows) that of the records whose band ends on it.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "build_fixtures.h"
#include "page_layout_check.h"
#include "report/core/qm_calcmemoview.h"
#include "report/core/qm_structureviews.h"

namespace {

// The room between an A4 page's default top and bottom margins.
constexpr double kRoom = 267;
constexpr double kPageFooter = 10;
constexpr int kRecords = 4;

struct Layout {
    const char* what;
    bool columnFooter = true;
    bool pageFooter = true;
    bool subReport = false;    // the records print in a sub-report of the report page's band
    bool keptGroups = false;   // records in groups of three, each kept together
    bool twoColumns = false;   // the report page's two columns
    bool doublePass = false;
    bool child = false;        // a child band after each record
    bool groupFooter = false;  // a footer after each group of three
    bool totals = false;       // the page footer and header sum the records' amounts
    // Each record, taller than a page, in a group of its own, ends its page.
    bool pagePerRecord = false;
};

int Amount(int record) { return record * 11 + 3; }

struct SplitBandPages : BuildFixture {
    explicit SplitBandPages(const Layout& layout) {
        report->DoublePass = layout.doublePass;
        if (layout.twoColumns) {
            page->SetColumnCount(2);
            page->ColumnGap = Mm(10);
        }
        AddBand<TQmBandPageHeader>(0, 10, "Head");
        TQmMemoView* head = AddText(0, "head [_Qm_Page]", 0, 10);
        head->SetName("HeadText");
        head->Width = Mm(90);
        if (layout.totals) {
            // The page's total, as the first of two passes found it.
            auto* total = TQmCalcMemoView::Create();
            total->SetParentPage(page);
            total->SetName("HeadTotal");
            total->Left = Mm(100);
            total->Height = Mm(10);
            total->Width = Mm(40);
            total->Memo->SetText("[Records.\"A\"]");
            total->CalcOptions()->AggrBandName = "Record";
        }
        AddBand<TQmBandColumnHeader>(12, 6, "ColumnHead");
        AddText(12, "column head", 0, 6)->SetName("ColumnHeadText");
        if (layout.columnFooter) {
            AddBand<TQmBandColumnFooter>(20, 8, "ColumnFoot");
            AddText(20, "column foot", 0, 8)->SetName("ColumnFootText");
        }
        if (layout.pageFooter) {
            AddBand<TQmBandPageFooter>(30, kPageFooter, "Foot");
            AddText(30, "foot [_Qm_Page]", 0, kPageFooter)->SetName("FootText");
            if (layout.totals) AddText(30, "total [SUM([Records.\"A\"])]", 100, kPageFooter)->SetName("PageTotal");
        }
        TQmReportPage* records = page;
        if (layout.subReport) {
            AddBand<TQmBandMasterData>(42, 10, "Outer")->SetDataSetName("Outer");
            AddText(42, "outer", 0, 5);
            auto* sub = TQmSubReportView::Create();
            sub->SetParentPage(page);
            sub->SubReportType = qmstChild;
            sub->SubPage = 1;
            sub->Left = Mm(10);
            sub->Top = Mm(47);
            sub->Width = Mm(170);
            sub->Height = Mm(5);
            AddSource("Outer", Numbered(1));
            records = report->Pages()->AddReportPage();
            records->SetName("Inner");
        }
        auto on = [&](TQmCustomBandView* band) {
            band->SetParentPage(records);
            return band;
        };
        if (layout.keptGroups || layout.groupFooter) {
            auto* group = on(AddBand<TQmBandGroupHeader>(42, 6, "Group"));
            group->SetPrintCondition("[Records.\"G\"]");
            group->SetKeepFlag(QmKeepFlag::KeepTogether, layout.keptGroups);
            AddText(42, "group [Records.\"G\"]", 0, 6, records);
        }
        // The band: a caption, a tall box that a page cuts, and its end;
        // a band of its own page is taller than a page.
        const double taller = layout.pagePerRecord ? 60 : 0;
        auto* record = on(AddBand<TQmBandMasterData>(50, 200 + taller, "Record"));
        record->SetDataSetName("Records");
        record->SetFlag(QmBandFlag::PageBreaked, true);
        record->SetFlag(QmBandFlag::NewPageAfter, layout.pagePerRecord);
        AddText(50, "record [Records.\"N\"]", 0, 5, records);
        AddText(60, "body [Records.\"N\"]", 0, 180 + taller, records);
        AddText(245 + taller, "end [Records.\"N\"]", 0, 5, records);
        if (layout.child) {
            record->SetChildBand("After");
            on(AddBand<TQmBandChild>(252 + taller, 70, "After"));
            AddText(252 + taller, "after [Records.\"N\"]", 0, 70, records);
        }
        if (layout.groupFooter) {
            on(AddBand<TQmBandGroupFooter>(324 + taller, 6, "GroupEnd"));
            AddText(324 + taller, "group end [Records.\"G\"]", 0, 6, records);
        }
        std::vector<std::map<AnsiString, Variant>> rows = Numbered(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            rows[i]["A"] = Amount(i + 1);
            if (layout.pagePerRecord) rows[i]["G"] = i + 1;
        }
        AddSource("Records", std::move(rows));
    }
};

struct Placed {
    int page;
    LaidOutObject object;
};

bool Across(const LaidOutObject& a, const LaidOutObject& b) { return a.left < b.right && b.left < a.right; }

// Reading order: page, then column, then down the column.
bool Before(const Placed& a, const Placed& b) {
    return std::tuple(a.page, a.object.left, a.object.top) < std::tuple(b.page, b.object.left, b.object.top);
}

void Check(const Layout& layout) {
    SCOPED_TRACE(layout.what);
    SplitBandPages t(layout);
    ASSERT_TRUE(t.report->BuildPreparedPages()) << t.report->ErrorText;
    const auto overlaps = TemplateOverlaps(t.report);
    const auto pages = LaidOutPages(t.report);
    std::vector<AnsiString> once = {"HeadText"};
    if (layout.pageFooter) once.push_back("FootText");
    const Integer bottom = Mm(kRoom - (layout.pageFooter ? kPageFooter : 0));
    std::map<AnsiString, std::vector<Placed>> printed;
    int totals = 0;
    std::map<int, int> footTotals, headTotals, model;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto at = "page " + std::to_string(p + 1) + " of " + std::to_string(pages.size()) + ": ";
        for (const std::string& fault : LayoutFaults(pages[p], overlaps, once)) ADD_FAILURE() << at << fault;
        for (const LaidOutObject& edge : pages[p]) {
            printed[edge.text].push_back({static_cast<int>(p), edge});
            if (edge.name == "PageTotal") {
                totals += StrToIntDef(edge.text.substr(6), 0);
                footTotals[p] = StrToIntDef(edge.text.substr(6), 0);
            }
            if (edge.name == "HeadTotal") headTotals[p] = StrToIntDef(edge.text, 0);
            // A record counts where its band ends.
            if (edge.text.starts_with("end ")) model[p] += Amount(StrToInt(edge.text.substr(4)));
            const bool heading = edge.name == "HeadText" || edge.name == "ColumnHeadText" || edge.name == "HeadTotal";
            for (const LaidOutObject& o : pages[p]) {
                if (&o == &edge || !Across(o, edge)) continue;
                const bool footing = o.name == "FootText" || o.name == "PageTotal";
                if (heading && o.name != "HeadText" && o.name != "ColumnHeadText" && o.name != "HeadTotal" &&
                    o.top < edge.bottom)
                    ADD_FAILURE() << at << "\"" << o.text << "\" above \"" << edge.text << "\"";
                if (edge.name == "ColumnFootText" && !footing && o.bottom > edge.top)
                    ADD_FAILURE() << at << "\"" << o.text << "\" below \"" << edge.text << "\"";
                if (edge.name == "FootText" && !footing && o.bottom > edge.top)
                    ADD_FAILURE() << at << "\"" << o.text << "\" below \"" << edge.text << "\"";
            }
        }
    }
    auto one = [&](const AnsiString& text) -> const Placed* {
        const auto found = printed.find(text);
        const std::size_t count = found == printed.end() ? 0 : found->second.size();
        EXPECT_EQ(count, 1u) << text;
        return count == 1 ? &found->second.front() : nullptr;
    };
    const Placed* last = nullptr;
    for (int record = 1; record <= kRecords; ++record) {
        const AnsiString n = IntToStr(record);
        const Placed* caption = one("record " + n);
        const Placed* body = one("body " + n);
        const Placed* end = one("end " + n);
        if (!caption || !body || !end) continue;
        if (last) {
            EXPECT_TRUE(Before(*last, *caption)) << "record " << record << " after what came before";
        }
        EXPECT_TRUE(Before(*caption, *end)) << "record " << record << " ends after its caption";
        last = end;
        // A page or column the band runs off ends with its column footer at
        // the bottom of the page.
        if (layout.columnFooter && (end->page != caption->page || end->object.left != caption->object.left)) {
            int footers = 0;
            for (const LaidOutObject& o : pages[caption->page])
                if (o.name == "ColumnFootText" && Across(o, caption->object)) {
                    ++footers;
                    EXPECT_EQ(o.bottom, bottom) << "the column footer below record " << record;
                }
            EXPECT_EQ(footers, 1) << "column footers below record " << record;
        }
        if (layout.child) {
            const Placed* after = one("after " + n);
            if (after) {
                EXPECT_TRUE(Before(*end, *after)) << "child of record " << record;
                last = after;
            }
        }
        if (layout.groupFooter && (record % 3 == 0 || record == kRecords)) {
            const Placed* footer = one("group end " + IntToStr((record - 1) / 3 + 1));
            if (footer) {
                EXPECT_TRUE(Before(*last, *footer)) << "footer after record " << record;
                last = footer;
            }
        }
    }
    if (layout.totals) {
        int sum = 0;
        for (int record = 1; record <= kRecords; ++record) sum += Amount(record);
        EXPECT_EQ(totals, sum) << "the page totals add up to every record's amount";
        EXPECT_EQ(footTotals, model);
        if (layout.doublePass) {
            EXPECT_EQ(headTotals, model);
        }
    }
    t.ExpectReopensWhole();
}

TEST(SplitBandLayout, ASplitRecordBandKeepsEveryPageLaidOut) {
    const Layout layouts[] = {
        {.what = "a column footer and a page footer"},
        {.what = "a column footer without a page footer", .pageFooter = false},
        {.what = "a page footer without a column footer", .columnFooter = false},
        {.what = "in a sub-report", .subReport = true},
        {.what = "kept groups", .keptGroups = true},
        {.what = "two columns", .twoColumns = true},
        {.what = "kept groups in a sub-report, two passes", .subReport = true, .keptGroups = true, .doublePass = true},
        {.what = "kept groups in two columns, two passes", .keptGroups = true, .twoColumns = true, .doublePass = true},
        {.what = "a child band after the split band", .child = true},
        {.what = "a child band in two columns", .twoColumns = true, .child = true},
        {.what = "group footers after the split band", .groupFooter = true},
        {.what = "kept groups with footers in a sub-report", .subReport = true, .keptGroups = true,
         .groupFooter = true},
        {.what = "page totals in two passes", .doublePass = true, .totals = true},
        {.what = "page totals in two columns, kept groups", .keptGroups = true, .twoColumns = true, .totals = true},
        {.what = "kept groups, a page for each record", .keptGroups = true, .pagePerRecord = true},
        {.what = "page totals with kept groups in two passes", .keptGroups = true, .doublePass = true, .totals = true},
    };
    for (const Layout& layout : layouts) Check(layout);
}

}  // namespace

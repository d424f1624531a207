// A cross-tab over the application's database: one row per brand, one
// column per month of reception, each cell the month's takings of the
// brand; the footer's column totals and grand total against SQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "build_fixtures.h"
#include "database_fixture.h"
#include "platform/rtl/codepage.h"

namespace {

class CrossTab : public DatabaseTest, public BuildFixture {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        const std::vector<std::tuple<AnsiString, AnsiString, AnsiString>> orders = {
            {"诺基亚", "2024-01-05", "120"},   {"诺基亚", "2024-01-20", "80.5"}, {"摩托罗拉", "2024-01-09", "300"},
            {"诺基亚", "2024-02-11", "45"},    {"三星", "2024-03-02", "210"},   {"摩托罗拉", "2024-03-15", "99.5"},
            {"三星", "2024-03-28", "10.25"}};
        int number = 0;
        for (const auto& [brand, date, price] : orders) {
            ++number;
            InsertOrder("000000000" + IntToStr(number), "I" + IntToStr(number), brand, "顾客", date, price);
        }
        brands_ = Source("Brands", "select distinct 品牌 from 流水记录 order by 品牌");
        months_ = Source("Months", "select distinct substr(接待日期, 1, 7) as 月 from 流水记录 order by 月");
        report->OnGetValue = TQmDetailEvent([this](const AnsiString& name, Variant& value) {
            if (name != "CELL") return;
            value = StrToFloat(Scalar("select coalesce(sum(价格), 0) from 流水记录 where 品牌 = " +
                                      QuotedStr(brands_->FieldByName("品牌")->AsString()) +
                                      " and substr(接待日期, 1, 7) = " +
                                      QuotedStr(months_->FieldByName("月")->AsString())));
        });
    }
    // A data source of that name beside the report over the query.
    TADOQuery* Source(const AnsiString& name, const AnsiString& sql) {
        queries_.push_back(Open(sql));
        auto* source = TQmDBDataSet::Create(owner.get());
        source->SetName(name);
        source->SetDataSet(queries_.back().get());
        return queries_.back().get();
    }
    // A cross band of the kind, `width` millimetres wide at `left`.
    template <class Band>
    Band* AddColumn(double left, double width) {
        auto* band = AddBand<Band>(0, 40);
        band->Left = Mm(left);
        band->Width = Mm(width);
        return band;
    }
    TQmMemoView* AddCell(double top, double left, const AnsiString& text) {
        TQmMemoView* cell = AddText(top, text, left, 10);
        cell->Width = Mm(30);
        return cell;
    }

    // The caption column, a column per month and the totals' column.
    void AddMonthColumns() {
        AddColumn<TQmBandCrossHeader>(0, 30);
        AddColumn<TQmBandCrossData>(30, 30)->SetDataSetName("Months");
        AddColumn<TQmBandCrossFooter>(60, 30);
    }

    // Brands down, months across, each month's sum in the footer row and in
    // the cross footer's column; with `rowTotals` each brand's row has its
    // total in the cross footer's column too.
    void LayOutBrandsByMonths(bool rowTotals) {
        AddBand<TQmBandMasterData>(0, 10)->SetDataSetName("Brands");
        AddBand<TQmBandFooter>(20, 10);
        AddMonthColumns();
        AddCell(0, 0, "[Brands.\"品牌\"]");
        AddCell(0, 30, "[CELL]");
        if (rowTotals) AddCell(0, 60, "[SUM([CELL])]");
        AddCell(20, 0, "合计");
        AddCell(20, 30, "[SUM([CELL])]");
        AddCell(20, 60, "[SUM([CELL])]");
    }

    std::vector<std::unique_ptr<TADOQuery>> queries_;
    TADOQuery* brands_ = nullptr;
    TADOQuery* months_ = nullptr;
};

TEST_F(CrossTab, EachColumnsTotalAndTheGrandTotalAreThoseOfSql) {
    LayOutBrandsByMonths(false);
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 1);

    std::vector<PreparedText> footer;
    for (const PreparedText& text : Texts(0))
        if (text.top == 30) footer.push_back(text);
    const auto months = Open("select substr(接待日期, 1, 7) as 月, sum(价格) from 流水记录 group by 月 order by 月");
    ASSERT_EQ(footer.size(), 2u + static_cast<std::size_t>(months->RecordCount()));
    EXPECT_EQ(footer.front().text, "合计");
    for (int column = 1; !months->Eof(); months->Next(), ++column) {
        SCOPED_TRACE(months->Fields()->Fields(0)->AsString());
        EXPECT_EQ(footer[static_cast<std::size_t>(column)].left, 30 * column);
        EXPECT_DOUBLE_EQ(StrToFloat(footer[static_cast<std::size_t>(column)].text),
                         months->Fields()->Fields(1)->AsFloat());
    }
    EXPECT_DOUBLE_EQ(StrToFloat(footer.back().text), StrToFloat(Scalar("select sum(价格) from 流水记录")))
        << "outside the columns the footer shows the total of them all";
}

// The cross footer's column in a brand's row totals that row's columns,
// and the footer row's still totals everything.
TEST_F(CrossTab, EachRowsTotalIsThatOfSql) {
    LayOutBrandsByMonths(true);
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 1);

    const Integer totalsLeft = 30 * (1 + Integer(StrToInt(Scalar("select count(distinct substr(接待日期, 1, 7)) from 流水记录"))));
    std::map<Integer, AnsiString> brandAt, totalAt;
    for (const PreparedText& text : Texts(0)) {
        if (text.left == 0) brandAt[text.top] = text.text;
        if (text.left == totalsLeft) totalAt[text.top] = text.text;
    }
    const auto sums = Open("select 品牌, sum(价格) from 流水记录 group by 品牌 order by 品牌");
    for (; !sums->Eof(); sums->Next()) {
        const AnsiString brand = sums->Fields()->Fields(0)->AsString();
        SCOPED_TRACE(AnsiToUtf8(brand));
        const auto row = std::find_if(brandAt.begin(), brandAt.end(), [&](const auto& at) { return at.second == brand; });
        ASSERT_NE(row, brandAt.end());
        ASSERT_EQ(totalAt.count(row->first), 1u);
        EXPECT_DOUBLE_EQ(StrToFloat(totalAt[row->first]), sums->Fields()->Fields(1)->AsFloat());
    }
    EXPECT_DOUBLE_EQ(StrToFloat(totalAt.rbegin()->second), StrToFloat(Scalar("select sum(价格) from 流水记录")))
        << "the footer row's total is that of every row";
}

// Rows that hold nothing in the cross data's column still print what they
// hold in the cross header's and cross footer's: the footer's caption and
// grand total, a group's caption. Totals by hand: 诺基亚 120 + 80.5 + 45,
// 摩托罗拉 300 + 99.5, 三星 210 + 10.25; every one 865.25.
TEST_F(CrossTab, RowsWithoutCrossDataPrintTheirCaptionsAndTotals) {
    brands_ = Source("Regions", "select distinct 品牌, case 品牌 when '三星' then '南' else '北' end as 地区 "
                                "from 流水记录 order by 地区, 品牌");
    auto* group = AddBand<TQmBandGroupHeader>(0, 10);
    group->SetPrintCondition("[Regions.\"地区\"]");
    AddBand<TQmBandMasterData>(10, 10)->SetDataSetName("Regions");
    AddBand<TQmBandFooter>(20, 10);
    AddMonthColumns();
    AddCell(0, 0, "地区：[Regions.\"地区\"]");
    AddCell(10, 0, "[Regions.\"品牌\"]");
    AddCell(10, 30, "[CELL]");
    AddCell(10, 60, "[SUM([CELL])]");
    AddCell(20, 0, "合计");
    AddCell(20, 60, "[SUM([CELL])]");
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 1);

    // Three months: the cross footer stands at 30 + 3 x 30 mm.
    std::vector<std::pair<AnsiString, AnsiString>> rows;  // each row's caption and its total
    std::map<Integer, std::pair<AnsiString, AnsiString>> byTop;
    for (const PreparedText& text : Texts(0)) {
        if (text.left == 0) byTop[text.top].first = text.text;
        if (text.left == 120) byTop[text.top].second = text.text;
    }
    for (const auto& [top, row] : byTop) rows.push_back(row);
    const std::vector<std::pair<AnsiString, AnsiString>> expected = {
        {"地区：北", ""}, {"摩托罗拉", "399.5"}, {"诺基亚", "245.5"},
        {"地区：南", ""}, {"三星", "220.25"},    {"合计", "865.25"}};
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(AnsiToUtf8(expected[i].first));
        EXPECT_EQ(rows[i].first, expected[i].first);
        if (expected[i].second.empty()) EXPECT_EQ(rows[i].second, "");
        else EXPECT_DOUBLE_EQ(StrToFloat(rows[i].second), StrToFloat(expected[i].second));
    }
}

// The February column holds a text that wraps; every brand's row is as
// tall as that column, wherever the cross data's cursor stood before it.
TEST_F(CrossTab, ARowIsAsTallAsItsTallestStretchedColumn) {
    static const char* const kWrapping = "WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW";
    report->OnGetValue = TQmDetailEvent([this](const AnsiString& name, Variant& value) {
        if (name == "CELL")
            value = months_->FieldByName("月")->AsString() == "2024-02" ? AnsiString(kWrapping) : AnsiString("-");
    });
    auto* row = AddBand<TQmBandMasterData>(0, 10);
    row->SetDataSetName("Brands");
    row->SetFlag(QmFlag::Stretched, true);
    AddColumn<TQmBandCrossHeader>(0, 30);
    AddColumn<TQmBandCrossData>(30, 30)->SetDataSetName("Months");
    AddCell(0, 0, "[Brands.\"品牌\"]");
    TQmMemoView* cell = AddCell(0, 30, "[CELL]");
    cell->SetStretched(true);
    cell->SetFlag(QmFlag::WordWrap, true);
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;

    std::vector<Integer> rowTops, wrappedBottoms;
    TQmEndPage* prepared = report->EndPages()->GetPage(0);
    prepared->CreateObjects(report, false);
    for (TQmView* view : prepared->Page()->GetObjects()) {
        if (view->Left == 0) rowTops.push_back(view->Top);
        if (view->Memo->Text().find('W') != AnsiString::npos) wrappedBottoms.push_back(view->Top + view->Height);
    }
    prepared->FreeObjects();
    ASSERT_EQ(rowTops.size(), 3u);
    ASSERT_EQ(wrappedBottoms.size(), 3u);
    EXPECT_GT(wrappedBottoms[0] - rowTops[0], Mm(10)) << "the text wraps onto several lines";
    for (std::size_t i = 0; i + 1 < rowTops.size(); ++i) EXPECT_EQ(rowTops[i + 1], wrappedBottoms[i]) << i;
}

}  // namespace

// A cross-tab over the application's database: one row per brand, one
// column per month of reception, each cell the month's takings of the
// brand; the footer's column totals and grand total against SQL.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "build_fixtures.h"
#include "database_fixture.h"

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

    std::vector<std::unique_ptr<TADOQuery>> queries_;
    TADOQuery* brands_ = nullptr;
    TADOQuery* months_ = nullptr;
};

TEST_F(CrossTab, EachColumnsTotalAndTheGrandTotalAreThoseOfSql) {
    AddBand<TQmBandMasterData>(0, 10)->SetDataSetName("Brands");
    AddBand<TQmBandFooter>(20, 10);
    AddColumn<TQmBandCrossHeader>(0, 30);
    AddColumn<TQmBandCrossData>(30, 30)->SetDataSetName("Months");
    AddColumn<TQmBandCrossFooter>(60, 30);
    AddCell(0, 0, "[Brands.\"品牌\"]");
    AddCell(0, 30, "[CELL]");
    AddCell(20, 0, "合计");
    AddCell(20, 30, "[SUM([CELL])]");
    AddCell(20, 60, "[SUM([CELL])]");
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

}  // namespace

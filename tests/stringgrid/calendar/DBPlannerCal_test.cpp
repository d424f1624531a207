// The data-aware calendar on a temporary database: event days from each
// record's start and end, subjects joined per day, emptying when inactive or
// without a source, reloads on posting and month changes but not on
// scrolling, and a misspelled field leaving the calendar able to reload.
#include "stringgrid/calendar/DBPlannerCal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/data/ado.h"
#include "platform/rtl/clock.h"
#include "support/ado_fixture.h"

namespace {

// Adds the hour as a fraction of a day, so hour 12 adds 0.5 to the date's serial number.
TDateTime D(Word year, Word month, Word day, double hour = 0) { return EncodeDate(year, month, day) + hour / 24; }

class DBPlannerCalendarTest : public AdoFixture {
protected:
    // The frozen clock fixes today and so the month the calendar first shows. The calendar is
    // bound to the query's source but left inactive, so each test chooses when loading starts.
    void SetUp() override {
        AdoFixture::SetUp();
        FreezeClock(D(2026, 3, 10, 12));
        Exec("CREATE TABLE 日程 (编号 INTEGER PRIMARY KEY, 开始 DATETIME, 结束 DATETIME, 内容 TEXT)");
        query_ = Open("SELECT * FROM 日程");
        source_ = std::make_unique<TDataSource>(nullptr);
        source_->SetDataSet(query_.get());
        calendar_ = std::make_unique<TDBPlannerCalendar>(nullptr);
        calendar_->SetStartTimeField("开始");
        calendar_->SetEndTimeField("结束");
        calendar_->SetSubjectField("内容");
        calendar_->SetDataSource(source_.get());
    }
    void TearDown() override {
        // The calendar is destroyed before the clock is released, so it never sees the real time.
        calendar_.reset();
        ReleaseClock();
    }
    // Appends and posts one record; while the calendar is active, that post makes the calendar
    // reload.
    void Add(TDateTime start, TDateTime end, const AnsiString& subject) {
        query_->Append();
        query_->FieldByName("开始")->SetAsDateTime(start);
        query_->FieldByName("结束")->SetAsDateTime(end);
        query_->FieldByName("内容")->SetAsString(subject);
        query_->Post();
    }
    // Counts event items, one per marked day: records on the same day share one item whose hint
    // joins their subjects.
    int Days() const { return calendar_->EventItems()->Count(); }
    bool Marked(TDateTime day) const { return calendar_->EventItems()->FindDate(day) != nullptr; }

    std::unique_ptr<TADOQuery> query_;
    std::unique_ptr<TDataSource> source_;
    std::unique_ptr<TDBPlannerCalendar> calendar_;
};

TEST_F(DBPlannerCalendarTest, RecordsMarkTheirDays) {
    Add(D(2026, 3, 1, 9), D(2026, 3, 3, 17), "送修");
    Add(D(2026, 3, 11, 17), D(2026, 3, 13, 9), "返厂");
    Add(D(2026, 3, 1, 14), D(2026, 3, 1, 15), "取机");
    EXPECT_EQ(Days(), 0);  // not active yet
    calendar_->SetActive(true);
    EXPECT_TRUE(Marked(D(2026, 3, 3)));
    EXPECT_TRUE(Marked(D(2026, 3, 12)));
    EXPECT_FALSE(Marked(D(2026, 3, 13))) << "17:00 to 09:00 leaves out the end's day";
    // The first record marks days 1 to 3, the second 11 and 12, and the third adds nothing new on
    // the 1st: 3 + 2 = 5.
    EXPECT_EQ(Days(), 5);
    EXPECT_EQ(calendar_->EventItems()->FindDate(D(2026, 3, 1))->Hint(), "送修\r取机");

    calendar_->SetActive(false);
    EXPECT_EQ(Days(), 0);
    calendar_->SetActive(true);
    EXPECT_EQ(Days(), 5);
    calendar_->SetDataSource(nullptr);
    EXPECT_EQ(Days(), 0);
}

TEST_F(DBPlannerCalendarTest, PostingAndMonthChangesReloadScrollingDoesNot) {
    Add(D(2026, 3, 5), D(2026, 3, 5), "A");
    Add(D(2026, 3, 6), D(2026, 3, 6), "B");
    calendar_->SetActive(true);
    int inserts = 0;
    // Counts one insert per record each time the calendar loads events.
    calendar_->SetOnEventInsert([&](TObject*, TSelDateItem*) { ++inserts; });
    query_->Prior();
    query_->Next();
    EXPECT_EQ(inserts, 0) << "moving between records reloads nothing";
    EXPECT_FALSE(query_->Eof());
    EXPECT_EQ(query_->FieldByName("内容")->AsString(), "B");
    query_->Edit();
    query_->FieldByName("结束")->SetAsDateTime(D(2026, 4, 8));
    query_->Post();
    // B's end now lies in the next month, so B marks every shown day from its start, the 8th among
    // them.
    EXPECT_GE(inserts, 2) << "each reload tells of both records";
    EXPECT_TRUE(Marked(D(2026, 3, 8)));
    EXPECT_EQ(query_->FieldByName("内容")->AsString(), "B") << "the current record is kept";
    inserts = 0;
    // ChangeMonth moves the view; DoDateChanges then reports the move so the calendar reloads for
    // the new month.
    calendar_->ChangeMonth(+1);
    calendar_->DoDateChanges(calendar_->Date(), D(2026, 3, 10));
    EXPECT_EQ(inserts, 1) << "a month change reloads once: the record still shown tells of its days";
    EXPECT_TRUE(Marked(D(2026, 4, 8)));
    EXPECT_FALSE(Marked(D(2026, 3, 5))) << "a record no longer shown marks nothing";
}

// A record that runs for a century, or has no end at all (9999-12-31),
// marks the days the grid shows, and those of another month once the grid
// comes to show it, however it gets there.
TEST_F(DBPlannerCalendarTest, OpenEndedRecordsMarkOnlyTheDaysShown) {
    Add(D(2026, 3, 1, 9), D(9999, 12, 31), "长期");
    Add(D(2026, 3, 20, 8), D(2126, 3, 20, 8), "百年");
    calendar_->SetActive(true);
    const TDateTime first = calendar_->FirstShownDay(), last = calendar_->LastShownDay();
    // The grid shows six rows of seven days, so the last shown day is 41 days after the first.
    EXPECT_EQ(last - first, 41);
    EXPECT_TRUE(Marked(D(2026, 3, 1)));
    EXPECT_TRUE(Marked(last));
    EXPECT_FALSE(Marked(D(2026, 2, 28)));
    // Open-ended records are clipped to the shown range: marks run from the start day to the last
    // shown day.
    EXPECT_EQ(Days(), int(last - D(2026, 3, 1)) + 1);
    EXPECT_EQ(calendar_->EventItems()->FindDate(D(2026, 3, 25))->Hint(), "长期\r百年");
    // The century-long record begins on the 20th, so the 19th carries only the first subject.
    EXPECT_EQ(calendar_->EventItems()->FindDate(D(2026, 3, 19))->Hint(), "长期");

    calendar_->GotoDate(D(2500, 7, 4));
    EXPECT_TRUE(Marked(D(2500, 7, 1)));
    EXPECT_FALSE(Marked(D(2026, 3, 1)));
    // Every one of the 42 shown days is marked, but the century-long record has ended by then, so
    // only 长期 remains.
    EXPECT_EQ(Days(), 42);
    EXPECT_EQ(calendar_->EventItems()->FindDate(D(2500, 7, 4))->Hint(), "长期");
    calendar_->ChangeMonth(+1);
    EXPECT_TRUE(Marked(D(2500, 8, 31)));
}

// An empty time is no day: a record without an end is an event of its
// start day alone, one without a start marks nothing.
TEST_F(DBPlannerCalendarTest, EmptyTimesMarkNoDaysOfTheirOwn) {
    const auto addWithEmpty = [&](std::optional<TDateTime> start, std::optional<TDateTime> end,
                                  const AnsiString& subject) {
        query_->Append();
        // A field left unset is stored empty, which is the case this test is about.
        if (start) query_->FieldByName("开始")->SetAsDateTime(*start);
        if (end) query_->FieldByName("结束")->SetAsDateTime(*end);
        query_->FieldByName("内容")->SetAsString(subject);
        query_->Post();
    };
    addWithEmpty(D(2026, 3, 12, 9), std::nullopt, "无结束");
    addWithEmpty(std::nullopt, D(2026, 3, 20, 9), "无开始");
    addWithEmpty(std::nullopt, std::nullopt, "无时间");
    calendar_->SetActive(true);
    EXPECT_EQ(Days(), 1);
    ASSERT_TRUE(Marked(D(2026, 3, 12)));
    EXPECT_EQ(calendar_->EventItems()->FindDate(D(2026, 3, 12))->Hint(), "无结束");
    // A zero date-time is this day, so a calendar that took an empty time as zero would mark it.
    calendar_->GotoDate(D(1899, 12, 30));
    EXPECT_EQ(Days(), 0) << "an empty time is not 30 December 1899";
}

TEST_F(DBPlannerCalendarTest, AMisspelledFieldLeavesTheCalendarAbleToReload) {
    Add(D(2026, 3, 5), D(2026, 3, 5), "A");
    calendar_->SetSubjectField("内");
    // The bad subject field makes activation throw the library's Exception.
    EXPECT_THROW(calendar_->SetActive(true), Exception);
    calendar_->SetSubjectField("内容");
    calendar_->ReloadEvents();
    EXPECT_EQ(Days(), 1);
    // After the reload, the query is still open and readable from its first record.
    query_->First();
    EXPECT_EQ(query_->FieldByName("内容")->AsString(), "A");
}

}  // namespace

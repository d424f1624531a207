// The sum list behind footers: counts, sums and averages followed through
// edits, inserts, deletes, filters and master scrolls, with the dataset's
// own handlers still called; record numbers of an unsequenced dataset.
#include <gtest/gtest.h>

#include "platform/data/field.h"
#include "tests/datagrid/grid_fixture.h"

namespace {

class SumListTest : public GridTest {
protected:
    // A grid over the phones with one footer per value type asked for.
    TProbeGrid* GridWithFooters(std::initializer_list<std::pair<TFooterValueType, const char*>> footers) {
        TProbeGrid* grid = NewGrid();
        grid->SetDataSource(source_.get());
        for (auto [type, field] : footers) {
            TColumnVyn* column = grid->Columns()->Add();
            column->SetFieldName(field);
            column->Footer()->SetValueType(type);
        }
        grid->SetFooterRowCount(1);
        grid->SumList()->SetActive(true);
        return grid;
    }
    static double Amount(TProbeGrid* grid, TGroupOperation operation, const char* field) {
        TDBSum* sum = grid->SumList()->SumCollection()->FindSum(operation, field);
        return sum ? sum->Amount.ToDouble() : -1;
    }
    void SetPrices(std::initializer_list<Variant> prices) {
        int i = 0;
        for (const Variant& price : prices) phones_->AddRow({AnsiString(1, char('a' + i++)), price, false});
    }
};

TEST_F(SumListTest, ACountFollowsAppendCancelAndDelete) {
    FillPhones(7);
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtCount, "价格"}});
    TDBSum* count = grid->SumList()->SumCollection()->FindSum(goCount, "");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Amount.Scaled(), 70000);
    EXPECT_TRUE(phones_->Bof());  // the recount leaves the dataset where it opened

    phones_->Append();
    phones_->FieldByName("编号")->SetAsString("8");
    phones_->Post();
    EXPECT_EQ(count->Amount.Scaled(), 80000);
    phones_->Append();
    phones_->Cancel();
    EXPECT_EQ(count->Amount.Scaled(), 80000);
    phones_->Delete();
    EXPECT_EQ(count->Amount.Scaled(), 70000);
    phones_->Close();
    EXPECT_EQ(count->Amount.Scaled(), 0);
    phones_->Open();
    EXPECT_EQ(count->Amount.Scaled(), 70000);
}

TEST_F(SumListTest, ACountWithAFieldCountsNullRecordsToo) {
    SetPrices({2.0, Null(), 4.0});
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtCount, "价格"}});
    EXPECT_EQ(Amount(grid, goCount, ""), 3);
}

TEST_F(SumListTest, ASumFollowsEditsExactly) {
    SetPrices({2.5, 1.0});
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtSum, "价格"}});
    EXPECT_EQ(Amount(grid, goSum, "价格"), 3.5);
    phones_->Edit();
    phones_->FieldByName("价格")->SetAsFloat(4);
    phones_->Post();
    EXPECT_EQ(Amount(grid, goSum, "价格"), 5.0);
    phones_->Edit();
    phones_->FieldByName("价格")->Clear();
    phones_->Post();
    EXPECT_EQ(Amount(grid, goSum, "价格"), 1.0);
}

// A record deleted while the application's written values wait unposted
// leaves the sums and averages of the records that stay: what it stored
// goes, what it was given never counted.
TEST_F(SumListTest, ADeletedRecordTakesAwayWhatItStoredNotItsUnpostedValues) {
    SetPrices({31.0, 10.0, Null(), 7.0});
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtSum, "价格"}, {fvtAvg, "价格"}});
    const struct {
        int record;
        Variant written;
        double sum, average;
    } deletes[] = {
        {0, 79.0, 17.0, 8.5},   // 31 written over with 79: 10, empty, 7 stay
        {1, 5.0, 17.0, 8.5},    // the empty price given 5: 10 and 7 stay
        {0, Null(), 7.0, 7.0},  // 10 cleared: 7 stays
    };
    for (const auto& d : deletes) {
        SCOPED_TRACE(d.sum);
        phones_->First();
        phones_->MoveBy(d.record);
        phones_->Edit();
        phones_->FieldByName("价格")->SetValue(d.written);
        phones_->Delete();
        EXPECT_EQ(Amount(grid, goSum, "价格"), d.sum);
        EXPECT_EQ(Amount(grid, goAvg, "价格"), d.average);
    }
}

TEST_F(SumListTest, AnAverageLeavesNullsOut) {
    SetPrices({2.0, Null(), 4.0});
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtAvg, "价格"}});
    EXPECT_EQ(Amount(grid, goAvg, "价格"), 3.0);
    phones_->Next();
    phones_->Edit();
    phones_->FieldByName("价格")->SetAsFloat(6);
    phones_->Post();
    EXPECT_EQ(Amount(grid, goAvg, "价格"), 4.0);
}

TEST_F(SumListTest, AChangedFilterIsCountedAtTheNextScroll) {
    FillPhones(6);
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtCount, "编号"}});
    int recalcs = 0;
    grid->SetOnSumListRecalcAll(TNotifyEvent([&](TObject*) { ++recalcs; }));
    phones_->SetOnFilterRecord(TFilterRecordEvent([](TDataSet* dataSet, bool& accept) {
        accept = dataSet->FieldByName("已返厂")->AsBoolean();
    }));
    phones_->SetFiltered(true);  // moves to the first record, a scroll
    EXPECT_EQ(Amount(grid, goCount, ""), 3);
    EXPECT_EQ(recalcs, 1);
    phones_->SetFilter("已返厂 = True");
    EXPECT_EQ(recalcs, 1);
    phones_->Next();
    EXPECT_EQ(recalcs, 2);
    phones_->Next();
    EXPECT_EQ(recalcs, 2);
}

TEST_F(SumListTest, ExternalRecalcZeroesWithoutWalkingAndStillFollowsEdits) {
    FillPhones(3);
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtCount, "编号"}});
    int recalcs = 0, afterRecalcs = 0;
    grid->SetOnSumListRecalcAll(TNotifyEvent([&](TObject*) { ++recalcs; }));
    grid->SetOnSumListAfterRecalcAll(TNotifyEvent([&](TObject*) { ++afterRecalcs; }));
    grid->SumList()->SetExternalRecalc(true);
    EXPECT_EQ(Amount(grid, goCount, ""), 0);
    EXPECT_EQ(recalcs, 1);
    EXPECT_EQ(afterRecalcs, 0);
    phones_->Append();
    phones_->Post();
    EXPECT_EQ(Amount(grid, goCount, ""), 1);
}

TEST_F(SumListTest, AMasterScrollRecountsAndTheMastersHandlerStillRuns) {
    FillPhones(2);
    TMemoryDataSet master(nullptr);
    master.AddColumn("id", ftInteger);
    master.AddRow({1});
    master.AddRow({2});
    master.Open();
    int masterScrolls = 0;
    master.SetAfterScroll(TDataSetNotifyEvent([&](TDataSet*) { ++masterScrolls; }));
    TDataSource masterSource(nullptr);
    masterSource.SetDataSet(&master);
    phones_->SetMasterSource(&masterSource);
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtCount, "编号"}});
    EXPECT_EQ(grid->SumList()->MasterDataSet(), &master);
    int recalcs = 0;
    grid->SetOnSumListRecalcAll(TNotifyEvent([&](TObject*) { ++recalcs; }));
    master.Next();
    EXPECT_EQ(recalcs, 1);
    EXPECT_EQ(masterScrolls, 1);
    grid->SumList()->SetActive(false);
    EXPECT_EQ(master.AfterScroll().Assigned(), true);
    master.Prior();
    EXPECT_EQ(masterScrolls, 2);
    EXPECT_EQ(recalcs, 1);
}

TEST_F(SumListTest, AFailedDeleteKeepsTheRecordCounted) {
    SetPrices({2.0, 3.0});
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtCount, "编号"}, {fvtSum, "价格"}});
    phones_->SetFailDelete(true);
    EXPECT_THROW(phones_->Delete(), EDatabaseError);
    EXPECT_EQ(Amount(grid, goCount, ""), 2);
    EXPECT_EQ(Amount(grid, goSum, "价格"), 5);
}

TEST_F(SumListTest, TheDatasetsOwnHandlersAreChainedAndGivenBack) {
    FillPhones(2);
    std::vector<AnsiString> calls;
    phones_->SetAfterPost(TDataSetNotifyEvent([&](TDataSet*) { calls.push_back("post"); }));
    phones_->SetBeforeDelete(TDataSetNotifyEvent([&](TDataSet*) { calls.push_back("delete"); }));
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtCount, "编号"}});
    phones_->Edit();
    phones_->Post();
    phones_->Delete();
    EXPECT_EQ(calls, (std::vector<AnsiString>{"post", "delete"}));
    EXPECT_EQ(Amount(grid, goCount, ""), 1);
    grid->SumList()->SetActive(false);
    EXPECT_EQ(Amount(grid, goCount, ""), 0);
    phones_->Append();
    phones_->Post();
    EXPECT_EQ(calls.back(), "post");
    EXPECT_EQ(Amount(grid, goCount, ""), 0);
}

// Footers changed from code (as a window changes them on a choice) count
// the rows again; the user's record stays current and the grid stays
// scrolled where he left it, also when the change comes between
// DisableControls and EnableControls.
TEST_F(SumListTest, ARecountLeavesTheUsersRecordAndTheGridsScrollAlone) {
    FillPhones(40);
    phones_->Open();
    TProbeGrid* grid = NewShownGrid(300, 200, [&](TProbeGrid* g) {
        g->SetDataSource(source_.get());
        for (const char* field : {"编号", "价格"}) g->Columns()->Add()->SetFieldName(field);
        g->SetFooterRowCount(1);
        g->SumList()->SetActive(true);
    });
    phones_->MoveBy(25);
    phones_->MoveBy(-4);
    ProcessMessages();
    const int recNo = phones_->RecNo(), windowRow = grid->DataLink()->ActiveRecord(), row = grid->Row();
    ASSERT_EQ(recNo, 22);
    ASSERT_GT(windowRow, 0);  // scrolled, the record inside the window
    const auto unmoved = [&](const char* change) {
        ProcessMessages();
        EXPECT_EQ(phones_->RecNo(), recNo) << change;
        EXPECT_EQ(grid->DataLink()->ActiveRecord(), windowRow) << change;
        EXPECT_EQ(grid->Row(), row) << change;
    };
    grid->Columns()->Items(1)->Footer()->SetValueType(fvtSum);
    EXPECT_EQ(Amount(grid, goSum, "价格"), 40 * 41 / 2 * 100);
    unmoved("a sum footer set");
    phones_->DisableControls();
    grid->Columns()->Items(0)->Footer()->SetValueType(fvtCount);
    phones_->EnableControls();
    EXPECT_EQ(Amount(grid, goCount, ""), 40);
    unmoved("a count footer set under DisableControls");
}

TEST_F(SumListTest, AFooterThatStopsCountingFreesItsItem) {
    FillPhones(2);
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtCount, "编号"}, {fvtSum, "价格"}});
    EXPECT_EQ(grid->SumList()->SumCollection()->Count(), 2);
    grid->Columns()->Items(0)->Footer()->SetValueType(fvtStaticText);
    EXPECT_EQ(grid->SumList()->SumCollection()->Count(), 1);
    EXPECT_EQ(Amount(grid, goSum, "价格"), 300);
    delete grid->Columns()->Items(1);
    EXPECT_EQ(grid->SumList()->SumCollection()->Count(), 0);
}

}  // namespace

namespace {

TEST_F(SumListTest, VirtualRecordsNumberAnUnsequencedDataset) {
    FillPhones(4);
    phones_->SetSequenced(false);
    phones_->Open();
    TProbeGrid* grid = GridWithFooters({{fvtCount, "编号"}});
    TDBGridVynSumList* sums = grid->SumList();
    EXPECT_FALSE(sums->RecordsSequenced());
    sums->SetVirtualRecords(true);
    EXPECT_TRUE(sums->RecordsSequenced());
    EXPECT_EQ(sums->VirtualRecordCount(), 4);
    phones_->Last();
    EXPECT_EQ(sums->VirtualRecNo(), 4);
    sums->SetVirtualRecNo(2);
    EXPECT_EQ(phones_->FieldByName("编号")->AsString(), "0000000002");
    phones_->Delete();
    EXPECT_EQ(sums->VirtualRecordCount(), 3);
    phones_->Append();
    phones_->FieldByName("编号")->SetAsString("9");
    phones_->Post();
    EXPECT_EQ(sums->VirtualRecordCount(), 4);
    EXPECT_EQ(sums->VirtualRecNo(), 4);  // appended last in bookmark order
}

}  // namespace

namespace {

TEST_F(SumListTest, AssignCopiesTheSwitchesAndTheItems) {
    FillPhones(3);
    phones_->Open();
    TProbeGrid* counting = GridWithFooters({{fvtCount, "编号"}, {fvtSum, "价格"}});
    TDBSumListProducer copy(nullptr);
    copy.Assign(counting->SumList());
    EXPECT_TRUE(copy.Active());
    EXPECT_EQ(copy.DataSet(), phones_.get());
    ASSERT_EQ(copy.SumCollection()->Count(), 2);
    EXPECT_EQ(copy.SumCollection()->FindSum(goSum, "价格")->Amount.ToDouble(), 600);
    copy.SetActive(false);  // gives the dataset its handlers back
    EXPECT_EQ(copy.SumCollection()->FindSum(goSum, "价格")->Amount.ToDouble(), 0);
}

// A dataset closed first and freed afterwards leaves the grid's source
// without ever making the link active again: the footers must still let go
// of it, or the next dataset shown (and the grid's own end) gives back the
// handlers of a freed dataset into its memory.
TEST_F(SumListTest, ADataSetClosedThenFreedIsLetGoBeforeTheNextIsCounted) {
    for (const bool detachFirst : {false, true}) {
        SCOPED_TRACE(detachFirst ? "source emptied, then the dataset freed" : "the dataset freed under the source");
        phones_ = NewPhones();
        source_->SetDataSet(phones_.get());
        FillPhones(3);
        phones_->Open();
        TProbeGrid* grid = GridWithFooters({{fvtCount, "价格"}, {fvtSum, "价格"}});
        phones_->Close();
        if (detachFirst) source_->SetDataSet(nullptr);
        phones_.reset();
        EXPECT_EQ(grid->SumList()->DataSet(), nullptr);

        TMemoryDataSet next(nullptr);
        next.AddColumn("编号", ftString, 10);
        next.AddColumn("价格", ftFloat);
        next.AddRow({AnsiString("x"), 5.0, false});
        next.Open();
        source_->SetDataSet(&next);
        EXPECT_EQ(grid->SumList()->DataSet(), &next);
        EXPECT_EQ(Amount(grid, goCount, ""), 1);
        EXPECT_EQ(Amount(grid, goSum, "价格"), 5);
        source_->SetDataSet(nullptr);
        grids_.clear();
    }
}

// One open dataset shown in place of another, by the grid's data source
// taking it or by the grid taking another source: the footers count the one
// shown and follow its changes, not the one left, which may then be freed.
TEST_F(SumListTest, FootersCountTheOpenDataSetShownInPlaceOfAnother) {
    for (const bool sourceTakesAnother : {true, false}) {
        SCOPED_TRACE(sourceTakesAnother ? "the source takes another dataset" : "the grid takes another source");
        SetPrices({1.0, 2.0, 4.0});
        phones_->Open();
        TProbeGrid* grid = GridWithFooters({{fvtCount, "价格"}, {fvtSum, "价格"}});
        const std::unique_ptr<TMemoryDataSet> other = NewPhones();
        other->AddRow({AnsiString("x"), 10.0, false});
        other->AddRow({AnsiString("y"), 20.0, false});
        other->Open();
        TDataSource otherSource(nullptr);
        otherSource.SetDataSet(other.get());

        if (sourceTakesAnother)
            source_->SetDataSet(other.get());
        else
            grid->SetDataSource(&otherSource);
        EXPECT_EQ(grid->SumList()->DataSet(), other.get());
        EXPECT_EQ(Amount(grid, goCount, ""), 2);
        EXPECT_EQ(Amount(grid, goSum, "价格"), 30);

        other->Append();
        other->FieldByName("价格")->SetAsFloat(5);
        other->Post();
        phones_->Last();
        phones_->Delete();
        phones_->Edit();
        phones_->FieldByName("价格")->SetAsFloat(100);
        phones_->Post();
        EXPECT_EQ(Amount(grid, goCount, ""), 3);
        EXPECT_EQ(Amount(grid, goSum, "价格"), 35);

        // The dataset left goes; the one shown is still followed.
        phones_.reset();
        other->First();
        other->Delete();
        EXPECT_EQ(Amount(grid, goCount, ""), 2);
        EXPECT_EQ(Amount(grid, goSum, "价格"), 25);

        grids_.clear();
        phones_ = NewPhones();
        source_->SetDataSet(phones_.get());
    }
}

TEST_F(SumListTest, AMasterDataSetFreedUnderTheFootersIsLetGo) {
    struct Road {
        const char* name;
        bool closeFirst;
        bool emptySourceFirst;
    };
    for (const Road road : {Road{"the master freed under its source", false, false},
                            Road{"the master closed, then freed", true, false},
                            Road{"the master taken from its source, then freed", false, true}}) {
        SCOPED_TRACE(road.name);
        FillPhones(2);
        auto master = std::make_unique<TMemoryDataSet>(nullptr);
        master->AddColumn("id", ftInteger);
        master->AddRow({1});
        master->AddRow({2});
        master->Open();
        TDataSource masterSource(nullptr);
        masterSource.SetDataSet(master.get());
        phones_->SetMasterSource(&masterSource);
        phones_->Open();
        TProbeGrid* grid = GridWithFooters({{fvtCount, "编号"}});
        ASSERT_EQ(grid->SumList()->MasterDataSet(), master.get());
        if (road.closeFirst) master->Close();
        if (road.emptySourceFirst) masterSource.SetDataSet(nullptr);
        master.reset();
        EXPECT_EQ(grid->SumList()->MasterDataSet(), nullptr);

        // Showing the next dataset and freeing the grid give the handlers
        // back: the freed master must not be written to.
        TMemoryDataSet next(nullptr);
        next.AddColumn("编号", ftString, 10);
        next.AddRow({AnsiString("x")});
        next.Open();
        source_->SetDataSet(&next);
        source_->SetDataSet(nullptr);
        grids_.clear();
        phones_->Close();
        phones_->SetMasterSource(nullptr);
        source_->SetDataSet(phones_.get());
    }
}

}  // namespace

// Footers made while a record is being edited or put in (a restored layout
// under an open editor) show what the stored records hold, and follow the
// record's post or cancel from there.
TEST_F(SumListTest, FootersMadeDuringAnEditCountTheStoredRecordsAndFollowThePost) {
    struct Case {
        bool insert;
        bool post;
        double count, sum, avg;  // after the post or cancel
    };
    const Case cases[] = {
        {false, true, 3, 14, 7},   // 2 becomes 10: 10 + 4
        {false, false, 3, 6, 3},   // the edit cancelled
        {true, true, 4, 16, 16.0 / 3},
        {true, false, 3, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.insert ? "insert" : "edit") + (c.post ? ", post" : ", cancel"));
        grids_.clear();
        phones_ = NewPhones();
        source_->SetDataSet(phones_.get());
        SetPrices({2.0, Null(), 4.0});
        phones_->Open();
        if (c.insert) {
            phones_->Append();
            phones_->FieldByName("编号")->SetAsString("z");
        } else {
            phones_->Edit();
        }
        phones_->FieldByName("价格")->SetAsFloat(10);
        TProbeGrid* grid = GridWithFooters({{fvtCount, "价格"}, {fvtSum, "价格"}, {fvtAvg, "价格"}});
        EXPECT_EQ(Amount(grid, goCount, ""), 3);
        EXPECT_EQ(Amount(grid, goSum, "价格"), 6);
        EXPECT_EQ(Amount(grid, goAvg, "价格"), 3);
        if (c.post)
            phones_->Post();
        else
            phones_->Cancel();
        EXPECT_EQ(Amount(grid, goCount, ""), c.count);
        EXPECT_EQ(Amount(grid, goSum, "价格"), c.sum);
        EXPECT_NEAR(Amount(grid, goAvg, "价格"), c.avg, 0.0001);
    }
}

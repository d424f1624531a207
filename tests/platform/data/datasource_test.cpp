// A data link follows its source from one open dataset to another: the
// link hears that it closed on the one left before it opens on the one
// taken, whether the source takes another dataset or the link another
// source, so a control lets go of the fields it bound.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/data/datasource.h"
#include "support/memory_dataset.h"

namespace {

// Each change of activity the link heard, with the dataset it read then.
class WatchingLink : public TDataLink {
public:
    std::vector<std::pair<bool, TDataSet*>> heard;

protected:
    void ActiveChanged() override { heard.emplace_back(Active(), DataSet()); }
};

std::unique_ptr<TMemoryDataSet> OpenPhones() {
    auto phones = std::make_unique<TMemoryDataSet>(nullptr);
    phones->AddColumn("编号", ftString, 10);
    phones->AddRow({AnsiString("1")});
    phones->Open();
    return phones;
}

TEST(DataLink, HearsTheOpenDataSetLeftCloseBeforeTheNextOpens) {
    for (const bool sourceTakesAnother : {true, false}) {
        SCOPED_TRACE(sourceTakesAnother ? "the source takes another dataset" : "the link takes another source");
        const auto first = OpenPhones();
        const auto second = OpenPhones();
        TDataSource source(nullptr);
        TDataSource otherSource(nullptr);
        source.SetDataSet(first.get());
        otherSource.SetDataSet(second.get());
        WatchingLink link;
        link.SetDataSource(&source);
        link.heard.clear();

        if (sourceTakesAnother)
            source.SetDataSet(second.get());
        else
            link.SetDataSource(&otherSource);

        using Heard = std::vector<std::pair<bool, TDataSet*>>;
        EXPECT_EQ(link.heard, (Heard{{false, nullptr}, {true, second.get()}}));
        link.SetDataSource(nullptr);
    }
}

// A source's handler that frees another source of its dataset (a detail
// window closed from the master's change): the dataset goes on telling the
// sources still there, the freed one hears nothing more.
TEST(DataSource, AHandlerFreeingAnotherSourceOfItsDataSetLeavesTheRestTold) {
    enum class Road { dataChange, stateChange };
    const struct {
        Road road;
        void (*change)(TDataSet&);
        const char* name;
    } cases[] = {
        {Road::dataChange, [](TDataSet& d) { d.Next(); }, "OnDataChange from a move"},
        {Road::dataChange, [](TDataSet& d) { d.Edit(); d.Fields()->Fields(0)->SetAsString("2"); }, "OnDataChange from a field"},
        {Road::stateChange, [](TDataSet& d) { d.Edit(); }, "OnStateChange from an edit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto phones = std::make_unique<TMemoryDataSet>(nullptr);
        phones->AddColumn("编号", ftString, 10);
        phones->AddRow({AnsiString("1")});
        phones->AddRow({AnsiString("2")});
        phones->Open();
        TDataSource first(nullptr);
        auto* freed = new TDataSource(nullptr);
        TDataSource last(nullptr);
        int freedHeard = 0, lastHeard = 0;
        for (TDataSource* source : {&first, freed, &last}) source->SetDataSet(phones.get());
        const auto freeOther = [&] { delete std::exchange(freed, nullptr); };
        if (c.road == Road::dataChange)
            first.SetOnDataChange([&](TObject*, TField*) { if (freed) freeOther(); });
        else
            first.SetOnStateChange([&](TObject*) { if (freed) freeOther(); });
        freed->SetOnDataChange([&](TObject*, TField*) { freedHeard += freed ? 0 : 1; });
        freed->SetOnStateChange([&](TObject*) { freedHeard += freed ? 0 : 1; });
        if (c.road == Road::dataChange)
            last.SetOnDataChange([&](TObject*, TField*) { ++lastHeard; });
        else
            last.SetOnStateChange([&](TObject*) { ++lastHeard; });
        c.change(*phones);
        EXPECT_EQ(freed, nullptr);
        EXPECT_EQ(freedHeard, 0);
        EXPECT_GE(lastHeard, 1);
    }
}

}  // namespace

// A data link follows its source from one open dataset to another: the
// link hears that it closed on the one left before it opens on the one
// taken, whether the source takes another dataset or the link another
// source, so a control lets go of the fields it bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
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

// A control's handler that frees another control bound to the same source
// (a detail field closed when the record moves or the state changes): the
// source goes on telling the links still there, and a link made at once in
// the freed one's memory, bound nowhere, hears nothing meant for the one
// freed.
TEST(DataLink, AHandlerFreeingAnotherLinkOfItsSourceLeavesTheRestTold) {
    class CountingLink : public TDataLink {
    public:
        std::function<void()> onChange;
        int told = 0;
        void DataEvent(TDataEvent event, std::intptr_t info) override {
            ++told;
            TDataLink::DataEvent(event, info);
        }

    protected:
        void ActiveChanged() override { Changed(); }
        void EditingChanged() override { Changed(); }
        void RecordChanged(TField*) override { Changed(); }

    private:
        void Changed() {
            if (onChange) onChange();
        }
    };
    const struct {
        void (*change)(TDataSet&);
        const char* name;
    } cases[] = {
        {[](TDataSet& d) { d.Next(); }, "a move"},
        {[](TDataSet& d) { d.Edit(); }, "an edit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto phones = std::make_unique<TMemoryDataSet>(nullptr);
        phones->AddColumn("编号", ftString, 10);
        phones->AddRow({AnsiString("1")});
        phones->AddRow({AnsiString("2")});
        phones->Open();
        auto source = std::make_unique<TDataSource>(nullptr);
        source->SetDataSet(phones.get());
        alignas(CountingLink) unsigned char memory[sizeof(CountingLink)];
        CountingLink first, last;
        auto* freed = new (memory) CountingLink;
        CountingLink* madeAfter = nullptr;
        for (CountingLink* link : {&first, freed, &last}) link->SetDataSource(source.get());
        first.onChange = [&] {
            if (!freed) return;
            std::exchange(freed, nullptr)->~CountingLink();
            madeAfter = new (memory) CountingLink;
        };
        last.told = 0;
        c.change(*phones);
        ASSERT_NE(madeAfter, nullptr);
        EXPECT_EQ(madeAfter->told, 0);
        EXPECT_GE(last.told, 1);
        madeAfter->~CountingLink();
        first.SetDataSource(nullptr);
        last.SetDataSource(nullptr);
    }
}

}  // namespace

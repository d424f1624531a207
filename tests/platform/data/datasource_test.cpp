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

}  // namespace

// A window released from a handler of its own data source or dataset, with
// the message loop run at once (Release; Application.ProcessMessages): the
// source and the dataset go on after their handlers return, so the window
// and what it owns go only then, never under them.
#include <functional>

#include "platform/data/datasource.h"
#include "support/memory_dataset.h"
#include "tests/platform/ui/control_fixture.h"
#include "tests/support/gone_watch.h"

namespace {

// A data-aware control's link, whose record and state changes run a handler.
class HandlerLink : public TDataLink {
public:
    std::function<void()> changed;

protected:
    void EditingChanged() override { Run(); }
    void RecordChanged(TField*) override { Run(); }

private:
    void Run() {
        if (changed) changed();
    }
};

using ReleasedDataTest = ControlTest;

TEST_F(ReleasedDataTest, AWindowReleasedFromItsDataSourcesHandlerGoesOnceTheHandlerReturned) {
    enum class Handler { dataChange, stateChange, link };
    const struct {
        Handler handler;
        bool ownsDataSet;
        void (*change)(TDataSet&);
        const char* name;
    } cases[] = {
        {Handler::dataChange, false, [](TDataSet& d) { d.Next(); }, "the source's OnDataChange"},
        {Handler::stateChange, false, [](TDataSet& d) { d.Edit(); }, "the source's OnStateChange"},
        {Handler::link, false, [](TDataSet& d) { d.Next(); }, "a control's link"},
        {Handler::dataChange, true, [](TDataSet& d) { d.Next(); }, "OnDataChange, the dataset on the window"},
        {Handler::link, true, [](TDataSet& d) { d.Edit(); }, "a link, the dataset on the window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm* form = NewForm();
        TMemoryDataSet* phones = new TMemoryDataSet(c.ownsDataSet ? static_cast<TComponent*>(form) : nullptr);
        phones->AddColumn("编号", ftString, 10);
        phones->AddRow({AnsiString("1")});
        phones->AddRow({AnsiString("2")});
        phones->Open();
        auto* source = new TDataSource(form);
        source->SetDataSet(phones);
        HandlerLink link;
        link.SetDataSource(source);
        GoneWatch watch(source);
        bool released = false, goneInside = false;
        const auto release = [&] {
            if (released) return;
            released = true;
            form->Release();
            Application->ProcessMessages();
            goneInside = watch.gone;
        };
        switch (c.handler) {
        case Handler::dataChange: source->SetOnDataChange([&](TObject*, TField*) { release(); }); break;
        case Handler::stateChange: source->SetOnStateChange([&](TObject*) { release(); }); break;
        case Handler::link: link.changed = release; break;
        }
        c.change(*phones);
        ASSERT_TRUE(released);
        EXPECT_FALSE(goneInside) << "the window went under the handler";
        Application->ProcessMessages();
        EXPECT_TRUE(watch.gone);
        if (!c.ownsDataSet) delete phones;
    }
}

}  // namespace

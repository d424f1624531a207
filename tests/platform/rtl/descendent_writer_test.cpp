// A module written as a descendant of another (a form inheriting a form):
// what equals the ancestor's counterpart is left out, what differs is
// written even when it is back at its default, and reading the written
// descendant over the ancestor's description gives the descendant again.
#include <gtest/gtest.h>

#include <functional>

#include "streaming_fixtures.h"

namespace {

// The ancestor has one property of each kind the writer compares: number, text, nested, string
// list, collection, component reference, variant and handler. Other comes before W so that Source
// can name it.
const std::string kAncestorText =
    "object M: TTestModule\n"
    "  object Other: TTestWidget\n"
    "  end\n"
    "  object W: TTestWidget\n"
    "    Caption = 'abc'\n"
    "    Count = 3\n"
    "    Font.Size = 12\n"
    "    SQL.Strings = (\n"
    "      'select 1')\n"
    "    Items = <\n"
    "      item\n"
    "        Caption = 'first'\n"
    "      end>\n"
    "    Source = Other\n"
    "    Value = 5\n"
    "    OnClick = Widget1Click\n"
    "  end\n"
    "end\n";

// Each call reads into a new module, so every case has its own copy to change.
std::unique_ptr<TTestModule> ReadModule(const std::string& description) {
    std::unique_ptr<TTestModule> module(TTestModule::Create(nullptr, 0));
    ReadComponentFromString(description, module.get());
    return module;
}

TTestWidget* Widget(TComponent* module, const char* name = "W") {
    return static_cast<TTestWidget*>(module->FindComponent(name));
}

// The description TStream::WriteDescendent gives for instance against ancestor.
TFormObject WrittenDescendent(TComponent* instance, TComponent* ancestor) {
    TStringStream stream;
    // The binary written to the string stream is parsed into a TFormObject tree so tests can check
    // what was left out.
    stream.WriteDescendent(instance, ancestor);
    return ParseFormBinary(stream.DataString());
}

// The text description of a module without its first line, which names
// the module (each module read gets a name of its own).
std::string ContentText(TComponent* module) {
    // The kept part starts with the first newline, so only the first line's module name differs no
    // longer.
    const std::string text = ComponentToText(module);
    return text.substr(text.find('\n'));
}

std::vector<std::string> PropertyNames(const TFormObject& object) {
    // Names keep their written order, so comparisons also check order.
    std::vector<std::string> names;
    for (const TFormProperty& p : object.properties) names.push_back(p.name);
    return names;
}

class DescendentWriter : public ::testing::Test {
protected:
    void SetUp() override { RegisterStreamingFixtures(); }
};

// Each case applies one change to a fresh descendant. The root and Other must then be written as
// inherited with no properties, and W with exactly the changed property.
TEST_F(DescendentWriter, OnlyWhatDiffersFromTheAncestorIsWrittenAndReadsBack) {
    struct Case {
        const char* what;
        std::function<void(TTestWidget*)> change;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"unchanged", [](TTestWidget*) {}, {}},
        {"a changed number", [](TTestWidget* w) { w->SetCount(9); }, {"Count"}},
        {"text back at empty", [](TTestWidget* w) { w->SetCaption(""); }, {"Caption"}},
        {"a nested value back at its default", [](TTestWidget* w) { w->Font()->SetSize(9); }, {"Font.Size"}},
        {"a list cleared", [](TTestWidget* w) { w->SQL()->Clear(); }, {"SQL.Strings"}},
        {"a list changed", [](TTestWidget* w) { w->SQL()->Add("where 1"); }, {"SQL.Strings"}},
        {"a collection cleared", [](TTestWidget* w) { w->Items()->Clear(); }, {"Items"}},
        {"a collection item changed",
         [](TTestWidget* w) { static_cast<TTestItem*>(w->Items()->Items(0))->SetWidth(10); }, {"Items"}},
        {"a reference cleared", [](TTestWidget* w) { w->SetSource(nullptr); }, {"Source"}},
        {"a handler cleared", [](TTestWidget* w) { w->SetOnClick({}); }, {"OnClick"}},
        {"a variant cleared", [](TTestWidget* w) { w->SetValue(Variant()); }, {"Value"}},
    };
    // The ancestor is read once and only compared against, so every case can share it.
    auto ancestor = ReadModule(kAncestorText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto descendant = ReadModule(kAncestorText);
        c.change(Widget(descendant.get()));

        const TFormObject written = WrittenDescendent(descendant.get(), ancestor.get());
        EXPECT_EQ(written.kind, TFormObjectKind::Inherited);
        EXPECT_TRUE(written.properties.empty());
        // The children come in the ancestor's order: Other, then W.
        ASSERT_EQ(written.children.size(), 2u);
        EXPECT_EQ(written.children[0].kind, TFormObjectKind::Inherited);
        EXPECT_TRUE(written.children[0].properties.empty());
        ASSERT_EQ(written.children[1].name, "W");
        EXPECT_EQ(written.children[1].kind, TFormObjectKind::Inherited);
        EXPECT_EQ(PropertyNames(written.children[1]), c.written);

        // Reading the written description over a fresh copy of the ancestor must reproduce the
        // descendant, compared as text without the name line.
        auto readOver = ReadModule(kAncestorText);
        ReadComponentFromString(FormatFormBinary(written), readOver.get());
        EXPECT_EQ(ContentText(readOver.get()), ContentText(descendant.get()));
    }
}

TEST_F(DescendentWriter, AComponentTheAncestorLacksIsWrittenWhole) {
    auto ancestor = ReadModule(kAncestorText);
    auto descendant = ReadModule(kAncestorText);
    // Passing descendant as the owner makes Added one of its components, so the writer meets it
    // after the inherited ones.
    auto* added = new TTestWidget(descendant.get());
    added->SetName("Added");
    added->SetCaption("new");

    TWriter writer;
    writer.WriteDescendent(descendant.get(), ancestor.get());
    EXPECT_EQ(writer.RootAncestor(), ancestor.get());
    const TFormObject& written = writer.Description();
    // Added comes third, after the two inherited children, as a plain object carrying only the
    // caption set on it.
    ASSERT_EQ(written.children.size(), 3u);
    EXPECT_EQ(written.children[2].name, "Added");
    EXPECT_EQ(written.children[2].kind, TFormObjectKind::Object);
    EXPECT_EQ(PropertyNames(written.children[2]), std::vector<std::string>{"Caption"});

    auto readOver = ReadModule(kAncestorText);
    // Binary() is read over a copy of the ancestor, which must gain the added widget with its
    // caption.
    ReadComponentFromString(writer.Binary(), readOver.get());
    ASSERT_NE(Widget(readOver.get(), "Added"), nullptr);
    EXPECT_EQ(Widget(readOver.get(), "Added")->Caption(), "new");
}

TEST(CollectionsEqualTest, ComparesItemsAsTheyAreWritten) {
    TOwnedCollection first(nullptr, TTestItem::StaticClass());
    TOwnedCollection second(nullptr, TTestItem::StaticClass());
    // Two empty collections are equal, and a count difference makes them unequal.
    EXPECT_TRUE(CollectionsEqual(&first, &second, nullptr, nullptr));
    static_cast<TTestItem*>(first.Add())->SetCaption("a");
    EXPECT_FALSE(CollectionsEqual(&first, &second, nullptr, nullptr));
    static_cast<TTestItem*>(second.Add())->SetCaption("a");
    EXPECT_TRUE(CollectionsEqual(&first, &second, nullptr, nullptr));
    // Items with the same caption still differ once any written property such as Width differs.
    static_cast<TTestItem*>(second.Items(0))->SetWidth(1);
    EXPECT_FALSE(CollectionsEqual(&first, &second, nullptr, nullptr));
    // One missing collection makes them unequal, while two missing ones count as equal.
    EXPECT_FALSE(CollectionsEqual(&first, nullptr, nullptr, nullptr));
    EXPECT_TRUE(CollectionsEqual(nullptr, nullptr, nullptr, nullptr));
}

}  // namespace

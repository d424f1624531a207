// Components through streams: bare and behind a resource header, text
// descriptions converted to resources, descendants written against an
// ancestor, and name markers standing for handlers no class publishes.
#include <gtest/gtest.h>

#include "platform/rtl/automation.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/ole2.h"
#include "streaming_fixtures.h"
#include "support/command_output.h"

namespace {

const std::string kText =
    "object M: TTestModule\n"
    "  object W: TTestWidget\n"
    "    Caption = 'abc'\n"
    "    Count = 3\n"
    "  end\n"
    "end\n";

// The fixture registers the streaming fixtures before each test, ahead of any read that names
// TTestModule or TTestWidget in a description.
class ComponentStreams : public ::testing::Test {
protected:
    void SetUp() override { RegisterStreamingFixtures(); }

    // Each module is created with no owner and wrapped in a unique_ptr, so every test frees the
    // modules it reads into.
    static std::unique_ptr<TTestModule> NewModule() { return std::unique_ptr<TTestModule>(TTestModule::Create(nullptr, 0)); }
    // This returns whatever FindComponent gives for "W", cast without a check, so callers that may
    // get nothing assert it is not null before using it.
    static TTestWidget* Widget(TComponent* module) { return static_cast<TTestWidget*>(module->FindComponent("W")); }
};

// Form files of another program, written by Python's codecs: saved on a
// Chinese system in GBK (also of only words whose GBK bytes happen to be
// well-formed UTF-8: 系统, 凭证, 末页), in UTF-8 with and without a
// byte-order mark and in UTF-16 with one. Each is taken for a form text and
// converts with the texts it holds.
TEST_F(ComponentStreams, FormFilesInEachEncodingConvertWithTheirTexts) {
    // The last two captions are the words whose GBK bytes are also well-formed UTF-8. For them the
    // expected caption shows which of the two readings the converter took.
    for (const char8_t* text : {u8"测试窗体〇 龍戶", u8"系统", u8"凭证 末页"}) {
        const std::string caption = Utf8(text);
        // The source is built in UTF-8 and only re-encoded by the Python step, so one description
        // yields all four files.
        const std::string source = "object M: TTestModule\n  object W: TTestWidget\n    Caption = '" + caption +
                                   "'\n  end\nend\n";
        for (const char* encoding : {"gbk", "utf-8", "utf-8-sig", "utf-16"}) {
            SCOPED_TRACE(caption + " " + encoding);
            // Python decodes standard input as UTF-8 and writes it in the named codec. The quoted
            // 'EOF' heredoc keeps the shell from expanding anything in the caption.
            const std::string file = CommandOutput(
                "/usr/bin/python3 -c \"import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode('utf-8')"
                ".encode('" + std::string(encoding) + "'))\" <<'EOF'\n" + source + "EOF\n");
            // An empty or short output, as when python3 fails, stops the case here rather than in
            // the parser.
            ASSERT_GT(file.size(), 40u);
            TStringStream form(file);
            // Each file must be recognised as text whether it starts with a byte-order mark, is
            // UTF-16 or is plain bytes.
            EXPECT_EQ(TestStreamFormat(&form), sofText);
            TMemoryStream converted;
            ObjectTextToResource(&form, &converted);
            converted.SetPosition(0);
            auto module = NewModule();
            converted.ReadComponentRes(module.get());
            ASSERT_NE(Widget(module.get()), nullptr);
            // The caption is held as ANSI bytes, so it goes back through AnsiToUtf8 to be
            // compared. Every encoding must therefore end as the same ANSI text.
            EXPECT_EQ(AnsiToUtf8(Widget(module.get())->Caption()), caption);
        }
    }
}

TEST_F(ComponentStreams, ResourcesRoundTripAndABareDescriptionIsRefused) {
    auto source = NewModule();
    ReadComponentFromString(kText, source.get());

    TMemoryStream resource;
    resource.WriteComponentRes("TTestModule", source.get());
    resource.SetPosition(0);
    auto copy = NewModule();
    resource.ReadComponentRes(copy.get());
    ASSERT_NE(Widget(copy.get()), nullptr);
    EXPECT_EQ(Widget(copy.get())->Caption(), "abc");
    // Reading the resource consumes it exactly, header included, so nothing is left after the
    // component.
    EXPECT_EQ(resource.Position(), resource.Size());

    // Leading spaces must not hide that the stream holds a text description.
    TStringStream text("  " + kText);
    EXPECT_EQ(TestStreamFormat(&text), sofText);
    TMemoryStream converted;
    ObjectTextToResource(&text, &converted);
    converted.SetPosition(0);
    // The converted output is recognised as binary even though it starts with a resource header.
    EXPECT_EQ(TestStreamFormat(&converted), sofBinary);
    auto fromText = NewModule();
    converted.ReadComponentRes(fromText.get());
    EXPECT_EQ(Widget(fromText.get())->Count(), 3);

    TMemoryStream bare;
    bare.WriteComponent(source.get());
    bare.SetPosition(0);
    // A bare WriteComponent writes no resource header, yet its format still tests as binary.
    EXPECT_EQ(TestStreamFormat(&bare), sofBinary);
    TStringStream other("plain words");
    EXPECT_EQ(TestStreamFormat(&other), sofUnknown);
    auto refused = NewModule();
    try {
        bare.ReadComponentRes(refused.get());
        FAIL() << "a bare description has no resource header";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Invalid stream format");
    }
    // The refused read leaves the position at 0, so the same stream can then be read with
    // ReadComponent.
    EXPECT_EQ(bare.Position(), 0);
    bare.ReadComponent(refused.get());
    EXPECT_EQ(Widget(refused.get())->Caption(), "abc");

    TMemoryStream cut;
    cut.WriteComponentRes("X", source.get());
    // Dropping the last byte of a valid resource must make the read throw rather than yield a
    // partial component.
    cut.SetSize(cut.Size() - 1);
    cut.SetPosition(0);
    EXPECT_THROW(cut.ReadComponentRes(NewModule().get()), EReadError);
}

// Only Count differs between the two modules, so W is written as an inherited child holding just
// that one property.
TEST_F(ComponentStreams, ADescendentLeavesOutWhatItsAncestorSays) {
    auto ancestor = NewModule();
    ReadComponentFromString(kText, ancestor.get());
    auto descendent = NewModule();
    ReadComponentFromString(kText, descendent.get());
    Widget(descendent.get())->SetCount(9);

    TMemoryStream stream;
    stream.WriteDescendentRes("TTestModule", descendent.get(), ancestor.get());
    stream.SetPosition(0);
    // The resource header is skipped first, so the remaining bytes are exactly the binary
    // description that ParseFormBinary reads.
    stream.ReadResHeader();
    std::string bytes(std::size_t(stream.Size() - stream.Position()), '\0');
    stream.ReadBuffer(bytes.data(), Integer(bytes.size()));
    const TFormObject written = ParseFormBinary(bytes);
    ASSERT_EQ(written.children.size(), 1u);
    EXPECT_EQ(written.children[0].kind, TFormObjectKind::Inherited);
    ASSERT_EQ(written.children[0].properties.size(), 1u);
    EXPECT_EQ(written.children[0].properties[0].name, "Count");

    TMemoryStream whole;
    // With no ancestor everything is written. A fresh module read from it gets both the unchanged
    // caption and the changed count.
    whole.WriteDescendent(descendent.get(), nullptr);
    whole.SetPosition(0);
    auto copy = NewModule();
    whole.ReadComponent(copy.get());
    EXPECT_EQ(Widget(copy.get())->Caption(), "abc");
    EXPECT_EQ(Widget(copy.get())->Count(), 9);
}

TEST_F(ComponentStreams, ANameMarkerIsKeptByAnEventAndDoesNothing) {
    auto module = NewModule();
    TReader reader(std::string("object M: TTestModule\n  object W: TTestWidget\n    OnClick = Unpublished\n"
                               "    OnCount = Unpublished\n  end\nend\n"));
    // Only the address of this static byte matters: it tags the markers, and NameMarkerOf gives it
    // back.
    static const char marker = 0;
    // The handler is asked for each handler name the description gives. It answers with a marker
    // bound to the module and carrying the name, and clears error so reading goes on.
    reader.SetOnFindMethod([&](TReader*, const AnsiString& name, TMethod& address, bool& error) {
        address = MakeNameMarker(&marker, module.get(), name);
        error = false;
    });
    reader.ReadRootComponent(module.get());
    TTestWidget* w = Widget(module.get());
    for (const char* event : {"OnClick", "OnCount"}) {
        const TMethod kept = GetMethodProp(w, event);
        EXPECT_TRUE(IsNameMarker(kept)) << event;
        EXPECT_EQ(NameMarkerOf(kept), &marker);
        EXPECT_EQ(kept.Data, module.get());
        EXPECT_EQ(kept.Name, "Unpublished");
    }
    // Calling either event through its marker must do nothing, so count keeps its 5.
    int count = 5;
    w->OnClick()(w);
    w->OnCount()(w, count);
    EXPECT_EQ(count, 5);
    // An ordinary handler is not a marker, and an empty TMethod has no marker address.
    EXPECT_FALSE(IsNameMarker(TNotifyEvent([](TObject*) {}).ToMethod()));
    EXPECT_EQ(NameMarkerOf(TMethod{}), nullptr);
}

TEST(ComponentBridge, NoServerStandsBehindAComponentOrAList) {
    TComponent component(nullptr);
    // With no server behind it, the component answers E_UNEXPECTED and has no COM object. The
    // design info and the VCLComObject pointer are simply stored and returned as set.
    EXPECT_EQ(component.SafeCallException(nullptr, nullptr), E_UNEXPECTED);
    EXPECT_EQ(component.ComObject(), nullptr);
    component.FreeOnRelease();
    component.SetDesignInfo(0x00100020);
    EXPECT_EQ(component.DesignInfo(), 0x00100020);
    int server = 0;
    component.SetVCLComObject(&server);
    EXPECT_EQ(component.VCLComObject(), &server);

    TStringList list;
    // The list has no adapter at first, and afterwards it returns the very shared pointer it was
    // given.
    EXPECT_EQ(list.StringsAdapter(), nullptr);
    auto adapter = std::make_shared<IInterface>();
    list.SetStringsAdapter(adapter);
    EXPECT_EQ(list.StringsAdapter(), adapter);
}

}  // namespace

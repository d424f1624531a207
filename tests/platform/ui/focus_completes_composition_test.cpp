// What the input method composes in a field belongs to that field: when the
// focus moves on, by any road, the composition is completed into the field
// before its OnExit reads it (as the platform completes a composition when
// the focus moves), and nothing of it reaches the control the focus went to.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/comctrls_richedit.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/win/userinput.h"
#include "tests/platform/ui/control_fixture.h"

using FocusCompositionTest = ControlTest;

TEST_F(FocusCompositionTest, AFieldLeftWhileComposingHasTheCompositionForItsExit) {
    const std::vector<FieldKind> fields = Fields({"edit", "memo", "combo", "rich edit"});
    const struct {
        const char* name;
        std::function<void(TEdit*, TButton*)> leave;
    } roads[] = {
        {"a click on another field", [](TEdit* other, TButton*) { SimulateClick(other->Handle(), {20, 10}); }},
        {"a click on a button", [](TEdit*, TButton* button) { SimulateClick(button->Handle(), {20, 10}); }},
        {"Tab", [](TEdit*, TButton*) { Key(VK_TAB); }},
        {"the application focusing another field", [](TEdit* other, TButton*) { other->SetFocus(); }},
    };
    const AnsiString texts[] = {"屏幕碎了", "华为Mate60", "改过𠀀"};
    int n = 0;
    for (const auto& road : roads)
        for (const auto& kind : fields) {
            const AnsiString composed = texts[n++ % 3];
            SCOPED_TRACE(std::string(kind.name) + " left by " + road.name + ": " + composed);
            TForm* form = NewForm(320, 200);
            TWinControl* field = kind.make(form);
            auto* other = Place<TEdit>(form, 10, 100, 150, 22);
            auto* button = Place<TButton>(form, 200, 150, 80, 24);
            AnsiString exited;
            int exits = 0;
            field->SetOnExit([&](TObject*) {
                ++exits;
                exited = field->Text();
            });
            form->Show();
            field->SetFocus();
            ProcessMessages();
            SimulateComposition("pinyin");
            SimulateComposition(composed);
            ProcessMessages();
            ASSERT_NE(CompositionWindow(), 0u) << "nothing is composed";
            road.leave(other, button);
            ProcessMessages();
            EXPECT_EQ(exits, 1);
            EXPECT_EQ(exited, composed) << "OnExit read the field without its composition";
            EXPECT_EQ(field->Text(), composed) << "after the exit";
            EXPECT_EQ(other->Text(), "") << "the composition went where the focus went";
            EXPECT_EQ(CompositionWindow(), 0u) << "the composition is still open";
            SimulateComposition("");
            delete form;
            ProcessMessages();
        }
}

// A field whose completed composition hands the keyboard on to a control it
// opens (as a grid's cell opens its editor), the control closing as the
// keyboard leaves it (as the editor closes into its cell): a click on a
// button is the button's, the keyboard staying where the click took it.
TEST_F(FocusCompositionTest, AControlOpenedByTheCompletionAndClosedAsItIsLeftLeavesTheKeyboardWhereItWent) {
    TForm* form = NewForm(320, 200);
    auto* field = Place<TEdit>(form, 10, 10, 150, 22);
    auto* opened = Place<TEdit>(form, 10, 40, 150, 22);
    auto* other = Place<TEdit>(form, 10, 100, 150, 22);
    auto* button = Place<TButton>(form, 200, 150, 80, 24);
    opened->SetVisible(false);
    field->SetOnKeyPress([&](TObject*, char&) {
        if (opened->Visible()) return;
        opened->SetVisible(true);
        opened->SetFocus();
    });
    const TWndMethod own = opened->WindowProc();
    opened->SetWindowProc([&, own](TMessage& message) {
        own(message);
        if (message.Msg == WM_KILLFOCUS) opened->SetVisible(false);
    });
    int clicks = 0;
    button->SetOnClick([&](TObject*) { ++clicks; });
    form->Show();
    field->SetFocus();
    ProcessMessages();
    SimulateComposition("pinyin");
    SimulateComposition("屏幕碎了");
    ProcessMessages();
    SimulateClick(button->Handle(), {20, 10});
    ProcessMessages();
    EXPECT_FALSE(opened->Visible());
    EXPECT_EQ(clicks, 1) << "the click did not reach the button";
    EXPECT_TRUE(button->Focused()) << "the keyboard went on to another control";
    EXPECT_EQ(form->ActiveControl(), button);
    EXPECT_FALSE(other->Focused());
    SimulateComposition("");
    opened->SetWindowProc(own);
    delete form;
    ProcessMessages();
}

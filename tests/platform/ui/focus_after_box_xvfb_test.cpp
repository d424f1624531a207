// A focus change that the leaving control's OnExit turns back while a
// message box runs, as a user meets it on a real X server: the click that
// left starts the box once, the focus ends where the handler put it, and
// the next clicks go where they are aimed.
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_edit.h"
#include "tests/platform/ui/control_fixture.h"
#include "tests/support/box_closer.h"
#include "tests/support/real_x.h"

namespace {

POINT Middle(TControl* control) { return {control->Width() / 2, control->Height() / 2}; }

}  // namespace

TEST_F(FormControlTest, RealWindowAnExitHandlerThatRefusesWithABoxKeepsTheFocusAndTheNextClicksWork) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    auto* combo = Place<TComboBox>(form, 10, 10, 150, 22);
    auto* edit = Place<TEdit>(form, 10, 50, 150, 22);
    auto* other = Place<TEdit>(form, 10, 90, 150, 22);
    auto* button = Place<TButton>(form, 10, 130, 80, 25);
    combo->Items()->Add("0001");
    int clicks = 0;
    button->SetOnClick([&](TObject*) { ++clicks; });
    // Leaving for `edit` is refused, as a login refuses an unknown name.
    combo->SetOnExit([&](TObject*) {
        if (form->ActiveControl() != edit) return;
        MessageBox(form->Handle(), "不存在的用户！", "提示", MB_ICONERROR);
        combo->SetFocus();
    });
    combo->SetFocus();
    ProcessMessages();
    BoxCloser closer("提示");

    RealClick(edit->Handle(), Middle(edit));
    ASSERT_TRUE(PumpUntil([&] { return closer.Count() == 1 && !closer.Showing(); })) << "no box";
    PumpFor(200);
    EXPECT_EQ(form->ActiveControl(), combo);
    EXPECT_TRUE(combo->Focused());

    RealClick(other->Handle(), Middle(other));
    EXPECT_EQ(closer.Count(), 1) << "the box came back";
    EXPECT_TRUE(other->Focused()) << "the click did not move the focus";
    RealTyping("abc");
    EXPECT_EQ(other->Text(), "abc");
    RealClick(button->Handle(), Middle(button));
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }, 1000)) << "the first click on the button was lost";
    EXPECT_EQ(closer.Count(), 1);
}

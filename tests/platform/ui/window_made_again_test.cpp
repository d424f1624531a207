// A form whose window is made again while it is shown (its border, border
// icons, style or reading order changed, or asked outright) stays shown and
// active, and the keyboard stays in the field the clerk was typing in, as
// it does when the field's own window or its panel's is made again: what
// the clerk types next lands there, after what was typed, and the field
// tells it was modified.
#include <functional>
#include <string>

#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/ui/stdctrls_listbox.h"
#include "platform/win/testseams.h"
#include "tests/platform/ui/control_fixture.h"

using WindowMadeAgainTest = ControlTest;

TEST_F(WindowMadeAgainTest, TheFormStaysShownAndWhatIsTypedNextLandsInTheFieldTheClerkWasIn) {
    struct Fields {
        TForm* form;
        TPanel* panel;
        TWinControl* field;
    };
    const struct {
        const char* road;
        std::function<void(const Fields&)> apply;
    } roads[] = {
        {"the form's border", [](const Fields& f) { f.form->SetBorderStyle(bsSingle); }},
        {"the form's border icons", [](const Fields& f) { f.form->SetBorderIcons(TBorderIcons{biSystemMenu}); }},
        {"the form kept on top", [](const Fields& f) { f.form->SetFormStyle(fsStayOnTop); }},
        {"the form's reading order", [](const Fields& f) { f.form->SetBiDiMode(bdRightToLeft); }},
        {"the form's window asked for again", [](const Fields& f) { f.form->Perform(CM_RECREATEWND, 0, 0); }},
        {"the panel's window", [](const Fields& f) { f.panel->RecreateWnd(); }},
        {"the field's reading order", [](const Fields& f) { f.field->SetBiDiMode(bdRightToLeft); }},
        {"the field's own window", [](const Fields& f) { f.field->Perform(CM_RECREATEWND, 0, 0); }},
    };
    const struct {
        const char* kind;
        std::function<TWinControl*(TPanel*)> place;
    } kinds[] = {
        {"an edit", [](TPanel* panel) { return Place<TEdit>(panel, 10, 10, 150, 21); }},
        {"a combo box's field", [](TPanel* panel) {
             auto* combo = Place<TComboBox>(panel, 10, 10, 150, 21);
             combo->Items()->Add("861234");
             return combo;
         }},
    };
    for (const auto& kind : kinds) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(kind.kind) + ", " + road.road);
            Fields f{NewForm(320, 200), nullptr, nullptr};
            f.panel = Place<TPanel>(f.form, 0, 0, 300, 160);
            f.field = kind.place(f.panel);
            Place<TListBox>(f.panel, 10, 40, 150, 80);
            f.form->Show();
            ProcessMessages();
            f.field->SetFocus();
            SimulateTyping("86");
            ProcessMessages();
            road.apply(f);
            ProcessMessages();
            EXPECT_TRUE(IsWindowVisible(f.form->Handle()));
            EXPECT_EQ(GetActiveWindow(), f.form->Handle());
            SimulateTyping("1");
            ProcessMessages();
            EXPECT_EQ(f.field->Text(), AnsiString("861"));
            if (auto* edit = dynamic_cast<TEdit*>(f.field)) {
                EXPECT_TRUE(edit->Modified());
            }
            delete f.form;
        }
    }
}

// A list whose own window is made again while the clerk moves through it
// (its style, its sorting) keeps the keyboard: the next Down moves on.
TEST_F(WindowMadeAgainTest, AListMadeAgainUnderTheClerksKeysKeepsThem) {
    const struct {
        const char* road;
        std::function<void(TListBox*)> apply;
    } roads[] = {
        {"drawn by the program", [](TListBox* list) { list->SetStyle(lbOwnerDrawFixed); }},
        {"sorted", [](TListBox* list) { list->SetSorted(true); }},
        {"in columns", [](TListBox* list) { list->SetColumns(2); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        TForm* form = NewForm(320, 200);
        TListBox* list = Place<TListBox>(form, 10, 10, 150, 120);
        for (const char* brand : {"华为", "苹果", "小米", "诺基亚"}) list->Items()->Add(brand);
        form->Show();
        ProcessMessages();
        list->SetFocus();
        list->SetItemIndex(0);
        road.apply(list);
        ProcessMessages();
        Key(VK_DOWN);
        // 华为 stays first in every order.
        EXPECT_EQ(list->ItemIndex(), 1);
        delete form;
    }
}

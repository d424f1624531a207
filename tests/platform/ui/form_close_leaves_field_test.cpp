// A form closed or hidden while the user is typing in a field: the field is
// left (OnExit, where fields keep what was typed) before the form's
// handlers hear of it, whichever way the window goes, and only once; a
// close that is refused gives the field back as it was, to be left again
// when the focus moves on; another application taking the foreground leaves
// nothing. A handler that frees the field it was left from keeps a form
// that no longer names it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/buttons.h"
#include "platform/ui/comctrls_richedit.h"
#include "platform/ui/grids.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_edit.h"
#include "tests/platform/ui/close_roads.h"
#include "tests/platform/ui/control_fixture.h"

namespace {

// A field that keeps its text when it is left, as a data entry field
// stores what was typed into its record.
struct KeptField {
    TWinControl* control = nullptr;
    AnsiString kept;
    int exits = 0;
    int enters = 0;

    void Watch(TWinControl* field) {
        control = field;
        field->SetOnExit([this](TObject*) {
            ++exits;
            kept = control->Text();
        });
        field->SetOnEnter([this](TObject*) { ++enters; });
    }
};

const AnsiString kTyped = "4711";

}  // namespace

using FormCloseTest = ControlTest;

TEST_F(FormCloseTest, TheFieldBeingTypedInIsLeftOnceBeforeTheCloseHandlersWhicheverWayTheWindowGoes) {
    const std::vector<FieldKind> fields = Fields({"edit", "memo", "combo", "edit on a panel"});
    // How the window goes away: a road sets the tool button's OnClick for
    // the button to be clicked. Modal roads run inside ShowModal and wait in
    // its queue behind the typing.
    const struct {
        const char* name;
        bool modal;
        std::function<void(TForm*, TSpeedButton*)> close;
    } roads[] = {
        {"the title bar's close button", false,
         [](TForm* form, TSpeedButton*) { PostMessage(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", false, [](TForm*, TSpeedButton*) { AltF4(); }},
        {"a tool button calling Close", false,
         [](TForm* form, TSpeedButton* button) { button->SetOnClick([form](TObject*) { form->Close(); }); }},
        {"the application hiding the form", false, [](TForm* form, TSpeedButton*) { form->Hide(); }},
        {"Alt+F4 on a modal form", true, [](TForm*, TSpeedButton*) { AltF4(); }},
        {"a tool button calling Close on a modal form", true,
         [](TForm* form, TSpeedButton* button) { button->SetOnClick([form](TObject*) { form->Close(); }); }},
        {"a tool button setting ModalResult", true,
         [](TForm* form, TSpeedButton* button) {
             button->SetOnClick([form](TObject*) { form->SetModalResult(mrOk); });
         }},
    };
    for (const auto& road : roads)
        for (const auto& kind : fields) {
            SCOPED_TRACE(std::string(kind.name) + " closed by " + road.name);
            TForm* form = NewForm(320, 200);
            KeptField field;
            field.Watch(kind.make(form));
            // A tool button takes no focus: clicking it leaves the field alone.
            auto* tool = Place<TSpeedButton>(form, 200, 120, 60, 22);
            std::vector<AnsiString> seen;
            const auto record = [&] { seen.push_back(field.kept); };
            form->SetOnCloseQuery([&](TObject*, bool&) { record(); });
            form->SetOnClose([&](TObject*, TCloseAction&) { record(); });
            form->SetOnHide([&](TObject*) { record(); });
            const auto typeAndClose = [&] {
                field.control->SetFocus();
                SimulateTyping(kTyped);
                if (!road.modal) ProcessMessages();
                road.close(form, tool);
                if (tool->OnClick()) QueueClick(tool);
            };
            if (road.modal) {
                // Only the first activation types: the handler may not drop
                // itself, it would free the closure it runs in.
                bool typed = false;
                form->SetOnActivate([&](TObject*) {
                    if (std::exchange(typed, true)) return;
                    typeAndClose();
                });
                form->ShowModal();
            } else {
                form->Show();
                ProcessMessages();
                typeAndClose();
                ProcessMessages();
            }
            EXPECT_FALSE(form->Visible()) << "the window stayed";
            ASSERT_FALSE(seen.empty()) << "no handler ran";
            for (const AnsiString& value : seen) EXPECT_EQ(value, kTyped) << "a handler ran before the field kept the text";

            // The focus really moves to another window: the field was left already.
            TForm* next = NewForm();
            auto* other = Place<TEdit>(next, 10, 10, 100, 22);
            next->Show();
            other->SetFocus();
            ProcessMessages();
            EXPECT_EQ(field.exits, 1);
            delete next;
            delete form;
            ProcessMessages();
        }
}

// A composition the user has open when the form closes is completed into
// the field (the grid's cell) it began in before OnCloseQuery and OnClose
// read it, whichever way the form closes, also when a click has taken the
// focus from the field since; it is there once, nothing completed after.
TEST_F(FormCloseTest, ACompositionOpenWhenTheFormClosesIsInItsFieldForTheCloseHandlers) {
    const auto focus = [](TWinControl* field) { field->SetFocus(); };
    const auto text = [](TWinControl* field) { return field->Text(); };
    struct Field {
        const char* name;
        std::function<TWinControl*(TForm*)> make;
        std::function<void(TWinControl*)> open;
        std::function<AnsiString(TWinControl*)> read;
    };
    std::vector<Field> fields;
    for (const FieldKind& kind : Fields({"edit", "memo", "combo", "rich edit"}))
        fields.push_back({kind.name, kind.make, focus, text});
    fields.push_back({"string grid cell",
                      [](TForm* form) -> TWinControl* {
                          auto* grid = Place<TStringGrid>(form, 10, 10, 250, 100);
                          grid->SetColCount(3);
                          grid->SetRowCount(3);
                          grid->SetOptions(grid->Options() + TGridOptions{goEditing});
                          grid->FocusCell(1, 1, true);
                          return grid;
                      },
                      [](TWinControl* grid) {
                          grid->SetFocus();
                          SimulateKey(VK_F2, true);
                          SimulateKey(VK_F2, false);
                      },
                      [](TWinControl* grid) { return static_cast<TStringGrid*>(grid)->Cells(1, 1); }});
    const AnsiString texts[] = {"屏幕碎了", "华为Mate60", "改过𠀀"};
    int n = 0;
    for (const CloseRoad& road : kCloseRoads)
        for (const auto& kind : fields) {
            const AnsiString composed = texts[n++ % 3];
            SCOPED_TRACE(std::string(kind.name) + " closed by " + road.name + ": " + composed);
            TForm* form = NewForm(320, 200);
            TWinControl* field = kind.make(form);
            auto* ok = Place<TButton>(form, 200, 150, 80, 24);
            ok->SetModalResult(mrOk);
            std::vector<AnsiString> seen;
            form->SetOnCloseQuery([&](TObject*, bool&) { seen.push_back(kind.read(field)); });
            form->SetOnClose([&](TObject*, TCloseAction&) { seen.push_back(kind.read(field)); });
            TypeAndClose(form, ok, road, [&] {
                kind.open(field);
                SimulateComposition("pinyin");
                SimulateComposition(composed);
            });
            EXPECT_FALSE(form->Visible());
            ASSERT_EQ(seen.size(), 2u) << "the close handlers did not run";
            for (const AnsiString& value : seen) EXPECT_EQ(value, composed) << "a close handler found another text";
            EXPECT_EQ(kind.read(field), composed) << "after the close";
            // Nothing composed is left over for the next case.
            SimulateComposition("");
            delete form;
            ProcessMessages();
        }
}

TEST_F(FormCloseTest, ARefusedCloseGivesTheFieldBackToBeLeftAgainWithWhatIsTypedAfter) {
    for (const bool refusedByOnClose : {false, true}) {
        SCOPED_TRACE(refusedByOnClose ? "OnClose answers caNone" : "OnCloseQuery says no");
        TForm* form = NewForm(320, 200);
        KeptField field;
        field.Watch(Place<TEdit>(form, 10, 10, 150, 22));
        auto* other = Place<TEdit>(form, 10, 50, 150, 22);
        form->SetOnCloseQuery([&](TObject*, bool& canClose) { canClose = refusedByOnClose; });
        form->SetOnClose([](TObject*, TCloseAction& action) { action = caNone; });
        form->Show();
        field.control->SetFocus();
        ProcessMessages();
        SimulateTyping("47");
        ProcessMessages();

        form->Close();
        ProcessMessages();
        EXPECT_TRUE(form->Visible());
        EXPECT_EQ(field.kept, "47") << "the field was not left for the handlers";
        EXPECT_TRUE(field.control->Focused()) << "the field lost the focus";
        EXPECT_EQ(form->ActiveControl(), field.control);
        EXPECT_EQ(field.enters, 1) << "the field the user never left was entered again";

        SimulateTyping("11");
        ProcessMessages();
        other->SetFocus();
        ProcessMessages();
        EXPECT_EQ(field.kept, kTyped) << "what was typed after the refusal was not kept";
        EXPECT_EQ(field.exits, 2);
        delete form;
        ProcessMessages();
    }
}

// A close handler that frees the field the close left, and then keeps the
// form: the form does not give the focus back to the freed field.
TEST_F(FormCloseTest, ACloseHandlerFreeingTheLeftFieldKeepsTheFormWithoutIt) {
    enum Keeping { RefusedByCloseQuery, RaisedInCloseQuery, NoneFromOnClose };
    for (const Keeping keeping : {RefusedByCloseQuery, RaisedInCloseQuery, NoneFromOnClose}) {
        SCOPED_TRACE(keeping);
        TForm* form = NewForm(320, 200);
        // The only field: once it is gone the focus stays with the form.
        TEdit* field = Place<TEdit>(form, 10, 10, 150, 22);
        form->SetOnCloseQuery([&](TObject*, bool& canClose) {
            if (keeping == NoneFromOnClose) return;
            delete field;
            if (keeping == RaisedInCloseQuery) throw Exception("kept");
            canClose = false;
        });
        form->SetOnClose([&](TObject*, TCloseAction& action) {
            if (keeping != NoneFromOnClose) return;
            delete field;
            action = caNone;
        });
        form->Show();
        field->SetFocus();
        ProcessMessages();

        if (keeping == RaisedInCloseQuery) EXPECT_THROW(form->Close(), Exception);
        else form->Close();
        ProcessMessages();
        EXPECT_TRUE(form->Visible());
        // Compared, never read: the field is gone.
        const void* const freed = field;
        EXPECT_NE(form->ActiveControl(), freed);
        EXPECT_NE(Screen->ActiveControl(), freed);
        auto* added = Place<TEdit>(form, 10, 50, 150, 22);
        added->SetFocus();
        ProcessMessages();
        EXPECT_TRUE(added->Focused());
        delete form;
        ProcessMessages();
    }
}

TEST_F(FormCloseTest, AnotherApplicationTakingTheForegroundLeavesNoField) {
    TForm* form = NewForm(320, 200);
    KeptField field;
    field.Watch(Place<TEdit>(form, 10, 10, 150, 22));
    form->Show();
    field.control->SetFocus();
    ProcessMessages();
    ApplicationActivated(false);
    ProcessMessages();
    ApplicationActivated(true);
    ProcessMessages();
    EXPECT_EQ(field.exits, 0);
    EXPECT_TRUE(field.control->Focused());
}

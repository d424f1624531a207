// A form whose window is made again while it is shown (its border, border
// icons, style or reading order changed, or asked outright) stays shown and
// active, and the keyboard stays in the field the clerk was typing in, as
// it does when the field's own window or its panel's is made again: what
// the clerk types next lands there, after what was typed, and the field
// tells it was modified.
#include <functional>
#include <sstream>
#include <string>

#include "platform/rtl/datetime.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/comctrls_listview.h"
#include "platform/ui/comctrls_range.h"
#include "platform/ui/comctrls_richedit.h"
#include "platform/ui/comctrls_treeview.h"
#include "platform/ui/stdctrls_buttons.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/ui/stdctrls_listbox.h"
#include "platform/ui/stdctrls_scrollbar.h"
#include "platform/win/commctrl.h"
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

namespace {

// Every road that makes a shown form's window again.
const struct {
    const char* road;
    std::function<void(TForm*)> apply;
} kFormRoads[] = {
    {"the form's border", [](TForm* f) { f->SetBorderStyle(f->BorderStyle() == bsSingle ? bsSizeable : bsSingle); }},
    {"the form's border icons", [](TForm* f) { f->SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize, biMaximize}); }},
    {"the form kept on top", [](TForm* f) { f->SetFormStyle(fsStayOnTop); }},
    {"the form's reading order", [](TForm* f) { f->SetBiDiMode(bdRightToLeft); }},
    {"the form's window asked for again", [](TForm* f) { f->Perform(CM_RECREATEWND, 0, 0); }},
};

}  // namespace

// A maximized or minimized form made again keeps its state, on the window
// as the clerk sees it and as the form tells it.
TEST_F(WindowMadeAgainTest, AFormMadeAgainKeepsItsMaximizedOrMinimizedState) {
    for (const TWindowState state : {wsMaximized, wsMinimized}) {
        for (const auto& road : kFormRoads) {
            SCOPED_TRACE(std::string(state == wsMaximized ? "maximized, " : "minimized, ") + road.road);
            TForm* form = NewForm(320, 200);
            auto* imei = Place<TEdit>(form, 10, 10, 150, 21);
            std::string events;
            imei->SetOnEnter([&](TObject*) { events += " enter"; });
            imei->SetOnExit([&](TObject*) { events += " exit"; });
            form->Show();
            ProcessMessages();
            form->SetWindowState(state);
            ProcessMessages();
            events.clear();
            road.apply(form);
            ProcessMessages();
            EXPECT_EQ(events, "");
            EXPECT_TRUE(IsWindowVisible(form->Handle()));
            EXPECT_EQ(form->WindowState(), state);
            EXPECT_EQ(IsZoomed(form->Handle()) != 0, state == wsMaximized);
            EXPECT_EQ(IsIconic(form->Handle()) != 0, state == wsMinimized);
            form->SetWindowState(wsNormal);
            ProcessMessages();
            EXPECT_FALSE(IsZoomed(form->Handle()));
            EXPECT_FALSE(IsIconic(form->Handle()));
            delete form;
        }
    }
}

// The keyboard given back after a form's window is made again is no
// entering: the field the clerk is in hears no OnExit nor OnEnter, and a
// form behind, made again, takes neither the activation nor the keyboard
// from the form in front.
TEST_F(WindowMadeAgainTest, TheKeyboardGivenBackFiresNoEnterOrExitAndStealsNothingFromTheFormInFront) {
    for (const auto& road : kFormRoads) {
        for (const bool behind : {false, true}) {
            SCOPED_TRACE(std::string(road.road) + (behind ? ", the form behind" : ", the form in front"));
            TForm* form = NewForm(320, 200);
            auto* imei = Place<TEdit>(form, 10, 10, 150, 21);
            auto* model = Place<TEdit>(form, 10, 40, 150, 21);
            std::string events;
            imei->SetOnEnter([&](TObject*) { events += " enter imei"; });
            imei->SetOnExit([&](TObject*) { events += " exit imei"; });
            model->SetOnEnter([&](TObject*) { events += " enter model"; });
            model->SetOnExit([&](TObject*) { events += " exit model"; });
            form->Show();
            ProcessMessages();
            imei->SetFocus();
            SimulateTyping("86");
            ProcessMessages();
            TForm* front = nullptr;
            TEdit* note = nullptr;
            if (behind) {
                front = NewForm(300, 150);
                front->SetLeft(200);
                note = Place<TEdit>(front, 10, 10, 150, 21);
                front->Show();
                ProcessMessages();
                note->SetFocus();
                ProcessMessages();
            }
            events.clear();
            road.apply(form);
            ProcessMessages();
            EXPECT_EQ(events, "");
            SimulateTyping("1");
            ProcessMessages();
            if (behind) {
                EXPECT_EQ(GetActiveWindow(), front->Handle());
                EXPECT_EQ(note->Text(), AnsiString("1"));
                EXPECT_EQ(imei->Text(), AnsiString("86"));
                EXPECT_EQ(Screen->ActiveForm(), front);
            } else {
                EXPECT_EQ(imei->Text(), AnsiString("861"));
            }
            EXPECT_EQ(form->ActiveControl(), imei);
            delete front;
            delete form;
        }
    }
}

// Enter and Esc still press the form's default and cancel buttons after its
// window is made again.
TEST_F(WindowMadeAgainTest, DefaultAndCancelButtonsStillAnswerEnterAndEscape) {
    for (const auto& road : kFormRoads) {
        SCOPED_TRACE(road.road);
        TForm* form = NewForm(320, 200);
        auto* imei = Place<TEdit>(form, 10, 10, 150, 21);
        auto* ok = Place<TButton>(form, 10, 100, 75, 25);
        auto* cancel = Place<TButton>(form, 100, 100, 75, 25);
        ok->SetDefault(true);
        cancel->SetCancel(true);
        std::string clicks;
        ok->SetOnClick([&](TObject*) { clicks += " ok"; });
        cancel->SetOnClick([&](TObject*) { clicks += " cancel"; });
        form->Show();
        ProcessMessages();
        imei->SetFocus();
        road.apply(form);
        ProcessMessages();
        Key(VK_RETURN);
        Key(VK_ESCAPE);
        EXPECT_EQ(clicks, " ok cancel");
        delete form;
    }
}

// Keys typed before the program takes them, or a composition open, while
// the form's window is made again land in the field the clerk was typing
// in, as typed slowly.
TEST_F(WindowMadeAgainTest, KeysTypedFasterThanTheProgramLandInTheFieldAfterTheWindowIsMadeAgain) {
    const struct {
        const char* kind;
        std::function<TWinControl*(TForm*)> place;
    } kinds[] = {
        {"an edit", [](TForm* form) { return Place<TEdit>(form, 10, 10, 150, 21); }},
        {"a combo box's field", [](TForm* form) {
             auto* combo = Place<TComboBox>(form, 10, 10, 150, 21);
             combo->Items()->Add("861234");
             return combo;
         }},
    };
    for (const auto& kind : kinds) {
        for (const auto& road : kFormRoads) {
            for (const bool composing : {false, true}) {
                SCOPED_TRACE(std::string(kind.kind) + ", " + road.road +
                             (composing ? ", a composition open" : ", keys waiting"));
                TForm* form = NewForm(320, 200);
                TWinControl* field = kind.place(form);
                form->Show();
                ProcessMessages();
                field->SetFocus();
                SimulateTyping("86");
                ProcessMessages();
                if (composing) {
                    SimulateComposition("zhong");
                    ProcessMessages();
                } else {
                    SimulateTyping("12");
                }
                road.apply(form);
                if (composing) SimulateCommit("中");
                ProcessMessages();
                EXPECT_EQ(field->Text(), AnsiString(composing ? "86中" : "8612"));
                delete form;
            }
        }
    }
}

// While a box is up modally, the form behind made again stays behind it,
// shut to the clerk's clicks and keys, and the box made again stays the
// modal one: its buttons still answer, and when it closes the form behind
// is usable again, with the keyboard where the clerk left it.
TEST_F(WindowMadeAgainTest, WhileABoxIsUpModallyEitherWindowMadeAgainKeepsTheBoxModal) {
    for (const auto& road : kFormRoads) {
        const struct {
            const char* which;
            bool theBox, mdi;
        } windows[] = {{"the box", true, false},
                       {"the form behind", false, false},
                       {"the frame behind, the field in its child", false, true}};
        for (const auto [which, theBox, mdi] : windows) {
            SCOPED_TRACE(std::string(road.road) + ", of " + which);
            if (mdi && std::string(road.road) == "the form kept on top") continue;
            TForm* main = nullptr;
            TForm* child = nullptr;
            if (mdi) {
                Application->CreateForm(main);
                main->SetFormStyle(fsMDIForm);
                main->SetBounds(0, 0, 640, 480);
                main->Show();
                child = TForm::Create(Application, 0);
                child->SetFormStyle(fsMDIChild);
                child->Show();
            } else {
                main = NewForm(400, 300);
                main->Show();
            }
            auto* imei = Place<TEdit>(mdi ? child : main, 10, 10, 150, 21);
            ProcessMessages();
            imei->SetFocus();
            SimulateTyping("86");
            ProcessMessages();
            TForm* box = NewForm(250, 120);
            box->SetLeft(120);
            auto* answer = Place<TEdit>(box, 10, 10, 150, 21);
            auto* ok = Place<TButton>(box, 10, 50, 75, 25);
            ok->SetModalResult(mrOk);
            ok->SetDefault(true);
            bool once = false;
            bool mainEnabled = true, boxActive = false, boxShown = false;
            box->SetOnActivate([&](TObject*) {
                if (once) return;
                once = true;
                road.apply(theBox ? box : main);
                ProcessMessages();
                mainEnabled = IsWindowEnabled(main->Handle()) != 0;
                boxShown = IsWindowVisible(box->Handle()) != 0;
                boxActive = GetActiveWindow() == box->Handle();
                SimulateTyping("是");
                SimulateKey(VK_RETURN, true);
                SimulateKey(VK_RETURN, false);
            });
            EXPECT_EQ(box->ShowModal(), mrOk);
            EXPECT_FALSE(mainEnabled);
            EXPECT_TRUE(boxShown);
            EXPECT_TRUE(boxActive);
            EXPECT_EQ(answer->Text(), AnsiString("是"));
            ProcessMessages();
            EXPECT_TRUE(IsWindowEnabled(main->Handle()));
            EXPECT_EQ(GetActiveWindow(), main->Handle());
            SimulateTyping("1");
            ProcessMessages();
            EXPECT_EQ(imei->Text(), AnsiString("861"));
            delete box;
            delete child;
            delete main;
        }
    }
}

// A combo box whose list is down when its form's window is made again keeps
// its chosen item, and the clerk's next keys move from it.
TEST_F(WindowMadeAgainTest, AComboBoxWithItsListDownKeepsItsItemAndTheKeyboard) {
    for (const auto& road : kFormRoads) {
        SCOPED_TRACE(road.road);
        TForm* form = NewForm(320, 200);
        auto* combo = Place<TComboBox>(form, 10, 10, 150, 21);
        combo->SetStyle(csDropDownList);
        for (const char* brand : {"华为", "苹果", "小米", "诺基亚"}) combo->Items()->Add(brand);
        form->Show();
        ProcessMessages();
        combo->SetFocus();
        combo->SetItemIndex(1);
        combo->SetDroppedDown(true);
        ProcessMessages();
        road.apply(form);
        ProcessMessages();
        EXPECT_EQ(combo->ItemIndex(), 1);
        EXPECT_EQ(combo->Text(), AnsiString("苹果"));
        if (combo->DroppedDown()) Key(VK_ESCAPE);
        Key(VK_DOWN);
        EXPECT_EQ(combo->ItemIndex(), 2);
        EXPECT_EQ(GetActiveWindow(), form->Handle());
        delete form;
    }
}

// An MDI child made again stays a child in the frame's client, the active
// one, in its state; the frame made again keeps its children in its client.
TEST_F(WindowMadeAgainTest, AnMdiChildOrItsFrameMadeAgainKeepsTheChildrenInTheClient) {
    for (const auto& road : kFormRoads) {
        if (std::string(road.road) == "the form kept on top") continue;  // no style an MDI form can take
        for (const bool theFrame : {false, true}) {
            for (const TWindowState state : {wsNormal, wsMaximized, wsMinimized}) {
                SCOPED_TRACE(std::string(road.road) + (theFrame ? ", the frame" : ", the child") +
                             (state == wsMaximized ? ", maximized" : state == wsMinimized ? ", minimized" : ""));
                TForm* frame = nullptr;
                Application->CreateForm(frame);
                frame->SetFormStyle(fsMDIForm);
                frame->SetBounds(0, 0, 640, 480);
                frame->Show();
                TForm* other = TForm::Create(Application, 0);
                other->SetFormStyle(fsMDIChild);
                other->Show();
                TForm* child = TForm::Create(Application, 0);
                child->SetFormStyle(fsMDIChild);
                child->SetBounds(10, 10, 260, 160);
                auto* imei = Place<TEdit>(child, 10, 10, 150, 21);
                child->Show();
                ProcessMessages();
                imei->SetFocus();
                SimulateTyping("86");
                ProcessMessages();
                child->SetWindowState(state);
                ProcessMessages();
                std::string events;
                imei->SetOnEnter([&](TObject*) { events += " enter"; });
                imei->SetOnExit([&](TObject*) { events += " exit"; });
                road.apply(theFrame ? frame : child);
                ProcessMessages();
                EXPECT_EQ(events, "");
                ASSERT_TRUE(IsWindow(frame->ClientHandle()));
                EXPECT_EQ(GetParent(child->Handle()), frame->ClientHandle());
                EXPECT_EQ(GetParent(other->Handle()), frame->ClientHandle());
                EXPECT_EQ(GetParent(frame->ClientHandle()), frame->Handle());
                EXPECT_TRUE(IsWindowVisible(child->Handle()));
                EXPECT_EQ(frame->MDIChildCount(), 2);
                EXPECT_EQ(frame->ActiveMDIChild(), child);
                EXPECT_EQ(child->WindowState(), state);
                EXPECT_EQ(IsZoomed(child->Handle()) != 0, state == wsMaximized);
                EXPECT_EQ(IsIconic(child->Handle()) != 0, state == wsMinimized);
                if (state != wsMinimized) {
                    SimulateTyping("1");
                    ProcessMessages();
                }
                EXPECT_EQ(imei->Text(), AnsiString(state == wsMinimized ? "86" : "861"));
                delete child;
                delete other;
                delete frame;
            }
        }
    }
}

// A handler of one of the form's controls that makes the form's window
// again (a switch between looks, say) runs once for the clerk's one press,
// the control keeps what the press did and the keyboard, and what is
// pressed next acts on it.
TEST_F(WindowMadeAgainTest, AControlsHandlerThatMakesItsFormAgainRunsOnceAndKeepsTheKeyboard) {
    for (const auto& road : kFormRoads) {
        for (const bool byMouse : {false, true}) {
            SCOPED_TRACE(std::string(road.road) + (byMouse ? ", clicked" : ", by key"));
            TForm* form = NewForm(320, 200);
            auto* button = Place<TButton>(form, 10, 10, 75, 25);
            auto* check = Place<TCheckBox>(form, 10, 50, 120, 20);
            auto* combo = Place<TComboBox>(form, 10, 80, 150, 21);
            combo->SetStyle(csDropDownList);
            for (const char* brand : {"华为", "苹果", "小米"}) combo->Items()->Add(brand);
            combo->SetItemIndex(0);
            form->Show();
            ProcessMessages();
            int clicks = 0, checks = 0, changes = 0;
            button->SetOnClick([&](TObject*) { ++clicks; road.apply(form); });
            check->SetOnClick([&](TObject*) { ++checks; road.apply(form); });
            combo->SetOnChange([&](TObject*) { ++changes; road.apply(form); });
            const auto press = [&](TWinControl* control) {
                if (byMouse) {
                    SimulateClick(control->Handle(), POINT{control->Width() / 2, control->Height() / 2});
                    ProcessMessages();
                } else {
                    control->SetFocus();
                    Key(VK_SPACE, " ");
                }
            };
            press(button);
            EXPECT_EQ(clicks, 1);
            EXPECT_TRUE(button->Focused());
            press(check);
            EXPECT_EQ(checks, 1);
            EXPECT_TRUE(check->Checked());
            EXPECT_TRUE(check->Focused());
            Key(VK_SPACE, " ");
            EXPECT_EQ(checks, 2);
            EXPECT_FALSE(check->Checked());
            combo->SetFocus();
            Key(VK_DOWN);
            EXPECT_EQ(changes, 1);
            EXPECT_EQ(combo->ItemIndex(), 1);
            EXPECT_TRUE(combo->Focused());
            Key(VK_DOWN);
            EXPECT_EQ(changes, 2);
            EXPECT_EQ(combo->ItemIndex(), 2);
            EXPECT_EQ(GetActiveWindow(), form->Handle());
            delete form;
        }
    }
}

// A control asked for what its window knows before it has a parent (where
// an item lies, the caret, the selected text) shows on the form it is then
// put on, inside it and with what was set, and leaves no window of its own
// standing beside the form.
TEST_F(WindowMadeAgainTest, AControlAskedBeforeItHasAParentShowsInsideItsFormAfterwards) {
    const struct {
        const char* road;
        std::function<TWinControl*(TForm*)> make;
        std::function<void(TWinControl*)> check;
    } roads[] = {
        {"a list's item rectangle",
         [](TForm* f) {
             auto* list = TListBox::Create(f);
             for (const char* brand : {"华为", "苹果"}) list->Items()->Add(brand);
             list->SetItemIndex(1);
             list->ItemRect(0);
             return list;
         },
         [](TWinControl* c) { EXPECT_EQ(SendMessage(c->Handle(), LB_GETCURSEL, 0, 0), 1); }},
        {"a list's item at a point",
         [](TForm* f) {
             auto* list = TListBox::Create(f);
             list->Items()->Add("华为");
             list->ItemAtPos(TPoint{1, 1}, true);
             return list;
         },
         [](TWinControl* c) { EXPECT_EQ(SendMessage(c->Handle(), LB_GETCOUNT, 0, 0), 1); }},
        {"an edit's caret",
         [](TForm* f) {
             auto* edit = TEdit::Create(f);
             edit->SetText("861234");
             edit->SetSelStart(2);
             return edit;
         },
         [](TWinControl* c) { EXPECT_EQ(static_cast<TEdit*>(c)->SelStart(), 2); }},
        {"an edit's selected text",
         [](TForm* f) {
             auto* edit = TEdit::Create(f);
             edit->SetText("861234");
             (void)edit->SelText();
             return edit;
         },
         [](TWinControl* c) { EXPECT_EQ(WindowTextOf(c->Handle()), AnsiString("861234")); }},
        {"a combo box's caret",
         [](TForm* f) {
             auto* combo = TComboBox::Create(f);
             combo->SetText("华为");
             combo->SetSelStart(1);
             return combo;
         },
         [](TWinControl* c) { EXPECT_EQ(WindowTextOf(c->Handle()), AnsiString("华为")); }},
    };
    const auto shownTopLevel = [] {
        int count = 0;
        EnumWindows(
            [&](HWND window, LPARAM) {
                if (IsWindowVisible(window)) ++count;
                return TRUE;
            },
            0);
        return count;
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        TForm* form = NewForm();
        form->Show();
        ProcessMessages();
        const int before = shownTopLevel();
        TWinControl* control = road.make(form);
        control->SetParent(form);
        control->SetBounds(10, 10, 120, 60);
        ProcessMessages();
        EXPECT_EQ(GetParent(control->Handle()), form->Handle());
        EXPECT_TRUE(IsWindowVisible(control->Handle()));
        EXPECT_EQ(shownTopLevel(), before);
        road.check(control);
        delete form;
    }
}

namespace {

// The window at the middle of a control, as the clerk sees it.
HWND ShownAtMiddleOf(TWinControl* control) {
    POINT p{control->Width() / 2, control->Height() / 2};
    ClientToScreen(control->Handle(), &p);
    return WindowFromPoint(p);
}

}  // namespace

// A form or an MDI child behind the one the clerk types in, made again,
// goes back behind it: the one in front keeps the activation, its place on
// top, its maximized state and the keyboard, without an exit or an enter,
// and what is typed next lands in its field.
TEST_F(WindowMadeAgainTest, AWindowBehindMadeAgainStaysBehindTheOneTheClerkTypesIn) {
    for (const auto& road : kFormRoads) {
        if (std::string(road.road) == "the form kept on top") continue;  // it comes on top, as asked
        for (const bool mdi : {false, true}) {
            for (const TWindowState state : {wsNormal, wsMaximized}) {
                SCOPED_TRACE(std::string(road.road) + (mdi ? ", MDI children" : ", forms") +
                             (state == wsMaximized ? ", the front one maximized" : ""));
                TForm* frame = nullptr;
                if (mdi) {
                    Application->CreateForm(frame);
                    frame->SetFormStyle(fsMDIForm);
                    frame->SetBounds(0, 0, 640, 480);
                    frame->Show();
                }
                const auto newWindow = [&] {
                    TForm* form = NewForm(320, 200);
                    if (mdi) form->SetFormStyle(fsMDIChild);
                    form->Show();
                    form->SetBounds(20, 20, 320, 200);
                    return form;
                };
                TForm* behind = newWindow();
                auto* behindField = Place<TEdit>(behind, 10, 10, 150, 21);
                TForm* front = newWindow();
                auto* imei = Place<TEdit>(front, 10, 10, 150, 21);
                front->SetWindowState(state);
                ProcessMessages();
                imei->SetFocus();
                SimulateTyping("86");
                ProcessMessages();
                std::string events;
                imei->SetOnEnter([&](TObject*) { events += " enter"; });
                imei->SetOnExit([&](TObject*) { events += " exit"; });
                road.apply(behind);
                ProcessMessages();
                EXPECT_EQ(events, "");
                if (mdi) EXPECT_EQ(frame->ActiveMDIChild(), front);
                else EXPECT_EQ(GetActiveWindow(), front->Handle());
                EXPECT_EQ(ShownAtMiddleOf(imei), imei->Handle());
                EXPECT_EQ(front->WindowState(), state);
                EXPECT_EQ(behind->WindowState(), wsNormal);
                SimulateTyping("1");
                ProcessMessages();
                EXPECT_EQ(imei->Text(), AnsiString("861"));
                EXPECT_EQ(behindField->Text(), AnsiString(""));
                delete front;
                delete behind;
                delete frame;
            }
        }
    }
}

// What the clerk chose in a control by keys (a date, a position, a tab, a
// node, a checked item, typed lines) stays chosen when its window is made
// again with the form's, or its panel's: nothing goes back to what the
// program set before.
TEST_F(WindowMadeAgainTest, EveryControlKeepsWhatTheClerkChoseWhenAWindowAroundItIsMadeAgain) {
    const struct {
        const char* kind;
        std::function<TWinControl*(TPanel*)> place;
        const char* keys;  // words: U Up, R Right, D Down, S Space, N Enter, any other typed
        std::function<std::string(TWinControl*)> read;
    } kinds[] = {
        {"a date picker",
         [](TPanel* p) {
             auto* picker = Place<TDateTimePicker>(p, 10, 10, 150, 21);
             picker->SetDateTime(EncodeDate(2026, 3, 15));
             return picker;
         },
         "U U",
         [](TWinControl* c) {
             return std::string(FormatDateTime("yyyy-mm-dd", static_cast<TDateTimePicker*>(c)->DateTime()).c_str());
         }},
        {"a track bar",
         [](TPanel* p) {
             auto* bar = Place<TTrackBar>(p, 10, 10, 150, 30);
             bar->SetMax(10);
             return bar;
         },
         "R R R", [](TWinControl* c) { return std::to_string(static_cast<TTrackBar*>(c)->Position()); }},
        {"a scroll bar",
         [](TPanel* p) {
             auto* bar = Place<TScrollBar>(p, 10, 10, 150, 17);
             bar->SetMax(20);
             return bar;
         },
         "R R", [](TWinControl* c) { return std::to_string(static_cast<TScrollBar*>(c)->Position()); }},
        {"a tab control",
         [](TPanel* p) {
             auto* tabs = Place<TTabControl>(p, 10, 10, 200, 80);
             for (const char* tab : {"接待", "返厂", "交付"}) tabs->Tabs()->Add(tab);
             return tabs;
         },
         "R R", [](TWinControl* c) { return std::to_string(static_cast<TTabControl*>(c)->TabIndex()); }},
        {"a memo", [](TPanel* p) { return Place<TMemo>(p, 10, 10, 150, 60); }, "屏幕 N 进水",
         [](TWinControl* c) {
             auto* memo = static_cast<TMemo*>(c);
             return std::string(memo->Text().c_str()) + (memo->Modified() ? ", modified" : "");
         }},
        {"a rich edit", [](TPanel* p) { return Place<TRichEdit>(p, 10, 10, 150, 60); }, "换屏",
         [](TWinControl* c) {
             auto* rich = static_cast<TRichEdit*>(c);
             return std::string(rich->Text().c_str()) + (rich->Modified() ? ", modified" : "");
         }},
        {"a tree view",
         [](TPanel* p) {
             auto* tree = Place<TTreeView>(p, 10, 10, 150, 80);
             TTreeNode* brand = tree->Items()->Add(nullptr, "华为");
             tree->Items()->AddChild(brand, "Mate 60");
             tree->Items()->Add(nullptr, "小米");
             return tree;
         },
         "D D R",
         [](TWinControl* c) {
             const TTreeNode* node = static_cast<TTreeView*>(c)->Selected();
             return std::string(node ? node->Text().c_str() : "") + (node && node->Expanded() ? ", expanded" : "");
         }},
        {"a list view with check boxes",
         [](TPanel* p) {
             auto* list = Place<TListView>(p, 10, 10, 150, 80);
             list->SetCheckboxes(true);
             for (const char* order : {"0000000001", "0000000002", "0000000003"}) list->Items()->Add()->SetCaption(order);
             return list;
         },
         "D D S",
         [](TWinControl* c) {
             auto* list = static_cast<TListView*>(c);
             std::string shown = list->Selected() ? list->Selected()->Caption().c_str() : "";
             for (int i = 0; i < list->Items()->Count(); ++i) shown += list->Items()->Item(i)->Checked() ? " x" : " -";
             return shown;
         }},
        {"a drop-down list",
         [](TPanel* p) {
             auto* brands = Place<TComboBox>(p, 10, 10, 150, 21);
             brands->SetStyle(csDropDownList);
             for (const char* brand : {"华为", "小米", "OPPO"}) brands->Items()->Add(brand);
             return brands;
         },
         "D D",
         [](TWinControl* c) {
             auto* brands = static_cast<TComboBox*>(c);
             return std::to_string(brands->ItemIndex()) + " " + brands->Text().c_str();
         }},
        {"a check box with a third state",
         [](TPanel* p) {
             auto* box = Place<TCheckBox>(p, 10, 10, 150, 17);
             box->SetAllowGrayed(true);
             return box;
         },
         "S S", [](TWinControl* c) { return std::to_string(int(static_cast<TCheckBox*>(c)->State())); }},
    };
    const struct {
        const char* road;
        std::function<void(TForm*, TPanel*)> apply;
    } roads[] = {
        {"the form's border", [](TForm* f, TPanel*) { f->SetBorderStyle(bsSingle); }},
        {"the form's reading order", [](TForm* f, TPanel*) { f->SetBiDiMode(bdRightToLeft); }},
        {"the panel's window", [](TForm*, TPanel* p) { p->RecreateWnd(); }},
    };
    for (const auto& kind : kinds) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(kind.kind) + ", " + road.road);
            TForm* form = NewForm(320, 240);
            auto* panel = Place<TPanel>(form, 0, 0, 300, 200);
            TWinControl* control = kind.place(panel);
            form->Show();
            ProcessMessages();
            control->SetFocus();
            std::istringstream words(kind.keys);
            for (std::string word; words >> word;) {
                if (word == "U") Key(VK_UP);
                else if (word == "R") Key(VK_RIGHT);
                else if (word == "D") Key(VK_DOWN);
                else if (word == "S") Key(VK_SPACE, " ");
                else if (word == "N") Key(VK_RETURN);
                else SimulateTyping(AnsiString(word.c_str()));
            }
            ProcessMessages();
            const std::string chosen = kind.read(control);
            road.apply(form, panel);
            ProcessMessages();
            EXPECT_EQ(kind.read(control), chosen);
            delete form;
        }
    }
}

// A click whose handler makes the form's window again (or its MDI frame's),
// then clicks into fields and typing, given all at once while the program
// is held and one at a time: each click lands where it was aimed, in the
// window made anew, and the keys in the field it chose, the same both ways.
TEST_F(WindowMadeAgainTest, ClicksGivenBeforeTheWindowIsMadeAgainLandAsOneAtATime) {
    for (const auto& road : kFormRoads) {
        for (const bool inFrame : {false, true}) {
            if (inFrame && std::string(road.road) == "the form kept on top") continue;  // no style an MDI form can take
            for (const bool held : {false, true}) {
                SCOPED_TRACE(std::string(road.road) + (inFrame ? ", the MDI frame" : "") + (held ? ", held" : ""));
                TForm* frame = nullptr;
                if (inFrame) {
                    Application->CreateForm(frame);
                    frame->SetFormStyle(fsMDIForm);
                    frame->SetBounds(0, 0, 640, 480);
                    frame->Show();
                }
                TForm* form = NewForm(320, 240);
                if (inFrame) form->SetFormStyle(fsMDIChild);
                auto* looks = Place<TButton>(form, 10, 10, 75, 25);
                auto* imei = Place<TEdit>(form, 10, 50, 150, 21);
                auto* brand = Place<TEdit>(form, 10, 90, 150, 21);
                int clicks = 0;
                looks->SetOnClick([&](TObject*) {
                    ++clicks;
                    road.apply(inFrame ? frame : form);
                });
                form->Show();
                ProcessMessages();
                imei->SetFocus();
                ProcessMessages();
                const auto give = [&](const std::function<void()>& input) {
                    input();
                    if (!held) ProcessMessages();
                };
                give([&] { QueueClick(looks); });
                give([&] { QueueClick(brand); });
                give([&] { SimulateTyping("华为"); });
                give([&] { QueueClick(looks); });
                give([&] { QueueClick(imei); });
                give([&] { SimulateTyping("86"); });
                ProcessMessages();
                EXPECT_EQ(clicks, 2);
                EXPECT_EQ(brand->Text(), AnsiString("华为"));
                EXPECT_EQ(imei->Text(), AnsiString("86"));
                delete form;
                delete frame;
            }
        }
    }
}

// The form the clerk typed in when a box came up, its window made again
// while the box is up, is the one active again when the box closes, with
// the keyboard in its field: what the clerk types next lands there, not in
// the main window's field.
TEST_F(WindowMadeAgainTest, TheFormActiveBeforeABoxIsActiveAgainAfterItThoughMadeAgainMeanwhile) {
    for (const auto& road : kFormRoads) {
        SCOPED_TRACE(road.road);
        TForm* main = nullptr;
        Application->CreateForm(main);
        main->SetBounds(0, 0, 500, 400);
        auto* search = Place<TEdit>(main, 10, 10, 150, 21);
        main->Show();
        TForm* work = NewForm(300, 200);
        work->SetLeft(200);
        auto* imei = Place<TEdit>(work, 10, 10, 150, 21);
        work->Show();
        ProcessMessages();
        imei->SetFocus();
        SimulateTyping("86");
        ProcessMessages();
        TForm* box = NewForm(200, 100);
        EXPECT_EQ(ShowModalWhile(box, [&] { road.apply(work); }), mrOk);
        ProcessMessages();
        EXPECT_EQ(GetActiveWindow(), work->Handle());
        SimulateTyping("1");
        ProcessMessages();
        EXPECT_EQ(imei->Text(), AnsiString("861"));
        EXPECT_EQ(search->Text(), AnsiString(""));
        delete box;
        delete work;
        delete main;
    }
}

// Handlers that free what the host is working with: at every control and
// form event the host raises, each object of a small form is freed, or the
// form's components destroyed, in turn. What the host goes on with after
// the handler (the event's object, the control the focus moves to, and
// whatever holds them) is refused with EInvalidOperation, which the handler
// catches; anything else goes. A release of the form followed by the
// message loop is never refused: the form goes once the handler returned.
// The form's own destruction and its close answering caFree with a release
// already pending fire events too: the form goes once, after them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "script/qm_kpinterpreter_program.h"
#include "script_host.h"
#include "tests/support/gone_watch.h"

namespace {

// The form f holds the scroll box p, which parents the edit e and the button b;
// f owns all three.
struct Freeing {
    const char* statement;
    std::set<AnsiString> freed;  // what the statement frees
};

struct Event {
    const char* bind;
    const char* fire;
    AnsiString sender;
    bool closing = false;
    // The control the focus moves to, which the host focuses after the handler.
    AnsiString focusing = "";
    // The form goes by what fires the event.
    bool goes = false;
};

TEST(ObjectsInUse, AHandlerFreesWhatItMayAndIsRefusedWhatTheHostWorksWith) {
    ScriptTestHost::Get();
    const Event events[] = {
        {"e.OnChange := Act;", "e.Text := 'x';", "e"},
        {"b.OnClick := Act;", "b.Click;", "b"},
        {"f.OnShow := Act;", "f.Show;", "f"},
        {"f.OnHide := Act;", "f.Show; f.Hide;", "f"},
        {"e.OnKeyDown := Keying;", "f.Show; e.Perform($0100, 65, 0);", "e"},
        {"f.OnClose := Closing;", "f.Show; f.Close;", "f", true},
        {"e.OnExit := Act;", "f.Show; e.SetFocus; f.ActiveControl := b;", "e", false, "b"},
        {"e.OnExit := Act;", "f.Show; e.SetFocus; f.FocusControl(b);", "e", false, "b"},
        // The form stays, and the focus would go back to the field it left.
        {"f.OnCloseQuery := Refusing;", "f.Show; e.SetFocus; f.Close;", "f", true},
        {"f.OnDestroy := Act;", "f.Show; e.SetFocus; f.Free;", "f", false, "", true},
        {"f.OnDestroy := Act;", "f.Show; f.Release; Application.ProcessMessages;", "f", false, "", true},
        {"f.OnClose := ClosingFree;", "f.Show; f.Release; f.Close; Application.ProcessMessages;", "f", true, "", true},
        {"f.OnClose := ClosingFree;", "f.Show; f.Release; f.Perform($0010, 0, 0); Application.ProcessMessages;", "f",
         true, "", true},
    };
    const Freeing freeings[] = {
        {"TObject(Sender).Free", {}},  // filled with the sender below
        {"e.Free", {"e"}},
        {"b.Free", {"b"}},
        {"p.Free", {"p", "e", "b"}},
        {"f.Free", {"f", "p", "e", "b"}},
        {"f.DestroyComponents", {"p", "e", "b"}},
        {"p.DestroyComponents", {}},
        {"f.Close", {}},
        // The form goes once the handler returned, never under it.
        {"f.Release; Application.ProcessMessages", {}},
    };
    for (const Event& event : events) {
        for (const Freeing& freeing : freeings) {
            // A close from the form's own close handler closes it again,
            // as the user's would: no end to it.
            if (event.closing && AnsiString(freeing.statement) == "f.Close") continue;
            SCOPED_TRACE(AnsiString(event.fire) + " " + freeing.statement);
            std::set<AnsiString> freed = freeing.freed;
            if (AnsiString(freeing.statement).starts_with("TObject(Sender)")) freed = {event.sender};
            // The host works with the sender and the control taking the
            // focus; freeing what holds one frees it.
            const bool refused = freed.count(event.sender) != 0 || freed.count(event.focusing) != 0;
            const bool releasing = AnsiString(freeing.statement).starts_with("f.Release");
            TKpInterpreterProgram program(nullptr);
            program.SetSource(
                "program Sweep;\r\nvar f: TForm; p: TScrollBox; e: TEdit; b: TButton; forms: Integer;\r\n"
                "procedure Act(Sender: TObject);\r\n"
                "begin try " + AnsiString(freeing.statement) +
                "; Emit('done'); except on E: Exception do Emit(E.ClassName); end; end;\r\n"
                "procedure Closing(Sender: TObject; var Action: TCloseAction); begin Act(Sender); end;\r\n"
                "procedure ClosingFree(Sender: TObject; var Action: TCloseAction); begin Action := caFree; Act(Sender); end;\r\n"
                "procedure Keying(Sender: TObject; var Key: Word; Shift: TShiftState); begin Act(Sender); end;\r\n"
                "procedure Refusing(Sender: TObject; var CanClose: Boolean); begin CanClose := False; Act(Sender); end;\r\n"
                "begin forms := Screen.FormCount;\r\n"
                "f := TForm.CreateNew(nil); p := TScrollBox.Create(f); p.Parent := f;\r\n"
                "e := TEdit.Create(f); e.Parent := p; b := TButton.Create(f); b.Parent := p;\r\n" +
                event.bind + " " + event.fire + " Emit('after');\r\n"
                "Application.ProcessMessages;\r\n"
                "if Screen.FormCount = forms then Emit('gone') else f.Free;\r\nend.");
            ScriptTestHost::Get().Emitted.clear();
            program.Run();
            std::vector<AnsiString> expected{refused ? "EInvalidOperation" : "done", "after"};
            if (releasing || event.goes) expected.push_back("gone");
            EXPECT_EQ(ScriptTestHost::Get().Emitted, expected);
        }
    }
}

// A form the host shows modally is held by its modal loop until it closes:
// a script run meanwhile (while idle, or from a timer) that frees it, or
// the form that owns it, gets an error; one that releases or closes it (its
// OnClose answering caFree, by Close or by the close message) is not
// refused, and the form goes once the loop returned. Either way the modal
// form closes as the script asked after (its OnClose answering caFree, it
// goes then), and what went, went once.
TEST(ObjectsInUse, AFormShownModallyIsNotTheScriptsToFree) {
    ScriptTestHost::Get();
    for (const bool byTimer : {false, true})
        for (const char* freed : {"HeldModal", "Holder"})
            for (const char* closing : {"Free", "Release", "Close", "Perform($0010, 0, 0)"}) {
                SCOPED_TRACE(AnsiString(byTimer ? "timer: " : "idle: ") + freed + "." + closing);
                const bool refused = AnsiString(closing) == "Free";
                TForm* holder = TForm::Create(Application, 0);
                holder->SetName("Holder");
                TForm* modal = TForm::Create(holder, 0);
                modal->SetName("HeldModal");
                const GoneWatch holderGone(holder), modalGone(modal);
                TKpInterpreterProgram program(nullptr);
                program.SetSource(
                    AnsiString("program Idle;\r\nvar c: TComponent; f, x: TForm;\r\n"
                               "procedure Closing(Sender: TObject; var Action: TCloseAction); begin Action := caFree; end;\r\n"
                               "begin\r\nc := Application.FindComponent('Holder');\r\n"
                               "f := TForm(c.FindComponent('HeldModal'));\r\n") +
                    (AnsiString(freed) == "Holder" ? "x := TForm(c);" : "x := f;") +
                    " x.OnClose := Closing;\r\n"
                    "try x." + closing + "; Emit('done'); except on E: Exception do Emit(E.ClassName); end;\r\n"
                    "f.ModalResult := 2;\r\nend.");
                ScriptTestHost::Get().Emitted.clear();
                int runs = 0;
                const auto runOnce = [&] {
                    if (modal->FormState().Contains(fsModal) && runs++ == 0) program.Run();
                };
                const std::unique_ptr<TTimer> timer(TTimer::Create(nullptr));
                timer->SetInterval(1);
                timer->SetEnabled(byTimer);
                timer->SetOnTimer([&](TObject*) { runOnce(); });
                Application->SetOnIdle(TIdleEvent([&](TObject*, bool& done) {
                    if (!byTimer) runOnce();
                    done = byTimer;
                }));
                const int result = modal->ShowModal();
                Application->SetOnIdle(nullptr);
                timer->SetEnabled(false);
                Application->ProcessMessages();
                EXPECT_EQ(result, 2);
                EXPECT_EQ(ScriptTestHost::Get().Emitted,
                          std::vector<AnsiString>{refused ? "EInvalidOperation" : "done"});
                // The modal form's OnClose answers caFree as its loop closes it.
                EXPECT_EQ(modalGone.gone, !refused || AnsiString(freed) == "HeldModal");
                EXPECT_EQ(holderGone.gone, !refused && AnsiString(freed) == "Holder");
                if (!holderGone.gone) delete holder;
            }
}

}  // namespace

namespace {

// A form whose OnDeactivate hides it, releases it, lets the messages run
// and shows it again: as the release frees it, its window's going
// deactivates it once more, and the handler releases the form that is
// going. That release comes to nothing; the form is freed once.
TEST(ObjectsInUse, AReleaseOfAFormThatIsGoingComesToNothing) {
    ScriptTestHost::Get();
    TKpInterpreterProgram program(nullptr);
    program.SetSource(
        "program Going;\r\nvar f, g: TForm; e: TEdit; depth, forms: Integer;\r\n"
        "procedure Deactivated(Sender: TObject);\r\n"
        "begin depth := depth + 1;\r\n"
        "if depth = 1 then begin f.Hide; f.Release; Application.ProcessMessages; f.Show; Application.ProcessMessages; end;\r\n"
        "depth := depth - 1; end;\r\n"
        "begin forms := Screen.FormCount;\r\n"
        "f := TForm.CreateNew(nil); e := TEdit.Create(f); e.Parent := f; f.OnDeactivate := Deactivated;\r\n"
        "f.Show; f.SetFocus; g := TForm.CreateNew(nil); g.Show; g.SetFocus; g.Free;\r\n"
        "Application.ProcessMessages; Application.ProcessMessages;\r\n"
        "Emit(Screen.FormCount - forms);\r\nend.");
    ScriptTestHost::Get().Emitted.clear();
    program.Run();
    EXPECT_EQ(ScriptTestHost::Get().Emitted, std::vector<AnsiString>{"0"});
}

}  // namespace

namespace {

// A form whose OnClose answers caFree and whose OnDestroy lets the messages
// run (as a handler saving with a box or a progress loop does), closed,
// released or freed by each of the common idioms: the release left pending
// by the close is handled inside the form's own destruction, and comes to
// nothing there. The form is destroyed once and leaves the screen.
TEST(ObjectsInUse, AFormWhoseOnDestroyRunsTheLoopGoesOnceWhateverWaitsForIt) {
    ScriptTestHost::Get();
    const char* const idioms[] = {
        "f.OnShow := Shown; try f.ShowModal; finally f.Free; end;",
        "f.OnShow := Shown; f.ShowModal; f.Free;",
        "f.OnShow := Shown; f.ShowModal; Application.ProcessMessages;",
        "f.Show; f.Close; f.Free;",
        "f.Show; f.Release; f.Free;",
        "f.Show; f.Close; f.Release; f.Free;",
        "f.Show; f.Close; Application.ProcessMessages;",
        "f.Show; f.Release; Application.ProcessMessages;",
        "f.Show; f.Perform($0010, 0, 0); f.Free;",
    };
    const char* const loops[] = {"Application.ProcessMessages", "Application.ProcessMessages; f.Release",
                                 "f.Close; Application.ProcessMessages"};
    for (const char* idiom : idioms) {
        for (const char* loop : loops) {
            SCOPED_TRACE(AnsiString(idiom) + " / OnDestroy: " + loop);
            TKpInterpreterProgram program(nullptr);
            program.SetSource(
                "program Destroying;\r\nvar f: TForm; forms, destroyed: Integer;\r\n"
                "procedure Closing(Sender: TObject; var Action: TCloseAction); begin Action := caFree; end;\r\n"
                "procedure Destroyed(Sender: TObject);\r\nbegin destroyed := destroyed + 1;\r\n"
                "try " + AnsiString(loop) + "; except on E: Exception do Emit(E.ClassName); end; end;\r\n"
                "procedure Shown(Sender: TObject); begin f.ModalResult := 2; end;\r\n"
                "begin forms := Screen.FormCount; destroyed := 0;\r\n"
                "f := TForm.CreateNew(nil); f.OnClose := Closing; f.OnDestroy := Destroyed;\r\n" +
                idiom + "\r\nApplication.ProcessMessages;\r\n"
                "Emit(destroyed); Emit(Screen.FormCount - forms);\r\nend.");
            ScriptTestHost::Get().Emitted.clear();
            program.Run();
            EXPECT_EQ(ScriptTestHost::Get().Emitted, (std::vector<AnsiString>{"1", "0"}));
        }
    }
}

}  // namespace

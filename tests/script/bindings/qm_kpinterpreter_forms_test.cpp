/*
 * Runs short scripts through the EmittingScripts fixture and compares the values they Emit, to
 * check how the forms binding exposes Screen, Application, forms and their event handlers. Most
 * tests build one script string, Run it and match the emitted lines in order. The last group
 * compiles a unit in FormsEvents, turns its procedures into method pointers with
 * CreateEventHandler and calls them from C++. Application is one object for every test here, so
 * tests that change its help file, OnIdle or OnException put them back afterward.
 */
#include "script/bindings/qm_kpinterpreter_forms.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/sysutils.h"
#include "platform/win/shellapi.h"
#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreter_values.h"
#include "script_host.h"
#include "script_test_helpers.h"

namespace {

using FormsBinding = EmittingScripts;

// Screen.Forms[0] and Screen.CustomForms(0) must be the same form. KeysToShiftState maps 0 to the
// empty set and 4 to [ssShift]. No Imes and an empty DefaultIme are the values expected from this
// host.
TEST_F(FormsBinding, ScreenApplicationAndResultKinds) {
    // VarType 2 is a 16-bit signed value, 17 a byte, 18 a word, 3 an
    // integer. Forms publish WindowState, scroll bars their Margin.
    EXPECT_EQ(Run("var f: TForm; b: TScrollBox; begin f := TForm.Create(nil); b := TScrollBox.Create(f); "
                  "Emit(Screen.Forms[0] = Screen.CustomForms(0)); Emit(Screen.FormCount > 0); "
                  "Emit(VarType(Screen.Cursor)); Emit(VarType(f.WindowState)); Emit(f.WindowState = wsNormal); "
                  "Emit(VarType(b.HorzScrollBar.Kind)); Emit(b.VertScrollBar.Kind); Emit(VarType(b.HorzScrollBar.Margin)); "
                  "Emit(VarType(b.BorderStyle)); Emit(KeysToShiftState(0) = []); Emit(KeysToShiftState(4) = [ssShift]); "
                  "Emit(Application.UpdateFormatSettings); Emit(Screen.Imes.Count); Emit(Screen.DefaultIme); f.Free; end;"),
              (std::vector<AnsiString>{"True", "True", "2", "3", "True", "17", "1", "3", "3", "True", "True", "True", "0", ""}));
}

TEST_F(FormsBinding, CreateFormLeavesTheNewFormInTheVariable) {
    // The count is taken before the script runs so the last check shows that freeing the form in
    // the script removed it from Application's components.
    const int before = Application->ComponentCount();
    // F starts nil and CreateForm fills it through its var argument, so the script then holds the
    // new form with Application as its owner.
    EXPECT_EQ(Run("var F: TForm; begin F := nil; Application.CreateForm(TForm, F); Emit(F.ClassName); "
                  "Emit(F.Owner = Application); F.Caption := 'new'; Emit(GetParentForm(F) = F); F.Free; end;"),
              (std::vector<AnsiString>{"TForm", "True", "True"}));
    EXPECT_EQ(Application->ComponentCount(), before);
}

// By their names or as the owner of a form.
TEST_F(FormsBinding, TheProgramsApplicationAndScreenAreNotTheScriptsToFree) {
    // Each of the three Free attempts must raise EInvalidOperation and leave the object working,
    // which the Title and FormCount reads at the end show. f.Owner.Free reaches Application
    // through a form rather than by name.
    EXPECT_EQ(Run("var f: TForm; begin try Application.Free; except on E: Exception do Emit(E.ClassName); end; "
                  "try Screen.Free; except on E: Exception do Emit(E.ClassName); end; "
                  "f := TForm.CreateNew(Application); "
                  "try f.Owner.Free; except on E: Exception do Emit(E.ClassName); end; f.Free; "
                  "Emit(Application.Title = Application.Title); Emit(Screen.FormCount >= 0); end;"),
              (std::vector<AnsiString>{"EInvalidOperation", "EInvalidOperation", "EInvalidOperation", "True", "True"}));
}

// A form the application owns outlives the report whose script bound its
// events: the interpreter going takes its handlers out of the form, so
// showing or freeing the form later runs no script that is gone. A form
// the script freed itself is not touched again.
TEST(ScriptEventHandlers, AnObjectThatOutlivesTheInterpreterIsLeftWithoutItsHandlers) {
    ScriptTestHost::Get();
    // Declared outside the block so the form is still alive when the interpreter is destroyed at
    // the closing brace.
    std::unique_ptr<TComponent> form;
    {
        TKpInterpreterProgram interpreter(nullptr);
        interpreter.SetSource(
            "program Outliving;\r\n"
            "procedure Gone(Sender: TObject); begin Emit('gone'); end;\r\n"
            "var f, g: TForm;\r\n"
            "begin f := TForm.CreateNew(Application); f.Name := 'Outliving'; f.OnDestroy := Gone; f.OnShow := Gone;\r\n"
            "g := TForm.CreateNew(nil); g.OnDestroy := Gone; g.Free; end.");
        // Cleared so only this run's output is compared.
        ScriptTestHost::Get().Emitted.clear();
        interpreter.Run();
        // Only g's OnDestroy ran, once, when the script freed g; f is still alive under
        // Application.
        EXPECT_EQ(ScriptTestHost::Get().Emitted, std::vector<AnsiString>{"gone"});
        // The form is found by the Name the script gave it; the unique_ptr frees it from C++ once
        // the interpreter is gone.
        form.reset(Application->FindComponent("Outliving"));
        ASSERT_TRUE(form);
        // While the interpreter lives, the form still carries the script's handler.
        EXPECT_TRUE(static_cast<TForm*>(form.get())->OnDestroy());
    }
    // Destroying the interpreter cleared both handlers it had set on the form it outlived.
    EXPECT_FALSE(static_cast<TForm*>(form.get())->OnDestroy());
    EXPECT_FALSE(static_cast<TForm*>(form.get())->OnShow());
    ScriptTestHost::Get().Emitted.clear();
    form.reset();
    // Freeing the form afterward ran no script, so nothing was emitted.
    EXPECT_TRUE(ScriptTestHost::Get().Emitted.empty());
}

TEST_F(FormsBinding, ConstructorsCastTheirOwner) {
    // A TList is not a component, so passing it as the owner raises EInvalidCast; the finally
    // still frees the list.
    EXPECT_THROW(Run("var l: TList; begin l := TList.Create; try TScrollingWinControl.Create(l); finally l.Free; end; end;"), EInvalidCast);
    // CreateNew(nil) leaves the form without an owner; a data module owned by the form shows up in
    // Screen.DataModuleCount.
    EXPECT_EQ(Run("var f: TForm; m: TDataModule; begin f := TForm.CreateNew(nil); Emit(f.Owner = nil); "
                  "m := TDataModule.CreateNew(f); Emit(Screen.DataModuleCount > 0); f.Free; end;"),
              (std::vector<AnsiString>{"True", "True"}));
    // A control with no parent form makes ValidParentForm raise EInvalidOperation.
    EXPECT_THROW(Run("var c: TControl; begin c := TControl.Create(nil); try ValidParentForm(c); finally c.Free; end; end;"),
                 EInvalidOperation);
}

TEST_F(FormsBinding, TaskWindowsTravelAsAPointer) {
    // A shown form gives DisableTaskWindows a window to disable, so the check after the script
    // shows EnableTaskWindows turned it back on.
    const std::unique_ptr<TForm> form(TForm::Create(nullptr, 0));
    form->Show();
    EXPECT_EQ(Run("var p: Pointer; begin p := DisableTaskWindows(0); Emit(p <> nil); EnableTaskWindows(p); end;"),
              std::vector<AnsiString>{"True"});
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    // Only a list DisableTaskWindows handed out, once: a list given back
    // already, or another pointer, is no list of windows to enable.
    for (const char* other : {"EnableTaskWindows(p)", "EnableTaskWindows(AllocMem(64))",
                              "EnableTaskWindows(TForm.CreateNew(nil).DefWndProc)"}) {
        // Each case disables and re-enables once, leaving p already given back, then passes that
        // p, freshly allocated memory or a method address; each must raise EInvalidOperation
        // instead of emitting 'enabled'.
        EXPECT_EQ(Run(AnsiString("var p: Pointer; begin p := DisableTaskWindows(0); EnableTaskWindows(p); try ") +
                      other + "; Emit('enabled'); except on E: Exception do Emit(E.ClassName); end; end;"),
                  std::vector<AnsiString>{"EInvalidOperation"})
            << other;
        // A refused call leaves the form enabled, since the first EnableTaskWindows already
        // restored it.
        EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    }
}

TEST_F(FormsBinding, HelpCallsHandTheirDataToTheViewerAndFormsKeepTheirPrintScale) {
    // With recording on, the shell requests the help calls make are stored and read back at the
    // end.
    SetShellRecording(true);
    ClearRecordedShellRequests();
    // Saved so Application's help file can be put back after the script changes it.
    const AnsiString helpFile = Application->HelpFile();
    // HelpContext(7) and HelpJump('repairs') each return True and make one shell request;
    // PrintScale starts at poProportional and reads back as 2 after poPrintToFit is set.
    EXPECT_EQ(Run("var f: TForm; begin Application.HelpFile := '/opt/serviora/help.chm'; "
                  "Emit(Application.HelpContext(7)); Emit(Application.HelpJump('repairs')); "
                  "f := TForm.Create(nil); Emit(f.PrintScale = poProportional); f.PrintScale := poPrintToFit; "
                  "Emit(f.PrintScale); f.Cascade; f.Free; end;"),
              (std::vector<AnsiString>{"True", "True", "True", "2"}));
    Application->SetHelpFile(helpFile);
    SetShellRecording(false);
    // Exactly two requests, in call order: the context number travels as -mapid and the topic as
    // -topic.
    ASSERT_EQ(RecordedShellRequests().size(), 2u);
    EXPECT_EQ(RecordedShellRequests()[0].parameters, "-mapid 7");
    EXPECT_EQ(RecordedShellRequests()[1].parameters, "-topic repairs");
}

// Procedures of a compiled unit made into event handlers, as the report
// binds them.
class FormsEvents : public EmittingScripts {
protected:
    // The unit's procedures have the parameter lists of the event types they are bound to;
    // compiling once here lets each test make handlers with Make.
    FormsEvents() {
        interpreter.SetSource(
            "unit Report;\r\n"
            "procedure Hide(Sender: TObject; var Action: TCloseAction); begin Action := 256 + caHide; end;\r\n"
            "procedure Keep(Sender: TObject; var Action: TCloseAction); begin Emit(Action); end;\r\n"
            "procedure Refuse(Sender: TObject; var CanClose: Boolean); begin CanClose := False; end;\r\n"
            "procedure Busy(Sender: TObject; var Done: Boolean); begin Done := False; end;\r\n"
            "procedure Failed(Sender: TObject; E: Exception); begin Emit(E.ClassName); Emit(E.Message); end;\r\n"
            "procedure Hint(var HintStr: string; var CanShow: Boolean; var HintInfo: THintInfo); begin Emit('called'); end;\r\n"
            "end.");
        interpreter.Compile();
        ScriptTestHost::Get().Emitted.clear();
    }
    ~FormsEvents() override {
        // Application outlives the fixture, so handlers that call into this fixture's interpreter
        // are removed before it goes.
        Application->SetOnIdle({});
        Application->SetOnException({});
    }
    TKpEventHandler Make(const char* procedure, const char* type, TObject* target) {
        // Binds a procedure of unit Report to target under the named event type; each test casts
        // the returned Method to that event type.
        return interpreter.CreateEventHandler("Report", procedure, type, target);
    }
};

TEST_F(FormsEvents, CloseAndCloseQueryHandlersDecide) {
    const std::unique_ptr<TForm> form(TForm::Create(nullptr, 0));
    // Hide writes 256 + caHide into Action; the form still ends hidden.
    TKpEventHandler hide = Make("Hide", "TCloseEvent", form.get());
    TKpEventHandler refuse = Make("Refuse", "TCloseQueryEvent", form.get());
    form->Show();
    // Refuse sets CanClose to False, so Close leaves the form visible.
    form->SetOnCloseQuery(TCloseQueryEvent::FromMethod(refuse.Method));
    form->Close();
    EXPECT_TRUE(form->Visible());
    form->SetOnCloseQuery({});
    form->SetOnClose(TCloseEvent::FromMethod(hide.Method));
    form->Close();
    EXPECT_FALSE(form->Visible());

    TKpEventHandler keep = Make("Keep", "TCloseEvent", form.get());
    TCloseAction action = caMinimize;
    // Called directly, Keep only emits Action, so caMinimize comes back unchanged and is emitted
    // as 3.
    TCloseEvent::FromMethod(keep.Method)(form.get(), action);
    EXPECT_EQ(action, caMinimize);
    EXPECT_EQ(ScriptTestHost::Get().Emitted, std::vector<AnsiString>{"3"});
}

TEST_F(FormsEvents, ApplicationHandlersTakeDoneAndTheExceptionObject) {
    TKpEventHandler busy = Make("Busy", "TIdleEvent", Application);
    TKpEventHandler failed = Make("Failed", "TExceptionEvent", Application);
    Application->SetOnIdle(TIdleEvent::FromMethod(busy.Method));
    bool done = true;
    // Done goes in True and Busy sets it False through the var parameter.
    Application->OnIdle()(Application, done);
    EXPECT_FALSE(done);
    Application->SetOnException(TExceptionEvent::FromMethod(failed.Method));
    try {
        throw EConvertError("'x' is not a valid integer value");
    } catch (...) {
        // Called inside the catch, HandleException passes the current exception to Failed, which
        // emits its class name and message.
        Application->HandleException(Application);
    }
    EXPECT_EQ(ScriptTestHost::Get().Emitted,
              (std::vector<AnsiString>{"EConvertError", "'x' is not a valid integer value"}));
}

TEST_F(FormsEvents, AShowHintHandlerRaisesWithoutRunning) {
    TKpEventHandler hint = Make("Hint", "TShowHintEvent", Application);
    AnsiString text = "hint";
    bool canShow = true;
    THintInfo info;
    try {
        // TShowHintEvent has no implementation, so the call raises EKpInterpreterError with code 2
        // before Hint's body runs and nothing is emitted.
        TShowHintEvent::FromMethod(hint.Method)(text, canShow, info);
        ADD_FAILURE() << "no error";
    } catch (const EKpInterpreterError& e) {
        EXPECT_EQ(e.Code, 2);
        EXPECT_NE(e.Message().find("TShowHintEvent not implemented"), AnsiString::npos) << e.Message();
    }
    EXPECT_TRUE(ScriptTestHost::Get().Emitted.empty());
}

}  // namespace

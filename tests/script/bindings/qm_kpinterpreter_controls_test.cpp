/*
 * Scripts run through EmittingScripts test the controls binding. They cover the variant kinds that
 * control properties return and the EKpInterpreterError codes for members without an
 * implementation and for wrong argument counts. They also cover owners and parents, the typed
 * values written into var arguments, and text buffers bounded by the script's string. For messages
 * sent through Perform, SendAppMessage and InitWndProc, a text is passed through but a bare number
 * where a message uses memory is refused. A second fixture, ImageListScripts, answers the name
 * Images with a host TImageList through OnGetValue, so the tests reach drag members that image
 * lists made by scripts lack.
 */
#include "script/bindings/qm_kpinterpreter_controls.h"

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/imagelist.h"
#include "script/qm_kpinterpreter_values.h"
#include "script_host.h"
#include "script_test_helpers.h"

namespace {

using ControlsBinding = EmittingScripts;

TEST_F(ControlsBinding, ResultKindsFollowTheProperties) {
    // VarType 2 is a 16-bit signed value, 17 a byte. TControl publishes
    // Align, Cursor, DragCursor and DragMode and TWinControl TabOrder and
    // ImeMode: published names win there, so those read as integers (3).
    struct Case {
        const char* expression;
        const char* type;
    } cases[] = {
        {"c.Align", "3"},     {"c.Cursor", "3"},   {"c.DragCursor", "3"}, {"c.DragMode", "3"},
        {"w.TabOrder", "3"}, {"w.ImeMode", "3"},  {"c.Left", "3"},       {"StringToCursor('crHourGlass')", "2"},
        {"w.ParentWidget", "3"},
    };
    // Each expression is wrapped in VarType inside a script that creates and frees one TControl
    // and one TWinControl.
    for (const Case& c : cases) {
        const AnsiString script = AnsiString("var c: TControl; w: TWinControl; begin c := TControl.Create(nil); "
                                             "w := TWinControl.Create(nil); Emit(VarType(") +
                                  c.expression + ")); c.Free; w.Free; end;";
        EXPECT_EQ(Run(script), std::vector<AnsiString>{c.type}) << c.expression;
    }
}

// Each call sits between make and done, so the control and the image list are freed by the finally
// even when the call raises.
TEST_F(ControlsBinding, MembersWithoutImplementationAndArgumentCounts) {
    const AnsiString make = "var c: TControl; l: TCustomImageList; begin c := TControl.Create(nil); "
                            "l := TCustomImageList.Create(nil); try ";
    const AnsiString done = " finally c.Free; l.Free; end; end;";
    struct Case {
        const char* call;
        int code;
        const char* text;
    } cases[] = {
        {"c.ClientRect;", 2, "TControl.ClientRect not implemented"},
        {"c.ControlState;", 2, "TControl.ControlState not implemented"},
        {"c.ControlStyle := 0;", 2, "TControl.ControlStyle not implemented"},
        {"c.WindowProc;", 2, "TControl.WindowProc not implemented"},
        {"l.GetResource(0, 'x', 0, 0);", 182, ""},
        {"l.GetResource(0, 'x', 0, 0, 0);", 0, ""},
        {"l.GetInstRes(0, 0, 'x', 0, 0, 0);", 0, ""},
    };
    // A call that completes must be a row whose code is 0. A raised error must carry the row's
    // code, and its message must contain the row's text. The empty text matches any message, so
    // only the code is checked there.
    for (const Case& c : cases) {
        try {
            Run(make + c.call + done);
            EXPECT_EQ(c.code, 0) << c.call;
        } catch (const EKpInterpreterError& e) {
            EXPECT_EQ(e.Code, c.code) << c.call;
            EXPECT_NE(e.Message().find(c.text), AnsiString::npos) << e.Message();
        }
    }
}

// o owns both controls, so ComponentCount is 2. Only c has w as its parent, so ControlCount is 1.
// o.Free frees both.
TEST_F(ControlsBinding, OwnersFreeTheirControlsAndMustBeComponents) {
    EXPECT_EQ(Run("var o: TComponent; c: TControl; w: TWinControl; begin o := TComponent.Create(nil); "
                  "w := TWinControl.Create(o); c := TControl.Create(o); c.Parent := w; Emit(o.ComponentCount); "
                  "Emit(w.Controls[0] = c); Emit(w.ControlCount); o.Free; end;"),
              (std::vector<AnsiString>{"2", "True", "1"}));
    // A TList is not a component, so passing it as an owner raises EInvalidCast.
    EXPECT_THROW(Run("var l: TList; begin l := TList.Create; try TControl.Create(l); finally l.Free; end; end;"), EInvalidCast);
    // Two indexes on Controls is a wrong argument count, reported as the error code shown.
    EXPECT_EQ(ErrorCode([&] { Run("var w: TWinControl; begin w := TWinControl.Create(nil); try w.Controls[0, 1]; finally w.Free; end; end;"); }),
              181);
}

// The values the script emits show the pairs: -11 is named crHourGlass and crDrag reads back as
// -12, stored as an integer (kind 3) though n held a text before. 5000 has no name, so
// CursorToIdent is False and CursorToString gives the digits '5000'.
TEST_F(ControlsBinding, VarArgumentsGetTypedValues) {
    // CursorToIdent leaves a string in an integer variable, IdentToCursor an
    // integer in a string variable.
    EXPECT_EQ(Run("var s: Variant; n: Variant; begin s := 0; n := 'text'; Emit(CursorToIdent(-11, s)); Emit(s); "
                  "Emit(IdentToCursor('crDrag', n)); Emit(n); Emit(VarType(n)); Emit(CursorToIdent(5000, s)); "
                  "Emit(CursorToString(5000)); Emit(StringToCursor('crNoDrop')); end;"),
              (std::vector<AnsiString>{"True", "crHourGlass", "True", "-12", "3", "False", "5000", "-13"}));
}

// GetTextBuf(b, 100) copies only 3 characters because b holds three, and returns 3 with b = 'abc'.
// With a ten-character b and a limit of 4 it returns 3 and 'abc'. Changing b after WindowText := b
// leaves WindowText at 'window'.
TEST_F(ControlsBinding, TextBuffersNeverOverrun) {
    // GetTextBuf copies no more than the buffer string holds and hands the
    // text back; WindowText keeps its own copy; the window handle stays.
    EXPECT_EQ(Run("var c: TControl; b: string; n: Integer; begin c := TControl.Create(nil); c.Caption := 'abcdef'; "
                  "b := 'xyz'; n := c.GetTextBuf(b, 100); Emit(n); Emit(b); b := '1234567890'; "
                  "Emit(c.GetTextBuf(b, 4)); Emit(b); Emit(c.GetTextLen); c.SetTextBuf('new'); Emit(c.Text); "
                  "b := 'window'; c.WindowText := b; b := 'changed'; Emit(c.WindowText); c.Free; end;"),
              (std::vector<AnsiString>{"3", "abc", "3", "abc", "6", "new", "window"}));
    // Setting WindowHandle to 12345 leaves both WindowHandle and Handle at the handle HandleNeeded
    // made.
    EXPECT_EQ(Run("var w: TWinControl; h: Integer; begin w := TWinControl.Create(nil); w.HandleNeeded; "
                  "h := w.Handle; w.WindowHandle := 12345; Emit(w.WindowHandle = h); Emit(w.Handle = h); "
                  "w.ParentWidget := 0; Emit(w.ParentWindow); w.Free; end;"),
              (std::vector<AnsiString>{"True", "True", "0"}));
}

// Broadcast writes the answer back into m as an integer (kind 3), here 0.
TEST_F(ControlsBinding, BroadcastTakesTheMessageNumberAndGivesTheAnswer) {
    EXPECT_EQ(Run("var w: TWinControl; c: TControl; m: Integer; begin w := TWinControl.Create(nil); "
                  "c := TControl.Create(w); c.Parent := w; m := 0; w.Broadcast(m); Emit(VarType(m)); Emit(m); "
                  "w.Free; end;"),
              (std::vector<AnsiString>{"3", "0"}));
}

// A message whose LParam is a text takes the script's text; a number where
// a message reads or writes memory is an exception the script handles, not
// an address the window reaches.
TEST_F(ControlsBinding, PerformPassesNumbersAndTextsButNoAddresses) {
    // Each row holds a call, the value or exception class it emits, an expression read afterwards
    // and that expression's expected value. A refused call must leave the edit's text at '旧' and
    // the combo box's count at 0.
    struct Case {
        const char* call;
        const char* answer;
        const char* check;  // read after the call
        const char* checked;
    } cases[] = {
        {"e.Perform($000C, 0, '新单号')", "1", "e.Text", "新单号"},
        {"e.Perform($000C, 0, 1234)", "EInvalidOperation", "e.Text", "旧"},
        {"e.Perform($000D, 100, 4096)", "EInvalidOperation", "e.Text", "旧"},
        {"e.Perform($000E, 0, 0)", "2", "e.Text", "旧"},
        {"e.Perform($0024, 0, 1234)", "EInvalidOperation", "e.Text", "旧"},
        {"e.Perform($004E, 0, 1234)", "EInvalidOperation", "e.Text", "旧"},
        {"c.Perform($0143, 0, '华为')", "0", "c.Perform($0146, 0, 0)", "1"},
        {"c.Perform($0143, 0, 77)", "EInvalidOperation", "c.Perform($0146, 0, 0)", "0"},
        {"c.Perform($0148, 0, 4096)", "EInvalidOperation", "c.Perform($0146, 0, 0)", "0"},
    };
    // The script prints the call's answer or, if it raises, the exception's class name, and then
    // reads the check expression. The check therefore shows that a refused call changed nothing.
    for (const Case& c : cases) {
        const AnsiString script =
            AnsiString("var f: TForm; e: TEdit; c: TComboBox; begin f := TForm.CreateNew(nil); "
                       "e := TEdit.Create(f); e.Parent := f; e.Text := '旧'; c := TComboBox.Create(f); c.Parent := f; "
                       "try Emit(") +
            c.call + "); except on E: Exception do Emit(E.ClassName); end; Emit(" + c.check + "); f.Free; end;";
        EXPECT_EQ(Run(script), (std::vector<AnsiString>{c.answer, c.checked})) << c.call;
    }
}

// The other roads by which a script hands a message to a window (the
// application's window, a window's first procedure) take the same
// parameters as Perform, and refuse the same addresses.
TEST_F(ControlsBinding, MessagesSentToWindowsTakeNoAddressesEither) {
    // Every call carries a number where the message uses memory. Each must raise EInvalidOperation
    // and leave the edit's text at '旧'.
    const char* const calls[] = {
        "SendAppMessage($000C, 0, 1234)", "SendAppMessage($000D, 100, 4096)", "SendAppMessage($002B, 0, 1234)",
        "SendAppMessage($002C, 0, 1234)", "SendAppMessage($0024, 0, 1234)", "SendAppMessage($0046, 0, 1234)",
        "SendAppMessage($0083, 1, 1234)", "InitWndProc(e.Handle, $000C, 0, 1234)",
        "InitWndProc(e.Handle, $000D, 100, 4096)", "InitWndProc(e.Handle, $0024, 0, 1234)",
    };
    for (const char* call : calls) {
        EXPECT_EQ(Run(AnsiString("var f: TForm; e: TEdit; begin f := TForm.CreateNew(nil); e := TEdit.Create(f); "
                                 "e.Parent := f; e.Text := '旧'; try Emit(") +
                      call + "); except on E: Exception do Emit(E.ClassName); end; Emit(e.Text); f.Free; end;"),
                  (std::vector<AnsiString>{"EInvalidOperation", "旧"}))
            << call;
    }
    // A text parameter is accepted by InitWndProc, which answers 1, and SendAppMessage with all
    // zeros answers 0.
    EXPECT_EQ(Run("var f: TForm; e: TEdit; begin f := TForm.CreateNew(nil); e := TEdit.Create(f); e.Parent := f; "
                  "Emit(InitWndProc(e.Handle, $000C, 0, '新单号')); Emit(SendAppMessage(0, 0, 0)); f.Free; end;"),
              (std::vector<AnsiString>{"1", "0"}));
}

}  // namespace

namespace {

// A host TImageList the script reaches as "Images": image lists made by the
// script are of the registered TCustomImageList, which has no drag members.
class ImageListScripts : public EmittingScripts {
protected:
    // The host list holds 4 by 4 images, so the 8 by 4 bitmap the test adds is wider than one
    // image.
    ImageListScripts() {
        images.SetWidth(4);
        images.SetHeight(4);
        // Only the name Images is answered. For any other name, done is left as it was, so the
        // lookup goes on elsewhere.
        interpreter.OnGetValue = [this](TObject*, const AnsiString& name, Variant& value, TKpInterpreterArgs&,
                                        bool& done) {
            if (name != "Images") return;
            value = ObjectToVariant(&images);
            done = true;
        };
    }
    // The list has no owner and lives as long as the fixture, so it outlives each script that uses
    // it.
    TImageList images{nullptr};
};

// l counts 4 after AddImages, Insert and Move. Once l takes Images' handle, it counts 2.
// DragCursor reads back as an integer (kind 3) and keeps the -13 the script set.
TEST_F(ImageListScripts, ImageListsAndTheirDragMembers) {
    EXPECT_EQ(Run("var b: TBitmap; l: TCustomImageList; p: TPoint; begin b := TBitmap.Create; b.Width := 8; "
                  "b.Height := 4; Emit(Images.AddMasked(b, 0)); l := TCustomImageList.CreateSize(4, 4); "
                  "l.AddImages(Images); l.Insert(0, b, nil); l.Move(0, 3); Emit(l.Count); "
                  "Emit(l.Overlay(1, 2)); Emit(l.Overlay(1, 7)); Emit(l.HandleAllocated); "
                  "Emit(l.GetImageBitmap <> 0); Emit(l.ResourceLoad(0, 'NoSuchGlyph', 0)); "
                  "Emit(Images.SetDragImage(1, 2, 3)); p := Images.GetHotSpot; Emit(p.Y); Emit(Images.Dragging); "
                  "Emit(VarType(Images.DragCursor)); Images.DragCursor := -13; Emit(Images.DragCursor); "
                  "Emit(Images.DragMove(1, 1)); Emit(Images.EndDrag); l.Handle := Images.Handle; Emit(l.Count); "
                  "l.Free; b.Free; end;"),
              (std::vector<AnsiString>{"0", "4", "True", "False", "False", "True", "False", "True", "3", "False", "2",
                                       "-13", "False", "False", "2"}));
}

}  // namespace

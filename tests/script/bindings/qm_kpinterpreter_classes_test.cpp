/*
 * Scripts run through the EmittingScripts fixture drive the classes binding. Run returns the
 * values each script passed to Emit, and that list is compared with the expected one. Most tests
 * are tables of script and output pairs walked by one loop, so a new case is one more row. Failing
 * scripts are checked by the exception's class or by its message. The later tests cover references
 * to objects that a Free, an owner or the host has already ended. The last test builds its own
 * TKpInterpreterProgram and reads the host's Emitted list directly.
 */
#include "script/bindings/qm_kpinterpreter_classes.h"

#include <gtest/gtest.h>

#include "platform/rtl/collection.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "script/qm_kpinterpreter_adapter.h"
#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreter_unit.h"
#include "script/qm_kpinterpreter_values.h"
#include "script_host.h"
#include "script_test_helpers.h"
#include "tests/support/temp_dir.h"

namespace {

using ClassesBinding = EmittingScripts;

// In the sorted case the list reads 'a','b'. Find('b', i) is True with i = 1, and Find('aa', i) is
// False with i = 1, the place 'aa' would take between 'a' and 'b'. Values['k'] := 'v' adds a 'k=v'
// line, so Names[0] is 'k'. FindComponent('kid') matches the component named 'Kid' whatever the
// case. Enumeration constants are emitted as ordinals.
TEST_F(ClassesBinding, ListsStringsAndCollections) {
    struct Case {
        const char* script;
        std::vector<AnsiString> output;
    } cases[] = {
        {"var l: TList; begin l := TList.Create; l.Add(nil); l.Add(nil); Emit(l.Count); l[1] := nil; l.Free; end;",
         {"2"}},
        {"var s: TStringList; begin s := TStringList.Create; s.Add('b'); s.Add('a'); s[0] := 'c'; "
         "Emit(s.Text); Emit(s.Strings[1]); s.Free; end;",
         {"c\r\na\r\n", "a"}},
        {"var s: TStringList; i: Integer; begin s := TStringList.Create; s.Add('b'); s.Add('a'); s.Sorted := True; "
         "Emit(s[0]); Emit(s.Find('b', i)); Emit(i); Emit(s.Find('aa', i)); Emit(i); s.Free; end;",
         {"a", "True", "1", "False", "1"}},
        {"var s: TStringList; begin s := TStringList.Create; s.Values['k'] := 'v'; Emit(s.Names[0]); "
         "Emit(s.Values['k']); Emit(s.Duplicates); s.Free; end;",
         {"k", "v", "0"}},
        {"var c, d: TCollection; begin c := TCollection.Create(TCollectionItem); c.Add; c.Add; "
         "Emit(c.Count); Emit(c[1].Index); d := TCollection.Create(c.ItemClass); Emit(d.Count); c.Free; d.Free; end;",
         {"2", "1", "0"}},
        {"var o, k: TComponent; begin o := TComponent.Create(nil); k := TComponent.Create(o); k.Name := 'Kid'; "
         "Emit(o.ComponentCount); Emit(o.FindComponent('kid').Name); Emit(o.Components[0].Tag); o.Free; end;",
         {"1", "Kid", "0"}},
        {"begin Emit(dupError); Emit(ssDouble); Emit(csFixups); Emit(taCenter); end;", {"2", "6", "7", "2"}},
    };
    // The script is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.output) << c.script;
}

// ReadBuffer(s, 3) fills s with 'abc'. Read(s, 10) asks for ten characters but only three remain,
// so n = 3, s = 'def' and Position is 6. Write('xy', 100) writes only the 2 characters the string
// holds. WriteBuffer('zzz', 2) writes 'zz', and WriteString adds '!', giving 'xyzz!' with a size
// of 5. CopyFrom returns the 4 bytes it copied, and Seek returns the new position.
TEST_F(ClassesBinding, StreamsMoveStringsNeverBeyondTheValue) {
    struct Case {
        const char* script;
        std::vector<AnsiString> output;
    } cases[] = {
        {"var t: TStringStream; s: string; n: Integer; begin t := TStringStream.Create('abcdef'); "
         "t.ReadBuffer(s, 3); Emit(s); n := t.Read(s, 10); Emit(n); Emit(s); Emit(t.Position); t.Free; end;",
         {"abc", "3", "def", "6"}},
        {"var t: TStringStream; begin t := TStringStream.Create(''); Emit(t.Write('xy', 100)); t.WriteBuffer('zzz', 2); "
         "t.WriteString('!'); Emit(t.DataString); Emit(t.Size); t.Free; end;",
         {"2", "xyzz!", "5"}},
        {"var m: TMemoryStream; t: TStringStream; begin t := TStringStream.Create('data'); m := TMemoryStream.Create; "
         "Emit(m.CopyFrom(t, 4)); Emit(m.Seek(1, 0)); m.Free; t.Free; end;",
         {"4", "1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.output) << c.script;
    // ReadBuffer asking for 3 bytes when the stream holds 2 raises EReadError. There is no except
    // clause, so it leaves the script, and the finally still frees the stream.
    EXPECT_THROW(Run("var t: TStringStream; s: string; begin t := TStringStream.Create('ab'); "
                     "try t.ReadBuffer(s, 3); finally t.Free; end; end;"),
                 EReadError);
}

// Size and Position are set past the 32-bit signed range and read back digit for digit. This shows
// the binding carries them as 64-bit values rather than truncating them.
TEST_F(ClassesBinding, PositionAndSizeBeyondTwoGigabytes) {
    TempDir dir;
    const AnsiString path = dir.file("sparse.bin");
    Run("var f: TFileStream; begin f := TFileStream.Create('" + path + "', $FFFF); f.Size := 3000000000.0; "
        "f.Position := 2999999999.0; Emit(f.Size); Emit(f.Position); f.Free; end;");
    // The list is read from the host because this Run's return value is not kept.
    EXPECT_EQ(ScriptTestHost::Get().Emitted, (std::vector<AnsiString>{"3000000000", "2999999999"}));
}

// WriteComponentRes writes a resource header, so ReadComponentRes brings back both Name and Tag.
// WriteComponent writes none, so ReadResHeader on b raises and the script emits 'no header'.
// ReadComponent then still yields Tag 5. DesignInfo round-trips 7, SafeCallException returns the
// fixed number listed, and VCLComObject stays nil after FreeOnRelease.
TEST_F(ClassesBinding, ComponentsThroughStreamsAndTheirBridgeMembers) {
    EXPECT_EQ(Run("var o, c: TComponent; m, b: TMemoryStream; begin o := TComponent.Create(nil); o.Name := 'Box'; "
                  "o.Tag := 5; m := TMemoryStream.Create; m.WriteComponentRes('Box', o); m.Position := 0; "
                  "c := m.ReadComponentRes(nil); Emit(c.Name); Emit(c.Tag); c.Free; "
                  "b := TMemoryStream.Create; b.WriteComponent(o); b.Position := 0; "
                  "try b.ReadResHeader; except Emit('no header'); end; "
                  "c := b.ReadComponent(nil); Emit(c.Tag); c.Free; "
                  "o.DesignInfo := 7; Emit(o.DesignInfo); Emit(o.SafeCallException(nil, nil)); o.FreeOnRelease; "
                  "Emit(o.VCLComObject = nil); o.Free; m.Free; b.Free; end;"),
              (std::vector<AnsiString>{"Box", "5", "no header", "5", "7", "-2147418113", "True"}));
}

// Members the binding lacks surface as an internal interpreter error naming the class and member.
// A wrong argument class gives the cast message. Index errors quote the index that was given,
// including -1.
TEST_F(ClassesBinding, UnsupportedMembersWrongClassesAndIndexes) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"var l: TList; begin l := TList.Create; try l.Sort(nil); finally l.Free; end; end;",
         "Internal interpreter error: TList.Sort not implemented"},
        {"var c: TComponent; begin c := TComponent.Create(nil); try Emit(c.ComponentState); finally c.Free; end; end;",
         "Internal interpreter error: TComponent.ComponentState not implemented"},
        {"var s: TStringList; begin s := TStringList.Create; try s.StringsAdapter := nil; finally s.Free; end; end;",
         "Internal interpreter error: TStrings.StringsAdapter not implemented"},
        {"var s: TStringList; l: TList; begin s := TStringList.Create; l := TList.Create; "
         "try s.AddStrings(l); finally s.Free; l.Free; end; end;",
         "Invalid class typecast"},
        {"var w: TWinControl; begin w := TWinControl.Create(nil); try Emit(w.Controls[0]); finally w.Free; end; end;",
         "List index out of bounds (0)"},
        {"begin Emit(Screen.Forms[1000].Name); end;", "List index out of bounds (1000)"},
        {"begin Emit(Screen.CustomForms(-1).Name); end;", "List index out of bounds (-1)"},
        {"begin Emit(Screen.DataModules(1000).Name); end;", "List index out of bounds (1000)"},
    };
    for (const Case& c : cases) {
        try {
            Run(c.script);
            // Reaching this line means the script finished when it should have raised.
            ADD_FAILURE() << c.script;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.script;
        }
    }
}

// The unit is compiled once. CreateEventHandler then binds its procedures by unit name, procedure
// name and event type to a method that C++ calls through FromMethod.
TEST_F(ClassesBinding, NotifyAndHelpEventsCallScriptProcedures) {
    interpreter.SetSource(
        "unit Report; var Seen: Integer;\r\n"
        "procedure Clicked(Sender: TObject); begin Seen := Seen + 1; Emit(TComponent(Sender).Name); end;\r\n"
        "function Help(Command: Word; Data: Integer; var CallHelp: Boolean): Boolean;\r\n"
        "begin CallHelp := False; Result := Command + Data = 7; end;\r\n"
        "end.");
    interpreter.Compile();
    TComponent sender(nullptr);
    sender.SetName("Sender1");
    TKpEventHandler notify = interpreter.CreateEventHandler("Report", "Clicked", "TNotifyEvent", &sender);
    // Compile may emit, so the list is cleared here and only the handler's output is compared.
    ScriptTestHost::Get().Emitted.clear();
    TNotifyEvent::FromMethod(notify.Method)(&sender);
    EXPECT_EQ(ScriptTestHost::Get().Emitted, (std::vector<AnsiString>{"Sender1"}));

    TKpEventHandler help = interpreter.CreateEventHandler("Report", "Help", "THelpEvent", &sender);
    bool callHelp = true;
    // Command 3 plus Data 4 equals 7, so Help returns True. Its var CallHelp := False is written
    // back into the C++ bool.
    EXPECT_TRUE(THelpEvent::FromMethod(help.Method)(3, 4, callHelp));
    EXPECT_FALSE(callHelp);
}

}  // namespace

// An object used after its Free, or freed twice, and an exception object
// kept past its handler, are errors the script handles; the program that
// runs it goes on.
TEST_F(ClassesBinding, AnObjectUsedAfterItWasFreedIsAnErrorOfTheScript) {
    // After the refused Add, s.Count is refused too, with class EInvalidPointer: every later use
    // of the freed reference fails, not only the first. A re-raised handled exception (raise E) is
    // handed on whole, so the outer handler still sees EConvertError and 'inner'.
    struct Case {
        const char* script;
        std::vector<AnsiString> output;
    } cases[] = {
        {"var s: TStringList; begin s := TStringList.Create; s.Free; "
         "try s.Add('x'); except on E: EInvalidPointer do Emit(E.Message); end; "
         "try Emit(s.Count); except on E: Exception do Emit(E.ClassName); end; end;",
         {"Invalid pointer operation", "EInvalidPointer"}},
        {"var s, t: TStringList; begin s := TStringList.Create; t := s; s.Free; "
         "try t.Free; except on E: EInvalidPointer do Emit('freed twice'); end; "
         "s := TStringList.Create; s.Add('again'); Emit(s[0]); s.Free; end;",
         {"freed twice", "again"}},
        {"var saved: Exception; begin "
         "try raise Exception.Create('kept'); except on E: Exception do begin saved := E; Emit(E.Message); end; end; "
         "try Emit(saved.Message); except on E: EInvalidPointer do Emit('handled exception gone'); end; end;",
         {"kept", "handled exception gone"}},
        // The next list is made where the freed one was: the freed one's
        // reference must not write into it.
        {"var a, b: TStringList; begin a := TStringList.Create; a.Free; b := TStringList.Create; b.Add('b'); "
         "try a.Add('through a'); except on E: EInvalidPointer do Emit('a is gone'); end; "
         "Emit(b.Text); b.Free; end;",
         {"a is gone", "b\r\n"}},
        {"var saved: Exception; begin try try raise Exception.Create('first'); "
         "except on E: Exception do begin saved := E; raise Exception.Create('second'); end; end; "
         "except on E: Exception do Emit(E.Message); end; "
         "try Emit(saved.Message); except on E: EInvalidPointer do Emit('replaced exception gone'); end; end;",
         {"second", "replaced exception gone"}},
        // A form's button goes with the form.
        {"var f: TForm; b: TButton; begin f := TForm.Create(nil); b := TButton.Create(f); f.Free; "
         "try b.Caption := 'after'; except on E: EInvalidPointer do Emit('the button went with its form'); end; end;",
         {"the button went with its form"}},
        // The exception being handled belongs to its handler: freeing it
        // ends the script's references only, raising it hands it on.
        {"begin try raise Exception.Create('x'); except on E: Exception do begin E.Free; "
         "try Emit(E.Message); except on F: EInvalidPointer do Emit('freed in its handler'); end; end; end; "
         "Emit('goes on'); end;",
         {"freed in its handler", "goes on"}},
        {"begin try try raise EConvertError.Create('inner'); except on E: Exception do raise E; end; "
         "except on E: EConvertError do Emit('outer ' + E.Message); end; end;",
         {"outer inner"}},
        // A list keeps a raw pointer: the cast makes a new reference to
        // the freed object, which must be refused as well.
        {"var l: TList; a: TStringList; begin l := TList.Create; a := TStringList.Create; l.Add(a); "
         "TStringList(l[0]).Free; "
         "try Emit(TStringList(l[0]).Text); except on E: EInvalidPointer do Emit(E.Message); end; "
         "a := TStringList.Create; a.Add('made again'); Emit(a.Text); l.Free; a.Free; end;",
         {"Invalid pointer operation", "made again\r\n"}},
        {"var l: TStringList; a: TStringList; begin l := TStringList.Create; a := TStringList.Create; "
         "l.AddObject('a', a); TStringList(l.Objects[0]).Free; "
         "try TStringList(l.Objects[0]).Add('x'); except on E: EInvalidPointer do Emit(E.Message); end; "
         "l.Free; end;",
         {"Invalid pointer operation"}},
    };
    // Each case must produce exactly its list. A crash or an uncaught error would fail the whole
    // test rather than one row.
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.output) << c.script;
}

// Objects the script never freed itself go with what owns them: a
// collection's items with its Free or Clear, a bitmap's canvas with the
// bitmap, a memo's lines with its form. A reference kept past that is an
// error the script handles, and the program that runs it goes on.
TEST_F(ClassesBinding, AnObjectItsOwnerFreedIsAnErrorOfTheScript) {
    // Clear ends both items added before it, so kept is refused. The item added after Clear is the
    // first again and has Index 0. The memo's line is non-ASCII and is counted as one line.
    struct Case {
        const char* script;
        std::vector<AnsiString> output;
    } cases[] = {
        {"var c: TCollection; it: TCollectionItem; begin c := TCollection.Create(TCollectionItem); it := c.Add; "
         "Emit(it.Index); c.Free; "
         "try Emit(it.Index); except on E: EInvalidPointer do Emit('item went with its collection'); end; end;",
         {"0", "item went with its collection"}},
        {"var c: TCollection; it, kept: TCollectionItem; begin c := TCollection.Create(TCollectionItem); "
         "kept := c.Add; c.Add; c.Clear; it := c.Add; "
         "try Emit(kept.Index); except on E: EInvalidPointer do Emit('cleared'); end; Emit(it.Index); c.Free; end;",
         {"cleared", "0"}},
        {"var b: TBitmap; c: TCanvas; begin b := TBitmap.Create; b.Width := 4; b.Height := 4; c := b.Canvas; "
         "c.Pen.Color := 255; b.Free; "
         "try c.Pen.Color := 255; except on E: EInvalidPointer do Emit('canvas went with its bitmap'); end; end;",
         {"canvas went with its bitmap"}},
        {"var f: TForm; m: TMemo; l: TStrings; begin f := TForm.Create(nil); m := TMemo.Create(f); "
         "m.Parent := f; l := m.Lines; l.Add('行'); Emit(l.Count); f.Free; "
         "try l.Add('行'); except on E: EInvalidPointer do Emit('lines went with the form'); end; end;",
         {"1", "lines went with the form"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.output) << c.script;
}

// A part of an object (a bitmap's Canvas, a memo's Lines) goes with its
// owner: the script's Free of it is an error the script handles, and the
// owner and its part go on (the owner's own Free then freed the part a
// second time). A list the script made and copied into a part it frees.
TEST_F(ClassesBinding, APartItsOwnerFreesIsNotTheScriptsToFree) {
    // After the refused Canvas.Free the bitmap still takes a width of 4 and a pen colour. m.Lines
    // := s copies the lines, so freeing s leaves the memo with 1 line.
    struct Case {
        const char* script;
        std::vector<AnsiString> output;
    } cases[] = {
        {"var b: TBitmap; begin b := TBitmap.Create; "
         "try b.Canvas.Free; except on E: Exception do Emit(E.Message); end; "
         "b.Width := 4; b.Canvas.Pen.Color := 255; Emit(b.Width); b.Free; Emit('freed'); end;",
         {"Cannot free an object that its owner frees", "4", "freed"}},
        {"var f: TForm; m: TMemo; l: TStrings; s: TStringList; begin f := TForm.Create(nil); m := TMemo.Create(f); "
         "m.Parent := f; l := m.Lines; try l.Free; except on E: Exception do Emit('refused'); end; "
         "s := TStringList.Create; s.Add('行'); m.Lines := s; s.Free; Emit(m.Lines.Count); f.Free; Emit('freed'); "
         "end;",
         {"refused", "1", "freed"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.output) << c.script;
}

// A handler the host calls while it works on an object (an edit's OnChange
// while its text is stored) cannot free that object or its form under the
// host's feet: the Free is an error the handler handles, and the host goes
// on with the object it was working on.
TEST(ObjectsInUse, AnEventCannotFreeTheObjectItCameFromNorItsForm) {
    ScriptTestHost::Get();
    // A whole program (program ... end.) runs here with no owner instead of the fixture's Run. Its
    // output is read from the host afterwards.
    TKpInterpreterProgram program(nullptr);
    program.SetSource(
        "program Events;\r\nvar f: TForm; e: TEdit;\r\n"
        "procedure FreesItsSender(Sender: TObject);\r\n"
        "begin try TEdit(Sender).Free; except on E: Exception do Emit(E.ClassName + ': ' + E.Message); end; end;\r\n"
        "procedure FreesItsForm(Sender: TObject);\r\n"
        "begin try f.Free; except on E: Exception do Emit('form kept'); end; end;\r\n"
        "begin f := TForm.Create(nil); e := TEdit.Create(f); e.Parent := f;\r\n"
        "e.OnChange := FreesItsSender; e.Text := '一';\r\n"
        "e.OnChange := FreesItsForm; e.Text := '二'; Emit(e.Text);\r\n"
        "f.Free; try Emit(e.Text); except on E: EInvalidPointer do Emit('edit went with its form'); end;\r\n"
        "end.");
    // Only what this program emits is compared.
    ScriptTestHost::Get().Emitted.clear();
    program.Run();
    // The first OnChange handler's Free of its sender is refused with EInvalidOperation. The
    // second handler's Free of the form is refused ('form kept'). The edit still stores '二'. Once
    // the script itself frees the form, the edit is gone with it.
    EXPECT_EQ(ScriptTestHost::Get().Emitted,
              (std::vector<AnsiString>{"EInvalidOperation: Cannot free an object while one of its events or methods runs",
                                       "form kept", "二", "edit went with its form"}));
}

/*
 * Compiles and runs whole units through TKpInterpreterProgram. A report unit copies form edit
 * texts into the published Memo of report objects through an OnGetValue resolver. The Units
 * fixture serves used units from a map through OnGetUnitSource, then checks how Main is found, how
 * parameters and records are passed, how error messages are located and quoted, external
 * declarations, and FunctionExists across units. Run clears and returns what ScriptTestHost
 * collected; ErrorOf returns the interpreter error's message or "no error".
 */
#include "script/qm_kpinterpreter_unit.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/ui/forms.h"
#include "platform/ui/stdctrls_edit.h"
#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreter_values.h"
#include "script_host.h"
#include "script_test_helpers.h"
#include "platform/rtl/codepage.h"

namespace {

// A report object as the voucher script sees it: it publishes its lines as Memo.
class TVoucherMemo : public TComponent {
    SERVIORA_CLASS(TVoucherMemo, TComponent)
    SERVIORA_PUBLISHED
public:
    explicit TVoucherMemo(TComponent* owner) : TComponent(owner) {}
    TStrings* Memo() const { return memo_.get(); }
    // Assign copies the lines into the list the memo already owns, so Memo() keeps returning the
    // same object after a script sets Memo.Text.
    void SetMemo(TStrings* value) { memo_->Assign(value); }

private:
    // Made with the object, so Memo() never returns null.
    std::unique_ptr<TStringList> memo_ = std::make_unique<TStringList>();
};

// Publishing Memo with a getter and setter is what lets the script write Memo1.Memo.Text.
void TVoucherMemo::Published(TPublished<TVoucherMemo>& p) { p.Property("Memo", &TVoucherMemo::Memo, &TVoucherMemo::SetMemo); }

TEST(ScriptUnits, TheVoucherScriptCopiesTheReceptionTexts) {
    ScriptTestHost::Get();
    // The form owns both edits and page owns both memos, so each is freed with its owner.
    const std::unique_ptr<TForm> jiedai(TForm::Create(nullptr, 0));
    jiedai->SetName("jiedai");
    auto* edit5 = new TEdit(jiedai.get());
    edit5->SetName("Edit5");
    edit5->SetParent(jiedai.get());
    edit5->SetText("张三 13800138000");
    auto* edit6 = new TEdit(jiedai.get());
    edit6->SetName("Edit6");
    edit6->SetParent(jiedai.get());
    edit6->SetText("屏幕不亮");
    TComponent page(nullptr);
    auto* memo1 = new TVoucherMemo(&page);
    memo1->SetName("Memo1");
    auto* memo31 = new TVoucherMemo(&page);
    memo31->SetName("Memo31");

    TKpInterpreterProgram program(nullptr);
    // Shaped like the report's resolver: its objects by name, then the
    // components of a form the script names.
    program.OnGetValue = [&](TObject*, const AnsiString& name, Variant& value, TKpInterpreterArgs& args, bool& done) {
        TComponent* found = nullptr;
        // After a dot on an object, the name is looked up among that component's owned components,
        // so jiedai.Edit5 finds Edit5 on the form. A bare jiedai gives the form itself, and other
        // bare names such as Memo1 come from page.
        if (args.CallObjectType() == ObjectVarType()) {
            if (auto* owner = dynamic_cast<TComponent*>(VariantToObject(args.CallObject())))
                found = owner->FindComponent(name);
        } else if (SameText(name, "jiedai")) {
            found = jiedai.get();
        } else {
            found = page.FindComponent(name);
        }
        // Leaving done false lets the interpreter go on resolving names this handler does not
        // know.
        if (!found) return;
        value = ObjectToVariant(found);
        done = true;
    };
    TStringList lines;
    lines.SetText(
        "unit Report;\r\nprocedure Main;\r\nbegin\r\n  Memo1.Memo.Text := jiedai.Edit5.Text;\r\n"
        "  Memo31.Memo.Text := jiedai.Edit6.Text;\r\nend;\r\nend.");
    program.SetPas(&lines);
    program.Compile();
    EXPECT_TRUE(program.FunctionExists("Report", "Main"));
    program.Run();
    // The memo holds one line, so Text() ends in CRLF.
    EXPECT_EQ(memo1->Memo()->Text(), "张三 13800138000\r\n");
    EXPECT_EQ(memo31->Memo()->Text(), "屏幕不亮\r\n");
}

class Units : public testing::Test {
protected:
    Units() {
        ScriptTestHost::Get();
        // Keys are upper-cased, so uses Tools finds files["TOOLS"]. A missing key leaves done
        // false, which ends in "Unit 'Missing' not found".
        unit.OnGetUnitSource = [this](const AnsiString& name, AnsiString& source, bool& done) {
            const auto it = files.find(UpperCase(name));
            if (it == files.end()) return;
            source = it->second;
            done = true;
        };
    }
    // Clearing first makes each Run return only its own output.
    std::vector<AnsiString> Run(const AnsiString& source) {
        ScriptTestHost::Get().Emitted.clear();
        unit.SetSource(source);
        unit.Run();
        return ScriptTestHost::Get().Emitted;
    }
    // Only EKpInterpreterError is caught; any other exception propagates out of ErrorOf.
    AnsiString ErrorOf(const AnsiString& source) {
        try {
            Run(source);
        } catch (const EKpInterpreterError& e) {
            return e.Message();
        }
        return "no error";
    }

    std::map<AnsiString, AnsiString> files;
    // One program object is reused by every Run in a test.
    TKpInterpreterProgram unit{nullptr};
};

TEST_F(Units, MainUsesAndUnitVariables) {
    files["TOOLS"] = "unit Tools; var Counter: Integer; function Twice(n: Integer): Integer; begin Result := n * 2; end; "
                     "procedure main; begin Emit('tools main'); end; end.";
    // Main of the unit being run is called and Tools' own main is not, since 'tools main' never
    // appears. Twice resolves both bare and qualified by its unit.
    EXPECT_EQ(Run("unit Report; uses Tools in 'tools.pas'; var Total: Integer;\r\n"
                  "procedure Main; begin Total := Twice(21); Emit(Total); Emit(Tools.Twice(2)); end; end."),
              (std::vector<AnsiString>{"42", "4"}));
    EXPECT_EQ(ErrorOf("unit Report; uses Missing; end."), "Error in unit 'Report' on line 1 : Unit 'Missing' not found");
    // A unit without Main fails with an unlocated message.
    EXPECT_EQ(ErrorOf("unit Report; procedure Other; begin end; end."), "Function 'main' undefined");
}

TEST_F(Units, InterfaceHeadersAreNotRegistered) {
    // The interface header is not registered as a second routine, so the implementation body runs
    // once. A method-qualified TForm1.Button1Click is callable by its bare name.
    Run("unit Report; interface procedure Main; implementation procedure Main; begin Emit('impl'); end; end.");
    EXPECT_EQ(ScriptTestHost::Get().Emitted, (std::vector<AnsiString>{"impl"}));
    Run("unit Report; procedure TForm1.Button1Click(Sender: TObject); begin Emit('clicked'); end; "
        "procedure Main; begin Button1Click(nil); end; end.");
    EXPECT_EQ(ScriptTestHost::Get().Emitted, (std::vector<AnsiString>{"clicked"}));
}

TEST_F(Units, ParametersResultsAndCalls) {
    const AnsiString source =
        "unit Report;\r\n"
        "procedure P(a, b: Integer; var c: string); begin c := c + IntText(a + b); a := 0; end;\r\n"
        "function IntText(n: Integer): string; begin Result := n; end;\r\n"
        "function Nothing: Integer; begin end;\r\n"
        "procedure Main; var x, y: Integer; s: string;\r\n"
        "begin x := 1; y := 2; s := 'v'; P(x, y, s); Emit(s); Emit(x); Emit(Nothing); end;\r\n"
        "end.";
    // a and b are copies, so a := 0 inside P leaves x at 1; c is var, so s becomes 'v3'. IntText
    // resolves though it is declared after P, and Nothing returns 0 without assigning Result.
    EXPECT_EQ(Run(source), (std::vector<AnsiString>{"v3", "1", "0"}));
    EXPECT_EQ(ErrorOf("unit Report; procedure P(a, b: Integer; var c: string); begin end;\r\n"
                      "procedure Main; begin P(1, 2); end; end."),
              "Error in unit 'Report' on line 2 : Not enough parameters");
    // Compile alone makes routines callable from the host without running Main.
    unit.SetSource(source);
    unit.Compile();
    EXPECT_EQ(unit.CallFunction("IntText", nullptr, {Variant(7)}).AsString(), "7");
    Variant result;
    // CallFunctionIn names the unit and returns the result through the Variant it is given.
    unit.CallFunctionIn(nullptr, "Report", "Nothing", nullptr, {}, result);
    EXPECT_EQ(result.AsInteger(), 0);
}

TEST_F(Units, RecordsPassedByValueAreCopies) {
    // Change gets a copy, so r keeps 1 and 'kept'. s := r copies, so setting s.A leaves r.A at 1.
    // Only the var parameter of ChangeVar writes back 7.
    EXPECT_EQ(Run("unit Report; type TPair = record A, B: Integer; Note: string; end;\r\n"
                  "procedure Change(p: TPair); begin p.A := 9; p.Note := 'changed'; end;\r\n"
                  "procedure ChangeVar(var p: TPair); begin p.A := 7; end;\r\n"
                  "procedure Main; var r, s: TPair;\r\n"
                  "begin r.A := 1; r.Note := 'kept'; Change(r); Emit(r.A); Emit(r.Note);\r\n"
                  "  s := r; s.A := 5; Emit(r.A); ChangeVar(r); Emit(r.A); end;\r\n"
                  "end."),
              (std::vector<AnsiString>{"1", "kept", "1", "7"}));
}

TEST_F(Units, LocatedMessagesCountLinesOfEitherEnding) {
    EXPECT_EQ(ErrorOf("unit Report;\r\nprocedure Main;\r\nbegin Undefined; end;\r\nend."),
              "Error in unit 'Report' on line 3 : Undeclared Identifier 'Undefined'");
    EXPECT_EQ(ErrorOf("unit Report;\nprocedure Main;\nbegin Undefined; end;\nend."),
              "Error in unit 'Report' on line 3 : Undeclared Identifier 'Undefined'");
}

// Once a script has handled an error, a later error that reaches the host
// is named and located as itself, whether the handled one was a foreign
// error or one a routine noted before its caller handled it.
TEST_F(Units, AnErrorAfterAHandledOneIsReportedAsItself) {
    // A non-interpreter Exception is answered from unit.LastError(), which is the located message
    // the host would show.
    const auto hostText = [this](const AnsiString& source) -> AnsiString {
        try {
            Run(source);
        } catch (const EKpInterpreterError& e) {
            return e.Message();
        } catch (const Exception&) {
            return unit.LastError().Message();
        }
        return "no error";
    };
    EXPECT_EQ(hostText("unit R4;\r\nprocedure First;\r\nbegin\r\ntry\r\nStrToInt('first');\r\n"
                       "except end;\r\nend;\r\nprocedure Main;\r\nbegin\r\nFirst;\r\nEmit(1);\r\n"
                       "StrToInt('second');\r\nend;\r\nend."),
              "Error in unit 'R4' on line 12 : 'second' is not a valid integer value");
    EXPECT_EQ(hostText("unit R5;\r\nprocedure Inner;\r\nbegin\r\nStrToInt('first');\r\nend;\r\n"
                       "procedure Main;\r\nbegin\r\ntry Inner; except end;\r\n\r\nStrToInt('second');\r\n"
                       "end;\r\nend."),
              "Error in unit 'R5' on line 10 : 'second' is not a valid integer value");
}

// A message quotes what it found as the user wrote it: a Chinese word
// outside a literal by its whole first character, an unclosed literal up
// to the end of its line.
TEST_F(Units, FoundTextsAreWholeCharactersWithinTheirLine) {
    // Converted to the ANSI code page before it goes into the source; the message quotes only the
    // first whole character.
    const AnsiString word = Utf8ToAnsi(Utf8(u8"中文"));
    EXPECT_EQ(ErrorOf("unit Report;\r\nprocedure Main;\r\nbegin\r\n" + word + ";\r\nend;\r\nend."),
              "Error in unit 'Report' on line 4 : 'end' expected but '" + Utf8ToAnsi(Utf8(u8"中")) + "' found");
    EXPECT_EQ(ErrorOf("program Report;\r\nbegin\r\nEmit('open\r\nEmit(2);\r\nend."),
              "Error in unit 'Report' on line 3 : Expression expected but ''open' found");
}

TEST_F(Units, ExternalDeclarationsAndPrograms) {
    unit.SetSource("unit Report; function F: Integer; external 'lib.dll' name 'G'; "
                   "function H(a: Integer): Integer; external 'lib.dll' index 3; end.");
    unit.Compile();
    EXPECT_TRUE(unit.Compiled);
    // External declarations compile, but calling F fails with code 104.
    EXPECT_EQ(ErrorCode([&] { unit.CallFunction("F", nullptr, {}); }), 104);

    EXPECT_EQ(Run("program Demo; var n: Integer; begin n := 5; Emit(n * 2); end."), (std::vector<AnsiString>{"10"}));
    // With a leading space, the program header is not taken as one, and the message carries no
    // location.
    EXPECT_EQ(ErrorOf(" program Demo; begin Emit(1); end."), "Expression expected but 'program' found");
}

TEST_F(Units, FunctionExistsLooksInAnyUnit) {
    files["OTHER"] = "unit Other; procedure Helper; begin end; end.";
    // Compile loads Other through the fixture's callback, and FunctionExists("Report", "Helper")
    // finds Helper even though it lives in Other.
    unit.SetSource("unit Report; uses Other; procedure Main; begin end; end.");
    unit.Compile();
    EXPECT_TRUE(unit.FunctionExists("Report", "Helper"));
    EXPECT_FALSE(unit.FunctionExists("Report", "Missing"));
}

}  // namespace

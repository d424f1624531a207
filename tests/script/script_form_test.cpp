// A script driving the controls of a real (offscreen) form, the result
// saved to screenshots/script_form.png for review; and script forms, read
// from their unit's form file with script procedures as their handlers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/formtree.h"
#include "platform/rtl/streams.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/ui/stdctrls_listbox.h"
#include "platform/ui/stdctrls_scrollbar.h"
#include "platform/ui/testseams.h"
#include "script/qm_kpinterpreter_fm.h"
#include "script/qm_kpinterpreter_function.h"
#include "script/qm_kpinterpreter_values.h"
#include "script_host.h"
#include "script_test_helpers.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ScriptForm, AScriptFillsTheControlsOfAForm) {
    ScriptTestHost::Get();
    const std::unique_ptr<TForm> form(TForm::Create(nullptr, 0));
    form->SetBounds(40, 40, 320, 200);
    form->SetCaption("脚本窗体");
    auto* edit = new TEdit(form.get());
    edit->SetName("Edit1");
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 200, 22);
    edit->SetText("王五");
    auto* label = new TLabel(form.get());
    label->SetName("Label1");
    label->SetParent(form.get());
    label->SetBounds(10, 40, 200, 20);
    auto* memo = new TMemo(form.get());
    memo->SetName("Memo1");
    memo->SetParent(form.get());
    memo->SetBounds(10, 66, 280, 90);

    TKpInterpreterFunction interpreter(nullptr);
    // Only bare identifiers are answered here. The form's component comes back as an object
    // variant, and done ends the search, so members like Text and Caption resolve on that object.
    interpreter.OnGetValue = [&](TObject*, const AnsiString& name, Variant& value, TKpInterpreterArgs& args,
                                 bool& done) {
        // A name with a call object is a member access such as Edit1.Text, and it is left to the
        // interpreter.
        if (args.CallObjectType() != varEmpty) return;
        if (TComponent* found = form->FindComponent(name)) {
            value = ObjectToVariant(found);
            done = true;
        }
    };
    interpreter.SetSource(
        "begin\r\n"
        "  Label1.Caption := '客户：' + Edit1.Text;\r\n"
        "  Memo1.Lines.Clear;\r\n"
        "  Memo1.Lines.Add('取机人：' + Edit1.Text);\r\n"
        "  Memo1.Lines.Add('故障：屏幕不亮');\r\n"
        "end;");
    interpreter.Run();
    EXPECT_EQ(label->Caption(), "客户：王五");
    // Clear runs first, so the memo holds exactly the two added lines.
    ASSERT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Strings(0), "取机人：王五");

    // Shown and given a message pass before the screenshot, so the window has been painted.
    form->Show();
    ProcessMessages();
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "script_form.png"));
}

// The handler uses a local variable, a component field and Self.Name. The bare Caption is the
// form's, which gives "已点击 OK Form1" when Button1's caption is OK.
const char* const kUnit1 =
    "unit Unit1;\n"
    "interface\n"
    "uses Windows, Forms, StdCtrls;\n"
    "type\n"
    "  TForm1 = class(TForm)\n"
    "    Button1: TButton;\n"
    "    procedure Button1Click(Sender: TObject);\n"
    "  end;\n"
    "implementation\n"
    "procedure TForm1.Button1Click(Sender: TObject);\n"
    "var Text: string;\n"
    "begin\n"
    "  Text := '已点击 ';\n"
    "  Caption := Text + Button1.Caption + ' ' + Self.Name;\n"
    "end;\n"
    "end.\n";

const char* const kUnit1Form =
    "object Form1: TForm1\n"
    "  Caption = 'Form1'\n"
    "  object Button1: TButton\n"
    "    Left = 10\n"
    "    Top = 10\n"
    "    Caption = 'OK'\n"
    "    OnClick = Button1Click\n"
    "  end\n"
    "end\n";

// A report-like host: the units lie in a folder that is the current
// directory while the test runs; form files come from the host's events.
class ScriptForms : public ::testing::Test {
protected:
    // Both files are written first, and the old directory is saved before switching so TearDown
    // can restore it. TButton is registered so the form reader can create Button1 from its class
    // name.
    void SetUp() override {
        ScriptTestHost::Get();
        RegisterClasses({TButton::StaticClass()});
        std::ofstream(dir_.file("Unit1.pas")) << kUnit1;
        std::ofstream(dir_.file("Unit1.dfm")) << kUnit1Form;
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        Prepare(interpreter_);
    }
    void TearDown() override { std::filesystem::current_path(previousDir_); }

    // Form files from the folder, and a script that makes a TForm1.
    void Prepare(TKpInterpreterFm& interpreter) {
        // Points the interpreter at the unit's form file in the temporary folder; done tells it to
        // use this name.
        interpreter.OnGetDfmFileName = [this](TObject*, const AnsiString& unit, AnsiString& fileName, bool& done) {
            fileName = dir_.file(unit + ".dfm");
            done = true;
        };
        interpreter.Pas()->SetText(
            "unit Report;\r\n"
            "uses Unit1;\r\n"
            "function MakeForm: Variant;\r\n"
            "begin\r\n"
            "  Result := TForm1.Create(nil);\r\n"
            "end;\r\n"
            "end.");
    }

    TKpInterpreterForm* MakeForm() { return MakeForm(interpreter_); }
    static TKpInterpreterForm* MakeForm(TKpInterpreterFm& interpreter) {
        // The result is null unless the script returned a TKpInterpreterForm; the tests assert
        // this and take ownership in unique_ptr.
        return dynamic_cast<TKpInterpreterForm*>(VariantToObject(interpreter.CallFunction("MakeForm", nullptr, {})));
    }
    // Serves the form file from memory.
    void ServeForm(std::string bytes) {
        // Replaces any earlier stream event. Each call hands out a fresh stream built from the
        // captured copy of the bytes.
        interpreter_.OnCreateDfmStream = [bytes](TObject*, const AnsiString&, TStream*& stream, bool& done) {
            stream = new TStringStream(bytes);
            done = true;
        };
    }

    TempDir dir_;
    std::filesystem::path previousDir_;
    // Declared last, so it is destroyed before dir_ and previousDir_.
    TKpInterpreterFm interpreter_{nullptr};
};

TEST_F(ScriptForms, AClickRunsTheUnitsProcedureOnTheForm) {
    const std::unique_ptr<TKpInterpreterForm> form(MakeForm());
    ASSERT_NE(form, nullptr);
    // The form's owner is Application even though the script passed nil. It starts hidden, and the
    // file's OnClick binding is kept on the form rather than in the interpreter's Handlers.
    EXPECT_EQ(form->ScriptClassName, "TForm1");
    EXPECT_EQ(form->UnitName, "Unit1");
    EXPECT_EQ(form->Owner(), Application);
    EXPECT_FALSE(form->Visible());
    auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(form->Handlers.size(), 1u);
    EXPECT_TRUE(interpreter_.Handlers.empty());
    button->Click();
    EXPECT_EQ(form->Caption(), "已点击 OK Form1");
}

// A form the application owns outlives the report that showed it: the
// interpreter going takes the handlers its form file bound out of the form,
// so a click later runs no script that is gone.
TEST_F(ScriptForms, AFormThatOutlivesItsInterpreterIsLeftWithoutItsFileHandlers) {
    // Declared outside the block, so the form survives the interpreter that made it.
    std::unique_ptr<TKpInterpreterForm> form;
    {
        TKpInterpreterFm interpreter(nullptr);
        Prepare(interpreter);
        form.reset(MakeForm(interpreter));
        ASSERT_NE(form, nullptr);
    }
    auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    // Once the interpreter is gone, the button has no OnClick, and the click leaves the caption as
    // set.
    EXPECT_FALSE(button->OnClick());
    form->SetCaption("untouched");
    button->Click();
    EXPECT_EQ(form->Caption(), "untouched");
}

// A unit saved by another editor, in UTF-8 with a byte-order mark or
// without, runs as the one saved on a Chinese system (GBK) does.
TEST_F(ScriptForms, AUnitInUtf8RunsWithItsTexts) {
    // The unit is rewritten in binary mode, once plain and once after the UTF-8 byte-order mark. A
    // fresh interpreter reads each version, and both must yield the same caption as the ANSI unit.
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(mark.size());
        std::ofstream(dir_.file("Unit1.pas"), std::ios::binary) << mark << AnsiToUtf8(kUnit1);
        TKpInterpreterFm interpreter(nullptr);
        Prepare(interpreter);
        const std::unique_ptr<TKpInterpreterForm> form(MakeForm(interpreter));
        ASSERT_NE(form, nullptr);
        auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
        ASSERT_NE(button, nullptr);
        button->Click();
        EXPECT_EQ(form->Caption(), "已点击 OK Form1");
    }
}

TEST_F(ScriptForms, FormFilesBehindAResourceHeaderLoadAndOthersFail) {
    TStringStream text(kUnit1Form);
    TStringStream resource;
    // The text form wrapped in a resource header loads.
    ObjectTextToResource(&text, &resource);
    ServeForm(resource.DataString());
    const std::unique_ptr<TKpInterpreterForm> form(MakeForm());
    ASSERT_NE(form->FindComponent("Button1"), nullptr);

    // A binary form without that header raises EReadError.
    ServeForm(FormTextToBinary(kUnit1Form));
    try {
        MakeForm();
        FAIL() << "a bare binary form file has no resource header";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Invalid stream format");
    }

    interpreter_.OnCreateDfmStream = nullptr;
    interpreter_.OnGetDfmFileName = nullptr;
    // With neither event set, making the form fails with 58, even though Unit1.dfm lies in the
    // current folder.
    EXPECT_EQ(ErrorCode([&] { MakeForm(); }), 58);
}

// KeyDown zeroes key 65. KeyPress turns 'e' into an empty string and anything else into 'xyz'.
// MouseDown writes the button, X, Y and VarType(Button) to the caption. DragOver accepts when X is
// over 5.
const char* const kUnit2 =
    "unit Unit2;\n"
    "interface\n"
    "uses Windows, Forms, Controls, StdCtrls;\n"
    "type\n"
    "  TForm2 = class(TForm)\n"
    "    Edit1: TEdit;\n"
    "  end;\n"
    "implementation\n"
    "procedure TForm2.Edit1KeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);\n"
    "begin if Key = 65 then Key := 0; end;\n"
    "procedure TForm2.Edit1KeyPress(Sender: TObject; var Key: Char);\n"
    "begin if Key = 'e' then Key := '' else Key := 'xyz'; end;\n"
    "procedure TForm2.Edit1MouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);\n"
    "begin Caption := IntToStr(Button) + ' ' + IntToStr(X) + ' ' + IntToStr(Y) + ' ' + IntToStr(VarType(Button)); end;\n"
    "procedure TForm2.Edit1DragOver(Sender, Source: TObject; X, Y: Integer; State: TDragState; var Accept: Boolean);\n"
    "begin Accept := X > 5; end;\n"
    "end.\n";

const char* const kUnit2Form =
    "object Form2: TForm2\n"
    "  Caption = 'Form2'\n"
    "  object Edit1: TEdit\n"
    "    Left = 10\n"
    "    Top = 10\n"
    "    OnKeyDown = Edit1KeyDown\n"
    "    OnKeyPress = Edit1KeyPress\n"
    "    OnMouseDown = Edit1MouseDown\n"
    "    OnDragOver = Edit1DragOver\n"
    "  end\n"
    "end\n";

// Mouse, key and drag events of a control reach the script's procedures,
// and what the procedures leave in their var parameters comes back.
TEST_F(ScriptForms, ControlEventsHandBackTheirVarParameters) {
    RegisterClasses({TEdit::StaticClass()});
    std::ofstream(dir_.file("Unit2.pas")) << kUnit2;
    std::ofstream(dir_.file("Unit2.dfm")) << kUnit2Form;
    interpreter_.Pas()->SetText("unit Report;\r\nuses Unit2;\r\nfunction MakeForm: Variant;\r\n"
                                "begin\r\n  Result := TForm2.Create(nil);\r\nend;\r\nend.");
    const std::unique_ptr<TKpInterpreterForm> form(MakeForm());
    ASSERT_NE(form, nullptr);
    auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Edit1"));
    ASSERT_NE(edit, nullptr);

    Word key = 65;
    // The handlers are called directly through the event properties, with no window messages. Key
    // 65 is zeroed, while 66 comes back unchanged.
    edit->OnKeyDown()(edit, key, TShiftState{});
    EXPECT_EQ(key, 0);
    key = 66;
    edit->OnKeyDown()(edit, key, TShiftState{ssShift});
    EXPECT_EQ(key, 66);

    char typed = 'a';
    edit->OnKeyPress()(edit, typed);
    // A string assigned to a Char var parameter comes back as its first character. The empty
    // string comes back as '\0'.
    EXPECT_EQ(typed, 'x');
    typed = 'e';
    edit->OnKeyPress()(edit, typed);
    EXPECT_EQ(typed, '\0');

    edit->OnMouseDown()(edit, mbRight, TShiftState{ssShift}, 7, 9);
    // mbRight arrives as 1, followed by X, Y and the VarType the script sees for Button.
    EXPECT_EQ(form->Caption(), "1 7 9 17");

    bool accept = false;
    edit->OnDragOver()(edit, nullptr, 10, 0, dsDragMove, accept);
    EXPECT_TRUE(accept);
    // The same variable goes from true back to false, so the result is written back either way,
    // not only when it becomes true.
    edit->OnDragOver()(edit, nullptr, 2, 0, dsDragMove, accept);
    EXPECT_FALSE(accept);
}

// The owner-draw procedure paints the item, then changes its own Rect, which does not reach the
// caller. The scroll procedure acts only on ScrollCode 2, adding 10. The mouse procedure appends
// ",L" only when Shift is exactly [ssLeft]. The drag-over procedure accepts only ListBox1 as the
// source.
const char* const kUnit3 =
    "unit Unit3;\n"
    "interface\n"
    "uses Windows, Forms, Controls, StdCtrls;\n"
    "type\n"
    "  TForm3 = class(TForm)\n"
    "    ListBox1: TListBox;\n"
    "    ScrollBar1: TScrollBar;\n"
    "    Edit1: TEdit;\n"
    "    Button1: TButton;\n"
    "    Label1: TLabel;\n"
    "  end;\n"
    "implementation\n"
    "procedure TForm3.ListBox1MeasureItem(Control: TWinControl; Index: Integer; var Height: Integer);\n"
    "begin Height := 30; end;\n"
    "procedure TForm3.ListBox1DrawItem(Control: TWinControl; Index: Integer; Rect: TRect; State: TOwnerDrawState);\n"
    "begin\n"
    "  ListBox1.Canvas.Brush.Color := $E0E0FF; ListBox1.Canvas.FillRect(Rect);\n"
    "  ListBox1.Canvas.Font.Color := $800000; ListBox1.Canvas.TextOut(Rect.Left + 4, Rect.Top + 8, ListBox1.Items.Strings[Index]);\n"
    "  Rect.Left := 500;\n"
    "end;\n"
    "procedure TForm3.ScrollBar1Scroll(Sender: TObject; ScrollCode: TScrollCode; var ScrollPos: Integer);\n"
    "begin if ScrollCode = 2 then begin Label1.Caption := '上翻'; ScrollPos := ScrollPos + 10; end; end;\n"
    "procedure TForm3.Edit1KeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);\n"
    "begin if Key = 65 then Key := 0; end;\n"
    "procedure TForm3.Edit1KeyPress(Sender: TObject; var Key: Char);\n"
    "begin Key := 'xyz'; end;\n"
    "procedure TForm3.Button1MouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);\n"
    "var S: string;\n"
    "begin S := IntToStr(Button) + ',' + IntToStr(X) + ',' + IntToStr(Y); if Shift = [ssLeft] then S := S + ',L'; Label1.Caption := S; end;\n"
    "procedure TForm3.Edit1DragOver(Sender, Source: TObject; X, Y: Integer; State: TDragState; var Accept: Boolean);\n"
    "begin Accept := Source = ListBox1; end;\n"
    "procedure TForm3.Edit1DragDrop(Sender, Source: TObject; X, Y: Integer);\n"
    "begin Label1.Caption := '拖到 ' + IntToStr(X) + ',' + IntToStr(Y); end;\n"
    "end.\n";

// lbOwnerDrawVariable makes the list ask for each item's height. dmAutomatic lets a press on the
// list start a drag.
const char* const kUnit3Form =
    "object Form3: TForm3\n"
    "  Caption = 'Form3'\n"
    "  Left = 40\n"
    "  Top = 40\n"
    "  Width = 360\n"
    "  Height = 260\n"
    "  object ListBox1: TListBox\n"
    "    Left = 10\n"
    "    Top = 10\n"
    "    Width = 180\n"
    "    Height = 150\n"
    "    DragMode = dmAutomatic\n"
    "    Style = lbOwnerDrawVariable\n"
    "    OnMeasureItem = ListBox1MeasureItem\n"
    "    OnDrawItem = ListBox1DrawItem\n"
    "  end\n"
    "  object ScrollBar1: TScrollBar\n"
    "    Left = 10\n"
    "    Top = 170\n"
    "    Width = 180\n"
    "    Height = 17\n"
    "    OnScroll = ScrollBar1Scroll\n"
    "  end\n"
    "  object Edit1: TEdit\n"
    "    Left = 200\n"
    "    Top = 10\n"
    "    Width = 140\n"
    "    Height = 21\n"
    "    Text = '返修单号'\n"
    "    OnKeyDown = Edit1KeyDown\n"
    "    OnKeyPress = Edit1KeyPress\n"
    "    OnDragOver = Edit1DragOver\n"
    "    OnDragDrop = Edit1DragDrop\n"
    "  end\n"
    "  object Button1: TButton\n"
    "    Left = 200\n"
    "    Top = 40\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Caption = '确定'\n"
    "    OnMouseDown = Button1MouseDown\n"
    "  end\n"
    "  object Label1: TLabel\n"
    "    Left = 200\n"
    "    Top = 75\n"
    "    Caption = '客户姓名'\n"
    "  end\n"
    "end\n";

// The form of Unit3, its unit and form file written beside the others.
class ScriptForm3 : public ScriptForms {
protected:
    // The unit files are written at each call, into the folder SetUp made current.
    TKpInterpreterForm* MakeForm3() {
        std::ofstream(dir_.file("Unit3.pas")) << kUnit3;
        // Form files are UTF-8 text; this source's literals are ANSI.
        std::ofstream(dir_.file("Unit3.dfm")) << AnsiToUtf8(kUnit3Form);
        interpreter_.Pas()->SetText("unit Report;\r\nuses Unit3;\r\nfunction MakeForm: Variant;\r\n"
                                    "begin\r\n  Result := TForm3.Create(nil);\r\nend;\r\nend.");
        return MakeForm();
    }
};

// Owner-draw and scroll events of standard controls reach the script; the
// height and position come back, the drawing rectangle is the script's copy.
TEST_F(ScriptForm3, StandardControlEventsHandBackHeightAndPosition) {
    const std::unique_ptr<TKpInterpreterForm> form(MakeForm3());
    ASSERT_NE(form, nullptr);
    auto* list = dynamic_cast<TListBox*>(form->FindComponent("ListBox1"));
    auto* bar = dynamic_cast<TScrollBar*>(form->FindComponent("ScrollBar1"));
    ASSERT_TRUE(list && bar);
    int height = 16;
    list->OnMeasureItem()(list, 3, height);
    EXPECT_EQ(height, 30);
    int position = 5;
    // scPageUp arrives as the script's ScrollCode 2, so position 5 comes back as 5 + 10 = 15.
    bar->OnScroll()(bar, scPageUp, position);
    EXPECT_EQ(position, 15);
}

// The same form shown and used: owner-drawn items 30 pixels high painted
// by the script, keys stopped and changed, a click read, a page scrolled.
TEST_F(ScriptForm3, AScriptFormAnswersSyntheticInput) {
    const std::unique_ptr<TKpInterpreterForm> form(MakeForm3());
    ASSERT_NE(form, nullptr);
    auto* list = dynamic_cast<TListBox*>(form->FindComponent("ListBox1"));
    auto* bar = dynamic_cast<TScrollBar*>(form->FindComponent("ScrollBar1"));
    auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Edit1"));
    auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
    ASSERT_TRUE(list && bar && edit && button && label);
    // The items are added before Show, so the first paint measures and draws them.
    for (const char* item : {"华为 P30", "小米 9", "OPPO R17"}) list->Items()->Add(item);
    form->Show();
    ProcessMessages();
    const TRect second = list->ItemRect(1);
    EXPECT_EQ(second.bottom - second.top, 30);

    edit->SetFocus();
    edit->SetText("");
    ProcessMessages();
    // A's KeyDown zeroes the key, so no character follows it. B's KeyPress replaces 'b' with the
    // first character of 'xyz', so the edit ends with the single "x".
    for (const auto& [key, text] : {std::pair{'A', "a"}, std::pair{'B', "b"}}) {
        SimulateKey(key, true, text);
        SimulateKey(key, false);
        ProcessMessages();
    }
    EXPECT_EQ(edit->Text(), "x");

    // A left-button press at (7,9) gives button 0 and Shift [ssLeft], hence "0,7,9,L".
    SimulateClick(button->Handle(), POINT{7, 9});
    ProcessMessages();
    EXPECT_EQ(label->Caption(), "0,7,9,L");

    bar->SetPosition(50);
    // The caption shows the script's ScrollCode 2 branch ran. The position is only checked to be
    // above 0, because the platform decides the page step.
    SimulateClick(bar->Handle(), POINT{20, bar->Height() / 2});
    ProcessMessages();
    EXPECT_EQ(label->Caption(), "上翻");
    EXPECT_GT(bar->Position(), 0);
    ProcessMessages();

    // An item dragged from the list onto the edit, which the script's
    // drag-over procedure lets take the drop.
    SimulateMouseButton(list->Handle(), POINT{20, 20}, VK_LBUTTON, true);
    SimulateMouseMove(edit->Handle(), POINT{30, 8});
    SimulateMouseButton(edit->Handle(), POINT{30, 8}, VK_LBUTTON, false);
    ProcessMessages();
    EXPECT_EQ(label->Caption(), "拖到 30,8");
    // The screenshot folder as seen from where the test started (the units' folder is current now).
    const std::filesystem::path shots = previousDir_ / ScreenshotDir();
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), (shots / "script_controls.png").string()));
}

// Take frees the control and appends "freed ", or appends the class name of the exception that
// stopped it.
const char* const kUnit4 =
    "unit Unit4;\n"
    "interface\n"
    "uses Windows, Forms, StdCtrls;\n"
    "type\n"
    "  TForm4 = class(TForm)\n"
    "  end;\n"
    "implementation\n"
    "procedure Take(Form: TForm; Control: TObject);\n"
    "begin\n"
    "  try Control.Free; Form.Caption := Form.Caption + 'freed '; except\n"
    "    on E: Exception do Form.Caption := Form.Caption + E.ClassName + ' '; end;\n"
    "end;\n"
    "procedure TForm4.FormKeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);\n"
    "begin Take(Self, Edit1); end;\n"
    "procedure TForm4.FormKeyPress(Sender: TObject; var Key: Char);\n"
    "begin Take(Self, Edit1); end;\n"
    "procedure TForm4.Edit1KeyPress(Sender: TObject; var Key: Char);\n"
    "begin Take(Self, Edit2); end;\n"
    "end.\n";

// KeyPreview makes the form's key handlers run before Edit1's own.
const char* const kUnit4Form =
    "object Form4: TForm4\n"
    "  Caption = ''\n"
    "  KeyPreview = True\n"
    "  OnKeyDown = FormKeyDown\n"
    "  OnKeyPress = FormKeyPress\n"
    "  object Edit1: TEdit\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    OnKeyPress = Edit1KeyPress\n"
    "  end\n"
    "  object Edit2: TEdit\n"
    "    Left = 8\n"
    "    Top = 40\n"
    "  end\n"
    "end\n";

// A form previews the keys of its controls: a handler of the preview that
// frees the control the key is typed into gets an error, and the control
// takes the key after it; one another control's handler frees goes.
TEST_F(ScriptForms, AKeyPreviewCannotFreeTheControlTheKeyGoesTo) {
    std::ofstream(dir_.file("Unit4.pas")) << kUnit4;
    std::ofstream(dir_.file("Unit4.dfm")) << kUnit4Form;
    interpreter_.Pas()->SetText("unit Report;\r\nuses Unit4;\r\nfunction MakeForm: Variant;\r\n"
                                "begin\r\n  Result := TForm4.Create(nil);\r\nend;\r\nend.");
    const std::unique_ptr<TKpInterpreterForm> form(MakeForm());
    ASSERT_NE(form, nullptr);
    auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Edit1"));
    ASSERT_NE(edit, nullptr);
    form->Show();
    edit->SetFocus();
    edit->SetText("");
    ProcessMessages();
    SimulateKey('A', true, "a");
    SimulateKey('A', false);
    ProcessMessages();
    // Typing 'a' into Edit1 runs three handlers. The form's KeyDown and then its KeyPress each try
    // to free Edit1 and get EInvalidOperation. Edit1's KeyPress then frees Edit2. Edit1 survives
    // and still takes the character.
    EXPECT_EQ(form->Caption(), "EInvalidOperation EInvalidOperation freed ");
    EXPECT_EQ(form->FindComponent("Edit1"), edit);
    EXPECT_EQ(form->FindComponent("Edit2"), nullptr);
    EXPECT_EQ(edit->Text(), "a");
}

}  // namespace

// Every separate editor type opens its control over the cell with the cell's
// value, and the control's value goes back into the cell as the type reads
// it; the combos take the grid's look.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "grid_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/typedtext.h"
#include "stringgrid/BavRichEdit.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/GridEditors.h"
#include "platform/win/testseams.h"
#include "tests/platform/win/window_fixture.h"

namespace {

class EditorTypesTest : public EditingGridTest {
protected:
    void SetUp() override {
        EditingGridTest::SetUp();
        grid->SetColCount(3);
        grid->SetRowCount(3);
        grid->SetColWidths(1, 120);
        for (TGridCombo* combo : {grid->Editors()->Combo()}) {
            combo->Items()->Add("one");
            combo->Items()->Add("two");
        }
        grid->Editors()->UniCombo()->WideItems()->Add(u"一");
        grid->Editors()->UniCombo()->WideItems()->Add(u"中文");
    }
    TGridEditors* Editors() const { return grid->Editors(); }
};

TEST_F(EditorTypesTest, EachTypeOpensItsControlOverTheCellAndReadsItBack) {
    const TDateTime day = EncodeDate(2026, 1, 2), time = EncodeTime(10, 20, 30, 0);
    struct Case {
        TEditorType type;
        AnsiString cell;
        AnsiString opened;  // the control's text, when it shows the cell's
        std::function<void()> change;
        std::function<bool(const AnsiString&)> stored;
    };
    const auto equals = [](const AnsiString& expected) {
        return [expected](const AnsiString& cell) { return cell == expected; };
    };
    const auto wide = [this](const WideString& expected) {
        return [this, expected](const AnsiString&) { return grid->GetWideCell(1, 1) == expected; };
    };
    const auto setWide = [this](TEditorType type) {
        return [this, type] { SetWideText(Editors()->ControlOf(type), u"中文"); };
    };
    const Case cases[] = {
        {edSpinEdit, "7", "7", [&] { Editors()->Spin()->SetValue(9); }, equals("9")},
        // Read back in the grid's FloatFormat ("%.2f").
        {edFloatSpinEdit, "1.5", "", [&] { Editors()->Spin()->UpClick(); }, equals("1.60")},
        {edTimeSpinEdit, TimeToStr(time), TimeToStr(time), [&] { Editors()->Spin()->SetText(TimeToStr(time / 2)); },
         equals(TimeToStr(time / 2))},
        {edDateSpinEdit, DateToStr(day), "", [&] { Editors()->Spin()->SetDateValue(day + 1); },
         equals(DateToStr(day + 1))},
        {edComboEdit, "one", "one", [&] { Editors()->Combo()->SetText("three"); }, equals("three")},
        {edComboList, "one", "one", [&] { Editors()->Combo()->SetItemIndex(1); }, equals("two")},
        {edEditBtn, "x", "x", [&] { Editors()->EditBtn()->SetText("y"); }, equals("y")},
        {edNumericEditBtn, "12", "12", [&] { Editors()->EditBtn()->SetText("13"); }, equals("13")},
        {edFloatEditBtn, "1.5", "1.5", [&] { Editors()->EditBtn()->SetText("2.5"); }, equals("2.5")},
        {edUnitEditBtn, "12.5 kg", "12.5",
         [&] {
             Editors()->UnitEditBtn()->SetText("3");
             Editors()->UnitEditBtn()->SetUnitID("m");
         },
         equals("3m")},
        {edCheckBox, "c", "c", [&] { Editors()->CheckBox()->SetChecked(true); }, equals("c")},
        {edButton, "b", "b", [] {}, equals("b")},
        {edDateEdit, DateToStr(day), DateToStr(day), [&] { Editors()->DatePicker()->SetDate(day + 2); },
         equals(DateToStr(day + 2))},
        {edDateEditUpDown, DateToStr(day), DateToStr(day), [&] { Editors()->DatePicker()->SetDate(day + 3); },
         equals(DateToStr(day + 3))},
        {edTimeEdit, TimeToStr(time), TimeToStr(time), [&] { Editors()->DatePicker()->SetTime(time / 2); },
         equals(TimeToStr(time / 2))},
        {edRichEdit, "plain", "plain", [&] { grid->EditingRichEdit()->SetText("rich"); },
         [](const AnsiString& cell) { return cell.rfind("{\\rtf", 0) == 0 && cell.find("rich") != AnsiString::npos; }},
        {edUniEdit, "a", "a", setWide(edUniEdit), wide(u"中文")},
        {edUniMemo, "a", "a", setWide(edUniMemo), wide(u"中文")},
        {edUniEditBtn, "a", "a", setWide(edUniEditBtn), wide(u"中文")},
        {edUniComboEdit, "a", "a", setWide(edUniComboEdit), wide(u"中文")},
        {edUniComboList, "一", "一", [&] { Editors()->UniCombo()->SetItemIndex(1); }, wide(u"中文")},
    };
    const TRect cell = grid->CellRect(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        EditAs(c.type);
        grid->SetCells(1, 1, c.cell);
        grid->FocusCell(1, 1, true);
        grid->SetFocus();
        Key(VK_F2);
        TWinControl* control = Editors()->ControlOf(c.type);
        ASSERT_TRUE(control);
        ASSERT_TRUE(control->Visible());
        EXPECT_TRUE(grid->EditorActive());
        EXPECT_GE(control->Left(), cell.left - 1);
        EXPECT_LE(control->Left(), cell.left + 4);
        EXPECT_GE(control->Top(), cell.top - 1);
        EXPECT_LE(control->Top(), cell.top + 4);
        if (!c.opened.empty() && c.type != edCheckBox && c.type != edButton) {
            EXPECT_EQ(WindowTextOf(control->Handle()).substr(0, c.opened.size()), c.opened);
        }
        c.change();
        grid->HideCellEditor();
        EXPECT_FALSE(control->Visible());
        EXPECT_FALSE(grid->EditorActive());
        EXPECT_TRUE(c.stored(grid->Cells(1, 1))) << grid->Cells(1, 1);
    }
}

// Whatever kind of control edits the cell, its value loaded anew while it
// holds a change of the clerk's is a lost typed text, reported once; one
// loaded anew unchanged loses nothing.
TEST_F(EditorTypesTest, EveryControlLoadedAnewOverAChangeReportsTheLoss) {
    static int lost = 0;
    const TTypedTextLostHandler watch = SetTypedTextLostHandler([](const char*) { ++lost; });
    const struct {
        TEditorType type;
        std::function<void()> change;
    } cases[] = {
        {edSpinEdit, [&] { Editors()->Spin()->SetValue(9); }},
        {edComboEdit, [&] { Editors()->Combo()->SetText("three"); }},
        {edComboList, [&] { Editors()->Combo()->SetItemIndex(1); }},
        {edEditBtn, [&] { Editors()->EditBtn()->SetText("y"); }},
        {edDateEdit, [&] { Editors()->DatePicker()->SetDate(EncodeDate(2026, 1, 4)); }},
        {edUniMemo, [&] { SetWideText(Editors()->UniMemo(), u"中文"); }},
    };
    for (const auto& c : cases) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(std::to_string(int(c.type)) + (changed ? " changed" : " unchanged"));
            EditAs(c.type);
            grid->SetCells(1, 1, c.type == edDateEdit ? DateToStr(EncodeDate(2026, 1, 2)) : AnsiString("one"));
            grid->FocusCell(1, 1, true);
            grid->SetFocus();
            Key(VK_F2);
            ASSERT_TRUE(Editors()->ControlOf(c.type)->Visible());
            if (changed) c.change();
            lost = 0;
            Editors()->Reload(c.type, 1, 1, grid->Cells(1, 1));
            EXPECT_EQ(lost, changed ? 1 : 0);
            Key(VK_ESCAPE);
            grid->HideCellEditor();
        }
    }
    SetTypedTextLostHandler(watch);
}

// A control left without a change, or by Esc after one, stores nothing:
// the cell keeps its own text, where the control showed a number, a date
// or a list item in place of a text it cannot hold, the text without its
// tags, or a wide text only in part. Up and Down leave the text editors;
// in the others they change the value.
TEST_F(EditorTypesTest, AControlLeftWithoutAChangeKeepsTheCellsOwnText) {
    const TEditorType textEditors[] = {edComboEdit,   edEditBtn, edNumericEditBtn, edFloatEditBtn,
                                       edUnitEditBtn, edUniEdit, edUniEditBtn};
    const TEditorType valueEditors[] = {edSpinEdit,       edFloatSpinEdit, edTimeSpinEdit, edDateSpinEdit,
                                        edComboList,      edDateEdit,      edDateEditUpDown, edTimeEdit,
                                        edUniComboEdit,   edUniComboList,  edUniMemo,        edRichEdit};
    const AnsiString texts[] = {"", "待定", "<b>粗</b>体", "7", WideToCellText(u"\U00020000\U0001F600")};
    struct Exit {
        const char* name;
        std::function<void()> leave;
    };
    const Exit exits[] = {
        {"Esc", [] { Key(VK_ESCAPE); }},
        {"Tab", [] { Key(VK_TAB); }},
        {"Enter", [] { Key(VK_RETURN); }},
        {"a click on another cell",
         [this] {
             const TRect other = grid->CellRect(2, 2);
             SimulateClick(grid->Handle(), {(other.left + other.right) / 2, (other.top + other.bottom) / 2});
             ProcessMessages();
         }},
        {"HideCellEditor", [this] { grid->HideCellEditor(); }},
        {"a change, then Esc",
         [this] {
             TWinControl* control = Editors()->ControlOf(grid->CurrentEditorType());
             if (control == Editors()->Spin())
                 Editors()->Spin()->SetValue(3);
             else if (control == Editors()->Combo())
                 Editors()->Combo()->SetItemIndex(1);
             else if (control == Editors()->DatePicker())
                 Editors()->DatePicker()->SetDate(EncodeDate(2020, 1, 2));
             else if (control == Editors()->UniCombo())
                 Editors()->UniCombo()->SetItemIndex(1);
             else
                 Key('Q', "Q");
             Key(VK_ESCAPE);
         }},
        {"Up", [] { Key(VK_UP); }},
        {"Down", [] { Key(VK_DOWN); }},
    };
    auto leaveEach = [&](TEditorType type, const std::vector<const Exit*>& roads) {
        for (const AnsiString& text : texts)
            for (const Exit* exit : roads) {
                EditAs(type);
                grid->SetCells(1, 1, text);
                grid->FocusCell(1, 1, true);
                grid->SetFocus();
                ProcessMessages();
                Key(VK_F2);
                ASSERT_TRUE(grid->EditorActive()) << int(type);
                exit->leave();
                if (grid->EditorActive()) grid->HideCellEditor();
                EXPECT_EQ(grid->Cells(1, 1), text) << "type " << int(type) << ", left by " << exit->name;
            }
    };
    std::vector<const Exit*> all;
    for (const Exit& exit : exits) all.push_back(&exit);
    for (TEditorType type : textEditors) leaveEach(type, all);
    // Enter types a line break into the rich edit and the memo, and Esc does
    // not leave the rich edit.
    const std::vector<const Exit*> keys(all.begin(), all.end() - 2);
    std::vector<const Exit*> memoKeys = keys;
    std::erase(memoKeys, &exits[2]);
    for (TEditorType type : valueEditors)
        leaveEach(type, type == edRichEdit  ? std::vector<const Exit*>{&exits[1], &exits[3], &exits[4]}
                        : type == edUniMemo ? memoKeys
                                            : keys);
}

// The grid's window made anew (a property that needs a new one) while a
// control holds what the clerk typed: the control shows it still, and it
// goes into its cell when the control closes.
TEST_F(EditorTypesTest, AControlKeepsItsTypedTextWhenTheGridsWindowIsMadeAnew) {
    form->Show();
    for (const TEditorType type : {edComboEdit, edEditBtn, edUniEdit, edSpinEdit}) {
        SCOPED_TRACE(int(type));
        grid->SetOnGetEditorType([type](TObject*, int, int, TEditorType& editor) { editor = type; });
        grid->SetCells(1, 1, "5");
        grid->FocusCell(1, 1, true);
        grid->SetFocus();
        ProcessMessages();
        SimulateTyping("42");
        ProcessMessages();
        ASSERT_TRUE(grid->EditorActive());
        grid->SetBorderStyle(grid->BorderStyle() == bsNone ? bsSingle : bsNone);
        ProcessMessages();
        grid->HideCellEditor();
        EXPECT_EQ(CellTextToWide(grid->Cells(1, 1)), WideString(u"42"));
    }
}

TEST_F(EditorTypesTest, ScrollingClosesASeparateEditorAndKeepsItsValue) {
    grid->SetRowCount(40);
    for (TEditorType type : {edSpinEdit, edNormal}) {
        SCOPED_TRACE(int(type));
        EditAs(type);
        grid->SetTopRow(1);
        grid->SetCells(1, 2, "7");
        grid->FocusCell(1, 2, true);
        grid->SetFocus();
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive());
        if (type == edSpinEdit) Editors()->Spin()->SetValue(9);
        grid->SetTopRow(10);
        EXPECT_EQ(grid->EditorActive(), type == edNormal) << "only the in-place editor scrolls with its cell";
        if (type == edSpinEdit) {
            EXPECT_EQ(grid->Cells(1, 2), "9");
        }
        grid->HideCellEditor();
    }
}

// The height of the text shown in the cell's font colour inside `area` of
// the grid's client area, its editor included; 0 without any.
int TextInkHeight(TBavStringGrid* grid, const TRect& area) {
    ProcessMessages();
    const std::vector<COLORREF> pixels = ShownClientPixels(grid->Handle(), area);
    const COLORREF ink = ColorToRGB(clFuchsia);
    const int width = area.right - area.left;
    int first = -1, last = -1;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] == ink) {
            const int y = int(i) / width;
            if (first < 0) first = y;
            last = y;
        }
    return first < 0 ? 0 : last - first + 1;
}

// The pixel height of the font a window draws its text with.
int WindowFontHeight(HWND window) {
    LOGFONT font{};
    GetObject(HGDIOBJ(SendMessage(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return std::abs(int(font.lfHeight));
}

// An editor opened in a zoomed grid shows its text as large as the cell
// showed it: editing does not shrink the text. Where the editor shows its
// text in the cell's colour, unselected, the text's pixels are measured.
TEST_F(EditorTypesTest, EditorsShowTheZoomedCellsTextAtItsSize) {
    grid->Zoom(6);
    grid->SetColWidths(1, 200);
    TFont zoomed;
    zoomed.Assign(grid->Font());
    zoomed.SetSize(grid->Font()->Size() + 6);
    // The cell below shows the text as a cell not being edited does.
    for (int row : {1, 2}) grid->GetCellProperties(1, row)->SetFontColor(clFuchsia);
    const AnsiString date = DateToStr(EncodeDate(2026, 8, 28));
    const struct {
        TEditorType type;
        AnsiString text;
        bool measured;
    } cases[] = {{edNormal, "8868", false},   {edSpinEdit, "8868", true},  {edComboEdit, "8868", false},
                 {edComboList, "8868", false}, {edEditBtn, "8868", false}, {edCheckBox, "8868", false},
                 {edDateEdit, date, true},      {edDateSpinEdit, date, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        Editors()->Combo()->Items()->Clear();
        Editors()->Combo()->Items()->Add(c.text);
        for (int row : {1, 2}) grid->SetCells(1, row, c.text);
        EditAs(c.type);
        grid->FocusCell(1, 1, true);
        grid->SetFocus();
        const int shown = TextInkHeight(grid, grid->CellRect(1, 2));
        ASSERT_GT(shown, 0);
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive());
        TWinControl* control = c.type == edNormal ? grid->InplaceEditor() : Editors()->ControlOf(c.type);
        ASSERT_TRUE(control);
        EXPECT_EQ(WindowFontHeight(control->Handle()), std::abs(zoomed.Height()));
        const TRect editor(control->Left(), control->Top(), control->Left() + control->Width(),
                           control->Top() + control->Height());
        if (c.measured) {
            EXPECT_GE(TextInkHeight(grid, editor), shown - 1) << "the cell's text was " << shown << " pixels high";
        }
        grid->HideCellEditor();
    }
}

// The soft looks show the combo editors flat with an etched button, the
// others in the platform's 3D look.
TEST_F(EditorTypesTest, CombosTakeTheGridsLook) {
    const struct {
        TGridLook look;
        bool flat;
    } cases[] = {{glStandard, false}, {glSoft, true}, {glClassic, false},
                 {glQuarn, true},     {glXP, true},   {glListView, true}};
    for (const auto& c : cases) {
        grid->SetLook(c.look);
        for (TEditorType type : {edComboEdit, edUniComboList}) {
            EditAs(type);
            grid->FocusCell(1, 1, true);
            grid->SetFocus();
            Key(VK_F2);
            auto* look = dynamic_cast<TFlatComboLook*>(Editors()->ControlOf(type));
            ASSERT_TRUE(look);
            EXPECT_EQ(look->Flat(), c.flat) << int(c.look);
            EXPECT_EQ(look->Etched(), c.flat) << int(c.look);
            grid->HideCellEditor();
        }
    }
}

}  // namespace

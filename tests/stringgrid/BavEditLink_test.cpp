// An application's edit control linked to edCustom cells, in place and in
// pop-up forms, through synthetic keys; the overlay edit; wide cell text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "edit_link_fixture.h"
#include "grid_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavEditLink.h"
#include "stringgrid/BavOptions.h"
#include "stringgrid/BavUtil.h"

namespace {

// Every test starts with a 4 by 4 grid whose cells edit as edCustom through one TEditControlLink
// created with the form as its owner, and with (1,1) focused, so F2 opens the link's control on
// that cell.
class EditLinkTest : public EditingGridTest {
protected:
    void SetUp() override {
        EditingGridTest::SetUp();
        grid->SetColCount(4);
        grid->SetRowCount(4);
        EditAs(edCustom);
        link = new TEditControlLink(form);
        grid->SetEditLink(link);
        grid->FocusCell(1, 1, true);
        // Handles the messages the focus change queued, so the first synthetic key is handled
        // after it.
        ProcessMessages();
    }
    // The link edits on a pop-up form of 120 by 30 pixels.
    void PopUp() {
        link->SetEditStyle(esPopup);
        link->SetPopupWidth(120);
        link->SetPopupHeight(30);
    }
    // Installed on the grid in SetUp; tests swap other links in with SetEditLink and back again.
    TEditControlLink* link = nullptr;
};

TEST_F(EditLinkTest, InPlaceEditCommitsAndKeysFollowTheWantFlags) {
    grid->SetCells(1, 1, "old");
    Key(VK_F2);
    ASSERT_TRUE(link->edit && link->edit->Focused());
    EXPECT_EQ(link->edit->Text(), "old");
    EXPECT_EQ(link->Grid(), grid);
    EXPECT_EQ(link->EditCell(), (TGridCoord{1, 1}));
    // The in-place control is laid over the cell: its left edge equals the cell rectangle's.
    EXPECT_EQ(link->edit->Left(), grid->CellRect(1, 1).left);
    link->edit->SetText("new");
    // Without WantKeyUpDown, Down commits "new" to (1,1) and moves the current cell to row 2.
    Key(VK_DOWN);
    EXPECT_EQ(grid->Cells(1, 1), "new");
    EXPECT_EQ(grid->Row(), 2) << "Down leaves the cell through the grid";
    EXPECT_TRUE(grid->Focused());

    // From here the current cell is (1,2), which starts empty; with the flag set, Up stays in the
    // control and the row stays 2.
    link->SetWantKeyUpDown(true);
    Key(VK_F2);
    Key(VK_UP);
    EXPECT_TRUE(link->edit->Focused()) << "the control keeps Up";
    EXPECT_EQ(grid->Row(), 2);
    Key(VK_HOME);
    EXPECT_TRUE(link->edit->Focused()) << "Home is never the link's";
    link->edit->SetText("changed");
    Key(VK_ESCAPE);
    EXPECT_EQ(grid->Cells(1, 2), "") << "Esc puts the starting text back";
    EXPECT_TRUE(grid->Focused());
}

TEST_F(EditLinkTest, WithGoTabsTheLinkedControlTakesTabAndArrowsThroughTheGrid) {
    Key(VK_F2);
    ASSERT_TRUE(link->edit && link->edit->Focused());
    // The control's own answer, kept to check that closing the control gives it its own procedure
    // back.
    const LRESULT own = SendMessage(link->edit->Handle(), WM_GETDLGCODE, 0, 0);
    EXPECT_NE(own, LRESULT(DLGC_WANTARROWS | DLGC_WANTTAB)) << "without goTabs the control answers itself";
    TGridOptions options = grid->Options();
    options.Include(goTabs);
    grid->SetOptions(options);
    // Once goTabs is set, the open control answers exactly DLGC_WANTARROWS | DLGC_WANTTAB, so Tab
    // and the arrows come to it as keys.
    EXPECT_EQ(SendMessage(link->edit->Handle(), WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS | DLGC_WANTTAB));
    EXPECT_EQ(SendMessage(link->edit->Handle(), WM_GETTEXTLENGTH, 0, 0), LRESULT(link->edit->Text().size()))
        << "other messages reach the control's own procedure";
    link->edit->SetText("tabbed");
    // Tab stores "tabbed" in (1,1), closes the control and moves to column 2.
    Key(VK_TAB);
    EXPECT_EQ(grid->Cells(1, 1), "tabbed");
    EXPECT_EQ(grid->Col(), 2) << "Tab leaves the cell through the grid";
    EXPECT_EQ(SendMessage(link->edit->Handle(), WM_GETDLGCODE, 0, 0), own)
        << "the closed control has its own procedure back";
}

TEST_F(EditLinkTest, PopupFormsAtTheCellOrAPointAndTwoLinksInTurn) {
    link->SetEditStyle(esPopup);
    link->SetPopupWidth(120);
    link->SetPopupHeight(40);
    // With no PopupLeft or PopupTop set, the pop-up form sits at the cell's top-left corner,
    // converted to screen coordinates.
    Key(VK_F2);
    ASSERT_NE(link->PopupForm(), nullptr);
    POINT corner{grid->CellRect(1, 1).left, grid->CellRect(1, 1).top};
    ClientToScreen(grid->Handle(), &corner);
    EXPECT_EQ(link->PopupForm()->Left(), corner.x);
    EXPECT_EQ(link->PopupForm()->Top(), corner.y);
    EXPECT_EQ(link->PopupForm()->Name(), "gridform");
    link->edit->SetText("p1");
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), "p1");

    // A second pop-up link with PopupLeft 30 and PopupTop 40 places its form at exactly those
    // coordinates, not at the cell (2,2).
    auto* second = new TEditControlLink(form);
    second->SetEditStyle(esPopup);
    second->SetPopupLeft(30);
    second->SetPopupTop(40);
    second->SetPopupWidth(100);
    second->SetPopupHeight(30);
    // Kept to check that switching links frees neither link's form and that link reuses this one.
    TForm* firstForm = link->PopupForm();
    grid->SetEditLink(second);
    grid->FocusCell(2, 2, true);
    Key(VK_F2);
    ASSERT_NE(second->PopupForm(), nullptr);
    EXPECT_NE(second->PopupForm(), firstForm);
    EXPECT_EQ(second->PopupForm()->Left(), 30);
    EXPECT_EQ(second->PopupForm()->Top(), 40);
    EXPECT_EQ(link->PopupForm(), firstForm) << "another link's form is never freed";
    second->edit->SetText("p2");
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(2, 2), "p2");

    // Back on the first link, (1,2) is edited on the same form it made for (1,1).
    grid->SetEditLink(link);
    grid->FocusCell(1, 2, true);
    Key(VK_F2);
    EXPECT_EQ(link->PopupForm(), firstForm) << "each link reuses its own form";
    link->edit->SetText("again");
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 2), "again");
}

// A linked control, in place or on its pop-up form, left without a change
// stores nothing: the cell keeps the tags and the wide text the control
// showed only in part.
TEST_F(EditLinkTest, AControlLeftWithoutAChangeKeepsTheCellsOwnText) {
    // Cell texts the control may show only in part: tagged text, two characters outside the Basic
    // Multilingual Plane turned to cell text by WideToCellText, and plain Chinese.
    const AnsiString texts[] = {"<b>粗</b>体", WideToCellText(u"\U00020000\U0001F600"), "待定"};
    const struct {
        const char* name;
        int vk;
    } exits[] = {{"Enter", VK_RETURN}, {"Down", VK_DOWN}, {"Esc", VK_ESCAPE}, {"HideCellEditor", 0}};
    // 2 styles × 3 texts × 4 exits make 24 runs, each putting its text back in (1,1) first.
    for (const TEditStyle style : {esInplace, esPopup}) {
        link->SetEditStyle(style);
        for (const AnsiString& text : texts)
            for (const auto& exit : exits) {
                grid->SetCells(1, 1, text);
                grid->FocusCell(1, 1, true);
                // Returns the focus to the grid, so F2 reaches it whatever the previous exit did
                // with the focus.
                grid->SetFocus();
                Key(VK_F2);
                ASSERT_TRUE(link->edit && link->edit->Focused());
                if (exit.vk)
                    Key(exit.vk);
                else
                    grid->HideCellEditor();
                EXPECT_EQ(grid->Cells(1, 1), text) << (style == esPopup ? "pop-up, " : "in place, ") << exit.name;
            }
    }
}

// A pop-up edit that ended (Enter, Esc, the grid closing it) leaves its
// form nothing to store when the form goes as the user moves on, by a
// click or by code, and the grid's own editor nothing stale: the next cell
// keeps its text, the cell edited the value it was given.
TEST_F(EditLinkTest, APopupEditThatEndedStoresNothingWhenItsFormGoes) {
    PopUp();
    const struct {
        const char* name;
        std::function<void()> end;
        const char* stored;
    } ends[] = {{"Enter", [] { Key(VK_RETURN); }, "甲改"},
                {"Esc", [] { Key(VK_ESCAPE); }, "甲"},
                {"HideCellEditor", [this] { grid->HideCellEditor(); }, "甲改"}};
    // Each case clicks elsewhere in the cell: two clicks on one spot in
    // quick succession are a double click, which edits the current cell.
    int clicks = 0;
    const struct {
        const char* name;
        std::function<void()> move;
    } moves[] = {{"a click on the next row",
                  [this, &clicks] {
                      const TRect next = grid->CellRect(1, 2);
                      // clicks++ % 6 shifts each click 8 pixels right of the last, starting 6
                      // pixels inside the cell: the three click runs land at x offsets 6, 14 and
                      // 22.
                      SimulateClick(grid->Handle(), {next.left + 6 + 8 * (clicks++ % 6), (next.top + next.bottom) / 2});
                      ProcessMessages();
                  }},
                 {"FocusCell", [this] {
                      grid->FocusCell(1, 2, true);
                      grid->SetFocus();
                      ProcessMessages();
                  }}};
    // 3 ends × 2 moves make 6 runs; each resets both cells and reopens the pop-up on (1,1).
    for (const auto& end : ends)
        for (const auto& move : moves) {
            grid->SetCells(1, 1, "甲");
            grid->SetCells(1, 2, "乙");
            grid->FocusCell(1, 1, true);
            grid->SetFocus();
            Key(VK_F2);
            ASSERT_TRUE(link->edit && link->edit->Focused());
            link->edit->SetText("甲改");
            end.end();
            move.move();
            const std::string how = std::string(end.name) + ", then " + move.name;
            EXPECT_EQ(grid->Cells(1, 1), end.stored) << how;
            EXPECT_EQ(grid->Cells(1, 2), "乙") << how;
            EXPECT_EQ(grid->Row(), 2) << how;
            EXPECT_FALSE(grid->EditorActive()) << how;
            // A run that fails with the editor still open closes it, so the next run starts from a
            // closed editor.
            if (grid->EditorActive()) grid->HideCellEditor();
        }
}

// The application ends a pop-up edit while its form is up (a row put in
// above, HideCellEditor and a move by code): the value goes to the cell it
// was typed for, and Enter in the form left up stores it nowhere else.
TEST_F(EditLinkTest, EnterInAPopupFormWhoseEditTheApplicationEndedStoresNothingMore) {
    PopUp();
    const struct {
        const char* name;
        std::function<void()> end;
        // editedRow is the row that must hold the typed value: the row put in above pushes (1,1)'s
        // content to row 2, while the move by code leaves it in row 1.
        int editedRow;
    } ends[] = {{"a row put in above", [this] { grid->InsertRows(1, 1); }, 2},
                {"HideCellEditor, then a move", [this] {
                     grid->HideCellEditor();
                     grid->FocusCell(1, 2, true);
                 }, 1}};
    for (const auto& end : ends) {
        // InsertRows made 5 rows in the first run; going back to 4 gives every run the same grid.
        grid->SetRowCount(4);
        grid->SetCells(1, 1, "甲");
        grid->SetCells(1, 2, "乙");
        grid->SetCells(1, 3, "");
        grid->FocusCell(1, 1, true);
        grid->SetFocus();
        Key(VK_F2);
        ASSERT_TRUE(link->edit && link->edit->Focused());
        link->edit->SetText("甲改");
        end.end();
        ProcessMessages();
        // Enter is pressed only if the pop-up's control still has the focus; either way no other
        // cell may change.
        if (link->edit && link->edit->Focused()) Key(VK_RETURN);
        for (int r = 1; r < grid->RowCount(); ++r) {
            // Insert case, rows 1..4: "", "甲改", "乙", ""; move case, rows 1..3: "甲改", "乙", "".
            const AnsiString want = r == end.editedRow ? "甲改" : r == end.editedRow + 1 ? "乙" : "";
            EXPECT_EQ(grid->Cells(1, r), want) << end.name << ", row " << r;
        }
    }
}

TEST_F(EditLinkTest, AfterAPopupEditAClickOpensTheEditorAgain) {
    // AlwaysEdit with goAlwaysShowEditor makes a click open the editor; the test checks this still
    // holds after a pop-up was closed by deactivation.
    grid->Navigation()->SetAlwaysEdit(true);
    TGridOptions options = grid->Options();
    options.Include(goAlwaysShowEditor);
    grid->SetOptions(options);
    link->SetEditStyle(esPopup);
    link->SetPopupWidth(100);
    link->SetPopupHeight(30);
    Key(VK_F2);
    ASSERT_TRUE(link->PopupForm() && link->PopupForm()->Visible());
    link->edit->SetText("done");
    // Focusing and activating the main form deactivates the pop-up, which closes it and commits
    // "done" to (1,1).
    form->SetFocus();
    form->Show();
    SetActiveWindow(form->Handle());
    ProcessMessages();
    EXPECT_FALSE(link->PopupForm()->Visible()) << "deactivation closes the pop-up";
    EXPECT_EQ(grid->Cells(1, 1), "done");
    // created counts the link's editor creations; the click on another cell must raise it.
    const int before = link->created;
    const TRect cell = grid->CellRect(2, 2);
    SimulateClick(grid->Handle(), {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    ProcessMessages();
    EXPECT_FALSE(grid->PopupEditClosed());
    EXPECT_GT(link->created, before) << "the editor opens again";
}

using TransEditTest = StringGridTest;

TEST_F(TransEditTest, OverlayStaysOnARejectedValue) {
    grid->SetColCount(3);
    grid->SetRowCount(3);
    form->Show();
    // The overlay edits cell (1,0) directly; CommitText runs its text through OnCellValidate.
    auto* overlay = new TGridTransEdit(grid);
    overlay->SetParent(grid);
    overlay->SetCellCol(1);
    overlay->SetCellRow(0);
    overlay->SetVisible(true);
    overlay->SetText("bad");
    // The validator rejects "bad" and appends "!" to every value, so an accepted "good" is stored
    // as "good!".
    grid->SetOnCellValidate([](TObject*, int, int, AnsiString& value, bool& valid) {
        valid = value != "bad";
        value += "!";
    });
    // A rejected value returns false and leaves the overlay visible, with column 1 still current.
    EXPECT_FALSE(overlay->CommitText());
    EXPECT_TRUE(overlay->Visible());
    EXPECT_EQ(grid->Col(), 1);
    overlay->SetText("good");
    EXPECT_TRUE(overlay->CommitText());
    EXPECT_EQ(grid->Cells(1, 0), "good!");
    EXPECT_FALSE(overlay->Visible());
}

TEST_F(TransEditTest, WideCellTextRoundTrips) {
    // A CJK pair, a Latin letter with macron beside ASCII, and a character outside the Basic
    // Multilingual Plane: each must come back unchanged through SetWideCell and GetWideCell.
    const WideString texts[] = {u"中文", u"\u0100x", u"𠀀"};
    for (const WideString& text : texts) {
        grid->SetWideCell(1, 1, text);
        EXPECT_EQ(grid->GetWideCell(1, 1), text);
    }
}

}  // namespace

// A control whose value, read back, moves the focus elsewhere: the focus
// moving is the read-back's doing, and the grid is not left by it.
TEST_F(EditLinkTest, FocusMovedByTheReadBackIsNoExitOfTheGrid) {
    // A second focusable control on the form, to take the focus away from the grid.
    TEdit* other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(0, 320, 100, 20);
    int exits = 0;
    grid->SetOnExit([&](TObject*) { ++exits; });
    Key(VK_F2);
    ASSERT_TRUE(link->edit && link->edit->Focused());
    link->edit->SetText("typed");
    // The value is read through the control; reading it moves the focus.
    LRESULT killFocusAnswer = -1;
    // Runs while the link's value is read on Enter: it sends WM_KILLFOCUS to the grid itself, then
    // moves the focus to other.
    link->onRead = [&](TObject*) {
        killFocusAnswer = SendMessage(grid->Handle(), WM_KILLFOCUS, 0, 0);
        other->SetFocus();
    };
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), "typed");
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(killFocusAnswer, 1) << "the grid's losing of the focus is answered and left alone";
    link->onRead = nullptr;

    // With onRead cleared, focusing the grid and then other is an ordinary exit and fires OnExit
    // once.
    grid->SetFocus();
    ProcessMessages();
    other->SetFocus();
    ProcessMessages();
    EXPECT_EQ(exits, 1) << "an ordinary leaving still tells";
}

namespace {

// Links a combo box, whose changes the grid tells as its own combo's.
class TComboControlLink : public TEditLink {
public:
    using TEditLink::TEditLink;
    // The control the grid works with; it is null until CreateEditor first runs.
    TWinControl* GetEditControl() override { return combo; }
    void CreateEditor(TWinControl* parent) override {
        // An existing combo is reused and only reparented; the items are set again to "one" and
        // "two" on every call.
        if (!combo) combo = new TComboBox(parent);
        combo->SetParent(parent);
        combo->Items()->SetText("one\r\ntwo\r\n");
    }
    // Frees the combo and clears the pointer, so the next CreateEditor makes a new one.
    void DestroyEditor() override {
        delete combo;
        combo = nullptr;
    }
    AnsiString GetEditorValue() override { return combo->Text(); }
    void SetEditorValue(const AnsiString& value) override { combo->SetText(value); }
    TComboBox* combo = nullptr;
};

}  // namespace

TEST_F(EditLinkTest, ALinkedComboTellsItsChoice) {
    auto* comboLink = new TComboControlLink(form);
    grid->SetEditLink(comboLink);
    std::vector<std::string> told;
    grid->SetOnComboChange([&](TObject*, int col, int row, int index, const AnsiString& text) {
        told.push_back(std::to_string(col) + "," + std::to_string(row) + " " + std::to_string(index) + " " + text);
    });
    Key(VK_F2);
    ASSERT_TRUE(comboLink->combo && comboLink->combo->HandleAllocated());
    const HWND combo = comboLink->combo->Handle();
    // CB_SETCURSEL selects index 1, "two", without a notification, so the test sends CBN_SELCHANGE
    // to the grid itself, with the combo's handle as lParam.
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    SendMessage(grid->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), LPARAM(combo));
    // The grid reports the current cell (1,1), the index 1 and the item text "two".
    EXPECT_EQ(told, (std::vector<std::string>{"1,1 1 two"}));
}

// The grid passes a WM_COMMAND back to the child window named by lParam, with wParam unchanged; a
// command with lParam 0 names no child and reaches none.
TEST_F(EditLinkTest, AChildsCommandIsSentBackToTheChild) {
    auto* child = new TEdit(form);
    child->SetParent(grid);
    std::vector<WPARAM> heard;
    const TWndMethod old = child->WindowProc();
    // The replaced window procedure records each WM_COMMAND the child receives and passes every
    // message on.
    child->SetWindowProc([&](TMessage& m) {
        if (m.Msg == WM_COMMAND) heard.push_back(m.WParam);
        old(m);
    });
    ProcessMessages();
    SendMessage(grid->Handle(), WM_COMMAND, MAKEWPARAM(7, EN_UPDATE), LPARAM(child->Handle()));
    SendMessage(grid->Handle(), WM_COMMAND, MAKEWPARAM(8, 0), 0);
    EXPECT_EQ(heard, std::vector<WPARAM>{MAKEWPARAM(7, EN_UPDATE)});
    // The old procedure goes back before the captured heard goes out of scope.
    child->SetWindowProc(old);
}

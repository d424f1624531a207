// The grid's keys: moving records and columns, Tab and Enter as Tab,
// appending and cancelling at the end, deleting with a question, the find
// key, and the incremental search with its time-out.
#include "datagrid/DBGridVynSelection.h"
#include "platform/data/dataset.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "support/temp_dir.h"
#include "tests/datagrid/list_grid_fixture.h"
#include "tests/platform/win/window_fixture.h"

namespace {

// Keys go to the focused grid with the modifiers held as a user holds them.
class KeyboardTest : public GridTest {
protected:
    // Builds a six-record dataset whose names mix upper and lower case and include one double-byte
    // name, so the search tests can tell prefix matches apart. It is attached to source_ before
    // the grid is created, and the grid is focused and pending messages are dispatched so the
    // first simulated key reaches the grid.
    void SetUp() override {
        GridTest::SetUp();
        names_ = std::make_unique<TMemoryDataSet>(nullptr);
        names_->AddColumn("品牌", ftString, 20);
        names_->AddColumn("数量", ftInteger);
        names_->AddColumn("备注", ftString, 20);
        for (const char* name : {"Banana", "apple", "Abacus", "cherry", "aBd", "诺基亚"})
            names_->AddRow({name, 1, "x"});
        names_->Open();
        // Every test starts on record 1; the Enter-as-Tab test, for example, expects record 2
        // after one wrap.
        names_->First();
        source_->SetDataSet(names_.get());
        grid_ = NewShownGrid(400, 200, [this](TProbeGrid* grid) { grid->SetDataSource(source_.get()); });
        grid_->SetFocus();
        ProcessMessages();
    }
    // names_ is freed only after the base teardown, and source_ still points at it until then.
    void TearDown() override {
        GridTest::TearDown();
        names_.reset();
    }
    // The first column of the current record, which the move and search tests compare with the
    // names added in SetUp.
    AnsiString Current() { return names_->FieldByName("品牌")->AsString(); }
    // How many pixels of the current cell show the search highlight.
    int HighlightedPixels() {
        // Dispatching first lets a pending repaint, such as the one after the search time-out,
        // reach the window before its pixels are read.
        ProcessMessages();
        // CellRect is in client coordinates; the origin goes to screen coordinates and then
        // becomes an offset from the window's own corner. Example: a cell at client (10,20), a
        // client area at screen (105,130) and a window at (100,100) give offsets starting at
        // (15,50).
        const TRect cell = grid_->CellRect(grid_->Col(), grid_->Row());
        POINT origin{cell.left, cell.top};
        ClientToScreen(grid_->Handle(), &origin);
        RECT window{};
        GetWindowRect(grid_->Handle(), &window);
        int count = 0;
        // Each cell pixel is compared with the search colour converted to RGB, because a system
        // colour value would never equal a pixel.
        for (int y = 0; y < cell.bottom - cell.top; ++y)
            for (int x = 0; x < cell.right - cell.left; ++x)
                if (ShownPixel(grid_->Handle(), origin.x - window.left + x, origin.y - window.top + y) ==
                    ColorToRGB(DBGridVynKeySettings().IncSearchColor))
                    ++count;
        return count;
    }

    std::unique_ptr<TMemoryDataSet> names_;
    // The grid comes from NewShownGrid as a raw pointer, and this class never deletes it.
    TProbeGrid* grid_ = nullptr;
};

TEST_F(KeyboardTest, TypedLettersSearchTheReadOnlyColumnUntilTheTimeOut) {
    // With the clock frozen, only AdvanceClock moves time, so the time-out below is measured
    // exactly.
    FrozenClockScope clock(EncodeDate(2026, 12, 10));
    grid_->SetOptionsVyn(grid_->OptionsVyn() + TDBGridVynOptions{dghIncSearch});
    grid_->SetReadOnly(true);
    // From "Banana", 'a' lands on "apple", the first name starting with that letter regardless of
    // case.
    Key('A', "a");
    EXPECT_EQ(Current(), "apple");
    Key('B', "b");
    EXPECT_EQ(Current(), "Abacus");
    EXPECT_EQ(grid_->IncSearchText(), "Ab");  // the record's letters
    EXPECT_GT(HighlightedPixels(), 20);
    SaveWindowScreenshot(grid_->Handle(), ScreenshotDir() + "dbgrid_incsearch.png");
    Key('X', "x");                            // matches nothing: prefix and record stay
    EXPECT_EQ(Current(), "Abacus");
    EXPECT_EQ(grid_->IncSearchText(), "Ab");
    // Ctrl+Enter looks below for the next "Ab" match: "cherry" fails, so "aBd" is found.
    Chord({VK_CONTROL}, VK_RETURN);
    EXPECT_EQ(Current(), "aBd");
    Chord({VK_CONTROL}, VK_RETURN);  // no further match below
    EXPECT_EQ(Current(), "aBd");
    // Shift reverses the direction and finds "Abacus" again above.
    Chord({VK_CONTROL, VK_SHIFT}, VK_RETURN);
    EXPECT_EQ(Current(), "Abacus");
    // The search is still active after 1499 ms and ends at 1500 ms, so the time-out is 1500 ms
    // after the last key.
    AdvanceClock(1499);
    ProcessMessages();
    EXPECT_TRUE(grid_->IncSearchActive());
    AdvanceClock(1);
    ProcessMessages();
    EXPECT_FALSE(grid_->IncSearchActive());
    EXPECT_EQ(grid_->IncSearchText(), "");
    EXPECT_EQ(HighlightedPixels(), 0);
}

// The character must reach the search text and OnKeyPress once, not once for each of its bytes.
TEST_F(KeyboardTest, ADoubleByteCharacterJoinsTheSearchOnce) {
    grid_->SetOptionsVyn(grid_->OptionsVyn() + TDBGridVynOptions{dghIncSearch});
    grid_->SetReadOnly(true);
    int presses = 0;
    grid_->SetOnKeyPress(TKeyPressEvent([&](TObject*, char&) { ++presses; }));
    SimulateTyping("诺");
    ProcessMessages();
    EXPECT_EQ(Current(), "诺基亚");
    EXPECT_EQ(grid_->IncSearchText(), "诺");
    EXPECT_EQ(presses, 1);
}

TEST_F(KeyboardTest, TabWrapsIntoTheNextAndPreviousRecordWithAndWithoutIndicator) {
    // The second pass removes the indicator, and IndicatorOffset shifts every expected column to
    // match.
    for (bool indicator : {true, false}) {
        if (!indicator) grid_->SetOptions(grid_->Options() - TDBGridOptions{dgIndicator});
        const int first = grid_->IndicatorOffset();
        names_->SetRecNo(2);
        // Column first + 2 is the last of the three data columns, so Tab must wrap to the first
        // column of the next record.
        grid_->MoveToColumn(first + 2, 0, false);
        Key(VK_TAB);
        EXPECT_EQ(names_->RecNo(), 3);
        EXPECT_EQ(grid_->Col(), first);
        Chord({VK_SHIFT}, VK_TAB);
        EXPECT_EQ(names_->RecNo(), 2);
        EXPECT_EQ(grid_->Col(), first + 2);
    }
}

TEST_F(KeyboardTest, EnterAsTabMovesLikeTab) {
    grid_->SetOptionsVyn(grid_->OptionsVyn() + TDBGridVynOptions{dghEnterAsTab});
    // Starts on record 1, at its last column.
    grid_->MoveToColumn(grid_->IndicatorOffset() + 2, 0, false);
    Key(VK_RETURN);
    EXPECT_EQ(names_->RecNo(), 2);
    EXPECT_EQ(grid_->Col(), grid_->IndicatorOffset());
    Chord({VK_SHIFT}, VK_RETURN);
    EXPECT_EQ(names_->RecNo(), 1);
    EXPECT_EQ(grid_->Col(), grid_->IndicatorOffset() + 2);
}

// Down on the last record starts an append. Up leaves the untouched new record cancelled, so six
// records remain. Without alopAppendVyn, the same Down stays in browse state.
TEST_F(KeyboardTest, DownAtTheEndAppendsAndUpCancelsTheUntouchedRecord) {
    names_->Last();
    Key(VK_DOWN);
    EXPECT_EQ(names_->State(), dsInsert);
    Key(VK_UP);
    EXPECT_EQ(names_->State(), dsBrowse);
    EXPECT_EQ(names_->RecordCount(), 6);
    grid_->SetAllowedOperations(grid_->AllowedOperations() - TDBGridVynAllowedOperations{alopAppendVyn});
    Key(VK_DOWN);
    EXPECT_EQ(names_->State(), dsBrowse);
}

TEST_F(KeyboardTest, CtrlDeleteAsksAboutTheSelectedRowsAndCancelDeletesNothing) {
    grid_->SetOptions(grid_->Options() + TDBGridOptions{dgMultiSelect});
    for (int recNo : {1, 2, 3}) {
        names_->SetRecNo(recNo);
        grid_->SelectedRows()->SetCurrentRowMarked(true);
    }
    // The queued Cancel answers the question, so neither the records nor the three marks change.
    PushModalAnswer({mrCancel});
    Chord({VK_CONTROL}, VK_DELETE);
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_EQ(ModalQuestions()[0].text, "Delete all selected records?");
    EXPECT_EQ(names_->RecordCount(), 6);
    EXPECT_EQ(grid_->SelectedRows()->Count(), 3);
    // With no marks left, the question is about the current record only, and Ok deletes it.
    grid_->SelectedRows()->ClearAll();
    PushModalAnswer({mrOk});
    Chord({VK_CONTROL}, VK_DELETE);
    EXPECT_EQ(ModalQuestions().back().text, "Delete record?");
    EXPECT_EQ(names_->RecordCount(), 5);
}

TEST_F(KeyboardTest, ShiftMovesSelectRowsAndMovingBackUnselects) {
    grid_->SetOptions(grid_->Options() + TDBGridOptions{dgMultiSelect, dgRowSelect});
    // Starting from record 1, two selecting moves mark rows 1 to 3, the starting row included.
    // Moving back up unmarks the row it leaves.
    Chord({VK_SHIFT}, VK_DOWN);
    Chord({VK_SHIFT}, VK_DOWN);
    EXPECT_EQ(grid_->SelectedRows()->Count(), 3);
    Chord({VK_SHIFT}, VK_UP);
    EXPECT_EQ(grid_->SelectedRows()->Count(), 2);
    EXPECT_EQ(grid_->Selection()->Kind(), gstRecordBookmarks);
    Key(VK_DOWN);  // a plain move clears under dghClearSelection
    EXPECT_EQ(grid_->SelectedRows()->Count(), 0);
}

// A run marked from one end to the other makes room for each mark next to the
// last one: against the bookmark order (upwards, or downwards over a
// descending sort) no mark is moved again for every mark that follows it.
TEST_F(KeyboardTest, MarkingARunEitherWayMovesEachMarkAFewTimes) {
    grid_->SetOptions(grid_->Options() + TDBGridOptions{dgMultiSelect, dgRowSelect});
    struct Case {
        const char* sort;
        int from;
        int to;
    };
    for (const Case& run : {Case{"", VK_END, VK_HOME}, Case{"数量 DESC", VK_HOME, VK_END}}) {
        for (int rows : {2000, 4000}) {
            SCOPED_TRACE(std::string(run.sort) + " " + std::to_string(rows));
            TMemoryDataSet counts(nullptr);
            counts.AddColumn("数量", ftInteger);
            for (int i = 0; i < rows; ++i) counts.AddRow({i});
            counts.Open();
            // An empty sort text keeps the order the rows were added in.
            if (*run.sort) counts.SetSortText(run.sort);
            source_->SetDataSet(&counts);
            Chord({VK_CONTROL}, run.from);
            const std::size_t before = grid_->SelectedRows()->MarksMoved();
            Chord({VK_CONTROL, VK_SHIFT}, run.to);
            EXPECT_EQ(grid_->SelectedRows()->Count(), rows);
            // The bound grows linearly: 6000 moves for 2000 rows, 12000 for 4000. Cost that grows
            // with the square of the count would break it at 4000.
            EXPECT_LE(grid_->SelectedRows()->MarksMoved() - before, static_cast<std::size_t>(3 * rows));
            // The local dataset is destroyed at the end of each pass, so the source must be
            // pointed back at names_ first.
            source_->SetDataSet(names_.get());
        }
    }
}

// The dataset moved by code leaves the grid's selection behind: the next
// selecting move starts at the row it is on, and marks that row too.
TEST_F(KeyboardTest, ASelectionStartsWhereCodeLeftTheDataset) {
    grid_->SetOptions(grid_->Options() + TDBGridOptions{dgMultiSelect, dgRowSelect});
    // From the first row to the last, and from the last one row up.
    for (int from : {VK_HOME, VK_END}) {
        SCOPED_TRACE(from);
        Chord({VK_CONTROL}, from);
        if (from == VK_HOME)
            Chord({VK_CONTROL, VK_SHIFT}, VK_END);
        else
            Chord({VK_SHIFT}, VK_UP);
        grid_->SelectedRows()->ClearAll();
        // Moving the dataset by code, and not by key, is the point: Ctrl+Shift+End from row 1 must
        // still mark all six rows.
        names_->First();
        Chord({VK_CONTROL, VK_SHIFT}, VK_END);
        EXPECT_EQ(grid_->SelectedRows()->Count(), names_->RecordCount());
    }
}

TEST_F(KeyboardTest, ShiftArrowsSpanARectangle) {
    // Without dgRowSelect, Shift+Right and Shift+Down span a block of cells instead of marking
    // records.
    grid_->SetOptions(grid_->Options() + TDBGridOptions{dgMultiSelect});
    Chord({VK_SHIFT}, VK_RIGHT);
    Chord({VK_SHIFT}, VK_DOWN);
    EXPECT_EQ(grid_->Selection()->Kind(), gstRectangle);
    EXPECT_TRUE(grid_->Selection()->ContainsCell(0, names_->Bookmark()));
    // Without the select-all edit action, Ctrl+A leaves the rectangle unchanged.
    Chord({VK_CONTROL}, 'A');  // select-all wants geaSelectAllVyn
    EXPECT_EQ(grid_->Selection()->Kind(), gstRectangle);
    grid_->SetEditActions({geaSelectAllVyn});
    Chord({VK_CONTROL}, 'A');
    EXPECT_EQ(grid_->Selection()->Kind(), gstAll);
}

using ListKeyboardTest = ListGridTest;

TEST_F(ListKeyboardTest, TheListGridsKeysReachOnKeyDownMoveRecordsAndOpenTheFindDialog) {
    grid_->SetReadOnly(true);
    grid_->SetOptions(grid_->Options() + TDBGridOptions{dgRowSelect} - TDBGridOptions{dgEditing});
    std::vector<Word> seen;
    grid_->SetOnKeyDown(TKeyEvent([&](TObject*, Word& key, TShiftState) { seen.push_back(key); }));
    // With editing off, Enter is not consumed by an editor and reaches OnKeyDown.
    Key(VK_RETURN);
    EXPECT_EQ(seen, (std::vector<Word>{VK_RETURN}));
    Key(VK_DOWN);
    EXPECT_EQ(query_->RecNo(), 2);
    // The query's last record is the third, so the second Down is where an append would start.
    Key(VK_DOWN);
    Key(VK_DOWN);  // read-only: nothing appended
    EXPECT_EQ(query_->RecNo(), 3);
    EXPECT_EQ(query_->State(), dsBrowse);
    Chord({VK_CONTROL}, VK_HOME);
    EXPECT_EQ(query_->RecNo(), 1);

    TCustomDBGridVyn* asked = nullptr;
    bool modal = false;
    // The installed hook is saved and put back before the checks. The lambda only records the grid
    // and the modal flag and shows nothing.
    const TDBGridVynFindDialogProc installed = DBGridVynFindDialogHook();
    DBGridVynFindDialogHook() = [&](TCustomDBGridVyn* grid, const AnsiString&, const AnsiString&, bool isModal,
                                    const TDBGridVynFindColumns&) {
        asked = grid;
        modal = isModal;
    };
    Chord({VK_CONTROL}, 'F');
    DBGridVynFindDialogHook() = installed;
    EXPECT_EQ(asked, grid_);
    EXPECT_TRUE(modal);
}

}  // namespace

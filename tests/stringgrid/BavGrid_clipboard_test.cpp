// Copy, cut and paste: the clipboard text against golden files, smart paste
// and its series, growth, the paste hook, and the cell-object format
// between two grids, with malformed blocks refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "brand_records.h"
#include "grid_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/stringlist.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/graphic.h"
#include "stringgrid/BavGridGraphic.h"
#include "stringgrid/BavOptions.h"

namespace {

AnsiString Ansi(const char8_t* utf8) { return Utf8ToAnsi(Utf8(utf8)); }

AnsiString Golden(const char* name) {
    std::ifstream in(std::string(STRINGGRID_GOLDEN_DIR) + "transfer/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A grid that edits, recording its paste hook.
class HookedGrid : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    void PasteHook(TGridCoord origin, const TGridRect& range, bool copied) override {
        hooks.push_back({origin, range, copied});
    }
    struct Hook {
        TGridCoord origin;
        TGridRect range;
        bool copied;
    };
    std::vector<Hook> hooks;
};

class ClipboardTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        form = NewForm(600, 400);
        grid = NewGrid();
        form->Show();
        ProcessMessages();
    }
    HookedGrid* NewGrid() {
        auto* g = new HookedGrid(form);
        g->SetParent(form);
        g->SetColCount(5);
        g->SetRowCount(8);
        TGridOptions options = g->Options();
        options.Include(goEditing);
        g->SetOptions(options);
        return g;
    }
    void Select(int left, int top, int right, int bottom) { grid->SetSelection(TGridRect{left, top, right, bottom}); }
    TForm* form = nullptr;
    HookedGrid* grid = nullptr;
};

TEST_F(ClipboardTest, CopiedTextMatchesTheGoldenFiles) {
    const char* texts[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) grid->SetCells(c + 1, r + 1, texts[r][c]);
    struct Case {
        TGridRect range;
        const char* golden;
    } cases[] = {
        {{1, 1, 3, 2}, "cftext_block.txt"},
        {{1, 1, 3, 1}, "cftext_row.txt"},
        {{1, 1, 1, 1}, "cftext_cell.txt"},
    };
    for (const Case& c : cases) {
        grid->SetSelection(c.range);
        grid->CopySelection();
        EXPECT_EQ(Clipboard()->AsText(), Golden(c.golden)) << c.golden;
    }
    EXPECT_EQ(grid->CopyOrigin(), (TGridCoord{1, 1}));
    EXPECT_TRUE(grid->Copied());

    grid->SetCells(1, 4, "one\r\ntwo");
    Select(1, 4, 1, 4);
    grid->CopySelection();
    EXPECT_EQ(Clipboard()->AsText(), Golden("cftext_twoline.txt"));
    grid->PasteText(2, 5, Clipboard()->AsText());
    EXPECT_EQ(grid->Cells(2, 5), "one\r\ntwo");

    grid->SetCells(1, 6, "<b>bold</b>");
    grid->SetCells(2, 6, Ansi(u8"维修"));
    Select(1, 6, 2, 6);
    grid->Navigation()->SetCopyHTMLTagsToClipboard(false);
    grid->CopySelection();
    EXPECT_EQ(Clipboard()->AsText(), Golden("cftext_html.txt"));
    grid->Navigation()->SetCopyHTMLTagsToClipboard(true);
    grid->CopySelection();
    EXPECT_EQ(Clipboard()->AsText(), "<b>bold</b>\t" + Ansi(u8"维修"));
}

// Cells with quotes, line breaks or TABs go between quotes on the clipboard
// and come back exactly; the others keep their plain form.
TEST_F(ClipboardTest, AwkwardCellsComeBackExactlyAndPlainOnesStayPlain) {
    const AnsiString cells[2][3] = {
        {Ansi(u8"张三"), Ansi(u8"说\"你好\""), Ansi(u8"第一行\r\n第二行")},
        {Ansi(u8"多行 \"引\"\r\n号"), "a\tb", "\"\""},
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) grid->SetCells(c + 1, r + 1, cells[r][c]);
    Select(1, 1, 3, 2);
    grid->CopySelection();
    EXPECT_TRUE(Clipboard()->AsText().starts_with(Ansi(u8"张三\t\"说\"\"你好\"\"\"\t\"第一行\r\n第二行\"\r\n")))
        << Clipboard()->AsText();
    Select(1, 4, 1, 4);
    grid->PasteFromClipboard();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->Cells(c + 1, r + 4), cells[r][c]) << c << "," << r;

    grid->SetCells(1, 1, "plain");
    grid->SetCells(2, 1, Ansi(u8"维修"));
    Select(1, 1, 2, 1);
    grid->CopySelection();
    EXPECT_EQ(Clipboard()->AsText(), "plain\t" + Ansi(u8"维修"));
    EXPECT_EQ(grid->PasteText(1, 6, "\"open\tend"), 2) << "a quote never closed is a character";
    EXPECT_EQ(grid->Cells(1, 6), "\"open");
}

TEST_F(ClipboardTest, SmartPasteRepeatsAndContinuesSeries) {
    grid->Navigation()->SetAllowSmartClipboard(true);
    grid->SetRowCount(12);
    auto column = [&](int col, int rows) {
        std::vector<AnsiString> out;
        for (int r = 1; r <= rows; ++r) out.push_back(grid->Cells(col, r));
        return out;
    };
    Clipboard()->SetAsText("x");
    Select(1, 1, 1, 5);
    grid->PasteFromClipboard();
    EXPECT_EQ(column(1, 5), std::vector<AnsiString>(5, "x"));

    struct Case {
        AnsiString first, second;
        std::vector<AnsiString> expected;
    } cases[] = {
        {"1", "2", {"1", "2", "3", "4", "5", "6"}},
        {"1.5", "2", {"1.50", "2.00", "2.50", "3.00", "3.50", "4.00"}},
        {"a", "b", {"a", "b", "a", "b", "a", "b"}},
        {"2024-01-15", "2024-02-15",
         {"2024-01-15", "2024-02-15", "2024-03-15", "2024-04-15", "2024-05-15", "2024-06-15"}},
    };
    grid->SetFloatFormat("%.2f");
    for (const Case& c : cases) {
        Clipboard()->SetAsText(c.first + "\r\n" + c.second + "\r\n");
        Select(2, 1, 2, 6);
        grid->PasteFromClipboard();
        EXPECT_EQ(column(2, 6), c.expected) << c.first;
    }
}

TEST_F(ClipboardTest, PasteGrowsOrDropsAndTellsTheHook) {
    Clipboard()->SetAsText("p\tq\tr");
    grid->PasteText(4, 1, Clipboard()->AsText());
    EXPECT_EQ(grid->ColCount(), 7);
    EXPECT_EQ(grid->Cells(6, 1), "r");
    grid->Navigation()->SetAllowClipboardColGrow(false);
    grid->PasteText(6, 2, "s\tt\tu");
    EXPECT_EQ(grid->ColCount(), 7);
    EXPECT_EQ(grid->Cells(6, 2), "s");

    int cols = 0, rows = 0;
    grid->MeasureClipboardText("a\tb\r\n\r\nc\r\n", cols, rows);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(rows, 1) << "non-empty lines less one";
    EXPECT_EQ(grid->PasteText(1, 1, "a\r\nb\r\n"), 3) << "two cells from a column paste as three fields";

    grid->hooks.clear();
    grid->SetCells(1, 2, "v");
    Select(1, 2, 1, 2);
    grid->CopySelection();
    Select(3, 3, 3, 3);
    grid->PasteFromClipboard();
    ASSERT_EQ(grid->hooks.size(), 1u);
    EXPECT_EQ(grid->hooks[0].origin, (TGridCoord{1, 2}));
    EXPECT_TRUE(grid->hooks[0].copied);
}

// A text block lands cell by cell over an area, which keeps its shape: the
// area shows the text landing on its top-left cell, and each text landing
// on a cell it covers is that cell's own, there once the area is split.
TEST_F(ClipboardTest, ATextBlockOverAnAreaLeavesEachTextInItsCell) {
    grid->MergeCells(2, 2, 2, 2);
    for (const auto& [col, row] : {std::pair{1, 1}, {2, 2}}) {
        grid->PasteText(col, row, "a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n");
        EXPECT_EQ(grid->GetDisplayText(2, 2), col == 2 ? "a" : "e");
        EXPECT_TRUE(grid->IsBaseCell(2, 2) && grid->IsCoveredCell(3, 3));
    }
    grid->SplitCells(2, 2);
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c)
            EXPECT_EQ(grid->Cells(c, r), AnsiString(1, char('a' + (r - 2) * 3 + (c - 2)))) << c << "," << r;
}

TEST_F(ClipboardTest, CutSparesReadOnlyCells) {
    grid->SetCells(1, 1, "keep");
    grid->SetCells(2, 1, "go");
    grid->SetOnCanEditCell([](TObject*, int, int col, bool& can) { can = col != 1; });  // (ARow, ACol)
    Select(1, 1, 2, 1);
    grid->CutSelection();
    EXPECT_EQ(Clipboard()->AsText(), "keep\tgo");
    EXPECT_EQ(grid->Cells(1, 1), "keep");
    EXPECT_EQ(grid->Cells(2, 1), "");
    EXPECT_FALSE(grid->Copied());
    grid->Navigation()->SetAllowClipboardAlways(true);
    grid->CutSelection();
    EXPECT_EQ(grid->Cells(1, 1), "");
}

TEST_F(ClipboardTest, CellObjectsTravelBetweenGrids) {
    grid->Navigation()->SetAllowFmtClipboard(true);
    grid->SetCells(1, 1, "red");
    grid->GetCellProperties(1, 1)->SetBrushColor(clRed);
    grid->MergeCells(2, 1, 2, 2);
    grid->SetCells(2, 1, "merged");
    TCellGraphic* check = grid->CreateCellGraphic(1, 2);
    check->SetCellType(ctCheckBox);
    check->SetCellBoolean(true);
    auto* items = new TStringList;
    items->SetCommaText("one,two");
    TCellGraphic* radio = grid->CreateCellGraphic(1, 3);
    radio->SetCellType(ctRadio);
    radio->SetCellContent(items);
    radio->SetCellCreated(true);
    radio->SetCellIndex(1);
    auto* picture = new TPicture;
    TBitmap bitmap;
    bitmap.SetSize(7, 5);
    picture->SetBitmap(&bitmap);
    TCellGraphic* pic = grid->CreateCellGraphic(3, 3);
    pic->SetCellType(ctPicture);
    pic->SetCellContent(picture);
    pic->SetCellCreated(true);
    Select(1, 1, 3, 3);
    grid->CopySelection();

    HookedGrid* other = NewGrid();
    other->Navigation()->SetAllowFmtClipboard(true);
    other->SetSelection(TGridRect{0, 3, 0, 3});
    other->PasteFromClipboard();
    EXPECT_EQ(other->Cells(0, 3), "red");
    EXPECT_EQ(other->GetCellProperties(0, 3)->BrushColor(), clRed);
    EXPECT_EQ(other->Cells(1, 3), "merged");
    EXPECT_EQ(other->GetCellSpan(1, 3).X, 1);
    EXPECT_EQ(other->GetCellType(0, 4), ctCheckBox);
    bool state = false;
    EXPECT_TRUE(other->GetCheckBoxState(0, 4, state) && state);
    ASSERT_EQ(other->GetCellType(0, 5), ctRadio);
    EXPECT_EQ(static_cast<TStrings*>(other->GetCellGraphic(0, 5)->CellContent())->CommaText(), "one,two");
    EXPECT_EQ(other->GetCellGraphic(0, 5)->CellIndex(), 1);
    ASSERT_EQ(other->GetCellType(2, 5), ctPicture);
    EXPECT_EQ(static_cast<TPicture*>(other->GetCellGraphic(2, 5)->CellContent())->Width(), 7);
    ASSERT_EQ(other->hooks.size(), 1u);
    EXPECT_EQ(other->hooks[0].origin, (TGridCoord{-1, -1})) << "from another grid";
    EXPECT_EQ(other->hooks[0].range, (TGridRect{0, 3, 2, 5}));

    grid->hooks.clear();
    Select(0, 5, 0, 5);
    grid->PasteFromClipboard();
    ASSERT_EQ(grid->hooks.size(), 1u);
    EXPECT_EQ(grid->hooks[0].origin, (TGridCoord{1, 1})) << "from this grid: the copy origin";
}

TEST_F(ClipboardTest, MalformedCellBlocksAreRefusedBeforeTheGridChanges) {
    grid->Navigation()->SetAllowFmtClipboard(true);
    grid->SetCells(1, 1, "a");
    grid->SetCells(2, 1, "b");
    Select(1, 1, 2, 1);
    grid->CopySelection();
    Clipboard()->Open();
    const HGLOBAL block = Clipboard()->GetAsHandle(CellsClipboardFormat());
    const AnsiString good(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    Clipboard()->Close();

    auto paste = [&](const AnsiString& data) {
        const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, data.size());
        std::copy(data.begin(), data.end(), static_cast<char*>(GlobalLock(copy)));
        GlobalUnlock(copy);
        Clipboard()->Open();
        Clipboard()->Clear();
        Clipboard()->SetAsHandle(CellsClipboardFormat(), copy);
        Clipboard()->Close();
        grid->PasteClipboardAt(3, 4);
    };
    AnsiString badCount = good;
    const std::size_t count = badCount.find("ColCount");
    ASSERT_NE(count, AnsiString::npos);
    badCount[count + 9] = char(0xFF);  // the count's type byte
    const std::vector<AnsiString> malformed = {good.substr(0, good.size() - 7), good.substr(0, 12), badCount,
                                               AnsiString(40, '\xFF')};
    for (const AnsiString& data : malformed) {
        EXPECT_THROW(paste(data), EStreamError);
        EXPECT_EQ(grid->Cells(3, 4), "");
    }
    paste(good);
    EXPECT_EQ(grid->Cells(4, 4), "b");
}

}  // namespace

namespace {

// Each cell (c, r) of the grid holding "c:r".
void FillCoordinates(TBavStringGrid* grid) {
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
}

TEST_F(ClipboardTest, CellBlocksLandWhereTheyArePastedAndChangeNothingElse) {
    grid->Navigation()->SetAllowFmtClipboard(true);
    const AnsiString screen = Ansi(u8"屏幕"), brand = Ansi(u8"华为");
    // With marked rows the copy is theirs, and the paste writes them at
    // the target only.
    grid->MouseActions()->SetDisjunctRowSelect(true);
    FillCoordinates(grid);
    grid->SetRowSelect(2, true);
    Select(1, 1, 2, 2);
    grid->CopySelection();
    const int cols = grid->ColCount();
    grid->PasteClipboardAt(2, 5);
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < cols; ++c) {
            const AnsiString own = std::to_string(c) + ":" + std::to_string(r);
            if (r == 5 && c >= 2)
                EXPECT_TRUE(grid->Cells(c, r).ends_with(":2")) << c << "," << r << " " << grid->Cells(c, r);
            else
                EXPECT_EQ(grid->Cells(c, r), own) << c << "," << r;
        }

    // A block whose top-left cell is empty keeps its shape.
    grid->MouseActions()->SetDisjunctRowSelect(false);
    FillCoordinates(grid);
    grid->SetCells(1, 1, "");
    grid->SetCells(2, 1, screen);
    grid->SetCells(1, 2, brand);
    grid->SetCells(2, 2, "x");
    Select(1, 1, 2, 2);
    grid->CopySelection();
    grid->PasteClipboardAt(3, 5);
    EXPECT_EQ(grid->Cells(3, 5), "");
    EXPECT_EQ(grid->Cells(4, 5), screen);
    EXPECT_EQ(grid->Cells(3, 6), brand);
    EXPECT_EQ(grid->Cells(4, 6), "x");
    EXPECT_EQ(grid->Cells(2, 5), "2:5") << "left of the target";
    EXPECT_EQ(grid->Cells(2, 6), "2:6");
}

// Lines pasted in a grouped view go to the data rows, over a group's
// header and summary rows, and so does one value filled down a selection
// through several groups (smart paste): a header keeps its group's value,
// and UnGroup gives the rows the texts pasted into them, no other row a
// pasted one.
TEST_F(BrandRecordsTest, PastedTextsPassOverTheGroupsHeaderAndSummaryRows) {
    const struct {
        const char* name;
        const char* clipboard;
        bool fillDown;
        int top;  // 1 is the 华为 header, 2 id1's row, 4 id7's, the last of the 华为 group
        std::vector<std::string> rows;
    } cases[] = {
        {"four lines", "P1\r\nP2\r\nP3\r\nP4\r\n", false, 2,
         {"id1|华为|P1", "id3|华为|P2", "id7|华为|P3", "id5|苹果|P4", "id8|苹果|f8", "id2|小米|f2", "id4|小米|f4",
          "id6|小米|f6"}},
        {"one empty cell pasted on a header", "", false, 1,
         {"id1|华为|", "id3|华为|f3", "id7|华为|f7", "id5|苹果|f5", "id8|苹果|f8", "id2|小米|f2", "id4|小米|f4", "id6|小米|f6"}},
        {"one value filled down", "X", true, 2,
         {"id1|华为|X", "id3|华为|X", "id7|华为|X", "id5|苹果|X", "id8|苹果|X", "id2|小米|X", "id4|小米|X", "id6|小米|X"}},
        {"a series filled down", "1\r\n2\r\n", true, 2,
         {"id1|华为|1", "id3|华为|2", "id7|华为|3", "id5|苹果|4", "id8|苹果|5", "id2|小米|6", "id4|小米|7", "id6|小米|8"}},
        {"a series from a group's last row", "1\r\n2\r\n", true, 4,
         {"id1|华为|f1", "id3|华为|f3", "id7|华为|1", "id5|苹果|2", "id8|苹果|3", "id2|小米|4", "id4|小米|5", "id6|小米|6"}},
        {"a block repeated down", "A\r\nB\r\n", true, 4,
         {"id1|华为|f1", "id3|华为|f3", "id7|华为|A", "id5|苹果|B", "id8|苹果|A", "id2|小米|B", "id4|小米|A", "id6|小米|B"}},
    };
    for (const auto& c : cases)
        for (const bool summary : {false, true}) {
            Rebuild();
            TGridOptions options = grid->Options();
            options.Include(goEditing);
            options.Include(goRangeSelect);
            grid->SetOptions(options);
            grid->Navigation()->SetAllowSmartClipboard(c.fillDown);
            grid->Grouping()->SetSummary(summary);
            grid->Group(1);  // 华为 id1 id3 id7, 苹果 id5 id8, 小米 id2 id4 id6
            Clipboard()->SetAsText(c.clipboard);
            grid->FocusCell(1, c.top, true);
            if (c.fillDown) grid->SetSelection(TGridRect(1, c.top, 1, grid->RowCount() - 1));
            grid->PasteFromClipboard();
            grid->UnGroup();
            std::vector<std::string> rows;
            for (int r = 1; r < grid->RowCount(); ++r)
                rows.push_back(grid->Cells(0, r) + "|" + grid->Cells(1, r) + "|" + grid->Cells(2, r));
            EXPECT_EQ(rows, c.rows) << c.name << (summary ? ", with summaries" : ", without");
        }
}

// A second grid on the form, of two columns and `rows` rows, that copies in
// the cell format.
TBavStringGrid* CellFormatSource(TForm* form, int rows) {
    auto* source = new TBavStringGrid(form);
    source->SetParent(form);
    source->Navigation()->SetAllowFmtClipboard(true);
    source->SetColCount(2);
    source->SetRowCount(rows);
    return source;
}

// A block of cells pasted in the cell format in a grouped view goes to the
// data rows too: a header keeps its group's value, and an area of the block
// that would reach over a header is merged only up to it.
TEST_F(BrandRecordsTest, PastedCellBlocksPassOverTheGroupsHeaderAndSummaryRows) {
    for (const bool summary : {false, true})
        for (const bool merged : {false, true}) {
            Rebuild();
            TGridOptions options = grid->Options();
            options.Include(goEditing);
            grid->SetOptions(options);
            grid->Navigation()->SetAllowFmtClipboard(true);
            TBavStringGrid* source = CellFormatSource(form, 5);
            for (int r = 1; r < 5; ++r) source->SetCells(1, r, "P" + std::to_string(r));
            if (merged) source->MergeCells(1, 3, 1, 2);  // P3 over two rows, one to land on id7, one on id5
            source->SetSelection(TGridRect(1, 1, 1, 4));
            source->CopySelection();
            grid->Grouping()->SetSummary(summary);
            grid->Group(1);
            grid->FocusCell(1, 2, true);
            grid->PasteFromClipboard();
            for (int r = 1; r < grid->RowCount(); ++r)
                for (int c = 0; c < grid->ColCount(); ++c) {
                    if (grid->IsGroupFrameRow(r)) {
                        EXPECT_FALSE(grid->IsMergedCell(c, r)) << "cell " << c << "," << r;
                    }
                }
            grid->UnGroup();
            std::vector<std::string> rows;
            for (int r = 1; r < grid->RowCount(); ++r)
                rows.push_back(grid->Cells(0, r) + "|" + grid->Cells(1, r) + "|" + grid->Cells(2, r));
            // The area's two rows both showed P3; cut by the header, each part shows it.
            const std::string id5 = merged ? "id5|苹果|P3" : "id5|苹果|P4";
            EXPECT_EQ(rows, (std::vector<std::string>{"id1|华为|P1", "id3|华为|P2", "id7|华为|P3", id5, "id8|苹果|f8",
                                                      "id2|小米|f2", "id4|小米|f4", "id6|小米|f6"}))
                << (summary ? "with summaries" : "without") << (merged ? ", an area over P3 and P4" : "");
        }
}

// Whole rows pasted in the cell format in a grouped view that selects
// whole rows land as data rows of the group they land in: a header copied
// with them makes no header of a data row, and rows copied from a grid
// without groups take the group's value at UnGroup.
TEST_F(BrandRecordsTest, WholeRowsPastedInTheCellFormatStayDataRowsOfTheirGroup) {
    const struct {
        const char* name;
        bool fromHere;
        int landOn;  // 6 is id5's row, 9 id2's
        std::vector<std::string> rows;
    } cases[] = {
        {"id7, the 苹果 header and id5 copied in the grouped view", true, 9,
         {"id1|华为|f1", "id3|华为|f3", "id7|华为|f7", "id5|苹果|f5", "id8|苹果|f8", "id7|小米|f7", "|小米|苹果",
          "id5|小米|f5"}},
        {"two rows of a grid without groups", false, 6,
         {"id1|华为|f1", "id3|华为|f3", "id7|华为|f7", "n1|苹果|g1", "n2|苹果|g2", "id2|小米|f2", "id4|小米|f4",
          "id6|小米|f6"}},
    };
    for (const auto& c : cases) {
        Rebuild();
        TGridOptions options = grid->Options();
        options.Include(goEditing);
        options.Include(goRowSelect);
        grid->SetOptions(options);
        grid->Navigation()->SetAllowFmtClipboard(true);
        TBavStringGrid* source = CellFormatSource(form, 3);
        for (int r = 1; r < 3; ++r) {
            source->SetCells(0, r, "n" + std::to_string(r));
            source->SetCells(1, r, "g" + std::to_string(r));
        }
        grid->Group(1);  // 华为 id1 id3 id7, 苹果 id5 id8, 小米 id2 id4 id6
        if (c.fromHere) {
            grid->SetSelection(TGridRect(0, 4, 1, 6));
            grid->CopySelection();
        } else {
            source->SetSelection(TGridRect(0, 1, 1, 2));
            source->CopySelection();
        }
        grid->SetSelection(TGridRect(0, c.landOn, 1, c.landOn));
        grid->PasteFromClipboard();
        for (int r = 1; r < grid->RowCount(); ++r)
            EXPECT_EQ(grid->IsNodeRow(r), r == 1 || r == 5 || r == 8) << c.name << ", row " << r;
        grid->UnGroup();
        std::vector<std::string> rows;
        for (int r = 1; r < grid->RowCount(); ++r)
            rows.push_back(grid->Cells(0, r) + "|" + grid->Cells(1, r) + "|" + grid->Cells(2, r));
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// A block copied over a merged group header, in the cell format as in
// text, pastes the header's line as data: the row it lands on takes its
// texts, not the header's merged area or colours.
TEST_F(BrandRecordsTest, AMergedHeaderCopiedWithABlockLandsAsData) {
    for (const bool cellFormat : {false, true}) {
        Rebuild();
        FillBrandRecords(grid, 4);
        TGridOptions options = grid->Options();
        options.Include(goEditing);
        options.Include(goRangeSelect);
        grid->SetOptions(options);
        grid->Navigation()->SetAllowFmtClipboard(cellFormat);
        grid->Grouping()->SetMergeHeader(true);
        grid->Group(1);  // 华为 id1 id3 id7, 苹果 id5 id8, 小米 id2 id4 id6
        const TColor dataColor = grid->GetCellBrushColor(1, 10);
        grid->SetSelection(TGridRect(1, 4, 2, 6));  // id7, the 苹果 header, id5
        grid->CopySelection();
        grid->SetSelection(TGridRect(1, 9, 1, 9));
        grid->PasteFromClipboard();
        EXPECT_FALSE(grid->IsMergedCell(1, 10)) << cellFormat;
        EXPECT_EQ(grid->GetCellBrushColor(1, 10), dataColor) << cellFormat;
        grid->UnGroup();
        std::vector<std::string> rows;
        for (int r = 6; r < grid->RowCount(); ++r) {
            rows.push_back(grid->Cells(0, r) + "|" + grid->Cells(1, r) + "|" + grid->Cells(2, r) + "|" + grid->Cells(3, r));
            EXPECT_FALSE(grid->IsMergedCell(2, r)) << rows.back() << ", " << cellFormat;
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"id2|小米|f7|x7", "id4|小米|苹果|苹果", "id6|小米|f5|x5"})) << cellFormat;
    }
}

}  // namespace

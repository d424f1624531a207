// Every record keeps its values through what a user or an application does
// to a grouped or filtered grid: keys on header and summary rows, marked
// rows removed, a filter that shows nothing, loads and smaller counts while
// rows are hidden, texts shown through OnGetDisplText, renamed headers,
// rows typed below the last group and rows hidden by hand. Each case ends
// ungrouped and unfiltered and compares every record with what the user
// gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/rtl/streams.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavOptions.h"

namespace {

using Records = std::vector<std::string>;

const Records kAll = {"id1|华为|f1", "id2|小米|f2", "id3|华为|f3", "id4|小米|f4",
                      "id5|苹果|f5", "id6|小米|f6", "id7|华为|f7", "id8|苹果|f8"};

// id | 品牌 | 故障 over eight records, shown and focused, rows deleted by key.
class GroupedRecordsTest : public BuiltGridTest {
protected:
    void Build() override {
        grid->SetBounds(0, 0, 500, 300);
        grid->SetFixedCols(0);
        grid->SetColCount(3);
        grid->SetRowCount(9);
        grid->SetCells(0, 0, "id");
        grid->SetCells(1, 0, "品牌");
        grid->SetCells(2, 0, "故障");
        for (int r = 1; r <= 8; ++r) {
            const std::string record = kAll[std::size_t(r - 1)];
            const auto bar = record.find('|'), bar2 = record.rfind('|');
            grid->SetCells(0, r, record.substr(0, bar));
            grid->SetCells(1, r, record.substr(bar + 1, bar2 - bar - 1));
            grid->SetCells(2, r, record.substr(bar2 + 1));
        }
        grid->Navigation()->SetAllowDeleteRow(true);
        grid->MouseActions()->SetDisjunctRowSelect(true);
        form->Show();
        grid->SetFocus();
        ProcessMessages();
    }
    void Filter(const char* condition) {
        TFilterData* data = grid->Filter()->Add();
        data->SetColumn(1);
        data->SetCondition(condition);
        grid->SetFilterActive(true);
    }
    // The display row of the header whose text column reads `text`.
    int Header(const char* text) {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->IsNodeRow(r) && grid->Cells(1, r) == text) return r;
        ADD_FAILURE() << "no header " << text;
        return -1;
    }
    int RowOf(const char* id) {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->Cells(0, r) == id) return r;
        ADD_FAILURE() << "no row " << id;
        return -1;
    }
    void DeleteKeyOn(int row) {
        grid->FocusCell(1, row, true);
        ProcessMessages();
        Key(VK_DELETE);
    }
    // Ungrouped, unfiltered: the title and every record of `cols` columns, in id order.
    Records Finish(int cols = 3) {
        grid->UnGroup();
        grid->SetFilterActive(false);
        grid->UnHideAllRows();
        EXPECT_EQ(grid->ColCount(), cols);
        EXPECT_EQ(grid->Cells(0, 0) + "|" + grid->Cells(1, 0) + "|" + grid->Cells(2, 0), "id|品牌|故障");
        EXPECT_FALSE(grid->HasNodes());
        Records records;
        for (int r = 1; r < grid->RowCount(); ++r) {
            std::string record = grid->Cells(0, r);
            for (int c = 1; c < cols; ++c) record += "|" + grid->Cells(c, r);
            records.push_back(record);
        }
        std::sort(records.begin(), records.end());
        return records;
    }
    static std::string CsvFile(const std::string& name, const std::string& text) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const auto path = std::filesystem::path(runtime ? runtime : std::filesystem::temp_directory_path().c_str()) / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // The application writes a new list, n1..n`last`, below the titles;
    // answers its records sorted.
    Records WriteNewList(int last) {
        Records written;
        for (int r = 1; r <= last; ++r) {
            const std::string id = "n" + std::to_string(r), brand = r % 2 ? "华为" : "小米";
            grid->SetCells(0, r, id);
            grid->SetCells(1, r, brand);
            grid->SetCells(2, r, "g" + std::to_string(r));
            written.push_back(id + "|" + brand + "|g" + std::to_string(r));
        }
        std::sort(written.begin(), written.end());
        return written;
    }
    static Records Without(Records records, const std::string& gone) {
        std::erase(records, gone);
        return records;
    }
};

TEST_F(GroupedRecordsTest, EveryRecordKeepsItsValues) {
    const std::string twoRecords = CsvFile("two_records.csv", "id,品牌,故障\r\nn1,华为,g1\r\nn2,小米,g2\r\n");
    struct Case {
        const char* name;
        std::function<void()> act;
        Records expected;
    };
    const Case cases[] = {
        {"the Delete key on a header",
         [this] {
             grid->Group(1);
             DeleteKeyOn(Header("苹果"));
         },
         kAll},
        {"the Delete key on a header and a summary row",
         [this] {
             grid->Grouping()->SetSummary(true);
             grid->Group(1);
             DeleteKeyOn(Header("苹果"));
             DeleteKeyOn(Header("小米") - 1);
         },
         kAll},
        // The id column holds the groups' glyphs and is never the current
        // column: a click on a record's id, as Home or Left there, or
        // FocusCell on it, makes that record's row current.
        {"a click on a record's id, then the Delete key",
         [this] {
             grid->Group(1);
             grid->FocusCell(1, RowOf("id3"), true);
             const TRect id = grid->CellRect(0, RowOf("id5"));
             SimulateClick(grid->Handle(), POINT{id.right - 4, (id.top + id.bottom) / 2});
             ProcessMessages();
             Key(VK_DELETE);
         },
         Without(kAll, "id5|苹果|f5")},
        {"FocusCell on a record's id, then the Delete key",
         [this] {
             grid->Group(1);
             grid->FocusCell(1, RowOf("id3"), true);
             grid->FocusCell(0, RowOf("id6"), true);
             ProcessMessages();
             Key(VK_DELETE);
         },
         Without(kAll, "id6|小米|f6")},
        {"a marked header removed",
         [this] {
             grid->Grouping()->SetSummary(true);
             grid->Group(1);
             grid->SetRowSelect(Header("苹果"), true);
             grid->RemoveSelectedRows();
         },
         kAll},
        {"a marked row removed, then every group folded and opened",
         [this] {
             grid->Group(1);
             grid->SetRowSelect(RowOf("id3"), true);
             grid->RemoveSelectedRows();
             grid->ContractAll();
             EXPECT_EQ(grid->RowCount(), 4) << "the title and three folded headers";
             grid->ExpandAll();
         },
         Without(kAll, "id3|华为|f3")},
        {"grouped while the filter shows no row",
         [this] {
             Filter("三星");
             grid->Group(1);
         },
         kAll},
        {"a row added and the rows sorted while the filter shows no row",
         [this] {
             Filter("三星");
             grid->AddRow();
             const int row = grid->RowCount() - 1;
             grid->SetCells(0, row, "id9");
             grid->SetCells(1, row, "三星");
             grid->SetCells(2, row, "f9");
             grid->SortSettings()->SetColumn(1);
             grid->QSort();
         },
         [] {
             Records all = kAll;
             all.push_back("id9|三星|f9");
             return all;
         }()},
        {"grouped after the Delete key took the filter's last row",
         [this] {
             Filter("苹果");
             DeleteKeyOn(1);
             DeleteKeyOn(1);
             grid->Group(1);
         },
         // The filter's only row left is emptied, not removed, as with any
         // grid's last data row.
         [] {
             Records rest = Without(Without(kAll, "id5|苹果|f5"), "id8|苹果|f8");
             rest.push_back("||");
             return rest;
         }()},
        {"a file loaded while the filter hides rows",
         [this, &twoRecords] {
             Filter("华为");
             grid->SetLoadFirstLine(true);
             grid->LoadCSVFile(twoRecords);
         },
         {"n1|华为|g1", "n2|小米|g2"}},
        {"a file loaded while grouped",
         [this, &twoRecords] {
             grid->Group(1);
             grid->SetLoadFirstLine(true);
             grid->LoadCSVFile(twoRecords);
         },
         {"n1|华为|g1", "n2|小米|g2"}},
        {"a list refilled while grouped with summaries, a group folded",
         [this] {
             grid->Grouping()->SetSummary(true);
             grid->Group(1);
             grid->ContractNode(grid->RealRowIndex(Header("小米")));
             EXPECT_THROW(grid->SetRowCount(5), EBavGridError);
             grid->UnGroup();
             grid->SetRowCount(5);
             grid->SetColCount(3);
             const char* cells[5][3] = {{"id", "品牌", "故障"}, {"n1", "华为", "g1"}, {"n2", "小米", "g2"},
                                        {"n3", "苹果", "g3"}, {"n4", "华为", "g4"}};
             for (int r = 0; r < 5; ++r)
                 for (int c = 0; c < 3; ++c) grid->SetCells(c, r, cells[r][c]);
             EXPECT_FALSE(grid->HasNodes());
             for (int r = 0; r < 5; ++r) EXPECT_FALSE(grid->IsNodeRow(r) || grid->IsSummaryRow(r)) << r;
         },
         {"n1|华为|g1", "n2|小米|g2", "n3|苹果|g3", "n4|华为|g4"}},
        // An application giving a grouped grid the count it has.
        {"the column count a grouped grid has, given again",
         [this] {
             grid->Group(1);
             grid->ContractNode(grid->RealRowIndex(Header("小米")));
             grid->SetColCount(grid->ColCount());
             EXPECT_TRUE(grid->HasNodes()) << "nothing changed";
         },
         kAll},
        // Only a sub-group level ends by RemoveGroupLevel: the grouped
        // column's place now holds the faults.
        {"a level removed that no sub-grouping made",
         [this] {
             grid->Group(1);
             grid->ContractNode(grid->RealRowIndex(Header("华为")));
             grid->RemoveGroupLevel(1);
             EXPECT_TRUE(grid->HasNodes());
         },
         kAll},
        {"RowCount lowered below hidden rows",
         [this] {
             grid->HideRows(5, 6);
             grid->HideRows(8, 8);
             grid->SetRowCount(5);
         },
         {"id1|华为|f1", "id2|小米|f2", "id3|华为|f3", "id4|小米|f4", "id5|苹果|f5", "id6|小米|f6"}},
        {"a text stream loaded over hidden rows",
         [this] {
             grid->HideRows(1, 2);
             std::unique_ptr<TBavStringGrid> source(new TBavStringGrid(form));
             source->SetParent(form);
             source->SetColCount(3);
             source->SetRowCount(3);
             const char* cells[3][3] = {{"id", "品牌", "故障"}, {"n1", "华为", ""}, {"n2", "", "g2"}};
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 3; ++c) source->SetCells(c, r, cells[r][c]);
             TMemoryStream stream;
             source->SaveCellsToStream(&stream);
             stream.SetPosition(0);
             grid->LoadCellsFromStream(&stream);
         },
         {"n1|华为|", "n2||g2"}},
        {"a row hidden by hand, then grouped",
         [this] {
             grid->HideRows(2, 2);
             grid->Group(1);
             EXPECT_EQ(grid->NumHiddenRows(), 1) << "the row stays hidden inside its group";
         },
         kAll},
        {"a row hidden by hand, then grouped under a filter",
         [this] {
             Filter("华为|小米");
             grid->HideRows(2, 2);
             grid->Group(1);
         },
         kAll},
        {"every row hidden by hand, then the filter on and off",
         [this] {
             grid->HideRows(1, 8);
             Filter("华为");
             grid->SetFilterActive(false);
         },
         kAll},
        {"a header renamed",
         [this] {
             grid->Group(1);
             grid->SetCells(1, Header("华为"), "HUAWEI");
         },
         {"id1|HUAWEI|f1", "id2|小米|f2", "id3|HUAWEI|f3", "id4|小米|f4", "id5|苹果|f5", "id6|小米|f6",
          "id7|HUAWEI|f7", "id8|苹果|f8"}},
        {"a row typed below the last summary",
         [this] {
             grid->Grouping()->SetSummary(true);
             grid->Group(1);
             grid->AddRow();
             grid->SetCells(0, grid->RowCount() - 1, "id9");
             grid->SetCells(1, grid->RowCount() - 1, "f9");
         },
         [] {
             Records all = kAll;
             all.push_back("id9||f9");
             return all;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        c.act();
        Records expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Finish(), expected);
    }
}

// A grouped view counts headers, summaries and the records in view, and a
// column less than its list: a count the application sets for it cannot
// tell a list refilled (RowCount := records + 1) from a row or a column
// added (the view's count + 1), so it is refused with an error that names
// UnGroup, and nothing changes. A count the grid has changes nothing.
// After UnGroup every count reads back as set: a refill of more records
// than the view showed keeps them all, and a column or row added is new.
TEST_F(GroupedRecordsTest, ACountSetOnAGroupedViewIsRefusedUntilUnGroup) {
    const std::pair<const char*, std::function<void()>> views[] = {
        {"open", [this] { grid->Group(1); }},
        {"folded",
         [this] {
             grid->Group(1);
             grid->ContractAll();
         }},
        {"under a filter with summaries, a group folded",
         [this] {
             Filter("华为|苹果");
             grid->Grouping()->SetSummary(true);
             grid->Group(1);
             grid->ContractNode(grid->RealRowIndex(Header("华为")));
         }},
    };
    const std::pair<const char*, std::function<void()>> counts[] = {
        {"RowCount + 1", [this] { grid->SetRowCount(grid->RowCount() + 1); }},
        {"RowCount - 1", [this] { grid->SetRowCount(grid->RowCount() - 1); }},
        {"RowCount := 15 for a new list", [this] { grid->SetRowCount(15); }},
        {"ColCount + 1", [this] { grid->SetColCount(grid->ColCount() + 1); }},
        {"ColCount - 1", [this] { grid->SetColCount(grid->ColCount() - 1); }},
    };
    for (const auto& [view, group] : views)
        for (const auto& [count, set] : counts) {
            SCOPED_TRACE(std::string(view) + ", " + count);
            Rebuild();
            group();
            const int rows = grid->RowCount(), cols = grid->ColCount();
            try {
                set();
                ADD_FAILURE() << "the count was taken";
            } catch (const EBavGridError& e) {
                EXPECT_NE(std::string(e.Message()).find("UnGroup"), std::string::npos) << e.Message();
            }
            EXPECT_TRUE(grid->HasNodes());
            EXPECT_EQ(grid->RowCount(), rows);
            EXPECT_EQ(grid->ColCount(), cols);
            grid->SetRowCount(rows);
            grid->SetColCount(cols);
            EXPECT_TRUE(grid->HasNodes()) << "a count the grid has changes nothing";
            EXPECT_EQ(Finish(), kAll);
        }
    // The application does as the error says: UnGroup, then the new list,
    // bigger than the view, written as every list is (or the columns first).
    for (const bool columnsFirst : {false, true}) {
        SCOPED_TRACE(columnsFirst ? "ColCount first" : "RowCount first");
        Rebuild();
        grid->Group(1);
        grid->UnGroup();
        if (columnsFirst) grid->SetColCount(3);
        grid->SetRowCount(15);
        grid->SetColCount(3);
        EXPECT_EQ(grid->RowCount(), 15);
        EXPECT_EQ(grid->ColCount(), 3);
        const Records written = WriteNewList(14);
        EXPECT_EQ(Finish(), written);
    }
    Rebuild();
    grid->Group(1);
    grid->UnGroup();
    grid->SetColCount(grid->ColCount() + 1);
    grid->SetRowCount(grid->RowCount() + 1);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->RowCount(), 10);
    Records added = {"|||"};
    for (const std::string& record : kAll) added.push_back(record + "|");
    std::sort(added.begin(), added.end());
    EXPECT_EQ(Finish(4), added);
}

// The application refreshes a grouped list as it refreshes any: Clear, the
// counts, the titles and cells of the new list, an UnGroup to be sure. The
// counts are taken, and every value stands in the column it was written to.
TEST_F(GroupedRecordsTest, AGroupedListClearedTakesTheApplicationsRefill) {
    for (const bool folded : {false, true})
        for (const bool unGroupAfter : {false, true}) {
            SCOPED_TRACE(std::string(folded ? "folded" : "open") + (unGroupAfter ? ", UnGroup after the refill" : ""));
            Rebuild();
            grid->Group(1);
            if (folded) grid->ContractAll();
            grid->Clear();
            EXPECT_FALSE(grid->HasNodes());
            EXPECT_NO_THROW(grid->SetRowCount(6));
            EXPECT_NO_THROW(grid->SetColCount(3));
            EXPECT_EQ(grid->RowCount(), 6);
            EXPECT_EQ(grid->ColCount(), 3);
            const char* const titles[] = {"id", "品牌", "故障"};
            for (int c = 0; c < 3; ++c) grid->SetCells(c, 0, titles[c]);
            const Records written = WriteNewList(5);
            if (unGroupAfter) grid->UnGroup();
            EXPECT_EQ(Finish(), written);
        }
}

// Grouping by a column shown through OnGetDisplText groups by the names
// shown and gives every row its stored code back.
TEST_F(GroupedRecordsTest, GroupingByShownTextsKeepsTheStoredCodes) {
    const char* codes[] = {"1", "2", "1", "2", "3", "2", "1", "3"};
    for (int r = 1; r <= 8; ++r) grid->SetCells(1, r, codes[r - 1]);
    grid->SetOnGetDisplText([this](TObject*, int col, int row, AnsiString& text) {
        if (col != 1 || row < 1 || !grid->Cells(0, row).starts_with("id")) return;
        text = text == "1" ? "华为" : text == "2" ? "小米" : text == "3" ? "苹果" : text;
    });
    grid->Group(1);
    EXPECT_NE(Header("华为"), -1);
    EXPECT_EQ(Finish(), (Records{"id1|1|f1", "id2|2|f2", "id3|1|f3", "id4|2|f4", "id5|3|f5", "id6|2|f6",
                                 "id7|1|f7", "id8|3|f8"}));
}

}  // namespace

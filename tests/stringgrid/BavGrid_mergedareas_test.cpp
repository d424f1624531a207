// Seeded random sequences over merged areas, checked after every step
// against a plain list of records and the areas a user made: texts typed
// into an area through the cell editor and left by every road, rows and
// columns put in, taken out and moved, sorts and the filter. Column 0 is
// fixed and holds each record's identity; a merge empties the cells it
// covers first, as a user merging cells keeps only the text shown, so every
// text the model expects is the text of a cell in view.
//
// Rules (what a user expects):
// - A text typed into any cell of an area is the area's: it goes to its
//   top-left cell, whichever cell was clicked; Escape keeps the old text.
// - Rows put in inside an area widen it; rows taken out leave it, and when
//   its top row goes the first row that stays shows the area's text.
// - Columns put in inside an area widen it.
// - A sort, a moved column, rows hidden or coming back between others may
//   part the cells of an area: it is then split, each cell keeping its
//   text; an area whose cells stay together keeps them. The sort and the
//   filter test each row by its own text: an area over several rows of the
//   column they test is split first.
// - A record keeps every text of its own through all of this.
// A failure prints the seed, the steps so far and the grid;
// SERVIORA_AREA_MODEL_TRACE prints the grid after every step and
// SERVIORA_AREA_MODEL_SEEDS sets the number of seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavGridGraphic.h"
#include "stringgrid/BavOptions.h"

namespace {

class TAreaGrid : public TBavStringGrid {
public:
    using TBavStringGrid::MoveColumn;
    using TBavStringGrid::TBavStringGrid;
};

struct TRecord {
    AnsiString id;
    std::vector<AnsiString> cells;  // columns 1 .. ColCount-1
    bool hidden = false;
};

// An area over columns left .. right of the records named, one after the
// other in the view.
struct TArea {
    int left, right;
    std::vector<AnsiString> ids;
};

const char* const kBrands[] = {"1", "2", "3"};
// Shop texts, four-byte characters and texts that look like formulas among them.
const char* const kTexts[] = {"\xD0\xC2",                         // 新
                              "\x95\x32\x82\x36",                 // U+20000
                              "\xCD\xF5'\x95\x32\x82\x36\xC3\xF7",  // 王'..明
                              "=1+1", "a&;b", "0086", ""};

class MergedAreasModel : public StringGridTest {
protected:
    void SetUp() override {
        StringGridTest::SetUp();
        form->Show();
    }
    // A new grid for each sequence.
    void NewGrid() {
        delete grid;
        grid = g_ = new TAreaGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 580, 380);
        TGridOptions options = grid->Options();
        options.Include(goEditing);
        grid->SetOptions(options);
        grid->Navigation()->SetAllowClipboardShortCuts(true);
        grid->Navigation()->SetAllowInsertRow(true);
        grid->Navigation()->SetAllowDeleteRow(true);
        grid->SetFocus();
        ProcessMessages();
    }

    void Start(unsigned seed) {
        rnd_.seed(seed);
        records_.clear();
        areas_.clear();
        filtered_ = false;
        next_ = 1;
        NewGrid();
        grid->SetColCount(5);
        grid->SetRowCount(9);
        for (int r = 1; r < 9; ++r) records_.push_back(NewRecord(4, true));
        for (int r = 1; r < 9; ++r) WriteRow(r, records_[std::size_t(r - 1)]);
    }

    TRecord NewRecord(int cols, bool filled) {
        TRecord rec;
        rec.id = "id" + std::to_string(next_++);
        rec.cells.assign(std::size_t(cols), "");
        if (filled) {
            rec.cells[0] = kBrands[Pick(3)];
            for (std::size_t c = 1; c < rec.cells.size(); ++c) rec.cells[c] = kTexts[Pick(6)];
        }
        return rec;
    }
    void WriteRow(int r, const TRecord& rec) {
        grid->SetCells(0, r, rec.id);
        for (std::size_t c = 0; c < rec.cells.size(); ++c) grid->SetCells(int(c) + 1, r, rec.cells[c]);
    }

    unsigned Pick(unsigned n) { return unsigned(rnd_() % n); }
    int Cols() const { return grid->ColCount(); }
    std::vector<TRecord*> Shown() {
        std::vector<TRecord*> shown;
        for (TRecord& rec : records_)
            if (!rec.hidden) shown.push_back(&rec);
        return shown;
    }
    TRecord* Find(const AnsiString& id) {
        for (TRecord& rec : records_)
            if (rec.id == id) return &rec;
        return nullptr;
    }
    int DisplayOf(const AnsiString& id) {
        const std::vector<TRecord*> shown = Shown();
        for (std::size_t k = 0; k < shown.size(); ++k)
            if (shown[k]->id == id) return int(k) + 1;
        return -1;
    }
    // The model's area at a cell in view, or null.
    const TArea* AreaAt(int c, int r) {
        const AnsiString id = Shown()[std::size_t(r - 1)]->id;
        for (const TArea& a : areas_)
            if (c >= a.left && c <= a.right && std::find(a.ids.begin(), a.ids.end(), id) != a.ids.end()) return &a;
        return nullptr;
    }
    void DropArea(const TArea* area) {
        areas_.erase(areas_.begin() + (area - areas_.data()));
    }

    // The grid as it stands, for a failure's message.
    std::string GridText() {
        std::string text;
        for (int r = 0; r < grid->RowCount(); ++r) {
            for (int c = 0; c < Cols(); ++c) {
                const TGridCoord span = grid->GetCellSpan(c, r);
                text += "[" + std::string(grid->Cells(c, r).c_str());
                if (grid->IsMergedCell(c, r))
                    text += grid->IsBaseCell(c, r) ? " B" + std::to_string(span.X) + std::to_string(span.Y) : " c";
                text += "]";
            }
            text += "\n";
        }
        return text;
    }

    // ---- Checks ----
    void Check(const std::string& step) {
        const std::vector<TRecord*> shown = Shown();
        std::ostringstream where;
        where << "after " << step << "\n" << GridText() << "expected:";
        for (const TRecord& rec : records_) where << " " << rec.id << (rec.hidden ? "(hidden)" : "");
        ASSERT_EQ(grid->RowCount(), int(shown.size()) + 1) << where.str();
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const int r = int(k) + 1;
            ASSERT_EQ(grid->Cells(0, r), shown[k]->id) << where.str() << " row " << r;
            ASSERT_EQ(Cols() - 1, int(shown[k]->cells.size())) << where.str();
            for (int c = 1; c < Cols(); ++c) {
                EXPECT_EQ(grid->Cells(c, r), shown[k]->cells[std::size_t(c - 1)])
                    << where.str() << " own text of " << shown[k]->id << " column " << c;
                const TArea* area = AreaAt(c, r);
                TGridCoord base{c, r};
                if (area) base = {area->left, DisplayOf(area->ids.front())};
                const bool single = area && area->left == area->right && area->ids.size() == 1;
                EXPECT_EQ(grid->GetBaseCell(c, r), base) << where.str() << " base of " << c << "," << r;
                if (area && !single && base == TGridCoord{c, r}) {
                    EXPECT_EQ(grid->GetCellSpan(c, r),
                              (TGridCoord{area->right - area->left, int(area->ids.size()) - 1}))
                        << where.str() << " span at " << c << "," << r;
                }
                if (!area || single) {
                    EXPECT_FALSE(grid->IsMergedCell(c, r)) << where.str() << " at " << c << "," << r;
                }
                EXPECT_EQ(grid->GetDisplayText(c, r), grid->Cells(base.X, base.Y)) << where.str();
            }
        }
    }

    // ---- Operations ----
    void Merge() {
        const int rows = grid->RowCount() - 1;
        if (rows < 1 || Cols() < 2) return;
        const int c = 1 + int(Pick(unsigned(Cols() - 1))), r = 1 + int(Pick(unsigned(rows)));
        const int w = std::min(1 + int(Pick(3)), Cols() - c), h = std::min(1 + int(Pick(3)), rows - r + 1);
        if (w * h <= 1) return;
        // The application splits what the rectangle overlaps and empties
        // the cells it covers, as a user merging cells keeps the text shown.
        const std::vector<TRecord*> shown = Shown();
        for (int y = r; y < r + h; ++y)
            for (int x = c; x < c + w; ++x)
                if (const TArea* a = AreaAt(x, y)) {
                    const TGridCoord b = grid->GetBaseCell(x, y);
                    grid->SplitCells(b.X, b.Y);
                    DropArea(a);
                }
        for (int y = r; y < r + h; ++y)
            for (int x = c; x < c + w; ++x)
                if (x != c || y != r) {
                    grid->SetCells(x, y, "");
                    shown[std::size_t(y - 1)]->cells[std::size_t(x - 1)] = "";
                }
        grid->MergeCells(c, r, w, h);
        TArea area{c, c + w - 1, {}};
        for (int y = r; y < r + h; ++y) area.ids.push_back(shown[std::size_t(y - 1)]->id);
        areas_.push_back(area);
    }

    void Split() {
        if (areas_.empty()) return;
        const TArea& a = areas_[Pick(unsigned(areas_.size()))];
        const int r = DisplayOf(a.ids.front());
        if (r < 0) return;
        grid->SplitCells(a.left, r);
        DropArea(&a);
    }

    // Two clicks in a row land apart, so that none is taken for a double click.
    // A user scrolls a row or column into full view before clicking it: a
    // press on a partly shown one scrolls the view under the mouse.
    void ClickCell(int c, int r) {
        if (r < grid->TopRow()) grid->SetTopRow(r);
        if (r >= grid->TopRow() + grid->VisibleRowCount()) grid->SetTopRow(r - grid->VisibleRowCount() + 1);
        if (c < grid->LeftCol()) grid->SetLeftCol(c);
        if (c >= grid->LeftCol() + grid->VisibleColCount()) grid->SetLeftCol(c - grid->VisibleColCount() + 1);
        ProcessMessages();
        const TRect rect = grid->CellRect(c, r);
        clickAside_ = !clickAside_;
        const int x = (rect.left + rect.right) / 2 + (clickAside_ ? 4 : -4);
        SimulateClick(grid->Handle(), POINT{x, (rect.top + rect.bottom) / 2}, VK_LBUTTON);
        ProcessMessages();
    }

    // A text typed into any cell of the view, through the editor opened by
    // F2 or by a character typed, and left by one of the roads.
    void Type(std::string& step) {
        const int rows = grid->RowCount() - 1;
        if (rows < 1) return;
        const int c = 1 + int(Pick(unsigned(Cols() - 1))), r = 1 + int(Pick(unsigned(rows)));
        const AnsiString text = kTexts[Pick(7)];
        const unsigned open = Pick(2), leave = Pick(6);
        step += " at " + std::to_string(c) + "," + std::to_string(r) + (open ? " F2" : " char") + " leave " +
                std::to_string(leave);
        const TArea* area = AreaAt(c, r);
        const int baseCol = area ? area->left : c, baseRow = area ? DisplayOf(area->ids.front()) : r;
        ClickCell(c, r);
        if (open)
            Key(VK_F2);
        else
            Key('K', "k");
        ASSERT_TRUE(grid->EditorActive() && grid->InplaceEditor() && grid->InplaceEditor()->Visible())
            << done_ << step << ": no editor; current " << grid->Col() << "," << grid->Row();
        grid->InplaceEditor()->SetText(text);
        // Another cell to click: the first cell in view outside this one's area.
        TGridCoord other{-1, -1};
        for (int y = 1; y <= rows && other.X < 0; ++y)
            for (int x = 1; x < Cols() && other.X < 0; ++x)
                if (grid->GetBaseCell(x, y) != TGridCoord{baseCol, baseRow}) other = {x, y};
        switch (leave) {
        case 0: Key(VK_RETURN); break;
        case 1: Key(VK_TAB); break;
        case 2: Key(VK_UP); break;
        case 3: Key(VK_DOWN); break;
        case 4:
            if (other.X < 0) Key(VK_RETURN);
            else ClickCell(other.X, other.Y);
            break;
        default: Key(VK_ESCAPE); break;
        }
        if (grid->EditorActive()) grid->HideCellEditor();
        if (leave != 5) Shown()[std::size_t(baseRow - 1)]->cells[std::size_t(baseCol - 1)] = text;
        grid->SetFocus();
    }

    void InsertRows(std::string& step) {
        if (records_.size() > 30) return;
        const int rows = grid->RowCount();
        int at = 1 + int(Pick(unsigned(rows)));
        const int n = 1 + int(Pick(2));
        const bool byKey = Pick(2) && at < rows;
        // A key works an area from its top row.
        if (byKey) at = grid->GetBaseCell(1, at).Y;
        step += " at " + std::to_string(at) + (byKey ? " key" : " code");
        std::vector<TRecord*> shown = Shown();
        // Rows put in inside an area widen it.
        std::vector<TRecord> fresh;
        for (int k = 0; k < (byKey ? 1 : n); ++k) fresh.push_back(NewRecord(Cols() - 1, false));
        const AnsiString before = at < rows ? shown[std::size_t(at - 1)]->id : AnsiString();
        for (TArea& a : areas_) {
            const auto pos = std::find(a.ids.begin(), a.ids.end(), before);
            if (pos == a.ids.end() || pos == a.ids.begin()) continue;
            std::vector<AnsiString> ids;
            for (const TRecord& rec : fresh) ids.push_back(rec.id);
            a.ids.insert(pos, ids.begin(), ids.end());
        }
        if (byKey) {
            grid->FocusCell(1, at, true);
            grid->SetFocus();
            Key(VK_INSERT);
        } else {
            grid->InsertRows(at, n);
        }
        // The records go before the record shown at `at`, or after every
        // record, hidden ones too, when put in after the last row.
        auto place = records_.end();
        if (!before.empty())
            place = std::find_if(records_.begin(), records_.end(), [&](const TRecord& rec) { return rec.id == before; });
        const std::size_t index = std::size_t(place - records_.begin());
        records_.insert(records_.begin() + std::ptrdiff_t(index), fresh.begin(), fresh.end());
        for (std::size_t k = 0; k < fresh.size(); ++k) grid->SetCells(0, at + int(k), fresh[k].id);
    }

    void RemoveRows(std::string& step) {
        const int rows = grid->RowCount() - 1;
        if (rows < 2) return;
        int at = 1 + int(Pick(unsigned(rows)));
        const bool byKey = Pick(2);
        if (byKey) at = grid->GetBaseCell(1, at).Y;
        // One data row stays: a grid of its title row alone gives the title
        // row up as the platform grid does (its fixed rows stay below its count).
        const int n = std::min({1 + int(Pick(2)), rows - at + 1, rows - 1});
        step += " at " + std::to_string(at) + (byKey ? " key" : " code x" + std::to_string(n));
        const std::vector<TRecord*> shown = Shown();
        std::vector<AnsiString> gone;
        for (int k = 0; k < (byKey ? 1 : n); ++k) gone.push_back(shown[std::size_t(at - 1 + k)]->id);
        for (std::size_t k = 0; k < areas_.size();) {
            TArea& a = areas_[k];
            const bool baseGoes = std::find(gone.begin(), gone.end(), a.ids.front()) != gone.end();
            const AnsiString text = Find(a.ids.front())->cells[std::size_t(a.left - 1)];
            std::erase_if(a.ids, [&](const AnsiString& id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); });
            if (baseGoes && !a.ids.empty()) Find(a.ids.front())->cells[std::size_t(a.left - 1)] = text;
            if (a.ids.empty()) areas_.erase(areas_.begin() + std::ptrdiff_t(k));
            else ++k;
        }
        if (byKey) {
            grid->FocusCell(1, at, true);
            grid->SetFocus();
            Key(VK_DELETE);
        } else {
            grid->RemoveRows(at, n);
        }
        std::erase_if(records_, [&](const TRecord& rec) { return std::find(gone.begin(), gone.end(), rec.id) != gone.end(); });
    }

    // Areas whose rows are no longer next to each other in `order` (ids in
    // view) are split.
    void SplitParted(const std::vector<AnsiString>& order, bool splitSortColumn) {
        std::erase_if(areas_, [&](const TArea& a) {
            if (a.ids.size() < 2) return false;
            if (splitSortColumn && a.left == 1) return true;
            const auto first = std::find(order.begin(), order.end(), a.ids.front());
            if (first == order.end()) return true;
            for (std::size_t k = 0; k < a.ids.size(); ++k)
                if (first + std::ptrdiff_t(k) >= order.end() || *(first + std::ptrdiff_t(k)) != a.ids[k]) return true;
            return false;
        });
    }

    void Sort() {
        grid->SortSettings()->SetColumn(1);
        grid->SortSettings()->SetDirection(Pick(2) ? sdDescending : sdAscending);
        grid->QSort();
        // The grid chose the order among equal brands: the model takes it,
        // after checking every record is still there.
        std::vector<TRecord> sorted;
        std::vector<AnsiString> order;
        for (int r = 1; r < grid->RowCount(); ++r) {
            TRecord* rec = Find(grid->Cells(0, r));
            ASSERT_NE(rec, nullptr) << "sort: unknown row " << grid->Cells(0, r) << " after " << done_ << "\n" << GridText();
            sorted.push_back(*rec);
            order.push_back(rec->id);
        }
        for (const TRecord& rec : records_)
            if (rec.hidden) sorted.push_back(rec);
        ASSERT_EQ(sorted.size(), records_.size());
        // Hidden rows keep their places among the others: the model keeps
        // the shown ones in the grid's order and the hidden ones where they were.
        std::vector<TRecord> merged;
        std::size_t next = 0;
        for (const TRecord& rec : records_) merged.push_back(rec.hidden ? rec : sorted[next++]);
        records_ = merged;
        SplitParted(order, true);
    }

    void FilterOn() {
        if (filtered_) return;
        const AnsiString brand = kBrands[Pick(3)];
        grid->Filter()->Clear();
        TFilterData* data = grid->Filter()->Add();
        data->SetColumn(1);
        data->SetCondition("!" + brand);
        data->SetData(fcNormal);
        for (TRecord& rec : records_) rec.hidden = rec.cells[0] == brand;
        // A record left with no row in view would leave the platform's row:
        // keep one in view.
        if (Shown().empty()) {
            for (TRecord& rec : records_) rec.hidden = false;
            return;
        }
        // The filter tests each row by its own text: an area over several
        // rows of the tested column is split first, and one that loses a
        // row from the view cannot stay over several rows.
        std::erase_if(areas_, [&](const TArea& a) {
            if (a.ids.size() < 2) return false;
            if (a.left == 1) return true;
            for (const AnsiString& id : a.ids)
                if (Find(id)->hidden) return true;
            return false;
        });
        grid->SetFilterActive(true);
        filtered_ = true;
    }

    void FilterOff() {
        if (!filtered_) return;
        grid->SetFilterActive(false);
        for (TRecord& rec : records_) rec.hidden = false;
        filtered_ = false;
        std::vector<AnsiString> order;
        for (const TRecord& rec : records_) order.push_back(rec.id);
        SplitParted(order, false);
    }

    // Columns: the areas move with theirs; one whose columns part is split.
    void InsertCol(std::string& step) {
        if (Cols() >= 8) return;
        const int at = 1 + int(Pick(unsigned(Cols())));
        step += " at " + std::to_string(at);
        grid->InsertCols(at, 1);
        for (TRecord& rec : records_) rec.cells.insert(rec.cells.begin() + (at - 1), "");
        for (TArea& a : areas_) {
            if (a.left >= at) ++a.left;
            if (a.right >= at) ++a.right;
        }
    }
    // Rule: a column taken out of an area either leaves the area over the
    // columns that stay or splits it; the area's text stays in view either
    // way when its first column stays, and may go with its first column.
    void RemoveCol(std::string& step) {
        if (Cols() <= 3) return;
        const int at = 1 + int(Pick(unsigned(Cols() - 1)));
        step += " at " + std::to_string(at);
        grid->RemoveCols(at, 1);
        for (TRecord& rec : records_) rec.cells.erase(rec.cells.begin() + (at - 1));
        for (std::size_t k = 0; k < areas_.size();) {
            TArea& a = areas_[k];
            const bool crossed = a.left <= at && a.right >= at;
            if (a.left > at) --a.left;
            if (a.right >= at) --a.right;
            const int top = DisplayOf(a.ids.front());
            if (crossed && a.right >= a.left && top > 0) {
                TRecord* base = Find(a.ids.front());
                if (a.left == at) base->cells[std::size_t(a.left - 1)] = grid->Cells(a.left, top);
                if (!(a.left == a.right && a.ids.size() == 1) && !grid->IsMergedCell(a.left, top)) a.right = a.left - 1;
            }
            if (a.right < a.left) areas_.erase(areas_.begin() + std::ptrdiff_t(k));
            else ++k;
        }
    }
    void MoveCol(std::string& step) {
        if (Cols() <= 3) return;
        const int from = 1 + int(Pick(unsigned(Cols() - 1))), to = 1 + int(Pick(unsigned(Cols() - 1)));
        step += " " + std::to_string(from) + "->" + std::to_string(to);
        if (from == to) return;
        g_->MoveColumn(from, to);
        std::vector<int> order;  // old column at each new place
        for (int c = 1; c < Cols(); ++c) order.push_back(c);
        const int moved = order[std::size_t(from - 1)];
        order.erase(order.begin() + (from - 1));
        order.insert(order.begin() + (to - 1), moved);
        for (TRecord& rec : records_) {
            std::vector<AnsiString> cells;
            for (int old : order) cells.push_back(rec.cells[std::size_t(old - 1)]);
            rec.cells = cells;
        }
        std::erase_if(areas_, [&](TArea& a) {
            const int left = int(std::find(order.begin(), order.end(), a.left) - order.begin()) + 1;
            for (int c = a.left; c <= a.right; ++c) {
                const std::size_t at = std::size_t(left - 1 + c - a.left);
                if (at >= order.size() || order[at] != c) return true;
            }
            a.right = left + a.right - a.left;
            a.left = left;
            return false;
        });
    }

    // Ctrl+X on any cell of the view empties its area; Ctrl+C on a cell in
    // no area and Ctrl+V on any cell gives the area there the copied text.
    void Clipboard(std::string& step) {
        const int rows = grid->RowCount() - 1;
        if (rows < 1) return;
        const int c = 1 + int(Pick(unsigned(Cols() - 1))), r = 1 + int(Pick(unsigned(rows)));
        const TArea* area = AreaAt(c, r);
        const int baseCol = area ? area->left : c, baseRow = area ? DisplayOf(area->ids.front()) : r;
        AnsiString& target = Shown()[std::size_t(baseRow - 1)]->cells[std::size_t(baseCol - 1)];
        if (Pick(2)) {
            step += " cut at " + std::to_string(c) + "," + std::to_string(r);
            ClickCell(c, r);
            Chord(VK_CONTROL, 'X');
            target = "";
            return;
        }
        const int fromCol = 1 + int(Pick(unsigned(Cols() - 1))), fromRow = 1 + int(Pick(unsigned(rows)));
        if (AreaAt(fromCol, fromRow)) return;
        step += " copy " + std::to_string(fromCol) + "," + std::to_string(fromRow) + " paste at " +
                std::to_string(c) + "," + std::to_string(r);
        const AnsiString text = Shown()[std::size_t(fromRow - 1)]->cells[std::size_t(fromCol - 1)];
        ClickCell(fromCol, fromRow);
        Chord(VK_CONTROL, 'C');
        ClickCell(c, r);
        Chord(VK_CONTROL, 'V');
        target = text;
    }

    // Grouped by the brand column, with merged headers or summaries or
    // neither, a text typed into a record in the grouped view, the groups
    // folded and opened again, and ungrouped: every record comes back with
    // its texts and the text typed. Rule: an area whose records the
    // grouping's order keeps together keeps them or is split; no other
    // cell is merged afterwards.
    void GroupStep(std::string& step) {
        if (filtered_ || Cols() < 3 || grid->RowCount() < 3) return;
        grid->Grouping()->SetMergeHeader(Pick(2));
        grid->Grouping()->SetSummary(Pick(2));
        grid->Group(1);
        if (Pick(2)) {
            const int r = 1 + int(Pick(unsigned(grid->RowCount() - 1))), c = 1 + int(Pick(unsigned(Cols() - 1)));
            const TGridCoord base = grid->GetBaseCell(c, r);
            TRecord* rec = Find(grid->Cells(0, base.Y));
            if (rec && !grid->IsNodeRow(base.Y) && !grid->IsSummaryRow(base.Y)) {
                const AnsiString text = kTexts[Pick(7)];
                step += " typed at " + std::to_string(c) + "," + std::to_string(r);
                ClickCell(c, r);
                Key(VK_F2);
                ASSERT_TRUE(grid->EditorActive()) << done_ << step << ": no editor";
                grid->InplaceEditor()->SetText(text);
                Key(VK_RETURN);
                if (grid->EditorActive()) grid->HideCellEditor();
                rec->cells[std::size_t(base.X)] = text;
            }
        }
        if (Pick(2)) {
            grid->ContractAll();
            grid->ExpandAll();
        }
        grid->UnGroup();
        std::vector<TRecord> grouped;
        std::vector<AnsiString> order;
        for (int r = 1; r < grid->RowCount(); ++r) {
            TRecord* rec = Find(grid->Cells(0, r));
            ASSERT_NE(rec, nullptr) << done_ << step << ": unknown row " << grid->Cells(0, r) << "\n" << GridText();
            grouped.push_back(*rec);
            order.push_back(rec->id);
        }
        ASSERT_EQ(grouped.size(), records_.size()) << done_ << step << "\n" << GridText();
        records_ = grouped;
        SplitParted(order, true);
        std::erase_if(areas_, [&](const TArea& a) {
            const int top = DisplayOf(a.ids.front());
            return grid->GetCellSpan(a.left, top) != TGridCoord{a.right - a.left, int(a.ids.size()) - 1};
        });
    }

    void Run(unsigned seed, int steps) {
        Start(seed);
        std::string& done = done_;
        done.clear();
        for (int k = 0; k < steps; ++k) {
            const unsigned kind = Pick(14);
            static const char* const names[] = {"merge",    "merge",     "split", "type", "type",
                                                "insrows",  "remrows",   "sort",  "filteron", "filteroff",
                                                "cols",     "movecol",   "group", "clipboard"};
            std::string step = names[kind];
            switch (kind) {
            case 0:
            case 1: Merge(); break;
            case 2: Split(); break;
            case 3:
            case 4: Type(step); break;
            case 5: InsertRows(step); break;
            case 6: RemoveRows(step); break;
            case 7: Sort(); break;
            case 8: FilterOn(); break;
            case 9: FilterOff(); break;
            case 10:
                if (Pick(2)) InsertCol(step);
                else RemoveCol(step);
                break;
            case 11: MoveCol(step); break;
            case 12: GroupStep(step); break;
            default: Clipboard(step); break;
            }
            done += step + "; ";
            if (std::getenv("SERVIORA_AREA_MODEL_TRACE")) {
                std::printf("%s\n%s", step.c_str(), GridText().c_str());
                for (const TRecord& rec : records_) std::printf(" %s%s", rec.id.c_str(), rec.hidden ? "(hidden)" : "");
                std::printf("\n");
            }
            if (HasFatalFailure()) break;
            Check("seed " + std::to_string(seed) + " step " + std::to_string(k) + ": " + done);
            if (HasFailure()) break;
        }
    }

    TAreaGrid* g_ = nullptr;
    std::string done_;
    std::mt19937 rnd_;
    std::vector<TRecord> records_;
    std::vector<TArea> areas_;
    bool filtered_ = false, clickAside_ = false;
    int next_ = 1;
};

// A click on any cell of an area, then F2 or a drag inside the area: the
// editor opens on the area and what is typed is its text.
TEST_F(MergedAreasModel, AClickAnywhereOnAnAreaEditsTheArea) {
    NewGrid();
    grid->SetColCount(5);
    grid->SetRowCount(6);
    grid->SetCells(2, 2, "\xD0\xC2");
    grid->MergeCells(2, 2, 2, 3);
    const TRect base = grid->CellRect(2, 2);
    for (int c = 2; c <= 3; ++c)
        for (int r = 2; r <= 4; ++r)
            for (bool drag : {false, true}) {
                SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r) + (drag ? " dragged from the top-left" : ""));
                const TRect cell = grid->CellRect(c, r);
                const POINT to{(cell.left + cell.right) / 2 + (drag ? 0 : 3), (cell.top + cell.bottom) / 2};
                if (drag) {
                    SimulateMouseButton(grid->Handle(), POINT{base.left + 5, base.top + 5}, VK_LBUTTON, true);
                    SimulateMouseMove(grid->Handle(), to);
                    SimulateMouseButton(grid->Handle(), to, VK_LBUTTON, false);
                } else {
                    SimulateClick(grid->Handle(), to, VK_LBUTTON);
                }
                ProcessMessages();
                EXPECT_EQ(TGridCoord({grid->Col(), grid->Row()}), TGridCoord({2, 2}));
                Key(VK_F2);
                ASSERT_TRUE(grid->EditorActive());
                const AnsiString text = "a" + std::to_string(c) + std::to_string(r) + (drag ? "d" : "");
                grid->InplaceEditor()->SetText(text);
                Key(VK_RETURN);
                EXPECT_EQ(grid->Cells(2, 2), text);
                for (int x = 2; x <= 3; ++x)
                    for (int y = 2; y <= 4; ++y)
                        if (x != 2 || y != 2) {
                            EXPECT_EQ(grid->Cells(x, y), "");
                        }
                // The next press lands elsewhere first, so that none is a double click.
                const TRect away = grid->CellRect(1, 5);
                SimulateClick(grid->Handle(), POINT{away.left + 5, away.top + 5}, VK_LBUTTON);
                ProcessMessages();
            }
}

// Space on any cell of an area works the area's control, as a click on it
// does, and the events name the area's top-left cell: here the current cell
// is put by code on the area's lower cell, in a plain list and in a grouped
// one where the area reaches from a record onto the next group's header.
TEST_F(MergedAreasModel, SpaceOnAnyCellOfAnAreaWorksTheAreasControl) {
    for (const bool grouped : {false, true})
        for (const TCellType type : {ctCheckBox, ctButton}) {
            SCOPED_TRACE(std::string(grouped ? "grouped " : "") + (type == ctButton ? "button" : "check box"));
            NewGrid();
            grid->SetColCount(4);
            grid->SetRowCount(5);
            for (int r = 1; r < 5; ++r) {
                grid->SetCells(0, r, "id" + std::to_string(r));
                grid->SetCells(1, r, kBrands[(r - 1) / 2]);
            }
            if (grouped) grid->Group(1);
            // The last record of the first group, and the row below it.
            const int record = grouped ? 3 : 2;
            ASSERT_EQ(grid->Cells(0, record), "id2");
            grid->MergeCells(2, record, 1, 2);
            TCellGraphic* graphic = grid->CreateCellGraphic(2, record);
            graphic->SetCellType(type);
            graphic->SetCellBoolean(false);
            std::vector<TGridCoord> told;
            grid->SetOnButtonClick([&](TObject*, int col, int row) { told.push_back({col, row}); });
            grid->SetOnCheckBoxClick([&](TObject*, int col, int row, bool) { told.push_back({col, row}); });
            grid->FocusCell(2, record + 1, true);
            grid->SetFocus();
            Key(VK_SPACE, " ");
            EXPECT_EQ(told, std::vector<TGridCoord>({{2, record}}));
            bool checked = false;
            if (type == ctCheckBox) {
                EXPECT_TRUE(grid->GetCheckBoxState(2, record, checked) && checked);
            }
        }
}

// A column put in through an area widens it, in a record the filter hides
// as in one in view: both come back alike.
TEST_F(MergedAreasModel, AColumnPutInsideAnAreaWidensItInRecordsOutOfViewToo) {
    NewGrid();
    grid->SetColCount(5);
    grid->SetRowCount(3);
    for (int r = 1; r <= 2; ++r) {
        grid->SetCells(1, r, kBrands[r - 1]);
        grid->SetCells(2, r, kTexts[r - 1]);
        grid->MergeCells(2, r, 2, 1);
    }
    TFilterData* data = grid->Filter()->Add();
    data->SetColumn(1);
    data->SetCondition(AnsiString("!") + kBrands[1]);
    grid->SetFilterActive(true);
    ASSERT_EQ(grid->RowCount(), 2);
    grid->InsertCols(3, 1);
    grid->SetFilterActive(false);
    ASSERT_EQ(grid->RowCount(), 3);
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid->GetCellSpan(2, r), TGridCoord({2, 0}));
        for (int c = 3; c <= 4; ++c) {
            EXPECT_EQ(grid->GetBaseCell(c, r), TGridCoord({2, r}));
            EXPECT_EQ(grid->GetDisplayText(c, r), kTexts[r - 1]);
        }
    }
}

// Cells merged or split by code while the editor is open: what was typed
// is stored first, as the editor closes, into the one cell it was typed
// over, and every other cell keeps its own text. Each case is a grid of
// texts "c:r" with an area over (2,2)-(2,3), the current cell put by code,
// a text typed, then the change.
TEST_F(MergedAreasModel, MergingOrSplittingByCodeUnderAnOpenEditorStoresTheTextOnce) {
    struct Case {
        const char* name;
        TGridCoord current, typedInto;
        std::function<void(TBavStringGrid*)> change;
    };
    const std::vector<Case> cases = {
        {"the same area again", {2, 2}, {2, 2}, [](TBavStringGrid* g) { g->MergeCells(2, 2, 1, 2); }},
        {"a wider area over it", {2, 2}, {2, 2}, [](TBavStringGrid* g) { g->MergeCells(2, 1, 2, 3); }},
        {"an area over the cell typed in", {3, 3}, {3, 3}, [](TBavStringGrid* g) { g->MergeCells(3, 2, 1, 3); }},
        {"an area overlapping from below", {2, 2}, {2, 2}, [](TBavStringGrid* g) { g->MergeCells(2, 3, 2, 2); }},
        {"the area split", {2, 2}, {2, 2}, [](TBavStringGrid* g) { g->SplitCells(2, 2); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NewGrid();
        grid->SetColCount(5);
        grid->SetRowCount(6);
        const auto own = [](int c, int r) { return AnsiString(std::to_string(c) + ":" + std::to_string(r)); };
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c) grid->SetCells(c, r, own(c, r));
        grid->MergeCells(2, 2, 1, 2);
        grid->FocusCell(test.current.X, test.current.Y, true);
        grid->SetFocus();
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive() && grid->InplaceEditor());
        grid->InplaceEditor()->SetText("\xD0\xC2typed");
        test.change(grid);
        if (grid->EditorActive()) grid->InplaceEditor()->SetText("\xD0\xC2typed");
        grid->HideCellEditor();
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(grid->Cells(c, r), TGridCoord({c, r}) == test.typedInto ? AnsiString("\xD0\xC2typed") : own(c, r))
                    << "at " << c << "," << r;
    }
}

TEST_F(MergedAreasModel, SeededSequencesKeepEveryRecordAndArea) {
    const char* seeds = std::getenv("SERVIORA_AREA_MODEL_SEEDS");
    const unsigned count = seeds ? unsigned(std::atoi(seeds)) : 12;
    for (unsigned seed = 1; seed <= count && !HasFailure(); ++seed) Run(seed, 60);
}

}  // namespace

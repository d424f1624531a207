// Seeded sequences over a grid of repair records, checked against a plain
// model of what the user expects: every record keeps its texts, its mark,
// its modified flag, its height and its cell colour through inserts,
// removals by code, key and mark, hiding, filtering, folding, grouping with
// and without summary rows, sorting, pasting, cutting, loading and count
// changes, from whatever state the previous step left. After every step the
// rows in view are read back; at the end every record, hidden ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/win/testseams.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavOptions.h"

namespace {

// Columns: 0 fixed, 1 id, 2 brand, 3 fault. Grouped by brand the brand
// column leaves and the headers write their text into the id column.
constexpr int kIdCol = 1;
constexpr int kBrandCol = 2;

const char* const kBrands[] = {"华为", "小米", "苹果", "王'𠮷明"};

// A row dragged to another place, as the mouse does it.
struct TDraggable : TBavStringGrid {
    using TBavStringGrid::MoveRow;
};
void DragRow(TBavStringGrid* grid, int from, int to) { (grid->*(&TDraggable::MoveRow))(from, to); }

struct Record {
    std::string id, brand, fault;
    bool marked = false;
    bool modified = false;
    int height = 0;
    TColor color = clNone;
    bool handHidden = false;
    bool filteredOut = false;
    bool folded = false;
    // After a load the Part says nothing of the rows' looks and flags: a
    // loaded row may keep the height, colour and modified flag of the row
    // that stood at its place; checked again once the user sets them.
    bool heightKnown = true, colorKnown = true, modifiedKnown = true;
    bool Visible() const { return !handHidden && !filteredOut && !folded; }
};

struct Mix {
    const char* name;
    bool persistent;
    bool summary;
};

class SeededRowsTest : public StringGridTest, public ::testing::WithParamInterface<Mix> {
protected:
    void Build(unsigned seed) {
        rng_.seed(seed);
        grid->SetBounds(0, 0, 560, 360);
        grid->SetColCount(4);
        const int rows = 6 + int(rng_() % 6);
        grid->SetRowCount(rows + 1);
        grid->SetCells(kIdCol, 0, "编号");
        grid->SetCells(kBrandCol, 0, "品牌");
        grid->SetCells(3, 0, "故障");
        grid->MouseActions()->SetDisjunctRowSelect(true);
        grid->MouseActions()->SetRowSelectPersistent(GetParam().persistent);
        grid->Navigation()->SetAllowDeleteRow(true);
        grid->Navigation()->SetAllowClipboardRowGrow(true);
        grid->Navigation()->SetAllowClipboardAlways(true);
        grid->ShowModified()->SetEnabled(true);
        grid->Grouping()->SetSummary(GetParam().summary);
        TGridOptions options = grid->Options();
        options.Include(goRowSelect);
        options.Include(goRangeSelect);
        grid->SetOptions(options);
        for (int r = 1; r <= rows; ++r) {
            Record rec = NewRecord(kBrands[rng_() % 4]);
            grid->SetCells(kIdCol, r, rec.id);
            grid->SetCells(kBrandCol, r, rec.brand);
            grid->SetCells(3, r, rec.fault);
            records_.push_back(rec);
        }
        form->Show();
        grid->SetFocus();
        ProcessMessages();
        defaultHeight_ = grid->DefaultRowHeight();
        for (Record& rec : records_) rec.height = defaultHeight_;
    }

    Record NewRecord(const std::string& brand) {
        Record rec;
        rec.id = "n" + std::to_string(++lastId_);
        rec.brand = brand;
        rec.fault = "故障" + std::to_string(rng_() % 50);
        rec.height = defaultHeight_;
        return rec;
    }

    int FaultCol() const { return grouped_ ? 2 : 3; }
    int MarkIndex(int display) const { return GetParam().persistent ? grid->RealRowIndex(display) : display; }

    Record* Find(const std::string& id) {
        for (Record& rec : records_)
            if (rec.id == id) return &rec;
        return nullptr;
    }

    // The display rows holding records, with the record's id.
    std::vector<std::pair<int, std::string>> DataRows() {
        std::vector<std::pair<int, std::string>> rows;
        for (int r = 1; r < grid->RowCount(); ++r) {
            if (grouped_ && (grid->IsNodeRow(r) || grid->IsSummaryRow(r))) continue;
            rows.emplace_back(r, grid->Cells(kIdCol, r));
        }
        return rows;
    }
    std::vector<int> HeaderRows() {
        std::vector<int> rows;
        if (!grouped_) return rows;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->IsNodeRow(r)) rows.push_back(r);
        return rows;
    }
    std::string GroupOf(int display) {
        for (int r = display; r >= 1; --r)
            if (grid->IsNodeRow(r)) return grid->Cells(kIdCol, r);
        return "<no header>";
    }

    // What the user sees against what the model expects; false at the first
    // difference, with the reason added to the failure.
    bool Check(const std::string& step) {
        std::set<std::string> seen;
        for (auto [r, id] : DataRows()) {
            Record* rec = Find(id);
            std::ostringstream where;
            where << step << ": display row " << r << " (" << id << ")";
            if (!rec) return Fail(where.str() + " is no record of the user's");
            if (!rec->Visible()) return Fail(where.str() + " shows a record that should be out of view");
            if (!seen.insert(id).second) return Fail(where.str() + " shows a record twice");
            const std::string brand = grouped_ ? GroupOf(r) : grid->Cells(kBrandCol, r);
            if (brand != rec->brand) return Fail(where.str() + " brand " + brand + ", expected " + rec->brand);
            if (grid->Cells(FaultCol(), r) != rec->fault)
                return Fail(where.str() + " fault " + grid->Cells(FaultCol(), r) + ", expected " + rec->fault);
            if (grid->GetRowSelect(MarkIndex(r)) != rec->marked)
                return Fail(where.str() + (rec->marked ? " lost its mark" : " is marked without being marked"));
            if (rec->modifiedKnown && grid->IsRowModified(r) != rec->modified)
                return Fail(where.str() + (rec->modified ? " lost its modified flag" : " is flagged modified"));
            if (rec->heightKnown && grid->RowHeights(r) != rec->height)
                return Fail(where.str() + " height " + std::to_string(grid->RowHeights(r)) + ", expected " +
                            std::to_string(rec->height));
            const TColor color =
                grid->HasCellProperties(kIdCol, r) ? grid->GetCellProperties(kIdCol, r)->BrushColor() : clNone;
            if (rec->colorKnown && color != rec->color) return Fail(where.str() + " has another record's colour");
        }
        for (const Record& rec : records_)
            if (rec.Visible() && !seen.count(rec.id)) return Fail(step + ": record " + rec.id + " is not in view");
        // A grid left without any record gives its title row up for good
        // (the platform's rule): it is then a row like any other.
        if (titleGivenUp_ || records_.empty()) {
            titleGivenUp_ = true;
            return true;
        }
        if (grid->Cells(kIdCol, 0) != "编号") return Fail(step + ": the title row reads " + grid->Cells(kIdCol, 0));
        if (!grouped_ && (grid->Cells(kBrandCol, 0) != "品牌" || grid->ColCount() != 4))
            return Fail(step + ": the brand column is not back");
        if (!grouped_ && grid->HasNodes()) return Fail(step + ": nodes outlive the grouping");
        return true;
    }
    bool Fail(const std::string& why) {
        std::ostringstream dump;
        dump << "model:";
        for (const Record& r : records_)
            dump << " " << r.id << "/" << r.brand << "/" << r.fault << (r.marked ? "/m" : "")
                 << (r.handHidden ? "/h" : "") << (r.filteredOut ? "/f" : "") << (r.folded ? "/c" : "");
        dump << "\ngrid (" << grid->FixedRows() << " fixed, " << grid->NumHiddenRows() << " hidden):";
        for (int r = 0; r < grid->RowCount(); ++r) {
            dump << "\n   " << r << (grid->IsNodeRow(r) ? " H" : grid->IsSummaryRow(r) ? " S" : "  ");
            for (int c = 1; c < grid->ColCount(); ++c) dump << " " << grid->Cells(c, r);
        }
        ADD_FAILURE() << why << "\nsteps:\n" << trace_.str() << dump.str();
        return false;
    }

    int RandomVisible() {
        const auto rows = DataRows();
        if (rows.empty()) return -1;
        return rows[rng_() % rows.size()].first;
    }
    std::string CsvFile(const std::string& text) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const auto path =
            std::filesystem::path(runtime ? runtime : std::filesystem::temp_directory_path().c_str()) / "seeded.csv";
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    void Refilter() {
        for (Record& r : records_) r.filteredOut = !filter_.count(filterByFault_ ? r.fault : r.brand);
    }
    bool AnyHidden() const {
        return std::any_of(records_.begin(), records_.end(), [](const Record& r) { return !r.Visible(); });
    }

    // One random step; false when the grid left the model.
    bool Step() {
        const int op = int(rng_() % 28);
        const int d = RandomVisible();
        Record* rec = d >= 0 ? Find(grid->Cells(kIdCol, d)) : nullptr;
        std::ostringstream s;
        switch (op) {
        case 0:
            if (!rec) return true;
            rec->fault = "改" + std::to_string(rng_() % 100);
            s << "SetCells(" << FaultCol() << "," << d << ",\"" << rec->fault << "\")";
            grid->SetCells(FaultCol(), d, rec->fault);
            break;
        case 1:
            if (!rec) return true;
            rec->marked = !rec->marked;
            s << "SetRowSelect(mark of display " << d << " (" << rec->id << ")," << rec->marked << ")";
            grid->SetRowSelect(MarkIndex(d), rec->marked);
            break;
        case 2:
            if (!rec) return true;
            rec->color = TColor(0x100000 + int(rng_() % 0xFFFF));
            rec->colorKnown = true;
            s << "SetCellBrushColor(1," << d << ") on " << rec->id;
            grid->SetCellBrushColor(kIdCol, d, rec->color);
            break;
        case 3:
            if (!rec) return true;
            rec->height = 18 + int(rng_() % 20);
            rec->heightKnown = true;
            s << "SetRowHeights(" << d << "," << rec->height << ") on " << rec->id;
            grid->SetRowHeights(d, rec->height);
            break;
        case 4:
            if (!rec) return true;
            rec->modified = !grid->IsRowModified(d);
            rec->modifiedKnown = true;
            s << "SetRowModified(" << d << "," << rec->modified << ") on " << rec->id;
            grid->SetRowModified(d, rec->modified);
            break;
        case 5: {
            if (!rec) return true;
            Record added = NewRecord(grouped_ ? rec->brand : "");
            added.fault = "";
            s << "InsertRows(" << d << ",1) before " << rec->id << ", typed " << added.id;
            grid->InsertRows(d, 1);
            grid->SetCells(kIdCol, d, added.id);
            records_.push_back(added);
            break;
        }
        case 6:
            if (!rec) return true;
            s << "RemoveRows(" << d << ",1) " << rec->id;
            grid->RemoveRows(d, 1);
            std::erase_if(records_, [&](const Record& r) { return &r == rec; });
            break;
        case 7:
            if (!rec) return true;
            s << "Delete key on " << d << " " << rec->id;
            grid->FocusCell(kIdCol, d, true);
            ProcessMessages();
            Key(VK_DELETE);
            std::erase_if(records_, [&](const Record& r) { return &r == rec; });
            break;
        case 8:
            s << "RemoveSelectedRows";
            grid->RemoveSelectedRows();
            std::erase_if(records_, [](const Record& r) { return r.marked && r.Visible(); });
            break;
        case 9:
            if (!rec) return true;
            s << "HideRows(real " << grid->RealRowIndex(d) << ") " << rec->id;
            grid->HideRows(grid->RealRowIndex(d), grid->RealRowIndex(d));
            rec->handHidden = true;
            break;
        case 10:
            if (filterOn_) return true;
            s << "UnHideAllRows";
            grid->UnHideAllRows();
            for (Record& r : records_) r.handHidden = r.folded = false;
            break;
        case 11: {
            // Ungrouped the user filters by brand, grouped (the brand being
            // in the headers) by fault; either filter keeps its meaning.
            std::set<std::string> values;
            std::string condition;
            std::vector<std::string> pool;
            if (grouped_)
                for (const Record& r : records_) {
                    if (!r.fault.empty()) pool.push_back(r.fault);
                }
            else
                pool.assign(std::begin(kBrands), std::end(kBrands));
            for (const std::string& v : pool)
                if (rng_() % 2 && values.insert(v).second) condition += (condition.empty() ? "" : "|") + v;
            if (condition.empty()) condition = "无此值";
            s << "filter " << (grouped_ ? "fault " : "brand ") << condition;
            grid->SetFilterActive(false);
            grid->Filter()->Clear();
            TFilterData* data = grid->Filter()->Add();
            data->SetColumn(grouped_ ? FaultCol() : kBrandCol);
            data->SetCondition(condition);
            // Switching a filter off first brings its rows back and opens
            // the folds; rows hidden by hand stay hidden.
            if (filterOn_)
                for (Record& r : records_) r.filteredOut = r.folded = false;
            grid->SetFilterActive(true);
            filterOn_ = true;
            filter_ = values;
            filterByFault_ = grouped_;
            Refilter();
            break;
        }
        case 12:
            if (!filterOn_) return true;
            s << "filter off";
            grid->SetFilterActive(false);
            filterOn_ = false;
            // Taking the filter away brings its rows back; rows hidden by hand
            // stay hidden.
            for (Record& r : records_) r.filteredOut = r.folded = false;
            break;
        case 13:
            if (grouped_) {
                s << "UnGroup";
                grid->UnGroup();
                grouped_ = false;
                for (Record& r : records_) r.folded = false;
            } else {
                s << "Group(2)";
                grid->Group(kBrandCol);
                grouped_ = grid->GroupColumn() >= 0;
                if (grouped_ && filterOn_) Refilter();
            }
            break;
        case 14: {
            const auto headers = HeaderRows();
            if (headers.empty()) return true;
            const int h = headers[rng_() % headers.size()];
            const std::string brand = grid->Cells(kIdCol, h);
            const bool fold = !grid->GetNodeState(h);
            s << (fold ? "ContractNode" : "ExpandNode") << "(" << h << ") " << brand;
            if (fold)
                grid->ContractNode(grid->RealRowIndex(h));
            else
                grid->ExpandNode(grid->RealRowIndex(h));
            for (Record& r : records_)
                if (r.brand == brand) r.folded = fold;
            break;
        }
        case 15:
            if (!grouped_) return true;
            if (rng_() % 2) {
                s << "ContractAll";
                grid->ContractAll();
                for (Record& r : records_) r.folded = true;
            } else {
                s << "ExpandAll";
                grid->ExpandAll();
                for (Record& r : records_) r.folded = false;
            }
            break;
        case 16:
            s << "QSort by fault";
            grid->SortSettings()->SetColumn(FaultCol());
            grid->QSort();
            break;
        case 17: {
            if (!rec) return true;
            const auto rows = DataRows();
            auto it = std::find_if(rows.begin(), rows.end(), [&](auto& p) { return p.first == d; });
            const bool two = !grouped_ && it + 1 != rows.end() && (it + 1)->first == d + 1;
            const std::string a = "贴" + std::to_string(rng_() % 100), b = "贴" + std::to_string(rng_() % 100);
            s << "PasteText(" << FaultCol() << "," << d << ") " << (two ? a + "/" + b : a);
            grid->PasteText(FaultCol(), d, two ? a + "\r\n" + b : a);
            rec->fault = a;
            if (two) Find((it + 1)->second)->fault = b;
            break;
        }
        case 18: {
            s << "Ctrl+A";
            SimulateKey(VK_CONTROL, true);
            Key('A');
            SimulateKey(VK_CONTROL, false);
            ProcessMessages();
            for (Record& r : records_)
                if (r.Visible()) r.marked = true;
            break;
        }
        case 19:
            if (!rec) return true;
            s << "Space on " << d << " " << rec->id;
            grid->FocusCell(kIdCol, d, true);
            ProcessMessages();
            Key(VK_SPACE);
            rec->marked = !rec->marked;
            break;
        case 20: {
            for (int h : HeaderRows())
                if (grid->GetRowSelect(MarkIndex(h))) return true;
            std::vector<int> cut;
            for (auto [r, id] : DataRows())
                if (Find(id)->marked) cut.push_back(r);
            s << "CutSelection of " << cut.size() << " rows, ids typed again";
            std::vector<Record*> recs;
            for (int r : cut) recs.push_back(Find(grid->Cells(kIdCol, r)));
            grid->CutSelection();
            for (std::size_t i = 0; i < cut.size(); ++i) {
                grid->SetCells(kIdCol, cut[i], recs[i]->id);
                // A cut row is cleared as a whole, its cells' looks included.
                recs[i]->fault = "";
                recs[i]->color = clNone;
                recs[i]->colorKnown = true;
                if (!grouped_) recs[i]->brand = "";
            }
            break;
        }
        case 21: {
            // A new list from the shop's database, as a file.
            std::vector<Record> loaded;
            std::string text = ",编号,品牌,故障\r\n";
            const int n = 3 + int(rng_() % 8);
            for (int i = 0; i < n; ++i) {
                Record r = NewRecord(kBrands[rng_() % 4]);
                text += "," + r.id + "," + r.brand + "," + r.fault + "\r\n";
                loaded.push_back(r);
            }
            // Marks kept by real row stay at their indexes, the rows out of
            // view lose theirs; marks kept by display row stay by display row.
            // A load ends the grouping first; the marks then stand where
            // the ungrouped rows put them.
            if (grouped_) {
                trace_ << "  UnGroup\n";
                grid->UnGroup();
                grouped_ = false;
                for (Record& r : records_) r.folded = false;
            }
            std::set<int> marks;
            for (auto [r, id] : DataRows())
                if (grid->GetRowSelect(MarkIndex(r))) marks.insert(MarkIndex(r));
            s << "LoadCSVFile of " << n << " records";
            grid->LoadCSVFile(CsvFile(text));
            grouped_ = false;
            for (Record& r : loaded) r.heightKnown = r.colorKnown = r.modifiedKnown = false;
            for (int i = 0; i < n; ++i) loaded[std::size_t(i)].marked = marks.count(i + 1) > 0;
            records_ = loaded;
            // The loaded list is ungrouped: the filter's column holds brands.
            filterByFault_ = false;
            if (filterOn_) Refilter();
            break;
        }
        case 22: {
            if (grouped_ || AnyHidden()) return true;
            const auto rows = DataRows();
            if (rows.size() < 2) return true;
            // At least one record stays: a count that leaves only the title
            // row gives the title row up for good (the platform's rule).
            const int keep = 1 + int(rng_() % (rows.size() - 1));
            s << "RowCount := " << keep + 1;
            grid->SetRowCount(keep + 1);
            for (std::size_t i = std::size_t(keep); i < rows.size(); ++i)
                std::erase_if(records_, [&](const Record& r) { return r.id == rows[i].second; });
            break;
        }
        case 23: {
            if (grouped_) return true;
            const int before = grid->RowCount();
            s << "RowCount := " << before + 2 << ", ids typed";
            grid->SetRowCount(before + 2);
            for (int r = before; r < before + 2; ++r) {
                Record added = NewRecord("");
                added.fault = "";
                grid->SetCells(kIdCol, r, added.id);
                records_.push_back(added);
            }
            break;
        }
        case 25:
        case 26: {
            // Rows dragged or swapped in a plain list: each takes what is its
            // own along.
            if (grouped_ || !rec) return true;
            const int e = RandomVisible();
            if (e == d) return true;
            s << (op == 25 ? "MoveRow(" : "SwapRows(") << d << "," << e << ")";
            if (op == 25)
                DragRow(grid, d, e);
            else
                grid->SwapRows(d, e);
            break;
        }
        case 27: {
            // Three lines pasted at the last row in view grow the list by two.
            const auto rows = DataRows();
            if (grouped_ || rows.empty() || rows.back().first != grid->RowCount() - 1) return true;
            const int last = rows.back().first;
            Record* at = Find(rows.back().second);
            s << "PasteText of three lines at the last row " << last << " (" << at->id << "), ids typed";
            grid->PasteText(3, last, "末1\r\n末2\r\n末3");
            at->fault = "末1";
            for (int i = 1; i <= 2; ++i) {
                Record added = NewRecord("");
                added.fault = "末" + std::to_string(i + 1);
                grid->SetCells(kIdCol, last + i, added.id);
                records_.push_back(added);
            }
            break;
        }
        case 24: {
            // The title row while no record is in view (the platform then
            // takes the fixed rows away): the keys and marks of a user who
            // clicked it leave it the title.
            if (grid->FixedRows() > 0 || grid->RowCount() == 0) return true;
            const int how = int(rng_() % 3);
            grid->FocusCell(kIdCol, 0, true);
            ProcessMessages();
            if (how == 0) {
                s << "Delete key on the title row";
                Key(VK_DELETE);
            } else {
                s << "Space on the title row, then " << (how == 1 ? "RemoveSelectedRows" : "CutSelection");
                Key(VK_SPACE);
                if (how == 1)
                    grid->RemoveSelectedRows();
                else
                    grid->CutSelection();
            }
            break;
        }
        }
        trace_ << "  " << s.str() << "\n";
        // Marks kept by display row belong to the rows in view: a row that
        // leaves the view leaves its mark behind.
        if (!GetParam().persistent)
            for (Record& r : records_)
                if (!r.Visible()) r.marked = false;
        return Check(s.str());
    }

    // Ungrouped, unfiltered, nothing hidden: every record the model holds,
    // with its stores, and nothing else.
    void Finish() {
        trace_ << "  finish: UnGroup, filter off, UnHideAllRows\n";
        grid->UnGroup();
        grouped_ = false;
        grid->SetFilterActive(false);
        filterOn_ = false;
        grid->UnHideAllRows();
        for (Record& r : records_) r.filteredOut = r.handHidden = r.folded = false;
        if (!Check("finish")) return;
        EXPECT_EQ(grid->RowCount(), int(records_.size()) + 1) << trace_.str();
        int marked = 0;
        for (const Record& r : records_) marked += r.marked;
        EXPECT_EQ(grid->RowSelectCount(), marked) << "marks of rows that are gone\n" << trace_.str();
    }

    std::mt19937 rng_;
    std::vector<Record> records_;
    std::set<std::string> filter_;
    bool grouped_ = false;
    bool filterOn_ = false;
    bool filterByFault_ = false;
    bool titleGivenUp_ = false;
    int lastId_ = 0;
    int defaultHeight_ = 0;
    std::ostringstream trace_;
};

TEST_P(SeededRowsTest, EveryRecordKeepsWhatIsItsOwn) {
    const char* seeds = std::getenv("SERVIORA_SEEDED_ROWS_SEEDS");
    const char* steps = std::getenv("SERVIORA_SEEDED_ROWS_STEPS");
    const int seedCount = seeds ? std::atoi(seeds) : 6;
    const int stepCount = steps ? std::atoi(steps) : 60;
    for (int seed = 1; seed <= seedCount; ++seed) {
        FreshGrid();
        records_.clear();
        grouped_ = filterOn_ = titleGivenUp_ = false;
        trace_.str("");
        trace_ << "seed " << seed << " (" << GetParam().name << ")\n";
        Build(unsigned(seed));
        bool ok = true;
        for (int i = 0; i < stepCount && ok; ++i) ok = Step();
        if (!ok) return;
        Finish();
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Mixes, SeededRowsTest,
                         ::testing::Values(Mix{"persistent marks", true, false},
                                           Mix{"persistent marks, summaries", true, true},
                                           Mix{"display marks", false, false},
                                           Mix{"display marks, summaries", false, true}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace

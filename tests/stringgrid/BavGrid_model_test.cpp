// Seeded random sequences of user operations on a grid, checked after every
// step against a plain list of rows (texts, hidden by fold or filter,
// selected). Column 0 is fixed and holds an identity for each row, so rows
// that move (sorting, grouping) are followed. A failure prints the seed and
// the shortest sequence that still fails, ready to replay through
// SERVIORA_GRID_MODEL_REPLAY. SERVIORA_GRID_MODEL_STEPS sets the steps per
// seed and mix, for long runs outside the suite.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/rtl/streams.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavUtil.h"

namespace {

enum TOpKind {
    opSetText, opInsRows, opRemRows, opInsCol, opRemCol, opSort, opFilterOn, opFilterOff, opHide, opUnHide,
    opSelect, opRemoveSelected, opAssign, opStream, opGroup, opMerge, opSplit, opKindCount
};
const char* const kOpNames[] = {"settext", "insrows", "remrows", "inscol", "remcol", "sort",
                                "filteron", "filteroff", "hide", "unhide", "select", "remsel",
                                "assign", "stream", "group", "merge", "split"};

struct TOp {
    TOpKind kind;
    unsigned a, b, c, d;
};

std::string OpText(const TOp& op) {
    return std::string(kOpNames[op.kind]) + ":" + std::to_string(op.a) + ":" + std::to_string(op.b) + ":" +
           std::to_string(op.c) + ":" + std::to_string(op.d) + ";";
}

std::string SequenceText(const std::vector<TOp>& ops) {
    std::string text;
    for (const TOp& op : ops) text += OpText(op);
    return text;
}

std::vector<TOp> ParseSequence(const std::string& text) {
    std::vector<TOp> ops;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
        if (item.empty()) continue;
        std::istringstream fields(item);
        std::string name, number;
        std::getline(fields, name, ':');
        TOp op{opSetText, 0, 0, 0, 0};
        for (int k = 0; k < opKindCount; ++k)
            if (name == kOpNames[k]) op.kind = TOpKind(k);
        unsigned* values[] = {&op.a, &op.b, &op.c, &op.d};
        for (unsigned* value : values)
            if (std::getline(fields, number, ':')) *value = unsigned(std::stoul(number));
        ops.push_back(op);
    }
    return ops;
}

// Number column 1 holds numbers or blanks, so that sorting it has one right
// order; the other columns hold any text the grid keeps.
const char* const kNumbers[] = {"", "", "-12", "-20", "-3", "5", "3", "7", "12", "-1"};
AnsiString AnyText(unsigned pick) {
    switch (pick % 12) {
    case 0: return "";
    case 1: return "a";
    case 2: return "b";
    case 3: return "\xC3\xFB";      // 名
    case 4: return "\xB2\xBB";      // 不
    case 5: return "x,y";
    case 6: return WideToCellText(u"\u4E0D\u540D\u0D0A");
    case 7: return "l1\r\nl2";
    case 8: return "a\tb\r\nc";
    case 9: return "\x08q";
    case 10: return "5";
    default: return "b\r\n\r\n";
    }
}

// Every step checks the whole grid, and removals cannot keep up with
// insertions (they stop at the end and at hidden rows): without a bound a
// long run would check an ever larger grid, its time growing with the
// square of its steps.
constexpr std::size_t kMaxRows = 64;

const char* const kConditions[] = {">0", "<3", "!5", "=-12"};

struct TModelRow {
    std::vector<AnsiString> cells;
    bool folded = false, filtered = false, selected = false;
    bool Hidden() const { return folded || filtered; }
};

// The operations a mix draws from, with their weights.
struct TMix {
    const char* name;
    std::vector<std::pair<TOpKind, int>> weights;
    bool groupOptions = false;
};

class TModelRun {
public:
    TModelRun(TForm* form, unsigned seed) : form_(form), random_(seed) {}
    ~TModelRun() { delete grid_; }

    // Empty when the grid and the model agree after every step.
    std::string Run(const std::vector<TOp>& ops) {
        Start();
        for (std::size_t i = 0; i < ops.size(); ++i) {
            try {
                Apply(ops[i]);
            } catch (const std::exception& e) {
                return "step " + std::to_string(i) + " threw: " + e.what();
            }
            std::string error = Check();
            if (!error.empty()) return "after step " + std::to_string(i) + " (" + OpText(ops[i]) + "): " + error;
        }
        delete grid_;
        grid_ = nullptr;
        return "";
    }

private:
    int Cols() const { return int(rows_.front().cells.size()); }
    int VisibleCount() const {
        return int(std::count_if(rows_.begin(), rows_.end(), [](const TModelRow& r) { return !r.Hidden(); }));
    }
    // The model row shown at display row `display`; rows_.size() past the end.
    std::size_t ModelOfDisplay(int display) const {
        int seen = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (!rows_[i].Hidden() && seen++ == display) return i;
        return rows_.size();
    }
    AnsiString NewId() { return "#" + std::to_string(nextId_++); }

    void Start() {
        delete grid_;
        grid_ = new TBavStringGrid(form_);
        grid_->SetParent(form_);
        grid_->SetColCount(4);
        grid_->SetRowCount(8);
        grid_->SetFixedRows(1);
        grid_->SetFixedCols(1);
        grid_->SortSettings()->SetAutoFormat(true);
        grid_->MouseActions()->SetDisjunctRowSelect(true);
        rows_.clear();
        nextId_ = 0;
        filterOn_ = false;
        std::mt19937 fill(7);
        for (int r = 0; r < 8; ++r) {
            TModelRow row;
            row.cells.push_back(r == 0 ? AnsiString("id") : NewId());
            row.cells.push_back(r == 0 ? AnsiString("n") : AnsiString(kNumbers[fill() % 10]));
            for (int c = 2; c < 4; ++c) row.cells.push_back(r == 0 ? AnsiString("h") : AnyText(fill()));
            for (int c = 0; c < 4; ++c) grid_->SetCells(c, r, row.cells[std::size_t(c)]);
            rows_.push_back(row);
        }
    }

    void Apply(const TOp& op) {
        const int rowCount = grid_->RowCount(), cols = Cols();
        // A grid left without data rows gives up its fixed row (the
        // platform's rule) and keeps it so: the header row is then data to
        // sorting, filtering and grouping, which the model does not follow.
        if ((op.kind == opSort || op.kind == opFilterOn || op.kind == opGroup) && grid_->FixedRows() != 1) return;
        switch (op.kind) {
        case opSetText: {
            if (rowCount <= 1) return;
            const int row = 1 + int(op.a % unsigned(rowCount - 1)), col = 1 + int(op.b % unsigned(cols - 1));
            const AnsiString text = col == 1 ? AnsiString(kNumbers[op.c % 10]) : AnyText(op.c);
            grid_->SetCells(col, row, text);
            rows_[ModelOfDisplay(row)].cells[std::size_t(col)] = text;
            break;
        }
        case opInsRows: {
            if (rows_.size() >= kMaxRows) return;
            const int row = 1 + int(op.a % unsigned(rowCount)), count = 1 + int(op.b % 3);
            const std::size_t at = ModelOfDisplay(row);
            grid_->InsertRows(row, count);
            for (int k = 0; k < count; ++k) {
                TModelRow fresh;
                fresh.cells.assign(std::size_t(cols), "");
                fresh.cells[0] = NewId();
                grid_->SetCells(0, row + k, fresh.cells[0]);
                rows_.insert(rows_.begin() + std::ptrdiff_t(at) + k, fresh);
            }
            break;
        }
        case opRemRows: {
            if (rowCount <= 2) return;
            const int row = 1 + int(op.a % unsigned(rowCount - 2));
            const int count = std::min(1 + int(op.b % 3), rowCount - 1 - row);
            std::vector<std::size_t> gone;
            for (int k = 0; k < count; ++k) gone.push_back(ModelOfDisplay(row + k));
            // An area that loses its base row but keeps rows below takes
            // the base's text onto the first row that stays.
            const int last = row + count - 1;
            for (const TGridRect& area : grid_->MergedAreasIn({0, row, cols - 1, last}))
                if (area.Top >= row && area.Bottom > last)
                    rows_[ModelOfDisplay(last + 1)].cells[std::size_t(area.Left)] =
                        rows_[ModelOfDisplay(area.Top)].cells[std::size_t(area.Left)];
            grid_->RemoveRows(row, count);
            for (auto it = gone.rbegin(); it != gone.rend(); ++it) rows_.erase(rows_.begin() + std::ptrdiff_t(*it));
            break;
        }
        case opInsCol: {
            if (cols >= 7) return;
            const int col = 2 + int(op.a % unsigned(cols - 1));
            grid_->InsertCols(col, 1);
            for (TModelRow& row : rows_) row.cells.insert(row.cells.begin() + col, "");
            break;
        }
        case opRemCol: {
            if (cols <= 3) return;
            const int col = 2 + int(op.a % unsigned(cols - 2));
            grid_->RemoveCols(col, 1);
            for (TModelRow& row : rows_) row.cells.erase(row.cells.begin() + col);
            break;
        }
        case opSort:
            grid_->SortSettings()->SetColumn(1);
            grid_->SortSettings()->SetDirection(sdAscending);
            grid_->QSort();
            return FollowMovedRows("sort", true);
        case opFilterOn: {
            if (filterOn_) return;
            const AnsiString condition = kConditions[op.a % 4];
            grid_->Filter()->Clear();
            TFilterData* data = grid_->Filter()->Add();
            data->SetColumn(1);
            data->SetCondition(condition);
            data->SetData(fcNormal);
            for (std::size_t i = 1; i < rows_.size(); ++i)
                rows_[i].filtered = !MatchFilterCondition(condition, rows_[i].cells[1], true);
            grid_->SetFilterActive(true);
            filterOn_ = true;
            break;
        }
        case opFilterOff:
            if (!filterOn_) return;
            grid_->SetFilterActive(false);
            for (TModelRow& row : rows_) row.filtered = false;
            filterOn_ = false;
            break;
        case opHide:
        case opUnHide: {
            if (rows_.size() <= 1) return;
            const int first = 1 + int(op.a % unsigned(rows_.size() - 1));
            const int last = std::min(int(rows_.size()) - 1, first + int(op.b % 3));
            const bool hide = op.kind == opHide;
            // Unhiding starts only at a hidden row.
            if (!hide && !rows_[std::size_t(first)].Hidden()) return;
            if (hide)
                grid_->HideRows(first, last);
            else
                grid_->UnHideRows(first, last);
            for (int r = first; r <= last; ++r) rows_[std::size_t(r)].folded = hide;
            break;
        }
        case opSelect: {
            if (rowCount <= 1) return;
            const int row = 1 + int(op.a % unsigned(rowCount - 1));
            const bool state = op.b % 3 != 0;
            grid_->SetRowSelect(row, state);
            rows_[ModelOfDisplay(row)].selected = state;
            break;
        }
        case opRemoveSelected: {
            grid_->RemoveSelectedRows();
            std::erase_if(rows_, [](const TModelRow& row) { return row.selected && !row.Hidden(); });
            break;
        }
        case opAssign: {
            std::unique_ptr<TBavStringGrid> copy(new TBavStringGrid(form_));
            copy->SetParent(form_);
            copy->SetColCount(2);
            copy->SetRowCount(40);
            for (int r = 0; r < 40; ++r) copy->SetCells(1, r, "old");
            copy->Assign(grid_);
            return CompareCopy("assign", copy.get());
        }
        case opStream: {
            TMemoryStream stream;
            grid_->SaveCellsToStream(&stream);
            stream.SetPosition(0);
            std::unique_ptr<TBavStringGrid> copy(new TBavStringGrid(form_));
            copy->SetParent(form_);
            copy->SetMultilinecells(true);
            copy->LoadCellsFromStream(&stream);
            return CompareCopy("stream", copy.get());
        }
        case opGroup: return GroupRound(op);
        case opMerge: {
            if (rowCount <= 1) return;
            const int col = 1 + int(op.a % unsigned(cols - 1)), row = 1 + int(op.b % unsigned(rowCount - 1));
            const int width = std::min(1 + int(op.c % 2), grid_->ColCount() - col);
            const int height = std::min(1 + int(op.d % 3), rowCount - row);
            if (width * height <= 1) break;
            // The areas it overlaps are split first: MergeCells takes cells as
            // they come.
            for (int r = row; r < row + height; ++r)
                for (int c = col; c < col + width; ++c) {
                    const TGridCoord base = grid_->GetBaseCell(c, r);
                    grid_->SplitCells(base.X, base.Y);
                }
            grid_->MergeCells(col, row, width, height);
            break;
        }
        case opSplit: {
            if (rowCount <= 1) return;
            const int col = 1 + int(op.a % unsigned(cols - 1)), row = 1 + int(op.b % unsigned(rowCount - 1));
            const TGridCoord base = grid_->GetBaseCell(col, row);
            grid_->SplitCells(base.X, base.Y);
            break;
        }
        case opKindCount: break;
        }
    }

    // The shown rows were reordered: they must be the model's shown rows,
    // each whole, and take their new places in the model; hidden rows stay.
    void FollowMovedRows(const char* what, bool sorted) {
        std::map<AnsiString, TModelRow> byId;
        std::vector<std::size_t> slots;
        for (std::size_t i = 1; i < rows_.size(); ++i)
            if (!rows_[i].Hidden()) {
                byId[rows_[i].cells[0]] = rows_[i];
                slots.push_back(i);
            }
        const int fixed = 1;
        if (grid_->RowCount() - fixed != int(slots.size()))
            throw std::runtime_error(std::string(what) + ": shown row count changed");
        double previous = -1e300;
        std::string order;
        for (int d = fixed; d < grid_->RowCount(); ++d) order += "'" + grid_->Cells(1, d) + "' ";
        for (int d = fixed; d < grid_->RowCount(); ++d) {
            auto found = byId.find(grid_->Cells(0, d));
            if (found == byId.end()) throw std::runtime_error(std::string(what) + ": unknown row " + grid_->Cells(0, d));
            rows_[slots[std::size_t(d - fixed)]] = found->second;
            if (sorted) {
                const AnsiString& text = found->second.cells[1];
                const double value = text.empty() ? 0 : std::stod(text);
                if (value < previous)
                    throw std::runtime_error(std::string(what) + ": " + text + " after a greater number in " + order);
                previous = value;
            }
        }
    }

    void CompareCopy(const char* what, TBavStringGrid* copy) {
        if (copy->RowCount() != grid_->RowCount() || copy->ColCount() != grid_->ColCount())
            throw std::runtime_error(std::string(what) + ": size differs");
        for (int r = 0; r < grid_->RowCount(); ++r)
            for (int c = 0; c < grid_->ColCount(); ++c)
                if (copy->Cells(c, r) != grid_->Cells(c, r))
                    throw std::runtime_error(std::string(what) + ": cell " + std::to_string(c) + "," +
                                             std::to_string(r) + " is '" + copy->Cells(c, r) + "' for '" +
                                             grid_->Cells(c, r) + "'");
    }

    // Group, look at the groups, maybe contract and expand all, and
    // ungroup: the rows come back whole, in the column's order.
    // The numbers column: its automatic sort is one order, so equal values
    // end side by side, one group each.
    void GroupRound(const TOp& op) {
        const int col = 1;
        grid_->Grouping()->SetSummary(op.b & 1);
        grid_->Grouping()->SetMergeHeader(op.b & 2);
        grid_->Grouping()->SetMergeSummary(op.b & 4);
        std::vector<AnsiString> values;
        for (std::size_t i = 1; i < rows_.size(); ++i)
            if (!rows_[i].Hidden()) values.push_back(rows_[i].cells[std::size_t(col)]);
        std::sort(values.begin(), values.end());
        const int groups = int(std::unique(values.begin(), values.end()) - values.begin());
        if (groups == 0) return;
        grid_->Group(col);
        int nodes = 0, summaries = 0, data = 0;
        for (int r = 1; r < grid_->RowCount(); ++r) {
            if (grid_->IsNodeRow(r))
                ++nodes;
            else if (grid_->IsSummaryRow(r))
                ++summaries;
            else
                ++data;
            if (!grid_->IsNodeRow(r) && grid_->IsMergedCell(1, r) && !grid_->IsSummaryRow(r))
                throw std::runtime_error("group: data row " + std::to_string(r) + " merged");
        }
        if (nodes != groups || data != int(values.size()) || summaries != (op.b & 1 ? groups : 0))
            throw std::runtime_error("group: " + std::to_string(nodes) + " headers, " + std::to_string(data) +
                                     " data rows, " + std::to_string(summaries) + " summaries");
        if (op.c & 1) {
            grid_->ContractAll();
            if (grid_->RowCount() != 1 + groups + summaries)
                throw std::runtime_error("contractall: " + std::to_string(grid_->RowCount()) + " rows shown");
            for (int r = 1; r < grid_->RowCount(); ++r)
                if (!grid_->IsNodeRow(r) && !grid_->IsSummaryRow(r))
                    throw std::runtime_error("contractall: data row " + std::to_string(r) + " shown");
            grid_->ExpandAll();
        }
        grid_->UnGroup();
        FollowMovedRows("ungroup", col == 1);
    }

    std::string Check() {
        if (grid_->ColCount() != Cols()) return "ColCount " + std::to_string(grid_->ColCount());
        const int total = grid_->RowCount() + grid_->NumHiddenRows();
        if (total != int(rows_.size()))
            return "real rows " + std::to_string(total) + " for " + std::to_string(rows_.size());
        int display = 0;
        for (int r = 0; r < total; ++r) {
            const TModelRow& row = rows_[std::size_t(r)];
            if (grid_->IsHiddenRow(r) != row.Hidden()) return "row " + std::to_string(r) + " hidden state";
            std::vector<AnsiString> cells;
            if (row.Hidden()) {
                TStrings* items = grid_->GetHiddenRowStrings(r);
                for (int c = 0; c < Cols(); ++c) cells.push_back(c < items->Count() ? items->Strings(c) : "");
            } else {
                if (grid_->DisplayRowIndex(r) != display || grid_->RealRowIndex(display) != r)
                    return "row " + std::to_string(r) + " maps to display " + std::to_string(grid_->DisplayRowIndex(r));
                for (int c = 0; c < Cols(); ++c) cells.push_back(grid_->Cells(c, display));
                if (grid_->MouseActions()->DisjunctRowSelect() && display >= 1 &&
                    grid_->GetRowSelect(display) != row.selected)
                    return "row " + std::to_string(r) + " selection";
                ++display;
            }
            for (int c = 0; c < Cols(); ++c)
                if (cells[std::size_t(c)] != row.cells[std::size_t(c)])
                    return "cell " + std::to_string(c) + "," + std::to_string(r) + " is '" + cells[std::size_t(c)] +
                           "' for '" + row.cells[std::size_t(c)] + "'";
        }
        return CheckMerges();
    }

    // Every area lies inside the grid, is counted, and its cells and its
    // base agree.
    std::string CheckMerges() {
        for (int r = 0; r < grid_->RowCount(); ++r)
            for (int c = 0; c < grid_->ColCount(); ++c) {
                if (!grid_->HasCellProperties(c, r)) continue;
                const TCellProperties* p = grid_->GetCellProperties(c, r);
                const std::string where = std::to_string(c) + "," + std::to_string(r);
                if (p->IsBaseCell()) {
                    if (p->CellSpanX() < 0 && p->CellSpanY() < 0) continue;
                    if ((p->CellSpanX() > 0 || p->CellSpanY() > 0) && !grid_->HasMergedAreas())
                        return "area at " + where + " in a grid that counts no areas";
                    if (c + p->CellSpanX() >= grid_->ColCount() || r + p->CellSpanY() >= grid_->RowCount())
                        return "area at " + where + " reaches past the grid";
                    for (int y = r; y <= r + p->CellSpanY(); ++y)
                        for (int x = c; x <= c + p->CellSpanX(); ++x)
                            if ((x != c || y != r) && (!grid_->HasCellProperties(x, y) ||
                                                        grid_->GetCellProperties(x, y)->IsBaseCell() ||
                                                        grid_->GetBaseCell(x, y) != TGridCoord{c, r}))
                                return "area at " + where + " has a cell " + std::to_string(x) + "," +
                                       std::to_string(y) + " that is not its own";
                } else {
                    const int bc = c - p->CellSpanX(), br = r - p->CellSpanY();
                    if (bc < 0 || br < 0 || !grid_->HasCellProperties(bc, br))
                        return "covered cell " + where + " has no base";
                    const TCellProperties* b = grid_->GetCellProperties(bc, br);
                    if (!b->IsBaseCell() || bc + b->CellSpanX() < c || br + b->CellSpanY() < r)
                        return "covered cell " + where + " lies outside its base's area";
                }
            }
        return "";
    }

    TForm* form_;
    std::mt19937 random_;
    TBavStringGrid* grid_ = nullptr;
    std::vector<TModelRow> rows_;
    int nextId_ = 0;
    bool filterOn_ = false;
};

const std::vector<TMix> kMixes = {
    {"rows", {{opSetText, 6}, {opInsRows, 3}, {opRemRows, 3}, {opInsCol, 1}, {opRemCol, 1}, {opSort, 2},
              {opAssign, 1}, {opStream, 1}}},
    {"hidden", {{opSetText, 4}, {opInsRows, 3}, {opRemRows, 3}, {opInsCol, 1}, {opRemCol, 1}, {opSort, 1},
                {opFilterOn, 2}, {opFilterOff, 2}, {opHide, 3}, {opUnHide, 3}}},
    // Sorting moves the marks only with MoveRowOnSort, which the model leaves out.
    {"select", {{opSetText, 3}, {opInsRows, 3}, {opRemRows, 2}, {opSelect, 4}, {opRemoveSelected, 1}}},
    {"group", {{opSetText, 4}, {opInsRows, 2}, {opRemRows, 2}, {opFilterOn, 1}, {opFilterOff, 1}, {opGroup, 2}}},
    {"merge", {{opSetText, 3}, {opInsRows, 3}, {opRemRows, 3}, {opInsCol, 1}, {opRemCol, 1}, {opSort, 2},
               {opFilterOn, 1}, {opFilterOff, 1}, {opHide, 2}, {opUnHide, 2}, {opMerge, 4}, {opSplit, 1}}},
};

std::vector<TOp> RandomSequence(const TMix& mix, unsigned seed, int steps) {
    std::mt19937 random(seed);
    int total = 0;
    for (const auto& [kind, weight] : mix.weights) total += weight;
    std::vector<TOp> ops;
    for (int i = 0; i < steps; ++i) {
        int pick = int(random() % unsigned(total));
        TOpKind kind = mix.weights.front().first;
        for (const auto& [k, weight] : mix.weights) {
            if (pick < weight) {
                kind = k;
                break;
            }
            pick -= weight;
        }
        ops.push_back({kind, unsigned(random()), unsigned(random()), unsigned(random()), unsigned(random())});
    }
    return ops;
}

// Drops steps while the sequence still fails, first in large chunks.
std::vector<TOp> Shrink(TForm* form, std::vector<TOp> ops) {
    for (std::size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0; start + chunk <= ops.size();) {
            std::vector<TOp> shorter(ops.begin(), ops.begin() + std::ptrdiff_t(start));
            shorter.insert(shorter.end(), ops.begin() + std::ptrdiff_t(start + chunk), ops.end());
            if (!TModelRun(form, 0).Run(shorter).empty())
                ops = shorter;
            else
                start += chunk;
        }
        if (chunk == 1) break;
    }
    return ops;
}

int StepsPerSeed() {
    const char* steps = std::getenv("SERVIORA_GRID_MODEL_STEPS");
    return steps ? std::atoi(steps) : 600;
}

class GridModelTest : public StringGridTest, public ::testing::WithParamInterface<TMix> {};

TEST_P(GridModelTest, RandomOperationsKeepEveryRow) {
    const TMix& mix = GetParam();
    if (const char* replay = std::getenv("SERVIORA_GRID_MODEL_REPLAY")) {
        const std::string error = TModelRun(form, 0).Run(ParseSequence(replay));
        EXPECT_EQ(error, "");
        return;
    }
    const int steps = StepsPerSeed();
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        const std::vector<TOp> ops = RandomSequence(mix, seed, steps);
        const std::string error = TModelRun(form, seed).Run(ops);
        if (error.empty()) continue;
        const std::vector<TOp> shortest = Shrink(form, ops);
        ADD_FAILURE() << "mix " << mix.name << ", seed " << seed << ": " << error << "\nshortest ("
                      << shortest.size() << " steps): " << TModelRun(form, 0).Run(shortest)
                      << "\nSERVIORA_GRID_MODEL_REPLAY='" << SequenceText(shortest) << "'";
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(Mixes, GridModelTest, ::testing::ValuesIn(kMixes),
                         [](const ::testing::TestParamInfo<TMix>& info) { return std::string(info.param.name); });

}  // namespace

// Seeded random sequences of user operations on a grid, checked after every
// step against a plain list of rows (texts, hidden by fold or filter,
// marked). Column 0 is fixed and holds an identity for each row, so rows
// that move (sorting, grouping, dragging) are followed. The grouped view
// takes every operation of the flat list in its grouped form (texts typed,
// headers renamed, marked rows and headers removed, the Delete key on any
// row, pastes, hidden rows, loads and refills); a view the filter empties
// is followed on. Marks set by hand (clicks, Space, arrows, ranges by
// Shift, Ctrl+A, Find, the editor, a cut) and texts typed through the cell editor and left by
// every road are followed in every state, the grouped view's marks checked
// as the flat list's. Where the grid's behaviour is a choice, the rule the model
// checks is written beside the operation ("Rule:"). A failure prints the
// seed and the shortest sequence that still fails, ready to replay through
// SERVIORA_GRID_MODEL_REPLAY (with SERVIORA_GRID_MODEL_MIX naming the mix).
// SERVIORA_GRID_MODEL_SAVE=path keeps a failing sequence whole in that file,
// unshrunk, and SERVIORA_GRID_MODEL_REPLAY=@path replays it.
// SERVIORA_GRID_MODEL_TRACE prints the grid's rows after every step.
// SERVIORA_GRID_MODEL_STEPS sets the steps per seed and mix,
// SERVIORA_GRID_MODEL_SEEDS the number of seeds and SERVIORA_GRID_MODEL_SEED
// the first of them, for long runs outside the suite.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "grid_fixture.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "platform/win/commctrl.h"
#include "platform/win/testseams.h"
#include "platform/win/userinput.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavGridGraphic.h"
#include "stringgrid/BavOptions.h"
#include "stringgrid/BavUtil.h"

namespace {

enum TOpKind {
    opSetText, opInsRows, opRemRows, opInsCol, opRemCol, opSort, opFilterOn, opFilterOff, opHide, opUnHide,
    opSelect, opRemoveSelected, opAssign, opStream, opGroup, opMerge, opSplit, opGroupOn, opContract, opExpand,
    opUnGroup, opMoveCol, opMoveRow, opSum, opKeyInsert, opKeyDelete, opGroupInsert, opSubGroup, opReload,
    opCopyPaste, opSortGroups, opRemoveLevel, opGroupRemove, opGroupText, opMarkRemove, opGroupPaste, opRefill,
    opGroupHide, opMarkRoad, opKeyMark, opType, opArrowMark, opOpenLeave, opShiftMark, opControl, opControlTwice,
    opColCount, opKindCount
};
const char* const kOpNames[] = {"settext", "insrows", "remrows", "inscol",   "remcol",   "sort",    "filteron",
                                "filteroff", "hide",  "unhide",  "select",   "remsel",   "assign",  "stream",
                                "group",   "merge",   "split",   "groupon",  "contract", "expand",  "ungroup",
                                "movecol", "moverow", "sum",      "keyins",   "keydel",  "groupins",
                                "subgroup", "reload",   "copypaste", "sortgroups", "remlevel", "groupdel",
                                "grouptext", "markremove", "grouppaste", "refill", "grouphide", "markroad",
                                "keymark", "type", "arrowmark", "openleave", "shiftmark", "control",
                                "controltwice", "colcount"};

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
// order; the other columns hold any text the grid keeps, remarks with
// four-byte characters among them.
const char* const kNumbers[] = {"", "", "-12", "-20", "-3", "5", "3", "7", "12", "-1"};
constexpr unsigned kAnyTexts = 15;
AnsiString AnyText(unsigned pick) {
    switch (pick % kAnyTexts) {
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
    case 11: return "b\r\n\r\n";
    case 12: return "\xBA\xC3\xC6\xC0\x94\x39\xFC\x36";  // 好评 and a smiling face
    case 13: return "\x95\x32\x82\x36";                  // U+20000
    default: return "10\x95\x32\x82\x36";
    }
}

// What each of those texts adds to a column's sum: the digits a text starts
// with once the characters before them are dropped, whole characters, never
// the bytes inside one.
double NumberOf(const AnsiString& text) {
    static const std::map<AnsiString, double> numbers = {{"l1\r\nl2", 1}, {"5", 5}, {"10\x95\x32\x82\x36", 10}};
    for (const char* number : kNumbers)
        if (text == number) return *number ? std::stod(number) : 0;
    const auto found = numbers.find(text);
    return found == numbers.end() ? 0 : found->second;
}

// The platform moves a column or a row where a header drag ends.
class TMovableGrid : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    using TBavStringGrid::MoveColumn;
    using TBavStringGrid::MoveRow;
};

// Every step checks the whole grid, and removals cannot keep up with
// insertions (they stop at the end and at hidden rows): without a bound a
// long run would check an ever larger grid, its time growing with the
// square of its steps.
constexpr std::size_t kMaxRows = 64;
// Likewise a block pasted as text past the last column grows the grid by
// its width, and a block that takes in an area across a whole row (a
// group's header) is as wide as the grid: pasted at its middle, it makes
// the grid half as wide again, and a long run would check tens of
// thousands of columns. A paste that would grow the grid past this count
// goes in the cell format, which lands within the grid.
constexpr int kMaxPastedCols = 9;

const char* const kConditions[] = {">0", "<3", "!5", "=-12"};

// A text the application's OnCellValidate refuses.
const char* const kRefused = "\xBB\xB5\xD6\xB5";  // 坏值

// The control a cell holds, with its state: none, a check box off or on, a
// button, a radio group whose chosen item is the code less ckRadio, or one
// that chooses the item its text names (none when it names none).
enum TControlKind { ckNone, ckCheckOff, ckCheckOn, ckButton, ckTextRadio = 9, ckRadio = 10 };
bool IsRadio(int kind) { return kind >= ckTextRadio; }
const char* const kRadioItems = "\xD2\xBB,\xB6\xFE,\xC8\xFD";  // 一, 二, 三
constexpr int kRadioCount = 3;

struct TModelRow {
    std::vector<AnsiString> cells;
    // The texts of the cells past the grid's column count, from the first
    // column cut off on: they come back when the count grows again.
    std::vector<AnsiString> past;
    // The control of each cell, by column (none past the end), the cells
    // past the count included.
    std::vector<int> controls;
    bool folded = false, filtered = false, selected = false;
    // A row of the grouped view put in after its last group, outside every
    // one: it takes no group's value when the grouping ends.
    bool outside = false;
    bool Hidden() const { return folded || filtered; }
    int ControlAt(int c) const { return std::size_t(c) < controls.size() ? controls[std::size_t(c)] : ckNone; }
    void SetControl(int c, int kind) {
        if (controls.size() <= std::size_t(c)) controls.resize(std::size_t(c) + 1, ckNone);
        controls[std::size_t(c)] = kind;
    }
    // A column put in, taken out or moved takes its cells' controls along;
    // the cells past the count move on with the columns before them.
    void InsertColumn(int at) {
        cells.insert(cells.begin() + at, "");
        if (std::size_t(at) < controls.size()) controls.insert(controls.begin() + at, ckNone);
    }
    void EraseColumn(int at) {
        cells.erase(cells.begin() + at);
        if (std::size_t(at) < controls.size()) controls.erase(controls.begin() + at);
    }
    void MoveColumn(int from, int to) {
        controls.resize(std::max(controls.size(), cells.size()), ckNone);
        Move(cells, from, to);
        Move(controls, from, to);
    }
    template <typename T>
    static void Move(std::vector<T>& list, int from, int to) {
        const T moved = list[std::size_t(from)];
        list.erase(list.begin() + from);
        list.insert(list.begin() + to, moved);
    }
};

// Where the application keeps its list in the order of the numbers column:
// nowhere, in OnCellValidate or in OnCellsChanged (a change of one cell).
enum TAppSort { asNone, asValidate, asChanged };

// The operations a mix draws from, with their weights.
struct TMix {
    const char* name;
    std::vector<std::pair<TOpKind, int>> weights;
    // Marks kept by real row: they stay on rows while hidden.
    bool persistentMarks = false;
    // The cells open the cell editor (goEditing): texts are typed too.
    bool editing = false;
    // The user leaves the cell editor open with a text typed while the
    // application works on the grid.
    bool heldEditor = false;
    TAppSort appSort = asNone;
};

class TModelRun {
public:
    TModelRun(TForm* form, const TMix& mix)
        : form_(form), persistent_(mix.persistentMarks), editing_(mix.editing || mix.heldEditor),
          heldEditor_(mix.heldEditor), appSort_(mix.appSort) {
        radioItems_.SetCommaText(kRadioItems);
    }
    ~TModelRun() { delete grid_; }

    // Empty when the grid and the model agree after every step.
    std::string Run(const std::vector<TOp>& ops) {
        // What a handler throws inside a key or click the grid handles goes
        // to the application's error box, which nobody answers here: the
        // run ends at that step with it instead.
        std::string handlerError;
        const TExceptionEvent previous = Application->OnException();
        Application->SetOnException([&handlerError](TObject*, const std::exception_ptr& e) {
            if (!handlerError.empty()) return;
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& error) {
                handlerError = error.what();
            } catch (...) {
                handlerError = "an unknown exception";
            }
        });
        const std::string error = RunSteps(ops, handlerError);
        Application->SetOnException(previous);
        return error;
    }
    // The steps the last run took, the failing one included.
    std::size_t StepsRun() const { return stepsRun_; }

private:
    std::string RunSteps(const std::vector<TOp>& ops, const std::string& handlerError) {
        Start();
        for (std::size_t i = 0; i < ops.size(); ++i) {
            stepsRun_ = i + 1;
            try {
                if (heldEditor_) HoldEditor(ops[i]);
                Apply(ops[i]);
                FollowTitleRow();
                if (heldEditor_) LeaveHeldEditor(ops[i]);
                // The user leaves the editor the application left open; one
                // that a refusal opened again holds the cell's own text.
                for (int k = 0; k < 2 && grid_->EditorActive(); ++k) grid_->HideCellEditor();
                // The held text stays the user's until the editor is left:
                // an application sorting as it is stored is told of it.
                held_ = {};
            } catch (const std::exception& e) {
                return "step " + std::to_string(i) + " threw: " + e.what();
            }
            if (!handlerError.empty()) return "step " + std::to_string(i) + " threw in a handler: " + handlerError;
            if (std::getenv("SERVIORA_GRID_MODEL_TRACE")) Trace(ops[i]);
            std::string error = Check();
            if (!error.empty()) return "after step " + std::to_string(i) + " (" + OpText(ops[i]) + "): " + error;
        }
        delete grid_;
        grid_ = nullptr;
        return "";
    }

    // The grid's real rows after a step, for a replay that looks closer:
    // each row's first cells, its frame (H header, S summary), hidden state
    // and mark.
    void Trace(const TOp& op) {
        std::fprintf(stderr, "%s\n", OpText(op).c_str());
        for (int r = 0; r < grid_->RowCount() + grid_->NumHiddenRows(); ++r) {
            TStrings* items = grid_->GetHiddenRowStrings(r);
            const int d = items ? -1 : grid_->DisplayRowIndex(r);
            std::string line = "  " + std::to_string(r) + (items ? " hidden " : " d" + std::to_string(d) + " ");
            const TCellGraphic* graphic = GraphicOfRealRow(r);
            line += graphic && graphic->CellType() == ctNode ? "H" : graphic && graphic->CellType() == ctSummary ? "S" : " ";
            line += grid_->GetRowSelect(persistent_ || d < 0 ? r : d) ? "* " : "  ";
            for (int c = 0; c < grid_->ColCount(); ++c)
                line += "|" + std::string(items ? (c < items->Count() ? items->Strings(c) : AnsiString()) : grid_->Cells(c, d));
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }

    // Rule: a grid left without any data row, hidden ones included, while
    // no filter is on holds nothing but its fixed row, which the platform
    // then gives up (the RowCount setter lowers the fixed rows below the
    // count, and only FixedRowAlways takes them back): from then on the
    // title row is a data row like any, marked by Ctrl+A, sorted and
    // grouped. A view the filter or hidden rows empty keeps its title; a
    // grouped view keeps it while header or summary rows stand.
    // Rule: a grid always holds a row (the platform's count is at least
    // one): once the title is data, removing every row leaves one empty
    // row.
    void FollowTitleRow() {
        if (rows_.empty() && !grouped_) {
            rows_.emplace_back();
            rows_.back().cells.assign(std::size_t(grid_->ColCount()), "");
        }
        if (rows_.size() == 1 && !filterOn_ && (!grouped_ || grid_->RowCount() + grid_->NumHiddenRows() == 1))
            first_ = 0;
    }

    // Rule: once the title row is data, a view whose every row is hidden
    // (by the filter or by hand) still shows a row, since the platform
    // always holds one: an empty stand-in, after the hidden rows, that is
    // nobody's row. It is no data (not sorted, summed, marked, filtered
    // or hidden), the rows that come back or are put in take its place,
    // and only an application that raises the count past it makes it a
    // row. In the grouped view data rows stand under their header, so a
    // row shown alone without one, and not one outside every group, is the
    // stand-in.
    bool StandIn() {
        if (first_ != 0) return false;
        if (!grouped_) return !rows_.empty() && VisibleCount() == 0;
        return grid_->RowCount() == 1 && grid_->NumHiddenRows() > 0 && IsDataRow(0) &&
               !IsOutsideRealRow(grid_->RealRowIndex(0));
    }
    // Rule: the stand-in is no row of the user's, as a view left without a
    // data row has no cell to edit: the cell editor does not open on it and
    // a key typed there writes nothing. A text the application writes into
    // the row it counts makes that row its own, after the hidden rows, as a
    // count it sets does. Down there, where it appends a row, appends one
    // row: the only row in view.
    void StandInText(const TOp& op) {
        if (op.d % 3 != 0 && rows_.size() >= kMaxRows) return;
        const int col = 1 + int(op.b % unsigned(Cols() - 1));
        TModelRow fresh;
        fresh.cells.assign(std::size_t(Cols()), "");
        fresh.cells[0] = NewId();
        switch (op.d % 3) {
        case 0:
            grid_->FocusCell(col, 0, true);
            grid_->SetFocus();
            Key(VK_F2);
            Key('Q', "q");
            if (grid_->InplaceEditor() && grid_->InplaceEditor()->Visible())
                throw std::runtime_error("an editor opened on the stand-in");
            return;
        case 1:
            fresh.cells[std::size_t(col)] = col == 1 ? AnsiString(kNumbers[op.c % 10]) : AnyText(op.c);
            grid_->SetCells(0, 0, fresh.cells[0]);
            grid_->SetCells(col, 0, fresh.cells[std::size_t(col)]);
            break;
        default:
            grid_->FocusCell(col, 0, true);
            grid_->SetFocus();
            grid_->Navigation()->SetAppendOnArrowDown(true);
            Key(VK_DOWN);
            grid_->Navigation()->SetAppendOnArrowDown(false);
            grid_->SetCells(0, grid_->RowCount() - 1, fresh.cells[0]);
        }
        rows_.push_back(fresh);
        // Down, as any arrow key, makes the row it reaches, here the one it
        // put in, the one marked row.
        if (op.d % 3 == 2) MarkOnly(&rows_.back());
    }
    // The first display row of data.
    int FirstShown() { return first_ + (StandIn() ? 1 : 0); }
    // The grid's real rows less the stand-in, which stands after them.
    int RealRows() { return grid_->RowCount() + grid_->NumHiddenRows() - (StandIn() ? 1 : 0); }

    int Cols() const {
        return rows_.empty() ? grid_->ColCount() + (grouped_ ? 1 : 0) : int(rows_.front().cells.size());
    }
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
        grid_ = new TMovableGrid(form_);
        grid_->SetParent(form_);
        grid_->SetColCount(4);
        grid_->SetRowCount(8);
        grid_->SetFixedRows(1);
        grid_->SetFixedCols(1);
        grid_->SortSettings()->SetAutoFormat(true);
        grid_->MouseActions()->SetDisjunctRowSelect(true);
        grid_->MouseActions()->SetRowSelectPersistent(persistent_);
        grid_->Navigation()->SetAllowInsertRow(true);
        grid_->Navigation()->SetAllowDeleteRow(true);
        grid_->Navigation()->SetAllowClipboardShortCuts(true);
        // The controls work in a grid that does not edit its cells too.
        grid_->ControlLook()->SetCheckAlwaysActive(true);
        grid_->ControlLook()->SetRadioAlwaysActive(true);
        grid_->SetOnButtonClick([this](TObject*, int, int) { ++buttonClicks_; });
        grid_->SetOnCellValidate([this](TObject*, int col, int row, AnsiString& value, bool& valid) {
            valid = value != kRefused;
            if (valid && appSort_ == asValidate) SortForTheApplication(col, row);
        });
        if (appSort_ == asChanged)
            grid_->SetOnCellsChanged([this](TObject*, TRect cells) {
                if (cells.left == cells.right && cells.top == cells.bottom) SortForTheApplication(cells.left, cells.top);
            });
        if (editing_) {
            TGridOptions options = grid_->Options();
            options.Include(goEditing);
            grid_->SetOptions(options);
        }
        grid_->SetBounds(0, 0, 500, 300);
        grid_->SetFocus();
        rows_.clear();
        nextId_ = 0;
        filterOn_ = grouped_ = false;
        subGrouped_ = -1;
        headerCol_ = 1;
        first_ = 1;
        std::mt19937 fill(7);
        for (int r = 0; r < 8; ++r) {
            TModelRow row;
            row.cells.push_back(r == 0 ? AnsiString("id") : NewId());
            // The title's number sorts, filters and groups as one once the
            // title row is a data row: one of the numbers, since a blank
            // sorts as 0 and a "0" beside blanks could part them into two
            // groups of blanks.
            row.cells.push_back(r == 0 ? AnsiString("7") : AnsiString(kNumbers[fill() % 10]));
            for (int c = 2; c < 4; ++c) row.cells.push_back(r == 0 ? AnsiString("h") : AnyText(fill()));
            for (int c = 0; c < 4; ++c) grid_->SetCells(c, r, row.cells[std::size_t(c)]);
            rows_.push_back(row);
        }
    }

    void Apply(const TOp& op) {
        const int rowCount = grid_->RowCount(), cols = Cols();
        // Rule: while the grid holds data rows the title row stays the
        // grid's own whatever the view shows: a filter or rows hidden by hand
        // that empty the view (the platform then gives up the fixed row)
        // leave it out of sorting, filtering and grouping, and it comes back
        // as it was (FollowTitleRow says when it becomes data).
        // While grouped the model keeps its rows in their order before the
        // grouping and follows them again when the grouping ends; the
        // operations of the flat list take their grouped form.
        if (grouped_) {
            switch (op.kind) {
            case opSetText:
            case opGroupText: return GroupText(op);
            case opSelect: return SelectGrouped(op);
            case opRemoveSelected:
            case opMarkRemove: return MarkAndRemoveGrouped(op);
            case opCopyPaste:
            case opGroupPaste: return GroupPaste(op);
            case opHide:
            case opUnHide:
            case opGroupHide: return GroupHide(op);
            case opInsRows: return EditGroupedRow({opGroupInsert, op.a, op.b, op.c, op.d});
            case opRemRows: return RemoveGroupedRows(op);
            case opSort: return Apply({opSortGroups, op.a, op.b, op.c & ~1u, op.d});
            case opReload:
            case opRefill:
            case opAssign:
            case opStream:
            case opMerge:
            case opSplit:
            case opFilterOn:
            case opFilterOff:
            case opMoveCol:
            case opInsCol:
            case opRemCol:
            case opGroupOn: break;
            case opGroup: return GroupOn(op);
            case opMarkRoad: return MarkRoad(op);
            case opKeyMark:
            case opArrowMark: return KeyMark(op);
            case opShiftMark: return ShiftMark(op);
            case opControl:
            case opControlTwice: return WorkControl(op);
            case opType:
            case opOpenLeave: return GroupText(op, true);
            case opColCount: return GroupedColCount(op);
            default:
                if (!OnlyWhileGrouped(op.kind)) return;
            }
        } else if (OnlyWhileGrouped(op.kind)) {
            return;
        }
        const int gridCols = grid_->ColCount();
        switch (op.kind) {
        case opSetText: {
            if (StandIn()) return StandInText(op);
            const int first = FirstShown();
            if (rowCount <= first) return;
            const int row = first + int(op.a % unsigned(rowCount - first)), col = 1 + int(op.b % unsigned(cols - 1));
            const AnsiString text = col == 1 ? AnsiString(kNumbers[op.c % 10]) : AnyText(op.c);
            // The record shown at the row named takes the text, wherever
            // the validation of a held text (and the application's sort)
            // puts it.
            const AnsiString id = rows_[ModelOfDisplay(row)].cells[0];
            grid_->SetCells(col, row, text);
            RowOfId(id).cells[std::size_t(col)] = text;
            break;
        }
        case opInsRows: {
            if (rows_.size() >= kMaxRows) return;
            const int row = 1 + int(op.a % unsigned(rowCount)), count = 1 + int(op.b % 3);
            // Rule: the rows go in before the record shown at the row named,
            // wherever the validation of a held text (and the application's
            // sort) then puts it; at the end they stay at the end.
            const std::size_t named = ModelOfDisplay(row);
            const AnsiString namedId = named < rows_.size() ? rows_[named].cells[0] : AnsiString();
            // Rows put in after the stand-in take its place.
            const int standIn = StandIn() ? 1 : 0;
            grid_->InsertRows(row, count);
            const std::size_t at = named < rows_.size() ? ModelOfId(namedId) : rows_.size();
            const int shownAt = (named < rows_.size() ? DisplayOfModel(at) : row) - standIn;
            for (int k = 0; k < count; ++k) {
                TModelRow fresh;
                fresh.cells.assign(std::size_t(cols), "");
                fresh.cells[0] = NewId();
                grid_->SetCells(0, shownAt + k, fresh.cells[0]);
                rows_.insert(rows_.begin() + std::ptrdiff_t(at) + k, fresh);
            }
            break;
        }
        case opRemRows: {
            const int first = FirstShown();
            if (rowCount - first <= 1) return;
            const int row = first + int(op.a % unsigned(rowCount - first - 1));
            const int count = std::min(1 + int(op.b % 3), rowCount - 1 - row);
            // Rule: the records shown at the rows named go, wherever the
            // validation of a held text (and the application's sort) puts
            // them.
            std::set<AnsiString> gone;
            for (int k = 0; k < count; ++k) gone.insert(rows_[ModelOfDisplay(row + k)].cells[0]);
            BeforeTheChange([this, gone] {
                std::vector<int> displayRows;
                for (const AnsiString& id : gone) displayRows.push_back(DisplayOfModel(ModelOfId(id)));
                std::sort(displayRows.begin(), displayRows.end());
                TakeBaseTextsOverRemoval(displayRows);
            });
            grid_->RemoveRows(row, count);
            beforeChange_ = nullptr;
            std::erase_if(rows_, [&](const TModelRow& r) { return gone.count(r.cells[0]) != 0; });
            break;
        }
        case opInsCol: {
            if (cols >= 7) return;
            if (grouped_) return InsertGroupedColumn(op);
            const int col = 2 + int(op.a % unsigned(cols - 1));
            grid_->InsertCols(col, 1);
            for (TModelRow& row : rows_) row.InsertColumn(col);
            FollowFilterColumn([col](int i) { return i >= col ? i + 1 : i; });
            break;
        }
        case opRemCol: {
            if (cols <= 3) return;
            if (grouped_) return RemoveGroupedColumn(op);
            const int col = 2 + int(op.a % unsigned(cols - 2));
            grid_->RemoveCols(col, 1);
            for (TModelRow& row : rows_) row.EraseColumn(col);
            FollowFilterColumn([col](int i) { return i < col ? i : i > col ? i - 1 : -1; });
            break;
        }
        case opSort: {
            const bool descending = op.b & 1;
            grid_->SortSettings()->SetColumn(1);
            grid_->SortSettings()->SetDirection(descending ? sdDescending : sdAscending);
            grid_->QSort();
            return FollowMovedRows("sort", !ChecksAmongNumbers(), descending);
        }
        case opFilterOn: {
            // A sub-grouped column shows blanks, which the filter would test.
            if (filterOn_ || subGrouped_ == 1) return;
            const AnsiString condition = kConditions[op.a % 4];
            grid_->Filter()->Clear();
            TFilterData* data = grid_->Filter()->Add();
            data->SetColumn(1);
            data->SetCondition(condition);
            data->SetData(fcNormal);
            filterCondition_ = condition;
            // Grouped, column 1 went with the grouping: the grid's column 1
            // is the model's column 2. A view the filter empties gives up
            // its fixed row while the filter is on (the platform's rule);
            // ungrouping then still writes the header back.
            // A text held in the editor is stored (and the list sorted by
            // the application) as the filter comes on, before it tests.
            filterCol_ = grouped_ ? 2 : 1;
            grid_->SetFilterActive(true);
            Refilter();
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
            // Once the title row is data it is hidden like any.
            if (rows_.size() <= std::size_t(first_)) return;
            const int first = first_ + int(op.a % unsigned(int(rows_.size()) - first_));
            const int last = std::min(int(rows_.size()) - 1, first + int(op.b % 3));
            const bool hide = op.kind == opHide;
            // Unhiding starts only at a hidden row.
            if (!hide && !rows_[std::size_t(first)].Hidden()) return;
            // The records named, wherever the validation of a held text
            // (and the application's sort) puts them.
            std::vector<AnsiString> named;
            for (int r = first; r <= last; ++r) named.push_back(rows_[std::size_t(r)].cells[0]);
            if (hide)
                grid_->HideRows(first, last);
            else
                grid_->UnHideRows(first, last);
            for (const AnsiString& id : named) {
                TModelRow& row = RowOfId(id);
                row.folded = hide;
                if (hide) LoseMarkWhenHidden(row);
            }
            break;
        }
        case opSelect: {
            const int first = FirstShown();
            if (rowCount <= first) return;
            const int row = first + int(op.a % unsigned(rowCount - first));
            const bool state = op.b % 3 != 0;
            grid_->SetRowSelect(persistent_ ? grid_->RealRowIndex(row) : row, state);
            rows_[ModelOfDisplay(row)].selected = state;
            break;
        }
        case opRemoveSelected: {
            std::vector<int> displayRows;
            for (int d = FirstShown(); d < rowCount; ++d)
                if (rows_[ModelOfDisplay(d)].selected) displayRows.push_back(d);
            TakeBaseTextsOverRemoval(displayRows);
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
            if (rowCount <= 1 || gridCols <= 1) return;
            const int col = 1 + int(op.a % unsigned(gridCols - 1)), row = 1 + int(op.b % unsigned(rowCount - 1));
            const int width = std::min(1 + int(op.c % 2), grid_->ColCount() - col);
            const int height = std::min(1 + int(op.d % 3), rowCount - row);
            if (width * height <= 1) break;
            // The areas it overlaps are split, by the application first or by
            // the merge itself, each cell keeping its text.
            if (op.c & 2)
                for (int r = row; r < row + height; ++r)
                    for (int c = col; c < col + width; ++c) {
                        const TGridCoord base = grid_->GetBaseCell(c, r);
                        grid_->SplitCells(base.X, base.Y);
                    }
            grid_->MergeCells(col, row, width, height);
            break;
        }
        case opSplit: {
            if (rowCount <= 1 || gridCols <= 1) return;
            const int col = 1 + int(op.a % unsigned(gridCols - 1)), row = 1 + int(op.b % unsigned(rowCount - 1));
            const TGridCoord base = grid_->GetBaseCell(col, row);
            grid_->SplitCells(base.X, base.Y);
            break;
        }
        case opGroupOn: return GroupOn(op);
        case opContract:
            if (op.a % 3 == 0)
                grid_->ContractAll();
            else if (const int node = NodeRow(op.b); node > 0)
                grid_->ContractNode(grid_->RealRowIndex(node));
            return DropMarksOfFoldedRows();
        case opExpand:
            if (op.a % 3 == 0)
                grid_->ExpandAll();
            else if (const int node = NodeRow(op.b); node > 0)
                grid_->ExpandNode(grid_->RealRowIndex(node));
            return;
        case opUnGroup:
            grid_->UnGroup();
            grouped_ = false;
            subGrouped_ = -1;
            return FollowUngroupedRows();
        case opMoveCol: {
            if (grouped_) return MoveGroupedColumn(op);
            // Column 1 stays the numbers the sorts and filters look at.
            if (cols < 4) return;
            const int from = 2 + int(op.a % unsigned(cols - 2)), to = 2 + int(op.b % unsigned(cols - 2));
            if (from == to) return;
            grid_->MoveColumn(from, to);
            for (TModelRow& row : rows_) row.MoveColumn(from, to);
            FollowFilterColumn([from, to](int i) { return MovedColumn(i, from, to); });
            break;
        }
        case opColCount: return ChangeColCount(op);
        case opMoveRow: {
            // Rule: the dragged row takes the place of the shown row it is
            // dropped on, the shown rows between move up or down by one, and
            // a row the user cannot see (filtered or hidden) stays where it
            // stood among the real rows.
            if (rowCount < 3) return;
            const int from = 1 + int(op.a % unsigned(rowCount - 1)), to = 1 + int(op.b % unsigned(rowCount - 1));
            if (from == to) return;
            // The record named goes to the place of the record named there,
            // wherever the validation of a held text (and the application's
            // sort) puts them.
            const AnsiString fromId = rows_[ModelOfDisplay(from)].cells[0], toId = rows_[ModelOfDisplay(to)].cells[0];
            grid_->MoveRow(from, to);
            const int source = DisplayOfModel(ModelOfId(fromId)), target = DisplayOfModel(ModelOfId(toId));
            std::vector<std::size_t> places;
            for (std::size_t i = 0; i < rows_.size(); ++i)
                if (!rows_[i].Hidden()) places.push_back(i);
            std::vector<TModelRow> shown;
            for (const std::size_t i : places) shown.push_back(rows_[i]);
            const TModelRow moved = shown[std::size_t(source)];
            shown.erase(shown.begin() + source);
            shown.insert(shown.begin() + target, moved);
            for (std::size_t k = 0; k < places.size(); ++k) rows_[places[k]] = shown[k];
            break;
        }
        case opSum: return CheckSums();
        case opKeyInsert:
        case opKeyDelete:
        case opGroupInsert: return EditGroupedRow(op);
        case opGroupRemove: return RemoveGroupedRows(op);
        case opSubGroup: {
            // A sub-group by a text column of the grouped view (column 1
            // went with the grouping). Any column, the last among them,
            // whose headers then take their texts in the column itself.
            // Rule: every row goes under the sub-header of its own value,
            // the rows the filter hides too, and the filter shows and hides
            // the rows it did.
            if (subGrouped_ >= 0 || gridCols < 3) return;
            subGrouped_ = 1 + int(op.a % unsigned(gridCols - 1));
            subText_ = subGrouped_ + 1 < gridCols ? subGrouped_ + 1 : subGrouped_;
            grid_->SubGroup(subGrouped_);
            return;
        }
        case opRemoveLevel:
            // The sub-grouped values go back into their column, the groups
            // staying. Rule: a column no sub-grouping emptied (the grouped
            // view's own columns) has no level to end: nothing changes.
            if (subGrouped_ < 0) {
                if (gridCols > 1) grid_->RemoveGroupLevel(1 + int(op.a % unsigned(gridCols - 1)));
                return;
            }
            grid_->RemoveGroupLevel(subGrouped_);
            subGrouped_ = -1;
            return;
        case opReload: return ReloadFewerRows(op);
        case opRefill: return Refill(op);
        case opMarkRoad: return MarkRoad(op);
        case opKeyMark:
        case opArrowMark: return KeyMark(op);
        case opShiftMark: return ShiftMark(op);
        case opControl:
        case opControlTwice: return WorkControl(op);
        case opType:
        case opOpenLeave: return TypeText(op);
        case opGroupText:
        case opMarkRemove:
        case opGroupPaste:
        case opGroupHide: return;
        case opCopyPaste: return CopyPasteBlock(op);
        case opSortGroups:
            // A header click in the grouped view, or the application's
            // own sort call: each group's (and sub-group's) rows in view
            // sorted by the column, or by several (a Shift+click), the
            // groups staying as they are.
            if (op.c & 1) {
                grid_->SortIndexes()->Clear();
                grid_->SortIndexes()->AddIndex(1 + int(op.a % unsigned(gridCols - 1)), op.b & 1);
                grid_->SortIndexes()->AddIndex(1 + int(op.d % unsigned(gridCols - 1)), op.b & 2);
                if (op.c & 2)
                    grid_->QSortIndexed();
                else
                    grid_->SortNodesIndexed();
                return;
            }
            grid_->SortSettings()->SetColumn(1 + int(op.a % unsigned(gridCols - 1)));
            grid_->SortSettings()->SetDirection(op.b & 1 ? sdDescending : sdAscending);
            if (op.c & 2)
                grid_->QSort();
            else
                grid_->SortNodes();
            return;
        case opKindCount: break;
        }
    }

    // ---- Rows of the grouped view, known by real row, shown or folded ----

    TStrings* HiddenItems(int r) { return grid_->GetHiddenRowStrings(r); }
    AnsiString IdOfRealRow(int r) {
        if (TStrings* items = HiddenItems(r)) return items->Count() > 0 ? items->Strings(0) : AnsiString();
        return grid_->Cells(0, grid_->DisplayRowIndex(r));
    }
    bool IsFrameOfRealRow(int r) {
        const TCellGraphic* graphic = GraphicOfRealRow(r);
        return graphic && (graphic->CellType() == ctNode || graphic->CellType() == ctSummary);
    }
    bool IsOutsideRealRow(int r) {
        if (IsFrameOfRealRow(r)) return false;
        const std::size_t model = ModelOfId(IdOfRealRow(r));
        return model < rows_.size() && rows_[model].outside;
    }
    // The identities of the data rows a header (or the summary row that
    // closes a group) stands for: the rows up to the next header of its
    // level or above, or to its summary row; a summary row's are those of
    // the group above it.
    std::vector<AnsiString> IdsOfFrame(int real) {
        const int total = RealRows();
        int header = real;
        const TCellGraphic* graphic = GraphicOfRealRow(real);
        if (graphic && graphic->CellType() == ctSummary) {
            while (header > first_) {
                const TCellGraphic* above = GraphicOfRealRow(--header);
                if (above && above->CellType() == ctNode && NodeLevelOfRealRow(header) == 1) break;
                if (above && above->CellType() == ctSummary) return {};
            }
        }
        const int level = std::max(1, NodeLevelOfRealRow(header));
        std::vector<AnsiString> ids;
        for (int r = header + 1; r < total && !IsOutsideRealRow(r); ++r) {
            const TCellGraphic* next = GraphicOfRealRow(r);
            if (next && (next->CellType() == ctSummary ||
                         (next->CellType() == ctNode && NodeLevelOfRealRow(r) <= level)))
                break;
            if (!IsFrameOfRealRow(r)) ids.push_back(IdOfRealRow(r));
        }
        return ids;
    }
    // The model row of a data row of the grouped view.
    TModelRow& GroupedRowAt(int d) {
        const std::size_t model = ModelOfId(grid_->Cells(0, d));
        if (model == rows_.size()) throw std::runtime_error("grouped row " + std::to_string(d) + " unknown");
        return rows_[model];
    }
    std::set<AnsiString> PresentIds() {
        std::set<AnsiString> ids;
        for (int r = first_; r < RealRows(); ++r) ids.insert(IdOfRealRow(r));
        return ids;
    }

    // How the user leaves the cell editor.
    enum TLeave { lvEnter, lvEscape, lvTab, lvUp, lvDown, lvClick, lvLeaveCount };

    // A text written into the cell at display (c, d) by the application,
    // or typed into the cell editor and the editor left by `leave` (a
    // click lands on cell `click`). Texts with line breaks and tabs go by
    // code: the editor holds one line. Without a text the editor opens on
    // the cell's own text, whatever it holds, and is left untouched. True
    // when the editor opened.
    // Rule: the editor shows a text of several lines as such (line breaks,
    // or a line wider than the cell wrapped), the caret standing where the
    // selection starts: Up moves the caret up a line and Down down a line
    // while there is one, and leaves the cell only from the first or the
    // last line. An arrow that stays inside leaves the editor open, the
    // marks as they were; the user then leaves it as Enter would (`leave`
    // says so on return).
    bool PutText(int c, int d, const AnsiString* text, bool editor, TLeave& leave, TGridCoord click = {}) {
        if (!editor || !editing_ || (text && text->find_first_of("\r\n\t\x08") != AnsiString::npos)) {
            if (text) grid_->SetCells(c, d, *text);
            return false;
        }
        grid_->FocusCell(c, d, true);
        grid_->SetFocus();
        Key(VK_F2);
        if (!grid_->EditorActive()) throw std::runtime_error("no editor at " + std::to_string(c) + "," + std::to_string(d));
        CheckEditorSpansArea(c, d);
        if (text) grid_->InplaceEditor()->SetText(*text);
        bool staysInside = false;
        if (leave == lvUp || leave == lvDown) {
            const HWND edit = grid_->InplaceEditor()->Handle();
            const int line = int(SendMessage(edit, EM_LINEFROMCHAR, WPARAM(-1), 0));
            const int lines = int(SendMessage(edit, EM_GETLINECOUNT, 0, 0));
            staysInside = leave == lvUp ? line > 0 : line < lines - 1;
        }
        const int keys[] = {VK_RETURN, VK_ESCAPE, VK_TAB, VK_UP, VK_DOWN};
        if (leave == lvClick)
            ClickCell(click.X, click.Y);
        else
            Key(keys[leave]);
        if (staysInside) {
            if (!grid_->EditorActive()) throw std::runtime_error("an arrow inside the editor's lines left the cell");
            leave = lvEnter;
        }
        if (grid_->EditorActive()) grid_->HideCellEditor();
        return true;
    }
    // Rule: the editor opened on an area covers the whole area, whichever
    // of its cells the user went to.
    void CheckEditorSpansArea(int c, int d) {
        const TRect area = grid_->MergedCellRect(c, d);
        RECT edit{};
        GetWindowRect(grid_->InplaceEditor()->Handle(), &edit);
        POINT at{edit.left, edit.top};
        MapWindowPoints(0, grid_->Handle(), &at, 1);
        const int wide = edit.right - edit.left, high = edit.bottom - edit.top;
        if (at.x != area.left || at.y != area.top || std::abs(wide - (area.right - area.left)) > 1 ||
            std::abs(high - (area.bottom - area.top)) > 1)
            throw std::runtime_error("the editor at " + std::to_string(c) + "," + std::to_string(d) + " covers " +
                                     std::to_string(wide) + "x" + std::to_string(high) +
                                     " at " + std::to_string(at.x) + "," + std::to_string(at.y) + ", not its area " +
                                     std::to_string(area.left) + "," + std::to_string(area.top) + "-" +
                                     std::to_string(area.right) + "," + std::to_string(area.bottom));
    }
    bool PutText(int c, int d, const AnsiString* text, bool editor) {
        TLeave leave = lvEnter;
        return PutText(c, d, text, editor, leave);
    }

    // A plain click, or one with `modifier` held, on the middle of cell
    // (c, d), or of the graphic it shows, or at `inCell` from its top-left
    // corner, scrolled into view first; `twice`: a double click there.
    void ClickCell(int c, int d, int modifier = 0, bool onGraphic = false, TPoint inCell = {-1, -1},
                   bool twice = false) {
        // A row partly shown at the bottom is scrolled wholly into view
        // first, as far as the view scrolls; a graphic drawn over an area
        // is brought in with the whole area.
        int last = d;
        if (onGraphic)
            while (last + 1 < grid_->RowCount() && grid_->GetBaseCell(c, last + 1) == TGridCoord{c, d}) ++last;
        if (d < grid_->TopRow() || last >= grid_->TopRow() + grid_->VisibleRowCount())
            grid_->SetTopRow(std::max(grid_->FixedRows(), std::min(d, grid_->RowCount() - grid_->VisibleRowCount())));
        // Columns a paste added may have scrolled the view sideways.
        if (c < grid_->LeftCol() || c >= grid_->LeftCol() + grid_->VisibleColCount())
            grid_->SetLeftCol(std::max(grid_->FixedCols(), std::min(c, grid_->ColCount() - grid_->VisibleColCount())));
        const TRect r = grid_->CellRect(c, d);
        if (r.right <= r.left || r.bottom <= r.top)
            throw std::runtime_error("cell " + std::to_string(c) + "," + std::to_string(d) + " not in view");
        // Two clicks in a row land apart, as a user's do: at one place they
        // would make a double click.
        clickRight_ = !clickRight_;
        POINT at{clickRight_ ? r.right - (r.right - r.left) / 4 : r.left + (r.right - r.left) / 4, (r.top + r.bottom) / 2};
        if (onGraphic) {
            // The graphic lies where the cell was last painted.
            grid_->Repaint();
            ProcessMessages();
            const TRect g = grid_->GetCellGraphicRect(c, d);
            if (g.right - g.left < 4 || g.bottom - g.top < 4)
                throw std::runtime_error("the graphic of cell " + std::to_string(c) + "," + std::to_string(d) + " is not shown");
            at = {(g.left + g.right) / 2 + (clickRight_ ? 1 : -1), (g.top + g.bottom) / 2};
        }
        if (inCell.x >= 0) at = {r.left + inCell.x + (clickRight_ ? 3 : -3), r.top + inCell.y};
        // A click beside the last one, on a graphic or on a cell whose place
        // meets it, moves a few pixels further away: the two make no double
        // click.
        if (std::abs(at.x - lastClick_.x) <= 2 && std::abs(at.y - lastClick_.y) <= 2)
            at.x = lastClick_.x + (at.x >= lastClick_.x ? 3 : -3);
        lastClick_ = at;
        if (modifier) SimulateKey(modifier, true);
        if (twice) {
            // The second press comes as soon as the user's would, however
            // slowly a loaded machine runs the two.
            const UINT time = GetDoubleClickTime();
            SetDoubleClickTime(3600000);
            SimulateDoubleClick(grid_->Handle(), at);
            SetDoubleClickTime(time);
        } else {
            SimulateClick(grid_->Handle(), at);
        }
        if (modifier) SimulateKey(modifier, false);
        ProcessMessages();
    }

    // A column from `pick` on whose cell in display row d holds no control
    // (its area's neither), -1 without one.
    int PlainCellOf(int d, unsigned pick) {
        const int cols = grid_->ColCount();
        for (int k = 0; k < cols - 1; ++k) {
            const int c = 1 + int((pick + unsigned(k)) % unsigned(cols - 1));
            if (!grid_->HasCellControl(c, d)) return c;
        }
        return -1;
    }
    // Rule: the current cell is an area's top-left cell, and Up or Down
    // leaves the area whole: the step goes from the row above its top or
    // below its bottom, in its column, and a step into another area reaches
    // that area's top row, where its text stands. At the first or the last
    // row the current cell stays. The display row the current cell reaches
    // from cell (c, d).
    int RowReached(int c, int d, bool up) {
        const TGridCoord base = grid_->GetBaseCell(c, d);
        const int bottom = base.Y + std::max(0, grid_->GetCellSpan(base.X, base.Y).Y);
        const int step = up ? base.Y - 1 : bottom + 1;
        if (step < grid_->FixedRows() || step >= grid_->RowCount()) return base.Y;
        return grid_->GetBaseCell(base.X, step).Y;
    }
    // Whether a cell of the rectangle, as far as it lies in the grid, holds
    // a control.
    bool AnyControlIn(int left, int top, int right, int bottom) {
        for (int r = top; r <= bottom && r < grid_->RowCount(); ++r)
            for (int c = left; c <= right && c < grid_->ColCount(); ++c)
                if (grid_->HasCellControl(c, r)) return true;
        return false;
    }

    // The model row shown at display row d; none for a header or summary
    // row, the title row or the stand-in.
    TModelRow* RowAtDisplay(int d) {
        if (d < first_ || d >= grid_->RowCount() || (d == 0 && StandIn())) return nullptr;
        if (grouped_) return IsDataRow(d) ? &GroupedRowAt(d) : nullptr;
        const std::size_t model = ModelOfDisplay(d);
        return model < rows_.size() ? &rows_[model] : nullptr;
    }
    // `row` (none for a row that holds no data) becomes the one marked row.
    void MarkOnly(TModelRow* row) {
        for (TModelRow& each : rows_) each.selected = false;
        if (row) row->selected = true;
    }

    // A text typed into cell (c, d) through the cell editor (op.d's first
    // bit; by code otherwise) and the editor left by the road op.d's next
    // bits name. Rules: Enter, Tab, Up, Down and a click elsewhere take
    // the text; Escape takes nothing and leaves the cell as it was, and so
    // does every road out of an editor opened and left untouched, whatever
    // the cell holds (line breaks, characters beyond the code page). Up and
    // Down that leave the cell (PutText says when) make the row they reach
    // (RowReached) the one marked row, a click the row clicked (an area's
    // top row, the area's current cell's); Enter, Tab and Escape leave the
    // marks. An area edits as its top-left cell (c, d), the editor spanning
    // it; a click into the area lands in the editor and leaves nothing.
    // True when the text was taken.
    bool TypeAndLeave(int c, int d, const AnsiString& text, const TOp& op) {
        const int rows = grid_->RowCount();
        TLeave leave = TLeave((op.d >> 1) % lvLeaveCount);
        int target = d, clickCol = c;
        if (leave == lvUp || leave == lvDown) {
            target = RowReached(c, d, leave == lvUp);
        } else if (leave == lvClick) {
            if (rows - first_ >= 2) {
                target = first_ + int((op.c >> 8) % unsigned(rows - first_ - 1));
                if (target >= d) ++target;
                clickCol = PlainCellOf(target, op.c >> 16);
            }
            if (rows - first_ < 2 || clickCol < 0 || grid_->GetBaseCell(clickCol, target) == TGridCoord{c, d})
                leave = lvEnter;
        }
        if (leave == lvEnter || leave == lvEscape || leave == lvTab) target = d;
        // Opened and left untouched, the editor leaves the cell its own
        // text, whatever the control can show of it.
        const bool untouched = op.kind == opOpenLeave;
        const bool typed = PutText(c, d, untouched ? nullptr : &text, op.d & 1, leave, {clickCol, target});
        if (leave == lvEnter) target = d;
        if (!typed) return !untouched;
        // Rule: an application that sorts as the text is stored moves the
        // records under the user's key or click, which then reach the row
        // at the place they aimed at on screen, in the list as sorted.
        if (leave == lvClick) target = grid_->GetBaseCell(clickCol, target).Y;
        if (leave == lvUp || leave == lvDown || leave == lvClick) MarkOnly(RowAtDisplay(target));
        return leave != lvEscape && !untouched;
    }

    // A text typed into any cell of the flat view; typed into a cell of an
    // area it lands in the area's base cell, the one shown.
    void TypeText(const TOp& op) {
        if (StandIn()) return StandInText(op);
        const int rows = grid_->RowCount(), first = FirstShown();
        if (rows <= first) return;
        const int d = first + int(op.a % unsigned(rows - first)), col = 1 + int(op.b % unsigned(Cols() - 1));
        const TGridCoord base = op.d & 1 ? grid_->GetBaseCell(col, d) : TGridCoord{col, d};
        const AnsiString text = base.X == 1 ? AnsiString(kNumbers[op.c % 10]) : AnyText(op.c);
        TModelRow* row = RowAtDisplay(base.Y);
        if (!row) throw std::runtime_error("typed into row " + std::to_string(base.Y) + " of no data");
        // A cell of a control opens no editor (WorkControl works it).
        if ((op.d & 1) && grid_->HasCellControl(base.X, base.Y)) return;
        // The text belongs to its record, which a sort as it is stored moves.
        const AnsiString id = row->cells[0];
        typing_ = {true, id, base.X, text};
        const bool taken = TypeAndLeave(base.X, base.Y, text, op);
        typing_ = {};
        if (taken) RowOfId(id).cells[std::size_t(base.X)] = text;
    }

    TModelRow& RowOfId(const AnsiString& id) {
        const std::size_t at = ModelOfId(id);
        if (at == rows_.size()) throw std::runtime_error("record " + id + " is gone");
        return rows_[at];
    }

    // Rule: an application that keeps its list in the order of the numbers
    // column sorts it as a typed text is stored (in OnCellValidate, or in
    // OnCellsChanged for the one cell): the text is that of the cell the
    // user typed it into, told by its real row and column, and the rows in
    // view take the numbers' order, each whole, the one typed into holding
    // its text; every other record keeps its own.
    // A text held in the editor while the application works is told the
    // same way, from inside the application's call; the grouped view the
    // application leaves in its groups' order.
    void SortForTheApplication(int col, int row) {
        if (!typing_.active && !held_.active) throw std::runtime_error("the application was told of a text nobody typed");
        // A text held open is stored as the user goes on to type another.
        const TTyping heldText{held_.active, held_.id, held_.col, held_.text};
        // The view the grid shows as it stores the text: a grouping the
        // call ends or starts is still, or not yet, in place.
        const bool groupedView = grid_->GroupColumn() >= 0;
        const int modelCol = groupedView ? col + 1 : col;
        const AnsiString id = grid_->Cells(0, row);
        const auto toldOf = [&](const TTyping& t) { return t.active && modelCol == t.col && id == t.id; };
        if (!toldOf(heldText) && !toldOf(typing_))
            throw std::runtime_error("the text typed into " + (typing_.active ? typing_ : heldText).id +
                                     " was stored at " + id + ", column " + std::to_string(col));
        const TTyping told = toldOf(heldText) ? heldText : typing_;
        if (groupedView) return;
        RowOfId(told.id).cells[std::size_t(told.col)] = told.text;
        // The application leaves the grid's sort settings as they were.
        const int column = grid_->SortSettings()->Column();
        const TSortDirection direction = grid_->SortSettings()->Direction();
        grid_->SortSettings()->SetColumn(1);
        grid_->SortSettings()->SetDirection(sdAscending);
        grid_->QSort();
        grid_->SortSettings()->SetColumn(column);
        grid_->SortSettings()->SetDirection(direction);
        FollowMovedRows("the application's sort", true, false);
        if (beforeChange_) std::exchange(beforeChange_, nullptr)();
    }

    // The operations of the application (calls, not the user's keys and
    // clicks, which leave the editor first), each made while the user
    // holds the editor open, and those whose first change is the rows,
    // columns, filter, sort or grouping, not the current cell.
    static bool ByTheApplication(TOpKind kind) {
        switch (kind) {
        case opSetText:
        case opSelect:
        case opRemoveSelected:
        case opMerge:
        case opSplit:
        case opAssign:
        case opStream:
        case opReload: return true;
        default: return ChangesTheList(kind);
        }
    }
    static bool ChangesTheList(TOpKind kind) {
        switch (kind) {
        case opInsRows:
        case opRemRows:
        case opInsCol:
        case opRemCol:
        case opSort:
        case opFilterOn:
        case opFilterOff:
        case opHide:
        case opUnHide:
        case opGroupOn:
        case opContract:
        case opExpand:
        case opUnGroup:
        case opMoveCol:
        case opMoveRow:
        case opSubGroup:
        case opRemoveLevel:
        case opSortGroups:
        case opColCount:
        case opRefill: return true;
        default: return false;
        }
    }
    // Rule: a text typed into the cell editor, which the user leaves open,
    // belongs to its cell: whatever the application then changes (rows,
    // columns, the filter, the sort, the grouping, the current cell), the
    // text goes into that cell first, through validation, and into no
    // other; a value OnCellValidate refuses stays out, the cell keeping its
    // own text. A data cell of a text column, as the user sees it.
    void HoldEditor(const TOp& op) {
        const unsigned pick = op.a * 2654435761u ^ op.d;
        if (!ByTheApplication(op.kind) || pick % 3 == 0 || StandIn()) return;
        const int rows = grid_->RowCount(), first = FirstShown(), lowest = grouped_ ? 1 : 2;
        if (rows <= first || grid_->ColCount() <= lowest) return;
        const int d = first + int((pick >> 4) % unsigned(rows - first));
        const int c = lowest + int((pick >> 12) % unsigned(grid_->ColCount() - lowest));
        TModelRow* row = RowAtDisplay(d);
        if (!row || (grouped_ && c == subGrouped_) || grid_->IsMergedCell(c, d) || grid_->HasCellControl(c, d)) return;
        const bool refused = ChangesTheList(op.kind) && (pick >> 20) % 3 == 0;
        const AnsiString text = refused ? AnsiString(kRefused) : "\xB8\xC4" + std::to_string(stepsRun_) + "\x95\x32\x82\x36";
        grid_->FocusCell(c, d, true);
        grid_->SetFocus();
        Key(VK_F2);
        if (!grid_->EditorActive()) throw std::runtime_error("no editor held at " + std::to_string(c) + "," + std::to_string(d));
        // Typed, or composed with the input method and left uncommitted
        // across the change: what is composed belongs to the cell it began
        // in, and the clerk commits it after the change if it still stands.
        if ((pick >> 24) % 3 == 0) {
            grid_->InplaceEditor()->SetText("");
            SimulateComposition("pinyin");
            ProcessMessages();
            SimulateComposition(text);
            ProcessMessages();
        } else {
            grid_->InplaceEditor()->SetText(text);
        }
        AnsiString& cell = row->cells[std::size_t(grouped_ ? c + 1 : c)];
        held_ = {true, row->cells[0], grouped_ ? c + 1 : c, cell, text};
        if (!refused) cell = text;
    }

    // Rule: the user leaves an editor the application's change left open
    // with the text still typed in it by any road: Enter, Tab or Shift+Tab
    // take the text into its cell (it is there already), Escape gives the cell
    // the text it held before the user typed. An editor the application
    // closed, or one whose cell the application set meanwhile (the edit
    // then starts from that text), is left as it stands.
    void LeaveHeldEditor(const TOp& op) {
        const THeld held = held_;
        // A text refused at the gate of the change opens again over its
        // cell once the change is done, or the user reads that it cannot
        // be stored.
        if (held.active) ProcessMessages();
        if (held.active && CompositionWindow()) {
            SimulateCommit(held.text);
            ProcessMessages();
        }
        if (!held.active || !grid_->EditorActive() || !grid_->InplaceEditor() || !grid_->InplaceEditor()->Visible())
            return;
        switch ((op.c >> 3) % 5) {
        case 1: Key(VK_RETURN); return;
        case 2: Key(VK_TAB); return;
        case 3: Chord(VK_SHIFT, VK_TAB); return;
        case 4:
            // A refused text left its cell its own text, which the model
            // holds wherever the change took the column.
            if (grid_->InplaceEditor()->Text() == held.text && held.text != kRefused)
                for (TModelRow& row : rows_)
                    if (row.cells[0] == held.id && std::size_t(held.col) < row.cells.size()) row.cells[std::size_t(held.col)] = held.before;
            Key(VK_ESCAPE);
            return;
        default: return;
        }
    }

    // Rule: a text written into the grouped view is the row's own on a data
    // row. On a group's header, in the column of its text, it renames the
    // group: every row of the group, folded or filtered ones too, takes the
    // new text as its value when the grouping ends (the header's text is
    // taken at UnGroup); likewise a sub-group's header renames its
    // sub-group. Elsewhere on a header or on a summary row the text is that
    // row's own, which the grouping made and UnGroup takes away with it.
    // A data row's cell of the sub-grouped column shows its value in the
    // sub-header above and is not written.
    void GroupText(const TOp& op, bool leaveRoads = false) {
        const int rows = grid_->RowCount(), cols = grid_->ColCount();
        const int first = FirstShown();
        if (rows <= first || cols <= 1) return;
        int d = first + int(op.a % unsigned(rows - first));
        int c = 1 + int(op.b % unsigned(cols - 1));
        const bool header = grid_->IsNodeRow(d) && !grid_->IsMergedCell(c, d);
        if (header && op.b % 2 == 0) c = grid_->GetNodeLevel(d) == 2 ? subText_ : headerCol_;
        // Typed into any cell of an area, the text lands in its top-left
        // cell, the one shown; the application writes the cell it names.
        if ((op.d & 1) && grid_->IsCoveredCell(c, d)) {
            const TGridCoord base = grid_->GetBaseCell(c, d);
            c = base.X;
            d = base.Y;
        }
        if (IsDataRow(d) && c == subGrouped_) return;
        if ((leaveRoads || (op.d & 1)) && grid_->HasCellControl(c, d)) return;
        const int real = grid_->RealRowIndex(d);
        std::vector<AnsiString> ids;
        int renames = -1;
        if (grid_->IsNodeRow(d) && c == headerCol_ && grid_->GetNodeLevel(d) == 1) renames = 1;
        if (grid_->IsNodeRow(d) && subGrouped_ >= 0 && c == subText_ && grid_->GetNodeLevel(d) == 2)
            renames = subGrouped_ + 1;
        if (renames >= 0) ids = IdsOfFrame(real);
        // A group's value stays a number, which sorts and filters read (a
        // merged header renames its group from the area's base cell too).
        const AnsiString text = header || renames == 1 ? AnsiString(kNumbers[op.c % 10]) : AnyText(op.c);
        TModelRow* row = IsDataRow(d) ? &GroupedRowAt(d) : nullptr;
        // The application is told of the text typed into this cell.
        typing_ = {true, grid_->Cells(0, d), c + 1, text};
        bool taken = true;
        if (leaveRoads)
            taken = TypeAndLeave(c, d, text, op);
        else
            PutText(c, d, &text, op.d & 1);
        typing_ = {};
        if (!taken) return;
        if (row) row->cells[std::size_t(c + 1)] = text;
        for (const AnsiString& id : ids) {
            const std::size_t model = ModelOfId(id);
            if (model == rows_.size()) throw std::runtime_error("renamed group holds unknown '" + id + "'");
            rows_[model].cells[std::size_t(renames)] = text;
        }
        if (renames == 1) renamed_ = true;
    }

    // Rule: a group's header or summary row is the group's frame, not a
    // row of data. Removed (marked and RemoveSelectedRows, or the Delete
    // key on it) the group goes whole or stays whole: either every row of
    // it leaves the grid, or every one stays with its value; never the
    // frame alone, which would hand the rows to the group above at
    // UnGroup. The model follows whichever the grid did, group by group.
    void FollowFrameRemoval(const std::vector<std::vector<AnsiString>>& groups, const char* what) {
        const std::set<AnsiString> present = PresentIds();
        for (const std::vector<AnsiString>& ids : groups) {
            std::size_t stayed = 0;
            for (const AnsiString& id : ids) stayed += present.count(id);
            if (stayed != 0 && stayed != ids.size())
                throw std::runtime_error(std::string(what) + ": " + std::to_string(stayed) + " of a group's " +
                                         std::to_string(ids.size()) + " rows stayed");
            if (stayed == 0)
                std::erase_if(rows_, [&](const TModelRow& row) {
                    return std::find(ids.begin(), ids.end(), row.cells[0]) != ids.end();
                });
        }
    }

    // Rows of the grouped view marked, headers and summary rows among them,
    // and the marked rows removed: every marked data row in view goes (a
    // folded one keeps its mark and stays), every marked frame in view
    // follows the frame rule.
    void MarkAndRemoveGrouped(const TOp& op) {
        const int rows = grid_->RowCount();
        std::vector<std::vector<AnsiString>> frames;
        const int first = FirstShown();
        for (int k = 0; k < int(op.b % 3) && rows > first; ++k) {
            const int d = first + int((op.a >> (8 * k)) % unsigned(rows - first));
            grid_->SetRowSelect(persistent_ ? grid_->RealRowIndex(d) : d, true);
            if (IsDataRow(d)) GroupedRowAt(d).selected = true;
        }
        // Headers and summary rows in view marked by this or any road
        // (Ctrl+A, a click, a key).
        for (int d = first; d < rows; ++d)
            if (!IsDataRow(d) && grid_->GetRowSelect(persistent_ ? grid_->RealRowIndex(d) : d))
                frames.push_back(IdsOfFrame(grid_->RealRowIndex(d)));
        std::set<AnsiString> gone;
        std::vector<int> goneRows;
        for (int d = first; d < rows; ++d)
            if (IsDataRow(d) && GroupedRowAt(d).selected) {
                gone.insert(grid_->Cells(0, d));
                goneRows.push_back(d);
            }
        TakeBaseTextsOverRemoval(goneRows);
        for (auto& ids : frames) std::erase_if(ids, [&](const AnsiString& id) { return gone.count(id) > 0; });
        grid_->RemoveSelectedRows();
        std::erase_if(rows_, [&](const TModelRow& row) { return gone.count(row.cells[0]) > 0; });
        FollowFrameRemoval(frames, "remsel");
    }

    // The block a paste copies, from column `firstCol` on, at most two
    // columns and three rows, and the cell it lands at.
    struct TPasteBlock {
        int left, top, right, bottom, toCol, toRow;
    };
    TPasteBlock PickPasteBlock(const TOp& op, int firstCol) const {
        const int rows = grid_->RowCount(), cols = grid_->ColCount();
        const int left = firstCol + int(op.a % unsigned(cols - firstCol)), top = 1 + int(op.b % unsigned(rows - 1));
        return {left, top, std::min(cols - 1, left + int(op.c % 2)), std::min(rows - 1, top + int(op.c / 2 % 3)),
                firstCol + int(op.d % unsigned(cols - firstCol)), 1 + int(op.d / 8 % unsigned(rows - 1))};
    }

    // A block of cells copied and pasted (Ctrl+C, Ctrl+V at the current
    // cell or the application's call, with the cell format or as text)
    // within the grouped view, over cells of controls too (PasteInto says
    // what becomes of them). Rule:
    // a group's header and summary rows are no data: the block's rows land
    // on the data rows from the current cell on, in view order, passing
    // over them; a header keeps its group's value (only typing renames it).
    void GroupPaste(const TOp& op) {
        const int rows = grid_->RowCount(), cols = grid_->ColCount();
        if (rows <= 2 || cols <= 2) return;
        auto [left, top, right, bottom, toCol, toRow] = PickPasteBlock(op, 1);
        // A block that grows into the id column is left alone.
        const TGridRect block = CopyBlock({left, top, right, bottom});
        if (block.Left < 1) return grid_->Navigation()->SetAllowFmtClipboard(false);
        const bool byKey = !(op.d & 256);
        if (byKey) PasteAtAreaTop(toCol, toRow);
        const int height = block.Bottom - block.Top + 1, width = block.Right - block.Left + 1;
        std::vector<int> landing;
        for (int d = toRow; d < rows && int(landing.size()) < height; ++d)
            if (IsDataRow(d)) landing.push_back(d);
        // A sub-grouped column's data cells are blank, their values the
        // sub-headers'.
        const int lastRow = landing.empty() ? rows - 1 : landing.back();
        for (int r = std::min(block.Top, toRow); r <= std::max(block.Bottom, lastRow) && subGrouped_ >= 0; ++r)
            if (IsDataRow(r)) return grid_->Navigation()->SetAllowFmtClipboard(false);
        // A text block that would grow the list past a long run's bounds
        // (kMaxRows, kMaxPastedCols) goes in the cell format, as in the flat
        // list.
        const int pastRows = height - int(landing.size()), pastCols = std::max(0, toCol + width - cols);
        bool plain = (op.d & 2) && rows_.size() + std::size_t(pastRows) <= kMaxRows && Cols() + pastCols <= kMaxPastedCols;
        const std::vector<std::vector<TCopiedCell>> copied = CopiedBlock(block, plain);
        // Rule: a block pasted as text past the last data row or column
        // grows the grid (AllowClipboardRowGrow, AllowClipboardColGrow): the
        // columns it adds are empty on every other row, the rows it adds
        // stand after the last row of the view, outside every group, and the
        // application names them. The cell format lands within the grid.
        // Rule: over an area a text block lands cell by cell, as in the
        // flat list: each text stays in the cell it lands on, a covered
        // cell's out of sight until the area is split.
        const int landed = int(landing.size());
        const int grownRows = plain ? pastRows : 0;
        const int grownCols = plain ? pastCols : 0;
        grid_->Navigation()->SetAllowFmtClipboard(!plain);
        // The model's width with the columns the paste adds, also when no
        // data row is left to hold them.
        const std::size_t modelWidth = std::size_t(Cols() + grownCols);
        for (TModelRow& row : rows_) row.cells.resize(modelWidth);
        for (int r = 0; r < landed; ++r)
            for (int c = 0; c < width && toCol + c < cols + grownCols; ++c)
                PasteInto(GroupedRowAt(landing[std::size_t(r)]), toCol + c + 1, copied[std::size_t(r)][std::size_t(c)],
                          plain);
        for (int r = landed; r < landed + grownRows; ++r) {
            TModelRow row;
            row.cells.assign(modelWidth, "");
            row.cells[0] = NewId();
            row.outside = true;
            for (int c = 0; c < width; ++c) PasteInto(row, toCol + c + 1, copied[std::size_t(r)][std::size_t(c)], plain);
            rows_.push_back(row);
        }
        // By Ctrl+V at the cell, or by the application's call there; a grid
        // that does not edit its cells takes a text pasted by its leave.
        grid_->Navigation()->SetAllowClipboardAlways(!editing_);
        if (!byKey) {
            grid_->PasteClipboardAt(toCol, toRow);
        } else {
            grid_->FocusCell(toCol, toRow, true);
            grid_->SetFocus();
            Chord(VK_CONTROL, 'V');
        }
        grid_->Navigation()->SetAllowClipboardAlways(false);
        grid_->Navigation()->SetAllowFmtClipboard(false);
        for (int k = 0; k < grownRows; ++k) grid_->SetCells(0, rows + k, rows_[rows_.size() - std::size_t(grownRows - k)].cells[0]);
    }

    // Rows hidden by hand in the grouped view (a range of real rows), or
    // every hidden row shown again. Rule: a row hidden inside a group
    // stays in it; UnGroup expands every fold and shows it again.
    void GroupHide(const TOp& op) {
        const int total = grid_->RowCount() + grid_->NumHiddenRows();
        if (total <= 2 || first_ == 0) return;
        if (op.kind == opUnHide) {
            grid_->UnHideRows(1, total - 1);
            return;
        }
        const int first = 1 + int(op.a % unsigned(total - 1));
        const int last = std::min(total - 1, first + int(op.b % 3));
        grid_->HideRows(first, last);
        if (!persistent_)
            for (int r = first; r <= last; ++r)
                if (const std::size_t model = ModelOfId(IdOfRealRow(r)); model < rows_.size()) rows_[model].selected = false;
    }

    // The application lowers the column count by one or two columns (the
    // id, the numbers and a text column stay) or raises it by one or two.
    // Rule: nothing typed is lost: the cells past the count keep their
    // texts and controls, with their rows through every move, hidden or
    // not, and move on with the columns before them as columns are put in
    // or taken out; a count raised again brings them back in their
    // columns, columns never written coming empty. An area reaching past
    // the count keeps the columns that stay, and one wholly past it goes;
    // the cells keep their texts, and an area does not come back with them.
    void ChangeColCount(const TOp& op) {
        const int cols = Cols(), by = 1 + int(op.b % 2);
        const bool raise = op.a & 1;
        if (raise ? cols + by > 7 : cols - by < 3) return;
        grid_->SetColCount(raise ? cols + by : cols - by);
        FollowColCount(raise ? cols + by : cols - by);
    }
    void FollowColCount(int count) {
        FollowFilterColumn([count](int i) { return i < count ? i : -1; });
        for (TModelRow& row : rows_) {
            while (int(row.cells.size()) < count) {
                row.cells.push_back(row.past.empty() ? AnsiString() : row.past.front());
                if (!row.past.empty()) row.past.erase(row.past.begin());
            }
            if (int(row.cells.size()) > count) {
                row.past.insert(row.past.begin(), row.cells.begin() + count, row.cells.end());
                row.cells.resize(std::size_t(count));
            }
        }
    }

    // The application sets the grouped view's row or column count: the
    // same, one more or less, or several.
    void GroupedColCount(const TOp& op) {
        const bool rows = op.d & 1;
        const int shown = rows ? grid_->RowCount() : grid_->ColCount();
        const int by[] = {0, 1, -1, op.b & 1 ? 5 : -2};
        CountOnGroupedView(rows, std::max(1, shown + by[op.a % 4]));
    }
    // Rule: a grouped view refuses another row or column count with an
    // error that names UnGroup: a list refilled and a row or a column added
    // ask for the same counts, and either guess would lose records.
    // Nothing changes; the count the view has changes nothing either.
    void CountOnGroupedView(bool rows, int count) {
        const int now = rows ? grid_->RowCount() : grid_->ColCount();
        try {
            if (rows)
                grid_->SetRowCount(count);
            else
                grid_->SetColCount(count);
        } catch (const EBavGridError& e) {
            if (count == now || std::string(e.Message()).find("UnGroup") == std::string::npos)
                throw std::runtime_error("count " + std::to_string(count) + " refused: " + std::string(e.Message()));
            return;
        }
        if (count != now) throw std::runtime_error("a grouped view took the count " + std::to_string(count));
    }
    void FollowGroupingEnded() {
        grouped_ = false;
        subGrouped_ = -1;
        headerCol_ = 1;
        FollowUngroupedRows();
    }

    // Rule: an application's refill after a new query (RowCount, ColCount,
    // then every cell, as it writes a list) leaves the grid holding exactly
    // what it wrote, the counts reading back as set: no row keeps a
    // header's or a summary's look or node, and the UnGroup an application
    // may call next changes nothing. The rows written are some of the
    // model's, in another order, and new ones. Over a grouped view the
    // list's count (rows or columns first) is refused (CountOnGroupedView)
    // and the application calls UnGroup, as the error says, every record
    // back with its values; the list is then written as over any list, its
    // filtered rows staying hidden.
    // Rule: a refill writes texts, as a load does: each cell keeps the
    // control that stood at its place in view (an application that fills a
    // column of check boxes again keeps the column); the controls of rows
    // out of view or cut off go with them, and rows added come without any.
    void Refill(const TOp& op) {
        if (grouped_) {
            if (op.c & 2)
                CountOnGroupedView(false, Cols());
            else
                CountOnGroupedView(true, int(rows_.size()) + (op.d % 3 == 0 ? 3 : 0));
            grid_->UnGroup();
            FollowGroupingEnded();
        }
        if (grid_->NumHiddenRows() > 0) return RefillOverHiddenRows(op);
        if (rows_.empty()) return;
        std::vector<TModelRow> fresh = NewList(op, rows_, 1, 0);
        const int shownRows = grid_->RowCount();
        WriteList(fresh);
        KeepControlsInView(fresh, shownRows);
        rows_ = fresh;
        if (op.c & 1) grid_->UnGroup();
        for (int d = first_; d < grid_->RowCount(); ++d)
            if (grid_->IsNodeRow(d) || grid_->IsSummaryRow(d))
                throw std::runtime_error("refill: row " + std::to_string(d) + " kept a group's look");
    }

    // The list an application writes again: the first `kept` of `rows` in
    // place, some of the others in another order, and new ones (while the
    // grid, `besides` rows counted, stays within its bound); nothing of it
    // hidden or marked, its rows being new.
    std::vector<TModelRow> NewList(const TOp& op, const std::vector<TModelRow>& rows, std::size_t kept,
                                   std::size_t besides) {
        std::mt19937 pick(op.a);
        std::vector<TModelRow> list;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (i < kept || pick() % 3 != 0) list.push_back(rows[i]);
        std::shuffle(list.begin() + std::ptrdiff_t(std::min(kept, list.size())), list.end(), pick);
        for (int k = int(op.b % 4); k > 0 && besides + list.size() < kMaxRows; --k) {
            TModelRow row;
            row.cells.assign(std::size_t(Cols()), "");
            row.cells[0] = NewId();
            row.cells[1] = kNumbers[pick() % 10];
            list.push_back(row);
        }
        for (TModelRow& row : list) row.selected = row.folded = row.filtered = row.outside = false;
        return list;
    }
    // The rows of a list about to be written in view take the controls of
    // the rows they land on, and the cells past the column count, which the
    // list does not write, as the places stand once the list is written: a
    // text held in the editor is stored (and the list sorted by the
    // application) as the writing starts.
    void KeepControlsInView(std::vector<TModelRow>& list, int shownRows) {
        for (std::size_t d = 0; d < list.size(); ++d) {
            const TModelRow* here = int(d) < shownRows ? RowAtDisplay(int(d)) : nullptr;
            list[d].controls = here ? here->controls : std::vector<int>();
            if (int(d) >= first_) list[d].past = here ? here->past : std::vector<AnsiString>();
        }
    }
    // As an application writes a list: the count, the columns, every cell,
    // and no row marked.
    void WriteList(const std::vector<TModelRow>& list) {
        grid_->SetRowCount(int(list.size()));
        grid_->SetColCount(Cols());
        if (grid_->RowCount() != int(list.size()) || grid_->ColCount() != Cols())
            throw std::runtime_error("the counts set, " + std::to_string(list.size()) + " and " +
                                     std::to_string(Cols()) + ", read back as " + std::to_string(grid_->RowCount()) +
                                     " and " + std::to_string(grid_->ColCount()));
        for (int r = 0; r < int(list.size()); ++r)
            for (int c = 0; c < Cols(); ++c) grid_->SetCells(c, r, list[std::size_t(r)].cells[std::size_t(c)]);
        for (int d = first_; d < int(list.size()); ++d) grid_->SetRowSelect(persistent_ ? grid_->RealRowIndex(d) : d, false);
    }

    // Rule: a refill while rows are hidden (by the filter or by hand) writes
    // the rows in view; the hidden rows are none of the list's and stay
    // hidden at their places with their own texts, save those after the
    // first row a smaller count cuts off, which go with it. Rows past the
    // old view come after every hidden row, a stand-in the count takes in
    // being the first of them. The rows written are some of those in view,
    // the title first, in another order, and new ones.
    void RefillOverHiddenRows(const TOp& op) {
        std::vector<std::size_t> slots;
        std::vector<TModelRow> shown;
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (!rows_[i].Hidden()) {
                slots.push_back(i);
                shown.push_back(rows_[i]);
            }
        std::vector<TModelRow> fresh = NewList(op, shown, std::size_t(first_), rows_.size());
        if (fresh.empty()) return;
        const int shownRows = grid_->RowCount();
        WriteList(fresh);
        KeepControlsInView(fresh, shownRows);
        const std::size_t cut = fresh.size() < slots.size() ? slots[fresh.size()] : rows_.size();
        std::vector<TModelRow> next;
        std::size_t written = 0;
        for (std::size_t i = 0; i < cut; ++i) next.push_back(rows_[i].Hidden() ? rows_[i] : fresh[written++]);
        while (written < fresh.size()) next.push_back(fresh[written++]);
        rows_ = next;
        if (op.c & 1) grid_->UnGroup();
    }

    // Marks set by the user's roads besides SetRowSelect, under whatever
    // filter, grouping and hidden rows there are. Rules (marks name rows,
    // not places): Ctrl+A marks every row in view (a group's header and
    // summary rows too) and leaves the marks of rows out of view; Find with
    // gfGotoFound makes the found row the one marked row; leaving the cell
    // editor with Down (the text taken) makes the row below, the new
    // current row (below the area typed into), the one marked row; Ctrl+X empties the marked rows in
    // view (the copy keeps them) and leaves every other row as it is. In
    // the grouped view a data row keeps its group (its value is the
    // header's), and a marked header or summary row, which holds no data,
    // stays as it is.
    void MarkRoad(const TOp& op) {
        const int rows = grid_->RowCount();
        const int first = FirstShown();
        if (rows <= first) return;
        int d = first + int(op.b % unsigned(rows - first));
        if (op.a % 4 == 1 || op.a % 4 == 2) {
            // The roads that take a data row: a row of data in view.
            std::vector<int> data;
            for (int k = first; k < rows; ++k)
                if (RowAtDisplay(k) && (op.a % 4 == 1 || k + 1 < rows)) data.push_back(k);
            if (data.empty()) return;
            if (!RowAtDisplay(d) || (op.a % 4 == 2 && d + 1 >= rows)) d = data[op.b % data.size()];
        }
        switch (op.a % 4) {
        case 0:
            grid_->FocusCell(1, d, true);
            grid_->SetFocus();
            Chord(VK_CONTROL, 'A');
            for (int k = first; k < rows; ++k)
                if (TModelRow* row = RowAtDisplay(k)) row->selected = true;
            return;
        case 1: {
            const AnsiString id = RowAtDisplay(d)->cells[0];
            // An empty text is found nowhere.
            if (id.empty()) return;
            TGridCoord found{};
            grid_->FindCell({-1, -1}, id, found, {gfGotoFound, gfMatchCase, gfMatchFull, gfIncludeFixed});
            for (TModelRow& row : rows_) row.selected = row.cells[0] == id;
            return;
        }
        case 2: {
            if (!editing_ || d + 1 >= rows) return;
            // The grouped view's column c is the model's c + 1; the
            // sub-grouped column of a data row is its sub-header's.
            const int picked = grouped_ ? 1 + int(op.c % unsigned(grid_->ColCount() - 1)) : 2 + int(op.c % unsigned(Cols() - 2));
            // Typed into an area, the text is its top-left cell's.
            const TGridCoord base = grid_->GetBaseCell(picked, d);
            const int col = base.X;
            TModelRow* row = RowAtDisplay(base.Y);
            if (!row || col < (grouped_ ? 1 : 2) || (grouped_ && col == subGrouped_) || grid_->HasCellControl(col, base.Y))
                return;
            const AnsiString text = AnyText(op.d % 7);
            TLeave leave = lvDown;
            const int reached = RowReached(col, base.Y, false);
            const bool typed = PutText(col, base.Y, &text, true, leave);
            row->cells[std::size_t(grouped_ ? col + 1 : col)] = text;
            if (typed && leave == lvDown) MarkOnly(RowAtDisplay(reached));
            return;
        }
        default: {
            // The marked rows in view, known before the cut empties their
            // identities.
            std::vector<std::pair<int, TModelRow*>> cut;
            for (int k = first; k < rows; ++k)
                if (TModelRow* row = RowAtDisplay(k); row && row->selected) cut.push_back({k, row});
            grid_->FocusCell(1, d, true);
            grid_->SetFocus();
            Chord(VK_CONTROL, 'X');
            for (const auto& [k, row] : cut) {
                // Rule: marked rows are cut whole, the fixed column too
                // (with the fixed cells saved, the range is the whole
                // grid): the identity goes with the rest.
                if (!grid_->Cells(0, k).empty())
                    throw std::runtime_error("cut: row " + std::to_string(k) + " kept its identity");
                // The cut frees the cells' objects: their controls go too.
                // A row inside a sub-group keeps its sub-grouped value,
                // which stands in its sub-header, not in the row; a row
                // outside every group holds that value in its own cell.
                row->controls.clear();
                for (std::size_t c = grouped_ ? 2 : 1; c < row->cells.size(); ++c)
                    if (!grouped_ || int(c) != subGrouped_ + 1 || row->outside) row->cells[c] = "";
                // The identity column is fixed; an application keeps it.
                grid_->SetCells(0, k, row->cells[0]);
            }
            return;
        }
        }
    }

    // Marks set by hand in every state: a click on a row (plain or with
    // Ctrl), Space, Up or Down. Rules: a plain click makes the clicked
    // row the one marked row (the marks of rows out of view go too: the
    // user starts a new choice); Ctrl+click and Space flip the row's mark
    // and leave every other (Space in a grid that edits its cells starts
    // the editor as well); an arrow key without a modifier makes the row
    // it reaches (RowReached) the one marked row, as leaving the editor by
    // it does. A click anywhere on an area, Space or an arrow from it,
    // works the area's row, its top one, where its current cell stands. A
    // header or summary row of the grouped view is
    // marked as any row and holds no data; the stand-in is nobody's row
    // and is never marked.
    void KeyMark(const TOp& op) {
        const int rows = grid_->RowCount();
        if (rows <= first_) return;
        const int picked = first_ + int(op.b % unsigned(rows - first_));
        const int col = PlainCellOf(picked, op.c);
        if (col < 0) return;
        const int d = grid_->GetBaseCell(col, picked).Y, focus = grid_->GetBaseCell(col, picked).X;
        TModelRow* row = RowAtDisplay(d);
        // Clicks and Space, or (arrowmark) the arrow keys.
        unsigned road = op.kind == opArrowMark ? 3 + op.a % 2 : op.a % 5 % 3;
        switch (road) {
        case 0:
            ClickCell(col, picked);
            MarkOnly(row);
            break;
        case 1:
            ClickCell(col, picked, VK_CONTROL);
            if (row) row->selected = !row->selected;
            break;
        case 2:
            grid_->FocusCell(focus, d, true);
            grid_->SetFocus();
            Key(VK_SPACE, " ");
            if (row) row->selected = !row->selected;
            break;
        default: {
            const int target = RowReached(focus, d, road == 3);
            grid_->FocusCell(focus, d, true);
            grid_->SetFocus();
            Key(road == 3 ? VK_UP : VK_DOWN);
            MarkOnly(RowAtDisplay(target));
        }
        }
        // Space in a grid that edits its cells opens the editor with the
        // space typed too.
        LeaveEditorByEscape();
    }

    // Controls in cells of data rows: a check box, a button or a radio group
    // of three items put into a cell by the application (a radio group's
    // chosen item written as its text) or taken away; a check box clicked,
    // toggled by Space or by the application; a button clicked or pressed
    // by Space; a radio group's next item chosen by Space or by the
    // application, or an item clicked (ClickRadioItem). Rules: a control is
    // its cell's and its state its row's, through every move, hiding,
    // removal or insertion of rows or columns; a click on a check box
    // toggles it and makes its row the one marked row, a click on a button
    // presses it and leaves the marks; Space works the control and flips its
    // row's mark, as on any cell, and presses a button as a click does (the
    // click told in a grid that edits its cells, ExpectButtonClicks); the
    // chosen item of a radio group is the cell's text, however it was
    // chosen. A cell of a merged area is worked as the area: the control is
    // its top-left cell's, drawn over the area, a click anywhere on the
    // area works it and marks that cell's row, and Space works it from the
    // area's focus.
    void WorkControl(const TOp& op) {
        const int rows = grid_->RowCount(), cols = grid_->ColCount(), first = FirstShown();
        // Not in the numbers column, which sorts, filters and groups.
        const int firstCol = grouped_ ? 1 : 2;
        if (rows <= first || cols <= firstCol) return;
        const int pickedRow = first + int(op.b % unsigned(rows - first));
        const int pickedCol = firstCol + int(op.c % unsigned(cols - firstCol));
        const TGridCoord base = grid_->GetBaseCell(pickedCol, pickedRow);
        const int c = base.X, d = base.Y, m = c + (grouped_ ? 1 : 0);
        TModelRow* row = RowAtDisplay(d);
        if (!row || c < firstCol || (grouped_ && c == subGrouped_)) return;
        const int kind = row->ControlAt(m);
        unsigned road = op.a % 4;
        if (op.kind == opControlTwice) return DoubleClickControl(c, d, *row, m, kind, op);
        if (kind == ckNone) {
            TCellGraphic* graphic = grid_->CreateCellGraphic(c, d);
            if (op.d % 3 == 0) {
                graphic->SetCellType(ctCheckBox);
                graphic->SetCellBoolean(op.d & 8);
                row->SetControl(m, op.d & 8 ? ckCheckOn : ckCheckOff);
            } else if (op.d % 3 == 1) {
                graphic->SetCellType(ctButton);
                graphic->SetCellIndex(MAKELONG(40, 16));
                graphic->SetCellHAlign(haCenter);
                graphic->SetCellVAlign(vaCenter);
                row->SetControl(m, ckButton);
            } else {
                const int item = int(op.d / 3 % kRadioCount);
                graphic->SetCellType(ctRadio);
                graphic->SetCellContent(&radioItems_);
                // Items side by side, or one below the other.
                graphic->SetCellBoolean(op.d & 16);
                graphic->SetCellIndex(item);
                row->cells[std::size_t(m)] = radioItems_.Strings(item);
                grid_->SetCells(c, d, row->cells[std::size_t(m)]);
                row->SetControl(m, ckRadio + item);
            }
            return;
        }
        if (road == 1 && IsRadio(kind)) {
            if (ClickRadioItem(c, d, int(op.c >> 8) % kRadioCount)) {
                ChooseRadioItem(*row, m, int(op.c >> 8) % kRadioCount);
                row->selected = true;
                return;
            }
            road = 2;
        }
        // What a check box or radio group shows after one step: the item
        // after the chosen one, the first when none is chosen.
        const auto step = [&] {
            if (IsRadio(kind)) {
                ChooseRadioItem(*row, m, (ChosenRadioItem(*row, m) + 1) % kRadioCount);
            } else if (kind != ckButton) {
                row->SetControl(m, kind == ckCheckOn ? ckCheckOff : ckCheckOn);
            }
        };
        switch (road) {
        case 0:
            grid_->RemoveCellGraphic(c, d);
            row->SetControl(m, ckNone);
            return;
        case 1:
            // A check box takes a click anywhere in its cell or area, a
            // button on its face.
            buttonClicks_ = 0;
            if (kind == ckButton)
                ClickCell(c, d, 0, true);
            else
                ClickCell(pickedCol, pickedRow);
            LeaveEditorByEscape();
            if (kind == ckButton) return ExpectButtonClicks(editing_ ? 1 : 0);
            step();
            MarkOnly(row);
            return;
        case 2:
            buttonClicks_ = 0;
            // The focus stands on an area at its top-left cell, where the
            // arrow keys bring it.
            grid_->FocusCell(c, d, true);
            grid_->SetFocus();
            Key(VK_SPACE, " ");
            LeaveEditorByEscape();
            step();
            row->selected = !row->selected;
            // Space presses a button as a click on its face does.
            if (kind == ckButton) ExpectButtonClicks(editing_ ? 1 : 0);
            return;
        default:
            if (IsRadio(kind))
                grid_->SelectNextRadio(c, d, false);
            else if (kind == ckButton)
                return;
            else if (op.d & 1)
                grid_->ToggleCheckBox(c, d, false);
            else
                grid_->SetCheckBoxState(c, d, kind != ckCheckOn);
            step();
        }
    }

    // A double click on the control of cell (c, d), row `row`'s column m:
    // on a check box, on a button's face, on a radio item where it is drawn.
    // Rule: a double click is a press and its release, then a second press
    // that the windowing system reports as the double click, and its
    // release. The first press works the control as a click does; the
    // double click works none (it tells the application of the double click
    // and, in a grid that edits its cells, asks for the editor, which the
    // cell of a control does not open). So a check box flips once and its
    // row becomes the one marked row; a radio item is chosen once, the
    // cell's text becoming it, and its row is marked, the other marks
    // staying; a button is pressed once (one click told, ExpectButtonClicks)
    // and the marks stay.
    void DoubleClickControl(int c, int d, TModelRow& row, int m, int kind, const TOp& op) {
        if (kind == ckNone) return;
        if (IsRadio(kind)) {
            const int item = int(op.c >> 8) % kRadioCount;
            if (!ClickRadioItem(c, d, item, true)) return;
            ChooseRadioItem(row, m, item);
            row.selected = true;
        } else {
            buttonClicks_ = 0;
            ClickCell(c, d, 0, kind == ckButton, {-1, -1}, true);
            if (kind == ckButton) {
                ExpectButtonClicks(editing_ ? 1 : 0);
            } else {
                row.SetControl(m, kind == ckCheckOn ? ckCheckOff : ckCheckOn);
                MarkOnly(&row);
            }
        }
        if (grid_->EditorActive())
            throw std::runtime_error("a double click on control " + std::to_string(kind) + " at " + std::to_string(c) + "," +
                                     std::to_string(d) + " opened the editor at " + std::to_string(grid_->Col()) + "," +
                                     std::to_string(grid_->Row()));
    }
    // The item of the radio group in the model's column m of `row` that is
    // chosen, -1 for none.
    int ChosenRadioItem(const TModelRow& row, int m) const {
        const int kind = row.ControlAt(m);
        if (kind != ckTextRadio) return kind - ckRadio;
        for (int k = 0; k < kRadioCount; ++k)
            if (radioItems_.Strings(k) == row.cells[std::size_t(m)]) return k;
        return -1;
    }
    // Item `item` (-1: none) becomes the chosen one and the cell's text its
    // own. Rule: a group that chooses by its text stays so.
    void ChooseRadioItem(TModelRow& row, int m, int item, const AnsiString& text = {}) {
        row.cells[std::size_t(m)] = item < 0 ? text : radioItems_.Strings(item);
        if (row.ControlAt(m) != ckTextRadio) row.SetControl(m, item < 0 ? int(ckTextRadio) : ckRadio + item);
    }

    // The button clicks told since the count was last emptied were `count`.
    // Rule: a button of a grid that does not edit its cells is shown
    // disabled and tells no click.
    void ExpectButtonClicks(int count) const {
        if (buttonClicks_ != count)
            throw std::runtime_error("a button told " + std::to_string(buttonClicks_) + " clicks for " + std::to_string(count));
    }

    // A click on the button of item `item` of the radio group in cell (c,
    // d), where it is drawn: in a line of items after the buttons and labels
    // before it, in a column of items on a line of its own, each as high as
    // a button or a line of text. False, with nothing clicked, for an item
    // its cell does not show whole. Rule: the click chooses that item (the
    // cell's text becomes it) and marks the row, the other marks staying: a
    // press on a radio group works the group and starts no new choice of
    // rows.
    bool ClickRadioItem(int c, int d, int item, bool twice = false) {
        const TCellGraphic* graphic = grid_->GetCellGraphic(c, d);
        const int size = grid_->ControlLook()->ControlStyle() > csFlat ? 16 : grid_->ControlLook()->RadioSize();
        // Labels measure in the grid's font.
        TBitmap measure;
        TCanvas* canvas = measure.Canvas();
        canvas->Font()->Assign(grid_->Font());
        TPoint centre{2 + size / 2, 2 + size / 2};
        if (graphic->CellBoolean())
            for (int k = 0; k < item; ++k) centre.x += size + canvas->TextWidth(radioItems_.Strings(k));
        else
            centre.y += item * std::max(size, canvas->TextHeight("gh"));
        if (centre.x + size / 2 > grid_->ColWidths(c) || centre.y + size / 2 > grid_->RowHeights(d)) return false;
        ClickCell(c, d, 0, false, centre, twice);
        if (!twice) LeaveEditorByEscape();
        return true;
    }

    // Marks set over a range of the rows in view: Shift with Up or Down,
    // pressed one to three times from a cell, or a click and then a
    // Shift+click on another row of the same column. Rules: Shift with an
    // arrow key adds every row from the cell it started at to the row it
    // reaches to the marks, the others staying (a step past the first or the
    // last row stays on it); a Shift+click makes the rows from the row
    // clicked before to the row clicked the marked rows, as a plain click
    // makes its row the one marked row. Header and summary rows of the
    // grouped view are marked as any row; the stand-in is nobody's.
    // Over an area the range ends where the current cell does: at the
    // area's top row, as the arrows (RowReached) and clicks reach it; the
    // rows an area covers below its top are in the range only where the
    // range runs on past them.
    void ShiftMark(const TOp& op) {
        const int rows = grid_->RowCount();
        if (rows <= first_) return;
        const int pick = first_ + int(op.b % unsigned(rows - first_)), steps = 1 + int(op.d % 3);
        const unsigned road = op.a % 3;
        const int clicked = first_ + int(op.d % unsigned(rows - first_));
        // A column whose cells over the range hold no control, which a
        // click or a key would work instead of marking.
        for (int k = 0; k < grid_->ColCount() - 1; ++k) {
            const int col = 1 + int((op.c + unsigned(k)) % unsigned(grid_->ColCount() - 1));
            const int from = grid_->GetBaseCell(col, pick).Y;
            int to = road == 2 ? grid_->GetBaseCell(col, clicked).Y : from;
            // A step onto an area wider than the column goes on from the
            // area's top-left cell, in its column.
            for (int n = 0, at = grid_->GetBaseCell(col, from).X; n < steps && road != 2; ++n) {
                to = RowReached(at, to, road == 0);
                at = grid_->GetBaseCell(at, to).X;
            }
            const int top = std::min(from, to), bottom = std::max(from, to);
            if (AnyControlIn(col, top, col, bottom)) continue;
            if (road == 2) {
                ClickCell(col, pick);
                LeaveEditorByEscape();
                ClickCell(col, clicked, VK_SHIFT);
                LeaveEditorByEscape();
                MarkOnly(nullptr);
            } else {
                // The user stands on an area at its top-left cell.
                grid_->FocusCell(grid_->GetBaseCell(col, pick).X, from, true);
                grid_->SetFocus();
                for (int n = 0; n < steps; ++n) Chord(VK_SHIFT, road == 0 ? VK_UP : VK_DOWN);
            }
            for (int r = top; r <= bottom; ++r)
                if (TModelRow* row = RowAtDisplay(r)) row->selected = true;
            return;
        }
    }

    // A click on the current cell of a grid that edits its cells opens the
    // editor; the user backs out with Escape, which leaves the cell as it
    // was.
    void LeaveEditorByEscape() {
        if (grid_->EditorActive()) Key(VK_ESCAPE);
        if (grid_->EditorActive()) throw std::runtime_error("Escape left the editor open");
    }

    // An area that loses its base row but keeps other rows takes the base's
    // text onto the first of its rows that stays, in the grouped view as in
    // the flat one (display rows ascending).
    void TakeBaseTextsOverRemoval(const std::vector<int>& displayRows) {
        auto gone = [&](int d) { return std::binary_search(displayRows.begin(), displayRows.end(), d); };
        for (const TGridRect& area : grid_->MergedAreasIn({0, 0, grid_->ColCount() - 1, grid_->RowCount() - 1})) {
            if (!gone(area.Top)) continue;
            int first = area.Top;
            while (first <= area.Bottom && gone(first)) ++first;
            if (first > area.Bottom) continue;
            TModelRow* base = RowAtDisplay(area.Top);
            TModelRow* heir = RowAtDisplay(first);
            const std::size_t col = std::size_t(area.Left + (grouped_ ? 1 : 0));
            if (base && heir) heir->cells[col] = base->cells[col];
        }
    }

    static bool OnlyWhileGrouped(TOpKind kind) {
        return kind == opContract || kind == opExpand || kind == opUnGroup || kind == opKeyInsert ||
               kind == opKeyDelete || kind == opGroupInsert || kind == opSubGroup || kind == opSortGroups ||
               kind == opRemoveLevel || kind == opGroupRemove;
    }

    // The filter's condition on its column, every row passing once that
    // column went.
    void Refilter() {
        for (std::size_t i = std::size_t(first_); i < rows_.size(); ++i) {
            rows_[i].filtered =
                filterCol_ >= 0 && !MatchFilterCondition(filterCondition_, rows_[i].cells[std::size_t(filterCol_)], true);
            if (rows_[i].filtered) LoseMarkWhenHidden(rows_[i]);
        }
    }

    // Grouping runs the grid's filter again, on the column it was set on. False, with nothing changed, when no data row would
    // stay in view.
    // Rule: a filter that shows no row groups nothing visible, yet every
    // row goes into the group of its value, the title row staying the
    // title; a grid without any data row is not grouped. Rows hidden by
    // hand go into their groups hidden.
    bool RefilterForGrouping() {
        if (filterOn_) Refilter();
        return rows_.size() > std::size_t(first_);
    }

    // Grouping sorts every row, the filter's among them, each into the
    // group of its value: once it ends the model takes the grid's order of
    // real rows, each row whole, the grouped column ascending (unless a
    // header was renamed). UnGroup expands every fold (the Part's
    // ExpandAll shows every row hidden by hand); the filter's rows stay
    // hidden.
    void FollowUngroupedRows() {
        FollowTitleRow();
        for (TModelRow& row : rows_) row.folded = false;
        const int total = RealRows();
        if (total != int(rows_.size()))
            throw std::runtime_error("ungroup: " + std::to_string(total) + " rows for " + std::to_string(rows_.size()));
        // The rows outside every group stand after the groups, as they came.
        const int sortedEnd = total - int(std::count_if(rows_.begin(), rows_.end(), [](const TModelRow& row) { return row.outside; }));
        std::map<AnsiString, TModelRow> byId;
        for (std::size_t i = std::size_t(first_); i < rows_.size(); ++i) byId[rows_[i].cells[0]] = rows_[i];
        const bool descending = groupDescending_;
        double previous = descending ? 1e300 : -1e300;
        for (int r = first_; r < total; ++r) {
            TStrings* items = grid_->GetHiddenRowStrings(r);
            const AnsiString id = items ? (items->Count() > 0 ? items->Strings(0) : AnsiString())
                                        : grid_->Cells(0, grid_->DisplayRowIndex(r));
            const auto found = byId.find(id);
            if (found == byId.end()) throw std::runtime_error("ungroup: real row " + std::to_string(r) + " is '" + id + "'");
            rows_[std::size_t(r)] = found->second;
            byId.erase(found);
            if (rows_[std::size_t(r)].outside != (r >= sortedEnd))
                throw std::runtime_error("ungroup: real row " + std::to_string(r) + " out of its place after the groups");
            if (renamed_ || mixedOrder_ || r >= sortedEnd) continue;
            const AnsiString& text = rows_[std::size_t(r)].cells[1];
            const double value = text.empty() ? 0 : std::stod(text);
            if (descending ? value > previous : value < previous)
                throw std::runtime_error("ungroup: " + text + " out of order at real row " + std::to_string(r));
            previous = value;
        }
        for (TModelRow& row : rows_) row.outside = false;
        renamed_ = mixedOrder_ = false;
    }

    // A change the application calls stores a held text first, which an
    // application sorting as it stores moves the rows for: `read` runs as
    // the change begins, after that sort.
    void BeforeTheChange(std::function<void()> read) {
        if (held_.active && held_.text != kRefused && appSort_ == asValidate && !grouped_)
            beforeChange_ = std::move(read);
        else
            read();
    }

    // The display row of model row `model`: the rows shown above it.
    int DisplayOfModel(std::size_t model) const {
        return int(std::count_if(rows_.begin(), rows_.begin() + std::ptrdiff_t(model),
                                 [](const TModelRow& r) { return !r.Hidden(); }));
    }

    // The model row that holds identity `id`, rows_.size() without one.
    std::size_t ModelOfId(const AnsiString& id) const {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].cells[0] == id) return i;
        return rows_.size();
    }

    // The top-level group value each display row of the grouped view lies
    // under: the text of the header above it in real rows, shown or hidden
    // by hand.
    AnsiString GroupValueAt(int display) {
        for (int r = grid_->RealRowIndex(display); r >= first_; --r)
            if (IsNodeOfRealRow(r) && NodeLevelOfRealRow(r) == 1) return TextOfRealRow(r, headerCol_);
        return "";
    }
    bool IsNodeOfRealRow(int r) {
        const TCellGraphic* graphic = GraphicOfRealRow(r);
        return graphic && graphic->CellType() == ctNode;
    }
    AnsiString TextOfRealRow(int r, int c) {
        if (TStrings* items = HiddenItems(r)) return c < items->Count() ? items->Strings(c) : AnsiString();
        return grid_->Cells(c, grid_->DisplayRowIndex(r));
    }

    bool IsDataRow(int display) { return !grid_->IsNodeRow(display) && !grid_->IsSummaryRow(display); }

    // The sub-group value a display row lies under (the text of the
    // sub-header above it in real rows, in the column after the
    // sub-grouped one).
    AnsiString SubGroupValueAt(int display) {
        for (int r = grid_->RealRowIndex(display); r >= first_; --r)
            if (IsNodeOfRealRow(r)) return NodeLevelOfRealRow(r) == 2 ? TextOfRealRow(r, subText_) : AnsiString();
        return "";
    }

    // A row inserted or deleted in the grouped view, by the Insert and
    // Delete keys or by the application (InsertRows at a data row): the
    // row joins or leaves the group it stands in, whatever lies hidden
    // above it.
    void EditGroupedRow(const TOp& op) {
        if (op.kind == opKeyDelete) return DeleteKeyGrouped(op);
        std::vector<int> data;
        for (int d = FirstShown(); d < grid_->RowCount(); ++d)
            if (IsDataRow(d)) data.push_back(d);
        if (data.empty()) return;
        const int row = data[op.a % data.size()];
        const AnsiString id = grid_->Cells(0, row), value = GroupValueAt(row);
        const AnsiString subValue = subGrouped_ >= 0 ? SubGroupValueAt(row) : AnsiString();
        const std::size_t model = ModelOfId(id);
        if (model == rows_.size()) throw std::runtime_error("grouped row " + std::to_string(row) + " unknown");
        // A key acts on the current row; a cell covered by an area makes the
        // area's base current instead, so the keys go to a cell of its own.
        int focus = 1;
        while (focus < grid_->ColCount() && grid_->GetBaseCell(focus, row) != TGridCoord{focus, row}) ++focus;
        if (rows_.size() >= kMaxRows) return;
        if (op.kind == opKeyInsert) {
            if (focus == grid_->ColCount()) return;
            grid_->FocusCell(focus, row, true);
            Key(VK_INSERT);
        } else {
            grid_->InsertRows(row, 1);
        }
        if (grid_->Cells(0, row + 1) != id || !IsDataRow(row) || !grid_->Cells(0, row).empty())
            throw std::runtime_error("insert before " + id + " at row " + std::to_string(row) + " went elsewhere");
        TModelRow fresh;
        fresh.cells.assign(std::size_t(Cols()), "");
        fresh.cells[0] = NewId();
        // Among the rows outside every group it is one of them; inside a
        // sub-group it takes the sub-group's value too.
        fresh.outside = rows_[model].outside;
        if (!fresh.outside) fresh.cells[1] = value;
        if (subGrouped_ >= 0 && !fresh.outside) fresh.cells[std::size_t(subGrouped_ + 1)] = subValue;
        grid_->SetCells(0, row, fresh.cells[0]);
        rows_.insert(rows_.begin() + std::ptrdiff_t(model), fresh);
    }

    // The Delete key on any row of the grouped view: a data row leaves its
    // group, the last one of it too (the header then stands for no row);
    // on a header or a summary row the frame rule holds (FollowFrameRemoval).
    // A merged data row at the top of its area hands the area's text on to
    // the row below, as RemoveRows does (TakeBaseTextsOverRemoval).
    void DeleteKeyGrouped(const TOp& op) {
        const int rows = grid_->RowCount(), cols = grid_->ColCount();
        const int first = FirstShown();
        if (rows <= first) return;
        const int d = first + int(op.a % unsigned(rows - first));
        int focus = 1;
        while (focus < cols && grid_->GetBaseCell(focus, d) != TGridCoord{focus, d}) ++focus;
        if (focus == cols) return;
        std::vector<std::vector<AnsiString>> frames;
        // The row a grid always holds, once the title row is data, has no
        // identity: it is known by its empty one.
        const bool data = IsDataRow(d);
        const std::size_t model = data ? ModelOfId(grid_->Cells(0, d)) : rows_.size();
        if (data && model == rows_.size()) throw std::runtime_error("grouped row " + std::to_string(d) + " unknown");
        if (!data) frames.push_back(IdsOfFrame(grid_->RealRowIndex(d)));
        if (data) TakeBaseTextsOverRemoval({d});
        grid_->FocusCell(focus, d, true);
        grid_->SetFocus();
        Key(VK_DELETE);
        if (data) rows_.erase(rows_.begin() + std::ptrdiff_t(model));
        FollowFrameRemoval(frames, "delete key");
    }

    // A data row of the grouped view marked or unmarked by the application.
    void SelectGrouped(const TOp& op) {
        std::vector<int> data;
        for (int d = FirstShown(); d < grid_->RowCount(); ++d)
            if (IsDataRow(d)) data.push_back(d);
        if (data.empty()) return;
        const int d = data[op.a % data.size()];
        const bool state = op.b % 3 != 0;
        grid_->SetRowSelect(persistent_ ? grid_->RealRowIndex(d) : d, state);
        GroupedRowAt(d).selected = state;
    }

    // The grouped view's columns (the grouped one gone: the grid's column
    // c is the model's c + 1) moved, put in or taken out, the headers'
    // columns with them; when the grouping ends every row has its values
    // in their columns, the grouped one back at its place.
    void RemapGroupedColumns(const std::function<int(int)>& map) {
        headerCol_ = map(headerCol_);
        if (subGrouped_ >= 0) {
            subGrouped_ = map(subGrouped_);
            subText_ = map(subText_);
        }
    }
    void MoveGroupedColumn(const TOp& op) {
        const int gridCols = grid_->ColCount();
        if (gridCols < 3) return;
        const int from = 1 + int(op.a % unsigned(gridCols - 1)), to = 1 + int(op.b % unsigned(gridCols - 1));
        if (from == to) return;
        grid_->MoveColumn(from, to);
        for (TModelRow& row : rows_) row.MoveColumn(from + 1, to + 1);
        RemapGroupedColumns([from, to](int i) { return MovedColumn(i, from, to); });
        FollowFilterColumn([from, to](int i) { return MovedColumn(i, from + 1, to + 1); });
    }
    static int MovedColumn(int i, int from, int to) {
        if (i == from) return to;
        if (from < to && i > from && i <= to) return i - 1;
        if (to < from && i >= to && i < from) return i + 1;
        return i;
    }
    // Rule: the filter's condition stays on the column the user filtered,
    // grouped or not, and goes with it: where the column moves, as columns
    // are put in or taken out before it, and when it is taken out or the
    // count cuts it off (the rows it hid stay hidden until the filter runs
    // again). `map` gives the model's columns their new places, -1 gone.
    void FollowFilterColumn(const std::function<int(int)>& map) {
        if (filterCol_ >= 0) filterCol_ = map(filterCol_);
    }
    void InsertGroupedColumn(const TOp& op) {
        const int col = 1 + int(op.a % unsigned(grid_->ColCount()));
        grid_->InsertCols(col, 1);
        for (TModelRow& row : rows_) row.InsertColumn(col + 1);
        RemapGroupedColumns([col](int i) { return i >= col ? i + 1 : i; });
        FollowFilterColumn([col](int i) { return i >= col + 1 ? i + 1 : i; });
    }
    // Not a column the headers show their texts in, nor the sub-grouped one.
    void RemoveGroupedColumn(const TOp& op) {
        const int col = 1 + int(op.a % unsigned(grid_->ColCount() - 1));
        if (col == headerCol_ || (subGrouped_ >= 0 && (col == subGrouped_ || col == subText_))) return;
        grid_->RemoveCols(col, 1);
        for (TModelRow& row : rows_) row.EraseColumn(col + 1);
        RemapGroupedColumns([col](int i) { return i < col ? i : i - 1; });
        FollowFilterColumn([col](int i) { return i < col + 1 ? i : i > col + 1 ? i - 1 : -1; });
    }

    // One or two neighbouring data rows of a group removed by the
    // application (RemoveRows at display rows of the grouped view): they
    // leave their group, its last rows too. Rule: a group left without a
    // row keeps its header, which gives no record a value when the
    // grouping ends.
    void RemoveGroupedRows(const TOp& op) {
        std::vector<int> data;
        for (int d = FirstShown(); d < grid_->RowCount(); ++d)
            if (IsDataRow(d)) data.push_back(d);
        if (data.empty()) return;
        const int row = data[op.a % data.size()];
        const int count = row + 1 < grid_->RowCount() && IsDataRow(row + 1) ? 1 + int(op.b % 2) : 1;
        std::vector<std::size_t> gone;
        std::vector<int> displayRows;
        for (int d = row; d < row + count; ++d) {
            gone.push_back(ModelOfId(grid_->Cells(0, d)));
            if (gone.back() == rows_.size()) throw std::runtime_error("grouped row " + std::to_string(d) + " unknown");
            displayRows.push_back(d);
        }
        TakeBaseTextsOverRemoval(displayRows);
        grid_->RemoveRows(row, count);
        std::sort(gone.rbegin(), gone.rend());
        for (std::size_t model : gone) rows_.erase(rows_.begin() + std::ptrdiff_t(model));
    }

    // A cell as a copy takes it: its text and the control it holds.
    struct TCopiedCell {
        AnsiString text;
        int control;
    };
    // The cell at display (c, d), copied as text (`plain`) or in the cell
    // format: a covered cell's text is its area's, and a copy as text gives
    // an empty check box's state, "Y" checked and "N" not.
    TCopiedCell CopiedCell(int c, int d, bool plain) {
        const TModelRow* row = RowAtDisplay(d);
        const int control = row ? row->ControlAt(c + (grouped_ ? 1 : 0)) : ckNone;
        const TGridCoord base = grid_->GetBaseCell(c, d);
        AnsiString text = grouped_ ? grid_->Cells(base.X, base.Y) : grid_->GetDisplayText(c, d);
        if (plain && text.empty() && (control == ckCheckOn || control == ckCheckOff))
            text = control == ckCheckOn ? "Y" : "N";
        return {text, control};
    }
    // A block copied by a plain selection (marked rows would make the copy
    // theirs), which takes in whole areas: the block the copy took. The copy
    // puts both forms on the clipboard; the paste takes the one the grid
    // allows.
    TGridRect CopyBlock(const TGridRect& selection) {
        grid_->MouseActions()->SetDisjunctRowSelect(false);
        grid_->Navigation()->SetAllowFmtClipboard(true);
        grid_->SetSelection(selection);
        grid_->CopySelection();
        grid_->MouseActions()->SetDisjunctRowSelect(true);
        return grid_->Selection();
    }
    // The cells of a copied block; `plain` (a paste as text) holds only
    // while no text has a tab or a line break, which travel in the cell
    // format only.
    std::vector<std::vector<TCopiedCell>> CopiedBlock(const TGridRect& block, bool& plain) {
        for (int r = block.Top; r <= block.Bottom && plain; ++r)
            for (int c = block.Left; c <= block.Right && plain; ++c)
                plain = CopiedCell(c, r, true).text.find_first_of("\r\n\t") == AnsiString::npos;
        std::vector<std::vector<TCopiedCell>> copied;
        for (int r = block.Top; r <= block.Bottom; ++r) {
            copied.emplace_back();
            for (int c = block.Left; c <= block.Right; ++c) copied.back().push_back(CopiedCell(c, r, plain));
        }
        return copied;
    }
    // Rule: a paste as text writes texts, and each cell keeps its control; a
    // text pasted into a check box's cell is its state, as a copy as text
    // gives it: checked exactly when the text is "Y", the label staying.
    // A text pasted over a radio group is its choice, as a click is: the
    // item the text names is chosen, and a text that names no item leaves
    // no item chosen and stays the cell's text, nothing pasted lost; the
    // group then chooses by its text, as one whose index is negative does.
    // The cell format pastes whole cells: the block replaces what lies where
    // it lands, each cell taking the copied cell's text and its check box or
    // button in its state, or no control where the copied cell held none; a
    // radio group, whose items are the application's list and not the
    // cell's, is not carried, and its cell lands as its text alone.
    void PasteInto(TModelRow& row, int m, const TCopiedCell& cell, bool plain) {
        const int control = row.ControlAt(m);
        if (plain && (control == ckCheckOn || control == ckCheckOff)) {
            row.SetControl(m, cell.text == "Y" ? ckCheckOn : ckCheckOff);
            return;
        }
        if (plain && IsRadio(control)) {
            int item = -1;
            for (int k = 0; k < kRadioCount; ++k)
                if (radioItems_.Strings(k) == cell.text) item = k;
            return ChooseRadioItem(row, m, item, cell.text);
        }
        row.cells[std::size_t(m)] = cell.text;
        if (!plain) row.SetControl(m, IsRadio(cell.control) ? int(ckNone) : cell.control);
    }
    // Rule: Ctrl+V pastes at the current cell, and a cell an area covers is
    // current as the area's top-left cell: pasted onto an area, the block
    // lands with its top-left cell there, whichever cell of the area the
    // user went to.
    void PasteAtAreaTop(int& col, int& row) {
        const TGridCoord base = grid_->GetBaseCell(col, row);
        col = base.X;
        row = base.Y;
    }
    // A block of the text columns copied, through the cell format or as
    // text, and pasted elsewhere, over cells of controls and over areas too:
    // its cells' texts (a covered cell's as its area's) land with its
    // top-left cell at the target, the areas with them in the cell format
    // (PasteInto says what becomes of the controls); nothing else changes
    // (the marks neither steer nor lose anything). Texts with tabs and line
    // breaks travel in the cell format only.
    // Rules: the cell format lands within the grid. A text block reaching
    // past the last row or column grows the grid (AllowClipboardRowGrow,
    // AllowClipboardColGrow): the columns it adds are empty on every other
    // row, the rows it adds stand after the last row, and the application
    // names them. A text block lands cell by cell over areas too, which keep
    // their shape: an area shows the text that lands on its top-left cell,
    // and a text that lands on a cell an area covers is that cell's own,
    // out of sight until the area is split, as a block pasted over plain
    // cells leaves every text it brings in the cell it lands on.
    void CopyPasteBlock(const TOp& op) {
        const int rows = grid_->RowCount(), cols = grid_->ColCount();
        if (rows <= 2 || cols <= 3) return;
        auto [left, top, right, bottom, toCol, toRow] = PickPasteBlock(op, 2);
        // A block that grows past the text columns is left alone.
        const TGridRect block = CopyBlock({left, top, right, bottom});
        if (block.Left < 2) return grid_->Navigation()->SetAllowFmtClipboard(false);
        // Ctrl+V over an area whose top-left cell lies in the number
        // column would paste texts there: the application's call it is.
        const bool byKey = (op.d & 4) && grid_->GetBaseCell(toCol, toRow).X >= 2;
        if (byKey) PasteAtAreaTop(toCol, toRow);
        const int height = block.Bottom - block.Top + 1, width = block.Right - block.Left + 1;
        const int grownRows = std::max(0, toRow + height - rows), grownCols = std::max(0, toCol + width - cols);
        bool plain = (op.d & 2) && !StandIn() && rows_.size() + std::size_t(grownRows) <= kMaxRows &&
                     cols + grownCols <= kMaxPastedCols;
        const std::vector<std::vector<TCopiedCell>> copied = CopiedBlock(block, plain);
        // By the application's call, or by Ctrl+V at the cell, whatever
        // rows are marked. A grid that does not edit its cells takes a text
        // pasted by the application's leave.
        grid_->Navigation()->SetAllowFmtClipboard(!plain);
        grid_->Navigation()->SetAllowClipboardAlways(!editing_);
        if (byKey) {
            grid_->FocusCell(toCol, toRow, true);
            grid_->SetFocus();
            Chord(VK_CONTROL, 'V');
        } else {
            grid_->PasteClipboardAt(toCol, toRow);
        }
        grid_->Navigation()->SetAllowClipboardAlways(false);
        grid_->Navigation()->SetAllowFmtClipboard(false);
        if (plain) {
            for (TModelRow& row : rows_) row.cells.resize(std::size_t(cols + grownCols));
            for (int k = 0; k < grownRows; ++k) {
                TModelRow fresh;
                fresh.cells.assign(std::size_t(cols + grownCols), "");
                fresh.cells[0] = NewId();
                grid_->SetCells(0, rows + k, fresh.cells[0]);
                rows_.push_back(fresh);
            }
        }
        for (int r = 0; r < height && toRow + r < rows + (plain ? grownRows : 0); ++r)
            for (int c = 0; c < width && toCol + c < cols + (plain ? grownCols : 0); ++c)
                PasteInto(rows_[ModelOfDisplay(toRow + r)], toCol + c, copied[std::size_t(r)][std::size_t(c)], plain);
    }

    // A smaller stream of the model's first rows loaded over marked,
    // hidden, grouped or filtered rows. Rule: a load replaces every row:
    // the grouping ends, the rows hidden by hand go, the filter, when on,
    // tests the rows loaded. A loaded row keeps the mark of the row that
    // stood at its place (real row with persistent marks, display row
    // otherwise) when that row was in view; the rows cut off take their
    // marks with them, and rows added later come unmarked. Likewise a cell
    // keeps the control of the cell at its place in view (a load writes
    // texts; an application that loads a list into a column of check boxes
    // keeps the column); the controls of rows out of view go with them,
    // and rows added later come without any. The texts past the column
    // count were the old list's: the loaded rows hold none.
    void ReloadFewerRows(const TOp& op) {
        if (rows_.size() <= 2) return;
        // The load ends a grouping first: the rows stand in the grouped
        // view's order, every fold open.
        if (grouped_) {
            std::vector<TModelRow> ordered(rows_.begin(), rows_.begin() + first_);
            for (int r = first_; r < RealRows(); ++r)
                if (!IsFrameOfRealRow(r)) {
                    const std::size_t model = ModelOfId(IdOfRealRow(r));
                    if (model == rows_.size()) throw std::runtime_error("reload: grouped real row " + std::to_string(r) + " unknown");
                    ordered.push_back(rows_[model]);
                    ordered.back().folded = false;
                }
            rows_ = ordered;
        }
        const int keep = 2 + int(op.a % unsigned(rows_.size() - 2)), added = int(op.b % 4);
        std::vector<TModelRow> loaded(rows_.begin(), rows_.begin() + keep);
        for (int r = 0; r < keep; ++r) {
            const std::size_t shown = persistent_ ? std::size_t(r) : ModelOfDisplay(r);
            loaded[std::size_t(r)].selected = shown < rows_.size() && !rows_[shown].Hidden() && rows_[shown].selected;
            loaded[std::size_t(r)].folded = loaded[std::size_t(r)].filtered = loaded[std::size_t(r)].outside = false;
            loaded[std::size_t(r)].past.clear();
            // The load writes texts: the cells keep their controls where
            // they stand in view.
            const std::size_t here = ModelOfDisplay(r);
            loaded[std::size_t(r)].controls = here < rows_.size() ? rows_[here].controls : std::vector<int>();
        }
        std::unique_ptr<TBavStringGrid> smaller(new TBavStringGrid(form_));
        smaller->SetParent(form_);
        smaller->SetColCount(Cols());
        smaller->SetRowCount(keep);
        for (int r = 0; r < keep; ++r)
            for (int c = 0; c < Cols(); ++c) smaller->SetCells(c, r, loaded[std::size_t(r)].cells[std::size_t(c)]);
        TMemoryStream stream;
        smaller->SaveCellsToStream(&stream);
        stream.SetPosition(0);
        grid_->SetMultilinecells(true);
        grid_->LoadCellsFromStream(&stream);
        grid_->SetMultilinecells(false);
        rows_ = loaded;
        grouped_ = renamed_ = false;
        subGrouped_ = -1;
        headerCol_ = 1;
        if (filterOn_) Refilter();
        for (int k = 0; k < added; ++k) {
            // The application counts the rows it sees: the stand-in it
            // counts past becomes an empty row, which it names.
            const bool standIn = StandIn();
            grid_->SetRowCount(grid_->RowCount() + 1);
            if (standIn) {
                TModelRow empty;
                empty.cells.assign(std::size_t(Cols()), "");
                empty.cells[0] = NewId();
                grid_->SetCells(0, grid_->RowCount() - 2, empty.cells[0]);
                rows_.push_back(empty);
            }
            TModelRow fresh;
            fresh.cells.assign(std::size_t(Cols()), "");
            fresh.cells[0] = NewId();
            grid_->SetCells(0, grid_->RowCount() - 1, fresh.cells[0]);
            rows_.push_back(fresh);
        }
    }

    // The grouped view holds every model row once, shown or folded, with
    // its texts (column 1 went with the grouping; a sub-grouped column is
    // blank on its data rows) under the header of its own value.
    std::string CheckGrouped() {
        const int total = RealRows();
        std::vector<char> seen(rows_.size(), 0);
        int dataRows = 0;
        AnsiString group;
        // Rows outside every group stand after all of them.
        bool tail = false;
        for (int r = first_; r < total; ++r) {
            if (tail && IsFrameOfRealRow(r)) return "a group's row at real row " + std::to_string(r) + " after rows outside every group";
            std::vector<AnsiString> cells;
            if (TStrings* items = grid_->GetHiddenRowStrings(r)) {
                for (int c = 0; c < items->Count(); ++c) cells.push_back(items->Strings(c));
                if (IsFrameOfRealRow(r)) {
                    // A header folded away or filtered with its rows.
                    const auto* properties = items->Count() > 0 ? dynamic_cast<TCellProperties*>(items->Objects(0)) : nullptr;
                    if (properties && properties->NodeLevel() == 1)
                        group = int(cells.size()) > headerCol_ ? cells[std::size_t(headerCol_)] : AnsiString();
                    continue;
                }
            } else {
                const int d = grid_->DisplayRowIndex(r);
                if (grid_->IsNodeRow(d)) {
                    if (grid_->GetNodeLevel(d) == 1) group = grid_->Cells(headerCol_, d);
                    continue;
                }
                if (grid_->IsSummaryRow(d)) continue;
                for (int c = 0; c < grid_->ColCount(); ++c) cells.push_back(grid_->Cells(c, d));
            }
            ++dataRows;
            const std::size_t model = cells.empty() ? rows_.size() : ModelOfId(cells[0]);
            if (model == rows_.size() || seen[model]++)
                return "grouped real row " + std::to_string(r) + " is '" + (cells.empty() ? "" : cells[0]) + "'";
            const TModelRow& row = rows_[model];
            // A row out of view keeps its mark only by real row.
            const bool hidden = grid_->GetHiddenRowStrings(r) != nullptr;
            const bool marked = hidden ? persistent_ && grid_->GetRowSelect(r)
                                       : grid_->GetRowSelect(persistent_ ? r : grid_->DisplayRowIndex(r));
            if (marked != (row.selected && (persistent_ || !hidden)))
                return "grouped row " + row.cells[0] + (marked ? " marked" : " not marked");
            if (tail && !row.outside) return "grouped row " + row.cells[0] + " after rows outside every group";
            tail = row.outside;
            // A data row lies inside its group's node, and its sub-group's,
            // so that folding the group folds it; a row outside every group
            // lies in no node and keeps its texts.
            const int depth = row.outside ? 0 : subGrouped_ >= 0 ? 2 : 1;
            if (NodeLevelOfRealRow(r) != depth)
                return "grouped real row " + std::to_string(r) + " at level " + std::to_string(NodeLevelOfRealRow(r));
            if (!row.outside && row.cells[1] != group)
                return "row " + row.cells[0] + " of value '" + row.cells[1] + "' under '" + group + "'";
            for (int c = 1; c + 1 < Cols(); ++c) {
                const AnsiString want = c == subGrouped_ && !row.outside ? AnsiString() : row.cells[std::size_t(c + 1)];
                const AnsiString have = std::size_t(c) < cells.size() ? cells[std::size_t(c)] : AnsiString();
                if (have != want)
                    return "grouped row " + row.cells[0] + " column " + std::to_string(c) + " is '" + have +
                           "' for '" + want + "'";
            }
            if (std::string error = CheckControls(r, row, 1); !error.empty()) return error;
        }
        if (dataRows != int(rows_.size()) - first_)
            return "grouped view holds " + std::to_string(dataRows) + " rows for " + std::to_string(int(rows_.size()) - first_);
        if (std::string error = CheckStandIn(); !error.empty()) return error;
        if (std::string error = CheckNodeSpans(); !error.empty()) return error;
        return CheckMerges();
    }

    // The graphic in column c (0: the node's) of a real row, shown or
    // hidden.
    TCellGraphic* GraphicOfRealRow(int r, int c = 0) {
        if (TStrings* items = grid_->GetHiddenRowStrings(r)) {
            const auto* properties = items->Count() > c ? dynamic_cast<TCellProperties*>(items->Objects(c)) : nullptr;
            return properties ? properties->GraphicObject() : nullptr;
        }
        return grid_->GetCellGraphic(c, grid_->DisplayRowIndex(r));
    }

    // Each cell of a data row (real row r) holds the control the model
    // gives it, in its state; the grid's column is the model's less
    // `shift`.
    std::string CheckControls(int r, const TModelRow& row, int shift) {
        for (int m = 1; m < Cols(); ++m) {
            const TCellGraphic* graphic = GraphicOfRealRow(r, m - shift);
            int have = -1;
            switch (graphic ? graphic->CellType() : ctEmpty) {
            case ctEmpty: have = ckNone; break;
            case ctCheckBox: have = graphic->CellBoolean() ? ckCheckOn : ckCheckOff; break;
            case ctButton: have = ckButton; break;
            case ctRadio: have = graphic->CellIndex() < 0 ? int(ckTextRadio) : ckRadio + graphic->CellIndex(); break;
            default: break;
            }
            if (have != row.ControlAt(m))
                return "row " + row.cells[0] + " column " + std::to_string(m) + " holds control " +
                       std::to_string(have) + " for " + std::to_string(row.ControlAt(m));
        }
        return "";
    }

    // Each header's node spans its group exactly, in real rows: up to the
    // next header of its level or above, or the summary row that ends it.
    // A node too wide folds the next group with it; one too narrow leaves
    // its last rows out of the fold.
    std::string CheckNodeSpans() {
        const int total = RealRows();
        for (int r = first_; r < total; ++r) {
            const TCellGraphic* node = GraphicOfRealRow(r);
            if (!node || node->CellType() != ctNode) continue;
            const int level = NodeLevelOfRealRow(r);
            int end = r + 1;
            for (; end < total && !IsOutsideRealRow(end); ++end) {
                const TCellGraphic* next = GraphicOfRealRow(end);
                if (next && (next->CellType() == ctSummary ||
                             (next->CellType() == ctNode && NodeLevelOfRealRow(end) <= level)))
                    break;
            }
            if (node->CellIndex() != end - r)
                return "node at real row " + std::to_string(r) + " spans " + std::to_string(node->CellIndex()) +
                       " rows for " + std::to_string(end - r);
        }
        return "";
    }

    int NodeLevelOfRealRow(int r) {
        if (TStrings* items = grid_->GetHiddenRowStrings(r)) {
            const auto* properties = items->Count() > 0 ? dynamic_cast<TCellProperties*>(items->Objects(0)) : nullptr;
            return properties ? properties->NodeLevel() : 0;
        }
        const int d = grid_->DisplayRowIndex(r);
        return grid_->HasCellProperties(0, d) ? grid_->GetCellProperties(0, d)->NodeLevel() : 0;
    }

    // Marks kept by display row cannot stay on a row that leaves the view.
    void LoseMarkWhenHidden(TModelRow& row) const {
        if (!persistent_) row.selected = false;
    }

    // The `pick`-th header row of the grouped view, -1 without one.
    int NodeRow(unsigned pick) const {
        std::vector<int> nodes;
        for (int r = first_; r < grid_->RowCount(); ++r)
            if (grid_->IsNodeRow(r)) nodes.push_back(r);
        return nodes.empty() ? -1 : nodes[pick % nodes.size()];
    }

    // The data rows a contraction folded away, known by their identity.
    void DropMarksOfFoldedRows() {
        if (persistent_) return;
        for (int r = 0; r < grid_->RowCount() + grid_->NumHiddenRows(); ++r) {
            TStrings* items = grid_->GetHiddenRowStrings(r);
            // A header's empty identity names no data row.
            if (!items || items->Count() == 0 || IsFrameOfRealRow(r)) continue;
            for (TModelRow& row : rows_)
                if (row.cells[0] == items->Strings(0)) row.selected = false;
        }
    }

    // Rule: grouping takes the numbers column's values into its headers and
    // the column out of the view: the controls its cells held (a list
    // written again over a grouped view leaves them there) go with it, no
    // header showing them, and when the grouping ends the column comes back
    // holding each row's value alone.
    void GroupNumbers() {
        mixedOrder_ = ChecksAmongNumbers();
        grid_->Group(1);
        for (TModelRow& row : rows_)
            if (row.controls.size() > 1) row.controls[1] = ckNone;
    }

    // Rule: a check box compares by its state, a number by its value, so a
    // sort or a grouping of the numbers column while check boxes stand among
    // its numbers has no one order: it keeps every row whole and puts each
    // row under a header of its own value, the order (and whether equal
    // values part into several groups) left to the grid.
    bool ChecksAmongNumbers() const {
        return std::any_of(rows_.begin(), rows_.end(), [](const TModelRow& row) {
            return row.ControlAt(1) == ckCheckOn || row.ControlAt(1) == ckCheckOff;
        });
    }

    // Group the numbers column with the options drawn; the model's rows
    // are followed again when the grouping ends.
    void GroupOn(const TOp& op) {
        grid_->Grouping()->SetSummary(op.b & 1);
        grid_->Grouping()->SetMergeHeader(op.b & 2);
        grid_->Grouping()->SetMergeSummary(op.b & 4);
        // Grouped already, Group ends that grouping first, which may leave
        // the grid without a data row for a moment (FollowTitleRow).
        if (grouped_) {
            // Rule: grouped again with no data row left, the grouping ends
            // first and the grid gives up its title row as it does for any
            // list left without a data row (FollowTitleRow): that row is
            // then grouped as data; under a filter the title stays and
            // nothing is grouped.
            if (rows_.size() <= 1) {
                // The row a grid always holds, as wide as the list the
                // grouping ends in.
                if (rows_.empty()) {
                    const std::size_t width = std::size_t(Cols());
                    rows_.emplace_back();
                    rows_.back().cells.assign(width, "");
                }
                grouped_ = false;
                subGrouped_ = -1;
                headerCol_ = 1;
                renamed_ = false;
                for (TModelRow& row : rows_) row.folded = row.outside = false;
                FollowTitleRow();
                if (!RefilterForGrouping()) {
                    grid_->Group(1);
                    return;
                }
                groupDescending_ = grid_->SortSettings()->Direction() == sdDescending;
                GroupNumbers();
                grouped_ = true;
                return;
            }
            groupDescending_ = grid_->SortSettings()->Direction() == sdDescending;
            GroupNumbers();
            for (TModelRow& row : rows_) row.folded = row.outside = false;
            RefilterForGrouping();
            renamed_ = false;
            subGrouped_ = -1;
            headerCol_ = 1;
            return;
        }
        // Grouping sorts in the direction the sort settings hold. A text
        // held in the editor is stored (and the list sorted by the
        // application) as the grouping starts, before the filter tests again.
        groupDescending_ = grid_->SortSettings()->Direction() == sdDescending;
        GroupNumbers();
        if (!RefilterForGrouping()) return;
        grouped_ = true;
        headerCol_ = 1;
    }

    // Each column's sum over the rows in view takes the numbers the cells
    // start with, a covered cell counting with its area's base.
    void CheckSums() {
        const int first = FirstShown();
        for (int c = 1; c < Cols(); ++c) {
            double expected = 0;
            for (int d = first; d < grid_->RowCount(); ++d)
                if (!grid_->IsCoveredCell(c, d)) expected += NumberOf(rows_[ModelOfDisplay(d)].cells[std::size_t(c)]);
            const double sum = grid_->ColumnSum(c, first, grid_->RowCount() - 1);
            if (sum != expected)
                throw std::runtime_error("sum of column " + std::to_string(c) + " is " + std::to_string(sum) +
                                         " for " + std::to_string(expected));
        }
    }

    // The shown rows were reordered: they must be the model's shown rows,
    // each whole, and take their new places in the model; hidden rows stay.
    void FollowMovedRows(const char* what, bool sorted, bool descending) {
        std::map<AnsiString, TModelRow> byId;
        std::vector<std::size_t> slots;
        for (std::size_t i = std::size_t(first_); i < rows_.size(); ++i)
            if (!rows_[i].Hidden()) {
                byId[rows_[i].cells[0]] = rows_[i];
                slots.push_back(i);
            }
        const int fixed = FirstShown();
        if (grid_->RowCount() - fixed != int(slots.size()))
            throw std::runtime_error(std::string(what) + ": shown row count changed");
        double previous = descending ? 1e300 : -1e300;
        std::string order;
        for (int d = fixed; d < grid_->RowCount(); ++d) order += "'" + grid_->Cells(1, d) + "' ";
        for (int d = fixed; d < grid_->RowCount(); ++d) {
            auto found = byId.find(grid_->Cells(0, d));
            if (found == byId.end()) throw std::runtime_error(std::string(what) + ": unknown row " + grid_->Cells(0, d));
            rows_[slots[std::size_t(d - fixed)]] = found->second;
            if (sorted) {
                const AnsiString& text = found->second.cells[1];
                const double value = text.empty() ? 0 : std::stod(text);
                if (descending ? value > previous : value < previous)
                    throw std::runtime_error(std::string(what) + ": " + text + " out of order in " + order);
                previous = value;
            }
        }
    }

    // The stream (and Assign through it) carries each cell's shown text: a
    // covered cell goes as its area's.
    void CompareCopy(const char* what, TBavStringGrid* copy) {
        if (copy->RowCount() != grid_->RowCount() || copy->ColCount() != grid_->ColCount())
            throw std::runtime_error(std::string(what) + ": size differs");
        for (int r = 0; r < grid_->RowCount(); ++r)
            for (int c = 0; c < grid_->ColCount(); ++c)
                if (copy->Cells(c, r) != grid_->GetDisplayText(c, r))
                    throw std::runtime_error(std::string(what) + ": cell " + std::to_string(c) + "," +
                                             std::to_string(r) + " is '" + copy->Cells(c, r) + "' for '" +
                                             grid_->GetDisplayText(c, r) + "'");
    }

    // Grouping ends by expanding every fold, rows hidden by hand among them.
    bool AnyFolded() const {
        return std::any_of(rows_.begin(), rows_.end(), [](const TModelRow& row) { return row.folded; });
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
        if (!RefilterForGrouping()) {
            GroupNumbers();
            return;
        }
        std::vector<AnsiString> values;
        for (std::size_t i = std::size_t(first_); i < rows_.size(); ++i)
            if (!rows_[i].Hidden()) values.push_back(rows_[i].cells[std::size_t(col)]);
        std::sort(values.begin(), values.end());
        const int groups = int(std::unique(values.begin(), values.end()) - values.begin());
        groupDescending_ = grid_->SortSettings()->Direction() == sdDescending;
        GroupNumbers();
        // Rows hidden by hand go into their groups hidden; which headers
        // then show is the view's business, the rows are checked at UnGroup.
        if (AnyFolded()) {
            grid_->UnGroup();
            return FollowUngroupedRows();
        }
        int nodes = 0, summaries = 0, data = 0;
        for (int r = FirstShown(); r < grid_->RowCount(); ++r) {
            if (grid_->IsNodeRow(r))
                ++nodes;
            else if (grid_->IsSummaryRow(r))
                ++summaries;
            else
                ++data;
            // An area over data rows stays whole inside its group, never
            // across a header or a summary row.
            if (!grid_->IsNodeRow(r) && grid_->IsMergedCell(1, r) && !grid_->IsSummaryRow(r))
                for (int k = grid_->GetBaseCell(1, r).Y; k < r; ++k)
                    if (grid_->IsNodeRow(k) || grid_->IsSummaryRow(k))
                        throw std::runtime_error("group: data row " + std::to_string(r) + " merged across a group's frame");
        }
        if ((mixedOrder_ ? nodes < groups : nodes != groups) || data != int(values.size()) ||
            summaries != (op.b & 1 ? nodes : 0))
            throw std::runtime_error("group: " + std::to_string(nodes) + " headers, " + std::to_string(data) +
                                     " data rows, " + std::to_string(summaries) + " summaries for " +
                                     std::to_string(groups) + " groups of " + std::to_string(values.size()) + " rows");
        if (op.c & 1) {
            grid_->ContractAll();
            if (grid_->RowCount() != FirstShown() + nodes + summaries)
                throw std::runtime_error("contractall: " + std::to_string(grid_->RowCount()) + " rows shown");
            for (int r = FirstShown(); r < grid_->RowCount(); ++r)
                if (!grid_->IsNodeRow(r) && !grid_->IsSummaryRow(r))
                    throw std::runtime_error("contractall: data row " + std::to_string(r) + " shown");
            grid_->ExpandAll();
            // Every data row was folded away meanwhile.
            for (TModelRow& row : rows_)
                if (!row.Hidden()) LoseMarkWhenHidden(row);
        }
        grid_->UnGroup();
        FollowUngroupedRows();
    }

    std::string Check() {
        if (grouped_) return CheckGrouped();
        if (grid_->ColCount() != Cols()) return "ColCount " + std::to_string(grid_->ColCount());
        const int total = grid_->RowCount() + grid_->NumHiddenRows();
        if (total != int(rows_.size()) + (StandIn() ? 1 : 0))
            return "real rows " + std::to_string(total) + " for " + std::to_string(rows_.size()) +
                   (StandIn() ? " and the stand-in" : "");
        int display = 0;
        for (int r = 0; r < int(rows_.size()); ++r) {
            const TModelRow& row = rows_[std::size_t(r)];
            if (grid_->IsHiddenRow(r) != row.Hidden()) return "row " + std::to_string(r) + " hidden state";
            if (persistent_ && grid_->GetRowSelect(r) != row.selected) return "row " + std::to_string(r) + " mark";
            std::vector<AnsiString> cells;
            if (row.Hidden()) {
                TStrings* items = grid_->GetHiddenRowStrings(r);
                for (int c = 0; c < Cols(); ++c) cells.push_back(c < items->Count() ? items->Strings(c) : "");
            } else {
                if (grid_->DisplayRowIndex(r) != display || grid_->RealRowIndex(display) != r)
                    return "row " + std::to_string(r) + " maps to display " + std::to_string(grid_->DisplayRowIndex(r));
                for (int c = 0; c < Cols(); ++c) cells.push_back(grid_->Cells(c, display));
                if (!persistent_ && display >= first_ && grid_->GetRowSelect(display) != row.selected)
                    return "row " + std::to_string(r) + " mark";
                ++display;
            }
            for (int c = 0; c < Cols(); ++c)
                if (cells[std::size_t(c)] != row.cells[std::size_t(c)])
                    return "cell " + std::to_string(c) + "," + std::to_string(r) + " is '" + cells[std::size_t(c)] +
                           "' for '" + row.cells[std::size_t(c)] + "'";
            if (std::string error = CheckControls(r, row, 0); !error.empty()) return error;
        }
        if (std::string error = CheckStandIn(); !error.empty()) return error;
        return CheckMerges();
    }

    // The stand-in, when the view has one: the one row in view, after the
    // hidden rows, empty and unmarked.
    std::string CheckStandIn() {
        if (!StandIn()) return "";
        const int real = grid_->RealRowIndex(0);
        if (grid_->RowCount() != 1 || real != RealRows())
            return "stand-in at real row " + std::to_string(real) + " of " + std::to_string(grid_->RowCount()) + " shown";
        for (int c = 0; c < grid_->ColCount(); ++c)
            if (!grid_->Cells(c, 0).empty()) return "stand-in cell " + std::to_string(c) + " is '" + grid_->Cells(c, 0) + "'";
        if (grid_->GetRowSelect(persistent_ ? real : 0)) return "stand-in marked";
        return "";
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
    // The items of every radio group, which the groups refer to.
    TStringList radioItems_;
    const bool persistent_, editing_, heldEditor_;
    bool clickRight_ = false;
    POINT lastClick_{-10, -10};
    // The clicks the grid told of its buttons.
    int buttonClicks_ = 0;
    // A group's header was renamed while grouped: its rows take the new
    // value, out of the grouped column's order.
    bool renamed_ = false;
    // The grouping sorted check boxes among the numbers (ChecksAmongNumbers).
    bool mixedOrder_ = false;
    TMovableGrid* grid_ = nullptr;
    std::size_t stepsRun_ = 0;
    const TAppSort appSort_;
    // The text the user is typing: its record, its column and the text.
    struct TTyping {
        bool active = false;
        AnsiString id;
        int col = 0;
        AnsiString text;
    } typing_;
    // The cell the user holds the editor open on: its record, its model
    // column, its text before and the text typed.
    struct THeld {
        bool active = false;
        AnsiString id;
        int col = 0;
        AnsiString before, text;
    } held_;
    // What the model reads of the grid just before a change the
    // application calls, after the held text is stored.
    std::function<void()> beforeChange_;
    std::vector<TModelRow> rows_;
    int nextId_ = 0;
    bool filterOn_ = false, grouped_ = false;
    // While grouped: the grid's columns of the sub-grouping, of its
    // headers' texts and of the groups' headers' texts.
    int subGrouped_ = -1, subText_ = -1, headerCol_ = 1;
    // The first data row: 0 once the title row became one.
    int first_ = 1;
    AnsiString filterCondition_;
    // The model's column the filter's condition tests, -1 once it went.
    int filterCol_ = 1;
    bool groupDescending_ = false;
};

// Marks by every road of the user's hand (clicks, Ctrl+click, Shift+click,
// Space, arrows with Shift and without, Ctrl+A, Find, the editor, Ctrl+X)
// and texts typed and left by every road (Enter, Escape, Tab, Up, Down, a
// click elsewhere), with blocks pasted by Ctrl+V and columns put in, taken
// out and moved, in every state: filtered, grouped and sub-grouped, folded,
// rows hidden, merged, the view emptied; marks kept by real row or by
// display row.
const std::vector<std::pair<TOpKind, int>> kHandRoads = {
    {opType, 5},    {opKeyMark, 5},   {opMarkRoad, 3},    {opSelect, 1},     {opRemoveSelected, 2}, {opInsRows, 1},
    {opRemRows, 1}, {opSort, 1},      {opFilterOn, 2},    {opFilterOff, 2},  {opHide, 1},           {opUnHide, 1},
    {opGroupOn, 2}, {opUnGroup, 1},   {opSubGroup, 1},    {opRemoveLevel, 1},
    {opContract, 1}, {opExpand, 1},   {opKeyDelete, 1},   {opKeyInsert, 1},  {opReload, 1},
    {opShiftMark, 3}, {opCopyPaste, 2}, {opInsCol, 1},    {opRemCol, 1},     {opMoveCol, 1},        {opMerge, 1},
    {opSplit, 1},     {opControl, 3}};
const std::vector<std::pair<TOpKind, int>> kHandFaults = {
    {opArrowMark, 4}, {opOpenLeave, 4}, {opType, 2}, {opKeyMark, 2}, {opSort, 1}, {opFilterOn, 1}, {opFilterOff, 1},
    {opHide, 1},      {opUnHide, 1},    {opGroupOn, 1}, {opUnGroup, 1}, {opRemoveSelected, 1}, {opMerge, 1},
    {opSubGroup, 1},  {opRemoveLevel, 1}, {opMarkRoad, 2}, {opShiftMark, 2}};

const std::vector<std::pair<TOpKind, int>> kSortedTyping = {
    {opType, 8},      {opOpenLeave, 2}, {opSetText, 1}, {opInsRows, 2},   {opRemRows, 2}, {opSelect, 1},
    {opRemoveSelected, 1}, {opFilterOn, 1}, {opFilterOff, 1}, {opHide, 1}, {opUnHide, 1}, {opKeyMark, 2},
    {opSort, 1}};

const std::vector<std::pair<TOpKind, int>> kHeldEditor = {
    {opSetText, 2}, {opInsRows, 2},  {opRemRows, 2},    {opInsCol, 1},    {opRemCol, 1},       {opSort, 2},
    {opFilterOn, 2}, {opFilterOff, 2}, {opHide, 1},     {opUnHide, 1},    {opSelect, 1},       {opRemoveSelected, 1},
    {opGroupOn, 2}, {opContract, 1}, {opExpand, 1},     {opUnGroup, 2},   {opMoveCol, 2},      {opMoveRow, 2},
    {opSubGroup, 1}, {opRemoveLevel, 1}, {opSortGroups, 1}, {opColCount, 2}, {opRefill, 1},    {opMerge, 1},
    {opSplit, 1},   {opType, 1},     {opAssign, 1},     {opStream, 1}};

const std::vector<TMix> kMixes = {
    {"rows", {{opSetText, 6}, {opInsRows, 3}, {opRemRows, 3}, {opInsCol, 1}, {opRemCol, 1}, {opSort, 2},
              {opAssign, 1}, {opStream, 1}, {opColCount, 2}}},
    {"hidden", {{opSetText, 4}, {opInsRows, 3}, {opRemRows, 3}, {opInsCol, 1}, {opRemCol, 1}, {opSort, 1},
                {opFilterOn, 2}, {opFilterOff, 2}, {opHide, 3}, {opUnHide, 3}, {opColCount, 2}}},
    // Marks through everything that moves, hides or removes rows.
    {"select", {{opSetText, 3}, {opInsRows, 3}, {opRemRows, 2}, {opSelect, 5}, {opRemoveSelected, 2}, {opSort, 2},
                {opFilterOn, 2}, {opFilterOff, 2}, {opHide, 2}, {opUnHide, 2}, {opMoveRow, 2}, {opGroup, 1},
                {opReload, 1}}},
    {"persistent", {{opSetText, 3}, {opInsRows, 3}, {opRemRows, 2}, {opSelect, 5}, {opRemoveSelected, 2},
                    {opSort, 2}, {opFilterOn, 2}, {opFilterOff, 2}, {opHide, 2}, {opUnHide, 2}, {opMoveRow, 2},
                    {opGroup, 1}, {opReload, 1}},
     true},
    {"group", {{opSetText, 4}, {opInsRows, 2}, {opRemRows, 2}, {opFilterOn, 1}, {opFilterOff, 1}, {opGroup, 2}}},
    // Merges over headers and summaries, folded or not, then the grouping
    // ends.
    {"grouped", {{opSetText, 3}, {opInsRows, 2}, {opRemRows, 2}, {opSelect, 2}, {opFilterOn, 1}, {opFilterOff, 1},
                 {opGroupOn, 2}, {opMerge, 5}, {opSplit, 1}, {opContract, 2}, {opExpand, 2}, {opUnGroup, 2},
                 {opStream, 1}, {opMoveCol, 1}, {opInsCol, 1}, {opRemCol, 1}}},
    // Rows added and removed inside groups (keys and code), some groups
    // folded above, sub-groups, then the grouping ends.
    {"groupedits", {{opSetText, 2}, {opInsRows, 1}, {opRemRows, 1}, {opGroupOn, 3}, {opKeyInsert, 4},
                    {opKeyDelete, 4}, {opGroupInsert, 3}, {opGroupRemove, 3}, {opContract, 3}, {opExpand, 2},
                    {opSubGroup, 1}, {opRemoveLevel, 1}, {opUnGroup, 2}, {opSortGroups, 2}, {opFilterOn, 1},
                    {opFilterOff, 1}, {opColCount, 1}}},
    // The grouped view's columns dragged, put in and taken out, the groups
    // sub-grouped (the last column too), sorted and filtered, then the
    // grouping ends.
    {"groupcols", {{opSetText, 1}, {opGroupOn, 3}, {opMoveCol, 4}, {opInsCol, 2}, {opRemCol, 2}, {opSubGroup, 2},
                   {opRemoveLevel, 1}, {opSortGroups, 2}, {opFilterOn, 1}, {opFilterOff, 1}, {opContract, 1},
                   {opExpand, 1}, {opKeyInsert, 1}, {opKeyDelete, 1}, {opUnGroup, 2}}},
    // Blocks pasted over areas, hidden rows and one another.
    {"paste", {{opSetText, 3}, {opInsRows, 1}, {opRemRows, 1}, {opInsCol, 1}, {opRemCol, 1}, {opMerge, 4},
               {opSplit, 1}, {opCopyPaste, 5}, {opHide, 1}, {opUnHide, 1}, {opStream, 1}}},
    {"merge", {{opSetText, 3}, {opInsRows, 3}, {opRemRows, 3}, {opInsCol, 1}, {opRemCol, 1}, {opSort, 2},
               {opFilterOn, 2}, {opFilterOff, 2}, {opHide, 2}, {opUnHide, 2}, {opMerge, 4}, {opSplit, 1}, {opSum, 1},
               {opColCount, 2}}},
    {"moves", {{opSetText, 3}, {opInsRows, 2}, {opRemRows, 2}, {opInsCol, 2}, {opRemCol, 1}, {opMerge, 5},
               {opSplit, 1}, {opMoveCol, 4}, {opMoveRow, 4}, {opHide, 1}, {opUnHide, 1}, {opSelect, 2},
               {opRemoveSelected, 1}, {opSum, 1}, {opStream, 1}}},
    // Everything a user does in a grouped view: texts typed (headers
    // renamed), marked rows and headers removed, the Delete key on any row,
    // blocks pasted, rows hidden, lists loaded and refilled, filters that
    // empty the view, by display marks and by persistent ones.
    {"groupedall", {{opSetText, 4}, {opGroupOn, 3}, {opSelect, 2}, {opRemoveSelected, 1}, {opMarkRemove, 2},
                    {opKeyDelete, 3}, {opGroupPaste, 2}, {opHide, 1}, {opUnHide, 1}, {opReload, 1}, {opRefill, 1},
                    {opContract, 1}, {opExpand, 1}, {opUnGroup, 2}, {opFilterOn, 2}, {opFilterOff, 1},
                    {opSubGroup, 1}, {opRemoveLevel, 1}, {opInsRows, 1}, {opRemRows, 1}},
     false, true},
    {"groupedmarks", {{opSetText, 3}, {opGroupOn, 3}, {opSelect, 3}, {opRemoveSelected, 2}, {opMarkRemove, 2},
                      {opKeyDelete, 2}, {opGroupPaste, 1}, {opHide, 1}, {opUnHide, 1}, {opReload, 1}, {opRefill, 1},
                      {opContract, 2}, {opExpand, 1}, {opUnGroup, 2}, {opFilterOn, 2}, {opFilterOff, 1},
                      {opInsRows, 1}, {opRemRows, 1}, {opGroup, 1}},
     true, true},
    // Marks set by every road of the user (Ctrl+A, Find, the editor's
    // Down, Ctrl+X) under filters and hidden rows, kept by real row or by
    // display row.
    {"markroads", {{opSetText, 2}, {opInsRows, 2}, {opRemRows, 1}, {opSelect, 3}, {opMarkRoad, 6},
                   {opRemoveSelected, 2}, {opFilterOn, 2}, {opFilterOff, 2}, {opHide, 2}, {opUnHide, 2}, {opSort, 1},
                   {opReload, 1}, {opRefill, 1}, {opGroup, 1}},
     true, true},
    {"markroadsdisplay", {{opSetText, 2}, {opInsRows, 2}, {opRemRows, 1}, {opSelect, 3}, {opMarkRoad, 6},
                          {opRemoveSelected, 2}, {opFilterOn, 2}, {opFilterOff, 2}, {opHide, 2}, {opUnHide, 2},
                          {opSort, 1}, {opReload, 1}, {opRefill, 1}, {opGroup, 1}},
     false, true},
    // The grouped view's merges with sub-groups put in and taken out.
    {"groupedsub", {{opSetText, 3}, {opInsRows, 2}, {opRemRows, 2}, {opSelect, 2}, {opFilterOn, 1}, {opFilterOff, 1},
                    {opGroupOn, 2}, {opMerge, 5}, {opSplit, 1}, {opContract, 2}, {opExpand, 2}, {opUnGroup, 2},
                    {opStream, 1}, {opMoveCol, 1}, {opInsCol, 1}, {opRemCol, 1}, {opSubGroup, 2}, {opRemoveLevel, 2}},
     false, false},
    {"handroads", kHandRoads, true, true},
    {"handroadsdisplay", kHandRoads, false, true},
    // The arrow keys' marks, editors left by Escape or untouched over every
    // text, merges under sub-groups.
    {"handfaults", kHandFaults, true, true},
    // Check boxes, buttons and radio groups in cells, worked by the mouse
    // (clicks and double clicks), Space and code, through sorts, groupings,
    // filters, hidden rows, rows put in, removed and dragged, columns put
    // in, taken out and moved, lists written again over them, blocks pasted
    // over them and areas merged over them.
    {"controls", {{opControl, 8}, {opControlTwice, 2}, {opCopyPaste, 2}, {opSort, 2}, {opGroupOn, 2}, {opUnGroup, 1}, {opGroup, 1}, {opFilterOn, 1},
                  {opFilterOff, 1}, {opHide, 1}, {opUnHide, 1}, {opInsRows, 1}, {opRemRows, 1}, {opSelect, 1},
                  {opRemoveSelected, 1}, {opKeyInsert, 1}, {opKeyDelete, 1}, {opMoveRow, 2}, {opInsCol, 1},
                  {opRemCol, 1}, {opMoveCol, 1}, {opSubGroup, 1}, {opRemoveLevel, 1}, {opContract, 1},
                  {opExpand, 1}, {opSetText, 1}, {opKeyMark, 1}, {opSortGroups, 1}, {opRefill, 1},
                  {opMerge, 1}, {opSplit, 1}},
     true, true},
    {"controlsdisplay", {{opControl, 8}, {opControlTwice, 2}, {opCopyPaste, 2}, {opSort, 2}, {opGroupOn, 2}, {opUnGroup, 1}, {opFilterOn, 1},
                         {opFilterOff, 1}, {opHide, 1}, {opUnHide, 1}, {opInsRows, 1}, {opRemRows, 1},
                         {opRemoveSelected, 1}, {opMoveRow, 2}, {opMoveCol, 1}, {opKeyMark, 1}, {opRefill, 1},
                         {opMerge, 1}, {opSplit, 1}},
     false, false},
    {"numbers", {{opSetText, 6}, {opInsRows, 1}, {opRemRows, 1}, {opMerge, 2}, {opSplit, 1}, {opSum, 3},
                 {opFilterOn, 1}, {opFilterOff, 1}, {opStream, 1}}},
    // What the application does while the user holds the cell editor open
    // with a text typed: rows, columns, the filter, sorts, groupings and
    // their counts, lists written again, the current cell moved by code.
    {"heldeditor", kHeldEditor, false, false, true},
    // The same while the application keeps its list sorted as each text is
    // stored: the text held is stored, and the list sorted, from inside the
    // application's call.
    {"heldsorted", kHeldEditor, false, false, true, asValidate},
    // Texts typed by every road into a list the application keeps sorted
    // as each is stored, in OnCellValidate or in OnCellsChanged, while rows
    // come and go, are hidden, filtered and marked.
    {"sortedvalidate", kSortedTyping, true, true, false, asValidate},
    {"sortedchanges", kSortedTyping, false, true, false, asChanged},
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
std::vector<TOp> Shrink(TForm* form, const TMix& mix, std::vector<TOp> ops) {
    for (std::size_t chunk = ops.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0; start + chunk <= ops.size();) {
            std::vector<TOp> shorter(ops.begin(), ops.begin() + std::ptrdiff_t(start));
            shorter.insert(shorter.end(), ops.begin() + std::ptrdiff_t(start + chunk), ops.end());
            if (!TModelRun(form, mix).Run(shorter).empty())
                ops = shorter;
            else
                start += chunk;
        }
        if (chunk == 1) break;
    }
    return ops;
}

int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

class GridModelTest : public StringGridTest, public ::testing::WithParamInterface<TMix> {};

TEST_P(GridModelTest, RandomOperationsKeepEveryRow) {
    const TMix& mix = GetParam();
    // The Insert and Delete keys reach a focused grid on a shown form.
    form->Show();
    if (const char* replay = std::getenv("SERVIORA_GRID_MODEL_REPLAY")) {
        const char* only = std::getenv("SERVIORA_GRID_MODEL_MIX");
        if (only && mix.name != std::string(only)) return;
        // A long sequence does not fit in the environment: "@path" names a
        // file that holds it.
        std::string sequence = replay;
        if (replay[0] == '@') {
            std::ifstream file(replay + 1);
            ASSERT_TRUE(file) << "no sequence file " << replay + 1;
            sequence.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            std::erase_if(sequence, [](char c) { return c == '\n' || c == '\r'; });
        }
        EXPECT_EQ(TModelRun(form, mix).Run(ParseSequence(sequence)), "");
        return;
    }
    const int steps = FromEnvironment("SERVIORA_GRID_MODEL_STEPS", 1000);
    const int seeds = FromEnvironment("SERVIORA_GRID_MODEL_SEEDS", 10);
    const unsigned first = unsigned(FromEnvironment("SERVIORA_GRID_MODEL_SEED", 1));
    for (unsigned seed = first; seed < first + unsigned(seeds); ++seed) {
        const std::vector<TOp> ops = RandomSequence(mix, seed, steps);
        TModelRun run(form, mix);
        const std::string error = run.Run(ops);
        if (error.empty()) continue;
        // A long run's sequence shrinks slowly: it can be kept whole instead,
        // up to the failing step, for a replay from its file.
        if (const char* save = std::getenv("SERVIORA_GRID_MODEL_SAVE")) {
            std::ofstream(save) << SequenceText({ops.begin(), ops.begin() + std::ptrdiff_t(run.StepsRun())});
            ADD_FAILURE() << "mix " << mix.name << ", seed " << seed << ": " << error
                          << "\nSERVIORA_GRID_MODEL_MIX=" << mix.name << " SERVIORA_GRID_MODEL_REPLAY=@" << save;
            return;
        }
        const std::vector<TOp> shortest = Shrink(form, mix, ops);
        ADD_FAILURE() << "mix " << mix.name << ", seed " << seed << ": " << error << "\nshortest ("
                      << shortest.size() << " steps): " << TModelRun(form, mix).Run(shortest)
                      << "\nSERVIORA_GRID_MODEL_MIX=" << mix.name << " SERVIORA_GRID_MODEL_REPLAY='"
                      << SequenceText(shortest) << "'";
        return;
    }
}

// Sequences that once broke, replayed in every run. Rows put in by code
// inside a group stayed outside its node: a later sub-group, fold and
// Insert key put a row into the wrong sub-group.
#define RENAMED_OVER_AN_AREA                                                                                      \
    "markroad:1504904268:4169733475:1801404202:2698375750;remsel:2627257517:3964655683:4190485265:313704754;"    \
    "arrowmark:1101392133:4049074283:968523966:4207836202;remsel:1064062488:3916571811:3061386359:4260970835;"  \
    "type:827263250:105881213:2836256350:1427241464;groupon:1522964807:4203897178:4193132060:4280090330;"       \
    "subgroup:2899332397:2736408504:1873283273:3762213216;type:3230087149:619850601:4266233630:1029647046;"     \
    "merge:4058166290:4186838495:1895555929:3955348238;"
const char* const kGroupEditsRowByCode =
    "groupon:2776910821:1782693159:880133912:3537169576;groupins:2050580387:2837050416:2007724958:2755027247;"
    "keydel:19917299:3737061199:2572718727:3507931572;sortgroups:2262058827:2605088142:1517921105:2593935805;"
    "keyins:1371373324:3546340379:2925749676:3849493239;keyins:2814068113:661336763:753047770:480609144;"
    "ungroup:2281659487:190317093:3306425800:1003881427;remrows:1706080261:1212944443:2411236235:970203900;"
    "remrows:4165192911:268950012:2362623020:1623964004;groupon:1861772076:3421995746:2267659254:3994289907;"
    "groupins:2685776854:3688221434:570403789:3615408177;keydel:287970563:3874386933:1752300222:1699734428;"
    "keyins:1255077121:518113911:3071583244:3360116391;groupins:2340257719:576802418:976148923:3261306357;"
    "keyins:915889185:150640044:2129722421:1409223077;groupins:817490312:608783827:3790298048:405115674;"
    "keyins:4008901521:3256360987:2955511210:1121200048;keydel:4073197913:2419060038:699860622:1587316978;"
    "ungroup:391017551:2570526147:2498327806:3011721654;remrows:3986697169:1553900969:124512927:4231903442;"
    "groupon:162254314:1020459979:1780533991:3545283313;keyins:26672889:4091317217:1853545756:223828988;"
    "ungroup:1443647782:1177002452:93138086:3119238559;remrows:4198139705:316918464:4126592993:2072801303;"
    "remrows:1152675962:3167918526:4294634084:11750178;groupon:3716710551:733849640:1303404876:2614146145;"
    "keydel:3430084281:4248859475:1614372552:3352036998;keyins:204117808:3498274954:606797591:1778021600;"
    "contract:3775886913:3216105484:3146068328:1835338900;subgroup:3082364814:240393317:1156306255:4255161584;"
    "keyins:3096313691:2172518554:337349239:2533668504;keyins:2295350593:161514112:3297141748:2976817547;"
    "keydel:2871403519:992598689:3728083579:3222424850;keyins:243208334:4096578896:2923996697:4078077288;"
    "keydel:1998922924:298554170:3255024454:3982046431;contract:119559201:570908753:3843098807:3421807228;"
    "expand:1456219717:2366560365:1562940082:2187238336;keyins:2259191369:1554877634:3178590495:1887932097;"
    "keyins:174666816:1553506756:1711846133:3695744113;keyins:3136367067:2482834653:1878224406:3751279097;"
    "contract:3744682415:204512536:2078953458:4278308631;ungroup:1974914024:3151420637:3421880992:2928313980;"
    "settext:2912628958:1523872633:2125404588:2332173955;insrows:623401036:1316992642:2040236373:2610305990;"
    "insrows:1795490861:2458395682:3273300259:1470121816;remrows:2330426835:3175665194:263703513:3495553602;"
    "insrows:3723688313:1443096138:489361959:1393520734;groupon:987211904:3518680586:20129395:2326570873;"
    "contract:2017791191:1235004314:3424730787:692239911;groupins:2217379919:974955873:4008510066:199290031;"
    "ungroup:3721176739:4244839069:2245853109:76305442;remrows:406064514:1476754889:2368137506:3672632883;"
    "groupon:1521682183:510331628:871602425:1140523847;keyins:3276666188:3905306124:2998836117:4284105449;"
    "keydel:3314536002:1096189961:3862735012:2224229435;keyins:4067701726:559669388:72864298:3546354500;"
    "keyins:2249036120:3966779102:1251655208:920129489;keydel:1630433110:1119429049:151533368:2510280401;"
    "contract:890271026:1372519905:112244221:3827763342;sortgroups:3828067780:2157403729:128093542:339530645;"
    "groupins:792255577:1667962184:3279658290:757523763;keyins:3945727796:1250523539:814319594:353191099;"
    "groupins:3070125362:3482237856:893317154:3497552870;subgroup:848283565:455513480:3465723249:3767898036;"
    "keydel:1476177369:3912807829:3887997179:475421887;keyins:2019978926:27097147:662101050:329572025;"
    "ungroup:3074996374:2338184588:2712338162:863430799;groupon:1586190024:1849855291:3770457401:688863361;"
    "keyins:3764713857:4211241814:542184273:2061921570;groupins:3919314472:1812074005:274293568:2857252848;"
    "groupins:1405163743:2483017512:1555651486:3792779573;keyins:778943169:1283919026:1370936276:1501953155;"
    "keyins:3125569235:1078530589:2318182604:339223605;subgroup:34745971:539888157:2052824652:4024741067;"
    "ungroup:1559207497:4036105414:648058662:3901738531;settext:1895872436:2911391716:4032132905:3551205212;"
    "insrows:1345700166:407323690:2285254680:2264178180;insrows:1786227936:3837965078:3704453529:1821396022;"
    "insrows:2238604467:1331525673:1048909465:684921844;remrows:2780274607:1549264138:890189374:2090248892;"
    "groupon:1995066493:2917350307:1996311588:4253634015;subgroup:4130897856:4132745495:4117838581:1009664732;"
    "contract:2536931149:3087025112:1347035223:3150158187;keyins:1668082761:2120427208:4019816048:360461639;"
    "contract:2685277025:1948499494:1772078084:3117331621;keydel:1739587848:2252937359:1705867165:559094324;"
    "keyins:2054448771:1793064447:3190581343:4010018719;keyins:711672723:970990121:4207179690:1801512142;"
    "expand:717236649:3058282448:3918704662:639488295;keyins:902260347:1185150616:974103380:2225854958;"
    "keyins:3941823485:1862094729:248304606:3346998252;keydel:1041343921:567419236:1136398152:3291275554;"
    "contract:1517075902:365888171:957838989:464911906;keyins:135999504:3998777406:928549343:1294572657;"
    "ungroup:3786590048:2191603521:4073337025:356226242;filteron:1504753920:1885352317:2716610669:3597208926;"
    "groupon:4162535454:3488716702:3473560207:3240904416;keydel:2343859708:1322192833:461325730:892113098;"
    "groupins:2509857488:2895585845:2668025855:15519771;keyins:2794570184:2414546394:2141277913:30885749;"
    "filteroff:1841899023:3658021980:2292407715:1941176130;keydel:3374501061:1438398561:914796769:896494007;"
    "keyins:3586405073:1599372888:4168085322:2457204459;contract:1934719621:1405616176:1322678724:3582950084;"
    "keydel:90016309:944279600:3958599946:4244560302;keydel:1724608086:2718147517:396140400:4103282684;"
    "ungroup:934229233:2049010031:4075554989:261768677;settext:1782203094:1279557981:3767159306:948957473;"
    "filteron:2363646075:4201565634:529518431:357812760;insrows:2973870998:2853106105:256848483:2500724555;"
    "filteroff:1874407177:4042523660:3528855274:2728278953;filteron:2339740618:1497349256:1957306432:3491048517;"
    "groupon:576551044:684763947:2325044810:1250411698;keyins:2225116135:2108824684:817492418:1966038904;"
    "groupins:1230507114:1301474160:2781107012:150659570;sortgroups:2534250291:1714868326:3013437274:1111297887;"
    "keyins:3710039908:3587538407:4217896366:245496218;keyins:1528448684:3322949326:2657379696:1710062547;"
    "groupins:3684142766:850140445:1474696880:2677323071;keyins:110186406:3043902705:968953715:4028598876;"
    "keyins:3128925044:3200203279:4033685681:3655255319;keydel:2321300987:1748544163:2625389642:3373685800;"
    "keyins:2234755879:275348257:796215120:3178908031;keyins:3625765362:980908736:2234385763:1611186774;"
    "ungroup:3270991333:423587334:3399555834:1345433482;insrows:18259178:2621405504:3016518400:1102755914;"
    "remrows:4272660040:465975710:1685483134:2348922398;groupon:1611925969:3197135309:2622533604:480363893;"
    "groupins:1097127066:2530156183:4185206973:3456032294;keyins:2524742640:1817388512:2776080164:3066061875;"
    "groupins:2990558291:59206137:1495289539:451639810;filteroff:694946655:3042144800:4162441462:544391098;"
    "subgroup:585576542:1928112169:2168076491:3134906971;contract:2809625745:442148736:613522477:1264764256;"
    "keyins:4024673984:3814885902:3718940988:983120951;ungroup:2931920886:15550576:2996784633:3329272271;";

// A sub-group level removed while a filter had emptied the view (its
// fixed row given up) wrote the level's values into the header row.
const char* const kGroupEditsLevelUnderEmptyFilter =
    "groupon:2549993405:2157668922:2007989063:2721731774;subgroup:2531427079:3224614965:1372655154:983649036;"
    "filteron:3808316123:2567295101:1024634689:2974535672;remlevel:3795525959:2828633664:2600608866:2490008087;"
    "ungroup:3303987182:678391311:1845854816:1806572453;";

// Every row marked and removed until the title row is data, then a filter
// that shows none of the rows left.
#define FILTERED_TO_STAND_IN                                                                                  \
    "select:2992811220:1994202740:283468587:989400710;remrows:3055975561:2228494786:533739719:739929909;"    \
    "remrows:1057468493:438667483:3693791921:1240033649;select:995395021:2374352296:4156102094:3616495149;"  \
    "remsel:533320336:1003401116:1199084778:393231917;select:521166154:4025201800:191348845:3935950435;"     \
    "remsel:2573844030:272884842:3650592889:1310077466;filteron:3897826499:1222450249:2762927278:262150548;"

// Every row marked away and the rest filtered out, once the title row was
// data: a click on the one row the platform keeps in view marked it, a mark
// that a row of the user's takes once the rows come back.
const char* const kClickOnTheStandIn =
    "markroad:4131348636:1690427900:2772004255:128684763;remsel:1986547173:2633267563:1178857334:3501734054;"
    "filteron:1678357591:479563183:2006774344:3467007397;keymark:1474978075:2777102048:1505889363:2347307962;"
    "filteroff:0:0:0:0;remsel:0:0:0:0;";

// Each with the mix it broke in.
const std::pair<const char*, const char*> kSequencesThatOnceBroke[] = {
    // Cells past a lowered column count, which should come back when it
    // grows: a column put in wrote over the first of them, one taken out
    // left them a column too far, and a row taken out, shown or hidden,
    // left them to the row that took its place.
    {"rows", "colcount:1685565928:2892069632:3164471585:378515764;inscol:223470262:2290729591:2900329592:3672233795;"
             "colcount:2495081529:2369828540:440997149:1539588786;"},
    {"rows", "inscol:0:0:0:0;colcount:0:0:0:0;remcol:0:0:0:0;colcount:1:0:0:0;"},
    {"rows", "colcount:4275734534:2379920844:2067724008:3856939651;remrows:3782134896:1980575571:2019667992:3788589657;"
             "insrows:1142043021:1163180705:4262251090:4254382116;colcount:3442440413:1821510236:1087119908:3709927630;"},
    {"hidden", "colcount:0:0:0:0;hide:3:0:0:0;remrows:3:0:0:0;unhide:3:0:0:0;colcount:1:0:0:0;"},
    {"groupedits", kGroupEditsRowByCode},
    {"groupedits", kGroupEditsLevelUnderEmptyFilter},
    // A stream loaded while the filter hid rows left the rows moved up
    // holding their texts where the stream had blank cells.
    {"select", "filteron:3581593330:783916649:2999097497:2597191727;reload:1142062041:3902588326:2961357910:14506891;"},
    // A row hidden by hand stayed at its place while grouping sorted the
    // rest, inside another value's group, and took that value at UnGroup.
    {"markroadsdisplay",
     "hide:2666970183:2822765897:572922976:2812592113;group:3414351475:4230738446:782110998:2626688666;"},
    {"groupedmarks", "hide:66826617:2626561896:2577101516:2348636108;groupon:1671923142:3178771503:435598926:1052266527;"},
    // Every data row hidden by hand, the filter took the title row for data,
    // and so did a sort once one of them was shown again.
    {"hidden",
     "remrows:1840566486:4011799340:2701575071:995047274;remrows:430003847:422919520:3093306940:3881989711;"
     "hide:3702160698:2981734334:1007432921:600279657;filteron:4292033471:661708951:3044726132:3213430227;"},
    {"merge",
     "insrows:2823994185:3450800619:921853518:985205214;remrows:3776143967:2765280032:2544752503:2841040656;"
     "inscol:3844621673:3925237084:3990625487:1802750074;remrows:2320104869:3941571897:2613239199:171846946;"
     "remrows:2533094365:3911235663:224294893:3519576988;settext:388137818:186836176:1538630406:1697159590;"
     "hide:2870872317:1932850054:850519979:130430649;hide:1870547708:1924208546:1556613754:889272268;"
     "unhide:3617792876:2866148358:3977832417:2974775394;sort:1488764603:294631265:895511395:418965773;"},
    // Every data row hidden by hand, a load dropped them and left the
    // title row to the loaded rows as data.
    {"markroadsdisplay",
     "refill:2266839685:3296728744:1265659944:1632540269;hide:4113341066:1142199901:2073585572:1384576862;"
     "reload:822191774:4264250698:1697737219:1200532909;sort:875906301:1144040234:945404866:2894943605;"},
    // With persistent marks a load moved the marks of the rows in view up
    // over the hidden rows it dropped.
    {"persistent",
     "filteron:3581593330:783916649:2999097497:2597191727;select:2666970183:2822765897:572922976:2812592113;"
     "reload:1142062041:3902588326:2961357910:14506891;"},
    // Rows of a group whose header was hidden by hand, marked and removed,
    // left the hidden header's node spanning them.
    {"groupedall",
     "reload:2523686380:138273918:3184950014:1234914520;settext:2741383688:3775939275:614197959:2895720420;"
     "groupon:1788693076:372059952:1936569212:3983188714;hide:3012767630:1646176399:1771748067:774408624;"
     "markremove:292616363:2198775353:2367629269:4144916715;"},
    // A row put in under a group whose header was hidden by hand stayed
    // out of the group's node.
    {"groupedall",
     "groupon:2004153703:121420400:3861179856:2201372612;"
     "ungroup:3405113856:2622578770:3155670985:1896908550;hide:263531778:3577450510:4098774702:1021518146;"
     "remrows:3469421448:2441366605:2135152092:1442557097;"
     "reload:541570762:1582300143:1282917365:3220989868;"
     "select:4266931888:2805984206:2099531173:3833185914;"
     "groupon:4013885108:531927719:3361515245:1169728961;"
     "markremove:3105081161:3392534363:3463908709:3692637181;"
     "remrows:1307896122:3073584968:1951986086:3574875313;hide:1537011847:63215933:3725826375:2176066802;"
     "insrows:2997617737:2935468729:2076649005:360507320;"},
    // A renamed sub-group header was thrown away when its level was
    // removed, and when a new grouping ended the old one.
    {"groupedits",
     "remrows:2007195748:1448985773:4121905864:4088854820;groupon:2316783263:3015763997:99249645:850814269;"
     "keyins:1503691164:1368862106:1973417484:1434076616;groupins:374760029:1839128133:3591390357:2395061388;"
     "keyins:1898388716:2030954352:3924388077:2683978317;groupon:1192510848:2469228204:644794424:682233120;"
     "subgroup:2782454414:1304859587:522103101:2850174803;keydel:4022233007:2929459153:2861097034:1647674660;"
     "settext:2509025400:3969505542:844035016:2378899270;remlevel:3199219161:3206071142:535368249:2485702455;"},
    {"groupcols",
     "remcol:3685740954:2530586477:3846245787:1179046313;inscol:367368647:2525291174:655314650:361109547;"
     "movecol:2147495151:1194701334:1208625326:1817852152;inscol:654641566:2624285048:1017138522:2658492925;"
     "groupon:1215931411:1460900288:279112531:975454142;subgroup:1679057377:1943765298:2257823349:3323244188;"
     "settext:3106564905:2585061272:47160609:3205036699;groupon:2942564005:2243737557:95729069:2812288569;"},
    // Every row hidden once the title row was data: the one row the
    // platform keeps in view became a row of its own when rows were put in,
    // shown again or grouped.
    {"select",
     "reload:1778886403:2321861504:214548472:3287733501;remrows:1057468493:438667483:3693791921:1240033649;"
     "select:995395021:2374352296:4156102094:3616495149;remsel:533320336:1003401116:1199084778:393231917;"
     "hide:320936676:3686429864:156636178:3243053281;insrows:3319367325:1623171979:3030881725:341991419;"},
    {"moves",
     "remrows:1752596117:4249220625:2896438891:649963222;remrows:3692470019:185145226:1400297979:2297403818;"
     "select:1410873043:2186087609:3292520041:3979815491;remrows:319727804:975830179:3072172621:4103157702;"
     "insrows:506218525:793315842:1344033465:908283065;remrows:1409904018:3753106113:1624968751:1645587328;"
     "moverow:685539392:830676966:1576342602:3632458619;remrows:1424659968:1929256114:3777070551:4189343592;"
     "remsel:55316594:1977455143:765701086:3201325422;hide:1609895135:2321036195:2287733833:1842246740;"
     "unhide:2367879821:1571936871:944351158:1924003120;"},
    {"groupedall",
     "reload:1576423590:3481625492:2213283002:3693665835;groupon:1588610746:2429036935:2291502360:2114945176;"
     "markremove:1113333367:3784984787:1403727098:4137981353;ungroup:2169501402:2267594468:3202602248:283620699;"
     "hide:2342780805:4003399969:2605049855:1870167626;groupon:20925288:889230297:2874010877:1261926287;"},
    // One empty cell copied as text and pasted left the cell it landed on
    // as it was.
    {"groupedall",
     "reload:1576423590:3481625492:2213283002:3693665835;groupon:1588610746:2429036935:2291502360:2114945176;"
     "markremove:1113333367:3784984787:1403727098:4137981353;ungroup:4074634701:2495307600:1024899519:1086541303;"
     "insrows:4213705480:15394248:669908523:1732412395;hide:2459860312:633803328:514054797:3656902255;"
     "refill:449407838:1467233255:960548155:3818797858;settext:3975195072:2904929616:3985707612:995157433;"
     "filteron:1776362880:2933333641:598293978:3104442596;settext:1234794967:258902254:4111251527:2738098413;"
     "groupon:1189886434:1077871591:1750889856:1831773259;insrows:497472073:3369591871:1162011961:3922877248;"
     "grouppaste:1625017359:2699581521:113938423:58543742;"},
    // Rows a paste added after the last group took its value when the
    // grouping ended, and a sub-grouping took them into its last sub-group.
    {"groupedall", "groupon:2:0:1:1;grouppaste:0:0:4:98;ungroup:0:0:0:0;"},
    // A sub-group level removed wrote its last value into a row a paste
    // had added after the summary row.
    {"groupedall",
     "reload:1516995660:2159584692:2533275325:3800039369;refill:3234150971:4050634276:2462986444:1622419039;"
     "groupon:3983154616:1740463779:3462501774:1419490384;subgroup:3547917176:177144074:3908904677:1095537523;"
     "markremove:1068441086:4224034106:2400531009:2333800592;grouppaste:3048112356:3013392772:185217350:3884137211;"
     "remlevel:3846517854:375176379:100859258:409901409;"},
    {"groupedall",
     "groupon:1702152612:112575333:461130488:121575445;reload:3708884016:3229269814:3208863008:1837441277;"
     "insrows:521166154:4025201800:191348845:3935950435;reload:694146299:839363226:4031736043:2496917590;"
     "groupon:2796541534:300742822:170439343:2088836327;keydel:615309929:830793910:3998670080:2746463574;"
     "groupon:3316479383:3164581134:3899039423:710413845;keydel:2950892924:59921539:1833138616:1006577496;"
     "grouppaste:2649042862:3248435766:4075994063:1707727431;subgroup:3973704206:2390807245:874070159:3932499353;"},
    // Every row hidden by hand or by the filter once the title row was
    // data: the cell editor opened on the one row the platform keeps in
    // view, a text the application wrote there was emptied when the rows
    // came back, and Down there added two rows.
    {"markroadsdisplay",
     "markroad:2137022764:1011079684:3526928194:2206920747;remsel:1678357591:479563183:2006774344:3467007397;"
     "hide:3933669164:1432948056:851401213:2612385875;settext:3697360323:204675398:985869475:1922337774;"},
    {"select", FILTERED_TO_STAND_IN "settext:0:1:5:1;filteroff:0:0:0:0;"},
    {"select", FILTERED_TO_STAND_IN "settext:0:2:3:2;filteroff:0:0:0:0;"},
    // A level sub-grouped over a merged area of the grouped view and taken
    // away gave a covered row the area's text.
    {"groupedsub",
     "groupon:2836724101:3035395157:4243103828:3536773699;merge:1863590278:1406646058:1516502175:1520823161;"
     "subgroup:1007797071:3020943441:2906711641:1144194502;remlevel:937021854:2841257416:1571392528:2544117443;"},
    {"handroads", kClickOnTheStandIn},
    {"handroadsdisplay", kClickOnTheStandIn},
    // The edit refused there was still asked for once rows came back: a
    // grouping opened the editor on a header, whose text the Delete key
    // then emptied.
    {"groupedmarks",
     "reload:1415422092:1776514060:2222883065:1511779687;groupon:932852281:1311759911:4131155647:3619555582;"
     "markremove:1346856509:2115593816:1522068978:2924870711;ungroup:3499571456:2735143426:1688941076:4205941124;"
     "groupon:1544126014:156632278:778111947:2794474318;filteron:1520919437:2841355316:326538401:359522939;"
     "ungroup:2120385801:899838758:867338405:3313673265;settext:901821511:2610089385:819232230:295504650;"
     "settext:1995560866:4280064275:375898740:569203696;group:3034245104:2376985547:2348905505:2457106990;"
     "refill:2016157175:37873046:810636250:2600046142;groupon:1552514774:3862857346:3349712567:4147497820;"
     "keydel:2589140524:3393068626:257617821:2616381920;"},
    // Two clicks on a cell control made a double click, which asked for the
    // cell editor there: refused on the control, the request stayed, and a
    // grouping that put another cell under the current one opened the
    // editor on it, unasked, where Escape no longer closed it.
    {"controls",
     "remrows:3148203039:2909078543:3617890697:2842629478;remrows:693659273:735842302:1434516052:2485345040;"
     "remrows:4018266926:2445967585:2485897392:1501819150;groupon:3766384466:1983173880:3462443022:1253591145;"
     "remsel:4273829149:3646675853:881522949:2224324679;ungroup:2841913755:1225038109:3795282838:1963384686;"
     "insrows:2294826583:883082876:4215691227:4190245555;inscol:2728069394:1102575500:1818903905:667007299;"
     "inscol:461878888:3653368114:208496566:305558220;insrows:2332020583:3084514250:1362192435:910640967;"
     "insrows:177551488:3833183135:1596535051:3786181156;inscol:3213853210:3654014595:3010230904:3141482018;"
     "filteron:1341968387:2875239662:702366861:2211224026;settext:255203358:3197702574:4161758749:3892927315;"
     "remcol:3398187204:1355593382:1424564068:1247964128;remcol:1205591986:3404680088:1873124062:2117563915;"
     "remcol:2052182238:7585931:171566158:1722401429;control:4214097177:4172555573:4219323565:1547303148;"
     "control:2491598197:2901596362:3013035747:1749803785;inscol:3343174071:945209471:3995252029:1165983088;"
     "remcol:3014735047:2380942548:2706125197:355493861;groupon:4084877070:3478228008:1717338151:4265026662;"
     "ungroup:2765029827:409385453:1208601481:2394458640;remcol:475182383:1208132860:1267897850:3510417408;"
     "insrows:3906614254:3693380182:1946842413:3685340365;control:1240516283:1448294976:2469124335:3718103416;"
     "control:2818558397:16240572:2831215689:2221064599;control:3816412901:3497610654:1160661498:2532114872;"
     "groupon:866493504:2626981945:4078940416:1623208678;keymark:2499922973:2313996905:2222197358:3967521290;"},
    // An item of a radio group clicked showed as chosen while the cell's
    // text, which sorts, filters and saves read, kept the item before.
    {"controlsdisplay",
     "control:794921487:111352301:4000937544:2360782358;movecol:3496697875:352595000:4072017362:1573428609;"
     "control:3206757501:1061618149:1853440609:288382866;"},
    // A block pasted as text past the last column of a grouped view left
    // without a data row: the rows it added were too narrow for the model.
    {"handroads",
     "markroad:2830515224:1761929497:1972818735:2076714242;remsel:711888409:1034378400:1273994751:197256744;"
     "filteron:1115986805:2789847389:1045517581:681992165;inscol:1577409233:1103875444:3627096051:909603236;"
     "type:141680887:189475388:3304998207:3113874248;hide:4263021537:3045675349:3818329497:3794078032;"
     "type:227060145:814083048:2770165874:1741176617;groupon:880033828:1623700692:316372435:870867944;"
     "reload:1902855682:3861254044:3815592847:3179738709;groupon:2872486112:569040896:2542068104:3170195214;"
     "shiftmark:529218035:2255808739:3573954649:1625274962;filteroff:908730864:25286580:392693253:618659525;"
     "insrows:1224530761:2611760638:3433544746:3436407657;filteron:3937792211:3900307617:3468652376:568515051;"
     "groupon:2971881798:3896678575:2858526319:2935305747;filteroff:738078205:1368597180:3811424063:2463919054;"
     "remsel:104223538:3220195038:1630937010:1740061836;subgroup:4065689704:584077935:2874739427:2867121409;"
     "remsel:2131066318:1066208174:1292532046:1044028940;copypaste:3926183215:2666677471:580159981:4046762015;"},
    // An area over a data row and the header below it, the data row marked
    // and removed: the area handed the row's text on to the header, which
    // renamed the group and gave its rows that text at UnGroup.
    {"handfaults",
     "markroad:1729387572:2144919019:2491063020:3952923605;remsel:1232380090:1044176273:3691733917:3075110750;"
     "filteron:2292375451:3261927036:1506120994:4191721000;openleave:2466143080:2018518651:2926152870:3141460661;"
     "groupon:3757758894:2728549715:541241604:2756085627;ungroup:3353574061:1124888983:3083724623:2221410155;"
     "openleave:2475033723:3265251870:3862047954:1510557251;filteroff:719972311:3124207235:2421025034:2819997787;"
     "type:1801499367:465164265:717492615:1133575975;hide:2692344356:263564661:2422368114:3988483741;"
     "groupon:1507476446:3746682244:2414943138:3353905562;markroad:1211946082:2665631732:213205922:754006908;"
     "subgroup:2550091325:2748738542:4089667954:2251751924;keymark:382717496:3114822980:1218681900:3764387308;"
     "merge:574246816:1196319561:1094440988:766661762;remsel:3766848111:809470471:1798263259:4122411409;"},
    // A list written again over a grouped view whose merged headers a column
    // put in had moved: the rows written where headers stood kept their
    // areas, hiding texts of the list, and a grouping then merged data rows.
    {"controls",
     "remcol:660309159:2133159737:3780107185:3022538997;inscol:324555232:540397251:789296087:4264574205;"
     "groupon:132839887:1043583351:996854992:2059468220;inscol:1188709149:698021055:325507861:2918438042;"
     "refill:624015620:766818453:3015153480:3303404051;group:1435304934:740960234:3626136228:3558088025;"},
    // A button double-clicked in a grid that edits its cells: the double
    // click's second press opened the editor of the current cell, another
    // cell, which the button's press had not moved.
    {"controls",
     "insrows:3161338423:2035841521:1288085802:1499662612;control:3766834044:454125031:1089125312:1129255991;"
     "keymark:945445444:2128388382:2883766324:3674137556;insrows:4258375010:404157627:204088050:3737445092;"
     "merge:183473898:830717116:2721822924:1441665046;remrows:224682392:3503936686:2598956780:1947483627;"
     "control:3056323872:2651974864:693737670:1856953142;remrows:1573395385:2089247072:1524549806:1028262617;"
     "remcol:2618462641:2598141149:2133536591:3145526265;groupon:2981392598:232416413:2329809403:560539061;"
     "remsel:2226314162:3852521552:340289458:873514019;insrows:3548620232:2683616399:3787175975:2780212866;"
     "inscol:4072528791:2210891014:2296429080:1133126144;ungroup:3439841440:1419021734:2347715114:3622779711;"
     "control:1840146426:3010118056:3713798719:3363993151;control:2274385359:3987925096:3841557994:218588498;"
     "sort:2105777832:3740682905:3750247620:3903031217;controltwice:3055245817:2563616694:2952875233:4207307744;"},
    // Filtered, grouped, sub-grouped: the sub-grouping tested the filter
    // again on the grouped view's column 1, which grouping had made another
    // column, and showed every row the filter hid.
    {"groupedits",
     "filteron:533320336:1003401116:1199084778:393231917;groupon:873137822:317694427:1083730830:653424115;"
     "subgroup:694146299:839363226:4031736043:2496917590;ungroup:3936095732:2874333390:1984929937:1137820839;"},
    // A sub-header renamed to nothing and an area merged across the
    // sub-grouped column of a data row: ending the level, or the grouping,
    // wrote the old value into the area, and the row kept it.
    {"handfaults", RENAMED_OVER_AN_AREA "remlevel:1414820585:2040437377:299578583:3656009907;"},
    {"handfaults", RENAMED_OVER_AN_AREA "ungroup:1:1:1:1;"},
    // Groups emptied by removals, then a sub-grouping with no filter on:
    // their headers went out of view, and the marked one under them lost
    // its mark.
    {"handfaults",
     "filteron:1215081907:2747643392:2659420266:1917668382;sort:1990391876:999149193:2755609654:2157809116;"
     "filteroff:2666822159:1018375239:1460254223:3228506871;groupon:1350718317:701510456:585366897:2615051755;"
     "remsel:1304212133:70315775:2496278652:44200789;openleave:3482866634:2694005357:1287793287:1206044287;"
     "remsel:2459171643:3172004824:2461704340:1767273718;subgroup:2555739561:3811787441:950376444:2966198508;"
     "openleave:2624122184:3299941842:904620137:1758726131;"},
    // The editor left open on a sub-header near the bottom of the view, the
    // view scrolled on to the row below for a click there: the editor stayed
    // where its cell had been, took the click, and the row was not marked.
    {"handfaults",
     "sort:1990391876:999149193:2755609654:2157809116;groupon:1350718317:701510456:585366897:2615051755;"
     "remsel:1304212133:70315775:2496278652:44200789;openleave:3482866634:2694005357:1287793287:1206044287;"
     "remsel:2459171643:3172004824:2461704340:1767273718;filteron:1017722710:2042976239:326443390:1660540322;"
     "subgroup:2555739561:3811787441:950376444:2966198508;openleave:2624122184:3299941842:904620137:1758726131;"},
    // Shift with an arrow onto a group's header, an area across the row:
    // the range started again at the header, and the row it started from
    // lost its mark.
    {"handfaults",
     "groupon:1386734203:1531689621:3272464427:196189661;groupon:134441091:141106570:4058205481:3374976112;"
     "shiftmark:1840566486:4011799340:2701575071:995047274;"},
    // Shift+Down from an area two rows high: the step to the area's last
    // row started the range there, and the area's top row lost its mark.
    {"handroads",
     "reload:182628991:126062615:816344371:1660096822;insrows:2542820670:991885104:2044042968:393044563;"
     "groupon:3562248765:2092113667:2687232969:2567687991;insrows:2289429380:4193495483:2603933450:3798864527;"
     "keyins:2995235788:2910720298:3088728342:1653658018;merge:1135122301:4119237585:3853281021:2724826058;"
     "ungroup:469219515:3515832213:906833461:266606874;shiftmark:4050133135:576600088:3656412251:4248668882;"},
    // A Shift+click on a summary row, an area across the row: the range
    // shrank to the area alone.
    {"handroads",
     "groupon:1340794484:1583880191:2673275071:3785131891;insrows:1098471274:326466153:2432180834:3181488311;"
     "hide:3782799831:676962374:655794457:500240250;shiftmark:1420783739:1097184590:3083116185:2753540921;"},
    // A button at the top of an area three rows high, its face drawn in the
    // area's middle row: the click on it marked the list's first row.
    {"controls", "control:0:3:0:1;merge:1:3:0:2;control:1:3:0:0;"},
    // A row pasted after the last group, outside every one, keeps its
    // value in the column a later sub-grouping folds; marked and cut, it
    // loses that value with the rest of its cells.
    {"handroadsdisplay",
     "markroad:3353281538:400678145:652743138:2246062546;remsel:2470875289:2756013184:3773383129:1708046323;"
     "filteron:2136274994:6205811:3749785420:3185945991;keymark:1217608131:877106324:3751115766:1400185248;"
     "type:2711434606:2809633287:1445231503:1011952284;remsel:3645315209:1254596668:2731885651:3440166530;"
     "groupon:3922711341:52431480:1169079042:917878622;reload:4237195338:29253955:1686983797:407752580;"
     "keymark:2754567470:3009422781:2506388178:2472073649;filteroff:341629389:2603227821:2080022954:910751512;"
     "remsel:2204175918:2654702727:2032428126:1338972652;remcol:2803271210:427177065:4227301219:1302431296;"
     "groupon:3528764740:1069397229:1551911989:3390431863;remsel:2537252892:343043887:289153033:673501403;"
     "filteron:1325095133:1261294584:3668634877:820932711;inscol:1851056862:2075523967:3567452479:3410104634;"
     "reload:2664512771:3571416275:3637799650:3863878743;groupon:293526639:1427005550:73126696:443449979;"
     "type:3303997564:812785608:3391857205:3957305735;remcol:2347710677:2300510320:3700801868:1648933745;"
     "filteroff:3724410792:2841249056:1442503367:4170637421;filteron:3265914336:2351395554:2660820256:3943383171;"
     "inscol:3555381663:609826324:4120546280:3824220344;copypaste:1539735450:2190207792:1563846683:3580868290;"
     "type:3227785949:3318669999:915901276:2522399025;subgroup:2635083397:2532962507:1348006517:3410266945;"
     "markroad:1454117067:503037282:1159936047:1796090472;"},
    // Text typed into an area two rows high from one of its covered cells:
    // the editor stood over the top-left cell alone.
    {"handfaults", "merge:1:1:1:1;type:1:2:5:1;"},
    // A click on the lower row of an area two rows high made that covered
    // cell current and marked its row, not the area's.
    {"handroads", "merge:1:1:1:1;keymark:0:2:1:0;"},
    // A text typed into the first row in view, the view scrolled to a row
    // further down and that row clicked where the editor had stood: the
    // editor, left there over another cell, took the click, and the row was
    // never reached.
    {"sortedvalidate", "insrows:1:2:0:0;insrows:1:2:0:0;insrows:1:2:0:0;insrows:1:2:0:0;insrows:1:2:0:0;"
                       "insrows:1:2:0:0;insrows:1:2:0:0;insrows:1:2:0:0;type:0:0:4352:11;"},
};

TEST_F(StringGridTest, GridModelReplaysSequencesThatOnceBroke) {
    form->Show();
    for (const auto& [name, sequence] : kSequencesThatOnceBroke) {
        const auto mix =
            std::find_if(kMixes.begin(), kMixes.end(), [name](const TMix& m) { return m.name == std::string(name); });
        ASSERT_NE(mix, kMixes.end()) << name;
        EXPECT_EQ(TModelRun(form, *mix).Run(ParseSequence(sequence)), "") << name << ": " << sequence;
    }
}

INSTANTIATE_TEST_SUITE_P(Mixes, GridModelTest, ::testing::ValuesIn(kMixes),
                         [](const ::testing::TestParamInfo<TMix>& info) { return std::string(info.param.name); });

}  // namespace

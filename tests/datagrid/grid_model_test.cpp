// A list grid over a query of the service orders, driven by seeded random
// sequences of keys, clicks, title-click sorts, filter-row filters (through
// the statement or in memory, the row reached by Up, a click or code, over
// text typed or not), filters set from a tool button through OnFilterRecord,
// re-queries, finds, typing (Chinese, beyond the two-byte range, quotes),
// pasting, cutting and deleting in the cell editor (by keys and by an Edit
// menu's messages), key values changed, edits left by every way a user leaves
// them (a key, a click, Tab, Enter, Escape, a title click, Insert,
// Ctrl+Delete) and by every road that reads the query again or moves it in
// code while an edit is pending (the grid's sorting through the statement,
// the filter row's apply, a re-query, TDataSet::Refresh, a find under
// DisableControls), undo in the cell editor (Ctrl+Z and an Edit menu's
// messages), the application making another column current (SelectedIndex,
// SelectColumnOfField, a field's FocusControl) or changing the columns (one
// moved, one put in, all made again, inside the layout bracket too and of
// other widths) or freezing columns, writing another field of the record
// (a new price, posted with the typed text), switching the data source off
// and on, or giving the focus in code (to the grid, through the form, over
// filter editing) while the editor holds typed text, any of these changes
// made while the input method composes in the cell and before its commit
// (begun in the editor or on the cell), the
// filter row left by a click on a title, rows marked by clicks on the
// indicator and deleted together by Ctrl+Delete, and rows deleted, inserted
// (given the ids of deleted ones again, or no number where the number is the
// key) and changed (in letter case only, too) by another program between the
// steps, the record typed over among them; title clicks and re-reads come whether or not
// another program changed the record being edited. The seeds take turns over the grid's two ways of
// sorting, tables keyed by text and by an INTEGER PRIMARY KEY (whose ids
// SQLite gives again once the last row is deleted) and tables with no key at
// all (whose rowids SQLite gives again the same way), tables keyed by number
// and shop of which the statement reads the number (another shop's order
// taking a deleted one's number and rowid), columns wider than the
// grid, so that cells are reached by scrolling, and the always-shown editor
// and the one opened by F2. After every step the grid is checked against a
// plain model of the rows: the current record and column, the editor's cell
// and text, the markers and the order of the rows under them, every row's
// values, and the table itself, read through the sqlite3 library on the file:
// no record but the edited one changes, an order without a number keeps its
// NULL (never an empty text), typed text left any way but Escape is
// stored in the record it was typed over, Escape stores nothing, and a record
// another program deleted or changed is not written over; a footer counts
// and sums the rows; the marks stand on the records the user marked, and a
// re-read takes away only the marks of records that are gone (a record
// another program made under a deleted one's rowid or id is another); a
// bookmark saved from a tool button leads back to its own record only, and
// to none once the query is read anew or a filter hides it. A failing sequence
// is cut down to the shortest one that still fails, and printed with its
// seed.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <random>
#include <sstream>

#include "datagrid/DBGridVynFilterEdit.h"
#include "datagrid/DBGridVynSelection.h"
#include "platform/data/database_errors.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/stdactns.h"
#include "support/other_connection.h"
#include "tests/datagrid/list_grid_fixture.h"

namespace {

class TModelGrid : public TListGrid {
    SERVIORA_CLASS(TModelGrid, TListGrid)
public:
    using TListGrid::TListGrid;
    using TListGrid::StopFilterEdit;
    using TListGrid::MoveColumn;
};

// The table of orders keyed by an INTEGER PRIMARY KEY.
const char* const kIntegerTable =
    "CREATE TABLE 整数流水 (编号 INTEGER PRIMARY KEY, 品牌 TEXT COLLATE NOCASE, 型号 TEXT COLLATE NOCASE, 价格 REAL)";
// The table of orders with no key, as the loans are kept: rows are told apart by their rowid alone.
const char* const kKeylessTable =
    "CREATE TABLE 无键流水 (编号 TEXT COLLATE NOCASE, 品牌 TEXT COLLATE NOCASE, 型号 TEXT COLLATE NOCASE, 价格 REAL)";
// The table of a chain's orders, keyed by the number and the shop together;
// the list reads the number alone, so two shops' orders of one number look
// alike in it.
const char* const kShopTable =
    "CREATE TABLE 分店流水 (编号 TEXT COLLATE NOCASE, 分店 TEXT DEFAULT '总店', 品牌 TEXT COLLATE NOCASE, "
    "型号 TEXT COLLATE NOCASE, 价格 REAL, PRIMARY KEY (编号, 分店))";
const char* const kColumnNames[] = {"编号", "品牌", "型号", "价格"};
// How the table's reading shows a 编号 holding NULL, apart from an empty one.
const char* const kNullNumber = "<null>";
constexpr int kColumns = 4;
constexpr int kModelColumn = 2;  // 型号: edits go there; no title sorts by it
constexpr int kPriceColumn = 3;
constexpr int kRows = 30;
// Brands whose order differs between byte order and the local text order,
// and characters whose second bytes are one letter's code in either case.
const char* const kBrands[] = {"华为", "苹果", "三星", "小米", "apple", "Bird", "亂", "乊"};

enum class Act {
    Down, Up, PageDown, PageUp, Tab, BackTab, Click, TitleClick, Filter, Requery, Edit, Find,
    Type, Paste, Cut, Enter, Escape, CtrlHome, CtrlEnd, Insert, InsertCancel, Delete, OtherDelete, OtherInsert,
    EditKey, FindInPlace, FilterOverEdit, OtherUpdate, Mark, Refresh, Undo, FilterUp, FilterClick, FilterInCode,
    Remember, GoBack, ColumnInCode, ColumnsInCode, FilterLeftByTitle, FieldInCode, SourceOffOn, ColumnsInLayout,
    FocusInCode, Freeze, Compose
};

// A run's grid and table (see the top).
struct Setting {
    bool sqlSort = false;
    bool integerKey = false;
    bool narrow = false;
    bool f2 = false;  // the editor opened by F2, not always shown
    bool footer = false;
    bool keyless = false;  // a table with no key (the integer key's bit then means nothing)
    bool localFilter = false;  // the filter row filters the records in memory, not the statement
    bool partKey = false;      // a key of two columns, the statement reading one (no other key's bit then counts)
};

Setting SettingOf(unsigned seed) {
    const bool partKey = (seed & 128) != 0;
    const bool keyless = (seed & 32) != 0 && !partKey;
    return {(seed & 1) != 0, (seed & 2) != 0 && !keyless && !partKey, (seed & 4) != 0, (seed & 8) != 0,
            (seed & 16) != 0, keyless, (seed & 64) != 0, partKey};
}

std::string Describe(const Setting& setting) {
    return std::string(setting.sqlSort ? "sorting through SQL" : "sorting in memory") +
           (setting.integerKey ? ", INTEGER PRIMARY KEY"
            : setting.keyless ? ", no key"
            : setting.partKey ? ", a key of number and shop, the number read"
                              : ", text key") + (setting.narrow ? ", narrow grid" : "") +
           (setting.f2 ? ", F2 editor" : "") + (setting.footer ? ", footer" : "") +
           (setting.localFilter ? ", filter row in memory" : "");
}

struct Step {
    Act act;
    int a = 0;
    int b = 0;
    // A composition's change, made while the input method composes.
    std::vector<Step> during = {};
};

// Typed text: plain, Chinese, or beyond the two-byte range, with a quote.
AnsiString TypedText(const Step& step) {
    const AnsiString number = IntToStr(step.a);
    return step.b == 2 ? "王'" + Utf8ToAnsi(Utf8(u8"\U00020BB7")) + number : "t" + number + (step.b ? "改" : "");
}

std::string Describe(const Step& step) {
    switch (step.act) {
    case Act::Down: return "Down";
    case Act::Up: return "Up";
    case Act::PageDown: return "PageDown";
    case Act::PageUp: return "PageUp";
    case Act::Tab: return "Tab";
    case Act::BackTab: return "Shift+Tab";
    case Act::Click: return "click row " + std::to_string(step.a) + " from the current, column " + std::to_string(step.b);
    case Act::TitleClick: return "title click on column " + std::to_string(step.a);
    case Act::Filter: return step.a < 0 ? "filter row cleared" : "filter row: price >" + std::to_string(step.a);
    case Act::Requery: return "re-query (Close, Open)";
    case Act::Refresh: return "TDataSet::Refresh from a tool button";
    case Act::Mark: return "click on the indicator of row " + std::to_string(step.a) + " from the current";
    case Act::Undo: return step.b == 2 ? "EM_UNDO" : step.b ? "WM_UNDO" : "Ctrl+Z";
    case Act::Edit: return "type m" + std::to_string(step.a) + " and post";
    case Act::Find: return "find row " + std::to_string(step.a) + ", column " + std::to_string(step.b);
    case Act::FindInPlace:
        return "find row " + std::to_string(step.a) + " from a tool button, under DisableControls";
    case Act::EditKey: return "a new key typed into 编号 and posted";
    case Act::FilterOverEdit: return "the filter row entered at 型号, t" + std::to_string(step.a) +
                                     " typed into the cell, the filter cell's Enter";
    case Act::FilterUp:
        return "Up into the filter row, then price >" + std::to_string(step.a) + " (empty when negative) and Enter";
    case Act::FilterClick:
        return "a click on the price's filter cell, then >" + std::to_string(step.a) + " (empty when negative) and Enter";
    case Act::FilterInCode:
        return step.a < 0 ? "Filtered set off from a tool button"
                          : "Filtered set from a tool button, OnFilterRecord passing prices above " + std::to_string(step.a);
    case Act::Type: return "type " + AnsiToUtf8(TypedText(step));
    case Act::Paste:
        return std::string(step.b == 2 ? "WM_PASTE" : step.b ? "Shift+Insert" : "Ctrl+V") + " of p" + std::to_string(step.a);
    case Act::Cut:
        return std::string(step.b == 3 ? "WM_CLEAR" : step.b == 2 ? "WM_CUT" : step.b ? "Shift+Delete" : "Ctrl+X") +
               " of the whole text";
    case Act::Enter: return "Enter";
    case Act::Escape: return "Escape";
    case Act::CtrlHome: return "Ctrl+Home";
    case Act::CtrlEnd: return "Ctrl+End";
    case Act::Insert: return "Insert, a new order typed in, Down, re-query";
    case Act::InsertCancel: return "Insert, 77 typed, Escape, Escape";
    case Act::Delete: return "Ctrl+Delete (the marked records, else the current)";
    case Act::OtherDelete: return "another program deletes row " + std::to_string(step.a);
    case Act::OtherInsert: return "another program inserts an order";
    case Act::OtherUpdate: return "another program changes the brand of row " + std::to_string(step.a);
    case Act::ColumnInCode:
        return std::string("column ") + std::to_string(step.a) + " made current by " +
               (step.b == 2 ? "its field's FocusControl" : step.b ? "SelectColumnOfField" : "SelectedIndex");
    case Act::ColumnsInCode:
        return step.b == 3   ? "the columns cleared and made again in one batch, as a restored layout does"
               : step.b == 2 ? "the current column moved to the front and back again by the grid's MoveColumn"
               : step.b      ? "a column put in first and taken away again, as a column chooser does"
                             : "the current column moved to the front and back again";
    case Act::FilterLeftByTitle:
        return std::string(step.b ? "a click on the price's filter cell" : "Up into the filter row") +
               ", then a click on the title of column " + std::to_string(step.a);
    case Act::FieldInCode:
        return "the record's price written from a tool button (Edit, 价格 := " + std::to_string(step.a) +
               ", or 价格 := 价格 where a filter or the sort reads the price)";
    case Act::SourceOffOn: return "the data source switched off and on from a tool button";
    case Act::ColumnsInLayout:
        return std::string("the columns cleared and made again inside BeginLayout/EndLayout") +
               (step.b ? ", each of another width" : "");
    case Act::FocusInCode:
        return step.b == 2 ? "filter editing begun at the price's filter cell, then the grid's SetFocus"
               : step.b    ? "the focus to another control, then the form's ActiveControl set to the grid"
                           : "the focus to another control, then the grid's SetFocus";
    case Act::Freeze: return "FrozenCols set to " + std::to_string(step.a);
    case Act::Compose:
        return "t" + std::to_string(step.a) + "改 composed " +
               (step.b ? "on the cell (the F2 editor not yet open)" : "in the editor") + ", then " +
               (step.during.empty() ? std::string("nothing") : Describe(step.during.front())) +
               ", then what is still composed committed";
    case Act::Remember: return "the current record remembered by its bookmark from a tool button";
    case Act::GoBack: return "back to the record remembered, from a tool button, when its bookmark is valid";
    }
    return {};
}

struct Order {
    AnsiString number, brand, model;
    int price = 0;
    bool gone = false;    // deleted by the other program; listed until read again
    bool unseen = false;  // inserted by the other program; listed once read again
    std::optional<AnsiString> otherBrand;  // written by the other program; shown once read again
    int record = NextRecord();  // who the row is, whatever number it shows
    std::int64_t rowid = 0;     // where the other program deleted it: the rowid it had
    // A gone record whose rowid this one was given under the same number:
    // nothing the grid reads tells the two apart.
    int heirOf = 0;
    AnsiString shop = "总店";  // in the chain's table: the shop that keeps it
    static int NextRecord() {
        static int records = 0;
        return ++records;
    }
};

// A record being edited: the text typed into the editor and not yet given
// to the field, the text given to the field and not yet posted, and the
// price the application wrote and did not post yet.
struct PendingEdit {
    AnsiString number;
    std::optional<AnsiString> typed, applied;
    std::optional<int> price;
};

// The rows as the grid must show them.
struct Model {
    bool integerKey = false;
    std::vector<Order> rows;  // in reading order
    int priceAbove = -1;      // the filter row's condition, when not negative
    int codeAbove = -1;       // OnFilterRecord's, set from a tool button, when not negative
    int sortColumn = -1;
    bool descending = false;
    AnsiString current;
    int column = 0;
    std::optional<PendingEdit> pending;
    std::set<AnsiString> marked;  // the numbers of the records the user marked
    std::optional<int> remembered;  // the record a saved bookmark names, while one does

    // The record's text goes into its field, as leaving the cell does.
    void Apply() {
        if (pending && pending->typed) pending->applied = std::exchange(pending->typed, std::nullopt);
    }
    // The record is posted: what was typed or given to the field is stored.
    void Post() {
        Apply();
        if (pending && pending->applied) Row(pending->number).model = *pending->applied;
        if (pending && pending->price) Row(pending->number).price = *pending->price;
        pending.reset();
    }
    // The edit's record was deleted or changed by the other program.
    bool PendingStale() const { return pending && Listed(pending->number) && Changed(*Listed(pending->number)); }
    static bool Changed(const Order& row) { return row.gone || row.otherBrand; }
    // ... and the edit changes it: posting it must fail.
    bool PostRefused() const {
        if (!PendingStale()) return false;
        const std::optional<AnsiString>& text = pending->typed ? pending->typed : pending->applied;
        const Order& row = *Listed(pending->number);
        return (text && row.model != *text) || (pending->price && row.price != *pending->price);
    }
    // The price the row shows: the one the application wrote, until posted.
    int Price(const Order& row) const {
        return pending && pending->price && Listed(pending->number) == &row ? *pending->price : row.price;
    }
    // The query read again: the other program's changes show, in the
    // table's order (an integer key's order).
    void Reread() {
        // A mark names its record: it goes with one that is gone, also where
        // another program's new record took its number.
        for (const Order& row : rows)
            if (row.gone) marked.erase(row.number);
        std::erase_if(rows, [](const Order& row) { return row.gone; });
        for (Order& row : rows) {
            row.unseen = false;
            if (row.otherBrand) row.brand = *std::exchange(row.otherBrand, std::nullopt);
        }
        if (integerKey)
            std::stable_sort(rows.begin(), rows.end(),
                             [](const Order& x, const Order& y) { return StrToInt(x.number) < StrToInt(y.number); });
    }
    // The table's rows as "number|model|brand|price", sorted; an order
    // without a number holds NULL there, never an empty text.
    std::vector<AnsiString> Table() const {
        std::vector<AnsiString> table;
        for (const Order& row : rows)
            if (!row.gone)
                table.push_back((row.number.empty() ? AnsiString(kNullNumber) : row.number) + "|" + row.model + "|" +
                                row.otherBrand.value_or(row.brand) + "|" + IntToStr(row.price));
        std::sort(table.begin(), table.end());
        return table;
    }

    // Negative, 0 or positive as row x comes before, with or after row y
    // under the marker: text in the local text order.
    int Compare(const Order& x, const Order& y) const {
        if (sortColumn < 0) return 0;
        const auto key = [this](const Order& row) { return sortColumn == 0 ? row.number : row.brand; };
        const auto compare = [](auto a, auto b) { return (a > b) - (a < b); };
        const int order = sortColumn == kPriceColumn        ? compare(x.price, y.price)
                          : sortColumn == 0 && integerKey ? compare(StrToInt(x.number), StrToInt(y.number))
                                                          : UpperCase(key(x)).compare(UpperCase(key(y)));
        return descending ? -order : order;
    }
    // Whether the filters let the row through (once it is read).
    bool Shown(const Order& row) const { return row.price > priceAbove && row.price > codeAbove && !row.unseen; }
    // The numbers of the rows the filters let through, sorted as the marker
    // says, equal values in reading order.
    std::vector<AnsiString> Numbers() const {
        std::vector<const Order*> shown;
        for (const Order& row : rows)
            if (Shown(row)) shown.push_back(&row);
        std::stable_sort(shown.begin(), shown.end(),
                         [&](const Order* x, const Order* y) { return Compare(*x, *y) < 0; });
        std::vector<AnsiString> numbers;
        for (const Order* row : shown) numbers.push_back(row->number);
        return numbers;
    }
    // Sorting promises no order among rows of equal values (the statement
    // orders by the column alone): where the grid lists the rows `shown`
    // sorted as the marker says, their equal ones stand in the order shown
    // from now on, as the user sees them. Rows out of order, missing or
    // extra are left for the check to report.
    void TakeTies(const std::vector<AnsiString>& shown) {
        const std::vector<AnsiString> numbers = Numbers();
        if (sortColumn < 0 || shown.size() != numbers.size()) return;
        std::vector<AnsiString> sortedShown = shown, sortedNumbers = numbers;
        std::sort(sortedShown.begin(), sortedShown.end());
        std::sort(sortedNumbers.begin(), sortedNumbers.end());
        if (sortedShown != sortedNumbers) return;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (Compare(*Listed(shown[i]), *Listed(numbers[i])) != 0) return;
        std::map<AnsiString, std::size_t> place;
        for (std::size_t i = 0; i < shown.size(); ++i) place[shown[i]] = i;
        // Rows the filter hides keep their reading order, after the others.
        const auto rank = [&](const Order& row) {
            const auto found = place.find(row.number);
            return row.unseen || found == place.end() ? shown.size() : found->second;
        };
        std::stable_sort(rows.begin(), rows.end(), [&](const Order& x, const Order& y) { return rank(x) < rank(y); });
    }
    int Index() const {
        const std::vector<AnsiString> numbers = Numbers();
        return int(std::find(numbers.begin(), numbers.end(), current) - numbers.begin());
    }
    // The listed row of the number (another program's new row may have
    // taken the number of a deleted one, and is not listed until read).
    const Order* Listed(const AnsiString& number) const {
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const Order& row) { return row.number == number && !row.unseen; });
        return row == rows.end() ? nullptr : &*row;
    }
    Order& Row(const AnsiString& number) { return const_cast<Order&>(*Listed(number)); }
    TSortMarkerVyn Marker(int column) const {
        return column != sortColumn ? smNoneVyn : descending ? smUpVyn : smDownVyn;
    }
};

// A sequence of steps that once went wrong, named for the report.
struct Sequence {
    const char* name;
    std::vector<Step> steps;
    Setting setting = {};
};

std::vector<Step> RandomSteps(unsigned seed, int count) {
    std::mt19937 random(seed);
    const auto draw = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const Act weighted[] = {Act::Down,     Act::Down,     Act::Up,          Act::Up,         Act::PageDown,
                            Act::PageUp,   Act::Tab,      Act::Tab,         Act::BackTab,    Act::BackTab,
                            Act::Click,    Act::Click,    Act::TitleClick,  Act::TitleClick, Act::Filter,
                            Act::Requery,  Act::Edit,     Act::Find,        Act::Type,       Act::Type,
                            Act::Type,     Act::Type,     Act::Paste,       Act::Cut,        Act::Enter,
                            Act::Escape,   Act::CtrlHome, Act::CtrlEnd,     Act::Insert,     Act::InsertCancel,
                            Act::Delete,   Act::OtherDelete, Act::OtherInsert, Act::EditKey, Act::FindInPlace,
                            Act::FilterOverEdit, Act::Requery, Act::Paste,  Act::Cut,    Act::OtherUpdate,
                            Act::Mark,     Act::Mark,     Act::Mark,        Act::Refresh,    Act::Refresh,
                            Act::Undo,     Act::OtherDelete, Act::OtherInsert, Act::FilterUp, Act::FilterClick,
                            Act::FilterInCode, Act::Remember, Act::GoBack, Act::ColumnInCode, Act::ColumnInCode,
                            Act::ColumnsInCode, Act::FilterLeftByTitle, Act::FieldInCode, Act::FieldInCode,
                            Act::SourceOffOn, Act::ColumnsInLayout, Act::FocusInCode, Act::Freeze,
                            Act::Compose, Act::Compose};
    // What may come between a composition's start and its commit: any
    // change but the clerk's own typing and the editor's caret keys.
    const Act changes[] = {Act::Down, Act::Up, Act::PageDown, Act::PageUp, Act::Tab, Act::BackTab, Act::Click,
                           Act::TitleClick, Act::Filter, Act::Requery, Act::Find, Act::Delete, Act::OtherDelete, Act::OtherInsert, Act::OtherUpdate, Act::Mark, Act::Refresh,
                           Act::FilterUp, Act::FilterClick, Act::FilterInCode, Act::Remember, Act::GoBack,
                           Act::ColumnInCode, Act::ColumnsInCode, Act::FilterLeftByTitle, Act::FieldInCode,
                           Act::SourceOffOn, Act::ColumnsInLayout, Act::FindInPlace, Act::FocusInCode, Act::Freeze};
    const int titled[] = {0, 1, kPriceColumn};
    const auto withArguments = [&](Step step) {
        switch (step.act) {
        case Act::Click: step.a = draw(-3, 3), step.b = draw(0, kColumns - 1); break;
        case Act::TitleClick: step.a = titled[draw(0, 2)]; break;
        case Act::Filter: step.a = draw(0, 3) == 0 ? -1 : draw(10, 60); break;
        case Act::Edit: step.a = draw(0, 99); break;
        case Act::Find: step.a = draw(0, kRows - 1), step.b = draw(0, kColumns - 1); break;
        case Act::FindInPlace: step.a = draw(0, kRows - 1); break;
        case Act::FilterOverEdit: step.a = draw(0, 99); break;
        case Act::FilterUp:
        case Act::FilterClick:
        case Act::FilterInCode: step.a = draw(0, 3) == 0 ? -1 : draw(10, 60); break;
        case Act::Type: step.a = draw(0, 99), step.b = draw(0, 2); break;
        case Act::Paste: step.a = draw(0, 99), step.b = draw(0, 2); break;
        case Act::Cut: step.b = draw(0, 3); break;
        case Act::Mark: step.a = draw(1, 3) * (draw(0, 1) ? 1 : -1); break;
        case Act::Undo: step.b = draw(0, 2); break;
        case Act::ColumnInCode: step.a = draw(0, kColumns - 1), step.b = draw(0, 2); break;
        case Act::ColumnsInCode: step.b = draw(0, 3); break;
        case Act::FilterLeftByTitle: step.a = titled[draw(0, 2)], step.b = draw(0, 1); break;
        case Act::OtherUpdate: step.a = draw(0, 1000); break;
        case Act::Insert: step.a = draw(0, int(std::size(kBrands)) - 1), step.b = draw(1, 100); break;
        case Act::OtherDelete: step.a = draw(0, 1000); break;
        case Act::OtherInsert: step.a = draw(0, int(std::size(kBrands)) - 1), step.b = draw(1, 100); break;
        case Act::FieldInCode: step.a = draw(1, 100); break;
        case Act::ColumnsInLayout: step.b = draw(0, 1); break;
        case Act::FocusInCode: step.b = draw(0, 2); break;
        case Act::Freeze: step.a = draw(0, 2); break;
        default: break;
        }
        return step;
    };
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        Step step = withArguments({weighted[draw(0, int(std::size(weighted)) - 1)]});
        if (step.act == Act::Compose) {
            step.a = draw(0, 99), step.b = draw(0, 1);
            step.during.push_back(withArguments({changes[draw(0, int(std::size(changes)) - 1)]}));
        }
        steps.push_back(step);
    }
    return steps;
}

class GridModelTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        db_ = std::make_unique<ServiceOrders>();
    }
    void TearDown() override {
        ControlTest::TearDown();
        db_.reset();
    }

    // The filter row takes no editing while a selection stands (the grid
    // shows its editor only without one): the user takes the marks away
    // first, as a clear-selection command does.
    void ClearMarks(Model& model) {
        grid_->Selection()->Reset();
        ProcessMessages();
        model.marked.clear();
    }

    // Runs the steps on a new grid over the rows of `seed`; answers the
    // first difference from the model, or nothing.
    std::optional<std::string> Run(unsigned seed, const std::vector<Step>& steps, const Setting& setting) {
        setting_ = setting;
        table_ = setting.integerKey ? "整数流水" : setting.keyless ? "无键流水" : setting.partKey ? "分店流水" : "流水记录";
        Model model;
        model.integerKey = setting.integerKey;
        std::mt19937 random(seed);
        if (setting.integerKey || setting.keyless || setting.partKey) {
            db_->Exec("DROP TABLE IF EXISTS " + table_);
            db_->Exec(setting.integerKey ? kIntegerTable : setting.keyless ? kKeylessTable : kShopTable);
        }
        db_->Exec("DELETE FROM " + table_);
        for (int i = 0; i < kRows; ++i) {
            const AnsiString digits = IntToStr(i + 1);
            const AnsiString number = setting.integerKey ? digits : AnsiString(4 - digits.size(), '0') + digits;
            const AnsiString brand = kBrands[random() % std::size(kBrands)];
            const int price = int(random() % 100) + 1;
            model.rows.push_back({number, brand, "X" + IntToStr(i), price, false, false, {}});
            db_->Exec("INSERT INTO " + table_ + " (编号, 品牌, 型号, 价格) VALUES ('" + number + "', '" + brand +
                      "', 'X" + IntToStr(i) + "', " + IntToStr(price) + ")");
        }
        Show();
        other_ = std::make_unique<OtherConnection>(db_->File());
        errors_.clear();
        ReportApplicationErrors([this](const AnsiString& message) { errors_.push_back(message); });
        newOrders_ = 0;
        codeAbove_ = -1;
        remembered_ = {};
        // Each run clicks the same points and gives the same widths, so that
        // a sequence run again to shorten it meets the grid as it did the
        // first time.
        clicks_ = 0;
        lastClick_ = {-100, -100};
        layouts_ = 0;
        model.current = model.rows.front().number;
        std::optional<std::string> failure = Check(model, false);
        failedAt_ = 0;
        for (std::size_t i = 0; i < steps.size() && !failure; ++i) {
            errors_.clear();
            const bool refused = Perform(steps[i], model);
            ProcessMessages();
            // An editor that closed gave its text to the field.
            if (setting_.f2 && !EditorShown()) model.Apply();
            failure = Check(model, refused);
            if (failure) {
                *failure = "after step " + std::to_string(i + 1) + " (" + Describe(steps[i]) + "): " + *failure;
                failedAt_ = i + 1;
            }
        }
        // Freeing the window and the query posts an edit left pending; a
        // refusal (its record changed by the other program) is reported as
        // the steps' errors are, never in a box that nobody closes.
        const bool refusedAtEnd = model.PostRefused();
        errors_.clear();
        Hide();
        if (!failure) {
            refusedAtEnd ? model.pending.reset() : model.Post();
            std::ostringstream out;
            if (refusedAtEnd && errors_.empty()) out << "no error said that the edit left pending could not be written; ";
            for (const AnsiString& error : errors_)
                if (!refusedAtEnd) out << "the error " << AnsiToUtf8(error) << "; ";
            out << TableDifference(model);
            if (!out.str().empty()) {
                failure = "after the window and the query were freed: " + out.str();
                failedAt_ = steps.size();
            }
        }
        other_.reset();
        Application->SetOnException({});
        return failure;
    }

    // The shortest sequence found that still fails, dropping runs of steps
    // and then single steps while the failure stays.
    std::vector<Step> Shorten(unsigned seed, std::vector<Step> steps, const Setting& setting) {
        int runs = 0;
        for (std::size_t chunk = steps.size() / 2; chunk >= 1 && runs < 150; chunk /= 2) {
            for (std::size_t from = 0; from + chunk <= steps.size() && runs < 150;) {
                std::vector<Step> shorter = steps;
                shorter.erase(shorter.begin() + long(from), shorter.begin() + long(from + chunk));
                ++runs;
                if (Run(seed, shorter, setting))
                    steps = std::move(shorter);
                else
                    from += chunk;
            }
        }
        return steps;
    }

    void Show() {
        // The statement with the line the filter row rewrites.
        query_ = db_->Open("SELECT 编号 FROM " + table_);
        query_->Close();
        query_->SQL()->SetText("SELECT 编号, 品牌, 型号, 价格 FROM " + table_ + " WHERE\r\n/*FILTER*/ (1=1)\r\n");
        query_->Open();
        source_ = std::make_unique<TDataSource>(nullptr);
        source_->SetDataSet(query_.get());
        form_ = NewForm(520, 280);
        grid_ = Place<TModelGrid>(form_, 0, 0, setting_.narrow ? 230 : 500, 230);
        dialog_ = Place<TEdit>(form_, 0, 240, 100, 24);
        grid_->ColumnDefValues()->Title()->SetTitleButton(true);
        for (const char* name : kColumnNames) {
            TColumnVyn* column = grid_->Columns()->Add();
            column->SetFieldName(name);
            column->SetWidth(90);
        }
        grid_->Columns()->Items(kModelColumn)->Title()->SetTitleButton(false);
        grid_->SetOptions(grid_->Options() - TDBGridOptions{dgConfirmDelete});
        if (!setting_.f2) grid_->SetOptions(grid_->Options() + TDBGridOptions{dgAlwaysShowEditor});
        // Marks are made and taken away by clicks on the indicator, not by moves.
        grid_->SetOptions(grid_->Options() + TDBGridOptions{dgMultiSelect});
        grid_->SetOptionsVyn(grid_->OptionsVyn() + TDBGridVynOptions{dghAutoSortMarking} -
                             TDBGridVynOptions{dghClearSelection});
        grid_->SetSortLocal(!setting_.sqlSort);
        if (setting_.footer) {
            grid_->SetFooterRowCount(1);
            grid_->SumList()->SetActive(true);
            grid_->Columns()->Items(1)->Footer()->SetValueType(fvtCount);
            grid_->Columns()->Items(kPriceColumn)->Footer()->SetValueType(fvtSum);
        }
        grid_->STFilter()->SetVisible(true);
        grid_->STFilter()->SetLocal(setting_.localFilter);
        // The filter row's text filters a filtered query; a tool button's
        // code, through OnFilterRecord, any. Each run starts with the
        // button's filter off.
        codeAbove_ = -1;
        query_->SetOnFilterRecord([this](TDataSet* data, bool& accept) {
            accept = codeAbove_ < 0 || data->FieldByName("价格")->AsInteger() > codeAbove_;
        });
        if (setting_.localFilter) query_->SetFiltered(true);
        grid_->SetDataSource(source_.get());
        form_->Show();
        ProcessMessages();
        grid_->SetFocus();
        ProcessMessages();
    }
    void Hide() {
        delete form_;
        form_ = nullptr;
        grid_ = nullptr;
        dialog_ = nullptr;
        ProcessMessages();
        source_.reset();
        query_.reset();
    }

    // Orders 0001.. of 华为 with models X1.. and prices 10, 20, ..., shown
    // with the editor `setting` asks for; the other program's connection is
    // open and what the clerk is told is collected.
    void ShowOrders(int count, const Setting& setting) {
        setting_ = setting;
        table_ = "流水记录";
        db_->Exec("DELETE FROM 流水记录");
        for (int i = 1; i <= count; ++i)
            db_->Exec("INSERT INTO 流水记录 (编号, 品牌, 型号, 价格) VALUES ('000" + IntToStr(i) + "', '华为', 'X" +
                      IntToStr(i) + "', " + IntToStr(i * 10) + ")");
        Show();
        other_ = std::make_unique<OtherConnection>(db_->File());
        errors_.clear();
        ReportApplicationErrors([this](const AnsiString& message) { errors_.push_back(message); });
    }
    void HideOrders() {
        Hide();
        other_.reset();
        Application->SetOnException({});
    }

    // A point 5 pixels left or right of the cell's centre, in turns, and on
    // the other side where the last click was too near: two clicks are
    // never a double click, however fast they come, whatever width their
    // cells took between them.
    POINT Centre(int col, int row) const {
        const TRect cell = grid_->CellRect(col, row);
        const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
        const int side = ++clicks_ % 2 ? -5 : 5;
        const bool near = std::abs(x + side - lastClick_.x) <= 2 && std::abs(y - lastClick_.y) <= 2;
        return POINT{x + (near ? -side : side), y};
    }
    void Click(POINT p) {
        lastClick_ = p;
        SimulateClick(grid_->Handle(), p);
        ProcessMessages();
    }
    // The editor's whole text selected, as a user selects it before typing over it.
    void SelectEditorText() {
        SendMessage(grid_->InplaceEditor()->Handle(), EM_SETSEL, 0, -1);
    }
    bool EditorShown() const { return grid_->InplaceEditor() && grid_->InplaceEditor()->Visible(); }
    // The filter editor is made hidden once and then only its window shows
    // and hides: what the user sees is the window.
    bool FilterEditorShown() const {
        TInplaceFilterEditVyn* editor = grid_->FilterEditor();
        return editor && editor->HandleAllocated() && IsWindowVisible(editor->Handle());
    }
    // The editor over the current cell, opened by F2 where it is not always shown.
    bool OpenEditor() {
        if (setting_.f2 && !EditorShown()) Key(VK_F2);
        return EditorShown();
    }
    // A number no row has had: integer keys count down from a million, far
    // above the ids SQLite gives the other program's rows and below those
    // it gives after one of these.
    AnsiString NewNumber(const char* prefix) {
        if (setting_.integerKey) return IntToStr(1000000 - ++newOrders_);
        const AnsiString digits = IntToStr(++newOrders_);
        return prefix + AnsiString(5 - std::min<std::size_t>(5, digits.size()), '0') + digits;
    }
    // Code run from a tool button or a menu: what it raises is what the user is told.
    void Guard(const std::function<void()>& action) {
        try {
            action();
        } catch (const Exception& error) {
            errors_.push_back(error.Message());
        }
        ProcessMessages();
    }
    // Whether the cell shows: a narrow grid shows some columns only when
    // scrolled to, and a click can reach only what shows.
    bool InView(int column, int row) const {
        const TRect cell = grid_->CellRect(grid_->DataToRawColumn(column), row);
        return !IsRectEmpty(&cell);
    }
    // A title click: the marker steps, the record is posted, and sorting
    // through the statement reads the query again. Answers whether the
    // title showed to be clicked.
    bool TitleClick(int column, Model& model) {
        if (!InView(column, 0)) return false;
        Click(Centre(grid_->DataToRawColumn(column), 0));
        model.Post();
        Sorted(column, model);
        return true;
    }
    // The rows sorted by a title click: the marker steps, and sorting
    // through the statement reads the query again.
    void Sorted(int column, Model& model) const {
        model.descending = model.sortColumn == column && !model.descending;
        model.sortColumn = column;
        setting_.sqlSort ? Reread(model) : TakeTies(model);
    }

    // Performs the step where it applies; answers whether the grid must
    // refuse it with an error (the record it posts was deleted meanwhile).
    bool Perform(const Step& step, Model& model) {
        const std::vector<AnsiString> numbers = model.Numbers();
        const int index = model.Index();
        const int last = int(numbers.size()) - 1;
        // A move posts the record being edited. A change to one deleted by
        // the other program must be refused: the grid says so, stays, and
        // Escape cancels the edit. One that changes nothing may be cancelled
        // without a word instead.
        const auto post = [&](const std::function<void()>& move) {
            const bool stale = model.PendingStale(), mustRefuse = model.PostRefused();
            move();
            if (!stale || (errors_.empty() && !mustRefuse)) return model.Post(), false;
            if (errors_.empty()) return true;
            Key(VK_ESCAPE);
            model.pending.reset();
            return true;
        };
        const auto moveTo = [&](int target, int vk) {
            if (target == index || target < 0 || target > last) return false;
            return post([&] {
                Key(vk);
                if (errors_.empty()) model.current = numbers[std::size_t(target)];
            });
        };
        const int page = grid_->VisibleDataRowCount();
        const bool stale = model.PendingStale();
        const auto typing = [&] { return model.column == kModelColumn && !model.current.empty() && OpenEditor(); };
        switch (step.act) {
        case Act::Down: return moveTo(index + 1, VK_DOWN);
        case Act::Up: return moveTo(index - 1, VK_UP);
        case Act::PageDown: return moveTo(std::min(index + page, last), VK_NEXT);
        case Act::PageUp: return moveTo(std::max(index - page, 0), VK_PRIOR);
        case Act::Tab:
            if (model.column == kColumns - 1) return false;
            Key(VK_TAB);
            ++model.column;
            model.Apply();
            return false;
        case Act::BackTab:
            if (model.column == 0) return false;
            Chord({VK_SHIFT}, VK_TAB);
            --model.column;
            model.Apply();
            return false;
        case Act::Click: {
            const int row = grid_->Row() + step.a;
            const int top = grid_->TopDataOffset();
            if (row < top || row >= top + page || index + step.a < 0 || index + step.a > last) return false;
            if (step.a == 0 && step.b == model.column) return false;  // the editor's own cell
            if ((step.a != 0 && stale) || !InView(step.b, row)) return false;
            Click(Centre(grid_->DataToRawColumn(step.b), row));
            model.current = numbers[std::size_t(index + step.a)];
            model.column = step.b;
            // A click in a cell selects the cell: one selection at a time,
            // so the marks go.
            model.marked.clear();
            step.a == 0 ? model.Apply() : model.Post();
            return false;
        }
        case Act::TitleClick: {
            // The click posts first; a post refused leaves the rows, and
            // so their markers, as they stood.
            if (!InView(step.a, 0)) return false;
            const bool refused = post([&] { Click(Centre(grid_->DataToRawColumn(step.a), 0)); });
            if (!refused) Sorted(step.a, model);
            return refused;
        }
        case Act::Refresh: {
            // TDataSet::Refresh from a tool button: the edit is posted
            // first; the current record stays current, or where it is gone
            // its place does (a record of the same number elsewhere is
            // another record), unless a record shows its number under its
            // rowid; the marks stay on their records. A table with
            // no key, or whose key is the rowid, cannot tell a record another
            // program changed from another record given its rowid: such a
            // record's mark goes rather than stand on a record the user never
            // marked; the cursor stays on the row read under its id, and
            // without a key takes the record for gone.
            const bool refused = post([&] { Guard([&] { query_->Refresh(); }); });
            if (refused) return true;
            const auto seen = std::find_if(model.rows.begin(), model.rows.end(),
                                           [&](const Order& row) { return !row.unseen && row.number == model.current; });
            const int goneRecord = seen != model.rows.end() && seen->gone ? seen->record : 0;
            bool currentChanged = false;
            // A key holding NULL names no record: nothing read tells the
            // order without a number from another given its rowid, so its
            // mark and its bookmark go, changed or not.
            for (const Order& row : model.rows)
                if (!row.unseen && row.number.empty()) {
                    model.marked.erase(row.number);
                    if (model.remembered == row.record) model.remembered.reset();
                }
            if (setting_.keyless || setting_.integerKey)
                for (const Order& row : model.rows)
                    if (!row.unseen && Model::Changed(row)) {
                        model.marked.erase(row.number);
                        if (model.remembered == row.record) model.remembered.reset();
                        currentChanged = currentChanged || (setting_.keyless && row.number == model.current);
                    }
            model.Reread();
            TakeTies(model);
            if (goneRecord) {
                const auto heir = std::find_if(model.rows.begin(), model.rows.end(),
                                               [&](const Order& row) { return row.heirOf == goneRecord; });
                currentChanged = currentChanged || heir == model.rows.end() || !model.Shown(*heir);
            }
            const std::vector<AnsiString> now = model.Numbers();
            if (currentChanged || std::find(now.begin(), now.end(), model.current) == now.end())
                model.current = now.empty() ? AnsiString() : now[std::size_t(std::clamp(index, 0, int(now.size()) - 1))];
            return false;
        }
        case Act::Mark: {
            // A click on a row's indicator goes to the row (posting the
            // record being edited) and marks it, or takes its mark away.
            const int row = grid_->Row() + step.a;
            const int top = grid_->TopDataOffset();
            if (row < top || row >= top + page || index + step.a < 0 || index + step.a > last) return false;
            const AnsiString target = numbers[std::size_t(index + step.a)];
            const bool refused = post([&] {
                Click(Centre(0, row));
                if (errors_.empty()) model.current = target;
            });
            if (!refused && !model.marked.erase(target)) model.marked.insert(target);
            return refused;
        }
        case Act::Undo: {
            // Undo shows the text before the last change; what the cell
            // shows is what the record keeps, as typing.
            if (!typing()) return false;
            const AnsiString before = grid_->InplaceEditor()->Text();
            if (step.b == 0)
                Chord({VK_CONTROL}, 'Z', "\x1a");
            else
                SendMessage(grid_->InplaceEditor()->Handle(), step.b == 1 ? WM_UNDO : EM_UNDO, 0, 0);
            ProcessMessages();
            const AnsiString after = grid_->InplaceEditor()->Text();
            if (after == before) return false;
            if (!model.pending) model.pending = PendingEdit{model.current, {}, {}, {}};
            model.pending->typed = after;
            return false;
        }
        case Act::Filter:
            // Going to the filter row posts the record being edited.
            if (stale) return false;
            ClearMarks(model);
            model.Post();
            FilterPrices(step.a, model);
            return false;
        case Act::FilterUp:
        case Act::FilterClick: {
            // The filter row reached over what is typed, by Up from the
            // first record or by a click on the price's filter cell: the
            // record typed over is posted first, whether the filter then
            // hides it or not.
            const int filterRow = grid_->TopDataOffset() - 1;
            if (stale || (step.act == Act::FilterUp ? index != 0 : !InView(kPriceColumn, filterRow))) return false;
            ClearMarks(model);
            if (step.act == Act::FilterClick) {
                Click(Centre(grid_->DataToRawColumn(kPriceColumn), filterRow));
            } else {
                // The first Up at the first record finds no row above.
                for (int ups = 0; ups < 2 && !FilterEditorShown(); ++ups)
                    Key(VK_UP);
            }
            model.Post();
            FilterPrices(step.a, model);
            return false;
        }
        case Act::FilterInCode: {
            // A tool button filters the records in memory through
            // OnFilterRecord, or ends that: the record typed over is posted
            // first, as a move posts it, and the cursor goes to the first
            // record shown; marks on records hidden go. Under the filter row
            // in memory the button filters anew with the query left filtered,
            // so the filter row's condition keeps standing beside its own.
            // Ending a filter that is not on changes nothing, a pending edit
            // included: it stays pending.
            if (step.a < 0 && model.codeAbove < 0) {
                if (!setting_.localFilter) query_->SetFiltered(false);
                return false;
            }
            const bool refused = post([&] {
                Guard([&] {
                    const int before = std::exchange(codeAbove_, step.a);
                    try {
                        query_->SetFiltered(false);
                        if (step.a >= 0 || setting_.localFilter) query_->SetFiltered(true);
                    } catch (...) {
                        codeAbove_ = before;
                        throw;
                    }
                });
            });
            if (refused) return true;
            model.codeAbove = step.a;
            TakeTies(model);
            const std::vector<AnsiString> now = model.Numbers();
            std::erase_if(model.marked, [&](const AnsiString& number) {
                return std::find(now.begin(), now.end(), number) == now.end();
            });
            model.current = now.empty() ? AnsiString() : now.front();
            return false;
        }
        case Act::Requery: {
            // A re-query from a tool button: the edit is posted first.
            const bool refused = post([&] {
                Guard([&] {
                    query_->Close();
                    query_->Open();
                });
            });
            if (!refused) Reread(model);
            return refused;
        }
        case Act::FilterOverEdit: {
            // The filter row entered at 型号 (which posts), then a title
            // click ends filter editing and gives the cell editor the focus;
            // what is typed there must not be lost when the filter cell is
            // entered again and its Enter reads the query again, and when it
            // cannot be written (another program deleted the record) the
            // query is not read again and the grid says so.
            if (stale || numbers.empty()) return false;
            ClearMarks(model);
            model.Post();
            grid_->StartFilterEdit(kModelColumn);
            ProcessMessages();
            model.column = kModelColumn;
            if (TitleClick(1, model) && EditorShown() && grid_->InplaceEditor()->Focused() && !model.current.empty()) {
                SelectEditorText();
                const AnsiString text = "t" + IntToStr(step.a);
                TypeText(text);
                model.pending = PendingEdit{model.current, text, {}, {}};
            }
            // Entering the filter cell posts the record typed over, as a move
            // does: one another program changed meanwhile is refused with a
            // word, and the query is not read again.
            const bool refused = post([&] {
                Guard([&] { grid_->StartFilterEdit(kModelColumn); });
                if (errors_.empty()) Key(VK_RETURN);
                grid_->StopFilterEdit();
                // The user comes back to the grid from elsewhere.
                dialog_->SetFocus();
                ProcessMessages();
                grid_->SetFocus();
            });
            if (!refused) Filtered(model.priceAbove, model);
            return refused;
        }
        case Act::EditKey: {
            // Sorted by the key, the row would stand out of its order until read again.
            if (model.column != 0 || model.current.empty() || stale || model.sortColumn == 0 ||
                Model::Changed(model.Row(model.current)) || !OpenEditor())
                return false;
            const AnsiString key = NewNumber("K");
            SelectEditorText();
            TypeChars(key);
            Guard([&] { query_->Post(); });
            model.Post();
            model.Row(model.current).number = key;
            if (model.marked.erase(model.current)) model.marked.insert(key);
            model.current = key;
            return false;
        }
        case Act::ColumnInCode: {
            // The application makes another column current, as a validation
            // handler or a find of its own does: what was typed goes into
            // its own cell's field first, and stays in its record.
            if (step.a == model.column) return false;
            TField* field = query_->FieldByName(kColumnNames[step.a]);
            if (step.b == 0)
                grid_->SetSelectedIndex(step.a);
            else if (step.b == 1)
                grid_->SelectColumnOfField(field);
            else
                field->FocusControl();
            model.Apply();
            model.column = step.a;
            return false;
        }
        case Act::ColumnsInCode:
            // The columns change under the editor and come back as they
            // were: what was typed goes into its own cell's field.
            if (step.b == 0 || step.b == 2) {
                if (model.column == 0) return false;
                if (step.b == 2) {
                    grid_->MoveColumn(grid_->DataToRawColumn(model.column), grid_->DataToRawColumn(0));
                    ProcessMessages();
                    grid_->MoveColumn(grid_->DataToRawColumn(0), grid_->DataToRawColumn(model.column));
                } else {
                    grid_->Columns()->Items(model.column)->SetIndex(0);
                    grid_->Columns()->Items(0)->SetIndex(model.column);
                }
            } else if (step.b == 1) {
                static_cast<TColumnVyn*>(grid_->Columns()->Insert(0))->SetFieldName(kColumnNames[kPriceColumn]);
                ProcessMessages();
                grid_->Columns()->Delete(0);
            } else {
                GiveColumnsBack();
            }
            model.Apply();
            return false;
        case Act::FieldInCode: {
            // The application writes another field of the record, as an
            // estimate, a status or a time stamp does: the typed text stays
            // in its editor and its own field, and the record is posted
            // with both. Where a filter or the sort reads the price, the
            // same price is written again (the rows stay where they are).
            if (model.current.empty()) return false;
            const bool placesRows = model.priceAbove >= 0 || model.codeAbove >= 0 || model.sortColumn == kPriceColumn;
            Guard([&] {
                query_->Edit();
                TField* price = query_->FieldByName("价格");
                price->SetAsInteger(placesRows ? price->AsInteger() : step.a);
            });
            if (!model.pending) model.pending = PendingEdit{model.current, {}, {}, {}};
            if (!placesRows) model.pending->price = step.a;
            return false;
        }
        case Act::FocusInCode:
            // Focus given in code, as a tool button's handler or a dialog
            // closing gives it: leaving the grid gives the typed text to its
            // field; filter editing ends where the focus comes to the grid.
            if (step.b == 2) {
                if (stale) return false;
                ClearMarks(model);
                grid_->StartFilterEdit(kPriceColumn);
                ProcessMessages();
                model.Post();
                model.column = kPriceColumn;
            } else {
                dialog_->SetFocus();
                ProcessMessages();
                model.Apply();
            }
            step.b == 1 ? form_->SetActiveControl(grid_) : grid_->SetFocus();
            return false;
        case Act::Freeze:
            // Columns frozen or set free: what was typed goes into its own
            // field, and the clerk's cell stays current, frozen or not.
            if (step.a == grid_->FrozenCols()) return false;
            grid_->SetFrozenCols(step.a);
            model.Apply();
            return false;
        case Act::Compose: {
            // The clerk composes t..改 through the input method in 型号's
            // cell (in its editor, or on the cell with the F2 editor not yet
            // open), and a change comes before the commit: what is composed
            // is the cell's, as typed text is, whatever the change does to
            // the record, the column or the editor. What the change left
            // composed the clerk commits afterwards.
            if (step.during.empty() || model.column != kModelColumn || model.current.empty()) return false;
            const bool onCell = setting_.f2 && step.b && !EditorShown();
            if (!onCell) {
                if (!OpenEditor()) return false;
                SelectEditorText();
            }
            const AnsiString text = "t" + IntToStr(step.a) + "改";
            SimulateComposition("xing");
            ProcessMessages();
            SimulateComposition(text);
            ProcessMessages();
            if (!model.pending) model.pending = PendingEdit{model.current, {}, {}, {}};
            model.pending->typed = text;
            const bool refused = Perform(step.during.front(), model);
            ProcessMessages();
            if (CompositionWindow()) {
                SimulateCommit(text);
                ProcessMessages();
            }
            return refused;
        }
        case Act::SourceOffOn:
            // Controls stopped from following around work in code: the
            // records, their order, the current record and column stay;
            // what was typed goes into its own field. The marks go with the
            // link cut, as when the grid is given another source.
            grid_->DataSource()->SetEnabled(false);
            grid_->DataSource()->SetEnabled(true);
            model.Apply();
            model.marked.clear();
            return false;
        case Act::ColumnsInLayout:
            // A saved layout given back without flicker: the same columns
            // cleared and made again inside the layout bracket, the clerk's
            // filter given back with them. What was typed goes into its own
            // field; the current column stays.
            grid_->BeginLayout();
            GiveColumnsBack(step.b ? 60 + 10 * (++layouts_ % 5) : 0);
            grid_->EndLayout();
            model.Apply();
            return false;
        case Act::FilterLeftByTitle: {
            // The filter row reached, then a click on a title: filter
            // editing ends with the press (the record typed over is posted
            // on the way in), and the title sorts.
            const int filterRow = grid_->TopDataOffset() - 1;
            if (stale || (step.b == 0 ? index != 0 : !InView(kPriceColumn, filterRow))) return false;
            ClearMarks(model);
            if (step.b) {
                Click(Centre(grid_->DataToRawColumn(kPriceColumn), filterRow));
            } else {
                for (int ups = 0; ups < 2 && !FilterEditorShown(); ++ups)
                    Key(VK_UP);
            }
            model.Post();
            // Editing the price's filter cell took the grid to its column.
            if (step.b) model.column = kPriceColumn;
            // A title scrolled out of view is left alone, and the filter row with it.
            if (!TitleClick(step.a, model)) grid_->StopFilterEdit();
            return false;
        }
        case Act::Remember:
            if (model.current.empty()) return false;
            remembered_ = query_->Bookmark();
            model.remembered = model.Listed(model.current)->record;
            return false;
        case Act::GoBack: {
            // A bookmark goes only to the record it was taken on: never to
            // another that took its rowid or number, nor to one read anew, and
            // not while a filter hides it. Going posts the edit, as a move.
            const auto row = std::find_if(model.rows.begin(), model.rows.end(),
                                          [&](const Order& row) { return model.remembered == row.record; });
            const bool valid = row != model.rows.end() && model.Shown(*row);
            if (query_->BookmarkValid(remembered_) != valid) {
                // Told as the step's error, which no step expects.
                errors_.push_back(valid ? "the bookmark of a record shown is not valid"
                                        : "the bookmark names a record it was not taken on");
                return false;
            }
            if (!valid) return false;
            const AnsiString wanted = row->number;
            return post([&] {
                Guard([&] { query_->GotoBookmark(remembered_); });
                if (errors_.empty()) model.current = wanted;
            });
        }
        case Act::FindInPlace: {
            // A find run from a tool button: the focus stays in the editor.
            // The record typed over is posted first, or refused with a word.
            if (std::size_t(step.a) >= model.rows.size()) return false;
            const AnsiString wanted = model.rows[std::size_t(step.a)].number;
            if (wanted.empty()) return false;  // an order without a number is found by nothing
            if (model.rows[std::size_t(step.a)].unseen ||
                std::find(numbers.begin(), numbers.end(), wanted) == numbers.end())
                return false;
            return post([&] {
                Guard([&] {
                    query_->DisableControls();
                    try {
                        query_->Locate("编号", Variant(wanted), {});
                    } catch (...) {
                        query_->EnableControls();
                        throw;
                    }
                    query_->EnableControls();
                });
                if (errors_.empty()) model.current = wanted;
            });
        }
        case Act::Edit: {
            if (stale || model.current.empty() || Model::Changed(model.Row(model.current)) || !typing()) return false;
            const AnsiString text = "m" + IntToStr(step.a);
            SelectEditorText();
            TypeChars(text);
            // The record is posted with what the application wrote into it.
            query_->Post();
            model.Post();
            model.Row(model.current).model = text;
            return false;
        }
        case Act::Find: {
            if (stale || std::size_t(step.a) >= model.rows.size()) return false;
            const AnsiString wanted = model.rows[std::size_t(step.a)].number;
            if (wanted.empty()) return false;  // an order without a number is found by nothing
            if (std::find(numbers.begin(), numbers.end(), wanted) == numbers.end()) return false;
            // As the find dialog leaves a match: it takes the focus, then
            // moves to the record and the column, and gives the focus back.
            dialog_->SetFocus();
            ProcessMessages();
            query_->DisableControls();
            query_->Locate("编号", Variant(wanted), {});
            grid_->SelectColumnByIndex(step.b);
            query_->EnableControls();
            grid_->SetFocus();
            model.Post();
            model.current = wanted;
            model.column = step.b;
            return false;
        }
        case Act::Type:
        case Act::Paste:
        case Act::Cut: {
            if (!typing()) return false;
            AnsiString text;
            SelectEditorText();
            if (step.act == Act::Type) {
                text = TypedText(step);
                TypeText(text);
            } else if (step.act == Act::Paste) {
                text = "p" + IntToStr(step.a) + "贴";
                Clipboard()->SetAsText(text);
                if (step.b == 2)
                    SendMessage(grid_->InplaceEditor()->Handle(), WM_PASTE, 0, 0);
                else
                    step.b ? Chord({VK_SHIFT}, VK_INSERT) : Chord({VK_CONTROL}, 'V', "\x16");
            } else if (step.b >= 2) {
                SendMessage(grid_->InplaceEditor()->Handle(), step.b == 2 ? WM_CUT : WM_CLEAR, 0, 0);
            } else {
                step.b ? Chord({VK_SHIFT}, VK_DELETE) : Chord({VK_CONTROL}, 'X', "\x18");
            }
            ProcessMessages();
            if (!model.pending) model.pending = PendingEdit{model.current, {}, {}, {}};
            model.pending->typed = text;
            return false;
        }
        case Act::Enter:
            Key(VK_RETURN);
            // Without the always-shown editor Enter gives the text to the field.
            if (setting_.f2) model.Apply();
            return false;
        case Act::Escape:
            Key(VK_ESCAPE);
            // A changed cell gets its field's text back; else the record its fields'.
            if (model.pending && model.pending->typed)
                model.pending->typed.reset();
            else
                model.pending.reset();
            return false;
        case Act::CtrlHome:
        case Act::CtrlEnd:
            if (numbers.empty()) return false;
            // An editor opened by F2 takes them for its caret, as a text box
            // does, unless the caret stands at that end already, nothing selected.
            if (setting_.f2 && EditorShown() &&
                (grid_->InplaceEditor()->SelLength() > 0 ||
                 grid_->InplaceEditor()->SelStart() !=
                     (step.act == Act::CtrlHome ? 0 : int(grid_->InplaceEditor()->Text().size())))) {
                Chord({VK_CONTROL}, step.act == Act::CtrlHome ? VK_HOME : VK_END);
                return false;
            }
            return post([&] {
                Chord({VK_CONTROL}, step.act == Act::CtrlHome ? VK_HOME : VK_END);
                if (errors_.empty()) model.current = step.act == Act::CtrlHome ? numbers.front() : numbers.back();
            });
        case Act::Insert: {
            if (stale || numbers.empty()) return false;
            Key(VK_INSERT);
            model.Post();
            Order order{NewNumber("N"), kBrands[step.a], "", step.b, false, false, {}};
            // The new record's cells, each reached by a click in its row.
            const std::pair<int, AnsiString> cells[] = {
                {0, order.number}, {1, order.brand}, {kPriceColumn, IntToStr(order.price)}};
            for (const auto& [column, text] : cells) {
                // A cell out of view is reached by Tab and Shift+Tab.
                if (InView(column, grid_->Row()))
                    Click(Centre(grid_->DataToRawColumn(column), grid_->Row()));
                for (int tabs = 0; grid_->SelectedIndex() != column && tabs < kColumns; ++tabs)
                    grid_->SelectedIndex() < column ? Key(VK_TAB) : Chord({VK_SHIFT}, VK_TAB);
                TypeText(text);
            }
            Key(VK_DOWN);
            query_->Close();
            query_->Open();
            model.rows.push_back(order);
            model.column = kPriceColumn;
            Reread(model);
            return false;
        }
        case Act::InsertCancel:
            if (stale || numbers.empty()) return false;
            Key(VK_INSERT);
            model.Post();
            TypeText("77");
            Key(VK_ESCAPE);
            Key(VK_ESCAPE);
            return false;
        case Act::Delete: {
            if (numbers.empty()) return false;
            if (!model.marked.empty()) return DeleteMarked(model, numbers);
            if (stale) return false;
            Chord({VK_CONTROL}, VK_DELETE);
            if (Model::Changed(model.Row(model.current))) return true;
            model.pending.reset();
            std::erase_if(model.rows, [&](const Order& row) { return row.number == model.current && !row.unseen; });
            const std::vector<AnsiString> left = model.Numbers();
            model.current = left.empty() ? AnsiString() : left[std::size_t(std::min(index, int(left.size()) - 1))];
            return false;
        }
        case Act::OtherDelete: {
            // Now and then the record typed over, the editor still open:
            // its text must then be refused, never written into another.
            const bool pendingToo = step.a % 4 == 3;
            std::vector<Order*> present;
            for (Order& row : model.rows)
                if (!row.gone && (pendingToo || !(model.pending && model.pending->number == row.number)))
                    present.push_back(&row);
            if (present.empty()) return false;
            // Every other delete of an integer-keyed, keyless or shop-keyed
            // row takes the last, whose id or rowid the next insert is given
            // again.
            const auto largest = [](const Order* x, const Order* y) { return StrToInt(x->number) < StrToInt(y->number); };
            Order* chosen = present[std::size_t(step.a) % present.size()];
            if (setting_.integerKey && step.a % 2 == 0) chosen = *std::max_element(present.begin(), present.end(), largest);
            if ((setting_.keyless || setting_.partKey) && step.a % 2 == 0)
                for (const auto& last : other_->Rows("SELECT 编号 FROM " + table_ + " ORDER BY rowid DESC LIMIT 1")) {
                    const auto found = std::find_if(present.begin(), present.end(),
                                                    [&](const Order* row) { return row->number == last[0]; });
                    if (found != present.end()) chosen = *found;
                }
            Order& row = *chosen;
            row.rowid = StrToInt64(other_->Rows("SELECT max(rowid) FROM " + table_ + " WHERE " + Where(row)).front().front());
            other_->Execute("DELETE FROM " + table_ + " WHERE " + Where(row));
            row.gone = true;
            if (row.unseen) model.rows.erase(model.rows.begin() + (&row - model.rows.data()));
            return false;
        }
        case Act::OtherUpdate: {
            // Another brand, or the same in other letter case, for any row
            // still there: the one being edited too.
            std::vector<Order*> present;
            for (Order& row : model.rows)
                if (!row.gone) present.push_back(&row);
            if (present.empty()) return false;
            Order& row = *present[std::size_t(step.a) % present.size()];
            const AnsiString now = row.otherBrand.value_or(row.brand);
            AnsiString next = UpperCase(now) != now ? UpperCase(now) : LowerCase(now);
            if (next == now) next = kBrands[std::size_t(step.a) % std::size(kBrands)];
            if (next == now) next = now + "新";
            other_->Execute("UPDATE " + table_ + " SET 品牌 = '" + next + "' WHERE " + Where(row));
            // Changed back to the very bytes the grid read, the row is as
            // the user saw it again, and a write of it goes through.
            row.otherBrand = next;
            if (next == row.brand) row.otherBrand.reset();
            return false;
        }
        case Act::OtherInsert: {
            Order order{setting_.integerKey ? AnsiString() : NewNumber("O"), kBrands[step.a], "o" + IntToStr(step.b),
                        step.b, false, true, {}};
            // An order without a number, where the number is (part of) the
            // key: SQLite lets a key other than the rowid hold NULL. One at a
            // time, so that the list tells them apart.
            const bool noNumber = !setting_.integerKey && !setting_.keyless && step.b % 3 == 0 &&
                                  std::none_of(model.rows.begin(), model.rows.end(), [](const Order& row) {
                                      return !row.gone && row.number.empty();
                                  });
            if (noNumber) {
                order.number = "";
                other_->Execute("INSERT INTO " + table_ + " (编号, 品牌, 型号, 价格) VALUES (NULL, '" + order.brand +
                                "', '" + order.model + "', " + IntToStr(order.price) + ")");
            } else if (setting_.integerKey) {
                // SQLite gives the new row the largest id plus one.
                other_->Execute("INSERT INTO " + table_ + " (品牌, 型号, 价格) VALUES ('" + order.brand + "', '" +
                                order.model + "', " + IntToStr(order.price) + ")");
                order.number = other_->Rows("SELECT max(编号) FROM " + table_).front().front();
            } else if (const Order* gone = setting_.partKey && step.b % 2 == 0 ? GoneNumber(model) : nullptr) {
                // Another shop's order under a number the list showed for a
                // deleted one: the list cannot tell it from the order gone.
                order.number = gone->number;
                order.shop = "东门";
                other_->Execute("INSERT INTO " + table_ + " (编号, 分店, 品牌, 型号, 价格) VALUES ('" + order.number +
                                "', '" + order.shop + "', '" + order.brand + "', '" + order.model + "', " + IntToStr(order.price) + ")");
            } else {
                other_->Execute("INSERT INTO " + table_ + " (编号, 品牌, 型号, 价格) VALUES ('" + order.number + "', '" +
                                order.brand + "', '" + order.model + "', " + IntToStr(order.price) + ")");
            }
            const std::int64_t rowid = StrToInt64(other_->Rows("SELECT max(rowid) FROM " + table_).front().front());
            for (const Order& row : model.rows)
                if (row.gone && row.rowid == rowid && UpperCase(row.number) == UpperCase(order.number))
                    order.heirOf = row.record;
            model.rows.push_back(order);
            return false;
        }
        }
        return false;
    }

    // The one order the other program changes or deletes: in the chain's
    // table two shops' orders may share its number.
    AnsiString Where(const Order& row) const {
        return (row.number.empty() ? AnsiString("编号 IS NULL") : "编号 = '" + row.number + "'") +
               (setting_.partKey ? " AND 分店 = '" + row.shop + "'" : AnsiString());
    }

    // A record the other program deleted whose number no record holds now;
    // one without a number (NULL) left no number to take.
    static const Order* GoneNumber(const Model& model) {
        for (const Order& row : model.rows)
            if (row.gone && !row.number.empty() && std::none_of(model.rows.begin(), model.rows.end(), [&](const Order& other) {
                    return !other.gone && UpperCase(other.number) == UpperCase(row.number);
                }))
                return &row;
        return nullptr;
    }

    // Ctrl+Delete with marks: the record being edited is posted first; then
    // the marked records go, the last shown first, and the cursor stands
    // where the first of them stood. One another program deleted or changed
    // since it was read is refused with the ones shown before it.
    bool DeleteMarked(Model& model, const std::vector<AnsiString>& numbers) {
        const bool stale = model.PendingStale(), mustRefuse = model.PostRefused();
        Chord({VK_CONTROL}, VK_DELETE);
        if (stale && (mustRefuse || !errors_.empty())) {
            if (errors_.empty()) return true;
            Key(VK_ESCAPE);
            model.pending.reset();
            return true;
        }
        model.Post();
        std::vector<AnsiString> marked;
        for (const AnsiString& number : numbers)
            if (model.marked.count(number)) marked.push_back(number);
        const auto first = std::find(numbers.begin(), numbers.end(), marked.front()) - numbers.begin();
        for (auto number = marked.rbegin(); number != marked.rend(); ++number) {
            if (Model::Changed(*model.Listed(*number))) {
                model.current = *number;
                return true;
            }
            std::erase_if(model.rows, [&](const Order& row) { return row.number == *number && !row.unseen; });
            model.marked.erase(*number);
        }
        const std::vector<AnsiString> left = model.Numbers();
        model.current = left.empty() ? AnsiString() : left[std::size_t(std::min<long>(first, long(left.size()) - 1))];
        return false;
    }

    // How the table, as the sqlite3 library reads the file, differs from
    // the model's rows ("" when it does not).
    std::string TableDifference(const Model& model) {
        std::ostringstream out;
        // The table as the sqlite3 library reads the file.
        std::vector<AnsiString> table;
        for (const auto& row : other_->Rows("SELECT CASE typeof(编号) WHEN 'null' THEN '" + AnsiString(kNullNumber) +
                                            "' ELSE 编号 END, ifnull(型号, ''), ifnull(品牌, ''), CAST(价格 AS INTEGER) "
                                            "FROM " + table_))
            table.push_back(row[0] + "|" + row[1] + "|" + row[2] + "|" + row[3]);
        std::sort(table.begin(), table.end());
        const std::vector<AnsiString> expected = model.Table();
        if (table != expected) {
            std::vector<AnsiString> missing, extra;
            std::set_difference(expected.begin(), expected.end(), table.begin(), table.end(), std::back_inserter(missing));
            std::set_difference(table.begin(), table.end(), expected.begin(), expected.end(), std::back_inserter(extra));
            out << "the table lacks";
            for (const AnsiString& row : missing) out << ' ' << AnsiToUtf8(row);
            out << " and holds";
            for (const AnsiString& row : extra) out << ' ' << AnsiToUtf8(row);
            out << "; ";
        }
        return out.str();
    }

    std::optional<std::string> Check(const Model& model, bool refused) {
        std::ostringstream out;
        // The clerk is told in the program's words when the record typed
        // over is gone, in the data layer's when a delete finds it gone.
        const bool located = !errors_.empty() && (errors_.front().rfind("Row cannot be located", 0) == 0 ||
                                                  errors_.front().find("已被其他程序修改或删除") != AnsiString::npos);
        if (refused && !located) out << "no error said that the deleted record could not be written; ";
        for (const AnsiString& error : errors_)
            if (!refused) out << "the error " << AnsiToUtf8(error) << "; ";
        out << TableDifference(model);
        for (int column = 0; column < kColumns; ++column)
            if (grid_->Columns()->Items(column)->Title()->SortMarker() != model.Marker(column))
                out << "the marker over column " << column << " is " << int(grid_->Columns()->Items(column)->Title()->SortMarker())
                    << ", the rows are sorted by column " << model.sortColumn << (model.descending ? " descending" : "")
                    << "; ";
        const std::vector<AnsiString> numbers = model.Numbers();
        TBookmarkListVyn* marks = grid_->SelectedRows();
        if (marks->Count() != int(model.marked.size()))
            out << "the grid holds " << marks->Count() << " marks for " << model.marked.size() << " marked records; ";
        const std::vector<AnsiString> shown = VisitRecords([&](const AnsiString& number) {
            if ((marks->IndexOfBookmark(query_->Bookmark()) >= 0) != (model.marked.count(number) > 0))
                out << "row " << number << (model.marked.count(number) ? " lost its mark; " : " is marked; ");
            const Order* row = model.Listed(number);
            if (!row) return;
            if (query_->FieldByName("编号")->IsNull() != row->number.empty())
                out << "row " << AnsiToUtf8(number) << " reads its number as "
                    << (row->number.empty() ? "an empty text, not NULL; " : "NULL; ");
            const bool edited = model.pending && model.pending->number == number && model.pending->applied;
            const AnsiString held = edited ? *model.pending->applied : row->model;
            if (query_->FieldByName("型号")->AsString() != held)
                out << "row " << number << " holds " << AnsiToUtf8(query_->FieldByName("型号")->AsString())
                    << " where " << AnsiToUtf8(held) << " was typed; ";
            if (query_->FieldByName("价格")->AsInteger() != model.Price(*row))
                out << "row " << number << " shows the price " << query_->FieldByName("价格")->AsInteger()
                    << " where " << model.Price(*row) << " was written; ";
        });
        if (shown != numbers) {
            out << "the rows stand in the order";
            for (const AnsiString& n : shown) out << ' ' << n;
            out << " where the marker asks for";
            for (const AnsiString& n : numbers) out << ' ' << n;
            out << "; ";
        }
        if (setting_.footer) {
            int sum = 0;
            for (const Order& r : model.rows)
                if (model.Shown(r)) sum += r.price;
            const AnsiString count = grid_->FooterCellText(0, grid_->Columns()->Items(1));
            const AnsiString total = grid_->FooterCellText(0, grid_->Columns()->Items(kPriceColumn));
            if (count != IntToStr(int(numbers.size())) || total != IntToStr(sum))
                out << "the footer says " << AnsiToUtf8(count) << " rows, " << AnsiToUtf8(total) << " in all, for "
                    << numbers.size() << " and " << sum << "; ";
        }
        const AnsiString current = query_->FieldByName("编号")->AsString();
        if (current != model.current) out << "the current record is " << current << ", not " << model.current << "; ";
        if (grid_->SelectedIndex() != model.column)
            out << "the current column is " << grid_->SelectedIndex() << ", not " << model.column << "; ";
        // A set left empty shows one empty row, where the editor stays.
        const int row = grid_->TopDataOffset() + std::max(0, grid_->DataLink()->ActiveRecord());
        if (grid_->Row() != row) out << "the grid's row is " << grid_->Row() << " where the record shows in " << row << "; ";
        // Every step ends filter editing, if only by a press outside the row.
        if (grid_->FilterRowEditing() || FilterEditorShown())
            out << "the filter row is still edited; ";
        TInplaceEdit* editor = grid_->InplaceEditor();
        if (!editor || !editor->Visible()) {
            if (!setting_.f2) out << "the always-shown editor is hidden; ";
        } else {
            const TRect cell = grid_->CellRect(grid_->DataToRawColumn(model.column), row);
            const TRect bounds = editor->BoundsRect();
            if (bounds.left != cell.left || bounds.top != cell.top)
                out << "the editor stands at (" << bounds.left << ", " << bounds.top << ") over the cell at ("
                    << cell.left << ", " << cell.top << "); ";
            const bool typed = model.pending && model.pending->typed && model.column == kModelColumn;
            const AnsiString text =
                typed ? *model.pending->typed : query_->FieldByName(kColumnNames[model.column])->Text();
            if (editor->Text() != text)
                out << "the editor shows " << AnsiToUtf8(editor->Text()) << " for " << AnsiToUtf8(text) << "; ";
        }
        const std::string failure = out.str();
        if (failure.empty()) return std::nullopt;
        return failure;
    }

    // Visits the records in the dataset's order, read without moving it;
    // answers their numbers.
    std::vector<AnsiString> VisitRecords(const std::function<void(const AnsiString& number)>& visit = {}) const {
        std::vector<AnsiString> numbers;
        const int saved = query_->ActiveRecordPosition();
        for (int position = 0; position < query_->RecordCount(); ++position) {
            query_->SetActiveRecordPosition(position);
            numbers.push_back(query_->FieldByName("编号")->AsString());
            if (visit) visit(numbers.back());
        }
        query_->SetActiveRecordPosition(saved);
        return numbers;
    }
    // The rows sorted again, in memory or by the statement: the model takes
    // the order the grid gave rows of equal values.
    void TakeTies(Model& model) const { model.TakeTies(VisitRecords()); }
    // The price's filter cell given `above` (empty when negative) and Enter.
    // The columns saved, then given back (each `width` wide, where given):
    // cleared and made again in one batch. A column's copy carries its settings, not the filter the clerk
    // typed into its cell: the application gives that back with the layout,
    // so the filter row shows what still filters.
    void GiveColumnsBack(int width = 0) {
        TDBGridColumnsVyn saved(nullptr, TDBGridColumnVyn::StaticClass());
        saved.Assign(grid_->Columns());
        for (int i = 0; width > 0 && i < saved.Count(); ++i) saved.Items(i)->SetWidth(width);
        std::vector<AnsiString> filters;
        for (int i = 0; i < grid_->Columns()->Count(); ++i)
            filters.push_back(grid_->Columns()->Items(i)->STFilter()->ExpressionText());
        grid_->Columns()->Assign(&saved);
        for (int i = 0; i < grid_->Columns()->Count(); ++i)
            grid_->Columns()->Items(i)->STFilter()->ApplyExpressionText(filters[std::size_t(i)]);
    }

    void FilterPrices(int above, Model& model) {
        grid_->StartFilterEdit(kPriceColumn);
        ProcessMessages();
        grid_->FilterEditor()->SetText(above < 0 ? AnsiString() : ">" + IntToStr(above));
        Key(VK_RETURN);
        grid_->StopFilterEdit();
        grid_->SetFocus();
        // Editing the price's filter cell took the grid to its column.
        model.column = kPriceColumn;
        Filtered(above, model);
    }
    // The filter row's condition applied: through the statement the query
    // is read again; in memory the records read stay, and the cursor goes to
    // the first one shown unless no condition stood before or stands now.
    void Filtered(int above, Model& model) const {
        const bool stands = model.priceAbove >= 0 || above >= 0;
        model.priceAbove = above;
        if (!setting_.localFilter) return Reread(model);
        if (!stands) return;
        TakeTies(model);
        const std::vector<AnsiString> numbers = model.Numbers();
        model.current = numbers.empty() ? AnsiString() : numbers.front();
    }
    // The query opened again: it stands on its first record, and the grid
    // forgets its marks.
    void Reread(Model& model) const {
        model.marked.clear();
        // The records read anew are another list's: a bookmark of the old
        // names none of them.
        model.remembered.reset();
        model.Reread();
        TakeTies(model);
        const std::vector<AnsiString> numbers = model.Numbers();
        model.current = numbers.empty() ? AnsiString() : numbers.front();
    }

    Setting setting_;
    AnsiString table_;  // the orders' table of the run
    std::unique_ptr<ServiceOrders> db_;
    std::unique_ptr<OtherConnection> other_;  // the other program, on the same file
    std::unique_ptr<TADOQuery> query_;
    std::unique_ptr<TDataSource> source_;
    TForm* form_ = nullptr;
    TModelGrid* grid_ = nullptr;
    TEdit* dialog_ = nullptr;  // stands for the find dialog, which takes the focus
    mutable int clicks_ = 0;
    POINT lastClick_{-100, -100};
    int layouts_ = 0;  // layouts given back with other widths
    int newOrders_ = 0;
    int codeAbove_ = -1;  // the tool button's OnFilterRecord passes prices above it, when not negative
    TBookmarkStr remembered_;  // the tool button's saved bookmark
    std::vector<AnsiString> errors_;  // what the application's handler reported in a step
    std::size_t failedAt_ = 0;        // the step after which the last run failed
};

// SERVIORA_GRID_MODEL_SEED runs one seed of one's own choosing,
// SERVIORA_GRID_MODEL_SEEDS sixteen seeds from the one given (every
// setting once), and SERVIORA_GRID_MODEL_STEPS sequences of that many steps
// (100000 for a long run outside the suite).
TEST_F(GridModelTest, RandomKeysClicksSortsFiltersRequeriesEditsAndFindsKeepTheGridTrue) {
    std::vector<unsigned> seeds;
    for (unsigned seed = 1; seed <= 24; ++seed) seeds.push_back(seed);
    // Tables with no key, sorting either way, narrow or not, F2 or not.
    for (unsigned seed = 33; seed <= 45; seed += 4) seeds.push_back(seed), seeds.push_back(seed + 1);
    // The filter row in memory, over each table, with either editor.
    for (const unsigned seed : {64u, 66u, 72u, 74u, 96u, 105u}) seeds.push_back(seed);
    // A key of two columns the statement reads one of, either sort, either filter row.
    for (const unsigned seed : {128u, 137u, 196u}) seeds.push_back(seed);
    // Columns frozen over that key, the filter row in memory: a frozen column
    // made current stays current through a refresh.
    seeds.push_back(704);
    // Columns frozen in a narrow grid: the column beside them has room to
    // show whole, to be typed into and its title clicked.
    for (const unsigned seed : {925u, 948u, 973u, 996u, 999u}) seeds.push_back(seed);
    // A title clicked twice with the columns made again of other widths
    // between the clicks: two clicks, each sorting.
    for (const unsigned seed : {995u, 1074u}) seeds.push_back(seed);
    // A price the application wrote, then text typed and the record posted
    // from a tool button: both are stored.
    seeds.push_back(613);
    if (const char* from = std::getenv("SERVIORA_GRID_MODEL_SEEDS")) {
        seeds.clear();
        const unsigned first = unsigned(std::strtoul(from, nullptr, 10));
        for (unsigned seed = first; seed < first + 16; ++seed) seeds.push_back(seed);
    }
    if (const char* chosen = std::getenv("SERVIORA_GRID_MODEL_SEED")) seeds = {unsigned(std::strtoul(chosen, nullptr, 10))};
    int count = 80;
    if (const char* chosen = std::getenv("SERVIORA_GRID_MODEL_STEPS")) count = std::atoi(chosen);
    for (const unsigned seed : seeds) {
        const Setting setting = SettingOf(seed);
        std::vector<Step> steps = RandomSteps(seed, count);
        const std::optional<std::string> failure = Run(seed, steps, setting);
        if (!failure) continue;
        // The steps after the failure play no part; a long prefix is not cut further.
        steps.resize(failedAt_);
        const std::vector<Step> shortest = steps.size() <= 2000 ? Shorten(seed, steps, setting) : steps;
        std::ostringstream sequence;
        for (const Step& step : shortest) sequence << "\n  " << Describe(step);
        ADD_FAILURE() << "seed " << seed << " (" << Describe(setting) << ", failing after step " << steps.size()
                      << " of " << count << "): " << *failure << "\nrun again: "
                      << Run(seed, shortest, setting).value_or("(passes when run alone)")
                      << "\nshortest failing sequence (" << shortest.size() << " steps):"
                      << (shortest.size() <= 200 ? sequence.str() : std::string(" (too long to print)"));
    }
}

// Sequences that once lost what was typed, or once read a refusal wrong, each
// on its own.
TEST_F(GridModelTest, EditsLeftByEnterOrAKeyAreStoredInTheirRecords) {
    const Setting sql{true, false, false}, integer{false, true, false}, narrow{false, false, true},
        footer{false, false, false, false, true};
    const Sequence cases[] = {
        {"Enter in the always-shown editor, then Down",
         {{Act::Tab}, {Act::Tab}, {Act::Type, 1, 1}, {Act::Enter}, {Act::Down}}},
        {"a paste, Enter, a title click",
         {{Act::Tab}, {Act::Tab}, {Act::Paste, 2, 1}, {Act::Enter}, {Act::TitleClick, 1}}},
        {"a stale record typed over, then Up and Ctrl+Delete",
         {{Act::CtrlEnd}, {Act::OtherDelete, kRows - 1}, {Act::OtherInsert, 0, 5}, {Act::Tab}, {Act::Tab},
          {Act::Type, 3, 0}, {Act::Up}, {Act::Delete}}},
        {"typed, then a title click sorting through the statement",
         {{Act::Tab}, {Act::Tab}, {Act::Type, 4, 1}, {Act::TitleClick, 1}}, sql},
        {"typed, then the filter cell's Enter", {{Act::Down}, {Act::FilterOverEdit, 5}}},
        {"a record another program changed, typed over, then the filter cell's Enter",
         {{Act::OtherUpdate, 0}, {Act::FilterOverEdit, 5}}},
        {"typed, then a refresh", {{Act::Tab}, {Act::Tab}, {Act::Type, 6, 0}, {Act::Requery}}},
        {"typed, then a find from a tool button", {{Act::Tab}, {Act::Tab}, {Act::Type, 7, 1}, {Act::FindInPlace, 9}}},
        {"pasted and cut by an Edit menu's messages",
         {{Act::Tab}, {Act::Tab}, {Act::Paste, 8, 2}, {Act::Down}, {Act::Cut, 0, 2}, {Act::Up}}},
        {"an INTEGER PRIMARY KEY edited, then the record typed over",
         {{Act::EditKey}, {Act::Tab}, {Act::Tab}, {Act::Type, 9, 0}, {Act::Down}}, integer},
        {"the last integer-keyed row deleted and its id given again, then typed over",
         {{Act::CtrlEnd}, {Act::OtherDelete, 0}, {Act::OtherInsert, 1, 7}, {Act::Tab}, {Act::Tab}, {Act::Type, 2, 0},
          {Act::Up}}, integer},
        {"typed over a record another program deleted, then the filter cell's Enter: refused, the footer kept",
         {{Act::OtherDelete, 0}, {Act::FilterOverEdit, 4}, {Act::Down}}, footer},
        {"the filter row leaving no record under a footer, from a lower row: the grid's row is the one empty row",
         {{Act::Down}, {Act::Down}, {Act::Down}, {Act::Filter, 100}, {Act::Down}, {Act::Filter, -1}, {Act::Down}},
         footer},
        {"a refresh with the editor in a column reached by scrolling",
         {{Act::Tab}, {Act::Tab}, {Act::Tab}, {Act::Requery}, {Act::BackTab}, {Act::Type, 3, 0}, {Act::Down}}, narrow},
        {"the filter row used, then a record typed over and a new order inserted, its cells reached by Shift+Tab",
         {{Act::FilterOverEdit, 80}, {Act::Type, 67, 2}, {Act::Insert, 2, 23}}, {false, true, true, true}},
        {"typed, Up into the filter row, a title click, typed again and Down",
         {{Act::Tab}, {Act::Tab}, {Act::Type, 1, 0}, {Act::FilterLeftByTitle, 1, 0}, {Act::Type, 7, 0}, {Act::Down}}},
        {"a click on the price's filter cell, a title click, then typed and Up",
         {{Act::Down}, {Act::FilterLeftByTitle, 0, 1}, {Act::BackTab}, {Act::Type, 7, 0}, {Act::Up}}},
        {"typed, 品牌 made current by its field's FocusControl, Down",
         {{Act::Tab}, {Act::Tab}, {Act::Type, 2, 2}, {Act::ColumnInCode, 1, 2}, {Act::Down}}},
        {"typed, 品牌 made current by SelectedIndex, Down, with the F2 editor",
         {{Act::Tab}, {Act::Tab}, {Act::Type, 2, 1}, {Act::ColumnInCode, 1, 0}, {Act::Down}},
         {false, false, false, true}},
        {"typed, the columns changed under the editor by each road, Down",
         {{Act::Tab}, {Act::Tab}, {Act::Type, 3, 1}, {Act::ColumnsInCode, 0, 0}, {Act::Type, 4, 0},
          {Act::ColumnsInCode, 0, 1}, {Act::Down}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(1, c.steps, c.setting).value_or("stored as typed"), "stored as typed") << c.name;
}

// The faults the seeds came upon first, each on its own: marks that moved to
// other records with a refresh (and were deleted there), undo shown but never
// stored, a refused sort whose marker stayed.
// A rectangle of 品牌 cells over 0002..0004 whose corner record another
// program deletes: after TDataSet::Refresh no rectangle stands, and what
// reads one (a copy, the Edit menu's cut and delete, a paint) says nothing
// and changes no record; the table is read through the sqlite3 library.
TEST_F(GridModelTest, ARectangleWhoseCornerRecordIsGoneAfterARefreshGoesWithoutAWord) {
    // The editor opened by F2 only: the grid itself has the keys, and the
    // Edit menu's commands, as over a rectangle.
    setting_ = {};
    setting_.f2 = true;
    table_ = "流水记录";
    TEditCut cut(nullptr);
    TEditDelete erase(nullptr);
    const struct {
        const char* road;
        std::function<void()> run;
    } roads[] = {
        {"Ctrl+C", [] { Chord({VK_CONTROL}, 'C'); }},
        {"the Edit menu's Cut", [&] { Guard([&] { grid_->ExecuteAction(&cut); }); }},
        {"the Edit menu's Delete", [&] { Guard([&] { grid_->ExecuteAction(&erase); }); }},
        {"a paint", [&] { Guard([&] { grid_->Repaint(); }); }},
    };
    const auto table = [this] {
        return other_->Rows("SELECT 编号||'|'||品牌||'|'||型号||'|'||价格 FROM 流水记录 ORDER BY 编号");
    };
    for (const char* gone : {"0002", "0004"})
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(gone) + " deleted, then " + road.road);
            ShowOrders(6, setting_);
            Key(VK_TAB);
            Key(VK_DOWN);
            Chord({VK_SHIFT}, VK_DOWN);
            Chord({VK_SHIFT}, VK_DOWN);
            ASSERT_EQ(grid_->Selection()->Kind(), gstRectangle);
            ASSERT_TRUE(grid_->Focused());
            other_->Execute(AnsiString("DELETE FROM 流水记录 WHERE 编号='") + gone + "'");
            auto expected = table();
            Guard([&] { query_->Refresh(); });
            road.run();
            ProcessMessages();
            for (const AnsiString& error : errors_) ADD_FAILURE() << "the clerk is told " << AnsiToUtf8(error);
            EXPECT_EQ(grid_->Selection()->Kind(), gstNon) << "a rectangle stands with a corner that is gone";
            EXPECT_EQ(table(), expected);
            HideOrders();
        }
}

// Text typed into 0003 and left in the cell, then a filter in memory that
// hides 0003 and leaves records after it or only one before it, with or
// without another filter on before, by each road that applies one and with
// either editor: the text is stored in 0003
// and no other record changes, as the sqlite3 library reads the table.
TEST_F(GridModelTest, AFilterInMemoryAppliedOverTypedTextStoresItInItsOwnRecord) {
    const struct {
        const char* condition;  // typed into the price's filter cell
        std::function<bool(int)> shown;  // what a tool button's OnFilterRecord passes, by price
    } filters[] = {{">35", [](int price) { return price > 35; }}, {"<20", [](int price) { return price < 20; }}};
    auto filterEditorShown = [&] { return grid_->FilterEditor() && IsWindowVisible(grid_->FilterEditor()->Handle()); };
    // The condition typed by keys into the price's filter cell, once open, and Enter.
    auto typeCondition = [&](const char* condition) {
        ASSERT_TRUE(filterEditorShown());
        SendMessage(grid_->FilterEditor()->Handle(), EM_SETSEL, 0, -1);
        TypeText(condition);
        Key(VK_RETURN);
    };
    const struct {
        const char* road;
        std::function<void(int filter)> apply;
    } roads[] = {
        {"Up into the filter row", [&](int filter) {
             // Up from the edited row to the first one shown, then once more into the filter row.
             for (int ups = 0; ups < 4 && !filterEditorShown(); ++ups) Key(VK_UP);
             typeCondition(filters[filter].condition);
         }},
        {"a click on the filter cell", [&](int filter) {
             Click(Centre(grid_->DataToRawColumn(kPriceColumn), grid_->TopDataOffset() - 1));
             typeCondition(filters[filter].condition);
         }},
        {"Filtered set again from a tool button", [&](int filter) {
             Guard([&] {
                 query_->SetOnFilterRecord([&, filter](TDataSet* data, bool& accept) {
                     accept = filters[filter].shown(data->FieldByName("价格")->AsInteger());
                 });
                 query_->SetFiltered(false);
                 query_->SetFiltered(true);
             });
         }},
    };
    for (const bool filteredBefore : {true, false})
        for (int filter = 0; filter < 2; ++filter)
            for (const bool f2 : {false, true})
                for (const auto& road : roads) {
                    SCOPED_TRACE(std::string(road.road) + (f2 ? ", F2 editor" : ", always-shown editor") + ", price " +
                                 filters[filter].condition +
                                 (filteredBefore ? ", over another filter" : ", no filter before"));
                    Setting setting;
                    setting.f2 = f2;
                    setting.localFilter = true;
                    ShowOrders(6, setting);
                    auto expected = other_->Rows("SELECT 编号, 型号 FROM 流水记录 ORDER BY 编号");
                    expected[2][1] = "改";
                    Model model;
                    if (filteredBefore) {
                        FilterPrices(25, model);  // 0003 is the first record shown
                        Chord({VK_SHIFT}, VK_TAB);
                    } else {
                        grid_->SetFocus();
                        grid_->SetSelectedIndex(kModelColumn);
                        Key(VK_DOWN);
                        Key(VK_DOWN);
                    }
                    ASSERT_EQ(query_->FieldByName("编号")->AsString(), "0003");
                    ASSERT_EQ(grid_->SelectedIndex(), kModelColumn);
                    ASSERT_TRUE(OpenEditor());
                    SelectEditorText();
                    TypeText("改");
                    road.apply(filter);
                    ProcessMessages();
                    for (const AnsiString& error : errors_) ADD_FAILURE() << "the clerk is told " << AnsiToUtf8(error);
                    EXPECT_NE(query_->State(), dsEdit) << "the edit stands pending on a record the filter hides";
                    EXPECT_EQ(other_->Rows("SELECT 编号, 型号 FROM 流水记录 ORDER BY 编号"), expected);
                    HideOrders();
                }
}

// 型𠀀 typed into 0003's 型号 and left in the editor, or being composed
// there by the input method (begun in the open editor, after an A typed
// there, or on the cell with no editor open yet); then nothing, or each
// public call that changes the current column, the columns, the current
// record, the filter or the sort, the application writing another field of
// the record, posting it or asking for browse mode, switching the data
// source off and on, making the columns again inside the layout bracket,
// ending the editor mode, taking the always-shown editor away, giving the
// focus away and back, or a layout pass over a frozen 型号; then the clerk
// commits what is still composed, and goes Down: the text is stored in 0003's 型号 and nowhere
// else, with either editor, as the sqlite3 library reads the table. A
// text the field's validation refuses stops the call with the field's
// error and stores nothing, or is told and stays in its editor over its
// cell; it is never dropped.
TEST_F(GridModelTest, TextTypedIntoACellIsStoredThereWhateverTheApplicationMakesCurrentOrMoves) {
    // The roads that change only the columns leave 型号's column current.
    const struct {
        const char* road;
        std::function<void(TCustomDBGridVyn* grid, TDataSet* data)> run;
        bool keepsColumn = false;
        bool looks = false;  // only the looks change: the editor stays shown over its cell, text and caret as typed
        const char* brandWritten = nullptr;  // the application's own value for 品牌, stored beside the typed text
        bool frozen = false;  // typed into 型号 frozen with the columns before it, made current by a click
    } roads[] = {
        {"nothing", [](TCustomDBGridVyn*, TDataSet*) {}, true},
        {"SelectedIndex", [](TCustomDBGridVyn* grid, TDataSet*) { grid->SetSelectedIndex(1); }},
        {"SelectColumnOfField",
         [](TCustomDBGridVyn* grid, TDataSet* data) { grid->SelectColumnOfField(data->FieldByName("品牌")); }},
        {"the field's FocusControl", [](TCustomDBGridVyn*, TDataSet* data) { data->FieldByName("品牌")->FocusControl(); }},
        {"the column moved to the front", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->Items(kModelColumn)->SetIndex(0);
         }, true},
        {"the column moved to the front by the grid's MoveColumn", [](TCustomDBGridVyn* grid, TDataSet*) {
             static_cast<TModelGrid*>(grid)->MoveColumn(grid->DataToRawColumn(kModelColumn), grid->DataToRawColumn(0));
         }, true},
        {"the first column moved behind it by the grid's MoveColumn", [](TCustomDBGridVyn* grid, TDataSet*) {
             static_cast<TModelGrid*>(grid)->MoveColumn(grid->DataToRawColumn(0), grid->DataToRawColumn(kPriceColumn));
         }, true},
        {"a column put in before it", [](TCustomDBGridVyn* grid, TDataSet*) {
             static_cast<TColumnVyn*>(grid->Columns()->Insert(0))->SetFieldName("价格");
         }, true},
        {"the column before it deleted", [](TCustomDBGridVyn* grid, TDataSet*) { grid->Columns()->Delete(1); }, true},
        {"the columns made again in one batch in another order, as a restored layout does",
         [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->BeginUpdate();
             grid->Columns()->Clear();
             for (const char* name : {"价格", "型号", "编号", "品牌"}) grid->Columns()->Add()->SetFieldName(name);
             grid->Columns()->EndUpdate();
         }, true},
        {"the column hidden", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->Items(kModelColumn)->SetVisible(false);
         }},
        {"the column before it hidden", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->Items(1)->SetVisible(false);
         }, true},
        {"the column given another field", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->Items(kModelColumn)->SetFieldName("品牌");
         }},
        {"the indicator taken away", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->SetOptions(grid->Options() - TDBGridOptions{dgIndicator});
         }, true},
        {"whole rows selected", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->SetOptions(grid->Options() + TDBGridOptions{dgRowSelect});
         }},
        {"the first column frozen", [](TCustomDBGridVyn* grid, TDataSet*) { grid->SetFrozenCols(1); }, true},
        {"the field moved to the front of the dataset", [](TCustomDBGridVyn*, TDataSet* data) {
             data->FieldByName("型号")->SetIndex(0);
         }, true},
        {"the dataset's own columns taken, then the field moved to their front",
         [](TCustomDBGridVyn* grid, TDataSet* data) {
             grid->Columns()->Clear();
             data->FieldByName("型号")->SetIndex(0);
         }, true},
        {"the query's Prior", [](TCustomDBGridVyn*, TDataSet* data) { data->Prior(); }},
        {"the query's Next", [](TCustomDBGridVyn*, TDataSet* data) { data->Next(); }},
        {"Locate of 0005", [](TCustomDBGridVyn*, TDataSet* data) { data->Locate("编号", Variant("0005"), {}); }},
        {"a refresh", [](TCustomDBGridVyn*, TDataSet* data) { data->Refresh(); }},
        {"a filter set in code", [](TCustomDBGridVyn*, TDataSet* data) {
             data->SetOnFilterRecord([](TDataSet*, bool& accept) { accept = true; });
             data->SetFiltered(true);
         }},
        // Changes of looks and size: the editor reads its cell again.
        {"the column's font", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->Items(kModelColumn)->Font()->SetSize(20);
         }, true, true},
        {"the column's alignment", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->Items(kModelColumn)->SetAlignment(taRightJustify);
         }, true, true},
        {"the column given an edit button", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->Items(kModelColumn)->SetButtonStyle(cbsEllipsis);
         }, true, true},
        {"the column's title", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->Items(kModelColumn)->Title()->SetCaption("机型");
         }, true, true},
        {"a footer summing the prices", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->Items(kPriceColumn)->Footer()->SetValueType(fvtSum);
             grid->SetFooterRowCount(1);
             grid->SumList()->SetActive(true);
         }, true, true},
        {"the grid made narrower", [](TCustomDBGridVyn* grid, TDataSet*) { grid->SetWidth(grid->Width() / 2); }, true, true},
        {"the query's controls disabled and enabled", [](TCustomDBGridVyn*, TDataSet* data) {
             data->DisableControls();
             data->EnableControls();
         }, true, true},
        {"the data source taken away and given back", [](TCustomDBGridVyn* grid, TDataSet*) {
             TDataSource* source = grid->DataSource();
             grid->SetDataSource(nullptr);
             grid->SetDataSource(source);
         }, true},
        // The application at work on the record and the grid around the editor.
        {"another field of the record written by the application", [](TCustomDBGridVyn*, TDataSet* data) {
             data->Edit();
             data->FieldByName("品牌")->SetAsString("苹果");
         }, true, true, "苹果"},
        {"the data source switched off and on", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->DataSource()->SetEnabled(false);
             grid->DataSource()->SetEnabled(true);
         }, true},
        {"the columns made again in one batch inside the grid's layout bracket", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->BeginLayout();
             grid->Columns()->BeginUpdate();
             grid->Columns()->Clear();
             for (const char* name : {"价格", "型号", "编号", "品牌"}) grid->Columns()->Add()->SetFieldName(name);
             grid->Columns()->EndUpdate();
             grid->EndLayout();
         }, true},
        {"its own column made current again, then the controls disabled and enabled",
         [](TCustomDBGridVyn* grid, TDataSet* data) {
             grid->SetSelectedIndex(kModelColumn);
             data->DisableControls();
             data->EnableControls();
         }, true},
        {"its own field's column made current again, then the records read again",
         [](TCustomDBGridVyn* grid, TDataSet* data) {
             grid->SelectColumnOfField(data->FieldByName("型号"));
             data->Resync({});
         }, true},
        {"a column added at the end", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->Add()->SetFieldName("价格");
         }, true, false, nullptr, true},
        {"a footer row added", [](TCustomDBGridVyn* grid, TDataSet*) { grid->SetFooterRowCount(1); },
         true, false, nullptr, true},
        {"the markers set in code and the grid sorted by them", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->Columns()->Items(1)->Title()->SetSortMarker(smDownVyn);
             grid->ApplySortingViaService();
         }},
        {"the editor no longer always shown", [](TCustomDBGridVyn* grid, TDataSet*) {
             grid->SetOptions(grid->Options() - TDBGridOptions{dgAlwaysShowEditor});
         }, true},
        {"the editor mode ended", [](TCustomDBGridVyn* grid, TDataSet*) { grid->SetEditorMode(false); }, true},
        {"the focus given to another control and back", [this](TCustomDBGridVyn* grid, TDataSet*) {
             dialog_->SetFocus();
             ProcessMessages();
             grid->SetFocus();
         }, true},
        {"the record posted in code", [](TCustomDBGridVyn*, TDataSet* data) { data->Post(); }, true},
        {"the query's CheckBrowseMode", [](TCustomDBGridVyn*, TDataSet* data) { data->CheckBrowseMode(); }, true},
    };
    const AnsiString typed = "型" + Utf8ToAnsi(Utf8(u8"\U00020000"));
    enum class Entry { Typed, ComposedInEditor, TypedThenComposed, ComposedOnCell };
    const struct {
        Entry entry;
        bool f2;
        const char* name;
    } entries[] = {
        {Entry::Typed, false, "typed, always-shown editor"},
        {Entry::Typed, true, "typed, F2 editor"},
        {Entry::ComposedInEditor, false, "being composed, always-shown editor"},
        {Entry::ComposedInEditor, true, "being composed in the F2 editor"},
        {Entry::TypedThenComposed, false, "an A typed, then 型𠀀 being composed, always-shown editor"},
        {Entry::TypedThenComposed, true, "an A typed, then 型𠀀 being composed, F2 editor"},
        {Entry::ComposedOnCell, true, "being composed on the cell, F2 editor not yet open"},
    };
    for (const bool refused : {false, true})
        for (const auto& [entry, f2, entryName] : entries)
            for (const auto& road : roads) {
                SCOPED_TRACE(std::string(road.road) + ", " + entryName +
                             (refused ? ", the text refused by the field" : ""));
                Setting setting;
                setting.f2 = f2;
                ShowOrders(5, setting);
                if (refused)
                    query_->FieldByName("型号")->SetOnValidate([](TField* field) {
                        if (field->AsString().find("型") != std::string::npos) throw EDatabaseError("型号不对");
                    });
                const AnsiString text = entry == Entry::TypedThenComposed ? "A" + typed : typed;
                const auto table = [this] { return other_->Rows("SELECT 编号, 品牌, 型号 FROM 流水记录 ORDER BY 编号"); };
                auto expected = table();
                if (!refused) expected[2][2] = text;
                if (!refused && road.brandWritten) expected[2][1] = road.brandWritten;
                Key(VK_DOWN);
                Key(VK_DOWN);
                if (road.frozen) {
                    // 编号, 品牌 and 型号 frozen: a click makes 型号 current.
                    grid_->SetFrozenCols(kModelColumn + 1);
                    Click(Centre(grid_->DataToRawColumn(kModelColumn), grid_->Row()));
                } else {
                    grid_->SetSelectedIndex(kModelColumn);
                }
                ASSERT_EQ(grid_->SelectedIndex(), kModelColumn);
                if (entry == Entry::ComposedOnCell) {
                    ASSERT_FALSE(EditorShown());
                } else {
                    ASSERT_TRUE(OpenEditor());
                    SelectEditorText();
                }
                if (entry == Entry::Typed) {
                    TypeText(typed);
                } else {
                    if (entry == Entry::TypedThenComposed) TypeText("A");
                    SimulateComposition("xing");
                    ProcessMessages();
                    SimulateComposition(typed);
                    ProcessMessages();
                    ASSERT_NE(CompositionWindow(), HWND(0));
                }
                const int caret = EditorShown() ? grid_->InplaceEditor()->SelStart() : 0;
                Guard([&] { road.run(grid_, query_.get()); });
                // What the change left composed, the clerk commits now.
                if (entry != Entry::Typed && CompositionWindow()) {
                    SimulateCommit(typed);
                    ProcessMessages();
                }
                if (road.looks) {
                    ProcessMessages();
                    TInplaceEdit* editor = grid_->InplaceEditor();
                    EXPECT_TRUE(EditorShown() && IsWindowVisible(editor->Handle())) << "the editor is hidden";
                    const TRect cell = grid_->CellRect(grid_->Col(), grid_->Row());
                    EXPECT_EQ(grid_->SelectedField(), query_->FieldByName("型号"));
                    EXPECT_EQ(query_->FieldByName("编号")->AsString(), "0003");
                    EXPECT_EQ(editor->BoundsRect().left, cell.left) << "the editor is not over its cell";
                    EXPECT_EQ(editor->BoundsRect().top, cell.top) << "the editor is not over its cell";
                    EXPECT_EQ(editor->Text(), text);
                    if (entry == Entry::Typed) {
                        EXPECT_EQ(editor->SelStart(), caret);
                        EXPECT_EQ(editor->SelLength(), 0);
                    }
                }
                if (refused) {
                    // The grid stays on the cell, whose text the clerk may mend.
                    for (const AnsiString& error : errors_) EXPECT_EQ(error, AnsiString("型号不对"));
                    // Untold, the text is still in the editor, not dropped.
                    if (errors_.empty()) {
                        EXPECT_TRUE(EditorShown() && grid_->InplaceEditor()->Text() == text)
                            << "the refused text is gone without a word";
                    }
                    EXPECT_EQ(grid_->SelectedField(), query_->FieldByName("型号"));
                    EXPECT_EQ(query_->FieldByName("编号")->AsString(), "0003");
                    Key(VK_ESCAPE);
                    Key(VK_ESCAPE);
                } else {
                    for (const AnsiString& error : errors_) ADD_FAILURE() << "the clerk is told " << AnsiToUtf8(error);
                    if (road.keepsColumn) {
                        EXPECT_EQ(grid_->SelectedField(), query_->FieldByName("型号")) << "the current column moved";
                    }
                }
                Key(VK_DOWN);
                ProcessMessages();
                EXPECT_EQ(table(), expected);
                HideOrders();
            }
}

// 改 typed into 0003's 型号; another program changes or deletes 0003; Down:
// nothing is written, the grid stays on 0003 with the text, and the clerk
// reads in Chinese which order it is and that Escape gives the text up;
// Escape twice and Down leave the table as the other program left it.
TEST_F(GridModelTest, TheClerkIsToldWhichOrderIsGoneAndThatEscapeGivesTheTypedTextUp) {
    const auto table = [this] { return other_->Rows("SELECT 编号, 品牌, 型号 FROM 流水记录 ORDER BY 编号"); };
    for (const char* change :
         {"UPDATE 流水记录 SET 品牌='苹果' WHERE 编号='0003'", "DELETE FROM 流水记录 WHERE 编号='0003'"})
        for (const bool f2 : {false, true}) {
            SCOPED_TRACE(std::string(change) + (f2 ? ", F2 editor" : ", always-shown editor"));
            Setting setting;
            setting.f2 = f2;
            ShowOrders(5, setting);
            grid_->SetSelectedIndex(kModelColumn);
            Key(VK_DOWN);
            Key(VK_DOWN);
            ASSERT_TRUE(OpenEditor());
            SelectEditorText();
            TypeText("改");
            other_->Execute(change);
            const auto expected = table();
            Key(VK_DOWN);
            ProcessMessages();
            ASSERT_EQ(errors_.size(), 1u);
            EXPECT_EQ(errors_[0], AnsiString("订单（编号 0003）已被其他程序修改或删除，所输入的内容无法保存。"
                                             "按 Esc 放弃所输入的内容。"));
            EXPECT_EQ(query_->FieldByName("编号")->AsString(), "0003");
            EXPECT_EQ(query_->FieldByName("型号")->AsString(), "改");
            EXPECT_EQ(table(), expected);
            errors_.clear();
            Key(VK_ESCAPE);
            Key(VK_ESCAPE);
            Key(VK_DOWN);
            ProcessMessages();
            for (const AnsiString& error : errors_) ADD_FAILURE() << "the clerk is told " << AnsiToUtf8(error);
            EXPECT_EQ(table(), expected);
            HideOrders();
        }
}

// The price's column filtered by ">25", then given the brand's field: the
// condition typed for the price filters the brand no more, and the filter
// row's next Enter is said to be no fault.
TEST_F(GridModelTest, AColumnGivenAnotherFieldKeepsNoConditionOfTheOldOne) {
    ShowOrders(5, {});
    Model model;
    FilterPrices(25, model);
    grid_->Columns()->Items(kPriceColumn)->SetFieldName("品牌");
    EXPECT_EQ(grid_->Columns()->Items(kPriceColumn)->STFilter()->ExpressionText(), AnsiString());
    grid_->StartFilterEdit(kModelColumn);
    ProcessMessages();
    grid_->FilterEditor()->SetText("X2");
    Key(VK_RETURN);
    grid_->StopFilterEdit();
    ProcessMessages();
    for (const AnsiString& error : errors_) ADD_FAILURE() << "the clerk is told " << AnsiToUtf8(error);
    EXPECT_EQ(VisitRecords(), std::vector<AnsiString>{"0002"});
    HideOrders();
}

// A brand typed or chosen in a looked-up brand's cell and left in the
// editor; then the application changes how the column looks (its colour,
// font, alignment, title, width) and the clerk goes Down: the order keeps
// the brand chosen, as the sqlite3 library reads its code, never loses it.
TEST_F(GridModelTest, ABrandChosenInALookupCellOutlivesTheColumnsLooksChanging) {
    const struct {
        const char* road;
        std::function<void(TColumnVyn*)> run;
    } roads[] = {
        {"its colour", [](TColumnVyn* column) { column->SetColor(clYellow); }},
        {"its font", [](TColumnVyn* column) { column->Font()->SetSize(18); }},
        {"its alignment", [](TColumnVyn* column) { column->SetAlignment(taRightJustify); }},
        {"its title", [](TColumnVyn* column) { column->Title()->SetCaption("厂牌"); }},
        {"its width", [](TColumnVyn* column) { column->SetWidth(150); }},
    };
    for (const bool chosen : {false, true})
        for (const bool f2 : {false, true})
            for (const auto& road : roads) {
                SCOPED_TRACE(std::string(road.road) + (f2 ? ", F2 editor" : ", always-shown editor") +
                             (chosen ? ", chosen from the list" : ", typed"));
                setting_ = {};
                setting_.f2 = f2;
                db_->Exec("DROP TABLE IF EXISTS 品牌表");
                db_->Exec("CREATE TABLE 品牌表 (代码 TEXT PRIMARY KEY, 名称 TEXT)");
                db_->Exec("INSERT INTO 品牌表 VALUES ('H', '华为'), ('A', '苹果'), ('S', '三星')");
                db_->Exec("DROP TABLE IF EXISTS 品牌单");
                db_->Exec("CREATE TABLE 品牌单 (编号 TEXT PRIMARY KEY, 品牌代码 TEXT)");
                db_->Exec("INSERT INTO 品牌单 VALUES ('0001', 'H'), ('0002', 'H'), ('0003', 'H')");
                std::unique_ptr<TADOQuery> brands = db_->Open("SELECT 代码, 名称 FROM 品牌表");
                query_ = db_->Open("SELECT 编号, 品牌代码 FROM 品牌单");
                query_->Close();
                query_->FieldDefs()->Update();
                for (int i = 0; i < query_->FieldDefs()->Count(); ++i)
                    query_->FieldDefs()->Items(i)->CreateField(query_.get(), query_.get());
                AddLookupField(query_.get(), "品牌", brands.get(), "品牌代码", "代码", "名称");
                query_->Open();
                source_ = std::make_unique<TDataSource>(nullptr);
                source_->SetDataSet(query_.get());
                form_ = NewForm(520, 280);
                grid_ = Place<TModelGrid>(form_, 0, 0, 500, 230);
                for (const char* name : {"编号", "品牌"}) grid_->Columns()->Add()->SetFieldName(name);
                if (!f2) grid_->SetOptions(grid_->Options() + TDBGridOptions{dgAlwaysShowEditor});
                grid_->SetDataSource(source_.get());
                form_->Show();
                ProcessMessages();
                grid_->SetFocus();
                other_ = std::make_unique<OtherConnection>(db_->File());
                errors_.clear();
                ReportApplicationErrors([this](const AnsiString& message) { errors_.push_back(message); });
                grid_->SetSelectedIndex(1);
                Key(VK_DOWN);
                ASSERT_TRUE(OpenEditor());
                if (chosen) {
                    // Alt+Down opens the list on 华为; Down goes to 苹果, Enter takes it.
                    Chord({VK_MENU}, VK_DOWN);
                    Key(VK_DOWN);
                    Key(VK_RETURN);
                } else {
                    SelectEditorText();
                    TypeText("三星");
                }
                const AnsiString wanted = chosen ? "A" : "S";
                ASSERT_EQ(grid_->InplaceEditor()->Text(), AnsiString(chosen ? "苹果" : "三星"));
                Guard([&] { road.run(grid_->Columns()->Items(1)); });
                Key(VK_DOWN);
                ProcessMessages();
                for (const AnsiString& error : errors_) ADD_FAILURE() << "the clerk is told " << AnsiToUtf8(error);
                EXPECT_EQ(other_->Rows("SELECT 编号, 品牌代码 FROM 品牌单 ORDER BY 编号"),
                          (std::vector<std::vector<AnsiString>>{{"0001", "H"}, {"0002", wanted}, {"0003", "H"}}));
                Hide();
                brands.reset();
                other_.reset();
                Application->SetOnException({});
            }
}

// An order without a number (its TEXT PRIMARY KEY, or the shop of a number
// and shop key, holds NULL) marked and remembered; another program deletes
// it and adds another order without a number, which SQLite gives its rowid:
// after a refresh no mark stands and the bookmark names nothing (a NULL key
// names no record), and Ctrl+Delete leaves the new order, as the sqlite3
// library reads the table.
TEST_F(GridModelTest, AMarkOnAnOrderWithoutANumberNeverPassesToAnotherGivenItsRowid) {
    const struct {
        const char* shape;
        Setting setting;
        const char* last;   // the marked order
        const char* added;  // the other program's, under its rowid
    } shapes[] = {
        {"a text key holding NULL", {}, "(NULL, '华为', 'X9', 90)", "(NULL, '苹果', 'Y1', 5)"},
        {"a key of number and shop, the shop NULL and not read", SettingOf(128),
         "('0009', NULL, '华为', 'X9', 90)", "('0009', NULL, '苹果', 'Y1', 5)"},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.shape);
        setting_ = shape.setting;
        table_ = setting_.partKey ? "分店流水" : "流水记录";
        const AnsiString columns = setting_.partKey ? " (编号, 分店, 品牌, 型号, 价格)" : " (编号, 品牌, 型号, 价格)";
        if (setting_.partKey) {
            db_->Exec("DROP TABLE IF EXISTS " + table_);
            db_->Exec(kShopTable);
        }
        db_->Exec("DELETE FROM " + table_);
        for (int i = 1; i <= 3; ++i)
            db_->Exec("INSERT INTO " + table_ + " (编号, 品牌, 型号, 价格) VALUES ('000" + IntToStr(i) + "', '华为', 'X" +
                      IntToStr(i) + "', " + IntToStr(i * 10) + ")");
        db_->Exec("INSERT INTO " + table_ + columns + " VALUES " + shape.last);
        Show();
        other_ = std::make_unique<OtherConnection>(db_->File());
        errors_.clear();
        ReportApplicationErrors([this](const AnsiString& message) { errors_.push_back(message); });
        Chord({VK_CONTROL}, VK_END);
        Click(Centre(0, grid_->Row()));
        ASSERT_EQ(grid_->SelectedRows()->Count(), 1);
        const TBookmarkStr remembered = query_->Bookmark();
        other_->Execute("DELETE FROM " + table_ + " WHERE 型号 = 'X9'");
        other_->Execute("INSERT INTO " + table_ + columns + " VALUES " + shape.added);
        ASSERT_EQ(other_->Rows("SELECT count(*) FROM " + table_ + " WHERE rowid = 4"), (std::vector<std::vector<AnsiString>>{{"1"}}));
        Guard([&] { query_->Refresh(); });
        EXPECT_EQ(grid_->SelectedRows()->Count(), 0) << "the mark stands on the new order";
        EXPECT_FALSE(query_->BookmarkValid(remembered)) << "the bookmark names the new order";
        const auto before = other_->Rows("SELECT 品牌, 型号 FROM " + table_ + " ORDER BY rowid");
        if (grid_->SelectedRows()->Count() > 0) Chord({VK_CONTROL}, VK_DELETE);
        ProcessMessages();
        EXPECT_EQ(other_->Rows("SELECT 品牌, 型号 FROM " + table_ + " ORDER BY rowid"), before);
        for (const AnsiString& error : errors_) ADD_FAILURE() << "the clerk is told " << AnsiToUtf8(error);
        Hide();
        other_.reset();
        Application->SetOnException({});
    }
}

TEST_F(GridModelTest, MarksUndoAndRefusedSortsFollowTheRecordsTheUserSees) {
    const Setting sql{true, false, false}, integer{false, true, false}, integerSql{true, true, false},
        keyless = SettingOf(32);
    const Sequence cases[] = {
        {"0002 and 0004 marked, 0001 deleted by another program, a refresh, Ctrl+Delete",
         {{Act::Mark, 1}, {Act::Mark, 2}, {Act::OtherDelete, 0}, {Act::Refresh}, {Act::Delete}}},
        {"0028 and 0030 marked, 0030 deleted by another program and its rowid given to a new order, a refresh, "
         "Ctrl+Delete",
         {{Act::CtrlEnd}, {Act::Mark, -2}, {Act::Mark, 2}, {Act::OtherDelete, kRows - 1}, {Act::OtherInsert, 1, 7},
          {Act::Refresh}, {Act::Delete}}},
        {"marked, a row read before the marks given a new key by the user so that it reads last, a refresh, Ctrl+Delete",
         {{Act::Mark, 1}, {Act::Mark, 2}, {Act::CtrlHome}, {Act::EditKey}, {Act::Refresh}, {Act::Delete}}, integer},
        {"marked, sorted in memory by a title click, a refresh, Ctrl+Delete",
         {{Act::Mark, 1}, {Act::Mark, 3}, {Act::TitleClick, 1}, {Act::OtherDelete, 3}, {Act::Refresh}, {Act::Delete}}},
        {"marked, a marked record changed by another program, Ctrl+Delete refused there",
         {{Act::Mark, 1}, {Act::Mark, 2}, {Act::OtherUpdate, 1}, {Act::Delete}}},
        {"0028 and 0030 marked in a table with no key, 0030 deleted by another program and its rowid given to a new "
         "order, a refresh, Ctrl+Delete",
         {{Act::CtrlEnd}, {Act::Mark, -2}, {Act::Mark, 2}, {Act::OtherDelete, 0}, {Act::OtherInsert, 1, 7},
          {Act::Refresh}, {Act::Delete}}, keyless},
        {"0028 and 0030 marked in a table keyed by number and shop, 0030 deleted by another program and another "
         "shop's order of that number given its rowid, a refresh, Ctrl+Delete",
         {{Act::CtrlEnd}, {Act::Mark, -2}, {Act::Mark, 2}, {Act::OtherDelete, 0}, {Act::OtherInsert, 1, 8},
          {Act::Refresh}, {Act::Delete}}, SettingOf(128)},
        {"0030 remembered by its bookmark, deleted by another program and its rowid given to a new order, a "
         "refresh, back to the bookmark from the first row",
         {{Act::CtrlEnd}, {Act::Remember}, {Act::OtherDelete, 0}, {Act::OtherInsert, 1, 7}, {Act::Refresh},
          {Act::CtrlHome}, {Act::GoBack}}, keyless},
        {"the last order remembered by its bookmark, deleted by another program and its id given to a new order, a "
         "refresh, back to the bookmark from the first row",
         {{Act::CtrlEnd}, {Act::Remember}, {Act::OtherDelete, 0}, {Act::OtherInsert, 1, 7}, {Act::Refresh},
          {Act::CtrlHome}, {Act::GoBack}}, integer},
        {"0030 remembered by its bookmark in a table keyed by number and shop, deleted by another program and "
         "another shop's order of that number given its rowid, a refresh, back to the bookmark from the first row",
         {{Act::CtrlEnd}, {Act::Remember}, {Act::OtherDelete, 0}, {Act::OtherInsert, 1, 8}, {Act::Refresh},
          {Act::CtrlHome}, {Act::GoBack}}, SettingOf(128)},
        {"0002 remembered by its bookmark, changed by another program, a refresh, back to it from the first row",
         {{Act::Down}, {Act::Remember}, {Act::OtherUpdate, 1}, {Act::Refresh}, {Act::CtrlHome}, {Act::GoBack}}},
        {"0002 and 0004 marked in a table with no key, 0002 changed by another program, a refresh, Ctrl+Delete",
         {{Act::Mark, 1}, {Act::Mark, 2}, {Act::OtherUpdate, 1}, {Act::Refresh}, {Act::Delete}}, keyless},
        {"a post from a tool button, then Ctrl+Z and Down",
         {{Act::Tab}, {Act::Tab}, {Act::Edit, 5}, {Act::Undo, 0, 0}, {Act::Down}}},
        {"a post from a tool button, then WM_UNDO and Up",
         {{Act::Down}, {Act::Tab}, {Act::Tab}, {Act::Edit, 6}, {Act::Undo, 0, 1}, {Act::Up}}},
        {"a post from a tool button, then EM_UNDO and a refresh",
         {{Act::Tab}, {Act::Tab}, {Act::Edit, 7}, {Act::Undo, 0, 2}, {Act::Refresh}}},
        {"typed over a record another program changed, a title click through the statement refused, another click",
         {{Act::Tab}, {Act::Tab}, {Act::Type, 3, 1}, {Act::OtherUpdate, 0}, {Act::TitleClick, 1}, {Act::TitleClick, 1}},
         sql},
        {"typed over a record another program changed, a title click in memory refused, another click",
         {{Act::Tab}, {Act::Tab}, {Act::Type, 3, 1}, {Act::OtherUpdate, 0}, {Act::TitleClick, 1}, {Act::TitleClick, 1}}},
        {"typed over a record another program changed, a refresh and a re-query refused",
         {{Act::Tab}, {Act::Tab}, {Act::Type, 4, 0}, {Act::OtherUpdate, 0}, {Act::Refresh}, {Act::Type, 5, 0},
          {Act::Requery}}, integerSql},
        {"a new order put in and read again, deleted by another program, Shift+Tab onto its model, WM_UNDO",
         {{Act::Insert, 0, 50}, {Act::OtherDelete, 906}, {Act::CtrlEnd}, {Act::BackTab}, {Act::Undo, 0, 1}}, integer},
        {"a new order put in and read again, deleted by another program, Shift+Tab onto its model, EM_UNDO",
         {{Act::Insert, 0, 50}, {Act::CtrlEnd}, {Act::OtherDelete, 906}, {Act::BackTab}, {Act::Undo, 0, 2}}, integer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(1, c.steps, c.setting).value_or("as the user sees it"), "as the user sees it") << c.name;
}

}  // namespace

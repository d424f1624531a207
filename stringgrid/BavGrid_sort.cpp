// Sorting rows: the style each comparison takes, the cell and row
// comparisons, a Hoare quicksort around a copy of the middle row, the
// indexed and node sorts, and the row-order record UnSort puts back. The
// sorts order a list of the rows' indexes (with the start of each sort text
// copied beside them while no hook can change it) and then move the rows
// and what travels with them once; only a single-column sort still
// exchanges cells as it goes, since it compares rows where they stand.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winnls.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavNamedRows.h"

namespace {

constexpr int kScratchRows = 3;

int Sign(int value) { return (value > 0) - (value < 0); }

template <typename T>
int CompareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Positions are 1-based.
bool IsDigitAt(const AnsiString& text, int position) {
    return position >= 1 && position <= int(text.size()) &&
           std::isdigit(static_cast<unsigned char>(text[std::size_t(position - 1)]));
}

int FirstPosition(char ch, const AnsiString& text) {
    const auto at = text.find(ch);
    return at == AnsiString::npos ? 0 : int(at) + 1;
}

// The style ssAutomatic stands for, judged from one cell's text.
TSortStyle AutomaticStyleOf(const AnsiString& text) {
    const int kind = ClassifyNumericText(text);
    if (kind == ntInteger || kind == ntFloat || kind == ntScientific) return ssNumeric;
    const int length = int(text.size());
    const int date = FirstPosition(DateSeparator, text);
    if (date > 1 && date < length && date <= 3) {
        if (!IsDigitAt(text, date - 1) || !IsDigitAt(text, date + 1)) return ssAlphabetic;
        return FirstPosition(TimeSeparator, text) ? ssDateTime : ssDate;
    }
    const int time = FirstPosition(TimeSeparator, text);
    if (time >= 2 && time < length && time <= 3 && IsDigitAt(text, time - 1) && IsDigitAt(text, time + 1))
        return ssTime;
    return ssAlphabetic;
}

bool IsNumberText(const AnsiString& text) {
    const int kind = ClassifyNumericText(text);
    return kind == ntInteger || kind == ntFloat || kind == ntScientific;
}

void RemoveFirst(AnsiString& text, const AnsiString& part) {
    if (part.empty()) return;
    const auto at = text.find(part);
    if (at != AnsiString::npos) text.erase(at, part.size());
}

// The number a cell text stands for; `converted` is false for a text that
// is not wholly a number, which keeps the value read up to where it stopped.
double NumberOf(AnsiString text, const AnsiString& prefix, const AnsiString& suffix, bool financial,
                bool& converted) {
    RemoveFirst(text, prefix);
    RemoveFirst(text, suffix);
    if (financial) text.erase(std::remove(text.begin(), text.end(), ThousandSeparator), text.end());
    if (DecimalSeparator != '.') {
        const auto at = text.find(DecimalSeparator);
        if (at != AnsiString::npos) text[at] = '.';
    }
    double value = 0;
    converted = ReadPlainFloat(text, value);
    return value;
}

// A cell text as a numeric comparison takes it: a blank counts as 0.
struct TSortNumber {
    double value = 0;
    bool converted = false;
};

TSortNumber SortNumberOf(const AnsiString& text, const AnsiString& prefix, const AnsiString& suffix, bool financial) {
    TSortNumber number;
    number.value = NumberOf(text, prefix, suffix, financial, number.converted);
    if (!number.converted && text.empty()) number = {0, true};
    return number;
}

// Two texts neither of which is a number are equal.
int CompareSortNumbers(TSortNumber a, TSortNumber b) {
    if (!a.converted && !b.converted) return 0;
    return CompareValues(a.value, b.value);
}

int CompareNumbers(const AnsiString& text1, const AnsiString& text2, const AnsiString& prefix,
                   const AnsiString& suffix, bool financial) {
    return CompareSortNumbers(SortNumberOf(text1, prefix, suffix, financial),
                              SortNumberOf(text2, prefix, suffix, financial));
}

TDateTime DateTimeOf(const AnsiString& text) {
    TDateTime value = 0;
    if (text.empty() || !TryStrToDateTime(text, value)) return 0;
    return value;
}

TDateTime TimeOf(const AnsiString& text) {
    TDateTime value = 0;
    return TryStrToTime(text, value) ? value : TDateTime(0);
}

int CompareBytes(const AnsiString& a, const AnsiString& b) { return Sign(a.compare(b)); }

// Hoare partitioning around a copy of the middle item, the way the grid has
// always sorted, so that which of equal rows ends where does not change with
// how items are stored. `target` is the comparison result that leaves an
// item on its side; equal items change places only with `swapEqual`.
template <typename Pivot, typename At, typename Compare, typename Swap>
void HoareSort(int first, int last, int target, bool swapEqual, Pivot& takePivot, At& at, Compare& compare,
               Swap& swap) {
    const auto pivot = takePivot((first + last) / 2);
    int i = first, j = last;
    do {
        while (compare(pivot, at(i)) == target && i < last) ++i;
        while (compare(at(j), pivot) == target && first < j) --j;
        if (i <= j) {
            if (i != j && (swapEqual || compare(at(i), at(j)) != 0)) swap(i, j);
            ++i;
            --j;
        }
    } while (i <= j);
    if (first < j) HoareSort(first, j, target, swapEqual, takePivot, at, compare, swap);
    if (i < last) HoareSort(i, last, target, swapEqual, takePivot, at, compare, swap);
}

// Sorts `entries`, which stand for rows `first` .. in order, by Hoare
// partitioning on the list itself.
template <typename Entry, typename Compare>
void HoareSortEntries(std::vector<Entry>& entries, int first, int target, bool swapEqual, Compare compare) {
    if (entries.empty()) return;
    auto at = [&](int row) -> const Entry& { return entries[std::size_t(row - first)]; };
    auto takePivot = [&](int row) { return at(row); };
    auto swap = [&](int a, int b) { std::swap(entries[std::size_t(a - first)], entries[std::size_t(b - first)]); };
    HoareSort(first, first + int(entries.size()) - 1, target, swapEqual, takePivot, at, compare, swap);
}

template <typename Entry>
std::vector<int> RowsOf(const std::vector<Entry>& entries) {
    std::vector<int> rows;
    rows.reserve(entries.size());
    for (const Entry& entry : entries) rows.push_back(entry.row);
    return rows;
}

// A row in a sort: where its cells are, and what of its sort text decides
// most comparisons without reaching the row: the first eight bytes
// big-endian (zero after the end), whether it is empty, and the style it
// gives a comparison as the first row. Sixteen bytes, so that sorting a
// large grid's list moves little memory.
struct TSortEntry {
    std::uint64_t head = 0;
    int row = 0;
    TSortStyle style : 8 = ssAlphabetic;
    bool blank = false;
};
static_assert(sizeof(TSortEntry) == 16);

std::uint64_t HeadOf(const AnsiString& text) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < sizeof head; ++i)
        head = head << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return head;
}

// Heads that differ order their texts byte-wise: the first differing byte
// is a real byte of both texts, or the end of the shorter one.
int CompareHeads(std::uint64_t a, std::uint64_t b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Rows of alphabetic, non-blank texts whose heads all differ are ordered by
// their heads alone, and in one order only, whichever way they are sorted:
// then they are sorted so (descending for a negative `sign`) and true is
// answered. Otherwise the entries are put back in row order, as they came.
bool SortByDistinctHeads(std::vector<TSortEntry>& entries, int sign) {
    for (const TSortEntry& entry : entries)
        if (entry.style != ssAlphabetic || entry.blank) return false;
    std::sort(entries.begin(), entries.end(), [sign](const TSortEntry& a, const TSortEntry& b) {
        return sign > 0 ? a.head < b.head : b.head < a.head;
    });
    const auto alike = std::adjacent_find(entries.begin(), entries.end(),
                                          [](const TSortEntry& a, const TSortEntry& b) { return a.head == b.head; });
    if (alike == entries.end()) return true;
    std::sort(entries.begin(), entries.end(), [](const TSortEntry& a, const TSortEntry& b) { return a.row < b.row; });
    return false;
}

}  // namespace

// ---- Comparing cells and rows ----------------------------------------------------------------

void TBavStringGrid::DoGetFormat(int col, TSortStyle& style, AnsiString& prefix, AnsiString& suffix) {
    if (onGetFormat_) onGetFormat_(this, col, style, prefix, suffix);
}

AnsiString TBavStringGrid::GetStrippedCellText(int col, int row) { return StripHTMLTags(GetDisplayText(col, row)); }

void TBavStringGrid::SortStyleOf(int col, int row1, const AnsiString& text1, const AnsiString& text2,
                                 TSortStyle& style, AnsiString& prefix, AnsiString& suffix) {
    style = sortSettings_->AutoFormat() ? ssAutomatic : ssAlphabetic;
    DoGetFormat(col, style, prefix, suffix);
    if (style == ssAutomatic) {
        switch (GetCellType(col, row1)) {
        case ctCheckBox:
        case ctDataCheckBox:
        case ctVirtCheckBox:
        case ctRowCheckBox: style = ssCheckBox; break;
        // A blank cell says nothing of its column: judged by it, a blank
        // would compare as text with one number and as a number with the
        // next, and the order would depend on where the blanks stand.
        default: style = AutomaticStyleOf(text1.empty() ? text2 : text1);
        }
    }
    if (style == ssAlphaNumeric || style == ssAlphaNumericNoCase) {
        const bool numbers = IsNumberText(text1) && IsNumberText(text2);
        style = numbers ? ssNumeric : (style == ssAlphaNumeric ? ssAlphabetic : ssAlphaNoCase);
    }
}

int TBavStringGrid::CompareByStyle(TSortStyle style, int col, int row1, int row2, const AnsiString& text1,
                                   const AnsiString& text2, const AnsiString& prefix, const AnsiString& suffix) {
    switch (style) {
    case ssAlphaNoCase: {
        const int upper = CompareText(text1, text2);
        return upper ? upper : CompareBytes(text1, text2);
    }
    case ssAnsiAlphaCase: return Sign(AnsiCompareStr(text1, text2));
    case ssAnsiAlphaNoCase: return Sign(AnsiCompareText(text1, text2));
    case ssNumeric:
    case ssFinancial: return CompareNumbers(text1, text2, prefix, suffix, style == ssFinancial);
    case ssDate:
    case ssDateTime: return CompareValues(DateTimeOf(text1), DateTimeOf(text2));
    case ssTime: return CompareValues(TimeOf(text1), TimeOf(text2));
    case ssShortDateEU: return CompareValues(ParseDateDMY(text1), ParseDateDMY(text2));
    case ssShortDateUS: return CompareValues(ParseDateMDY(text1), ParseDateMDY(text2));
    case ssCustom: {
        int result = 0;
        if (onCustomCompare_) onCustomCompare_(this, text1, text2, result);
        return result;
    }
    case ssRaw: {
        int result = 0;
        if (onRawCompare_) onRawCompare_(this, col, row1, row2, result);
        return result;
    }
    case ssHTML: return CompareBytes(StripHTMLTags(text1), StripHTMLTags(text2));
    case ssImages: return CompareValues(GetCellGraphicHandle(col, row1), GetCellGraphicHandle(col, row2));
    case ssCheckBox: {
        bool state1 = false, state2 = false;
        GetCheckBoxState(col, row1, state1);
        GetCheckBoxState(col, row2, state2);
        return CompareValues(state1, state2);
    }
    case ssUnicode: {
        const WideString wide1 = CellTextToWide(text1), wide2 = CellTextToWide(text2);
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wide1.c_str(), int(wide1.size()), wide2.c_str(),
                              int(wide2.size())) -
               CSTR_EQUAL;
    }
    default: return CompareBytes(text1, text2);
    }
}

const AnsiString& TBavStringGrid::SortText(int col, int row, AnsiString& buffer) {
    if (OnGetDisplText() || OnGetDisplWideText()) return buffer = GetDisplayText(col, row);
    const TGridCoord base = GetBaseCell(col, row);
    return CellText(base.X, base.Y);
}

int TBavStringGrid::PlaceBlanks(int result, const AnsiString& text1, const AnsiString& text2,
                                TSortDirection direction) const {
    if (!sortSettings_->IgnoreBlanks() || text1.empty() == text2.empty()) return result;
    // Blanks keep their place whatever the direction: descending sorts
    // invert this result again.
    const int firstEmpty = sortSettings_->BlankPos() == blLast ? 1 : -1;
    result = text1.empty() ? firstEmpty : -firstEmpty;
    return direction == sdDescending ? -result : result;
}

int TBavStringGrid::CompareRowCells(int col, int row1, int row2, TSortDirection direction) {
    AnsiString buffer1, buffer2;
    const AnsiString& text1 = SortText(col, row1, buffer1);
    const AnsiString& text2 = SortText(col, row2, buffer2);
    TSortStyle style;
    AnsiString prefix, suffix;
    SortStyleOf(col, row1, text1, text2, style, prefix, suffix);
    return PlaceBlanks(CompareByStyle(style, col, row1, row2, text1, text2, prefix, suffix), text1, text2, direction);
}

int TBavStringGrid::BreakTieOnTheRight(int col, int row1, int row2, int result) {
    while (result == 0 && sortSettings_->Full() && col <= ColCount() - 2)
        result = CompareRowCells(++col, row1, row2, sortSettings_->Direction());
    return result;
}

int TBavStringGrid::CompareRowsFull(int col, int row1, int row2) {
    return BreakTieOnTheRight(col, row1, row2, CompareRowCells(col, row1, row2, sortSettings_->Direction()));
}

int TBavStringGrid::CompareRowsIndexed(int depth, int row1, int row2) {
    for (; depth < sortIndexes_->Count(); ++depth) {
        const unsigned entry = unsigned(sortIndexes_->GetItem(depth));
        const bool descending = entry & TSortIndexList::kDescending;
        const int col = int(entry & ~TSortIndexList::kDescending);
        const int result = CompareRowCells(col, row1, row2, descending ? sdDescending : sdAscending);
        if (result != 0 || !sortSettings_->Full()) return descending ? -result : result;
    }
    return 0;
}

// ---- Exchanging rows -------------------------------------------------------------------------

void TBavStringGrid::SwapRows(int row1, int row2) {
    // The records named change places, wherever the gate's validation put
    // them.
    if (std::min(row1, row2) >= 0 && std::max(row1, row2) < RowCount()) {
        const std::vector<int> named = PostKeepingRows(*this, {row1, row2});
        if (named.size() != 2) return;
        row1 = named[0];
        row2 = named[1];
    }
    // One column's cells change places and no row moves: the road, which
    // carries the row-order record with the rows it moves, is not asked.
    if (sortSettings_->SingleColumn()) {
        if (row1 < rowOrder_->Count() && row2 < rowOrder_->Count()) {
            const int order1 = rowOrder_->GetItem(row1);
            rowOrder_->SetItem(row1, rowOrder_->GetItem(row2));
            rowOrder_->SetItem(row2, order1);
        }
        // The cells exchange what they store: the texts shown through the
        // display hooks are what the sort compares, not what it moves.
        const int col = sortSettings_->Column();
        const AnsiString text1 = Cells(col, row1), text2 = Cells(col, row2);
        TObject* object1 = GetCellObject(col, row1);
        SetCellText(col, row1, text2);
        SetCellObject(col, row1, GetCellObject(col, row2));
        SetCellText(col, row2, text1);
        SetCellObject(col, row2, object1);
        return;
    }
    // Marks go with their rows whatever MoveRowOnSort says: left behind, they
    // would mark rows the user never chose for RemoveSelectedRows.
    ChangeRows(RowsReordered({TDisplayRow(row1), TDisplayRow(row2)}, {TDisplayRow(row2), TDisplayRow(row1)}), [&] {
        const int height1 = RowHeights(row1), height2 = RowHeights(row2);
        if (height1 != height2) {
            SetRowHeights(row1, height2);
            SetRowHeights(row2, height1);
        }
        ExchangeRows(row1, row2);
    });
}

void TBavStringGrid::CopyToPivot(int row, int pivot) {
    const bool display = bool(OnGetDisplText());
    for (int col = 0; col < ColCount(); ++col) {
        if (display)
            SetCellText(col, pivot, GetDisplayText(col, row));
        else
            SetCells(col, pivot, Cells(col, row));
        SetCellObject(col, pivot, GetCellObject(col, row));
    }
}

void TBavStringGrid::MoveSortedRows(int first, const std::vector<int>& from) {
    const int count = int(from.size());
    bool moves = false;
    for (int i = 0; i < count && !moves; ++i) moves = from[std::size_t(i)] != first + i;
    if (!moves) return;
    // The heights are gathered before any moves. Rows all of one height, as
    // most grids have them, carry none.
    bool oneHeight = true;
    for (int i = 1; i < count && oneHeight; ++i) oneHeight = RowHeights(first + i) == RowHeights(first);
    if (!oneHeight) {
        std::vector<int> heights;
        for (const int row : from) heights.push_back(RowHeights(row));
        for (int i = 0; i < count; ++i) SetRowHeights(first + i, heights[std::size_t(i)]);
    }
    std::vector<TDisplayRow> to;
    to.reserve(from.size());
    for (int i = 0; i < count; ++i) to.emplace_back(first + i);
    ChangeRows(RowsReordered(to, RowsOf<TDisplayRow>(from)), [&] { PermuteRows(first, from); });
}

// ---- Partitioning ----------------------------------------------------------------------------

void TBavStringGrid::SortRowsWhereTheyStand(int first, int last, int target, bool swapEqual,
                                            const std::function<int(int, int)>& compareRows) {
    const int pivotRow = RowCount() - 2;
    auto takePivot = [&](int row) {
        CopyToPivot(row, pivotRow);
        return pivotRow;
    };
    auto at = [](int row) { return row; };
    auto swap = [&](int row1, int row2) { SwapRows(row1, row2); };
    HoareSort(first, last, target, swapEqual, takePivot, at, compareRows, swap);
}

// The sorts an application calls on a range post the open editor's text
// into its own cell first: the rows compare what it holds, and one column
// sorted alone gives that cell another record's text, which the editor,
// closing later, would write over.
void TBavStringGrid::QuickSortRows(int col, int first, int last) {
    PostPendingEdit(true);
    if (last < first) return;
    const int sign = sortSettings_->Direction() == sdAscending ? 1 : -1;
    if (sortSettings_->SingleColumn())
        return SortRowsWhereTheyStand(first, last, sign, false,
                                      [&](int row1, int row2) { return CompareRowsFull(col, row1, row2); });
    std::vector<TSortEntry> entries(std::size_t(last - first + 1));
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].row = first + int(i);
    // With no hook to consult, a row's sort text and style stay what they
    // are for the whole sort.
    if (onGetFormat_ || OnGetDisplText() || OnGetDisplWideText()) {
        HoareSortEntries(entries, first, sign, false, [&](const TSortEntry& a, const TSortEntry& b) {
            return CompareRowsFull(col, a.row, b.row);
        });
    } else {
        for (TSortEntry& entry : entries) {
            AnsiString buffer, prefix, suffix;
            const AnsiString& text = SortText(col, entry.row, buffer);
            entry.head = HeadOf(text);
            entry.blank = text.empty();
            TSortStyle style = ssAlphabetic;
            SortStyleOf(col, entry.row, text, text, style, prefix, suffix);
            entry.style = style;
        }
        const bool ignoreBlanks = sortSettings_->IgnoreBlanks(), automatic = sortSettings_->AutoFormat();
        // A numeric comparison may meet any row: with one numeric row, each
        // row's text is read as a number once, not at every comparison.
        std::vector<TSortNumber> numbers;
        if (std::any_of(entries.begin(), entries.end(), [](const TSortEntry& e) { return e.style == ssNumeric; })) {
            numbers.reserve(entries.size());
            for (const TSortEntry& entry : entries) {
                AnsiString buffer;
                numbers.push_back(SortNumberOf(SortText(col, entry.row, buffer), {}, {}, false));
            }
        }
        const auto numberOf = [&](const TSortEntry& e) { return numbers[std::size_t(e.row - first)]; };
        if (!SortByDistinctHeads(entries, sign)) {
            HoareSortEntries(entries, first, sign, false, [&](const TSortEntry& a, const TSortEntry& b) {
                if (a.row == b.row) return 0;  // the pivot meeting its own row
                // A blank's own style says nothing: the other cell's decides.
                const TSortStyle style = automatic && a.blank ? b.style : a.style;
                if (style == ssAlphabetic && a.head != b.head && !(ignoreBlanks && a.blank != b.blank))
                    return CompareHeads(a.head, b.head);
                // Blanks placed apart are the texts' to tell.
                if (style == ssNumeric && !numbers.empty() && !(ignoreBlanks && a.blank != b.blank))
                    return BreakTieOnTheRight(col, a.row, b.row, CompareSortNumbers(numberOf(a), numberOf(b)));
                AnsiString buffer1, buffer2;
                const AnsiString& text1 = SortText(col, a.row, buffer1);
                const AnsiString& text2 = SortText(col, b.row, buffer2);
                const int result = PlaceBlanks(CompareByStyle(style, col, a.row, b.row, text1, text2, {}, {}), text1,
                                               text2, sortSettings_->Direction());
                return BreakTieOnTheRight(col, a.row, b.row, result);
            });
        }
    }
    MoveSortedRows(first, RowsOf(entries));
}

void TBavStringGrid::QuickSortRowsIndexed(int first, int last) {
    PostPendingEdit(true);
    if (sortIndexes_->Count() == 0 || last < first) return;
    if (sortSettings_->SingleColumn())
        return SortRowsWhereTheyStand(first, last, 1, true,
                                      [&](int row1, int row2) { return CompareRowsIndexed(0, row1, row2); });
    std::vector<TSortEntry> entries(std::size_t(last - first + 1));
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].row = first + int(i);
    HoareSortEntries(entries, first, 1, true, [&](const TSortEntry& a, const TSortEntry& b) {
        return CompareRowsIndexed(0, a.row, b.row);
    });
    MoveSortedRows(first, RowsOf(entries));
}

void TBavStringGrid::QuickSortByRowOrder(int first, int last) {
    PostPendingEdit(true);
    if (sortSettings_->SingleColumn()) {
        auto takePivot = [&](int row) { return unsortOrder_->GetItem(row); };
        auto compare = [](int order1, int order2) { return CompareValues(order1, order2); };
        auto swap = [&](int row1, int row2) {
            SwapRows(row1, row2);
            const int order1 = unsortOrder_->GetItem(row1);
            unsortOrder_->SetItem(row1, unsortOrder_->GetItem(row2));
            unsortOrder_->SetItem(row2, order1);
        };
        HoareSort(first, last, 1, false, takePivot, takePivot, compare, swap);
        return;
    }
    struct Entry {
        int order, row;
    };
    std::vector<Entry> entries;
    for (int row = first; row <= last; ++row) entries.push_back({unsortOrder_->GetItem(row), row});
    HoareSortEntries(entries, first, 1, false,
                     [](const Entry& a, const Entry& b) { return CompareValues(a.order, b.order); });
    for (std::size_t i = 0; i < entries.size(); ++i) unsortOrder_->SetItem(first + int(i), entries[i].order);
    MoveSortedRows(first, RowsOf(entries));
}

// ---- The sorts -------------------------------------------------------------------------------

// A sort compares each row by its own texts, as the filter tests them: the
// areas over several rows of the columns it sorts on are split first. Any
// other area goes with its rows, or is split where they part, on the road
// every change of rows takes; but where a column's cells part from the
// rest of their rows, its areas cannot go with both.
void TBavStringGrid::SplitMergesInSortColumns(int firstRow, int lastRow) {
    if (firstRow > lastRow || !HasMergedAreas()) return;
    std::vector<int> cols{sortSettings_->Column()};
    for (int i = 0; i < sortIndexes_->Count(); ++i)
        cols.push_back(int(unsigned(sortIndexes_->GetItem(i)) & ~TSortIndexList::kDescending));
    for (const int col : cols)
        if (col >= 0 && col < ColCount())
            for (const TGridRect& area : MergedAreasIn({col, firstRow, col, lastRow}))
                if (area.Bottom > area.Top) SplitCells(area.Left, area.Top);
}

void TBavStringGrid::SplitMergesWhereColumnsPart(int firstRow, int lastRow) {
    if (firstRow > lastRow || !HasMergedAreas()) return;
    const int alone = sortSettings_->Column();
    if (sortSettings_->SingleColumn() && alone >= 0 && alone < ColCount())
        SplitCellsIn({alone, firstRow, alone, lastRow});
    if (KeepsColumn0())
        for (const TGridRect& area : MergedAreasIn({0, firstRow, 0, lastRow}))
            if (area.Right > 0) SplitCells(area.Left, area.Top);
}

void TBavStringGrid::ResetRowOrder() {
    rowOrder_->Clear();
    rowOrder_->SetCapacity(RowCount());
    for (int row = 0; row < RowCount(); ++row) rowOrder_->Add(row);
}

bool TBavStringGrid::KeepsColumn0() const { return sortSettings_->NormalCellsOnly() && TBaseGrid::FixedCols() > 0; }

// The rows that move part column 0's own areas on their road; the column
// put back takes them whole again.
TBavStringGrid::TColumnCopy TBavStringGrid::KeepColumn0() {
    TColumnCopy copy;
    if (!KeepsColumn0()) return copy;
    for (int row = 0; row < RowCount(); ++row) copy.cells.emplace_back(Cells(0, row), Objects(0, row));
    for (const TGridRect& area : MergedAreasIn({0, 0, 0, RowCount() - 1}))
        if (area.Right == 0) copy.areas.push_back(area);
    return copy;
}

void TBavStringGrid::PutBackColumn0(const TColumnCopy& copy) {
    for (std::size_t row = 0; row < copy.cells.size(); ++row) {
        SetCells(0, int(row), copy.cells[row].first);
        SetObjects(0, int(row), copy.cells[row].second);
    }
    for (const TGridRect& area : copy.areas) MergeCells(0, area.Top, 1, area.Bottom - area.Top + 1);
}

// While the scratch rows exist the display hooks see only the data rows.
void TBavStringGrid::AddScratchRows() {
    const int dataRows = std::min(DataRowCount(), RowCount());
    SetShownRowCount(RowCount() + kScratchRows);
    SetDataRowCount(dataRows);
}

void TBavStringGrid::RemoveScratchRows(int lastWidth) {
    // The scratch rows hold copies of cell objects the real rows own.
    sortCleanup_ = true;
    ClearRows(RowCount() - kScratchRows, kScratchRows);
    sortCleanup_ = false;
    SetColWidths(ColCount() - 1, lastWidth);
    const int dataRows = DataRowCount();
    SetShownRowCount(RowCount() - kScratchRows);
    SetDataRowCount(std::min(dataRows, RowCount()));
}

void TBavStringGrid::SortWithScratchRows(const std::function<void()>& sortRows, bool reportRowUpdate) {
    PostPendingEdit(true);
    if (rowOrder_->Count() != RowCount()) ResetRowOrder();
    const TColumnCopy column0 = KeepColumn0();
    const bool moveRow = navigation_->MoveRowOnSort();
    const int lastWidth = ColWidths(ColCount() - 1), savedRow = Row();
    auto placeRowAndCleanUp = [&] {
        if (moveRow) {
            SetRowEx(trackedRow_.value);
            lastNotifiedRow_ = -1;
        } else {
            SetRow(savedRow);
        }
        RemoveScratchRows(lastWidth);
    };
    TGridUpdateLock lock(this);
    SplitMergesInSortColumns(TBaseGrid::FixedRows(), RowCount() - fixedFooters_ - 1);
    SplitMergesWhereColumnsPart(TBaseGrid::FixedRows(), RowCount() - fixedFooters_ - 1);
    AddScratchRows();
    trackedRow_ = TDisplayRow(savedRow);
    try {
        if (moveRow) SetRowEx(RowCount() - kScratchRows);
        sortRows();
    } catch (...) {
        placeRowAndCleanUp();
        PutBackColumn0(column0);
        throw;
    }
    placeRowAndCleanUp();
    if (!moveRow && reportRowUpdate && onRowUpdate_) onRowUpdate_(this, savedRow, Row());
    PutBackColumn0(column0);
}

void TBavStringGrid::QSort() {
    sortIndexes_->Clear();
    // A sort over all rows would pull the rows of a node out of it: with
    // nodes, as in a grouped view, each node's rows are sorted among
    // themselves, as a header click sorts them.
    if (HasNodes()) return SortNodes();
    SortWithScratchRows(
        [this] {
            QuickSortRows(sortSettings_->Column(), TBaseGrid::FixedRows(), RowCount() - fixedFooters_ - 4);
        },
        true);
}

void TBavStringGrid::QSortIndexed() {
    if (sortIndexes_->Count() == 0) throw EBavGridError("No indexes specified for indexed sort");
    if (HasNodes()) return SortNodesIndexed();
    SortWithScratchRows([this] { QuickSortRowsIndexed(TBaseGrid::FixedRows(), RowCount() - fixedFooters_ - 4); },
                        false);
}

void TBavStringGrid::SortRangeIndexed(int first, int last) {
    PostPendingEdit(true);
    const int lastWidth = ColWidths(ColCount() - 1);
    AddScratchRows();
    try {
        QuickSortRowsIndexed(first, last);
    } catch (...) {
        RemoveScratchRows(lastWidth);
        throw;
    }
    RemoveScratchRows(lastWidth);
}

void TBavStringGrid::SortNodeChildren(bool indexed) {
    SortWithScratchRows(
        [this, indexed] {
            for (int row = TBaseGrid::FixedRows(); row <= RowCount() - fixedFooters_ - 4; ++row) {
                if (!IsNodeRow(row) || GetNodeState(row)) continue;
                // The span counts real rows, the filter's among them; the
                // children in view end where the node does. Only the data
                // rows right under the node move: a sub-header and the rows
                // after it stay in their own sub-group, sorted as its node
                // comes round.
                const int end = NodeEnd(TDisplayRow(row)).value;
                int last = row;
                while (last + 1 < end && !IsNodeRow(last + 1) && !IsSummaryRow(last + 1)) ++last;
                if (last - row <= 1) continue;
                if (indexed)
                    SortRangeIndexed(row + 1, last);
                else
                    QuickSortRows(sortSettings_->Column(), row + 1, last);
            }
        },
        false);
}

void TBavStringGrid::SortNodes() { SortNodeChildren(false); }

void TBavStringGrid::SortNodesIndexed() { SortNodeChildren(true); }

void TBavStringGrid::UnSort() {
    PostPendingEdit(true);
    unsortOrder_->Clear();
    for (int i = 0; i < rowOrder_->Count(); ++i) unsortOrder_->Add(rowOrder_->GetItem(i));
    // Rows inserted since the last sort have no entry: they stay put.
    const int last = std::min(RowCount(), unsortOrder_->Count()) - 1;
    if (last < 1) return;
    const TColumnCopy column0 = KeepColumn0();
    TGridUpdateLock lock(this);
    // Put back by its record, the rows compare no texts.
    SplitMergesWhereColumnsPart(TBaseGrid::FixedRows(), last);
    const int lastWidth = ColWidths(ColCount() - 1);
    QuickSortByRowOrder(0, last);
    SetColWidths(ColCount() - 1, lastWidth);
    PutBackColumn0(column0);
}

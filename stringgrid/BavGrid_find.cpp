// Finding in the string grid: the incremental goto of a grid that is not
// editing, and the cell finder with its options.
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/html/BqgHTMLE.h"

int TBavStringGrid::FindIncrementalRow(const AnsiString& text) {
    // With fewer than two rows, nothing is searched.
    if (RowCount() < 2) return -1;
    // The search column is the sort column when sort settings are shown, and column 1 otherwise.
    // The match is a case-insensitive prefix of the stripped text: "AB" finds the first row from
    // the fixed rows down whose text starts "ab".
    const int col = sortSettings_->Show() ? sortSettings_->Column() : 1;
    const AnsiString wanted = AnsiUpperCase(text);
    for (int row = TBaseGrid::FixedRows(); row < RowCount(); ++row) {
        if (AnsiUpperCase(GetStrippedCellText(col, row).substr(0, wanted.size())) == wanted) return row;
    }
    return -1;
}

// The goto text follows the keys of a grid that is not editing.
void TBavStringGrid::IncrementalGoto(char key) {
    // In automatic mode keys accumulate, backspace drops the last one, and the tick count starts
    // over. Otherwise each key searches as a fresh one-character text.
    if (navigation_->AutoGotoIncremental()) {
        if (key == '\b') {
            if (!gotoText_.empty()) gotoText_.pop_back();
        } else {
            gotoText_ += key;
        }
        timerTicks_ = 0;
    } else {
        gotoText_ = AnsiString(1, key);
    }
    gotoText_ = AnsiUpperCase(gotoText_);
    const int row = FindIncrementalRow(gotoText_);
    // Without a match the text is cleared, so the next key starts a new search.
    if (row < 0)
        gotoText_.clear();
    else
        SetRowEx(row);
}

// The incremental goto's text goes on the fourth tick of the grid's timer
// after its last key.
void TBavStringGrid::ExpireGotoText() {
    if (!navigation_->AutoGotoIncremental() || timerTicks_ <= 3) return;
    gotoText_.clear();
    // The tick count starts over too, for the next text typed.
    timerTicks_ = 0;
}

namespace {

// The find text's place in the cell text under the position options; a text
// of two double quotes finds empty cells.
template <class String>
bool TextMatches(const String& cell, const String& wanted, int position, TGridFindOptions options) {
    // kEmptyCell is built from two '"' characters, so it exists for both the Ansi and the wide
    // string type.
    static const String kEmptyCell(2, '"');
    if (wanted == kEmptyCell) return cell.empty();
    // position is the 1-based result of AnsiPos or WidePos, and 0 when there is no match. With
    // gfMatchStart only position 1 passes: "AB" in "XAB" is at 2, so it fails there but passes
    // without that option.
    if (options.Contains(gfMatchStart) ? position != 1 : position <= 0) return false;
    return !options.Contains(gfMatchFull) || cell == wanted;
}

}  // namespace

bool TBavStringGrid::CellMatchesFind(int col, int row, bool wide) {
    // When hidden columns are included, col is already a real index. Otherwise the display column
    // is mapped to its real one.
    const int cellCol = findOptions_.Contains(gfIncludeHiddenColumns) ? col : RealColIndex(col);
    const bool matchCase = findOptions_.Contains(gfMatchCase);
    if (wide) {
        WideString text = GetWideCell(cellCol, row);
        // FindCell upper-cases the find text in the same case, so both sides compare upper-cased.
        if (!matchCase) text = WideUpperCase(text);
        if (findOptions_.Contains(gfMatchCondition))
            return MatchFilterCondition(WideToAnsi(findWideText_), WideToAnsi(text), matchCase);
        return TextMatches(text, findWideText_, WidePos(findWideText_, text), findOptions_);
    }
    AnsiString text = GetDisplayText(cellCol, row);
    if (findOptions_.Contains(gfIgnoreHTMLTags)) text = StripHTMLTags(text);
    if (!matchCase) text = AnsiUpperCase(text);
    if (findOptions_.Contains(gfMatchCondition)) return MatchFilterCondition(findText_, text, matchCase);
    return TextMatches(text, findText_, AnsiPos(findText_, text), findOptions_);
}

void TBavStringGrid::FindCell(TGridCoord start, const AnsiString& text, TGridCoord& found, TGridFindOptions options,
                              bool wide, const WideString& wideText) {
    // found is -1,-1 on every early return. The options and the prepared texts go into members for
    // CellMatchesFind.
    found = {-1, -1};
    findOptions_ = options;
    const bool matchCase = options.Contains(gfMatchCase);
    findText_ = matchCase ? text : AnsiUpperCase(text);
    findWideText_ = matchCase ? wideText : WideUpperCase(wideText);
    const int fixedCols = TBaseGrid::FixedCols(), fixedRows = TBaseGrid::FixedRows();
    if (ColCount() <= fixedCols || RowCount() <= fixedRows) return;
    const bool all = options.Contains(gfIncludeFixed);
    // Unless fixed cells are included, the range leaves out fixed columns on both sides, fixed
    // rows and footers.
    int firstCol = all ? 0 : fixedCols, lastCol = all ? ColCount() - 1 : ColCount() - fixedRightCols_ - 1;
    int firstRow = all ? 0 : fixedRows, lastRow = all ? RowCount() - 1 : RowCount() - fixedFooters_ - 1;
    // Hidden columns are scanned by real index, past the shown ones.
    const int colLimit = options.Contains(gfIncludeHiddenColumns) ? AllColCount() : ColCount();
    // The last column grows by the number of hidden columns.
    lastCol += colLimit - ColCount();
    const bool rowWise = options.Contains(gfRowWise), backward = options.Contains(gfBackward);
    const int step = backward ? -1 : 1;
    // The cell the scan begins with: the first of the range, or the one after `start`.
    int col = backward ? lastCol : firstCol, row = backward ? lastRow : firstRow;
    // A start of -1,-1 scans from the range's first cell. Otherwise the scan begins one inner step
    // past the start. Column-wise, stepping off the last row wraps to the next column. Only when
    // both axes end up outside does the scan restart at the range's first cell.
    if (start.X >= 0 || start.Y >= 0) {
        col = start.X;
        row = start.Y;
        if (rowWise) {
            col += step;
        } else {
            row += step;
            if (row < firstRow || row > lastRow) {
                row = backward ? lastRow : firstRow;
                col += step;
            }
        }
        if ((col < firstCol || col > lastCol) && (row < firstRow || row > lastRow)) {
            col = backward ? lastCol : firstCol;
            row = backward ? lastRow : firstRow;
        }
    }
    auto restrict = [](bool on, int value, int& first, int& last, int& at) {
        if (on) first = last = at = value;
    };
    // The restrictions apply after the start is placed, so they override it on their axis. A given
    // row or column is applied after the current one and wins over it.
    restrict(options.Contains(gfCurrentRowOnly), Row(), firstRow, lastRow, row);
    restrict(options.Contains(gfGivenRowOnly), givenRow_, firstRow, lastRow, row);
    restrict(options.Contains(gfCurrentColumnOnly), Col(), firstCol, lastCol, col);
    restrict(options.Contains(gfGivenColumnOnly), givenColumn_, firstCol, lastCol, col);
    // Only the bound in the direction of travel is tested. Coordinates outside the grid are
    // skipped inside the loop instead.
    auto inside = [step](int v, int first, int last) { return step > 0 ? v <= last : v >= first; };
    // The outer axis walks from its start; the inner one restarts at its first cell.
    int& outer = rowWise ? row : col;
    int& inner = rowWise ? col : row;
    const int outerFirst = rowWise ? firstRow : firstCol, outerLast = rowWise ? lastRow : lastCol;
    const int innerFirst = rowWise ? firstCol : firstRow, innerLast = rowWise ? lastCol : lastRow;
    for (; inside(outer, outerFirst, outerLast); outer += step, inner = backward ? innerLast : innerFirst) {
        for (; inside(inner, innerFirst, innerLast); inner += step) {
            ProgressHook(1, row);
            if (col < 0 || row < 0 || col >= colLimit || row >= RowCount()) continue;
            if (!CellMatchesFind(col, row, wide)) continue;
            found = {col, row};
            lastFound_ = found;
            // With disjoint row selection only the found row is marked; otherwise the current cell
            // moves to the match.
            if (options.Contains(gfGotoFound)) {
                if (mouseActions_->DisjunctRowSelect()) {
                    ClearRowSelect();
                    MarkRow(TDisplayRow(row), true);
                } else {
                    SetRowEx(row);
                    SetCol(col);
                }
            }
            // The first match ends the search, and lastFound_ keeps it.
            return;
        }
    }
}

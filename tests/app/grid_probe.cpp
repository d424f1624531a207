/*
 * Inspects and drives list grids for tests. IsListGrid compares a grid with the settings every
 * list grid shares and names the first group that differs. The field and title readers walk the
 * columns in display order. The click and cell helpers turn a data column or data row into a raw
 * cell rectangle in the grid's client coordinates, then send synthetic clicks or read the pixels
 * shown there. Data columns go through DataToRawColumn and data rows are offset by FixedRows, so
 * row 0 is the first data row in view. Each click helper pumps messages afterwards so the grid has
 * handled the input before the test looks.
 */
#include "grid_probe.h"

#include "datagrid/DBGridVyn.h"
#include "platform/ui/testseams.h"
#include "platform/win/testseams.h"
#include "tests/platform/win/window_fixture.h"

::testing::AssertionResult IsListGrid(TDBGridVyn* grid, TDataSet* dataSet, int footerColumn) {
    // The checks run in a fixed order, so the failure text names the first group that differs; a
    // null grid fails before any member is read.
    if (!grid) return ::testing::AssertionFailure() << "no grid";
    if (!grid->DataSource() || grid->DataSource()->DataSet() != dataSet)
        return ::testing::AssertionFailure() << "bound elsewhere";
    // The option set must equal this one exactly: a missing flag fails, and so does any extra
    // flag.
    const TDBGridOptions options{dgTitles,   dgIndicator, dgColumnResize,  dgColLines,    dgRowLines,
                                 dgTabs,     dgRowSelect, dgConfirmDelete, dgCancelOnExit};
    if (!grid->ReadOnly() || grid->Options() != options || !grid->SortLocal() || !grid->SumList()->Active())
        return ::testing::AssertionFailure() << "options";
    if (!grid->OptionsVyn().Contains(dghAutoSortMarking) || !grid->OptionsVyn().Contains(dghMultiSortMarking))
        return ::testing::AssertionFailure() << "sort marking";
    // Exactly one footer row is accepted, and it must be yellow.
    if (grid->FooterRowCount() != 1 || grid->FooterColor() != clYellow) return ::testing::AssertionFailure() << "footer";
    if (!grid->ColumnDefValues()->Title()->TitleButton()) return ::testing::AssertionFailure() << "title buttons";
    if (grid->Hint() != "单击列头可实现排序" || !grid->ShowHint()) return ::testing::AssertionFailure() << "hint";
    TDBGridColumnsVyn* columns = grid->Columns();
    // Both footer columns must exist: the default footerColumn 0 needs at least 2 columns, and
    // footerColumn 3 needs at least 5.
    if (columns->Count() < footerColumn + 2) return ::testing::AssertionFailure() << "columns";
    const TColumnFooterVyn* first = columns->Items(footerColumn)->Footer();
    const TColumnFooterVyn* second = columns->Items(footerColumn + 1)->Footer();
    // The first footer column shows the fixed text and the one after it shows the row count.
    if (first->ValueType() != fvtStaticText || first->Value() != "合计数量" || second->ValueType() != fvtCount)
        return ::testing::AssertionFailure() << "footer values";
    return ::testing::AssertionSuccess();
}

std::vector<AnsiString> GridFields(TDBGridVyn* grid) {
    std::vector<AnsiString> fields;
    // Fields come back in column order, so tests can compare them with a literal vector.
    for (int i = 0; i < grid->Columns()->Count(); ++i) fields.push_back(grid->Columns()->Items(i)->FieldName());
    return fields;
}

std::vector<AnsiString> UncentredTitles(TDBGridVyn* grid) {
    std::vector<AnsiString> fields;
    for (int i = 0; i < grid->Columns()->Count(); ++i) {
        TColumnVyn* column = grid->Columns()->Items(i);
        // Any alignment other than taCenter counts, whether left or right.
        if (column->Title()->Alignment() != taCenter) fields.push_back(column->FieldName());
    }
    return fields;
}

AnsiString GridTitle(TDBGridVyn* grid, int index) { return grid->Columns()->Items(index)->Title()->Caption(); }

void DoubleClickRow(TDBGridVyn* grid, int row) {
    // CellRect takes raw coordinates. Column FixedCols is the first non-fixed column, and the data
    // row is offset past the fixed rows. With one title row, row 2 becomes raw row 3.
    const TRect cell = grid->CellRect(grid->FixedCols(), grid->FixedRows() + row);
    // The point lies 3 pixels in from the cell's left edge and halfway down, inside the first data
    // cell of the row.
    const POINT at{cell.left + 3, (cell.top + cell.bottom) / 2};
    SimulateClick(grid->Handle(), at);
    // The second click at the same point turns the pair into a double click; messages are pumped
    // only once both clicks are queued.
    SimulateClick(grid->Handle(), at);
    ProcessMessages();
}

void ClickTitle(TDBGridVyn* grid, int column) {
    // The counter is static, so it persists across calls and across tests in the same process.
    static int clicks = 0;
    const TRect cell = grid->CellRect(grid->DataToRawColumn(column), 0);
    // On the first call clicks becomes 1 (odd), so the point is 5 pixels left of the title's
    // centre; the second call gives 2 and 5 pixels right. Two successive title clicks therefore
    // land 10 pixels apart. Raw row 0 is the title row.
    const POINT at{(cell.left + cell.right) / 2 + (++clicks % 2 ? -5 : 5), (cell.top + cell.bottom) / 2};
    SimulateClick(grid->Handle(), at);
    ProcessMessages();
}

HWND GridHandle(TDBGridVyn* grid) { return grid->Handle(); }

namespace {

// Returns the raw column of the first column bound to `field`, or -1 when no column is bound to
// it.
int RawColumnOf(TDBGridVyn* grid, const AnsiString& field) {
    for (int i = 0; i < grid->Columns()->Count(); ++i)
        if (grid->Columns()->Items(i)->FieldName() == field) return grid->DataToRawColumn(i);
    return -1;
}

}  // namespace

void ShowColumn(TDBGridVyn* grid, const AnsiString& field) {
    // SetLeftCol takes a raw column index. Pumping messages lets the grid scroll and repaint
    // before a cell is measured or read.
    grid->SetLeftCol(RawColumnOf(grid, field));
    ProcessMessages();
}

RECT CellOf(TDBGridVyn* grid, const AnsiString& field, int row) {
    // Rows are offset past the fixed rows, as in DoubleClickRow.
    return grid->CellRect(RawColumnOf(grid, field), grid->FixedRows() + row);
}

std::vector<COLORREF> ShownCell(TDBGridVyn* grid, const AnsiString& field, int row) {
    // Reads what is actually on screen inside the cell rectangle, not the field's value.
    return ShownClientPixels(grid->Handle(), CellOf(grid, field, row));
}

// The string grid's cells on the clipboard: the selection copied as text
// (and as rich text and cell objects by option), cut, and the clipboard's
// best format pasted at a cell.
#include <algorithm>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/ui/clipbrd.h"
#include "stringgrid/BavClipboardText.h"
#include "stringgrid/BavDataRows.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavNamedRows.h"
#include "stringgrid/BavRichEdit.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/html/BqgHTMLE.h"

void TBavStringGrid::ExpandSelectionToMerged() {
    TGridRect selection = Selection();
    const TGridRect old = selection;
    const TGridCoord topLeft = GetBaseCell(selection.Left, selection.Top);
    selection.Left = std::min(selection.Left, topLeft.X);
    selection.Top = std::min(selection.Top, topLeft.Y);
    const TGridCoord bottomRight = GetBaseCell(selection.Right, selection.Bottom);
    const TGridCoord span = GetCellSpan(bottomRight.X, bottomRight.Y);
    selection.Right = std::max(selection.Right, bottomRight.X + std::max(0, span.X));
    selection.Bottom = std::max(selection.Bottom, bottomRight.Y + std::max(0, span.Y));
    if (!(selection == old)) SetSelection(selection);
}

bool TBavStringGrid::IsWideTextCell(int col, int row) { return GetDisplayText(col, row).starts_with(WideCellPrefix); }

AnsiString TBavStringGrid::RichTextToPlain(const AnsiString& rtf) {
    TStringStream stream(rtf);
    measuringRichEdit_->Lines()->LoadFromStream(&stream);
    return measuringRichEdit_->Text();
}

AnsiString TBavStringGrid::RangeText(const TGridRect& range, bool disjunct) {
    const bool skipRows = disjunct && mouseActions_->DisjunctRowSelect() && !mouseActions_->DisjunctColSelect();
    const bool skipCols = disjunct && mouseActions_->DisjunctColSelect();
    const int stage = range.Top <= FixedRows() && range.Bottom >= RowCount() - FixedFooters() - 1 ? 1 : 3;
    AnsiString text;
    for (int row = range.Top; row <= range.Bottom; ++row) {
        if (skipRows && !IsRowMarked(TDisplayRow(row))) continue;
        ProgressHook(stage, row);
        bool first = true;
        for (int col = range.Left; col <= range.Right; ++col) {
            if (skipCols && !GetColSelect(col)) continue;
            AnsiString cell = GetCellSaveText(RealColIndex(col), row);
            if (!navigation_->CopyHTMLTagsToClipboard() && cell.find("</") != AnsiString::npos)
                cell = StripHTMLTags(GetDisplayText(RealColIndex(col), row));
            else if (cell.find("{\\") != AnsiString::npos)
                cell = RichTextToPlain(cell);
            if (!first) text += '\t';
            text += QuoteClipboardCell(cell);
            first = false;
        }
        if (range.Bottom > range.Top) text += "\r\n";
    }
    return text;
}

void TBavStringGrid::SelectionToText(const TGridRect& range, bool disjunct) {
    copyOrigin_ = range.TopLeft();
    ProgressHook(0, 0);
    const AnsiString text = RangeText(range, disjunct);
    Clipboard()->Open();
    Clipboard()->SetAsText(text);
    if (navigation_->AllowRTFClipboard()) CopyRichText(range.Left, range.Top);
    // The cell format carries one block as it stands; the rows or columns
    // of a disjunct selection go as text only, packed as marked.
    if (navigation_->AllowFmtClipboard() && !disjunct) CopyCellsFormat(range);
    Clipboard()->Close();
    ProgressHook(2, 0);
}

void TBavStringGrid::CopyRichText(int col, int row) {
    const AnsiString text = GetDisplayText(col, row);
    if (text.find("{\\") == AnsiString::npos) return;
    const HGLOBAL block = NewTextBlock(text);
    if (!OpenClipboard(HandleAllocated() ? Handle() : 0)) {
        GlobalFree(block);
        return;
    }
    SetClipboardData(RichTextClipboardFormat(), block);
    CloseClipboard();
}

void TBavStringGrid::CopyCellsFormat(const TGridRect& range) {
    TMemoryStream stream;
    WriteCellsToStream(range, &stream);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, std::size_t(stream.Size()));
    void* data = block ? GlobalLock(block) : nullptr;
    if (!data) {
        if (block) GlobalFree(block);
        return;
    }
    std::copy_n(static_cast<const char*>(stream.Memory()), stream.Size(), static_cast<char*>(data));
    GlobalUnlock(block);
    Clipboard()->Open();
    Clipboard()->SetAsHandle(CellsClipboardFormat(), block);
    Clipboard()->Close();
}

void TBavStringGrid::CopySelection() {
    ExpandSelectionToMerged();
    const bool disjunct = mouseActions_->DisjunctRowSelect() || mouseActions_->DisjunctColSelect();
    const TGridRect range =
        disjunct ? TGridRect{FirstSaveCol(), FirstSaveRow(), LastSaveCol(), LastSaveRow()} : Selection();
    SelectionToText(range, disjunct);
    markedCopyText_ = disjunct ? Clipboard()->AsText() : AnsiString();
    markedCopyCols_ = mouseActions_->DisjunctColSelect();
    copied_ = true;
}

TGridCoord TBavStringGrid::PasteStart(const TGridRect& selection) {
    TGridCoord start = selection.TopLeft();
    if (Options().Contains(goRowSelect)) start.X = TBaseGrid::FixedCols();
    // Marked rows are copied from the first saved column on, marked columns
    // from the first saved row: pasted at the clicked cell, every value
    // would land that many cells off its own.
    TClipboard* clipboard = Clipboard();
    if (markedCopyText_.empty() || !clipboard->HasFormat(CF_TEXT) || clipboard->AsText() != markedCopyText_)
        return start;
    if (markedCopyCols_)
        start.Y = copyOrigin_.Y;
    else
        start.X = copyOrigin_.X;
    return start;
}

void TBavStringGrid::CutSelection() {
    CopySelection();
    const TGridRect selection = Selection();
    // A cut empties data: a group's header and summary rows stay as they
    // are, as a paste passes over them.
    if (mouseActions_->DisjunctRowSelect() || mouseActions_->DisjunctColSelect()) {
        ClearSelectedCells();
    } else {
        ClearDataRows(selection.Top, selection.Bottom, [this, &selection](int first, int last) {
            for (int row = first; row <= last; ++row)
                for (int col = selection.Left; col <= selection.Right; ++col)
                    if (navigation_->AllowClipboardAlways() || IsEditableCell(RealColIndex(col), row))
                        SetCellText(RealColIndex(col), row, "");
            if (navigation_->AllowFmtClipboard()) FreeCellObjects(selection.Left, first, selection.Right, last);
        });
    }
    copied_ = false;
    CellsChanged(TRect(selection.Left, selection.Top, selection.Right, selection.Bottom));
}

// A pasted block lands cell by cell, over merged areas too: a text that
// lands on a cell an area covers is that cell's own, out of sight until the
// area is split, and the area shows the text that lands on its base cell;
// a text written at the base instead would hide the one pasted there and
// lose its own.
void TBavStringGrid::PasteCellText(int col, int row, const AnsiString& text) {
    const int realCol = RealColIndex(col);
    TCellGraphic* graphic = GetCellGraphic(realCol, row);
    if (graphic && IsCheckBoxType(graphic->CellType())) {
        AnsiString trueText;
        GetCheckTrueText(realCol, row, trueText);
        SetCheckBoxState(realCol, row, text == trueText);
        return;
    }
    // A text pasted over a radio group chooses the item it names, as a
    // click does; one that names no item leaves none chosen and stays the
    // cell's text, the group then choosing by its text (as it is drawn: the
    // item equal to the text).
    if (graphic && graphic->CellType() == ctRadio && graphic->CellIndex() >= 0)
        graphic->SetCellIndex(RadioItemOf(dynamic_cast<TStrings*>(graphic->CellContent()), text));
    if (IsCoveredCell(realCol, row))
        SetRawCellText(realCol, row, text);
    else
        SetCellText(realCol, row, text);
}

namespace {

bool IsEmptyLine(const ClipboardLine& line) { return line.fields.size() == 1 && line.fields[0].empty() && !line.quoted[0]; }

}  // namespace

void TBavStringGrid::MeasureClipboardText(const AnsiString& text, int& cols, int& rows) {
    cols = 0;
    int ended = 0, empty = 0;
    for (const ClipboardLine& line : SplitClipboardText(text)) {
        cols = std::max(cols, int(line.fields.size()));
        ended += line.ended;
        empty += IsEmptyLine(line);
    }
    rows = ended - empty;
}

int TBavStringGrid::PasteText(int col, int row, const AnsiString& text) {
    if (col < 0 || row < 0) return 0;
    if (!Options().Contains(goEditing) && !navigation_->AllowClipboardAlways() &&
        !mouseActions_->RangeSelectAndEdit())
        return 0;
    // What the clerk typed into the open editor is posted first: the block
    // lands on the data rows that stood from `row` on when the paste began,
    // wherever a validation that sorts or filters has moved them, and never
    // on the rows the gate brought there.
    std::vector<int> aimed;
    const bool posted = editPending_;
    if (posted) {
        aimed = PostKeepingRows(*this, DataRowsBetween(*this, row, RowCount() - 1));
        if (!aimed.empty()) row = aimed.front();
    }
    int fields = 0, lastCol = col, lastRow = row;
    int r = row;
    std::size_t lineIndex = 0;
    bool afterBreak = false;
    for (const ClipboardLine& line : SplitClipboardText(text)) {
        if (!posted)
            r = NextDataRow(*this, r);
        else if (lineIndex < aimed.size())
            r = aimed[lineIndex];
        else
            r = std::max(r, floatingFooter_->Visible() ? RowCount() - 1 : RowCount());
        ++lineIndex;
        // Only after a line break: one empty cell copied alone is a field.
        const bool finalEmpty = !line.ended && IsEmptyLine(line) && afterBreak;
        afterBreak = true;
        PasteProgressHook(3, r);
        const int lastRowHere = floatingFooter_->Visible() ? RowCount() - 2 : RowCount() - 1;
        if (r > lastRowHere && navigation_->AllowClipboardRowGrow() && !finalEmpty) {
            if (floatingFooter_->Visible())
                InsertRows(RowCount() - 1, 1);
            else
                ResizeRows(RowCount() + 1);
        }
        for (std::size_t i = 0; i < line.fields.size(); ++i) {
            const int c = col + int(i);
            AnsiString field = line.fields[i];
            ++fields;
            // The empty last field after a final line break is counted, not stored.
            if (finalEmpty) continue;
            if (!line.quoted[i] && field.find('\n') != AnsiString::npos) RestoreLineBreaks(field);
            if (c >= ColCount() && navigation_->AllowClipboardColGrow()) SetShownColCount(c + 1);
            if (c < ColCount() && r < RowCount() &&
                (navigation_->AllowClipboardAlways() || IsEditableCell(RealColIndex(c), r))) {
                bool allow = true;
                if (onClipboardBeforePasteWideCell_ && field.starts_with(WideCellPrefix)) {
                    WideString wide = CellTextToWide(field);
                    onClipboardBeforePasteWideCell_(this, c, r, wide, allow);
                    field = WideToCellText(wide);
                } else if (onClipboardBeforePasteCell_) {
                    onClipboardBeforePasteCell_(this, c, r, field, allow);
                }
                if (allow) {
                    PasteCellText(c, r, field);
                    lastCol = std::max(lastCol, c);
                    lastRow = std::max(lastRow, r);
                }
            }
        }
        ++r;
    }
    PasteHook(copyOrigin_, TGridRect{col, row, lastCol, lastRow}, copied_);
    CellsChanged(TRect(RealColIndex(col), row, RealColIndex(lastCol), lastRow));
    return fields;
}

int TBavStringGrid::PasteClipboardAt(int col, int row) {
    TClipboard* clipboard = Clipboard();
    if (navigation_->AllowFmtClipboard() && clipboard->HasFormat(CellsClipboardFormat())) {
        TMemoryStream stream;
        {
            clipboard->Open();
            const HGLOBAL block = clipboard->GetAsHandle(CellsClipboardFormat());
            if (const void* data = block ? GlobalLock(block) : nullptr) {
                stream.WriteBuffer(data, Integer(GlobalSize(block)));
                GlobalUnlock(block);
            }
            clipboard->Close();
        }
        stream.SetPosition(0);
        return PasteCellsFormat({col, row}, &stream);
    }
    if (navigation_->AllowRTFClipboard() && clipboard->HasFormat(RichTextClipboardFormat())) {
        clipboard->Open();
        const HGLOBAL block = clipboard->GetAsHandle(RichTextClipboardFormat());
        AnsiString text;
        if (const char* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
            text.assign(data, strnlen(data, GlobalSize(block)));
            GlobalUnlock(block);
        }
        clipboard->Close();
        if (IsEditableCell(RealColIndex(col), row)) PasteCellText(col, row, text);
        return 0;
    }
    if (clipboard->HasFormat(CF_TEXT)) return PasteText(col, row, clipboard->AsText());
    return 0;
}

AnsiString TBavStringGrid::SelectionToDragText() {
    TGridRect range = Selection();
    if (Options().Contains(goRowSelect) && dragDropSettings_->OleEntireRows()) {
        range.Left = 0;
        range.Right = ColCount() - 1;
    }
    std::vector<int> rows;
    if (mouseActions_->DisjunctRowSelect()) {
        for (int row = TBaseGrid::FixedRows(); row < RowCount(); ++row)
            if (IsRowMarked(TDisplayRow(row))) rows.push_back(row);
    } else {
        for (int row = range.Top; row <= range.Bottom; ++row) rows.push_back(row);
    }
    AnsiString text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) text += "\r\n";
        for (int col = range.Left; col <= range.Right; ++col) {
            AnsiString cell = GetDisplayText(RealColIndex(col), rows[i]);
            if (cell.find("{\\") != AnsiString::npos) cell = RichTextToPlain(cell);
            if (col > range.Left) text += '\t';
            text += cell;
        }
    }
    return text;
}

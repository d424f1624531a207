// The grid's rich edits react to the size requests of their content.
#include "stringgrid/BavRichEdit.h"

#include "platform/win/userinput.h"
#include "stringgrid/BavGrid.h"

TBavRichEdit::TBavRichEdit(TBavStringGrid* grid) : TRichEdit(grid), grid_(grid) {}

void TBavRichEdit::RequestSize(const TRect& rect) {
    const int height = rect.bottom - rect.top;
    if (this == grid_->MeasuringRichEdit()) {
        requiredWidth_ = rect.right - rect.left;
        requiredHeight_ = height;
    } else if (this == grid_->EditingRichEdit() && grid_->SizeWhileTyping()->Height() && !locked_) {
        const int row = grid_->Row();
        const TRect cell = grid_->MergedCellRect(grid_->Col(), row);
        // The row grows only while the grown cell still fits in the grid.
        if (grid_->RowHeights(row) < height && cell.top + height < grid_->Height()) {
            SetHeight(height + 4);
            grid_->SetRowHeights(row, height + 5);
            if (grid_->OnEndRowSize()) grid_->OnEndRowSize()(grid_, row);
        }
    }
    TRichEdit::RequestSize(rect);
}

void TBavRichEdit::SelectionChange() {
    TRichEdit::SelectionChange();
    if (this == grid_->EditingRichEdit() && grid_->OnRichEditSelectionChange())
        grid_->OnRichEditSelectionChange()(grid_);
}

void TBavRichEdit::KeyDown(Word& key, TShiftState shift) {
    TRichEdit::KeyDown(key, shift);
    if ((key == VK_UP || key == VK_DOWN) && !grid_->WordWrap() && !grid_->Multilinecells()) {
        grid_->SetFocus();
        grid_->KeyDown(key, shift);
    }
}

// Left for a control outside the grid, or by its form closing or hiding,
// the editing rich edit gives its text to the cell, as the other editors
// do: the form's handlers and the application find it there.
void TBavRichEdit::DoExit() {
    if (this == grid_->EditingRichEdit() && Visible() && !LinkEditing()) grid_->HideCellEditor();
    TRichEdit::DoExit();
}

// An edit link's control takes the focus from the rich edit while it
// edits; the cell is not ended by that.
bool TBavRichEdit::LinkEditing() const {
    return grid_->EditLink() && grid_->CurrentEditorType() == edCustom && grid_->EditorActive();
}

void TBavRichEdit::WMKillFocus(TMessage& Message) {
    if (LinkEditing()) return;
    if (this == grid_->EditingRichEdit() && grid_->HandleAllocated() && HWND(Message.WParam) == grid_->Handle())
        grid_->HideCellEditor();
    TRichEdit::Dispatch(Message);
}

// The road from a press on a title button to the sort request: the press,
// its tracking and release, the marker change, and the request made at
// once or, after Ctrl-clicks, when Ctrl is released or the focus leaves.
#include <cstdlib>

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynDataService.h"
#include "datagrid/DBGridVynTitleTree.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/win/winuser.h"

void TCustomDBGridVyn::SortMarkingChanged() {
    if (!optionsVyn_.Contains(dghAutoSortMarking)) return;
    if (OnSortMarkingChanged_)
        OnSortMarkingChanged_(this);
    else
        ApplySortingViaService();
    MarkersSorted();
}

void TCustomDBGridVyn::KeepMarkersBeforeRequest() {
    markersBeforeRequest_.clear();
    for (int i = 0; i < sortMarkedColumns_->Count(); ++i) {
        TColumnVyn* column = sortMarkedColumns_->Items(i);
        markersBeforeRequest_.emplace_back(column->Index(), column->Title()->SortMarker());
    }
}

void TCustomDBGridVyn::RequestSorting() {
    try {
        SortMarkingChanged();
    } catch (...) {
        for (int i = 0; i < columns_->Count(); ++i) columns_->Items(i)->Title()->SetSortMarker(smNoneVyn);
        for (const auto& [index, marker] : markersBeforeRequest_)
            if (index < columns_->Count()) columns_->Items(index)->Title()->SetSortMarker(marker);
        throw;
    }
}

void TCustomDBGridVyn::ApplySortingViaService() {
    StoreTypedText();
    if (TDBGridVynDataService* service = DBGridVynDataService()) service->ApplySorting(this);
}

// A statement's ORDER BY line keeps its order through a reopen; a sort made
// in memory (SortLocal) goes with the records, and the markers would stand
// over rows in reading order. Sorting again leaves the dataset on its first
// record, as any dataset that has just opened stands. Markers the grid never
// sorted by (read with its form) are left as they are. A data source only
// switched off and on (the usual way to stop controls following) left the
// records as they stood, sorted: the clerk stays on the record and the
// edit stays unposted.
void TCustomDBGridVyn::SortAgainAfterReopen() {
    const std::optional<std::uint64_t> layout = std::exchange(layoutAtSourceOff_, std::nullopt);
    if (const TDataSet* dataSet = dataLink_->DataSet(); layout && dataSet && dataSet->RecordsLayout() == *layout)
        return;
    if (!sortLocal_ || !markersSorted_ || sortingAfterReopen_ || !optionsVyn_.Contains(dghAutoSortMarking) ||
        sortMarkedColumns_->Count() == 0)
        return;
    const ValueRestorer<bool> sorting(sortingAfterReopen_, true);
    try {
        SortMarkingChanged();
    } catch (const Exception&) {
        // The request failed when it was made, in sight of the user; now no
        // marker may claim an order the rows do not have.
        for (int i = 0; i < columns_->Count(); ++i) columns_->Items(i)->Title()->SetSortMarker(smNoneVyn);
        return;
    }
    if (TDataSet* dataSet = dataLink_->DataSet()) dataSet->First();
}

int TCustomDBGridVyn::TitleButtonBandTop(int col) const {
    const TRect cell = CellRect(col, 0);
    const THeadTreeNode* leaf = useMultiTitle_ ? LeafNode(RawToDataColumn(col)) : nullptr;
    return leaf ? cell.bottom - leaf->NodeHeight : cell.top;
}

bool TCustomDBGridVyn::InTitleButtonArea(int col, int x, int y) const {
    const TRect client = ClientRect();
    const POINT point{x, y};
    if (!PtInRect(&client, point)) return false;
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.Y != 0 || cell.X != col) return false;
    return !(useMultiTitle_ && options_.Contains(dgTitles)) || y >= TitleButtonBandTop(col);
}

void TCustomDBGridVyn::TrackTitleButton(int x, int y) {
    const bool over = titlePressed_ && InTitleButtonArea(pressedTitleCol_, x, y);
    if (over == titlePressedOver_) return;
    titlePressedOver_ = over;
    InvalidateRow(0);
}

void TCustomDBGridVyn::CancelTitleButtonPress() {
    StopSelectTimer();
    mouseSelectingRows_ = selectingCells_ = mouseTracking_ = false;
    mouseGesture_ = 0;
    if (titlePressedOver_) InvalidateRow(0);
    titlePressed_ = titlePressedOver_ = false;
    if (MouseCapture()) SetMouseCapture(false);
    pressedTitleCol_ = -1;
}

void TCustomDBGridVyn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const TGridCoord cell = MouseCoord(x, y);
    // Filter editing ends with any press off the row's filter cells (its
    // indicator and a column without a filter take the focus to the grid
    // too): an editor left shown without the focus would take what is
    // typed next for the filter into the records.
    if (filterRowEditing_ &&
        (cell.Y != CalcTopDataOffset() - 1 || !FilterColumnEditable(RawToDataColumn(cell.X))))
        StopFilterEdit();
    if (GesturePress(button, shift, x, y)) return;
    const bool inTitle = options_.Contains(dgTitles) && cell.Y == 0 && cell.X >= indicatorOffset_ &&
                         !ComponentState().Contains(csDesigning) &&
                         (!useMultiTitle_ || y >= TitleButtonBandTop(cell.X));
    if (inTitle && button == mbRight && options_.Contains(dgColumnResize)) {
        // A right press on a title moves the column as a left press does.
        button = mbLeft;
        rightButtonMovesColumn_ = true;
    }
    if (button == mbLeft && inTitle) {
        const int index = RawToDataColumn(cell.X);
        const bool inCollection = index >= 0 && index < columns_->Count();
        bool enabled = inCollection && columns_->Items(index)->Title()->TitleButton();
        CheckTitleButton(index, enabled);
        if (enabled && InTitleButtonArea(cell.X, x, y) && MouseCapture()) {
            titlePressed_ = true;
            pressedTitleCol_ = cell.X;
            titlePressPoint_ = TPoint{x, y};
            TrackTitleButton(x, y);
            return;
        }
    }
    if (TitleAreaPress(button, shift, x, y)) return;
    if (DataAreaPress(button, shift, x, y)) return;
    TCustomGrid::MouseDown(button, shift, x, y);
}

void TCustomDBGridVyn::MouseMove(TShiftState shift, int x, int y) {
    if (titlePressed_) {
        TrackTitleButton(x, y);
        if (std::abs(x - titlePressPoint_.x) > 3 && options_.Contains(dgColumnResize)) {
            // The drag becomes the base grid's column move from the press point.
            const TPoint press = titlePressPoint_;
            CancelTitleButtonPress();
            SetMouseCapture(true);
            Canvas()->Pen()->SetColor(clSilver);
            TCustomGrid::MouseDown(mbLeft, TShiftState{ssLeft}, press.x, press.y);
        }
    }
    if (GestureMove(shift, x, y)) return;
    TCustomGrid::MouseMove(shift, x, y);
}

void TCustomDBGridVyn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (GestureRelease(button, shift, x, y)) return;
    if (titlePressed_ && pressedTitleCol_ >= 0) {
        const int col = pressedTitleCol_;
        const bool click = InTitleButtonArea(col, x, y);
        CancelTitleButtonPress();
        const int index = RawToDataColumn(col);
        if (click && index >= 0 && index < columns_->Count()) {
            // A marker's change refreshes the editor from the field, and the
            // sort posts the record: what was typed goes to the field first.
            if (dataLink_->Active()) dataLink_->UpdateRecord();
            TColumnVyn* column = columns_->Items(index);
            TitleBtnClick(index, column);
            if (!pendingSortMarking_) KeepMarkersBeforeRequest();
            pendingSortMarking_ = shift.Contains(ssCtrl);
            if (optionsVyn_.Contains(dghAutoSortMarking)) column->Title()->ToggleSortMarker(pendingSortMarking_);
            if (!pendingSortMarking_) RequestSorting();
        }
    }
    const bool endsSizing = GridState() == gsColSizing || GridState() == gsRowSizing;
    TCustomGrid::MouseUp(button, shift, x, y);
    if (button != mbLeft || endsSizing) return;
    TInplaceEdit* editor = InplaceEditor();
    if (editor && editor->Visible()) {
        const TRect bounds = editor->BoundsRect();
        const POINT point{x, y};
        if (PtInRect(&bounds, point)) return;
    }
    const TGridCoord cell = MouseCoord(x, y);
    const int index = RawToDataColumn(cell.X);
    rowResized_ = false;
    if (cell.Y < 0 || index < 0 || index >= columns_->Count()) return;
    TColumnVyn* column = columns_->Items(index);
    if (cell.Y < TitleRowCount())
        TitleClick(column);
    else if (cell.Y >= topDataOffset_)
        CellClick(column);
    // A click on a check box or an image steps its value.
    if (cell.X == pressedCheckCell_.X && cell.Y == pressedCheckCell_.Y && !column->DblClickNextVal() &&
        !shift.Contains(ssDouble) && (column->ValueKind() == cvkCheckbox || column->ValueKind() == cvkImageList) &&
        column->CanEditValue(true))
        column->StepValue(shift.Contains(ssShift) ? -1 : 1);
}

void TCustomDBGridVyn::KeyUp(Word& key, TShiftState shift) {
    if (key == VK_CONTROL && pendingSortMarking_) {
        pendingSortMarking_ = false;
        RequestSorting();
    }
    TCustomGrid::KeyUp(key, shift);
}


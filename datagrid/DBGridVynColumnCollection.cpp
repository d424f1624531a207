// The grid's column collection, its ColumnDefValues, and the published
// table of TDBGridColumnVyn.
#include "datagrid/DBGridVyn.h"
#include "datagrid/PopupDataGridVyn.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/sysutils.h"

SERVIORA_REGISTER_CLASS(TDBGridVynColumnDefValuesVyn);

// ---- TColumnDefValuesVyn ------------------------------------------------------------------

TColumnDefValuesVyn::TColumnDefValuesVyn(TCustomDBGridVyn* grid)
    : grid_(grid),
      title_(std::make_unique<TColumnTitleDefValuesVyn>(this)),
      footer_(std::make_unique<TColumnFooterDefValuesVyn>(this)) {}

// The two unique_ptr members release the title and footer default objects here.
TColumnDefValuesVyn::~TColumnDefValuesVyn() = default;

// The owning grid, which may be null, is this object's owner in the persistent chain.
TPersistent* TColumnDefValuesVyn::GetOwner() const { return grid_; }

// Setting the value it already holds returns at once, so no repaint happens. A change repaints the
// whole grid when there is one.
void TColumnDefValuesVyn::SetAlwaysShowEditButton(bool v) {
    if (v == alwaysShowEditButton_) return;
    alwaysShowEditButton_ = v;
    if (grid_) grid_->Invalidate();
}

// Same pattern as SetAlwaysShowEditButton: only a real change invalidates the grid.
void TColumnDefValuesVyn::SetEndEllipsis(bool v) {
    if (v == endEllipsis_) return;
    endEllipsis_ = v;
    if (grid_) grid_->Invalidate();
}

// Any source that is not a TColumnDefValuesVyn goes to the base TPersistent::Assign unchanged.
void TColumnDefValuesVyn::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TColumnDefValuesVyn*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // The title defaults are copied through their own Assign rather than field by field.
    title_->Assign(other->Title());
    // These two go through their setters, so the grid is repainted only when a copied value
    // differs from the current one.
    SetAlwaysShowEditButton(other->AlwaysShowEditButton());
    SetEndEllipsis(other->EndEllipsis());
    // The remaining flags are written straight into the fields and trigger no repaint.
    autoDropDown_ = other->autoDropDown_;
    dblClickNextVal_ = other->dblClickNextVal_;
    dropDownShowTitles_ = other->dropDownShowTitles_;
    dropDownSizing_ = other->dropDownSizing_;
    toolTips_ = other->toolTips_;
}

// Each flag is given a Default of false. Footer and Title are object properties and have no
// default.
void TDBGridVynColumnDefValuesVyn::Published(TPublished<TDBGridVynColumnDefValuesVyn>& p) {
    using C = TDBGridVynColumnDefValuesVyn;
    p.Property("AlwaysShowEditButton", &C::AlwaysShowEditButton, &C::SetAlwaysShowEditButton).Default(false);
    p.Property("AutoDropDown", &C::AutoDropDown, &C::SetAutoDropDown).Default(false);
    p.Property("DblClickNextVal", &C::DblClickNextVal, &C::SetDblClickNextVal).Default(false);
    p.Property("DropDownShowTitles", &C::DropDownShowTitles, &C::SetDropDownShowTitles).Default(false);
    p.Property("DropDownSizing", &C::DropDownSizing, &C::SetDropDownSizing).Default(false);
    p.Property("EndEllipsis", &C::EndEllipsis, &C::SetEndEllipsis).Default(false);
    p.Property("Footer", &C::Footer, &C::SetFooter);
    p.Property("Title", &C::Title, &C::SetTitle);
    p.Property("ToolTips", &C::ToolTips, &C::SetToolTips).Default(false);
}

// ---- TDBGridColumnsVyn ----------------------------------------------------------------------

TDBGridColumnsVyn::TDBGridColumnsVyn(TCustomDBGridVyn* grid, TCollectionItemClass columnClass)
    : TCollection(columnClass), grid_(grid) {}

// The grid, possibly null, is the collection's owner.
TPersistent* TDBGridColumnsVyn::GetOwner() const { return grid_; }

// The cast holds only because the collection is constructed with a column class derived from
// TColumnVyn.
TColumnVyn* TDBGridColumnsVyn::Add() { return static_cast<TColumnVyn*>(TCollection::Add()); }

// A column made here is flagged as not created by the user. Plain Add leaves that flag as the new
// item sets it.
TColumnVyn* TDBGridColumnsVyn::AddAutoColumn() {
    TColumnVyn* column = Add();
    column->SetUserCreated(false);
    return column;
}

// BeforeColumnsChange fires only for the outermost batch (UpdateCount still 0), and only while the
// grid holds no update lock of its own. Nested BeginUpdate calls just deepen the count.
void TDBGridColumnsVyn::BeginUpdate() {
    // The grid's own layout pass opens a batch too, inside its update lock:
    // it changes no column under the editor.
    if (grid_ && grid_->UpdateLock() == 0 && UpdateCount() == 0) grid_->BeforeColumnsChange();
    TCollection::BeginUpdate();
}

// A cnDeleting item makes the grid prepare with BeforeColumnsChange and then ColumnLeaving. A
// cnExtracting item gets only ColumnLeaving. Other actions pass straight to the base.
void TDBGridColumnsVyn::Notify(TCollectionItem* item, TCollectionNotification action) {
    // Only a deletion is told while the column is whole; one destroyed
    // outright (Clear) comes inside a batch.
    if (grid_ && action == cnDeleting) grid_->BeforeColumnsChange();
    if (grid_ && (action == cnDeleting || action == cnExtracting))
        grid_->ColumnLeaving(static_cast<TColumnVyn*>(item));
    TCollection::Notify(item, action);
}

// While the grid is loading nothing is done. A null item means the whole collection changed: sort
// marks, layout and the current column are all refreshed.
void TDBGridColumnsVyn::Update(TCollectionItem* item) {
    if (!grid_ || grid_->Loading()) return;
    if (item)
        ColumnChanged(static_cast<TColumnVyn*>(item));
    else {
        grid_->RebuildSortMarkedColumns();
        grid_->RequestLayout();
        grid_->FollowCurrentColumn();
    }
    // This applies only when there are columns and the current grid column is a data column, not
    // the indicator. If the selected column is in range but hidden, the first visible column is
    // selected instead. With no visible column the selection stays.
    if (Count() > 0 && grid_->Col() >= grid_->IndicatorOffset()) {
        const int current = grid_->SelectedIndex();
        if (current < Count() && !Items(current)->Visible())
            for (int i = 0; i < Count(); ++i)
                if (Items(i)->Visible()) {
                    grid_->SelectColumnByIndex(i);
                    break;
                }
    }
    // While the layout lock is held, the editor is neither invalidated nor reshown.
    if (grid_->LayoutLock() > 0) return;
    grid_->InvalidateEditor();
    // The layout hides the editor while it runs: an always-shown one comes back.
    if (!item && grid_->EditorAlwaysVisible() && grid_->Focused()) grid_->ShowEditorNow();
}

// A column's grid column is its collection index plus the indicator offset: with an indicator
// (offset 1), index 2 maps to grid column 3. A column past ColCount is not in the grid yet, so a
// full layout is requested instead.
void TDBGridColumnsVyn::ColumnChanged(TColumnVyn* column) {
    const int col = column->Index() + grid_->IndicatorOffset();
    if (col >= grid_->ColCount()) {
        grid_->RequestLayout();
        return;
    }
    grid_->InvalidateCol(col);
    // Without auto-fit, an unchanged width does nothing except request a layout when multi-title
    // is on.
    if (!grid_->AutoFitColWidths()) {
        if (grid_->ColWidths(col) == column->Width()) {
            if (grid_->UseMultiTitle()) grid_->RequestLayout();
            return;
        }
        // A hidden column gets width -1 when column lines are drawn and 0 otherwise.
        const int hidden = grid_->Options().Contains(dgColLines) ? -1 : 0;
        grid_->SetColWidths(col, column->Visible() ? column->Width() : hidden);
        return;
    }
    // With auto-fit, a grid width of -1 (hidden) leaves the base widths alone.
    const int gridWidth = grid_->ColWidths(col);
    if (gridWidth == -1) return;
    const int oldBase = column->AutoFitBaseWidth();
    // The base width is scaled by the ratio of the column's new width to its current grid width.
    // Example: base 100, Width 150, grid width 120 gives MulDiv(100, 150, 120) = 125.
    const int newBase = MulDiv(oldBase, column->Width(), gridWidth);
    column->SetAutoFitBaseWidth(newBase);
    // The next column absorbs the change so the total stays put. In the example its base drops by
    // 25 and is clamped at 0. This happens only when both a next grid column and a next collection
    // item exist.
    if (col < grid_->ColCount() - 1 && column->Index() + 1 < Count()) {
        TColumnVyn* next = Items(column->Index() + 1);
        next->SetAutoFitBaseWidth(std::max(next->AutoFitBaseWidth() + oldBase - newBase, 0));
    }
    grid_->RequestLayout();
}

// ---- TDBGridColumnVyn ---------------------------------------------------------------------------

void TDBGridColumnVyn::Published(TPublished<TDBGridColumnVyn>& p) {
    using C = TDBGridColumnVyn;
    // Properties marked with OwnStored or OwnFlagged are written according to that per-value check
    // instead of a fixed default.
    p.Property("Alignment", &C::Alignment, &C::SetAlignment).Stored(&C::OwnStored<cvAlignment>);
    p.Property("AlwaysShowEditButton", &C::AlwaysShowEditButton, &C::SetAlwaysShowEditButton)
        .Stored(&C::OwnStored<cvAlwaysShowEditButton>);
    p.Property("AutoDropDown", &C::AutoDropDown, &C::SetAutoDropDown).Stored(&C::OwnStored<cvAutoDropDown>);
    p.Property("AutoFitColWidth", &C::AutoFitColWidth, &C::SetAutoFitColWidth).Default(true);
    p.Property("ButtonStyle", &C::ButtonStyle, &C::SetButtonStyle).Default(cbsAuto);
    p.Property("Checkboxes", &C::Checkboxes, &C::SetCheckboxes).Stored(&C::OwnFlagged<cvCheckboxes>);
    p.Property("Color", &C::Color, &C::SetColor).TypeName("TColor").Stored(&C::OwnStored<cvColor>);
    p.Property("DblClickNextVal", &C::DblClickNextVal, &C::SetDblClickNextVal)
        .Stored(&C::OwnStored<cvDblClickNextVal>);
    p.Property("DisplayFormat", &C::DisplayFormat, &C::SetDisplayFormat);
    p.Property("DropDownBox", &C::DropDownBox, &C::SetDropDownBox);
    p.Property("DropDownRows", &C::DropDownRows, &C::SetDropDownRows).Default(7);
    p.Property("DropDownShowTitles", &C::DropDownShowTitles, &C::SetDropDownShowTitles)
        .Stored(&C::OwnStored<cvDropDownShowTitles>);
    p.Property("DropDownSizing", &C::DropDownSizing, &C::SetDropDownSizing).Stored(&C::OwnStored<cvDropDownSizing>);
    p.Property("DropDownSpecRow", &C::DropDownSpecRow, &C::SetDropDownSpecRow);
    p.Property("DropDownWidth", &C::DropDownWidth, &C::SetDropDownWidth).Default(0);
    p.Property("EditButtons", &C::EditButtons, &C::SetEditButtons);
    p.Property("EditMask", &C::EditMask, &C::SetEditMask);
    p.Property("EndEllipsis", &C::EndEllipsis, &C::SetEndEllipsis).Stored(&C::OwnStored<cvEndEllipsis>);
    p.Property("FieldName", &C::FieldName, &C::SetFieldName);
    p.Property("Font", &C::Font, &C::SetFont).Stored(&C::OwnFlagged<cvFont>);
    p.Property("Footer", &C::Footer, &C::SetFooter);
    p.Property("Footers", &C::Footers, &C::SetFooters);
    p.Property("ImageList", &C::ImageList, &C::SetImageList);
    p.Property("ImeMode", &C::ImeMode, &C::SetImeMode).Stored(&C::OwnStored<cvImeMode>);
    p.Property("ImeName", &C::ImeName, &C::SetImeName).Stored(&C::OwnStored<cvImeName>);
    p.Property("Increment", &C::Increment, &C::SetIncrement).Stored(&C::IncrementStored);
    p.Property("KeyList", &C::KeyList, &C::SetKeyList);
    p.Property("LookupDisplayFields", &C::LookupDisplayFields, &C::SetLookupDisplayFields)
        .Stored(&C::OwnStored<cvLookupDisplayFields>);
    p.Property("MaxWidth", &C::MaxWidth, &C::SetMaxWidth).Default(0);
    p.Property("MinWidth", &C::MinWidth, &C::SetMinWidth).Default(0);
    p.Property("MRUList", &C::MRUList, &C::SetMRUList);
    p.Property("NotInKeyListIndex", &C::NotInKeyListIndex, &C::SetNotInKeyListIndex).Default(-1);
    p.Property("PickList", &C::PickList, &C::SetPickList);
    p.Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
    p.Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Stored(&C::OwnStored<cvReadOnly>);
    p.Property("ShowImageAndText", &C::ShowImageAndText, &C::SetShowImageAndText).Default(false);
    p.Property("STFilter", &C::STFilter, &C::SetSTFilter);
    p.Property("Tag", &C::Tag, &C::SetTag).Default(0);
    p.Property("Title", &C::Title, &C::SetTitle);
    p.Property("ToolTips", &C::ToolTips, &C::SetToolTips).Stored(&C::OwnStored<cvToolTips>);
    p.Property("Visible", &C::Visible, &C::SetVisible).Default(true);
    p.Property("Width", &C::Width, &C::SetWidth).Stored(&C::OwnStored<cvWidth>);
    p.Property("WordWrap", &C::WordWrap, &C::SetWordWrap).Stored(&C::OwnStored<cvWordWrap>);
    // The drop-down grid's events are marked Stored(false), so they are never written with the
    // column.
    p.Property("OnDropDownBoxCheckButton", &C::OnDropDownBoxCheckButton, &C::SetOnDropDownBoxCheckButton)
        .Stored(false);
    p.Property("OnDropDownBoxDrawColumnCell", &C::OnDropDownBoxDrawColumnCell, &C::SetOnDropDownBoxDrawColumnCell)
        .Stored(false);
    p.Property("OnDropDownBoxGetCellParams", &C::OnDropDownBoxGetCellParams, &C::SetOnDropDownBoxGetCellParams)
        .Stored(false);
    p.Property("OnDropDownBoxSortMarkingChanged", &C::OnDropDownBoxSortMarkingChanged,
               &C::SetOnDropDownBoxSortMarkingChanged)
        .Stored(false);
    p.Property("OnDropDownBoxTitleBtnClick", &C::OnDropDownBoxTitleBtnClick, &C::SetOnDropDownBoxTitleBtnClick)
        .Stored(false);
    p.Property("OnEditButtonClick", &C::OnEditButtonClick, &C::SetOnEditButtonClick);
    p.Property("OnEditButtonDown", &C::OnEditButtonDown, &C::SetOnEditButtonDown);
    p.Property("OnGetCellParams", &C::OnGetCellParams, &C::SetOnGetCellParams);
    p.Property("OnNotInList", &C::OnNotInList, &C::SetOnNotInList).TypeName("TNotInListEventVyn");
    p.Property("OnUpdateData", &C::OnUpdateData, &C::SetOnUpdateData);
}

// Reading the drop-down grid's events makes no grid (writing a form reads them all).
#define SERVIORA_DROPDOWN_EVENT(Name, Type)                                   \
    Type TDBGridColumnVyn::OnDropDownBox##Name() const {                      \
        TPopupDataGridVyn* grid = ExistingDropDownGrid();                     \
        return grid ? grid->On##Name() : Type();                              \
    }                                                                         \
    void TDBGridColumnVyn::SetOnDropDownBox##Name(Type v) { DropDownGrid()->SetOn##Name(std::move(v)); }
// These expand to getter/setter pairs for five drop-down events. Each getter returns an empty
// event when no drop-down grid exists, while each setter goes through DropDownGrid().
SERVIORA_DROPDOWN_EVENT(CheckButton, TCheckTitleVynBtnEvent)
SERVIORA_DROPDOWN_EVENT(DrawColumnCell, TDrawColumnVynCellEvent)
SERVIORA_DROPDOWN_EVENT(GetCellParams, TGetCellVynParamsEvent)
SERVIORA_DROPDOWN_EVENT(SortMarkingChanged, TNotifyEvent)
SERVIORA_DROPDOWN_EVENT(TitleBtnClick, TTitleVynClickEvent)
#undef SERVIORA_DROPDOWN_EVENT

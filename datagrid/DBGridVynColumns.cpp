// Columns: own values over their defaults, the bound field, widths, and the
// automatic columns' write-through to their fields.
#include "datagrid/DBGridVynColumns.h"

#include <algorithm>

#include "datagrid/DBGridVyn.h"
#include "datagrid/PopupDataGridVyn.h"
#include "platform/data/dataset.h"
#include "platform/rtl/classregistry.h"
#include "platform/ui/forms.h"
#include "platform/gdi/measuringdc.h"
#include "platform/win/userdraw.h"

// Implements the grid column. Most settings read either a value the column owns, flagged by a bit
// in ownValues_, or a default taken from the grid, from ColumnDefValues or from the bound field;
// setters store the value, set the bit and call Changed. The bound field is looked up lazily by
// FieldName in the grid's dataset and cached. Automatic columns, made by the grid rather than the
// user, write alignment, read-only, width and position through to their field instead of owning
// them. Assign copies another column's settings inside a collection update, copying owned values
// only where the source owns them.
SERVIORA_REGISTER_CLASS(TDBGridColumnVyn);

// ---- TColumnsVynList --------------------------------------------------------------

int TColumnsVynList::IndexOf(const TColumnVyn* column) const {
    const auto it = std::find(items_.begin(), items_.end(), column);
    // -1 means the column is not in the list; the iterator distance is its position because the
    // vector is contiguous.
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// std::erase drops every occurrence of the pointer; the list does not own columns, so nothing is
// freed.
void TColumnsVynList::Remove(const TColumnVyn* column) { std::erase(items_, column); }

void TColumnsVynList::Exchange(int a, int b) {
    // Both indexes must lie in 0..Count()-1; the casts do no range check.
    std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
}

// ---- TFollowingFont ---------------------------------------------------------------

TFollowingFont::TFollowingFont(TNotifyEvent changed) : font_(std::make_unique<TFont>()) {
    // The owner's handler sits on the font object, so any change made through Font()->... reaches
    // the owner, which for a column marks the font as its own.
    font_->SetOnChange(std::move(changed));
}

// Const yet refreshes the held font: the copy acts as a cache of the default. A null default, as
// outside a grid, leaves the last copy in place.
TFont* TFollowingFont::Follow(TFont* defaultFont) const {
    if (defaultFont && (defaultFont->Handle() != font_->Handle() || defaultFont->Color() != font_->Color())) {
        // The refresh is no assignment: the owner must not take the font as its own.
        const TNotifyEvent handler = font_->OnChange();
        font_->SetOnChange(nullptr);
        font_->Assign(defaultFont);
        // The saved handler is put back, not the constructor's, so a handler set later survives
        // the refresh.
        font_->SetOnChange(handler);
    }
    return font_.get();
}

// ---- TColumnVyn: life ---------------------------------------------------------------

TColumnVyn::TColumnVyn(TCollection* collection)
    : TCollectionItem(collection), font_(TNotifyEvent(this, &TColumnVyn::FontChanged)) {
    // The collection may be any TCollection; a column outside a grid's columns gets no grid and
    // skips the layout bracket.
    auto* columns = dynamic_cast<TDBGridColumnsVyn*>(collection);
    TCustomDBGridVyn* grid = columns ? columns->Grid() : nullptr;
    // BeginLayout and EndLayout bracket the building of all sub-objects; the catch block keeps
    // them paired when a constructor throws.
    if (grid) grid->BeginLayout();
    try {
        // Follow must not fire FontChanged here: title_ is still null and FontChanged dereferences
        // it.
        font_.Follow(DefaultFont());
        imeName_ = Screen->DefaultIme();
        title_ = std::make_unique<TColumnTitleVyn>(this);
        footer_ = std::make_unique<TColumnFooterVyn>(this);
        footers_ = std::make_unique<TColumnFootersVyn>(this);
        // Nothing is owned yet, so Width() is NaturalWidth: 64 outside a grid, the grid's
        // DefaultColWidth without a field.
        autoFitBaseWidth_ = Width();
        editButtons_ = std::make_unique<TEditButtonsVyn>(this, TVisibleEditButtonVyn::StaticClass());
        // A change to any edit button counts as a change of this column only (allItems false).
        editButtons_->SetOnItemChanged(TEditButtonVynItemChanged([this](TEditButtonVyn*) { Changed(false); }));
        dropDownSpecRow_ = std::make_unique<TSpecRowVyn>(this);
        dropDownSpecRow_->SetOnChangeNotify(TNotifyEvent(this, &TColumnVyn::SpecRowChanged));
        dropDownBox_ = std::make_unique<TColumnDropDownBoxVyn>(this);
        mruList_ = std::make_unique<TMRUListVyn>(this);
        stFilter_ = std::make_unique<TSTColumnFilterVyn>(this);
        imageLink_ = std::make_unique<TChangeLink>();
        imageLink_->SetOnChange(TNotifyEvent(this, &TColumnVyn::ImageListChanged));
    } catch (...) {
        if (grid) grid->EndLayout();
        throw;
    }
    if (grid) grid->EndLayout();
}

TColumnVyn::~TColumnVyn() {
    if (TCustomDBGridVyn* grid = OwnerGrid()) {
        // The grid hears of the column while OwnerGrid still resolves; the sort list does not own
        // columns, so the pointer is removed here.
        grid->ColumnGoing(this);
        grid->SortMarkedColumns()->Remove(this);
    }
}

TCustomDBGridVyn* TColumnVyn::OwnerGrid() const {
    // Asked for several times per painted or exported cell: the class chain is cheaper than a dynamic cast.
    TCollection* collection = Collection();
    // The class-chain check makes the static_cast below valid; without a collection or with
    // another collection class the answer is nullptr.
    if (!collection || !collection->InheritsFrom(TDBGridColumnsVyn::StaticClass())) return nullptr;
    return static_cast<TDBGridColumnsVyn*>(collection)->Grid();
}

TColumnDefValuesVyn* TColumnVyn::DefValues() const {
    TCustomDBGridVyn* grid = OwnerGrid();
    return grid ? grid->ColumnDefValues() : nullptr;
}

TPersistent* TColumnVyn::GetOwner() const { return Collection(); }

AnsiString TColumnVyn::GetDisplayName() const {
    // Without a field name the item falls back to the collection item's generic name.
    return fieldName_.empty() ? TCollectionItem::GetDisplayName() : fieldName_;
}

void TColumnVyn::InvalidateGrid() const {
    if (TCustomDBGridVyn* grid = OwnerGrid()) grid->Invalidate();
}

// ---- Field ------------------------------------------------------------------------

TField* TColumnVyn::FindBoundField() const {
    // With no name there is nothing to look up; the cached field_, possibly null, is the answer.
    if (fieldName_.empty()) return field_;
    TCustomDBGridVyn* grid = OwnerGrid();
    if (!grid) return field_;
    TDataSet* dataSet = grid->DataLink()->DataSet();
    // A search happens only when the dataset is open or its fields are not default ones; otherwise
    // the cache, possibly null, is returned.
    if (!dataSet || !(dataSet->Active() || !dataSet->DefaultFields())) return field_;
    if (TField* found = dataSet->FindField(fieldName_)) {
        // field_ and fieldName_ are mutable, so this const lookup can cache; the name takes the
        // found field's own FieldName.
        field_ = found;
        fieldName_ = found->FieldName();
    }
    return field_;
}

void TColumnVyn::BindField(TField* field) {
    // Binding the same field again is a no-op: no Changed and no footer resync.
    if (field == field_) return;
    field_ = field;
    if (field) fieldName_ = field->FieldName();
    // An automatic column's own values belonged to the old field, so they are cleared and the
    // auto-fit base width is taken again from the new natural width.
    if (IsAutoColumn()) {
        if (!field) fieldName_.clear();
        ClearOwnValues();
        autoFitBaseWidth_ = Width();
    }
    SyncFooterSums();
    Changed(false);
}

void TColumnVyn::SetFieldName(const AnsiString& v) {
    TField* field = nullptr;
    TCustomDBGridVyn* grid = OwnerGrid();
    // Text typed under this column belongs to the field it was loaded from.
    if (grid && v != fieldName_) grid->StoreTypedText();
    // While the grid loads, or for an empty name, no lookup happens: field stays null and
    // FindBoundField resolves the name later.
    if (grid && grid->DataLink()->DataSet() && !v.empty() && !grid->Loading())
        field = grid->DataLink()->DataSet()->FindField(v);
    // The filter hears only of a rename from a non-empty name to one differing in more than letter
    // case; the first assignment does not reach it.
    if (stFilter_ && !fieldName_.empty() && !AnsiSameText(v, fieldName_)) stFilter_->ColumnFieldChanged();
    fieldName_ = v;
    // BindField returns early when field equals the current one (for example both null), so the
    // footer sync and Changed below still run in that case.
    BindField(field);
    SyncFooterSums();
    autoFitBaseWidth_ = Width();
    Changed(false);
}

// userCreated_ starts true, so a column is automatic only after SetUserCreated(false) and only
// while it sits in a grid's columns.
bool TColumnVyn::IsAutoColumn() const { return !userCreated_ && OwnerGrid(); }

TField* TColumnVyn::AutoColumnField() const {
    TCustomDBGridVyn* grid = OwnerGrid();
    // IsAutoColumn is tested first, so grid is non-null when it is dereferenced.
    if (!IsAutoColumn() || !grid->DataLink()->Active()) return nullptr;
    return BoundField();
}

// ---- Defaults -----------------------------------------------------------------------

TAlignment TColumnVyn::DefaultAlignment() const {
    TField* field = BoundField();
    return field ? field->Alignment() : taLeftJustify;
}

bool TColumnVyn::DefaultCheckboxes() const {
    TField* field = BoundField();
    return field && field->DataType() == ftBoolean;
}

TColor TColumnVyn::DefaultColor() const {
    TCustomDBGridVyn* grid = OwnerGrid();
    return grid ? grid->Color() : clWindow;
}

TFont* TColumnVyn::DefaultFont() const {
    TCustomDBGridVyn* grid = OwnerGrid();
    return grid ? grid->Font() : nullptr;
}

TImeMode TColumnVyn::DefaultImeMode() const {
    TCustomDBGridVyn* grid = OwnerGrid();
    return grid ? grid->ImeMode() : imeMode_;
}

TImeName TColumnVyn::DefaultImeName() const {
    TCustomDBGridVyn* grid = OwnerGrid();
    return grid ? grid->ImeName() : imeName_;
}

AnsiString TColumnVyn::DefaultLookupDisplayFields() const {
    TField* field = BoundField();
    return field ? field->LookupResultField() : AnsiString();
}

bool TColumnVyn::DefaultReadOnly() const {
    TCustomDBGridVyn* grid = OwnerGrid();
    TField* field = BoundField();
    // Read-only by default when either the grid or the field is.
    return (grid && grid->ReadOnly()) || (field && field->ReadOnly());
}

bool TColumnVyn::DefaultWordWrap() const {
    TField* field = BoundField();
    if (!OwnerGrid() || !field) return false;
    const TFieldType type = field->DataType();
    // Only text and memo types wrap by default; outside a grid or without a field, nothing wraps.
    return type == ftString || type == ftMemo || type == ftFmtMemo || type == ftWideString;
}

// Maps each Boolean own-value bit to its ColumnDefValues counterpart; any other bit, or a column
// outside a grid, gets false.
bool TColumnVyn::DefaultFlag(TColumnOwnValue bit) const {
    TColumnDefValuesVyn* defaults = DefValues();
    if (!defaults) return false;
    switch (bit) {
    case cvAlwaysShowEditButton: return defaults->AlwaysShowEditButton();
    case cvEndEllipsis: return defaults->EndEllipsis();
    case cvAutoDropDown: return defaults->AutoDropDown();
    case cvDblClickNextVal: return defaults->DblClickNextVal();
    case cvToolTips: return defaults->ToolTips();
    case cvDropDownSizing: return defaults->DropDownSizing();
    case cvDropDownShowTitles: return defaults->DropDownShowTitles();
    default: return false;
    }
}

// Used by OwnStored: an owned value is stored only when it differs from its current default. Bits
// not listed here, such as cvFont, answer true, so they are stored whenever owned.
bool TColumnVyn::OwnDiffers(TColumnOwnValue bit) const {
    switch (bit) {
    case cvColor: return color_ != DefaultColor();
    case cvWidth: return width_ != NaturalWidth();
    case cvAlignment: return alignment_ != DefaultAlignment();
    case cvReadOnly: return readOnly_ != DefaultReadOnly();
    case cvImeMode: return imeMode_ != DefaultImeMode();
    case cvImeName: return imeName_ != DefaultImeName();
    case cvWordWrap: return wordWrap_ != DefaultWordWrap();
    case cvLookupDisplayFields: return lookupDisplayFields_ != DefaultLookupDisplayFields();
    case cvCheckboxes: return checkboxes_ != DefaultCheckboxes();
    case cvAlwaysShowEditButton: return alwaysShowEditButton_ != DefaultFlag(bit);
    case cvEndEllipsis: return endEllipsis_ != DefaultFlag(bit);
    case cvAutoDropDown: return autoDropDown_ != DefaultFlag(bit);
    case cvDblClickNextVal: return dblClickNextVal_ != DefaultFlag(bit);
    case cvToolTips: return toolTips_ != DefaultFlag(bit);
    case cvDropDownSizing: return dropDownSizing_ != DefaultFlag(bit);
    case cvDropDownShowTitles: return dropDownShowTitles_ != DefaultFlag(bit);
    default: return true;
    }
}

// ---- Settings with own values --------------------------------------------------------------

TAlignment TColumnVyn::Alignment() const { return Owns(cvAlignment) ? alignment_ : DefaultAlignment(); }

void TColumnVyn::SetAlignment(TAlignment v) {
    // An automatic column with an active link changes its field's alignment and does not own the
    // value, so it keeps following the field.
    if (TField* field = AutoColumnField()) {
        field->SetAlignment(v);
        Changed(false);
        return;
    }
    // Only an owned, equal value returns early; assigning a value equal to the default to a fresh
    // column still owns it. For example, SetAlignment(taLeftJustify) on a left-justified field
    // fixes the column's alignment even if the field's alignment changes later.
    if (Owns(cvAlignment) && v == alignment_) return;
    alignment_ = v;
    Own(cvAlignment);
    Changed(false);
}

bool TColumnVyn::ReadOnly() const { return Owns(cvReadOnly) ? readOnly_ : DefaultReadOnly(); }

void TColumnVyn::SetReadOnly(bool v) {
    if (TField* field = AutoColumnField()) {
        field->SetReadOnly(v);
        Changed(false);
        return;
    }
    if (Owns(cvReadOnly) && v == readOnly_) return;
    readOnly_ = v;
    Own(cvReadOnly);
    Changed(false);
}

TColor TColumnVyn::Color() const { return Owns(cvColor) ? color_ : DefaultColor(); }

void TColumnVyn::SetColor(TColor v) {
    if (Owns(cvColor) && v == color_) return;
    color_ = v;
    Own(cvColor);
    Changed(false);
}

bool TColumnVyn::Checkboxes() const { return Owns(cvCheckboxes) ? checkboxes_ : DefaultCheckboxes(); }

void TColumnVyn::SetCheckboxes(bool v) {
    if (StoreFlag(cvCheckboxes, checkboxes_, v)) Changed(false);
}

// Shared by the Boolean setters: false only when the bit is owned and the value unchanged;
// otherwise it stores the value, owns the bit and answers true.
bool TColumnVyn::StoreFlag(TColumnOwnValue bit, bool& field, bool value) {
    if (Owns(bit) && field == value) return false;
    field = value;
    Own(bit);
    return true;
}

bool TColumnVyn::AlwaysShowEditButton() const {
    return Owns(cvAlwaysShowEditButton) ? alwaysShowEditButton_ : DefaultFlag(cvAlwaysShowEditButton);
}

void TColumnVyn::SetAlwaysShowEditButton(bool v) {
    if (StoreFlag(cvAlwaysShowEditButton, alwaysShowEditButton_, v)) Changed(false);
}

bool TColumnVyn::EndEllipsis() const { return Owns(cvEndEllipsis) ? endEllipsis_ : DefaultFlag(cvEndEllipsis); }

void TColumnVyn::SetEndEllipsis(bool v) {
    if (StoreFlag(cvEndEllipsis, endEllipsis_, v)) Changed(false);
}

bool TColumnVyn::AutoDropDown() const { return Owns(cvAutoDropDown) ? autoDropDown_ : DefaultFlag(cvAutoDropDown); }
void TColumnVyn::SetAutoDropDown(bool v) { StoreFlag(cvAutoDropDown, autoDropDown_, v); }

bool TColumnVyn::DblClickNextVal() const {
    return Owns(cvDblClickNextVal) ? dblClickNextVal_ : DefaultFlag(cvDblClickNextVal);
}
void TColumnVyn::SetDblClickNextVal(bool v) { StoreFlag(cvDblClickNextVal, dblClickNextVal_, v); }

bool TColumnVyn::ToolTips() const { return Owns(cvToolTips) ? toolTips_ : DefaultFlag(cvToolTips); }
void TColumnVyn::SetToolTips(bool v) { StoreFlag(cvToolTips, toolTips_, v); }

bool TColumnVyn::DropDownSizing() const {
    return Owns(cvDropDownSizing) ? dropDownSizing_ : DefaultFlag(cvDropDownSizing);
}
void TColumnVyn::SetDropDownSizing(bool v) { StoreFlag(cvDropDownSizing, dropDownSizing_, v); }

bool TColumnVyn::DropDownShowTitles() const {
    return Owns(cvDropDownShowTitles) ? dropDownShowTitles_ : DefaultFlag(cvDropDownShowTitles);
}
void TColumnVyn::SetDropDownShowTitles(bool v) { StoreFlag(cvDropDownShowTitles, dropDownShowTitles_, v); }

// An owned font is returned as it is; otherwise the held copy is first refreshed from the grid's
// font.
TFont* TColumnVyn::Font() const { return Owns(cvFont) ? font_.Font() : font_.Follow(DefaultFont()); }

void TColumnVyn::FontChanged(TObject*) {
    // Any change to the font object, including SetFont's Assign, makes the font the column's own.
    Own(cvFont);
    title_->Font();  // a title that follows the column's font follows it now
    Changed(false);
}

TImeMode TColumnVyn::ImeMode() const { return Owns(cvImeMode) ? imeMode_ : DefaultImeMode(); }

void TColumnVyn::SetImeMode(TImeMode v) {
    // Unlike SetAlignment, a value equal to the default on a column that does not own it yet is
    // not stored, so the column keeps following the grid. Changed runs either way.
    if (Owns(cvImeMode) || v != DefaultImeMode()) {
        imeMode_ = v;
        Own(cvImeMode);
    }
    Changed(false);
}

TImeName TColumnVyn::ImeName() const { return Owns(cvImeName) ? imeName_ : DefaultImeName(); }

void TColumnVyn::SetImeName(const TImeName& v) {
    if (Owns(cvImeName) || v != DefaultImeName()) {
        imeName_ = v;
        Own(cvImeName);
    }
    Changed(false);
}

AnsiString TColumnVyn::LookupDisplayFields() const {
    return Owns(cvLookupDisplayFields) ? lookupDisplayFields_ : DefaultLookupDisplayFields();
}

void TColumnVyn::SetLookupDisplayFields(const AnsiString& v) {
    if (Owns(cvLookupDisplayFields) || v != DefaultLookupDisplayFields()) {
        lookupDisplayFields_ = v;
        Own(cvLookupDisplayFields);
    }
    // A drop-down grid already made gets the list field even when the value was not stored.
    if (dropDownGrid_) dropDownGrid_->SetListField(v);
    Changed(false);
}

bool TColumnVyn::WordWrap() const { return Owns(cvWordWrap) ? wordWrap_ : DefaultWordWrap(); }

void TColumnVyn::SetWordWrap(bool v) {
    TCustomDBGridVyn* grid = OwnerGrid();
    // While loading, the value is always owned: the field is not bound yet, so the default seen at
    // that moment may differ from the one seen once the field is bound.
    if (Owns(cvWordWrap) || v != DefaultWordWrap() || (grid && grid->Loading())) {
        wordWrap_ = v;
        Own(cvWordWrap);
    }
    Changed(false);
}

// ---- Width --------------------------------------------------------------------------------

TColumnVyn::FontMetrics TColumnVyn::MeasureFont() const {
    // Measures with the column's effective font, so owned and followed fonts both count.
    MeasuringDC dc(Font()->Handle());
    TEXTMETRICA metrics{};
    GetTextMetrics(dc.dc(), &metrics);
    SIZE zero{};
    GetTextExtentPoint32(dc.dc(), "0", 1, &zero);
    return {zero.cx, metrics.tmOverhang, metrics.tmAveCharWidth};
}

int TColumnVyn::NaturalWidth() const {
    TCustomDBGridVyn* grid = OwnerGrid();
    // 64 is the width outside a grid; inside one without a field, the grid's DefaultColWidth
    // applies.
    if (!grid) return 64;
    TField* field = BoundField();
    if (!field) return grid->DefaultColWidth();
    const FontMetrics font = MeasureFont();
    // Example: "0" 7 pixels wide, overhang 0, DisplayWidth 10 gives 7*10+0+4 = 74; with overhang 1
    // it gives 6*10+1+4 = 65.
    return (font.zeroWidth - font.overhang) * field->DisplayWidth() + font.overhang + 4;
}

int TColumnVyn::Width() const { return Owns(cvWidth) ? width_ : NaturalWidth(); }

void TColumnVyn::SetWidth(int v) {
    TCustomDBGridVyn* grid = OwnerGrid();
    TField* field = BoundField();
    // An automatic column turns the pixel width back into the field's DisplayWidth. Example: v 74,
    // average width 6, overhang 0, "0" 7 wide gives (74+3-0-3)/7 = 10, matching the NaturalWidth
    // example. The zeroWidth test prevents division by zero.
    if (IsAutoColumn() && grid->HandleAllocated() && field) {
        const FontMetrics font = MeasureFont();
        if (font.zeroWidth > 0)
            field->SetDisplayWidth((v + font.averageWidth / 2 - font.overhang - 3) / font.zeroWidth);
    }
    // During the grid's link layout an automatic column stores a width only if it already owns
    // one, so layout passes do not turn natural widths into own values.
    const bool mayStore = !IsAutoColumn() || !grid->InLinkLayout() || Owns(cvWidth);
    // -1 is never stored, and a width equal to the natural one is stored only when the width is
    // already owned.
    if (mayStore && (Owns(cvWidth) || v != NaturalWidth()) && v != -1) {
        width_ = v;
        Own(cvWidth);
        // Max is applied before min, so min wins when they conflict: max 50 and min 80 store 80.
        if (maxWidth_ > 0 && width_ > maxWidth_) width_ = maxWidth_;
        if (minWidth_ > 0 && width_ < minWidth_) width_ = minWidth_;
    }
    Changed(false);
}

void TColumnVyn::SetMaxWidth(int v) {
    maxWidth_ = v;
    // 0 or less means no limit; a positive limit smaller than the current width shrinks it through
    // SetWidth.
    if (v > 0 && Width() > v) SetWidth(v);
}

void TColumnVyn::SetMinWidth(int v) {
    minWidth_ = v;
    if (v > 0 && Width() < v) SetWidth(v);
}

int TColumnVyn::ClampWidth(int width) const {
    // Example with max 100 and min 40: 150 gives 100, 20 gives 40, 70 gives 70; a bound of 0 or
    // less is ignored.
    if (maxWidth_ > 0 && maxWidth_ < width) return maxWidth_;
    if (minWidth_ > 0 && minWidth_ > width) return minWidth_;
    return width;
}

int TColumnVyn::ButtonAreaWidth() const {
    TCustomDBGridVyn* grid = OwnerGrid();
    const bool flat = grid && grid->Flat();
    const int defaultWidth = flat ? FlatButtonWidth() + 1 : GetSystemMetrics(SM_CXVSCROLL);
    // One default-width button is reserved unless the inplace editor's style for this column is
    // simple. Each visible edit button then adds its own width, or the default for a width of 0 or
    // less, plus 1 on a flat grid. Example: flat, FlatButtonWidth 12, one visible button of width
    // 0 gives 13+13+1 = 27.
    int width = TDBGridInplaceEdit::ColumnEditStyle(this) == iesSimple ? 0 : defaultWidth;
    for (int i = 0; i < editButtons_->Count(); ++i) {
        TEditButtonVyn* button = editButtons_->Items(i);
        if (!button->Visible()) continue;
        width += button->Width() > 0 ? button->Width() : defaultWidth;
        if (flat) ++width;
    }
    return width;
}

void TColumnVyn::SetAutoFitColWidth(bool v) {
    autoFitColWidth_ = v;
    TCustomDBGridVyn* grid = OwnerGrid();
    // The base width is reapplied only when the grid auto-fits and is not loading.
    if (grid && grid->AutoFitColWidths() && !grid->Loading()) SetWidth(autoFitBaseWidth_);
    Changed(false);
}

// ---- Plain settings ---------------------------------------------------------------------------

void TColumnVyn::SetButtonStyle(TColumnButtonStyleVyn v) {
    if (v == buttonStyle_) return;
    buttonStyle_ = v;
    Changed(false);
}

void TColumnVyn::SetDisplayFormat(const AnsiString& v) {
    if (v == displayFormat_) return;
    displayFormat_ = v;
    Changed(false);
}

void TColumnVyn::SetDropDownWidth(int v) {
    if (v == dropDownWidth_) return;
    dropDownWidth_ = v;
    Changed(false);
}

void TColumnVyn::SetEditMask(const AnsiString& v) {
    if (v == editMask_) return;
    editMask_ = v;
    Changed(false);
}

void TColumnVyn::SetShowImageAndText(bool v) {
    if (v == showImageAndText_) return;
    showImageAndText_ = v;
    Changed(false);
}

void TColumnVyn::SetVisible(bool v) {
    // A column hidden cannot stay current, and a column shown moves the
    // ones after it: text typed goes into its own field first.
    if (TCustomDBGridVyn* grid = OwnerGrid(); grid && v != visible_) grid->StoreTypedText();
    visible_ = v;
    // Changed(true) notifies with allItems set, since showing or hiding a column shifts the
    // columns after it.
    Changed(true);
}

TStrings* TColumnVyn::PickList() const {
    // The list is made on first read (pickList_ is mutable), so PickList never returns null.
    if (!pickList_) pickList_ = std::make_unique<TStringList>();
    return pickList_.get();
}

void TColumnVyn::SetPickList(TStrings* v) {
    if (!v) {
        // A null argument frees the list; Assign passes null when the source never made one, so no
        // empty list is created.
        pickList_.reset();
        return;
    }
    PickList()->Assign(v);
}

TStrings* TColumnVyn::KeyList() const {
    if (!keyList_) keyList_ = std::make_unique<TStringList>();
    return keyList_.get();
}

void TColumnVyn::SetKeyList(TStrings* v) {
    if (v)
        KeyList()->Assign(v);
    else
        keyList_.reset();
    InvalidateGrid();
}

void TColumnVyn::SetNotInKeyListIndex(int v) {
    notInKeyListIndex_ = v;
    InvalidateGrid();
}

void TColumnVyn::SetImageList(TCustomImageList* v) {
    // The change link is the store for ImageList: the getter reads its sender back.
    imageLink_->SetSender(v);
    if (v)
        if (TCustomDBGridVyn* grid = OwnerGrid()) v->FreeNotification(grid);
    InvalidateGrid();
}

void TColumnVyn::ImageListChanged(TObject*) { InvalidateGrid(); }

void TColumnVyn::SetOnGetCellParams(TGetColCellParamsEventVyn v) {
    // Compared before the move, since the moved-from v can no longer be compared.
    const bool differs = !(v == onGetCellParams_);
    onGetCellParams_ = std::move(v);
    if (differs) InvalidateGrid();
}

void TColumnVyn::SetPopupMenu(TPopupMenu* v) {
    popupMenu_ = v;
    if (v)
        if (TCustomDBGridVyn* grid = OwnerGrid()) v->FreeNotification(grid);
}

void TColumnVyn::SpecRowChanged(TObject*) {
    Changed(false);
    // A drop-down grid already made picks up the changed special row.
    if (dropDownGrid_) dropDownGrid_->SetSpecRow(dropDownSpecRow_.get());
}

TColumnFooterVyn* TColumnVyn::FooterForRow(int row) const {
    // Rows at or past Footers' count fall back to the single Footer.
    return row < footers_->Count() ? footers_->Items(row) : footer_.get();
}

void TColumnVyn::SyncFooterSums() {
    footer_->SyncSum();
    for (int i = 0; i < footers_->Count(); ++i) footers_->Items(i)->SyncSum();
}

TPopupDataGridVyn* TColumnVyn::DropDownGrid() {
    // Made without an owner; the unique_ptr owns it.
    if (!dropDownGrid_) dropDownGrid_.reset(TPopupDataGridVyn::Create(nullptr));
    return dropDownGrid_.get();
}

void TColumnVyn::FreeNotificationTo(TComponent* component) {
    if (!component) return;
    if (TCustomDBGridVyn* grid = OwnerGrid()) component->FreeNotification(grid);
}

TDBLookupGridVynOptions TColumnVyn::DropDownGridOptions() {
    // Reading the options does not create the drop-down grid; without one, only column lines are
    // reported.
    return dropDownGrid_ ? dropDownGrid_->LookupOptions() : TDBLookupGridVynOptions{dlgColLinesVyn};
}

// Setting options creates the drop-down grid if it does not exist yet.
void TColumnVyn::SetDropDownGridOptions(TDBLookupGridVynOptions options) { DropDownGrid()->SetLookupOptions(options); }

void TColumnVyn::SetIndex(int index) {
    TCustomDBGridVyn* grid = OwnerGrid();
    // The grid is told beforehand only for a real move.
    if (grid && index != Index()) grid->BeforeColumnsChange();
    TField* field = AutoColumnField();
    if (field && index >= 0 && index < Collection()->Count()) {
        // An automatic column first moves its field to the index of the field shown at the target.
        // Example: moving to position 2, whose column shows a field with Index 5, sets this
        // field's Index to 5.
        if (TField* target = grid->Columns()->Items(index)->BoundField()) field->SetIndex(target->Index());
    }
    TCollectionItem::SetIndex(index);
}

void TColumnVyn::ClearOwnValues() {
    title_->ClearOwnValues();
    // Read before ownValues_ is cleared, because the notification below depends on it.
    const bool fontOwned = Owns(cvFont);
    ownValues_ = 0;
    // Follow detaches the change handler, so refreshing the font does not make it owned again.
    font_.Follow(DefaultFont());
    pickList_.reset();
    buttonStyle_ = cbsAuto;
    keyList_.reset();
    // allItems is set only when the font had been owned.
    Changed(fontOwned);
}

void TColumnVyn::Assign(TPersistent* source) {
    // Anything that is not a column goes to the collection item's Assign.
    auto* other = dynamic_cast<TColumnVyn*>(source);
    if (!other) {
        TCollectionItem::Assign(source);
        return;
    }
    TCollection* collection = Collection();
    // BeginUpdate batches the many Changed calls below; the catch block keeps BeginUpdate and
    // EndUpdate paired when a setter throws.
    if (collection) collection->BeginUpdate();
    try {
        // Clearing first makes every value the source does not own fall back to the target's
        // defaults.
        ClearOwnValues();
        // The field is bound before the width and the other values, because natural width and the
        // defaults depend on it.
        SetFieldName(other->FieldName());
        if (other->Owns(cvColor)) SetColor(other->Color());
        if (other->Owns(cvWidth)) SetWidth(other->Width());
        if (other->Owns(cvFont)) SetFont(other->Font());
        if (other->Owns(cvImeMode)) SetImeMode(other->ImeMode());
        if (other->Owns(cvImeName)) SetImeName(other->ImeName());
        if (other->Owns(cvAlignment)) SetAlignment(other->Alignment());
        if (other->Owns(cvReadOnly)) SetReadOnly(other->ReadOnly());
        SetTitle(other->Title());
        SetDropDownRows(other->DropDownRows());
        SetButtonStyle(other->ButtonStyle());
        SetPickList(other->pickList_ ? other->PickList() : nullptr);
        SetPopupMenu(other->PopupMenu());
        SetAutoFitBaseWidth(other->AutoFitBaseWidth());
        SetAutoFitColWidth(other->AutoFitColWidth());
        if (other->Owns(cvWordWrap)) SetWordWrap(other->WordWrap());
        // Copied through the getters without an ownership test, so StoreFlag makes the target own
        // these flags even where the source only followed a default.
        SetEndEllipsis(other->EndEllipsis());
        SetDropDownWidth(other->DropDownWidth());
        if (other->Owns(cvLookupDisplayFields)) SetLookupDisplayFields(other->LookupDisplayFields());
        SetAutoDropDown(other->AutoDropDown());
        SetAlwaysShowEditButton(other->AlwaysShowEditButton());
        // This unconditional call owns the value only when it differs from the target's default or
        // the grid is loading.
        SetWordWrap(other->WordWrap());
        SetFooter(other->Footer());
        SetKeyList(other->keyList_ ? other->KeyList() : nullptr);
        if (other->Owns(cvCheckboxes)) SetCheckboxes(other->Checkboxes());
        SetIncrement(other->Increment());
        SetToolTips(other->ToolTips());
        SetFooters(other->Footers());
        SetTag(other->Tag());
        SetVisible(other->Visible());
        SetImageList(other->ImageList());
        SetNotInKeyListIndex(other->NotInKeyListIndex());
        SetMinWidth(other->MinWidth());
        SetMaxWidth(other->MaxWidth());
        SetDblClickNextVal(other->DblClickNextVal());
        SetDropDownSizing(other->DropDownSizing());
        SetDropDownShowTitles(other->DropDownShowTitles());
        SetOnGetCellParams(other->OnGetCellParams());
        SetOnNotInList(other->OnNotInList());
        SetOnUpdateData(other->OnUpdateData());
        SetOnEditButtonClick(other->OnEditButtonClick());
        SetOnEditButtonDown(other->OnEditButtonDown());
        SetEditButtons(other->EditButtons());
        SetDropDownBox(other->DropDownBox());
        SetMRUList(other->MRUList());
        SetDisplayFormat(other->DisplayFormat());
        SetEditMask(other->EditMask());
        SetShowImageAndText(other->ShowImageAndText());
    } catch (...) {
        if (collection) collection->EndUpdate();
        throw;
    }
    if (collection) collection->EndUpdate();
}

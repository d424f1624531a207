// The lookup grid: the master and list fields, the key value and the
// special row, whole-row geometry, keys, type-ahead and mouse choosing.
#include "datagrid/DBLookupGridsVyn.h"

#include "datagrid/DBLookupGridColumnsVyn.h"

#include <algorithm>

#include "platform/data/field.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/win/msgqueue.h"

namespace {

// One time for all lookup grids: type-ahead goes on within 2000 ms.
Cardinal lastSearchTick = 0;
// Milliseconds allowed between keystrokes before IncrementalSearch drops the held search text and
// starts again. The elapsed time is taken as an unsigned difference of tick counts.
constexpr Cardinal kSearchPause = 2000;
// Cap in bytes on the held search text. A keystroke that would push it past the cap is dropped
// whole: 31 bytes held plus a two-byte character makes 33, so nothing is searched and the text
// stays at 31.
constexpr std::size_t kSearchLength = 32;
// Timer id passed to SetTimer and KillTimer for drag auto-scrolling. WMTimerList tells its own
// ticks apart from other timers by this id.
constexpr UINT_PTR kListScrollTimer = 0x4C53;

}  // namespace

// True only for text fields (ftString, ftWideString, ftFixedChar) that are data or
// internal-calculated fields. A null field, any other data type and any other field kind give
// false, and then callers skip type-ahead.
bool IsTypeAheadField(const TField* field) {
    if (!field) return false;
    const TFieldType type = field->DataType();
    const bool text = type == ftString || type == ftWideString || type == ftFixedChar;
    return text && (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc);
}

// Builds the key in the shape that KeyFitsFields and Locate expect. No fields give Null, one field
// gives its plain value, and several give a one-dimensional variant array in field order: key
// fields holding 5 and "A" give [5, "A"].
Variant KeyFieldValues(const std::vector<TField*>& fields) {
    if (fields.empty()) return Null();
    if (fields.size() == 1) return fields.front()->Value();
    std::vector<Variant> values;
    for (TField* field : fields) values.push_back(field->Value());
    return VarArrayOf(std::span<const Variant>(values));
}

// Raises a database error before any change is stored. It fires when the list binding comes from a
// master lookup field, or when the master link's data source is fixed. The setters call it first,
// so a refused change leaves every field untouched.
void CheckListBindingChangeable(TComponent* control, bool lookupMode, const TDataLink* masterLink) {
    if (lookupMode) DatabaseError(SPropDefByLookup, control);
    if (masterLink->DataSourceFixed()) DatabaseError(SDataSourceFixed, control);
}

// An array key fits only when there are several key fields, the array has one dimension and it
// holds exactly that many elements: bounds 0..2 give 2-0+1 = 3 elements for three fields. A scalar
// fits only a single key field, so a scalar against two fields fails, and so does an array against
// one.
bool KeyFitsFields(const Variant& key, std::size_t keyFieldCount) {
    if (VarIsArray(key))
        return keyFieldCount > 1 && VarArrayDimCount(key) == 1 &&
               VarArrayHighBound(key, 1) - VarArrayLowBound(key, 1) + 1 == static_cast<int>(keyFieldCount);
    return keyFieldCount == 1;
}

// Returns false without touching the list for a Null or Empty key, a missing or closed dataset, or
// a key of the wrong shape. Otherwise Locate with no options looks for an exact match and moves
// the list's cursor onto it. A Locate that throws is reported as not found, so callers treat an
// error like an absent key.
bool LocateKey(TDataSet* list, const AnsiString& keyField, const Variant& key, std::size_t keyFieldCount) {
    if (VarIsNull(key) || VarIsEmpty(key) || !list || !list->Active() || !KeyFitsFields(key, keyFieldCount))
        return false;
    try {
        return list->Locate(keyField, key, {});
    } catch (const Exception&) {
        return false;
    }
}

// Only a single master field that is itself a lookup field is returned. Several fields, or one
// plain field, give nullptr, and callers then use the master fields themselves as the key.
TField* MasterLookupField(const std::vector<TField*>& masterFields) {
    return masterFields.size() == 1 && masterFields.front()->Lookup() ? masterFields.front() : nullptr;
}

// Resolves key and list field names on the list dataset and picks the field whose text stands for
// a record. In lookup mode that is the lookup's result field. Otherwise it is the list field at
// listFieldIndex.
TLookupListFieldsVyn FindListFields(TDataSet* list, const AnsiString& keyField, const AnsiString& listField,
                                    int listFieldIndex, const TField* lookupField) {
    TLookupListFieldsVyn found;
    found.keyFields = list->GetFieldList(keyField);
    found.listFields = list->GetFieldList(listField);
    std::vector<TField*>& fields = found.listFields;
    // In lookup mode the result field is put at the front of the list fields if ListField left it
    // out, so it is always shown.
    if (lookupField) {
        found.displayField = list->FieldByName(lookupField->LookupResultField());
        if (std::find(fields.begin(), fields.end(), found.displayField) == fields.end())
            fields.insert(fields.begin(), found.displayField);
    } else {
        // With no list fields the key fields are shown instead. An index out of range falls back
        // to the first field: index 3 with two fields picks fields[0].
        if (fields.empty()) fields = found.keyFields;
        const bool inRange = listFieldIndex >= 0 && listFieldIndex < static_cast<int>(fields.size());
        found.displayField = fields.empty() ? nullptr : fields[static_cast<std::size_t>(inRange ? listFieldIndex : 0)];
    }
    return found;
}

// ---- The master link --------------------------------------------------------------------------------

void TLookupGridDataLinkVyn::ActiveChanged() { grid_->ResolveDataFields(); }
// A layout change on the master re-resolves the master fields, just as ActiveChanged does.
void TLookupGridDataLinkVyn::LayoutChanged() { grid_->ResolveDataFields(); }
// The changed field is passed on so MasterRecordChanged can ignore edits to fields that are not
// key fields. A null field stands for the whole record.
void TLookupGridDataLinkVyn::RecordChanged(TField* field) { grid_->MasterRecordChanged(field); }

// When the field asked for is the first of the grid's DataField fields and the grid can take
// focus, the grid focuses itself. It clears *field to mark the request as handled.
void TLookupGridDataLinkVyn::FocusControl(TField** field) {
    if (!*field || grid_->DataField().empty()) return;
    TDataSet* dataSet = DataSet();
    const std::vector<TField*> fields = dataSet ? dataSet->GetFieldList(grid_->DataField()) : std::vector<TField*>();
    if (!fields.empty() && fields.front() == *field && grid_->CanFocus()) {
        *field = nullptr;
        grid_->SetFocus();
    }
}

// ---- Creation -----------------------------------------------------------------------------------------

TDBLookupGridVyn::TDBLookupGridVyn(TComponent* owner)
    : TCustomDBGridVyn(owner),
      masterLink_(std::make_unique<TLookupGridDataLinkVyn>(this)),
      specRow_(std::make_unique<TSpecRowVyn>(this)) {
    // Whole-row selection with column lines only. dgTitles is absent, so titles stay off until
    // SetShowTitles turns them on.
    SetOptions(TDBGridOptions{dgColLines, dgRowSelect});
    SetOptionsVyn(OptionsVyn() + TDBGridVynOptions{dghTraceColSizing});
    // Tracking lets the list follow the thumb while it is dragged; WMVScrollList handles
    // SB_THUMBTRACK for sequenced lists.
    VertScrollBar()->SetTracking(true);
    SetFlat(true);
    SetDrawMemoText(true);
    SetTabStop(false);
    SetVTitleMargin(5);
    SetParentColor(false);
    // Any change to the special row re-lays out the grid and checks the key against it again,
    // through SpecRowChanged.
    specRow_->SetOnChangeNotify(TNotifyEvent(this, &TDBLookupGridVyn::SpecRowChanged));
}

// The master link drops its data source before the members are destroyed, so it is not left bound
// to the grid's master.
TDBLookupGridVyn::~TDBLookupGridVyn() { masterLink_->SetDataSource(nullptr); }

// The list is whatever dataset the grid's own data link shows; the master is reached only through
// masterLink_.
TDataSet* TDBLookupGridVyn::ListDataSet() const { return DataLink()->DataSet(); }

// Each lookup option switches exactly one grid option on or off. All other bits of Options and
// OptionsVyn are kept as they were.
void TDBLookupGridVyn::SetLookupOptions(TDBLookupGridVynOptions v) {
    lookupOptions_ = v;
    TDBGridOptions grid = Options();
    TDBGridVynOptions own = OptionsVyn();
    const auto map = [v](auto& set, TDBLookupGridVynOption option, auto member) {
        v.Contains(option) ? set.Include(member) : set.Exclude(member);
    };
    map(grid, dlgColumnResizeVyn, dgColumnResize);
    map(grid, dlgColLinesVyn, dgColLines);
    map(grid, dlgRowLinesVyn, dgRowLines);
    map(own, dlgAutoSortMarkingVyn, dghAutoSortMarking);
    map(own, dlgMultiSortMarkingVyn, dghMultiSortMarking);
    SetOptions(grid);
    SetOptionsVyn(own);
}

// ---- Properties ---------------------------------------------------------------------------------------

void TDBLookupGridVyn::SetMasterSource(TDataSource* v) {
    // While loading with a fixed data source, the stored source is kept. A free notification is
    // still registered so Notification can clear the link when that source goes away.
    if (!(masterLink_->DataSourceFixed() && Loading())) masterLink_->SetDataSource(v);
    if (v) v->FreeNotification(this);
}

// Re-resolving the master fields also reloads the key value from the master record.
void TDBLookupGridVyn::SetDataField(const AnsiString& v) {
    if (dataField_ == v) return;
    dataField_ = v;
    ResolveDataFields();
}

// ListSource is the grid's own DataSource. It is refused in lookup mode or when the master source
// is fixed.
void TDBLookupGridVyn::SetListSource(TDataSource* v) {
    CheckListBindingChangeable(this, lookupMode_, masterLink_.get());
    SetDataSource(v);
}

// The binding check runs even when the value is unchanged, so it can still raise. A real change
// rebuilds the list fields and refits the columns.
void TDBLookupGridVyn::SetKeyField(const AnsiString& v) {
    CheckListBindingChangeable(this, lookupMode_, masterLink_.get());
    if (keyField_ == v) return;
    keyField_ = v;
    ResolveListFields();
    FitToContent();
}

void TDBLookupGridVyn::SetListField(const AnsiString& v) {
    if (listField_ == v) return;
    listField_ = v;
    ResolveListFields();
    FitToContent();
}

// Changing the index only picks another display field; unlike the other list setters it does not
// refit the columns.
void TDBLookupGridVyn::SetListFieldIndex(int v) {
    if (listFieldIndex_ == v) return;
    listFieldIndex_ = v;
    ResolveListFields();
}

// Keys are compared by value, so setting an equal key does not search the list again. Any real
// change runs AfterKeyValueChange.
void TDBLookupGridVyn::SetKeyValue(const Variant& v) {
    if (SameVariantValue(keyValue_, v)) return;
    keyValue_ = v;
    AfterKeyValueChange();
}

// The height is rebuilt for the same number of rows, because HeightForRows counts the title row's
// pixels.
void TDBLookupGridVyn::SetShowTitles(bool v) {
    if (ShowTitles() == v) return;
    SetOptions(v ? Options() + TDBGridOptions{dgTitles} : Options() - TDBGridOptions{dgTitles});
    SetHeight(HeightForRows(listRowCount_));
}

// When the master's data source is freed, the master link lets go of it so no dangling source is
// kept.
void TDBLookupGridVyn::Notification(TComponent* component, TOperation operation) {
    TCustomDBGridVyn::Notification(component, operation);
    if (operation == opRemove && masterLink_ && component == masterLink_->DataSource())
        masterLink_->SetDataSource(nullptr);
}

// ---- Master fields ----------------------------------------------------------------------------------

void TDBLookupGridVyn::ResolveDataFields() {
    // Cleared first, so an inactive master or an empty DataField leaves no master fields.
    // MasterRecordChanged then gives a Null key.
    masterFields_.clear();
    masterKeyFields_.clear();
    if (masterLink_->Active() && !dataField_.empty()) {
        TDataSet* master = masterLink_->DataSet();
        // A list source linked to the master dataset would feed changes back into itself, so it
        // raises a circular-link error.
        if (ListSource() && ListSource()->IsLinkedTo(master)) DatabaseError(SCircularDataLink, this);
        masterFields_ = master->GetFieldList(dataField_);
        TField* lookup = MasterLookupField(masterFields_);
        // A lookup master field rebinds the grid. The master key becomes the lookup's KeyFields,
        // the list becomes the lookup dataset through the grid's own source, and keyField_ comes
        // from the lookup's key fields.
        if (lookup) {
            masterKeyFields_ = master->GetFieldList(lookup->KeyFields());
            if (!lookupSource_) lookupSource_ = std::make_unique<TDataSource>(nullptr);
            lookupSource_->SetDataSet(lookup->LookupDataSet());
            lookupMode_ = true;
            keyField_ = lookup->LookupKeyFields();
            SetDataSource(lookupSource_.get());
        } else {
            masterKeyFields_ = masterFields_;
        }
        // This check sits inside the active branch, so closing the master does not end lookup
        // mode. Only an active master without a lookup field detaches and frees the grid's own
        // source.
        if (!lookup && lookupMode_) {
            lookupMode_ = false;
            SetDataSource(nullptr);
            lookupSource_.reset();
        }
    }
    // It always ends by reloading the key from the master record.
    MasterRecordChanged(nullptr);
}

// Changes to fields outside the master key leave the key alone. A null field always reloads it,
// and an inactive master gives Null.
void TDBLookupGridVyn::MasterRecordChanged(TField* field) {
    if (field && std::find(masterKeyFields_.begin(), masterKeyFields_.end(), field) == masterKeyFields_.end()) return;
    SetKeyValue(masterLink_->Active() ? KeyFieldValues(masterKeyFields_) : Null());
}

// ---- List fields ---------------------------------------------------------------------------------------

void TDBLookupGridVyn::ResolveListFields() {
    // The state is reset first, so a failure part-way leaves the list marked inactive with no
    // fields.
    listActive_ = false;
    displayField_ = nullptr;
    listFields_.clear();
    keyFields_.clear();
    try {
        if (DataLink()->Active() && !keyField_.empty()) {
            TDataSet* list = ListDataSet();
            if (masterLink_->DataSource() && masterLink_->DataSource()->IsLinkedTo(list))
                DatabaseError(SCircularDataLink, this);
            TLookupListFieldsVyn found =
                FindListFields(list, keyField_, listField_, listFieldIndex_, lookupMode_ ? masterFields_.front() : nullptr);
            keyFields_ = std::move(found.keyFields);
            listFields_ = std::move(found.listFields);
            displayField_ = found.displayField;
            listActive_ = true;
        }
    } catch (...) {
        // On an error the display is refreshed the same way as on success, then the error is
        // rethrown to the caller.
        listActive_ ? AfterKeyValueChange() : ListDataChanged();
        throw;
    }
    // In lookup mode keyField_ is taken from the lookup field again, which overrides any KeyField
    // set by hand.
    if (lookupMode_ && !masterFields_.empty()) keyField_ = masterFields_.front()->LookupKeyFields();
    // An active list moves to the key's record again; an inactive one only re-lays out.
    listActive_ ? AfterKeyValueChange() : ListDataChanged();
    RequestLayout();
}

bool TDBLookupGridVyn::KeyValueFitsFields() const { return KeyFitsFields(keyValue_, keyFields_.size()); }

bool TDBLookupGridVyn::FindKeyInList() { return LocateKey(ListDataSet(), keyField_, keyValue_, keyFields_.size()); }

// Key of the list's current record, in the same shape as a key built by KeyFieldValues.
Variant TDBLookupGridVyn::CurrentKey() const { return KeyFieldValues(keyFields_); }

// ---- The key value ---------------------------------------------------------------------------------

void TDBLookupGridVyn::AfterKeyValueChange() {
    // The special row counts as chosen when its value matches the key. If it is set to show for
    // keys missing from the list, a key the list lacks also chooses it. A key the list holds only
    // re-lays out the grid, because FindKeyInList has already moved the cursor.
    if (specRow_->Visible()) {
        specRowSelected_ = specRow_->MatchesKey(keyValue_);
        if (!specRowSelected_ && !locked_ && specRow_->ShowIfNotInKeyList()) {
            if (FindKeyInList())
                ListDataChanged();
            else
                specRowSelected_ = true;
        }
    } else {
        specRowSelected_ = false;
    }
    bool found = false;
    // When unlocked, the cursor moves to the key's record; with neither a match nor the special
    // row it goes to the first record. While locked_ is set by ChooseCurrentRecord or
    // ChooseSpecRow, the cursor stays where the user put it and the current key is only compared.
    if (listActive_ && !locked_) {
        found = FindKeyInList();
        if (found || specRowSelected_)
            ListDataChanged();
        else
            ListDataSet()->First();
    } else if (listActive_) {
        found = SameVariantValue(CurrentKey(), keyValue_);
    }
    // A key the list does not hold shows no record's text.
    if (specRow_->Visible() && specRowSelected_)
        selectedText_ = specRow_->CellText(listFieldIndex_);
    else
        selectedText_ = found && displayField_ ? displayField_->DisplayText() : AnsiString();
    Invalidate();
}

// Re-layout needs a window, so it is skipped before the handle exists.
void TDBLookupGridVyn::ListDataChanged() {
    if (HandleAllocated()) RequestLayout();
}

// Without master key fields, only the grid's own key is set. Otherwise the value goes into the
// master record once Edit succeeds, and the grid's key follows through the link's RecordChanged.
// With several fields, element i goes into field i, and a non-array value nulls every field. If
// Edit fails nothing is written, yet repaint and Click still happen.
void TDBLookupGridVyn::ApplyKeyValue(const Variant& value) {
    if (masterKeyFields_.empty()) {
        SetKeyValue(value);
    } else if (masterLink_->Edit()) {
        if (masterKeyFields_.size() == 1) {
            masterKeyFields_.front()->SetValue(value);
        } else {
            for (std::size_t i = 0; i < masterKeyFields_.size(); ++i)
                masterKeyFields_[i]->SetValue(VarIsArray(value) ? VarArrayGet(value, {static_cast<int>(i)})
                                                                : Null());
        }
    }
    RecordChanged(nullptr);
    Invalidate();
    Click();
}

void TDBLookupGridVyn::SpecRowChanged(TObject*) {
    RequestLayout();
    AfterKeyValueChange();
}

// locked_ stays set while the key is applied, so AfterKeyValueChange does not move the cursor off
// the record the user picked. ValueRestorer puts the old value back on return or on an exception.
void TDBLookupGridVyn::ChooseCurrentRecord() {
    const ValueRestorer<bool> lock(locked_, true);
    const Variant key = CurrentKey();
    specRowSelected_ = false;
    if (!SameVariantValue(key, keyValue_)) ApplyKeyValue(key);
    // The text is read from the current record even when the key did not change.
    selectedText_ = displayField_ ? displayField_->DisplayText() : AnsiString();
    Invalidate();
}

// Chooses the special row the same way: under the lock, applying its value only if it differs,
// then showing its text for the display column.
void TDBLookupGridVyn::ChooseSpecRow() {
    const ValueRestorer<bool> lock(locked_, true);
    if (!SameVariantValue(specRow_->Value(), keyValue_)) ApplyKeyValue(specRow_->Value());
    specRowSelected_ = true;
    selectedText_ = specRow_->CellText(listFieldIndex_);
    Invalidate();
}

// y is clamped so a drag below the client area picks the last visible row. The row right under the
// titles is the special row when it is shown. Any other row maps to a buffered record: if
// TopDataOffset were 2, a click on grid row 4 gives data row 2, and with active record 0 the list
// moves by 2.
void TDBLookupGridVyn::ChooseRecordAt(int x, int y) {
    if (!listActive_) return;
    const int titles = TitleRowCount();
    y = std::min(y, ClientHeight() - 1);
    const TGridCoord cell = MouseCoord(x, y);
    if (specRow_->Visible() && cell.Y == titles) return ChooseSpecRow();
    const int row = cell.Y - TopDataOffset();
    // Clicks above the data rows or past the buffered records choose nothing.
    if (cell.Y < 0 || row < 0 || row >= DataLink()->RecordCount()) return;
    ListDataSet()->MoveBy(row - DataLink()->ActiveRecord());
    ChooseCurrentRecord();
}

// ---- Geometry -----------------------------------------------------------------------------------------

int TDBLookupGridVyn::FrameSize() const { return Height() - ClientHeight(); }

// One list row is the default row height plus a grid line when row lines are drawn.
int TDBLookupGridVyn::ListRowHeight() const {
    return DefaultRowHeight() + (Options().Contains(dgRowLines) ? GridLineWidth() : 0);
}

int TDBLookupGridVyn::SpecRowHeight() const { return ListRowHeight(); }

// Height of row 0 while titles are shown, otherwise 0.
int TDBLookupGridVyn::TitlePixels() const {
    return ShowTitles() && RowCount() > 0 ? RowHeights(0) : 0;
}

// Sum of the visible columns' widths, each plus a column line: widths 80 and 120 with 1-pixel
// lines give 202.
int TDBLookupGridVyn::ContentWidth() const {
    const int line = Options().Contains(dgColLines) ? GridLineWidth() : 0;
    int width = 0;
    for (int i = 0; i < VisibleColumns()->Count(); ++i) width += VisibleColumns()->Items(i)->Width() + line;
    return width;
}

// Auto-fit removes the horizontal scroll bar and manual widths bring it back. The height is then
// reapplied for the same row count, and the columns refit.
void TDBLookupGridVyn::SetAutoFitColWidths(bool v) {
    autoFitColWidths_ = v;
    SetScrollBars(v ? ssNone : ssHorizontal);
    SetListRowCount(listRowCount_);
    RefreshListScrollBar();
    FitToContent();
}

// fitting_ blocks re-entry, since the width and height changes below call back into SetBounds and
// ColWidthsChanged. The widths the base grid computes are written back to each column, so they
// stay once the base fit is switched off.
void TDBLookupGridVyn::FitToContent() {
    if (fitting_ || !autoFitColWidths_) return;
    const ValueRestorer<bool> guard(fitting_, true);
    // The grid's own fitting runs once; the widths it gives stay the
    // columns' own.
    TCustomDBGridVyn::SetAutoFitColWidths(true);
    for (int i = 0; i < Columns()->Count(); ++i) Columns()->Items(i)->SetWidth(Columns()->Items(i)->Width());
    TCustomDBGridVyn::SetAutoFitColWidths(false);
    SetScrollBars(ssNone);
    SetListRowCount(listRowCount_);
}

// While the user drags a column edge in auto-fit mode, the client width follows the total column
// width.
void TDBLookupGridVyn::ColWidthsChanged() {
    TCustomDBGridVyn::ColWidthsChanged();
    if (autoFitColWidths_ && !fitting_ && GridState() == gsColSizing) SetClientWidth(ContentWidth());
}

// Example: a 20-pixel title, a 1-pixel line, 7 rows of 18, a 4-pixel frame and an 18-pixel special
// row give 20+1+126+4+18 = 169.
int TDBLookupGridVyn::HeightForRows(int rows) const {
    const int line = Options().Contains(dgRowLines) ? GridLineWidth() : 0;
    return TitlePixels() + line + rows * ListRowHeight() + FrameSize() + SpecRowPixels();
}

void TDBLookupGridVyn::SetListRowCount(int v) {
    // The row count is clamped to 1..100: 0 becomes 1 and 250 becomes 100.
    listRowCount_ = std::clamp(v, 1, 100);
    SetHeight(HeightForRows(listRowCount_));
}

// The height snaps to whole rows. Height 100 with frame 4, no title, no special row, a 1-pixel
// line and 18-pixel rows gives (100-4-1)/18 = 5 rows, and the height becomes 95. The check for a
// positive row height keeps the division safe.
void TDBLookupGridVyn::SetBounds(int left, int top, int width, int height) {
    if (ListRowHeight() > 0) {
        const int line = Options().Contains(dgRowLines) ? GridLineWidth() : 0;
        listRowCount_ =
            std::max((height - FrameSize() - TitlePixels() - SpecRowPixels() - line) / ListRowHeight(), 1);
        height = HeightForRows(listRowCount_);
    }
    const bool resized = width != Width() || height != Height();
    TCustomDBGridVyn::SetBounds(left, top, width, height);
    // Columns refit only when the size really changed.
    if (resized && autoFitColWidths_) FitToContent();
}

// The special row takes the place of one extra filter row, which is why DrawFilterCell draws it.
int TDBLookupGridVyn::FilterRowCount() const {
    return TCustomDBGridVyn::FilterRowCount() + (specRow_ && specRow_->Visible() ? 1 : 0);
}

// ---- Grid reactions -----------------------------------------------------------------------------------

TDBGridColumnsVyn* TDBLookupGridVyn::CreateColumns() {
    // The collection makes lookup grid columns, so the casts in ColumnMoved and DrawFilterCell
    // match its items.
    return new TDBGridColumnsVyn(this, TDBLookupGridColumnVyn::StaticClass());
}

namespace {

// `items` with the entry at `from` moved to `to`, joined by ";".
AnsiString MovedEntries(TStrings* items, int from, int to) {
    while (items->Count() <= std::max(from, to)) items->Add(AnsiString());
    // The list is padded with empty entries so both indexes exist. Moving entry 0 to 2 in "A;B;C"
    // gives "B;C;A".
    const AnsiString moved = items->Strings(from);
    items->Delete(from);
    items->Insert(to, moved);
    AnsiString joined;
    for (int i = 0; i < items->Count(); ++i) joined += (i ? ";" : "") + items->Strings(i);
    return joined;
}

}  // namespace

// Raw indexes become data column indexes. Texts and indexes are carried along only when the list
// is active, the column really moved and it is a lookup grid column.
void TDBLookupGridVyn::ColumnMoved(int fromIndex, int toIndex) {
    const int from = RawToDataColumn(fromIndex), to = RawToDataColumn(toIndex);
    const bool carry = listActive_ && from != to && dynamic_cast<TDBLookupGridColumnVyn*>(Columns()->Items(from));
    // Read before the move: columns made from the list fields are made
    // again in the list's order.
    TStringList names;
    for (int i = 0; i < Columns()->Count(); ++i) names.Add(Columns()->Items(i)->FieldName());
    const bool fromListFields = !Columns()->Customized();
    TCustomDBGridVyn::ColumnMoved(fromIndex, toIndex);
    if (!carry) return;
    TStringList cells;
    // The special row's cell texts move with the column, so each text stays over the same field.
    // The rewrite sits between LockChanges and UnlockChanges.
    SplitCellsText(&cells, specRow_->CellsText());
    specRow_->LockChanges();
    specRow_->SetCellsText(MovedEntries(&cells, from, to));
    specRow_->UnlockChanges();
    // The display index follows the columns. With index 1, moving 0 to 2 gives 0; with index 1,
    // moving 3 to 1 gives 2.
    if (listFieldIndex_ == from)
        listFieldIndex_ = to;
    else if (from < listFieldIndex_ && listFieldIndex_ <= to)
        --listFieldIndex_;
    else if (to <= listFieldIndex_ && listFieldIndex_ < from)
        ++listFieldIndex_;
    // When the columns were built from the list fields, ListField is rewritten in the new order,
    // which resolves the fields and refits again.
    if (fromListFields) SetListField(MovedEntries(&names, from, to));
}

// Columns that are not customized map exactly the resolved list fields, in order.
void TDBLookupGridVyn::BuildFieldMap() {
    if (Columns()->Customized()) return TCustomDBGridVyn::BuildFieldMap();
    DataLink()->SetSparseMap(false);
    for (TField* field : listFields_) DataLink()->MapField(field->FieldName());
}

// The list fields are resolved before the base grid reacts, so it builds columns from the new
// fields.
void TDBLookupGridVyn::LinkActiveChanged(bool active) {
    ResolveListFields();
    TCustomDBGridVyn::LinkActiveChanged(active);
    FitToContent();
}

// The layout bracket is closed on an exception too, so BeginLayout and EndLayout stay balanced.
void TDBLookupGridVyn::DataScrolled(int distance) {
    BeginLayout();
    try {
        TCustomDBGridVyn::DataScrolled(distance);
    } catch (...) {
        EndLayout();
        throw;
    }
    EndLayout();
    ListDataChanged();
}

void TDBLookupGridVyn::RebuildLayout() {
    TCustomDBGridVyn::RebuildLayout();
    ListDataChanged();
}

// inRowCount_ stops the base recount from re-entering itself.
void TDBLookupGridVyn::RecalcRowCount() {
    if (inRowCount_) return;
    const ValueRestorer<bool> guard(inRowCount_, true);
    TCustomDBGridVyn::RecalcRowCount();
}

// A row is highlighted only when it holds the key. That needs no update lock, an active list, the
// special row not chosen, key fields present and the current key equal to keyValue_. Returns true
// only when it set the colors.
bool TDBLookupGridVyn::GetDataCellColors(int, int, TFont* font, TColor& background, TGridDrawState& state,
                                         const AnsiString&) {
    const bool keyRow = UpdateLock() == 0 && listActive_ && !specRowSelected_ && !keyFields_.empty() &&
                        SameVariantValue(CurrentKey(), keyValue_);
    if (!keyRow) {
        // Only the key's row shows as chosen, not the grid's current row.
        state.Exclude(gdSelected);
        state.Exclude(gdFocused);
        return false;
    }
    font->SetColor(clHighlightText);
    background = clHighlight;
    return true;
}

// A column's own spec cell overrides the special row's font, color and text. A chosen special row
// is drawn in highlight colors with a focus rectangle, and highlighted reports that to the caller.
void TDBLookupGridVyn::DrawFilterCell(TColumnVyn* column, int col, int row, TRect rect, TGridDrawState state,
                                      const TCellTypeVyn& type, bool& highlighted) {
    if (!specRow_->Visible()) return TCustomDBGridVyn::DrawFilterCell(column, col, row, rect, state, type, highlighted);
    TCanvas* canvas = Canvas();
    auto* lookupColumn = dynamic_cast<TDBLookupGridColumnVyn*>(column);
    TGridColumnSpecCellVyn* cell = lookupColumn ? lookupColumn->SpecCell() : nullptr;
    canvas->SetFont(cell ? cell->Font() : specRow_->Font());
    TColor background = cell ? cell->Color() : specRow_->Color();
    if (specRowSelected_) {
        canvas->Font()->SetColor(clHighlightText);
        background = clHighlight;
    }
    canvas->Brush()->SetColor(background);
    // Placed as the data cells place their text.
    WriteCellText(canvas, rect, 0, 0, true, false, tlTop, column->Alignment(),
                  cell ? cell->Text() : specRow_->CellText(column->Index()),
                  Flat() ? 1 : 2, 2, true);
    if (specRowSelected_) canvas->DrawFocusRect(rect);
    highlighted = specRowSelected_;
}

// ---- Keys ------------------------------------------------------------------------------------------------

bool TDBLookupGridVyn::ValueEditable() {
    // A grid with no master source edits its own key. With a source, every master key field must
    // allow changes, and no key fields means not editable.
    if (!listActive_ || masterLink_->ReadOnly()) return false;
    if (!masterLink_->DataSource()) return true;
    if (masterKeyFields_.empty()) return false;
    return std::all_of(masterKeyFields_.begin(), masterKeyFields_.end(),
                       [](TField* field) { return field->CanModify(); });
}

// Any move clears the type-ahead text. Home and End choose the first or last record directly.
void TDBLookupGridVyn::MoveChoice(int step, bool toFirst, bool toLast) {
    TDataSet* list = ListDataSet();
    searchText_.clear();
    if (toFirst || toLast) {
        toFirst ? list->First() : list->Last();
        return ChooseCurrentRecord();
    }
    // From the special row, upward moves do nothing and any other move chooses the first record.
    if (specRowSelected_ && specRow_->Visible()) {
        if (step < 0) return;
        list->First();
        return ChooseCurrentRecord();
    }
    // Nothing chosen yet: any move chooses the first record, or the keys
    // could never choose anything.
    if (VarIsNull(keyValue_) || VarIsEmpty(keyValue_)) {
        list->First();
        return ChooseCurrentRecord();
    }
    // The move starts at the key's record; a key no longer in the list is
    // shown again first.
    if (!FindKeyInList()) {
        AfterKeyValueChange();
        return;
    }
    // MoveBy returns the distance actually moved. An upward move that could not leave the first
    // record chooses the special row and parks the cursor on the first record.
    const int moved = list->MoveBy(step);
    if (step < 0 && moved == 0 && specRow_->Visible()) {
        ChooseSpecRow();
        list->First();
        return;
    }
    ChooseCurrentRecord();
}

void TDBLookupGridVyn::KeyDown(Word& key, TShiftState shift) {
    if (!ValueEditable()) return TCustomDBGridVyn::KeyDown(key, shift);
    // A page is the visible rows minus one, at least 1: 8 visible rows page by 7. Left and Right
    // act like Up and Down only while no horizontal scroll bar is shown.
    const int page = std::max(VisibleDataRowCount() - 1, 1);
    const bool horizontal = !HorzScrollBar()->Visible();
    switch (key) {
        case VK_PRIOR: MoveChoice(-page, false, false); break;
        case VK_NEXT: MoveChoice(page, false, false); break;
        case VK_HOME: MoveChoice(0, true, false); break;
        case VK_END: MoveChoice(0, false, true); break;
        case VK_UP: MoveChoice(-1, false, false); break;
        case VK_DOWN: MoveChoice(1, false, false); break;
        case VK_LEFT:
        case VK_RIGHT:
            if (!horizontal) return TCustomDBGridVyn::KeyDown(key, shift);
            MoveChoice(key == VK_LEFT ? -1 : 1, false, false);
            break;
        default: return TCustomDBGridVyn::KeyDown(key, shift);
    }
    // The key is zeroed so the base grid does not handle it again.
    key = 0;
}

void TDBLookupGridVyn::KeyPress(char& key) {
    if (IsTypeAheadField(displayField_) && ValueEditable()) {
        IncrementalSearch(key);
        key = 0;
        return;
    }
    TCustomDBGridVyn::KeyPress(key);
}

// Backspace and Escape clear the search text, and other control characters are ignored.
void TDBLookupGridVyn::IncrementalSearch(char key) {
    if (key == '\b' || key == '\x1B') {
        searchText_.clear();
        return;
    }
    if (static_cast<unsigned char>(key) < 32) return;
    const Cardinal now = GetTickCount();
    if (now - lastSearchTick > kSearchPause) searchText_.clear();
    lastSearchTick = now;
    // A double-byte character's further bytes wait as the next WM_CHARs.
    AnsiString typed(1, key);
    // The waiting bytes are taken out of the message queue. A WM_QUIT found there is posted again
    // and the search is dropped, so the application still quits. With no WM_CHAR waiting, the loop
    // stops with what it has.
    if (IsDBCSLeadByte(static_cast<unsigned char>(key)) && HandleAllocated()) {
        std::size_t wanted = 2;
        MSG message;
        while (typed.size() < wanted) {
            if (PeekMessage(&message, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            if (!PeekMessage(&message, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE)) break;
            typed += static_cast<char>(message.wParam);
            // A trail byte that is a digit makes a four-byte character.
            if (typed.size() == 2 && typed[1] >= '0' && typed[1] <= '9') wanted = 4;
        }
    }
    // The text never ends in half a character.
    if (searchText_.size() + typed.size() > kSearchLength) return;
    const AnsiString text = searchText_ + typed;
    try {
        // The search is case-insensitive and matches from the start. A match keeps the longer text
        // and chooses the record. A miss keeps the old text, so the next key extends the last
        // match. An error keeps the longer text anyway.
        if (ListDataSet()->Locate(displayField_->FieldName(), Variant(text),
                                  TLocateOptions{loCaseInsensitive, loPartialKey})) {
            searchText_ = text;
            ChooseCurrentRecord();
        }
    } catch (const Exception&) {
        searchText_ = text;
    }
}

// ---- Mouse ------------------------------------------------------------------------------------------------

void TDBLookupGridVyn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Presses on the titles or the indicator column, or any press while the list is inactive, go
    // to the base grid. Otherwise the base is skipped, so OnMouseDown is fired here.
    const TGridCoord cell = MouseCoord(x, y);
    const bool onList = cell.Y >= TitleRowCount() && cell.X >= 0;
    if (!onList || !listActive_) return TCustomDBGridVyn::MouseDown(button, shift, x, y);
    if (OnMouseDown()) OnMouseDown()(this, button, shift, x, y);
    if (button != mbLeft) return;
    searchText_.clear();
    // Choosing needs focus unless mouseWithoutFocus_ is set.
    if (!mouseWithoutFocus_ && !(CanFocus() && FocusForPress())) return;
    if (!ValueEditable()) return;
    // A double click on the current record fires DblClick and starts no drag.
    if (shift.Contains(ssDouble) && cell.Y - TopDataOffset() == DataLink()->ActiveRecord()) return DblClick();
    // Mouse capture keeps moves outside the grid choosing records until MouseUp ends the drag.
    tracking_ = true;
    SetMouseCapture(true);
    ChooseRecordAt(x, y);
}

void TDBLookupGridVyn::MouseMove(TShiftState shift, int x, int y) {
    if (tracking_) {
        ChooseRecordAt(x, y);
        AutoScrollFrom(y);
    }
    TCustomDBGridVyn::MouseMove(shift, x, y);
}

void TDBLookupGridVyn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!tracking_) return TCustomDBGridVyn::MouseUp(button, shift, x, y);
    tracking_ = false;
    // With tracking_ cleared, AutoScrollFrom sets no direction and kills the scroll timer.
    AutoScrollFrom(0);
    SetMouseCapture(false);
    ChooseRecordAt(x, y);
    if (OnMouseUp()) OnMouseUp()(this, button, shift, x, y);
}

bool TDBLookupGridVyn::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
    if (!listActive_) return TCustomDBGridVyn::DoMouseWheelDown(shift, mousePos);
    // Moves to the record just past the buffered window, which scrolls one row: 10 buffered with
    // active 3 moves by 7.
    ListDataSet()->MoveBy(DataLink()->RecordCount() - DataLink()->ActiveRecord());
    return true;
}

bool TDBLookupGridVyn::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
    if (!listActive_) return TCustomDBGridVyn::DoMouseWheelUp(shift, mousePos);
    // Moves to the record just before the buffered window: active 3 moves by -4.
    ListDataSet()->MoveBy(-DataLink()->ActiveRecord() - 1);
    return true;
}

// ---- Messages -----------------------------------------------------------------------------------------

void TDBLookupGridVyn::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

// Gaining focus clears the type-ahead text and repaints to show the focus.
void TDBLookupGridVyn::WMSetFocusVyn(TMessage& Message) {
    searchText_.clear();
    hasFocus_ = true;
    TCustomDBGridVyn::Dispatch(Message);
    Invalidate();
}

void TDBLookupGridVyn::WMKillFocusLookup(TMessage& Message) {
    hasFocus_ = false;
    TCustomDBGridVyn::Dispatch(Message);
    Invalidate();
}

// ---- Scrolling the list ------------------------------------------------------------------------------

void TDBLookupGridVyn::AutoScrollFrom(int y) {
    // The distance is in pixels above the title bottom or below the client area; there is no
    // direction unless dragging. The timer speeds up 15 ms per pixel from 200: 10 pixels gives 50
    // ms, and 14 or more gives 0.
    const int top = TitlePixels();
    const int distance = y < top ? top - y : y >= ClientHeight() ? y - ClientHeight() + 1 : 0;
    autoScrollDirection_ = !tracking_ || distance == 0 ? 0 : y < top ? -1 : 1;
    if (!HandleAllocated()) return;
    if (autoScrollDirection_ == 0) {
        KillTimer(Handle(), kListScrollTimer);
        return;
    }
    SetTimer(Handle(), kListScrollTimer, static_cast<UINT>(std::max(0, 200 - 15 * distance)));
}

// Each tick moves one record the way of the drag. Moving up from the special row does nothing, and
// moving down from it goes to the first record.
void TDBLookupGridVyn::AutoScrollStep() {
    if (!listActive_ || autoScrollDirection_ == 0) return;
    TDataSet* list = ListDataSet();
    if (autoScrollDirection_ < 0) {
        if (specRowSelected_) return;
        // Above the first record stands the special row.
        if (list->MoveBy(-1) == 0 && specRow_->Visible()) return ChooseSpecRow();
    } else if (specRowSelected_) {
        list->First();
    } else {
        list->MoveBy(1);
    }
    ChooseCurrentRecord();
}

void TDBLookupGridVyn::WMTimerList(TMessage& Message) {
    // Timers other than the scroll timer go to the base grid.
    if (Message.WParam != kListScrollTimer) return TCustomDBGridVyn::Dispatch(Message);
    AutoScrollStep();
}

void TDBLookupGridVyn::UpdateVertScrollBar() { RefreshListScrollBar(); }

void TDBLookupGridVyn::WMSetCursorList(TMessage& Message) {
    TPoint p{};
    GetCursorPos(&p);
    p = ScreenToClient(p);
    // Over the special row the cursor is always the arrow.
    const bool overSpecRow = specRow_->Visible() && MouseCoord(p.x, p.y).Y == TitleRowCount();
    if (!overSpecRow) return TCustomDBGridVyn::Dispatch(Message);
    ::SetCursor(LoadCursor(0, IDC_ARROW));
    Message.Result = 1;
}

void TDBLookupGridVyn::CMRecreateWndList(TMessage& Message) {
    // Window re-creation is swallowed while FitToContent runs.
    if (!fitting_) TCustomDBGridVyn::Dispatch(Message);
}

void TDBLookupGridVyn::RefreshListScrollBar() {
    if (!HandleAllocated()) return;
    // A sequenced list maps the bar to records: range 0..RecordCount-1, a page of listRowCount_
    // rows, and the position of the first visible record counted from 0, so RecNo 15 with active 3
    // gives 11. Otherwise a three-stop bar (0, 2, 4) shows top, middle or bottom.
    int max = 2, page = 0, pos = 0;
    bool scrolls = false;
    if (listActive_) {
        TDataSet* list = ListDataSet();
        if (list->IsSequenced()) {
            max = std::max(list->RecordCount() - 1, 0);
            page = listRowCount_;
            pos = std::max(list->RecNo() - DataLink()->ActiveRecord() - 1, 0);
            scrolls = list->RecordCount() > page;
        } else {
            scrolls = DataLink()->RecordCount() >= listRowCount_;
            max = scrolls ? 4 : 0;
            pos = list->Bof() ? 0 : list->Eof() ? 4 : 2;
        }
    }
    SCROLLINFO current{};
    current.fMask = SIF_ALL;
    GetScrollInfo(Handle(), SB_VERT, &current);
    // The bar is written only when a value differs.
    if (current.nMin != 0 || current.nMax != max || static_cast<int>(current.nPage) != page || current.nPos != pos) {
        SCROLLINFO info{};
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = max;
        info.nPage = static_cast<UINT>(page);
        info.nPos = pos;
        SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    }
    ShowScrollBar(Handle(), SB_VERT, scrolls);
}

void TDBLookupGridVyn::WMVScrollList(TMessage& Message) {
    if (!listActive_) return;
    TDataSet* list = ListDataSet();
    const int buffered = DataLink()->RecordCount();
    const int active = DataLink()->ActiveRecord();
    switch (LOWORD(Message.WParam)) {
        // Line steps move just past the buffered window, as the wheel does. Page steps go a
        // further buffered-1 records, at least 1.
        case SB_LINEUP: list->MoveBy(-active - 1); break;
        case SB_LINEDOWN: list->MoveBy(buffered - active); break;
        case SB_PAGEUP: list->MoveBy(-active - std::max(buffered - 1, 1)); break;
        case SB_PAGEDOWN: list->MoveBy(buffered - 1 - active + std::max(buffered - 1, 1)); break;
        case SB_THUMBPOSITION:
            // On an unsequenced bar the stops mean first record, page up, page down and last
            // record; stop 2 does nothing.
            switch (HIWORD(Message.WParam)) {
                case 0: list->First(); break;
                case 1: list->MoveBy(-active - std::max(buffered - 1, 1)); break;
                case 3: list->MoveBy(buffered - 1 - active + std::max(buffered - 1, 1)); break;
                case 4: list->Last(); break;
                default: break;
            }
            break;
        case SB_THUMBTRACK:
            if (list->IsSequenced()) {
                SCROLLINFO info{};
                info.fMask = SIF_TRACKPOS;
                GetScrollInfo(Handle(), SB_VERT, &info);
                // A sequenced list moves to record number track position + 1: track 40 lands on
                // RecNo 41.
                list->MoveBy(info.nTrackPos + 1 - list->RecNo());
            }
            break;
        case SB_TOP: list->First(); break;
        case SB_BOTTOM: list->Last(); break;
        default: break;
    }
    RefreshListScrollBar();
}


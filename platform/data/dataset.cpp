// TDataSet: cursor, editing, bookmarks, search, filter, sort and events.
#include "platform/data/dataset.h"

#include <algorithm>
#include <atomic>

#include "platform/data/blob_stream.h"
#include "platform/data/datasource.h"
#include "platform/rtl/applicationhandler.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/runninghandlers.h"
#include "platform/rtl/stilllisted.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/updatescope.h"
#include "platform/rtl/valuerestorer.h"

namespace {

// Decides how FieldMatches compares a key: these types are matched as strings, so a GUID field is
// found by its text form, while any other type (outside a partial search) goes through a variant
// comparison.
bool IsTextType(TFieldType type) {
    return type == ftString || type == ftWideString || type == ftFixedChar || type == ftMemo ||
           type == ftFmtMemo || type == ftGuid;
}

// SortKeys marks a key on a field of these types with dateText, so RecordList gets told which sort
// columns hold dates.
bool IsDateType(TFieldType type) {
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
}

}  // namespace

// dsEdit and dsInsert are the two states with an edit buffer. Every check for typed values that
// still need a post or a cancel goes through this.
bool IsEditing(TDataSetState state) { return state == dsEdit || state == dsInsert; }

// Always raises. A named component prefixes the message: a dataset named "Orders" with message
// "closed" gives "Orders: closed". A null or unnamed component raises the bare message.
void DatabaseError(const AnsiString& message, TComponent* component) {
    if (component && !component->Name().empty()) throw EDatabaseError(component->Name() + ": " + message);
    throw EDatabaseError(message);
}

// Formats first, then raises through DatabaseError, so the component-name prefix applies here too.
void DatabaseErrorFmt(const AnsiString& format, TVarRecs args, TComponent* component) {
    DatabaseError(Format(format, args), component);
}

// The field list and the field definitions are owned through unique_ptr and built with this
// dataset as their owner.
TDataSet::TDataSet(TComponent* owner)
    : TComponent(owner), fields_(std::make_unique<TFields>(this)), fieldDefs_(std::make_unique<TFieldDefs>(this)) {}

// state_ is set directly, not through SetState, so no deUpdateState reaches sources whose handlers
// may already be gone. Persistent fields are detached from the last one down, so the indices still
// to visit stay valid while each is removed.
TDataSet::~TDataSet() {
    // Closing without events: the handlers' owners may be gone already.
    state_ = dsInactive;
    DestroyDefaultFields();
    for (int i = fields_->Count() - 1; i >= 0; --i) {
        TField* field = fields_->Fields(i);
        fields_->Remove(field);
        field->SetDataSet(nullptr);
    }
    // Each source is unlinked, and anything it raises goes to the application handler, so the
    // destructor never throws.
    ForEachStillListed(sources_, [](TDataSource* source) {
        HandRaisedToApplication([&] { source->SetDataSet(nullptr); });
    });
}

// Freed with its window, or by code, while still whole: what was typed is
// posted as a close posts it; a post that is refused is told, not dropped
// in silence.
void TDataSet::BeforeDestruction() {
    // CheckBrowseMode posts or cancels the pending edit. If it raises, the failure goes to the
    // application handler and destruction still goes on.
    if (Active() && IsEditing(state_)) HandRaisedToApplication([this] { CheckBrowseMode(); });
    TComponent::BeforeDestruction();
}

// Raises with the dataset's name as the prefix. The const_cast is only there because DatabaseError
// takes a non-const component for its name.
void TDataSet::CheckActive() const {
    if (!Active()) DatabaseError(SDataSetClosed, const_cast<TDataSet*>(this));
}

// While OpenCursor runs, state_ is dsOpening and the dataset already counts as active. This
// exception lets setup steps that require an inactive dataset run during the open.
void TDataSet::CheckInactive() const {
    if (Active() && state_ != dsOpening) DatabaseError(SDataSetOpen, const_cast<TDataSet*>(this));
}

// waitingHandler_ holds the name of the handler whose host code is waiting. The message combines
// that name with the label of the operation that was refused.
void TDataSet::CheckNoHandlerWaiting(const char* what) const {
    if (waitingHandler_)
        DatabaseError(Format("不能在 %s 事件中%s", {AnsiString(waitingHandler_), AnsiString(what)}),
                      const_cast<TDataSet*>(this));
}

// Checks first, then raises operations_ by one for the caller's scope. When that scope ends,
// including on a raise, the restorer puts the old count back, so nested operations stack:
// SetFiltered calling First runs at depth 2.
ValueRestorer<int> TDataSet::StartOperation(const char* what) {
    CheckNoHandlerWaiting(what);
    return ValueRestorer<int>(operations_, operations_ + 1);
}


// ---- life ---------------------------------------------------------------

void TDataSet::SetActive(bool value) {
    // While the form is loading, only the wanted state is stored; Loaded applies it after every
    // property has been read.
    if (ComponentState().Contains(csLoading)) {
        streamedActive_ = value;
        return;
    }
    // Setting the current state again is a no-op, with no events and no operation check.
    if (value == Active()) return;
    const auto operation = StartOperation(value ? "打开数据集" : "关闭数据集");
    if (value) {
        // BeforeOpen runs before any state change, so a raise there leaves the dataset closed and
        // untouched.
        RunWaitedHandler(this, "BeforeOpen", [this] { BeforeOpen_(this); });
        state_ = dsOpening;
        // A failed open goes back to inactive and runs CloseCursor, which drops whatever fields,
        // records and bindings were built before the raise.
        try {
            OpenCursor();
        } catch (...) {
            state_ = dsInactive;
            CloseCursor();
            throw;
        }
        // state_ goes back to dsInactive first because SetState returns early when the state is
        // unchanged. That way SetState(dsBrowse) sees a real change and sends deUpdateState to the
        // sources.
        state_ = dsInactive;
        SetState(dsBrowse);
        RunClosingHandler("AfterOpen", [this] { DoAfterOpen(); });
        // AfterScroll only runs when there is a record to land on.
        if (records_.Count() > 0) RunClosingHandler("AfterScroll", [this] { AfterScroll_(this); });
    } else {
        // What a control holds and what was typed into the fields is posted
        // first; a post that fails raises and leaves the dataset open.
        if (IsEditing(state_)) CheckBrowseMode();
        CloseWithHandlers();
    }
}

// Never raises. It first tries a normal close with handlers. If that raised, for example from
// BeforeClose, and left the dataset open, it forces the dataset inactive and closes the cursor
// without events. Any edit is lost because CloseCursor clears the buffer.
void TDataSet::CloseDroppingEdit() noexcept {
    HandRaisedToApplication([this] { CloseWithHandlers(); });
    if (!Active()) return;
    state_ = dsInactive;
    HandRaisedToApplication([this] { CloseCursor(); });
}

// A raise from BeforeClose keeps the dataset open. Sources hear the state change before the cursor
// and its records go.
void TDataSet::CloseWithHandlers() {
    if (!Active()) return;
    RunWaitedHandler(this, "BeforeClose", [this] { BeforeClose_(this); });
    SetState(dsInactive);
    CloseCursor();
    RunClosingHandler("AfterClose", [this] { AfterClose_(this); });
}

namespace {

// Definitions are rebuilt in column order. CreateFields relies on definition i matching columns[i]
// when it creates default fields.
void DescribeColumns(TFieldDefs& defs, const std::vector<TColumnDescription>& columns) {
    defs.Clear();
    for (const TColumnDescription& column : columns) defs.Add(column.name, column.dataType, column.size, column.required);
}

}  // namespace

// Only runs while closed. It opens the storage just to learn the columns, then closes it again;
// the records it read are thrown away.
void TDataSet::InitFieldDefs() {
    if (Active()) return;
    std::vector<TColumnDescription> columns;
    RecordList records;
    InternalOpen(columns, records);
    InternalClose();
    DescribeColumns(*fieldDefs_, columns);
}

// The definitions must be described before CreateFields, which finds each data field's column by
// name among them.
void TDataSet::OpenCursor() {
    std::vector<TColumnDescription> columns;
    RecordList records;
    InternalOpen(columns, records);
    DescribeColumns(*fieldDefs_, columns);
    records_ = std::move(records);
    // This counter is shared by every dataset in the process, so each open gets a number no
    // earlier open had. For example, the third open anywhere gives opening_ 3.
    static std::atomic<std::uint64_t> openings{0};
    opening_ = ++openings;
    CreateFields(columns);
    // Calculated values belong to the previous rows, so they are dropped.
    calcValues_.clear();
    calcValid_.clear();
    // The filter text is read again at each open, because SetFilter and SetFiltered only store the
    // text and flag while the dataset is closed.
    if (filtered_) {
        filterPredicate_ = FilterTextPredicate(filter_);
        records_.SetFilter([this](RecordList::Row row) { return AcceptRow(row); });
    }
    // The dataset starts on the first row, or on -1 when it is empty. bof_ is always true; eof_ is
    // true only for an empty dataset.
    position_ = activePosition_ = records_.Count() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = records_.Count() == 0;
}

// Persistent fields survive the close but are unbound (column -1, no calculation slot). Default
// fields are deleted. The sort text is forgotten, so the next open shows the storage order.
void TDataSet::CloseCursor() {
    InternalClose();
    DestroyDefaultFields();
    for (int i = 0; i < fields_->Count(); ++i) fields_->Fields(i)->Bind(-1, -1);
    records_ = RecordList();
    sort_.clear();
    editBuffer_.clear();
    calcValues_.clear();
    calcValid_.clear();
    position_ = activePosition_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
}

// Default fields are made only when no persistent fields exist, one per definition. Their origins
// come from the matching column description.
void TDataSet::CreateFields(const std::vector<TColumnDescription>& columns) {
    defaultFields_ = fields_->Count() == 0;
    if (defaultFields_) {
        for (int i = 0; i < fieldDefs_->Count(); ++i) {
            TField* field = fieldDefs_->Items(i)->CreateField(this, this);
            field->SetOrigin(columns[i].origin);
        }
    }
    // Non-data fields are numbered in field order. For the fields [data A, calc X, data B, lookup
    // Y], X gets slot 0 and Y gets slot 1.
    int calcSlot = 0;
    for (int i = 0; i < fields_->Count(); ++i) {
        TField* field = fields_->Fields(i);
        if (field->FieldKind() == fkData) {
            const int column = fieldDefs_->IndexOf(field->FieldName());
            // A persistent data field whose name no column has makes the open fail. SetActive's
            // catch then closes the cursor again.
            if (column < 0) DatabaseErrorFmt(SFieldNotFound, {field->FieldName()}, this);
            field->Bind(column, -1);
            if (field->Origin().empty()) field->SetOrigin(columns[column].origin);
        } else {
            field->Bind(-1, calcSlot++);
        }
    }
}

// Persistent fields are never deleted here. The loop depends on each delete taking the field out
// of fields_, or the count would never fall.
void TDataSet::DestroyDefaultFields() {
    if (!defaultFields_) return;
    defaultFields_ = false;
    while (fields_->Count() > 0) delete fields_->Fields(fields_->Count() - 1);
}

// Every state change clears modified_. AddRecord clears it again after OnNewRecord, so defaults
// set there count as no change.
void TDataSet::SetState(TDataSetState state) {
    if (state == state_) return;
    state_ = state;
    modified_ = false;
    DataEvent(deUpdateState, 0);
}

// ---- notifications ------------------------------------------------------

void TDataSet::DataEvent(TDataEvent event, std::intptr_t info) {
    // A change to a data field makes the current row's calculated values stale, so the next read
    // recomputes them. Writes to calculated fields are excluded, so they cause no loop.
    if (event == deFieldChange && autoCalcFields_) {
        auto* field = reinterpret_cast<TField*>(info);
        if (field && field->FieldKind() == fkData && position_ >= 0 && CurrentRow() < calcValid_.size())
            calcValid_[CurrentRow()] = false;
    }
    if (ControlsDisabled()) {
        // Only a change between open and closed gets through, as its own
        // event; everything else is told as one change when enabled again.
        // The requests for the controls' pending text are no display: a
        // close, a post or a move in code under DisableControls must still
        // get what the user typed.
        const bool asksForText = (event == deUpdateRecord || event == deCheckBrowseMode) && IsEditing(state_);
        if (event != deUpdateState && !asksForText) return;
        // Under DisableControls, an open or close reaches the sources as deDisabledStateChange.
        // Its info is 1 while the dataset is open and 0 when closed.
        if (event == deUpdateState) {
            event = deDisabledStateChange;
            info = Active() ? 1 : 0;
        }
    }
    // A source's handler may release what owns the dataset: it waits.
    const TRunningHandler running(dynamic_cast<const void*>(this));
    ForEachStillListed(sources_, [&](TDataSource* source) { source->DataEvent(event, info); });
}

// Calls nest. The state at the first disable is remembered so that the final EnableControls can
// tell what changed in between.
void TDataSet::DisableControls() {
    if (disableCount_ == 0) disabledState_ = state_;
    ++disableCount_;
}

// An extra enable with no disable pending is ignored. Example: disable while browsing, then Edit
// and Post, then enable. The state is browse again, so only deDataSetChange goes out.
void TDataSet::EnableControls() {
    if (disableCount_ == 0) return;
    if (--disableCount_ > 0) return;
    if (disabledState_ != state_) DataEvent(deUpdateState, 0);
    if (disabledState_ != dsInactive && state_ != dsInactive) DataEvent(deDataSetChange, 0);
}

void TDataSet::AddSource(TDataSource* source) { sources_.push_back(source); }

// Erases every entry for the source, so a source added twice is fully unlinked by one call.
void TDataSet::RemoveSource(TDataSource* source) { std::erase(sources_, source); }

bool TDataSet::IsLinkedTo(TDataSource*) const {
    // Datasets here have no master source, so no chain can lead back.
    return false;
}

// ---- cell access --------------------------------------------------------

bool TDataSet::HasActiveRecord() const { return Active() && activePosition_ >= 0; }

// No aggregates are kept here, so every aggregate reads Null.
Variant TDataSet::GetAggregateValue(const TField*) const { return Null(); }

// Picks the row to read in this order: a probe row (search, filter, count), then the row being
// calculated, then the active record. With none of these, every cell is empty.
CellView TDataSet::ReadCell(const TField* field) const {
    std::optional<RecordList::Row> row;
    if (probeRow_)
        row = probeRow_;
    else if (state_ == dsCalcFields && calcRow_)
        row = calcRow_;
    else if (HasActiveRecord())
        row = ActiveRow();
    if (!row) return {};

    const int column = field->Column();
    if (column >= 0) {
        // The current row's data cells come from the edit buffer, so fields show what was typed.
        // ReadStored sets readStored_ to bypass the buffer and read the stored values.
        if (!readStored_ && !editBuffer_.empty() && position_ >= 0 && *row == CurrentRow()) {
            const CellValue& cell = editBuffer_[column];
            return {cell.type, cell.integer, cell.real, cell.bytes};
        }
        return records_.Rows().Cell(*row, column);
    }
    if (field->CalcSlot() < 0) return {};
    // Calculated values are computed only when first read. Inside dsCalcFields nothing is
    // recomputed, so an OnCalcFields handler that reads a calculated field gets the slot as set so
    // far and does not recurse.
    if (state_ != dsCalcFields && (*row >= calcValid_.size() || !calcValid_[*row])) CalculateFields(*row);
    if (*row >= calcValues_.size() || calcValues_[*row].empty()) return {};
    const CellValue& cell = calcValues_[*row][field->CalcSlot()];
    return {cell.type, cell.integer, cell.real, cell.bytes};
}

// During a calculation, a calculated field writes its slot directly, with no edit checks and no
// events.
void TDataSet::WriteCell(TField* field, CellValue value) {
    if (state_ == dsCalcFields && field->CalcSlot() >= 0 && calcRow_) {
        calcValues_[*calcRow_][field->CalcSlot()] = std::move(value);
        return;
    }
    CheckFieldWritable(field);
    const int column = field->Column();
    // The old value is kept so that a raise from OnValidate puts it back. OnValidate sees the new
    // value in the buffer, and a rejected value leaves no trace.
    CellValue previous = editBuffer_[column];
    editBuffer_[column] = std::move(value);
    try {
        RunWaitedHandler(this, "OnValidate", [field] { field->OnValidate()(field); });
    } catch (...) {
        editBuffer_[column] = std::move(previous);
        throw;
    }
    // editChanged_ marks the column for Post, which writes only the marked columns that really
    // differ from what is stored.
    editChanged_[column] = true;
    modified_ = true;
    DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field));
    RunWaitedHandler(this, "OnChange", [field] { field->OnChange()(field); });
}

// The caches grow to the row count on demand, and the row's slots restart as Null. While it runs,
// reads point at this row: the state is dsCalcFields, calcRow_ is this row and the probe row is
// cleared. The restorers put all three back even on a raise.
void TDataSet::CalculateFields(RecordList::Row row) const {
    auto& self = const_cast<TDataSet&>(*this);
    int slots = 0;
    for (int i = 0; i < fields_->Count(); ++i)
        if (fields_->Fields(i)->CalcSlot() >= 0) ++slots;
    if (slots == 0) return;
    if (calcValues_.size() < records_.Rows().RowCount()) {
        calcValues_.resize(records_.Rows().RowCount());
        calcValid_.resize(records_.Rows().RowCount(), false);
    }
    calcValues_[row].assign(slots, CellValue::Null());
    ValueRestorer<TDataSetState> state(self.state_, dsCalcFields);
    ValueRestorer<std::optional<RecordList::Row>> calcRow(calcRow_, row);
    ValueRestorer<std::optional<RecordList::Row>> probe(self.probeRow_, std::nullopt);
    for (int i = 0; i < fields_->Count(); ++i) {
        TField* field = fields_->Fields(i);
        // Lookup fields are filled before OnCalcFields, so the handler can read them.
        if (field->FieldKind() != fkLookup || !field->LookupDataSet()) continue;
        field->SetAsVariant(field->LookupValue(FieldValues(field->KeyFields())));
    }
    RunWaitedHandler(this, "OnCalcFields", [&] { OnCalcFields_(&self); });
    // The row is marked valid only after the handler returns. A raise leaves it invalid, so the
    // next read tries again.
    calcValid_[row] = true;
}

// ---- navigation ---------------------------------------------------------

bool TDataSet::IsEmpty() const { return !Active() || records_.Count() == 0; }

// One-based: position 0 is record 1. A closed dataset or one with no row answers 0.
int TDataSet::RecNo() const { return Active() && position_ >= 0 ? position_ + 1 : 0; }

// AddRecord has already put the new row into records_, so it is subtracted while inserting.
int TDataSet::RecordCount() const {
    if (!Active()) return 0;
    return records_.Count() - (state_ == dsInsert ? 1 : 0);
}

// Clamps into range and moves the active record with the position. With 5 rows, 7 becomes 4 and -3
// becomes 0; with no rows, the position is -1.
void TDataSet::SetPosition(int position) {
    position_ = activePosition_ = records_.Count() == 0 ? -1 : std::clamp(position, 0, records_.Count() - 1);
}

// CheckBrowseMode posts or cancels any edit before the move. BeforeScroll runs even when the
// dataset is already on the first row.
void TDataSet::First() {
    const auto operation = StartOperation("移动当前记录");
    CheckBrowseMode();
    RunWaitedHandler(this, "BeforeScroll", [this] { BeforeScroll_(this); });
    SetPosition(0);
    bof_ = true;
    eof_ = records_.Count() == 0;
    DataEvent(deDataSetChange, 0);
    RunClosingHandler("AfterScroll", [this] { AfterScroll_(this); });
}

void TDataSet::Last() {
    const auto operation = StartOperation("移动当前记录");
    CheckBrowseMode();
    RunWaitedHandler(this, "BeforeScroll", [this] { BeforeScroll_(this); });
    SetPosition(records_.Count() - 1);
    eof_ = true;
    bof_ = records_.Count() == 0;
    DataEvent(deDataSetChange, 0);
    RunClosingHandler("AfterScroll", [this] { AfterScroll_(this); });
}

// BeforeScroll runs before the early return, even when no move happens. Example: 5 rows at
// position 3 with MoveBy(4): the target 7 clamps to 4, moved is 1, which is less than 4, so eof_
// becomes true. The call returns 1.
int TDataSet::MoveBy(int distance) {
    const auto operation = StartOperation("移动当前记录");
    CheckBrowseMode();
    RunWaitedHandler(this, "BeforeScroll", [this] { BeforeScroll_(this); });
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
    const int from = position_;
    SetPosition(position_ + distance);
    const int moved = position_ - from;
    bof_ = distance < 0 && moved > distance;
    eof_ = distance > 0 && moved < distance;
    DataEvent(deDataSetScroll, moved);
    RunClosingHandler("AfterScroll", [this] { AfterScroll_(this); });
    return moved;
}

// Out-of-range numbers clamp through SetPosition. Asking for the current number returns before any
// scroll event.
void TDataSet::SetRecNo(int value) {
    const auto operation = StartOperation("移动当前记录");
    CheckBrowseMode();
    if (records_.Count() == 0 || value == RecNo()) return;
    RunWaitedHandler(this, "BeforeScroll", [this] { BeforeScroll_(this); });
    SetPosition(value - 1);
    bof_ = eof_ = false;
    DataEvent(deDataSetChange, 0);
    RunClosingHandler("AfterScroll", [this] { AfterScroll_(this); });
}

// Moves only the record the fields read, not position_, and sends no event. Out-of-range positions
// and a closed dataset are ignored.
void TDataSet::SetActiveRecordPosition(int position) {
    if (Active() && position >= 0 && position < records_.Count()) activePosition_ = position;
}

// ---- bookmarks ----------------------------------------------------------

namespace {

// The identity a bookmark names, as Bookmark writes it.
std::optional<RecordList::Identity> ParseBookmark(const TBookmarkStr& bookmark) {
    // Only 1 to 19 decimal digits are accepted. "42" names identity 42; "" and "4a" name nothing.
    if (bookmark.empty() || bookmark.size() > 19) return std::nullopt;
    RecordList::Identity value = 0;
    for (char c : bookmark) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<RecordList::Identity>(c - '0');
    }
    return value;
}

}  // namespace

// The identity must still map to a live row. A deleted or cancelled row's bookmark stops being
// valid.
std::optional<RecordList::Row> TDataSet::BookmarkedRow(const TBookmarkStr& bookmark) const {
    const auto identity = ParseBookmark(bookmark);
    if (!Active() || !identity) return std::nullopt;
    const auto row = records_.RowOf(*identity);
    return row && records_.IsLive(*row) ? row : std::nullopt;
}

// The identity is written as decimal text, which ParseBookmark reads back.
TBookmarkStr TDataSet::RowBookmark(RecordList::Row row) const {
    return IntToStr(static_cast<Int64>(records_.IdentityOf(row)));
}

// The row being inserted gives no bookmark, and neither does a closed or empty dataset.
bool TDataSet::BookmarkAvailable() const { return Active() && position_ >= 0 && state_ != dsInsert; }

TBookmarkStr TDataSet::Bookmark() const {
    // The record the fields read: a link reading another row of its window
    // gets that row's bookmark, a reader of every record (CountRecords) the
    // one it is reading.
    if (probeRow_) return RowBookmark(*probeRow_);
    return BookmarkAvailable() ? RowBookmark(ActiveRow()) : TBookmarkStr();
}

bool TDataSet::BookmarkValid(const TBookmarkStr& bookmark) const { return BookmarkedRow(bookmark).has_value(); }

void TDataSet::GotoBookmark(const TBookmarkStr& bookmark) {
    const auto operation = StartOperation("移动当前记录");
    CheckBrowseMode();
    const auto row = BookmarkedRow(bookmark);
    // An invalid bookmark raises before BeforeScroll, so no scroll handler runs for a failed move.
    if (!row) DatabaseError(SInvalidBookmark, this);
    RunWaitedHandler(this, "BeforeScroll", [this] { BeforeScroll_(this); });
    SetPosition(records_.PositionOf(*row));
    bof_ = eof_ = false;
    DataEvent(deDataSetChange, 0);
    RunClosingHandler("AfterScroll", [this] { AfterScroll_(this); });
}

int TDataSet::CompareBookmarks(const TBookmarkStr& a, const TBookmarkStr& b) const {
    // A bookmark that names no record shown comes before every other, as an
    // empty one does.
    const auto rowA = BookmarkedRow(a);
    const auto rowB = BookmarkedRow(b);
    // Example: a names no row and b does, giving 0 - 1 = -1; both invalid gives 0. Valid bookmarks
    // compare by their position in the current sort and filter.
    if (!rowA || !rowB) return (rowA ? 1 : 0) - (rowB ? 1 : 0);
    const int positionA = records_.PositionOf(*rowA);
    const int positionB = records_.PositionOf(*rowB);
    return positionA < positionB ? -1 : (positionA > positionB ? 1 : 0);
}

// ---- fields -------------------------------------------------------------

void TDataSet::CheckFieldWritable(const TField* field) const {
    if (!IsEditing(state_)) DatabaseError(SNotEditing, const_cast<TDataSet*>(this));
    if (!field->CanModify()) DatabaseErrorFmt(SFieldReadOnly, {field->DisplayName()}, const_cast<TDataSet*>(this));
}

// The stream is made with new and handed back, so the caller must delete it.
TStream* TDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode) const { return new TBlobStream(field, mode); }

TField* TDataSet::FieldByName(const AnsiString& name) const {
    TField* field = fields_->FindField(name);
    if (!field) DatabaseErrorFmt(SFieldNotFound, {name}, const_cast<TDataSet*>(this));
    return field;
}

// Each name must exist; one unknown name raises and returns no partial list.
std::vector<TField*> TDataSet::GetFieldList(const AnsiString& fieldNames) const {
    std::vector<TField*> result;
    for (const AnsiString& name : SplitFieldNames(fieldNames)) result.push_back(FieldByName(name));
    return result;
}

// Inside one update of the list, fields are listed while there are any; otherwise the definitions
// are listed, so a closed dataset with no persistent fields still shows its columns.
void TDataSet::GetFieldNames(TStrings* list) const {
    WithinUpdate(*list, [&] {
        list->Clear();
        if (FieldCount() > 0) {
            for (int i = 0; i < FieldCount(); ++i) list->Add(Fields()->Fields(i)->FieldName());
            return;
        }
        for (int i = 0; i < FieldDefs()->Count(); ++i) list->Add(FieldDefs()->Items(i)->Name());
    });
}

void TDataSet::GetFieldList(TList* list, const AnsiString& fieldNames) const {
    for (TField* field : GetFieldList(fieldNames)) list->Add(field);
}

// One field gives its plain value; several give a variant array in the order the names were given.
Variant TDataSet::FieldValues(const AnsiString& fieldNames) const {
    const std::vector<TField*> fields = GetFieldList(fieldNames);
    if (fields.size() == 1) return fields.front()->Value();
    std::vector<Variant> values;
    for (TField* field : fields) values.push_back(field->Value());
    return VarArrayOf(std::span<const Variant>(values));
}

void TDataSet::SetFieldValues(const AnsiString& fieldNames, const Variant& value) {
    const std::vector<TField*> fields = GetFieldList(fieldNames);
    // Several fields take array elements counted from the array's low bound. With low bound 1, the
    // first field gets element 1, the second element 2, and so on.
    if (fields.size() == 1) return fields.front()->SetValue(value);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetValue(VarArrayGet(value, {VarArrayLowBound(value, 1) + static_cast<int>(i)}));
}

// ---- search -------------------------------------------------------------

namespace {

// A Null or empty key matches only a null field, and a null field matches nothing else. In a
// partial search, a longer value is cut to the key's length: "Smithson" against "Smith" compares
// "Smith".
bool FieldMatches(const TField* field, const Variant& key, TLocateOptions options) {
    if (VarIsNull(key) || VarIsEmpty(key)) return field->IsNull();
    if (field->IsNull()) return false;
    const bool partial = options.Contains(loPartialKey);
    if (IsTextType(field->DataType()) || partial) {
        AnsiString value = field->AsString();
        const AnsiString wanted = VarToStr(key);
        if (partial && value.size() > wanted.size()) {
            // A prefix that ends inside a character matches nothing.
            if (AnsiCharStart(value, wanted.size()) != wanted.size()) return false;
            value.resize(wanted.size());
        }
        return options.Contains(loCaseInsensitive) ? AnsiSameText(value, wanted) : value == wanted;
    }
    try {
        return VarCompareValue(field->Value(), key) == vrEqual;
    } catch (const EVariantError&) {
        return false;  // a key of another kind matches no row
    }
}

}  // namespace

// One field takes either a scalar or the first element of an array. Several fields need an array
// with one element per field. Rows are scanned in the shown order, and each row is made the probe
// row so fields read it.
std::optional<int> TDataSet::FindRecord(const std::vector<TField*>& fields, const Variant& values,
                                        TLocateOptions options) const {
    std::vector<Variant> keys;
    if (fields.size() == 1) {
        keys.push_back(VarIsArray(values) ? VarArrayGet(values, {VarArrayLowBound(values, 1)}) : values);
    } else {
        for (std::size_t i = 0; i < fields.size(); ++i)
            keys.push_back(VarArrayGet(values, {VarArrayLowBound(values, 1) + static_cast<int>(i)}));
    }
    auto& self = const_cast<TDataSet&>(*this);
    for (int position = 0; position < records_.Count(); ++position) {
        ValueRestorer<std::optional<RecordList::Row>> probe(self.probeRow_, records_.RowAt(position));
        bool all = true;
        for (std::size_t i = 0; i < fields.size() && all; ++i) all = FieldMatches(fields[i], keys[i], options);
        // The answer is a position in the shown order, not a row identity. The restorer clears the
        // probe row as the function returns.
        if (all) return position;
    }
    return std::nullopt;
}

int TDataSet::CountRecords(const std::function<bool()>& holds) const {
    auto& self = const_cast<TDataSet&>(*this);
    int count = 0;
    for (int position = 0; position < records_.Count(); ++position) {
        // When stored values are read during an insert, the new row is skipped: its stored cells
        // are only the Null ones AddRecord put there.
        if (readStored_ && state_ == dsInsert && position == position_) continue;
        ValueRestorer<std::optional<RecordList::Row>> probe(self.probeRow_, records_.RowAt(position));
        count += holds() ? 1 : 0;
    }
    return count;
}

void TDataSet::ReadStored(const std::function<void()>& reads) const {
    ValueRestorer<bool> stored(readStored_, true);
    reads();
}

// Any edit is posted or cancelled first. When nothing matches, the dataset stays where it is and
// no scroll event runs.
bool TDataSet::Locate(const AnsiString& keyFields, const Variant& keyValues, TLocateOptions options) {
    const auto operation = StartOperation("移动当前记录");
    CheckBrowseMode();
    const std::optional<int> found = FindRecord(GetFieldList(keyFields), keyValues, options);
    if (!found) return false;
    RunWaitedHandler(this, "BeforeScroll", [this] { BeforeScroll_(this); });
    SetPosition(*found);
    bof_ = eof_ = false;
    DataEvent(deDataSetChange, 0);
    RunClosingHandler("AfterScroll", [this] { AfterScroll_(this); });
    return true;
}

// Does not move or run scroll events. The result fields are read from the found row through the
// probe row, which is restored when the call returns.
Variant TDataSet::Lookup(const AnsiString& keyFields, const Variant& keyValues, const AnsiString& resultFields) {
    CheckBrowseMode();
    const std::optional<int> found = FindRecord(GetFieldList(keyFields), keyValues, {});
    if (!found) return Null();
    ValueRestorer<std::optional<RecordList::Row>> probe(probeRow_, records_.RowAt(*found));
    return FieldValues(resultFields);
}

// ---- filter and sort ----------------------------------------------------

bool TDataSet::AcceptRow(RecordList::Row row) {
    // While this runs, fields read the candidate row and the state is dsFilter. The filter text is
    // tried first, and OnFilterRecord runs only for rows the text accepts. A handler that leaves
    // accept alone keeps the row.
    ValueRestorer<std::optional<RecordList::Row>> probe(probeRow_, row);
    ValueRestorer<TDataSetState> state(state_, dsFilter);
    if (filterPredicate_ && !filterPredicate_()) return false;
    bool accept = true;
    RunWaitedHandler(this, "OnFilterRecord", [&] { OnFilterRecord_(this, accept); });
    return accept;
}

void TDataSet::SetFiltered(bool value) {
    // While closed, the flag is only stored, and OpenCursor applies it. While active, the
    // operation check runs before the no-change test, so even a no-op raises while a handler is
    // waited for.
    if (!Active()) {
        filtered_ = value;
        return;
    }
    const auto operation = StartOperation("更改筛选");
    if (value == filtered_) return;
    CheckBrowseMode();
    ApplyFilter(value, filter_);
    First();
}

void TDataSet::SetFilter(const AnsiString& value) {
    // The text is only stored while closed or unfiltered. OpenCursor or SetFiltered reads it
    // later.
    if (!Active() || !filtered_) {
        filter_ = value;
        return;
    }
    const auto operation = StartOperation("更改筛选条件");
    CheckBrowseMode();
    // A dataset that reads no filter texts keeps its rows and its place.
    if (!FilterTextPredicate(value) && !filterPredicate_) {
        filter_ = value;
        return;
    }
    ApplyFilter(true, value);
    First();
}

void TDataSet::ApplyFilter(bool filtered, const AnsiString& filter) {
    // Read first: a text that does not read changes nothing, nor does a
    // filter whose handler raises.
    std::function<bool()> predicate = filtered ? FilterTextPredicate(filter) : nullptr;
    // The predicate is swapped in before SetFilter because SetFilter calls AcceptRow, which reads
    // filterPredicate_. filtered_ and filter_ change only once the new filter has taken.
    std::function<bool()> previous = std::exchange(filterPredicate_, std::move(predicate));
    try {
        if (filtered)
            records_.SetFilter([this](RecordList::Row row) { return AcceptRow(row); });
        else
            records_.SetFilter(nullptr);
    } catch (...) {
        filterPredicate_ = std::move(previous);
        throw;
    }
    filtered_ = filtered;
    filter_ = filter;
}

std::vector<RecordList::SortKey> TDataSet::SortKeys(const AnsiString& sort) const {
    std::vector<RecordList::SortKey> keys;
    // Commas and semicolons both separate items. A trailing " DESC" or " ASC" in any case sets the
    // direction, and brackets are removed. "Name desc, [Due Date]" gives Name descending, then
    // "Due Date" ascending.
    for (AnsiString item : SplitFieldNames(StringReplace(sort, ",", ";", rfReplaceAll))) {
        RecordList::SortKey key;
        const AnsiString upper = UpperCase(item);
        for (const char* suffix : {" DESC", " ASC"}) {
            const std::size_t length = std::char_traits<char>::length(suffix);
            if (upper.size() > length && upper.compare(upper.size() - length, length, suffix) == 0) {
                key.descending = suffix[1] == 'D';
                item = Trim(item.substr(0, item.size() - length));
                break;
            }
        }
        if (item.size() > 2 && item.front() == '[' && item.back() == ']') item = item.substr(1, item.size() - 2);
        TField* field = FieldByName(item);
        // Only data fields can sort. A calculated or lookup field has no column and is refused as
        // not found.
        if (field->Column() < 0) DatabaseErrorFmt(SFieldNotFound, {item}, const_cast<TDataSet*>(this));
        key.column = field->Column();
        key.dateText = IsDateType(field->DataType());
        keys.push_back(key);
    }
    return keys;
}

void TDataSet::SetSortText(const AnsiString& sort) {
    const auto operation = StartOperation("更改排序");
    CheckActive();
    CheckBrowseMode();
    // All keys are built before anything changes, so a bad name leaves the order and sort_ as they
    // were.
    const std::vector<RecordList::SortKey> keys = SortKeys(sort);
    const std::optional<RecordList::Row> current =
        position_ >= 0 ? std::optional<RecordList::Row>(CurrentRow()) : std::nullopt;
    records_.Sort(keys);
    sort_ = sort;
    // The row keeps its place in the new order, away from either end as
    // far as a move can tell.
    if (current) {
        // The current row is followed by its row, not its number, so the record stays current
        // wherever the new order puts it.
        SetPosition(records_.PositionOf(*current));
        bof_ = eof_ = false;
    }
    DataEvent(deDataSetChange, 0);
}

// ---- editing ------------------------------------------------------------

bool TDataSet::CanModify() const { return Active() && StorageCanModify(); }

// deUpdateRecord asks each control to put its pending text into the fields.
void TDataSet::UpdateRecord() {
    if (!IsEditing(state_)) DatabaseError(SNotEditing, this);
    DataEvent(deUpdateRecord, 0);
}

// modified_ is set only by WriteCell. An edit where nothing was written is cancelled rather than
// posted, and a new record holding only OnNewRecord's defaults is removed.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode, 0);
    if (IsEditing(state_)) {
        UpdateRecord();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Edit() {
    // Calling Edit while already editing changes nothing. On an empty dataset, Edit becomes
    // Append.
    if (IsEditing(state_)) return;
    const auto operation = StartOperation("编辑记录");
    CheckActive();
    if (!CanModify()) DatabaseError(SDataSetReadOnly, this);
    if (records_.Count() == 0) return Append();
    CheckBrowseMode();
    RunWaitedHandler(this, "BeforeEdit", [this] { BeforeEdit_(this); });
    // The buffer is a copy of the stored row, and no column starts as changed.
    editBuffer_ = records_.Rows().Row(CurrentRow());
    editChanged_.assign(editBuffer_.size(), false);
    SetState(dsEdit);
    DataEvent(deRecordChange, 0);
    RunClosingHandler("AfterEdit", [this] { AfterEdit_(this); });
}

void TDataSet::Insert() { AddRecord(false); }

void TDataSet::Append() { AddRecord(true); }

void TDataSet::AddRecord(bool append) {
    const auto operation = StartOperation("添加记录");
    CheckActive();
    if (!CanModify()) DatabaseError(SDataSetReadOnly, this);
    CheckBrowseMode();
    RunWaitedHandler(this, "BeforeInsert", [this] { BeforeInsert_(this); });
    RunWaitedHandler(this, "BeforeScroll", [this] { BeforeScroll_(this); });
    // Append, or an empty dataset, adds the row at the end; Insert puts it before the current row.
    // Its Null cells enter records_ at once, which is why RecordCount subtracts it.
    const int position = append || position_ < 0 ? records_.Count() : position_;
    editBuffer_.assign(fieldDefs_->Count(), CellValue::Null());
    editChanged_.assign(editBuffer_.size(), false);
    records_.Insert(position, editBuffer_);
    position_ = activePosition_ = position;
    bof_ = false;
    eof_ = append;
    SetState(dsInsert);
    RunWaitedHandler(this, "OnNewRecord", [this] { OnNewRecord_(this); });
    modified_ = false;
    DataEvent(deDataSetChange, 0);
    RunClosingHandler("AfterInsert", [this] { AfterInsert_(this); });
    RunClosingHandler("AfterScroll", [this] { AfterScroll_(this); });
}

bool TDataSet::HandleError(const char* event, const TDataSetErrorEvent& handler, EDatabaseError& error) {
    // A handler that leaves the action as daFail makes the caller raise the original error again.
    // daAbort raises a silent abort, and daRetry makes the caller try once more.
    TDataAction action = daFail;
    RunWaitedHandler(this, event, [&] { handler(this, &error, action); });
    if (action == daAbort) Abort();
    return action == daRetry;
}

void TDataSet::Post() {
    CheckActive();
    if (!IsEditing(state_)) return;
    const auto operation = StartOperation("保存记录");
    UpdateRecord();
    DataEvent(deCheckBrowseMode, 0);
    RunWaitedHandler(this, "BeforePost", [this] { BeforePost_(this); });
    for (int i = 0; i < fields_->Count(); ++i) {
        TField* field = fields_->Fields(i);
        // Only data fields are checked for Required. The first null one gets focus and raises,
        // leaving the dataset still in edit mode.
        if (field->Required() && field->FieldKind() == fkData && field->IsNull()) {
            field->FocusControl();
            DatabaseErrorFmt(SFieldRequired, {field->DisplayName()}, this);
        }
    }
    const bool inserting = state_ == dsInsert;
    const RecordList::Row row = CurrentRow();
    // A value set back to what was read is no change: the row is written
    // only where it differs, so an edit that changed nothing is never
    // refused for another program's change of the row.
    std::vector<int> changed;
    for (std::size_t c = 0; c < editChanged_.size(); ++c)
        if (editChanged_[c] &&
            (inserting || !SameCell(editBuffer_[c].View(), records_.Rows().Cell(row, static_cast<int>(c)))))
            changed.push_back(static_cast<int>(c));
    // The row is shown with the edit buffer while InternalPost writes it. On a raise the stored
    // values go back, so records_ never holds values that were not written. Each retry starts from
    // the same before and changed lists.
    const std::vector<CellValue> before = records_.Rows().Row(row);
    for (;;) {
        records_.Rows().ReplaceRow(row, editBuffer_);
        try {
            InternalPost(records_, row, inserting, changed, before);
            break;
        } catch (EDatabaseError& error) {
            records_.Rows().ReplaceRow(row, before);
            if (!HandleError("OnPostError", OnPostError_, error)) throw;
        }
    }
    // Clearing the buffer makes reads use records_ again. Calculated values are marked stale
    // because the stored values have just changed.
    editBuffer_.clear();
    if (row < calcValid_.size()) calcValid_[row] = false;
    SetState(dsBrowse);
    DataEvent(deDataSetChange, 0);
    RunClosingHandler("AfterPost", [this] { AfterPost_(this); });
}

void TDataSet::Cancel() {
    if (!IsEditing(state_)) return;
    const auto operation = StartOperation("取消编辑");
    DataEvent(deCheckBrowseMode, 0);
    RunWaitedHandler(this, "BeforeCancel", [this] { BeforeCancel_(this); });
    // Cancelling an insert removes the row, and SetPosition clamps. If the new row was at position
    // 5 of 6 rows, removing it leaves 5 rows and the position becomes 4.
    if (CurrentRow() < calcValid_.size()) calcValid_[CurrentRow()] = false;
    if (state_ == dsInsert) {
        records_.Remove(position_);
        SetPosition(position_);
        bof_ = eof_ = records_.Count() == 0;
    }
    editBuffer_.clear();
    SetState(dsBrowse);
    DataEvent(deDataSetChange, 0);
    RunClosingHandler("AfterCancel", [this] { AfterCancel_(this); });
}

void TDataSet::Delete() {
    const auto operation = StartOperation("删除记录");
    CheckActive();
    // Deleting the row being inserted is a cancel, with Cancel's events and not Delete's.
    if (state_ == dsInsert) return Cancel();
    if (records_.Count() == 0) DatabaseError(SDataSetEmpty, this);
    if (!CanModify()) DatabaseError(SDataSetReadOnly, this);
    DataEvent(deCheckBrowseMode, 0);
    RunWaitedHandler(this, "BeforeDelete", [this] { BeforeDelete_(this); });
    RunWaitedHandler(this, "BeforeScroll", [this] { BeforeScroll_(this); });
    for (;;) {
        try {
            // If InternalDelete keeps raising and the handler does not ask to retry, the row stays
            // in records_ and the position does not change.
            InternalDelete(records_, CurrentRow());
            break;
        } catch (EDatabaseError& error) {
            if (!HandleError("OnDeleteError", OnDeleteError_, error)) throw;
        }
    }
    records_.Remove(position_);
    editBuffer_.clear();
    SetState(dsBrowse);
    // The position clamps after the removal. Deleting the last of 3 rows, at position 2, lands on
    // position 1.
    SetPosition(position_);
    bof_ = eof_ = records_.Count() == 0;
    DataEvent(deDataSetChange, 0);
    RunClosingHandler("AfterDelete", [this] { AfterDelete_(this); });
    RunClosingHandler("AfterScroll", [this] { AfterScroll_(this); });
}

// ---- form descriptions --------------------------------------------------

void TDataSet::Loaded() {
    TComponent::Loaded();
    // The base class finishes loading first. Then an Active read from the form opens the dataset,
    // now that every other property is in place.
    if (streamedActive_) SetActive(true);
}

void TDataSet::GetChildren(const TGetChildProc& proc, TComponent* root) {
    for (int i = 0; i < fields_->Count(); ++i) {
        TField* field = fields_->Fields(i);
        // Only fields owned by root are handed on, so fields owned by another component are not
        // written with this form.
        if (field->Owner() == root) proc(field);
    }
}

// Filter and Filtered only store their values while the dataset is closed, and Active waits for
// Loaded, so a form read in this order opens with its filter already applied.
void TDataSet::Published(TPublished<TDataSet>& p) {
    p.Property("Active", &TDataSet::Active, &TDataSet::SetActive).Default(false);
    p.Property("AutoCalcFields", &TDataSet::AutoCalcFields, &TDataSet::SetAutoCalcFields).Default(true);
    p.Property("Filter", &TDataSet::Filter, &TDataSet::SetFilter);
    p.Property("Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered).Default(false);
    p.Property("BeforeOpen", &TDataSet::BeforeOpen, &TDataSet::SetBeforeOpen);
    p.Property("AfterOpen", &TDataSet::AfterOpen, &TDataSet::SetAfterOpen);
    p.Property("BeforeClose", &TDataSet::BeforeClose, &TDataSet::SetBeforeClose);
    p.Property("AfterClose", &TDataSet::AfterClose, &TDataSet::SetAfterClose);
    p.Property("BeforeInsert", &TDataSet::BeforeInsert, &TDataSet::SetBeforeInsert);
    p.Property("AfterInsert", &TDataSet::AfterInsert, &TDataSet::SetAfterInsert);
    p.Property("BeforeEdit", &TDataSet::BeforeEdit, &TDataSet::SetBeforeEdit);
    p.Property("AfterEdit", &TDataSet::AfterEdit, &TDataSet::SetAfterEdit);
    p.Property("BeforePost", &TDataSet::BeforePost, &TDataSet::SetBeforePost);
    p.Property("AfterPost", &TDataSet::AfterPost, &TDataSet::SetAfterPost);
    p.Property("BeforeCancel", &TDataSet::BeforeCancel, &TDataSet::SetBeforeCancel);
    p.Property("AfterCancel", &TDataSet::AfterCancel, &TDataSet::SetAfterCancel);
    p.Property("BeforeDelete", &TDataSet::BeforeDelete, &TDataSet::SetBeforeDelete);
    p.Property("AfterDelete", &TDataSet::AfterDelete, &TDataSet::SetAfterDelete);
    p.Property("BeforeScroll", &TDataSet::BeforeScroll, &TDataSet::SetBeforeScroll);
    p.Property("AfterScroll", &TDataSet::AfterScroll, &TDataSet::SetAfterScroll);
    p.Property("BeforeRefresh", &TDataSet::BeforeRefresh, &TDataSet::SetBeforeRefresh);
    p.Property("AfterRefresh", &TDataSet::AfterRefresh, &TDataSet::SetAfterRefresh);
    p.Property("OnCalcFields", &TDataSet::OnCalcFields, &TDataSet::SetOnCalcFields);
    p.Property("OnDeleteError", &TDataSet::OnDeleteError, &TDataSet::SetOnDeleteError);
    p.Property("OnEditError", &TDataSet::OnEditError, &TDataSet::SetOnEditError);
    p.Property("OnFilterRecord", &TDataSet::OnFilterRecord, &TDataSet::SetOnFilterRecord);
    p.Property("OnNewRecord", &TDataSet::OnNewRecord, &TDataSet::SetOnNewRecord);
    p.Property("OnPostError", &TDataSet::OnPostError, &TDataSet::SetOnPostError);
}

/*
 * Keeps a grid's footer sums, averages and counts in step with a dataset. TDBSumListProducer owns
 * a TDBSumCollection of TDBSum items and replaces the dataset's event handlers with its own; each
 * of its handlers passes the event on to the handler it replaced. Between full recounts an item
 * changes only by one record's share: NoteEditedRecordShare notes the stored share when an edit or
 * insert starts, HandleAfterPost swaps it for the posted values, and the delete handlers take a
 * share away or give it back. RecountAll resets every item and walks the stored records, and it
 * runs only once the handlers are installed by HookDataSet.
 */
#include "datagrid/DBSumLst.h"

#include <cmath>

#include "platform/data/datasource.h"
#include "platform/data/field.h"
#include "platform/rtl/sysutils.h"

namespace {

// The scaled form of one whole unit, so Currency::FromScaled(kOneRecord) is exactly 1 and each
// counted record adds a whole unit to the count.
constexpr Int64 kOneRecord = Currency::Scale;

bool Counts(const TDBSum* sum) { return sum->GroupOperation() == goCount; }

// The field an item reads for the current record, or nullptr for a count
// of records. An unknown name raises the dataset's field-not-found error.
TField* ItemField(TDataSet* dataSet, const TDBSum* sum) {
    // An empty name means the item reads no field. A count item then counts every record, whatever
    // its values.
    if (sum->FieldName().empty()) return nullptr;
    return dataSet->FieldByName(sum->FieldName());
}

// A null field adds nothing, so a sum over values 5, null and 7 comes to 12.
Currency FieldAmount(TField* field) { return field->IsNull() ? Currency() : Currency(field->AsFloat()); }

}  // namespace

// ---- TDBSum ------------------------------------------------------------------------------------

void TDBSum::Published(TPublished<TDBSum>& p) {
    // The counted values (Amount and the rest) are not published, so only these two settings are
    // streamed.
    p.Property("FieldName", &TDBSum::FieldName, &TDBSum::SetFieldName);
    p.Property("GroupOperation", &TDBSum::GroupOperation, &TDBSum::SetGroupOperation);
}

// PrevFieldValue starts as Null, which HandleAfterPost reads as "no value before" when it decides
// whether an average gains a value.
TDBSum::TDBSum(TCollection* collection) : TCollectionItem(collection), PrevFieldValue(Null()) {}

void TDBSum::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TDBSum*>(source);
    if (!other) {
        TCollectionItem::Assign(source);
        return;
    }
    // Each setter calls Changed on a real change, which leads through the collection's Update to a
    // recount.
    SetGroupOperation(other->GroupOperation());
    SetFieldName(other->FieldName());
    // Counted state is copied after the setters, so a recount triggered by those setters cannot
    // overwrite it.
    PrevContribution = other->PrevContribution;
    Amount = other->Amount;
}

void TDBSum::SetFieldName(const AnsiString& v) {
    if (v == fieldName_) return;
    fieldName_ = v;
    // Changed is how the collection learns of the new setting. TDBSumCollection::Update hands
    // every update to the producer, which recounts.
    Changed(false);
}

void TDBSum::SetGroupOperation(TGroupOperation v) {
    if (v == groupOperation_) return;
    groupOperation_ = v;
    Changed(false);
}

// ---- TDBSumCollection ------------------------------------------------------------------------

TDBSumCollection::TDBSumCollection(TDBSumListProducer* producer)
    : TCollection(TDBSum::StaticClass()), producer_(producer) {}

// Linear search that returns the first match only. Duplicates further on are never found. The
// operation must match exactly, while the field name is compared ignoring ASCII case.
TDBSum* TDBSumCollection::FindSum(TGroupOperation operation, const AnsiString& fieldName) const {
    for (int i = 0; i < Count(); ++i) {
        TDBSum* sum = Items(i);
        if (sum->GroupOperation() == operation && AnsiSameText(sum->FieldName(), fieldName)) return sum;
    }
    return nullptr;
}

// Every item change, whichever item it is, leads to a full recount through ItemsChanged.
void TDBSumCollection::Update(TCollectionItem*) { producer_->ItemsChanged(); }

// Makes the producer the owner of the collection in the persistence chain.
TPersistent* TDBSumCollection::GetOwner() const { return producer_; }

// ---- TDBSumListProducer ----------------------------------------------------------------------

TDBSumListProducer::TDBSumListProducer(TComponent* owner)
    : owner_(owner),
      items_(std::make_unique<TDBSumCollection>(this)),
      virtualRecordList_(std::make_unique<TStringList>()) {}

TDBSumListProducer::~TDBSumListProducer() {
    // Puts the dataset's own handlers back first, so the dataset never calls into a freed
    // producer.
    UnhookDataSet();
    // The items go before the producer; their leaving must not recount.
    active_ = false;
    items_.reset();
}

bool TDBSumListProducer::OwnerLoading() const {
    // A null owner is never treated as loading, so an unowned producer may work at once.
    return owner_ && owner_->ComponentState().Contains(csLoading);
}

bool TDBSumListProducer::MayWork() const {
    if (OwnerLoading()) return false;
    // Design time blocks the work unless the producer is marked to work there, as
    // TDBGridVynSumList is.
    return worksAtDesignTime_ || !owner_ || !owner_->ComponentState().Contains(csDesigning);
}

void TDBSumListProducer::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TDBSumListProducer*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Active is copied first; SetWatchedDataSet then turns the producer off and back on around the
    // new dataset when active.
    SetActive(other->Active());
    SetWatchedDataSet(other->DataSet());
    SetExternalRecalc(other->ExternalRecalc());
    // The items' Assign can trigger recounts through ItemsChanged, which now see the copied
    // dataset and settings.
    items_->Assign(other->SumCollection());
    SetSumListChanged(other->SumListChanged());
    SetVirtualRecords(other->VirtualRecords());
    SetOnAfterRecalcAll(other->OnAfterRecalcAll());
    SetOnRecalcAll(other->OnRecalcAll());
}

void TDBSumListProducer::SetActive(bool v) {
    if (v == active_) return;
    // Both TurnOn and TurnOff set the flag before checking MayWork. A property read while loading
    // is therefore kept, and AfterLoad acts on it later.
    if (v)
        TurnOn(true);
    else
        TurnOff(true);
}

void TDBSumListProducer::TurnOn(bool recount) {
    active_ = true;
    // When work is not allowed yet, only the flag is set. Hooking waits for AfterLoad or a later
    // call.
    if (!MayWork()) return;
    HookDataSet();
    if (recount) RecountAll();
}

void TDBSumListProducer::TurnOff(bool reset) {
    active_ = false;
    if (!MayWork()) return;
    // Unhooking happens before the reset, so the reset notifies listeners with the dataset's own
    // handlers already back.
    UnhookDataSet();
    if (reset) ResetSums();
}

void TDBSumListProducer::SetWatchedDataSet(TDataSet* dataSet) {
    // A dataset being freed is watched no more, whichever road tells of it
    // first (its owner's notice, or its source letting go of it).
    if (dataSet && dataSet->ComponentState().Contains(csDestroying)) dataSet = nullptr;
    if (dataSet == dataSet_) return;
    // Lets the owner hear of the dataset's freeing, which it passes on to ComponentFreed.
    if (dataSet && owner_) dataSet->FreeNotification(owner_);
    if (!MayWork()) {
        // While work is not allowed, nothing is hooked, so only the pointer changes. AfterLoad
        // hooks it later.
        dataSet_ = dataSet;
        return;
    }
    const bool wasActive = active_;
    // TurnOff clears active_; wasActive keeps the old state so the new dataset is hooked and
    // counted only if the old one was.
    TurnOff(true);
    dataSet_ = dataSet;
    if (wasActive) TurnOn(true);
}

void TDBSumListProducer::ComponentFreed(TComponent* component) {
    if (!component) return;
    // The master dataset is no dataset of the grid's: its own notice is the
    // only word of its going, and its handler goes back while it is whole.
    if (component == masterDataSet_) {
        masterDataSet_->SetAfterScroll(saved_.masterAfterScroll);
        saved_.masterAfterScroll = TDataSetNotifyEvent();
        masterDataSet_ = nullptr;
    }
    // Any other component is ignored. For the watched dataset, the handlers go back before the
    // pointer is dropped, since UnhookDataSet needs dataSet_.
    if (component != dataSet_) return;
    UnhookDataSet();
    dataSet_ = nullptr;
}

void TDBSumListProducer::AfterLoad() {
    // Without a dataset there is nothing to hook. An inactive producer stays unhooked until
    // SetActive(true).
    if (dataSet_ && active_) TurnOn(true);
}

void TDBSumListProducer::SetExternalRecalc(bool v) {
    if (v == externalRecalc_) return;
    externalRecalc_ = v;
    // Recounts on either change. With external recalculation on, the recount only resets the items
    // and fires OnRecalcAll, leaving the values to that handler.
    RecountAll();
}

void TDBSumListProducer::SetVirtualRecords(bool v) {
    if (v == virtualRecords_) return;
    virtualRecords_ = v;
    // Only switching on needs a walk, to build the bookmark list.
    if (v) RecountAll();
}

void TDBSumListProducer::ItemsChanged() {
    // Item changes during loading or destruction are not counted. AfterLoad does the first count
    // after loading.
    if (OwnerLoading() || (owner_ && owner_->ComponentState().Contains(csDestroying))) return;
    RecountAll();
}

void TDBSumListProducer::ResetSums() {
    for (int i = 0; i < items_->Count(); ++i) {
        TDBSum* sum = items_->Items(i);
        sum->Amount = Currency();
        sum->PrevContribution = Currency();
        sum->AvgSum = Currency();
        sum->NonNullCount = 0;
    }
    // Listeners hear of the reset even when there are no items.
    NotifyChanged();
}

// ---- Record numbers ------------------------------------------------------------------------------

bool TDBSumListProducer::VirtualNumbering() const {
    // Bookmark numbering applies only to datasets without their own record numbers, and only while
    // VirtualRecords and Active are both on.
    return dataSet_ && !dataSet_->IsSequenced() && virtualRecords_ && active_;
}

bool TDBSumListProducer::RecordsSequenced() const {
    if (dataSet_ && dataSet_->IsSequenced()) return true;
    if (!VirtualNumbering()) return false;
    // An empty list still counts as numbered when the dataset itself is empty (Bof and Eof at
    // once).
    return virtualRecordList_->Count() > 0 || (dataSet_->Bof() && dataSet_->Eof());
}

int TDBSumListProducer::VirtualRecordCount() const {
    if (VirtualNumbering()) return virtualRecordList_->Count();
    return dataSet_ ? dataSet_->RecordCount() : 0;
}

int TDBSumListProducer::VirtualRecNo() const {
    if (!VirtualNumbering()) return dataSet_ ? dataSet_->RecNo() : 0;
    // The list is zero-based, so a match at index 0 gives record 1. A bookmark not in the list
    // gives -1 + 1, which is 0.
    return const_cast<TDBSumListProducer*>(this)->IndexOfVirtualRecord(dataSet_->Bookmark()) + 1;
}

void TDBSumListProducer::SetVirtualRecNo(int recNo) {
    if (!dataSet_) return;
    // recNo is one-based, as VirtualRecNo returns it.
    if (VirtualNumbering())
        dataSet_->GotoBookmark(virtualRecordList_->Strings(recNo - 1));
    else
        dataSet_->SetRecNo(recNo);
}

// Searches from the last hit, stepping toward the bookmark as the first comparison points. With
// five entries and the last hit at 3, an entry at 3 that sorts after the bookmark sends the search
// to 2, 1 and 0. The last index checked is remembered, so nearby lookups are cheap.
int TDBSumListProducer::IndexOfVirtualRecord(const TBookmarkStr& bookmark) {
    if (lastVirtualIndex_ == -1) lastVirtualIndex_ = 0;
    const int count = virtualRecordList_->Count();
    if (count == 0) return -1;
    // A stale index left from a longer list restarts the search at the front.
    if (lastVirtualIndex_ >= count) lastVirtualIndex_ = 0;
    const int first = dataSet_->CompareBookmarks(virtualRecordList_->Strings(lastVirtualIndex_), bookmark);
    if (first == 0) return lastVirtualIndex_;
    const int step = first > 0 ? -1 : 1;
    // The walk goes one way only. A bookmark on the other side of the start, or not listed at all,
    // gives -1.
    for (int i = lastVirtualIndex_ + step; i >= 0 && i < count; i += step) {
        lastVirtualIndex_ = i;
        if (dataSet_->CompareBookmarks(virtualRecordList_->Strings(i), bookmark) == 0) return i;
    }
    return -1;
}

void TDBSumListProducer::InsertVirtualBookmark(const TBookmarkStr& bookmark) {
    const int count = virtualRecordList_->Count();
    // Starts at the last hit so that inserting near the current record needs few comparisons.
    int i = lastVirtualIndex_ < 0 || lastVirtualIndex_ >= count ? 0 : lastVirtualIndex_;
    auto entryAfter = [&](int index) {
        return dataSet_->CompareBookmarks(virtualRecordList_->Strings(index), bookmark) > 0;
    };
    // Keeps the list ordered by CompareBookmarks. If the start entry sorts after the bookmark, the
    // walk moves back past earlier entries that also sort after it. Otherwise it moves forward
    // past entries that do not. Equal entries stay before the new one.
    if (i < count && entryAfter(i)) {
        while (i > 0 && entryAfter(i - 1)) --i;
    } else {
        while (i < count && !entryAfter(i)) ++i;
    }
    virtualRecordList_->Insert(i, bookmark);
    // The new entry becomes the start of the next search.
    lastVirtualIndex_ = i;
}

// ---- Hooks ----------------------------------------------------------------------------------------

void TDBSumListProducer::HookDataSet() {
    // The guard keeps a second call from saving the producer's own handlers as the ones to call
    // on, which would lose the dataset's originals.
    if (!dataSet_ || hooksInstalled_) return;
    masterDataSet_ = nullptr;
    // MasterSource is found by its published property, so any dataset kind that has one is linked
    // to its master. Failure to read it means no master.
    if (PPropInfo info = GetPropInfo(dataSet_, "MasterSource"); info && info->PropType()->Kind == tkClass) {
        try {
            if (auto* source = dynamic_cast<TDataSource*>(GetObjectProp(dataSet_, "MasterSource")))
                masterDataSet_ = source->DataSet();
        } catch (const Exception&) {
            masterDataSet_ = nullptr;
        }
    }
    // Every handler replaced is saved first; each Handle method calls the saved one, so the
    // dataset's own code keeps running.
    saved_.afterEdit = dataSet_->AfterEdit();
    saved_.afterInsert = dataSet_->AfterInsert();
    saved_.afterOpen = dataSet_->AfterOpen();
    saved_.afterRefresh = dataSet_->AfterRefresh();
    saved_.afterPost = dataSet_->AfterPost();
    saved_.afterScroll = dataSet_->AfterScroll();
    saved_.beforeDelete = dataSet_->BeforeDelete();
    saved_.afterClose = dataSet_->AfterClose();
    saved_.afterCancel = dataSet_->AfterCancel();
    saved_.onDeleteError = dataSet_->OnDeleteError();
    dataSet_->SetAfterEdit(TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterEdit));
    dataSet_->SetAfterInsert(TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterInsert));
    dataSet_->SetAfterOpen(TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterOpen));
    dataSet_->SetAfterRefresh(TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterRefresh));
    dataSet_->SetAfterPost(TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterPost));
    dataSet_->SetAfterScroll(TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterScroll));
    dataSet_->SetBeforeDelete(TDataSetNotifyEvent(this, &TDBSumListProducer::HandleBeforeDelete));
    dataSet_->SetAfterClose(TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterClose));
    dataSet_->SetAfterCancel(TDataSetNotifyEvent(this, &TDBSumListProducer::HandleAfterCancel));
    dataSet_->SetOnDeleteError(TDataSetErrorEvent(this, &TDBSumListProducer::HandleDeleteError));
    if (masterDataSet_) {
        // Lets ComponentFreed hear of the master's going too, since it is not the watched dataset.
        if (owner_) masterDataSet_->FreeNotification(owner_);
        saved_.masterAfterScroll = masterDataSet_->AfterScroll();
        masterDataSet_->SetAfterScroll(TDataSetNotifyEvent(this, &TDBSumListProducer::HandleMasterScroll));
    }
    hooksInstalled_ = true;
}

void TDBSumListProducer::UnhookDataSet() {
    // Nothing was saved when the hooks are not installed, so restoring would overwrite the
    // dataset's handlers with empty ones.
    if (!dataSet_ || !hooksInstalled_) return;
    dataSet_->SetAfterEdit(saved_.afterEdit);
    dataSet_->SetAfterInsert(saved_.afterInsert);
    dataSet_->SetAfterOpen(saved_.afterOpen);
    dataSet_->SetAfterRefresh(saved_.afterRefresh);
    dataSet_->SetAfterPost(saved_.afterPost);
    dataSet_->SetAfterScroll(saved_.afterScroll);
    dataSet_->SetBeforeDelete(saved_.beforeDelete);
    dataSet_->SetAfterClose(saved_.afterClose);
    dataSet_->SetAfterCancel(saved_.afterCancel);
    dataSet_->SetOnDeleteError(saved_.onDeleteError);
    if (masterDataSet_) masterDataSet_->SetAfterScroll(saved_.masterAfterScroll);
    // Clearing the saved handlers stops a later stray call from reaching the old code twice.
    saved_ = SavedHandlers();
    masterDataSet_ = nullptr;
    hooksInstalled_ = false;
    // The listed bookmarks belong to this dataset and mean nothing once it is unhooked.
    virtualRecordList_->Clear();
}

void TDBSumListProducer::HandleAfterOpen(TDataSet* dataSet) {
    if (active_) RecountAll();
    saved_.afterOpen(dataSet);
}

void TDBSumListProducer::HandleAfterRefresh(TDataSet* dataSet) {
    if (active_) RecountAll();
    saved_.afterRefresh(dataSet);
}

void TDBSumListProducer::HandleAfterClose(TDataSet* dataSet) {
    if (active_) {
        // A closed dataset has no records, so the items drop to zero. The walk flag is cleared in
        // case closing came during a recount.
        ResetSums();
        recounting_ = false;
    }
    // Cleared even when inactive, as the bookmarks of a closed dataset are no longer valid.
    virtualRecordList_->Clear();
    saved_.afterClose(dataSet);
}

void TDBSumListProducer::HandleAfterEdit(TDataSet* dataSet) {
    // The sums are not touched at edit time; only the stored share is noted, for the post to take
    // away.
    if (active_) NoteEditedRecordShare();
    saved_.afterEdit(dataSet);
}

void TDBSumListProducer::HandleAfterInsert(TDataSet* dataSet) {
    if (active_) {
        NoteEditedRecordShare();
        // The new record is listed at once if it has a bookmark, or marked so the post lists it.
        if (VirtualNumbering()) ListInsertedRecord();
    }
    saved_.afterInsert(dataSet);
}

void TDBSumListProducer::NoteEditedRecordShare() {
    // The post takes away what the sums hold for the record and adds its new
    // values: they hold its stored values, and nothing for a record put in.
    const bool inserting = dataSet_->State() == dsInsert;
    // Inside ReadStored the field values read are the stored ones, not those typed since the edit
    // began.
    dataSet_->ReadStored([&] {
        for (int i = 0; i < items_->Count(); ++i) {
            TDBSum* sum = items_->Items(i);
            // Sum and average items without a field have nothing to note.
            if (sum->FieldName().empty() && !Counts(sum)) continue;
            TField* field = ItemField(dataSet_, sum);
            if (Counts(sum)) {
                sum->PrevContribution =
                    Currency::FromScaled(!inserting && (!field || !field->IsNull()) ? kOneRecord : 0);
            } else {
                sum->PrevContribution = inserting ? Currency() : FieldAmount(field);
                // Inserting notes Null, so the post of a value adds one to NonNullCount.
                sum->PrevFieldValue = inserting ? Null() : field->Value();
            }
        }
    });
}

void TDBSumListProducer::ListInsertedRecord() {
    const TBookmarkStr bookmark = dataSet_->Bookmark();
    // A record put in may have no bookmark until it is posted. The flag makes HandleAfterPost
    // insert its bookmark in order then.
    if (bookmark.empty())
        insertWithoutBookmark_ = true;
    else
        virtualRecordList_->Add(bookmark);
}

void TDBSumListProducer::RecomputeAverage(TDBSum* sum) {
    // The division is done on the scaled values and rounded to nearest, so an AvgSum of 10 over 4
    // values gives 2.5, and 1 over 3 gives 0.3333. No values gives zero rather than a division by
    // zero.
    sum->Amount = sum->NonNullCount == 0
                      ? Currency()
                      : Currency::FromScaled(std::llround(static_cast<double>(sum->AvgSum.Scaled()) / sum->NonNullCount));
}

void TDBSumListProducer::HandleAfterPost(TDataSet* dataSet) {
    if (active_) {
        for (int i = 0; i < items_->Count(); ++i) {
            TDBSum* sum = items_->Items(i);
            if (sum->FieldName().empty() && !Counts(sum)) continue;
            TField* field = ItemField(dataSet_, sum);
            switch (sum->GroupOperation()) {
                case goSum:
                    // Amount 100 with a stored share of 30 and a posted value of 45 becomes 100 -
                    // 30 + 45 = 115.
                    sum->Amount = sum->Amount - sum->PrevContribution + FieldAmount(field);
                    break;
                case goAvg:
                    // The count of values moves only when the record passes between null and a
                    // value. Null before and 8 after adds one value and 8 to the running sum.
                    if (field->IsNull()) {
                        if (!VarIsNull(sum->PrevFieldValue)) --sum->NonNullCount;
                        sum->AvgSum -= sum->PrevContribution;
                    } else {
                        if (VarIsNull(sum->PrevFieldValue)) ++sum->NonNullCount;
                        sum->AvgSum = sum->AvgSum - sum->PrevContribution + FieldAmount(field);
                    }
                    RecomputeAverage(sum);
                    break;
                case goCount:
                    // The noted share is 1 or 0, so a record is counted once whether it was edited
                    // or put in.
                    sum->Amount -= sum->PrevContribution;
                    if (!field || !field->IsNull()) sum->Amount += Currency::FromScaled(kOneRecord);
                    break;
            }
        }
        if (VirtualNumbering() && insertWithoutBookmark_) {
            // The bookmark exists only now that the record is posted. It goes in at its sorted
            // place, unlike one added at insert time.
            InsertVirtualBookmark(dataSet_->Bookmark());
            insertWithoutBookmark_ = false;
        }
        NotifyChanged();
    }
    saved_.afterPost(dataSet);
}

void TDBSumListProducer::HandleAfterCancel(TDataSet* dataSet) {
    // Nothing was added before the post, so a cancel has no sums to undo. Only the pending
    // bookmark mark is dropped, so a later post does not list a record that was never put in.
    saved_.afterCancel(dataSet);
    insertWithoutBookmark_ = false;
}

void TDBSumListProducer::ApplyRecordShare(int sign) {
    // The sums hold the record's stored values: a record deleted (or kept
    // by a failed delete) over values written and not posted takes away
    // (or gets back) what it stored, never the unposted values.
    dataSet_->ReadStored([&] { ApplyStoredRecordShare(sign); });
}

void TDBSumListProducer::ApplyStoredRecordShare(int sign) {
    for (int i = 0; i < items_->Count(); ++i) {
        TDBSum* sum = items_->Items(i);
        if (sum->FieldName().empty() && !Counts(sum)) continue;
        TField* field = ItemField(dataSet_, sum);
        const Currency share = sign > 0 ? Currency(1) : Currency(-1);
        switch (sum->GroupOperation()) {
            case goSum:
                // share is plus or minus one, so a delete of a record storing 30 takes 30 from the
                // sum.
                sum->Amount += share * FieldAmount(field);
                break;
            case goAvg:
                sum->AvgSum += share * FieldAmount(field);
                // Only a record with a value changes how many values the average is taken over.
                if (!field->IsNull()) sum->NonNullCount += sign;
                RecomputeAverage(sum);
                break;
            case goCount:
                // sign * kOneRecord gives plus or minus one whole unit.
                if (!field || !field->IsNull()) sum->Amount += Currency::FromScaled(sign * kOneRecord);
                break;
        }
    }
}

void TDBSumListProducer::HandleBeforeDelete(TDataSet* dataSet) {
    // The saved handler runs first. If it raises to stop the delete, the sums stay untouched.
    saved_.beforeDelete(dataSet);
    if (!active_) return;
    ApplyRecordShare(-1);
    if (VirtualNumbering()) {
        // Looks the record up before it is gone, while its bookmark is still readable.
        const int index = IndexOfVirtualRecord(dataSet_->Bookmark());
        if (index >= 0) virtualRecordList_->Delete(index);
    }
    NotifyChanged();
}

void TDBSumListProducer::HandleDeleteError(TDataSet* dataSet, EDatabaseError* error, TDataAction& action) {
    saved_.onDeleteError(dataSet, error, action);
    // A retry deletes the same record again, which BeforeDelete has already
    // taken away; a failure keeps the record, which gets its share back.
    if (!active_ || action == daRetry) return;
    ApplyRecordShare(1);
    // The kept record returns to its sorted place in the bookmark list.
    if (VirtualNumbering()) InsertVirtualBookmark(dataSet_->Bookmark());
    NotifyChanged();
}

void TDBSumListProducer::HandleAfterScroll(TDataSet* dataSet) {
    saved_.afterScroll(dataSet);
    if (!active_ || recounting_) return;
    // A plain scroll changes no sums. A recount runs only if filtering was switched, or the filter
    // text changed while filtering, since the last recount recorded them.
    if (dataSet_->Filtered() != lastFiltered_ || (dataSet_->Filtered() && dataSet_->Filter() != lastFilter_))
        RecountAll();
}

void TDBSumListProducer::HandleMasterScroll(TDataSet* dataSet) {
    saved_.masterAfterScroll(dataSet);
    // A master scroll brings a different set of detail records, so everything is counted again.
    // During a recount it is skipped.
    if (active_ && !recounting_) RecountAll();
}

// ---- Recount --------------------------------------------------------------------------------------

void TDBSumListProducer::RecountAll() {
    // Without installed handlers the single-record updates would not follow, so no count is made.
    if (!MayWork() || !active_ || !dataSet_ || !dataSet_->Active() || !hooksInstalled_) return;
    ResetSums();
    // A record being edited gets its share noted again, because ResetSums has just cleared the
    // noted shares.
    if (IsEditing(dataSet_->State())) NoteEditedRecordShare();
    // -1 makes the next bookmark search start at the front of the rebuilt list.
    lastVirtualIndex_ = -1;
    onRecalcAll_(this);
    struct Finish {
        TDBSumListProducer* self;
        // Runs on every exit below, external recalculation and exceptions included. The filter
        // state is recorded and listeners are always told.
        ~Finish() {
            self->lastFiltered_ = self->dataSet_->Filtered();
            self->lastFilter_ = self->dataSet_->Filter();
            self->recounting_ = false;
            self->NotifyChanged();
        }
    } finish{this};
    if (externalRecalc_) return;
    // A walk is needed to list bookmarks, or when any item reads a field or counts records.
    // Otherwise the items stay zero.
    bool walk = !dataSet_->IsSequenced() && virtualRecords_;
    for (int i = 0; i < items_->Count() && !walk; ++i)
        walk = Counts(items_->Items(i)) || !items_->Items(i)->FieldName().empty();
    if (!walk) {
        onAfterRecalcAll_(this);
        return;
    }
    virtualRecordList_->Clear();
    // Scroll handlers check this flag and do not start a recount of their own during the walk.
    recounting_ = true;
    const bool listBookmarks = !dataSet_->IsSequenced() && virtualRecords_;
    std::vector<std::pair<TDBSum*, TField*>> reads;
    for (int i = 0; i < items_->Count(); ++i) {
        TDBSum* sum = items_->Items(i);
        if (sum->FieldName().empty() && !Counts(sum)) continue;
        // Fields are looked up once before the walk, so an unknown field name raises before any
        // record is read.
        reads.emplace_back(sum, ItemField(dataSet_, sum));
    }
    // The records are read where they stand: a recount (a footer changed
    // from code, too) leaves the user's record current and the grid where
    // it was scrolled to, whether or not its controls are disabled. A record
    // being edited counts as stored until its post, which brings its share
    // up to date; one being put in counts from its post.
    dataSet_->ReadStored([&] {
        dataSet_->CountRecords([&] {
            for (auto [sum, field] : reads) switch (sum->GroupOperation()) {
                    case goSum:
                        // Skipping nulls has the same result as FieldAmount's zero for a null.
                        if (!field->IsNull()) sum->Amount += FieldAmount(field);
                        break;
                    case goAvg:
                        sum->AvgSum += FieldAmount(field);
                        if (!field->IsNull()) ++sum->NonNullCount;
                        break;
                    case goCount:
                        if (!field || !field->IsNull()) sum->Amount += Currency::FromScaled(kOneRecord);
                        break;
                }
            // Records come in dataset order, so the list is built already sorted.
            if (listBookmarks) virtualRecordList_->Add(dataSet_->Bookmark());
            // Returning true goes on to the next record.
            return true;
        });
    });
    // A record being put in is not among the stored records walked, so it is listed on its own, as
    // at insert time.
    if (listBookmarks && dataSet_->State() == dsInsert) ListInsertedRecord();
    for (auto [sum, field] : reads)
        if (sum->GroupOperation() == goAvg) RecomputeAverage(sum);
    onAfterRecalcAll_(this);
}

// ---- TDBGridVynSumList ------------------------------------------------------------------------

void TDBGridVynSumList::Published(TPublished<TDBGridVynSumList>& p) {
    // The defaults match the constructor, which turns the list off.
    p.Property("Active", &TDBGridVynSumList::Active, &TDBGridVynSumList::SetActive).Default(false);
    p.Property("ExternalRecalc", &TDBGridVynSumList::ExternalRecalc, &TDBGridVynSumList::SetExternalRecalc)
        .Default(false);
    p.Property("OnRecalcAll", &TDBGridVynSumList::OnRecalcAll, &TDBGridVynSumList::SetOnRecalcAll);
    p.Property("OnAfterRecalcAll", &TDBGridVynSumList::OnAfterRecalcAll, &TDBGridVynSumList::SetOnAfterRecalcAll);
    p.Property("SumListChanged", &TDBGridVynSumList::SumListChanged, &TDBGridVynSumList::SetSumListChanged);
    p.Property("VirtualRecords", &TDBGridVynSumList::VirtualRecords, &TDBGridVynSumList::SetVirtualRecords)
        .Default(false);
}

TDBGridVynSumList::TDBGridVynSumList(TComponent* owner) : TDBSumListProducer(owner) {
    // Lets MayWork allow recounts while the grid is being designed.
    SetWorksAtDesignTime(true);
    // active_ starts true in the base class, so this runs TurnOff and leaves the list inactive.
    SetActive(false);
}

void TDBGridVynSumList::HookDataSet() {
    // At design time the flag is set without touching the dataset's handlers, so RecountAll, which
    // requires the flag, still counts for the designer.
    if (GetOwner() && static_cast<TComponent*>(GetOwner())->ComponentState().Contains(csDesigning)) {
        SetHooksInstalled(true);
        return;
    }
    TDBSumListProducer::HookDataSet();
}

void TDBGridVynSumList::UnhookDataSet() {
    if (GetOwner() && static_cast<TComponent*>(GetOwner())->ComponentState().Contains(csDesigning)) {
        // Nothing was installed at design time, so there is nothing to restore.
        SetHooksInstalled(false);
        return;
    }
    TDBSumListProducer::UnhookDataSet();
}

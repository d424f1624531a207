// TCollection and TCollectionItem.
#include "platform/rtl/collection.h"

#include <algorithm>
#include <iterator>

#include "platform/rtl/exceptions.h"

namespace {

[[noreturn]] void RaiseIndex(int index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// Joins the collection without announcing it: a derived item's constructor has not run yet, so
// AfterConstruction sends cnAdded and Changed once the item is whole.
TCollectionItem::TCollectionItem(TCollection* collection) {
    if (collection)
        collection->InsertItem(this, false);
}

void TCollectionItem::AfterConstruction() {
    if (collection_)
        collection_->Announce(this);
}

// Leaving through SetCollection runs RemoveItem, which takes the item out of items_; the delete
// loops in ~TCollection and Clear rely on this to end.
TCollectionItem::~TCollectionItem() {
    SetCollection(nullptr);
}

// A move sends cnExtracting and Changed to the old collection, then announces the item in the new
// one, which gives it a fresh ID from its own counter.
void TCollectionItem::SetCollection(TCollection* collection) {
    if (collection == collection_)
        return;
    if (collection_)
        collection_->RemoveItem(this);
    if (collection)
        collection->InsertItem(this, true);
}

int TCollectionItem::Index() const {
    if (!collection_)
        return -1;
    const auto& items = collection_->items_;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

// The target is the place after removal: items A B C, B.SetIndex(2) erases to A C and inserts at
// 2, giving A C B. A bad index throws before anything moves; Changed(true) asks for a
// whole-collection update.
void TCollectionItem::SetIndex(int index) {
    const int current = Index();
    if (current < 0 || current == index)
        return;
    auto& items = collection_->items_;
    if (index < 0 || index >= static_cast<int>(items.size()))
        RaiseIndex(index);
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    Changed(true);
}

// The name is not kept; only a per-item Changed runs.
void TCollectionItem::SetDisplayName(const AnsiString&) {
    Changed(false);
}

AnsiString TCollectionItem::GetDisplayName() const {
    return ClassName();
}

// Gives paths such as "Form1.Columns[2]": the collection's path plus the item's current position.
AnsiString TCollectionItem::GetNamePath() const {
    if (!collection_)
        return ClassName();
    return collection_->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

// While an update is open nothing is sent; EndUpdate's Changed later sends one Update(nullptr)
// covering all items.
void TCollectionItem::Changed(bool allItems) {
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const {
    return collection_;
}

TCollection::TCollection(TCollectionItemClass itemClass) : itemClass_(itemClass) {}

// Raising updateCount_ keeps each item's removal from sending Update while the collection is being
// destroyed; every delete shrinks items_ through the item's destructor.
TCollection::~TCollection() {
    updateCount_ = 1;
    while (!items_.empty())
        delete items_.back();
}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count())
        RaiseIndex(index);
    return items_[index];
}

// The collection keeps its own item and copies value into it; value itself is never stored.
void TCollection::SetItems(int index, TCollectionItem* value) {
    Items(index)->Assign(value);
}

TCollectionItem* TCollection::Add() {
    return itemClass_->Create(this);
}

// Add appends the item and SetIndex then moves it, so with 3 items index may be 0..3. A larger
// index throws after the item has already been added.
TCollectionItem* TCollection::Insert(int index) {
    TCollectionItem* item = nullptr;
    WithinUpdate(*this, [&] {
        item = Add();
        item->SetIndex(index);
    });
    return item;
}

// cnDeleting goes out first; the delete then sends cnExtracting and Changed through the item's
// destructor.
void TCollection::Delete(int index) {
    TCollectionItem* item = Items(index);
    Notify(item, cnDeleting);
    delete item;
}

// An empty collection returns early, so no update is sent.
void TCollection::Clear() {
    if (items_.empty())
        return;
    WithinUpdate(*this, [&] {
        while (!items_.empty())
            delete items_.back();
    });
}

// IDs come from a counter that only rises, so within one collection an ID is never handed out
// twice.
TCollectionItem* TCollection::FindItemID(int id) const {
    for (TCollectionItem* item : items_)
        if (item->id_ == id)
            return item;
    return nullptr;
}

void TCollection::BeginUpdate() {
    ++updateCount_;
}

// Calls nest: only the EndUpdate that brings the count back to 0 sends Update.
void TCollection::EndUpdate() {
    --updateCount_;
    Changed();
}

void TCollection::Changed() {
    if (updateCount_ == 0)
        Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::InsertItem(TCollectionItem* item, bool announce) {
    items_.push_back(item);
    item->collection_ = this;
    item->id_ = nextId_++;
    if (announce)
        Announce(item);
}

void TCollection::Announce(TCollectionItem* item) {
    Notify(item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
    Notify(item, cnExtracting);
    // Items mostly leave from the end (Clear, the latest added): looked for
    // from there, emptying a collection costs its length.
    const auto at = std::find(items_.rbegin(), items_.rend(), item);
    if (at != items_.rend())
        items_.erase(std::next(at).base());
    item->collection_ = nullptr;
    Changed();
}

// Other sources go to TPersistent::Assign. A collection source is rebuilt with this collection's
// own item class, each item copied with Assign.
void TCollection::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    WithinUpdate(*this, [&] {
        Clear();
        for (TCollectionItem* item : other->items_)
            Add()->Assign(item);
    });
}

// Looks for the owner's published class-kind property that holds this collection; empty when there
// is no owner or no such property.
AnsiString TCollection::PropName() const {
    TPersistent* owner = GetOwner();
    if (!owner)
        return {};
    for (PPropInfo prop : GetPropList(owner))
        if (prop->Kind() == tkClass && prop->Access().GetObject(owner) == this)
            return prop->Name();
    return {};
}

// Falls back to the class name unless both the owner's path and the property name are known.
AnsiString TCollection::GetNamePath() const {
    TPersistent* owner = GetOwner();
    if (!owner)
        return ClassName();
    const AnsiString ownerPath = owner->GetNamePath();
    const AnsiString prop = PropName();
    if (ownerPath.empty() || prop.empty())
        return ClassName();
    return ownerPath + "." + prop;
}

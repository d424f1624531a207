// TComponent: ownership, names, notifications and destruction.
#include "platform/rtl/component.h"

#include <algorithm>

#include "platform/rtl/identifier.h"
#include "platform/rtl/ole2.h"
#include "platform/rtl/reader.h"
#include "platform/rtl/runninghandlers.h"
#include "platform/rtl/writer.h"

void TComponent::Published(TPublished<TComponent>& p) {
    p.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
    p.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

// The name is still empty here, so the owner's rename check passes. The owner then sets its field
// and sends opInsert to itself and its components.
TComponent::TComponent(TComponent* owner) {
    if (owner)
        owner->InsertComponent(this);
}

// Components freed through delete have run this already; the destructor
// covers components that live on the stack or inside another object.
TComponent::~TComponent() {
    RunBeforeDestruction();
}

// A component goes once. Its destruction holds it as a handler of it does
// (runninghandlers.h): a release that a loop its OnDestroy runs handles
// waits, and is forgotten as the component goes. A free asked for all the
// same while the destruction runs comes to nothing.
void TComponent::operator delete(TComponent* component, std::destroying_delete_t) {
    // A second delete that arrives while destruction runs returns here. dynamic_cast<void*> yields
    // the most-derived object's address, which is what operator new returned, even when component
    // points at a base part.
    if (component->destructionRun_) return;
    void* memory = dynamic_cast<void*>(component);
    {
        const TRunningHandler destroying(memory);
        component->RunBeforeDestruction();
    }
    // destructionRun_ is already set, so the destructor's RunBeforeDestruction call does nothing.
    component->~TComponent();
    ::operator delete(memory);
}

void* TComponent::operator new(std::size_t size) {
    return ::operator new(size);
}

void TComponent::operator delete(void* memory) {
    ::operator delete(memory);
}

// The flag makes the teardown run once, whether it is reached through delete or through the
// destructor.
void TComponent::RunBeforeDestruction() {
    if (destructionRun_)
        return;
    destructionRun_ = true;
    BeforeDestruction();
}

// Order: mark the whole tree csDestroying, tell free-notification partners, free owned components,
// leave the owner, and drop fixups.
void TComponent::BeforeDestruction() {
    Destroying();
    while (!freeNotifies_.empty()) {
        // Popping the link, and erasing this component from the partner's list before notifying
        // it, keeps both lists from being walked while they change.
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        std::erase(other->freeNotifies_, this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
    if (state_.Contains(csFixups))
        RemoveFixupReferences(this);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[index];
}

int TComponent::ComponentIndex() const {
    if (!owner_)
        return -1;
    const auto& siblings = owner_->components_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index is clamped: with 3 siblings, 7 becomes 2 and -1 becomes 0. The component is erased and
// then reinserted at that place.
void TComponent::SetComponentIndex(int index) {
    if (!owner_)
        return;
    auto& siblings = owner_->components_;
    const int count = static_cast<int>(siblings.size());
    index = std::clamp(index, 0, count - 1);
    const int current = ComponentIndex();
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, this);
}

// An empty name is allowed. Dropping the owner's field reference before renaming and setting it
// again afterward moves the owner's published field from the old name to the new one.
void TComponent::SetName(const AnsiString& name) {
    if (name == name_)
        return;
    if (!name.empty() && !IsIdentifier(name))
        throw EComponentError("\"" + name + "\" is not a valid component name");
    if (owner_)
        owner_->ValidateRename(this, name_, name);
    else
        ValidateRename(nullptr, name_, name);
    SetReference(false);
    name_ = name;
    SetReference(true);
}

// Names are only checked against the owner's components. A rename that SameIdentifier finds equal
// to the current name skips the check.
void TComponent::ValidateRename(TComponent* component, const AnsiString& currentName, const AnsiString& newName) {
    if (component && !newName.empty() && !SameIdentifier(currentName, newName)) {
        TComponent* existing = FindComponent(newName);
        if (existing && existing != component)
            throw EComponentError("Component name \"" + newName + "\" is not unique");
    }
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
    if (name.empty())
        return nullptr;
    for (TComponent* component : components_)
        if (SameIdentifier(component->name_, name))
            return component;
    return nullptr;
}

// Points the owner's published field named like this component at it, or at nullptr. Nothing
// happens without an owner, a name or a matching field.
void TComponent::SetReference(bool enable) {
    if (!owner_ || name_.empty())
        return;
    if (const TPublishedField* field = FieldAddress(owner_, name_))
        field->Set(owner_, enable ? this : nullptr);
}

// Insert and Remove only change the lists and send no notifications; RemoveComponent and
// InsertComponent add those.
void TComponent::Insert(TComponent* component) {
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::Remove(TComponent* component) {
    std::erase(components_, component);
    component->owner_ = nullptr;
}

// A component coming from another owner first leaves it, with that owner's notifications.
void TComponent::InsertComponent(TComponent* component) {
    ValidateRename(component, "", component->name_);
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    Insert(component);
    component->SetReference(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    Notification(component, opRemove);
    component->SetReference(false);
    Remove(component);
}

// Works from the back. Only components flagged csFreeNotification are removed with opRemove
// notifications. By the delete the child has no owner, so its teardown does not remove it again.
void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* component = components_.back();
        if (component->state_.Contains(csFreeNotification))
            RemoveComponent(component);
        else
            Remove(component);
        delete component;
    }
}

void TComponent::Destroying() {
    if (state_.Contains(csDestroying))
        return;
    state_.Include(csDestroying);
    for (TComponent* component : components_)
        component->Destroying();
}

// Components of one owner already hear of each other through the owner's
// notifications, so only the flag is needed between them.
void TComponent::FreeNotification(TComponent* component) {
    // Links are two-way: the inner call finds this component already listed and only sets its own
    // flag, which ends the recursion. Components of the same owner get only the flag.
    if (!component || component == this)
        return;
    if (!owner_ || component->owner_ != owner_) {
        if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
            freeNotifies_.push_back(component);
            component->FreeNotification(this);
        }
    }
    state_.Include(csFreeNotification);
}

// Both directions are dropped; the csFreeNotification flag stays.
void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component)
        return;
    std::erase(freeNotifies_, component);
    std::erase(component->freeNotifies_, this);
}

// On opRemove the link is dropped first so the leaving component is not notified again. The call
// then reaches every owned component, and through them the whole tree.
void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component)
        RemoveFreeNotification(component);
    // A notified component may free others of this owner; walk by index
    // from the end and re-check the bound each step.
    for (std::size_t i = components_.size(); i-- > 0;) {
        if (i >= components_.size())
            continue;
        components_[i]->Notification(component, operation);
    }
}

// Any exception becomes E_UNEXPECTED.
Integer TComponent::SafeCallException(TObject*, void*) { return E_UNEXPECTED; }

AnsiString TComponent::GetNamePath() const {
    return name_;
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

void TComponent::ReadState(TReader* reader) {
    reader->ReadData(this);
}

void TComponent::WriteState(TWriter* writer) {
    writer->WriteData(this);
}

// Clears csLoading once loading is done.
void TComponent::Loaded() {
    state_.Exclude(csLoading);
}

void TComponent::SetComponentState(TComponentStateItem item, bool on) {
    if (on)
        state_.Include(item);
    else
        state_.Exclude(item);
}

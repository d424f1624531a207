// The objects host code is running on.
#include "script/qm_kpinterpreter_inuse.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/data/free_check.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "platform/ui/windowprocs.h"
#include "script/qm_kpinterpreter_values.h"

namespace {

// Whether freeing `container` frees `object`: it is the object, or its
// owner or parent, or theirs.
bool Contains(const TObject* container, const TObject* object) {
    std::vector<const TObject*> holders{object};
    while (!holders.empty()) {
        const TObject* holder = holders.back();
        holders.pop_back();
        if (holder == container) return true;
        if (const auto* control = dynamic_cast<const TControl*>(holder))
            if (control->Parent()) holders.push_back(control->Parent());
        if (const auto* component = dynamic_cast<const TComponent*>(holder))
            if (component->Owner()) holders.push_back(component->Owner());
    }
    return false;
}

// Whether freeing `object` frees a form shown modally: its modal loop goes
// on with it until it closes.
bool HoldsModalForm(const TObject* object) {
    if (!Screen) return false;
    for (int i = 0; i < Screen->CustomFormCount(); ++i) {
        const TCustomForm* form = Screen->CustomForms(i);
        if (form->FormState().Contains(fsModal) && Contains(object, form)) return true;
    }
    return false;
}

std::vector<const TObject*>& KeptWhileProgramRuns() {
    static std::vector<const TObject*> kept;
    return kept;
}

bool OwnsObjectKeptWhileProgramRuns(const TObject* object) {
    if (object == Application || object == Screen) return true;
    for (const TObject* kept : KeptWhileProgramRuns())
        if (Contains(object, kept)) return true;
    return false;
}

}  // namespace

void KeepWhileProgramRuns(const TObject* object) { KeptWhileProgramRuns().push_back(object); }

void ForgetKeptWhileProgramRuns(const TObject* object) { std::erase(KeptWhileProgramRuns(), object); }

void RefuseFreeOfObjectKept(const TObject* object) {
    if (object && OwnsObjectKeptWhileProgramRuns(object))
        throw EInvalidOperation("Cannot free an object the program keeps while it runs");
}

void RefuseFreeOfObjectInUse(const TObject* object) {
    RefuseFreeOfObjectKept(object);
    if (TKpObjectsInUse::AnyNoted([object](const TKpObjectsInUse::Noted& noted) {
            return ObjectEndsAt(noted.first) == noted.second && Contains(object, noted.first);
        }))
        throw EInvalidOperation("Cannot free an object while one of its events or methods runs");
    // A form's key preview, the exits before a control takes the focus:
    // the control whose message is being handled goes on with it after.
    if (object && HandlerRunsWithin(object))
        throw EInvalidOperation("Cannot free a control while it handles a message");
    if (object && HoldsModalForm(object)) throw EInvalidOperation("Cannot free a form while it is shown modally");
    if (object && TKpObjectsKept::AnyKeeps(object))
        throw EInvalidOperation("Cannot free an object the host is working with");
    if (object) CheckFreeClosesNoWaitedDataSet(object);
}

void RefuseFreeOfComponentsInUse(const TComponent* owner) {
    for (int i = 0; i < owner->ComponentCount(); ++i) RefuseFreeOfObjectInUse(owner->Components(i));
}

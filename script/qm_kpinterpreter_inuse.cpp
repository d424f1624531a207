// The objects host code is running on.
#include "script/qm_kpinterpreter_inuse.h"

#include "platform/data/free_check.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/holders.h"
#include "script/qm_kpinterpreter_values.h"

void RefuseFreeOfObjectInUse(const TObject* object) {
    if (HoldOn(object) == THold::Kept) RefuseFreeWhileHeld(object);
    if (TKpObjectsInUse::AnyNoted([object](const TKpObjectsInUse::Noted& noted) {
            return ReferenceLives(noted.first, noted.second) && FreeingFrees(object, noted.first);
        }))
        throw EInvalidOperation("Cannot free an object while one of its events or methods runs");
    // A form's key preview, the exits before a control takes the focus, a
    // modal loop, its own destruction: what holds the object goes on with it.
    RefuseFreeWhileHeld(object);
    if (object && TKpObjectsKept::AnyKeeps(object))
        throw EInvalidOperation("Cannot free an object the host is working with");
    if (object) CheckFreeClosesNoWaitedDataSet(object);
}

void RefuseFreeOfComponentsInUse(const TComponent* owner) {
    for (int i = 0; i < owner->ComponentCount(); ++i) RefuseFreeOfObjectInUse(owner->Components(i));
}

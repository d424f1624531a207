// What holds an object against a free (holders.h).
#include "platform/ui/holders.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/programlong.h"
#include "platform/ui/forms.h"
#include "platform/ui/windowprocs.h"

namespace {

// Kept past the program's end: a kept object may go after the statics do.
std::vector<const TObject*>& KeptWhileProgramRuns() {
    static ProgramLong<std::vector<const TObject*>> kept;
    return *kept;
}

// Application and Screen are always held. Any other object is held when freeing it would free a
// kept object, whether that object is the kept one itself or one of its owners or parents.
bool HoldsKept(const TObject* object) {
    if (object == Application || object == Screen) return true;
    const auto& kept = KeptWhileProgramRuns();
    return std::any_of(kept.begin(), kept.end(), [object](const TObject* k) { return FreeingFrees(object, k); });
}

bool Destroying(const TObject* object) {
    // Only components carry the destroying state; any other object is never reported as going.
    const auto* component = dynamic_cast<const TComponent*>(object);
    return component && component->ComponentState().Contains(csDestroying);
}

}  // namespace

bool FreeingFrees(const TObject* container, const TObject* object) {
    // Walks both the parent chain and the owner chain, since a control can have both a parent and
    // an owner and either can free it. The walk ends when every chain runs out.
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

THold HoldOn(const TObject* object) {
    // A null object is never held. The checks run in the order kept, going, running, so only the
    // first that applies is reported.
    if (!object) return THold::None;
    if (HoldsKept(object)) return THold::Kept;
    if (Destroying(object)) return THold::Going;
    if (HandlerRunsWithin(object)) return THold::Running;
    return THold::None;
}

void RefuseFreeWhileHeld(const TObject* object) {
    switch (HoldOn(object)) {
    case THold::None: return;
    case THold::Kept: throw EInvalidOperation("Cannot free an object the program keeps while it runs");
    case THold::Going: throw EInvalidOperation("Cannot free an object that is already being freed");
    case THold::Running:
        throw EInvalidOperation("Cannot free an object while one of its handlers or its modal loop runs");
    }
}

// The same object can be added twice; ForgetKeptWhileProgramRuns removes every entry for it.
void KeepWhileProgramRuns(const TObject* object) { KeptWhileProgramRuns().push_back(object); }

void ForgetKeptWhileProgramRuns(const TObject* object) { std::erase(KeptWhileProgramRuns(), object); }

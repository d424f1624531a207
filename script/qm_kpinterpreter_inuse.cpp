// The objects host code is running on.
#include "script/qm_kpinterpreter_inuse.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "script/qm_kpinterpreter_values.h"

namespace {

// Each with the count of ends its reference kept: host code may end one
// while the script runs, and it is then no longer walked.
thread_local std::vector<std::pair<const TObject*, std::uint32_t>> objectsInUse;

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

}  // namespace

TKpObjectsInUse::TKpObjectsInUse(std::initializer_list<Variant> values) {
    for (const Variant& value : values) {
        if (value.VarType() != ObjectVarType()) continue;
        objectsInUse.emplace_back(reinterpret_cast<const TObject*>(*value.CustomWord()), VariantAccess::InlineTag(value));
        ++noted_;
    }
}

TKpObjectsInUse::~TKpObjectsInUse() { objectsInUse.resize(objectsInUse.size() - noted_); }

void RefuseFreeOfObjectInUse(const TObject* object) {
    // Host code reaches the program's application object and screen at
    // any time, as long as the program runs.
    if (object && (object == Application || object == Screen))
        throw EInvalidOperation("Cannot free an object the program keeps while it runs");
    for (const auto& [inUse, ends] : objectsInUse)
        if (ObjectEndsAt(inUse) == ends && Contains(object, inUse))
            throw EInvalidOperation("Cannot free an object while one of its events or methods runs");
}

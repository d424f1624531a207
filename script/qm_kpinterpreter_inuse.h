// Objects host code is running on while a script runs inside it: the
// object of a host call (a method, a property store that fires an event)
// and the objects a host event hands to its script handler. The host goes
// on with them when the script returns, so a script that frees one of
// them, or its owner or parent (which frees it too), would end the object
// under the host's feet. Such a Free is refused with EInvalidOperation; a
// form closes itself from its own event with Release.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/rtl/object.h"
#include "platform/rtl/variant.h"

class TKpObjectsInUse {
public:
    // Notes the object Variants among `values` while the scope lives. A
    // host call notes its one call object without copying it or taking
    // memory: every call a script makes comes here.
    explicit TKpObjectsInUse(std::initializer_list<Variant> values);
    explicit TKpObjectsInUse(const Variant& value);
    ~TKpObjectsInUse();
    TKpObjectsInUse(const TKpObjectsInUse&) = delete;
    TKpObjectsInUse& operator=(const TKpObjectsInUse&) = delete;

    // Each object noted with the count of ends its reference kept: host
    // code may end one while the script runs, and it is then passed over.
    using Noted = std::pair<const TObject*, std::uint32_t>;
    // Whether `visit` answers true for an object noted by this scope or an
    // outer one of the thread.
    template <class Visit>
    static bool AnyNoted(Visit visit) {
        for (const TKpObjectsInUse* scope = Innermost(); scope; scope = scope->outer_) {
            if (scope->callObject_.first && visit(scope->callObject_)) return true;
            for (const Noted& noted : scope->values_)
                if (visit(noted)) return true;
        }
        return false;
    }

private:
    static const TKpObjectsInUse* Innermost();
    static Noted NotedObject(const Variant& value);

    const TKpObjectsInUse* outer_;
    Noted callObject_{};
    std::vector<Noted> values_;
};

// EInvalidOperation when `object` is in use, or owns or parents an object
// that is, or is the program's Application or Screen.
void RefuseFreeOfObjectInUse(const TObject* object);

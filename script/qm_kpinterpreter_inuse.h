// Objects host code is running on while a script runs inside it: the
// object of a host call (a method, a property store that fires an event)
// and the objects a host event hands to its script handler. The host goes
// on with them when the script returns, so a script that frees one of
// them, or its owner or parent (which frees it too), would end the object
// under the host's feet. Such a Free is refused with EInvalidOperation; a
// form closes itself from its own event with Release.
#pragma once

#include <initializer_list>

#include "platform/rtl/object.h"
#include "platform/rtl/variant.h"

class TKpObjectsInUse {
public:
    // Notes the object Variants among `values` while the scope lives.
    explicit TKpObjectsInUse(std::initializer_list<Variant> values);
    explicit TKpObjectsInUse(const Variant& value) : TKpObjectsInUse({value}) {}
    ~TKpObjectsInUse();
    TKpObjectsInUse(const TKpObjectsInUse&) = delete;
    TKpObjectsInUse& operator=(const TKpObjectsInUse&) = delete;

private:
    std::size_t noted_ = 0;
};

// EInvalidOperation when `object` is in use, or owns or parents an object
// that is, or is the program's Application or Screen.
void RefuseFreeOfObjectInUse(const TObject* object);

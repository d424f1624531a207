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
#include <span>
#include <utility>

#include "platform/rtl/object.h"
#include "platform/rtl/runninghandlers.h"
#include "platform/rtl/variant.h"
#include "script/qm_kpinterpreter_values.h"

class TComponent;

class TKpObjectsInUse {
public:
    // Notes the object Variants among `values`, which stay while the scope
    // lives. A host call notes its one call object without copying it, inline:
    // every call a script makes comes here.
    explicit TKpObjectsInUse(std::initializer_list<Variant> values)
        : outer_(innermost_), values_(values.begin(), values.size()), running_(nullptr) {
        innermost_ = this;
    }
    // The call object also runs a handler of the platform's: a release of
    // its form waits for the call to return.
    explicit TKpObjectsInUse(const Variant& value)
        : outer_(innermost_), callObject_(NotedObject(value)), running_(callObject_.first) {
        innermost_ = this;
    }
    ~TKpObjectsInUse() { innermost_ = outer_; }
    TKpObjectsInUse(const TKpObjectsInUse&) = delete;
    TKpObjectsInUse& operator=(const TKpObjectsInUse&) = delete;

    // Each object noted with the tag its reference kept: host
    // code may end one while the script runs, and it is then passed over.
    using Noted = std::pair<const TObject*, std::uint32_t>;
    // Whether `visit` answers true for an object noted by this scope or an
    // outer one of the thread.
    template <class Visit>
    static bool AnyNoted(Visit visit) {
        for (const TKpObjectsInUse* scope = innermost_; scope; scope = scope->outer_) {
            if (scope->callObject_.first && visit(scope->callObject_)) return true;
            for (const Variant& value : scope->values_)
                if (const Noted noted = NotedObject(value); noted.first && visit(noted)) return true;
        }
        return false;
    }

private:
    static Noted NotedObject(const Variant& value) {
        if (value.VarType() != ObjectVarType()) return {};
        return {reinterpret_cast<const TObject*>(*value.CustomWord()), VariantAccess::InlineTag(value)};
    }

    // The thread's innermost scope: a plain pointer, which a thread reaches
    // without a guard of its initialisation.
    static inline thread_local const TKpObjectsInUse* innermost_ = nullptr;

    const TKpObjectsInUse* outer_;
    Noted callObject_{};
    std::span<const Variant> values_;
    TRunningHandler running_;
};

// Objects host code keeps in lists of its own across every call it makes
// into the script while the scope lives: a report being built keeps its
// pages, and the objects on them while it builds the pages, without
// holding references a script reaches. The host tells which they are.
class TKpObjectsKept {
public:
    // `keeps` answers whether the host keeps an object; it outlives the scope.
    template <class Keeps>
    explicit TKpObjectsKept(const Keeps& keeps)
        : outer_(innermost_), host_(&keeps), keeps_([](const void* host, const TObject* object) {
              return (*static_cast<const Keeps*>(host))(object);
          }) {
        innermost_ = this;
    }
    ~TKpObjectsKept() { innermost_ = outer_; }
    TKpObjectsKept(const TKpObjectsKept&) = delete;
    TKpObjectsKept& operator=(const TKpObjectsKept&) = delete;

    // Whether a host of this thread keeps `object`.
    static bool AnyKeeps(const TObject* object) {
        for (const TKpObjectsKept* scope = innermost_; scope; scope = scope->outer_)
            if (scope->keeps_(scope->host_, object)) return true;
        return false;
    }

private:
    static inline thread_local const TKpObjectsKept* innermost_ = nullptr;

    const TKpObjectsKept* outer_;
    const void* host_;
    bool (*keeps_)(const void* host, const TObject* object);
};

// EInvalidOperation when anything holds `object` (holders.h) or host code
// is in use of it, or of an object it owns or parents;
// EDatabaseError when freeing it would close a dataset under a handler
// the data layer waits for.
void RefuseFreeOfObjectInUse(const TObject* object);
// The same for every component `owner` owns, which its DestroyComponents
// would free.
void RefuseFreeOfComponentsInUse(const TComponent* owner);

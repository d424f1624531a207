// TObject: the root of every class of the class library, and the forward
// declarations of its metaclass (see metaclass.h for declaring a class).
#pragma once

#include "platform/rtl/types.h"

class TMetaClass;
// "class of TObject": a class as a value.
using TClass = const TMetaClass*;

template <class T>
class TPublished;

class TObject {
public:
    // The metaclass type of TObject's hierarchy; hierarchies whose classes
    // are created by class (TComponent, TCollectionItem, ...) replace it.
    using MetaClassType = TMetaClass;

    // Tells the InitInstance hook, when one is set, that the address holds
    // an object again.
    TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    // Tells the FreeInstance hook, when one is set and the object asked
    // for a free notice, that the object ends.
    virtual ~TObject();

    static const TMetaClass* StaticClass();
    virtual const TMetaClass* ClassType() const { return StaticClass(); }

    // Runs once the most derived constructor has finished, when the object
    // is made through its class (metaclass Create or T::Create): the place
    // for work that needs the whole object, such as a form reading its own
    // description. Plain `new T(...)` does not call it.
    virtual void AfterConstruction() {}

    const AnsiString& ClassName() const;
    bool ClassNameIs(const AnsiString& name) const;
    TClass ClassParent() const;
    bool InheritsFrom(TClass ancestor) const;

    // Asks that the FreeInstance hook be told when this object ends,
    // whoever ends it: its owner, a container clearing its items, the host.
    void RequestFreeNotice() noexcept { freeNotice_ = true; }

private:
    bool freeNotice_ = false;
};

// Called with the address of every object as its construction begins, as
// the class library initialises each new instance: lets a layer that keeps
// the addresses of objects it ended (to refuse references to them) know
// that one holds an object again. One hook at a time; nullptr removes it.
// It may run on any thread and must not throw.
using TInitInstanceHook = void (*)(const TObject* instance) noexcept;
void SetInitInstanceHook(TInitInstanceHook hook);

// Called with the address of every object that asked for a free notice as
// its destruction ends: lets a layer that keeps references to objects it
// does not own (a script's variables) refuse them once the object is gone.
// One hook at a time; nullptr removes it. It may run on any thread and must
// not throw.
using TFreeInstanceHook = void (*)(const TObject* instance) noexcept;
void SetFreeInstanceHook(TFreeInstanceHook hook);

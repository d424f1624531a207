// ObjectAs: the class library's "as a T, or nil" question asked through the
// metaclass chain.
#pragma once

#include <type_traits>

#include "platform/rtl/metaclass.h"

// The object as a T when it is one, else nullptr: what dynamic_cast answers
// for the class library's single-inheritance chains, found by walking the
// metaclass parents, which compares no type names. Cheap enough for loops
// that ask it of every object for every record.
template <class T, class From>
T* ObjectAs(From* object) {
    static_assert(std::is_same_v<typename T::ThisClass, T>, "T must declare its own class");
    return object && object->InheritsFrom(T::StaticClass()) ? static_cast<T*>(object) : nullptr;
}

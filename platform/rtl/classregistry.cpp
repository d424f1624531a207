// The class registry.
#include "platform/rtl/classregistry.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/rtl/identifier.h"

namespace {

// The classes by their names' IdentifierKey: the forms ask for one by name
// for every component they hold, and some hundreds register at start-up.
struct Registry {
    // Guards `classes`: each function below takes it before touching the map, and Lookup expects
    // its caller to hold it.
    std::mutex mutex;
    std::unordered_map<std::string, TClass> classes;
};

// Built on first use, so a class registered from another file's static initialiser finds the
// registry ready.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

TClass Lookup(const Registry& registry, const AnsiString& name) {
    const auto found = registry.classes.find(IdentifierKey(name));
    return found == registry.classes.end() ? nullptr : found->second;
}

}  // namespace

void RegisterClass(TClass cls) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Registering the same class again changes nothing; only a different class whose name gives
    // the same key is refused.
    const auto [place, added] = registry.classes.emplace(IdentifierKey(cls->ClassName()), cls);
    if (!added && place->second != cls)
        throw EFilerError("A class named " + cls->ClassName() + " already exists");
}

// Each class takes the lock on its own; when one is refused, those before it stay registered.
void RegisterClasses(std::initializer_list<TClass> classes) {
    for (TClass cls : classes)
        RegisterClass(cls);
}

void UnRegisterClass(TClass cls) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Matches entries by class, not by name, scanning the whole map; a class never registered
    // leaves it as it was.
    std::erase_if(registry.classes, [cls](const auto& entry) { return entry.second == cls; });
}

TClass GetClass(const AnsiString& className) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return Lookup(registry, className);
}

// GetClass has released the lock by the time the exception is thrown.
TClass FindClass(const AnsiString& className) {
    TClass cls = GetClass(className);
    if (!cls)
        throw EClassNotFound("Class " + className + " not found");
    return cls;
}

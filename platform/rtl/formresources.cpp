// Embedded form descriptions.
#include "platform/rtl/formresources.h"

#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/rtl/reader.h"
#include "platform/rtl/sysutils.h"

namespace {

// Maps upper-cased class names to the embedded descriptions; the mutex guards every access to the
// map.
struct Resources {
    std::mutex mutex;
    // The embedded bytes themselves: a program holds every form's
    // description, and reads only the few it shows.
    std::map<std::string, std::string_view> byClass;
};

// A function-local static is built on first use, so registrations made from other files' static
// initializers find it ready whatever their order.
Resources& TheResources() {
    static Resources resources;
    return resources;
}

}  // namespace

void RegisterFormResource(const char* className, const unsigned char* data, std::size_t size) {
    Resources& resources = TheResources();
    std::lock_guard lock(resources.mutex);
    // Keys are upper-cased so lookups ignore case; a second registration under the same name
    // replaces the first.
    resources.byClass[UpperCase(className)] = std::string_view(reinterpret_cast<const char*>(data), size);
}

bool FindFormResource(const AnsiString& className, std::string& description) {
    Resources& resources = TheResources();
    std::lock_guard lock(resources.mutex);
    auto it = resources.byClass.find(UpperCase(className));
    if (it == resources.byClass.end())
        return false;
    // The description is copied out of the embedded bytes into the caller's string.
    description = it->second;
    return true;
}

bool ReadComponentRes(const AnsiString& resName, TComponent* instance) {
    std::string description;
    if (!FindFormResource(resName, description))
        return false;
    TReader reader(std::move(description));
    reader.ReadRootComponent(instance);
    return true;
}

bool InitInheritedComponent(TComponent* instance, TClass rootAncestor) {
    std::vector<TClass> chain;
    // Collects the class and its ancestors up to but excluding rootAncestor; if rootAncestor is no
    // ancestor, the walk goes on up to the root class.
    for (TClass cls = instance->ClassType(); cls && cls != rootAncestor; cls = cls->ClassParent())
        chain.push_back(cls);
    bool found = false;
    BeginGlobalLoading();
    try {
        for (auto cls = chain.rbegin(); cls != chain.rend(); ++cls)
            found = ReadComponentRes((*cls)->ClassName(), instance) || found;
    } catch (...) {
        // On any exception the loading begun is cancelled rather than ended, and the exception
        // passes on.
        CancelGlobalLoading();
        throw;
    }
    EndGlobalLoading();
    return found;
}

// Shared objects opened through the dynamic loader, numbered above the
// platform's own modules.
#include "platform/win/sharedobjects.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"

namespace {

// Handles start here and only grow, so a handle once freed is never handed out again.
constexpr HMODULE firstSharedObject = 0x18000001;

// One opened shared object: the dynamic loader's handle and how many loads answered it, so that it
// leaves the table only after the last free.
struct Loaded {
    void* handle = nullptr;
    int loads = 0;
};

struct SharedObjects {
    std::mutex lock;
    std::map<HMODULE, Loaded> modules;
    HMODULE next = firstSharedObject;
};

SharedObjects& Table() {
    static SharedObjects table;
    return table;
}

bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Names to try in order; for example "dir/foo.dll" gives "dir/foo.dll", "dir/foo.so" and
// "dir/libfoo.so", while a file part already containing ".so" gives only itself.
std::vector<std::string> NameForms(const std::string& name) {
    std::vector<std::string> forms{name};
    const std::size_t slash = name.rfind('/');
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    if (file.find(".so") != std::string::npos) return forms;
    std::string base = name;
    if (EndsWith(base, ".dll") || EndsWith(base, ".DLL")) base.resize(base.size() - 4);
    forms.push_back(base + ".so");
    const std::size_t split = slash == std::string::npos ? 0 : slash + 1;
    if (base.compare(split, 3, "lib") != 0) forms.push_back(base.substr(0, split) + "lib" + base.substr(split) + ".so");
    return forms;
}

}  // namespace

HMODULE LoadSharedObject(const char* name) {
    if (!name || !*name) return 0;
    const std::string file = OsFileName(name);
    std::vector<std::string> forms;
    // A bare name is first tried through the program's folder, ahead of its own forms, which
    // dlopen searches for where the system looks.
    if (file.find('/') == std::string::npos) forms = NameForms(OsFileName(ProgramFolder() + name));
    for (std::string& form : NameForms(file)) forms.push_back(std::move(form));
    void* handle = nullptr;
    // The first form that opens wins; RTLD_NOW resolves every symbol at load, so one that is
    // missing fails here, and RTLD_LOCAL keeps the symbols out of later lookups.
    for (const std::string& form : forms)
        if ((handle = dlopen(form.c_str(), RTLD_NOW | RTLD_LOCAL))) break;
    if (!handle) return 0;
    SharedObjects& table = Table();
    const std::lock_guard guard(table.lock);
    // dlopen answers the same handle for an object already open, so a repeated load finds its
    // earlier entry and shares its number.
    for (auto& [module, loaded] : table.modules) {
        if (loaded.handle != handle) continue;
        ++loaded.loads;
        return module;
    }
    const HMODULE module = table.next++;
    table.modules[module] = Loaded{handle, 1};
    return module;
}

BOOL FreeSharedObject(HMODULE module) {
    SharedObjects& table = Table();
    const std::lock_guard guard(table.lock);
    const auto it = table.modules.find(module);
    if (it == table.modules.end()) return FALSE;
    // Each free closes once, balancing one dlopen; the entry stays until the count reaches zero.
    dlclose(it->second.handle);
    if (--it->second.loads == 0) table.modules.erase(it);
    return TRUE;
}

FARPROC SharedObjectEntry(HMODULE module, const char* name) {
    if (!name) return nullptr;
    SharedObjects& table = Table();
    const std::lock_guard guard(table.lock);
    const auto it = table.modules.find(module);
    if (it == table.modules.end()) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(it->second.handle, name));
}

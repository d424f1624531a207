// The module of Qt PrintSupport, loaded with the first printer asked for.
#include "platform/print/qt/printsupport.h"

#include <atomic>

#include "platform/print/printers.h"
#include "platform/win/screens.h"

const SystemPrintSupport& LoadSystemPrintSupport(const char* module) {
    // Never freed: the devices it makes outlive any one caller.
    const HMODULE library = LoadLibrary(module);
    const auto entry = reinterpret_cast<SystemPrintSupportEntry>(GetProcAddress(library, kSystemPrintSupportEntry));
    const SystemPrintSupport* support = entry ? entry() : nullptr;
    if (!support) throw EPrinter("无法载入打印模块 %s，不能打印。请重新安装本程序。", {AnsiString(module)});
    return *support;
}

const SystemPrintSupport& TheSystemPrintSupport() {
    static std::atomic<const SystemPrintSupport*> loaded = nullptr;
    if (!loaded) loaded = &LoadSystemPrintSupport("serviora_print");
    return *loaded;
}

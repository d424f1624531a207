// The interpreter's memory guard.
#include "script/qm_kpinterpreter_memory.h"

#include <limits>
#include <new>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/memorystatus.h"

namespace {

// Below this a block is taken as it comes: asking the system costs more
// than such a block, and running out of it is what bad_alloc reports.
constexpr double askedFrom = 16.0 * 1024 * 1024;

}  // namespace

void RequireScriptMemory(double bytes) {
    if (bytes < askedFrom) return;
    MEMORYSTATUSEX status;
    if (!GlobalMemoryStatusEx(&status)) return;
    if (bytes > double(status.ullAvailPageFile) || bytes > double(status.ullAvailVirtual)) OutOfMemoryError();
}

void RequireScriptCount(double count) {
    if (count > double(std::numeric_limits<Integer>::max())) OutOfMemoryError();
}

void RequireTextLength(double length) {
    RequireScriptCount(length);
    RequireScriptMemory(length);
}

std::exception_ptr CurrentScriptException() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        try {
            OutOfMemoryError();
        } catch (...) {
            return std::current_exception();
        }
    } catch (...) {
        return std::current_exception();
    }
}

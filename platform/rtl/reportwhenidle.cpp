// The errors kept for the application to report when idle (reportwhenidle.h).
#include "platform/rtl/reportwhenidle.h"

#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/rtl/programlong.h"

namespace {

struct Kept {
    std::mutex mutex;
    std::vector<std::exception_ptr> waiting;
    std::unordered_set<std::string> reported;
};

Kept& TheKept() {
    static ProgramLong<Kept> kept;
    return *kept;
}

}  // namespace

void ReportOnceWhenIdle(const std::string& once, const std::function<std::exception_ptr()>& make) {
    Kept& kept = TheKept();
    {
        std::lock_guard lock(kept.mutex);
        if (!kept.reported.insert(once).second) return;
    }
    // Made outside the lock: describing the error may read what another
    // thread's report needs.
    // An error met while describing it is reported in its place.
    std::exception_ptr error;
    try {
        error = make();
    } catch (...) {
        error = std::current_exception();
    }
    std::lock_guard lock(kept.mutex);
    if (error) kept.waiting.push_back(error);
}

void TakeErrorsToReport(const std::function<void(const std::exception_ptr&)>& report) {
    std::vector<std::exception_ptr> waiting;
    {
        Kept& kept = TheKept();
        std::lock_guard lock(kept.mutex);
        waiting.swap(kept.waiting);
    }
    for (const std::exception_ptr& error : waiting) report(error);
}

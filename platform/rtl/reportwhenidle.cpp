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

std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

}  // namespace

void ReportWhenIdle() {
    const std::exception_ptr error = std::current_exception();
    if (!error) return;
    Kept& kept = TheKept();
    std::lock_guard lock(kept.mutex);
    if (kept.reported.insert(MessageOf(error)).second) kept.waiting.push_back(error);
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

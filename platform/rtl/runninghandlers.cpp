#include "platform/rtl/runninghandlers.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/programlong.h"

namespace {

struct WaitingFree {
    const void* key;
    std::function<bool()> inUse;
    std::function<void()> free;
};

// Kept past the program's end: an object may go after the statics do.
std::vector<WaitingFree>& Waiting() {
    static ProgramLong<std::vector<WaitingFree>> waiting;
    return *waiting;
}

}  // namespace

// Each free taken out before it runs: a free may end other objects, whose
// own waiting frees it forgets, or ask for more.
void TRunningHandler::RunFreesNoLongerWaiting() {
    auto& waiting = Waiting();
    for (;;) {
        const auto ready = std::find_if(waiting.begin(), waiting.end(), [](const WaitingFree& w) { return !w.inUse(); });
        if (ready == waiting.end()) break;
        const std::function<void()> free = std::move(ready->free);
        waiting.erase(ready);
        freesWaiting_ = !waiting.empty();
        free();
    }
    freesWaiting_ = !waiting.empty();
}

bool TRunningHandler::Any(const std::function<bool(const void* object)>& test) {
    for (const TRunningHandler* frame = innermost_; frame; frame = frame->outer_)
        if (frame->object_ && test(frame->object_)) return true;
    return false;
}

bool TRunningHandler::Runs(const void* object) {
    return Any([object](const void* running) { return running == object; });
}

void FreeWhenNoHandlerRuns(const void* key, std::function<bool()> inUse, std::function<void()> free) {
    if (FreeWaits(key)) return;
    if (!inUse()) return free();
    Waiting().push_back({key, std::move(inUse), std::move(free)});
    TRunningHandler::freesWaiting_ = true;
}

void ForgetWaitingFree(const void* key) {
    std::erase_if(Waiting(), [key](const WaitingFree& w) { return w.key == key; });
    TRunningHandler::freesWaiting_ = !Waiting().empty();
}

bool FreeWaits(const void* key) {
    const auto& waiting = Waiting();
    return std::any_of(waiting.begin(), waiting.end(), [key](const WaitingFree& w) { return w.key == key; });
}

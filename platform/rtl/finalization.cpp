// The exit procedures and the units' finalizations (finalization.h).
#include "platform/rtl/finalization.h"

#include <utility>
#include <vector>

#include "platform/rtl/programlong.h"

namespace {

struct Ending {
    std::vector<void (*)()> exitProcs;
    std::vector<void (*)()> finalizations;
    bool started = false;
    bool done = false;
};

// Registered from static initializers as well, and read by an exit handler.
Ending& TheEnding() {
    static ProgramLong<Ending> ending;
    return *ending;
}

// Each step may add steps of its own (a finalization freeing the last user
// of a library); those run too, newest first.
void RunNewestFirst(std::vector<void (*)()>& steps) {
    while (!steps.empty()) {
        void (*step)() = steps.back();
        steps.pop_back();
        step();
    }
}

}  // namespace

void AddExitProc(void (*proc)()) {
    if (!TheEnding().done) TheEnding().exitProcs.push_back(proc);
}

void AddFinalization(void (*step)()) {
    if (!TheEnding().done) TheEnding().finalizations.push_back(step);
}

void FinalizeProgram() {
    Ending& ending = TheEnding();
    if (std::exchange(ending.started, true)) return;
    RunNewestFirst(ending.exitProcs);
    RunNewestFirst(ending.finalizations);
    ending.done = true;
}

#include "fuzz/fuzz_gui.h"

#include <cstdlib>

#include "fuzz/fuzz_target.h"
#include "platform/ui/guiplatform.h"
#include "platform/ui/modalresponder.h"

namespace {

// More dialogs than any one input raises before it is refused.
constexpr int kAnswers = 256;

}  // namespace

void FuzzStartGui() {
    static bool started = false;
    if (started) return;
    started = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    StartGuiLibrary();
}

// The window system is started before the first input, so that the
// fuzzing driver's processes are forked with it running. A target with more
// to start defines its own.
extern "C" [[gnu::weak]] int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartGui();
    return 0;
}

FuzzAnsweredDialogs::FuzzAnsweredDialogs(int result) {
    for (int i = 0; i < kAnswers; ++i) PushModalAnswer({result});
}

FuzzAnsweredDialogs::~FuzzAnsweredDialogs() { ResetModalResponder(); }

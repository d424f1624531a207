#include "fuzz/fuzz_gui.h"

#include <cstdlib>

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

FuzzAnsweredDialogs::FuzzAnsweredDialogs(int result) {
    for (int i = 0; i < kAnswers; ++i) PushModalAnswer({result});
}

FuzzAnsweredDialogs::~FuzzAnsweredDialogs() { ResetModalResponder(); }

// The construction of every object, and the hook told of it.
#include "platform/rtl/object.h"

#include <atomic>

namespace {

// Constant-initialised: objects made while statics are built see no hook.
std::atomic<TInitInstanceHook> initInstanceHook{nullptr};

}  // namespace

TObject::TObject() {
    if (const TInitInstanceHook hook = initInstanceHook.load(std::memory_order_acquire)) hook(this);
}

void SetInitInstanceHook(TInitInstanceHook hook) { initInstanceHook.store(hook, std::memory_order_release); }

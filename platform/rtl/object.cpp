// The construction and destruction of every object, and the hooks told of them.
#include "platform/rtl/object.h"

#include <atomic>

namespace {

// Constant-initialised: objects made while statics are built see no hook.
std::atomic<TInitInstanceHook> initInstanceHook{nullptr};
std::atomic<TFreeInstanceHook> freeInstanceHook{nullptr};

}  // namespace

TObject::TObject() {
    if (const TInitInstanceHook hook = initInstanceHook.load(std::memory_order_acquire)) hook(this);
}

TObject::~TObject() {
    if (!freeNotice_) return;
    if (const TFreeInstanceHook hook = freeInstanceHook.load(std::memory_order_acquire)) hook(this);
}

void SetInitInstanceHook(TInitInstanceHook hook) { initInstanceHook.store(hook, std::memory_order_release); }

void SetFreeInstanceHook(TFreeInstanceHook hook) { freeInstanceHook.store(hook, std::memory_order_release); }

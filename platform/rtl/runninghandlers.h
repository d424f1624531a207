// The objects whose own handlers run on this thread: a window method, a
// message performed on a control, a host call a script made on it. Work run
// inside a nested loop below such a handler (a modal menu, ProcessMessages,
// a timer's command) must not free the object under it: the handler goes on
// with it when that work returns. Such a free waits until no handler of the
// object runs.
#pragma once

#include <functional>

// Notes `object` (its most derived address) as running a handler while the
// frame lives. Frames are a chain through the stack, which nothing frees.
// Inline: a script's every host call takes a frame.
class TRunningHandler {
public:
    explicit TRunningHandler(const void* object) : object_(object), outer_(innermost_) { innermost_ = this; }
    ~TRunningHandler() {
        innermost_ = outer_;
        if (freesWaiting_) RunFreesNoLongerWaiting();
    }
    TRunningHandler(const TRunningHandler&) = delete;
    TRunningHandler& operator=(const TRunningHandler&) = delete;

    // Whether `test` answers true for the object of a frame of this thread.
    static bool Any(const std::function<bool(const void* object)>& test);
    // Whether a handler of `object` (its most derived address) runs.
    static bool Runs(const void* object);

private:
    friend void FreeWhenNoHandlerRuns(const void*, std::function<bool()>, std::function<void()>);
    friend void ForgetWaitingFree(const void*);
    // Runs each waiting free whose object no handler runs any more.
    static void RunFreesNoLongerWaiting();

    // The thread's innermost frame: a plain pointer, which a thread reaches
    // without a guard of its initialisation.
    static inline thread_local const TRunningHandler* innermost_ = nullptr;
    // Whether any free waits, told without a look-up.
    static inline bool freesWaiting_ = false;

    const void* const object_;
    const TRunningHandler* const outer_;
};

// Runs `free` now when `inUse` answers false; else as soon as it does once
// a handler returned. `key` names the waiting free: a second request for a
// key already waiting is dropped.
void FreeWhenNoHandlerRuns(const void* key, std::function<bool()> inUse, std::function<void()> free);
// The object went another way: its waiting free is forgotten.
void ForgetWaitingFree(const void* key);
// Whether a free of `key` waits for a handler to return.
bool FreeWaits(const void* key);

// Deletes `object` now, or once no handler of its own runs. Its destructor
// forgets the waiting free when something else deletes it first.
template <class T>
void DeleteWhenNoHandlerRuns(T* object) {
    const void* self = dynamic_cast<const void*>(object);
    FreeWhenNoHandlerRuns(
        self, [self] { return TRunningHandler::Runs(self); }, [object] { delete object; });
}

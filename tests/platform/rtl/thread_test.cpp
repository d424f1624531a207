/*
 * Checks thread ids, TThread's life cycle, how Synchronize calls and OnTerminate are handed to the
 * main thread, and TCriticalSection. A worker's Synchronize work runs once the main thread calls
 * CheckSynchronize or waits in WaitFor. The callback given to SetWakeMainThread lets the main
 * thread learn that work is queued. LambdaThread runs a callable as Execute so each case can state
 * its body inline.
 */
#include "platform/rtl/thread.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/syncobjs.h"

namespace {

// Each thread's id is the kernel's, whenever it asks, and the main thread's
// is the one the program started on.
TEST(GetCurrentThreadId, AnswersTheKernelsIdOfEachThread) {
    EXPECT_EQ(GetCurrentThreadId(), Cardinal(::gettid()));
    EXPECT_EQ(GetCurrentThreadId(), MainThreadID);
    Cardinal first = 0, second = 0, kernel = 0;
    std::thread other([&] {
        first = GetCurrentThreadId();
        second = GetCurrentThreadId();
        kernel = Cardinal(::gettid());
    });
    other.join();
    EXPECT_EQ(first, kernel);
    EXPECT_EQ(second, kernel);
    EXPECT_NE(first, MainThreadID);
    EXPECT_EQ(GetCurrentThreadId(), MainThreadID);
}

// Runs `body` as its Execute.
class LambdaThread : public TThread {
public:
    explicit LambdaThread(std::function<void(LambdaThread&)> body, bool createSuspended = true,
                          std::atomic<bool>* destroyed = nullptr)
        : TThread(createSuspended), body_(std::move(body)), destroyed_(destroyed) {}
    // Waits only for a thread that runs and does not free itself: WaitFor on a never-started
    // thread raises EThread, and a self-freeing thread must not be joined here.
    ~LambdaThread() override {
        Terminate();
        if (!Suspended() && !FreeOnTerminate()) WaitFor();
        if (destroyed_) *destroyed_ = true;
    }
    using TThread::SetReturnValue;
    using TThread::Synchronize;

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(LambdaThread&)> body_;
    // Optional and not owned; a test reads it to see that a FreeOnTerminate thread deleted itself.
    std::atomic<bool>* destroyed_;
};

TEST(Thread, SynchronizeAndOnTerminateRunOnTheMainThreadThroughCheckSynchronize) {
    std::vector<Cardinal> synchronizedOn;
    LambdaThread thread([&](LambdaThread& self) {
        self.Synchronize([&] { synchronizedOn.push_back(GetCurrentThreadId()); });
        self.SetReturnValue(7);
    });
    Cardinal terminatedOn = 0;
    TObject* sender = nullptr;
    thread.SetOnTerminate([&](TObject* s) {
        terminatedOn = GetCurrentThreadId();
        sender = s;
    });
    std::atomic<int> wakes{0};
    SetWakeMainThread([&] { ++wakes; });

    EXPECT_TRUE(thread.Suspended());
    thread.Start();
    EXPECT_FALSE(thread.Suspended());
    // A thread starts only once; a second Start raises EThread.
    EXPECT_THROW(thread.Start(), EThread);
    while (!thread.Finished()) CheckSynchronize(50);
    // Cleared before wakes, which the callback captures by reference, goes out of scope.
    SetWakeMainThread(nullptr);

    EXPECT_EQ(thread.WaitFor(), 7);
    EXPECT_EQ(synchronizedOn, std::vector<Cardinal>{MainThreadID});
    EXPECT_EQ(terminatedOn, MainThreadID);
    EXPECT_EQ(sender, &thread);
    // One wake for each of the two queued calls.
    EXPECT_EQ(wakes, 2);
    EXPECT_FALSE(CheckSynchronize());
}

TEST(Thread, WaitForOnTheMainThreadServesSynchronize) {
    int calls = 0;
    LambdaThread thread([&](LambdaThread& self) {
        for (int i = 0; i < 3; ++i) self.Synchronize([&] { ++calls; });
    });
    // WaitFor on the main thread serves queued calls while it waits, so all three run before it
    // returns.
    thread.Resume();
    thread.WaitFor();
    EXPECT_EQ(calls, 3);
}

TEST(Thread, ExceptionsReachTheThreadThatCausedThem) {
    bool caughtInThread = false;
    bool terminated = false;
    LambdaThread thread([&](LambdaThread& self) {
        try {
            // An exception thrown inside a synchronized call is rethrown in the worker that made
            // the call. One that escapes Execute is kept as FatalException, and OnTerminate still
            // runs.
            self.Synchronize([] { throw EConvertError("on the main thread"); });
        } catch (const EConvertError&) {
            caughtInThread = true;
        }
        throw std::runtime_error("in Execute");
    });
    thread.SetOnTerminate([&](TObject*) { terminated = true; });
    thread.Start();
    thread.WaitFor();
    EXPECT_TRUE(caughtInThread);
    EXPECT_TRUE(terminated);
    ASSERT_TRUE(thread.FatalException());
    EXPECT_THROW(std::rethrow_exception(thread.FatalException()), std::runtime_error);
}

TEST(Thread, SynchronizeOnTheMainThreadRunsAtOnce) {
    bool ran = false;
    // With a null thread on the main thread, the call runs inline and queues nothing.
    TThread::Synchronize(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(CheckSynchronize());
}

TEST(Thread, FreeOnTerminateDeletesTheThreadAfterOnTerminate) {
    std::atomic<bool> destroyed{false};
    bool terminated = false;
    auto* thread = new LambdaThread([](LambdaThread&) {}, true, &destroyed);
    thread->SetFreeOnTerminate(true);
    thread->SetPriority(tpHigher);
    thread->SetOnTerminate([&](TObject*) { terminated = true; });
    thread->Start();
    // Pumps the queue, where OnTerminate and the self-delete happen, for at most 500 rounds.
    for (int i = 0; i < 500 && !destroyed; ++i) CheckSynchronize(10);
    EXPECT_TRUE(terminated);
    EXPECT_TRUE(destroyed);
}

TEST(Thread, DestroyingARunningThreadTerminatesAndWaits) {
    std::atomic<bool> sawTerminated{false};
    {
        // The thread is created running. At the end of the block the destructor sets Terminated
        // and waits, so the loop ends before the scope closes.
        LambdaThread thread(
            [&](LambdaThread& self) {
                while (!self.Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                sawTerminated = true;
            },
            false);
        thread.AfterConstruction();
        EXPECT_FALSE(thread.Suspended());
    }
    EXPECT_TRUE(sawTerminated);
}

TEST(Thread, MisuseRaisesEThread) {
    LambdaThread never([](LambdaThread&) {});
    EXPECT_THROW(never.WaitFor(), EThread);
    bool raised = false;
    // CheckSynchronize called from a thread other than the main one raises EThread.
    std::thread other([&] {
        try {
            CheckSynchronize();
        } catch (const EThread&) {
            raised = true;
        }
    });
    other.join();
    EXPECT_TRUE(raised);
}

TEST(CriticalSection, IsReentrantAndExcludesOtherThreads) {
    TCriticalSection section;
    // The owner takes the section twice; another thread's TryEnter fails until both Release and
    // Leave have run.
    section.Enter();
    section.Acquire();
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = section.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIt);
    section.Release();
    section.Leave();
    std::thread([&] {
        otherGotIt = section.TryEnter();
        if (otherGotIt) section.Leave();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

TEST(CriticalSection, AScopeHoldsItUntilItEndsEvenByAnException) {
    TCriticalSection section;
    auto otherCanEnter = [&] {
        bool entered = false;
        std::thread([&] {
            entered = section.TryEnter();
            if (entered) section.Leave();
        }).join();
        return entered;
    };
    try {
        // The scope's destructor leaves the section while the throw unwinds.
        CriticalSectionScope scope(section);
        EXPECT_FALSE(otherCanEnter());
        throw Exception("leaving");
    } catch (const Exception&) {
    }
    EXPECT_TRUE(otherCanEnter());
}

}  // namespace

// Starting a thread sets IsMultiThread.
TEST(Thread, StartingAThreadMarksTheProgramMultiThreaded) {
    LambdaThread created([](LambdaThread&) {});
    created.Start();
    created.WaitFor();
    EXPECT_TRUE(IsMultiThread);
}

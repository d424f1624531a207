// Foreign calls under fault guards: the thread's guard is a jump target the
// signal handler returns to, and the handlers are installed for the
// length of the call only.
#include "platform/rtl/foreign_call.h"

#include <dlfcn.h>
#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/rtl/exceptions.h"

namespace {

// A breakpoint (int3) and abort() end the call as a fault does: the
// library gave up, the program has not.
constexpr std::array<int, 6> guardedSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};

// A fault this close below the stack pointer is the call running out of stack.
constexpr std::uintptr_t stackOverflowReach = 64 * 1024;

struct FaultGuard {
    sigjmp_buf jump;
    int signal = 0;
    void* address = nullptr;
    void* instruction = nullptr;
    bool write = false;
    bool stackOverflow = false;
    std::array<struct sigaction, guardedSignals.size()> previous{};
};

thread_local FaultGuard* activeGuard = nullptr;

// The stack the handler runs on: a call that overflowed its own stack
// leaves none for it there. A thread that has one already (set up by its
// host or a sanitizer) keeps it.
class AlternateSignalStack {
public:
    AlternateSignalStack() {
        stack_t current{};
        if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
        memory_ = std::make_unique<char[]>(size);
        stack_t own{};
        own.ss_sp = memory_.get();
        own.ss_size = size;
        if (sigaltstack(&own, nullptr) != 0) memory_.reset();
    }
    ~AlternateSignalStack() {
        if (!memory_) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
    AlternateSignalStack(const AlternateSignalStack&) = delete;
    AlternateSignalStack& operator=(const AlternateSignalStack&) = delete;

private:
    static constexpr std::size_t size = 64 * 1024;
    std::unique_ptr<char[]> memory_;
};

void EnsureAlternateSignalStack() { static thread_local AlternateSignalStack stack; }

// The handlers that were there before any guard: a fault that is no
// guarded call's goes back to them.
std::array<struct sigaction, guardedSignals.size()> handlersBefore{};

void RestoreHandlers(const FaultGuard& guard) {
    for (std::size_t i = 0; i < guardedSignals.size(); ++i) sigaction(guardedSignals[i], &guard.previous[i], nullptr);
}

// Whether the C library aborts on its own diagnosis (a damaged heap, a
// failed assertion), which it leaves where its fatal messages go: memory
// the library damaged is the program's too, so the program ends as it would.
// Looked up before any guarded call: a signal handler may not.
void* const* libraryAbortMessage = nullptr;

bool LibraryDiagnosedAbort() { return libraryAbortMessage && *libraryAbortMessage; }

void OnFault(int signal, siginfo_t* info, void* context) {
    FaultGuard* guard = activeGuard;
    if (!guard || (signal == SIGABRT && LibraryDiagnosedAbort())) {
        // Not the guarded call's: the handler before takes the fault when
        // the instruction runs again.
        for (std::size_t i = 0; i < guardedSignals.size(); ++i)
            if (guardedSignals[i] == signal) sigaction(signal, &handlersBefore[i], nullptr);
        // A breakpoint is not run again: it is handed on as it came.
        if (signal == SIGTRAP) raise(signal);
        return;
    }
    activeGuard = nullptr;
    guard->signal = signal;
    guard->address = info->si_addr;
#if defined(__x86_64__)
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
    guard->instruction = reinterpret_cast<void*>(machine->gregs[REG_RIP]);
    guard->write = (machine->gregs[REG_ERR] & 2) != 0;
    const auto stackPointer = std::uintptr_t(machine->gregs[REG_RSP]);
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    guard->stackOverflow = signal == SIGSEGV && address < stackPointer + stackOverflowReach &&
                           address + stackOverflowReach > stackPointer;
#else
    (void)context;
    guard->instruction = info->si_addr;
#endif
    siglongjmp(guard->jump, 1);
}

AnsiString AddressText(const void* address) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", address);
    return text;
}

}  // namespace

std::intptr_t CallForeignCode(std::intptr_t (*call)(void* context), void* context) {
    EnsureAlternateSignalStack();
    static const bool abortMessageFound = [] {
        libraryAbortMessage = static_cast<void* const*>(dlsym(RTLD_DEFAULT, "__abort_msg"));
        return libraryAbortMessage != nullptr;
    }();
    (void)abortMessageFound;
    FaultGuard guard;
    FaultGuard* const outer = activeGuard;
    struct sigaction handler {};
    handler.sa_sigaction = OnFault;
    handler.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&handler.sa_mask);
    for (std::size_t i = 0; i < guardedSignals.size(); ++i) {
        sigaction(guardedSignals[i], &handler, &guard.previous[i]);
        if (guard.previous[i].sa_sigaction != OnFault) handlersBefore[i] = guard.previous[i];
    }
    if (sigsetjmp(guard.jump, 1) == 0) {
        activeGuard = &guard;
        const std::intptr_t result = call(context);
        activeGuard = outer;
        RestoreHandlers(guard);
        return result;
    }
    activeGuard = outer;
    RestoreHandlers(guard);
    if (guard.signal == SIGFPE) throw EDivByZero("Division by zero");
    if (guard.signal == SIGILL) throw EPrivilege("Privileged instruction");
    if (guard.signal == SIGTRAP) throw EExternalException("External exception 80000003");
    if (guard.signal == SIGABRT) throw EExternalException("Abnormal program termination");
    if (guard.stackOverflow) throw EStackOverflow("Stack overflow");
    throw EAccessViolation("Access violation at address " + AddressText(guard.instruction) + ". " +
                           (guard.write ? "Write" : "Read") + " of address " + AddressText(guard.address));
}

// A shared object that the script tests call through external declarations.
#include <csignal>
#include <cstdlib>

#include <unistd.h>

extern "C" {

int ScriptExtScale(int value, int factor) { return value * factor; }

void ScriptExtBump(int* counter) { *counter += 1; }

// Reads through the pointer it is given, as a library given a bad one does.
int ScriptExtRead(int address) {
    volatile int* volatile pointer = reinterpret_cast<int*>(static_cast<long>(address));
    return *pointer;
}

// Executes an instruction the processor refuses, as a library built for
// another processor does.
int ScriptExtIllegal(int) { __builtin_trap(); }

// Stops at a breakpoint, as a library built for debugging does.
int ScriptExtBreak(int) {
    __asm__ volatile("int3");
    return 1;
}

// Gives up, as a library that finds itself in a state it cannot go on from does.
int ScriptExtAbort(int) { abort(); }

// Writes to a pipe whose reader went, as a device library on a socket whose
// peer closed does: the write's result.
int ScriptExtWriteToClosedPipe(int) {
    int ends[2];
    if (pipe(ends) != 0) return -2;
    close(ends[0]);
    const int written = static_cast<int>(write(ends[1], "x", 1));
    close(ends[1]);
    return written;
}

// Raises a signal the system sends a failing call (a refused system call,
// a file past its size limit), then goes on.
int ScriptExtRaise(int signal) {
    raise(signal);
    return signal;
}

// Never reached: it keeps the recursion below from being seen as endless.
volatile int scriptExtStopDepth = -1;

// Recurses until the stack runs out, as a library whose recursion never ends does.
int ScriptExtRecurse(int depth) {
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (depth == scriptExtStopDepth) return 0;
    return ScriptExtRecurse(depth + 1) + frame[0];
}

}

// The end of the program, in the order the class library ends one: first
// the exit procedures (the application frees its forms and data modules
// there), then the units' finalizations. Each list runs newest first, so a
// library finalizes before the ones it was started on top of, and the
// window system and the painting library go last.
//
// The end runs inside main, from the ProgramEnd that main holds: every
// function-level static is still there, and nothing of ours is left for
// the static destructors. A program that ends through exit() instead gets
// it from the painting library's exit handler.
#pragma once

void AddExitProc(void (*proc)());
void AddFinalization(void (*step)());

// Runs the exit procedures and then the finalizations, once; later calls
// do nothing. What is added after it ran is never run.
void FinalizeProgram();

// Held at the top of main: the program ends when main returns, by
// whichever path.
class ProgramEnd {
public:
    ProgramEnd() = default;
    ~ProgramEnd() { FinalizeProgram(); }
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;
};

// One rule for every road by which an object goes (a script's Free, a
// Release, a Close that answers caFree, a message loop handling a pending
// release): an object goes once, when nothing holds it. A handler running
// in it or in what it owns holds it, and so does a modal loop on it or on a
// form it owns (ShowModal runs as a handler of its form); its own
// destruction, once begun, holds it; so does the program while it keeps it.
#pragma once

class TObject;

enum class THold {
    None,
    Kept,     // the program keeps it (or a part of it) for a while
    Going,    // its destruction runs: that destruction frees it
    Running,  // a handler or a modal loop runs in it or in what it owns
};

// What holds `object` now; a free meets the first of: kept, going, running.
THold HoldOn(const TObject* object);

// Raises EInvalidOperation, telling what holds it, when anything does.
void RefuseFreeWhileHeld(const TObject* object);

// Whether freeing `container` frees `object`: it is the object, or its
// owner or parent, or theirs.
bool FreeingFrees(const TObject* container, const TObject* object);

// Objects the program reaches while it runs (the application object and the
// screen always; a report's dialog form, a build's progress window while it
// works): nothing else frees them. The note ends with the object.
void KeepWhileProgramRuns(const TObject* object);
void ForgetKeptWhileProgramRuns(const TObject* object);

// Replacing files and folders whole where the file system allows it, and
// what a save does where it does not (fileutils.cpp).
#pragma once

#include <functional>

#include "platform/rtl/types.h"

// Replaces the folder `folder` (or makes it) with one `fill` writes whole:
// `fill` is handed a new temporary folder beside it to write the files
// into, and only once it returns is that folder put in the place of
// `folder` and the old one removed, so a set of files is the old one or
// the new one, never a mix. When `fill` raises (a full disk), the exception
// passes on and the temporary folder goes; `folder` stays as it was. False
// with errno set when the temporary folder cannot be made or put in place.
// `settle`, when given, runs once the new folder stands in place while the
// old one is still kept (a file that goes with the folder is put in place
// there): when it raises, the old folder is put back, the new one goes and
// the exception passes on.
bool ReplaceFolder(const AnsiString& folder, const std::function<void(const AnsiString& temporary)>& fill,
                   const std::function<void()>& settle = {});

// Removes the temporary files that replacing `name` (WriteFileAtomically,
// WritePrivateFileAtomically, CopyFile) left beside it, or beside the file
// it links to, in processes that have ended: what a run killed before its
// rename left there. A temporary file of a process still running, one made
// for another name, and every other file stay. Answers how many went.
int RemoveAbandonedReplacements(const AnsiString& name);

// Whether a save over `name` can only write the file in place: the file
// exists and may be written, but no temporary file can be made beside it
// (a shared folder where the user may change files, not create them), so
// it cannot be replaced whole.
bool OnlyWritableInPlace(const AnsiString& name);

// For its life, a save on this thread over a file OnlyWritableInPlace
// writes the file in place, as the user agreed: a save that fails halfway
// (a full disk) then leaves it cut.
class TWriteInPlaceScope {
public:
    TWriteInPlaceScope();
    ~TWriteInPlaceScope();
    TWriteInPlaceScope(const TWriteInPlaceScope&) = delete;
    TWriteInPlaceScope& operator=(const TWriteInPlaceScope&) = delete;

private:
    bool outer_;
};

// Whether a save over `name` on this thread writes the file in place: it is
// OnlyWritableInPlace and a TWriteInPlaceScope is open.
bool SaveWritesInPlace(const AnsiString& name);

// Each step that changes the disk while a new file takes an old one's
// place (syncing it, clearing its way, linking, renaming, syncing the
// folder) first calls the landing-step hook, when one is set: a test stops
// the process there to see that no instant leaves anything but the old
// file or the new one whole. One hook at a time; nullptr removes it.
using TLandingStepHook = void (*)();
void SetLandingStepHook(TLandingStepHook hook);
void LandingStep();

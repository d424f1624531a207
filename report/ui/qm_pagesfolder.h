// The folder an HTML set's pages go into beside its frameset. The set
// replaces only a folder it made itself for the same frameset, holding
// nothing but the files it wrote there as it wrote them: a mark in the
// folder names the frameset and each file with its size and checksum. Any
// other folder of the name (a browser's, the clerk's, another frameset's,
// or one the clerk has put files into since) stays as it is, and the set
// takes the next free name.
#pragma once

#include "platform/rtl/types.h"

// The pages folder for the frameset `fileName` whose name without its kind
// of file is `baseName`: `baseName`_files, else `baseName`(2)_files, (3)...,
// the first that is free or the frameset's own. Raises EFCreateError when
// none of them is.
AnsiString PagesFolderOf(const AnsiString& fileName, const AnsiString& baseName);

// Marks the folder `folder`, holding the pages just written, as the
// frameset `fileName`'s own.
void MarkPagesFolder(const AnsiString& folder, const AnsiString& fileName);

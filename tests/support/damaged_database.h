// A database file damaged the way a failing disk or a stray write leaves
// it: one page of a table or an index overwritten in place, while the
// header, the schema and the other objects still read.
#pragma once

#include "platform/rtl/types.h"

// Overwrites the root page of the table or index `name` in `databaseFile`
// with noise, and counts a change in the file's header as any writer does,
// so a connection that has the file open reads its pages afresh at its
// next statement.
void DamageRootPageInPlace(const AnsiString& databaseFile, const AnsiString& name);

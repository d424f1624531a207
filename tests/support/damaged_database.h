// A database file damaged the way a failing disk or a stray write leaves
// it: one page of a table or an index overwritten in place, while the
// header, the schema and the other objects still read.
#pragma once

#include "platform/rtl/types.h"

// Overwrites the root page of the table or index `name` in `databaseFile`
// with noise. No
// connection may hold the file's pages cached across the call.
void DamageRootPageInPlace(const AnsiString& databaseFile, const AnsiString& name);

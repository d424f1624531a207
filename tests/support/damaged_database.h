// A database file damaged the way a failing disk or a stray write leaves
// it: one index page overwritten in place, while the header, the schema and
// the tables still read.
#pragma once

#include "platform/rtl/types.h"

// Overwrites the root page of `index` in `databaseFile` with noise. No
// connection may hold the file's pages cached across the call.
void DamageIndexPageInPlace(const AnsiString& databaseFile, const AnsiString& index);

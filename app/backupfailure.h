// What the clerk is told of a backup that was not made.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"

// Why the backup into `backupFile` failed with `failure`, and what to do,
// in the clerk's words.
AnsiString BackupFailureReason(const Exception& failure, const AnsiString& backupFile);

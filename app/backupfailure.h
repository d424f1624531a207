// What the clerk is told of a backup that was not made.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"

// Whether the clerk chose the backup's name (数据备份) or the program did
// (the exit's automatic backup).
enum class BackupName { Chosen, Automatic };

// Why the backup into `backupFile` failed with `failure`, and what to do,
// in the clerk's words.
AnsiString BackupFailureReason(const Exception& failure, const AnsiString& backupFile, BackupName kind);

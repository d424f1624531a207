// The shop's data files at the start of a run. The database, its backups
// and the settings hold customers' names and telephone numbers and the
// operators' passwords, so they are kept from the machine's other users:
// the database/ and backup/ folders are the owner's alone (0700), the files
// in them and myini.ini too (0600), tightened when found open to others.
// A backup is private wherever the clerk saves it; what else he saves
// elsewhere (exports, PDF files) gets the user's own umask. What a run killed midway left behind (a
// restore's staged copy, temporary files of an interrupted save) is
// removed.
#pragma once

#include "platform/rtl/types.h"

void PrepareShopDataFiles();

// A backup the clerk writes where he chooses (数据备份), noted beside the
// database while it is written: a run killed meanwhile leaves a whole copy
// of the database as the backup's temporary file in that folder, which the
// next start removes, as does the next backup to that name; nothing else
// there is touched.
class BackupUnderWay {
public:
    explicit BackupUnderWay(const AnsiString& backupFile);
    ~BackupUnderWay();
    BackupUnderWay(const BackupUnderWay&) = delete;
    BackupUnderWay& operator=(const BackupUnderWay&) = delete;
};
// A file the program wrote: made the owner's alone when it lies in the
// database/ or backup/ folder.
void KeepShopDataPrivate(const AnsiString& file);

// Protecting and tidying the program folder's data files.
#include "app/shopdatafiles.h"

#include "app/databasefile.h"
#include "app/programfolder.h"
#include "platform/rtl/filelinks.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/filereplacement.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/privatefiles.h"

namespace {

// Whether `entry` is a symbolic link leading out of its folder: to a file
// that is none of the shop's, the database's own link aside, whose file is
// the shop's wherever it lies.
bool LeadsToAnotherFile(const AnsiString& folder, const AnsiString& entry) {
    return ExpandFileName(entry) != ExpandFileName(DatabaseFileName()) &&
           ResolvedFileName(entry) != IncludeTrailingPathDelimiter(ResolvedFileName(folder)) + ExtractFileName(entry);
}

void MakeFolderPrivate(const AnsiString& folder) {
    MakePrivate(folder);
    TSearchRec rec;
    if (FindFirst(IncludeTrailingPathDelimiter(folder) + "*", faHidden, rec) != 0) return;
    do {
        const AnsiString entry = IncludeTrailingPathDelimiter(folder) + rec.Name;
        if (!LeadsToAnotherFile(folder, entry)) MakePrivate(entry);
    } while (FindNext(rec) == 0);
    FindClose(rec);
}

// Where the backup under way is noted: the name of the file it writes.
AnsiString BackupNoteName() { return DatabaseFileName() + ".backing-up"; }

// What a backup cut short by a killed run left where the note says.
void RemoveWhatAKilledBackupLeft() {
    AnsiString backupFile;
    if (!ReadFileBytes(BackupNoteName(), backupFile)) return;
    RemoveAbandonedReplacements(backupFile);
    DeleteFile(BackupNoteName());
}

}  // namespace

BackupUnderWay::BackupUnderWay(const AnsiString& backupFile) {
    RemoveAbandonedReplacements(backupFile);
    // Without the note (a database folder that cannot be written) the
    // backup is made all the same.
    WritePrivateFileAtomically(BackupNoteName(), [&](const ByteSink& sink) { return sink(backupFile); });
}

BackupUnderWay::~BackupUnderWay() { DeleteFile(BackupNoteName()); }

void PrepareShopDataFiles() {
    // An ini that does not exist yet is made now, empty and private, so that
    // the first setting saved keeps that mode (a save keeps the file's own).
    if (!FileExists(SettingsFileName())) WriteFileAtomically(SettingsFileName(), "");
    RemoveAbandonedRestoreFiles(DatabaseFileName());
    RemoveWhatAKilledBackupLeft();
    RemoveAbandonedTemporaryFiles(AppFolder());
    RemoveAbandonedTemporaryFiles(AppFolder() + "backup");
    MakeFolderPrivate(AppFolder() + "database");
    MakeFolderPrivate(AppFolder() + "backup");
    MakePrivate(SettingsFileName());
}

void KeepShopDataPrivate(const AnsiString& file) {
    const AnsiString folder = ExpandFileName(ExtractFileDir(NormalizePathDelimiters(file)));
    for (const char* own : {"database", "backup"})
        if (folder == ExpandFileName(AppFolder() + own)) MakePrivate(file);
}

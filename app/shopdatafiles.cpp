// Protecting and tidying the program folder's data files.
#include "app/shopdatafiles.h"

#include "app/databasefile.h"
#include "app/programfolder.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/privatefiles.h"

namespace {

void MakeFolderPrivate(const AnsiString& folder) {
    MakePrivate(folder);
    TSearchRec rec;
    if (FindFirst(IncludeTrailingPathDelimiter(folder) + "*", faHidden, rec) != 0) return;
    do {
        MakePrivate(IncludeTrailingPathDelimiter(folder) + rec.Name);
    } while (FindNext(rec) == 0);
    FindClose(rec);
}

}  // namespace

void PrepareShopDataFiles() {
    // An ini that does not exist yet is made now, empty and private, so that
    // the first setting saved keeps that mode (a save keeps the file's own).
    if (!FileExists(SettingsFileName())) WriteFileAtomically(SettingsFileName(), "");
    RemoveAbandonedRestoreFiles(DatabaseFileName());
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

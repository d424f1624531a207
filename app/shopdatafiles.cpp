// Protecting and tidying the program folder's data files.
#include "app/shopdatafiles.h"

#include "app/databasefile.h"
#include "app/programfolder.h"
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
    KeepNewFilesPrivate();
    RemoveAbandonedRestoreFiles(DatabaseFileName());
    RemoveAbandonedTemporaryFiles(AppFolder());
    RemoveAbandonedTemporaryFiles(AppFolder() + "backup");
    MakeFolderPrivate(AppFolder() + "database");
    MakeFolderPrivate(AppFolder() + "backup");
    MakePrivate(SettingsFileName());
}

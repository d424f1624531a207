// Restoring the database from a backup, and the initialisation statements.
#include "app/databasefile.h"

#include <stdexcept>

#include "app/transaction.h"
#include "platform/data/database_backup.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "app/schema/create_database.h"

namespace {

// The database built from a backup, beside the database file, removed when
// it goes out of scope, whether or not it was installed.
AnsiString StagedFileName(const AnsiString& databaseFile) { return databaseFile + ".restoring"; }

class StagedFile {
public:
    explicit StagedFile(const AnsiString& databaseFile) : name_(StagedFileName(databaseFile)) {}
    ~StagedFile() { DeleteFile(name_); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const AnsiString& Name() const { return name_; }

private:
    AnsiString name_;
};

}  // namespace

bool RestoreDatabaseFile(TADOConnection& connection, const AnsiString& backupFile) {
    const AnsiString databaseFile = connection.DataSource();
    StagedFile staged(databaseFile);
    try {
        // A backup is a file from outside: what is installed is a file the
        // program built itself, holding only the backup's rows.
        serviora::CopyApplicationDatabase(OsFileName(backupFile), OsFileName(staged.Name()));
    } catch (const std::runtime_error&) {
        return false;
    }
    // A start that could not open the damaged database restores with the
    // connection closed, and must not try that file again.
    const bool wasOpen = connection.Connected();
    connection.Close();
    // A journal can be left only by a crash on a file no connection could
    // open since: it belongs to nothing worth keeping.
    if (DiscardLeftoverJournal(databaseFile) && CopyFile(staged.Name(), databaseFile, false)) return true;
    if (wasOpen) connection.Open();
    return false;
}

void RemoveAbandonedRestoreFiles(const AnsiString& databaseFile) {
    DeleteFile(StagedFileName(databaseFile));
    RemoveAbandonedTemporaryFiles(ExtractFilePath(databaseFile));
}

void InitialiseDatabase(TADOQuery& query) {
    const char* const statements[] = {
        "delete  from 备用机库 ",
        "delete  from 领用记录 ",
        "delete  from 流水记录 ",
        "delete  from 权限清单 ",
        "delete  from 操作员 ",
        "insert into 操作员([操作员],[姓名])values('0001','系统管理员')",
    };
    RunTransaction(query.Connection(), [&] {
        for (const char* statement : statements) {
            query.SQL()->SetText(statement);
            query.ExecSQL();
            query.Close();
        }
    });
}

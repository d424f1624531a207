// Restoring the database from a backup, and the initialisation statements.
#include "app/databasefile.h"

#include <cerrno>
#include <system_error>

#include "app/databaselock.h"
#include "app/transaction.h"
#include "platform/data/database_backup.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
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

const char kDiskFull[] = "磁盘已满，请清理磁盘空间后重试。";
const char kHeldByAnother[] =
    "数据库正被其他程序打开（它把最近保存的数据记在数据库旁边的日志文件中），现在恢复，这些日志以后会写进恢复的数据库而把它损坏。"
    "请先关闭其他正在使用数据库的程序，然后重试。";

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

// The backup is staged in the database's folder: a folder missing that
// could not be made (a link to a folder gone, a file in its place) or one
// that cannot be written is the reason, whatever the backup holds. Empty
// when the folder is there to be written.
AnsiString FolderFailure(const AnsiString& databaseFile) {
    const AnsiString folder = ExtractFileDir(databaseFile);
    if (!DirectoryExists(folder)) return "数据库文件夹“" + folder + "”不存在，也无法创建。请检查软件目录下的 database 文件夹。";
    if (FileGetAttr(folder) & faReadOnly) return "数据库文件夹“" + folder + "”无法写入。请检查它的写入权限。";
    return {};
}

// Why the backup could not be staged, in the clerk's words.
AnsiString StagingFailure(const serviora::DatabaseSetupError& e, const AnsiString& backupFile,
                          const AnsiString& databaseFile) {
    using Cause = serviora::DatabaseSetupError::Cause;
    switch (e.cause()) {
    case Cause::NotTheApplications: return "所选文件不是本软件的备份文件。";
    case Cause::NotAFile:
        return "所选的“" + ExtractFileName(backupFile) + "”不是普通文件（而是文件夹、设备或管道等），不是备份文件。";
    case Cause::JournalNotAFile:
        return "所选备份旁边的“" + ExtractFileName(backupFile) +
               "-journal”不是普通文件（而是文件夹、设备或管道等），无法确认备份是否完整。请选择另一个备份文件。";
    case Cause::Damaged: return "所选的备份文件已损坏。";
    case Cause::NobodyMayRestore:
        return "所选的备份中没有能登陆并恢复数据的操作员（系统管理员或有“数据库恢复”权限的操作员），恢复后将无人能登陆。";
    case Cause::DiskFull: return kDiskFull;
    case Cause::Other: break;
    }
    const AnsiString folderFailure = FolderFailure(databaseFile);
    if (!folderFailure.empty()) return folderFailure;
    // A journal beside it: the file was copied while a save was being
    // written into it, and is whole only with the journal played back, which
    // the backup, never changed, cannot have.
    if (FileExists(backupFile + "-journal"))
        return "所选的备份文件是在保存数据的过程中复制的（它旁边还有未完成的“" + ExtractFileName(backupFile) +
               "-journal”文件），不是一份完整的备份。请选择另一个备份文件。";
    return "无法读取所选的备份文件，请检查它能否打开。";
}

// Why the database's lock file could not be made, when nothing holds it.
AnsiString LockFailure(const AnsiString& databaseFile) {
    const AnsiString folderFailure = FolderFailure(databaseFile);
    if (!folderFailure.empty()) return folderFailure;
    return "无法建立数据库的锁文件“" + ExtractFileName(databaseFile) +
           ".lock”，无法确认没有其他程序在使用数据库。请检查软件目录下 database 文件夹中这个文件的写入权限。";
}

AnsiString SystemFailure(int error, const AnsiString& databaseFile) {
    if (IsDiskFull(error)) return kDiskFull;
    const AnsiString folderFailure = FolderFailure(databaseFile);
    if (!folderFailure.empty()) return folderFailure;
    return "无法写入数据库文件（" + SysErrorMessage(error) + "）。";
}

}  // namespace

RestoreResult RestoreDatabaseFile(TADOConnection& connection, const AnsiString& backupFile) {
    const AnsiString databaseFile = connection.DataSource();
    StagedFile staged(databaseFile);
    try {
        // A backup is a file from outside: what is installed is a file the
        // program built itself, holding only the backup's rows.
        serviora::CopyApplicationDatabase(OsFileName(backupFile), OsFileName(staged.Name()));
    } catch (const serviora::DatabaseSetupError& e) {
        return {false, StagingFailure(e, backupFile, databaseFile)};
    } catch (const std::system_error& e) {
        return {false, SystemFailure(e.code().value(), databaseFile)};
    }
    // Whatever happened since the start, the file is replaced only by the
    // program that holds the database now.
    switch (TakeDatabaseLock(databaseFile)) {
    case DatabaseLock::Held: break;
    case DatabaseLock::HeldElsewhere: return {false, "数据库正被本软件的另一个副本或其他程序占用。请关闭它后重试。"};
    case DatabaseLock::Unavailable: return {false, LockFailure(databaseFile)};
    }
    // Another program may have put the database under write-ahead logging:
    // while it has it open, its log would be played into the restored file
    // once it ends, which damages it; so the restore waits for it to end.
    // Else the log's commits move into the file being replaced and the log
    // goes with it.
    if (connection.Connected() && !connection.Database().LeaveWriteAheadLog()) return {false, kHeldByAnother};
    // A journal can be left only by a crash on a file no connection could
    // open since: it belongs to nothing worth keeping. The connection stays
    // on the file it serves until the backup stands in its place: a
    // restore that fails (a disk with room for one copy of the backup, not
    // two) leaves the run on that file, even one whose name was deleted or
    // given to another file meanwhile, which opening the name again would
    // lose.
    switch (DiscardLeftoverJournals(databaseFile)) {
    case LeftoverJournals::Discarded: break;
    case LeftoverJournals::HeldElsewhere: return {false, kHeldByAnother};
    case LeftoverJournals::NotRemoved: return {false, SystemFailure(errno, databaseFile)};
    }
    if (!CopyFile(staged.Name(), databaseFile, false)) return {false, SystemFailure(errno, databaseFile)};
    connection.Close();
    return {true, {}};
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

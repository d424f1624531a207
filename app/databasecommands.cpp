// The restore and initialisation commands of the main window.
#include "app/databasecommands.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string_view>
#include <vector>

#include "app/databasefile.h"
#include "app/databasetrouble.h"
#include "platform/data/database_backup.h"
#include "platform/data/database_errors.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/privatefiles.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"

namespace {

const char kCannotConnect[] = "无法连接到指定的数据库！";
const char kDamagedFile[] = "数据库文件已损坏，";
const char kRestoreAdvice[] = "接下来可以用“数据恢复”从备份中恢复数据。";

AnsiString DamagedCopyName(const AnsiString& databaseFile, int n) {
    return databaseFile + ".damaged" + (n == 1 ? AnsiString() : "-" + IntToStr(n));
}

// The bytes of the database the connection serves, a piece at a time:
// through the open connection, whatever became of the file's name since
// (deleted, given to another file), else from the file at that name.
using DatabaseBytes = std::function<bool(const ByteSink&)>;

// The bytes of the file `name` as they lie on the disk.
DatabaseBytes FileBytes(const AnsiString& name) {
    return [name](const ByteSink& sink) {
        const Integer file = FileOpen(name, fmOpenRead | fmShareDenyNone);
        if (file < 0) return false;
        std::vector<char> piece(1 << 16);
        Integer read = 0;
        while ((read = FileRead(file, piece.data(), Integer(piece.size()))) > 0 &&
               sink(std::string_view(piece.data(), std::size_t(read)))) {
        }
        FileClose(file);
        return read == 0;
    };
}

DatabaseBytes ServedBytes(TADOConnection& connection) {
    if (connection.Connected())
        return [&connection](const ByteSink& sink) { return connection.Database().ReadFile(sink); };
    return FileBytes(connection.DataSource());
}

// Whether the file `name` holds exactly the bytes `bytes` hands out.
bool SameBytes(const DatabaseBytes& bytes, const AnsiString& name) {
    const Integer file = FileOpen(name, fmOpenRead | fmShareDenyNone);
    if (file < 0) return false;
    std::vector<char> other;
    const bool same = bytes([&](std::string_view piece) {
        other.resize(piece.size());
        return FileRead(file, other.data(), Integer(piece.size())) == Integer(piece.size()) &&
               std::equal(piece.begin(), piece.end(), other.begin());
    }) && FileRead(file, other.data(), 1) == 0;
    FileClose(file);
    return same;
}

// The note beside the database that its file was found damaged and is
// still the one in use: it holds the name of the copy kept of it (empty
// when none could be). It goes when a restore puts a sound file in place,
// or a start finds the file sound again.
AnsiString DamageNoteName(const AnsiString& databaseFile) { return databaseFile + ".damage-found"; }

// The copy the note names, when it is there: this damage's own.
AnsiString NotedCopy(const AnsiString& databaseFile) {
    std::string name;
    if (!ReadFileBytes(DamageNoteName(databaseFile), name) || name.empty() || name.find('/') != std::string::npos)
        return {};
    const AnsiString copy = ExtractFilePath(databaseFile) + name;
    return FileExists(copy) ? copy : AnsiString();
}

// The copy of the file as it is now, kept beside the first copy `first` of
// a damage already noted.
AnsiString LatestCopyName(const AnsiString& first) { return first + "-latest"; }

// Keeps a copy of the damaged database the connection serves (through the
// connection while it is open). A new damage takes the first free name of
// database.mdb.damaged, database.mdb.damaged-2, ..., so an earlier
// incident's copy, which may hold work no backup has, is never replaced; when
// the newest copy holds these very bytes (a start again on a file left as it
// was), it is the copy. The damage is noted with the copy's name. A damage
// already noted keeps its first copy as it is: what the shop saved since
// into the damaged file can have spread the damage (a page both listed free
// and in use is written over), so the file may no longer read what the first
// copy does. The file as it is now, with all saved since, goes into one more
// copy beside it, replaced each time. Answers the name kept, or empty with
// errno telling why nothing was.
AnsiString KeepDamagedCopy(TADOConnection& connection) {
    const AnsiString databaseFile = connection.DataSource();
    const DatabaseBytes bytes = ServedBytes(connection);
    const AnsiString first = NotedCopy(databaseFile);
    AnsiString kept = first;
    bool written = !first.empty() && SameBytes(bytes, first);
    if (!first.empty() && !written) kept = LatestCopyName(first);
    if (first.empty()) {
        int n = 1;
        // Nor where an earlier copy's log stayed: opening a copy there would
        // play that log into it.
        while (FileExists(DamagedCopyName(databaseFile, n)) || FileExists(DamagedCopyName(databaseFile, n) + "-wal")) ++n;
        written = n > 1 && SameBytes(bytes, DamagedCopyName(databaseFile, n - 1));
        kept = DamagedCopyName(databaseFile, written ? n - 1 : n);
    }
    // A copy replaced (the latest one) loses its log first: left beside the
    // new copy by a kill before it goes, the log would be played into it.
    if (!written && !kept.empty() && FileExists(kept)) {
        const LeftoverJournals journals = DiscardLeftoverJournals(kept);
        if (journals == LeftoverJournals::HeldElsewhere) errno = ETXTBSY;
        if (journals != LeftoverJournals::Discarded) kept.clear();
    }
    if (!written && !kept.empty() && !WritePrivateFileAtomically(kept, bytes)) kept.clear();
    int error = errno;
    // Under write-ahead logging (another program may have switched the file
    // to it) the latest commits sit in the log beside the file: the copy
    // keeps them in a log of its own, where opening the copy finds them.
    const AnsiString log = databaseFile + "-wal";
    if (!kept.empty() && FileExists(log)) {
        if (!WritePrivateFileAtomically(kept + "-wal", FileBytes(log))) {
            error = errno;
            kept.clear();
        }
    }
    const AnsiString noted = first.empty() ? kept : first;
    const std::string name = noted.empty() ? std::string() : std::string(ExtractFileName(noted));
    WritePrivateFileAtomically(DamageNoteName(databaseFile), [&](const ByteSink& sink) { return sink(name); });
    errno = error;
    return kept;
}

// Why a copy could not be kept, in the clerk's words.
AnsiString CopyFailure(int error) {
    if (error == ENOSPC || error == EDQUOT) return "磁盘已满，无法另存一份。";
    if (error == EACCES || error == EPERM || error == EROFS) return "数据库文件夹无法写入，无法另存一份。";
    return "无法另存一份。";
}

// What the clerk is told of the copy KeepDamagedCopy kept as `kept` of the
// database `databaseFile`, and of the damage's first copy when that is
// another, or, when `kept` is empty, of why none was.
AnsiString CopyKept(const AnsiString& databaseFile, const AnsiString& kept, int error) {
    if (kept.empty()) return CopyFailure(error);
    const AnsiString first = NotedCopy(databaseFile);
    if (first.empty() || first == kept) return "已另存一份为“" + ExtractFileName(kept) + "”。";
    return "已另存一份为“" + ExtractFileName(kept) + "”，最初发现损坏时的一份仍在“" + ExtractFileName(first) + "”。";
}

// The way back's copy and restore: the copy kept, the connection closed, the
// clerk told `what` is wrong and which copy was kept, or why none was;
// the copy never stands between him and the restore.
void KeepAndOfferRestore(TADOConnection& connection, const AnsiString& what,
                         const std::function<AnsiString()>& chooseBackup) {
    const AnsiString kept = KeepDamagedCopy(connection);
    const int error = errno;
    connection.Close();
    Application->MessageBox(what + CopyKept(connection.DataSource(), kept, error) + kRestoreAdvice, "错误", MB_ICONERROR);
    RestoreDatabaseCommand(connection, chooseBackup);
}

bool IsLackOfAccess(const Exception& e) {
    return dynamic_cast<const EDatabaseLocked*>(&e) || dynamic_cast<const EDatabaseReadOnly*>(&e) ||
           dynamic_cast<const EDatabaseFull*>(&e);
}

}  // namespace

void RestoreDatabaseCommand(TADOConnection& connection, const std::function<AnsiString()>& chooseBackup) {
    if (Application->MessageBox("数据库恢复将要覆盖原来数据库中所有的数据，继续吗？", "数据恢复",
                                MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    const AnsiString backup = chooseBackup();
    if (backup.empty()) return;
    // The restore overwrites the file; whatever may still be read from a
    // damaged one survives in the copy. The way back keeps its copy before
    // it comes here, with the connection closed.
    if (connection.Connected() && !connection.Database().PassesIntegrityCheck()) {
        const AnsiString kept = KeepDamagedCopy(connection);
        const int error = errno;
        Application->MessageBox(AnsiString(kDamagedFile) + CopyKept(connection.DataSource(), kept, error), "提示", MB_ICONINFORMATION);
    }
    RestoreResult result;
    try {
        result = RestoreDatabaseFile(connection, backup);
    } catch (const Exception& e) {
        result.reason = e.Message();
    }
    if (!result) {
        Application->MessageBox("恢复数据失败，请重试！!" + result.reason, "错误", MB_ICONERROR);
        return;
    }
    DeleteFile(DamageNoteName(connection.DataSource()));
    Application->MessageBox("恢复数据成功！请重新启动软件！", "提示", MB_ICONINFORMATION);
    Application->Terminate();
}

void KnownDamageCommand(TADOConnection& connection, const std::function<AnsiString()>& chooseBackup) {
    const AnsiString databaseFile = connection.DataSource();
    if (!FileExists(DamageNoteName(databaseFile))) return;
    if (connection.Database().PassesIntegrityCheck()) {
        DeleteFile(DamageNoteName(databaseFile));
        return;
    }
    KeepAndOfferRestore(connection,
                        AnsiString(kDamagedFile) +
                            "上次使用时已经发现，至今没有恢复。损坏期间退出时不再自动备份，以免覆盖完好的备份。",
                        chooseBackup);
    if (!Application->Terminated()) connection.Open();
}

void UnusableDatabaseCommand(TADOConnection& connection, const Exception& failure,
                             const std::function<AnsiString()>& chooseBackup) {
    const AnsiString databaseFile = connection.DataSource();
    // A failure once the file was open came from a statement the start ran:
    // the file opened, yet cannot serve the login.
    const bool opened = connection.Connected();
    connection.Close();
    // A folder of the file's name is no missing file, and no restore can
    // put a file in its place.
    if (DirectoryExists(databaseFile)) {
        Application->MessageBox(AnsiString(kCannotConnect) + "数据库文件“" + ExtractFileName(databaseFile) +
                                    "”的位置上是一个同名的文件夹。请把这个文件夹移走或改名，然后重新启动软件。",
                                "错误", MB_ICONERROR);
        return;
    }
    if (!FileExists(databaseFile)) {
        Application->MessageBox(AnsiString(kCannotConnect) + "找不到数据库文件“" + ExtractFileName(databaseFile) +
                                    "”。" + kRestoreAdvice,
                                "错误", MB_ICONERROR);
        RestoreDatabaseCommand(connection, chooseBackup);
        return;
    }
    const bool damaged = dynamic_cast<const EDatabaseDamaged*>(&failure) != nullptr;
    if (!damaged && (!opened || IsLackOfAccess(failure))) {
        Application->MessageBox(ConnectFailureMessage(failure), "错误", MB_ICONERROR);
        return;
    }
    // A missing table or column shows the failing statement's own message.
    const AnsiString what = damaged ? AnsiString(kCannotConnect) + kDamagedFile
                                    : "无法使用指定的数据库（" + failure.Message() + "）！";
    KeepAndOfferRestore(connection, what, chooseBackup);
}

void DamagedDatabaseCommand(TADOConnection& connection, const std::function<AnsiString()>& chooseBackup) {
    // The copy is read from the file with its committed pages alone.
    if (connection.Connected() && connection.Database().InTransaction()) {
        try {
            connection.Database().Rollback();
        } catch (const Exception&) {
            connection.Close();  // which rolls back as far as the file lets it
        }
    }
    KeepAndOfferRestore(connection, AnsiString(kDamagedFile) + "无法读写！本次操作没有完成，软件将关闭。", chooseBackup);
}

void HandleRunException(TADOConnection& connection, bool shown, const std::exception_ptr& e,
                        const std::function<AnsiString()>& chooseBackup) {
    try {
        std::rethrow_exception(e);
    } catch (const EDatabaseError& failure) {
        const bool damaged = dynamic_cast<const EDatabaseDamaged*>(&failure) != nullptr;
        if (damaged || (!shown && !IsLackOfAccess(failure))) {
            if (Application->Terminated()) return;
            if (shown)
                DamagedDatabaseCommand(connection, chooseBackup);
            else
                UnusableDatabaseCommand(connection, failure, chooseBackup);
            Application->Terminate();
            return;
        }
    } catch (...) {
    }
    HandleApplicationException(nullptr, e);
}

void InitialiseDatabaseCommand(TADOQuery& query) {
    if (Application->MessageBox("确实进行数据初始化？该操作将清空数据库的全部内容，该操作不可恢复！请谨慎操作！",
                                "数据初始化", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    InitialiseDatabase(query);
    Application->MessageBox("初始化成功！", "提示", MB_ICONINFORMATION);
}

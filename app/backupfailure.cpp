// The reasons a backup fails, in the clerk's words.
#include "app/backupfailure.h"

#include <cerrno>

#include "app/databasetrouble.h"
#include "platform/data/database_backup.h"
#include "platform/data/database_errors.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

AnsiString BackupFailureReason(const Exception& failure, const AnsiString& backupFile, BackupName kind) {
    const AnsiString name = "“" + ExtractFileName(backupFile) + "”";
    if (dynamic_cast<const EDatabaseInAnotherLog*>(&failure))
        return "数据库正被其他程序打开，最近保存的数据还在它旁边的日志文件中，没有写进数据库文件，现在做不出完整的备份。"
               "请先关闭其他正在使用数据库的程序，然后重试。";
    // Held by another program's write: told as a save in the same state is.
    if (dynamic_cast<const EDatabaseLocked*>(&failure)) return ClerkMessage(failure);
    const auto* notWritten = dynamic_cast<const EBackupNotWritten*>(&failure);
    if (!notWritten) return "读取数据库时出错，没有做出备份。请稍后重试；如果一直失败，请重新启动软件后再备份。";
    // The clerk names a backup of his own; the automatic one has a fixed
    // name, so what stands in its way has to go instead.
    const AnsiString otherName = kind == BackupName::Chosen
                                     ? AnsiString("请换一个文件名后重试。")
                                     : AnsiString("自动备份的文件名是固定的，请把它从软件安装目录下的“backup”文件夹中移走或改名后重试。");
    switch (notWritten->Error()) {
    case EISDIR: {
        // The name itself, or one a reader takes for the backup's journal.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            const AnsiString journal = backupFile + suffix;
            if (DirectoryExists(journal) && !DirectoryExists(backupFile))
                return "“" + ExtractFileName(journal) + "”是一个文件夹，挡在备份旁边：打开备份的程序会把它当作备份的日志文件，备份将无法打开。"
                       "请把这个文件夹移走或改名后重试。";
        }
        return name + "是一个文件夹。备份只能写成普通文件，" + otherName;
    }
    case EINVAL:
        // A pipe or a device there is refused unopened; where nothing is,
        // a disk of another system's format (a USB stick) refused the name.
        if (!FileExists(backupFile))
            return name + "中有该磁盘不接受的字符（如 : * ? \" < > |）。" + otherName;
        return name + "不是普通文件（而是设备或管道等）。备份只能写成普通文件，" + otherName;
    case EBUSY: return name + "就是正在使用的数据库文件（或它的日志）。备份不能写在数据库本身上，" + otherName;
    case ETXTBSY:
        return name + "正被其他程序打开（它旁边有那个程序的日志文件），备份写在那里会被它的日志改动。请先关闭那个程序后重试。";
    case ENOSPC:
    case EDQUOT: return "磁盘空间不足。请清理磁盘空间或换一个位置后重试。";
    case EACCES:
    case EPERM:
    case EROFS: return "没有写入该位置的权限。请换一个文件夹后重试。";
    case ENOENT:
    case ENOTDIR:
        return "文件夹“" + ExtractFileName(ExtractFileDir(backupFile)) + "”不存在。请建立这个文件夹或换一个文件夹后重试。";
    case EFBIG: return name + "太大，超过了这台电脑允许写入的文件大小。请换一个位置后重试。";
    case ENAMETOOLONG: return "文件名太长。请换一个短一些的文件名后重试。";
    default: return "无法写入" + name + "（" + SysErrorMessage(notWritten->Error()) + "）。请换一个位置后重试。";
    }
}

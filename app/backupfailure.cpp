// The reasons a backup fails, in the clerk's words.
#include "app/backupfailure.h"

#include <cerrno>

#include "platform/data/database_backup.h"
#include "platform/data/database_errors.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/sysutils.h"

AnsiString BackupFailureReason(const Exception& failure, const AnsiString& backupFile) {
    const AnsiString name = "“" + ExtractFileName(backupFile) + "”";
    if (dynamic_cast<const EDatabaseLocked*>(&failure))
        return "数据库正被其他程序打开，最近保存的数据还在它旁边的日志文件中，没有写进数据库文件，现在做不出完整的备份。"
               "请先关闭其他正在使用数据库的程序，然后重试。";
    const auto* notWritten = dynamic_cast<const EBackupNotWritten*>(&failure);
    if (!notWritten) return "读取数据库时出错，没有做出备份。请稍后重试；如果一直失败，请重新启动软件后再备份。";
    switch (notWritten->Error()) {
    case EISDIR: return name + "是一个文件夹。备份只能写成普通文件，请换一个文件名后重试。";
    case EINVAL: return name + "不是普通文件（而是设备或管道等）。备份只能写成普通文件，请换一个文件名后重试。";
    case ENOSPC:
    case EDQUOT: return "磁盘空间不足。请清理磁盘空间或换一个位置后重试。";
    case EACCES:
    case EPERM:
    case EROFS: return "没有写入该位置的权限。请换一个文件夹后重试。";
    case ENOENT:
    case ENOTDIR:
        return "文件夹“" + ExtractFileName(ExtractFileDir(backupFile)) + "”不存在。请建立这个文件夹或换一个文件夹后重试。";
    case ENAMETOOLONG: return "文件名太长。请换一个短一些的文件名后重试。";
    default: return "无法写入" + name + "（" + SysErrorMessage(notWritten->Error()) + "）。请换一个位置后重试。";
    }
}

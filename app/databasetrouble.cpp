// The clerk's messages for database trouble.
#include "app/databasetrouble.h"

#include "platform/data/database_errors.h"
#include "platform/data/field.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"

namespace {

// Appended after the read-only, full-disk and locked messages to say the operation was not done
// and saved data is untouched; the moved and row-changed texts are used without it.
const char kNotDone[] = "本次操作没有完成，已保存的数据不受影响。";
const char kReadOnly[] =
    "数据库文件是只读的，无法保存！请检查软件目录下 database 文件夹及其中 database.mdb 文件的写入权限。";
const char kMoved[] =
    "数据库文件已被删除或被其他程序替换，本次操作没有保存！请关闭软件后重新启动，以免继续输入的数据丢失。";
const char kFull[] = "磁盘已满，无法保存！请清理磁盘空间后重试。";
const char kLocked[] = "数据库正被本软件的另一个副本或其他程序占用！请关闭它后重试。";
const char kRowChanged[] = "该条记录已被修改或删除（可能是在另一个窗口中），本次操作没有执行！请重新查询后再操作。";

}  // namespace

// The exception's type is tested in this order and the first match decides the text; an exception
// of none of these types keeps its own Message unchanged.
AnsiString ClerkMessage(const Exception& e) {
    if (dynamic_cast<const EDatabaseReadOnly*>(&e)) return AnsiString(kReadOnly) + kNotDone;
    if (dynamic_cast<const EDatabaseMoved*>(&e)) return kMoved;
    if (dynamic_cast<const EDatabaseFull*>(&e)) return AnsiString(kFull) + kNotDone;
    if (dynamic_cast<const EDatabaseLocked*>(&e)) return AnsiString(kLocked) + kNotDone;
    if (dynamic_cast<const EDatabaseRowChanged*>(&e)) return kRowChanged;
    // One unreadable record gives a sentence naming that record, field and text; with several, say
    // Records() is 3, the count 3 is given and the named record is cited as one of them.
    if (const auto* unreadable = dynamic_cast<const EFieldUnreadable*>(&e)) {
        const AnsiString one = "记录（" + unreadable->Record() + "）的" + unreadable->Field() + "“" + unreadable->Text() + "”";
        if (unreadable->Records() == 1) return one + "无法读取，已显示为“" + UnreadableFieldText + "”。请检查这条记录。";
        return "共" + IntToStr(unreadable->Records()) + "条记录的" + unreadable->Field() + "无法读取，已显示为“" +
               UnreadableFieldText + "”，其中" + one + "。请检查这些记录。";
    }
    return e.Message();
}

void ShowDatabaseTrouble(const Exception& e) {
    Application->MessageBox(ClerkMessage(e), "错误", MB_ICONERROR);
}

// Builds the exception rather than showing the text directly, so a row change reported here reads
// the same as one thrown by RequireRowWritten and shown through ClerkMessage.
void ShowRowChanged() { ShowDatabaseTrouble(EDatabaseRowChanged(kRowChanged)); }

// Only a count of exactly zero raises; any other count, a negative one included, passes silently.
void RequireRowWritten(int rows) {
    if (rows == 0) throw EDatabaseRowChanged(kRowChanged);
}

void WarnWhenDatabaseReadOnly(TADOConnection& connection) {
    // The journal is written beside the database, so its folder counts too.
    const AnsiString folder = ExtractFilePath(connection.DataSource());
    // A negative answer means the folder's attributes could not be read; the folder then counts as
    // writable, and only its read-only bit is ever tested.
    const Integer folderAttributes = FileGetAttr(folder);
    const bool readOnly = connection.Database().ReadOnly() || (folderAttributes >= 0 && (folderAttributes & faReadOnly));
    if (!readOnly) return;
    Application->MessageBox(
        "数据库文件是只读的，软件只能查看数据，不能保存任何修改！请检查软件目录下 database 文件夹及其中 database.mdb "
        "文件的写入权限。",
        "错误", MB_ICONWARNING);
}

// Rethrowing is how the stored exception's type is found: each database trouble type gets the
// clerk's message, and everything else goes to the default display with the original pointer.
void HandleApplicationException(TObject*, const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const EDatabaseReadOnly& trouble) {
        ShowDatabaseTrouble(trouble);
    } catch (const EDatabaseMoved& trouble) {
        ShowDatabaseTrouble(trouble);
    } catch (const EDatabaseFull& trouble) {
        ShowDatabaseTrouble(trouble);
    } catch (const EDatabaseLocked& trouble) {
        ShowDatabaseTrouble(trouble);
    } catch (const EDatabaseRowChanged& trouble) {
        ShowDatabaseTrouble(trouble);
    } catch (const EFieldUnreadable& trouble) {
        ShowDatabaseTrouble(trouble);
    } catch (...) {
        Application->ShowException(e);
    }
}

AnsiString DatabaseHeldMessage() { return "数据库正被本软件的另一个副本或其他程序占用，无法连接！请关闭它后重试！"; }

AnsiString ConnectFailureMessage(const Exception& e) {
    // A connection failure caused by a lock gets the same text as a start that finds the database
    // held; any other cause gets one generic message.
    if (dynamic_cast<const EDatabaseLocked*>(&e)) return DatabaseHeldMessage();
    return "无法连接到指定的数据库！请重试！";
}

// The restore and initialisation commands of the main window.
#include "app/databasecommands.h"

#include "app/databasefile.h"
#include "app/databasetrouble.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/privatefiles.h"
#include "platform/ui/dialogs.h"

void RestoreDatabaseCommand(TADOConnection& connection, const std::function<AnsiString()>& chooseBackup) {
    if (Application->MessageBox("数据库恢复将要覆盖原来数据库中所有的数据，继续吗？", "数据恢复",
                                MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    const AnsiString backup = chooseBackup();
    if (backup.empty()) return;
    bool restored = false;
    try {
        restored = RestoreDatabaseFile(connection, backup);
    } catch (const Exception&) {
        restored = false;  // reported below with the command's own failure message
    }
    if (!restored) {
        Application->MessageBox("恢复数据失败，请重试！!", "错误", MB_ICONERROR);
        return;
    }
    Application->MessageBox("恢复数据成功！请重新启动软件！", "提示", MB_ICONINFORMATION);
    Application->Terminate();
}

void RestoreDamagedDatabaseCommand(TADOConnection& connection, const Exception& failure,
                                   const std::function<AnsiString()>& chooseBackup) {
    const AnsiString databaseFile = connection.DataSource();
    const AnsiString kept = databaseFile + ".damaged";
    // The restore overwrites the file; whatever may still be read from it
    // survives in the copy.
    if (!CopyFile(databaseFile, kept, false) || !MakePrivate(kept)) {
        Application->MessageBox(ConnectFailureMessage(failure), "错误", MB_ICONERROR);
        return;
    }
    Application->MessageBox("无法连接到指定的数据库！数据库文件已损坏，已另存一份为“" + ExtractFileName(kept) +
                                "”。接下来可以用“数据恢复”从备份中恢复数据。",
                            "错误", MB_ICONERROR);
    RestoreDatabaseCommand(connection, chooseBackup);
}

void InitialiseDatabaseCommand(TADOQuery& query) {
    if (Application->MessageBox("确实进行数据初始化？该操作将清空数据库的全部内容，该操作不可恢复！请谨慎操作！",
                                "数据初始化", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    InitialiseDatabase(query);
    Application->MessageBox("初始化成功！", "提示", MB_ICONINFORMATION);
}

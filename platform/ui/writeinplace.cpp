// Asking before a file is written over in place.
#include "platform/ui/writeinplace.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/filereplacement.h"
#include "platform/ui/dialogs.h"

// Runs save once as given; only when it throws is the clerk asked anything.
bool SaveOfferingToWriteInPlace(const AnsiString& name, const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const Exception&) {
        // Only a failure that OnlyWritableInPlace traces to this file turns into the question; any
        // other exception is rethrown unchanged.
        if (!OnlyWritableInPlace(name)) throw;
    }
    const AnsiString question = "没有在文件夹 " + ExtractFileDir(name) + " 中新建文件的权限，无法先写好新文件再替换 " +
                                ExtractFileName(name) +
                                "。\n要直接覆盖原文件吗？如果写入中途出错（如磁盘已满），原文件将无法恢复。";
    if (MessageBox(0, question.c_str(), "提示", MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    // The scope is held only for the second run; a failure there is not caught and passes to the
    // caller.
    const TWriteInPlaceScope inPlace;
    save();
    return true;
}

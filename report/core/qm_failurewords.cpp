// The texts of the zlib and file layers stay as they are for whoever reads
// them in a log; the clerk is told what happened instead.
#include "report/core/qm_failurewords.h"

#include <cerrno>

#include "platform/rtl/automation.h"
#include "platform/rtl/ole2.h"
#include "platform/rtl/sysutils.h"
#include "report/core/qm_zlibex.h"

namespace {

bool Mentions(const AnsiString& text, int error) {
    return text.find(SysErrorMessage(error)) != AnsiString::npos;
}

}  // namespace

AnsiString ClerkReason(const Exception& e) {
    if (dynamic_cast<const EZInflatesPastError*>(&e)) return "内容过大，超出本机可用的内存。";
    if (dynamic_cast<const EZLibError*>(&e)) return "报表文件已损坏，页面内容无法读出。";
    const auto* ole = dynamic_cast<const EOleSysError*>(&e);
    if ((ole && ole->ErrorCode() == STG_E_MEDIUMFULL) || Mentions(e.Message(), ENOSPC) || Mentions(e.Message(), EDQUOT))
        return "磁盘空间不足，请清理磁盘空间后重试。";
    return e.Message();
}

// The texts of the zlib and file layers stay as they are for whoever reads
// them in a log; the clerk is told what happened instead.
#include "report/core/qm_failurewords.h"

#include <cctype>
#include <cerrno>

#include "platform/rtl/automation.h"
#include "platform/rtl/format.h"
#include "platform/rtl/ole2.h"
#include "platform/rtl/sysutils.h"
#include "report/core/qm_zlibex.h"

namespace {

bool Mentions(const AnsiString& text, int error) {
    return text.find(SysErrorMessage(error)) != AnsiString::npos;
}

// The system's failures a clerk can act on, by their error numbers (or
// the text the system gives them) and by the code the compound file
// layer gives the same failure (0: none of its own).
struct SystemFailure {
    int errors[3];
    HRESULT storage;
    const char* words;
};
constexpr SystemFailure kSystemFailures[] = {
    {{ENOSPC, EDQUOT, 0}, STG_E_MEDIUMFULL, "磁盘空间不足，请清理磁盘空间后重试。"},
    {{ENOENT, ENOTDIR, 0}, STG_E_PATHNOTFOUND, "找不到文件所在的文件夹，请换一个文件夹后重试。"},
    {{EACCES, EPERM, EROFS}, STG_E_ACCESSDENIED, "没有写入该位置的权限，请换一个文件夹后重试。"},
    {{EIO, 0, 0}, STG_E_WRITEFAULT, "写入磁盘时出错，请检查磁盘（或U盘是否插好）后重试。"},
    {{ENXIO, 0, 0}, 0, "所选文件是管道或设备，另一端没有程序接收，请换一个文件名后重试。"},
    {{EPIPE, 0, 0}, 0, "所选文件是管道，另一端的程序没有收完就关闭了，文件没有写完，请换一个文件名后重试。"},
    {{ETIMEDOUT, 0, 0}, 0, "所选文件是管道或设备，另一端的程序长时间不接收，已停止写入，请换一个文件名后重试。"},
    {{ENAMETOOLONG, 0, 0}, 0, "文件名太长，请换一个短一些的文件名后重试。"},
    {{EISDIR, 0, 0}, 0, "所选名称是一个文件夹，不是文件，请换一个文件名后重试。"},
    {{EINVAL, 0, 0}, 0, "文件名中有该磁盘不接受的字符（如 : * ? \" < > |），请换一个文件名后重试。"},
    {{ELOOP, 0, 0}, 0, "文件所在的路径中符号链接层次太多（可能绕成了圈），请换一个文件夹后重试。"},
    {{EFBIG, 0, 0}, 0, "文件太大，超出了该位置允许的大小，请少导出一些页或换一个位置后重试。"},
};

// The words of the failure `matches` picks out by its error number; none
// when it picks none.
template <class Matches>
const char* WordsFor(Matches matches) {
    for (const SystemFailure& failure : kSystemFailures)
        for (int error : failure.errors)
            if (error != 0 && matches(error)) return failure.words;
    return nullptr;
}

// The number a system error's text ("System Error.  Code: n. ...") gives,
// or -1 where the text is no such error's.
int SystemErrorCode(const AnsiString& text) {
    static const AnsiString lead = "System Error.  Code: ";
    if (!text.starts_with(lead)) return -1;
    int code = 0;
    std::size_t at = lead.size();
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return -1;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && code < 100000; ++at)
        code = code * 10 + (text[at] - '0');
    return code;
}

}  // namespace

AnsiString ClerkReason(const Exception& e) {
    if (dynamic_cast<const EZInflatesPastError*>(&e)) return "内容过大，超出本机可用的内存。";
    if (dynamic_cast<const EZLibError*>(&e) || dynamic_cast<const EDamagedPageError*>(&e))
        return "报表文件已损坏，页面内容无法读出。";
    const auto* ole = dynamic_cast<const EOleSysError*>(&e);
    for (const SystemFailure& failure : kSystemFailures)
        if (ole && failure.storage != 0 && ole->ErrorCode() == failure.storage) return failure.words;
    const int code = ole && HRESULT_FACILITY(ole->ErrorCode()) == FACILITY_WIN32 ? HRESULT_CODE(ole->ErrorCode())
                                                                                 : SystemErrorCode(e.Message());
    if (const char* words = WordsFor([&](int error) { return error == code || Mentions(e.Message(), error); }))
        return words;
    if (code >= 0) return Format("系统错误（代码 %d），请重试。", {code});
    return e.Message();
}

AnsiString PrintFailedWords(const AnsiString& reason) { return "打印失败：" + reason; }

AnsiString ExportFailedWords(const AnsiString& fileName, const AnsiString& reason) {
    return Format("导出文件“%s”失败：%s", {fileName, reason});
}

AnsiString PageNotShownWords(int page, const AnsiString& reason) {
    return Format("第 %d 页无法显示：%s", {page, reason});
}

AnsiString PageNotSearchedWords(int page, const AnsiString& reason) {
    return Format("第 %d 页无法查找，已跳过：%s", {page, reason});
}

// The spreadsheet export's own dialog crossed with the names a clerk types
// and what lies beside the file already, under each filter it offers: the
// file written is of the kind chosen and ends in its extension, the
// question before a replace names that file and comes only when it exists,
// nothing else in the folder changes (an HTML set's pages go into a folder
// of their own), a failure is told in Chinese, and the file reads back in
// an independent reader.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "export_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modalresponder.h"
#include "report/ui/qm_e_xls.h"
#include "report/core/qm_failurewords.h"
#include "report/ui/qm_e_xlsform.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user.h"
#include "support/saved_names.h"
#include "support/sheet_readers.h"
#include "support/temp_dir.h"

namespace {

using namespace saved_names;

// An HTML set as a browser opens it, read with html.parser: the folder of
// the page the frame "sheet" shows, relative to the set's own folder, on
// the first line, then that page's cells, each on a line of its own.
std::string FramedSheet(const std::string& folder, const std::string& file) {
    return PythonOutput(folder + "read-frames.py",
                        "import sys, os, html.parser, urllib.parse\n"
                        "class Reader(html.parser.HTMLParser):\n"
                        "    def __init__(self):\n"
                        "        super().__init__()\n"
                        "        self.frames, self.cells, self.inCell = {}, [], False\n"
                        "    def handle_starttag(self, tag, attrs):\n"
                        "        a = dict(attrs)\n"
                        "        if tag == 'frame': self.frames[a.get('name')] = a.get('src')\n"
                        "        if tag == 'td': self.inCell = True; self.cells.append('')\n"
                        "    def handle_endtag(self, tag):\n"
                        "        if tag == 'td': self.inCell = False\n"
                        "    def handle_data(self, text):\n"
                        "        if self.inCell: self.cells[-1] += text.strip()\n"
                        "frameset = Reader()\n"
                        "frameset.feed(open(sys.argv[1], 'rb').read().decode('gb18030'))\n"
                        "page = os.path.join(os.path.dirname(sys.argv[1]), urllib.parse.unquote(frameset.frames['sheet']))\n"
                        "sheet = Reader()\n"
                        "sheet.feed(open(page, 'rb').read().decode('gb18030'))\n"
                        "shown = [os.path.relpath(os.path.dirname(page), os.path.dirname(sys.argv[1]))]\n"
                        "shown += [c for c in sheet.cells if c]\n"
                        "sys.stdout.buffer.write(''.join(l + '\\n' for l in shown).encode('utf-8'))\n",
                        "'" + file + "'");
}

class SpreadsheetDialog : public testing::Test, public ExportPages {
protected:
    void SetUp() override {
        std::vector<std::unique_ptr<TQmView>> views;
        views.push_back(Memo("Memo1", "本周维修单", 10, 20, 200, 30));
        AddPage(std::move(views));
    }
};

TEST_F(SpreadsheetDialog, EveryNameIsWrittenAsTheChosenKindBesideWhatLiesThere) {
    const char* const extensions[] = {"xls", "htm"};
    for (Integer filterIndex : {1, 2}) {
        const std::string extension = extensions[filterIndex - 1];
        for (const AnsiString& typed : Typed()) {
            for (const Beside beside : kBeside) {
                if (TooLong(typed) && beside != Beside::Nothing) continue;
                SCOPED_TRACE(extension + " " + AnsiToUtf8(typed.substr(0, 24)) + " beside " + std::to_string(int(beside)));
                TempDir dir;
                const AnsiString folder = dir.path(), written = Written(typed, extension);
                Lay(beside, folder, typed, written, written.substr(0, written.rfind('.')));
                const auto before = Contents(folder);

                std::unique_ptr<TQmXLSExport> filter(TQmXLSExport::Create(nullptr));
                filter->SetShowDialog(false);
                filter->SetShowAfterExport(false);
                std::unique_ptr<TQmXLSExportForm> form(TQmXLSExportForm::Create(nullptr));
                form->LoadFrom(filter.get());
                ResetModalResponder();
                PushModalAnswer({int(filterIndex), folder + typed});
                const bool asked = beside == Beside::WrittenFile;
                if (asked) PushModalAnswer({IDYES, ""});
                PushModalAnswer({0, ""});  // a dialog shown again is cancelled
                form->btnFileNameClick(nullptr);
                form->SetModalResult(mrOk);
                bool canClose = true;
                form->FormCloseQuery(nullptr, canClose);
                ASSERT_TRUE(canClose);
                form->StoreInto(filter.get());
                const AnsiString name = folder + written;
                EXPECT_EQ(filter->FileName, name);
                const std::vector<ModalQuestion> questions = ModalQuestions();
                ASSERT_EQ(questions.size(), asked ? 2u : 1u) << (questions.size() > 1 ? questions[1].text : "");
                if (asked) {
                EXPECT_EQ(questions[1].text, name + " 已存在。\n要替换它吗？");
            }
                ResetModalResponder();

                AnsiString failure;
                try {
                    report->ExportPreparedPages(filter.get(), filter->FileName);
                } catch (const Exception& e) {
                    failure = e.Message();
                }
                const auto after = Contents(folder);
                if (TooLong(typed) || beside == Beside::WrittenFolder) {
                    const char* reason = TooLong(typed) ? "文件名太长，请换一个短一些的文件名后重试。"
                                                        : "所选名称是一个文件夹，不是文件，请换一个文件名后重试。";
                    EXPECT_EQ(AnsiToUtf8(failure), AnsiToUtf8("导出文件“" + name + "”失败：" + reason));
                    EXPECT_EQ(Unexpected(before, after, "", ""), "");
                    continue;
                }
                EXPECT_EQ(AnsiToUtf8(failure), "");
                if (extension == "xls") {
                    EXPECT_EQ(Unexpected(before, after, written, ""), "");
                    EXPECT_NE(XlrdTable(folder, AnsiToUtf8(folder + written)).find(AnsiToUtf8("本周维修单")), std::string::npos);
                    continue;
                }
                const AnsiString read = Utf8ToAnsi(FramedSheet(folder, AnsiToUtf8(folder + written)));
                const AnsiString pages = read.substr(0, read.find('\n'));
                EXPECT_EQ(AnsiToUtf8(read.substr(read.find('\n') + 1)), AnsiToUtf8("本周维修单\n")) << AnsiToUtf8(read);
                EXPECT_FALSE(before.count(pages)) << AnsiToUtf8(pages) << " was there before";
                EXPECT_EQ(Unexpected(before, after, written, pages), "");
            }
        }
    }
}

// A name typed straight into the 文件 box is written as the file button's
// dialog writes the same typing: the dots and blanks no file name ends in
// go before the chosen kind's extension is added.
TEST_F(SpreadsheetDialog, ANameTypedIntoTheBoxIsCompletedAsTheDialogCompletesIt) {
    const char* const extensions[] = {"xls", "htm"};
    for (Integer filterIndex : {1, 2}) {
        for (const AnsiString typed : {"周报.", "周报 ", "周报 . ", "3.15凭证.."}) {
            SCOPED_TRACE(AnsiToUtf8(typed) + " under " + extensions[filterIndex - 1]);
            TempDir dir;
            const AnsiString stem = typed.substr(0, typed.find_last_not_of(". ") + 1);
            std::unique_ptr<TQmXLSExport> filter(TQmXLSExport::Create(nullptr));
            std::unique_ptr<TQmXLSExportForm> form(TQmXLSExportForm::Create(nullptr));
            form->LoadFrom(filter.get());
            form->SaveDialog->SetFilterIndex(filterIndex);
            form->edtExportFileName->SetText(dir.path() + typed);
            ResetModalResponder();
            form->SetModalResult(mrOk);
            bool canClose = true;
            form->FormCloseQuery(nullptr, canClose);
            ASSERT_TRUE(canClose);
            form->StoreInto(filter.get());
            EXPECT_EQ(filter->FileName, dir.path() + stem + "." + extensions[filterIndex - 1]);
            EXPECT_TRUE(ModalQuestions().empty());
        }
    }
}

// What a clerk, a real other user and not the superuser borrowing his
// rights, meets when exporting into a folder that is not there, into one he
// may not write, over a file marked read-only and over another clerk's
// file in a shared folder: each told in Chinese with its reason, for the
// spreadsheet and the HTML set alike, and every file already there kept.
TEST_F(SpreadsheetDialog, AFailureTheClerkMeetsIsToldInChineseWithItsReason) {
    TempDir dir;
    ASSERT_EQ(::chmod(AnsiToUtf8(dir.path()).c_str(), 0755), 0);
    const std::string locked = dir.file("锁定的文件夹/"), shared = dir.file("共享/");
    ASSERT_EQ(::mkdir(AnsiToUtf8(locked).c_str(), 0555), 0);
    ASSERT_EQ(::mkdir(AnsiToUtf8(shared).c_str(), 0777), 0);
    ASSERT_EQ(::chmod(AnsiToUtf8(shared).c_str(), 0777), 0);
    const char* const noRights = "没有写入该位置的权限，请换一个文件夹后重试。";
    struct Case {
        AnsiString stem, reason;
    };
    const Case cases[] = {
        {dir.file("拔掉的U盘/周报"), "找不到文件所在的文件夹，请换一个文件夹后重试。"},
        {locked + "周报", noRights},
        {shared + "只读的周报", noRights},
        {shared + "别人的周报", noRights},
    };
    for (const char* extension : {".xls", ".htm"}) {
        const std::string readOnly = shared + "只读的周报" + extension, others = shared + "别人的周报" + extension;
        ASSERT_TRUE(WriteFileAtomically(readOnly, "上周的"));
        ASSERT_EQ(::chown(AnsiToUtf8(readOnly).c_str(), OrdinaryUser::kNobody, OrdinaryUser::kNobody), 0);
        ASSERT_EQ(::chmod(AnsiToUtf8(readOnly).c_str(), 0444), 0);
        ASSERT_TRUE(WriteFileAtomically(others, "王师傅的"));
        ASSERT_EQ(::chmod(AnsiToUtf8(others).c_str(), 0644), 0);
    }
    const auto before = Contents(dir.path());
    EXPECT_EXIT(
        {
            constexpr uid_t clerk = OrdinaryUser::kNobody;
            if (geteuid() == 0 && (setresgid(clerk, clerk, clerk) != 0 || setresuid(clerk, clerk, clerk) != 0))
                std::_Exit(2);
            std::unique_ptr<TQmXLSExport> filter(TQmXLSExport::Create(nullptr));
            filter->SetShowDialog(false);
            filter->SetShowAfterExport(false);
            int wrong = 0;
            for (const char* extension : {".xls", ".htm"}) {
                for (const Case& c : cases) {
                    const AnsiString name = c.stem + extension;
                    AnsiString told;
                    try {
                        report->ExportPreparedPages(filter.get(), name);
                    } catch (const Exception& e) {
                        told = e.Message();
                    }
                    if (told != "导出文件“" + name + "”失败：" + c.reason) {
                        std::fprintf(stderr, "%s: %s\n", AnsiToUtf8(name).c_str(), AnsiToUtf8(told).c_str());
                        ++wrong;
                    }
                }
            }
            std::fflush(stderr);
            std::_Exit(wrong == 0 ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(Unexpected(before, Contents(dir.path()), "", ""), "") << "every file there before is kept";
}

// The failures only the system names, as the printer's end of a job and
// a save too large for its place raise them, told in the clerk's words:
// what failed and what to do, no English and no bare code.
TEST_F(SpreadsheetDialog, AFailureTheSystemNamesIsToldInChinese) {
    struct Case {
        int error;
        const char* words;
    };
    for (const Case& c : {Case{EISDIR, "所选名称是一个文件夹，不是文件，请换一个文件名后重试。"},
                          Case{ENAMETOOLONG, "文件名太长，请换一个短一些的文件名后重试。"},
                          Case{EFBIG, "文件太大，超出了该位置允许的大小，请少导出一些页或换一个位置后重试。"},
                          Case{EIO, "写入磁盘时出错，请检查磁盘（或U盘是否插好）后重试。"},
                          Case{EPIPE, "所选文件是管道，另一端的程序没有收完就关闭了，文件没有写完，请换一个文件名后重试。"},
                          Case{ETIMEDOUT, "所选文件是管道或设备，另一端的程序长时间不接收，已停止写入，请换一个文件名后重试。"},
                          Case{ELOOP, "文件所在的路径中符号链接层次太多（可能绕成了圈），请换一个文件夹后重试。"},
                          // A USB stick's disk format refusing a name holding ":" (15:30).
                          Case{EINVAL, "文件名中有该磁盘不接受的字符（如 : * ? \" < > |），请换一个文件名后重试。"}}) {
        SetLastError(Cardinal(c.error));
        try {
            RaiseLastWin32Error();
        } catch (const Exception& e) {
            EXPECT_EQ(AnsiToUtf8(PrintFailedWords(ClerkReason(e))), AnsiToUtf8(AnsiString("打印失败：") + c.words));
        }
    }
    TempDir dir;
    const AnsiString name = dir.file("月报.xls");
    std::unique_ptr<TQmXLSExport> filter(TQmXLSExport::Create(nullptr));
    filter->SetShowDialog(false);
    filter->SetShowAfterExport(false);
    AnsiString failure;
    {
        const FileSizeLimit disk(512);
        try {
            report->ExportPreparedPages(filter.get(), name);
        } catch (const Exception& e) {
            failure = e.Message();
        }
    }
    EXPECT_EQ(AnsiToUtf8(failure),
              AnsiToUtf8("导出文件“" + name + "”失败：文件太大，超出了该位置允许的大小，请少导出一些页或换一个位置后重试。"));
    EXPECT_EQ(Contents(dir.path()).size(), 0u) << "nothing left beside";

    // A pipe no program reads from, chosen as the spreadsheet.
    const AnsiString pipe = dir.file("日报.xls");
    ASSERT_EQ(mkfifo(AnsiToUtf8(pipe).c_str(), 0600), 0);
    failure.clear();
    try {
        report->ExportPreparedPages(filter.get(), pipe);
    } catch (const Exception& e) {
        failure = e.Message();
    }
    EXPECT_EQ(AnsiToUtf8(failure), AnsiToUtf8("导出文件“" + pipe + "”失败：所选文件是管道或设备，另一端没有程序接收，请换一个文件名后重试。"));
}

}  // namespace

// The list export's dialog (报表查询's EXCEL) crossed with the names a clerk
// types and what lies beside the file already, under each of its five
// filters: the file written ends in the chosen filter's extension, the
// question before a replace names that file and comes only when it exists,
// nothing else in the folder changes, a failure is told in Chinese, and
// the file reads back in an independent reader.
#include <gtest/gtest.h>

#include "app/xiangxijilufrm.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modalresponder.h"
#include "platform/ui/testseams.h"
#include "support/saved_names.h"
#include "support/sheet_readers.h"
#include "support/temp_dir.h"
#include "workflow_fixture.h"

namespace {

using namespace saved_names;

class ListExportNames : public WorkflowWindowTest {
protected:
    void SetUp() override {
        WorkflowWindowTest::SetUp();
        AddOrder("1", "860000000000017");
        main_->VxToolButton12->Click();
        ProcessMessages();
        window_ = OnlyChild<Txiangxijilu>();
        ASSERT_NE(window_, nullptr);
        Choose(window_->RadioGroup1, 5);
        Choose(window_->RadioGroup2, 4);
        Click(window_->BitBtn2);
    }

    Txiangxijilu* window_ = nullptr;
};

TEST_F(ListExportNames, EveryNameIsWrittenWithTheChosenFiltersExtensionBesideWhatLiesThere) {
    const char* const extensions[] = {"txt", "csv", "htm", "rtf", "xls"};
    for (int filterIndex = 1; filterIndex <= 5; ++filterIndex) {
        const std::string extension = extensions[filterIndex - 1];
        for (const AnsiString& typed : Typed()) {
            for (const Beside beside : kBeside) {
                if (TooLong(typed) && beside != Beside::Nothing) continue;
                SCOPED_TRACE(extension + " " + AnsiToUtf8(typed.substr(0, 24)) + " beside " + std::to_string(int(beside)));
                TempDir dir;
                const AnsiString folder = dir.path(), written = Written(typed, extension), name = folder + written;
                Lay(beside, folder, typed, written, written.substr(0, written.rfind('.')));
                const auto before = Contents(folder);
                const bool asked = beside == Beside::WrittenFile;
                ResetModalResponder();
                PushModalAnswer({filterIndex, folder + typed});
                if (asked) PushModalAnswer({IDYES, ""});
                PushModalAnswer({IDOK, ""});  // the box that tells how it went
                // A question or a dialog more than these is answered no, or
                // cancelled, and counted below.
                for (int more = 0; more < 3; ++more) PushModalAnswer({0, ""});
                Click(window_->BitBtn6);
                const std::vector<ModalQuestion> questions = ModalQuestions();
                ResetModalResponder();
                const std::size_t expected = asked ? 3 : 2;
                ASSERT_EQ(questions.size(), expected) << AnsiToUtf8(questions.size() > 1 ? questions[1].text : "");
                if (asked) {
                    EXPECT_EQ(AnsiToUtf8(questions[1].text), AnsiToUtf8(name + " 已存在。\n要替换它吗？"));
                }
                const AnsiString told = questions.back().text;
                const auto after = Contents(folder);
                if (TooLong(typed) || beside == Beside::WrittenFolder) {
                    const char* reason = TooLong(typed) ? "文件名太长，请换一个短一些的文件名后重试。"
                                                        : "所选名称是一个文件夹，不是文件，请换一个文件名后重试。";
                    EXPECT_EQ(AnsiToUtf8(told), AnsiToUtf8("导出文件“" + name + "”失败：" + reason));
                    EXPECT_EQ(Unexpected(before, after, "", ""), "");
                    continue;
                }
                EXPECT_EQ(AnsiToUtf8(told), AnsiToUtf8("导出数据成功！"));
                EXPECT_EQ(Unexpected(before, after, written, ""), "");
                const std::string file = AnsiToUtf8(name);
                const std::string read = extension == "xls"   ? XlrdTable(folder, file)
                                         : extension == "htm" ? HtmlTable(folder, file)
                                                              : after.at(written);
                EXPECT_NE(read.find("860000000000017"), std::string::npos) << read.substr(0, 200);
            }
        }
    }
}

}  // namespace

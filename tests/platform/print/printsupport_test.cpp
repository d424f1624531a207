// The printing module as the program loads it.
#include <gtest/gtest.h>

#include "platform/print/printers.h"
#include "platform/print/qt/printsupport.h"

namespace {

// A module that is missing, or a library that is no printing module, is
// named in an error the clerk can read, where printing would have crashed.
TEST(PrintSupportModule, OneThatCannotBeLoadedIsNamedInTheError) {
    for (const char* module : {"no-such-module", "libz.so.1"}) {
        try {
            LoadSystemPrintSupport(module);
            ADD_FAILURE() << module << " loaded";
        } catch (const EPrinter& error) {
            EXPECT_EQ(error.Message(), AnsiString("无法载入打印模块 ") + module + "，不能打印。请重新安装本程序。");
        }
    }
}

}  // namespace

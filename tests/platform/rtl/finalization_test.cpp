#include "platform/rtl/finalization.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string ran;

// The program's end runs once per process, so it is run in a child.
TEST(ProgramEndDeathTest, ExitProcsThenFinalizationsEachNewestFirstAndOnce) {
    EXPECT_EXIT(
        {
            AddExitProc([] { ran += "a"; });
            AddExitProc([] { ran += "b"; });
            AddFinalization([] { ran += "c"; });
            AddFinalization([] {
                ran += "d";
                AddFinalization([] { ran += "e"; });
            });
            FinalizeProgram();
            AddFinalization([] { ran += "late"; });
            FinalizeProgram();
            std::_Exit(ran == "badec" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

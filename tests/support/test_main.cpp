/*
 * Runs every registered test with the command line passed on and a ProgramEnd alive until main
 * returns.
 */
#include <gtest/gtest.h>

#include "platform/rtl/finalization.h"
#include "platform/rtl/sysutils.h"

int main(int argc, char** argv) {
    const ProgramEnd end;
    testing::InitGoogleTest(&argc, argv);
    SetCommandLine(argc, argv);
    return RUN_ALL_TESTS();
}

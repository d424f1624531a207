/*
 * Checks that ProgramBuildIdentity returns the same build ID that readelf -n prints for this
 * running test program, found through /proc/<pid>/exe.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/rtl/buildidentity.h"

namespace {

// The identity as binutils' reader finds it in this test program's file.
std::string IdentityReadelfReads() {
    const std::string command = "readelf -n /proc/" + std::to_string(getpid()) + "/exe 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
    const std::string label = "Build ID: ";
    const std::size_t at = output.find(label);
    if (at == std::string::npos) return {};
    const std::size_t from = at + label.size();
    // The ID runs from just after the label to the next space or newline. If neither follows, npos
    // minus from makes substr take the rest of the output.
    return output.substr(from, output.find_first_of(" \n", from) - from);
}

TEST(ProgramBuildIdentity, IsTheIdentityTheLinkerWroteIntoTheProgram) {
    const std::string expected = IdentityReadelfReads();
    ASSERT_FALSE(expected.empty()) << "readelf (binutils) found no build identity";
    EXPECT_EQ(ProgramBuildIdentity(), expected);
}

}  // namespace

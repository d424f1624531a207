#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/rtl/stringlist.h"

extern char** environ;

namespace {

constexpr char kFreshProcess[] = "SERVIORA_STRINGLIST_HEAP_CHILD";

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs this test again in a process of its own: what the allocator does
// depends on the blocks freed before, and a fresh process starts from the
// C library's own settings, as a program that sets none does.
int RunInFreshProcess() {
    std::vector<std::string> arguments = {"/proc/self/exe",
                                          "--gtest_filter=" + std::string(testing::UnitTest::GetInstance()
                                                                              ->current_test_info()
                                                                              ->test_suite_name()) +
                                              "." + testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = {std::string(kFreshProcess) + "=1"};
    for (char** e = environ; *e; ++e) environment.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

// A text of 65,536 characters made longer by five and added again, 2,000
// times over, costs the pages it holds: the text, the one it was made from
// and the list's copy need some 60 pages between them, where copies taken
// from fresh pages at every Add would fault in 19 pages each, about 38,000.
TEST(TStringListHeap, ALongTextAddedAgainAndAgainReusesItsPages) {
    if (!std::getenv(kFreshProcess)) {
        EXPECT_EQ(RunInFreshProcess(), 0);
        return;
    }
    AnsiString s(65536, 'a');
    TStringList list;
    const long before = MinorFaults();
    for (int i = 0; i < 2000; ++i) {
        s = s + "abcde";
        list.Add(s);
        list.Clear();
    }
    EXPECT_LE(MinorFaults() - before, 400);
}

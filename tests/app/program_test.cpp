// The program as a process: one instance per user.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/command_output.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

// Whether process `pid` holds a flock on `file`, read from /proc/locks so that
// looking takes no lock a starting program could meet.
bool HoldsFlock(pid_t pid, const std::string& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string id, kind, advisory, mode, device;
        long owner = 0;
        fields >> id >> kind >> advisory >> mode >> owner >> device;
        const std::string inode = device.substr(device.rfind(':') + 1);
        if (kind == "FLOCK" && owner == pid && inode == std::to_string(st.st_ino)) return true;
    }
    return false;
}

// A copy of the program's runnable folder (the program, its database and
// pictures), so a test never meets the database of a program another test
// run started from the build folder.
class ProgramFolder {
public:
    ProgramFolder() {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(SERVIORA_PROGRAM).parent_path();
        for (const char* part : {"serviora", "database", "image"})
            fs::copy(from / part, fs::path(dir_.path()) / part, fs::copy_options::recursive);
    }
    std::string Program() const { return dir_.file("serviora"); }
    std::string Database() const { return dir_.file("database/database.mdb"); }

private:
    TempDir dir_;
};

// A started program with its own runtime folder (where the single-instance
// lock lives), so the test never meets a program the user runs.
class Program {
public:
    Program(const ProgramFolder& folder, const std::string& runtimeDir, const std::string& output) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // The test run's own settings and caches, never the user's.
        std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + runtimeDir, "QT_QPA_PLATFORM=offscreen"};
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            if (const char* value = std::getenv(name)) variables.push_back(std::string(name) + "=" + value);
        std::vector<char*> env;
        for (std::string& variable : variables) env.push_back(variable.data());
        env.push_back(nullptr);
        std::string program = folder.Program();
        char* argv[] = {program.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() { Kill(); }

    bool Started() const { return pid_ > 0; }
    // Whether the program still runs after `milliseconds`; the exit status
    // is kept when it ended.
    bool RunsAfter(int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            if (Ended()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // Whether the program takes the single-instance lock in `runtimeDir`
    // within `milliseconds`, and still runs.
    bool HoldsTheLockWithin(int milliseconds, const std::string& runtimeDir) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            if (Ended()) return false;
            if (HoldsFlock(pid_, runtimeDir + "serviora-mutex-Serviora.lock")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Whether the program holds a flock on `file` within `milliseconds`.
    bool HoldsFlockOnWithin(int milliseconds, const std::string& file) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            if (Ended()) return false;
            if (HoldsFlock(pid_, file)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Whether the program has `file` open at some moment of `milliseconds`.
    bool OpensWithin(int milliseconds, const std::string& file) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            std::error_code error;
            for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error))
                if (std::filesystem::read_symlink(fd.path(), error) == file) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    int Status() const { return status_; }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
    }

private:
    bool Ended() {
        if (waitpid(pid_, &status_, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    }

    pid_t pid_ = -1;
    int status_ = 0;
};

std::string Contents(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Program, ASecondStartEndsSilentlyAndAStartAfterAKilledOneRuns) {
    const ProgramFolder folder;
    TempDir runtime;
    Program first(folder, runtime.path(), runtime.file("first.txt"));
    ASSERT_TRUE(first.Started());
    // Generous limits, for a slow machine: each wait ends as soon as it can.
    ASSERT_TRUE(first.HoldsTheLockWithin(60000, runtime.path())) << Contents(runtime.file("first.txt"));

    Program second(folder, runtime.path(), runtime.file("second.txt"));
    ASSERT_TRUE(second.Started());
    EXPECT_FALSE(second.RunsAfter(60000)) << "a second start ends";
    EXPECT_TRUE(WIFEXITED(second.Status()) && WEXITSTATUS(second.Status()) == 0);
    EXPECT_EQ(Contents(runtime.file("second.txt")), "") << "and says nothing";

    first.Kill();
    Program third(folder, runtime.path(), runtime.file("third.txt"));
    ASSERT_TRUE(third.Started());
    EXPECT_TRUE(third.HoldsTheLockWithin(60000, runtime.path())) << "the lock died with the killed program";
}

// One database is served by one program, whatever environment each start
// had: a start with another runtime folder (a terminal without the
// desktop's) gets past the per-user guard, meets the running program at the
// database and stops there without opening it (its box waits, unseen here).
TEST(Program, ASecondStartWithAnotherRuntimeFolderLeavesTheDatabaseAlone) {
    const ProgramFolder folder;
    TempDir runtime, otherRuntime;
    const std::string database = std::filesystem::canonical(folder.Database()).string();
    Program first(folder, runtime.path(), runtime.file("first.txt"));
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.HoldsFlockOnWithin(60000, database + ".lock")) << Contents(runtime.file("first.txt"));
    ASSERT_TRUE(first.OpensWithin(60000, database)) << "the first start opens the database";

    Program second(folder, otherRuntime.path(), otherRuntime.file("second.txt"));
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.HoldsTheLockWithin(60000, otherRuntime.path())) << "past the per-user guard";
    EXPECT_FALSE(second.OpensWithin(10000, database)) << "a second program opened the database";
    EXPECT_TRUE(second.RunsAfter(0)) << "it waits on its message";
}

}  // namespace

// The program folder is what a shop copies: its program carries no debug
// information, which stays in the build folder beside a link to it.
TEST(Program, TheProgramFolderHoldsAStrippedProgram) {
    const std::string sections = CommandOutput("readelf -S -W '" + std::string(SERVIORA_PROGRAM) + "'");
    ASSERT_NE(sections.find(".text"), std::string::npos) << sections;
    EXPECT_EQ(sections.find(".debug_info"), std::string::npos);
    EXPECT_NE(sections.find(".gnu_debuglink"), std::string::npos);
}

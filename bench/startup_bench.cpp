// Start-up: from the start of the process until the login window's
// contents are drawn on the screen, against the smallest Qt program that
// shows one window with Chinese text. The two start in turns, side by side
// in one run, each one's best wall time and processor time (all its
// threads together) in the counters. The goal is judged on the
// instructions each start takes until its window is drawn, all threads
// counted by valgrind's callgrind: a busy machine lengthens the wall time
// of the side that runs more threads (the program's font threads, which a
// quiet machine runs beside its main thread) more than the other's, and
// leaves the count alone. The timed wall ratio is printed beside.
//
// Both programs run unchanged; a preloaded probe (startup_probe.cpp)
// reports when the first window shown has its contents drawn, or ends the
// counted run there, which for the program is its login window (the main window shows itself only after the
// login).
//
// The main window's first paint: the program started, logged in by the
// probe as a clerk does (Tab, Tab, Return: the administrator, chosen
// already, with the empty password) and run until the main window that
// follows the login is drawn, against the same start until the drawn login,
// each counted from the start of the process. Its goal bounds the whole road
// to the drawn main window by a multiple of the road to the drawn login. The run starts an Xvfb server of its own unless the caller chose a
// Qt platform, and gives the programs a runtime folder of their own, so an
// instance of the program already running (which holds the single-instance
// lock in the user's runtime folder) cannot spoil it. The program runs from
// a copy of its runnable folder in the run's own folder: a copy running
// from the build's folder holds the database there, and a start that finds
// its database held shows an error box in place of the login, which would
// be counted instead.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench_main.h"
#include "doubling.h"
#include "goals.h"
#include "side_by_side.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program the run starts: the copy main makes; empty when it could not
// be made.
std::string program;

// The keys the probe presses in the drawn login to log in.
constexpr const char* kLogInKeys = "STARTUP_PROBE_KEYS=tab tab return";

// A copy of the program's runnable folder under `root`, the program, its
// modules, its database and pictures and an empty backup folder, without
// the user's settings and backups, but for a shop's settings (its name, no
// reminders at start) as a clerk's are, so that the main window opens no
// box of its own; the copied program's path, or empty.
std::string CopyOfProgram(const std::string& root) {
    namespace fs = std::filesystem;
    if (root.empty()) return {};
    const fs::path original(SERVIORA_PROGRAM), folder = fs::path(root) / "program";
    std::error_code error;
    fs::create_directories(folder / "backup", error);
    fs::permissions(folder / "backup", fs::perms::owner_all, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(original.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("serviora") || name == "database" || name == "image")
            fs::copy(entry.path(), folder / name, fs::copy_options::recursive, error);
        if (error) return {};
    }
    // [程序参数] 店铺名称=恒通手机维修 提醒=0, in the program's code page.
    static const char kShopSettings[] =
        "[\xb3\xcc\xd0\xf2\xb2\xce\xca\xfd]\r\n\xb5\xea\xc6\xcc\xc3\xfb\xb3\xc6=\xba\xe3\xcd\xa8"
        "\xca\xd6\xbb\xfa\xce\xac\xd0\xde\r\n\xcc\xe1\xd0\xd1=0\r\n";
    std::ofstream settings(folder / "myini.ini", std::ios::binary);
    settings.write(kShopSettings, sizeof kShopSettings - 1);
    if (!settings.flush()) return {};
    return error ? std::string() : (folder / original.filename()).string();
}

// What a start cost until its first window was drawn: the program's
// processor milliseconds, as its probe reports them, and the wall
// milliseconds since it was started.
struct StartCost {
    double processor = -1, wall = -1;
    bool Drawn() const { return processor >= 0 && wall >= 0; }
};

// Starts `program` with the probe preloaded (and given `keys`, a probe
// setting, when not empty) and answers what its start cost; not drawn when
// it ended or did not draw a window within 30 seconds.
StartCost CostToWindow(const char* program, const char* keys = nullptr) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int writeEnd = dup(pipeEnds[1]);  // a copy without close-on-exec
        const std::string fd = std::to_string(writeEnd);
        setenv("STARTUP_PROBE_FD", fd.c_str(), 1);
        setenv("LD_PRELOAD", STARTUP_PROBE, 1);
        if (keys) putenv(const_cast<char*>(keys));
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    StartCost cost;
    if (child > 0) {
        pollfd shown{pipeEnds[0], POLLIN, 0};
        double processor = -1;
        if (poll(&shown, 1, 30000) == 1 && read(pipeEnds[0], &processor, sizeof processor) == sizeof processor) {
            cost.wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            cost.processor = processor;
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(pipeEnds[0]);
    return cost;
}

// What the program keeps across runs in the run's cache folder (its glyph
// placements and the masks of its large texts), as their files hold it
// (empty when there is none).
std::string StoredAcrossRuns() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (!cache) return {};
    std::string kept;
    for (const char* name : {"/serviora/glyphfits", "/serviora/textmasks"}) {
        std::ifstream file(std::string(cache) + name, std::ios::binary);
        kept += std::string(std::istreambuf_iterator<char>(file), {}) + '\0';
    }
    return kept;
}

// The instructions of `program`'s start until the window the probe waits
// for is drawn, after the probe pressed `keys` (none: the first window), all
// its threads together; zero, with the reason in `error`, when it could not
// be counted.
double CountedToWindow(const char* program, const char* keys, std::string& error) {
    CallgrindCommand run{{program}, true, {std::string("LD_PRELOAD=") + STARTUP_PROBE, "STARTUP_PROBE_END=1"}};
    if (keys) run.variables.push_back(keys);
    // A start that measured glyph placements or rasterised large text that
    // no start before it stored (a font first drawn on its road) counts that
    // work, done once per font and machine: billions of instructions, 9.6
    // thousand million to the main window when only the login's were
    // stored. Its count is not taken; the start is counted again, finding
    // them stored as every later start does.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string stored = StoredAcrossRuns();
        const double counted = CallgrindCounts({run}, error).front();
        if (!error.empty() || StoredAcrossRuns() == stored) return counted;
    }
    error = "each counted start measured glyph placements or large text that no start before it had stored";
    return 0;
}

// One side of a start-up gauge: the program started, the keys the probe
// presses (none: until the first window is drawn), the counters' name for
// it and the error when it draws no window.
struct StartSide {
    const char* program;
    const char* keys;
    const char* name;
    const char* notDrawn;
};

// Starts the two sides in turns, once a loop of the benchmark each, and puts
// each one's best processor and wall milliseconds into the counters; their
// wall times' best runs, empty (the benchmark skipped) when a side drew no
// window.
BestOfTurns TimedStarts(benchmark::State& state, const StartSide& ours, const StartSide& theirs) {
    BestOfTurns processor, wall;
    for (auto _ : state) {
        const StartCost a = CostToWindow(ours.program, ours.keys);
        const StartCost b = CostToWindow(theirs.program, theirs.keys);
        if (!a.Drawn() || !b.Drawn()) {
            state.SkipWithError(!a.Drawn() ? ours.notDrawn : theirs.notDrawn);
            return {};
        }
        state.SetIterationTime((a.wall + b.wall) / 1000);
        processor.Add(a.processor, b.processor);
        wall.Add(a.wall, b.wall);
    }
    const std::string oursName = ours.name, theirsName = theirs.name;
    state.counters[oursName + "_cpu_ms"] = processor.ours;
    state.counters[theirsName + "_cpu_ms"] = processor.theirs;
    state.counters[oursName + "_wall_ms"] = wall.ours;
    state.counters[theirsName + "_wall_ms"] = wall.theirs;
    state.counters["cpu_ratio"] = processor.Ratio();
    state.counters["timed_ratio"] = wall.Ratio();
    return wall;
}

void StartUpToLoginWindow(benchmark::State& state) {
    if (program.empty()) {
        state.SkipWithError("the program's folder could not be copied");
        return;
    }
    const StartSide login{program.c_str(), nullptr, "serviora", "the program drew no login window"};
    const StartSide minimal{MINIMAL_QT_PROGRAM, nullptr, "minimal_qt", "the minimal Qt program showed no window"};
    const BestOfTurns wall = TimedStarts(state, login, minimal);
    if (wall.Empty() || ShortBenchmarkRun()) return;
    // Counted after the timed starts, which left the program's caches
    // filled as a start on the user's machine finds them.
    std::string error;
    const double ours = CountedToWindow(login.program, login.keys, error);
    const double theirs = error.empty() ? CountedToWindow(minimal.program, minimal.keys, error) : 0;
    ReportCountedRatio(state, "StartUpToLoginWindow", "start-up to the drawn login / minimal Qt", wall.Ratio(), ours,
                       theirs, error, 1.15);
}

BENCHMARK(StartUpToLoginWindow)->Iterations(BenchIterations(21))->UseManualTime()->Unit(benchmark::kMillisecond);

void StartUpToMainWindow(benchmark::State& state) {
    if (program.empty()) {
        state.SkipWithError("the program's folder could not be copied");
        return;
    }
    const StartSide mainWindow{program.c_str(), kLogInKeys, "main_window",
                               "the program drew no main window after the login"};
    const StartSide login{program.c_str(), nullptr, "login", "the program drew no login window"};
    const BestOfTurns wall = TimedStarts(state, mainWindow, login);
    if (wall.Empty() || ShortBenchmarkRun()) return;
    // Counted one after the other, after the timed starts filled the
    // caches: a second instance beside the first would end at its start.
    std::string error;
    const double ours = CountedToWindow(mainWindow.program, mainWindow.keys, error);
    const double theirs = error.empty() ? CountedToWindow(login.program, login.keys, error) : 0;
    ReportCountedRatio(state, "StartUpToMainWindow", "start-up to the drawn main window / to the drawn login",
                       wall.Ratio(), ours, theirs, error, 1.5);
}

BENCHMARK(StartUpToMainWindow)->Iterations(BenchIterations(11))->UseManualTime()->Unit(benchmark::kMillisecond);

// An Xvfb server on a free display for the run, which the programs reach
// through DISPLAY with Qt's xcb platform.
class VirtualScreen {
public:
    VirtualScreen() {
        int displayPipe[2];
        if (pipe2(displayPipe, O_CLOEXEC) != 0) return;
        server_ = fork();
        if (server_ == 0) {
            const std::string fd = std::to_string(dup(displayPipe[1]));
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(displayPipe[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string display;
        char c;
        pollfd ready{displayPipe[0], POLLIN, 0};
        while (poll(&ready, 1, 10000) == 1 && read(displayPipe[0], &c, 1) == 1 && c != '\n') display += c;
        close(displayPipe[0]);
        if (display.empty()) return;
        setenv("DISPLAY", (":" + display).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    ~VirtualScreen() {
        if (server_ <= 0) return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

private:
    pid_t server_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    std::optional<VirtualScreen> screen;
    if (!std::getenv("QT_QPA_PLATFORM")) screen.emplace();
    const PrivateFolders folders;
    program = CopyOfProgram(folders.Root());
    return RunBenchmarksInPrivateFolders(argc, argv);
}

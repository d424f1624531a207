// Monitors, system parameters and platform functions looked up by name.
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/win/commctrl.h"
#include "platform/win/monitorlayout.h"
#include "platform/win/screens.h"
#include "platform/win/surfacehost.h"
#include "platform/win/winscroll.h"
#include "platform/win/testseams.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/fileutils.h"
#include "tests/platform/win/window_fixture.h"
#include "tests/support/temp_dir.h"

TEST_F(WindowTest, MonitorsAndWorkAreaComeFromTheScreens) {
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    // The window sits 10 pixels inside the work area's corner, so MonitorFromWindow must find a
    // monitor even with MONITOR_DEFAULTTONULL; that handle is the reference for every query after
    // it.
    const HWND top = TopLevel(work.left + 10, work.top + 10, 50, 50);
    const HMONITOR monitor = MonitorFromWindow(top, MONITOR_DEFAULTTONULL);
    ASSERT_NE(monitor, 0u);
    EXPECT_EQ(MonitorFromPoint(Point(work.left + 1, work.top + 1), MONITOR_DEFAULTTONULL), monitor);
    // A point 100000 pixels up and to the left lies on no screen: MONITOR_DEFAULTTONULL gives 0
    // there, and MONITOR_DEFAULTTONEAREST must still give the monitor found above.
    EXPECT_EQ(MonitorFromPoint(Point(-100000, -100000), MONITOR_DEFAULTTONULL), 0u);
    EXPECT_EQ(MonitorFromPoint(Point(-100000, -100000), MONITOR_DEFAULTTONEAREST), monitor);
    // Distances far off every screen do not wrap.
    const RECT far = {INT_MIN, INT_MIN, INT_MIN + 1, INT_MIN + 1};
    // A one-pixel rectangle at INT_MIN: its gap to any monitor edge at 0 or beyond does not fit in
    // an int, yet the nearest monitor must still be the one found above.
    EXPECT_EQ(MonitorFromRect(&far, MONITOR_DEFAULTTONEAREST), monitor);
    MONITORINFOEX info;
    ASSERT_TRUE(GetMonitorInfo(monitor, &info));
    EXPECT_EQ(info.rcWork, work);
    // dwFlags must be exactly MONITORINFOF_PRIMARY, so the monitor that holds the work area is the
    // primary one and no other flag bit is set.
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY1");

    NONCLIENTMETRICS metrics;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    // The caption height in the nonclient metrics must equal SM_CYSIZE, so both sources of sizes
    // agree.
    EXPECT_EQ(metrics.iCaptionHeight, GetSystemMetrics(SM_CYSIZE));
    EXPECT_STREQ(metrics.lfMenuFont.lfFaceName, "宋体");
    LOGFONTA iconFont;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof(iconFont), &iconFont, 0));
    // In a LOGFONT a negative lfHeight gives the character height, so -12 asks for characters 12
    // pixels tall.
    EXPECT_EQ(iconFont.lfHeight, -12);
}

TEST_F(WindowTest, TheMonitorCountAndTheMonitorFunctionsAgree) {
    // The primary screen as a rectangle at the origin, compared below with the first monitor
    // enumerated.
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int count = GetSystemMetrics(SM_CMONITORS);
    EXPECT_GE(count, 1);
    std::vector<std::pair<HMONITOR, RECT>> seen;
    // The vector arrives through LPARAM, and each call appends the monitor with the rectangle it
    // was given; answering TRUE lets the walk go on.
    const auto collect = [](HMONITOR monitor, HDC, RECT* rect, LPARAM data) {
        reinterpret_cast<std::vector<std::pair<HMONITOR, RECT>>*>(data)->emplace_back(monitor, *rect);
        return TRUE;
    };
    // With no DC and no clip, each monitor is reported with its full rectangle, so the count must
    // equal SM_CMONITORS.
    ASSERT_TRUE(EnumDisplayMonitors(0, nullptr, collect, LPARAM(&seen)));
    ASSERT_EQ(int(seen.size()), count);
    for (const auto& [monitor, rect] : seen) {
        MONITORINFO info;
        ASSERT_TRUE(GetMonitorInfo(monitor, &info));
        EXPECT_EQ(info.rcMonitor, rect);
        // A rectangle's left and top edges are inclusive, so each monitor's top-left corner must
        // lead back to that monitor.
        EXPECT_EQ(MonitorFromPoint(Point(rect.left, rect.top), MONITOR_DEFAULTTONULL), monitor);
    }
    // The first monitor enumerated must be the primary screen.
    EXPECT_EQ(seen[0].second, screen);
    // A point far to the left lies on no monitor, so MONITOR_DEFAULTTOPRIMARY falls back to the
    // primary, which must be the first enumerated.
    EXPECT_EQ(seen[0].first, MonitorFromPoint(Point(-100000, 0), MONITOR_DEFAULTTOPRIMARY));
    // The virtual screen bounds them all.
    RECT all{};
    // UnionRect ignores an empty rectangle, so the zeroed start takes the first monitor's
    // rectangle, and each later monitor widens it.
    for (const auto& entry : seen) UnionRect(&all, &all, &entry.second);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), all.left);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), all.top);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), all.right - all.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), all.bottom - all.top);
    // A clip reports the part of each monitor it meets, and only those.
    seen.clear();
    // The clip starts 50 pixels left of the primary screen and ends 20 inside it. On a screen at
    // 0,0 only {0,10,20,30} overlaps, and that part is what gets reported.
    const RECT clip = {screen.left - 50, screen.top + 10, screen.left + 20, screen.top + 30};
    EnumDisplayMonitors(0, &clip, collect, LPARAM(&seen));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].second, (RECT{screen.left, screen.top + 10, screen.left + 20, screen.top + 30}));
    seen.clear();
    const RECT far = {-100000, -100000, -99000, -99000};
    // A clip that meets no monitor calls the callback zero times.
    EnumDisplayMonitors(0, &far, collect, LPARAM(&seen));
    EXPECT_TRUE(seen.empty());
    // Answering FALSE stops the walk.
    int calls = 0;
    // The counter reaches the callback through LPARAM, and the callback answers FALSE on its first
    // call.
    EnumDisplayMonitors(
        0, nullptr,
        [](HMONITOR, HDC, RECT*, LPARAM data) {
            ++*reinterpret_cast<int*>(data);
            return FALSE;
        },
        LPARAM(&calls));
    EXPECT_EQ(calls, 1);
}

// Two monitors side by side, the primary on the right, and a third below.
TEST(MonitorLayout, ARectangleGoesToTheMonitorHoldingMostOfItOrTheNearestOrPrimary) {
    // Indices into this list are what MonitorForRect returns, and -1 means none. Monitor 0 is
    // 1024x768 at the origin, monitor 1 is 1280 wide to its left, and monitor 2 is 800 by 600
    // below monitor 0.
    const std::vector<RECT> monitors = {{0, 0, 1024, 768}, {-1280, 0, 0, 1024}, {0, 768, 800, 1368}};
    struct Case {
        RECT rect;
        DWORD flags;
        int expected;
    } const cases[] = {
        {{10, 10, 50, 50}, MONITOR_DEFAULTTONULL, 0},
        {{-500, 10, -400, 50}, MONITOR_DEFAULTTONULL, 1},
        {{-60, 10, 40, 50}, MONITOR_DEFAULTTONULL, 1},       // more of it on the left one
        {{-40, 10, 60, 50}, MONITOR_DEFAULTTONULL, 0},
        {{100, 700, 200, 900}, MONITOR_DEFAULTTONULL, 2},    // more of it below
        {{-3000, 10, -2900, 50}, MONITOR_DEFAULTTONULL, -1},
        {{-3000, 10, -2900, 50}, MONITOR_DEFAULTTOPRIMARY, 0},
        {{-3000, 10, -2900, 50}, MONITOR_DEFAULTTONEAREST, 1},
        {{900, 1300, 950, 1350}, MONITOR_DEFAULTTONEAREST, 2},  // off the corner nearest the third
        {{5000, 100, 5100, 200}, MONITOR_DEFAULTTONEAREST, 0},
    };
    // {-60,10,40,50} overlaps monitor 1 by 60x40 and monitor 0 by 40x40, so the answer is 1.
    // {100,700,200,900} overlaps monitor 0 by 100x68 and monitor 2 by 100x132, so the answer is 2.
    // {900,1300,950,1350} is 100 right of monitor 2 and 532 below monitor 0, so the nearest is 2.
    for (const Case& c : cases)
        EXPECT_EQ(ws::MonitorForRect(monitors, c.rect, c.flags), c.expected)
            << c.rect.left << "," << c.rect.top << " flags " << c.flags;
    // An empty list has no overlap and nothing to fall back to, so even the flags that pick a
    // default give -1.
    EXPECT_EQ(ws::MonitorForRect({}, RECT{0, 0, 1, 1}, MONITOR_DEFAULTTONULL), -1);
    // The virtual screen runs from the left one's left edge to the right
    // one's, and from the top down to the third's bottom.
    EXPECT_EQ(ws::VirtualScreenOf(monitors), (RECT{-1280, 0, 1024, 1368}));
    // With a single monitor, the virtual screen is that monitor's own rectangle.
    EXPECT_EQ(ws::VirtualScreenOf({monitors[0]}), monitors[0]);
    // An empty list gives the zero rectangle.
    EXPECT_EQ(ws::VirtualScreenOf({}), (RECT{0, 0, 0, 0}));
}

// Without the window system the virtual screen is the primary screen; with
// it, whatever rectangle bounds its screens.
TEST(VirtualScreenMetrics, ComeFromTheSourceTheWindowSystemSets) {
    // The metrics come from the rectangle the source fills in: width 1024 - (-1280) = 2304 and
    // height 768 - (-200) = 968.
    SetVirtualScreenSource([](RECT* bounds) { *bounds = RECT{-1280, -200, 1024, 768}; });
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), -200);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2304);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 968);
    // A null source leaves only the primary screen: origin 0 and the SM_CXSCREEN by SM_CYSCREEN
    // size.
    SetVirtualScreenSource(nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Puts ws::VirtualScreen back as the source, so later tests in this process do not keep the
    // null source.
    SetVirtualScreenSource(&ws::VirtualScreen);
}

TEST_F(WindowTest, TheTestSeamSetsTheWorkArea) {
    RECT screen;
    // The real work area is kept here, to check that clearing the seam brings it back.
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0));
    const RECT set = {10, 20, 500, 400};
    SetWorkAreaForTesting(&set);
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, set);
    MONITORINFO info;
    info.cbSize = sizeof info;
    // The monitor nearest the set rectangle must report it as rcWork, so the seam reaches
    // GetMonitorInfo as well as SystemParametersInfo.
    ASSERT_TRUE(GetMonitorInfo(MonitorFromRect(&set, MONITOR_DEFAULTTONEAREST), &info));
    EXPECT_EQ(info.rcWork, set);
    SetWorkAreaForTesting(nullptr);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, screen);
}

TEST(Modules, OnlyOurOwnFunctionsAreFound) {
    // USER32.DLL resolves to a module whose exports are this program's own functions, compared
    // below by address.
    const HMODULE user = GetModuleHandle("USER32.DLL");
    ASSERT_NE(user, 0u);
    EXPECT_EQ(GetProcAddress(user, "TrackMouseEvent"), reinterpret_cast<FARPROC>(&TrackMouseEvent));
    EXPECT_EQ(GetProcAddress(user, "GetComboBoxInfo"), reinterpret_cast<FARPROC>(&GetComboBoxInfo));
    EXPECT_EQ(GetProcAddress(user, "GetScrollBarInfo"), reinterpret_cast<FARPROC>(&GetScrollBarInfo));
    EXPECT_EQ(GetProcAddress(user, "MonitorFromRect"), reinterpret_cast<FARPROC>(&MonitorFromRect));
    EXPECT_EQ(GetProcAddress(user, "MonitorFromPoint"), reinterpret_cast<FARPROC>(&MonitorFromPoint));
    // The name with the A suffix resolves to GetMonitorInfo.
    EXPECT_EQ(GetProcAddress(user, "GetMonitorInfoA"), reinterpret_cast<FARPROC>(&GetMonitorInfo));
    // Functions that are not implemented are not found, so callers that look them up by name take
    // their own fallback.
    EXPECT_EQ(GetProcAddress(user, "AnimateWindow"), nullptr);
    EXPECT_EQ(LoadLibrary("UxTheme.dll"), 0u);
    // A null name gives the program's own instance handle.
    EXPECT_EQ(GetModuleHandle(nullptr), HInstance);
    RegisterModuleFunction("testlib", "IsThemeActive", reinterpret_cast<FARPROC>(&IsThemeActive));
    // The lookup ignores case and takes a name without its extension, and registering a module
    // does not change an existing handle.
    EXPECT_EQ(GetModuleHandle("user32"), user);  // handles stay as modules are added
    // The registered module "testlib" is found under the name "testlib.dll".
    EXPECT_NE(GetProcAddress(LoadLibrary("testlib.dll"), "IsThemeActive"), nullptr);
}

TEST(Modules, OtherLibrariesAreSharedObjectsOfTheLoader) {
    // A name that matches a registered module gives that module's handle, not a shared object
    // loaded through the loader.
    EXPECT_EQ(LoadLibrary("user32.dll"), GetModuleHandle("user32"));
    const HMODULE libc = LoadLibrary("libc.so.6");
    ASSERT_NE(libc, 0u);
    // Loading the same library twice gives the same handle, with its reference count raised.
    EXPECT_EQ(LoadLibrary("libc.so.6"), libc);
    const auto pid = reinterpret_cast<int (*)()>(GetProcAddress(libc, "getpid"));
    ASSERT_NE(pid, nullptr);
    EXPECT_EQ(pid(), getpid());
    EXPECT_EQ(GetProcAddress(libc, "NoSuchEntryHere"), nullptr);
    EXPECT_EQ(FreeLibrary(libc), TRUE);
    EXPECT_EQ(FreeLibrary(libc), TRUE);
    // Two loads allow two frees, and the third free fails.
    EXPECT_EQ(FreeLibrary(libc), FALSE);
    // Once the last reference is gone, the handle no longer finds symbols.
    EXPECT_EQ(GetProcAddress(libc, "getpid"), nullptr);
    EXPECT_EQ(LoadLibrary("no-such-library"), 0u);
}

// A library's name is the program's text: a folder named in Chinese and
// folders written with "\\" reach the loader as the file system names them.
TEST(Modules, ALibraryIsFoundUnderAChineseFolderAndByABackslashedName) {
    const TempDir dir;
    const std::string folder = dir.file("手机售后");
    std::filesystem::create_directories(AnsiToUtf8(folder + "/ascii"));
    for (const char* name : {"/tool.so", "/ascii/tool.so"})
        std::filesystem::create_symlink("/usr/lib/x86_64-linux-gnu/libz.so.1", AnsiToUtf8(folder + name));
    for (const std::string& name : {folder + "/tool.so", folder + "\\ascii\\tool.so"}) {
        const HMODULE library = LoadLibrary(name.c_str());
        ASSERT_NE(library, 0u) << AnsiToUtf8(name);
        EXPECT_NE(GetProcAddress(library, "zlibVersion"), nullptr);
        EXPECT_EQ(FreeLibrary(library), TRUE);
    }
}

// As the platform's loader does, a library named without a folder is looked
// for in the program's own folder first.
TEST(Modules, ALibraryNamedAloneIsFoundInTheProgramsFolder) {
    const std::string name = "modules_test_" + std::to_string(getpid());
    const std::string beside = AnsiToUtf8(ProgramFolder()) + name + ".so";
    std::filesystem::create_symlink("/usr/lib/x86_64-linux-gnu/libz.so.1", beside);
    const HMODULE library = LoadLibrary((name + ".dll").c_str());
    std::filesystem::remove(beside);
    ASSERT_NE(library, 0u);
    EXPECT_NE(GetProcAddress(library, "zlibVersion"), nullptr);
    EXPECT_EQ(FreeLibrary(library), TRUE);
}

TEST(Modules, TheVersionWordIsNtFivePointOne) {
    const DWORD version = GetVersion();
    EXPECT_EQ(version & 0xFF, 5u);
    EXPECT_EQ((version >> 8) & 0xFF, 1u);
    EXPECT_EQ(version >> 16, 2600u);
    EXPECT_EQ(version & 0x80000000u, 0u);
}


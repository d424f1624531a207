// The main function of benchmarks that need the window system: offscreen
// unless the caller chose a platform, then the usual run (bench_main.h).
#pragma once

#include <cstdlib>

#include "bench_main.h"
#include "platform/ui/guiplatform.h"

// The folders come first: the platform reads them as it starts.
inline int RunGuiBenchmarks(int argc, char** argv) {
    const PrivateFolders folders;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    StartGuiPlatform(argc, argv);
    return RunBenchmarksInPrivateFolders(argc, argv);
}

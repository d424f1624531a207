// A peer program (Lua, Python, LibreOffice) timed in a child process: by
// the seconds it prints for its own work, so its start-up is not counted,
// or by the CPU time it and the programs it started took, which other work
// on a busy machine does not lengthen as it does the wall time.
#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Runs `command` through the shell and reads the first number it prints;
// -1 when the program could not be run or printed no number.
inline double PeerSelfReportedSeconds(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    double seconds = -1;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
    pclose(pipe);
    return seconds;
}

// Runs `command` through the shell and answers the CPU seconds, user and
// system, of every process it started (each one waited for, as the shell
// and LibreOffice's launcher wait for theirs); -1 when it could not be run.
inline double PeerCpuSeconds(const std::string& command) {
    auto seconds = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double before = seconds();
    if (std::system(command.c_str()) == -1) return -1;
    return seconds() - before;
}

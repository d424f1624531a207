// A benchmark's goal: the measured figure against its bound, printed as one
// line, "goal <what>: <figure> (at most|at least <bound>): met|missed",
// which `make bench` counts into its summary.
#pragma once

#include <cstdio>
#include <string>

enum class Bound { AtMost, AtLeast };

inline bool ReportGoal(const std::string& what, double figure, Bound bound, double limit) {
    const bool met = bound == Bound::AtMost ? figure <= limit : figure >= limit;
    std::printf("goal %s: %.2f (%s %.2f): %s\n", what.c_str(), figure, bound == Bound::AtMost ? "at most" : "at least",
                limit, met ? "met" : "missed");
    std::fflush(stdout);
    return met;
}

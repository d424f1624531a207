// A sorted string list filled by Add costs what a search and the lines of
// one block cost for each line: in proportion to the lines, near enough
// (it moved every line after the new one, so 100,000 random lines took
// seconds and each doubling four times the one before). Counted in
// instructions: its time is in the memory of lines spread over the heap,
// whose cost per line moves with what else the machine's caches hold.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "doubling.h"
#include "platform/rtl/stringlist.h"

int main(int argc, char** argv) {
    const PrivateFolders folders;
    const ProgramEnd end;
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> lines;
    DoublingCase c;
    c.what = "sorted string list filled by Add (12,500 to 100,000 random lines)";
    c.sizes = {12500, 25000, 50000, 100000};
    c.prepare = [&](long n) {
        std::mt19937 seeded{unsigned(n)};
        lines.clear();
        for (long i = 0; i < n; ++i) lines.push_back("line" + std::to_string(seeded()));
    };
    c.run = [&](long n) {
        TStringList list;
        list.SetDuplicates(dupAccept);
        list.SetSorted(true);
        for (const std::string& line : lines) list.Add(line);
        if (list.Count() != int(n)) std::fprintf(stderr, "a line was lost\n");
    };
    c.checkedInShortRun = true;
    c.counted = true;
    RunDoublingCases({&c});
    benchmark::Shutdown();
    return 0;
}

// Ini files of many sections: listing the sections costs in proportion to
// them (each name is compared once, not with every name before it). And
// reading every key of a file of many keys, and every value of a registry
// key of many values, costs in proportion to them: each name is looked up,
// not searched for line by line. Filling a file key by key costs in
// proportion to the keys too.
// Counted in instructions every doubling costs twice the size before
// (callgrind). In time, the first listing of a size gets its memory from
// the kernel page by page, and past some 25,000 sections the set of names
// seen outgrows the processor's caches, so each name then also waits for
// memory, the more the busier the machine. So the allocator keeps what it
// maps, the listing runs once at the largest size first, and the sizes
// stay where the set fits the caches: a quadratic listing still shows
// four times the cost per doubling there. All four cases are judged on
// their counted instructions: the time of the listing and of the keys sat
// near the bound with the machine's load, and the registry's at its sizes
// moves with the caches.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "doubling.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/registrystore.h"
#include "platform/rtl/stringlist.h"

namespace {

std::string IniPath() { return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/sections.ini"; }

// Counted; their benchmarks are named after them (doubling.h).
const char kReadSections[] = "ini ReadSections";
const char kReadEveryKey[] = "ini ReadString of every key";
const char kWriteNewKeys[] = "ini WriteString of new keys";
const char kEveryRegistryValue[] = "registry value of every name";

void ReadSectionsOfManySections(benchmark::State& state) {
    std::map<long, std::unique_ptr<TMemIniFile>> files;
    TMemIniFile* ini = nullptr;
    DoublingCase c;
    c.what = kReadSections;
    c.sizes = {3125, 6250, 12500, 25000};
    // Each size's file is read once: listing leaves it as it was.
    c.prepare = [&](long n) {
        std::unique_ptr<TMemIniFile>& file = files[n];
        if (!file) {
            std::ofstream out(IniPath(), std::ios::binary | std::ios::trunc);
            for (long i = 0; i < n; ++i) out << "[Section" << i << "]\r\nKey=" << i << "\r\n";
            out.close();
            file = std::make_unique<TMemIniFile>(IniPath());
        }
        ini = file.get();
    };
    c.run = [&](long n) {
        TStringList sections;
        ini->ReadSections(&sections);
        if (sections.Count() != int(n)) state.SkipWithError("a section was lost");
    };
    c.steadyHeap = true;
    c.checkedInShortRun = true;
    c.counted = true;
    MeasureDoubling(state, c);
}

// The key cases double over files that stay in the processor's caches:
// counted in instructions, reading and writing every key double exactly at
// any size, while past the caches the time per key grows with the misses of
// the index's lookups, not with the work.
void ReadEveryKeyOfManyKeys(benchmark::State& state) {
    std::unique_ptr<TMemIniFile> ini;
    DoublingCase c;
    c.what = kReadEveryKey;
    c.sizes = {1250, 2500, 5000, 10000};
    c.prepare = [&](long n) {
        std::ofstream out(IniPath(), std::ios::binary | std::ios::trunc);
        out << "[Settings]\r\n";
        for (long i = 0; i < n; ++i) out << "Key" << i << "=" << i << "\r\n";
        out.close();
        ini = std::make_unique<TMemIniFile>(IniPath());
    };
    c.run = [&](long n) {
        for (long i = 0; i < n; ++i)
            if (ini->ReadString("Settings", "key" + std::to_string(i), "") != std::to_string(i))
                state.SkipWithError("a key was lost");
    };
    c.steadyHeap = true;
    c.checkedInShortRun = true;
    c.counted = true;
    MeasureDoubling(state, c);
}

// A settings file filled key by key in memory, a new section every eight
// keys: each write costs what it adds, not an index of the whole file.
void WriteManyNewKeys(benchmark::State& state) {
    DoublingCase c;
    c.what = kWriteNewKeys;
    c.sizes = {1250, 2500, 5000, 10000};
    c.prepare = [&](long) { std::remove(IniPath().c_str()); };
    c.run = [&](long n) {
        TMemIniFile ini(IniPath());
        for (long i = 0; i < n; ++i)
            ini.WriteString("Section" + std::to_string(i / 8), "Key" + std::to_string(i), std::to_string(i));
        if (ini.ReadString("Section0", "key7", "") != "7") state.SkipWithError("a key was lost");
    };
    c.steadyHeap = true;
    c.checkedInShortRun = true;
    c.counted = true;
    MeasureDoubling(state, c);
}

void ReadEveryValueOfManyValues(benchmark::State& state) {
    const RegistryKeyPath key{HKEY_CURRENT_USER, {"Bench"}};
    DoublingCase c;
    c.what = kEveryRegistryValue;
    c.sizes = {25000, 50000, 100000};
    c.counted = true;
    // The file written as the store writes it: one write per value would
    // replace the whole file each time.
    c.prepare = [&](long n) {
        const std::string path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/registry.dat";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "serviora-registry 1\nkey\tHKEY_CURRENT_USER\tBench\n";
        for (long i = 0; i < n; ++i) out << "value\tsz\tName" << i << "\t" << i << "\n";
        out.close();
        SetRegistryFileName(path);
    };
    c.run = [&](long n) {
        for (long i = 0; i < n; ++i) {
            const auto value = RegistryReadValue(key, "NAME" + std::to_string(i));
            if (!value || value->data != std::to_string(i)) state.SkipWithError("a value was lost");
        }
    };
    c.checkedInShortRun = true;
    MeasureDoubling(state, c);
    SetRegistryFileName("");
}

}  // namespace

int main(int argc, char** argv) {
    RegisterCountedCase(kReadSections, ReadSectionsOfManySections);
    RegisterCountedCase(kReadEveryKey, ReadEveryKeyOfManyKeys);
    RegisterCountedCase(kWriteNewKeys, WriteManyNewKeys);
    RegisterCountedCase(kEveryRegistryValue, ReadEveryValueOfManyValues);
    return RunBenchmarks(argc, argv);
}

// What both drivers give the targets: the check that stops the process,
// the input handed over as a file, and the reading of an input file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_target.h"

namespace fs = std::filesystem;

namespace {

fs::path& InputFolder() {
    static fs::path folder;
    return folder;
}

void RemoveInputFolder() {
    std::error_code ignored;
    if (!InputFolder().empty()) fs::remove_all(InputFolder(), ignored);
}

}  // namespace

void FuzzCheck(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

std::string FuzzInputFile(std::string_view bytes, const char* extension) {
    if (InputFolder().empty()) {
        std::string pattern = (fs::temp_directory_path() / "serviora-fuzz-XXXXXX").string();
        FuzzCheck(::mkdtemp(pattern.data()) != nullptr, "a temporary folder");
        InputFolder() = pattern;
        std::atexit(RemoveInputFolder);
    }
    // A new name for every input, in a folder emptied of the input before
    // and what its reader wrote beside it: a reader that keeps a file by its
    // name and time stamp would otherwise take the next input of the same
    // size, written within the same tick, for the last.
    static unsigned long inputs = 0;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(InputFolder(), ignored))
        fs::remove_all(entry.path(), ignored);
    const fs::path file = InputFolder() / ("input" + std::to_string(++inputs) + extension);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    return file.string();
}

std::string FuzzReadFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

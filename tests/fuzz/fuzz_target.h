// What every fuzz target shares: the entry point that the plain replay
// driver and the fuzzers call with one input, a check that stops the
// process on a broken invariant (so the fuzzer records the input), and a
// file to hand an input to readers that take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A target's start-up, run once before the first input where the target
// has one: the fuzzing driver forks its processes after it, so that none
// pays for it again.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

// Aborts with `what` when `holds` is false.
void FuzzCheck(bool holds, const char* what);

// The input as a new file of the given extension (".jpg") in a folder of the
// process's own, removed when the process ends; ANSI name.
std::string FuzzInputFile(std::string_view bytes, const char* extension);

// The whole of an input file, as the drivers hand it to the target.
std::string FuzzReadFile(const char* name);

inline std::string_view FuzzBytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

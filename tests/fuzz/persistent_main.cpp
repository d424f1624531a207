// The fuzzing driver, linked with AFL++'s compiler runtime: the runtime's
// fork server starts after the target's start-up, and each process it
// forks runs many inputs in turn (the fuzzer rewrites the file named on
// the command line and waits between them), so neither the fork nor the
// start-up is paid per input. A crash or a hang still ends the process on
// the input that caused it. GCC instruments every other source of the
// build with -fsanitize-coverage=trace-pc; its hook here marks the edge
// between each block and the one before in the fuzzer's shared map.
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_target.h"
#include "platform/rtl/finalization.h"

extern "C" {
extern std::uint8_t* __afl_area_ptr;
void __afl_manual_init();
int __afl_persistent_loop(unsigned int);
}

namespace {

// Markers afl-fuzz looks for in the executable: the fork server waits for
// __afl_manual_init, and the process runs inputs in a loop.
[[gnu::used]] const char kDeferredForkServer[] = "##SIG_AFL_DEFER_FORKSRV##";
[[gnu::used]] const char kPersistentMode[] = "##SIG_AFL_PERSISTENT##";

// Inputs one process runs before the next is forked: what one input leaves
// behind (caches, handles, memory) reaches only so many after it.
constexpr unsigned kInputsPerProcess = 1000;

// The runtime's map holds 64 KB of edge counters.
constexpr unsigned kMapBits = 16;

thread_local std::uintptr_t previousBlock = 0;

}  // namespace

extern "C" [[gnu::no_sanitize_coverage]] void __sanitizer_cov_trace_pc() {
    const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    const std::uintptr_t block = (pc * 0x9E3779B97F4A7C15u) >> (64 - kMapBits);
    ++__afl_area_ptr[block ^ previousBlock];
    previousBlock = block >> 1;
}

int main(int argc, char** argv) {
    const ProgramEnd end;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s input-file\n", argv[0]);
        return 2;
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    __afl_manual_init();
    while (__afl_persistent_loop(kInputsPerProcess)) {
        previousBlock = 0;
        const std::string bytes = FuzzReadFile(argv[1]);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    return 0;
}

// What a script's reads of a long text cost, counted in the bytes the
// program allocates while it runs (every copy of a text is one such
// allocation): a script that reads a text of 2n characters a character at
// a time allocates at most twice what it does at n. The program's allocator
// is replaced by a counting one, so these tests have a binary of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreter_startup.h"
#include "script/qm_kpinterpreter_system.h"
#include "script/qm_kpinterpreter_sysutils.h"

namespace {

std::atomic<unsigned long long> allocatedBytes{0};

}  // namespace

void* operator new(std::size_t size) {
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

class TextReads : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InitializeInterpreter();
        RegisterSystemBindings(*GlobalInterpreterAdapter());
        RegisterSysUtilsBindings(*GlobalInterpreterAdapter());
    }
    static void TearDownTestSuite() { FinalizeInterpreter(); }

    // The bytes allocated by running the script with its "%d" replaced by n.
    static unsigned long long AllocatedBy(const char* script, int n) {
        char source[1024];
        std::snprintf(source, sizeof source, script, n);
        TKpInterpreterProgram program(nullptr);
        program.SetSource(source);
        const unsigned long long before = allocatedBytes.load();
        program.Run();
        return allocatedBytes.load() - before;
    }
};

// Each script makes a text of n characters by doubling (linear in n) and
// then reads or writes it once per character; or appends to an array's
// element until it holds n characters.
TEST_F(TextReads, ReadingAndWritingCharactersAllocatesInProportionToTheText) {
    const char* const doubled =
        "function Doubled(n: Integer): string; begin Result := 'ab,c'; "
        "while Length(Result) < n do Result := Result + Result; end;\r\n";
    const struct {
        const char* what;
        std::string script;
    } cases[] = {
        {"a unit variable indexed",
         "unit Texts;\r\nvar s: string;\r\n" + std::string(doubled) +
             "procedure Main; var i, c: Integer; begin s := Doubled(%d); c := 0;"
             " for i := 1 to Length(s) do if s[i] = ',' then c := c + 1; end;\r\nend."},
        {"a var parameter indexed",
         "unit Texts;\r\n" + std::string(doubled) +
             "procedure Scan(var t: string); var i, c: Integer; begin c := 0;"
             " for i := 1 to Length(t) do if t[i] = ',' then c := c + 1; end;\r\n"
             "procedure Main; var s: string; begin s := Doubled(%d); Scan(s); end;\r\nend."},
        {"a main-block variable indexed",
         "program Texts;\r\nvar s: string; i, c: Integer;\r\n" + std::string(doubled) +
             "begin s := Doubled(%d); c := 0; for i := 1 to Length(s) do if s[i] = ',' then c := c + 1; end."},
        {"Length and Copy of a local",
         "unit Texts;\r\n" + std::string(doubled) +
             "procedure Main; var s: string; i, c: Integer; begin s := Doubled(%d); c := 0; i := 1;"
             " while i <= Length(s) do begin if Copy(s, i, 1) = ',' then c := c + 1; i := i + 1; end; end;"
             "\r\nend."},
        {"characters written into a local",
         "unit Texts;\r\n" + std::string(doubled) +
             "procedure Main; var s: string; i: Integer; begin s := Doubled(%d);"
             " for i := 1 to Length(s) do if i mod 2 = 0 then s[i] := 'x'; end;\r\nend."},
        {"characters written into a unit variable",
         "unit Texts;\r\nvar s: string;\r\n" + std::string(doubled) +
             "procedure Main; var i: Integer; begin s := Doubled(%d);"
             " for i := 1 to Length(s) do if i mod 2 = 0 then s[i] := 'x'; end;\r\nend."},
        {"appends to an array's element",
         "unit Texts;\r\n" + std::string(doubled) +
             "procedure Main; var a: array[1..2] of string; i: Integer; begin a[1] := '';"
             " for i := 1 to %d div 4 do a[1] := a[1] + 'abcd'; end;\r\nend."},
    };
    constexpr int n = 16384;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned long long once = AllocatedBy(c.script.c_str(), n);
        const unsigned long long twice = AllocatedBy(c.script.c_str(), 2 * n);
        EXPECT_LE(twice, 2 * once + 65536) << once << " bytes at " << n << ", " << twice << " at " << 2 * n;
    }
}

}  // namespace

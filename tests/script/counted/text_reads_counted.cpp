// What a script's reads of a long text cost, counted in the bytes the
// program allocates while it runs (every copy of a text is one such
// allocation): a script that reads a text of 2n characters a character at
// a time allocates at most twice what it does at n. So too for a script
// storing into each element of a Variant array, and for compiling a unit
// of many declarations (counted in allocations as well). The program's
// allocator is replaced by a counting one, so these tests have a binary of
// their own.
// Every form of new and delete is replaced together, each on malloc and
// free: a sanitizer that checks which form freed a block then sees the
// one pair, whichever form the library used.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "script/qm_kpinterpreter_fm.h"
#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreter_startup.h"
#include "script/qm_kpinterpreter_system.h"
#include "script/qm_kpinterpreter_sysutils.h"

namespace {

std::atomic<unsigned long long> allocatedBytes{0};
std::atomic<unsigned long long> allocations{0};

void* CountedAllocation(std::size_t size, std::size_t alignment) {
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* Allocated(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    if (void* memory = CountedAllocation(size, alignment)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocated(size); }
void* operator new[](std::size_t size) { return Allocated(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return Allocated(size, std::size_t(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return Allocated(size, std::size_t(alignment)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAllocation(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAllocation(size, std::size_t(alignment));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

class TextReads : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InitializeInterpreter();
        RegisterSystemBindings(*GlobalInterpreterAdapter());
        RegisterSysUtilsBindings(*GlobalInterpreterAdapter());
    }
    static void TearDownTestSuite() { FinalizeInterpreter(); }

    // The bytes allocated by running the script with its "%d" replaced by
    // n; a unit it uses is given by `unit`. A report's script runs in the
    // interpreter of script forms.
    template <class Interpreter = TKpInterpreterProgram>
    static unsigned long long AllocatedBy(const char* script, int n, const AnsiString& unit = AnsiString()) {
        char source[1024];
        std::snprintf(source, sizeof source, script, n);
        Interpreter program(nullptr);
        program.OnGetUnitSource = [&unit](const AnsiString&, AnsiString& text, bool& done) {
            text = unit;
            done = !unit.empty();
        };
        program.SetSource(source);
        const unsigned long long before = allocatedBytes.load();
        program.Run();
        return allocatedBytes.load() - before;
    }

    // Running the script at 2n allocates at most twice what it does at n.
    static void ExpectBytesInProportion(const char* script, int n) {
        const unsigned long long once = AllocatedBy(script, n);
        const unsigned long long twice = AllocatedBy(script, 2 * n);
        EXPECT_LE(twice, 2 * once + 65536) << once << " bytes at " << n << ", " << twice << " at " << 2 * n;
    }
};

// Each script makes a text of n characters by doubling (linear in n) and
// then reads or writes it once per character, or looks in it for a mark
// near its start as often; or appends to an array's element (of a script
// array or a Variant array), to a record field of one, or to a variable
// through a var parameter (given the variable, an element or a field),
// until it holds n characters; or edits it at its end with Delete or
// Insert as often.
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
        {"Pos of a mark near the start of a local",
         "unit Texts;\r\n" + std::string(doubled) +
             "procedure Main; var s: string; i, c: Integer; begin s := Doubled(%d); c := 0;"
             " for i := 1 to Length(s) div 4 do c := c + Pos(',', s); end;\r\nend."},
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
        {"appends to a Variant array's element",
         "unit Texts;\r\nprocedure Main; var v: Variant; i: Integer; begin v := VarArrayCreate([0, 2], varVariant);"
         " v[1] := ''; for i := 1 to %d div 4 do v[1] := v[1] + 'abcd'; end;\r\nend."},
        {"appends to a record field of an array's element",
         "unit Texts;\r\ntype TLine = record S: string; end;\r\n"
         "procedure Main; var a: array[1..3] of TLine; i: Integer; begin a[2].S := '';"
         " for i := 1 to %d div 4 do a[2].S := a[2].S + 'abcd'; end;\r\nend."},
        // Appends whose text a call or a comparison reads in between: what
        // the call was given must not stay shared with the text after it,
        // and a comparison reads the text where it is kept.
        {"appends under a Length test in a while condition",
         "unit Texts;\r\nprocedure Main; var s: string; begin s := '';"
         " while Length(s) < %d do s := s + 'ab'; end;\r\nend."},
        {"appends under a Length test in an if",
         "unit Texts;\r\nprocedure Main; var s: string; i: Integer; begin s := '';"
         " for i := 1 to %d div 5 do begin if Length(s) > 0 then s := s + ','; s := s + 'abcd'; end; end;\r\nend."},
        {"appends under comparisons of the text in an if",
         "unit Texts;\r\nprocedure Main; var s: string; i: Integer; begin s := '';"
         " for i := 1 to %d div 5 do begin if s <> '' then s := s + ','; if s <> 'a' then s := s + 'abcd'; end;"
         " end;\r\nend."},
        {"appends with a call statement between them",
         "unit Texts;\r\nprocedure Main; var s: string; i: Integer; begin s := '';"
         " for i := 1 to %d div 5 do begin s := s + 'abcde'; VarIsEmpty(s); end; end;\r\nend."},
        {"appends under a script function in the condition",
         "unit Texts;\r\nfunction EndsX(t: string): Boolean; begin Result := Copy(t, Length(t), 1) = 'x'; end;\r\n"
         "procedure Main; var s: string; i: Integer; begin s := '';"
         " for i := 1 to %d div 5 do if not EndsX(s) then s := s + 'abcde'; end;\r\nend."},
        // Appends through a var parameter: the variable given and the
        // parameter hold one text, which the call must not copy.
        {"appends through a var parameter of a local",
         "unit Texts;\r\nprocedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
         "procedure Main; var s: string; i: Integer; begin s := ''; for i := 1 to %d div 2 do AddTo(s, 'ab'); end;"
         "\r\nend."},
        {"appends through a var parameter of a main-block variable, thrice a call",
         "program Texts;\r\nvar s: string; i: Integer;\r\n"
         "procedure AddTo(var s: string; t: string); begin s := s + t; s := s + ','; s := s + t; end;\r\n"
         "begin s := ''; for i := 1 to %d div 5 do AddTo(s, 'ab'); end."},
        {"appends through a var parameter of a unit variable, pieces a call makes",
         "unit Texts;\r\nvar s: string;\r\n"
         "procedure AddTo(var s: string; t: string); begin s := s + Copy(t, 1, 2); end;\r\n"
         "procedure Main; var i: Integer; begin s := ''; for i := 1 to %d div 2 do AddTo(s, 'ab'); end;\r\nend."},
        {"appends through a var parameter passed on",
         "unit Texts;\r\nprocedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
         "procedure Pass(var s: string); begin AddTo(s, 'a'); s := s + 'b'; end;\r\n"
         "procedure Main; var s: string; i: Integer; begin s := ''; for i := 1 to %d div 2 do Pass(s); end;"
         "\r\nend."},
        // Given an element or a field, the parameter and the place hold
        // one text in the same way.
        {"appends through a var parameter given a dynamic array's element",
         "unit Texts;\r\nprocedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
         "procedure Main; var a: array of string; i: Integer; begin SetLength(a, 3);"
         " for i := 1 to %d div 2 do AddTo(a[2], 'ab'); end;\r\nend."},
        {"appends through a var parameter given a main-block array's element at an index expression, passed on",
         "program Texts;\r\nvar a: array[1..3] of string; i, k: Integer;\r\n"
         "procedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
         "procedure Pass(var s: string); begin AddTo(s, 'a'); s := s + 'b'; end;\r\n"
         "begin k := 1; for i := 1 to %d div 2 do Pass(a[k + 1]); end."},
        {"appends through a var parameter given a Variant array's element",
         "unit Texts;\r\nprocedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
         "procedure Main; var v: Variant; i: Integer; begin v := VarArrayCreate([0, 2], varVariant); v[1] := '';"
         " for i := 1 to %d div 2 do AddTo(v[1], 'ab'); end;\r\nend."},
        {"appends through a var parameter given a record's field",
         "unit Texts;\r\ntype TLine = record S: string; N: Integer; end;\r\n"
         "procedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
         "procedure Main; var r: TLine; i: Integer; begin r.S := '';"
         " for i := 1 to %d div 2 do AddTo(r.S, 'ab'); end;\r\nend."},
        {"appends through a var parameter given a field of an array's element",
         "unit Texts;\r\ntype TLine = record S: string; N: Integer; end;\r\n"
         "procedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
         "procedure Main; var a: array[1..3] of TLine; i: Integer; begin a[2].S := '';"
         " for i := 1 to %d div 2 do AddTo(a[2].S, 'ab'); end;\r\nend."},
        {"CompareStr, AnsiCompareText and AnsiLastChar of a local",
         "unit Texts;\r\n" + std::string(doubled) +
             "procedure Main; var s: string; i, c: Integer; begin s := Doubled(%d); c := 0;"
             " for i := 1 to Length(s) div 4 do begin c := c + CompareStr(s, 'ab') + AnsiCompareText('x', s);"
             " if AnsiLastChar(s) = 'c' then c := c + 1; end; end;\r\nend."},
        // Delete and Insert edit their var argument where the variable keeps
        // it, at the cost of what they change.
        {"appends each followed by a Delete at the end, of a local",
         "unit Texts;\r\nprocedure Main; var s: string; i: Integer; begin s := '';"
         " for i := 1 to %d div 2 do begin s := s + 'abc'; Delete(s, Length(s), 1); end; end;\r\nend."},
        {"appends each followed by a Delete at the end, of a main-block variable",
         "program Texts;\r\nvar s: string; i: Integer;\r\n"
         "begin s := ''; for i := 1 to %d div 2 do begin s := s + 'abc'; Delete(s, Length(s), 1); end; end."},
        {"Inserts at the end of a local",
         "unit Texts;\r\nprocedure Main; var s: string; i: Integer; begin s := '';"
         " for i := 1 to %d div 2 do Insert('ab', s, Length(s) + 1); end;\r\nend."},
        {"Inserts at the end of a unit variable through a var parameter",
         "unit Texts;\r\nvar s: string;\r\n"
         "procedure AddTo(var t: string); begin Insert('a', t, Length(t) + 1); Insert('b', t, Length(t) + 1); end;\r\n"
         "procedure Main; var i: Integer; begin s := ''; for i := 1 to %d div 2 do AddTo(s); end;\r\nend."},
    };
    constexpr int n = 16384;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned long long once = AllocatedBy(c.script.c_str(), n);
        const unsigned long long twice = AllocatedBy(c.script.c_str(), 2 * n);
        EXPECT_LE(twice, 2 * once + 65536) << once << " bytes at " << n << ", " << twice << " at " << 2 * n;
    }
}

// A report's script builds its texts in routines the report calls once a
// record: appends to a unit variable, to a local and through a var
// parameter cost the bytes appended, not a copy of the text each.
TEST_F(TextReads, AReportScriptAppendsInProportionToItsText) {
    const char* const cases[] = {
        "unit Report;\r\nvar s: string;\r\nprocedure Row(i: Integer); begin s := s + 'row ' + IntToStr(i); end;\r\n"
        "procedure Main; var i: Integer; begin s := ''; for i := 1 to %d div 8 do Row(i); end;\r\nend.",
        "unit Report;\r\nprocedure Main; var s: string; i: Integer; begin s := '';"
        " for i := 1 to %d div 4 do s := s + 'abcd'; end;\r\nend.",
        "unit Report;\r\nvar s: string;\r\nprocedure AddTo(var t: string; i: Integer); begin t := t + 'row ' + IntToStr(i); end;\r\n"
        "procedure Main; var i: Integer; begin s := ''; for i := 1 to %d div 8 do AddTo(s, i); end;\r\nend.",
    };
    constexpr int n = 65536;
    for (const char* script : cases) {
        SCOPED_TRACE(script);
        const unsigned long long once = AllocatedBy<TKpInterpreterFm>(script, n);
        const unsigned long long twice = AllocatedBy<TKpInterpreterFm>(script, 2 * n);
        EXPECT_LE(twice, 2 * once + 65536) << once << " bytes at " << n << ", " << twice << " at " << 2 * n;
    }
}

// Records nested through Variant fields, as a chain: building 2n links at
// its head allocates at most about twice what n take, also while the head
// is copied each step, the chain is walked by a cursor that copies each
// link, or a link is pushed through a var parameter. An assignment of a
// record copies what it changes, not the whole chain beneath it.
TEST_F(TextReads, ChainsOfNestedRecordsAllocateInProportionToTheirLinks) {
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"built at its head",
         "unit Chains;\r\ntype TNode = record V: Integer; Next: Variant; end;\r\n"
         "procedure Main; var head, n: TNode; i: Integer;"
         " begin for i := 1 to %d do begin n.V := i; n.Next := head; head := n; end; end;\r\nend."},
        {"its head copied each step",
         "unit Chains;\r\ntype TNode = record V: Integer; Next: Variant; end;\r\n"
         "procedure Main; var head, n, k: TNode; i: Integer;"
         " begin for i := 1 to %d do begin n.V := i; n.Next := head; head := n; k := head; end; end;\r\nend."},
        {"walked by a cursor",
         "unit Chains;\r\ntype TNode = record V: Integer; Next: Variant; end;\r\n"
         "procedure Main; var head, n, p: TNode; i, t: Integer;"
         " begin for i := 1 to %d do begin n.V := i; n.Next := head; head := n; end;"
         " p := head; t := 0; while p.V > 1 do begin t := t + p.V; p := p.Next; end; end;\r\nend."},
        {"pushed through a var parameter",
         "unit Chains;\r\ntype TNode = record V: Integer; Next: Variant; end;\r\n"
         "procedure Push(var h: TNode; i: Integer); var n: TNode; begin n.V := i; n.Next := h; h := n; end;\r\n"
         "procedure Main; var head: TNode; i: Integer; begin for i := 1 to %d do Push(head, i); end;\r\nend."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectBytesInProportion(c.script, 1024);
    }
}

// A call into another unit reads what that unit's routine reads, not the
// whole unit: n calls into a unit of n bytes cost in proportion to n.
TEST_F(TextReads, CallsIntoAnotherUnitAllocateInProportionToTheirCount) {
    const auto unitOf = [](int n) {
        return "unit Util;\r\n{" + AnsiString(std::size_t(n), ' ') +
               "}\r\nfunction Twice(x: Integer): Integer; begin Result := x * 2; end;\r\nend.";
    };
    const char* const script =
        "program Calls;\r\nuses Util;\r\nvar i, t: Integer;\r\nbegin t := 0; for i := 1 to %d div 16 do t := Twice(i); end.";
    constexpr int n = 65536;
    const unsigned long long once = AllocatedBy(script, n, unitOf(n));
    const unsigned long long twice = AllocatedBy(script, 2 * n, unitOf(2 * n));
    EXPECT_LE(twice, 2 * once + 65536) << once << " bytes at " << n << ", " << twice << " at " << 2 * n;
}

}  // namespace

// A store into an element of a Variant array goes where the variable keeps
// the array, whichever way the variable is reached: filling 2n elements
// allocates at most twice what filling n does, not a copy of the array a
// store.
TEST_F(TextReads, FillingAVariantArrayAllocatesInProportionToItsElements) {
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"a local",
         "unit Arrays;\r\nprocedure Main; var v: Variant; i, n: Integer; begin n := %d;"
         " v := VarArrayCreate([1, n], varVariant); for i := 1 to n do v[i] := i; end;\r\nend."},
        {"a unit variable",
         "unit Arrays;\r\nvar v: Variant;\r\nprocedure Main; var i, n: Integer; begin n := %d;"
         " v := VarArrayCreate([1, n], varVariant); for i := 1 to n do v[i] := 'x'; end;\r\nend."},
        {"a main-block variable",
         "program Arrays;\r\nvar v: Variant; i, n: Integer;\r\nbegin n := %d;"
         " v := VarArrayCreate([1, n], varVariant); for i := 1 to n do v[i] := i; end."},
        {"a var parameter",
         "unit Arrays;\r\nprocedure Fill(var v: Variant; n: Integer); var i: Integer;"
         " begin for i := 1 to n do v[i] := i; end;\r\n"
         "procedure Main; var v: Variant; n: Integer; begin n := %d; v := VarArrayCreate([1, n], varVariant);"
         " Fill(v, n); end;\r\nend."},
        {"an array of Integer elements, two dimensions",
         "unit Arrays;\r\nprocedure Main; var v: Variant; i, n: Integer; begin n := %d;"
         " v := VarArrayCreate([1, n, 0, 1], varInteger); for i := 1 to n do v[i, 1] := i; end;\r\nend."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectBytesInProportion(c.script, 4096);
    }
}

// Compiling a unit of 2n variables, constants or record types allocates at
// most twice what n take, in bytes and in allocations: a declaration costs
// the same however many came before it, also where each record type holds
// the one declared before it. The larger unit's names are a digit longer
// in part, which its bytes may show.
TEST_F(TextReads, CompilingAUnitOfDeclarationsAllocatesInProportionToThem) {
    const struct {
        const char* what;
        const char* section;
        const char* each;
        int n;
    } cases[] = {
        {"variables", "var", "  V%d: Integer;\r\n", 20000},
        {"constants", "const", "  C%d = 1;\r\n", 20000},
        {"record types", "", "type T%d = record S: string; N: Integer; end;\r\n", 20000},
        // At 2n the chain stays within the nesting the interpreter follows.
        {"a chain of record types", "type T0 = record X: Integer; end;", "type T%d = record A: T%d; end;\r\n", 900},
    };
    struct Cost {
        unsigned long long bytes;
        unsigned long long allocations;
    };
    const auto compiling = [](const char* section, const char* each, int n) {
        AnsiString source = AnsiString("unit Declared;\r\n") + section + "\r\n";
        char line[64];
        for (int i = 0; i < n; ++i) {
            std::snprintf(line, sizeof line, each, i + 1, i);
            source += line;
        }
        source += "procedure Main; begin end;\r\nend.";
        TKpInterpreterProgram program(nullptr);
        program.SetSource(source);
        const Cost before{allocatedBytes.load(), allocations.load()};
        program.Compile();
        return Cost{allocatedBytes.load() - before.bytes, allocations.load() - before.allocations};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Cost once = compiling(c.section, c.each, c.n);
        const Cost twice = compiling(c.section, c.each, 2 * c.n);
        EXPECT_LE(double(twice.bytes), 2.02 * double(once.bytes))
            << once.bytes << " bytes at " << c.n << ", " << twice.bytes;
        EXPECT_LE(twice.allocations, 2 * once.allocations + 64)
            << once.allocations << " allocations at " << c.n << ", " << twice.allocations;
    }
}

// A dynamic array grown an element at a time by SetLength keeps its
// elements where they are, however the array is reached: growing to 2n
// elements allocates at most about twice what growing to n does, not a
// copy of the array each step. A var parameter is the variable it is
// given, so the call shares the array with no other value.
TEST_F(TextReads, GrowingADynamicArrayAllocatesInProportionToItsElements) {
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"a local",
         "unit Arrays;\r\nprocedure Main; var a: array of Integer; i: Integer;"
         " begin for i := 1 to %d do begin SetLength(a, Length(a) + 1); a[i - 1] := i; end; end;\r\nend."},
        {"a main-block variable",
         "program Arrays;\r\nvar a: array of Integer; i: Integer;\r\n"
         "begin for i := 1 to %d do begin SetLength(a, Length(a) + 1); a[i - 1] := i; end; end."},
        {"a Variant var parameter given a local",
         "unit Arrays;\r\nprocedure Grow(var x: Variant); begin SetLength(x, Length(x) + 1); end;\r\n"
         "procedure Main; var a: array of Integer; i: Integer; begin for i := 1 to %d do Grow(a); end;\r\nend."},
        {"a var parameter given a local, stored into after the growth",
         "unit Arrays;\r\n"
         "procedure Grow(var x: Variant); begin SetLength(x, Length(x) + 1); x[High(x)] := 1; end;\r\n"
         "procedure Main; var a: array of Integer; i: Integer; begin for i := 1 to %d do Grow(a); end;\r\nend."},
        {"a var parameter given a main-block variable, passed on",
         "program Arrays;\r\nvar a: array of string; i: Integer;\r\n"
         "procedure Grow(var x: Variant); begin SetLength(x, Length(x) + 1); end;\r\n"
         "procedure Pass(var y: Variant); begin Grow(y); y[High(y)] := 'e'; end;\r\n"
         "begin for i := 1 to %d do Pass(a); end."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectBytesInProportion(c.script, 2048);
    }
}

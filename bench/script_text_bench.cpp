// Scripts that read a long text a character at a time must cost what they
// read: a character scan of a unit's variable, of a var parameter and of a
// program's main-block variable, Length and Copy of a routine's own text,
// characters written into a text, and appends to an array's element, each
// at n and 2n characters (doubling.h). The text is made by the script
// itself, by doubling, which costs as much as one more scan. Appends to an
// element of a Variant array or to a record field of an array element, and
// appends whose text a call or a comparison reads between them (a Length
// test in a while or if condition, the text compared in an if, a call
// statement, a script function in the condition),
// build up to 1,048,576 characters in time linear in their length, as do
// appends through a var parameter (once or thrice a call, given a routine's
// local, a main-block variable, a var parameter passed on, an array's or a
// Variant array's element or a record field), appends each
// followed by a Delete of the last character, and Inserts at the end, and calls
// into another unit cost what the called routine reads, not the unit's
// whole text. Timed with the allocator as a host leaves it: a copy of a
// long text would pass its threshold for fresh mappings and pay the kernel
// on every read. The comparisons' case alone keeps what it maps: its
// script does so little a character that the first touch of the growing
// text's pages would be most of its time (a copy per comparison still
// costs the square of the length there).

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "doubling.h"
#include "private_folders.h"
#include "platform/rtl/finalization.h"
#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreter_startup.h"
#include "script/qm_kpinterpreter_system.h"
#include "script/qm_kpinterpreter_sysutils.h"

namespace {

// Each script has "%d" where its size goes; "Doubled" makes a text of that
// many characters, a quarter of them commas.
struct TextCase {
    const char* what;
    std::vector<long> sizes;
    const char* script;
    // For a case that does little besides growing its text, so the kernel's
    // pages for the text's fresh mappings would outweigh the script's work.
    bool steadyHeap = false;
    // Judged on its instructions (doubling.h): its time sat near the bound
    // with the machine's load.
    bool counted = false;
};

constexpr const char* doubled =
    "function Doubled(n: Integer): string; begin Result := 'ab,c'; "
    "while Length(Result) < n do Result := Result + Result; end;\r\n";

const std::vector<long> long_texts{131072, 262144, 524288, 1048576};
const std::vector<long> shorter_texts{32768, 65536, 131072, 262144};

const TextCase cases[] = {
    {"script scan of a unit variable (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\nvar s: string;\r\n%s"
     "procedure Main; var i, c: Integer; begin s := Doubled(%d); c := 0;"
     " for i := 1 to Length(s) do if s[i] = ',' then c := c + 1; end;\r\nend."},
    {"script scan of a var parameter (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\n%s"
     "procedure Scan(var t: string); var i, c: Integer; begin c := 0;"
     " for i := 1 to Length(t) do if t[i] = ',' then c := c + 1; end;\r\n"
     "procedure Main; var s: string; begin s := Doubled(%d); Scan(s); end;\r\nend."},
    {"script scan of a main-block variable (131,072 to 1,048,576 characters)", long_texts,
     "program Texts;\r\nvar s: string; i, c: Integer;\r\n%s"
     "begin s := Doubled(%d); c := 0; for i := 1 to Length(s) do if s[i] = ',' then c := c + 1; end."},
    {"script Length and Copy of a local (32,768 to 262,144 characters)", shorter_texts,
     "unit Texts;\r\n%s"
     "procedure Main; var s: string; i, c: Integer; begin s := Doubled(%d); c := 0; i := 1;"
     " while i <= Length(s) do begin if Copy(s, i, 1) = ',' then c := c + 1; i := i + 1; end; end;\r\nend."},
    {"script characters written into a local (32,768 to 262,144 characters)", shorter_texts,
     "unit Texts;\r\n%s"
     "procedure Main; var s: string; i: Integer; begin s := Doubled(%d);"
     " for i := 1 to Length(s) do if i mod 2 = 0 then s[i] := 'x'; end;\r\nend."},
    {"script appends to an array element (32,768 to 262,144 characters)", shorter_texts,
     "unit Texts;\r\n%s"
     "procedure Main; var a: array[1..2] of string; i: Integer; begin a[1] := '';"
     " for i := 1 to %d div 8 do a[1] := a[1] + 'abcde'; end;\r\nend."},
    {"script appends to a Variant array's element (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\n%s"
     "procedure Main; var v: Variant; i: Integer; begin v := VarArrayCreate([0, 2], varVariant); v[1] := '';"
     " for i := 1 to %d div 4 do v[1] := v[1] + 'abcd'; end;\r\nend."},
    {"script appends to a record field of an array element (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\ntype TLine = record S: string; end;\r\n%s"
     "procedure Main; var a: array[1..3] of TLine; i: Integer; begin a[2].S := '';"
     " for i := 1 to %d div 4 do a[2].S := a[2].S + 'abcd'; end;\r\nend."},
    {"script appends under a Length test in a while condition (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\n%s"
     "procedure Main; var s: string; begin s := ''; while Length(s) < %d do s := s + 'ab'; end;\r\nend."},
    {"script appends under a Length test in an if (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\n%s"
     "procedure Main; var s: string; i: Integer; begin s := '';"
     " for i := 1 to %d div 5 do begin if Length(s) > 0 then s := s + ','; s := s + 'abcd'; end; end;\r\nend.",
     false,
     true},
    {"script appends under comparisons of the text in an if (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\n%s"
     "procedure Main; var s: string; i: Integer; begin s := '';"
     " for i := 1 to %d div 5 do begin if s <> '' then s := s + ','; if s <> 'a' then s := s + 'abcd'; end; end;\r\nend.",
     true},
    {"script appends with a call statement between them (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\n%s"
     "procedure Main; var s: string; i: Integer; begin s := '';"
     " for i := 1 to %d div 5 do begin s := s + 'abcde'; VarIsEmpty(s); end; end;\r\nend."},
    {"script appends under a script function in the condition (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\n%s"
     "function EndsX(t: string): Boolean; begin Result := Copy(t, Length(t), 1) = 'x'; end;\r\n"
     "procedure Main; var s: string; i: Integer; begin s := '';"
     " for i := 1 to %d div 5 do if not EndsX(s) then s := s + 'abcde'; end;\r\nend."},
    {"script appends through a var parameter of a local (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\n%s"
     "procedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
     "procedure Main; var s: string; i: Integer; begin s := ''; for i := 1 to %d div 2 do AddTo(s, 'ab'); end;"
     "\r\nend."},
    {"script appends through a var parameter of a main-block variable (131,072 to 1,048,576 characters)",
     long_texts,
     "program Texts;\r\nvar s: string; i: Integer;\r\n%s"
     "procedure AddTo(var s: string; t: string); begin s := s + t; s := s + ','; s := s + t; end;\r\n"
     "begin s := ''; for i := 1 to %d div 5 do AddTo(s, 'ab'); end."},
    {"script appends through a var parameter passed on (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\n%s"
     "procedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
     "procedure Pass(var s: string); begin AddTo(s, 'ab'); end;\r\n"
     "procedure Main; var s: string; i: Integer; begin s := ''; for i := 1 to %d div 2 do Pass(s); end;"
     "\r\nend."},
    {"script appends through a var parameter given an array element (131,072 to 1,048,576 characters)",
     long_texts,
     "unit Texts;\r\n%s"
     "procedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
     "procedure Main; var a: array of string; i: Integer; begin SetLength(a, 3);"
     " for i := 1 to %d div 5 do AddTo(a[2], 'abcde'); end;\r\nend."},
    {"script appends through a var parameter given a Variant array's element (131,072 to 1,048,576 characters)",
     long_texts,
     "unit Texts;\r\n%s"
     "procedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
     "procedure Main; var v: Variant; i: Integer; begin v := VarArrayCreate([0, 2], varVariant); v[1] := '';"
     " for i := 1 to %d div 5 do AddTo(v[1], 'abcde'); end;\r\nend."},
    {"script appends through a var parameter given a record field (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\ntype TLine = record S: string; end;\r\n%s"
     "procedure AddTo(var s: string; t: string); begin s := s + t; end;\r\n"
     "procedure Main; var r: TLine; i: Integer; begin r.S := ''; for i := 1 to %d div 5 do AddTo(r.S, 'abcde'); end;"
     "\r\nend."},
    {"script appends each with a Delete at the end (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\n%s"
     "procedure Main; var s: string; i: Integer; begin s := '';"
     " for i := 1 to %d div 2 do begin s := s + 'abc'; Delete(s, Length(s), 1); end; end;\r\nend."},
    {"script Inserts at the end (131,072 to 1,048,576 characters)", long_texts,
     "unit Texts;\r\n%s"
     "procedure Main; var s: string; i: Integer; begin s := '';"
     " for i := 1 to %d div 2 do Insert('ab', s, Length(s) + 1); end;\r\nend."},
};

// n/16 calls of a one-line routine of a used unit of n bytes: the unit
// grows with the calls, so a call that cost the unit's whole text would
// make the case grow with the square of n.
std::string CallingUnitOf(long n) {
    return "unit Util;\r\n{" + std::string(std::size_t(n), ' ') +
           "}\r\nfunction Twice(x: Integer): Integer; begin Result := x * 2; end;\r\nend.";
}
constexpr const char* callingProgram =
    "program Calls;\r\nuses Util;\r\nvar i, t: Integer;\r\n"
    "begin t := 0; for i := 1 to %d div 16 do t := Twice(i); end.";

std::string ScriptOf(const TextCase& c, long n) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, c.script, doubled, int(n));
    return buffer;
}

void RunTextDoublingCases() {
    std::unique_ptr<TKpInterpreterProgram> interpreter;
    std::vector<DoublingCase> doubling;
    for (const TextCase& c : cases)
        doubling.push_back({c.what, c.sizes,
                            [&interpreter, &c](long n) {
                                interpreter = std::make_unique<TKpInterpreterProgram>(nullptr);
                                interpreter->SetSource(ScriptOf(c, n));
                            },
                            [&interpreter](long) { interpreter->Run(); },
                            3,
                            c.steadyHeap,
                            false,
                            c.counted});
    AnsiString unit;
    doubling.push_back({"script calls into a unit of as many bytes (8,192 to 65,536 calls)", long_texts,
                        [&interpreter, &unit](long n) {
                            unit = CallingUnitOf(n);
                            char program[512];
                            std::snprintf(program, sizeof program, callingProgram, int(n));
                            interpreter = std::make_unique<TKpInterpreterProgram>(nullptr);
                            interpreter->OnGetUnitSource = [&unit](const AnsiString&, AnsiString& text, bool& done) {
                                text = unit;
                                done = true;
                            };
                            interpreter->SetSource(program);
                        },
                        [&interpreter](long) { interpreter->Run(); }});
    std::vector<const DoublingCase*> measured;
    for (const DoublingCase& c : doubling) measured.push_back(&c);
    RunDoublingCases(measured);
}

}  // namespace

int main(int argc, char** argv) {
    const PrivateFolders folders;
    const ProgramEnd end;
    InitializeInterpreter();
    RegisterSystemBindings(*GlobalInterpreterAdapter());
    RegisterSysUtilsBindings(*GlobalInterpreterAdapter());
    benchmark::Initialize(&argc, argv);
    RunTextDoublingCases();
    benchmark::Shutdown();
    FinalizeInterpreter();
    return 0;
}

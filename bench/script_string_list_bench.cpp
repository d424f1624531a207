// A script that appends to a long text and stores it into a string list
// after every append, 2,000 times, costs what it copies: in proportion to
// the text's length. Each store asks the allocator for a block a little
// larger than the one before, across the length from which the C library
// would map fresh pages for every such block and give them back when it is
// freed. Run in a plain host of the interpreter, which keeps the
// allocator's settings as the C library sets them: the interpreter must not
// depend on a program setting them for it. Counted in instructions: the
// copies' time is in memory (texts of hundreds of kilobytes), whose cost
// per byte moves with what else the machine's caches hold.

#include <memory>
#include <string>
#include <vector>

#include "doubling.h"
#include "private_folders.h"
#include "platform/rtl/finalization.h"
#include "script/bindings/qm_kpinterpreter_classes.h"
#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreter_startup.h"
#include "script/qm_kpinterpreter_system.h"

namespace {

struct StoreCase {
    const char* what;
    const char* store;
};

const StoreCase cases[] = {
    {"script appends to a text and adds it to a string list 2,000 times (32,768 to 524,288 characters)",
     "l.Add(s); l.Clear;"},
    {"script appends to a text and stores it as a string list's line 2,000 times (32,768 to 524,288 characters)",
     "l[0] := s;"},
};

std::string ScriptOf(const StoreCase& c, long n) {
    return "program Stores;\r\nvar s: string; l: TStringList; i: Integer;\r\n"
           "begin s := 'abc'; while Length(s) < " +
           std::to_string(n) +
           " do s := s + s; "
           "l := TStringList.Create; l.Add(''); for i := 1 to 2000 do begin s := s + 'abcde'; " +
           c.store + " end; l.Free; end.";
}

}  // namespace

int main(int argc, char** argv) {
    const PrivateFolders folders;
    const ProgramEnd end;
    InitializeInterpreter();
    RegisterSystemBindings(*GlobalInterpreterAdapter());
    RegisterClassesBindings(*GlobalInterpreterAdapter());
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<TKpInterpreterProgram> interpreter;
    std::vector<DoublingCase> doubling;
    for (const StoreCase& c : cases)
        doubling.push_back({c.what,
                            {32768, 65536, 131072, 262144, 524288},
                            [&interpreter, &c](long n) {
                                interpreter = std::make_unique<TKpInterpreterProgram>(nullptr);
                                interpreter->SetSource(ScriptOf(c, n));
                            },
                            [&interpreter](long) { interpreter->Run(); }});
    for (DoublingCase& c : doubling) c.counted = true;
    std::vector<const DoublingCase*> measured;
    for (const DoublingCase& c : doubling) measured.push_back(&c);
    RunDoublingCases(measured);
    benchmark::Shutdown();
    FinalizeInterpreter();
    return 0;
}

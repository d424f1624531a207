// Report scripts, which come inside templates and prepared files: the text
// read token by token to its end, then compiled as a program (its unit
// header, uses, declarations and the bodies the compiler passes over). A
// script is never run here: a loop of its own is no fault of the reader.
#include "fuzz/fuzz_target.h"
#include "platform/rtl/stringlist.h"
#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreterparser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AnsiString text(FuzzBytes(data, size));
    try {
        TKpInterpreterParser parser;
        parser.SetSource(text);
        for (std::size_t tokens = 0; !parser.Token().empty(); ++tokens)
            FuzzCheck(tokens <= text.size(), "every token takes a character");
    } catch (const Exception&) {
    }
    try {
        TStringList lines;
        lines.SetText(text);
        TKpInterpreterProgram program(nullptr);
        program.SetPas(&lines);
        program.Compile();
    } catch (const Exception&) {
    }
    return 0;
}

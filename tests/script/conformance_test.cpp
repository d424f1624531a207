// The conformance table of the script language (conformance.txt): each
// case runs as a nameless body, or as a program when its text begins with
// "program", with Emit writing its output lines. A program whose output is
// marked "compiled" is also built by the Free Pascal compiler, with Emit
// writing a line, and must print the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "script/qm_kpinterpreter_function.h"
#include "script/qm_kpinterpreter_program.h"
#include "script/qm_kpinterpreter_startup.h"
#include "script/qm_kpinterpreter_values.h"
#include "script_host.h"

namespace {

struct ConformanceCase {
    std::string name;
    std::string script;
    std::vector<std::string> output;
    bool fails = false;
    // The output is what a compiled Pascal program prints too.
    bool compiled = false;
    int code = 0;
    std::string position;
    std::string message;
};

std::vector<ConformanceCase> ReadCases() {
    std::ifstream file(SCRIPT_TEST_DIR "/conformance.txt");
    std::vector<ConformanceCase> cases;
    enum { Script, Output, Error } part = Script;
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("#", 0) == 0 && cases.empty()) continue;
        if (line.rfind("=== ", 0) == 0) {
            cases.emplace_back();
            cases.back().name = line.substr(4);
            part = Script;
        } else if (cases.empty()) {
            continue;
        } else if (line == "--- output" || line == "--- compiled output") {
            cases.back().compiled = line != "--- output";
            part = Output;
        } else if (line.rfind("--- error ", 0) == 0) {
            ConformanceCase& c = cases.back();
            std::istringstream spec(line.substr(10));
            std::string at;
            spec >> c.code >> at >> c.position;
            c.fails = true;
            part = Error;
        } else if (part == Script) {
            cases.back().script += line + "\r\n";
        } else if (part == Output) {
            if (!line.empty()) cases.back().output.push_back(line);
        } else if (!line.empty()) {
            cases.back().message = line;
        }
    }
    return cases;
}

TEST(Conformance, EveryCaseOfTheTable) {
    ScriptTestHost& host = ScriptTestHost::Get();
    const std::vector<ConformanceCase> cases = ReadCases();
    ASSERT_FALSE(cases.empty());
    for (const ConformanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TKpInterpreterFunction> owned =
            c.script.rfind("program ", 0) == 0 ? std::make_unique<TKpInterpreterProgram>(nullptr)
                                               : std::make_unique<TKpInterpreterFunction>(nullptr);
        TKpInterpreterFunction& interpreter = *owned;
        interpreter.SetSource(Utf8ToAnsi(c.script));
        host.Emitted.clear();
        bool failed = false;
        try {
            interpreter.Run();
        } catch (...) {
            failed = true;
        }
        std::vector<std::string> output;
        for (const AnsiString& line : host.Emitted) output.push_back(AnsiToUtf8(line));
        EXPECT_EQ(output, c.output);
        const EKpInterpreterError& error = interpreter.LastError();
        EXPECT_EQ(failed, c.fails) << AnsiToUtf8(error.Message());
        if (!c.fails || !failed) continue;
        EXPECT_EQ(error.Code, c.code);
        EXPECT_EQ(AnsiToUtf8(error.Message()), c.message);
        if (c.position != "*") {
            EXPECT_EQ(std::to_string(error.Position), c.position);
        }
    }
}

// The lines a program prints, as the compiler builds it in its Delphi mode,
// with Emit printing each value as the interpreter's Emit does; the
// compiler's messages go to `log`.
std::vector<std::string> CompiledOutput(const std::filesystem::path& dir, const ConformanceCase& c, std::string& log) {
    const std::string prelude =
        "uses SysUtils;\n"
        "procedure Emit(const v: string); overload; begin WriteLn(v); end;\n"
        "procedure Emit(v: Int64); overload; begin WriteLn(v); end;\n"
        "procedure Emit(v: Boolean); overload; begin if v then WriteLn('True') else WriteLn('False'); end;\n";
    const std::size_t header = c.script.find('\n') + 1;
    const std::filesystem::path source = dir / "oracle.pas", program = dir / "oracle", output = dir / "output.txt",
                                messages = dir / "messages.txt";
    std::ofstream(source) << c.script.substr(0, header) << prelude << c.script.substr(header);
    const std::string build = "fpc -Mdelphi -v0 -FE" + dir.string() + " -o" + program.string() + " " +
                              source.string() + " >" + messages.string() + " 2>&1";
    std::vector<std::string> lines;
    const bool built = std::system(build.c_str()) == 0;
    std::ifstream compilerSaid(messages);
    log.assign(std::istreambuf_iterator<char>(compilerSaid), std::istreambuf_iterator<char>());
    if (!built || std::system((program.string() + " >" + output.string()).c_str()) != 0) {
        lines.push_back("(did not build or run)");
        return lines;
    }
    std::ifstream printed(output);
    for (std::string line; std::getline(printed, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The compiler is the independent reader of these cases: without it the
// test fails (tools/install-deps installs it).
TEST(Conformance, CompiledCasesPrintWhatTheCompilerPrints) {
    ASSERT_EQ(std::system("fpc -iV >/dev/null 2>&1"), 0) << "the Free Pascal compiler (fpc) is missing";
    std::string pattern = (std::filesystem::temp_directory_path() / "script-oracle-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    int compiledCases = 0;
    for (const ConformanceCase& c : ReadCases()) {
        if (!c.compiled) continue;
        SCOPED_TRACE(c.name);
        ++compiledCases;
        std::string log;
        EXPECT_EQ(CompiledOutput(dir, c, log), c.output) << log;
    }
    std::filesystem::remove_all(dir);
    EXPECT_GT(compiledCases, 0);
}

}  // namespace

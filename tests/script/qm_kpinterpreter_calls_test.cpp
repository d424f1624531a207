// Library functions through the platform's function table and shared
// objects of the system's loader, and automation objects through the
// registry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

#include "platform/rtl/automation.h"
#include "platform/rtl/kernel.h"
#include "platform/win/screens.h"
#include "script/qm_kpinterpreter_adapter.h"
#include "script/qm_kpinterpreter_library.h"
#include "script/qm_kpinterpreterconst.h"
#include "platform/rtl/sysutils.h"
#include "script_test_helpers.h"

namespace {

using Slot = std::intptr_t;

// Sets the last error to 77 so the test can check that the value set inside the call is still
// there when the script caller reads it. For 3 and 4 it returns 3*10+4 = 34.
Slot Combine(Slot a, Slot b) {
    SetLastError(77);
    return a * 10 + b;
}
// Sets a bit above 16 bits. For 21 it returns 42 | 0x10000, yet the smallint result reads 42, so
// the result is cut to the declared type's width.
Slot Twice(Slot value) { return (value * 2) | 0x10000; }
// Both outcomes carry the 0x100 bit, so a true result depends on how the adapter turns the raw
// value into a boolean. The test expects true for a true argument.
Slot IsNegative(Slot value) { return value < 0 ? 0x100 | 1 : 0x100; }
// For var parameters the slots hold addresses of 32-bit cells. The function adds 5 to the first
// cell and clears the second, and the adapter writes both back to frame.ArgValues with their
// declared types.
Slot Bump(Slot counter, Slot flag) {
    *reinterpret_cast<std::int32_t*>(counter) += 5;
    *reinterpret_cast<std::int32_t*>(flag) = 0;
    return 0;
}
// Counts bytes up to the terminator, not characters, so the expected 4 for the two-character text
// depends on the encoding the adapter passes.
Slot TextLength(Slot text) { return Slot(std::strlen(reinterpret_cast<const char*>(text))); }

class LibraryCalls : public testing::Test {
protected:
    // Registers the five functions once for the suite under one module name. The definitions below
    // spell it "scripttest.dll" or "ScriptTest", and the tests expect those spellings to find
    // these entries.
    static void SetUpTestSuite() {
        RegisterModuleFunction("ScriptTest.dll", "Combine", reinterpret_cast<FARPROC>(&Combine));
        RegisterModuleFunction("ScriptTest.dll", "Twice", reinterpret_cast<FARPROC>(&Twice));
        RegisterModuleFunction("ScriptTest.dll", "IsNegative", reinterpret_cast<FARPROC>(&IsNegative));
        RegisterModuleFunction("ScriptTest.dll", "Bump", reinterpret_cast<FARPROC>(&Bump));
        RegisterModuleFunction("ScriptTest.dll", "TextLength", reinterpret_cast<FARPROC>(&TextLength));
    }

    // Resets the member frame, loads the arguments and resolves the name with no object. An
    // unresolved name becomes a runtime_error. Because frame outlives the call, var-parameter
    // results can be read after it.
    Variant Call(const AnsiString& name, std::vector<Variant> args) {
        frame.Reset();
        frame.ArgCount = int(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) frame.ArgValues[i] = args[i];
        Variant value;
        if (!adapter.ResolveGet(nullptr, name, frame, value)) throw std::runtime_error("unresolved");
        return value;
    }
    // Returns the interpreter error code and, when asked, its message, or 0 if the call succeeds.
    // Other exception types pass through.
    int ErrorOf(const AnsiString& name, std::vector<Variant> args, AnsiString* message = nullptr) {
        try {
            Call(name, std::move(args));
        } catch (const EKpInterpreterError& e) {
            if (message) *message = e.Message();
            return e.Code;
        }
        return 0;
    }

    TKpInterpreterAdapter adapter;
    TKpInterpreterArgs frame;
};

// An entry index of -1 with a name selects the entry by name. The list gives the argument types,
// and the last value is the result type, with 0 for a procedure.
TEST_F(LibraryCalls, ArgumentsResultsAndVarParameters) {
    adapter.DefineLibraryFunction("U", "Combine", 0, "scripttest.dll", "Combine", -1, 2, {varInteger, varInteger},
                                  varInteger);
    adapter.DefineLibraryFunction("U", "Twice", 0, "ScriptTest", "Twice", -1, 1, {varSmallint}, varSmallint);
    adapter.DefineLibraryFunction("U", "IsNegative", 0, "ScriptTest", "IsNegative", -1, 1, {varBoolean}, varBoolean);
    adapter.DefineLibraryFunction("U", "Bump", 0, "ScriptTest", "Bump", -1, 2,
                                  {varInteger | varParamFlag, varBoolean | varParamFlag}, 0);
    adapter.DefineLibraryFunction("U", "TextLength", 0, "ScriptTest", "TextLength", -1, 1, {varString}, varInteger);

    SetLastError(0);
    const Variant combined = Call("Combine", {3, 4});
    EXPECT_EQ(combined.VarType(), varInteger);
    EXPECT_EQ(combined.AsInteger(), 34);
    EXPECT_EQ(GetLastError(), 77u);
    EXPECT_EQ(Call("Twice", {short(21)}).VarType(), varSmallint);
    EXPECT_EQ(Call("Twice", {short(21)}).AsInteger(), 42);
    EXPECT_TRUE(Call("IsNegative", {true}).AsBoolean());
    EXPECT_EQ(Call("TextLength", {Variant("维修")}).AsInteger(), 4);

    // The first argument is given a variable name before the var-parameter call, and the updated
    // values are then read back from frame.ArgValues.
    frame.VarArgNames[0] = "n";
    EXPECT_TRUE(VarIsNull(Call("Bump", {10, true})));
    EXPECT_EQ(frame.ArgValues[0].VarType(), varInteger);
    EXPECT_EQ(frame.ArgValues[0].AsInteger(), 15);
    EXPECT_EQ(frame.ArgValues[1].VarType(), varBoolean);
    EXPECT_FALSE(frame.ArgValues[1].AsBoolean());
    // One argument for a two-parameter function gives 182.
    EXPECT_EQ(ErrorOf("Combine", {1}), 182);
}

// An unknown library gives 184. An unknown name, or index 3 with an empty name, gives 187. A
// double argument gives 185, and its message names the entry 'Twice', not the script name. A
// double result type gives 186.
TEST_F(LibraryCalls, Failures) {
    adapter.DefineLibraryFunction("U", "Missing", 0, "nosuch.dll", "F", -1, 0, {}, 0);
    adapter.DefineLibraryFunction("U", "NoEntry", 0, "ScriptTest", "Nothing", -1, 0, {}, 0);
    adapter.DefineLibraryFunction("U", "ByIndex", 0, "ScriptTest", "", 3, 0, {}, 0);
    adapter.DefineLibraryFunction("U", "RealArg", 0, "ScriptTest", "Twice", -1, 1, {varDouble}, varInteger);
    adapter.DefineLibraryFunction("U", "RealResult", 0, "ScriptTest", "Twice", -1, 1, {varInteger}, varDouble);
    AnsiString message;
    EXPECT_EQ(ErrorOf("Missing", {}, &message), 184);
    EXPECT_EQ(message, "Error loading library 'nosuch.dll'");
    EXPECT_EQ(ErrorOf("NoEntry", {}, &message), 187);
    EXPECT_EQ(message, "Can't get proc address for function 'Nothing'");
    EXPECT_EQ(ErrorOf("ByIndex", {}), 187);
    EXPECT_EQ(ErrorOf("RealArg", {1.5}, &message), 185);
    EXPECT_EQ(message, "Invalid type of argument in call to function 'Twice'");
    EXPECT_EQ(ErrorOf("RealResult", {1}), 186);
}

using SharedObjectCalls = EmittingScripts;

// A library the platform's table does not know is opened by the loader,
// by the name as written or with ".so" and "lib" added.
TEST_F(SharedObjectCalls, ExternalDeclarationsReachSharedObjects) {
    // The shared object is reached both as "scriptext" and as "libscriptext.so". Bump must turn 41
    // into 42 through its var parameter.
    const AnsiString dir = SCRIPT_EXTERNAL_DIR;
    const AnsiString unit =
        "unit U;\r\n"
        "function Pid: Integer; external 'libc.so.6' name 'getpid';\r\n"
        "function Len(s: string): Integer; external 'libc.so.6' name 'strlen';\r\n"
        "function Scale(a, b: Integer): Integer; external '" + dir + "/scriptext' name 'ScriptExtScale';\r\n"
        "procedure Bump(var n: Integer); external '" + dir + "/libscriptext.so' name 'ScriptExtBump';\r\n"
        "function ByIndex: Integer; external 'libc.so.6' index 3;\r\n"
        "function Missing: Integer; external 'libc.so.6' name 'NoSuchEntryHere';\r\n"
        "procedure main; var n: Integer; begin Emit(Pid); Emit(Len('abc')); Emit(Scale(6, 7)); n := 41; Bump(n); "
        "Emit(n); ";
    EXPECT_EQ(Run(unit + "end;\r\nend."),
              (std::vector<AnsiString>{IntToStr(Integer(getpid())), "3", "42", "42"}));
    // Both the index-only entry and the missing name fail with 187 when main calls them, not when
    // the unit is loaded.
    EXPECT_EQ(ErrorCode([&] { Run(unit + "ByIndex; end;\r\nend."); }), 187);
    EXPECT_EQ(ErrorCode([&] { Run(unit + "Missing; end;\r\nend."); }), 187);
}

// A library that faults ends its call with the platform's access violation,
// which the script can handle; the host goes on, and the library still
// answers afterwards.
TEST_F(SharedObjectCalls, AFaultInALibraryIsAnExceptionOfTheScript) {
    // Address 16 is 0x10 in the message. The first fault is caught and Scale still works, but the
    // second ReadAt is unhandled. Run therefore throws, and only two lines were emitted before it
    // did.
    const AnsiString dir = SCRIPT_EXTERNAL_DIR;
    const AnsiString unit =
        "unit U;\r\n"
        "function ReadAt(address: Integer): Integer; external '" + dir + "/scriptext' name 'ScriptExtRead';\r\n"
        "function Scale(a, b: Integer): Integer; external '" + dir + "/scriptext' name 'ScriptExtScale';\r\n"
        "procedure main; begin try Emit(ReadAt(16)); except on E: EAccessViolation do Emit(E.Message); end; "
        "Emit(Scale(6, 7)); ReadAt(16); end;\r\nend.";
    EXPECT_THROW(Run(unit), Exception);
    const std::vector<AnsiString>& emitted = ScriptTestHost::Get().Emitted;
    ASSERT_EQ(emitted.size(), 2u);
    EXPECT_EQ(emitted[0].rfind("Access violation at address ", 0), 0u) << emitted[0];
    EXPECT_NE(emitted[0].find(". Read of address 0x10"), AnsiString::npos) << emitted[0];
    EXPECT_EQ(emitted[1], "42");
    EXPECT_EQ(interpreter.LastError().Code, 6);
    EXPECT_NE(interpreter.LastError().Message().find("Access violation"), AnsiString::npos);
}

// A library that runs out of stack has none left for the fault's handler on
// its own: the handler has a stack of its own, and the overflow is an
// exception the script handles, twice in a row. An instruction the
// processor refuses ends the call with the privileged-instruction
// exception, a breakpoint or an abort() with an external exception.
TEST_F(SharedObjectCalls, ALibraryThatOverflowsItsStackOrRunsAnIllegalInstructionIsAnExceptionOfTheScript) {
    // Each script calls the faulting entry twice in a loop and then Scale. The expected list of
    // message, message, "42" shows that recovery holds for repeated faults and leaves the library
    // usable.
    const AnsiString dir = SCRIPT_EXTERNAL_DIR;
    const struct {
        const char* entry;
        const char* exception;
        const char* message;
    } faults[] = {{"ScriptExtRecurse", "EStackOverflow", "Stack overflow"},
                  {"ScriptExtIllegal", "EPrivilege", "Privileged instruction"},
                  {"ScriptExtBreak", "EExternalException", "External exception 80000003"},
                  {"ScriptExtAbort", "EExternalException", "Abnormal program termination"}};
    for (const auto& fault : faults) {
        const AnsiString unit =
            "unit U;\r\n"
            "function Faulting(depth: Integer): Integer; external '" + dir + "/scriptext' name '" + fault.entry +
            "';\r\n"
            "function Scale(a, b: Integer): Integer; external '" + dir + "/scriptext' name 'ScriptExtScale';\r\n"
            "procedure main; var i: Integer; begin for i := 1 to 2 do "
            "try Emit(Faulting(0)); except on E: " + fault.exception + " do Emit(E.Message); end; "
            "Emit(Scale(6, 7)); end;\r\nend.";
        EXPECT_EQ(Run(unit), (std::vector<AnsiString>{fault.message, fault.message, "42"})) << fault.entry;
    }
}

// Signals the system sends a library's failing call end no program: the
// write to a pipe whose reader went fails, a refused system call or a file
// past its size limit goes back to the library, and the script goes on.
TEST_F(SharedObjectCalls, ASignalOfALibrarysFailingCallEndsNoProgram) {
    // The pipe write returns -1 instead of ending the process. ScriptExtRaise returns its
    // argument, so the expected texts are this platform's numbers for the raised signals, followed
    // by "after".
    const AnsiString dir = SCRIPT_EXTERNAL_DIR;
    const struct {
        const char* entry;
        int argument;
        const char* result;
    } calls[] = {{"ScriptExtWriteToClosedPipe", 0, "-1"},
                 {"ScriptExtRaise", SIGSYS, "31"},
                 {"ScriptExtRaise", SIGXFSZ, "25"},
                 {"ScriptExtRaise", SIGPIPE, "13"}};
    for (const auto& call : calls) {
        const AnsiString unit = "unit U;\r\n"
                                "function Failing(n: Integer): Integer; external '" + dir + "/scriptext' name '" +
                                call.entry + "';\r\n"
                                "procedure main; begin Emit(Failing(" + IntToStr(call.argument) +
                                ")); Emit('after'); end;\r\nend.";
        EXPECT_EQ(Run(unit), (std::vector<AnsiString>{call.result, "after"})) << call.entry << " " << call.argument;
    }
}

// An automation object that records how each call reached it.
class TRecordingObject : public IAutomationObject {
public:
    // Maps "Value" to id 0 and "Fail" to id 1; any other name is refused.
    bool GetIDsOfNames(const AnsiString& name, TDispID& id) override {
        const char* names[] = {"Value", "Fail"};
        for (int i = 0; i < 2; ++i)
            if (name == names[i]) {
                id = i;
                return true;
            }
        return false;
    }
    // Records the call's flags, argument types and values, and whether a result was asked for,
    // before acting. Id 1 throws, and any other call stores a wide string in the result if one is
    // wanted.
    void Invoke(TDispID id, Word flags, const TDispParams& params, Variant* result) override {
        lastFlags = flags;
        lastTypes = params.ArgTypes;
        lastArgs = params.Args;
        wantedResult = result != nullptr;
        if (id == 1) throw EOleException("server busy");
        if (result) *result = WideString(u"值");
    }
    Word lastFlags = 0;
    std::vector<TVarType> lastTypes;
    std::vector<Variant> lastArgs;
    bool wantedResult = false;
};

// GetActiveOleObject fails even for the registered class, and CreateOleObject fails for an
// unregistered name. GetOleObject returns a dispatch value, and CreateOleObject with no argument
// gives 182.
TEST_F(LibraryCalls, AutomationFactoriesAndCalls) {
    auto object = std::make_shared<TRecordingObject>();
    RegisterOleClass("Shop.Recorder", [object] { return object; });
    EXPECT_THROW(Call("GetActiveOleObject", {"Shop.Recorder"}), EOleSysError);
    EXPECT_THROW(Call("CreateOleObject", {"Shop.Nothing"}), EOleSysError);
    const Variant made = Call("GetOleObject", {"Shop.Recorder"});
    EXPECT_EQ(made.VarType(), varDispatch);
    EXPECT_EQ(ErrorOf("CreateOleObject", {}), 182);

    // A read with arguments is sent as both method and property get, and the text argument arrives
    // typed varStrArg. The wide string result comes back as varString.
    frame.Reset();
    frame.SetCallObject(made);
    frame.ArgCount = 4;
    frame.ArgValues[0] = 1;
    frame.ArgValues[1] = 2.5;
    frame.ArgValues[2] = true;
    frame.ArgValues[3] = "a";
    frame.ResultWanted = true;
    Variant value;
    ASSERT_TRUE(adapter.ResolveGet(nullptr, "Value", frame, value));
    EXPECT_EQ(object->lastFlags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    EXPECT_EQ(object->lastTypes, (std::vector<TVarType>{varInteger, varDouble, varBoolean, varStrArg}));
    EXPECT_TRUE(object->wantedResult);
    EXPECT_EQ(value.VarType(), varString);
    EXPECT_EQ(value.AsString(), "值");

    // The assignment is sent as a property put, and the Currency value of 2 arrives as a double
    // 2.0.
    frame.Reset();
    frame.SetCallObject(made);
    ASSERT_TRUE(adapter.ResolveSet(nullptr, "Value", frame, Variant(Currency(2))));
    EXPECT_EQ(object->lastFlags, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(object->lastTypes, (std::vector<TVarType>{varDouble}));
    EXPECT_EQ(object->lastArgs[0].AsDouble(), 2.0);

    // With ResultWanted false the object gets no result pointer. Its exception becomes code 201
    // with the server's text inside, and an unknown name gives a wrapped 'not supported' message.
    frame.Reset();
    frame.SetCallObject(made);
    frame.ResultWanted = false;
    try {
        adapter.ResolveGet(nullptr, "Fail", frame, value);
        ADD_FAILURE();
    } catch (const EKpInterpreterError& e) {
        EXPECT_EQ(e.Code, 201);
        EXPECT_EQ(e.Message(), "Calling 'Fail' failed: 'server busy'");
    }
    EXPECT_FALSE(object->wantedResult);
    try {
        adapter.ResolveGet(nullptr, "Missing", frame, value);
        ADD_FAILURE();
    } catch (const EKpInterpreterError& e) {
        EXPECT_EQ(e.Message(), "Calling 'Missing' failed: 'Method 'Missing' not supported by OLE object'");
    }
    // Removes the class so the factory, which holds the shared object, does not outlive this test.
    UnregisterOleClass("Shop.Recorder");
}

}  // namespace

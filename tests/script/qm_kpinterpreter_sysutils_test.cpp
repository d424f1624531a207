// The SysUtils unit against the file system and the registry: searches
// filling TSearchRec in place, file dates, disk sizes, file handles moving
// strings, and constructors that serve Exception only.
#include "script/qm_kpinterpreter_sysutils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/rtl/fileutils.h"
#include "script/qm_kpinterpreter_adapter.h"
#include "script/qm_kpinterpreter_unit.h"
#include "script/qm_kpinterpreter_values.h"
#include "script_host.h"
#include "script_test_helpers.h"
#include "tests/support/temp_dir.h"

namespace {

// Fixture whose TempDir gives each test its own folder; scripts splice dir.path() and dir.file()
// into their literals, and Run returns what the script emitted.
class SysUtilsUnit : public EmittingScripts {
protected:
    TempDir dir;
};

TEST_F(SysUtilsUnit, FindFirstAndFindNextListAFolder) {
    // Each of the three files holds five bytes, so Size emits 5. Only the two .txt files match the
    // mask, and the expected list puts a.txt first even though b.txt is written first.
    for (const char* name : {"b.txt", "a.txt", "c.log"}) std::ofstream(dir.file(name)) << "12345";
    // After the loop FindHandle still reads 1, and FindClose sets it to 0. A mask that matches
    // nothing makes FindFirst return nonzero, so the last Emit shows True.
    EXPECT_EQ(Run("var F: TSearchRec; r: Integer; begin r := FindFirst('" + dir.path() + "*.txt', faAnyFile, F); "
                  "while r = 0 do begin Emit(F.Name); Emit(F.Size); r := FindNext(F); end; "
                  "Emit(F.FindHandle); FindClose(F); Emit(F.FindHandle); "
                  "Emit(FindFirst('" + dir.path() + "*.none', faAnyFile, F) <> 0); end;"),
              (std::vector<AnsiString>{"a.txt", "5", "b.txt", "5", "1", "0", "True"}));
    // An Integer passed where a TSearchRec belongs is refused with error code 109.
    EXPECT_EQ(ErrorCode([&] { Run("var n: Integer; begin FindFirst('*', 0, n); end;"); }), 109);
}

TEST_F(SysUtilsUnit, FileDatesDisksAndHandles) {
    const AnsiString name = dir.file("data.bin");
    // FileWrite is asked for 100 bytes but writes the 6 of 'abcdef'. The first FileRead takes 4
    // ('abcd') and the second, asked for 10, gets only the 'ef' that remains. FileSetDate returns
    // 0 and FileAge reads back the same d. DiskSize(5) gives -1.
    EXPECT_EQ(Run("var h, n: Integer; s: string; d: Integer; begin "
                  "h := FileCreate('" + name + "'); Emit(FileWrite(h, 'abcdef', 100)); FileClose(h); "
                  "h := FileOpen('" + name + "', fmOpenRead); n := FileRead(h, s, 4); Emit(n); Emit(s); "
                  "n := FileRead(h, s, 10); Emit(s); FileClose(h); "
                  "d := DateTimeToFileDate(EncodeDate(2010, 6, 1) + EncodeTime(8, 30, 0, 0)); "
                  "Emit(FileSetDate('" + name + "', d)); Emit(FileAge('" + name + "') = d); "
                  "Emit(FormatDateTime('yyyy-mm-dd hh:nn', FileDateToDateTime(FileAge('" + name + "')))); "
                  "Emit(VarType(DiskFree(0))); Emit(DiskFree(0) > 0); Emit(DiskSize(5)); end;"),
              (std::vector<AnsiString>{"6", "4", "abcd", "ef", "0", "True", "2010-06-01 08:30", "20", "True", "-1"}));
}

// FileWrite and FileRead move a value's raw field: the bytes of its type,
// little-endian, zero beyond them up to the field's 8 bytes.
TEST_F(SysUtilsUnit, FileHandlesMoveTheRawFieldOfAValue) {
    // Each row drives one script: assign x, write count bytes of it, reset x, read count bytes
    // back, then emit shown.
    struct Case {
        const char* type;
        const char* value;  // assigns x
        int count;
        const char* bytes;  // the file's bytes in hex, as Format's %x writes them
        const char* reset;  // clears x, keeping its type
        const char* shown;  // the value read back
        // The text that shown is expected to emit after the read.
        const char* expected;
    };
    // 1145258561 is 0x44434241, so it is stored as 41 42 43 44. With count 2 only 41 42 come back,
    // which reads as 0x4241 = 16961. An Integer -2 written with count 8 is FEFFFFFF followed by
    // zeros up to the 8-byte field. In every row the written and read counts equal the hex length
    // over two, so 'xyz' with count 2 reads back as 'xy'.
    const Case cases[] = {
        {"Integer", "x := 1145258561", 4, "41424344", "x := 0", "x", "1145258561"},
        {"Integer", "x := -2", 8, "FEFFFFFF00000000", "x := 0", "x", "-2"},
        {"Integer", "x := 1145258561", 2, "4142", "x := 0", "x", "16961"},
        {"Word", "x := -2", 4, "FEFF0000", "x := 0", "x", "-2"},
        {"Byte", "x := 200", 1, "C8", "x := 0", "x", "200"},
        {"Boolean", "x := True", 2, "FFFF", "x := False", "x", "True"},
        {"Double", "x := 1.5", 8, "000000000000F83F", "x := 0", "x", "1.5"},
        {"TDateTime", "x := EncodeDate(2010, 6, 1)", 8, "0000000040B1E340", "x := 0", "FormatDateTime('yyyy-mm-dd', x)",
         "2010-06-01"},
        {"Variant", "x := StrToCurr('12.5')", 8, "48E8010000000000", "x := StrToCurr('0')", "x", "12.5"},
        {"Variant", "f.Style := [fsBold, fsItalic]; x := f.Style", 4, "03000000", "f.Style := []; x := f.Style",
         "x = [fsBold, fsItalic]", "True"},
        {"string", "x := 'xyz'", 2, "7879", "x := ''", "x", "xy"},
    };
    // Every case reuses this one path, and FileCreate starts the file afresh each time.
    const AnsiString name = dir.file("raw.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        const AnsiString count = IntToStr(c.count);
        // The script creates a TFont so that the set row can take a value from f.Style. Both Emit
        // calls must show the byte count of c.bytes.
        EXPECT_EQ(Run(AnsiString("var h: Integer; f: TFont; x: ") + c.type + "; begin f := TFont.Create; " + c.value +
                      "; h := FileCreate('" + name + "'); Emit(FileWrite(h, x, " + count + ")); FileClose(h); " +
                      c.reset + "; h := FileOpen('" + name + "', fmOpenRead); Emit(FileRead(h, x, " + count +
                      ")); FileClose(h); Emit(" + c.shown + "); f.Free; end;"),
                  (std::vector<AnsiString>{IntToStr(std::strlen(c.bytes) / 2), IntToStr(std::strlen(c.bytes) / 2),
                                           c.expected}));
        std::ifstream file(name.c_str(), std::ios::binary);
        std::string hex;
        // The char goes through Byte before widening, so a byte above 0x7F such as C8 is not
        // sign-extended into the hex.
        for (char byte; file.get(byte);) hex += Format("%.2x", {Integer(Byte(byte))}).c_str();
        EXPECT_EQ(hex, c.bytes);
    }
    // An object has no raw field, so FileWrite of a TStringList throws EVariantInvalidOpError. The
    // finally block still closes the handle and frees the list.
    EXPECT_THROW(Run("var h: Integer; o: TStringList; begin o := TStringList.Create; h := FileCreate('" + name +
                     "'); try FileWrite(h, o, 4); finally FileClose(h); o.Free; end; end;"),
                 EVariantInvalidOpError);
}

// Calls the SysUtils bindings' Create getter directly, with a class variant as the call object and
// one message argument.
TEST(SysUtilsRegistry, ConstructorsServeExceptionOnly) {
    TKpInterpreterAdapter adapter;
    RegisterSysUtilsBindings(adapter);
    TKpInterpreterArgs frame;
    frame.ArgCount = 1;
    frame.ArgValues[0] = "message";
    frame.SetCallObject(ClassToVariant(Exception::StaticClass()));
    Variant made;
    ASSERT_TRUE(adapter.ResolveGet(nullptr, "Create", frame, made));
    // The unique_ptr takes over the Exception that Create made, so the test frees it.
    const std::unique_ptr<TObject> object(VariantToObject(made));
    EXPECT_EQ(object->ClassType(), Exception::StaticClass());
    frame.SetCallObject(ClassToVariant(EConvertError::StaticClass()));
    Variant none;
    // EConvertError is not served by this getter: ResolveGet returns false, and the streamed note
    // records that a script then sees 104.
    EXPECT_FALSE(adapter.ResolveGet(nullptr, "Create", frame, none)) << "a script sees 104";
}

// IntToHex takes an Integer: a negative one shows its 32 bits, as a
// colour constant does in a report memo.
TEST_F(SysUtilsUnit, IntToHexOfANegativeIntegerShowsItsThirtyTwoBits) {
    // -16777201 as 32 bits is FF00000F. The digit count pads but never cuts: 255 with 4 gives
    // 00FF, while -2 with 2 still gives all eight digits.
    EXPECT_EQ(Run("begin Emit(IntToHex(-1, 8)); Emit(IntToHex(-16777201, 8)); Emit(IntToHex(255, 4)); "
                  "Emit(IntToHex(-2, 2)); end;"),
              (std::vector<AnsiString>{"FFFFFFFF", "FF00000F", "00FF", "FFFFFFFE"}));
}

}  // namespace

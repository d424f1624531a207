// Registration of the script unit "SysUtils": the exception classes with
// Exception's constructors and members, the utility functions in the
// unit's order, the file constants and the record TSearchRec.
#include "script/qm_kpinterpreter_sysutils.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/format.h"
#include "platform/rtl/foreign_call.h"
#include "platform/rtl/pchar.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "script/qm_kpinterpreter_adapter.h"
#include "script/qm_kpinterpreter_bindargs.h"
#include "script/qm_kpinterpreter_function.h"
#include "script/qm_kpinterpreter_sysutils_internal.h"
#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

using namespace bindargs;

// Reads the object the current call was made on as an Exception with a static cast, so it is only
// correct for calls made on an Exception or one of its registered subclasses.
Exception* SelfException(Frame& f) { return static_cast<Exception*>(VariantToObject(f.CallObject())); }

// Builds the exception for every constructor that works here; the help context is stored on the
// new object before it is wrapped as a script value.
Variant NewException(const AnsiString& message, int helpContext) {
    auto* e = new Exception(message);
    e->SetHelpContext(helpContext);
    return ObjectToVariant(e);
}

// Registers Exception under its own name with its constructors and its two properties, then each
// listed exception subclass under the name its class reports.
void RegisterException(TKpInterpreterAdapter& a) {
    const TClass c = Exception::StaticClass();
    a.DefineClass("SysUtils", c, "Exception");
    // Constructors are getters on the class that answer a new object: Create sets help context 0,
    // so `Exception.Create('x')` has Message 'x' and HelpContext 0.
    a.DefineGetter(c, "Create", [](Variant& v, Frame& f) { v = NewException(StrArg(f, 0), 0); }, 1, {0}, 0);
    // The four formatting constructors take the same argument counts as their plain forms plus
    // one, but raise a not-implemented error instead of building an object.
    a.DefineGetter(c, "CreateFmt", [](Variant&, Frame&) { RaiseNotImplemented("Exception.CreateFmt"); }, 2, {0, 0}, 0);
    // The message is loaded from the string resource numbered by the first argument; the help
    // context stays 0.
    a.DefineGetter(c, "CreateRes", [](Variant& v, Frame& f) { v = NewException(LoadStr(IntArg(f, 0)), 0); }, 1, {0}, 0);
    a.DefineGetter(c, "CreateResFmt", [](Variant&, Frame&) { RaiseNotImplemented("Exception.CreateResFmt"); }, 2, {0, 0}, 0);
    a.DefineGetter(c, "CreateHelp", [](Variant& v, Frame& f) { v = NewException(StrArg(f, 0), IntArg(f, 1)); }, 2, {0, 0}, 0);
    a.DefineGetter(c, "CreateFmtHelp", [](Variant&, Frame&) { RaiseNotImplemented("Exception.CreateFmtHelp"); }, 3, {0, 0, 0}, 0);
    a.DefineGetter(c, "CreateResHelp", [](Variant& v, Frame& f) { v = NewException(LoadStr(IntArg(f, 0)), IntArg(f, 1)); }, 2, {0, 0}, 0);
    a.DefineGetter(c, "CreateResFmtHelp", [](Variant&, Frame&) { RaiseNotImplemented("Exception.CreateResFmtHelp"); }, 3, {0, 0, 0}, 0);
    // HelpContext and Message have no arguments and read or write the object found by
    // SelfException, so they act on the exception the script holds.
    a.DefineGetter(c, "HelpContext", [](Variant& v, Frame& f) { v = SelfException(f)->HelpContext(); }, 0, {}, 0);
    a.DefineSetter(c, "HelpContext", [](const Variant& v, Frame& f) { SelfException(f)->SetHelpContext(v.AsInteger()); }, 0, {});
    a.DefineGetter(c, "Message", [](Variant& v, Frame& f) { v = SelfException(f)->Message(); }, 0, {}, 0);
    // Any variant is turned into text with VarToStr before it becomes the message.
    a.DefineSetter(c, "Message", [](const Variant& v, Frame& f) { SelfException(f)->SetMessage(VarToStr(v)); }, 0, {});
    // Each subclass is registered with DefineClass only, so it gets no constructors or members of
    // its own in this function.
    for (TClass e : {EAbort::StaticClass(), EOutOfMemory::StaticClass(), EInOutError::StaticClass(),
                     EIntError::StaticClass(), EDivByZero::StaticClass(), ERangeError::StaticClass(),
                     EIntOverflow::StaticClass(), EMathError::StaticClass(), EInvalidOp::StaticClass(),
                     EZeroDivide::StaticClass(), EOverflow::StaticClass(), EUnderflow::StaticClass(),
                     EInvalidPointer::StaticClass(), EInvalidCast::StaticClass(), EConvertError::StaticClass(),
                     EAccessViolation::StaticClass(), EStackOverflow::StaticClass(), EPrivilege::StaticClass(), EControlC::StaticClass(),
                     EVariantError::StaticClass(), EPropReadOnly::StaticClass(), EPropWriteOnly::StaticClass(),
                     EExternalException::StaticClass(), EAssertionFailed::StaticClass(),
                     EAbstractError::StaticClass(), EIntfCastError::StaticClass(), EInvalidContainer::StaticClass(),
                     EInvalidInsert::StaticClass(), EPackageError::StaticClass(), EOSError::StaticClass()})
        a.DefineClass("SysUtils", e, e->ClassName());
}

// Wraps a TDateTime as a date variant; the date functions in this file pass their results through
// it.
Variant DateResult(TDateTime value) { return VarFromDateTime(value); }

// A locale-changed copy of a string argument, answered as the result.
template <char* (*Change)(char*)>
void ChangedCopy(Variant& v, Frame& f) {
    // The change is made on this local copy, so the script's own string is never altered; only the
    // returned pointer's text becomes the result.
    AnsiString text = StrArg(f, 0);
    v = PCharResult(Change(text.data()));
}

void RegisterStrings(TKpInterpreterAdapter& a) {
    // A flag in a function's argument-flag list marks that argument as by-reference, so SetArg can
    // write a value back to the script's variable.
    const Word var = varParamFlag;
    // A negative size is clamped to 0 before allocation; the block comes back to the script as a
    // pointer value.
    DefineSysUtilsFunction(a, "AllocMem", [](Variant& v, Frame& f) { v = PointerToVariant(AllocMem(std::size_t(std::max(IntArg(f, 0), 0)))); }, 1);
    DefineSysUtilsFunction(a, "UpperCase", [](Variant& v, Frame& f) { v = UpperCase(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "LowerCase", [](Variant& v, Frame& f) { v = LowerCase(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "CompareStr", [](Variant& v, Frame& f) { v = CompareStr(ReadArg(f, 0), ReadArg(f, 1)); }, 2);
    // Only inside blocks AllocMem handed out.
    DefineSysUtilsFunction(a, "CompareMem", [](Variant& v, Frame& f) {
        void* p1 = VariantToPointer(Arg(f, 0));
        void* p2 = VariantToPointer(Arg(f, 1));
        const std::size_t length = std::size_t(std::max(IntArg(f, 2), 0));
        // Raises a script error when either pointer is null or either block has fewer bytes left
        // than the length asked for, so CompareMem never reads past a block.
        if (AllocMemAvailable(p1) < length || AllocMemAvailable(p2) < length || !p1 || !p2) RaiseScriptError(109, -1);
        v = CompareMem(p1, p2, length);
    }, 3);
    DefineSysUtilsFunction(a, "CompareText", [](Variant& v, Frame& f) { v = CompareText(ReadArg(f, 0), ReadArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "AnsiUpperCase", [](Variant& v, Frame& f) { v = AnsiUpperCase(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "AnsiLowerCase", [](Variant& v, Frame& f) { v = AnsiLowerCase(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "AnsiCompareStr", [](Variant& v, Frame& f) { v = AnsiCompareStr(ReadArg(f, 0), ReadArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "AnsiCompareText", [](Variant& v, Frame& f) { v = AnsiCompareText(ReadArg(f, 0), ReadArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "AnsiStrComp", [](Variant& v, Frame& f) { v = AnsiStrComp(ReadArg(f, 0).c_str(), ReadArg(f, 1).c_str()); }, 2);
    DefineSysUtilsFunction(a, "AnsiStrIComp", [](Variant& v, Frame& f) { v = AnsiStrIComp(ReadArg(f, 0).c_str(), ReadArg(f, 1).c_str()); }, 2);
    DefineSysUtilsFunction(a, "AnsiStrLComp", [](Variant& v, Frame& f) {
        // A negative length is clamped to 0, which makes the comparison look at no characters.
        v = AnsiStrLComp(ReadArg(f, 0).c_str(), ReadArg(f, 1).c_str(), std::size_t(std::max(IntArg(f, 2), 0)));
    }, 3);
    DefineSysUtilsFunction(a, "AnsiStrLIComp", [](Variant& v, Frame& f) {
        v = AnsiStrLIComp(ReadArg(f, 0).c_str(), ReadArg(f, 1).c_str(), std::size_t(std::max(IntArg(f, 2), 0)));
    }, 3);
    // Both use ChangedCopy, so they answer the changed text instead of changing the script's
    // string in place.
    DefineSysUtilsFunction(a, "AnsiStrLower", ChangedCopy<AnsiStrLower>, 1);
    DefineSysUtilsFunction(a, "AnsiStrUpper", ChangedCopy<AnsiStrUpper>, 1);
    DefineSysUtilsFunction(a, "AnsiLastChar", [](Variant& v, Frame& f) { v = PCharResult(AnsiLastChar(ReadArg(f, 0))); }, 1);
    DefineSysUtilsFunction(a, "AnsiStrLastChar", [](Variant& v, Frame& f) { v = PCharResult(AnsiStrLastChar(ReadArg(f, 0).c_str())); }, 1);
    DefineSysUtilsFunction(a, "Trim", [](Variant& v, Frame& f) { v = Trim(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "TrimLeft", [](Variant& v, Frame& f) { v = TrimLeft(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "TrimRight", [](Variant& v, Frame& f) { v = TrimRight(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "QuotedStr", [](Variant& v, Frame& f) { v = QuotedStr(StrArg(f, 0)); }, 1);
    // The second argument is the quote character, read as a single Char.
    DefineSysUtilsFunction(a, "AnsiQuotedStr", [](Variant& v, Frame& f) { v = AnsiQuotedStr(StrArg(f, 0), CharArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "AnsiExtractQuotedStr", [](Variant& v, Frame& f) {
        // AnsiExtractQuotedStr may change this local copy; it is then written back through SetArg,
        // since the first argument is flagged by-reference.
        AnsiString source = StrArg(f, 0);
        v = AnsiExtractQuotedStr(source, CharArg(f, 1));
        SetArg(f, 0, source);
    }, 2, {var, 0});
    // Unlike AnsiExtractQuotedStr, this takes the string by value and writes nothing back.
    DefineSysUtilsFunction(a, "ExtractQuotedString", [](Variant& v, Frame& f) { v = ExtractQuotedString(StrArg(f, 0), CharArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "AdjustLineBreaks", [](Variant& v, Frame& f) { v = AdjustLineBreaks(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "IsValidIdent", [](Variant& v, Frame& f) { v = IsValidIdent(ReadArg(f, 0)); }, 1);
    // The value is read as a 64-bit integer, so large values are not cut to 32 bits.
    DefineSysUtilsFunction(a, "IntToStr", [](Variant& v, Frame& f) { v = IntToStr(Arg(f, 0).AsInt64()); }, 1);
    // The value is an Integer parameter: a negative one shows its 32 bits.
    DefineSysUtilsFunction(a, "IntToHex", [](Variant& v, Frame& f) {
        // Worked number: -1 becomes 4294967295 after the unsigned cast, so its hex digits are
        // those of the 32-bit pattern rather than a minus sign.
        v = IntToHex(Int64(static_cast<std::uint32_t>(IntArg(f, 0))), IntArg(f, 1));
    }, 2);
    DefineSysUtilsFunction(a, "StrToInt", [](Variant& v, Frame& f) { v = StrToInt(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "StrToIntDef", [](Variant& v, Frame& f) { v = StrToIntDef(StrArg(f, 0), IntArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "LoadStr", [](Variant& v, Frame& f) { v = LoadStr(IntArg(f, 0)); }, 1);
}

// A formatted text never longer than `limit` characters.
AnsiString Limited(const AnsiString& text, Integer limit) {
    // Worked numbers: limit 3 turns "hello" into "hel", and a negative limit is clamped to 0,
    // giving "".
    return text.substr(0, std::size_t(std::max(limit, 0)));
}

void RegisterFormatting(TKpInterpreterAdapter& a) {
    const Word var = varParamFlag;
    // Every value from the second argument on is gathered into the open array that Format
    // consumes.
    DefineSysUtilsFunction(a, "Format", [](Variant& v, Frame& f) { v = Format(StrArg(f, 0), f.ToOpenArray(1)); }, 2);
    DefineSysUtilsFunction(a, "FmtStr", [](Variant&, Frame& f) {
        AnsiString text;
        // The result goes to the first argument, flagged by-reference, instead of the function's
        // value.
        FmtStr(text, StrArg(f, 1), f.ToOpenArray(2));
        SetArg(f, 0, text);
    }, 3, {var, 0, 0});
    // The first argument is not read; the formatted text itself is the result.
    DefineSysUtilsFunction(a, "StrFmt", [](Variant& v, Frame& f) { v = Format(StrArg(f, 1), f.ToOpenArray(2)); }, 3);
    // The format follows the buffer's length, and the formatted text is cut to that length with
    // Limited.
    DefineSysUtilsFunction(a, "StrLFmt", [](Variant& v, Frame& f) { v = Limited(Format(StrArg(f, 2), f.ToOpenArray(3)), IntArg(f, 1)); }, 4);
    DefineSysUtilsFunction(a, "FormatBuf", [](Variant& v, Frame& f) {
        const AnsiString format = StrArg(f, 2);
        // The format is first cut to its own length argument, then the formatted text to the
        // buffer length: format "abcdef" with length 4 gives "abcd", and buffer length 2 leaves
        // "ab".
        const AnsiString text = Limited(Format(Limited(format, IntArg(f, 3)), f.ToOpenArray(4)), IntArg(f, 1));
        SetArg(f, 0, text);
        // The answer is the number of characters written, 2 in that example.
        v = Integer(text.size());
    }, 5, {var, 0, 0, 0, 0});
    DefineSysUtilsFunction(a, "FloatToStr", [](Variant& v, Frame& f) { v = FloatToStr(FloatArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "CurrToStr", [](Variant& v, Frame& f) { v = CurrToStr(Arg(f, 0).AsCurrency()); }, 1);
    DefineSysUtilsFunction(a, "FloatToStrF", [](Variant& v, Frame& f) {
        // The format kind comes in as an integer and is cast to TFloatFormat; precision and digits
        // follow it as plain integers.
        v = FloatToStrF(FloatArg(f, 0), TFloatFormat(IntArg(f, 1)), IntArg(f, 2), IntArg(f, 3));
    }, 4);
    DefineSysUtilsFunction(a, "CurrToStrF", [](Variant& v, Frame& f) {
        v = CurrToStrF(Arg(f, 0).AsCurrency(), TFloatFormat(IntArg(f, 1)), IntArg(f, 2));
    }, 3);
    DefineSysUtilsFunction(a, "FormatFloat", [](Variant& v, Frame& f) { v = FormatFloat(StrArg(f, 0), FloatArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "FormatCurr", [](Variant& v, Frame& f) { v = FormatCurr(StrArg(f, 0), Arg(f, 1).AsCurrency()); }, 2);
    DefineSysUtilsFunction(a, "StrToFloat", [](Variant& v, Frame& f) { v = StrToFloat(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "StrToCurr", [](Variant& v, Frame& f) { v = StrToCurr(StrArg(f, 0)); }, 1);
}

void RegisterDates(TKpInterpreterAdapter& a) {
    const Word var = varParamFlag;
    DefineSysUtilsFunction(a, "EncodeDate", [](Variant& v, Frame& f) {
        // Each part is narrowed to a Word before encoding, so values outside 0..65535 wrap around
        // before EncodeDate sees them.
        v = DateResult(EncodeDate(Word(IntArg(f, 0)), Word(IntArg(f, 1)), Word(IntArg(f, 2))));
    }, 3);
    DefineSysUtilsFunction(a, "EncodeTime", [](Variant& v, Frame& f) {
        v = DateResult(EncodeTime(Word(IntArg(f, 0)), Word(IntArg(f, 1)), Word(IntArg(f, 2)), Word(IntArg(f, 3))));
    }, 4);
    DefineSysUtilsFunction(a, "DecodeDate", [](Variant&, Frame& f) {
        Word year, month, day;
        // The date is read as a float, and the three parts go back through the by-reference
        // arguments 1 to 3.
        DecodeDate(FloatArg(f, 0), year, month, day);
        SetArg(f, 1, year);
        SetArg(f, 2, month);
        SetArg(f, 3, day);
    }, 4, {0, var, var, var});
    DefineSysUtilsFunction(a, "DecodeTime", [](Variant&, Frame& f) {
        Word hour, minute, second, msec;
        // Hour, minute, second and millisecond go back through by-reference arguments 1 to 4; the
        // function itself answers nothing.
        DecodeTime(FloatArg(f, 0), hour, minute, second, msec);
        SetArg(f, 1, hour);
        SetArg(f, 2, minute);
        SetArg(f, 3, second);
        SetArg(f, 4, msec);
    }, 5, {0, var, var, var, var});
    // The day number is answered as a Word.
    DefineSysUtilsFunction(a, "DayOfWeek", [](Variant& v, Frame& f) { v = Word(DayOfWeek(FloatArg(f, 0))); }, 1);
    DefineSysUtilsFunction(a, "Date", [](Variant& v, Frame&) { v = DateResult(Date()); }, 0);
    DefineSysUtilsFunction(a, "Time", [](Variant& v, Frame&) { v = DateResult(Time()); }, 0);
    DefineSysUtilsFunction(a, "Now", [](Variant& v, Frame&) { v = DateResult(Now()); }, 0);
    DefineSysUtilsFunction(a, "IncMonth", [](Variant& v, Frame& f) { v = DateResult(IncMonth(FloatArg(f, 0), IntArg(f, 1))); }, 2);
    DefineSysUtilsFunction(a, "IsLeapYear", [](Variant& v, Frame& f) { v = IsLeapYear(Word(IntArg(f, 0))); }, 1);
    DefineSysUtilsFunction(a, "DateToStr", [](Variant& v, Frame& f) { v = DateToStr(FloatArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "TimeToStr", [](Variant& v, Frame& f) { v = TimeToStr(FloatArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "DateTimeToStr", [](Variant& v, Frame& f) { v = DateTimeToStr(FloatArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "StrToDate", [](Variant& v, Frame& f) { v = DateResult(StrToDate(StrArg(f, 0))); }, 1);
    DefineSysUtilsFunction(a, "StrToTime", [](Variant& v, Frame& f) { v = DateResult(StrToTime(StrArg(f, 0))); }, 1);
    DefineSysUtilsFunction(a, "StrToDateTime", [](Variant& v, Frame& f) { v = DateResult(StrToDateTime(StrArg(f, 0))); }, 1);
    DefineSysUtilsFunction(a, "FormatDateTime", [](Variant& v, Frame& f) { v = FormatDateTime(StrArg(f, 0), FloatArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "DateTimeToString", [](Variant&, Frame& f) {
        AnsiString text;
        // The text is built in a local string and then written to the first argument, which is
        // flagged by-reference.
        DateTimeToString(text, StrArg(f, 1), FloatArg(f, 2));
        SetArg(f, 0, text);
    }, 3, {var, 0, 0});
}

AnsiString ErrorMessageOf(TObject* object, void* address, Integer size) {
    // The buffer has one more byte than the size asked for, all zeros, so the text always ends in
    // a zero; a negative size is clamped, leaving room for just that zero.
    std::vector<char> buffer(std::size_t(std::max(size, 0)) + 1, '\0');
    ExceptionErrorMessage(object, address, buffer.data(), int(buffer.size()));
    // Only the characters up to the first zero are returned, so a size of 5 gives at most 5
    // characters.
    return buffer.data();
}

void RegisterSystem(TKpInterpreterAdapter& a) {
    DefineSysUtilsFunction(a, "SysErrorMessage", [](Variant& v, Frame& f) { v = SysErrorMessage(IntArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "GetLocaleStr", [](Variant& v, Frame& f) {
        // Both locale numbers are read as integers and cast to Cardinal; the third argument is the
        // default text.
        v = GetLocaleStr(Cardinal(IntArg(f, 0)), Cardinal(IntArg(f, 1)), StrArg(f, 2));
    }, 3);
    DefineSysUtilsFunction(a, "GetLocaleChar", [](Variant& v, Frame& f) {
        // The single Char result is answered as a one-character string.
        v = AnsiString(1, GetLocaleChar(Cardinal(IntArg(f, 0)), Cardinal(IntArg(f, 1)), CharArg(f, 2)));
    }, 3);
    // Called only for its effect; the script receives no result.
    DefineSysUtilsFunction(a, "GetFormatSettings", [](Variant&, Frame&) { GetFormatSettings(); }, 0);
    // The exception the script's innermost except part handles.
    DefineSysUtilsFunction(a, "ExceptObject", [](Variant& v, Frame&) { v = ObjectToVariant(ExceptionObjectOf(std::current_exception())); }, 0);
    // Answers the same object as ExceptObject, but as a pointer value.
    DefineSysUtilsFunction(a, "ExceptAddr", [](Variant& v, Frame&) { v = ObjectPointerToVariant(ExceptionObjectOf(std::current_exception())); }, 0);
    DefineSysUtilsFunction(a, "ExceptionErrorMessage", [](Variant& v, Frame& f) {
        // The buffer argument is not read; the answer is the length of the message that fits in
        // the size given by the fourth argument.
        v = Integer(ErrorMessageOf(VariantToObject(Arg(f, 0)), VariantToPointer(Arg(f, 1)), IntArg(f, 3)).size());
    }, 4);
    DefineSysUtilsFunction(a, "ShowException", [](Variant&, Frame& f) {
        // The message is limited to 1024 characters and shown in a message box with an OK button,
        // a stop icon and an empty caption.
        MessageBox(0, ErrorMessageOf(VariantToObject(Arg(f, 0)), VariantToPointer(Arg(f, 1)), 1024).c_str(), "",
                   MB_OK | MB_ICONSTOP);
    }, 2);
    DefineSysUtilsFunction(a, "Abort", [](Variant&, Frame&) { Abort(); }, 0);
    DefineSysUtilsFunction(a, "OutOfMemoryError", [](Variant&, Frame&) { OutOfMemoryError(); }, 0);
    // Plays the sound tied to MB_OK.
    DefineSysUtilsFunction(a, "Beep", [](Variant&, Frame&) { MessageBeep(MB_OK); }, 0);
}

void RegisterCharacterSets(TKpInterpreterAdapter& a) {
    DefineSysUtilsFunction(a, "ByteType", [](Variant& v, Frame& f) { v = Byte(ByteType(ReadArg(f, 0), IntArg(f, 1))); }, 2);
    DefineSysUtilsFunction(a, "StrByteType", [](Variant& v, Frame& f) {
        const AnsiString text = StrArg(f, 0);
        const Integer index = IntArg(f, 1);
        // An index outside the text answers mbSingleByte without calling StrByteType: with "ab",
        // index 2 or -1 gives mbSingleByte.
        v = Byte(index < 0 || std::size_t(index) >= text.size() ? mbSingleByte : StrByteType(text.c_str(), unsigned(index)));
    }, 2);
    DefineSysUtilsFunction(a, "ByteToCharLen", [](Variant& v, Frame& f) { v = ByteToCharLen(ReadArg(f, 0), IntArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "CharToByteLen", [](Variant& v, Frame& f) { v = CharToByteLen(ReadArg(f, 0), IntArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "ByteToCharIndex", [](Variant& v, Frame& f) { v = ByteToCharIndex(ReadArg(f, 0), IntArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "CharToByteIndex", [](Variant& v, Frame& f) { v = CharToByteIndex(ReadArg(f, 0), IntArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "IsPathDelimiter", [](Variant& v, Frame& f) { v = IsPathDelimiter(ReadArg(f, 0), IntArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "IsDelimiter", [](Variant& v, Frame& f) { v = IsDelimiter(ReadArg(f, 0), ReadArg(f, 1), IntArg(f, 2)); }, 3);
    DefineSysUtilsFunction(a, "LastDelimiter", [](Variant& v, Frame& f) { v = LastDelimiter(ReadArg(f, 0), ReadArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "AnsiCompareFileName", [](Variant& v, Frame& f) { v = AnsiCompareFileName(ReadArg(f, 0), ReadArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "AnsiLowerCaseFileName", [](Variant& v, Frame& f) { v = AnsiLowerCaseFileName(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "AnsiUpperCaseFileName", [](Variant& v, Frame& f) { v = AnsiUpperCaseFileName(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "AnsiPos", [](Variant& v, Frame& f) { v = AnsiPos(ReadArg(f, 0), ReadArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "AnsiStrPos", [](Variant& v, Frame& f) { v = PCharResult(AnsiStrPos(ReadArg(f, 0).c_str(), ReadArg(f, 1).c_str())); }, 2);
    DefineSysUtilsFunction(a, "AnsiStrRScan", [](Variant& v, Frame& f) { v = PCharResult(AnsiStrRScan(ReadArg(f, 0).c_str(), CharArg(f, 1))); }, 2);
    DefineSysUtilsFunction(a, "AnsiStrScan", [](Variant& v, Frame& f) { v = PCharResult(AnsiStrScan(ReadArg(f, 0).c_str(), CharArg(f, 1))); }, 2);
    // The package handle is answered as an Integer, and UnloadPackage casts it back to Cardinal.
    DefineSysUtilsFunction(a, "LoadPackage", [](Variant& v, Frame& f) { v = Integer(LoadPackage(StrArg(f, 0))); }, 1);
    DefineSysUtilsFunction(a, "UnloadPackage", [](Variant&, Frame& f) { UnloadPackage(Cardinal(IntArg(f, 0))); }, 1);
    DefineSysUtilsFunction(a, "RaiseLastWin32Error", [](Variant&, Frame&) { RaiseLastWin32Error(); }, 0);
    // The Boolean argument goes through Win32Check, and its answer becomes the result.
    DefineSysUtilsFunction(a, "Win32Check", [](Variant& v, Frame& f) { v = Win32Check(BoolArg(f, 0)); }, 1);
}

void RegisterConstants(TKpInterpreterAdapter& a) {
    // Each entry pairs a script name with the platform value it stands for; the loop below defines
    // every entry as a constant of the unit.
    const struct {
        const char* name;
        Integer value;
    } constants[] = {
        {"fmOpenRead", fmOpenRead},        {"fmOpenWrite", fmOpenWrite},         {"fmOpenReadWrite", fmOpenReadWrite},
        {"fmShareCompat", fmShareCompat},  {"fmShareExclusive", fmShareExclusive}, {"fmShareDenyWrite", fmShareDenyWrite},
        {"fmShareDenyRead", fmShareDenyRead}, {"fmShareDenyNone", fmShareDenyNone}, {"faReadOnly", faReadOnly},
        {"faHidden", faHidden},            {"faSysFile", faSysFile},             {"faVolumeID", faVolumeID},
        {"faDirectory", faDirectory},      {"faArchive", faArchive},             {"faAnyFile", faAnyFile},
    };
    for (const auto& c : constants) a.DefineConstant("SysUtils", c.name, Variant(c.value));
}

}  // namespace

// Defines the unit first, then fills it, so every registration after it can name "SysUtils"; file
// and zero-terminated-string functions come from the other SysUtils source.
void RegisterSysUtilsBindings(TKpInterpreterAdapter& adapter) {
    adapter.DefineUnit("SysUtils");
    RegisterException(adapter);
    RegisterStrings(adapter);
    RegisterSysUtilsFileFunctions(adapter);
    RegisterSysUtilsPCharFunctions(adapter);
    RegisterFormatting(adapter);
    RegisterDates(adapter);
    RegisterSystem(adapter);
    RegisterCharacterSets(adapter);
    RegisterConstants(adapter);
    RegisterSearchRecord(adapter);
}

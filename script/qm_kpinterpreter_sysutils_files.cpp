// The SysUtils binding's files, folders and searches, and its
// zero-terminated strings, which work on copies of the script's strings:
// nothing is read or written outside a value the script holds.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/pchar.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant_field.h"
#include "script/qm_kpinterpreter_adapter.h"
#include "script/qm_kpinterpreter_bindargs.h"
#include "script/qm_kpinterpreter_records.h"
#include "script/qm_kpinterpreter_sysutils_internal.h"
#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

using namespace bindargs;

// The script's TSearchRec: the fields a script reads by name, beside the
// platform's search state.
struct ScriptSearchRec {
    // Time through FindHandle are the script-visible fields; RegisterSearchRecord maps each by its
    // offset, so renaming or retyping one must be matched there.
    Integer Time = 0;
    Integer Size = 0;
    Integer Attr = 0;
    AnsiString Name;
    Integer ExcludeAttr = 0;
    Integer FindHandle = 0;
    // The platform's search state is not mapped to a script field; FindFirst, FindNext and
    // FindClose work on it and Publish copies it out.
    TSearchRec Search;

    // Shows the platform's record through the fields; FindHandle is 1
    // while a search is open.
    Integer Publish(Integer result) {
        // The copy runs after every search call, so the script's fields always show the last
        // call's outcome.
        Time = Search.Time;
        // The platform's size is narrowed to Integer for the script field.
        Size = Integer(Search.Size);
        Attr = Search.Attr;
        Name = Search.Name;
        ExcludeAttr = Search.ExcludeAttr;
        // The platform handle itself is not exposed; the script sees only whether one is set.
        FindHandle = Search.FindHandle ? 1 : 0;
        return result;
    }
};

// Takes the record argument's memory as a ScriptSearchRec; this is correct because the TSearchRec
// factory below allocates exactly that type.
ScriptSearchRec& SearchArg(Frame& f, int index) { return *static_cast<ScriptSearchRec*>(VariantToRecord(Arg(f, index))); }

// A writable copy of a string with room for `capacity` characters and a zero.
std::vector<char> Buffer(const AnsiString& text, std::size_t capacity) {
    // Worked numbers: text "abc" with capacity 5 gives 6 chars, "abc" then three zeros; capacity 1
    // still gives 4, since the text's length wins.
    std::vector<char> buffer(std::max(text.size(), capacity) + 1, '\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    return buffer;
}

// A buffer argument is the value itself: the characters of a text, else
// the raw field of a number, Boolean, date, currency amount or set mask.
// A reference has no bytes a script may move.
TVarField FieldOf(const Variant& buffer) {
    TVarField field{};
    // A set is stored as its Cardinal mask, copied into the first bytes of the field.
    if (buffer.VarType() == SetVarType()) {
        const Cardinal mask = VariantToSet(buffer);
        std::memcpy(field.data(), &mask, sizeof mask);
    } else if (!VarToField(buffer, field)) {
        VarInvalidOp();
    }
    return field;
}

// The buffer's value with its field replaced; it keeps its type.
Variant WithField(const Variant& buffer, const TVarField& field) {
    // The variant is rebuilt with the buffer's original type, so a script's Integer stays an
    // Integer after a read.
    if (buffer.VarType() != SetVarType()) return VarFromField(buffer.VarType(), field);
    Cardinal mask = 0;
    std::memcpy(&mask, field.data(), sizeof mask);
    return SetToVariant(mask);
}

void FileRead(Variant& v, Frame& f) {
    const Variant& buffer = Arg(f, 1);
    if (VarIsStr(buffer)) {
        // For text, a string of the requested length is made (negative becomes 0) and read into
        // directly.
        AnsiString data(std::size_t(std::max(IntArg(f, 2), 0)), '\0');
        const Integer done = ::FileRead(IntArg(f, 0), data.data(), Integer(data.size()));
        // The string is shrunk to the bytes actually read: asking for 10 and getting 4 leaves a
        // 4-character string, and a negative result leaves "".
        data.resize(std::size_t(std::max(done, 0)));
        SetArg(f, 1, data);
        v = done;
        return;
    }
    TVarField field = FieldOf(buffer);
    // For other types the count is passed through Bounded with the field's size, then the filled
    // field replaces the buffer's value through the by-reference argument.
    const Integer done = ::FileRead(IntArg(f, 0), field.data(), Bounded(IntArg(f, 2), field.size()));
    SetArg(f, 1, WithField(buffer, field));
    v = done;
}

void FileWrite(Variant& v, Frame& f) {
    const Variant& buffer = Arg(f, 1);
    if (VarIsStr(buffer)) {
        // The text is read from a copy, and the count is passed through Bounded with its length;
        // nothing is written back since this argument is not by-reference.
        const AnsiString data = VarToStr(buffer);
        v = ::FileWrite(IntArg(f, 0), data.data(), Bounded(IntArg(f, 2), data.size()));
        return;
    }
    const TVarField field = FieldOf(buffer);
    v = ::FileWrite(IntArg(f, 0), field.data(), Bounded(IntArg(f, 2), field.size()));
}

// A file by name when the first argument is text, else by handle.
void FileSetDate(Variant& v, Frame& f) {
    // Only a value whose type is exactly varString selects the by-name overload.
    if (Arg(f, 0).VarType() == varString) v = ::FileSetDate(StrArg(f, 0), IntArg(f, 1));
    else v = ::FileSetDate(IntArg(f, 0), IntArg(f, 1));
}

}  // namespace

void RegisterSysUtilsFileFunctions(TKpInterpreterAdapter& a) {
    const Word var = varParamFlag;
    DefineSysUtilsFunction(a, "FileOpen", [](Variant& v, Frame& f) { v = FileOpen(StrArg(f, 0), Cardinal(IntArg(f, 1))); }, 2);
    DefineSysUtilsFunction(a, "FileCreate", [](Variant& v, Frame& f) { v = FileCreate(StrArg(f, 0)); }, 1);
    // The buffer, argument 1, is flagged by-reference so FileRead can replace it with what was
    // read.
    DefineSysUtilsFunction(a, "FileRead", FileRead, 3, {0, var, 0});
    DefineSysUtilsFunction(a, "FileWrite", FileWrite, 3);
    DefineSysUtilsFunction(a, "FileSeek", [](Variant& v, Frame& f) { v = FileSeek(IntArg(f, 0), IntArg(f, 1), IntArg(f, 2)); }, 3);
    DefineSysUtilsFunction(a, "FileClose", [](Variant&, Frame& f) { FileClose(IntArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "FileAge", [](Variant& v, Frame& f) { v = FileAge(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "FileExists", [](Variant& v, Frame& f) { v = FileExists(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "FindFirst", [](Variant& v, Frame& f) {
        ScriptSearchRec& rec = SearchArg(f, 2);
        // The platform search fills rec.Search, and Publish copies it to the script's fields and
        // passes FindFirst's result through as the answer.
        v = rec.Publish(FindFirst(StrArg(f, 0), IntArg(f, 1), rec.Search));
    }, 3, {0, 0, var});
    DefineSysUtilsFunction(a, "FindNext", [](Variant& v, Frame& f) {
        ScriptSearchRec& rec = SearchArg(f, 0);
        // Relies on rec.Search still holding the state left by FindFirst or an earlier FindNext on
        // the same record.
        v = rec.Publish(FindNext(rec.Search));
    }, 1, {var});
    DefineSysUtilsFunction(a, "FindClose", [](Variant&, Frame& f) {
        ScriptSearchRec& rec = SearchArg(f, 0);
        FindClose(rec.Search);
        // Publishes after closing, so the script's fields, FindHandle among them, show the state
        // left by FindClose.
        rec.Publish(0);
    }, 1, {var});
    DefineSysUtilsFunction(a, "FileGetDate", [](Variant& v, Frame& f) { v = FileGetDate(IntArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "FileSetDate", FileSetDate, 2);
    DefineSysUtilsFunction(a, "FileGetAttr", [](Variant& v, Frame& f) { v = FileGetAttr(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "FileSetAttr", [](Variant& v, Frame& f) { v = FileSetAttr(StrArg(f, 0), IntArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "DeleteFile", [](Variant& v, Frame& f) { v = DeleteFile(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "RenameFile", [](Variant& v, Frame& f) { v = RenameFile(StrArg(f, 0), StrArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "ChangeFileExt", [](Variant& v, Frame& f) { v = ChangeFileExt(StrArg(f, 0), StrArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "ExtractFilePath", [](Variant& v, Frame& f) { v = ExtractFilePath(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "ExtractFileDir", [](Variant& v, Frame& f) { v = ExtractFileDir(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "ExtractFileDrive", [](Variant& v, Frame& f) { v = ExtractFileDrive(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "ExtractFileName", [](Variant& v, Frame& f) { v = ExtractFileName(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "ExtractFileExt", [](Variant& v, Frame& f) { v = ExtractFileExt(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "ExpandFileName", [](Variant& v, Frame& f) { v = ExpandFileName(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "ExpandUNCFileName", [](Variant& v, Frame& f) { v = ExpandUNCFileName(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "ExtractRelativePath", [](Variant& v, Frame& f) { v = ExtractRelativePath(StrArg(f, 0), StrArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "FileSearch", [](Variant& v, Frame& f) { v = FileSearch(StrArg(f, 0), StrArg(f, 1)); }, 2);
    DefineSysUtilsFunction(a, "DiskFree", [](Variant& v, Frame& f) { v = DiskFree(Byte(IntArg(f, 0))); }, 1);
    DefineSysUtilsFunction(a, "DiskSize", [](Variant& v, Frame& f) { v = DiskSize(Byte(IntArg(f, 0))); }, 1);
    // The platform date-time is wrapped as a date variant.
    DefineSysUtilsFunction(a, "FileDateToDateTime", [](Variant& v, Frame& f) { v = VarFromDateTime(FileDateToDateTime(IntArg(f, 0))); }, 1);
    DefineSysUtilsFunction(a, "DateTimeToFileDate", [](Variant& v, Frame& f) { v = DateTimeToFileDate(FloatArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "GetCurrentDir", [](Variant& v, Frame&) { v = GetCurrentDir(); }, 0);
    DefineSysUtilsFunction(a, "SetCurrentDir", [](Variant& v, Frame& f) { v = SetCurrentDir(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "CreateDir", [](Variant& v, Frame& f) { v = CreateDir(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "RemoveDir", [](Variant& v, Frame& f) { v = RemoveDir(StrArg(f, 0)); }, 1);
}

void RegisterSysUtilsPCharFunctions(TKpInterpreterAdapter& a) {
    // The length of the script's text, with no terminating zero counted.
    DefineSysUtilsFunction(a, "StrLen", [](Variant& v, Frame& f) { v = Integer(StrArg(f, 0).size()); }, 1);
    DefineSysUtilsFunction(a, "StrEnd", [](Variant& v, Frame&) { v = AnsiString(); }, 1);
    DefineSysUtilsFunction(a, "StrMove", [](Variant& v, Frame& f) {
        const AnsiString source = StrArg(f, 1);
        const Integer count = Bounded(IntArg(f, 2), source.size());
        // The destination is a copy of the first argument with room for at least `count`
        // characters, so the move stays inside it; the script's string is unchanged and the result
        // is the copy's text.
        std::vector<char> dest = Buffer(StrArg(f, 0), std::size_t(count));
        v = PCharResult(StrMove(dest.data(), source.c_str(), std::size_t(count)));
    }, 3);
    DefineSysUtilsFunction(a, "StrCopy", [](Variant& v, Frame& f) { v = StrArg(f, 1); }, 2);
    DefineSysUtilsFunction(a, "StrECopy", [](Variant& v, Frame&) { v = AnsiString(); }, 2);
    DefineSysUtilsFunction(a, "StrLCopy", [](Variant& v, Frame& f) {
        const AnsiString source = StrArg(f, 1);
        std::vector<char> dest = Buffer(StrArg(f, 0), source.size());
        // The buffer fits all of the source, and the copy length is passed through Bounded with
        // the source's length.
        v = PCharResult(StrLCopy(dest.data(), source.c_str(), std::size_t(Bounded(IntArg(f, 2), source.size()))));
    }, 3);
    DefineSysUtilsFunction(a, "StrPCopy", [](Variant& v, Frame& f) { v = StrArg(f, 1); }, 2);
    DefineSysUtilsFunction(a, "StrPLCopy", [](Variant& v, Frame& f) {
        const AnsiString source = StrArg(f, 1);
        // The copy is the first `count` characters of the source, cut with substr.
        v = source.substr(0, std::size_t(Bounded(IntArg(f, 2), source.size())));
    }, 3);
    DefineSysUtilsFunction(a, "StrCat", [](Variant& v, Frame& f) { v = StrArg(f, 0) + StrArg(f, 1); }, 2);
    DefineSysUtilsFunction(a, "StrLCat", [](Variant& v, Frame& f) {
        const AnsiString dest = StrArg(f, 0), source = StrArg(f, 1);
        // The buffer holds both texts and a zero, so appending never goes past it; a negative
        // limit is clamped to 0.
        std::vector<char> buffer = Buffer(dest, dest.size() + source.size());
        v = PCharResult(StrLCat(buffer.data(), source.c_str(), std::size_t(std::max(IntArg(f, 2), 0))));
    }, 3);
    DefineSysUtilsFunction(a, "StrComp", [](Variant& v, Frame& f) { v = StrComp(StrArg(f, 0).c_str(), StrArg(f, 1).c_str()); }, 2);
    DefineSysUtilsFunction(a, "StrIComp", [](Variant& v, Frame& f) { v = StrIComp(StrArg(f, 0).c_str(), StrArg(f, 1).c_str()); }, 2);
    DefineSysUtilsFunction(a, "StrLComp", [](Variant& v, Frame& f) {
        v = StrLComp(StrArg(f, 0).c_str(), StrArg(f, 1).c_str(), std::size_t(std::max(IntArg(f, 2), 0)));
    }, 3);
    DefineSysUtilsFunction(a, "StrLIComp", [](Variant& v, Frame& f) {
        v = StrLIComp(StrArg(f, 0).c_str(), StrArg(f, 1).c_str(), std::size_t(std::max(IntArg(f, 2), 0)));
    }, 3);
    DefineSysUtilsFunction(a, "StrScan", [](Variant& v, Frame& f) { v = PCharResult(StrScan(StrArg(f, 0).c_str(), CharArg(f, 1))); }, 2);
    DefineSysUtilsFunction(a, "StrRScan", [](Variant& v, Frame& f) { v = PCharResult(StrRScan(StrArg(f, 0).c_str(), CharArg(f, 1))); }, 2);
    DefineSysUtilsFunction(a, "StrPos", [](Variant& v, Frame& f) { v = PCharResult(StrPos(StrArg(f, 0).c_str(), StrArg(f, 1).c_str())); }, 2);
    // Implemented with UpperCase and LowerCase on the text, answering a changed copy.
    DefineSysUtilsFunction(a, "StrUpper", [](Variant& v, Frame& f) { v = UpperCase(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "StrLower", [](Variant& v, Frame& f) { v = LowerCase(StrArg(f, 0)); }, 1);
    DefineSysUtilsFunction(a, "StrPas", [](Variant& v, Frame& f) { v = StrArg(f, 0); }, 1);
    // Buffers are never handed to a script: an allocation reads as "", a
    // copy as its text, its size as the length and its zero.
    DefineSysUtilsFunction(a, "StrAlloc", [](Variant& v, Frame&) { v = AnsiString(); }, 1);
    // Worked number: "abc" answers 4, its three characters and the zero.
    DefineSysUtilsFunction(a, "StrBufSize", [](Variant& v, Frame& f) { v = Integer(StrArg(f, 0).size() + 1); }, 1);
    DefineSysUtilsFunction(a, "StrNew", [](Variant& v, Frame& f) { v = StrArg(f, 0); }, 1);
    // There is nothing to free, since StrAlloc and StrNew hand out plain strings.
    DefineSysUtilsFunction(a, "StrDispose", [](Variant&, Frame&) {}, 1);
}

void RegisterSearchRecord(TKpInterpreterAdapter& a) {
    // Each field is bound by its offset in ScriptSearchRec and its script type; the record is
    // created with new and freed with delete through the two callbacks, which keeps SearchArg's
    // cast valid.
    a.DefineRecord("SysUtils", "TSearchRec", sizeof(ScriptSearchRec),
                   {MakeRecField("Time", offsetof(ScriptSearchRec, Time), varInteger),
                    MakeRecField("Size", offsetof(ScriptSearchRec, Size), varInteger),
                    MakeRecField("Attr", offsetof(ScriptSearchRec, Attr), varInteger),
                    MakeRecField("Name", offsetof(ScriptSearchRec, Name), varString),
                    MakeRecField("ExcludeAttr", offsetof(ScriptSearchRec, ExcludeAttr), varInteger),
                    MakeRecField("FindHandle", offsetof(ScriptSearchRec, FindHandle), varInteger)},
                   []() -> void* { return new ScriptSearchRec(); },
                   [](void* memory) { delete static_cast<ScriptSearchRec*>(memory); });
}

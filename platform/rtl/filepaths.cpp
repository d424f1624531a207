// File-name routines; every search for a separator goes through the
// character-aware LastDelimiter and IsDelimiter.
#include "platform/rtl/filepaths.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"

namespace {

const AnsiString kDelimiters = "\\/";
// The dot stands among the separators, so a separator after the last dot wins LastDelimiter and
// the name has no extension.
const AnsiString kExtensionDelimiters = ".\\/";

// The 0-based offset of the extension's dot, or npos.
std::size_t ExtensionStart(const AnsiString& name) {
    const int i = LastDelimiter(kExtensionDelimiters, name);
    // LastDelimiter's index is 1-based, so the dot sits at i - 1: "a\b.txt" gives i 4 and offset
    // 3, ".txt"; "a.b\c" finds "\" and gives npos.
    return i > 0 && name[std::size_t(i) - 1] == '.' ? std::size_t(i) - 1 : AnsiString::npos;
}

}  // namespace

bool IsPathDelimiter(const AnsiString& s, int index) { return IsDelimiter(kDelimiters, s, index); }

AnsiString NormalizePathDelimiters(const AnsiString& path) {
    AnsiString result = path;
    // Stepping a whole character at a time skips a trail byte 5C.
    for (std::size_t i = 0; i < result.size(); i += AnsiCharSize(result, i))
        if (result[i] == '\\') result[i] = PathDelim;
    return result;
}

std::string OsFileName(const AnsiString& name) { return AnsiToUtf8(NormalizePathDelimiters(name)); }

AnsiString ExtractFilePath(const AnsiString& name) {
    // The 1-based index of the last separator equals the number of bytes through it, so the
    // separator is kept, and 0 gives "".
    return name.substr(0, std::size_t(LastDelimiter(kDelimiters, name)));
}

AnsiString ExtractFileDir(const AnsiString& name) {
    int i = LastDelimiter(kDelimiters, name);
    // The separator goes unless it is the first byte ("/a" keeps "/") or follows another
    // separator.
    if (i > 1 && !IsPathDelimiter(name, i - 1)) --i;
    return name.substr(0, std::size_t(i));
}

AnsiString ExtractFileName(const AnsiString& name) {
    return name.substr(std::size_t(LastDelimiter(kDelimiters, name)));
}

AnsiString ExtractFileExt(const AnsiString& name) {
    const std::size_t dot = ExtensionStart(name);
    return dot == AnsiString::npos ? AnsiString() : name.substr(dot);
}

AnsiString ChangeFileExt(const AnsiString& name, const AnsiString& extension) {
    // With no extension npos keeps the whole name, so `extension` is appended.
    return name.substr(0, ExtensionStart(name)) + extension;
}

AnsiString WithExtension(const AnsiString& name, const AnsiString& extension, const AnsiString& other) {
    // "." is never a byte of a multi-byte character, so the bytes compare.
    const auto endsIn = [&](const AnsiString& kind) {
        const AnsiString ending = "." + kind;
        // The name must be longer than the ending, so ".pdf" under "pdf" becomes ".pdf.pdf"; an
        // empty `other` never matches.
        return !kind.empty() && name.size() > ending.size() &&
               SameText(name.substr(name.size() - ending.size()), ending);
    };
    return endsIn(extension) || endsIn(other) ? name : name + "." + extension;
}

AnsiString WithoutTrailingDotsAndBlanks(AnsiString name) {
    // Neither character is ever a trail byte of a double-byte character.
    const std::size_t end = name.find_last_not_of(". ");
    // A name of only dots and blanks gives npos and stays; a last kept "/" means the dots were a
    // folder's name, as in "a/.".
    if (end != AnsiString::npos && name[end] != '/') name.resize(end + 1);
    return name;
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& path) {
    return IsPathDelimiter(path, int(path.size())) ? path : path + PathDelim;
}

AnsiString ExcludeTrailingPathDelimiter(const AnsiString& path) {
    return IsPathDelimiter(path, int(path.size())) ? path.substr(0, path.size() - 1) : path;
}

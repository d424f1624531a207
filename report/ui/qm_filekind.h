#pragma once

#include <algorithm>

#include "platform/rtl/filepaths.h"

// A clerk's file name without the extension that names its kind of file.
// What follows the last dot is such an extension only when it is one to
// four ASCII letters (".qmp", ".xls", ".htm"); otherwise it is part of the
// name, so "3.15周报" stays whole where taking ".15周报" for an extension
// gave "3", a name another report may have.
inline AnsiString NameWithoutKindOfFile(const AnsiString& fileName) {
    const AnsiString typed = ExtractFileExt(fileName);
    const bool kindOfFile = typed.size() <= 5 && std::all_of(typed.begin() + (typed.empty() ? 0 : 1), typed.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    return kindOfFile ? ChangeFileExt(fileName, "") : fileName;
}

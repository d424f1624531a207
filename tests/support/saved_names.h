// Names a clerk types into a save dialog, what already lies beside the
// file, and the folder as it was and is, for tests of the save dialogs of
// the exports: after a save the folder holds what it held before plus the
// one file chosen (and, for an HTML set, its own pages folder), nothing
// else changed unless the clerk agreed to replace that one file.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/fileutils.h"

namespace saved_names {

// Names are the program's text (GB18030), as the dialogs take them.

// Typed names: dates with a dot, Chinese with dots, other kinds
// of file, none, and one the system refuses for its length.
inline std::vector<AnsiString> Typed() {
    AnsiString tooLong;
    for (int i = 0; i < 100; ++i) tooLong += "维修记录";
    return {"3.15凭证", "12.16日报", "v1.2版", "月报.xlsx", "周报.txt", "周报", "日报.XLS", "日报.htm", "日报.pdf", "周报.html", "𠀀报表", tooLong};
}

// The name a save under a filter of `extension` writes: the name typed when
// it ends in that extension (its case aside), or in ".html" under "htm" (a
// page either way), else the name with it.
inline AnsiString Written(const AnsiString& typed, const AnsiString& extension) {
    for (const std::string& kind : {extension, extension == "htm" ? std::string("html") : std::string()}) {
        const AnsiString ending = "." + kind;
        if (kind.empty() || typed.size() <= ending.size()) continue;
        AnsiString tail = typed.substr(typed.size() - ending.size());
        for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ending) return typed;
    }
    return typed + "." + extension;
}

inline bool TooLong(const AnsiString& name) { return AnsiToUtf8(name).size() > 255; }

// What lies beside the target before the save.
enum class Beside {
    Nothing,
    TypedFile,      // an old file of the name typed (as a save without extension left it)
    WrittenFile,    // an old file of the name written: asked about, replaced after a yes
    WrittenFolder,  // a folder of the name written: refused, told in Chinese
    PagesFolder,    // a folder <name>_files of the clerk's own: a document and a photo folder
};
constexpr Beside kBeside[] = {Beside::Nothing, Beside::TypedFile, Beside::WrittenFile, Beside::WrittenFolder,
                              Beside::PagesFolder};

// Every file and folder under `folder` (ending in "/"), by its path below
// it: a file's bytes, a folder as "<folder>".
inline std::map<AnsiString, std::string> Contents(const AnsiString& folder) {
    std::map<AnsiString, std::string> contents;
    const std::string osFolder = AnsiToUtf8(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(osFolder)) {
        std::string& bytes = contents[Utf8ToAnsi(entry.path().string().substr(osFolder.size()))];
        if (entry.is_directory())
            bytes = "<folder>";
        else
            ReadFileBytes(Utf8ToAnsi(entry.path().string()), bytes);
    }
    return contents;
}

// Puts `beside` into the folder (ending in "/") next to the save of
// `typed` written as `written`.
inline void Lay(Beside beside, const AnsiString& folder, const AnsiString& typed, const AnsiString& written,
                const AnsiString& pagesBase) {
    namespace fs = std::filesystem;
    switch (beside) {
    case Beside::Nothing: break;
    case Beside::TypedFile:
        if (typed != written) WriteFileAtomically(folder + typed, "上周的旧文件");
        break;
    case Beside::WrittenFile: WriteFileAtomically(folder + written, "上周的旧文件"); break;
    case Beside::WrittenFolder:
        fs::create_directory(AnsiToUtf8(folder + written));
        WriteFileAtomically(folder + written + "/合同.doc", "合同");
        break;
    case Beside::PagesFolder:
        fs::create_directories(AnsiToUtf8(folder + pagesBase + "_files/照片"));
        WriteFileAtomically(folder + pagesBase + "_files/合同.doc", "合同");
        WriteFileAtomically(folder + pagesBase + "_files/照片/顾客机器.jpg", "照片");
        break;
    }
}

// Where `after` differs from `before` beyond the file `written` (and, when
// `pagesFolder` is not empty, that new folder and all under it): "" when
// it does not.
inline std::string Unexpected(const std::map<AnsiString, std::string>& before,
                              const std::map<AnsiString, std::string>& after, const AnsiString& written,
                              const AnsiString& pagesFolder) {
    const auto allowed = [&](const AnsiString& path) {
        return path == written || (!pagesFolder.empty() && (path == pagesFolder || path.starts_with(pagesFolder + "/")));
    };
    std::string differences;
    for (const auto& [path, bytes] : before) {
        const auto now = after.find(path);
        if (now == after.end())
            differences += "removed " + AnsiToUtf8(path) + "\n";
        else if (now->second != bytes && !allowed(path))
            differences += "changed " + AnsiToUtf8(path) + "\n";
    }
    for (const auto& [path, bytes] : after)
        if (!before.count(path) && !allowed(path)) differences += "added " + AnsiToUtf8(path) + "\n";
    return differences;
}

}  // namespace saved_names

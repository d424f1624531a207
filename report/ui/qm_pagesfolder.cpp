#include "report/ui/qm_pagesfolder.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

// Hidden, so the folder shows the pages alone.
const char* const kMarkName = ".frameset";
// A mark past this size is none of ours (a set lists a line per page).
constexpr std::uintmax_t kLargestMark = 4 << 20;
constexpr int kMostFolders = 99;

// A checksum of the bytes (64-bit FNV-1a): a file changed since it was
// written differs.
std::string Checksum(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    std::ostringstream text;
    text << std::hex << hash;
    return text.str();
}

// The mark's line of a file: its name, size and checksum; empty when it
// cannot be read.
std::string MarkLine(const std::filesystem::path& file) {
    std::string bytes;
    if (!ReadFileBytes(Utf8ToAnsi(file.string()), bytes)) return "";
    return file.filename().string() + "\t" + std::to_string(bytes.size()) + "\t" + Checksum(bytes) + "\n";
}

std::string FramesetLine(const AnsiString& fileName) { return "frameset\t" + OsFileName(ExtractFileName(fileName)) + "\n"; }

// Whether the folder (its OS name) is a folder the frameset's set made and
// holds nothing else: every entry a plain file listed in the mark as it is.
bool OwnFolder(const std::string& folder, const AnsiString& fileName) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path mark = fs::path(folder) / kMarkName;
    if (!fs::is_directory(fs::symlink_status(folder, error)) || !fs::is_regular_file(fs::symlink_status(mark, error)) ||
        fs::file_size(mark, error) > kLargestMark)
        return false;
    std::string text;
    if (!ReadFileBytes(Utf8ToAnsi(mark.string()), text) || !text.starts_with(FramesetLine(fileName))) return false;
    std::map<std::string, std::string> listed;
    std::istringstream lines(text.substr(FramesetLine(fileName).size()));
    for (std::string line; std::getline(lines, line);) listed[line.substr(0, line.find('\t'))] = line + "\n";
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name == kMarkName) continue;
        const auto found = listed.find(name);
        if (found == listed.end() || !entry.is_regular_file(error) || entry.is_symlink(error) ||
            MarkLine(entry.path()) != found->second)
            return false;
    }
    return !error;
}

}  // namespace

AnsiString PagesFolderOf(const AnsiString& fileName, const AnsiString& baseName) {
    for (int n = 1; n <= kMostFolders; ++n) {
        const AnsiString folder = baseName + (n == 1 ? AnsiString() : Format("(%d)", {n})) + "_files";
        struct stat st {};
        const std::string osName = OsFileName(folder);
        // A name the system refuses is refused again, with its reason,
        // when the set is written there.
        if (::lstat(osName.c_str(), &st) != 0 || OwnFolder(osName, fileName)) return folder;
    }
    throw EFCreateError(Format("“%s_files”等 %d 个名称已被其他文件或文件夹占用，请换一个文件名后重试。",
                               {baseName, Integer(kMostFolders)}));
}

void MarkPagesFolder(const AnsiString& folder, const AnsiString& fileName) {
    std::string text = FramesetLine(fileName);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(OsFileName(folder), error)) text += MarkLine(entry.path());
    SaveBytesToFile(IncludeTrailingPathDelimiter(folder) + kMarkName, text);
}

// Names resolved through symbolic links, and handles compared with names.
#include "platform/rtl/filelinks.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "platform/rtl/codepage.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"

namespace {

// The OS's resolved name of an existing `osName`, or empty.
std::string RealName(const std::string& osName) {
    // realpath given nullptr allocates the buffer itself, which unique_ptr hands back to free; a
    // null result (no such file, a link loop) gives an empty string.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(osName.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

}  // namespace

AnsiString ResolvedFileName(const AnsiString& name) {
    const AnsiString expanded = ExpandFileName(name);
    const std::string whole = RealName(OsFileName(expanded));
    if (!whole.empty()) return Utf8ToAnsi(whole);
    // Only the folder is resolved here, and the last part is appended as written; a leaf that is a
    // link to nothing stays as it is.
    const std::string folder = RealName(OsFileName(ExtractFileDir(expanded)));
    if (folder.empty()) return expanded;
    return IncludeTrailingPathDelimiter(Utf8ToAnsi(folder)) + ExtractFileName(expanded);
}

bool FileHandleIsAt(Integer handle, const AnsiString& name) {
    // stat follows links, so a link to the open file also matches; the device and inode numbers
    // together identify the file, and either call failing answers false.
    struct stat open {}, named {};
    return ::fstat(handle, &open) == 0 && ::stat(OsFileName(name).c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Cache files: plain files under their own names, read within their bound.
#include "platform/rtl/cachefiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/filepaths.h"
#include "platform/rtl/privatefiles.h"

namespace {

// Whether the name itself (not what a link there leads to) is a plain
// file; `exists` tells whether anything is there at all.
bool PlainFileAt(const std::string& osName, bool& exists) {
    struct stat st {};
    exists = ::lstat(osName.c_str(), &st) == 0;
    return exists && S_ISREG(st.st_mode);
}

}  // namespace

bool ReadCacheFile(const AnsiString& name, std::string& bytes, std::size_t most) {
    bytes.clear();
    const std::string osName = OsFileName(name);
    bool exists = false;
    if (!PlainFileAt(osName, exists)) return false;
    // Opened without following a link or waiting on a pipe put there since.
    const int fd = ::open(osName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) <= most;
    char buffer[65536];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.append(buffer, std::size_t(got));
        // A file growing while it is read is still held to the bound.
        ok = bytes.size() <= most;
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

bool WriteCacheFile(const AnsiString& name, std::string_view bytes) {
    const std::size_t slash = name.rfind('/');
    if (slash != AnsiString::npos) {
        const AnsiString folder = name.substr(0, slash);
        if (!ForcePrivateDirectories(folder)) return false;
        MakePrivate(folder);
    }
    bool exists = false;
    if (!PlainFileAt(OsFileName(name), exists) && exists) return false;
    return WritePrivateFileAtomically(name, [bytes](const ByteSink& sink) { return sink(bytes); });
}

// Private files through permissions.
#include "platform/rtl/privatefiles.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/rtl/filepaths.h"

bool MakePrivate(const AnsiString& name) {
    const std::string osName = OsFileName(name);
    struct stat st {};
    if (::stat(osName.c_str(), &st) != 0) return false;
    const mode_t mode = st.st_mode & 07777;
    return (mode & 077) == 0 || ::chmod(osName.c_str(), mode & ~mode_t(077)) == 0;
}

bool ForcePrivateDirectories(const AnsiString& dir) {
    const std::string osName = OsFileName(dir);
    if (osName.empty()) return false;
    // Each level in turn, from the root: one that is there stays as it is,
    // one made here is the owner's alone whatever the umask (which can only
    // take permissions away from 0700).
    for (std::size_t end = osName.find('/', 1);; end = osName.find('/', end + 1)) {
        const std::string level = osName.substr(0, end);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (end == std::string::npos) break;
    }
    struct stat st {};
    return ::stat(osName.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

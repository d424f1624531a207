// Private files through permissions.
#include "platform/rtl/privatefiles.h"

#include <sys/stat.h>

#include "platform/rtl/filepaths.h"

bool MakePrivate(const AnsiString& name) {
    const std::string osName = OsFileName(name);
    struct stat st {};
    if (::stat(osName.c_str(), &st) != 0) return false;
    const mode_t mode = st.st_mode & 07777;
    return (mode & 077) == 0 || ::chmod(osName.c_str(), mode & ~mode_t(077)) == 0;
}

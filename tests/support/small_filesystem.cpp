/*
 * Mounts a size-limited tmpfs over a folder, remounts it read-only on request, fills its free
 * space until writes fail, and detaches it on destruction. The options string is built once and
 * reused by the remount, so size and mode stay the same; reason_ keeps the errno text of the
 * latest failed mount.
 */
#include "support/small_filesystem.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

SmallFileSystem::SmallFileSystem(const std::string& folder, std::size_t bytes)
    : folder_(folder), options_("size=" + std::to_string(bytes) + ",mode=0700") {
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options_.c_str()) == 0;
    if (!mounted_) reason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
}

SmallFileSystem::~SmallFileSystem() {
    // MNT_DETACH unmounts lazily, so a file still open under the folder does not keep the unmount
    // from happening.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallFileSystem::MakeReadOnly() {
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, options_.c_str()) ==
        0)
        return true;
    reason_ = std::string("cannot mount the tmpfs read-only: ") + std::strerror(errno);
    return false;
}

void SmallFileSystem::Fill(const std::string& name) {
    const int fd = ::open((folder_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'x');
    // Whole blocks first, then single bytes for what a block no longer fits.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

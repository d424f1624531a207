// Cache files as whatever stands under their names meets them: only a
// plain file at the name itself is read (within the bound) or replaced.
#include "platform/rtl/cachefiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/rtl/fileutils.h"
#include "support/temp_dir.h"

namespace {

TEST(CacheFiles, OnlyAPlainFileWithinTheBoundIsReadAndOnlyAPlainFileReplaced) {
    const struct {
        const char* what;
        std::function<void(const TempDir& dir, const std::string& name)> plant;
        bool read;      // the 4 bytes "data" come back
        bool replaced;  // a write lands under the name
    } cases[] = {
        {"nothing", [](const TempDir&, const std::string&) {}, false, true},
        {"a file at the bound",
         [](const TempDir&, const std::string& name) { ASSERT_TRUE(WriteFileAtomically(name, "data")); }, true, true},
        {"a file past the bound",
         [](const TempDir&, const std::string& name) { ASSERT_TRUE(WriteFileAtomically(name, "data+")); }, false, true},
        {"a link to a plain file",
         [](const TempDir& dir, const std::string& name) {
             ASSERT_TRUE(WriteFileAtomically(dir.file("other"), "data"));
             ASSERT_EQ(::symlink(dir.file("other").c_str(), name.c_str()), 0);
         },
         false, false},
        {"a link to nothing",
         [](const TempDir& dir, const std::string& name) {
             ASSERT_EQ(::symlink(dir.file("missing").c_str(), name.c_str()), 0);
         },
         false, false},
        {"a pipe", [](const TempDir&, const std::string& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }, false,
         false},
        {"a folder", [](const TempDir&, const std::string& name) { ASSERT_TRUE(ForceDirectories(name)); }, false,
         false},
    };
    // Each case gets a fresh temporary folder, so nothing planted by one case carries over to the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const std::string name = dir.file("cache/program/kept");
        ASSERT_TRUE(ForceDirectories(dir.file("cache/program")));
        c.plant(dir, name);
        // The buffer starts non-empty, which shows that a refused read leaves it empty rather than
        // holding stale bytes.
        std::string bytes = "before";
        // The bound is 4 bytes: "data" fits exactly, and "data+" is one byte over, so it is
        // refused.
        EXPECT_EQ(ReadCacheFile(name, bytes, 4), c.read);
        EXPECT_EQ(bytes, c.read ? "data" : "");
        EXPECT_EQ(WriteCacheFile(name, "new"), c.replaced);
        struct stat st {};
        // lstat does not follow links, so a link, pipe or folder left at the name never counts as
        // plain, even when a link leads to a plain file.
        const bool plain = ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        EXPECT_EQ(plain && ReadCacheFile(name, bytes, 4) && bytes == "new", c.replaced);
        if (c.replaced) {
            // A replacement is created readable and writable by its owner only.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        std::string other;
        // In the link cases, the file the link led to must still hold "data", showing that the
        // write did not go through the link.
        if (ReadFileBytes(dir.file("other"), other)) {
            EXPECT_EQ(other, "data") << "what a link led to";
        }
    }
}

}  // namespace

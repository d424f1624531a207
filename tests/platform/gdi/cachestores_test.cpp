// The files the device layer keeps in the user's cache folder (glyph
// placements, large text's masks) meeting what else may stand under their
// names: a link to a file of the user's, a link to an endless device, a
// file grown far past what the stores write. The user's file is never
// written nor made private, and nothing is read past the store's bound:
// the first large text of a run neither exhausts the memory nor waits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/gdi/glyphfitstore.h"
#include "platform/gdi/textmaskstore.h"
#include "platform/rtl/fileutils.h"
#include "tests/support/address_space.h"
#include "tests/support/temp_dir.h"

namespace {

// A store as a run uses it: whether it finds `key`, and adding `key`.
struct StoreUse {
    const char* name;
    std::function<bool(const std::string& file, const std::string& key)> finds;
    std::function<void(const std::string& file, const std::string& key)> add;
};

const StoreUse kStores[] = {
    {"glyphfits",
     [](const std::string& file, const std::string& key) { return GlyphFitStore(file, "v").Find(key).has_value(); },
     [](const std::string& file, const std::string& key) { GlyphFitStore(file, "v").Add(key, {40, 34, 0, "Face"}); }},
    {"textmasks",
     [](const std::string& file, const std::string& key) { return TextMaskStore(file, "v").Find(key).has_value(); },
     [](const std::string& file, const std::string& key) {
         TextMaskStore(file, "v").Add(key, {0, 0, 2, 1, 2, 1, "\xff\x80"});
     }},
};

std::string Contents(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(name, bytes)) << name;
    return bytes;
}

mode_t Permissions(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
    return st.st_mode & 0777;
}

bool IsLink(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST(CacheStores, ALinkUnderTheNameLeavesTheFileItLeadsToAsItWas) {
    for (const StoreUse& store : kStores) {
        SCOPED_TRACE(store.name);
        const TempDir dir;
        const std::string file = dir.file("cache/serviora/") + store.name, letters = dir.file("letters.txt");
        // The user's file holds what the store would read as its own.
        store.add(letters, "theirs");
        ASSERT_EQ(::chmod(letters.c_str(), 0644), 0);
        const std::string before = Contents(letters);
        ASSERT_TRUE(ForceDirectories(dir.file("cache/serviora")));
        ASSERT_EQ(::symlink(letters.c_str(), file.c_str()), 0);
        store.add(file, "ours");
        EXPECT_EQ(Contents(letters), before);
        EXPECT_EQ(Permissions(letters), 0644u);
        EXPECT_TRUE(IsLink(file));
    }
}

TEST(CacheStores, AnEndlessOrHugeFileIsNotReadPastTheBound) {
    if (kShadowAddressSpaceReserved) GTEST_SKIP() << "the address space says nothing under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        std::function<void(const std::string& file)> plant;
        bool replaced;  // by a sound file when the run adds to it
    } cases[] = {
        {"a link to an endless device",
         [](const std::string& file) { ASSERT_EQ(::symlink("/dev/zero", file.c_str()), 0); }, false},
        {"a file of 64 GB",
         [](const std::string& file) {
             ASSERT_TRUE(WriteFileAtomically(file, ""));
             ASSERT_EQ(::truncate(file.c_str(), 64LL << 30), 0);
         },
         true},
    };
    for (const StoreUse& store : kStores)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(store.name) + ": " + c.what);
            const TempDir dir;
            ASSERT_TRUE(ForceDirectories(dir.file("cache/serviora")));
            const std::string file = dir.file("cache/serviora/") + store.name;
            c.plant(file);
            EXPECT_EXIT(
                {
                    CapAddressSpace(256L << 20);
                    const bool foundBefore = store.finds(file, "k");
                    store.add(file, "k");
                    std::_Exit(!foundBefore && store.finds(file, "k") == c.replaced ? 0 : 1);
                },
                testing::ExitedWithCode(0), "");
        }
}

}  // namespace

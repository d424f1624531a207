#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/gdi/glyphfitstore.h"
#include "platform/rtl/fileutils.h"
#include "tests/support/temp_dir.h"

namespace {

class GlyphFitStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    const std::string file = dir.file("cache/serviora/glyphfits");
};

TEST_F(GlyphFitStoreTest, PlacementsComeBackInTheNextRunOfTheSameVersionOnly) {
    {
        GlyphFitStore first(file, "1 Qt 6");
        EXPECT_FALSE(first.Find("宋体 12|full").has_value());
        first.Add("宋体 12|full", {11, 10, 1, "Face A"});
        first.Add("宋体 12|half", {11, 9, 0, "Face A"});
        EXPECT_EQ(first.Find("宋体 12|full"), (StoredGlyphFit{11, 10, 1, "Face A"}));
    }
    GlyphFitStore next(file, "1 Qt 6");
    EXPECT_EQ(next.Find("宋体 12|full"), (StoredGlyphFit{11, 10, 1, "Face A"}));
    EXPECT_EQ(next.Find("宋体 12|half"), (StoredGlyphFit{11, 9, 0, "Face A"}));
    GlyphFitStore otherRasteriser(file, "1 Qt 7");
    EXPECT_FALSE(otherRasteriser.Find("宋体 12|full").has_value());
}

// A line as the store writes it: its fields, then their check (FNV-1a 64
// over the version, a newline and the fields, in hexadecimal).
std::string Sealed(const std::string& version, const std::string& fields) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : version + "\n" + fields) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    char check[17];
    std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(hash));
    return fields + "\t" + check + "\n";
}

// A file that does not read as placements of this version, wholly, is
// ignored (so its placements are measured again) and rewritten soundly.
TEST_F(GlyphFitStoreTest, ACorruptOrStaleFileIsIgnoredAndRewritten) {
    const std::string v = "1 Qt 6", header = "serviora glyph fits\t" + v + "\n";
    const std::string sound = Sealed(v, "k\t11\t10\t1\tFace A");
    std::string flipped = Sealed(v, "j\t11\t10\t1\tF");
    flipped[5] = '4';  // baseline 10 read as 40, still in range
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"other version", "serviora glyph fits\t0 Qt 6\n" + Sealed("0 Qt 6", "k\t11\t10\t1\tFace A")},
        {"another version's line", header + Sealed("0 Qt 6", "k\t11\t10\t1\tFace A")},
        {"no header", sound},
        {"cut short", header + "k\t11\t1"},
        {"missing field", header + sound + Sealed(v, "j\t11\t10\t1")},
        {"extra field", header + sound + Sealed(v, "j\t11\t10\t1\tF\t5")},
        {"not a number", header + sound + Sealed(v, "j\t11\tten\t1\tF")},
        {"trailing junk", header + sound + Sealed(v, "j\t11\t10x\t1\tF")},
        {"size out of range", header + sound + Sealed(v, "j\t0\t10\t1\tF")},
        {"negative indent", header + sound + Sealed(v, "j\t11\t10\t-1\tF")},
        {"empty key", header + sound + Sealed(v, "\t11\t10\t1\tF")},
        {"a digit flipped", header + sound + flipped},
        {"no check", header + sound + "j\t11\t10\t1\tF\n"},
        {"binary", std::string("\0\x01\xFF\n\n", 5)},
    };
    {
        ASSERT_TRUE(ForceDirectories(dir.file("cache/serviora")));
        ASSERT_TRUE(WriteFileAtomically(file, header + sound));
        GlyphFitStore store(file, v);
        EXPECT_EQ(store.Find("k"), (StoredGlyphFit{11, 10, 1, "Face A"})) << "the sound file reads";
    }
    for (const auto& c : cases) {
        ASSERT_TRUE(ForceDirectories(dir.file("cache/serviora")));
        ASSERT_TRUE(WriteFileAtomically(file, c.bytes));
        {
            GlyphFitStore store(file, v);
            EXPECT_FALSE(store.Find("k").has_value()) << c.what;
            store.Add("m", {12, 10, 0, "Face B"});
        }
        GlyphFitStore next(file, v);
        EXPECT_EQ(next.Find("m"), (StoredGlyphFit{12, 10, 0, "Face B"})) << c.what;
        EXPECT_FALSE(next.Find("k").has_value()) << c.what;
    }
}

// Two instances measuring at the same time keep each other's placements; a
// key or a face cannot break the file's lines.
TEST_F(GlyphFitStoreTest, InstancesKeepEachOthersPlacements) {
    GlyphFitStore one(file, "v"), other(file, "v");
    EXPECT_FALSE(one.Find("a").has_value());
    EXPECT_FALSE(other.Find("b").has_value());
    one.Add("a\tb\nc", {9, 8, 0, "Face\tC"});
    other.Add("b", {14, 12, 1, ""});
    GlyphFitStore next(file, "v");
    EXPECT_EQ(next.Find("a\tb\nc"), (StoredGlyphFit{9, 8, 0, "Face C"}));
    EXPECT_EQ(next.Find("b"), (StoredGlyphFit{14, 12, 1, ""}));
}

// The placements steer where every text is drawn, so another user must
// not be able to rewrite them, whatever the umask.
TEST_F(GlyphFitStoreTest, TheFileAndItsFolderAreTheUsersAlone) {
    const mode_t umaskBefore = umask(0);
    {
        GlyphFitStore store(file, "v");
        store.Add("a", {12, 10, 0, "Face"});
    }
    umask(umaskBefore);
    // The store made every missing level, the cache root too: a root others
    // may write lets them swap the caches of every program of the user.
    struct stat root {}, folder {}, placements {};
    ASSERT_EQ(stat(dir.file("cache").c_str(), &root), 0);
    ASSERT_EQ(stat(dir.file("cache/serviora").c_str(), &folder), 0);
    ASSERT_EQ(stat(file.c_str(), &placements), 0);
    EXPECT_EQ(root.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(placements.st_mode & 0777, 0600u);
}

}  // namespace

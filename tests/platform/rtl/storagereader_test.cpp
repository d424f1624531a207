// Compound files read back: what the platform's writer stored, stream for
// stream, and files damaged on purpose, which raise the platform's OLE
// error with the right code instead of being read past their end.
#include "platform/rtl/storagereader.h"

#include <gtest/gtest.h>

#include "platform/rtl/codepage.h"
#include "platform/rtl/fileutils.h"
#include "support/compound_file.h"
#include "support/temp_dir.h"

namespace {

std::uint32_t Get32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + std::size_t(i)]);
    return v;
}

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

class CompoundFileRead : public testing::Test {
protected:
    std::string Written(const std::vector<std::pair<AnsiString, std::string>>& streams) {
        const std::string file = dir_.file("file.bin");
        WriteTestCompoundFile(file, streams);
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(file, bytes));
        return bytes;
    }
    static HRESULT ErrorOf(std::string bytes, std::u16string_view stream = u"Data") {
        try {
            TCompoundFileReader(std::move(bytes)).ReadStream(stream);
        } catch (const EOleSysError& e) {
            EXPECT_FALSE(e.Message().empty());
            return e.ErrorCode();
        }
        return S_OK;
    }
    TempDir dir_;
};

// Sizes on both sides of the mini stream's cut-off and of sector edges,
// and one stream whose FAT needs more sectors than the header lists.
TEST_F(CompoundFileRead, EveryStreamComesBackWhole) {
    const std::vector<std::pair<AnsiString, std::string>> streams = {
        {"Empty", ""},          {"One", Pattern(1, 1)},      {"Mini", Pattern(64, 2)},
        {"Mini2", Pattern(4095, 3)}, {"Big", Pattern(4096, 4)}, {"Bigger", Pattern(70001, 5)},
        {"Huge", Pattern(7500000, 6)},
    };
    const TCompoundFileReader reader(Written(streams));
    for (const auto& [name, bytes] : streams) EXPECT_EQ(reader.ReadStream(AnsiToWide(name)), bytes) << name;
    EXPECT_EQ(reader.ReadStream(u"bIGGER"), streams[5].second) << "names compare without ASCII case";
}

TEST_F(CompoundFileRead, DamagedFilesRaise) {
    const std::string good = Written({{"Data", Pattern(5000, 1)}, {"Small", Pattern(100, 2)}});
    ASSERT_EQ(ErrorOf(good), S_OK);
    EXPECT_EQ(ErrorOf(good, u"Missing"), STG_E_PATHNOTFOUND);
    EXPECT_EQ(ErrorOf("plain text, no compound file"), STG_E_INVALIDHEADER);

    std::string truncated = good;
    truncated.resize(512 * 4);
    EXPECT_EQ(ErrorOf(truncated), STG_E_DOCFILECORRUPT);

    // The stream's sectors come first; its second sector's FAT entry is
    // pointed back at the first.
    std::string fatLoop = good;
    const std::size_t fat = (std::size_t(Get32(good, 0x4C)) + 1) * 512;
    Put32(fatLoop, fat + 4, 0);
    EXPECT_EQ(ErrorOf(fatLoop), STG_E_DOCFILECORRUPT);

    std::string miniLoop = good;
    const std::size_t miniFat = (std::size_t(Get32(good, 0x3C)) + 1) * 512;
    Put32(miniLoop, miniFat, 0);
    EXPECT_EQ(ErrorOf(miniLoop, u"Small"), STG_E_DOCFILECORRUPT);

    std::string fatCount = good;
    Put32(fatCount, 0x2C, 0xFFFFFFFF);
    EXPECT_EQ(ErrorOf(fatCount), STG_E_DOCFILECORRUPT);
}

}  // namespace

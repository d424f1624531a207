/*
 * Checks TIniFile and TMemIniFile against files in a fresh temporary folder. Each test writes raw
 * bytes through the fixture, opens the file, and then compares either what the reads return or,
 * through Bytes, the exact bytes left on disk. TIniFile is expected to reach the file on every
 * change, while TMemIniFile holds its changes until UpdateFile. The cases cover GB18030 and other
 * encodings, lookup that ignores case, typed reads with defaults, listings, edits that keep
 * comments and blank lines, and refusal to write over a file that cannot be written or read.
 */
#include "platform/rtl/inifiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/rtl/datetime.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/stringlist.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace {

// Each test gets its own TempDir, so name_ names a file no other test touches; dir_ is declared
// before name_ so it is built first and name_ can be taken from it.
class IniFiles : public testing::Test {
protected:
    // Returns the name so a test can open a TIniFile on it in one expression; a failed write marks
    // the test failed but does not stop it.
    AnsiString Write(const std::string& bytes) {
        EXPECT_TRUE(WriteFileAtomically(name_, bytes));
        return name_;
    }
    // The raw bytes on disk, so tests can check line endings and untouched lines exactly.
    std::string Bytes() const {
        std::string bytes;
        ReadFileBytes(name_, bytes);
        return bytes;
    }
    // Copies a string list into a vector so a whole listing compares in one EXPECT_EQ and prints
    // its items on failure.
    static std::vector<AnsiString> Lines(const TStringList& list) {
        std::vector<AnsiString> lines;
        for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
        return lines;
    }

    TempDir dir_;
    AnsiString name_ = dir_.file("myini.ini");
};

TEST_F(IniFiles, ReadGb18030BytesBackExactly) {
    // The text mixes CRLF and LF lines and holds a comment, blanks around a key and a value, a
    // quoted value, a line with no '=', a blank line, a header followed by a comment, and a
    // section name whose header must not end at the byte inside its first character.
    TIniFile ini(Write("; settings\r\n"
                       "[系统]\r\n"
                       "背景=D:\\图片\\乗.jpg\r\n"
                       "  用户 =  张三 \r\n"
                       "引号=\"  带空格  \"\r\n"
                       "备注=第一行\r\n"
                       "第二行\r\n"
                       "\r\n"
                       "[Other]\n"
                       "Flag=1\n"
                       "[\xB0\x5D段] ; the first character's second byte is ]\n"
                       "k=v\n"));
    struct Case {
        AnsiString section, key, expected;
    };
    // Blanks around keys and values are trimmed, while quotes keep the blanks inside them and are
    // removed; a line with no '=' is no key; "OTHER" and "flag" find [Other] and Flag, but a key
    // is found only in its own section.
    const Case cases[] = {
        {"系统", "背景", "D:\\图片\\乗.jpg"},
        {"系统", "用户", "张三"},
        {"系统", "引号", "  带空格  "},
        {"系统", "备注", "第一行"},
        {"系统", "第二行", "default"},
        {"OTHER", "flag", "1"},
        {"系统", "Flag", "default"},
        {"缺少", "背景", "default"},
        {"\xB0\x5D段", "k", "v"},
    };
    for (const Case& c : cases) EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected) << c.key;
    // A file that does not exist reads as empty, so every read returns its default.
    EXPECT_EQ(TIniFile(dir_.file("missing.ini")).ReadString("系统", "背景", "无"), "无");
}

TEST_F(IniFiles, AMultiLineValueIsStoredAndReadAsItsFirstLine) {
    TIniFile ini(name_);
    // WriteString keeps only the text before the first line break, so the second line can never
    // turn into a key of its own; a new file gets CRLF endings.
    ini.WriteString("备注", "memo", "第一行\r\n第二行=x\r\n");
    EXPECT_EQ(ini.ReadString("备注", "memo", ""), "第一行");
    EXPECT_FALSE(ini.ValueExists("备注", "第二行"));
    EXPECT_EQ(Bytes(), "[备注]\r\nmemo=第一行\r\n");
}

TEST_F(IniFiles, WritesThroughChangingOnlyTheirOwnLines) {
    // This text uses LF only, and the expected bytes show new lines keep that ending.
    Write("; top\n[a]\nx=1\n; about y\ny=2\n\n[b]\nz=3\n");
    TIniFile ini(name_);
    // "A" finds [a] and "Y" finds y, whose value is replaced in place below its comment; new keys
    // go after the section's last key and before its blank line, new sections go at the end after
    // a blank line, and booleans are written as 1 and 0.
    ini.WriteString("A", "Y", "二");
    ini.WriteInteger("a", "new", 5);
    ini.WriteBool("c", "on", true);
    ini.WriteBool("c", "off", false);
    EXPECT_EQ(Bytes(), "; top\n[a]\nx=1\n; about y\ny=二\nnew=5\n\n[b]\nz=3\n\n[c]\non=1\noff=0\n");

    // A second object opened on the same file sees the change, so every write has already reached
    // the disk.
    TIniFile other(name_);
    EXPECT_EQ(other.ReadString("a", "y", ""), "二");
    // DeleteKey removes only the x line; EraseSection removes the [b] header, its key and the
    // blank line after it.
    ini.DeleteKey("a", "x");
    ini.EraseSection("b");
    EXPECT_EQ(Bytes(), "; top\n[a]\n; about y\ny=二\nnew=5\n\n[c]\non=1\noff=0\n");
}

TEST_F(IniFiles, TypedReadsFallBackOnMissingOrBadText) {
    TIniFile ini(Write("[n]\ndec=12\nneg=-5\nhex=0x1F\ndollar=$10\nbad=12abc\nempty=\ntwo=2\nzero=0\n"
                       "yes=yes\nfloat=12.5\ndate=2024-02-29\n"));
    struct Case {
        AnsiString key;
        Integer integer;
        bool boolean;
    };
    // ReadInteger takes decimal, signed, 0x and $ hex (0x1F is 31, $10 is 16) and gives the
    // default for trailing junk, empty text or words. ReadBool is true for any nonzero integer
    // (2), false for 0, and otherwise gives the default, which here is false.
    const Case cases[] = {
        {"dec", 12, true},    {"neg", -5, true},  {"hex", 31, true},  {"dollar", 16, true},
        {"bad", -1, false},   {"empty", -1, false}, {"two", 2, true}, {"zero", 0, false},
        {"yes", -1, false},   {"missing", -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini.ReadInteger("n", c.key, -1), c.integer) << c.key;
        EXPECT_EQ(ini.ReadBool("n", c.key, false), c.boolean) << c.key;
    }
    EXPECT_TRUE(ini.ReadBool("n", "missing", true));
    // ReadFloat and ReadDate fall back on the default when the text does not parse; 2024-02-29
    // must parse as a leap day.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("n", "float", 0), 12.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("n", "bad", 7), 7);
    EXPECT_DOUBLE_EQ(ini.ReadDate("n", "date", 0), EncodeDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(ini.ReadDate("n", "bad", 1), 1);

    // What WriteFloat and WriteDateTime write must read back as the same value, time part
    // included.
    ini.WriteFloat("w", "f", 0.25);
    ini.WriteDateTime("w", "dt", EncodeDate(2025, 1, 2) + EncodeTime(3, 4, 5, 0));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("w", "f", 0), 0.25);
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("w", "dt", 0), EncodeDate(2025, 1, 2) + EncodeTime(3, 4, 5, 0));
}

TEST_F(IniFiles, ListSectionsKeysAndValues) {
    // [甲] appears twice, [空] has no keys, and "K2 = v2" has blanks around '='.
    TIniFile ini(Write("[甲]\nk1=v1\nK2 = v2\n[空]\n[乙]\nk=v\n[甲]\nk3=v3\n"));
    TStringList list;
    // The stale item must be gone afterwards, so each listing call clears the list before filling
    // it.
    list.Add("stale");
    ini.ReadSections(&list);
    // Each section is listed once, in order of first appearance, empty ones included.
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"甲", "空", "乙"}));
    ini.ReadSection("甲", &list);
    // The keys of both [甲] blocks come together, trimmed, with their case as written.
    EXPECT_EQ(Lines(list), (std::vector<AnsiString>{"k1", "K2", "k3"}));
    ini.ReadSectionValues("乙", &list);
    EXPECT_EQ(Lines(list), std::vector<AnsiString>{"k=v"});

    EXPECT_TRUE(ini.SectionExists("甲"));
    // Unlike ReadSections, SectionExists is false for a section with no keys.
    EXPECT_FALSE(ini.SectionExists("空"));
    EXPECT_FALSE(ini.SectionExists("丙"));
    // ValueExists ignores the case of the key and sees keys in the second [甲] block.
    EXPECT_TRUE(ini.ValueExists("甲", "k2"));
    EXPECT_TRUE(ini.ValueExists("甲", "K3"));
    EXPECT_FALSE(ini.ValueExists("乙", "k1"));
}

TEST_F(IniFiles, MemIniFileWritesOnlyOnUpdateFile) {
    Write("[s]\r\nk=old\r\n");
    TMemIniFile ini(name_);
    // The object sees its own writes at once but leaves the file alone; UpdateFile then writes
    // everything, keeps the file's CRLF endings and adds the new section after a blank line.
    ini.WriteString("s", "k", "new");
    ini.WriteString("t", "乗", "值");
    EXPECT_EQ(ini.ReadString("s", "k", ""), "new");
    EXPECT_EQ(Bytes(), "[s]\r\nk=old\r\n");
    ini.UpdateFile();
    EXPECT_EQ(Bytes(), "[s]\r\nk=new\r\n\r\n[t]\r\n乗=值\r\n");
}

// Writes keep the lookups of a file in memory up to date: after every step
// of a seeded run of writes (new keys in the middle and at the end, new
// sections, names in other cases), deletions and erasures, every read
// answers as the same text read afresh does.
TEST_F(IniFiles, ReadsAfterEveryChangeAnswerAsTheSavedTextReadAfresh) {
    // The names include pairs that differ only in ASCII case, so every write must land on the
    // entry that a case-insensitive lookup finds.
    const char* const sections[] = {"甲", "乙", "a", "A", "丙"};
    const char* const keys[] = {"k0", "K0", "k1", "键", "k2"};
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        // The starting text holds [甲] twice, comments and a blank line, so the held lookups must
        // cope with a repeated section.
        Write("; 设置\r\n[甲]\r\nk0=1\r\n\r\n; 下一节\r\n[乙]\r\nk1=2\r\n[甲]\r\nk2=3\r\n");
        TMemIniFile ini(name_);
        // Fixed seeds make each run repeat the same steps, and SCOPED_TRACE names the seed of a
        // failing run.
        std::srand(seed);
        for (int step = 0; step < 300; ++step) {
            const AnsiString section = sections[std::rand() % 5], key = keys[std::rand() % 5];
            // About one step in ten erases a section, one deletes a key, and the other eight write
            // the step number.
            const int op = std::rand() % 10;
            if (op == 0)
                ini.EraseSection(section);
            else if (op == 1)
                ini.DeleteKey(section, key);
            else
                ini.WriteString(section, key, IntToStr(step));
            // Each step is saved and loaded afresh, and that copy is the reference every listing
            // and read of ini must equal; ASSERT stops at the first step that differs.
            ini.UpdateFile();
            const TMemIniFile afresh(name_);
            TStringList held, read;
            ini.ReadSections(&held);
            afresh.ReadSections(&read);
            ASSERT_EQ(Lines(held), Lines(read)) << "step " << step;
            for (const char* s : sections) {
                ini.ReadSectionValues(s, &held);
                afresh.ReadSectionValues(s, &read);
                ASSERT_EQ(Lines(held), Lines(read)) << "step " << step << " [" << s << "]";
                for (const char* k : keys)
                    ASSERT_EQ(ini.ReadString(s, k, "-"), afresh.ReadString(s, k, "-"))
                        << "step " << step << " [" << s << "] " << k;
            }
        }
    }
}

// The bytes another editor saves the text as: UTF-8 (with or without a
// byte-order mark) or UTF-16 with its mark.
std::string Utf8Bytes(std::u8string_view text, bool mark) {
    return (mark ? "\xEF\xBB\xBF" : "") + std::string(text.begin(), text.end());
}
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    // The mark comes first, then each 16-bit unit is split in the chosen order; a unit 0x7A0B
    // gives the bytes 7A 0B big-endian and 0B 7A little-endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The settings an editor saved in another encoding, or under names and
// values the file's syntax bends (brackets and blanks in a section name,
// blanks and quotes at a value's ends): each reads back as written, field
// by field, and a later save neither loses them nor writes them twice.
TEST_F(IniFiles, SettingsReadBackAsWrittenWhateverTheEditorAndTheNames) {
    const struct {
        const char* what;
        std::string bytes;
    } encodings[] = {
        {"UTF-8 with a byte-order mark", Utf8Bytes(u8"[程序参数]\r\n店铺名称=诚信手机店\r\n广告语=欢迎光临\r\n", true)},
        {"UTF-8 without a mark", Utf8Bytes(u8"[程序参数]\r\n店铺名称=诚信手机店\r\n广告语=欢迎光临\r\n", false)},
        {"UTF-16 little-endian", Utf16Bytes(u"[程序参数]\r\n店铺名称=诚信手机店\r\n广告语=欢迎光临\r\n", false)},
        {"UTF-16 big-endian", Utf16Bytes(u"[程序参数]\r\n店铺名称=诚信手机店\r\n广告语=欢迎光临\r\n", true)},
    };
    for (const auto& e : encodings) {
        SCOPED_TRACE(e.what);
        Write(e.bytes);
        // Each read opens a new TIniFile, so the file's bytes are decoded every time rather than
        // read from a held copy.
        EXPECT_EQ(TIniFile(name_).ReadString("程序参数", "店铺名称", ""), "诚信手机店");
        EXPECT_EQ(TIniFile(name_).ReadString("程序参数", "广告语", ""), "欢迎光临");
        TIniFile(name_).WriteString("程序参数", "提醒", "0");
        // Written back in the code page, every setting kept.
        EXPECT_TRUE(Bytes() == "[程序参数]\r\n店铺名称=诚信手机店\r\n广告语=欢迎光临\r\n提醒=0\r\n") << Bytes();
    }

    // The names put brackets inside or at the start of a section name and blanks at both ends of a
    // section and a key; the values have quotes and blanks at their ends, a lone quote, or only a
    // blank.
    const struct {
        AnsiString section, key, value;
    } entries[] = {
        {"维修单[新版]", "taoda", "1"},
        {"凭证]2026", "mmPrintOffsetTop", "5"},
        {"[旧]凭证", "ColorPrint", "0"},
        {" 前后空格 ", " 键 ", "v"},
        {"程序参数", "店铺名称", "'老王'"},
        {"程序参数", "广告语", "\"诚信为本\""},
        {"程序参数", "背景", " 前后空格 "},
        {"程序参数", "软件名称", "\""},
        {"程序参数", "软件版本", " "},
        // Keys a script or a shop's typing can make: an "=" in them, or a
        // start that would make the line a comment or a section.
        {"程序参数", "键=值", "1"},
        {"程序参数", ";键", "2"},
        {"程序参数", "[键]", "3"},
        {"程序参数", "\"引号\"", "4"},
        {"程序参数", "a = b = c", "5"},
        {"维修单[新版]", "=", "6"},
    };
    // Starting with no file, the whole text is what these writes produce.
    DeleteFile(name_);
    TIniFile ini(name_);
    for (const auto& e : entries) ini.WriteString(e.section, e.key, e.value);
    const std::string firstSave = Bytes();
    // Writing the same entries again must find each one where it was stored; any entry whose
    // stored form its own lookup cannot find would be appended again and change the bytes.
    for (const auto& e : entries) ini.WriteString(e.section, e.key, e.value);
    EXPECT_TRUE(Bytes() == firstSave) << "a second save wrote something again:\n" << Bytes();
    // Each entry, read through a fresh object, must give back its exact value, blanks and quotes
    // included.
    for (const auto& e : entries)
        EXPECT_EQ(TIniFile(name_).ReadString(e.section, e.key, "missing"), e.value) << e.section << "|" << e.key;
}

TEST_F(IniFiles, AFileThatCannotBeWrittenRaises) {
    TIniFile ini(dir_.file("no-such-folder/x.ini"));
    // Reading a file in a folder that does not exist gives the default, but a write there throws
    // EIniFileException.
    EXPECT_EQ(ini.ReadString("s", "k", "d"), "d");
    EXPECT_THROW(ini.WriteString("s", "k", "v"), EIniFileException);
}

// A settings file its user may write but not read (rights set by another
// program): a write would replace it with the one key written and drop
// every other setting. It is refused, by TIniFile at once and by
// TMemIniFile at UpdateFile, and the file stays as it was.
TEST_F(IniFiles, AFileThatCannotBeReadIsNeverWrittenOver) {
    const std::string settings = "[程序参数]\r\n店铺名称=恒通手机维修\r\n广告语=诚信为本\r\n";
    Write(settings);
    // The folder is opened to all and the file made write-only (0222), so an ordinary user may
    // write it but not read it.
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(name_.c_str(), 0222), 0);
    {
        const OrdinaryUser user;
        // A user who can ignore permissions could still read the file, so the test requires an
        // ordinary one.
        ASSERT_TRUE(user.Ordinary());
        TIniFile ini(name_);
        // The unreadable file reads as empty, so the read returns its default.
        EXPECT_EQ(ini.ReadString("程序参数", "店铺名称", "d"), "d");
        EXPECT_THROW(ini.WriteBool("程序参数", "提醒", false), EIniFileException);
        TMemIniFile mem(name_);
        mem.WriteString("程序参数", "广告语", "新");
        EXPECT_THROW(mem.UpdateFile(), EIniFileException);
    }
    // Read rights are given back so Bytes can show the file is unchanged.
    ASSERT_EQ(::chmod(name_.c_str(), 0600), 0);
    EXPECT_EQ(Bytes(), settings);
}

}  // namespace

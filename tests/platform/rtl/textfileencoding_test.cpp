// The encoding of text files other programs wrote, decided from their
// bytes alone: files a shop meets, written by Python's codecs, each read
// back as the text it holds.
#include "platform/rtl/textfileencoding.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/codepage.h"
#include "support/command_output.h"

namespace {

// `text` (UTF-8) in `encoding`, as Python's codecs write it.
std::string Encoded(const std::string& text, const std::string& encoding) {
    return CommandOutput("/usr/bin/python3 -c \"import sys; sys.stdout.buffer.write(sys.stdin.buffer.read()"
                         ".decode('utf-8')[:-1].encode('" + encoding + "'))\" <<'EOF'\n" + text + "\nEOF\n");
}

// A list with `rows` rows of `row` (UTF-8), each after its number.
std::string List(const char8_t* title, const char8_t* row, int rows) {
    std::string list = Utf8(title);
    for (int i = 1; i <= rows; ++i) list += std::to_string(i) + "," + Utf8(row);
    return list;
}

TEST(TextFileEncoding, FilesOfTheShopAreReadInTheEncodingTheyWereWrittenIn) {
    // Lists whose only words not in ASCII are GBK look-alikes, repeated row
    // after row.
    const std::string lists[] = {List(u8"No,Model,Price\n", u8"P30,3999元\n", 12),
                                 List(u8"No,Model,Qty\n", u8"P40,5台\n", 12), List(u8"id,who\n", u8"系统\n", 8)};
    const char8_t* const texts[] = {
        // A supplier's price list: its non-ASCII is mostly ¥ and ×.
        u8"型号,价格,分辨率\nP30,¥3999,2340×1080\nP40,¥4488,2640×1200\nMate 40,¥4999,2376×1080\n"
        u8"nova 8,¥2699,2340×1080\nP50,¥4488,2700×1228\n",
        // Customers abroad, with and without a Chinese title.
        u8"客户,城市\nJosé Müller,Zürich\nFrançois Lefèvre,Genève\nJürgen Groß,München\n",
        u8"José Müller, Zürich\n",
        // Words whose GBK bytes happen to be well-formed UTF-8.
        u8"1,系统\n2,凭证\n3,末页\n", u8"凭证 末页", u8"系统",
        u8"测试窗体〇 龍戶 马𠮷明",
    };
    std::vector<std::string> files(std::begin(lists), std::end(lists));
    for (const char8_t* text : texts) files.push_back(Utf8(text));
    for (const std::string& utf8 : files) {
        for (const char* encoding : {"gb18030", "utf-8", "utf-8-sig", "utf-16"}) {
            SCOPED_TRACE(std::string(encoding) + " " + utf8);
            const std::string bytes = Encoded(utf8, encoding);
            ASSERT_GE(bytes.size(), utf8.size() / 2);
            EXPECT_EQ(TextFileToUtf8(bytes), utf8);
            EXPECT_EQ(AnsiToUtf8(TextFileToAnsi(bytes)), utf8);
        }
    }
}

// A UTF-8 file cut short inside its last character (a copy broken off) is
// still UTF-8: one broken place weighs less than the list before it.
TEST(TextFileEncoding, AUtf8FileCutInsideItsLastCharacterStaysUtf8) {
    std::string list;
    for (int i = 0; i < 12; ++i) list += Utf8(u8"P30,¥3999,2340×1080,黑色\n");
    EXPECT_EQ(TextFileEncoding(list + "\xE9\xBB"), TTextFileEncoding::Utf8);
    // A few sequences do not outweigh one broken place.
    EXPECT_EQ(TextFileEncoding(Utf8(u8"José Müller, Zürich") + "\xE9\xBB"), TTextFileEncoding::Ansi);
}

}  // namespace

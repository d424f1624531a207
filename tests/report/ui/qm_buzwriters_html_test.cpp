// The HTML writer against golden files: the frameset and tab strip, a sheet
// without spans and a sheet with a merged area, a picture, shared classes
// and the border shorthand. Pixel sizes follow the screen, so the golden
// files name them: @W@ a default column's width, @H@ a default row's
// height, @T@ and @C@ the table's width and height.
#include "report/ui/qm_buzwriters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "support/command_output.h"
#include "support/small_filesystem.h"
#include "support/temp_dir.h"

namespace {

std::string Golden(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(std::string(REPORT_UI_GOLDEN_DIR) + name, bytes)) << name;
    return bytes;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

class HTMLWriterTest : public testing::Test {
protected:
    std::string Written(const std::string& name) {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(dir_.file(name), bytes)) << name;
        return bytes;
    }
    // The golden file with the screen's sizes in place of their names.
    std::string Expected(const std::string& name, const TbuzXLSWorksheet& sheet, int columns, int rows) {
        const int w = sheet.DefaultColWidthPixels(), h = sheet.DefaultRowHeightPixels();
        std::string text = Golden(name);
        text = Replace(text, "@T@", std::to_string(w * columns));
        text = Replace(text, "@C@", std::to_string(h * rows));
        text = Replace(text, "@W@", std::to_string(w));
        text = Replace(text, "@H@", std::to_string(h));
        return Replace(text, "\n", "\r\n");
    }
    TempDir dir_;
};

TEST_F(HTMLWriterTest, FramesetTabStripAndASheetWithoutSpans) {
    TbuzXLSWorkbook book;
    TbuzXLSWorksheet* sheet = book.AddSheet();
    sheet->SetName("Phones & <parts>");
    sheet->GetRange(0, 0, 0, 0)->SetValue("a  b");
    TbuzXLSRange* framed = sheet->GetRange(1, 0, 1, 0);
    framed->SetValue(Integer(42));
    for (int side = 2; side <= 5; ++side) framed->Borders[side].LineStyle = 1;
    framed->HorizontalAlignment = 3;
    TbuzXLSRange* same = sheet->GetRange(0, 1, 0, 1);  // same font and format as A1
    same->SetValue("\"x\"\r\ny");
    TbuzXLSRange* filled = sheet->GetRange(1, 1, 1, 1);
    filled->Font.SetName("ARIAL");  // the name's case aside, A1's font
    filled->FillPattern = fpSolid;
    filled->ForegroundColor = 0x00FFFF;
    filled->Borders[2] = {0x0000FF, 2, 0};
    book.AddSheet();
    const std::string file = dir_.file("rep.htm");
    TbuzHTMLWriter().Save(&book, file);

    EXPECT_EQ(Written("rep.htm"), Replace(Replace(Golden("frameset.htm"), "@B@", dir_.file("rep")), "\n", "\r\n"));
    EXPECT_EQ(Written("rep_files/header.htm"),
              Replace(Replace(Golden("header.htm"), "@B@", dir_.file("rep")), "\n", "\r\n"));
    EXPECT_EQ(Written("rep_files/Sheet0.htm"), Expected("sheet-plain.htm", *sheet, 2, 2));
    EXPECT_TRUE(FileExists(dir_.file("rep_files/Sheet1.htm")));
}

TEST_F(HTMLWriterTest, AMergedAreaAndAPictureSpanTheirCells) {
    TbuzXLSWorkbook book;
    TbuzXLSWorksheet* sheet = book.AddSheet();
    sheet->GetRange(0, 0, 1, 1)->SetValue("merged");
    TPicture picture;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(4, 3);
    picture.SetGraphic(bitmap.get());
    sheet->AddImage(2, 0, 3, 2, &picture, true);
    const std::string file = dir_.file("merge.htm");
    TbuzHTMLWriter().Save(&book, file);
    EXPECT_EQ(Written("merge_files/Sheet0.htm"), Expected("sheet-spans.htm", *sheet, 3, 2));
    TBitmap saved;
    saved.LoadFromFile(dir_.file("merge_files/Sheet0_p0.bmp"));
    EXPECT_EQ(saved.Width(), 4);
    EXPECT_EQ(saved.Height(), 3);
}

// A picture read from a PNG file (a bitmap of its own kind) goes into its
// ".bmp" file as a BMP that an image tool reads as one, of the picture's
// size: its PNG bytes were written there as they came.
TEST_F(HTMLWriterTest, APngPictureIsWrittenAsTheBmpItsFileNames) {
    TbuzXLSWorkbook book;
    TbuzXLSWorksheet* sheet = book.AddSheet();
    TBitmap drawn;
    drawn.SetSize(6, 5);
    TPngImage png;
    png.Assign(&drawn);
    TStringStream bytes("");
    png.SaveToStream(&bytes);
    bytes.SetPosition(0);
    TPicture picture;
    picture.SetGraphic(TPngImage::Create());
    picture.Graphic()->LoadFromStream(&bytes);
    sheet->AddImage(0, 0, 1, 1, &picture, true);
    TbuzHTMLWriter().Save(&book, dir_.file("photo.htm"));
    EXPECT_EQ(CommandOutput("identify -format '%m %wx%h' '" + dir_.file("photo_files/Sheet0_p0.bmp") + "' 2>&1"),
              "BMP3 6x5");
}

TEST_F(HTMLWriterTest, EncodingTextAndColours) {
    struct Case {
        const char* text;
        const char* html;
    };
    for (const Case& c : {Case{"a  b", "a &nbsp;b"}, Case{" x", "&nbsp;x"}, Case{"a\r\nb\nc\rd", "a<BR>b<BR>c<BR>d"},
                          Case{"<\"&\">", "&lt;&quot;&amp;&quot;&gt;"}, Case{"顾客", "顾客"}})
        EXPECT_EQ(HTMLEncode(c.text), c.html) << c.text;
    EXPECT_EQ(ColorToHTML(0x123456), "#563412");
    EXPECT_EQ(ColorToHTML(TColor(0x8000000F)), "#0f0000");  // system colours are not resolved
}

// Python's html.parser reads every page in the character set it declares,
// as a browser does in any locale: sheet names in the tab strip and cell
// texts outside GBK (Ext-A 䶮, Ext-B 𠀀), 〇 and traditional characters.
TEST_F(HTMLWriterTest, EachPageDeclaresTheCharacterSetItsTextIsReadIn) {
    TbuzXLSWorkbook book;
    TbuzXLSWorksheet* sheet = book.AddSheet();
    sheet->SetName("流水記錄");
    sheet->GetRange(0, 0, 0, 0)->SetValue("张𠀀明");
    sheet->GetRange(1, 0, 1, 0)->SetValue("钱䶮〇");
    TbuzHTMLWriter().Save(&book, dir_.file("rep.htm"));
    const std::string read = PythonOutput(dir_.file("read.py"),
                              "import sys, html.parser\n"
                              "class Reader(html.parser.HTMLParser):\n"
                              "    def __init__(self):\n"
                              "        super().__init__()\n"
                              "        self.charset, self.text, self.style = None, [], False\n"
                              "    def handle_endtag(self, tag):\n"
                              "        if tag == 'style': self.style = False\n"
                              "    def handle_starttag(self, tag, attrs):\n"
                              "        self.style = tag == 'style'\n"
                              "        a = dict(attrs)\n"
                              "        if tag == 'meta' and 'charset=' in a.get('content', ''):\n"
                              "            self.charset = a['content'].split('charset=')[1]\n"
                              "    def handle_data(self, text):\n"
                              "        if text.strip() and not self.style: self.text.append(text.strip())\n"
                              "out = []\n"
                              "for name in sys.argv[1:]:\n"
                              "    data = open(name, 'rb').read()\n"
                              "    head = Reader()\n"
                              "    head.feed(data.decode('latin-1'))\n"
                              "    body = Reader()\n"
                              "    body.feed(data.decode(head.charset or 'latin-1'))\n"
                              "    out.append(str(head.charset) + ' ' + ' '.join(body.text[1:]))\n"
                              "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n",
                              "'" + dir_.file("rep.htm") + "' '" + dir_.file("rep_files/header.htm") + "' '" +
                                  dir_.file("rep_files/Sheet0.htm") + "'");
    EXPECT_EQ(read, Utf8(u8"gb18030 \ngb18030 流水記錄\ngb18030 张𠀀明 钱䶮〇")) << read;
}

// Where each frame of the frameset `file` leads a browser, resolved as a
// browser resolves it after reading the frameset in the character set it
// declares: the page's path from the frameset's folder, in UTF-8 as the OS
// names it, and whether it exists, a line each.
std::string FramePages(const std::string& script, const std::string& file) {
    return PythonOutput(script,
                        "import sys, os, html.parser, urllib.parse, urllib.request\n"
                        "class Frames(html.parser.HTMLParser):\n"
                        "    def __init__(self):\n"
                        "        super().__init__()\n"
                        "        self.links, self.charset = [], None\n"
                        "    def handle_starttag(self, tag, attrs):\n"
                        "        a = dict(attrs)\n"
                        "        if tag == 'frame': self.links.append(a['src'])\n"
                        "        if tag == 'meta' and 'charset=' in a.get('content', ''):\n"
                        "            self.charset = a['content'].split('charset=')[1]\n"
                        "data = open(sys.argv[1], 'rb').read()\n"
                        "head = Frames()\n"
                        "head.feed(data.decode('latin-1'))\n"
                        "f = Frames()\n"
                        "f.feed(data.decode(head.charset or 'latin-1'))\n"
                        "base = urllib.parse.urljoin('file:', urllib.request.pathname2url(sys.argv[1]))\n"
                        "for link in f.links:\n"
                        "    url = urllib.parse.urlparse(urllib.parse.urljoin(base, link))\n"
                        "    path = urllib.request.url2pathname(url.path)\n"
                        "    line = '%s %s %r\\n' % (os.path.relpath(path, os.path.dirname(sys.argv[1])),\n"
                        "                            os.path.exists(path), url.fragment)\n"
                        "    sys.stdout.buffer.write(line.encode('utf-8'))\n",
                        "'" + AnsiToUtf8(file) + "'");
}

// Saved under a name holding "#" and "%", the frameset still leads a
// browser to its pages: each frame's link, resolved against the file as a
// browser does, names a file that exists.
TEST_F(HTMLWriterTest, TheFramesLeadToTheirPagesUnderANameWithHashAndPercent) {
    TbuzXLSWorkbook book;
    book.AddSheet()->GetRange(0, 0, 0, 0)->SetValue("周报");
    const std::string file = dir_.file("week #3 100%.htm");
    TbuzHTMLWriter().Save(&book, file);
    EXPECT_EQ(FramePages(dir_.file("frames.py"), file),
              "week #3 100%_files/header.htm True ''\nweek #3 100%_files/Sheet0.htm True ''\n");
}

// Reports named by their dates, with no extension typed, go each to its
// own pages: the second leaves the first's folder alone, and each frameset
// leads to the pages of its own report.
TEST_F(HTMLWriterTest, NamesWithADotKeepTheirPagesApart) {
    for (const char* name : {"3.15周报", "3.16周报"}) {
        TbuzXLSWorkbook book;
        book.AddSheet()->GetRange(0, 0, 0, 0)->SetValue(AnsiString(name) + "明细");
        TbuzHTMLWriter().Save(&book, dir_.file(name));
    }
    for (const char* name : {"3.15周报", "3.16周报"}) {
        const std::string folder = AnsiToUtf8(name) + "_files/";
        EXPECT_EQ(FramePages(dir_.file("frames.py"), dir_.file(name)),
                  folder + "header.htm True ''\n" + folder + "Sheet0.htm True ''\n");
        EXPECT_NE(Written(std::string(name) + "_files/Sheet0.htm").find(std::string(name) + "明细"), std::string::npos)
            << name;
    }
}

// A bare name (a script's, say) is a file of the current folder, its pages
// in a folder beside it.
TEST_F(HTMLWriterTest, ABareNameIsWrittenIntoTheCurrentFolder) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.file(""));
    TbuzXLSWorkbook book;
    book.AddSheet()->GetRange(0, 0, 0, 0)->SetValue("当前目录");
    EXPECT_NO_THROW(TbuzHTMLWriter().Save(&book, "rep.htm"));
    std::filesystem::current_path(before);
    EXPECT_NE(Written("rep_files/Sheet0.htm").find("当前目录"), std::string::npos);
    EXPECT_FALSE(Written("rep.htm").empty());
}

// Every file and folder under `folder` (a set of pages), named in UTF-8
// as the OS names them, with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string bytes;
        if (entry.is_regular_file()) {
            EXPECT_TRUE(ReadFileBytes(Utf8ToAnsi(entry.path().string()), bytes));
        }
        files[entry.path().string().substr(folder.size())] = bytes;
    }
    return files;
}

// A set of pages saved over an earlier one on a disk that fills up halfway
// through (after the frameset and the tab strip would fit) leaves the
// earlier set whole, every file as it was and nothing beside it; saved
// with room, it replaces the earlier set whole, pages of sheets it no
// longer has included.
TEST_F(HTMLWriterTest, ASetThatDoesNotFitLeavesTheEarlierSetWhole) {
    const std::string folder = dir_.file("disk/");
    std::filesystem::create_directory(folder);
    const SmallFileSystem disk(folder, 256 << 10);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    TbuzXLSWorkbook earlier;
    for (const char* name : {"上周", "上上周", "三周前"}) {
        TbuzXLSWorksheet* sheet = earlier.AddSheet();
        sheet->SetName(name);
        sheet->GetRange(0, 0, 0, 0)->SetValue(AnsiString("旧的") + name);
    }
    const std::string file = folder + "周报.htm";
    TbuzHTMLWriter().Save(&earlier, file);
    const auto before = FilesUnder(folder);
    ASSERT_EQ(before.size(), 7u) << "the frameset, its folder, its mark, the tab strip and three sheets";

    TbuzXLSWorkbook later;
    later.AddSheet()->SetName("本周");
    TbuzXLSWorksheet* large = later.AddSheet();
    large->SetName("明细");
    for (Integer row = 0; row < 400; ++row) large->GetRange(0, row, 0, row)->SetValue(AnsiString(1000, 'x'));
    EXPECT_THROW(TbuzHTMLWriter().Save(&later, file), Exception);
    EXPECT_EQ(FilesUnder(folder), before);

    TbuzXLSWorkbook fitting;
    fitting.AddSheet()->SetName("本周");
    fitting.AddSheet()->GetRange(0, 0, 0, 0)->SetValue("本周明细");
    TbuzHTMLWriter().Save(&fitting, file);
    const auto after = FilesUnder(folder);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : after) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{Utf8(u8"周报.htm"), Utf8(u8"周报_files"), Utf8(u8"周报_files/.frameset"),
                                               Utf8(u8"周报_files/Sheet0.htm"), Utf8(u8"周报_files/Sheet1.htm"),
                                               Utf8(u8"周报_files/header.htm")}));
    EXPECT_NE(after.at(Utf8(u8"周报_files/header.htm")).find("本周"), std::string::npos);
}

// A set whose pages' folder cannot be put in place (here it is a mount
// point, which no rename moves) leaves the earlier set as it was, its
// frameset too, and nothing beside it: the frameset takes its place only
// with its pages.
TEST_F(HTMLWriterTest, AFramesetTakesItsPlaceOnlyWithItsPages) {
    // The earlier set, written elsewhere and moved onto the mount point.
    TempDir elsewhere;
    TbuzXLSWorkbook earlier;
    earlier.AddSheet()->GetRange(0, 0, 0, 0)->SetValue("上周");
    TbuzHTMLWriter().Save(&earlier, elsewhere.file("weekly.htm"));
    const std::string pages = dir_.file("weekly_files");
    std::filesystem::create_directory(pages);
    const SmallFileSystem fixed(pages, 64 << 10);
    if (!fixed.Mounted()) GTEST_SKIP() << fixed.Reason();
    std::filesystem::copy(elsewhere.file("weekly_files"), pages);
    std::filesystem::copy(elsewhere.file("weekly.htm"), dir_.file("weekly.htm"));
    const auto before = FilesUnder(dir_.path());
    ASSERT_EQ(before.size(), 5u) << "the frameset, its folder, its mark, the tab strip and a sheet";

    TbuzXLSWorkbook book;
    book.AddSheet()->GetRange(0, 0, 0, 0)->SetValue("本周");
    EXPECT_THROW(TbuzHTMLWriter().Save(&book, dir_.file("weekly.htm")), Exception);
    EXPECT_EQ(FilesUnder(dir_.path()), before);
}

TEST_F(HTMLWriterTest, AnEmptySheetIsATableWithoutRows) {
    TbuzXLSWorkbook book;
    book.AddSheet();
    TbuzHTMLWriter().Save(&book, dir_.file("empty.html"));
    const std::string page = Written("empty_files/Sheet0.htm");
    EXPECT_NE(page.find("<TABLE style=\"width:0px;height:0px\" class=c0 >\r\n </TABLE>"), std::string::npos) << page;
}

}  // namespace

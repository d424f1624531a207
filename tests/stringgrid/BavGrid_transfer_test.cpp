// The grid text stream against golden files, and CSV files loaded and
// compared through the text stream of the loaded grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "grid_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/streams.h"
#include "stringgrid/BavUtil.h"
#include "support/address_space.h"
#include "support/command_output.h"
#include "support/temp_dir.h"

namespace {

const std::string kTransferDir = std::string(STRINGGRID_GOLDEN_DIR) + "transfer/";

AnsiString Ansi(const char8_t* utf8) { return Utf8ToAnsi(Utf8(utf8)); }

AnsiString ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

AnsiString StreamText(TBavStringGrid* grid) {
    TMemoryStream stream;
    grid->SaveCellsToStream(&stream);
    AnsiString text(std::size_t(stream.Size()), '\0');
    stream.SetPosition(0);
    stream.ReadBuffer(text.data(), Integer(text.size()));
    return text;
}

// The cell lines of the grid's text stream, after its size line.
AnsiString CellLines(TBavStringGrid* grid) {
    std::istringstream in(StreamText(grid));
    AnsiString out, line;
    while (std::getline(in, line)) {
        if (line.ends_with('\r')) line.pop_back();
        if (!line.starts_with("cw ")) out += line + "\n";
    }
    return out;
}

void Load(TBavStringGrid* grid, const AnsiString& text) {
    TMemoryStream stream;
    stream.WriteBuffer(text.data(), Integer(text.size()));
    stream.SetPosition(0);
    grid->LoadCellsFromStream(&stream);
}

using TextStream = StringGridTest;

TEST_F(TextStream, GoldenFilesSaveAndLoadBack) {
    grid->SetColCount(3);
    grid->SetRowCount(2);
    grid->SetColWidths(0, 50);
    grid->SetColWidths(1, 60);
    grid->SetColWidths(2, 70);
    grid->SetCells(1, 1, "a");
    grid->SetCells(2, 0, "b");
    const AnsiString golden = ReadFile(kTransferDir + "stream_3x2.txt");
    EXPECT_EQ(StreamText(grid), golden);

    auto* copy = new TBavStringGrid(form);
    copy->SetColCount(7);
    copy->SetRowCount(9);
    TMemoryStream stream;
    stream.WriteBuffer(golden.data(), Integer(golden.size()));
    stream.SetPosition(0);
    copy->LoadCellsFromStream(&stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(copy->ColCount(), 3);
    EXPECT_EQ(copy->RowCount(), 2);
    EXPECT_EQ(copy->ColWidths(2), 70);
    EXPECT_EQ(copy->Cells(1, 1), "a");
    EXPECT_EQ(copy->Cells(2, 0), "b");

    grid->SetColCount(2);
    grid->SetRowCount(1);
    grid->SetColWidths(0, 64);
    grid->SetColWidths(1, 64);
    grid->SetCells(1, 0, Ansi(u8"维修,客户"));
    EXPECT_EQ(StreamText(grid), ReadFile(kTransferDir + "stream_chinese.txt")) << "commas after the second stay text";
}

TEST_F(TextStream, LineBreaksFollowMultilinecells) {
    grid->SetColCount(1);
    grid->SetRowCount(1);
    grid->SetColWidths(0, 64);
    grid->SetCells(0, 0, "one\r\ntwo");
    const AnsiString golden = ReadFile(kTransferDir + "stream_multiline.txt");
    EXPECT_EQ(StreamText(grid), golden);
    grid->SetCells(0, 0, "");
    grid->SetMultilinecells(true);
    Load(grid, golden);
    EXPECT_EQ(grid->Cells(0, 0), "one\r\ntwo");
    grid->SetMultilinecells(false);
    Load(grid, golden);
    EXPECT_EQ(grid->Cells(0, 0), "one");
}

// A grid that counts the cells its save looks at.
class CountingGrid : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    AnsiString GetCellSaveText(int col, int row) override {
        ++looked;
        return TBavStringGrid::GetCellSaveText(col, row);
    }
    int looked = 0;
};

// A grid that declares many cells but holds two saves by what it holds: the
// cells it looks at grow with the storage its two texts take (one row as
// wide as the grid), not with its size. A float format that gives blank
// cells a number still has every one of them saved.
TEST_F(TextStream, ASparseGridSavesByWhatItHolds) {
    auto cellsLookedAt = [&](int side) {
        const std::unique_ptr<CountingGrid> counting(new CountingGrid(form));
        counting->SetParent(form);
        counting->SetColCount(side);
        counting->SetRowCount(side);
        counting->SetCells(1, 1, "a");
        counting->SetCells(side - 1, side - 1, "z");
        const AnsiString lines = CellLines(counting.get());
        const std::string last = std::to_string(side - 1);
        EXPECT_EQ(lines, std::to_string(side) + "," + std::to_string(side) + "\n1,1,a\n" + last + "," + last + ",z\n");
        return counting->looked;
    };
    const int small = cellsLookedAt(300), large = cellsLookedAt(600);
    EXPECT_LE(large, 2 * small) << small << " cells looked at, then " << large;

    grid->SetColCount(3);
    grid->SetRowCount(2);
    grid->SetCells(0, 0, "1.5");
    grid->SetOnGetFloatFormat([](TObject*, int, int, bool& isFloat, AnsiString& format) {
        isFloat = true;
        format = "%.2f";
    });
    EXPECT_EQ(CellLines(grid), "3,2\n0,0,1.50\n1,0,0.00\n2,0,0.00\n0,1,0.00\n1,1,0.00\n2,1,0.00\n");
}

TEST_F(TextStream, StopsAtTheFirstForeignLine) {
    const AnsiString text = "2,2\r\n0,1,x\r\nforeign line\r\n1,1,y\r\n";
    TMemoryStream stream;
    stream.WriteBuffer(text.data(), Integer(text.size()));
    stream.SetPosition(0);
    grid->LoadCellsFromStream(&stream);
    EXPECT_EQ(grid->Cells(0, 1), "x");
    EXPECT_EQ(grid->Cells(1, 1), "");
    EXPECT_EQ(stream.Position(), Int64(text.find("foreign")));
    EXPECT_THROW(Load(grid, "2,x\r\n"), EConvertError);
}

// A size line is believed only as far as the stream can hold its columns'
// width lines; a damaged count is refused before the grid grows.
TEST_F(TextStream, AColumnCountTheStreamCannotHoldIsRefusedUnchanged) {
    grid->SetColCount(3);
    grid->SetRowCount(2);
    for (const char* text : {"266666666,1\r\ncw 0,64\r\n", "2,x\r\n", "-5,1\r\n"})
        EXPECT_THROW(Load(grid, text), Exception) << text;
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 2);
}

// Blank rows leave no lines; a row count past a sheet's rows is believed
// only as far as the stream holds a byte for each row.
TEST_F(TextStream, ARowCountTheStreamCannotBearOutIsRefusedUnchanged) {
    grid->SetColCount(3);
    grid->SetRowCount(2);
    for (const char* text : {"1,65537\r\ncw 0,64\r\n", "1,-5\r\n"})
        EXPECT_THROW(Load(grid, text), Exception) << text;
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 2);

    Load(grid, "1,65536\r\ncw 0,64\r\n");
    EXPECT_EQ(grid->SaveRowCount(), 65536);
    AnsiString tall = "1,70000\r\ncw 0,64\r\n";
    for (int row = 0; tall.size() < 80000; ++row) tall += "0," + IntToStr(row) + ",x\r\n";
    Load(grid, tall);
    EXPECT_EQ(grid->SaveRowCount(), 70000);
}

TEST_F(TextStream, AssignCopiesCellsAndWidths) {
    grid->SetColCount(2);
    grid->SetRowCount(3);
    grid->SetColWidths(1, 99);
    grid->SetCells(1, 2, "z");
    grid->SetOnLoadCell([](TObject*, int, int, AnsiString& value) { value += "!"; });
    auto* copy = new TBavStringGrid(form);
    std::vector<AnsiString> loaded;
    copy->SetOnLoadCell([&](TObject*, int, int, AnsiString& value) { loaded.push_back(value); });
    copy->Assign(grid);
    EXPECT_EQ(copy->Cells(1, 2), "z");
    EXPECT_EQ(copy->ColWidths(1), 99);
    EXPECT_EQ(loaded, std::vector<AnsiString>{"z"});

    // A tall grid of blank rows copies too, though its stream is short.
    grid->SetRowCount(100000);
    copy->Assign(grid);
    EXPECT_EQ(copy->RowCount(), 100000);
    EXPECT_EQ(copy->Cells(1, 2), "z");
}

// Cells come back byte for byte: wide texts whose UTF-16 units hold the
// bytes of CR, LF, TAB or 8, multi-line texts, tabs beside line breaks; and
// a copy shows none of the texts its target held before.
TEST_F(TextStream, AssignCopiesEveryTextAsItIs) {
    const AnsiString texts[] = {WideToCellText(u"\u4E0D\u540D\u0908\u0A0D"), "line1\r\nline2", "a\tb\r\nc",
                                "\x08r", ""};
    grid->SetColCount(2);
    grid->SetRowCount(int(std::size(texts)));
    for (int row = 0; row < int(std::size(texts)); ++row) grid->SetCells(1, row, texts[row]);
    auto* copy = new TBavStringGrid(form);
    copy->SetColCount(2);
    copy->SetRowCount(8);
    for (int row = 0; row < 8; ++row) copy->SetCells(1, row, "old");
    copy->Assign(grid);
    for (int row = 0; row < int(std::size(texts)); ++row) EXPECT_EQ(copy->Cells(1, row), texts[row]) << row;
    EXPECT_FALSE(copy->Multilinecells()) << "the copy keeps its own setting";
}

// A load replaces the list, the texts past the column count with it: a
// count raised afterwards shows empty columns, not the old rows' texts on
// the loaded ones (with a hidden row dropped, another record's).
TEST_F(TextStream, ALoadLeavesNoTextPastTheColumnCount) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "a row hidden" : "every row in view");
        grid->SetColCount(4);
        grid->SetRowCount(4);
        for (int row = 0; row < 4; ++row) grid->SetCells(3, row, "old" + std::to_string(row));
        grid->SetColCount(3);
        if (hidden) grid->HideRows(1, 1);
        Load(grid, "3,3\r\n0,1,n1\r\n0,2,n2\r\n");
        grid->SetColCount(4);
        ASSERT_EQ(grid->RowCount(), 3);
        for (int row = 0; row < 3; ++row) EXPECT_EQ(grid->Cells(3, row), "") << row;
    }
}

TEST_F(TextStream, ACellOutsideTheSizeLineIsRefused) {
    grid->SetColCount(1);
    grid->SetRowCount(1);
    for (const char* text : {"1,2\r\n0,30000000,x\r\n", "1,2\r\n5,0,x\r\n", "1,2\r\n-1,0,x\r\n",
                             "2147483647,2147483647\r\n"})
        EXPECT_THROW(Load(grid, text), Exception) << text;
}

// A width line of a column the size line does not give is damage, refused
// as a damaged cell line is, with the stream's own message.
TEST_F(TextStream, AWidthLineOfAColumnOutsideTheSizeLineIsRefused) {
    for (const char* text : {"3,3\r\ncw 99999999,5\r\n", "3,3\r\ncw 3,5\r\n", "3,3\r\ncw -1,5\r\n"}) {
        grid->SetColCount(3);
        grid->SetRowCount(3);
        try {
            Load(grid, text);
            ADD_FAILURE() << text << " loaded";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Invalid stream format") << text;
        } catch (const Exception& e) {
            ADD_FAILURE() << text << ": " << e.Message();
        }
    }
    Load(grid, "3,3\r\ncw 2,57\r\n");
    EXPECT_EQ(grid->ColWidths(2), 57);
}

// ---- CSV ----

class CsvLoad : public StringGridTest {
protected:
    AnsiString LoadFile(const std::string& name) {
        grid->LoadCSVFile(kTransferDir + name);
        return CellLines(grid);
    }
};

TEST_F(CsvLoad, FixturesLoadAsExpected) {
    struct Case {
        const char* file;
        AnsiString cells;
    } cases[] = {
        {"semicolon.csv", "3,2\r\n0,0,a\r\n1,0,x,y\r\n2,0,c\r\n0,1,d\r\n1,1,p,q\r\n2,1,f\r\n"},
        {"quoted.csv", "2,1\r\n0,0,a,\"b\"\r\n1,0,c\r\n"},
        {"trailing.csv", "2,2\r\n0,0,a\r\n1,0,b\r\n0,1,c\r\n1,1,d\r\n"},
        {"linebreaks.csv", "2,1\r\n0,0,one\t\x08two\r\n1,0,x~y\r\n"},
        {"pipe_chinese.csv", "2,2\r\n0,0," + Ansi(u8"亅号") + "\r\n1,0," + Ansi(u8"億") + "\r\n0,1," +
                                 Ansi(u8"剕") + "\r\n1,1,x\r\n"},
    };
    for (const Case& c : cases) {
        grid->SetColCount(1);
        grid->SetRowCount(1);
        grid->SetCells(0, 0, "");
        std::string expected = c.cells;
        std::erase(expected, '\r');
        EXPECT_EQ(LoadFile(c.file), expected) << c.file;
    }
    grid->SetTildeLineBreaks(true);
    grid->SetMultilinecells(true);
    LoadFile("linebreaks.csv");
    EXPECT_EQ(grid->Cells(0, 0), "one\x0btwo");
    EXPECT_EQ(grid->Cells(1, 0), "x\r\ny");
}

TEST_F(CsvLoad, LargeFileRowsFootersAndProgress) {
    const auto path = std::filesystem::temp_directory_path() / "csv_2500.csv";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 2500; ++i) out << i << ",v" << i << "\r\n";
    }
    grid->SetFixedFooters(1);
    grid->SetLoadFirstLine(true);
    grid->LoadCSVFile(path.string());
    EXPECT_EQ(grid->RowCount(), 2500 + 1);
    EXPECT_EQ(grid->Cells(1, 2499), "v2499");

    std::vector<int> progress;
    grid->SetOnFileProgress([&](TObject*, int p) { progress.push_back(p); });
    grid->SetLoadFirstLine(false);
    grid->LoadCSVFile(path.string());
    EXPECT_EQ(grid->RowCount(), 2499 + 1);
    EXPECT_EQ(grid->Cells(0, 0), "1");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(progress.size(), 101u);
    std::filesystem::remove(path);
}

// A file of blank lines costs the grid what the lines hold: 3 million of
// them (3 MB) load within a small part of the memory each row used to take
// (some 440 bytes), and a file that cannot fit is an error the caller sees,
// never an abort.
TEST_F(CsvLoad, BlankLinesCostWhatTheyHoldAndAFileThatCannotFitIsAnError) {
    if (kShadowAddressSpaceReserved) GTEST_SKIP() << "the address space says nothing under AddressSanitizer";
    const TempDir dir;
    const std::string path = dir.file("blank.csv");
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(3000000, '\n');
    }
    grid->SetLoadFirstLine(true);
    for (const long headroom : {192L << 20, 8L << 20}) {
        EXPECT_EXIT(
            {
                CapAddressSpace(headroom);
                try {
                    grid->LoadCSVFile(path);
                } catch (const EOutOfMemory&) {
                    std::_Exit(headroom < (192L << 20) ? 0 : 2);
                } catch (...) {
                    std::_Exit(3);
                }
                // The fixed cells are loaded too: the first line is row 0.
                std::_Exit(grid->RowCount() == 3000000 ? 0 : 4);
            },
            ::testing::ExitedWithCode(0), "")
            << headroom;
    }
}

// Files of Python's csv module, in UTF-8 with and without a byte-order mark
// and in GB18030, load as that module reads them back: quoted line breaks,
// quotes and delimiters inside fields, names outside GBK (Ext-A, Ext-B), 〇
// and traditional characters, rows ending in an empty field. Cells the file
// gives no text lose the grid's old text.
TEST_F(CsvLoad, FilesOfPythonsCsvModuleLoadAsItReadsThem) {
    const TempDir dir;
    // Writes the file in the encoding, then prints what it reads back.
    const std::string program = "# -*- coding: gb18030 -*-\n"
                                "import csv, sys\n"
                              "names = ['张𠀀明', '钱䶮', '〇', '龍戶', 'x,y', 'say \"hi\"', '']\n"
                              "rows = [['编号', '姓名', '故障现象', '备注']]\n"
                              "for i in range(3000):\n"
                              "    memo = 'line one\\nline two' if i % 7 == 0 else ('a\\r\\nb' if i % 11 == 0 else 'ok')\n"
                              "    rows.append(['%05d' % i, names[i % len(names)], memo, '' if i % 5 == 0 else str(i)])\n"
                              "with open(sys.argv[1], 'w', newline='', encoding=sys.argv[2]) as f:\n"
                              "    csv.writer(f).writerows(rows)\n"
                              "with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:\n"
                              "    read = list(csv.reader(f))\n"
                              "out = []\n"
                              "for row in read:\n"
                              "    while row and row[-1] == '': row.pop()\n"
                              "    out.append('\\x1f'.join(row))\n"
                              "sys.stdout.buffer.write('\\x1e'.join(out).encode('utf-8'))\n";
    for (const char* encoding : {"utf-8", "utf-8-sig", "gb18030", "utf-16"}) {
        SCOPED_TRACE(encoding);
        const std::string file = dir.file(std::string(encoding) + ".csv");
        const std::string expected = PythonOutput(dir.file("write.py"), program, "'" + file + "' " + encoding);
        ASSERT_NE(expected.find(Utf8(u8"张𠀀明")), std::string::npos) << expected.substr(0, 200);
        grid->SetColCount(6);
        grid->SetRowCount(3002);
        for (int r = 0; r < 3002; ++r)
            for (int c = 0; c < 6; ++c) grid->SetCells(c, r, "old");
        grid->SetLoadFirstLine(true);
        grid->LoadCSVFile(file);
        EXPECT_EQ(grid->RowCount(), 3001);
        std::string loaded;
        for (int r = 0; r < grid->RowCount(); ++r) {
            int last = grid->ColCount();
            while (last > 0 && grid->Cells(last - 1, r).empty()) --last;
            std::string row;
            for (int c = 0; c < last; ++c) row += (c ? "\x1f" : "") + AnsiToUtf8(grid->Cells(c, r));
            loaded += (r ? "\x1e" : "") + row;
        }
        EXPECT_EQ(loaded, expected);
    }
}

// A GBK file whose only Chinese are words whose bytes happen to be
// well-formed UTF-8 (系统, 凭证, 末页) is read as GBK.
TEST_F(CsvLoad, AGbkFileOfWordsThatLookLikeUtf8IsReadAsGbk) {
    const TempDir dir;
    const std::string file = dir.file("gbk.csv");
    const std::string rows = PythonOutput(dir.file("write.py"),
                                          "# -*- coding: gb18030 -*-\nimport sys\n"
                                          "open(sys.argv[1], 'wb').write('1,系统\\n2,凭证\\n3,末页\\n'.encode('gbk'))\n",
                                          "'" + file + "'");
    ASSERT_EQ(rows, "");
    grid->SetLoadFirstLine(true);
    grid->LoadCSVFile(file);
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(AnsiToUtf8(grid->Cells(1, 0)), Utf8(u8"系统"));
    EXPECT_EQ(AnsiToUtf8(grid->Cells(1, 1)), Utf8(u8"凭证"));
    EXPECT_EQ(AnsiToUtf8(grid->Cells(1, 2)), Utf8(u8"末页"));
}

TEST_F(CsvLoad, GivenDelimiterAndMissingFile) {
    grid->SetCSVDelimiter(';');
    LoadFile("quoted.csv");
    EXPECT_EQ(grid->Cells(0, 0), "a,\"b\",c") << "one field: the line has no ';'";
    EXPECT_EQ(grid->CSVDelimiter(), ';');
    grid->SetCells(0, 0, "kept");
    try {
        grid->LoadCSVFile("/nonexistent/none.csv");
        FAIL();
    } catch (const EBavGridError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file /nonexistent/none.csv");
    }
    EXPECT_EQ(grid->Cells(0, 0), "kept");
}

}  // namespace

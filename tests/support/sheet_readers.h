// Tables as other programs read them, in one text form a test compares
// cell by cell: rows end with "\n", cells are parted by "\t", and a cell's
// backslash and tab are written \\ and \t, a line break in it (CR LF, CR
// or LF: readers keep what they like) \n. A number with no fraction is
// written without one (xlrd reads every number as a float; a spreadsheet's
// CSV writes 2 for it). The programs reading a file are written to the
// folder given, under names no module of Python's has.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/codepage.h"
#include "support/command_output.h"

// The text form of rows of UTF-8 cells.
inline std::string TableText(const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += '\t';
            const std::string& cell = row[c];
            for (std::size_t i = 0; i < cell.size(); ++i) {
                switch (cell[i]) {
                    case '\\': text += "\\\\"; break;
                    case '\t': text += "\\t"; break;
                    case '\r':
                        if (i + 1 < cell.size() && cell[i + 1] == '\n') ++i;
                        text += "\\n";
                        break;
                    case '\n': text += "\\n"; break;
                    default: text += cell[i];
                }
            }
        }
        text += '\n';
    }
    return text;
}

// Where a table read differs from the one expected, both in text form:
// the row and cell and the start of each text with its length; "" when
// they are the same.
inline std::string FirstDifference(const std::string& expected, const std::string& read) {
    // A reader that failed says why at its end.
    if (read.starts_with("Traceback")) return read.substr(read.size() > 400 ? read.size() - 400 : 0);
    const auto split = [](const std::string& text, char at) {
        std::vector<std::string> parts;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find(at, start);
            parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) return parts;
            start = end + 1;
        }
    };
    const std::vector<std::string> expectedRows = split(expected, '\n'), readRows = split(read, '\n');
    for (std::size_t r = 0; r < std::max(expectedRows.size(), readRows.size()); ++r) {
        const std::vector<std::string> want = split(r < expectedRows.size() ? expectedRows[r] : "", '\t'),
                                       got = split(r < readRows.size() ? readRows[r] : "", '\t');
        for (std::size_t c = 0; c < std::max(want.size(), got.size()); ++c) {
            const std::string a = c < want.size() ? want[c] : "(none)", b = c < got.size() ? got[c] : "(none)";
            if (a != b)
                return "row " + std::to_string(r) + " cell " + std::to_string(c) + ": expected \"" + a.substr(0, 60) +
                       "\" (" + std::to_string(a.size()) + " bytes), read \"" + b.substr(0, 60) + "\" (" +
                       std::to_string(b.size()) + " bytes)";
        }
    }
    return "";
}

// A note as long as a shop's longest: `units` UTF-16 units of a Chinese
// repair log, then `end`; UTF-8.
inline std::string ChineseNote(std::size_t units, const std::u16string& end) {
    const std::u16string log = u"屏幕碎了，已换新屏。";
    std::u16string note;
    while (note.size() < units) note += log;
    note.resize(units);
    return WideToUtf8(note + end);
}

namespace sheet_readers {

// The Python side of TableText, after the imports.
constexpr const char* kTableText =
    "def cell(v):\n"
    "    if isinstance(v, float):\n"
    "        v = str(int(v)) if v == int(v) else repr(v)\n"
    "    v = v.replace('\\\\', '\\\\\\\\').replace('\\t', '\\\\t').replace('\\r\\n', '\\n').replace('\\r', '\\n')\n"
    "    return v.replace('\\n', '\\\\n')\n"
    "def show(rows):\n"
    "    sys.stdout.buffer.write(''.join('\\t'.join(cell(v) for v in r) + '\\n' for r in rows).encode('utf-8'))\n";

}  // namespace sheet_readers

// The first sheet of a workbook as python3-xlrd reads it (or its error).
inline std::string XlrdTable(const std::string& folder, const std::string& file) {
    return PythonOutput(folder + "read-with-xlrd.py",
                        std::string("import sys, xlrd\n") + sheet_readers::kTableText +
                            "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                            "show(s.row_values(r) for r in range(s.nrows))\n",
                        "'" + file + "'");
}

// A CSV file as Python's csv module reads it in `encoding` with
// `delimiter` (or its error).
inline std::string CsvTable(const std::string& folder, const std::string& file, const std::string& encoding,
                            char delimiter = ',') {
    return PythonOutput(folder + "read-with-csv.py",
                        std::string("import sys, csv\n") + sheet_readers::kTableText +
                            "with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:\n"
                            "    show(csv.reader(f, delimiter=sys.argv[3]))\n",
                        "'" + file + "' '" + encoding + "' '" + std::string(1, delimiter) + "'");
}

// The tables of an HTML file as Python's html.parser reads it in the
// character set the file declares, each cell as a browser shows it: runs of
// blanks and line breaks are one blank, none at either end, <BR> a line
// break.
inline std::string HtmlTable(const std::string& folder, const std::string& file) {
    return PythonOutput(folder + "read-with-html-parser.py",
                        std::string("import sys, html.parser\n") + sheet_readers::kTableText +
                            "class Reader(html.parser.HTMLParser):\n"
                            "    def __init__(self):\n"
                            "        super().__init__()\n"
                            "        self.charset, self.rows, self.cell = 'latin-1', [], None\n"
                            "    def handle_starttag(self, tag, attrs):\n"
                            "        a = dict(attrs)\n"
                            "        if tag == 'meta' and 'charset=' in (a.get('content') or ''):\n"
                            "            self.charset = a['content'].split('charset=')[1]\n"
                            "        if tag == 'tr': self.rows.append([])\n"
                            "        if tag in ('td', 'th'): self.cell = ['']\n"
                            "        if tag == 'br' and self.cell is not None: self.cell.append('')\n"
                            "    def handle_endtag(self, tag):\n"
                            "        if tag in ('td', 'th') and self.cell is not None:\n"
                            "            self.rows[-1].append('\\n'.join(' '.join(l.split()) for l in self.cell))\n"
                            "            self.cell = None\n"
                            "    def handle_data(self, text):\n"
                            "        if self.cell is not None: self.cell[-1] += text\n"
                            "data = open(sys.argv[1], 'rb').read()\n"
                            "head = Reader()\n"
                            "head.feed(data.decode('latin-1'))\n"
                            "body = Reader()\n"
                            "body.feed(data.decode(head.charset))\n"
                            "show(body.rows)\n",
                        "'" + file + "'");
}

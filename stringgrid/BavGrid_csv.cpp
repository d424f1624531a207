// Delimited text files loaded into the grid: UTF-8 recognised, the
// delimiter guessed from the first two lines, quoted fields (line breaks in
// them kept), encoded line breaks, records read one at a time and rows
// grown in steps so that large files do not resize the grid per record.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/textfileencoding.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavUtil.h"

namespace {

constexpr char kDelimiterCandidates[] = {',', ';', '#', '\t', '|', '@', '*', '-', '+', '&'};
constexpr int kRowGrowth = 1000;

// The delimiter both lines agree on, by runs of odd length, then by plain
// counts; else the candidate most frequent in either line; '\0' for none.
char GuessDelimiter(const AnsiString& line1, const AnsiString& line2) {
    char delimiter = '\0';
    int best = 0;
    for (auto count : {CountClosingQuotes, +[](char c, const AnsiString& s) { return CountCharOccurrences(c, s); }}) {
        for (char candidate : kDelimiterCandidates) {
            const int a = count(candidate, line1), b = count(candidate, line2);
            if (a == b && a > best) {
                delimiter = candidate;
                best = a;
            }
        }
        if (best > 0) return delimiter;
    }
    for (char candidate : kDelimiterCandidates) {
        const int a = CountCharOccurrences(candidate, line1), b = CountCharOccurrences(candidate, line2);
        if (a > best || b > best) {
            delimiter = candidate;
            best = std::max(a, b);
        }
    }
    return delimiter;
}

AnsiString TildesToLineBreaks(const AnsiString& s) {
    AnsiString out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t size = AnsiCharSize(s, i);
        if (size == 1 && s[i] == '~')
            out += "\r\n";
        else
            out.append(s, i, size);
        i += size;
    }
    return out;
}

// The first two lines, for the delimiter guess.
std::pair<AnsiString, AnsiString> FirstTwoLines(const AnsiString& text) {
    const auto lineAt = [&](std::size_t& at) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        AnsiString line = text.substr(at, end - at);
        at = end;
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
        return line;
    };
    std::size_t at = 0;
    AnsiString first = lineAt(at);
    return {std::move(first), lineAt(at)};
}

// Hands each record of the text, as its list of fields, to `take`, one
// record at a time, so a file of many short lines never holds them all. A
// field that begins with a double quote runs to its closing quote (a
// doubled one stands for itself), line breaks included, and goes on with
// what follows up to the delimiter. Other fields run to the delimiter or
// the line's end, doubled quotes made single. Without a delimiter a line is
// one field. Steps by whole characters, so that a trail byte is never taken
// for a delimiter.
template <typename Take>
void ForEachRecord(const AnsiString& text, char delimiter, Take&& take) {
    const std::size_t n = text.size();
    const auto endsField = [&](std::size_t at) {
        return text[at] == '\r' || text[at] == '\n' || (delimiter != '\0' && text[at] == delimiter);
    };
    std::vector<AnsiString> fields;
    std::size_t at = 0;
    while (at < n) {
        fields.clear();
        for (;;) {
            AnsiString field;
            if (at < n && text[at] == '"') {
                for (++at; at < n;) {
                    if (text[at] == '"') {
                        if (at + 1 < n && text[at + 1] == '"') {
                            field += '"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    const std::size_t size = AnsiCharSize(text, at);
                    field.append(text, at, size);
                    at += size;
                }
                // Text after the closing quote stays with the field, as
                // other programs read it.
                const std::size_t after = at;
                while (at < n && !endsField(at)) at += AnsiCharSize(text, at);
                field.append(text, after, at - after);
            } else {
                const std::size_t start = at;
                while (at < n && !endsField(at)) at += AnsiCharSize(text, at);
                field = RemoveDoubledChar('"', text.substr(start, at - start));
            }
            fields.push_back(std::move(field));
            if (at < n && delimiter != '\0' && text[at] == delimiter) {
                ++at;
                continue;
            }
            break;
        }
        // A line ending with the delimiter has no field after it.
        if (fields.size() > 1 && fields.back().empty() && text[at - 1] == delimiter) fields.pop_back();
        if (at < n && text[at] == '\r') ++at;
        if (at < n && text[at] == '\n') ++at;
        take(fields);
    }
}

}  // namespace

void TBavStringGrid::LoadCSVFile(const AnsiString& fileName) {
    PrepareLoad();
    const int firstCol = saveFixedCells_ ? 0 : FixedCols();
    const int firstRow = saveFixedCells_ ? 0 : FixedRows();
    int row = firstRow;
    try {
        std::string bytes;
        if (!ReadFileBytes(fileName, bytes)) throw EBavGridError("Cannot open file " + fileName);
        AnsiString text = TextFileToAnsi(bytes);
        bytes = std::string();
        if (oemConvert_) OemToAnsiString(text);

        char delimiter = csvDelimiter_;
        if (delimiter == '\0') {
            const auto [line1, line2] = FirstTwoLines(text);
            delimiter = GuessDelimiter(line1, line2);
        }
        bool skip = !loadFirstLine_;
        // The progress needs the count first: a pass that keeps nothing.
        int recordCount = 0;
        if (onFileProgress_) {
            ForEachRecord(text, delimiter, [&](const std::vector<AnsiString>&) { ++recordCount; });
            if (skip && recordCount > 0) --recordCount;
            SetRowCount(firstRow + recordCount + FixedFooters());
        }

        int recordsDone = 0, lastProgress = -1;
        ForEachRecord(text, delimiter, [&](std::vector<AnsiString>& fields) {
            if (std::exchange(skip, false)) return;
            if (row >= RowCount() - FixedFooters()) SetRowCount(row + kRowGrowth);
            int col = firstCol;
            for (AnsiString& field : fields) {
                if (tildeLineBreaks_)
                    field = TildesToLineBreaks(field);
                else
                    RestoreLineBreaks(field);
                LoadCellText(col, row, std::move(field));
                if (ColCount() < col + 1) SetColCount(col + 1);
                ++col;
            }
            // The row is the record's: cells it has no field for lose what they held.
            for (; col < ColCount(); ++col) LoadCellText(col, row, AnsiString());
            ++row;
            ++recordsDone;
            if (onFileProgress_) {
                const int progress = int(std::lround(double(recordsDone) / std::max(1, recordCount) * 100));
                if (progress != lastProgress) onFileProgress_(this, progress);
                lastProgress = progress;
            }
        });
    } catch (const std::bad_alloc&) {
        // The rows read so far stay; the caller is told the file did not fit.
        SetRowCount(row + FixedFooters());
        throw EOutOfMemory("Out of memory loading " + fileName);
    }
    SetRowCount(row + FixedFooters());
    if (floatingFooter_->Visible()) ClearRow(RowCount() - 1);
    FinishLoad();
    CellsChanged(TRect(0, 0, ColCount(), RowCount()));
    AllCellsChanged();
}

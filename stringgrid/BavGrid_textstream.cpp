// The grid text stream: the line format Assign copies cells through, with the
// save range it writes.

#include <algorithm>
#include <climits>

#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavUtil.h"

int TBavStringGrid::FirstSaveCol() const { return saveFixedCells_ ? 0 : FixedCols(); }
int TBavStringGrid::FirstSaveRow() const { return saveFixedCells_ ? 0 : FixedRows(); }
int TBavStringGrid::LastSaveCol() const { return ColCount() - 1 - (saveFixedCells_ ? 0 : FixedRightCols()); }
int TBavStringGrid::LastSaveRow() const { return RowCount() - 1 - (saveFixedCells_ ? 0 : FixedFooters()); }

// What is saved is what the cells hold once the open editor's text has
// passed validation, as Enter would store it: the text on screen when it
// is accepted, the cell's own text when it is refused (the editor staying
// open on its cell), never a text the application's validation has not
// seen.
void TBavStringGrid::SaveCellsToStream(TStream* stream) {
    PostPendingEdit(false);
    AnsiString out = IntToStr(SaveColCount()) + "," + IntToStr(SaveRowCount()) + "\r\n";
    for (int col = 0; col < ColCount(); ++col)
        out += "cw " + IntToStr(col) + "," + IntToStr(ColWidths(col)) + "\r\n";
    // Unless an event can give a blank cell a text, only cells with storage
    // have one to save: a sparse grid costs what it holds, not its size.
    const bool blanksMaySpeak = OnGetDisplText() || OnGetDisplWideText() || onGetFloatFormat_ || onSaveCell_;
    ProgressHook(0, 0);
    for (int row = FirstSaveRow(); row <= LastSaveRow(); ++row) {
        ProgressHook(1, row);
        const int lastCol = blanksMaySpeak ? LastSaveCol() : std::min(LastSaveCol(), StoredColCount(row) - 1);
        for (int col = FirstSaveCol(); col <= lastCol; ++col) {
            const AnsiString text = GetCellSaveText(col, row);
            if (text.empty()) continue;
            out += IntToStr(col - FirstSaveCol()) + "," + IntToStr(row - FirstSaveRow()) + "," +
                   EncodeStreamLineBreaks(text) + "\r\n";
        }
    }
    ProgressHook(2, 0);
    stream->WriteBuffer(out.data(), Integer(out.size()));
}

// The texts past the column count are the old list's too: a count raised
// after the load would show them as the loaded rows' texts.
void TBavStringGrid::EmptyTextsFrom(int firstCol, int firstRow) {
    for (int row = firstRow; row < RowCount(); ++row) {
        const int stored = StoredColCount(row);
        for (int col = firstCol; col < std::min(AllColCount(), stored); ++col)
            if (!Cells(col, row).empty()) SetCells(col, row, "");
        for (int col = AllColCount(); col < stored; ++col)
            if (!CellText(col, row).empty()) SetCellText(col, row, "");
    }
}

namespace {

// The rows of the largest sheet the grid imports.
constexpr int kRowsBelievedUnwritten = 65536;

// The stream's lines from its position; each line ends at CR, and the
// character after the CR is passed over. The stream is left where reading
// stopped.
class TStreamLines {
public:
    explicit TStreamLines(TStream* stream) : stream_(stream), start_(stream->Position()) {
        data_.resize(std::size_t(std::max<Int64>(0, stream->Size() - start_)));
        if (!data_.empty()) stream->ReadBuffer(data_.data(), Integer(data_.size()));
    }
    ~TStreamLines() { stream_->SetPosition(start_ + Int64(pos_)); }
    TStreamLines(const TStreamLines&) = delete;
    TStreamLines& operator=(const TStreamLines&) = delete;
    bool AtEnd() const { return pos_ >= data_.size(); }
    std::size_t BytesLeft() const { return data_.size() - pos_; }
    AnsiString Next() {
        lineStart_ = pos_;
        std::size_t end = data_.find('\r', pos_);
        if (end == AnsiString::npos) end = data_.size();
        AnsiString line = data_.substr(pos_, end - pos_);
        pos_ = std::min(data_.size(), end + 2);
        return line;
    }
    // Puts the line just read back.
    void Unread() { pos_ = lineStart_; }

private:
    TStream* stream_;
    Int64 start_;
    AnsiString data_;
    std::size_t pos_ = 0, lineStart_ = 0;
};

}  // namespace

void TBavStringGrid::LoadCellsFromStream(TStream* stream) {
    PrepareLoad();
    {
        TStreamLines lines(stream);
        if (!lines.AtEnd()) {
            const AnsiString size = lines.Next();
            if (size.empty()) {
                lines.Unread();
            } else {
                const std::size_t comma = size.find(',');
                const int cols = StrToInt(size.substr(0, comma));
                const int rows = StrToInt(comma == AnsiString::npos ? AnsiString() : size.substr(comma + 1));
                // Every saved column has a width line of its own: a count the
                // rest of the stream cannot hold is damage, not a grid to make.
                if (cols < 0 || std::size_t(cols) > lines.BytesLeft()) throw EReadError("Invalid stream format");
                // Blank rows leave no lines, so nothing in the stream bears
                // out a row count, yet every row the grid grows by costs it
                // memory: past a sheet's rows a count that grows the grid is
                // believed only as far as the rest of the stream holds a byte
                // for each row. A grid already that tall (Assign sizes it
                // first) takes the count as it stands.
                const Int64 allCols = Int64(cols) + FirstSaveCol(), allRows = Int64(rows) + FirstSaveRow();
                const bool grows = allRows > RowCount();
                if (rows < 0 || allCols > INT_MAX || allRows > INT_MAX ||
                    (grows && rows > kRowsBelievedUnwritten && std::size_t(rows) > lines.BytesLeft()))
                    throw EReadError("Invalid stream format");
                SetColCount(int(allCols));
                SetRowCount(int(allRows));
                // The stream leaves its blank cells out: what the grid held
                // there must not show through as the loaded rows' texts.
                EmptyTextsFrom(FirstSaveCol(), FirstSaveRow());
            }
        }
        while (!lines.AtEnd()) {
            AnsiString line = lines.Next();
            if (line.starts_with("cw")) {
                line.erase(0, 3);
                const std::size_t comma = line.find(',');
                const int col = StrToInt(line.substr(0, comma));
                // Only the size line's columns have widths: any other is
                // damage, told as a damaged cell line is.
                if (col < 0 || col >= ColCount()) throw EReadError("Invalid stream format");
                SetColWidths(col, StrToInt(comma == AnsiString::npos ? AnsiString() : line.substr(comma + 1)));
                continue;
            }
            const std::size_t first = line.find(',');
            const std::size_t second = first == AnsiString::npos ? first : line.find(',', first + 1);
            if (second == AnsiString::npos) {
                lines.Unread();
                break;
            }
            const Int64 col = Int64(StrToInt(line.substr(0, first))) + FirstSaveCol();
            const Int64 row = Int64(StrToInt(line.substr(first + 1, second - first - 1))) + FirstSaveRow();
            // The size line bounds the cells: one past it would grow the
            // store behind the grid's back.
            if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) throw EReadError("Invalid stream format");
            LoadCellText(int(col), int(row), DecodeStreamLineBreaks(line.substr(second + 1), Multilinecells()));
        }
    }
    FinishLoad();
    CellsChanged(TRect(0, 0, ColCount(), RowCount()));
    AllCellsChanged();
}

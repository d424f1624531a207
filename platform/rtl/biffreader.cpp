// The BIFF8 reader. The stream is walked record by record, each record
// with the CONTINUE records that follow it; the globals give the shared
// strings and the sheets' names and offsets, and each sheet's records run
// from its BOF to the EOF that closes it, charts embedded in it skipped.
// A sheet is read no further than the next sheet's start, so the work
// stays in proportion to the stream whatever the offsets claim.
#include "platform/rtl/biffreader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/rtl/byteorder.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/format.h"
#include "platform/rtl/storagereader.h"

namespace {

constexpr unsigned kFormula = 0x0006, kEof = 0x000A, kDateMode = 0x0022, kFilePass = 0x002F, kContinue = 0x003C, kWindow1 = 0x003D,
                   kBoundSheet = 0x0085, kMulRk = 0x00BD, kMulBlank = 0x00BE, kSst = 0x00FC, kLabelSst = 0x00FD,
                   kDimensions = 0x0200, kBlank = 0x0201, kNumber = 0x0203, kLabel = 0x0204, kBoolErr = 0x0205,
                   kString = 0x0207, kRk = 0x027E, kFormat = 0x041E, kXf = 0x00E0, kBof = 0x0809;
constexpr unsigned kBiff8 = 0x0600, kGlobals = 0x0005;
constexpr int kMaxRows = 65536, kMaxCols = 256;

[[noreturn]] void Damaged(const AnsiString& what) { throw EReadError("工作簿已损坏: " + what); }

// The bytes of one record and of the CONTINUE records after it, read as
// one run that knows where each part ends.
class TRecordReader {
public:
    explicit TRecordReader(const std::vector<std::string_view>& parts) : parts_(parts) {
        for (std::size_t p = 1; p < parts_.size(); ++p) later_ += parts_[p].size();
    }

    unsigned U8() {
        Need();
        return static_cast<unsigned char>(parts_[part_][pos_++]);
    }
    unsigned U16() {
        const unsigned low = U8();
        return low | U8() << 8;
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | std::uint32_t(U16()) << 16;
    }
    double F64() {
        std::uint64_t bits = U32();
        bits |= std::uint64_t(U32()) << 32;
        return std::bit_cast<double>(bits);
    }
    void Skip(std::uint64_t count) {
        while (count > 0) {
            Need();
            const std::size_t n = std::size_t(std::min<std::uint64_t>(count, parts_[part_].size() - pos_));
            pos_ += n;
            count -= n;
        }
    }
    std::size_t Left() const { return parts_[part_].size() - pos_ + later_; }

    // `count` characters, one or two bytes each as `wide` says; a part
    // that ends inside them is followed by one that starts with its own
    // option byte.
    std::u16string Chars(unsigned count, bool wide) {
        std::u16string out;
        out.reserve(std::min<std::size_t>(count, Left()));
        while (out.size() < count) {
            if (pos_ == parts_[part_].size()) {
                if (part_ + 1 == parts_.size()) Damaged("文本超出了所在的记录");
                NextPart();
                wide = U8() & 1;
            }
            const std::size_t size = wide ? 2 : 1;
            const std::size_t fit = std::min<std::size_t>(count - out.size(), (parts_[part_].size() - pos_) / size);
            if (fit == 0) Damaged("一个字符被拆在两个记录之间");
            const std::string_view bytes = parts_[part_].substr(pos_, fit * size);
            for (std::size_t i = 0; i < fit; ++i)
                out.push_back(wide ? char16_t(le::Load<std::uint16_t>(bytes.data() + 2 * i))
                                   : char16_t(static_cast<unsigned char>(bytes[i])));
            pos_ += fit * size;
        }
        return out;
    }

    // A text with a 16-bit count, the option byte, and after the characters
    // the rich-text runs and phonetic data it announces (skipped).
    AnsiString String16() {
        const unsigned count = U16();
        const unsigned options = U8();
        const unsigned runs = options & 0x08 ? U16() : 0;
        const std::uint32_t phonetic = options & 0x04 ? U32() : 0;
        const std::u16string text = Chars(count, options & 0x01);
        Skip(std::uint64_t(runs) * 4);
        Skip(phonetic);
        return WideToAnsi(text);
    }
    // A text with an 8-bit count and no runs.
    AnsiString String8() {
        const unsigned count = U8();
        const unsigned options = U8();
        return WideToAnsi(Chars(count, options & 0x01));
    }

private:
    // Moves to the next part at the end of one; raises when none is left.
    void Need() {
        while (pos_ == parts_[part_].size()) {
            if (part_ + 1 == parts_.size()) Damaged("记录比它的内容短");
            NextPart();
        }
    }
    void NextPart() {
        ++part_;
        pos_ = 0;
        later_ -= parts_[part_].size();
    }

    const std::vector<std::string_view>& parts_;
    std::size_t part_ = 0, pos_ = 0;
    // The bytes of the parts after the current one.
    std::size_t later_ = 0;
};

struct TRecord {
    unsigned id = 0;
    std::size_t offset = 0;
    std::vector<std::string_view> parts;
};

// The records between two offsets of the stream.
class TRecordWalk {
public:
    TRecordWalk(std::string_view stream, std::size_t from, std::size_t to) : stream_(stream.substr(0, to)), pos_(from) {}

    bool Next(TRecord& record) {
        if (pos_ + 4 > stream_.size()) return false;
        record.offset = pos_;
        record.id = Header(record.parts);
        while (pos_ + 4 <= stream_.size() && Get16(pos_) == kContinue) {
            std::vector<std::string_view> more;
            Header(more);
            record.parts.push_back(more.front());
        }
        return true;
    }

private:
    unsigned Get16(std::size_t at) const { return le::U16At(stream_, at); }
    unsigned Header(std::vector<std::string_view>& parts) {
        const unsigned id = Get16(pos_), length = Get16(pos_ + 2);
        if (pos_ + 4 + length > stream_.size())
            Damaged(Format("偏移 %d 处的记录 %.4x 超出了所在部分的末尾", {int(pos_), id}));
        parts.assign(1, stream_.substr(pos_ + 4, length));
        pos_ += 4 + length;
        return id;
    }

    std::string_view stream_;
    std::size_t pos_;
};

double RkValue(std::uint32_t rk) {
    double value = rk & 0x02 ? double(std::int32_t(rk) >> 2) : std::bit_cast<double>(std::uint64_t(rk & 0xFFFFFFFC) << 32);
    return rk & 0x01 ? value / 100 : value;
}

// An error value as the spreadsheet's automation hands it (2000 + code).
Variant ErrorValue(unsigned code) { return VarAsError(Integer(0x800A0000u | (2000 + code))); }

struct TSheetPlace {
    AnsiString name;
    std::size_t offset = 0;
    bool worksheet = true;
};

// Which cell formats show a number as a date or time: the built-in date
// and time formats (the Chinese ones among them) and the workbook's own
// formats that hold a date or time code outside quotes and brackets.
bool BuiltInDateFormat(unsigned index) {
    return (index >= 14 && index <= 22) || (index >= 27 && index <= 36) || (index >= 45 && index <= 47) ||
           (index >= 50 && index <= 58);
}

bool DateFormatText(const AnsiString& format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '"') {
            i = format.find('"', i + 1);
            if (i == AnsiString::npos) return false;
        } else if (c == '[') {
            const std::size_t close = format.find(']', i);
            if (close == AnsiString::npos) return false;
            // Elapsed hours, minutes or seconds ("[h]", "[mm]") are times;
            // colours and conditions are not.
            const AnsiString inside = format.substr(i + 1, close - i - 1);
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == AnsiString::npos) return true;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The character after stands for itself.
            if (i + 1 < format.size()) i += AnsiCharSize(format, i + 1);
        } else if (std::strchr("dmyhsDMYHS", c) && c != '\0') {
            return true;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            i += AnsiCharSize(format, i) - 1;
        }
    }
    return false;
}

struct TGlobals {
    std::vector<AnsiString> strings;
    std::vector<TSheetPlace> sheets;
    int active = 0;
    // Per cell format: whether its numbers are dates.
    std::vector<bool> dateFormats;
    bool from1904 = false;
};

void ReadSst(const TRecord& record, std::vector<AnsiString>& strings) {
    TRecordReader in(record.parts);
    in.U32();
    const std::uint32_t count = in.U32();
    // Every text takes three bytes at least, which bounds what a count may claim.
    strings.reserve(std::min<std::size_t>(count, in.Left() / 3));
    for (std::uint32_t i = 0; i < count; ++i) {
        if (in.Left() == 0) Damaged(Format("共享字符串表声明 %d 个，只读到 %d 个", {int(count), int(i)}));
        strings.push_back(in.String16());
    }
}

TGlobals ReadGlobals(std::string_view stream) {
    TGlobals globals;
    TRecordWalk walk(stream, 0, stream.size());
    TRecord record;
    if (!walk.Next(record) || record.id != kBof) Damaged("数据流不以 BOF 记录开头");
    {
        TRecordReader in(record.parts);
        const unsigned version = in.U16(), kind = in.U16();
        if (version != kBiff8) throw EReadError("工作簿不是 .xls 文件的 BIFF8 格式");
        if (kind != kGlobals) Damaged("数据流不以工作簿的全局记录开头");
    }
    // Format indexes are 16-bit: one flag each says whether the workbook's
    // own format of that index shows a date.
    std::vector<bool> dateTexts(0x10000);
    std::vector<unsigned> formats;
    int depth = 1;
    while (depth > 0) {
        if (!walk.Next(record)) Damaged("工作簿的全局记录没有 EOF 记录");
        TRecordReader in(record.parts);
        switch (depth == 1 ? record.id : 0) {
        case kFilePass: throw EReadError("工作簿有密码保护");
        case kBoundSheet: {
            TSheetPlace place;
            place.offset = in.U32();
            in.U8();
            place.worksheet = in.U8() == 0;
            place.name = in.String8();
            globals.sheets.push_back(std::move(place));
            break;
        }
        case kWindow1:
            in.Skip(10);
            globals.active = int(in.U16());
            break;
        case kSst: ReadSst(record, globals.strings); break;
        case kFormat: {
            const unsigned index = in.U16();
            dateTexts[index] = DateFormatText(in.String16());
            break;
        }
        case kXf:
            in.U16();
            formats.push_back(in.U16());
            break;
        case kDateMode: globals.from1904 = in.U16() != 0; break;
        default: break;
        }
        if (record.id == kBof) ++depth;
        if (record.id == kEof) --depth;
    }
    if (globals.active >= int(globals.sheets.size())) globals.active = 0;
    for (const unsigned format : formats)
        globals.dateFormats.push_back(BuiltInDateFormat(format) || dateTexts[format]);
    return globals;
}

class TSheetReader {
public:
    TSheetReader(const TGlobals& globals, TBiffSheet& sheet) : globals_(globals), sheet_(sheet) {}

    void Read(std::string_view stream, std::size_t from, std::size_t to) {
        bytes_ = std::min(to, stream.size()) - from;
        TRecordWalk walk(stream, from, to);
        TRecord record;
        if (!walk.Next(record) || record.id != kBof)
            Damaged("工作表 " + sheet_.Name + " 不以 BOF 记录开头");
        int depth = 1;
        while (depth > 0) {
            if (!walk.Next(record)) Damaged("工作表 " + sheet_.Name + " 没有 EOF 记录");
            if (depth == 1) Cell(record);
            if (record.id == kBof) ++depth;
            if (record.id == kEof) --depth;
        }
    }

private:
    void Cell(const TRecord& record) {
        TRecordReader in(record.parts);
        const unsigned id = record.id;
        if (id == kString) {
            if (pendingString_) Put(pendingRow_, pendingCol_, in.String16());
            pendingString_ = false;
            return;
        }
        if (id == kDimensions) {
            const std::uint32_t firstRow = in.U32(), endRow = in.U32();
            const unsigned firstCol = in.U16(), endCol = in.U16();
            if (firstRow > endRow || endRow > kMaxRows || firstCol > endCol || endCol > kMaxCols)
                Damaged("工作表 " + sheet_.Name + " 的尺寸超出了工作表的范围");
            // The rectangle only repeats what the cells give; a claim larger
            // than the sheet's records could fill, a byte a cell, is left to
            // the cells themselves.
            const std::uint64_t area = std::uint64_t(endRow - firstRow) * (endCol - firstCol);
            if (firstRow < endRow && firstCol < endCol && area <= bytes_) {
                Extend(int(firstRow), int(firstCol));
                Extend(int(endRow) - 1, int(endCol) - 1);
            }
            return;
        }
        if (id != kLabelSst && id != kLabel && id != kNumber && id != kRk && id != kMulRk && id != kBoolErr &&
            id != kFormula && id != kBlank && id != kMulBlank)
            return;
        pendingString_ = false;
        const int row = int(in.U16());
        const int col = int(in.U16());
        switch (id) {
        case kLabelSst: {
            in.U16();
            const std::uint32_t index = in.U32();
            if (index >= globals_.strings.size())
                Damaged(Format("单元格引用的共享字符串 %d 不在 %d 个之内", {int(index), int(globals_.strings.size())}));
            Put(row, col, globals_.strings[index]);
            break;
        }
        case kLabel: in.U16(); Put(row, col, in.String16()); break;
        case kNumber: {
            const unsigned format = in.U16();
            Put(row, col, Number(format, in.F64()));
            break;
        }
        case kRk: {
            const unsigned format = in.U16();
            Put(row, col, Number(format, RkValue(in.U32())));
            break;
        }
        case kMulRk: {
            // Pairs of format and value, then the last column.
            const std::size_t pairs = in.Left() >= 2 ? (in.Left() - 2) / 6 : 0;
            for (std::size_t i = 0; i < pairs; ++i) {
                const unsigned format = in.U16();
                Put(row, col + int(i), Number(format, RkValue(in.U32())));
            }
            break;
        }
        case kBoolErr: {
            in.U16();
            const unsigned value = in.U8();
            Put(row, col, in.U8() ? ErrorValue(value) : Variant(value != 0));
            break;
        }
        case kFormula: Formula(in, row, col); break;
        case kBlank: Put(row, col, Variant()); break;
        case kMulBlank: {
            const std::size_t count = in.Left() >= 2 ? (in.Left() - 2) / 2 : 0;
            for (std::size_t i = 0; i < count; ++i) Put(row, col + int(i), Variant());
            break;
        }
        default: break;
        }
    }

    // The value the formula had when saved; a text one follows in a STRING
    // record.
    void Formula(TRecordReader& in, int row, int col) {
        const unsigned format = in.U16();
        unsigned char result[8];
        for (unsigned char& b : result) b = static_cast<unsigned char>(in.U8());
        if (result[6] != 0xFF || result[7] != 0xFF) {
            double value;
            std::memcpy(&value, result, 8);
            Put(row, col, Number(format, value));
            return;
        }
        switch (result[0]) {
        case 0:
            Put(row, col, Variant());
            pendingString_ = true;
            pendingRow_ = row;
            pendingCol_ = col;
            break;
        case 1: Put(row, col, Variant(result[2] != 0)); break;
        case 2: Put(row, col, ErrorValue(result[2])); break;
        case 3: Put(row, col, AnsiString()); break;
        default: Damaged(Format("公式结果的类型 %d 未知", {int(result[0])})); break;
        }
    }

    // A number as the spreadsheet hands it: a date (varDate) when its cell
    // format shows a date or time. Serial numbers count days from the
    // workbook's epoch; those of 1900 before March take one day more, as
    // they count a 29 February that never was.
    Variant Number(unsigned format, double value) const {
        if (format >= globals_.dateFormats.size() || !globals_.dateFormats[format]) return value;
        if (globals_.from1904)
            value += 1462;
        else if (value >= 1 && value < 60)
            value += 1;
        return VarFromDateTime(value);
    }

    // A blank cell (an Empty value) counts for the used rectangle only.
    void Put(int row, int col, Variant value) {
        if (col >= kMaxCols) Damaged(Format("单元格位于第 %d 列，超出了最后一列", {col + 1}));
        Extend(row, col);
        if (VarIsEmpty(value))
            sheet_.Cells.erase({row, col});
        else
            sheet_.Cells[{row, col}] = std::move(value);
    }

    void Extend(int row, int col) {
        if (sheet_.Empty) {
            sheet_.Empty = false;
            sheet_.FirstRow = sheet_.LastRow = row;
            sheet_.FirstCol = sheet_.LastCol = col;
            return;
        }
        sheet_.FirstRow = std::min(sheet_.FirstRow, row);
        sheet_.LastRow = std::max(sheet_.LastRow, row);
        sheet_.FirstCol = std::min(sheet_.FirstCol, col);
        sheet_.LastCol = std::max(sheet_.LastCol, col);
    }

    const TGlobals& globals_;
    TBiffSheet& sheet_;
    bool pendingString_ = false;
    int pendingRow_ = 0, pendingCol_ = 0;
    // The length of the sheet's part of the stream.
    std::size_t bytes_ = 0;
};

}  // namespace

TBiffWorkbook ReadBiffWorkbookStream(std::string_view stream) {
    const TGlobals globals = ReadGlobals(stream);
    TBiffWorkbook book;
    book.ActiveSheet = globals.active;
    std::vector<std::size_t> starts;
    for (const TSheetPlace& place : globals.sheets) starts.push_back(place.offset);
    std::sort(starts.begin(), starts.end());
    // Each sheet has a part of the stream of its own: one start named twice
    // would have the same records read again for every name.
    if (std::adjacent_find(starts.begin(), starts.end()) != starts.end())
        Damaged("两个工作表从同一偏移处开始");
    for (const TSheetPlace& place : globals.sheets) {
        TBiffSheet sheet;
        sheet.Name = place.name;
        if (place.worksheet) {
            if (place.offset >= stream.size()) Damaged("工作表 " + place.name + " 的起点超出了数据流的末尾");
            const auto next = std::upper_bound(starts.begin(), starts.end(), place.offset);
            TSheetReader(globals, sheet).Read(stream, place.offset, next == starts.end() ? stream.size() : *next);
        }
        book.Sheets.push_back(std::move(sheet));
    }
    return book;
}

TBiffWorkbook ReadBiffWorkbook(std::string bytes) {
    // A bare record stream, as simple writers save a sheet, opens as the
    // stream a compound file would hold.
    if (bytes.size() >= 2 && le::U16At(bytes, 0) == kBof) return ReadBiffWorkbookStream(bytes);
    const TCompoundFileReader file(std::move(bytes));
    return ReadBiffWorkbookStream(file.ReadStream(u"Workbook"));
}

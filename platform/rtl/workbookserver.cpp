// The workbook server's objects. Each answers its members from a table of
// names; a workbook is read whole when it is opened and its sheets are
// answered from memory, so Close and Quit have nothing to write or free
// beyond the objects themselves.
#include "platform/rtl/workbookserver.h"

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/biffreader.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int kMaxRows = 65536, kMaxCols = 256;

using TMember = std::function<Variant(const TDispParams&)>;

class TServerObject : public IAutomationObject {
public:
    explicit TServerObject(std::vector<std::pair<AnsiString, TMember>> members) : members_(std::move(members)) {}

    bool GetIDsOfNames(const AnsiString& name, TDispID& id) override {
        for (std::size_t i = 0; i < members_.size(); ++i)
            if (SameText(members_[i].first, name)) {
                id = TDispID(i);
                return true;
            }
        return false;
    }

    void Invoke(TDispID id, Word, const TDispParams& params, Variant* result) override {
        if (id < 0 || std::size_t(id) >= members_.size()) throw EOleException("未知的成员");
        Variant value;
        try {
            value = members_[std::size_t(id)].second(params);
        } catch (const EOleException&) {
            throw;
        } catch (const Exception& e) {
            throw EOleException(e.Message());
        }
        if (result) *result = std::move(value);
    }

private:
    std::vector<std::pair<AnsiString, TMember>> members_;
};

Variant Object(std::vector<std::pair<AnsiString, TMember>> members) {
    return DispatchToVariant(std::make_shared<TServerObject>(std::move(members)));
}

const Variant& Argument(const TDispParams& params, std::size_t index, const char* member) {
    if (index >= params.Args.size()) throw EOleException(AnsiString(member) + " 缺少参数");
    return params.Args[index];
}

// A rectangle of cells, from 0, bounds included.
struct TArea {
    int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
};

AnsiString ColumnName(int col) {
    AnsiString name;
    if (col >= 26) name += char('A' + col / 26 - 1);
    return name + char('A' + col % 26);
}

AnsiString CellName(int row, int col) { return "$" + ColumnName(col) + "$" + IntToStr(row + 1); }

// "B2", "$B$2" or "AA10"; false for anything else or a cell off the sheet.
bool ParseCell(const AnsiString& text, int& row, int& col) {
    std::size_t at = 0;
    const auto dollar = [&] {
        if (at < text.size() && text[at] == '$') ++at;
    };
    dollar();
    col = 0;
    const std::size_t lettersFrom = at;
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])) && at - lettersFrom < 2)
        col = col * 26 + (UpCase(text[at++]) - 'A' + 1);
    if (at == lettersFrom) return false;
    dollar();
    const std::size_t digitsFrom = at;
    row = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && row <= kMaxRows)
        row = row * 10 + (text[at++] - '0');
    if (at == digitsFrom || at != text.size() || row < 1 || row > kMaxRows || col > kMaxCols) return false;
    --row;
    --col;
    return true;
}

TArea ParseArea(const AnsiString& address) {
    const std::size_t colon = address.find(':');
    TArea area;
    const bool read = colon == AnsiString::npos
                          ? ParseCell(address, area.firstRow, area.firstCol) &&
                                ParseCell(address, area.lastRow, area.lastCol)
                          : ParseCell(address.substr(0, colon), area.firstRow, area.firstCol) &&
                                ParseCell(address.substr(colon + 1), area.lastRow, area.lastCol);
    if (!read) throw EOleException("'" + address + "' 不是单元格区域");
    if (area.firstRow > area.lastRow) std::swap(area.firstRow, area.lastRow);
    if (area.firstCol > area.lastCol) std::swap(area.firstCol, area.lastCol);
    return area;
}

Variant RangeObject(std::shared_ptr<const TBiffSheet> sheet, TArea area) {
    const auto address = [area](const TDispParams&) {
        return Variant(CellName(area.firstRow, area.firstCol) + ":" + CellName(area.lastRow, area.lastCol));
    };
    const auto value = [sheet, area](const TDispParams&) {
        const auto cell = [&](int row, int col) {
            const auto it = sheet->Cells.find({row, col});
            return it == sheet->Cells.end() ? Variant() : it->second;
        };
        if (area.firstRow == area.lastRow && area.firstCol == area.lastCol) return cell(area.firstRow, area.firstCol);
        const int rows = area.lastRow - area.firstRow + 1, cols = area.lastCol - area.firstCol + 1;
        Variant values = VarArrayCreate({1, rows, 1, cols}, varVariant);
        // Only the stored cells are visited: the others stay unassigned.
        for (auto it = sheet->Cells.lower_bound({area.firstRow, 0});
             it != sheet->Cells.end() && it->first.first <= area.lastRow; ++it) {
            const auto [row, col] = it->first;
            if (col >= area.firstCol && col <= area.lastCol)
                VarArrayPut(values, it->second, {row - area.firstRow + 1, col - area.firstCol + 1});
        }
        return values;
    };
    return Object({{"Address", address}, {"Value", value}});
}

Variant SheetObject(std::shared_ptr<const TBiffSheet> sheet) {
    return Object({
        {"Name", [sheet](const TDispParams&) { return Variant(sheet->Name); }},
        {"UsedRange",
         [sheet](const TDispParams&) {
             // An empty sheet uses its first cell, as the spreadsheet shows it.
             const TArea area = sheet->Empty ? TArea{}
                                             : TArea{sheet->FirstRow, sheet->FirstCol, sheet->LastRow, sheet->LastCol};
             return RangeObject(sheet, area);
         }},
        {"Range",
         [sheet](const TDispParams& p) { return RangeObject(sheet, ParseArea(VarToStr(Argument(p, 0, "Range")))); }},
    });
}

// The sheets move into the objects that serve them: a large sheet's cells
// are never held twice.
Variant WorkbookObject(TBiffWorkbook book) {
    std::vector<Variant> sheets;
    for (TBiffSheet& sheet : book.Sheets)
        sheets.push_back(SheetObject(std::make_shared<const TBiffSheet>(std::move(sheet))));
    const int count = int(sheets.size());
    const Variant collection = Object({{"Count", [count](const TDispParams&) { return Variant(count); }}});
    const int active = book.ActiveSheet;
    return Object({
        {"Sheets",
         [sheets, collection](const TDispParams& p) {
             if (p.Args.empty()) return collection;
             const int index = VarAsType(p.Args[0], varInteger).AsInteger();
             if (index < 1 || index > int(sheets.size()))
                 throw EOleException(Format("工作簿中没有第 %d 个工作表", {index}));
             return sheets[std::size_t(index - 1)];
         }},
        {"ActiveSheet",
         [sheets, active](const TDispParams&) {
             if (sheets.empty()) throw EOleException("工作簿中没有工作表");
             return sheets[std::size_t(active)];
         }},
        // Nothing of a workbook read from a file is ever changed, so closing
        // has nothing to save whatever SaveChanges says.
        {"Close", [](const TDispParams&) { return Variant(); }},
    });
}

Variant OpenWorkbook(const AnsiString& fileName) {
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes)) throw EOleException("无法打开工作簿 " + fileName);
    // A workbook of the newer format is a zip archive, which this server
    // does not read: the user is told how to get one it reads.
    if (bytes.starts_with("PK\x03\x04"))
        throw EOleException("无法读取工作簿 " + fileName +
                            ": 这是 .xlsx 格式的工作簿，请在电子表格程序中另存为 Excel 97-2003 工作簿 (.xls) 后再导入");
    try {
        return WorkbookObject(ReadBiffWorkbook(std::move(bytes)));
    } catch (const Exception& e) {
        throw EOleException("无法读取工作簿 " + fileName + ": " + e.Message());
    }
}

}  // namespace

IAutomationObjectPtr CreateWorkbookApplication() {
    const Variant workbooks = Object(
        {{"Open", [](const TDispParams& p) { return OpenWorkbook(VarToStr(Argument(p, 0, "Open"))); }}});
    return VarToDispatch(Object({
        {"WorkBooks", [workbooks](const TDispParams&) { return workbooks; }},
        {"Quit", [](const TDispParams&) { return Variant(); }},
    }));
}

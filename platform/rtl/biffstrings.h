// BIFF8's shared string table, as the workbook writers put it in a file's
// globals: texts too long for a cell's own record are held there.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/types.h"

// A cell holds at most this many UTF-16 units.
constexpr std::size_t kBiffCellUnits = 32767;
// A record holds at most this many bytes after its type and length; a
// reader may take a longer one for a damaged file.
constexpr std::size_t kBiffRecordData = 8224;

// Writes the SST record of `count` strings, which `next` hands out one at a
// time (each then cut to what a cell holds, never inside a character), and
// the CONTINUE records they run into. Records hold at most 8,224 bytes of
// data; a string's head never parts from its first character, and a
// string split over two records goes on with its option byte again. Every
// record, whole, goes to `put` as the next one starts; `entryAt` learns
// before each string where its entry starts within the record being
// filled (for a writer's EXTSST index), the records before that one being
// put already.
void WriteBiffStringTable(std::size_t count, const std::function<void(WideString&)>& next,
                          const std::function<void(std::string_view)>& put,
                          const std::function<void(std::size_t)>& entryAt = {});

// The texts a workbook writer cut to what a cell holds, for the clerk to be
// told where: a sheet's name ("" in a workbook of one sheet) and the rows,
// numbered from 1 as a spreadsheet shows them.
class TBiffCutTexts {
public:
    // Cuts `text` to what a cell holds, never inside a character; a text
    // cut is noted at its sheet and row.
    void Cut(WideString& text, const AnsiString& sheet, int row);
    bool Empty() const { return sheets_.empty(); }
    void Clear() { sheets_.clear(); }
    // "XLS 单元格最多只能容纳 32767 个字符，工作表第 5 行的文字超出部分已
    // 截断。": each sheet's first rows by number, then how many in all.
    AnsiString Message() const;

private:
    std::vector<std::pair<AnsiString, std::vector<int>>> sheets_;
};

// BIFF8's shared string table.
#include "platform/rtl/biffstrings.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/rtl/byteorder.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/unicodetext.h"

namespace {

constexpr std::uint16_t kSst = 0x00FC, kContinue = 0x003C;
// A record's type and length.
constexpr std::size_t kRecordHead = 4;
// Strings are written in 16-bit characters: the option byte says so.
constexpr char kWide = 1;

}  // namespace

void WriteBiffStringTable(std::size_t count, const std::function<void(WideString&)>& next,
                          const std::function<void(std::string_view)>& put,
                          const std::function<void(std::size_t)>& entryAt) {
    if (count == 0) return;
    std::string record;
    const auto start = [&record](std::uint16_t type) {
        le::Put16(record, type);
        le::Put16(record, 0);
    };
    const auto finish = [&] {
        le::Put16At(record, 2, static_cast<std::uint16_t>(record.size() - kRecordHead));
        put(record);
        record.clear();
    };
    const auto room = [&record] { return kRecordHead + kBiffRecordData - record.size(); };
    start(kSst);
    le::Put32(record, static_cast<std::uint32_t>(count));
    le::Put32(record, static_cast<std::uint32_t>(count));
    WideString text;
    for (std::size_t i = 0; i < count; ++i) {
        // Length, option byte and one character.
        if (room() <= 4) {
            finish();
            start(kContinue);
        }
        if (entryAt) entryAt(record.size());
        next(text);
        // Past what a cell holds the string's count could not say its
        // length, and a reader would take the rest for the strings after it.
        CutUtf16(text, kBiffCellUnits);
        le::Put16(record, static_cast<std::uint16_t>(text.size()));
        record += kWide;
        for (std::size_t done = 0;;) {
            // Never between the two units of a character: readers decode
            // each record's part on its own.
            const std::size_t fits = WholeUtf16Units(std::u16string_view(text).substr(done), room() / 2);
            for (std::size_t k = done; k < done + fits; ++k) le::Put16(record, text[k]);
            done += fits;
            if (done == text.size()) break;
            finish();
            start(kContinue);
            record += kWide;
        }
    }
    finish();
}

namespace {

// A message names so many rows of a sheet one by one.
constexpr std::size_t kNamedRows = 10;

}  // namespace

void TBiffCutTexts::Cut(WideString& text, const AnsiString& sheet, int row) {
    if (text.size() <= kBiffCellUnits) return;
    CutUtf16(text, kBiffCellUnits);
    if (sheets_.empty() || sheets_.back().first != sheet) sheets_.emplace_back(sheet, std::vector<int>());
    std::vector<int>& rows = sheets_.back().second;
    if (rows.empty() || rows.back() != row) rows.push_back(row);
}

AnsiString TBiffCutTexts::Message() const {
    AnsiString places;
    for (auto [sheet, rows] : sheets_) {
        // A sheet's cells may come to a row more than once and out of order.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        AnsiString named;
        for (std::size_t i = 0; i < rows.size() && i < kNamedRows; ++i) named += (i ? "、" : "") + IntToStr(rows[i]);
        if (rows.size() > kNamedRows) named += " 等共 " + IntToStr(int(rows.size())) + " 行";
        if (!places.empty()) places += "；";
        places += "工作表" + (sheet.empty() ? AnsiString() : "“" + sheet + "”") + "第 " + named + " 行";
    }
    return "XLS 单元格最多只能容纳 32767 个字符，" + places + "的文字超出部分已截断。";
}

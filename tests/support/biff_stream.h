// Hand-made BIFF8 workbook streams for the readers' tests: little-endian
// bytes, records, and a workbook of named sheets whose sheet offsets are
// worked out from the records given.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/types.h"

class TestBytes {
public:
    TestBytes& U8(unsigned v) {
        bytes_.push_back(char(v & 0xFF));
        return *this;
    }
    TestBytes& U16(unsigned v) { return U8(v).U8(v >> 8); }
    TestBytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    TestBytes& F64(double v) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        return U32(std::uint32_t(bits)).U32(std::uint32_t(bits >> 32));
    }
    TestBytes& Raw(std::string_view v) {
        bytes_.append(v);
        return *this;
    }
    // UTF-16 little-endian characters.
    TestBytes& Wide(std::u16string_view v) {
        for (const char16_t c : v) U16(c);
        return *this;
    }
    // One byte per character (the compressed form).
    TestBytes& Narrow(std::u16string_view v) {
        for (const char16_t c : v) U8(c);
        return *this;
    }
    // A 16-bit count, option byte 1 and UTF-16 characters.
    TestBytes& String16(std::u16string_view v) { return U16(unsigned(v.size())).U8(1).Wide(v); }
    const std::string& str() const { return bytes_; }

private:
    std::string bytes_;
};

inline std::string BiffRecord(unsigned id, std::string_view data) {
    return TestBytes().U16(id).U16(unsigned(data.size())).Raw(data).str();
}
inline std::string BiffRecord(unsigned id, const TestBytes& data) { return BiffRecord(id, data.str()); }

inline std::string BiffBof(unsigned kind) {
    return BiffRecord(0x0809, TestBytes().U16(0x0600).U16(kind).U16(0).U16(0).U32(0).U32(0));
}

inline std::string BiffEof() { return BiffRecord(0x000A, ""); }

// A NUMBER, LABELSST or RK cell record.
inline std::string BiffNumber(unsigned row, unsigned col, double value) {
    return BiffRecord(0x0203, TestBytes().U16(row).U16(col).U16(15).F64(value));
}
inline std::string BiffLabelSst(unsigned row, unsigned col, std::uint32_t index) {
    return BiffRecord(0x00FD, TestBytes().U16(row).U16(col).U16(15).U32(index));
}

// An SST record holding the texts whole (UTF-16).
inline std::string BiffSst(const std::vector<std::u16string>& texts) {
    TestBytes body;
    body.U32(std::uint32_t(texts.size())).U32(std::uint32_t(texts.size()));
    for (const std::u16string& t : texts) body.String16(t);
    return BiffRecord(0x00FC, body);
}

struct BiffSheet {
    std::u16string name;
    std::string records;  // between the sheet's BOF and EOF
    unsigned type = 0;    // 0 worksheet, 2 chart
};

// Globals (BOF, `globals`, a BOUNDSHEET per sheet, EOF), then each sheet.
inline std::string BiffWorkbookStream(const std::vector<BiffSheet>& sheets, const std::string& globals) {
    const auto boundSheet = [](std::uint32_t offset, const BiffSheet& sheet) {
        return BiffRecord(0x0085, TestBytes().U32(offset).U8(0).U8(sheet.type).U8(unsigned(sheet.name.size())).U8(1).Wide(sheet.name));
    };
    std::size_t offset = BiffBof(5).size() + globals.size() + BiffEof().size();
    for (const BiffSheet& sheet : sheets) offset += boundSheet(0, sheet).size();
    std::string head = BiffBof(5) + globals, body;
    for (const BiffSheet& sheet : sheets) {
        head += boundSheet(std::uint32_t(offset + body.size()), sheet);
        body += BiffBof(sheet.type == 2 ? 0x20 : 0x10) + sheet.records + BiffEof();
    }
    return head + BiffEof() + body;
}

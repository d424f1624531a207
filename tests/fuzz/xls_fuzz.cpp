// Workbook bytes through the .xls reader, both as a whole compound file
// and as a bare workbook stream; whatever it accepts keeps every cell on
// the sheet and inside the sheet's used rectangle.
#include "fuzz/fuzz_target.h"
#include "platform/rtl/biffreader.h"

namespace {

void Consistent(const TBiffWorkbook& book) {
    FuzzCheck(book.Sheets.empty() || (book.ActiveSheet >= 0 && book.ActiveSheet < int(book.Sheets.size())),
              "the active sheet is one of the sheets");
    for (const TBiffSheet& sheet : book.Sheets) {
        FuzzCheck(!sheet.Empty || sheet.Cells.empty(), "an empty sheet has no cells");
        for (const auto& [place, value] : sheet.Cells) {
            const auto [row, col] = place;
            FuzzCheck(row >= sheet.FirstRow && row <= sheet.LastRow && col >= sheet.FirstCol && col <= sheet.LastCol,
                      "a cell inside the used rectangle");
            FuzzCheck(row < 65536 && col < 256, "a cell on the sheet");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = FuzzBytes(data, size);
    try {
        Consistent(ReadBiffWorkbook(std::string(bytes)));
    } catch (const Exception&) {
    }
    try {
        Consistent(ReadBiffWorkbookStream(bytes));
    } catch (const Exception&) {
    }
    return 0;
}

// Delimited text files loaded into a string grid: the first byte chooses
// the delimiter (or the guess), whether the first line is loaded, and the
// line-break and OEM conversions; the rest is the file.
#include <iterator>

#include "fuzz/fuzz_stringgrid.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char delimiters[] = {'\0', ',', ';', '\t', '|', '\0', '"', '~'};
    if (size == 0) return 0;
    const FuzzStringGrid grid;
    const std::uint8_t options = data[0];
    grid->SetCSVDelimiter(delimiters[options % std::size(delimiters)]);
    grid->SetLoadFirstLine(options & 0x08);
    grid->SetTildeLineBreaks(options & 0x10);
    grid->SetOemConvert(options & 0x20);
    try {
        grid->LoadCSVFile(FuzzInputFile(FuzzBytes(data + 1, size - 1), ".csv"));
    } catch (const Exception&) {
    }
    return 0;
}

// The string grid's own text stream of cells (a size line, "cw" column
// widths, then a line per cell): the first byte chooses whether cells hold
// line breaks, the rest is the stream; what loads is saved again.
#include "fuzz/fuzz_stringgrid.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const FuzzStringGrid grid;
    grid->SetMultilinecells(data[0] & 1);
    try {
        TMemoryStream stream;
        stream.Write(data + 1, static_cast<Integer>(size - 1));
        stream.SetPosition(0);
        grid->LoadCellsFromStream(&stream);
        TMemoryStream saved;
        grid->SaveCellsToStream(&saved);
    } catch (const Exception&) {
    }
    return 0;
}

// Cells pasted from the clipboard in the string grid's own format (the
// grid's header, then each cell with its properties, graphic and picture
// streamed as components): the first two bytes are the column and row
// pasted at, the rest is the clipboard block.
#include <algorithm>

#include "fuzz/fuzz_stringgrid.h"
#include "fuzz/fuzz_target.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/globalmem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const FuzzStringGrid grid;
    grid->Navigation()->SetAllowFmtClipboard(true);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size - 2);
    std::copy(data + 2, data + size, static_cast<std::uint8_t*>(GlobalLock(block)));
    GlobalUnlock(block);
    Clipboard()->Open();
    Clipboard()->Clear();
    Clipboard()->SetAsHandle(CellsClipboardFormat(), block);
    Clipboard()->Close();
    try {
        grid->PasteClipboardAt(data[0] % 8, data[1] % 8);
    } catch (const Exception&) {
    }
    return 0;
}

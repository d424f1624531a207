// Cells as clipboard text: the cells of a row joined by TAB, rows by CR LF.
// A cell holding a TAB, CR, LF or double quote is written between double
// quotes with its quotes doubled, so that it reads back as it was; every
// other cell is written as it is, as other programs expect it.
#pragma once

#include <vector>

#include "platform/rtl/types.h"

AnsiString QuoteClipboardCell(const AnsiString& cell);

// One line of a clipboard text: its fields, whether any was quoted, and
// whether a line break ended it (false for the text's last line).
struct ClipboardLine {
    std::vector<AnsiString> fields;
    std::vector<bool> quoted;
    bool ended = false;
};

// Lines end at CR, an LF right after it passed over; a TAB, CR or LF
// between quotes belongs to its field. A quote that is never closed is
// taken as a character of an unquoted field.
std::vector<ClipboardLine> SplitClipboardText(const AnsiString& text);

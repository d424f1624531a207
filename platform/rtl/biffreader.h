// Reading BIFF8 workbooks (".xls"): the sheets of the "Workbook" stream of
// a compound file (or of a file that is that stream alone) with their
// names, the active sheet, and every cell's value as the spreadsheet gives it: text (shared, inline or a formula's),
// number (a date when the cell's format shows one), boolean or error.
// Texts come as the platform's ANSI text.
// Counts, offsets and lengths are checked against the data, so a damaged or
// hostile file raises EReadError (EOleSysError for a damaged compound
// file) and is never read past its end.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

struct TBiffSheet {
    AnsiString Name;
    // Values by (row, column), both from 0.
    std::map<std::pair<int, int>, Variant> Cells;
    // The rectangle the sheet uses, from 0, bounds included: the one the
    // sheet's dimensions give, grown to hold every cell; Empty when the
    // sheet uses none.
    bool Empty = true;
    int FirstRow = 0, FirstCol = 0, LastRow = 0, LastCol = 0;
};

struct TBiffWorkbook {
    std::vector<TBiffSheet> Sheets;
    // The sheet the workbook was saved showing, from 0.
    int ActiveSheet = 0;
};

// The workbook held in the bytes of an ".xls" file: a compound file or the
// bare workbook stream.
TBiffWorkbook ReadBiffWorkbook(std::string bytes);
// The workbook of a "Workbook" stream's bytes.
TBiffWorkbook ReadBiffWorkbookStream(std::string_view stream);

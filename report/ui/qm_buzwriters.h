// Qm_buzWriters: the workbook writers. TbuzExcelWriter saves a workbook as
// a BIFF8 spreadsheet: a compound file with one stream "Workbook" holding
// the globals and one substream per sheet. TbuzHTMLWriter saves it as a
// frameset with a tab strip and a page per sheet.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rtl/biffstrings.h"
#include "platform/rtl/blockmemory.h"
#include "platform/rtl/exceptions.h"
#include "report/ui/qm_buzexcel.h"
#include "report/ui/qm_buzformula.h"

class TStream;
namespace biff {
class Body;
}

// A workbook that the file format cannot hold.
SERVIORA_EXCEPTION(EbuzWriteError, Exception);

class TbuzExcelWriter : public TbuzCustomWriter {
public:
    // A sheet holds at most this many columns and rows.
    static constexpr Integer MaxCols = 256;
    static constexpr Integer MaxRows = 65536;

    // Raises EbuzWriteError, before anything is written, for a sheet that
    // uses a column or row past the format's limits; the platform's OLE
    // error when the file cannot be made, and the formula compiler's error
    // for a malformed formula. A text longer than a cell holds is cut, and
    // once the file is saved the clerk is told the sheets and rows.
    void Save(TbuzXLSWorkbook* workbook, const AnsiString& fileName) override;

    // Per range while saving; the range's WriterData points at it. The
    // indexes are 16-bit in the file and kept so, and the fields are ordered
    // to pack: a workbook has millions of ranges.
    struct CellRec {
        const Byte* Tokens = nullptr;  // the compiled formula, in formulas_
        Integer SSTIndex = -1;
        Word XFIndex = 0;
        Word FontIndex = 0;
        Word FormatIndex = 0;
        Word TokenSize = 0;
    };

    // The palette index of the colour, giving it a palette entry when none
    // has it yet (system colours resolved first).
    Integer GetPaletteIndex(TColor color);

private:
    Integer PaletteIndexOf(TColor color);
    void WriteWorkbook(TStream& stream);
    void WriteGlobals(TStream& stream);
    void PrepareRanges();
    void WriteFonts(TStream& stream);
    void WriteFormats(TStream& stream);
    void WriteXFs(TStream& stream);
    void WriteStrings(TStream& stream);
    void WriteSheet(TStream& stream, TbuzXLSWorksheet* sheet);
    void WriteRowBlocks(TStream& stream, TbuzXLSWorksheet* sheet, std::vector<Cardinal>& dbcells);
    void WriteCells(biff::Body& cells, const TbuzXLSRange& range, Integer row);
    void WritePictures(TStream& stream, TbuzXLSWorksheet* sheet);
    void Cleanup();

    Int64 streamStart_ = 0;
    TbuzXLSWorkbook* workbook_ = nullptr;
    std::vector<TColor> usedColours_;
    std::unordered_map<TColor, Integer> knownIndexes_;
    BlockPtr<CellRec[]> cellRecs_;
    std::vector<std::vector<Byte>> formulas_;  // the compiled formulas; CellRec::Tokens point into them
    std::array<TColor, 56> palette_{};
    bool paletteModified_ = false;
    struct SheetRec {
        Int64 bof = 0;
        Int64 boundSheetOffset = 0;
    };
    std::vector<SheetRec> sheetRecs_;
    struct ImageRec {
        Integer border = 0, foreground = 0, background = 0;
    };
    std::vector<ImageRec> imageRecs_;
    TbuzExcelFormulaCompiler compiler_;
    std::vector<std::unique_ptr<TFont>> fonts_;
    struct FormatEntry {
        int index;
        AnsiString text;
    };
    std::vector<FormatEntry> formats_;
    std::size_t stringCount_ = 0;  // ranges with a shared string
    TBiffCutTexts cutTexts_;
};

class TbuzHTMLWriter : public TbuzCustomWriter {
public:
    // Writes <name>, <base>_files/header.htm, <base>_files/Sheet<i>.htm and
    // the sheets' pictures as <base>_files/Sheet<i>_p<k>.bmp; raises
    // EFCreateError when a file cannot be written.
    void Save(TbuzXLSWorkbook* workbook, const AnsiString& fileName) override;
};

// Text for HTML: markup characters as entities, line breaks as <BR>, runs
// of spaces kept with &nbsp;.
AnsiString HTMLEncode(const AnsiString& text);
// "#rrggbb" of the colour's lowest three bytes.
AnsiString ColorToHTML(TColor color);

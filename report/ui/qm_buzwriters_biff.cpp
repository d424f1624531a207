// The BIFF8 writer: the globals (fonts, formats and cell formats shared by
// byte comparison, the palette, shared strings), then each sheet's records
// with its rows in blocks of 32 indexed through DBCELL and INDEX.
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <map>

#include "platform/gdi/sysparams.h"
#include "platform/rtl/biffstrings.h"
#include "platform/rtl/byteorder.h"
#include "platform/rtl/storage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/metafile.h"
#include "report/ui/qm_biffrecord.h"
#include "report/ui/qm_buzwriters.h"

using biff::Body;
using biff::WriteRecord;

namespace {

// Writes a workbook into the compound file's "Workbook" stream. Save checks sheet sizes, creates
// the file and calls WriteWorkbook, which ties a CellRec to every range through WriterData, writes
// the globals, then each sheet, and finally patches each sheet's stream offset into its
// BOUNDSHEET. In the globals, PrepareRanges collects fonts, number formats and shared strings and
// compiles formulas first, so the records that list them, and the external references the formulas
// made, can then be written. Palette indexes are handed out lazily by GetPaletteIndex as fonts,
// cell formats and pictures ask, and the palette record comes after them. Cleanup runs after both
// success and failure and detaches every WriterData pointer.
constexpr std::array<TColor, 56> kDefaultPalette = {
    0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000080, 0x008000,
    0x800000, 0x008080, 0x800080, 0x808000, 0xC0C0C0, 0x808080, 0xFF9999, 0x663399, 0xCCFFFF, 0xFFFFCC,
    0x660066, 0x8080FF, 0xCC6600, 0xFFCCCC, 0x800000, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x800080, 0x000080,
    0x808000, 0xFF0000, 0xFFCC00, 0xFFFFCC, 0xCCFFCC, 0x99FFFF, 0xFFCC99, 0xCC99FF, 0xFF99CC, 0x99CCFF,
    0xFF6633, 0xCCCC33, 0x00CC99, 0x00CCFF, 0x0099FF, 0x0066FF, 0x996666, 0x969696, 0x663300, 0x669933,
    0x003300, 0x003333, 0x003399, 0x663399, 0x993333, 0x333333};

// Palette entries holding one of these colours are never given to another colour by
// PaletteIndexOf.
constexpr std::array<TColor, 16> kProtectedColours = {0xFFFFFF, 0x000000, 0xC0C0C0, 0x808080, 0x0000FF, 0x000080,
                                                       0x00FFFF, 0x008080, 0x00FF00, 0x008000, 0xFFFF00, 0x808000,
                                                       0xFF0000, 0x800000, 0xFF00FF, 0x800080};

// The built-in number formats every workbook lists first; "\xF0" is the
// currency sign's byte, converted through the code page like the rest.
struct BuiltInFormat {
    int index;
    const char* text;
};
// formats_ always starts with these, under the indexes given here; formats taken from ranges are
// numbered from kFirstAddedFormat.
constexpr BuiltInFormat kBuiltInFormats[] = {
    {5, "#,##0\"\xF0.\";\\-#,##0\"\xF0.\""},
    {6, "#,##0\"\xF0.\";[Red]\\-#,##0\"\xF0.\""},
    {7, "#,##0.00\"\xF0.\";\\-#,##0.00\"\xF0.\""},
    {8, "#,##0.00\"\xF0.\";[Red]\\-#,##0.00\"\xF0.\""},
    {42, "_-* #,##0\"\xF0.\"_-;\\-* #,##0\"\xF0.\"_-;_-* \"-\"\"\xF0.\"_-;_-@_-"},
    {41, "_-* #,##0_\xF0_._-;\\-* #,##0_\xF0_._-;_-* \"-\"_\xF0_._-;_-@_-"},
    {44, "_-* #,##0.00\"\xF0.\"_-;\\-* #,##0.00\"\xF0.\"_-;_-* \"-\"??\"\xF0.\"_-;_-@_-"},
    {43, "_-* #,##0.00_\xF0_._-;\\-* #,##0.00_\xF0_._-;_-* \"-\"??_\xF0_._-;_-@_-"},
};
constexpr int kFirstAddedFormat = 50;

// The pattern code of each fill pattern: the automation constant where it
// is positive, the file format's own code for the others.
constexpr Byte kPatternCodes[] = {0, 1, 9, 16, 7, 18, 17, 4, 2, 3, 15, 5, 13, 11, 14, 12, 10, 1, 8, 6};

// Fixed style XFs written before the cell XFs; a cell's XF index is its position among the cell
// XFs plus this count.
constexpr int kStyleXFCount = 15;
// Rows per DBCELL block; the sheet's INDEX reserves one slot per block.
constexpr int kRowsPerBlock = 32;
// Used as the sheet's default row height and for rows that have no row object.
constexpr Word kDefaultRowHeight = 285;

// Indexes into a range's Borders as WriteXFs reads them.
enum BorderIndex { bDiagonalDown, bDiagonalUp, bBottom, bLeft, bRight, bTop };

// An XF body: 20 bytes as the format lays them out.
using XF = std::array<Byte, 20>;

// Places the arguments into a zeroed body: font at 0, format at 2, type at 4, alignment at 6,
// indent at 8 and attributes at 9, with a fixed 16-bit value at 18.
XF MakeXF(unsigned font, unsigned format, unsigned type, Byte alignment, Byte indent, Byte attributes) {
    XF xf{};
    le::Put16At(xf, 0, font);
    le::Put16At(xf, 2, format);
    le::Put16At(xf, 4, type);
    xf[6] = alignment;
    xf[8] = indent;
    xf[9] = attributes;
    le::Put16At(xf, 18, 0x20C0);
    return xf;
}

// Equal heights at equal resolutions are equal sizes.
bool SameFont(const TFont& a, const TFont& b) {
    // PrepareRanges reuses the first stored font equal in all seven properties; any difference
    // gives the range a FONT record of its own.
    return a.Charset() == b.Charset() && a.Color() == b.Color() && a.Height() == b.Height() &&
           a.PixelsPerInch() == b.PixelsPerInch() && a.Pitch() == b.Pitch() && a.Style() == b.Style() &&
           a.Name() == b.Name();
}

WideString Wide(const AnsiString& s) { return StringToUTF16(s); }

// StringToUTF16 into a buffer that keeps its room from string to string
// (ASCII widened in place, without a temporary string).
void ToUtf16(const AnsiString& s, WideString& out) {
    if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.resize(s.size());
        std::copy(s.begin(), s.end(), out.begin());
    } else {
        // Any byte from 0x80 up makes the whole string take the full conversion.
        out = StringToUTF16(s);
    }
}

// The three parts of a header or footer, each only when it has text.
WideString HeaderText(const AnsiString& left, const AnsiString& centre, const AnsiString& right) {
    // Only parts with text get a code, so a left "Page" and a right "&P" give "&LPage&R&P"; all
    // parts empty give an empty string, and WriteSheet then writes the record with no body.
    AnsiString text;
    if (!left.empty()) text += "&L" + left;
    if (!centre.empty()) text += "&C" + centre;
    if (!right.empty()) text += "&R" + right;
    return Wide(text);
}

TbuzExcelWriter::CellRec& RecOf(const TbuzXLSRange* range) {
    // Valid only between WriteWorkbook handing out cellRecs_ and Cleanup nulling WriterData.
    return *static_cast<TbuzExcelWriter::CellRec*>(range->WriterData);
}

// Every range of every sheet, in sheet and range order.
template <class Visit>
void ForEachRange(const TbuzXLSWorkbook& workbook, Visit visit) {
    // The same order in which WriteWorkbook hands out CellRecs and PrepareRanges numbers shared
    // strings, which WriteStrings depends on to list them in SST order.
    for (int s = 0; s < workbook.SheetCount(); ++s) {
        const TbuzXLSWorksheet& sheet = *workbook.Sheets(s);
        for (int r = 0; r < sheet.RangeCount(); ++r) visit(sheet.Ranges(r));
    }
}

}  // namespace

// A colour once given an index keeps it: its entry is in use and so never
// replaced, which lets the index be remembered.
Integer TbuzExcelWriter::GetPaletteIndex(TColor color) {
    // The cache is exact because a colour's entry, once given, is never replaced.
    if (const auto known = knownIndexes_.find(color); known != knownIndexes_.end()) return known->second;
    const Integer index = PaletteIndexOf(color);
    knownIndexes_.emplace(color, index);
    return index;
}

Integer TbuzExcelWriter::PaletteIndexOf(TColor color) {
    // A negative colour is a system colour whose low byte selects the GetSysColor index; after
    // masking, only the low 24 bits count.
    if (color < 0) color = TColor(GetSysColor(int(color & 0xFF)));
    color &= 0xFFFFFF;
    // Every colour asked for is recorded, so an entry holding it is never overwritten later.
    if (std::find(usedColours_.begin(), usedColours_.end(), color) == usedColours_.end())
        usedColours_.push_back(color);
    const auto same = std::find(palette_.begin(), palette_.end(), color);
    // Palette entry i is index i + 8, e.g. entry 0 answers 8.
    if (same != palette_.end()) return Integer(same - palette_.begin()) + 8;
    // The first 16 default entries are all in kProtectedColours, so the first new colour takes
    // entry 16 (index 24) unless that entry's colour is already in use.
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const TColor entry = palette_[i];
        if (std::find(kProtectedColours.begin(), kProtectedColours.end(), entry) != kProtectedColours.end()) continue;
        if (std::find(usedColours_.begin(), usedColours_.end(), entry) != usedColours_.end()) continue;
        palette_[i] = color;
        paletteModified_ = true;
        return Integer(i) + 8;
    }
    // With every entry protected or in use, the colour falls back to index 8.
    return 8;
}

void TbuzExcelWriter::Save(TbuzXLSWorkbook* workbook, const AnsiString& fileName) {
    // Checked for every sheet before the file is created, so an oversized sheet leaves nothing
    // behind; Dimensions hold 0-based last column and row.
    for (int s = 0; s < workbook->SheetCount(); ++s) {
        const TbuzXLSWorksheet* sheet = workbook->Sheets(s);
        if (sheet->Dimensions.Right >= MaxCols || sheet->Dimensions.Bottom >= MaxRows)
            throw EbuzWriteError(Format("工作表“%s”需要 %d 列、%d 行，超出 XLS 文件的上限（%d 列、%d 行），文件未保存。",
                                        {sheet->Name(), sheet->Dimensions.Right + 1, sheet->Dimensions.Bottom + 1,
                                         MaxCols, MaxRows}));
    }
    std::shared_ptr<IStorage> storage;
    // STGM_CREATE replaces a file already at that name.
    OleCheck(StgCreateDocfile(fileName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage));
    std::shared_ptr<IStream> stream;
    OleCheck(storage->CreateStream("Workbook", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream));
    // Set only once the storage exists, so the Cleanup in the handler has the workbook whose
    // ranges it must detach.
    workbook_ = workbook;
    // Cleared per save, so the warning lists only texts WriteStrings cut in this one.
    cutTexts_.Clear();
    try {
        TOleStream out(stream);
        WriteWorkbook(out);
    } catch (...) {
        // A save that fails leaves the file that was there.
        storage->Revert();
        Cleanup();
        throw;
    }
    // Cleanup comes before Commit, so per-save state is gone even if Commit throws.
    Cleanup();
    OleCheck(storage->Commit(STGC_DEFAULT));
    // The file holds what a cell can; the clerk learns where it held less.
    if (!cutTexts_.Empty()) MessageDlg(cutTexts_.Message(), mtWarning, TMsgDlgButtons{mbOK});
}

void TbuzExcelWriter::Cleanup() {
    // WriterData is nulled before cellRecs_ is freed, so no range keeps a pointer into the freed
    // block; the guard covers a call without a workbook.
    if (workbook_) ForEachRange(*workbook_, [](TbuzXLSRange* range) { range->WriterData = nullptr; });
    compiler_.Clear();
    fonts_.clear();
    formats_.clear();
    stringCount_ = 0;
    cellRecs_.reset();
    formulas_.clear();
    sheetRecs_.clear();
    imageRecs_.clear();
    usedColours_.clear();
    knownIndexes_.clear();
    workbook_ = nullptr;
}

void TbuzExcelWriter::WriteWorkbook(TStream& stream) {
    // BOUNDSHEET, INDEX and DBCELL positions are written relative to this start.
    streamStart_ = stream.Position();
    std::size_t ranges = 0;
    for (int s = 0; s < workbook_->SheetCount(); ++s) ranges += std::size_t(workbook_->Sheets(s)->RangeCount());
    // One CellRec per range of every sheet, handed out in ForEachRange order.
    cellRecs_ = NewBlockArray(ranges, CellRec{});
    std::size_t next = 0;
    ForEachRange(*workbook_, [&](TbuzXLSRange* range) { range->WriterData = &cellRecs_[next++]; });
    sheetRecs_.assign(std::size_t(workbook_->SheetCount()), SheetRec{});
    imageRecs_.clear();
    // Each save starts from the default palette, so entries replaced in an earlier save do not
    // carry over.
    palette_ = kDefaultPalette;
    paletteModified_ = false;
    usedColours_.clear();
    knownIndexes_.clear();

    WriteGlobals(stream);
    for (int s = 0; s < workbook_->SheetCount(); ++s) {
        sheetRecs_[std::size_t(s)].bof = stream.Position();
        WriteSheet(stream, workbook_->Sheets(s));
    }
    const Int64 end = stream.Position();
    // Each BOUNDSHEET was written with a zero offset; now that each sheet's start is known, its
    // first four body bytes are overwritten with that start relative to the stream.
    for (const SheetRec& sheet : sheetRecs_) {
        stream.SetPosition(sheet.boundSheetOffset);
        const std::uint32_t bof = std::uint32_t(sheet.bof - streamStart_);
        Body offset;
        offset.U32(bof);
        offset.WriteTo(stream);
    }
    // Back to the stream's end so the caller sees the full length.
    stream.SetPosition(end);
}

void TbuzExcelWriter::WriteGlobals(TStream& stream) {
    WriteRecord(stream, 0x0809, Body().U16(0x0600).U16(0x0005).U16(3515).U16(1997).U32(0).U32(0x0600));
    WriteRecord(stream, 0x00E1, Body().U16(1200));
    WriteRecord(stream, 0x00C1, Body().U16(0));
    WriteRecord(stream, 0x00E2, Body());
    // The title as far as count, option byte and characters fit 112 bytes.
    WideString title = Wide(workbook_->Title());
    // 54 characters take 3 + 54 * 2 = 111 bytes with their count and option byte; the body is then
    // padded with spaces to 112.
    if (title.size() > 54) title.resize(54);
    Body access;
    access.String16(title);
    access.PadTo(112, ' ');
    WriteRecord(stream, 0x005C, access);
    WriteRecord(stream, 0x0042, Body().U16(1200));
    WriteRecord(stream, 0x0161, Body().U16(0));
    WriteRecord(stream, 0x01C0, Body());
    Body tabs;
    // One 16-bit entry per sheet, numbered from 1.
    for (int s = 0; s < workbook_->SheetCount(); ++s) tabs.U16(unsigned(s + 1));
    WriteRecord(stream, 0x013D, tabs);
    WriteRecord(stream, 0x009C, Body().U16(14));
    for (Word id : {0x0019, 0x0012, 0x0013, 0x01AF, 0x01BC}) WriteRecord(stream, id, Body().U16(0));
    WriteRecord(stream, 0x003D, Body().U16(360).U16(30).U16(7455).U16(6240).U16(0x0038).U16(0).U16(0).U16(1).U16(600));
    WriteRecord(stream, 0x0040, Body().U16(0));
    WriteRecord(stream, 0x008D, Body().U16(0));
    WriteRecord(stream, 0x0022, Body().U16(0));
    WriteRecord(stream, 0x000E, Body().U16(1));
    WriteRecord(stream, 0x01B7, Body().U16(0));
    WriteRecord(stream, 0x00DA, Body().U16(0));
    // Must run before fonts, formats and XFs, which read its indexes, and before the SUPBOOK and
    // EXTERNSHEET records, whose references only exist once the formulas are compiled.
    PrepareRanges();
    WriteFonts(stream);
    WriteFormats(stream);
    WriteXFs(stream);
    // Each record pairs a style XF, with the high bit set, with a built-in style number.
    for (auto [xf, style] : {std::pair{16, 4}, {17, 7}, {0, 0}, {18, 5}, {19, 3}, {20, 6}})
        WriteRecord(stream, 0x0293, Body().U16(unsigned(xf) | 0x8000).U8(unsigned(style)).U8(0xFF));
    // Pictures ask for their palette indexes here, before the palette record, and WritePictures
    // reads them back in the same global order.
    for (int s = 0; s < workbook_->SheetCount(); ++s) {
        const TbuzImages& images = workbook_->Sheets(s)->Images;
        for (int i = 0; i < images.Count(); ++i)
            imageRecs_.push_back({GetPaletteIndex(images[i]->BorderColor), GetPaletteIndex(0xFFFFFF),
                                  GetPaletteIndex(0xFFFFFF)});
    }
    // Written only when an entry was replaced: the count, then all 56 entries as four bytes each,
    // lowest byte first.
    if (paletteModified_) {
        Body palette;
        palette.U16(56);
        for (TColor c : palette_) palette.U8(c & 0xFF).U8((c >> 8) & 0xFF).U8((c >> 16) & 0xFF).U8(0);
        WriteRecord(stream, 0x0092, palette);
    }
    WriteRecord(stream, 0x0160, Body().U16(0));
    for (int s = 0; s < workbook_->SheetCount(); ++s) {
        // Position of the body just past the 4-byte record header, where WriteWorkbook later puts
        // the sheet's offset.
        sheetRecs_[std::size_t(s)].boundSheetOffset = stream.Position() + 4;
        WriteRecord(stream, 0x0085, Body().U32(0).U8(0).U8(0).String8(Wide(workbook_->Sheets(s)->Name())));
    }
    WriteRecord(stream, 0x008C, Body().U16(86).U16(86));

    const TbuzExtRefs& refs = compiler_.ExtRefs();
    // Only formulas with a '!' reference fill refs, so workbooks without them get no SUPBOOK or
    // EXTERNSHEET.
    if (!refs.Refs().empty()) {
        // SUPBOOK records: this workbook first, then the others in order.
        std::vector<unsigned> supbookOf(refs.Workbooks().size(), 0);
        WriteRecord(stream, 0x01AE, Body().U16(unsigned(workbook_->SheetCount())).U16(0x0401));
        unsigned written = 1;
        // Other books get SUPBOOK positions from 1 in the order AddRef met them, each listing its
        // sheets in that order.
        for (std::size_t b = 0; b < refs.Workbooks().size(); ++b) {
            const TbuzExtWorkbook& book = *refs.Workbooks()[b];
            if (book.Name.empty()) continue;
            supbookOf[b] = written++;
            const WideString name = Wide(book.Name);
            Body supbook;
            supbook.U16(unsigned(book.Sheets.size())).U16(unsigned(name.size() + 1)).U8(1).U16(1).Utf16(name);
            for (const TbuzExtSheet* sheet : book.Sheets) supbook.String16(Wide(sheet->Name));
            WriteRecord(stream, 0x01AE, supbook);
        }
        Body externs;
        externs.U16(unsigned(refs.Refs().size()));
        // One entry per reference in refs_ order, the index each formula token carries; for this
        // workbook the sheet is found by name among its sheets.
        for (const auto& ref : refs.Refs()) {
            const bool own = refs.Workbooks()[std::size_t(ref->BookIndex)]->Name.empty();
            const unsigned sheet = own ? unsigned(workbook_->IndexOfSheet(ref->Name)) : unsigned(ref->SheetIndex);
            externs.U16(supbookOf[std::size_t(ref->BookIndex)]).U16(sheet).U16(sheet);
        }
        WriteRecord(stream, 0x0017, externs);
    }
    // Needs stringCount_ from PrepareRanges; the globals end with the empty record after it.
    WriteStrings(stream);
    WriteRecord(stream, 0x000A, Body());
}

// One pass over every range, in sheet and range order: its font, number
// format and shared string found or added, its formula compiled.
void TbuzExcelWriter::PrepareRanges() {
    fonts_.clear();
    // Four default fonts precede any taken from ranges, so a range whose font equals them reuses
    // one.
    for (int i = 0; i < 4; ++i) {
        fonts_.push_back(std::make_unique<TFont>());
        fonts_.back()->SetName("Arial");
        fonts_.back()->SetSize(10);
        fonts_.back()->SetColor(0);
    }
    formats_.clear();
    for (const BuiltInFormat& f : kBuiltInFormats) formats_.push_back({f.index, f.text});
    int nextFormat = kFirstAddedFormat;
    stringCount_ = 0;
    formulas_.clear();
    ForEachRange(*workbook_, [&](TbuzXLSRange* range) {
        CellRec& rec = RecOf(range);
        auto font = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& f) { return SameFont(*f, range->Font); });
        if (font == fonts_.end()) {
            fonts_.push_back(std::make_unique<TFont>());
            fonts_.back()->Assign(&range->Font);
            font = fonts_.end() - 1;
        }
        rec.FontIndex = Word(font - fonts_.begin() + 1);  // there is no font 4
        // An empty number format leaves FormatIndex at 0; otherwise the first custom text gets 50,
        // the next distinct one 51, and a text matching an earlier entry under SameText reuses
        // that entry's index.
        if (!range->NumberFormat.empty()) {
            auto format = std::find_if(formats_.begin(), formats_.end(),
                                       [&](const FormatEntry& f) { return SameText(f.text, range->NumberFormat); });
            if (format == formats_.end()) {
                formats_.push_back({nextFormat++, range->NumberFormat});
                format = formats_.end() - 1;
            }
            rec.FormatIndex = Word(format->index);
        }
        switch (range->CellType()) {
        case 1:
            // Text cells get consecutive shared string indexes; an empty text keeps -1, and
            // WriteCells then writes no value record for it.
            if (!VarToStr(range->Value).empty()) rec.SSTIndex = Integer(stringCount_++);
            break;
        case 2: {
            // Moving the outer vector moves the inner ones without moving their bytes, so Tokens
            // stays valid while more formulas are added.
            std::vector<Byte>& tokens = formulas_.emplace_back();
            compiler_.Compile(range->Formula, tokens);
            rec.Tokens = tokens.data();
            rec.TokenSize = Word(tokens.size());
            break;
        }
        default: break;
        }
    });
}

void TbuzExcelWriter::WriteFonts(TStream& stream) {
    for (const auto& font : fonts_) {
        const TFontStyles style = font->Style();
        const bool bold = style.Contains(fsBold);
        unsigned options = bold ? 0x0001 : 0;
        if (style.Contains(fsItalic)) options |= 0x0002;
        if (style.Contains(fsStrikeOut)) options |= 0x0008;
        Body record;
        // The size goes in twentieths of a point (10 becomes 200), and asking for the colour's
        // index can claim a palette entry.
        record.U16(unsigned(font->Size() * 20)).U16(options).U16(unsigned(GetPaletteIndex(font->Color())));
        // Weight 700 for bold and 400 otherwise; underline is one byte.
        record.U16(bold ? 700 : 400).U16(0).U8(style.Contains(fsUnderline) ? 1 : 0);
        record.U8(font->LogFont().lfPitchAndFamily).U8(unsigned(font->Charset())).U8(0);
        record.String8(Wide(font->Name()));
        WriteRecord(stream, 0x0031, record);
    }
}

void TbuzExcelWriter::WriteFormats(TStream& stream) {
    for (const FormatEntry& f : formats_) WriteRecord(stream, 0x041E, Body().U16(unsigned(f.index)).String16(Wide(f.text)));
}

void TbuzExcelWriter::WriteXFs(TStream& stream) {
    for (int i = 0; i < kStyleXFCount; ++i) {
        // Style XFs 1 and 2 use font 1, style XFs 3 and 4 font 2, and the rest font 0; only the
        // first has zero attributes.
        const unsigned font = i == 1 || i == 2 ? 1 : i == 3 || i == 4 ? 2 : 0;
        const XF xf = MakeXF(font, 0, 0xFFF5, 0x20, 0, i == 0 ? 0x00 : 0xF4);
        WriteRecord(stream, 0x00E0, Body().Raw(xf.data(), xf.size()));
    }
    // Cell XF 0 is the default, followed by five with font 1 and built-in formats 44, 42, 9, 43
    // and 41; ranges then add their own from position 6 on.
    std::vector<XF> cellXFs = {MakeXF(0, 0, 0x0001, 0x20, 0, 0x00)};
    for (unsigned format : {44, 42, 9, 43, 41}) cellXFs.push_back(MakeXF(1, format, 0xFFF5, 0x20, 0, 0xF8));
    std::map<XF, int> indexOf;  // shared by byte comparison
    XF lastXF = cellXFs.front();  // neighbours mostly share theirs
    int lastIndex = 0;
    for (std::size_t i = 0; i < cellXFs.size(); ++i) indexOf.emplace(cellXFs[i], int(i));
    // A colour keeps the index it was given, so the last one asked for is
    // answered again without a lookup (neighbours mostly share colours).
    TColor lastColour = 0;
    unsigned lastColourIndex = 0;
    bool colourAsked = false;
    // Masked to 7 bits because every colour field in the XF is 7 bits wide.
    const auto paletteIndex = [&](TColor color) {
        if (!colourAsked || color != lastColour) {
            lastColourIndex = unsigned(GetPaletteIndex(color)) & 0x7F;
            lastColour = color;
            colourAsked = true;
        }
        return lastColourIndex;
    };
    ForEachRange(*workbook_, [&](const TbuzXLSRange* range) {
        CellRec& rec = RecOf(range);
        const TbuzXLSBorders& borders = range->Borders;
        // A border without a line style gets colour 0, so it asks nothing of the palette.
        const auto colour = [&](int border) { return borders[border].LineStyle ? paletteIndex(borders[border].Color) : 0u; };
        // Only one diagonal colour and style fit, so the up diagonal's wins when both are set.
        const TbuzXLSBorder& diagonal =
            borders[bDiagonalUp].LineStyle ? borders[bDiagonalUp] : borders[bDiagonalDown];
        const unsigned left = colour(bLeft), right = colour(bRight), top = colour(bTop), bottom = colour(bBottom);
        const unsigned diagonalColour = diagonal.LineStyle ? paletteIndex(diagonal.Color) : 0u;
        const unsigned foreground = paletteIndex(range->ForegroundColor);
        const unsigned background = paletteIndex(range->BackgroundColor);
        // A range covering more than one cell sets the merge bit in its XF.
        const bool merged = range->Left != range->Right || range->Top != range->Bottom;
        XF xf{};
        le::Put16At(xf, 0, rec.FontIndex);
        le::Put16At(xf, 2, rec.FormatIndex);
        le::Put16At(xf, 4, 1);
        // Horizontal alignment in bits 0-2, wrap in bit 3 and vertical alignment in bits 4-6.
        xf[6] = Byte((range->HorizontalAlignment & 7u) | (range->WrapText ? 8u : 0u) |
                     ((range->VerticalAlignment & 7u) << 4));
        xf[7] = range->Rotation;
        le::Put16At(xf, 8, 0x7C00u | (merged ? 0x0020u : 0u));
        // The four line styles get 4 bits each: left, right, top, bottom.
        le::Put16At(xf, 10, (borders[bLeft].LineStyle & 15u) | ((borders[bRight].LineStyle & 15u) << 4) |
                          ((borders[bTop].LineStyle & 15u) << 8) | ((borders[bBottom].LineStyle & 15u) << 12));
        le::Put16At(xf, 12, left | (right << 7) | (borders[bDiagonalDown].LineStyle ? 0x4000u : 0u) |
                          (borders[bDiagonalUp].LineStyle ? 0x8000u : 0u));
        // Top and bottom colours, the diagonal's colour and style, and the fill pattern's code in
        // the top 6 bits; FillPattern must be below 20 to index kPatternCodes.
        le::Put32At(xf, 14, top | (bottom << 7) | (diagonalColour << 14) | ((diagonal.LineStyle & 15u) << 21) |
                          (std::uint32_t(kPatternCodes[range->FillPattern] & 63u) << 26));
        le::Put16At(xf, 18, foreground | (background << 7));
        if (xf != lastXF) {
            // A new byte pattern takes the next position and is appended; an existing one returns
            // its position.
            const auto [found, added] = indexOf.try_emplace(xf, int(cellXFs.size()));
            if (added) cellXFs.push_back(xf);
            lastXF = xf;
            lastIndex = found->second;
        }
        // A range whose XF equals the default cell XF, position 0, gets index 15.
        rec.XFIndex = Word(lastIndex + kStyleXFCount);
    });
    // Written after every range is seen, so the file holds 15 style XFs plus every distinct cell
    // XF.
    for (const XF& xf : cellXFs) WriteRecord(stream, 0x00E0, Body().Raw(xf.data(), xf.size()));
}

// One entry per text range with text, equal texts not merged. Every
// eighth entry is a bucket of EXTSST.
void TbuzExcelWriter::WriteStrings(TStream& stream) {
    if (stringCount_ == 0) return;
    std::vector<const TbuzXLSRange*> ranges;
    ranges.reserve(stringCount_);
    ForEachRange(*workbook_, [&](const TbuzXLSRange* range) {
        // Collected in the same order that handed out the SST indexes, so the nth entry is index
        // n.
        if (range->CellType() == 1 && RecOf(range).SSTIndex != -1) ranges.push_back(range);
    });
    Body buckets;
    buckets.U16(8);
    std::size_t entry = 0, handed = 0;
    WriteBiffStringTable(
        ranges.size(),
        [&](WideString& text) {
            const TbuzXLSRange& range = *ranges[handed++];
            ToUtf16(VarToStr(range.Value), text);
            // The text is cut to what a cell holds and recorded with its 1-based row, and with its
            // sheet name only when there is more than one sheet.
            cutTexts_.Cut(text, workbook_->SheetCount() > 1 ? range.Worksheet->Name() : AnsiString(), range.Top + 1);
        },
        [&](std::string_view record) { stream.WriteBuffer(record.data(), Integer(record.size())); },
        [&](std::size_t inRecord) {
            // Every eighth string starts an EXTSST bucket: the stream position plus the offset the
            // table writer passes, then that offset in 16 bits.
            if (entry++ % 8 == 0) buckets.U32(std::uint32_t(stream.Position() + Int64(inRecord))).U16(unsigned(inRecord)).U16(0);
        });
    WriteRecord(stream, 0x00FF, buckets);
}

void TbuzExcelWriter::WriteSheet(TStream& stream, TbuzXLSWorksheet* sheet) {
    const TbuzXLSPageSetup& page = sheet->PageSetup;
    const TbuzDimensions& d = sheet->Dimensions;
    const bool rowsSet = d.Top != -1 && d.Bottom != -1;
    const bool allSet = rowsSet && d.Left != -1 && d.Right != -1;
    // Rounds up: Top 0 and Bottom 99 give (99 + 32) / 32 = 4 blocks, the last holding rows 96-99;
    // a sheet without rows gets none.
    const std::uint32_t blocks = rowsSet ? std::uint32_t((d.Bottom - d.Top + kRowsPerBlock) / kRowsPerBlock) : 0;

    WriteRecord(stream, 0x0809, Body().U16(0x0600).U16(0x0010).U16(3515).U16(1997).U32(0).U32(0));
    const Int64 indexPosition = stream.Position();
    Body index;
    // The row range is written as first row and one past the last, followed by one zeroed slot per
    // block that WriteSheet patches after the rows.
    index.U32(0).U32(rowsSet ? std::uint32_t(d.Top) : 0).U32(rowsSet ? std::uint32_t(d.Bottom + 1) : 0).U32(0);
    index.Zeros(4 * std::size_t(blocks));
    WriteRecord(stream, 0x020B, index);
    WriteRecord(stream, 0x000D, Body().U16(1));
    WriteRecord(stream, 0x000C, Body().U16(100));
    WriteRecord(stream, 0x000F, Body().U16(1));
    WriteRecord(stream, 0x0011, Body().U16(0));
    biff::WriteHex(stream, "10 00 08 00 fc a9 f1 d2 4d 62 50 3f");
    WriteRecord(stream, 0x005F, Body().U16(1));
    WriteRecord(stream, 0x002A, Body().U16(page.PrintHeadings ? 1 : 0));
    WriteRecord(stream, 0x002B, Body().U16(page.PrintGridlines ? 1 : 0));
    WriteRecord(stream, 0x0082, Body().U16(1));
    WriteRecord(stream, 0x0080, Body().Zeros(8));
    WriteRecord(stream, 0x0225, Body().U16(0).U16(kDefaultRowHeight));
    if (sheet->PageBreakCount() > 0) {
        Body breaks;
        breaks.U16(unsigned(sheet->PageBreakCount()));
        for (int i = 0; i < sheet->PageBreakCount(); ++i) breaks.U16(unsigned(sheet->PageBreaks(i))).U16(0).U16(255);
        WriteRecord(stream, 0x001B, breaks);
    }
    WriteRecord(stream, 0x0081, Body().U16(0x04C1));
    for (auto [id, text] : {std::pair{Word(0x0014), HeaderText(page.LeftHeader, page.CenterHeader, page.RightHeader)},
                            {Word(0x0015), HeaderText(page.LeftFooter, page.CenterFooter, page.RightFooter)}}) {
        Body record;
        if (!text.empty()) record.String16(text);
        WriteRecord(stream, id, record);
    }
    WriteRecord(stream, 0x0083, Body().U16(page.CenterHorizontally ? 1 : 0));
    WriteRecord(stream, 0x0084, Body().U16(page.CenterVertically ? 1 : 0));
    WriteRecord(stream, 0x0026, Body().F64(page.LeftMargin));
    WriteRecord(stream, 0x0027, Body().F64(page.RightMargin));
    WriteRecord(stream, 0x0028, Body().F64(page.TopMargin));
    WriteRecord(stream, 0x0029, Body().F64(page.BottomMargin));
    unsigned setupOptions = 0;
    // Each page setting sets one option bit; a first page number other than 1 sets 0x80 so the
    // number is used.
    if (page.Order == 1) setupOptions |= 0x01;
    if (page.Orientation == 0) setupOptions |= 0x02;
    if (page.BlackAndWhite) setupOptions |= 0x08;
    if (page.Draft) setupOptions |= 0x10;
    if (page.PrintNotes) setupOptions |= 0x20;
    if (page.FirstPageNumber != 1) setupOptions |= 0x80;
    WriteRecord(stream, 0x00A1,
                Body().U16(page.PaperSize).U16(unsigned(page.Zoom)).U16(unsigned(page.FirstPageNumber))
                    .U16(unsigned(page.FitToPagesWide)).U16(unsigned(page.FitToPagesTall)).U16(setupOptions)
                    .U16(0).U16(0).F64(page.HeaderMargin).F64(page.FooterMargin).U16(unsigned(page.Copies)));
    WriteRecord(stream, 0x0055, Body().U16(8));
    for (int i = 0; i < sheet->ColCount(); ++i) {
        const TbuzXLSCol* col = sheet->Cols(i);
        WriteRecord(stream, 0x007D, Body().U16(unsigned(col->Index)).U16(unsigned(col->Index)).U16(unsigned(col->Width))
                                        .U16(15).U16(col->Width == 0 ? 3 : 2).U16(2));
    }
    Body dimensions;
    // Rows and columns end one past the last; if any side is unset, the whole body is zeros.
    if (allSet)
        dimensions.U32(std::uint32_t(d.Top)).U32(std::uint32_t(d.Bottom + 1)).U16(unsigned(d.Left)).U16(unsigned(d.Right + 1)).U16(0);
    else
        dimensions.Zeros(14);
    WriteRecord(stream, 0x0200, dimensions);

    std::vector<Cardinal> dbcells;
    if (rowsSet) WriteRowBlocks(stream, sheet, dbcells);
    // Pictures are written before the patch; the stream's end is kept and restored around it.
    WritePictures(stream, sheet);
    if (!dbcells.empty()) {
        const Int64 end = stream.Position();
        Body positions;
        for (Cardinal p : dbcells) positions.U32(p);
        // The block slots start after the 4-byte header and the INDEX body's 16 fixed bytes.
        stream.SetPosition(indexPosition + 4 + 16);
        positions.WriteTo(stream);
        stream.SetPosition(end);
    }

    WriteRecord(stream, 0x023E, Body().U16(0x04B6u | (sheet->Index() == 0 ? 0x0200u : 0u)).U16(0).U16(0).U32(64)
                                    .U16(0).U16(0).U32(0));
    WriteRecord(stream, 0x001D, Body().U8(3).U16(0).U16(0).U16(0).U16(1).U16(0).U16(0).U8(0).U8(0));
    for (int r = 0; r < sheet->RangeCount(); ++r) {
        const TbuzXLSRange* range = sheet->Ranges(r);
        // Single-cell ranges are skipped; each multi-cell range gets its own record.
        if (range->Left == range->Right && range->Top == range->Bottom) continue;
        WriteRecord(stream, 0x00E5, Body().U16(1).U16(unsigned(range->Top)).U16(unsigned(range->Bottom))
                                        .U16(unsigned(range->Left)).U16(unsigned(range->Right)));
    }
    WriteRecord(stream, 0x000A, Body());
}

// Rows in blocks of 32: the block's ROW records, then its cells, then a
// DBCELL giving the way back to the first ROW and to each row's cells.
void TbuzExcelWriter::WriteRowBlocks(TStream& stream, TbuzXLSWorksheet* sheet, std::vector<Cardinal>& dbcells) {
    const TbuzDimensions& d = sheet->Dimensions;
    Body rows, cells;
    std::vector<std::size_t> firstCell;  // per row of the block, its offset in `cells`
    std::vector<const TbuzXLSRange*> covering;
    int scanFrom = 0;  // ranges before it end above the row
    for (Integer row = d.Top; row <= d.Bottom; ++row) {
        while (scanFrom < sheet->RangeCount() && sheet->Ranges(scanFrom)->Top < row - sheet->MaxRangeRows() + 1) ++scanFrom;
        covering.clear();
        for (int i = scanFrom; i < sheet->RangeCount() && sheet->Ranges(i)->Top <= row; ++i)
            if (sheet->Ranges(i)->Bottom >= row) covering.push_back(sheet->Ranges(i));
        // Sorted so each row's cells go out in column order; the row's first column is the
        // leftmost Left and its end is one past the last range's Right.
        std::sort(covering.begin(), covering.end(), [](auto* a, auto* b) { return a->Left < b->Left; });

        const TbuzXLSRow* rowObject = sheet->FindRow(row);
        const unsigned height = rowObject ? unsigned(rowObject->Height) : kDefaultRowHeight;
        // Rows without a row object get the default height and no options; a row object of height
        // 0 adds 0x0020.
        const unsigned options = rowObject ? 0x0140u | (rowObject->Height == 0 ? 0x0020u : 0u) : 0u;
        const unsigned first = covering.empty() ? 0 : unsigned(covering.front()->Left);
        const unsigned last = covering.empty() ? 0 : unsigned(covering.back()->Right + 1);
        const std::size_t rowRecord = rows.Begin(0x0208);
        rows.U16(unsigned(row)).U16(first).U16(last).U16(height).U16(0).U16(0).U16(options).U16(15);
        rows.End(rowRecord);

        // Offset in `cells` where this row's cells start, kept for the DBCELL offsets.
        firstCell.push_back(cells.Size());
        for (const TbuzXLSRange* range : covering) WriteCells(cells, *range, row);

        // Flushes every 32nd row counted from Top, and on the last row: with Top 5 the first block
        // ends at row 36, since (36 - 5) % 32 = 31.
        if ((row - d.Top) % kRowsPerBlock == kRowsPerBlock - 1 || row == d.Bottom) {
            const Int64 blockStart = stream.Position();
            rows.WriteTo(stream);
            const Int64 cellsStart = stream.Position();
            cells.WriteTo(stream);
            const Int64 dbcell = stream.Position();
            // From the end of the first ROW record to the first row's cells,
            // then from each row's cells to the next row's.
            const Int64 firstRowEnd = blockStart + 4 + 16;
            Body offsets;
            // The first field leads from the DBCELL back to the block's first ROW record.
            offsets.U32(std::uint32_t(dbcell - blockStart));
            for (std::size_t i = 0; i < firstCell.size(); ++i)
                offsets.U16(unsigned(i == 0 ? cellsStart + Int64(firstCell[0]) - firstRowEnd
                                            : Int64(firstCell[i] - firstCell[i - 1])));
            WriteRecord(stream, 0x00D7, offsets);
            // Kept relative to the stream's start for the INDEX slots.
            dbcells.push_back(Cardinal(dbcell - streamStart_));
            rows.Clear();
            cells.Clear();
            firstCell.clear();
        }
    }
}

// The range's cells on the row: its value on its first cell of its first
// row, blanks carrying its format over the rest.
void TbuzExcelWriter::WriteCells(Body& cells, const TbuzXLSRange& range, Integer row) {
    const CellRec& rec = RecOf(&range);
    const unsigned xf = unsigned(rec.XFIndex);
    unsigned c = unsigned(range.Left);
    // Only the top row carries the value; on the other rows every column of the range is blank.
    if (range.Top == row) {
        switch (range.CellType()) {
        case 0: {
            const std::size_t at = cells.Begin(0x0203);
            // The value takes the first column and c moves past it, so the blanks start at the
            // next one.
            cells.U16(unsigned(row)).U16(c++).U16(xf).F64(range.Value.AsDouble());
            cells.End(at);
            break;
        }
        case 1:
            // A text cell with no shared string writes no value, and c stays, so the first column
            // is covered by a blank.
            if (rec.SSTIndex != -1) {
                const std::size_t at = cells.Begin(0x00FD);
                cells.U16(unsigned(row)).U16(c++).U16(xf).U32(std::uint32_t(rec.SSTIndex));
                cells.End(at);
            }
            break;
        default: {
            Body formula;
            // The result field is left as 8 zero bytes, followed by the option word, 4 zero bytes,
            // the token count and the tokens.
            formula.U16(unsigned(row)).U16(c++).U16(xf).Zeros(8).U16(1).U32(0).U16(rec.TokenSize);
            formula.Raw(rec.Tokens, rec.TokenSize);
            biff::AppendRecord(cells, 0x0006, formula);
        }
        }
    }
    const unsigned right = unsigned(range.Right);
    // A one-cell range whose value was written has nothing left.
    if (c > right) return;
    // Several blanks share one record: for columns 3 to 5 it holds the row, 3, three XF indexes
    // and 5; a single column gets the one-cell record.
    const std::size_t at = cells.Begin(c < right ? 0x00BE : 0x0201);
    cells.U16(unsigned(row)).U16(c);
    for (unsigned k = c; k <= right; ++k) cells.U16(xf);
    if (c < right) cells.U16(right);
    cells.End(at);
}

namespace {

// The far corner of a scaled picture along one axis: the picture's extent
// plus the near offset, walked over column widths (row heights) from the
// near cell; the offset is in `units` of the cell it ends in.
std::pair<Integer, Integer> ScaledCorner(Integer nearCell, Integer nearOffset, int extent, Integer scale, int units,
                                         const std::function<Integer(Integer)>& size) {
    Integer cell = nearCell;
    // Example: near column 0 at offset 0, extent 150 at 100% and widths of 64 leave 150, 86, 22
    // and then -42 after column 3, so the code steps back to column 2 with offset (-42 + 64) *
    // 1024 / 64 = 352.
    Integer rest = Integer(extent) * scale / 100 + MulDiv(nearOffset, size(nearCell), units);
    while (rest > 0) {
        const Integer s = size(cell);
        // A zero-size cell stops the walk, and the corner is placed at its start with offset 0.
        if (s == 0) break;
        rest -= s;
        ++cell;
    }
    // A rest that ends exactly on a boundary places the corner at the start of the next cell.
    if (rest >= 0) return {cell, 0};
    --cell;
    const Integer s = size(cell);
    return {cell, MulDiv(rest + s, units, s)};
}

// The picture as a metafile picture: the mapping mode and the extent in
// hundredths of a millimetre (16 bits each, and a zero handle), then the
// Windows metafile a metafile canvas makes of it. Spreadsheet programs take
// these bytes, not a placeable metafile.
std::string MetafilePictureOf(TPicture& picture) {
    TMetafile metafile;
    metafile.SetWidth(picture.Width());
    metafile.SetHeight(picture.Height());
    {
        // The canvas is closed when its scope ends, before the metafile's size and bits are read.
        TMetafileCanvas canvas(&metafile, 0);
        canvas.SetCopyMode(cmSrcCopy);
        if (picture.Graphic()) canvas.Draw(0, 0, picture.Graphic());
    }
    // Each extent is held to 0..0x7FFF so it fits the 16-bit field.
    const auto extent = [](int value) { return unsigned(std::clamp(value, 0, 0x7FFF)); };
    Body header;
    header.U16(MM_ANISOTROPIC).U16(extent(metafile.MMWidth())).U16(extent(metafile.MMHeight())).U16(0);
    return std::string(header.View()) + metafile.WindowsMetafileBits();
}

}  // namespace

// OBJ and IMDATA for each picture, its colours from the palette indexes
// the globals took for it.
void TbuzExcelWriter::WritePictures(TStream& stream, TbuzXLSWorksheet* sheet) {
    std::size_t first = 0;
    // Counts the pictures of earlier sheets to find this sheet's first entry in imageRecs_, which
    // WriteGlobals filled in global picture order.
    for (int s = 0; s < sheet->Index(); ++s) first += std::size_t(workbook_->Sheets(s)->Images.Count());
    const auto width = [sheet](Integer col) { return sheet->ColWidthPixels(col); };
    const auto height = [sheet](Integer row) { return sheet->RowHeightPixels(row); };
    const TbuzImages& images = sheet->Images;
    for (int k = 0; k < images.Count(); ++k) {
        TbuzImage& image = *images[k];
        auto [right, rightOffset] = std::pair{image.Right, image.RightOffset};
        auto [bottom, bottomOffset] = std::pair{image.Bottom, image.BottomOffset};
        // A positive scale replaces the stored far corner with one computed from the picture's
        // size, in 1024ths of a column width and 256ths of a row height.
        if (image.ScaleX > 0)
            std::tie(right, rightOffset) =
                ScaledCorner(image.Left, image.LeftOffset, image.Picture->Width(), image.ScaleX, 1024, width);
        if (image.ScaleY > 0)
            std::tie(bottom, bottomOffset) =
                ScaledCorner(image.Top, image.TopOffset, image.Picture->Height(), image.ScaleY, 256, height);
        const ImageRec& colours = imageRecs_[first + std::size_t(k)];
        Body obj;
        // Carries the sheet's picture count and an object id k + 1, so ids run from 1 within each
        // sheet.
        obj.U32(std::uint32_t(images.Count())).U16(8).U16(unsigned(k + 1)).U16(0x0614);
        obj.U16(unsigned(image.Left)).U16(unsigned(image.LeftOffset)).U16(unsigned(image.Top)).U16(unsigned(image.TopOffset));
        obj.U16(unsigned(right)).U16(unsigned(rightOffset)).U16(unsigned(bottom)).U16(unsigned(bottomOffset));
        obj.U16(0).Zeros(6);
        obj.U8(unsigned(colours.background)).U8(unsigned(colours.foreground)).U8(1).U8(0);
        obj.U8(unsigned(colours.border)).U8(image.BorderLineStyle).U8(image.BorderWeight).U8(0);
        obj.U16(0).U16(2).Zeros(14);
        WriteRecord(stream, 0x005D, obj);
        const std::string metafile = MetafilePictureOf(*image.Picture);
        Body imdata;
        // The picture's bytes follow their length as a 32-bit count.
        imdata.U16(2).U16(1).U32(std::uint32_t(metafile.size())).Raw(metafile.data(), metafile.size());
        WriteRecord(stream, 0x007F, imdata);
    }
}

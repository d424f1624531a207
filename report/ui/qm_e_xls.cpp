// The spreadsheet filter: page selection, the grid of boundaries each page
// is laid out on, the cells and pictures, and the workbook saved at the end.
#include "report/ui/qm_e_xls.h"

#include <algorithm>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/writeinplace.h"
#include "platform/win/shellapi.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_failurewords.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_utils.h"
#include "report/ui/qm_buzexcel.h"
#include "report/ui/qm_buzwriters.h"
#include "report/ui/qm_e_xlsform.h"

SERVIORA_REGISTER_CLASS(TQmXLSExport);

namespace {

double PixelsToInches(int pixels) {
    // Negative pixel counts count as zero, and inches are rounded to two decimals. At 96 pixels
    // per inch, 150 pixels is 1.5625, which becomes 1.56.
    const double inches = double(std::max(pixels, 0)) / GetScreenPixelsPerInch();
    return double(Round(inches * 100)) / 100;
}

// The first boundary within `precision` of `pos`, else a new one.
template <class B>
B* FindOrAdd(std::vector<std::unique_ptr<B>>& list, int pos, int precision) {
    // Returns the first match within the precision, not the nearest one. New boundaries are
    // appended unsorted, so callers sort afterwards. With precision 2 and a boundary at 100,
    // positions 98 to 102 all map to it.
    for (auto& b : list)
        if (std::abs(b->Pos - pos) <= precision) return b.get();
    list.push_back(std::make_unique<B>());
    list.back()->Pos = pos;
    return list.back().get();
}

template <class B>
void SortByPos(std::vector<std::unique_ptr<B>>& list) {
    // A stable sort keeps the insertion order of equal positions.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Pos < b->Pos; });
}

// Boundaries of one record: left, top, right, bottom.
struct CellRec {
    TCol* left;
    TRow* top;
    TCol* right;
    TRow* bottom;
};

bool Inside(const CellRec& inner, const CellRec& outer) {
    // Containment is inclusive, so two records with the same four boundaries each count as inside
    // the other.
    return inner.left->Pos >= outer.left->Pos && inner.top->Pos >= outer.top->Pos &&
           inner.right->Pos <= outer.right->Pos && inner.bottom->Pos <= outer.bottom->Pos;
}

// Maps pen styles to the file's line codes. Clear and inside-frame give none, and any other style
// keeps the border's existing value.
Byte LineStyleOf(TPenStyle style, Byte unchanged) {
    switch (style) {
    case psSolid: return 1;
    case psDash: return 3;
    case psDot: return 4;
    case psDashDot: return 9;
    case psDashDotDot: return 11;
    case psClear:
    case psInsideFrame: return 0;
    default: return unchanged;
    }
}

}  // namespace

// Fills list with page numbers as strings in the order written, keeping duplicates.
void ParseExportPages(const AnsiString& pages, int pageCount, int currentPage, TStrings* list) {
    list->Clear();
    // CURPAGE, matched exactly and with case, selects only the current page.
    if (pages == "CURPAGE") {
        list->Add(IntToStr(currentPage));
        return;
    }
    AnsiString text = StringReplace(pages, " ", "", rfReplaceAll);
    // Empty text leaves the list empty, which the filter takes to mean all pages.
    if (text.empty()) return;
    // A trailing dash runs to the last page, and the added comma flushes the final number. With 12
    // pages, "3-" becomes "3-12,", and "1-3,7" gives 1, 2, 3, 7.
    if (text.back() == '-') text += IntToStr(pageCount);
    text += ',';
    auto number = [&](const AnsiString& digits) {
        int value = 0;
        // Any empty or non-digit piece raises the page-setting error quoting the original text.
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            !TryStrToInt(digits, value))
            throw EQmExportError("Page Number Setting Error! \"" + pages + "\"");
        return value;
    };
    AnsiString digits;
    int start = -1;
    for (char c : text) {
        if (c == '-') {
            start = number(digits);
            digits.clear();
        } else if (c == ',') {
            const int n = number(digits);
            digits.clear();
            // A range whose start exceeds its end adds nothing, so "5-3" yields no pages.
            if (start >= 0) {
                for (int page = start; page <= n; ++page) list->Add(IntToStr(page));
                start = -1;
            } else {
                list->Add(IntToStr(n));
            }
        } else {
            digits += c;
        }
    }
}

bool CheckPageListText(AnsiString& text) {
    // The text is trimmed in place, and empty text is accepted. A first character outside 1–9 is
    // refused at once; any other character besides digits, commas and dashes shows the error box
    // and is refused.
    text = Trim(text);
    if (text.empty()) return true;
    if (text[0] < '1' || text[0] > '9') return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == ',' || c == '-')) {
            Application->MessageBox("Page Number Setting Error!", LoadReportString(47437).c_str(), MB_ICONERROR);
            return false;
        }
    return true;
}

TQmXLSExport::TQmXLSExport(TComponent* owner) : TQmMainExportFilter(owner) {
    // Sets spreadsheet defaults: pictures as BMP, rotated memos as text, and registration under
    // the .xls file filter.
    SetExportImageFormat(ifBMP);
    SetIsXLSFilter(true);
    ExportRotatedAsText = true;
    RegisterExportFilter(this, LoadReportString(47219) + " (*.xls)", "*.xls");
}

TQmXLSExport::~TQmXLSExport() = default;

Word TQmXLSExport::ShowModal() {
    // With the dialog off, returns mrOk without showing anything. Otherwise the settings are
    // copied back only when the form closes with OK.
    if (!ShowDialog()) return mrOk;
    const std::unique_ptr<TQmXLSExportForm> form(TQmXLSExportForm::Create(nullptr));
    form->LoadFrom(this);
    const int result = form->ShowModal();
    if (result == mrOk) form->StoreInto(this);
    return Word(result);
}

void TQmXLSExport::OnBeginDoc() {
    auto pages = std::make_unique<TStringList>();
    // The current page comes from the report's end pages, or is 1 when there is no report.
    ParseExportPages(exportPages_, PageCount, Report ? Report->EndPages()->CurPageNo : 1, pages.get());
    // A list naming none of the report's pages would make a workbook with
    // no sheet, which no reader opens.
    bool namesAPage = pages->Count() == 0;
    // An empty list passes; otherwise at least one entry must lie in 1..PageCount. With 5 pages,
    // "7-9" fails and "4-9" passes.
    for (int i = 0; i < pages->Count() && !namesAPage; ++i) {
        const int page = StrToIntDef(pages->Strings(i), 0);
        namesAPage = page >= 1 && page <= PageCount;
    }
    if (!namesAPage) throw EQmExportError("Page Number Setting Error! \"" + exportPages_ + "\"");
    if (Report) Report->SetTerminated(false);
    // The caller's OnAfterExport is parked and replaced by AfterExport. ownAfterExport_ records
    // the swap so that DropWorkbook restores the handler once.
    SavedAfterExport = std::move(OnAfterExport);
    OnAfterExport = [this](const AnsiString& fileName) { AfterExport(fileName); };
    ownAfterExport_ = true;
    TQmMainExportFilter::OnBeginDoc();
    RowOffset = 0;
    PageInSheet = 0;
    SheetCount = 0;
    PageList = std::move(pages);
    Cols.clear();
    Rows.clear();
    Workbook = std::make_unique<TbuzXLSWorkbook>();
    Workbook->Clear();
}

void TQmXLSExport::OnEndDoc() {
    Cols.clear();
    Rows.clear();
    // The workbook outlives the end of the document; AfterExport saves it and drops it.
    PageList.reset();
    TQmMainExportFilter::OnEndDoc();
}

// A failed export discards the workbook and restores the caller's handler.
void TQmXLSExport::OnExportFailed() { DropWorkbook(); }

void TQmXLSExport::DropWorkbook() {
    Workbook.reset();
    if (!ownAfterExport_) return;
    ownAfterExport_ = false;
    OnAfterExport = std::move(SavedAfterExport);
    SavedAfterExport = nullptr;
}

void TQmXLSExport::AfterExport(const AnsiString& fileName) {
    // Restore runs DropWorkbook on every exit from this function, including exceptions, so the
    // caller's handler is back in place afterwards.
    struct Restore {
        TQmXLSExport* filter;
        ~Restore() { filter->DropWorkbook(); }
    } restore{this};
    bool saved = true;
    if (Workbook) {
        TellingTheClerk(
            [&] {
                // The HTML set needs a new folder for its pages, which no
                // write in place can give: where no new file may be made,
                // the clerk is told so at once, never asked what cannot be
                // done.
                if (SameText(ExtractFileExt(fileName), ".xls"))
                    saved = SaveOfferingToWriteInPlace(fileName, [&] { TbuzExcelWriter().Save(Workbook.get(), fileName); });
                else
                    TbuzHTMLWriter().Save(Workbook.get(), fileName);
            },
            [&](const AnsiString& reason) { return ExportFailedWords(fileName, reason); });
        // The workbook is released before the file is opened or the parked handler runs.
        Workbook.reset();
    }
    // The file is opened with its associated program only when the save went through and
    // ShowAfterExport is set.
    if (saved && showAfterExport_) ShellExecute(0, "open", fileName.c_str(), "", "", SW_SHOWNORMAL);
    // The caller's original handler still runs after this one.
    if (SavedAfterExport) SavedAfterExport(fileName);
}

TbuzXLSWorksheet* TQmXLSExport::ChooseSheet(TQmEndPage* page) {
    // The last sheet keeps taking pages until PageInSheet returns to 0; only then is a new sheet
    // started.
    if (PageInSheet != 0) return Workbook->Sheets(Workbook->SheetCount() - 1);
    TbuzXLSWorksheet* sheet = Workbook->AddSheet();
    TbuzXLSPageSetup& setup = sheet->PageSetup;
    if (page->PaperSize < 66) {
        setup.PaperSize = Byte(page->PaperSize);
        setup.FitToPagesWide = 1;
        setup.FitToPagesTall = 1;
    }
    setup.Orientation = page->Orientation == 1 ? 1 : 0;
    setup.LeftMargin = std::max(0.0, PixelsToInches(page->GetspMargin(0)) - 0.18);
    setup.TopMargin = PixelsToInches(page->GetspMargin(1));
    setup.RightMargin = std::max(0.0, PixelsToInches(page->GetspMargin(2)) - 0.18);
    setup.BottomMargin = PixelsToInches(page->GetspMargin(3));
    setup.HeaderMargin = 0;
    setup.FooterMargin = 0;
    ++SheetCount;
    // Sheets are named from a running count, so they read Sheet1, Sheet2 and so on.
    sheet->SetName(Format("Sheet%d", {SheetCount}));
    // Column widths come from the current page's boundaries and are set only when the sheet is
    // created.
    for (int k = 0; k < int(Cols.size()); ++k) {
        const int width = k == 0 ? Cols[0]->Pos : Cols[std::size_t(k)]->Pos - Cols[std::size_t(k - 1)]->Pos - 2;
        sheet->GetCol(k)->SetWidthInches(PixelsToInches(width));
    }
    return sheet;
}

void TQmXLSExport::WritePage(TQmEndPage* page) {
    // Pages missing from the list are skipped; the +1 is needed because PageNo is zero-based. An
    // absent or empty list exports every page.
    if (PageList && PageList->Count() > 0 && PageList->IndexOf(IntToStr(PageNo + 1)) < 0) return;
    const int precision = exportPrecision_;
    std::vector<CellRec> cells;
    cells.reserve(DataRecs.size());
    for (const auto& rec : DataRecs) {
        // Messages are pumped for each record while long pages are processed.
        Application->ProcessMessages();
        // Each record snaps its four edges to shared boundaries, merging edges that lie within the
        // precision.
        cells.push_back(CellRec{FindOrAdd(Cols, rec->Left, precision), FindOrAdd(Rows, rec->Top, precision),
                                FindOrAdd(Cols, rec->Left + rec->Width, precision),
                                FindOrAdd(Rows, rec->Top + rec->Height, precision)});
    }
    SortByPos(Cols);
    SortByPos(Rows);
    // Columns are shifted so that none is negative; rows are not shifted.
    if (!Cols.empty() && Cols[0]->Pos < 0) {
        const int shift = -Cols[0]->Pos;
        for (auto& col : Cols) col->Pos += shift;
    }

    TbuzXLSWorksheet* sheet = ChooseSheet(page);
    // Column indices restart at 0 on each page, while row indices continue after the earlier pages
    // on the same sheet through RowOffset.
    for (std::size_t i = 0; i < Cols.size(); ++i) Cols[i]->Index = int(i);
    for (std::size_t i = 0; i < Rows.size(); ++i) Rows[i]->Index = int(i) + RowOffset;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        // Row heights are the gaps between consecutive boundaries, and the first row runs from 0
        // to the first boundary.
        const int height = i == 0 ? Rows[0]->Pos : Rows[i]->Pos - Rows[i - 1]->Pos;
        sheet->GetRow(Rows[i]->Index)->SetHeightInches(PixelsToInches(height));
    }
    // Pages stack down one sheet up to PagesOfSheet, with a break after each one except the last.
    // With PagesOfSheet 3, pages 1 and 2 add breaks and page 3 resets the count, so the next page
    // opens a new sheet.
    if (++PageInSheet < pagesOfSheet_) {
        RowOffset += int(Rows.size());
        sheet->AddPageBreak(RowOffset);
    } else {
        PageInSheet = 0;
        RowOffset = 0;
    }

    for (std::size_t i = 0; i < DataRecs.size(); ++i) {
        Application->ProcessMessages();
        bool covers = false;
        // A record is skipped when any later record lies within its boundaries, so the later
        // object takes the cells.
        for (std::size_t j = i + 1; j < DataRecs.size() && !covers; ++j) covers = Inside(cells[j], cells[i]);
        if (covers) continue;
        const CellRec& c = cells[i];
        const int cell[4] = {c.left->Index, c.top->Index, c.right->Index, c.bottom->Index};
        if (DataRecs[i]->IsPicture)
            WritePicture(sheet, *DataRecs[i], cell);
        else
            WriteText(sheet, *DataRecs[i], cell);
    }
    // The grid is rebuilt for every page.
    Cols.clear();
    Rows.clear();
}

void TQmXLSExport::WriteText(TbuzXLSWorksheet* sheet, const TQmEFDataRec& rec, const int cell[4]) {
    const auto* memo = static_cast<const TQmCustomMemoView*>(rec.Obj);
    // An object no wider (higher) than the precision has one boundary on
    // both sides; it still takes its one cell.
    TbuzXLSRange* range = sheet->GetRange(cell[0] + 1, cell[1] + 1, std::max(cell[2], cell[0] + 1),
                                          std::max(cell[3], cell[1] + 1));
    AnsiString text;
    for (int i = 0; i < memo->Memo->Count(); ++i) {
        if (i > 0) text += buzCRLF;
        text += memo->Memo->Strings(i);
    }
    // Every \x01 character is removed from the joined lines.
    text.erase(std::remove(text.begin(), text.end(), '\x01'), text.end());
    // Empty text is written as a single space with wrapping off.
    if (text.empty() || text == buzCRLF) {
        range->SetValue(Variant(AnsiString(" ")));
        range->WrapText = false;
    } else {
        // One trailing line break is dropped, and each "m~2|" becomes the square-metre sign.
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, buzCRLF) == 0) text.resize(text.size() - 2);
        text = StringReplace(text, "m~2|", "㎡", rfReplaceAll);
        range->SetValue(Variant(text));
        double number = 0;
        // An object flagged ExportAsNumber stores a number when the text parses as one and keeps
        // the string otherwise. Wrapping is on only for multi-line text.
        if (memo->Flag(QmFlag::ExportAsNumber) && TryStrToFloat(text, number)) range->SetValue(Variant(number));
        range->WrapText = text.find('\n') != AnsiString::npos;
    }
    range->Font.Assign(memo->Font());
    if (ExportFrames()) {
        static constexpr int borderOf[4] = {3, 5, 4, 2};  // left, top, right, bottom
        // Only visible sides are written, each with weight 1 and the frame's colour.
        for (int side = qmfsLeft; side <= qmfsBottom; ++side) {
            const TQmFrameLine* frame = memo->Frame(side);
            if (!frame->Visible()) continue;
            TbuzXLSBorder& border = range->Borders[borderOf[side]];
            border.LineStyle = LineStyleOf(frame->Style(), border.LineStyle);
            border.Color = frame->Color();
            border.Weight = 1;
        }
    }
    // A fill is written only for a real colour other than white, as a solid pattern over white.
    if (memo->FillColor != QmNoColor && memo->FillColor != TColor(0xFFFFFF)) {
        range->ForegroundColor = memo->FillColor;
        range->BackgroundColor = TColor(0xFFFFFF);
        range->FillPattern = fpSolid;
    }
    range->Rotation = memo->RotationType == qmrt90 ? 90 : memo->RotationType == qmrt270 ? 180 : 0;
    // Top, centre and bottom are the file's 0, 1 and 2 already.
    range->VerticalAlignment = Byte(memo->VAlign);
    static constexpr Byte horizontal[] = {1, 2, 3, 5};  // left, centre, right, justified
    // HAlign indexes the table directly, so it must be 0 to 3.
    range->HorizontalAlignment = horizontal[memo->HAlign];
}

void TQmXLSExport::WritePicture(TbuzXLSWorksheet* sheet, TQmEFDataRec& rec, const int cell[4]) {
    // Nothing is placed when images are off or the record has no bitmap, as happens when images
    // were off at render time.
    if (!ExportImages() || !rec.Bitmap) return;
    const std::unique_ptr<TPicture> picture(new TPicture);
    BitmapToGraphic(rec.Bitmap.get(), ExportImageFormat(), JPEGQuality(), picture.get());
    // The picture spans from the record's start cell to one past its end indices, and the bitmap
    // is freed once placed.
    sheet->AddImage(cell[0] + 1, cell[1] + 1, cell[2] + 1, cell[3] + 1, picture.get(), true);
    rec.Bitmap.reset();
}

void TQmXLSExport::Published(TPublished<TQmXLSExport>& p) {
    p.Property("PixelFormat", &TQmXLSExport::PixelFormat, &TQmXLSExport::SetPixelFormat);
    p.Property("ExportPrecision", &TQmXLSExport::ExportPrecision, &TQmXLSExport::SetExportPrecision);
    p.Property("ExportPages", &TQmXLSExport::ExportPages, &TQmXLSExport::SetExportPages);
    p.Property("ShowAfterExport", &TQmXLSExport::ShowAfterExport, &TQmXLSExport::SetShowAfterExport);
    p.Property("PagesOfSheet", &TQmXLSExport::PagesOfSheet, &TQmXLSExport::SetPagesOfSheet);
}

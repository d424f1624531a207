// The main export filter: the page walk that makes one record per report
// object, the text runs, the rendered pictures and their conversion.
#include "report/ui/qm_e_main.h"

#include "platform/gdi/wingdi.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/graphics.h"
#include "platform/ui/jpegimage.h"
#include "platform/win/winpaint.h"
#include "report/core/qm_calcmemoview.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_structureviews.h"

namespace {

// Scaled coordinates go through Round before conversion instead of being truncated.
int RoundToInt(double value) { return static_cast<int>(Round(value)); }

// Restores an object's drawing offsets when it goes out of scope, after
// clearing them: records are made at the object's own position.
class ZeroOffsets {
public:
    explicit ZeroOffsets(TQmView* view) : view_(view), x_(view->OffsetX), y_(view->OffsetY) {
        view->OffsetX = 0;
        view->OffsetY = 0;
    }
    ~ZeroOffsets() {
        view_->OffsetX = x_;
        view_->OffsetY = y_;
    }
    ZeroOffsets(const ZeroOffsets&) = delete;
    ZeroOffsets& operator=(const ZeroOffsets&) = delete;

private:
    TQmView* view_;
    Integer x_, y_;
};

// Only these two classes, not their descendants, export as text.
bool IsTextClass(const TQmView* view) {
    const AnsiString name = view->ClassName();
    return name == TQmMemoView::StaticClass()->ClassName() || name == TQmCalcMemoView::StaticClass()->ClassName();
}

}  // namespace

AnsiString ReplaceAllNoCase(const AnsiString& s, const AnsiString& oldPattern, const AnsiString& newPattern) {
    // Replaces every occurrence and ignores case when matching.
    return StringReplace(s, oldPattern, newPattern, rfReplaceAll | rfIgnoreCase);
}

void GetTextExtent(TFont* font, const AnsiString& text, SIZE& size) {
    // The size is zeroed first. The text is measured on the screen DC with the font selected, and
    // the previous object is put back before the DC is released.
    size = SIZE{0, 0};
    HDC dc = GetDC(0);
    const HGDIOBJ old = SelectObject(dc, font->Handle());
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
}

TQmMainExportFilter::TQmMainExportFilter(TComponent* owner) : TQmExportFilter(owner) { SetShowDialog(true); }

void TQmMainExportFilter::BeforeDestruction() {
    UnregisterExportFilter(this);
    TQmExportFilter::BeforeDestruction();
}

void TQmMainExportFilter::OnBeginDoc() {
    // Each document starts with no records, a fresh name list and page counter 0. Name indices
    // then hold across all of its pages.
    DataRecs.clear();
    ObjectNames = std::make_unique<TStringList>();
    PageNo = 0;
}

void TQmMainExportFilter::OnEndDoc() {
    ClearDataRecs();
    ObjectNames.reset();
}

// Records live for one page only.
void TQmMainExportFilter::OnBeginPage() { ClearDataRecs(); }

// PageNo advances only after a page is written, so WritePage sees the zero-based index of the
// current page.
void TQmMainExportFilter::OnEndPage() { ++PageNo; }

void TQmMainExportFilter::ClearDataRecs() {
    CurDataRec = nullptr;
    DataRecs.clear();
}

void TQmMainExportFilter::OnExportPage(TQmEndPage* page) {
    PageWidth = RoundToInt(page->PageInfo.ScreenWidth * scaleX_);
    PageHeight = RoundToInt(page->PageInfo.ScreenHeight * scaleY_);
    if (TQmReportPage* objects = page->Page()) {
        for (TQmView* view : objects->GetObjects()) {
            // Bands and subreport containers are skipped; only their contents produce records.
            if (view->IsBand || view->InheritsFrom(TQmSubReportView::StaticClass())) continue;
            auto rec = std::make_unique<TQmEFDataRec>();
            rec->Obj = view;
            // Each distinct name gets one index for the whole document, and a repeated name reuses
            // its earlier entry.
            int index = ObjectNames->IndexOf(view->Name());
            if (index < 0) index = ObjectNames->Add(view->Name());
            rec->NameIndex = index;
            rec->Left = RoundToInt(view->GetspBound(0) * scaleX_);
            rec->Top = RoundToInt(view->GetspBound(1) * scaleY_);
            rec->Width = RoundToInt(view->GetspBound(2) * scaleX_);
            rec->Height = RoundToInt(view->GetspBound(3) * scaleY_);
            auto* memo = dynamic_cast<TQmCustomMemoView*>(view);
            // Exactly memo or calculated-memo objects become text, unless they are rotated and
            // rotated text export is off. Everything else becomes a picture.
            if (memo && IsTextClass(view) && (memo->RotationType == qmrtNone || ExportRotatedAsText))
                AddTextRecord(*rec);
            else
                RenderPicture(*rec);
            // Moving the unique_ptr keeps the record's address, so CurDataRec set in AddTextRecord
            // stays valid until it is cleared below.
            DataRecs.push_back(std::move(rec));
        }
    }
    CurDataRec = nullptr;
    WritePage(page);
}

void TQmMainExportFilter::AddTextRecord(TQmEFDataRec& rec) {
    auto* memo = static_cast<TQmCustomMemoView*>(rec.Obj);
    // Text records are one unit wider than their scaled bounds.
    rec.Width += 1;
    SIZE size;
    GetTextExtent(memo->Font(), memo->Memo->Text(), size);
    rec.TextWidth = size.cx;
    // Offsets are cleared for ExportData and restored on return. CurDataRec is set first, so runs
    // reported through OnText land on this record.
    const ZeroOffsets zero(memo);
    CurDataRec = &rec;
    memo->ExportData();
}

void TQmMainExportFilter::RenderPicture(TQmEFDataRec& rec) {
    // The record is marked as a picture even when images are off, so it still takes its cells but
    // carries no bitmap.
    rec.IsPicture = true;
    if (!exportImages_) return;
    TQmView* view = rec.Obj;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pixelFormat_);
    // The bitmap is one pixel larger than the scaled bounds because the view is then drawn into
    // bounds from 0 to Width-1.
    bitmap->SetWidth(RoundToInt(view->GetspBound(2) * scaleX_ + 1.0));
    bitmap->SetHeight(RoundToInt(view->GetspBound(3) * scaleY_ + 1.0));
    // The object lies on the paper: what it leaves clear shows white.
    bitmap->Canvas()->Brush()->SetColor(clWhite);
    bitmap->Canvas()->FillRect(TRect(0, 0, bitmap->Width(), bitmap->Height()));
    const ZeroOffsets zero(view);
    const Integer left = view->GetspBound(0), top = view->GetspBound(1);
    const Integer width = view->GetspBound(2), height = view->GetspBound(3);
    // The view is drawn at the bitmap's origin. Its own bounds are saved and restored even when
    // Draw throws, and ZeroOffsets puts the offsets back on either path.
    view->SetspBounds(0, 0, bitmap->Width() - 1, bitmap->Height() - 1);
    try {
        view->Draw(bitmap->Canvas());
    } catch (...) {
        view->SetspBounds(left, top, width, height);
        throw;
    }
    view->SetspBounds(left, top, width, height);
    rec.Bitmap = std::move(bitmap);
}

void TQmMainExportFilter::OnText(const TRect& /*drawRect*/, int x, int y, const AnsiString& text, TQmView* view) {
    // Text that arrives with no current record is dropped.
    if (!CurDataRec) return;
    TQmEFTextRec run;
    run.X = x;
    run.Y = y;
    run.Text = text;
    SIZE size;
    // The run is measured with the record object's font, falling back to the reporting view. A
    // non-memo gets a 0 by 0 size.
    auto* memo = dynamic_cast<TQmCustomMemoView*>(CurDataRec->Obj ? CurDataRec->Obj : view);
    if (memo) GetTextExtent(memo->Font(), text, size);
    else size = SIZE{0, 0};
    run.Width = size.cx;
    run.Height = size.cy;
    CurDataRec->TextRuns.push_back(std::move(run));
}

void TQmMainExportFilter::BitmapToGraphic(TBitmap* bitmap, TQmEFImageFormat format, int /*quality*/,
                                          TPicture* picture) {
    // The bitmap's pixel format is changed in place before conversion.
    bitmap->SetPixelFormat(pixelFormat_);
    // BMP is copied unchanged; any other format goes through JPEG. The compression quality comes
    // from jpegQuality_ and is set only for ifJPG.
    if (format == ifBMP) {
        picture->Assign(bitmap);
        return;
    }
    const std::unique_ptr<TJPEGImage> jpeg(new TJPEGImage);
    if (format == ifJPG) jpeg->SetCompressionQuality(jpegQuality_);
    jpeg->Assign(bitmap);
    picture->Assign(jpeg.get());
}

void TQmMainExportFilter::Published(TPublished<TQmMainExportFilter>& p) {
    p.Property("ScaleX", &TQmMainExportFilter::ScaleX, &TQmMainExportFilter::SetScaleX);
    p.Property("ScaleY", &TQmMainExportFilter::ScaleY, &TQmMainExportFilter::SetScaleY);
    p.Property("ExportFrames", &TQmMainExportFilter::ExportFrames, &TQmMainExportFilter::SetExportFrames).Default(true);
    p.Property("ExportImages", &TQmMainExportFilter::ExportImages, &TQmMainExportFilter::SetExportImages).Default(true);
    p.Property("JPEGQuality", &TQmMainExportFilter::JPEGQuality, &TQmMainExportFilter::SetJPEGQuality).Default(100);
    p.Property("ExportImageFormat", &TQmMainExportFilter::ExportImageFormat,
               &TQmMainExportFilter::SetExportImageFormat);
}

// Bands on a designer's canvas: their look, their context menu and the
// region they cover.
#include <algorithm>

#include "platform/gdi/wingdi.h"
#include "platform/rtl/sysutils.h"
#include "report/core/qm_band.h"
#include "report/core/qm_design.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_pictures.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"

// Read by both Draw and GetClipRgn, so a band's painted title strip and its clip region always
// agree on where the strip lies.
bool QmBandTitlesOutside = false;

namespace {

// The strip that holds a band's title outside it, in pixels.
constexpr int kTitleStrip = 18;

// A pale checker pattern of 8 by 8 pixels.
std::unique_ptr<TBitmap> DesignPattern() {
    // A new bitmap is made for each band drawn; Draw keeps it alive until the brush built from it
    // has been deleted.
    std::unique_ptr<TBitmap> pattern(TBitmap::Create());
    pattern->SetSize(8, 8);
    // Pixels whose x + y is odd take the darker shade, so neighbours alternate: (0,0) light, (1,0)
    // dark, (1,1) light.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern->Canvas()->SetPixels(x, y, (x + y) % 2 ? TColor(0xF4F4F4) : TColor(0xFFFFFF));
    return pattern;
}

// The data-source sign before a data band's source name: a small stack of
// discs, drawn in place of a bitmap resource.
void DrawSourceSign(TCanvas* canvas, int x, int y) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clYellow);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(clOlive);
    // The discs are drawn from the bottom one (offset 6) up to the top one (offset 0), so each
    // overlaps the one below it. The whole sign is 12 pixels wide and 12 tall.
    for (int disc = 2; disc >= 0; --disc) canvas->Ellipse(x, y + disc * 3, x + 12, y + disc * 3 + 6);
}

bool IsDataBandType(TQmBandType type) { return type == qmbtMasterData || type == qmbtDetailData; }

// Template sizes are kept in thousandths of a millimetre. This converts them to screen pixels and
// rounds the result for the canvas.
Integer Pixels(Integer thousandths) { return static_cast<Integer>(Round(FromInternalUnits(thousandths, qmutScreenPixels))); }

}  // namespace

void TQmCustomBandView::Draw(TCanvas* canvas) {
    // The band is first stretched across the printable extent of its page. A cross band runs down
    // the paper height less Margins[1] and Margins[3]. Any other band runs across the paper width
    // less Margins[0] and Margins[2]. The bounds are set before the drawing below, so the drawing
    // works on the fitted rectangle.
    if (auto* page = dynamic_cast<TQmReportPage*>(ParentPage())) {
        if (IsCrossBand) {
            SetspBound(1, 0);
            SetspBound(3, Pixels(page->PaperHeight * 100 - page->Margins[1] - page->Margins[3]));
        } else {
            SetspBound(0, 0);
            SetspBound(2, Pixels(page->PaperWidth * 100 - page->Margins[0] - page->Margins[2]));
        }
    }
    AlignToBand();
    BeginDraw(canvas);
    const TRect band(DrawRect.left, DrawRect.top, DrawRect.right, DrawRect.bottom);
    const auto* page = dynamic_cast<TQmReportPage*>(ParentPage());
    const bool overPicture = page && page->BackPicture()->Graphic() && !page->BackPicture()->Graphic()->Empty();
    {
        const std::unique_ptr<TBitmap> pattern = DesignPattern();
        // The brush is selected into the canvas's device context directly. The previous object is
        // then put back before the brush is deleted, so the context never keeps a deleted brush.
        HBRUSH brush = CreatePatternBrush(pattern->Handle());
        HDC dc = canvas->Handle();
        const HGDIOBJ old = SelectObject(dc, brush);
        // Over a background picture the pattern only darkens it.
        PatBlt(dc, band.left, band.top, band.right - band.left, band.bottom - band.top, overPicture ? 0x00A000C9 : PATCOPY);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
    SelectDesignFont(canvas, GB2312_CHARSET);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(TColor(0xFF8080));
    canvas->Rectangle(band.left, band.top, band.right, band.bottom);
    // Column outlines are drawn only for data bands with more than one column. Column n starts at
    // n × (ColumnGap + ColumnWidth) + ColumnOffset. For example, gap 5000, width 60000 and offset
    // 0 put column 1 at 65000 thousandths before the conversion to pixels.
    if (IsDataBandType(BandType) && Columns > 1) {
        canvas->Pen()->SetStyle(psDot);
        canvas->Pen()->SetColor(clBlack);
        for (Integer column = 0; column < Columns; ++column) {
            const Integer left = band.left + Pixels(column * (ColumnGap + ColumnWidth) + ColumnOffset);
            canvas->Rectangle(left, band.top, left + Pixels(ColumnWidth), band.bottom);
        }
        canvas->Pen()->SetStyle(psSolid);
    }
    // The title is the kind's resource string, found by adding BandType to qmsBandNames, then a
    // colon and the band's name.
    const AnsiString title = LoadReportString(qmsBandNames + BandType) + ":" + Name();
    TRect strip = band;
    // With titles outside, the strip is kTitleStrip pixels deep. It lies left of a cross band and
    // above any other band. Otherwise the title is written inside the band.
    if (QmBandTitlesOutside) {
        strip = IsCrossBand ? TRect(band.left - kTitleStrip, band.top, band.left, band.bottom)
                            : TRect(band.left, band.top - kTitleStrip, band.right, band.top);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBtnFace);
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->Rectangle(strip.left, strip.top, strip.right, strip.bottom);
        canvas->Brush()->SetStyle(bsClear);
    }
    if (IsCrossBand) {
        // A cross band's title is written near the bottom of its strip with a font made by
        // CreateAngleFont at 90. The font is selected, used and deleted within this block.
        HFONT turned = CreateAngleFont(canvas->Font(), 90, 0);
        HDC dc = canvas->Handle();
        const HGDIOBJ old = SelectObject(dc, turned);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, strip.left + 2, strip.bottom - 14, title.c_str(), static_cast<int>(title.size()));
        SelectObject(dc, old);
        DeleteObject(turned);
    } else {
        canvas->TextOut(strip.left + (QmBandTitlesOutside ? 2 : static_cast<int>(Round(14 * ScaleX))),
                        strip.top + (QmBandTitlesOutside ? 2 : static_cast<int>(Round(2 * ScaleY))), title);
    }
    // The data band's source name is right-aligned in the strip, 4 pixels from its edge. The
    // source sign is drawn 16 pixels to its left.
    if (IsDataBandType(BandType) && !DataSetName().empty()) {
        const int width = canvas->TextWidth(DataSetName());
        const int x = strip.right - width - 4, y = strip.top + 2;
        canvas->TextOut(x, y, DataSetName());
        DrawSourceSign(canvas, x - 16, y);
    }
    EndDraw();
}

// Each menu item toggles one bit. Flag items use Flag and SetFlag on the object's option word, and
// keep items use KeepFlag and SetKeepFlag on BandFlags. The numbers in each list are compared with
// BandType, so a kind gets an item only when its value appears in that list.
void TQmCustomBandView::DefinePopupMenu(TPopupMenu* menu) {
    using Types = std::initializer_list<int>;
    const auto any = [this](Types types) { return std::find(types.begin(), types.end(), BandType) != types.end(); };
    const auto flag = [&](const AnsiString& caption, Cardinal bit) {
        AddCheckMenuItem(menu, caption, Flag(bit), [this, bit](bool on) { SetFlag(bit, on); });
    };
    const auto keep = [&](const AnsiString& caption, Cardinal bit) {
        AddCheckMenuItem(menu, caption, KeepFlag(bit), [this, bit](bool on) { SetKeepFlag(bit, on); });
    };
    AddMenuSeparator(menu);
    if (any({0, 1, 5, 6, 7, 11})) flag("NewPageAfter", QmBandFlag::NewPageAfter);
    if (any({6, 7})) flag("PrintIfSubsetEmpty", QmBandFlag::PrintIfSubsetEmpty);
    if (any({0, 1, 2, 4, 5, 6, 7, 11, 12, 13})) {
        flag("Stretched", QmFlag::Stretched);
        flag("PageBreaked", QmBandFlag::PageBreaked);
    }
    if (any({2, 3})) flag("PrintOnFirstPage", QmBandFlag::PrintOnFirstPage);
    if (any({3})) flag("PrintOnLastPage", QmBandFlag::PrintOnLastPage);
    if (any({4, 11, 13})) flag("ReprintOnNewPage", QmBandFlag::ReprintOnNewPage);
    if (any({6, 7})) flag("AutoAppendBlank", QmBandFlag::AutoAppendBlank);
    if (any({6, 7, 11})) {
        keep("KeepTogether", QmKeepFlag::KeepTogether);
        keep("KeepFooter", QmKeepFlag::KeepFooter);
    }
    if (any({0, 1, 4, 5, 6, 7, 11, 12, 16})) keep("KeepChild", QmKeepFlag::KeepChild);
}

// The region runs from bounds 0 and 1 to bounds 4 and 5. With titles outside, it first takes in
// the 18-pixel strip: on the left of a cross band, on top of any other band. For a selection it
// then grows by 10 pixels on every side, so a left edge of 100 becomes 90.
HRGN TQmCustomBandView::GetClipRgn(bool selection) const {
    const int grow = selection ? 10 : 0;
    int left = GetspBound(0), top = GetspBound(1);
    if (QmBandTitlesOutside) (IsCrossBand ? left : top) -= kTitleStrip;
    return CreateRectRgn(left - grow, top - grow, GetspBound(4) + grow, GetspBound(5) + grow);
}

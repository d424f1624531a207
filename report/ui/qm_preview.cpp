// The preview panel's layout, paging, zoom, scrolling, painting and mouse
// input over a report's prepared pages.
#include "report/ui/qm_preview.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "platform/gdi/wingdi.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_buttons.h"
#include "platform/ui/writeinplace.h"
#include "platform/win/shellapi.h"
#include "platform/win/winpaint.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_failurewords.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_printer.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"
#include "report/core/qm_view.h"
#include "report/ui/qm_filekind.h"
#include "report/ui/qm_printdlg.h"
#include "script/qm_kpinterpreter_inuse.h"

namespace {

// Nearest integer, ties to even.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Mid grey, used between pages, as the draw panel's colour and for the margin corner marks.
constexpr TColor PageGap = static_cast<TColor>(0x808080);

// The page's rectangle moved to where it is drawn.
TRect Offset(const TRect& r, int dx, int dy) { return TRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Runs `work` with the page rectangles marked stale and `after` whatever
// happens; a failure goes on to the caller after it.
template <class Work, class After>
void WhileNotReady(bool& ready, Work work, After after) {
    // While ready is false, the draw panel's Paint falls back to a plain panel and does not draw
    // pages whose rectangles may be stale.
    ready = false;
    try {
        work();
    } catch (...) {
        // The view is restored before the failure goes on unchanged to the caller.
        after();
        throw;
    }
    after();
}

}  // namespace

TQmDrawPanel::TQmDrawPanel(TComponent* owner) : TPanel(owner) {}

void TQmDrawPanel::Paint() {
    // A paint is plain when there is no preview, the layout is stale, or a page paint is already
    // running (a handler that paints again while pages are drawn).
    if (!Preview || !Preview->Ready() || painting_) {
        TPanel::Paint();
        return;
    }
    PaintPages();
}

// Works in three passes. First it lists the visible pages and clips their insides out, so the grey
// fill leaves them alone. Next it draws each page's frame, shadow, margin marks and border. Last
// it draws the objects of the visible pages and frees the objects of every other page.
void TQmDrawPanel::PaintPages() {
    visiblePages_.clear();
    TCanvas* canvas = Canvas();
    TQmEndPages* pages = Preview->GetEndPages();
    if (!pages || pages->GetCount() == 0) {
        // With no pages the whole panel is plain button face.
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(ClientRect());
        return;
    }
    painting_ = true;
    // Done clears painting_ and deletes the saved region on every exit, including the rethrow of a
    // page's failure at the end.
    struct Done {
        TQmDrawPanel* panel;
        HRGN saved;
        ~Done() {
            panel->painting_ = false;
            DeleteObject(saved);
        }
    } done{this, CreateRectRgn(0, 0, 0, 0)};
    const double scale = Preview->Scale();
    HDC dc = canvas->Handle();
    // GetClipRgn returns 1 and copies the region into saved when the DC has one. Otherwise
    // restoring selects no region, which removes clipping.
    const bool hadClip = GetClipRgn(dc, done.saved) == 1;
    const int dx = Preview->OffsetX(), dy = Preview->OffsetY();

    for (int i = 0; i < pages->GetCount(); ++i) {
        TQmEndPage* page = pages->GetPage(i);
        const TRect r = Offset(page->PreviewRect, dx, dy);
        // Pages whose top is below 2000 or whose bottom is above 0 count as off screen without
        // asking GDI; the rest are visible when any part meets the clip area.
        page->Visible = !(r.top > 2000 || r.bottom < 0) && RectVisible(dc, &r);
        if (!page->Visible) continue;
        visiblePages_.push_back(i);
        ExcludeClipRect(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    }
    const int current = Preview->CurrentPage() - 1;
    // When nothing is visible the current page is still listed, for MouseMove's hit test; the
    // drawing loop below skips it because its Visible is false.
    if (visiblePages_.empty() && current >= 0 && current < pages->GetCount()) visiblePages_.push_back(current);

    canvas->Brush()->SetColor(PageGap);
    canvas->FillRect(ClientRect());
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetMode(pmCopy);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetColor(clWhite);
    // The region saved before the exclusions comes back, so frames and shadows can be drawn.
    SelectClipRgn(dc, hadClip ? done.saved : HRGN{});

    for (int index : visiblePages_) {
        TQmEndPage* page = pages->GetPage(index);
        if (!page->Visible) continue;
        const TRect r = Offset(page->PreviewRect, dx, dy);
        // The white page in its black frame with a one-pixel shadow along
        // the bottom and right, filled as rectangles: a pen's outline costs
        // the whole page's area.
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(TRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
        canvas->Brush()->SetColor(clBlack);
        canvas->FrameRect(r);
        // Bottom shadow one pixel high just below the frame, from left + 1 to right + 1.
        canvas->FillRect(TRect{r.left + 1, r.bottom, r.right + 1, r.bottom + 1});
        // Right shadow, starting two pixels down so it sits off the top corner.
        canvas->FillRect(TRect{r.right, r.top + 2, r.right + 1, r.bottom});
        DrawMarginsAndBorder(page, r, scale);
        SelectClipRgn(dc, hadClip ? done.saved : HRGN{});
    }
    // A page that cannot be drawn would raise again on every repaint: it
    // stays blank from now on, and its error is told once, after the rest
    // is drawn.
    std::exception_ptr failure;
    for (int i = 0; i < pages->GetCount(); ++i) {
        TQmEndPage* page = pages->GetPage(i);
        // Only visible pages keep their objects, so memory follows what is on screen; an
        // undrawable page is never tried again.
        if (!page->Visible || page->Undrawable) {
            page->FreeObjects();
            continue;
        }
        try {
            // The background within the page's frame, drawn with the page's
            // objects.
            const TRect r = Offset(page->PreviewRect, dx, dy);
            // Outer rectangle is the framed page, inner the area inside its one-pixel frame.
            const TQmBackgroundPlace background{r, TRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}};
            // A failure is reported with the page's 1-based number and its reason.
            TellingTheClerk([&] { page->Draw(Preview->Report(), canvas, r, &background); },
                            [&](const AnsiString& reason) { return PageNotShownWords(i + 1, reason); });
        } catch (...) {
            page->Undrawable = true;
            page->FreeObjects();
            // Only the first failure is kept to be raised; later ones just mark their pages
            // undrawable.
            if (!failure) failure = std::current_exception();
        }
    }
    // The rulers follow the layout even when a page has failed.
    UpdateRulers();
    if (failure) std::rethrow_exception(failure);
}

// Margins are in thousandths of a millimetre. Left and top are converted from the scaled margin,
// while right and bottom are taken from the unscaled page size and then scaled. Example: page
// width 800 pixels, right margin 40 pixels, scale 0.5 gives x2 = r.left + 380.
void TQmDrawPanel::DrawMarginsAndBorder(TQmEndPage* page, const TRect& r, double scale) {
    const int pgw = page->PageInfo.ScreenWidth, pgh = page->PageInfo.ScreenHeight;
    const int x1 = r.left + UnitsToScreenPixels(qmutMMThousandths, page->Margins[0] * scale);
    const int y1 = r.top + UnitsToScreenPixels(qmutMMThousandths, page->Margins[1] * scale);
    const int x2 = r.left + RoundEven((pgw - UnitsToScreenPixels(qmutMMThousandths, page->Margins[2])) * scale);
    const int y2 = r.top + RoundEven((pgh - UnitsToScreenPixels(qmutMMThousandths, page->Margins[3])) * scale);
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetColor(PageGap);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    // Marks are 20 pixels at scale 1, for example 10 at 0.5. Each runs outward from a margin
    // corner: sx and sy point away from the page's inside.
    const int len = RoundEven(20 * scale);
    auto corner = [canvas, len](int x, int y, int sx, int sy) {
        canvas->MoveTo(x, y);
        canvas->LineTo(x, y + sy * len);
        canvas->MoveTo(x, y);
        canvas->LineTo(x + sx * len, y);
    };
    corner(x1, y1, -1, -1);
    corner(x2, y1, 1, -1);
    corner(x1, y2, -1, 1);
    corner(x2, y2, 1, 1);

    TQmPreviewOptions* options = Preview->Options();
    if (!options->DrawBorder()) return;
    TPen* border = options->BorderPen();
    canvas->Pen()->Assign(border);
    canvas->Brush()->SetStyle(bsClear);
    const int w = border->Width();
    if (w <= 1) {
        // Rectangle leaves out its right and bottom edges, so + 1 puts the line on x2 and y2.
        canvas->Rectangle(x1, y1, x2 + 1, y2 + 1);
    } else {
        // Four separate lines with square caps, so the corners are filled.
        const int g = w / 2;
        const LOGBRUSH solid{BS_SOLID, ColorToRGB(border->Color()), 0};
        // A geometric pen with the border pen's style and square ends, so that the wide line's
        // corners are filled.
        const HPEN pen = ExtCreatePen(PS_GEOMETRIC | DWORD(border->Style()) | PS_ENDCAP_SQUARE, DWORD(w), &solid, 0,
                                      nullptr);
        const HDC dc = canvas->Handle();
        const HGDIOBJ old = SelectObject(dc, pen);
        const POINT corners[] = {{x1 - g, y1 - g}, {x2 + g, y1 - g}, {x2 + g, y2 + g}, {x1 - g, y2 + g}};
        for (int i = 0; i < 4; ++i) {
            MoveToEx(dc, corners[i].x, corners[i].y, nullptr);
            LineTo(dc, corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
        }
        // Deselected before it is deleted.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    // Brush and pen go back to solid and one pixel for whatever draws next.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
}

// Places the rulers along the current page and sets them to the preview's scale. rulerOffsetX_ and
// rulerOffsetY_ convert a mouse position into ruler units. Example: page left at 60 gives -50, so
// a mouse at x = 60 shows the pointer at 0.
void TQmDrawPanel::UpdateRulers() {
    TQmEndPages* pages = Preview->GetEndPages();
    TQmEndPage* page = pages ? pages->GetPage(Preview->CurrentPage() - 1) : nullptr;
    if (!page || !Preview->Options()->RulerVisible()) return;
    const TRect r = Offset(page->PreviewRect, Preview->OffsetX(), Preview->OffsetY());
    TQmDesignerRuler *horz = Preview->HorzRuler(), *vert = Preview->VertRuler();
    horz->Scale = vert->Scale = Preview->Scale();
    horz->SetBounds(r.left, horz->Top(), r.right - r.left, horz->Height());
    vert->SetBounds(vert->Left(), r.top, vert->Width(), r.bottom - r.top);
    horz->SetOffset(0);
    vert->SetOffset(0);
    rulerOffsetX_ = 10 - r.left;
    rulerOffsetY_ = 10 - r.top;
}

void TQmDrawPanel::MouseMove(TShiftState shift, int x, int y) {
    TPanel::MouseMove(shift, x, y);
    // busy_ stops a nested call; with no ready layout the move is ignored.
    if (busy_ || !Preview || !Preview->Ready()) return;
    busy_ = true;
    hotObject_ = nullptr;
    if (dragging_) {
        // Dragging scrolls with the mouse: moving 5 pixels right lowers the bar position by 5.
        Preview->SetHorzPosition(Preview->HorzBar()->Position() + lastX_ - x);
        Preview->SetVertPosition(Preview->VertBar()->Position() + lastY_ - y);
        lastX_ = x;
        lastY_ = y;
        busy_ = false;
        return;
    }
    TCursor cursor = crDefault;
    AnsiString link;
    if (Preview->Options()->RulerVisible()) {
        Preview->HorzRuler()->ShowPointer(x + rulerOffsetX_ - 10);
        Preview->VertRuler()->ShowPointer(y + rulerOffsetY_ - 10);
    }
    // The scroll offset is removed so the point is in the same space as PreviewRect.
    const int lx = x - Preview->OffsetX(), ly = y - Preview->OffsetY();
    TQmEndPages* pages = Preview->GetEndPages();
    for (int index : visiblePages_) {
        TQmEndPage* page = pages ? pages->GetPage(index) : nullptr;
        if (!page) continue;
        const TRect& r = page->PreviewRect;
        // Only the first listed page under the pointer is examined; the loop ends after it.
        if (lx < r.left || lx >= r.right || ly < r.top || ly >= r.bottom) continue;
        if (!page->Page()) break;
        const double scale = Preview->Scale();
        // Back to page pixels at scale 1: at scale 2, 100 pixels into the page is 50.
        const int px = RoundEven((lx - r.left) / scale), py = RoundEven((ly - r.top) / scale);
        // Object bounds are measured from the margins, so the left and top margins are added to
        // them.
        const int ml = UnitsToScreenPixels(qmutMMThousandths, page->Margins[0]);
        const int mt = UnitsToScreenPixels(qmutMMThousandths, page->Margins[1]);
        const auto& objects = page->Page()->GetObjects();
        // Walked from the last object, the one drawn on top, so that one wins.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            TQmView* view = *it;
            const int left = view->GetspBound(0) + ml, top = view->GetspBound(1) + mt;
            const int right = view->GetspBound(4) + ml, bottom = view->GetspBound(5) + mt;
            if (px < left || px >= right || py < top || py >= bottom) continue;
            hotObject_ = view;
            hotPage_ = page;
            hotPageNo_ = index + 1;
            // Without a link the object's own cursor shows; with one, the hand shows and the link
            // goes to status panel 1.
            if (view->Url.empty()) {
                cursor = static_cast<TCursor>(view->Cursor);
            } else {
                link = view->Url;
                cursor = crHandPoint;
            }
            break;
        }
        break;
    }
    SetCursor(cursor);
    Preview->SetStatusText(1, link);
    busy_ = false;
}

void TQmDrawPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TPanel::MouseDown(button, shift, x, y);
    if (busy_ || !Preview || Preview->GetPageCount() == 0 || !Preview->Ready()) return;
    // DblClick sets this flag, so the press that follows a double click is swallowed.
    if (doubleClicked_) {
        doubleClicked_ = false;
        return;
    }
    busy_ = true;
    // Idle clears busy_ on every return, including the early return for other buttons.
    struct Idle {
        bool& busy;
        ~Idle() { busy = false; }
    } idle{busy_};
    if (button != mbLeft) return;
    dragging_ = true;
    int target = Preview->CurrentPage();
    if (hotObject_) {
        target = hotPageNo_;
        // A click some handler took does not start a drag.
        if (ObjectClick(button, shift, target)) dragging_ = false;
    }
    lastX_ = x;
    lastY_ = y;
    // A left click makes the clicked object's page current, or a linked "@" page, or leaves the
    // current page.
    Preview->SetCurrentPage(target);
    Preview->UpdateStatus();
}

// A link starting with "@" names the target page. Any other non-empty link not starting with "#"
// is opened by the shell. Then the report view's handlers run. Returns whether any handler ran;
// target may have been changed.
bool TQmDrawPanel::ObjectClick(TMouseButton button, TShiftState shift, int& target) {
    TQmView* view = hotObject_;
    const AnsiString& url = view->Url;
    if (!url.empty() && url[0] == '@') {
        const AnsiString number = CleanNumberText(url.substr(1, 9999));
        if (IsNumericText(number)) {
            try {
                // "@12" makes page 12 the target. A number StrToInt still refuses, such as one too
                // large, leaves target as it was.
                target = StrToInt(number);
            } catch (const EConvertError&) {
            }
        }
    } else if (!url.empty() && url[0] != '#') {
        // The default verb opens the link in its associated program.
        ShellExecute(HWND{}, nullptr, url.c_str(), nullptr, nullptr, SW_RESTORE);
    }
    bool handled = false, modified = false;
    TQmReport* report = Preview->Report();
    // The click goes on in this panel once the handlers return: a script
    // handler may not free the window (or its report) under it.
    const TKpObjectsInUse clicking(ObjectToVariant(this));
    // Only report views have click handlers: the view's OnPreviewClick runs first, then the
    // report's OnObjectClick, and both may run.
    if (auto* reportView = dynamic_cast<TQmReportView*>(view)) {
        if (reportView->OnPreviewClick()) {
            reportView->OnPreviewClick()(view, button, shift, modified);
            handled = true;
        }
        if (report->OnObjectClick) {
            report->OnObjectClick(reportView, button, shift, modified);
            handled = true;
        }
    }
    // A handler that changed objects has them stored back into the page and rebuilt; hotObject_ is
    // cleared since the old object may be gone.
    if (modified) {
        TQmEndPage* page = hotPage_;
        page->StoreObjects(report);
        page->CreateObjects(report, true);
        hotObject_ = nullptr;
        // Redrawn here only when the target page is already current.
        if (Preview->CurrentPage() == target) Preview->RefreshPages(false);
    }
    return handled;
}

void TQmDrawPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TPanel::MouseUp(button, shift, x, y);
    // Any button release ends a drag once the layout is ready.
    if (Preview && Preview->Ready()) dragging_ = false;
}

void TQmDrawPanel::DblClick() {
    TPanel::DblClick();
    dragging_ = false;
    doubleClicked_ = true;
    // Opens the current page for editing after stopping any drag.
    Preview->EditPage(Preview->CurrentPage() - 1);
}

TQmPreview::TQmPreview(TComponent* owner) : TQmCustomPreview(owner) {
    SetBevelInner(bvNone);
    SetBevelOuter(bvLowered);
    SetCaption("");
    CreateOutline();
    scrollBox_ = new TQmScrollBox(this);
    scrollBox_->SetParent(this);
    scrollBox_->SetAlign(alClient);
    // Both bars report here with their kind; ScrollBoxScroll moves the drawing and tracks the
    // page.
    scrollBox_->OnChange = [this](TObject*, TQmScrollBarKind kind) { ScrollBoxScroll(kind); };
    CreateRulers();
    statusBar_ = new TStatusBar(this);
    statusBar_->SetParent(this);
    // Three status panels: page count, link text, and a third.
    for (const int width : {100, 260, 100}) statusBar_->Panels()->Add()->SetWidth(width);
    // Owned by the scroll box and filling it, under the ruler strips.
    drawPanel_ = new TQmDrawPanel(scrollBox_);
    drawPanel_->Preview = this;
    drawPanel_->SetParent(scrollBox_);
    drawPanel_->SetBevelInner(bvNone);
    drawPanel_->SetBevelOuter(bvNone);
    drawPanel_->SetColor(PageGap);
    drawPanel_->SetAlign(alClient);
    SetOnResize([this](TObject*) { LayoutPages(); });
    auto wheel = [this](int direction) {
        return [this, direction](TObject*, TShiftState, TPoint, bool& handled) {
            // Each wheel notch moves SmallChange times ScrollStep, up for -1 and down for 1.
            SetVertPosition(VertBar()->Position() + direction * VertBar()->SmallChange() * ScrollStep);
            handled = true;
        };
    };
    SetOnMouseWheelUp(wheel(-1));
    SetOnMouseWheelDown(wheel(1));
}

// Gives the report back its ReportInfo.
TQmPreview::~TQmPreview() { Disconnect(); }

void TQmPreview::ShowReport(TQmCustomReport* report) {
    // The handler runs before the report is connected.
    OnBeforeShowReport(report);
    Connect(report);
}

// The rulers run along the current page inside two strips, hidden until
// the options ask for them.
void TQmPreview::CreateRulers() {
    // Strips are 29 pixels. The top strip holds a corner panel as wide as the left strip, so the
    // horizontal ruler starts past it.
    constexpr int kStrip = 29;
    const auto strip = [this](TWinControl* parent, TAlign align) {
        auto* panel = new TPanel(this);
        panel->SetParent(parent);
        panel->SetBevelOuter(bvNone);
        panel->SetAlign(align);
        return panel;
    };
    topRulerStrip_ = strip(scrollBox_, alTop);
    topRulerStrip_->SetHeight(kStrip);
    topRulerStrip_->SetVisible(false);
    strip(topRulerStrip_, alLeft)->SetWidth(kStrip);
    TPanel* topRulerPanel = strip(topRulerStrip_, alClient);
    leftRulerStrip_ = strip(scrollBox_, alLeft);
    leftRulerStrip_->SetWidth(kStrip);
    leftRulerStrip_->SetVisible(false);
    hRuler_ = new TQmDesignerRuler(this);
    hRuler_->SetParent(topRulerPanel);
    // Starting bounds only; UpdateRulers moves both rulers onto the current page.
    hRuler_->SetBounds(leftRulerStrip_->Width(), 0, topRulerPanel->Width(), topRulerPanel->Height());
    vRuler_ = new TQmDesignerRuler(this);
    vRuler_->SetParent(leftRulerStrip_);
    vRuler_->SetOrientation(1);
    vRuler_->SetBounds(0, 0, leftRulerStrip_->Width(), leftRulerStrip_->Height());
    for (TQmDesignerRuler* ruler : {hRuler_, vRuler_}) ruler->SetUnits(Options()->RulerUnit());
}

void TQmPreview::Connect(TQmCustomReport* report) {
    // The strips and units follow the options on every connect.
    for (TPanel* strip : {topRulerStrip_, leftRulerStrip_}) strip->SetVisible(Options()->RulerVisible());
    for (TQmDesignerRuler* ruler : {hRuler_, vRuler_}) ruler->SetUnits(Options()->RulerUnit());
    report_ = dynamic_cast<TQmReport*>(report);
    // A report of any other class leaves report_ null, so the preview shows no pages.
    if (!report_) return;
    // Kept so Disconnect can restore it whatever the preview changes.
    savedReportInfo_ = report_->ReportInfo;
    switch (report_->InitialZoom()) {
        case pzDefault:
            scale_ = 1.0;
            zoomMode_ = pzDefault;
            break;
        default:
            // Fit modes get their scale in LayoutPages.
            zoomMode_ = report_->InitialZoom();
    }
    BuildOutline();
    SetCurrentPage(1);
    RefreshPages(true);
}

void TQmPreview::LoadFromFiles(TStrings* files) {
    if (!report_ || GetPageCount() == 0 || files->Count() == 0) return;
    TQmReport* report = report_;
    // A refused file leaves the pages as they were, and the view on them.
    bool loaded = false;
    // All files are passed in one call. On success the preview reconnects (outline, page 1); on
    // failure it redraws the old pages where they were.
    WhileNotReady(
        ready_,
        [&] {
            std::vector<AnsiString> names;
            for (int i = 0; i < files->Count(); ++i) names.push_back(files->Strings(i));
            report->LoadPreparedFiles(names);
            loaded = true;
        },
        [&] {
            if (loaded) Connect(report);
            else RefreshPages(false);
        });
}

// The chosen kind's extension takes the place of a typed one, and is added
// to a name whose dot is part of the name: "3.15凭证" is written as
// 3.15凭证.qmp.
AnsiString TQmPreview::SavedFileName(const AnsiString& fileName, int filterIndex) {
    // Index 1 or less is the native format; index i of 2 or more is export filter i - 2. Example:
    // "月报.xls" under index 1 becomes "月报.qmp".
    const AnsiString extension =
        filterIndex <= 1 ? AnsiString(".qmp") : GetExportFilterInfo(filterIndex - 2)->FilterExt.substr(1);
    return NameWithoutKindOfFile(fileName) + extension;
}

void TQmPreview::SaveToFile(const AnsiString& fileName, int filterIndex) {
    if (!report_ || GetPageCount() == 0) return;
    TQmReport* report = report_;
    const AnsiString name = SavedFileName(fileName, filterIndex);
    // Either way the report is set again and redrawn, keeping the position.
    WhileNotReady(
        ready_,
        [&] {
            if (filterIndex <= 1) {
                // A failure is raised again with the file's name in the message.
                TellingTheClerk([&] { SaveOfferingToWriteInPlace(name, [&] { report->SavePreparedFile(name); }); },
                                [&](const AnsiString& reason) { return Format("保存文件“%s”失败：%s", {name, reason}); });
                return;
            }
            auto* filter = dynamic_cast<TQmExportFilter*>(GetExportFilterInfo(filterIndex - 2)->Filter);
            // A filter of another class writes nothing.
            if (!filter) return;
            // The save dialog asked about replacing `name`; the filter's
            // options dialog does not ask again.
            filter->ReplaceAgreedFor = name;
            // Cleared whether the export succeeds or raises, so a later export started elsewhere
            // asks again.
            const struct Forget {
                TQmExportFilter* filter;
                ~Forget() { filter->ReplaceAgreedFor.clear(); }
            } forget{filter};
            report->ExportPreparedPages(filter, name);
        },
        [&] {
            SetReport(report);
            RefreshPages(false);
        });
}

void TQmPreview::ExportTo(TQmExportFilter* filter, const AnsiString& fileName) {
    if (!report_ || GetPageCount() == 0) return;
    // No reset of position, so the view stays on the page the clerk was reading.
    WhileNotReady(
        ready_, [&] { report_->ExportPreparedPages(filter, fileName); }, [&] { RefreshPages(false); });
}

void TQmPreview::SaveToXLS() {
    if (!report_ || GetPageCount() == 0) return;
    TQmExportFilter* filter = nullptr;
    // The first registered filter that says it is the spreadsheet one; with none, nothing happens.
    for (int i = 0; i < GetExportFilterCount() && !filter; ++i) {
        auto* candidate = dynamic_cast<TQmExportFilter*>(GetExportFilterInfo(i)->Filter);
        if (candidate && candidate->IsXLSFilter()) filter = candidate;
    }
    if (!filter) return;
    const bool showDialog = filter->ShowDialog();
    WhileNotReady(
        ready_,
        [&] {
            // The options dialog is shown here; Cancel skips the export, and the after step still
            // runs.
            if (filter->ShowModal() != mrOk) return;
            // Turned off so the export does not show the dialog a second time; the after step
            // restores it either way.
            filter->SetShowDialog(false);
            ExportTo(filter, filter->FileName);
        },
        [&] {
            filter->SetShowDialog(showDialog);
            RefreshPages(false);
        });
}

bool TQmPreview::CanPrint() const { return GetPageCount() > 0 && GlobalPrinterList()->GetCount() > 2; }

void TQmPreview::Print() {
    if (!CanPrint()) return;
    const std::unique_ptr<TQmPrintDialogForm> dialog(TQmPrintDialogForm::Create(nullptr));
    dialog->Printer = report_->GetPrinter();
    dialog->SetCopies(report_->DefaultCopies());
    dialog->chkCollate->SetChecked(report_->DefaultCollate());
    dialog->chkTaoda->SetChecked(report_->Taoda);
    dialog->chkColorPrint->SetChecked(report_->ColorPrint);
    dialog->OffsetTop = report_->PrintOffsetTop;
    dialog->OffsetLeft = report_->PrintOffsetLeft;
    // Scale and target paper are reset to 100% and none before the dialog; they are also left so
    // when the dialog is cancelled.
    report_->PrintScale = 100;
    report_->TargetPaper = -1;
    // With no dialog wanted, the report prints with its defaults as set above.
    if (report_->ShowPrintDialog() && dialog->ShowModal() != mrOk) return;

    report_->ColorPrint = dialog->chkColorPrint->Checked();
    report_->PrintEverything = !dialog->chkTaoda->Checked();
    dialog->GetScalePaper(report_->TargetPaperWidth, report_->TargetPaperHeight, report_->TargetPaper);
    report_->PrintScale = dialog->GetScale();
    const bool offsetChanged =
        dialog->OffsetTop != report_->PrintOffsetTop || dialog->OffsetLeft != report_->PrintOffsetLeft;
    report_->PrintOffsetTop = dialog->OffsetTop;
    report_->PrintOffsetLeft = dialog->OffsetLeft;
    // The report's saved settings are written only when an offset changed.
    if (offsetChanged) report_->SaveReportOptions()->SaveReportSetting(report_, "");
    // All pages gives an empty list, the current page its number, and otherwise the typed list.
    const AnsiString pages = dialog->rdbPrintAll->Checked()       ? AnsiString()
                             : dialog->rbdPrintCurPage->Checked() ? IntToStr(currentPage_)
                                                                  : dialog->edtPages->Text();
    TQmReport* report = report_;
    WhileNotReady(
        ready_,
        [&] { report->PrintPreparedPages(pages, dialog->GetCopies(), dialog->Parity(), dialog->chkCollate->Checked()); },
        [&] {
            SetReport(report);
            RefreshPages(false);
        });
}

void TQmPreview::PrintCurrentPage() {
    if (!CanPrint()) return;
    // One copy of the current page with no dialog: parity 0 and the report's collate setting.
    report_->PrintEverything = !report_->Taoda;
    report_->PrintScale = 100;
    report_->TargetPaper = -1;
    WhileNotReady(
        ready_,
        [&] { report_->PrintPreparedPages(IntToStr(currentPage_), 1, 0, report_->DefaultCollate()); },
        [&] { RefreshPages(false); });
}

void TQmPreview::Disconnect() {
    if (report_) report_->ReportInfo = savedReportInfo_;
    report_ = nullptr;
}

TQmEndPages* TQmPreview::GetEndPages() const { return report_ ? report_->EndPages() : nullptr; }

int TQmPreview::GetPageCount() const {
    TQmEndPages* pages = GetEndPages();
    return pages ? pages->GetCount() : 0;
}

void TQmPreview::SetCurrentPage(int n) {
    // Compared before clamping. Otherwise the page is clamped to 1 through the page count (1 with
    // no pages): 0 becomes 1, and 99 of 12 pages becomes 12.
    if (n == currentPage_) return;
    currentPage_ = std::clamp(n, 1, std::max(1, GetPageCount()));
    ScrollToCurrentPage();
    OnPageChanged(this);
}

void TQmPreview::SetZoom(double percent) {
    // 150 gives scale 1.5; savedScale_ keeps it so that RefreshPages restores it.
    scale_ = percent / 100;
    zoomMode_ = pzDefault;
    savedScale_ = scale_;
    LayoutPages();
    PaintNow();
    DoStatusChange();
}

void TQmPreview::SetZoomMode(TQmPreviewZoom mode) {
    zoomMode_ = mode;
    LayoutPages();
    PaintNow();
    DoStatusChange();
}

void TQmPreview::PaintNow() {
    // Update paints at once instead of waiting for the message queue.
    drawPanel_->Invalidate();
    drawPanel_->Update();
}

void TQmPreview::DoStatusChange() { OnStatusChange(this); }

void TQmPreview::RefreshPages(bool resetPosition) {
    ready_ = true;
    // Back to the scale of the last SetZoom. resetPosition also returns to page 1 with both bars
    // at 0.
    scale_ = savedScale_;
    if (resetPosition) {
        currentPage_ = 1;
        offsetX_ = offsetY_ = lastHorz_ = lastVert_ = 0;
        HorzBar()->SetPosition(0);
        VertBar()->SetPosition(0);
    }
    UpdateStatus();
    LayoutPages();
    drawPanel_->Invalidate();
}

void TQmPreview::LayoutPages() {
    TQmEndPages* pages = GetEndPages();
    if (!pages || pages->GetCount() == 0 || !drawPanel_) return;
    // Paint stays plain while rectangles are rewritten.
    ready_ = false;
    const int W = drawPanel_->Width(), H = drawPanel_->Height();
    const TQmEndPage* current = pages->GetPage(std::clamp(currentPage_, 1, pages->GetCount()) - 1);
    const double pgw = current->PageInfo.ScreenWidth, pgh = current->PageInfo.ScreenHeight;
    switch (zoomMode_) {
        // Fit modes size to the current page: a width of 820 and a page 800 pixels wide give scale
        // 1.0. Two pages leave three 10-pixel gaps.
        case pzPageWidth: scale_ = (W - 20) / pgw; break;
        case pzOnePage: scale_ = (H - 20) / pgh; break;
        case pzTwoPages: scale_ = (W - 30) / (2 * pgw); break;
        case pzDefault: break;
    }
    const int count = pages->GetCount();
    auto width = [&](int i) { return RoundEven(pages->GetPage(i)->PageInfo.ScreenWidth * scale_); };
    auto height = [&](int i) { return RoundEven(pages->GetPage(i)->PageInfo.ScreenHeight * scale_); };
    int perRow = 0, inRow = 0, running = 10;
    // Counts how many pages fit in a row, keeping the largest count. Example: W = 500 with
    // 200-pixel pages: 220 and 430 fit, 640 does not, so perRow is 2.
    for (int i = 0; i < count; ++i) {
        running += width(i) + 10;
        if (running <= W) {
            ++inRow;
        } else {
            perRow = std::max(perRow, inRow);
            inRow = 0;
            running = 10;
        }
    }
    // At least 1, even when no page fits the panel.
    perRow = std::max({perRow, inRow, 1});
    if (zoomMode_ == pzOnePage) perRow = 1;
    if (zoomMode_ == pzTwoPages) perRow = 2;

    int y = 10, maxRight = 0, maxBottom = 0;
    for (int first = 0; first < count; first += perRow) {
        int x = 10, rowHeight = 0;
        for (int i = first; i < std::min(count, first + perRow); ++i) {
            const int w = width(i), h = height(i);
            // A single column is centred when the page is narrower than the panel.
            const int left = perRow == 1 && W > w ? (W - w) / 2 : x;
            TQmEndPage* page = pages->GetPage(i);
            page->PreviewRect = TRect{left, y, left + w, y + h};
            x += w + 10;
            rowHeight = std::max(rowHeight, h);
            maxRight = std::max(maxRight, static_cast<int>(page->PreviewRect.right));
            maxBottom = std::max(maxBottom, static_cast<int>(page->PreviewRect.bottom));
        }
        y += rowHeight + 10;
    }
    auto range = [](TQmScrollBar* bar, int max, int client) {
        bar->SetMax(max);
        bar->SetPageSize(client);
        // The position is pulled back so it never passes max - LargeChange.
        if (bar->Position() > max - bar->LargeChange()) bar->SetPosition(max - bar->LargeChange());
    };
    // 10 pixels are added beyond the rightmost and lowest page.
    range(HorzBar(), maxRight + 10, scrollBox_->ClientWidth());
    range(VertBar(), maxBottom + 10, scrollBox_->ClientHeight());
    ScrollToCurrentPage();
    ready_ = true;
    DoStatusChange();
}

void TQmPreview::ScrollBoxScroll(TQmScrollBarKind kind) {
    const bool horizontal = kind == qmsbHorizontal;
    const int p = horizontal ? HorzBar()->Position() : VertBar()->Position();
    int& last = horizontal ? lastHorz_ : lastVert_;
    // Going from position 100 to 130 gives delta -30, and ScrollWindow moves the painted pixels up
    // 30 instead of repainting all of them.
    const int delta = last - p;
    last = p;
    (horizontal ? offsetX_ : offsetY_) = -p;
    if (drawPanel_ && drawPanel_->HandleAllocated() && delta != 0)
        ScrollWindow(drawPanel_->Handle(), horizontal ? delta : 0, horizontal ? 0 : delta, nullptr, nullptr);
    if (horizontal) return;
    // Vertical scrolling also makes the page at the view's top current; 0 (a gap) keeps the
    // current page.
    if (const int page = PageAtViewTop(p)) {
        currentPage_ = page;
        UpdateStatus();
    }
}

int TQmPreview::PageAtViewTop(int position) const {
    TQmEndPages* pages = GetEndPages();
    // 11 pixels below the view's top, past the 10-pixel gap: at position 0 that is y = 11, inside
    // a first page starting at 10.
    const int line = position + 11;
    for (int i = 0; pages && i < pages->GetCount(); ++i) {
        const TRect& r = pages->GetPage(i)->PreviewRect;
        if (r.top < line && line < r.bottom) return i + 1;
    }
    return 0;
}

void TQmPreview::ScrollToCurrentPage() {
    TQmEndPages* pages = GetEndPages();
    if (!pages || currentPage_ < 1 || currentPage_ > pages->GetCount()) return;
    pages->CurPageNo = currentPage_;
    // The page's top ends up 10 pixels below the view's top.
    SetVertPosition(pages->GetPage(currentPage_ - 1)->PreviewRect.top - 10);
}

void TQmPreview::UpdateStatus() {
    const int count = GetPageCount();
    if (count == 0) {
        SetStatusText(0, "");
        return;
    }
    OnPageChanged(this);
    // Panel 0 shows the engine's word followed by the current page and the count, such as "3/12".
    SetStatusText(0, LoadReportString(47004) + " " + IntToStr(currentPage_) + "/" + IntToStr(count));
    GetEndPages()->CurPageNo = currentPage_;
}

AnsiString TQmPreview::StatusText(int panel) const {
    return statusBar_->Panels()->Items(panel)->Text();
}

void TQmPreview::SetStatusText(int panel, const AnsiString& text) {
    statusBar_->Panels()->Items(panel)->SetText(text);
}

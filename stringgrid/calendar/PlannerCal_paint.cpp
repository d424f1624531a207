// Painting the month calendar: the background picture or gradients, the
// caption band, the browser arrows and caption, the weekday band, week
// numbers, the day cells with their selection, hover, event and today
// looks, and the today line; and the look presets that set its colours in
// one step, chosen from the visual-style scheme when asked.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gdi/wingdi.h"
#include "platform/rtl/automation.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"
#include "platform/win/userdraw.h"
#include "stringgrid/calendar/PlannerCal.h"
#include "stringgrid/calendar/PlannerCalDates.h"
#include "stringgrid/themes/BavXPVS.h"

using plannercal::Decode;
using plannercal::Ymd;

namespace {

struct PresetColours {
    TColor gradientStart, gradientEnd, monthStart, monthEnd, inActive, dateSelect, dateHover, dateDown, selectFont;
    bool line3D;
};

constexpr TColor none = clCalendarNone;

// Presets 0..12; 11 is no preset.
constexpr PresetColours kPresets[] = {
    {clWhite, clBtnFace, none, none, clTeal, clHighlight, clInfoBk, clHighlight, clWhite, true},
    {clBtnFace, none, none, none, clTeal, clHighlight, clInfoBk, clHighlight, clBlack, true},
    {0xFCE1CB, 0xE0A57D, 0xFCE1CB, 0xE0A57D, clWhite, 0x71BFFF, 0xC2EEFF, 0x087FE8, clWhite, false},
    {0xCFF0EA, 0x8CC0B1, 0xCFF0EA, 0x8CC0B1, clWhite, 0x71BFFF, 0xC2EEFF, 0x087FE8, clWhite, false},
    {0xECE2E1, 0xB39698, 0xECE2E1, 0xB39698, clWhite, 0x71BFFF, 0xC2EEFF, 0x087FE8, clWhite, false},
    {clWhite, 0xC9D1D5, clWhite, 0xC9D1D5, clWhite, clGray, 0xD2BDB6, 0xB59285, clWhite, false},
    {clBtnFace, none, clBtnFace, none, clWhite, clInfoBk, none, none, clBlack, false},
    {0xFFD9B3, none, 0x6580DA, 0xF807F1, clWhite, clHighlight, none, none, clWhite, true},
    {0xF5F9FA, 0xA8C0C0, 0xF5F9FA, 0xA8C0C0, clGray, 0x71BFFF, 0xC2EEFF, 0x087FE8, clWhite, false},
    {0xFFF4E3, 0xEDD9C8, 0xFFEFE3, 0xFFD2AF, clWhite, 0xBBEEFF, 0x78DAFF, 0x087FE8, 0x723708, false},
    {0xF1F0E6, 0xC6BCB5, 0xF2F1F0, 0xC9C2BD, clWhite, 0xBBEEFF, 0x78DAFF, 0x087FE8, 0x433C37, false},
    {},
    {0xE7DCD5, 0xFBFAF0, 0xF8F7F6, 0xE8E0DB, clWhite, 0xBBEEFF, 0x78DAFF, 0x087FE8, 0x723708, false},
};

// A triangle 5 wide and 10 high at x, pointing left or right.
void Arrow(TCanvas* canvas, int x, int top, bool left) {
    // The three points trace a triangle 5 wide and 10 high whose tip sits at x when pointing left
    // and at x + 5 when pointing right, so two arrows drawn 5 apart touch tip to base.
    const TPoint points[] = {left ? TPoint(x + 5, top) : TPoint(x, top), left ? TPoint(x, top + 5) : TPoint(x + 5, top + 5),
                             left ? TPoint(x + 5, top + 10) : TPoint(x, top + 10)};
    canvas->Polygon(points, 3);
}

}  // namespace

// Fills rect with steps bands, each a flat colour stepped linearly from from towards to. A steps
// value of zero or less is treated as one band.
void TPlannerCalendar::DrawGradient(TCanvas* canvas, TColor from, bool horizontal, const TRect& rect, int steps,
                                    TColor to) {
    if (steps <= 0) steps = 1;
    // Converting both colours to RGB first means the byte shifts below read real red, green and
    // blue values.
    const COLORREF a = ColorToRGB(from), b = ColorToRGB(to);
    const int extent = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
    // s is the fractional band size; for example, 100 pixels in 80 steps gives s = 1.25.
    const double s = double(extent) / steps;
    const auto channel = [&](int shift, int n) {
        const int start = int((a >> shift) & 0xFF), end = int((b >> shift) & 0xFF);
        // Each channel moves by n/steps of its span, so the last band (n = steps - 1) stops one
        // step short of to. For example, a channel going from 0 to 255 in 80 steps is lround(40 *
        // 255 / 80) = 128 at n = 40.
        return start + int(std::lround(double(n) * (end - start) / steps));
    };
    for (int n = 0; n < steps; ++n) {
        canvas->Brush()->SetColor(TColor(RGB(channel(0, n), channel(8, n), channel(16, n))));
        const int begin = int(std::lround(n * s));
        // Bands are one pixel longer than the whole part of s, so rounded starts never leave a
        // gap. With s = 1.25, band 3 starts at lround(3.75) = 4 and is 2 long. The std::min below
        // keeps the last band inside rect.
        const int length = int(std::trunc(s)) + 1;
        TRect band = rect;
        if (horizontal) {
            band.left = rect.left + begin;
            band.right = std::min(band.left + length, rect.right);
        } else {
            band.top = rect.top + begin;
            band.bottom = std::min(band.top + length, rect.bottom);
        }
        canvas->FillRect(band);
    }
}

void TPlannerCalendar::Paint() {
    // The panel's caption is emptied before the inherited paint, so the panel draws no text of its
    // own. The month caption is drawn later by DrawCaption.
    SetCaption("");
    TCustomCalendarPanel::Paint();
    // borderColor_ is reset on every paint and stays 0 unless the themed probe below sets it.
    // PaintDay's hover frame uses it as its pen colour.
    borderColor_ = 0;
    TCanvas* canvas = Canvas();
    // The themed edit frame lends its colour to the outline and to the
    // frame of the hovered day.
    if (borderXP_ && xpvs::ThemesActive()) {
        TBitmap probe;
        probe.SetSize(12, 12);
        // The themed Edit part is drawn into a small off-screen bitmap, and its top-left pixel is
        // read back as the frame colour.
        xpvs::DrawPart(Handle(), probe.Canvas()->Handle(), u"Edit", 1, 1, RECT{0, 0, 10, 10});
        borderColor_ = probe.Canvas()->Pixels(0, 0);
        // A clear brush makes Rectangle draw only the outline. The brush is set back to solid
        // afterwards, because later fills depend on it.
        canvas->Brush()->SetStyle(bsClear);
        canvas->Pen()->SetColor(borderColor_);
        canvas->Pen()->SetWidth(1);
        canvas->Rectangle(ClientRect());
        canvas->Brush()->SetStyle(bsSolid);
    }
    TRect inner = ClientRect();
    int shrink = BorderWidth();
    // The area to paint shrinks by the border width, plus the bevel width when either bevel is
    // present.
    if (BevelInner() != bvNone || BevelOuter() != bvNone) shrink += BevelWidth();
    InflateRect(&inner, -shrink, -shrink);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(inner);

    // A background picture replaces both gradients; they are drawn only when the picture is empty.
    if (!background_->Empty()) {
        DrawBackground(inner);
    } else {
        canvas->Font()->Assign(dayFont_.get());
        const int t = canvas->TextHeight("gh");
        const int k = GridRowCount();
        // The bottom of the month band comes from the control height and the row count plus the
        // day font's text height. For example, with 7 rows, a height of 140 and t = 16, it is (7 +
        // 140) / 7 + 16 - 4 = 33.
        const int monthBottom = (k + Height()) / k + t - 4;
        // The none colour in either end disables a gradient, so the month band gradient needs both
        // its colours set.
        const bool monthGradient = monthGradientStartColor_ != none && monthGradientEndColor_ != none;
        if (monthGradient)
            DrawGradient(canvas, monthGradientStartColor_, monthGradientDirection_ == gdHorizontal,
                         TRect(inner.left, inner.top, inner.right, monthBottom), 80, monthGradientEndColor_);
        if (gradientStartColor_ != none && gradientEndColor_ != none) {
            TRect body = inner;
            // When a month start colour is set, the body gradient starts below the month band
            // instead of under it.
            if (monthGradientStartColor_ != none) body.top = monthBottom;
            DrawGradient(canvas, gradientStartColor_, gradientDirection_ == gdHorizontal, body, 80, gradientEndColor_);
        }
    }

    if (captionColor_ != none) {
        canvas->Font()->Assign(Font());
        // The caption band spans the width inside the border and is as tall as the caption font's
        // text height plus 5.
        const TRect band(BorderWidth(), BorderWidth(), Width() - BorderWidth(), canvas->TextHeight("X") + 5);
        canvas->Brush()->SetColor(captionColor_);
        canvas->Pen()->SetColor(caption3D_ ? clGray : captionColor_);
        canvas->Rectangle(band);
        // In 3D the grey outline gets white left and top edges drawn over it, so the band looks
        // raised.
        if (caption3D_) {
            canvas->Pen()->SetColor(clWhite);
            canvas->MoveTo(band.left, band.bottom - 1);
            canvas->LineTo(band.left, band.top);
            canvas->LineTo(band.right, band.top);
        }
    }
    // Days are painted after the backgrounds and caption band so that the cells lie on top of
    // them. The today line comes last.
    PaintDays();
    if (showGotoToday_) DrawGotoToday();
}

void TPlannerCalendar::DrawBackground(const TRect& r) {
    TCanvas* canvas = Canvas();
    TGraphic* picture = background_.get();
    const int w = picture->Width(), h = picture->Height(), b = BevelWidth();
    // right and bottom are the offsets that put the picture against the right or bottom edge
    // inside the bevel. They are clamped so that a picture larger than the control still starts at
    // the inner left or top.
    const int right = std::max<int>(r.left, Width() - w - b), bottom = std::max<int>(r.top, Height() - h - b);
    switch (backgroundPosition_) {
    case bpTopLeft: canvas->Draw(r.left, r.top, picture); break;
    case bpTopRight: canvas->Draw(right, r.top, picture); break;
    case bpBottomLeft: canvas->Draw(r.left, bottom, picture); break;
    case bpBottomRight: canvas->Draw(right, bottom, picture); break;
    case bpStretched: canvas->StretchDraw(r, picture); break;
    case bpCenter: canvas->Draw(right / 2, bottom / 2, picture); break;
    case bpTiled: {
        // A zero-sized picture would never advance x or y, so tiling is skipped for it.
        if (w <= 0 || h <= 0) break;
        // The clip region keeps tiles that overrun r from painting over the border. The clip is
        // removed and the region deleted after the loop.
        const HRGN clip = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        SelectClipRgn(canvas->Handle(), clip);
        for (int y = r.top; y < r.bottom; y += h)
            for (int x = r.left; x < r.right; x += w) canvas->Draw(x, y, picture);
        SelectClipRgn(canvas->Handle(), 0);
        DeleteObject(clip);
        break;
    }
    }
}

void TPlannerCalendar::DrawEventMarker(const TRect& rect, TColor color, TEventShape shape) {
    TCanvas* canvas = Canvas();
    TRect r = rect;
    // Shrinking by one pixel keeps the marker one pixel inside the cell edge.
    InflateRect(&r, -1, -1);
    canvas->Brush()->SetColor(color);
    canvas->Pen()->SetColor(color);
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    switch (shape) {
    case evsRectangle: canvas->Rectangle(r); break;
    case evsCircle: canvas->Ellipse(r); break;
    // evsSquare is drawn as a diamond through the midpoints of the four sides of r.
    case evsSquare: {
        const TPoint diamond[] = {TPoint(midX, r.top), TPoint(r.right, midY), TPoint(midX, r.bottom), TPoint(r.left, midY)};
        canvas->Polygon(diamond, 4);
        break;
    }
    case evsTriangle: {
        const TPoint triangle[] = {TPoint(midX, r.top), TPoint(r.right, r.bottom), TPoint(r.left, r.bottom)};
        canvas->Polygon(triangle, 3);
        break;
    }
    case evsNone: break;
    }
}

// The arrow's colour: the hover colour, or inactive when its step leaves
// the bounds.
void TPlannerCalendar::SetBrowserColor(bool hovered, TDateTime stepDate) {
    TColor color = hovered ? selectColor_ : captionTextColor_;
    // The range check comes after the hover choice, so an arrow whose step would leave the allowed
    // dates stays inactive even while hovered.
    if (!DateInRange(stepDate)) color = inActiveColor_;
    Canvas()->Brush()->SetColor(color);
    Canvas()->Pen()->SetColor(color);
}

void TPlannerCalendar::DrawPrevYearBrowser() {
    TCanvas* canvas = Canvas();
    TBitmap* glyph = glyphs_->PrevYear();
    // A non-empty glyph replaces the drawn arrows. Otherwise two left arrows 5 pixels apart make a
    // double arrow.
    if (!glyph->Empty()) {
        glyph->SetTransparent(true);
        canvas->Draw(gx_ + 5, BorderWidth() + 1, glyph);
    } else {
        SetBrowserColor(hover_.prevYear, StepYearDate(-1));
        Arrow(canvas, gx_ + 5, BorderWidth() + 3, true);
        Arrow(canvas, gx_ + 10, BorderWidth() + 3, true);
    }
    // The brush is set back to the control colour, because the arrow colours would otherwise carry
    // into later fills.
    canvas->Brush()->SetColor(Color());
}

void TPlannerCalendar::DrawPrevMonthBrowser() {
    TCanvas* canvas = Canvas();
    TBitmap* glyph = glyphs_->PrevMonth();
    const bool yearShown = browsers_->PrevYear();
    const TBitmap* yearGlyph = glyphs_->PrevYear();
    if (!glyph->Empty()) {
        // The month glyph moves right when the year browser is shown: to gx_ + 25 beside the drawn
        // year arrows, or just past the year glyph. For example, a 16-wide year glyph puts it at
        // gx_ + 26.
        const int x = !yearShown ? gx_ + 5 : yearGlyph->Empty() ? gx_ + 25 : gx_ + yearGlyph->Width() + 10;
        glyph->SetTransparent(true);
        canvas->Draw(x, BorderWidth() + 1, glyph);
    } else {
        SetBrowserColor(hover_.prevMonth, StepMonthDate(-1));
        Arrow(canvas, yearShown ? gx_ + 25 : gx_ + 5, BorderWidth() + 3, true);
    }
    canvas->Brush()->SetColor(Color());
}

void TPlannerCalendar::DrawNextMonthBrowser() {
    TCanvas* canvas = Canvas();
    TBitmap* glyph = glyphs_->NextMonth();
    const bool yearShown = browsers_->NextYear();
    const TBitmap* yearGlyph = glyphs_->NextYear();
    if (!glyph->Empty()) {
        const int w = glyph->Width();
        // This mirrors the left side, measured from the right edge. For example, with a width of
        // 200, a 16-wide month glyph and a 16-wide year glyph, the glyph goes at 200 - (16 + 16 +
        // 10) = 158.
        const int x = !yearShown ? Width() - (w + 5)
                      : yearGlyph->Empty() ? Width() - (w + 25)
                                           : Width() - (w + yearGlyph->Width() + 10);
        glyph->SetTransparent(true);
        canvas->Draw(x, BorderWidth() + 1, glyph);
    } else {
        SetBrowserColor(hover_.nextMonth, StepMonthDate(+1));
        Arrow(canvas, yearShown ? Width() - 30 : Width() - 10, BorderWidth() + 3, false);
    }
    canvas->Brush()->SetColor(Color());
}

void TPlannerCalendar::DrawNextYearBrowser() {
    TCanvas* canvas = Canvas();
    TBitmap* glyph = glyphs_->NextYear();
    if (!glyph->Empty()) {
        glyph->SetTransparent(true);
        // The year glyph sits against the right edge, 5 pixels in, and the drawn arrows sit at
        // Width() - 15 and Width() - 10.
        canvas->Draw(Width() - glyph->Width() - 5, BorderWidth() + 1, glyph);
    } else {
        SetBrowserColor(hover_.nextYear, StepYearDate(+1));
        Arrow(canvas, Width() - 15, BorderWidth() + 3, false);
        Arrow(canvas, Width() - 10, BorderWidth() + 3, false);
    }
    canvas->Brush()->SetColor(Color());
}

void TPlannerCalendar::DrawCaption() {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    canvas->Font()->SetColor(hover_.caption ? selectColor_ : captionTextColor_);
    SetBkMode(canvas->Handle(), TRANSPARENT);
    const int tw = canvas->TextWidth(caption_);
    // The caption is centred in the width left of gx_ and then shifted by gx_. For example, with a
    // width of 200, gx_ = 20 and a text width of 100, start is 40 and the text is drawn at 60.
    const int start = (Width() - tw - gx_) / 2;
    canvas->TextOut(start + gx_, 2, caption_);
    // These three bounds are stored without the gx_ shift used by TextOut. The year is taken to
    // start where a space plus four digits would begin before the end of the text.
    captionMonthStart_ = start;
    captionYearStart_ = start + tw - canvas->TextWidth(" 9999");
    captionEnd_ = start + tw;
    // The font colour goes back to the normal text colour so that the hover colour does not carry
    // into later text.
    canvas->Font()->SetColor(textColor_);
}

void TPlannerCalendar::DrawGotoToday() {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    SetBkMode(canvas->Handle(), TRANSPARENT);
    if (hover_.today) {
        canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{fsUnderline});
        canvas->Font()->SetColor(selectColor_);
    }
    const AnsiString text = FormatDateTime(todayFormat_, Now());
    todayTextWidth_ = canvas->TextWidth(text);
    // The today text goes at 8 * rh_ - 4, below the six week rows. Its width is kept in
    // todayTextWidth_.
    canvas->TextOut(gx_ + 2, 8 * rh_ - 4, text);
}

void TPlannerCalendar::PaintDays() {
    TCanvas* canvas = Canvas();
    // shown is the focused month and today is the current date; both are split into year, month
    // and day.
    const Ymd shown = Decode(focusDate_), today = Decode(::Date());
    canvas->Font()->Assign(Font());
    UpdateGeometry();
    // The browsers and caption are drawn first with the control font. The cells then switch to
    // dayFont_.
    if (browsers_->PrevMonth()) DrawPrevMonthBrowser();
    if (browsers_->NextMonth()) DrawNextMonthBrowser();
    if (browsers_->PrevYear()) DrawPrevYearBrowser();
    if (browsers_->NextYear()) DrawNextYearBrowser();
    DrawCaption();

    const int lead = LeadDays();
    const int days = DaysInMonth(shown.month, shown.year);

    canvas->Font()->Assign(dayFont_.get());
    SetBkMode(canvas->Handle(), TRANSPARENT);
    RECT measure{0, 0, 0, 0};
    DrawText(canvas->Handle(), "gh", 2, &measure, DT_SINGLELINE | DT_CALCRECT);
    // t is the day font's full line height, measured on a string with both an ascender and a
    // descender.
    const int t = measure.bottom - measure.top;
    // In the 3D look the weekday band gets an optional header fill and a white/grey 3D frame.
    if (look_ == look3D) {
        TRect band(BorderWidth() + 1, rh_ - 4, Width() - BorderWidth() - 1, t + rh_ - 4);
        if (headerColor_ != none) {
            canvas->Brush()->SetColor(headerColor_);
            canvas->FillRect(band);
        }
        Frame3D(canvas, band, clWhite, clGray, 1);
    }
    for (int c = 1; c <= 7; ++c) {
        // Columns start at gx_ and are cw_ wide. The band runs from rh_ - 6 down to 2 * rh_.
        RECT r{gx_ + (c - 1) * cw_, rh_ - 6, gx_ + c * cw_, 2 * rh_};
        // A name needs a blank column on each side and a space's width
        // beside it, or the band reads as one run of text.
        AnsiString name = nameOfDays_->GetDayName(c + startDay_ - 1);
        if (canvas->TextWidth(name) + canvas->TextWidth(" ") > cw_ - 2)
            name = nameOfDays_->ShortestDayName(c + startDay_ - 1);
        DrawText(canvas->Handle(), name.c_str(), int(name.size()), &r, DT_SINGLELINE | DT_CENTER);
    }
    const int lineY = rh_ + t - 4;
    // Each line is drawn in lineColor_. With line3D_ it is followed by a white line one pixel
    // below a horizontal line or one pixel right of a vertical line.
    const auto line = [&](int x1, int y1, int x2, int y2) {
        canvas->Pen()->SetColor(lineColor_);
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
        if (!line3D_) return;
        canvas->Pen()->SetColor(clWhite);
        const bool across = y1 == y2;
        canvas->MoveTo(x1 + (across ? 0 : 1), y1 + 1);
        canvas->LineTo(x2 + (across ? 0 : 1), y2 + (across ? 1 : 0));
    };
    line(BorderWidth(), lineY, Width() - BorderWidth(), lineY);
    if (showWeeks_) {
        // With week numbers on, a vertical line at cw_ separates their column from the days. The
        // heading is drawn in the day font before weekFont_ takes over for the numbers.
        line(cw_, lineY, cw_, Height() - 2);
        RECT heading{2, rh_ - 6, cw_ + 2, 2 * rh_};
        DrawText(canvas->Handle(), weekName_.c_str(), int(weekName_.size()), &heading, DT_SINGLELINE | DT_CENTER);
        canvas->Font()->Assign(weekFont_.get());
        for (int r = 1; r <= 6; ++r) {
            const AnsiString number = IntToStr(WeekNumber(r));
            RECT cell{0, r * rh_ + 14, cw_, r * rh_ + 12 + rh_};
            DrawText(canvas->Handle(), number.c_str(), int(number.size()), &cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
    }

    const TDateTime first = EncodeDate(shown.year, shown.month, 1);
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 6; ++r) {
            // k is the day of the month in the cell: position in the 7×6 grid minus the leading
            // days. For example, with lead = 3, column 1 of row 1 gives k = -2, three days before
            // the first (before is true), and column 4 gives k = 1.
            const int k = c + 7 * (r - 1) - lead;
            const TDateTime day = first + (k - 1);
            const bool inMonth = k >= 1 && k <= days, before = k < 1;
            // Cells rejected by DayShown are left unpainted and get no today frame.
            if (!DayShown(day)) continue;
            PaintDay(day, TRect((c - 1) * cw_ + gx_ + 4, r * rh_ + 14, c * cw_ + gx_ + 2, r * rh_ + 14 + rh_), inMonth,
                     before);
            // The today frame is drawn only on today's cell within the shown month, and only when
            // showToday_ is set.
            if (showToday_ && inMonth && shown.year == today.year && shown.month == today.month && k == today.day) {
                const int x1 = (c - 1) * cw_ + gx_ + 4, x2 = c * cw_ + gx_ + 2, y1 = r * rh_ + 14, y2 = (r + 1) * rh_ + 13;
                // The first colour draws the left and top edges and the second the right and
                // bottom edges. Sunken uses grey then white, raised uses white then grey, and any
                // other style uses lineColor_ for both.
                const TColor firstColor = todayStyle_ == tsSunken ? clGray : todayStyle_ == tsRaised ? clWhite : lineColor_;
                const TColor secondColor = todayStyle_ == tsSunken ? clWhite : todayStyle_ == tsRaised ? clGray : lineColor_;
                canvas->Pen()->SetColor(firstColor);
                canvas->MoveTo(x1, y2);
                canvas->LineTo(x1, y1);
                canvas->LineTo(x2, y1);
                canvas->Pen()->SetColor(secondColor);
                canvas->LineTo(x2, y2);
                canvas->LineTo(x1, y2);
            }
        }
}

// One day's cell: its fill, hover frame and marker, then its number.
void TPlannerCalendar::PaintDay(TDateTime day, const TRect& cell, bool inMonth, bool before) {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    // A date counts as selected only while showSelection_ is on and it is in selectedDates_.
    const bool selected = showSelection_ && selectedDates_->IndexOfDate(day) >= 0;
    // Hover compares whole days by truncating both values. It is ignored when no hover colour is
    // set.
    const bool hovered = hoverDate_ && std::trunc(*hoverDate_) == std::trunc(day) && dateHoverColor_ != none;
    const auto hoverFrame = [&](TColor fill) {
        canvas->Brush()->SetColor(fill);
        canvas->Pen()->SetColor(borderColor_);
        canvas->Pen()->SetWidth(1);
        canvas->Rectangle(cell);
    };
    // Returns false and changes nothing when the day has no event. Otherwise the font is made bold
    // and a marker is drawn: an item's own colour, shape and font colour when one is returned, or
    // the default event look when not.
    const auto eventLook = [&]() {
        TSelDateItem* item = nullptr;
        if (!GetDateEvent(item, day)) return false;
        TFontStyles style = canvas->Font()->Style();
        canvas->Font()->SetStyle(style + TFontStyles{fsBold});
        canvas->Font()->SetColor(EventDayColor());
        if (item) {
            DrawEventMarker(cell, item->Color(), item->Shape());
            canvas->Font()->SetColor(item->FontColor());
        } else {
            DrawEventMarker(cell, EventMarkerColor(), EventMarkerShape());
        }
        return true;
    };
    bool marked = false;
    if (inMonth) {
        // The event look is applied before the selection, so a selected day's fill is drawn over
        // the marker and takes the select font colour.
        marked = eventLook();
        if (selected) {
            canvas->Brush()->SetColor(dateSelectColor_);
            canvas->Font()->SetColor(DateInRange(day) ? selectFontColor_ : inActiveColor_);
            canvas->FillRect(cell);
            if (hovered) hoverFrame(dateDownColor_);
        } else {
            if (hovered) hoverFrame(dateHoverColor_);
            // An event's font colour is kept. Otherwise inactive days get the weekend colour, and
            // dates out of range get the inactive colour last of all.
            if (!marked) canvas->Font()->SetColor(IsInactiveDay(day) ? weekendColor_ : textColor_);
            if (!DateInRange(day)) canvas->Font()->SetColor(inActiveColor_);
        }
        if (look_ == look3D) {
            TRect frame = cell;
            Frame3D(canvas, frame, clWhite, clGray, 1);
        }
    } else {
        canvas->Font()->SetColor(inversColor_);
        if (selected) {
            canvas->Brush()->SetColor(dateSelectColor_);
            canvas->Font()->SetColor(selectFontColor_);
            canvas->FillRect(cell);
        }
        if (hovered) hoverFrame(selected ? dateDownColor_ : dateHoverColor_);
        // For days of the previous month the inverse colour is set again after the selection. The
        // event look and the range check that follow can still change it.
        if (before) canvas->Font()->SetColor(inversColor_);
        marked = eventLook();
        if (!DateInRange(day)) canvas->Font()->SetColor(inActiveColor_);
    }
    SetBkMode(canvas->Handle(), TRANSPARENT);
    // A cell-draw handler takes over drawing the day number. It receives the event and in-month
    // flags.
    if (onCellDraw_) {
        onCellDraw_(this, canvas, day, false, marked, inMonth, cell);
    } else {
        RECT r = cell;
        const AnsiString number = IntToStr(Decode(day).day);
        DrawText(canvas->Handle(), number.c_str(), int(number.size()), &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    // The brush and pen go back to defaults so the next cell starts clean.
    canvas->Brush()->SetColor(Color());
    canvas->Pen()->SetColor(textColor_);
    // The focus rectangle marks the focused date, but only in the shown month and only while the
    // control has focus.
    if (Focused() && inMonth && std::trunc(day) == std::trunc(focusDate_)) canvas->DrawFocusRect(cell);
}

void TPlannerCalendar::ApplyLookPreset(int preset) {
    // The number is stored even when it applies nothing. Out-of-range numbers and 11 only change
    // the stored value.
    lookPreset_ = Byte(preset);
    if (preset < 0 || preset > 12 || preset == 11) return;
    const PresetColours& p = kPresets[preset];
    SetGradientStartColor(p.gradientStart);
    SetGradientEndColor(p.gradientEnd);
    SetMonthGradientStartColor(p.monthStart);
    SetMonthGradientEndColor(p.monthEnd);
    SetInActiveColor(p.inActive);
    SetDateSelectColor(p.dateSelect);
    // The hover and down colours are written to the fields directly, without going through
    // setters.
    dateHoverColor_ = p.dateHover;
    dateDownColor_ = p.dateDown;
    SetSelectFontColor(p.selectFont);
    SetLine3D(p.line3D);
    // Presets 6 and 7 also set the control colour, and presets 9, 10 and 12 make both gradients
    // vertical.
    if (preset == 6) SetColor(clBtnFace);
    if (preset == 7) SetColor(0xFFD9B3);
    if (preset == 9 || preset == 10 || preset == 12) {
        SetGradientDirection(gdVertical);
        SetMonthGradientDirection(gdVertical);
    }
}

void TPlannerCalendar::SetComponentStyle(int style) {
    // Maps style numbers to preset numbers. For example, style 6 gives preset 0, and style 8 maps
    // to -1, so it applies nothing.
    static constexpr int presets[] = {2, 4, 3, 5, 9, 10, 0, 8, -1, 12};
    if (style < 0 || style > 9 || presets[style] < 0) return;
    ApplyLookPreset(presets[style]);
}

// 0 without the visual-styles library, 4 with visual styles off, else the
// colour scheme's number.
int TPlannerCalendar::CurrentThemeScheme() {
    const xpvs::ThemeLibrary& theme = xpvs::Theme();
    if (!theme.loaded) return 0;
    if (!xpvs::ThemesActive() || !theme.GetCurrentThemeName) return 4;
    // The name buffers are zeroed and passed as one character shorter than their size, so each
    // name stays null-terminated.
    WCHAR file[256]{}, scheme[256]{}, size[256]{};
    // OleCheck raises on a failing result. Only the colour scheme name is compared; the file and
    // size names are unused.
    OleCheck(theme.GetCurrentThemeName(file, 255, scheme, 255, size, 255));
    const std::u16string name = scheme;
    if (name == u"NormalColor") return 1;
    if (name == u"HomeStead") return 2;
    if (name == u"Metallic") return 3;
    return 0;
}

void TPlannerCalendar::AdaptToTheme() {
    // Indexed by CurrentThemeScheme's result, 0 to 4. For example, scheme 4 (visual styles off)
    // gives preset 0, and scheme 0 gives preset 1.
    static constexpr int presets[] = {1, 2, 3, 4, 0};
    ApplyLookPreset(presets[CurrentThemeScheme()]);
}

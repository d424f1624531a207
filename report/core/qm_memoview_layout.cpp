// Text layout and drawing: lines are wrapped and measured at 96 pixels per
// inch on the report's measuring canvas and drawn on the target canvas with
// their character steps stretched to the scaled 96-per-inch width, so a
// printer shows the same lines, breaks and widths as the preview.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pictures.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"

namespace {

// The resolution layout measures in; DrawCharacters scales its subscript drop by the ratio of the
// canvas font's pixels per inch to this value.
constexpr int kScreenPixelsPerInch = 96;

int RoundInt(double value) { return static_cast<int>(Round(value)); }
// Converts a length in the report's internal units to whole screen pixels, rounding.
int Pixels(Integer thousandths) { return RoundInt(FromInternalUnits(thousandths, qmutScreenPixels)); }
// Points to 96-per-inch pixels, negated so the font height is taken as character height: 12 points
// gives 16 pixels, returned as -16.
int PixelHeightOfPoints(Integer points) { return -RoundInt(points * 96.0 / 72); }

// A turned copy of a canvas's font, selected into the canvas's device
// context while the object lives.
class TurnedFont : public TQmSelectedObject {
public:
    TurnedFont(TCanvas* canvas, int angle, int width)
        : TQmSelectedObject(canvas->Handle(), CreateAngleFont(canvas->Font(), angle, width)) {}
};

// The size includes the device context's current character extra; if the call fails the
// zero-initialised size is returned.
SIZE Extent(HDC dc, const AnsiString& text) {
    SIZE size{};
    GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// The characters of a text, a double-byte character as one.
std::vector<AnsiString> Characters(const AnsiString& text) {
    // Steps by AnsiCharSize, so a lead byte and its trail byte stay together in one entry.
    std::vector<AnsiString> characters;
    for (std::size_t i = 0; i < text.size(); i += AnsiCharSize(text, i))
        characters.push_back(text.substr(i, AnsiCharSize(text, i)));
    return characters;
}

// Markup characters when MangeTag is set: "~" and "_" switch to the small font ("_" also lowers
// the baseline), and "|" returns to full height.
bool IsTag(const AnsiString& character) { return character == "~" || character == "_" || character == "|"; }

// The escapement for a rotation; qmrt360 turns its characters like qmrt90, while qmrt180 and
// unrotated text stay upright at 0.
int RotationAngle(TQmRotationType rotation) {
    switch (rotation) {
    case qmrt90:
    case qmrt360: return 90;
    case qmrt270: return -90;
    default: return 0;
    }
}

}  // namespace

// Spreads target - actual pixels over count character steps. Whole shares go to every step first,
// then single pixels at evenly spaced positions. Example: count 4, target 110, actual 100: d = 10,
// each step gets 2, d = 2; step = 2, so positions 0 and 2 get one more each.
void DistributeDelta(int* steps, int count, int target, int actual) {
    // A one-character line has no step to change, so steps stay as measured.
    if (count <= 0) return;
    int d = target - actual;
    // Division truncates toward zero, so a shrink works the same way: d = -7 over 3 gives -2 each
    // and leaves -1.
    if (std::abs(d) >= count) {
        const int share = d / count;
        for (int i = 0; i < count; ++i) steps[i] += share;
        d -= share * count;
    }
    if (d == 0) return;
    const int unit = d > 0 ? 1 : -1;
    // After the loop above |d| is below count, so step is at least 1.
    const int step = count / std::abs(d);
    for (int position = 0; position < count && d != 0; position += step) {
        steps[position] += unit;
        d -= unit;
    }
    if (d != 0) steps[count / 2] += unit;
}

// ParentReport is dereferenced unchecked, so a view must belong to a report before it is measured.
TCanvas* TQmCustomMemoView::MeasuringCanvas() const { return ParentReport->MeasuringCanvas(); }

// FontScaleWidth becomes target-scale, e.g. 10 at ScaleX 1.5 becomes 15; MeasureLineWidth divides
// it back by ScaleX.
void TQmCustomMemoView::ScaleDrawGeometry() { FontScaleWidth = RoundInt(FontScaleWidth * ScaleX); }

// Character spacing at draw scale: 2 at ScaleX 1.5 gives 3.
int TQmCustomMemoView::CharacterExtra() const { return RoundInt(CharacterSpacing * ScaleX); }

// ---- Layout ---------------------------------------------------------------

void TQmCustomMemoView::LayoutText() {
    // Layout always measures on the report's measuring canvas at 96 pixels per inch with unscaled
    // spacing, so wrapping does not depend on the target canvas.
    TCanvas* canvas = MeasuringCanvas();
    canvas->Font()->Assign(font_.get());
    canvas->Font()->SetHeight(PixelHeightOfPoints(font_->Size()));
    SetTextCharacterExtra(canvas->Handle(), CharacterSpacing);
    if (ScaleFontType == qmstByWidth && GetDrawMode() != 0) ScaleFontToWidth();
    WrappedLines->Clear();
    // Room across the lines: bound 2 minus the left gap on both sides and the frame extent.
    const int widthRoom = GetspBound(2) - 2 * Pixels(GapLeft) - GetFrameWidthExtent();
    // Room along the height: bound 3 minus the top gap on both sides and the frame extent.
    const int lengthRoom = GetspBound(3) - 2 * Pixels(GapTop) - GetFrameHeightExtent();
    // Both quarter turns wrap along the height and are passed angle 90. Stacked text wraps along
    // the height with angle -1. Unrotated and qmrt360 text wraps across the width and is the only
    // case that gets the layout marker.
    switch (RotationType) {
    case qmrt90:
    case qmrt270: LayoutLines(90, lengthRoom, true, false); break;
    case qmrt180: LayoutLines(-1, lengthRoom, false, false); break;
    default: LayoutLines(0, widthRoom, true, true); break;
    }
    // Resets the measuring canvas's spacing so later measurements on it are not spaced.
    SetTextCharacterExtra(canvas->Handle(), 0);
    WrapNeeded = false;
}

// `angle` below 0 measures upright characters stacked one below the other.
void TQmCustomMemoView::LayoutLines(int angle, int available, bool horizontal, bool marker) {
    TCanvas* canvas = MeasuringCanvas();
    std::optional<TurnedFont> turned;
    // Stacked text (angle -1) keeps the upright canvas font. Every other angle selects a turned
    // font, 0 included, so that FontScaleWidth applies.
    if (angle >= 0) turned.emplace(canvas, angle, FontScaleWidth);
    // The font height is negative, so pitch is spacing plus character height: LineSpacing 2 with a
    // 12-point font gives 2 + 16 = 18.
    const int pitch = LineSpacing - canvas->Font()->Height();
    const bool tags = Flag(QmFlag::MangeTag);
    int total = 0;
    auto add = [&](const AnsiString& line) {
        WrappedLines->Add(line);
        total += pitch;
    };
    // Text already laid out, which Draw detects by the marker, is taken line by line without
    // wrapping and gets no new marker.
    if (!WrapNeeded) {
        for (int i = 0; i < Memo1->Count(); ++i) add(Memo1->Strings(i));
    } else {
        if (Flag(QmFlag::WordWrap)) {
            // WrapTextLines fills WrappedLines itself, and its result replaces the running total.
            total = WrapTextLines(Memo1.get(), WrappedLines.get(), canvas, horizontal, tags, Flag(QmFlag::WordBreak),
                                  pitch, available);
        } else {
            // Without word wrap, tagged lines are cut at each '`', but not for quarter-turned
            // text, which arrives here with angle 90.
            const bool cutAtLineEnds = tags && angle != 90;
            for (int i = 0; i < Memo1->Count(); ++i) {
                if (!cutAtLineEnds) {
                    add(Memo1->Strings(i));
                    continue;
                }
                for (const AnsiString& piece : SplitAtCharacter(Memo1->Strings(i), '`')) add(piece);
            }
        }
        // The marker lets a later Draw or Print recognise the lines as already wrapped; both
        // remove it before drawing.
        if (marker) WrappedLines->Add(LayoutMarker);
    }
    // The last line needs no spacing after it: three lines at pitch 18 with LineSpacing 2 give 52.
    // With no lines it is -LineSpacing.
    TextHeight = total - LineSpacing;
    LinePitch = pitch;
}

// Lowers the measuring font one point at a time until every line fits the width. The size never
// grows again, so each later line starts from the size the earlier lines left, and the final size
// is copied to font_.
void TQmCustomMemoView::ScaleFontToWidth() {
    const int available = GetspBound(2) - 2 * Pixels(GapLeft) - GetFrameWidthExtent();
    // At 9 pixels or less the font is left as it is.
    if (available <= 9) return;
    TCanvas* canvas = MeasuringCanvas();
    TFont* font = canvas->Font();
    for (int i = 0; i < Memo1->Count(); ++i)
        while (canvas->TextWidth(Memo1->Strings(i)) > available && font->Size() > 0) font->SetSize(font->Size() - 1);
    font_->SetSize(font->Size());
}

void TQmCustomMemoView::TrimTrailingBlanks() {
    // Trailing blanks are only trimmed from word-wrapped text; other text keeps them as laid out.
    if (!Flag(QmFlag::WordWrap)) return;
    for (int i = 0; i < Memo1->Count(); ++i) {
        AnsiString line = Memo1->Strings(i);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        Memo1->SetStrings(i, line);
    }
}

Integer TQmCustomMemoView::CalcHeight() {
    if (!Visible) return 0;
    // SplitMode 0 lets ExpandMemo run once here. Setting it to 1 afterwards makes the following
    // ExpandMemo in Print return early, so Print uses the text measured here.
    BeginDraw(MeasuringCanvas());
    SplitMode = 0;
    ExpandMemo();
    SplitMode = 1;
    // ApplyHighlight may swap in the highlight font for measuring; the saved font is restored
    // before returning.
    std::unique_ptr<TFont> savedFont(TFont::Create());
    savedFont->Assign(font_.get());
    ApplyHighlight(false);
    Integer height = 0;
    if (Memo1->Count() > 0) {
        // Forces a fresh wrap. The wrapped lines, marker included, replace Memo1, so Draw and
        // Print reuse this layout.
        WrapNeeded = true;
        LayoutText();
        Memo1->Assign(WrappedLines.get());
        TrimTrailingBlanks();
        // Example: top gap 2 pixels, text 52 and frame 2 give 2*2 + 52 + 2 = 58 pixels, returned
        // in internal units.
        height = ToInternalUnits(qmutScreenPixels, 2 * Pixels(GapTop) + TextHeight + GetFrameHeightExtent());
    }
    font_->Assign(savedFont.get());
    EndDraw();
    // Merged rows keep the band's height: the first cell grows instead.
    if (repeatedOptions_->MergeRepeated() && Height < height && MergeContinues()) return Height;
    return height;
}

// Height of the lines still in Memo1 at the layout pitch, plus the gap on both sides (already in
// internal units) and the frame.
Integer TQmCustomMemoView::CalcRemainHeight() const {
    return ToInternalUnits(qmutScreenPixels, Memo1->Count() * LinePitch) + 2 * GapTop +
           ToInternalUnits(qmutScreenPixels, GetFrameHeightExtent());
}

// ---- Drawing --------------------------------------------------------------

void TQmCustomMemoView::SetCanvasFont(TCanvas* canvas) {
    canvas->Font()->Assign(font_.get());
    // In every draw mode but 1 the height comes from the point size at 96 pixels per inch times
    // ScaleY. At scale 1 it is rounded, otherwise truncated: 10 points gives 13.33, so -13, and at
    // ScaleY 1.5 it gives -20.
    if (GetDrawMode() != 1) {
        const double pixels = font_->Size() * 96.0 / 72;
        canvas->Font()->SetHeight(ScaleY == 1.0 ? -RoundInt(pixels) : -static_cast<int>(pixels * ScaleY));
    }
    // Transparent so the background drawn earlier shows between the glyphs.
    SetBkMode(canvas->Handle(), TRANSPARENT);
}

void TQmCustomMemoView::AutoSizeWidth() {
    SetCanvasFont(Canvas);
    SetTextCharacterExtra(Canvas->Handle(), CharacterExtra());
    AnsiString text = Memo->Text();
    // A final line break is dropped so it adds no width to the measured text.
    if (text.ends_with("\r\n")) text.resize(text.size() - 2);
    const int width = Extent(Canvas->Handle(), text).cx;
    // The scaled width is divided back by ScaleX. Example: gap 2, width 150 at ScaleX 1.5 gives
    // 100, frame 2 and spacing 1 give 4 + 100 + 2 - 2 = 104.
    SetspBound(2, RoundInt(2 * Pixels(GapLeft) + width / ScaleX + GetFrameWidthExtent() - 2 * CharacterSpacing));
}

void TQmCustomMemoView::Draw(TCanvas* canvas) {
    // Outside Print, DrawHorizontal draws every line, even past the bottom.
    PrintingFlag = false;
    Canvas = canvas;
    if (Flag(QmFlag::AutoWidth) && GetDrawMode() != 0) AutoSizeWidth();
    AlignToBand();
    // Memo1 is rebuilt from Memo on each draw; a trailing marker means Memo already holds wrapped
    // lines.
    Memo1->Assign(Memo.get());
    if (Memo1->Count() > 0) {
        const bool laidOut = Memo1->Strings(Memo1->Count() - 1) == LayoutMarker;
        if (laidOut) Memo1->Delete(Memo1->Count() - 1);
        const double scaleX = ScaleX, scaleY = ScaleY;
        // Layout runs at scale 1 so FontScaleWidth and CharacterExtra match the preview's
        // measurements; the real scales are restored before drawing.
        ScaleX = ScaleY = 1.0;
        BeginDraw(canvas);
        WrapNeeded = !laidOut;
        LayoutText();
        const Byte mode = GetDrawMode();
        // The font loses a point per pass while the text is taller than the room, stopping at size
        // 4; each pass lays the text out again.
        if (ScaleFontType == qmstByHeight && (mode == 1 || mode == 2)) {
            const int room = std::abs(DrawRect.bottom - DrawRect.top - 2 * Pixels(GapTop));
            while (TextHeight > room && font_->Size() >= 5) {
                font_->SetSize(font_->Size() - 1);
                WrapNeeded = !laidOut;
                LayoutText();
            }
        }
        if (WrappedLines->Count() > 0 && WrappedLines->Strings(WrappedLines->Count() - 1) == LayoutMarker)
            WrappedLines->Delete(WrappedLines->Count() - 1);
        Memo1->Assign(WrappedLines.get());
        ScaleX = scaleX;
        ScaleY = scaleY;
        EndDraw();
    }
    // The second BeginDraw uses the restored scales for the visible output.
    BeginDraw(canvas);
    DrawBackground();
    ShowFrame();
    if (Flag(QmFlag::Underlines)) DrawUnderlines();
    if (Memo1->Count() > 0) DrawLines();
    // Resets the spacing so later users of the canvas are not spaced.
    SetTextCharacterExtra(canvas->Handle(), 0);
    EndDraw();
}

void TQmCustomMemoView::ExportData() {
    ExportFlag = true;
    // ExportFlag makes DrawHorizontal pass each line to ParentReport->ExportText; the turned,
    // stacked and sideways paths do not export.
    Draw(MeasuringCanvas());
    ExportFlag = false;
}

// Rules lines across the whole bound in the top frame's colour, as many as fit its height.
// Example: height 100 and pitch 18 give 5 rules.
void TQmCustomMemoView::DrawUnderlines() {
    SetCanvasFont(Canvas);
    HDC dc = Canvas->Handle();
    TEXTMETRICA metrics{};
    GetTextMetrics(dc, &metrics);
    const int characterHeight = metrics.tmHeight;
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = ColorToRGB(Frame(qmfsTop)->Color());
    const TQmSelectedObject pen(
        dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID, static_cast<DWORD>(std::max(1, RoundInt(ScaleY))), &brush, 0, nullptr));
    const int pitch = RoundInt(LineSpacing * ScaleY) + characterHeight;
    const int lines = pitch > 0 ? GetspBound(3) / pitch : 0;
    const int left = GetspBound(0), right = left + GetspBound(2) - 1;
    for (int l = 0; l < lines; ++l) {
        // Each rule sits one character height below its line's top, offset by the gap and 2 scaled
        // pixels.
        const int y = GetspBound(1) + Pixels(GapTop) + RoundInt(2 * ScaleY) + l * pitch + characterHeight;
        MoveToEx(dc, left, y, nullptr);
        LineTo(dc, right, y);
    }
}

std::pair<int, int> TQmCustomMemoView::DisplayRange() const {
    const int last = Memo1->Count() - 1;
    // A set range is clamped to the last line only at its end; otherwise every line is shown. An
    // empty Memo1 gives last -1, so the loops draw nothing.
    if (DisplayBeginLine >= 0 && DisplayEndLine >= 0) return {DisplayBeginLine, std::min<int>(DisplayEndLine, last)};
    return {0, last};
}

void TQmCustomMemoView::DrawLines() {
    SetCanvasFont(Canvas);
    SetTextCharacterExtra(Canvas->Handle(), CharacterExtra());
    // TextHeight is in target pixels from here until the next layout.
    TextHeight = RoundInt(TextHeight * ScaleY);
    const TRect r = DrawRect;
    const int gapX = Pixels(GapLeft), gapY = Pixels(GapTop), h = TextHeight;
    DrawnLineCount = 0;
    switch (RotationType) {
    case qmrt90: {
        // The block of lines runs across the width, so VAlign places it horizontally. Centred in
        // 0..100 with h 40, it starts at x 30.
        const int x = VAlign == qmvTop ? r.left + gapX : VAlign == qmvCenter ? r.left + (r.right - r.left - h) / 2
                                                                            : r.right - h - gapX;
        DrawTurned(x, gapY, 90);
        break;
    }
    case qmrt270: {
        // Lines move left from this x, so top alignment starts at the right edge.
        const int x = VAlign == qmvTop ? r.right - gapX : VAlign == qmvCenter ? r.right - (r.right - r.left - h) / 2
                                                                             : r.left + gapX + h;
        DrawTurned(x, gapY, -90);
        break;
    }
    case qmrt180: {
        // The stacked text's width: each column's widest character, the
        // line spacing between columns.
        int width = 0;
        const auto [first, last] = DisplayRange();
        for (int i = first; i <= last; ++i) {
            int widest = 0;
            for (const AnsiString& character : Characters(Memo1->Strings(i)))
                widest = std::max<int>(widest, Extent(Canvas->Handle(), character).cx);
            // The extents include the character extra, so it is taken off once per column.
            width += widest - CharacterExtra();
            if (i < last) width += RoundInt(LineSpacing * ScaleX);
        }
        // x is the right edge of the first, rightmost column. Centred in 0..100 with width 40 it
        // is 70, so the columns span 30..70.
        const int x = VAlign == qmvTop ? r.right - gapX : VAlign == qmvCenter ? r.left + (r.right - r.left + width) / 2
                                                                             : r.left + gapX + width;
        DrawStacked(x, gapY);
        break;
    }
    case qmrt360: {
        const int y = VAlign == qmvTop ? r.top + gapY : VAlign == qmvCenter ? r.top + (r.bottom - r.top - h) / 2
                                                                           : r.bottom - gapY - h;
        DrawSideways(y, gapX);
        break;
    }
    default: {
        // The -1 keeps centred and bottom text one pixel above the exact position.
        const int y = VAlign == qmvTop ? r.top + gapY : VAlign == qmvCenter ? r.top + (r.bottom - r.top - h - 1) / 2
                                                                           : r.bottom - h - gapY - 1;
        DrawHorizontal(y, gapX);
        break;
    }
    }
}

bool TQmCustomMemoView::DrawsLinesWhole() const {
    // Holds only for unwrapped, untagged, not equal-spaced text that is neither stacked nor
    // sideways.
    return !Flag(QmFlag::WordWrap) && !Flag(QmFlag::MangeTag) && HAlign != qmhEuqal && RotationType != qmrt180 &&
           RotationType != qmrt360;
}

void TQmCustomMemoView::DrawHorizontal(int y, int gapX) {
    const TRect r = DrawRect;
    // font_ holds a negative height, so negating it gives a positive line height.
    const int lineHeight = RoundInt(-font_->Height() * ScaleY);
    const int spacing = RoundInt(LineSpacing * ScaleY);
    const int extra = CharacterExtra();
    const auto [first, last] = DisplayRange();
    drawRotation_ = qmrtNone;
    for (int i = first; i <= last; ++i) {
        const AnsiString line = Memo1->Strings(i);
        // The width the line had on the measuring canvas, at target scale.
        const Integer target = MeasureLineWidth(line);
        // While printing, drawing stops at the first line that would pass the bottom;
        // DrawnLineCount then tells Print where the page split falls.
        if (PrintingFlag && y + lineHeight > r.bottom) break;
        // The font is selected again for each line with FontScaleWidth and released at the end of
        // the iteration.
        const TurnedFont turned(Canvas, 0, FontScaleWidth);
        int x = r.left + gapX;
        if (HAlign == qmhRight) x = r.right + extra - gapX - target;
        if (HAlign == qmhCenter) x = r.left + RoundInt(extra / 2.0) + (r.right - r.left - target) / 2;
        if (HAlign == qmhEuqal) {
            const int n = CountCharacters(line);
            // Free room divided between the gaps after each character. Example: width 200, gaps 4,
            // extent 100, extra 0, 5 characters give (200 - 100 - 8) / 4 = 23.
            const int spread = n > 1 ? static_cast<int>(
                                           (extra + r.right - r.left - Extent(Canvas->Handle(), line).cx - 2 * gapX) / (n - 1))
                                     : 0;
            DrawCharacters(x, y, spread, line);
        } else if (Flag(QmFlag::MangeTag)) {
            DrawCharacters(x, y, 0, line);
        } else {
            // Stretches or squeezes the line to the measured width, so it matches the preview's
            // width on any target.
            TextOutFitted(x, y, line, target);
        }
        ++DrawnLineCount;
        if (ExportFlag && ParentReport) ParentReport->ExportText(DrawRect, x, y, this, line);
        y += lineHeight + spacing;
    }
}

// Lines of text turned by 90 degrees (reading upwards, lines moving right)
// or -90 degrees (reading downwards, lines moving left).
void TQmCustomMemoView::DrawTurned(int x, int gapY, int angle) {
    const TRect r = DrawRect;
    const int extra = CharacterExtra();
    // Lines are spaced across the width, so the spacing scales with ScaleX.
    const int pitch = RoundInt(LineSpacing * ScaleX) - Canvas->Font()->Height();
    const auto [first, last] = DisplayRange();
    drawRotation_ = angle > 0 ? qmrt90 : qmrt270;
    for (int i = first; i <= last; ++i) {
        const AnsiString line = Memo1->Strings(i);
        const Integer target = MeasureLineWidth(line);
        const TurnedFont turned(Canvas, angle, FontScaleWidth);
        const int textWidth = Extent(Canvas->Handle(), line).cx;
        const int length = r.bottom - r.top;
        const int n = CountCharacters(line);
        const int spread =
            n > 1 ? static_cast<int>((extra + length - textWidth - 2 * gapY) / (n - 1)) : 0;
        if (HAlign == qmhEuqal) {
            // Equal spacing starts at the bottom for text reading upwards and at the top for text
            // reading downwards.
            DrawCharacters(x, angle > 0 ? r.bottom - gapY : r.top + gapY, spread, line);
        } else {
            int y = 0;
            // With character spacing the target canvas's own extent is used for centring,
            // otherwise the measured width.
            const int width = CharacterSpacing != 0 ? textWidth : target;
            if (angle > 0) {
                y = HAlign == qmhLeft ? r.bottom - gapY
                    : HAlign == qmhRight
                        ? r.top + gapY + (CharacterSpacing != 0 ? textWidth - extra : target)
                        : r.bottom - (length - width) / 2;
            } else {
                y = HAlign == qmhLeft    ? r.top + gapY
                    : HAlign == qmhRight ? r.bottom + extra - textWidth - gapY
                                         : r.top + (length - textWidth + extra) / 2;
            }
            TextOutFitted(x, y, line, target);
        }
        ++DrawnLineCount;
        // Reading upwards moves to the next line on the right; reading downwards moves to the
        // left.
        x += angle > 0 ? pitch : -pitch;
    }
}

// Upright characters one below the other, columns from right to left.
void TQmCustomMemoView::DrawStacked(int x, int gapY) {
    const TRect r = DrawRect;
    const auto [first, last] = DisplayRange();
    drawRotation_ = qmrt180;
    // Shifts by one character extra, which the column widths subtract.
    x += CharacterExtra();
    for (int i = first; i <= last; ++i) {
        const AnsiString line = Memo1->Strings(i);
        // For stacked text MeasureRun adds character heights and the extra between characters.
        const int length = MeasureRun(line, false);
        int y = r.top + gapY;
        if (HAlign == qmhRight) y = r.bottom - length - gapY;
        if (HAlign == qmhCenter) y = r.top + (r.bottom - r.top - length - 2 * gapY) / 2;
        const int n = CountCharacters(line);
        const int spread = HAlign == qmhEuqal && n > 1 ? (r.bottom - r.top - length - 2 * gapY) / (n - 1) : 0;
        // DrawCharacters returns the column's widest character plus line spacing, less the extra,
        // which moves x to the next column on the left.
        x -= DrawCharacters(x, y, spread, line);
        ++DrawnLineCount;
    }
}

// Characters turned by 90 degrees, read from left to right, lines downwards.
void TQmCustomMemoView::DrawSideways(int y, int gapX) {
    const TRect r = DrawRect;
    const int pitch = RoundInt(LineSpacing * ScaleX) - Canvas->Font()->Height();
    const auto [first, last] = DisplayRange();
    drawRotation_ = qmrt360;
    // Starts one character extra higher.
    y -= CharacterExtra();
    for (int i = first; i <= last; ++i) {
        const AnsiString line = Memo1->Strings(i);
        const int length = MeasureRun(line, false);
        int x = r.left + gapX;
        if (HAlign == qmhRight) x = r.right - length - gapX;
        if (HAlign == qmhCenter) x = r.left + (r.right - r.left - length) / 2;
        const int n = CountCharacters(line);
        // Equal spacing spreads the free width between the characters; the gaps are not taken off
        // here.
        const int spread = HAlign == qmhEuqal && n > 1 ? (r.right - r.left - length) / (n - 1) : 0;
        DrawCharacters(x, y, spread, line);
        ++DrawnLineCount;
        y += pitch;
    }
}

Integer TQmCustomMemoView::MeasureLineWidth(const AnsiString& line) {
    // Stacked text is never stretched.
    if (RotationType == qmrt180) return 0;
    // Tagged text is summed character by character on the target canvas, because the tags change
    // the font size part of the way through.
    if (Flag(QmFlag::MangeTag) && RotationType != qmrt90) return MeasureRun(line, true);
    TCanvas* canvas = MeasuringCanvas();
    canvas->Font()->Assign(font_.get());
    canvas->Font()->SetHeight(PixelHeightOfPoints(font_->Size()));
    SetTextCharacterExtra(canvas->Handle(), CharacterSpacing);
    // FontScaleWidth is divided back by ScaleX because ScaleDrawGeometry scaled it for the target.
    const TurnedFont turned(canvas, RotationAngle(RotationType), RoundInt(FontScaleWidth / ScaleX));
    const int extent = Extent(canvas->Handle(), line).cx;
    SetTextCharacterExtra(canvas->Handle(), 0);
    // Converts the 96-per-inch extent to target pixels: 100 at ScaleX 2 gives 200.
    return RoundInt(extent * ScaleX / kScreenPixelsPerInch * 96);
}

void TQmCustomMemoView::TextOutFitted(int x, int y, const AnsiString& line, Integer targetWidth) {
    HDC dc = Canvas->Handle();
    const UINT options = ETO_CLIPPED | (Flag(QmFlag::RightToLeft) ? ETO_RTLREADING : 0);
    const RECT clip = DrawRect;
    const int length = static_cast<int>(line.size());
    const int actual = Extent(dc, line).cx;
    // Only lines of two characters or more are fitted, when a width is given and it differs from
    // the drawn one.
    if (targetWidth > 0 && targetWidth != actual && Characters(line).size() >= 2) {
        std::vector<int> extents(line.size());
        SIZE size{};
        GetTextExtentExPoint(dc, line.data(), length, 0, nullptr, extents.data(), &size);
        std::vector<int> steps(line.size());
        // Per-byte advances come from the cumulative extents. For "abc" at 10 pixels each they are
        // 10, 10, 10.
        for (int i = 0; i < length; ++i) steps[i] = extents[i] - (i > 0 ? extents[i - 1] : 0);
        // The last step is excluded because it does not move any visible glyph. With "abc" at 30
        // pixels and a target of 33, the steps become 12, 11, 10.
        DistributeDelta(steps.data(), length - 1, targetWidth, actual);
        // The character extra is zeroed for the call with explicit steps and then set back to the
        // scaled spacing.
        SetTextCharacterExtra(dc, 0);
        ExtTextOut(dc, x, y, options, &clip, line.data(), static_cast<UINT>(length), steps.data());
        SetTextCharacterExtra(dc, CharacterExtra());
        return;
    }
    ExtTextOut(dc, x, y, options, &clip, line.data(), static_cast<UINT>(length), nullptr);
}

Integer TQmCustomMemoView::DrawCharacters(int x, int y, Integer extra, const AnsiString& text) {
    // A negative spread is treated as none.
    extra = std::max<Integer>(extra, 0);
    TFont* font = Canvas->Font();
    const Integer fullHeight = font->Height();
    const Integer fullSize = font->Size();
    // The small tag size is half the font, at least 6: 10 gives 6, 20 gives 10.
    const Integer smallSize = std::max<Integer>(6, fullSize / 2);
    const int angle = RotationAngle(drawRotation_);
    const bool turnedCharacters = drawRotation_ != qmrtNone && drawRotation_ != qmrt180;
    const int characterExtra = CharacterExtra();
    const int lineSpacing = RoundInt(LineSpacing * ScaleX);
    const bool tags = Flag(QmFlag::MangeTag);
    std::optional<TurnedFont> turned;
    auto selectFont = [&] {
        turned.reset();
        // The font is selected again after each size change so a turned or width-scaled font
        // reflects it; upright text with no width scale keeps the canvas font.
        if (turnedCharacters || FontScaleWidth > 0) turned.emplace(Canvas, angle, FontScaleWidth);
    };
    selectFont();
    const int baseY = y;
    int added = 0;
    int column = 0;
    for (const AnsiString& character : Characters(text)) {
        if (tags && IsTag(character)) {
            if (character == "|") {
                font->SetHeight(fullHeight);
                y = baseY;
                added = 0;
            } else {
                font->SetSize(smallSize);
                // With a spread, small characters also step by the size difference so they keep
                // the full-size pitch.
                if (extra != 0) added = fullSize - smallSize;
                if (character == "_")
                    y = baseY + (fullSize - smallSize / 2) * (font->PixelsPerInch() / kScreenPixelsPerInch);
            }
            selectFont();
            continue;
        }
        const SIZE size = Extent(Canvas->Handle(), character);
        switch (drawRotation_) {
        case qmrt90:
            TextOutFitted(x, y, character, 0);
            y -= size.cx + added + extra;
            break;
        case qmrt270:
            TextOutFitted(x, y, character, 0);
            y += size.cx + added + extra;
            break;
        case qmrt180:
            TextOutFitted(x - size.cx, y, character, 0);
            // Stacked characters advance downwards by their height plus spacing; the column width
            // tracks the widest character.
            y += size.cy + added + extra + characterExtra;
            column = std::max<int>(column, size.cx + lineSpacing - characterExtra);
            break;
        case qmrt360:
            // Sideways characters are drawn one width lower because the turned glyph extends from
            // the point upwards.
            TextOutFitted(x, y + size.cx, character, 0);
            x += size.cy + added + extra + characterExtra;
            column = std::max<int>(column, size.cx);
            break;
        default:
            TextOutFitted(x, y, character, 0);
            x += size.cx + added + extra;
            break;
        }
    }
    turned.reset();
    // Restores the full height so the caller's canvas font is unchanged.
    font->SetHeight(fullHeight);
    // Stacked and sideways text return a column width, every other rotation returns 0.
    return column;
}

// horizontal chooses widths or heights. Tags change the font size but add nothing, and the full
// height is restored at the end.
Integer TQmCustomMemoView::MeasureRun(const AnsiString& text, bool horizontal) {
    TFont* font = Canvas->Font();
    const Integer fullHeight = font->Height();
    const Integer smallSize = std::max<Integer>(6, font->Size() / 2);
    const bool tags = Flag(QmFlag::MangeTag);
    const bool spaced = RotationType == qmrt180 || RotationType == qmrt360;
    int sum = 0;
    bool firstCharacter = true;
    for (const AnsiString& character : Characters(text)) {
        if (tags && IsTag(character)) {
            if (character == "|")
                font->SetHeight(fullHeight);
            else
                font->SetSize(smallSize);
            continue;
        }
        // Only stacked and sideways text add the extra, and only between characters.
        if (spaced && !firstCharacter) sum += CharacterExtra();
        const SIZE size = Extent(Canvas->Handle(), character);
        sum += horizontal ? size.cx : size.cy;
        firstCharacter = false;
    }
    font->SetHeight(fullHeight);
    return sum;
}

// Counts the gaps that equal spacing divides by. With tags, a single-byte character right before a
// tag is not counted: "ab~c" counts 'a', '~' and 'c', giving 3.
Integer TQmCustomMemoView::CountCharacters(const AnsiString& text) const {
    const bool tags = Flag(QmFlag::MangeTag);
    Integer count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t size = AnsiCharSize(text, i);
        const bool beforeTag = tags && size == 1 && i + 1 < text.size() && IsTag(AnsiString(1, text[i + 1]));
        if (!beforeTag) ++count;
        i += size;
    }
    return count;
}

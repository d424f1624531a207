// DrawHTMLText: preparation of the markup, the two passes of every line, and
// the text runs of the line engine.
#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/win/userdraw.h"
#include "platform/gdi/wingdi.h"
#include "stringgrid/html/HTMLRenderer.h"

namespace htmlrender {

namespace {

AnsiString ReplaceAll(const AnsiString& s, const AnsiString& from, const AnsiString& to) {
    return StringReplace(s, from, to, rfReplaceAll);
}

// Entities of the whole text become the system code page's characters, so
// a sign never merges with the byte after it. Decoding goes on until none
// is left ("&amp;amp;" is "&"), in one pass: an entity is decoded as its ";"
// arrives, so one completed by an earlier decoding is found as well. "&" and
// ";" are never part of a two- or four-byte character.
AnsiString DecodeWholeTextEntities(std::string_view text) {
    static constexpr std::pair<std::string_view, std::string_view> entities[] = {
        {"&amp;", "&"},  {"&quot;", "\""}, {"&sect;", "§"},  {"&permil;", "‰"}, {"&reg;", "®"},
        {"&copy;", "©"}, {"&para;", "¶"},  {"&trade;", "™"}, {"&euro;", "€"},
    };
    AnsiString decoded;
    decoded.reserve(text.size());
    for (const char c : text) {
        decoded += c;
        if (c != ';') continue;
        // Every entity in the table ends in ";" and none is a suffix of another, so at most one
        // can match per ";". The first match is swapped for its character in place.
        for (const auto& [entity, character] : entities) {
            if (!std::string_view(decoded).ends_with(entity)) continue;
            decoded.resize(decoded.size() - entity.size());
            decoded += character;
            break;
        }
    }
    return decoded;
}

// Field marks "<#name>" show as "#name": each "<#" loses its "<" and the
// first ">" after it that no earlier mark took. A ">" taken out may join a
// "<" and a "#" into a further mark ("<#a<>#b>" is "#a#b").
AnsiString ShowFieldMarks(const AnsiString& s) {
    std::vector<bool> dropped(s.size());
    std::size_t nextClose = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        // Positions already dropped are skipped. In "<#a<>#b>", the first mark drops indexes 0 and
        // 4. The "<" at 3 then reaches the "#" at 5, and its close is searched from max(6, 5), so
        // the ">" at 7 is taken.
        std::size_t next = i + 1;
        while (next < s.size() && dropped[next]) ++next;
        if (next < s.size() && s[next] == '#') {
            // Starting the search at nextClose means a ">" at or before the previous mark's close
            // is never reused.
            const std::size_t close = s.find('>', std::max(next + 1, nextClose));
            // With no ">" left, scanning stops and any later "<#" stays as written.
            if (close == AnsiString::npos) break;
            dropped[i] = dropped[close] = true;
            nextClose = close + 1;
        }
        // The scan resumes at the first position after this "<" that is not dropped, whether or
        // not a mark was formed.
        i = next;
    }
    AnsiString shown;
    shown.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!dropped[i]) shown += s[i];
    return shown;
}

// The markup as the line engine reads it: entities decoded, field marks
// shown, CR a line break and LF dropped.
AnsiString PrepareMarkup(const AnsiString& text) {
    // Entities are decoded before field marks are shown, so an "&lt;#x>" never becomes a mark:
    // "&lt;" is not in the whole-text table and stays as it is until DecodeRunEntities. Each CR
    // becomes a break tag and each LF is dropped, so "a\r\nb" becomes "a<BR>b".
    const AnsiString marked = ShowFieldMarks(DecodeWholeTextEntities(text));
    AnsiString markup;
    markup.reserve(marked.size());
    for (const char c : marked) {
        if (c == '\r')
            markup += "<BR>";
        else if (c != '\n')
            markup += c;
    }
    return markup;
}

// The entities that must not break words or open tags, decoded per run.
AnsiString DecodeRunEntities(const AnsiString& run) {
    // This runs on each run after the markup has been split at tags and blanks, so "&lt;" shows as
    // "<" without opening a tag and "&nbsp;" cannot split a word. "&amp;lt;" ends as "<": the
    // whole-text pass leaves "&lt;" and this pass finishes it.
    return ReplaceAll(ReplaceAll(ReplaceAll(run, "&nbsp;", " "), "&lt;", "<"), "&gt;", ">");
}

// Both ends are excluded, so a y equal to top or bottom is outside the band.
bool InBand(int y, int top, int bottom) { return top < y && y < bottom; }

}  // namespace

Renderer::Renderer(const THTMLDrawParams& params, THTMLDrawResult& result)
    : p_(params), r_(result), canvas_(params.Canvas) {}

// EndRotation is also reached here, in addition to Run's own call on its normal path.
Renderer::~Renderer() { EndRotation(); }

// Snapshots the state that a line's tags change, so the second pass can replay the line from the
// same state the layout pass began with.
Renderer::LineStart Renderer::SaveLineStart() const {
    return {inAnchor_, href_, linkCounter_, imageCounter_, listLevel_, hidden_, subscript_, superscript_};
}

void Renderer::RestoreLineStart(const LineStart& start) {
    inAnchor_ = start.inAnchor;
    href_ = start.href;
    linkCounter_ = start.linkCounter;
    imageCounter_ = start.imageCounter;
    listLevel_ = start.listLevel;
    hidden_ = start.hidden;
    subscript_ = start.subscript;
    superscript_ = start.superscript;
}

// Each line is laid out first on layoutFont_ to find where it ends and how high it is. Then,
// unless only measuring, just the consumed markup is replayed on drawFont_ to draw or hit-test.
// Each pass keeps its own font so that font tags carry over to the next line. Pen and brush are
// saved here and restored at the end.
bool Renderer::Run() {
    TPen* pen = canvas_->Pen();
    const TColor penColor = pen->Color();
    const int penWidth = pen->Width();
    const TColor brushColor = BrushColorOrNone();
    baseFont_.Assign(canvas_->Font());
    entryBrushColor_ = canvas_->Brush()->Color();
    SetBrushColorOrClear(clNone);
    SetBkMode(canvas_->Handle(), TRANSPARENT);

    r_.AnchorTitle.clear();
    r_.FocusAnchor.clear();
    r_.PlainText.clear();
    r_.MaxLineWidth = r_.TotalHeight = r_.LinkCount = 0;
    r_.HoveredLink = -1;
    r_.ControlRect = TRect{};
    r_.ControlValue.clear();
    r_.ControlType.clear();
    // The caller's ControlID is kept before it is cleared. In hit-test-only mode it is not cleared
    // at all.
    requestedControlID_ = r_.ControlID;
    if (!p_.HitTestOnly) r_.ControlID.clear();
    format_ = DT_SINGLELINE | DT_BOTTOM | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_NOPREFIX |
              (p_.WordWrap ? 0 : DT_END_ELLIPSIS);

    const AnsiString prepared = PrepareMarkup(p_.HTMLText);
    std::string_view markup = prepared;
    layoutFont_ = std::make_unique<TFont>();
    layoutFont_->Assign(canvas_->Font());
    drawFont_ = std::make_unique<TFont>();
    drawFont_->Assign(canvas_->Font());
    bool hit = false;
    int top = p_.Rect.top;
    while (!markup.empty()) {
        const LineStart start = SaveLineStart();
        canvas_->Font()->Assign(layoutFont_.get());
        Line layout;
        layout.rect = Rect(p_.Rect.left + 1, top, p_.Rect.right, p_.Rect.bottom);
        layout.gh = layout.height = GHHeight();
        DrawHTMLLine(markup, layout, Pass::Layout);
        layoutFont_->Assign(canvas_->Font());

        int x = p_.Rect.left + 1;
        // align_ is read after the layout pass, so it reflects this line's tags. With align_ 1,
        // left 0, right 200 and width 150, x becomes 50 (never less than 1). With align_ 2, x
        // becomes 1 + (200 - 1 - 150) / 2 = 25.
        if (align_ == 1) x = std::max(x, p_.Rect.right - layout.penPos);
        if (align_ == 2 && p_.Rect.right - x - layout.penPos > 0) x += (p_.Rect.right - x - layout.penPos) / 2;
        x += indent_;
        // For example, a height of 16 with sub and superscript allowances of 4 each gives a band
        // of 24.
        const int band = layout.height + layout.subAllowance + layout.supAllowance;
        // Anchor and hover results count only when YPos lies strictly inside this line's band. The
        // same line's hit-test pass may then overwrite what the layout pass set.
        auto confirmAnchor = [&](const Line& line) {
            if (!InBand(p_.YPos, top, top + band)) return;
            if (line.pointOnAnchor) r_.Anchor = line.pointHref;
            if (lineHovered_) {
                r_.HoveredLink = lineHoveredLink_;
                r_.HoverRect = lineHoverRect_;
            }
        };
        confirmAnchor(layout);

        if (!p_.MeasureOnly) {
            RestoreLineStart(start);
            canvas_->Font()->Assign(drawFont_.get());
            Line second;
            second.rect = Rect(x, top, p_.Rect.right, top + band);
            second.gh = GHHeight();
            second.height = layout.height;
            second.subAllowance = layout.subAllowance;
            second.supAllowance = layout.supAllowance;
            second.baselineShift = layout.baselineShift;
            // The outer markup has already been advanced by the layout pass. The second pass
            // consumes a copy holding only this line's text and tags.
            std::string_view lineMarkup = layout.consumed;
            DrawHTMLLine(lineMarkup, second, p_.HitTestOnly ? Pass::HitTest : Pass::Draw);
            drawFont_->Assign(canvas_->Font());
            const int baseline = top + band - layout.baselineShift;
            // Anchor text counts only when YPos is strictly between baseline - gh and baseline.
            hit = hit || second.onItem || (second.onAnchorText && InBand(p_.YPos, baseline - layout.gh, baseline));
            if (p_.HitTestOnly) confirmAnchor(second);
        }
        top += band;
        r_.TotalHeight += band;
        ++lineNumber_;
        // Drawing stops once the next line's glyph height would pass the bottom. For example, top
        // 90, gh 16 and bottom 100 give 106 > 100. Measuring lays out the whole text.
        if (!p_.MeasureOnly && top + layout.gh > p_.Rect.bottom) markup = {};
    }
    r_.LinkCount = linkCounter_;
    EndRotation();
    canvas_->Font()->Assign(&baseFont_);
    // Empty markup still reports one line's height.
    if (r_.TotalHeight == 0) r_.TotalHeight = GHHeight();
    pen->SetColor(penColor);
    pen->SetWidth(penWidth);
    SetBrushColorOrClear(brushColor);
    return !p_.MeasureOnly && hit;
}

void Renderer::DrawHTMLLine(std::string_view& markup, Line& line, Pass pass) {
    // The run rectangle starts as the line with the subscript allowance taken off its bottom.
    line.run = line.rect;
    line.run.bottom -= line.subAllowance;
    lineHovered_ = false;
    anchorUnderPoint_ = false;
    if (focusOpen_ && Draws(pass)) focusLeft_ = line.rect.left + 1;
    if (paraBackground_ && Draws(pass) && BrushColorOrNone() != clNone)
        canvas_->FillRect(Rect(p_.Rect.left, line.rect.top, p_.Rect.right, line.rect.top + line.height));
    while (!markup.empty() && !line.ended) {
        if (markup[0] != '<') {
            if (!PlaceTextRun(markup, line, pass)) break;
            continue;
        }
        const std::size_t close = markup.find('>');
        // A "<" with no ">" after it, or a tail under three characters, drops all remaining
        // markup.
        if (markup.size() < 3 || close == std::string_view::npos) {
            markup = {};
            break;
        }
        const AnsiString tag(markup.substr(0, close + 1));
        bool consume = true;
        ApplyTag(tag, line, pass, consume);
        // ApplyTag can refuse the tag. The line then ends before it and the tag stays in markup
        // for the next line.
        if (!consume) {
            line.ended = true;
            break;
        }
        line.consumed += tag;
        markup.remove_prefix(close + 1);
    }
    // The width of a trailing blank is removed, so alignment and MaxLineWidth ignore it.
    line.penPos -= line.trailingBlank;
    if (pass == Pass::Layout) r_.MaxLineWidth = std::max(r_.MaxLineWidth, line.penPos);
    // While a focus area is open, each drawn line frames its own part. focusTop_ then moves to
    // this line's run bottom so the next frame continues below.
    if (focusOpen_ && Draws(pass)) {
        DrawFocusFrame(focusLeft_, focusTop_, line.run.left, line.run.bottom);
        focusTop_ = line.run.bottom;
    }
}

bool Renderer::PlaceTextRun(std::string_view& markup, Line& line, Pass pass) {
    // A run ends before the next tag; with word wrap, after its first blank.
    const std::size_t stop = markup.find_first_of(p_.WordWrap ? "< " : "<");
    // With word wrap, "ab cd<b>" gives the run "ab " (the blank is kept). Without word wrap it
    // gives "ab cd". A run cut at "<" never includes the "<".
    const std::size_t length = stop == std::string_view::npos ? markup.size() : stop + (markup[stop] == ' ');
    const AnsiString raw(markup.substr(0, length));
    auto consume = [&] {
        line.consumed += raw;
        markup.remove_prefix(raw.size());
    };
    // Hidden text is consumed without being measured, so it neither widens nor heightens the line.
    if (hidden_) {
        consume();
        return true;
    }
    const AnsiString text = DecodeRunEntities(raw);
    const int h = TextHeight(text);
    line.height = std::max(line.height, h);
    // Sub and superscript allowances are a quarter of the run height; h = 16 gives 4.
    if (subscript_) line.subAllowance = std::max(line.subAllowance, h / 4);
    if (superscript_) line.supAllowance = std::max(line.supAllowance, h / 4);

    int w;
    HDC dc = canvas_->Handle();
    if (!Draws(pass)) {
        RECT measured = Rect(0, 0, 0, 0);
        DrawText(dc, text.data(), int(text.size()), &measured, (format_ & ~DT_END_ELLIPSIS) | DT_CALCRECT);
        w = measured.right;
        const int px = p_.XPos - line.rect.left;
        // px is relative to the line's left edge, and both ends of the run count. For example,
        // with penPos 40 and w 30, px from 40 to 70 is on the run. The point is recorded as being
        // on the anchor only when YPos is below the line top.
        if (inAnchor_ && line.penPos <= px && px <= line.penPos + w) {
            line.onAnchorText = true;
            if (p_.YPos > line.rect.top) {
                line.pointOnAnchor = true;
                line.pointHref = href_;
                anchorUnderPoint_ = true;
            }
        }
    } else {
        TRect r = line.run;
        // A superscript raises the run's bottom by the line's superscript allowance and a
        // subscript lowers it by the subscript allowance. The baseline shift then raises it
        // further.
        if (superscript_) r.bottom -= line.supAllowance;
        if (subscript_) r.bottom += line.subAllowance;
        r.bottom -= line.baselineShift;
        if (shadow_) {
            const TColor color = canvas_->Font()->Color();
            canvas_->Font()->SetColor(p_.ShadowColor);
            TRect shadowRect = Rect(r.left + p_.ShadowOffset, r.top + p_.ShadowOffset, r.right + p_.ShadowOffset,
                                    r.bottom + p_.ShadowOffset);
            DrawText(canvas_->Handle(), text.data(), int(text.size()), &shadowRect, format_);
            canvas_->Font()->SetColor(color);
        }
        TRect drawn = r;
        DrawText(canvas_->Handle(), text.data(), int(text.size()), &drawn, format_);
        RECT measured = Rect(0, 0, 0, 0);
        DrawText(canvas_->Handle(), text.data(), int(text.size()), &measured, (format_ & ~DT_END_ELLIPSIS) | DT_CALCRECT);
        w = measured.right;
        // The href is reported as FocusAnchor when linkCounter_ equals FocusLink + 1, for example
        // FocusLink 0 with counter 1.
        if (inAnchor_ && linkCounter_ == p_.FocusLink + 1) r_.FocusAnchor = href_;
        if (errorMark_) DrawErrorMark(r.left, r.left + w, r.bottom);
    }
    line.penPos += w;
    line.run.left += w;

    const bool firstText = line.text.empty();
    bool dropRest = false;
    if (pass == Pass::Layout) {
        const int width = line.rect.right - line.rect.left;
        // A word never parts from the text it touches, and a word wider
        // than the line stands alone on its own line.
        const bool fits = line.penPos < width || (firstText && w >= width) ||
                          (!firstText && line.text.back() != ' ');
        if (!fits && p_.WordWrap) {
            line.penPos -= w;
            line.run.left -= w;
            line.ended = true;
            return false;
        }
        // Plain text is gathered only in the layout pass, so each character is added once.
        r_.PlainText += text;
        // Without word wrap an overflowing run ends in the ellipsis and
        // nothing after it is shown.
        dropRest = !fits && !firstText;
    }
    line.text += text;
    // Only the last run's trailing blank counts, because each run overwrites this value.
    line.trailingBlank = !raw.empty() && raw.back() == ' ' ? canvas_->TextWidth(" ") : 0;
    consume();
    if (dropRest) markup = {};
    return true;
}

void Renderer::DrawFocusFrame(int left, int top, int right, int bottom) {
    canvas_->DrawFocusRect(Rect(left - 1, top - 1, right + 1, bottom + 1));
}

void Renderer::DrawErrorMark(int left, int right, int base) {
    TPen* pen = canvas_->Pen();
    const TColor color = pen->Color();
    const int width = pen->Width();
    pen->SetColor(TColor(0x0000FF));
    pen->SetWidth(1);
    // x is rounded down to even and steps by 2, with q alternating between 2 and 0 so the line
    // zigzags between base - 1 and base + 1. The phase depends on x % 4, so marks on neighbouring
    // runs join up. For example, left 5 starts at x 4, y base + 1.
    int x = left & ~1;
    int q = x % 4 == 0 ? 2 : 0;
    canvas_->MoveTo(x, base + q - 1);
    while (x < right) {
        q = q == 2 ? 0 : 2;
        canvas_->LineTo(x + 2, base + q - 1);
        x += 2;
    }
    pen->SetColor(color);
    pen->SetWidth(width);
}

// A clear brush reads as clNone, so the value can be handed back to SetBrushColorOrClear to
// restore the brush.
TColor Renderer::BrushColorOrNone() const {
    return canvas_->Brush()->Style() == bsClear ? clNone : canvas_->Brush()->Color();
}

void Renderer::SetBrushColorOrClear(TColor color) {
    // Other colours only set the brush colour; the brush style is left as it is.
    if (color == clNone)
        canvas_->Brush()->SetStyle(bsClear);
    else
        canvas_->Brush()->SetColor(color);
}

int Renderer::TextHeight(const AnsiString& text) {
    // Empty text has height 0, so an empty run never raises a line.
    if (text.empty()) return 0;
    RECT measured = Rect(0, 0, 0, 0);
    DrawText(canvas_->Handle(), text.data(), int(text.size()), &measured, (format_ & ~DT_END_ELLIPSIS) | DT_CALCRECT);
    return measured.bottom;
}

}  // namespace htmlrender

bool DrawHTMLText(const THTMLDrawParams& params, THTMLDrawResult& result) {
    // Without a canvas, the result is left untouched and false is returned.
    if (!params.Canvas) return false;
    htmlrender::Renderer renderer(params, result);
    return renderer.Run();
}

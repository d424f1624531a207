// DrawText and DrawTextEx: lines, word breaks, tabs, prefixes, ellipses and
// alignment, measured and drawn through the GDI's text functions.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/win/userdraw.h"

namespace {

// One line of laid-out text: its bytes and, when a prefix marked one of its
// characters, that character's byte range.
struct Line {
    std::string text;
    int underlineStart = -1;
    int underlineLength = 0;
};

class Layout {
public:
    Layout(HDC dc, UINT format, int tabChars) : dc_(dc), format_(format) {
        TEXTMETRICA tm;
        GetTextMetrics(dc, &tm);
        lineHeight_ = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
        ascent_ = tm.tmAscent;
        tabWidth_ = std::max(1, tabChars) * tm.tmAveCharWidth;
    }

    int LineHeight() const { return lineHeight_; }
    int Ascent() const { return ascent_; }

    int Width(std::string_view s) const {
        if (s.empty()) return 0;
        if (!(format_ & DT_EXPANDTABS) || s.find('\t') == std::string_view::npos) {
            SIZE size;
            GetTextExtentPoint32(dc_, s.data(), int(s.size()), &size);
            return size.cx;
        }
        int x = 0;
        size_t start = 0;
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i < s.size() && s[i] != '\t') continue;
            SIZE size{};
            if (i > start) GetTextExtentPoint32(dc_, s.data() + start, int(i - start), &size);
            x += size.cx;
            if (i < s.size()) x = (x / tabWidth_ + 1) * tabWidth_;
            start = i + 1;
        }
        return x;
    }

    // Draws one line with tabs expanded, left edge at x.
    void Draw(int x, int y, std::string_view s, const RECT* clip) const {
        UINT options = (format_ & DT_NOCLIP) ? 0 : ETO_CLIPPED;
        if (format_ & DT_RTLREADING) options |= ETO_RTLREADING;
        if (!(format_ & DT_EXPANDTABS)) {
            ExtTextOut(dc_, x, y, options, clip, s.data(), UINT(s.size()), nullptr);
            return;
        }
        // Each piece starts where Width of the text before it ends: the
        // pieces' widths and the tab stops between them, added up as drawn.
        int pen = 0;
        size_t start = 0;
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i < s.size() && s[i] != '\t') continue;
            std::string_view piece = s.substr(start, i - start);
            ExtTextOut(dc_, x + pen, y, options, clip, piece.data(), UINT(piece.size()), nullptr);
            pen += Width(piece);
            if (i < s.size()) pen = (pen / tabWidth_ + 1) * tabWidth_;
            start = i + 1;
        }
    }

private:
    HDC dc_;
    UINT format_;
    int lineHeight_ = 0, ascent_ = 0, tabWidth_ = 8;
};

// Removes "&" prefixes: "&&" stays one "&", "&x" marks x for underlining.
Line StripPrefixes(std::string_view s, UINT format) {
    Line line;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '&' && !(format & DT_NOPREFIX)) {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                line.text += '&';
                i += 2;
                continue;
            }
            if (i + 1 < s.size() && line.underlineStart < 0 && !(format & DT_HIDEPREFIX)) {
                line.underlineStart = int(line.text.size());
                line.underlineLength = int(AnsiCharSize(s, i + 1));
            }
            ++i;
            continue;
        }
        size_t n = AnsiCharSize(s, i);
        line.text.append(s.substr(i, n));
        i += n;
    }
    return line;
}

// The first character at or after `start` that takes the text from `start`
// wider than `width` (the text's size when none does). Advances are never
// negative, so a longer text is never narrower: the search measures prefixes
// of doubling length and then halves between the last two, which measures a
// few times the text that fits, however far a run of spaces goes on.
size_t FirstOverflow(const Layout& layout, std::string_view s, size_t start, int width) {
    // The end of each character from `start`, found as far as the search reaches.
    std::vector<size_t> ends;
    const auto endOf = [&](size_t k) {
        while (ends.size() <= k) {
            const size_t from = ends.empty() ? start : ends.back();
            if (from >= s.size()) return std::string::npos;
            ends.push_back(from + AnsiCharSize(s, from));
        }
        return ends[k];
    };
    const auto over = [&](size_t k) { return layout.Width(s.substr(start, ends[k] - start)) > width; };
    size_t low = 0, high = 0;
    for (size_t probe = 0;; probe = 2 * probe + 1) {
        if (endOf(probe) == std::string::npos) {
            if (ends.empty() || !over(ends.size() - 1)) return s.size();
            high = ends.size() - 1;
            break;
        }
        if (over(probe)) {
            high = probe;
            break;
        }
        low = probe + 1;
    }
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (over(middle)) high = middle;
        else low = middle + 1;
    }
    return high == 0 ? start : ends[high - 1];
}

// Splits one paragraph into lines no wider than `width`: breaks after
// spaces and around double-byte characters; a word longer than the line
// stays whole (it is clipped), as the platform does.
std::vector<Line> WrapParagraph(const Layout& layout, const Line& paragraph, int width, UINT format) {
    std::vector<Line> lines;
    const std::string& s = paragraph.text;
    size_t start = 0;
    while (start < s.size() || lines.empty()) {
        size_t lastBreak = std::string::npos, end = start;
        const size_t overflow = FirstOverflow(layout, s, start, width);
        for (size_t i = start; i < s.size();) {
            size_t n = AnsiCharSize(s, i);
            bool wide = n > 1 && !(format & DT_NOFULLWIDTHCHARBREAK);
            if (wide && i > start) lastBreak = i;
            if (i >= overflow && s[i] != ' ') {
                if (lastBreak == std::string::npos && i > start && (format & DT_EDITCONTROL)) lastBreak = i;
                break;
            }
            i += n;
            end = i;
            if (s[i - 1] == ' ' || wide) lastBreak = i;
        }
        if (end < s.size() && lastBreak != std::string::npos && lastBreak > start) end = lastBreak;
        if (end < s.size() && end == start) {
            // Nothing fits: take the whole word (or one character).
            end = start + AnsiCharSize(s, start);
            while (end < s.size() && s[end] != ' ' && AnsiCharSize(s, end) == 1 && AnsiCharSize(s, end - 1) == 1) ++end;
        }
        Line line;
        size_t trimmed = end;
        while (trimmed > start && s[trimmed - 1] == ' ') --trimmed;
        line.text = s.substr(start, trimmed - start);
        if (paragraph.underlineStart >= int(start) && paragraph.underlineStart < int(trimmed)) {
            line.underlineStart = paragraph.underlineStart - int(start);
            line.underlineLength = paragraph.underlineLength;
        }
        lines.push_back(line);
        start = end;
        while (start < s.size() && s[start] == ' ') ++start;
        if (start >= s.size()) break;
    }
    return lines;
}

// The first of `lengths` (longest first, ending with 0) whose prefix of `s`
// followed by `after` fits in `width`, or 0. A longer prefix is never
// narrower, and in a narrow place the prefixes that fit are short: the
// search runs up from the shortest with a doubling step and then halves, so
// it measures a few times the text that fits, not the whole text each time.
std::size_t LongestFitting(const Layout& layout, std::string_view s, const std::vector<std::size_t>& lengths,
                           std::string_view after, int width) {
    if (lengths.empty()) return 0;
    const auto fits = [&](std::size_t index) {
        std::string candidate(s.substr(0, lengths[index]));
        candidate += after;
        return layout.Width(candidate) <= width;
    };
    std::size_t fitsFrom = lengths.size() - 1, step = 1;
    while (step <= fitsFrom && fits(fitsFrom - step)) {
        fitsFrom -= step;
        step *= 2;
    }
    std::size_t low = step <= fitsFrom ? fitsFrom - step + 1 : 0;
    while (low < fitsFrom) {
        const std::size_t middle = low + (fitsFrom - low) / 2;
        if (fits(middle)) fitsFrom = middle;
        else low = middle + 1;
    }
    return lengths[fitsFrom];
}

// The byte offsets of the characters of `s` that a prefix no wider than
// `width` reaches, last first: a longer prefix cannot fit whatever follows
// it, so a long text costs its characters only as far as the place goes.
std::vector<std::size_t> CharacterStartsWithin(const Layout& layout, std::string_view s, int width) {
    const std::string_view within = s.substr(0, std::min(FirstOverflow(layout, s, 0, width) + 1, s.size()));
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < within.size(); i += AnsiCharSize(within, i)) starts.push_back(i);
    std::reverse(starts.begin(), starts.end());
    return starts;
}

// Cuts characters off the end (or, for words, back to the space before the
// last character) until the text and "..." fit. A space is one byte and no
// double-byte character holds one, so the space before the last character
// kept is the last space before that character's final byte.
std::string EndEllipsis(const Layout& layout, const std::string& s, int width, bool words) {
    if (layout.Width(s) <= width) return s;
    std::vector<std::size_t> lengths;
    if (!words) {
        lengths = CharacterStartsWithin(layout, s, width);
    } else {
        const std::size_t within = FirstOverflow(layout, s, 0, width);
        for (std::size_t kept = s.size(); kept > 0;) {
            const std::size_t space = kept >= 2 ? s.rfind(' ', kept - 2) : std::string::npos;
            kept = space == std::string::npos ? 0 : space;
            if (kept <= within) lengths.push_back(kept);
        }
    }
    return s.substr(0, LongestFitting(layout, s, lengths, "...", width)) + "...";
}

// Keeps the last path component and cuts the folders before it.
std::string PathEllipsis(const Layout& layout, const std::string& s, int width) {
    if (layout.Width(s) <= width) return s;
    size_t slash = std::string::npos;
    for (size_t i = 0; i < s.size(); i += AnsiCharSize(s, i))
        if (s[i] == '\\' || s[i] == '/') slash = i;
    if (slash == std::string::npos) return EndEllipsis(layout, s, width, false);
    const std::string head = s.substr(0, slash), tail = "..." + s.substr(slash);
    const std::vector<std::size_t> lengths = CharacterStartsWithin(layout, head, width);
    return head.substr(0, LongestFitting(layout, head, lengths, tail, width)) + tail;
}

int DrawTextImpl(HDC dc, std::string_view text, RECT* rect, UINT format, DRAWTEXTPARAMS* params,
                 std::string* modified) {
    if (!rect) return 0;
    int tabChars = params ? params->iTabLength : 8;
    if (format & DT_TABSTOP) {
        tabChars = int((format >> 8) & 0xFF);
        format &= ~UINT(0xFF00);
    }
    int leftMargin = params ? params->iLeftMargin : 0, rightMargin = params ? params->iRightMargin : 0;
    Layout layout(dc, format, tabChars);
    RECT box{rect->left + leftMargin, rect->top, rect->right - rightMargin, rect->bottom};
    int width = box.right - box.left;

    std::vector<Line> lines;
    bool single = format & DT_SINGLELINE;
    size_t start = 0;
    while (true) {
        size_t end = single ? text.size() : text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        Line paragraph = StripPrefixes(text.substr(start, end - start), format);
        if ((format & DT_WORDBREAK) && !single) {
            for (Line& l : WrapParagraph(layout, paragraph, width, format)) lines.push_back(l);
        } else {
            lines.push_back(paragraph);
        }
        if (end >= text.size()) break;
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        // A final line break ends the last line; it does not open an empty one.
        if (start >= text.size()) break;
    }
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        for (Line& l : lines) {
            std::string shortened = (format & DT_PATH_ELLIPSIS) ? PathEllipsis(layout, l.text, width)
                                                                 : EndEllipsis(layout, l.text, width, format & DT_WORD_ELLIPSIS);
            if (shortened != l.text) {
                l.text = shortened;
                l.underlineStart = -1;
            }
        }
        if (modified && (format & DT_MODIFYSTRING) && !lines.empty()) *modified = lines.front().text;
    }

    int lineHeight = layout.LineHeight();
    int total = lineHeight * int(lines.size());
    if (params) params->uiLengthDrawn = UINT(text.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, layout.Width(l.text));
        rect->right = rect->left + leftMargin + widest + rightMargin;
        rect->bottom = rect->top + total;
        return total;
    }

    int y = box.top;
    if (single && (format & DT_VCENTER)) y = box.top + (box.bottom - box.top - lineHeight) / 2;
    if (single && (format & DT_BOTTOM)) y = box.bottom - lineHeight;
    UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    RECT clip = *rect;
    // An edit control shows whole lines: the line the bottom would cut is
    // left out, though the first line is always drawn.
    const bool wholeLines = (format & DT_EDITCONTROL) && !(format & DT_NOCLIP);
    for (const Line& l : lines) {
        if (wholeLines && &l != &lines.front() && y + lineHeight > box.bottom) break;
        int w = layout.Width(l.text);
        int x = box.left;
        if (format & DT_CENTER) x = box.left + (width - w) / 2;
        if (format & DT_RIGHT) x = box.right - w;
        if (!(format & DT_PREFIXONLY)) layout.Draw(x, y, l.text, &clip);
        if (l.underlineStart >= 0) {
            int ux = x + layout.Width(std::string_view(l.text).substr(0, size_t(l.underlineStart)));
            int uw = layout.Width(std::string_view(l.text).substr(size_t(l.underlineStart), size_t(l.underlineLength)));
            HBRUSH brush = CreateSolidBrush(GetTextColor(dc));
            RECT underline{ux, y + layout.Ascent() + 1, ux + uw, y + layout.Ascent() + 2};
            if (!(format & DT_NOCLIP)) IntersectRect(&underline, &underline, &clip);
            FillRect(dc, &underline, brush);
            DeleteObject(brush);
        }
        y += lineHeight;
    }
    SetTextAlign(dc, oldAlign);
    return y - rect->top;
}

std::string_view Span(const char* text, int length) {
    if (!text) return {};
    return std::string_view(text, length < 0 ? std::strlen(text) : size_t(length));
}

std::u16string_view WideSpan(const WCHAR* text, int length) {
    if (!text) return {};
    return std::u16string_view(text, length < 0 ? std::char_traits<char16_t>::length(text) : size_t(length));
}

}  // namespace

int DrawText(HDC dc, const char* text, int length, RECT* rect, UINT format) {
    return DrawTextImpl(dc, Span(text, length), rect, format & ~DT_MODIFYSTRING, nullptr, nullptr);
}

int DrawDisabledText(HDC dc, const char* text, int length, RECT* rect, UINT format) {
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT below = *rect;
    OffsetRect(&below, 1, 1);
    DrawText(dc, text, length, &below, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const int height = DrawText(dc, text, length, rect, format);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    return height;
}

int DrawTextEx(HDC dc, char* text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
    std::string_view s = Span(text, length);
    std::string modified;
    int height = DrawTextImpl(dc, s, rect, format, params, &modified);
    if ((format & DT_MODIFYSTRING) && !modified.empty() && text) {
        std::memcpy(text, modified.data(), modified.size());
        text[modified.size()] = 0;
    }
    return height;
}

int DrawTextW(HDC dc, const WCHAR* text, int length, RECT* rect, UINT format) {
    AnsiString ansi = WideToAnsi(WideSpan(text, length));
    return DrawTextImpl(dc, ansi, rect, format & ~DT_MODIFYSTRING, nullptr, nullptr);
}

int DrawTextExW(HDC dc, WCHAR* text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
    AnsiString ansi = WideToAnsi(WideSpan(text, length));
    std::string modified;
    int height = DrawTextImpl(dc, ansi, rect, format, params, &modified);
    if ((format & DT_MODIFYSTRING) && !modified.empty() && text) {
        WideString wide = AnsiToWide(modified);
        std::copy(wide.begin(), wide.end(), text);
        text[wide.size()] = 0;
    }
    return height;
}

// The "SysMonthCal32" window class: one month in the classic look, a
// title with buttons to the months before and after, the day names, six
// weeks of days (those of the neighbouring months greyed) and the "today"
// line. A day is chosen by mouse or keyboard (MCN_SELCHANGE, then
// MCN_SELECT when the choice is made); MCM_ messages with the platform's
// hit-test codes.
#include <algorithm>
#include <cmath>

#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winnls.h"
#include "platform/win/controls/common.h"

namespace ctl {
namespace {

constexpr int margin = 4;

// Holds the whole state of one calendar window; Handle receives its messages, and Paint and
// HitTest both rebuild their geometry from Measure, so drawing and mouse hits always use the same
// rectangles.
class MonthCalendar {
public:
    explicit MonthCalendar(HWND window) : window_(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    ControlFont& Font() { return font_; }

private:
    struct Layout {
        int cellWidth, cellHeight, titleHeight;
        RECT title, previous, next, dayNames, days, today;
    };
    Layout Measure() const;
    RECT MinimumRect() const;
    // The first day shown (the grid's top-left cell).
    TDateTime FirstShown() const;
    UINT HitTest(POINT p, TDateTime* date) const;
    void Show(TDateTime monthOf);
    void Select(TDateTime date, bool notify);
    void NotifySelection(UINT code);
    COLORREF Colour(int index) const;
    void Redraw() { InvalidateRect(window_, nullptr, TRUE); }

    HWND window_;
    ControlFont font_;
    // The selected day. Select floors every date it stores and clamps it into range_, so the
    // equality tests in Paint compare whole days.
    TDateTime selected_ = Date();
    TDateTime today_ = Date();
    // Only its year and month matter: Show stores the first of the month, and Paint uses that
    // month to tell the greyed days from the rest.
    TDateTime shownMonth_ = Date();  // any day of the month shown
    // The limits a selection must keep. Select clamps into them, and MCM_SETCURSEL refuses dates
    // outside them.
    DateRange range_;
    int firstDay_ = 6;  // 0 = Monday .. 6 = Sunday
    // The number of months the title buttons move. MCM_SETMONTHDELTA turns zero into 1.
    int monthDelta_ = 1;
    // Indexed by the MCSC_ codes; CLR_INVALID means "use the system colour" in Colour. Setting an
    // entry back to CLR_INVALID therefore restores the default.
    COLORREF colours_[6] = {CLR_INVALID, CLR_INVALID, CLR_INVALID, CLR_INVALID, CLR_INVALID, CLR_INVALID};
};

TDateTime MonthStart(TDateTime date) {
    Word y, m, d;
    DecodeDate(date, y, m, d);
    return EncodeDate(y, m, 1);
}

MonthCalendar::Layout MonthCalendar::Measure() const {
    int average = 0;
    const int height = font_.TextHeight(&average);
    Layout l{};
    const RECT client = ClientRect(window_);
    // The columns share the client width but are never narrower than twice the text height. For
    // example, a client 300 wide with 16-pixel text gives (300 - 8) / 7 = 41, and max(32, 41) =
    // 41.
    l.cellWidth = std::max(height * 2, (int(client.right) - 2 * margin) / 7);
    l.cellHeight = height + 4;
    l.titleHeight = height + 10;
    const int width = 7 * l.cellWidth;
    l.title = {margin, margin, margin + width, margin + l.titleHeight};
    // Both arrow buttons are squares whose side is the title height, inset 4 pixels from the
    // title's ends and 3 from its top and bottom.
    l.previous = {l.title.left + 4, l.title.top + 3, l.title.left + 4 + l.titleHeight, l.title.bottom - 3};
    l.next = {l.title.right - 4 - l.titleHeight, l.title.top + 3, l.title.right - 4, l.title.bottom - 3};
    l.dayNames = {margin, l.title.bottom + 2, margin + width, l.title.bottom + 2 + l.cellHeight};
    l.days = {margin, l.dayNames.bottom + 2, margin + width, l.dayNames.bottom + 2 + 6 * l.cellHeight};
    l.today = {margin, l.days.bottom + 2, margin + width,
               l.days.bottom + 2 + ((Style(window_) & MCS_NOTODAY) ? 0 : l.cellHeight)};
    return l;
}

RECT MonthCalendar::MinimumRect() const {
    const int height = font_.TextHeight();
    const int cellHeight = height + 4;
    const int todayLine = (Style(window_) & MCS_NOTODAY) ? 0 : cellHeight + 2;
    // Repeats Measure's sums with the narrowest column (twice the text height). For 16-pixel text:
    // width 8 + 7 * 32 = 232, height 8 + 26 + 2 + 20 + 2 + 120 + 22 = 200.
    return {0, 0, 2 * margin + 7 * height * 2, 2 * margin + height + 10 + 2 + cellHeight + 2 + 6 * cellHeight + todayLine};
}

TDateTime MonthCalendar::FirstShown() const {
    const TDateTime first = MonthStart(shownMonth_);
    // DayOfWeek: 1 = Sunday; firstDay_: 0 = Monday.
    const int weekday = (DayOfWeek(first) + 5) % 7;  // 0 = Monday
    // Counts the days to go back from the 1st to the chosen first weekday. For example, a month
    // starting on a Wednesday (2) with Sunday first (6) gives (2 - 6 + 7) % 7 = 3, so the grid
    // starts on the Sunday before.
    int back = (weekday - firstDay_ + 7) % 7;
    if (back == 0) back = 7;  // a whole week of the month before stays in view
    return first - back;
}

UINT MonthCalendar::HitTest(POINT p, TDateTime* date) const {
    const Layout l = Measure();
    if (PtInRect(&l.previous, p)) return MCHT_TITLEBTNPREV;
    if (PtInRect(&l.next, p)) return MCHT_TITLEBTNNEXT;
    // Checked after both buttons, because the buttons lie inside the title rectangle and must win
    // there.
    if (PtInRect(&l.title, p)) {
        const int middle = (l.title.left + l.title.right) / 2;
        // The title reads "yyyy年m月": the year on the left half.
        return p.x < middle ? MCHT_TITLEYEAR : MCHT_TITLEMONTH;
    }
    if (PtInRect(&l.dayNames, p)) return MCHT_CALENDARDAY;
    if (PtInRect(&l.days, p)) {
        // The days rectangle is exactly 7 columns by 6 rows of cells, so column stays within 0..6
        // and row within 0..5.
        const int column = (p.x - l.days.left) / l.cellWidth, row = (p.y - l.days.top) / l.cellHeight;
        // Like Paint, counts cells from FirstShown, so a hit maps to the same day that is drawn in
        // that cell.
        const TDateTime day = FirstShown() + row * 7 + column;
        if (date) *date = day;
        Word y, m, d, sy, sm, sd;
        DecodeDate(day, y, m, d);
        DecodeDate(shownMonth_, sy, sm, sd);
        // Compares months as year * 12 + month, so December of one year still counts as before
        // January of the next.
        if (y * 12 + m < sy * 12 + sm) return MCHT_CALENDARDATEPREV;
        if (y * 12 + m > sy * 12 + sm) return MCHT_CALENDARDATENEXT;
        return MCHT_CALENDARDATE;
    }
    if (PtInRect(&l.today, p)) return MCHT_TODAYLINK;
    const RECT client = ClientRect(window_);
    // Anything left inside the client is background. MCHT_NOWHERE means the point lies outside the
    // window, which matters while the window holds the mouse capture.
    return PtInRect(&client, p) ? MCHT_CALENDARBK : MCHT_NOWHERE;
}

void MonthCalendar::Show(TDateTime monthOf) {
    shownMonth_ = MonthStart(monthOf);
    Redraw();
}

void MonthCalendar::NotifySelection(UINT code) {
    NMSELCHANGE change;
    // Range notifications carry the single selected day as both start and end, because this
    // calendar selects one day only.
    DateTimeToSystemTime(selected_, change.stSelStart);
    change.stSelEnd = change.stSelStart;
    NotifyParent(window_, change.nmhdr, code);
}

void MonthCalendar::Select(TDateTime date, bool notify) {
    // Drops the time of day before clamping, so keyboard steps and clicks always land on whole
    // days inside range_.
    date = range_.Clamped(std::floor(date));
    const bool changed = date != selected_;
    selected_ = date;
    // Moving the selection into another month, for example by clicking a greyed day, brings that
    // month into view.
    if (MonthStart(date) != MonthStart(shownMonth_)) Show(date);
    Redraw();
    // A notification goes out only when the day actually changed, so a click on the selected day
    // sends nothing.
    if (notify && changed) NotifySelection(MCN_SELCHANGE);
}

COLORREF MonthCalendar::Colour(int index) const {
    if (colours_[index] != CLR_INVALID) return colours_[index];
    switch (index) {
    case MCSC_BACKGROUND: return GetSysColor(COLOR_WINDOW);
    case MCSC_TEXT: return GetSysColor(COLOR_WINDOWTEXT);
    case MCSC_TITLEBK: return GetSysColor(COLOR_ACTIVECAPTION);
    case MCSC_TITLETEXT: return GetSysColor(COLOR_CAPTIONTEXT);
    case MCSC_MONTHBK: return GetSysColor(COLOR_WINDOW);
    // MCSC_TRAILINGTEXT falls through to here, as do any other indices.
    default: return GetSysColor(COLOR_GRAYTEXT);
    }
}

// Creates a brush and deletes it again for each fill, so no GDI object outlives the call.
void FillColour(HDC dc, const RECT& r, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void MonthCalendar::Paint(HDC dc) {
    const RECT client = ClientRect(window_);
    const Layout l = Measure();
    FillColour(dc, client, Colour(MCSC_BACKGROUND));
    FillColour(dc, l.title, Colour(MCSC_TITLEBK));
    RECT previous = l.previous, next = l.next;
    DrawFrameControl(dc, &previous, DFC_SCROLL, DFCS_SCROLLLEFT);
    DrawFrameControl(dc, &next, DFC_SCROLL, DFCS_SCROLLRIGHT);
    const HGDIOBJ oldFont = SelectObject(dc, font_.ForDrawing());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Colour(MCSC_TITLETEXT));
    Word y, m, d;
    DecodeDate(shownMonth_, y, m, d);
    const AnsiString title = FormatDateTime("yyyy'年'm'月'", shownMonth_);
    RECT titleText = l.title;
    DrawText(dc, title.c_str(), int(title.size()), &titleText, DT_SINGLELINE | DT_CENTER | DT_VCENTER);

    // The day names are drawn in the title background colour, which ties them to the title bar.
    SetTextColor(dc, Colour(MCSC_TITLEBK));
    for (int column = 0; column < 7; ++column) {
        const int weekday = (firstDay_ + column) % 7;  // 0 = Monday
        // LOCALE_SSHORTESTDAYNAME1 is Monday, which matches firstDay_'s numbering, so adding the
        // weekday picks the right name.
        const AnsiString name = GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SSHORTESTDAYNAME1 + Cardinal(weekday), "");
        RECT cell{l.dayNames.left + column * l.cellWidth, l.dayNames.top, l.dayNames.left + (column + 1) * l.cellWidth,
                  l.dayNames.bottom};
        DrawText(dc, name.c_str(), int(name.size()), &cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    const HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT)));
    MoveToEx(dc, l.dayNames.left, l.dayNames.bottom, nullptr);
    LineTo(dc, l.dayNames.right, l.dayNames.bottom);
    // SelectObject puts the old pen back and returns the new one, which is then deleted.
    DeleteObject(SelectObject(dc, oldPen));

    const TDateTime first = FirstShown();
    for (int i = 0; i < 42; ++i) {
        const TDateTime day = first + i;
        Word dy, dm, dd;
        DecodeDate(day, dy, dm, dd);
        RECT cell{l.days.left + (i % 7) * l.cellWidth, l.days.top + (i / 7) * l.cellHeight,
                  l.days.left + (i % 7 + 1) * l.cellWidth, l.days.top + (i / 7 + 1) * l.cellHeight};
        const bool selected = day == selected_;
        if (selected) FillColour(dc, cell, Colour(MCSC_TITLEBK));
        // Greys a day by comparing its month with the shown month's m decoded above.
        const bool trailing = dm != m;
        SetTextColor(dc, selected ? Colour(MCSC_TITLETEXT) : trailing ? Colour(MCSC_TRAILINGTEXT) : Colour(MCSC_TEXT));
        const AnsiString text = std::to_string(dd);
        DrawText(dc, text.c_str(), int(text.size()), &cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        // The today frame is drawn after the number so it sits on top of any selection fill.
        if (day == today_ && !(Style(window_) & MCS_NOTODAYCIRCLE)) {
            const HBRUSH frame = CreateSolidBrush(RGB(0xFF, 0, 0));
            FrameRect(dc, &cell, frame);
            DeleteObject(frame);
        }
    }
    if (!(Style(window_) & MCS_NOTODAY)) {
        SetTextColor(dc, Colour(MCSC_TEXT));
        const AnsiString today = "今天: " + FormatDateTime(ShortDateFormat, today_);
        RECT line = l.today;
        line.left += 6;
        DrawText(dc, today.c_str(), int(today.size()), &line, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    }
    // Puts back the font that was in the DC before painting, as GDI requires before the DC is
    // released.
    SelectObject(dc, oldFont);
}

LRESULT MonthCalendar::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
    case WM_ENABLE:
        Redraw();
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog to pass arrow keys here instead of using them to move the focus.
        return DLGC_WANTARROWS;
    case WM_MOUSEACTIVATE:
        // With WS_EX_NOACTIVATE a click must not activate the window; every other case goes on to
        // DefWindowProc.
        if (GetWindowLongPtr(window_, GWL_EXSTYLE) & WS_EX_NOACTIVATE) return MA_NOACTIVATE;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        TDateTime day = 0;
        const UINT hit = HitTest(p, &day);
        if (hit == MCHT_NOWHERE) {
            // A press outside a dropped calendar (it holds the capture) ends
            // the choice and goes where the user put it: a click into another
            // field moves the focus there, so what is typed next lands in it.
            // On the picker the calendar belongs to, it only closes it.
            if (GetCapture() != window_) return 0;
            const HWND picker = NotifyTarget(window_);
            // The screen point is worked out before LBX_CANCELLED, because that message destroys
            // this window.
            POINT screen = p;
            ClientToScreen(window_, &screen);
            SendMessage(picker, LBX_CANCELLED, 0, 0);  // destroys this calendar
            // Passes the press on to whatever lies under it, unless that is the picker, so a
            // single click both closes the calendar and reaches the other field.
            if (WindowFromPoint(screen) != picker) ws::ForwardPress(message, screen);
            return 0;
        }
        // While the calendar is dropped (it holds the capture), the focus stays where it is.
        if (GetCapture() != window_ && !(GetWindowLongPtr(window_, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) SetFocus(window_);
        // The MCHT_ date codes share the MCHT_CALENDARDATE bits, so greyed days from the months
        // before and after are selectable too.
        if (hit == MCHT_TITLEBTNPREV || hit == MCHT_TITLEBTNNEXT)
            Show(IncMonth(shownMonth_, hit == MCHT_TITLEBTNPREV ? -monthDelta_ : monthDelta_));
        else if ((hit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE)
            Select(day, true);
        else if (hit == MCHT_TODAYLINK)
            Select(today_, true);
        return 0;
    }
    case WM_LBUTTONUP: {
        const UINT hit = HitTest({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, nullptr);
        // The choice is confirmed on release over a day or the today line, after the press has
        // already sent MCN_SELCHANGE.
        if ((hit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE || hit == MCHT_TODAYLINK) NotifySelection(MCN_SELECT);
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        // Arrow keys move by a day or a week, and Page Up/Down by a month. Select clamps the
        // result and scrolls the view when the month changes.
        case VK_LEFT: Select(selected_ - 1, true); return 0;
        case VK_RIGHT: Select(selected_ + 1, true); return 0;
        case VK_UP: Select(selected_ - 7, true); return 0;
        case VK_DOWN: Select(selected_ + 7, true); return 0;
        case VK_PRIOR: Select(IncMonth(selected_, -1), true); return 0;
        case VK_NEXT: Select(IncMonth(selected_, 1), true); return 0;
        case VK_RETURN: NotifySelection(MCN_SELECT); return 0;
        case VK_ESCAPE:
            // Escape only closes a dropped calendar; an embedded one ignores it.
            if (GetCapture() == window_) SendMessage(NotifyTarget(window_), LBX_CANCELLED, 0, 0);
            return 0;
        default: return 0;
        }
    case MCM_GETCURSEL:
        if (!lParam) return FALSE;
        DateTimeToSystemTime(selected_, *reinterpret_cast<SYSTEMTIME*>(lParam));
        return TRUE;
    case MCM_SETCURSEL: {
        if (!lParam) return FALSE;
        const TDateTime date = SystemTimeToDateTime(*reinterpret_cast<const SYSTEMTIME*>(lParam));
        // Refuses a date outside the range instead of clamping it, so the caller learns it was not
        // taken, and no notification is sent.
        if (range_.Clamped(date) != std::floor(date)) return FALSE;
        Select(date, false);
        return TRUE;
    }
    case MCM_GETTODAY:
        if (!lParam) return FALSE;
        DateTimeToSystemTime(today_, *reinterpret_cast<SYSTEMTIME*>(lParam));
        return TRUE;
    case MCM_SETTODAY:
        // A null pointer resets today to the current date. Times are floored so that Paint's day
        // comparison matches.
        today_ = lParam ? std::floor(SystemTimeToDateTime(*reinterpret_cast<const SYSTEMTIME*>(lParam))) : Date();
        Redraw();
        return 0;
    case MCM_GETMAXSELCOUNT:
        return 1;
    case MCM_GETSELRANGE: {
        auto* range = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!range) return FALSE;
        DateTimeToSystemTime(selected_, range[0]);
        range[1] = range[0];
        return TRUE;
    }
    case MCM_GETMONTHRANGE: {
        auto* range = reinterpret_cast<SYSTEMTIME*>(lParam);
        const bool withTrailing = wParam == GMR_DAYSTATE;
        const TDateTime first = withTrailing ? FirstShown() : MonthStart(shownMonth_);
        // GMR_DAYSTATE covers all 42 cells. For a 30-day month with three trailing days in front,
        // that is the 3rd-from-last day of the month before through 9 days into the month after.
        // The return value counts the months touched.
        const TDateTime last = withTrailing ? FirstShown() + 41 : IncMonth(MonthStart(shownMonth_), 1) - 1;
        if (range) {
            DateTimeToSystemTime(first, range[0]);
            DateTimeToSystemTime(last, range[1]);
        }
        return withTrailing ? 3 : 1;
    }
    case MCM_GETMINREQRECT:
        if (!lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = MinimumRect();
        return TRUE;
    case MCM_HITTEST: {
        auto* info = reinterpret_cast<MCHITTESTINFO*>(lParam);
        // Returns -1 on a null pointer. st is filled only for date hits, so callers must check
        // uHit first.
        if (!info) return -1;
        TDateTime day = 0;
        info->uHit = HitTest(info->pt, &day);
        if ((info->uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE) DateTimeToSystemTime(day, info->st);
        return LRESULT(info->uHit);
    }
    case MCM_SETFIRSTDAYOFWEEK: {
        const int previous = firstDay_;
        // Returns the old day in the low word and, in the high word, whether the day changed.
        // Values outside 0..6 are clamped.
        firstDay_ = std::clamp(int(lParam), 0, 6);
        Redraw();
        return MAKELONG(WORD(previous), WORD(previous != firstDay_));
    }
    case MCM_GETFIRSTDAYOFWEEK:
        return MAKELONG(WORD(firstDay_), 0);
    case MCM_SETRANGE: {
        range_.Set(DWORD(wParam), reinterpret_cast<const SYSTEMTIME*>(lParam), true);
        // A new range may exclude the current day, so it is clamped at once, without a
        // notification.
        selected_ = range_.Clamped(selected_);
        Redraw();
        return TRUE;
    }
    case MCM_GETRANGE:
        return LRESULT(range_.Get(reinterpret_cast<SYSTEMTIME*>(lParam)));
    case MCM_SETCOLOR: {
        // Indices above MCSC_TRAILINGTEXT would fall outside colours_, so they are rejected before
        // the write.
        if (wParam > MCSC_TRAILINGTEXT) return LRESULT(CLR_INVALID);
        // Reports the colour in effect, which may be the system colour rather than the stored
        // CLR_INVALID.
        const COLORREF previous = Colour(int(wParam));
        colours_[wParam] = COLORREF(lParam);
        Redraw();
        return LRESULT(previous);
    }
    case MCM_GETCOLOR:
        return wParam <= MCSC_TRAILINGTEXT ? LRESULT(Colour(int(wParam))) : LRESULT(CLR_INVALID);
    case MCM_SETMONTHDELTA: {
        const int previous = monthDelta_;
        monthDelta_ = wParam ? int(wParam) : 1;
        return previous;
    }
    case MCM_GETMONTHDELTA:
        return monthDelta_;
    default:
        break;
    }
    return DefWindowProc(window_, message, wParam, lParam);
}

}  // namespace

void RegisterMonthCalendarClass() {
    // CS_DBLCLKS makes double clicks arrive as WM_LBUTTONDBLCLK, which Handle treats like a press.
    RegisterControlClass("SysMonthCal32", &ControlProcedure<MonthCalendar>, CS_DBLCLKS, 0);
}

}  // namespace ctl

void DateTimeToSystemTime(TDateTime value, SYSTEMTIME& time) {
    Word y, m, d, h, n, s, ms;
    DecodeDate(value, y, m, d);
    DecodeTime(value, h, n, s, ms);
    // DayOfWeek counts Sunday as 1, while SYSTEMTIME counts Sunday as 0, hence the minus one.
    time = SYSTEMTIME{y, m, WORD(DayOfWeek(value) - 1), d, h, n, s, ms};
}

// Ignores wDayOfWeek; the day is taken only from the year, month and day fields.
TDateTime SystemTimeToDateTime(const SYSTEMTIME& time) {
    return EncodeDate(time.wYear, time.wMonth, time.wDay) +
           EncodeTime(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
}

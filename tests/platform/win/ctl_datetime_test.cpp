// "SysMonthCal32" and "SysDateTimePick32": hit-test codes, days chosen by
// mouse and keyboard, and a date picked from the picker's drop-down calendar.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/rtl/clock.h"

#include "tests/platform/win/calendar_cell.h"
#include "tests/platform/win/ctl_fixture.h"

namespace {
// Builds a SYSTEMTIME with only the year, month and day filled in; the hour and other fields are
// not set here, so a caller that needs an hour sets wHour itself, as the picker fixture does.
SYSTEMTIME Day(WORD year, WORD month, WORD day) {
    SYSTEMTIME t;
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    return t;
}

// The list is a function-local static so that the window procedure, which has no test object to
// reach, and the test share it; it outlives each test, so a test that reads it clears it first.
std::vector<UINT>& PressesSeen() {
    static std::vector<UINT> seen;
    return seen;
}
// Window procedure for the recording class: it appends left presses and double clicks in the order
// they arrive and leaves all handling to DefWindowProc.
LRESULT PressRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) PressesSeen().push_back(message);
    return DefWindowProc(window, message, wParam, lParam);
}
}  // namespace

// The fixture holds one month calendar, sized to its minimum rectangle, whose selection and today
// are both 10 December 2026, so hit tests and clicks land on a known layout.
class MonthCalendarTest : public StdControlTest {
protected:
    void SetUp() override {
        StdControlTest::SetUp();
        // The calendar is created at 10x10 only to be resized next to the MCM_GETMINREQRECT size;
        // the tests then count on a single visible month, which GETMONTHRANGE confirms by
        // returning 1.
        calendar = Control("SysMonthCal32", "", 0, 10, 10, 10, 10);
        RECT size;
        SendMessage(calendar, MCM_GETMINREQRECT, 0, LPARAM(&size));
        MoveWindow(calendar, 10, 10, size.right, size.bottom, TRUE);
        const SYSTEMTIME day = Day(2026, 12, 10);
        SendMessage(calendar, MCM_SETCURSEL, 0, LPARAM(&day));
        // Today is set to the same day, so the today link and its highlight do not depend on the
        // real date.
        SendMessage(calendar, MCM_SETTODAY, 0, LPARAM(&day));
        RecordNotifications();
    }
    SYSTEMTIME Selected() const {
        SYSTEMTIME t;
        SendMessage(calendar, MCM_GETCURSEL, 0, LPARAM(&t));
        return t;
    }
    HWND calendar = 0;
};

// The client area is scanned on a 2-pixel grid, and each listed code must turn up at least once;
// then the cell CalendarCellOf gives for day 1 must hit-test as a date in the shown month,
// December 2026.
TEST_F(MonthCalendarTest, HitTestCodesCoverTheParts) {
    RECT client;
    GetClientRect(calendar, &client);
    std::vector<UINT> seen;
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2) {
            MCHITTESTINFO info;
            info.pt = {x, y};
            seen.push_back(UINT(SendMessage(calendar, MCM_HITTEST, 0, LPARAM(&info))));
        }
    for (UINT code : {MCHT_TITLEBTNPREV, MCHT_TITLEBTNNEXT, MCHT_TITLEMONTH, MCHT_TITLEYEAR, MCHT_CALENDARDAY,
                      MCHT_CALENDARDATE, MCHT_CALENDARDATEPREV, MCHT_CALENDARDATENEXT, MCHT_TODAYLINK})
        EXPECT_NE(std::find(seen.begin(), seen.end(), code), seen.end()) << std::hex << code;
    const POINT first = CalendarCellOf(calendar, 1);
    MCHITTESTINFO info;
    info.pt = first;
    SendMessage(calendar, MCM_HITTEST, 0, LPARAM(&info));
    EXPECT_EQ(info.st.wMonth, 12);
    EXPECT_EQ(info.st.wYear, 2026);
}

// Trace: a click on 24 selects it and sends SELCHANGE then SELECT; Down adds a week, 24+7=31;
// Right from 31 December gives 1 January 2027. The previous button then shows December again while
// the selection stays in January.
TEST_F(MonthCalendarTest, DaysChosenByMouseAndKeyboard) {
    const POINT cell = CalendarCellOf(calendar, 24);
    Click(calendar, cell.x, cell.y);
    EXPECT_EQ(Selected().wDay, 24);
    EXPECT_EQ(NotifiedCodes(), (std::vector<UINT>{MCN_SELCHANGE, MCN_SELECT}));
    Key(VK_DOWN);
    EXPECT_EQ(Selected().wDay, 31);
    Key(VK_RIGHT);
    EXPECT_EQ(Selected().wMonth, 1);
    EXPECT_EQ(Selected().wYear, 2027);
    const POINT previous = CalendarCellOf(calendar, 0, MCHT_TITLEBTNPREV);
    Click(calendar, previous.x, previous.y);
    SYSTEMTIME shown[2];
    // GMR_VISIBLE with one whole month shown returns 1, and the range runs from that month's first
    // to its last day.
    EXPECT_EQ(SendMessage(calendar, MCM_GETMONTHRANGE, GMR_VISIBLE, LPARAM(shown)), 1);
    EXPECT_EQ(shown[0].wMonth, 12);
    EXPECT_EQ(shown[1].wDay, 31);
    EXPECT_EQ(Selected().wMonth, 1);
    SYSTEMTIME range[2] = {Day(2026, 12, 5), Day(2026, 12, 20)};
    // The January selection lies past the new maximum, so it is pulled back to 20 December.
    SendMessage(calendar, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, LPARAM(range));
    EXPECT_EQ(Selected().wDay, 20);
    const SYSTEMTIME outside = Day(2026, 12, 1);
    // 1 December is below the 5 December minimum, so the message fails and the selection stays
    // put.
    EXPECT_FALSE(SendMessage(calendar, MCM_SETCURSEL, 0, LPARAM(&outside)));
}

// The picker fixture holds 10 December 2026 at 09:00; the hour lets tests check that picking a
// date keeps the time.
class DateTimePickerTest : public StdControlTest {
protected:
    void SetUp() override {
        StdControlTest::SetUp();
        picker = Control("SysDateTimePick32", "", 0, 10, 10, 150, 22);
        SYSTEMTIME day = Day(2026, 12, 10);
        day.wHour = 9;
        // GDT_VALID marks the value as set rather than empty.
        SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&day));
        RecordNotifications();
    }
    SYSTEMTIME Value() const {
        SYSTEMTIME t;
        SendMessage(picker, DTM_GETSYSTEMTIME, 0, LPARAM(&t));
        return t;
    }
    HWND picker = 0;
};

// The click at x 140 in the 150-pixel picker lands at its right end, on the drop-down button; the
// parent must stay the active window while the calendar is shown.
TEST_F(DateTimePickerTest, ADatePickedFromTheDropDownCalendar) {
    EXPECT_EQ(Text(picker), AnsiString("2026-12-10"));
    Click(picker, 140, 10);
    const HWND calendar = HWND(SendMessage(picker, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(calendar, 0u);
    EXPECT_TRUE(IsWindowVisible(calendar));
    EXPECT_EQ(GetActiveWindow(), parent);
    // MCHT_CALENDARDATENEXT picks the 3 shown after December's last day, so the date is 3 January
    // 2027, and the 09:00 hour must survive.
    const POINT cell = CalendarCellOf(calendar, 3, MCHT_CALENDARDATENEXT);
    Click(calendar, cell.x, cell.y);
    EXPECT_EQ(SendMessage(picker, DTM_GETMONTHCAL, 0, 0), 0);
    EXPECT_EQ(Value().wMonth, 1);
    EXPECT_EQ(Value().wDay, 3);
    EXPECT_EQ(Value().wHour, 9);
    EXPECT_EQ(Text(picker), AnsiString("2027-01-03"));
    const auto codes = NotifiedCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), DTN_DROPDOWN);
    // Only the first code and the last two are fixed; the codes in between are not checked.
    EXPECT_EQ(std::vector<UINT>(codes.end() - 2, codes.end()), (std::vector<UINT>{DTN_DATETIMECHANGE, DTN_CLOSEUP}));

    // Escape and a press outside close it without a change, though the
    // arrows moved the calendar's day.
    Key(VK_F4);
    ASSERT_NE(SendMessage(picker, DTM_GETMONTHCAL, 0, 0), 0);
    // Right moves the calendar's day to 4 January, but Escape closes it without taking that day,
    // so the value stays on the 3rd.
    Key(VK_RIGHT);
    Key(VK_ESCAPE);
    EXPECT_EQ(SendMessage(picker, DTM_GETMONTHCAL, 0, 0), 0);
    EXPECT_EQ(Value().wDay, 3);
    Key(VK_F4);
    ASSERT_NE(SendMessage(picker, DTM_GETMONTHCAL, 0, 0), 0);
    // A press on the picker's text, away from the button, also closes the calendar without a
    // change.
    Click(picker, 10, 10);
    EXPECT_EQ(SendMessage(picker, DTM_GETMONTHCAL, 0, 0), 0);
    EXPECT_EQ(Value().wDay, 3);
}

// The press that closes a dropped calendar goes on to the window under it
// with the time it was given, however late a busy program reads it: a
// second press given right behind it is a double click there.
TEST_F(DateTimePickerTest, APressPassedOnByTheCalendarKeepsTheTimeItWasGiven) {
    // The list is static and shared by every test, so it is cleared before use.
    PressesSeen().clear();
    // The class is registered once per process. CS_DBLCLKS is what makes the second quick press
    // arrive as WM_LBUTTONDBLCLK rather than another WM_LBUTTONDOWN.
    static const ATOM registered = [] {
        WNDCLASS wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &PressRecorder;
        wc.lpszClassName = "TPressRecorder";
        return RegisterClass(&wc);
    }();
    ASSERT_NE(registered, 0);
    // The window lies to the right of the picker, which spans x 10 to 160.
    const HWND beside = Control("TPressRecorder", "", 0, 250, 10, 120, 40, 101);
    Click(picker, 140, 10);
    ASSERT_NE(SendMessage(picker, DTM_GETMONTHCAL, 0, 0), 0);

    // Both clicks are made under a held clock, and the clock then moves on by three double-click
    // times before either is dispatched. The expected double click shows that the pair is judged
    // by the time each press was given, not by when it is read.
    FrozenClockScope frozen(EncodeDate(2026, 12, 16));
    ASSERT_TRUE(SimulateClick(beside, {20, 20}));
    ASSERT_TRUE(SimulateClick(beside, {20, 20}));
    AdvanceClock(3 * GetDoubleClickTime());  // the program was busy
    DispatchQueuedMessages();
    EXPECT_EQ(SendMessage(picker, DTM_GETMONTHCAL, 0, 0), 0);
    // The first press closes the calendar and still reaches the window; the second counts as its
    // double click.
    EXPECT_EQ(PressesSeen(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
}

// Trace: the value, 10 December 09:00, is past the maximum of 5 December 12:00, so it becomes the
// maximum, and the hour comes from the range too.
TEST_F(DateTimePickerTest, TheRangeHoldsTheValueAndGoesToTheDroppedCalendar) {
    SYSTEMTIME range[2] = {Day(2026, 12, 1), Day(2026, 12, 5)};
    range[1].wHour = 12;
    SendMessage(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, LPARAM(range));
    EXPECT_EQ(Value().wDay, 5);
    EXPECT_EQ(Value().wHour, 12);
    SYSTEMTIME read[2];
    EXPECT_EQ(SendMessage(picker, DTM_GETRANGE, 0, LPARAM(read)), LRESULT(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(read[0].wDay, 1);
    EXPECT_EQ(read[1].wHour, 12);
    Click(picker, 140, 10);
    const HWND calendar = HWND(SendMessage(picker, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(calendar, 0u);
    EXPECT_EQ(SendMessage(calendar, MCM_GETRANGE, 0, LPARAM(read)), LRESULT(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(read[0].wDay, 1);
    EXPECT_EQ(read[1].wDay, 5);
    // Within the dropped calendar the maximum keeps the day, 5, but drops the hour to 0.
    EXPECT_EQ(read[1].wHour, 0);  // the calendar keeps whole days
    Key(VK_ESCAPE);
    // SETRANGE with no flags clears both limits, so GETRANGE then reports none.
    SendMessage(picker, DTM_SETRANGE, 0, 0);
    EXPECT_EQ(SendMessage(picker, DTM_GETRANGE, 0, LPARAM(read)), 0);
}

TEST_F(DateTimePickerTest, PartsChangeByArrowsAndDigits) {
    SetFocus(picker);
    // The focus change is dispatched before any key is sent.
    DispatchQueuedMessages();
    Key(VK_RIGHT);
    // Right moves from the year to the month; Up on month 12 wraps to 1 without carrying into the
    // year, which stays 2026.
    Key(VK_UP);
    EXPECT_EQ(Value().wMonth, 1);
    EXPECT_EQ(Value().wYear, 2026);
    Key(VK_RIGHT);
    SimulateTyping("25");
    DispatchQueuedMessages();
    EXPECT_EQ(Value().wDay, 25);
    EXPECT_EQ(Text(picker), AnsiString("2026-01-25"));
    SendMessage(picker, DTM_SETFORMAT, 0, LPARAM("yyyy'年'M'月'd'日' HH:mm"));
    // Quoted text in the format appears as written; M and d have no leading zero, giving 1 and 25,
    // and HH:mm shows the 09:00 the value kept.
    EXPECT_EQ(Text(picker), AnsiString("2026年1月25日 09:00"));
}

// Digits typed into the selected part (chosen by a click on it, or by the
// arrow keys) fill that part and change the value only once it is complete,
// so no other part moves on the way; an impossible value changes nothing.
TEST_F(DateTimePickerTest, TypedDigitsFillTheClickedPartAndCommitWhenComplete) {
    // The x of the middle of a part, from the widths of the text before it.
    const auto middleOf = [&](const char* before, const char* part) {
        // The picker's font is used, or the stock GUI font if WM_GETFONT returns none, so the
        // widths match the drawn text; for example, a left width of 30 and a part width of 12 give
        // 4+30+6=40.
        const HDC dc = GetDC(picker);
        HFONT font = HFONT(SendMessage(picker, WM_GETFONT, 0, 0));
        const HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(DEFAULT_GUI_FONT));
        SIZE left{}, width{};
        GetTextExtentPoint32(dc, before, int(std::strlen(before)), &left);
        GetTextExtentPoint32(dc, part, int(std::strlen(part)), &width);
        SelectObject(dc, old);
        ReleaseDC(picker, dc);
        return 4 + int(left.cx) + int(width.cx) / 2;
    };
    // The day part is measured as "12" because every case starts from 12 December.
    const int year = middleOf("", "2026"), month = middleOf("2026-", "12"), day = middleOf("2026-12-", "12");
    const struct {
        int x;
        const char* typed;
        const char* halfway;  // the value after all but the last digit
        const char* result;
    } cases[] = {
        {year, "2026", "2026-12-12", "2026-12-12"},
        {year, "2025", "2026-12-12", "2025-12-12"},
        {year, "0005", "2026-12-12", "0005-12-12"},
        {month, "05", "2026-12-12", "2026-05-12"},
        {month, "3", "2026-12-12", "2026-03-12"},
        {month, "13", "2026-12-12", "2026-12-12"},
        {day, "07", "2026-12-12", "2026-12-07"},
        {day, "9", "2026-12-12", "2026-12-09"},
        {day, "31", "2026-12-12", "2026-12-31"},
    };
    // In every case the halfway text equals the start, because a part changes only when complete;
    // month "13" is impossible and leaves 12, and one-digit cases such as "3" type nothing first.
    for (const auto& c : cases) {
        SYSTEMTIME start = Day(2026, 12, 12);
        SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&start));
        // Focus goes to the parent before each case, so the click that follows focuses the picker
        // afresh.
        SetFocus(parent);
        DispatchQueuedMessages();
        Click(picker, c.x, 10);
        const std::string typed = c.typed;
        // All digits but the last are typed; for a one-digit case this is empty.
        SimulateTyping(typed.substr(0, typed.size() - 1).c_str());
        DispatchQueuedMessages();
        EXPECT_EQ(Text(picker), AnsiString(c.halfway)) << c.typed;
        SimulateTyping(typed.substr(typed.size() - 1).c_str());
        DispatchQueuedMessages();
        EXPECT_EQ(Text(picker), AnsiString(c.result)) << c.typed;
    }
    // Arrows choose the part as well; the month after the year takes the
    // next digits, and leaving a part takes its unfinished digits.
    SYSTEMTIME start = Day(2026, 12, 12);
    SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&start));
    Click(picker, year, 10);
    // Trace: 2027 fills the year and moves on; 01 fills the month and 02 the day.
    SimulateTyping("20270102");
    DispatchQueuedMessages();
    EXPECT_EQ(Text(picker), AnsiString("2027-01-02"));
    // Left goes back to the month, where a lone "1" is unfinished; Right leaves it, which takes 1
    // (January again); the day's lone "1" is taken when Home leaves it, giving the 1st.
    Key(VK_LEFT);
    SimulateTyping("1");
    Key(VK_RIGHT);
    SimulateTyping("1");
    Key(VK_HOME);
    DispatchQueuedMessages();
    EXPECT_EQ(Text(picker), AnsiString("2027-01-01"));
}

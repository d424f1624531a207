// The month calendar driven by a seeded sequence of clicks (days of the
// month, of the neighbouring months shown or hidden, days outside the
// bounds, each click with or without a pixel's move while the button is
// down), arrows, PageUp/PageDown, Escape, Space, the today line and a
// pointer passing over, with MinDate/MaxDate set around today and starts at
// the ends of the calendar's range. After every step the date, the focus,
// the month on screen, the selection and every event fired are those of a
// plain model that keeps its own calendar (std::chrono's civil dates): a
// day the grid does not show, or one outside the bounds, is never taken.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "tests/stringgrid/calendar/calendar_fixture.h"

namespace {

using namespace std::chrono;

// The model's own calendar: whole days counted from 30 December 1899.
constexpr sys_days kEpoch = sys_days(year(1899) / December / 30);
// The day count from kEpoch: Serial(1899, 12, 31) is 1, and days before the epoch count negative.
// RunSeed passes these counts straight to TDateTime(double(...)) and compares them with the
// calendar's truncated dates, so the model and the calendar must share this count.
long Serial(int y, int m, int d) { return long((sys_days(year(y) / month(unsigned(m)) / day(unsigned(d))) - kEpoch).count()); }
year_month_day Ymd(long serial) { return year_month_day(kEpoch + days(serial)); }
int Y(long s) { return int(Ymd(s).year()); }
int M(long s) { return int(unsigned(Ymd(s).month())); }
int Dd(long s) { return int(unsigned(Ymd(s).day())); }
// The last day number of the month, read from the civil calendar: Length(2024, 2) is 29 and
// Length(2026, 12) is 31.
int Length(int y, int m) { return int(unsigned((year(y) / month(unsigned(m)) / last).day())); }
long FirstOf(long s) { return Serial(Y(s), M(s), 1); }
// Sunday is the first column.
int Lead(long s) { return int(weekday(kEpoch + days(FirstOf(s))).c_encoding()); }
// The first and last days the model ever accepts. InRange and StepMonth keep every date between
// them.
const long kLowest = Serial(1, 1, 1), kHighest = Serial(9999, 12, 31);
// Dates are written unpadded, so Serial(2027, 1, 2) reads "2027-1-2". The assertions compare these
// strings so that a failure shows dates and not serials.
std::string Text(long s) {
    std::ostringstream o;
    o << Y(s) << "-" << M(s) << "-" << Dd(s);
    return o.str();
}

// One fired change handler: its kind and the from and to serials. The defaulted == lets ASSERT_EQ
// compare whole event vectors in order.
struct Event {
    std::string what;
    long from, to;
    bool operator==(const Event&) const = default;
};

// date is the calendar's Date, focus is the focused day whose month is on screen, and saved is the
// day Escape returns to. selected mirrors SelectedDates. events and selects record, in order, what
// the handlers should have logged.
struct Model {
    long date, focus, saved;
    std::set<long> selected;
    std::optional<long> min, max;
    bool before = true, after = true, multi = false;
    std::vector<Event> events;
    std::vector<long> selects;
    // Both ends are inclusive, and an unset min or max sets no limit.
    bool InRange(long d) const {
        return d >= kLowest && d <= kHighest && (!min || d >= *min) && (!max || d <= *max);
    }
    // Events are pushed as day, then month, then year. Going from 2026-12-31 to 2027-1-1 pushes
    // all three, while 2026-12-10 to 2027-1-10 pushes only month and year. No "date" event is
    // pushed here, so callers that expect one push it first.
    void Changes(long to, long from) {
        if (Dd(to) != Dd(from)) events.push_back({"day", from, to});
        if (M(to) != M(from)) events.push_back({"month", from, to});
        if (Y(to) != Y(from)) events.push_back({"year", from, to});
    }
    // A day shown in the grid: k counts from the first of the month on screen.
    void Click(int k) {
        // first is taken from focus, so k is relative to the month on screen. With December 2026
        // on screen, k = -2 is 29 November.
        const long first = FirstOf(focus), d = first + k;
        // A day of the month itself is always shown. A negative k needs the leading days, and a k
        // past the month's length needs the trailing days.
        const bool shown = (k >= 0 && k < Length(Y(focus), M(focus))) || (k < 0 && before) || (k >= 0 && after);
        // A click on a hidden or out-of-bounds day changes nothing and fires nothing.
        if (!shown || !InRange(d)) return;
        const long old = date;
        // A taken click moves date and focus together and makes the day the only selection. It
        // fires day, month and year changes and one select, but no "date" event.
        date = focus = d;
        selected = {d};
        Changes(d, old);
        selects.push_back(d);
    }
    void Arrow(int step) {
        // From 3 December, step -7 lands on 26 November, which is in another month.
        const long target = focus + step;
        const bool other = M(target) != M(focus) || Y(target) != Y(focus);
        // A move into a neighbouring month is refused when that side's days are hidden, even when
        // the target is within the bounds.
        if (other && ((target > focus && !after) || (target < focus && !before))) return;
        if (!InRange(target)) return;
        const long old = date;
        // An arrow leaves the selection alone and fires no select. It fires "date" before the part
        // changes.
        date = focus = target;
        events.push_back({"date", old, date});
        Changes(date, old);
    }
    // Used only with delta ±1. A year past either end of the range returns that end: from
    // 9999-12-15, +1 gives 9999-12-31, and from 1-1-20, -1 gives 1-1-1. Otherwise the day is
    // clipped to the new month's length (31 January +1 gives the last of February) and then
    // clamped into the bounds.
    long StepMonth(int delta) const {
        int y = Y(focus), m = M(focus) + delta;
        if (m < 1) m = 12, --y;
        if (m > 12) m = 1, ++y;
        if (y < 1) return kLowest;
        if (y > 9999) return kHighest;
        long d = Serial(y, m, std::min(Dd(focus), Length(y, m)));
        const long lo = std::max(kLowest, min.value_or(kLowest)), hi = std::min(kHighest, max.value_or(kHighest));
        return std::clamp(d, lo, hi);
    }
    void Page(int delta) {
        const long old = date;
        // The "date" event is pushed even when the step leaves the date where it was, as at
        // 9999-12-31 going forward. Changes then adds nothing.
        date = focus = StepMonth(delta);
        events.push_back({"date", old, date});
        Changes(date, old);
    }
    // Escape restores only the date. Focus, selection and events stay as they are.
    void Escape() { date = saved; }
    // Space toggles the focused day in the selection. With multi left false, adding a day first
    // clears the others, and removing the only day leaves the selection empty. The date follows
    // the focus either way, with a select and part changes but no "date" event.
    void Space() {
        if (!selected.count(focus)) {
            if (!multi) selected.clear();
            selected.insert(focus);
        } else {
            selected.erase(focus);
        }
        const long old = date;
        date = focus;
        selects.push_back(date);
        Changes(date, old);
    }
    // A today outside the bounds does nothing. Otherwise saved moves too, so a later Escape comes
    // back here. Exactly day then date are pushed, whatever parts changed.
    void Today(long today) {
        if (!InRange(today)) return;
        const long old = date;
        date = focus = saved = today;
        selected = {today};
        events.push_back({"day", old, today});
        events.push_back({"date", old, today});
        selects.push_back(today);
    }
};

class CalendarModelTest : public CalendarTest {
protected:
    // Each handler logs in the Model's format, with times truncated to whole days. The today line
    // is turned on so that the today steps have something to click. The form is shown and messages
    // processed so that the grid has its geometry before the first click.
    void SetUp() override {
        CalendarTest::SetUp();
        calendar->SetOnDayChange([this](TObject*, TDateTime f, TDateTime t) { Log("day", f, t); });
        calendar->SetOnMonthChange([this](TObject*, TDateTime f, TDateTime t) { Log("month", f, t); });
        calendar->SetOnYearChange([this](TObject*, TDateTime f, TDateTime t) { Log("year", f, t); });
        calendar->SetOnDateChange([this](TObject*, TDateTime f, TDateTime t) { Log("date", f, t); });
        calendar->SetOnDaySelect([this](TObject*, TDateTime d) { selects.push_back(long(std::trunc(d))); });
        calendar->SetShowGotoToday(true);
        form->Show();
        ProcessMessages();
    }
    void Log(const char* what, TDateTime f, TDateTime t) {
        events.push_back({what, long(std::trunc(f)), long(std::trunc(t))});
    }
    // The cell index is k plus the lead of the focused month: its column is cell % 7 and its row
    // cell / 7, and rows start 16 + RowHeight pixels down. For December 2026 (lead 2, Sunday
    // first), k = 0 is column 2 of row 0. The calendar's FocusDate is used, and it is asserted
    // equal to the model's after each step.
    TPoint CellMiddle(int k) {
        // The cell k days after the first of the month on screen.
        const int cell = k + Lead(long(std::trunc(calendar->FocusDate())));
        const int cw = calendar->CellWidth(), rh = calendar->RowHeight(), gx = calendar->GridLeft();
        return TPoint(gx + (cell % 7) * cw + cw / 2, 16 + rh + (cell / 7) * rh + rh / 2);
    }
    // SelectedDates as whole-day serials. The set drops times and order, so it compares directly
    // with Model::selected.
    std::set<long> Selected() const {
        std::set<long> days;
        for (int i = 0; i < calendar->SelectedDates()->Count(); ++i)
            days.insert(long(std::trunc(calendar->SelectedDates()->Items(i)->Date())));
        return days;
    }
    std::vector<Event> events;
    std::vector<long> selects;
    void RunSeed(unsigned seed, long start);
};

// One seeded run: the settings, then 150 random steps. Each step is applied both to the calendar
// and to the Model, and after it the date, focus, caption, selection, events and selects must all
// agree.
void CalendarModelTest::RunSeed(unsigned seed, long start) {
    std::mt19937 random(seed);
    Model m;
    const long today = Serial(2026, 12, 10);
    // Each side's neighbouring days are shown with probability two in three.
    m.before = random() % 3 != 0;
    m.after = random() % 3 != 0;
    // Bounds are drawn only for runs that start today. min falls within 40 days either side of
    // today, and max lies 0 to 79 days after min (or after today - 40), so max is never before
    // min. start is then moved into the bounds: a min of today + 5 starts the run there.
    if (start == today) {
        if (random() % 2) m.min = today - 40 + long(random() % 80);
        if (random() % 2) m.max = m.min.value_or(today - 40) + long(random() % 80);
        if (m.min) start = std::max(start, *m.min);
        if (m.max) start = std::min(start, *m.max);
    }
    calendar->SetShowDaysBefore(m.before);
    calendar->SetShowDaysAfter(m.after);
    // Each drawn bound is copied into MinDate or MaxDate part by part and then switched on. An
    // unset bound is skipped, so its Use must already be off.
    for (auto [bound, value] : {std::pair{calendar->MinDate(), m.min}, std::pair{calendar->MaxDate(), m.max}}) {
        if (!value) continue;
        bound->SetDay(Dd(*value));
        bound->SetMonth(M(*value));
        bound->SetYear(Y(*value));
        bound->SetUse(true);
    }
    // Calendar and model start on the same day with the same single selection. Events fired while
    // setting up are cleared, so only the steps are compared.
    calendar->GotoDate(TDateTime(double(start)));
    m.date = m.focus = m.saved = start;
    m.selected = {start};
    events.clear();
    selects.clear();
    // The seed, the settings and every step so far go into the trail. It is streamed with each
    // assertion, so a failure shows how to replay it.
    std::ostringstream trail;
    trail << "seed " << seed << " before " << m.before << " after " << m.after << " min "
          << (m.min ? Text(*m.min) : "-") << " max " << (m.max ? Text(*m.max) : "-") << " start " << Text(start);
    for (int step = 0; step < 150; ++step) {
        // Ops 0 to 2 click (one in three steps). Op 3 is an arrow, 4 a page key, 5 Escape, 6 Space
        // and 7 the today line. Op 8 only hovers.
        const int op = int(random() % 9);
        if (op <= 2) {
            // k runs from -Lead to 41 - Lead, which covers all 42 cells of the six rows: with a
            // lead of 2, that is -2 to 39.
            const int k = int(random() % 42) - Lead(m.focus);
            const bool jitter = random() % 2;
            trail << " | click " << k << (jitter ? "j" : "");
            const TPoint p = CellMiddle(k);
            Move(p);
            Button(p, true);
            // The jittered click is released one pixel to the right of where it was pressed. The
            // model still expects the same day.
            if (jitter) Move(TPoint(p.x + 1, p.y));
            Button(jitter ? TPoint(p.x + 1, p.y) : p, false);
            m.Click(k);
        } else if (op == 3) {
            const int which = int(random() % 4);
            const int vk[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
            const int steps[] = {-1, 1, -7, 7};
            trail << " | arrow " << steps[which];
            Key(vk[which]);
            m.Arrow(steps[which]);
        } else if (op == 4) {
            const bool up = random() % 2;
            trail << (up ? " | pgup" : " | pgdn");
            Key(up ? VK_PRIOR : VK_NEXT);
            m.Page(up ? -1 : 1);
        } else if (op == 5) {
            trail << " | esc";
            Key(VK_ESCAPE);
            m.Escape();
        } else if (op == 6) {
            trail << " | space";
            Key(VK_SPACE);
            m.Space();
        } else if (op == 7) {
            trail << " | today";
            // A point 10 pixels right of the grid's left edge and 8 above the calendar's bottom,
            // taken as the today line.
            const TPoint p(calendar->GridLeft() + 10, calendar->Height() - 8);
            Move(p);
            Button(p, true);
            Button(p, false);
            m.Today(today);
        } else {
            const int k = int(random() % 42) - Lead(m.focus);
            trail << " | over " << k;
            // A pointer passing over changes nothing in the model, so any change it makes to date,
            // focus, selection or events fails the step's assertions.
            Move(CellMiddle(k));
        }
        const std::string where = trail.str();
        ASSERT_EQ(Text(long(std::trunc(calendar->Date()))), Text(m.date)) << where;
        ASSERT_EQ(Text(long(std::trunc(calendar->FocusDate()))), Text(m.focus)) << where;
        ASSERT_EQ(calendar->CaptionText(), ShortMonthNames[M(m.focus) - 1] + " " + IntToStr(Y(m.focus))) << where;
        ASSERT_EQ(Selected(), m.selected) << where;
        ASSERT_EQ(events, m.events) << where;
        ASSERT_EQ(selects, m.selects) << where;
    }
}

TEST_F(CalendarModelTest, EveryStepLeavesWhatAUserExpects) {
    const long starts[] = {Serial(2026, 12, 10), Serial(2026, 12, 10), Serial(2026, 12, 10), Serial(1899, 12, 30),
                           Serial(1, 1, 15), Serial(9999, 12, 15)};
    for (unsigned seed = 1; seed <= 100; ++seed) {
        // Half of the seeds start today (and may draw bounds). The others start on the epoch day
        // or near either end of the range.
        const long start = starts[seed % 6];
        RunSeed(seed, start);
        // The run stops at the first fatal failure instead of repeating it for the remaining
        // seeds.
        if (HasFatalFailure()) return;
        // RunSeed sets only the bounds it draws, so both are switched off here to keep one seed's
        // bounds out of the next.
        calendar->MinDate()->SetUse(false);
        calendar->MaxDate()->SetUse(false);
    }
}

}  // namespace

// At the turn of the year the grid shows the January days after December
// and the December days before January: a click takes such a day exactly
// when its side is shown, whatever the other side's setting.
TEST_F(CalendarModelTest, AtTheYearsTurnAClickTakesTheDaysTheGridShows) {
    struct Case {
        long shown, clicked;
        bool before, after, taken;
    };
    const long december = Serial(2026, 12, 10), january = Serial(2027, 1, 10);
    // From December, 2 January is a trailing day and is taken only when the trailing days are
    // shown. From January, 28 December is a leading day and is taken only when the leading days
    // are shown.
    const Case cases[] = {
        {december, Serial(2027, 1, 2), false, true, true},  {december, Serial(2027, 1, 2), true, false, false},
        {january, Serial(2026, 12, 28), true, false, true}, {january, Serial(2026, 12, 28), false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.clicked) + " before " + std::to_string(c.before) + " after " + std::to_string(c.after));
        calendar->SetShowDaysBefore(c.before);
        calendar->SetShowDaysAfter(c.after);
        calendar->GotoDate(TDateTime(double(c.shown)));
        // A refused click leaves the date on the day the calendar was sent to.
        const long expected = c.taken ? c.clicked : c.shown;
        // Offsets from the first of the shown month: 2 January 2027 is k = 32 from December, and
        // 28 December 2026 is k = -4 from January.
        const TPoint p = CellMiddle(int(c.clicked - FirstOf(c.shown)));
        Move(p);
        Button(p, true);
        Button(p, false);
        EXPECT_EQ(Text(long(std::trunc(calendar->Date()))), Text(expected));
        EXPECT_EQ(Selected(), std::set<long>{expected});
    }
}

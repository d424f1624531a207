// The month calendar's model: construction and loading, the date parts,
// stepping months and years within the bounds, the month grid's geometry,
// positions and cells, week numbers and event days.
#include "stringgrid/calendar/PlannerCal.h"
#include "stringgrid/calendar/PlannerCalDates.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/messages.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "stringgrid/themes/BavXPVS.h"

using plannercal::Decode;
using plannercal::EncodeDateOfAnyYear;
using plannercal::FirstCalendarDay;
using plannercal::LastCalendarDay;
using plannercal::Ymd;

namespace {

// PointToDate counts day rows from kGridTop pixels plus one row height below the control's top.
constexpr int kGridTop = 16;

// Moves month by delta (-1, 0 or +1), wrapping the year.
void StepMonth(int& month, int& year, int delta) {
    // Only one wrap is made: month 1 and delta -1 give month 12 of the year before.
    month += delta;
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
}

}  // namespace

// Each of the event setters stores without comparing and repaints through Changed.
void TCustomCalendarPanel::SetEventDayColor(TColor value) {
    eventDayColor_ = value;
    Changed();
}

void TCustomCalendarPanel::SetEventMarkerColor(TColor value) {
    eventMarkerColor_ = value;
    Changed();
}

void TCustomCalendarPanel::SetEventMarkerShape(TEventShape value) {
    eventMarkerShape_ = value;
    Changed();
}

// Changed only invalidates. YearStartChanged and PropsChanged reach their repaint through it.
void TCustomCalendarPanel::Changed() { Invalidate(); }

void TCustomCalendarPanel::Published(TPublished<TCustomCalendarPanel>& p) {
    p.Property("EventDayColor", &TCustomCalendarPanel::EventDayColor, &TCustomCalendarPanel::SetEventDayColor)
        .TypeName("TColor")
        .Default(0);
    p.Property("EventMarkerColor", &TCustomCalendarPanel::EventMarkerColor, &TCustomCalendarPanel::SetEventMarkerColor)
        .TypeName("TColor")
        .Default(clYellow);
    p.Property("EventMarkerShape", &TCustomCalendarPanel::EventMarkerShape, &TCustomCalendarPanel::SetEventMarkerShape)
        .Default(evsCircle);
}

// Every owned object is made before ChangeMonth(0), which reads the bounds, the month names and
// startDay_ through ClampToRange and UpdateCaption. The ShownDaysChanged call that UpdateCaption
// makes here cannot reach a derived override such as TDBPlannerCalendar's, because a virtual call
// made during construction stops at the class being built.
TPlannerCalendar::TPlannerCalendar(TComponent* owner) : TCustomCalendarPanel(owner) {
    SetControlStyle(ControlStyle() - TControlStyle{csAcceptsControls});
    nameOfDays_ = std::make_unique<TNameOfDays>();
    nameOfMonths_ = std::make_unique<TNameOfMonths>();
    nameOfDays_->SetOnChange(TNotifyEvent(this, &TPlannerCalendar::NamesChanged));
    nameOfMonths_->SetOnChange(TNotifyEvent(this, &TPlannerCalendar::NamesChanged));
    yearStartAt_ = std::make_unique<TYearStartAt>(this);
    yearStartAt_->SetOnChange(TNotifyEvent(this, &TPlannerCalendar::YearStartChanged));
    dayFont_ = std::make_unique<TFont>();
    weekFont_ = std::make_unique<TFont>();
    inActiveDays_ = std::make_unique<TWeekDays>();
    inActiveDays_->SetOnChanged(TNotifyEvent(this, &TPlannerCalendar::PropsChanged));
    minDate_ = std::make_unique<TMinMaxDate>(this);
    maxDate_ = std::make_unique<TMinMaxDate>(this);
    selectedDates_ = std::make_unique<TSelDateItems>(this);
    events_ = std::make_unique<TSelDateItems>(this, TEventProp::StaticClass());
    background_ = std::make_unique<TBavImage>();
    background_->SetOnChange(TNotifyEvent(this, &TPlannerCalendar::PropsChanged));
    browsers_ = std::make_unique<TCalendarBrowsers>();
    browsers_->SetOnChange(TNotifyEvent(this, &TPlannerCalendar::NamesChanged));
    glyphs_ = std::make_unique<TCalGlyphs>(this);
    // These texts are filled only when the component is being designed; one created at run time
    // keeps them empty.
    if (ComponentState().Contains(csDesigning)) {
        weekName_ = "Wk";
        hintPrevYear_ = "Previous Year";
        hintPrevMonth_ = "Previous Month";
        hintNextMonth_ = "Next Month";
        hintNextYear_ = "Next Year";
    }
    focusDate_ = date_ = ::Date();
    // Clamps today into the bounds and sets the caption and firstShown_.
    ChangeMonth(0);
    SetBounds(Left(), Top(), 180, 180);
    SetBorderWidth(1);
    SetBevelOuter(bvNone);
    SetTabStop(false);
    // day_, month_ and year_ keep the date's parts for SetDatePart and Loaded.
    const Ymd today = Decode(focusDate_);
    day_ = today.day;
    month_ = today.month;
    year_ = today.year;
    savedDate_ = date_;
    SetCaption("");
    // All three fonts share one handler, which copies only Font to the canvas.
    for (TFont* font : {Font(), dayFont_.get(), weekFont_.get()})
        font->SetOnChange(TNotifyEvent(this, &TPlannerCalendar::FontChanged));
    SetDoubleBuffered(true);
}

TPlannerCalendar::~TPlannerCalendar() = default;

// The date is built from the streamed parts only once all of them are read, since SetDatePart lets
// a part that does not yet fit stand while loading. Setting each UseIntlNames to its own value
// makes the name lists apply it again after loading.
void TPlannerCalendar::Loaded() {
    TCustomCalendarPanel::Loaded();
    focusDate_ = date_ = EncodeDate(year_, month_, day_);
    savedDate_ = date_;
    nameOfDays_->SetUseIntlNames(nameOfDays_->UseIntlNames());
    nameOfMonths_->SetUseIntlNames(nameOfMonths_->UseIntlNames());
    savedCursor_ = Cursor();
    UpdateCaption();
    if (autoThemeAdapt_ && !ComponentState().Contains(csDesigning)) AdaptToTheme();
}

// Every part starts at 1 before reading, the default Published gives them, so a part the stream
// leaves out reads as 1.
void TPlannerCalendar::ReadState(TReader* reader) {
    day_ = month_ = 1;
    year_ = 1;
    TCustomCalendarPanel::ReadState(reader);
}

Word TPlannerCalendar::Day() const { return Decode(date_).day; }
Word TPlannerCalendar::Month() const { return Decode(date_).month; }
Word TPlannerCalendar::Year() const { return Decode(date_).year; }

// Outside loading, the parts are first taken from date_, so one part changes against the current
// date: SetMonth(2) on 31 January tries 31 February, SetDateParts throws, and the parts stay as
// they were. While loading, the failure is swallowed and the part is kept: with month 1 and year 1
// set, Day 31 and then Month 2 leave day_ 31 and month_ 2 for Loaded to encode.
void TPlannerCalendar::SetDatePart(DatePart part, Word value) {
    if (!Loading()) {
        const Ymd d = Decode(date_);
        day_ = d.day;
        month_ = d.month;
        year_ = d.year;
    }
    Ymd next{year_, month_, day_};
    (part == dpDay ? next.day : part == dpMonth ? next.month : next.year) = value;
    try {
        SetDateParts(next.day, next.month, next.year);
    } catch (const Exception&) {
        if (!Loading()) throw;
    }
    (part == dpDay ? day_ : part == dpMonth ? month_ : year_) = value;
}

void TPlannerCalendar::SetDay(Word value) { SetDatePart(dpDay, value); }
void TPlannerCalendar::SetMonth(Word value) { SetDatePart(dpMonth, value); }
void TPlannerCalendar::SetYear(Word value) { SetDatePart(dpYear, value); }

// RepaintDate(old) runs twice because the cell rectangle follows focusDate_. The first call covers
// the old date's cell in the old month's layout, and the second covers where the old date falls in
// the new layout. The selection is then replaced by the new date alone.
void TPlannerCalendar::SetDateParts(Word day, Word month, Word year) {
    TDateTime date;
    if (!TryEncodeDate(year, month, day, date))
        throw Exception(Format("Invalid date %d/%d/%d", {Integer(day), Integer(month), Integer(year)}));
    const TDateTime old = date_;
    RepaintDate(old);
    focusDate_ = date_ = date;
    RepaintDate(old);
    UpdateCaption();
    savedDate_ = date_;
    selectedDates_->Clear();
    selectedDates_->Add()->SetDate(date_);
    Invalidate();
}

// Only the day is taken; a time in date is dropped.
void TPlannerCalendar::GotoDate(TDateTime date) {
    const Ymd d = Decode(date);
    SetDateParts(d.day, d.month, d.year);
}

void TPlannerCalendar::GetDateParts(Word& day, Word& month, Word& year) const {
    const Ymd d = Decode(date_);
    day = d.day;
    month = d.month;
    year = d.year;
}

// month must be 1 to 12, since it indexes lengths. February has 28 days in 1900 and 29 in 2000.
int TPlannerCalendar::DaysInMonth(int month, int year) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0))) return 29;
    return lengths[month - 1];
}

// The caption is cut to 20 bytes. ShownDaysChanged runs only when the first day shown moves, so a
// change of day within the month calls nothing.
void TPlannerCalendar::UpdateCaption() {
    const Ymd d = Decode(focusDate_);
    caption_ = (nameOfMonths_->GetMonthName(d.month) + " " + IntToStr(d.year)).substr(0, 20);
    if (const TDateTime first = FirstShownDay(); first != firstShown_) {
        firstShown_ = first;
        ShownDaysChanged();
    }
}

// A step past the calendar's ends or the bounds stops at them.
void TPlannerCalendar::ChangeMonth(int delta) {
    // The day is cut to the new month's length before encoding: stepping back from 31 March gives
    // 29 February in a leap year.
    const Ymd d = Decode(focusDate_);
    int month = d.month, year = d.year;
    StepMonth(month, year, delta);
    focusDate_ = date_ =
        ClampToRange(EncodeDateOfAnyYear(year, Word(month), Word(std::min<int>(d.day, DaysInMonth(month, year)))));
    UpdateCaption();
    Invalidate();
}

// Unlike ChangeMonth, a year outside the bounds is refused and the date is left as it was, not
// clamped. 29 February 2024 plus one year gives 28 February 2025.
void TPlannerCalendar::ChangeYear(int delta) {
    const TDateTime result = SameDayIn(focusDate_, Decode(focusDate_).year + delta);
    if (!DateInRange(result)) return;
    focusDate_ = date_ = result;
    UpdateCaption();
    RepaintAll();
}

// Also used by StepYearDate. The day is cut to the target month's length.
TDateTime TPlannerCalendar::SameDayIn(TDateTime date, int year) {
    const Ymd d = Decode(date);
    return EncodeDateOfAnyYear(year, d.month, Word(std::min<int>(d.day, DaysInMonth(d.month, year))));
}

// A bound counts only while it is in force, and never beyond the calendar's first or last day.
TDateTime TPlannerCalendar::LowestDate() const {
    return minDate_->InForce() ? std::max(minDate_->Date(), FirstCalendarDay()) : FirstCalendarDay();
}

TDateTime TPlannerCalendar::HighestDate() const {
    return maxDate_->InForce() ? std::min(maxDate_->Date(), LastCalendarDay()) : LastCalendarDay();
}

// The whole value is compared here, time included, while DateInRange below compares the day alone.
TDateTime TPlannerCalendar::ClampToRange(TDateTime date) const {
    if (date < LowestDate()) date = LowestDate();
    if (date > HighestDate()) date = HighestDate();
    return date;
}

// The time is cut first, so any time on the last allowed day is in range.
bool TPlannerCalendar::DateInRange(TDateTime date) const {
    const double day = std::trunc(date);
    return day >= LowestDate() && day <= HighestDate();
}

// Judged by whole months: with MinDate on 15 March, 1 March is in range here though not in
// DateInRange.
bool TPlannerCalendar::MonthInRange(TDateTime date) const {
    const double day = std::trunc(date);
    if (minDate_->InForce()) {
        const Ymd m = Decode(minDate_->Date());
        if (day < EncodeDate(m.year, m.month, 1)) return false;
    }
    if (maxDate_->InForce()) {
        const Ymd m = Decode(maxDate_->Date());
        if (day > EncodeDate(m.year, m.month, Word(DaysInMonth(m.month, m.year)))) return false;
    }
    return true;
}

// Judged against the month on screen, months counted with their years:
// the next January's days under December are days after, hidden with them.
bool TPlannerCalendar::DateSelectable(TDateTime date) const {
    // Year*12+month orders months across years: December 2024 is 24300 and January 2025 is 24301.
    const auto monthNumber = [](TDateTime d) {
        const Ymd parts = Decode(d);
        return parts.year * 12 + parts.month;
    };
    const int month = monthNumber(date), current = monthNumber(focusDate_);
    return !((month > current && !showDaysAfter_) || (month < current && !showDaysBefore_));
}

// By the cell's place, as the grid paints it: in December the January days
// come after the month, in January the December days before it.
bool TPlannerCalendar::DayShown(TDateTime date) const {
    const Ymd f = Decode(focusDate_);
    const TDateTime first = EncodeDate(f.year, f.month, 1), day = std::trunc(date);
    if (day < first) return showDaysBefore_;
    // first plus the month's length is the next month's first day, so that day and later ones are
    // days after.
    if (day >= first + DaysInMonth(f.month, f.year)) return showDaysAfter_;
    return true;
}

// The day handler is called directly, while month and year changes go through the virtual
// DoMonthChange and DoYearChange that a derived calendar overrides. A move from January 2024 to
// January 2025 calls only the year one, and a move from the 5th to the 5th of another month skips
// the day handler.
void TPlannerCalendar::DoDateChanges(TDateTime newDate, TDateTime origDate) {
    const Ymd n = Decode(newDate), o = Decode(origDate);
    if (n.day != o.day && onDayChange_) onDayChange_(this, origDate, newDate);
    if (n.month != o.month) DoMonthChange(origDate, newDate);
    if (n.year != o.year) DoYearChange(origDate, newDate);
}

void TPlannerCalendar::DoMonthChange(TDateTime origDate, TDateTime newDate) {
    if (onMonthChange_) onMonthChange_(this, origDate, newDate);
}

void TPlannerCalendar::DoYearChange(TDateTime origDate, TDateTime newDate) {
    if (onYearChange_) onYearChange_(this, origDate, newDate);
}

bool TPlannerCalendar::IsInactiveDay(TDateTime date) const { return inActiveDays_->Has(plannercal::Weekday(date)); }

// Only delta's sign counts, and 0 steps forward. From 15 March, -1 gives the last day of February
// and +1 gives the first of April.
TDateTime TPlannerCalendar::StepMonthDate(int delta) const {
    const Ymd d = Decode(focusDate_);
    const TDateTime first = EncodeDate(d.year, d.month, 1);
    if (delta < 0) return first - 1;
    return first + DaysInMonth(d.month, d.year);
}

TDateTime TPlannerCalendar::StepYearDate(int delta) {
    // The ISO year starts are refreshed before the step, for the year of date_.
    UpdateISOYearStarts();
    return SameDayIn(focusDate_, Decode(focusDate_).year + delta);
}

// ISO weeks start on the Monday of the week holding 4 January: counted
// from a day of that first week.
void TPlannerCalendar::UpdateISOYearStarts() {
    if (!yearStartAt_->ISOWeekNumber()) return;
    const auto startDay = [](int year) {
        // Indexed by the weekday of 1 January. From Friday to Monday the value is the Monday that
        // starts week 1 (Friday gives 4 January). From Tuesday to Thursday it is 1 January, a day
        // inside week 1.
        static constexpr int byWeekday[] = {2, 1, 1, 1, 1, 4, 3};  // Sunday .. Saturday
        return byWeekday[plannercal::Weekday(EncodeDateOfAnyYear(year, 1, 1)) - 1];
    };
    const int year = Decode(date_).year;
    TYearStartAt& starts = *yearStartAt_;
    // The handler is taken off while the six values are set, so the refresh raises no change and
    // repaints nothing. It is then put back.
    const TNotifyEvent quiet = starts.OnChange();
    starts.SetOnChange({});
    starts.SetStartMonth(1);
    starts.SetStartDay(startDay(year));
    starts.SetNextYearStartMonth(1);
    starts.SetNextYearStartDay(startDay(year + 1));
    starts.SetPrevYearStartMonth(1);
    starts.SetPrevYearStartDay(startDay(year - 1));
    starts.SetOnChange(quiet);
}

// A start in December belongs to the year before: month 12 with year 2009 gives a date in December
// 2008. The day is cut to the month's length.
TDateTime TPlannerCalendar::YearStart(int day, int month, int year) {
    if (month == 12) --year;
    return EncodeDateOfAnyYear(year, Word(month), Word(std::min(day, DaysInMonth(month, year))));
}

// row counts from 1. q is LeadDays plus one, so last is the final day of that row: with 2 lead
// days, q is 3 and row 1 ends on the 5th.
int TPlannerCalendar::WeekNumber(int row) const {
    const Ymd f = Decode(focusDate_);
    const TDateTime first = EncodeDate(f.year, f.month, 1);
    int q = DayOfWeek(first) - startDay_;
    if (q < 1) q += 7;
    const TDateTime last = first + (7 - q) + 7 * (row - 1);
    const TYearStartAt& s = *yearStartAt_;
    const int y = f.year;
    const TDateTime thisStart = YearStart(s.StartDay(), s.StartMonth(), y);
    const TDateTime nextStart = YearStart(s.NextYearStartDay(), s.NextYearStartMonth(), y + 1);
    const TDateTime prevStart = YearStart(s.PrevYearStartDay(), s.PrevYearStartMonth(), y - 1);
    const int lastYear = Decode(last).year;
    // Whole weeks from the start, plus one: a last day 10 days after the start is week 2.
    const auto weeks = [&](TDateTime start) { return int(std::floor((last - start) / 7)) + 1; };
    // A December row that ends before next year's start still counts from this year's start. A row
    // ending in a later year counts from next year's start, and any other row counts from the
    // previous year's.
    if ((lastYear == y && last >= thisStart) || (last < nextStart && f.month == 12)) return weeks(thisStart);
    if (lastYear > y) return weeks(nextStart);
    return weeks(prevStart);
}

// One pixel per column is taken off before dividing: 180 pixels wide with 8 columns gives
// (180-8)/8 = 21. When the week column is shown, it is one cell wide and moves the day cells
// right.
void TPlannerCalendar::UpdateGeometry() {
    const int columns = GridColCount();
    cw_ = std::max(0, (Width() - columns) / columns);
    rh_ = std::max(0, (Height() + 8) / GridRowCount());
    gx_ = showWeeks_ ? cw_ : BorderWidth();
}

int TPlannerCalendar::LeadDays() const { return LeadDaysOf(focusDate_); }

TDateTime TPlannerCalendar::FirstShownDay() const {
    const Ymd f = Decode(focusDate_);
    return EncodeDate(f.year, f.month, 1) - LeadDays();
}

// The previous month's days in the first row, 0 to 6. The added 7 and the second % 7 keep a
// negative remainder in range: weekday 2 with StartDay 7 gives ((2-7-1)%7+7)%7 = 1.
int TPlannerCalendar::LeadDaysOf(TDateTime date) const {
    const Ymd d = Decode(date);
    return ((DayOfWeek(EncodeDate(d.year, d.month, 1)) - startDay_ - 1) % 7 + 7) % 7;
}

// Cells are clamped at 6 columns and 5 rows, and stay 0 while the geometry is unknown. The cell's
// own date is returned, even when a month step follows for a cell outside the month.
TDateTime TPlannerCalendar::PointToDate(int xRel, int y, bool allowMonthStep) {
    mouseDownPoint_ = TPoint(xRel, y);
    int column = 0, row = 0;
    if (cw_ > 0 && rh_ > 0) {
        column = std::min(xRel / cw_, 6);
        row = std::min((y - kGridTop - rh_) / rh_, 5);
    }
    // The cells are those of the month on screen, which Escape leaves where
    // it is when it puts Date back. Counted from the month's first day: a
    // cell before 1 January of year 1 or after 31 December 9999 names a day
    // DateInRange refuses, where encoding its year would fail.
    const Ymd d = Decode(focusDate_);
    // n is the cell's offset from the month's first day: column 3 of the top row with 2 lead days
    // gives n 1, the 2nd.
    const int n = column + 7 * row - LeadDaysOf(focusDate_);
    const TDateTime day = EncodeDate(d.year, d.month, 1) + n;
    if (n < 0 && allowMonthStep && showDaysBefore_)
        ChangeMonth(-1);
    else if (n >= DaysInMonth(d.month, d.year) && allowMonthStep && showDaysAfter_)
        ChangeMonth(+1);
    return day;
}

TPoint TPlannerCalendar::DateToCell(TDateTime date) const {
    // Column and row are 1-based from the first day shown. A date 9 days after it gives n 10,
    // which is column 3 of row 2; n 7 gives column 7 of row 1.
    const int n = int(std::lround(std::trunc(date) - FirstShownDay())) + 1;
    const int column = n % 7 == 0 ? 7 : n % 7;
    const int row = n / 7 + (n % 7 != 0 ? 1 : 0);
    return TPoint(column, row);
}

TRect TPlannerCalendar::DateCellRect(TDateTime date) const {
    const TPoint cell = DateToCell(date);
    // The top is the 1-based row number times rh_ plus 14, and the rectangle is two pixels wider
    // than a cell.
    const int left = (cell.x - 1) * cw_ + gx_, top = rh_ * cell.y + 14;
    return TRect(left, top, left + cw_ + 2, top + rh_);
}

void TPlannerCalendar::RepaintAll() {
    // FALSE keeps the background from being erased; WndProc answers WM_ERASEBKGND itself in any
    // case.
    if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
}

// Nothing is invalidated before the window exists.
void TPlannerCalendar::RepaintDate(TDateTime date) {
    if (!HandleAllocated()) return;
    const TRect r = DateCellRect(date);
    InvalidateRect(Handle(), &r, TRUE);
}

// OnGetDateHint may mark a date as an event. The hint text is asked for only then, with EventHints
// on, and before events_ is searched, so a date known only to events_ gets no text here. The item
// stays null unless events_ holds the date, in which case OnGetEventProp gets a null prop. The
// cast relies on events_ holding TEventProp items, as the constructor makes it.
bool TPlannerCalendar::GetDateEvent(TSelDateItem*& item, TDateTime date) {
    item = nullptr;
    eventHint_.clear();
    bool isEvent = false;
    if (!events_->Visible()) return false;
    if (onGetDateHint_) onGetDateHint_(this, date, isEvent);
    if (eventHints_ && isEvent && onGetDateHintString_) onGetDateHintString_(this, date, isEvent, eventHint_);
    if (TSelDateItem* found = events_->FindDate(date)) {
        isEvent = true;
        item = found;
    }
    if (isEvent && onGetEventProp_) {
        // The handler may change the item without each change repainting.
        events_->BeginUpdate();
        TEventProp* prop = static_cast<TEventProp*>(item);
        onGetEventProp_(this, date, prop);
        events_->ReleaseUpdate();
    }
    return isEvent;
}

// Adapts at once only at run time; Loaded adapts as well.
void TPlannerCalendar::SetAutoThemeAdapt(bool v) {
    Store(autoThemeAdapt_, v);
    if (v && !ComponentState().Contains(csDesigning)) AdaptToTheme();
}

void TPlannerCalendar::SetBackground(TBavImage* v) { background_->Assign(v); }

void TPlannerCalendar::SetCaptionColor(TColor v) {
    if (v == captionColor_) return;
    Store(captionColor_, v);
}

// Turning it off clears every selected date, the current one included.
void TPlannerCalendar::SetMultiSelect(bool v) {
    multiSelect_ = v;
    if (!v) selectedDates_->Clear();
    Invalidate();
}

// gx_ is set here from the width, and UpdateGeometry sets it again from cw_. Turning weeks off
// while loading leaves gx_ as it was.
void TPlannerCalendar::SetShowWeeks(bool v) {
    showWeeks_ = v;
    if (v)
        gx_ = Width() / 8;
    else if (!Loading())
        gx_ = 0;
    Invalidate();
}

void TPlannerCalendar::SetStartDay(Integer v) {
    // 0 becomes 1 and 9 becomes 7. UpdateCaption then notices when the first day shown moves.
    Store(startDay_, std::clamp<Integer>(v, 1, 7));
    UpdateCaption();
}

void TPlannerCalendar::NamesChanged(TObject* /*sender*/) {
    UpdateCaption();
    Invalidate();
}

void TPlannerCalendar::YearStartChanged(TObject* /*sender*/) { Changed(); }

void TPlannerCalendar::PropsChanged(TObject* /*sender*/) {
    Invalidate();
    Changed();
}

void TPlannerCalendar::FontChanged(TObject* /*sender*/) {
    // Whichever font changed, only Font is copied to the canvas.
    Canvas()->Font()->Assign(Font());
    RepaintAll();
}

void TPlannerCalendar::WndProc(TMessage& message) {
    if (message.Msg == WM_ERASEBKGND) {
        // Erasing is skipped, so invalidations with or without erase only repaint.
        message.Result = 1;  // the control paints all of itself
        return;
    }
    switch (message.Msg) {
    case CM_HINTSHOW:
        // Without event hints or a browser hint, the message goes on to the base class as usual.
        if (!eventHints_ && browserHint_.empty()) break;
        HintShow(*reinterpret_cast<THintInfo*>(message.LParam));
        message.Result = 0;
        return;
    case WM_COMMAND:
        // A WM_COMMAND with an lParam of 0 comes from a menu, and its low word carries the command
        // identifier.
        if (message.LParam == 0) MenuCommand(LOWORD(message.WParam));
        break;
    case WM_LBUTTONDBLCLK:
        // A double click ends a range drag before the base class handles it.
        rangeDrag_ = false;
        break;
    case CM_MOUSELEAVE:
        MouseLeave();
        break;
    default:
        break;
    }
    TCustomCalendarPanel::WndProc(message);
    // Keys are handled after the base class, and only while Enable is on.
    if (message.Msg == WM_KEYDOWN && enable_) KeyDownMessage(message);
    if ((message.Msg == WM_THEMECHANGED || message.Msg == CM_SYSFONTCHANGED) && autoThemeAdapt_) AdaptToTheme();
    // Answering 1 keeps the arrow keys for the calendar instead of letting them move focus.
    if (message.Msg == CM_WANTSPECIALKEY &&
        (message.WParam == VK_LEFT || message.WParam == VK_UP || message.WParam == VK_RIGHT || message.WParam == VK_DOWN))
        message.Result = 1;
}

void TPlannerCalendar::Published(TPublished<TPlannerCalendar>& p) {
    using C = TPlannerCalendar;
    p.Property("AllDaySelect", &C::AllDaySelect, &C::SetAllDaySelect).Default(false);
    p.Property("AutoThemeAdapt", &C::AutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
    p.Property("Background", &C::Background, &C::SetBackground);
    p.Property("BackgroundPosition", &C::BackgroundPosition, &C::SetBackgroundPosition).Default(bpTiled);
    p.Property("BorderXP", &C::BorderXP, &C::SetBorderXP).Default(true);
    p.Property("Browsers", &C::Browsers, &C::SetBrowsers);
    p.Property("Caption3D", &C::Caption3D, &C::SetCaption3D).Default(false);
    p.Property("CaptionColor", &C::CaptionColor, &C::SetCaptionColor).TypeName("TColor").Default(clCalendarNone);
    p.Property("CaptionTextColor", &C::CaptionTextColor, &C::SetCaptionTextColor).TypeName("TColor").Default(clBlack);
    p.Property("DateDownColor", &C::DateDownColor, &C::SetDateDownColor).TypeName("TColor").Default(clCalendarNone);
    p.Property("DateHoverColor", &C::DateHoverColor, &C::SetDateHoverColor).TypeName("TColor").Default(clCalendarNone);
    p.Property("DateSelectColor", &C::DateSelectColor, &C::SetDateSelectColor).TypeName("TColor").Default(clTeal);
    // Day, Month and Year go through SetDatePart, so while loading, a part that does not yet fit
    // is accepted.
    p.Property("Day", [](C* c) { return Integer(c->Day()); }, [](C* c, Integer v) { c->SetDay(Word(v)); }).Default(1);
    p.Property("DayFont", &C::DayFont, &C::SetDayFont);
    p.Property("Enable", &C::Enable, &C::SetEnable).Default(true);
    p.Property("EventHints", &C::EventHints, &C::SetEventHints).Default(false);
    p.Property("FocusColor", &C::FocusColor, &C::SetFocusColor).TypeName("TColor").Default(clHighlight);
    p.Property("Glyphs", &C::Glyphs, &C::SetGlyphs);
    p.Property("GradientStartColor", &C::GradientStartColor, &C::SetGradientStartColor).TypeName("TColor").Default(clWhite);
    p.Property("GradientEndColor", &C::GradientEndColor, &C::SetGradientEndColor).TypeName("TColor").Default(clBtnFace);
    p.Property("GradientDirection", &C::GradientDirection, &C::SetGradientDirection).Default(gdVertical);
    p.Property("HeaderColor", &C::HeaderColor, &C::SetHeaderColor).TypeName("TColor").Default(clCalendarNone);
    p.Property("HintPrevYear", &C::HintPrevYear, &C::SetHintPrevYear);
    p.Property("HintPrevMonth", &C::HintPrevMonth, &C::SetHintPrevMonth);
    p.Property("HintNextMonth", &C::HintNextMonth, &C::SetHintNextMonth);
    p.Property("HintNextYear", &C::HintNextYear, &C::SetHintNextYear);
    p.Property("InActiveColor", &C::InActiveColor, &C::SetInActiveColor).TypeName("TColor").Default(clGray);
    p.Property("InActiveDays", &C::InActiveDays, &C::SetInActiveDays);
    p.Property("InversColor", &C::InversColor, &C::SetInversColor).TypeName("TColor").Default(clTeal);
    p.Property("Line3D", &C::Line3D, &C::SetLine3D).Default(true);
    p.Property("LineColor", &C::LineColor, &C::SetLineColor).TypeName("TColor").Default(clGray);
    p.Property("Look", &C::Look, &C::SetLook).Default(lookFlat);
    p.Property("MaxDate", &C::MaxDate, &C::SetMaxDate);
    p.Property("MinDate", &C::MinDate, &C::SetMinDate);
    p.Property("Month", [](C* c) { return Integer(c->Month()); }, [](C* c, Integer v) { c->SetMonth(Word(v)); }).Default(1);
    p.Property("MonthGradientStartColor", &C::MonthGradientStartColor, &C::SetMonthGradientStartColor)
        .TypeName("TColor")
        .Default(clCalendarNone);
    p.Property("MonthGradientEndColor", &C::MonthGradientEndColor, &C::SetMonthGradientEndColor)
        .TypeName("TColor")
        .Default(clCalendarNone);
    p.Property("MonthGradientDirection", &C::MonthGradientDirection, &C::SetMonthGradientDirection).Default(gdHorizontal);
    p.Property("MultiSelect", &C::MultiSelect, &C::SetMultiSelect).Default(false);
    p.Property("MultiSelectCtrlKey", &C::MultiSelectCtrlKey, &C::SetMultiSelectCtrlKey).Default(false);
    p.Property("NameOfDays", &C::NameOfDays, &C::SetNameOfDays);
    p.Property("NameOfMonths", &C::NameOfMonths, &C::SetNameOfMonths);
    p.Property("ReturnIsSelect", &C::ReturnIsSelect, &C::SetReturnIsSelect).Default(false);
    p.Property("SelectColor", &C::SelectColor, &C::SetSelectColor).TypeName("TColor").Default(clTeal);
    p.Property("SelectFontColor", &C::SelectFontColor, &C::SetSelectFontColor).TypeName("TColor").Default(clWhite);
    p.Property("ShowDaysAfter", &C::ShowDaysAfter, &C::SetShowDaysAfter).Default(true);
    p.Property("ShowDaysBefore", &C::ShowDaysBefore, &C::SetShowDaysBefore).Default(true);
    p.Property("ShowGotoToday", &C::ShowGotoToday, &C::SetShowGotoToday).Default(false);
    p.Property("ShowMonthSelector", &C::ShowMonthSelector, &C::SetShowMonthSelector).Default(true);
    p.Property("ShowYearSelector", &C::ShowYearSelector, &C::SetShowYearSelector).Default(true);
    p.Property("ShowSelection", &C::ShowSelection, &C::SetShowSelection).Default(true);
    p.Property("ShowToday", &C::ShowToday, &C::SetShowToday).Default(false);
    p.Property("ShowWeeks", &C::ShowWeeks, &C::SetShowWeeks).Default(false);
    p.Property("StartDay", &C::StartDay, &C::SetStartDay).Default(7);
    p.Property("TextColor", &C::TextColor, &C::SetTextColor).TypeName("TColor").Default(clBlack);
    p.Property("TodayFormat", &C::TodayFormat, &C::SetTodayFormat);
    p.Property("TodayStyle", &C::TodayStyle, &C::SetTodayStyle).Default(tsSunken);
    p.Property("Version", &C::Version, &C::SetVersion);
    p.Property("WeekendColor", &C::WeekendColor, &C::SetWeekendColor).TypeName("TColor").Default(clBlack);
    p.Property("WeekFont", &C::WeekFont, &C::SetWeekFont);
    p.Property("WeekName", &C::WeekName, &C::SetWeekName);
    p.Property("WeekSelect", &C::WeekSelect, &C::SetWeekSelect).Default(false);
    p.Property("Year", [](C* c) { return Integer(c->Year()); }, [](C* c, Integer v) { c->SetYear(Word(v)); }).Default(1);
    p.Property("YearStartAt", &C::YearStartAt, &C::SetYearStartAt);
    p.Property("OnCellDraw", &C::OnCellDraw, &C::SetOnCellDraw);
    p.Property("OnDaySelect", &C::OnDaySelect, &C::SetOnDaySelect);
    p.Property("OnMonthSelect", &C::OnMonthSelect, &C::SetOnMonthSelect);
    p.Property("OnGetDateHint", &C::OnGetDateHint, &C::SetOnGetDateHint);
    p.Property("OnGetDateHintString", &C::OnGetDateHintString, &C::SetOnGetDateHintString);
    p.Property("OnGetEventProp", &C::OnGetEventProp, &C::SetOnGetEventProp);
    p.Property("OnDayChange", &C::OnDayChange, &C::SetOnDayChange);
    p.Property("OnMonthChange", &C::OnMonthChange, &C::SetOnMonthChange);
    p.Property("OnYearChange", &C::OnYearChange, &C::SetOnYearChange);
    p.Property("OnDateChange", &C::OnDateChange, &C::SetOnDateChange);
    p.Property("OnCancelledChange", &C::OnCancelledChange, &C::SetOnCancelledChange).TypeName("TCancelledChangeEvent");
    p.Property("OnWeekSelect", &C::OnWeekSelect, &C::SetOnWeekSelect);
    p.Property("OnAllDaySelect", &C::OnAllDaySelect, &C::SetOnAllDaySelect);
}

namespace {

// The unit's start and end: the class registered for streaming, the
// visual-styles library loaded for the calendar's own use.
struct UnitStart {
    UnitStart() {
        RegisterClass(TPlannerCalendar::StaticClass());
        // The theme library is loaded when the unit starts and freed by this static object's
        // destructor when it ends.
        xpvs::LoadThemeLibrary();
    }
    ~UnitStart() { xpvs::FreeThemeLibrary(); }
} const unitStart;

}  // namespace

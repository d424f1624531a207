// The month calendar's answers to the user: clicks on days, weekday
// columns, weeks, the browser arrows, the caption menus and the today line;
// range drags; hover looks and hints; the keyboard's moves and selections.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/win/messages.h"
#include "platform/win/userinput.h"
#include "platform/win/winmenu.h"
#include "platform/win/winpaint.h"
#include "stringgrid/calendar/PlannerCal.h"
#include "stringgrid/calendar/PlannerCalDates.h"

using plannercal::Decode;
using plannercal::Ymd;

namespace {

// The day grid's header row starts here: y from 15 to rh_ + 15 is the weekday row, the day rows
// start below rh_ + 16, and the caption band is y from 1 to 14.
constexpr int kGridTop = 16;
// The year menu's ten items take ids 16 to 25; MenuCommand turns an id back into a year as the
// focus year plus id minus 20, so id 16 is four years back.
constexpr UINT kFirstYearId = 16;

// GetKeyState sets the high bit of its SHORT result while the key is down, so a held key reads as
// negative.
bool Held(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

// ---- Browsers ----------------------------------------------------------------------

bool TPlannerCalendar::Shown(Browser browser) const {
    // Whether an arrow is switched on in browsers_; Browser::none is never shown, so BrowserAt
    // skips it.
    switch (browser) {
    case Browser::prevYear: return browsers_->PrevYear();
    case Browser::prevMonth: return browsers_->PrevMonth();
    case Browser::nextMonth: return browsers_->NextMonth();
    case Browser::nextYear: return browsers_->NextYear();
    case Browser::none: break;
    }
    return false;
}

// Gives a reference into hover_ so HoverBrowsers can test and flip one flag in place; nextYear and
// none share the last flag.
bool& TPlannerCalendar::HoverFlag(Browser browser) {
    switch (browser) {
    case Browser::prevYear: return hover_.prevYear;
    case Browser::prevMonth: return hover_.prevMonth;
    case Browser::nextMonth: return hover_.nextMonth;
    case Browser::nextYear: break;
    case Browser::none: break;
    }
    return hover_.nextYear;
}

// The date one step of this browser would reach; HoverBrowsers uses it only to decide on the hand
// cursor.
TDateTime TPlannerCalendar::StepDate(Browser browser) {
    switch (browser) {
    case Browser::prevYear: return StepYearDate(-1);
    case Browser::prevMonth: return StepMonthDate(-1);
    case Browser::nextMonth: return StepMonthDate(+1);
    case Browser::nextYear: break;
    case Browser::none: break;
    }
    return StepYearDate(+1);
}

const AnsiString& TPlannerCalendar::HintOf(Browser browser) const {
    switch (browser) {
    case Browser::prevYear: return hintPrevYear_;
    case Browser::prevMonth: return hintPrevMonth_;
    case Browser::nextMonth: return hintNextMonth_;
    case Browser::nextYear: break;
    case Browser::none: break;
    }
    return hintNextYear_;
}

// Where each arrow or glyph answers the pointer; the month browsers move 20
// pixels outwards into the place of a year browser that is off.
TPlannerCalendar::BrowserSpan TPlannerCalendar::SpanOf(Browser browser) const {
    // Example: prevMonth with a 10-pixel glyph and a shown prevYear glyph 12 wide gives 22 to 32;
    // with the year browser off it shifts to 2 to 12. Only the previous arrows then move right by
    // gx_, and the next arrows are measured from Width().
    const bool previous = browser == Browser::prevYear || browser == Browser::prevMonth;
    TBitmap* own = browser == Browser::prevYear    ? glyphs_->PrevYear()
                   : browser == Browser::prevMonth ? glyphs_->PrevMonth()
                   : browser == Browser::nextMonth ? glyphs_->NextMonth()
                                                   : glyphs_->NextYear();
    // An empty glyph counts as width 0, and each case then falls back to fixed 15-pixel-wide
    // arrows, as bottom does below.
    const int w = own->Empty() ? 0 : own->Width();
    BrowserSpan span;
    span.bottom = own->Empty() ? 15 : own->Height();
    const int width = Width();
    switch (browser) {
    case Browser::prevYear:
        span.left = 5;
        span.right = w ? w + 5 : 15;
        break;
    case Browser::nextYear:
        span.left = w ? width - (w + 5) : width - 15;
        span.right = width - 5;
        break;
    case Browser::prevMonth:
    case Browser::nextMonth: {
        const bool yearShown = previous ? browsers_->PrevYear() : browsers_->NextYear();
        TBitmap* yearGlyph = previous ? glyphs_->PrevYear() : glyphs_->NextYear();
        const int wy = yearShown && !yearGlyph->Empty() ? yearGlyph->Width() : 0;
        if (previous) {
            span.left = wy && w ? wy + 10 : 25;
            span.right = wy && w ? wy + w + 10 : w ? w + 25 : wy ? wy + 25 : 35;
        } else {
            span.left = wy && w ? width - (wy + w + 10) : w ? width - (w + 25) : wy ? width - (wy + 15) : width - 30;
            span.right = wy ? width - (wy + 10) : width - 25;
        }
        if (!yearShown) {
            span.left += previous ? -20 : 20;
            span.right += previous ? -20 : 20;
        }
        break;
    }
    case Browser::none: break;
    }
    if (previous) {
        span.left += gx_;
        span.right += gx_;
    }
    return span;
}

// Bounds are strict on every side, and the first shown browser in this order whose span holds the
// point wins.
TPlannerCalendar::Browser TPlannerCalendar::BrowserAt(int x, int y) const {
    if (!enable_) return Browser::none;
    for (Browser b : {Browser::prevYear, Browser::prevMonth, Browser::nextMonth, Browser::nextYear}) {
        if (!Shown(b)) continue;
        const BrowserSpan span = SpanOf(b);
        if (span.left < x && x < span.right && 0 < y && y < span.bottom) return b;
    }
    return Browser::none;
}

void TPlannerCalendar::InvalidateBrowser(Browser browser) {
    if (!HandleAllocated()) return;
    const BrowserSpan span = SpanOf(browser);
    // A RECT leaves out its right and bottom edges, so one pixel is added to each, and the height
    // is at least 16 so an arrow shorter than its glyph row is still fully redrawn.
    const RECT r{span.left, 0, span.right + 1, std::max(span.bottom, 16) + 1};
    InvalidateRect(Handle(), &r, FALSE);
}

void TPlannerCalendar::InvalidateCaption() {
    if (!HandleAllocated()) return;
    const RECT r{gx_ + captionMonthStart_ - 1, 0, gx_ + captionEnd_ + 2, rh_ - 6};
    InvalidateRect(Handle(), &r, FALSE);
}

void TPlannerCalendar::InvalidateTodayLine() {
    if (!HandleAllocated()) return;
    // The today line is the bottom rh_ pixels of the control.
    const RECT r{0, Height() - rh_, Width(), Height()};
    InvalidateRect(Handle(), &r, FALSE);
}

// ---- Mouse -------------------------------------------------------------------------

void TPlannerCalendar::GoToToday() {
    // The anchor and date take Now() with its time of day, and GotoDate then brings today's month
    // into view.
    rangeAnchor_ = date_ = Now();
    GotoDate(Now());
    if (multiSelect_) Invalidate();
}

// Toggles a group as one: if every date is already selected all are removed, else only the missing
// selectable ones are added. Without keepSelection the clear comes first, so a non-empty group is
// always added, never removed.
void TPlannerCalendar::ToggleDates(const std::vector<TDateTime>& dates, bool keepSelection) {
    if (!keepSelection) selectedDates_->Clear();
    const bool allSelected = std::all_of(dates.begin(), dates.end(),
                                         [&](TDateTime d) { return selectedDates_->IndexOfDate(d) >= 0; });
    selectedDates_->BeginUpdate();
    for (TDateTime d : dates) {
        if (allSelected)
            selectedDates_->DeleteRange(d, d);
        else if (DateSelectable(d) && selectedDates_->IndexOfDate(d) < 0)
            selectedDates_->Add()->SetDate(d);
    }
    selectedDates_->ReleaseUpdate();
    Invalidate();
}

void TPlannerCalendar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomCalendarPanel::MouseDown(button, shift, x, y);
    // Only a left press on an enabled calendar goes further; every other button stops after the
    // base handler.
    if (button != mbLeft || !enable_) return;
    SetCursor(savedCursor_);
    const TDateTime old = date_;
    mouseDownPoint_ = TPoint(0x7FFF, 0x7FFF);
    dayPressed_ = false;
    if (!Focused() && CanFocus()) SetFocus();
    // xRel counts from the grid origin gx_, so a negative xRel lies left of the day columns, where
    // the week numbers are.
    const int xRel = x - gx_;

    // The caption menus are tested before the browsers, so a caption span that overlaps an arrow
    // opens its menu.
    if (0 < y && y < 15) {
        if (showMonthSelector_ && captionMonthStart_ <= xRel && xRel < captionYearStart_) {
            ShowMonthMenu();
            return;
        }
        if (showYearSelector_ && captionYearStart_ <= xRel && xRel < captionEnd_) {
            ShowYearMenu();
            return;
        }
    }
    const Browser browser = BrowserAt(x, y);
    if (browser != Browser::none) {
        const bool previous = browser == Browser::prevYear || browser == Browser::prevMonth;
        if (browser == Browser::prevMonth || browser == Browser::nextMonth)
            ChangeMonth(previous ? -1 : +1);
        else
            ChangeYear(previous ? -1 : +1);
        // A browser step reports its change through DoDateChanges and ends the press, so no drag
        // starts on an arrow.
        DoDateChanges(date_, old);
        return;
    }

    // A range drag starts only in multi-select and not during a drag operation; clearing rangeEnd_
    // makes HoverDays begin a new range from the anchor.
    if (multiSelect_ && !Dragging()) rangeDrag_ = true;
    rangeEnd_.reset();
    const bool ctrl = shift.Contains(ssCtrl);
    const TDateTime firstCell = FirstShownDay();
    // Weekday header click: with cw_ = 30 and xRel = 95 the column is 3, so the first shown day
    // plus 3 and the five same weekdays after it, 7 apart, are toggled; Ctrl keeps the rest of the
    // selection.
    if (kGridTop - 1 < y && y < rh_ + kGridTop && xRel > 0 && allDaySelect_ && multiSelect_ && cw_ > 0) {
        rangeAnchor_ = firstCell + std::min(xRel / cw_, 6);
        std::vector<TDateTime> column;
        for (int week = 0; week < 6; ++week) column.push_back(rangeAnchor_ + 7 * week);
        ToggleDates(column, ctrl);
        if (onAllDaySelect_) onAllDaySelect_(this);
    } else if (xRel < 0 && y > rh_ + kGridTop && showWeeks_ && weekSelect_ && multiSelect_ && rh_ > 0) {
        // Week-number click: with rh_ = 20 and y = 80 the row is (80 - 16 - 20) / 20 = 2, so days
        // 14 to 20 after the first shown day are toggled; the row is capped at 5.
        const int row = std::min((y - kGridTop - rh_) / rh_, 5);
        std::vector<TDateTime> week;
        for (int day = 0; day < 7; ++day) week.push_back(firstCell + 7 * row + day);
        ToggleDates(week, ctrl);
        if (onWeekSelect_) onWeekSelect_(this);
    } else if (InTodayBand(y)) {
        // Today outside the bounds is refused like a click on its day.
        if (!DateInRange(Now())) {
            rangeDrag_ = false;
            return;
        }
        GoToToday();
        if (onDayChange_) onDayChange_(this, old, date_);
        if (onDateChange_) onDateChange_(this, old, date_);
    } else if (y > rh_ + kGridTop && xRel >= 1) {
        // A refused day does nothing: the month stays, and neither the drag
        // nor the button's release takes it up.
        const TDateTime day = PointToDate(xRel, y, false);
        if (!DayShown(day) || !DateInRange(day)) {
            rangeDrag_ = false;
            mouseDownPoint_ = TPoint(0x7FFF, 0x7FFF);
            return;
        }
        rangeAnchor_ = PointToDate(xRel, y, true);
        dayPressed_ = true;
        TDateTime changedFrom = old;
        // Ctrl toggles the one day; a removal leaves date_ alone and passes the removed day as the
        // old date, so DoDateChanges sees a change from it.
        if (ctrl && multiSelect_) {
            if (selectedDates_->IndexOfDate(day) < 0) {
                selectedDates_->Add()->SetDate(day);
                date_ = day;
            } else {
                selectedDates_->DeleteRange(day, day);
                changedFrom = day;
            }
        } else {
            // A plain click makes the day the only selection and moves both the date and the focus
            // there, inside one update so the list changes once.
            focusDate_ = date_ = day;
            selectedDates_->BeginUpdate();
            selectedDates_->Clear();
            selectedDates_->Add()->SetDate(day);
            selectedDates_->ReleaseUpdate();
        }
        UpdateCaption();
        DoDateChanges(date_, changedFrom);
        Invalidate();
    }
}

void TPlannerCalendar::HoverBrowsers(int x, int y) {
    const int xRel = x - gx_;
    // The caption counts as hovered only if a selector is on and the calendar is enabled; the flag
    // and the repaint change only when the state flips.
    const bool overCaption = captionMonthStart_ <= xRel && xRel <= captionEnd_ && 0 < y && y < 15 &&
                             (showMonthSelector_ || showYearSelector_) && enable_;
    if (overCaption != hover_.caption) {
        hover_.caption = overCaption;
        InvalidateCaption();
    }

    const Browser over = BrowserAt(x, y);
    for (Browser b : {Browser::prevYear, Browser::prevMonth, Browser::nextMonth, Browser::nextYear}) {
        bool& flag = HoverFlag(b);
        if (b == over) {
            // The hand cursor shows only when the step would land inside the allowed dates; the
            // hint still shows either way.
            if (DateInRange(StepDate(b))) SetCursor(crHandPoint);
            browserHint_ = HintOf(b);
            const BrowserSpan span = SpanOf(b);
            const bool previous = b == Browser::prevYear || b == Browser::prevMonth;
            // The hint anchor sits 8 pixels above the top; for the previous arrows gx_ is taken
            // back out and, with week numbers on, an eighth of the width is added.
            hintCell_ = previous ? TPoint(span.left - gx_ + (showWeeks_ ? Width() / 8 : 0), -8) : TPoint(span.left, -8);
            if (!flag) {
                flag = true;
                InvalidateBrowser(b);
            }
        } else if (flag) {
            flag = false;
            SetCursor(savedCursor_);
            browserHint_.clear();
            InvalidateBrowser(b);
        }
    }
    const Hover& h = hover_;
    // With nothing in the top band or today line hovered, the saved cursor comes back.
    if (!(h.prevMonth || h.nextMonth || h.caption || h.prevYear || h.nextYear || h.today)) SetCursor(savedCursor_);
}

void TPlannerCalendar::ForgetHoveredDay() {
    if (!hoverDate_) return;
    RepaintDate(*hoverDate_);
    hoverDate_.reset();
}

// The day under the pointer: its hover look, its hint and the range drag.
// A calendar too small for a cell answers nothing here.
void TPlannerCalendar::HoverDays(int xRel, int y) {
    // Above the day rows, or with a zero cell size, nothing happens, which also keeps the cell
    // division below from dividing by zero.
    if (y <= rh_ + kGridTop || cw_ <= 0 || rh_ <= 0) return;
    const TDateTime day = PointToDate(xRel, y, false);
    // Days are compared by their whole-day part, so moving inside one cell repaints nothing.
    if (!hoverDate_ || std::trunc(day) != std::trunc(*hoverDate_)) {
        if (hoverDate_) RepaintDate(*hoverDate_);
        hoverDate_ = day;
        RepaintDate(day);
    }
    const TSelDateItem* event = events_->FindDate(day);
    hoverHint_ = event ? event->Hint() : AnsiString();
    const TPoint cell(xRel / cw_, (y - kGridTop - rh_) / rh_);
    // A shown event hint is cancelled when the pointer enters another cell, so the next cell's
    // hint can appear.
    if (cell != hintCell_ && eventHintShown_) Application->CancelHint();
    hintCell_ = cell;
    // The drag rebuilds the range on each new day: with the anchor on the 10th, the old end on the
    // 14th and the pointer now on the 12th, days 10 to 14 are removed and the selectable days 10
    // to 12 added back.
    if (rangeDrag_ && (!rangeEnd_ || std::trunc(day) != std::trunc(*rangeEnd_)) && DateInRange(day)) {
        selectedDates_->BeginUpdate();
        if (rangeEnd_) selectedDates_->DeleteRange(rangeAnchor_, *rangeEnd_);
        rangeEnd_ = day;
        const TDateTime from = std::min(rangeAnchor_, day), to = std::max(rangeAnchor_, day);
        for (TDateTime d = std::trunc(from); d <= std::trunc(to); d += 1)
            if (DateSelectable(d) && selectedDates_->IndexOfDate(d) < 0) selectedDates_->Add()->SetDate(d);
        selectedDates_->ReleaseUpdate();
        Invalidate();
    }
    if (onGetDateHintString_) {
        bool isEvent = event != nullptr;
        onGetDateHintString_(this, day, isEvent, hoverHint_);
    }
}

void TPlannerCalendar::MouseMove(TShiftState shift, int x, int y) {
    TCustomCalendarPanel::MouseMove(shift, x, y);
    const int xRel = x - gx_;
    // The today link is the today band between gx_ and the width of its text; over it the day
    // hover is dropped and the cursor stays a hand.
    if (showGotoToday_ && InTodayBand(y) && enable_ && gx_ < x && x < gx_ + todayTextWidth_) {
        if (!hover_.today) {
            hover_.today = true;
            InvalidateTodayLine();
        }
        SetCursor(crHandPoint);
        ForgetHoveredDay();
        return;
    }
    if (hover_.today) {
        hover_.today = false;
        SetCursor(savedCursor_);
        InvalidateTodayLine();
    }
    HoverBrowsers(x, y);
    HoverDays(xRel, y);
    // With neither a day hint nor a browser hint left, any shown hint is closed.
    if (hoverHint_.empty() && browserHint_.empty()) Application->CancelHint();
}

void TPlannerCalendar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomCalendarPanel::MouseUp(button, shift, x, y);
    if (button != mbLeft) return;
    // The range drag ends on any left release, even while disabled.
    rangeDrag_ = false;
    if (!enable_) return;
    // A click is a release within 3 pixels of mouseDownPoint_ on both axes, with x taken relative
    // to gx_ as in MouseDown.
    const bool click = std::abs(x - gx_ - mouseDownPoint_.x) <= 3 && std::abs(y - mouseDownPoint_.y) <= 3;
    if (click && dayPressed_ && onDaySelect_ && DateSelectable(rangeAnchor_)) onDaySelect_(this, rangeAnchor_);
    // A release on the today band also fires onDaySelect_ with the date GoToToday set.
    if (InTodayBand(y) && DateInRange(Now())) {
        GoToToday();
        if (onDaySelect_) onDaySelect_(this, date_);
    }
}

void TPlannerCalendar::MouseLeave() {
    ForgetHoveredDay();
    Hover& h = hover_;
    // With nothing hovered only the day's hover look is dropped; otherwise every flag is cleared
    // at once and the top seventh of the control, which holds the caption and the browsers, is
    // repainted.
    if (!(h.prevMonth || h.nextMonth || h.caption || h.prevYear || h.nextYear || h.today)) return;
    h = Hover{};
    browserHint_.clear();
    if (!HandleAllocated()) return;
    const RECT top{0, 0, Width(), Height() / 7};
    InvalidateRect(Handle(), &top, FALSE);
    if (showGotoToday_) InvalidateTodayLine();
}

// ---- Keyboard ----------------------------------------------------------------------

void TPlannerCalendar::KeyDownMessage(TMessage& message) {
    const int key = int(message.WParam);
    const bool arrow = key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
    // Non-arrow keys keep focusDate_ as the target, so the month and range checks below always
    // pass for them.
    const TDateTime target = key == VK_LEFT    ? focusDate_ - 1
                             : key == VK_UP    ? focusDate_ - 7
                             : key == VK_RIGHT ? focusDate_ + 1
                             : key == VK_DOWN  ? focusDate_ + 7
                                               : focusDate_;
    // A step of a week at most: into another month it goes forward or back
    // as the date does, December to January forward.
    const bool otherMonth = Decode(target).month != Decode(focusDate_).month;
    if (otherMonth && ((target > focusDate_ && !showDaysAfter_) || (target < focusDate_ && !showDaysBefore_))) {
        // A refused step into a hidden neighbour month is reported with the date it would have
        // reached; a step outside the bounds is dropped without a report.
        if (onCancelledChange_) onCancelledChange_(this, target);
        return;
    }
    if (!DateInRange(target)) return;
    const TDateTime old = date_;
    focusDate_ = target;

    // Space, or Return when returnIsSelect_ is set, toggles the focus day.
    if (key == VK_SPACE || (key == VK_RETURN && returnIsSelect_)) {
        if (selectedDates_->IndexOfDate(focusDate_) < 0) {
            // The selection is cleared first unless multi-select is on and either Ctrl is held or
            // multiSelectCtrlKey_ is off.
            if (!multiSelect_ || (!Held(VK_CONTROL) && multiSelectCtrlKey_)) selectedDates_->Clear();
            selectedDates_->Add()->SetDate(focusDate_);
        } else {
            selectedDates_->DeleteRange(focusDate_, focusDate_);
        }
        Invalidate();
        date_ = focusDate_;
        if (onDaySelect_) onDaySelect_(this, date_);
    }
    if (arrow) {
        date_ = focusDate_;
        UpdateCaption();
        // Shift-arrows grow a range from an anchor, the date before the first Shift step: with the
        // anchor on the 10th, Shift-Left from the 9th to the 8th removes 9 to 10 and adds 8 to 10.
        if (!Held(VK_SHIFT) || !multiSelect_) {
            rangeEnd_.reset();
        } else if (rangeEnd_) {
            selectedDates_->BeginUpdate();
            selectedDates_->DeleteRange(old, rangeAnchor_);
            selectedDates_->AddRange(date_, rangeAnchor_);
            selectedDates_->EndUpdate();
        } else {
            rangeAnchor_ = old;
            selectedDates_->AddRange(date_, rangeAnchor_);
            rangeEnd_ = date_;
        }
        // Within one month only the old and new cells are repainted; a step into another month
        // redraws everything.
        if (Decode(old).month == Decode(date_).month) {
            RepaintDate(old);
            RepaintDate(date_);
        } else {
            RepaintAll();
        }
    }
    if (key == VK_PRIOR) ChangeMonth(-1);
    if (key == VK_NEXT) ChangeMonth(+1);
    if (arrow || key == VK_PRIOR || key == VK_NEXT) {
        if (onDateChange_) onDateChange_(this, old, date_);
        // Result 0 marks the navigation keys as handled.
        message.Result = 0;
    }
    DoDateChanges(date_, old);
}

void TPlannerCalendar::KeyPress(char& key) {
    // Escape puts back savedDate_ before the base class sees the key.
    if (key == char(VK_ESCAPE)) date_ = savedDate_;
    TCustomCalendarPanel::KeyPress(key);
}

void TPlannerCalendar::DoEnter() {
    RepaintAll();
    TCustomCalendarPanel::DoEnter();
}

void TPlannerCalendar::DoExit() {
    RepaintAll();
    TCustomCalendarPanel::DoExit();
}

// ---- Menus -------------------------------------------------------------------------

void TPlannerCalendar::ShowCaptionMenu(int spanStart, UINT firstId,
                                       const std::vector<std::pair<AnsiString, bool>>& items) {
    // Each item's id is firstId plus its position, and disabled items are grayed. Without
    // TPM_RETURNCMD the choice reaches the control's window as WM_COMMAND; TrackPopupMenu returns
    // only when the menu closes, so the menu can be destroyed right after.
    const HMENU menu = CreatePopupMenu();
    UINT position = 0;
    for (const auto& [text, enabled] : items) {
        InsertMenu(menu, position, MF_BYPOSITION | MF_STRING | (enabled ? 0u : MF_GRAYED), firstId + position,
                   text.c_str());
        ++position;
    }
    const TPoint at = ClientToScreen(TPoint(gx_ + spanStart, 0));
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, Handle(), nullptr);
    DestroyMenu(menu);
}

void TPlannerCalendar::ShowMonthMenu() {
    // The months are those of date_'s year, and each is enabled when its first day passes
    // MonthInRange.
    const Word year = Decode(date_).year;
    std::vector<std::pair<AnsiString, bool>> items;
    for (Word month = 1; month <= 12; ++month)
        items.emplace_back(nameOfMonths_->GetMonthName(month), MonthInRange(EncodeDate(year, month, 1)));
    ShowCaptionMenu(captionMonthStart_, 1, items);
}

void TPlannerCalendar::ShowYearMenu() {
    // For focus year Y the items run from Y-4 to Y+5; each is enabled when the same day in that
    // year is in range.
    const int year = Decode(focusDate_).year;
    std::vector<std::pair<AnsiString, bool>> items;
    for (int i = 1; i <= 10; ++i)
        items.emplace_back(IntToStr(year - 5 + i), DateInRange(SameDayIn(focusDate_, year - 5 + i)));
    ShowCaptionMenu(captionYearStart_, kFirstYearId, items);
}

// A chosen month or year; a date the bounds leave out moves to the nearer
// bound, as the browsers' steps do.
void TPlannerCalendar::MenuCommand(int id) {
    const bool month = id >= 1 && id <= 12, year = id >= 15 && id <= 25;
    if (!month && !year) return;
    const TDateTime old = date_;
    const Ymd f = Decode(focusDate_);
    // A month keeps the focus year and goes to its first day; a year keeps the focus day, moved
    // into that year by SameDayIn.
    const TDateTime chosen = month ? EncodeDate(f.year, Word(id), 1) : SameDayIn(focusDate_, f.year + id - 20);
    focusDate_ = date_ = ClampToRange(chosen);
    UpdateCaption();
    RepaintAll();
    // Only one of DoMonthChange and DoYearChange fires, matching the menu the id came from.
    if (month)
        DoMonthChange(old, date_);
    else
        DoYearChange(old, date_);
}

// ---- Hints -------------------------------------------------------------------------

void TPlannerCalendar::HintShow(THintInfo& info) {
    // The flag is cleared on every hint request, so HoverDays cancels a hint only when an event
    // hint was really shown.
    eventHintShown_ = false;
    if (eventHints_ && !hoverHint_.empty() && hintCell_.x >= 0 && hintCell_.y >= 0) {
        // The event hint goes at the cell's right edge, one row height above the top of the cell's
        // row.
        info.HintPos = ClientToScreen(TPoint((hintCell_.x + 1) * cw_, rh_ * hintCell_.y + kGridTop));
        info.HintStr = hoverHint_;
        eventHintShown_ = true;
    }
    // A browser hint wins over an event hint and is placed at hintCell_ as a client point.
    if (!browserHint_.empty()) {
        info.HintPos = ClientToScreen(hintCell_);
        info.HintStr = browserHint_;
    }
}

// The month calendar driven by synthetic mouse and keys: clicks on days,
// Ctrl+clicks, range drags, weekday columns, the browsers and the today
// line; Space, Shift+arrows, Escape and PageDown; the month and year menus
// answered through the menu loop; hover hints; a calendar too small for a
// cell.
#include <algorithm>
#include <vector>

#include "platform/rtl/formatsettings.h"
#include "tests/stringgrid/calendar/calendar_fixture.h"

namespace {

// Logs each day, month and date change with its from and to dates in the order fired, and each
// selected day, so tests can compare whole event sequences.
class CalendarInputTest : public CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        calendar->SetOnDayChange([this](TObject*, TDateTime from, TDateTime to) { Log("day", from, to); });
        calendar->SetOnMonthChange([this](TObject*, TDateTime from, TDateTime to) { Log("month", from, to); });
        calendar->SetOnDateChange([this](TObject*, TDateTime from, TDateTime to) { Log("date", from, to); });
        calendar->SetOnDaySelect([this](TObject*, TDateTime day) { selects.push_back(day); });
        form->Show();
        ProcessMessages();
    }
    void Log(const char* what, TDateTime from, TDateTime to) { events.push_back({what, from, to}); }
    void Click(TPoint p) {
        // Moving first puts the hover on the cell before the button, as a real mouse would.
        Move(p);
        Button(p, true);
        Button(p, false);
    }
    void CtrlClick(TPoint p) {
        Held(VK_CONTROL, true);
        Click(p);
        Held(VK_CONTROL, false);
    }
    void ShiftKey(int vk) {
        Held(VK_SHIFT, true);
        Key(vk);
        Held(VK_SHIFT, false);
    }
    std::vector<TDateTime> Selected() const {
        std::vector<TDateTime> days;
        for (int i = 0; i < calendar->SelectedDates()->Count(); ++i)
            days.push_back(calendar->SelectedDates()->Items(i)->Date());
        // Sorted so that comparisons do not depend on the order in which days were selected.
        std::sort(days.begin(), days.end());
        return days;
    }
    // A point in the caption's month name (or year number).
    TPoint Caption(bool year) {
        TBitmap measure;
        measure.Canvas()->Font()->Assign(calendar->Font());
        const int tw = measure.Canvas()->TextWidth(calendar->CaptionText());
        // The caption text is centred in the width right of GridLeft: with width 200, GridLeft 20
        // and text width 60, it starts at 80. The month name is hit at 84 and the end of the year
        // number at 136.
        const int gx = calendar->GridLeft(), start = (calendar->Width() - tw - gx) / 2 + gx;
        return TPoint(year ? start + tw - 4 : start + 4, 7);
    }
    // Opens a caption menu and answers it with the keys queued before.
    void ChooseFromMenu(bool year, std::vector<int> keys) {
        const TPoint at = Caption(year);
        // The button-down opens a modal menu whose loop reads the keys already queued;
        // ProcessMessages runs that loop before the button comes up.
        SimulateMouseButton(calendar->Handle(), at, VK_LBUTTON, true);
        for (int vk : keys) {
            SimulateKey(vk, true);
            SimulateKey(vk, false);
        }
        ProcessMessages();
        Button(at, false);
    }
    struct Event {
        AnsiString what;
        TDateTime from, to;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
    std::vector<TDateTime> selects;
};

TEST_F(CalendarInputTest, ClickingDays) {
    // December 2026 starts on a Tuesday: the first row leads with 29 and 30 November.
    Click(Middle(D(2026, 11, 30)));
    EXPECT_EQ(calendar->Date(), D(2026, 11, 30));
    EXPECT_EQ(calendar->FocusDate(), D(2026, 11, 30));
    EXPECT_EQ(calendar->CaptionText(), ShortMonthNames[10] + " 2026");
    EXPECT_EQ(Selected(), std::vector<TDateTime>{D(2026, 11, 30)});
    EXPECT_EQ(selects, std::vector<TDateTime>{D(2026, 11, 30)});
    // A click logs a day change and a month change but no date change, both from the fixture's
    // starting date.
    EXPECT_EQ(events, (std::vector<Event>{{"day", D(2026, 12, 10), D(2026, 11, 30)},
                                          {"month", D(2026, 12, 10), D(2026, 11, 30)}}));

    calendar->SetMultiSelect(true);
    calendar->GotoDate(D(2026, 12, 10));
    Click(Middle(D(2026, 12, 10)));
    CtrlClick(Middle(D(2026, 12, 12)));
    EXPECT_EQ(Selected(), (std::vector<TDateTime>{D(2026, 12, 10), D(2026, 12, 12)}));
    EXPECT_EQ(calendar->Date(), D(2026, 12, 12));
    events.clear();
    CtrlClick(Middle(D(2026, 12, 10)));
    EXPECT_EQ(Selected(), std::vector<TDateTime>{D(2026, 12, 12)}) << "Ctrl+click on a selected day removes it";
    // Removing the day still moves the focus day, so only a day change is logged.
    EXPECT_EQ(events, (std::vector<Event>{{"day", D(2026, 12, 10), D(2026, 12, 12)}}));
}

TEST_F(CalendarInputTest, DraggingARangeAndBack) {
    calendar->SetMultiSelect(true);
    Click(Middle(D(2026, 12, 3)));
    CtrlClick(Middle(D(2026, 12, 9)));
    // Control is held only at button-down: the drag keeps the days chosen before and extends a
    // range from 7 December as the mouse moves.
    Held(VK_CONTROL, true);
    Move(Middle(D(2026, 12, 7)));
    Button(Middle(D(2026, 12, 7)), true);
    Held(VK_CONTROL, false);
    Move(Middle(D(2026, 12, 11)));
    EXPECT_EQ(Selected(), (std::vector<TDateTime>{D(2026, 12, 3), D(2026, 12, 7), D(2026, 12, 8), D(2026, 12, 9),
                                                  D(2026, 12, 10), D(2026, 12, 11)}));
    // Moving back to the 8th shrinks the range. The 9th, Ctrl+clicked earlier, was absorbed into
    // the range and leaves with it.
    Move(Middle(D(2026, 12, 8)));
    Button(Middle(D(2026, 12, 8)), false);
    EXPECT_EQ(Selected(), (std::vector<TDateTime>{D(2026, 12, 3), D(2026, 12, 7), D(2026, 12, 8)}))
        << "the day Ctrl+clicked inside the range went with it";
    Move(Middle(D(2026, 12, 20)));
    EXPECT_EQ(Selected().size(), 3u) << "the drag ended with the button";
}

TEST_F(CalendarInputTest, WeekdayColumns) {
    calendar->SetMultiSelect(true);
    calendar->SetAllDaySelect(true);
    int notices = 0;
    calendar->SetOnAllDaySelect([&](TObject*) { ++notices; });
    // RowHeight + 8 falls in the weekday header row, under the column of the 2nd.
    const TPoint wednesday(Middle(D(2026, 12, 2)).x, calendar->RowHeight() + 8);
    Click(Middle(D(2026, 12, 10)));
    Click(wednesday);
    // The column of 2 December: 2, 9, 16, 23, 30 December and 6 January.
    EXPECT_EQ(Selected(), (std::vector<TDateTime>{D(2026, 12, 2), D(2026, 12, 9), D(2026, 12, 16), D(2026, 12, 23),
                                                  D(2026, 12, 30), D(2027, 1, 6)}));
    Held(VK_CONTROL, true);
    Click(wednesday);
    Held(VK_CONTROL, false);
    EXPECT_TRUE(Selected().empty()) << "Ctrl+click on a fully selected column";
    // OnAllDaySelect fires for each header click: once on selecting, once on clearing.
    EXPECT_EQ(notices, 2);
}

TEST_F(CalendarInputTest, BrowsersAndTheTodayLine) {
    struct Case {
        int x;
        TDateTime expected;
    };
    // Four browser zones sit in the caption row: year back and month back near GridLeft, month
    // forward and year forward near the right edge. Each case starts from the same date.
    const int w = calendar->Width(), gx = calendar->GridLeft();
    for (const Case& c : {Case{gx + 10, D(2025, 12, 10)}, Case{gx + 30, D(2026, 11, 10)},
                          Case{w - 27, D(2027, 1, 10)}, Case{w - 10, D(2027, 12, 10)}}) {
        calendar->GotoDate(D(2026, 12, 10));
        Click(TPoint(c.x, 7));
        EXPECT_EQ(calendar->Date(), c.expected) << c.x;
    }
    calendar->SetEnable(false);
    Click(TPoint(w - 10, 7));
    EXPECT_EQ(calendar->Date(), D(2027, 12, 10)) << "a disabled calendar ignores the browsers";
    calendar->SetEnable(true);

    calendar->SetShowGotoToday(true);
    ProcessMessages();
    events.clear();
    selects.clear();
    // The today line sits at the bottom of the calendar and goes to the frozen today, logging a
    // day change before a date change.
    Click(TPoint(calendar->GridLeft() + 10, calendar->Height() - 8));
    EXPECT_EQ(calendar->Date(), D(2026, 12, 10));
    EXPECT_EQ(Selected(), std::vector<TDateTime>{D(2026, 12, 10)});
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], (Event{"day", D(2027, 12, 10), D(2026, 12, 10)}));
    EXPECT_EQ(events[1], (Event{"date", D(2027, 12, 10), D(2026, 12, 10)}));
    EXPECT_FALSE(selects.empty());
}

TEST_F(CalendarInputTest, Keys) {
    calendar->SetMultiSelect(false);
    Click(Middle(D(2026, 12, 10)));
    Key(VK_RIGHT);
    Key(VK_SPACE, " ");
    // Without MultiSelect, Space on the focus day selects only that day, and a second Space clears
    // it.
    EXPECT_EQ(Selected(), std::vector<TDateTime>{D(2026, 12, 11)}) << "the only selected day";
    Key(VK_SPACE, " ");
    EXPECT_TRUE(Selected().empty());

    calendar->SetMultiSelect(true);
    Click(Middle(D(2026, 12, 10)));
    for (int i = 0; i < 3; ++i) ShiftKey(VK_RIGHT);
    EXPECT_EQ(Selected(), (std::vector<TDateTime>{D(2026, 12, 10), D(2026, 12, 11), D(2026, 12, 12), D(2026, 12, 13)}));
    // Shift+arrows grow and shrink a range anchored on the clicked day.
    ShiftKey(VK_LEFT);
    EXPECT_EQ(Selected(), (std::vector<TDateTime>{D(2026, 12, 10), D(2026, 12, 11), D(2026, 12, 12)}));
    Key(VK_SPACE, " ");
    EXPECT_EQ(Selected(), (std::vector<TDateTime>{D(2026, 12, 10), D(2026, 12, 11)}));
    Key(VK_SPACE, " ");
    EXPECT_EQ(Selected().size(), 3u) << "with MultiSelect Space adds to the selection";

    // SetDay fixes the date that Escape returns to, after the arrow and the click moved away from
    // it.
    calendar->SetDay(20);
    Key(VK_DOWN);
    Click(Middle(D(2026, 12, 4)));
    Key(VK_ESCAPE);
    EXPECT_EQ(calendar->Date(), D(2026, 12, 20)) << "the date last set through its parts";

    calendar->GotoDate(D(2027, 1, 31));
    events.clear();
    // PageDown from the 31st keeps the day where it can and otherwise clamps it to the month's
    // last day, firing date, day and month changes in that order.
    Key(VK_NEXT);
    EXPECT_EQ(calendar->Date(), D(2027, 2, 28));
    EXPECT_EQ(events, (std::vector<Event>{{"date", D(2027, 1, 31), D(2027, 2, 28)},
                                          {"day", D(2027, 1, 31), D(2027, 2, 28)},
                                          {"month", D(2027, 1, 31), D(2027, 2, 28)}}));

    TDateTime cancelled = 0;
    calendar->SetOnCancelledChange([&](TObject*, TDateTime d) { cancelled = d; });
    calendar->SetShowDaysAfter(false);
    // With the days after hidden, Down from the 28th would reach a March day not shown. The move
    // is refused and OnCancelledChange receives the refused date.
    Key(VK_DOWN);
    EXPECT_EQ(cancelled, D(2027, 3, 7));
    EXPECT_EQ(calendar->Date(), D(2027, 2, 28));
}

// January follows December: an arrow over the year's end goes into the
// month after or before, shown or hidden as that side says.
TEST_F(CalendarInputTest, ArrowsOverTheYearsEndGoToTheMonthThatIsShown) {
    struct Case {
        TDateTime from;
        int key;
        bool before, after;
        TDateTime to;
        bool cancelled;
    };
    // A step into the neighbouring month succeeds only when that side's days are shown; otherwise
    // the date stays and the cancel event fires.
    const Case cases[] = {
        {D(2026, 12, 31), VK_RIGHT, true, false, D(2026, 12, 31), true},
        {D(2026, 12, 31), VK_RIGHT, false, true, D(2027, 1, 1), false},
        {D(2026, 12, 28), VK_DOWN, true, false, D(2026, 12, 28), true},
        {D(2027, 1, 1), VK_LEFT, false, true, D(2027, 1, 1), true},
        {D(2027, 1, 1), VK_LEFT, true, false, D(2026, 12, 31), false},
        {D(2027, 1, 3), VK_UP, false, true, D(2027, 1, 3), true},
    };
    for (const Case& c : cases) {
        calendar->SetShowDaysBefore(c.before);
        calendar->SetShowDaysAfter(c.after);
        calendar->GotoDate(c.from);
        calendar->SetFocus();
        ProcessMessages();
        bool cancelled = false;
        calendar->SetOnCancelledChange([&](TObject*, TDateTime) { cancelled = true; });
        Key(c.key);
        EXPECT_EQ(calendar->Date(), c.to) << DateToStr(c.from) << " key " << c.key;
        EXPECT_EQ(cancelled, c.cancelled) << DateToStr(c.from) << " key " << c.key;
    }
}

// Escape puts Date back and leaves the month on screen: a click, or an
// arrow, then goes by the days that are shown, not by Date's month.
TEST_F(CalendarInputTest, AfterEscapeClicksAndArrowsGoByTheMonthOnScreen) {
    struct Case {
        const char* road;
        bool before, after;
        int key;  // 0: a click on `to`
        TDateTime to;
    };
    const Case cases[] = {
        {"click", true, true, 0, D(2027, 1, 15)},
        {"click, days after hidden", true, false, 0, D(2027, 1, 15)},
        {"click, days before hidden", false, true, 0, D(2027, 1, 2)},
        {"right arrow, days after hidden", true, false, VK_RIGHT, D(2027, 1, 11)},
        {"down arrow, days before hidden", false, true, VK_DOWN, D(2027, 1, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        calendar->SetShowDaysBefore(c.before);
        calendar->SetShowDaysAfter(c.after);
        // PageDown then Escape returns Date to the 10th but leaves the next month on screen, with
        // the focus day in it.
        calendar->GotoDate(D(2026, 12, 10));
        calendar->SetDay(10);
        calendar->SetFocus();
        Key(VK_NEXT);
        Key(VK_ESCAPE);
        ASSERT_EQ(calendar->Date(), D(2026, 12, 10));
        ASSERT_EQ(calendar->FocusDate(), D(2027, 1, 10)) << "January stays on screen";
        bool cancelled = false;
        calendar->SetOnCancelledChange([&](TObject*, TDateTime) { cancelled = true; });
        // Middle locates the target in the month on screen, so the click hits a January day even
        // though Date is in December.
        if (c.key)
            Key(c.key);
        else
            Click(Middle(c.to));
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(calendar->Date(), c.to);
        EXPECT_EQ(calendar->FocusDate(), c.to);
        EXPECT_EQ(calendar->CaptionText(), ShortMonthNames[0] + " 2027");
        if (!c.key) {
            EXPECT_EQ(Selected(), std::vector<TDateTime>{c.to});
        }
        calendar->SetOnCancelledChange({});
    }
}

// A click on a day outside MinDate/MaxDate does nothing: the date and the
// month stay, the selection too, and no event fires, whether the day is in
// the month shown or in a neighbouring one.
TEST_F(CalendarInputTest, AClickOnADayOutsideTheBoundsDoesNothing) {
    // The bounds admit only the 5th to the 28th of the month, so each clicked day below lies
    // outside them, on either side.
    for (TMinMaxDate* bound : {calendar->MinDate(), calendar->MaxDate()}) {
        bound->SetDay(bound == calendar->MinDate() ? 5 : 28);
        bound->SetMonth(12);
        bound->SetYear(2026);
        bound->SetUse(true);
    }
    for (const bool multi : {false, true}) {
        calendar->SetMultiSelect(multi);
        calendar->GotoDate(D(2026, 12, 10));
        Click(Middle(D(2026, 12, 12)));
        ASSERT_EQ(Selected(), std::vector<TDateTime>{D(2026, 12, 12)});
        for (const TDateTime day : {D(2026, 11, 30), D(2026, 12, 3), D(2026, 12, 30), D(2027, 1, 2)}) {
            SCOPED_TRACE(DateToStr(day) + (multi ? " multi" : ""));
            events.clear();
            selects.clear();
            Click(Middle(day));
            EXPECT_EQ(calendar->Date(), D(2026, 12, 12));
            EXPECT_EQ(calendar->FocusDate(), D(2026, 12, 12));
            EXPECT_EQ(Selected(), std::vector<TDateTime>{D(2026, 12, 12)});
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(selects.empty());
        }
        // A drag from a refused day takes up no range.
        Move(Middle(D(2026, 12, 3)));
        Button(Middle(D(2026, 12, 3)), true);
        Move(Middle(D(2026, 12, 9)));
        Button(Middle(D(2026, 12, 9)), false);
        EXPECT_EQ(Selected(), std::vector<TDateTime>{D(2026, 12, 12)});
    }
}

// With the days after hidden, the first days of January under December are
// not there to click: January follows December.
TEST_F(CalendarInputTest, AHiddenDayOfTheNextJanuaryIsNotTaken) {
    calendar->SetShowDaysAfter(false);
    calendar->GotoDate(D(2026, 12, 10));
    events.clear();
    selects.clear();
    // The cell where that day would be is empty, so the click changes nothing and fires nothing.
    Click(Middle(D(2027, 1, 2)));
    EXPECT_EQ(calendar->Date(), D(2026, 12, 10));
    EXPECT_EQ(Selected(), std::vector<TDateTime>{D(2026, 12, 10)});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(selects.empty());
}

// 29 and 30 December 1899 are days like any other: a Shift+arrow range
// over them grows and shrinks back.
TEST_F(CalendarInputTest, AShiftRangeOverTheLastDaysOf1899ShrinksBack) {
    calendar->SetMultiSelect(true);
    // The 30th is the zero date-time, so this checks that zero is treated as an ordinary day
    // during range changes.
    calendar->GotoDate(D(1899, 12, 30));
    ProcessMessages();
    Click(Middle(D(1899, 12, 30)));
    ShiftKey(VK_LEFT);
    ShiftKey(VK_LEFT);
    EXPECT_EQ(Selected(), (std::vector<TDateTime>{D(1899, 12, 28), D(1899, 12, 29), D(1899, 12, 30)}));
    ShiftKey(VK_RIGHT);
    ShiftKey(VK_RIGHT);
    EXPECT_EQ(Selected(), std::vector<TDateTime>{D(1899, 12, 30)});
    EXPECT_EQ(calendar->Date(), D(1899, 12, 30));
}

TEST_F(CalendarInputTest, MonthAndYearMenus) {
    calendar->MinDate()->SetDay(15);
    calendar->MinDate()->SetMonth(3);
    calendar->MinDate()->SetYear(2026);
    calendar->MinDate()->SetUse(true);
    calendar->GotoDate(D(2026, 3, 20));
    ProcessMessages();
    // Greyed months still take a keyboard step: one DOWN lands on January, which cannot be chosen,
    // and three DOWNs land on March.
    ChooseFromMenu(false, {VK_DOWN, VK_RETURN});
    EXPECT_EQ(calendar->Date(), D(2026, 3, 20)) << "January is greyed";
    ChooseFromMenu(false, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    // Choosing March clamps the date up to MinDate's 15th.
    EXPECT_EQ(calendar->Date(), D(2026, 3, 15)) << "March, from its first day in bounds";
    ChooseFromMenu(false, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(calendar->Date(), D(2026, 4, 1));

    calendar->MinDate()->SetUse(false);
    calendar->GotoDate(D(2008, 2, 29));
    ProcessMessages();
    events.clear();
    // Six DOWNs on a menu that begins four years back land on the next year, where the 29th clamps
    // to the 28th.
    ChooseFromMenu(true, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(calendar->Date(), D(2009, 2, 28)) << "the menu of 2008 runs from 2004";
    EXPECT_EQ(calendar->CaptionText(), ShortMonthNames[1] + " 2009");
}

// Escape closes the caption's menu and goes no further: the date stays
// the day shown selected.
TEST_F(CalendarInputTest, EscapeOnTheMonthMenuKeepsTheDate) {
    calendar->GotoDate(D(2026, 12, 10));
    ProcessMessages();
    Click(Middle(D(2026, 12, 12)));
    ASSERT_EQ(calendar->Date(), D(2026, 12, 12));
    ChooseFromMenu(false, {VK_ESCAPE});
    EXPECT_EQ(calendar->Date(), D(2026, 12, 12));
    EXPECT_EQ(Selected(), std::vector<TDateTime>{D(2026, 12, 12)});
    ChooseFromMenu(true, {VK_ESCAPE});
    EXPECT_EQ(calendar->Date(), D(2026, 12, 12));
}

TEST_F(CalendarInputTest, HoverAndHints) {
    calendar->SetEventHints(true);
    calendar->SetHintNextMonth("下个月");
    // Adds a hint event on the 15th, so hovering that day shows the event's subject.
    calendar->EventItems()->AddEventRangeWithHint("取机", evsCircle, clRed, D(2026, 12, 15), D(2026, 12, 15));
    Move(Middle(D(2026, 12, 15)));
    EXPECT_EQ(calendar->HoverDate(), D(2026, 12, 15));
    THintInfo info;
    // CM_HINTSHOW fills the hint info as the application would ask for it.
    calendar->Perform(CM_HINTSHOW, 0, LPARAM(&info));
    EXPECT_EQ(info.HintStr, "取机");
    const TPoint cell = calendar->DateToCell(D(2026, 12, 15));
    // The hint is placed at the cell's left edge, 16 pixels below the top of the row above the
    // cell, in screen coordinates.
    EXPECT_EQ(info.HintPos, calendar->ClientToScreen(TPoint(cell.x * calendar->CellWidth(),
                                                            calendar->RowHeight() * (cell.y - 1) + 16)));

    // Width - 27 is the month-forward browser, which shows a hand cursor and the next-month hint.
    Move(TPoint(calendar->Width() - 27, 7));
    EXPECT_EQ(calendar->Cursor(), crHandPoint);
    info = THintInfo();
    calendar->Perform(CM_HINTSHOW, 0, LPARAM(&info));
    EXPECT_EQ(info.HintStr, "下个月");
    // The mouse-leave resets the browser hover, so the next move over a day restores the default
    // cursor.
    calendar->Perform(CM_MOUSELEAVE, 0, 0);
    Move(Middle(D(2026, 12, 16)));
    EXPECT_EQ(calendar->Cursor(), crDefault);
    EXPECT_EQ(calendar->HoverDate(), D(2026, 12, 16));
}

TEST_F(CalendarInputTest, ACalendarTooNarrowForACellAnswersNoHover) {
    // Ten pixels cannot hold seven day columns, so the cell width is 0 and no point maps to a day.
    calendar->SetBounds(10, 10, 10, 208);
    ProcessMessages();
    EXPECT_EQ(calendar->CellWidth(), 0);
    for (int y : {40, 100, 150}) Move(TPoint(5, y));
    EXPECT_EQ(calendar->HoverDate(), std::nullopt);
}

}  // namespace

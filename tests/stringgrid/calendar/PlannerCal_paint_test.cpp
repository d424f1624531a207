// Painting the month calendar, read back from the screen: the background
// picture against the gradients, a month gradient with one colour, a
// selected event day, OnCellDraw in place of the numbers, the look
// presets; and the picture of a dressed-up calendar for review.
#include "platform/gdi/sysparams.h"
#include "platform/ui/colors.h"
#include "tests/stringgrid/calendar/calendar_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using CalendarPaintTest = CalendarTest;

TEST_F(CalendarPaintTest, GradientsUnlessAPictureIsSet) {
    calendar->SetGradientStartColor(clRed);
    calendar->SetGradientEndColor(clRed);
    calendar->SetGradientDirection(gdHorizontal);
    form->Show();
    EXPECT_EQ(Pixel(120, 200), ColorToRGB(clRed));
    // A month gradient with its start colour alone is not drawn, but the
    // body gradient starts below the weekday band all the same.
    calendar->SetMonthGradientStartColor(clBlue);
    EXPECT_EQ(Pixel(60, 5), ColorToRGB(calendar->Color()));
    EXPECT_EQ(Pixel(120, 200), ColorToRGB(clRed));

    TBitmap picture;
    picture.SetSize(400, 400);
    picture.Canvas()->Brush()->SetColor(clGreen);
    picture.Canvas()->FillRect(TRect(0, 0, 400, 400));
    TBavImage image;
    TMemoryStream bytes;
    picture.SaveToStream(&bytes);
    bytes.SetPosition(0);
    image.LoadFromStream(&bytes);
    calendar->SetBackground(&image);
    EXPECT_EQ(Pixel(120, 200), ColorToRGB(clGreen)) << "one copy, clipped, and no gradient";
}

TEST_F(CalendarPaintTest, ASelectedEventDayShowsNoMarkerAndItsNumberInTheSelectionColour) {
    calendar->SetGradientStartColor(clCalendarNone);
    calendar->SetColor(clWhite);
    calendar->SetDateSelectColor(clTeal);
    calendar->EventItems()->AddEventRange(evsRectangle, clYellow, D(2026, 12, 15), D(2026, 12, 16));
    calendar->GotoDate(D(2026, 12, 15));
    form->Show();
    ProcessMessages();
    const TPoint selected = Middle(D(2026, 12, 15)), marked = Middle(D(2026, 12, 16));
    EXPECT_EQ(Pixel(marked.x - 9, marked.y - 5), ColorToRGB(clYellow));
    int white = 0, yellow = 0;
    for (int dx = -12; dx <= 12; ++dx)
        for (int dy = -8; dy <= 8; ++dy) {
            const COLORREF c = Pixel(selected.x + dx, selected.y + dy);
            white += c == ColorToRGB(clWhite);
            yellow += c == ColorToRGB(clYellow);
        }
    EXPECT_EQ(yellow, 0) << "the selection covers the marker";
    EXPECT_GT(white, 5) << "the number in the selection's font colour";
    EXPECT_EQ(Pixel(selected.x - 12, selected.y - 8), ColorToRGB(clTeal));
}

TEST_F(CalendarPaintTest, OnCellDrawTakesThePlaceOfTheNumbers) {
    calendar->SetGradientStartColor(clCalendarNone);
    calendar->SetColor(clWhite);
    int cells = 0, inMonth = 0;
    calendar->SetOnCellDraw([&](TObject*, TCanvas*, TDateTime, bool selected, bool, bool in, TRect) {
        ++cells;
        inMonth += in;
        EXPECT_FALSE(selected);
    });
    form->Show();
    ProcessMessages();
    EXPECT_EQ(inMonth % 31, 0);
    EXPECT_EQ(cells % 42, 0);
    EXPECT_GT(cells, 0);
    // No number was written: the first of the month stays white.
    const TPoint first = Middle(D(2026, 12, 1));
    for (int dx = -3; dx <= 3; ++dx) EXPECT_EQ(Pixel(first.x + dx, first.y), ColorToRGB(clWhite));
}

// The locale's short day names, drawn clipped to their columns, must fit
// them at the calendar's own size, or the band reads as one run of text.
TEST_F(CalendarPaintTest, WeekdayNamesFitTheirColumnsAtTheDefaultSize) {
    auto* fresh = new TPlannerCalendar(form);
    fresh->SetParent(form);
    form->Show();
    ProcessMessages();
    const TRect cell = fresh->DateCellRect(D(2026, 12, 10));
    TBitmap measure;
    measure.Canvas()->Font()->Assign(fresh->DayFont());
    for (int day = 1; day <= 7; ++day) {
        const AnsiString name = fresh->NameOfDays()->GetDayName(day);
        EXPECT_LE(measure.Canvas()->TextWidth(name), cell.right - cell.left) << day;
    }
}

TEST_F(CalendarPaintTest, LookPresets) {
    calendar->ApplyLookPreset(2);
    EXPECT_EQ(calendar->GradientStartColor(), TColor(0xFCE1CB));
    EXPECT_EQ(calendar->DateDownColor(), TColor(0x087FE8));
    EXPECT_FALSE(calendar->Line3D());
    const TColor before = calendar->DateSelectColor();
    calendar->ApplyLookPreset(11);
    EXPECT_EQ(calendar->DateSelectColor(), before);
    EXPECT_EQ(calendar->LookPreset(), 11);
    calendar->ApplyLookPreset(7);
    EXPECT_EQ(calendar->Color(), TColor(0xFFD9B3));
    calendar->SetComponentStyle(8);  // no preset
    EXPECT_EQ(calendar->LookPreset(), 7);
    calendar->SetComponentStyle(4);
    EXPECT_EQ(calendar->LookPreset(), 9);
    EXPECT_EQ(calendar->GradientDirection(), gdVertical);
    EXPECT_EQ(TPlannerCalendar::CurrentThemeScheme(), 4) << "the library is there, visual styles are off";
    SetThemeActive(TRUE);
    EXPECT_EQ(TPlannerCalendar::CurrentThemeScheme(), 1);
    calendar->SetAutoThemeAdapt(true);
    EXPECT_EQ(calendar->LookPreset(), 2);
    SetThemeActive(FALSE);
}

// Under visual styles the calendar is outlined in the themed edit frame's
// colour, which also frames the day under the mouse; BorderXP off leaves
// the plain look.
TEST_F(CalendarPaintTest, VisualStylesOutlineTheCalendarAndTheHoveredDay) {
    calendar->SetDateHoverColor(clYellow);
    form->Show();
    const COLORREF plain = Pixel(0, 0);
    SetThemeActive(TRUE);
    calendar->Invalidate();
    const COLORREF themed = Pixel(0, 0);
    EXPECT_NE(themed, plain);
    EXPECT_NE(themed, RGB(0, 0, 0));
    const TRect day = calendar->DateCellRect(D(2026, 12, 16));
    SimulateMouseMove(calendar->Handle(), Middle(D(2026, 12, 16)));
    bool framed = false;
    for (int x = day.left; x < day.right && !framed; ++x) framed = Pixel(x, (day.top + day.bottom) / 2) == themed;
    EXPECT_TRUE(framed) << "the hover frame";
    calendar->SetBorderXP(false);
    calendar->Invalidate();
    EXPECT_EQ(Pixel(0, 0), plain);
    SetThemeActive(FALSE);
}

TEST_F(CalendarPaintTest, APictureOfTheCalendar) {
    calendar->SetShowWeeks(true);
    calendar->SetShowGotoToday(true);
    calendar->SetShowToday(true);
    calendar->SetStartDay(1);
    calendar->YearStartAt()->SetISOWeekNumber(true);
    calendar->SetWeekName("周");
    calendar->ApplyLookPreset(2);
    calendar->SetMultiSelect(true);
    calendar->SelectedDates()->AddRange(D(2026, 12, 21), D(2026, 12, 23));
    const TEventShape shapes[] = {evsRectangle, evsCircle, evsSquare, evsTriangle};
    for (int i = 0; i < 4; ++i)
        calendar->EventItems()->AddEventRange(shapes[i], TColor(0x00C0FF), D(2026, 12, 1 + 2 * i), D(2026, 12, 1 + 2 * i));
    form->Show();
    ProcessMessages();
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "planner-calendar.png"));
}

// The dates end at 1 January of year 1 and 31 December 9999: a month step
// past either end stops at it, a year step is refused, and the months at
// the ends paint, week numbers (whose ISO years reach past the ends) and
// the neighbouring months' days included, their outward browsers greyed.
TEST_F(CalendarPaintTest, StepsStopAtTheEndsOfTheDateRange) {
    calendar->SetShowWeeks(true);
    calendar->SetStartDay(1);
    calendar->YearStartAt()->SetISOWeekNumber(true);
    form->Show();
    struct TStep {
        TDateTime from;
        bool year;
        int delta;
        TDateTime to;
    };
    const TStep steps[] = {
        {D(9999, 12, 31), false, +1, D(9999, 12, 31)}, {D(9999, 12, 15), false, +1, D(9999, 12, 31)},
        {D(9999, 11, 30), false, +1, D(9999, 12, 30)},  {D(9999, 12, 31), true, +1, D(9999, 12, 31)},
        {D(9999, 3, 1), true, +1, D(9999, 3, 1)},       {D(9998, 12, 31), true, +1, D(9999, 12, 31)},
        {D(1, 1, 1), false, -1, D(1, 1, 1)},            {D(1, 1, 20), false, -1, D(1, 1, 1)},
        {D(1, 2, 28), false, -1, D(1, 1, 28)},          {D(1, 1, 20), true, -1, D(1, 1, 20)},
        {D(1, 12, 31), true, -1, D(1, 12, 31)},         {D(2, 1, 1), true, -1, D(1, 1, 1)},
    };
    // A paint that raises is reported by the application, here collected.
    std::vector<AnsiString> raised;
    Application->SetOnException(TExceptionEvent([&](TObject*, const std::exception_ptr& e) {
        try {
            std::rethrow_exception(e);
        } catch (const Exception& error) {
            raised.push_back(error.Message());
        }
    }));
    for (const TStep& step : steps) {
        const std::string name = DateToStr(step.from) + (step.year ? " year " : " month ") + std::to_string(step.delta);
        calendar->GotoDate(step.from);
        calendar->Repaint();
        EXPECT_NO_THROW(step.year ? calendar->ChangeYear(step.delta) : calendar->ChangeMonth(step.delta)) << name;
        EXPECT_EQ(calendar->Date(), step.to) << name;
        calendar->Repaint();
        EXPECT_EQ(raised, std::vector<AnsiString>{}) << name;
        raised.clear();
    }
    Application->SetOnException({});
    calendar->GotoDate(D(9999, 12, 31));
    EXPECT_FALSE(calendar->DateInRange(calendar->StepMonthDate(+1)));
    EXPECT_FALSE(calendar->DateInRange(calendar->StepYearDate(+1)));
    calendar->GotoDate(D(1, 1, 1));
    EXPECT_FALSE(calendar->DateInRange(calendar->StepMonthDate(-1)));
    EXPECT_FALSE(calendar->DateInRange(calendar->StepYearDate(-1)));
    EXPECT_TRUE(calendar->DateInRange(calendar->StepMonthDate(+1)));
}

}  // namespace

// The month calendar's weekday band as a user sees it on a real X server:
// at the size a new calendar has (24-pixel columns without week numbers),
// with and without the week-number column, every weekday name shows apart
// from its neighbours, at least a space's width away.
#include <chrono>
#include <vector>

#include "platform/ui/graphics.h"
#include "tests/stringgrid/calendar/calendar_fixture.h"
#include "tests/support/held_bitmap.h"
#include "tests/support/real_x.h"
#include "tests/support/temp_dir.h"

namespace {

using CalendarScreenTest = CalendarTest;

bool Ink(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 160; }

TEST_F(CalendarScreenTest, RealWindowEveryWeekdayNameShowsApartFromItsNeighbours) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    delete calendar;
    calendar = new TPlannerCalendar(form);
    calendar->SetParent(form);
    calendar->SetLeft(10);
    calendar->SetTop(10);
    ASSERT_EQ(calendar->Width(), 180);
    form->Show();
    TBitmap measure;
    measure.Canvas()->Font()->Assign(calendar->DayFont());
    const int t = measure.Canvas()->TextHeight("gh"), space = measure.Canvas()->TextWidth(" ");
    for (const bool weeks : {false, true}) {
        SCOPED_TRACE(weeks ? "with week numbers" : "without week numbers");
        calendar->SetShowWeeks(weeks);
        // The program's loop runs on a while: it paints and shows the paint.
        for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
             std::chrono::steady_clock::now() < end;)
            ProcessMessages();
        const HeldBitmap screen(CaptureScreen());
        ASSERT_TRUE(screen.Held());
        SaveScreenScreenshot(ScreenshotDir() + (weeks ? "screen-calendar-weeks.png" : "screen-calendar.png"));
        POINT origin{0, 0};
        ClientToScreen(calendar->Handle(), &origin);
        const int cw = calendar->CellWidth(), rh = calendar->RowHeight(), gx = calendar->GridLeft();
        // Which columns of the band, above its separator line, hold ink.
        std::vector<bool> inked(std::size_t(calendar->Width()), false);
        for (int x = 0; x < calendar->Width(); ++x)
            for (int y = rh - 6; y < rh + t - 4; ++y)
                if (Ink(screen.Pixel(origin.x + x, origin.y + y))) inked[std::size_t(x)] = true;
        int previousLast = -1;
        for (int c = 1; c <= 7; ++c) {
            SCOPED_TRACE(c);
            const int left = gx + (c - 1) * cw, right = gx + c * cw;
            int first = -1, last = -1;
            for (int x = left; x < right; ++x)
                if (inked[std::size_t(x)]) {
                    if (first < 0) first = x;
                    last = x;
                }
            ASSERT_GE(first, 0) << "the name shows";
            // A blank column on each side of the name: it neither touches
            // nor runs into the next, and reads apart from the one before.
            EXPECT_GT(first, left) << "touches the name on its left";
            EXPECT_LT(last, right - 1) << "touches the name on its right";
            if (previousLast >= 0) {
                EXPECT_GE(first - previousLast - 1, space) << "reads as one with the name before";
            }
            previousLast = last;
        }
    }
}

}  // namespace

// The month calendar at the ends of the dates it can hold (1 January of
// year 1, 31 December 9999), reached by every road a user has: the arrow
// keys, Shift+arrows, PageUp/PageDown, the caption's year menu, the days of
// the neighbouring months shown in the grid, hovered and clicked. Each stays
// on the last date there is, and nothing reaches the application as an
// error.
#include <string>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "tests/stringgrid/calendar/calendar_fixture.h"

namespace {

class CalendarDateEndsTest : public CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        calendar->SetMultiSelect(true);
        form->Show();
        ProcessMessages();
        Application->SetOnException(TExceptionEvent([this](TObject*, const std::exception_ptr& e) {
            try {
                std::rethrow_exception(e);
            } catch (const Exception& error) {
                raised.push_back(error.Message());
            }
        }));
    }
    void TearDown() override {
        Application->SetOnException({});
        CalendarTest::TearDown();
    }
    // A point in the caption's year number.
    TPoint YearCaption() {
        TBitmap measure;
        measure.Canvas()->Font()->Assign(calendar->Font());
        const int tw = measure.Canvas()->TextWidth(calendar->CaptionText());
        const int gx = calendar->GridLeft(), start = (calendar->Width() - tw - gx) / 2 + gx;
        return TPoint(start + tw - 4, 7);
    }
    std::vector<AnsiString> raised;
};

// Every key that moves the focus day, at either end, leaves the date there.
TEST_F(CalendarDateEndsTest, KeysStopAtTheLastDateThereIs) {
    struct Case {
        TDateTime from;
        int vk;
        bool shift;
    };
    const Case cases[] = {
        {D(9999, 12, 31), VK_RIGHT, false}, {D(9999, 12, 31), VK_DOWN, false}, {D(9999, 12, 31), VK_NEXT, false},
        {D(9999, 12, 31), VK_RIGHT, true},  {D(9999, 12, 28), VK_DOWN, false}, {D(1, 1, 1), VK_LEFT, false},
        {D(1, 1, 1), VK_UP, false},         {D(1, 1, 1), VK_PRIOR, false},     {D(1, 1, 1), VK_LEFT, true},
        {D(1, 1, 5), VK_UP, false},
    };
    calendar->SetFocus();
    for (const Case& c : cases) {
        const std::string name = DateToStr(c.from) + " key " + std::to_string(c.vk) + (c.shift ? " with Shift" : "");
        calendar->GotoDate(c.from);
        ProcessMessages();
        if (c.shift) Held(VK_SHIFT, true);
        Key(c.vk);
        if (c.shift) Held(VK_SHIFT, false);
        EXPECT_EQ(calendar->Date(), c.from) << name;
        EXPECT_EQ(raised, std::vector<AnsiString>{}) << name;
        raised.clear();
    }
}

// The year menu opened in year 9999 or year 1 lists years that do not
// exist: it opens, and answering it with Escape keeps the date.
TEST_F(CalendarDateEndsTest, TheYearMenuOpensAtEitherEnd) {
    for (TDateTime day : {D(9999, 12, 31), D(1, 1, 1), D(9998, 6, 15)}) {
        calendar->GotoDate(day);
        ProcessMessages();
        const TPoint at = YearCaption();
        SimulateMouseButton(calendar->Handle(), at, VK_LBUTTON, true);
        SimulateKey(VK_ESCAPE, true);
        SimulateKey(VK_ESCAPE, false);
        ProcessMessages();
        Button(at, false);
        EXPECT_EQ(calendar->Date(), day) << DateToStr(day);
        EXPECT_EQ(raised, std::vector<AnsiString>{}) << DateToStr(day);
        raised.clear();
    }
}

// The grid of December 9999 ends in cells after the last date, that of
// January of year 1 starts in cells before the first: hovering, clicking
// and dragging over every cell keeps a date that exists.
TEST_F(CalendarDateEndsTest, EveryCellOfTheEndMonthsCanBePointedAt) {
    for (bool neighbours : {true, false}) {
        calendar->SetShowDaysAfter(neighbours);
        calendar->SetShowDaysBefore(neighbours);
        for (TDateTime month : {D(9999, 12, 1), D(1, 1, 1)}) {
            const std::string name = DateToStr(month) + (neighbours ? " with" : " without") + " neighbouring days";
            calendar->GotoDate(month);
            ProcessMessages();
            const TRect first = calendar->DateCellRect(month);
            const int cw = first.right - first.left, rh = first.bottom - first.top;
            const int top = first.top - (calendar->DateToCell(month).y) * rh;
            for (int row = 0; row < 6; ++row)
                for (int col = 0; col < 7; ++col) {
                    const TPoint p(calendar->GridLeft() + col * cw + cw / 2 + 1, top + row * rh + rh / 2);
                    Move(p);
                    Button(p, true);
                    Button(p, false);
                    const TDateTime date = calendar->Date();
                    EXPECT_TRUE(date >= D(1, 1, 1) && date <= D(9999, 12, 31)) << name << " cell " << col << "," << row;
                }
            EXPECT_EQ(raised, std::vector<AnsiString>{}) << name;
            raised.clear();
        }
    }
}

}  // namespace

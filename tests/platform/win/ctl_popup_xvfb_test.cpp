// A drop-down closed by every way a user closes one, on a real X server with
// real input: the next click goes where it is aimed and the text typed after
// it lands there.
#include <string>

#include "tests/platform/win/calendar_cell.h"
#include "tests/platform/win/ctl_fixture.h"
#include "tests/support/real_input.h"
#include "tests/support/real_x.h"

namespace {

struct Closing {
    const char* name;
    void (*close)(HWND picker, HWND calendar);
};

const Closing closings[] = {
    {"Escape", [](HWND, HWND) { RealKeys("Escape"); }},
    {"F4", [](HWND, HWND) { RealKeys("F4"); }},
    {"a day picked",
     [](HWND, HWND calendar) { RealClick(calendar, CalendarCellOf(calendar, 3, MCHT_CALENDARDATENEXT)); }},
    {"the button again", [](HWND picker, HWND) { RealClick(picker, {140, 10}); }},
};

}  // namespace

TEST_F(StdControlTest, RealWindowTheClickAfterACalendarClosesMovesTheFocusAndTheTextFollows) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    const HWND picker = Control("SysDateTimePick32", "", 0, 10, 10, 150, 22, 101);
    const HWND edit = Control("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 60, 150, 22, 102);
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.name);
        SetWindowText(edit, "");
        RealClick(picker, {140, 10});
        const HWND calendar = HWND(SendMessage(picker, DTM_GETMONTHCAL, 0, 0));
        ASSERT_NE(calendar, 0u) << "the calendar did not drop down";
        closing.close(picker, calendar);
        ASSERT_EQ(SendMessage(picker, DTM_GETMONTHCAL, 0, 0), 0) << "the calendar is still down" << (GetFocus() == picker) << " " << (GetCapture() == calendar) << " " << (GetActiveWindow() == parent);
        RealClick(edit, {20, 10});
        EXPECT_EQ(GetFocus(), edit) << "the click did not move the focus";
        RealTyping("ok 7");
        EXPECT_TRUE(PumpUntil([&] { return Text(edit) == AnsiString("ok 7"); }, 1000)) << Text(edit).c_str();
    }
}

// Clicks given to a busy program, on a real X server with real input: the
// program reads nothing while xdotool clicks and types, as a loaded machine
// or a long handler holds it, and then reads it all at once. Two clicks are
// a double click when the user gave them close together, however late the
// program reads them.
#include <string>

#include "tests/platform/win/ctl_fixture.h"
#include "tests/support/real_input.h"
#include "tests/support/real_x.h"

namespace {

struct SecondClick {
    const char* name;
    const char* given;  // the clicks after "wang"
    const char* text;   // what the edit then holds
};

// "wang" typed, the same spot clicked again a second later and "li" typed:
// a click leaves the caret after "wang"; a double click marks the word,
// which "li" replaces. Each xdotool run's clicks are given together.
const SecondClick secondClicks[] = {
    {"a click", "sleep 1 click 1 ", "wangli"},
    {"a double click", "sleep 1 click --repeat 2 --delay 50 1 ", "li"},
};

}  // namespace

TEST_F(StdControlTest, RealWindowClicksGivenToABusyProgramKeepTheirOwnTiming) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    const HWND edit = Control("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 60, 150, 22, 102);
    const auto screenPoint = [](HWND window, POINT point) {
        ClientToScreen(window, &point);
        return std::to_string(point.x) + " " + std::to_string(point.y);
    };
    const std::string at = screenPoint(edit, {120, 10}), elsewhere = screenPoint(parent, {300, 250});
    // Before it was busy the program read input the moment it came.
    ASSERT_TRUE(RealPointerMoved(elsewhere));
    for (const SecondClick& second : secondClicks) {
        SCOPED_TRACE(second.name);
        SetWindowText(edit, "");
        // A click elsewhere first, so the last click of the case before does
        // not pair with the first one here.
        Xdotool("mousemove " + elsewhere + " click 1", false);
        Xdotool("mousemove " + at + " click 1 type wang", false);
        Xdotool(std::string(second.given) + "type li", false);
        EXPECT_TRUE(PumpUntil([&] { return Text(edit) == AnsiString(second.text); }, 3000)) << Text(edit).c_str();
    }
}

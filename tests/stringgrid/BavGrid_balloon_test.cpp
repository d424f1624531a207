// The string grid's balloon tooltip: its window follows Balloon.Enable, and
// the text it is given for the cell under the mouse.
#include "grid_fixture.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/win/commctrl.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test runs with the form shown and its pending messages handled.
class BalloonTest : public StringGridTest {
protected:
    void SetUp() override {
        StringGridTest::SetUp();
        form->Show();
        ProcessMessages();
    }
    // The text the grid hands the balloon for the cell (col, row).
    AnsiString TextFor(int col, int row) {
        // Puts the real cursor 5 pixels inside the cell's top-left corner, then sends the grid the
        // tooltip's TTN_NEEDTEXT as if from its window; the grid fills lpszText.
        const TRect rect = grid->CellRect(col, row);
        POINT p = {rect.left + 5, rect.top + 5};
        ClientToScreen(grid->Handle(), &p);
        SetCursorPos(p.x, p.y);
        NMTTDISPINFO info;
        info.hdr.hwndFrom = grid->TooltipWindow();
        info.hdr.code = TTN_NEEDTEXT;
        SendMessage(grid->Handle(), WM_NOTIFY, 0, LPARAM(&info));
        return info.lpszText ? AnsiString(info.lpszText) : AnsiString();
    }
};

}  // namespace

TEST_F(BalloonTest, SwitchingItOffAndOnMakesTheWindowAgain) {
    // No tooltip window exists until Balloon.Enable is set.
    EXPECT_EQ(grid->TooltipWindow(), 0u);
    grid->Balloon()->SetInitialDelay(700);
    grid->Balloon()->SetEnable(true);
    const HWND first = grid->TooltipWindow();
    ASSERT_TRUE(IsWindow(first));
    // The new window has one tool registered.
    EXPECT_EQ(SendMessage(first, TTM_GETTOOLCOUNT, 0, 0), 1);
    grid->Balloon()->SetEnable(false);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(grid->TooltipWindow(), 0u);
    // A delay set while the balloon is off reaches the window made on the next enable: 900 ms.
    grid->Balloon()->SetInitialDelay(900);
    grid->Balloon()->SetEnable(true);
    ASSERT_TRUE(IsWindow(grid->TooltipWindow()));
    EXPECT_EQ(SendMessage(grid->TooltipWindow(), TTM_GETDELAYTIME, TTDT_INITIAL, 0), 900);
}

TEST_F(BalloonTest, LongTextsAreCut) {
    grid->Balloon()->SetEnable(true);
    // The cell holds 2003 characters with a leading CR LF and tab; the text comes back as 1024
    // characters ending in "...", with no control character at the front.
    grid->SetCells(1, 1, "\r\n\t" + AnsiString(2000, 'x'));
    const AnsiString text = TextFor(1, 1);
    EXPECT_EQ(text.size(), 1024u);
    EXPECT_EQ(text.substr(1021), "...");
    EXPECT_EQ(text[0], 'x');
    // BalloonCell records the column of the cell the text was asked for.
    EXPECT_EQ(grid->BalloonCell().X, 1);

    char title[256];
    TTGETTITLE asked;
    asked.cch = sizeof title;
    asked.pszTitle = title;
    // A 120-character title is cut to 97 characters plus "...", 100 in all, and icon 2 comes back
    // as the title bitmap.
    grid->SetOnCellBalloon([](TObject*, int, int, AnsiString& title, AnsiString&, int& icon) {
        title = AnsiString(120, 't');
        icon = 2;
    });
    TextFor(1, 1);
    SendMessage(grid->TooltipWindow(), TTM_GETTITLE, 0, LPARAM(&asked));
    EXPECT_EQ(AnsiString(title), AnsiString(97, 't') + "...");
    EXPECT_EQ(asked.uTitleBitmap, 2u);
    grid->SetOnCellBalloon(nullptr);

    // Tags are stripped and the tab becomes a space: "<b>粗</b>\tplain" shows as "粗 plain".
    grid->SetCells(2, 2, "<b>粗</b>\tplain");
    EXPECT_EQ(TextFor(2, 2), "粗 plain");
    // RTF cell text shows as its plain text, with no braces left.
    grid->SetCells(3, 3, "{\\rtf1 rich {\\b text}}");
    const AnsiString rich = TextFor(3, 3);
    EXPECT_TRUE(rich.starts_with("rich text")) << rich;
    EXPECT_EQ(rich.find('{'), AnsiString::npos) << rich;
    grid->SetOnCellBalloon([](TObject*, int, int, AnsiString&, AnsiString& text, int&) {
        text = AnsiString(5000, 'y');
    });
    // A 5000-character text from the handler is cut to 4095 characters.
    EXPECT_EQ(TextFor(2, 2).size(), 4095u) << "cut to the balloon's buffer";
}

// Texts and titles are cut by characters: a Chinese character (two bytes)
// is never split before the "...".
TEST_F(BalloonTest, LongChineseTextsAreCutBetweenCharacters) {
    grid->Balloon()->SetEnable(true);
    AnsiString chinese;
    // 1500 two-byte characters come back as 1021 whole characters and "...", the same character
    // count as the single-byte cut.
    for (int i = 0; i < 1500; ++i) chinese += "汉";
    grid->SetCells(1, 1, chinese);
    AnsiString kept;
    for (int i = 0; i < 1021; ++i) kept += "汉";
    EXPECT_EQ(TextFor(1, 1), kept + "...");

    char title[512];
    TTGETTITLE asked;
    asked.cch = sizeof title;
    asked.pszTitle = title;
    // A 101-character title (202 bytes) becomes 97 characters and "..."; the 4500-character text
    // is cut at 4094 bytes, 2047 whole characters, since 4095 bytes would split one.
    grid->SetOnCellBalloon([&](TObject*, int, int, AnsiString& title, AnsiString& text, int&) {
        title = chinese.substr(0, 2 * 101);
        text = chinese + chinese + chinese;
    });
    const AnsiString text = TextFor(1, 1);
    SendMessage(grid->TooltipWindow(), TTM_GETTITLE, 0, LPARAM(&asked));
    EXPECT_EQ(AnsiString(title), chinese.substr(0, 2 * 97) + "...");
    EXPECT_EQ(text, (chinese + chinese).substr(0, 4094)) << "the buffer holds whole characters";
}

TEST_F(BalloonTest, OnlyATransparencyMakesTheBalloonLayered) {
    grid->Balloon()->SetEnable(true);
    // Without a transparency the window lacks WS_EX_LAYERED; SetTransparency(55) takes effect at
    // the next enable.
    EXPECT_FALSE(GetWindowLongPtr(grid->TooltipWindow(), GWL_EXSTYLE) & WS_EX_LAYERED);
    grid->Balloon()->SetEnable(false);
    grid->Balloon()->SetTransparency(55);
    grid->Balloon()->SetEnable(true);
    EXPECT_TRUE(GetWindowLongPtr(grid->TooltipWindow(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(BalloonTest, Screenshot) {
    // With the clock frozen, only AdvanceClock moves time; the 100 ms advanced below matches the
    // initial delay of 100.
    const FrozenClockScope clock(EncodeDate(2026, 12, 10));
    grid->Balloon()->SetInitialDelay(100);
    grid->Balloon()->SetEnable(true);
    grid->SetCells(1, 1, "气泡提示的文字");
    grid->SetOnCellBalloon([](TObject*, int, int, AnsiString& title, AnsiString&, int& icon) {
        title = "单元格";
        icon = 1;
    });
    const TRect rect = grid->CellRect(1, 1);
    POINT p = {rect.left + 5, rect.top + 5};
    ClientToScreen(grid->Handle(), &p);
    SetCursorPos(p.x, p.y);
    // The synthetic move over the cell starts the delay, and the cursor is placed there too.
    SimulateMouseMove(grid->Handle(), {rect.left + 5, rect.top + 5});
    ProcessMessages();
    AdvanceClock(100);
    ProcessMessages();
    ASSERT_TRUE(IsWindowVisible(grid->TooltipWindow()));
    EXPECT_TRUE(SaveWindowScreenshot(grid->TooltipWindow(), ScreenshotDir() + "stringgrid_balloon.png"));
    // A point 5 pixels past the cell's bottom-right corner is in another cell, and the balloon
    // must hide.
    SimulateMouseMove(grid->Handle(), {rect.right + 5, rect.bottom + 5});
    ProcessMessages();
    EXPECT_FALSE(IsWindowVisible(grid->TooltipWindow())) << "another cell withdraws it";
}

TEST_F(BalloonTest, TheDateEditorsChangeReachesOnDateTimeChange) {
    grid->SetCol(2);
    grid->SetRow(3);
    std::vector<int> seen;
    TDateTime when = 0;
    grid->SetOnDateTimeChange([&](TObject*, int col, int row, TDateTime value) {
        seen = {col, row};
        when = value;
    });
    // A DTN_DATETIMECHANGE carrying the date is sent as if from the date editor; the grid must
    // report it with its current cell (2,3).
    NMDATETIMECHANGE change;
    change.nmhdr.code = DTN_DATETIMECHANGE;
    DateTimeToSystemTime(EncodeDate(2026, 12, 10), change.st);
    SendMessage(grid->Handle(), WM_NOTIFY, 0, LPARAM(&change));
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
    EXPECT_DOUBLE_EQ(when, EncodeDate(2026, 12, 10));
}

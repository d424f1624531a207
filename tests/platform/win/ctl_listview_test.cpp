// The "SysListView32" class in report view and its "SysHeader32": columns,
// items and sub-items, selection, check boxes toggled by mouse and keyboard,
// and the header's clicks and divider drags.
#include <algorithm>

#include "tests/platform/win/ctl_fixture.h"

// Fixture for a report-mode view with check boxes, full-row selection and grid lines, holding
// three columns 100 wide (so x 0–99, 100–199 and 200–299 fall in columns 0, 1 and 2) and four rows
// whose sub-item 1 reads "手机". RecordNotifications is called last, once the columns and rows are
// in place.
class ListViewTest : public StdControlTest {
protected:
    void SetUp() override {
        StdControlTest::SetUp();
        view = Control("SysListView32", "", LVS_REPORT | LVS_SHOWSELALWAYS, 10, 10, 360, 200);
        // LVS_EX_FULLROWSELECT lets a click anywhere in a row select it, which the tests rely on
        // when they click at x 150 or 200, away from the label.
        SendMessage(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        const char* headings[] = {"单号", "机型", "状态"};
        for (int i = 0; i < 3; ++i) {
            LVCOLUMN column;
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.pszText = const_cast<char*>(headings[i]);
            column.cx = 100;
            // The right alignment of the third column is what the header test reads back as
            // HDF_RIGHT.
            column.fmt = i == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
            SendMessage(view, LVM_INSERTCOLUMN, i, LPARAM(&column));
        }
        for (int row = 0; row < 4; ++row) {
            // The record AddRow returns still names this row, so only the mask and sub-item change
            // before LVM_SETITEM writes the second column's text.
            LVITEM item = AddRow(row);
            item.mask = LVIF_TEXT;
            item.iSubItem = 1;
            // A writable array, because pszText is a non-const char pointer.
            char model[] = "手机";
            item.pszText = model;
            SendMessage(view, LVM_SETITEM, 0, LPARAM(&item));
        }
        RecordNotifications();
    }
    // Row `row` numbered "A<row>", its data 100 + row; answers its record.
    LVITEM AddRow(int row) {
        AnsiString number = "A" + std::to_string(row);
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        item.pszText = number.data();
        item.lParam = 100 + row;
        SendMessage(view, LVM_INSERTITEM, 0, LPARAM(&item));
        item.pszText = nullptr;
        return item;
    }
    UINT CheckState(int row) const {
        // The state image index sits in bits 12–15 of the item state: 0x1000 >> 12 gives 1 (box
        // clear) and 0x2000 >> 12 gives 2 (box checked).
        return UINT(SendMessage(view, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK)) >> 12;
    }
    RECT Row(int row) const {
        RECT r;
        // LVM_GETITEMRECT reads the part it should measure from the rectangle's left field on
        // input.
        r.left = LVIR_BOUNDS;
        SendMessage(view, LVM_GETITEMRECT, row, LPARAM(&r));
        return r;
    }
    HWND view = 0;
};

TEST_F(ListViewTest, CheckBoxesToggleByMouseAndSpace) {
    EXPECT_EQ(CheckState(1), 1u);
    const RECT row = Row(1);
    // Six pixels in from the row's left edge falls on the check box, which is drawn ahead of the
    // label.
    Click(view, row.left + 6, (row.top + row.bottom) / 2);
    EXPECT_EQ(CheckState(1), 2u);
    const auto codes = NotifiedCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), LVN_ITEMCHANGING), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), LVN_ITEMCHANGED), codes.end());
    // Toggling the box does not select the row.
    EXPECT_EQ(SendMessage(view, LVM_GETSELECTEDCOUNT, 0, 0), 0);
    // x 150 is in column 1, away from the box, so this click selects row 1 without toggling it.
    Click(view, 150, (row.top + row.bottom) / 2);
    EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1);
    Key(VK_SPACE, " ");
    EXPECT_EQ(CheckState(1), 1u);
    // After refuse is set to LVN_ITEMCHANGING, the next Space is expected to leave the box clear.
    refuse = LVN_ITEMCHANGING;
    Key(VK_SPACE, " ");
    EXPECT_EQ(CheckState(1), 1u);
}

TEST_F(ListViewTest, RowsSelectByMouseAndArrowsAndReportTheirTexts) {
    const RECT first = Row(0);
    // The click at x 200 lands in column 2 and still selects row 0; two Down presses then move the
    // single selection to row 2.
    Click(view, 200, (first.top + first.bottom) / 2);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
    EXPECT_EQ(SendMessage(view, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    char text[16] = {};
    LVITEM item;
    item.iSubItem = 1;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    // The count is in chars of the ANSI buffer: the two double-byte characters of "手机" give 4.
    EXPECT_EQ(SendMessage(view, LVM_GETITEMTEXT, 2, LPARAM(&item)), 4);
    EXPECT_EQ(AnsiString(text), AnsiString("手机"));
    item.mask = LVIF_PARAM;
    item.iItem = 3;
    SendMessage(view, LVM_GETITEM, 0, LPARAM(&item));
    EXPECT_EQ(item.lParam, 103);
    LVHITTESTINFO hit;
    // x 250 falls in column 2 (200–299) of row 0, so the hit test returns item 0 with sub-item 2.
    hit.pt = {250, (first.top + first.bottom) / 2};
    EXPECT_EQ(SendMessage(view, LVM_SUBITEMHITTEST, 0, LPARAM(&hit)), 0);
    EXPECT_EQ(hit.iSubItem, 2);
}

// The view's own bars come while rows or columns overflow and go when
// everything fits; the thumb is the share in view, and the bar scrolls.
TEST_F(ListViewTest, ScrollBarsShowWhileRowsOrColumnsOverflow) {
    auto style = [&] { return DWORD(GetWindowLongPtr(view, GWL_STYLE)); };
    EXPECT_FALSE(style() & (WS_VSCROLL | WS_HSCROLL)) << "four rows and three columns fit";
    // This brings the view to 40 rows, so the bar's range ends at 39.
    for (int row = 4; row < 40; ++row) AddRow(row);
    DispatchQueuedMessages();
    ASSERT_TRUE(style() & WS_VSCROLL);
    EXPECT_FALSE(style() & WS_HSCROLL);
    const int page = int(SendMessage(view, LVM_GETCOUNTPERPAGE, 0, 0));
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(view, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 39);
    EXPECT_EQ(int(info.nPage), page);

    // A click on the bar's down arrow, then requests by code.
    RECT client;
    GetClientRect(view, &client);
    // The vertical bar lies just right of the client area; three pixels above its bottom is the
    // down arrow, so one line scrolls.
    Click(view, client.right + 3, client.bottom - 3);
    EXPECT_EQ(SendMessage(view, LVM_GETTOPINDEX, 0, 0), 1);
    SendMessage(view, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(SendMessage(view, LVM_GETTOPINDEX, 0, 0), 1 + page);
    SendMessage(view, WM_VSCROLL, SB_BOTTOM, 0);
    // SB_BOTTOM stops where the last page is full: with 40 rows the top index is 40 minus the rows
    // per page.
    EXPECT_EQ(SendMessage(view, LVM_GETTOPINDEX, 0, 0), 40 - page);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 40 - page);

    // A column wider than the view brings the horizontal bar.
    SendMessage(view, LVM_SETCOLUMNWIDTH, 1, 400);
    DispatchQueuedMessages();
    ASSERT_TRUE(style() & WS_HSCROLL);
    SendMessage(view, WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(GetScrollPos(view, SB_HORZ), 0);
    RECT header;
    GetWindowRect(HWND(SendMessage(view, LVM_GETHEADER, 0, 0)), &header);
    RECT shown;
    GetWindowRect(view, &shown);
    EXPECT_LT(header.left, shown.left) << "the header scrolls with the columns";

    // Column 1 goes back to 100 and every row is removed, so neither direction overflows.
    SendMessage(view, LVM_SETCOLUMNWIDTH, 1, 100);
    SendMessage(view, LVM_DELETEALLITEMS, 0, 0);
    DispatchQueuedMessages();
    EXPECT_FALSE(style() & (WS_VSCROLL | WS_HSCROLL)) << "nothing left to scroll";
}

TEST_F(ListViewTest, HeaderClicksBecomeColumnClicksAndDividerDragsResize) {
    const HWND header = HWND(SendMessage(view, LVM_GETHEADER, 0, 0));
    ASSERT_EQ(ClassNameOf(header), AnsiString("SysHeader32"));
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 3);
    // x 150 lies on column 1; the header's click must come back as LVN_COLUMNCLICK from the view
    // itself.
    Click(header, 150, 5);
    const auto clicked = std::find_if(notified.begin(), notified.end(),
                                      [](const NMHDR& n) { return n.code == LVN_COLUMNCLICK; });
    ASSERT_NE(clicked, notified.end());
    EXPECT_EQ(clicked->hwndFrom, view);

    // x 100 is the divider after column 0; dragging it to 140 widens that column by 40, from 100
    // to 140.
    SimulateMouseButton(header, {100, 5}, VK_LBUTTON, true);
    SimulateMouseMove(header, {140, 5});
    SimulateMouseButton(header, {140, 5}, VK_LBUTTON, false);
    DispatchQueuedMessages();
    EXPECT_EQ(SendMessage(view, LVM_GETCOLUMNWIDTH, 0, 0), 140);
    const auto codes = NotifiedCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_BEGINTRACK), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_ENDTRACK), codes.end());

    // Sizing to the header and contents shrinks column 1 below 100, since "机型" and "手机" are
    // narrower.
    SendMessage(view, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    EXPECT_LT(SendMessage(view, LVM_GETCOLUMNWIDTH, 1, 0), 100);
    WCHAR wide[8] = {};
    HDITEMW item;
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = wide;
    item.cchTextMax = 8;
    ASSERT_TRUE(SendMessage(header, HDM_GETITEMW, 2, LPARAM(&item)));
    EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, HDF_RIGHT);
    EXPECT_EQ(std::u16string(wide), std::u16string(u"状态"));
}

TEST_F(StdControlTest, IconSmallIconAndListViewsLayOutHitTestAndSelectTheirCells) {
    struct Case {
        DWORD view;
        bool columns;  // the list view fills columns, the icon views rows
    };
    // Icon views lay items out across rows; the list view fills down columns and then wraps right.
    for (const Case& c : {Case{LVS_ICON, false}, Case{LVS_SMALLICON, false}, Case{LVS_LIST, true}}) {
        SCOPED_TRACE(c.view);
        const HWND view = Control("SysListView32", "", c.view, 10, 10, 360, 120);
        for (int i = 0; i < 12; ++i) {
            AnsiString text = "机型" + std::to_string(i);
            LVITEM item;
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = text.data();
            SendMessage(view, LVM_INSERTITEM, 0, LPARAM(&item));
        }
        const auto part = [&](int index, int code) {
            RECT r;
            r.left = code;
            SendMessage(view, LVM_GETITEMRECT, WPARAM(index), LPARAM(&r));
            return r;
        };
        const RECT first = part(0, LVIR_BOUNDS), second = part(1, LVIR_BOUNDS);
        // Item 1 must share item 0's line and sit after it along that line.
        EXPECT_EQ(c.columns ? second.left : second.top, c.columns ? first.left : first.top);
        EXPECT_GT(c.columns ? second.top : second.left, c.columns ? first.top : first.left);
        // The first item of the next row (icon views) or column (list view).
        int nextLine = 1;
        // nextLine ends at the first item on a new line; the assertion checks that 12 items in
        // 360×120 do wrap.
        while (nextLine < 12 && (c.columns ? part(nextLine, LVIR_BOUNDS).left == first.left
                                           : part(nextLine, LVIR_BOUNDS).top == first.top))
            ++nextLine;
        ASSERT_LT(nextLine, 12);

        for (const int code : {LVIR_ICON, LVIR_LABEL}) {
            const RECT r = part(5, code);
            LVHITTESTINFO hit;
            hit.pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            EXPECT_EQ(SendMessage(view, LVM_HITTEST, 0, LPARAM(&hit)), 5);
            EXPECT_EQ(hit.flags, code == LVIR_ICON ? LVHT_ONITEMICON : LVHT_ONITEMLABEL);
        }
        const RECT label = part(0, LVIR_LABEL);
        Click(view, label.left + 2, label.top + 2);
        EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 0);
        // Down goes to the next row in the icon views, the next item in the list view.
        Key(VK_DOWN);
        EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), c.columns ? 1 : nextLine);
        Key(VK_RIGHT);
        EXPECT_EQ(SendMessage(view, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), c.columns ? 1 + nextLine : nextLine + 1);
        EXPECT_EQ(SendMessage(view, LVM_GETSELECTEDCOUNT, 0, 0), 1);
        DestroyWindow(view);
    }
}

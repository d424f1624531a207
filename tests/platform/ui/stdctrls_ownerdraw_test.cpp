// Owner-drawn TListBox and TComboBox: OnMeasureItem sizes variable items,
// OnDrawItem draws each item (and a combo box's selection field) on the
// control's Canvas with the item's state, and ItemHeight reaches the window.
#include <utility>

#include "tests/platform/ui/control_fixture.h"
#include "platform/win/commctrl.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_listbox.h"

namespace {

// One record per OnDrawItem call: the item's index, the rectangle it was given, its owner-draw
// state and the colour the Canvas brush held when the handler ran. The brush shows whether the
// control set the highlight colour for a selected item before calling the handler.
struct Drawn {
    int index;
    TRect rect;
    TOwnerDrawState state;
    TColor brush;
};

}  // namespace

// Fixture that records owner-draw traffic. Watch installs the handlers, measured and drawn collect
// their calls in order, and LastDrawOf picks the newest drawing of an item out of drawn.
class OwnerDrawTest : public FormControlTest {
protected:
    // Records what `control` draws; variable items are 10 + 5 * index high.
    void Watch(TCustomListControl* control) {
        // Variable heights grow with the index: item 0 gets 10, item 1 gets 15 and item 2 gets 20,
        // so three items take 45 pixels in all.
        control->SetOnMeasureItem([this](TWinControl*, int index, int& height) {
            measured.push_back(index);
            height = 10 + 5 * index;
        });
        // The handler captures the watched control, so it can check that the sender is that
        // control. It fills the rectangle with the brush the control prepared, which the test
        // records first.
        control->SetOnDrawItem([this, control](TWinControl* sender, int index, TRect rect, TOwnerDrawState state) {
            EXPECT_EQ(sender, control);
            drawn.push_back({index, rect, state, control->Canvas()->Brush()->Color()});
            control->Canvas()->FillRect(rect);
        });
    }
    // Searches from the newest record back, so a repaint's later drawing is the one returned. With
    // field set, only records whose state holds odComboBoxEdit match; these are the combo box's
    // selection field rather than a list row. Returns nullptr when that item was never drawn that
    // way.
    const Drawn* LastDrawOf(int index, bool field = false) const {
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
            if (it->index == index && it->state.Contains(odComboBoxEdit) == field) return &*it;
        return nullptr;
    }
    std::vector<int> measured;
    std::vector<Drawn> drawn;
};

TEST_F(OwnerDrawTest, ListBoxItemsAreMeasuredAndDrawnByTheProgram) {
    struct Case {
        TListBoxStyle style;
        std::vector<int> heights;
        std::vector<int> measured;
    };
    // A fixed style never asks OnMeasureItem, so measured stays empty and every row takes the
    // ItemHeight of 20. The variable style measures items 0, 1 and 2 and gets heights 10, 15 and
    // 20.
    for (const Case& c : {Case{lbOwnerDrawFixed, {20, 20, 20}, {}},
                          Case{lbOwnerDrawVariable, {10, 15, 20}, {0, 1, 2}}}) {
        SCOPED_TRACE(int(c.style));
        measured.clear();
        drawn.clear();
        TListBox* list = TListBox::Create(form);
        list->SetStyle(c.style);
        list->SetItemHeight(20);
        Watch(list);
        for (const char* text : {"电池", "屏幕", "主板"}) list->Items()->Add(text);
        list->SetParent(form);
        list->SetBounds(10, 10, 150, 100);
        list->SetItemIndex(1);
        ProcessMessages();

        EXPECT_EQ(measured, c.measured);
        int top = 0;
        // Rows are stacked from the top of the client area. In the variable case the tops run 0,
        // 10 and 25, and row 2 ends at 45.
        for (int i = 0; i < 3; ++i) {
            const Drawn* item = LastDrawOf(i);
            ASSERT_NE(item, nullptr) << i;
            EXPECT_EQ(item->rect, TRect(0, top, list->ClientWidth(), top + c.heights[std::size_t(i)])) << i;
            EXPECT_EQ(list->ItemRect(i), item->rect) << i;
            EXPECT_EQ(item->state.Contains(odSelected), i == 1) << i;
            // The selected row 1 must be drawn with clHighlight already in the Canvas brush, and
            // the other rows with clWindow.
            EXPECT_EQ(item->brush, i == 1 ? clHighlight : clWindow) << i;
            top += c.heights[std::size_t(i)];
        }
        // The mouse finds the items where they were drawn.
        SimulateClick(list->Handle(), {5, LastDrawOf(2)->rect.top + 1});
        ProcessMessages();
        EXPECT_EQ(list->ItemIndex(), 2);
        delete list;
    }
}

TEST_F(OwnerDrawTest, ComboBoxDrawsItsFieldAndDroppedItemsThroughTheProgram) {
    struct Case {
        TComboBoxStyle style;
        std::vector<int> heights;
    };
    // Fixed combo rows all take the ItemHeight of 18. The variable case takes 10, 15 and 20 from
    // the measure handler.
    for (const Case& c : {Case{csOwnerDrawFixed, {18, 18, 18}}, Case{csOwnerDrawVariable, {10, 15, 20}}}) {
        SCOPED_TRACE(int(c.style));
        drawn.clear();
        TComboBox* combo = TComboBox::Create(form);
        combo->SetStyle(c.style);
        combo->SetItemHeight(18);
        Watch(combo);
        for (const char* text : {"电池", "屏幕", "主板"}) combo->Items()->Add(text);
        combo->SetParent(form);
        combo->SetBounds(10, 10, 150, 24);
        combo->SetItemIndex(1);
        int changes = 0;
        combo->SetOnChange([&](TObject*) { ++changes; });
        ProcessMessages();

        // The selection field is an item of ItemHeight.
        const Drawn* field = LastDrawOf(1, true);
        ASSERT_NE(field, nullptr);
        // The field is 18 high in both styles, also where the variable rows measure 10 to 20.
        // CB_GETITEMHEIGHT with -1 asks for the selection field's height.
        EXPECT_EQ(field->rect.bottom - field->rect.top, 18);
        EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, WPARAM(-1), 0), 18);

        combo->SetDroppedDown(true);
        ProcessMessages();
        COMBOBOXINFO info;
        GetComboBoxInfo(combo->Handle(), &info);
        for (int i = 0; i < 3; ++i) {
            const Drawn* item = LastDrawOf(i);
            ASSERT_NE(item, nullptr) << i;
            EXPECT_EQ(item->rect.bottom - item->rect.top, c.heights[std::size_t(i)]) << i;
            EXPECT_EQ(SendMessage(info.hwndList, LB_GETITEMHEIGHT, WPARAM(i), 0), c.heights[std::size_t(i)]) << i;
        }
        RECT list;
        GetClientRect(info.hwndList, &list);
        // The dropped list's client height is the sum of the rows: 54 for the fixed style, 45 for
        // the variable one.
        EXPECT_EQ(list.bottom, c.heights[0] + c.heights[1] + c.heights[2]);
        const TRect last = LastDrawOf(2)->rect;
        SimulateClick(info.hwndList, {5, last.top + 2});
        ProcessMessages();
        EXPECT_EQ(combo->ItemIndex(), 2);
        EXPECT_EQ(changes, 1);
        // After the choice by mouse, the selection field is drawn again, now for item 2.
        EXPECT_NE(LastDrawOf(2, true), nullptr);

        combo->SetItemHeight(22);
        EXPECT_EQ(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, WPARAM(-1), 0), 22);
        // Raising the field to 22 must also grow the control; the test expects a height of 28 for
        // a 22-pixel field, and the chosen item survives the change.
        EXPECT_EQ(combo->Height(), 28);
        EXPECT_EQ(combo->ItemIndex(), 2);
        delete combo;
    }
}

// An owner-drawn list whose draw or measure handler recreates its window
// (a change of MultiSelect, as a handler switching modes does): the paint
// or the insert under way stops with the window it began on, and the new
// window measures and draws every item again.
TEST_F(OwnerDrawTest, AListRecreatedByItsOwnDrawOrMeasureHandlerIsDrawnAnew) {
    for (const bool byMeasure : {false, true}) {
        SCOPED_TRACE(byMeasure ? "OnMeasureItem" : "OnDrawItem");
        measured.clear();
        drawn.clear();
        TListBox* list = TListBox::Create(form);
        list->SetStyle(lbOwnerDrawVariable);
        Watch(list);
        bool recreated = false;
        const auto recreate = [&] {
            // std::exchange returns the old flag and sets it. Only the first call toggles
            // MultiSelect and so makes a new window; later calls return at once, so the new
            // window's own measuring or drawing cannot start another round.
            if (std::exchange(recreated, true)) return;
            list->SetMultiSelect(!list->MultiSelect());
        };
        if (byMeasure)
            list->SetOnMeasureItem([&](TWinControl*, int index, int& height) {
                measured.push_back(index);
                height = 10 + 5 * index;
                // The window is made anew while item 1 is being inserted and measured, halfway
                // through filling the list.
                if (index == 1) recreate();
            });
        else
            list->SetOnDrawItem([&](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
                drawn.push_back({index, rect, state, list->Canvas()->Brush()->Color()});
                list->Canvas()->FillRect(rect);
                // The window is made anew while item 0 is being painted, in the middle of a paint.
                if (index == 0) recreate();
            });
        list->SetParent(form);
        list->SetBounds(10, 10, 150, 100);
        // The items go in after the window exists, so each Add is measured at once by the live
        // window, unlike the tests above.
        for (const char* text : {"电池", "屏幕", "主板"}) list->Items()->Add(text);
        ProcessMessages();
        // Repaint forces a draw pass, so the OnDrawItem case is sure to reach its handler.
        list->Repaint();
        ProcessMessages();
        EXPECT_TRUE(recreated);
        EXPECT_EQ(list->Items()->Count(), 3);
        // Neither Items nor the window may lose or double a row when it is cut off mid-insert:
        // both hold exactly three.
        EXPECT_EQ(SendMessage(list->Handle(), LB_GETCOUNT, 0, 0), 3);
        int top = 0;
        for (int i = 0; i < 3; ++i) {
            const Drawn* item = LastDrawOf(i);
            ASSERT_NE(item, nullptr) << i;
            // The last drawing of each row must have the full stacked layout of the new window:
            // 0–10, 10–25 and 25–45.
            EXPECT_EQ(item->rect, TRect(0, top, list->ClientWidth(), top + 10 + 5 * i)) << i;
            top += 10 + 5 * i;
        }
        delete list;
    }
}

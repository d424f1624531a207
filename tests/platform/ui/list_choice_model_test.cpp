// What the clerk chose in a list box or a combo box, followed through a
// seeded sequence of choices, items added, put in, deleted, emptied and
// sorted, and of every road that makes the control's window again or takes
// it away for a while, against a plain model of the items and the chosen
// ones.
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/ui/control_fixture.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/commctrl.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_listbox.h"

namespace {

using ListChoiceModelTest = ControlTest;

// What the clerk expects: the items in their order, the one chosen (a
// single-selection list's, a combo box's) or the ones selected (a
// multiple-selection list's), and the text a combo box's field shows.
struct Model {
    std::vector<std::string> items;
    std::string chosen;  // empty: none
    std::set<std::string> selected;
    std::string text;
    bool sorted = false;

    int IndexOf(const std::string& s) const {
        const auto at = std::find(items.begin(), items.end(), s);
        return at == items.end() ? -1 : int(at - items.begin());
    }
    void Forget(const std::string& s) {
        if (chosen == s) chosen.clear();
        selected.erase(s);
    }
};

enum class Kind { List, MultiList, OwnerDrawList, DropDownList, DropDown };

struct Subject {
    Kind kind;
    TCustomListControl* control;
    TListBox* list() const { return dynamic_cast<TListBox*>(control); }
    TComboBox* combo() const { return dynamic_cast<TComboBox*>(control); }
    bool Multi() const { return kind == Kind::MultiList; }
    bool Edited() const { return kind == Kind::DropDown; }

    int ItemIndex() const { return list() ? list()->ItemIndex() : combo()->ItemIndex(); }
    void SetItemIndex(int i) const {
        if (list())
            list()->SetItemIndex(i);
        else
            combo()->SetItemIndex(i);
    }
    void SetSorted(bool v) const {
        if (list())
            list()->SetSorted(v);
        else
            combo()->SetSorted(v);
    }
};

// The rows the control's window shows, read from the window itself.
std::vector<std::string> WindowRows(const Subject& s) {
    const HWND window = s.control->Handle();
    const bool combo = s.combo() != nullptr;
    const auto count = SendMessage(window, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    std::vector<std::string> rows;
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessage(window, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(i), 0);
        std::string row(std::size_t(std::max<LRESULT>(length, 0)) + 1, '\0');
        SendMessage(window, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), LPARAM(row.data()));
        row.resize(std::strlen(row.c_str()));
        rows.push_back(row);
    }
    return rows;
}

// The order of a sorted list or combo box.
bool InOrder(const std::string& a, const std::string& b) { return CompareText(a, b) < 0; }

// Where a row added to the model goes.
void AddTo(Model& m, const std::string& name) {
    m.items.insert(m.sorted ? std::upper_bound(m.items.begin(), m.items.end(), name, InOrder) : m.items.end(), name);
}

std::string Describe(const Model& m) {
    std::string d = "items:";
    for (const auto& s : m.items) d += " " + s;
    d += " | chosen: " + m.chosen + " | text: " + m.text;
    return d;
}

}  // namespace

TEST_F(ListChoiceModelTest, WhatTheClerkChoseFollowsItsItemThroughEveryChangeAndEveryNewWindow) {
    const char* brands[] = {"苹果", "华为", "小米", "oppo", "vivo", "中兴", "联想", "魅族", "诺基亚", "索尼"};
    const Kind kinds[] = {Kind::List, Kind::MultiList, Kind::OwnerDrawList, Kind::DropDownList, Kind::DropDown};
    for (const Kind kind : kinds) {
        for (unsigned seed = 1; seed <= 100; ++seed) {
            std::mt19937 random(seed * 7919u + unsigned(kind));
            const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
            TForm* form = NewForm(400, 300);
            form->Show();
            ProcessMessages();
            auto* outer = Place<TPanel>(form, 0, 0, 380, 280);
            auto* inner = Place<TPanel>(outer, 10, 10, 200, 200);
            auto* other = Place<TPanel>(outer, 220, 10, 150, 200);
            Subject s{kind, nullptr};
            switch (kind) {
            case Kind::List:
            case Kind::MultiList:
            case Kind::OwnerDrawList: {
                auto* list = Place<TListBox>(inner, 5, 5, 180, 120);
                list->SetMultiSelect(kind == Kind::MultiList);
                if (kind == Kind::OwnerDrawList) list->SetStyle(lbOwnerDrawFixed);
                s.control = list;
                break;
            }
            case Kind::DropDownList:
            case Kind::DropDown: {
                auto* combo = Place<TComboBox>(inner, 5, 5, 180, 21);
                combo->SetStyle(kind == Kind::DropDown ? csDropDown : csDropDownList);
                s.control = combo;
                break;
            }
            }
            Model m;
            int serial = 0;
            const auto newName = [&] { return std::string(brands[pick(10)]) + IntToStr(++serial); };
            for (int i = 0; i < 6; ++i) {
                m.items.push_back(newName());
                s.control->Items()->Add(m.items.back());
            }
            bool detached = false;
            std::string trail;
            for (int step = 0; step < 120; ++step) {
                const int count = int(m.items.size());
                const int op = pick(20);
                switch (op) {
                case 0:
                case 1: {  // the clerk's (or the program's) choice
                    if (!count) break;
                    const int i = pick(count);
                    if (s.Multi()) {
                        const bool was = m.selected.count(m.items[std::size_t(i)]) != 0;
                        s.list()->SetSelected(i, !was);
                        if (was)
                            m.selected.erase(m.items[std::size_t(i)]);
                        else
                            m.selected.insert(m.items[std::size_t(i)]);
                        trail += " toggle" + std::to_string(i);
                    } else {
                        s.SetItemIndex(i);
                        m.chosen = m.items[std::size_t(i)];
                        m.text = m.chosen;
                        trail += " choose" + std::to_string(i);
                    }
                    break;
                }
                case 2: {  // an item added
                    const std::string name = newName();
                    s.control->Items()->Add(name);
                    AddTo(m, name);
                    trail += " add";
                    break;
                }
                case 3: {  // an item put in at a place
                    const int i = pick(count + 1);
                    const std::string name = newName();
                    s.control->Items()->Insert(i, name);
                    m.items.insert(m.items.begin() + i, name);
                    trail += " insert" + std::to_string(i);
                    break;
                }
                case 4: {  // an item deleted
                    if (!count) break;
                    const int i = pick(count);
                    s.control->Items()->Delete(i);
                    m.Forget(m.items[std::size_t(i)]);
                    m.items.erase(m.items.begin() + i);
                    trail += " delete" + std::to_string(i);
                    break;
                }
                case 5: {  // emptied and filled again
                    if (pick(3)) break;
                    s.control->Items()->Clear();
                    m.items.clear();
                    m.chosen.clear();
                    m.selected.clear();
                    // The field of a combo box that can be typed into keeps its text.
                    if (!s.Edited()) m.text.clear();
                    for (int i = 0; i < 4; ++i) {
                        m.items.push_back(newName());
                        s.control->Items()->Add(m.items.back());
                    }
                    if (m.sorted) std::stable_sort(m.items.begin(), m.items.end(), InOrder);
                    trail += " clear";
                    break;
                }
                case 6: {  // sorted, or no longer
                    m.sorted = !m.sorted;
                    s.SetSorted(m.sorted);
                    if (m.sorted) std::stable_sort(m.items.begin(), m.items.end(), InOrder);
                    trail += m.sorted ? " sorted" : " unsorted";
                    break;
                }
                case 7:  // its own window made again
                    if (!detached) s.control->Perform(CM_RECREATEWND, 0, 0);
                    trail += " recreate";
                    break;
                case 8:  // its panel's or the outer panel's
                    (pick(2) ? inner : outer)->RecreateWnd();
                    trail += " parentrecreate";
                    break;
                case 9:  // the form's border
                    form->SetBorderStyle(form->BorderStyle() == bsSizeable ? bsSingle : bsSizeable);
                    trail += " border";
                    break;
                case 10:  // the reading order, of the panel or its own
                    if (pick(2))
                        inner->SetBiDiMode(inner->BiDiMode() == bdLeftToRight ? bdRightToLeft : bdLeftToRight);
                    else
                        s.control->SetBiDiMode(s.control->BiDiMode() == bdLeftToRight ? bdRightToLeft
                                                                                      : bdLeftToRight);
                    trail += " bidi";
                    break;
                case 11:  // the panel moved to the other side, or back
                    inner->SetParent(inner->Parent() == outer ? other : outer);
                    trail += " move";
                    break;
                case 12:  // taken off its panel for a while, and put back
                    s.control->SetParent(detached ? inner : nullptr);
                    detached = !detached;
                    trail += detached ? " detach" : " attach";
                    break;
                case 13:  // hidden and shown
                    inner->SetVisible(!inner->Visible());
                    trail += " visible";
                    break;
                case 14:  // drawn by the program, or by the window
                    if (s.list()) {
                        s.list()->SetStyle(s.list()->Style() == lbStandard ? lbOwnerDrawFixed : lbStandard);
                    } else {
                        const TComboBoxStyle style = s.combo()->Style();
                        s.combo()->SetStyle(style == csDropDown       ? csSimple
                                            : style == csSimple       ? csDropDown
                                            : style == csDropDownList ? csOwnerDrawFixed
                                                                      : csDropDownList);
                    }
                    trail += " style";
                    break;
                case 15: {  // a row added by a message from elsewhere
                    if (detached) break;
                    const std::string name = newName();
                    s.control->Perform(s.list() ? LB_ADDSTRING : CB_ADDSTRING, 0, LPARAM(name.c_str()));
                    AddTo(m, name);
                    trail += " message";
                    break;
                }
                case 16:  // the clerk's Down key, in the list or the box without a field
                    if (detached || !inner->Visible() || s.Multi() || s.Edited() || !count) break;
                    s.control->SetFocus();
                    Key(VK_DOWN);
                    m.chosen = m.items[std::size_t(std::min(m.IndexOf(m.chosen) + 1, count - 1))];
                    trail += " down";
                    break;
                case 17:  // the items' height
                    s.control->SetItemHeight(s.control->ItemHeight() == 16 ? 20 : 16);
                    trail += " height";
                    break;
                case 18:  // a combo box's list put down, left down for what comes next
                    if (!s.combo() || detached || !inner->Visible()) break;
                    s.combo()->SetDroppedDown(true);
                    ProcessMessages();
                    // The list opens on the first item the typed text begins.
                    if (s.Edited()) {
                        m.chosen.clear();
                        for (const auto& item : m.items)
                            if (!m.text.empty() && SameText(item.substr(0, std::min(item.size(), m.text.size())), m.text)) {
                                m.chosen = item;
                                break;
                            }
                    }
                    trail += " dropdown";
                    break;
                case 19:  // the form's window made again by its reading order, or asked outright
                    if (pick(2))
                        form->SetBiDiMode(form->BiDiMode() == bdLeftToRight ? bdRightToLeft : bdLeftToRight);
                    else
                        form->Perform(CM_RECREATEWND, 0, 0);
                    trail += " formrecreate";
                    break;
                }
                // What the control tells, with or without a window.
                const std::string where = "seed " + std::to_string(seed) + " kind " + std::to_string(int(kind)) +
                                          " step " + std::to_string(step) + ":" + trail + "\n  " + Describe(m);
                std::vector<std::string> items;
                for (int i = 0; i < s.control->Items()->Count(); ++i) items.push_back(s.control->Items()->Strings(i));
                ASSERT_EQ(items, m.items) << where;
                if (!s.Multi()) {
                    const int index = s.ItemIndex();
                    ASSERT_EQ(index, m.IndexOf(m.chosen)) << where;
                }
                if (s.Multi()) {
                    std::set<std::string> selected;
                    for (int i = 0; i < int(m.items.size()); ++i)
                        if (s.list()->Selected(i)) selected.insert(m.items[std::size_t(i)]);
                    ASSERT_EQ(selected, m.selected) << where;
                    ASSERT_EQ(s.list()->SelCount(), int(m.selected.size())) << where;
                }
                // Taken off its panel it makes no window of its own; put back,
                // its window is the panel's child.
                if (detached) {
                    ASSERT_FALSE(s.control->HandleAllocated()) << where;
                } else {
                    ASSERT_EQ(GetParent(s.control->Handle()), inner->Handle()) << where;
                    ASSERT_EQ(WindowRows(s), m.items) << where;
                }
                if (s.combo()) {
                    ASSERT_EQ(std::string(s.combo()->Text()), s.Edited() ? m.text : m.chosen) << where;
                }
            }
            delete form;
        }
    }
}

// A list made to take several items, or one again, with or without a
// window: the chosen item becomes the selected one, and of the selected
// ones the one under the caret, else the first, becomes the chosen one.
TEST_F(ListChoiceModelTest, TheChosenItemStaysChosenWhenTheListTakesSeveralOrOneAgain) {
    for (const bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "with a window" : "without a window");
        TForm* form = NewForm(300, 200);
        form->Show();
        TListBox* list = TListBox::Create(form);
        if (windowed) list->SetParent(form);
        for (const char* brand : {"华为", "苹果", "小米", "诺基亚"}) list->Items()->Add(brand);
        list->SetItemIndex(1);
        list->SetMultiSelect(true);
        EXPECT_TRUE(list->Selected(1));
        EXPECT_EQ(list->SelCount(), 1);
        EXPECT_EQ(list->ItemIndex(), 1);
        list->SetSelected(3, true);
        list->SetSelected(1, false);
        list->SetItemIndex(0);  // the caret, on an item not selected
        list->SetMultiSelect(false);
        EXPECT_EQ(list->ItemIndex(), 3);
        list->SetMultiSelect(true);
        list->SetSelected(3, false);
        list->SetMultiSelect(false);
        EXPECT_EQ(list->ItemIndex(), -1);
        delete form;
    }
}

// One control of every kind the skin has a painter for, made on a form and
// laid out in rows, for the tests that take skinned forms through what a
// user does with them.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/comctrls_header.h"
#include "platform/ui/comctrls_listview.h"
#include "platform/ui/comctrls_range.h"
#include "platform/ui/comctrls_statusbar.h"
#include "platform/ui/comctrls_treeview.h"
#include "platform/ui/comctrls_updown.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/grids.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_buttons.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/ui/stdctrls_listbox.h"
#include "platform/ui/stdctrls_scrollbar.h"

namespace every_control {

using ControlMaker = std::function<TControl*(TForm*)>;

// Returns a maker that calls the kind's static Create with the form as owner and sets no parent;
// PlaceEveryKind parents it to the form afterwards.
template <class Control>
ControlMaker Plain() {
    return [](TForm* form) -> TControl* { return Control::Create(form); };
}

// Each combo box gets twelve items, numbered 1 to 12 after the fixed prefix, so every style has
// entries in its list; the style is captured by value, so each maker keeps its own.
inline ControlMaker Combo(TComboBoxStyle style) {
    return [style](TForm* form) -> TControl* {
        TComboBox* combo = TComboBox::Create(form);
        combo->SetStyle(style);
        for (int i = 1; i <= 12; ++i) combo->Items()->Add("型号 " + IntToStr(i));
        return combo;
    };
}

// Wraps a maker so that `make` runs first and `fill` then runs on the control it made. The fill
// casts statically, so it must name exactly the type its maker creates.
inline ControlMaker Filled(std::function<void(TControl*)> fill, ControlMaker make) {
    return [fill, make](TForm* form) {
        TControl* control = make(form);
        fill(control);
        return control;
    };
}

// One control of each kind the skin has a painter for.
inline std::vector<ControlMaker> EveryKind() {
    // The order of this list is the layout order: entry i goes to column i % 6 and row i / 6, so
    // inserting or moving an entry shifts every later control to another cell.
    return {Plain<TEdit>(),
            Filled([](TControl* c) { static_cast<TMemo*>(c)->Lines()->Add("维修记录"); }, Plain<TMemo>()),
            Combo(csDropDown),
            Combo(csSimple),
            Combo(csDropDownList),
            Combo(csOwnerDrawFixed),
            Combo(csOwnerDrawVariable),
            Filled([](TControl* c) {
                // Twenty entries give the list box more rows than its height shows.
                for (int i = 0; i < 20; ++i) static_cast<TListBox*>(c)->Items()->Add(IntToStr(i));
            }, Plain<TListBox>()),
            Plain<TCheckBox>(),
            Plain<TRadioButton>(),
            Filled([](TControl* c) {
                static_cast<TRadioGroup*>(c)->Items()->Add("现金");
                static_cast<TRadioGroup*>(c)->Items()->Add("刷卡");
            }, Plain<TRadioGroup>()),
            Plain<TButton>(),
            Plain<TBitBtn>(),
            Plain<TSpeedButton>(),
            Plain<TGroupBox>(),
            Plain<TPanel>(),
            Plain<TScrollBar>(),
            Plain<TTrackBar>(),
            Plain<TProgressBar>(),
            Plain<TUpDown>(),
            Filled([](TControl* c) {
                // The tab sheet is owned by the control's owner, the form, and joined to the page
                // control through SetPageControl. It never passes through PlaceEveryKind, so it
                // gets no bounds of its own.
                TTabSheet* sheet = TTabSheet::Create(c->Owner());
                sheet->SetPageControl(static_cast<TPageControl*>(c));
                sheet->SetCaption("接待");
            }, Plain<TPageControl>()),
            Filled([](TControl* c) { static_cast<TTabControl*>(c)->Tabs()->Add("全部"); }, Plain<TTabControl>()),
            Filled([](TControl* c) {
                // Report style with one column gives the list view a column header.
                static_cast<TListView*>(c)->SetViewStyle(vsReport);
                static_cast<TListView*>(c)->Columns()->Add()->SetCaption("机型");
            }, Plain<TListView>()),
            Plain<TTreeView>(),
            Plain<THeaderControl>(),
            Plain<TStringGrid>(),
            Plain<TDateTimePicker>(),
            Plain<TStatusBar>()};
}

}  // namespace every_control

// Makes one control of every kind on `form`, laid out in rows of six.
inline void PlaceEveryKind(TForm* form) {
    int i = 0;
    for (const every_control::ControlMaker& make : every_control::EveryKind()) {
        TControl* control = make(form);
        // A maker may already have parented its control; any control left without a parent goes
        // straight onto the form.
        if (!control->Parent()) control->SetParent(form);
        // A csSimple combo shows its list under the edit at all times, so it alone gets 60 pixels
        // of height instead of 40.
        const bool simple = dynamic_cast<TComboBox*>(control) && static_cast<TComboBox*>(control)->Style() == csSimple;
        // Cells are 100 wide and 70 tall, and each control is 92 wide. For example, i = 7 lands in
        // column 1 of row 1 at left 108 and top 78, leaving an 8-pixel gap to its neighbours.
        control->SetBounds(8 + (i % 6) * 100, 8 + (i / 6) * 70, 92, simple ? 60 : 40);
        ++i;
    }
}

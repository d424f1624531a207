// Which painter serves which child control: by the control's class, by the
// skin's class map for other libraries' controls, or by the window class
// for windows without a control object; and the form's list of painters.
#include <algorithm>
#include <memory>

#include "platform/rtl/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/comctrls_listview.h"
#include "platform/ui/comctrls_statusbar.h"
#include "platform/ui/comctrls_treeview.h"
#include "platform/ui/forms.h"
#include "platform/ui/grids.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_buttons.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/ui/stdctrls_listbox.h"
#include "platform/ui/stdctrls_scrollbar.h"
#include "platform/win/commctrl.h"
#include "skin/SkinManage.h"
#include "skin/SkinProps.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSubClassBoxes.h"
#include "skin/WinSubClassButtons.h"
#include "skin/WinSubClassCheck.h"
#include "skin/WinSubClassEdit.h"
#include "skin/WinSubClassMedia.h"
#include "skin/WinSubClassRange.h"
#include "skin/WinSubClassScroll.h"
#include "skin/WinSubClassTabs.h"

namespace {

// Allocates a painter with new and hands it the given owner: the control it will paint for
// class-library controls, or this form skin for raw windows. The caller attaches it right after.
template <class Painter>
Painter* Make(TComponent* owner) {
    return new Painter(owner);
}

// Panel window classes of another module's component sets: two panels
// whose children are skinned as those of "tpanel" are, and a silent panel
// that only takes the face colour.
constexpr const char* kOtherPanelClass = "tuqpanel";
constexpr const char* kOtherCaptionPanelClass = "tuqcaptionpanel";
constexpr const char* kSilentPanelClass = "tzvsilentpanel";

// The buffer is zero-filled and one char longer than the count passed, so the name ends in a
// terminator and longer class names are cut short. The result is lower-cased so SkinChildWindow
// can compare it with lower-case literals.
AnsiString WindowClassLower(HWND window) {
    char name[101] = {};
    GetClassName(window, name, 100);
    return LowerCase(AnsiString(name));
}

// A windowed control whose window rectangle is larger than its client area.
bool HasBorder(TWinControl* control) {
    // Client coordinates start at 0,0, so the client rectangle's right and bottom are its width
    // and height. For example, a 100×24 window with a 96×20 client area has a border. A 100×24
    // window with a 100×24 client area has none.
    RECT window, client;
    GetWindowRect(control->Handle(), &window);
    GetClientRect(control->Handle(), &client);
    return window.right - window.left != client.right || window.bottom - window.top != client.bottom;
}

// A control that shows scroll bars of its own.
bool IsScrollingControl(TWinControl* control) {
    // The scroll style bits are checked first. The listed classes count as scrolling even when
    // neither bit is set at the moment.
    if (GetWindowLong(control->Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) return true;
    return dynamic_cast<TCustomListBox*>(control) || dynamic_cast<TCustomMemo*>(control) ||
           dynamic_cast<TCustomTreeView*>(control) || dynamic_cast<TScrollBox*>(control);
}

// Mode is set before AttachScrollControl runs, so the attach sees it. The default 0 is used
// everywhere except "singlescrollbar", which passes 1. The painter is owned by the control it
// serves.
template <class Painter>
Painter* AttachScroll(TWinSkinForm* form, TSkinData* skin, TCanvas* canvas, TWinControl* control, int mode = 0) {
    auto* painter = new Painter(control);
    painter->Mode = mode;
    painter->AttachScrollControl(control, skin, canvas, form);
    return painter;
}

}  // namespace

// ---- the painter list ----

bool TWinSkinForm::AddPainter(TSkinControl* painter) {
    // A painter listed already is not added a second time. The result means "was listed already",
    // so false tells the caller the painter has just been added.
    if (std::find(Painters.begin(), Painters.end(), painter) != Painters.end()) return true;
    Painters.push_back(painter);
    return false;
}

// Removes every entry equal to the painter; nothing happens when it isn't listed.
void TWinSkinForm::RemovePainter(TSkinControl* painter) { std::erase(Painters, painter); }

// A linear search that returns the first painter whose window is the one given, or null.
TSkinControl* TWinSkinForm::FindPainter(HWND window) const {
    for (TSkinControl* painter : Painters)
        if (painter->Handle == window) return painter;
    return nullptr;
}

void TWinSkinForm::ResetScrollPainter(HWND window) {
    // The search runs from the back, so when several painters share the window, the most recently
    // added one is replaced.
    auto found = std::find_if(Painters.rbegin(), Painters.rend(),
                              [window](TSkinControl* painter) { return painter->Handle == window; });
    if (found == Painters.rend()) return;
    TSkinControl* old = *found;
    // The control is read before the delete, because the old painter can't be used once it is
    // gone.
    TWinControl* control = old->Control;
    const bool listView = dynamic_cast<TSkinListView*>(old) != nullptr;
    delete old;
    // A painter that served no control is only deleted; no new one is made.
    if (!control) return;
    // The kind of the old painter decides the new one: a list-view painter comes back as a
    // list-view painter, anything else as a scroll-bar painter.
    if (listView)
        AttachScroll<TSkinListView>(this, SkinData, SharedCanvas.get(), control);
    else
        AttachScroll<TSkinScrollbar>(this, SkinData, SharedCanvas.get(), control);
}

void TWinSkinForm::FreeDestroyedPainters() {
    // Dead painters are collected first and deleted afterwards, so the deletes, which may change
    // Painters, happen outside the loop over it.
    std::vector<TSkinControl*> destroyed;
    for (TSkinControl* painter : Painters)
        if (painter->PainterState == TSkinControl::kWindowDestroyed) destroyed.push_back(painter);
    for (TSkinControl* painter : destroyed) delete painter;
}

void TWinSkinForm::FreePainters() {
    // Each painter is taken off the list before it is let go. The loop ends only when the list is
    // empty.
    while (!Painters.empty()) {
        TSkinControl* painter = Painters.front();
        Painters.erase(Painters.begin());
        TSkinControl::LetGo(painter);
    }
}

bool TWinSkinForm::IsControlSkinned(TControl* control) const {
    if (!control) return false;
    // A control answering 1 to WM_SKINQUERY counts as skinned even without a painter here.
    // Otherwise one painter whose Control is this control is enough.
    if (control->Perform(WM_SKINQUERY, 0, 0) == 1) return true;
    return std::any_of(Painters.begin(), Painters.end(),
                       [control](TSkinControl* painter) { return painter->Control == control; });
}

// ---- class-library controls ----

void TWinSkinForm::SkinControls(TWinControl* form) {
    // The order is: drop painters whose windows died, then skin the components the form owns, then
    // walk the windowed controls in tab order. Controls without a window, those carrying the
    // skin's DisableTag and those that already answer WM_SKINQUERY are passed over.
    FreeDestroyedPainters();
    SkinComponents(form);
    std::vector<TWinControl*> tabOrder;
    form->GetTabOrderList(tabOrder);
    for (TWinControl* control : tabOrder) {
        if (!control->HandleAllocated() || control->Tag() == SkinData->DisableTag()) continue;
        if (control->Perform(WM_SKINQUERY, 0, 0) == 1) continue;
        SkinControl(control, form);
    }
}

// The control's own parent is passed along. Pop-up menus become owner-drawn only when the skin's
// set of controls includes them.
void TWinSkinForm::SkinComponents(TComponent* owner) {
    for (int i = 0; i < owner->ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(owner->Components(i)))
            SkinControl(control, control->Parent());
    if (SkinData->SkinControls().Contains(xcPopupMenu)) SetPopupMenusOwnerDraw(owner, true);
}

void TWinSkinForm::SkinChildren(TWinControl* parent) {
    // Only direct children are visited; SkinControl itself goes deeper for containers such as
    // panels and group boxes.
    for (int i = 0; i < parent->ControlCount(); ++i) SkinControl(parent->Controls(i), parent);
}

void TWinSkinForm::SkinControl(TControl* control, TWinControl*) {
    // The tests below run in order and the first that matches returns. A class that would fit two
    // tests therefore gets the painter of the earlier one.
    const TSkinControlTypes kinds = SkinData->SkinControls();
    auto* windowed = dynamic_cast<TWinControl*>(control);
    // A disabled radio group or check group, found by its lower-case class name, passes DisableTag
    // on to its children. This way they are also passed over when they are visited on their own.
    if (control->Tag() == SkinData->DisableTag()) {
        const AnsiString name = LowerCase(control->ClassName());
        if (windowed && (name.find("radiogroup") != AnsiString::npos || name.find("checkgroup") != AnsiString::npos))
            for (int i = 0; i < windowed->ControlCount(); ++i) windowed->Controls(i)->SetTag(SkinData->DisableTag());
        return;
    }
    // Controls without a parent, or already skinned here or by themselves, are never given a
    // second painter.
    if (!control->Parent() || IsControlSkinned(control)) return;
    // A control whose window can't be created is skipped without an error.
    if (windowed && !windowed->HandleAllocated()) {
        try {
            windowed->HandleNeeded();
        } catch (const Exception&) {
            return;
        }
    }
    const AnsiString className = UpperCase(control->ClassName());
    // The application may supply a painter of its own. When it supplies any component, none of the
    // built-in choices below are made.
    if (SkinData->OnSkinControl()) {
        TComponent* supplied = nullptr;
        SkinData->OnSkinControl()(this, SkinData, Form, control, className, supplied);
        if (supplied) {
            auto* painter = dynamic_cast<TSkinControl*>(supplied);
            // AddPainter is used only as a test. When it reports the painter as new, the entry it
            // just made is taken out again before AttachControl runs. A painter listed already, or
            // a supplied component that isn't a painter, is left as it is.
            if (painter && !AddPainter(painter)) {
                RemovePainter(painter);
                painter->AttachControl(this, SkinData, SharedCanvas.get(), painter->SwapColor);
                if (auto* panel = dynamic_cast<TCustomPanel*>(control)) SkinChildren(panel);
            }
            return;
        }
    }
    // The data-aware combo box paints itself; so do the report designer's pages.
    if (SkinOtherLibrary(className, control) || className == "TDBCOMBOBOXVYN" || className == "TZVREPORTPAGE" ||
        className == "TZVREPORTDESIGNPAGE")
        return;
    auto attach = [this](TSkinControl* painter, bool swapColor) {
        painter->AttachControl(this, SkinData, SharedCanvas.get(), swapColor);
    };
    // Tab painters are used only when the skin has a non-empty tabs picture.
    const bool hasTabs = SkinData->Tabs() && SkinData->Tabs()->Bitmap && !SkinData->Tabs()->Bitmap->Empty();
    if (auto* tabControl = dynamic_cast<TCustomTabControl*>(control); tabControl && kinds.Contains(xcTab) && hasTabs) {
        if (dynamic_cast<TPageControl*>(control)) {
            // The page control's Style is read by name as an enum string. An empty value or
            // "tstabs" gets the tab painter; any other style gets the button-tab painter.
            const AnsiString style = LowerCase(GetEnumPropByName(control, "Style"));
            if (!style.empty() && style != "tstabs") return attach(Make<TSkinTabBtn>(control), false);
            return attach(Make<TSkinTab>(control), false);
        }
        // Tab controls that aren't page controls get the tab painter in mode 2.
        auto* painter = Make<TSkinTab>(control);
        painter->Mode = 2;
        return attach(painter, false);
    }
    if (className == "TTABSET" && kinds.Contains(xcTab) && hasTabs) return attach(Make<TSkinTab31>(control), false);
    if (dynamic_cast<TTabSheet*>(control) && kinds.Contains(xcTab) && hasTabs)
        return attach(Make<TSkinTabSheet>(control), false);
    if (className == "TTABBEDNOTEBOOK" && kinds.Contains(xcTab) && hasTabs) return attach(Make<TSkinTab>(control), false);
    // Another vendor's container panel: only what it holds is painted.
    if (className == "TUQPANEL") {
        if (windowed) SkinChildren(windowed);
        return;
    }
    // When check boxes aren't skinned, a check box does not return here and goes on to the later
    // tests.
    if (dynamic_cast<TCustomCheckBox*>(control)) {
        if (kinds.Contains(xcCheckBox)) return attach(Make<TSkinCheckBox>(control), false);
    }
    if ((className == "TUPDOWN" || className == "TSPINBUTTON") && kinds.Contains(xcSpin))
        return attach(Make<TSkinUpDown>(control), false);
    if (className == "TMEDIAPLAYER" && kinds.Contains(xcButton)) return attach(Make<TSkinMP>(control), false);
    // Each child of the group gets a radio-button painter, owned by that child, without a further
    // check of the skin's set. The group itself gets a group-box painter with colour swapping.
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(control); group && kinds.Contains(xcRadioButton)) {
        for (int i = 0; i < group->ControlCount(); ++i)
            Make<TSkinRadioButton>(group->Controls(i))->AttachControl(this, SkinData, SharedCanvas.get(), false);
        return attach(Make<TSkinGroupBox>(control), true);
    }
    // The navigator gets a box painter, and each of its children then goes through SkinControl in
    // turn.
    if (className == "TDBNAVIGATOR" && windowed && kinds.Contains(xcPanel)) {
        attach(Make<TSkinBox>(control), true);
        for (int i = 0; i < windowed->ControlCount(); ++i) SkinControl(windowed->Controls(i), windowed);
        return;
    }
    // These classes, matched by name, share the image painter. For example, "TQKDBCHECKBOX" sets
    // editorCheck and is painted as kEditorCheckBox, provided check boxes are skinned.
    const bool styledCheck = className == "TVXDBCHECKBOX" || className == "TVXCHECKBOX";
    const bool styledRadio = className == "TVXRADIOBUTTON" || className == "TVXDBRADIOBUTTON";
    const bool editorCheck = className == "TQKCHECKBOX" || className == "TQKDBCHECKBOX";
    if (((styledCheck || editorCheck) && kinds.Contains(xcCheckBox)) || (styledRadio && kinds.Contains(xcRadioButton))) {
        auto* painter = Make<TSkinObjImage>(control);
        painter->Kind = styledCheck  ? TSkinObjImage::kCheckBox
                        : editorCheck ? TSkinObjImage::kEditorCheckBox
                                      : TSkinObjImage::kRadioButton;
        return attach(painter, true);
    }
    // The children are skinned before the group box itself.
    if (auto* box = dynamic_cast<TCustomGroupBox*>(control); box && kinds.Contains(xcPanel)) {
        SkinChildren(box);
        return attach(Make<TSkinGroupBox>(control), false);
    }
    if (dynamic_cast<TRadioButton*>(control) && kinds.Contains(xcRadioButton))
        return attach(Make<TSkinRadioButton>(control), false);
    if (dynamic_cast<TCustomStatusBar*>(control) && kinds.Contains(xcStatusBar))
        return attach(Make<TSkinStatusBar>(control), false);
    // Scroll bars are attached through AttachScrollBarControl rather than AttachControl.
    if (auto* bar = dynamic_cast<TScrollBar*>(control); bar && kinds.Contains(xcScrollbar)) {
        Make<TSkinScControl>(control)->AttachScrollBarControl(bar, SkinData, SharedCanvas.get(), this);
        return;
    }
    if ((className == "TUQCOMBOBOX" || dynamic_cast<TCustomComboBox*>(control)) && kinds.Contains(xcCombo))
        return attach(Make<TSkinComBox>(control), false);
    // A picker in up-down mode, or one of the time kind ("dtkTime" becomes "dtktime"), has no
    // drop-down, so it gets the plain edit painter.
    if (dynamic_cast<TDateTimePicker*>(control) && kinds.Contains(xcEdit)) {
        if (LowerCase(GetEnumPropByName(control, "DateMode")) == "dmupdown" ||
            LowerCase(GetEnumPropByName(control, "Kind")) == "dtktime")
            return attach(Make<TSkinEdit>(control), false);
        return attach(Make<TSkinDateTime>(control), false);
    }
    // The rich edit, and other vendors' memo and rich edit.
    if ((className == "TRICHEDIT" || className == "TQKMEMO" || className == "TQKRICHEDIT") && windowed &&
        kinds.Contains(xcScrollbar)) {
        // These editors get only the scroll-bar painter.
        AttachScroll<TSkinScrollbar>(this, SkinData, SharedCanvas.get(), windowed);
        return;
    }
    if (dynamic_cast<TSpeedButton*>(control)) {
        // A descendant paints its own face (a colour cell, a unit label, a
        // spin arrow): the skin's button would hide it.
        if (kinds.Contains(xcSpeedButton) && control->ClassType() == TSpeedButton::StaticClass())
            Make<TSkinSpeedButton>(control)->AttachGraphicControl(this, SkinData, SharedCanvas.get());
        return;
    }
    // This returns even when bit buttons aren't skinned, so a bit button never reaches the plain
    // button test further down.
    if (dynamic_cast<TBitBtn*>(control)) {
        if (kinds.Contains(xcBitBtn)) attach(Make<TSkinBitButton>(control), false);
        return;
    }
    // The panel's children are skinned first. Then its Transparent property is set by name, and
    // the box painter is attached with colour swapping.
    if (auto* panel = dynamic_cast<TCustomPanel*>(control); panel && kinds.Contains(xcPanel)) {
        SkinChildren(panel);
        SetPropByName(panel, "Transparent", "True");
        return attach(Make<TSkinBox>(control), true);
    }
    if (windowed && kinds.Contains(xcScrollbar)) {
        // Another vendor's tree lists and grid.
        if (className == "TQKTREELIST" || className == "TQKDBTREELIST" || className == "TQKGRID") {
            AttachScroll<TSkinScrollbar>(this, SkinData, SharedCanvas.get(), windowed);
            return;
        }
        // List views get their own scroll painter, which ResetScrollPainter later recognises.
        if (dynamic_cast<TListView*>(control)) {
            AttachScroll<TSkinListView>(this, SkinData, SharedCanvas.get(), windowed);
            return;
        }
        if (dynamic_cast<TCustomMemo*>(control) || dynamic_cast<TCustomGrid*>(control) ||
            IsScrollingControl(windowed)) {
            AttachScroll<TSkinScrollbar>(this, SkinData, SharedCanvas.get(), windowed);
            return;
        }
    }
    if (dynamic_cast<TButton*>(control) && kinds.Contains(xcButton)) return attach(Make<TSkinButton>(control), false);
    // Only edits whose window is larger than their client area are painted. Borderless edits get
    // nothing, but the method still returns.
    if (auto* edit = dynamic_cast<TCustomEdit*>(control); edit && kinds.Contains(xcEdit)) {
        if (HasBorder(edit)) attach(Make<TSkinEdit>(control), false);
        return;
    }
    // Another vendor's edits: with one button they drop down like a combo box.
    if (className == "TUQEDIT" || className == "TUQDBEDIT") {
        // NumButtons is read by name. 1 gives a combo painter, 0 gives an edit painter attached by
        // window handle, and any other count gives nothing.
        const Integer buttons = GetIntPropByName(control, "NumButtons");
        if (buttons == 1 && kinds.Contains(xcCombo))
            attach(Make<TSkinComBox>(control), false);
        else if (buttons == 0 && windowed && kinds.Contains(xcEdit))
            Make<TSkinEdit>(control)->AttachWindow(windowed->Handle(), SkinData, SharedCanvas.get(), this);
        return;
    }
    // Reached only when no earlier test matched. An embedded form gets a box painter, and then the
    // components it owns are skinned.
    if (auto* embedded = dynamic_cast<TCustomForm*>(control)) {
        attach(Make<TSkinBox>(control), true);
        SkinComponents(embedded);
    }
}

bool TWinSkinForm::SkinOtherLibrary(const AnsiString& className, TControl* control) {
    // A class missing from the skin's map returns false, so SkinControl goes on with its own
    // choices.
    const AnsiString* listed = SkinData->OtherLibraryKind(className);
    if (!listed) return false;
    const AnsiString kind = *listed;
    const TSkinControlTypes kinds = SkinData->SkinControls();
    auto attach = [this](TSkinControl* painter, bool swapColor) {
        painter->AttachControl(this, SkinData, SharedCanvas.get(), swapColor);
    };
    auto* windowed = dynamic_cast<TWinControl*>(control);
    // Every listed class returns true, including "nil" and kinds whose control type the skin
    // leaves out. For those classes, SkinControl's built-in choices are never tried.
    if (kind == "nil") return true;
    if ((kind == "combobox" || kind == "comboboxex") && kinds.Contains(xcCombo)) {
        auto* painter = Make<TSkinComBox>(control);
        // The same painter serves both kinds; Extended tells them apart.
        painter->Extended = kind == "comboboxex";
        attach(painter, false);
    } else if (kind == "edit" && kinds.Contains(xcEdit)) {
        // As with the built-in edits, only a windowed control with a border gets the edit painter.
        if (windowed && HasBorder(windowed)) attach(Make<TSkinEdit>(control), false);
    } else if (kind == "trackbar" && kinds.Contains(xcButton)) {
        SetPropByName(control, "Transparent", "True");
        attach(Make<TSkinTrackBar>(control), false);
    } else if (kind == "datetimepicker" && kinds.Contains(xcCombo)) {
        attach(Make<TSkinDateTime>(control), false);
    } else if (kind == "tab" && kinds.Contains(xcTab) && SkinData->Tabs()) {
        attach(Make<TSkinTab>(control), false);
    } else if (kind == "bavpagecontrol" && kinds.Contains(xcTab)) {
        auto* painter = Make<TSkinBavPage>(control);
        painter->Kind = TSkinBavPage::kTabBackgrounds;
        attach(painter, true);
    } else if (kind == "progress" && kinds.Contains(xcProgress)) {
        attach(Make<TSkinProgress>(control), false);
    } else if ((kind == "scrollbar" || kind == "singlescrollbar") && windowed && kinds.Contains(xcScrollbar)) {
        // "singlescrollbar" passes mode 1. Only "scrollbar" goes on to skin the control's
        // children.
        AttachScroll<TSkinScrollbar>(this, SkinData, SharedCanvas.get(), windowed, kind == "singlescrollbar" ? 1 : 0);
        if (kind == "scrollbar") SkinChildren(windowed);
    } else if (kind == "embedscrollbar" && windowed && kinds.Contains(xcScrollbar)) {
        // The control itself gets no painter. Its direct windowed children that are scroll bars or
        // scrolling controls get one each.
        for (int i = 0; i < windowed->ControlCount(); ++i) {
            auto* child = dynamic_cast<TWinControl*>(windowed->Controls(i));
            if (!child) continue;
            if (auto* bar = dynamic_cast<TScrollBar*>(child))
                Make<TSkinScControl>(child)->AttachScrollBarControl(bar, SkinData, SharedCanvas.get(), this);
            else if (IsScrollingControl(child))
                AttachScroll<TSkinScrollbar>(this, SkinData, SharedCanvas.get(), child);
        }
    } else if (kind == "radiobutton" && kinds.Contains(xcRadioButton)) {
        attach(Make<TSkinRadioButton>(control), false);
    } else if (kind == "checkbox" && kinds.Contains(xcCheckBox)) {
        attach(Make<TSkinCheckBox>(control), false);
    } else if (kind == "panel" && kinds.Contains(xcPanel)) {
        SetPropByName(control, "Transparent", "True");
        attach(Make<TSkinBox>(control), true);
    } else if (kind == "button" && kinds.Contains(xcButton)) {
        attach(Make<TSkinButton>(control), false);
    } else if (kind == "bitbtn" && kinds.Contains(xcButton)) {
        // The button library's plain button can be a drop-down button.
        if (className == "TUQBUTTON" && GetEnumPropByName(control, "Kind") == "ubkDropDown")
            attach(Make<TSkinMenuButton>(control), false);
        else
            attach(Make<TSkinBitButton>(control), false);
    } else if (kind == "mediaplayer" && kinds.Contains(xcButton)) {
        attach(Make<TSkinMP>(control), false);
    } else if (kind == "menubtn" && kinds.Contains(xcButton)) {
        attach(Make<TSkinMenuButton>(control), false);
    } else if (kind == "pngbitbtn" && kinds.Contains(xcButton)) {
        auto* painter = Make<TSkinBitButton>(control);
        painter->GraphicPropName = "PngImage";
        attach(painter, false);
    } else if ((kind == "speedbutton" && kinds.Contains(xcSpeedButton)) || (kind == "pngspeedbutton" && kinds.Contains(xcButton))) {
        // Both speed-button kinds attach as graphic controls. The PNG variant draws from the
        // PngImage property.
        auto* painter = Make<TSkinSpeedButton>(control);
        if (kind == "pngspeedbutton") painter->GraphicPropName = "PngImage";
        painter->AttachGraphicControl(this, SkinData, SharedCanvas.get());
    } else if (kind == "container" && windowed) {
        SkinChildren(windowed);
    } else if (kind == "groupbox" && kinds.Contains(xcGroupBox)) {
        attach(Make<TSkinGroupBox>(control), true);
    } else if ((kind == "radiogroup" && kinds.Contains(xcGroupBox)) || (kind == "checkgroup" && kinds.Contains(xcPanel))) {
        // Children are painted only when radio buttons are skinned as well. The group's own
        // painter needs xcGroupBox, so a check group allowed only by xcPanel gets painted children
        // and no group painter.
        if (windowed && kinds.Contains(xcRadioButton))
            for (int i = 0; i < windowed->ControlCount(); ++i) {
                TControl* child = windowed->Controls(i);
                // The styled library's own buttons take the skin's glyphs.
                if (UpperCase(child->ClassName()).find("TVX") != AnsiString::npos) {
                    auto* painter = Make<TSkinObjImage>(child);
                    painter->Kind = kind == "radiogroup" ? TSkinObjImage::kRadioButton : TSkinObjImage::kCheckBox;
                    painter->AttachControl(this, SkinData, SharedCanvas.get(), true);
                    continue;
                }
                TSkinControl* painter = kind == "radiogroup" ? static_cast<TSkinControl*>(Make<TSkinRadioButton>(child))
                                                             : Make<TSkinCheckBox>(child);
                painter->AttachControl(this, SkinData, SharedCanvas.get(), false);
            }
        if (kinds.Contains(xcGroupBox)) attach(Make<TSkinGroupBox>(control), true);
    }
    return true;
}

// ---- raw windows ----

void TWinSkinForm::SkinChildWindows(HWND window) {
    // Walks the direct children in z-order, from the topmost down. Windows without WS_CHILD are
    // skipped.
    for (HWND child = GetTopWindow(window); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLong(child, GWL_STYLE) & WS_CHILD) SkinChildWindow(child);
}

void TWinSkinForm::SkinChildWindow(HWND window) {
    // Null windows, and windows that already have a painter, are left alone. Painters made here
    // are owned by this form skin.
    if (!window || FindPainter(window)) return;
    const AnsiString name = WindowClassLower(window);
    const LONG style = GetWindowLong(window, GWL_STYLE);
    const TSkinControlTypes kinds = SkinData->SkinControls();
    TSkinControl* painter = nullptr;
    if (name == "button") {
        // Classified by the button type, the style's low four bits.
        switch (style & BS_TYPEMASK) {
        // Owner-drawn buttons and group boxes get no painter.
        case BS_OWNERDRAW:
        case BS_GROUPBOX: break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            if (kinds.Contains(xcCheckBox)) painter = Make<TSkinCheckBox>(this);
            break;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            if (kinds.Contains(xcRadioButton)) painter = Make<TSkinRadioButton>(this);
            break;
        default:
            // Push buttons and the other remaining types get the button painter, except buttons
            // showing a bitmap.
            if (!(style & BS_BITMAP) && kinds.Contains(xcButton)) painter = Make<TSkinButton>(this);
            break;
        }
    } else if (name == "combobox") {
        // The low two style bits hold the combo box type. Simple combo boxes are left alone.
        if (kinds.Contains(xcCombo) && (style & 3) != CBS_SIMPLE) painter = Make<TSkinComBox>(this);
    } else if (name == "comboboxex32") {
        // The painter goes on the extended combo box's topmost child window, not on the outer
        // window.
        HWND combo = GetTopWindow(window);
        if (kinds.Contains(xcCombo) && combo) {
            Make<TSkinComBox>(this)->AttachWindow(combo, SkinData, SharedCanvas.get(), this);
            return;
        }
    } else if (name == "systreeview32") {
        // Tree views get no painter.
        return;
    } else if (name == "scrollbar" && !(style & WS_TABSTOP)) {
        painter = Make<TSkinSizer>(this);
    } else if (name == "#32770" && !(style & WS_TABSTOP)) {
        // Dialog-class windows have their children skinned before they get a box painter
        // themselves.
        SkinChildWindows(window);
        painter = Make<TSkinBoxH>(this);
    } else if (name == "tpanel" || name == kOtherPanelClass || name == kOtherCaptionPanelClass) {
        SkinChildWindows(window);
        if (TControl* control = ControlOfWindow(window)) control->SetColor(SkinData->Colour(TSkinData::kButtonFaceIndex));
    } else if (name == kSilentPanelClass) {
        if (TControl* control = ControlOfWindow(window)) control->SetColor(SkinData->Colour(TSkinData::kButtonFaceIndex));
    } else if (name == "tcheckbox" && kinds.Contains(xcCheckBox)) {
        painter = Make<TSkinCheckBox>(this);
    } else if (name == "tbutton" && kinds.Contains(xcButton)) {
        painter = Make<TSkinButton>(this);
    } else if (name == "tcombobox" && kinds.Contains(xcCombo)) {
        painter = Make<TSkinComBox>(this);
    } else if (name == "tprogressbar") {
        painter = Make<TSkinProgress>(this);
    } else if (name == "systabcontrol32" && kinds.Contains(xcTab) && !(style & 0x2000)) {
        painter = Make<TSkinTab>(this);
    } else if (name == "toolbarwindow32") {
        painter = Make<TSkinBoxH>(this);
    } else if (name == "edit" && kinds.Contains(xcEdit)) {
        painter = Make<TSkinEdit>(this);
    }
    // Windows that matched nothing, or whose control type the skin leaves out, end here with no
    // painter.
    if (painter) painter->AttachWindow(window, SkinData, SharedCanvas.get(), this);
}

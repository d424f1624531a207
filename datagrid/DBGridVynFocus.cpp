// The grid taking and losing the focus: the input method of the current
// column, the repaint of the selection that shows whether the grid is
// focused, the pending sort request and the filter row's editor.
#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynFilterEdit.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"

bool TCustomDBGridVyn::IsOwnEditorWindow(HWND window) const {
    TInplaceEdit* editor = InplaceEditor();
    return editor && editor->HandleAllocated() && window == editor->Handle();
}

void TCustomDBGridVyn::CheckSelectionActive() {
    if (HandleAllocated() && GridOrEditorFocused() != paintedFocused_) InvalidateSelection();
}

void TCustomDBGridVyn::WMSetFocusVyn(TMessage& Message) {
    const HWND losing = static_cast<HWND>(Message.WParam);
    if (!IsOwnEditorWindow(losing)) ApplyIme();
    if (options_.Contains(dgRowSelect)) InvalidateGridRect(TCustomGrid::Selection());
    WMSetFocus(Message);
    // The filter row keeps the focus in its editor while it is edited; the
    // focus taken from that editor to the grid (the application's SetFocus
    // or ActiveControl, a tool button's handler ending) ends filter editing,
    // as a press outside the row does: keys typed next go to the grid's
    // cells, and no filter editor may stay shown for them.
    TInplaceFilterEditVyn* filterEditor = FilterEditor();
    const bool fromFilterEditor = filterEditor && filterEditor->HandleAllocated() && losing == filterEditor->Handle();
    if (filterRowEditing_ && fromFilterEditor && IsWindowVisible(filterEditor->Handle()))
        StopFilterEdit();
    else if (filterRowEditing_ && filterEditor && !fromFilterEditor && filterEditor->CanFocus())
        filterEditor->SetFocus();
    CheckSelectionActive();
}

void TCustomDBGridVyn::WMKillFocusVyn(TMessage& Message) {
    const bool toOwnEditor = IsOwnEditorWindow(static_cast<HWND>(Message.WParam));
    if (pendingSortMarking_ && !toOwnEditor) {
        pendingSortMarking_ = false;
        RequestSorting();
    }
    if (options_.Contains(dgRowSelect)) InvalidateGridRect(TCustomGrid::Selection());
    // Leaving the grid gives the input method and the keyboard back to the screen's defaults.
    TakeScreenInputMethod(this);
    WMKillFocus(Message);
    if (SysLocale.FarEast && !toOwnEditor) ActivateKeyboardLayout(Screen->DefaultKbLayout(), KLF_ACTIVATE);
    CheckSelectionActive();
}

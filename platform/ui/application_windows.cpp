// The application's windows: its handle and icon, its activation, the
// stay-on-top marks it takes away while a dialog shows, the task windows
// a modal window disables, and help through the shell.
#include <algorithm>

#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/ui/graphic.h"
#include "platform/win/shellapi.h"

// Holds the application's window-level state beyond the message loop: an adopted handle, the icon,
// the foreground flag that fires OnActivate and OnDeactivate, help opened through the shell, and
// the windows a dialog or modal window pushes aside. NormalizeTopMosts and RestoreTopMosts nest by
// a counter: the outermost call lowers every visible stay-on-top window, and the matching last
// restore raises them again and clears the list. Each DisableTaskWindows list is pushed onto a
// process-wide stack until EnableTaskWindows removes and frees it, and TaskWindowDisabled and
// TaskWindowMadeAgain search every list still on it. SetHandle takes a handle only while the
// application has made none of its own.
void TApplication::SetHandle(HWND v) {
    if (!handleCreated_) handle_ = v;
}

void TApplication::SetIcon(TIcon* v) { icon_->Assign(v); }

bool TApplication::Active() const { return FindControl(GetActiveWindow()) != nullptr; }

void TApplication::ForegroundChanged(bool active) {
    // Only a change of state fires a handler, so a repeated report of the same state does nothing.
    if (foreground_ == int(active)) return;
    foreground_ = int(active);
    if (active) {
        onActivate_(this);
    } else {
        // The hint goes before OnDeactivate runs, so no hint stays up over another program.
        CancelHint();
        onDeactivate_(this);
    }
}

void TApplication::BringToFront() {
    if (mainForm_) mainForm_->BringToFront();
}

void TApplication::Minimize() {
    if (mainForm_) mainForm_->SetWindowState(wsMinimized);
}

void TApplication::Restore() {
    if (mainForm_ && mainForm_->WindowState() == wsMinimized) mainForm_->SetWindowState(wsNormal);
}

// ---- stay-on-top marks --------------------------------------------------------------

void TApplication::NormalizeTopMosts() { NormalizeTopMosts(false); }

void TApplication::NormalizeAllTopMosts() { NormalizeTopMosts(true); }

void TApplication::NormalizeTopMosts(bool includeMain) {
    // Nested calls only count: with two dialogs open, the first call takes the level from 0 to 1
    // and lowers the windows, the second takes it from 1 to 2 and returns, and RestoreTopMosts
    // must be called once for each.
    if (topMostLevel_++ > 0) return;
    const HWND mainWindow = mainForm_ && mainForm_->HandleAllocated() ? mainForm_->Handle() : 0;
    // Without includeMain, a stay-on-top main form is left out of the list and keeps its mark.
    EnumWindows([&](HWND window, LPARAM) {
        if (IsWindowVisible(window) && (GetWindowLong(window, GWL_EXSTYLE) & WS_EX_TOPMOST) &&
            (includeMain || window != mainWindow))
            topMostList_.push_back(window);
        return TRUE;
    }, 0);
    for (HWND window : topMostList_)
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TApplication::RestoreTopMosts() {
    // A restore with no normalize before it does nothing; otherwise only the call that brings the
    // level back to 0 raises the windows.
    if (topMostLevel_ == 0 || --topMostLevel_ > 0) return;
    for (HWND window : topMostList_)
        if (IsWindow(window))
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    topMostList_.clear();
}

// ---- help ---------------------------------------------------------------------------

AnsiString TApplication::CurrentHelpFile() const {
    // The active form's own help file comes before the application's.
    if (const TCustomForm* form = Screen->ActiveCustomForm(); form && !form->HelpFile().empty())
        return form->HelpFile();
    return helpFile_;
}

bool TApplication::HelpCommand(int command, int data) {
    switch (command) {
    // The context number goes to the viewer as text; context 42 opens the file with "-mapid 42".
    case HELP_CONTEXT: return OpenHelp("-mapid " + IntToStr(data));
    case HELP_CONTENTS: return OpenHelp(AnsiString());
    // Nothing is closed here: the answer only tells whether a help file is set.
    case HELP_QUIT: return !CurrentHelpFile().empty();
    default: return false;
    }
}

bool TApplication::HelpContext(int context) { return HelpCommand(HELP_CONTEXT, context); }

// The jump's topic goes to the viewer as text: a command's data is an
// integer here and cannot carry it.
bool TApplication::HelpJump(const AnsiString& jumpId) { return OpenHelp("-topic " + jumpId); }

bool TApplication::OpenHelp(const AnsiString& parameters) {
    const AnsiString file = CurrentHelpFile();
    if (file.empty()) return false;
    // ShellExecute reports success with a value above 32.
    return ShellExecute(0, "open", file.c_str(), parameters.empty() ? nullptr : parameters.c_str(), nullptr,
                        SW_SHOWNORMAL) > 32;
}

// ---- forms of a control, task windows ---------------------------------------------------

TCustomForm* GetParentForm(TControl* control) { return control ? control->GetParentForm() : nullptr; }

TCustomForm* ValidParentForm(TControl* control) {
    TCustomForm* form = GetParentForm(control);
    // A null control gives an empty name in the message.
    if (!form) throw EInvalidOperation("Control '" + (control ? control->Name() : AnsiString()) + "' has no parent window");
    return form;
}

namespace {

// The lists of the modal windows running now, the innermost last.
std::vector<TTaskWindowList*>& RunningTaskWindowLists() {
    static std::vector<TTaskWindowList*> lists;
    return lists;
}

}  // namespace

TTaskWindowList* DisableTaskWindows(HWND activeWindow) {
    auto* list = new TTaskWindowList;
    EnumWindows([&](HWND window, LPARAM) {
        // The active window, hidden windows and windows already disabled are left out, so enabling
        // the list later turns on only what this call turned off.
        if (window != activeWindow && IsWindowVisible(window) && IsWindowEnabled(window)) list->windows.push_back(window);
        return TRUE;
    }, 0);
    for (HWND window : list->windows) EnableWindow(window, FALSE);
    RunningTaskWindowLists().push_back(list);
    return list;
}

void EnableTaskWindows(TTaskWindowList* list) {
    if (!list) return;
    auto& running = RunningTaskWindowLists();
    // The list leaves the stack wherever it sits, not only from the top.
    running.erase(std::remove(running.begin(), running.end(), list), running.end());
    for (HWND window : list->windows)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    delete list;
}

bool TaskWindowDisabled(HWND window) {
    for (const TTaskWindowList* list : RunningTaskWindowLists())
        if (std::find(list->windows.begin(), list->windows.end(), window) != list->windows.end()) return true;
    return false;
}

// A window made again under a new handle takes the old handle's place in every list that holds it
// and is disabled again, so the enable at the end of the modal run turns it back on.
void TaskWindowMadeAgain(HWND before, HWND now) {
    bool held = false;
    for (TTaskWindowList* list : RunningTaskWindowLists())
        for (HWND& window : list->windows)
            if (window == before) {
                window = now;
                held = true;
            }
    if (held) EnableWindow(now, FALSE);
}

bool ForegroundTask() { return FindControl(GetForegroundWindow()) != nullptr; }

// What the standard controls share, and the registration of their classes.
#include "platform/win/controls/common.h"

#include <cmath>

#include "platform/win/userinput.h"
#include "platform/win/window_internal.h"

namespace ctl {

void RegisterControlClass(const char* name, WNDPROC procedure, UINT style, HBRUSH background,
                          std::uintptr_t cursor) {
    WNDCLASS wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = procedure;
    // The single LONG_PTR of extra window bytes is slot 0, where ControlProcedure keeps the
    // pointer to the window's control object.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hCursor = LoadCursor(0, cursor);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

namespace {
constexpr const char* notifyTargetProperty = "ctl.NotifyTarget";
}

HWND NotifyTarget(HWND control) {
    const HANDLE target = GetProp(control, notifyTargetProperty);
    // Without the property, set only by SetNotifyTarget, notifications go to the parent window.
    return target ? HWND(target) : GetParent(control);
}

void SetNotifyTarget(HWND control, HWND target) { SetProp(control, notifyTargetProperty, HANDLE(target)); }

void NotifyCommand(HWND control, UINT code) {
    const HWND parent = NotifyTarget(control);
    // The control id goes in the low word of wParam and the notification code in the high word; a
    // control with no target sends nothing.
    if (parent) SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), int(code)), LPARAM(control));
}

bool FocusForPress(HWND control) {
    SetFocus(control);
    const HWND focus = GetFocus();
    // SetFocus can run other windows' handlers that move the focus elsewhere, so success is judged
    // afterwards: the control itself or one of its child windows must hold the focus.
    return focus == control || IsChild(control, focus);
}

LRESULT NotifyParent(HWND control, NMHDR& header, UINT code) {
    header.hwndFrom = control;
    header.idFrom = UINT_PTR(GetDlgCtrlID(control));
    header.code = code;
    const HWND parent = NotifyTarget(control);
    // The header is filled even when there is no target, and the answer is then 0.
    return parent ? SendMessage(parent, WM_NOTIFY, header.idFrom, LPARAM(&header)) : 0;
}

void ParentDrawItem(HWND control, UINT controlType, UINT itemID, UINT itemState, HDC dc, const RECT& box,
                    ULONG_PTR itemData) {
    DRAWITEMSTRUCT item;
    item.CtlType = controlType;
    item.CtlID = UINT(GetDlgCtrlID(control));
    item.itemID = itemID;
    // Items are always requested whole, never as a focus or selection change only.
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = itemState;
    item.hwndItem = control;
    item.hDC = dc;
    item.rcItem = box;
    item.itemData = itemData;
    // This goes to NotifyTarget rather than the parent, so a pop-up part's items are drawn by the
    // control that owns it.
    SendMessage(NotifyTarget(control), WM_DRAWITEM, item.CtlID, LPARAM(&item));
}

void DateRange::Set(DWORD flags, const SYSTEMTIME* range, bool wholeDays) {
    // A null range clears the flags, so neither end is stored and Get later fills nothing.
    flags_ = range ? flags : 0;
    const auto end = [&](const SYSTEMTIME& time) {
        const TDateTime date = SystemTimeToDateTime(time);
        // Flooring drops the time of day: 45000.75 becomes 45000, midnight of that day.
        return wholeDays ? std::floor(date) : date;
    };
    if (flags_ & GDTR_MIN) minimum_ = end(range[0]);
    if (flags_ & GDTR_MAX) maximum_ = end(range[1]);
}

DWORD DateRange::Get(SYSTEMTIME* range) const {
    if (range && (flags_ & GDTR_MIN)) DateTimeToSystemTime(minimum_, range[0]);
    if (range && (flags_ & GDTR_MAX)) DateTimeToSystemTime(maximum_, range[1]);
    return flags_;
}

TDateTime DateRange::Clamped(TDateTime date) const {
    // The minimum is tested first, so a date below it returns the minimum without looking at the
    // maximum.
    if ((flags_ & GDTR_MIN) && date < minimum_) return minimum_;
    if ((flags_ & GDTR_MAX) && date > maximum_) return maximum_;
    return date;
}

int ControlFont::TextHeight(int* averageWidth) const {
    // Set resets height_ to -1, so a new font is measured on its first use and its metrics are
    // cached until the next Set.
    if (height_ < 0) {
        const MeasuringDC measuring(ForDrawing());
        TEXTMETRICA metrics;
        GetTextMetrics(measuring.dc(), &metrics);
        height_ = metrics.tmHeight;
        averageWidth_ = metrics.tmAveCharWidth;
    }
    if (averageWidth) *averageWidth = averageWidth_;
    return height_;
}

HBRUSH ControlBrush(HWND control, HDC dc, UINT ctlColorMessage) {
    const HWND parent = GetParent(control);
    const LRESULT brush = parent ? SendMessage(parent, ctlColorMessage, WPARAM(dc), LPARAM(control)) : 0;
    // A zero brush from the parent, or no parent at all, falls back to the default brush
    // DefWindowProc gives for this message.
    return brush ? HBRUSH(brush) : HBRUSH(DefWindowProc(control, ctlColorMessage, WPARAM(dc), LPARAM(control)));
}

int TextWidth(HDC dc, const char* text, std::size_t length) {
    if (length == 0) return 0;
    SIZE size{};
    GetTextExtentPoint32(dc, text, int(length), &size);
    return size.cx;
}

void OwnScrollBar::Keep(HWND window, int total, int page, int position) {
    // An unchanged total, page and position skips SetScrollInfo, so calling this on every paint
    // costs nothing and causes no flicker.
    if (total == total_ && page == page_ && position == position_) return;
    total_ = total, page_ = page, position_ = position;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The scroll range is inclusive, so 100 units give 0..99; a total of 0 or less gives 0..0.
    info.nMax = std::max(0, total - 1);
    info.nPage = UINT(std::max(0, page));
    info.nPos = position;
    SetScrollInfo(window, bar_, &info, TRUE);
}

int OwnScrollBar::Requested(HWND window, WPARAM request, int line, int current) const {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(window, bar_, &info)) return current;
    // A page of at least 1 makes page requests move even while nPage is 0.
    const int page = std::max(1, int(info.nPage));
    switch (LOWORD(request)) {
    case SB_LINEUP: return current - line;
    case SB_LINEDOWN: return current + line;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return info.nTrackPos;
    case SB_TOP: return info.nMin;
    case SB_BOTTOM: return info.nMax;
    default: return current;
    }
}

RECT ClientRect(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return r;
}

PaintScope::PaintScope(HWND window, WPARAM dcFromMessage)
    : window_(window), dc_(HDC(dcFromMessage)), own_(dcFromMessage == 0) {
    // A zero wParam means an ordinary WM_PAINT, handled with BeginPaint and EndPaint; a DC that
    // arrived with the message belongs to its sender and is not ended here.
    if (own_) dc_ = BeginPaint(window, &paint_);
}

PaintScope::~PaintScope() {
    if (own_) EndPaint(window_, &paint_);
}

}  // namespace ctl

void InitCommonControls() { ws::RegisterControlClasses(); }

bool ws::RegisterControlClasses() {
    static bool registered = false;
    // The static flag makes later calls return false without registering the classes again.
    if (registered) return false;
    registered = true;
    ctl::RegisterButtonClass();
    ctl::RegisterEditClass();
    ctl::RegisterListBoxClasses();
    ctl::RegisterComboBoxClass();
    ctl::RegisterTabControlClass();
    ctl::RegisterHeaderClass();
    ctl::RegisterListViewClass();
    ctl::RegisterMonthCalendarClass();
    ctl::RegisterDateTimePickerClass();
    ctl::RegisterToolTipClass();
    ctl::RegisterProgressBarClass();
    ctl::RegisterTrackBarClass();
    ctl::RegisterUpDownClass();
    ctl::RegisterStatusBarClass();
    ctl::RegisterTreeViewClass();
    return true;
}

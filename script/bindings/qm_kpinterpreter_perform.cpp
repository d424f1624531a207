/*
 * Lets a script send a window message with Msg, WParam and LParam taken from its call arguments,
 * and only for messages whose parameters a script value can supply. Each message is checked
 * against two fixed lists: one for messages that take only numbers, and one for messages whose
 * LParam is text the window reads. SendFromScript does the checking and converting and leaves the
 * delivery to a callback. PerformFromScript is the case where that callback is a control's
 * Perform. Any message outside both lists, or a text message given a non-string LParam, raises
 * EInvalidOperation.
 */
#include "script/bindings/qm_kpinterpreter_perform.h"

#include <algorithm>
#include <iterator>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/controls.h"
#include "platform/win/commctrl.h"
#include "script/qm_kpinterpreter_bindargs.h"

namespace {

using namespace bindargs;

// Keys, the pointer, scrolling, the clipboard, and the edit, list, combo
// box and button messages that take and answer numbers only.
constexpr UINT numberMessages[] = {
    WM_NULL, WM_ENABLE, WM_SETREDRAW, WM_CLOSE, WM_GETTEXTLENGTH, WM_CANCELMODE, WM_UNDO, WM_CUT, WM_COPY,
    WM_PASTE, WM_CLEAR, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, WM_SYSCOMMAND,
    WM_HSCROLL, WM_VSCROLL, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
    WM_RBUTTONUP, WM_MOUSEWHEEL, EM_SETSEL, EM_SCROLLCARET, EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH,
    EM_LINEFROMCHAR, EM_LINESCROLL, EM_CANUNDO, EM_UNDO, EM_EMPTYUNDOBUFFER, EM_SETREADONLY, EM_LIMITTEXT,
    EM_SETLIMITTEXT, EM_GETLIMITTEXT, EM_GETMODIFY, EM_SETMODIFY, EM_GETFIRSTVISIBLELINE, EM_SETPASSWORDCHAR,
    LB_GETCOUNT, LB_GETCURSEL, LB_SETCURSEL, LB_GETTOPINDEX, LB_SETTOPINDEX, LB_RESETCONTENT, LB_DELETESTRING,
    LB_GETSEL, LB_SETSEL, LB_GETTEXTLEN, LB_GETITEMHEIGHT, LB_SETITEMHEIGHT, LB_GETSELCOUNT, LB_GETCARETINDEX,
    LB_SETCARETINDEX, CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL, CB_SHOWDROPDOWN, CB_GETDROPPEDSTATE,
    CB_RESETCONTENT, CB_DELETESTRING, CB_GETLBTEXTLEN, CB_LIMITTEXT, CB_SETEDITSEL, CB_GETITEMHEIGHT,
    CB_SETITEMHEIGHT, CB_SETDROPPEDWIDTH, CB_GETDROPPEDWIDTH, CB_GETTOPINDEX, CB_SETTOPINDEX, BM_GETCHECK,
    BM_SETCHECK, BM_CLICK, BM_GETSTATE, BM_SETSTATE, CM_ENABLEDCHANGED, CM_VISIBLECHANGED, CM_TEXTCHANGED,
    CM_FONTCHANGED, CM_COLORCHANGED, CM_RECREATEWND, CM_SHOWINGCHANGED};

// Messages whose LParam is a text the window reads.
constexpr UINT textMessages[] = {WM_SETTEXT,      EM_REPLACESEL,      LB_ADDSTRING,    LB_INSERTSTRING,
                                  LB_FINDSTRING,   LB_FINDSTRINGEXACT, LB_SELECTSTRING, CB_ADDSTRING,
                                  CB_INSERTSTRING, CB_FINDSTRING,      CB_FINDSTRINGEXACT, CB_SELECTSTRING};

// Linear search of a fixed list; the template deduces N from the array, so both lists share one
// helper.
template <std::size_t N>
bool Among(const UINT (&messages)[N], UINT message) {
    return std::find(std::begin(messages), std::end(messages), message) != std::end(messages);
}

}  // namespace

// Reads Msg at `first`, WParam at `first + 1` and LParam at `first + 2`; WParam is read as an
// integer before the message is classified.
Integer SendFromScript(TKpInterpreterArgs& f, int first, const std::function<LRESULT(UINT, WPARAM, LPARAM)>& send) {
    const UINT message = HandleArg(f, first);
    const WPARAM wParam = WPARAM(IntArg(f, first + 1));
    // For number messages the script's integer becomes LParam unchanged, and the callback's
    // LRESULT comes back as Integer.
    if (Among(numberMessages, message)) return Integer(send(message, wParam, LPARAM(IntArg(f, first + 2))));
    // A text message is accepted only when the LParam argument is already a string; a number there
    // falls through to the exception.
    if (Among(textMessages, message) && VarIsStr(Arg(f, first + 2))) {
        // The string is kept in a named local, so the pointer from c_str stays valid until send
        // returns.
        const AnsiString text = StrArg(f, first + 2);
        return Integer(send(message, wParam, LPARAM(text.c_str())));
    }
    // The message is shown as four hex digits, so message 13 appears as $000D. The suffix says
    // which rule refused it.
    throw EInvalidOperation("A script cannot send message $" + IntToHex(Integer(message), 4) +
                            (Among(textMessages, message) ? ": its LParam is a text" : ": its parameters are addresses"));
}

// Calls SendFromScript with the arguments at index 0. The lambda captures the control pointer by
// value and forwards each triple to its Perform.
Integer PerformFromScript(TControl* control, TKpInterpreterArgs& f) {
    return SendFromScript(f, 0, [control](UINT message, WPARAM wParam, LPARAM lParam) {
        return control->Perform(message, wParam, lParam);
    });
}

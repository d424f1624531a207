/*
 * Sets the hover flag from the mouse enter and leave messages, and repaints when that flag or the
 * themed switch changes.
 */
#include "stringgrid/editors/BavHoverButton.h"

#include "platform/ui/controls.h"

void TBavHoverButton::SetIsWinXP(bool v) {
    isWinXP_ = v;
    Invalidate();
}

void TBavHoverButton::WndProc(TMessage& message) {
    if (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE) {
        mouseInButton_ = message.Msg == CM_MOUSEENTER;
        Invalidate();
    }
    TSpeedButton::WndProc(message);
}

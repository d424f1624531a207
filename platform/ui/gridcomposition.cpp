// Completing a grid's composition through the platform's input method.
#include "platform/ui/gridcomposition.h"

#include "platform/ui/grids.h"
#include "platform/win/imenotify.h"
#include "platform/win/msgqueue.h"

// The completed text's characters are posted to the window composing, as
// the platform's default handling types a result: they are handed out here,
// so they are in the editor (or open it) before the caller goes on.
bool CompleteComposition(TWinControl* composing) {
    return composing && composing->HandleAllocated() && CompleteComposition(composing->Handle());
}

bool CompleteComposition(HWND window) {
    const HIMC context = ImmGetContext(window);
    const bool completed = ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    ImmReleaseContext(window, context);
    MSG msg;
    while (completed && PeekMessage(&msg, window, WM_CHAR, WM_CHAR, PM_REMOVE))
        DispatchMessage(&msg);
    return completed;
}

void CompleteGridComposition(TCustomGrid* grid) {
    if (!CompleteComposition(grid->InplaceEditor()))
        CompleteComposition(grid);
}

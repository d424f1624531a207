// The program telling the input method what to do with its composition.
#pragma once

#include "platform/win/userinput.h"

constexpr DWORD NI_COMPOSITIONSTR = 0x15, CPS_COMPLETE = 0x1;
// NI_COMPOSITIONSTR with CPS_COMPLETE: the composition the context's window
// holds becomes its result now, as when the focus leaves it: the window is
// sent WM_IME_COMPOSITION with GCS_RESULTSTR and WM_IME_ENDCOMPOSITION
// before the call returns, and the input method forgets what it composed.
// FALSE when the window holds no composition (or for another action).
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
// The composition begun in `window` is completed into it, as the input
// method completes one when the focus moves: its characters are typed there
// before the call returns. False when the window composes nothing.
bool CompleteComposition(HWND window);

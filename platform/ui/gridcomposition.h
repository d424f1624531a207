// An input method's composition belongs to the window (the cell) it began
// in: what keeps that window's text completes it there first, as the
// platform completes a composition when the focus moves (a grid before
// anything moves its editor or the cell, a form before it closes, an edit
// before its field takes its text).
#pragma once

#include "platform/win/imenotify.h"

class TCustomGrid;
class TWinControl;

// The composition `composing` holds is completed into it: its characters
// are typed there before the call returns. False when it composes nothing.
bool CompleteComposition(TWinControl* composing);
// The composition of the grid's editor, or of the grid itself on a cell
// with no editor open (whose first character then opens the editor there).
void CompleteGridComposition(TCustomGrid* grid);

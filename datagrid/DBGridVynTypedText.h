// Text typed into a grid's cell leaves its editor one way: stored into its
// own record and field. Only the clerk's Escape or the application's cancel
// give it up. Any other end of a typed text is a loss of the clerk's work;
// it is reported here, where the tests make it a failure on every road.
#pragma once

class TCustomDBGridVyn;

using TTypedTextLostHandler = void (*)(const char* how);

// Installs the handler told of a lost typed text (nullptr: none).
void SetTypedTextLostHandler(TTypedTextLostHandler handler);
// Tells the handler that typed text was dropped, and how.
void ReportTypedTextLost(const char* how);

// What the input method composes in the grid's current cell belongs to that
// cell: it is typed there now, while the cell can take it (the data link
// active, no layout pass running); otherwise the composition stays open and
// its commit comes to the cell once it can.
void CompleteCellComposition(TCustomDBGridVyn* grid);

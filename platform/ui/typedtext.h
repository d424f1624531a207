// Text typed into a grid's cell leaves its editor one way: stored into its
// own cell (its record and field) through the cell's validation. Only the
// clerk's Escape or the application's cancel give it up. Any other end of a
// typed text is a loss of the clerk's work; it is reported here, where the
// tests make it a failure on every road.
#pragma once

using TTypedTextLostHandler = void (*)(const char* how);

// Installs the handler told of a lost typed text (nullptr: none); answers
// the one it replaces.
TTypedTextLostHandler SetTypedTextLostHandler(TTypedTextLostHandler handler);
// Tells the handler that typed text was dropped, and how.
void ReportTypedTextLost(const char* how);

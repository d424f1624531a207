// A text the application's validation refused at the gate before one of its
// calls (PostPendingEdit) waits beside its cell, followed by identity (its
// real column and its record) through the call, and opens again in the
// editor over that cell once the call is done; where the cell went, the
// clerk is told that it cannot be stored.
#pragma once

#include <functional>

#include "platform/ui/hints.h"
#include "platform/win/messages.h"
#include "stringgrid/BavGrid.h"

// Posted to the grid by the gate that held a refused text: the call is done.
inline constexpr UINT kReopenHeldText = WM_USER + 0x0B57;

// The cell of real column `col` and record `row` is followed from now on,
// for a refused text to wait beside (nothing when a text waits already).
void FollowCellForHeldText(const TBavStringGrid& grid, int col, TRealRow row);
// The refused `text` waits beside the cell followed; false when a text
// waited already (that one is then given up for this one).
bool HoldRefusedText(TBavStringGrid& grid, const AnsiString& text);
// The cell followed goes unless a text waits beside it.
void StopFollowingUnlessHeld(const TBavStringGrid& grid);
// The followed cells of `grid` follow a change of rows (`to`: where a real
// row goes, -1 for one taken out) or of columns (`map`: where a real
// column goes, -1 for one taken out).
void FollowHeldTextRows(const TBavStringGrid& grid, const std::function<int(TRealRow)>& to);
void FollowHeldTextColumns(const TBavStringGrid& grid, const std::function<int(int)>& map);
// The grid goes: nothing of it is followed any more.
void ForgetHeldText(const TBavStringGrid& grid);
// The call is done: the text waiting opens again in the editor over its
// cell, as typed (Enter validates it anew, Escape gives it up), and the
// clerk reads so under the cell; where its record went out of the list or
// of view, or the cell can no longer be edited, it is written nowhere and
// the clerk reads that, with the text. The clerk is told in a notice that
// asks no answer: the application's work and the clerk's go on.
void ReopenHeldText(TBavStringGrid& grid);
// The notice of the last text held, while it shows (nullptr otherwise).
const THintWindow* HeldTextNotice(const TBavStringGrid& grid);
// The edit told of ends (validated again, or given up by Escape): the
// notice goes.
void EndHeldTextNotice(TBavStringGrid& grid);

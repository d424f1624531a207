/*
 * Holds one process-wide handler told of lost typed text, and completes a grid's open composition
 * only while its data link is active and LayoutLock is zero.
 */
#include "datagrid/DBGridVynTypedText.h"

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynDataLink.h"
#include "platform/ui/gridcomposition.h"

namespace {
TTypedTextLostHandler lostHandler = nullptr;
}  // namespace

void SetTypedTextLostHandler(TTypedTextLostHandler handler) { lostHandler = handler; }

void ReportTypedTextLost(const char* how) {
    if (lostHandler) lostHandler(how);
}

void CompleteCellComposition(TCustomDBGridVyn* grid) {
    if (grid->DataLink()->Active() && grid->LayoutLock() == 0) CompleteGridComposition(grid);
}

// Completing a grid's composition through the platform's input method.
#include "platform/ui/gridcomposition.h"

#include "platform/ui/grids.h"

bool CompleteComposition(TWinControl* composing) {
    return composing && composing->HandleAllocated() && CompleteComposition(composing->Handle());
}

void CompleteGridComposition(TCustomGrid* grid) {
    if (!CompleteComposition(grid->InplaceEditor()))
        CompleteComposition(grid);
}

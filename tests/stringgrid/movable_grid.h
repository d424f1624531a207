// A string grid that lets a test make the platform's own row and column
// moves, as a derived grid may.
#pragma once

#include "stringgrid/BavGrid.h"

class TMovable : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    using TBavStringGrid::MoveColumn;
    using TBavStringGrid::MoveRow;
};

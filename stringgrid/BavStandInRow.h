// The one row the platform grid keeps in view when every row of a string
// grid is hidden and no title row is left.
#pragma once

class TStringGrid;

// Whether display row `row` of `grid` is that stand-in, `kept` telling
// whether the grid keeps one. It is nobody's row while it holds no text: a
// text the application wrote into it made it the application's row.
bool IsStandInRow(const TStringGrid& grid, bool kept, int row);

// The cells of the current list's grid, each the item LayoutScreenFields
// made for it. A cell is found here, never by its name: a column may be
// named as another column and a row number ("人数02" beside "人数"), and
// its header item would answer to the cell's name.
#pragma once

#include <vector>

// The items of the grid's cells as it was laid out, row by row from row 1
// ((row - 1) * columns + column over all the list's columns); -1 for a
// member of the repeating group that stood out of view.
const std::vector<int>& ListGridCells();
// The cells of a repeating group stand where its first members were laid
// out: the grid column of `column`'s cells, -1 when it is scrolled out of
// view; any other column is its own.
int ListCellColumn(int column);
// The item of the cell of column `column` (of all the list's columns) in
// row `row` (from 1); -1 for none.
int ListGridCell(int column, int row);

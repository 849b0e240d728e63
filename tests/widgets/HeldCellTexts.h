#pragma once
// The cells a grid holds, as the tests of its walks compare them.

#include "widgets/ExStringGrid.h"

#include <map>
#include <string>
#include <utility>

// Every cell a grid holds, by (real column, displayed row): its text, and
// "+" after it when it holds an object.
inline std::map<std::pair<int, int>, std::string> Held(const TExStringGrid& g)
{
    std::map<std::pair<int, int>, std::string> cells;
    g.ForEachStoredCell(0, g.RowCount() - 1, [&](int c, int r, const TGridCellStore::Cell& cell) {
        cells[{c, r}] = cell.Text + (cell.Object ? "+" : "");
    });
    return cells;
}

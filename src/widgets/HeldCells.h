#pragma once
// The cells a walk over a block of a grid visits when only the cells that
// hold something (a text or an object) matter to it: a wide grid holding
// few cells then costs the cells it holds, not its columns times its rows.

#include <span>
#include <utility>
#include <vector>

class TExStringGrid;
class TGridRowCells;

// Whether every cell that holds nothing shows an empty text (Cells): not
// so while a display text event or the group count (in column 1 of a node
// row) may give it one.
bool EmptyCellsShowNothing(TExStringGrid& Grid);

// The columns C1 .. C2 of displayed row ARow a walk visits, ascending:
// each of them when the row holds about as many cells as they are, else
// only those at which it holds a cell (none for a row holding nothing).
// The columns are real ones, or with Shown displayed ones, each standing
// for the real column shown there (hidden ones are not visited then).
// Without HeldOnly (where a cell holding nothing may matter) every column.
std::vector<int> ColumnsToVisit(const TExStringGrid& Grid, int ARow, int C1, int C2, bool Shown, bool HeldOnly = true);
// The same for the cells of a row given (a hidden row's, kept aside;
// nullptr for a row holding nothing).
std::vector<int> ColumnsToVisit(const TExStringGrid& Grid, const TGridRowCells* Row, int C1, int C2, bool Shown,
                                bool HeldOnly = true);

// The rows at which each of the columns 0 .. Columns - 1 holds a cell,
// made from the (column, row) pairs of the cells held, given row by row;
// each column's rows ascending.
class TRowsByColumn {
public:
    TRowsByColumn() = default;
    TRowsByColumn(int Columns, const std::vector<std::pair<int, int>>& Cells);
    std::span<const int> Rows(int Col) const;

private:
    // Those of column c are FRows[FStart[c]] .. FRows[FStart[c + 1] - 1].
    std::vector<int> FStart, FRows;
};

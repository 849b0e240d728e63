/*
 * Supplies the grid's walks over a block with the columns of a row worth visiting and, through
 * TRowsByColumn, the held rows of each column. ColumnsToVisit either lists every column of the
 * range or, when the row holds few cells, only those it holds, mapped to displayed indexes when
 * hidden columns exist. TRowsByColumn turns (column, row) pairs into per-column row lists by
 * counting sort.
 */
#include "widgets/HeldCells.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_model/Model.h"

#include <algorithm>

bool EmptyCellsShowNothing(TExStringGrid& Grid)
{
    // Any display text event or a shown group count can give a cell holding nothing a text.
    return !Grid.OnGetDisplText && !Grid.OnGetDisplWideText && !Grid.Grouping().ShowGroupCount;
}

TRowsByColumn::TRowsByColumn(int Columns, const std::vector<std::pair<int, int>>& Cells)
    : FStart(static_cast<std::size_t>(std::max(Columns, 0)) + 1, 0), FRows(Cells.size())
{
    // Counts each column's cells into the slot after it. Column numbers must lie in 0 .. Columns -
    // 1, as nothing here checks them.
    for (const auto& c : Cells) ++FStart[static_cast<std::size_t>(c.first) + 1];
    // Prefix sums give each column's start. For example, Columns 3 and cells (2,5), (0,7), (2,9)
    // give counts [0,1,0,2] and starts [0,1,1,3].
    for (std::size_t k = 1; k < FStart.size(); ++k) FStart[k] += FStart[k - 1];
    std::vector<int> next(FStart.begin(), FStart.end() - 1);
    // Places each row at its column's next free slot, keeping input order, so rows given ascending
    // stay ascending. In the example, FRows becomes [7,5,9].
    for (const auto& c : Cells) FRows[static_cast<std::size_t>(next[static_cast<std::size_t>(c.first)]++)] = c.second;
}

std::span<const int> TRowsByColumn::Rows(int Col) const
{
    // A column outside 0 .. Columns - 1, or any column of a default-built object, gives an empty
    // span.
    if (Col < 0 || static_cast<std::size_t>(Col) + 1 >= FStart.size()) return {};
    const auto c = static_cast<std::size_t>(Col);
    return std::span<const int>(FRows).subspan(static_cast<std::size_t>(FStart[c]),
                                               static_cast<std::size_t>(FStart[c + 1] - FStart[c]));
}

std::vector<int> ColumnsToVisit(const TExStringGrid& Grid, int ARow, int C1, int C2, bool Shown, bool HeldOnly)
{
    return ColumnsToVisit(Grid, Grid.StoredRowCells(ARow), C1, C2, Shown, HeldOnly);
}

std::vector<int> ColumnsToVisit(const TExStringGrid& Grid, const TGridRowCells* row, int C1, int C2, bool Shown,
                                bool HeldOnly)
{
    std::vector<int> cols;
    if ((HeldOnly && !row) || C1 > C2) return cols;
    // Without HeldOnly, row is never dereferenced, so nullptr is fine there. The width is taken in
    // long long so extreme C1, C2 cannot overflow. Holding at least half as many cells as the
    // range is wide makes listing every column cheaper.
    if (!HeldOnly || static_cast<long long>(C2) - C1 < 2LL * row->Used()) {
        for (int c = C1; c <= C2; ++c) cols.push_back(c);
        return cols;
    }
    const bool map = Shown && Grid.NumHiddenColumns() > 0;
    // The row's cells come in column order; a shown column's displayed
    // index grows with its real one.
    row->ForEach([&](int rc, const TGridRowCells::Cell& cell) {
        if (cell.Empty() || (map && Grid.Model().IsHiddenCol(rc))) return;
        const int c = map ? Grid.Model().DisplCol(rc) : rc;
        if (c >= C1 && c <= C2) cols.push_back(c);
    });
    return cols;
}

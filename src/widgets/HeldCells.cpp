#include "widgets/HeldCells.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_model/Model.h"

namespace {
long long g_visited = 0;
} // namespace

long long VisitedColumnsCount() { return g_visited; }

bool EmptyCellsShowNothing(TExStringGrid& Grid)
{
    return !Grid.OnGetDisplText && !Grid.OnGetDisplWideText && !Grid.Grouping().ShowGroupCount;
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
    if (!HeldOnly || static_cast<long long>(C2) - C1 < 2LL * row->Used()) {
        for (int c = C1; c <= C2; ++c) cols.push_back(c);
        g_visited += static_cast<long long>(cols.size());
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
    g_visited += static_cast<long long>(cols.size());
    return cols;
}

// TExStringGrid: removing and putting back whole lists of rows (the
// hidden-row store's filter levels) with each row of the cell store moved
// once. Row by row, every removal or insertion would move all the rows
// below it: a filter level on a large grid would take minutes.
//
// The rows travel with all their stored cells (hidden columns included) by
// exchanging them in the cell store, which neither copies texts nor repaints
// cells; a height is set only where it changes. The bookkeeping beside the cells
// (row flags, current cell, top row, change notices) ends as the row by row
// operations of ExStringGrid_Rows.cpp leave it.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include <algorithm>

void TExStringGridPrivate::NotifyCellsChanged(const std::vector<TRect>& Rects)
{
    for (const TRect& r : Rects) {
        if (G.OnCellsChanged) {
            const TRect copy = r;
            G.OnCellsChanged(&G, copy);
        }
        const auto notifiers = FNotifiers;
        for (TGridChangeNotifier* n : notifiers) n->CellsChanged(r);
    }
    if (!Rects.empty()) G.AllCellsChanged();
}

void TExStringGridPrivate::RemoveRowList(const std::vector<int>& Rows)
{
    if (Rows.empty() || Rows.front() < 0 || Rows.back() >= G.RowCount()) return;
    const int oldCount = G.RowCount();
    const int n = static_cast<int>(Rows.size());
    const int lastWidth = G.ColWidths(G.ColCount() - 1);
    G.BeginUpdate();
    const int oldTop = G.TopRow();
    const int oldRow = G.Row();
    const int fixedRows = G.FixedRows();
    G.FModel->FRowFlags.RowListRemoved(Rows, FShowModified->Enabled,
                                       FMouseActions->DisjunctRowSelect() && !FMouseActions->RowSelectPersistent);
    // Each row that stays moves up once, to the first free place; the
    // removed rows' remains gather below the rows that stay.
    std::size_t k = 0;
    int to = Rows.front();
    for (int from = Rows.front(); from < oldCount; ++from) {
        if (k < Rows.size() && Rows[k] == from) {
            ++k;
            continue;
        }
        G.ExchangeRowCells(from, to);
        G.SetRowHeights(to, G.RowHeights(from));
        ++to;
    }
    for (int i = oldCount - n; i < oldCount; ++i) EmptyRowData(i);
    G.SetRowCount(oldCount - n);
    RowsRemovedKeepCurrent(oldRow, oldTop, fixedRows);
    G.SetColWidths(G.ColCount() - 1, lastWidth);
    G.EndUpdate();
    if (FDestroyingGrid) return;
    // Nothing hears of the blocks: only the grid's own follow-up is left.
    if (!G.OnCellsChanged && FNotifiers.empty()) {
        G.AllCellsChanged();
        return;
    }
    // One notice per run of removed rows, from the bottom up.
    std::vector<TRect> runs;
    for (std::size_t i = Rows.size(); i > 0;) {
        std::size_t j = i - 1;
        while (j > 0 && Rows[j - 1] + 1 == Rows[j]) --j;
        runs.push_back(Rect(0, Rows[j], G.ColCount() - 1, Rows[j] + static_cast<int>(i - j)));
        i = j;
    }
    NotifyCellsChanged(runs);
}

void TExStringGridPrivate::OpenRowList(const std::vector<int>& Rows, const std::vector<int>& Heights)
{
    const int n = static_cast<int>(Rows.size());
    const int oldCount = G.RowCount();
    if (n == 0 || Rows.front() < 0 || Rows.back() >= oldCount + n) return;
    // A hidden selection (no normal row was left, or it was hidden on
    // purpose) comes back before the rows arrive.
    if (FSelHidden || G.Col() >= G.ColCount() || G.Row() >= G.RowCount()) G.UnHideSelection();
    const int lastWidth = G.ColWidths(G.ColCount() - 1);
    G.SetRowCount(oldCount + n);
    // From the bottom: each row below an insertion moves down once.
    int from = oldCount - 1;
    int k = n - 1;
    for (int to = oldCount + n - 1; to >= Rows.front(); --to) {
        if (k >= 0 && Rows[static_cast<std::size_t>(k)] == to) {
            const int saved = static_cast<std::size_t>(k) < Heights.size() ? Heights[static_cast<std::size_t>(k)] : 0;
            G.SetRowHeights(to, saved > 0 ? saved : G.DefaultRowHeight());
            --k;
            continue;
        }
        G.ExchangeRowCells(from, to);
        G.SetRowHeights(to, G.RowHeights(from));
        --from;
    }
    // The new rows hold what the moved rows left; their objects now belong
    // to the moved rows: the slots are emptied, nothing is freed.
    for (int r : Rows) EmptyRowData(r);
    G.FModel->FRowFlags.RowListInserted(Rows, FShowModified->Enabled);
    G.SetColWidths(G.ColCount() - 1, lastWidth);
}

void TExStringGridPrivate::RowListInserted(const std::vector<int>& Rows)
{
    if (FDestroyingGrid) return;
    // Nothing hears of the blocks: only the grid's own follow-up is left.
    if (!G.OnCellsChanged && FNotifiers.empty()) {
        G.AllCellsChanged();
        return;
    }
    std::vector<TRect> rects;
    rects.reserve(Rows.size());
    for (int r : Rows) rects.push_back(Rect(0, r, G.ColCount() - 1, r + 1));
    NotifyCellsChanged(rects);
}

#pragma once
// The string grid as its hidden-row store sees it (TExStringGrid's own
// files only): displayed rows over every real column, each leaving and
// coming back as the cell store holds it.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_model/Model.h"
#include "widgets/grid_render/Parts.h"

#include <memory>
#include <vector>

// The grid as seen by the row hiding: displayed rows over every real column.
// A row leaves and comes back as the cell store holds it: one move of the
// row, its texts are not copied.
class TGridRowsHost : public IHiddenRowHost {
public:
    explicit TGridRowsHost(TExStringGrid& g) : grid(g) {}
    int RowCount() const override { return grid.RowCount(); }
    int RowHeight(int d) const override { return grid.RowHeights(d); }
    std::unique_ptr<TGridRowCells> TakeRow(int d) override { return grid.TakeRowCells(d); }
    void PutRow(int d, std::unique_ptr<TGridRowCells> cells, int height) override
    {
        grid.PutRowCells(d, std::move(cells));
        if (height > 0) grid.SetRowHeights(d, height);
    }
    void InsertRows(int d, int count) override { grid.Parts().InsertRowsCore(d, count, false); }
    void DeleteRows(int d, int count) override { grid.Parts().DeleteRowsCore(d, count, false); }
    void DeleteRowList(const std::vector<int>& rows) override { grid.Parts().RemoveRowList(rows); }
    void InsertRowList(const std::vector<int>& at, std::vector<THiddenRowItem>& rows) override
    {
        std::vector<int> heights;
        heights.reserve(rows.size());
        for (const auto& item : rows) heights.push_back(item.Height);
        grid.Parts().OpenRowList(at, heights);
        for (std::size_t i = 0; i < at.size() && i < rows.size(); ++i)
            grid.PutRowCells(at[i], std::move(rows[i].Cells));
        grid.Parts().RowListInserted(at);
    }

    // HideRowList of a list already made (ascending displayed rows).
    static void HideRowList(TExStringGrid& g, const std::vector<int>& rows)
    {
        if (g.EditorMode()) g.HideEditor();
        TGridRowsHost host(g);
        g.FModel->FHiddenRows.HideRowList(host, rows);
        g.CellControlsUpdate(false);
    }

private:
    TExStringGrid& grid;
};

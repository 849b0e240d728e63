// TExStringGrid: hidden columns and rows with the index mapping.
//
// A hidden column keeps its cells at its real index; only its shown flag and
// width are kept (TGridHiddenCols). A hidden row leaves the cell store: its
// cells, object slots and height go into an item of TGridHiddenRows and the
// rows below move up. The bookkeeping lives in GridHidden; this file gives
// it the grid as its host.

#include "widgets/ExStringGrid.h"
#include "widgets/ExStringGrid_RowsHost.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include <algorithm>

// The grid as seen by the column hiding: displayed columns.
class TGridColsHost : public IHiddenColHost {
public:
    explicit TGridColsHost(TExStringGrid& g) : grid(g) {}
    int ColCount() const override { return grid.ColCount(); }
    void SetColCount(int value) override { grid.SetColCount(value); }
    int ColWidth(int d) const override { return grid.ColWidths(d); }
    void SetColWidth(int d, int width) override { grid.SetColWidths(d, width); }
    int CurrentCol() const override { return grid.Col(); }
    void SetCurrentCol(int d) override
    {
        // A grid whose normal rows are all hidden or gone keeps its current
        // cell outside the cells: there is no row to move it along.
        if (grid.Row() < 0 || grid.Row() >= grid.RowCount()) return;
        if (d >= 0 && d < grid.ColCount()) grid.SetCol(d);
    }

private:
    TExStringGrid& grid;
};

// --- columns ---------------------------------------------------------------------------

int TExStringGrid::RealColIndex(int ACol) const { return FModel->RealCol(ACol); }

bool TExStringGrid::IsHiddenColumn(int ACol) const { return FModel->FHiddenCols.IsHidden(ACol); }

void TExStringGrid::HideColumn(int ACol) { HideColumns(ACol, ACol); }

void TExStringGrid::UnHideColumn(int ACol) { UnHideColumns(ACol, ACol); }

void TExStringGrid::HideColumns(int FromCol, int ToCol)
{
    if (EditorMode()) HideEditor();
    TGridColsHost host(*this);
    ::HideColumns(FModel->FHiddenCols, host, FromCol, ToCol);
    Invalidate();
}

void TExStringGrid::UnHideColumns(int FromCol, int ToCol)
{
    if (EditorMode()) HideEditor();
    TGridColsHost host(*this);
    ::UnHideColumns(FModel->FHiddenCols, host, FromCol, ToCol);
    Invalidate();
}

void TExStringGrid::UnHideColumnsAll()
{
    if (NumHiddenColumns() == 0) return;
    UnHideColumns(0, FModel->FHiddenCols.TableSize() - 1);
}

// --- rows ----------------------------------------------------------------------------------

int TExStringGrid::RealRowIndex(int ARow) const { return FModel->RealRow(ARow); }

int TExStringGrid::DisplRowIndex(int ARow) const { return FModel->DisplRow(ARow); }

bool TExStringGrid::IsHiddenRow(int ARow) const { return FModel->FHiddenRows.IsHidden(ARow); }

void TExStringGrid::HideRow(int ARow) { HideRows(ARow, ARow); }

void TExStringGrid::HideRows(int FromRow, int ToRow)
{
    if (EditorMode()) HideEditor();
    TGridRowsHost host(*this);
    FModel->FHiddenRows.HideRows(host, FromRow, ToRow);
    CellControlsUpdate(false);
}

void TExStringGrid::HideRowsEx(int FromRow, int ToRow)
{
    if (IsHiddenRow(FromRow)) return;
    HideRows(FromRow, ToRow);
}

void TExStringGrid::UnHideRow(int ARow)
{
    TGridRowsHost host(*this);
    FModel->FHiddenRows.UnHideRow(host, ARow);
    CellControlsUpdate(false);
}

void TExStringGrid::UnHideRows(int FromRow, int ToRow)
{
    TGridRowsHost host(*this);
    FModel->FHiddenRows.UnHideRows(host, FromRow, ToRow);
    CellControlsUpdate(false);
}

void TExStringGrid::UnHideRowsAll()
{
    if (NumHiddenRows() == 0) return;
    TGridRowsHost host(*this);
    FModel->FHiddenRows.UnHideRowsAll(host);
    CellControlsUpdate(false);
}

void TExStringGrid::HideRowList(const TIntList& RowList)
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(RowList.Count()));
    for (int i = 0; i < RowList.Count(); ++i) rows.push_back(RowList.Items(i));
    TGridRowsHost::HideRowList(*this, rows);
}

void TExStringGrid::UnHideRowList()
{
    if (EditorMode()) HideEditor();
    TGridRowsHost host(*this);
    if (Row() >= RowCount() && FixedCols() < ColCount() && FixedRows() < RowCount())
        FocusCell(FixedCols(), FixedRows());
    FModel->FHiddenRows.UnHideRowList(host);
}

bool TExStringGrid::IsHiddenRow(int ARow, std::unique_ptr<TIntList>& Cache) const
{
    if (!Cache) {
        Cache = std::make_unique<TIntList>(0, 0);
        for (const auto& it : FModel->FHiddenRows.Items()) Cache->Add(it.Idx);
    }
    return Cache->HasValue(ARow);
}

std::string TExStringGrid::HiddenRowCell(int ACol, int AHiddenIndex) const
{
    if (AHiddenIndex < 0 || AHiddenIndex >= NumHiddenRows()) return {};
    return FModel->FHiddenRows.Items()[static_cast<std::size_t>(AHiddenIndex)].Text(ACol);
}

TObject* TExStringGrid::HiddenRowObject(int ACol, int ARealRow) const
{
    const THiddenRowItem* item = FModel->FHiddenRows.Find(ARealRow);
    return item ? item->Object(ACol) : nullptr;
}

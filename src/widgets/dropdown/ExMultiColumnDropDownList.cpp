// The multi-column list picker's pop-up: the list grid, its configuration
// from the picker at every opening, its keys, mouse and wheel, the pop-up
// cycle's steps (whole rows, width from the columns, columns scaled to the
// width) and the choice of an item in the list.

#include "widgets/dropdown/ExMultiColumnDropDown.h"

#include "widgets/GridDraw.h"
#include "widgets/dropdown/DropDownForm.h"

#include "platform/ControlMessages.h"
#include "platform/GridView.h"
#include "platform/KeyCodes.h"
#include "platform/SysMetrics.h"

#include <algorithm>

// --- the list grid -----------------------------------------------------------------------

TExColGrid::TExColGrid(TComponent* AOwner) : TDropDownListGrid(AOwner)
{
    SetFixedCols(0);
    SetFixedRows(1);
    SetDefaultDrawing(false);
    // The grid draws its own lines (DrawCell).
    TCustomGrid::SetGridLineWidth(0);
    TGridOptions o = Options();
    o -= goRangeSelect;
    o -= goDrawFocusSelected;
    o += goHorzLine;
    o += goRowSelect;
    SetOptions(o);
}

TExColGrid::~TExColGrid() = default;

bool TExColGrid::InPopup() const { return dynamic_cast<TDropDownForm*>(Parent()) != nullptr; }

const TDropDownColumn* TExColGrid::ColumnAt(int ACol) const
{
    return ACol >= 0 && ACol < FColumns->Count() ? FColumns->Items(ACol) : nullptr;
}

void TExColGrid::KeyDown(int& Key, TShiftState Shift)
{
    if (ListKeyDown(Key, Shift)) return;
    const int typed = Key;
    TStringGrid::KeyDown(Key, Shift);
    if (typed == VK_RETURN) DoSelect();
}

void TExColGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TStringGrid::MouseUp(Button, Shift, X, Y);
    const int row = LayoutMouseCoord(X, Y).Y;
    if (row >= FixedRows() && row < RowCount()) DoSelect();
}

// --- the pop-up cycle --------------------------------------------------------------------

void TExMultiColumnDropDown::CreateDropDownForm()
{
    TExCustomDropDown::CreateDropDownForm();
    PlaceListGrid(*this, FExColGrid);
}

void TExMultiColumnDropDown::DropDownFormDestroyed()
{
    FExColGrid = nullptr;
    TExCustomDropDown::DropDownFormDestroyed();
}

void TExMultiColumnDropDown::UpdateFromDropDown()
{
    TExColGrid& g = *FExColGrid;
    g.SetBiDiMode(BiDiMode());
    g.SetColumns(*FColumns);
    g.SetColCount(FColumns->Count());
    g.SetRowCount(FItems->Count() + 1);
    if (g.RowCount() > 1) {
        g.SetFixedRows(1);
        g.SetRow(1);
        g.SetRowCount(FItems->Count() + 1);
    }
    g.TakeListLooks(*this);
    TGridOptions o = g.Options();
    if (FColumnSizing)
        o += goColSizing;
    else
        o -= goColSizing;
    g.SetOptions(o);
    g.SizeAutoSizeColumns();
    g.SizeWordWrapRows();
}

void TExMultiColumnDropDown::BeforeDropDown()
{
    TExCustomDropDown::BeforeDropDown();
    // A click elsewhere keeps what was chosen in the list.
    if (TDropDownForm* f = DropDownForm()) f->SetCancelOnDeActivate(false);
    FShowing = true;
    if (!FExColGrid) return;
    TExColGrid& g = *FExColGrid;
    UpdateFromDropDown();
    TGridOptions o = g.Options();
    o += goThumbTracking;
    g.SetOptions(o);
    g.SetColor(DropDownColor());
    g.OnSelectCell = [this](TObject*, int, int ARow, bool&) { GridSelectCell(ARow); };
    g.OnSelect = [this](TObject*) { GridSelect(); };
    int row = FItemIndex + 1;
    if (row < g.FixedRows()) row = 1;
    if (row < g.RowCount()) g.SetRow(row);
    FOldItemIndex = FItemIndex;
}

void TExMultiColumnDropDown::DoShowDropDown()
{
    try {
        TExCustomDropDown::DoShowDropDown();
        TDropDownForm* f = DropDownForm();
        if (f && f->Visible() && FExColGrid) {
            TExColGrid& g = *FExColGrid;
            WireListKeys();
            SizeColumnsToDropDown();
            if (g.RowCount() > 1) {
                const int row = std::min(FItemIndex < 0 ? 1 : FItemIndex + 1, g.RowCount() - 1);
                g.SetRow(row);
                const int visible = g.VisibleRowCount();
                if (row < g.TopRow() || row >= g.TopRow() + visible) g.SetTopRow(row - visible + 1);
            }
        }
    } catch (...) {
        FShowing = false;
        throw;
    }
    FShowing = false;
}

void TExMultiColumnDropDown::DoHideDropDown(bool Cancelled)
{
    TDropDownForm* f = DropDownForm();
    if (!f || !f->Visible()) {
        TExCustomDropDown::DoHideDropDown(Cancelled);
        return;
    }
    TExCustomDropDown::DoHideDropDown(Cancelled);
    // Closing already under way further up.
    if (f->Visible()) return;
    if (Cancelled)
        SetItemIndex(FOldItemIndex);
    else if (FExColGrid && FExColGrid->ConfirmSelection())
        SetItemIndex(FExColGrid->Row() - 1);
    FOldItemIndex = FItemIndex;
}

void TExMultiColumnDropDown::GridSelectCell(int Row)
{
    // Moving in the list changes the value at once (not while opening and
    // not for a wheel step).
    if (FShowing || !FExColGrid || FExColGrid->MouseWheelSelection()) return;
    SetItemIndex(Row - 1);
}

void TExMultiColumnDropDown::GridSelect()
{
    if (FExColGrid && FExColGrid->ConfirmSelection()) SetItemIndex(FExColGrid->Row() - 1);
    DoHideDropDown(false);
    if (OnSelect) OnSelect(this);
}

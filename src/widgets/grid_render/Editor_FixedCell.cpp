// TExStringGrid: the editors of fixed cells, an edit or a combo box placed
// over a header or row-heading cell, and opening them
// (OpenFixedCellEditor, from a press or a double click on the fixed cell).

#include "widgets/grid_render/Editor_FixedCell.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"
#include "widgets/grid_render/FlagSet.h"

#include "widgets/ExStringGrid.h"
#include "widgets/GridSettings.h"

#include "platform/ControlMessages.h"
#include "platform/GridView.h"
#include "platform/Input.h"

namespace {

constexpr char32_t kEnter = 13;

// Leaving a fixed-cell editor: OnCellValidate sees the text; refused, the
// fixed cell becomes the current one again and the editor keeps the focus;
// accepted, OnEditingDone fires and the text goes straight into the cell
// (not through the edit-text path).
bool StopFixedEdit(TExStringGrid* grid, TControl& editor, std::string text, int col, int row)
{
    if (!grid || grid->Parts().FDestroyingGrid) {
        editor.SetVisible(false);
        return true;
    }
    bool valid = true;
    if (grid->OnCellValidate) grid->OnCellValidate(grid, col, row, text, valid);
    // Rows or columns may have gone while the editor was open.
    const bool inside = col >= 0 && row >= 0 && col < grid->AllColCount() && row < grid->RowCount();
    if (!valid && inside) {
        grid->Parts().Edit.FixedCellEditors().FRefused = true;
        {
            // The grid's own selection rules keep the current cell off
            // fixed cells.
            TFlagSet force(grid->Parts().Edit.FForceSel, true);
            grid->SetCol(grid->Model().DisplCol(col));
            grid->SetRow(row);
        }
        editor.SetVisible(true);
        editor.SetFocus();
        return false;
    }
    if (valid) {
        grid->Parts().Edit.FixedCellEditors().FRefused = false;
        if (grid->OnEditingDone) grid->OnEditingDone(grid);
        if (inside) grid->SetCells(col, row, text);
    }
    editor.SetVisible(false);
    return true;
}

} // namespace

// --- the editors -------------------------------------------------------------------------------

template <class TBase>
TGridTransControl<TBase>::TGridTransControl(TExStringGrid* grid, TWinControl* parent) : TBase(parent), FGrid(grid)
{
    this->SetVisible(false);
}

template <class TBase> TGridTransControl<TBase>::~TGridTransControl()
{
    if (FGrid && FGrid->Parts().Edit.FFixedCellEditors) FGrid->Parts().Edit.FFixedCellEditors->Forget(this);
}

template <class TBase> bool TGridTransControl<TBase>::StopEdit()
{
    return StopFixedEdit(FGrid, *this, this->Text(), FCol, FRow);
}

// Enter is dropped before the editor (or the grid beneath it) sees it; an
// open list still takes it.
template <class TBase> bool TGridTransControl<TBase>::DoKeyDown(int& key, TShiftState shift)
{
    if (key == VK_RETURN && !ListOpen()) return true;
    return TBase::DoKeyDown(key, shift);
}

template <class TBase> bool TGridTransControl<TBase>::DoKeyPress(char32_t& key)
{
    if (key == kEnter && !ListOpen()) return true;
    return TBase::DoKeyPress(key);
}

template <class TBase> void TGridTransControl<TBase>::DoExit()
{
    TBase::DoExit();
    // An open list, or a box's own field, takes the focus for a moment.
    if (this->Visible() && !ListOpen() && !this->Focused()) StopEdit();
}

template class TGridTransControl<TEdit>;
template class TGridTransControl<TComboBox>;

TFixedCellEditors::~TFixedCellEditors()
{
    // The controls stay with the window a little longer: their leaving must
    // not reach the grid that is going.
    if (FEdit) {
        FEdit->FGrid = nullptr;
        FEdit->OnChange = nullptr;
    }
    if (FCombo) {
        FCombo->FGrid = nullptr;
        FCombo->OnChange = nullptr;
    }
}

void DeleteFixedCellEditors(TFixedCellEditors* s) { delete s; }

void TFixedCellEditors::Forget(const TControl* c)
{
    if (c == FEdit) FEdit = nullptr;
    if (c == FCombo) FCombo = nullptr;
}

bool TFixedCellEditors::LeaveForPress()
{
    const bool refused = FRefused;
    FRefused = false;
    if (FEdit && FEdit->Visible() && (refused || !FEdit->StopEdit())) return false;
    if (FCombo && FCombo->Visible() && (refused || !FCombo->StopEdit())) return false;
    return true;
}

TGridTransEdit* TFixedCellEditors::Edit()
{
    if (!FEdit) {
        if (!FGrid->View()) throw EInvalidOperation("The grid's editors need the grid's window");
        FEdit = new TGridTransEdit(FGrid, FGrid->View());
        // Arrows and Escape move no cell of the grid beneath.
        KeepKeysInControl(*FEdit);
    }
    return FEdit;
}

TGridTransCombo* TFixedCellEditors::Combo()
{
    if (!FCombo) {
        if (!FGrid->View()) throw EInvalidOperation("The grid's editors need the grid's window");
        FCombo = new TGridTransCombo(FGrid, FGrid->View());
        KeepKeysInControl(*FCombo);
    }
    return FCombo;
}

// --- the grid's side ---------------------------------------------------------------------------

TFixedCellEditors& TGridEditPart::FixedCellEditors()
{
    if (!FFixedCellEditors) FFixedCellEditors.reset(new TFixedCellEditors(&G));
    return *FFixedCellEditors;
}

TGridTransEdit* TExStringGrid::EditTrans() { return FParts->Edit.FixedCellEditors().Edit(); }
TGridTransCombo* TExStringGrid::ComboTrans() { return FParts->Edit.FixedCellEditors().Combo(); }

void TGridEditPart::FixedEditChange(const std::string& Value)
{
    if (G.OnEditChange) G.OnEditChange(&G, FFixedColEdit, FFixedRowEdit, Value);
}

void TExStringGrid::OpenFixedCellEditor(int ACol, int ARow)
{
    // No window, no editor (the grid is not on a form).
    if (!View() || ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return;
    TGridEditPart& E = FParts->Edit;
    // The open editor is left first; a refused value keeps it open.
    if (TGridTransEdit* e = E.FixedCellEditors().EditIfMade(); e && e->Visible() && !e->StopEdit()) return;
    if (TGridTransCombo* c = E.FixedCellEditors().ComboIfMade(); c && c->Visible() && !c->StopEdit()) return;

    bool canEdit = true;
    if (OnCanEditCell) OnCanEditCell(this, ARow, ACol, canEdit);
    if (!canEdit) return;
    E.FFixedColEdit = ACol;
    E.FFixedRowEdit = ARow;
    // Column 0 (the top-left cell included) takes the row headings' kind,
    // every other fixed cell the headers'.
    TGridFixedCellEditor kind = ACol == 0 ? MouseActions().FixedColsEditor : MouseActions().FixedRowsEditor;
    TStringList values = MouseActions().FixedComboValues();
    FireFixedEdit(ACol, ARow, kind, &values);

    TRect rc = CellRect(ACol, ARow);
    rc = {rc.Left + 1, rc.Top + 1, rc.Right - 1, rc.Bottom - 1};
    const int RC = Model().RealCol(ACol);
    if (kind == fceEdit) {
        TGridTransEdit* e = EditTrans();
        e->SetBounds(rc.Left, rc.Top, rc.Right - rc.Left, rc.Bottom - rc.Top);
        e->OnChange = [this, e](TControl*) { FParts->Edit.FixedEditChange(e->Text()); };
        e->SetText(Cells(RC, ARow));
        e->SetCol(RC);
        e->SetRow(ARow);
        e->SetVisible(true);
        e->BringToFront();
        e->SetFocus();
        return;
    }
    TGridTransCombo* c = ComboTrans();
    c->Items().Clear();
    for (int i = 0; i < values.Count(); ++i) c->Items().Add(values.Strings(i));
    c->SetBounds(rc.Left - 1, rc.Top - 1, rc.Right - rc.Left + 1, rc.Bottom - rc.Top);
    c->SetStyle(kind == fceComboEdit ? TComboBoxStyle::csDropDown : TComboBoxStyle::csDropDownList);
    c->OnChange = [this, c](TControl*) { FParts->Edit.FixedEditChange(c->Text()); };
    c->SetText(Cells(RC, ARow));
    c->SetCol(RC);
    c->SetRow(ARow);
    c->SetVisible(true);
    c->BringToFront();
    c->SetFocus();
}

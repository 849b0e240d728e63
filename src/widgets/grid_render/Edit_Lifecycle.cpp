// TExStringGrid: the editing lifecycle (whether a cell may be edited, the
// editor kind, opening, closing and reporting an edit, the cell selection
// that ties editing to navigation), cell validation and the transfer of
// text between a cell and its editor.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"
#include "widgets/grid_render/FlagSet.h"

#include "widgets/ExStringGrid_DragDrop.h"
#include "widgets/GridControlLook.h"
#include "widgets/GridUndo.h"
#include "widgets/GridUtil.h"
#include "widgets/grid_render/Html_Render.h"
#include "widgets/grid_render/Editor_Controls.h"
#include "widgets/grid_render/Editor_Text.h"

#include <algorithm>

namespace {

// The registered message "GridEditDone".
unsigned GridEditDoneMessage()
{
    // The message number is registered once, on the first call, and kept: FireEditingDone posts it
    // and WndProc compares incoming messages with it, so both must see the same value.
    static const unsigned msg = RegisterWindowMessage("GridEditDone");
    return msg;
}

} // namespace

// Null when no in-place editor exists yet or when it is not a TExInplaceEdit; every caller checks
// for null before using it.
TExInplaceEdit* TExStringGrid::NormalEdit() const { return dynamic_cast<TExInplaceEdit*>(InplaceEditor()); }

// The base grid calls this factory when it needs its text editor; NormalEdit casts the result back
// to TExInplaceEdit.
TInplaceEdit* TExStringGrid::CreateEditor() { return new TExInplaceEdit(this); }

bool TGridEditPart::TabCommitsEdit() const
{
    // Tab commits the edit when Tab moves between cells (goTabs) or when either validation
    // handler, narrow or wide, is assigned.
    return G.Options().Contains(goTabs) || G.OnCellValidate || G.OnCellValidateWide;
}

// --- whether a cell may be edited, and with which editor ----------------------------------

TEditorType TGridEditPart::ChooseCellEditor(int ACol, int ARow)
{
    // The grid's default editor is the starting value; the handler may replace it for this cell,
    // and the result becomes the current editor that OpenEditorControl and CloseEditorControl read
    // later.
    TEditorType e = G.DefaultEditor;
    G.GetCellEditor(ACol, ARow, e);
    SetCurrentEditor(e);
    return e;
}

std::string TExStringGrid::GetEditMask(int ACol, int ARow)
{
    std::string mask = EditMask;
    // The handler may replace the grid-wide mask for a single cell; without a handler every cell
    // gets EditMask.
    if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, mask);
    return mask;
}

int TExStringGrid::GetEditLimit() { return MaxEditLength; }

// --- opening the editor -------------------------------------------------------------------

bool TExStringGrid::CanEditShow()
{
    // No editor opens while a value is being validated, because ValidateCell hides and reopens the
    // editor itself.
    if (FParts->Edit.FValidating) return false;
    bool r = TBaseGrid::CanEditShow();
    // At design time the base grid's answer is returned unchanged, and no editor kind is chosen.
    if (Designing()) return r;
    // The base cell of a merged range, in real column numbers; the editor is chosen and opened for
    // that cell, not for the cell that was clicked.
    const TPoint b = BaseCell(Model().RealCol(Col()), Row());
    // Check boxes, radios and buttons are clicked or toggled, never edited:
    // the grid leaves editor mode too (F2 or a press on the current cell
    // left it on, the cell painted as one being edited and, on the next
    // cells, no editor opening for typed characters).
    if (r && !FParts->Edit.FEditMode && HasClickableGraphic(b.X, b.Y)) {
        HideEditor();
        return false;
    }
    // Only the first call for a cell chooses the editor; while FEditMode is on, repeated calls go
    // straight to the final step.
    if (r && !FParts->Edit.FEditMode) {
        FParts->Edit.FNoEditChange = true;
        // This text is what CancelEdit and RestoreCellCache put back.
        FParts->Edit.FCellCache = CurrentCell();
        // An edNone editor leaves the cell uneditable: the editor is hidden and the base grid is
        // told not to show one.
        if (FParts->Edit.ChooseCellEditor(b.X, b.Y) == edNone) {
            HideEditor();
            return false;
        }
        // The value this edit is validated against is the one of this cell
        // (not of a cell reached earlier without an edit).
        if (!FParts->Edit.FEditing) StoreCellState(Col(), Row());
        FParts->Edit.FEditMode = true;
        // Text editor kinds keep r true, so the base grid shows its own in-place editor. Other
        // kinds open their control here and return false, so no text editor appears underneath the
        // control.
        if (IsTextEditorKind(CurrentEditor())) {
            FParts->Edit.FShowEditProcess = true;
        } else {
            // OpenEditorControl expects a displayed column, so the base cell's real column is
            // converted back.
            OpenEditorControl(Model().DisplCol(b.X), b.Y);
            FParts->Edit.FEntered = true;
            if (FParts->FFocusHelper->Enabled) FParts->Edit.ShowFocusWindow(CellRect(Col(), Row()));
            r = false;
        }
    }
    // Reached for the text editor, both on the first call and on later calls while edit mode is
    // already on.
    if (r) {
        FParts->Edit.FEntered = true;
        FParts->Edit.FEditing = true;
        if (FParts->FFocusHelper->Enabled) FParts->Edit.ShowFocusWindow(CellRect(Col(), Row()));
    }
    return r;
}

// The editor controls: Edit_EditorControls.cpp.

void TExStringGrid::ShowInplaceEdit()
{
    // A cell holding a clickable graphic never gets a text editor.
    if (HasClickableGraphic(Model().RealCol(Col()), Row())) return;
    // The current cell is scrolled into view only when it lies above the top row or left of the
    // left column.
    if (Row() < TopRow()) SetTopRow(Row());
    if (Col() < LeftCol()) SetLeftCol(Col());
    FParts->Edit.FEditText = Cells(Model().RealCol(Col()), Row());
    ShowEditor();
}

void TExStringGrid::ShowCellEdit()
{
    // F2 is fed through the grid's own key handling, so this takes the same path as a user
    // pressing F2.
    int key = VK_F2;
    HandleKeyDown(key, {});
}

// --- closing and reporting ----------------------------------------------------------------

void TExStringGrid::HideInplaceEdit()
{
    // The order matters: the text editor is hidden first, then the editor control writes its value
    // into the cell, then SelectCell on the same cell reruns the edit-option decisions and
    // refreshes FCellCache.
    if (!FParts->Edit.FEditMode) return;
    HideEditor();
    CloseEditorControl(Col(), Row());
    FParts->Edit.FEditMode = false;
    SelectCell(Col(), Row());
}

// Closes only the editor control. The text editor and FEditMode are left as CloseEditorControl
// leaves them.
void TExStringGrid::HideCellEdit() { CloseEditorControl(Col(), Row()); }

void TExStringGrid::CancelEdit()
{
    // Captured now because HideInplaceEdit clears FEditMode below.
    const bool open = FParts->Edit.FEditMode;
    if (!open && !EditorMode()) return;
    const TPoint b = BaseCell(Model().RealCol(Col()), Row());
    // Copied before HideInplaceEdit, whose SelectCell call overwrites FCellCache with the cell's
    // text as it is then, which may already be the edited text.
    const std::string keep = FParts->Edit.FCellCache;
    if (TGridEditorSet* set = FParts->Edit.FEditorSet.get())
        if (TGridCombo* c = set->ComboIfMade(); c && c->DroppedDown()) c->SetDroppedDown(false);
    // FNoEditChange is on while the cached text is put back, so this reset does not count as a
    // user change.
    if (TExInplaceEdit* ed = NormalEdit(); ed && ed->Visible()) {
        TFlagSet quiet(FParts->Edit.FNoEditChange, true);
        ed->SetText(keep);
    }
    if (open) HideInplaceEdit();
    if (EditorMode()) SetEditorMode(false);
    FParts->Edit.FEditing = false;
    // What an editor control wrote while closing is taken back.
    if (open) SetCells(b.X, b.Y, keep);
    Invalidate();
}

void TExStringGrid::FireEditingDone(int ACol, int ARow)
{
    // The handler runs first, then edit mode goes off. The posted message makes OnEditCellDone run
    // later from WndProc, with the column in WParam and the row in LParam.
    if (OnEditingDone) OnEditingDone(this);
    FParts->Edit.FEditMode = false;
    PostMessage(GridEditDoneMessage(), ACol, ARow);
}

void TExStringGrid::DoneInplaceEdit(int Key, TShiftState Shift)
{
    // FBlockFocus keeps DoEnter from running its editor-opening logic during the SetFocus below.
    // Unblock clears the flag on every exit, including an exception.
    FParts->Edit.FBlockFocus = true;
    FParts->Edit.FEditing = false;
    struct Unblock {
        bool& f;
        ~Unblock() { f = false; }
    } unblock{FParts->Edit.FBlockFocus};
    HideInplaceEdit();
    // Down on the last data row first appends a row, so the replayed key below has a row to move
    // into.
    if (FParts->FNavigation->AppendOnArrowDown && Key == VK_DOWN && FParts->Input.IsLastDataRow())
        FParts->Input.AutoAppendRow();
    // Only Tab and the arrow keys are replayed into the grid's key handling, to move the current
    // cell; Enter is handled after the focus returns.
    if (Key == VK_TAB || Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN) {
        int k = Key;
        HandleKeyDown(k, Shift);
    }
    // AlwaysEdit is off while the grid takes the focus back, so the editor just closed does not
    // reopen at once.
    TFlagSet noAlwaysEdit(FParts->FNavigation->AlwaysEdit, false);
    SetFocus();
    if (Key == VK_RETURN) FParts->Edit.AdvanceAfterEdit();
}

void TExStringGrid::SimulateCellClick(int ACol, int ARow)
{
    // A cell out of view is brought into view first: the press lands on it.
    TRect r = CellRect(ACol, ARow);
    // An empty rectangle means the cell is out of view; after scrolling, its rectangle is read
    // again.
    if (IsRectEmpty(r)) {
        ScrollInView(ACol, ARow);
        r = CellRect(ACol, ARow);
    }
    // FForceSel makes SelectCell return true at once, so the simulated press selects the cell
    // without validation or cell-changing handlers.
    TFlagSet force(FParts->Edit.FForceSel, true);
    // The user's mouse handlers are moved out so the simulated press fires none of them; Restore
    // moves them back on every exit.
    auto down = std::move(OnMouseDown);
    auto up = std::move(OnMouseUp);
    OnMouseDown = nullptr;
    OnMouseUp = nullptr;
    struct Restore {
        TExStringGrid& g;
        decltype(down)& d;
        decltype(up)& u;
        ~Restore()
        {
            g.OnMouseDown = std::move(d);
            g.OnMouseUp = std::move(u);
        }
    } restore{*this, down, up};
    // The press and release land 2 pixels inside the cell's top-left corner and call TCustomGrid's
    // handlers directly.
    TCustomGrid::MouseDown(mbLeft, {}, r.Left + 2, r.Top + 2);
    TCustomGrid::MouseUp(mbLeft, {}, r.Left + 2, r.Top + 2);
}

// --- cell selection --------------------------------------------------------------------------

void TExStringGrid::FireCellChanging(int NewCol, int NewRow, bool& Allow)
{
    // All three handlers share one Allow flag, in the order row, column, cell, so a later handler
    // sees, and can overturn, an earlier one's answer. The cell handler gets old row, old column,
    // new row, new column.
    if (NewRow != Row() && OnRowChanging) OnRowChanging(this, Row(), NewRow, Allow);
    if (NewCol != Col() && OnColChanging) OnColChanging(this, Col(), NewCol, Allow);
    if ((NewRow != Row() || NewCol != Col()) && OnCellChanging) OnCellChanging(this, Row(), Col(), NewRow, NewCol, Allow);
}

bool TExStringGrid::SelectCell(int ACol, int ARow)
{
    // A forced selection skips everything below, FCellCache included.
    if (FParts->Edit.FForceSel) return true;
    // Without a window the base grid's answer alone.
    if (!HandleAllocated() || FParts->FDestroyingGrid) return TBaseGrid::SelectCell(ACol, ARow);
    const int rc = Model().RealCol(ACol);
    std::string newText = Cells(rc, ARow);
    FParts->Edit.FEditText = newText;
    bool result = false;

    // Keeps the new row above the search bar.
    if (FParts->FSearchFooter->Visible() && ARow < RowCount()) {
        // The limit is 30 pixels above the client bottom. Example: ClientHeight 400 gives 370, and
        // a cell whose bottom is at 385 scrolls down a row at a time until its bottom is above
        // 370, the cell leaves the view, or TopRow stops changing.
        const int limit = ClientHeight() - 32 + 2;
        while (TopRow() < RowCount() - 1) {
            const TRect cr = TCustomGrid::CellRect(ACol, ARow);
            if (IsRectEmpty(cr) || cr.Bottom < limit) break;
            const int top = TopRow();
            SetTopRow(top + 1);
            if (TopRow() == top) break;
        }
    }

    if (ACol >= 0 && ARow >= 0 && ACol < ColCount() && ARow < RowCount()) {
        // Selecting a non-base merged cell without range select moves the focus to the base cell
        // instead and refuses this cell. FForceSel lets the nested selection that FocusCell
        // triggers pass.
        if (IsMergedNonBaseCell(rc, ARow) && !Options().Contains(goRangeSelect)) {
            const TPoint b = BaseCell(rc, ARow);
            {
                TFlagSet force(FParts->Edit.FForceSel, true);
                FocusCell(Model().DisplCol(b.X), b.Y, true);
            }
            RepaintCell(b.X, b.Y);
            if (FParts->FMouseActions->DirectEdit || (FParts->FControlLook->DropDownAlwaysVisible() && HasCombo(b.X, b.Y)))
                ShowInplaceEdit();
            return false;
        }
        // With nodes and without row select, column 0 cannot become the current cell.
        if (ACol == 0 && HasNodes() && !Options().Contains(goRowSelect)) return false;
    }

    if (!RowEnabled(ARow) && FParts->FNavigation->SkipDisabledRows) return false;

    const TExInplaceEdit* ed = NormalEdit();
    const bool focused = ed && ed->Focused();
    // For a cell with a clickable graphic, FEditDisable records that editing is on but this cell
    // may not be edited. goEditing is switched on only when it is off, row select is off, and the
    // cell may be edited; FEditChange notes that the grid itself changed the option.
    if (HasClickableGraphic(rc, ARow)) {
        bool canEdit = true;
        CanEditCell(rc, ARow, canEdit);
        if (!FParts->FEditDisable && !canEdit && (Options().Contains(goEditing) || FParts->FMouseActions->RangeSelectAndEdit))
            FParts->FEditDisable = true;
        if (!Options().Contains(goEditing) && !Options().Contains(goRowSelect) && canEdit) {
            FParts->FEditChange = true;
            SetOptions(Options() + goEditing);
        }
    } else {
        // The starting answer is true also when FEditDisable shows that editing was switched off
        // by the grid for an earlier cell, so the CanEditCell handler sees the grid's own setting.
        bool canEdit = Options().Contains(goEditing) || FParts->FEditDisable;
        CanEditCell(rc, ARow, canEdit);
        if (canEdit && FParts->FMouseActions->DirectEdit) {
            FParts->Edit.SetCurrentEditor(DefaultEditor);
            if (IsCellEditorNone(rc, ARow)) canEdit = false;
        }
        // With double-click-only editing, merely selecting a cell never turns editing on.
        if (FParts->FMouseActions->EditOnDblClickOnly()) canEdit = false;
        if (canEdit) {
            FParts->FEditDisable = false;
            if (!Options().Contains(goEditing)) {
                FParts->FEditChange = true;
                // The cell state is stored before editing starts, so a later validation compares
                // against this cell's value.
                if (!FParts->Edit.FEditing) StoreCellState(ACol, ARow);
                TGridOptions o = Options();
                if (o.Contains(goRowSelect) && FParts->FMouseActions->RangeSelectAndEdit) o -= goRowSelect;
                SetOptions(o + goEditing);
                if (FParts->Edit.FEditing) HideInplaceEdit();
                // Read again because HideInplaceEdit may have written a closing editor's value
                // into the cell.
                newText = Cells(rc, ARow);
            }
        } else {
            // The cell may not be edited: any open edit is closed, and goEditing, edit mode and
            // editor mode are switched off.
            if (FParts->Edit.FEditing) HideInplaceEdit();
            if (Options().Contains(goEditing)) {
                FParts->Edit.FEditMode = false;
                FParts->FEditDisable = true;
                FParts->FEditChange = true;
                SetOptions(Options() - goEditing);
                SetEditorMode(false);
            }
        }
    }

    // No pending edit, or the text editor itself has the focus. A fixed cell or a refused move
    // selects nothing, except that an allowed move with row select, or FixedRowAlways on a grid
    // with only fixed rows, reports true.
    if (!FParts->Edit.FEditing || focused) {
        bool allow = true;
        FireCellChanging(ACol, ARow, allow);
        if (IsFixed(rc, ARow) || !allow)
            result = (allow && Options().Contains(goRowSelect)) || (FixedRowAlways && RowCount() == FixedRows());
        else
            result = TBaseGrid::SelectCell(ACol, ARow);
    } else {
        // An edit of another cell is pending: its value is validated first.
        if (IsWideCell(Model().RealCol(Col()), Row()))
            ValidateCellWide(WideCells(Model().RealCol(Col()), Row()));
        else
            ValidateCell(CurrentCell());
        bool allow = true;
        FireCellChanging(ACol, ARow, allow);
        result = allow && TBaseGrid::SelectCell(ACol, ARow);
        if (!result) newText = FParts->Edit.FCellCache;
    }

    if (ActiveCellShow) {
        // The last fixed row above the old and new columns and the last fixed column beside the
        // old and new rows are repainted, so the header highlight follows the current cell.
        if (FixedRows() > 0) RepaintCell(Model().RealCol(Col()), FixedRows() - 1);
        if (FixedCols() > 0) RepaintCell(FixedCols() - 1, Row());
        if (FixedRows() > 0) RepaintCell(rc, FixedRows() - 1);
        if (FixedCols() > 0) RepaintCell(FixedCols() - 1, ARow);
    }
    if (ActiveRowShow()) {
        RepaintRow(ARow);
        RepaintRow(Row());
    }
    if (SelectionRectangle) Invalidate();
    // Reported only for a move the grid takes.
    if (result && !Loading()) {
        // The first selection takes the current row as the last reported row. Example: last row 3,
        // moving to row 5 calls OnRowUpdate(3, 5) and stores 5; moves within row 5 fire nothing.
        if (FParts->Edit.FRowUpdateLast < 0) FParts->Edit.FRowUpdateLast = Row();
        if (ARow != FParts->Edit.FRowUpdateLast && OnRowUpdate) {
            const int old = FParts->Edit.FRowUpdateLast;
            FParts->Edit.FRowUpdateLast = ARow;
            OnRowUpdate(this, old, ARow);
        }
    }
    if (HasCustomBorders()) Invalidate();
    // The cache holds the selected cell's text, or the old text after a refused move; CancelEdit
    // and RestoreCellCache put it back.
    FParts->Edit.FCellCache = newText;
    return result;
}

// --- the value a cell had ---------------------------------------------------------------

void TExStringGrid::StoreCellState(int ACol, int ARow)
{
    // The snapshot that validation compares against: the column as given, the row, the text, a
    // wide copy (converted from UTF-8 when the cell is not wide), and the modified flag that a
    // refused edit restores.
    FParts->Edit.FOldCol = ACol;
    FParts->Edit.FOldRow = ARow;
    const int rc = Model().RealCol(ACol);
    FParts->Edit.FOldCellText = GetGridCell(rc, ARow);
    FParts->Edit.FOldCellTextWide = IsWideCell(rc, ARow) ? WideCells(rc, ARow) : Utf8ToWide(FParts->Edit.FOldCellText);
    FParts->Edit.FOldModifiedValue = FParts->Edit.FModified;
}

void TExStringGrid::RestoreCellCache()
{
    // The cache goes back into the current cell; the cell's own text (not
    // the one at its displayed index, which belongs to another column when
    // columns are hidden) is what the editor shows again.
    const int rc = Model().RealCol(Col());
    // The cache goes to the merged range's base cell, matching where the edit was opened.
    const TPoint b = BaseCell(rc, Row());
    SetCells(b.X, b.Y, FParts->Edit.FCellCache);
    if (TExInplaceEdit* ed = NormalEdit(); ed && ed->Visible()) {
        TFlagSet quiet(FParts->Edit.FNoEditChange, true);
        ed->SetText(GetEditText(Col(), Row()));
    }
}

void TExStringGrid::WriteEditText(int ACol, int ARow, const std::string& Value)
{
    SetEditText(Model().DisplCol(ACol), ARow, Value);
    SetCellEx(ACol, ARow, Value);
}

void TExStringGrid::CellValueChanged(int ACol, int /*ARow*/)
{
    // The footer follows its column (there is a footer to follow only once
    // it was made).
    if (FloatingFooter()) CalcFooter(ACol);
}

// --- text between the cell and the editor -----------------------------------------------

std::string TExStringGrid::GetEditText(int ACol, int ARow)
{
    FParts->Edit.FNoEditChange = true;
    const int rc = Model().RealCol(ACol);
    if (TExInplaceEdit* ed = NormalEdit()) {
        TAlignment ha = DefaultAlignment;
        TVAlignment va = VAlignment;
        GetCellAlign(rc, ARow, ha, va);
        // The text editor's VAlign is true exactly when the cell is right-justified.
        ed->VAlign = ha == TAlignment::taRightJustify;
    }
    // A non-base merged cell is edited with its base cell's text.
    const TPoint b = IsMergedNonBaseCell(rc, ARow) ? BaseCell(rc, ARow) : TPoint{rc, ARow};
    std::string s = TStringGrid::GetEditText(b.X, b.Y);
    // HTML cell text is shown as plain text unless EditWithTags is on.
    if (!EditWithTags && CellTextKind(s, EnableHTML) == ctkHTML) s = HTMLToPlainText(s);
    // The opened cell and its raw and plain text are kept so UnchangedEditValue can give back the
    // raw text.
    FParts->Edit.FEditOpenCol = b.X;
    FParts->Edit.FEditOpenRow = b.Y;
    FParts->Edit.FEditOpenRaw = GetGridCell(b.X, b.Y);
    FParts->Edit.FEditOpenPlain = s;
    return s;
}

std::string TGridEditPart::UnchangedEditValue(int RealCol, int ARow, const std::string& Value) const
{
    const TPoint b = G.IsMergedNonBaseCell(RealCol, ARow) ? G.BaseCell(RealCol, ARow) : TPoint{RealCol, ARow};
    // Example: raw "<b>5</b>" was shown as "5". If "5" comes back for the same cell, and the cell
    // still holds the raw text, the raw text with its tags is returned; "6" is returned as "6".
    if (b.X == FEditOpenCol && b.Y == FEditOpenRow && Value == FEditOpenPlain && FEditOpenRaw != FEditOpenPlain &&
        G.GetGridCell(b.X, b.Y) == FEditOpenRaw)
        return FEditOpenRaw;
    return Value;
}

void TExStringGrid::SetEditText(int ACol, int ARow, const std::string& Value)
{
    TPoint b{ACol, ARow};
    // A non-base merged cell writes to its base cell, converted to a displayed column before the
    // real column is taken again.
    if (IsMergedNonBaseCell(Model().RealCol(ACol), ARow)) {
        const TPoint rb = BaseCell(Model().RealCol(ACol), ARow);
        b = {Model().DisplCol(rb.X), rb.Y};
    }
    const int rc = Model().RealCol(b.X);
    TStringGrid::SetEditText(rc, b.Y, FParts->Edit.UnchangedEditValue(rc, b.Y, Value));
}

// --- validation ---------------------------------------------------------------------------

bool TExStringGrid::ValidateCell(const std::string& NewValueIn)
{
    // Re-entry guard: with no pending edit, or during validation, the value is accepted. FEditing
    // is cleared at once, so nested calls return early.
    if (!FParts->Edit.FEditing || FParts->Edit.FValidating) return true;
    FParts->Edit.FEditing = false;
    FParts->Edit.FValidating = true;
    bool valid = true;
    const int acol = Model().RealCol(FParts->Edit.FOldCol);
    const int oldRow = FParts->Edit.FOldRow;
    const std::string newValue = FParts->Edit.UnchangedEditValue(acol, oldRow, NewValueIn);
    FParts->Edit.FNewCellText = newValue;
    try {
        // Handlers run only for a changed value, unless AlwaysValidate is set.
        if (newValue != FParts->Edit.FOldCellText || AlwaysValidate) {
            const bool changed = newValue != FParts->Edit.FOldCellText;
            std::string value = newValue;
            {
                // AdvanceOnEnter is off while the checker and handlers run and is restored after
                // the block.
                TFlagSet noAdvance(FParts->FNavigation->AdvanceOnEnter, false);
                // Auto-correction comes first, so OnCellValidate sees the corrected value and may
                // change it again or set valid to false.
                if (FParts->FCellChecker && FParts->FCellChecker->AutoCorrect) value = FParts->FCellChecker->Correct(acol, oldRow, value);
                if (OnCellValidate) OnCellValidate(this, acol, oldRow, value, valid);
                // The modified mark compares the final value, after correction and the handler,
                // with the old text.
                if (value != FParts->Edit.FOldCellText) {
                    FParts->Edit.FGridModified = true;
                    if (FixedCols() > 0) {
                        SetRowModified(Model().RealRow(oldRow), true);
                        if (FParts->FShowModified->Enabled) RepaintCell(0, Row());
                    }
                }
                if (valid) CellValueChanged(acol, FParts->Edit.FOldRow);
                if (FParts->FCellChecker && FParts->FCellChecker->AutoMarkError) value = FParts->FCellChecker->MarkError(acol, oldRow, value);
                // Undo gets the old and final text only for a valid value.
                if (valid && UndoRedo()) UndoRedo()->RegisterChange(acol, oldRow, FParts->Edit.FOldCellText, value);
                if (valid && changed) CellsChanged(TRect{acol, oldRow, acol, oldRow});
            }
            FParts->Edit.FNewCellText = value;
            if (valid) {
                // For a non-base merged cell, SetCellEx is called as well as SetGridCell.
                SetGridCell(acol, oldRow, value);
                if (!IsBaseCell(acol, oldRow)) SetCellEx(acol, oldRow, value);
                // The footer was asked above, before the cell held the new
                // value: it counts it now.
                CalcFooter(acol);
                InvalidateCell(FParts->Edit.FOldCol, oldRow);
            } else {
                FParts->Edit.FLastValidation = false;
                const bool corrected = value != newValue;
                // A refused value the checker or handler changed is written as corrected; an
                // unchanged refused value puts the old text back.
                if (corrected) {
                    HideEditor();
                    SetCellEx(acol, oldRow, value);
                } else {
                    if (FParts->Edit.FEditMode) FParts->Edit.FValidating = false;
                    HideEditor();
                    SetCellEx(acol, oldRow, FParts->Edit.FOldCellText);
                }
                // Back to the refused cell, with its editor open again.
                {
                    // FForceSel keeps this refocus from starting another validation inside
                    // SelectCell.
                    TFlagSet force(FParts->Edit.FForceSel, true);
                    if (FParts->Edit.FOldCol >= 0 && FParts->Edit.FOldCol < ColCount() && oldRow >= 0 && oldRow < RowCount())
                        FocusCell(FParts->Edit.FOldCol, oldRow, true);
                }
                FParts->Edit.FValidating = false;
                // The edit is pending again, so the reopened editor validates the next value; the
                // modified flag returns to its state before the edit.
                FParts->Edit.FEditing = true;
                ShowInplaceEdit();
                if (!corrected && Col() != FParts->Edit.FOldCol) InvalidateEditor();
                FParts->Edit.FModified = FParts->Edit.FOldModifiedValue;
                if (!InvalidEntryTitle.empty() || !InvalidEntryText.empty()) ShowInvalidEntryBalloon();
            }
            // Read back from the cell, so a later comparison sees what was actually stored.
            FParts->Edit.FOldCellText = GetGridCell(acol, FParts->Edit.FOldRow);
        }
    } catch (...) {
        StoreCellState(Col(), Row());
        FParts->Edit.FValidating = false;
        throw;
    }
    // After a refused value, Col() and Row() are the refocused cell again, so this snapshot
    // belongs to that cell.
    StoreCellState(Col(), Row());
    FParts->Edit.FValidating = false;
    if (valid) FParts->Edit.HideFocusWindow();
    return valid;
}

bool TExStringGrid::ValidateCellWide(const WideString& NewValue)
{
    if (!FParts->Edit.FEditing || FParts->Edit.FValidating) return true;
    FParts->Edit.FEditing = false;
    FParts->Edit.FValidating = true;
    bool valid = true;
    const int acol = Model().RealCol(FParts->Edit.FOldCol);
    const int oldRow = FParts->Edit.FOldRow;
    try {
        if (NewValue != FParts->Edit.FOldCellTextWide || AlwaysValidate) {
            WideString value = NewValue;
            // Here the column is reported before the handler runs and whether or not the value is
            // accepted, and the modified mark below compares NewValue rather than the handler's
            // value.
            CellValueChanged(acol, FParts->Edit.FOldRow);
            if (OnCellValidateWide) OnCellValidateWide(this, acol, oldRow, value, valid);
            if (valid) {
                SetWideCells(acol, oldRow, value);
            } else {
                if (value != NewValue) {
                    HideEditor();
                    SetWideCells(acol, oldRow, value);
                } else {
                    if (FParts->Edit.FEditMode) FParts->Edit.FValidating = false;
                    HideEditor();
                    SetWideCells(acol, oldRow, FParts->Edit.FOldCellTextWide);
                }
                {
                    TFlagSet force(FParts->Edit.FForceSel, true);
                    if (FParts->Edit.FOldCol >= 0 && FParts->Edit.FOldCol < ColCount() && oldRow >= 0 && oldRow < RowCount())
                        FocusCell(FParts->Edit.FOldCol, oldRow, true);
                }
                FParts->Edit.FValidating = false;
                FParts->Edit.FEditing = true;
                ShowInplaceEdit();
                FParts->Edit.FModified = FParts->Edit.FOldModifiedValue;
            }
            if (NewValue != FParts->Edit.FOldCellTextWide) {
                FParts->Edit.FGridModified = true;
                if (FParts->FShowModified->Enabled && FixedCols() > 0) {
                    SetRowModified(FParts->Edit.FOldRow, true);
                    RepaintCell(0, FParts->Edit.FOldRow);
                }
            }
            FParts->Edit.FOldCellTextWide = WideCells(acol, FParts->Edit.FOldRow);
        }
    } catch (...) {
        StoreCellState(Col(), Row());
        FParts->Edit.FValidating = false;
        throw;
    }
    StoreCellState(Col(), Row());
    FParts->Edit.FValidating = false;
    return valid;
}
// Over the editor control EditCtrl when one is in use, else over the text
// editor.

void TExStringGrid::ShowInvalidEntryBalloon()
{
    // Shown only when the grid has a host; the icon is passed as its integer value.
    if (Host()) Host()->ShowBalloon(InvalidEntryTitle, InvalidEntryText, static_cast<int>(InvalidEntryIcon));
}

// --- window messages of editing ----------------------------------------------------------

void TExStringGrid::WndProc(TMessage& Message)
{
    // Posted by FireEditingDone. With double-click-only editing, editing is switched off after
    // every finished edit.
    if (Message.Msg == GridEditDoneMessage()) {
        if (OnEditCellDone) OnEditCellDone(this, static_cast<int>(Message.WParam), static_cast<int>(Message.LParam));
        if (FParts->FMouseActions->EditOnDblClickOnly()) {
            HideInplaceEdit();
            FParts->Edit.FEditMode = false;
            SetOptions(Options() - goEditing);
        }
    } else if (Message.Msg == WM_KEYDOWN) {
        // A key posted to the grid's own window (an editor handing Tab
        // over), or to the window around it (Tab leaving the grid: 1 on to
        // the next control, 2 back to the previous one).
        int key = static_cast<int>(Message.WParam);
        // LParam 1 or 2 moves the focus to the next or previous control; any other value is
        // treated as a grid key. In either case the message does not reach the base grid.
        if (Message.LParam == 1 || Message.LParam == 2) {
            if (Host()) Host()->FocusNextControl(Message.LParam == 1);
        } else {
            HandleKeyDown(key, {});
        }
        return;
    }
    TBaseGrid::WndProc(Message);
}

// --- focus ---------------------------------------------------------------------------------

void TExStringGrid::DoEnter()
{
    // Blocked while DoneInplaceEdit or CloseEditorControl take the focus back, so no editor opens
    // then.
    if (FParts->Edit.FBlockFocus) return;
    // The focus came back from a link's pop-up that closed: no editor opens.
    if (FParts->Edit.FInvokedFocusChange) {
        FParts->Edit.FInvokedFocusChange = false;
        TBaseGrid::DoEnter();
        return;
    }
    // The current cell's value is what a coming edit is measured against,
    // also when a handler fails.
    struct Remember {
        TExStringGrid& g;
        ~Remember() { g.StoreCellState(g.Col(), g.Row()); }
    } remember{*this};
    TBaseGrid::DoEnter();
    if (Options().Contains(goEditing) || FParts->FMouseActions->RangeSelectAndEdit) SelectCell(Col(), Row());
    FParts->Edit.AlwaysEditOnFocus();
}

// With Navigation.AlwaysEdit the grid taking the focus opens the current
// cell's editor: a text editor used before opens again on an editable cell
// in view; before the first text edit only a combo cell opens (its combo
// does not show on its own then).
void TGridEditPart::AlwaysEditOnFocus()
{
    // Applies only with AlwaysEdit on and no editor already open; check-box cells and row or
    // column moves are skipped.
    if (!G.FParts->FNavigation->AlwaysEdit || G.EditorMode()) return;
    const int rc = G.Model().RealCol(G.Col());
    if (G.HasCheckBox(rc, G.Row())) return;
    if (G.GridState() == gsRowMoving || G.GridState() == gsColMoving) return;
    // Half-open bounds: with LeftCol 2 and VisibleColCount 5, columns 2 to 6 count as in view.
    const bool inView = G.Col() >= G.LeftCol() && G.Col() < G.LeftCol() + G.VisibleColCount() &&
                        G.Row() >= G.TopRow() && G.Row() < G.TopRow() + G.VisibleRowCount();
    bool canEdit = true;
    G.CanEditCell(rc, G.Row(), canEdit);
    if (!canEdit || !inView) return;
    // An existing text editor means a text edit happened before; only an edNormal cell reopens it.
    if (G.NormalEdit()) {
        if (G.CurrentEditor() == edNormal) G.ShowInplaceEdit();
    } else if (!G.FParts->FMouseActions->DirectEdit && !G.FParts->FControlLook->DropDownAlwaysVisible() &&
               G.HasCombo(rc, G.Row())) {
        G.ShowInplaceEdit();
    }
}

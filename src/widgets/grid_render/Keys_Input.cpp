// TExStringGrid: the keyboard layer (the key-down, character and key-up
// messages of the grid's window).

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/GridControlLook.h"
#include "widgets/GridUtil.h"
#include "widgets/grid_render/Editor_Text.h"
#include "platform/services/SysUtils.h"

#include <algorithm>
#include <cmath>

// The character message: typing opens the editor with the typed character.
void TExStringGrid::CharMessage(TKeyChar& Key)
{
    // The cell is read at the model column that the displayed column maps to, and at the displayed
    // row.
    const int rc = Model().RealCol(Col());
    const std::string text = Cells(rc, Row());
    if (CellTextKind(text, EnableHTML) == ctkHTML && UpperCase(text).find("<CONTROL") != std::string::npos) {
        // Operated through its inline controls.
        Key = 0;
        return;
    }
    // In double-click-only editing, a typed character first switches goEditing on. CanEditCell
    // starts from true and may clear the flag through its reference.
    if (FParts->FMouseActions->EditOnDblClickOnly()) {
        bool canEdit = true;
        CanEditCell(rc, Row(), canEdit);
        if (canEdit) SetOptions(Options() + goEditing);
    }
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // With the Ctrl key down, characters 3, 22 and 24 are Ctrl+C, Ctrl+V and Ctrl+X. They are
    // dropped here because the key-down message already performs the clipboard action for those
    // chords.
    if (FParts->FNavigation->AllowClipboardShortCuts && ctrl && (Key == 3 || Key == 22 || Key == 24)) {
        Key = 0;
        return;
    }
    // This is the range-select-and-edit mode. Tab (9), Escape (27) and Ctrl chords are excluded,
    // so only plain typing on an editable cell without a check box, radio or button takes this
    // path.
    if (FParts->FMouseActions->RangeSelectAndEdit && !HasClickableGraphic(rc, Row()) && IsEditable(rc, Row()) &&
        Key != 9 && Key != 27 && !ctrl) {
        // OnKeyPress gets a copy here, so a handler that changes or zeroes the key cannot stop the
        // editor from opening. The later branch at 57 differs: there the handler can cancel.
        TKeyChar k = Key;
        if (OnKeyPress) OnKeyPress(this, k);
        FParts->Edit.FStartEditChar = Key;
        SetOptions(Options() + goEditing);
        // The cell is scrolled into view only when it lies outside the visible range. The upper
        // bounds are inclusive, so a cell one past the last fully visible column or row counts as
        // visible.
        if (!(Col() >= LeftCol() && Col() <= LeftCol() + VisibleColCount() && Row() >= TopRow() &&
              Row() <= TopRow() + VisibleRowCount()))
            ScrollInView(Col(), Row());
        const TRect r = CellRect(Col(), Row());
        // This sends the base grid a left click 2 pixels inside the cell's top-left corner, as if
        // the user had clicked it. KeyPress then passes the typed character on.
        TCustomGrid::MouseDown(mbLeft, {}, r.Left + 2, r.Top + 2);
        KeyPress(Key);
        return;
    }
    bool passed = false;
    // With AdvanceOnEnter, Enter on a cell with a check box, radio or button goes to KeyPress at
    // once. Setting passed prevents a second KeyPress for the same key at 68 or 81.
    if (Key == 13 && HasClickableGraphic(rc, Row()) && FParts->FNavigation->AdvanceOnEnter) {
        KeyPress(Key);
        passed = true;
    }
    // This branch covers Backspace (8) and the characters 32 to 255, and only while goEditing is
    // on.
    if (Options().Contains(goEditing) && (Key == 8 || (Key >= 32 && Key <= 255))) {
        if (OnKeyPress) OnKeyPress(this, Key);
        // A handler cancels typing by setting the key to 0; nothing else then happens.
        if (Key == 0) return;
        FParts->Edit.FStartEditChar = Key;
        // When the editor is opened this way, all of its text is selected before the first
        // character is typed into it, so that character replaces the old content. The length is
        // counted in wide characters because the text is UTF-8 and the selection is measured in
        // wide characters.
        if (!HasClickableGraphic(rc, Row()) && IsEditable(rc, Row()) && !EditorMode()) {
            ShowEditor();
            if (TExInplaceEdit* ed = NormalEdit(); ed && ed->Visible()) {
                ed->Select(0, static_cast<int>(Utf8ToWide(ed->Text()).size()));
                ed->TypeFirstChar(Key);
            }
            return;
        }
        if (!passed) {
            // The base grid's own step, without OnKeyPress: it has had its say.
            auto handler = std::move(OnKeyPress);
            OnKeyPress = nullptr;
            // The guard's destructor puts the handler back when the block ends, including when
            // KeyPress throws. OnKeyPress is therefore never left empty.
            struct Restore {
                TExStringGrid& g;
                std::function<void(TObject*, TKeyChar&)>& h;
                ~Restore() { g.OnKeyPress = std::move(h); }
            } restore{*this, handler};
            KeyPress(Key);
        }
        return;
    }
    if (!passed) KeyPress(Key);
}

// --- key-down message ----------------------------------------------------------------------

namespace {

// Only the four arrow keys count. Home, End, Page Up and Page Down are tested separately where
// they matter.
bool IsNavKey(int k) { return k == VK_LEFT || k == VK_UP || k == VK_RIGHT || k == VK_DOWN; }

} // namespace

void TExStringGrid::KeyDownMessage(int& Key, TShiftState Shift)
{
    // The current cell and left column are captured before anything moves. c0 and r0 anchor the
    // Shift+Home/End range, and l0 restores the horizontal scroll.
    const int c0 = Col(), r0 = Row(), l0 = LeftCol();
    const int rc = Model().RealCol(c0);
    const bool ctrl = Shift.Contains(ssCtrl), shiftDown = Shift.Contains(ssShift), alt = Shift.Contains(ssAlt);
    // The handler gets a copy of the key, so it cannot change Key. The lambda is called on the
    // branches that consume the key themselves, so that OnKeyDown still fires for them.
    auto fireKeyDown = [&] {
        int k = Key;
        if (OnKeyDown) OnKeyDown(this, k, Shift);
    };
    // This is the selection before the key. It is compared afterwards so that SelectionChanged
    // fires once, and only on a real change.
    FParts->Input.FMoveSelection = Selection();
    // keepLeft covers vertical keys in a scrolled row-select grid with KeepHorizScroll. The base
    // navigation may scroll sideways, so l0 is put back at 370 inside BeginUpdate and EndUpdate.
    const bool keepLeft = (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN) &&
                          Options().Contains(goRowSelect) && LeftCol() != FixedCols() && FParts->FNavigation->KeepHorizScroll;
    // 1. Paging keys that move the view only.
    if (FParts->FNavigation->MoveScrollOnly &&
        (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN)) {
        // Page Up example: with 10 visible rows, 1 fixed row and TopRow 15, the test 11 < 15 holds
        // and the new top is 5. With TopRow 8, the view stops at row 1.
        const int vis = VisibleRowCount();
        switch (Key) {
        case VK_PRIOR: SetTopRow(vis + FixedRows() < TopRow() ? TopRow() - vis : FixedRows()); break;
        case VK_NEXT:
            if (TopRow() + vis < RowCount()) SetTopRow(TopRow() + vis);
            break;
        case VK_END: SetTopRow(RowCount() - vis); break;
        case VK_HOME: SetTopRow(FixedRows()); break;
        case VK_UP:
            if (TopRow() > FixedRows()) SetTopRow(TopRow() - 1);
            break;
        case VK_DOWN:
            if (TopRow() + vis < RowCount()) SetTopRow(TopRow() + 1);
            break;
        default: break;
        }
        // The key is consumed in every case, so the current cell never moves in this mode.
        Key = 0;
        return;
    }
    const bool enterOrF2 = Key == VK_RETURN || Key == VK_F2;
    // 2. Editing switched on by Enter or F2.
    if (FParts->FMouseActions->EditOnDblClickOnly() && enterOrF2 && !Options().Contains(goEditing)) {
        // IsEditable is asked with RangeSelectAndEdit forced on and the flag is restored at once.
        // The answer is therefore the one that mode would give.
        bool& rse = FParts->FMouseActions->RangeSelectAndEdit;
        const bool old = rse;
        rse = true;
        const bool editable = IsEditable(rc, Row());
        rse = old;
        if (editable) SetOptions(Options() + goEditing);
    }
    // 3. Where range selection and editing share the keys, Enter or F2 opens
    // the editor of a cell that may be edited.
    if (FParts->FMouseActions->RangeSelectAndEdit && !Options().Contains(goEditing) && enterOrF2) {
        // A cell that may not be edited consumes the key. OnKeyDown still fires, but no editor
        // opens.
        if (!IsEditable(rc, Row())) {
            fireKeyDown();
            Key = 0;
            return;
        }
        SetOptions(Options() + goEditing);
        // goEditing stays on after this, so the later rules treat the grid as editing.
        ShowInplaceEdit();
    }
    // 4. Enter (and F2) on a cell that may not be edited goes no further.
    if (enterOrF2) {
        // Once goEditing is on, Enter and F2 stop at any cell that may not be edited.
        if (Options().Contains(goEditing) && !IsEditable(rc, Row())) {
            fireKeyDown();
            Key = 0;
            return;
        }
        const std::string text = Cells(rc, Row());
        if (CellTextKind(text, EnableHTML) == ctkHTML && UpperCase(text).find("<CONTROL") != std::string::npos) {
            // Such cells are operated through their inline controls: the
            // key opens the first one (the later rule for Enter and F2 is
            // never reached for them).
            Key = 0;
            // The cell state is stored before the inline control opens. The empty name passed to
            // EditCellControl is what opens the first control.
            StoreCellState(Col(), Row());
            EditCellControl(Col(), Row(), "");
            return;
        }
    }
    // Enter alone is stopped on a cell that may not be edited, even without goEditing. F2 goes on
    // to the later rules.
    if (Key == VK_RETURN && !IsEditable(rc, Row())) {
        fireKeyDown();
        Key = 0;
        return;
    }
    // 5. Enter and Space on check boxes, radios and buttons.
    if ((Key == VK_RETURN || Key == VK_SPACE) && HasClickableGraphic(rc, Row())) {
        // In a merged range, the check box, radio or button belongs to the range's base cell, so
        // every call below uses b.
        const TPoint b = BaseCell(rc, Row());
        // A click is allowed by editing or by range-select-and-edit. CanEditCell may still veto it
        // through the reference.
        bool canClick = Options().Contains(goEditing) || FParts->FMouseActions->RangeSelectAndEdit;
        CanEditCell(rc, Row(), canClick);
        // CheckAlwaysActive lets Space toggle a check box even when clicks are not otherwise
        // allowed.
        if (Key == VK_SPACE && (canClick || FParts->FControlLook->CheckAlwaysActive) && HasCheckBox(b.X, b.Y)) {
            ToggleCellCheckBox(b.X, b.Y, false);
            if (FParts->FShowModified->Enabled) {
                // With modified rows shown, the row is marked. Column 0 is repainted to show the
                // mark.
                SetRowModified(Row(), true);
                RepaintCell(0, Row());
            }
            bool state = false;
            // The state is read with the model row of the base cell, while the toggle above used
            // display coordinates.
            GetCheckBoxState(b.X, Model().RealRow(b.Y), state);
            FireCheckBoxClick(rc, Row(), state);
        } else if (Key == VK_SPACE && (canClick || FParts->FControlLook->RadioAlwaysActive) && IsRadio(b.X, b.Y)) {
            // A radio cell moves to its next item. The index reported to OnRadioClick is read back
            // after the cycle.
            CycleRadioCell(b.X, b.Y, true);
            int idx = -1;
            GetRadioIdx(b.X, b.Y, idx);
            if (OnRadioClick) OnRadioClick(this, rc, Row(), idx);
        } else if (Key == VK_SPACE && (canClick || FParts->FControlLook->RadioAlwaysActive) && HasRadioButton(b.X, b.Y)) {
            ToggleCellRadioButton(b.X, b.Y, true);
            if (OnRadioButtonClick) OnRadioButtonClick(this, rc, Row());
        } else if (canClick && HasButton(b.X, b.Y)) {
            FireButtonClick(rc, Row());
        }
        RepaintCell(b.X, b.Y);
    }
    // 6. Home and End.
    if ((Key == VK_HOME || Key == VK_END) && !ctrl) {
        const bool home = Key == VK_HOME;
        // Each mode that handles the key consumes it and returns. A `break` falls through to the
        // later steps with the key unchanged.
        switch (FParts->FNavigation->HomeEndKey) {
        case heFirstLastCell:
            if (home)
                FocusCell(FixedCols(), FixedRows());
            else
                FocusCell(ColCount() - 1, RowCount() - 1);
            // SnapToBaseCell moves the focus to the base cell when the target lies inside a merged
            // range.
            SnapToBaseCell();
            ScrollInView(Col(), Row());
            fireKeyDown();
            Key = 0;
            return;
        case heFirstLastRow:
            // In a grid that is only its always-fixed row, the key is left to the later steps.
            if (FixedRowAlways && RowCount() == 1) break;
            // End picks the last row above the footers. For example, with 20 rows and 2 footers it
            // picks row 17.
            SetRow(home ? FixedRows() : RowCount() - FixedFooters - 1);
            SnapToBaseCell();
            fireKeyDown();
            if (Options().Contains(goRowSelect) && FParts->FNavigation->KeepHorizScroll) SetLeftCol(l0);
            Key = 0;
            return;
        case heFirstLastColumn:
            if (Options().Contains(goRowSelect) || (FixedRowAlways && RowCount() == 1)) break;
            if (shiftDown) {
                // Shift+Home or Shift+End selects from the starting column to the end on the
                // starting row. The selection is set again after MoveToCell so the range survives
                // the move.
                const int to = home ? FixedCols() : ColCount() - FixedRightCols - 1;
                SetSelection(TGridRect{std::min(c0, to), r0, std::max(c0, to), r0});
                // The current cell is the end moved to.
                MoveToCell(to, r0);
                SetSelection(TGridRect{std::min(c0, to), r0, std::max(c0, to), r0});
                RepaintRow(r0);
            } else if (home) {
                // FirstTabCol returns -1 when the row has no column to move to; the column is then
                // left as it is.
                const int fc = FParts->Input.FirstTabCol(Row());
                if (fc != -1) SetCol(fc);
                SnapToBaseCell();
                SetLeftCol(FParts->Input.FirstNavigableCol());
            } else {
                SetCol(ColCount() - 1);
                SnapToBaseCell();
                // Scrolling to ColCount minus VisibleColCount brings the last columns into view.
                SetLeftCol(ColCount() - VisibleColCount());
            }
            fireKeyDown();
            Key = 0;
            return;
        }
    } else if ((Key == VK_HOME) && ctrl && FParts->FNavigation->HomeEndKey == heFirstLastColumn) {
        // Ctrl+Home in column mode goes to the first data row. It falls back to the current column
        // when FirstTabCol finds none.
        const int fc = FParts->Input.FirstTabCol(FixedRows());
        FocusCell(fc != -1 ? fc : Col(), FixedRows());
        SnapToBaseCell();
        ScrollInView(Col(), Row());
        SetLeftCol(FParts->Input.FirstNavigableCol());
        fireKeyDown();
        Key = 0;
        return;
    }
    // 7. Nodes open and close with Right and Left on a merged node cell.
    if ((Key == VK_RIGHT || Key == VK_LEFT) && IsNode(Row()) && IsMergedCell(rc, Row())) {
        // The key is not consumed here, so the arrow also reaches the standard navigation.
        if (Key == VK_RIGHT)
            ExpandNode(Model().RealRow(Row()));
        else
            ContractNode(Model().RealRow(Row()));
    }
    // 8. Left and Right scroll a row-select grid.
    if ((Key == VK_LEFT || Key == VK_RIGHT) && Options().Contains(goRowSelect) && !IsNode(Row()) &&
        ColCount() > VisibleColCount()) {
        // ColumnStepKey turns the arrow into a direction, which mirrors in right-to-left layout.
        // Example: with 20 columns, 8 visible and 1 fixed, the left column stays within 1 to 12.
        auto scroll = [&] {
            const int to = LeftCol() + (ColumnStepKey(Key) == VK_RIGHT ? 1 : -1);
            if (to >= FixedCols() && to <= ColCount() - VisibleColCount()) SetLeftCol(to);
        };
        // With LeftRightRowSelect, only Ctrl+arrow scrolls and plain arrows go on to the normal
        // navigation. Otherwise every Left or Right scrolls and is consumed.
        if (FParts->FNavigation->LeftRightRowSelect) {
            if (ctrl) scroll();
        } else {
            scroll();
            fireKeyDown();
            Key = 0;
            return;
        }
    }
    // 9. Tab from cell to cell.
    if (Key == VK_TAB && Options().Contains(goTabs)) {
        // SelectionChanged is fired here because the key returns before the common check at the
        // end.
        FParts->Input.AdvanceOnTab(shiftDown);
        const TGridRect s = Selection();
        if (!(s == FParts->Input.FMoveSelection)) {
            SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
            FParts->Input.FMoveSelection = s;
        }
        Key = 0;
        return;
    }
    // 10. Arrows step over cells that report themselves fixed.
    // (Right to left, Left acts as Right and the reverse.)
    if (FParts->FNavigation->SkipFixedCells && IsNavKey(Key)) {
        // IsFixed is asked with the model column and the displayed row.
        auto fixedAt = [&](int c, int r) { return IsFixed(Model().RealCol(c), r); };
        int to = -1;
        const int step = ColumnStepKey(Key);
        // Left looks leftwards past the neighbouring fixed cells. If no free column is left, to
        // stays -1 and the key is still consumed, so the cursor stays put.
        if (step == VK_LEFT && Col() > FixedCols() && fixedAt(Col() - 1, Row())) {
            int c = Col() - 1;
            while (c >= FixedCols() && fixedAt(c, Row())) --c;
            if (c >= FixedCols()) to = c;
            fireKeyDown();
            if (to >= 0) SetCol(to);
            Key = 0;
        } else if (step == VK_RIGHT && Col() < ColCount() - FixedRightCols - 1 && fixedAt(Col() + 1, Row())) {
            int c = Col() + 1;
            while (c < ColCount() - FixedRightCols && fixedAt(c, Row())) ++c;
            if (c < ColCount() - FixedRightCols) to = c;
            fireKeyDown();
            if (to >= 0) SetCol(to);
            Key = 0;
        } else if (Key == VK_UP && Row() > FixedRows() && fixedAt(Col(), Row() - 1)) {
            // In a row-select grid only one row is stepped, with no search for a free row.
            int r = Row() - 1;
            if (!Options().Contains(goRowSelect)) {
                while (r >= FixedRows() && fixedAt(Col(), r)) --r;
                if (r < FixedRows()) r = -1;
            }
            fireKeyDown();
            if (r >= 0) SetRow(r);
            Key = 0;
        } else if (Key == VK_DOWN && Row() < RowCount() - FixedFooters - 1 && fixedAt(Col(), Row() + 1)) {
            // Example: Row 5 with rows 6 and 7 fixed, 12 rows and 1 footer. r runs 6, 7, 8, and
            // since 8 < 11 the cursor moves to row 8.
            int r = Row() + 1;
            if (!Options().Contains(goRowSelect)) {
                while (r < RowCount() - FixedFooters && fixedAt(Col(), r)) ++r;
                if (r >= RowCount() - FixedFooters) r = -1;
            }
            fireKeyDown();
            if (r >= 0) SetRow(r);
            Key = 0;
        }
        if (Key == 0) return;
    }
    // 11. Down on the last data row appends one.
    const int arrived = Key;
    // Down on the last data row adds a row first, so the standard move below then steps onto it.
    if (arrived == VK_DOWN && FParts->Input.IsLastDataRow() && FParts->FNavigation->AppendOnArrowDown)
        FParts->Input.AutoAppendRow();
    // 12. The selection frame follows.
    if (SelectionRectangle && !(Selection() == FParts->Input.FMoveSelection)) {
        Invalidate();
        FParts->Input.FMoveSelection = Selection();
    }
    // 13. The search footer covers the bottom of the cells: with the view
    // at the bottom, the last row stays above it.
    const bool footer = FParts->FSearchFooter->Visible();
    // atBottom is judged before the move: the footer is showing and the view already reaches the
    // last rows.
    const bool atBottom = footer && TopRow() >= RowCount() - VisibleRowCount();
    const int t0 = TopRow();
    const bool lastRow = Row() == RowCount() - 1;
    const bool paging = Key >= VK_PRIOR && Key <= VK_DOWN;
    bool suspended = false;
    if (atBottom) {
        // Down on the last row does not move. It only scrolls so that the row sits above the
        // footer.
        if (Key == VK_DOWN && lastRow) {
            ScrollAboveFooter();
            fireKeyDown();
            Key = 0;
            return;
        }
        // At the last row, Right at the last column and Left at the first data column are
        // consumed, so no wrap or scroll happens.
        if (lastRow && ((Key == VK_RIGHT && Col() == ColCount() - 1) || (Key == VK_LEFT && Col() == FixedCols()))) {
            fireKeyDown();
            Key = 0;
            return;
        }
        const bool towardsEnd = Key == VK_NEXT || Key == VK_END || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DOWN;
        // Updates are suspended around the move, and the top row is restored at 365. The view
        // therefore does not jump under the footer.
        if ((lastRow && towardsEnd) || (Key != VK_SHIFT && Key != VK_MENU && !paging)) {
            BeginUpdate();
            suspended = true;
        }
    }
    // 14. The standard navigation.
    if (keepLeft) BeginUpdate();
    KeyDown(Key, Shift);
    // paging spans VK_PRIOR to VK_DOWN, which covers the page, Home, End and arrow keys. Only the
    // other keys get the top row restored.
    if (atBottom && arrived != VK_SHIFT && arrived != VK_MENU && !paging) SetTopRow(t0);
    if (suspended) EndUpdate();
    // After a move towards the end lands on the last row, the view is pulled up so that row clears
    // the footer.
    if (footer && Row() == RowCount() - 1 &&
        (arrived == VK_NEXT || arrived == VK_END || arrived == VK_LEFT || arrived == VK_RIGHT || arrived == VK_DOWN))
        ScrollAboveFooter();
    if (keepLeft) {
        SetLeftCol(l0);
        EndUpdate();
    }
    // 15. Rules after the navigation.
    const int rowIdx = FParts->FMouseActions->DisjunctRowSelect() && FParts->FMouseActions->RowSelectPersistent ? Model().RealRow(Row()) : Row();
    // The chords are Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+Insert (copy), plus Shift+Delete (cut) and
    // Shift+Insert (paste). Each chord's handler can refuse through allow.
    if (FParts->FNavigation->AllowClipboardShortCuts &&
        ((ctrl && (arrived == 'X' || arrived == 'C' || arrived == 'V' || arrived == VK_INSERT)) ||
         (shiftDown && (arrived == VK_DELETE || arrived == VK_INSERT)))) {
        bool allow = true;
        if ((ctrl && arrived == 'X') || (shiftDown && arrived == VK_DELETE)) {
            if (OnClipboardCut) OnClipboardCut(this, allow);
            if (allow) CutSelectionToClipboard();
        } else if (ctrl && (arrived == 'C' || arrived == VK_INSERT)) {
            if (OnClipboardCopy) OnClipboardCopy(this, allow);
            if (allow) CopySelectionToClipboard();
        } else {
            if (OnClipboardPaste) OnClipboardPaste(this, allow);
            if (allow) PasteSelectionFromClipboard();
        }
        // Returning here skips the SelectionChanged check at the end.
        return;
    }
    if (arrived == VK_INSERT && FParts->FNavigation->AllowInsertRow && !ctrl && !shiftDown && !alt) {
        bool can = true;
        FireCanInsertRow(Row(), can);
        if (!can) return;
        // The filter is switched off around the insert so the row goes into the unfiltered data,
        // then it is switched back on.
        const bool filter = FilterActive();
        if (filter) SetFilterActive(false);
        int newRow = Row();
        int at;
        if (FParts->FNavigation->InsertPosition == pInsertAfter) {
            // When every row is fixed, the row goes at the current model row and the cursor is
            // sent to row 1.
            if (FixedRowAlways && FixedRows() == RowCount()) {
                at = Model().RealRow(Row());
                newRow = 1;
            } else {
                // Example: displayed row 4 at model row 7. The insert goes at 8, and the cursor
                // moves to 5 if that row exists.
                at = Model().RealRow(Row()) + 1;
                if (newRow + 1 < RowCount()) newRow = newRow + 1;
            }
        } else {
            at = Model().RealRow(Row());
        }
        AutoInsertRow(at);
        if (OnAutoInsertRow) OnAutoInsertRow(this, at);
        FParts->Edit.FGridModified = true;
        if (filter) SetFilterActive(true);
        if (newRow < RowCount()) SetRow(newRow);
        if (FloatingFooter()) CalcFooter(-1);
    } else if (arrived == 'A' && ctrl && (Options().Contains(goRowSelect) || Options().Contains(goRangeSelect))) {
        // This spans every navigable data cell, between the fixed rows, the right fixed columns
        // and the footers. The key returns when no such cell exists.
        TRect r{FParts->Input.FirstNavigableCol(), FixedRows(), ColCount() - FixedRightCols - 1,
                RowCount() - FixedFooters - 1};
        if (r.Right < r.Left || r.Bottom < r.Top) return;
        if (FParts->FMouseActions->DisjunctRowSelect())
            for (int i = r.Top; i <= r.Bottom; ++i) SetRowSelect(i, true);
        BeforeSelectAll(r);
        SetSelection(TGridRect{r.Left, r.Top, r.Right, r.Bottom});
    } else if (IsNavKey(arrived) || arrived == VK_PRIOR || arrived == VK_NEXT || arrived == VK_HOME ||
               arrived == VK_END) {
        // Disjoint row selection follows the cursor. A plain key clears the other flags, Shift
        // syncs them with the range, and Ctrl keeps them.
        if (FParts->FMouseActions->DisjunctRowSelect()) {
            // Only flags that change are set (their event fires once).
            if (!shiftDown && !ctrl)
                for (int r = 0; r < RowCount(); ++r)
                    if (r != rowIdx && RowSelect(r)) SetRowSelect(r, false);
            if (shiftDown)
                SyncRowSelect(false);
            else if (!RowSelect(rowIdx))
                SetRowSelect(rowIdx, true);
        }
        // Column flags behave the same way for disjoint column selection.
        if (FParts->FMouseActions->DisjunctColSelect()) {
            if (!shiftDown && !ctrl) ClearColSelect();
            if (shiftDown)
                SyncColSelect(false);
            else
                SetColSelect(Col(), true);
        }
    } else if (arrived == VK_SPACE && (FParts->FMouseActions->DisjunctRowSelect() || FParts->FMouseActions->DisjunctColSelect())) {
        // Space toggles the flag of the current row and the current column.
        if (FParts->FMouseActions->DisjunctRowSelect()) SetRowSelect(rowIdx, !RowSelect(rowIdx));
        if (FParts->FMouseActions->DisjunctColSelect()) SetColSelect(Col(), !ColSelect(Col()));
    } else if (arrived == VK_DELETE && FParts->FNavigation->AllowDeleteRow && !alt &&
               RowCount() - FixedFooters - FixedRows() >= 1) {
        const int real = Model().RealRow(Row());
        const bool filter = FilterActive();
        if (filter) SetFilterActive(false);
        bool can = true;
        // The handler sees the model row while the filter is off. A refusal restores the filter
        // before returning.
        if (OnCanDeleteRow) OnCanDeleteRow(this, real, can);
        if (!can) {
            if (filter) SetFilterActive(true);
            return;
        }
        AutoDeleteRow(real);
        if (filter) SetFilterActive(true);
        StoreCellState(Col(), Row());
        FParts->Edit.FGridModified = true;
        if (FloatingFooter()) CalcFooter(-1);
    } else if (arrived == VK_RETURN || arrived == VK_F2) {
        // This runs only when the key survived the earlier rules. It opens a cell's inline
        // control, and F2 also calls F2KeyHook.
        StoreCellState(Col(), Row());
        const std::string text = Cells(Model().RealCol(Col()), Row());
        if (UpperCase(text).find("<CONTROL") != std::string::npos) EditCellControl(Col(), Row(), "");
        if (arrived == VK_F2) F2KeyHook();
    }
    const TGridRect s = Selection();
    if (!(s == FParts->Input.FMoveSelection)) {
        SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
        FParts->Input.FMoveSelection = s;
    }
}

// --- key-down step -------------------------------------------------------------------------

void TExStringGrid::KeyDown(int& Key, TShiftState Shift)
{
    // row0 lets a refused move be detected later, because the row will still equal it.
    int row0 = Row();
    // FLastKeyCell records the cell before the base move. The wrap-around rules below compare
    // against it.
    FParts->Edit.FLastKeyCell = {Col(), Row()};
    const int key = Key;
    TBaseGrid::KeyDown(Key, Shift);
    const TGridRect sel = Selection();
    const int top = std::min(sel.Top, sel.Bottom), bottom = std::max(sel.Top, sel.Bottom);
    const bool ctrl = Shift.Contains(ssCtrl);
    // Ctrl+Up and Ctrl+Down move the selected rows. Example: with rows 3 to 5 selected, Ctrl+Down
    // calls MoveRows(3, 4, 3) and the selection becomes rows 4 to 6.
    if (ctrl && FParts->FNavigation->CursorMoveRows) {
        if (key == VK_DOWN && bottom < RowCount() - 1) {
            row0 = Row();
            if (top == bottom) {
                MoveRow(top, top + 1);
                SetRow(row0 + 1);
            } else {
                MoveRows(top, top + 1, bottom - top + 1);
                SetSelection(TGridRect{FixedCols(), top + 1, ColCount() - 1, bottom + 1});
            }
        } else if (key == VK_UP && top > FixedRows()) {
            row0 = Row();
            if (top == bottom) {
                MoveRow(top, top - 1);
                SetRow(row0 - 1);
            } else {
                MoveRows(top, top - 1, bottom - top + 1);
                SetSelection(TGridRect{FixedCols(), top - 1, ColCount() - 1, bottom - 1});
            }
        }
    }
    // Wrap-around is judged by the cell before the base move. Left at the first data column goes
    // to the last column before the right fixed ones. In snake mode it also goes up a row.
    const TCursorAdvance ca = FParts->FNavigation->CursorAdvance;
    if (ca != caDefault) {
        const bool snake = ca == caSnake;
        if (ColumnStepKey(key) == VK_LEFT && FParts->Edit.FLastKeyCell.X == FixedCols()) {
            SetCol(ColCount() - FixedRightCols - 1);
            if (snake && Row() > FixedRows()) SetRow(Row() - 1);
        } else if (key == VK_UP && FParts->Edit.FLastKeyCell.Y == FixedRows()) {
            SetRow(RowCount() - FixedFooters - 1);
            if (snake && Col() > FixedCols()) SetCol(Col() - 1);
        } else if (ColumnStepKey(key) == VK_RIGHT && FParts->Edit.FLastKeyCell.X == ColCount() - 1) {
            SetCol(FixedCols());
            if (snake && Row() < RowCount() - FixedFooters - 1) SetRow(Row() + 1);
        } else if (key == VK_DOWN && FParts->Edit.FLastKeyCell.Y == RowCount() - 1) {
            SetRow(FixedRows());
            if (snake && Col() < ColCount() - FixedRightCols - 1) SetCol(Col() + 1);
        }
    }
    // Disabled rows are stepped over: only when rows carry enabled flags and
    // the arrow's move onto a disabled row was refused (Ctrl+Up and Ctrl+Down
    // scroll the view and leave the current cell where it is).
    const int target = key == VK_UP ? row0 - 1 : row0 + 1;
    if (FParts->FNavigation->SkipDisabledRows && FModel->FRowFlags.EnablingInUse() && !ctrl && Row() == row0 &&
        (key == VK_UP || key == VK_DOWN) && target >= FixedRows() && target < RowCount() && !RowEnabled(target)) {
        if (key == VK_UP) {
            int r = row0 - 1;
            while (r > FixedRows() && !RowEnabled(r)) --r;
            if (r >= FixedRows() && RowEnabled(r) && r != row0) SetRow(r);
        } else {
            int r = row0 + 1;
            while (r < RowCount() - 1 && !RowEnabled(r)) ++r;
            if (r < RowCount() && RowEnabled(r) && r != row0) SetRow(r);
        }
    }
}

// --- key-up step ---------------------------------------------------------------------------

void TExStringGrid::KeyUp(int& Key, TShiftState Shift)
{
    // Navigation, Insert and Delete end any incremental search.
    if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || IsNavKey(Key) || Key == VK_INSERT || Key == VK_DELETE)
        FParts->Input.ClearIncrementalSearch();
    // The selection is taken before the base key-up so Shift can clear the old rectangle's cell
    // flags.
    TGridRect old = Selection();
    const int key = Key;
    TBaseGrid::KeyUp(Key, Shift);
    // With AlwaysEdit, the editor reopens after an arrow, or a Tab when goTabs is on, unless the
    // cell has a check box, radio or button.
    if (FParts->FNavigation->AlwaysEdit && (IsNavKey(key) || (key == VK_TAB && Options().Contains(goTabs))) &&
        !HasClickableGraphic(Model().RealCol(Col()), Row()))
        ShowInplaceEdit();
    const TGridRect s = Selection();
    if (!(s == FParts->Input.FMoveSelection) && (key == VK_TAB || IsNavKey(key))) {
        SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
        FParts->Input.FMoveSelection = s;
    }
    // Disjoint cell selection is kept only while not editing.
    if (!FParts->FMouseActions->DisjunctCellSelect() || Options().Contains(goEditing)) return;
    // Shift clears the old rectangle's flags and marks the new one, except the current cell.
    if (Shift.Contains(ssShift)) {
        for (int r = old.Top; r <= old.Bottom; ++r)
            for (int c = old.Left; c <= old.Right; ++c) SetSelectedCells(c, r, false);
        for (int r = s.Top; r <= s.Bottom; ++r)
            for (int c = s.Left; c <= s.Right; ++c)
                if (c != Col() || r != Row()) SetSelectedCells(c, r, true);
    }
    if (key == VK_SPACE) {
        // Space acts on the base cell of a merged range. Fixed cells are ignored.
        const TPoint b = BaseCell(Model().RealCol(Col()), Row());
        if (IsFixed(b.X, b.Y)) return;
        bool can = true;
        // OnSelectCell gets the display column of the base cell and can refuse the selection.
        if (OnSelectCell) OnSelectCell(this, Model().DisplCol(b.X), b.Y, can);
        if (!can) return;
        const int bc = Model().DisplCol(b.X);
        // Ctrl+Space toggles the cell. Plain Space clears all other cells first.
        if (Shift.Contains(ssCtrl)) {
            SetSelectedCells(bc, b.Y, !SelectedCells(bc, b.Y));
        } else {
            ClearSelectedCells();
            SetSelectedCells(bc, b.Y, true);
        }
        // A selection of more than one cell also marks every other cell in it.
        if (s.Left != s.Right || s.Top != s.Bottom)
            for (int r = s.Top; r <= s.Bottom; ++r)
                for (int c = s.Left; c <= s.Right; ++c)
                    if (c != bc || r != b.Y) SetSelectedCells(c, r, true);
        Invalidate();
    }
}

// --- the grid timer ------------------------------------------------------------------------

void TExStringGrid::TimerEvent(int id)
{
    // The wheel-pan timer is served first and only while panning.
    if (id == FParts->Input.WheelPanTimerID && FParts->Input.FWheelPan) {
        FParts->Input.WheelPanTick();
        return;
    }
    // Timer ids other than the grid's own go to the base grid.
    if (id != FParts->Edit.GridTimerID) {
        TBaseGrid::TimerEvent(id);
        return;
    }
    ++FParts->Edit.FTimerTicks;
    if (FParts->FNavigation->AutoGotoIncremental) {
        // The search text expires on the fourth tick after the last key.
        const int before = FParts->Input.IncrementalSearchTicks++;
        if (before == 3) {
            FParts->Input.ClearIncrementalSearch();
            FParts->Input.IncrementalSearchTicks = 0;
        }
    }
    // Hovering moves the focus and the current cell to the data cell under the mouse.
    if (Hovering && !Designing() && Host() && Visible()) {
        const TPoint p = CursorClientPos();
        int c = -1, r = -1;
        LayoutMouseToCell(p.X, p.Y, c, r);
        if (c >= FixedCols() && r >= FixedRows() && c < ColCount() && r < RowCount() &&
            (c != Col() || r != Row())) {
            SetFocus();
            SetRow(r);
            SetCol(c);
        }
    }
    // Each tick flips the blink phase. It repaints only cells whose text holds "<BLI" that are in
    // the fixed area or the inclusive visible range.
    if (EnableBlink) {
        FParts->Input.FGridBlink = !FParts->Input.FGridBlink;
        for (int r = 0; r < RowCount(); ++r) {
            if (r >= FixedRows() && (r < TopRow() || r > TopRow() + VisibleRowCount())) continue;
            for (int c = 0; c < ColCount(); ++c) {
                if (c >= FixedCols() && (c < LeftCol() || c > LeftCol() + VisibleColCount())) continue;
                if (UpperCase(Cells(Model().RealCol(c), r)).find("<BLI") != std::string::npos) InvalidateCell(c, r);
            }
        }
    }
}

// --- the wheel -----------------------------------------------------------------------------

bool TExStringGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    // A zero delta is not handled, so the caller may pass it on.
    if (WheelDelta == 0) return false;
    // Ctrl with IntelliZoom zooms instead of scrolling. Turning down zooms by plus the scroll line
    // count, and cells are then resized.
    if (Shift.Contains(ssCtrl) && IntelliZoom) {
        Zoom(WheelDelta < 0 ? FParts->FWheelScrollLines : -FParts->FWheelScrollLines);
        AutoSizeCells(true, 4, 4);
        return true;
    }
    // When the wheel is off, the event is still reported as handled, but nothing moves.
    if (!EnableWheel || (FixedRowAlways && RowCount() == 1)) return true;
    const TGridRect sel0 = Selection();
    int step = FParts->FMouseActions->WheelIncrement;
    // A WheelIncrement below 1 falls back to the scroll line count.
    if (step < 1) step = FParts->FWheelScrollLines;
    const bool down = WheelDelta < 0;
    int target = Row();
    if (FParts->FMouseActions->WheelAction() == waScroll) {
        if (down) {
            if (TopRow() < RowCount() - VisibleRowCount()) SetTopRow(TopRow() + step);
        } else {
            // Upward steps are cut so the top stays at the first data row. Example: TopRow 3, 1
            // fixed row and a step of 5 gives a step of 2.
            step = std::min(step, TopRow() - FixedRows());
            if (TopRow() > FixedRows()) SetTopRow(TopRow() - step);
        }
    } else {
        target = down ? Row() + step : Row() - step;
    }
    // Example: 10 rows, 1 fixed and 1 footer clamps the target to 1 through 8. The max keeps the
    // upper bound at least the lower one when no data rows exist.
    target = std::clamp(target, FixedRows(), std::max(FixedRows(), RowCount() - FixedFooters - 1));
    int delta = 0;
    if (target >= 0 && target < RowCount()) {
        StartUpdate();
        if (FParts->FMouseActions->DisjunctRowSelect() && FParts->FMouseActions->WheelAction() == waMoveSelection) ClearRowSelect();
        // delta is measured before the move and is reported to AfterWheelMove.
        delta = target - Row();
        if (FParts->FMouseActions->WheelAction() == waMoveSelection) {
            const int l0 = LeftCol();
            SetRow(target);
            if (Row() != target) {
                // The move was refused: try half-way there.
                const double half = Row() + (target - Row()) / 2.0;
                const int mid = static_cast<int>(std::nearbyint(half));
                if (mid >= FixedRows() && mid < RowCount()) SetRow(mid);
                if (TopRow() > FixedRows()) SetTopRow(TopRow() - 1);
            }
            if (Options().Contains(goRowSelect) && FParts->FNavigation->KeepHorizScroll) SetLeftCol(l0);
        }
        // The moves repainted what they changed: the cells left and
        // reached, and the rows a scroll brought into view.
        ResetUpdate();
    }
    bool handled = true;
    // AfterWheelMove may clear handled. This suppresses the user wheel events below.
    AfterWheelMove(delta, handled);
    if ((FParts->FMouseActions->WheelIncrement != 0 || FParts->FMouseActions->DisjunctRowSelect()) && handled) {
        bool h = false;
        // Shift state and mouse position are passed on only in disjoint row selection. Otherwise
        // they are empty.
        const TShiftState s = FParts->FMouseActions->DisjunctRowSelect() ? Shift : TShiftState{};
        const TPoint p = FParts->FMouseActions->DisjunctRowSelect() ? MousePos : TPoint{0, 0};
        if (down && OnMouseWheelDown) OnMouseWheelDown(this, s, p, h);
        if (!down && OnMouseWheelUp) OnMouseWheelUp(this, s, p, h);
    }
    const TGridRect s = Selection();
    if (!(s == sel0)) SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
    // At the bottom with the search footer shown, the last row is lifted above it.
    if (FParts->FSearchFooter->Visible() && TopRow() == RowCount() - VisibleRowCount()) ScrollAboveFooter();
    return true;
}

bool TExStringGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    // In scroll mode, or with the wheel off, only the user handler runs, and its handled result is
    // returned.
    if (FParts->FMouseActions->WheelAction() == waScroll || !EnableWheel) {
        bool handled = false;
        if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
        return handled;
    }
    // DirectEdit is off during the base wheel step and is restored after it.
    bool& direct = FParts->FMouseActions->DirectEdit;
    const bool old = direct;
    direct = false;
    const bool r = TBaseGrid::DoMouseWheelDown(Shift, MousePos);
    direct = old;
    return r;
}

bool TExStringGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    if (FParts->FMouseActions->WheelAction() == waScroll || !EnableWheel) {
        bool handled = false;
        if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
        return handled;
    }
    // A current cell outside the grid ends the step as handled.
    if (Row() >= RowCount() || Col() >= ColCount()) return true;
    bool& direct = FParts->FMouseActions->DirectEdit;
    const bool old = direct;
    direct = false;
    const bool r = TBaseGrid::DoMouseWheelUp(Shift, MousePos);
    direct = old;
    return r;
}

// --- focus and scrolling -------------------------------------------------------------------

void TExStringGrid::DoExit()
{
    // With FBlockKill set, leaving the grid does nothing, not even the base exit.
    if (FParts->Edit.FBlockKill) return;
    // Leaving after a selection change syncs the disjoint row flags with the selection.
    if (FParts->Edit.FSelChange && FParts->FMouseActions->DisjunctRowSelect()) SyncRowSelect(false);
    FParts->Edit.FSelChange = false;
    TBaseGrid::DoExit();
}

void TExStringGrid::TopLeftChanged()
{
    TBaseGrid::TopLeftChanged();
    RepaintScrollControls();
    CellControlsUpdate(false);
    UpdateFooter();
    // An editor control does not follow the view: it closes.
    if (FParts->Edit.FEditMode && CurrentEditor() != edNormal && !IsTextEditorKind(CurrentEditor())) HideInplaceEdit();
    if (SelectionRectangle) Invalidate();
    // FSyncingLinked stops the linked grid's own TopLeftChanged from scrolling this grid back. The
    // guard clears it even if a call throws.
    if (FParts->FSyncGrid->Grid() && !FParts->FSyncingLinked)
        if (auto* other = dynamic_cast<TExStringGrid*>(FParts->FSyncGrid->Grid()); other && other != this) {
            FParts->FSyncingLinked = true;
            struct Clear {
                bool& f;
                ~Clear() { f = false; }
            } clear{FParts->FSyncingLinked};
            if (FParts->FSyncGrid->ScrollVertical) other->SetTopRow(TopRow());
            // The left column is copied only if the other grid has that column.
            if (FParts->FSyncGrid->ScrollHorizontal && LeftCol() < other->ColCount()) other->SetLeftCol(LeftCol());
        }
}

// A cell is a hover target by mode: either fixed area, fixed columns only, or fixed rows only. Any
// other mode never matches.
bool TGridInputPart::IsHoverFixedCell(int ACol, int ARow) const
{
    switch (G.HoverFixedCells) {
    case hfAll: return ACol < G.FixedCols() || ARow < G.FixedRows();
    case hfFixedColumns: return ACol < G.FixedCols();
    case hfFixedRows: return ARow < G.FixedRows();
    default: return false;
    }
}

// TExStringGrid: the end of a mouse press, the double click and the right
// button. The release ends the sizing of fixed columns and rows, releases
// pressed buttons and fixed cells, completes deferred and disjunct
// selections, ends a column or row move and sorts on a header click; the
// double click sizes a column on a header border, reports the cell and may
// edit it; the right button may select the cell before OnRightClickCell.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_render/DnDPart.h"
#include "widgets/grid_render/Editor_FixedCell.h"
#include "widgets/grid_model/Model.h"
#include "widgets/grid_render/HeaderDragButton.h"
#include "widgets/grid_render/FlagSet.h"

#include "widgets/GridControlLook.h"
#include "widgets/GridUtil.h"
#include "widgets/grid_io/FilterSettings.h"

#include "platform/services/TickClock.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Compares two grid rectangles edge by edge and is true when any of the four edges differs;
// MouseUp uses it to tell whether the selection changed since the press and whether the base
// grid's release changed it.
bool Differ(const TGridRect& a, const TGridRect& b)
{
    return a.Left != b.Left || a.Top != b.Top || a.Right != b.Right || a.Bottom != b.Bottom;
}

} // namespace

// Raises OnClickSort only when a handler is assigned; SortOnRelease passes the sort column left
// after sorting, which is -1 when an undo sort or an empty index list cleared it.
void TExStringGrid::FireClickSort(int ACol)
{
    if (OnClickSort) OnClickSort(this, ACol);
}

// --- the left-button release -------------------------------------------------------------

void TExStringGrid::WMLButtonUp(TWMMouse& Message)
{ FParts->Input.HandleLButtonUpMessage(Message); }

// The steps run in a fixed order: the press state is cleared first so every handler raised later
// sees no press in progress, then sizing, buttons and selection are settled, then the base grid's
// release runs, then a resizer paste, and last the header sort; several steps return early, which
// skips all later ones.
void TGridInputPart::HandleLButtonUpMessage(TWMMouse& Message)
{
    const int X = Message.XPos, Y = Message.YPos;

    // 1. The press's state ends.
    ColMoveFlg = false;
    ColSizeFlg = false;
    FMouseDown = false;
    FMouseKeepDown = false;
    FMouseSelectMode = msNormal;
    // Set when step 9 unselects a row, so that after the base grid's release in step 13 the
    // selection-change flag it leaves is cleared.
    bool Deselected = false;
    if (FCtrlDown) {
        FCtrlDown = false;
        // The cell remembered under Ctrl is stored with a real column, so it is mapped to its
        // display column before repainting.
        if (G.FParts->Edit.FCtrlXY.X >= 0 && G.FParts->Edit.FCtrlXY.Y >= 0)
            G.RepaintCell(G.Model().DisplCol(G.FParts->Edit.FCtrlXY.X), G.FParts->Edit.FCtrlXY.Y);
    }
    FMouseDownMove = false;
    // In the list-view look the header row and first fixed column are repainted so their pressed
    // or hover look is redrawn.
    if (G.FParts->FLook == glListView) {
        G.RepaintRow(0);
        if (G.FixedCols() > 0) G.RepaintCol(0);
    }
    FMouseSelectStart = -1;
    if (!G.Designing()) HideMoveArrows();

    // 2. The end of sizing a fixed column or row.
    if (FSizingFixed) {
        FSizeFixed = false;
        FSizingFixed = false;
        // Called with the last sizing position before the new width is applied.
        G.FParts->Paint.DrawColSizingLine(FSizeFixedX);
        const int col = FSizingFixedCol;
        if (col >= 0 && col < G.ColCount()) {
            // The width is the release X minus the widths of all columns before the sized one;
            // with columns 0 and 1 at 64 and 40 pixels, a release at X=150 sizes column 2 to
            // 150-104=46, and a release left of the column's start gives 0.
            int sum = 0;
            for (int i = 0; i < col; ++i) sum += G.ColWidths(i);
            int w = std::max(0, X - sum);
            G.SetColWidths(col, w);
            if (G.OnEndColumnSize) G.OnEndColumnSize(&G, col);
            // OnUpdateColumnSize receives the new width; if the column's width no longer equals w
            // after the handler, it is set back to w.
            if (G.OnUpdateColumnSize) {
                G.OnUpdateColumnSize(&G, col, w);
                if (G.ColWidths(col) != w) G.SetColWidths(col, std::max(0, w));
            }
        }
    }
    // The row counterpart of the column sizing above, using Y and the heights of the rows before
    // it; it has no update event.
    if (FSizingFixedR) {
        FSizeFixedR = false;
        FSizingFixedR = false;
        G.FParts->Paint.DrawRowSizingLine(FSizeFixedY);
        const int row = FSizingFixedRow;
        if (row >= 0 && row < G.RowCount()) {
            int sum = 0;
            for (int i = 0; i < row; ++i) sum += G.RowHeights(i);
            G.SetRowHeights(row, std::max(0, Y - sum));
            if (G.OnEndRowSize) G.OnEndRowSize(&G, row);
        }
    }

    // 3. A pressed fixed cell comes up again.
    if (FFixedCellPushed) {
        FFixedCellPushed = false;
        if (FPushedCellButton.X >= 0 && FPushedCellButton.Y >= 0)
            G.RepaintCell(FPushedCellButton.X, FPushedCellButton.Y);
    }

    // These stay -1 unless LayoutMouseToCell sets them; every later step treats a negative value
    // as a release beside the cells.
    int C = -1, R = -1;
    G.LayoutMouseToCell(X, Y, C, R);

    // 4. A pressed cell button.
    if (FPushedCellButton.X >= 0 && FPushedCellButton.Y >= 0) {
        const TPoint p = FPushedCellButton;
        // Enabled starts from goEditing; on a release over a cell, when the look shows disabled
        // buttons, it becomes the editability of the pressed cell p, not of the cell under the
        // mouse.
        bool Enabled = G.Options().Contains(goEditing);
        if (C >= 0 && R >= 0 && !G.FParts->FControlLook->NoDisabledButtonLook())
            Enabled = G.IsEditable(G.Model().RealCol(p.X), p.Y);
        // Buttons in fixed rows or columns come up and fire whatever their editability.
        const bool fixedPushed = p.X < G.FixedCols() || p.Y < G.FixedRows();
        if (Enabled || G.FParts->FControlLook->NoDisabledButtonLook() || fixedPushed) {
            // The pushed button is released only on rows that are not nodes.
            if (!G.IsNode(p.Y)) G.PushButton(p.X, p.Y, false);
            // The click is reported for the pressed cell p when the release is still on a cell and
            // lies in the button rect of the base cell under the mouse, or p is a fixed column
            // drawn as a button, or p is in a fixed row.
            if (C >= 0 && R >= 0) {
                const TPoint b = G.BaseCell(C, R);
                const int brc = G.Model().RealCol(b.X);
                const bool fixedAsButton = G.FixedAsButtons && p.X < G.FixedCols();
                const bool inButton = G.HasButton(brc, b.Y) && PtInRect(G.GraphicRectInCell(b.X, b.Y), {X, Y});
                if (inButton || fixedAsButton || p.Y < G.FixedRows()) G.FireButtonClick(p.X, p.Y);
                const bool inExpand = G.HasExpand(brc, b.Y) && PtInRect(G.ExpandButtonRect(brc, b.Y), {X, Y});
                // The expand state toggles under the same rule; ToggleExpand returns the new
                // state, which ExpandCell then applies to the display cell.
                if (inExpand || fixedAsButton || p.Y < G.FixedRows()) {
                    if (G.HasExpand(G.Model().RealCol(p.X), p.Y)) {
                        const bool expanded = G.ToggleExpand(G.Model().RealCol(p.X), p.Y);
                        G.ExpandCell(p.X, p.Y, expanded);
                    }
                }
            }
        }
        // Reset to {-1,-1} so the next release does not find a stale pushed button.
        FPushedCellButton = {-1, -1};
    }

    // 5. The sizing hint goes.
    if ((G.Designing() || G.HintShowSizing) && FScrollHintShow) HideSizingHint();

    // 6. A release on a cell button ends here.
    if (C >= 0 && R >= 0) {
        // A release inside a button or expand rect returns here, so it raises no OnClick, changes
        // no selection and never sorts.
        const int rc = G.Model().RealCol(C);
        if ((G.HasButton(rc, R) && PtInRect(G.GraphicRectInCell(C, R), {X, Y})) ||
            (G.HasExpand(rc, R) && PtInRect(G.ExpandButtonRect(rc, R), {X, Y})))
            return;
    }

    // 7. A click on a fixed cell (not on a sizing border).
    const bool SizingCursor = R < G.FixedRows() && C >= 0 && G.Options().Contains(goColSizing) &&
                              G.GridState() == gsColSizing;
    // A click on a fixed cell raises OnClick unless the base grid is sizing a header column;
    // FDoOnClick, cleared on the next line, limits this to once per press.
    if (G.OnClick && FDoOnClick && !SizingCursor && R >= 0 && C >= 0 && (R < G.FixedRows() || C < G.FixedCols()))
        G.OnClick(&G);
    FDoOnClick = false;
    // An unfinished range selection returns to the normal state and raises Click.
    if (G.GridState() == gsSelecting) {
        G.SetGridState(gsNormal);
        G.Click();
    }

    // 8. A deferred press on a selected cell selects now.
    if (FSelectionClick) {
        // For goRowSelect the deferred selection spans the whole row from the first non-fixed
        // column; with FixedCols 1, ColCount 6 and R 4 it is {1,4,5,4}, otherwise only the single
        // cell.
        FSelectionClick = false;
        // A drag source with disjunct rows: the release picks rows as a
        // click on a row does.
        const bool dndRows = G.FParts->FMouseActions->DisjunctRowSelect() && G.FParts->FDnD &&
                             G.FParts->FDnD->Settings.OleDropSource && C >= G.FixedCols() && R >= G.FixedRows();
        const bool ctrl = Message.Keys.Contains(ssCtrl);
        if (dndRows && !ctrl) G.ClearRowSelect();
        // The row's selection toggles and OnMouseUp is raised with ssCtrl as the shift state, then
        // the method returns before the base grid's release and before any sorting.
        if (dndRows && (ctrl || G.FParts->FMouseActions->DisjunctRowSelectNoCtrl)) {
            G.SetRowSelect(R, !G.RowSelect(R));
            if (G.OnMouseUp) G.OnMouseUp(&G, mbLeft, TShiftState{ssCtrl}, G.MirrorX(X), Y);
            return;
        }
        if (C >= G.FixedCols() && R >= G.FixedRows()) {
            G.SetSelection(G.Options().Contains(goRowSelect) ? TGridRect{G.FixedCols(), R, G.ColCount() - 1, R}
                                                           : TGridRect{C, R, C, R});
        }
    }

    // 9. Disjunct rows.
    if (G.FParts->FMouseActions->DisjunctRowSelect() && C >= 0 && R >= 0 && (!G.IsNode(R) || C != 0)) {
        if (!(C == 0 && G.FParts->FMouseActions->HotmailRowSelect())) G.SyncRowSelect(false);
        // The row is unselected only when FDeselectState is set and it is neither fixed nor a
        // footer row; with RowSelectPersistent the flag is cleared on the real row rather than the
        // display row.
        if (R >= G.FixedRows() && R < G.RowCount() - G.FixedFooters && FDeselectState) {
            G.SetRowSelect(G.FParts->FMouseActions->RowSelectPersistent ? G.Model().RealRow(R) : R, false);
            Deselected = true;
        }
        if (G.FParts->FMouseActions->HotmailRowSelect()) G.RepaintCell(0, 0);
        FDeselectState = false;
    }

    // 10. The rows of an expanded group.
    if (R >= 0 && G.IsNode(R) && G.FParts->FGrouping->AutoSelectGroup && C > 0 && !G.GetNodeState(R)) {
        const int span = G.GetNodeSpan(R);
        if (G.FParts->FMouseActions->DisjunctRowSelect()) {
            for (int r = R + 1; r <= R + span - 1 && r < G.RowCount(); ++r) G.SetRowSelect(G.Model().RealRow(r), true);
        } else if (span > 0) {
            G.SetSelection({G.FixedCols(), R, G.ColCount() - 1, std::min(R + span - 1, G.RowCount() - 1)});
        }
    }

    // 11. Disjunct columns.
    if (G.FParts->FMouseActions->DisjunctColSelect()) {
        // The column counterpart of step 9: a column is unselected only when FDeselectState is set
        // and it lies outside the left and right fixed columns.
        G.SyncColSelect(false);
        if (C >= G.FixedCols() && C < G.ColCount() - G.FixedRightCols && FDeselectState) G.SetColSelect(C, false);
        FDeselectState = false;
    }

    // 12. The end of a column or row move.
    bool Moved = false;
    // Moved reports that an enhanced move ended, so SortOnRelease will not sort on that release.
    EndEnhancedMove(C, R, Moved);

    // 13. The base grid's release.
    G.TBaseGrid::WMLButtonUp(Message);
    // The base grid's release runs after the extended steps, and the selection-change flag is then
    // cleared when a row was unselected above.
    if (Deselected) G.FParts->Edit.FSelChange = false;
    if (G.GridState() == gsSelecting) G.SetGridState(gsNormal);

    // 14. The end of a selection-resizer drag pastes what its press copied
    // into the selection as dragged.
    if (FMouseResize) {
        FMouseResize = false;
        const TGridRect now = G.Selection();
        // OnSelectionResize gets the rectangle saved at the press and the current one; the paste
        // runs with FEditDisable forced to true, and the Restore object puts back the old value
        // when it leaves scope, even if the paste throws.
        if (G.OnSelectionResize) G.OnSelectionResize(&G, FDropSelection, now);
        const bool editDisable = G.FParts->FEditDisable;
        G.FParts->FEditDisable = true;
        struct Restore {
            bool& flag;
            bool old;
            ~Restore() { flag = old; }
        } restore{G.FParts->FEditDisable, editDisable};
        G.PasteSelectionFromClipboard();
        if (G.OnSelectionResized) G.OnSelectionResized(&G, FDropSelection, G.Selection());
    }

    // 15. A move, a sizing, a release beside the cells or on a fixed column
    // the sorting leaves alone ends here.
    if (ColMoveFlg || ColSizeFlg || C < 0 || R < 0) return;
    // Fixed columns are sorted only when the sort settings allow sorting on fixed columns.
    if (C < G.FixedCols() && !G.FParts->FSortSettings->FixedCols) return;

    // 16. Check box and radio releases are reported.
    const int RC = G.Model().RealCol(C);
    if (G.HasCheckBox(RC, R) && G.OnCheckBoxMouseUp) {
        bool state = false;
        // The state is read through the out parameter and passed on exactly as read.
        G.GetCheckBoxState(RC, R, state);
        G.OnCheckBoxMouseUp(&G, RC, R, state);
    }
    if (G.IsRadio(RC, R) && G.OnRadioMouseUp) {
        int idx = -1;
        G.GetRadioIdx(RC, R, idx);
        G.OnRadioMouseUp(&G, RC, R, idx);
    }

    // 17. The release after a border double click does nothing more.
    if (FDblClk) {
        FDblClk = false;
        return;
    }

    SortOnRelease(C, R, RC, X, Y, Moved, Message.Keys);
}

// Acts only while the screen cursor shows a drag or no-drop, the grid is moving a row or column,
// and EnhRowColMove is on; it then hides the move button, drops the move form, raises
// EndBlockFocus and restores the cursor before dropping or repainting.
void TGridInputPart::EndEnhancedMove(int C, int R, bool& Moved)
{
    const TCursor sc = ScreenCursor();
    if (!((sc == crDrag || sc == crNoDrop) && (G.GridState() == gsRowMoving || G.GridState() == gsColMoving) &&
          G.EnhRowColMove))
        return;
    if (FMoveButton) {
        FMoveButton->SetEnabled(false);
        FMoveButton->SetVisible(false);
    }
    if (G.FParts->FDnD) G.FParts->FDnD->MoveForm.reset();
    G.FireEndBlockFocus(G.Row());
    // Read before SetScreenCursor changes the cursor; a no-drop cursor means the move is abandoned
    // and only the header row or column 0 is repainted.
    const bool Drop = sc != crNoDrop;
    SetScreenCursor(crDefault);
    G.FParts->FCursor = G.FParts->FOldCursor;
    if (G.Host()) G.Host()->SetCursor(G.FParts->FCursor);
    if (Drop) {
        // Movecell is the line being moved; the move happens only onto a different, non-fixed line
        // inside the grid.
        if (G.GridState() == gsColMoving && Movecell >= 0 && C >= G.FixedCols() && C != Movecell && C < G.ColCount())
            G.MoveColumn(Movecell, C);
        else if (G.GridState() == gsRowMoving && Movecell >= 0 && R >= G.FixedRows() && R != Movecell && R < G.RowCount())
            G.MoveRow(Movecell, R);
    } else if (G.GridState() == gsColMoving) {
        G.RepaintRow(0);
    } else {
        G.RepaintCol(0);
    }
    G.KillTimer(1);
    G.SetGridState(gsNormal);
    // Set on every path past the first check, so even an abandoned move suppresses the sort.
    Moved = true;
}

void TGridInputPart::SortOnRelease(int C, int R, int RC, int X, int Y, bool Moved, TShiftState Keys)
{
    bool DoSort = true;
    // 1. A release on a header border or a header glyph does not sort.
    const TRect HR = G.CellRect(C, R);
    // A release within 4 pixels of a header border returns; with Left 100 and Right 180, X=103 or
    // X=177 returns while X=104 goes on.
    if (R == 0 && G.Options().Contains(goColSizing) && (std::abs(X - HR.Left) < 4 || std::abs(X - HR.Right) < 4))
        return;
    int CC = -1, CR = -1;
    // The press cell is found again from the saved press position; sorting needs the release row
    // to equal the press row.
    G.LayoutMouseToCell(Clickposx, Clickposy, CC, CR);
    // The rightmost 16 pixels hold the drop-down or filter glyph; with Right 180, any X above 164
    // returns.
    if (G.FParts->FControlLook->FixedDropDownButton && G.FireCanShowFixedDropDown(RC) && X > HR.Right - 16) return;
    if (X > HR.Right - 16 && R == G.FilterDropDownRow() && G.GetColumnFilter(RC)) return;

    // 2. A release on the sort row where the press was may sort, unless the
    // column is ignored or OnCanSort refuses.
    const bool sortPlace = R == CR && R == G.FParts->FSortSettings->Row() && G.FixedRows() > 0 && !G.IsInCheckBox(RC, R, X, Y) &&
                           G.FParts->FSortSettings->Show() && !Moved && G.RowCount() > 2;
    if (sortPlace) {
        // DoSort starts false for an ignored column, and OnCanSort may change it either way.
        if (G.IsIgnoredColumn(RC)) DoSort = false;
        if (G.OnCanSort) G.OnCanSort((&G), RC, DoSort);
    }

    // 3. The sort.
    if (sortPlace && DoSort) {
        G.HideInplaceEdit();
        // The sort cross-reference is rebuilt whenever its count differs from the row count.
        if (G.RowCount() != G.FModel->FSortRowXRef.Count()) G.InitSortXRef();
        // Merged cells are split before the sort and merged again after it, in step 3's end.
        if (G.FParts->FSortSettings->AutoColumnMerge) G.FParts->SplitAllColumnCells();
        // With KeepHorizScroll and row selection the left column is saved and restored inside a
        // BeginUpdate and EndUpdate pair.
        const bool keep = G.FParts->FNavigation->KeepHorizScroll && G.Options().Contains(goRowSelect);
        const int left = G.LeftCol();
        if (G.FParts->FSortSettings->IndexShow) {
            TSortIndexList& list = G.FModel->FSortIndexes;
            // The modifier key is Shift or Ctrl by IndexSortKey; with it a new column is added to
            // the index list or its direction toggles; without it a lone index on this column
            // toggles, and otherwise the list becomes this column alone: list {2}, click 2
            // toggles, click 3 gives {3}, and Ctrl-click 3 gives {2,3}.
            const bool keyDown = G.FParts->FSortSettings->IndexSortKey == ikShift ? Keys.Contains(ssShift) : Keys.Contains(ssCtrl);
            const bool ascending = G.FParts->FSortSettings->InitSortDirection == sdAscending;
            if (keyDown) {
                if (list.FindIndex(RC) < 0)
                    list.AddIndex(RC, ascending);
                else
                    list.ToggleIndex(RC);
            } else if (list.Count() == 1 && list.GetSortColumns(0) == RC) {
                list.ToggleIndex(RC);
            } else {
                list.Clear();
                list.AddIndex(RC, ascending);
            }
            const auto start = TickClock().TickCount();
            if (keep) G.BeginUpdate();
            if (G.HasNodes())
                G.QSortGroupIndexed();
            else
                G.QSortIndexed();
            // The sort column becomes the first index column, or -1 when the list is empty.
            G.FParts->FSortSettings->Column = list.Count() > 0 ? list.GetSortColumns(0) : -1;
            G.SortTime = TickClock().TickCount() - start;
            if (keep) {
                G.SetLeftCol(left);
                G.EndUpdate();
            }
        } else {
            bool Undo = false;
            if (G.FParts->FSortSettings->Column == RC) {
                // The same column toggles its direction and is undone when the direction before
                // the toggle differs from the initial one; with ascending initial: first click
                // sorts ascending, second descending, third unsorts and sets the column to -1;
                // grouped grids always re-sort by group.
                Undo = G.FParts->FSortSettings->Direction != G.FParts->FSortSettings->InitSortDirection && G.FParts->FSortSettings->UndoSort;
                G.FParts->FSortSettings->ToggleDirection();
            } else {
                G.FParts->FSortSettings->Direction = G.FParts->FSortSettings->InitSortDirection;
                G.FParts->FSortSettings->Column = RC;
            }
            const auto start = TickClock().TickCount();
            if (keep) G.BeginUpdate();
            if (G.HasNodes()) {
                G.QSortGroup();
            } else if (Undo) {
                G.QUnSort();
                G.FParts->FSortSettings->Column = -1;
            } else {
                G.QSort();
            }
            G.SortTime = TickClock().TickCount() - start;
            if (keep) {
                G.SetLeftCol(left);
                G.EndUpdate();
            }
        }
        if (G.FParts->FSortSettings->AutoColumnMerge) G.FParts->RemergeColumns();
        // Cell controls are updated only when there are any, after all sorting and merging.
        if (G.FParts->FControlList.Count() > 0) G.CellControlsUpdate(false);
        // The click is reported with the resulting sort column and the method ends.
        G.FireClickSort(G.FParts->FSortSettings->Column);
        return;
    }

    // 4. A refused sort repaints the sort row's cell.
    if (!sortPlace && !DoSort && G.FParts->FSortSettings->Row() < G.RowCount()) G.RepaintCell(C, G.FParts->FSortSettings->Row());
    // When the column was ignored or OnCanSort refused, the sort row's cell in the clicked column
    // is repainted so its look is drawn again.
    if (sortPlace && !DoSort) G.RepaintCell(C, G.FParts->FSortSettings->Row());
}

// --- the dynamic release ---------------------------------------------------------------------

void TExStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // 1. The release's button and cell.
    const bool Notify = Button == mbLeft || (Button == mbRight && FParts->FMouseActions->SelectOnRightClick);
    // The selection before the base grid's release; it is compared with the press selection in
    // step 6 and with the selection after the base release in step 7.
    const TGridRect S = Selection();
    int C = -1, R = -1;
    LayoutMouseToCell(X, Y, C, R);
    const int RC = C >= 0 ? Model().RealCol(C) : -1;

    // 2. The header filter drop-down.
    if (R >= 0 && C >= 0 && R == FilterDropDownRow() && RC != FilterDropColumn()) {
        const TRect HR = CellRect(C, R);
        if (HR.Right - 16 < X && X < HR.Right - 3 && Y < HR.Top + 19 && GetColumnFilter(RC)) {
            SetFilterDropColumn(RC);
            // The check list is used when FilterDropDownCheck is set, otherwise the plain list;
            // both are used through TDropList.
            TDropList& list = FilterDropDownCheck ? static_cast<TDropList&>(*FParts->FFilterDropCheckList) : *FParts->FFilterDropList;
            list.Items().Clear();
            TCanvas& cv = *Canvas();
            cv.Font().Assign(FParts->FFilterDropDown->Font());
            int maxW = 0;
            for (int i = 0; i < FParts->FFilterList.Count(); ++i) {
                const std::string v = FParts->FFilterList.Strings(i);
                // Only the part before the first '=' is shown, or the whole entry when it has no
                // '='.
                const size_t eq = v.find('=');
                std::string text = eq == std::string::npos ? v : v.substr(0, eq);
                if (FilterDropDownCheck) {
                    // In check mode a text with a space is quoted unless it is already quoted, and
                    // its item is checked when a filter on this column has that text as its
                    // condition.
                    if (text.find(' ') != std::string::npos && !(text.size() >= 2 && text.front() == '"' &&
                                                                 text.back() == '"'))
                        text = "\"" + text + "\"";
                    const int idx = list.Items().Add(text);
                    for (int f = 0; f < FParts->FFilter->Count(); ++f) {
                        const TFilterData* fd = FParts->FFilter->GetItem(f);
                        if (fd->Condition == text && fd->Column == RC)
                            FParts->FFilterDropCheckList->SetChecked(idx, true);
                    }
                } else {
                    list.Items().Add(text);
                    // The plain list selects its first item each time an item is added.
                    list.SetItemIndex(0);
                }
                maxW = std::max(maxW, cv.TextWidth(text) + 8);
            }
            if (FParts->FFilterDropDown->AutoSize) {
                // With AutoSize the height is item count times item height plus 4, and the width
                // is the widest text plus 8, plus 4.
                list.Height = list.Items().Count() * list.ItemHeight + 2 * 2;
                list.Width = maxW + 2 * 2;
            } else {
                list.Width = FParts->FFilterDropDown->Width;
                list.Height = FParts->FFilterDropDown->Height;
            }
            // The list opens 16 pixels below the header's top at its right glyph, or spans the
            // column with ColumnWidth; when it would pass the client width it is shifted to end at
            // the column's right edge, never left of 0.
            list.Top = HR.Top + 16;
            list.Left = HR.Right - 16;
            if (FParts->FFilterDropDown->ColumnWidth) {
                list.Left = HR.Left;
                list.Width = HR.Right - HR.Left;
            }
            if (list.Left + list.Width > ClientWidth())
                list.Left = std::max(0, CellRect(C, 0).Right - list.Width);
            list.Color = FParts->FFilterDropDown->Color;
            list.Font.Assign(FParts->FFilterDropDown->Font());
            // A list open under another column moves there.
            const bool shown = list.Visible();
            // Visibility is read before showing, so a list already open under another column is
            // moved to follow this one.
            list.SetVisible(true);
            if (shown) FParts->FollowFilterDrop(list);
        }
    } else if (R != FilterDropDownRow() || RC == FilterDropColumn()) {
        // A release elsewhere, or on the open column's filter cell, hides the plain list and
        // clears the filter drop column.
        if (FParts->FFilterDropList->Visible()) FParts->FFilterDropList->SetVisible(false);
        SetFilterDropColumn(-1);
    }

    // 3. A fixed cell's drop-down button is up again.
    FParts->Input.FDropDownDown = false;

    // 4. A sizing released outside the grid is cancelled.
    if ((GridState() == gsColSizing && X > ClientWidth()) || (GridState() == gsRowSizing && Y > ClientHeight())) {
        // A sizing released right of or below the client area resets the state and sizing flags,
        // repaints, and returns before the base grid's release and any selection reporting.
        SetGridState(gsNormal);
        FParts->Input.FColSized = false;
        FParts->Input.FRowSized = false;
        Invalidate();
        return;
    }

    // 5. Disjunct cells.
    if (FParts->FMouseActions->DisjunctCellSelect() && Button == mbLeft && C >= 0 && R >= 0) {
        // Cells are keyed by base cell packed as row times 65536 plus column and decoded with v &
        // 0xFFFF for the column and v >> 16 for the row; cell (5,3) packs to 196613.
        const TPoint B = BaseCell(C, R);
        if (!IsFixed(B.X, B.Y) && B.X >= FixedCols() && B.Y >= FixedRows()) {
            bool allow = true;
            if (OnSelectCell) OnSelectCell(this, B.X, B.Y, allow);
            if (!allow) return;
            const int packed = B.Y * 65536 + B.X;
            // Shift adds, Ctrl toggles, and a plain click repaints and clears the old set before
            // adding only this cell; OnSelectCell may refuse and end the release.
            if (Shift.Contains(ssShift)) {
                FModel->FSelectedCells.Add(R * 65536 + C);
            } else if (Shift.Contains(ssCtrl)) {
                if (FModel->FSelectedCells.HasValue(packed))
                    FModel->FSelectedCells.DeleteValue(packed);
                else
                    FModel->FSelectedCells.Add(packed);
            } else {
                for (int i = 0; i < FModel->FSelectedCells.Count(); ++i) {
                    const int v = FModel->FSelectedCells.Items(i);
                    RepaintCell(v & 0xFFFF, v >> 16);
                }
                FModel->FSelectedCells.Clear();
                FModel->FSelectedCells.Add(packed);
            }
        } else if (!Shift.Contains(ssCtrl) && C >= FixedCols() && R >= FixedRows()) {
            // A release without Ctrl whose base cell is fixed, though the cell under the mouse is
            // not, clears the set and repaints the grid.
            FModel->FSelectedCells.Clear();
            Invalidate();
        }
        const TGridRect s = Selection();
        // A range of more than one cell adds each of its other cells once, skipping the base cell;
        // a selection of columns 2 to 3 and rows 4 to 5 based at (2,4) adds (3,4), (2,5) and
        // (3,5).
        if (s.Left != s.Right || s.Top != s.Bottom) {
            for (int r = s.Top; r <= s.Bottom; ++r)
                for (int c = s.Left; c <= s.Right; ++c) {
                    if (c == B.X && r == B.Y) continue;
                    const int v = r * 65536 + c;
                    if (!FModel->FSelectedCells.HasValue(v)) FModel->FSelectedCells.Add(v);
                }
            for (int i = 0; i < FModel->FSelectedCells.Count(); ++i) {
                const int v = FModel->FSelectedCells.Items(i);
                RepaintCell(v & 0xFFFF, v >> 16);
            }
        }
        RepaintCell(C, R);
    }

    // 6. The selection is reported when it changed since the press began.
    if (Notify && Differ(S, FParts->Input.FPressSelection)) SelectionChanged(S.Left, S.Top, S.Right, S.Bottom);
    FParts->Input.FPressSelection = S;

    // 7. The base grid's release.
    if (!(GridState() == gsColMoving && Button == mbRight)) {
        TBaseGrid::MouseUp(Button, Shift, X, Y);
        // A press that ended without changing the size leaves no sizing behind.
        FParts->Input.FColSized = false;
        FParts->Input.FRowSized = false;
        // A hovered fixed cell in the last fixed row with a gradient-down color is repainted so
        // its pressed look goes.
        const bool covers = C >= 0 && R >= 0 &&
                            ((C < FixedCols() && (HoverFixedCells == hfAll || HoverFixedCells == hfFixedColumns)) ||
                             (R < FixedRows() && (HoverFixedCells == hfAll || HoverFixedCells == hfFixedRows)));
        if (covers && FParts->FControlLook->FixedGradientDownTo() != clNone && R == FixedRows() - 1) RepaintCell(C, R);
        const TGridRect now = Selection();
        // A second report follows when the base grid's release itself changed the selection.
        if (Differ(now, S)) SelectionChanged(now.Left, now.Top, now.Right, now.Bottom);
    }
}

// --- the double click --------------------------------------------------------------------------

void TExStringGrid::WMLButtonDblClk(TWMMouse& Message)
{ FParts->Input.HandleLButtonDblClkMessage(Message); }

void TGridInputPart::HandleLButtonDblClkMessage(TWMMouse& Message)
{
    const int X = Message.XPos, Y = Message.YPos;
    int C = -1, R = -1;
    G.LayoutMouseToCell(X, Y, C, R);

    // 1. A range-selecting grid that edits selects the cell it opens.
    if (G.FParts->FMouseActions->RangeSelectAndEdit && !G.HasClickableGraphic(C >= 0 ? G.Model().RealCol(C) : C, R))
        G.FParts->Edit.FForceSel = true;
    struct ClearForce {
        bool& f;
        ~ClearForce() { f = false; }
    } clearForce{G.FParts->Edit.FForceSel};

    // 2. Right of the last column: the border of the last column can be hit.
    if (C == -1) {
        // With FixedRowAlways the base grid alone handles a double click beside the columns;
        // otherwise it is treated as the header of the last column so its right border can be hit.
        if (G.FixedRowAlways) {
            G.TBaseGrid::WMLButtonDblClk(Message);
            return;
        }
        C = G.ColCount() - 1;
        R = 0;
    }

    // 3. A double click on a header border sizes the column to its content.
    if (R >= 0 && R < G.FixedRows() && G.Options().Contains(goColSizing) &&
        G.FParts->FMouseActions->AutoSizeColOnDblClick) {
        const TRect HR = G.CellRect(C, R);
        int sized = -1;
        if (std::abs(X - HR.Left) < 4) {
            FDblClk = true;
            if (C - 1 >= G.FixedCols()) sized = C - 1;
        }
        if (sized < 0 && std::abs(X - HR.Right) < 4 && C >= G.FixedCols()) {
            FDblClk = true;
            sized = C;
        }
        if (sized >= 0) {
            bool allow = true;
            if (G.OnColumnSize) G.OnColumnSize(&G, sized, allow);
            if (allow) {
                G.AutoSizeCol(sized);
                if (G.OnEndColumnSize) G.OnEndColumnSize(&G, sized);
            }
            // The forced selection is cleared before the base double click so it does not select
            // the cell.
            G.FParts->Edit.FForceSel = false;
            G.TBaseGrid::WMLButtonDblClk(Message);
            return;
        }
    }

    // 4. Cell buttons and expand buttons take the double click.
    if (C >= 0 && R >= 0) {
        const int rc = G.Model().RealCol(C);
        // Buttons and expand rects take the double click with no base handling and no
        // OnDblClickCell.
        if ((G.HasButton(rc, R) && PtInRect(G.GraphicRectInCell(C, R), {X, Y})) ||
            (G.HasExpand(rc, R) && PtInRect(G.ExpandButtonRect(rc, R), {X, Y})))
            return;
        if (G.HasClickableGraphic(rc, R)) {
            G.TBaseGrid::WMLButtonDblClk(Message);
            return;
        }
    }

    // 5. The base grid's double click, then the cell's.
    G.TBaseGrid::WMLButtonDblClk(Message);
    // The cell is read again after the base double click, and OnDblClickCell gets the row before
    // the column.
    int C1 = -1, R1 = -1;
    G.LayoutMouseToCell(X, Y, C1, R1);
    if (G.OnDblClickCell) G.OnDblClickCell(&G, R1, C1);

    // 6. Editing on a double click.
    if (C >= 0 && R >= 0) {
        if (G.FParts->FMouseActions->EditOnDblClickOnly()) {
            // rangeEdit is built from RangeSelectAndEdit and true for this block, around adding
            // goEditing and showing the editor on an editable cell.
            TFlagSet rangeEdit(G.FParts->FMouseActions->RangeSelectAndEdit, true);
            if (G.IsEditable(G.Model().RealCol(C), R)) {
                G.SetOptions(G.Options() + goEditing);
                G.ShowInplaceEdit();
            }
        } else if (G.FParts->FMouseActions->RangeSelectAndEdit && G.IsEditable(G.Model().RealCol(C), R) &&
                   R >= G.FixedRows() && C >= G.FixedCols()) {
            G.SetOptions(G.Options() + goEditing);
            const TPoint b = G.BaseCell(C, R);
            const TRect br = G.CellRect(b.X, b.Y);
            // A simulated left press 4 pixels inside the base cell's top-left corner starts
            // editing, so a merged cell is pressed inside its base cell.
            G.MouseDown(mbLeft, {}, br.Left + 4, br.Top + 4);
        }
    }

    // 7. Fixed-cell editors on a double click.
    G.FParts->Edit.FForceSel = false;
    // Fixed rows or columns whose editor opens on a double click get it for the clicked cell.
    if (C >= 0 && R >= 0 && ((R < G.FixedRows() && G.FParts->FMouseActions->FixedRowsEdit == fceDblClick) ||
                             (C < G.FixedCols() && G.FParts->FMouseActions->FixedColsEdit == fceDblClick)))
        G.OpenFixedCellEditor(C, R);
}

// --- the right button -----------------------------------------------------------------------

void TExStringGrid::WMRButtonDown(TWMMouse& Message)
{ FParts->Input.HandleRButtonDownMessage(Message); }

void TGridInputPart::HandleRButtonDownMessage(TWMMouse& Message)
{
    // An open fixed-cell editor that refuses to be left cancels the whole right press.
    if (G.Parts().Edit.FFixedCellEditors && !G.Parts().Edit.FFixedCellEditors->LeaveForPress()) return;
    const int X = Message.XPos, Y = Message.YPos;
    // Saved so the release's MouseUp can tell whether the right press changed the selection.
    FPressSelection = G.Selection();
    // 1. The base grid's press.
    G.TBaseGrid::WMRButtonDown(Message);
    int C = -1, R = -1;
    G.LayoutMouseToCell(X, Y, C, R);

    // 2. Selecting the cell under the right button.
    if (G.FParts->FMouseActions->SelectOnRightClick && C >= 0 && R >= 0 && C >= G.FixedCols() && R >= G.FixedRows() &&
        !G.IsFixed(C, R) && !(G.FParts->FMouseActions->DisjunctCellSelect() && G.SelectedCells(C, R))) {
        const int rc = G.Model().RealCol(C);
        // A cell of the selection keeps it (the right button offers the
        // cell only); another cell is clicked or focused.
        const bool selected = G.IsSelected(C, R);
        if (!selected && !G.HasClickableGraphic(rc, R)) {
            if (G.OnRightClickCell) {
                G.FocusCell(C, R);
            } else {
                G.MouseDown(mbLeft, {}, X, Y);
                G.MouseUp(mbLeft, {}, X, Y);
            }
        }
        if (selected) {
            bool canSelect = true;
            // OnSelectCell is raised for a cell already in the selection.
            if (G.OnSelectCell) G.OnSelectCell(&G, C, R, canSelect);
        } else {
            const TPoint b = G.BaseCell(C, R);
            // Other cells move the current cell to their base cell, keeping the left column under
            // StartUpdate when KeepHorizScroll is on.
            const bool keep = G.FParts->FNavigation->KeepHorizScroll;
            const int left = G.LeftCol();
            if (keep) G.StartUpdate();
            G.MoveCurrent(b.X, b.Y, true, true);
            if (keep) {
                G.SetLeftCol(left);
                G.ResetUpdate();
            }
        }
        if (G.FParts->FMouseActions->DisjunctRowSelect()) {
            const int rr = G.Model().RealRow(R);
            // Ctrl, or selection without Ctrl, toggles the row; a plain click selects only this
            // row unless it is one of several selected rows.
            if (Message.Keys.Contains(ssCtrl) || G.FParts->FMouseActions->DisjunctRowSelectNoCtrl) {
                G.SetRowSelect(rr, !G.RowSelect(rr));
            } else if (G.RowSelectCount() > 1 && G.RowSelect(rr)) {
                // A selected row of several keeps them (for a pop-up menu).
            } else {
                G.ClearRowSelect();
                G.SetRowSelect(rr, true);
            }
        }
    }

    // 3. OnRightClickCell.
    if (G.OnRightClickCell) G.OnRightClickCell(&G, R, C);

    // 4. An address cell opens its editor.
    if (C >= 0 && R >= 0 && G.URLShow && G.URLEdit && IsURLText(G.Cells(G.Model().RealCol(C), R))) {
        // A cell whose text is an address opens its editor when addresses are shown and editable.
        G.MoveCurrent(C, R, true, true);
        G.ShowEditor();
    }
}

void TExStringGrid::WMRButtonUp(TWMMouse& Message)
{ FParts->Input.HandleRButtonUpMessage(Message); }

void TGridInputPart::HandleRButtonUpMessage(TWMMouse& Message)
{
    const TCursor sc = ScreenCursor();
    // During an enhanced row or column move the right release is answered with 0 and the base
    // grid's right release is skipped.
    if ((sc == crDrag || sc == crNoDrop) && (G.GridState() == gsRowMoving || G.GridState() == gsColMoving) &&
        G.EnhRowColMove) {
        Message.Result = 0;
        return;
    }
    G.TBaseGrid::WMRButtonUp(Message);
}

// TExStringGrid: the mouse moving over the grid, pressed or not: hover
// highlighting, whole-row and whole-column selection from the fixed cells,
// the borders of fixed columns and rows that can be sized, the resize
// handle, the feedback of a column or row move, links under the mouse, the
// sizing events with their hint, and leaving the grid.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/GridControlLook.h"
#include "widgets/GridUtil.h"
#include "widgets/GridWindows.h"
#include "widgets/grid_render/DnDPart.h"
#include "widgets/grid_render/Html_Render.h"
#include "widgets/grid_render/HeaderDragButton.h"
#include "widgets/grid_render/HTMLHintWindow.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Compares a grid rectangle edge by edge. The steps below use it to act only when the selection
// differs from a remembered one (S0, FSizeSelection, FMoveSelection), so repaints and
// SelectionChanged fire only on a real change.
bool SameRect(const TGridRect& a, const TGridRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

} // namespace

// Whether (X, Y) lies on the resize handle: the 6 x 6 square at the lower
// right corner of the selection's last cell (left and top inclusive).
bool TGridInputPart::MouseOnResizer(int X, int Y)
{
    // The handle exists only when both SelectionResizer and SelectionRectangle are on.
    if (!G.SelectionResizer || !G.SelectionRectangle) return false;
    const TGridRect s = G.Selection();
    const TRect rs = G.CellRect(s.Right, s.Bottom);
    // A selection whose last cell yields an empty rectangle has no handle to hit.
    if (IsRectEmpty(rs)) return false;
    // Example: a last cell ending at Right 200, Bottom 100 gives the square 194..200 by 94..100.
    // PtInRect takes X and Y from 194 up to 199.
    const TRect hr{rs.Right - 6, rs.Bottom - 6, rs.Right, rs.Bottom};
    return PtInRect(hr, {X, Y});
}

// The grid's own steps run first. TBaseGrid::MouseMove runs after them, and its cursor is
// overridden when a step set handled. The selection is compared at the end with the one taken on
// entry.
void TExStringGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    // Both start at -1. The steps below treat a negative C or R as the pointer lying on no cell.
    int C = -1, R = -1;
    LayoutMouseToCell(X, Y, C, R);
    // Set by the move feedback or by a link under the pointer. It keeps their cursor in step 13
    // and reapplies it after the base grid's handling.
    bool handled = false;

    // 1. Dragging over cells with range editing selects instead of editing.
    if (FParts->Input.FMouseDownMove && FParts->FMouseActions->RangeSelectAndEdit && Options().Contains(goEditing) && !EditorMode())
        SetOptions(Options() - goEditing);
    // The selection before any step changes it. Step 21 compares against it, so a change made
    // anywhere in this call is reported once.
    const TGridRect S0 = Selection();
    // During a range selection, FSizeSelection follows the live selection, so the header drags in
    // steps 6 and 7 compare against the latest one.
    if (SelectionRectangle && GridState() == gsSelecting && !SameRect(FParts->Input.FSizeSelection, S0)) FParts->Input.FSizeSelection = S0;

    // 2. The hovered row; the in-cell scroll bar.
    if (C >= 0 && R >= 0 && !Designing()) {
        // Only a change of row repaints. The new row gets the highlight and the old row loses it.
        // The old row is repainted only while it is still below RowCount.
        if (HoverRow && R != HoverRowIdx) {
            const int old = HoverRowIdx;
            HoverRowIdx = R;
            RepaintRow(R);
            if (old >= 0 && old < RowCount()) RepaintRow(old);
        }
        // Runs on every move over a cell, whatever the hover settings.
        FParts->Input.PlaceCellScrollBar(C, R);
    }

    // 3. The hovered fixed cell.
    auto fixedCell = [&](int c, int r) {
        // True for any cell in a fixed row or a fixed column with both coordinates non-negative.
        // For example, with one fixed row, (5, 0) counts and (-1, 0) does not.
        return (r >= 0 && r < FixedRows() && c >= 0) || (c >= 0 && c < FixedCols() && r >= 0);
    };
    // The new position is stored on every move. Repaints happen only when it changed, and only for
    // the cells that are fixed.
    if (HoverFixedCells != hfNone && !FParts->Input.FNoMouseLeave) {
        const int ox = FParts->Input.FHoverFixedX, oy = FParts->Input.FHoverFixedY;
        FParts->Input.FHoverFixedX = C;
        FParts->Input.FHoverFixedY = R;
        if (ox != C || oy != R) {
            if (fixedCell(ox, oy)) RepaintCell(ox, oy);
            if (fixedCell(C, R)) RepaintCell(C, R);
        }
    }

    // 4. The hot fixed cell of the list-view look.
    if (FParts->FLook == glListView && (FParts->Input.FHotFixedCell.X != C || FParts->Input.FHotFixedCell.Y != R)) {
        // The previous hot cell is repainted only if it was valid and fixed. The new one is stored
        // even when it is not fixed.
        if (FParts->Input.FHotFixedCell.X >= 0 && FParts->Input.FHotFixedCell.Y >= 0 && fixedCell(FParts->Input.FHotFixedCell.X, FParts->Input.FHotFixedCell.Y))
            RepaintCell(FParts->Input.FHotFixedCell.X, FParts->Input.FHotFixedCell.Y);
        FParts->Input.FHotFixedCell = {C, R};
        if (fixedCell(C, R)) RepaintCell(C, R);
    }

    // 5. The hovered cell button.
    {
        // A cell button is hit through the display-column graphic rectangle, and an expand button
        // through the real-column expand rectangle.
        bool onButton = false;
        if (C >= 0 && R >= 0) {
            const int rc = Model().RealCol(C);
            onButton = (HasButton(rc, R) && PtInRect(GraphicRectInCell(C, R), {X, Y})) ||
                       (HasExpand(rc, R) && PtInRect(ExpandButtonRect(rc, R), {X, Y}));
        }
        // Only one hovered button is tracked. Moving to another button repaints the old one and
        // the new one.
        if (onButton) {
            if (FParts->Input.FHoverButton.X != C || FParts->Input.FHoverButton.Y != R) {
                if (FParts->Input.FHoverButton.X >= 0) RepaintCell(FParts->Input.FHoverButton.X, FParts->Input.FHoverButton.Y);
                FParts->Input.FHoverButton = {C, R};
                RepaintCell(C, R);
            }
        } else if (FParts->Input.FHoverButton.X >= 0) {
            RepaintCell(FParts->Input.FHoverButton.X, FParts->Input.FHoverButton.Y);
            FParts->Input.FHoverButton = {-1, -1};
        }
    }

    // 6. Rows selected by dragging down the row headings.
    bool ScrolledUp = false;
    // Active only after a press set FMouseSelectStart with RowSelect on and the mode msRow.
    if (FParts->Input.FMouseSelectStart != -1 && FParts->FMouseActions->RowSelect && FParts->Input.FMouseSelectMode == msRow) {
        if (R >= FixedRows() && R <= RowCount() - FixedFooters) {
            // The target row is clamped to FixedRows..RowCount-1. Example: starting at row 3 and
            // dragging to row 7 selects rows 3..7 over columns FixedCols..ColCount-1. Dragging up
            // to row 1 with one fixed row selects rows 1..3.
            const int to = std::max(FixedRows(), std::min(R, RowCount() - 1));
            SetSelection({FixedCols(), std::min(FParts->Input.FMouseSelectStart, to), ColCount() - 1, std::max(FParts->Input.FMouseSelectStart, to)});
            if (SelectionRectangle && !SameRect(Selection(), FParts->Input.FSizeSelection)) {
                const TGridRect s = Selection();
                // Repaints the visible columns of the selected rows, in cell coordinates.
                RepaintRect(TRect{LeftCol(), s.Top, LeftCol() + VisibleColCount(), s.Bottom});
                FParts->Input.FSizeSelection = s;
            }
        }
        // Within 4 pixels of the bottom, each move event scrolls one row down.
        if (Y > ClientHeight() - 4) SetTopRow(TopRow() + 1);
        // A pointer above row 0's height scrolls up one row. ScrolledUp then lets step 11.3 keep
        // msRow although R lies in a fixed row.
        if (FixedRows() > 0 && RowCount() > 0 && Y < RowHeights(0) && TopRow() > FixedRows()) {
            SetTopRow(TopRow() - 1);
            ScrolledUp = true;
        }
    }

    // 7. Columns selected by dragging along the column headings.
    if (FParts->Input.FMouseSelectStart != -1 && FParts->FMouseActions->ColSelect && FParts->Input.FMouseSelectMode == msColumn) {
        // The target is clamped to FixedCols..ColCount-1. The selection is set only while C is a
        // cell and data rows exist. It spans FixedRows to the last row.
        const int to = std::max(FixedCols(), std::min(C, ColCount() - 1));
        if (C >= 0 && RowCount() > FixedRows()) {
            SetSelection({std::min(FParts->Input.FMouseSelectStart, to), FixedRows(), std::max(FParts->Input.FMouseSelectStart, to), RowCount() - 1});
            if (SelectionRectangle && !SameRect(Selection(), FParts->Input.FSizeSelection)) {
                const TGridRect s = Selection();
                // Repaints the visible rows of the selected columns.
                RepaintRect(TRect{s.Left, TopRow(), s.Right, TopRow() + VisibleRowCount()});
                FParts->Input.FSizeSelection = s;
            }
        }
    }

    // 8. Borders of fixed columns and rows that may be sized.
    FParts->Input.FSizeFixed = false;
    {
        // sum adds each fixed column's width plus 1. The pointer is on a border when it lies
        // within 2 pixels of it. Example: widths 64 and 30 put the borders at 64 and 95, so X = 94
        // hits the second. FSizeFixed is cleared just above, so it holds only for this move.
        int sum = 0;
        for (int i = 0; i < FixedCols(); ++i) {
            if (std::abs(ColWidths(i) + sum - X) < 3 && C >= 0 && R >= 0 && !Designing())
                FParts->Input.FSizeFixed = FParts->FMouseActions->SizeFixedCol;
            sum += ColWidths(i) + 1;
        }
    }
    // While a fixed column is being sized, DrawColSizingLine runs at the last drawn X and then at
    // the new X. FSizeFixedX keeps the last drawn position between events.
    if (FParts->Input.FSizingFixed) {
        FParts->Paint.DrawColSizingLine(FParts->Input.FSizeFixedX);
        FParts->Input.FSizeFixedX = X;
        FParts->Paint.DrawColSizingLine(X);
    }
    FParts->Input.FSizeFixedR = false;
    {
        int sum = 0;
        for (int i = 0; i < FixedRows(); ++i) {
            // The same border test for fixed rows, with row heights against Y.
            if (std::abs(RowHeights(i) + sum - Y) < 3 && C >= 0 && R >= 0 && !Designing())
                FParts->Input.FSizeFixedR = FParts->FMouseActions->SizeFixedRow;
            sum += RowHeights(i) + 1;
        }
    }
    // The row counterpart of the column sizing line, tracked in FSizeFixedY.
    if (FParts->Input.FSizingFixedR) {
        FParts->Paint.DrawRowSizingLine(FParts->Input.FSizeFixedY);
        FParts->Input.FSizeFixedY = Y;
        FParts->Paint.DrawRowSizingLine(Y);
    }

    // 9. The resize handle.
    const bool OnResizer = FParts->Input.MouseOnResizer(X, Y);

    // 10. A drag out of the grid starts from a deferred press on a selected
    // cell, once the pointer has moved more than 3 pixels.
    if (FParts->Input.FSelectionClick && C >= 0 && R >= 0 && Shift.Contains(ssLeft) &&
        (std::abs(FParts->Input.Clickposx - X) > 3 || std::abs(FParts->Input.Clickposy - Y) > 3) && FParts->FDnD &&
        FParts->FDnD->Settings.OleDropSource && GridState() != gsColSizing && !OnResizer) {
        // Refused, the movement goes on as a range selection.
        if (!FParts->DnD().StartDrag(C, R, X, Y) && GridState() == gsNormal) SetGridState(gsSelecting);
    }

    // 11. Moves and the selection mode (not while designing).
    if (!Designing()) {
        // 11.1 A column or row move may be refused as it starts.
        if (GridState() == gsColMoving || GridState() == gsRowMoving) {
            // allow starts true and the handler may clear it. A refused move returns the grid to
            // gsNormal, so step 11.2 shows no feedback.
            bool allow = true;
            if (GridState() == gsColMoving) {
                if (OnColumnMove) OnColumnMove(this, FParts->Input.Movecell, allow);
            } else if (OnRowMove) {
                OnRowMove(this, FParts->Input.Movecell, allow);
            }
            if (!allow) SetGridState(gsNormal);
        }
        // 11.2 The feedback of a move.
        if ((GridState() == gsRowMoving || GridState() == gsColMoving) && RowCount() > 1 &&
            (X != FParts->Input.Clickposx || Y != FParts->Input.Clickposy) && EnhRowColMove && !FParts->Input.FSizingFixed && !FParts->Input.FSizingFixedR) {
            // Feedback starts only once the pointer has left the press point. It also needs more
            // than one row, EnhRowColMove on, and no fixed border being sized.
            FParts->Input.MoveFeedback(C, R, X, Y);
            handled = true;
        }
        // 11.3 What the pointer lies on.
        FParts->Input.FMouseSelectMode = OnResizer ? msResize : msNormal;
        // Over the fixed rows: the corner gives msAll, and a column heading away from a sizing
        // edge gives msColumn. Otherwise the mode stays msNormal, or msResize on the handle.
        if (R >= 0 && R < FixedRows() && C >= 0) {
            if (C < FixedCols() && FParts->FMouseActions->AllSelect)
                FParts->Input.FMouseSelectMode = msAll;
            else if (C >= FixedCols() && FParts->FMouseActions->ColSelect && !IsOnSizingEdge(X, Y))
                FParts->Input.FMouseSelectMode = msColumn;
        } else if (C >= 0 && C < FixedCols() && R >= 0) {
            // With a floating footer on the last row, that row is excluded. Example: RowCount 10
            // gives h = 2, so only R up to 8 can start a row selection.
            const int h = FParts->Input.FloatingFooterOnLastRow() ? 2 : 1;
            if (R <= RowCount() - h && (R >= FixedRows() || ScrolledUp) && FParts->FMouseActions->RowSelect &&
                !IsOnSizingEdge(X, Y) && !IsOnNodeGlyphInLayout(R, X))
                FParts->Input.FMouseSelectMode = msRow;
        }
    }

    // 12. Links and anchors.
    FParts->Input.LinksUnderMouse(X, Y, handled);

    // 13. The grid's own cursor unless a step chose another.
    if (handled) {
        // Invokedchange stays set when a step chose the cursor. When the grid's own cursor is
        // restored, Invokedchange brackets the SetCursor call.
        FParts->Input.Invokedchange = true;
    } else if (FParts->FCursor != FParts->FOldCursor) {
        FParts->Input.Invokedchange = true;
        FParts->FCursor = FParts->FOldCursor;
        if (Host()) Host()->SetCursor(FParts->FCursor);
        FParts->Input.Invokedchange = false;
    }

    // 14. The hint of another cell goes.
    if (FParts->Input.FLastHintPos.X >= 0 && FParts->Input.FLastHintPos.Y >= 0) {
        // Cells of one merged area share a base cell, so the hint stays while the pointer moves
        // inside it. Off the grid bc and br stay -1, which always differs and cancels the hint.
        int bc = -1, br = -1;
        if (C >= 0 && R >= 0) GetBaseCellPos(C, R, bc, br);
        if (bc != FParts->Input.FLastHintPos.X || br != FParts->Input.FLastHintPos.Y) {
            CancelApplicationHint();
            FParts->Input.FLastHintPos = {-1, -1};
        }
    }
    // Runs on every move with the cell under the pointer, which may be -1, -1.
    PopBalloonOffCell(C, R);

    // 15. The selection frame follows a range selection.
    if (GridState() == gsSelecting && SelectionRectangle && !SameRect(Selection(), FParts->Input.FMoveSelection)) {
        // The frame is invalidated only when the range-selected area differs from the last one
        // drawn.
        const TGridRect s = Selection();
        InvalidateCellRange(TRect{s.Left, s.Top, s.Right, s.Bottom});
        FParts->Input.FMoveSelection = s;
    }

    // 16. The base grid's movement (range selection, sizing and moving
    // tracking, OnMouseMove). It shows the sizing cursor on a border.
    TBaseGrid::MouseMove(Shift, X, Y);
    // The base grid may have set its own cursor, so a cursor chosen by feedback or a link is set
    // again.
    if (handled && Host()) Host()->SetCursor(FParts->FCursor);

    // 17. The left column stays while the button is down.
    if (FParts->FNavigation->KeepHorizScroll && FParts->Input.FMouseKeepDown && GridState() != gsColMoving &&
        FParts->Input.FOldKeepLeftCol >= FixedCols() && LeftCol() != FParts->Input.FOldKeepLeftCol) {
        // The left column saved at the press is restored inside StartUpdate and ResetUpdate.
        StartUpdate();
        SetLeftCol(FParts->Input.FOldKeepLeftCol);
        ResetUpdate();
    }

    // 18. Sizing events.
    if (GridState() == gsColSizing || FParts->Input.FSizingFixed) {
        if (OnColumnSizing) {
            if (FParts->Input.FSizingFixed) {
                // Sizing a fixed column reports column 0 and the tracked pointer X. Sizing another
                // column reports the clicked column and X minus the cell's left edge minus
                // Clickposdx. Example: left 100, X 180 and Clickposdx 2 give 78. Without a clicked
                // column, the last column's rectangle is used.
                OnColumnSizing(this, 0, FParts->Input.FSizeFixedX);
            } else {
                const TRect k = FParts->Input.Colclicked >= 0 ? CellRect(FParts->Input.Colclicked, std::max(FParts->Input.Rowclicked, 0))
                                                : CellRect(ColCount() - 1, 0);
                OnColumnSizing(this, FParts->Input.Colclicked, X - k.Left - FParts->Input.Clickposdx);
            }
        }
    }
    if (GridState() == gsRowSizing || FParts->Input.FSizingFixedR) {
        if (OnRowSizing) {
            if (FParts->Input.FSizingFixedR) {
                // The row counterpart: row 0 with the tracked Y, or the clicked row with Y minus
                // the cell top minus Clickposdy.
                OnRowSizing(this, 0, FParts->Input.FSizeFixedY);
            } else {
                const TRect k = FParts->Input.Rowclicked >= 0 ? CellRect(std::max(FParts->Input.Colclicked, 0), FParts->Input.Rowclicked)
                                                : CellRect(0, RowCount() - 1);
                OnRowSizing(this, FParts->Input.Rowclicked, Y - k.Top - FParts->Input.Clickposdy);
            }
        }
    }

    // 19. The sizing hint.
    if ((Designing() || HintShowSizing) &&
        (GridState() == gsColSizing || GridState() == gsRowSizing || FParts->Input.FSizingFixed || FParts->Input.FSizingFixedR))
        FParts->Input.ShowSizingHint(X, Y);

    // 20. A grid that moves columns and rows itself paints at once.
    if (EnhRowColMove && Host()) Host()->Update();

    // 21. A changed selection is reported.
    const TGridRect s = Selection();
    // Reported once per move, against the selection taken on entry.
    if (!SameRect(s, S0)) SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
}

// Returns null until EnsureMoveWindows has created the arrows, and for a direction outside the
// four cases.
TArrowWindow* TGridInputPart::MoveArrow(TArrowDirection Dir) const
{
    switch (Dir) {
    case arrUp: return FArwU.get();
    case arrDown: return FArwD.get();
    case arrLeft: return FArwL.get();
    case arrRight: return FArwR.get();
    }
    return nullptr;
}

void TGridInputPart::EnsureMoveWindows()
{
    // FMoveButton alone guards the creation, so all five windows are created together once. The
    // arrows get no parent window.
    if (FMoveButton) return;
    FMoveButton = std::make_unique<THeaderDragButton>(&G);
    FArwU = std::make_unique<TArrowWindow>(nullptr, arrUp);
    FArwD = std::make_unique<TArrowWindow>(nullptr, arrDown);
    FArwL = std::make_unique<TArrowWindow>(nullptr, arrLeft);
    FArwR = std::make_unique<TArrowWindow>(nullptr, arrRight);
}

void TGridInputPart::HideMoveArrows()
{
    // Hides only the arrows that exist, so this is harmless before the first move.
    for (TArrowWindow* a : {FArwU.get(), FArwD.get(), FArwL.get(), FArwR.get()})
        if (a) a->SetVisible(false);
}

void TGridInputPart::MoveFeedback(int C, int R, int X, int Y)
{
    // OnColumnMoving or OnRowMoving may clear allow4. It then decides between the drag and no-drop
    // cursors at the end.
    bool allow4 = true;
    G.FireStartBlockFocus(G.Row());
    EnsureMoveWindows();
    const bool cols = G.GridState() == gsColMoving;
    TGridDnDPart& dnd = G.FParts->DnD();
    const bool showCells = dnd.Settings.ShowCells;
    // 1. The floating picture of the moved column's (row's) cells and the
    // floating caption with its heading.
    if (showCells && !dnd.MoveForm) {
        // A column move covers the moved column from row 0 down to min(RowCount-1,
        // TopRow+VisibleRowCount-FixedRows). Example: TopRow 5, ten visible rows and one fixed row
        // give row 14. A row move covers the visible columns likewise.
        TGridRect area{-1, -1, -1, -1};
        if (cols && Movecell >= G.FixedCols() && Movecell < G.ColCount() && R >= 0)
            area = {Movecell, 0, Movecell, std::min(G.RowCount() - 1, G.TopRow() + G.VisibleRowCount() - G.FixedRows())};
        else if (!cols && Movecell >= G.FixedRows() && Movecell < G.RowCount() && C >= 0)
            area = {0, Movecell, std::min(G.ColCount() - 1, G.VisibleColCount() + G.LeftCol() - G.FixedCols()), Movecell};
        if (area.Left >= 0) {
            // Built only while no MoveForm exists. Later calls of the same move only reposition
            // it.
            dnd.MoveForm = SelectionToForm(G, area);
            dnd.MoveForm->SetVisible(true);
        }
    }
    // The caption starts at its own size. For a column move it takes the column's width, the
    // pointer row's height and the row 0 text. For a row move it takes the row's height, the
    // pointer column's width and the column 0 text.
    int bw = FMoveButton->Width(), bh = FMoveButton->Height();
    if (cols && Movecell >= G.FixedCols() && Movecell < G.ColCount() && R >= 0) {
        FMoveButton->SetCaption(G.Cells(G.Model().RealCol(Movecell), 0));
        bw = G.ColWidths(Movecell);
        bh = G.RowHeights(R);
        FMoveButton->Invalidate();
    } else if (!cols && Movecell >= G.FixedRows() && Movecell < G.RowCount() && C >= 0) {
        FMoveButton->SetCaption(G.Cells(0, Movecell));
        bh = G.RowHeights(Movecell);
        bw = G.ColWidths(C);
        FMoveButton->Invalidate();
    }
    // 2. The caption follows the pointer, held where it was taken (right to
    // left by its right edge, the moved cells' edge at the press).
    const TPoint p = G.ClientToScreen({X - MoveOfsX, Y - MoveOfsY});
    const bool rtl = G.UseRightToLeftAlignment();
    // Right to left, the right edge sits at p.X. Example: p.X 500 and width 80 give left 421.
    FMoveButton->SetBounds(rtl ? p.X + 1 - bw : p.X, p.Y, bw, bh);
    if (showCells && dnd.MoveForm) {
        const int fw = dnd.MoveForm->Width();
        dnd.MoveForm->SetBounds(rtl ? p.X + 1 - fw : p.X, p.Y, fw, dnd.MoveForm->Height());
    }

    if (cols) {
        // 3. The arrows mark the previous target (one movement behind).
        if (FMoveColInd >= G.FixedCols() && FMoveColInd < G.ColCount() && C >= 0) {
            // The column's leading border on the screen (its right edge
            // right to left), or the one after it.
            const TRect sr = G.ScreenRect(G.CellRect(FMoveColInd, 0));
            const int w = G.ColWidths(FMoveColInd);
            const int lead = rtl ? sr.Right : sr.Left;
            // The leading border for a target before the moved column, or the trailing one after
            // it, shifted 5 pixels left. Example: left to right, lead 300 and width 64 with the
            // target past the moved column give 359.
            const int x = (FMoveColInd < Movecell ? lead : rtl ? lead - w : lead + w) - 5;
            FArwU->SetBounds(x, sr.Bottom, FArwU->Width(), FArwU->Height());
            FArwD->SetBounds(x, sr.Top - 8, FArwD->Width(), FArwD->Height());
        }
        // The arrows show only while the previous target is a scrollable column inside the visible
        // range.
        const bool shown = FMoveColInd >= G.FixedCols() && FMoveColInd >= G.LeftCol() &&
                           FMoveColInd - G.LeftCol() < G.VisibleColCount();
        FArwD->SetVisible(shown);
        FArwU->SetVisible(shown);
        if (Movecell >= G.FixedCols() && R >= 0) {
            // The current column becomes the target for the next call, so the arrows lag one
            // movement behind. The application is asked whether it takes the column.
            FMoveColInd = C;
            FMoveRowInd = 0;
            if (G.OnColumnMoving) G.OnColumnMoving((&G), C, allow4);
        }
        // 4. Scrolling along while the pointer is beyond the scrolled columns.
        if (G.VisibleColCount() + G.FixedCols() < G.ColCount()) {
            // When columns overflow, a pointer left of the fixed area or past the client width
            // scrolls one column per move event and repaints.
            if (X < G.FixedWidth() && G.LeftCol() > G.FixedCols()) {
                G.SetLeftCol(G.LeftCol() - 1);
                G.Repaint();
            } else if (X > G.ClientWidth() && G.LeftCol() + G.VisibleColCount() < G.ColCount()) {
                G.SetLeftCol(G.LeftCol() + 1);
                G.Repaint();
            }
        }
    } else {
        // 5. The row arrows and scrolling, likewise; no arrows for the
        // footer's row.
        if (!(FloatingFooterOnLastRow() && FMoveRowInd == G.RowCount() - 1)) {
            // The row arrows sit 5 pixels above the target's top border, or above its bottom
            // border when the target lies after the moved row.
            if (FMoveRowInd >= G.FixedRows() && FMoveRowInd < G.RowCount() && FMoveRowInd - G.TopRow() < G.VisibleRowCount() &&
                R >= 0) {
                const TRect sr = G.ScreenRect(G.CellRect(0, FMoveRowInd));
                const int y = FMoveRowInd < Movecell ? sr.Top - 5 : sr.Top - 5 + G.RowHeights(FMoveRowInd);
                FArwL->SetBounds(sr.Left - 10, y, FArwL->Width(), FArwL->Height());
                FArwR->SetBounds(sr.Right, y, FArwR->Width(), FArwR->Height());
            }
            const bool shown = FMoveRowInd >= G.FixedRows() && FMoveRowInd >= G.TopRow() &&
                               FMoveRowInd - G.TopRow() < G.VisibleRowCount();
            FArwL->SetVisible(shown);
            FArwR->SetVisible(shown);
        }
        // The floating footer's row never becomes a row target.
        if (Movecell >= G.FixedRows() && C >= 0 && !(FloatingFooterOnLastRow() && R == G.RowCount() - 1)) {
            FMoveColInd = 0;
            FMoveRowInd = R;
            if (G.OnRowMoving) G.OnRowMoving((&G), R, allow4);
        }
        if (G.VisibleRowCount() + G.FixedRows() < G.RowCount()) {
            // The vertical counterpart of the column scrolling: one row per move event while rows
            // overflow.
            if (Y < G.FixedHeight() && G.TopRow() > G.FixedRows()) {
                G.SetTopRow(G.TopRow() - 1);
                G.Repaint();
            } else if (Y > G.ClientHeight() && G.TopRow() + G.VisibleRowCount() < G.RowCount()) {
                G.SetTopRow(G.TopRow() + 1);
                G.Repaint();
            }
        }
    }
    // 6. The caption shows; the pointer tells whether the place takes it.
    if (!FMoveButton->Visible() && !showCells) FMoveButton->SetVisible(true);
    // The cursor is also stored in FCursor, which MouseMove sets again after the base grid because
    // handled is set.
    FMoveButton->SetEnabled(true);
    SetScreenCursor(allow4 ? crDrag : crNoDrop);
    G.FParts->FCursor = allow4 ? crDrag : crNoDrop;
}

// --- links and anchors under the mouse -------------------------------------------------------

void TGridInputPart::LinksUnderMouse(int X, int Y, bool& Handled)
{
    int C = -1, R = -1;
    G.LayoutMouseToCell(X, Y, C, R);
    // Off the grid the hover underline and anchor state stay as they were until the pointer is
    // over a cell again.
    if (C < 0 || R < 0 || C >= G.ColCount() || R >= G.RowCount()) return;
    const int RC = G.Model().RealCol(C);
    const std::string T = G.Cells(RC, R);
    const int kind = CellTextKind(T, G.EnableHTML);

    // A plain-text URL gets the hand cursor. Cells with mark-up are hit-tested below instead.
    if (G.URLShow && kind != ctkHTML && IsURLText(T)) {
        G.FParts->FCursor = crHandPoint;
        if (G.Host()) G.Host()->SetCursor(crHandPoint);
        Handled = true;
    }

    if (kind == ctkHTML) {
        THTMLDrawArgs a;
        HTMLHitTest(C, R, RC, X, Y, T, a);
        std::string Anchor = a.HitAnchor;
        std::string Title = a.HitTitle;
        const int LinkNo = a.HitAnchorNumber;
        // An inline control is no link.
        if (Anchor == "ctrl" && !a.ControlId.empty()) Anchor.clear();

        if (G.URLUnderlineOnHover) {
            // First the previously hovered cell is repainted when the pointer left it or a link
            // was lit. Then the current cell is repainted when it changed or a link number is
            // involved. Example: moving inside a cell from link 2 to no link repaints it and
            // resets FHoverlink to -1.
            if ((FHoverCell.X >= 0 && (FHoverCell.X != C || FHoverCell.Y != R)) || FHoverlink != -1) {
                const TPoint old = FHoverCell;
                FHoverCell = {C, R};
                if (old.X >= 0) G.RepaintCell(old.X, old.Y);
            }
            if (FHoverCell.X != C || FHoverCell.Y != R || FHoverlink != -1 || LinkNo != -1) {
                FHoverCell = {C, R};
                FHoverlink = LinkNo;
                G.RepaintCell(C, R);
            }
        }
        if (!Anchor.empty()) {
            if (Title.empty() && G.OnAnchorHint) G.OnAnchorHint((&G), R, C, Title);
            // The application hint is cancelled only when a previous anchor hint exists, the title
            // differs and the anchor is a new one. The next hint then carries the new title.
            if (Title != FLastAnchorHint && !FLastAnchorHint.empty() && Anchor != FAnchor) {
                FLastAnchorHint = Title;
                CancelApplicationHint();
            }
            G.FParts->FCursor = crHandPoint;
            if (G.Host()) G.Host()->SetCursor(crHandPoint);
            Handled = true;
            // OnAnchorEnter fires once per change of anchor. FAnchor remembers the current one
            // until the pointer leaves all anchors.
            if (Anchor != FAnchor) {
                if (G.OnAnchorEnter) G.OnAnchorEnter((&G), R, C, Anchor);
                FAnchor = Anchor;
            }
        } else if (!FAnchor.empty()) {
            // Leaving the last anchor fires OnAnchorExit once with an empty anchor text.
            if (G.OnAnchorExit) G.OnAnchorExit((&G), R, C, std::string());
            FAnchor.clear();
        }
    } else if (G.URLUnderlineOnHover && ((FHoverCell.X >= 0 && (FHoverCell.X != C || FHoverCell.Y != R)) ||
                                       FHoverlink != -1)) {
        // A cell without mark-up clears the underline state and repaints the cell that had it.
        FHoverlink = -1;
        const TPoint old = FHoverCell;
        FHoverCell = {-1, -1};
        if (old.X >= 0) G.RepaintCell(old.X, old.Y);
    }
}

// --- the sizing hint -------------------------------------------------------------------------

void TGridInputPart::ShowSizingHint(int X, int Y)
{
    std::string text;
    TRect anchor{};
    // The number uses the same formulas as the sizing events in MouseMove, so hint and event
    // agree. Example: a column width of 78 shows "cw=<b>78</b>" in the HTML hint window.
    if (FSizingFixed) {
        text = "cw=<b>" + std::to_string(FSizeFixedX) + "</b>";
        anchor = G.CellRect(0, 0);
    } else if (FSizingFixedR) {
        text = "rh=<b>" + std::to_string(FSizeFixedY) + "</b>";
        anchor = G.CellRect(0, 0);
    } else if (G.GridState() == gsColSizing) {
        const TRect k =
            Colclicked >= 0 ? G.CellRect(Colclicked, std::max(Rowclicked, 0)) : G.CellRect(G.ColCount() - 1, 0);
        text = "cw=<b>" + std::to_string(X - k.Left - Clickposdx) + "</b>";
        anchor = k;
    } else {
        const TRect k = Rowclicked >= 0 ? G.CellRect(std::max(Colclicked, 0), Rowclicked) : G.CellRect(0, G.RowCount() - 1);
        text = "rh=<b>" + std::to_string(Y - k.Top - Clickposdy) + "</b>";
        anchor = k;
    }
    const TPoint p = G.ClientToScreen({anchor.Left, anchor.Top});
    // One hint window is created on first use and reused for every later sizing hint.
    if (!FScrollHintWnd) FScrollHintWnd = std::make_unique<THTMLHintWindow>();
    // The rectangle comes back relative, for a width of at most 200. It is shifted to the screen
    // position of the anchor cell's top-left corner.
    TRect r = FScrollHintWnd->CalcHintRect(200, text, static_cast<TObject*>(&G));
    r = {r.Left + p.X, r.Top + p.Y, r.Right + p.X, r.Bottom + p.Y};
    FScrollHintWnd->SetCaption(text);
    FScrollHintWnd->SetColor(G.HintColor);
    FScrollHintWnd->ActivateHint(r, text);
    FScrollHintShow = true;
}

void TGridInputPart::HideSizingHint()
{
    // Only the window's handle is released, so the next sizing hint reuses the object.
    if (FScrollHintWnd) FScrollHintWnd->ReleaseHandle();
    FScrollHintShow = false;
}

// --- leaving the grid ------------------------------------------------------------------------

void TExStringGrid::CMMouseLeave()
{
    // After the base handling, the selection mode and both fixed-border flags are cleared so the
    // next entry starts without stale state.
    TBaseGrid::CMMouseLeave();
    FParts->Input.FMouseSelectMode = msNormal;
    FParts->Input.FSizeFixed = false;
    FParts->Input.FSizeFixedR = false;
    // The hovered fixed cell is forgotten and repainted when both its coordinates were valid.
    if (!FParts->Input.FNoMouseLeave && HoverFixedCells != hfNone && (FParts->Input.FHoverFixedX != -1 || FParts->Input.FHoverFixedY != -1)) {
        const int ox = FParts->Input.FHoverFixedX, oy = FParts->Input.FHoverFixedY;
        FParts->Input.FHoverFixedX = -1;
        FParts->Input.FHoverFixedY = -1;
        if (ox >= 0 && oy >= 0) RepaintCell(ox, oy);
    }
    // The list-view hot cell is repainted if it was fixed. FHotFixedCell itself keeps its value
    // here.
    if (FParts->FLook == glListView && FParts->Input.FHotFixedCell.X >= 0 && FParts->Input.FHotFixedCell.Y >= 0 &&
        (FParts->Input.FHotFixedCell.X < FixedCols() || FParts->Input.FHotFixedCell.Y < FixedRows()))
        RepaintCell(FParts->Input.FHotFixedCell.X, FParts->Input.FHotFixedCell.Y);
    // The hover row is cleared, and the old row is repainted only while it still exists.
    if (HoverRow && HoverRowIdx != -1) {
        const int old = HoverRowIdx;
        HoverRowIdx = -1;
        if (old < RowCount()) RepaintRow(old);
    }
}

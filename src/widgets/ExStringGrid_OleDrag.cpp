// TExStringGrid as drag source: the drag of the selected cells (text, rich
// text and the cell stream) or of a header's column out of the grid, the
// floating picture of the dragged cells, and what a move does to the cells
// left behind.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/DnDPart.h"
#include "widgets/grid_render/HeaderDragButton.h"
#include "widgets/grid_render/Parts.h"

#include "widgets/GridWindows.h"

#include "platform/PopupWindow.h"
#include "platform/services/Streams.h"

#include <algorithm>

void TGridDropSource::CurrentEffect(int Effect)
{
    // Only move and copy are kept, so a report of any other effect leaves the last one in place.
    if (Effect == DROPEFFECT_MOVE || Effect == DROPEFFECT_COPY) FLastEffect = Effect;
}

void TGridDropSource::QueryDrag()
{
    TGridDnDPart& D = FGrid.Parts().DnD();
    // Moves the picture of the cells, or without one the header button, along with the pointer.
    const TPoint p = DragCursorPos();
    // Right to left the picture hangs left of the pointer.
    const bool rtl = FGrid.UseRightToLeftAlignment();
    if (D.Settings.ShowCells) {
        if (D.MoveForm) {
            const int w = D.MoveForm->Width();
            // Left to right the picture sits 4 pixels right of and below the pointer; right to
            // left its right edge stays 3 pixels left of it.
            D.MoveForm->SetBounds(rtl ? p.X - 3 - w : p.X + 4, p.Y + 4, w, D.MoveForm->Height());
        }
    } else if (THeaderDragButton* b = FGrid.Parts().Input.FMoveButton.get()) {
        // The button's bottom edge sits on the pointer; right to left its right edge is one pixel
        // past it.
        b->SetBounds(rtl ? p.X + 1 - b->Width() : p.X, p.Y - b->Height(), b->Width(), b->Height());
    }
}

void TGridDropSource::DragStopped()
{
    TGridDnDPart& D = FGrid.Parts().DnD();
    // The picture is dropped only when cells were shown; StartDrag hides the header button.
    if (D.Settings.ShowCells) D.MoveForm.reset();
}

void TExStringGrid::OleColumnDragStart(int ACol, int AIndex, TListBox* AList)
{
    TGridDnDPart& D = FParts->DnD();
    // Only records the column, index and list in the DnD part.
    D.FOleDragCol = ACol;
    D.FOleDragIndex = AIndex;
    D.FOleDragList = AList;
}

bool TGridDnDPart::StartDrag(int C, int R, int X, int Y)
{
    TGridInputPart& in = G.Parts().Input;
    in.FSelectionClick = false;
    bool allow = true;
    // C is a displayed column; handlers and cell lookups get the real one, RC.
    const int RC = G.MapRealCol(C);
    // With OleColumnsOnly, a drag below the fixed rows is refused without asking OnOleDrag;
    // otherwise OnOleDrag can veto it through allow.
    if (Settings.OleColumnsOnly && R >= G.FixedRows())
        allow = false;
    else if (G.OnOleDrag)
        G.OnOleDrag(&G, R, RC, G.Cells(RC, R), allow);
    // A refused drag returns false; any started drag returns true, cancelled or not.
    if (!allow) return false;
    TGridDropSource source(G);
    if (G.OnOleDragStart) G.OnOleDragStart(&G, R, RC);
    const TPoint P = G.ClientToScreen({X, Y});
    G.FireStartBlockFocus(G.Row());
    // A column drag needs a press in a fixed row, a column C of 0 or more and OleColumnDragDrop
    // on.
    const bool column = R < G.FixedRows() && C >= 0 && Settings.OleColumnDragDrop;

    // The picture of the dragged cells follows the pointer.
    if (Settings.ShowCells && !MoveForm) {
        TGridRect area;
        if (Settings.OleColumnDragDrop && column) {
            // A column drag pictures column C from row 0 down; otherwise the selection is clipped
            // to the visible cells, so rows 2 to 40 with TopRow 10 and 20 visible rows give rows
            // 10 to 29.
            area = {C, 0, C, std::min(G.RowCount() - 1, G.VisibleRowCount())};
        } else {
            const TGridRect s = G.Selection();
            area = {std::max(G.LeftCol(), s.Left), std::max(G.TopRow(), s.Top),
                    std::min(s.Right, G.LeftCol() + G.VisibleColCount() - 1),
                    std::min(s.Bottom, G.TopRow() + G.VisibleRowCount() - 1)};
        }
        // The selection highlight is off while the picture is taken and restored after.
        const bool shown = G.ShowSelection;
        G.SetShowSelection(false);
        MoveForm = SelectionToForm(G, area);
        G.SetShowSelection(shown);
        const int w = MoveForm->Width();
        MoveForm->SetBounds(G.UseRightToLeftAlignment() ? P.X + 1 - w : P.X, P.Y, w, MoveForm->Height());
        MoveForm->SetVisible(true);
    }

    int effect = DROPEFFECT_NONE;
    if (column) {
        if (!Settings.ShowCells) {
            in.EnsureMoveWindows();
            THeaderDragButton& b = *in.FMoveButton;
            b.SetCaption(G.Cells(RC, R));
            b.SetBounds(P.X, P.Y, G.ColWidths(C), G.RowHeights(0));
            b.SetVisible(true);
        }
        // ColumnDragSource points to this grid only while the column drag runs.
        ColumnDragSource = &G;
        const HRESULT r = StartColumnDragDrop(source, RC, DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
        ColumnDragSource = nullptr;
        if (r != DRAGDROP_S_CANCEL && G.OnOleDragStop) G.OnOleDragStop(&G, effect);
        if (in.FMoveButton) in.FMoveButton->SetVisible(false);
        if (in.FArwD) in.FArwD->SetVisible(false);
        if (in.FArwU) in.FArwU->SetVisible(false);
    } else {
        // The dragged rectangle is kept so that a move clears or removes the same cells
        // afterwards.
        in.FDropSelection = G.Selection();
        const TGridRect s = G.Selection();
        std::unique_ptr<TCellStream> stream;
        // The binary cell stream goes along only when formatted clipboard data is allowed;
        // otherwise a null stream is passed.
        if (G.Navigation().AllowFmtClipboard) {
            TMemoryStream m;
            G.SaveRectToBinStream(TRect{s.Left, s.Top, s.Right, s.Bottom}, m);
            stream = std::make_unique<TCellStream>(m.Bytes().begin(), m.Bytes().end());
        }
        const HRESULT r = StartTextDragDrop(source, G.SelectedText(), G.Cells(RC, R), stream.get(),
                                            DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
        if (r != DRAGDROP_S_CANCEL) {
            // A move with OleCopyAlways off empties the source: rows are removed under
            // OleRemoveRows with goRowSelect, a contiguous range only if it lies below the fixed
            // rows and inside the grid; otherwise the cells are cleared, by real columns.
            if (effect == DROPEFFECT_MOVE && !Settings.OleCopyAlways) {
                const TGridRect& d = in.FDropSelection;
                const bool disjunct = G.MouseActions().DisjunctRowSelect();
                if (Settings.OleRemoveRows && G.Options().Contains(goRowSelect)) {
                    if (disjunct)
                        G.RemoveSelectedRows();
                    else if (d.Top >= G.FixedRows() && d.Bottom < G.RowCount())
                        G.RemoveRows(d.Top, d.Bottom - d.Top + 1);
                } else if (disjunct) {
                    G.ClearSelection();
                } else {
                    G.ClearRect(G.MapRealCol(d.Left), d.Top, G.MapRealCol(d.Right), d.Bottom);
                }
            }
            if (G.OnOleDragStop) G.OnOleDragStop(&G, effect);
        }
    }
    // The picture goes whatever the drag's outcome.
    MoveForm.reset();
    return true;
}

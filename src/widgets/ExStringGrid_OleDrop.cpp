// TExStringGrid as drop target: where a drag over the grid may land, the
// insertion arrows and the scrolling while it hovers, and what a drop of
// text, cells, a column, rich text, a link or a file does.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/DnDPart.h"
#include "widgets/grid_render/FlagSet.h"
#include "widgets/grid_render/HeaderDragButton.h"
#include "widgets/grid_render/Parts.h"

#include "widgets/GridWindows.h"

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/services/Streams.h"
#include "platform/services/SysUtils.h"

#include <algorithm>

namespace {

// The file's extension in lower case ("" when it has none).
std::string LowerExtension(const std::string& Name)
{
    // Takes the last separator of either kind, so a dot inside a folder name is not read as the
    // extension. For example, "C:\data.v2\list" has its last dot before the last backslash and
    // yields "".
    const std::string::size_type slash = Name.find_last_of("/\\");
    const std::string::size_type dot = Name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    // The result keeps the dot, so "Book.XLSX" gives ".xlsx", the form DropFiles compares against.
    return LowerCase(Name.substr(dot));
}

// Moves a displayed column with the rich move (EnhRowColMove) on.
void MoveColumnEnhanced(TExStringGrid& G, int From, int To)
{
    // enh is a named local, so it lives through the MoveColumn call below; an unnamed temporary
    // would be destroyed before the move ran.
    TFlagSet enh(G.EnhRowColMove, true);
    G.MoveColumn(From, To);
}

} // namespace

// Shared by every grid. DropCol reorders columns only when this equals the receiving grid, so a
// header dragged from another grid is never taken as a reorder. Null matches no grid.
TExStringGrid* TGridDnDPart::ColumnDragSource = nullptr;

HRESULT TGridDropTarget::DragEnter(const std::shared_ptr<IDataObject>& DataObject, TShiftState KeyState, TPoint pt,
                                   int& Effect)
{
    // AcceptCols is worked out again on each entry from the current settings, before the base
    // class sees the drag. Either column option turns it on.
    const TDragDropSettings& S = FGrid.DragDropSettings();
    AcceptCols = S.OleColumnDragDrop || S.OleColumnReorder;
    return TESGDropTarget::DragEnter(DataObject, KeyState, pt, Effect);
}

void TGridDropTarget::DropCell(TPoint pt, bool IsCol, int& C, int& R, bool& Appending)
{
    TExStringGrid& G = FGrid;
    const TDragDropSettings& S = G.DragDropSettings();
    // R comes back -1 when the point lies below the rows. Only that case is reconsidered below.
    G.ScreenToCell(pt, C, R);
    Appending = false;
    // Column drags never append. RowCount() > 0 keeps RowCount() - 1 a valid row.
    if (R == -1 && !IsCol && S.OleEntireRows && S.OleAppendRows && G.RowCount() > 0) {
        const TPoint P = G.ScreenToClient(pt);
        // The leftmost visible column's rect of the last row gives the grid's bottom edge. An
        // empty rect gives no usable edge, so nothing is appended. For example, with RowCount 10
        // and the pointer below row 9's bottom, the result is C = FixedCols, R = 9, Appending =
        // true.
        const TRect last = G.CellRect(G.LeftCol(), G.RowCount() - 1);
        if (!IsRectEmpty(last) && P.Y >= last.Bottom) {
            C = G.FixedCols();
            R = G.RowCount() - 1;
            Appending = true;
        }
    }
}

void TGridDropTarget::HideArrows()
{
    // Each window is tested for null, since nothing here ensures it has been created yet.
    TGridInputPart& in = FGrid.Parts().Input;
    for (TArrowWindow* a : {in.FArwL.get(), in.FArwD.get(), in.FArwU.get()})
        if (a) a->SetVisible(false);
    if (in.FMoveButton) in.FMoveButton->SetVisible(false);
}

void TGridDropTarget::DragMouseMove(TPoint pt, bool& Allow, TDropFormats Formats)
{
    TExStringGrid& G = FGrid;
    TGridDnDPart& D = G.Parts().DnD();
    const TDragDropSettings& S = D.Settings;
    const bool isCol = Formats.Contains(dfCol);
    int C = -1, R = -1;
    bool appending = false;
    DropCell(pt, isCol, C, R, appending);
    const TPoint P = G.ScreenToClient(pt);
    // At first Allow means only that the pointer is over a cell or the append spot.
    Allow = C >= 0 && R >= 0;

    // Hovering over the edges scrolls: rows at each step, columns at most
    // once per tick of the grid's timer.
    if (Allow && !isCol) {
        // Scrolls up one row over row 0 while scrolled down, or within 8 pixels of the top when
        // there are no fixed rows. It scrolls down over the first row past the visible ones. For
        // example, with TopRow 5 and VisibleRowCount 10, hovering row 15 makes TopRow 6, if row 15
        // exists.
        if ((R == 0 && G.TopRow() > G.FixedRows()) || (P.Y < 8 && G.FixedRows() == 0 && G.TopRow() > 0))
            G.SetTopRow(G.TopRow() - 1);
        else if (R == G.TopRow() + G.VisibleRowCount() && R < G.RowCount())
            G.SetTopRow(G.TopRow() + 1);
        const int tick = G.Parts().Edit.FTimerTicks;
        // Columns scroll only when the timer tick differs from that of the last column scroll.
        // Several moves within one tick therefore shift at most one column.
        if (tick != D.FLastColScrollTick) {
            if (C == 0 && G.LeftCol() > G.FixedCols()) {
                G.SetLeftCol(G.LeftCol() - 1);
                D.FLastColScrollTick = tick;
            } else if (C == G.LeftCol() + G.VisibleColCount() && C < G.ColCount()) {
                G.SetLeftCol(G.LeftCol() + 1);
                D.FLastColScrollTick = tick;
            }
        }
    }

    if (!isCol) {
        // Text may not land on a header row. The exception is a one-row grid whose row is kept
        // fixed; DropText then moves that drop to row 1.
        if (R >= 0 && R < G.FixedRows() && !(G.RowCount() == 1 && G.FixedRowAlways)) Allow = false;
    } else if (C < 0) {
        // A column dragged past the last column targets the slot after it. This is always allowed.
        C = G.ColCount();
        R = 0;
        Allow = true;
    } else {
        // A column dragged over the grid may land only on a header row and on a non-fixed column.
        Allow = R >= 0 && R < G.FixedRows() && C >= G.FixedCols();
    }
    const bool files = Formats.Contains(dfFile);
    // File and cell-block drags pass here whatever the cell, before the application's handler may
    // change Allow.
    Allow = Allow || files || Formats.Contains(dfGridCells);
    if (G.OnOleDragOver) G.OnOleDragOver(&G, R, C, Allow);
    // After the handler, a cell is still required unless files are dragged. A handler setting
    // Allow with R = -1 for text is overruled.
    Allow = Allow && ((C >= 0 && R >= 0) || files);

    // The arrows mark where the drop goes.
    TGridInputPart& in = G.Parts().Input;
    // The arrow windows must exist before the code below uses them without null checks.
    in.EnsureMoveWindows();
    if (Allow && isCol && C >= 0) {
        // C may equal ColCount. The rect is then that of the last column, and x takes its right
        // edge. For example, with ColCount 6 and C = 6, the rect is column 5's and x is its Right.
        const int col = std::min(C, G.ColCount() - 1);
        const TRect rc = G.CellRect(col, std::max(0, R));
        const int x = C >= G.ColCount() ? rc.Right : rc.Left;
        const TPoint top = G.ClientToScreen({x, rc.Top});
        const TPoint bottom = G.ClientToScreen({x, rc.Bottom});
        // The down arrow sits 8 pixels above the header's top and the up arrow below its bottom.
        // Both are centred on x, so they point at the gap from either end.
        in.FArwD->SetBounds(top.X - in.FArwD->Width() / 2, top.Y - 8, in.FArwD->Width(), in.FArwD->Height());
        in.FArwU->SetBounds(bottom.X - in.FArwU->Width() / 2, bottom.Y, in.FArwU->Width(), in.FArwU->Height());
        in.FArwD->SetVisible(true);
        in.FArwU->SetVisible(true);
        in.FArwL->SetVisible(false);
    } else if (Allow && C >= 0 && R >= 0) {
        // The marker is drawn at row 1 rather than on the kept header row, and it is no longer an
        // append.
        if (R == 0 && G.FixedRowAlways) {
            R = 1;
            appending = false;
        }
        const TRect rc = G.CellRect(S.OleEntireRows ? G.FixedCols() : C, R);
        TPoint tl = G.ClientToScreen({rc.Left, rc.Top});
        // When appending, the marker moves down one row height, to the last row's bottom edge
        // where new rows go.
        if (appending) tl.Y += G.RowHeights(R);
        in.FArwL->SetBounds(tl.X - 10, tl.Y - in.FArwL->Height() / 2, in.FArwL->Width(), in.FArwL->Height());
        // The left arrow is hidden when the target cell has no visible rect.
        in.FArwL->SetVisible(!IsRectEmpty(rc));
        in.FArwD->SetVisible(false);
        in.FArwU->SetVisible(false);
    } else {
        in.FArwL->SetVisible(false);
        in.FArwD->SetVisible(false);
        in.FArwU->SetVisible(false);
    }
}

void TGridDropTarget::DragMouseLeave()
{
    TGridInputPart& in = FGrid.Parts().Input;
    // Unlike HideArrows, this leaves the move button as it is.
    for (TArrowWindow* a : {in.FArwD.get(), in.FArwU.get(), in.FArwL.get()})
        if (a) a->SetVisible(false);
}

void TGridDropTarget::DropText(TPoint pt, const std::string& Text)
{
    TExStringGrid& G = FGrid;
    TGridDnDPart& D = G.Parts().DnD();
    const TDragDropSettings& S = D.Settings;
    int C = -1, R = -1;
    bool appending = false;
    DropCell(pt, false, C, R, appending);
    int cols = 0, rows = 0;
    G.TextBlockSize(Text, cols, rows);
    const bool rowSelect = G.Options().Contains(goRowSelect);
    // With row select the paste starts in column 0 for entire-row drops, otherwise in the first
    // non-fixed column.
    if (rowSelect) C = S.OleEntireRows ? 0 : G.FixedCols();
    bool allow = true;
    if (G.OnOleDrop) G.OnOleDrop(&G, R, C, Text, allow);
    if (allow && C >= 0 && R >= 0) {
        TGridRect& moved = G.Parts().Input.FDropSelection;
        // When a block is moved within the grid, lines land at or above it and shift it down, so
        // it still names the same rows. For example, rows 8–9 with a three-line drop at row 5
        // (rows = 2) become rows 11–12.
        if (moved.Top >= R && S.OleRemoveRows && S.OleInsertRows) {
            moved.Top += rows + 1;
            moved.Bottom += rows + 1;
        }
        if (R == 0 && G.FixedRowAlways && G.RowCount() == 1) R = 1;
        if (S.OleInsertRows) {
            // The top row is kept, plus one when it lies past the fixed rows, so the view stays on
            // the same data after the insert.
            int T = G.TopRow();
            if (appending) {
                G.SetRowCount(G.RowCount() + rows + 1);
                // R moves to the first new row past the old last row.
                ++R;
            } else {
                G.InsertRows(R, rows + 1);
            }
            if (T > G.FixedRows()) ++T;
            if (T > 0) G.SetTopRow(T);
        }
        // R can equal RowCount when a one-row grid moved R to 1 without inserting. Nothing is
        // pasted then.
        if (R < G.RowCount()) {
            int lines = 0, fields = 0;
            G.PasteTextAt(C, R, Text, lines, fields);
            C = std::max(C, G.FixedCols());
            // For example, with cols 3, FixedCols 1 and C = 1, row select gives right = 3; without
            // it, right = C + 2.
            const int right = rowSelect ? C + cols - G.FixedCols() : C + cols - 1;
            G.SetSelection({C, R, std::clamp(right, C, G.ColCount() - 1), std::clamp(R + rows, R, G.RowCount() - 1)});
        }
    }
    HideArrows();
    // Fires even when the handler refused the drop, with whatever the selection is now.
    if (G.OnOleDropped) G.OnOleDropped(&G, G.Selection());
}

void TGridDropTarget::DropStream(TPoint pt, const TCellStream& Stream)
{
    TExStringGrid& G = FGrid;
    int C = -1, R = -1;
    G.ScreenToCell(pt, C, R);
    if (C >= 0 && R >= 0) {
        // The stream is copied into memory before loading at the drop cell.
        TMemoryStream m(Stream);
        try {
            G.LoadAtPointFromBinStream(TPoint{C, R}, m);
        } catch (const Exception&) {
            // A damaged stream from another window is not taken.
        }
    }
    HideArrows();
    if (G.OnOleDropped) G.OnOleDropped(&G, G.Selection());
}

void TGridDropTarget::DropCol(TPoint pt, int DropCol)
{
    TExStringGrid& G = FGrid;
    TGridDnDPart& D = G.Parts().DnD();
    int C = -1, R = -1;
    G.ScreenToCell(pt, C, R);
    // A pointer past the columns targets the slot after the last one.
    if (C < 0) C = G.ColCount();
    TGridInputPart& in = G.Parts().Input;
    for (TArrowWindow* a : {in.FArwD.get(), in.FArwU.get()})
        if (a) a->SetVisible(false);
    if (in.FMoveButton) in.FMoveButton->SetVisible(false);
    if (D.FOleDragCol != -1) {
        const int col = D.FOleDragCol;
        // The column is cleared before use, so a later drop does not see the finished drag.
        D.FOleDragCol = -1;
        if (D.FOleDragList && D.FOleDragIndex >= 0 && D.FOleDragIndex < D.FOleDragList->Items().Count())
            D.FOleDragList->Items().Delete(D.FOleDragIndex);
        // Only a hidden column is restored and moved. A visible or out-of-range index ends with
        // the list entry removed and nothing else.
        if (col >= 0 && col < G.AllColCount() && G.IsHiddenColumn(col)) {
            G.UnHideColumn(col);
            const int from = G.DisplColIndex(col);
            const int to = std::min(C, G.ColCount() - 1);
            if (C >= 0 && from != to && from >= 0) MoveColumnEnhanced(G, from, to);
        }
    } else if (D.Settings.OleColumnReorder && TGridDnDPart::ColumnDragSource == &G && DropCol >= 0 &&
               DropCol < G.AllColCount()) {
        // Fixed columns can neither move nor be a target. DropCol is an index over all columns,
        // mapped to its displayed position.
        C = std::min(C, G.ColCount() - 1);
        const int from = G.DisplColIndex(DropCol);
        if (from >= G.FixedCols() && from < G.ColCount() && C >= G.FixedCols() && from != C)
            MoveColumnEnhanced(G, from, C);
    }
    // Fires in every case, with the final C, even when no column moved.
    if (G.OnOleDropCol) G.OnOleDropCol(&G, R, C, DropCol);
}

// RTF and URL drops both write the text as it is, and differ only in the event they ask.
void TGridDropTarget::DropRTF(TPoint pt, const std::string& Text) { DropIntoCell(pt, Text, FGrid.OnOleDrop); }

void TGridDropTarget::DropURL(TPoint pt, const std::string& Text) { DropIntoCell(pt, Text, FGrid.OnOleDropURL); }

void TGridDropTarget::DropIntoCell(TPoint pt, const std::string& Text, const TOleDropEvent& Event)
{
    TExStringGrid& G = FGrid;
    int C = -1, R = -1;
    G.ScreenToCell(pt, C, R);
    if (C >= 0 && R >= 0) {
        bool allow = true;
        if (Event) Event(&G, R, C, Text, allow);
        // The handler sees the displayed column; MapRealCol turns it into the stored one, so
        // hidden columns do not shift the target.
        if (allow) G.SetCells(G.MapRealCol(C), R, Text);
    }
    HideArrows();
}

void TGridDropTarget::DropFiles(TPoint pt, TStringList& Files)
{
    TExStringGrid& G = FGrid;
    // Only a single file is handled. For several files the arrows are merely hidden.
    if (Files.Count() == 1) {
        const std::string name = Files[0];
        int C = -1, R = -1;
        G.ScreenToCell(pt, C, R);
        bool allow = true;
        if (G.OnOleDropFile) G.OnOleDropFile(&G, R, C, name, allow);
        const std::string ext = LowerExtension(name);
        const bool csv = ext == ".csv";
        const bool sheet = ext == ".xls" || ext == ".xlsx";
        // Only .csv, .xls and .xlsx files load. OnOleDropFile, then OnOleDrop, may each refuse.
        if (allow && (csv || sheet)) {
            // -1, -1 tells the handler that the file loads the whole grid, not one cell.
            if (G.OnOleDrop) G.OnOleDrop(&G, -1, -1, name, allow);
            if (allow) {
                try {
                    if (csv)
                        G.LoadFromCSV(name, -1);
                    else
                        G.LoadFromXLS(name);
                } catch (const Exception& e) {
                    // A failed load is reported to the user and the grid is left to the loader.
                    ShowError("Cannot load " + name + ": " + e.Message());
                }
            }
        }
    }
    HideArrows();
}

/*
 * Draws and drives one slim scroller strip, and every method first looks up the grid through the
 * parent view and does nothing without one. TrackStart and TrackLength measure the part of the
 * strip between the fixed leading cells and the fixed trailing cells. ThumbRect maps the grid's
 * visible share and scroll offset onto that track, and both Paint and MouseDown call it, so the
 * thumb that is drawn is the thumb that is hit. A press on the thumb stores its position and the
 * first scrolling index in the down fields; MouseMove reads them while dragging, and MouseUp
 * clears the drag.
 */
#include "widgets/grid_render/ScrollControl.h"

#include "widgets/ExStringGrid.h"
#include "widgets/GridDraw.h"

#include "platform/GridView.h"

#include <algorithm>

TScrollControl::TScrollControl(TWinControl* AParent) : TCustomControl(AParent)
{
    SetTabStop(false);
    SetFocusOnClick(false);
}

void TScrollControl::SetColor(TColor Value)
{
    // The strip stays transparent: the colour is the thumb's only.
    if (Value == FColor) return;
    FColor = Value;
    // An equal value has already returned, so a repaint happens only on a real change.
    Invalidate();
}

TExStringGrid* TScrollControl::GridOf() const
{
    // The parent must be a TGridView whose Grid() is a TExStringGrid; any other parent, or a grid
    // of another class, gives nullptr, and each caller in this file then returns at once.
    auto* view = dynamic_cast<TGridView*>(Parent());
    return view ? dynamic_cast<TExStringGrid*>(view->Grid()) : nullptr;
}

int TScrollControl::TrackStart() const
{
    const TExStringGrid* G = GridOf();
    if (!G) return 0;
    // A horizontal strip sums the fixed columns' widths and a vertical one the fixed rows'
    // heights, with no grid lines added; two fixed columns of 64 and 20 give 84.
    int sum = 0;
    if (FDirection == sdHorizontal)
        for (int c = 0; c < G->FixedCols(); ++c) sum += G->ColWidths(c);
    else
        for (int r = 0; r < G->FixedRows(); ++r) sum += G->RowHeights(r);
    return sum;
}

int TScrollControl::TrackLength() const
{
    const TExStringGrid* G = GridOf();
    if (!G) return 0;
    // Starting from TrackStart subtracts the leading fixed cells as well as the trailing ones
    // added below.
    int len = TrackStart();
    if (FDirection == sdHorizontal) {
        // Adds the last FixedRightCols columns; std::max(0, …) keeps the loop start at or above
        // zero when FixedRightCols exceeds ColCount. Width 500, leading 84 and one right column of
        // 60 give a track of 356; the result goes negative when the fixed cells are wider than the
        // strip.
        for (int c = std::max(0, G->ColCount() - G->FixedRightCols); c < G->ColCount(); ++c) len += G->ColWidths(c);
        return Width() - len;
    }
    // The same for the last FixedFooters rows, taken from the strip's height.
    for (int r = std::max(0, G->RowCount() - G->FixedFooters); r < G->RowCount(); ++r) len += G->RowHeights(r);
    return Height() - len;
}

void TScrollControl::ThumbRect(int& Start, int& Size) const
{
    Start = 0;
    Size = 0;
    const TExStringGrid* G = GridOf();
    if (!G) return;
    // L can be zero or negative when fixed cells fill the strip; the thumb still gets the 20-pixel
    // minimum below.
    const double L = TrackLength();
    double fraction = 0, offset = 0;
    if (FDirection == sdHorizontal) {
        fraction = double(G->VisibleColCount()) / G->ColCount();
        const int scrolling = G->ColCount() - G->FixedCols();
        // A grid of fixed columns only has no scrolling columns, and offset stays 0 instead of
        // dividing by zero.
        offset = scrolling > 0 ? double(G->LeftCol() - G->FixedCols()) / scrolling : 0;
    } else {
        fraction = double(G->VisibleRowCount()) / G->RowCount();
        const int scrolling = G->RowCount() - G->FixedRows();
        offset = scrolling > 0 ? double(G->TopRow() - G->FixedRows()) / scrolling : 0;
    }
    // With TrackStart 84, L 356, 40 columns of which 1 is fixed, 10 visible and LeftCol 14:
    // fraction 0.25, offset 13/39 ≈ 0.333, Start = 84 + 118.7 rounded to 203, Size = 89.
    Start = RoundEven(TrackStart() + L * offset);
    // The thumb is never under 20 pixels, however small the visible share.
    Size = std::max(20, RoundEven(L * fraction));
    const int E = FDirection == sdHorizontal ? Width() : Height();
    // The 20-pixel minimum or rounding can push the thumb's end past the strip; it is then moved
    // back so that it ends at E.
    if (Start + Size > E) Start = E - Size;
}

void TScrollControl::Paint()
{
    const TExStringGrid* G = GridOf();
    if (!G) return;
    int start = 0, size = 0;
    ThumbRect(start, size);
    TCanvas& C = Canvas();
    // Right to left the columns start at the right edge: so does the track.
    C.SetMirrorWidth(G->UseRightToLeftAlignment() && FDirection == sdHorizontal ? Width() : 0);
    // Pen and brush share the colour, so the rectangle is a solid thumb.
    C.Pen().SetColor(FColor);
    C.Brush().SetColor(FColor);
    if (FDirection == sdHorizontal) {
        // The thumb is drawn only when the scrolling columns outnumber the visible ones; its
        // thickness across the strip is FScrollWidth, not the strip's own width.
        if (G->ColCount() - G->FixedCols() > G->VisibleColCount())
            C.Rectangle(start, 0, start + size, FScrollWidth);
    } else if (G->RowCount() - G->FixedRows() > G->VisibleRowCount()) {
        C.Rectangle(0, start, FScrollWidth, start + size);
    }
}

void TScrollControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    TExStringGrid* G = GridOf();
    if (!G) return;
    const bool horz = FDirection == sdHorizontal;
    // Nothing to scroll: no thumb, no paging.
    if (horz ? G->ColCount() <= G->FixedCols() : G->RowCount() <= G->FixedRows()) return;
    int start = 0, size = 0;
    ThumbRect(start, size);
    // The flip for right-to-left matches the one Paint applies with SetMirrorWidth, so X compares
    // with ThumbRect's values; with Width 300, X 10 becomes 289.
    if (horz && G->UseRightToLeftAlignment()) X = Width() - 1 - X;
    const int P = horz ? X : Y;
    // Before the thumb: one page back, floored at the first scrolling column (row); LeftCol 14, 10
    // visible and 1 fixed give 4.
    if (P < start) {
        if (horz)
            G->SetLeftCol(std::max(G->FixedCols(), G->LeftCol() - G->VisibleColCount()));
        else
            G->SetTopRow(std::max(G->FixedRows(), G->TopRow() - G->VisibleRowCount()));
    } else if (P > start + size) {
        // After the thumb: one page forward, capped so the last page stays full, then floored at
        // the fixed count; 40 columns, 10 visible and LeftCol 25 give min(35, 30) = 30.
        if (horz)
            G->SetLeftCol(std::max(G->FixedCols(),
                                   std::min(G->LeftCol() + G->VisibleColCount(), G->ColCount() - G->VisibleColCount())));
        else
            G->SetTopRow(std::max(G->FixedRows(),
                                  std::min(G->TopRow() + G->VisibleRowCount(), G->RowCount() - G->VisibleRowCount())));
    } else {
        // A press on the thumb, both ends included, starts a drag; MouseMove scrolls relative to
        // this position and index.
        FDownOnScroller = true;
        FDownPos = P;
        FDownRow = horz ? G->LeftCol() : G->TopRow();
    }
}

void TScrollControl::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    TExStringGrid* G = GridOf();
    // Only a drag begun on the thumb scrolls; other moves over the strip reach the base handler
    // alone.
    if (!G || !FDownOnScroller) return;
    const bool horz = FDirection == sdHorizontal;
    // The drag's scale is the strip less the first column (row); a strip no
    // longer than that has no scale and leaves the grid where it is.
    const int scale = horz ? Width() - G->ColWidths(0) : Height() - G->RowHeights(0);
    if (scale <= 0) return;
    if (horz && G->UseRightToLeftAlignment()) X = Width() - 1 - X;
    const int P = horz ? X : Y;
    const int count = horz ? G->ColCount() : G->RowCount();
    // The pixel distance from the press becomes a share of the whole column (row) count, added to
    // the index at the press; scale 400, 40 columns and a drag of 25 pixels give 2.5, rounded,
    // then added to FDownRow.
    int N = RoundEven(double(P - FDownPos) / scale * count) + FDownRow;
    if (horz) {
        // Capped so the last page stays full, then floored at the fixed count, so dragging back
        // past the press stops at the first scrolling column.
        N = std::min(N, G->ColCount() - G->VisibleColCount());
        G->SetLeftCol(std::max(G->FixedCols(), N));
    } else {
        N = std::min(N, G->RowCount() - G->VisibleRowCount());
        G->SetTopRow(std::max(G->FixedRows(), N));
    }
}

void TScrollControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Ends the drag; later moves do nothing until a new press lands on the thumb.
    FDownOnScroller = false;
}

// TExStringGrid: the scroll bars — the hint window that names the row or
// column a dragged thumb points at (beside the pointer while the thumb is
// held), and the view following the thumb while it moves — and what a
// vertical scroll may move on the window instead of repainting it.
// This platform's bars count rows and columns themselves (a thumb's
// position is the top row or the left column) and have no flat kinds:
// ssFlat and ssEncarta behave as ssNormal.

#include "widgets/ExStringGrid.h"
#include "widgets/GridControlLook.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_render/HTMLHintWindow.h"
#include "widgets/grid_model/Model.h"

#include "platform/GridView.h"
#include "platform/ScrollBar.h"

#include <algorithm>
#include <cmath>

std::string TGridInputPart::ScrollHintText(bool Vertical, int Pos)
{
    std::string text = (Vertical ? "Row : " : "Col : ") + std::to_string(Pos);
    if (G.OnScrollHint) G.OnScrollHint(&G, Pos, text);
    return text;
}

bool TGridInputPart::ScrollHintsFor(bool Vertical) const
{
    return G.ScrollHints == shBoth || G.ScrollHints == (Vertical ? shVertical : shHorizontal);
}

void TExStringGrid::ThumbTracked(bool Vertical, int Pos)
{
    // The position names a top row or left column: kept inside the grid
    // whatever the bar reports (nothing scrolls in a grid of fixed cells
    // only).
    Pos = Vertical ? std::clamp(Pos, FixedRows(), std::max(FixedRows(), RowCount() - 1))
                   : std::clamp(Pos, FixedCols(), std::max(FixedCols(), ColCount() - 1));
    if (FParts->Input.ScrollHintsFor(Vertical)) {
        // Measured for 100 pixels, 10 pixels right of the pointer.
        const std::string text = FParts->Input.ScrollHintText(Vertical, Pos);
        if (!FParts->Input.FScrollHintWnd) FParts->Input.FScrollHintWnd = std::make_unique<THTMLHintWindow>();
        TRect r = FParts->Input.FScrollHintWnd->CalcHintRect(100, text, static_cast<TObject*>(this));
        const TPoint p = CursorScreenPos();
        r = {r.Left + p.X + 10, r.Top + p.Y, r.Right + p.X + 10, r.Bottom + p.Y};
        FParts->Input.FScrollHintWnd->SetColor(HintColor);
        FParts->Input.FScrollHintWnd->ActivateHintData(r, text, static_cast<TObject*>(this));
        FParts->Input.FScrollHintShow = true;
    }
    if (!Vertical && FixedCols() == 0 && Pos >= Col()) HideInplaceEdit();
    if (ScrollSynch) {
        if (Vertical)
            SetTopRow(std::min(Pos, std::max(FixedRows(), RowCount() - VisibleRowCount())));
        else
            SetLeftCol(std::min(Pos, std::max(FixedCols(), ColCount() - VisibleColCount())));
        return;
    }
    TBaseGrid::ThumbTracked(Vertical, Pos);
}

void TExStringGrid::ThumbReleased(bool Vertical)
{
    if (FParts->Input.FScrollHintShow && FParts->Input.ScrollHintsFor(Vertical)) {
        if (FParts->Input.FScrollHintWnd) FParts->Input.FScrollHintWnd->ReleaseHandle();
        FParts->Input.FScrollHintShow = false;
    }
    TBaseGrid::ThumbReleased(Vertical);
}

bool TGridInputPart::ScrollHintShowing() const
{ return FScrollHintShow && FScrollHintWnd && FScrollHintWnd->Showing(); }

std::string TGridInputPart::ScrollHintCaption() const
{ return FScrollHintWnd ? FScrollHintWnd->Caption() : std::string(); }

// --- proportional thumbs -----------------------------------------------------------------------

namespace {

// The page that makes a thumb cover the fraction E of its track: a bar of
// Range positions shows Page / (Range + Page) of the track as its thumb.
int ProportionalPage(float E, int Range, int Page)
{
    if (Range <= 0 || E <= 0.0f) return Page;
    return std::max(1, static_cast<int>(std::lround(E / (1.0f - E) * static_cast<float>(Range))));
}

} // namespace

void TExStringGrid::SetScrollProportional(bool Value)
{
    ScrollProportional = Value;
    UpdateScrollRange();
}
// Proportional thumbs: the pages of the bars follow the pixel extent of the
// rows and columns.

void TExStringGrid::AdjustScrollInfo(TGridScrollInfo& Horz, TGridScrollInfo& Vert)
{
    if (!ScrollProportional || Loading() || Designing()) return;
    // The lines as the base grid lays the cells out.
    const int lw = TCustomGrid::GridLineWidth();

    // Rows: the fixed rows, all scrolling rows, each with its line.
    if (VisibleRowCount() + FixedRows() < RowCount()) {
        long long fixed = lw, total = lw;
        for (int r = 0; r < FixedRows(); ++r) fixed += lw + RowHeights(r);
        for (int r = FixedRows(); r < RowCount(); ++r) total += lw + RowHeights(r);
        if (total > 0) {
            const float e = static_cast<float>(ClientHeight() - fixed) / static_cast<float>(total);
            if (e < 0.9999f) Vert.Page = ProportionalPage(e, Vert.Max - Vert.Min, Vert.Page);
        }
    }

    // Columns likewise; a grid with less than 5 pixels to scroll keeps its
    // bar as it is.
    long long fixed = lw, total = lw, plain = 0;
    for (int c = 0; c < FixedCols(); ++c) fixed += lw + ColWidths(c);
    for (int c = FixedCols(); c < ColCount(); ++c) total += lw + ColWidths(c);
    for (int c = 0; c < ColCount(); ++c) plain += ColWidths(c);
    if (total <= 0) return;
    const float e = static_cast<float>(ClientWidth() - fixed) / static_cast<float>(total);
    if (e >= 0.9999f || fixed + total - ClientWidth() < 5) return;
    Horz.Page = ProportionalPage(e, Horz.Max - Horz.Min, Horz.Page);
    // The columns without their lines fit: no horizontal bar, unless
    // ScrollBarAlways keeps it.
    if (ScrollBarAlways != saHorz && ScrollBarAlways != saBoth && plain < ClientWidth()) Horz.Visible = false;
}

// --- the in-cell scroll bar -------------------------------------------------------------------

namespace {

// The scroll bar control over a cell of the grid's window: its arrows move
// the cell's text by 10 pixels, its page areas by 100, its thumb where it
// is dragged; the grid itself does not scroll.
class TCellScrollBar : public TScrollBar {
public:
    TCellScrollBar(TExStringGrid& AGrid, TWinControl* AParent)
        : TScrollBar(AParent, TScrollBarKind::sbVertical), FGrid(AGrid)
    {
        SetVisible(false);
        SetTabStop(false);
        OnScroll = [this](TControl*, TScrollCode Code, int& Pos) {
            const int p = Position();
            switch (Code) {
            case SB_LINEUP: Pos = std::max(Min(), p - 10); break;
            case SB_LINEDOWN: Pos = std::min(Max(), p + 10); break;
            case SB_PAGEUP: Pos = std::max(Min(), p - 100); break;
            case SB_PAGEDOWN: Pos = std::min(Max(), p + 100); break;
            case SB_THUMBTRACK: break;
            default: Pos = p; break;
            }
        };
        OnChange = [this](TControl*) { Moved(); };
    }
    const char* ClassName() const override { return "TCellScrollBar"; }
    TExStringGrid& Grid() const { return FGrid; }

private:
    void Moved()
    {
        TGridInputPart& in = FGrid.Parts().Input;
        if (in.FScrollCol < 0 || in.FScrollRow < 0) return;
        FGrid.SetScrollPosition(in.FScrollCol, in.FScrollRow, Position());
        FGrid.FireScrollCell(in.FScrollCol, in.FScrollRow);
    }
    TExStringGrid& FGrid;
};

} // namespace

TScrollBar* TGridInputPart::CellScrollBar() const
{
    if (!FCellScrollBarMade) return nullptr;
    const TGridView* v = GridViewOf(G);
    if (!v) return nullptr;
    for (int i = 0; i < v->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TCellScrollBar*>(v->Controls(i)); b && &b->Grid() == &G) return b;
    return nullptr;
}

void TGridInputPart::PlaceCellScrollBar(int C, int R)
{
    const int rc = G.Model().RealCol(C);
    TScrollBar* bar = CellScrollBar();
    const TPoint b = G.BaseCell(rc, R);
    const bool needed = G.HasScrollBar(rc, R) && [&] {
        const TScrollProp p = G.GetScrollProp(b.X, b.Y);
        return p.PageSize < p.Range;
    }();
    if (!needed) {
        // The bar serves no cell until the pointer finds one that needs it.
        if (bar) bar->SetVisible(false);
        FScrollCol = FScrollRow = -1;
        return;
    }
    FScrollCol = b.X;
    FScrollRow = b.Y;
    const TScrollProp prop = G.GetScrollProp(b.X, b.Y);
    if (!bar) {
        TGridView* v = GridViewOf(G);
        if (!v) return;
        bar = new TCellScrollBar(G, v);
        FCellScrollBarMade = true;
    }
    const int lw = G.GridLineWidth();
    const TRect rc2 = G.CellRect(G.Model().DisplCol(b.X), b.Y);
    const int width = TExStringGridPrivate::SystemVScrollWidth;
    if (bar->Visible() && bar->Top() == rc2.Top + lw && bar->Left() == rc2.Right - width - lw) return;
    bar->SetParams(G.GetScrollPosition(b.X, b.Y), 0, prop.Range, prop.PageSize);
    bar->SetBounds(rc2.Right - width - lw, rc2.Top + lw, width, rc2.Bottom - rc2.Top - 2 * lw);
    bar->SetVisible(true);
}

void TGridInputPart::FollowCellScrollBar()
{
    TScrollBar* bar = CellScrollBar();
    if (!bar || !bar->Visible() || FScrollCol < 0 || FScrollRow < 0) return;
    const int dc = G.Model().DisplCol(FScrollCol);
    const bool inView = FScrollRow >= G.TopRow() && FScrollRow < G.TopRow() + G.VisibleRowCount() &&
                        dc >= G.LeftCol() && dc < G.LeftCol() + G.VisibleColCount();
    const TRect r = G.CellRect(dc, FScrollRow);
    if (!inView || IsRectEmpty(r)) {
        bar->SetVisible(false);
        return;
    }
    const int lw = G.GridLineWidth();
    bar->SetBounds(r.Right - bar->Width() - lw, r.Top + lw, bar->Width(), r.Bottom - r.Top - 2 * lw);
}

void TExStringGrid::FireScrollCell(int ACol, int ARow)
{
    if (!OnScrollCell) return;
    const TScrollBar* bar = FParts->Input.CellScrollBar();
    const bool serves = bar && FParts->Input.FScrollCol == ACol && FParts->Input.FScrollRow == ARow;
    const TScrollProp prop = GetScrollProp(ACol, ARow);
    const int min = serves ? bar->Min() : 0;
    const int max = serves ? bar->Max() : prop.Range;
    OnScrollCell(this, ACol, ARow, GetScrollPosition(ACol, ARow), min, max);
}

// --- scrolling by moving pixels ----------------------------------------------------------

bool TExStringGrid::CanScrollByCopy(TRect& Area) const
{
    // A background picture or gradient, the selection rectangle, sizing
    // lines, the pan glyph and what OnPainted draws stand at places of the
    // window, not of cells.
    const TBackGround& bg = *FParts->FBackGround;
    const bool gradient = bg.Display() == bdGradientHorz || bg.Display() == bdGradientVert;
    const bool background = !bg.Bitmap().Empty() || (gradient && bg.ColorTo() != clNone);
    if (!TBaseGrid::CanScrollByCopy(Area) || Designing() || background || SelectionRectangle ||
        !FParts->Paint.FSizingLines.empty() || FParts->Input.FWheelPan || OnPainted)
        return false;
    // A merged area is drawn over its whole rectangle, also the part under
    // the fixed rows or above the view (none without a cell property).
    const int last = std::min(RowCount() - 1, TopRow() + VisibleRowCount());
    if (HasCellProps)
        for (int r = TopRow(); r <= last; ++r)
            for (int c = 0; c < AllColCount(); ++c)
                if (IsMergedCell(c, r)) return false;
    // The look's border runs along the window's edges, two pixels deep.
    if (FParts->Paint.DrawsLookBorder()) {
        Area.Top = std::max(Area.Top, 2);
        Area.Bottom = std::min(Area.Bottom, ClientHeight() - 2);
    }
    return true;
}

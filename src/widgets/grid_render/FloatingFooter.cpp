// The grid's floating footer: its settings, the footer calculations of the
// grid and the strip's painting and mouse handling.

#include "widgets/grid_render/FloatingFooter.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Html_Render.h"

#include "platform/services/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

// --- the settings ------------------------------------------------------------------------

TFloatingFooter::TFloatingFooter(TExStringGrid* AGrid) : FGrid(AGrid) {}

void TFloatingFooter::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TFloatingFooter*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // Fields are copied first, so SetVisible below computes FixedFooters and HideLastRow from the
    // new style; Visible and ShowHint go through their setters so the panel and grid follow.
    CalculateHiddenRows = s->CalculateHiddenRows;
    FColor = s->FColor;
    FColumn = s->FColumn;
    FCustomTemplate = s->FCustomTemplate;
    FFooterStyle = s->FFooterStyle;
    SetVisible(s->FVisible);
    SetShowHint(s->FShowHint);
}

void TFloatingFooter::Invalidate() { FGrid->FooterPanel().Invalidate(); }

void TFloatingFooter::SetHeight(int Value)
{
    FHeight = Value;
    // The panel is one pixel lower than the strip; a height of 0 or less
    // leaves it as it is.
    if (Value > 0) {
        // The panel is set one pixel lower than the requested height and pushed to the host at
        // once.
        FGrid->FooterPanel().Height = Value - 1;
        FGrid->FooterPanel().UpdateWindow();
    }
}

void TFloatingFooter::SetVisible(bool Value)
{
    FVisible = Value;
    TFooterPanel& panel = FGrid->FooterPanel();
    // A hidden footer gets a panel height of 0; a shown one gets Height - 1, never below 0.
    panel.Height = Value ? std::max(0, FHeight - 1) : 0;
    panel.Visible = Value;
    // In the fixed-last-row style, the grid keeps one fixed footer row and hides its last row,
    // which the strip paints in its place.
    FGrid->FixedFooters = panel.Visible && FFooterStyle == fsFixedLastRow ? 1 : 0;
    FGrid->HideLastRow = Value && FFooterStyle == fsFixedLastRow;
    // The new height reaches the host window before the grid repaints.
    panel.UpdateWindow();
    FGrid->Invalidate();
}

void TFloatingFooter::SetColor(TColor Value)
{
    FColor = Value;
    Invalidate();
}

void TFloatingFooter::SetFooterStyle(TFooterStyle Value)
{
    FFooterStyle = Value;
    // The last row is hidden only while the style is fsFixedLastRow and the footer is visible.
    FGrid->HideLastRow = Value == fsFixedLastRow && FVisible;
    FGrid->Invalidate();
    Invalidate();
}

void TFloatingFooter::SetColumn(int Value)
{
    FColumn = Value;
    Invalidate();
}

void TFloatingFooter::SetCustomTemplate(const std::string& Value)
{
    FCustomTemplate = Value;
    Invalidate();
}

void TFloatingFooter::SetShowHint(bool Value)
{
    FShowHint = Value;
    FGrid->FooterPanel().ShowHint = Value;
}

void TFloatingFooter::SetBorderColor(TColor Value)
{
    // Setting the same colour again causes no repaint.
    if (Value == FBorderColor) return;
    FBorderColor = Value;
    Invalidate();
}

TColumnCalcType TFloatingFooter::GetColumnCalc(int ACol) const
{
    // A column's calculation kind is stored in the cell properties of the grid's last row; no
    // rows, or a cell without properties, gives acNONE.
    const int last = FGrid->RowCount() - 1;
    if (ACol < 0 || last < 0 || !FGrid->HasCellProperties(ACol, last)) return acNONE;
    const TCellProperties* p = FGrid->FindCellProperties(ACol, last);
    return p ? p->CalcType : acNONE;
}

void TFloatingFooter::SetColumnCalc(int ACol, TColumnCalcType Value)
{
    const int last = FGrid->RowCount() - 1;
    // A column out of range, or a grid without rows, raises a list index error before anything is
    // written.
    if (ACol < 0 || ACol >= FGrid->AllColCount() || last < 0) RaiseListIndexError(ACol);
    // GetCellProperties is used here, where reading only looks properties up; the changed last-row
    // cell is then reported as changed.
    FGrid->GetCellProperties(ACol, last)->CalcType = Value;
    FGrid->CellValueChanged(ACol, last);
}

namespace {

// A column number of a placeholder: decimal digits only, within int.
bool ReadColumn(const std::string& s, int& Value)
{
    // At most 9 digits, so stoi cannot overflow: 999999999 fits in an int.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    Value = std::stoi(s);
    return true;
}

} // namespace

std::string TFloatingFooter::ExpandTemplate(const std::string& Template) const
{
    std::string out;
    std::string rest = Template;
    for (;;) {
        // Each "<#n>" becomes the text of column n in the current row: "Total <#2> pcs" with that
        // cell holding "17" gives "Total 17 pcs". A placeholder that is not all digits, or names a
        // column past ColCount, is dropped.
        const size_t at = rest.find("<#");
        if (at == std::string::npos) break;
        const size_t end = rest.find('>', at + 2);
        if (end == std::string::npos) break; // the rest goes out unchanged
        out += rest.substr(0, at);
        int col = 0;
        if (ReadColumn(rest.substr(at + 2, end - at - 2), col) && col < FGrid->ColCount())
            out += FGrid->Cells(col, FGrid->Row());
        // The placeholder is removed up to its '>', and the search goes on in what is left.
        rest.erase(0, end + 1);
    }
    return out + rest;
}

// --- the grid's footer calculations ------------------------------------------------------

TFooterPanel& TExStringGrid::FooterPanel() { return *FParts->FFooterPanel; }

void TExStringGrid::UpdateFooter()
{
    if (FParts->FFooterPanel) FParts->FFooterPanel->Invalidate();
}

void TExStringGrid::HiddenLastRowChanged() { UpdateFooter(); }

void TExStringGrid::CalcFooterValues(int ACol)
{
    const TFloatingFooter& ff = *FParts->FFloatingFooter;
    // Values are computed only while the footer is visible, in the fixed-last-row style, with
    // calculation enabled.
    if (!ff.Visible() || ff.FooterStyle() != fsFixedLastRow || !ff.EnableCalculation()) return;
    const int all = AllColCount();
    // ACol -1 means every column; any other value out of range does nothing.
    if (ACol < -1 || ACol >= all) return;
    const int first = ACol == -1 ? 0 : ACol;
    const int stop = ACol == -1 ? all - 1 : ACol;
    const int last = RowCount() - 1;
    if (last < 0) return;
    for (int c = first; c <= stop; ++c) {
        if (!HasCellProperties(c, last)) continue;
        const TCellProperties* p = FindCellProperties(c, last);
        if (!p) continue;
        // Only the low 7 bits of CalcType name the calculation; acSPREAD columns are skipped like
        // acNONE.
        const auto type = static_cast<TColumnCalcType>(p->CalcType & 0x7F);
        if (type == acNONE || type == acSPREAD) continue;
        // Rows run from the first data row to the row before the footer, and with
        // CalculateHiddenRows the end moves on by the hidden count: RowCount 10, FixedRows 1 and 2
        // hidden rows give rows 1..10.
        const int hidden = ff.CalculateHiddenRows ? NumHiddenRows() : 0;
        const int from = FixedRows();
        const int to = last - 1 + hidden;
        // An empty range (no data row) counts nothing; it is never passed
        // on, where a bound of -1 would mean the whole column.
        const bool rows = to >= from;
        switch (type) {
        case acSUM: SetFloats(c, last, rows ? ColumnSum(c, from, to) : 0); break;
        case acAVG: SetFloats(c, last, rows ? ColumnAvg(c, from, to) : 0); break;
        case acMIN: SetFloats(c, last, rows ? ColumnMin(c, from, to) : 0); break;
        case acMAX: SetFloats(c, last, rows ? ColumnMax(c, from, to) : 0); break;
        case acDISTINCT: SetFloats(c, last, rows ? ColumnDistinct(c, from, to) : 0); break;
        case acSTDDEV: SetFloats(c, last, rows ? ColumnStdDev(c, from, to) : 0); break;
        // The count needs no range: RowCount 10, FixedRows 1 and 2 hidden rows give 10 - 1 - 1 + 2
        // = 10.
        case acCOUNT: SetInts(c, last, RowCount() - FixedRows() - 1 + hidden); break;
        case acCUSTOM: {
            std::string value;
            // The grid's OnFooterCalc takes precedence over the footer's OnCalcFooter; with
            // neither, the empty value clears the footer cell.
            if (OnFooterCalc)
                OnFooterCalc(this, c, last + hidden, value);
            else if (ff.OnCalcFooter)
                ff.OnCalcFooter(this, c, last + hidden, value);
            SetCells(c, last, value);
            break;
        }
        default: break;
        }
    }
    // The strip repaints once after all columns, even when no column had a calculation.
    UpdateFooter();
}

// --- the strip ---------------------------------------------------------------------------

TFooterPanel::TFooterPanel(TExStringGrid* AGrid) : FGrid(AGrid)
{
    // The strip's callbacks capture this panel, so it must be taken out of the host before the
    // panel goes, as the destructor does.
    FStrip.OnPaint = [this](TCanvas& C, int W, int) { Paint(C, W); };
    FStrip.OnMouseUp = [this](TMouseButton, int X, int Y) { MouseUp(X, Y); };
    FStrip.OnMouseMove = [this](int X, int Y) { MouseMove(X, Y); };
    FStrip.OnMouseLeave = [this] { MouseLeave(); };
    FStrip.OnHint = [this](int X, int) { return HintShow(X); };
}

TFooterPanel::~TFooterPanel()
{
    // The window forgets the strip (without telling a grid that is going).
    if (FGrid->Host()) FGrid->Host()->SetBottomStrip(0, nullptr);
}

void TFooterPanel::Invalidate()
{
    // The OnInvalidate hook runs even while hidden; the host repaints the strip only while
    // visible.
    if (OnInvalidate) OnInvalidate();
    if (Visible && FGrid->Host()) FGrid->Host()->InvalidateBottomStrip();
}

void TFooterPanel::UpdateWindow()
{
    if (!FGrid->Host()) return;
    // A hidden panel stays registered with the host, with height 0.
    FGrid->Host()->SetBottomStrip(Visible ? Height : 0, &FStrip);
}

void TFooterPanel::CreateWnd()
{
    const TFloatingFooter& ff = *FGrid->FloatingFooter();
    // On creation the panel takes the footer's Height as it is, and the creation event fires only
    // after the strip is set up.
    Height = ff.Visible() ? ff.Height() : 0;
    UpdateWindow();
    if (FGrid->OnCreatedFloatingFooter) FGrid->OnCreatedFloatingFooter(FGrid);
}

int TFooterPanel::VisibleColumnsWidth() const
{
    int w = 0;
    // Fixed columns plus the columns from LeftCol on bound the painted width of the strip.
    for (int c = 0; c < FGrid->FixedCols(); ++c) w += FGrid->ColWidths(c);
    for (int c = FGrid->LeftCol(); c < FGrid->ColCount(); ++c) w += FGrid->ColWidths(c);
    return w;
}

int TFooterPanel::ColumnAt(int X) const
{
    int sum = 0;
    int col = -1;
    auto add = [&](int c) {
        // Columns are added until the running sum reaches X, and the last one added is returned.
        // Widths 20 and 30: X 20 gives column 0, X 25 gives column 1, X 0 and X 51 give -1.
        if (sum >= X) return false;
        sum += FGrid->ColWidths(c);
        col = c;
        return true;
    };
    bool more = true;
    for (int c = 0; more && c < FGrid->FixedCols(); ++c) more = add(c);
    for (int c = std::max(FGrid->LeftCol(), FGrid->FixedCols()); more && c < FGrid->ColCount(); ++c) more = add(c);
    // Beyond the last column there is none.
    return sum < X ? -1 : col;
}

void TFooterPanel::MouseUp(int X, int)
{
    if (FGrid->OnClick) FGrid->OnClick(FGrid);
    // The click is reported at the last row with the column under the mirrored X, which may be -1.
    if (FGrid->OnClickCell) FGrid->OnClickCell(FGrid, FGrid->RowCount() - 1, ColumnAt(FGrid->MirrorX(X)));
}

std::string TFooterPanel::HintShow(int X)
{
    std::string hint;
    const int col = ColumnAt(FGrid->MirrorX(X));
    if (FGrid->OnGridHint && col >= 0) FGrid->OnGridHint(FGrid, FGrid->RowCount() - 1, col, hint);
    // The hinted column is kept so MouseMove can cancel the hint once the pointer crosses into
    // another column.
    FLastHintCol = ShowHint ? col : -1;
    return ShowHint ? hint : std::string();
}

void TFooterPanel::MouseMove(int X, int)
{
    if (!ShowHint || FLastHintCol < 0) return;
    const int col = ColumnAt(FGrid->MirrorX(X));
    if (col == FLastHintCol) return;
    // Moving to another column cancels the shown hint; moving within one keeps it.
    if (OnCancelHint) OnCancelHint();
    FLastHintCol = col;
}

void TFooterPanel::MouseLeave() { FLastHintCol = -1; }

namespace {

// The strip of a right-to-left grid is mirrored like its cells: column 0
// at the right edge.
struct TStripMirror {
    // The canvas mirror width is set for the strip and put back when the object goes out of scope.
    TStripMirror(TCanvas& C, bool On, int Width) : canvas(C), kept(C.MirrorWidth())
    {
        C.SetMirrorWidth(On ? Width : 0);
    }
    ~TStripMirror() { canvas.SetMirrorWidth(kept); }
    TCanvas& canvas;
    int kept;
};

} // namespace

void TFooterPanel::Paint(TCanvas& C, int Width)
{
    TExStringGrid& g = *FGrid;
    // The mirror lasts the whole paint, border line included.
    const TStripMirror mirror(C, g.UseRightToLeftAlignment(), Width);
    const TFloatingFooter& ff = *g.FloatingFooter();
    // Only the width of the visible columns gets footer painting; the strip to its right takes the
    // grid's colour.
    const int w = std::min(VisibleColumnsWidth(), Width);
    const TRect all{0, 0, Width, Height};
    const TRect part{0, 0, w, Height};
    auto fillRest = [&] {
        C.Brush().SetColor(g.Color());
        C.FillRect({w, 0, Width, Height});
    };
    // A raised frame: gray bottom and right edges, white top and left.
    auto framed = [&] {
        C.Brush().SetColor(ff.Color());
        C.FillRect(part);
        C.Pen().SetColor(clGray);
        C.MoveTo(0, Height - 1);
        C.LineTo(w - 1, Height - 1);
        C.LineTo(w - 1, -1);
        C.Pen().SetColor(clWhite);
        C.MoveTo(0, Height - 1);
        C.LineTo(0, 0);
        C.LineTo(w - 1, 0);
    };
    switch (ff.FooterStyle()) {
    case fsFixedLastRow: {
        C.Brush().SetColor(ff.Color());
        C.FillRect(part);
        fillRest();
        const bool vert = g.Options().Contains(goFixedVertLine);
        const bool horz = g.Options().Contains(goFixedHorzLine);
        const TGridLook look = g.Look();
        // Soft looks draw a white line at each column's left edge, unless the grid is Flat.
        const bool soft = (look == glSoft || look == glNUV || look == glXP || look == glVista) && !g.Flat;
        const int last = g.RowCount() - 1;
        std::vector<int> cols;
        for (int c = 0; c < g.FixedCols(); ++c) cols.push_back(c);
        for (int c = std::max(g.LeftCol(), g.FixedCols()); c < g.ColCount(); ++c) cols.push_back(c);
        // Column lines.
        int x = 0;
        for (int c : cols) {
            const bool scrolled = c >= g.FixedCols();
            if (vert && soft) {
                C.Pen().SetColor(clWhite);
                C.MoveTo(x, Height);
                C.LineTo(x, 0);
            }
            x += g.ColWidths(c);
            if (horz) {
                C.Pen().SetColor(g.GridLineColor());
                C.MoveTo(x, 0);
                C.LineTo(x - 1, 0);
            }
            // Scrolled columns get gray lines except in the Vista look; fixed columns use the grid
            // line colour.
            C.Pen().SetColor(scrolled && look != glVista ? clGray : g.GridLineColor());
            if (vert) {
                C.MoveTo(x - 1, 0);
                C.LineTo(x - 1, Height);
            }
        }
        // Cells.
        const int top = horz ? 1 : 0;
        int left = 0;
        for (int c : cols) {
            const bool scrolled = c >= g.FixedCols();
            // Each cell is one pixel narrower than its column, leaving the column line free; the
            // next cell starts one pixel after this one's right edge.
            TRect r{left, top, left + g.ColWidths(c) - 1, Height};
            // With soft looks the white line at the left is left uncovered.
            if (horz && soft) ++r.Left;
            // A merged footer cell is stretched to the merged block's left and right edges.
            if (g.IsMergedCell(c, last)) {
                const TRect m = g.CellRect(c, last);
                r.Left = m.Left;
                r.Right = m.Right;
            }
            // c is a displayed column; the events and cell properties take the real column.
            const int rc = g.Model().RealCol(c);
            if (scrolled) {
                TColor own = clNone;
                // OnGetCellColor sees gdFixed and starts from clNone; a colour it sets takes
                // precedence over the cell's BrushColor, and with neither the footer colour stays.
                if (g.OnGetCellColor) {
                    TBrush brush;
                    brush.SetColor(clNone);
                    TFont font;
                    font.Assign(g.Font());
                    g.OnGetCellColor(&g, last, rc, TGridDrawState{gdFixed}, &brush, &font);
                    own = brush.Color();
                }
                if (own == clNone && g.HasCellProperties(rc, last))
                    if (const TCellProperties* p = g.FindCellProperties(rc, last)) own = p->BrushColor();
                if (own != clNone) {
                    C.Brush().SetColor(own);
                    C.FillRect(r);
                }
            }
            // Only a merge's base cell is painted. For scrolled columns OnFooterPaint replaces the
            // content; fixed columns are always painted by PaintCellContent.
            if (g.IsBaseCell(c, last)) {
                if (scrolled && g.OnFooterPaint)
                    g.OnFooterPaint(&g, rc, C, r);
                else
                    g.PaintCellContent(C, c, last, r, TGridDrawState{gdFixed});
            }
            left = r.Right + 1;
        }
        break;
    }
    case fsColumnPreview: {
        framed();
        // Preview text is black for the duration of the paint; the grid's colour is restored
        // after.
        const TColor keep = g.SelectionTextColor;
        g.SelectionTextColor = clBlack;
        if (g.OnFooterPaint)
            g.OnFooterPaint(&g, ff.Column(), C, part);
        else if (ff.Column() >= 0 && ff.Column() < g.ColCount())
            g.PaintCellContent(C, ff.Column(), g.Row(), part, TGridDrawState{});
        g.SelectionTextColor = keep;
        fillRest();
        break;
    }
    case fsCustomPreview: {
        framed();
        THTMLDrawArgs a;
        a.Images = g.GridImages();
        a.Pictures = g.PictureContainer();
        a.AnchorColor = g.URLColor;
        // Text wraps only when EnhTextSize is off.
        a.WordWrap = !g.EnhTextSize;
        a.ShadowOffset = 1;
        a.ShadowColor = clGray;
        a.BiDiMode = g.BiDiMode();
        {
            // The rect is mirrored by hand and the canvas orientation stays off only within this
            // block while the HTML is drawn.
            const TRect placed = C.Mirrored(TRect{0, 2, w, Height});
            TOrientationOff off(C);
            DrawHTMLText(C, ff.ExpandTemplate(ff.CustomTemplate()), placed, a);
        }
        fillRest();
        break;
    }
    case fsCustomPaint:
        // Custom paint hands the whole strip to OnFooterPaint; with no handler nothing is filled.
        if (g.OnFooterPaint) g.OnFooterPaint(&g, ff.Column(), C, all);
        break;
    }
    // The border line runs across the visible columns at the top, for every style.
    if (ff.BorderColor() != clNone) {
        C.Pen().SetColor(ff.BorderColor());
        C.MoveTo(0, 0);
        C.LineTo(w, 0);
    }
}

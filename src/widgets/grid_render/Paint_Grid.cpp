// TExStringGrid: the paint of the whole grid and the cell painter (fixed-cell
// looks, row indicator, modified marker, editor buttons, borders, node tree
// lines, custom-draw events, focus rectangle), the look border and the
// sizing lines.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/GridControlLook.h"
#include "widgets/GridDecor.h"
#include "widgets/GridDraw.h"
#include "widgets/grid_render/Paint.h"

#include "platform/ScrollBar.h"
#include "platform/Themes.h"

#include <algorithm>

namespace {

// True for five of the looks; these are the only looks whose fixed cells get the gradient fills of
// step 8 in PaintCellContent, while glSoft, glListView, glClassic and any other look fall through
// to the plain base drawing there.
bool IsGradientLook(TGridLook l)
{
    return l == glNUV || l == glXP || l == glVista || l == glWin7 || l == glOffice2007;
}

// Returns the rectangle pushed out by d on every side, so Grown({10,10,20,20}, 1) is {9,9,21,21};
// a negative d shrinks it, which is how the callers undo a temporary growth.
TRect Grown(TRect r, int d) { return {r.Left - d, r.Top - d, r.Right + d, r.Bottom + d}; }

// A top-to-bottom fill with an optional lower-half gradient and frame.
void FixedFill(TCanvas& C, const TRect& R, TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo,
               TColor Border, bool SidesOnly = false)
{
    // All the drawing is done by FillMirrorGradient; SidesOnly is forwarded as given, so step 8
    // can draw the Vista white frame on the sides only without refilling the cell.
    FillMirrorGradient(C, R, From, true, SidesOnly, Border, true, MirrorTo, MirrorFrom, To);
}

} // namespace

// --- the whole grid -------------------------------------------------------------------------
// The cells, the editing frame, the background outside the cells, the sizing
// lines and the look border, then OnPainted.

void TExStringGrid::Paint()
{
    TCanvas* c = Canvas();
    // Without a canvas nothing is drawn and OnPainted is not fired either.
    if (!c) return;
    // 1. the base grid's paint, with a solid pen and brush
    c->Pen().SetStyle(psSolid);
    c->Brush().SetStyle(bsSolid);
    // The base paint runs first so every later step draws over finished cells rather than being
    // painted over by them.
    TBaseGrid::Paint();
    // 2. the cell under the editor
    if (EditorMode()) {
        const TRect r = CellRect(Col(), Row());
        // The cell under the editor is outlined in the grid-line colour only when lines are at
        // least one pixel wide; otherwise the grid's own colour is used so the outline disappears
        // into the background.
        TColor pen = GridLineWidth() >= 1 ? GridLineColor() : Color();
        // With neither horizontal nor vertical lines enabled there are no lines to match, so the
        // grid colour wins even if GridLineWidth is 1 or more.
        if (!Options().Contains(goHorzLine) && !Options().Contains(goVertLine)) pen = Color();
        c->Pen().SetColor(pen);
        c->Rectangle(r);
    }
    // 3. the area beyond the cells
    c->Pen().SetColor(clBlack);
    // The area past the last cell is repainted only when the background has a bitmap or a gradient
    // end colour; with neither, whatever the base paint left there stays.
    if (!FParts->FBackGround->Bitmap().Empty() || FParts->FBackGround->ColorTo() != clNone) FParts->Paint.PaintEmptyArea(*c);
    // 4. the quick-configuration panel exists only while designing
    if (Designing()) PaintDesignHelper();
    // 5. what the mouse handling keeps on screen between paints
    if (!FParts->Paint.FSizingLines.empty()) {
        // The dotted pen is confined between SaveState and RestoreState so the look border drawn
        // next starts from the canvas's previous pen.
        c->SaveState();
        c->Pen().SetColor(clBlack);
        c->Pen().SetStyle(psDot);
        c->Pen().SetWidth(1);
        // Each entry is (vertical, position) as recorded by DrawColSizingLine or
        // DrawRowSizingLine.
        for (const auto& [vertical, pos] : FParts->Paint.FSizingLines) {
            if (vertical) {
                const TRect last = CellRect(0, RowCount() - 1);
                c->MoveTo(pos, 0);
                // The line runs to whichever is lower, the client bottom or the last row's bottom:
                // with ClientHeight 300 and the last row ending at 450 it is drawn to 450.
                c->LineTo(pos, std::max(ClientHeight(), last.Bottom));
            } else {
                const TRect last = CellRect(ColCount() - 1, 0);
                c->MoveTo(0, pos);
                // Likewise a row line runs to the larger of the client width and the last column's
                // right edge.
                c->LineTo(std::max(ClientWidth(), last.Right), pos);
            }
        }
        c->RestoreState();
    }
    // 6. the look's border, then OnPainted
    FParts->Paint.PaintLookBorder(*c);
    // Fired last, after the look border, so a handler sees the finished grid.
    if (OnPainted) OnPainted(this);
}

bool TGridPaintPart::DrawsLookBorder() const
{
    // Only these seven looks can have a look border; every other look returns false without
    // looking at the border settings.
    switch (G.FParts->FLook) {
    case glSoft:
    case glNUV:
    case glXP:
    case glListView:
    case glVista:
    case glWin7:
    case glOffice2007: break;
    default: return false;
    }
    // A border also needs a border style, a border colour and a non-flat grid, and then either
    // FitCellsInGrid or the FIsComCtl6 case.
    return G.BorderStyle != TGridBorderStyle::bsNone && G.FParts->FBorderColor != clNone && !G.Flat &&
           (G.FitCellsInGrid || G.FParts->FIsComCtl6);
}

void TGridPaintPart::PaintLookBorder(TCanvas& ACanvas)
{
    if (!DrawsLookBorder()) return;
    const int W = G.ClientWidth(), H = G.ClientHeight();
    ACanvas.SaveState();
    ACanvas.Pen().SetColor(G.FParts->FBorderColor);
    ACanvas.Pen().SetWidth(1);
    ACanvas.Pen().SetStyle(psSolid);
    ACanvas.Pen().SetMode(pmCopy);
    if (G.FitCellsInGrid) {
        // With FitCellsInGrid the border-colour ring sits one pixel inside the client edge,
        // starting at the bottom-left, climbing the left side and going round clockwise.
        ACanvas.Polyline({{1, H}, {1, 1}, {W - 2, 1}, {W - 2, H - 2}, {1, H - 2}});
        // The outer ring takes the colour of the surface behind the grid.
        ACanvas.Pen().SetColor(clBtnFace);
        ACanvas.Polyline({{0, H}, {0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}});
    } else if (G.FParts->FIsComCtl6) {
        // Without FitCellsInGrid only the single outermost ring is drawn, in the border colour.
        ACanvas.Polyline({{0, H - 1}, {0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}});
    }
    ACanvas.RestoreState();
}

void TGridPaintPart::DrawColSizingLine(int X)
{
    const auto line = std::make_pair(true, X);
    // Toggle: a line already in the list is removed, otherwise it is added, so drawing the same X
    // twice erases it, and the same position can never be listed twice.
    auto it = std::find(FSizingLines.begin(), FSizingLines.end(), line);
    if (it != FSizingLines.end())
        FSizingLines.erase(it);
    else
        FSizingLines.push_back(line);
    // Nothing is drawn here; the invalidate makes Paint draw whatever lines remain in step 5.
    G.Invalidate();
}

void TGridPaintPart::DrawRowSizingLine(int Y)
{
    // The false flag keeps a row line apart from a column line at the same coordinate; the toggle
    // rule is the same as for columns.
    const auto line = std::make_pair(false, Y);
    auto it = std::find(FSizingLines.begin(), FSizingLines.end(), line);
    if (it != FSizingLines.end())
        FSizingLines.erase(it);
    else
        FSizingLines.push_back(line);
    G.Invalidate();
}

// --- one cell ---------------------------------------------------------------------------------
// The cell painter (ACol displayed): colours and font, fixed-cell looks, row
// indicator, modified marker, editor buttons, text, borders, node lines,
// graphic, the custom-draw events and the focus rectangle. A failure inside
// leaves the cell with its background only.

void TExStringGrid::DrawCellContent(TCanvas& ACanvas, int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // The cell's background as the base drawing painted it, to fall back on.
    const TColor background = ACanvas.Brush().Color();
    // The state is saved before the try so that both the normal path and the failure path can
    // restore it, leaving the next cell with unchanged pen, brush and font.
    ACanvas.SaveState();
    try {
        PaintCellContent(ACanvas, ACol, ARow, ARect, AState);
        ACanvas.RestoreState();
    } catch (...) {
        // A cell that cannot be painted shows its background only; the
        // other cells are painted as usual.
        ACanvas.RestoreState();
        // A failure may have left the brush changed partway, so the fill uses the background
        // colour captured before PaintCellContent ran.
        ACanvas.SaveState();
        ACanvas.Brush().SetStyle(bsSolid);
        ACanvas.Brush().SetColor(background);
        ACanvas.FillRect(ARect);
        ACanvas.RestoreState();
    }
}

// ARect is taken by value because the steps below trim and grow it as parts claim room. Rect is a
// reference into P, so PaintCellText and PaintCellGraphic, which receive P, see each trim made
// before them.
void TExStringGrid::PaintCellContent(TCanvas& ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    TCellPaintRecord P;
    P.Canvas = &ACanvas;
    P.DCol = ACol;
    P.Row = ARow;
    P.State = AState;
    TRect& Rect = P.Rect;
    Rect = ARect;
    TCanvas& C = ACanvas;

    // 1. the real column, the row of the selection flags, the filter button
    P.RCol = Model().RealCol(ACol);
    // The real row is used only with persistent disjunct row selection; otherwise the selection
    // flags are read by the displayed row.
    P.SelRow = FParts->FMouseActions->DisjunctRowSelect() && FParts->FMouseActions->RowSelectPersistent ? Model().RealRow(ARow) : ARow;
    // The filter button shows only on the filter drop-down row, and only when the real column has
    // a filter.
    P.FilterButton = ARow == FilterDropDownRow() && GetColumnFilter(P.RCol);
    // 2. An in-cell scroll bar whose text does not fit is drawn at the
    // cell's right edge; the text scrolls by its position.
    if (HasScrollBar(P.RCol, ARow)) {
        const TScrollProp prop = GetScrollProp(P.RCol, ARow);
        // The bar appears only when the range exceeds one page; otherwise the whole cell is left
        // to the text.
        if (prop.Range > prop.PageSize) {
            const int width = TExStringGridPrivate::SystemVScrollWidth;
            // Range 20 with PageSize 5 clamps the position to 0..16, so a stale stored position
            // cannot push the text out of range.
            const int pos = std::clamp(GetScrollPosition(P.RCol, ARow), 0, std::max(0, prop.Range - prop.PageSize + 1));
            // The cell is narrowed before the bar is drawn, so every later part, the borders
            // included, works in the area left of the bar.
            Rect.Right -= width;
            PaintScrollBar(C, {Rect.Right, Rect.Top, Rect.Right + width, Rect.Bottom}, TScrollBarKind::sbVertical, 0,
                           prop.Range, prop.PageSize, pos);
            P.ScrollPos = pos;
        }
    }

    // 3. the cell's looks
    P.WW = WordWrap;
    GetVisualProperties(ACol, ARow, P.State, false, false, true, &C.Brush(), P.ColorTo, P.MirrorColor,
                        P.MirrorColorTo, &C.Font(), P.HA, P.VA, P.WW, P.GD);
    // 4. the cell's graphic and its room (a node's by its level)
    P.Graphic =
        FParts->Paint.GetCellGraphicInfo(P.RCol, ARow, P.GraphicVA, P.GraphicHA, P.TextAllowed, P.GraphicH, P.GraphicW);
    // A node row's first column reserves room by level rather than by its graphic: level 2 gives 2
    // * 12 + 4 = 28 pixels.
    if (P.RCol == 0 && IsNodeRow(ARow)) P.GraphicW = GetNodeLevel(ARow) * 12 + 4;
    // 5. a selected cell without the focus: the highlight, unless the grid
    // has a selection colour
    if (P.State.Contains(gdSelected) && !P.State.Contains(gdFocused) && SelectionColor == clNone)
        C.Brush().SetColor(clHighlight);
    // 6. the zoom; the colours to restore after each part
    if (ZoomFactor != 0) C.Font().SetSize(C.Font().Size() + ZoomFactor);
    // Saved after the looks and the selection highlight, so each later part restores the cell's
    // own colours, not the canvas's earlier ones.
    P.SavedBrush = C.Brush().Color();
    P.SavedFont = C.Font().Color();
    // 7. whether the cell draws as fixed (not in a hovered row that covers
    // fixed cells)
    bool isFixed = IsFixed(ACol, ARow) || ACol < FixedCols() || ARow < FixedRows();
    // In the hovered row, when hover covers fixed cells, fixed cells are drawn as normal cells so
    // the hover colouring runs across the whole row.
    if (HoverRow && ARow == HoverRowIdx && HoverRowCells.Contains(hcFixed)) isFixed = false;
    P.IsFixed = isFixed;
    // The desktop's visual styles are not used: fixed cells draw the looks.
    const bool styled = false;

    // 8. fixed cells of the gradient looks
    if (isFixed && !styled && IsGradientLook(FParts->FLook)) {
        // Which fixed cells react to the mouse depends on HoverFixedCells: all of them, only fixed
        // columns, or only fixed rows.
        const bool hoverApplies = HoverFixedCells == hfAll ||
                                  (HoverFixedCells == hfFixedColumns && ACol < FixedCols()) ||
                                  (HoverFixedCells == hfFixedRows && ARow < FixedRows());
        const bool colMoving = GridState() == gsColMoving;
        // While a column is being moved, the moved column counts as hovered instead of the cell
        // under the mouse.
        const bool hovered = (FParts->Input.FHoverFixedX == ACol && FParts->Input.FHoverFixedY == ARow && !colMoving) ||
                             (colMoving && FParts->Input.Movecell == ACol);
        const TExStringGridPrivate& p = *FParts;
        // Each array is from, to, mirror-from, mirror-to and border, the order the fill lambda
        // passes on to FixedFill.
        const TColor hv[5] = {p.NUVGradient(TNUVGradient::HoverFrom), p.NUVGradient(TNUVGradient::HoverTo),
                              p.NUVGradient(TNUVGradient::HoverMirrorFrom), p.NUVGradient(TNUVGradient::HoverMirrorTo),
                              p.NUVGradient(TNUVGradient::HoverBorder)};
        const TColor dn[5] = {p.NUVGradient(TNUVGradient::DownFrom), p.NUVGradient(TNUVGradient::DownTo),
                              p.NUVGradient(TNUVGradient::DownMirrorFrom), p.NUVGradient(TNUVGradient::DownMirrorTo),
                              p.NUVGradient(TNUVGradient::DownBorder)};
        auto fill = [&C](const TRect& r, const TColor (&g)[5]) { FixedFill(C, r, g[0], g[1], g[2], g[3], g[4]); };
        if (hoverApplies && !Designing() && hovered) {
            Rect.Bottom += 1;
            const bool dropDown = FParts->FControlLook->FixedDropDownButton && FireCanShowFixedDropDown(P.RCol);
            // When the mouse is not pressed the whole cell gets the hover colours; when it is
            // pressed, a drop-down splits the cell, and without one the whole cell takes the down
            // colours.
            if (!FParts->Input.FMouseDownMove && !(colMoving && FParts->Input.Movecell >= 0)) {
                fill(Rect, hv);
            } else if (dropDown) {
                const TRect part{Rect.Right - 16, Rect.Top, Rect.Right, Rect.Bottom};
                const TRect rest{Rect.Left, Rect.Top, Rect.Right - 16, Rect.Bottom};
                // The 16-pixel drop-down part and the rest get opposite colours, depending on
                // which of the two was pressed.
                if (FParts->Input.FDropDownDown) {
                    fill(part, dn);
                    fill(rest, hv);
                } else {
                    fill(rest, dn);
                    fill(part, hv);
                }
            } else {
                fill(Rect, dn);
            }
            if (dropDown) {
                // With Rect.Right 100 the divider is at x 84 and the triangle is centred at x 92;
                // the cell then ends at 84 so the text keeps clear of the button.
                C.Pen().SetColor(FParts->Input.FMouseDownMove ? dn[4] : hv[4]);
                C.MoveTo(Rect.Right - 16, Rect.Top);
                C.LineTo(Rect.Right - 16, Rect.Bottom);
                DrawDownTriangle(C, Rect.Right - 8, Rect.Top + 8, clBlack);
                Rect.Right -= 16;
            }
        } else if (ActiveCellShow && ((ARow == Row() && FixedCols() > 0 && FixedCols() == ACol + 1) ||
                                      (ACol == Col() && FixedRows() > 0 && FixedRows() == ARow + 1))) {
            // Highlights the last fixed column on the current row and the last fixed row in the
            // current column: with FixedCols 2, column 1 of the current row.
            FixedFill(C, Rect, ActiveCellColor, ActiveCellColorTo, clNone, clNone, clNone);
        } else if (FParts->FSortSettings->Column != -1 && FParts->FSortSettings->HeaderColor() != clNone &&
                   FParts->FSortSettings->Column == P.RCol && FixedRows() == ARow + 1 &&
                   (ACol >= FixedCols() || FParts->FSortSettings->FixedCols)) {
            // The sorted column's header is coloured only in the last fixed row, and in fixed
            // columns only when the sort settings allow it.
            FixedFill(C, Rect, FParts->FSortSettings->HeaderColor(), FParts->FSortSettings->HeaderColorTo(),
                      FParts->FSortSettings->HeaderMirrorColor(), FParts->FSortSettings->HeaderMirrorColorTo(), clNone);
        } else if (!Flat) {
            // Otherwise the normal gradient runs from the brush colour set by GetVisualProperties;
            // Vista then adds a white frame on the sides.
            FixedFill(C, Rect, C.Brush().Color(), P.ColorTo, P.MirrorColor, P.MirrorColorTo, clNone);
            if (FParts->FLook == glVista) FixedFill(C, Rect, clNone, clNone, clNone, clNone, clWhite, true);
        }
        // Restored because FixedFill may leave the brush changed.
        C.Brush().SetColor(P.SavedBrush);
    }

    // 9. row indicator
    if (P.RCol == 0 && ARow == Row() && FixedCols() > 0 && !FParts->Paint.FRowIndicator.Empty() &&
        !(RowCount() == FixedRows() && FixedRowAlways)) {
        // Centred vertically: a cell from 20 to 40 and a 10-pixel indicator give y = 20 + (20 -
        // 10) / 2 = 25.
        int y = Rect.Top;
        if (VAlignment == vtaCenter)
            y = Rect.Top + (Rect.Bottom - Rect.Top - FParts->Paint.FRowIndicator.Height()) / 2;
        else if (VAlignment == vtaBottom)
            y = Rect.Bottom - FParts->Paint.FRowIndicator.Height();
        C.DrawTransparent(Rect.Left + 2, y, FParts->Paint.FRowIndicator);
        // The text starts after the indicator and its 2-pixel margin; this whole step is skipped
        // when the grid has only fixed rows and FixedRowAlways is set.
        Rect.Left += FParts->Paint.FRowIndicator.Width() + 2;
    }

    // 10. list-view headers
    if (FParts->FLook == glListView && isFixed && !styled && !Flat) {
        // The themed header is used only on XP with a theme active; otherwise a white-edged
        // button-face rectangle stands in for it.
        if (FParts->FIsWinXP && IsThemeActive()) {
            Rect.Bottom += 1;
            const bool inside = FParts->Input.FHoverFixedX == ACol && FParts->Input.FHoverFixedY == ARow;
            // The theme handle is opened and closed for each cell painted.
            HTHEME theme = OpenThemeData(nullptr, "header");
            if (!inside)
                DrawThemeBackground(theme, C, HP_HEADERITEMRIGHT, HIS_NORMAL, Rect);
            else
                DrawThemeBackground(theme, C, HP_HEADERITEM, FParts->Input.FMouseDownMove ? HIS_PRESSED : HIS_HOT, Rect);
            CloseThemeData(theme);
            C.Pen().SetColor(clWhite);
            C.MoveTo(Rect.Left, Rect.Top);
            C.LineTo(Rect.Right, Rect.Top);
        } else {
            C.Pen().SetColor(clWhite);
            C.Brush().SetColor(clBtnFace);
            C.Rectangle(Rect);
            C.Brush().SetColor(P.SavedBrush);
        }
    }

    // 11. modified marker
    if (ACol == 0 && FParts->FShowModified->Enabled && FModel->FRowFlags.Modified(Model().RealRow(ARow))) {
        // A 4-pixel strip at the right edge of column 0; the modified flag is looked up by real
        // row, not by displayed row.
        C.Brush().SetColor(FParts->FShowModified->Color());
        C.Pen().SetColor(FParts->FShowModified->Color());
        C.Rectangle(Rect.Right - 4, Rect.Top, Rect.Right, Rect.Bottom);
        C.Brush().SetColor(P.SavedBrush);
    }

    // 12. the application's background
    if (OnCustomCellBkgDraw) OnCustomCellBkgDraw(this, &C, P.RCol, ARow, P.State, Rect, false);
    // The right edge is remembered before the editor buttons trim it, so the borders in step 16
    // span the buttons too; earlier trims by the scroll bar and the fixed drop-down stay in place.
    const int savedRight = Rect.Right;

    // 13. editor buttons shown in cells at rest
    if (!IsFixed(ACol, ARow) &&
        (FParts->FControlLook->DropDownAlwaysVisible() || FParts->FControlLook->SpinButtonsAlwaysVisible())) {
        // Flat buttons if asked for, else themed when XP has a theme active, else classic; a flat
        // grid with a background tone draws its own.
        int style = FParts->FControlLook->FlatButton() ? cpkFlat : (FParts->FIsWinXP && IsThemeActive() ? cpkThemed : cpkClassic);
        if (Flat && FParts->Paint.FTones.Background.BrushColor != clNone) style = cpkOwnerDrawn;
        bool canEdit = true;
        // canEdit starts true and CanEditCell may clear it, which draws the buttons disabled.
        CanEditCell(P.RCol, ARow, canEdit);
        const int state = canEdit ? cpsNormal : cpsDisabled;
        if (FParts->FControlLook->DropDownAlwaysVisible() && HasCombo(P.RCol, ARow)) {
            DrawComboButton(C, nullptr, {Rect.Left - 2, Rect.Top - 1, Rect.Right + 1, Rect.Bottom}, FParts->Paint.FTones, state,
                            style);
            // Each button takes 16 pixels off the right, so with both a combo and a spin edit the
            // spin buttons sit left of the combo button.
            Rect.Right -= 16;
        }
        if (FParts->FControlLook->SpinButtonsAlwaysVisible() && HasSpinEdit(P.RCol, ARow)) {
            DrawSpinButtons(C, nullptr, Rect, FParts->Paint.FTones, state, style);
            Rect.Right -= 16;
        }
        C.Brush().SetColor(P.SavedBrush);
    }

    // 14. an interface graphic drawn behind the text
    IGridCellGraphic* igc = nullptr;
    if (P.Graphic && P.Graphic->CellType == ctInterface)
        igc = dynamic_cast<IGridCellGraphic*>(P.Graphic->CellBitmap);
    // Only an interface graphic that reports itself as background is drawn here; the behind flag
    // stops it being drawn again in step 21.
    const bool behind = igc && igc->IsBackground();
    if (behind) {
        // The graphic gets one extra pixel on each side, then the rectangle is shrunk back for the
        // text.
        Rect = Grown(Rect, 1);
        FParts->Paint.PaintCellGraphic(P);
        Rect = Grown(Rect, -1);
    }

    // 15. text
    const bool drawEvents = static_cast<bool>(OnDrawCell) || static_cast<bool>(OnCustomCellDraw);
    // Text is skipped when NoDefaultDraw is set and a draw event will paint instead, or when a
    // graphic is present and NoImageAndText is set.
    if (!(NoDefaultDraw && drawEvents) && !(P.Graphic && NoImageAndText)) FParts->Paint.PaintCellText(P);

    // 16. borders
    Rect.Right = savedRight;
    C.Brush().SetColor(P.SavedBrush);
    C.Font().SetColor(P.SavedFont);
    // The borders get the rectangle grown by one pixel; PaintCellBorders then pulls each side back
    // in by half its pen width.
    Rect = Grown(Rect, 1);
    FParts->Paint.PaintCellBorders(C, P.RCol, ARow, Rect);

    // 17. the current row's first cell takes back the row indicator's room
    if (ACol == 0 && ARow == Row() && FixedCols() > 0 && !FParts->Paint.FRowIndicator.Empty()) Rect.Left -= FParts->Paint.FRowIndicator.Width();

    // 18. fixed-cell edges
    if (isFixed && !styled && !Flat) {
        const bool fhl = Options().Contains(goFixedHorzLine);
        const bool fvl = Options().Contains(goFixedVertLine);
        // HalfColor of the fixed colour is the shadow for the bottom and right edges, against the
        // white highlight edges.
        const TColor half = HalfColor(FixedColor());
        switch (FParts->FLook) {
        case glClassic: {
            // The shifts by one pixel stay in Rect, so the tree lines, graphic, events and focus
            // rectangle below use the shifted rectangle.
            Rect.Top += 1;
            Rect.Bottom += 1;
            Rect.Left += 1;
            // Each DrawEdge call gets a fresh copy because e is passed by reference.
            TRect e = Rect;
            DrawEdge(C, e, BDR_RAISEDINNER, BF_LEFT);
            e = Rect;
            DrawEdge(C, e, BDR_RAISEDINNER, BF_TOP);
            e = Rect;
            DrawEdge(C, e, EDGE_RAISED, BF_RIGHT | BF_BOTTOM);
            C.Pen().SetColor(clBlack);
            C.MoveTo(Rect.Right - 1, Rect.Top);
            C.LineTo(Rect.Right - 1, Rect.Bottom - 1);
            C.LineTo(Rect.Left - 1, Rect.Bottom - 1);
            break;
        }
        case glNUV:
        case glXP:
            Rect.Bottom += 1;
            // NUV and XP read only the fixed horizontal-line option: a shadow at the bottom, white
            // at the top and left.
            if (fhl) {
                C.Pen().SetColor(half);
                C.MoveTo(Rect.Left, Rect.Bottom - 1);
                C.LineTo(Rect.Right - 1, Rect.Bottom - 1);
                C.Pen().SetColor(clWhite);
                C.MoveTo(Rect.Right - 2, Rect.Top + 1);
                C.LineTo(Rect.Left + 1, Rect.Top + 1);
                C.LineTo(Rect.Left + 1, Rect.Bottom - 1);
            }
            break;
        // Soft draws the horizontal edges like NUV and adds a shadow-and-white pair at the right
        // when fixed vertical lines are on.
        case glSoft:
            Rect.Right += 1;
            Rect.Bottom += 1;
            if (fhl) {
                C.Pen().SetColor(half);
                C.MoveTo(Rect.Left, Rect.Bottom - 1);
                C.LineTo(Rect.Right - 1, Rect.Bottom - 1);
                C.Pen().SetColor(clWhite);
                C.MoveTo(Rect.Right, Rect.Top + 1);
                C.LineTo(Rect.Left + 1, Rect.Top + 1);
                C.LineTo(Rect.Left + 1, Rect.Bottom - 1);
            }
            if (fvl) {
                C.Pen().SetColor(half);
                C.MoveTo(Rect.Right - 2, Rect.Top);
                C.LineTo(Rect.Right - 2, Rect.Bottom - 1);
                C.Pen().SetColor(clWhite);
                C.MoveTo(Rect.Right - 1, Rect.Top);
                C.LineTo(Rect.Right - 1, Rect.Bottom - 1);
            }
            break;
        default: break;
        }
    }

    // 19. fixed right columns of a flat grid
    if (FixedRightCols > 0 && FixedRightCols >= AllColCount() - P.RCol && FParts->FLook != glClassic && Flat) {
        // Reached only for the last FixedRightCols real columns: with AllColCount 10 and
        // FixedRightCols 2, column 8 passes (2 >= 2) and column 7 does not (2 >= 3).
        C.Pen().SetColor(clGray);
        C.Pen().SetWidth(1);
        if (Options().Contains(goFixedHorzLine)) {
            // The gray lines lie one pixel outside the cell, over the places where grid lines
            // would be.
            C.MoveTo(Rect.Left - 1, Rect.Top - 1);
            C.LineTo(Rect.Right + 1, Rect.Top - 1);
            C.MoveTo(Rect.Left - 1, Rect.Bottom);
            C.LineTo(Rect.Right + 1, Rect.Bottom);
        }
        if (Options().Contains(goFixedVertLine)) {
            C.MoveTo(Rect.Left - 1, Rect.Top - 1);
            C.LineTo(Rect.Left - 1, Rect.Bottom + 1);
            C.MoveTo(Rect.Right, Rect.Top - 1);
            C.LineTo(Rect.Right, Rect.Bottom + 1);
        }
    }

    // 20. node tree lines
    if (P.RCol == 0 && HasNodes() && ARow >= FixedRows() && FParts->FCellNode->ShowTree()) {
        C.Pen().SetColor(FParts->FCellNode->TreeColor());
        C.Pen().SetWidth(1);
        const int L = GetNodeLevel(ARow);
        const int I = FParts->FCellNode->NodeIndent();
        // The text of a node row starts after its indent, overriding any earlier Left.
        Rect.Left = L * I;
        // With NodeIndent 12 and level 2, x0 = 24 + 6 - 12 + 2 = 20, the x of this row's vertical
        // connector.
        const int x0 = L * I + I / 2 - I + 2;
        const int ym = (Rect.Top + Rect.Bottom) / 2;
        if (L > 0) {
            C.MoveTo(x0, ym);
            // The horizontal stub runs to the cell's right edge with ShowTreeFull, otherwise to 4
            // pixels past the indent (28 in the example).
            C.LineTo(FParts->FCellNode->ShowTreeFull() ? Rect.Right : Rect.Left + 4, ym);
        }
        const int span = GetNodeSpanType(ARow);
        // Span type 1 stops the connector at the row's middle; type 2 carries it 4 pixels below
        // the row; any other value draws no connector.
        if (span == 1) {
            C.MoveTo(x0, Rect.Top);
            C.LineTo(x0, ym);
        } else if (span == 2) {
            C.MoveTo(x0, Rect.Top);
            C.LineTo(x0, Rect.Bottom + 4);
        }
        const bool lastRow = ARow == RowCount() - 1;
        // The last row has no next row, so its next level is taken as 0.
        const int nextLevel = lastRow ? 0 : GetNodeLevel(ARow + 1);
        for (int i = 1; i <= L; ++i) {
            // One line per ancestor level: with x0 20 and indent 12, i = 1 gives x 8 and i = 2
            // gives x -4.
            const int x = x0 - I * i;
            C.MoveTo(x, Rect.Top);
            C.LineTo(x, ym);
            if (lastRow) {
                if (i < L) C.LineTo(x0 + I - I * i, ym);
            } else if (nextLevel != 0) {
                // A nonzero next level continues the line down past this row; otherwise, below the
                // innermost level, the line turns right towards the next connector, x 20 for i =
                // 1.
                C.LineTo(x, Rect.Bottom + 4);
            } else if (i < L) {
                C.LineTo(x0 + I - I * i, ym);
            }
        }
        C.Pen().SetStyle(psSolid);
    }

    // 21. graphic
    if (P.Graphic && !behind) {
        if (P.Graphic->CellType == ctInterface) {
            FParts->Paint.PaintCellGraphic(P);
        } else {
            const TRect keep = Rect;
            // Other graphic kinds are drawn one pixel lower in fixed cells, and Rect is put back
            // for the events.
            if (isFixed) Rect.Top += 1;
            FParts->Paint.PaintCellGraphic(P);
            Rect = keep;
        }
    }

    // 22. the application's drawing
    if (OnDrawCell)
        OnDrawCell(this, P.RCol, ARow,
                   TRect{Rect.Left + 1, Rect.Top + 1, Rect.Right - GridLineWidth(), Rect.Bottom - GridLineWidth()},
                   P.State);
    // OnCustomCellDraw gets the canvas and the full Rect, after OnDrawCell has had the inset
    // rectangle.
    if (OnCustomCellDraw) OnCustomCellDraw(this, &C, P.RCol, ARow, P.State, Rect, false);

    // 23. focus rectangle
    if (!HideFocusRect) {
        const TPoint b = BaseCell(ACol, ARow);
        // BaseCell is used so that every displayed part of a merged cell whose base is the current
        // cell draws the focus; row-select mode and a current cell inside the fixed area draw
        // none.
        if (b.X == Col() && b.Y == Row() && Focused() && !Options().Contains(goRowSelect) && Row() >= FixedRows() &&
            Col() >= FixedCols()) {
            // With GridLineWidth 1 the rectangle is unchanged by the growth and then loses one
            // pixel at the right and bottom.
            TRect f = Grown(Rect, GridLineWidth() - 1);
            f.Right -= 1;
            f.Bottom -= 1;
            C.DrawFocusRect(f);
        }
    }
    // Column numbers would show only while designing, which this program
    // never does.
}

void TGridPaintPart::PaintCellBorders(TCanvas& ACanvas, int ACol, int ARow, TRect ARect)
{
    // 1. the cell's borders and pen (OnGetCellBorder)
    TPen pen;
    // The pen starts as a copy of the canvas pen so OnGetCellBorder can change only what it needs.
    pen.Assign(ACanvas.Pen());
    TCellBorders borders = 0;
    G.GetCellBorder(ACol, ARow, &pen, borders);
    // With no borders and no property event there is nothing to do.
    if (borders == 0 && !G.OnGetCellBorderProp) return;
    // 2. each side's pen (OnGetCellBorderProp)
    TPen left(pen), top(pen), right(pen), bottom(pen);
    // The property event fires even when no border is set, before the second check returns; note
    // it takes the row before the column.
    if (G.OnGetCellBorderProp) G.OnGetCellBorderProp(&G, ARow, ACol, &left, &top, &right, &bottom);
    if (borders == 0) return;
    ACanvas.SaveState();
    // 3. half the pen's width inside the grid lines
    const int h = (pen.Width() + 1) / 2;
    // The inset applies only on the axes where grid lines are drawn.
    const int hx = G.Options().Contains(goVertLine) ? h : 0;
    const int hy = G.Options().Contains(goHorzLine) ? h : 0;
    TRect& R = ARect;
    R.Left += hx;
    R.Bottom -= hy;
    // 4. left
    if (borders & CellBorderBit(cbLeft)) {
        ACanvas.Pen().Assign(left);
        // Clamped to 0 so a left border of the first column is not drawn off the canvas.
        ACanvas.MoveTo(std::max(0, R.Left), R.Top);
        ACanvas.LineTo(std::max(0, R.Left), R.Bottom);
    }
    // 5. right
    R.Right -= hx;
    // Right was pulled in by hx first, so the top and bottom lines below also end at the inset
    // right edge.
    if (borders & CellBorderBit(cbRight)) {
        ACanvas.Pen().Assign(right);
        ACanvas.MoveTo(R.Right - 1, R.Top);
        ACanvas.LineTo(R.Right - 1, R.Bottom);
    }
    // 6. top
    if (borders & CellBorderBit(cbTop)) {
        ACanvas.Pen().Assign(top);
        // The top inset is applied only when a top border is drawn.
        R.Top += hy;
        // The top line sits one grid-line width above the inset top, clamped at 0: top 21 and line
        // width 1 give y 20; with no grid lines it goes one pixel inside.
        const int y = G.GridLineWidth() != 0 ? std::max(0, R.Top - G.GridLineWidth()) : R.Top + 1;
        ACanvas.MoveTo(R.Left, y);
        ACanvas.LineTo(R.Right, y);
    }
    // 7. bottom
    if (borders & CellBorderBit(cbBottom)) {
        ACanvas.Pen().Assign(bottom);
        // The bottom line starts one grid-line width plus one pixel left of the cell so it joins
        // the neighbour's bottom border.
        ACanvas.MoveTo(R.Left - G.GridLineWidth() - 1, R.Bottom - 1);
        ACanvas.LineTo(R.Right, R.Bottom - 1);
    }
    // 8. the canvas as it was
    ACanvas.RestoreState();
}

void TExStringGrid::SetRowIndicator(const TBitmap& Value)
{
    // An empty bitmap turns the row indicator off, since the painting steps check for an empty
    // indicator.
    FParts->Paint.FRowIndicator.Assign(&Value);
    Invalidate();
}

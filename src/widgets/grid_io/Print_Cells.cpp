// TExStringGrid printing: measuring a cell's printed size, a row's printed
// height, and drawing one row of cells (background, graphic, text, custom
// drawing, lines) in tenths of a millimetre.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/Print.h"
#include "widgets/grid_model/Model.h"
#include "widgets/grid_render/Html_Render.h"
#include "widgets/grid_render/Paint.h"
#include "widgets/grid_render/Parts.h"

#include "widgets/GridControlLook.h"
#include "widgets/GridDraw.h"
#include "widgets/GridUtil.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Splits text into lines. A CR LF pair counts as one break, and a lone CR or LF counts as one
// break each. The result always holds at least one entry: "" gives {""}, and "a\r\nb\n" gives
// {"a", "b", ""}, because the trailing LF opens an empty last line.
std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        if (s[i] == '\n' || s[i] == '\r')
            out.emplace_back();
        else
            out.back() += s[i];
    }
    return out;
}

// Any alignment other than right or centre maps to DT_LEFT.
unsigned HFlag(TAlignment HA)
{
    return HA == TAlignment::taRightJustify ? DT_RIGHT : HA == TAlignment::taCenter ? DT_CENTER : DT_LEFT;
}

// DrawCellGraphic uses these kinds to let a check box or radio button with no text follow the
// cell's alignment. Radio buttons are in this list but not in the check-drawing branch there, so
// they are drawn through the bitmap path.
bool IsCheckGraphic(TCellType t)
{
    return t == ctCheckBox || t == ctDataCheckBox || t == ctVirtCheckBox || t == ctRowCheckBox ||
           t == ctTriStateCheckBox || t == ctRadioButton;
}

} // namespace

TGridPrintPart::TCellLook TGridPrintPart::CellLook(int ACol, int ARow)
{
    // VA and WW start from the grid-wide values and stay there unless GetVisualProperties changes
    // them. The mirror colours and the gradient direction it fills are discarded.
    TCellLook L;
    TGridDrawState st;
    TColor mirror = clNone, mirrorTo = clNone;
    TCellGradientDirection gd = GradientVertical;
    L.VA = G.VAlignment;
    L.WW = G.WordWrap;
    G.GetVisualProperties(ACol, ARow, st, true, false, true, &L.Brush, L.ColorTo, mirror, mirrorTo, &L.Font, L.HA,
                          L.VA, L.WW, gd);
    return L;
}

std::string TGridPrintPart::CellText(int ACol, int ARow, int& Kind)
{
    // Text comes from the real column, while the merge test uses the displayed column. A formula
    // is replaced by its value and classified again, so a formula whose value is HTML is measured
    // and drawn as HTML.
    const int rc = G.Model().RealCol(ACol);
    std::string text = G.IsMergedNonBaseCell(ACol, ARow) ? std::string() : G.GetFormattedCell(rc, ARow);
    Kind = CellTextKind(text, G.EnableHTML);
    if (Kind == ctkFormula) {
        G.FormulaValue(rc, ARow, text);
        Kind = CellTextKind(text, G.EnableHTML);
    }
    if (Kind == ctkWideText) text = WideToUtf8(DecodeWideText(text));
    if (Kind == ctkRichText) text = RichTextToPlain(text);
    return text;
}

void TGridPrintPart::SetLogicalFont(TLoMetricCanvas& C, const TFont& AFont)
{
    // The copy gets a height mapped from the point size. The canvas font is reassigned only when
    // its look or colour differs, so repeated cells with the same font do not change it.
    TFont f(AFont);
    f.SetHeight(G.MapFontHeight(AFont.Size()));
    if (!C.Font().SameLook(f) || C.Font().Color() != f.Color()) C.Font().Assign(f);
}

// --- measuring ------------------------------------------------------------------------------

TSize TGridPrintPart::MeasureCell(TLoMetricCanvas& C, int ACol, int ARow)
{
    TPrintSettings& S = Settings();
    const int rc = G.Model().RealCol(ACol);
    int kind = ctkPlain;
    std::string text = CellText(ACol, ARow, kind);
    const TCellLook look = CellLook(ACol, ARow);
    SetLogicalFont(C, look.Font);

    TSize graphic{0, 0};
    if (S.PrintGraphics) {
        TCellVAlign gva;
        TCellHAlign gha;
        bool textAllowed = true;
        int gh = 0, gw = 0;
        // Graphic sizes are screen pixels turned into tenths of a millimetre by ScreenFactor (254
        // / PPI). For example, 16 px at 96 PPI gives 16 × 2.6458 ≈ 42.
        if (G.Parts().Paint.GetCellGraphicInfo(rc, ARow, gva, gha, textAllowed, gh, gw))
            graphic = {static_cast<int>(std::lround(gw * ScreenFactor)),
                       static_cast<int>(std::lround(gh * ScreenFactor))};
    }

    TSize sz{0, 0};
    // HTML is measured without word wrap in a rectangle of 1 << 24 units, so it is never clipped.
    // The extent comes back in device units and is turned into logical lengths.
    if (kind == ctkHTML) {
        THTMLDrawArgs a;
        a.Images = G.GetGridImages();
        a.MeasureOnly = true;
        a.Printing = true;
        // The ratio of printer DPI to screen PPI, for example 600 / 96 = 6.25. It falls back to
        // ScreenPixelsPerInch when ScreenPPI is not positive.
        a.PrintScale = double(C.DpiX()) / (ScreenPPI > 0 ? ScreenPPI : ScreenPixelsPerInch);
        a.PictureCache = G.PictureCache();
        a.Pictures = G.PictureContainer();
        a.WordWrap = false;
        DrawHTMLText(C.Apply(), text, {0, 0, 1 << 24, 1 << 24}, a);
        sz = {C.LogicalLengthX(a.ExtentWidth), C.LogicalLengthY(a.ExtentHeight)};
    } else {
        int angle = 0;
        const bool rotated = G.IsRotated(rc, ARow, angle);
        const TSize gh = C.TextExtent("gh");
        // An empty cell still measures as one line, the "gh" extent, so an empty row keeps a
        // height.
        if (text.empty())
            sz = gh;
        else if (look.WW && S.NoAutoSize && !rotated) {
            const int w = static_cast<int>(std::lround(G.ColWidths(ACol) * ScreenFactor));
            TRect d{0, 0, std::max(1, C.DeviceLengthX(w)), 0};
            DrawTextEx(C.Apply(), text, d, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
            sz = {w, C.LogicalLengthY(d.Bottom - d.Top)};
        } else {
            // Otherwise the width is the widest line and the height is one "gh" line per line. The
            // graphic's width is added beside the text here.
            const std::vector<std::string> lines = Lines(text);
            for (const std::string& l : lines) sz.cx = std::max(sz.cx, C.TextWidth(l));
            sz.cy = gh.cy * static_cast<int>(lines.size());
            if (S.PrintGraphics) sz.cx += graphic.cx;
        }
        // A rotated box's bounding box. For example, 100 × 20 at 90° becomes 20 × 100.
        if (rotated) {
            const double a = angle * 3.14159265358979323846 / 180.0;
            const double w = sz.cx, h = sz.cy;
            sz = {static_cast<int>(std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a))),
                  static_cast<int>(std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a)))};
        }
    }
    // The graphic is zero unless PrintGraphics is set, so these maxima only matter when graphics
    // print.
    sz.cx = std::max(sz.cx, graphic.cx);
    sz.cy = std::max(sz.cy, graphic.cy);
    // The handler gets the real column and may replace both dimensions.
    if (G.OnCustomCellSize) {
        TPoint p{sz.cx, sz.cy};
        G.OnCustomCellSize(&G, &C.Device(), rc, ARow, p, true);
        sz = {p.X, p.Y};
    }
    return sz;
}

int TGridPrintPart::RowHeight(TLoMetricCanvas& C, int ARow)
{
    // A one-row cache. Repeated RowBand calls for the same row, as DrawRow makes, do not measure
    // its cells again.
    if (ARow == CachedRow) return CachedHeight;
    TPrintSettings& S = Settings();
    int h = 0;
    // NoAutoSizeRow wins over UseFixedHeight. It takes the screen row height in tenths of a
    // millimetre, less 4.
    if (S.NoAutoSizeRow)
        h = static_cast<int>(std::lround(G.RowHeights(ARow) * ScreenFactor)) - 4;
    else if (S.UseFixedHeight)
        h = S.FixedHeight;
    else {
        // Measures only the range's columns that pass, skipping cells merged vertically. An eighth
        // is then added, so a tallest cell of 40 gives 45.
        int best = 0, lastMeasured = 0;
        for (int c = Range.Left; c <= Range.Right; ++c) {
            if (!ColPasses(c) || G.IsYMergedCell(c, ARow)) continue;
            lastMeasured = MeasureCell(C, c, ARow).cy;
            best = std::max(best, lastMeasured);
        }
        // When no cell measured above zero, the last measured cell's height (0 if none) is used
        // instead.
        if (best == 0) best = lastMeasured;
        h = best + best / 8;
    }
    // The handler can adjust the height, except under UseFixedHeight.
    if (!S.UseFixedHeight && G.OnPrintSetRowHeight) G.OnPrintSetRowHeight(&G, ARow, h);
    // A row is never negative in height: it would move the rows after it up.
    h = std::max(h, 0);
    CachedRow = ARow;
    CachedHeight = h;
    return h;
}

// --- drawing --------------------------------------------------------------------------------

int TGridPrintPart::DrawRow(TLoMetricCanvas& C, int Y, int FromCol, int ToCol, int ARow)
{
    // The band height is computed even on pages that are not output, so counting and skipped pages
    // advance by the same amounts.
    const int band = RowBand(C, ARow);
    if (!IsOutputPage(PageNum)) return band;
    // X holds one entry past the last column, so this is the right edge of the band's last column.
    const int bandRight = X(BandLast + 1);
    for (int c = FromCol; c <= ToCol; ++c) {
        if (!ColPasses(c)) continue;
        int bc = c, br = ARow;
        // A covered cell is skipped when its base lies in this band's columns and the base is in
        // this row, or in a printed row above it on this page. Otherwise it is drawn on its own so
        // its part still shows.
        if (!G.GetBaseCellPos(c, ARow, bc, br)) {
            // Covered by a merge: the base cell's rectangle holds it when
            // the base cell is drawn in this band on this page.
            if (bc >= FromCol && (br == ARow || (br >= Range.Top && br >= PageFirstRow))) continue;
        }
        // Each cell's rectangle includes the column gap on its right.
        int right = X(c) + Width(c) + ColGap;
        int bottom = Y - band;
        if (G.IsMergedCell(c, ARow) && G.IsBaseCell(c, ARow)) {
            // The rows and columns it spans, as far as they are printed here;
            // the rows by their printed heights, so that the cell ends where
            // the last of them does.
            const TPoint span = G.CellSpan(c, ARow);
            // Columns spanned beyond ToCol, or not passing, add nothing. The spanned rows stop at
            // the range's bottom.
            for (int k = 1; k <= span.X && c + k <= ToCol; ++k)
                right += ColPasses(c + k) ? Width(c + k) + ColGap : 0;
            for (int k = 1; k <= span.Y && ARow + k <= Range.Bottom; ++k)
                if (RowPasses(ARow + k)) bottom -= RowBand(C, ARow + k);
            // Measuring the spanned rows replaced the one-row cache. This call returns it to the
            // current row, and the result is not needed.
            RowBand(C, ARow);
        }
        // The right edge is held to the band's right edge, but never narrower than the cell's own
        // column.
        right = std::min(right, std::max(bandRight, X(c) + Width(c) + ColGap));
        bool cut = false;
        // The lowest allowed y is the page bottom raised by the footer band (y is negative
        // downwards). For example, with Y = -2500, bottom = -2900 and limit = -2800, the cell ends
        // at -2800 and is marked cut.
        const int limit = PageBottom + FooterBand;
        if (bottom < limit) {
            bottom = std::min(Y, limit);
            cut = true;
        }
        // FirstInBand decides whether the left border is drawn at the cell's edge or one line
        // width further left.
        DrawCell(C, c, ARow, {X(c), Y, right, bottom}, c == BandFirst || c == 0, cut);
    }
    return band;
}

void TGridPrintPart::DrawCell(TLoMetricCanvas& C, int ACol, int ARow, const TRect& R, bool FirstInBand,
                              bool CutBottom)
{
    TPrintSettings& S = Settings();
    const int rc = G.Model().RealCol(ACol);
    // The caller's pen is kept and put back at the end, after the border pen replaced it.
    const TPen framePen(C.Pen());
    const TCellLook look = CellLook(ACol, ARow);
    const TBrush& brush = look.Brush;
    const TColor colorTo = look.ColorTo;
    const TAlignment ha = look.HA;
    const TVAlignment va = look.VA;
    const bool ww = look.WW;

    // background
    if (brush.Color() != clNone && brush.Style() != bsClear) {
        // A gradient is filled in 64 steps when ColorTo is set and differs from the brush colour.
        // Otherwise the cell is filled with the plain brush.
        if (colorTo != clNone && colorTo != brush.Color())
            FillGradient(C.Apply(), brush.Color(), colorTo, false, C.DeviceRect(R), 64);
        else {
            C.Brush().Assign(brush);
            C.FillRect(R);
        }
    }

    // text
    int kind = ctkPlain;
    std::string text = CellText(ACol, ARow, kind);
    // The URL protocol is stripped only from plain text, when URLs are shown but not in full.
    if (G.URLShow && !G.URLFull && kind == ctkPlain) StripURLProtocol(text);
    // The text rectangle starts an eighth below the cell's top, since y grows upwards.
    TRect TR{R.Left, R.Top - Eighth, R.Right, R.Bottom};

    if (S.PrintGraphics) {
        TCellVAlign gva;
        TCellHAlign gha;
        bool textAllowed = true;
        int gh = 0, gw = 0;
        if (TCellGraphic* g = G.Parts().Paint.GetCellGraphicInfo(rc, ARow, gva, gha, textAllowed, gh, gw)) {
            // Graphics of rotated cells are skipped here. DrawCellGraphic may narrow TR, and a
            // graphic that allows no text drops the text.
            if (g->CellType != ctRotated) {
                DrawCellGraphic(C, ACol, ARow, *g, TR, R, ha, !text.empty());
                if (!textAllowed) text.clear();
            }
        }
    }

    SetLogicalFont(C, look.Font);
    C.SetBkMode(bkTransparent);
    int angle = 0;
    const bool rotated = G.IsRotated(rc, ARow, angle);
    // A small inset in tenths of a millimetre: 254 / 96 ≈ 2.65 rounds to 3.
    const int sf = static_cast<int>(std::lround(ScreenFactor));
    if (!text.empty()) {
        if (kind == ctkHTML) {
            THTMLDrawArgs a;
            a.Images = G.GetGridImages();
            a.Printing = true;
            a.PrintScale = double(C.DpiX()) / (ScreenPPI > 0 ? ScreenPPI : ScreenPixelsPerInch);
            a.AnchorColor = G.URLColor;
            a.PictureCache = G.PictureCache();
            a.Pictures = G.PictureContainer();
            a.WordWrap = ww;
            DrawHTMLText(C.Apply(), text, C.DeviceRect({TR.Left + sf, TR.Top, TR.Right, TR.Bottom}), a);
        } else if (rotated) {
            TCanvas& dc = C.Apply();
            const TRect d = C.DeviceRect(TR);
            // Font orientation is in tenths of a degree, so 45° becomes 450. The sign flips in
            // landscape when PrinterDriverFix is set.
            const int o = (S.Orientation == poLandscape && G.PrinterDriverFix) ? -10 : 10;
            TFont f(dc.Font());
            f.SetOrientation(angle * o);
            // The saved state keeps the rotated font and the clip from reaching later cells.
            dc.SaveState();
            dc.Font().Assign(f);
            dc.IntersectClipRect(d);
            const int lh = dc.TextHeight("gh");
            const double a = angle * 3.14159265358979323846 / 180.0;
            // The base line starts at the bottom left and climbs with the angle.
            const int x0 = d.Left + static_cast<int>(std::max(0.0, lh * std::sin(a)));
            const int y0 = d.Bottom - static_cast<int>(std::max(0.0, lh * std::cos(a)));
            dc.TextDraw(x0, y0, text, &d);
            dc.RestoreState();
        } else if (ww && S.NoAutoSize) {
            // Wrapped text under NoAutoSize is inset by two sf on the left and takes no vertical
            // alignment.
            C.DrawText({TR.Left + 2 * sf, TR.Top, TR.Right, TR.Bottom}, text,
                       DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | HFlag(ha));
        } else {
            const std::vector<std::string> lines = Lines(text);
            // The inset is half a "g" width, applied on the aligned side only. Centred text keeps
            // the full rectangle.
            const int inset = C.TextWidth("g") / 2;
            TRect L{TR.Left, TR.Top, TR.Right, TR.Bottom};
            if (ha == TAlignment::taRightJustify)
                L.Right -= inset;
            else if (ha == TAlignment::taLeftJustify)
                L.Left += inset;
            if (lines.size() == 1) {
                unsigned f = DT_SINGLELINE | DT_NOPREFIX | HFlag(ha);
                f |= va == vtaCenter ? DT_VCENTER : va == vtaBottom ? DT_BOTTOM : DT_TOP;
                // A single line is aligned vertically by DrawText. It is cut with an ellipsis only
                // when EnhTextSize and NoAutoSize are both set.
                if (G.EnhTextSize && S.NoAutoSize) f |= DT_END_ELLIPSIS;
                C.DrawText(L, text, f);
            } else {
                const int th = C.TextHeight("gh");
                // Lines step down by the text height plus RowSpacing and an eighth. For example,
                // with rowH 300 and 3 lines of step 60, centred text moves down (300 − 180) / 2 =
                // 60. Merged cells always start at the top.
                const int step = th + S.RowSpacing + Eighth;
                const int used = step * static_cast<int>(lines.size());
                const int rowH = R.Top - R.Bottom;
                int top = L.Top;
                if (!G.IsMergedCell(ACol, ARow)) {
                    if (va == vtaCenter)
                        top -= std::max(0, (rowH - used) / 2);
                    else if (va == vtaBottom)
                        top -= std::max(0, rowH - used);
                }
                for (const std::string& l : lines) {
                    // Drawing stops at the first line whose bottom would fall below the cell.
                    if (top - th < R.Bottom) break;
                    C.DrawText({L.Left, top, L.Right, top - th}, l, DT_SINGLELINE | DT_NOPREFIX | HFlag(ha));
                    top -= step;
                }
            }
        }
    }

    if (G.OnCustomCellDraw) {
        TGridDrawState st;
        C.Apply();
        // The custom drawing runs after the text and before the lines, with a default draw state
        // and the cell's device rectangle. Apply brings the canvas up to date first.
        G.OnCustomCellDraw(&G, &C.Device(), rc, ARow, st, C.DeviceRect(R), true);
    }

    // lines, last
    const TCellBorders top = CellBorderBit(cbTop), left = CellBorderBit(cbLeft), right = CellBorderBit(cbRight),
                       bottom = CellBorderBit(cbBottom);
    TCellBorders borders = 0;
    // The page-wide style selects the borders: all four for single or double, top and bottom for
    // the horizontal styles, left and right for the vertical styles, and none for the rest.
    // GetCellPrintBorder may still change the pen and borders per cell.
    switch (S.Borders) {
    case pbSingle:
    case pbDouble: borders = top | left | right | bottom; break;
    case pbHorizontal:
    case pbAroundHorizontal: borders = top | bottom; break;
    case pbVertical:
    case pbAroundVertical: borders = left | right; break;
    default: break;
    }
    TPen pen;
    pen.SetWidth(1);
    pen.SetColor(S.BorderColor);
    pen.SetStyle(S.BorderStyle);
    G.GetCellPrintBorder(rc, ARow, &pen, borders);
    if (borders != 0 && pen.Color() != clNone) {
        // The pen width is in screen pixels, turned into tenths of a millimetre and held to 1 or
        // more.
        const int lw = std::max(1, static_cast<int>(std::lround(pen.Width() * ScreenFactor)));
        C.Pen().Assign(pen);
        C.Pen().SetWidth(lw);
        // Cells after the first in a band draw their left line one line width further left.
        const int l = FirstInBand ? R.Left : R.Left - lw;
        if ((borders & left)) {
            C.MoveTo(l, R.Top);
            C.LineTo(l, R.Bottom);
        }
        if ((borders & right)) {
            C.MoveTo(R.Right, R.Top);
            C.LineTo(R.Right, R.Bottom);
        }
        if ((borders & top)) {
            C.MoveTo(R.Left, R.Top);
            C.LineTo(R.Right, R.Top);
        }
        // A cell cut at the page's end gets no bottom line.
        if ((borders & bottom) && !CutBottom) {
            C.MoveTo(R.Left, R.Bottom);
            C.LineTo(R.Right, R.Bottom);
        }
    }
    C.Pen().Assign(framePen);
}

void TGridPrintPart::DrawCellGraphic(TLoMetricCanvas& C, int ACol, int ARow, TCellGraphic& Gr, TRect& TextR,
                                     const TRect& R, TAlignment HA, bool HasText)
{
    const int rc = G.Model().RealCol(ACol);
    TCellVAlign gva;
    TCellHAlign gha;
    bool textAllowed = true;
    int gh = 0, gw = 0;
    // The graphic's info is queried again for its alignments and its size in screen pixels.
    G.Parts().Paint.GetCellGraphicInfo(rc, ARow, gva, gha, textAllowed, gh, gw);
    int w = static_cast<int>(std::lround(gw * ScreenFactor));
    int h = static_cast<int>(std::lround(gh * ScreenFactor));
    // A node is always 20 × 20, which is 2 mm. A graphic with no size draws nothing.
    if (Gr.CellType == ctNode) w = h = 20;
    if (w <= 0 || h <= 0) return;
    const int sf = static_cast<int>(std::lround(ScreenFactor));
    const int cellW = R.Right - R.Left, cellH = R.Top - R.Bottom;
    // A check box or radio button without text follows the cell's alignment.
    if (IsCheckGraphic(Gr.CellType) && !HasText) {
        if (HA == TAlignment::taRightJustify)
            gha = haRight;
        else if (HA == TAlignment::taCenter)
            gha = haCenter;
    }
    // Positions are top-left corners with y growing upwards, so a bottom-aligned graphic starts h
    // above R.Bottom. The before, after, under and above cases also shrink the text rectangle.
    int x = R.Left + sf, y = R.Top;
    switch (gha) {
    case haLeft:
    case haBeforeText:
        x = R.Left + sf;
        TextR.Left = x + w;
        break;
    case haRight:
    case haAfterText:
        x = R.Right - w - sf;
        TextR.Right = x;
        break;
    case haCenter: x = R.Left + (cellW - w) / 2; break;
    case haFull:
        x = R.Left;
        w = cellW;
        break;
    default: break;
    }
    switch (gva) {
    case vaTop: y = R.Top; break;
    case vaBottom: y = R.Bottom + h; break;
    case vaCenter: y = R.Top - (cellH - h) / 2; break;
    case vaUnderText:
        y = R.Bottom + h;
        TextR.Bottom = y;
        break;
    case vaAboveText:
        y = R.Top;
        TextR.Top = y - h;
        break;
    case vaFull:
        y = R.Top;
        h = cellH;
        break;
    default: break;
    }
    const TRect GR{x, y, x + w, y - h};

    if (Gr.CellType == ctNode) {
        // A 2 mm square with a minus sign, or a plus sign when contracted.
        C.Brush().SetColor(G.CellNode().Color);
        C.Brush().SetStyle(bsSolid);
        const TPen keep(C.Pen());
        C.Pen().SetWidth(2);
        C.Pen().SetColor(G.CellNode().NodeColor);
        C.Rectangle(GR);
        C.MoveTo(x + 4, y - 10);
        C.LineTo(x + 16, y - 10);
        // The vertical bar that makes the plus is drawn only when GetNodeState is true for the
        // row.
        if (G.GetNodeState(ARow)) {
            C.MoveTo(x + 10, y - 4);
            C.LineTo(x + 10, y - 16);
        }
        C.Pen().Assign(keep);
        return;
    }
    if (Gr.CellType == ctCheckBox || Gr.CellType == ctRowCheckBox || Gr.CellType == ctDataCheckBox ||
        Gr.CellType == ctVirtCheckBox || Gr.CellType == ctTriStateCheckBox) {
        const TControlStyle style = G.ControlLook() ? G.ControlLook()->ControlStyle() : csClassic;
        bool checked = Gr.CellBoolean;
        if (Gr.CellType == ctDataCheckBox || Gr.CellType == ctVirtCheckBox)
            checked = G.Cells(rc, ARow) == G.GetCheckTrue(rc, ARow);
        G.Parts().Paint.DrawCheck(C.Apply(), C.DeviceRect(GR), checked, Gr.CellCheckBoxState,
                                  Gr.CellType == ctTriStateCheckBox, style, false, true);
        return;
    }
    // Every other kind: its screen picture, drawn on a bitmap in the cell's
    // colour by the screen painter and stretched onto the graphic's place.
    TBitmap bmp(gw + 2, gh + 2);
    const TColor cellColor = CellLook(ACol, ARow).Brush.Color();
    bmp.Canvas().Brush().SetColor(cellColor == clNone ? clWhite : cellColor);
    bmp.Canvas().FillRect({0, 0, gw + 2, gh + 2});
    TCellPaintRecord P;
    P.Canvas = &bmp.Canvas();
    P.DCol = ACol;
    P.RCol = rc;
    P.Row = ARow;
    P.SelRow = ARow;
    P.Rect = {G.XYOffset.X, G.XYOffset.Y, gw + 2 - G.XYOffset.X, gh + 2 - G.XYOffset.Y};
    P.Graphic = &Gr;
    P.GraphicW = gw;
    P.GraphicH = gh;
    P.GraphicHA = haLeft;
    P.GraphicVA = vaTop;
    P.TextAllowed = false;
    P.HA = TAlignment::taLeftJustify;
    P.VA = vtaTop;
    G.Parts().Paint.PaintCellGraphic(P);
    C.StretchDraw(GR, bmp);
}

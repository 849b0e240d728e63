// TExStringGrid: the text step of the cell painter (selection colours,
// filter button, selection rectangle, mini-HTML, rich and plain text, URLs,
// marked ranges, sort indicators), the displayed text of a cell and the
// display-text decoration (links in text, group counts).

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_render/Editor_RichEdit.h"
#include "widgets/grid_render/RichText.h"
#include "widgets/grid_model/Model.h"

#include "widgets/GridControlLook.h"
#include "widgets/GridDecor.h"
#include "widgets/GridDraw.h"
#include "widgets/GridParsers.h"
#include "widgets/GridUtil.h"
#include "widgets/grid_render/Html_Render.h"
#include "widgets/grid_render/Paint.h"

#include "platform/DrawText.h"
#include "platform/services/FormatStr.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// One mask character per character of the text.
std::string MaskText(const std::string& s, char mask)
{
    // Utf8Length counts characters rather than bytes, so a multibyte character gives one mask
    // character: "né" is three bytes but masks to two characters.
    return std::string(static_cast<size_t>(Utf8Length(s)), mask);
}

} // namespace

// The visible text of a rich-text cell (a damaged one as it stands);
// paragraphs are separated by CR LF, the break that ends the last one is
// not part of the text.
std::string RichTextToPlain(const std::string& rtf)
{
    std::vector<TRichRun> runs;
    ReadRichText(rtf, runs);
    // RichRunsText joins the paragraphs with CR LF. The loop below strips every trailing CR LF
    // pair, not just the last one, so "a\r\nb\r\n\r\n" becomes "a\r\nb".
    std::string out = RichRunsText(runs);
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.erase(out.size() - 2);
    return out;
}

// --- text of a cell -----------------------------------------------------------------------

std::string TExStringGrid::GetFormattedCell(int ACol, int ARow)
{
    std::string text = Cells(ACol, ARow);
    // Without a format handler the stored text is returned unchanged.
    if (!OnGetFloatFormat) return text;
    const int k = NumberTextKind(text);
    // Only text that parses as an integer, decimal or scientific number is reformatted; any other
    // text is shown as stored.
    if (k != nkInteger && k != nkDecimal && k != nkScientific) return text;
    // The handler starts from the grid's FloatFormat with isFloat true. Clearing isFloat or
    // emptying the format keeps the stored text.
    std::string format = FloatFormat;
    bool isFloat = true;
    OnGetFloatFormat(this, ACol, ARow, isFloat, format);
    if (!isFloat || format.empty()) return text;
    try {
        // A 'd' anywhere in the format selects the integer value. "%5d" goes through Ints, while
        // "%.2f" goes through Floats.
        if (format.find('d') != std::string::npos) return Format(format, {Ints(ACol, ARow)});
        return Format(format, {Floats(ACol, ARow)});
    } catch (const std::exception&) {
        // A number the cell does not hold or a format that does not fit it:
        // the cell shows its own text.
    }
    return text;
}

void TExStringGrid::FireGetDisplText(int ACol, int ARow, std::string& Value) const
{
    // The base handler runs first, so the decorations below apply to the text it produced.
    TBaseGrid::FireGetDisplText(ACol, ARow, Value);
    if (URLShowInText) {
        // The prefixes are tried in this order, and the first one URLToAnchor accepts ends the
        // loop. At most one conversion is applied to a value.
        static const char* const prefixes[] = {"HTTP://", "WWW.", "MAILTO:", "HTTPS://", "NNTP://", "FILE://",
                                               "FTP://"};
        for (const char* p : prefixes) {
            std::string anchored;
            if (URLToAnchor(Value, p, anchored)) {
                Value = anchored;
                break;
            }
        }
    }
    // The group count is appended only in column 1 of a node row.
    if (FParts->FGrouping->ShowGroupCount && ACol == 1 && IsNodeRow(ARow)) {
        // The count excludes the node row itself and its sub-node rows. A span of 10 with 3
        // sub-nodes gives 6.
        const int n = GetNodeSpan(ARow) - GetSubNodeCount(ARow) - 1;
        // A custom format that Format rejects falls back to the plain form, so n = 6 still shows "
        // (6)".
        if (!FParts->FGrouping->GroupCountFormat.empty()) {
            try {
                Value += Format(FParts->FGrouping->GroupCountFormat, {n});
            } catch (const std::exception&) {
                Value += " (" + std::to_string(n) + ")";
            }
        } else {
            Value += " (" + std::to_string(n) + ")";
        }
    }
}

// --- sort indicators ----------------------------------------------------------------------

bool TGridPaintPart::IsSortIndicatorCell(int ACol, int ARow)
{
    // There are no indicators when sorting is hidden or when at most one row lies below the fixed
    // rows. For example, FixedRows 1 and RowCount 2 returns false.
    if (!G.FParts->FSortSettings->Show() || G.FixedRows() + 1 >= G.RowCount()) return false;
    // A real cell is mapped to the base cell of its merge, so a header merged over several rows
    // matches the sort row. Negative coordinates use ARow as given.
    const int r = ARow >= 0 && ACol >= 0 ? G.BaseCell(ACol, ARow).Y : ARow;
    return r == G.FParts->FSortSettings->Row();
}

void TGridPaintPart::DrawSortIndicator(TCanvas& ACanvas, int ACol, int Y, int X)
{
    TCanvas& C = ACanvas;
    const TSortSettings& s = *G.FParts->FSortSettings;
    // Pen, brush and font are changed freely below; RestoreState at the end returns them to the
    // caller.
    C.SaveState();
    if (s.IndexShow) {
        // This is the column's position in the multi-column sort list. It is -1 for an unsorted
        // column, in which case nothing is drawn.
        const int idx = G.FModel->FSortIndexes.FindIndex(ACol);
        if (idx >= 0) {
            C.Brush().SetColor(s.IndexColor);
            C.SetBkMode(bkTransparent);
            C.Font().SetColor(clBlack);
            C.Font().SetSize(6);
            // A false direction entry means descending.
            const bool descending = !G.FModel->FSortIndexes.GetSortDirections(idx);
            // Glyphs are used only when both are present; otherwise polygons are drawn.
            const bool glyphs = !s.IndexUpGlyph().Empty() && !s.IndexDownGlyph().Empty();
            C.Pen().SetColor(clBlack);
            if (descending) {
                if (!glyphs)
                    C.Polygon({{X - 7, Y - 5}, {X + 7, Y - 5}, {X, Y + 8}});
                else
                    C.DrawTransparent(X - 7, Y - 7, s.IndexUpGlyph());
                // The position is shown 1-based, so idx 0 prints "1". It is drawn in 6-point black
                // over the triangle or glyph.
                C.TextOut(X - 2, Y - 4, std::to_string(idx + 1));
            } else {
                if (!glyphs)
                    C.Polygon({{X - 6, Y + 8}, {X + 6, Y + 8}, {X, Y - 4}});
                else
                    C.DrawTransparent(X - 7, Y - 7, s.IndexDownGlyph());
                C.TextOut(X - 2, Y - 2, std::to_string(idx + 1));
            }
        }
    } else {
        // This is the single-column indicator, drawn as a bevelled 8x8 triangle centred on (X, Y).
        const bool glyphs = !s.UpGlyph().Empty() && !s.DownGlyph().Empty();
        C.Pen().SetWidth(1);
        C.Pen().SetStyle(psSolid);
        // Descending draws a triangle pointing down to (X, Y+4). The white right edge and gray
        // left and top edges give the bevel.
        if (s.Direction == sdDescending) {
            if (!glyphs) {
                C.Pen().SetColor(clWhite);
                C.MoveTo(X + 4, Y - 4);
                C.LineTo(X, Y + 4);
                C.Pen().SetColor(clGray);
                C.LineTo(X - 4, Y - 4);
                C.LineTo(X + 4, Y - 4);
                C.Pen().SetColor(clBlack);
            } else {
                // The glyph is fitted into the 8x8 box around (X, Y), with the fixed colour as its
                // transparent colour.
                DrawBitmapTransparent(C, s.DownGlyph(), G.FixedColor(), {X - 4, Y - 4, X + 4, Y + 4});
            }
        } else {
            if (!glyphs) {
                C.Pen().SetColor(clWhite);
                C.MoveTo(X - 4, Y + 4);
                C.LineTo(X + 4, Y + 4);
                C.LineTo(X, Y - 4);
                C.Pen().SetColor(clGray);
                C.LineTo(X - 4, Y + 4);
                C.Pen().SetColor(clBlack);
            } else {
                DrawBitmapTransparent(C, s.UpGlyph(), G.FixedColor(), {X - 4, Y - 4, X + 4, Y + 4});
            }
        }
    }
    C.RestoreState();
}

void TGridPaintPart::DrawCellRichText(int ACol, int ARow, const TRect& R, TCanvas& ACanvas)
{
    // Nothing is drawn at design time.
    if (G.Designing()) return;
    // Inside the usual text inset, through the hidden formatter in the
    // canvas's font; a grid without a window shows the plain text.
    TRect r{R.Left + G.XYOffset.X, R.Top + G.XYOffset.Y, R.Right - G.XYOffset.X, R.Bottom - G.XYOffset.Y};
    ACanvas.SetBkMode(bkTransparent);
    if (G.View()) {
        TExRichEdit* f = G.RichEdit();
        f->SetFont(ACanvas.Font());
        G.CellToRich(ACol, ARow, f);
        f->DrawTo(ACanvas, r, true, ACanvas.Font().Color());
        return;
    }
    // This fallback word-wraps the plain text with the same inset rectangle.
    DrawTextEx(ACanvas, RichTextToPlain(G.Cells(ACol, ARow)), r, DT_EDITCONTROL | DT_WORDBREAK | DT_NOPREFIX);
}

// --- the text step of the painter -----------------------------------------------------------

void TGridPaintPart::PaintCellText(TCellPaintRecord& P)
{
    // R is a working copy of the cell rectangle that the steps below shrink and shift. urlColor
    // follows the selection colours.
    TCanvas& C = *P.Canvas;
    const int RCol = P.RCol;
    const int ARow = P.Row;
    TRect R = P.Rect;
    TColor urlColor = G.URLColor;
    const bool disRow = G.FParts->FMouseActions->DisjunctRowSelect();
    const bool disCol = G.FParts->FMouseActions->DisjunctColSelect();

    // 1. selection colours
    const bool rowSelected = disRow && G.Options().Contains(goRowSelect) && RCol >= G.FixedCols() &&
                             RCol <= G.ColCount() - G.FixedRightCols - 1 && G.FModel->FRowFlags.Selected(P.SelRow);
    // Fixed cells never take selection colours. With disjoint row selection, a selected row
    // colours only the columns between the left and right fixed columns.
    if ((P.State.Contains(gdSelected) || rowSelected) && !G.IsFixed(G.Model().DisplCol(RCol), ARow)) {
        if (G.ShowSelection) {
            // A clNone colour leaves the current brush or font colour unchanged.
            if (G.SelectionColor != clNone) C.Brush().SetColor(G.SelectionColor);
            if (G.SelectionTextColor != clNone) C.Font().SetColor(G.SelectionTextColor);
            urlColor = G.SelectionTextColor;
        } else if (!G.Focused() || G.HasCheckBox(RCol, ARow)) {
            C.Brush().SetColor(P.SavedBrush);
            C.Font().SetColor(P.SavedFont);
            urlColor = G.URLColor;
        }
    }

    // 2. the text and its kind
    std::string text = G.GetFormattedCell(RCol, ARow);
    // A formula is replaced by its value and classified again, so a formula that yields HTML is
    // drawn as HTML.
    int kind = CellTextKind(text, G.EnableHTML);
    if (kind == ctkFormula) {
        G.FormulaValue(RCol, ARow, text);
        kind = CellTextKind(text, G.EnableHTML);
    }
    // A wide text is shown as the characters it stands for.
    if (kind == ctkWideText) text = WideToUtf8(DecodeWideText(text));

    // 3. marked range, password
    const int errFrom = P.Graphic ? P.Graphic->CellErrFrom : 0;
    const int errLen = P.Graphic ? P.Graphic->CellErrLen : 0;
    // Masking happens after formula evaluation, so the value is masked rather than the formula.
    if (GridIsPasswordCell((&G), RCol, ARow)) text = MaskText(text, G.PasswordChar);

    // 4.
    if (G.IsFixed(RCol, ARow)) {
        // Fixed cells are inset by the grid line width so their text does not touch the lines.
        R.Left += G.GridLineWidth();
        R.Top += G.GridLineWidth();
    }
    // 5. The text of a cell with an in-cell scroll bar moves up by the
    // bar's position, inside the cell.
    struct TClipBack {
        TCanvas& c;
        bool active = false, had = false;
        TRect r{};
        // The destructor runs on every return below, including the early ones, and puts back the
        // caller's clip region or removes the clip.
        ~TClipBack()
        {
            if (!active) return;
            if (had)
                c.SetClipRect(r);
            else
                c.RemoveClip();
        }
    } clipBack{C};
    // The text is clipped to the cell before the top is shifted. With ScrollPos 20, drawing starts
    // 20 px higher and the part above the cell is cut off.
    if (P.ScrollPos > 0) {
        clipBack.active = true;
        clipBack.had = C.HasClip();
        if (clipBack.had) clipBack.r = C.ClipRect();
        C.IntersectClipRect(R);
        R.Top -= P.ScrollPos;
    }

    // 6. filter button
    if (P.FilterButton) {
        // The active glyph marks a column that currently has a filter.
        const TBitmap& glyph = G.FParts->FFilter->HasFilter(RCol) ? G.FParts->FFilterDropDown->GlyphActive() : G.FParts->FFilterDropDown->Glyph();
        const TRect at{R.Right - 16, R.Top, R.Right, R.Bottom};
        // Without a glyph, the built-in bitmap is drawn in the same 16 px strip at the right edge.
        if (glyph.Empty()) {
            EnsureGridBitmaps();
            DrawResourceBitmapTransparent(C, G.FixedColor(), at, "ESGFILT");
        } else {
            C.DrawTransparent(at.Left, at.Top, glyph);
        }
    }

    // 7. a normal cell outside the disjoint selection keeps its own colours
    const bool normal = RCol >= G.FixedCols() && ARow >= G.FixedRows();
    // When the mouse is not down, a non-fixed cell outside the disjoint selection gets the grid's
    // normal colours again. This overrides step 1, and GetCellColor may adjust them per cell.
    if (normal && !G.FParts->Input.FMouseDown &&
        ((disRow && !G.FModel->FRowFlags.Selected(P.SelRow)) || (disCol && !G.FModel->FColFlags.Selected(P.DCol)))) {
        urlColor = G.URLColor;
        C.Brush().SetColor(G.Color());
        C.Font().SetColor(G.Font().Color());
        G.GetCellColor(RCol, ARow, P.State, &C.Brush(), &C.Font());
        // The zoom factor is added to the point size of the font.
        if (G.ZoomFactor != 0) C.Font().SetSize(C.Font().Size() + G.ZoomFactor);
    }

    // 8. background picture or gradient
    PaintCellBackground(P, R);

    // 9. selection rectangle
    if (G.SelectionRectangle) {
        const TGridRect s = G.Selection();
        const int dc = P.DCol;
        // The test uses the display column, so the rectangle follows the columns as shown.
        if (dc >= s.Left && dc <= s.Right && ARow >= s.Top && ARow <= s.Bottom && !G.IsFixed(dc, ARow)) {
            int left = s.Left, right = s.Right, top = s.Top, bottom = s.Bottom;
            // In a merged cell the rectangle shrinks to the base cell of the selection's top-left
            // corner, so all four edges are drawn around the merge.
            if (G.IsMergedCell(dc, ARow)) {
                const TPoint b = G.BaseCell(s.Left, s.Top);
                left = right = b.X;
                top = bottom = b.Y;
            }
            const int W = G.GridLineWidth();
            C.Pen().SetColor(G.SelectionRectangleColor);
            C.Pen().SetWidth(2);
            const TRect cr = P.Rect;
            // The 2 px lines sit on the grid lines, offset by W so they cover the line left of and
            // above the cell.
            if (dc == left) {
                C.MoveTo(cr.Left - W + 1, cr.Bottom);
                C.LineTo(cr.Left - W + 1, cr.Top - W);
            }
            if (dc == right) {
                C.MoveTo(cr.Right - 1, cr.Bottom);
                C.LineTo(cr.Right - 1, cr.Top - W);
            }
            // The horizontal lines stop 1 px short on the right column so they meet the vertical
            // edge drawn there.
            const int hr = dc == right ? cr.Right - 1 : cr.Right;
            if (ARow == top) {
                C.MoveTo(cr.Left - W, cr.Top - W + 1);
                C.LineTo(hr, cr.Top - W + 1);
            }
            if (ARow == bottom) {
                C.MoveTo(cr.Left - W, cr.Bottom);
                C.LineTo(hr, cr.Bottom);
            }
            // The resizer square runs from 4 px inside the bottom-right corner of P.Rect to the
            // full cell corner.
            if (G.SelectionResizer && dc == s.Right && ARow == s.Bottom) {
                const TRect full = G.CellRect(dc, ARow);
                const TColor keep = C.Brush().Color();
                C.Brush().SetColor(G.SelectionRectangleColor);
                C.FillRect({cr.Right - 4, cr.Bottom - 4, full.Right, full.Bottom});
                C.Brush().SetColor(keep);
            }
            // The pen width is restored for the drawing that follows.
            C.Pen().SetWidth(1);
        }
    }

    // 10. the text
    if (!P.TextAllowed) return;
    // 1. inset
    R.Left += G.XYOffset.X;
    R.Top += G.XYOffset.Y;
    // With XYOffsetTopLeftOnly, the right edge keeps its full width.
    if (!G.XYOffsetTopLeftOnly) R.Right -= G.XYOffset.X;
    // 2. room for the graphic
    switch (P.GraphicHA) {
    // A graphic before or after the text narrows R by the graphic's width; one above or under
    // narrows it by its height.
    case haBeforeText: R.Left += P.GraphicW; break;
    case haAfterText: R.Right -= P.GraphicW; break;
    default: break;
    }
    switch (P.GraphicVA) {
    case vaAboveText: R.Top += P.GraphicH; break;
    case vaUnderText: R.Bottom -= P.GraphicH; break;
    default: break;
    }
    // Left-justified text beside a left-placed graphic needs the graphic width added when the sort
    // indicator is placed after the text.
    const int textOffset =
        (P.Graphic && (P.GraphicHA == haLeft || P.GraphicHA == haBeforeText) && P.HA == TAlignment::taLeftJustify)
            ? P.GraphicW
            : 0;
    // The height of "hg" covers both ascender and descender and is used as the line height for the
    // error line.
    P.LineHeight = C.TextHeight("hg");
    // 3. node indent of a row below a node
    if (RCol == 0 && G.HasNodes() && !G.IsNodeRow(ARow)) R.Left += G.RowNodeIndent(ARow);

    // A sort cell is a sort-row cell whose column is either the sort column or in the multi-column
    // sort list.
    const bool sortCell = IsSortIndicatorCell(RCol, ARow) &&
                          (G.FParts->FSortSettings->Column == RCol || G.FModel->FSortIndexes.FindIndex(RCol) >= 0);
    // With a cell 100 px wide and text 120 px wide, w is clamped to 84. Left-justified text then
    // puts the indicator at Left+84+textOffset+10, right-justified at Right-94, and centred at
    // Left+8.
    auto sortIndicator = [&](int textWidth, int xOverride, bool useOverride) {
        TRect r = P.Rect;
        if (P.FilterButton) r.Right -= 16;
        // Indicators need at least one fixed row, and fixed columns take one only when the sort
        // settings allow it.
        if (!(sortCell && G.FixedRows() > 0 && (RCol >= G.FixedCols() || G.FParts->FSortSettings->FixedCols))) return;
        const int w = std::max(0, std::min(r.Right - r.Left - 16, textWidth));
        int x = r.Left + 8;
        if (P.HA == TAlignment::taLeftJustify)
            x = r.Left + w + textOffset + 10;
        else if (P.HA == TAlignment::taRightJustify)
            x = r.Right - w - 10;
        if (useOverride) x = xOverride;
        int y = r.Top + 8;
        if (P.VA == vtaCenter)
            y = r.Top + (r.Bottom - r.Top) / 2;
        else if (P.VA == vtaBottom)
            y = r.Bottom - 8;
        // A column at sort position 1 or later gets the indicator only when index numbers are
        // shown.
        if (G.FModel->FSortIndexes.FindIndex(RCol) < 1 || G.FParts->FSortSettings->IndexShow)
            DrawSortIndicator(C, RCol, y, x);
    };

    if (kind == ctkHTML) {
        // 4. mini-HTML
        if (P.FilterButton) R.Right -= 18;
        R.Left -= 1;
        if (sortCell) R.Right -= 10;
        THTMLDrawArgs a;
        a.Images = G.FParts->FGridImages;
        a.HitX = R.Left;
        a.HitY = R.Top;
        a.FocusAnchorIndex = -1;
        // Only the hovered cell passes its hovered link number; every other cell passes -1.
        a.HoverAnchorNumber = (G.FParts->Input.FHoverCell.X == P.DCol && G.FParts->Input.FHoverCell.Y == ARow) ? G.FParts->Input.FHoverlink : -1;
        a.ShadowOffset = 1;
        a.Selected = false;
        // Without blinking, blinking text stays visible.
        a.BlinkVisible = G.FParts->Input.FGridBlink || !G.EnableBlink;
        a.HoverOnlyUnderline = G.URLUnderlineOnHover;
        a.WordWrap = !G.EnhTextSize;
        a.MouseDown = G.FParts->Input.FCtrlDown;
        a.PrintScale = 0;
        a.AnchorColor = urlColor;
        a.HoverBackColor = clNone;
        a.HoverTextColor = clNone;
        a.ShadowColor = 0x808080;
        a.Pictures = G.FParts->FPictureContainer;
        a.PictureCache = G.PictureCache();
        a.BiDiMode = G.BiDiMode();
        {
            // Right to left the text goes into the mirror image of R with
            // the orientation off (the renderer lays it out itself).
            const TRect placed = C.Mirrored(R);
            a.HitX = placed.Left;
            TOrientationOff off(C);
            DrawHTMLText(C, text, placed, a);
        }
        // For HTML, the indicator goes just past the text area regardless of alignment.
        sortIndicator(0, R.Right + 2, true);
        // The extent is the width the renderer reported, plus 2.
        P.TextExtent = a.ExtentWidth + 2;
        return;
    }
    if (kind == ctkRichText) {
        // 5. rich text, shown as its plain text
        C.Pen().SetColor(C.Brush().Color());
        // A selected, unfocused cell with no selection colour keeps the background already
        // painted.
        if (!(P.State.Contains(gdSelected) && !P.State.Contains(gdFocused) && G.SelectionColor == clNone))
            C.FillRect(R);
        C.Brush().SetStyle(bsClear);
        {
            const TRect placed = C.Mirrored(R);
            TOrientationOff off(C);
            DrawCellRichText(RCol, ARow, placed, C);
        }
        // The brush style is restored and the font set to black after the rich text.
        C.Brush().SetStyle(bsSolid);
        C.Font().SetColor(clBlack);
        return;
    }

    // 6. plain text
    if (P.HA == TAlignment::taCenter && G.FParts->FSortSettings->Show() && RCol == G.FParts->FSortSettings->Column &&
        ARow == G.FParts->FSortSettings->Row())
        R.Left += 10;
    bool url = false;
    // The link test uses the stored cell text, not the formatted or masked text.
    if (G.URLShow && IsURLText(G.Cells(RCol, ARow))) {
        if (!G.URLFull) StripURLProtocol(text);
        C.Font().SetStyle(C.Font().Style() + fsUnderline);
        C.Font().SetColor(urlColor);
        url = true;
    }
    unsigned flags = DT_EDITCONTROL;
    // Text counted as one line and not word-wrapped is cut to its first line.
    if (TextLineCount(text, G.Multilinecells) == 1 && !P.WW) {
        std::string first;
        TakeLine(text, false, first);
        text = first;
        flags |= DT_SINGLELINE;
        if (G.EnhTextSize) flags |= DT_END_ELLIPSIS;
    }
    if (P.WW && !G.Multilinecells && G.EnhTextSize) flags |= DT_END_ELLIPSIS;
    flags |= DT_EXPANDTABS | DT_NOPREFIX;
    if (P.HA == TAlignment::taRightJustify)
        flags |= DT_RIGHT;
    else if (P.HA == TAlignment::taCenter)
        flags |= DT_CENTER;
    // The vertical flag is kept in a member as well as added to this call's flags.
    FVerticalTextFlag = P.VA == vtaCenter ? DT_VCENTER : P.VA == vtaBottom ? DT_BOTTOM : DT_TOP;
    flags |= FVerticalTextFlag;
    if (P.WW || G.Multilinecells)
        flags |= DT_WORDBREAK | DT_EDITCONTROL;
    else
        flags |= DT_SINGLELINE;
    C.SetBkMode(bkTransparent);
    if (P.FilterButton) R.Right -= 16;
    // Measuring with DT_CALCRECT on the copy m leaves R intact. If R.Left is 10 and m.Right is 70,
    // the extent is 62.
    if (P.Graphic && !text.empty()) {
        TRect m = R;
        DrawTextEx(C, text, m, flags | DT_CALCRECT);
        P.TextExtent = m.Right - R.Left + 2;
    }
    DrawTextEx(C, text, R, flags);
    // The error underline is drawn only for empty or value graphic cells, over the marked range.
    if (errLen > 0 && P.Graphic && (P.Graphic->CellType == ctEmpty || P.Graphic->CellType == ctValue))
        DrawErrorLine(nullptr, C, text, errLen, errFrom, P.LineHeight, R);
    // The indicator is placed after the measured width of the text actually drawn.
    if (sortCell) sortIndicator(C.TextWidth(text), 0, false);
    // Only the underline is removed; the link colour set above stays on the font.
    if (url) C.Font().SetStyle(C.Font().Style() - fsUnderline);
}

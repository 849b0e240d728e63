// TExStringGrid: painting, cell graphics sizes, keyboard, mouse, editing
// and the floating footer.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/GridControlLook.h"

#include "platform/ImgList.h"

#include <algorithm>

// --- which part of a cell's graphic a point hits -----------------------------------------------

int TExStringGrid::CellGraphicHit(int X, int Y, int ACol, int ARow)
{
    // Returns -1 when the point is off the grid, off the cell or off its graphic; otherwise 0 for
    // a hit on a one-part graphic, or the index of the part hit (a rating step, a radio item).
    if (ACol < 0 || ARow < 0 || ACol >= AllColCount() || ARow >= RowCount()) return -1;
    // In a merged block the graphic belongs to the base cell, so a point anywhere in the merge is
    // tested against the base cell's graphic and rect.
    const TPoint b = BaseCell(ACol, ARow);
    const TCellGraphic* g = GetCellGraphic(b.X, b.Y);
    if (!g) return -1;
    // b.X is a real column, but CellRect takes the displayed one.
    const int dc = Model().DisplCol(b.X);
    const TRect cell = CellRect(dc, b.Y);
    auto inside = [X, Y](const TRect& r) { return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom; };
    if (!inside(cell)) return -1;
    switch (g->CellType) {
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctRadioButton:
    case ctTriStateCheckBox: return IsInCheckBox(b.X, b.Y, X, Y) ? 0 : -1;
    case ctButton:
    case ctBitButton: return inside(GraphicRectInCell(dc, b.Y)) ? 0 : -1;
    case ctExpand: return inside(ExpandButtonRect(b.X, b.Y)) ? 0 : -1;
    // Each rating step is 9 pixels wide: a point 20 pixels right of the cell's left edge gives
    // step 2.
    case ctRating: return (X - cell.Left) / 9;
    case ctScrollbar: {
        const TScrollProp p = GetScrollProp(b.X, b.Y);
        // The scrollbar counts as hit only while the content overflows (PageSize below Range) and
        // the point lies within the rightmost SystemVScrollWidth pixels of the cell.
        return p.PageSize < p.Range && X >= cell.Right - TExStringGridPrivate::SystemVScrollWidth ? 0 : -1;
    }
    case ctRadio: {
        // The item under the point, measured in the cell's font.
        const auto* items = dynamic_cast<const TCellStrings*>(g->CellBitmap);
        if (!items) return -1;
        TCanvas& cv = *Canvas();
        // The canvas font is saved here and put back before returning, so measuring leaves the
        // canvas as the painting code expects.
        const TFont saved = cv.Font();
        cv.Font().Assign(Font());
        TBrush brush;
        // GetCellColor may change the font for this cell, so the widths match the text as painted.
        GetCellColor(b.X, b.Y, TGridDrawState{}, &brush, &cv.Font());
        const TControlStyle style = FParts->FControlLook ? FParts->FControlLook->ControlStyle() : csTheme;
        const int spacing =
            (style == csClassic || style == csFlat) && FParts->FControlLook ? FParts->FControlLook->RadioSize() : 16;
        const int dx = X - cell.Left, dy = Y - cell.Top;
        int hit = -1, prev = 0, sum = 0;
        for (int i = 0; i < items->Count() && hit < 0; ++i) {
            // Horizontal items (CellBoolean) span their text width plus spacing and are tested
            // against dx; vertical ones take max(spacing, line height) each and are tested against
            // dy. Example with spacing 16 and widths 30 and 40: item 0 covers dx 1..45 and item 1
            // covers 47..101, because the bounds are strict, so dx 0 and 46 hit nothing.
            sum += g->CellBoolean ? cv.TextWidth(items->Strings(i)) + spacing : std::max(spacing, cv.TextHeight("gh"));
            if (prev < (g->CellBoolean ? dx : dy) && (g->CellBoolean ? dx : dy) < sum) hit = i;
            prev = sum;
        }
        cv.Font().Assign(saved);
        return hit;
    }
    default: return -1;
    }
}


// --- sizes of cell graphics -------------------------------------------------------------------

TPoint TExStringGrid::GetCellGraphicSize(int ACol, int ARow) { return CalcCellGraphicSize(ACol, ARow, 0); }

// The room a cell's graphic takes on screen, as automatic sizing counts
// it: a graphic beside the text adds to the width only, one above or under
// it to the height only; without text both count.
TPoint TExStringGrid::CalcCellGraphicSize(int ACol, int ARow, int Padding)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return {0, 0};
    // Whether the cell has text decides which of the graphic's sides count.
    const bool hasText = !Cells(ACol, ARow).empty();
    const bool beside = g->CellHAlign == haBeforeText || g->CellHAlign == haAfterText;
    const bool aboveUnder = g->CellVAlign == vaUnderText || g->CellVAlign == vaAboveText;
    // Without a control look, a check box counts as 15 pixels and a radio button as 10.
    const int check = FParts->FControlLook ? FParts->FControlLook->CheckSize() : 15;
    const int radio = FParts->FControlLook ? FParts->FControlLook->RadioSize() : 10;
    const TPoint cell = CellSize(Model().DisplCol(ACol), ARow);
    TCustomImageList* images = GetGridImages();
    auto bitmapSize = [](const TObject* o) {
        if (const auto* ps = dynamic_cast<const IPictureSize*>(o)) return TPoint{ps->PictureWidth(), ps->PictureHeight()};
        if (const auto* b = dynamic_cast<const TBitmap*>(o)) return TPoint{b->Width(), b->Height()};
        return TPoint{0, 0};
    };
    TPoint p{0, 0};
    switch (g->CellType) {
    case ctBitmap:
    case ctIcon:
    case ctImageList: {
        TPoint sz{0, 0};
        if (g->CellType == ctImageList)
            sz = images ? TPoint{images->Width(), images->Height()} : TPoint{0, 0};
        else
            sz = bitmapSize(g->CellType == ctBitmap ? g->CellBitmap : g->CellIcon);
        // Example: a 16x16 bitmap placed before the text gives {16, 0}; the same bitmap in an
        // empty cell gives {16, 16}. An icon's height counts even beside text.
        if (beside || !hasText) p.X = sz.X;
        if (g->CellType == ctIcon || aboveUnder || !hasText) p.Y = sz.Y;
        break;
    }
    case ctDataImage:
        if (images) p = {images->Width(), images->Height()};
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox: p = {check, check}; break;
    case ctRadioButton: p = {radio, radio}; break;
    case ctRadio: {
        const auto* items = dynamic_cast<const TCellStrings*>(g->CellBitmap);
        const int n = items ? items->Count() : 0;
        const int lh = Canvas()->TextHeight("gh");
        if (g->CellBoolean) {
            // Items in a row add their widths plus 12 each on one line; items in a column take the
            // widest plus 12, times n lines.
            for (int i = 0; i < n; ++i) p.X += Canvas()->TextWidth(items->Strings(i)) + 12;
            p.Y = lh;
        } else {
            int w = 0;
            for (int i = 0; i < n; ++i) w = std::max(w, Canvas()->TextWidth(items->Strings(i)));
            p = {w + 12, lh * n};
        }
        break;
    }
    case ctImages: {
        const auto* list = dynamic_cast<const TIntList*>(g->CellBitmap);
        const int n = list ? list->Count() : 0;
        // Example: 3 images of 16x16 in a row give {48, 16}; in a column {16, 48}.
        if (images) p = g->CellBoolean ? TPoint{n * images->Width(), images->Height()}
                                       : TPoint{images->Width(), n * images->Height()};
        break;
    }
    case ctPicture:
    case ctFilePicture:
        // The picture is sized to fit the cell less the grid's offsets, the padding and one pixel.
        p = g->GetPictureSize(cell.X - TotalXOffset() - 1, cell.Y - TotalYOffset() - Padding - 1, hasText);
        break;
    case ctButton:
    case ctBitButton: {
        // The button's width sits in the low 16 bits of CellIndex and its height in the high 16:
        // 0x00140050 gives {80, 20}.
        p = {g->CellIndex & 0xFFFF, (g->CellIndex >> 16) & 0xFFFF};
        if (hasText) {
            if (g->CellHAlign == haCenter) p.X = 0;
            if (g->CellHAlign == haFull) p.X = Canvas()->TextWidth(g->CellText) + 4;
            if (!aboveUnder) p.Y = 0;
            // With text, a button above or under it adds no width, overriding the haFull caption
            // width set just before.
            if (aboveUnder) p.X = 0;
        } else if (g->CellHAlign == haFull) {
            p.X = Canvas()->TextWidth(g->CellText) + 4;
        }
        break;
    }
    case ctProgressPie: p = {20, 20}; break;
    case ctInterface: p = cell; break;
    case ctRating: p = {g->CellAngle * 18, 16}; break;
    default: break;
    }
    // A full-height graphic takes the cell's height, and below a full-width one its width, except
    // a captioned button (sized to its caption) and a rating.
    if (g->CellVAlign == vaFull) p.Y = cell.Y;
    const bool captionButton = (g->CellType == ctButton || g->CellType == ctBitButton) && !g->CellText.empty();
    if (g->CellHAlign == haFull && !captionButton && g->CellType != ctRating) p.X = cell.X;
    return p;
}

// The multi-column list picker's looks: the list grid's content sizing of
// columns and word-wrap rows, its cell drawing (header gradient, column
// colours and fonts, images, the styled selection in row segments, its own
// lines). The colour presets are shared with the grid drop-down edit
// (ExLookupDropDown.cpp).

#include "widgets/dropdown/ExMultiColumnDropDown.h"

#include "widgets/GridDraw.h"
#include "widgets/dropdown/DropDownDraw.h"

#include "platform/DrawText.h"
#include "platform/ImgList.h"

#include <algorithm>

namespace {

// The gradient bands of a header cell.
constexpr int HeaderBands = 80;

// Builds the DrawText flags for one cell. A null column gets single-line, left-justified text with
// no ellipsis. Example: a wrapping, centred column gives DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX
// | DT_WORDBREAK | DT_EDITCONTROL | DT_CENTER.
unsigned TextFlags(const TDropDownColumn* c)
{
    unsigned f = DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX;
    const bool wrap = c && c->Wordwrap();
    // Word breaking and single-line are exclusive: wrapped text may take several lines of the row,
    // other text stays on one line.
    f |= wrap ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE;
    const TAlignment a = c ? c->Alignment() : TAlignment::taLeftJustify;
    if (a == TAlignment::taRightJustify) f |= DT_RIGHT;
    if (a == TAlignment::taCenter) f |= DT_CENTER;
    if (c && c->Ellipsis()) f |= DT_END_ELLIPSIS;
    return f;
}

} // namespace

// --- content sizing ----------------------------------------------------------------------

void TExColGrid::SizeColumnToContent(int Index)
{
    // Sizes only while the grid sits on the drop-down form. Without a picker no item list is
    // passed, so only the grid's own content counts.
    if (InPopup()) SizeListColumnToContent(*this, *FColumns, FExDropDown ? &FExDropDown->Items() : nullptr, FImages, Index);
}

// Visits every column but sizes only those marked AutoSize; each call does nothing outside the
// pop-up.
void TExColGrid::SizeAutoSizeColumns()
{
    for (int c = 0; c < FColumns->Count(); ++c)
        if (FColumns->Items(c)->AutoSize()) SizeColumnToContent(c);
}

void TExColGrid::SizeWordWrapRows()
{
    if (InPopup()) SizeListWordWrapRows(*this, *FColumns, FExDropDown ? &FExDropDown->Items() : nullptr, FImages);
}

// --- drawing a cell ----------------------------------------------------------------------

void TExColGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas& canvas = *Canvas();
    TExMultiColumnDropDown* dd = FExDropDown;
    // A draw-item handler takes over the whole cell: nothing else is drawn, not even the cell's
    // lines.
    if (dd && dd->OnDropDownDrawItem) {
        dd->OnDropDownDrawItem(dd, ACol, ARow, canvas, ARect);
        return;
    }
    // The base grid's lines take no room: the cell holds its own lines.
    TRect r = ARect;
    const int n = ColCount();
    // Tells DrawSelection where the cell sits in the row, so a selection over several cells reads
    // as one band. 0 means a single column, 1 the first, 2 the last and 3 a middle one; with 4
    // columns, ACol 3 gives 2.
    const int segment = n == 1 ? 0 : ACol == 0 ? 1 : ACol == n - 1 ? 2 : 3;

    const TDropDownColumn* column = ColumnAt(ACol);
    std::string text = ARow < 0 ? std::string() : Cells(ACol, ARow);
    TColor color = Color();
    int imageIndex = -1;
    if (column) color = column->Color();
    canvas.Font().Assign(column ? column->Font() : FHeaderFont);
    // Grid row 0 is the header, so grid row ARow shows item ARow - 1. Rows past the item count get
    // no item and keep the grid's own cell text.
    const TDropDownItem* item =
        dd && ARow >= 1 && ARow - 1 < dd->Items().Count() ? dd->Items().Items(ARow - 1) : nullptr;
    if (column && item) {
        if (item->HasTextAt(ACol)) text = item->TextAt(ACol);
        // An image column takes the item's image index; its text, if any, is still drawn beside
        // the image.
        if (column->ColumnType() == ctImage) imageIndex = item->ImageIndex();
    }
    // The handler sees the text after the item's text has replaced the grid's and may change it.
    // In the header row the text is replaced by the column header below anyway.
    if (dd && dd->OnDropDownGetItemText) dd->OnDropDownGetItemText(dd, ACol, ARow, text);

    // The header is row 0, also in a list without items (no fixed row then).
    const bool header = AState.Contains(gdFixed) || ARow == 0;
    const bool selected = !header && AState.Contains(gdSelected);
    if (!header) {
        if (!selected) {
            canvas.Pen().SetWidth(1);
            canvas.Pen().SetColor(color);
            canvas.Brush().SetColor(color);
            // The pen has the fill colour, so the rectangle covers the cell's edge pixels too.
            canvas.Rectangle(r);
        } else if (dd) {
            dd->DrawSelection(canvas, r, color, segment);
        } else {
            canvas.Brush().SetColor(clActiveCaption);
            canvas.FillRect(r);
        }
    } else {
        text = column ? column->Header() : std::string();
        // If either header colour is clNone, the cell gets a solid fill only when FHeaderColor is
        // set, and nothing otherwise. With both colours set, a gradient of HeaderBands bands is
        // drawn, by the picker or by the shared helper.
        if (FHeaderColor == clNone || FHeaderColorTo == clNone) {
            if (FHeaderColor != clNone) {
                canvas.Brush().SetColor(FHeaderColor);
                canvas.FillRect(r);
            }
        } else if (dd) {
            dd->DrawGradientBackground(canvas, FHeaderColor, FHeaderColorTo, HeaderBands, r, true);
        } else {
            DrawGradient(canvas, FHeaderColor, FHeaderColorTo, HeaderBands, r, false);
        }
    }

    // Lines along the bottom and the right edge.
    const TGridOptions o = Options();
    // c pulls the lines inward so that a wide pen stays inside the cell; header lines are always 1
    // wide with c = 1. Example: FGridLineWidth 3 gives c = (3 + 1) / 2 = 2, so the bottom line
    // runs at Bottom - 2.
    int c = 1;
    if (header) {
        canvas.Pen().SetColor(FFixedLineColor);
        canvas.Pen().SetWidth(1);
    } else {
        // With a line width of 0, no pen colour is set and the guards below draw no body lines.
        if (FGridLineWidth > 0) canvas.Pen().SetColor(FLineColor);
        canvas.Pen().SetWidth(FGridLineWidth);
        c = (FGridLineWidth + 1) / 2;
    }
    const bool horz = header ? o.Contains(goFixedHorzLine) : o.Contains(goHorzLine);
    const bool vert = header ? o.Contains(goFixedVertLine) : o.Contains(goVertLine);
    if ((header || FGridLineWidth > 0) && horz) {
        canvas.MoveTo(r.Left - c + 1, r.Bottom - c);
        canvas.LineTo(r.Right - c + 1, r.Bottom - c);
    }
    if ((header || FGridLineWidth > 0) && vert) {
        canvas.MoveTo(r.Right - c, r.Bottom - c);
        canvas.LineTo(r.Right - c, r.Top - c);
    }

    // The content area shrinks by the grid line width on every side, in header cells as well.
    InflateRect(r, -FGridLineWidth, -FGridLineWidth);
    TCustomImageList* images = dd ? dd->Images() : nullptr;
    int textLeft = r.Left + 2;
    if (imageIndex >= 0 && images) {
        const int h = r.Bottom - r.Top;
        // The image is centred vertically when it is shorter than the cell, otherwise it is drawn
        // at the top. Example: a cell 20 high with a 16-high image gives y = Top + 2.
        const int y = images->Height() < h ? r.Top + (h - images->Height()) / 2 : r.Top;
        images->Draw(canvas, r.Left + 2, y, imageIndex);
        // The image starts 2 pixels in, so the text starts 2 pixels past its right edge, at Left +
        // Width + 4.
        textLeft = r.Left + images->Width() + 4;
    }
    // With no text the cell is finished here, after its background, lines and image are drawn.
    if (text.empty()) return;
    // Header text always uses the header font, even where the column has its own font; selected
    // text takes the picker's selection colour only when there is a picker.
    if (header)
        canvas.Font().Assign(FHeaderFont);
    else if (selected && dd)
        canvas.Font().SetColor(dd->SelectionTextColor());
    // Transparent text keeps the fill, gradient or selection visible behind the letters.
    canvas.SetBkMode(bkTransparent);
    TRect tr = r;
    tr.Left = textLeft;
    DrawText(canvas, text, tr, TextFlags(column));
}

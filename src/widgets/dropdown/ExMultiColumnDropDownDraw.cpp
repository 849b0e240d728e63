// The multi-column list picker's looks: the list grid's content sizing of
// columns and word-wrap rows, its cell drawing (header gradient, column
// colours and fonts, images, the styled selection in row segments, its own
// lines) and the picker's colour presets.

#include "widgets/dropdown/ExMultiColumnDropDown.h"

#include "widgets/GridDraw.h"
#include "widgets/dropdown/DropDownDraw.h"

#include "platform/DrawText.h"
#include "platform/ImgList.h"

#include <algorithm>

namespace {

// Rows of word-wrap columns are never lower than this.
constexpr int MinWrappedRowHeight = 24;
// The gradient bands of a header cell.
constexpr int HeaderBands = 80;

unsigned TextFlags(const TDropDownColumn* c)
{
    unsigned f = DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX;
    const bool wrap = c && c->Wordwrap();
    f |= wrap ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE;
    const TAlignment a = c ? c->Alignment() : TAlignment::taLeftJustify;
    if (a == TAlignment::taRightJustify) f |= DT_RIGHT;
    if (a == TAlignment::taCenter) f |= DT_CENTER;
    if (c && c->Ellipsis()) f |= DT_END_ELLIPSIS;
    return f;
}

// A colour the style leaves as it is.
constexpr TColor Keep = 0xFFFFFFFFu;

struct TListPreset {
    TColor HeaderColor, HeaderColorTo;
    TSelectionColorStyle SelectionStyle;
    TColor HeaderFontColor, LineColor, FixedLineColor, SelectionTextColor, SelectionColor;
};

// By TNUVStyle (the tsCustom row is never used).
constexpr TListPreset ListPresets[] = {
    {0xD68759, 0x933803, scOffice2007, clWhite, 0x962D00, 0x962D00, clBlack, Keep},
    {0xBDA4A5, 0x957475, scOffice2007, Keep, 0x947C7C, 0x947C7C, clBlack, Keep},
    {0x82C0AF, 0x447A63, scOffice2007, Keep, 0x588060, 0x588060, clBlack, Keep},
    {0x808080, 0x808080, scOffice2007, Keep, 0x808080, 0x808080, clBlack, Keep},
    {0xFFEFE3, 0xFFD2AF, scOffice2007, 0x723708, 0xFFD2AF, 0xFFD2AF, clBlack, Keep},
    {0xF2F1F0, 0xC9C2BD, scOffice2007, 0x433C37, 0x5C534C, 0x5C534C, clBlack, Keep},
    {clBtnFace, clBtnFace, scCustom, clBlack, 0xC0C0C0, clBlack, clHighlightText, clHighlight},
    {0xEBEEEF, 0x7E9898, scOffice2007, clWhite, 0x962D00, 0x962D00, clBlack, Keep},
    {Keep, Keep, scCustom, Keep, Keep, Keep, Keep, Keep},
    {0xF8F7F6, 0xE8E0DB, scOffice2007, 0x8B4215, 0x74706F, 0x74706F, clBlack, Keep},
    {0xFFFDF9, 0xFFFAF0, scWindowsVista, clBlack, 0xFCF2DA, 0xFCF2DA, clBlack, Keep},
    {0xFDFBFA, 0xFDF3EB, scWindows7, clBlack, 0xFBD6B8, 0xFBD6B8, clBlack, Keep},
    {clBtnFace, clBtnFace, scCustom, clBlack, 0x808080, 0x808080, clHighlightText, clHighlight},
    {0xEDDBCD, clNone, scCustom, 0x5B391E, 0xEEDDCF, 0xEEDDCF, clBlack, 0x6CD0FF},
    {0xEDE9E5, clNone, scCustom, 0x5B391E, 0xEEDDCF, 0xEEDDCF, clBlack, 0x6CD0FF},
    {0x828282, clNone, scCustom, 0xD7D7D6, 0xEEDDCF, 0xEEDDCF, clBlack, 0x6CD0FF},
};
static_assert(sizeof(ListPresets) / sizeof(ListPresets[0]) == tsOffice2010Black + 1);

} // namespace

// --- content sizing ----------------------------------------------------------------------

void TExColGrid::SizeColumnToContent(int Index)
{
    if (!InPopup() || Index < 0 || Index >= ColCount()) return;
    const TDropDownColumn* column = ColumnAt(Index);
    TCanvas& canvas = *Canvas();
    if (column) canvas.Font().Assign(column->Font());
    const TDropDownItems* items = FExDropDown ? &FExDropDown->Items() : nullptr;
    int widest = 0;
    for (int r = 1; r < RowCount(); ++r) {
        const TDropDownItem* item = items && r - 1 < items->Count() ? items->Items(r - 1) : nullptr;
        if (!item) continue;
        const std::string text = item->TextAt(Index);
        int w = text.empty() ? 0 : GetTextExtent(canvas, text).cx + 6;
        if (column && column->ColumnType() == ctImage && item->HasTextAt(Index) && item->ImageIndex() >= 0 && FImages)
            w += FImages->Width() + 4;
        widest = std::max(widest, w);
    }
    if (Index < FColumns->Count()) FColumns->Items(Index)->SetWidth(widest);
    SetColWidths(Index, widest);
}

void TExColGrid::SizeAutoSizeColumns()
{
    for (int c = 0; c < FColumns->Count(); ++c)
        if (FColumns->Items(c)->AutoSize()) SizeColumnToContent(c);
}

void TExColGrid::SizeWordWrapRows()
{
    bool wrapped = false;
    for (int c = 0; c < FColumns->Count(); ++c) wrapped = wrapped || FColumns->Items(c)->Wordwrap();
    if (!wrapped || !InPopup()) return;
    const TDropDownItems* items = FExDropDown ? &FExDropDown->Items() : nullptr;
    TCanvas& canvas = *Canvas();
    for (int r = FixedRows(); r < RowCount(); ++r) {
        const TDropDownItem* item = items && r - 1 >= 0 && r - 1 < items->Count() ? items->Items(r - 1) : nullptr;
        int h = MinWrappedRowHeight;
        for (int c = 0; c < FColumns->Count() && item; ++c) {
            const TDropDownColumn* column = FColumns->Items(c);
            if (!column->Wordwrap()) continue;
            canvas.Font().Assign(column->Font());
            TRect box = Rect(0, 0, ColWidths(c), 500);
            DrawText(canvas, item->TextAt(c), box, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            h = std::max(h, box.Bottom - box.Top + 6);
            if (column->ColumnType() == ctImage && item->HasTextAt(c) && item->ImageIndex() >= 0 && FImages)
                h = std::max(h, FImages->Height() + 6);
        }
        SetRowHeights(r, h);
    }
}

// --- drawing a cell ----------------------------------------------------------------------

void TExColGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas& canvas = *Canvas();
    TExMultiColumnDropDown* dd = FExDropDown;
    if (dd && dd->OnDropDownDrawItem) {
        dd->OnDropDownDrawItem(dd, ACol, ARow, canvas, ARect);
        return;
    }
    // The class library's lines take no room: the cell holds its own lines.
    TRect r = ARect;
    const int n = ColCount();
    const int segment = n == 1 ? 0 : ACol == 0 ? 1 : ACol == n - 1 ? 2 : 3;

    const TDropDownColumn* column = ColumnAt(ACol);
    std::string text = ARow < 0 ? std::string() : Cells(ACol, ARow);
    TColor color = Color();
    int imageIndex = -1;
    if (column) color = column->Color();
    canvas.Font().Assign(column ? column->Font() : FHeaderFont);
    const TDropDownItem* item =
        dd && ARow >= 1 && ARow - 1 < dd->Items().Count() ? dd->Items().Items(ARow - 1) : nullptr;
    if (column && item) {
        if (item->HasTextAt(ACol)) text = item->TextAt(ACol);
        if (column->ColumnType() == ctImage) imageIndex = item->ImageIndex();
    }
    if (dd && dd->OnDropDownGetItemText) dd->OnDropDownGetItemText(dd, ACol, ARow, text);

    // The header is row 0, also in a list without items (no fixed row then).
    const bool header = AState.Contains(gdFixed) || ARow == 0;
    const bool selected = !header && AState.Contains(gdSelected);
    if (!header) {
        if (!selected) {
            canvas.Pen().SetWidth(1);
            canvas.Pen().SetColor(color);
            canvas.Brush().SetColor(color);
            canvas.Rectangle(r);
        } else if (dd) {
            dd->DrawSelection(canvas, r, color, segment);
        } else {
            canvas.Brush().SetColor(clActiveCaption);
            canvas.FillRect(r);
        }
    } else {
        text = column ? column->Header() : std::string();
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
    int c = 1;
    if (header) {
        canvas.Pen().SetColor(FFixedLineColor);
        canvas.Pen().SetWidth(1);
    } else {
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

    InflateRect(r, -FGridLineWidth, -FGridLineWidth);
    TCustomImageList* images = dd ? dd->Images() : nullptr;
    int textLeft = r.Left + 2;
    if (imageIndex >= 0 && images) {
        const int h = r.Bottom - r.Top;
        const int y = images->Height() < h ? r.Top + (h - images->Height()) / 2 : r.Top;
        images->Draw(canvas, r.Left + 2, y, imageIndex);
        textLeft = r.Left + images->Width() + 4;
    }
    if (text.empty()) return;
    if (header)
        canvas.Font().Assign(FHeaderFont);
    else if (selected && dd)
        canvas.Font().SetColor(dd->SelectionTextColor());
    canvas.SetBkMode(bkTransparent);
    TRect tr = r;
    tr.Left = textLeft;
    DrawText(canvas, text, tr, TextFlags(column));
}

// --- colour presets ----------------------------------------------------------------------

void TExMultiColumnDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    switch (Value) {
    case scOffice2007:
        FLineColor = 0xF1EDEB;
        FFixedLineColor = 0xD1BBA4;
        break;
    case scWindowsVista:
    case scWindows7:
        FLineColor = 0xECECF0;
        FFixedLineColor = 0xD4D2D1;
        break;
    default: break;
    }
    TExCustomDropDown::SetSelectionColorStyle(Value);
}

void TExMultiColumnDropDown::SetComponentStyle(TNUVStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    if (AStyle == tsCustom || AStyle > tsOffice2010Black) return;
    const TListPreset& p = ListPresets[AStyle];
    FHeaderColor = p.HeaderColor;
    FHeaderColorTo = p.HeaderColorTo;
    SetSelectionColorStyle(p.SelectionStyle);
    if (p.HeaderFontColor != Keep) FHeaderFont->SetColor(p.HeaderFontColor);
    FLineColor = p.LineColor;
    FFixedLineColor = p.FixedLineColor;
    FSelectionTextColor = p.SelectionTextColor;
    if (p.SelectionColor != Keep) {
        SetSelectionColor(p.SelectionColor);
        SetSelectionColorTo(p.SelectionColor);
    }
}

// TExStringGrid: the graphic step of the cell painter: the size and place
// of a cell's graphic and the drawing of each kind (bitmaps, images, check
// boxes, radio buttons, node glyphs, buttons, pictures, comments, rotated
// text, self-drawing objects).

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/GridControlLook.h"
#include "widgets/GridDecor.h"
#include "widgets/GridDraw.h"
#include "widgets/GridParsers.h"
#include "widgets/grid_render/Paint.h"

#include "platform/DrawText.h"
#include "platform/ImgList.h"
#include "platform/services/SysUtils.h"
#include "platform/Themes.h"

#include <algorithm>
#include <cmath>

namespace {

// Size of a cell's picture object, tried in this order: an object that reports its own picture
// size, a plain bitmap, then a file picture. Any other object, and null (the casts give null),
// yields 0 by 0, so the graphic takes no room.
TPoint ObjectSize(const TObject* o)
{
    if (const auto* ps = dynamic_cast<const IPictureSize*>(o)) return {ps->PictureWidth(), ps->PictureHeight()};
    if (const auto* b = dynamic_cast<const TBitmap*>(o)) return {b->Width(), b->Height()};
    if (const auto* f = dynamic_cast<const TFilePicture*>(o)) return {f->Width(), f->Height()};
    return {0, 0};
}

// The cell types placed like check controls. Their horizontal place follows the cell's text
// alignment (P.HA) rather than the graphic's CellHAlign, and their vertical place may follow P.VA.
// ctRadio, the multi-button group, is not among them.
bool IsCheckKind(TCellType t)
{
    return t == ctCheckBox || t == ctDataCheckBox || t == ctVirtCheckBox || t == ctRowCheckBox ||
           t == ctRadioButton || t == ctTriStateCheckBox;
}

} // namespace

// Keeps a progress value within 0..100: 130 draws a full bar and -5 an empty one.
double LimitPercent(double X) { return std::clamp(X, 0.0, 100.0); }

// --- size and place -------------------------------------------------------------------------

TCellGraphic* TGridPaintPart::GetCellGraphicInfo(int ACol, int ARow, TCellVAlign& VAlign, TCellHAlign& HAlign,
                                                bool& TextAllowed, int& Height, int& Width)
{
    // Every output is reset before the lookup, so a cell without a graphic reports a 0 by 0
    // graphic, left and top aligned, with text allowed, even when nullptr is returned.
    Width = 0;
    Height = 0;
    TextAllowed = true;
    HAlign = haLeft;
    VAlign = vaTop;
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (!g) return nullptr;
    // With no image list the image kinds keep a 0 by 0 size but still set TextAllowed.
    TCustomImageList* images = G.GetGridImages();
    const int check = G.FParts->FControlLook->CheckSize();
    TPoint sz{0, 0};
    switch (g->CellType) {
    case ctBitmap: sz = ObjectSize(g->CellBitmap); break;
    case ctIcon: sz = ObjectSize(g->CellIcon); break;
    case ctImageList:
    case ctDataImage:
        if (images) sz = {images->Width(), images->Height()};
        // Both image kinds take the list's image size. Only ctImageList leaves room for text; a
        // data image fills the cell alone.
        TextAllowed = g->CellType == ctImageList;
        break;
    case ctCheckBox:
    case ctTriStateCheckBox: sz = {check, check}; break;
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
        sz = {check, check};
        TextAllowed = false;
        break;
    case ctRotated:
    case ctRadio:
    case ctProgress:
    case ctRangeIndicator:
    // These kinds keep a 0 by 0 size and only forbid text. Their drawing works from the cell
    // rectangle, not from this size.
    case ctXPProgress: TextAllowed = false; break;
    case ctImages: {
        // For ctImages CellBitmap holds the list of image indexes, and CellBoolean lays the images
        // in a row instead of a column. Three indexes with 16 by 16 images give 48 by 16 across
        // and 16 by 48 down.
        const auto* list = dynamic_cast<const TIntList*>(g->CellBitmap);
        const int n = list ? list->Count() : 0;
        if (images)
            sz = g->CellBoolean ? TPoint{n * images->Width(), images->Height()}
                                : TPoint{images->Width(), n * images->Height()};
        break;
    }
    case ctPicture:
    case ctFilePicture: {
        // A picture's size can depend on the cell's size (looked up by display column) and on
        // whether the cell also has text.
        const TPoint cell = G.CellSize(G.Model().DisplCol(ACol), ARow);
        sz = g->GetPictureSize(cell.X, cell.Y, !G.Cells(ACol, ARow).empty());
        break;
    }
    case ctButton:
    // A button's size is packed in CellIndex: the width in the low 16 bits, the height in the next
    // 16. For example 0x00140050 gives 80 wide and 20 high.
    case ctBitButton: sz = {g->CellIndex & 0xFFFF, (g->CellIndex >> 16) & 0xFFFF}; break;
    case ctProgressPie: sz = {20, 20}; break;
    case ctInterface:
        if (auto* i = dynamic_cast<IGridCellGraphic*>(g->CellBitmap)) sz = {i->GetWidth(), i->GetHeight()};
        break;
    // A single radio button takes the look's radio size plus 4 pixels each way.
    case ctRadioButton: sz = {G.FParts->FControlLook->RadioSize() + 4, G.FParts->FControlLook->RadioSize() + 4}; break;
    case ctShape: {
        // A shape is a square as tall as the row less the vertical cell offset at top and bottom.
        // A row of 24 with XYOffset.Y 2 gives 20 by 20.
        const int s = G.RowHeights(ARow) - 2 * G.XYOffset.Y;
        sz = {s, s};
        break;
    }
    case ctRating:
        // CellAngle holds the star count here. Each star takes 18 pixels, matching the 18-pixel
        // step and 16-pixel stars in PaintValueGraphic, so 5 stars give 90 by 16.
        sz = {g->CellAngle * 18, 16};
        TextAllowed = false;
        break;
    default: break;
    }
    Width = sz.X;
    Height = sz.Y;
    // The graphic's own alignment is returned for every kind, after the size switch.
    HAlign = g->CellHAlign;
    VAlign = g->CellVAlign;
    return g;
}

// --- check boxes and radio buttons -------------------------------------------------------------

void TGridPaintPart::DrawCheck(TCanvas& ACanvas, const TRect& ARect, bool Checked, TCheckBoxState State,
                              bool UseState, TControlStyle Style, bool Grayed, bool Enabled)
{
    TCanvas& C = ACanvas;
    // Right to left the box goes to the mirror image of its place with the
    // orientation off: its tick is not turned round.
    const TRect R = C.Mirrored(ARect);
    // R is mirrored before this guard turns the orientation off for the rest of the method, so the
    // mirroring still sees the canvas's own direction.
    TOrientationOff off(C);
    // 1.
    if (G.FParts->FControlLook->NoDisabledCheckRadioLook() || G.FParts->FControlLook->CheckAlwaysActive) Enabled = true;
    // Themed drawing needs both the common-controls flag and an active theme. Otherwise the style
    // falls back to classic frame controls, so a themed look never leaves the box undrawn.
    if (Style == csTheme && !(G.FParts->FIsComCtl6 && IsThemeActive())) Style = csClassic;
    // 2.
    if (UseState) {
        // With UseState the tri-state value replaces Checked, and cbGrayed counts as unchecked. It
        // can add Grayed but never clears a Grayed passed in.
        Checked = State == cbChecked;
        if (State == cbGrayed) Grayed = true;
    }
    // The look's check size is used for the Vornal tick, the themed box and the classic box.
    const int size = G.FParts->FControlLook->CheckSize();
    // 3.
    switch (Style) {
    case csWinXP:
    case csNUV: {
        // The grid bitmaps are made ready before a resource image is loaded.
        EnsureGridBitmaps();
        const int base = Style == csWinXP ? 5 : 1;
        // WinXP images are numbered from 5 and NUV from 1. The offset is 0 for checked and
        // enabled, 1 for unchecked and enabled, 2 for checked and disabled, and 3 for unchecked
        // and disabled. NUV unchecked and disabled is 1 + 3 = 4, "ESGCHK04". Grayed has no image
        // of its own here.
        const int n = base + (Checked ? (Enabled ? 0 : 2) : (Enabled ? 1 : 3));
        TBitmap b;
        b.LoadFromResourceName("ESGCHK0" + std::to_string(n));
        C.DrawTransparent(R.Left, R.Top, b);
        break;
    }
    case csGlyph: {
        // An empty glyph draws nothing, leaving the cell background showing.
        const TBitmap& b = Checked ? G.FParts->FControlLook->CheckedGlyph() : G.FParts->FControlLook->UnCheckedGlyph();
        if (!b.Empty()) C.DrawTransparent(R.Left, R.Top, b);
        break;
    }
    case csVornal: {
        // A flat face with highlight on the left and top edges and shadow on the right and bottom
        // gives a raised box.
        C.Brush().SetColor(Enabled ? clBtnFace : clBtnShadow);
        C.Pen().SetColor(clBtnFace);
        C.Rectangle(R);
        C.Pen().SetColor(clBtnHighlight);
        C.MoveTo(R.Left, R.Bottom - 1);
        C.LineTo(R.Left, R.Top);
        C.LineTo(R.Right - 1, R.Top);
        C.Pen().SetColor(clBtnShadow);
        C.LineTo(R.Right - 1, R.Bottom - 1);
        C.LineTo(R.Left, R.Bottom - 1);
        if (Checked) {
            C.Pen().SetColor(Enabled ? G.FParts->FControlLook->Color() : clGray);
            C.Pen().SetWidth(1);
            // s is half the check size. The tick is two short strokes down the left side and two
            // long strokes up to the right, each pair one pixel apart so the tick is two pixels
            // wide.
            const int L = R.Left, T = R.Top - 1, B = R.Bottom - 1, s = size / 2;
            C.MoveTo(L + 2, R.Top + s);
            C.LineTo(L + 2, B - 1);
            C.MoveTo(L + 3, T + s);
            C.LineTo(L + 3, B - 2);
            C.MoveTo(L + 2, B - 1);
            C.LineTo(R.Right - 2, T + 3);
            C.MoveTo(L + 3, B - 1);
            C.LineTo(R.Right - 1, T + 3);
        }
        break;
    }
    case csTheme: {
        // Grayed wins over Checked. Adding 3 moves to the disabled state of the same kind, since
        // theme part states run normal, hot, pressed, disabled.
        int state = Checked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL;
        if (Grayed) state = CBS_MIXEDNORMAL;
        if (!Enabled) state += 3;
        // The theme handle is opened and closed on each call.
        HTHEME theme = OpenThemeData(nullptr, "button");
        // The themed box sits at R's top left at check size, while the classic box is centred.
        DrawThemeBackground(theme, C, BP_CHECKBOX, state, {R.Left, R.Top, R.Left + size, R.Top + size});
        CloseThemeData(theme);
        break;
    }
    default: {
        // csClassic, csFlat: the frame control in a square centred in R.
        const int x = R.Left + (R.Right - R.Left - size) / 2;
        // x and y centre a size-wide square in R. With R 20 wide and size 13, x is R.Left + 3.
        const int y = R.Top + (R.Bottom - R.Top - size) / 2;
        unsigned flags = DFCS_BUTTONCHECK;
        if (Checked) flags |= DFCS_CHECKED;
        // Grayed sets both the checked and three-state flags, which together draw the mixed mark.
        if (Grayed) flags |= DFCS_CHECKED | DFCS_BUTTON3STATE;
        if (Style == csFlat) flags |= DFCS_FLAT;
        if (!Enabled) flags |= DFCS_INACTIVE;
        DrawFrameControl(C, {x, y, x + size, y + size}, DFC_BUTTON, flags);
        break;
    }
    }
}

void TGridPaintPart::DrawRadioGroup(TCanvas& ACanvas, const TRect& R, bool Reverse, double Scale, TControlStyle Style,
                                   int ARow, int ACol, bool Selected, const TStringList* Items, bool Disabled,
                                   bool Across, int SelectedIndex, int Count)
{
    TCanvas& C = ACanvas;
    // 1.
    if (G.FParts->FControlLook->NoDisabledCheckRadioLook() || G.FParts->FControlLook->RadioAlwaysActive)
        Disabled = false;
    // With Reverse the rows of a vertical group go upward from R.Top.
    const int step = Reverse ? -1 : 1;
    C.SetBkMode(bkTransparent);
    // A count of zero or less draws nothing; the background mode is set to transparent before this
    // check.
    if (Count <= 0) return;
    // Unlike DrawCheck, only an active theme is required here.
    if (Style == csTheme && !IsThemeActive()) Style = csClassic;
    if (Style == csWinXP || Style == csNUV) EnsureGridBitmaps();
    // The bitmap styles draw their text one pixel lower than the frame-control styles.
    const bool bitmaps = Style == csWinXP || Style == csNUV || Style == csGlyph;
    // offset adds up the widths of the texts drawn so far in a horizontal group, so each later
    // button starts after the earlier captions.
    int offset = 0;
    const int S = G.FParts->FControlLook->RadioSize();
    const int H = C.TextHeight("gh");
    // The cell text is read once and compared with each item when SelectedIndex is -1.
    const std::string cellText = G.Cells(ACol, ARow);
    // 2.
    for (int i = 1; i <= Count; ++i) {
        std::string text;
        // Items may be shorter than Count. Buttons past the last item get no text and, in a
        // vertical group, are centred across R.
        const bool hasText = Items && i - 1 < Items->Count();
        if (hasText) {
            text = Items->Strings(i - 1);
            if (Selected && G.ShowSelection && G.SelectionTextColor != clNone) C.Font().SetColor(G.SelectionTextColor);
        }
        // SelectedIndex is zero-based; -1 picks the button by its text. With items "a", "b", "c",
        // cell text "b" and SelectedIndex -1, button 2 is on. Every item equal to the text is on,
        // and with no items -1 turns every button off.
        const bool on = i == SelectedIndex + 1 || (SelectedIndex == -1 && hasText && text == cellText);
        if (Style == csClassic || Style == csFlat) {
            // bs is the scaled button size. In a row each caption starts bs pixels right of its
            // button.
            const int bs = static_cast<int>(std::lround(Scale * S));
            int x = 0, y = 0;
            if (Across) {
                // x is the buttons before this one times S, plus the caption widths so far, plus
                // 2. With S 13 and a first caption 30 wide, button 2 starts at R.Left + 13 + 30 +
                // 2 = R.Left + 45.
                x = (i - 1) * S + offset + R.Left + 2;
                y = R.Top + (R.Bottom - R.Top - S) / 2;
                if (hasText) {
                    C.TextOut(x + bs, y - 2, text);
                    offset += C.TextWidth(text);
                }
            } else {
                // Vertical rows are H apart, H being the height of "gh", and step turns them
                // upward when reversed.
                y = R.Top + H * (i - 1) * step + 2;
                if (hasText) {
                    x = R.Left + 2;
                    C.TextOut(x + static_cast<int>(std::lround(Scale * (S + 4))), y - 2, text);
                } else {
                    x = R.Left + (R.Right - R.Left - bs) / 2;
                }
            }
            // Flat buttons are drawn at S + 2 without scaling; classic ones at the scaled size.
            const int size = Style == csFlat ? S + 2 : bs;
            unsigned flags = DFCS_BUTTONRADIO;
            if (Style == csFlat) flags |= DFCS_FLAT;
            if (Disabled) flags |= DFCS_INACTIVE;
            if (on) flags |= DFCS_CHECKED;
            {
                // Right to left the button goes to the mirror image of its
                // place, drawn as it is (as check boxes are).
                const TRect box = C.Mirrored({x, y, x + size, y + size});
                TOrientationOff off(C);
                DrawFrameControl(C, box, DFC_BUTTON, flags);
            }
            // Classic and flat buttons are finished here. The code below handles the 16-pixel
            // styles.
            continue;
        }
        // 16-pixel buttons
        int x = 0, y = 0;
        if (Across) {
            // The first button starts at R.Left + 2. Each later one is 16 further on, plus the
            // widths of the captions before it.
            x = offset + R.Left + 16 * i - 14;
            y = R.Top + (R.Bottom - R.Top - 16) / 2;
            if (hasText) {
                C.TextOut(x + 16, bitmaps ? y + 1 : y - 2, text);
                offset += C.TextWidth(text);
            }
        } else {
            // Rows are at least 16 pixels high so that 16-pixel buttons don't overlap with a small
            // font.
            const int lh = std::max(16, H);
            if (hasText) {
                x = R.Left + 2;
                y = R.Top + lh * (i - 1) * step + 2;
                if (bitmaps)
                    C.TextOut(R.Left + 18, y + 1, text);
                else
                    C.TextOut(R.Left + 20, y - 2, text);
            } else {
                x = R.Left + (R.Right - R.Left - 16) / 2;
                y = R.Top + lh * (i - 1) * step + 2;
            }
        }
        switch (Style) {
        case csVornal: {
            // A locked button is filled and marked like a locked Vornal
            // check box: shadow face, grey mark.
            C.Brush().SetColor(Disabled ? clBtnShadow : clBtnFace);
            C.Pen().SetColor(Disabled ? clBtnShadow : clBtnFace);
            // The Vornal radio button is a diamond inside a 16-pixel square, with corners at
            // (2,8), (8,2), (14,8) and (8,14) from its top left.
            C.Polygon({{x + 2, y + 8}, {x + 8, y + 2}, {x + 14, y + 8}, {x + 8, y + 14}});
            // An on button has grey upper edges and white lower ones, so it looks pressed in; an
            // off button is the reverse and looks raised.
            C.Pen().SetColor(on ? clGray : clWhite);
            C.MoveTo(x + 2, y + 8);
            C.LineTo(x + 8, y + 2);
            C.LineTo(x + 14, y + 8);
            C.Pen().SetColor(on ? clWhite : clGray);
            C.LineTo(x + 8, y + 14);
            C.LineTo(x + 2, y + 8);
            if (on) {
                const TColor mark = Disabled ? clGray : G.FParts->FControlLook->Color();
                C.Brush().SetColor(mark);
                C.Pen().SetColor(mark);
                C.Polygon({{x + 6, y + 8}, {x + 8, y + 6}, {x + 10, y + 8}, {x + 8, y + 10}});
            }
            break;
        }
        case csTheme: {
            // As for check boxes, adding 3 gives the disabled state of the same kind.
            int state = on ? RBS_CHECKEDNORMAL : RBS_UNCHECKEDNORMAL;
            if (Disabled) state += 3;
            HTHEME theme = OpenThemeData(nullptr, "button");
            const TRect box = C.Mirrored({x, y, x + 16, y + 16});
            TOrientationOff off(C);
            DrawThemeBackground(theme, C, BP_RADIOBUTTON, state, box);
            CloseThemeData(theme);
            break;
        }
        case csGlyph: {
            const TBitmap& b = on ? G.FParts->FControlLook->RadioOnGlyph() : G.FParts->FControlLook->RadioOffGlyph();
            if (!b.Empty()) C.DrawTransparent(x, y, b);
            break;
        }
        default: {
            const int base = Style == csWinXP ? 5 : 1;
            // The same numbering as the check images: WinXP from 5, NUV (and any style not handled
            // above) from 1, plus 0..3 for on or off and enabled or disabled.
            const int n = base + (on ? (Disabled ? 2 : 0) : (Disabled ? 3 : 1));
            TBitmap b;
            b.LoadFromResourceName("ESGRAD0" + std::to_string(n));
            C.DrawTransparent(x, y, b);
            break;
        }
        }
    }
}

// --- the graphic step of the painter ------------------------------------------------------------

void TGridPaintPart::PaintCellGraphic(TCellPaintRecord& P)
{
    TCellGraphic* g = P.Graphic;
    if (!g) return;
    TCanvas& C = *P.Canvas;
    TRect R = P.Rect;
    const int w = P.GraphicW, h = P.GraphicH;
    // te is the text width plus a 2-pixel gap, or 0 when the cell has no text.
    const int te = P.TextExtent > 0 ? P.TextExtent + 2 : 0;
    const TCellType type = g->CellType;

    // 1.
    if (type != ctNode && type != ctProgress && type != ctRangeIndicator && type != ctXPProgress) {
        // Every kind but nodes and the bar kinds moves each side by 1 - XYOffset. With XYOffset
        // (2,2), dx and dy are -1, so the rectangle shrinks by one pixel on every side; with
        // offset 0 it grows by one.
        const int dx = 1 - G.XYOffset.X, dy = 1 - G.XYOffset.Y;
        R = {R.Left - dx, R.Top - dy, R.Right + dx, R.Bottom + dy};
    }
    // 2. horizontal place
    int x1 = R.Left + 1, x2 = -1;
    // When centring or placing before the text would start left of R, the graphic starts one pixel
    // in.
    auto clampLeft = [&] {
        if (x1 < R.Left) x1 = R.Left + 1;
    };
    if (IsCheckKind(type)) {
        // These kinds sit left of the cell's text. Right-justified, they are placed against the
        // text rather than against the cell's right edge.
        const bool beside = type == ctCheckBox || type == ctRadioButton || type == ctTriStateCheckBox;
        switch (P.HA) {
        // With R.Right 200, te 52 and w 13, a check box beside right-justified text starts at 200
        // - 52 - 13 - 1 = 134.
        case TAlignment::taRightJustify: x1 = (beside ? R.Right - te : R.Right) - w - 1; break;
        case TAlignment::taCenter:
            // Centred with text, the box ends at the middle of the space left of the text. For R
            // 0..200, te 52 and w 13, that gives 148 / 2 - 13 = 61.
            if (beside && te >= 1)
                x1 = R.Left + std::max(0, R.Right - te - R.Left) / 2 - w;
            else
                x1 = R.Left + std::max(0, R.Right - w - R.Left) / 2;
            break;
        default: x1 = R.Left + 1; break;
        }
        clampLeft();
    } else {
        switch (g->CellHAlign) {
        case haLeft: x1 = R.Left + 1; break;
        case haRight:
            x2 = R.Right - 1;
            x1 = x2 - w;
            break;
        // A graphic as wide as the cell or wider is left aligned instead of centred.
        case haCenter: x1 = w < R.Right - R.Left ? R.Left + (R.Right - R.Left - w) / 2 : R.Left + 1; break;
        case haFull:
            x1 = R.Left;
            x2 = R.Right;
            break;
        case haBeforeText:
            // haBeforeText puts the graphic just before the text, following the text's own
            // alignment.
            if (P.HA == TAlignment::taRightJustify)
                x1 = R.Right - te - w;
            else if (P.HA == TAlignment::taCenter)
                x1 = R.Left + (R.Right - R.Left - te - w) / 2;
            else
                x1 = R.Left + 1;
            clampLeft();
            break;
        case haAfterText:
            // haAfterText puts the graphic after the text: at the right edge when right-justified,
            // te pixels in when left aligned.
            if (P.HA == TAlignment::taRightJustify) {
                x2 = R.Right - 1;
                x1 = x2 - w;
            } else if (P.HA == TAlignment::taCenter) {
                x1 = R.Left + te + (R.Right - R.Left - te - w) / 2;
                clampLeft();
            } else {
                x1 = R.Left + te;
            }
            break;
        }
    }
    // x2 was set only for the right and full cases; otherwise the graphic is w wide from x1.
    if (x2 < 0) x2 = x1 + w;
    // 3. vertical place
    TCellVAlign va = g->CellVAlign;
    // For check kinds the cell's own vertical alignment replaces the graphic's, but only when it
    // differs from the grid's default.
    if (IsCheckKind(type) && P.VA != G.VAlignment)
        va = P.VA == vtaTop ? vaTop : P.VA == vtaCenter ? vaCenter : vaBottom;
    int y1 = R.Top + 1, y2 = -1;
    switch (va) {
    case vaBottom:
        y2 = R.Bottom - 1;
        y1 = y2 - h;
        break;
    // Vertical centring, like horizontal, falls back to one pixel from the top when the graphic is
    // as tall as the cell.
    case vaCenter: y1 = h < R.Bottom - R.Top ? R.Top + (R.Bottom - R.Top - h) / 2 : R.Top + 1; break;
    // vaUnderText sits flush with the bottom edge, without the one-pixel margin of vaBottom.
    case vaUnderText:
        y1 = R.Bottom - h;
        y2 = R.Bottom;
        break;
    case vaFull:
        y1 = R.Top;
        y2 = R.Bottom;
        break;
    default: y1 = R.Top + 1; break;
    }
    if (y2 < 0) y2 = y1 + h;
    // GR is the graphic's own rectangle, used by the check kinds, pictures, buttons and value
    // graphics.
    TRect GR{x1, y1, x2, y2};

    // 4.
    bool enabled = true;
    // enabled is an in/out flag for CanEditCell; a cell that can't be edited shows a disabled
    // control.
    switch (type) {
    case ctBitmap:
        if (const auto* b = dynamic_cast<const TBitmap*>(g->CellBitmap)) {
            if (g->CellTransparent)
                C.DrawTransparent(x1, y1, *b);
            else
                C.Draw(x1, y1, *b);
        }
        break;
    case ctIcon:
        // An icon is drawn only when it is held as a bitmap.
        if (const auto* b = dynamic_cast<const TBitmap*>(g->CellIcon)) C.DrawTransparent(x1, y1, *b);
        break;
    case ctImageList:
        if (TCustomImageList* images = G.GetGridImages()) images->Draw(C, x1, y1, g->CellIndex);
        break;
    case ctCheckBox:
    case ctRowCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctTriStateCheckBox:
    case ctRadioButton: {
        G.CanEditCell(P.RCol, P.Row, enabled);
        const TControlStyle style = G.FParts->FControlLook->ControlStyle();
        if (type == ctCheckBox || type == ctRowCheckBox) {
            // CellAngle above 0 shows plain and tri-state check boxes as grayed.
            DrawCheck(C, GR, g->CellBoolean, cbUnchecked, false, style, g->CellAngle > 0, enabled);
        } else if (type == ctDataCheckBox || type == ctVirtCheckBox) {
            // A data or virtual check box is checked when the cell's text equals the column's
            // check-true string.
            const bool checked = G.Cells(P.RCol, P.Row) == G.GetCheckTrue(P.RCol, P.Row);
            DrawCheck(C, GR, checked, cbUnchecked, false, style, false, enabled);
        } else if (type == ctTriStateCheckBox) {
            DrawCheck(C, GR, false, g->CellCheckBoxState, true, style, g->CellAngle > 0, enabled);
        } else {
            // A single radio button is drawn as a group of one without items: SelectedIndex 0
            // turns it on and -1 leaves it off. It is shifted right by the horizontal cell offset.
            const int x = x1 + G.XYOffset.X;
            const int S = G.FParts->FControlLook->RadioSize();
            DrawRadioGroup(C, {x, y1, x + S, y1 + S}, false, 1, style, P.Row, P.RCol, false, nullptr, !enabled,
                           false, g->CellBoolean ? 0 : -1, 1);
        }
        break;
    }
    case ctRotated: {
        // cr, the cell rectangle inset by 2, clips the rotated text. origin is moved by
        // DrawRotatedText to the text's start point, and the orientation is given in tenths of a
        // degree.
        TRect cr = G.CellRect(P.DCol, P.Row);
        cr = {cr.Left + 2, cr.Top + 2, cr.Right - 2, cr.Bottom - 2};
        const std::string text = G.Cells(P.RCol, P.Row);
        TRect origin = G.CellRect(P.DCol, P.Row);
        C.SaveState();
        DrawRotatedText(origin, g->CellAngle, P.VA, P.HA, text);
        C.Font().SetOrientation(g->CellAngle * 10);
        C.SetBkMode(bkTransparent);
        C.IntersectClipRect(cr);
        C.TextOut(origin.Left, origin.Top, text);
        C.RestoreState();
        // A sort indicator is drawn only with at least one fixed row, for the sort column or a
        // column in the sort index list. A fixed column also needs the FixedCols setting, and a
        // later sort index (1 and up) needs IndexShow.
        if (IsSortIndicatorCell(P.RCol, P.Row) &&
            (G.FParts->FSortSettings->Column == P.RCol || G.FModel->FSortIndexes.FindIndex(P.RCol) >= 0) && G.FixedRows() >= 1 &&
            (P.RCol >= G.FixedCols() || G.FParts->FSortSettings->FixedCols) &&
            (G.FModel->FSortIndexes.FindIndex(P.RCol) < 1 || G.FParts->FSortSettings->IndexShow))
            DrawSortIndicator(C, P.RCol, GR.Top + 8, GR.Right - 10);
        break;
    }
    case ctDataImage: {
        TCustomImageList* images = G.GetGridImages();
        int v = 0;
        // The cell text is an integer added to CellIndex. Text "2" with CellIndex 3 draws image 5
        // if the list has at least six. A non-number or an index out of range draws nothing, and
        // the sum is taken in long long so it cannot overflow.
        if (images && TryStrToInt(Trim(G.Cells(P.RCol, P.Row)), v)) {
            const long long n = static_cast<long long>(v) + g->CellIndex;
            if (n >= 0 && n < images->Count()) images->Draw(C, x1, y1, static_cast<int>(n));
        }
        break;
    }
    case ctNode: PaintNodeGlyph(P, R); break;
    case ctRadio: {
        bool canEdit = true;
        G.CanEditCell(P.RCol, P.Row, canEdit);
        const auto* items = dynamic_cast<const TCellStrings*>(g->CellBitmap);
        // The radio group uses the whole cell rectangle, not GR. CellBoolean lays the buttons
        // across and CellIndex picks the one that is on.
        DrawRadioGroup(C, R, false, 1, G.FParts->FControlLook->ControlStyle(), P.Row, P.RCol,
                       P.State.Contains(gdSelected), items, !canEdit, g->CellBoolean, g->CellIndex,
                       items ? items->Count() : 0);
        break;
    }
    case ctImages: {
        TCustomImageList* images = G.GetGridImages();
        const auto* list = dynamic_cast<const TIntList*>(g->CellBitmap);
        if (images && list) {
            int x = x1, y = y1;
            // The images are drawn in list order, each one a full image width or height after the
            // last.
            for (int i = 0; i < list->Count(); ++i) {
                images->Draw(C, x, y, list->GetInteger(i));
                if (g->CellBoolean)
                    x += images->Width();
                else
                    y += images->Height();
            }
        }
        break;
    }
    case ctPicture:
        if (const auto* b = dynamic_cast<const TBitmap*>(g->CellBitmap)) {
            // A non-zero CellAngle stretches the picture over GR; otherwise it is drawn at its own
            // size from GR's top left.
            if (g->CellAngle != 0)
                C.StretchDraw(GR, *b);
            else if (g->CellTransparent)
                C.DrawTransparent(GR.Left, GR.Top, *b);
            else
                C.Draw(GR.Left, GR.Top, *b);
        }
        break;
    case ctFilePicture:
        if (const auto* f = dynamic_cast<const TFilePicture*>(g->CellBitmap)) f->DrawPicture(C, GR);
        break;
    case ctComment:
        if (G.FParts->FControlLook->CommentColor() != clNone) {
            const TColor c = g->CellAngle != static_cast<int>(clNone) ? static_cast<TColor>(g->CellIndex)
                                                                      : G.FParts->FControlLook->CommentColor();
            // The comment mark is a small triangle against the cell's top right corner, from X - 8
            // to X - 3 and 5 pixels deep. Afterwards the brush goes back to the grid colour.
            const int T = R.Top - G.XYOffset.Y + 1;
            const int X = R.Right + G.XYOffset.X;
            C.Brush().SetColor(c);
            C.Pen().SetColor(c);
            C.Polygon({{X - 8, T}, {X - 3, T}, {X - 3, T + 5}});
            C.Brush().SetColor(G.Color());
        }
        break;
    case ctButton:
    case ctBitButton:
    // Buttons get GR for their face and R for the expand button's corner square.
    case ctExpand: PaintCellButton(P, GR, R); break;
    case ctInterface:
        // A self-drawing object gets the cell rectangle widened one pixel left and up, plus the
        // grid itself.
        if (auto* i = dynamic_cast<IGridCellGraphic*>(g->CellBitmap))
            i->Draw(C, {P.Rect.Left - 1, P.Rect.Top - 1, P.Rect.Right, P.Rect.Bottom}, P.RCol, P.Row,
                    P.State.Contains(gdSelected), &G);
        break;
    // Progress bars, pies, range indicators, shapes and ratings are drawn from GR and the cell
    // rectangle.
    default: PaintValueGraphic(P, GR, R); break;
    }
}

// Node glyphs (+/- boxes, leaves, XP arrows, own glyphs) and the tree line
// through them.
void TGridPaintPart::PaintNodeGlyph(TCellPaintRecord& P, const TRect& R)
{
    TCanvas& C = *P.Canvas;
    TCellGraphic* g = P.Graphic;
    const int I = G.FParts->FCellNode->NodeIndent();
    const int indent = G.RowNodeIndent(P.Row);
    const int L0 = indent - I;
    const int xc = L0 + I / 2 + 2;
    const int height = R.Bottom - R.Top;
    const bool contracted = g->CellBoolean;
    // 1. tree lines
    if (G.FParts->FCellNode->ShowTree() && P.Row >= G.FixedRows()) {
        C.Pen().SetColor(G.FParts->FCellNode->TreeColor());
        C.Pen().SetWidth(1);
        const int ym = (R.Top + R.Bottom) / 2;
        // A line runs from the middle down to the bottom when the next row is indented. It is left
        // out when this row's node state is set and the next row is shallower.
        if (P.Row + 1 < G.RowCount()) {
            const int next = G.RowNodeIndent(P.Row + 1);
            if (next > 0 && !(G.GetNodeState(P.Row) && next < indent)) {
                C.MoveTo(xc, ym);
                C.LineTo(xc, R.Bottom);
            }
        }
        // A short stub from the top joins the line of the row above when that row is at the same
        // depth or deeper.
        if (P.Row > 0 && G.RowNodeIndent(P.Row - 1) >= indent) {
            C.MoveTo(xc, R.Top);
            C.LineTo(xc, R.Top + 6);
        }
    }
    // x is the glyph's left edge. It moves one pixel right in fixed columns under the soft, NUV,
    // XP and list-view looks when the grid isn't flat.
    int x = indent - I / 2 - 4;
    if (P.DCol < G.FixedCols() && !G.Flat &&
        (G.FParts->FLook == glSoft || G.FParts->FLook == glNUV || G.FParts->FLook == glXP || G.FParts->FLook == glListView))
        ++x;
    // 2. the glyph's background
    TColor bk = C.Brush().Color();
    // bk is the colour taken as transparent around the glyph bitmaps: the brush colour, or the
    // fixed or normal colour when the brush has none, or the selection colour for a selected row.
    if (bk == clNone) bk = G.FixedCols() > 0 ? G.FixedColor() : G.Color();
    if (G.ShowSelection &&
        ((P.State.Contains(gdSelected) && !G.FParts->FMouseActions->DisjunctRowSelect()) ||
         (G.FParts->FMouseActions->DisjunctRowSelect() && G.FModel->FRowFlags.Selected(P.SelRow) &&
          G.Options().Contains(goRowSelect) && P.DCol >= G.FixedCols())))
        bk = G.SelectionColor;
    // 3.
    EnsureGridBitmaps();
    const TNodeType type = G.FParts->FCellNode->NodeType();
    // box draws an 8 by 8 box centred vertically at x + 4. The flat box has a minus, plus a
    // vertical bar when contracted. The 3-D box looks raised when contracted and sunk when
    // expanded.
    auto box = [&](bool flat) {
        const int top = R.Top + std::max(0, height - 8) / 2;
        const TRect b{x + 4, top, x + 12, top + 8};
        if (flat) {
            C.Brush().SetColor(G.FParts->FCellNode->Color);
            C.Pen().SetColor(G.FParts->FCellNode->NodeColor);
            C.Rectangle(b);
            C.MoveTo(b.Left + 2, top + 4);
            C.LineTo(b.Left + 7, top + 4);
            if (contracted) {
                C.MoveTo(b.Left + 4, top + 2);
                C.LineTo(b.Left + 4, top + 7);
            }
        } else {
            C.Brush().SetColor(G.FParts->FCellNode->Color);
            C.FillRect(b);
            TRect e = b;
            DrawEdge(C, e, contracted ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT | BF_SOFT);
        }
    };
    switch (type) {
    case cnLeaf: {
        TBitmap b;
        b.LoadFromResourceName(contracted ? "ESGLEAFCLOSE" : "ESGLEAFOPEN");
        // The leaf bitmap is centred as if it were 12 pixels tall, and the XP arrow below as if it
        // were 10.
        DrawBitmapTransparent(C, b, bk, {x, R.Top + (height - 12) / 2, x + b.Width(), R.Bottom});
        break;
    }
    case cnXP: {
        TBitmap b;
        b.LoadFromResourceName(contracted ? "XPNODEC" : "XPNODEO");
        DrawBitmapTransparent(C, b, bk, {x + 4, R.Top + (height - 10) / 2, x + 4 + b.Width(), R.Bottom});
        break;
    }
    case cnGlyph:
        // Own glyphs are used only when both are set; otherwise a 3-D box is drawn.
        if (!G.FParts->FCellNode->ExpandGlyph().Empty() && !G.FParts->FCellNode->ContractGlyph().Empty()) {
            const TBitmap& b = contracted ? G.FParts->FCellNode->ContractGlyph() : G.FParts->FCellNode->ExpandGlyph();
            DrawBitmapTransparent(C, b, bk, {x, R.Top + (height - b.Height()) / 2, x + b.Width(), R.Bottom});
        } else {
            box(false);
        }
        break;
    case cn3D: {
        C.Brush().SetColor(G.FParts->FCellNode->Color);
        // cn3D first paints the whole rectangle as a raised face, then the box on it.
        C.FillRect(R);
        C.Pen().SetWidth(1);
        C.Pen().SetColor(clWhite);
        C.MoveTo(R.Left, R.Bottom - 1);
        C.LineTo(R.Left, R.Top);
        C.LineTo(R.Right - 1, R.Top);
        C.Pen().SetColor(clGray);
        C.LineTo(R.Right - 1, R.Bottom - 1);
        C.LineTo(R.Left, R.Bottom - 1);
        box(false);
        break;
    }
    case cnFlat: box(true); break;
    }
}

// Cell buttons, bitmap buttons and expand buttons.
void TGridPaintPart::PaintCellButton(TCellPaintRecord& P, TRect GR, const TRect& R)
{
    TCanvas& C = *P.Canvas;
    TCellGraphic* g = P.Graphic;
    // Just below, GR's offset from the cell's top left is packed into CellValue: the top offset in
    // the high 16 bits and the left offset in the low 16. A button 3 pixels in and 2 down stores
    // 0x20003, which is 131075.
    const TCellType type = g->CellType;
    // 1. where the button lies in its cell, for the mouse handling
    g->CellValue = static_cast<double>(((static_cast<unsigned>(GR.Top - P.Rect.Top) & 0xFFFFu) << 16) |
                                       (static_cast<unsigned>(GR.Left - P.Rect.Left) & 0xFFFFu));
    // 2.
    const std::string caption = g->CellText;
    // The canvas state is restored at the end, so the background, font and pen changes here stay
    // inside the button.
    C.SaveState();
    C.SetBkColor(clBtnFace);
    // 3.
    bool enabled = true;
    // Unless the disabled look is switched off, a cell that can't be edited shows a disabled
    // button.
    if (!G.FParts->FControlLook->NoDisabledButtonLook()) G.CanEditCell(P.RCol, P.Row, enabled);
    // Flat button looks come first, then themed or classic. A flat grid with its own tone colours
    // is owner drawn from FTones.
    int style = G.FParts->FControlLook->FlatButton() ? cpkFlat : (IsThemeActive() ? cpkThemed : cpkClassic);
    if (G.Flat && FTones.Background.BrushColor != clNone) style = cpkOwnerDrawn;
    // CellBoolean shows the button pressed. Otherwise it is hot when the hover cell matches this
    // display column and row.
    int state = g->CellBoolean ? cpsPressed
                               : (G.FParts->Input.FHoverButton.X == P.DCol && G.FParts->Input.FHoverButton.Y == P.Row ? cpsHot : cpsNormal);
    // Expand buttons never take the disabled state. Their face is a 13 by 13 square at R's top
    // right, whatever GR was.
    if (!enabled && type != ctExpand) state = cpsDisabled;
    // 4.
    if (type == ctExpand) GR = {R.Right - 13, R.Top, R.Right, R.Top + 13};
    // 5.
    DrawButtonFace(C, nullptr, GR, FTones, state, style);
    // A pressed button's glyph and caption move one pixel right and down.
    if (state == cpsPressed) GR = {GR.Left + 1, GR.Top + 1, GR.Right + 1, GR.Bottom + 1};
    // 6.
    if (type == ctBitButton)
        if (const auto* glyph = dynamic_cast<const TBitmap*>(g->CellBitmap); glyph && !glyph->Empty()) {
            // dx is the width left over beside the glyph. The glyph is centred vertically, or set
            // 3 pixels down when it is as tall as the button or taller.
            const int dx = (GR.Right - GR.Left) - glyph->Width();
            int dy = (GR.Bottom - GR.Top - glyph->Height()) / 2;
            if (GR.Bottom - GR.Top - glyph->Height() < 1) dy = 3;
            // With a caption, or when the glyph doesn't fit, the glyph sits 3 pixels in and the
            // caption starts 4 pixels after it. Without a caption the glyph is centred.
            if (!caption.empty() || dx < 1) {
                C.DrawTransparent(GR.Left + 3, GR.Top + dy, *glyph);
                GR.Left += glyph->Width() + 4;
            } else {
                C.DrawTransparent(GR.Left + dx / 2, GR.Top + dy, *glyph);
            }
        }
    // 7.
    GR.Left += 1;
    C.SetBkMode(bkTransparent);
    if (style == cpkOwnerDrawn) {
        // The tone is picked by state, so the state values are taken as 0..3 in the order normal,
        // hot, pressed, disabled.
        const TColorTone* tone[] = {&FTones.Background, &FTones.Hover, &FTones.Selected, &FTones.Disabled};
        C.Font().SetColor(tone[state]->TextColor);
    }
    // 8.
    if (type == ctExpand) {
        C.Pen().SetColor(clBlack);
        C.Pen().SetWidth(1);
        // The button counts as expanded only when CellVar holds true. A collapsed button shows a V
        // pointing down; an expanded one points up.
        const bool expanded = std::holds_alternative<bool>(g->CellVar) && std::get<bool>(g->CellVar);
        if (!expanded) {
            C.MoveTo(R.Right - 10, R.Top + 5);
            C.LineTo(R.Right - 7, R.Top + 8);
            C.LineTo(R.Right - 3, R.Top + 4);
        } else {
            C.MoveTo(R.Right - 10, R.Top + 8);
            C.LineTo(R.Right - 7, R.Top + 5);
            C.LineTo(R.Right - 3, R.Top + 9);
        }
    } else {
        unsigned flags = DT_CENTER | DT_END_ELLIPSIS;
        // A caption with a carriage return wraps over several lines. Any other caption is one
        // line, centred vertically and cut with an ellipsis.
        flags |= caption.find('\r') != std::string::npos ? DT_WORDBREAK : (DT_VCENTER | DT_SINGLELINE);
        DrawTextEx(C, caption, GR, flags);
    }
    C.RestoreState();
}

// Progress bars, pies, range indicators, shapes and ratings. A cell whose
// text is not a number shows the graphic of 0.
void TGridPaintPart::PaintValueGraphic(TCellPaintRecord& P, const TRect& GR, TRect R)
{
    TCellGraphic* g = P.Graphic;
    TCanvas& C = *P.Canvas;
    // A cell that doesn't read as a number throws, and the value is taken as 0.
    auto floatValue = [&] {
        try {
            return G.Floats(P.RCol, P.Row);
        } catch (const Exception&) {
            return 0.0;
        }
    };
    auto intValue = [&] {
        try {
            return G.Ints(P.RCol, P.Row);
        } catch (const Exception&) {
            return 0;
        }
    };
    const int mx = G.FParts->FControlLook->ProgressMarginX(), my = G.FParts->FControlLook->ProgressMarginY();
    switch (g->CellType) {
    case ctProgress: {
        const TControlStyle style = G.FParts->FControlLook->ControlStyle();
        HTHEME theme = nullptr;
        // The themed bar needs the WinXP or theme style, ProgressXP and an active theme. Otherwise
        // the plain bar is drawn.
        if ((style == csWinXP || style == csTheme) && G.FParts->FControlLook->ProgressXP() && IsThemeActive())
            theme = OpenThemeData(nullptr, "Progress");
        if (theme) {
            R = {R.Left + mx, R.Top + my, R.Right - mx, R.Bottom - my};
            DrawThemeBackground(theme, C, PP_BAR, 0, R);
            R = {R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2};
            TRect done = R;
            // The chunk covers the percent of the inner width: 40 with an inner width of 200 fills
            // 80 pixels. Nothing is drawn at 0.
            done.Right = R.Left + static_cast<int>(std::lround(LimitPercent(floatValue()) * R.Width() / 100.0));
            if (done.Right > done.Left) DrawThemeBackground(theme, C, PP_CHUNK, 1, done);
            CloseThemeData(theme);
        } else {
            R = {R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2};
            const TColor fill = g->CellBitmapColor, rest = g->CellIconColor;
            TColor fillText, restText;
            if (g->CellBoolean) {
                fillText = static_cast<TColor>(g->CellIndex);
                restText = static_cast<TColor>(g->CellAngle);
            } else {
                // Unless CellBoolean supplies them in CellIndex and CellAngle, the text colours
                // are the inverse of the bar colours in their low 24 bits: 0x0000FF gives
                // 0xFFFF00.
                fillText = (fill ^ 0xFFFFFF) & 0xFFFFFF;
                restText = (rest ^ 0xFFFFFF) & 0xFFFFFF;
            }
            DrawProgressBar(C, R, fill, false, G.FParts->FControlLook->ProgressBorderColor, g->CellText, g->CellErrLen,
                            g->CellErrFrom, my, mx, floatValue(), restText, rest, fillText);
        }
        break;
    }
    case ctProgressPie:
        // The pie is a fixed 20 by 20 square at GR's top left, with CellAngle passed to it.
        DrawProgressPie(C, {GR.Left, GR.Top, GR.Left + 20, GR.Top + 20}, g->CellBitmapColor, false, g->CellAngle);
        break;
    case ctRangeIndicator:
        R = {R.Left + mx, R.Top + my, R.Right - mx, R.Bottom - my};
        DrawRangeIndicator(C, R, intValue(), g->CellIconColor, g->CellBitmapColor, g->CellBoolean, g->CellIndex);
        break;
    case ctXPProgress: {
        R = {R.Left + mx, R.Top + my, R.Right - mx - 1, R.Bottom - my - 1};
        // The value is placed between CellErrFrom and CellErrLen as a percent: with a range of 10
        // to 60, a value of 35 gives |35 - 10| / 50 × 100 = 50. An empty range gives 0.
        const double span = double(g->CellErrLen) - double(g->CellErrFrom);
        int percent = 0;
        if (span != 0)
            percent = static_cast<int>(
                std::lround(LimitPercent(std::fabs(double(intValue()) - g->CellErrFrom) / span * 100.0)));
        const TGridProgressAppearance& pa = *G.FParts->FProgressAppearance;
        TProgressAppearance a;
        a.LevelColors = {pa.Level0Color(), pa.Level0ColorTo(), pa.Level1Color(), pa.Level1ColorTo(),
                         pa.Level2Color(), pa.Level2ColorTo(), pa.Level3Color(), pa.Level3ColorTo()};
        a.Level1Perc = pa.Level1Perc();
        a.Level2Perc = pa.Level2Perc();
        a.ShowBorder = pa.ShowBorder();
        a.BorderColor = pa.BorderColor();
        a.Stacked = pa.Stacked();
        a.ShowPercentage = pa.ShowPercentage();
        a.CompletionSmooth = pa.CompletionSmooth();
        a.ShowGradient = pa.ShowGradient();
        a.Font = &G.Font();
        a.FontColor = pa.CompleteFontColor();
        a.Steps = pa.Steps();
        // The unfilled part uses the appearance's colour, or the cell's current brush when that is
        // clNone.
        a.BackgroundColor = pa.UnCompleteColor() != clNone ? pa.UnCompleteColor() : C.Brush().Color();
        DrawAppearanceProgress(C, R, percent, a);
        break;
    }
    case ctShape:
        DrawCellShape(C, GR.Left, GR.Top, g->CellBitmapColor, static_cast<TColor>(g->CellIndex),
                      static_cast<TCellShape>(g->CellAngle), GR.Bottom - GR.Top - 1, GR.Right - GR.Left - 1);
        break;
    case ctRating: {
        // The value is rounded to a half, so 3.3 becomes 3.5. Star i is full when i + 1 ≤ v. A
        // value between i and i + 1 adds a half star over the empty one: 3.5 of 5 gives three full
        // stars, a half, and one empty.
        const double v = std::round(floatValue() * 2) / 2;
        const TColor full = static_cast<TColor>(g->CellIndex), empty = g->CellBitmapColor;
        for (int i = 0; i < g->CellAngle; ++i) {
            const int x = GR.Left + 18 * i;
            const TColor c = i + 1 > v ? empty : full;
            DrawCellShape(C, x, GR.Top, c, c, csStar, 16, 16);
            if (i < v && v < i + 1) DrawCellShape(C, x, GR.Top, full, full, csHalfStar, 16, 16);
        }
        break;
    }
    default: break;
    }
}

bool TExStringGrid::FireCanShowFixedDropDown(int ACol)
{
    bool allow = true;
    // A handler can clear allow; with no handler the drop-down may show.
    if (OnCanShowFixedDropDown) OnCanShowFixedDropDown(this, ACol, allow);
    return allow;
}

// --- rotated text --------------------------------------------------------------------------------

int PlaceRotatedText(TRect& Rect, TAlignment HAlign, TVAlignment VAlign, int A, int B, int C, int D, int Angle)
{
    // Angle is in degrees: up to 90 is quadrant 1, up to 180 is 2, up to 270 is 3, and above that
    // is 4.
    const int quadrant = Angle <= 90 ? 1 : Angle <= 180 ? 2 : Angle > 270 ? 4 : 3;
    int& L = Rect.Left;
    int& T = Rect.Top;
    const int Rt = Rect.Right, Bt = Rect.Bottom;
    // T refers to Rect.Top, so vc must be taken before any branch below changes the top.
    const int vc = (B + T + A - Bt) / 2; // the vertical centring term, taken with the old top
    switch (quadrant) {
    // Example for quadrant 1: rect 0..100 by 0..50, centred, top aligned, A 10, B 20, C 6, D 34
    // (40 by 12 text at 30°). L becomes 0 + (100 - 6 - 34) / 2 = 30 and T becomes 20, the rise of
    // the text above its start point.
    case 1:
        if (HAlign == TAlignment::taRightJustify)
            L = Rt - D - C;
        else if (HAlign == TAlignment::taCenter)
            L += (Rt - L - C - D) / 2;
        if (VAlign == vtaTop)
            T += B;
        else if (VAlign == vtaBottom)
            T = Bt - A;
        else
            T = T + B - vc;
        break;
    case 2:
        if (HAlign == TAlignment::taLeftJustify)
            L += D;
        else if (HAlign == TAlignment::taRightJustify)
            L = Rt - C;
        else
            L = Rt - (C + Rt - L - D) / 2;
        if (VAlign == vtaTop)
            T += A + B;
        else if (VAlign == vtaBottom)
            T = Bt;
        else
            T = T + A + B - vc;
        break;
    case 3:
        if (HAlign == TAlignment::taLeftJustify)
            L += C + D;
        else if (HAlign == TAlignment::taRightJustify)
            L = Rt;
        else
            L = Rt - (Rt - L - C - D) / 2;
        if (VAlign == vtaTop)
            T += A;
        else if (VAlign == vtaBottom)
            T = Bt - B;
        else
            T = T + A - vc;
        break;
    default:
        if (HAlign == TAlignment::taLeftJustify)
            L += C;
        else if (HAlign == TAlignment::taRightJustify)
            L = Rt - D;
        else
            L += (C + Rt - L - D) / 2;
        if (VAlign == vtaBottom)
            T = Bt - A - B;
        else if (VAlign == vtaCenter)
            T = T - vc;
        break;
    }
    return quadrant;
}

void TGridPaintPart::DrawRotatedText(TRect& Rect, int Angle, TVAlignment VAlign, TAlignment HAlign,
                                    const std::string& Text)
{
    // The text is measured with the grid canvas's font.
    const TSize e = G.Canvas()->TextExtent(Text);
    // The inset of 2 matches the clipping rectangle in PaintCellGraphic.
    Rect = {Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2};
    const double a = Angle * 3.14159265358979323846 / 180.0;
    // A and C are the vertical and horizontal parts of the text height, B and D those of its
    // width, so the turned text spans C + D across and A + B down. At 90°, 40 by 12 text gives A
    // 0, B 40, C 12, D 0: a box 12 wide and 40 tall.
    const int A = std::abs(static_cast<int>(std::trunc(e.cy * std::cos(a))));
    const int B = std::abs(static_cast<int>(std::trunc(e.cx * std::sin(a))));
    const int C = std::abs(static_cast<int>(std::trunc(e.cy * std::sin(a))));
    const int D = std::abs(static_cast<int>(std::trunc(e.cx * std::cos(a))));
    // Rect's left and top become the point where the turned text starts; the quadrant returned is
    // not needed here.
    PlaceRotatedText(Rect, HAlign, VAlign, A, B, C, D, Angle);
}

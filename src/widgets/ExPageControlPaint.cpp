// Painting of TExPageControl in its owner-drawn mode (TabBorder3D False)
// and of TExTabSheet's background.

#include "widgets/ExPageControl.h"

#include "platform/Themes.h"

#include <algorithm>
#include <cmath>

namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Steps solid bands from From to To (pen and brush alike): band i has the
// colour From + round(i * (To - From) / Steps) per channel and runs from
// round(i * d) to round(i * d) + round(d) + 1 along the direction, d being
// the extent / Steps; bands stay inside R.
void BandGradient(TCanvas& C, TColor From, TColor To, int Steps, const TRect& R, bool Horizontal)
{
    // An empty R paints nothing. The steps below rely on R having a positive extent, since d and
    // the band ends are taken from it.
    if (IsRectEmpty(R)) return;
    // Steps is kept at least 1 so the division into d and the per-channel ratio never divides by
    // zero.
    Steps = std::max(1, Steps);
    // ColorToRGB turns system colour constants into plain RGB values so that GetRValue, GetGValue
    // and GetBValue can split them into channels.
    const TColor f = ColorToRGB(From), t = ColorToRGB(To);
    const double d = (Horizontal ? R.Width() : R.Height()) / static_cast<double>(Steps);
    // Each channel is the start value plus a rounded share of the difference, clamped to 0..255.
    // Example with From red 0, To red 255 and 16 steps: band 8 gets 0 + round(8*255/16) =
    // round(127.5) = 128.
    auto channel = [&](int a, int b, int i) { return std::clamp(a + RoundEven(i * (b - a) / double(Steps)), 0, 255); };
    C.Brush().SetStyle(bsSolid);
    for (int i = 0; i < Steps; ++i) {
        const TColor c = RGB(channel(GetRValue(f), GetRValue(t), i), channel(GetGValue(f), GetGValue(t), i),
                             channel(GetBValue(f), GetBValue(t), i));
        C.Pen().SetColor(c);
        C.Brush().SetColor(c);
        const int a = RoundEven(i * d);
        // Each band is one pixel longer than its rounded step, so neighbouring bands overlap and
        // rounding leaves no gap. Example: height 100 with 16 steps gives d = 6.25; band 0 covers
        // 0..7 and band 1 covers 6..13. The min() keeps the last band inside R.
        const int b = a + RoundEven(d) + 1;
        if (Horizontal) C.FillRect(Rect(R.Left + a, R.Top, std::min(R.Left + b, R.Right), R.Bottom));
        else C.FillRect(Rect(R.Left, R.Top + a, R.Right, std::min(R.Top + b, R.Bottom)));
    }
}

// A solid fill, or a 16-band gradient when ToColor is set.
void FillTab(TCanvas& C, TColor Color, TColor ColorTo, TGradientDirection Dir, const TRect& R)
{
    // With only ColorTo set, the gradient runs from ColorTo to ColorTo, which is a solid ColorTo
    // fill.
    if (ColorTo != clNone) {
        BandGradient(C, Color == clNone ? ColorTo : Color, ColorTo, 16, R, Dir == gdHorizontal);
    } else if (Color != clNone) {
        // With neither colour set, nothing is painted and whatever lies below shows through.
        C.Brush().SetStyle(bsSolid);
        C.Brush().SetColor(Color);
        C.FillRect(R);
    }
}

// Part of a bitmap as a bitmap of its own.
TBitmap Part(const TBitmap& B, const TRect& R)
{
    // The work happens on a local TBitmap made from B, because B is const while reading it needs a
    // canvas.
    TBitmap src(B);
    TBitmap part(R.Width(), R.Height());
    part.Canvas().CopyRect(Rect(0, 0, R.Width(), R.Height()), src.Canvas(), R);
    part.Canvas().Flush();
    return part;
}

// The bitmap drawn along a tab in three slices (first half at the start,
// its two middle rows or columns stretched over the rest, second half at
// the end), its lower-left pixel's colour left out.
void DrawSlices(TCanvas& C, const TBitmap& B, const TRect& R, bool AlongVertical)
{
    if (B.Empty() || IsRectEmpty(R)) return;
    // The transparent key is the lower-left pixel of the whole bitmap, and every slice uses it.
    const TColor key = B.Pixel(0, B.Height() - 1);
    auto draw = [&](const TRect& src, const TRect& dst) {
        if (IsRectEmpty(src) || IsRectEmpty(dst)) return;
        TBitmap p = Part(B, src);
        p.SetTransparent(true);
        p.SetTransparentColor(key);
        C.StretchDraw(dst, p);
    };
    const int w = B.Width(), h = B.Height();
    if (AlongVertical) {
        // Example with bitmap height 20 and R height 50: half = 10 and rest = 30. Rows 0..10 go to
        // R.Top..+10, rows 9..11 are stretched over +10..+40, and rows 10..20 go to +40..+50. When
        // R is shorter than the bitmap, rest is 0, the middle slice is skipped and both halves are
        // drawn at full size.
        const int half = h / 2;
        const int rest = std::max(0, R.Height() - h);
        draw(Rect(0, 0, w, half), Rect(R.Left, R.Top, R.Left + w, R.Top + half));
        // The middle slice is the two rows around half. The max/min keep it inside a bitmap only
        // one row high.
        draw(Rect(0, std::max(0, half - 1), w, std::min(h, half + 1)),
             Rect(R.Left, R.Top + half, R.Left + w, R.Top + half + rest));
        draw(Rect(0, half, w, h), Rect(R.Left, R.Top + half + rest, R.Left + w, R.Top + half + rest + (h - half)));
    } else {
        // Tabs along the top or bottom use the same three-slice scheme on columns instead of rows.
        const int half = w / 2;
        const int rest = std::max(0, R.Width() - w);
        draw(Rect(0, 0, half, h), Rect(R.Left, R.Top, R.Left + half, R.Top + h));
        draw(Rect(std::max(0, half - 1), 0, std::min(w, half + 1), h),
             Rect(R.Left + half, R.Top, R.Left + half + rest, R.Top + h));
        draw(Rect(half, 0, w, h), Rect(R.Left + half + rest, R.Top, R.Left + half + rest + (w - half), R.Top + h));
    }
}

void Line(TCanvas& C, int x0, int y0, int x1, int y1)
{
    C.MoveTo(x0, y0);
    C.LineTo(x1, y1);
}

} // namespace

// --- TExTabSheet --------------------------------------------------------------------------------

void TExTabSheet::Paint()
{
    TCanvas& c = Canvas();
    const TRect r = Rect(0, 0, Width(), Height());
    // With ColorTo set, the whole sheet gets a top-to-bottom 64-band gradient; otherwise it is a
    // solid Color fill.
    if (FColorTo != clNone) {
        BandGradient(c, Color(), FColorTo, 64, r, false);
    } else {
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(Color());
        c.FillRect(r);
    }
}

// --- TExPageControl ------------------------------------------------------------------------------

void TExPageControl::Paint()
{
    // The tab control paints its own look first. With TabBorder3D that look is kept; otherwise it
    // is painted over.
    TCustomTabControl::Paint();
    if (FTabBorder3D) return;
    TCanvas& c = Canvas();
    // SaveState/RestoreState keep the pen, brush, font and clip changes of owner-drawn painting
    // from carrying over to later painting.
    c.SaveState();
    PaintOwnerDrawn(c);
    c.RestoreState();
}

void TExPageControl::PaintOwnerDrawn(TCanvas& C)
{
    const int W = Width(), H = Height();
    const TTabPosition pos = TabPosition();
    const TRect page = PageRect();
    // S is the page edge that faces the tab strip. Example: tabs on top with page.Top = 24 gives S
    // = 24, so the strip covers rows 0..24.
    const int S = pos == tpTop ? page.Top : pos == tpBottom ? page.Bottom : pos == tpLeft ? page.Left : page.Right;

    // 1. Background of the tabs and of the strip.
    C.Brush().SetStyle(bsSolid);
    // Every shown tab's own rectangle, grown by 2 pixels away from the page, is first filled in
    // the parent's colour (clBtnFace without a parent).
    C.Brush().SetColor(Parent() ? Parent()->Color() : clBtnFace);
    C.Font().Assign(Font());
    // farEnd is the largest Right of the tab rectangles, or the largest Bottom for tabs at the
    // left or right. It is used later to end the line that opens the page border under the tabs.
    int farEnd = 0; // the tabs' furthest extent along the strip
    for (TExTabSheet* p : FPages) {
        if (!p->FTabShowing) continue;
        TRect r = TabRect(p->TabIndex());
        switch (pos) {
        case tpTop: r.Top -= 2; break;
        case tpBottom: r.Bottom += 2; break;
        case tpLeft: r.Left -= 2; break;
        case tpRight: r.Right += 2; break;
        }
        C.FillRect(r);
        farEnd = std::max(farEnd, pos == tpLeft || pos == tpRight ? TabRect(p->TabIndex()).Bottom
                                                                   : TabRect(p->TabIndex()).Right);
    }
    // Next the strip, from the control's outer edge up to S across the full width or height, is
    // filled in TabBackGroundColor.
    C.Brush().SetColor(FTabBackGroundColor);
    switch (pos) {
    case tpTop: C.FillRect(Rect(0, 0, W, S)); break;
    case tpBottom: C.FillRect(Rect(0, S, W, H)); break;
    case tpLeft: C.FillRect(Rect(0, 0, S, H)); break;
    case tpRight: C.FillRect(Rect(S, 0, W, H)); break;
    }

    // 2. The page frame and the page border.
    TExTabSheet* active = FActivePage;
    // A frame is needed only when the active sheet looks different from the control: it has a
    // gradient, or its Color differs from the control's Color.
    const bool framed = active && (active->FColorTo != clNone || active->Color() != Color());
    if (framed) {
        C.SaveState();
        C.SetClipRect(page);
        TRect inner = page;
        InflateRect(inner, -4, -4);
        // Clipping to the page minus a 4-pixel inset limits the following fill to a 4-pixel ring
        // just inside the page edge.
        C.ExcludeClipRect(inner);
        // The gradient is computed over the whole control height; the clip keeps only the ring.
        if (active->FColorTo != clNone) BandGradient(C, active->Color(), active->FColorTo, 16, Rect(0, 0, W, H), false);
        else FillTab(C, active->Color(), clNone, gdVertical, page);
        C.RestoreState();
    }
    if (FTabSheet3D) {
        TRect r = page;
        DrawEdge(C, r, EDGE_RAISED, BF_RECT);
    } else {
        // The page border is drawn in TabSheetBorderColor: one line along S and the three other
        // sides set one pixel in from the right and bottom. The outermost right column and bottom
        // row are then redrawn in the control's Color.
        C.Pen().SetColor(FTabSheetBorderColor);
        switch (pos) {
        case tpLeft:
            Line(C, S, 0, S, H);
            Line(C, S, H - 2, W - 1, H - 2);
            Line(C, W - 2, 0, W - 2, H - 1);
            Line(C, S, 0, W - 1, 0);
            C.Pen().SetColor(Color());
            Line(C, S, H - 1, W, H - 1);
            Line(C, W - 1, 0, W - 1, H);
            break;
        case tpRight:
            Line(C, S - 1, 0, S - 1, H);
            Line(C, 0, H - 2, S, H - 2);
            Line(C, 0, 0, 0, H - 1);
            Line(C, 0, 0, S, 0);
            C.Pen().SetColor(Color());
            Line(C, 0, H - 1, S, H - 1);
            break;
        case tpTop:
            Line(C, 0, S, W, S);
            Line(C, W - 2, S, W - 2, H - 1);
            Line(C, 0, H - 2, W - 1, H - 2);
            Line(C, 0, S, 0, H - 1);
            C.Pen().SetColor(Color());
            Line(C, 0, H - 1, W, H - 1);
            Line(C, W - 1, S, W - 1, H);
            break;
        case tpBottom:
            Line(C, 0, S - 1, W, S - 1);
            Line(C, W - 2, 0, W - 2, S);
            Line(C, 0, 0, W - 1, 0);
            Line(C, 0, 0, 0, S);
            C.Pen().SetColor(Color());
            Line(C, W - 1, 0, W - 1, S);
            break;
        }
        if (FRoundEdges) {
            // The two corners next to the strip are cut by one pixel.
            C.Brush().SetColor(FTabBackGroundColor);
            auto dot = [&](int x, int y) { C.FillRect(Rect(x, y, x + 1, y + 1)); };
            switch (pos) {
            case tpTop: dot(0, S); dot(W - 2, S); break;
            case tpBottom: dot(0, S - 1); dot(W - 2, S - 1); break;
            case tpLeft: dot(S, 0); dot(S, H - 2); break;
            case tpRight: dot(S - 1, 0); dot(S - 1, H - 2); break;
            }
        }
        // Without a split line, a line in the page's colour is drawn over the border along S, from
        // 2 to the tabs' far end, so the tabs open into the page. Example: farEnd 180 and
        // TabOverlap 3 under tsClassic with a background bitmap gives an end of 185.
        if (!FTabSplitLine && farEnd > 0) {
            C.Pen().SetColor(framed ? active->Color() : Color());
            const int end = farEnd + FTabOverlap + (FTabStyle == tsClassic && !FTabBackGround.Empty() ? 2 : 0);
            switch (pos) {
            case tpLeft: Line(C, S, 2, S, end); break;
            case tpRight: Line(C, S - 1, 2, S - 1, end); break;
            case tpTop: Line(C, 2, S, end, S); break;
            case tpBottom: Line(C, 2, S - 1, end, S - 1); break;
            }
        }
    }

    // 3. The tabs from the last to the first; an active tab with a
    // background bitmap of its own goes last, over its neighbours.
    const bool activeLast = active && active->FTabShowing && !FTabBackGroundActive.Empty();
    // Tabs are painted from the last page to the first, so where tabs meet each earlier tab covers
    // its later neighbour.
    for (int i = PageCount() - 1; i >= 0; --i) {
        TExTabSheet* p = FPages[static_cast<size_t>(i)];
        if (!p->FTabShowing || (activeLast && p == active)) continue;
        PaintTab(C, p, p == active);
    }
    if (activeLast) PaintTab(C, active, true);

    // 4. Focus.
    if (FShowFocus && Focused() && active && active->FTabShowing) {
        // The focus rectangle sits 5 pixels inside the tab's sides and 3 inside its top and
        // bottom.
        TRect r = TabRect(active->TabIndex());
        r.Left += 5;
        r.Right -= 5;
        r.Top += 3;
        r.Bottom -= 3;
        C.DrawFocusRect(r);
    }
    // 5. Hover outline.
    if (FTabHoverBorder != clNone && FHoverTab >= 0 && FHoverTab < PageCount() &&
        FPages[static_cast<size_t>(FHoverTab)] != active && FPages[static_cast<size_t>(FHoverTab)]->FTabShowing) {
        // FrameRect outlines with the brush colour. Only a shown tab that is not the active one
        // gets the hover border.
        C.Brush().SetColor(FTabHoverBorder);
        C.FrameRect(PageTabRect(FHoverTab));
    }
}

void TExPageControl::PaintTab(TCanvas& C, TExTabSheet* Sheet, bool Active)
{
    const TTabPosition pos = TabPosition();
    const TRect page = PageRect();
    // native is the tab control's own rectangle. r may be stretched from it, but positions of the
    // outline details and the text are taken from native.
    const TRect native = TabRect(Sheet->TabIndex());
    // The active tab reaches into the page border, so that it joins the page.
    TRect r = native;
    // Example: tabs on top with page.Top = 24 gives r.Bottom = 25, so the active tab covers row
    // 24, where the page border runs.
    if (Active) {
        switch (pos) {
        case tpTop: r.Bottom = page.Top + 1; break;
        case tpBottom: r.Top = page.Bottom - 1; break;
        case tpLeft: r.Right = page.Left + 1; break;
        case tpRight: r.Left = page.Right - 1; break;
        }
    }
    const bool vertical = pos == tpLeft || pos == tpRight;
    const int pageIndex = Sheet->PageIndex();
    // Hover colouring applies only to an inactive tab, and only when a hover colour is set.
    const bool hovered = !Active && pageIndex == FHoverTab && FTabHoverColor != clNone;

    // Fill.
    const TBitmap& back = Active && !FTabBackGroundActive.Empty() ? FTabBackGroundActive : FTabBackGround;
    if (!back.Empty()) {
        DrawSlices(C, back, r, vertical);
    } else if (Active && FActiveColor != clNone) {
        FillTab(C, FActiveColor, FActiveColorTo, Sheet->FTabGradientDirection, r);
    } else if (hovered) {
        FillTab(C, FTabHoverColor, FTabHoverColorTo, Sheet->FHoverGradientDirection, r);
    } else {
        FillTab(C, Sheet->FTabColor, Sheet->FTabColorTo, Sheet->FTabGradientDirection, r);
    }

    // Outline.
    C.Pen().SetColor(FTabBorderColor);
    C.Brush().SetStyle(bsSolid);
    // L, T, R and B are the inclusive edge pixels of r.
    const int L = r.Left, T = r.Top, R = r.Right - 1, B = r.Bottom - 1;
    // The side facing the page is left open, so the active tab merges with the page.
    auto threeSides = [&] {
        switch (pos) {
        case tpTop: Line(C, L, B, L, T); Line(C, L, T, R, T); Line(C, R, T, R, B + 1); break;
        case tpBottom: Line(C, L, T, L, B); Line(C, L, B, R, B); Line(C, R, B, R, T - 1); break;
        case tpLeft: Line(C, R, T, L, T); Line(C, L, T, L, B); Line(C, L, B, R + 1, B); break;
        case tpRight: Line(C, L, T, R, T); Line(C, R, T, R, B); Line(C, R, B, L - 1, B); break;
        }
    };
    if (Active) {
        threeSides();
    } else if (FTabStyle == tsDotNet) {
        switch (pos) {
        case tpTop: Line(C, L, page.Top, R + 1, page.Top); break;
        case tpBottom: Line(C, L, page.Bottom - 1, R + 1, page.Bottom - 1); break;
        case tpLeft: Line(C, page.Left, T, page.Left, B + 1); break;
        case tpRight: Line(C, page.Right - 1, T, page.Right - 1, B + 1); break;
        }
        // Separator before the next tab, unless that one is the active tab.
        TExTabSheet* next = nullptr;
        // The next tab is the next page in page order whose tab is shown; it is nullptr after the
        // last shown tab.
        for (int i = pageIndex + 1; i < PageCount() && !next; ++i)
            if (FPages[static_cast<size_t>(i)]->FTabShowing) next = FPages[static_cast<size_t>(i)];
        const int stripEnd = vertical ? Height() : Width();
        // A tab counts as ending the strip when its far edge lies within 3 pixels of the control's
        // edge.
        const bool atEnd = (vertical ? native.Bottom : native.Right) >= stripEnd - 3;
        // The separator is a two-pixel line in ActiveColor just inside the tab's far edge. It is
        // drawn when the tab ends the strip or when the next tab is not the active one.
        if ((atEnd || next != FActivePage) && FActiveColor != clNone) {
            C.Pen().SetColor(FActiveColor);
            if (vertical) {
                Line(C, native.Left + 2, native.Bottom - 2, native.Right - 2, native.Bottom - 2);
                Line(C, native.Left + 2, native.Bottom - 3, native.Right - 2, native.Bottom - 3);
            } else {
                Line(C, native.Right - 2, native.Top + 2, native.Right - 2, native.Bottom - 2);
                Line(C, native.Right - 3, native.Top + 2, native.Right - 3, native.Bottom - 2);
            }
        }
    } else {
        // Classic: a full rectangle, a pixel longer toward the page unless
        // it ends within 5 pixels of the control's edge.
        TRect f = native;
        switch (pos) {
        // Example: Height 200 and a tab bottom of 24 makes the frame reach row 25, so it touches
        // the page border.
        case tpTop: if (f.Bottom < Height() - 5) ++f.Bottom; break;
        case tpBottom: if (f.Top > 5) --f.Top; break;
        case tpLeft: if (f.Right < Width() - 5) ++f.Right; break;
        case tpRight: if (f.Left > 5) --f.Left; break;
        }
        C.Brush().SetColor(FTabBorderColor);
        C.FrameRect(f);
    }

    // Close button, image, caption.
    if (Sheet->FShowClose) PaintCloseButton(C, Sheet, Active);
    const int lm = FTabMargin->LeftMargin(), tm = FTabMargin->TopMargin();
    // The active tab's contents sit LowerActive pixels (2 by default) further toward the page.
    const int lower = Active ? FLowerActive : 0;
    const bool backActive = !FTabBackGroundActive.Empty();
    int x = 0, y = 0;
    switch (pos) {
    case tpLeft:
        x = native.Left + 1 + lower + lm;
        // Text at the left runs upward from near the tab's bottom. 17 pixels are kept for a close
        // button, otherwise 4. Any active background bitmap moves the text by TabOverlap + 3, even
        // on inactive tabs.
        y = native.Bottom - (Sheet->FShowClose ? 17 : 4) - tm + (backActive ? FTabOverlap + 3 : 0);
        break;
    case tpRight:
        x = native.Right - 1 - lower + lm;
        y = native.Top + (Sheet->FShowClose ? 17 : 4) + tm;
        break;
    case tpTop:
    case tpBottom:
        x = native.Left + (Sheet->FShowClose ? 18 : 4) + lm;
        y = native.Top + 1 + lower + tm;
        break;
    }
    // On the left the image is drawn 14 pixels above the text start. On the right the text moves
    // down past the image. At the top or bottom the text moves right by the image width plus 2.
    if (FImages && Sheet->FImageIndex >= 0) {
        switch (pos) {
        case tpLeft: FImages->Draw(C, x, y - 14, Sheet->FImageIndex); break;
        case tpRight:
            FImages->Draw(C, x - FImages->Width(), y, Sheet->FImageIndex);
            y += FImages->Height() + 2;
            break;
        default:
            FImages->Draw(C, x, y, Sheet->FImageIndex);
            x += FImages->Width() + 2;
            break;
        }
    }
    TFont font;
    // ActiveFont is used for the active tab and for every tab when the tabs are at the bottom.
    const bool useActiveFont = pos == tpBottom || Active;
    font.Assign(useActiveFont ? FActiveFont : Font());
    // The sheet's TextColor overrides the font colour on side tabs and on tabs drawn with the
    // control's Font. A disabled tab is always grey.
    if (vertical || !useActiveFont) font.SetColor(Sheet->FTextColor);
    if (!Sheet->FTabEnable) font.SetColor(0x808080);
    // Orientation is in tenths of a degree: 900 turns the text to read bottom-up and 2700 to read
    // top-down.
    if (pos == tpLeft) font.SetOrientation(900);
    if (pos == tpRight) font.SetOrientation(2700);
    C.Font().Assign(font);
    // A clear brush keeps TextOut from painting a box over the tab fill; the brush goes back to
    // solid afterwards. The full Caption is drawn, not TabCaption.
    C.Brush().SetStyle(bsClear);
    C.TextOut(x, y, Sheet->FCaption);
    C.Brush().SetStyle(bsSolid);
}

void TExPageControl::PaintCloseButton(TCanvas& C, TExTabSheet* Sheet, bool Active)
{
    const TRect r = CloseButtonRect(Sheet, Active);
    // CloseButtonRect is empty for a tab that is not shown, so nothing is drawn for it.
    if (IsRectEmpty(r)) return;
    // The pressed and hot states show only on the active tab's button.
    const bool pressed = Active && FCloseButtonDown;
    const bool hot = Active && FHoverClosedButton && !pressed;
    if (!FCloseGlyph.Empty()) {
        // A close glyph is cut to at most 12x11 pixels from its top-left corner and drawn
        // transparent, the same for every state.
        TBitmap glyph = Part(FCloseGlyph, Rect(0, 0, std::min(12, FCloseGlyph.Width()), std::min(11, FCloseGlyph.Height())));
        glyph.SetTransparent(true);
        C.Draw(r.Left, r.Top, glyph);
        return;
    }
    // The drawn button is white (light grey when pressed) with a frame that is black when pressed
    // or hot and grey otherwise.
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(pressed ? 0xC0C0C0 : clWhite);
    C.FillRect(r);
    C.Brush().SetColor(pressed || hot ? clBlack : 0x808080);
    C.FrameRect(r);
    C.Pen().SetColor(hot ? 0x808080 : clBlack);
    // The two diagonals form the cross: black normally, grey when hot.
    Line(C, r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 2);
    Line(C, r.Right - 4, r.Top + 3, r.Left + 2, r.Bottom - 2);
}

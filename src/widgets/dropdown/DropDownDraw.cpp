/*
 * Free drawing and text helpers for the drop-down pop-ups: banded gradients, colour blending and
 * shifting, filled or framed backgrounds, an image with a caption, a glyph with a transparent
 * colour, and text measuring, fitting, HTML drawing and upper-casing. Each function takes the
 * canvas it draws on and keeps no state of its own. DrawBackgroundRect fills through DrawGradient,
 * and every colour computation rounds with RoundEven and clamps each channel to 0–255 with
 * Clamp255.
 */
#include "widgets/dropdown/DropDownDraw.h"

#include "widgets/grid_render/Html_Render.h"

#include "platform/DrawText.h"
#include "platform/ImgList.h"
#include "platform/services/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Nearest integer, ties to even.
int RoundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

int Clamp255(int v)
{
    return std::clamp(v, 0, 255);
}

} // namespace

// Direction true lays the bands out left to right, false top to bottom; Steps below 1 is treated
// as 1.
void DrawGradient(TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& Rect, bool Direction)
{
    TRect r = Rect;
    if (Steps < 1) Steps = 1;
    const TColor from = ColorToRGB(FromColor);
    const TColor to = ColorToRGB(ToColor);
    const int fr = GetRValue(from), fg = GetGValue(from), fb = GetBValue(from);
    const int dr = GetRValue(to) - fr, dg = GetGValue(to) - fg, db = GetBValue(to) - fb;

    // Pen and brush are set to the start colour before the empty-rect check, so even an empty rect
    // leaves the canvas in that colour.
    Canvas.Pen().SetColor(from);
    Canvas.Brush().SetColor(from);
    if (IsRectEmpty(r)) return;

    // Each band is drawn size + 1 wide, so the far edge is pulled in first. For example, a span of
    // 101 becomes 100; with 80 steps d = 1.25 and size = 1, and the last band starts at
    // RoundEven(98.75) = 99 and ends at Left + 101, the original edge.
    if (Direction)
        --r.Right;
    else
        --r.Bottom;
    const double d = (Direction ? r.Right - r.Left : r.Bottom - r.Top) / static_cast<double>(Steps);
    const int size = RoundEven(d);
    for (int n = 0; n < Steps; ++n) {
        // Band n takes n/Steps of the colour difference, so the last band stops short of ToColor.
        // For example, red going from 0 to 255 over 80 steps ends at RoundEven(79 * 255 / 80) =
        // 252.
        const TColor c = RGB(Clamp255(fr + RoundEven(n * dr / static_cast<double>(Steps))),
                             Clamp255(fg + RoundEven(n * dg / static_cast<double>(Steps))),
                             Clamp255(fb + RoundEven(n * db / static_cast<double>(Steps))));
        Canvas.Pen().SetColor(c);
        Canvas.Brush().SetColor(c);
        // Band starts are rounded from n * d while every width uses the same rounded size, and the
        // extra pixel overlaps the next band so no gap shows.
        const int start = RoundEven(n * d);
        if (Direction)
            Canvas.Rectangle(r.Left + start, r.Top, r.Left + start + size + 1, r.Bottom);
        else
            Canvas.Rectangle(r.Left, r.Top + start, r.Right, r.Top + start + size + 1);
    }
}

// Percent is the weight of ColorA. For example, at 25 with A's channel at 200 and B's at 0 the
// result is 50; 100 or more returns A unchanged and 0 or less returns B.
TColor BlendColor(TColor ColorA, TColor ColorB, int Percent)
{
    if (Percent >= 100) return ColorA;
    if (Percent <= 0) return ColorB;
    const TColor a = ColorToRGB(ColorA);
    const TColor b = ColorToRGB(ColorB);
    const double p = Percent / 100.0;
    auto mix = [p](int ca, int cb) { return Clamp255(RoundEven(p * ca + (1 - p) * cb)); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// A non-zero channel is scaled by (100 + delta) percent, capped at 100, so a positive delta never
// brightens it: 200 with -25 gives 150, and with +30 stays 200. A zero channel instead takes
// max(0, delta) directly, so 0 with +30 gives 30.
TColor ShiftColor(TColor Color, int DeltaR, int DeltaG, int DeltaB)
{
    const TColor c = ColorToRGB(Color);
    auto shift = [](int ch, int delta) {
        if (ch == 0) return Clamp255(std::max(0, delta));
        return Clamp255(RoundEven(ch * std::min(100, 100 + delta) / 100.0));
    };
    return RGB(shift(GetRValue(c), DeltaR), shift(GetGValue(c), DeltaG), shift(GetBValue(c), DeltaB));
}

void DrawBackgroundRect(TCanvas* Canvas, const TRect& Rect, TColor Color, TColor ColorTo, TColor BorderColor,
                        int BorderWidth, bool Vertical)
{
    if (!Canvas) return;
    if (ColorTo != clNone) {
        // The gradient uses 80 bands; Vertical stacks them top to bottom because it is passed on
        // as Direction false.
        DrawGradient(*Canvas, Color, ColorTo, 80, Rect, !Vertical);
    } else if (Color != clNone) {
        Canvas->Brush().SetColor(Color);
        Canvas->FillRect(Rect);
    }
    if (BorderColor != clNone && BorderWidth > 0) {
        // The brush is cleared so the frame leaves the fill visible; the pen width and brush style
        // stay as set on the canvas afterwards.
        Canvas->Brush().SetStyle(bsClear);
        Canvas->Pen().SetColor(BorderColor);
        Canvas->Pen().SetWidth(BorderWidth);
        Canvas->Rectangle(Rect);
    }
}

void DrawImageAndCaption(TCanvas* Canvas, const TRect& Rect, const std::string& Caption, TCustomImageList* Images,
                         int ImageIndex)
{
    if (!Canvas) return;
    TRect t = Rect;
    bool image = false;
    if (ImageIndex >= 0 && Images) {
        // The image sits 4 pixels from the left, centred vertically, and the caption area then
        // starts 8 pixels past the image width.
        Images->Draw(*Canvas, Rect.Left + 4, Rect.Top + (Rect.Height() - Images->Height()) / 2, ImageIndex);
        t.Left += Images->Width() + 8;
        image = true;
    }
    // An empty caption returns here, after any image has already been drawn.
    if (Caption.empty()) return;
    unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    // The caption is centred horizontally only when no image was drawn.
    if (!image) flags |= DT_CENTER;
    Canvas->Brush().SetStyle(bsClear);
    DrawText(*Canvas, Caption, t, flags);
}

void DrawTransparentGlyph(TCanvas& Canvas, const TBitmap& Glyph, TColor Color, const TRect& Rect)
{
    if (Glyph.Empty()) return;
    TBitmap tmp(Glyph.Width(), Glyph.Height());
    tmp.Canvas().Brush().SetColor(Color);
    const TRect area = ::Rect(0, 0, Rect.Width(), Rect.Height());
    // BrushCopy replaces the glyph's top-left pixel colour with the brush colour Color, over an
    // area the size of the target Rect.
    tmp.Canvas().BrushCopy(area, Glyph, area, Glyph.Pixel(0, 0));
    Canvas.CopyRect(Rect, tmp.Canvas(), area);
}

TSize GetTextExtent(TCanvas& Canvas, const std::string& Text)
{
    if (Text.empty()) return {0, 0};
    // DT_CALCRECT only measures: the 1000×500 rect is shrunk or grown to the single line's extent
    // and nothing is drawn.
    TRect r = Rect(0, 0, 1000, 500);
    DrawText(Canvas, Text, r, DT_CALCRECT | DT_SINGLELINE);
    return {r.Right - r.Left, r.Bottom - r.Top};
}

void FitTextWithEllipsis(TCanvas& Canvas, const std::string& Text, int MaxWidth, bool AddEllipsis,
                         std::string& Result)
{
    Result = Text;
    // A text that fits, including exactly MaxWidth, is returned whole.
    if (Canvas.TextWidth(Text) <= MaxWidth) return;
    // Where each character starts, so that a cut never splits one.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < Text.size(); i += static_cast<std::size_t>(Utf8CharLength(Text, i)))
        starts.push_back(i);
    // Tries prefixes from the longest downward, the first being the text minus its last character.
    // A prefix is accepted only when strictly narrower than MaxWidth; if none is, Result keeps the
    // full Text.
    for (std::size_t m = starts.size(); m-- > 0;) {
        std::string s = Text.substr(0, starts[m]);
        if (AddEllipsis) s += "...";
        if (Canvas.TextWidth(s) < MaxWidth) {
            Result = s;
            return;
        }
    }
}

void DrawHTMLCaption(TCanvas& Canvas, const std::string& Text, const TRect& Rect, TCustomImageList* Images,
                     bool MeasureOnly, void* OwnerWindow, TPoint& Size)
{
    // Size is reset first, so an empty text reports 0×0 without drawing.
    Size = TPoint{0, 0};
    if (Text.empty()) return;
    THTMLDrawArgs a;
    a.Images = Images;
    a.MeasureOnly = MeasureOnly;
    a.OwnerWindow = OwnerWindow;
    DrawHTMLText(Canvas, Text, Rect, a);
    Size = TPoint{a.ExtentWidth, a.ExtentHeight};
}

void UpperCaseUnless(const std::string& Text, bool KeepCase, std::string& Result)
{
    Result = KeepCase ? Text : AnsiUpperCase(Text);
}

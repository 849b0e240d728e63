// The analogue clock's drawing: the geometry of the dial, the dial itself
// (background, tick marks, numbers, AM/PM box) kept in a cache, and the
// hands and the centre point drawn over a copy of it.

#include "widgets/dropdown/ExWatch.h"

#include "widgets/GridDraw.h"
#include "widgets/dropdown/DropDownDraw.h"

#include "platform/WindowImage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// A rectangle with round corners of cx x cy as a region.
TRegion RoundRectRegion(const TRect& r, int cx, int cy)
{
    // The region is the union of a band inset cx/2 from the left and right edges at full height, a
    // band inset cy/2 from the top and bottom at full width, and four cx x cy ellipses in the
    // corners. With r = 0,0,100,60 and 20,20, the bands cover x 10..90 and y 10..50, and the
    // ellipses round off the four corners.
    TRegion rgn(Rect(r.Left + cx / 2, r.Top, r.Right - cx / 2, r.Bottom));
    rgn = rgn.United(TRegion(Rect(r.Left, r.Top + cy / 2, r.Right, r.Bottom - cy / 2)));
    rgn = rgn.United(TRegion::Ellipse(Rect(r.Left, r.Top, r.Left + cx, r.Top + cy)));
    rgn = rgn.United(TRegion::Ellipse(Rect(r.Right - cx, r.Top, r.Right, r.Top + cy)));
    rgn = rgn.United(TRegion::Ellipse(Rect(r.Left, r.Bottom - cy, r.Left + cx, r.Bottom)));
    return rgn.United(TRegion::Ellipse(Rect(r.Right - cx, r.Bottom - cy, r.Right, r.Bottom)));
}

void Line(TCanvas& C, TPoint A, TPoint B)
{
    C.MoveTo(A.X, A.Y);
    C.LineTo(B.X, B.Y);
}

TPoint Moved(TPoint P, int dx, int dy) { return {P.X + dx, P.Y + dy}; }

// The width and height of "AM" in the font.
TSize AMExtent(const TFont& Font)
{
    // The 1x1 bitmap only supplies a canvas that carries the font for measuring. The AM/PM box is
    // sized from "AM", and "PM" is later centred inside it by its own extent.
    TBitmap b(1, 1);
    b.Canvas().Font().Assign(Font);
    return GetTextExtent(b.Canvas(), "AM");
}

} // namespace

// --- geometry ----------------------------------------------------------------------------

TRect TExWatch::DialRect() const
{
    // The dial is a square of side D centred in the client. When a size is set, it is capped by
    // the width and the height; otherwise D is the shorter side less 20. For a 200x150 client with
    // no size set, D = 130, l = 35, t = 10, giving Rect(35,10,165,140). Clamping D at 0 keeps a
    // tiny client from producing a negative rectangle.
    const int W = ClientWidth(), H = ClientHeight();
    int D = FAppearance.Size() > 0 ? std::min({FAppearance.Size(), W, H}) : std::min(W, H) - 20;
    D = std::max(D, 0);
    const int l = (W - D) / 2, t = (H - D) / 2;
    return Rect(l, t, l + D, t + D);
}

TPoint TExWatch::Center() const
{
    // Derived from DialRect on every call, so it follows resizes without any stored state.
    const TRect d = DialRect();
    return {(d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2};
}

int TExWatch::Radius() const
{
    const TRect d = DialRect();
    // Integer halving: a side of 131 gives a radius of 65.
    return (d.Right - d.Left) / 2;
}

TPoint TExWatch::PointAt(double Angle, double Distance) const
{
    const TPoint c = Center();
    // Angles are degrees clockwise from 12 o'clock. X uses sin and Y uses minus cos because screen
    // Y grows downward. With the centre at (100,75) and a distance of 50, angle 0 gives (100,25)
    // and angle 90 gives (150,75).
    const double a = Angle * Pi / 180.0;
    return {RoundEven(c.X + Distance * std::sin(a)), RoundEven(c.Y - Distance * std::cos(a))};
}

TRect TExWatch::AMPMRect() const
{
    // A -1 rectangle stands for "no box" when AM/PM is hidden.
    if (!FShowAMPM) return Rect(-1, -1, -1, -1);
    const TSize s = AMExtent(FAppearance.AMPMFont());
    const TPoint c = Center();
    // The box is 8 px wider than "AM", as tall as the text and centred horizontally. Its top sits
    // a third of (radius - height) below the centre, so a radius of 65 and a height of 13 put the
    // top at c.Y + 17.
    const int w = s.cx + 8, h = s.cy;
    const int left = c.X - w / 2;
    const int top = c.Y + RoundEven((Radius() - h) / 3.0);
    return Rect(left, top, left + w, top + h);
}

int TExWatch::MinuteAt(int X, int Y) const
{
    const TPoint c = Center();
    // Clamping dx and dy to at least 1 avoids dividing by zero. atan(dy/dx) is the angle from the
    // horizontal (0..90 degrees); divided by 6 it becomes 0..15 minutes, and the quadrant then
    // picks the base and the sign.
    const int dx = std::max(1, std::abs(c.X - X));
    const int dy = std::max(1, std::abs(c.Y - Y));
    const int t = RoundEven(std::atan(double(dy) / dx) * 180.0 / Pi / 6.0);
    int m;
    // Straight above the centre: dx = 1, dy = 50, atan(50) is about 88.9 degrees, so t = 15. The
    // upper-left branch is taken and m = 60, which the range check below maps to 0.
    if (X >= c.X && Y >= c.Y)
        m = 15 + t;
    else if (X <= c.X && Y >= c.Y)
        m = 45 - t;
    else if (X <= c.X)
        m = 45 + t;
    else
        m = 15 - t;
    // Values outside 0..59, such as the 60 reached straight up, become 0.
    return m < 0 || m > 59 ? 0 : m;
}

int TExWatch::HourAt(int X, int Y) const
{
    // The minute is divided by 5 and rounded, then taken modulo 12, so minute 58 gives 11.6, then
    // 12, then 0. FAM picks 0..11; otherwise 12 is added to give 12..23.
    const int h = RoundEven(MinuteAt(X, Y) / 5.0) % 12;
    return FAM ? h : h + 12;
}

// --- painting ----------------------------------------------------------------------------

void TExWatch::Paint()
{
    // In auto mode the AM flag follows the time shown.
    if (FSettings.Auto()) {
        int h = 0, m = 0, s = 0, ms = 0;
        DecodeTime(DisplayedTime(), h, m, s, ms);
        // The AM/PM text is part of the cached dial, so a change of half-day invalidates the
        // cache.
        if (FAM != (h < 12)) {
            FAM = h < 12;
            FCacheValid = false;
        }
    }
    // The cache also becomes stale when the client size no longer matches the bitmap. Only the
    // static dial is cached; the hands are drawn fresh on every paint over the copied cache.
    if (!FCacheValid || FCache.Width() != ClientWidth() || FCache.Height() != ClientHeight()) BuildCache();
    TCanvas& c = Canvas();
    c.Draw(0, 0, FCache);
    // A non-negative FSlideStep means an AM/PM slide is running. It is drawn after the cache so it
    // covers the static box, and before the hands so they stay on top.
    if (FSlideStep >= 0) DrawAMPMSlide(c);
    DrawHands(c);
    DrawCenterPoint(c);
}

void TExWatch::BuildCache()
{
    // The 1x1 minimum gives a zero-sized client a bitmap anyway. The layers are painted bottom-up:
    // fill, parent background, dial, marks, numbers, box.
    FCache.SetSize(std::max(ClientWidth(), 1), std::max(ClientHeight(), 1));
    TCanvas& c = FCache.Canvas();
    c.Brush().SetColor(Color());
    c.FillRect(Rect(0, 0, FCache.Width(), FCache.Height()));
    PaintParentBackground(*this, c);
    DrawBackground(c);
    DrawTickMarks(c);
    DrawNumbers(c);
    DrawAMPMBox(c);
    c.Flush();
    FCacheValid = true;
}

void TExWatch::DrawBackground(TCanvas& C)
{
    const TWatchAppearance& A = FAppearance;
    const TRect client = Rect(0, 0, ClientWidth(), ClientHeight());
    const TRect dial = DialRect();
    // A circle fills only the dial square; the other shapes fill the whole client.
    const TRect area = A.Shape() == wsCircle ? dial : client;
    C.SaveState();
    // The clip region is 1 px larger on the left and top and 2 px larger on the right and bottom
    // than the shape, so the parent background stays outside it. wsRect sets no clip.
    if (A.Shape() == wsCircle)
        C.SetClipRegion(TRegion::Ellipse(Rect(dial.Left - 1, dial.Top - 1, dial.Right + 2, dial.Bottom + 2)));
    else if (A.Shape() == wsRoundRect)
        C.SetClipRegion(RoundRectRegion(Rect(client.Left - 1, client.Top - 1, client.Right + 2, client.Bottom + 2), 20, 20));
    // Two colours draw a gradient (radial for wgRadial), one colour draws a solid fill, and none
    // leaves the parent background showing.
    if (A.BackgroundColor() != clNone && A.BackgroundColorTo() != clNone) {
        DrawGradient(C, A.BackgroundColor(), A.BackgroundColorTo(), 80, area, A.BackgroundGradient() == wgRadial);
    } else if (A.BackgroundColor() != clNone) {
        C.Brush().SetColor(A.BackgroundColor());
        C.FillRect(area);
    }
    if (A.BorderColor() != clNone && A.BorderWidth() > 0) {
        C.Pen().SetColor(A.BorderColor());
        C.Pen().SetWidth(A.BorderWidth());
        // A clear brush makes the border draw only an outline over the fill.
        C.Brush().SetStyle(bsClear);
        if (A.Shape() == wsCircle)
            C.Ellipse(dial);
        else if (A.Shape() == wsRect)
            C.Rectangle(client);
        else
            C.RoundRect(client.Left, client.Top, client.Right, client.Bottom, 20, 20);
    }
    // Restoring drops the clip, so the picture is drawn at the client origin unclipped.
    C.RestoreState();
    if (!A.Picture().Empty()) {
        TBitmap pic = A.Picture();
        pic.SetTransparent(true);
        pic.SetTransparentMode(tmAuto);
        C.Draw(0, 0, pic);
    }
}

void TExWatch::DrawTickMarks(TCanvas& C)
{
    const TWatchAppearance& A = FAppearance;
    if (A.TickMarks() == tmNone) return;
    // Ro is the radius inset by half the border width (integer halving). Ri uses the explicit
    // hour-mark length, or 90% of Ro when that length is 0. With radius 65 and border 2, Ro = 64
    // and Ri = 57.6.
    const double Ro = Radius() - A.BorderWidth() / 2;
    const double Ri = A.HourMarkLength() != 0 ? Ro - A.HourMarkLength() : 0.9 * Ro;
    C.Pen().SetColor(A.HourColor());
    C.Pen().SetWidth(A.HourMarkWidth());
    for (int hour = 0; hour < 12; ++hour) {
        const double angle = 30.0 * hour;
        const TPoint from = PointAt(angle, Ri), to = PointAt(angle, Ro);
        // Hours 0, 3, 6 and 9 are drawn for every tick style except tmNone; the other eight only
        // for tmAll or tmHours.
        if (hour % 3 == 0) {
            if (A.HourMarkStyle() == hmsQuartDblLine) {
                // 12 and 6 o'clock side by side, 3 and 9 one above the other.
                const int dx = hour % 6 == 0 ? 2 : 0, dy = hour % 6 == 0 ? 0 : 2;
                Line(C, Moved(from, -dx, -dy), Moved(to, -dx, -dy));
                Line(C, Moved(from, dx, dy), Moved(to, dx, dy));
            } else {
                Line(C, from, to);
            }
        } else if (A.TickMarks() == tmAll || A.TickMarks() == tmHours) {
            Line(C, from, to);
        }
    }
    // Minute marks appear only with tmAll. Every multiple of 5 is skipped because the hour marks
    // occupy it, and the default length is 5% of Ro.
    if (A.TickMarks() != tmAll) return;
    const double Rm = A.MinuteMarkLength() != 0 ? Ro - A.MinuteMarkLength() : 0.95 * Ro;
    C.Pen().SetColor(A.MinuteColor());
    C.Pen().SetWidth(A.MinuteMarkWidth());
    for (int minute = 0; minute < 60; ++minute)
        if (minute % 5 != 0) Line(C, PointAt(6.0 * minute, Rm), PointAt(6.0 * minute, Ro));
}

void TExWatch::DrawNumbers(TCanvas& C)
{
    const TWatchAppearance& A = FAppearance;
    // No numbers are drawn for tmNone or tmHours.
    if (!FShowNumbers || A.TickMarks() == tmNone || A.TickMarks() == tmHours) return;
    const int Ro = Radius() - A.BorderWidth() / 2;
    // L is the hour-mark length, or the default mark length rounded plus 2 when unset. Numbers are
    // centred at radius Rn - k + L/2. For Ro = 64, L = RoundEven(6.4) + 2 = 8, Rn = 46, so the
    // numbers sit at a radius of 50.
    const int L = A.HourMarkLength() != 0 ? A.HourMarkLength() : RoundEven(Ro - 0.9 * Ro) + 2;
    const int Rn = Ro - 2 * L - 2;
    C.Font().Assign(A.HourFont());
    C.SetBkMode(bkTransparent);
    for (int n = 1; n <= 12; ++n) {
        // tmQuartHours shows only 3, 6, 9 and 12.
        if (A.TickMarks() == tmQuartHours && n % 3 != 0) continue;
        const std::string text = std::to_string(n);
        const TSize s = GetTextExtent(C, text);
        // 10 and 11 are pulled toward the centre by 20% and 15% of the text height respectively.
        const int k = n == 10 ? RoundEven(0.2 * s.cy) : n == 11 ? RoundEven(0.15 * s.cy) : 0;
        const TPoint p = Moved(PointAt(30.0 * n, Rn - k + L / 2), 1, 1);
        // The +1 shift above and the -1 here leave the text centred on the computed point.
        C.TextOut(p.X - s.cx / 2 - 1, p.Y - s.cy / 2 - 1, text);
    }
}

void TExWatch::DrawAMPMBox(TCanvas& C)
{
    if (!FShowAMPM) return;
    const TWatchAppearance& A = FAppearance;
    const TRect box = AMPMRect();
    // The frame is drawn only when a fill or a border colour is set. A missing fill gives a clear
    // brush and a missing border a clear pen, so only the other part shows.
    if (A.AMPMColor() != clNone || A.AMPMBorderColor() != clNone) {
        if (A.AMPMColor() != clNone)
            C.Brush().SetColor(A.AMPMColor());
        else
            C.Brush().SetStyle(bsClear);
        if (A.AMPMBorderColor() != clNone) {
            C.Pen().SetColor(A.AMPMBorderColor());
            C.Pen().SetWidth(1);
            C.Pen().SetStyle(psSolid);
        } else {
            C.Pen().SetStyle(psClear);
        }
        if (A.AMPMFrame() == apRect)
            C.Rectangle(box);
        else
            C.RoundRect(box.Left, box.Top, box.Right, box.Bottom, 5, 5);
        // The pen is reset to solid so later drawing is not left with a clear pen.
        C.Pen().SetStyle(psSolid);
    }
    C.Font().Assign(A.AMPMFont());
    C.SetBkMode(bkTransparent);
    const std::string text = FAM ? "AM" : "PM";
    const TSize s = GetTextExtent(C, text);
    C.TextOut(box.Left + (box.Right - box.Left - s.cx) / 2, box.Top + (box.Bottom - box.Top - s.cy) / 2, text);
}

void TExWatch::DrawAMPMSlide(TCanvas& C)
{
    TRect box = AMPMRect();
    // The strip stacks two labels, each half its height. A window h rows tall at the given offset
    // is copied 1 px inside the box.
    const int h = FSlideStrip.Height() / 2, w = FSlideStrip.Width();
    if (h <= 0) return;
    // The window over the strip moves from "AM" down to "PM" or back up.
    const int offset = FSlideToPM ? FSlideStep : h - FSlideStep;
    TBitmap frame(w, h);
    frame.Canvas().Draw(0, -offset, FSlideStrip);
    C.Draw(box.Left + 1, box.Top + 1, frame);
    // The border is redrawn over the copied frame with a clear brush.
    if (FAppearance.AMPMBorderColor() != clNone) {
        C.Pen().SetColor(FAppearance.AMPMBorderColor());
        C.Pen().SetWidth(1);
        C.Brush().SetStyle(bsClear);
        if (FAppearance.AMPMFrame() == apRect)
            C.Rectangle(box);
        else
            C.RoundRect(box.Left, box.Top, box.Right, box.Bottom, 5, 5);
    }
}

void TExWatch::DrawHands(TCanvas& C)
{
    const TWatchAppearance& A = FAppearance;
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(DisplayedTime(), h, m, s, ms);
    const double R = Radius();
    // The hour hand moves 30 degrees per hour plus half a degree per minute: 3:30 gives 105
    // degrees, and the minute hand is at 180.
    const double hourAngle = 30.0 * (h % 12) + m / 2.0, minuteAngle = 6.0 * m;
    auto line = [&](double angle, double back, double length, TColor color, int width, int dx, int dy) {
        C.Pen().SetColor(color);
        C.Pen().SetWidth(width);
        // Each line runs from a tail `back * R` behind the centre (angle + 180) to a tip at
        // `length * R`. Both ends are shifted by dx and dy for shadows.
        Line(C, Moved(PointAt(angle + 180.0, back * R), dx, dy), Moved(PointAt(angle, length * R), dx, dy));
    };
    // A pointer: tail, side, tip, other side.
    auto pointer = [&](double angle, double length, TColor color, int dx, int dy) {
        // The pointer is a filled quadrilateral: a tail 0.1R behind the centre, sides 0.05R out at
        // ±90 degrees, and the tip at length times R.
        std::vector<TPoint> pts{PointAt(angle + 180.0, 0.1 * R), PointAt(angle - 90.0, 0.05 * R),
                                PointAt(angle, length * R), PointAt(angle + 90.0, 0.05 * R)};
        for (TPoint& p : pts) p = Moved(p, dx, dy);
        C.Pen().SetColor(color);
        C.Pen().SetWidth(1);
        C.Brush().SetColor(color);
        C.Polygon(pts);
    };
    // Shadows are offset (1,3) and drawn first so the pointers cover them. The hour hand comes
    // before the minute hand, so the minute hand ends up on top.
    if (A.PointerStyle() == psPointer) {
        if (A.HourPointerShadow() != clNone) pointer(hourAngle, 0.5, A.HourPointerShadow(), 1, 3);
        pointer(hourAngle, 0.5, A.HourPointer(), 0, 0);
        if (A.MinutePointerShadow() != clNone) pointer(minuteAngle, 0.7, A.MinutePointerShadow(), 1, 3);
        pointer(minuteAngle, 0.7, A.MinutePointer(), 0, 0);
    } else {
        // psShortLine and psLineArrow draw as lines too.
        if (A.HourPointerShadow() != clNone)
            line(hourAngle, 0.1, 0.46, A.HourPointerShadow(), A.HourPointerSize(), -1, 3);
        if (A.MinutePointerShadow() != clNone)
            line(minuteAngle, 0.1, 0.65, A.MinutePointerShadow(), A.MinutePointerSize(), 0, 3);
        // The line shadows above are shorter than the hands (0.46 and 0.65 of R against 0.5 and
        // 0.7) and offset 3 px down.
        line(hourAngle, 0.1, 0.5, A.HourPointer(), A.HourPointerSize(), 0, 0);
        line(minuteAngle, 0.1, 0.7, A.MinutePointer(), A.MinutePointerSize(), 0, 0);
    }
    // The second hand is drawn last, only in auto mode with seconds on: 6 degrees per second, a
    // 0.2R tail and a 0.9R tip.
    if (FSettings.Auto() && FSettings.Second())
        line(6.0 * s, 0.2, 0.9, A.SecondPointer(), A.SecondPointerSize(), 0, 0);
}

void TExWatch::DrawCenterPoint(TCanvas& C)
{
    const TWatchAppearance& A = FAppearance;
    const int S = A.CenterPointSize();
    if (S == 0) return;
    const TPoint c = Center();
    auto circle = [&](int size, TColor color, int penWidth, bool fill) {
        // Each circle is a size x size square's ellipse centred on the centre point.
        const int l = RoundEven(c.X - size / 2.0), t = RoundEven(c.Y - size / 2.0);
        C.Pen().SetColor(color);
        C.Pen().SetWidth(penWidth);
        if (fill)
            C.Brush().SetColor(color);
        else
            C.Brush().SetStyle(bsClear);
        C.Ellipse(l, t, l + size, t + size);
    };
    if (A.CenterPointColor() != clNone) circle(S, A.CenterPointColor(), 1, true);
    // The layers are fill, then an outer ring with a pen of 20% of S, then an inner ring on a
    // circle smaller by that width with a pen of 10% of S. With S = 10: V = 2, the inner circle is
    // 8 across and its pen is 1.
    const int V = A.CenterPointOuterBorderColor() != clNone ? RoundEven(0.2 * S) : 0;
    if (A.CenterPointOuterBorderColor() != clNone) circle(S, A.CenterPointOuterBorderColor(), V, false);
    if (A.CenterPointBorderColor() != clNone) circle(S - V, A.CenterPointBorderColor(), RoundEven(0.1 * S), false);
}

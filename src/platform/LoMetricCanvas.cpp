/*
 * Draws onto an ordinary device canvas in logical units of 0.1 mm (254 per inch), with y growing
 * upward from an origin. TLoMetricCanvas keeps its own pen, brush and font in logical sizes. Each
 * drawing call first runs Apply, which scales them to device sizes and assigns them to the device
 * only where they differ, and then converts coordinates with DeviceX, DeviceY or DeviceRect.
 * MoveTo records the logical position, and LineTo moves the device back to it before each line.
 * DpiOf reads the device's logical DPI and falls back to ScreenPixelsPerInch.
 */
#include "platform/LoMetricCanvas.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Multiplies in 64 bits before dividing, and the division truncates toward zero: Scale(100, 96,
// 254) = 9600 / 254 = 37.
int Scale(long long v, int num, int den) { return static_cast<int>(v * num / den); }

int DpiOf(TCanvas& c, bool x)
{
    QPaintDevice* d = nullptr;
    if (QImage* img = c.Image())
        d = img;
    else if (QPainter* p = c.Painter())
        d = p->device();
    if (!d) return ScreenPixelsPerInch;
    const int v = x ? d->logicalDpiX() : d->logicalDpiY();
    return v > 0 ? v : ScreenPixelsPerInch;
}

} // namespace

int CanvasPixelsPerInchX(TCanvas& Canvas) { return DpiOf(Canvas, true); }
int CanvasPixelsPerInchY(TCanvas& Canvas) { return DpiOf(Canvas, false); }

TLoMetricCanvas::TLoMetricCanvas(TCanvas& Device, int DpiX, int DpiY, TPoint Origin)
    : FDevice(Device), FDpiX(DpiX > 0 ? DpiX : ScreenPixelsPerInch), FDpiY(DpiY > 0 ? DpiY : ScreenPixelsPerInch),
      FOrigin(Origin)
{
    FFont.Assign(Device.Font());
    // Stores the height in negative logical units: a 12-pixel font at 96 dpi gives -(12 × 254 /
    // 96) = -31.
    FFont.SetHeight(-Scale(std::abs(Device.Font().Height()), 254, FDpiY));
    FPen.Assign(Device.Pen());
    FBrush.Assign(Device.Brush());
}

int TLoMetricCanvas::DeviceX(int x) const { return FOrigin.X + Scale(x, FDpiX, 254); }
// Logical y grows upward, so it is subtracted from the origin: with origin y 500 at 96 dpi,
// logical 254 maps to device 404.
int TLoMetricCanvas::DeviceY(int y) const { return FOrigin.Y - Scale(y, FDpiY, 254); }

TRect TLoMetricCanvas::DeviceRect(const TRect& r) const
{
    int l = DeviceX(r.Left), rr = DeviceX(r.Right), t = DeviceY(r.Top), b = DeviceY(r.Bottom);
    // Flipping y swaps top and bottom, so the corners are reordered to keep the device rect
    // normalised.
    if (l > rr) std::swap(l, rr);
    if (t > b) std::swap(t, b);
    return {l, t, rr, b};
}

int TLoMetricCanvas::LogicalX(int dx) const { return Scale(dx - FOrigin.X, 254, FDpiX); }
int TLoMetricCanvas::LogicalY(int dy) const { return -Scale(dy - FOrigin.Y, 254, FDpiY); }
int TLoMetricCanvas::DeviceLengthX(int v) const { return Scale(v, FDpiX, 254); }
int TLoMetricCanvas::DeviceLengthY(int v) const { return Scale(v, FDpiY, 254); }
int TLoMetricCanvas::LogicalLengthX(int px) const { return Scale(px, 254, FDpiX); }
int TLoMetricCanvas::LogicalLengthY(int px) const { return Scale(px, 254, FDpiY); }

TCanvas& TLoMetricCanvas::Apply()
{
    TPen p(FPen);
    // The pen width uses the x scale and is at least 1 device pixel.
    p.SetWidth(std::max(1, DeviceLengthX(FPen.Width())));
    if (!(FDevice.Pen().Color() == p.Color() && FDevice.Pen().Width() == p.Width() &&
          FDevice.Pen().Style() == p.Style() && FDevice.Pen().Mode() == p.Mode()))
        FDevice.Pen().Assign(p);
    if (FDevice.Brush().Color() != FBrush.Color() || FDevice.Brush().Style() != FBrush.Style())
        FDevice.Brush().Assign(FBrush);
    TFont f(FFont);
    // The device font height is at least 1 pixel.
    f.SetHeight(-std::max(1, DeviceLengthY(std::abs(FFont.Height()))));
    if (!FDevice.Font().SameLook(f) || FDevice.Font().Color() != f.Color()) FDevice.Font().Assign(f);
    return FDevice;
}

void TLoMetricCanvas::MoveTo(int x, int y)
{
    FPos = {x, y};
    FDevice.MoveTo(DeviceX(x), DeviceY(y));
}

void TLoMetricCanvas::LineTo(int x, int y)
{
    TCanvas& c = Apply();
    c.MoveTo(DeviceX(FPos.X), DeviceY(FPos.Y));
    c.LineTo(DeviceX(x), DeviceY(y));
    FPos = {x, y};
}

void TLoMetricCanvas::FillRect(const TRect& r) { Apply().FillRect(DeviceRect(r)); }

void TLoMetricCanvas::Rectangle(const TRect& r) { Apply().Rectangle(DeviceRect(r)); }

void TLoMetricCanvas::TextOut(int x, int y, const std::string& Text)
{
    Apply().TextDraw(DeviceX(x), DeviceY(y), Text, nullptr);
}

void TLoMetricCanvas::DrawText(const TRect& r, const std::string& Text, unsigned Format)
{
    TRect d = DeviceRect(r);
    DrawTextEx(Apply(), Text, d, Format);
}

void TLoMetricCanvas::StretchDraw(const TRect& r, const TBitmap& Bitmap) { Apply().StretchDraw(DeviceRect(r), Bitmap); }

TSize TLoMetricCanvas::TextExtent(const std::string& Text)
{
    const TSize s = Apply().TextExtent(Text);
    // Measured on the device, then converted back to logical lengths.
    return {LogicalLengthX(s.cx), LogicalLengthY(s.cy)};
}

TRect TLoMetricCanvas::ClipRect() const
{
    const TRect c = FDevice.ClipRect();
    // With y flipped, the logical Top comes out greater than Bottom.
    return {LogicalX(c.Left), LogicalY(c.Top), LogicalX(c.Right), LogicalY(c.Bottom)};
}

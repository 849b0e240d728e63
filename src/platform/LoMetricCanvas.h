#pragma once
// Drawing in tenths of a millimetre with y growing upwards (the platform's
// "low-metric" mapping), on any canvas: every coordinate is converted to the
// canvas's pixels (x * dpi / 254, -y * dpi / 254, from an origin), and a font
// height h to |h| * dpi / 254 pixels. Text therefore stays upright: nothing is
// mirrored. Positions below the top edge are negative.
//
// The drawing operations are virtual so that a test can record what is
// drawn at which place in logical units.

#include "platform/DrawText.h"
#include "platform/Graphics.h"

#include <string>

class TLoMetricCanvas {
public:
    // Draws on Device, whose resolution is DpiX x DpiY pixels per inch;
    // logical (0, 0) lies on the device point Origin.
    TLoMetricCanvas(TCanvas& Device, int DpiX, int DpiY, TPoint Origin = {0, 0});
    virtual ~TLoMetricCanvas() = default;
    TLoMetricCanvas(const TLoMetricCanvas&) = delete;
    TLoMetricCanvas& operator=(const TLoMetricCanvas&) = delete;

    TCanvas& Device() const { return FDevice; }
    int DpiX() const { return FDpiX; }
    int DpiY() const { return FDpiY; }
    TPoint Origin() const { return FOrigin; }

    // Logical to device coordinates and back.
    int DeviceX(int x) const;
    int DeviceY(int y) const;
    // A logical rectangle (Top above Bottom, so Top > Bottom) as the device
    // rectangle it covers.
    TRect DeviceRect(const TRect& r) const;
    int LogicalX(int dx) const;
    int LogicalY(int dy) const;
    // Lengths: logical to device pixels (truncated) and back.
    int DeviceLengthX(int v) const;
    int DeviceLengthY(int v) const;
    int LogicalLengthX(int px) const;
    int LogicalLengthY(int px) const;

    // Pen width and font height are logical (tenths of a millimetre; a
    // negative font height is the character height, as on the screen).
    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }
    void SetBkMode(TBkMode m) { FDevice.SetBkMode(m); }

    // The device canvas with the logical pen, brush and font applied in
    // device units, for drawing there directly.
    TCanvas& Apply();

    virtual void MoveTo(int x, int y);
    virtual void LineTo(int x, int y);
    virtual void FillRect(const TRect& r);
    virtual void Rectangle(const TRect& r);
    // Text with its top-left at (x, y).
    virtual void TextOut(int x, int y, const std::string& Text);
    // The platform's formatted text (DrawText) in the logical rectangle.
    virtual void DrawText(const TRect& r, const std::string& Text, unsigned Format);
    virtual void StretchDraw(const TRect& r, const TBitmap& Bitmap);
    // Extent of a text in the logical font, in logical units (cy positive).
    virtual TSize TextExtent(const std::string& Text);
    int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
    int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }
    // The device canvas's clip rectangle in logical coordinates.
    virtual TRect ClipRect() const;

private:
    TCanvas& FDevice;
    int FDpiX, FDpiY;
    TPoint FOrigin;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TPoint FPos;
};

// The resolution of a canvas's surface in pixels per inch (an image's own,
// 96 for an image that states none).
int CanvasPixelsPerInchX(TCanvas& Canvas);
int CanvasPixelsPerInchY(TCanvas& Canvas);

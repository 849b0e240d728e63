#pragma once
// The colour picker's two panels: the colour cube, 127 fixed colours as
// hexagonal cells arranged in a large hexagon, and the spectrum, every
// colour of a 128 x 128 spectrum picture with a swatch of the chosen colour
// and one of the colour under the mouse. Both report a choice through
// OnSelect and hold it as SelectedColor; both also work on any form.

#include "platform/Controls.h"
#include "platform/Graphics.h"

#include <array>
#include <memory>
#include <string>

// The common base of the cube, the spectrum and the colour box selector.
class TExCustomColorSelectorPanel : public TCustomControl {
public:
    explicit TExCustomColorSelectorPanel(TWinControl* AOwner);
    const char* ClassName() const override { return "TExCustomColorSelectorPanel"; }
    // Fired by the cube and the spectrum when a mouse button is released
    // over them.
    TNotifyEvent OnShouldHide;

protected:
    void DoShouldHide();
    // Fills the client area with the panel's colour.
    void PaintBackground();
};

class TExColorCubePanel : public TExCustomColorSelectorPanel {
public:
    static constexpr int CellCount = 127;
    // The cube's fixed size (Reset).
    static constexpr int CubeWidth = 182, CubeHeight = 160;

    explicit TExColorCubePanel(TWinControl* AOwner);
    const char* ClassName() const override { return "TExColorCubePanel"; }

    TColor SelectedColor() const { return FSelectedColor; }
    // Stores the colour and selects the first cell of exactly that colour,
    // or none; no repaint.
    void SetSelectedColor(TColor Value);
    bool ShowRGBHint() const { return FShowRGBHint; }
    // Also sets ShowHint.
    void SetShowRGBHint(bool Value);

    // Fills the 127 centres and colours.
    void SetCubeColors();
    // No hot cell, and the cube's fixed size.
    void Reset();

    // Cells are numbered 1 to 127; -1 is none.
    int SelectedCell() const { return FSelectedCell; }
    int HotCell() const { return FHotCell; }
    // The centre and colour of cell 1..127 ((0, 0) and clNone otherwise).
    TPoint CellCentre(int Cell) const;
    TColor CellColor(int Cell) const;
    // The first cell whose centre lies within 6 pixels of the point, -1.
    int CellAt(int X, int Y) const;

    TNotifyEvent OnSelect;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;

private:
    struct Cell {
        TPoint Centre{0, 0};
        TColor Color = clNone;
    };
    bool ValidCell(int Cell) const { return Cell >= 1 && Cell <= CellCount; }
    void DrawHexagon(TCanvas& Canvas, TPoint Centre, int H, int V, TColor Color, bool Fill);

    std::array<Cell, CellCount + 1> FCells{}; // index 0 unused
    TColor FSelectedColor = clNone;
    bool FShowRGBHint = true;
    int FSelectedCell = -1;
    int FHotCell = -1;
};

class TExColorSpectrumPanel : public TExCustomColorSelectorPanel {
public:
    // The spectrum picture's size.
    static constexpr int SpectrumSize = 128;

    explicit TExColorSpectrumPanel(TWinControl* AOwner);
    const char* ClassName() const override { return "TExColorSpectrumPanel"; }

    TColor SelectedColor() const { return FSelectedColor; }
    // Stores without repainting.
    void SetSelectedColor(TColor Value) { FSelectedColor = Value; }
    // The colour under the mouse (clNone after the layout).
    TColor HotColor() const { return FHotColor; }

    // 150 x 174, the picture centred 10 pixels from the top, the two
    // swatches below it; no hot colour; repaints.
    void LayoutSpectrum();

    // The picture control and the two swatches, in panel pixels.
    TControl& SpectrumImage() const;
    const TRect& SelectedSwatch() const { return FSelectedRect; }
    const TRect& HotSwatch() const { return FHotRect; }

    TNotifyEvent OnSelect;

protected:
    void Paint() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    class TSpectrumImage;
    void ImageMouseMove(int X, int Y);
    void ImageMouseDown();
    void DrawSwatch(TCanvas& Canvas, const TRect& R, TColor Color);

    TSpectrumImage* FImage = nullptr;
    TColor FHotColor = clNone;
    TColor FSelectedColor = clWhite;
    TRect FSelectedRect{0, 0, 0, 0};
    TRect FHotRect{0, 0, 0, 0};
};

// The program's spectrum picture and the pointer cursor over it, under
// these names (registered on first use).
inline constexpr const char* SpectrumBitmapName = "NUV_SPECTRUM";
inline constexpr const char* SpectrumPointerName = "NUV_POINTER";
void RegisterColorPanelResources();

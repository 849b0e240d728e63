// The colour cube and spectrum panels: layout, colours, painting, mouse and
// the program's spectrum picture and pointer cursor.

#include "widgets/dropdown/ColorPanels.h"

#include "platform/Cursors.h"
#include "platform/HintWindow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The cube's colours, row by row from the top (7, 8, ... 13, ... 8, 7 cells).
constexpr std::array<TColor, TExColorCubePanel::CellCount> CubeColors = {
    0x663300, 0x996633, 0xCC6633, 0x993300, 0x990000, 0xCC0000, 0x660000,                               // row 1
    0x666600, 0x996600, 0xCC9900, 0xCC6600, 0xCC3300, 0xFF0000, 0xFF3333, 0x993333,                     // row 2
    0x808000, 0x999900, 0xCCCC33, 0xFFCC00, 0xFF9900, 0xFF6600, 0xFF6633, 0xCC3333, 0x996666,           // row 3
    0x669933, 0x99CC00, 0xCCFF00, 0xFFFF00, 0xFFCC33, 0xFF9933, 0xFF9966, 0xFF6666, 0xFF0066, 0xCC0066, // row 4
    0x339933, 0x66CC00, 0x99FF00, 0xCCFF66, 0xFFFF66, 0xFFCC66, 0xFFCC99, 0xFF9999, 0xFF6699, 0xFF3399,
    0xFF0099, // row 5
    0x006600, 0x00CC00, 0x00FF00, 0x99FF66, 0xCCFF99, 0xFFFFCC, 0xFFECCC, 0xFFCCCC, 0xFF99CC, 0xFF66CC,
    0xFF00CC, 0xCC0099, // row 6
    0x003300, 0x008000, 0x33CC33, 0x66FF66, 0x99FF99, 0xCCFFCC, 0xFFFFFF, 0xFFCCFF, 0xFF99FF, 0xFF66FF,
    0xFF00FF, 0xCC00CC, 0x660066, // row 7
    0x006633, 0x009900, 0x33FF66, 0x66FF99, 0x99FFCC, 0xCCFFFF, 0xCCCCFF, 0xCC99FF, 0xCC66FF, 0xCC33FF,
    0x9900CC, 0x800080, // row 8
    0x003333, 0x009966, 0x33FF99, 0x66FFCC, 0x99FFFF, 0x99CCFF, 0x9999FF, 0x9966FF, 0x9933FF, 0x9933CC,
    0x990099,                                                                                           // row 9
    0x336666, 0x00CC99, 0x33FFCC, 0x66FFFF, 0x66CCFF, 0x6699FF, 0x807CFF, 0x6600FF, 0x9300D6, 0x663399, // row 10
    0x008080, 0x00CCCC, 0x00FFFF, 0x00CCFF, 0x3399FF, 0x0066FF, 0x5050FF, 0x6600CC, 0x330066,           // row 11
    0x336699, 0x0099CC, 0x0099FF, 0x0066CC, 0x0033FF, 0x0000FF, 0x0000CC, 0x330099,                     // row 12
    0x003366, 0x006699, 0x0033CC, 0x003399, 0x000099, 0x000080, 0x2100A5,                               // row 13
};

// Half-width and vertical unit of a cell.
constexpr int CellH = 6, CellV = 3;

// Packs the levels with red in the low byte, green next and blue above: Rgb(255, 0, 0) is
// 0x0000FF, the order that the cube's hint text unpacks.
TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

// Hue x of 0..127 left to right, red back to red; white at the top row, the
// full hue at the middle row, black at the bottom row.
void PaintSpectrum(TBitmap& b)
{
    // With n = 128, middle is 64: rows 0 to 64 blend from white to the hue, and rows 65 to 127
    // blend from the hue down to black.
    const int n = TExColorSpectrumPanel::SpectrumSize, middle = n / 2;
    b.SetPixelFormat(pf24bit);
    b.SetSize(n, n);
    for (int x = 0; x < n; ++x) {
        // The width is split into six sectors. For example, x = 64 gives h ≈ 3.02, so sector 3
        // with green ≈ 0.98 and blue 1.
        const double h = 6.0 * x / (n - 1); // 0 .. 6
        // At x = 127, h is exactly 6. The min keeps it in sector 5 with f = 1, which gives red
        // again, so both edges are pure red.
        const int sector = std::min(5, static_cast<int>(h));
        const double f = h - sector;
        double r = 0, g = 0, bl = 0;
        switch (sector) {
        case 0: r = 1, g = f; break;
        case 1: r = 1 - f, g = 1; break;
        case 2: g = 1, bl = f; break;
        case 3: g = 1 - f, bl = 1; break;
        case 4: r = f, bl = 1; break;
        default: r = 1, bl = 1 - f; break;
        }
        for (int y = 0; y < n; ++y) {
            double cr, cg, cb;
            if (y <= middle) {
                const double t = static_cast<double>(y) / middle; // 0 white .. 1 hue
                cr = 1 + (r - 1) * t, cg = 1 + (g - 1) * t, cb = 1 + (bl - 1) * t;
            } else {
                // y = 65 gives t ≈ 0.98 and y = 127 gives t = 0, so the last row is black.
                const double t = 1.0 - static_cast<double>(y - middle) / (n - 1 - middle); // 1 hue .. 0 black
                cr = r * t, cg = g * t, cb = bl * t;
            }
            // Scales to 0..255 and rounds; the clamp keeps a value that lands just outside 0..1
            // inside the byte range.
            auto level = [](double v) { return std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255); };
            b.SetPixel(x, y, Rgb(level(cr), level(cg), level(cb)));
        }
    }
}

// A pen drawn from the bottom-left corner up to the right, its tip on the
// hot spot (1, 30): black outline, white body, on a clFuchsia background
// that the cursor leaves out.
constexpr TColor PointerBackground = 0xFF00FF;
constexpr TPoint PointerHotSpot{1, 30};

void PaintPointer(TBitmap& b)
{
    b.SetSize(32, 32);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(PointerBackground);
    // The whole 32 x 32 picture is filled with the background first, so every pixel outside the
    // pen shape has the colour the cursor leaves out.
    c.FillRect(TRect{0, 0, 32, 32});
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clWhite);
    // The barrel, at 45 degrees from the tip to the top-right.
    c.Polygon({{1, 30}, {4, 21}, {21, 4}, {27, 10}, {10, 27}});
    c.Brush().SetColor(clBlack);
    // The black tip, with its point on the hot spot.
    c.Polygon({{1, 30}, {4, 23}, {8, 27}});
    // The black cap at the top-right end of the barrel.
    c.Polygon({{21, 4}, {24, 1}, {30, 7}, {27, 10}});
}

} // namespace

void RegisterColorPanelResources()
{
    // A function-local static is initialised once. Both pictures are therefore registered on the
    // first call, and every later call does nothing.
    static const bool done = [] {
        RegisterBitmapResource(SpectrumBitmapName, PaintSpectrum);
        RegisterBitmapResource(SpectrumPointerName, PaintPointer);
        return true;
    }();
    (void)done;
}

// --- the common base ----------------------------------------------------------------------

TExCustomColorSelectorPanel::TExCustomColorSelectorPanel(TWinControl* AOwner) : TCustomControl(AOwner)
{
    // The panels are not reached by Tab, and a click does not move focus onto them.
    SetTabStop(false);
    SetFocusOnClick(false);
}

void TExCustomColorSelectorPanel::DoShouldHide()
{
    if (OnShouldHide) OnShouldHide(this);
}

void TExCustomColorSelectorPanel::PaintBackground()
{
    TCanvas& c = Canvas();
    c.Brush().SetColor(Color());
    c.FillRect(TRect{0, 0, Width(), Height()});
}

// --- the cube ---------------------------------------------------------------------------------

TExColorCubePanel::TExColorCubePanel(TWinControl* AOwner) : TExCustomColorSelectorPanel(AOwner)
{
    // Mouse tracking delivers MouseMove without a button held, which the hot cell and the RGB hint
    // depend on.
    SetMouseTracking(true);
    SetCubeColors();
    SetShowRGBHint(true);
    SetBounds(Left(), Top(), CubeWidth, CubeHeight);
}

void TExColorCubePanel::SetCubeColors()
{
    // Cells are numbered from 1, so FCells[0] stays unused. Rows grow from 7 cells to 13 at row 7
    // and shrink back to 7 at row 13, giving 70 + 57 = 127 cells.
    int cell = 1;
    for (int row = 1; row <= 13; ++row) {
        // Row 1 has 7 cells, row 7 has 13, row 8 has 12 and row 13 has 7.
        const int count = row <= 7 ? row + 6 : 20 - row;
        // Each row starts half a cell (CellH = 6) further left going down to row 7, and further
        // right after it: row 1 starts at x = 55, row 7 at 19, row 8 at 25 and row 13 at 55 again.
        const int x0 = row <= 7 ? 55 - CellH * (row - 1) : 19 + CellH * (row - 7);
        // Centres are 12 pixels apart within a row (2 * CellH), and rows are 10 pixels apart from
        // y = 20 to y = 140. The widest row, row 7, reaches x = 163.
        const int y = 20 + 10 * (row - 1);
        for (int i = 0; i < count; ++i, ++cell) {
            FCells[static_cast<std::size_t>(cell)].Centre = {x0 + 2 * CellH * i, y};
            FCells[static_cast<std::size_t>(cell)].Color = CubeColors[static_cast<std::size_t>(cell - 1)];
        }
    }
}

void TExColorCubePanel::Reset()
{
    // Only the hot cell is cleared; the selected cell is kept.
    FHotCell = -1;
    SetBounds(Left(), Top(), CubeWidth, CubeHeight);
}

TPoint TExColorCubePanel::CellCentre(int Cell) const
{
    return ValidCell(Cell) ? FCells[static_cast<std::size_t>(Cell)].Centre : TPoint{0, 0};
}

TColor TExColorCubePanel::CellColor(int Cell) const
{
    return ValidCell(Cell) ? FCells[static_cast<std::size_t>(Cell)].Color : clNone;
}

void TExColorCubePanel::SetSelectedColor(TColor Value)
{
    FSelectedColor = Value;
    // If several cells share the colour, the lowest-numbered one is selected. A colour that no
    // cell has leaves no cell selected, but FSelectedColor still keeps the value.
    FSelectedCell = -1;
    for (int i = 1; i <= CellCount; ++i)
        if (FCells[static_cast<std::size_t>(i)].Color == Value) {
            FSelectedCell = i;
            break;
        }
}

void TExColorCubePanel::SetShowRGBHint(bool Value)
{
    FShowRGBHint = Value;
    SetShowHint(Value);
}

int TExColorCubePanel::CellAt(int X, int Y) const
{
    // Cells are tested in number order against a circle of radius CellH, boundary included, so dx
    // = 6, dy = 0 still hits. Centres in adjacent rows are about 11.7 pixels apart, so their
    // circles overlap slightly, and there the lower-numbered cell wins.
    for (int i = 1; i <= CellCount; ++i) {
        const TPoint c = FCells[static_cast<std::size_t>(i)].Centre;
        const int dx = X - c.X, dy = Y - c.Y;
        if (dx * dx + dy * dy <= CellH * CellH) return i;
    }
    return -1;
}

void TExColorCubePanel::DrawHexagon(TCanvas& Canvas, TPoint Centre, int H, int V, TColor Color, bool Fill)
{
    const int x = Centre.X, y = Centre.Y;
    Canvas.Pen().SetColor(Color);
    if (Fill)
        Canvas.Brush().SetColor(Color);
    else
        Canvas.Brush().SetStyle(bsClear);
    // The six corners put points 2 * V above and below the centre and vertical sides H to either
    // side, so H = 6 and V = 3 span 12 x 12 pixels. An outline (Fill false) uses a clear brush, so
    // the cell colour shows through.
    Canvas.Polygon({{x - H, y - V}, {x, y - 2 * V}, {x + H, y - V}, {x + H, y + V}, {x, y + 2 * V}, {x - H, y + V}});
}

void TExColorCubePanel::Paint()
{
    // Each Invalidate repaints everything: the filled cells first, then the outlines on top.
    PaintBackground();
    TCanvas& c = Canvas();
    for (int i = 1; i <= CellCount; ++i) {
        const Cell& cell = FCells[static_cast<std::size_t>(i)];
        DrawHexagon(c, cell.Centre, CellH, CellV, cell.Color, true);
    }
    // The selected look is drawn last, so it wins over the hot one.
    if (ValidCell(FHotCell)) {
        const TPoint p = CellCentre(FHotCell);
        // Two nested outlines, 5 x 3 and then 4 x 2, drawn inside the 6 x 3 filled cell: red
        // outside white for the hot cell.
        DrawHexagon(c, p, 5, 3, clRed, false);
        DrawHexagon(c, p, 4, 2, clWhite, false);
    }
    if (ValidCell(FSelectedCell)) {
        const TPoint p = CellCentre(FSelectedCell);
        DrawHexagon(c, p, 5, 3, clBlack, false);
        DrawHexagon(c, p, 4, 2, clWhite, false);
    }
}

void TExColorCubePanel::MouseMove(TShiftState Shift, int X, int Y)
{
    TExCustomColorSelectorPanel::MouseMove(Shift, X, Y);
    const int cell = CellAt(X, Y);
    // Away from every cell, the hint is emptied and any showing hint is closed. FHotCell keeps its
    // value, so the last hot outline stays drawn.
    if (cell < 0) {
        if (FShowRGBHint) {
            SetHint("");
            CancelApplicationHint();
        }
        return;
    }
    // A move within the same cell does nothing, so the repaint and the hint text happen only when
    // the cell changes.
    if (cell == FHotCell) return;
    FHotCell = cell;
    Invalidate();
    if (FShowRGBHint) {
        const TColor c = CellColor(cell);
        // Unpacks in the order Rgb packs: 0x0000FF reads Red: 255, Green: 0, Blue: 0. The
        // following call closes any hint already showing with the old text.
        SetHint("Red: " + std::to_string(c & 0xFF) + ",  Green: " + std::to_string((c >> 8) & 0xFF) +
                ",  Blue: " + std::to_string((c >> 16) & 0xFF));
        CancelApplicationHint();
    }
}

void TExColorCubePanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TExCustomColorSelectorPanel::MouseDown(Button, Shift, X, Y);
    const int cell = CellAt(X, Y);
    // A press between cells changes nothing and fires no OnSelect.
    if (cell < 0) return;
    FSelectedCell = cell;
    FSelectedColor = CellColor(cell);
    Invalidate();
    // OnSelect fires after the cell and colour are stored, so a handler reading SelectedColor sees
    // the new choice.
    if (OnSelect) OnSelect(this);
}

void TExColorCubePanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TExCustomColorSelectorPanel::MouseUp(Button, Shift, X, Y);
    // Any button release over the panel asks to hide, whether or not a cell was chosen.
    DoShouldHide();
}

// --- the spectrum -----------------------------------------------------------------------------

// The picture control: shows the spectrum, carries the pointer cursor and
// hands its mouse to the panel.
class TExColorSpectrumPanel::TSpectrumImage : public TCustomControl {
public:
    explicit TSpectrumImage(TExColorSpectrumPanel* panel) : TCustomControl(panel), FPanel(panel)
    {
        SetTabStop(false);
        SetFocusOnClick(false);
        SetMouseTracking(true);
        // The resources must be registered before either name can be loaded.
        RegisterColorPanelResources();
        FPicture.LoadFromResourceName(SpectrumBitmapName);
        SetBounds(0, 0, SpectrumSize, SpectrumSize);
        // A crDefault result is taken to mean the name is not registered yet. The cursor is then
        // built once from the pointer picture, with PointerBackground left out and the pen tip as
        // hot spot; later images reuse it.
        TCursor pointer = NamedCursor(SpectrumPointerName);
        if (pointer == crDefault) {
            TBitmap picture;
            picture.LoadFromResourceName(SpectrumPointerName);
            pointer = RegisterNamedCursor(SpectrumPointerName, picture, PointerBackground, PointerHotSpot);
        }
        SetCursor(pointer);
    }
    const char* ClassName() const override { return "TImage"; }
    const TBitmap& Picture() const { return FPicture; }

protected:
    void Paint() override { Canvas().Draw(0, 0, FPicture); }
    // Image coordinates are picture pixels, because Paint draws the picture at (0, 0) at its own
    // size.
    void MouseMove(TShiftState, int X, int Y) override { FPanel->ImageMouseMove(X, Y); }
    void MouseDown(TMouseButton, TShiftState, int, int) override { FPanel->ImageMouseDown(); }
    void MouseUp(TMouseButton, TShiftState, int, int) override { FPanel->DoShouldHide(); }

private:
    TExColorSpectrumPanel* FPanel;
    TBitmap FPicture;
};

TExColorSpectrumPanel::TExColorSpectrumPanel(TWinControl* AOwner) : TExCustomColorSelectorPanel(AOwner)
{
    // LayoutSpectrum reads the image's 128 x 128 size, so the image must exist first.
    FImage = new TSpectrumImage(this);
    LayoutSpectrum();
}

TControl& TExColorSpectrumPanel::SpectrumImage() const { return *FImage; }

void TExColorSpectrumPanel::LayoutSpectrum()
{
    // Worked through: the image is 128 x 128, so left = (150 - 128) / 2 = 11, bottom = 138 and
    // right = 139. The selected swatch is then (10, 146)-(73, 166) and the hot swatch (77,
    // 146)-(140, 166).
    SetBounds(Left(), Top(), 150, 174);
    const int w = FImage->Width(), h = FImage->Height();
    const int left = (Width() - w) / 2, top = 10;
    FImage->SetBounds(left, top, w, h);
    const int bottom = top + h, right = left + w;
    FSelectedRect = {left - 1, bottom + 8, left + w / 2 - 2, bottom + 28};
    FHotRect = {FSelectedRect.Right + 4, FSelectedRect.Top, right + 1, FSelectedRect.Bottom};
    FHotColor = clNone;
    Invalidate();
}

void TExColorSpectrumPanel::DrawSwatch(TCanvas& Canvas, const TRect& R, TColor Color)
{
    // A gray frame is drawn one pixel outside R, then R itself with a white pen. For clNone the
    // inside stays unfilled, so the panel colour shows.
    Canvas.Brush().SetStyle(bsClear);
    Canvas.Pen().SetColor(clGray);
    Canvas.Rectangle(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
    Canvas.Pen().SetColor(clWhite);
    if (Color == clNone)
        Canvas.Brush().SetStyle(bsClear);
    else
        Canvas.Brush().SetColor(Color);
    Canvas.Rectangle(R);
}

void TExColorSpectrumPanel::Paint()
{
    PaintBackground();
    TCanvas& c = Canvas();
    // These are the image's bounds in panel coordinates; the white and gray frames sit one and two
    // pixels outside them.
    const int l = FImage->Left(), t = FImage->Top(), r = l + FImage->Width(), b = t + FImage->Height();
    c.Brush().SetStyle(bsClear);
    c.Pen().SetColor(clWhite);
    c.Rectangle(l - 1, t - 1, r + 1, b + 1);
    c.Pen().SetColor(clGray);
    c.Rectangle(l - 2, t - 2, r + 2, b + 2);
    DrawSwatch(c, FSelectedRect, FSelectedColor);
    DrawSwatch(c, FHotRect, FHotColor);
}

void TExColorSpectrumPanel::ImageMouseMove(int X, int Y)
{
    // The hot colour follows every move over the picture, and each move repaints the whole panel.
    FHotColor = FImage->Picture().Pixel(X, Y);
    Invalidate();
}

void TExColorSpectrumPanel::ImageMouseDown()
{
    // The chosen colour is whatever the last move read. If there has been no move since
    // LayoutSpectrum, that is clNone.
    FSelectedColor = FHotColor;
    Invalidate();
    if (OnSelect) OnSelect(this);
}

void TExColorSpectrumPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TExCustomColorSelectorPanel::MouseUp(Button, Shift, X, Y);
    // A release over the panel around the picture also asks to hide; a release over the picture
    // does the same through TSpectrumImage.
    DoShouldHide();
}

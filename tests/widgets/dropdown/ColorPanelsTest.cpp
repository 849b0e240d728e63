// The colour cube and the spectrum on a form, driven by the mouse as a
// person drives them; their pictures read pixel by pixel (0x00BBGGRR).

#include "support/gui/ControlInput.h"
#include "platform/Cursors.h"
#include "platform/Forms.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/ColorPanels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One fixture serves both panel types: a 260 by 240 form with a white panel at (10, 10), shown and
// activated. It records each selected colour from OnSelect and counts OnShouldHide calls. The
// panel picks its own size.
template <class Panel> struct PanelOnForm {
    PanelOnForm()
    {
        form.SetClientSize(260, 240);
        panel = new Panel(&form);
        panel->SetLeft(10);
        panel->SetTop(10);
        panel->SetColor(clWhite);
        // Checks that the event names the panel itself, even when the mouse went to the spectrum's
        // inner image.
        panel->OnSelect = [this](TControl* Sender) {
            EXPECT_EQ(Sender, panel);
            selections.push_back(panel->SelectedColor());
        };
        panel->OnShouldHide = [this](TControl*) { ++shouldHide; };
        form.ShowForm();
        ActivateWindowOf(form);
    }
    // Takes a fresh picture on every call, so a read after a mouse event sees the repaint, in
    // panel coordinates.
    TColor PixelAt(int x, int y) { return ControlImage(panel).Pixel(x, y); }
    TForm form;
    Panel* panel;
    std::vector<TColor> selections;
    int shouldHide = 0;
};

using Cube = PanelOnForm<TExColorCubePanel>;
using Spectrum = PanelOnForm<TExColorSpectrumPanel>;

} // namespace

// Cells are numbered 1 to 127, and numbers 0 and 128 give clNone. Rows lie 10 pixels apart. Row 7
// at y 80 holds cells 58 to 70, 13 cells 12 pixels apart: (163 - 19) / 12 = 12.
TEST(ColorCube, CellsAndHitTest)
{
    Cube f;
    TExColorCubePanel& c = *f.panel;
    EXPECT_EQ(c.Width(), 182);
    EXPECT_EQ(c.Height(), 160);
    EXPECT_EQ(c.CellCentre(1), (TPoint{55, 20}));
    EXPECT_EQ(c.CellColor(1), 0x663300u);
    EXPECT_EQ(c.CellCentre(64), (TPoint{91, 80}));
    EXPECT_EQ(c.CellColor(64), clWhite);
    EXPECT_EQ(c.CellCentre(127), (TPoint{127, 140}));
    EXPECT_EQ(c.CellColor(127), 0x2100A5u);
    // Row 7 spans 19 to 163; rows 8 to 13 start 6 pixels further in each.
    EXPECT_EQ(c.CellCentre(58), (TPoint{19, 80}));
    EXPECT_EQ(c.CellCentre(70), (TPoint{163, 80}));
    EXPECT_EQ(c.CellCentre(71), (TPoint{25, 90}));
    EXPECT_EQ(c.CellColor(0), clNone);
    EXPECT_EQ(c.CellColor(128), clNone);

    // Six pixels from cells 1 and 2: the lower number wins.
    EXPECT_EQ(c.CellAt(61, 20), 1);
    // Points 4 and 6 pixels below cell 64's centre (91, 80) still hit that cell.
    EXPECT_EQ(c.CellAt(91, 84), 64);
    EXPECT_EQ(c.CellAt(91, 86), 64);
    EXPECT_EQ(c.CellAt(2, 2), -1);
    EXPECT_EQ(c.CellAt(97, 83), -1) << "a gap between cells 64, 65 and 77";

    // Only an exact colour match selects a cell; any other colour leaves SelectedCell at -1.
    c.SetSelectedColor(0x123456);
    EXPECT_EQ(c.SelectedCell(), -1);
    c.SetSelectedColor(0x0000FF);
    EXPECT_EQ(c.SelectedCell(), 118);
    c.SetSelectedColor(0x808000); // the first cell of row 3
    EXPECT_EQ(c.SelectedCell(), 16);
}

// The pixel at x 86, five left of cell 64's centre, shows the cell's state: white when plain, red
// when hot, black when selected. x 87 is the inner outline and stays white.
TEST(ColorCube, HotAndSelectedLookHintAndSelection)
{
    Cube f;
    TExColorCubePanel& c = *f.panel;
    EXPECT_EQ(f.PixelAt(55, 20), 0x663300u);
    EXPECT_EQ(f.PixelAt(86, 80), clWhite) << "cell 64 plain";

    SendMouseMove(c, 91, 80, false);
    EXPECT_EQ(c.HotCell(), 64);
    EXPECT_EQ(f.PixelAt(86, 80), clRed) << "hot outline";
    EXPECT_EQ(f.PixelAt(87, 80), clWhite) << "inner outline";
    EXPECT_EQ(c.Hint(), "Red: 255,  Green: 255,  Blue: 255");
    EXPECT_TRUE(c.ShowHint());

    SendMouseMove(c, 55, 20, false);
    // The hint gives the hot cell's colour in decimal. Cell 1's 0x663300, read as BBGGRR, becomes
    // red 0, green 51, blue 102.
    EXPECT_EQ(c.Hint(), "Red: 0,  Green: 51,  Blue: 102");
    EXPECT_EQ(f.PixelAt(86, 80), clWhite) << "cell 64 no longer hot";
    SendMouseMove(c, 91, 80, false);

    // Selection happens on the press, where OnSelect fires with the cell colour. OnShouldHide
    // waits for the release.
    SendMouseDown(c, 91, 80);
    EXPECT_EQ(f.PixelAt(86, 80), clBlack) << "the selected look wins";
    EXPECT_EQ(c.SelectedColor(), clWhite);
    EXPECT_EQ(c.SelectedCell(), 64);
    EXPECT_EQ(f.selections, std::vector<TColor>{clWhite});
    EXPECT_EQ(f.shouldHide, 0);
    SendMouseUp(c, 91, 80);
    EXPECT_EQ(f.shouldHide, 1);

    // Onto a gap: the hint goes, the hot outline stays.
    SendMouseMove(c, 97, 83, false);
    EXPECT_EQ(c.Hint(), "");
    EXPECT_EQ(c.HotCell(), 64);

    // A press on no cell selects nothing.
    SendClick(c, 2, 2);
    // A click at (2, 2) hits no cell, so nothing is reported and the selection stays white.
    EXPECT_EQ(f.selections.size(), 1u);
    EXPECT_EQ(c.SelectedColor(), clWhite);

    // Without the RGB hint the hint stays as it was.
    c.SetShowRGBHint(false);
    // With the RGB hint off, ShowHint is false. Moving to cell 1 still makes it hot but leaves the
    // hint as "".
    EXPECT_FALSE(c.ShowHint());
    SendMouseMove(c, 55, 20, false);
    EXPECT_EQ(c.Hint(), "");
    EXPECT_EQ(c.HotCell(), 1);
}

// The picture is 128 pixels square at (11, 10). Below it sit two swatches, the selected colour on
// the left and the hot colour on the right. Rows run from white at the top to black at the bottom,
// and the middle row goes from red back to red.
TEST(ColorSpectrum, LayoutPictureAndCursor)
{
    Spectrum f;
    TExColorSpectrumPanel& s = *f.panel;
    EXPECT_EQ(s.Width(), 150);
    EXPECT_EQ(s.Height(), 174);
    EXPECT_EQ(s.SpectrumImage().Left(), 11);
    EXPECT_EQ(s.SpectrumImage().Top(), 10);
    EXPECT_EQ(s.SpectrumImage().Width(), 128);
    EXPECT_EQ(s.SpectrumImage().Height(), 128);
    EXPECT_EQ(s.SelectedSwatch(), (TRect{10, 146, 73, 166}));
    EXPECT_EQ(s.HotSwatch(), (TRect{77, 146, 140, 166}));
    EXPECT_EQ(s.SelectedColor(), clWhite);
    EXPECT_EQ(s.HotColor(), clNone);

    const TBitmap picture = ControlImage(&s);
    // Every ninth column checks the top row for white and row 137 = 10 + 127 for black.
    for (int x = 0; x < 128; x += 9) {
        EXPECT_EQ(picture.Pixel(11 + x, 10), clWhite) << x;
        EXPECT_EQ(picture.Pixel(11 + x, 137), clBlack) << x;
    }
    // The middle row: red at both ends, green and blue in between.
    EXPECT_EQ(picture.Pixel(11, 74), clRed);
    EXPECT_EQ(picture.Pixel(11 + 127, 74), clRed);
    // Shifts of 8 and 16 read green and blue from a BBGGRR value. Green leads a third of the way
    // across and blue two thirds across.
    const TColor third = picture.Pixel(11 + 42, 74), twoThirds = picture.Pixel(11 + 85, 74);
    EXPECT_GT((third >> 8) & 0xFF, 0xF0u) << std::hex << third;
    EXPECT_LT(third & 0xFF, 0x10u) << std::hex << third;
    EXPECT_GT((twoThirds >> 16) & 0xFF, 0xF0u) << std::hex << twoThirds;
    EXPECT_LT((twoThirds >> 8) & 0xFF, 0x10u) << std::hex << twoThirds;
    // Frames: white one pixel, gray two pixels outside the picture.
    EXPECT_EQ(picture.Pixel(10, 50), clWhite);
    EXPECT_EQ(picture.Pixel(9, 50), clGray);
    EXPECT_EQ(picture.Pixel(30, 145), clGray) << "around the selected swatch";
    EXPECT_EQ(picture.Pixel(30, 146), clWhite) << "the swatch's own outline";
    EXPECT_EQ(picture.Pixel(30, 156), clWhite) << "the selected colour";

    // The picture uses a named cursor whose hot spot is (1, 30).
    const TCursor pointer = NamedCursor(SpectrumPointerName);
    EXPECT_GT(pointer, 0);
    EXPECT_EQ(s.SpectrumImage().Cursor(), pointer);
    EXPECT_EQ(NamedCursorHotSpot(pointer), (TPoint{1, 30}));
}

// A press with no earlier move has no hot colour, so clNone is selected and reported. The release
// still asks to hide.
TEST(ColorSpectrum, PressWithoutMoveSelectsNoColour)
{
    Spectrum f;
    TControl& image = f.panel->SpectrumImage();
    SendMouseDown(image, 20, 20);
    EXPECT_EQ(f.selections, std::vector<TColor>{clNone});
    EXPECT_EQ(f.panel->SelectedColor(), clNone);
    SendMouseUp(image, 20, 20);
    EXPECT_EQ(f.shouldHide, 1);
}

TEST(ColorSpectrum, MoveThenPressPicksThePixel)
{
    Spectrum f;
    TControl& image = f.panel->SpectrumImage();
    SendMouseMove(image, 0, 64, false);
    EXPECT_EQ(f.panel->HotColor(), clRed);
    SendMouseMove(image, 100, 30, false);
    // Image point (100, 30) is panel point (111, 40), so the hot colour is the pixel under the
    // pointer.
    const TColor wanted = ControlImage(f.panel).Pixel(11 + 100, 10 + 30);
    EXPECT_EQ(f.panel->HotColor(), wanted);
    // (100, 156) lies in the hot swatch (77 to 140, 146 to 166), and (40, 156) in the selected
    // swatch (10 to 73).
    EXPECT_EQ(ControlImage(f.panel).Pixel(100, 156), wanted) << "the hot swatch";
    SendMouseDown(image, 100, 30);
    EXPECT_EQ(f.selections, std::vector<TColor>{wanted});
    EXPECT_EQ(ControlImage(f.panel).Pixel(40, 156), wanted) << "the selected swatch";
    SendMouseUp(image, 100, 30);
    // A release on the panel beside the picture asks for hiding too.
    SendMouseUp(*f.panel, 3, 3);
    // Two requests to hide: one for the release on the image and one for the release on the panel.
    EXPECT_EQ(f.shouldHide, 2);

    // The layout clears the hot colour.
    f.panel->LayoutSpectrum();
    // Layout resets the hot colour to clNone but keeps the selection.
    EXPECT_EQ(f.panel->HotColor(), clNone);
    EXPECT_EQ(f.panel->SelectedColor(), wanted);
}

/*
 * Tests of grid styling. They cover colour blending and the clamped selection mixer factor, and
 * how the control look pushes fixed-cell gradient colours into the grid. They also cover change
 * events of the progress appearance, and the colour sets that SetStyle, SetLook, SetComponentStyle
 * and SetTheme write into the grid, its parts, its search footer and its control look. Each test
 * works on fresh grid objects.
 */
#include "widgets/ExStringGrid.h"
#include "widgets/GridControlLook.h"
#include "widgets/grid_render/Parts.h"

#include <gtest/gtest.h>

// BlendColors weights its first colour by percent. 50% of 0xEACAB6 with black halves each byte:
// 0xEA→0x75, 0xCA→0x65, 0xB6→0x5B. 100 returns the first colour and 0 the second. clNone on either
// side yields the other colour.
TEST(GridStyle, BlendColorsAndTheMixerFactor)
{
    struct Case {
        TColor a, b;
        int percent;
        TColor want;
    };
    const Case cases[] = {
        {0xEACAB6, 0x000000, 50, 0x75655B},
        {0xEACAB6, 0x000000, 100, 0xEACAB6},
        {clBtnFace, 0x000000, 100, clBtnFace}, // 100 gives the colour as it is
        {0xEACAB6, 0x123456, 0, 0x123456},
        {clNone, 0x123456, 50, 0x123456},
        {0xEACAB6, clNone, 50, 0xEACAB6},
        {clWhite, clWhite, 99, clWhite}, // never beyond 255
    };
    for (const Case& c : cases) EXPECT_EQ(BlendColors(c.a, c.b, c.percent), c.want) << c.percent;
    // With the flag false the colour passes through unchanged; with it true the colour is blended
    // like BlendColors at the given factor.
    EXPECT_EQ(MixSelectionColor(0xEACAB6, 0, false, 50), 0xEACAB6u);
    EXPECT_EQ(MixSelectionColor(0xEACAB6, 0, true, 50), 0x75655Bu);

    TExStringGrid g;
    // The mixer factor is clamped to 0..100, so 150 reads back 100 and -5 reads back 0.
    g.SetSelectionColorMixerFactor(150);
    EXPECT_EQ(g.SelectionColorMixerFactor(), 100);
    g.SetSelectionColorMixerFactor(-5);
    EXPECT_EQ(g.SelectionColorMixerFactor(), 0);
}

// Setting a fixed gradient colour on the control look writes it through to the grid's gradient
// colours. clNone is not written for the "to" colour but is written for the mirror colour. Border
// colours land in the grid's parts.
TEST(GridStyle, ControlLookPassesFixedColoursToTheGrid)
{
    TExStringGrid g;
    ASSERT_NE(g.ControlLook(), nullptr);
    TControlLook& cl = *g.ControlLook();
    EXPECT_EQ(cl.CheckSize(), 15);
    EXPECT_EQ(cl.ControlStyle(), csTheme);
    EXPECT_EQ(cl.FixedGradientHoverFrom(), 0xFFFFFFu);

    cl.SetFixedGradientTo(0x112233);
    EXPECT_EQ(g.NUVGradientTo(), 0x112233u);
    cl.SetFixedGradientTo(clNone); // none does not reach the grid
    EXPECT_EQ(g.NUVGradientTo(), 0x112233u);
    cl.SetFixedGradientMirrorTo(0x445566);
    EXPECT_EQ(g.NUVGradientMirrorTo(), 0x445566u);
    cl.SetFixedGradientMirrorTo(clNone); // a mirror colour always does
    EXPECT_EQ(g.NUVGradientMirrorTo(), clNone);
    cl.SetFixedGradientDownBorder(0x0A0B0C);
    EXPECT_EQ(g.Parts().NUVGradient(TNUVGradient::DownBorder), 0x0A0B0Cu);

    // Copying a control look copies its colours without touching the grid.
    TExStringGrid other;
    TControlLook& ol = *other.ControlLook();
    ol.SetFixedGradientFrom(0x010203);
    ol.SetFixedGradientHoverMirrorTo(0x040506);
    ol.SetCheckSize(20);
    ol.SetFlatButton(true);
    cl.Assign(&ol);
    EXPECT_EQ(cl.FixedGradientFrom(), 0x010203u);
    EXPECT_EQ(cl.FixedGradientHoverMirrorTo(), 0x040506u);
    EXPECT_EQ(cl.CheckSize(), 20);
    EXPECT_FALSE(cl.FlatButton()); // not copied
    EXPECT_NE(g.NUVGradientFrom(), 0x010203u);
}

// The progress appearance fires OnChange only when a value differs. Level1Perc starts at 70, so
// writing 70 fires nothing. Assign fires one event for the copied values.
TEST(GridStyle, ProgressAppearanceFiresOnRealChangesOnly)
{
    TGridProgressAppearance a;
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(a.Level2Color(), 0x53A9FFu);
    EXPECT_EQ(a.Steps(), 11);
    a.SetLevel1Perc(70);
    EXPECT_EQ(changes, 0);
    a.SetLevel1Perc(60);
    EXPECT_EQ(changes, 1);
    TGridProgressAppearance b;
    b.SetStacked(true);
    b.SetSteps(4);
    a.Assign(&b);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(a.Stacked());
    EXPECT_EQ(a.Level1Perc(), 70);
}

// Each style writes a full colour scheme to the grid, its parts and its search footer. Windows 7
// leaves the control look's FixedGradientFrom at clNone, while Office 2003 Blue also sets it.
// gsCustom only resets the selection colours to the system highlight ones and keeps the gradient
// colours of the previous style.
TEST(GridStyle, StylesPutTheirColourSchemes)
{
    TExStringGrid g;
    g.SetStyle(gsWindows7);
    EXPECT_EQ(g.Look(), glWin7);
    EXPECT_EQ(g.NUVGradientFrom(), 0xFDFCFAu);
    EXPECT_EQ(g.NUVGradientMirrorTo(), 0xF7E9DDu);
    EXPECT_EQ(g.Parts().NUVGradient(TNUVGradient::HoverBorder), 0xEEE8E3u);
    EXPECT_EQ(g.SelectionStyle(), ssWin7);
    EXPECT_EQ(g.SelectionColor, 0xEACAB6u);
    EXPECT_EQ(g.ActiveCellColorTo, 0xFCDBC1u);
    EXPECT_EQ(g.GridLineColor(), 0xECECF0u);
    EXPECT_EQ(g.SearchFooter().Color(), 0xFDFCFAu);
    EXPECT_EQ(g.SearchFooter().ColorTo(), 0xF7E9DDu);
    EXPECT_EQ(g.ControlLook()->FixedGradientFrom(), clNone); // kept by the grid, not the look

    g.SetStyle(gsOffice2003Blue);
    EXPECT_EQ(g.Look(), glXP);
    EXPECT_EQ(g.NUVGradientFrom(), 0xFCE1CBu);
    EXPECT_EQ(g.ControlLook()->FixedGradientFrom(), 0xFCE1CBu);
    EXPECT_EQ(g.SelectionColor, 0x94E6FBu);
    EXPECT_EQ(g.SelectionStyle(), ssDefault);

    g.SelectionColor = clRed;
    g.SetStyle(gsCustom); // only the common start
    EXPECT_EQ(g.SelectionColor, clHighlight);
    EXPECT_EQ(g.SelectionTextColor, clHighlightText);
    EXPECT_EQ(g.NUVGradientFrom(), 0xFCE1CBu);

    // The Vista look applies its style through the look setter.
    g.SetLook(glVista);
    EXPECT_EQ(g.SelectionStyle(), ssVista);
    EXPECT_EQ(g.NUVGradientMirrorFrom(), 0xFAF8F7u);
}

// tsCustom leaves ScrollType alone, while a named component style resets it to ssNormal and sets
// its matching selection style.
TEST(GridStyle, ComponentStyleAndThemes)
{
    TExStringGrid g;
    g.ScrollType = ssMetro;
    g.SetComponentStyle(tsCustom);
    EXPECT_EQ(g.ScrollType, ssMetro);
    g.SetComponentStyle(tsOffice2007Luna);
    EXPECT_EQ(g.ScrollType, ssNormal);
    EXPECT_EQ(g.ComponentStyle, tsOffice2007Luna);
    EXPECT_EQ(g.SelectionStyle(), ssOffice2007);

    // SetTheme writes theme colours to the grid, the control look and the footer. xpNone clears
    // the look's FixedGradientFrom back to clNone.
    g.SetTheme(xpGreen);
    EXPECT_EQ(g.NUVGradientFrom(), 0xCFF0EAu);
    EXPECT_EQ(g.ActiveCellColor, 0x94E6FBu);
    EXPECT_EQ(g.ControlLook()->FixedGradientTo(), 0x8CC0B1u);
    EXPECT_EQ(g.SearchFooter().ColorTo(), 0x8CC0B1u);
    g.SetTheme(xpNone);
    EXPECT_EQ(g.ControlLook()->FixedGradientFrom(), clNone);
    EXPECT_EQ(g.ActiveCellColorTo, 0xFFD9B3u);
}

// glStandard uses clBtnFace with no "to" colour. glXP clears the sort header colour and fills the
// hover and pressed gradient parts.
TEST(GridStyle, XPLookSetsTheHoverAndPressedFixedColours)
{
    TExStringGrid g;
    g.SetLook(glStandard);
    EXPECT_EQ(g.ControlLook()->FixedGradientFrom(), clBtnFace);
    EXPECT_EQ(g.ControlLook()->FixedGradientTo(), clNone);
    g.SortSettings().SetHeaderColor(clRed);
    g.SetLook(glXP);
    EXPECT_EQ(g.SortSettings().HeaderColor(), clNone);
    EXPECT_EQ(g.Parts().NUVGradient(TNUVGradient::HoverFrom), 0xCFD0D1u);
    EXPECT_EQ(g.Parts().NUVGradient(TNUVGradient::HoverMirrorTo), 0xABBCBFu);
    EXPECT_EQ(g.Parts().NUVGradient(TNUVGradient::DownFrom), 0x868788u);
    EXPECT_EQ(g.Parts().NUVGradient(TNUVGradient::DownMirrorTo), 0x627376u);
    EXPECT_EQ(g.ControlLook()->FixedGradientTo(), clBtnFace);
}

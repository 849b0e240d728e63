// The grid laid out right to left (BiDiMode bdRightToLeft, set in code):
// each area's picture compared with its left-to-right twin turned round
// (lines, fills, gradients and shapes match pixel for pixel; texts, check
// boxes, glyphs and pictures stand on the mirrored side and are not turned
// round), and the grid driven by real mouse presses and keys.

#include "widgets/ExColumnGrid.h"
#include "widgets/ExStringGrid.h"
#include "widgets/GridButton.h"
#include "widgets/GridControlLook.h"
#include "widgets/GridModule.h"
#include "widgets/grid_io/SearchFooterView.h"
#include "widgets/grid_io/SearchPanel.h"
#include "widgets/grid_io/SortSettings.h"
#include "widgets/grid_render/FloatingFooter.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_render/ScrollControl.h"
#include "widgets/dropdown/ExMultiColumnDropDown.h"
#include "widgets/grid_render/Editor_Controls.h"

#include "platform/Application.h"
#include "platform/BiDi.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/Controls.h"
#include "platform/GridView.h"
#include "platform/KeyCodes.h"
#include "platform/WindowImage.h"
#include "support/gui/RealDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using GridSetup = std::function<void(TExColumnGrid&)>;

TPoint Mid(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// r mirrored across a width.
TRect Mirror(const TRect& r, int w) { return {w - r.Right, r.Top, w - r.Left, r.Bottom}; }

bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// The colour most pixels of r have (a cell's ground).
TColor Ground(const TBitmap& b, const TRect& r)
{
    std::map<TColor, int> n;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) ++n[b.Pixel(x, y)];
    TColor best = clNone;
    int most = -1;
    for (auto [c, k] : n)
        if (k > most) {
            best = c;
            most = k;
        }
    return best;
}

// The box of r's pixels that differ from its ground (text, glyph, box);
// empty when there are none.
TRect Ink(const TBitmap& b, const TRect& r)
{
    const TColor g = Ground(b, r);
    TRect box{r.Right, r.Bottom, r.Left, r.Top};
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (b.Pixel(x, y) != g) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box.Left < box.Right ? box : TRect{0, 0, 0, 0};
}

// The box of r's dark pixels (text and glyph ink on a light ground).
TRect DarkInk(const TBitmap& b, const TRect& r)
{
    TRect box{r.Right, r.Bottom, r.Left, r.Top};
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const TColor c = b.Pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
        }
    return box.Left < box.Right ? box : TRect{0, 0, 0, 0};
}

// Pixels of a's box that differ from b's box of the same size, taken as
// they are (not turned round); -1 when the boxes differ in size or are
// empty. Faint edge pixels of antialiased glyphs may widen one box by a
// pixel: b's box is tried shifted by up to one pixel and the best taken.
int UprightDifferences(const TBitmap& a, const TRect& ra, const TBitmap& b, const TRect& rb)
{
    if (std::abs(ra.Width() - rb.Width()) > 1 || ra.Height() != rb.Height() || ra.Width() == 0) return -1;
    int best = -1;
    for (int dx = -1; dx <= 1; ++dx) {
        int n = 0;
        for (int y = 0; y < ra.Height(); ++y)
            for (int x = 0; x < ra.Width(); ++x)
                n += a.Pixel(ra.Left + x, ra.Top + y) != b.Pixel(rb.Left + dx + x, rb.Top + y);
        if (best < 0 || n < best) best = n;
    }
    return best;
}

void Shape(TExStringGrid& g, int w, int h)
{
    g.SetColCount(5);
    g.SetRowCount(6);
    g.SetSize(w, h);
}

// One set-up painted twice, left to right and right to left.
struct Twins {
    explicit Twins(const GridSetup& setup, int w = 340, int h = 150)
    {
        for (int i = 0; i < 2; ++i) {
            TExColumnGrid& g = i ? rtlGrid : ltrGrid;
            Shape(g, w, h);
            setup(g);
            if (i) g.SetBiDiMode(bdRightToLeft);
            TBitmap& b = i ? rtl : ltr;
            b.SetSize(w, h);
            g.PaintOn(b.Canvas(), {0, 0, w, h});
            b.Canvas().Flush();
        }
    }
    int W() const { return ltr.Width(); }
    // Pixels outside the rectangles `upright` (the left-to-right places of
    // what is not turned round) where the right-to-left picture is not the
    // left-to-right one turned round.
    int FlipMismatches(const std::vector<TRect>& upright = {}) const
    {
        int n = 0;
        for (int y = 0; y < ltr.Height(); ++y)
            for (int x = 0; x < W(); ++x) {
                bool skip = false;
                for (const TRect& r : upright) skip = skip || Inside(r, x, y);
                if (!skip && ltr.Pixel(x, y) != rtl.Pixel(W() - 1 - x, y)) ++n;
            }
        return n;
    }
    // The ink of a cell in both pictures (the right-to-left one at the
    // mirror image of the cell).
    // (Inside the grid lines and edges the cell painter draws along its
    // sides.)
    TRect Inner(int c, int r) const
    {
        const TRect x = ltrGrid.CellRect(c, r);
        return {x.Left + 2, x.Top + 2, x.Right - 2, x.Bottom - 2};
    }
    TRect LtrInk(int c, int r) const { return Ink(ltr, Inner(c, r)); }
    TRect RtlInk(int c, int r) const { return Ink(rtl, Mirror(Inner(c, r), W())); }
    // The cell's dark ink (its text) is the same, not turned round, at its
    // mirrored place.
    TRect LtrText(int c, int r) const { return DarkInk(ltr, Inner(c, r)); }
    TRect RtlText(int c, int r) const { return DarkInk(rtl, Mirror(Inner(c, r), W())); }
    int InkDifferences(int c, int r) const { return UprightDifferences(ltr, LtrText(c, r), rtl, RtlText(c, r)); }
    TExColumnGrid ltrGrid, rtlGrid;
    TBitmap ltr, rtl;
};

// Keeps the reading order of the system locale as a test forces it.
struct LocaleReads {
    explicit LocaleReads(bool rightToLeft) { SetSysLocaleMiddleEast(rightToLeft ? 1 : 0); }
    ~LocaleReads() { SetSysLocaleMiddleEast(-1); }
};

// A grid on a window of its own, laid out right to left.
template <class TGrid> struct ShownRtl {
    explicit ShownRtl(int cols = 5, int rows = 6)
    {
        grid.SetColCount(cols);
        grid.SetRowCount(rows);
        for (int c = 0; c < cols; ++c) grid.SetColWidths(c, 64);
        grid.SetBiDiMode(bdRightToLeft);
        view = std::make_unique<TGridView>(&grid);
        view->SetBounds(0, 0, 420, 260);
        view->Show();
        Application_ProcessMessages();
    }
    ~ShownRtl() { view.reset(); }
    // Where a point of the grid shows on the cell area.
    TPoint At(TPoint p) const { return {grid.MirrorX(p.X), p.Y}; }
    void Click(TPoint p) { SendClick(*view, At(p).X, At(p).Y); }
    TGrid grid;
    std::unique_ptr<TGridView> view;
};

} // namespace

// --- painting ------------------------------------------------------------------------------------

// Fixed column on the right, the fixed row's gradient, lines, the selected
// range and the active row: the mirror image of the left-to-right picture.
// Texts read as they are, on the mirrored side: a left-aligned text at the
// right edge of its cell, a right-aligned one at the left edge.
TEST(RightToLeft, CellsAndLinesMirrorAndTextsKeepToTheMirroredSide)
{
    const GridSetup setup = [](TExColumnGrid& g) {
        g.SetLook(glXP);
        g.SetActiveRowShow(true);
        g.SelectCells(2, 2, 3, 4);
        g.SetCells(1, 1, "Left");
        g.SetCells(2, 1, "Right");
        g.SetCells(0, 3, "Fix");
        g.OnGetAlignment = [](TObject*, int ARow, int ACol, TAlignment& H, TVAlignment&) {
            if (ACol == 2 && ARow == 1) H = TAlignment::taRightJustify;
        };
    };
    const Twins t(setup);
    const std::vector<TRect> texts{t.ltrGrid.CellRect(1, 1), t.ltrGrid.CellRect(2, 1), t.ltrGrid.CellRect(0, 3)};
    EXPECT_EQ(t.FlipMismatches(texts), 0);
    // Column 0 (fixed, the header gradient) lies at the right edge.
    EXPECT_EQ(t.rtl.Pixel(t.W() - 3, 10), t.ltr.Pixel(2, 10));
    EXPECT_NE(t.rtl.Pixel(t.W() - 3, 10), t.rtl.Pixel(2, 10));
    for (TPoint c : {TPoint{1, 1}, TPoint{2, 1}, TPoint{0, 3}}) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        EXPECT_EQ(t.InkDifferences(c.X, c.Y), 0) << "the text is not turned round";
    }
    const TRect cell = Mirror(t.ltrGrid.CellRect(1, 1), t.W());
    const TRect left = t.RtlText(1, 1), right = t.RtlText(2, 1);
    EXPECT_LE(cell.Right - left.Right, 6) << "a left-aligned text ends at the cell's right edge";
    EXPECT_GE(cell.Right - left.Right, 1);
    const TRect cell2 = Mirror(t.ltrGrid.CellRect(2, 1), t.W());
    EXPECT_LE(right.Left - cell2.Left, 6) << "a right-aligned text starts at the cell's left edge";
}

// Check boxes, radio buttons, node glyphs, pictures and the sort glyph
// stand on the mirrored side, drawn as they are; the rest of each cell
// (tree lines, button faces' places, the sort triangle) mirrors.
TEST(RightToLeft, CellGraphicsStandOnTheMirroredSideUpright)
{
    static TBitmap picture(12, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) picture.SetPixel(x, y, x < 4 ? clRed : (y < 3 ? clBlue : clLime));
    const GridSetup setup = [](TExColumnGrid& g) {
        g.Columns()[1]->SetEditor(edDataCheckBox);
        g.SetCells(1, 1, "Y");
        g.SetCells(1, 2, "N");
        g.AddRadioButton(2, 1, true);
        g.AddRadioButton(2, 2, false);
        g.AddBitmap(3, 1, &picture, false, haLeft, vaTop);
        g.AddButton(3, 2, 40, 18, "Go", haLeft, vaCenter);
        g.AddNode(3, 2);
        g.SortSettings().SetShow(true);
        g.SortSettings().Column = 4;
        g.SetCells(4, 0, "S");
    };
    const Twins t(setup);
    for (TPoint c : {TPoint{1, 1}, TPoint{1, 2}, TPoint{2, 1}, TPoint{2, 2}, TPoint{3, 1}}) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        const TRect a = t.LtrInk(c.X, c.Y), b = t.RtlInk(c.X, c.Y);
        ASSERT_GT(a.Width(), 0);
        EXPECT_EQ(b, Mirror(a, t.W())) << "at the mirror image of its place";
        EXPECT_EQ(UprightDifferences(t.ltr, a, t.rtl, b), 0) << "not turned round";
    }
    // The picture's red columns stay on its left side.
    const TRect p = t.RtlInk(3, 1);
    EXPECT_EQ(t.rtl.Pixel(p.Left + 1, p.Top + 5), clRed);
    EXPECT_EQ(t.rtl.Pixel(p.Right - 1, p.Top + 5), clLime);
    // The node glyph of row 3 (column 0, at the right edge), drawn as it is.
    const TRect node = t.LtrText(0, 3);
    ASSERT_GT(node.Width(), 0);
    const TRect nodeRtl = t.RtlText(0, 3);
    EXPECT_EQ(UprightDifferences(t.ltr, node, t.rtl, nodeRtl), 0);
    EXPECT_GT(nodeRtl.Left, t.W() / 2);
    // The button's box stands at its mirrored place.
    EXPECT_EQ(t.RtlInk(3, 2), Mirror(t.LtrInk(3, 2), t.W()));
    // The sorted column's header: the triangle mirrors with the lines; only
    // the caption keeps its reading.
    const TRect header = t.ltrGrid.CellRect(4, 0);
    TRect caption = header;
    caption.Right = caption.Left + 16;
    std::vector<TRect> upright{caption};
    for (TPoint c : {TPoint{1, 1}, TPoint{1, 2}, TPoint{2, 1}, TPoint{2, 2}, TPoint{3, 1}, TPoint{3, 2}, TPoint{0, 3}})
        upright.push_back(t.ltrGrid.CellRect(c.X, c.Y));
    for (int c = 1; c < 4; ++c) upright.push_back(t.ltrGrid.CellRect(c, 0));
    EXPECT_EQ(t.FlipMismatches(upright), 0);
}

// A mini-HTML cell is drawn into the mirror image of its rectangle as it
// reads; where the system locale reads right to left it keeps to the
// cell's right edge.
TEST(RightToLeft, HtmlTextGoesIntoTheMirroredCell)
{
    for (bool localeRtl : {false, true}) {
        SCOPED_TRACE(localeRtl);
        const LocaleReads locale(localeRtl);
        const Twins t([](TExColumnGrid& g) {
            g.SetColWidths(1, 120);
            g.SetCells(1, 1, "<B>bold</B> x");
        });
        EXPECT_EQ(t.FlipMismatches({t.ltrGrid.CellRect(1, 1)}), 0);
        const TRect cell = Mirror(t.ltrGrid.CellRect(1, 1), t.W());
        const TRect ink = t.RtlText(1, 1);
        ASSERT_GT(ink.Width(), 0);
        if (localeRtl) {
            // Read right to left: the words' order turns, each reads as it is.
            EXPECT_LE(cell.Right - ink.Right, 6) << "at the right edge";
        } else {
            EXPECT_EQ(UprightDifferences(t.ltr, t.LtrText(1, 1), t.rtl, ink), 0);
            EXPECT_LE(ink.Left - cell.Left, 6) << "read from the left of the mirrored cell";
        }
    }
}

// The floating footer's strip is mirrored like the cells; a click on its
// strip reports the column that shows under the pointer.
TEST(RightToLeft, FloatingFooterMirrorsAndTakesClicksOnTheMirroredColumns)
{
    const int W = 340, H = 24;
    TBitmap pics[2];
    for (int i = 0; i < 2; ++i) {
        TExStringGrid g;
        Shape(g, W, 150);
        g.FloatingFooter()->SetHeight(H);
        g.FloatingFooter()->SetVisible(true);
        g.SetCells(1, g.RowCount() - 1, "12");
        if (i) g.SetBiDiMode(bdRightToLeft);
        pics[i].SetSize(W, H);
        g.FooterPanel().Height = H;
        g.FooterPanel().Paint(pics[i].Canvas(), W);
        pics[i].Canvas().Flush();
    }
    TExStringGrid probe;
    Shape(probe, W, 150);
    const TRect r1 = probe.CellRect(1, 1);
    int differ = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!(x >= r1.Left && x < r1.Right) && pics[0].Pixel(x, y) != pics[1].Pixel(W - 1 - x, y)) ++differ;
    EXPECT_EQ(differ, 0);
    const TRect band{r1.Left + 2, 2, r1.Right - 2, H - 2};
    const TRect a = DarkInk(pics[0], band), b = DarkInk(pics[1], Mirror(band, W));
    ASSERT_GT(a.Width(), 0);
    EXPECT_EQ(UprightDifferences(pics[0], a, pics[1], b), 0) << "the sum reads as it is";

    ShownRtl<TExStringGrid> s;
    s.grid.FloatingFooter()->SetHeight(H);
    s.grid.FloatingFooter()->SetVisible(true);
    int clicked = -1;
    s.grid.OnClickCell = [&](TObject*, int, int ACol) { clicked = ACol; };
    const TRect c2 = s.grid.CellRect(2, 1);
    SendStripClick(*s.view, s.grid.MirrorX(Mid(c2).X), 5);
    EXPECT_EQ(clicked, 2);
}

// The footer's previews (a column's cell, a template): the framed part of
// the strip and the rest mirror; the text reads as it is inside the
// mirrored frame.
TEST(RightToLeft, FloatingFooterPreviewsMirrorTheirFrame)
{
    const int W = 340, H = 24;
    for (TFooterStyle style : {fsColumnPreview, fsCustomPreview}) {
        SCOPED_TRACE(style);
        TBitmap pics[2];
        for (int i = 0; i < 2; ++i) {
            TExStringGrid g;
            Shape(g, W, 150);
            g.FloatingFooter()->SetHeight(H);
            g.FloatingFooter()->SetFooterStyle(style);
            g.FloatingFooter()->SetColumn(1);
            g.FloatingFooter()->SetCustomTemplate("Sum <B>12</B>");
            g.FloatingFooter()->SetVisible(true);
            g.SetCells(1, g.Row(), "Preview");
            if (i) g.SetBiDiMode(bdRightToLeft);
            pics[i].SetSize(W, H);
            g.FooterPanel().Height = H;
            g.FooterPanel().Paint(pics[i].Canvas(), W);
            pics[i].Canvas().Flush();
        }
        const TRect band{2, 2, W - 2, H - 2};
        const TRect a = DarkInk(pics[0], band), b = DarkInk(pics[1], band);
        ASSERT_GT(a.Width(), 0);
        EXPECT_EQ(UprightDifferences(pics[0], a, pics[1], b), 0) << "the text reads as it is";
        // A cell's text keeps to the right of the frame as in the cells; a
        // template (mini-HTML) reads from its left as a cell's mini-HTML does.
        if (style == fsColumnPreview)
            EXPECT_GT(b.Left, W / 2);
        else
            EXPECT_LT(b.Left, W / 2);
        // (With the faint edges of the glyphs.)
        auto wider = [](TRect r) { return TRect{r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2}; };
        const std::vector<TRect> texts{wider(a), wider(Mirror(b, W))};
        int differ = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                bool text = false;
                for (const TRect& r : texts) text = text || Inside(r, x, y);
                if (!text && pics[0].Pixel(x, y) != pics[1].Pixel(W - 1 - x, y)) ++differ;
            }
        EXPECT_EQ(differ, 0);
    }
}

// The search bar's edit and buttons keep to its right edge, also when the
// grid grows and when the bar is shown after the reading order was set;
// back to left to right they stand at their own places. Its buttons show
// their glyph right of the caption.
TEST(RightToLeft, SearchBarMirrorsWithTheGridAndFollowsItsWidth)
{
    TForm form;
    form.SetClientSize(700, 300);
    auto* g = new TExStringGrid();
    g->SetBounds(0, 0, 600, 260);
    g->SetParent(&form);
    g->SetBiDiMode(bdRightToLeft);
    g->SearchFooter().SetVisible(true);
    form.ShowForm();
    Application_ProcessMessages();
    TSearchFooterView& bar = *SearchFooterWindow(*g);
    EXPECT_TRUE(g->SearchPanel().RightToLeft);
    auto at = [&](int left, int width) { return bar.Width() - width - left; };
    EXPECT_EQ(bar.Edit().Left(), at(25, 110));
    EXPECT_EQ(bar.ForwardButton().Left(), at(140, 90));
    EXPECT_EQ(g->SearchPanel().ForwardButton()->Left, at(140, 90));
    g->SetBounds(0, 0, 680, 260);
    Application_ProcessMessages();
    EXPECT_EQ(bar.Width(), g->ClientWidth());
    EXPECT_EQ(bar.ForwardButton().Left(), at(140, 90));
    EXPECT_EQ(g->SearchPanel().ForwardButton()->Left, at(140, 90));
    EXPECT_EQ(bar.ForwardButton().BiDiMode(), bdRightToLeft);
    g->SetBiDiMode(bdLeftToRight);
    Application_ProcessMessages();
    EXPECT_EQ(bar.ForwardButton().Left(), 140);
    EXPECT_EQ(bar.Edit().Left(), 25);
    EXPECT_EQ(bar.ForwardButton().BiDiMode(), bdLeftToRight);
}

namespace {

struct TBarSetup {
    const char* what;
    bool directionFirst;  // the direction set before the grid has a window
    int rows;
    TScrollBarAlways always;
    bool onForm;  // the grid made on the form (else placed there later)
};

const TBarSetup BarSetups[] = {
    {"direction set before the window, 8 rows", true, 8, saNone, false},
    {"direction set before the window, 100 rows", true, 100, saNone, false},
    {"direction set on the window, 8 rows", false, 8, saNone, false},
    {"bars kept", false, 8, saBoth, false},
    {"direction set before the window, bars kept", true, 3, saBoth, false},
    {"made on the form, 8 rows", false, 8, saNone, true},
    {"made on the form, bars kept", false, 3, saBoth, true},
};

// Two grids as wide as each other on one form, one left to right and one
// right to left, with the search bar shown: their cell areas are as wide
// and as high (a grid's window is sized for the cell area the grid was
// given, whichever scroll bars showed while the window was made), each bar
// is as wide as its cell area along its bottom, and the right-to-left bar's
// edit and buttons are the mirror images of the other's, none cut; the
// floating footer's strip below the cells is as wide as they are. So also
// when the grids' scroll bars come and go and when the grids are resized.
void ExpectBarsAlikeInBothDirections(const TBarSetup& s, bool realDisplay)
{
    SCOPED_TRACE(s.what);
    TForm form;
    form.SetClientSize(1000, 320);
    TExStringGrid* grids[2];
    for (int i = 0; i < 2; ++i) {
        auto* g = s.onForm ? new TExStringGrid(&form) : new TExStringGrid();
        if (i == 1 && s.directionFirst) g->SetBiDiMode(bdRightToLeft);
        g->SetRowCount(s.rows);
        g->ScrollBarAlways = s.always;
        g->SetBounds(i * 500, 0, 480, 260);
        if (!s.onForm) g->SetParent(&form);
        if (i == 1 && !s.directionFirst) g->SetBiDiMode(bdRightToLeft);
        g->SearchFooter().SetVisible(true);
        g->FloatingFooter()->SetHeight(24);
        g->FloatingFooter()->SetVisible(true);
        grids[i] = g;
    }
    form.ShowForm();
    if (realDisplay) {
        ASSERT_TRUE(WaitUntilExposed(form));
    }
    Application_ProcessMessages();
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        TExStringGrid& ltr = *grids[0];
        TExStringGrid& rtl = *grids[1];
        EXPECT_EQ(rtl.ClientWidth(), ltr.ClientWidth());
        EXPECT_EQ(rtl.ClientHeight(), ltr.ClientHeight());
        TSearchFooterView& a = *SearchFooterWindow(ltr);
        TSearchFooterView& b = *SearchFooterWindow(rtl);
        for (TExStringGrid* g : grids) {
            TSearchFooterView& bar = *SearchFooterWindow(*g);
            EXPECT_EQ(bar.Left(), 0);
            EXPECT_EQ(bar.Width(), g->ClientWidth());
            EXPECT_EQ(bar.Top(), g->ClientHeight() - 32);
            // The floating footer's strip right below the cells, as wide.
            const TRect area = g->View()->CellAreaBounds(), strip = g->View()->BottomStripBounds();
            EXPECT_EQ(area.Right - area.Left, g->ClientWidth());
            EXPECT_EQ(strip.Left, area.Left);
            EXPECT_EQ(strip.Right, area.Right);
            EXPECT_EQ(strip.Top, area.Bottom);
        }
        const int w = b.Width();
        const TControl* plain[] = {&a.Edit(), &a.ExitButton(), &a.ForwardButton(), &a.BackwardButton(),
                                   &a.HighlightButton()};
        const TControl* mirrored[] = {&b.Edit(), &b.ExitButton(), &b.ForwardButton(), &b.BackwardButton(),
                                      &b.HighlightButton()};
        for (size_t k = 0; k < std::size(plain); ++k) {
            EXPECT_EQ(mirrored[k]->Left(), w - plain[k]->Left() - plain[k]->Width()) << "control " << k;
            EXPECT_GE(mirrored[k]->Left(), 0) << "control " << k;
            EXPECT_LE(mirrored[k]->Left() + mirrored[k]->Width(), w) << "control " << k;
        }
    };
    check("shown");
    for (TExStringGrid* g : grids) g->SetRowCount(100);
    Application_ProcessMessages();
    check("rows added");
    for (TExStringGrid* g : grids) g->SetRowCount(3);
    Application_ProcessMessages();
    check("rows taken away");
    for (int i = 0; i < 2; ++i) grids[i]->SetBounds(i * 500, 0, 440, 250);
    Application_ProcessMessages();
    check("resized");
}

} // namespace

TEST(RightToLeft, SearchBarIsAsWideAsTheCellAreaInBothDirections)
{
    for (const TBarSetup& s : BarSetups) ExpectBarsAlikeInBothDirections(s, false);
}

// The same on a real X server, whose scroll bars and window placement are
// the window system's.
TEST(RightToLeft, OnARealDisplaySearchBarIsAsWideAsTheCellAreaInBothDirections)
{
    if (!OnRealDisplay()) GTEST_SKIP() << "needs a real X server (CTest's x11_widgets)";
    for (const TBarSetup& s : BarSetups) ExpectBarsAlikeInBothDirections(s, true);
}

TEST(RightToLeft, GridButtonShowsItsGlyphRightOfTheCaption)
{
    TForm form;
    TBitmap glyph(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) glyph.SetPixel(x, y, y == 11 && x == 0 ? clFuchsia : clRed);
    int glyphX[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        auto* b = new TExGridButton(&form);
        b->SetBounds(0, 0, 90, 23);
        b->SetCaption("Find");
        b->SetGlyph(glyph);
        if (i) b->SetBiDiMode(bdRightToLeft);
        const TBitmap pic = b->RenderFace();
        int sum = 0, n = 0;
        for (int x = 0; x < pic.Width(); ++x)
            if (pic.Pixel(x, 11) == clRed) {
                sum += x;
                ++n;
            }
        ASSERT_GT(n, 0);
        glyphX[i] = sum / n;
    }
    EXPECT_LT(glyphX[0], 45);
    EXPECT_GT(glyphX[1], 45);
}

// --- editors -------------------------------------------------------------------------------------

// The in-place editor and the editor controls stand over the mirror images
// of their cells, a merged cell's whole area too.
TEST(RightToLeft, EditorsStandOverTheMirroredCells)
{
    TForm form;
    form.SetClientSize(500, 300);
    auto* pg = new TExColumnGrid();
    TExColumnGrid& g = *pg;
    g.SetColCount(5);
    g.SetRowCount(6);
    g.SetBounds(0, 0, 420, 260);
    g.SetParent(&form);
    g.SetBiDiMode(bdRightToLeft);
    form.ShowForm();
    Application_ProcessMessages();
    TGridView& view = *g.View();
    g.SetOptions(g.Options() + goEditing);
    const int cw = g.ClientWidth();
    // The field stands at the mirror image of the editor's bounds (which
    // leave the cell's grid lines showing).
    g.FocusCell(2, 2, true);
    g.ShowInplaceEdit();
    ASSERT_TRUE(view.EditorWindowShown());
    const TRect r = g.CellRect(2, 2);
    const TRect e = g.InplaceEditor()->BoundsRect();
    EXPECT_EQ(e.Left, r.Left);
    EXPECT_EQ(view.EditorBounds(), g.MirrorRect(e));
    g.HideInplaceEdit();

    g.Columns()[3]->SetEditor(edComboList);
    g.Columns()[3]->ComboItems().Add("one");
    g.FocusCell(3, 1, true);
    g.ShowInplaceEdit();
    TControl& combo = *g.Editors().Combo();
    ASSERT_TRUE(combo.Visible());
    const TRect rc = g.CellRect(3, 1);
    EXPECT_EQ(combo.Left(), rc.Left);
    // On the screen: the cell area's left edge is where the grid's last
    // pixel column shows.
    EXPECT_EQ(combo.ClientOrigin().X, g.ClientToScreen({cw - 1, 0}).X + cw - (rc.Left + combo.Width()));
    g.HideInplaceEdit();

    g.MergeCells(1, 3, 2, 2);
    g.FocusCell(1, 3, true);
    g.ShowInplaceEdit();
    ASSERT_TRUE(view.EditorWindowShown());
    const TRect m = g.CellRect(1, 3);
    const TRect me = g.InplaceEditor()->BoundsRect();
    EXPECT_EQ(me.Left, m.Left);
    EXPECT_GT(me.Right - me.Left, g.ColWidths(1) + 10) << "the whole merged area";
    EXPECT_EQ(view.EditorBounds(), g.MirrorRect(me));
}

// The in-place editor of a merged cell covers the merged area, left to
// right as well.
TEST(RightToLeft, InPlaceEditorCoversAMergedArea)
{
    for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
        TForm form;
        form.SetClientSize(500, 300);
        auto* g = new TExStringGrid();
        g->SetColCount(5);
        g->SetRowCount(6);
        g->SetBounds(0, 0, 420, 260);
        g->SetParent(&form);
        g->SetBiDiMode(mode);
        g->SetOptions(g->Options() + goEditing);
        form.ShowForm();
        Application_ProcessMessages();
        g->MergeCells(1, 2, 2, 2);
        g->FocusCell(1, 2, true);
        g->ShowInplaceEdit();
        ASSERT_TRUE(g->View()->EditorWindowShown());
        const TRect m = g->CellRect(1, 2);
        const TRect e = g->InplaceEditor()->BoundsRect();
        EXPECT_EQ(e, Rect(m.Left, m.Top, m.Right - 1, m.Bottom - 1)) << "inside the area's last grid lines";
        EXPECT_EQ(g->View()->EditorBounds(), g->MirrorRect(e));
    }
}

// --- mouse and keys ------------------------------------------------------------------------------

// A press on a check box where it shows toggles it; Left goes on to the
// next column and Right back; over cells reporting themselves fixed Left
// skips to the next column after them.
TEST(RightToLeft, ClickOnTheMirroredCheckBoxAndArrowKeys)
{
    ShownRtl<TExColumnGrid> s;
    TExColumnGrid& g = s.grid;
    g.SetOptions(g.Options() + goEditing);
    g.Columns()[1]->SetEditor(edDataCheckBox);
    g.SetCells(1, 2, "N");
    const TRect r = g.CellRect(1, 2);
    // The box stands at the left of the cell's picture: its right side.
    const TPoint box{r.Left + 8, Mid(r).Y};
    ASSERT_TRUE(g.IsInCheckBox(1, 2, box.X, box.Y));
    s.Click(box);
    EXPECT_EQ(g.Cells(1, 2), "Y");
    s.Click(box);
    EXPECT_EQ(g.Cells(1, 2), "N");
    // Where the box stands left to right there is another cell now.
    SendClick(*s.view, box.X, box.Y);
    EXPECT_EQ(g.Cells(1, 2), "N");

    g.FocusCell(2, 3, true);
    SendKeyDown(*s.view, VK_LEFT);
    SendKeyUp(*s.view, VK_LEFT);
    EXPECT_EQ(g.Col(), 3);
    SendKeyDown(*s.view, VK_RIGHT);
    SendKeyUp(*s.view, VK_RIGHT);
    SendKeyDown(*s.view, VK_RIGHT);
    SendKeyUp(*s.view, VK_RIGHT);
    EXPECT_EQ(g.Col(), 1);
    std::vector<int> keys;
    g.OnKeyDown = [&](TObject*, int& k, TShiftState) { keys.push_back(k); };
    g.OnIsFixedCell = [](TObject*, int, int ACol, bool& IsFixed) { IsFixed = IsFixed || ACol == 2; };
    SendKeyDown(*s.view, VK_LEFT);
    SendKeyUp(*s.view, VK_LEFT);
    EXPECT_EQ(g.Col(), 3) << "column 2 is skipped";
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), VK_LEFT) << "OnKeyDown hears the key pressed";
}

// The node glyph is hit where it shows; a column border is dragged where it
// shows (to the left widens the column); the selection's resize handle is
// the square at the bottom-left corner of its last cell.
TEST(RightToLeft, NodeGlyphColumnSizingAndResizerFollowTheMirroredLayout)
{
    ShownRtl<TExStringGrid> s(5, 8);
    TExStringGrid& g = s.grid;
    g.AddNode(2, 3);
    const TRect n = g.CellRect(0, 2);
    // The glyph of a level-1 node with the default indent.
    const TPoint glyph{n.Left + 8, Mid(n).Y};
    ASSERT_TRUE(g.IsOnNodeGlyph(2, s.At(glyph).X));
    s.Click(glyph);
    EXPECT_TRUE(g.GetNodeState(2)) << "contracted";

    g.SetOptions(g.Options() + goColSizing);
    const int before = g.ColWidths(2);
    const TPoint border = s.At({g.CellRect(2, 0).Right, 8});
    SendMouseMove(*s.view, border.X, border.Y, TShiftState{});
    SendMouseDown(*s.view, border.X, border.Y);
    SendMouseMove(*s.view, border.X - 5, border.Y, TShiftState{ssLeft});
    SendMouseMove(*s.view, border.X - 10, border.Y, TShiftState{ssLeft});
    SendMouseUp(*s.view, border.X - 10, border.Y);
    EXPECT_EQ(g.ColWidths(2), before + 10);

    g.SelectionRectangle = true;
    g.SelectionResizer = true;
    g.SelectCells(1, 1, 2, 1);
    const TRect last = g.CellRect(2, 1);
    // Where the handle shows: the bottom-left corner of the cell's picture.
    const TRect shown = g.MirrorRect(last);
    SendMouseMove(*s.view, shown.Left + 2, shown.Bottom - 2, TShiftState{});
    SendMouseDown(*s.view, shown.Left + 2, shown.Bottom - 2);
    EXPECT_TRUE(g.Parts().Input.FMouseResize);
    SendMouseUp(*s.view, shown.Left + 2, shown.Bottom - 2);
}

// A program's own look at the grid speaks of its window as it shows, in
// both reading orders: the hit tests take a point of the window (right to
// left, column 0 near the right edge), and a mouse handler of the program,
// given the point pressed, finds the pressed cell with them.
TEST(RightToLeft, HitTestsAndTheProgramsMouseEventsUseTheWindowsCoordinates)
{
    for (const TBiDiMode mode : {bdRightToLeft, bdLeftToRight}) {
        const bool rtl = mode == bdRightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        ShownRtl<TExStringGrid> s(5, 5);
        TExStringGrid& g = s.grid;
        g.SetBiDiMode(mode);
        Application_ProcessMessages();
        const int W = g.ClientWidth();
        const int y = Mid(g.CellRect(1, 2)).Y;
        // Columns 64 wide (and a line): 5 of them fill 325 of the 420.
        struct Case {
            int fromEdge;  // pixels in from the window's edge where column 0 shows
            TGridCoord cell;
        };
        const Case cases[] = {{2, {0, 2}}, {63, {0, 2}}, {66, {1, 2}}, {200, {3, 2}}, {W - 3, {-1, -1}}};
        for (const Case& c : cases) {
            const int x = rtl ? W - 1 - c.fromEdge : c.fromEdge;
            int col = -2, row = -2;
            g.MouseToCell(x, y, col, row);
            EXPECT_EQ((TGridCoord{col, row}), c.cell) << c.fromEdge;
            EXPECT_EQ(g.MouseCoord(x, y), c.cell) << c.fromEdge;
        }

        // A level-1 node with the default indent (12) and flat glyph (4 wide):
        // right to left the whole first indent and two pixels beyond, from
        // the right edge of the cell area; left to right the glyph itself.
        g.AddNode(2, 3);
        const int L = 1, I = 12, w = 4, m = 4;
        for (int fromEdge = 0; fromEdge < 30; ++fromEdge) {
            const int x = rtl ? W - 1 - fromEdge : fromEdge;
            const bool expected = rtl ? W - L * I - w - 2 <= x && x < W - (L - 1) * I
                                      : m + (L - 1) * I < x && x < w + L * I;
            EXPECT_EQ(g.IsOnNodeGlyph(2, x), expected) << fromEdge;
        }

        // The program's handler is given the point pressed as the window
        // shows it, and asks for the cell there.
        std::vector<TGridCoord> asked;
        g.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
            asked.push_back(g.MouseCoord(X, Y));
        };
        for (const int col : {1, 3}) {
            const TPoint p = Mid(g.CellRect(col, 3));
            SendClick(*s.view, g.MirrorX(p.X), p.Y);
        }
        EXPECT_EQ(asked, (std::vector<TGridCoord>{{1, 3}, {3, 3}}));
    }
}

// Right to left the node glyph is hit over the whole indent of its level
// and two pixels beyond (the grid's own x, counted from the edge where
// column 0 shows); left to right only over the glyph itself.
TEST(RightToLeft, NodeGlyphIsHitOverItsLevelsIndent)
{
    struct Case {
        int x;
        bool rtl, ltr;
    };
    // Level 1, indent 12, flat glyph 4 pixels wide with a 4-pixel margin.
    const Case cases[] = {{0, true, false}, {4, true, false}, {5, true, true},
                          {15, true, true}, {17, true, false}, {18, false, false}};
    ShownRtl<TExStringGrid> s(5, 8);
    TExStringGrid& g = s.grid;
    g.AddNode(2, 3);
    const TRect n = g.CellRect(0, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        g.SetBiDiMode(bdLeftToRight);
        EXPECT_EQ(g.IsOnNodeGlyph(2, n.Left + c.x), c.ltr);
        g.SetBiDiMode(bdRightToLeft);
        const bool before = g.GetNodeState(2);
        s.Click({n.Left + c.x, Mid(n).Y});
        EXPECT_EQ(g.GetNodeState(2) != before, c.rtl) << "a press there opens or closes the node";
    }
}

// The selection's resize handle shows at the bottom-left corner of its last
// cell (the rest of the picture is the left-to-right one turned round);
// dragged to the left over the next columns it takes them in and continues
// the series there.
TEST(RightToLeft, SelectionResizerShowsBottomLeftAndDragsOnToTheNextColumns)
{
    const GridSetup setup = [](TExColumnGrid& g) {
        g.SetSelectionRectangle(true);
        g.SetSelectionResizer(true);
        g.SelectionRectangleColor = clRed;
        g.SetSelection(TGridRect{1, 1, 2, 2});
    };
    const Twins t(setup);
    EXPECT_EQ(t.FlipMismatches(), 0);
    const TRect last = Mirror(t.ltrGrid.CellRect(2, 2), t.W());
    EXPECT_EQ(t.rtl.Pixel(last.Left + 1, last.Bottom - 2), clRed);
    EXPECT_NE(t.rtl.Pixel(last.Right - 3, last.Bottom - 2), clRed);

    // The same drag over the cells as they show, each way round: the
    // selection and the cells filled are the same.
    std::string filled[2];
    for (int i = 0; i < 2; ++i) {
        ShownRtl<TExStringGrid> s(6, 6);
        TExStringGrid& g = s.grid;
        if (!i) g.SetBiDiMode(bdLeftToRight);
        g.SetSelectionRectangle(true);
        g.SetSelectionResizer(true);
        g.Navigation().AllowSmartClipboard = true;
        g.SetCells(1, 1, "1");
        g.SetCells(2, 1, "2");
        g.SetSelection(TGridRect{1, 1, 2, 1});
        Application_ProcessMessages();
        TGridRect to{};
        g.OnSelectionResized = [&](TObject*, const TGridRect&, const TGridRect& t) { to = t; };
        const TRect shown = g.MirrorRect(g.CellRect(2, 1));
        const TRect target = g.MirrorRect(g.CellRect(4, 1));
        const int hx = i ? shown.Left + 2 : shown.Right - 2;
        SendMouseMove(*s.view, hx, shown.Bottom - 2, TShiftState{});
        SendMouseDown(*s.view, hx, shown.Bottom - 2);
        SendMouseMove(*s.view, Mid(target).X, target.Top + 5, TShiftState{ssLeft});
        SendMouseUp(*s.view, Mid(target).X, target.Top + 5);
        EXPECT_EQ(to, (TGridRect{1, 1, 4, 1}));
        for (int c = 1; c <= 4; ++c) filled[i] += g.Cells(c, 1) + ";";
    }
    EXPECT_EQ(filled[1], filled[0]);
}

// The slim scrollers of a right-to-left grid: the rows' strip along the
// left edge, the columns' thumb from the right end; a press left of the
// thumb pages on to the next columns, one right of it back, and a drag of
// the thumb to the left scrolls on.
TEST(RightToLeft, SlimScrollersFollowTheMirroredLayout)
{
    TForm form;
    form.SetClientSize(520, 360);
    auto* g = new TExStringGrid(&form);
    g->SetBounds(8, 8, 400, 300);
    g->SetColCount(20);
    g->SetRowCount(60);
    for (int c = 0; c < 20; ++c) g->SetColWidths(c, 64);
    g->SetBiDiMode(bdRightToLeft);
    form.ShowForm();
    ActivateWindowOf(form);
    g->SetScrollType(ssMetro);
    Application_ProcessMessages();
    TScrollControl& V = *g->VScrollControl();
    TScrollControl& H = *g->HScrollControl();
    V.SetColor(clRed);
    H.SetColor(clBlue);
    const TBitmap img = ControlImage(g->View());
    const TRect cells = g->View()->CellAreaBounds();
    TRect red{img.Width(), img.Height(), -1, -1}, blue = red;
    for (int y = cells.Top; y < cells.Bottom; ++y)
        for (int x = cells.Left; x < cells.Right; ++x) {
            TRect* box = img.Pixel(x, y) == clRed ? &red : img.Pixel(x, y) == clBlue ? &blue : nullptr;
            if (!box) continue;
            box->Left = std::min(box->Left, x);
            box->Right = std::max(box->Right, x + 1);
        }
    ASSERT_GT(red.Right, 0);
    ASSERT_GT(blue.Right, 0);
    EXPECT_LT(red.Right, cells.Left + 8) << "the rows' thumb at the left edge";
    int start = 0, size = 0;
    H.ThumbRect(start, size);
    EXPECT_EQ(blue.Right, cells.Left + H.Width() - start) << "begins where column 0 ends";
    EXPECT_EQ(blue.Left, cells.Left + H.Width() - start - size);

    const int visible = g->VisibleColCount();
    SendClick(H, 3, 2);
    EXPECT_EQ(g->LeftCol(), 1 + visible);
    SendClick(H, H.Width() - 3, 2);
    EXPECT_EQ(g->LeftCol(), 1);
    H.ThumbRect(start, size);
    const int mid = H.Width() - start - size / 2;
    SendMouseDown(H, mid, 2);
    SendMouseMove(H, mid - 60, 2);
    SendMouseUp(H, mid - 60, 2);
    EXPECT_GT(g->LeftCol(), 1);
    form.Close();
}

// A merged area scrolled partly out to the right of a right-to-left grid
// is painted afresh: the window shows what a whole paint of the grid shows.
TEST(RightToLeft, MergedAreaIsRepaintedWholeAfterAHorizontalScroll)
{
    ShownRtl<TExStringGrid> s(12, 6);
    TExStringGrid& g = s.grid;
    g.MergeCells(2, 1, 3, 2);
    g.SetCells(2, 1, "merged");
    g.FocusCell(4, 3, true);
    Application_ProcessMessages();
    (void)ScreenImage(s.view.get());
    for (int i = 0; i < 12 && g.LeftCol() < 3; ++i) {
        SendKeyDown(*s.view, VK_LEFT);
        SendKeyUp(*s.view, VK_LEFT);
    }
    ASSERT_EQ(g.LeftCol(), 3) << "the merged area's base column scrolled out";
    const TBitmap shown = ScreenImage(s.view.get());
    const TRect cells = s.view->CellAreaBounds();
    TBitmap whole(g.ClientWidth(), g.ClientHeight());
    g.PaintOn(whole.Canvas(), {0, 0, g.ClientWidth(), g.ClientHeight()});
    whole.Canvas().Flush();
    int differ = 0;
    for (int y = 0; y < whole.Height(); ++y)
        for (int x = 0; x < whole.Width(); ++x) differ += shown.Pixel(cells.Left + x, cells.Top + y) != whole.Pixel(x, y);
    EXPECT_EQ(differ, 0);
}

// --- the floating picture and the pickers ------------------------------------------------------------

// The picture of moved cells is taken from the mirrored grid: it is the
// mirror image of the left-to-right one, text aside.
TEST(RightToLeft, FloatingPictureOfCellsIsMirrored)
{
    TBitmap pics[2];
    for (int i = 0; i < 2; ++i) {
        TExStringGrid g;
        Shape(g, 340, 150);
        g.SetLook(glXP);
        if (i) g.SetBiDiMode(bdRightToLeft);
        std::unique_ptr<TNoActiveForm> f = SelectionToForm(g, TGridRect{0, 0, 2, 1});
        ASSERT_GT(f->ControlCount(), 0);
        auto* image = dynamic_cast<TImage*>(f->Controls(0));
        ASSERT_NE(image, nullptr);
        pics[i] = image->Picture();
    }
    ASSERT_EQ(pics[0].Width(), pics[1].Width());
    const int w = pics[0].Width();
    int differ = 0;
    for (int y = 0; y < pics[0].Height(); ++y)
        for (int x = 0; x < w; ++x) differ += pics[0].Pixel(x, y) != pics[1].Pixel(w - 1 - x, y);
    EXPECT_EQ(differ, 0);
}

// A table picker laid out right to left shows its list right to left.
TEST(RightToLeft, MultiColumnPickerListIsLaidOutRightToLeft)
{
    int inkX[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        TForm form;
        form.SetClientSize(500, 400);
        auto* d = new TExMultiColumnDropDown(&form);
        d->SetBounds(20, 20, 200, 21);
        if (i) d->SetBiDiMode(bdRightToLeft);
        for (const char* h : {"A", "B"}) {
            TDropDownColumn* c = d->Columns().Add();
            c->SetHeader(h);
            c->SetWidth(80);
        }
        TDropDownItem* item = d->Items().Add();
        item->Text().Add("88");
        item->Text().Add("");
        form.ShowForm();
        ActivateWindowOf(form);
        d->SetFocus();
        PressKey(form, VK_DOWN, {ssAlt});
        ASSERT_TRUE(d->DroppedDown());
        TExColGrid& g = *d->ListGrid();
        EXPECT_EQ(g.UseRightToLeftAlignment(), i == 1);
        // The text of the item's first column, where the list shows it.
        const TBitmap img = ControlImage(g.View());
        const TRect r = g.CellRect(0, 1);
        int sum = 0, n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = 0; x < img.Width(); ++x) {
                const TColor c = img.Pixel(x, y);
                if ((c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60) {
                    sum += x;
                    ++n;
                }
            }
        ASSERT_GT(n, 0);
        inkX[i] = sum / n - img.Width() / 2;
        PressKey(form, VK_ESCAPE);
    }
    // The first column's text left of the middle, right to left right of it.
    EXPECT_LT(inkX[0], 0);
    EXPECT_GT(inkX[1], 0);
}

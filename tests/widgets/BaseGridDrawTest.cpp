/*
 * Tests of how the base grid paints. RecordingGrid counts each request to draw a cell's content,
 * keeps the rectangle it was given, and can swap in its own drawing through content. Picture
 * paints the whole client area onto a bitmap, so the tests can read exact pixels. The tests cover
 * a merged area being drawn once per paint, the grid line and the content rectangle, the Vista
 * selection face, active and hover rows, painting that goes on past a throwing cell, and a saved
 * picture.
 */
#include "widgets/BaseGrid.h"
#include "widgets/GridDecor.h"

#include "platform/services/SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>

namespace {

// A base grid that records the content draws (cell -> count, rectangle).
class RecordingGrid : public TBaseGrid {
public:
    // Four rows and a client area of 320 by 96 pixels. The pixel checks below rely on cells that
    // start every 64 pixels across and every 24 down: cell (1, 1) covers x 64..127 and y 24..47.
    RecordingGrid()
    {
        SetRowCount(4);
        SetClientSize(5 * 64, 4 * 24);
    }
    // Every call is counted and its rectangle kept before anything is drawn, so a cell whose
    // drawing throws still counts as drawn. With content set, it replaces the base drawing.
    void DrawCellContent(TCanvas& c, int col, int row, const TRect& r, TGridDrawState s) override
    {
        ++draws[{col, row}];
        rects[{col, row}] = r;
        if (content)
            content(c, col, row, r);
        else
            TBaseGrid::DrawCellContent(c, col, row, r, s);
    }
    // Each call is one full paint of the client rectangle, which is what the draw counts measure.
    // Flush comes before the bitmap is returned, so the pixels read afterwards are final.
    TBitmap Picture()
    {
        TBitmap b(ClientWidth(), ClientHeight());
        PaintOn(b.Canvas(), {0, 0, ClientWidth(), ClientHeight()});
        b.Canvas().Flush();
        return b;
    }
    // Not const: operator[] on the map adds an empty rectangle for a cell that was never drawn.
    TRect Content(int c, int r) { return rects[{c, r}]; }
    // Uses find rather than operator[], so asking about a cell that was never drawn gives 0 and
    // adds no entry.
    int Draws(int c, int r) const
    {
        auto it = draws.find({c, r});
        return it == draws.end() ? 0 : it->second;
    }
    std::map<std::pair<int, int>, int> draws;
    std::map<std::pair<int, int>, TRect> rects;
    std::function<void(TCanvas&, int, int, const TRect&)> content;
};

// Integer midpoint: {64, 48, 128, 72} gives (96, 60).
TPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

} // namespace

TEST(BaseGridDraw, MergedAreaIsDrawnOncePerPaintOverItsWholeRectangle)
{
    RecordingGrid g;
    g.SetCells(1, 1, "area");
    // The merged area covers columns 1-2 and rows 1-2, based at cell (1, 1). Only the base cell's
    // content is drawn.
    g.MergeCells(1, 1, 2, 2);
    TBitmap pic = g.Picture();
    EXPECT_EQ(g.Draws(1, 1), 1);
    EXPECT_EQ(g.Draws(2, 1) + g.Draws(1, 2) + g.Draws(2, 2), 0);
    // CellRect of the base cell spans the whole merged area, so the content reaches its right end
    // less the one-pixel line.
    EXPECT_EQ(g.Content(1, 1).Right, g.CellRect(1, 1).Right - 1); // the whole area, less the line
    // No grid line between the area's columns or rows.
    const TColor window = ColorToRGB(g.Color());
    // x 127 is where the line between columns 1 and 2 would lie, and y 47 is where the line
    // between rows 1 and 2 would lie.
    EXPECT_EQ(pic.Pixel(64 + 64 - 1, 30), window);
    EXPECT_EQ(pic.Pixel(70, 24 + 24 - 1), window);
    EXPECT_EQ(pic.Pixel(64 + 128 - 1, 30), g.GridLineColor()); // its right edge has one
    // A second paint draws the area again, so the count is per paint and not once in all.
    g.Picture();
    EXPECT_EQ(g.Draws(1, 1), 2);

    // Scrolled so that only covered cells are asked, the area is still drawn once.
    g.SetColCount(8);
    // With column 1 scrolled off, only the covered column 2 is visible, yet the base cell must
    // still be drawn once.
    g.SetLeftCol(2);
    g.draws.clear();
    g.Picture();
    EXPECT_EQ(g.Draws(1, 1), 1);
}

// With the default line width of 1, the line takes the last pixel column and last pixel row of
// each cell. The content rectangle loses that bottom pixel, and its left edge moves in by one.
TEST(BaseGridDraw, GridLineWidthDecidesLinesAndContentRectangle)
{
    RecordingGrid g;
    TBitmap lines = g.Picture();
    const TRect cell = g.CellRect(2, 2);
    EXPECT_EQ(g.Content(2, 2).Left, cell.Left + 1);
    EXPECT_EQ(g.Content(2, 2).Bottom, cell.Bottom - 1);
    EXPECT_EQ(lines.Pixel(cell.Right - 1, cell.Top + 5), g.GridLineColor());
    EXPECT_EQ(lines.Pixel(cell.Left + 5, cell.Bottom - 1), g.GridLineColor());

    // With width 0, no line is painted, and the content rectangle equals the cell rectangle.
    g.SetGridLineWidth(0);
    TBitmap none = g.Picture();
    EXPECT_EQ(g.Content(2, 2).Left, cell.Left);
    EXPECT_EQ(g.Content(2, 2).Right, cell.Right);
    EXPECT_EQ(g.Content(2, 2).Bottom, cell.Bottom);
    const TColor window = ColorToRGB(g.Color());
    EXPECT_EQ(none.Pixel(cell.Right - 1, cell.Top + 5), window);
    EXPECT_EQ(none.Pixel(cell.Left + 5, cell.Bottom - 1), window);
}

TEST(BaseGridDraw, VistaSelectionFaceHasItsBorderAndCornerColours)
{
    RecordingGrid g;
    g.SetSelectionStyle(ssVista);
    g.SetFocusedFlag(true);
    // Columns 1 to 2 of row 2, which is y 48..71 on screen. The face runs from x 64 to 190 and
    // from y 48 to 70.
    g.SetSelection({1, 2, 2, 2});
    TBitmap pic = g.Picture();
    const TColor window = ColorToRGB(g.Color());
    // Column 1 is the left end (x 64..126 of the face), column 2 the right end.
    struct Px {
        int x, y;
        TColor want;
    };
    // The pixels checked are the outer corners, which keep the window colour, the pixels next to
    // them, the border along the edges, and the filled inside near the top and near the bottom.
    const Px expect[] = {
        {64, 48, window},    {65, 48, 0xFCEDCB}, {64, 49, 0xFCEDCB}, {66, 48, 0xFDDE99},
        {64, 55, 0xFDDE99},  {126, 48, 0xFDDE99}, {100, 49, 0xFDFBF6}, {100, 69, 0xFDF5E7},
        {100, 70, 0xFDDE99}, {190, 48, window},   {189, 48, 0xFCEDCB}, {190, 55, 0xFDDE99},
        {100, 50, 0xFDF8F1},
    };
    for (const Px& p : expect) EXPECT_EQ(pic.Pixel(p.x, p.y), p.want) << p.x << "," << p.y;

    // Without focus, the same face is drawn in other colours.
    g.SetFocusedFlag(false);
    TBitmap unfocused = g.Picture();
    EXPECT_EQ(unfocused.Pixel(66, 48), 0xD9D9D9u);
    EXPECT_EQ(unfocused.Pixel(65, 48), 0xEFEFEFu);
    EXPECT_EQ(unfocused.Pixel(100, 50), 0xF8F8F8u);
}

TEST(BaseGridDraw, ActiveAndHoverRowColours)
{
    RecordingGrid g;
    g.SetActiveRowShow(true);
    g.SetActiveRowColor(clYellow);
    // The current cell is (2, 2), so row 2 is the active row. y 52 lies inside that row.
    g.SetSelection({2, 2, 2, 2});
    TBitmap pic = g.Picture();
    const TColor window = ColorToRGB(g.Color());
    EXPECT_EQ(pic.Pixel(Middle(g.CellRect(3, 2)).X, 52), clYellow);
    EXPECT_EQ(pic.Pixel(Middle(g.CellRect(2, 2)).X, 52), window); // the current cell keeps its look
    EXPECT_EQ(pic.Pixel(Middle(g.CellRect(0, 2)).X, 52), window); // the fixed column is not coloured

    g.SetActiveRowShow(false);
    // HoverRow and HoverRowIdx are set directly. With the active row off, row 2 goes back to the
    // window colour.
    g.HoverRow = true;
    g.HoverRowIdx = 3;
    g.SetHoverRowColor(clAqua);
    TBitmap hover = g.Picture();
    EXPECT_EQ(hover.Pixel(Middle(g.CellRect(3, 3)).X, 76), clAqua);
    EXPECT_EQ(hover.Pixel(Middle(g.CellRect(0, 3)).X, 76), window);
    EXPECT_EQ(hover.Pixel(Middle(g.CellRect(3, 2)).X, 52), window);

    // The frame alone of a selected cell: active-row colours, no content.
    TBitmap ext(g.ClientWidth(), g.ClientHeight());
    // PaintCellExt with gdSelected draws only the frame, in the active-row colour. It never calls
    // DrawCellContent, so the draw count stays the same, and x 170 outside the given rectangle
    // keeps the new bitmap's white.
    const int before = g.Draws(3, 3);
    g.PaintCellExt(ext.Canvas(), 3, 3, {100, 50, 164, 74}, TGridDrawState{gdSelected});
    ext.Canvas().Flush();
    EXPECT_EQ(ext.Pixel(110, 60), ColorToRGB(g.ActiveRowColor()));
    EXPECT_EQ(ext.Pixel(170, 60), clWhite); // the given rectangle is kept
    EXPECT_EQ(g.Draws(3, 3), before);
}

TEST(BaseGridDraw, AFailingCellDoesNotEndThePaint)
{
    RecordingGrid g;
    // Only cell (2, 1) throws. The paint must still reach (4, 3), the last cell.
    g.content = [](TCanvas&, int c, int r, const TRect&) {
        if (c == 2 && r == 1) throw std::runtime_error("broken cell");
    };
    EXPECT_NO_THROW(g.Picture());
    EXPECT_EQ(g.Draws(2, 1), 1);
    EXPECT_EQ(g.Draws(4, 3), 1);
    // The library's own Exception, thrown by every cell, is caught as well.
    g.content = [](TCanvas&, int, int, const TRect&) { throw Exception("always"); };
    EXPECT_NO_THROW(g.Picture());
    EXPECT_EQ(g.Draws(4, 3), 2);
}

TEST(BaseGridDraw, PictureOfASmallGridForAPersonToLookAt)
{
    RecordingGrid g;
    for (int c = 0; c < 5; ++c) g.SetCells(c, 0, "Col " + IntToStr(c));
    for (int r = 1; r < 4; ++r) g.SetCells(0, r, IntToStr(r));
    g.SetCells(1, 1, "merged");
    g.MergeCells(1, 1, 2, 2);
    g.SetCells(3, 3, "60");
    g.SetSelectionStyle(ssVista);
    g.SetFocusedFlag(true);
    g.SetSelection({3, 1, 4, 1});
    g.content = [&g](TCanvas& c, int col, int row, const TRect& r) {
        if (col == 3 && row == 3) {
            // The bar takes its value from the cell's text. The pixel checks expect green near the
            // cell's left end and white near its right end.
            DrawProgressBar(c, r, clGreen, false, clGray, "", 100, 0, 2, 2, std::stod(g.Cells(3, 3)), clBlack,
                            clWhite, clWhite);
            return;
        }
        TRect t = r;
        g.TBaseGrid::DrawCellContent(c, col, row, t, {});
    };
    TBitmap pic = g.Picture();
    // The folder may not exist yet in a fresh build tree, and SaveToFile would fail without it.
    std::filesystem::create_directories(ZEL_TEST_ARTIFACT_DIR);
    const std::string path = std::string(ZEL_TEST_ARTIFACT_DIR) + "/grid_5x4.png";
    ASSERT_TRUE(pic.SaveToFile(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    const TRect p = g.CellRect(3, 3);
    EXPECT_EQ(pic.Pixel(p.Left + 5, p.Top + 4), clGreen);
    EXPECT_EQ(pic.Pixel(p.Right - 6, p.Top + 4), clWhite);
}

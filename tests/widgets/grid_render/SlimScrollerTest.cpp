// The slim scrollers of ScrollType ssMetro on a shown grid: the thumb's
// size and place, paging and thumb drags by real presses on the strip, and
// the strip showing the grid through it.
#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/ScrollControl.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/WindowImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 100 rows (1 fixed) of 20 pixels and a line, 20 of them visible.
struct SlimFixture : ::testing::Test {
    TForm form;
    TExStringGrid* grid = nullptr;
    SlimFixture()
    {
        form.SetClientSize(520, 560);
        grid = new TExStringGrid(&form);
        grid->SetBounds(8, 8, 400, 500);
        grid->SetColCount(4);
        grid->SetRowCount(100);
        grid->SetDefaultRowHeight(20);
        form.ShowForm();
        ActivateWindowOf(form);
        grid->SetScrollType(ssMetro);
        // The fixed row and 20 rows fill the cell area.
        for (int h = 22 * 22; h > 100 && grid->VisibleRowCount() != 20; --h) grid->SetClientSize(grid->ClientWidth(), h);
        Application_ProcessMessages();
    }
    ~SlimFixture() override { form.Close(); }
    TScrollControl& V() { return *grid->VScrollControl(); }
    int Track() { return V().Height() - grid->RowHeights(0); }
    // The vertical strip's top-left corner in the picture of the grid's window.
    TPoint StripOrigin()
    {
        const TRect cells = grid->View()->CellAreaBounds();
        return {cells.Left + V().Left(), cells.Top + V().Top()};
    }
    // Red pixels in the vertical strip as the window shows it.
    int ThumbPixels()
    {
        V().SetColor(clRed);
        const TBitmap img = ControlImage(grid->View());
        const TPoint o = StripOrigin();
        int n = 0;
        for (int y = 0; y < V().Height(); ++y)
            for (int x = 0; x < V().Width(); ++x)
                if (img.Pixel(o.X + x, o.Y + y) == clRed) ++n;
        return n;
    }
};

} // namespace

TEST_F(SlimFixture, MetroPutsTwoStripsInPlaceOfTheBars)
{
    ASSERT_NE(grid->VScrollControl(), nullptr);
    ASSERT_NE(grid->HScrollControl(), nullptr);
    EXPECT_EQ(grid->ScrollBars(), TScrollStyle::ssNone);
    EXPECT_EQ(V().Width(), 6);
    EXPECT_EQ(V().Left() + V().Width(), grid->ClientWidth());
    EXPECT_EQ(grid->HScrollControl()->Height(), 6);
    EXPECT_EQ(grid->VisibleRowCount(), 20);

    grid->SetScrollType(ssNormal);
    EXPECT_EQ(grid->VScrollControl(), nullptr);
    EXPECT_EQ(grid->HScrollControl(), nullptr);
    EXPECT_EQ(grid->ScrollBars(), TScrollStyle::ssBoth);
}

TEST_F(SlimFixture, ThumbSizeAndStart)
{
    int start = 0, size = 0;
    V().ThumbRect(start, size);
    const int L = V().TrackLength();
    EXPECT_EQ(L, V().Height() - grid->RowHeights(0));
    EXPECT_EQ(size, std::max(20, int(std::lround(L * 20.0 / 100.0))));
    EXPECT_EQ(start, grid->RowHeights(0)) << "right below the fixed row";
    // The painted thumb is ScrollWidth pixels wide and size long.
    EXPECT_EQ(ThumbPixels(), V().ScrollWidth() * size);

    // Few visible rows of many: the thumb keeps 20 pixels and, at the last
    // rows, ends at the strip's end instead of running past it.
    grid->SetRowCount(5000);
    grid->SetTopRow(5000 - grid->VisibleRowCount());
    V().ThumbRect(start, size);
    EXPECT_EQ(size, 20);
    EXPECT_EQ(start + size, V().Height());
}

TEST_F(SlimFixture, PressesBesideTheThumbPage)
{
    int start = 0, size = 0;
    grid->SetTopRow(75);
    V().ThumbRect(start, size);
    ASSERT_LT(start + size, V().Height() - 2);
    SendMouseDown(V(), 2, V().Height() - 2);
    SendMouseUp(V(), 2, V().Height() - 2);
    EXPECT_EQ(grid->TopRow(), 80) << "RowCount - VisibleRowCount, not 95";

    grid->SetTopRow(10);
    V().ThumbRect(start, size);
    ASSERT_GT(start, grid->RowHeights(0) + 2);
    SendMouseDown(V(), 2, grid->RowHeights(0) + 1);
    SendMouseUp(V(), 2, grid->RowHeights(0) + 1);
    EXPECT_EQ(grid->TopRow(), 1) << "FixedRows, not -10";
}

TEST_F(SlimFixture, ThumbDragScalesByTheStripLessRowZero)
{
    struct Case {
        int top, expected;
    };
    // Half the scale scrolls half of RowCount rows, but not past the last page.
    for (const Case c : {Case{1, 51}, Case{10, 60}, Case{40, 80}}) {
        SCOPED_TRACE(c.top);
        grid->SetTopRow(c.top);
        int start = 0, size = 0;
        V().ThumbRect(start, size);
        const int y = start + size / 2;
        SendMouseDown(V(), 2, y);
        ASSERT_TRUE(V().DownOnScroller());
        SendMouseMove(V(), 2, y + Track() / 4, true);
        SendMouseMove(V(), 2, y + Track() / 2, true);
        SendMouseUp(V(), 2, y + Track() / 2);
        EXPECT_FALSE(V().DownOnScroller());
        EXPECT_EQ(grid->TopRow(), c.expected);
    }
}

TEST_F(SlimFixture, ThumbDragOnAStripNoLongerThanRowZeroLeavesTheTopRow)
{
    grid->SetTopRow(30);
    grid->SetRowHeights(0, V().Height() + 5);
    int start = 0, size = 0;
    V().ThumbRect(start, size);
    SendMouseDown(V(), 2, start + 1);
    SendMouseMove(V(), 2, start + 40, true);
    SendMouseUp(V(), 2, start + 40);
    EXPECT_EQ(grid->TopRow(), 30);
}

TEST_F(SlimFixture, AllRowsFittingDrawsNoThumb)
{
    grid->SetRowCount(10);
    EXPECT_EQ(ThumbPixels(), 0) << "the cells show through the strip";
    // The strip lies over the cells: their own picture is under it.
    const TBitmap img = ControlImage(grid->View());
    const TPoint o = StripOrigin();
    EXPECT_EQ(img.Pixel(o.X + 2, o.Y + grid->RowHeights(0) + 10), ColorToRGB(grid->Color()));
}

TEST_F(SlimFixture, OnlyFixedRowsNeitherDrawsNorPages)
{
    grid->FixedRowAlways = true;
    grid->SetRowCount(1);
    ASSERT_EQ(grid->RowCount(), grid->FixedRows());
    EXPECT_EQ(ThumbPixels(), 0);
    const int top = grid->TopRow();
    for (int y : {2, V().Height() / 2, V().Height() - 2}) {
        SendMouseDown(V(), 2, y);
        SendMouseMove(V(), 2, y + 30, true);
        SendMouseUp(V(), 2, y + 30);
        EXPECT_FALSE(V().DownOnScroller());
        EXPECT_EQ(grid->TopRow(), top);
    }
}

TEST_F(SlimFixture, HorizontalStripPagesColumns)
{
    grid->SetColCount(60);
    for (int c = 0; c < 60; ++c) grid->SetColWidths(c, 40);
    const int visible = grid->VisibleColCount();
    ASSERT_GT(visible, 3);
    TScrollControl& H = *grid->HScrollControl();
    SendMouseDown(H, H.Width() - 3, 2);
    SendMouseUp(H, H.Width() - 3, 2);
    EXPECT_EQ(grid->LeftCol(), 1 + visible);
    SendMouseDown(H, grid->ColWidths(0) + 1, 2);
    SendMouseUp(H, grid->ColWidths(0) + 1, 2);
    EXPECT_EQ(grid->LeftCol(), 1);
}

// The grid's scroll bars in a real window: which bars show, thumbs sized by
// the pixel extent of the rows and columns, a thumb dragged with the mouse,
// and what the window shows after the view scrolled.
#include "widgets/ExStringGrid.h"
#include "widgets/GridControlLook.h"
#include "widgets/GridSettings.h"
#include "widgets/grid_io/SearchPanel.h"
#include "widgets/grid_render/Parts.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "support/gui/RealDisplay.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/ScrollBar.h"
#include "platform/WindowImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

namespace {

struct ScrollFixture : ::testing::Test {
    TForm form;
    TExStringGrid* grid = nullptr;
    ScrollFixture()
    {
        form.SetClientSize(520, 420);
        grid = new TExStringGrid(&form);
        grid->SetBounds(8, 8, 400, 300);
        grid->SetColCount(4);
        grid->SetRowCount(1000);
        form.ShowForm();
        ActivateWindowOf(form);
        grid->SetFocus();
        Application_ProcessMessages();
    }
    ~ScrollFixture() override { form.Close(); }
    TScrollBarState Bar(bool vertical) { return ScrollBarStateOf(*grid->View(), vertical); }
    // The part of the track the thumb covers, from the bar's range and page.
    static double Covered(const TScrollBarState& b) { return double(b.Page) / double(b.Max - b.Min + b.Page); }
    // The visible fraction of the scrolling rows in pixels.
    double PixelFraction()
    {
        const int lw = grid->TCustomGrid::GridLineWidth();
        double fixed = lw, total = lw;
        for (int r = 0; r < grid->FixedRows(); ++r) fixed += lw + grid->RowHeights(r);
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) total += lw + grid->RowHeights(r);
        return (grid->ClientHeight() - fixed) / total;
    }
};

} // namespace

TEST_F(ScrollFixture, ProportionalThumbsFollowThePixelsOfTheRows)
{
    // Equal rows: the thumb covers the visible share of the rows either way.
    ASSERT_TRUE(Bar(true).Visible);
    grid->SetScrollProportional(true);
    TScrollBarState prop = Bar(true);
    EXPECT_NEAR(Covered(prop), PixelFraction(), 0.002);
    EXPECT_NEAR(Covered(prop), double(grid->VisibleRowCount()) / 999.0, 0.005);

    // Rows of other heights: the thumb follows the pixels, not the count
    // of rows (50 of 60 rows twice as high).
    grid->SetRowCount(60);
    for (int r = 10; r < 60; ++r) grid->SetRowHeights(r, 2 * grid->DefaultRowHeight());
    grid->SetScrollProportional(false);
    const TScrollBarState byCount = Bar(true);
    grid->SetScrollProportional(true);
    prop = Bar(true);
    EXPECT_NEAR(Covered(prop), PixelFraction(), 0.002);
    EXPECT_GT(Covered(byCount), 1.3 * PixelFraction());
    EXPECT_LT(prop.ThumbLength, byCount.ThumbLength);

    // The positions stay rows: dragging the thumb to the end of its track
    // shows the last rows.
    DragScrollThumb(*grid->View(), true, prop.TrackLength, 4);
    EXPECT_EQ(grid->TopRow(), Bar(true).Max);
    EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount(), grid->RowCount());
    EXPECT_NEAR(Covered(Bar(true)), PixelFraction(), 0.002);

    // Off again: the page is the visible rows.
    grid->SetScrollProportional(false);
    EXPECT_EQ(Bar(true).Page, grid->VisibleRowCount());
}

TEST_F(ScrollFixture, ProportionalHorizontalThumb)
{
    grid->SetRowCount(3); // no vertical bar
    grid->SetColCount(10);
    Application_ProcessMessages();
    const int w = grid->ClientWidth();
    const int lw = grid->TCustomGrid::GridLineWidth();
    grid->SetScrollProportional(true);
    auto setWidths = [&](int each) {
        for (int c = 0; c < 10; ++c) grid->SetColWidths(c, each);
    };
    // Columns that fit: no bar.
    setWidths(w / 10 - lw - 1);
    EXPECT_FALSE(Bar(false).Visible);
    // Less than 5 pixels to scroll: the bar as it stands (a page of the
    // visible columns).
    setWidths((w + 3 - 10 * lw) / 10);
    const int over = 10 * (grid->ColWidths(1) + lw) - w;
    ASSERT_GT(over, 0);
    ASSERT_LT(over, 5);
    EXPECT_TRUE(Bar(false).Visible);
    EXPECT_EQ(Bar(false).Page, grid->VisibleColCount());
    // Columns far wider than the grid: the thumb covers the visible share
    // of the pixels.
    setWidths(w / 3);
    const TScrollBarState h = Bar(false);
    EXPECT_TRUE(h.Visible);
    const double fixed = lw + (lw + w / 3), total = lw + 9.0 * (lw + w / 3);
    EXPECT_NEAR(Covered(h), (w - fixed) / total, 0.01);
    // A drag of the thumb to the end shows the last column.
    DragScrollThumb(*grid->View(), false, h.TrackLength, 3);
    EXPECT_EQ(grid->LeftCol(), Bar(false).Max);
    EXPECT_EQ(grid->LeftCol() + grid->VisibleColCount(), grid->ColCount());
}

TEST_F(ScrollFixture, ScrollBarsSettingChoosesTheBars)
{
    grid->SetColCount(30);
    ASSERT_TRUE(Bar(true).Visible);
    ASSERT_TRUE(Bar(false).Visible);
    struct Case {
        TScrollStyle style;
        bool horz, vert;
    };
    for (const Case& c : {Case{TScrollStyle::ssVertical, false, true}, Case{TScrollStyle::ssHorizontal, true, false},
                          Case{TScrollStyle::ssNone, false, false}, Case{TScrollStyle::ssBoth, true, true}}) {
        grid->SetScrollBars(c.style);
        EXPECT_EQ(grid->ScrollBars(), c.style);
        EXPECT_EQ(Bar(false).Visible, c.horz);
        EXPECT_EQ(Bar(true).Visible, c.vert);
    }
    // Without bars the keys still move the view.
    grid->SetScrollBars(TScrollStyle::ssNone);
    grid->FocusCell(1, 1, true);
    PressKey(form, VK_END, {ssCtrl});
    EXPECT_EQ(grid->Row(), 999);
    EXPECT_GT(grid->TopRow(), 900);
    EXPECT_FALSE(Bar(true).Visible);
}

// ColumnSize.SynchWithGrid: the window sized by its owner, the columns
// keep their share of the width they were taken at.
TEST_F(ScrollFixture, ColumnsFollowTheGridsWidth)
{
    grid->SetRowCount(5);
    const int widths[] = {40, 60, 80, 100};
    for (int c = 0; c < 4; ++c) grid->SetColWidths(c, widths[c]);
    grid->InitOrigColSizes();
    const int w0 = grid->Width();
    // The grid's width (its window's less the frame) set to w.
    auto setWidth = [&](int w) {
        grid->SetBounds(8, 8, w + 400 - w0, 300);
        Application_ProcessMessages();
        ASSERT_EQ(grid->Width(), w);
    };
    // Without SynchWithGrid the widths stay.
    setWidth(w0 + w0 / 2);
    EXPECT_EQ(grid->ColWidths(2), 80);
    setWidth(w0);

    grid->ColumnSize().SynchWithGrid = true;
    setWidth(w0 + w0 / 2);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->ColWidths(c), widths[c] * 3 / 2) << c;
    // Only the normal columns: the fixed column keeps its width.
    grid->ColumnSize().SynchNormalCellsOnly = true;
    grid->SetColWidths(0, 40);
    setWidth(w0 / 2);
    EXPECT_EQ(grid->ColWidths(0), 40);
    for (int c = 1; c < 4; ++c) EXPECT_EQ(grid->ColWidths(c), widths[c] / 2) << c;
    // An open editor closes first, its text kept.
    grid->SetOptions(grid->Options() + goEditing);
    grid->FocusCell(1, 1, true);
    TypeKeys(form, "x");
    ASSERT_TRUE(grid->InplaceEditor() && grid->InplaceEditor()->Visible());
    setWidth(w0);
    EXPECT_FALSE(grid->InplaceEditor()->Visible());
    EXPECT_EQ(grid->Cells(1, 1), "x");
    EXPECT_EQ(grid->ColWidths(1), widths[1]);
}

// The search footer covers the bottom of the cells: the wheel, the bar's
// arrows and the keys bring the last row up above it.
TEST_F(ScrollFixture, TheLastRowComesUpAboveTheSearchFooter)
{
    grid->SetRowCount(40);
    grid->SearchFooter().SetVisible(true);
    Application_ProcessMessages();
    const int footerTop = grid->ClientHeight() - 32;
    auto lastBottom = [&] { return grid->CellRect(1, 39).Bottom; };

    for (int i = 0; i < 40; ++i) SendMouseWheel(*grid->View(), -120, 50, 50);
    EXPECT_EQ(grid->Row(), 39);
    ASSERT_GT(lastBottom(), 0);
    EXPECT_LE(lastBottom(), footerTop + 2);

    // Back up, then down with the bar's arrow to its end.
    grid->SetTopRow(1);
    grid->FocusCell(1, 1, true);
    for (int i = 0; i < 40; ++i) ClickScrollBar(*grid->View(), true, TScrollBarPart::LineOn);
    ASSERT_GT(lastBottom(), 0);
    EXPECT_LE(lastBottom(), footerTop + 2);
    EXPECT_GT(lastBottom(), footerTop - grid->DefaultRowHeight()) << "no further than needed";
    // One arrow up shows the row before again under the footer's edge.
    const int top = grid->TopRow();
    ClickScrollBar(*grid->View(), true, TScrollBarPart::LineBack);
    EXPECT_EQ(grid->TopRow(), top - 1);

    // Down key by key to the last row.
    grid->SetTopRow(1);
    grid->FocusCell(1, 1, true);
    for (int i = 0; i < 38; ++i) PressKey(form, VK_DOWN);
    EXPECT_EQ(grid->Row(), 39);
    EXPECT_LE(lastBottom(), footerTop + 2);
    // The keys that leave the view at the bottom keep it there.
    PressKey(form, VK_DOWN);
    PressKey(form, VK_RIGHT);
    EXPECT_LE(lastBottom(), footerTop + 2);
    EXPECT_GT(lastBottom(), 0);
    // Ctrl+Home and Ctrl+End.
    PressKey(form, VK_HOME, {ssCtrl});
    EXPECT_EQ(grid->TopRow(), 1);
    PressKey(form, VK_END, {ssCtrl});
    EXPECT_EQ(grid->Row(), 39);
    EXPECT_LE(lastBottom(), footerTop + 2);

    // Without the footer the view scrolls no further than the cells' end.
    grid->SearchFooter().SetVisible(false);
    Application_ProcessMessages();
    EXPECT_LE(lastBottom(), grid->ClientHeight());
    EXPECT_GT(lastBottom(), grid->ClientHeight() - grid->DefaultRowHeight() - 2);
}

// An in-cell scroll bar: the mouse over the cell puts the bar at its right
// edge; its arrows move the cell's text by 10 pixels, its page areas by
// 100, never past its range, and each move is reported.
TEST_F(ScrollFixture, TheInCellScrollBarScrollsItsCellsText)
{
    grid->SetRowCount(6);
    grid->SetColWidths(1, 150);
    grid->SetRowHeights(2, 120);
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + (i < 40 ? "\r\n" : "");
    grid->SetCells(1, 2, text);
    grid->AddScrollBar(1, 2, true);
    const TScrollProp prop = grid->GetScrollProp(1, 2);
    ASSERT_EQ(prop.PageSize, grid->RowHeights(2));
    ASSERT_GT(prop.Range, 300);
    std::vector<std::string> heard;
    grid->OnScrollCell = [&](TObject* Sender, int c, int r, int pos, int min, int max) {
        EXPECT_EQ(Sender, grid);
        heard.push_back(std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(pos) + " " +
                        std::to_string(min) + ".." + std::to_string(max));
    };
    Application_ProcessMessages();
    const TBitmap before = ControlImage(grid->View());

    TScrollBar* bar = grid->Parts().Input.CellScrollBar();
    EXPECT_EQ(bar, nullptr) << "made at its first use";
    const TRect cell = grid->CellRect(1, 2);
    SendMouseMove(*grid->View(), cell.Left + 10, cell.Top + 5, TShiftState{});
    bar = grid->Parts().Input.CellScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Visible());
    const int lw = grid->GridLineWidth();
    EXPECT_EQ(bar->Left(), cell.Right - 17 - lw);
    EXPECT_EQ(bar->Top(), cell.Top + lw);
    EXPECT_EQ(bar->Height(), cell.Bottom - cell.Top - 2 * lw);

    const std::string range = " 0.." + std::to_string(prop.Range);
    ClickScrollBar(*bar, TScrollBarPart::LineOn);
    EXPECT_EQ(grid->GetScrollPosition(1, 2), 10);
    ClickScrollBar(*bar, TScrollBarPart::PageOn);
    EXPECT_EQ(grid->GetScrollPosition(1, 2), 110);
    ClickScrollBar(*bar, TScrollBarPart::LineBack);
    EXPECT_EQ(grid->GetScrollPosition(1, 2), 100);
    EXPECT_EQ(heard, (std::vector<std::string>{"1,2 10" + range, "1,2 110" + range, "1,2 100" + range}));
    // The text moved: the cell shows other pixels now.
    Application_ProcessMessages();
    const TBitmap after = ControlImage(grid->View());
    int changed = 0;
    for (int y = cell.Top + 2; y < cell.Bottom - 2; ++y)
        for (int x = cell.Left + 2; x < cell.Right - 20; ++x) changed += before.Pixel(x, y) != after.Pixel(x, y);
    EXPECT_GT(changed, 10);

    // Never past the end of the text; the end reported once.
    heard.clear();
    for (int i = 0; i < 3; ++i) ClickScrollBar(*bar, TScrollBarPart::PageOn);
    for (int i = 0; i < 12; ++i) ClickScrollBar(*bar, TScrollBarPart::LineOn);
    const int last = prop.Range - prop.PageSize + 1;
    EXPECT_EQ(grid->GetScrollPosition(1, 2), last);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "1,2 " + std::to_string(last) + range);
    const size_t n = heard.size();
    ClickScrollBar(*bar, TScrollBarPart::LineOn);
    EXPECT_EQ(heard.size(), n) << "no move, no report";

    // Over a cell without one the bar goes; scrolled out of view it hides.
    const TRect plain = grid->CellRect(2, 3);
    SendMouseMove(*grid->View(), plain.Left + 5, plain.Top + 5, TShiftState{});
    EXPECT_FALSE(bar->Visible());
    SendMouseMove(*grid->View(), cell.Left + 10, cell.Top + 5, TShiftState{});
    EXPECT_TRUE(bar->Visible());

    // Over a cell whose text fits its bar is not needed: the bar goes and
    // stays with no cell, so nothing scrolls a cell the pointer left.
    grid->SetCells(1, 4, "x");
    grid->AddScrollBar(1, 4, true);
    const TRect fits = grid->CellRect(1, 4);
    SendMouseMove(*grid->View(), fits.Left + 10, fits.Top + 5, TShiftState{});
    EXPECT_FALSE(bar->Visible());
    heard.clear();
    grid->Parts().Input.FollowCellScrollBar();
    EXPECT_FALSE(bar->Visible());
    SendMouseMove(*grid->View(), cell.Left + 10, cell.Top + 5, TShiftState{});
    ASSERT_TRUE(bar->Visible());
    ClickScrollBar(*bar, TScrollBarPart::LineBack);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].rfind("1,2 ", 0), 0u) << heard[0];

    grid->SetRowCount(60);
    grid->SetTopRow(10);
    EXPECT_FALSE(bar->Visible());
}

// --- what the window shows after the view scrolled --------------------------------------------

namespace {

// Where the screen shows the cell area differently from the grid painted
// whole in its present state: the count of such pixels and the first.
std::string UnlikeAWholePaint(TExStringGrid& g)
{
    const TBitmap shown = ScreenImage(g.View());
    const TRect cells = g.View()->CellAreaBounds();
    TBitmap whole(g.ClientWidth(), g.ClientHeight());
    g.PaintOn(whole.Canvas(), {0, 0, g.ClientWidth(), g.ClientHeight()});
    whole.Canvas().Flush();
    // The search bar is a window of its own over the bottom of the cells.
    const int bottom = whole.Height() - (g.SearchPanel().Visible() ? g.SearchPanel().Height : 0);
    int differ = 0;
    std::string first;
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < whole.Width(); ++x)
            if (shown.Pixel(cells.Left + x, cells.Top + y) != whole.Pixel(x, y) && differ++ == 0)
                first = " from (" + std::to_string(x) + ", " + std::to_string(y) + ") " + std::to_string(shown.Pixel(cells.Left + x, cells.Top + y)) + " vs " + std::to_string(whole.Pixel(x, y));
    return differ ? std::to_string(differ) + " pixels" + first : "";
}

} // namespace

// Each wheel notch (and arrow key at the edge of the view) changes only
// part of the window: the screen must show after every one exactly what a
// paint of the whole grid shows, with the looks that draw along the
// window's edges, without fixed rows, right to left, with rows of other
// heights and with what keeps the view from moving its pixels (a merged
// area, the search footer, a background gradient).
namespace {

// The wheel notches and keys of the test below over each case; on a real
// X server each window is waited for until the server shows it.
void EveryNotchShowsTheWholePaint(bool realDisplay)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> setUp;
    };
    const Case cases[] = {
        {"default look", [](TExStringGrid&) {}},
        {"classic look", [](TExStringGrid& g) { g.SetLook(glClassic); }},
        {"no fixed row", [](TExStringGrid& g) { g.SetFixedRows(0); }},
        {"cells fitted in the grid", [](TExStringGrid& g) { g.FitCellsInGrid = true; }},
        {"right to left", [](TExStringGrid& g) { g.SetBiDiMode(bdRightToLeft); }},
        {"wheel scrolls the view", [](TExStringGrid& g) { g.MouseActions().SetWheelAction(waScroll); }},
        {"rows of other heights",
         [](TExStringGrid& g) {
             for (int r = 1; r < g.RowCount(); r += 3) g.SetRowHeights(r, 2 * g.DefaultRowHeight() + r % 5);
         }},
        {"row selection", [](TExStringGrid& g) { g.SetOptions(g.Options() + goRowSelect); }},
        {"merged area", [](TExStringGrid& g) { g.MergeCells(1, 20, 2, 3); }},
        {"search footer", [](TExStringGrid& g) { g.SearchFooter().SetVisible(true); }},
        {"background gradient",
         [](TExStringGrid& g) {
             g.BackGround()->SetDisplay(bdGradientVert);
             g.BackGround()->SetColorTo(clYellow);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm f;
        f.SetClientSize(420, 320);
        auto* g = new TExStringGrid(&f);
        g->SetBounds(8, 8, 400, 300);
        g->SetColCount(6);
        g->SetRowCount(200);
        for (int r = 0; r < g->RowCount(); ++r)
            for (int col = 0; col < g->ColCount(); ++col)
                g->SetCells(col, r, std::to_string(r) + (col % 2 ? " left" : " a longer text") + std::to_string(col));
        c.setUp(*g);
        f.ShowForm();
        if (realDisplay) {
            ASSERT_TRUE(WaitUntilExposed(f));
        }
        ActivateWindowOf(f);
        g->SetFocus();
        g->FocusCell(1, 1, true);
        Application_ProcessMessages();
        if (realDisplay) PumpFor(100);
        ASSERT_EQ(UnlikeAWholePaint(*g), "") << "before any notch";
        // Down past the bottom of the view (the current row first moves
        // inside it, then the view follows), back up past its top, then
        // the arrow keys at the bottom edge.
        const int steps[] = {-120, -120, -120, -120, -120, -120, -120, -120, -120, -120, -120, -120,
                             120,  120,  120,  120,  120,  120,  120,  120,  120,  120};
        const int top0 = g->TopRow();
        int lowest = top0;
        for (size_t i = 0; i < std::size(steps); ++i) {
            SendMouseWheel(*g->View(), steps[i], 60, 60);
            lowest = std::max(lowest, g->TopRow());
            ASSERT_EQ(UnlikeAWholePaint(*g), "") << "after notch " << i << ", top row " << g->TopRow();
        }
        EXPECT_GT(lowest, top0 + 3) << "the view moved down";
        EXPECT_LT(g->TopRow(), lowest) << "and up again";
        g->FocusCell(1, g->TopRow() + g->VisibleRowCount() - 1, true);
        ASSERT_EQ(UnlikeAWholePaint(*g), "") << "after FocusCell";
        for (int i = 0; i < 3; ++i) {
            PressKey(f, VK_DOWN);
            ASSERT_EQ(UnlikeAWholePaint(*g), "") << "after Down " << i << ", top row " << g->TopRow();
        }
        f.Close();
    }
}

} // namespace

TEST(GridScrollPaint, AfterEveryNotchTheScreenShowsTheWholeGridsPaint) { EveryNotchShowsTheWholePaint(false); }

// The same where the window system keeps the window's pixels: the rows
// moved on an X server's window.
TEST(GridScrollPaint, OnARealDisplayAfterEveryNotchTheScreenShowsTheWholeGridsPaint)
{
    if (!OnRealDisplay()) GTEST_SKIP() << "needs a real X server (CTest's x11_widgets)";
    EveryNotchShowsTheWholePaint(true);
}

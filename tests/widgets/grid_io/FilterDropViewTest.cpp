// The header filter drop-down of a shown grid as a person uses it: a click
// on a header cell's filter glyph opens the column's list in a pop-up under
// the cell, a click on a value filters, the check list stays open while
// values are ticked, and Escape or a press on another window closes the
// list without filtering.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/FilterDropView.h"
#include "widgets/grid_io/FilterSettings.h"
#include "widgets/grid_render/Parts.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

// Column 1 holds the cities, column 2 names the row.
struct ShownFilterGrid {
    explicit ShownFilterGrid(bool check = false)
    {
        form.SetClientSize(420, 300);
        g.SetColCount(3);
        const V cities{"New York", "Boston", "New York", "Chicago", "Boston", "Denver"};
        g.SetRowCount(static_cast<int>(cities.size()) + 1);
        for (size_t i = 0; i < cities.size(); ++i) {
            g.SetCells(1, static_cast<int>(i) + 1, cities[i]);
            g.SetCells(2, static_cast<int>(i) + 1, "r" + std::to_string(i + 1));
        }
        g.FilterDropDownAuto = true;
        g.FilterDropDownCheck = check;
        view.SetBounds(0, 0, 400, 260);
        form.ShowForm();
        ActivateWindowOf(form);
        Application_ProcessMessages();
    }
    TFilterDropView* Popup()
    {
        return g.FilterDropDownCheck ? g.Parts().FFilterDropCheckView.get() : g.Parts().FFilterDropView.get();
    }
    bool Open() { return Popup() && Popup()->Visible(); }
    // Press then release on the glyph at the right of the column's header;
    // the pop-up that opens is the active window.
    void ClickGlyph(int col)
    {
        const TRect r = g.CellRect(col, 0);
        SendMouseDown(view, r.Right - 10, r.Top + 5);
        SendMouseUp(view, r.Right - 10, r.Top + 5);
        if (Open()) ActivateWindowOf(*Popup());
    }
    // Press then release on item i of the open list, at x.
    void ClickItem(int i, int x = 40)
    {
        const int y = i * Popup()->List().ItemHeight + 5;
        SendMouseDown(*Popup(), x, y);
        SendMouseUp(*Popup(), x, y);
    }
    V Names()
    {
        V v;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r) v.push_back(g.Cells(2, r));
        return v;
    }
    TForm form;
    TExStringGrid g;
    TGridView view{&g, &form};
};

} // namespace

TEST(FilterDropView, ChoosingAValueFiltersAndAllShowsEveryRowAgain)
{
    ShownFilterGrid f;
    f.ClickGlyph(1);
    ASSERT_TRUE(f.Open());
    TFilterDropView& p = *f.Popup();
    EXPECT_EQ(p.List().Items().Text(), "(All)\nBoston\nChicago\nDenver\nNew York\n");
    // Under the header cell: 16 pixels down, its left edge 16 pixels left of
    // the cell's right edge, the drop-down's size.
    const TRect cell = f.g.CellRect(1, 0);
    const TPoint at = f.g.Host()->ClientToScreen({cell.Right - 16, cell.Top + 16});
    EXPECT_EQ(p.Left(), at.X);
    EXPECT_EQ(p.Top(), at.Y);
    EXPECT_EQ(p.Width(), 150);
    EXPECT_EQ(p.Height(), 150);

    f.ClickItem(4);
    EXPECT_FALSE(f.Open());
    ASSERT_EQ(f.g.Filter().Count(), 1);
    EXPECT_EQ(f.g.Filter()[0]->Condition, "\"New York\"");
    EXPECT_EQ(f.g.Filter()[0]->Column, 1);
    EXPECT_EQ(f.Names(), (V{"r1", "r3"}));
    EXPECT_EQ(f.g.FilterDropColumn(), -1);

    f.ClickGlyph(1);
    ASSERT_TRUE(f.Open());
    f.ClickItem(0);
    EXPECT_FALSE(f.Open());
    EXPECT_EQ(f.g.Filter().Count(), 0);
    EXPECT_EQ(f.Names(), (V{"r1", "r2", "r3", "r4", "r5", "r6"}));
}

TEST(FilterDropView, TickedValuesOfTheCheckListJoinByOrAndTheListStaysOpen)
{
    ShownFilterGrid f(true);
    f.ClickGlyph(1);
    ASSERT_TRUE(f.Open());
    const int mark = f.Popup()->List().ItemHeight / 2;
    f.ClickItem(1, mark); // Boston
    EXPECT_TRUE(f.Open());
    f.ClickItem(3, mark); // Denver
    EXPECT_TRUE(f.Open());
    ASSERT_EQ(f.g.Filter().Count(), 2);
    EXPECT_EQ(f.g.Filter()[0]->Condition, "Boston");
    EXPECT_EQ(f.g.Filter()[0]->Operation, foNONE);
    EXPECT_EQ(f.g.Filter()[1]->Condition, "Denver");
    EXPECT_EQ(f.g.Filter()[1]->Operation, foOR);
    EXPECT_EQ(f.Names(), (V{"r2", "r5", "r6"}));
    // A click on an item's text only selects it.
    f.ClickItem(2);
    EXPECT_EQ(f.g.Filter().Count(), 2);
    EXPECT_EQ(f.Popup()->List().ItemIndex(), 2);
    // Untick Boston.
    f.ClickItem(1, mark);
    ASSERT_EQ(f.g.Filter().Count(), 1);
    EXPECT_EQ(f.Names(), (V{"r6"}));
}

TEST(FilterDropView, KeysChooseAndEscapeClosesWithoutFiltering)
{
    ShownFilterGrid f;
    f.ClickGlyph(1);
    ASSERT_TRUE(f.Open());
    PressKey(*f.Popup(), VK_ESCAPE);
    EXPECT_FALSE(f.Open());
    EXPECT_EQ(f.g.Filter().Count(), 0);
    EXPECT_EQ(f.g.FilterDropColumn(), -1);
    EXPECT_EQ(f.Names().size(), 6u);

    // Opened again: Down twice and Enter choose Chicago.
    f.ClickGlyph(1);
    ASSERT_TRUE(f.Open());
    PressKey(*f.Popup(), VK_DOWN);
    PressKey(*f.Popup(), VK_DOWN);
    PressKey(*f.Popup(), VK_RETURN);
    EXPECT_FALSE(f.Open());
    EXPECT_EQ(f.Names(), (V{"r4"}));
}

TEST(FilterDropView, APressOnAnotherWindowClosesWithoutFiltering)
{
    for (bool check : {false, true}) {
        SCOPED_TRACE(check ? "check list" : "single choice");
        ShownFilterGrid f(check);
        TForm other;
        other.SetClientSize(100, 100);
        auto* panel = new TPanel(&other);
        panel->SetBounds(0, 0, 100, 100);
        other.ShowForm();
        f.ClickGlyph(1);
        ASSERT_TRUE(f.Open());
        SendMouseDown(*panel, 5, 5);
        SendMouseUp(*panel, 5, 5);
        EXPECT_FALSE(f.Open());
        EXPECT_EQ(f.g.FilterDropColumn(), -1);
        EXPECT_EQ(f.g.Filter().Count(), 0);
        EXPECT_EQ(f.Names().size(), 6u);
    }
}

// Right to left the header's glyph stands at the mirrored place of the
// cell and the list opens under it as the mirror image of its left-to-right
// place, within the grid, for a column at either edge.
TEST(FilterDropView, RightToLeftTheListOpensAtTheMirroredPlace)
{
    for (const int col : {1, 2}) {
        TRect placed[2];
        int client[2] = {0, 0};
        for (const bool rtl : {false, true}) {
            SCOPED_TRACE(std::string(rtl ? "right to left" : "left to right") + ", column " + std::to_string(col));
            ShownFilterGrid f;
            if (rtl) f.g.SetBiDiMode(bdRightToLeft);
            Application_ProcessMessages();
            const TRect cell = f.g.CellRect(col, 0);
            // The glyph, where the window shows it.
            const int x = f.g.MirrorX(cell.Right - 10);
            SendMouseDown(f.view, x, cell.Top + 5);
            SendMouseUp(f.view, x, cell.Top + 5);
            ASSERT_TRUE(f.Open());
            // The list in the cell area's own pixels, counted from its left
            // edge as the window shows it.
            client[rtl] = f.g.ClientWidth();
            const TPoint origin = f.g.Host()->ClientToScreen({rtl ? client[rtl] - 1 : 0, 0});
            const TFilterDropView& p = *f.Popup();
            placed[rtl] = Rect(p.Left() - origin.X, p.Top() - origin.Y, p.Left() - origin.X + p.Width(),
                               p.Top() - origin.Y + p.Height());
            EXPECT_GE(placed[rtl].Left, 0);
            EXPECT_LE(placed[rtl].Right, client[rtl]);
        }
        ASSERT_EQ(client[0], client[1]);
        EXPECT_EQ(placed[1].Left, client[0] - placed[0].Right) << "column " << col;
        EXPECT_EQ(placed[1].Right, client[0] - placed[0].Left) << "column " << col;
        EXPECT_EQ(placed[1].Top, placed[0].Top);
        EXPECT_EQ(placed[1].Bottom, placed[0].Bottom);
    }
}

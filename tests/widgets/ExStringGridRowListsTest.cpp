// Whole lists of rows leaving the grid and coming back (the filter levels of
// the hidden-row store): every row back in its place with its cells, height
// and property objects, and the current cell, top row and change notices
// as the row by row operations leave them.

#include "widgets/ExStringGrid.h"

#include "support/RecordingGridHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A grid of 4 columns (column 2 hidden) and rows 1..rows under one fixed
// row; every cell holds "c,r", row r is 20 + r % 7 pixels high and every
// third row's column 1 has a brush colour r.
std::unique_ptr<TExStringGrid> MakeGrid(int rows)
{
    auto g = std::make_unique<TExStringGrid>();
    g->SetColCount(4);
    g->SetRowCount(rows + 1);
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c < 4; ++c) g->SetCells(c, r, std::to_string(c) + "," + std::to_string(r));
        g->SetRowHeights(r, 20 + r % 7);
        if (r % 3 == 0) g->GetCellProperties(1, r)->SetBrushColor(static_cast<TColor>(r));
    }
    g->HideColumn(2);
    return g;
}

// One displayed row as far as a row move must keep it.
struct RowState {
    std::vector<std::string> cells; // every real column
    int height = 0;
    long brush = -1; // column 1's brush colour, -1 without properties
    bool operator==(const RowState&) const = default;
};

std::vector<RowState> Shown(TExStringGrid& g)
{
    std::vector<RowState> out;
    for (int r = 0; r < g.RowCount(); ++r) {
        RowState s;
        for (int c = 0; c < g.AllColCount(); ++c) s.cells.push_back(g.Cells(c, r));
        s.height = g.RowHeights(r);
        if (g.HasCellProperties(1, r)) s.brush = static_cast<long>(g.GetCellProperties(1, r)->BrushColor());
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<RowState> Without(std::vector<RowState> shown, const std::vector<int>& displayed)
{
    for (auto it = displayed.rbegin(); it != displayed.rend(); ++it) shown.erase(shown.begin() + *it);
    return shown;
}

TIntList List(const std::vector<int>& rows)
{
    TIntList l(0, 0);
    for (int r : rows) l.Add(r);
    return l;
}

} // namespace

TEST(ExStringGridRowLists, EveryRowComesBackInItsPlaceWithCellsHeightAndProperties)
{
    struct Case {
        const char* name;
        int rows;
        std::vector<std::vector<int>> levels; // displayed rows hidden per level
    } cases[] = {
        {"one run", 12, {{3, 4, 5, 6}}},
        {"the last rows", 12, {{10, 11, 12}}},
        {"every other row, then every other again", 16, {{1, 3, 5, 7, 9, 11, 13, 15}, {2, 4, 6}}},
        {"runs of mixed length over three levels", 30, {{1, 2, 9, 10, 11, 17, 25, 26}, {3, 4, 5, 12, 20}, {1, 2, 14}}},
        {"every normal row of the second level", 8, {{2, 6}, {1, 2, 3, 4, 5, 6}}},
        {"an empty level between two", 10, {{4, 7}, {}, {1, 2}}},
    };
    for (const Case& k : cases) {
        auto g = MakeGrid(k.rows);
        std::vector<std::vector<RowState>> shown{Shown(*g)};
        for (const auto& level : k.levels) {
            g->HideRowList(List(level));
            EXPECT_EQ(Shown(*g), Without(shown.back(), level)) << k.name;
            shown.push_back(Shown(*g));
        }
        for (std::size_t level = k.levels.size(); level > 0; --level) {
            g->UnHideRowList();
            g->SetFilterLevel(g->FilterLevel() - 1);
            EXPECT_EQ(Shown(*g), shown[level - 1]) << k.name << ", level " << level;
        }
        EXPECT_EQ(g->NumHiddenRows(), 0) << k.name;
    }
}

TEST(ExStringGridRowLists, CurrentCellTopRowAndNoticesAsRowByRowRemoval)
{
    struct Case {
        const char* name;
        int row, top;
        std::vector<int> hide;
    } cases[] = {
        {"current row stays", 30, 25, {3, 4, 10, 40, 41, 59}},
        {"current row itself hidden", 10, 5, {8, 9, 10, 11, 30}},
        {"current row past the rows left", 58, 50, {5, 6, 7, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
        {"top row past the rows left", 35, 52, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {"every normal row", 20, 10, {}},
    };
    for (const Case& k : cases) {
        std::vector<int> hide = k.hide;
        if (hide.empty())
            for (int r = 1; r < 60; ++r) hide.push_back(r);
        // The list at once, and the same rows taken out run by run from the
        // bottom (a grid with no hidden rows and no cell controls, where
        // that is what a row list did).
        RecordingGridHost hostA, hostB;
        TExStringGrid a, b;
        for (auto [g, host] : {std::pair{&a, &hostA}, std::pair{&b, &hostB}}) {
            g->SetHost(host);
            g->SetColCount(3);
            g->SetRowCount(60);
            for (int r = 0; r < 60; ++r) g->SetCells(1, r, std::to_string(r));
            g->MoveCurrentCell(1, k.row);
            g->SetTopRow(k.top);
        }
        std::vector<TRect> noticesA, noticesB;
        a.OnCellsChanged = [&](TObject*, const TRect& R) { noticesA.push_back(R); };
        b.OnCellsChanged = [&](TObject*, const TRect& R) { noticesB.push_back(R); };
        a.HideRowList(List(hide));
        for (std::size_t i = hide.size(); i > 0;) {
            std::size_t j = i - 1;
            while (j > 0 && hide[j - 1] + 1 == hide[j]) --j;
            b.RemoveRowsDisplayed(hide[j], static_cast<int>(i - j));
            i = j;
        }
        EXPECT_EQ(a.RowCount(), b.RowCount()) << k.name;
        EXPECT_EQ(a.Row(), b.Row()) << k.name;
        EXPECT_EQ(a.Col(), b.Col()) << k.name;
        EXPECT_EQ(a.TopRow(), b.TopRow()) << k.name;
        EXPECT_EQ(a.Selection().Top, b.Selection().Top) << k.name;
        EXPECT_EQ(a.Selection().Bottom, b.Selection().Bottom) << k.name;
        EXPECT_EQ(noticesA, noticesB) << k.name;
        for (int r = 0; r < a.RowCount(); ++r) EXPECT_EQ(a.Cells(1, r), b.Cells(1, r)) << k.name;

        // Back again: one notice per row restored, the current row where
        // it was left (or back in the grid when no normal row was left).
        noticesA.clear();
        const bool anyLeft = a.Row() < a.RowCount();
        const int row = a.Row();
        a.UnHideRowList();
        a.SetFilterLevel(a.FilterLevel() - 1);
        std::vector<TRect> restored;
        for (int r : hide) restored.push_back(Rect(0, r, a.ColCount() - 1, r + 1));
        EXPECT_EQ(noticesA, restored) << k.name;
        if (anyLeft)
            EXPECT_EQ(a.Row(), row) << k.name;
        else
            EXPECT_LT(a.Row(), a.RowCount()) << k.name;
        for (int r = 0; r < 60; ++r) EXPECT_EQ(a.Cells(1, r), std::to_string(r)) << k.name;
        a.SetHost(nullptr);
        b.SetHost(nullptr);
    }
}

TEST(ExStringGridRowLists, TheFilterSwitchedOffAfterTheGridLostRowsBringsTheHiddenRowsBackAtItsEnd)
{
    // Formerly the rows whose places had gone raised an index error and
    // were lost with their level.
    auto g = std::make_unique<TExStringGrid>();
    g->SetColCount(2);
    g->SetRowCount(9);
    for (int r = 1; r < 9; ++r) g->SetCells(1, r, r % 2 ? "keep" : "drop" + std::to_string(r));
    TFilterData* f = g->Filter().Add();
    f->Column = 1;
    f->Condition = "keep";
    g->SetFilterActive(true);
    ASSERT_EQ(g->RowCount(), 5);
    g->SetRowCount(3); // rows 5 and 7 ("keep") go
    ASSERT_NO_THROW(g->SetFilterActive(false));
    EXPECT_EQ(g->FilterLevel(), 0);
    EXPECT_EQ(g->NumHiddenRows(), 0);
    std::vector<std::string> texts;
    for (int r = 1; r < g->RowCount(); ++r) texts.push_back(g->Cells(1, r));
    EXPECT_EQ(texts, (std::vector<std::string>{"keep", "drop2", "keep", "drop4", "drop6", "drop8"}));
}

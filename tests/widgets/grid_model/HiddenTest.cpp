#include "widgets/grid_model/Hidden.h"
#include "widgets/grid_model/HiddenHosts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(std::initializer_list<int> ids)
{
    std::vector<std::string> out;
    for (int i : ids) out.push_back("r" + std::to_string(i));
    return out;
}

} // namespace

TEST(GridHiddenCols, HidingAColumnMapsIndicesAndUnhidingRestoresItsWidth)
{
    TGridHiddenCols hidden;
    ColHost host({10, 11, 12, 13, 14});
    HideColumns(hidden, host, 2, 2);

    EXPECT_EQ(host.ColCount(), 4);
    EXPECT_EQ(hidden.NumHidden(), 1);
    EXPECT_TRUE(hidden.IsHidden(2));
    EXPECT_EQ(hidden.RealColIndex(2), 3);
    EXPECT_EQ(hidden.DisplColIndex(3), 2);
    EXPECT_EQ(hidden.DisplColIndex(2), 2); // a hidden column answers the next shown one
    EXPECT_EQ(host.widths, (std::vector<int>{10, 11, 13, 14}));

    host.widths[2] = 30; // the user resized the column shown at 2 meanwhile
    UnHideColumns(hidden, host, 2, 2);
    EXPECT_EQ(host.widths, (std::vector<int>{10, 11, 12, 30, 14}));
    EXPECT_EQ(hidden.NumHidden(), 0);
    EXPECT_EQ(hidden.RealColIndex(2), 2);
}

TEST(GridHiddenCols, RequestsOutsideTheGridOrTheTableChangeNothing)
{
    TGridHiddenCols hidden;
    ColHost host({10, 11, 12});
    HideColumns(hidden, host, 3, 3);     // beyond the grid
    HideColumns(hidden, host, 600, 700); // far beyond it
    HideColumns(hidden, host, -5, -1);
    EXPECT_EQ(hidden.NumHidden(), 0);
    EXPECT_EQ(host.ColCount(), 3);
    EXPECT_FALSE(hidden.IsHidden(600));
    EXPECT_FALSE(hidden.IsHidden(-1));
    EXPECT_EQ(hidden.TableSize(), 0);

    // The last displayed column is never hidden.
    HideColumns(hidden, host, 0, 2);
    EXPECT_EQ(host.ColCount(), 1);
    EXPECT_EQ(hidden.NumHidden(), 2);
    EXPECT_EQ(hidden.RealColIndex(0), 2);
    // Past the hidden ones the columns follow on one to one.
    EXPECT_EQ(hidden.RealColIndex(600), 602);
    EXPECT_EQ(hidden.DisplColIndex(600), 598);

    UnHideColumnsAll(hidden, host);
    EXPECT_EQ(host.widths, (std::vector<int>{10, 11, 12}));
}

TEST(GridHiddenCols, CurrentColumnStepsLeftWhenTheLastDisplayedColumnGoes)
{
    TGridHiddenCols hidden;
    ColHost host({10, 11, 12, 13});
    host.col = 3;
    HideColumns(hidden, host, 3, 3);
    EXPECT_EQ(host.col, 2);
}

TEST(GridHiddenCols, TheTablesGrowWithTheColumnsHiddenOrMoved)
{
    // Columns far past 512 hide, map and move like the first ones.
    TGridHiddenCols hidden;
    std::vector<int> w(1200, 5);
    w[1100] = 77;
    ColHost host(w);
    HideColumns(hidden, host, 510, 515);
    HideColumns(hidden, host, 1100, 1100);
    EXPECT_EQ(hidden.NumHidden(), 7);
    EXPECT_EQ(host.ColCount(), 1193);
    EXPECT_EQ(hidden.RealColIndex(509), 509);
    EXPECT_EQ(hidden.RealColIndex(510), 516);
    EXPECT_EQ(hidden.RealColIndex(1093), 1099);
    EXPECT_EQ(hidden.RealColIndex(1094), 1101);
    EXPECT_EQ(hidden.RealColIndex(1192), 1199);
    EXPECT_EQ(hidden.DisplColIndex(1101), 1094);
    EXPECT_EQ(hidden.SavedWidth(1100), 77);

    // A hidden column moved past the tables' end takes its flag along.
    hidden.MoveCol(1100, 1500);
    EXPECT_FALSE(hidden.IsHidden(1100));
    EXPECT_TRUE(hidden.IsHidden(1500));
    EXPECT_EQ(hidden.SavedWidth(1500), 77);
    EXPECT_EQ(hidden.NumHidden(), 7);
    // Columns inserted before it push it on; removed ones pull it back.
    hidden.InsertCols(0, 3);
    EXPECT_TRUE(hidden.IsHidden(1503));
    EXPECT_TRUE(hidden.IsHidden(513));
    EXPECT_EQ(hidden.RemoveCols(0, 514), 1);
    EXPECT_TRUE(hidden.IsHidden(989));
    EXPECT_EQ(hidden.NumHidden(), 6);
    // Inserting or moving wholly past the end changes nothing.
    hidden.InsertCols(5000, 2);
    hidden.MoveCol(6000, 7000);
    EXPECT_EQ(hidden.TableSize(), 1504 - 514);
}

// The index mappings against the hidden flags themselves, counted column
// by column, after every step of a random run of hiding, showing, moving,
// inserting, removing and clearing (runs of hidden columns, columns far
// past the others, a table shrinking to nothing included).
TEST(GridHiddenCols, TheMappingsFollowTheFlagsThroughEveryChange)
{
    std::mt19937 rnd(20261213);
    auto below = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    TGridHiddenCols hidden;
    for (int step = 0; step < 3000; ++step) {
        const int span = step % 500 < 400 ? 40 : 700;
        switch (below(12)) {
        case 0: case 1: case 2: case 3:
            hidden.MarkHidden(below(span), below(100));
            break;
        case 4: case 5:
            hidden.MarkShown(below(span));
            break;
        case 6:
            hidden.MoveCol(below(span), below(span));
            break;
        case 7:
            hidden.InsertCols(below(span), 1 + below(5));
            break;
        case 8:
            hidden.RemoveCols(below(span), 1 + below(span / 4));
            break;
        case 9:
            for (int c = below(span), n = below(8); n > 0; --n, ++c) hidden.MarkHidden(c, 1);
            break;
        case 10:
            if (below(20) == 0) hidden.Clear();
            break;
        default:
            hidden.MarkShown(below(span));
            hidden.MarkHidden(below(span), 2);
            break;
        }
        SCOPED_TRACE(step);
        const int end = hidden.TableSize() + 3;
        int hiddenSoFar = 0;
        std::vector<int> shown;
        for (int c = 0; c < end; ++c) {
            ASSERT_EQ(hidden.DisplColIndex(c), c - hiddenSoFar) << "real column " << c;
            if (hidden.IsHidden(c))
                ++hiddenSoFar;
            else
                shown.push_back(c);
        }
        ASSERT_EQ(hidden.NumHidden(), hiddenSoFar);
        for (int d = 0; d < static_cast<int>(shown.size()); ++d)
            ASSERT_EQ(hidden.RealColIndex(d), shown[static_cast<std::size_t>(d)]) << "displayed column " << d;
        EXPECT_EQ(hidden.RealColIndex(static_cast<int>(shown.size()) + 10), end + 10);
        EXPECT_EQ(hidden.RealColIndex(-1), hiddenSoFar ? 0 : -1);
    }
}

TEST(GridHiddenCols, RemovingColumnsKeepsTheCountEqualToTheFlags)
{
    struct Case {
        int from, count, removedHidden, numHidden, real2;
    };
    // Columns 1 and 3 hidden.
    for (const Case& c : {Case{1, 1, 1, 1, 3}, Case{0, 2, 1, 1, 3}, Case{2, 1, 0, 2, 4}, Case{4, 2, 0, 2, 4},
                          Case{0, 5, 2, 0, 2}, Case{0, 100000, 2, 0, 2}}) {
        TGridHiddenCols hidden;
        hidden.MarkHidden(1, 40);
        hidden.MarkHidden(3, 42);
        SCOPED_TRACE(c.from);
        EXPECT_EQ(hidden.RemoveCols(c.from, c.count), c.removedHidden);
        EXPECT_EQ(hidden.NumHidden(), c.numHidden);
        EXPECT_EQ(hidden.RealColIndex(2), c.real2);
    }
    TGridHiddenCols hidden;
    hidden.MarkHidden(3, 42);
    hidden.InsertCols(1, 2);
    EXPECT_TRUE(hidden.IsHidden(5));
    EXPECT_EQ(hidden.SavedWidth(5), 42);
    EXPECT_EQ(hidden.NumHidden(), 1);
}

TEST(GridHiddenRows, MappingBothWays)
{
    RowHost host(8);
    TGridHiddenRows hidden;
    hidden.HideRows(host, 3, 4);
    EXPECT_EQ(host.RowCount(), 6);
    EXPECT_EQ(hidden.DisplRowIndex(5), 3);
    EXPECT_EQ(hidden.DisplRowIndex(4), 3);
    EXPECT_EQ(hidden.DisplRowIndex(2), 2);
    EXPECT_EQ(hidden.RealRowIndex(3), 5);
    EXPECT_EQ(hidden.RealRowIndex(2), 2);
    EXPECT_EQ(hidden.RealRowIndex(-1), -1);
    EXPECT_EQ(hidden.RealRowIndex(5), 7);
    ASSERT_NE(hidden.Find(3), nullptr);
    EXPECT_EQ(hidden.Find(3)->Text(1), "h3");
    EXPECT_EQ(hidden.Find(3)->Height, 23);
    EXPECT_EQ(host.FirstTexts(), Texts({0, 1, 2, 5, 6, 7}));
}

TEST(GridHiddenRows, HidingARangeAroundAHiddenRowAndUnhidingRestoresEveryRowInOrder)
{
    RowHost host(9);
    TGridHiddenRows hidden;
    hidden.HideRow(host, 4);
    hidden.HideRows(host, 3, 6);
    EXPECT_EQ(host.FirstTexts(), Texts({0, 1, 2, 7, 8}));
    EXPECT_EQ(hidden.Find(5)->Text(1), "h5");

    hidden.UnHideRows(host, 3, 6);
    EXPECT_EQ(hidden.Count(), 0);
    EXPECT_EQ(host.FirstTexts(), Texts({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(host.heights.at(4), 24);
    EXPECT_EQ(host.rows.at(6).at(1), "h6");
}

TEST(GridHiddenRows, UnhidingARangeWithShownRowsBetweenKeepsTheRealOrder)
{
    RowHost host(8);
    TGridHiddenRows hidden;
    hidden.HideRow(host, 2);
    hidden.HideRow(host, 5);
    hidden.UnHideRows(host, 2, 6);
    EXPECT_EQ(host.FirstTexts(), Texts({0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(GridHiddenRows, UnhideStartingOnAShownRowRestoresNothingAndAllRestoresRuns)
{
    RowHost host(10);
    TGridHiddenRows hidden;
    hidden.HideRows(host, 2, 3);
    hidden.HideRow(host, 7);
    hidden.UnHideRows(host, 1, 9);
    EXPECT_EQ(hidden.Count(), 3);
    hidden.UnHideRowsAll(host);
    EXPECT_EQ(hidden.Count(), 0);
    EXPECT_EQ(host.FirstTexts(), Texts({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(GridHiddenRows, HidingRowsBeyondTheGridStopsAtItsEnd)
{
    RowHost host(4);
    TGridHiddenRows hidden;
    hidden.HideRows(host, 2, 1000);
    EXPECT_EQ(hidden.Count(), 2);
    EXPECT_EQ(host.RowCount(), 2);
    hidden.HideRows(host, 10, 12);
    EXPECT_EQ(hidden.Count(), 2);
    hidden.UnHideRowsAll(host);
    EXPECT_EQ(host.FirstTexts(), Texts({0, 1, 2, 3}));
}

TEST(GridHiddenRows, RemovedRowsLowerTheHiddenIndicesByTheirCount)
{
    RowHost host(10);
    TGridHiddenRows hidden;
    hidden.HideRow(host, 2);
    hidden.HideRow(host, 8);
    // Displayed rows 3..5 (real 4..6) removed by the grid.
    hidden.DisplayedRowsRemoved(3, 3);
    host.DeleteRows(3, 3);
    EXPECT_TRUE(hidden.IsHidden(2));
    EXPECT_TRUE(hidden.IsHidden(5));
    hidden.UnHideRowsAll(host);
    EXPECT_EQ(host.FirstTexts(), Texts({0, 1, 2, 3, 7, 8, 9}));
}

TEST(GridHiddenRows, AHiddenRowInsideARemovedBlockKeepsItsOwnPlace)
{
    RowHost host(8);
    TGridHiddenRows hidden;
    hidden.HideRow(host, 1);
    hidden.HideRow(host, 4);
    // Displayed rows 2..4 are real 3, 5 and 6; hidden row 4 sits between them.
    hidden.DisplayedRowsRemoved(2, 3);
    host.DeleteRows(2, 3);
    EXPECT_TRUE(hidden.IsHidden(1));
    EXPECT_TRUE(hidden.IsHidden(3));
    hidden.UnHideRowsAll(host);
    EXPECT_EQ(host.FirstTexts(), Texts({0, 1, 2, 4, 7}));

    hidden.HideRow(host, 3);
    hidden.DisplayedRowsInserted(1, 2);
    host.InsertRows(1, 2);
    EXPECT_TRUE(hidden.IsHidden(5));
}

TEST(GridHiddenCols, ASavedWidthChangesOnlyForAHiddenColumn)
{
    TGridHiddenCols hidden;
    ColHost host({10, 20, 30});
    HideColumns(hidden, host, 1, 1);
    hidden.SetSavedWidth(1, 55);
    hidden.SetSavedWidth(2, 77); // shown: nothing stored
    EXPECT_EQ(hidden.SavedWidth(2), 0);
    UnHideColumns(hidden, host, 1, 1);
    EXPECT_EQ(host.widths, (std::vector<int>{10, 55, 30}));
}

namespace {

// Shown rows of a host (first texts) after hiding the given displayed rows:
// what a row list must leave, worked out on the texts alone.
std::vector<std::string> Without(std::vector<std::string> shown, const std::vector<int>& displayed)
{
    for (auto it = displayed.rbegin(); it != displayed.rend(); ++it)
        shown.erase(shown.begin() + *it);
    return shown;
}

} // namespace

// Every row carries its real index in its first text ("r<index>"): after
// every step of a random run of hiding and showing rows, one by one, in
// ranges and as filter levels, each real row is either hidden, its item
// holding its text, or shown at the displayed row the mapping gives, and
// each displayed row maps back to the real row it shows.
TEST(GridHiddenRows, TheMappingsFollowTheRowsThroughEveryChange)
{
    constexpr int Rows = 120;
    std::mt19937 rnd(1312);
    auto below = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    RowHost host(Rows);
    TGridHiddenRows hidden;
    for (int step = 0; step < 1500; ++step) {
        const int from = below(Rows);
        switch (below(8)) {
        case 0: case 1:
            hidden.HideRows(host, from, from + below(6));
            break;
        case 2:
            hidden.UnHideRow(host, from);
            break;
        case 3:
            hidden.UnHideRows(host, from, from + below(20));
            break;
        case 4: {
            std::vector<int> list;
            for (int d = 0; d < host.RowCount(); ++d)
                if (below(4) == 0) list.push_back(d);
            hidden.HideRowList(host, list);
            break;
        }
        case 5:
            if (hidden.FilterLevel() > 0) {
                hidden.UnHideRowList(host);
                hidden.SetFilterLevel(hidden.FilterLevel() - 1);
            }
            break;
        case 6:
            if (below(10) == 0) {
                hidden.UnHideRowsAll(host);
                hidden.SetFilterLevel(0);
            }
            break;
        default:
            hidden.HideRow(host, from);
            break;
        }
        SCOPED_TRACE(step);
        ASSERT_EQ(host.RowCount() + hidden.Count(), Rows);
        int hiddenSoFar = 0;
        for (int r = 0; r < Rows; ++r) {
            const std::string text = "r" + std::to_string(r);
            if (const THiddenRowItem* item = hidden.Find(r)) {
                ASSERT_TRUE(hidden.IsHidden(r));
                ASSERT_EQ(item->Text(0), text);
                ++hiddenSoFar;
                continue;
            }
            ASSERT_FALSE(hidden.IsHidden(r)) << text;
            const int d = hidden.DisplRowIndex(r);
            ASSERT_EQ(d, r - hiddenSoFar) << text;
            ASSERT_EQ(host.rows.at(static_cast<std::size_t>(d)).at(0), text);
        }
        for (int d = 0; d < host.RowCount(); ++d)
            ASSERT_EQ("r" + std::to_string(hidden.RealRowIndex(d)), host.rows[static_cast<std::size_t>(d)].at(0));
        EXPECT_EQ(hidden.RealRowIndex(host.RowCount() + 5), Rows + 5);
    }
}

TEST(GridHiddenRows, RowListsComeBackLevelByLevelInTheirPlaces)
{
    // Each case: rows hidden one by one first (level 0 items: they come
    // back with the first list), then row lists (displayed rows) as levels.
    struct Case {
        const char* name;
        int rows;
        std::vector<int> single;
        std::vector<std::vector<int>> levels;
    } cases[] = {
        {"one run at the top", 10, {}, {{0, 1, 2}}},
        {"one run at the bottom", 10, {}, {{7, 8, 9}}},
        {"every other row, then every other again", 12, {}, {{1, 3, 5, 7, 9, 11}, {0, 2, 4}}},
        {"runs of mixed length over three levels", 20, {}, {{2, 3, 4, 9, 15, 16}, {0, 5, 6, 7, 13}, {1, 3}}},
        {"single hidden rows between the lists", 16, {3, 10}, {{0, 4, 5, 11, 12, 13}, {2, 6}}},
        {"every row of a level", 6, {}, {{1}, {0, 1, 2, 3, 4}}},
        {"an empty level between two", 8, {}, {{2, 5}, {}, {0, 3}}},
    };
    for (const Case& k : cases) {
        RowHost host(k.rows);
        const std::vector<std::string> all = host.FirstTexts();
        const std::vector<int> allHeights = host.heights;
        TGridHiddenRows hidden;
        for (int r : k.single) hidden.HideRow(host, r);
        std::vector<std::vector<std::string>> shown{host.FirstTexts()};
        std::vector<std::vector<int>> heights{host.heights};
        for (const auto& level : k.levels) {
            hidden.HideRowList(host, level);
            EXPECT_EQ(host.FirstTexts(), Without(shown.back(), level)) << k.name;
            shown.push_back(host.FirstTexts());
            heights.push_back(host.heights);
        }
        // Every hidden row keeps its own cells and height under its real index.
        for (const auto& item : hidden.Items()) {
            EXPECT_EQ(item.Text(1), "h" + std::to_string(item.Idx)) << k.name;
            EXPECT_EQ(item.Height, 20 + item.Idx) << k.name;
        }
        for (std::size_t level = k.levels.size(); level > 0; --level) {
            hidden.UnHideRowList(host);
            hidden.SetFilterLevel(hidden.FilterLevel() - 1);
            EXPECT_EQ(host.FirstTexts(), level == 1 ? all : shown[level - 1]) << k.name << ", level " << level;
            EXPECT_EQ(host.heights, level == 1 ? allHeights : heights[level - 1]) << k.name << ", level " << level;
        }
        EXPECT_EQ(hidden.Count(), 0) << k.name;
        for (int r = 0; r < k.rows; ++r) EXPECT_EQ(host.rows.at(static_cast<std::size_t>(r)).at(1), "h" + std::to_string(r));
    }
}

TEST(GridHiddenRows, ARowListComesBackAtTheEndOfAGridThatLostRowsMeanwhile)
{
    RowHost host(10);
    TGridHiddenRows hidden;
    hidden.HideRowList(host, {2, 7, 8});
    // The host drops its last two rows (real 6 and 9) without telling the
    // store: rows 7 and 8 would go back past its end.
    host.DeleteRows(5, 2);
    hidden.UnHideRowList(host);
    EXPECT_EQ(host.FirstTexts(), Texts({0, 1, 2, 3, 4, 5, 7, 8}));
    EXPECT_EQ(hidden.Count(), 0);
}

// Rows hidden one by one come back in one pass of the host: one list, no
// single insertions, each displayed row moved once at most.
TEST(GridHiddenRows, ShowingRowsHiddenOneByOneMovesEachRowOnce)
{
    constexpr int Rows = 3000;
    struct Case {
        const char* name;
        int from, to; // -1: UnHideRowsAll
        int stillHidden;
    } cases[] = {
        {"all", -1, -1, 0},
        {"the whole range", 0, Rows - 1, 0},
        {"a range in the middle", 1000, 1999, 200},
    };
    for (const Case& k : cases) {
        ListRowHost host(Rows);
        const std::vector<std::string> all = host.FirstTexts();
        TGridHiddenRows hidden;
        for (int r = 0; r < Rows; r += 10) hidden.HideRow(host, r);
        host.insertCalls = 0;
        host.rowsMoved = 0;
        if (k.from < 0)
            hidden.UnHideRowsAll(host);
        else
            hidden.UnHideRows(host, k.from, k.to);
        EXPECT_EQ(host.insertCalls, 0) << k.name;
        EXPECT_EQ(host.listCalls, 1) << k.name;
        EXPECT_LE(host.rowsMoved, host.RowCount()) << k.name;
        EXPECT_EQ(hidden.Count(), k.stillHidden) << k.name;
        hidden.UnHideRowsAll(host);
        EXPECT_EQ(host.FirstTexts(), all) << k.name;
    }
}

namespace {

// The same history of hidden rows, single ones, ranges and two filter
// levels, on 22 rows. Hidden then: 0 (level 0), 2, 3, 4, 5 (level 1), 8,
// 9 (level 0), 11, 12, 14 (level 0), 15 (level 1), 17.
void HideMixed(TGridHiddenRows& hidden, IHiddenRowHost& host)
{
    hidden.HideRows(host, 2, 4);
    hidden.HideRow(host, 8);
    hidden.HideRows(host, 11, 12);
    hidden.HideRowList(host, {0, 5, 9});
    hidden.HideRow(host, 17);
    hidden.HideRowList(host, {1, 6});
}

// What a store and its host show: the displayed rows with their heights,
// then each hidden row with its level, height and cells, then the level.
std::vector<std::string> State(const TGridHiddenRows& hidden, const RowHost& host)
{
    std::vector<std::string> out;
    for (std::size_t d = 0; d < host.rows.size(); ++d) {
        std::string line = std::to_string(host.heights[d]);
        for (const auto& text : host.rows[d]) line += " " + text;
        out.push_back(line);
    }
    for (const auto& it : hidden.Items())
        out.push_back("hidden " + std::to_string(it.Idx) + " level " + std::to_string(it.Level) + " height " +
                      std::to_string(it.Height) + " " + it.Text(0) + " " + it.Text(1));
    out.push_back("filter level " + std::to_string(hidden.FilterLevel()));
    return out;
}

} // namespace

// Showing a range (or all) in one go leaves what showing its hidden rows
// one by one from the top leaves, also for the filter levels shown after it.
TEST(GridHiddenRows, ShowingARangeInOneGoLeavesWhatShowingItsRowsOneByOneLeaves)
{
    constexpr int Rows = 22;
    struct Case {
        const char* name;
        int from, to; // -1: UnHideRowsAll
    } cases[] = {
        {"inside a run", 2, 3},
        {"a run with a filtered row after it", 2, 7},
        {"across runs, levels and shown rows", 3, 15},
        {"one row", 17, 17},
        {"a filtered row", 9, 9},
        {"from a shown row: nothing", 1, 21},
        {"past the grid's end", 8, 1000},
        {"a reversed range", 9, 8},
        {"every row", 0, Rows - 1},
        {"all", -1, -1},
    };
    for (const Case& k : cases) {
        ListRowHost host(Rows), oneByOneHost(Rows);
        TGridHiddenRows hidden, oneByOne;
        HideMixed(hidden, host);
        HideMixed(oneByOne, oneByOneHost);
        ASSERT_EQ(State(hidden, host), State(oneByOne, oneByOneHost));

        if (k.from < 0)
            hidden.UnHideRowsAll(host);
        else
            hidden.UnHideRows(host, k.from, k.to);
        std::vector<int> back;
        for (const auto& it : oneByOne.Items())
            if (k.from < 0 || (oneByOne.IsHidden(k.from) && it.Idx >= k.from && it.Idx <= k.to)) back.push_back(it.Idx);
        for (int r : back) oneByOne.UnHideRow(oneByOneHost, r);
        EXPECT_EQ(State(hidden, host), State(oneByOne, oneByOneHost)) << k.name;

        // The levels left come back the same way.
        while (hidden.FilterLevel() > 0) {
            for (auto* side : {&hidden, &oneByOne}) {
                side->UnHideRowList(side == &hidden ? host : oneByOneHost);
                side->SetFilterLevel(side->FilterLevel() - 1);
            }
            EXPECT_EQ(State(hidden, host), State(oneByOne, oneByOneHost)) << k.name;
        }
        hidden.UnHideRowsAll(host);
        EXPECT_EQ(host.FirstTexts(), RowHost(Rows).FirstTexts()) << k.name;
        EXPECT_EQ(host.heights, RowHost(Rows).heights) << k.name;
    }
}

TEST(GridHiddenRows, ShowingAllComesBackAtTheEndOfAGridThatLostRowsMeanwhile)
{
    ListRowHost host(10);
    TGridHiddenRows hidden;
    hidden.HideRow(host, 2);
    hidden.HideRows(host, 7, 8);
    // The host drops its last two rows (real 6 and 9) without telling the
    // store: rows 7 and 8 would go back past its end.
    host.DeleteRows(5, 2);
    hidden.UnHideRowsAll(host);
    EXPECT_EQ(host.FirstTexts(), Texts({0, 1, 2, 3, 4, 5, 7, 8}));
    EXPECT_EQ(hidden.Count(), 0);
}

// The walks over blocks of a grid's cells that matter only for the cells
// holding a text or an object (clearing, trimming, splitting, looking up
// texts, removing comments and buttons, renumbering the property objects
// of exchanged rows) go through the cells a grid
// holds, and reach every one of them.

#include "widgets/HeldCells.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/HeldCellTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A held cell's entry with the blanks at the ends of its text gone.
std::string Trimmed(const std::string& Held)
{
    const bool object = !Held.empty() && Held.back() == '+';
    const std::string text = object ? Held.substr(0, Held.size() - 1) : Held;
    const std::size_t first = text.find_first_not_of(' ');
    return (first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1)) +
           (object ? "+" : "");
}

// 48 columns and 10 rows (one fixed of each) with a text in about every
// fourth cell (some with blanks at their ends), check boxes without a
// text, and columns 3 to 5 hidden.
void FillScattered(TExStringGrid& g)
{
    g.SetColCount(48);
    g.SetRowCount(10);
    std::mt19937 rnd(9);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 48; ++c)
            if (rnd() % 4 == 0) g.SetCells(c, r, (c % 2 ? " t" : "t") + std::to_string(c) + "." + std::to_string(r) + " ");
    g.AddCheckBox(8, 3, true, false);
    g.AddCheckBox(30, 6, false, false);
    g.HideColumns(3, 5);
}

} // namespace

// Clearing and trimming a block reach each of its cells, whether its
// columns are real ones or (SaveHiddenCells) the shown ones standing for
// the real columns shown there; the cells outside stay as they were.
TEST(HeldCells, ClearingAndTrimmingReachEveryCellOfTheirBlock)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown columns" : "real columns");
        TExStringGrid g;
        FillScattered(g);
        g.SaveHiddenCells = shown;
        const auto before = Held(g);
        // Real column c lies in the block of columns 2 .. 30.
        const auto inBlock = [&](int c) {
            if (!shown) return c >= 2 && c <= 30;
            return !g.Model().IsHiddenCol(c) && g.Model().DisplCol(c) >= 2 && g.Model().DisplCol(c) <= 30;
        };
        g.TrimRect(2, 1, 30, 8);
        for (const auto& [at, text] : Held(g)) {
            const bool trimmed = inBlock(at.first) && at.second >= 1 && at.second <= 8;
            EXPECT_EQ(text, trimmed ? Trimmed(before.at(at)) : before.at(at)) << at.first << "," << at.second;
        }
        g.ClearRect(2, 1, 30, 8);
        const auto after = Held(g);
        for (const auto& [at, text] : before) {
            const bool cleared = inBlock(at.first) && at.second >= 1 && at.second <= 8;
            EXPECT_EQ(after.count(at), cleared ? 0u : 1u) << at.first << "," << at.second;
        }
        EXPECT_EQ(g.GetCellGraphic(8, 3), nullptr);
    }
}

// On a grid of 16 000 columns holding four cells a row (besides a few
// graphics and a merged area) each walk over the whole grid looks up a few
// times the cells it holds, and does what it does to them.
TEST(HeldCells, TheWholeGridWalksOfAWideGridVisitTheCellsItHolds)
{
    constexpr int rows = 40, cols = 16000;
    const auto far = [](int r) { return 2 + (r * 7919) % (cols - 3); };
    struct Case {
        const char* what;
        std::function<void(TExStringGrid&)> run;
        std::function<void(TExStringGrid&)> check;
    };
    const std::vector<Case> cases = {
        {"Clear", [](TExStringGrid& g) { g.Clear(); },
         [](TExStringGrid& g) { EXPECT_EQ(g.StoredRowCount(), 0); }},
        {"ClearNormalCells", [](TExStringGrid& g) { g.ClearNormalCells(); },
         [&](TExStringGrid& g) {
             EXPECT_EQ(g.Cells(far(0), 0), " far0 ");
             EXPECT_EQ(g.Cells(far(9), 9), "");
             EXPECT_EQ(g.Cells(0, 9), "k9");
         }},
        {"ClearRect", [](TExStringGrid& g) { g.ClearRect(2, 3, cols - 2, 30); },
         [&](TExStringGrid& g) {
             EXPECT_EQ(g.Cells(far(3), 3), "");
             EXPECT_EQ(g.Cells(far(31), 31), " far31 ");
             EXPECT_EQ(g.Cells(cols - 1, 5), "last");
         }},
        {"TrimAll", [](TExStringGrid& g) { g.TrimAll(); },
         [&](TExStringGrid& g) { EXPECT_EQ(g.Cells(far(7), 7), "far7"); }},
        {"SplitAllCells", [](TExStringGrid& g) { g.SplitAllCells(); },
         [](TExStringGrid& g) { EXPECT_FALSE(g.IsMergedCell(500, 4)); }},
        {"IsCell",
         [](TExStringGrid& g) {
             int c = -1, r = -1;
             EXPECT_FALSE(g.IsCell("none", c, r));
             EXPECT_TRUE(g.IsCell("last", c, r));
             EXPECT_EQ(c, cols - 1);
             EXPECT_EQ(r, 0);
         },
         [](TExStringGrid&) {}},
        {"GetUsedCells", [](TExStringGrid& g) { EXPECT_EQ(g.GetUsedCells(), (TRect{0, 0, cols - 1, rows - 1})); },
         [](TExStringGrid&) {}},
        {"RemoveAllComments", [](TExStringGrid& g) { g.RemoveAllComments(); },
         [](TExStringGrid& g) {
             std::string note;
             EXPECT_FALSE(g.IsComment(700, 5, note));
         }},
        {"SwapRows", [](TExStringGrid& g) { g.SwapRows(4, 20); },
         [](TExStringGrid& g) {
             EXPECT_TRUE(g.IsMergedCell(500, 20));
             EXPECT_FALSE(g.IsMergedCell(500, 4));
             EXPECT_EQ(g.Cells(1, 20), "v4");
         }},
        {"RemoveAllButtons", [](TExStringGrid& g) { g.RemoveAllButtons(); },
         [](TExStringGrid& g) { EXPECT_FALSE(g.HasButton(900, 7)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TExStringGrid g;
        g.SetColCount(cols);
        g.SetRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            g.SetCells(0, r, "k" + std::to_string(r));
            g.SetCells(1, r, "v" + std::to_string(r));
            g.SetCells(far(r), r, " far" + std::to_string(r) + " ");
            g.SetCells(cols - 1, r, "last");
        }
        g.MergeCells(500, 4, 2, 1);
        g.AddComment(700, 5, "note");
        g.AddMarker(800, 6, 1, 1);
        g.AddButton(900, 7, 20, 20, "go", haBeforeText, vaCenter);
        // Every look-up of a cell, whichever way a walk makes it, counts: a
        // walk over every column of every row would make 640 000.
        const long long held = static_cast<long long>(Held(g).size());
        const long long before = TGridRowCells::Lookups();
        k.run(g);
        const long long read = TGridRowCells::Lookups() - before;
        EXPECT_GT(read, 0);
        EXPECT_LE(read, 6 * held);
        k.check(g);
    }
}

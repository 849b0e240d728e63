// Operations whose result follows the cells a grid holds, on a wide grid
// holding few cells beside the same cells in few columns, in the same run:
// 1 000 rows x 16 000 columns holding 4 cells a row (columns 0 and 1, one
// far column, the last) beside 1 000 rows x 4 columns holding the same
// texts. The saves to .xlsx, the grid text file and the text stream; a
// find that matches nothing, column by column and row by row, and a
// Replace of the far cells' text; the clearing of the whole grid and of its
// normal cells, the trimming; the sizing of every column; the used cells,
// the lookup of a text no cell holds, the removal of every comment, the
// splitting of every merged cell; exchanging two rows that hold a merged
// cell a hundred times; marking a text in every cell (highlighting, then
// marking and taking the marks out again), removing every marker, sizing
// every row to the lines of its cells, and moving a column across the
// grid.
//
// For each operation: medians of rounds whose sides take turns, each on a
// grid filled before its clock starts, and the ratio wide / narrow (about
// 1 where an operation costs the cells held; the sizing of every column
// sets 16 000 widths, and moving a column moves a wide row's far cells as
// entries of its side list where a narrow row rotates four slots of its
// array).
//
// Then the wide grid with 1 000 of its columns hidden (every sixteenth)
// beside the same grid with none hidden: the finds and the Replace map
// each cell they meet between real and displayed columns, and writing a
// real cell (SetAllCells, 4 a row) maps its column to repaint it; about 1
// where a mapping costs little against the width. Last, 100 000 rows x 4
// columns with every tenth row hidden beside none hidden: reading and
// writing every real row's cells (AllCells, SetAllCells) looks each row up
// among the hidden ones and maps it to its displayed row.
//
// Run: build/rel/bench/bench_grid_wide_sparse [rounds] [rows]

#include "SideBySide.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/services/Paths.h"
#include "platform/services/Streams.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int WideCols = 16000;

// Rows of Cols columns holding 4 cells each; the far column is column 2
// of the narrow grid.
void Fill(TExStringGrid& g, int Cols, int Rows)
{
    g.SetColCount(Cols);
    g.SetRowCount(Rows);
    for (int r = 0; r < Rows; ++r) {
        g.SetCells(0, r, "key" + std::to_string(r));
        g.SetCells(1, r, std::to_string(r * 7));
        g.SetCells(Cols == 4 ? 2 : 2 + (r * 7919) % (Cols - 3), r, " far " + std::to_string(r));
        g.SetCells(Cols - 1, r, "last");
    }
    g.AddComment(1, Rows / 2, "note");
    g.MergeCells(1, 3, 2, 1);
}

// The milliseconds of Op on a grid made before the clock starts (and
// destroyed after it stops).
double TimedOn(std::unique_ptr<TExStringGrid> g, const std::function<void(TExStringGrid&)>& Op)
{
    TrimHeap();
    const auto a = BenchClock::now();
    Op(*g);
    const double ms = Ms(a, BenchClock::now());
    g.reset();
    return ms;
}

// The milliseconds of Op on a grid of Cols columns filled before the clock
// starts.
double OpMs(const std::function<void(TExStringGrid&)>& Op, int Cols, int Rows, bool Hide = false)
{
    auto g = std::make_unique<TExStringGrid>();
    Fill(*g, Cols, Rows);
    // Every sixteenth real column.
    if (Hide)
        for (int c = 15; c < Cols - 1; c += 16) g->HideColumn(c);
    return TimedOn(std::move(g), Op);
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rounds = CountArg(argc, argv, 1, 5);
    const int rows = CountArg(argc, argv, 2, 1000, 10);
    const std::string dir = BenchTempDir();
    const std::string xlsx = PathJoin(dir, "bench_grid_wide_sparse.xlsx"), text = PathJoin(dir, "bench_grid_wide_sparse.txt");

    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> op;
    };
    const std::vector<Case> cases = {
        {"SaveToXLS", [&](TExStringGrid& g) { g.SaveToXLS(xlsx, true); }},
        {"SaveToFile", [&](TExStringGrid& g) { g.SaveToFile(text); }},
        {"SaveToStream",
         [](TExStringGrid& g) {
             TMemoryStream m;
             g.SaveToStream(m);
         }},
        {"FindFirst by columns", [](TExStringGrid& g) { g.FindFirst("none", {}); }},
        {"FindFirst by rows", [](TExStringGrid& g) { g.FindFirst("none", {fnDirectionLeftRight}); }},
        {"Replace", [](TExStringGrid& g) { g.Replace("far", "near", {}); }},
        {"Clear", [](TExStringGrid& g) { g.Clear(); }},
        {"ClearNormalCells", [](TExStringGrid& g) { g.ClearNormalCells(); }},
        {"TrimAll", [](TExStringGrid& g) { g.TrimAll(); }},
        {"AutoSizeColumns", [](TExStringGrid& g) { g.AutoSizeColumns(true); }},
        {"GetUsedCells", [](TExStringGrid& g) { g.GetUsedCells(); }},
        {"IsCell",
         [](TExStringGrid& g) {
             int c = 0, r = 0;
             g.IsCell("none", c, r);
         }},
        {"RemoveAllComments", [](TExStringGrid& g) { g.RemoveAllComments(); }},
        {"SplitAllCells", [](TExStringGrid& g) { g.SplitAllCells(); }},
        {"HilightInGrid", [](TExStringGrid& g) { g.HilightInGrid(true, false, "far"); }},
        {"MarkInGrid, UnMark",
         [](TExStringGrid& g) {
             g.MarkInGrid(true, false, "far");
             g.UnMarkInGrid(true);
         }},
        {"RemoveAllMarkers",
         [](TExStringGrid& g) {
             g.AddMarker(1, 2, 0, 2);
             g.RemoveAllMarkers();
         }},
        {"AutoSizeRows by lines",
         [](TExStringGrid& g) {
             g.WordWrap = false;
             g.Multilinecells = true;
             g.AutoSizeRows(true);
         }},
        {"MoveColumn", [](TExStringGrid& g) { g.MoveColumn(1, g.ColCount() - 2); }},
        {"SwapRows x100",
         [](TExStringGrid& g) {
             for (int i = 0; i < 100; ++i) g.SwapRows(3, 5);
         }},
    };

    std::printf("%d rows x %d columns holding 4 cells a row beside the same cells in 4 columns, medians (ms)\n", rows,
                WideCols);
    std::printf("%-22s %11s %11s %9s\n", "operation", "wide", "4 columns", "ratio");
    for (const Case& k : cases) {
        const std::vector<double> m = SideBySide(rounds, {
            [&] { return OpMs(k.op, WideCols, rows); },
            [&] { return OpMs(k.op, 4, rows); },
        });
        std::printf("%-22s %11.2f %11.2f %8.1fx\n", k.name, m[0], m[1], m[0] / std::max(m[1], 1e-3));
        std::fflush(stdout);
    }

    const std::vector<Case> mapped = {
        {"FindFirst by columns", [](TExStringGrid& g) { g.FindFirst("none", {}); }},
        {"FindFirst by rows", [](TExStringGrid& g) { g.FindFirst("none", {fnDirectionLeftRight}); }},
        {"Replace", [](TExStringGrid& g) { g.Replace("far", "near", {}); }},
        {"SetAllCells",
         [](TExStringGrid& g) {
             for (int r = 0; r < g.RowCount(); ++r)
                 for (int c : {0, 1, 8000 + r % 1000, WideCols - 1}) g.SetAllCells(c, r, "set");
         }},
    };
    std::printf("\n%d rows x %d columns holding 4 cells a row, 1 000 columns hidden beside none, medians (ms)\n", rows,
                WideCols);
    std::printf("%-22s %11s %11s %9s\n", "operation", "hidden", "none", "ratio");
    for (const Case& k : mapped) {
        const std::vector<double> m = SideBySide(rounds, {
            [&] { return OpMs(k.op, WideCols, rows, true); },
            [&] { return OpMs(k.op, WideCols, rows); },
        });
        std::printf("%-22s %11.2f %11.2f %8.1fx\n", k.name, m[0], m[1], m[0] / std::max(m[1], 1e-3));
        std::fflush(stdout);
    }

    constexpr int TallRows = 100000;
    auto tallMs = [](bool Hide, const std::function<void(TExStringGrid&)>& Op) {
        auto g = std::make_unique<TExStringGrid>();
        g->SetColCount(4);
        g->SetRowCount(TallRows);
        for (int r = 0; r < TallRows; ++r) g->SetCells(0, r, std::to_string(r));
        if (Hide)
            for (int r = 0; r < TallRows; r += 10) g->HideRows(r, r);
        return TimedOn(std::move(g), Op);
    };
    const std::vector<Case> tall = {
        {"AllCells",
         [](TExStringGrid& g) {
             std::size_t n = 0;
             for (int r = 0; r < TallRows; ++r) n += g.AllCells(0, r).size();
             if (n == 0) std::printf("(no text)\n");
         }},
        {"SetAllCells",
         [](TExStringGrid& g) {
             for (int r = 0; r < TallRows; ++r) g.SetAllCells(1, r, "set");
         }},
    };
    std::printf("\n%d rows x 4 columns, every tenth row hidden beside none, medians (ms)\n", TallRows);
    std::printf("%-22s %11s %11s %9s\n", "operation", "hidden", "none", "ratio");
    for (const Case& k : tall) {
        const std::vector<double> m = SideBySide(rounds, {
            [&] { return tallMs(true, k.op); },
            [&] { return tallMs(false, k.op); },
        });
        std::printf("%-22s %11.2f %11.2f %8.1fx\n", k.name, m[0], m[1], m[0] / std::max(m[1], 1e-3));
        std::fflush(stdout);
    }
    DeleteFile(xlsx);
    DeleteFile(text);
    return 0;
}

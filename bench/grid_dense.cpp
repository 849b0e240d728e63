// A dense grid of 100 000 rows x 10 columns through the grid's everyday
// work: filling it cell by cell, sorting it by a text column, and saving
// and loading it as CSV, XML and a workbook (.xlsx). Each step beside the
// same anchor in the same run: filling a std::vector of rows of
// std::string with the same texts. Medians of rounds whose sides take
// turns; each step's time is given in ms and as a ratio to the anchor, so
// that two builds (of two versions of the grid) run one after the other
// compare by their ratios, whatever the machine's load between them.
//
// Run: build/rel/bench/bench_grid_dense [rounds]

#include "SideBySide.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/SortSettings.h"

#include "platform/Application.h"
#include "platform/services/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 100000, Cols = 10;

// Plain texts and numbers in a scrambled order (so that the sort has work
// to do), and every tenth row a field CSV has to quote.
std::string Cell(int r, int c)
{
    const int k = static_cast<int>((static_cast<long long>(r) * 7919) % Rows);
    if (c == 3 && r % 10 == 0) return "say \"" + std::to_string(k) + "\", then";
    if (c % 2) return std::to_string(k * 10 + c);
    return "r" + std::to_string(k) + "c" + std::to_string(c);
}

// Kept a function of its own, so that a profile can single it out.
[[gnu::noinline]] void Fill(TExStringGrid& g, const std::vector<std::string>& texts)
{
    g.SetColCount(Cols);
    g.SetRowCount(Rows);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) g.SetCells(c, r, texts[size_t(r) * Cols + size_t(c)]);
}

template <class F> double Timed(F&& f)
{
    const auto a = BenchClock::now();
    f();
    return Ms(a, BenchClock::now());
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rounds = CountArg(argc, argv, 1, 7);
    const std::string dir = BenchTempDir();
    const std::string csv = PathJoin(dir, "bench_grid_dense.csv"), xml = PathJoin(dir, "bench_grid_dense.xml"),
                      book = PathJoin(dir, "bench_grid_dense.xlsx");

    std::vector<std::string> texts;
    texts.reserve(size_t(Rows) * Cols);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) texts.push_back(Cell(r, c));

    TExStringGrid full;
    Fill(full, texts);
    full.SaveToCSV(csv);
    full.SaveToXML(xml, "List", "Record");
    full.SaveToXLS(book, true);

    // Each side does its preparation itself and answers the time of its
    // step; a load starts on a trimmed heap with a new grid.
    const auto load = [](const std::function<void(TExStringGrid&)>& Load) {
        TExStringGrid g;
        TrimHeap();
        return Timed([&] { Load(g); });
    };
    struct Step {
        const char* name;
        std::function<double()> run;
    };
    const std::vector<Step> steps = {
        {"fill", [&] {
             TExStringGrid g;
             TrimHeap();
             return Timed([&] { Fill(g, texts); });
         }},
        {"sort", [&] {
             TExStringGrid g;
             Fill(g, texts);
             g.SortSettings().Column = 2;
             g.SortSettings().Direction = sdAscending;
             return Timed([&] { g.QSort(); });
         }},
        {"CSV save", [&] { return Timed([&] { full.SaveToCSV(csv); }); }},
        {"CSV load", [&] { return load([&](TExStringGrid& g) { g.LoadFromCSV(csv); }); }},
        {"XML save", [&] { return Timed([&] { full.SaveToXML(xml, "List", "Record"); }); }},
        {"XML load", [&] { return load([&](TExStringGrid& g) { g.LoadFromXML(xml); }); }},
        {".xlsx save", [&] { return Timed([&] { full.SaveToXLS(book, true); }); }},
        {".xlsx load", [&] { return load([&](TExStringGrid& g) { g.LoadFromXLS(book); }); }},
    };
    std::vector<std::function<double()>> sides;
    for (const Step& s : steps) sides.push_back(s.run);
    // The anchor: the same texts into a std::vector of rows.
    sides.push_back([&] {
        std::vector<std::vector<std::string>> rows;
        TrimHeap();
        return Timed([&] {
            rows.resize(Rows);
            for (int r = 0; r < Rows; ++r) {
                rows[size_t(r)].resize(Cols);
                for (int c = 0; c < Cols; ++c) rows[size_t(r)][size_t(c)] = texts[size_t(r) * Cols + size_t(c)];
            }
        });
    });
    const std::vector<double> ms = SideBySide(rounds, sides);
    const double anchor = ms.back();
    std::printf("%d rows x %d columns, medians of %d rounds (ms); the anchor fills a std::vector of rows: %.1f ms\n",
                Rows, Cols, rounds, anchor);
    std::printf("%-11s %10s %10s\n", "step", "ms", "/ anchor");
    for (size_t k = 0; k < steps.size(); ++k)
        std::printf("%-11s %10.1f %9.2fx\n", steps[k].name, ms[k], ms[k] / anchor);
    DeleteFile(csv);
    DeleteFile(xml);
    DeleteFile(book);
    return 0;
}

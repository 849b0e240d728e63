// Filtering a string grid of 100 000 rows and 5 columns: switching the
// filter on with one expression condition, and the narrowing search typing
// a five-character text one character at a time (each step filters the rows
// the step before left), then deleting it again. Every step is timed and the
// rows left are printed; the rows a step leaves are checked against a plain
// count of the same condition.
//
// Run: build/rel/bench/bench_grid_filter [rows]

#include "BestMs.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/FilterSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Column 1 numbers, column 2 words of five random letters out of "abcde",
// columns 3 and 4 fillers.
void Fill(TExStringGrid& g, int rows, std::mt19937& rnd)
{
    g.SetColCount(5);
    g.SetRowCount(rows + 1);
    std::uniform_int_distribution<int> letter(0, 4);
    for (int r = 1; r <= rows; ++r) {
        std::string word;
        for (int i = 0; i < 5; ++i) word += static_cast<char>('a' + letter(rnd));
        g.SetGridCell(0, r, std::to_string(r));
        g.SetGridCell(1, r, std::to_string(r % 1000));
        g.SetGridCell(2, r, word);
        g.SetGridCell(3, r, "x");
        g.SetGridCell(4, r, std::to_string(r % 97));
    }
}

int Normal(const TExStringGrid& g) { return g.RowCount() - g.FixedRows(); }

void Check(const char* what, int got, int want)
{
    if (got == want) return;
    std::printf("%s: %d rows left, %d expected\n", what, got, want);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100000;
    std::mt19937 rnd(4711);
    std::printf("%d rows, 5 columns\n", rows);

    {
        TExStringGrid g;
        Fill(g, rows, rnd);
        int want = 0;
        for (int r = 1; r <= rows; ++r) want += std::atoi(g.GetGridCell(1, r).c_str()) > 500;
        TFilterData* f = g.Filter().Add();
        f->Column = 1;
        f->Condition = ">500";
        const auto t0 = BenchClock::now();
        g.SetFilterActive(true);
        const auto t1 = BenchClock::now();
        Check("FilterActive on", Normal(g), want);
        g.SetFilterActive(false);
        const auto t2 = BenchClock::now();
        Check("FilterActive off", Normal(g), rows);
        std::printf("FilterActive on  (\">500\")   %9.1f ms  %7d rows left\n", Ms(t0, t1), want);
        std::printf("FilterActive off            %9.1f ms  %7d rows\n", Ms(t1, t2), rows);
    }

    TExStringGrid g;
    Fill(g, rows, rnd);
    const std::string typed = "abcde";
    auto contains = [&](const std::string& text) {
        int n = 0;
        for (int r = 1; r <= rows; ++r) n += g.GetGridCell(2, r).find(text) != std::string::npos;
        return n;
    };
    // Counted before the grid hides any row.
    std::vector<int> wants;
    for (size_t n = 1; n <= typed.size(); ++n) wants.push_back(contains(typed.substr(0, n)));
    std::string text;
    for (char c : typed) {
        text += c;
        const int want = wants[text.size() - 1];
        const auto t0 = BenchClock::now();
        g.NarrowDown(text, 2);
        const auto t1 = BenchClock::now();
        Check("NarrowDown", Normal(g), want);
        std::printf("NarrowDown \"%s\"%*s %9.1f ms  %7d rows left\n", text.c_str(), static_cast<int>(6 - text.size()),
                    "", Ms(t0, t1), want);
    }
    while (!text.empty()) {
        text.pop_back();
        const auto t0 = BenchClock::now();
        g.NarrowDown(text, 2);
        const auto t1 = BenchClock::now();
        std::printf("NarrowDown \"%s\"%*s %9.1f ms  %7d rows left\n", text.c_str(), static_cast<int>(6 - text.size()),
                    "", Ms(t0, t1), Normal(g));
    }
    Check("NarrowDown \"\"", Normal(g), rows);
    return 0;
}

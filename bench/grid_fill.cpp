// Filling a grid of 10 columns (the row count set, then every cell's text)
// beside QTableWidget (row count, then a new item with the text for every
// cell; up to 100 000 rows) and beside a plain std::vector of rows of
// std::string, on the same texts, in the same run, at 10 000, 100 000 and
// 640 000 rows (about what the grid's 64 MiB file limit lets a CSV file
// hold). Medians of rounds whose sides take turns; the growth of each
// program's time per cell from 10 000 rows, the grid's divided by each
// anchor's. Each side starts on a trimmed heap (TrimHeap).
//
// Run: build/rel/bench/bench_grid_fill [rounds]

#include "SideBySide.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"

#include <QTableWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int Cols = 10;

std::string Cell(int r, int c)
{
    return c % 2 ? std::to_string(r * 10 + c) : "r" + std::to_string(r) + "c" + std::to_string(c);
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rounds = CountArg(argc, argv, 1, 7);
    std::printf("fill of rows x %d columns, medians (ms)\n", Cols);
    std::printf("%8s %10s %12s %8s %8s %11s %8s %8s\n", "rows", "grid", "QTableWidget", "ratio", "growth",
                "std::vector", "ratio", "growth");
    double grid0 = 0, qt0 = 0, plain0 = 0;
    for (int n : {10000, 100000, 640000}) {
        const bool withQt = n <= 100000;
        std::vector<std::string> texts;
        std::vector<QString> qtexts;
        texts.reserve(size_t(n) * Cols);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < Cols; ++c) {
                texts.push_back(Cell(r, c));
                if (withQt) qtexts.push_back(QString::fromStdString(texts.back()));
            }
        std::vector<std::function<double()>> sides = {
            [&] {
                TExStringGrid g;
                TrimHeap();
                const auto a = BenchClock::now();
                g.SetColCount(Cols);
                g.SetRowCount(n);
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < Cols; ++c) g.SetCells(c, r, texts[size_t(r) * Cols + size_t(c)]);
                return Ms(a, BenchClock::now());
            },
            [&] {
                std::vector<std::vector<std::string>> rows;
                TrimHeap();
                const auto a = BenchClock::now();
                rows.resize(size_t(n));
                for (int r = 0; r < n; ++r) {
                    rows[size_t(r)].resize(Cols);
                    for (int c = 0; c < Cols; ++c) rows[size_t(r)][size_t(c)] = texts[size_t(r) * Cols + size_t(c)];
                }
                return Ms(a, BenchClock::now());
            },
        };
        if (withQt)
            sides.push_back([&] {
                QTableWidget t;
                TrimHeap();
                const auto a = BenchClock::now();
                t.setColumnCount(Cols);
                t.setRowCount(n);
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < Cols; ++c)
                        t.setItem(r, c, new QTableWidgetItem(qtexts[size_t(r) * Cols + size_t(c)]));
                return Ms(a, BenchClock::now());
            });
        // The smallest size takes a few milliseconds: more rounds steady it.
        // The largest one's time depends on how fast the system hands out
        // some hundred MiB of fresh pages, which varies from round to
        // round: it gets as many rounds as the middle size.
        const int k = n < 100000 ? 3 * rounds : rounds;
        const std::vector<double> m = SideBySide(k, sides);
        if (n == 10000) {
            grid0 = m[0];
            plain0 = m[1];
            qt0 = m[2];
        }
        const double cells0 = 10000.0 * Cols, cells = double(n) * Cols;
        if (withQt)
            std::printf("%8d %10.1f %12.1f %7.2fx %7.2fx %11.1f %7.2fx %7.2fx\n", n, m[0], m[2], m[0] / m[2],
                        GrowthRatio(grid0, m[0], qt0, m[2], cells0, cells), m[1], m[0] / m[1],
                        GrowthRatio(grid0, m[0], plain0, m[1], cells0, cells));
        else
            std::printf("%8d %10.1f %12s %8s %8s %11.1f %7.2fx %7.2fx\n", n, m[0], "-", "", "", m[1], m[0] / m[1],
                        GrowthRatio(grid0, m[0], plain0, m[1], cells0, cells));
    }
    return 0;
}

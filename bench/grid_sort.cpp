// Sorting a string grid of 5 columns by a number column and by a text
// column, from a random order.
//
// 1. 100 000 rows: the grid's QSort beside QSortFilterProxyModel sorting a
//    QStandardItemModel of the same cells (the numbers held as numbers) and
//    beside std::stable_sort of the column's texts (numbers read by strtod
//    in each comparison), in the same run: medians of rounds whose sides
//    take turns, and the ratios.
// 2. Growth: QSort and std::stable_sort at 10 000, 100 000 and 700 000
//    rows; the growth of QSort's time per n log n from 10 000 rows divided
//    by std::stable_sort's.
// Every sort's order is checked against std::stable_sort's.
// 3. A wide sparse grid: 1 100 and 2 200 rows x 16 000 columns holding 4
//    cells a row (column 0 one of 1 000 numbers, so that rows tie, column 1
//    one of two texts, one far column, the last column), sorted by column 0
//    with ties broken by the following columns (Full), beside the same
//    cells in a grid of 4 columns, in the same run: medians and the ratio.
//    Both sorts are checked: column 0 in order, every row whole.
//
// Run: build/rel/bench/bench_grid_sort [rounds]

#include "SideBySide.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The cells of row r (from 0) of a table of n rows in a random order:
// column 0 the row's number, 1 a number, 2 a text, 3 and 4 fillers.
struct Table {
    std::vector<int> keys;
    explicit Table(int n)
    {
        keys.resize(size_t(n));
        for (int i = 0; i < n; ++i) keys[size_t(i)] = i;
        std::mt19937 rnd(4711);
        std::shuffle(keys.begin(), keys.end(), rnd);
    }
    int Rows() const { return int(keys.size()); }
    std::string Cell(int c, int r) const
    {
        const int k = keys[size_t(r)];
        switch (c) {
        case 0: return std::to_string(r + 1);
        case 1: return std::to_string(k * 3) + ".5";
        case 2: {
            char text[32];
            std::snprintf(text, sizeof text, "item-%07d", k);
            return text;
        }
        case 3: return "x";
        default: return std::to_string(k % 97);
        }
    }
};

void Fill(TExStringGrid& g, const Table& t)
{
    g.SetColCount(5);
    g.SetRowCount(t.Rows() + 1);
    for (int r = 0; r < t.Rows(); ++r)
        for (int c = 0; c < 5; ++c) g.SetGridCell(c, r + 1, t.Cell(c, r));
}

std::vector<std::string> ColumnTexts(const Table& t, int col)
{
    std::vector<std::string> v;
    v.reserve(size_t(t.Rows()));
    for (int r = 0; r < t.Rows(); ++r) v.push_back(t.Cell(col, r));
    return v;
}

void StableSort(std::vector<std::string>& v, int col)
{
    if (col == 1)
        std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
            return std::strtod(a.c_str(), nullptr) < std::strtod(b.c_str(), nullptr);
        });
    else
        std::stable_sort(v.begin(), v.end());
}

// QSort of a freshly filled grid; checks the order against the anchor's.
double GridSortMs(const Table& t, int col, const std::vector<std::string>& sorted)
{
    TExStringGrid g;
    Fill(g, t);
    g.SortSettings().Column = col;
    g.SortSettings().Direction = sdAscending;
    const auto a = BenchClock::now();
    g.QSort();
    const double ms = Ms(a, BenchClock::now());
    for (int r = 0; r < t.Rows(); ++r)
        if (g.GetGridCell(col, r + 1) != sorted[size_t(r)]) {
            std::printf("the grid's order differs at row %d\n", r + 1);
            std::exit(1);
        }
    return ms;
}

// Row r (from 0) of the sparse table: its key (column 0), its text of
// column 1 and the column its far cell is in within a grid of Cols columns.
struct SparseTable {
    std::vector<int> keys, far;
    SparseTable(int n, int Cols)
    {
        std::mt19937 rnd(1234);
        for (int r = 0; r < n; ++r) {
            keys.push_back(int(rnd() % 1000));
            far.push_back(2 + int(rnd() % unsigned(Cols - 3)));
        }
    }
    int Rows() const { return int(keys.size()); }
};

// The table's cells in a grid of Cols columns (16 000, or 4: the far cell
// in column 2), under one fixed row.
void FillSparse(TExStringGrid& g, const SparseTable& t, int Cols)
{
    g.SetColCount(Cols);
    g.SetRowCount(t.Rows() + 1);
    for (int r = 0; r < t.Rows(); ++r) {
        g.SetGridCell(0, r + 1, std::to_string(t.keys[size_t(r)]));
        g.SetGridCell(1, r + 1, r % 2 ? "odd" : "even");
        g.SetGridCell(Cols == 4 ? 2 : t.far[size_t(r)], r + 1, "far " + std::to_string(r));
        g.SetGridCell(Cols - 1, r + 1, std::to_string(r));
    }
}

// QSort by column 0 of a freshly filled grid; checks the order of column 0
// and that every row kept its cells.
double SparseSortMs(const SparseTable& t, int Cols)
{
    TExStringGrid g;
    FillSparse(g, t, Cols);
    g.SortSettings().Column = 0;
    g.SortSettings().Direction = sdAscending;
    const auto a = BenchClock::now();
    g.QSort();
    const double ms = Ms(a, BenchClock::now());
    for (int r = 1; r <= t.Rows(); ++r) {
        const int id = std::atoi(g.GetGridCell(Cols - 1, r).c_str());
        const bool whole = g.GetGridCell(0, r) == std::to_string(t.keys[size_t(id)]) &&
                           g.GetGridCell(Cols == 4 ? 2 : t.far[size_t(id)], r) == "far " + std::to_string(id);
        if (!whole || (r > 1 && std::atoi(g.GetGridCell(0, r - 1).c_str()) > t.keys[size_t(id)])) {
            std::printf("the sparse sort's order differs at row %d\n", r);
            std::exit(1);
        }
    }
    return ms;
}

double StableSortMs(const Table& t, int col)
{
    std::vector<std::string> v = ColumnTexts(t, col);
    const auto a = BenchClock::now();
    StableSort(v, col);
    return Ms(a, BenchClock::now());
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rounds = CountArg(argc, argv, 1, 7);

    // 1. 100 000 rows beside Qt's proxy model and std::stable_sort.
    {
        const Table t(100000);
        QStandardItemModel model(t.Rows(), 5);
        for (int r = 0; r < t.Rows(); ++r)
            for (int c = 0; c < 5; ++c) {
                auto* item = new QStandardItem;
                const std::string s = t.Cell(c, r);
                if (c == 1)
                    item->setData(std::strtod(s.c_str(), nullptr), Qt::DisplayRole);
                else
                    item->setData(QString::fromStdString(s), Qt::DisplayRole);
                model.setItem(r, c, item);
            }
        std::printf("sort of %d rows x 5 columns, medians of %d rounds (ms)\n", t.Rows(), rounds);
        std::printf("%-7s %10s %14s %10s %12s %12s\n", "column", "QSort", "proxy model", "ratio", "stable_sort",
                    "ratio");
        for (int col : {1, 2}) {
            std::vector<std::string> sorted = ColumnTexts(t, col);
            StableSort(sorted, col);
            const std::vector<double> m = SideBySide(rounds, {
                [&] { return GridSortMs(t, col, sorted); },
                [&] {
                    QSortFilterProxyModel proxy;
                    proxy.setSourceModel(&model);
                    (void)proxy.rowCount();
                    const auto a = BenchClock::now();
                    proxy.sort(col, Qt::AscendingOrder);
                    const double ms = Ms(a, BenchClock::now());
                    // Its first and last rows are the anchor's.
                    const auto at = [&](int r) { return proxy.data(proxy.index(r, col)).toString().toStdString(); };
                    const auto same = [col](const std::string& a, const std::string& b) {
                        return col == 1 ? std::strtod(a.c_str(), nullptr) == std::strtod(b.c_str(), nullptr) : a == b;
                    };
                    if (!same(at(0), sorted.front()) || !same(at(t.Rows() - 1), sorted.back()))
                        std::printf("proxy model did not sort as std::stable_sort\n");
                    return ms;
                },
                [&] { return StableSortMs(t, col); },
            });
            std::printf("%-7s %10.1f %14.1f %9.2fx %12.1f %11.2fx\n", col == 1 ? "number" : "text", m[0], m[1],
                        m[0] / m[1], m[2], m[0] / m[2]);
        }
    }

    // 2. Growth against std::stable_sort.
    std::printf("\ngrowth: QSort and std::stable_sort per n log n, medians (ms)\n");
    std::printf("%-7s %8s %10s %12s %9s %14s\n", "column", "rows", "QSort", "stable_sort", "ratio",
                "growth ratio");
    for (int col : {1, 2}) {
        double ours0 = 0, anchor0 = 0, work0 = 0;
        for (int n : {10000, 100000, 700000}) {
            const Table t(n);
            std::vector<std::string> sorted = ColumnTexts(t, col);
            StableSort(sorted, col);
            const int r = n >= 700000 ? std::max(1, rounds / 2) : rounds;
            const std::vector<double> m = SideBySide(r, {
                [&] { return GridSortMs(t, col, sorted); },
                [&] { return StableSortMs(t, col); },
            });
            if (n == 10000) {
                ours0 = m[0];
                anchor0 = m[1];
                work0 = NLogN(n);
            }
            std::printf("%-7s %8d %10.1f %12.1f %8.2fx %13.2fx\n", col == 1 ? "number" : "text", n, m[0], m[1],
                        m[0] / m[1], GrowthRatio(ours0, m[0], anchor0, m[1], work0, NLogN(n)));
        }
    }

    // 3. A wide sparse grid beside the same cells in 4 columns.
    constexpr int WideCols = 16000;
    std::printf("\nwide sparse grid: QSort by column 0 (ties by the following columns) of rows x %d columns, 4 "
                "cells a row, beside the same cells in 4 columns, medians (ms)\n",
                WideCols);
    std::printf("%8s %12s %12s %10s\n", "rows", "wide", "4 columns", "ratio");
    for (int n : {1100, 2200}) {
        const SparseTable t(n, WideCols);
        const std::vector<double> m = SideBySide(rounds, {
            [&] { return SparseSortMs(t, WideCols); },
            [&] { return SparseSortMs(t, 4); },
        });
        std::printf("%8d %12.2f %12.2f %9.2fx\n", n, m[0], m[1], m[0] / m[1]);
        std::fflush(stdout);
    }
    return 0;
}

// Filtering a string grid of 10 columns at 100 000 and 1 000 000 rows,
// beside Qt's QSortFilterProxyModel and a plain loop over the same cells in
// the same run.
//
// 1. Filter on and off with a text condition (column 2 contains "ab": the
//    grid's "*ab*", the proxy's fixed string "ab"; hides about 92 % of the
//    rows) and a number condition (column 1 greater than 500: the grid's
//    ">500", the proxy's own filterAcceptsRow over numbers held as numbers;
//    hides about 50 %). The proxy model sits on a table model that holds
//    the filtered columns as QString and as int (the other columns answer
//    one shared text, which the proxy never reads). The proxy anchor is
//    the least a proxy does for it: its mapping made once with the filter
//    set ("on") and once without ("off"). Beside it, at 100 000 rows, the
//    filter switched on and off on a proxy whose rows are mapped already,
//    as a view over it has them ("mapped"; it runs after the other sides).
//    The plain loop holds each row as an array of std::string: "on" tests
//    the cell of every row and parts the row pointers into those shown and
//    those hidden with their indices, "off" merges them back into one array
//    in row order.
//    Every side's result is checked: the rows left, and after "off" every
//    row's own texts back at its place.
// 2. The narrowing search typing "abcde" into column 2 one character at a
//    time at 100 000 rows (each step filters the rows the step before
//    left) beside the proxy's case-insensitive fixed string of the same
//    text.
// 3. Rows hidden one by one and shown again at 100 000 rows: every tenth
//    row hidden by its own HideRow (from the top), then all shown with
//    UnHideRowsAll, or with one UnHideRows over the whole range; beside
//    them the same rows hidden and shown through the filter's one-pass
//    path (HideRowList, UnHideRowList) and the plain loop's merge of 1.
//    After each side every row's texts are checked back at their places.
// Sides take turns (their order turned round every round); medians.
//
// Run: build/rel/bench/bench_grid_filter [rounds] [largest rows]

#include "BestMs.h"
#include "SideBySide.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/FilterSettings.h"

#include "platform/Application.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCols = 10;

// The cells of the table: column 0 the row's number (from 1), column 1 a
// number 0 .. 999, column 2 a word of six letters out of "abcdefgh", the
// other columns short fillers.
struct Table {
    std::vector<std::vector<std::string>> rows;
    explicit Table(int n)
    {
        std::mt19937 rnd(4711);
        std::uniform_int_distribution<int> letter(0, 7), number(0, 999);
        rows.resize(size_t(n));
        for (int r = 0; r < n; ++r) {
            std::vector<std::string>& row = rows[size_t(r)];
            row.resize(kCols);
            row[0] = std::to_string(r + 1);
            row[1] = std::to_string(number(rnd));
            for (int i = 0; i < 6; ++i) row[2] += static_cast<char>('a' + letter(rnd));
            row[3] = "x";
            for (int c = 4; c < kCols; ++c) row[size_t(c)] = std::to_string((r * 7 + c) % 97);
        }
    }
    int Rows() const { return int(rows.size()); }
};

int Number(const std::string& s)
{
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

bool TextPasses(const std::vector<std::string>& row) { return row[2].find("ab") != std::string::npos; }
bool NumberPasses(const std::vector<std::string>& row) { return Number(row[1]) > 500; }

void Fail(const char* what)
{
    std::printf("check failed: %s\n", what);
    std::exit(1);
}

// --- the grid ----------------------------------------------------------------------------

void Fill(TExStringGrid& g, const Table& t)
{
    g.SetColCount(kCols);
    g.SetRowCount(t.Rows() + 1);
    for (int r = 0; r < t.Rows(); ++r)
        for (int c = 0; c < kCols; ++c) g.SetGridCell(c, r + 1, t.rows[size_t(r)][size_t(c)]);
}

// Filter on, then off; answers both times. The rows left and, after the
// filter is off again, every row's texts are checked.
std::array<double, 2> GridOnOff(TExStringGrid& g, const Table& t, bool text, int want)
{
    g.Filter().Clear();
    TFilterData* f = g.Filter().Add();
    f->Column = text ? 2 : 1;
    f->Condition = text ? "*ab*" : ">500";
    TrimHeap();
    const auto t0 = BenchClock::now();
    g.SetFilterActive(true);
    const auto t1 = BenchClock::now();
    if (g.RowCount() - 1 != want) Fail("grid: rows left after filter on");
    for (int r = 1; r < g.RowCount(); r += 97) {
        const int real = Number(g.GetGridCell(0, r)) - 1;
        if (real < 0 || real >= t.Rows() || g.GetGridCell(2, r) != t.rows[size_t(real)][2]) Fail("grid: a shown row's texts");
    }
    const auto t2 = BenchClock::now();
    g.SetFilterActive(false);
    const auto t3 = BenchClock::now();
    if (g.RowCount() - 1 != t.Rows()) Fail("grid: rows after filter off");
    for (int r = 0; r < t.Rows(); ++r)
        for (int c : {0, 1, 2, kCols - 1})
            if (g.GetGridCell(c, r + 1) != t.rows[size_t(r)][size_t(c)]) Fail("grid: a row's texts after filter off");
    return {Ms(t0, t1), Ms(t2, t3)};
}

// --- the proxy model ---------------------------------------------------------------------

// The table as a model: column 1 as numbers, column 2 as texts; the other
// columns answer one shared text.
class TableModel : public QAbstractTableModel {
public:
    explicit TableModel(const Table& t)
    {
        numbers_.reserve(size_t(t.Rows()));
        words_.reserve(t.Rows());
        for (const auto& row : t.rows) {
            numbers_.push_back(Number(row[1]));
            words_.push_back(QString::fromStdString(row[2]));
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(numbers_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kCols; }
    QVariant data(const QModelIndex& i, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || !i.isValid()) return {};
        if (i.column() == 1) return numbers_[size_t(i.row())];
        if (i.column() == 2) return words_[i.row()];
        return filler_;
    }

private:
    std::vector<int> numbers_;
    QList<QString> words_;
    QString filler_ = QStringLiteral("x");
};

// The number condition as a proxy model user writes it.
class NumberProxy : public QSortFilterProxyModel {
public:
    void SetActive(bool on)
    {
        active_ = on;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        return !active_ || sourceModel()->index(row, 1, parent).data().toInt() > 500;
    }

private:
    bool active_ = false;
};

// The filter on and off on a proxy whose rows are mapped already (as a view
// over it has them): the proxy takes out and puts back the rows that change.
std::array<double, 2> ProxyLiveOnOff(QAbstractItemModel& model, int rows, bool text, int want)
{
    QSortFilterProxyModel plain;
    NumberProxy number;
    QSortFilterProxyModel& proxy = text ? plain : number;
    proxy.setSourceModel(&model);
    proxy.setFilterKeyColumn(2);
    proxy.setFilterCaseSensitivity(Qt::CaseSensitive);
    (void)proxy.rowCount();
    TrimHeap();
    const auto t0 = BenchClock::now();
    if (text)
        plain.setFilterFixedString(QStringLiteral("ab"));
    else
        number.SetActive(true);
    const int left = proxy.rowCount();
    const auto t1 = BenchClock::now();
    if (left != want) Fail("proxy: rows left after filter on");
    const auto t2 = BenchClock::now();
    if (text)
        plain.setFilterFixedString(QString());
    else
        number.SetActive(false);
    const int all = proxy.rowCount();
    const auto t3 = BenchClock::now();
    if (all != rows) Fail("proxy: rows after filter off");
    return {Ms(t0, t1), Ms(t2, t3)};
}

// The least a proxy does for the same: its mapping made once, with the
// filter set ("on") and without it ("off").
std::array<double, 2> ProxyFreshOnOff(QAbstractItemModel& model, int rows, bool text, int want)
{
    std::array<double, 2> ms{};
    for (int k : {0, 1}) {
        QSortFilterProxyModel plain;
        NumberProxy number;
        QSortFilterProxyModel& proxy = text ? plain : number;
        proxy.setFilterKeyColumn(2);
        proxy.setFilterCaseSensitivity(Qt::CaseSensitive);
        if (k == 0) {
            if (text)
                plain.setFilterFixedString(QStringLiteral("ab"));
            else
                number.SetActive(true);
        }
        TrimHeap();
        const auto t0 = BenchClock::now();
        proxy.setSourceModel(&model);
        const int n = proxy.rowCount();
        ms[size_t(k)] = Ms(t0, BenchClock::now());
        if (n != (k == 0 ? want : rows)) Fail("proxy: rows of a fresh mapping");
    }
    return ms;
}

// --- the plain loop ----------------------------------------------------------------------

// The row pointers parted into those kept (keep(r)) and those hidden with
// their indices ("on"), then merged back in row order ("off").
template <typename Keep>
std::array<double, 2> LoopPartMerge(const Table& t, Keep keep, int want)
{
    using Row = const std::vector<std::string>*;
    std::vector<Row> shown, all;
    std::vector<std::pair<int, Row>> hidden;
    shown.reserve(size_t(t.Rows()));
    hidden.reserve(size_t(t.Rows()));
    all.reserve(size_t(t.Rows()));
    TrimHeap();
    const auto t0 = BenchClock::now();
    for (int r = 0; r < t.Rows(); ++r) {
        const auto& row = t.rows[size_t(r)];
        if (keep(r))
            shown.push_back(&row);
        else
            hidden.emplace_back(r, &row);
    }
    const auto t1 = BenchClock::now();
    if (int(shown.size()) != want) Fail("loop: rows left after filter on");
    const auto t2 = BenchClock::now();
    size_t s = 0;
    for (const auto& [r, row] : hidden) {
        while (int(all.size()) < r) all.push_back(shown[s++]);
        all.push_back(row);
    }
    while (s < shown.size()) all.push_back(shown[s++]);
    const auto t3 = BenchClock::now();
    for (int r = 0; r < t.Rows(); ++r)
        if (all[size_t(r)] != &t.rows[size_t(r)]) Fail("loop: row order after filter off");
    return {Ms(t0, t1), Ms(t2, t3)};
}

std::array<double, 2> LoopOnOff(const Table& t, bool text, int want)
{
    return LoopPartMerge(
        t, [&](int r) { return text ? TextPasses(t.rows[size_t(r)]) : NumberPasses(t.rows[size_t(r)]); }, want);
}

// Rounds of the three sides, their order turned round every round; the
// medians of "on" and of "off" of each side.
std::vector<std::array<double, 2>> Rounds(int rounds, const std::vector<std::function<std::array<double, 2>()>>& sides)
{
    std::vector<std::vector<double>> on(sides.size()), off(sides.size());
    for (int round = 0; round < rounds; ++round)
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t s = round % 2 ? sides.size() - 1 - k : k;
            const auto m = sides[s]();
            on[s].push_back(m[0]);
            off[s].push_back(m[1]);
        }
    std::vector<std::array<double, 2>> medians;
    for (size_t s = 0; s < sides.size(); ++s) medians.push_back({Median(on[s]), Median(off[s])});
    return medians;
}

void OnOff(int rounds, int n)
{
    const Table t(n);
    TableModel model(t);
    TExStringGrid g;
    Fill(g, t);
    for (bool text : {true, false}) {
        int want = 0;
        for (const auto& row : t.rows) want += text ? TextPasses(row) : NumberPasses(row);
        const auto m = Rounds(rounds, {
            [&] { return GridOnOff(g, t, text, want); },
            [&] { return ProxyFreshOnOff(model, n, text, want); },
            [&] { return LoopOnOff(t, text, want); },
        });
        // The proxy that removes and puts back mapped rows one range at a
        // time takes far longer and leaves the heap in pieces: it runs after
        // the others, and not at a million rows (minutes).
        std::array<double, 2> live{0, 0};
        if (n <= 100000) live = Rounds(rounds, {[&] { return ProxyLiveOnOff(model, n, text, want); }})[0];
        const char* what = text ? "text \"ab\"" : "number >500";
        for (size_t k : {0, 1}) {
            const double grid = m[0][k];
            std::printf("%8d  %-12s %-4s %6.1f%% %9.2f %9.2f %7.2fx %9.2f %7.1fx", n, what, k ? "off" : "on",
                        100.0 * (n - want) / n, grid, m[1][k], grid / m[1][k], m[2][k], grid / m[2][k]);
            if (live[k] > 0)
                std::printf(" %9.2f %7.2fx\n", live[k], grid / live[k]);
            else
                std::printf(" %9s %8s\n", "-", "-");
        }
    }
}

// The narrowing search at n rows beside the proxy's fixed string.
void Narrow(int rounds, int n)
{
    const Table t(n);
    TableModel model(t);
    const std::string typed = "abcde";
    std::vector<int> wants;
    for (size_t k = 1; k <= typed.size(); ++k) {
        int want = 0;
        for (const auto& row : t.rows) want += row[2].find(typed.substr(0, k)) != std::string::npos;
        wants.push_back(want);
    }
    std::vector<std::vector<double>> grid(typed.size()), proxy(typed.size());
    for (int round = 0; round < rounds; ++round) {
        auto gridSide = [&] {
            TExStringGrid g;
            Fill(g, t);
            std::string text;
            for (size_t k = 0; k < typed.size(); ++k) {
                text += typed[k];
                const auto a = BenchClock::now();
                g.NarrowDown(text, 2);
                grid[k].push_back(Ms(a, BenchClock::now()));
                if (g.RowCount() - 1 != wants[k]) Fail("grid: rows left by the narrowing search");
            }
            g.NarrowDown("", 2);
            if (g.RowCount() - 1 != n) Fail("grid: rows after the narrowing search");
        };
        auto proxySide = [&] {
            QSortFilterProxyModel p;
            p.setSourceModel(&model);
            p.setFilterKeyColumn(2);
            p.setFilterCaseSensitivity(Qt::CaseInsensitive);
            (void)p.rowCount();
            std::string text;
            for (size_t k = 0; k < typed.size(); ++k) {
                text += typed[k];
                const auto a = BenchClock::now();
                p.setFilterFixedString(QString::fromStdString(text));
                const int left = p.rowCount();
                proxy[k].push_back(Ms(a, BenchClock::now()));
                if (left != wants[k]) Fail("proxy: rows left by the narrowing search");
            }
        };
        if (round % 2) {
            proxySide();
            gridSide();
        } else {
            gridSide();
            proxySide();
        }
    }
    std::string text;
    for (size_t k = 0; k < typed.size(); ++k) {
        text += typed[k];
        std::printf("%8d  NarrowDown \"%s\"%*s %8d %10.2f %10.2f %8.2fx\n", n, text.c_str(), int(6 - text.size()), "",
                    wants[k], Median(grid[k]), Median(proxy[k]), Median(grid[k]) / Median(proxy[k]));
    }
}

// Every row of the table back at its place in the grid (below its fixed row).
void CheckAllBack(const TExStringGrid& g, const Table& t, const char* what)
{
    if (g.RowCount() - 1 != t.Rows() || g.NumHiddenRows() != 0) Fail(what);
    for (int r = 0; r < t.Rows(); ++r)
        for (int c : {0, 2, kCols - 1})
            if (g.GetGridCell(c, r + 1) != t.rows[size_t(r)][size_t(c)]) Fail(what);
}

// Every tenth row hidden one by one, then shown again: all at once
// (UnHideRowsAll) or as one range (UnHideRows); the times of both steps.
std::array<double, 2> GridHideShow(TExStringGrid& g, const Table& t, const std::vector<int>& rows, bool all)
{
    TrimHeap();
    const auto t0 = BenchClock::now();
    for (int r : rows) g.HideRow(r);
    const auto t1 = BenchClock::now();
    if (g.NumHiddenRows() != int(rows.size())) Fail("grid: rows hidden one by one");
    const auto t2 = BenchClock::now();
    if (all)
        g.UnHideRowsAll();
    else
        g.UnHideRows(rows.front(), rows.back());
    const auto t3 = BenchClock::now();
    CheckAllBack(g, t, all ? "grid: rows after UnHideRowsAll" : "grid: rows after UnHideRows");
    return {Ms(t0, t1), Ms(t2, t3)};
}

// The same rows through the filter's path: one list, one level.
std::array<double, 2> GridListHideShow(TExStringGrid& g, const Table& t, const std::vector<int>& rows)
{
    TIntList list(0, 0);
    for (int r : rows) list.Add(r);
    TrimHeap();
    const auto t0 = BenchClock::now();
    g.HideRowList(list);
    const auto t1 = BenchClock::now();
    if (g.NumHiddenRows() != int(rows.size())) Fail("grid: rows hidden as a list");
    const auto t2 = BenchClock::now();
    g.UnHideRowList();
    const auto t3 = BenchClock::now();
    g.SetFilterLevel(g.FilterLevel() - 1);
    CheckAllBack(g, t, "grid: rows after UnHideRowList");
    return {Ms(t0, t1), Ms(t2, t3)};
}

void HideShow(int rounds, int n)
{
    const Table t(n);
    TExStringGrid g;
    Fill(g, t);
    std::vector<int> rows; // grid rows (the fixed row 0 above the table): table rows 0, 10, 20 ...
    for (int r = 1; r <= n; r += 10) rows.push_back(r);
    const auto m = Rounds(rounds, {
        [&] { return GridHideShow(g, t, rows, true); },
        [&] { return GridHideShow(g, t, rows, false); },
        [&] { return GridListHideShow(g, t, rows); },
        [&] { return LoopPartMerge(t, [](int r) { return r % 10 != 0; }, n - int(rows.size())); },
    });
    const char* names[] = {"HideRow, UnHideRowsAll", "HideRow, UnHideRows", "HideRowList, UnHideRowList",
                           "plain loop"};
    for (size_t s = 0; s < m.size(); ++s)
        std::printf("%8d %7d  %-28s %10.2f %10.2f %9.2fx %9.2fx\n", n, int(rows.size()), names[s], m[s][0],
                    m[s][1], m[s][1] / m[2][1], m[s][1] / m[3][1]);
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rounds = CountArg(argc, argv, 1, 7);
    const int largest = CountArg(argc, argv, 2, 1000000, 2);

    std::printf("filter on and off, %d columns, medians of %d rounds (ms; 1M rows: %d rounds)\n", kCols, rounds,
                std::max(1, rounds / 2));
    std::printf("%8s  %-12s %-4s %7s %9s %9s %8s %9s %8s %9s %8s\n", "rows", "condition", "", "hidden", "grid",
                "proxy", "ratio", "loop", "ratio", "mapped", "ratio");
    for (int n : {100000, 1000000}) {
        if (n > largest) break;
        OnOff(n >= 1000000 ? std::max(1, rounds / 2) : rounds, n);
    }

    std::printf("\nnarrowing search in column 2, medians of %d rounds (ms)\n", rounds);
    std::printf("%8s  %-18s %8s %10s %10s %9s\n", "rows", "step", "left", "grid", "proxy", "ratio");
    Narrow(rounds, std::min(largest, 100000));

    std::printf("\nevery tenth row hidden and shown again, medians of %d rounds (ms; ratios of showing)\n", rounds);
    std::printf("%8s %7s  %-28s %10s %10s %10s %10s\n", "rows", "hidden", "side", "hide", "show", "/ list",
                "/ loop");
    HideShow(rounds, std::min(largest, 100000));
    return 0;
}

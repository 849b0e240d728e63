// Writing a grid of 10 columns of short texts as a new .xlsx workbook
// (SaveToXLS) beside two writers of the same cells as text cells, in the
// same run, at 10 000, 100 000 and 1 000 000 rows:
// - Python's xlsxwriter in its constant memory mode
//   (bench/anchors/xlsxwriter_save.py), the texts made before its clock;
// - the C library libxlsxwriter (libxlsxwriter-dev) in its constant memory
//   mode, from the texts held in a vector.
// Both anchors, like the grid, write every text as an inline string and
// deflate the parts at zlib's default level.
//
// For each size: medians of rounds whose sides take turns (each on a
// trimmed heap), the time per row, the ratios, and the growth of the
// grid's time per row from 10 000 rows divided by each anchor's. At the
// first size every file is read back with LoadFromXLS and compared cell by
// cell with the grid.
//
// Run: build/rel/bench/bench_grid_xlsx_save [rounds] [largest rows]

#include "GridSaveTable.h"
#include "SideBySide.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/services/Paths.h"

#ifdef ZEL_HAVE_LIBXLSXWRITER
#include <xlsxwriter.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef ZEL_BENCH_ANCHORS
#define ZEL_BENCH_ANCHORS "bench/anchors"
#endif

namespace {

double OursMs(TExStringGrid& g, const std::string& path)
{
    TrimHeap();
    const auto a = BenchClock::now();
    g.SaveToXLS(path, true);
    return Ms(a, BenchClock::now());
}

double PythonMs(const std::string& path, int rows)
{
    TrimHeap();
    const std::string cmd =
        "/usr/bin/python3 '" ZEL_BENCH_ANCHORS "/xlsxwriter_save.py' '" + path + "' " + std::to_string(rows);
    FILE* p = popen(cmd.c_str(), "r");
    double ms = -1;
    if (p && std::fscanf(p, "%lf", &ms) != 1) ms = -1;
    if (p) pclose(p);
    if (ms < 0) {
        // Without its anchor no ratio means anything.
        std::fprintf(stderr, "python3's xlsxwriter could not be timed (%s)\n", cmd.c_str());
        std::exit(1);
    }
    return ms;
}

#ifdef ZEL_HAVE_LIBXLSXWRITER
double LibxlsxwriterMs(const std::vector<std::string>& texts, int rows, const std::string& path, const std::string& dir)
{
    TrimHeap();
    const auto a = BenchClock::now();
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(dir.c_str());
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = wb ? workbook_add_worksheet(wb, "Sheet1") : nullptr;
    bool ok = ws != nullptr;
    for (int r = 0; ok && r < rows; ++r)
        for (int c = 0; ok && c < SaveTableCols; ++c)
            ok = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c),
                                        texts[std::size_t(r) * SaveTableCols + std::size_t(c)].c_str(),
                                        nullptr) == LXW_NO_ERROR;
    ok = wb && workbook_close(wb) == LXW_NO_ERROR && ok;
    if (!ok) {
        std::fprintf(stderr, "libxlsxwriter failed on %s\n", path.c_str());
        std::exit(1);
    }
    return Ms(a, BenchClock::now());
}
#endif

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rounds = CountArg(argc, argv, 1, 5);
    const int largest = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const std::string dir = BenchTempDir();
    const std::string ours = PathJoin(dir, "bench_grid_xlsx_save.xlsx"), py = PathJoin(dir, "bench_grid_xlsx_save_py.xlsx"),
                      lib = PathJoin(dir, "bench_grid_xlsx_save_lxw.xlsx");
#ifndef ZEL_HAVE_LIBXLSXWRITER
    std::printf("built without libxlsxwriter (libxlsxwriter-dev): its column stays empty\n");
#endif

    std::printf("SaveToXLS beside Python xlsxwriter and libxlsxwriter, %d columns of short texts, medians (ms)\n",
                SaveTableCols);
    std::printf("%8s %10s %9s %9s %9s %8s %8s %8s %8s %8s\n", "rows", "bytes", "grid", "python", "lxw", "us/row",
                "/python", "/lxw", "growth-p", "growth-l");
    double ours0 = 0, py0 = 0, lib0 = 0;
    for (int n : {10000, 100000, 1000000}) {
        if (n > largest) break;
        TExStringGrid g;
        FillSaveTable(g, n);
        std::vector<std::string> texts;
        texts.reserve(std::size_t(n) * SaveTableCols);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < SaveTableCols; ++c) texts.push_back(SaveTableCell(r, c));
        const int r = n >= 1000000 ? std::max(1, rounds / 2) : rounds;
        std::vector<std::function<double()>> sides = {
            [&] { return OursMs(g, ours); },
            [&] { return PythonMs(py, n); },
        };
#ifdef ZEL_HAVE_LIBXLSXWRITER
        sides.push_back([&] { return LibxlsxwriterMs(texts, n, lib, dir); });
#endif
        std::vector<double> m = SideBySide(r, sides);
        if (m.size() < 3) m.push_back(0);
        if (n == 10000) {
            ours0 = m[0];
            py0 = m[1];
            lib0 = m[2];
            const auto readsBack = [&](const std::string& file) {
                return ReadsBackTheSame(g, [&](TExStringGrid& b) { b.LoadFromXLS(file); });
            };
            bool same = readsBack(ours) && readsBack(py);
#ifdef ZEL_HAVE_LIBXLSXWRITER
            same = same && readsBack(lib);
#endif
            if (!same) {
                std::fprintf(stderr, "a workbook written does not read back to the grid's cells\n");
                return 1;
            }
        }
        const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
        std::printf("%8d %10lld %9.1f %9.1f %9.1f %8.2f %7.2fx %7.2fx %7.2fx %7.2fx\n", n, FileSize(ours), m[0], m[1],
                    m[2], m[0] * 1000 / n, ratio(m[0], m[1]), ratio(m[0], m[2]),
                    GrowthRatio(ours0, m[0], py0, m[1], 10000, n),
                    lib0 > 0 ? GrowthRatio(ours0, m[0], lib0, m[2], 10000, n) : 0.0);
        std::fflush(stdout);
    }
    DeleteFile(ours);
    DeleteFile(py);
    DeleteFile(lib);
    return 0;
}

// Files the grid writes load back: a grid of 1 000 000 records of 10 short
// texts under a header row (1 000 001 rows, the common layout) saved as CSV
// (SaveToCSV), XML (SaveToXML) and a workbook (SaveToXLS), each loaded into
// a new grid (LoadFromCSV, LoadFromXML, LoadFromXLS) and every cell of a
// sample of rows (the first 20, then every 997th, and the last) compared
// with what was saved. Prints each file's size, the milliseconds of the
// save and the load, and as the anchor the milliseconds a plain C++ loop
// takes to read the file's bytes in the same run (the least any load of it
// takes), with the load's ratio to it.
//
// Run: build/rel/bench/bench_grid_roundtrip [records]

#include "SideBySide.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/services/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Row 0 is the header row, the records follow.
std::string Cell(int r, int c)
{
    return r == 0 ? "name" + std::to_string(c) : "r" + std::to_string(r) + "c" + std::to_string(c);
}

// The file's bytes read in pieces of a megabyte, none kept.
double ReadBytesMs(const std::string& path)
{
    const auto a = BenchClock::now();
    std::vector<char> buf(std::size_t(1) << 20);
    long long total = 0;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), f)) total += static_cast<long long>(n);
        std::fclose(f);
    }
    const double ms = Ms(a, BenchClock::now());
    if (total != FileSize(path)) std::printf("read %lld of %lld bytes\n", total, FileSize(path));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int records = CountArg(argc, argv, 1, 1000000);
    const int rows = records + 1;
    const std::string dir = BenchTempDir();

    struct Format {
        const char* name;
        std::string path;
        std::function<void(TExStringGrid&, const std::string&)> save, load;
    };
    const std::vector<Format> formats = {
        {"CSV", PathJoin(dir, "bench_grid_roundtrip.csv"), [](TExStringGrid& g, const std::string& p) { g.SaveToCSV(p); },
         [](TExStringGrid& g, const std::string& p) { g.LoadFromCSV(p); }},
        {"XML", PathJoin(dir, "bench_grid_roundtrip.xml"),
         [](TExStringGrid& g, const std::string& p) { g.SaveToXML(p, "List", "Record"); },
         [](TExStringGrid& g, const std::string& p) { g.LoadFromXML(p); }},
        {"XLSX", PathJoin(dir, "bench_grid_roundtrip.xlsx"),
         [](TExStringGrid& g, const std::string& p) { g.SaveToXLS(p, true); },
         [](TExStringGrid& g, const std::string& p) { g.LoadFromXLS(p); }},
    };

    std::printf("%d records x 10 columns of short texts (\"r123c4\") under a header row, saved and loaded back\n",
                records);
    std::printf("%-5s %12s %10s %10s %14s %8s  %s\n", "", "bytes", "save ms", "load ms", "read bytes ms", "ratio",
                "cells");
    bool allSame = true;
    for (const Format& f : formats) {
        double save = 0;
        {
            TExStringGrid g;
            g.SetFixedRows(0);
            g.SetFixedCols(0);
            g.SetColCount(10);
            g.SetRowCount(rows);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < 10; ++c) g.SetCells(c, r, Cell(r, c));
            const auto a = BenchClock::now();
            f.save(g, f.path);
            save = Ms(a, BenchClock::now());
        }
        const double read = ReadBytesMs(f.path);
        TExStringGrid back;
        back.SetFixedRows(0);
        back.SetFixedCols(0);
        TrimHeap();
        const auto a = BenchClock::now();
        std::string failure;
        try {
            f.load(back, f.path);
        } catch (const Exception& e) {
            failure = e.Message();
        }
        const double load = Ms(a, BenchClock::now());
        // Every cell of the sample rows.
        int checked = 0, wrong = 0;
        if (failure.empty()) {
            if (back.RowCount() != rows || back.ColCount() != 10) {
                failure = "loaded " + std::to_string(back.ColCount()) + " x " + std::to_string(back.RowCount());
            } else {
                for (int r = 0; r < rows; r = r < 20 ? r + 1 : r + 997 < rows ? r + 997 : (r == rows - 1 ? rows : rows - 1)) {
                    for (int c = 0; c < 10; ++c) {
                        ++checked;
                        if (back.Cells(c, r) != Cell(r, c)) {
                            if (++wrong <= 3)
                                std::printf("  %s cell (%d, %d): \"%s\", saved \"%s\"\n", f.name, c, r, back.Cells(c, r).c_str(),
                                            Cell(r, c).c_str());
                        }
                    }
                }
            }
        }
        const bool same = failure.empty() && wrong == 0;
        allSame = allSame && same;
        std::printf("%-5s %12lld %10.1f %10.1f %14.1f %7.1fx  %s\n", f.name, FileSize(f.path), save, load, read, load / read,
                    same ? (std::to_string(checked) + " checked, all the same").c_str()
                         : (failure.empty() ? std::to_string(wrong) + " of " + std::to_string(checked) + " differ" : failure)
                               .c_str());
        std::fflush(stdout);
        DeleteFile(f.path);
    }
    return allSame ? 0 : 1;
}

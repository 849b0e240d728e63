// Writing a grid of 10 columns as a CSV file (SaveToCSV) and loading it
// (LoadFromCSV), beside Python's csv module and a plain C++ writer and
// reader on the same cells, in the same run.
//
// 1. 100 000 rows: SaveToCSV beside csv.writer (bench/anchors/
//    csv_module.py) and a std::string + fwrite writer; LoadFromCSV beside
//    csv.reader (every row kept) and a std::getline reader splitting at the
//    commas into rows of strings. Medians of rounds whose sides take
//    turns, and the ratios.
// 2. Growth: LoadFromCSV and the std::getline reader at 10 000, 100 000
//    and 1 000 000 rows (the most a grid takes); the growth of
//    LoadFromCSV's time per row from 10 000 rows divided by the plain
//    reader's.
// 3. A file of one line of 16 000 fields, whose load widens the grid
//    field by field, beside a file of the same fields one to a line; and
//    the std::getline reader on both.
// Each load starts on a trimmed heap (TrimHeap).
//
// Run: build/rel/bench/bench_grid_csv [rounds]

#include "SideBySide.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/services/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#ifndef ZEL_BENCH_ANCHORS
#define ZEL_BENCH_ANCHORS "bench/anchors"
#endif

namespace {

// Plain texts, numbers, and every tenth row a field CSV has to quote (the
// same cells as csv_module.py makes).
std::string Cell(int r, int c)
{
    if (c == 3 && r % 10 == 0) return "say \"" + std::to_string(r) + "\", then";
    if (c % 2) return std::to_string(r * 10 + c);
    return "r" + std::to_string(r) + "c" + std::to_string(c);
}

void Fill(TExStringGrid& g, int rows)
{
    g.SetColCount(10);
    g.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 10; ++c) g.SetCells(c, r, Cell(r, c));
}

double PlainWriteMs(int rows, const std::string& path)
{
    const auto a = BenchClock::now();
    std::string out;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 10; ++c) {
            if (c) out += ',';
            const std::string t = Cell(r, c);
            if (t.find_first_of(",\"\r\n") == std::string::npos) {
                out += t;
                continue;
            }
            out += '"';
            for (char ch : t) {
                if (ch == '"') out += '"';
                out += ch;
            }
            out += '"';
        }
        out += "\r\n";
    }
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
    }
    return Ms(a, BenchClock::now());
}

// Lines by std::getline, fields split at the commas, every row kept.
double PlainReadMs(const std::string& path, size_t& rowsRead)
{
    TrimHeap();
    const auto a = BenchClock::now();
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t p = line.find(','); p != std::string::npos; p = line.find(',', start)) {
            fields.emplace_back(line, start, p - start);
            start = p + 1;
        }
        fields.emplace_back(line, start);
        rows.push_back(std::move(fields));
    }
    rowsRead = rows.size();
    return Ms(a, BenchClock::now());
}

double PythonMs(const std::string& args)
{
    const std::string cmd = "python3 '" ZEL_BENCH_ANCHORS "/csv_module.py' " + args;
    FILE* p = popen(cmd.c_str(), "r");
    double ms = -1;
    if (p && std::fscanf(p, "%lf", &ms) != 1) ms = -1;
    if (p) pclose(p);
    if (ms < 0) {
        // Without its anchor no ratio means anything.
        std::fprintf(stderr, "python3's csv module could not be timed (%s)\n", cmd.c_str());
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rounds = CountArg(argc, argv, 1, 7);
    const std::string dir = BenchTempDir();
    const std::string ours = PathJoin(dir, "bench_grid_csv.csv"), py = PathJoin(dir, "bench_grid_csv_py.csv"),
                      plain = PathJoin(dir, "bench_grid_csv_plain.csv");

    // 1. 100 000 rows.
    {
        constexpr int Rows = 100000;
        TExStringGrid g;
        Fill(g, Rows);
        const std::vector<double> w = SideBySide(rounds, {
            [&] {
                const auto a = BenchClock::now();
                g.SaveToCSV(ours);
                return Ms(a, BenchClock::now());
            },
            [&] { return PythonMs("write '" + py + "' " + std::to_string(Rows)); },
            [&] { return PlainWriteMs(Rows, plain); },
        });
        int gridRows = 0;
        size_t plainRows = 0;
        const std::vector<double> r = SideBySide(rounds, {
            [&] {
                TExStringGrid back;
                TrimHeap();
                const auto a = BenchClock::now();
                back.LoadFromCSV(ours);
                const double ms = Ms(a, BenchClock::now());
                gridRows = back.RowCount();
                return ms;
            },
            [&] { return PythonMs("read '" + ours + "'"); },
            [&] { return PlainReadMs(ours, plainRows); },
        });
        std::printf("CSV of %d rows x 10 columns (%lld bytes), medians of %d rounds (ms)\n", Rows, FileSize(ours),
                    rounds);
        std::printf("%-6s %10s %12s %8s %12s %8s\n", "", "grid", "python csv", "ratio", "plain C++", "ratio");
        std::printf("%-6s %10.1f %12.1f %7.2fx %12.1f %7.2fx\n", "write", w[0], w[1], w[0] / w[1], w[2], w[0] / w[2]);
        std::printf("%-6s %10.1f %12.1f %7.2fx %12.1f %7.2fx   (%d and %zu rows read)\n", "load", r[0], r[1],
                    r[0] / r[1], r[2], r[0] / r[2], gridRows, plainRows);
        if (FileSize(ours) != FileSize(py)) std::printf("python's file differs in size: %lld bytes\n", FileSize(py));
    }

    // 2. Growth of LoadFromCSV against the std::getline reader.
    std::printf("\ngrowth: LoadFromCSV and the std::getline reader per row, medians (ms)\n");
    std::printf("%8s %10s %10s %10s %8s %14s\n", "rows", "bytes", "grid", "getline", "ratio", "growth ratio");
    double ours0 = 0, anchor0 = 0;
    for (int n : {10000, 100000, 1000000}) {
        PlainWriteMs(n, plain);
        const long long size = FileSize(plain);
        size_t plainRows = 0;
        const int r = n > 100000 ? std::max(1, rounds / 2) : rounds;
        const std::vector<double> m = SideBySide(r, {
            [&] {
                TExStringGrid back;
                TrimHeap();
                const auto a = BenchClock::now();
                back.LoadFromCSV(plain);
                return Ms(a, BenchClock::now());
            },
            [&] { return PlainReadMs(plain, plainRows); },
        });
        if (n == 10000) {
            ours0 = m[0];
            anchor0 = m[1];
        }
        std::printf("%8d %10lld %10.1f %10.1f %7.2fx %13.2fx\n", n, size, m[0], m[1], m[0] / m[1],
                    GrowthRatio(ours0, m[0], anchor0, m[1], 10000, n));
    }

    // 3. One wide line beside one field a line.
    {
        constexpr int Fields = 16000;
        const std::string wide = PathJoin(dir, "bench_grid_csv_wide.csv"), tall = PathJoin(dir, "bench_grid_csv_tall.csv");
        {
            std::ofstream w(wide, std::ios::binary), t(tall, std::ios::binary);
            for (int c = 0; c < Fields; ++c) {
                w << (c ? "," : "") << "f" << c;
                t << "f" << c << "\r\n";
            }
            w << "\r\n";
        }
        auto loadMs = [](const std::string& path) {
            TExStringGrid back;
            TrimHeap();
            const auto a = BenchClock::now();
            back.LoadFromCSV(path);
            return Ms(a, BenchClock::now());
        };
        size_t plainRows = 0;
        const std::vector<double> m = SideBySide(rounds, {
            [&] { return loadMs(wide); },
            [&] { return loadMs(tall); },
            [&] { return PlainReadMs(wide, plainRows); },
            [&] { return PlainReadMs(tall, plainRows); },
        });
        std::printf("\n%d fields on one line beside one a line, medians (ms)\n", Fields);
        std::printf("%-10s %10s %10s %8s\n", "", "one line", "a line", "ratio");
        std::printf("%-10s %10.2f %10.2f %7.2fx\n", "grid", m[0], m[1], m[0] / m[1]);
        std::printf("%-10s %10.2f %10.2f %7.2fx\n", "getline", m[2], m[3], m[2] / m[3]);
        DeleteFile(wide);
        DeleteFile(tall);
    }
    DeleteFile(ours);
    DeleteFile(py);
    DeleteFile(plain);
    return 0;
}

/*
 * Times TExStringGrid::LoadFromCSV on a generated CSV of n rows by ten columns, run reps times,
 * and prints the median in milliseconds and per row. The file is written once, and each repetition
 * times only the load into a fresh grid, after TrimHeap.
 */
#include "SideBySide.h"
#include "widgets/ExStringGrid.h"
#include "platform/Application.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
// Odd columns hold r*10+c and even ones a label, e.g. row 3 gives "31" at column 1 and "r3c2" at
// column 2.
static std::string Cell(int r, int c) { return c % 2 ? std::to_string(r * 10 + c) : "r" + std::to_string(r) + "c" + std::to_string(c); }
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application_Initialize(argc, argv);
    // The row count comes first and the repetition count second.
    const int n = std::atoi(argv[1]);
    const int reps = std::atoi(argv[2]);
    std::string out;
    for (int r = 0; r < n; ++r) { for (int c = 0; c < 10; ++c) { if (c) out += ','; out += Cell(r, c);} out += "\r\n"; }
    const std::string path = "/tmp/store-scratch.csv";
    FILE* f = std::fopen(path.c_str(), "wb"); std::fwrite(out.data(), 1, out.size(), f); std::fclose(f);
    std::vector<double> ms;
    for (int k = 0; k < reps; ++k) {
        TExStringGrid g;
        TrimHeap();
        const auto a = BenchClock::now();
        g.LoadFromCSV(path);
        ms.push_back(Ms(a, BenchClock::now()));
    }
    // Per-row time is ms*1e6/n, e.g. a 5 ms median over 100000 rows gives 50 ns/row.
    std::printf("n=%d median %.2f ms, %.1f ns/row\n", n, Median(ms), Median(ms) * 1e6 / n);
}

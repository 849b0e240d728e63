// Writing a grid of 100 000 rows and 10 columns as a CSV file and loading
// that file into a grid; prints the milliseconds of each step (best of
// five runs), and as the peer figure the milliseconds Python's csv module
// takes to read the same file in the same run (best of five).
//
// Run: build/rel/bench/bench_grid_csv [rows]

#include "BestMs.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application_Initialize(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    TExStringGrid g;
    g.SetColCount(10);
    g.SetRowCount(rows);
    // Plain texts, numbers, and every tenth row a field CSV has to quote.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 10; ++c)
            g.SetCells(c, r, c == 3 && r % 10 == 0 ? "say \"" + std::to_string(r) + "\", then" :
                             c % 2 ? std::to_string(r * 10 + c) : "r" + std::to_string(r) + "c" + std::to_string(c));

    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = tmp && *tmp ? tmp : "/tmp";
    const std::string csv = PathJoin(dir, "bench_grid_csv.csv"), py = PathJoin(dir, "bench_grid_csv.py");
    TExStringGrid back;
    const double write = BestMs([&] { g.SaveToCSV(csv); });
    const double read = BestMs([&] { back.LoadFromCSV(csv); });
    std::printf("%d x 10 cells\n", rows);
    std::printf("SaveToCSV   %8.2f ms\n", write);
    std::printf("LoadFromCSV %8.2f ms (%d rows read)\n", read, back.RowCount());
    std::fflush(stdout);

    if (FILE* f = std::fopen(py.c_str(), "w")) {
        std::fputs("import csv, sys, time\n"
                   "best = 1e300\n"
                   "for i in range(5):\n"
                   "    a = time.perf_counter()\n"
                   "    with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                   "        n = sum(1 for row in csv.reader(f))\n"
                   "    best = min(best, (time.perf_counter() - a) * 1000)\n"
                   "print('python csv  %8.2f ms (%d rows read)' % (best, n))\n",
                   f);
        std::fclose(f);
        const int status = std::system(("python3 '" + py + "' '" + csv + "'").c_str());
        if (status != 0) std::printf("python3 failed (%d)\n", status);
    }
    DeleteFile(csv);
    DeleteFile(py);
    return 0;
}

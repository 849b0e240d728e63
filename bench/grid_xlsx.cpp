// Loading a sheet of 50 000 rows and 10 columns, written by Python's
// openpyxl, into a grid with LoadFromXLSSheet; prints the milliseconds
// (best of five runs), and as the peer figure the milliseconds openpyxl
// takes to read the same file's cells in the same run (best of three).
//
// Run: build/rel/bench/bench_grid_xlsx [rows]

#include "BestMs.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/services/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool RunPython(const std::string& dir, const std::string& name, const char* script, const std::string& args)
{
    const std::string py = PathJoin(dir, name);
    FILE* f = std::fopen(py.c_str(), "w");
    if (!f) return false;
    std::fputs(script, f);
    std::fclose(f);
    const int status = std::system(("/usr/bin/python3 '" + py + "' " + args).c_str());
    DeleteFile(py);
    if (status != 0) std::printf("python3 failed (%d)\n", status);
    return status == 0;
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 50000;
    const std::string dir = BenchTempDir();
    const std::string xlsx = PathJoin(dir, "bench_grid_xlsx.xlsx");

    // Texts, whole numbers and fractions, as a sheet of data holds them.
    if (!RunPython(dir, "bench_grid_xlsx_write.py",
                   "import sys, openpyxl\n"
                   "wb = openpyxl.Workbook(write_only=True)\n"
                   "ws = wb.create_sheet('Data')\n"
                   "for r in range(int(sys.argv[2])):\n"
                   "    ws.append([('r%dc%d' % (r, c)) if c % 3 == 0 else (r * 10 + c if c % 3 == 1 else r + c / 4)\n"
                   "               for c in range(10)])\n"
                   "wb.save(sys.argv[1])\n",
                   "'" + xlsx + "' " + std::to_string(rows)))
        return 1;

    TExStringGrid g;
    const double load = BestMs([&] { g.LoadFromXLSSheet(xlsx, "Data"); });
    std::printf("%d x 10 cells\n", rows);
    std::printf("LoadFromXLSSheet %9.2f ms (%d rows, %d columns)\n", load, g.RowCount(), g.ColCount());
    std::fflush(stdout);

    RunPython(dir, "bench_grid_xlsx_read.py",
              "import sys, time, openpyxl\n"
              "best = 1e300\n"
              "for i in range(3):\n"
              "    a = time.perf_counter()\n"
              "    ws = openpyxl.load_workbook(sys.argv[1])['Data']\n"
              "    n = sum(1 for row in ws.iter_rows(values_only=True))\n"
              "    best = min(best, (time.perf_counter() - a) * 1000)\n"
              "print('openpyxl read    %9.2f ms (%d rows)' % (best, n))\n",
              "'" + xlsx + "'");
    DeleteFile(xlsx);
    return 0;
}

// Writing and reading a grid of 1000 rows and 20 columns of short texts as
// a bin file (binary cell stream) and as a grid text file; prints the
// milliseconds of each step (best of five runs) and the file sizes.
//
// Run: build/rel/bench/bench_grid_files [rows]

#include "BestMs.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/services/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000;
    TExStringGrid g;
    g.SetColCount(20);
    g.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 20; ++c) g.SetCells(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));

    const std::string dir = BenchTempDir();
    const std::string bin = PathJoin(dir, "bench_grid_files.bin"), txt = PathJoin(dir, "bench_grid_files.txt");
    TExStringGrid back;
    const double binWrite = BestMs([&] { g.SaveToBinFile(bin); });
    const double binRead = BestMs([&] { back.LoadFromBinFile(bin); });
    const double txtWrite = BestMs([&] { g.SaveToFile(txt); });
    const double txtRead = BestMs([&] { back.LoadFromFile(txt); });
    std::printf("%d x 20 cells\n", rows);
    std::printf("bin file:  write %8.2f ms, read %8.2f ms, %lld bytes\n", binWrite, binRead, FileSize(bin));
    std::printf("text file: write %8.2f ms, read %8.2f ms, %lld bytes\n", txtWrite, txtRead, FileSize(txt));
    DeleteFile(bin);
    DeleteFile(txt);
    return 0;
}

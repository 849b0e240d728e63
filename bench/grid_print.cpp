// Printing a 5000-row x 10-column grid to a PDF file: page count pass and
// print pass, as Print runs them. Reports the seconds and pages per second.
//
// Run: build/rel/bench/bench_grid_print

#include "BestMs.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/Printers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    constexpr int Rows = 5000, Columns = 10;
    TExStringGrid g;
    g.SetColCount(Columns);
    g.SetRowCount(Rows + 1);
    for (int c = 0; c < Columns; ++c) g.SetCells(c, 0, "Column " + std::to_string(c));
    for (int r = 1; r <= Rows; ++r)
        for (int c = 0; c < Columns; ++c) g.SetCells(c, r, std::to_string(r * 37 + c * 1013));
    g.PrintSettings().PageNr = ppBottomCenter;
    g.PrintSettings().RepeatFixedRows = true;
    const std::string file = (std::filesystem::temp_directory_path() / "bench_grid_print.pdf").string();
    Printer().SetOutputFileName(file);
    const auto t0 = BenchClock::now();
    g.Print();
    const double s = Ms(t0, BenchClock::now()) / 1000;
    const int pages = g.PrintNrOfPages();
    std::printf("grid print %d x %d to PDF: %.2f s, %d pages, %.1f pages/s, %lld bytes\n", Rows, Columns, s, pages,
                pages / s, static_cast<long long>(std::filesystem::file_size(file)));
    std::filesystem::remove(file);
    return 0;
}

// Loading a workbook (LoadFromXLS) beside this system's own LoadFromCSV of
// the same cells, in the same run, at 100 000 and 1 000 000 rows of 10
// columns; and how soon a sheet larger than a grid takes is refused.
//
// 1. The cells are texts, whole numbers and every tenth row a text with
//    quotes and a comma (those of bench_grid_csv). The CSV file is the
//    grid's own (SaveToCSV); the workbook is written by Python's
//    xlsxwriter (texts as shared strings, numbers as numbers), or by
//    openpyxl where xlsxwriter is missing: the run says which. Medians of
//    rounds whose sides take turns, each load on a trimmed heap; the ratio
//    LoadFromXLS / LoadFromCSV. Every cell of a sample of rows is checked
//    to be the same in both grids.
// 2. Refusals: a small workbook whose sheet claims a used range of
//    1 048 576 rows x 26 columns, and sheets (no dimension) whose first row
//    is 17 columns wide, then one number a row, to 1 000 000 and to
//    2 000 000 rows: their used range passes the most cells a load fills
//    at row 986 896. The milliseconds to the refusal, and the ratio of the
//    longer sheet's to the shorter one's, its anchor: about 1 when nothing
//    past the limit is read.
//
// Run: build/rel/bench/bench_grid_xlsx_load [rounds] [largest rows]

#include "SideBySide.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/services/Paths.h"
#include "support/XlsxFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The cells of bench_grid_csv.
std::string Cell(int r, int c)
{
    if (c == 3 && r % 10 == 0) return "say \"" + std::to_string(r) + "\", then";
    if (c % 2) return std::to_string(r * 10 + c);
    return "r" + std::to_string(r) + "c" + std::to_string(c);
}

const char* const WriteWorkbook = R"(import sys
path, rows = sys.argv[1], int(sys.argv[2])
def cell(r, c):
    if c == 3 and r % 10 == 0: return 'say "%d", then' % r
    if c % 2: return r * 10 + c
    return 'r%dc%d' % (r, c)
try:
    import xlsxwriter
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet('Data')
    for r in range(rows):
        for c in range(10):
            v = cell(r, c)
            if isinstance(v, int): ws.write_number(r, c, v)
            else: ws.write_string(r, c, v)
    wb.close()
    print('xlsxwriter')
except ImportError:
    import openpyxl
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet('Data')
    for r in range(rows): ws.append([cell(r, c) for c in range(10)])
    wb.save(path)
    print('openpyxl')
)";

// Runs the script; the writer it names ("" when it failed).
std::string Python(const std::string& dir, const std::string& args)
{
    const std::string py = PathJoin(dir, "bench_grid_xlsx_load.py");
    if (FILE* f = std::fopen(py.c_str(), "w")) {
        std::fputs(WriteWorkbook, f);
        std::fclose(f);
    }
    std::string out;
    if (FILE* p = popen(("/usr/bin/python3 '" + py + "' " + args).c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        if (pclose(p) != 0) out.clear();
    }
    DeleteFile(py);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string NumberRows(int n, int from = 1)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(n) * 40);
    for (int r = from; r <= n; ++r) {
        const std::string k = std::to_string(r);
        s += "<row r=\"" + k + "\"><c r=\"A" + k + "\"><v>" + k + "</v></c></row>";
    }
    return s;
}

double LoadMs(TExStringGrid& g, const std::string& path, bool xlsx)
{
    TrimHeap();
    const auto a = BenchClock::now();
    if (xlsx)
        g.LoadFromXLS(path);
    else
        g.LoadFromCSV(path);
    return Ms(a, BenchClock::now());
}

// Milliseconds to the refusal of the file (the message printed).
double RefusalMs(const std::string& path)
{
    TExStringGrid g;
    TrimHeap();
    const auto a = BenchClock::now();
    std::string message = "(not refused)";
    try {
        g.LoadFromXLS(path);
    } catch (const Exception& e) {
        message = e.Message();
    }
    const double ms = Ms(a, BenchClock::now());
    std::printf("    %s\n", message.substr(0, message.find(" of sheet")).c_str());
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rounds = CountArg(argc, argv, 1, 5);
    const int largest = CountArg(argc, argv, 2, 1000000, 1000);
    const std::string dir = BenchTempDir();
    const std::string csv = PathJoin(dir, "bench_grid_xlsx_load.csv"), xlsx = PathJoin(dir, "bench_grid_xlsx_load.xlsx");

    std::printf("%8s %12s %12s %12s %12s %8s\n", "rows", "csv bytes", "xlsx bytes", "LoadFromXLS", "LoadFromCSV",
                "ratio");
    for (int rows : {100000, 1000000}) {
        if (rows > largest) break;
        {
            TExStringGrid g;
            g.SetFixedRows(0);
            g.SetFixedCols(0);
            g.SetColCount(10);
            g.SetRowCount(rows);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < 10; ++c) g.SetCells(c, r, Cell(r, c));
            g.SaveToCSV(csv);
        }
        const std::string writer = Python(dir, "'" + xlsx + "' " + std::to_string(rows));
        if (writer.empty()) {
            std::fprintf(stderr, "python3 could not write the workbook\n");
            return 1;
        }
        // The two grids hold the same cells.
        {
            TExStringGrid a, b;
            a.LoadFromXLS(xlsx);
            b.LoadFromCSV(csv);
            if (a.RowCount() != rows || b.RowCount() != rows || a.ColCount() != 10 || b.ColCount() != 10) {
                std::printf("sizes differ: xlsx %d x %d, csv %d x %d\n", a.ColCount(), a.RowCount(), b.ColCount(),
                            b.RowCount());
                return 1;
            }
            for (int r = 0; r < rows; r += r < 20 ? 1 : 997)
                for (int c = 0; c < 10; ++c)
                    if (a.Cells(c, r) != Cell(r, c) || b.Cells(c, r) != Cell(r, c)) {
                        std::printf("cell (%d, %d): xlsx \"%s\", csv \"%s\", written \"%s\"\n", c, r, a.Cells(c, r).c_str(),
                                    b.Cells(c, r).c_str(), Cell(r, c).c_str());
                        return 1;
                    }
        }
        const int n = rows > 100000 ? std::max(1, (rounds + 1) / 2) : rounds;
        const std::vector<double> m = SideBySide(n, {
            [&] {
                TExStringGrid g;
                return LoadMs(g, xlsx, true);
            },
            [&] {
                TExStringGrid g;
                return LoadMs(g, csv, false);
            },
        });
        std::printf("%8d %12lld %12lld %12.1f %12.1f %7.2fx   (workbook by %s, medians of %d)\n", rows, FileSize(csv),
                    FileSize(xlsx), m[0], m[1], m[0] / m[1], writer.c_str(), n);
        std::fflush(stdout);
    }

    // 2. Refusals.
    std::printf("\nrefusals (ms)\n");
    const std::string big = PathJoin(dir, "bench_grid_xlsx_refused.xlsx");
    WriteXlsx(big, "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "A1:Z1048576");
    std::printf("  claims 1048576 x 26     %9.1f\n", RefusalMs(big));
    // A first row 17 columns wide: the used range passes the most cells a
    // load fills at row 986 896.
    std::string wide = "<row r=\"1\">";
    for (int c = 0; c < 17; ++c) wide += std::string("<c r=\"") + static_cast<char>('A' + c) + "1\"><v>1</v></c>";
    wide += "</row>";
    WriteXlsx(big, wide + NumberRows(1000000, 2));
    const double first = RefusalMs(big);
    std::printf("  holds 1000000 x 17      %9.1f   (refused at the first row past the limit)\n", first);
    WriteXlsx(big, wide + NumberRows(2000000, 2));
    const double more = RefusalMs(big);
    std::printf("  holds 2000000 x 17      %9.1f   (ratio %.2f to the shorter sheet: a million rows more after the limit)\n",
                more, first > 0 ? more / first : 0.0);
    DeleteFile(big);
    DeleteFile(csv);
    DeleteFile(xlsx);
    return 0;
}

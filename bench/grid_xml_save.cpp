// Writing a grid of 10 columns of short texts as the grid's XML list of
// records (SaveToXML) beside QXmlStreamWriter writing the same records
// (the same texts held as QStrings, the same element names) into a
// QSaveFile, in the same run, at 10 000, 100 000 and 1 000 000 rows.
//
// For each size: medians of rounds whose sides take turns (each on a
// trimmed heap), the time per row, the ratio, and the growth of each
// side's time per row from 10 000 rows divided by the anchor's. Both files
// are read back with LoadFromXML at the first size and compared cell by
// cell with the grid (the anchor writes the escapes of plain XML, which
// this format reads the same for these texts).
//
// Then a wide sparse grid: 1 000 rows x 16 000 columns holding 4 cells a
// row (columns 0, 1, one far column, the last) saved beside the same cells
// in a grid of 4 columns, in the same run: medians, the ratio, and the
// wide file read back to the grid's cells.
//
// Run: build/rel/bench/bench_grid_xml_save [rounds] [largest rows]

#include "GridSaveTable.h"
#include "SideBySide.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/services/Paths.h"

#include <QSaveFile>
#include <QString>
#include <QXmlStreamWriter>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The grid's defaults save the whole grid from cell (0, 0); so does the
// anchor.
double OursMs(TExStringGrid& g, const std::string& path)
{
    TrimHeap();
    const auto a = BenchClock::now();
    g.SaveToXML(path, "List", "Record");
    return Ms(a, BenchClock::now());
}

double AnchorMs(const std::vector<QString>& texts, int rows, const std::string& path)
{
    TrimHeap();
    const auto a = BenchClock::now();
    QSaveFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    QXmlStreamWriter w(&f);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("List"));
    const QString record = QStringLiteral("Record");
    QString fields[SaveTableCols];
    for (int c = 0; c < SaveTableCols; ++c) fields[c] = QStringLiteral("FIELD") + QString::number(c);
    for (int r = 0; r < rows; ++r) {
        w.writeStartElement(record);
        for (int c = 0; c < SaveTableCols; ++c)
            w.writeTextElement(fields[c], texts[std::size_t(r) * SaveTableCols + std::size_t(c)]);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    if (w.hasError() || !f.commit()) {
        std::fprintf(stderr, "QXmlStreamWriter failed on %s\n", path.c_str());
        std::exit(1);
    }
    return Ms(a, BenchClock::now());
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rounds = CountArg(argc, argv, 1, 7);
    const int largest = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const std::string dir = BenchTempDir();
    const std::string ours = PathJoin(dir, "bench_grid_xml_save.xml"), anchor = PathJoin(dir, "bench_grid_xml_save_qt.xml");

    std::printf("SaveToXML beside QXmlStreamWriter, %d columns of short texts, medians (ms; us a row)\n",
                SaveTableCols);
    std::printf("%8s %11s %11s %9s %9s %8s %8s\n", "rows", "bytes", "grid", "Qt", "grid/row", "ratio", "growth");
    double ours0 = 0, anchor0 = 0;
    for (int n : {10000, 100000, 1000000}) {
        if (n > largest) break;
        TExStringGrid g;
        FillSaveTable(g, n);
        std::vector<QString> texts;
        texts.reserve(std::size_t(n) * SaveTableCols);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < SaveTableCols; ++c) texts.push_back(QString::fromStdString(SaveTableCell(r, c)));
        const int r = n >= 1000000 ? std::max(1, rounds / 2) : rounds;
        const std::vector<double> m = SideBySide(r, {
            [&] { return OursMs(g, ours); },
            [&] { return AnchorMs(texts, n, anchor); },
        });
        if (n == 10000) {
            ours0 = m[0];
            anchor0 = m[1];
            const auto readsBack = [&](const std::string& file) {
                return ReadsBackTheSame(g, [&](TExStringGrid& b) { b.LoadFromXML(file); });
            };
            if (!readsBack(ours) || !readsBack(anchor)) {
                std::fprintf(stderr, "a file written does not read back to the grid's cells\n");
                return 1;
            }
        }
        std::printf("%8d %11lld %11.1f %9.1f %9.2f %7.2fx %7.2fx\n", n, FileSize(ours), m[0], m[1], m[0] * 1000 / n,
                    m[0] / m[1], GrowthRatio(ours0, m[0], anchor0, m[1], 10000, n));
        std::fflush(stdout);
    }

    // A wide sparse grid beside the same cells in 4 columns.
    constexpr int WideRows = 1000, WideCols = 16000;
    const auto fillSparse = [&](TExStringGrid& g, int Cols) {
        g.SetColCount(Cols);
        g.SetRowCount(WideRows);
        for (int r = 0; r < WideRows; ++r) {
            g.SetCells(0, r, SaveTableCell(r, 0));
            g.SetCells(1, r, SaveTableCell(r, 3));
            g.SetCells(Cols == 4 ? 2 : 2 + (r * 7919) % (Cols - 3), r, SaveTableCell(r, 2));
            g.SetCells(Cols - 1, r, SaveTableCell(r, 1));
        }
    };
    TExStringGrid wide, narrow;
    fillSparse(wide, WideCols);
    fillSparse(narrow, 4);
    const std::vector<double> m = SideBySide(rounds, {
        [&] { return OursMs(wide, ours); },
        [&] { return OursMs(narrow, anchor); },
    });
    std::printf("\nSaveToXML of %d x %d holding 4 cells a row beside the same cells in 4 columns, medians (ms)\n",
                WideRows, WideCols);
    std::printf("%11s %11s %11s %11s %8s\n", "bytes wide", "bytes 4", "wide", "4 columns", "ratio");
    std::printf("%11lld %11lld %11.2f %11.2f %7.2fx\n", FileSize(ours), FileSize(anchor), m[0], m[1], m[0] / m[1]);
    if (!ReadsBackTheSame(wide, [&](TExStringGrid& b) { b.LoadFromXML(ours); })) {
        std::fprintf(stderr, "the wide file does not read back to the grid's cells\n");
        return 1;
    }
    DeleteFile(ours);
    DeleteFile(anchor);
    return 0;
}

// Copying a block of 10 000 rows and 10 columns of short texts to the
// clipboard and pasting it into a second grid.
//
// As text: CopySelectionToClipboard and PasteSelectionFromClipboard beside
// QTableWidget on the same texts (its items joined as TAB-separated lines
// into QClipboard; QClipboard's text split into new items of a second
// table), in the same run: medians of rounds whose sides take turns, and
// the ratios. Then the grid's own cell format (no anchor).
//
// Run: build/rel/bench/bench_grid_clipboard [rows] [rounds]

#include "SideBySide.h"

#include "widgets/ExStringGrid.h"
#include "widgets/GridSettings.h"

#include "platform/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int Cols = 10;

std::string Cell(int r, int c) { return "r" + std::to_string(r) + "c" + std::to_string(c); }

double QtCopyMs(QTableWidget& t)
{
    const auto a = BenchClock::now();
    QString s;
    for (int r = 0; r < t.rowCount(); ++r) {
        for (int c = 0; c < t.columnCount(); ++c) {
            if (c) s += QLatin1Char('\t');
            if (const QTableWidgetItem* item = t.item(r, c)) s += item->text();
        }
        s += QLatin1String("\r\n");
    }
    QApplication::clipboard()->setText(s);
    return Ms(a, BenchClock::now());
}

double QtPasteMs(QTableWidget& t)
{
    const auto a = BenchClock::now();
    const QString s = QApplication::clipboard()->text();
    const QStringList lines = s.split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
    for (int r = 0; r < lines.size() && r < t.rowCount(); ++r) {
        const QStringList fields = lines[r].split(QLatin1Char('\t'));
        for (int c = 0; c < fields.size() && c < t.columnCount(); ++c) t.setItem(r, c, new QTableWidgetItem(fields[c]));
    }
    return Ms(a, BenchClock::now());
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rows = CountArg(argc, argv, 1, 10000);
    const int rounds = CountArg(argc, argv, 2, 9);
    TExStringGrid g, back;
    for (TExStringGrid* x : {&g, &back}) {
        x->SetColCount(Cols + 1);
        x->SetRowCount(rows + 1);
        x->SetOptions(x->Options() + goEditing + goRangeSelect);
    }
    QTableWidget qt(rows, Cols), qtBack(rows, Cols);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= Cols; ++c) {
            g.SetCells(c, r, Cell(r, c));
            qt.setItem(r - 1, c - 1, new QTableWidgetItem(QString::fromStdString(Cell(r, c))));
        }
    g.SetSelection(TGridRect{1, 1, Cols, rows});
    back.SetSelection(TGridRect{1, 1, 1, 1});

    // Each copy side leaves its own text on the clipboard for its paste.
    const std::vector<double> copy = SideBySide(rounds, {
        [&] {
            const auto a = BenchClock::now();
            g.CopySelectionToClipboard();
            return Ms(a, BenchClock::now());
        },
        [&] { return QtCopyMs(qt); },
    });
    const std::vector<double> paste = SideBySide(rounds, {
        [&] {
            g.CopySelectionToClipboard();
            for (int r = 1; r <= rows; ++r) back.SetCells(Cols, r, "");
            const auto a = BenchClock::now();
            back.PasteSelectionFromClipboard();
            return Ms(a, BenchClock::now());
        },
        [&] {
            QtCopyMs(qt);
            qtBack.clearContents();
            return QtPasteMs(qtBack);
        },
    });
    const bool same = back.Cells(Cols, rows) == g.Cells(Cols, rows) && back.Cells(1, 1) == g.Cells(1, 1);
    const bool qtSame = qtBack.item(rows - 1, Cols - 1) && qtBack.item(rows - 1, Cols - 1)->text() ==
                                                              qt.item(rows - 1, Cols - 1)->text();
    std::printf("clipboard as text, %d x %d cells, medians of %d rounds (ms)\n", rows, Cols, rounds);
    std::printf("%-6s %10s %13s %8s\n", "", "grid", "QTableWidget", "ratio");
    std::printf("%-6s %10.1f %13.1f %7.2fx\n", "copy", copy[0], copy[1], copy[0] / copy[1]);
    std::printf("%-6s %10.1f %13.1f %7.2fx%s\n", "paste", paste[0], paste[1], paste[0] / paste[1],
                same && qtSame ? "" : "   (a paste differs!)");

    // The grid's own cell format.
    g.Navigation().AllowFmtClipboard = true;
    back.Navigation().AllowFmtClipboard = true;
    const std::vector<double> fmt = SideBySide(rounds, {
        [&] {
            const auto a = BenchClock::now();
            g.CopySelectionToClipboard();
            const double c = Ms(a, BenchClock::now());
            return c;
        },
        [&] {
            const auto a = BenchClock::now();
            back.PasteSelectionFromClipboard();
            return Ms(a, BenchClock::now());
        },
    });
    std::printf("cell format: copy %.1f ms, paste %.1f ms\n", fmt[0], fmt[1]);
    return 0;
}

// The frame of one wheel notch over a grid of 100 000 rows x 10 columns
// beside QTableView over a model of the same texts, in the same run.
//
// Both windows are 900 x 600, shown, with a header row and a column of row
// numbers, the same row height and column width; both views stand in the
// middle of the rows. A notch is a QWheelEvent sent where the window system
// sends it (the grid's through the platform's input path, as the tests
// drive it; QTableView's to its viewport), and its frame lasts until the
// event loop has painted what the notch changed (one paint a notch on both
// sides; the program counts the paints and prints them). The grid keeps
// its wheel rule (the current row moves by the wheel lines and the view
// follows it); QTableView scrolls by the same lines. Then the same for
// Page Down (a key down and up), the frame of a whole new page.
//
// The sides take turns in rounds of Notches notches; each frame is timed
// on its own and the medians of all frames of a side are compared.
//
// Run: build/rel/bench/bench_grid_wheel [rounds]

#include "BestMs.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/KeyCodes.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 100000;
constexpr int Cols = 10;
constexpr int Width = 900;
constexpr int Height = 600;
constexpr int Notches = 20;

std::string Cell(int r, int c)
{
    return c % 2 ? std::to_string(r * 10 + c) : "plant/line" + std::to_string(r % 7) + "/value" + std::to_string(r);
}

// The texts as a table model holds them: one QString a cell, made once.
class TextModel : public QAbstractTableModel {
public:
    explicit TextModel(const std::vector<std::string>& texts)
    {
        cells_.reserve(texts.size());
        for (const std::string& t : texts) cells_.push_back(QString::fromStdString(t));
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Cols; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        return cells_[size_t(i.row()) * Cols + size_t(i.column())];
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        return o == Qt::Horizontal ? QString("Column %1").arg(section + 1) : QString::number(section + 1);
    }

private:
    std::vector<QString> cells_;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Runs the event loop until what is pending has been delivered and painted.
void Settle() { QApplication::processEvents(); }

double Timed(const std::function<void()>& input)
{
    const double a = NowMs();
    input();
    Settle();
    return NowMs() - a;
}

struct Side {
    const char* name;
    std::function<void()> notch;
    std::function<void()> pageDown;
    std::function<void()> toMiddle;
    PaintCounter* counter;
    std::vector<double> wheelMs, pageMs;
    int wheelPaints = 0, pagePaints = 0;
};

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const int rounds = CountArg(argc, argv, 1, 25);

    std::vector<std::string> texts;
    texts.reserve(size_t(Rows) * Cols);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) texts.push_back(Cell(r, c));

    // The grid: a header row and a fixed column of row numbers, on a form.
    TForm form;
    form.SetClientSize(Width, Height);
    auto* grid = new TExStringGrid(&form);
    grid->SetBounds(0, 0, Width, Height);
    grid->SetColCount(Cols + 1);
    grid->SetRowCount(Rows + 1);
    for (int c = 0; c < Cols; ++c) grid->SetCells(c + 1, 0, "Column " + std::to_string(c + 1));
    for (int r = 0; r < Rows; ++r) {
        grid->SetCells(0, r + 1, std::to_string(r + 1));
        for (int c = 0; c < Cols; ++c) grid->SetCells(c + 1, r + 1, texts[size_t(r) * Cols + size_t(c)]);
    }
    form.ShowForm();
    ActivateWindowOf(form);
    grid->SetFocus();
    Settle();

    // QTableView over the same texts, with the grid's row and column sizes.
    TextModel model(texts);
    QTableView table;
    table.setModel(&model);
    table.resize(Width, Height);
    table.verticalHeader()->setMinimumSectionSize(1);
    table.verticalHeader()->setDefaultSectionSize(grid->DefaultRowHeight() + grid->GridLineWidth());
    table.horizontalHeader()->setDefaultSectionSize(grid->DefaultColWidth() + grid->GridLineWidth());
    table.show();
    table.setFocus();
    Settle();

    PaintCounter gridPaints, tablePaints;
    grid->View()->Viewport()->installEventFilter(&gridPaints);
    table.viewport()->installEventFilter(&tablePaints);

    const QPoint at(Width / 2, Height / 2);
    Side sides[2] = {
        {"grid",
         [&] { SendMouseWheel(*grid->View(), -120, at.x(), at.y()); },
         [&] { PressKey(form, VK_NEXT); },
         [&] {
             // The current row at the bottom of the view: each notch scrolls.
             grid->FocusCell(1, 1, true);
             grid->FocusCell(1, Rows / 2, true);
         },
         &gridPaints,
         {},
         {}},
        {"QTableView",
         [&] {
             QWheelEvent e(at, table.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(table.viewport(), &e);
         },
         [&] {
             QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
             QApplication::sendEvent(&table, &down);
             QKeyEvent up(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
             QApplication::sendEvent(&table, &up);
         },
         [&] {
             const QModelIndex i = model.index(Rows / 2, 0);
             table.setCurrentIndex(i);
             table.scrollTo(i, QAbstractItemView::PositionAtBottom);
         },
         &tablePaints,
         {},
         {}},
    };

    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 2; ++k) {
            Side& s = sides[round % 2 ? 1 - k : k];
            s.toMiddle();
            Settle();
            // A first notch puts the view into its steady state.
            s.notch();
            Settle();
            const int p0 = s.counter->paints;
            for (int i = 0; i < Notches; ++i) s.wheelMs.push_back(Timed(s.notch));
            s.wheelPaints += s.counter->paints - p0;
            s.toMiddle();
            Settle();
            const int p1 = s.counter->paints;
            for (int i = 0; i < Notches / 4; ++i) s.pageMs.push_back(Timed(s.pageDown));
            s.pagePaints += s.counter->paints - p1;
        }

    const Side& g = sides[0];
    const Side& q = sides[1];
    std::printf("%d rows x %d columns, %d x %d window, median frame of %zu (ms)\n", Rows, Cols, Width, Height,
                g.wheelMs.size());
    std::printf("  wheel notch  grid %7.3f  QTableView %7.3f  ratio %.2f   paints a notch: grid %.2f, QTableView %.2f\n",
                Median(g.wheelMs), Median(q.wheelMs), Median(g.wheelMs) / Median(q.wheelMs),
                double(g.wheelPaints) / double(g.wheelMs.size()), double(q.wheelPaints) / double(q.wheelMs.size()));
    std::printf("  Page Down    grid %7.3f  QTableView %7.3f  ratio %.2f   paints a page:  grid %.2f, QTableView %.2f\n",
                Median(g.pageMs), Median(q.pageMs), Median(g.pageMs) / Median(q.pageMs),
                double(g.pagePaints) / double(g.pageMs.size()), double(q.pagePaints) / double(q.pageMs.size()));
    form.Close();
    return 0;
}

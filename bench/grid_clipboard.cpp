// Copying a block of 10 000 rows and 10 columns of short texts to the
// clipboard and pasting it into a second grid, as text and as the grid's
// own cell format; prints the milliseconds of each direction (best of five
// runs).
//
// Run: build/rel/bench/bench_grid_clipboard [rows]

#include "BestMs.h"

#include "widgets/ExStringGrid.h"
#include "widgets/GridSettings.h"

#include "platform/Application.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application_Initialize(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    TExStringGrid g, back;
    for (TExStringGrid* x : {&g, &back}) {
        x->SetColCount(11);
        x->SetRowCount(rows + 1);
        x->SetOptions(x->Options() + goEditing + goRangeSelect);
    }
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 10; ++c) g.SetCells(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
    g.SetSelection(TGridRect{1, 1, 10, rows});
    back.SetSelection(TGridRect{1, 1, 1, 1});

    for (bool cells : {false, true}) {
        g.Navigation().AllowFmtClipboard = cells;
        back.Navigation().AllowFmtClipboard = cells;
        const double copy = BestMs([&] { g.CopySelectionToClipboard(); });
        const double paste = BestMs([&] { back.PasteSelectionFromClipboard(); });
        const bool same = back.Cells(10, rows) == g.Cells(10, rows) && back.Cells(1, 1) == g.Cells(1, 1);
        std::printf("%s: %d x 10 cells, copy %.1f ms, paste %.1f ms%s\n", cells ? "cell format" : "text", rows,
                    copy, paste, same ? "" : " (paste differs!)");
    }
    return 0;
}

// Drawing a cell's text that has one long run without blanks, from 2 KB to
// 10 MB, into a 200 x 60 cell with the grid's flags: broken between
// characters (word break), on one line with an end ellipsis, on one line
// left and right aligned; measuring it broken into lines of the cell's
// width (DT_CALCRECT, what sizing a row to its text does); and painting a
// grid whose cell holds it. Prints the milliseconds (best of five runs),
// and as the anchor the milliseconds the platform's font metrics (Qt's
// QFontMetrics::horizontalAdvance, behind TCanvas::TextWidth, which keeps
// no width of texts this long) take to measure the same text once, in the
// same run, with the ratio.
//
// Run: build/rel/bench/bench_draw_text [largest size in KB, default 10240]

#include "BestMs.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/DrawText.h"
#include "platform/Graphics.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Run(size_t bytes)
{
    std::string s;
    s.reserve(bytes);
    while (s.size() < bytes) s += "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    s.resize(bytes);
    return s;
}

void Row(const char* what, size_t kb, double ms, double anchor)
{
    std::printf("%-34s %6zu KB %10.2f ms   anchor %9.2f ms   ratio %7.3f\n", what, kb, ms, anchor,
                anchor > 0 ? ms / anchor : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const size_t largest = argc > 1 ? size_t(std::atol(argv[1])) : 10240;

    TBitmap cell(200, 60);
    TCanvas& c = cell.Canvas();
    c.Font().SetName("DejaVu Sans");
    c.Font().SetSize(9);
    const unsigned grid = DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;
    struct Way {
        const char* what;
        unsigned flags;
    } ways[] = {
        {"word break", grid | DT_WORDBREAK},
        {"one line, end ellipsis", grid | DT_SINGLELINE | DT_END_ELLIPSIS},
        {"one line, left", grid | DT_SINGLELINE},
        {"one line, right", grid | DT_SINGLELINE | DT_RIGHT},
        {"measured broken (DT_CALCRECT)", grid | DT_WORDBREAK | DT_CALCRECT},
    };
    for (size_t kb : {size_t(2), size_t(20), size_t(100), size_t(1024), size_t(10240)}) {
        if (kb > largest) break;
        const std::string text = Run(kb * 1024);
        const double anchor = BestMs([&] { (void)c.TextWidth(text); });
        for (const Way& w : ways) {
            const double ms = BestMs([&] {
                TRect r{0, 0, 200, 60};
                DrawTextEx(c, text, r, w.flags);
                c.Flush();
            });
            Row(w.what, kb, ms, anchor);
        }
        TExStringGrid g;
        g.SetColCount(3);
        g.SetRowCount(3);
        g.SetSize(600, 200);
        g.SetColWidths(1, 200);
        g.SetRowHeights(1, 60);
        g.SetCells(1, 1, text);
        TBitmap page(g.ClientWidth(), g.ClientHeight());
        const double paint = BestMs([&] {
            g.PaintOn(page.Canvas(), TRect{0, 0, g.ClientWidth(), g.ClientHeight()});
            page.Canvas().Flush();
        });
        Row("grid paint, word-wrapped cell", kb, paint, anchor);
        std::fflush(stdout);
    }
    return 0;
}

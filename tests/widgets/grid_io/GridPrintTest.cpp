// The grid's printing and print preview: the page layout checked on a
// recording canvas (columns, fitting, gaps, pens, header room, row heights,
// merged cells), pages drawn onto pictures, and PDF files printed through
// the program's printer and read back with poppler's pdfinfo and pdftotext
// and with qpdf (Debian packages poppler-utils and qpdf, installed by
// scripts/install-deps; without them these tests fail).

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/Print.h"
#include "widgets/grid_render/Parts.h"

#include "platform/LoMetricCanvas.h"
#include "platform/services/Paths.h"
#include "platform/Printers.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fonts every machine with the test set-up has, so widths are stable.
void UseDejaVu(TFont& f, int size = 10)
{
    // Name and size together fix the text widths that the layout checks compare; every caller here
    // keeps the default size of 10.
    f.SetName("DejaVu Sans");
    f.SetSize(size);
}

// Gives the screen, print, header and footer fonts the same face and size. It fixes the screen
// resolution and puts the same two letters in every cell, so the columns start out alike and each
// test changes only what it checks.
void PrepareGrid(TExStringGrid& g, int cols, int rows)
{
    g.SetColCount(cols);
    g.SetRowCount(rows);
    UseDejaVu(g.Font());
    UseDejaVu(g.FixedFont());
    TPrintSettings& s = g.PrintSettings();
    UseDejaVu(s.Font());
    UseDejaVu(s.FixedFont());
    UseDejaVu(s.HeaderFont());
    UseDejaVu(s.FooterFont());
    // Pinned at 96, the same resolution the preview pictures below are drawn at.
    g.Parts().Print().ScreenPPI = 96;
    // The cells of fixed rows and columns get the text too, since the loops start at 0.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g.SetCells(c, r, "ab");
}

// A canvas that draws onto a picture and records the rectangles filled
// and the lines drawn with their pen widths, in tenths of a millimetre.
class RecordingCanvas : public TLoMetricCanvas {
public:
    // The two 96s are the picture's resolution across and down. They are handed to the base canvas
    // together with the bitmap's own canvas.
    explicit RecordingCanvas(TBitmap& b) : TLoMetricCanvas(b.Canvas(), 96, 96) {}
    // Records the rectangle in the units it receives: tenths of a millimetre, with y growing
    // upward. That is why the tests see a header's top as -123 and measure a band's height as Top
    // minus Bottom.
    void FillRect(const TRect& r) override
    {
        fills.push_back(r);
        TLoMetricCanvas::FillRect(r);
    }
    // Only the pen width is kept, not the end point; the double-border test reads the first and
    // last entries.
    void LineTo(int x, int y) override
    {
        lineWidths.push_back(Pen().Width());
        TLoMetricCanvas::LineTo(x, y);
    }
    // Both lists only grow, in drawing order, and are never cleared, so each layout in the tests
    // below uses a fresh Page.
    std::vector<TRect> fills;
    std::vector<int> lineWidths;
};

// An A4-sized preview picture at 96 dpi (794 x 1123 pixels).
struct Page {
    // 210 mm and 297 mm at 96 dpi come to 793.7 and 1122.5 pixels, rounded up here.
    TBitmap bitmap{794, 1123};
    // Declared after bitmap because members are built in order and the canvas is built on the
    // bitmap's canvas; swapping the two would hand it a bitmap not yet built.
    RecordingCanvas canvas{bitmap};
};

// Runs the page layout on the recording canvas: all pages counted, then
// every page drawn. Returns the page count.
int Layout(TExStringGrid& g, Page& p)
{
    TGridPrintPart& e = g.Parts().Print();
    // Inclusive indices covering every column and row, fixed ones included: a 3 by 4 grid gives
    // {0, 0, 2, 3}.
    e.Range = {0, 0, g.ColCount() - 1, g.RowCount() - 1};
    // The output area is the whole picture, in pixels.
    e.OutputRect = {0, 0, p.bitmap.Width(), p.bitmap.Height()};
    // The first pass only counts pages, with -1 as the count since none is known yet. Its result
    // bounds the drawing pass.
    const int n = e.PrintPages(p.canvas, ppmCountPreview, false, -1);
    // PageFrom and PageTo are 1-based and inclusive, so 1 to n draws every counted page onto the
    // same canvas.
    e.PageFrom = 1;
    e.PageTo = n;
    e.PrintPages(p.canvas, ppmPreview, false, n);
    return n;
}

// Sends both stdout and stderr of the shell command to a file in a folder of its own, so a failing
// tool's output shows in the test message. The output is returned even when the exit status is not
// zero.
std::string RunTool(const std::string& command)
{
    TempDir dir;
    const std::string out = dir.file("out.txt");
    const int status = std::system((command + " > '" + out + "' 2>&1").c_str());
    EXPECT_EQ(status, 0) << command << "\n" << ReadFile(out);
    return ReadFile(out);
}

int PdfPages(const std::string& pdf)
{
    const std::string info = RunTool("pdfinfo '" + pdf + "'");
    // pdfinfo prints a line such as "Pages: 6". The 6 added below is the length of the label, and
    // atoi skips the spaces after it. A missing line gives -1, which matches no expected count.
    const auto at = info.find("Pages:");
    if (at == std::string::npos) return -1;
    return std::atoi(info.c_str() + at + 6);
}

// The trimmed lines of each page's text (pdftotext -layout).
std::vector<std::vector<std::string>> PdfText(const std::string& pdf)
{
    // -layout keeps the text in its place on the page, and "-" sends it to standard output.
    const std::string text = RunTool("pdftotext -layout '" + pdf + "' -");
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (char ch : text) {
        // A form feed starts a new page; the text of an unfinished line is carried into it.
        if (ch == '\f') {
            pages.emplace_back();
            continue;
        }
        if (ch != '\n') {
            line += ch;
            continue;
        }
        // Only spaces are trimmed. A line of spaces alone gives npos and is dropped, and a last
        // line with no newline after it is never kept.
        const auto b = line.find_first_not_of(' '), e = line.find_last_not_of(' ');
        if (b != std::string::npos) pages.back().push_back(line.substr(b, e - b + 1));
        line.clear();
    }
    // An empty page left by a final form feed is removed, so the count matches the PDF's pages.
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// The match is on the whole trimmed line, so "1" does not match "1/3"; the page-number test relies
// on that.
bool HasLine(const std::vector<std::string>& lines, const std::string& want)
{
    for (const std::string& l : lines)
        if (l == want) return true;
    return false;
}

// Prints into a PDF of the test's own folder; the printer is left on the
// same file name afterwards.
class PdfPrint {
public:
    // dir is declared before file, so the folder exists when the name is built from it. The
    // destructor clears the printer's output name before dir removes the folder.
    PdfPrint() : file(dir.file("grid.pdf")) { Printer().SetOutputFileName(file); }
    ~PdfPrint() { Printer().SetOutputFileName(""); }
    TempDir dir;
    std::string file;
};

// A print system that names the default printer the test gives.
class FakePrintSystem : public IPrintSystem {
public:
    // defaultName is declared before previous_, so the name is set before SetPrintSystem installs
    // this object. The system it replaced is put back on destruction, so instances must nest in
    // scope. Copying is deleted, so that one is restored only once.
    explicit FakePrintSystem(std::string name) : defaultName(std::move(name)), previous_(SetPrintSystem(this)) {}
    ~FakePrintSystem() override { SetPrintSystem(previous_); }
    FakePrintSystem(const FakePrintSystem&) = delete;
    FakePrintSystem& operator=(const FakePrintSystem&) = delete;
    std::string DefaultPrinterName() override { return defaultName; }
    std::string defaultName;

private:
    IPrintSystem* previous_;
};

} // namespace

TEST(GridPrint, MapFontHeightIsTheTruncatedTenthsOfAMillimetre)
{
    TExStringGrid g;
    // A point is 254/72 tenths of a millimetre. 10 points give 35.3 and 8 give 28.2, truncated and
    // given the negative sign.
    EXPECT_EQ(g.MapFontHeight(10), -35);
    EXPECT_EQ(g.MapFontHeight(8), -28);
    // Back the other way: 35 tenths are 9.9 points, truncated to 9 with the sign kept, and 254
    // tenths are one inch, 72 points.
    EXPECT_EQ(g.MapFontSize(-35), -9);
    EXPECT_EQ(g.MapFontSize(254), 72);
}

TEST(GridPrint, ANarrowRangeIsCentredOrStartsAtTheLeftMargin)
{
    TExStringGrid g;
    PrepareGrid(g, 3, 4);
    // Centring is on by default, and the check below shows this left margin does not move the
    // columns while it is.
    g.PrintSettings().LeftSize = 150;
    Page p1;
    Layout(g, p1);
    const int used = g.PrintPageWidth();
    const int page = g.PrintPageRect().Right;
    ASSERT_LT(used, page);
    // Centred, the first column starts half the unused width in.
    EXPECT_EQ(g.PrintColOffset(0), (page - used) / 2);

    g.PrintSettings().Centered = false;
    Page p2;
    Layout(g, p2);
    EXPECT_EQ(g.PrintColOffset(0), 150);
    // Each later column starts after the one before, plus the gap of 20 that the spacing of 0
    // gives.
    EXPECT_EQ(g.PrintColOffset(1), 150 + g.PrintColWidth(0) + 20);
}

TEST(GridPrint, ShrinkToPageNeverEnlargesANarrowGrid)
{
    TExStringGrid g;
    PrepareGrid(g, 3, 4);
    Page p1;
    Layout(g, p1);
    const std::vector<int> natural = {g.PrintColWidth(0), g.PrintColWidth(1), g.PrintColWidth(2)};
    ASSERT_GT(natural[0], 0);

    // Shrink only scales down a range wider than the page, so the widths measured above stay.
    g.PrintSettings().FitToPage = fpShrink;
    Page p2;
    Layout(g, p2);
    EXPECT_EQ((std::vector<int>{g.PrintColWidth(0), g.PrintColWidth(1), g.PrintColWidth(2)}), natural);

    // fpAlways does enlarge it to the page
    g.PrintSettings().FitToPage = fpAlways;
    Page p3;
    Layout(g, p3);
    EXPECT_GT(g.PrintColWidth(0), natural[0]);
    // Enlarged, the range still ends within the page's right edge.
    EXPECT_LE(g.PrintPageWidth(), g.PrintPageRect().Right);
}

TEST(GridPrint, TheColumnGapIsTheSpacingPlusTwentyOrNoneWithFixedWidths)
{
    struct Case {
        int spacing;
        bool fixedWidth;
        int gap;
    };
    // The gap is ColumnSpacing plus 20, so 30 gives 50. With UseFixedWidth every column is
    // FixedWidth wide, and the columns touch.
    for (const Case& k : {Case{0, false, 20}, Case{30, false, 50}, Case{30, true, 0}}) {
        TExStringGrid g;
        PrepareGrid(g, 3, 2);
        g.PrintSettings().ColumnSpacing = k.spacing;
        g.PrintSettings().UseFixedWidth = k.fixedWidth;
        // Set in every case, but the widths only follow it when UseFixedWidth is on.
        g.PrintSettings().FixedWidth = 300;
        Page p;
        Layout(g, p);
        EXPECT_EQ(g.PrintColOffset(1) - g.PrintColOffset(0), g.PrintColWidth(0) + k.gap) << k.spacing;
        EXPECT_EQ(g.PrintColOffset(2) - g.PrintColOffset(1), g.PrintColWidth(1) + k.gap) << k.spacing;
        if (k.fixedWidth) {
            EXPECT_EQ(g.PrintColWidth(1), 300);
        }
    }
}

TEST(GridPrint, ThePenIsTenWideForDoubleBordersElseTwo)
{
    for (TPrintBorders b : {pbDouble, pbSingle, pbAround, pbNoborder}) {
        TExStringGrid g;
        PrepareGrid(g, 2, 3);
        g.PrintSettings().Borders = b;
        std::vector<int> widths;
        // The event sees the pen as it is when each page is handed to it. That pen must be 10 wide
        // for double borders and 2 for every other kind, pbNoborder included.
        g.OnPrintPage = [&](TObject*, TLoMetricCanvas& C, int, int, int) { widths.push_back(C.Pen().Width()); };
        Page p;
        Layout(g, p);
        ASSERT_FALSE(widths.empty());
        for (int w : widths) EXPECT_EQ(w, b == pbDouble ? 10 : 2) << int(b);
        if (b == pbDouble) {
            // the frame's bottom line is drawn with it, the cells' lines thinner
            EXPECT_EQ(p.canvas.lineWidths.back(), 10);
            EXPECT_EQ(p.canvas.lineWidths.front(), 3);
        }
    }
}

TEST(GridPrint, WithoutHeaderItemsTheTopReservesTheHeaderSizeAlone)
{
    TExStringGrid g;
    PrepareGrid(g, 2, 3);
    g.SetFixedRows(0);
    g.PrintSettings().HeaderSize = 123;
    Page p;
    Layout(g, p);
    ASSERT_FALSE(p.canvas.fills.empty());
    // The first fill is the first row's band; its top at -123 shows that only HeaderSize lies
    // above it.
    EXPECT_EQ(p.canvas.fills.front().Top, -123);

    // a page number at the top takes a text line and an eighth more
    TExStringGrid h;
    PrepareGrid(h, 2, 3);
    h.SetFixedRows(0);
    h.PrintSettings().HeaderSize = 123;
    h.PrintSettings().PageNr = ppTopRight;
    Page q;
    Layout(h, q);
    EXPECT_LT(q.canvas.fills.front().Top, -123 - 30);
}

TEST(GridPrint, FixedHeightGivesEveryRowThatHeightWithoutAskingTheEvent)
{
    TExStringGrid g;
    PrepareGrid(g, 2, 4);
    g.SetCells(1, 2, "one\ntwo\nthree\nfour");
    g.PrintSettings().UseFixedHeight = true;
    g.PrintSettings().FixedHeight = 150;
    int asked = 0;
    g.OnPrintSetRowHeight = [&](TObject*, int, int& h) {
        ++asked;
        h = 999;
    };
    Page p;
    Layout(g, p);
    EXPECT_EQ(asked, 0);
    std::set<int> heights;
    // Top minus Bottom is a band's height, since y falls down the page; one distinct value means
    // the four-line cell got no extra height.
    for (const TRect& r : p.canvas.fills) heights.insert(r.Top - r.Bottom);
    ASSERT_EQ(heights.size(), 1u);
    const int band = *heights.begin();
    EXPECT_GE(band, 150);
    EXPECT_LT(band, 150 + 20);

    // without it the event decides
    g.PrintSettings().UseFixedHeight = false;
    Page q;
    Layout(g, q);
    EXPECT_GT(asked, 0);
    // band - 150 is what the layout adds to a row's height, and it adds the same to the 999 the
    // event gives.
    EXPECT_EQ(q.canvas.fills.front().Top - q.canvas.fills.front().Bottom, band - 150 + 999);
}

TEST(GridPrint, ACellMergedOverTwoRowsDrawsOneRectangle)
{
    TExStringGrid g;
    PrepareGrid(g, 3, 4);
    g.SetFixedRows(0);
    g.MergeCells(1, 1, 1, 2);
    Page p;
    Layout(g, p);
    std::vector<TRect> col1;
    for (const TRect& r : p.canvas.fills)
        if (r.Left == g.PrintColOffset(1)) col1.push_back(r);
    ASSERT_EQ(col1.size(), 3u);  // rows 0, 1 with 2, and 3
    const int rowBand = col1[0].Top - col1[0].Bottom;
    // The merged cell follows row 0 with no gap. It is twice a plain band tall because every other
    // row holds the same text.
    EXPECT_EQ(col1[1].Top, col1[0].Bottom);
    EXPECT_EQ(col1[1].Top - col1[1].Bottom, 2 * rowBand);
    EXPECT_EQ(col1[2].Top, col1[1].Bottom);
}

TEST(GridPrint, ThreeBandsOfTwoPagesPrintToPdfWithTheirPageTexts)
{
    PdfPrint pdf;
    TExStringGrid g;
    PrepareGrid(g, 6, 40);
    TPrintSettings& s = g.PrintSettings();
    s.UseFixedWidth = true;
    s.FixedWidth = 800;
    s.PageNr = ppBottomCenter;
    s.JobName = "Rules";
    // NewPage may arrive already set by the layout's own break; the handler keeps that and adds a
    // break before row 20.
    g.OnPrintNewPage = [](TObject*, int ARow, bool& NewPage) { NewPage = NewPage || ARow == 20; };
    g.Print();
    // No .part file is left beside the PDF once the print ends.
    EXPECT_FALSE(FileExists(pdf.file + ".part"));
    ASSERT_EQ(PdfPages(pdf.file), 6);
    const auto pages = PdfText(pdf.file);
    ASSERT_EQ(pages.size(), 6u);
    // Pages run down one band of columns before the next band. The first number is the page within
    // the band, the second the band, so rows 0 to 19 and then 20 to 39 of the first columns come
    // first.
    const char* want[] = {"1-1", "2-1", "1-2", "2-2", "1-3", "2-3"};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(HasLine(pages[i], want[i])) << i;
    // RunTool expects qpdf --check to exit with status 0.
    RunTool("qpdf --check '" + pdf.file + "'");
}

TEST(GridPrint, OneBandOfThreePagesNumbersItsPagesWithTheCount)
{
    PdfPrint pdf;
    TExStringGrid g;
    PrepareGrid(g, 2, 30);
    g.PrintSettings().PageNr = ppBottomCenter;
    g.OnPrintNewPage = [](TObject*, int ARow, bool& NewPage) { NewPage = NewPage || ARow == 10 || ARow == 20; };
    g.Print();
    ASSERT_EQ(PdfPages(pdf.file), 3);
    auto pages = PdfText(pdf.file);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(HasLine(pages[0], "1/3"));
    EXPECT_TRUE(HasLine(pages[2], "3/3"));

    // An empty separator prints the page number alone.
    g.PrintSettings().PageNumSep = "";
    g.Print();
    pages = PdfText(pdf.file);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(HasLine(pages[0], "1"));
    EXPECT_FALSE(HasLine(pages[0], "1/3"));
    RunTool("qpdf --check '" + pdf.file + "'");
}

TEST(GridPrint, PreviewDrawsOnlyThePreviewPage)
{
    TExStringGrid g;
    PrepareGrid(g, 2, 40);
    g.OnPrintNewPage = [](TObject*, int ARow, bool& NewPage) { NewPage = NewPage || ARow == 20; };
    std::set<int> drawn;
    // Printing is true for preview drawing too.
    g.OnCustomCellDraw = [&](TObject*, TCanvas*, int, int ARow, TGridDrawState, const TRect&, bool Printing) {
        EXPECT_TRUE(Printing);
        drawn.insert(ARow);
    };
    // the counting pass: page 2 holds rows 20..39
    std::vector<int> lastRows;
    // LastRow is one past the page's last row: page 1 ends before row 20, and page 2 ends at 40 in
    // a 40-row grid.
    g.OnPrintPageDone = [&](TObject*, TLoMetricCanvas&, int LastRow, int, int, int, int) {
        lastRows.push_back(LastRow);
    };
    TBitmap all(794, 1123);
    g.SetPreviewPage(1);
    // Previewing page 1 also fills lastRows and the page count, so the counting pass runs within
    // it.
    g.PrintPreview(all.Canvas(), {0, 0, 794, 1123});
    EXPECT_EQ(g.PrintNrOfPages(), 2);
    ASSERT_EQ(lastRows, (std::vector<int>{20, 40}));

    drawn.clear();
    TBitmap b(794, 1123);
    g.SetPreviewPage(2);
    EXPECT_EQ(g.PreviewPage(), 2);
    g.PrintPreview(b.Canvas(), {0, 0, 794, 1123});
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(*drawn.begin(), 20);
    EXPECT_EQ(*drawn.rbegin(), 39);
    // Preview mode is off again once PrintPreview returns.
    EXPECT_FALSE(g.IsPrintPreview());
}

TEST(GridPrint, PrintStartRefusingThePagesPrintsNothingAndLeavesNoFile)
{
    PdfPrint pdf;
    TExStringGrid g;
    PrepareGrid(g, 2, 5);
    int asked = 0;
    g.OnPrintStart = [&](TObject*, int NrOfPages, int& FromPage, int& ToPage) {
        ++asked;
        EXPECT_EQ(NrOfPages, 1);
        // Setting both to 0 refuses every page, so the printer's file is never created.
        FromPage = 0;
        ToPage = 0;
    };
    g.Print();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(FileExists(pdf.file));
    EXPECT_FALSE(FileExists(pdf.file + ".part"));

    // pages 2..3 of four
    g.SetRowCount(40);
    g.OnPrintNewPage = [](TObject*, int ARow, bool& NewPage) { NewPage = NewPage || ARow % 10 == 0; };
    // Breaks every ten rows give four pages, and choosing 2 to 3 prints two of them.
    g.OnPrintStart = [](TObject*, int NrOfPages, int& FromPage, int& ToPage) {
        EXPECT_EQ(NrOfPages, 4);
        FromPage = 2;
        ToPage = 3;
    };
    g.Print();
    EXPECT_EQ(PdfPages(pdf.file), 2);
}

TEST(GridPrint, CancelEndsTheJobAfterTheCurrentPage)
{
    PdfPrint pdf;
    TExStringGrid g;
    PrepareGrid(g, 2, 30);
    g.OnPrintNewPage = [](TObject*, int ARow, bool& NewPage) { NewPage = NewPage || ARow % 10 == 0; };
    std::vector<int> asked;
    // The handler is asked after each page with that page's number. Cancelling at 2 stops the job
    // before page 3, so the file holds two pages.
    g.OnPrintCancel = [&](TObject*, int PageNr, bool& Cancel) {
        asked.push_back(PageNr);
        Cancel = PageNr == 2;
    };
    g.Print();
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_EQ(PdfPages(pdf.file), 2);
}

TEST(GridPrint, ARangeOfSixHundredColumnsPrints)
{
    PdfPrint pdf;
    TExStringGrid g;
    PrepareGrid(g, 600, 3);
    g.PrintSettings().PageNr = ppBottomRight;
    g.Print();
    EXPECT_EQ(g.PrintColEnd(), 599);
    EXPECT_GT(g.PrintColWidth(599), 0);
    // Offsets exist up to one past the last column, which marks where column 599 ends.
    EXPECT_GT(g.PrintColOffset(600), g.PrintColOffset(599));
    EXPECT_GT(PdfPages(pdf.file), 1);
}

TEST(GridPrint, MarginsWiderThanThePageNeverGiveNegativeWidths)
{
    for (TFitToPage fit : {fpNever, fpAlways, fpShrink}) {
        TExStringGrid g;
        PrepareGrid(g, 4, 3);
        // 5000 tenths on each side come to a metre, against the picture's 2100 tenths of width.
        g.PrintSettings().LeftSize = 5000;
        g.PrintSettings().RightSize = 5000;
        g.PrintSettings().FitToPage = fit;
        Page p;
        EXPECT_GT(Layout(g, p), 0);
        for (int c = 0; c < 4; ++c) EXPECT_GT(g.PrintColWidth(c), 0) << int(fit);
    }
}

TEST(GridPrint, ARowTallerThanThePageIsPrintedOnAPageOfItsOwn)
{
    PdfPrint pdf;
    TExStringGrid g;
    PrepareGrid(g, 2, 3);
    g.SetRowHeights(1, 2000);
    g.PrintSettings().NoAutoSizeRow = true;
    std::vector<int> lastRows;
    g.OnPrintPageDone = [&](TObject*, TLoMetricCanvas&, int LastRow, int, int, int, int) {
        lastRows.push_back(LastRow);
    };
    g.Print();
    // The tall row 1 takes page 2 alone: the pages end before row 1, before row 2, and at 3.
    EXPECT_EQ(lastRows, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PdfPages(pdf.file), 3);
}

TEST(GridPrint, RepeatFixedRowsPrintsTheHeaderOnEveryPage)
{
    for (bool repeat : {false, true}) {
        PdfPrint pdf;
        TExStringGrid g;
        PrepareGrid(g, 2, 30);
        g.SetCells(0, 0, "Heading");
        g.PrintSettings().RepeatFixedRows = repeat;
        g.OnPrintNewPage = [](TObject*, int ARow, bool& NewPage) { NewPage = NewPage || ARow % 10 == 0; };
        g.Print();
        const auto pages = PdfText(pdf.file);
        ASSERT_EQ(pages.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            bool found = false;
            for (const std::string& l : pages[i]) found = found || l.find("Heading") != std::string::npos;
            // Row 0's text is always on page 1, and it is on the later pages only when fixed rows
            // repeat.
            EXPECT_EQ(found, i == 0 || repeat) << i;
        }
    }
}

TEST(GridPrint, AFailureInsideThePrintEndsTheJobAndLeavesNoFile)
{
    PdfPrint pdf;
    WriteFile(pdf.file, "older");
    TExStringGrid g;
    PrepareGrid(g, 2, 30);
    g.OnPrintNewPage = [](TObject*, int ARow, bool& NewPage) { NewPage = NewPage || ARow == 10; };
    g.OnPrintPage = [](TObject*, TLoMetricCanvas&, int PageNr, int, int) {
        if (PageNr == 2) throw std::runtime_error("paper jam");
    };
    // The page event's exception reaches the caller, and the checks below show the printer stopped
    // and the older file kept.
    EXPECT_THROW(g.Print(), std::runtime_error);
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(ReadFile(pdf.file), "older");
    EXPECT_FALSE(FileExists(pdf.file + ".part"));
}

// The PDF is written as every file: on a full disk the print fails naming
// the file and the older PDF stays as it was; a print replacing a PDF
// keeps its mode.
TEST(GridPrint, APdfOnAFullDiskFailsAndLeavesTheOlderPdfAsItWas)
{
    PdfPrint pdf;
    TExStringGrid g;
    PrepareGrid(g, 2, 30);
    g.OnPrintNewPage = [](TObject*, int ARow, bool& NewPage) { NewPage = NewPage || ARow == 10; };
    g.Print();
    ASSERT_EQ(PdfPages(pdf.file), 2);
    // A mode that is not the default, so the checks below can show that a replaced PDF keeps it.
    ASSERT_EQ(chmod(pdf.file.c_str(), 0640), 0);
    const std::string older = ReadFile(pdf.file);
    // The older PDF is larger than the 4000 that FullDisk is given below.
    ASSERT_GT(older.size(), 4000u);

    g.SetRowCount(5);
    std::string message;
    {
        FullDisk full(4000);
        message = ThrownMessage([&] { g.Print(); });
    }
    // The message names the file and then gives the system's reason.
    EXPECT_EQ(message, "The print file could not be written: " + pdf.file + ": File too large");
    EXPECT_FALSE(Printer().Printing());
    EXPECT_TRUE(ReadFile(pdf.file) == older) << "the older PDF was replaced";
    struct stat st = {};
    ASSERT_EQ(stat(pdf.file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Only the PDF is left in the folder: nothing beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pdf.dir.path()), {}), 1);

    // With FullDisk gone, the five-row grid prints to one page, and the replaced file keeps mode
    // 0640.
    g.Print();
    EXPECT_EQ(PdfPages(pdf.file), 1);
    ASSERT_EQ(stat(pdf.file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(GridPrint, WithoutAPrinterThePrintSaysWhyAndPrintsNothing)
{
    // No default printer, and a default printer the system does not have.
    for (const char* name : {"", "Zelvator test printer that is not installed"}) {
        SCOPED_TRACE(name);
        FakePrintSystem system(name);
        // An empty output name, so that Available asks about the print system's default printer.
        Printer().SetOutputFileName("");
        std::string reason;
        EXPECT_FALSE(Printer().Available(reason));
        RecordingMessageBoxes boxes;
        TExStringGrid g;
        PrepareGrid(g, 2, 3);
        int starts = 0;
        g.OnPrintStart = [&](TObject*, int, int&, int&) { ++starts; };
        g.Print();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "The grid cannot be printed: No printer is installed.");
        EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
        // OnPrintStart is never reached, and the message is the same for both names.
        EXPECT_EQ(starts, 0);
        EXPECT_FALSE(Printer().Printing());
    }
}

TEST(GridPrint, PrintDrawDrawsTheFirstPageOntoTheCanvas)
{
    TExStringGrid g;
    PrepareGrid(g, 2, 60);
    std::set<int> drawn;
    g.OnCustomCellDraw = [&](TObject*, TCanvas*, int, int ARow, TGridDrawState, const TRect&, bool) {
        drawn.insert(ARow);
    };
    TBitmap b(300, 200);
    g.PrintDraw(b.Canvas(), {0, 0, 300, 200});
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(*drawn.begin(), 0);
    // Only the rows that fit on the first page are drawn, so row 59 is not reached.
    EXPECT_LT(*drawn.rbegin(), 59);
    // The canvas width in tenths of a millimetre at 96 dpi: 300 * 254 / 96 = 793 in integer
    // arithmetic.
    EXPECT_EQ(g.PrintPageRect().Right, 300 * 254 / 96);
}

TEST(GridPrint, ARangeOutsideTheGridIsRefused)
{
    TExStringGrid g;
    PrepareGrid(g, 3, 3);
    TBitmap b(100, 100);
    // Each rectangle is refused: column 3 lies past a 3-column grid, -1 is a negative left, left 2
    // comes after right 1, and row 9 lies past 3 rows.
    for (TGridRect r : {TGridRect{0, 0, 3, 2}, TGridRect{-1, 0, 2, 2}, TGridRect{2, 0, 1, 2}, TGridRect{0, 0, 2, 9}})
        EXPECT_THROW(g.PrintPreviewRect(b.Canvas(), {0, 0, 100, 100}, r), EExGridError);
}

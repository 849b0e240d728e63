#pragma once
// The grid's print engine (private to src/widgets/): the state a print or
// preview keeps in the grid, the page layout (ExStringGrid_Print.cpp) and
// the measuring and drawing of cells and rows (Print_Cells.cpp). Lengths
// are tenths of a millimetre, y grows upwards (positions below the page's
// top edge are negative).

#include "widgets/ExStringGrid.h"

#include "platform/LoMetricCanvas.h"

#include <vector>

enum TPrintPagesMode { ppmPreview, ppmPrint, ppmCountPrint, ppmCountPreview };

class TGridPrintPart {
public:
    explicit TGridPrintPart(TExStringGrid& AGrid) : G(AGrid) {}
    TExStringGrid& G;

    // Pixels per inch of the screen the grid's widths and heights are in.
    int ScreenPPI = ScreenPixelsPerInch;

    // --- kept between runs
    TGridRect Range{};
    TRect OutputRect{};
    int PageFrom = 1;
    int PageTo = 1;
    int NrOfPages = 0;
    bool Preview = false;
    double FontScale = 1.0;
    TRect PageRect{};
    int PageWidthUsed = 0;
    int ColStart = 0;
    int ColEnd = 0;
    // Per column of the range: its print width and its left edge (one
    // entry more: the right edge of the last column).
    std::vector<int> ColWidths;
    std::vector<int> ColX;
    // The last row measured and its height.
    int CachedRow = -1;
    int CachedHeight = 0;

    // Lays the range out page by page and draws the output pages; returns
    // the number of pages.
    int PrintPages(TLoMetricCanvas& C, TPrintPagesMode Mode, bool SelectedOnly, int PageCount);

    // --- one run
    TPrintPagesMode Mode = ppmPrint;
    bool SelectedOnly = false;
    double ScreenFactor = 254.0 / ScreenPixelsPerInch;
    int ColGap = 20;
    int Eighth = 0;
    int PageWidth = 0;
    int PageBottom = 0;  // negative
    int FooterBand = 0;
    bool RepeatCols = false;
    int BandFirst = 0;
    int BandLast = 0;
    int PageNum = 0;  // 0-based, all pages so far
    int PageFirstRow = 0;  // the first row placed on the current page
    TPrinter* Device = nullptr;  // the printer in print mode, else none

    bool Counting() const { return Mode == ppmCountPrint || Mode == ppmCountPreview; }
    bool IsOutputPage(int Page0) const { return !Counting() && Page0 + 1 >= PageFrom && Page0 + 1 <= PageTo; }
    bool RowPasses(int ARow) const;
    bool ColPasses(int ACol) const;
    int Width(int ACol) const;
    int X(int ACol) const;

    // --- cells (Print_Cells.cpp)
    // The printed size of a cell's content.
    TSize MeasureCell(TLoMetricCanvas& C, int ACol, int ARow);
    int RowHeight(TLoMetricCanvas& C, int ARow);
    int RowBand(TLoMetricCanvas& C, int ARow) { return 2 * Eighth + RowHeight(C, ARow) + Settings().RowSpacing; }
    // Draws columns FromCol..ToCol of the row with its top at Y (on output
    // pages only) and returns the row's band height.
    int DrawRow(TLoMetricCanvas& C, int Y, int FromCol, int ToCol, int ARow);

    TPrintSettings& Settings() const { return G.PrintSettings(); }
    // The cell's print font, brush, gradient end and alignments.
    struct TCellLook {
        TFont Font;
        TBrush Brush;
        TColor ColorTo = clNone;
        TAlignment HA = TAlignment::taLeftJustify;
        TVAlignment VA = vtaTop;
        bool WW = false;
    };
    TCellLook CellLook(int ACol, int ARow);
    // The text a cell prints (a formula's value, a wide text's characters)
    // and its kind (CellTextKind); empty for a cell covered by a merge.
    std::string CellText(int ACol, int ARow, int& Kind);
    void SetLogicalFont(TLoMetricCanvas& C, const TFont& AFont);

private:
    void DrawCell(TLoMetricCanvas& C, int ACol, int ARow, const TRect& R, bool FirstInBand, bool CutBottom);
    void DrawCellGraphic(TLoMetricCanvas& C, int ACol, int ARow, TCellGraphic& Gr, TRect& TextR, const TRect& R,
                         TAlignment HA, bool HasText);
};

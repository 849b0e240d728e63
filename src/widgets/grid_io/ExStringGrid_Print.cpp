// TExStringGrid: printing and print preview. The entry points set up the
// output (the printer, a preview canvas or one page on a canvas) and run the
// page layout of PrintPages: column widths, fit to page, column bands, row
// pages with repeated fixed rows and columns, page headers, footers and
// frames. Cells themselves are measured and drawn in Print_Cells.cpp.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/Print.h"
#include "widgets/grid_render/Html_Render.h"
#include "widgets/grid_render/Parts.h"

#include "widgets/GridUtil.h"

#include "platform/services/DateUtils.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

void TGridPrintPartDeleter::operator()(TGridPrintPart* p) const { delete p; }

// The print part is created on first use and then kept; the const getters below never create it,
// so before any run they return 1, 0, false or an empty rect.
TGridPrintPart& TExStringGridPrivate::Print()
{
    if (!FPrint) FPrint.reset(new TGridPrintPart(G));
    return *FPrint;
}

namespace {

// The smallest fit-to-page scale: margins wider than the page shrink the
// columns to this instead of to nothing or below.
constexpr double MinFitScale = 0.05;

// Text indexes in PageTexts follow position - 1, so the three top positions fill the header slots
// 0 to 2 and the three bottom ones the footer slots 3 to 5.
bool IsTop(TPrintPosition p) { return p == ppTopLeft || p == ppTopRight || p == ppTopCenter; }
bool IsBottom(TPrintPosition p) { return p == ppBottomLeft || p == ppBottomRight || p == ppBottomCenter; }
// Only the left positions count here: left items are put before what a slot already holds, right
// and center items after it.
bool IsLeft(TPrintPosition p) { return p == ppTopLeft || p == ppBottomLeft; }

// Date and time by a format of the format settings' letters: d, dd, m, mm, yy,
// yyyy, h, hh, n, nn, s, ss; text in double or single quotes as it stands,
// anything else as it stands.
std::string FormatStamp(const std::string& Format, TDateTime When)
{
    // The date and time are decoded once, and every format letter reads from these values.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDate(When, y, mo, d);
    DecodeTime(When, h, mi, s, ms);
    // Values below 10 get one leading zero, so a minute of 7 becomes "07".
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    std::string out;
    for (std::size_t i = 0; i < Format.size();) {
        const char c = Format[i];
        const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // n is the length of the run of one letter, case ignored: in "hh:nn" the first run is 2,
        // and "HH" counts as "hh".
        std::size_t n = 1;
        while (i + n < Format.size() && std::tolower(static_cast<unsigned char>(Format[i + n])) == lc) ++n;
        // A quote copies everything up to the matching quote; with no closing quote the rest of
        // the format is copied as it stands.
        if (c == '"' || c == '\'') {
            const std::size_t e = Format.find(c, i + 1);
            out += Format.substr(i + 1, (e == std::string::npos ? Format.size() : e) - i - 1);
            i = e == std::string::npos ? Format.size() : e + 1;
            continue;
        }
        switch (lc) {
        // A run of two or more pads the value, so a day of 5 gives "05" with dd and "5" with d; m
        // is always the month and n the minute.
        case 'd': out += n >= 2 ? two(d) : std::to_string(d); break;
        case 'm': out += n >= 2 ? two(mo) : std::to_string(mo); break;
        // Three or more y letters give the full year; one or two give the last two digits padded,
        // so a year ending in 07 prints "07".
        case 'y': out += n >= 3 ? std::to_string(y) : two(y % 100); break;
        case 'h': out += n >= 2 ? two(h) : std::to_string(h); break;
        case 'n': out += n >= 2 ? two(mi) : std::to_string(mi); break;
        case 's': out += n >= 2 ? two(s) : std::to_string(s); break;
        // Any other run, such as "/" or "::", is copied unchanged.
        default: out += Format.substr(i, n); break;
        }
        i += n;
    }
    return out;
}

// Where and how a page's header and footer items go.
struct PageTexts {
    std::string Text[6];  // by position - 1
    std::string HTMLTitle;
};

// The rectangle of a print range inside the grid; anything else refuses.
void CheckRange(const TExStringGrid& G, const TGridRect& R)
{
    // The rect must be ordered and lie inside the grid: Left 2 and Right 1 are refused, as is a
    // Right equal to ColCount.
    if (R.Left < 0 || R.Top < 0 || R.Left > R.Right || R.Top > R.Bottom || R.Right >= G.ColCount() ||
        R.Bottom >= G.RowCount())
        throw EExGridError("Print range is not in valid range");
}

// The mini-HTML title drawn (or only measured) at the header font's size;
// its height in logical units.
int HTMLTitle(TExStringGrid& G, TLoMetricCanvas& C, const std::string& Html, const TRect& R, bool Draw)
{
    TCanvas& dc = C.Apply();
    THTMLDrawArgs a;
    a.Images = G.GetGridImages();
    a.MeasureOnly = !Draw;
    a.Printing = true;
    a.PrintScale = 1.0;
    a.AnchorColor = G.URLColor;
    a.PictureCache = G.PictureCache();
    a.Pictures = G.PictureContainer();
    TRect d = C.DeviceRect(R);
    // The device rect is stretched to at least 65535 units tall so the title is never clipped or
    // wrapped short by the page rect, which gives its full extent height.
    d.Bottom = std::max(d.Bottom, d.Top + 65535);
    DrawHTMLText(dc, Html, d, a);
    // The extent comes back in device pixels and is turned into logical tenths of a millimetre.
    return C.LogicalLengthY(a.ExtentHeight);
}

} // namespace

// --- the values a run publishes -------------------------------------------------------------

int TExStringGrid::MapFontHeight(int PointSize) const
{
    // Points become tenths of a millimetre (254 per 72 points), times the current fit scale; 10
    // points give -35 at scale 1 and -17 at 0.5. The sign is negative to ask for the character
    // height.
    const double scale = FParts->FPrint ? FParts->FPrint->FontScale : 1.0;
    return -static_cast<int>(std::trunc(PointSize * 254.0 / 72.0 * scale));
}

// The inverse ignores the fit scale and truncates: 35 gives 9, not 10.
int TExStringGrid::MapFontSize(int Height) const { return static_cast<int>(std::trunc(Height * 72.0 / 254.0)); }

int TExStringGrid::PreviewPage() const { return FParts->FPrint ? FParts->FPrint->PageFrom : 1; }

void TExStringGrid::SetPreviewPage(int Value)
{
    // Both ends of the page range get the one value, so a single page is chosen.
    FParts->Print().PageFrom = Value;
    FParts->Print().PageTo = Value;
}

int TExStringGrid::PrintNrOfPages() const { return FParts->FPrint ? FParts->FPrint->NrOfPages : 0; }
bool TExStringGrid::IsPrintPreview() const { return FParts->FPrint && FParts->FPrint->Preview; }
TRect TExStringGrid::PrintPageRect() const { return FParts->FPrint ? FParts->FPrint->PageRect : TRect{}; }
int TExStringGrid::PrintPageWidth() const { return FParts->FPrint ? FParts->FPrint->PageWidthUsed : 0; }
int TExStringGrid::PrintColStart() const { return FParts->FPrint ? FParts->FPrint->ColStart : 0; }
int TExStringGrid::PrintColEnd() const { return FParts->FPrint ? FParts->FPrint->ColEnd : 0; }

int TExStringGrid::PrintColWidth(int ACol) const
{
    // Valid columns run from 0 to the column count minus one, with at least column 0 allowed;
    // columns right of the last run's range give 0.
    if (ACol < 0 || ACol >= std::max(AllColCount(), 1)) throw EExGridError("Columns is not in valid range");
    if (!FParts->FPrint) return 0;
    const auto& w = FParts->FPrint->ColWidths;
    return ACol < static_cast<int>(w.size()) ? w[static_cast<std::size_t>(ACol)] : 0;
}

int TExStringGrid::PrintColOffset(int ACol) const
{
    // Unlike the width, the offset also accepts the count itself, since ColX holds one more entry
    // for the right edge of the last column.
    if (ACol < 0 || ACol > std::max(AllColCount(), 1)) throw EExGridError("Columns is not in valid range");
    if (!FParts->FPrint) return 0;
    const auto& x = FParts->FPrint->ColX;
    return ACol < static_cast<int>(x.size()) ? x[static_cast<std::size_t>(ACol)] : 0;
}

void TExStringGrid::FirePrintGetPageNum(int PageNum, int PageColNum, std::string& PageNumString)
{
    // The handler may rewrite the page number text before it is added to the header or footer.
    if (OnPrintGetPageNum) OnPrintGetPageNum(this, PageNum, PageColNum, PageNumString);
}

// --- entry points ---------------------------------------------------------------------------

namespace {

TGridRect WholeGrid(const TExStringGrid& G) { return {0, 0, G.ColCount() - 1, G.RowCount() - 1}; }

// Printing a range on the printer.
void PrintRange(TExStringGrid& G, const TGridRect& R, bool SelectedOnly)
{
    // The range is checked before the printer is touched, so a bad range throws without starting a
    // job.
    CheckRange(G, R);
    TPrinter& P = Printer();
    std::string reason;
    if (!P.Available(reason)) {
        ShowError("The grid cannot be printed: " + reason + ".");
        // An unavailable printer shows the reason and returns before any export notification.
        return;
    }
    TGridPrintPart& E = G.Parts().Print();
    TPrintSettings& S = G.PrintSettings();
    G.ExportNotification(esExportStart, -1);
    E.Range = R;
    // The orientation is set before the page size is read, since width and height depend on it.
    if (!S.UseDefaultOrientation) P.SetOrientation(S.Orientation);
    const int dpiX = P.PixelsPerInchX(), dpiY = P.PixelsPerInchY();
    // Printer pixels become tenths of a millimetre: 4960 pixels at 600 dpi give 254 / 600 * 4960 =
    // 2099.7, rounded to 2100.
    E.OutputRect = {0, 0, static_cast<int>(std::lround(254.0 / dpiX * P.PageWidth())),
                    static_cast<int>(std::lround(254.0 / dpiY * P.PageHeight()))};
    P.SetTitle(S.JobName);
    P.BeginDoc();
    auto run = [&](TPrintPagesMode Mode, int Count) {
        TLoMetricCanvas C(P.Canvas(), dpiX, dpiY);
        // Only the printing pass gets the device, so the counting pass never starts a new sheet.
        E.Device = Mode == ppmPrint ? &P : nullptr;
        return E.PrintPages(C, Mode, SelectedOnly, Count);
    };
    int count = INT_MAX;
    try {
        // FastPrint skips the counting pass, and the count stays INT_MAX; the page loop then stops
        // at PageTo instead.
        if (!G.FastPrint) count = run(ppmCountPrint, -1);
    } catch (...) {
        // A failed count aborts the started document before the error goes on.
        P.Abort();
        throw;
    }
    E.NrOfPages = count;
    E.PageFrom = 1;
    E.PageTo = count;
    if (G.OnPrintStart) {
        // With a start handler the counting document is dropped; the handler may narrow the page
        // range, and an empty or reversed range ends the call without printing.
        P.Abort();
        int from = 1, to = count;
        G.OnPrintStart(&G, count, from, to);
        if (from <= 0 || to <= 0 || to < from) return;
        E.PageFrom = from;
        E.PageTo = to;
        P.BeginDoc();
    }
    try {
        run(ppmPrint, count);
    } catch (...) {
        // The device is cleared on both paths, so a later preview or count run cannot reach the
        // printer.
        E.Device = nullptr;
        P.Abort();
        throw;
    }
    E.Device = nullptr;
    P.EndDoc();
    G.ExportNotification(esExportDone, -1);
}

// Drawing the pages of a range onto a preview canvas.
void PreviewRange(TExStringGrid& G, TCanvas& Canvas, const TRect& Displayrect, const TGridRect& R,
                  bool SelectedOnly)
{
    CheckRange(G, R);
    TGridPrintPart& E = G.Parts().Print();
    // The guard's destructor clears the preview flag and sends the done notification on every
    // exit, including when PrintPages throws; it is built only after the start notification.
    struct Done {
        TExStringGrid& G;
        TGridPrintPart& E;
        ~Done()
        {
            E.Preview = false;
            G.ExportNotification(esExportDone, -1);
        }
    };
    G.ExportNotification(esExportStart, -1);
    Done done{G, E};
    E.Range = R;
    E.OutputRect = Displayrect;
    E.Device = nullptr;
    TLoMetricCanvas C(Canvas, CanvasPixelsPerInchX(Canvas), CanvasPixelsPerInchY(Canvas),
                      {Displayrect.Left, Displayrect.Top});
    // Counting runs before Preview is set, so the count pass sees the part as not previewing;
    // FastPrint takes one page.
    const int count = G.FastPrint ? 1 : E.PrintPages(C, ppmCountPreview, SelectedOnly, -1);
    E.NrOfPages = count;
    E.Preview = true;
    int from = 1, to = count;
    if (G.OnPrintStart) G.OnPrintStart(&G, count, from, to);
    // The handler's from and to only decide whether the pages are drawn; they are not stored in
    // PageFrom and PageTo.
    if (from > 0 && to > 0 && to >= from) E.PrintPages(C, ppmPreview, SelectedOnly, count);
}

} // namespace

void TExStringGrid::Print() { PrintRange(*this, WholeGrid(*this), false); }
void TExStringGrid::PrintRect(const TGridRect& Gridrect) { PrintRange(*this, Gridrect, false); }
void TExStringGrid::PrintSelection() { PrintRange(*this, Selection(), false); }
// Rows and columns share one call: RowPasses and ColPasses pick rows or columns by the mouse
// actions' selection mode.
void TExStringGrid::PrintSelectedRows() { PrintRange(*this, WholeGrid(*this), true); }
void TExStringGrid::PrintSelectedCols() { PrintRange(*this, WholeGrid(*this), true); }

void TExStringGrid::PrintPreview(TCanvas& Canvas, const TRect& Displayrect)
{
    PreviewRange(*this, Canvas, Displayrect, WholeGrid(*this), false);
}
void TExStringGrid::PrintPreviewRect(TCanvas& Canvas, const TRect& Displayrect, const TGridRect& Gridrect)
{
    PreviewRange(*this, Canvas, Displayrect, Gridrect, false);
}
void TExStringGrid::PrintPreviewSelection(TCanvas& Canvas, const TRect& Displayrect)
{
    PreviewRange(*this, Canvas, Displayrect, Selection(), false);
}
void TExStringGrid::PrintPreviewSelectedRows(TCanvas& Canvas, const TRect& Displayrect)
{
    PreviewRange(*this, Canvas, Displayrect, WholeGrid(*this), true);
}
void TExStringGrid::PrintPreviewSelectedCols(TCanvas& Canvas, const TRect& Displayrect)
{
    PreviewRange(*this, Canvas, Displayrect, WholeGrid(*this), true);
}

void TExStringGrid::PrintDraw(TCanvas& Canvas, const TRect& DrawRect)
{
    PrintDrawRect(Canvas, DrawRect, WholeGrid(*this));
}

void TExStringGrid::PrintDrawRect(TCanvas& Canvas, const TRect& DrawRect, const TGridRect& Gridrect)
{
    CheckRange(*this, Gridrect);
    TGridPrintPart& E = FParts->Print();
    E.Range = Gridrect;
    E.OutputRect = DrawRect;
    // One page only, and with no device the page loop never asks for a new sheet; in print mode
    // the page size comes from the canvas clip rect.
    E.PageFrom = E.PageTo = E.NrOfPages = 1;
    E.Device = nullptr;
    TLoMetricCanvas C(Canvas, CanvasPixelsPerInchX(Canvas), CanvasPixelsPerInchY(Canvas));
    E.PrintPages(C, ppmPrint, false, 1);
}

// --- the selection test ---------------------------------------------------------------------

bool TGridPrintPart::RowPasses(int ARow) const
{
    // Outside a selected-only run every row passes.
    if (!SelectedOnly) return true;
    // Fixed rows pass regardless of the selection when FixedCellsAlways is set.
    if (ARow < G.FixedRows() && Settings().FixedCellsAlways) return true;
    // With disjunct row selection each row's own selected flag decides; otherwise the selection
    // rect's rows do.
    if (const_cast<TExStringGrid&>(G).MouseActions().DisjunctRowSelect()) return G.RowSelect(ARow);
    const TGridRect s = G.Selection();
    return ARow >= s.Top && ARow <= s.Bottom;
}

bool TGridPrintPart::ColPasses(int ACol) const
{
    if (!SelectedOnly) return true;
    TMouseActions& ma = const_cast<TExStringGrid&>(G).MouseActions();
    // With disjunct row selection every column passes, fixed ones too, since whole rows are
    // chosen.
    if (ma.DisjunctRowSelect()) return true;
    if (ACol < G.FixedCols() && Settings().FixedCellsAlways) return true;
    // With disjunct column selection each column's flag decides; otherwise the selection rect's
    // columns do.
    if (ma.DisjunctColSelect()) return G.ColSelect(ACol);
    const TGridRect s = G.Selection();
    return ACol >= s.Left && ACol <= s.Right;
}

int TGridPrintPart::Width(int ACol) const
{
    // Columns outside the measured vector count as width 0, so callers need no bounds check.
    return ACol >= 0 && ACol < static_cast<int>(ColWidths.size()) ? ColWidths[static_cast<std::size_t>(ACol)] : 0;
}

int TGridPrintPart::X(int ACol) const
{
    // Outside the vector the offset is 0.
    return ACol >= 0 && ACol < static_cast<int>(ColX.size()) ? ColX[static_cast<std::size_t>(ACol)] : 0;
}

// --- the page layout ------------------------------------------------------------------------

int TGridPrintPart::PrintPages(TLoMetricCanvas& C, TPrintPagesMode AMode, bool ASelectedOnly, int PageCount)
{
    TPrintSettings& S = Settings();
    Mode = AMode;
    SelectedOnly = ASelectedOnly;
    // Measuring runs unscaled; the guard puts the scale back to 1 on every exit, so fonts mapped
    // outside a run are never scaled.
    FontScale = 1.0;
    struct ScaleBack {
        double& f;
        ~ScaleBack() { f = 1.0; }
    } scaleBack{FontScale};
    // Tenths of a millimetre per screen pixel: at 96 ppi that is 2.646.
    ScreenFactor = 254.0 / (ScreenPPI > 0 ? ScreenPPI : ScreenPixelsPerInch);
    CachedRow = -1;

    // set-up: pen, text heights, page
    C.Pen().SetColor(clBlack);
    C.Pen().SetStyle(S.BorderStyle);
    // Double borders draw a 1 mm pen, the others 0.2 mm.
    C.Pen().SetWidth(S.Borders == pbDouble ? 10 : 2);
    auto textHeight = [&](const TFont& f) {
        SetLogicalFont(C, f);
        // "gh" spans both ascender and descender, giving a full line height.
        return C.TextHeight("gh");
    };
    const int hdrH = textHeight(S.HeaderFont());
    const int ftrH = textHeight(S.FooterFont());
    const int bodyH = textHeight(S.Font());
    // An eighth of the body line is the spacing unit of bands and frames: a 42-unit line gives 5.
    Eighth = static_cast<std::int16_t>(bodyH / 8);
    switch (Mode) {
    case ppmPrint: {
        const TRect c = C.ClipRect();
        // In print mode the canvas clip rect gives the printable area.
        PageWidth = c.Right - c.Left;
        PageBottom = c.Bottom;
        break;
    }
    case ppmCountPrint:
        // In the counting pass OutputRect already holds tenths of a millimetre.
        PageWidth = OutputRect.Right;
        PageBottom = -OutputRect.Bottom;
        break;
    default:
        // Preview and other modes convert the display rect from device pixels; y grows upward in
        // logical units, so the page bottom is negative.
        PageWidth = C.LogicalLengthX(OutputRect.Right - OutputRect.Left);
        PageBottom = -C.LogicalLengthY(OutputRect.Bottom - OutputRect.Top);
        break;
    }
    PageRect = {0, 0, PageWidth, PageBottom};
    // A page with no width or no height is refused before any layout.
    if (PageWidth <= 0 || PageBottom >= 0) throw EExGridError("The page has no room to print on");

    // column widths
    const int c1 = Range.Left, c2 = Range.Right;
    // Fixed columns are capped at the range's right end so a range ending inside them cannot index
    // past ColWidths.
    const int fixedCols = std::min(G.FixedCols(), c2 + 1), fixedRows = G.FixedRows();
    ColWidths.assign(static_cast<std::size_t>(c2) + 1, 0);
    // ColX holds one more entry than ColWidths for the right edge of the last column.
    ColX.assign(static_cast<std::size_t>(c2) + 2, 0);
    // Free widths get the column spacing plus 20 (2 mm) between columns; fixed widths get none.
    ColGap = S.UseFixedWidth ? 0 : S.ColumnSpacing + 20;
    std::vector<int> measuredRows;
    for (int r = Range.Top; r <= Range.Bottom; ++r)
        if (RowPasses(r)) measuredRows.push_back(r);
    // Fixed rows above the range are measured too when they repeat, since they are printed on each
    // page.
    if (S.RepeatFixedRows)
        for (int r = 0; r < std::min(fixedRows, Range.Top); ++r) measuredRows.push_back(r);
    auto measureColumn = [&](int c) {
        int w = 0;
        if (S.NoAutoSize)
            w = static_cast<int>(std::lround(G.ColWidths(c) * ScreenFactor));
        else if (S.UseFixedWidth)
            w = S.FixedWidth;
        else
            for (int r : measuredRows) {
                // Horizontally merged cells are skipped, so a span does not widen its first
                // column.
                if (G.IsXMergedCell(c, r)) continue;
                w = std::max(w, MeasureCell(C, c, r).cx);
            }
        ColWidths[static_cast<std::size_t>(c)] = w;
    };
    // Columns that do not pass stay at width 0 and take no room in any band.
    for (int c = c1; c <= c2; ++c)
        if (ColPasses(c)) measureColumn(c);
    if (S.RepeatFixedCols)
        for (int c = 0; c < std::min(fixedCols, c1); ++c) measureColumn(c);
    long long total = 0;
    for (int c = c1; c <= c2; ++c)
        if (ColPasses(c)) total += Width(c) + ColGap;

    // fit to page
    double scale = 1.0;
    if (S.FitToPage != fpNever) {
        const long long g = static_cast<long long>(c2 - c1 + 1) * ColGap;
        // The scale is the room between the margins less every gap over the widths without gaps:
        // page 2000, margins 100 each, 5 gaps of 40 and a total of 2400 give 1600 / 2200 = 0.727.
        // With all widths zero the scale stays 1.
        if (total != g) scale = double(PageWidth - S.RightSize - S.LeftSize - g) / double(total - g);
        if (S.FitToPage == fpShrink && scale > 1) scale = 1;
        if (S.FitToPage == fpGrow && scale < 1) scale = 1;
        // A custom fit asks the handler, which may change the scale or veto it.
        if (S.FitToPage == fpCustom && scale != 1) {
            bool allow = true;
            if (G.OnFitToPage) G.OnFitToPage(&G, scale, allow);
            if (!allow) scale = 1;
        }
        // The negated test also catches a NaN scale, as well as one below the minimum.
        if (!(scale >= MinFitScale)) scale = MinFitScale;
        if (scale != 1)
            for (int& w : ColWidths) w = static_cast<int>(w * scale);
    }
    for (int c = c1; c <= c2; ++c)
        if (G.OnPrintSetColumnWidth) G.OnPrintSetColumnWidth(&G, c, ColWidths[static_cast<std::size_t>(c)]);
    for (int& w : ColWidths) w = std::max(w, 0);
    // Drawing then maps fonts at the fit scale, so text shrinks or grows with the columns.
    FontScale = scale;

    // A range that leaves out rows below the fixed ones or at the end reports rows as selected
    // rows.
    const int rowState =
        (Range.Top > fixedRows || Range.Bottom < G.RowCount() - 1) ? esExportSelRow : esExportNewRow;

    // header and footer bands
    const bool titleLines = S.TitleText.empty() && S.TitleLines().Count() > 0;
    const std::string titleHTML =
        titleLines && CellTextKind(S.TitleLines().Text(), true) == ctkHTML ? S.TitleLines().Text() : std::string();
    const int nTitleLines = titleLines && titleHTML.empty() ? S.TitleLines().Count() : 1;
    const bool anyTop = IsTop(S.Time) || IsTop(S.Date) || IsTop(S.PageNr) || IsTop(S.Title);
    const bool anyBottom = IsBottom(S.Time) || IsBottom(S.Date) || IsBottom(S.PageNr) || IsBottom(S.Title);
    auto headerBand = [&](bool FirstOfBand) {
        // Without top items the header band is only its margin.
        if (!anyTop) return S.HeaderSize;
        int h = Eighth + hdrH + S.HeaderSize;
        if (titleLines && IsTop(S.Title)) {
            if (!titleHTML.empty()) {
                // The title's room is the same whether pages are counted or
                // drawn, so both give the same pages.
                if (FirstOfBand) {
                    SetLogicalFont(C, S.HeaderFont());
                    h += HTMLTitle(G, C, titleHTML, {S.LeftSize, -S.HeaderSize, PageWidth, PageBottom}, false) +
                         S.HeaderSize;
                }
            } else
                h += (nTitleLines - 1) * hdrH;
        }
        return h;
    };
    FooterBand = anyBottom ? 2 * (Eighth + ftrH) + S.FooterSize +
                                 (titleLines && IsBottom(S.Title) ? (nTitleLines - 1) * ftrH : 0)
                           : Eighth + ftrH + S.FooterSize;
    // The lowest y a row may reach: a row fits while y minus its height stays above this limit.
    const int limit = PageBottom + FooterBand;

    // page header and footer of an output page
    auto drawHeaderFooter = [&](int PageInBand, int BandNo, bool MultiBand) {
        PageTexts t;
        auto add = [&](TPrintPosition Pos, const std::string& Item) {
            if (Pos == ppNone) return;
            std::string& s = t.Text[Pos - 1];
            // Items sharing a slot are joined: with the time set first and the date then added at
            // the top left, the date comes first.
            s = IsLeft(Pos) ? Item + " " + s : s + " " + Item;
        };
        const TDateTime now = Now();
        add(S.Time, FormatStamp("hh:nn", now));
        add(S.Date, FormatStamp(S.DateFormat, now));
        if (S.PageNr != ppNone) {
            std::string pt;
            if (MultiBand)
                pt = std::to_string(PageInBand + 1) + "-" + std::to_string(BandNo);
            else {
                pt = std::to_string(PageNum + S.PageNumberOffset + 1);
                // The total follows the separator only when more than one page is counted, shifted
                // by MaxPagesOffset.
                if (!S.PageNumSep.empty() && PageCount > 1)
                    pt += S.PageNumSep + std::to_string(PageCount + S.MaxPagesOffset);
            }
            G.FirePrintGetPageNum(MultiBand ? PageInBand + 1 : PageNum + 1, BandNo, pt);
            add(S.PageNr, S.PagePrefix + " " + pt + " " + S.PageSuffix);
        }
        if (S.Title != ppNone) {
            // Title text wins over HTML title lines, which win over plain lines; plain lines put
            // only their first line in the slot.
            if (!S.TitleText.empty())
                add(S.Title, S.TitleText);
            else if (!titleHTML.empty())
                t.HTMLTitle = titleHTML;
            else if (titleLines) {
                std::string& s = t.Text[S.Title - 1];
                const std::string& first = S.TitleLines()[0];
                if (!first.empty()) s = s.empty() ? first : IsLeft(S.Title) ? first + " " + s : s + " " + first;
            }
        }
        C.SetBkMode(bkTransparent);
        auto xOf = [&](int Index, const std::string& Text) {
            const int w = C.TextWidth(Text);
            switch (Index % 3) {
            // Index % 3 picks the spot: 0 the left margin, 1 flush right with a further 2 mm gap,
            // 2 centered.
            case 0: return S.LeftSize;
            case 1: return PageWidth - w - S.RightSize - 20;
            default: return (PageWidth - w) / 2;
            }
        };
        auto drawTexts = [&](int First, const TFont& F, int Top, int LineH) {
            SetLogicalFont(C, F);
            for (int i = First; i < First + 3; ++i) {
                if (t.Text[i].empty()) continue;
                C.TextOut(xOf(i, t.Text[i]), Top, t.Text[i]);
                // The remaining plain title lines are drawn below the first at one line height
                // each.
                if (titleLines && titleHTML.empty() && S.Title == i + 1)
                    for (int l = 1; l < S.TitleLines().Count(); ++l)
                        C.TextOut(xOf(i, S.TitleLines()[l]), Top - l * LineH, S.TitleLines()[l]);
            }
        };
        drawTexts(0, S.HeaderFont(), -S.HeaderSize, hdrH);
        // The footer line sits above the page bottom by the footer margin, a line and an eighth.
        drawTexts(3, S.FooterFont(), PageBottom + S.FooterSize + ftrH + Eighth, ftrH);
        if (!t.HTMLTitle.empty()) {
            // A top HTML title goes only on a band's first page, matching the room headerBand
            // gives; a bottom one goes on every page.
            if (IsTop(S.Title) && PageInBand == 0) {
                SetLogicalFont(C, S.HeaderFont());
                HTMLTitle(G, C, t.HTMLTitle, {S.LeftSize, -S.HeaderSize, PageWidth, PageBottom}, true);
            } else if (IsBottom(S.Title)) {
                SetLogicalFont(C, S.FooterFont());
                HTMLTitle(G, C, t.HTMLTitle, {S.LeftSize, PageBottom + S.FooterSize, PageWidth, PageBottom}, true);
            }
        }
    };

    auto drawFrame = [&](int Top, int Y) {
        // The frame's bottom lies half an eighth below the last row drawn.
        const int t = Top, b = Y + Eighth / 2;
        // With repeated fixed columns the frame starts at the left edge of column 0.
        const int l = RepeatCols ? X(0) : X(BandFirst), r = X(BandLast + 1);
        const TPrintBorders B = S.Borders;
        if (B == pbAround || B == pbAroundVertical || B == pbAroundHorizontal) {
            const TBrushStyle keep = C.Brush().Style();
            C.Brush().SetStyle(bsClear);
            C.Rectangle({l, t, r, b});
            C.Brush().SetStyle(keep);
        }
        if (B == pbDouble || B == pbHorizontal || B == pbAroundHorizontal) {
            C.MoveTo(l, b);
            C.LineTo(r, b);
        }
        if ((B == pbDouble || B == pbVertical || B == pbAroundVertical) && RepeatCols)
            for (int c = 0; c < fixedCols; ++c) {
                C.MoveTo(X(c), t);
                C.LineTo(X(c), b);
            }
    };

    auto newPage = [&](int Next0) {
        // A sheet is started only on the printer, for an output page, and from PageFrom on; Next0
        // is the zero-based page to come.
        if (Mode == ppmPrint && Device && IsOutputPage(Next0) && PageNum + 1 >= PageFrom) Device->NewPage();
        if (!Counting() && G.OnPrintPage) G.OnPrintPage(&G, C, Next0 + 1, PageWidth, PageBottom);
    };

    // a row with its repeated fixed columns, then the band's columns
    auto drawFullRow = [&](int Y, int ARow) {
        // DrawRow gives the height it used, so the whole row's drop is the band columns' height.
        if (RepeatCols) DrawRow(C, Y, 0, fixedCols - 1, ARow);
        return DrawRow(C, Y, BandFirst, BandLast, ARow);
    };

    PageNum = 0;
    bool cancelled = false, multiBand = false, stop = false;
    int bandNo = 0;
    for (int first = c1; first <= c2 && !cancelled && !stop;) {
        ++bandNo;
        int pageInBand = 0;
        // Fixed columns repeat only in a band that starts at or after them, and not in a first
        // band that already holds them.
        RepeatCols = fixedCols > 0 && S.RepeatFixedCols && first >= fixedCols && !(bandNo == 1 && c1 <= fixedCols);
        int F = 0;
        if (RepeatCols)
            for (int c = 0; c < fixedCols; ++c)
                if (ColPasses(c)) F += Width(c) + ColGap;
        const int room = PageWidth - S.RightSize;
        // The band's first column always goes in, even if wider than the page, so each band
        // advances by at least one column.
        int sum = F + (ColPasses(first) ? Width(first) + ColGap : 0);
        int last = first;
        for (int c = first + 1; c <= c2; ++c) {
            const int add = ColPasses(c) ? Width(c) + ColGap : 0;
            if (sum + add > room) break;
            sum += add;
            last = c;
        }
        // Once any band leaves columns over, pages are numbered per band.
        if (last < c2) multiBand = true;
        BandFirst = first;
        BandLast = last;
        PageWidthUsed = sum;
        const int start = S.Centered ? 0 : S.LeftSize;
        int x = start;
        for (int c = first; c <= last; ++c) {
            ColX[static_cast<std::size_t>(c)] = x;
            if (ColPasses(c)) x += Width(c) + ColGap;
        }
        ColX[static_cast<std::size_t>(last) + 1] = x;
        std::vector<int> fixedX;
        if (RepeatCols) {
            int xf = start;
            for (int c = 0; c < fixedCols; ++c) {
                fixedX.push_back(xf);
                if (ColPasses(c)) xf += Width(c) + ColGap;
            }
            fixedX.push_back(xf);
        }
        const int shift = S.Centered && sum < PageWidth ? (PageWidth - sum) / 2 : 0;
        for (int c = first; c <= last + 1; ++c) ColX[static_cast<std::size_t>(c)] += shift + F;
        // The fixed columns' offsets overwrite ColX from 0; when the band starts right after them
        // the shared entry gets the same value either way.
        for (std::size_t i = 0; i < fixedX.size(); ++i) ColX[i] = fixedX[i] + shift;
        ColStart = first;
        ColEnd = last;

        if (!Counting() && G.OnPrintPage) G.OnPrintPage(&G, C, PageNum + 1, PageWidth, PageBottom);

        bool pageStarted = false, frameDrawn = false;
        int y = 0, top = 0, rowsOnPage = 0;
        int row = Range.Top;
        while (row <= Range.Bottom && !cancelled) {
            G.ExportNotification(rowState, row);
            if (!pageStarted) {
                pageStarted = true;
                frameDrawn = false;
                rowsOnPage = 0;
                top = -headerBand(pageInBand == 0) - S.TitleSpacing;
                y = top;
                if (IsOutputPage(PageNum)) drawHeaderFooter(pageInBand, bandNo, multiBand);
                // Fixed rows repeat at the top of a page unless the page starts at row 0, or it is
                // the first page and the range still reaches them.
                if (row != 0 && (PageNum > 0 || Range.Top >= fixedRows) && S.RepeatFixedRows && fixedRows > 0)
                    for (int r = 0; r < fixedRows; ++r) y -= drawFullRow(y, r);
            }
            bool full = false;
            if (RowPasses(row)) {
                // The first row of a page is always drawn even if too tall, so the loop cannot
                // stall on it.
                if (rowsOnPage == 0 || y - RowBand(C, row) > limit) {
                    if (rowsOnPage == 0) PageFirstRow = row;
                    y -= drawFullRow(y, row);
                    ++rowsOnPage;
                } else
                    full = true;
            }
            bool forced = false;
            if (!full) {
                ++row;
                // The handler may force a page break after the row just drawn.
                if (G.OnPrintNewPage) G.OnPrintNewPage(&G, row, forced);
            }
            const bool ends = full || forced || row > Range.Bottom ||
                              (RowPasses(row) && y - RowBand(C, row) <= limit);
            if (!ends) continue;
            if (!Counting()) {
                if (G.OnPrintPageDone) G.OnPrintPageDone(&G, C, row, y, PageNum + 1, PageWidth, PageBottom);
                bool cancel = false;
                if (G.OnPrintCancel) G.OnPrintCancel(&G, PageNum + 1, cancel);
                if (cancel) cancelled = true;
            }
            // The last page of a band leaves the loop without a frame; the frame below draws it.
            if (row > Range.Bottom || cancelled) break;
            if (IsOutputPage(PageNum)) drawFrame(top, y);
            frameDrawn = true;
            // FastPrint ends the run once PageTo is reached, since no count was made.
            if (G.FastPrint && PageNum + 1 >= PageTo) {
                stop = true;
                break;
            }
            newPage(PageNum + 1);
            ++PageNum;
            ++pageInBand;
            pageStarted = false;
        }
        if (!frameDrawn && pageStarted && IsOutputPage(PageNum)) drawFrame(top, y);
        first = last + 1;
        if (first <= c2 && !cancelled && !stop) newPage(PageNum + 1);
        // The band's last page is counted here, so the result is the number of pages.
        ++PageNum;
    }
    return PageNum;
}

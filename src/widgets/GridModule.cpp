/*
 * Holds module-wide grid state and helpers: locale separators read from the format settings, a
 * reader of a version-resource block, the grid being edited in place, and a window-position hook
 * that keeps that grid's focus window around its current cell. It also builds a floating,
 * translucent picture of a selected range and draws the wheel-pan glyphs. The editing grid, the
 * per-grid focus windows, the hook key and the hint font name are shared globals.
 * GridModuleGridGone must run when a grid goes away, so that neither the editing pointer nor the
 * focus-window map keeps it. The pan glyphs are painted into registered bitmap resources the first
 * time one is drawn.
 */
#include "widgets/GridModule.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/GridWindows.h"

#include "platform/services/FileVersion.h"
#include "platform/PopupWindow.h"
#include "platform/services/SysUtils.h"

#include <map>

namespace {

// The grid whose cell is being edited in place. The hook reads it on every window move, and
// GridModuleGridGone clears it.
TExStringGrid* g_editingGrid = nullptr;
// Key returned by InstallWindowPosHook. A value of 0 means no hook is installed, so calling
// InstallGridHook a second time does nothing.
int g_hookKey = 0;
std::string g_hintFontName;
// Function-local static, built on first use. Each grid has at most one focus window, owned here
// until GridModuleGridGone erases its entry.
std::map<const TExStringGrid*, std::unique_ptr<TGridFocusWindow>>& FocusWindows()
{
    static std::map<const TExStringGrid*, std::unique_ptr<TGridFocusWindow>> windows;
    return windows;
}

// Reads a little-endian 32-bit value at byte offset at; the caller must already have checked that
// at + 4 fits. For example, bytes 01 02 03 04 give 0x04030201.
std::uint32_t U32(const std::vector<std::uint8_t>& b, size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// The pan glyphs: a ring with a dot and the arrows of the directions, on a
// magenta ground that drawing leaves out.
void PaintPanGlyph(TBitmap& b, bool vertical, bool horizontal)
{
    b.SetSize(32, 32);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(0xFF00FF);
    c.FillRect(Rect(0, 0, 32, 32));
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clWhite);
    c.Ellipse(4, 4, 28, 28);
    c.Brush().SetColor(clBlack);
    c.Ellipse(14, 14, 18, 18);
    // The arrow triangles point outward from the ring: up and down ones sit on x = 16, left and
    // right ones on y = 16.
    if (vertical) {
        c.Polygon({{16, 6}, {12, 11}, {20, 11}});
        c.Polygon({{16, 26}, {12, 21}, {20, 21}});
    }
    if (horizontal) {
        c.Polygon({{6, 16}, {11, 12}, {11, 20}});
        c.Polygon({{26, 16}, {21, 12}, {21, 20}});
    }
    c.Flush();
}

void RegisterPanGlyphs()
{
    // The three glyphs are registered together, so finding INTLI1 means all three are already
    // there.
    if (BitmapResourceExists("INTLI1")) return;
    RegisterBitmapResource("INTLI1", [](TBitmap& b) { PaintPanGlyph(b, true, true); });
    RegisterBitmapResource("INTLI2", [](TBitmap& b) { PaintPanGlyph(b, false, true); });
    RegisterBitmapResource("INTLI3", [](TBitmap& b) { PaintPanGlyph(b, true, false); });
}

} // namespace

// --- locale ----------------------------------------------------------------------------------

char GridTimeSeparator() { return FormatSettings().TimeSeparator; }
char GridDateSeparator() { return FormatSettings().DateSeparator; }
char GridThousandSeparator() { return FormatSettings().ThousandSeparator; }
char GridDecimalSeparator() { return FormatSettings().DecimalSeparator; }
std::string GridShortDateFormat() { return FormatSettings().ShortDateFormat; }
std::string GridShortTimeFormat() { return FormatSettings().ShortTimeFormat; }
std::string GridLongTimeFormat() { return FormatSettings().LongTimeFormat; }

// --- file version ------------------------------------------------------------------------------

int FileVersionMSOfBlock(const std::vector<std::uint8_t>& Block)
{
    // wLength, wValueLength, wType, then the key "VS_VERSION_INFO" in
    // UTF-16 with its terminating zero, then the value on a 32-bit boundary.
    if (Block.size() < 6) return -1;
    // The declared length is clamped to the buffer, so every bounds test below also keeps the
    // reads inside Block.
    const size_t length = std::min<size_t>(U16(Block, 0), Block.size());
    const size_t valueLength = U16(Block, 2);
    static const std::u16string key = u"VS_VERSION_INFO";
    size_t at = 6;
    // Compares the key one 16-bit unit at a time. A mismatch, or running past length, rejects the
    // block.
    for (char16_t ch : key) {
        if (at + 2 > length || U16(Block, at) != ch) return -1;
        at += 2;
    }
    if (at + 2 > length || U16(Block, at) != 0) return -1;
    at += 2;
    // Rounds up to a multiple of 4. The 15-unit key plus its zero ends at byte 38, so the value
    // starts at 40.
    at = (at + 3) & ~size_t(3);
    constexpr size_t kFixedInfoSize = 52;
    // The value must hold the 52-byte fixed part, and that part must lie inside the block.
    if (valueLength < kFixedInfoSize || at + kFixedInfoSize > length) return -1;
    if (U32(Block, at) != 0xFEEF04BDu) return -1;
    // Returns the 32-bit word found 8 bytes into the value.
    return static_cast<int>(U32(Block, at + 8));
}

int GetFileVersionMS(const std::string& FileName)
{
    const std::vector<std::uint8_t> info = ReadFileVersionInfo(FileName);
    // No version data gives -1, the same result as a malformed block.
    if (info.empty()) return -1;
    return FileVersionMSOfBlock(info);
}

// --- in-place editing and the hook ----------------------------------------------------------------

TExStringGrid* GridEditingGrid() { return g_editingGrid; }
void SetGridEditingGrid(TExStringGrid* Grid) { g_editingGrid = Grid; }

TGridFocusWindow* GridFocusWindow(TExStringGrid& Grid)
{
    // operator[] creates an empty slot for a new grid, which is then filled. The window is
    // therefore made on first request and reused afterwards.
    auto& w = FocusWindows()[&Grid];
    if (!w) w = std::make_unique<TGridFocusWindow>();
    return w.get();
}

void GridModuleGridGone(TExStringGrid* Grid)
{
    if (g_editingGrid == Grid) g_editingGrid = nullptr;
    FocusWindows().erase(Grid);
}

void GridCallWndHook()
{
    TExStringGrid* g = g_editingGrid;
    if (!g) return;
    TRect r = g->CellRect(g->Col(), g->Row());
    if (IGridHost* host = g->Host()) {
        // ScreenToClient of the screen origin gives the negated client origin. Offsetting by its
        // negation moves the cell rectangle into screen coordinates.
        const TPoint zero = host->ScreenToClient(Point(0, 0));
        OffsetRect(r, -zero.X, -zero.Y);
    }
    // The focus window reaches 4 pixels left and above the cell and 5 pixels right and below it.
    GridFocusWindow(*g)->SetBounds(r.Left - 4, r.Top - 4, r.Width() + 9, r.Height() + 9);
}

void InstallGridHook()
{
    if (g_hookKey == 0) g_hookKey = InstallWindowPosHook([] { GridCallWndHook(); });
}

void RemoveGridHook()
{
    if (g_hookKey == 0) return;
    // The key is reset after removal so that InstallGridHook can install the hook again.
    RemoveWindowPosHook(g_hookKey);
    g_hookKey = 0;
}

bool GridHookInstalled() { return g_hookKey != 0; }

std::string& GridHintFontName() { return g_hintFontName; }

void GridModuleShutdown()
{
    RemoveGridHook();
    // Only the hook and the hint font name are reset here; the editing grid and the focus windows
    // stay as they are.
    g_hintFontName.clear();
}

// --- floating picture -----------------------------------------------------------------------------

TNoActiveForm::TNoActiveForm()
{
    SetBorderStyle(TFormBorderStyle::bsNone);
    MakePopupWindow(*this, psStayOnTop | psDisabled);
}

std::unique_ptr<TNoActiveForm> SelectionToForm(TExStringGrid& Grid, const TGridRect& ARect)
{
    // 1. The whole grid as it shows now.
    TBitmap whole(Grid.ClientWidth(), Grid.ClientHeight());
    // The grid paints itself into an off-screen bitmap the size of its client area, so the copy
    // below shows the cells exactly as displayed.
    Grid.PaintOn(whole.Canvas(), Rect(0, 0, whole.Width(), whole.Height()));
    whole.Canvas().Flush();
    // Right to left the picture is the mirrored one: the range is taken
    // from its mirror image, and so is the picture of the range drawn on.
    const int mirror = Grid.UseRightToLeftAlignment() ? whole.Width() : 0;
    whole.Canvas().SetMirrorWidth(mirror);
    // 2. The corners' rectangles, ordered.
    TRect r1 = Grid.VirtualCellRect(ARect.Left, ARect.Top);
    TRect r2 = Grid.VirtualCellRect(ARect.Right, ARect.Bottom);
    // Selection corners may come in any order. The swaps make r1 the left rectangle and give it
    // the upper top and bottom.
    if (r2.Left < r1.Left) std::swap(r1, r2);
    if (r2.Bottom < r1.Bottom) {
        std::swap(r1.Top, r2.Top);
        std::swap(r1.Bottom, r2.Bottom);
    }
    // 3. The range's part of the picture.
    const int w = std::max(1, r2.Right - r1.Left + 1);
    const int h = std::max(1, r2.Bottom - r1.Top + 1);
    TBitmap part(w, h);
    if (mirror) part.Canvas().SetMirrorWidth(w);
    // The source starts one pixel right of and below r1's corner and ends two past r2's. Its size
    // is therefore (r2.Right + 2) - (r1.Left + 1) = w, and likewise h.
    part.Canvas().CopyRect(Rect(0, 0, w, h), whole.Canvas(), Rect(r1.Left + 1, r1.Top + 1, r2.Right + 2, r2.Bottom + 2));
    // 4. The fixed lines along an edge that starts at column or row 0.
    const TGridOptions o = Grid.Options();
    part.Canvas().Pen().SetColor(Grid.GridFixedLineColor());
    // A range starting at column 0 of a grid with fixed columns gets a line down its left edge
    // when the tested option is set. A range starting at row 0 gets a line along its top edge.
    if (std::min(ARect.Left, ARect.Right) == 0 && Grid.FixedCols() > 0 && o.Contains(goFixedHorzLine)) {
        part.Canvas().MoveTo(0, 0);
        part.Canvas().LineTo(0, h);
    }
    if (std::min(ARect.Top, ARect.Bottom) == 0 && Grid.FixedRows() > 0 && o.Contains(goFixedVertLine)) {
        part.Canvas().MoveTo(0, 0);
        part.Canvas().LineTo(w, 0);
    }
    part.Canvas().Flush();
    // 5. The form.
    auto form = std::make_unique<TNoActiveForm>();
    form->SetClientSize(w, h);
    auto* image = new TImage(form.get());
    image->SetAlign(TAlign::alClient);
    image->SetPicture(part);
    // Alpha 192 out of 255 leaves the picture about three quarters opaque.
    SetWindowAlpha(*form, 192);
    return form;
}

// --- wheel pan glyph ---------------------------------------------------------------------------------

void DrawWheelPanGlyph(TExStringGrid& Grid, TCanvas& Canvas, TPoint PanPos)
{
    const char* name = nullptr;
    // Vertical panning uses INTLI3, whose arrows point up and down. Horizontal panning uses INTLI2
    // and both directions use INTLI1. ipNone draws nothing.
    switch (Grid.IntelliPan) {
    case ipVertical: name = "INTLI3"; break;
    case ipHorizontal: name = "INTLI2"; break;
    case ipBoth: name = "INTLI1"; break;
    case ipNone: return;
    }
    // The glyph resources must exist before loading by name, so they are registered here on first
    // use.
    RegisterPanGlyphs();
    TBitmap glyph;
    glyph.LoadFromResourceName(name);
    TBitmap white(glyph.Width(), glyph.Height());
    // Drawing transparently onto a new bitmap leaves out the magenta ground. The result is then
    // drawn plainly at PanPos.
    white.Canvas().DrawTransparent(0, 0, glyph);
    white.Canvas().Flush();
    Canvas.Draw(PanPos.X, PanPos.Y, white);
}

void InvalidateWheelPanGlyph(TExStringGrid& Grid, TPoint PanPos)
{
    if (IGridHost* host = Grid.Host()) {
        // Invalidates the 32 by 32 square that the glyph's bitmap occupies. Without a host,
        // nothing happens.
        const TRect r = Bounds(PanPos.X, PanPos.Y, 32, 32);
        host->Invalidate(&r);
    }
}

/*
 * Implements the grid's behaviour apart from its window: a one-line in-place editor, the
 * TCustomGrid core, and a sparse cell store behind TStringGrid. The core keeps counts, column
 * widths, row heights, the current cell, the anchor and the top-left scroll position. It turns
 * key, mouse, wheel and scroll-bar input into moves of these through MoveCurrent and MoveTopLeft.
 * A grid reaches its window only through host_; while it has none it keeps bounds, focus, timers
 * and posted messages in its own fields. Each row of TGridRowCells holds its cells in a dense
 * array plus an ordered side map for far columns, and TGridCellStore keeps its rows the same way.
 */
#include "platform/Grids.h"

#include "platform/Clipbrd.h"
#include "platform/DrawText.h"
#include "platform/GridView.h"
#include "platform/services/SysUtils.h"
#include "platform/Themes.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <new>
#include <utility>

namespace {
// Shared by every setter and move that receives a row or column index outside 0 .. count - 1.
[[noreturn]] void IndexOutOfRange() { throw EInvalidGridOperation("Grid index out of range"); }

// Encodes one key character as one, two or three UTF-8 bytes: below 0x80 the byte itself, below
// 0x800 a 110xxxxx lead and one 10xxxxxx continuation, otherwise a 1110xxxx lead and two
// continuations; for example 0xE9 gives 0xC3 0xA9.
std::string CharToUtf8(TKeyChar ch)
{
    char32_t c = ch;
    std::string s;
    if (c < 0x80)
        s += char(c);
    else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}
}  // namespace

int TCustomGrid::WheelScrollLines = 3;

// --- TInplaceEdit ------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGrid* grid) : TComponent(grid), grid_(grid) {}

// Replaces the text from code. Equal text changes nothing, not even the caret. Otherwise the caret
// goes to the end, counted in characters. The window's field is refreshed only while the editor is
// visible, and Change fires unless the cell's own text is being loaded.
void TInplaceEdit::SetText(const std::string& t)
{
    if (t == text_) return;
    text_ = t;
    CaretPos = Utf8Length(text_);
    if (grid_ && grid_->Host() && visible_) grid_->Host()->EditorTextChanged();
    if (!loading_) Change();
}

// Text typed into the window's field: stored and reported through Change, without moving the caret
// or calling EditorTextChanged, since the field already shows it.
void TInplaceEdit::TextEdited(const std::string& t)
{
    if (t == text_) return;
    text_ = t;
    Change();
}

// Default change hook, empty; it runs after every edit except while loading_ is set.
void TInplaceEdit::Change() {}

namespace {
// Byte offset of the character index i of a UTF-8 text (clamped).
size_t Utf8Offset(const std::string& s, int i)
{
    // Walks i characters, each step passing a lead byte and then any 10xxxxxx continuation bytes;
    // for "aé" and i = 2 the result is 3. An index past the end stops at the text's size.
    size_t p = 0;
    for (int n = 0; n < i && p < s.size(); ++n) {
        ++p;
        while (p < s.size() && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) ++p;
    }
    return p;
}
}  // namespace

// Clamps the selection into the text, counted in characters, and puts the caret at its end; with 4
// characters, Select(3, 5) gives SelStart 3, SelLength 1, CaretPos 4.
void TInplaceEdit::Select(int Start, int Length)
{
    const int len = Utf8Length(text_);
    SelStart = std::clamp(Start, 0, len);
    SelLength = std::clamp(Length, 0, len - SelStart);
    CaretPos = SelStart + SelLength;
    if (grid_ && grid_->Host() && visible_) grid_->Host()->EditorTextChanged();
}

std::string TInplaceEdit::SelText() const
{
    if (SelLength <= 0) return {};
    // Character positions become byte offsets before the cut, so a multi-byte character is never
    // split.
    const size_t a = Utf8Offset(text_, SelStart), b = Utf8Offset(text_, SelStart + SelLength);
    return text_.substr(a, b - a);
}

void TInplaceEdit::ReplaceSelection(const std::string& s)
{
    // Without a selection the text goes in at the caret, and the span removed is empty because
    // max(0, SelLength) is 0.
    const int start = SelLength > 0 ? SelStart : CaretPos;
    const size_t a = Utf8Offset(text_, start), b = Utf8Offset(text_, start + std::max(0, SelLength));
    text_ = text_.substr(0, a) + s + text_.substr(b);
    // The caret ends just after the inserted text: "abcd" with 1 .. 2 selected, replaced by "XY",
    // gives "aXYd" with the caret at 3.
    SelStart = start + Utf8Length(s);
    SelLength = 0;
    CaretPos = SelStart;
    if (grid_ && grid_->Host() && visible_) grid_->Host()->EditorTextChanged();
    if (!loading_) Change();
}

int TInplaceEdit::LineOf(int Pos) const
{
    const size_t end = Utf8Offset(text_, Pos);
    int line = 0;
    for (size_t i = 0; i < end; ++i)
        if (text_[i] == '\r' || (text_[i] == '\n' && (i == 0 || text_[i - 1] != '\r'))) ++line;
    return line;
}

// False without a grid or host, or while the editor is not marked visible; otherwise the host says
// whether its field has the focus.
bool TInplaceEdit::Focused() const { return visible_ && grid_ && grid_->Host() && grid_->Host()->EditorFocused(); }

void TInplaceEdit::CopyToClipboard()
{
    // Without a selection the clipboard keeps what it held.
    if (SelLength > 0) SetClipboardText(SelText());
}

void TInplaceEdit::CutToClipboard()
{
    if (SelLength <= 0) return;
    SetClipboardText(SelText());
    // Removing the cut text goes through ReplaceSelection, so the field is refreshed and Change
    // fires.
    ReplaceSelection({});
}

void TInplaceEdit::PasteFromClipboard()
{
    // With text on the clipboard it replaces the selection or goes in at the caret; a clipboard
    // without text leaves the editor as it was.
    if (ClipboardHasText()) ReplaceSelection(ClipboardText());
}

// Takes the current cell's mask, limit and text from the grid. loading_ stays set around SetText,
// so loading does not count as an edit and Change stays silent.
void TInplaceEdit::UpdateContents()
{
    loading_ = true;
    editMask_ = grid_->GetEditMask(grid_->Col(), grid_->Row());
    maxLength_ = grid_->GetEditLimit();
    SetText(grid_->GetEditText(grid_->Col(), grid_->Row()));
    loading_ = false;
    Font.Assign(grid_->Font());
}

// Decides which keys leave the text for the grid's navigation. A key handed to the grid is set to
// 0, so the text field does not act on it too; all other keys stay with the field.
void TInplaceEdit::KeyDown(int& Key, TShiftState Shift)
{
    int len = Utf8Length(text_);
    bool toGrid = false;
    // Left leaves the text at its start, Right at its end; right to left
    // the other way round (the text's end reads last, at the left).
    switch (grid_->ColumnStepKey(Key)) {
    // Vertical and page keys always move the current cell, wherever the caret stands.
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: toGrid = true; break;
    // Tab navigates only under goTabs and without Alt, the same test that StandardKeyNavigation
    // makes.
    case VK_TAB: toGrid = grid_->Options().Contains(goTabs) && !Shift.Contains(ssAlt); break;
    // Left leaves only with the caret at 0 and nothing selected; with a selection the key stays in
    // the field.
    case VK_LEFT: toGrid = CaretPos == 0 && SelLength == 0; break;
    case VK_RIGHT: toGrid = CaretPos >= len && SelLength == 0; break;
    case VK_HOME:
    // Ctrl+Home and Ctrl+End jump in the grid; plain Home and End move the caret.
    case VK_END: toGrid = Shift.Contains(ssCtrl); break;
    default: break;
    }
    if (toGrid) {
        grid_->KeyDown(Key, Shift);
        Key = 0;
    }
}

void TInplaceEdit::KeyPress(TKeyChar& Key)
{
    // Enter goes to the grid's KeyPress, which closes the editor and stores the text (or opens it)
    // unless goAlwaysShowEditor is set.
    if (Key == u'\r') {
        grid_->KeyPress(Key);
        Key = 0;
    } else if (Key == 27) {
        // Escape: take the cell's text back and close without storing.
        loading_ = true;
        SetText(grid_->GetEditText(grid_->Col(), grid_->Row()));
        loading_ = false;
        // Under goAlwaysShowEditor the editor stays open and only its text is reset.
        if (!grid_->Options().Contains(goAlwaysShowEditor)) {
            visible_ = false;
            grid_->editorMode_ = false;
            if (grid_->Host()) {
                grid_->Host()->HideEditorWindow();
                // The field is hidden, so the grid's window takes the focus back.
                grid_->Host()->SetFocus();
            }
            grid_->InvalidateCell(grid_->Col(), grid_->Row());
        }
        Key = 0;
    } else if (Key == u'\t') {
        // Tab is never inserted as text; its navigation was already decided in KeyDown.
        Key = 0;
    } else if (Key >= 32 && maxLength_ > 0 && Utf8Length(text_) >= maxLength_ && SelLength == 0) {
        Beep();
        Key = 0;
    }
}

void TInplaceEdit::KeyUp(int&, TShiftState) {}

// --- TCustomGrid --------------------------------------------------------------------

TCustomGrid::TCustomGrid(TComponent* AOwner) : TComponent(AOwner)
{
    // The size tables start with one entry per initial column and row at the default sizes, and
    // every column is a tab stop.
    colWidths_.assign(size_t(colCount_), defaultColWidth_);
    rowHeights_.assign(size_t(rowCount_), defaultRowHeight_);
    tabStops_.assign(size_t(colCount_), true);
    // Any font change repaints the whole grid.
    font_.OnChange = [this] { Invalidate(); };
}

TCustomGrid::~TCustomGrid()
{
    // Marks the component as destroying before the window is told, so code reached during teardown
    // can see it.
    SetComponentStateFlag(csDestroying, true);
    if (host_) {
        host_->HideEditorWindow();
        host_->GridDestroyed();
        // host_ is cleared so nothing later in the teardown reaches the window that was just told
        // the grid is gone.
        host_ = nullptr;
    }
    // The grid's own window goes with it (and leaves its parent).
    if (TGridView* v = view_) {
        // view_ is cleared before the view is released and deleted, so Parent, Left, Visible and
        // the like no longer reach a view being destroyed.
        view_ = nullptr;
        v->ReleaseGrid();
        delete v;
    }
}

// --- the grid as a control of a window

void TCustomGrid::SetParent(TWinControl* AParent)
{
    // Setting the same parent again changes nothing, not even the editor.
    if (AParent == Parent()) return;
    // A grid shown in a window its caller made, with a host but no view of its own, cannot get a
    // second window.
    if (host_ && !view_) throw EInvalidGridOperation("Grid already has a window");
    // An open editor closes and stores its text before the window it stands in goes.
    if (editorMode_) HideEditor();
    // The client size is read while the old window still answers, so the new window gets the same
    // size.
    int w = ClientWidth(), h = ClientHeight();
    if (TGridView* v = view_) {
        // The old view's place, visibility, enabled state and tab order go back into the grid's
        // fields, so a parentless grid still reports them and a new view takes them over.
        left_ = v->Left();
        top_ = v->Top();
        visible_ = v->Visible();
        enabled_ = v->Enabled();
        tabOrder_ = v->TabOrder();
        view_ = nullptr;
        v->ReleaseGrid();
        delete v;
        // After the old view is gone these fields are the size the grid reports (ClientWidth uses
        // them without a host).
        clientW_ = w;
        clientH_ = h;
    }
    if (AParent) {
        // The new view owns the grid and makes itself the host, so host_ is set by the next line.
        view_ = new TGridView(this, AParent, true);
        host_->SetClientSize(w, h);
        // Only the position is taken from the fields; the size is the one SetClientSize just gave
        // the window.
        view_->SetBounds(left_, top_, view_->Width(), view_->Height());
        if (!visible_) view_->SetVisible(false);
        if (!enabled_) view_->SetEnabled(false);
        view_->SetTabStop(tabStop_);
        // Only a non-negative tab order is passed on.
        if (tabOrder_ >= 0) view_->SetTabOrder(tabOrder_);
        // Scroll range, editor place and a repaint for the window's new size.
        HandleResize();
    }
    ParentChanged();
}

// Without a view the grid has no parent, and its place comes from the fields kept by SetBounds or
// the last view.
TWinControl* TCustomGrid::Parent() const { return view_ ? view_->Parent() : nullptr; }
int TCustomGrid::Left() const { return view_ ? view_->Left() : left_; }
int TCustomGrid::Top() const { return view_ ? view_->Top() : top_; }

// With a view the view takes the bounds. Otherwise the place is stored, and the size goes through
// SetClientSize, which still reaches a caller-made host.
void TCustomGrid::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (view_) {
        view_->SetBounds(ALeft, ATop, AWidth, AHeight);
        return;
    }
    left_ = ALeft;
    top_ = ATop;
    SetClientSize(AWidth, AHeight);
}

bool TCustomGrid::Visible() const { return view_ ? view_->Visible() : visible_; }

void TCustomGrid::SetVisible(bool v)
{
    // The field is kept even while a view exists, so a later SetParent gives a new view the same
    // state; the other setters below do the same.
    visible_ = v;
    if (view_) view_->SetVisible(v);
}

bool TCustomGrid::Enabled() const { return view_ ? view_->Enabled() : enabled_; }

void TCustomGrid::SetEnabled(bool v)
{
    enabled_ = v;
    if (view_) view_->SetEnabled(v);
}

// A grid without its own view cannot take the focus, even when a caller-made host exists.
bool TCustomGrid::CanFocus() const { return view_ && view_->CanFocus(); }

// Without a host the request is only remembered in focused_.
void TCustomGrid::SetFocus()
{
    if (host_)
        host_->SetFocus();
    else
        focused_ = true;
}

int TCustomGrid::TabOrder() const { return view_ ? view_->TabOrder() : tabOrder_; }

void TCustomGrid::SetTabOrder(int v)
{
    tabOrder_ = v;
    if (view_) view_->SetTabOrder(v);
}

bool TCustomGrid::TabStop() const { return view_ ? view_->TabStop() : tabStop_; }

void TCustomGrid::SetTabStop(bool v)
{
    tabStop_ = v;
    if (view_) view_->SetTabStop(v);
}

// Attaching a host sets its scroll bars at once; null detaches without notifying anything.
void TCustomGrid::SetHost(IGridHost* host)
{
    host_ = host;
    if (host_) UpdateScrollRange();
}

// Without a host the size last stored, never negative because SetClientSize clamps it.
int TCustomGrid::ClientWidth() const { return host_ ? host_->ClientSize().cx : clientW_; }
int TCustomGrid::ClientHeight() const { return host_ ? host_->ClientSize().cy : clientH_; }

void TCustomGrid::SetClientSize(int w, int h)
{
    clientW_ = std::max(0, w);
    clientH_ = std::max(0, h);
    // A grid with a window resizes the window (which reports back).
    if (host_) {
        host_->SetClientSize(clientW_, clientH_);
        return;
    }
    // Without a host nothing reports a resize back, so the scroll state and repaint are done here.
    HandleResize();
}

// While painting, the painting canvas. Otherwise a 1x1 bitmap made once and kept serves for
// measuring, and the grid's font is copied onto it on every call so font changes show.
TCanvas* TCustomGrid::Canvas() const
{
    if (canvas_) return canvas_;
    if (!scratch_) scratch_ = std::make_unique<TBitmap>(1, 1);
    TCanvas& c = scratch_->Canvas();
    c.Font().Assign(font_);
    return &c;
}

// --- counts and sizes

// Counts beyond this would make the size tables unreasonably large.
constexpr int kMaxGridCount = 10000000;

// Counts below 1 become 1. Counts above kMaxGridCount throw before anything changes. An unchanged
// count does nothing.
void TCustomGrid::SetColCount(int v)
{
    if (v < 1) v = 1;
    if (v > kMaxGridCount) throw EInvalidGridOperation("Grid too large for operation");
    if (v == colCount_) return;
    int oldC = colCount_, oldR = rowCount_;
    // Fixed columns shrink to stay below the count: with 3 fixed, a count of 2 leaves 1 fixed.
    if (v <= fixedCols_) fixedCols_ = v - 1;
    colCount_ = v;
    // New columns get the default width and a tab stop; dropped columns lose their entries.
    colWidths_.resize(size_t(v), defaultColWidth_);
    tabStops_.resize(size_t(v), true);
    // Clamping comes before SizeChanged, so a subclass sees a current cell inside the new counts
    // and is given the old counts.
    CheckCounts();
    SizeChanged(oldC, oldR);
    UpdateScrollRange();
    Invalidate();
}

// Same rules as SetColCount for rows.
void TCustomGrid::SetRowCount(int v)
{
    if (v < 1) v = 1;
    if (v > kMaxGridCount) throw EInvalidGridOperation("Grid too large for operation");
    if (v == rowCount_) return;
    int oldC = colCount_, oldR = rowCount_;
    if (v <= fixedRows_) fixedRows_ = v - 1;
    rowCount_ = v;
    rowHeights_.resize(size_t(v), defaultRowHeight_);
    CheckCounts();
    SizeChanged(oldC, oldR);
    UpdateScrollRange();
    Invalidate();
}

// Negative counts throw an index error. At least one column must stay scrollable, so a value equal
// to or above the count throws.
void TCustomGrid::SetFixedCols(int v)
{
    if (v < 0) IndexOutOfRange();
    if (v >= colCount_) throw EInvalidGridOperation("Fixed column count must be less than column count");
    if (v == fixedCols_) return;
    fixedCols_ = v;
    CheckCounts();
    UpdateScrollRange();
    Invalidate();
}

// Same rules as SetFixedCols for rows.
void TCustomGrid::SetFixedRows(int v)
{
    if (v < 0) IndexOutOfRange();
    if (v >= rowCount_) throw EInvalidGridOperation("Fixed row count must be less than row count");
    if (v == fixedRows_) return;
    fixedRows_ = v;
    CheckCounts();
    UpdateScrollRange();
    Invalidate();
}

// Keeps current cell, anchor and top-left inside the counts.
void TCustomGrid::CheckCounts()
{
    // The upper bound never falls below the fixed count, so with fixed = count - 1 the range is
    // that one index. A current column 7 becomes 4 when the count drops to 5.
    auto clampCol = [&](int c) { return std::clamp(c, fixedCols_, std::max(fixedCols_, colCount_ - 1)); };
    auto clampRow = [&](int r) { return std::clamp(r, fixedRows_, std::max(fixedRows_, rowCount_ - 1)); };
    current_ = {clampCol(current_.X), clampRow(current_.Y)};
    anchor_ = {clampCol(anchor_.X), clampRow(anchor_.Y)};
    // The top-left is limited by MaxLeftCol and MaxTopRow, so the view is never scrolled past the
    // page that ends with the last column or row.
    topLeft_ = {std::clamp(topLeft_.X, fixedCols_, std::max(fixedCols_, MaxLeftCol())),
                std::clamp(topLeft_.Y, fixedRows_, std::max(fixedRows_, MaxTopRow()))};
}

void TCustomGrid::ClampCurrent() { CheckCounts(); }

// Resets the width of every column, not only of new ones; negative values become 0.
void TCustomGrid::SetDefaultColWidth(int v)
{
    if (v < 0) v = 0;
    defaultColWidth_ = v;
    std::fill(colWidths_.begin(), colWidths_.end(), v);
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int v)
{
    if (v < 0) v = 0;
    defaultRowHeight_ = v;
    std::fill(rowHeights_.begin(), rowHeights_.end(), v);
    RowHeightsChanged();
}

// Outside the grid this returns the default width instead of throwing; the setter throws.
int TCustomGrid::ColWidths(int c) const
{
    if (c < 0 || c >= colCount_) return defaultColWidth_;
    return colWidths_[size_t(c)];
}

void TCustomGrid::SetColWidths(int c, int w)
{
    if (c < 0 || c >= colCount_) IndexOutOfRange();
    if (w < 0) w = 0;
    // An unchanged width skips clamping, scroll update and repaint.
    if (colWidths_[size_t(c)] == w) return;
    colWidths_[size_t(c)] = w;
    ColWidthsChanged();
}

int TCustomGrid::RowHeights(int r) const
{
    if (r < 0 || r >= rowCount_) return defaultRowHeight_;
    return rowHeights_[size_t(r)];
}

void TCustomGrid::SetRowHeights(int r, int h)
{
    if (r < 0 || r >= rowCount_) IndexOutOfRange();
    if (h < 0) h = 0;
    if (rowHeights_[size_t(r)] == h) return;
    rowHeights_[size_t(r)] = h;
    RowHeightsChanged();
}

// The line width is added to every cell's extent, so top-left limits, scroll range and hit tests
// all change with it.
void TCustomGrid::SetGridLineWidth(int w)
{
    if (w < 0) w = 0;
    if (w == gridLineWidth_) return;
    gridLineWidth_ = w;
    CheckCounts();
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions o)
{
    if (o == options_) return;
    // Turning editing off, or row select on, closes an open editor and stores its text.
    bool editingOff = !o.Contains(goEditing) || o.Contains(goRowSelect);
    options_ = o;
    if (editingOff && editorMode_) HideEditor();
    // Under row select the anchor's row is clamped into the scrollable rows; rowCount_ - 1 is
    // never below fixedRows_.
    if (o.Contains(goRowSelect)) anchor_.Y = std::clamp(anchor_.Y, fixedRows_, rowCount_ - 1);
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor c)
{
    if (c == fixedColor_) return;
    fixedColor_ = c;
    Invalidate();
}

void TCustomGrid::SetColor(TColor c)
{
    if (c == color_) return;
    color_ = c;
    Invalidate();
}

bool TCustomGrid::TabStops(int c) const
{
    // Columns outside the grid count as tab stops.
    if (c < 0 || c >= colCount_) return true;
    return tabStops_[size_t(c)];
}

void TCustomGrid::SetTabStops(int c, bool on)
{
    if (c < 0 || c >= colCount_) IndexOutOfRange();
    // No repaint: only Tab navigation reads these flags.
    tabStops_[size_t(c)] = on;
}

// --- geometry

int TCustomGrid::FixedWidth() const
{
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c) w += ColWidths(c) + gridLineWidth_;
    return w;
}

int TCustomGrid::FixedHeight() const
{
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r) h += RowHeights(r) + gridLineWidth_;
    return h;
}

int TCustomGrid::ColLeft(int c) const
{
    if (c < 0 || c >= colCount_) return -1;
    int x = 0;
    if (c < fixedCols_) {
        for (int i = 0; i < c; ++i) x += ColWidths(i) + gridLineWidth_;
        return x;
    }
    if (c < topLeft_.X) return -1;
    x = FixedWidth();
    for (int i = topLeft_.X; i < c; ++i) {
        x += ColWidths(i) + gridLineWidth_;
        if (x >= ClientWidth()) return -1;
    }
    return x < ClientWidth() ? x : -1;
}

// Same rule as ColLeft for rows, against ClientHeight.
int TCustomGrid::RowTop(int r) const
{
    if (r < 0 || r >= rowCount_) return -1;
    int y = 0;
    if (r < fixedRows_) {
        for (int i = 0; i < r; ++i) y += RowHeights(i) + gridLineWidth_;
        return y;
    }
    if (r < topLeft_.Y) return -1;
    y = FixedHeight();
    for (int i = topLeft_.Y; i < r; ++i) {
        y += RowHeights(i) + gridLineWidth_;
        if (y >= ClientHeight()) return -1;
    }
    return y < ClientHeight() ? y : -1;
}

// Empty when either index is not shown. The rectangle leaves out the grid line to its right and
// below, and may reach past the client edge for a partly shown cell.
TRect TCustomGrid::CellRect(int ACol, int ARow) const
{
    int l = ColLeft(ACol), t = RowTop(ARow);
    if (l < 0 || t < 0) return {};
    return {l, t, l + ColWidths(ACol), t + RowHeights(ARow)};
}

// Unites the rectangles of every cell in the range one by one, so the cost grows with the range's
// area.
TRect TCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const
{
    TRect r{};
    for (int c = ALeft; c <= ARight; ++c)
        for (int rw = ATop; rw <= ABottom; ++rw) r = UnionRect(r, CellRect(c, rw));
    return r;
}

// Takes a point as the window reports it, mirrors it into layout coordinates when right to left,
// then hit-tests.
TGridCoord TCustomGrid::MouseCoord(int X, int Y) const { return LayoutMouseCoord(MirrorX(X), Y); }

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    const TGridCoord g = MouseCoord(X, Y);
    ACol = g.X;
    ARow = g.Y;
}

TGridCoord TCustomGrid::LayoutMouseCoord(int X, int Y) const
{
    TGridCoord g{-1, -1};
    if (X < 0 || Y < 0 || X >= ClientWidth() || Y >= ClientHeight()) return g;
    int x = 0;
    for (int c = 0; c < colCount_; ++c) {
        if (c >= fixedCols_ && c < topLeft_.X) continue;
        int e = ColWidths(c) + gridLineWidth_;
        if (X >= x && X < x + e) {
            g.X = c;
            break;
        }
        x += e;
        if (x > X) break;
    }
    int y = 0;
    for (int r = 0; r < rowCount_; ++r) {
        if (r >= fixedRows_ && r < topLeft_.Y) continue;
        int e = RowHeights(r) + gridLineWidth_;
        if (Y >= y && Y < y + e) {
            g.Y = r;
            break;
        }
        y += e;
        if (y > Y) break;
    }
    // Both axes must hit; a point right of the last column gives (-1, -1) even when a row was
    // found.
    if (g.X < 0 || g.Y < 0) return {-1, -1};
    return g;
}

void TCustomGrid::LayoutMouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    const TGridCoord g = LayoutMouseCoord(X, Y);
    ACol = g.X;
    ARow = g.Y;
}

// Counts the columns from the top-left that fit wholly right of the fixed part. It is at least 1
// while scrollable columns exist, so a column wider than the view still makes a page. Space 200
// with extents of 65 gives 3.
int TCustomGrid::VisibleColCount() const
{
    int avail = ClientWidth() - FixedWidth();
    int n = 0, w = 0;
    for (int c = topLeft_.X; c < colCount_; ++c) {
        w += ColWidths(c) + gridLineWidth_;
        if (w > avail) break;
        ++n;
    }
    return colCount_ > fixedCols_ ? std::max(1, n) : 0;
}

// Same count for rows, against the space below the fixed rows.
int TCustomGrid::VisibleRowCount() const
{
    int avail = ClientHeight() - FixedHeight();
    int n = 0, h = 0;
    for (int r = topLeft_.Y; r < rowCount_; ++r) {
        h += RowHeights(r) + gridLineWidth_;
        if (h > avail) break;
        ++n;
    }
    return rowCount_ > fixedRows_ ? std::max(1, n) : 0;
}

// Adds widths from the last column backwards while they fit, giving the first column of the last
// full page. For 10 columns of extent 65 and space 200 the walk stops at 6 and returns 7, so
// columns 7 .. 9 fill the view. When all fit the result is fixedCols_.
int TCustomGrid::MaxLeftCol() const
{
    int avail = ClientWidth() - FixedWidth();
    int c = colCount_ - 1, w = 0;
    while (c >= fixedCols_) {
        w += ColWidths(c) + gridLineWidth_;
        if (w > avail) break;
        --c;
    }
    return std::max(fixedCols_, std::min(colCount_ - 1, c + 1));
}

int TCustomGrid::MaxTopRow() const
{
    // As MaxLeftCol, but the space also loses BottomCovered() when that is positive.
    int avail = ClientHeight() - FixedHeight() - std::max(0, BottomCovered());
    int r = rowCount_ - 1, h = 0;
    while (r >= fixedRows_) {
        h += RowHeights(r) + gridLineWidth_;
        if (h > avail) break;
        --r;
    }
    return std::max(fixedRows_, std::min(rowCount_ - 1, r + 1));
}

// --- current cell, selection, scrolling

void TCustomGrid::SetCol(int c)
{
    // The same column does nothing: no SelectCell, no Click. Otherwise the anchor moves with it
    // and the cell is scrolled into view.
    if (c == current_.X) return;
    FocusCell(c, current_.Y, true);
}

void TCustomGrid::SetRow(int r)
{
    if (r == current_.Y) return;
    FocusCell(current_.X, r, true);
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    // MoveCurrent may be refused by SelectCell and return quietly; Click is called in either case.
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    Click();
}

TGridRect TCustomGrid::Selection() const
{
    // The anchor and current cell as a normalised rectangle: anchor (3, 2) and current (1, 5) give
    // columns 1 .. 3, rows 2 .. 5.
    TGridRect r{std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y), std::max(anchor_.X, current_.X),
                std::max(anchor_.Y, current_.Y)};
    // Under row select the rectangle spans every scrollable column.
    if (options_.Contains(goRowSelect)) {
        r.Left = fixedCols_;
        r.Right = colCount_ - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& r)
{
    // Both corners must lie inside the grid, fixed cells allowed. Left/Top becomes the anchor and
    // Right/Bottom the current cell, without SelectCell, scrolling or editor handling.
    auto inside = [&](int c, int rw) { return c >= 0 && rw >= 0 && c < colCount_ && rw < rowCount_; };
    if (!inside(r.Left, r.Top) || !inside(r.Right, r.Bottom)) IndexOutOfRange();
    TGridRect old = Selection();
    anchor_ = {r.Left, r.Top};
    current_ = {r.Right, r.Bottom};
    SelectionMoved(old);
}

void TCustomGrid::SetSelectionOutside()
{
    TGridRect old = Selection();
    // One past the last cell, so no cell lies in the selection or is current, until the next
    // CheckCounts clamps both back inside.
    anchor_ = {colCount_, rowCount_};
    current_ = anchor_;
    SelectionMoved(old);
}

void TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    // Runs in this order: range check, which throws; SelectCell's veto; capture the old selection
    // for repainting; end an open edit; move; scroll; repaint.
    if (ACol < 0 || ARow < 0 || ACol >= colCount_ || ARow >= rowCount_) IndexOutOfRange();
    if (!SelectCell(ACol, ARow)) return;
    TGridRect old = Selection();
    bool moved = ACol != current_.X || ARow != current_.Y;
    // An edit ends when the current cell moves, also one whose editor the
    // view has just scrolled out of sight (PageDown scrolls, then moves).
    if (moved && editor_ && (editor_->Visible() || editorMode_)) {
        UpdateText();
        editor_->visible_ = false;
        if (host_) host_->HideEditorWindow();
        if (!options_.Contains(goAlwaysShowEditor)) editorMode_ = false;
    }
    current_ = {ACol, ARow};
    // The anchor stays only for a range-select move that asks to keep it, such as a Shift
    // extension.
    if (MoveAnchor || !options_.Contains(goRangeSelect)) anchor_ = current_;
    if (Show) ScrollInView(ACol, ARow);
    SelectionMoved(old);
    // An always-shown editor reopens over the new cell, but only when the cell actually changed.
    if (moved && options_.Contains(goAlwaysShowEditor) && options_.Contains(goEditing)) ShowEditor();
}

void TCustomGrid::PlaceCurrent(TGridCoord ACurrent, TGridCoord AAnchor)
{
    // Sets both cells as given, with no SelectCell, scrolling or editor handling. Positions
    // outside the grid are ignored silently, whereas SetSelection throws for them.
    auto inside = [&](TGridCoord p) { return p.X >= 0 && p.Y >= 0 && p.X < colCount_ && p.Y < rowCount_; };
    if (!inside(ACurrent) || !inside(AAnchor)) return;
    TGridRect old = Selection();
    current_ = ACurrent;
    anchor_ = AAnchor;
    SelectionMoved(old);
}

void TCustomGrid::SelectionMoved(const TGridRect& OldSel)
{
    // Without a host there is nothing to repaint. An unchanged rectangle still repaints the
    // current cell, whose focus mark may have moved; otherwise both the old and new boxes are
    // repainted.
    if (!host_) return;
    TGridRect now = Selection();
    if (OldSel == now) {
        InvalidateCell(current_.X, current_.Y);
        return;
    }
    InvalidateRect(BoxRect(OldSel.Left, OldSel.Top, OldSel.Right, OldSel.Bottom));
    InvalidateRect(BoxRect(now.Left, now.Top, now.Right, now.Bottom));
}

void TCustomGrid::MoveTopLeft(int ALeft, int ATop)
{
    // Clamped into fixed .. MaxLeftCol / MaxTopRow; a result equal to the present top-left does
    // nothing, and TopLeftChanged is not called.
    ALeft = std::clamp(ALeft, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
    ATop = std::clamp(ATop, fixedRows_, std::max(fixedRows_, MaxTopRow()));
    if (ALeft == topLeft_.X && ATop == topLeft_.Y) return;
    const TGridCoord old = topLeft_;
    topLeft_ = {ALeft, ATop};
    // A horizontal change repaints everything. A vertical-only change first tries to move the
    // shown pixels, and repaints everything if that fails.
    if (old.X != ALeft || !ScrollByCopy(old.Y)) Invalidate();
    UpdateScrollRange();
    TopLeftChanged();
}

// This default leaves the area as given; an override may narrow it through the reference.
bool TCustomGrid::CanScrollByCopy(TRect&) const
{
    // The sizing line and the drop mark of a move stand at window places.
    return state_ == gsNormal || state_ == gsSelecting;
}

bool TCustomGrid::ScrollByCopy(int OldTop)
{
    // False makes the caller repaint all: there is no host, drawing is locked, tracking is under
    // way, or the host cannot scroll.
    if (!host_ || redrawLock_ != 0) return false;
    const TRect rows{0, FixedHeight(), ClientWidth(), ClientHeight()};
    TRect area = rows;
    if (!CanScrollByCopy(area)) return false;
    // The rows between the two top rows are the distance every scrolling
    // row moves; a move by the area's height or more shows new rows only.
    const int room = area.Bottom - area.Top;
    int distance = 0;
    for (int r = std::min(OldTop, topLeft_.Y); r < std::max(OldTop, topLeft_.Y) && distance < room; ++r)
        distance += RowHeights(r) + gridLineWidth_;
    // A move by at least the area's height brings in new rows only; a repaint costs no more than
    // scrolling then.
    if (room <= 0 || distance >= room) return false;
    const int dy = topLeft_.Y > OldTop ? -distance : distance;
    // The window marks the rows that came into view; the strips along the
    // edges that did not move are marked here.
    if (!host_->ScrollRect(MirrorRect(area), dy)) return false;
    // With the default CanScrollByCopy the area equals rows, so both strips are empty; they matter
    // only when an override narrows the area.
    for (const TRect& still : {TRect{rows.Left, rows.Top, rows.Right, area.Top},
                               TRect{rows.Left, area.Bottom, rows.Right, rows.Bottom}})
        if (!IsRectEmpty(still)) host_->Invalidate(&still);
    return true;
}

void TCustomGrid::SetTopRow(int r) { MoveTopLeft(topLeft_.X, r); }
void TCustomGrid::SetLeftCol(int c) { MoveTopLeft(c, topLeft_.Y); }

// Scrolls as little as needed. A cell left of or above the view becomes the top-left; otherwise
// the smallest top-left that shows the cell whole is used, if it exceeds the current one. Fixed
// indexes leave their axis unchanged. With space 200, extents 65 and ACol 9 the walk gives 7.
void TCustomGrid::ScrollInView(int ACol, int ARow)
{
    int left = topLeft_.X, top = topLeft_.Y;
    if (ACol >= fixedCols_ && ACol < colCount_) {
        if (ACol < left)
            left = ACol;
        else {
            // Smallest left column that shows ACol entirely.
            int avail = ClientWidth() - FixedWidth();
            int w = ColWidths(ACol) + gridLineWidth_, l = ACol;
            while (l - 1 >= fixedCols_ && w + ColWidths(l - 1) + gridLineWidth_ <= avail) {
                --l;
                w += ColWidths(l) + gridLineWidth_;
            }
            if (left < l) left = l;
        }
    }
    if (ARow >= fixedRows_ && ARow < rowCount_) {
        if (ARow < top)
            top = ARow;
        else {
            int avail = ClientHeight() - FixedHeight();
            int h = RowHeights(ARow) + gridLineWidth_, t = ARow;
            while (t - 1 >= fixedRows_ && h + RowHeights(t - 1) + gridLineWidth_ <= avail) {
                --t;
                h += RowHeights(t) + gridLineWidth_;
            }
            if (top < t) top = t;
        }
    }
    MoveTopLeft(left, top);
}

// --- hooks: defaults

void TCustomGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // Only the event; painting the cell's content is left to overrides and the handler.
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TCustomGrid::SelectCell(int ACol, int ARow)
{
    bool can = true;
    // A handler vetoes a move by setting can to false.
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
    return can;
}

void TCustomGrid::TopLeftChanged()
{
    // Keeps an open editor over its cell after a scroll. When the cell is scrolled out of view the
    // editor is hidden but editorMode_ stays, so the next MoveCurrent still stores and ends the
    // edit.
    if (editor_ && editor_->Visible()) {
        TRect r = CellRect(current_.X, current_.Y);
        if (IsRectEmpty(r)) {
            editor_->visible_ = false;
            if (host_) host_->HideEditorWindow();
        } else {
            editor_->bounds_ = r;
            editor_->BoundsChanged();
            if (host_) host_->ShowEditorWindow(editor_->bounds_);
        }
    }
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// Empty by default; TStringGrid drops and resizes its cells here.
void TCustomGrid::SizeChanged(int, int) {}

// Clamping, scroll range, editor position and repaint after any width change; RowHeightsChanged
// does the same for heights.
void TCustomGrid::ColWidthsChanged()
{
    CheckCounts();
    UpdateScrollRange();
    InvalidateEditor();
    Invalidate();
}

void TCustomGrid::RowHeightsChanged()
{
    CheckCounts();
    UpdateScrollRange();
    InvalidateEditor();
    Invalidate();
}

void TCustomGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    // Called after widths and tab stops have moved, before the repaint; TStringGrid moves its
    // cells here.
    if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

void TCustomGrid::Click()
{
    if (OnClick) OnClick(this);
}

void TCustomGrid::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}

// A new window gets scroll bars for the present sizes at once.
void TCustomGrid::CreateWnd() { UpdateScrollRange(); }

void TCustomGrid::DoEnter()
{
    // Repaints the current cell so its focus mark follows the focus.
    InvalidateCell(current_.X, current_.Y);
    if (OnEnter) OnEnter(this);
}

void TCustomGrid::DoExit()
{
    InvalidateCell(current_.X, current_.Y);
    if (OnExit) OnExit(this);
}

void TCustomGrid::WndProc(TMessage& Message)
{
    // Only timers are handled, with the timer id in WParam; every other message is ignored.
    if (Message.Msg == WM_TIMER) TimerEvent(int(Message.WParam));
}

void TCustomGrid::TimerEvent(int) {}

// --- keyboard

void TCustomGrid::KeyDown(int& Key, TShiftState Shift)
{
    // OnKeyDown consumes a key by setting it to 0, which skips all navigation.
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    if (Key == 0) return;
    StandardKeyNavigation(Key, Shift);
}

void TCustomGrid::StandardKeyNavigation(int& Key, TShiftState Shift)
{
    // Ctrl held together with Alt does not count as Ctrl.
    bool ctrl = Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
    bool rowSel = options_.Contains(goRowSelect);
    // Works on copies and applies them at the end: the top-left first, then the current cell, so
    // MoveCurrent's ScrollInView starts from the new top.
    TGridCoord cur = current_, tl = topLeft_;
    // The page is measured at the current top before anything moves.
    int page = VisibleRowCount();
    bool handled = true;
    switch (Key) {
    case VK_UP:
        // Ctrl+Up and Ctrl+Down scroll the view by one row and leave the current cell where it is.
        if (ctrl) tl.Y -= 1;
        else cur.Y -= 1;
        break;
    case VK_DOWN:
        if (ctrl) tl.Y += 1;
        else cur.Y += 1;
        break;
    case VK_LEFT:
    case VK_RIGHT: {
        int d = Key == VK_RIGHT ? 1 : -1;
        // Right to left, Left goes on to the next column.
        if (!rowSel && UseRightToLeftAlignment()) d = -d;
        // Under row select, Left and Right step the row instead of the column, with no
        // right-to-left swap.
        if (rowSel)
            cur.Y += d;
        else if (ctrl) {
            // Ctrl+Left and Ctrl+Right move both the cell and the view by a page of columns.
            int n = VisibleColCount();
            cur.X += d * n;
            tl.X += d * n;
        } else
            cur.X += d;
        break;
    }
    case VK_PRIOR:
        // Ctrl+PageUp goes to the top shown row and Ctrl+PageDown to the last. Plain paging moves
        // both cell and view: top 10, page 5, current 12 gives current 17 and top 15, then
        // clamping.
        if (ctrl) cur.Y = tl.Y;
        else {
            cur.Y -= page;
            tl.Y -= page;
        }
        break;
    case VK_NEXT:
        if (ctrl) cur.Y = tl.Y + page - 1;
        else {
            cur.Y += page;
            tl.Y += page;
        }
        break;
    case VK_HOME:
        if (ctrl) cur = {fixedCols_, fixedRows_};
        else if (rowSel) cur.Y = fixedRows_;
        else cur.X = fixedCols_;
        break;
    case VK_END:
        if (ctrl) cur = {colCount_ - 1, rowCount_ - 1};
        else if (rowSel) cur.Y = rowCount_ - 1;
        else cur.X = colCount_ - 1;
        break;
    case VK_TAB:
        if (!options_.Contains(goTabs) || Shift.Contains(ssAlt)) {
            handled = false;
            break;
        }
        {
            // Next / previous column with a tab stop, wrapping rows.
            bool back = Shift.Contains(ssShift);
            int c = cur.X, r = cur.Y;
            // Bounds the search to one lap over every scrollable row's columns plus one, so a grid
            // without tab stops ends the loop; 5 columns and 10 rows with 1 fixed give 46.
            int guard = colCount_ * std::max(1, rowCount_ - fixedRows_) + 1;
            do {
                if (back) {
                    if (--c < fixedCols_) {
                        c = colCount_ - 1;
                        if (--r < fixedRows_) r = rowCount_ - 1;
                    }
                } else if (++c >= colCount_) {
                    c = fixedCols_;
                    if (++r >= rowCount_) r = fixedRows_;
                }
            } while (!TabStops(c) && --guard > 0);
            cur = {c, r};
            Shift -= ssShift;  // Shift+Tab does not select
        }
        break;
    // F2 opens the editor with the caret at the end and returns before any clamping or move; the
    // key is not cleared.
    case VK_F2:
        SetEditorMode(true);
        return;
    default: handled = false;
    }
    if (!handled) return;
    // The target is clamped into the scrollable cells.
    cur.X = std::clamp(cur.X, fixedCols_, std::max(fixedCols_, colCount_ - 1));
    cur.Y = std::clamp(cur.Y, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    if (!(tl == topLeft_)) MoveTopLeft(tl.X, tl.Y);
    // Shift alone reruns MoveCurrent even when the cell did not change; Tab never extends a
    // selection.
    if (!(cur == current_) || Shift.Contains(ssShift)) {
        bool extend = Shift.Contains(ssShift) && options_.Contains(goRangeSelect) && Key != VK_TAB;
        MoveCurrent(cur.X, cur.Y, !extend, true);
        Click();
    }
}

void TCustomGrid::KeyUp(int& Key, TShiftState Shift)
{
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TCustomGrid::KeyPress(TKeyChar& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
    if (Key == 0) return;
    // Enter toggles the editor unless it is always shown, and is consumed either way.
    if (Key == u'\r' && !options_.Contains(goAlwaysShowEditor)) {
        if (editorMode_)
            HideEditor();
        else
            ShowEditor();
        Key = 0;
        return;
    }
    // Backspace, or any printable character except 127, starts an edit whose text is that
    // character; Backspace starts with empty text.
    if (!editorMode_ && options_.Contains(goEditing) && !options_.Contains(goRowSelect) &&
        (Key == 8 || (Key >= 32 && Key != 127))) {
        ShowEditorChar(Key);
        Key = 0;
    }
}

// --- wheel

bool TCustomGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool handled = false;
    // Counts whole notches of 120, and any smaller nonzero delta counts as one: 240 gives two
    // steps up, -60 one step down. Positive deltas go up.
    int notches = WheelDelta / 120;
    if (notches == 0 && WheelDelta != 0) notches = WheelDelta > 0 ? 1 : -1;
    for (int i = 0; i < std::abs(notches); ++i)
        handled |= notches < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
    return handled;
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    if (handled) return true;
    // Without a handler each step moves the current row down by one, moving the anchor and
    // scrolling; at the last row nothing moves, but the step still counts as handled.
    if (current_.Y < rowCount_ - 1) MoveCurrent(current_.X, current_.Y + 1, true, true);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    if (handled) return true;
    // Moving up stops at the first scrollable row.
    if (current_.Y > fixedRows_) MoveCurrent(current_.X, current_.Y - 1, true, true);
    return true;
}

// --- mouse

// True when (X, Y) lies on a column border of the fixed rows (goColSizing)
// or a row border of the fixed columns (goRowSizing).
bool TCustomGrid::SizingHit(int X, int Y, bool& isCol, int& index) const
{
    const int tol = 3;
    if (options_.Contains(goColSizing) && Y >= 0 && Y < FixedHeight()) {
        for (int c = 0; c < colCount_; ++c) {
            int l = ColLeft(c);
            if (l < 0) continue;
            int border = l + ColWidths(c);
            if (X >= border - tol && X <= border + gridLineWidth_ + tol - 1) {
                isCol = true;
                index = c;
                return true;
            }
        }
    }
    if (options_.Contains(goRowSizing) && X >= 0 && X < FixedWidth()) {
        for (int r = 0; r < rowCount_; ++r) {
            int t = RowTop(r);
            if (t < 0) continue;
            int border = t + RowHeights(r);
            if (Y >= border - tol && Y <= border + gridLineWidth_ + tol - 1) {
                isCol = false;
                index = r;
                return true;
            }
        }
    }
    return false;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The grid takes the focus first, whatever the button.
    if (host_ && !host_->IsFocused()) host_->SetFocus();
    // Only a plain left press starts sizing, moving or selecting; the press of a double click does
    // not.
    if (Button == mbLeft && !Shift.Contains(ssDouble)) {
        bool isCol = false;
        int index = -1;
        TGridCoord cell = LayoutMouseCoord(X, Y);
        if (SizingHit(X, Y, isCol, index)) {
            if (editorMode_) HideEditor();
            state_ = isCol ? gsColSizing : gsRowSizing;
            sizingIndex_ = index;
            sizingPos_ = isCol ? X : Y;
            // The distance from the press to the border keeps the line from jumping: a border at
            // 129 pressed at 127 gives an offset of 2.
            sizingOffset_ = isCol ? ColLeft(index) + ColWidths(index) - X : RowTop(index) + RowHeights(index) - Y;
            Invalidate();
        } else if (cell.X >= 0 && cell.Y >= 0) {
            // A fixed header cell starts a move only when it is not also in a fixed column.
            bool fixedRow = cell.Y < fixedRows_, fixedCol = cell.X < fixedCols_;
            if (fixedRow && !fixedCol && options_.Contains(goColMoving)) {
                if (editorMode_) HideEditor();
                state_ = gsColMoving;
                moveIndex_ = movePos_ = cell.X;
            } else if (fixedCol && !fixedRow && options_.Contains(goRowMoving)) {
                if (editorMode_) HideEditor();
                state_ = gsRowMoving;
                moveIndex_ = movePos_ = cell.Y;
            } else if (!fixedRow && !fixedCol) {
                // A second press on the current cell starts editing, when editing is allowed and
                // row select is off.
                bool wasCurrent = cell == current_;
                bool extend = Shift.Contains(ssShift) && options_.Contains(goRangeSelect);
                MoveCurrent(cell.X, cell.Y, !extend, true);
                // The click is reported when the selecting ends (MouseUp).
                state_ = gsSelecting;
                if (wasCurrent && options_.Contains(goEditing) && !options_.Contains(goRowSelect) && !editorMode_)
                    SetEditorMode(true);
            }
        }
    }
    // The handler gets the point as the window reported it; right and middle presses reach only
    // this handler.
    if (OnMouseDown) OnMouseDown(this, Button, Shift, MirrorX(X), Y);
}

namespace {
// Packs x into the low 16 bits and y into the high 16, each cut to 16 bits, so negative values
// keep their 16-bit two's complement form; (10, 20) gives 0x0014000A.
std::intptr_t PointParam(int x, int y)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                                      static_cast<std::uint16_t>(x));
}
}  // namespace

// The raw message goes to InputMessage before KeyDownMessage handles the key.
void TCustomGrid::HandleKeyDown(int& Key, TShiftState Shift)
{
    TMessage m;
    m.Msg = WM_KEYDOWN;
    m.WParam = Key;
    InputMessage(m);
    KeyDownMessage(Key, Shift);
}

void TCustomGrid::HandleMouseMove(TShiftState s, int x, int y)
{
    TMessage m;
    m.Msg = WM_MOUSEMOVE;
    m.LParam = PointParam(x, y);
    InputMessage(m);
    MouseMove(s, x, y);
}

// Left and right presses go through the overridable message handlers; the middle button calls
// MouseDown directly.
void TCustomGrid::HandleMouseDown(TMouseButton b, TShiftState s, int x, int y)
{
    TMessage msg;
    msg.Msg = b == mbLeft ? WM_LBUTTONDOWN : b == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    msg.LParam = PointParam(x, y);
    InputMessage(msg);
    TWMMouse m{s, x, y, 0};
    if (b == mbLeft)
        WMLButtonDown(m);
    else if (b == mbRight)
        WMRButtonDown(m);
    else
        MouseDown(b, s, x, y);
}

// Releases are not passed to InputMessage.
void TCustomGrid::HandleMouseUp(TMouseButton b, TShiftState s, int x, int y)
{
    TWMMouse m{s, x, y, 0};
    if (b == mbLeft)
        WMLButtonUp(m);
    else if (b == mbRight)
        WMRButtonUp(m);
    else
        MouseUp(b, s, x, y);
}

// Only the left button goes through WMLButtonDblClk and so gets DblClick; other buttons get only
// MouseDown with ssDouble.
void TCustomGrid::HandleDblClick(TMouseButton b, TShiftState s, int x, int y)
{
    TWMMouse m{s, x, y, 0};
    if (b == mbLeft)
        WMLButtonDblClk(m);
    else
        MouseDown(b, s + ssDouble, x, y);
}

void TCustomGrid::WMLButtonDown(TWMMouse& Message) { MouseDown(mbLeft, Message.Keys, Message.XPos, Message.YPos); }

void TCustomGrid::WMLButtonUp(TWMMouse& Message) { MouseUp(mbLeft, Message.Keys, Message.XPos, Message.YPos); }

void TCustomGrid::WMLButtonDblClk(TWMMouse& Message)
{
    // DblClick comes first. The MouseDown that follows carries ssDouble, so it starts no sizing or
    // selecting, and MouseUp reports no Click for it.
    DblClick();
    MouseDown(mbLeft, Message.Keys + ssDouble, Message.XPos, Message.YPos);
}

void TCustomGrid::WMRButtonDown(TWMMouse& Message) { MouseDown(mbRight, Message.Keys, Message.XPos, Message.YPos); }

void TCustomGrid::WMRButtonUp(TWMMouse& Message) { MouseUp(mbRight, Message.Keys, Message.XPos, Message.YPos); }

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    switch (state_) {
    case gsSelecting: {
        TGridCoord cell = LayoutMouseCoord(X, Y);
        // Dragging selects only scrollable cells; without range select the anchor follows, so a
        // single cell stays selected.
        if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && !(cell == current_))
            MoveCurrent(cell.X, cell.Y, !options_.Contains(goRangeSelect), true);
        break;
    }
    case gsColSizing:
    case gsRowSizing:
        // The line follows the pointer and the whole window is repainted to show it.
        sizingPos_ = state_ == gsColSizing ? X : Y;
        Invalidate();
        break;
    case gsColMoving:
    case gsRowMoving: {
        TGridCoord cell = LayoutMouseCoord(X, Y);
        int p = state_ == gsColMoving ? cell.X : cell.Y;
        int lo = state_ == gsColMoving ? fixedCols_ : fixedRows_;
        // The drop position changes only over a scrollable index; misses give -1, which lies below
        // lo.
        if (p >= lo && p != movePos_) {
            movePos_ = p;
            Invalidate();
        }
        break;
    }
    default: {
        bool isCol = false;
        int index = -1;
        // When idle, the cursor shows a splitter over sizing borders.
        if (host_) host_->SetCursor(SizingHit(X, Y, isCol, index) ? (isCol ? crHSplit : crVSplit) : crDefault);
    }
    }
    if (OnMouseMove) OnMouseMove(this, Shift, MirrorX(X), Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGridState s = state_;
    // Any button's release ends tracking, and the state is cleared before hooks and repaints run.
    state_ = gsNormal;
    if (s == gsSelecting) {
        // A press-and-drag selection is reported as one Click when it ends.
        Click();
    } else if (s == gsColSizing || s == gsRowSizing) {
        int pos = s == gsColSizing ? X : Y;
        int start = s == gsColSizing ? ColLeft(sizingIndex_) : RowTop(sizingIndex_);
        // The new size is release + offset - cell start, at least 0: release at 150, offset 2 and
        // start 65 give 87.
        int size = std::max(0, pos + sizingOffset_ - start);
        if (s == gsColSizing)
            SetColWidths(sizingIndex_, size);
        else
            SetRowHeights(sizingIndex_, size);
        sizingIndex_ = -1;
        Invalidate();
    } else if (s == gsColMoving || s == gsRowMoving) {
        int from = moveIndex_, to = movePos_;
        moveIndex_ = movePos_ = -1;
        // A drop on the original place moves nothing, only repaints.
        if (from >= 0 && to >= 0 && from != to) {
            if (s == gsColMoving)
                MoveColumn(from, to);
            else
                MoveRow(from, to);
        }
        Invalidate();
    }
    if (OnMouseUp) OnMouseUp(this, Button, Shift, MirrorX(X), Y);
}

// --- editing

std::string TCustomGrid::GetEditText(int ACol, int ARow)
{
    // Empty unless the handler fills it.
    std::string s;
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, s);
    return s;
}

void TCustomGrid::SetEditText(int ACol, int ARow, const std::string& Value)
{
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

std::string TCustomGrid::GetEditMask(int ACol, int ARow)
{
    std::string m;
    if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, m);
    return m;
}

// 0 means no limit; the editor refuses characters only for a limit above 0.
int TCustomGrid::GetEditLimit() { return 0; }

bool TCustomGrid::CanEditShow()
{
    // Requires editorMode_, so ShowEditor sets the mode before asking. The window check applies
    // only with a host; without one it passes.
    bool windowOk = host_ ? host_->HasWindow() : true;
    return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && editorMode_ &&
           !ComponentState().Contains(csDesigning) && windowOk &&
           (options_.Contains(goAlwaysShowEditor) || Focused());
}

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

// Off stores the text and hides the editor.
void TCustomGrid::SetEditorMode(bool on)
{
    if (!on) {
        HideEditor();
        return;
    }
    ShowEditor();
    // Showing the editor deselects: the caret goes to the end of the text,
    // unless the editor keeps its text selected.
    if (editor_ && editor_->Visible() && !editor_->SelectsAllWhenShown()) {
        editor_->CaretPos = editor_->SelStart = Utf8Length(editor_->Text());
        editor_->SelLength = 0;
        if (host_) host_->EditorTextChanged();
    }
}

void TCustomGrid::ShowEditor()
{
    // The mode is set before the checks, so a grid that cannot show the editor yet still remembers
    // it is editing.
    editorMode_ = true;
    if (!CanEditShow()) return;
    if (!editor_) editor_ = CreateEditor();
    if (!editor_) return;
    // Scrolls before placing, so CellRect below is not empty; then it loads the contents, selects
    // all and shows and focuses the field.
    ScrollInView(current_.X, current_.Y);
    editor_->UpdateContents();
    editor_->bounds_ = CellRect(current_.X, current_.Y);
    editor_->visible_ = true;
    editor_->SelStart = 0;
    editor_->SelLength = Utf8Length(editor_->Text());
    editor_->CaretPos = editor_->SelLength;
    editor_->BoundsChanged();
    if (host_) {
        host_->ShowEditorWindow(editor_->bounds_);
        host_->FocusEditorWindow();
    }
}

void TCustomGrid::ShowEditorChar(TKeyChar ch)
{
    // The typed character replaces the cell's text, and the caret stands after it, because SetText
    // put CaretPos at the end.
    ShowEditor();
    if (!editor_ || !editor_->Visible()) return;
    editor_->SetText(ch == 8 ? std::string() : CharToUtf8(ch));
    editor_->Select(editor_->CaretPos, 0);
}

void TCustomGrid::HideEditor()
{
    // The mode ends even when no editor is shown; a shown one first stores its text.
    editorMode_ = false;
    if (!editor_ || !editor_->Visible()) return;
    UpdateText();
    editor_->visible_ = false;
    // The focus goes back to the grid only from the editor (the host's
    // field hands it over as it hides).
    if (host_) host_->HideEditorWindow();
    InvalidateCell(current_.X, current_.Y);
}

void TCustomGrid::InvalidateEditor()
{
    // Places a shown editor anew after a size change. It passes whatever CellRect gives, which is
    // empty when the cell is out of view.
    if (!editor_ || !editor_->Visible()) return;
    editor_->bounds_ = CellRect(current_.X, current_.Y);
    editor_->BoundsChanged();
    if (host_) host_->ShowEditorWindow(editor_->bounds_);
}

void TCustomGrid::UpdateText()
{
    // The flag stops re-entry when a SetEditText handler leads back to a move or hide; it is
    // cleared on a throw too, and the exception goes on.
    if (!editor_ || inEditorUpdate_) return;
    inEditorUpdate_ = true;
    try {
        SetEditText(current_.X, current_.Y, editor_->Text());
    } catch (...) {
        inEditorUpdate_ = false;
        throw;
    }
    inEditorUpdate_ = false;
}

// --- rows and columns

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex)
{
    // Widths and tab stops travel with the column: widths [10, 20, 30, 40] moved 0 to 2 give [20,
    // 30, 10, 40]. The current cell keeps its index.
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= colCount_ || ToIndex >= colCount_) IndexOutOfRange();
    if (FromIndex == ToIndex) return;
    if (editorMode_) HideEditor();
    int w = colWidths_[size_t(FromIndex)];
    bool t = tabStops_[size_t(FromIndex)];
    colWidths_.erase(colWidths_.begin() + FromIndex);
    colWidths_.insert(colWidths_.begin() + ToIndex, w);
    tabStops_.erase(tabStops_.begin() + FromIndex);
    tabStops_.insert(tabStops_.begin() + ToIndex, t);
    // ColumnMoved runs before ColWidthsChanged, so a subclass moves its data before the repaint.
    ColumnMoved(FromIndex, ToIndex);
    ColWidthsChanged();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex)
{
    // Same as MoveColumn for heights; rows have no tab stops.
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= rowCount_ || ToIndex >= rowCount_) IndexOutOfRange();
    if (FromIndex == ToIndex) return;
    if (editorMode_) HideEditor();
    int h = rowHeights_[size_t(FromIndex)];
    rowHeights_.erase(rowHeights_.begin() + FromIndex);
    rowHeights_.insert(rowHeights_.begin() + ToIndex, h);
    RowMoved(FromIndex, ToIndex);
    RowHeightsChanged();
}

void TCustomGrid::DeleteColumn(int ACol)
{
    // Moving the column to the end and shrinking the count drops its width and tab stop. A bad
    // index throws in MoveColumn before the count changes.
    MoveColumn(ACol, colCount_ - 1);
    SetColCount(colCount_ - 1);
}

void TCustomGrid::DeleteRow(int ARow)
{
    MoveRow(ARow, rowCount_ - 1);
    SetRowCount(rowCount_ - 1);
}

// --- painting

void TCustomGrid::Invalidate()
{
    // Repaints the whole window; nothing without a host or while drawing is locked.
    if (host_ && redrawLock_ == 0) host_->Invalidate(nullptr);
}

void TCustomGrid::InvalidateRect(const TRect& r)
{
    if (host_ && redrawLock_ == 0 && !IsRectEmpty(r)) {
        TRect x = r;
        // Widened by the line width, so the lines beside the rectangle repaint too.
        InflateRect(x, gridLineWidth_, gridLineWidth_);
        host_->Invalidate(&x);
    }
}

void TCustomGrid::InvalidateCell(int ACol, int ARow)
{
    // Without a window to repaint (or while its drawing is locked) the
    // cell's place is not worth working out: every cell write comes here.
    if (host_ && redrawLock_ == 0) InvalidateRect(CellRect(ACol, ARow));
}

void TCustomGrid::InvalidateRow(int ARow)
{
    // Covers the full client width, fixed columns included.
    if (!host_ || redrawLock_ != 0) return;  // as InvalidateCell
    int t = RowTop(ARow);
    if (t < 0) return;
    InvalidateRect({0, t, ClientWidth(), t + RowHeights(ARow)});
}

void TCustomGrid::InvalidateCol(int ACol)
{
    // No early host test: InvalidateRect makes the same test.
    int l = ColLeft(ACol);
    if (l < 0) return;
    InvalidateRect({l, 0, l + ColWidths(ACol), ClientHeight()});
}

void TCustomGrid::Repaint()
{
    Invalidate();
    // Paints what is pending at once instead of on the next event loop turn.
    if (host_ && redrawLock_ == 0) host_->Update();
}

// A counted lock: two false calls need two true calls. The host hears only the first lock and the
// last unlock, and the last unlock repaints everything. True calls with no lock are ignored.
void TCustomGrid::SetRedraw(bool on)
{
    if (on) {
        if (redrawLock_ > 0 && --redrawLock_ == 0) {
            if (host_) host_->SetRedraw(true);
            Invalidate();
        }
    } else if (redrawLock_++ == 0 && host_) {
        host_->SetRedraw(false);
    }
}

// One dirty rectangle, painted as a list of one.
void TCustomGrid::PaintOn(TCanvas& canvas, const TRect& dirty) { PaintOn(canvas, std::vector<TRect>{dirty}); }

void TCustomGrid::PaintOn(TCanvas& canvas, const std::vector<TRect>& dirty)
{
    // canvas_ is set only while painting, so Canvas() and Paint use this canvas; the dirty
    // rectangles are kept in layout coordinates.
    canvas_ = &canvas;
    paintArea_.clear();
    for (const TRect& r : dirty) paintArea_.push_back(MirrorRect(r));
    // Right to left the whole picture is mirrored across the client width.
    const int mirror = canvas.MirrorWidth();
    canvas.SetMirrorWidth(UseRightToLeftAlignment() ? ClientWidth() : 0);
    try {
        Paint();
        PaintOverlay(canvas);
    } catch (...) {
        // The canvas's mirror width and canvas_ go back to their former values on a throw as well.
        canvas.SetMirrorWidth(mirror);
        canvas_ = nullptr;
        throw;
    }
    canvas.SetMirrorWidth(mirror);
    canvas_ = nullptr;
}

// Strict overlap: a rectangle that only touches the dirty area's edge is not painted.
bool TCustomGrid::InPaintArea(const TRect& r) const
{
    for (const TRect& a : paintArea_)
        if (r.Right > a.Left && r.Left < a.Right && r.Bottom > a.Top && r.Top < a.Bottom) return true;
    return false;
}

void TCustomGrid::SetBiDiMode(TBiDiMode m)
{
    if (m == bidiMode_) return;
    bidiMode_ = m;
    if (host_) host_->BiDiModeChanged();
    BiDiModeChanged();
    Invalidate();
}

// Reflects across the client width when right to left: width 300 and 10 .. 50 give 250 .. 290.
// Applying it twice gives the input back.
TRect TCustomGrid::MirrorRect(const TRect& r) const
{
    if (!UseRightToLeftAlignment()) return r;
    const int w = ClientWidth();
    return {w - r.Right, r.Top, w - r.Left, r.Bottom};
}

TRect TCustomGrid::ScreenRect(const TRect& r) const
{
    const TRect m = MirrorRect(r);
    // The screen place of the window's pixel (0, 0).
    const TPoint o = ClientToScreen({MirrorX(0), 0});
    return {o.X + m.Left, o.Y + m.Top, o.X + m.Right, o.Y + m.Bottom};
}

// Right to left, Left and Right are swapped; all other keys pass unchanged.
int TCustomGrid::ColumnStepKey(int Key) const
{
    if (!UseRightToLeftAlignment()) return Key;
    return Key == VK_LEFT ? VK_RIGHT : Key == VK_RIGHT ? VK_LEFT : Key;
}

void TCustomGrid::Paint()
{
    if (!canvas_) return;
    TCanvas& c = *canvas_;
    int cw = ClientWidth(), ch = ClientHeight();
    bool focused = Focused();
    TGridRect sel = Selection();
    bool rowSel = options_.Contains(goRowSelect);
    int maxX = 0, maxY = 0;
    // Rows: fixed ones, then from the top row; columns likewise.
    std::vector<int> cols, rows;
    for (int i = 0; i < fixedCols_; ++i) cols.push_back(i);
    // Stops at the first column that is not shown, so only the shown columns are painted.
    for (int i = topLeft_.X; i < colCount_ && ColLeft(i) >= 0; ++i) cols.push_back(i);
    for (int i = 0; i < fixedRows_; ++i) rows.push_back(i);
    for (int i = topLeft_.Y; i < rowCount_ && RowTop(i) >= 0; ++i) rows.push_back(i);
    // A cell that fails to draw does not keep the others from drawing; the
    // first failure is raised once every cell has had its turn.
    std::exception_ptr failed;
    for (int r : rows) {
        int y = RowTop(r);
        for (int col : cols) {
            int x = ColLeft(col);
            TRect rc{x, y, x + ColWidths(col), y + RowHeights(r)};
            // The extent counts every shown cell, including those skipped below, so the background
            // fill after the loop starts after the last cell.
            maxX = std::max(maxX, rc.Right + gridLineWidth_);
            maxY = std::max(maxY, rc.Bottom + gridLineWidth_);
            // A cell with its lines outside the area to paint keeps what
            // the window shows of it.
            if (!InPaintArea({rc.Left, rc.Top, rc.Right + gridLineWidth_, rc.Bottom + gridLineWidth_})) continue;
            bool fixed = col < fixedCols_ || r < fixedRows_;
            TGridDrawState st;
            if (fixed) st += gdFixed;
            bool isCur = col == current_.X && r == current_.Y;
            if (!fixed && focused && isCur) st += gdFocused;
            bool inSel = !fixed && col >= sel.Left && col <= sel.Right && r >= sel.Top && r <= sel.Bottom;
            // A lone focused cell in a single-cell selection is drawn with the focus rectangle,
            // not highlighted, unless row select or goDrawFocusSelected is set.
            if (inSel && (rowSel || !st.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) ||
                          sel.Left != sel.Right || sel.Top != sel.Bottom))
                st += gdSelected;
            if (inSel && rowSel) st += gdRowSelected;
            // Lines in the gap right of and below the cell.
            if (gridLineWidth_ > 0) {
                bool vert = fixed ? options_.Contains(goFixedVertLine) : options_.Contains(goVertLine);
                bool horz = fixed ? options_.Contains(goFixedHorzLine) : options_.Contains(goHorzLine);
                // Fixed lines are black and others silver; a line option that is off fills the gap
                // with the cell's background.
                TColor lc = fixed ? clBlack : clSilver;
                c.Brush().SetColor(vert ? lc : (fixed ? fixedColor_ : color_));
                c.FillRect({rc.Right, rc.Top, rc.Right + gridLineWidth_, rc.Bottom + gridLineWidth_});
                c.Brush().SetColor(horz ? lc : (fixed ? fixedColor_ : color_));
                c.FillRect({rc.Left, rc.Bottom, rc.Right + gridLineWidth_, rc.Bottom + gridLineWidth_});
            }
            // Under an open editor, the current cell gets its lines but no content.
            if (isCur && editor_ && editor_->Visible()) continue;
            // Saved and restored around DrawCell, so its brush, font and clip changes stay inside
            // the cell.
            c.SaveState();
            c.Font().Assign(font_);
            if (defaultDrawing_) {
                if (st.Contains(gdSelected)) {
                    c.Brush().SetColor(clHighlight);
                    c.Font().SetColor(clHighlightText);
                } else {
                    c.Brush().SetColor(fixed ? fixedColor_ : color_);
                }
                c.FillRect(rc);
            }
            c.SetClipRect(rc);
            try {
                DrawCell(col, r, rc, st);
            } catch (...) {
                if (!failed) failed = std::current_exception();
            }
            c.RestoreState();
            // Fixed cells get their raised edge after DrawCell, drawn over what it painted.
            if (defaultDrawing_ && fixed) {
                TRect e = rc;
                DrawEdge(c, e, BDR_RAISEDINNER, BF_RECT);
            }
            if (defaultDrawing_ && st.Contains(gdFocused) && !rowSel) c.DrawFocusRect(rc);
        }
    }
    // Area beyond the cells.
    c.Brush().SetColor(color_);
    // Right of the cells the full height is filled; below them only up to maxX, since the right
    // strip covers the rest.
    if (maxX < cw) c.FillRect({maxX, 0, cw, ch});
    if (maxY < ch) c.FillRect({0, maxY, std::min(maxX, cw), ch});
    // Tracking marks come last, over the cells and background.
    DrawTracking(c);
    if (failed) std::rethrow_exception(failed);
}

// The sizing line or the drop position of a move, drawn over the cells.
void TCustomGrid::DrawTracking(TCanvas& c)
{
    // The sizing line stands where the border would land, at press point plus offset. A move mark
    // is 3 pixels wide, at the drop cell's edge facing the move: its right edge when moving right.
    c.SaveState();
    c.Brush().SetColor(clBlack);
    if (state_ == gsColSizing) {
        int x = sizingPos_ + sizingOffset_;
        c.FillRect({x, 0, x + std::max(1, gridLineWidth_), ClientHeight()});
    } else if (state_ == gsRowSizing) {
        int y = sizingPos_ + sizingOffset_;
        c.FillRect({0, y, ClientWidth(), y + std::max(1, gridLineWidth_)});
    } else if (state_ == gsColMoving && movePos_ >= 0) {
        int l = ColLeft(movePos_);
        if (l >= 0) {
            int x = movePos_ > moveIndex_ ? l + ColWidths(movePos_) : l;
            c.FillRect({x - 1, 0, x + 2, ClientHeight()});
        }
    } else if (state_ == gsRowMoving && movePos_ >= 0) {
        int t = RowTop(movePos_);
        if (t >= 0) {
            int y = movePos_ > moveIndex_ ? t + RowHeights(movePos_) : t;
            c.FillRect({0, y - 1, ClientWidth(), y + 2});
        }
    }
    c.RestoreState();
}

void TCustomGrid::UpdateScrollRange()
{
    // Clamping runs even without a host.
    CheckCounts();
    if (!host_) return;
    TGridScrollInfo h, v;
    // Positions are column and row indexes: the range runs from the fixed count to the last
    // top-left, and the page is the number of whole cells shown.
    h.Min = fixedCols_;
    h.Max = MaxLeftCol();
    h.Page = VisibleColCount();
    h.Pos = topLeft_.X;
    h.Visible = h.Max > h.Min;
    v.Min = fixedRows_;
    v.Max = MaxTopRow();
    v.Page = VisibleRowCount();
    v.Pos = topLeft_.Y;
    v.Visible = v.Max > v.Min;
    // A kept bar is shown but stays disabled while there is nothing to scroll.
    h.Enabled = h.Visible;
    v.Enabled = v.Visible;
    h.Visible = h.Visible || keepHorzBar_;
    v.Visible = v.Visible || keepVertBar_;
    AdjustScrollInfo(h, v);
    // The scroll style is applied after AdjustScrollInfo and overrides both the kept flags and the
    // hook.
    if (scrollBars_ != TScrollStyle::ssHorizontal && scrollBars_ != TScrollStyle::ssBoth) h.Visible = false;
    if (scrollBars_ != TScrollStyle::ssVertical && scrollBars_ != TScrollStyle::ssBoth) v.Visible = false;
    host_->UpdateScrollBars(h, v);
}

void TCustomGrid::SetScrollBars(TScrollStyle s)
{
    if (s == scrollBars_) return;
    scrollBars_ = s;
    UpdateScrollRange();
}

void TCustomGrid::SetScrollBarsKept(bool horz, bool vert)
{
    if (horz == keepHorzBar_ && vert == keepVertBar_) return;
    keepHorzBar_ = horz;
    keepVertBar_ = vert;
    UpdateScrollRange();
}

// The bar's position is an index, clamped by MoveTopLeft.
void TCustomGrid::HandleHorzScroll(int pos) { MoveTopLeft(pos, topLeft_.Y); }
void TCustomGrid::HandleVertScroll(int pos) { MoveTopLeft(topLeft_.X, pos); }

void TCustomGrid::ThumbTracked(bool Vertical, int Pos)
{
    // Dragging a thumb scrolls the view only with goThumbTracking; otherwise the drag changes
    // nothing here.
    if (!options_.Contains(goThumbTracking)) return;
    if (Vertical)
        MoveTopLeft(topLeft_.X, Pos);
    else
        MoveTopLeft(Pos, topLeft_.Y);
}

void TCustomGrid::HandleResize()
{
    // TopLeftChanged runs only when the new size made clamping move the top-left; Resize comes
    // last, after the repaint request.
    TGridCoord before = topLeft_;
    UpdateScrollRange();
    if (!(before == topLeft_)) TopLeftChanged();
    InvalidateEditor();
    Invalidate();
    Resize();
}

// --- messages and timers

void TCustomGrid::PostMessage(unsigned msg, std::intptr_t w, std::intptr_t l)
{
    TMessage m;
    m.Msg = msg;
    m.WParam = w;
    m.LParam = l;
    // Without a host, messages wait in posted_ until DeliverPostedMessages.
    if (host_)
        host_->PostMessage(m);
    else
        posted_.push_back(m);
}

int TCustomGrid::DeliverPostedMessages()
{
    int n = 0;
    // Each round swaps the queue out, so messages posted by WndProc during delivery come in a
    // later round. The count includes them, and the loop ends once a round posts nothing.
    while (!posted_.empty()) {
        std::vector<TMessage> batch;
        batch.swap(posted_);
        for (TMessage& m : batch) {
            WndProc(m);
            ++n;
        }
    }
    return n;
}

void TCustomGrid::SetTimer(int id, int ms)
{
    // The id is recorded even without a host, so TimerRunning answers; setting an id again
    // replaces its interval.
    timers_[id] = ms;
    if (host_) host_->SetTimer(id, ms);
}

void TCustomGrid::KillTimer(int id)
{
    timers_.erase(id);
    if (host_) host_->KillTimer(id);
}

bool TCustomGrid::TimerRunning(int id) const { return timers_.count(id) != 0; }

// --- TGridRowCells (here beside the store, whose writes it serves) ---------------------

namespace {
// A row's array reaches a column only while it stays at least half in use,
// so that its memory follows the cells it holds, not their columns; a cell
// further out goes to the side list.
bool DenseEnough(size_t width, size_t cells) { return width <= 2 * cells; }

// A row gives its memory back once it holds fewer than a quarter of the
// cells it has allocated: between the half a growing array keeps in use
// and this quarter lies room enough that a row emptied and filled again
// around one cell does not move back and forth.
bool TooSparse(size_t allocated, size_t cells) { return allocated > 4 * cells; }
}  // namespace

// One empty string that lives for the whole program, so a reference to it can stand for a cell
// that does not exist.
const std::string& TGridRowCells::EmptyText()
{
    static const std::string empty;
    return empty;
}

// Requires Far to exist; it is dereferenced unchecked.
const TGridRowCells::Cell* TGridRowCells::FindFar(int c) const
{
    auto it = Far->find(c);
    return it == Far->end() ? nullptr : &it->second;
}

// Writable access built on the const lookup.
TGridRowCells::Cell* TGridRowCells::FindCell(int c) { return const_cast<Cell*>(Find(c)); }

void TGridRowCells::Widen(size_t width, int Cols)
{
    // Capacity becomes max(width, min(2 × capacity, 2 × (used + 1), Cols)). Capacity 8, used 7,
    // Cols 100 and width 9 give 16; with Cols 10 they give 10. Cols 0 sets no column cap.
    if (width > Cells.capacity()) {
        // The array doubles as it grows, so that a row filled from the left
        // moves seldom, but takes no more than the grid's columns nor twice
        // the cells the row holds: one cell costs about one cell in any
        // grid.
        size_t room = std::min(2 * Cells.capacity(), 2 * (size_t(used_) + 1));
        if (Cols > 0) room = std::min(room, size_t(Cols));
        Cells.reserve(std::max(width, room));
    }
    Cells.resize(width);
    if (!Far) return;
    // Cells of the side list the array now covers move into it.
    while (!Far->empty() && size_t(Far->begin()->first) < width) {
        Cells[size_t(Far->begin()->first)] = std::move(Far->begin()->second);
        Far->erase(Far->begin());
    }
    if (Far->empty()) Far.reset();
}

// Returns the slot for column c, making it without changing used_; Account counts it after the
// write. Growing the array can move its cells, so an earlier reference is invalid afterwards.
TGridRowCells::Cell& TGridRowCells::MakeIn(int c, int Cols)
{
    const size_t n = Cells.size();
    if (size_t(c) < n) return Cells[size_t(c)];
    // The next cell of a dense row, where the array has room (a row
    // filled from the left): one step.
    if (size_t(c) == n && n < Cells.capacity() && !Far && DenseEnough(n + 1, size_t(used_) + 1))
        return Cells.emplace_back();
    // A cell of the side list is where it is (no memory taken).
    if (Far)
        if (auto it = Far->find(c); it != Far->end()) return it->second;
    // The cells held with the new one: the array may take them all when
    // it stays dense enough so (a row filled from the right, or cells put
    // back after a shift, end up in the array), else up to c only, else
    // the cell goes to the side list.
    const size_t cells = size_t(used_) + 1;
    if (Far) {
        const size_t whole = size_t(std::max(c, Far->rbegin()->first)) + 1;
        if (DenseEnough(whole, cells)) {
            Widen(whole, Cols);
            return Cells[size_t(c)];
        }
    }
    // With 3 cells in 0 .. 2, MakeIn(5) widens to 6, since 6 ≤ 2 × 4. MakeIn(20) goes to the side
    // list, since 21 > 8.
    if (DenseEnough(size_t(c) + 1, cells)) {
        Widen(size_t(c) + 1, Cols);
        return Cells[size_t(c)];
    }
    if (!Far) Far = std::make_unique<std::map<int, Cell>>();
    return (*Far)[c];
}

// Array capacity plus side entries: the measure that TooSparse compares with the cells held.
size_t TGridRowCells::Allocated() const { return Cells.capacity() + (Far ? Far->size() : 0); }

void TGridRowCells::Reserve(int Width)
{
    // Only a new, empty row takes the hint, so reserving never moves existing cells.
    if (Width > 0 && used_ == 0 && Cells.empty() && !Far) Cells.reserve(size_t(Width));
}

void TGridRowCells::GiveBackRoom()
{
    Tidy();
    // Unlike FitIfSparse, this refits whenever the array has spare capacity.
    if (Cells.capacity() != Cells.size()) Refit();
}

void TGridRowCells::Account(int c, bool wasEmpty, bool nowEmpty)
{
    // An emptied side-list cell is erased at once; an emptied array cell stays in place.
    if (nowEmpty && size_t(c) >= Cells.size() && Far) {
        Far->erase(c);
        if (Far->empty()) Far.reset();
    }
    // The count changes only when a cell turns empty or non-empty; a row that has become sparse
    // refits.
    if (wasEmpty == nowEmpty) return;
    if (nowEmpty) {
        --used_;
        FitIfSparse();
        return;
    }
    ++used_;
    // A cell more in the array may make the whole row dense enough for
    // the side list's cells to join it (a row filled from the right).
    if (Far) {
        // Example: array of 2 with both used and a side cell at 6: a third cell gives 7 > 6 and
        // nothing changes, a fourth gives 7 ≤ 8 and the side cell joins a 7-wide array.
        const size_t whole = size_t(Far->rbegin()->first) + 1;
        if (DenseEnough(whole, size_t(used_))) Widen(whole, 0);
    }
}

bool TGridRowCells::SetText(int c, std::string_view v, int Cols)
{
    if (c < 0) return false;
    const Cell* found = Find(c);
    // A missing cell counts as empty text. An unchanged value returns false before any place is
    // made, so callers can skip the repaint.
    if (found ? found->Text == v : v.empty()) return false;
    Cell& cell = MakeIn(c, Cols);
    const bool wasEmpty = cell.Empty();
    cell.Text.assign(v);
    Account(c, wasEmpty, cell.Empty());
    return true;
}

void TGridRowCells::SetObject(int c, TObject* v, int Cols)
{
    if (c < 0) return;
    const Cell* found = Find(c);
    // Same early return for an unchanged object pointer.
    if (found ? found->Object == v : !v) return;
    Cell& cell = MakeIn(c, Cols);
    const bool wasEmpty = cell.Empty();
    cell.Object = v;
    Account(c, wasEmpty, cell.Empty());
}

// One past the last non-empty column, 0 for an empty row. The side list holds the far end, so its
// last non-empty entry decides first.
int TGridRowCells::Width() const
{
    if (Far)
        for (auto it = Far->rbegin(); it != Far->rend(); ++it)
            if (!it->second.Empty()) return it->first + 1;
    size_t n = Cells.size();
    while (n > 0 && Cells[n - 1].Empty()) --n;
    return int(n);
}

void TGridRowCells::ForEach(const std::function<void(int c, const Cell& cell)>& f) const
{
    // Column order, array first; empty cells are skipped, and each visit counts in lookups_.
    for (size_t c = 0; c < Cells.size(); ++c)
        if (!Cells[c].Empty()) {
            ++lookups_;
            f(int(c), Cells[c]);
        }
    if (Far)
        for (const auto& [c, cell] : *Far)
            if (!cell.Empty()) {
                ++lookups_;
                f(c, cell);
            }
}

// Needs cells sorted by target column. The array is the widest prefix whose first k + 1 cells fill
// at least half of it: targets 0, 1, 5, 40 give an array of 6, with 40 in the side list. used_
// becomes the number of cells given.
void TGridRowCells::Layout(std::vector<std::pair<int, Cell*>>& cells)
{
    // The array: the widest start of the row that is dense enough.
    size_t width = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        const size_t w = size_t(cells[k].first) + 1;
        if (DenseEnough(w, k + 1)) width = w;
    }
    // The room first (the row stays as it was should that fail) ...
    std::vector<Cell> array;
    array.reserve(width);
    array.resize(width);
    std::unique_ptr<std::map<int, Cell>> far;
    size_t k = 0;
    while (k < cells.size() && size_t(cells[k].first) < width) ++k;
    if (k < cells.size()) {
        far = std::make_unique<std::map<int, Cell>>();
        for (size_t i = k; i < cells.size(); ++i) far->emplace_hint(far->end(), cells[i].first, Cell{});
    }
    // ... then the cells move, which cannot fail.
    for (size_t i = 0; i < k; ++i) array[size_t(cells[i].first)] = std::move(*cells[i].second);
    if (far) {
        auto at = far->begin();
        for (size_t i = k; i < cells.size(); ++i, ++at) at->second = std::move(*cells[i].second);
    }
    Cells.swap(array);
    Far = std::move(far);
    used_ = int(cells.size());
}

// To returns each cell's new column, or -1 to drop it. The pointers into the old storage stay
// valid until Layout has moved the cells.
void TGridRowCells::Remap(const std::function<int(int c)>& To)
{
    std::vector<std::pair<int, Cell*>> cells;
    cells.reserve(size_t(used_));
    for (size_t c = 0; c < Cells.size(); ++c)
        if (!Cells[c].Empty())
            if (const int to = To(int(c)); to >= 0) cells.emplace_back(to, &Cells[c]);
    if (Far)
        for (auto& [c, cell] : *Far)
            if (!cell.Empty())
                if (const int to = To(c); to >= 0) cells.emplace_back(to, &cell);
    // Sorting by target is what Layout requires; a mapping that is not one-to-one would give two
    // cells one column.
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Cells given no column stay behind and go with the old array.
    Layout(cells);
}

void TGridRowCells::Refit()
{
    // A row that cannot get the memory for its new layout keeps the array
    // it has, which holds every cell as well.
    try {
        Remap([](int c) { return c; });
    } catch (const std::bad_alloc&) {
    }
}

void TGridRowCells::FitIfSparse()
{
    // Capacity 64 with 10 cells refits (64 > 40); with 16 cells it does not (64 > 64 is false).
    if (TooSparse(Allocated(), size_t(used_))) Refit();
}

// Swaps only texts, never objects, with With's cells column by column. Places are made in this row
// as needed. After a failure, the swaps already made are reversed over the same first cells, whose
// places now exist.
void TGridRowCells::TradeTexts(TGridRowCells& With, int Cols)
{
    // With's cells in column order (the array's, then the side list's),
    // until f answers false.
    const auto each = [&With](auto&& f) {
        for (size_t c = 0; c < With.Cells.size(); ++c)
            if (!With.Cells[c].Empty() && !f(int(c), With.Cells[c])) return;
        if (With.Far)
            for (auto& [c, cell] : *With.Far)
                if (!f(c, cell)) return;
    };
    const auto trade = [this](Cell& mine, Cell& theirs) {
        const bool was = !mine.Empty();
        std::swap(mine.Text, theirs.Text);
        used_ += int(!mine.Empty()) - int(was);
    };
    size_t done = 0;
    try {
        each([&](int c, Cell& theirs) {
            trade(MakeIn(c, Cols), theirs);
            ++done;
            return true;
        });
    } catch (...) {
        // The cells traded so far trade back; their places are made.
        size_t back = 0;
        each([&](int c, Cell& theirs) {
            if (back++ == done) return false;
            trade(*FindCell(c), theirs);
            return true;
        });
        throw;
    }
}

void TGridRowCells::Tidy()
{
    if (Far) {
        // Empty side entries go, the side list itself when nothing stays, then the row refits if
        // sparse.
        for (auto it = Far->begin(); it != Far->end();) it = it->second.Empty() ? Far->erase(it) : std::next(it);
        if (Far->empty()) Far.reset();
    }
    FitIfSparse();
}

// Empties array cells in [from, to), clipped to the array. Each object goes to freeObject first
// and used_ drops per cell. The cells keep their places.
void TGridRowCells::DropArrayCells(size_t from, size_t to, const std::function<void(TObject*)>& freeObject)
{
    for (size_t i = from; i < to && i < Cells.size(); ++i) {
        Cell& cell = Cells[i];
        if (cell.Empty()) continue;
        if (cell.Object && freeObject) freeObject(cell.Object);
        cell = Cell{};
        --used_;
    }
}

void TGridRowCells::InsertCells(int c, int n)
{
    if (c < 0 || n <= 0) return;
    // A row of the array alone that stays dense takes the empty cells in
    // place.
    const size_t size = Cells.size();
    // An array-only row that stays dense takes the empty cells by a vector insert; a column at or
    // past the array's end has nothing to shift. Size 4, used 3, 2 cells at 1: 6 ≤ 6, in place.
    if (!Far && (size_t(c) >= size || DenseEnough(size + size_t(n), size_t(used_)))) {
        if (size_t(c) < size) Cells.insert(Cells.begin() + c, size_t(n), Cell{});
        return;
    }
    // Counted in 64 bits: a cell pushed past the last column there is goes.
    Remap([&](int at) {
        const long long moved = at >= c ? static_cast<long long>(at) + n : at;
        return moved > INT_MAX ? -1 : static_cast<int>(moved);
    });
}

// Removes n columns at c, and later cells shift left: [a, b, c, d] without 2 at 1 becomes [a, d].
// Objects of removed cells go to freeObject.
void TGridRowCells::RemoveCells(int c, int n, const std::function<void(TObject*)>& freeObject)
{
    if (c < 0 || n <= 0) return;
    const long long end = static_cast<long long>(c) + n;
    if (!Far) {
        const size_t size = Cells.size();
        if (size_t(c) >= size) return;
        const size_t last = size_t(std::min<long long>(end, static_cast<long long>(size)));
        DropArrayCells(size_t(c), last, freeObject);
        Cells.erase(Cells.begin() + c, Cells.begin() + std::ptrdiff_t(last));
        FitIfSparse();
        return;
    }
    if (freeObject)
        ForEach([&](int at, const Cell& cell) {
            if (at >= c && at < end && cell.Object) freeObject(cell.Object);
        });
    Remap([&](int at) { return at < c ? at : at < end ? -1 : static_cast<int>(at - n); });
}

// Shifts only cells c .. end - 1, right by n. Cells they land on in end .. end + n - 1 are
// dropped, and cells from end + n stay. Example: c 1, n 2, end 4 and [a b c d e f g] give [a _ _ b
// c d g].
void TGridRowCells::InsertCellsWithin(int c, int n, int end, const std::function<void(TObject*)>& freeObject)
{
    if (c < 0 || n <= 0) return;
    end = std::max(end, c);
    const long long landed = static_cast<long long>(end) + n;
    // A row of the array alone that stays dense: the kept cells the moved
    // ones land on go, the cells c .. end - 1 move right in place.
    const size_t size = Cells.size();
    if (!Far) {
        const size_t e = std::min(size_t(end), size);
        // Room for the shifted cells past the old end when any lie before it.
        const size_t width = size_t(c) < e ? std::max(size, e + size_t(n)) : size;
        if (landed <= INT_MAX && DenseEnough(width, size_t(used_))) {
            DropArrayCells(size_t(end), size_t(std::min<long long>(landed, static_cast<long long>(size))), freeObject);
            if (size_t(c) < e) {
                Cells.resize(width);
                std::move_backward(Cells.begin() + c, Cells.begin() + std::ptrdiff_t(e),
                                   Cells.begin() + std::ptrdiff_t(e + size_t(n)));
                // The cells moved from, and any gap up to the cells moved.
                std::fill(Cells.begin() + c, Cells.begin() + std::ptrdiff_t(std::min(size_t(c) + size_t(n), e + size_t(n))),
                          Cell{});
            }
            FitIfSparse();
            return;
        }
    }
    // Where each cell goes (-1: it goes), counted in 64 bits so that a
    // column near the top of the range cannot wrap round.
    const auto to = [&](int at) -> int {
        if (at < c || at >= landed) return at;
        if (at >= end) return -1;
        const long long moved = static_cast<long long>(at) + n;
        return moved > INT_MAX ? -1 : static_cast<int>(moved);
    };
    if (freeObject)
        ForEach([&](int at, const Cell& cell) {
            if (cell.Object && to(at) < 0) freeObject(cell.Object);
        });
    Remap(to);
}

// Removes n cells at c, n at most end - c. Cells up to end - 1 shift left, the freed end - n ..
// end - 1 are emptied, and cells from end stay. Example: c 1, n 2, end 5 and [a b c d e f] give [a
// d e _ _ f].
void TGridRowCells::RemoveCellsWithin(int c, int n, int end, const std::function<void(TObject*)>& freeObject)
{
    if (c < 0 || n <= 0 || c >= end) return;
    n = std::min(n, end - c);
    const int gone = c + n;
    if (!Far) {
        // In place: the cells c .. gone - 1 go, those up to end - 1 move left.
        const size_t size = Cells.size();
        if (size_t(c) >= size) return;
        const size_t e = std::min(size_t(end), size);
        DropArrayCells(size_t(c), std::min(size_t(gone), e), freeObject);
        if (size_t(gone) < e) {
            std::move(Cells.begin() + gone, Cells.begin() + std::ptrdiff_t(e), Cells.begin() + c);
            std::fill(Cells.begin() + std::ptrdiff_t(e - size_t(n)), Cells.begin() + std::ptrdiff_t(e), Cell{});
        }
        FitIfSparse();
        return;
    }
    if (freeObject)
        ForEach([&](int at, const Cell& cell) {
            if (at >= c && at < gone && cell.Object) freeObject(cell.Object);
        });
    Remap([&](int at) { return at < c || at >= end ? at : at < gone ? -1 : at - n; });
}

// Moves one cell and shifts those between by one, like a column move: [a b c d] with From 0 and To
// 2 becomes [b c a d].
void TGridRowCells::MoveCell(int From, int To)
{
    if (From < 0 || To < 0 || From == To) return;
    const int lo = std::min(From, To), hi = std::max(From, To);
    const size_t size = Cells.size();
    if (size_t(hi) < size) {
        // Within the array: the cells between rotate in place.
        const auto first = Cells.begin() + lo, last = Cells.begin() + hi + 1;
        if (From < To)
            std::rotate(first, first + 1, last);
        else
            std::rotate(first, last - 1, last);
        return;
    }
    // A span past the array with a side list moves side-list nodes and array cells directly;
    // without one the row is laid out anew.
    if (Far) {
        MoveCellPastArray(From, To);
        return;
    }
    Remap([&](int at) {
        if (at == From) return To;
        if (From < To && at > From && at <= To) return at - 1;
        if (To < From && at >= To && at < From) return at + 1;
        return at;
    });
}

// Requires Far to exist and hi to lie at or past the array's end. Side-list cells move as map
// nodes, so after the first step only moves and re-insertions of existing nodes remain.
void TGridRowCells::MoveCellPastArray(int From, int To)
{
    const int lo = std::min(From, To), hi = std::max(From, To);
    const int size = int(Cells.size());
    using Node = std::map<int, Cell>::node_type;
    // A cell of the array that leaves it for the side list: the moved one
    // (moving right) or the array's last (moving left). Its entry is made
    // first, so that nothing has moved should that fail.
    const int leaving = From < To ? (From < size ? From : -1) : (To < size ? size - 1 : -1);
    Node out;
    if (leaving >= 0 && !Cells[size_t(leaving)].Empty()) {
        std::map<int, Cell> made;
        made.emplace(From < To ? To : size, Cell{});
        out = made.extract(made.begin());
    }
    // The side list's cells within the span, in column order.
    std::vector<Node> moving;
    // Every side entry within lo .. hi leaves the map with its node.
    for (auto it = Far->lower_bound(lo); it != Far->end() && it->first <= hi;) moving.push_back(Far->extract(it++));
    if (out) out.mapped() = std::move(Cells[size_t(leaving)]);
    if (From < To) {
        if (From < size) {
            std::move(Cells.begin() + From + 1, Cells.end(), Cells.begin() + From);
            Cells.back() = Cell{};
        }
        for (Node& n : moving) {
            if (n.key() == From) {
                n.key() = To;
                continue;
            }
            // Moving right, the others in the span shift left by one.
            n.key() -= 1;
            // The cell just past the array takes its last place.
            if (n.key() < size) {
                Cells[size_t(n.key())] = std::move(n.mapped());
                n = Node();
            }
        }
    } else {
        Cell moved;
        for (Node& n : moving) {
            // Moving left, the others shift right; the moved cell goes into the array when To lies
            // inside it.
            if (n.key() != From) {
                n.key() += 1;
                continue;
            }
            if (To < size) {
                moved = std::move(n.mapped());
                n = Node();
            } else {
                n.key() = To;
            }
        }
        // Cells To .. size - 2 shift right; the array's last cell was already given key size in
        // out.
        if (To < size) {
            std::move_backward(Cells.begin() + To, Cells.end() - 1, Cells.end());
            Cells[size_t(To)] = std::move(moved);
        }
    }
    for (Node& n : moving)
        if (n) Far->insert(std::move(n));
    if (out) Far->insert(std::move(out));
    if (Far->empty()) Far.reset();
    // The side list's cells may now make the whole row dense enough to
    // join the array, or the row have allocated too much for its cells.
    if (Far) {
        const size_t whole = size_t(Far->rbegin()->first) + 1;
        if (DenseEnough(whole, size_t(used_))) Widen(whole, 0);
    }
    FitIfSparse();
}

void TGridRowCells::SwapCells(int a, int b)
{
    if (a < 0 || b < 0 || a == b) return;
    // An array-only row swaps in place; otherwise the row is laid out anew with the two columns
    // exchanged.
    if (!Far && size_t(std::max(a, b)) < Cells.size()) {
        std::swap(Cells[size_t(a)], Cells[size_t(b)]);
        return;
    }
    Remap([&](int at) { return at == a ? b : at == b ? a : at; });
}

// Clears texts only, in c1 .. c2. A cell keeping an object stays and stays counted; emptied side
// entries are erased.
void TGridRowCells::ClearTexts(int c1, int c2)
{
    c1 = std::max(c1, 0);
    if (c1 > c2) return;
    const auto clear = [&](Cell& cell) {
        if (cell.Text.empty()) return;
        cell.Text.clear();
        if (cell.Empty()) --used_;
    };
    for (int c = c1, last = std::min(c2, int(Cells.size()) - 1); c <= last; ++c) clear(Cells[size_t(c)]);
    if (Far) {
        for (auto it = Far->lower_bound(c1); it != Far->end() && it->first <= c2;) {
            clear(it->second);
            it = it->second.Empty() ? Far->erase(it) : std::next(it);
        }
        if (Far->empty()) Far.reset();
    }
    FitIfSparse();
}

// --- TGridCellStore ---------------------------------------------------------------------

namespace {
// The row array grows at once up to this many entries, or twice the grid's
// row count, or twice what it holds; a row further out goes to a side list.
constexpr size_t kMinRowReach = 1024;

// The new index of an item at i when the item at From moves to To (the
// items between shift by one).
int IndexAfterMove(int i, int From, int To)
{
    // From 1 to 3: 1 goes to 3, 2 to 1, 3 to 2, and 0 and 4 stay.
    if (i == From) return To;
    if (From < To && i > From && i <= To) return i - 1;
    if (To < From && i >= To && i < From) return i + 1;
    return i;
}
}  // namespace

// The store owns its rows through raw pointers and deletes them here.
TGridCellStore::~TGridCellStore()
{
    for (Row* row : rows_) delete row;
    for (auto& [r, row] : farRows_) delete row;
}

const TGridCellStore::Row* TGridCellStore::FindFarRow(int r) const
{
    auto it = farRows_.find(r);
    return it == farRows_.end() ? nullptr : it->second;
}

// Returns the row's slot, making it if needed. Within reach, max(1024, 2 × array size, rowsHint_),
// the array grows with null slots and absorbs side rows; beyond, a side entry is made, null at
// first. Array 10 with no hint: row 5000 goes to the side list. The reference dies with the next
// growth.
TGridCellStore::Row*& TGridCellStore::RowSlot(int r)
{
    if (size_t(r) < rows_.size()) return rows_[size_t(r)];
    const size_t reach = std::max({kMinRowReach, 2 * rows_.size(), size_t(std::max(rowsHint_, 0))});
    if (size_t(r) >= reach) return farRows_[r];
    rows_.resize(size_t(r) + 1, nullptr);
    // Rows of the side list the array now covers move into it.
    while (!farRows_.empty() && farRows_.begin()->first <= r) {
        rows_[size_t(farRows_.begin()->first)] = farRows_.begin()->second;
        farRows_.erase(farRows_.begin());
    }
    return rows_[size_t(r)];
}

// Returns a present row as it is. A new row written cell by cell gets room for as many columns as
// the row made before it took, at most cols_.
TGridCellStore::Row& TGridCellStore::MakeRow(int r, bool LikeTheLast)
{
    Row*& slot = RowSlot(r);
    if (slot) return *slot;
    int width = 0;
    if (LikeTheLast && lastMade_ != r) {
        // A row written cell by cell is made with room for as many columns
        // as the row made before it took, so that the rows of a grid filled
        // alike are made at once; that row gives back the room it did not
        // take once the write is done (TidyLeftRow), not before: the text
        // written may be one of its cells.
        if (const Row* last = RowAt(lastMade_)) {
            width = std::min(last->ArrayWidth(), cols_);
            leftRow_ = lastMade_;
        }
        lastMade_ = r;
    }
    auto row = std::make_unique<Row>();
    row->Reserve(width);
    slot = row.release();
    return *slot;
}

void TGridCellStore::TidyLeftRow()
{
    if (leftRow_ < 0) return;
    // leftRow_ is reset before the row is tidied, so each row is tidied once.
    if (const Row* row = RowAt(std::exchange(leftRow_, -1))) const_cast<Row*>(row)->GiveBackRoom();
}

// Hands the row to the caller without changing stored_. An array slot becomes null, left for
// TrimTail; a side entry is erased.
TGridCellStore::Row* TGridCellStore::Detach(int r)
{
    if (r < 0) return nullptr;
    if (size_t(r) < rows_.size()) return std::exchange(rows_[size_t(r)], nullptr);
    auto it = farRows_.find(r);
    if (it == farRows_.end()) return nullptr;
    Row* row = it->second;
    farRows_.erase(it);
    return row;
}

void TGridCellStore::Attach(int r, Row* row)
{
    // A null row is not attached, so a missing row makes no empty side entry.
    if (row) RowSlot(r) = row;
}

template <class F> void TGridCellStore::ForEachRow(F&& f)
{
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r]) f(int(r), *rows_[r]);
    for (auto& [r, row] : farRows_)
        if (row) f(r, *row);
}

void TGridCellStore::TrimTail()
{
    while (!rows_.empty() && !rows_.back()) rows_.pop_back();
    // Erases the null side entries that lookups through RowSlot leave behind.
    for (auto it = farRows_.begin(); it != farRows_.end();) it = it->second ? std::next(it) : farRows_.erase(it);
}

// Only for a row counted in stored_, since it lowers the count.
void TGridCellStore::FreeRow(int r)
{
    delete Detach(r);
    --stored_;
    TrimTail();
}

// After a write, a row gaining its first cell is counted and a row losing its last is freed. A row
// that held nothing before or after is removed without touching the count.
void TGridCellStore::Settle(int r, const Row& row, int usedBefore)
{
    const int now = row.Used();
    if (usedBefore == 0 && now > 0) {
        ++stored_;
    } else if (now == 0) {
        // A row is kept only while it holds a cell.
        if (usedBefore > 0) {
            FreeRow(r);
        } else {
            delete Detach(r);
            TrimTail();
        }
    }
}

void TGridCellStore::ReserveRows(int Rows)
{
    // Capacity only; the reach in RowSlot does not change.
    if (Rows > 0) rows_.reserve(size_t(Rows));
}

std::unique_ptr<TGridRowCells> TGridCellStore::TakeRow(int r)
{
    Row* row = Detach(r);
    if (!row) return nullptr;
    // The caller owns the row; the count drops if it held cells.
    stored_ -= row->Used() > 0;
    TrimTail();
    return std::unique_ptr<TGridRowCells>(row);
}

void TGridCellStore::PutRow(int r, std::unique_ptr<TGridRowCells> row)
{
    if (r < 0) return;
    if (Row* old = Detach(r)) {
        stored_ -= old->Used() > 0;
        delete old;
    }
    // An empty or null row is not stored, and the unique_ptr deletes it.
    if (row && row->Used() > 0) {
        RowSlot(r) = row.release();
        ++stored_;
    }
    TrimTail();
}

bool TGridCellStore::SetText(int c, int r, std::string_view v)
{
    if (c < 0 || r < 0) return false;
    // A cell of the arrays is written where it is found; only a new one
    // (or one of a side list) needs its place made.
    Row* at = size_t(r) < rows_.size() ? rows_[size_t(r)] : nullptr;
    // A cell already inside an array row is written in place with no row lookup or making.
    if (at && size_t(c) < at->Cells.size()) {
        ++Row::lookups_;
        Cell& cell = at->Cells[size_t(c)];
        if (cell.Text == v) return false;
        const int before = at->Used();
        const bool wasEmpty = cell.Empty();
        cell.Text.assign(v);
        at->Account(c, wasEmpty, cell.Empty());
        Settle(r, *at, before);
        return true;
    }
    const Cell* found = Find(c, r);
    if (found ? found->Text == v : v.empty()) return false;
    // Uses the last row's width as a hint; TidyLeftRow runs after the write, since the text may be
    // one of that row's cells.
    Row& row = MakeRow(r, true);
    const int before = row.Used();
    Cell& cell = row.MakeIn(c, cols_);
    const bool wasEmpty = cell.Empty();
    cell.Text.assign(v);
    row.Account(c, wasEmpty, cell.Empty());
    Settle(r, row, before);
    TidyLeftRow();
    return true;
}

void TGridCellStore::SetObject(int c, int r, TObject* v)
{
    if (c < 0 || r < 0) return;
    const Cell* found = Find(c, r);
    if (found ? found->Object == v : !v) return;
    Row& row = MakeRow(r, true);
    const int before = row.Used();
    Cell& cell = row.MakeIn(c, cols_);
    const bool wasEmpty = cell.Empty();
    cell.Object = v;
    row.Account(c, wasEmpty, cell.Empty());
    Settle(r, row, before);
    TidyLeftRow();
}

void TGridCellStore::TradeTexts(int r, TGridRowCells& With)
{
    if (r < 0) return;
    // The row is made without the width hint.
    Row& row = MakeRow(r);
    const int before = row.Used();
    try {
        row.TradeTexts(With, cols_);
    } catch (...) {
        // Nothing was traded: a row made for the trade goes again.
        if (row.Used() == 0) {
            delete Detach(r);
            TrimTail();
        }
        throw;
    }
    // A row left empty stays until Tidy (a trade back needs its places).
    stored_ += int(row.Used() > 0) - int(before > 0);
}

// Tidies one row and removes it once it holds no cell.
void TGridCellStore::Tidy(int r)
{
    Row* row = const_cast<Row*>(RowAt(r));
    if (!row) return;
    row->Tidy();
    if (row->Used() == 0) {
        delete Detach(r);
        TrimTail();
    }
}

void TGridCellStore::ExchangeRows(int a, int b)
{
    if (a < 0 || b < 0 || a == b) return;
    // Both rows inside the array swap slots; otherwise they are detached and attached again, so
    // missing rows make no slots.
    if (size_t(std::max(a, b)) < rows_.size()) {
        std::swap(rows_[size_t(a)], rows_[size_t(b)]);
        return;
    }
    Row* pa = Detach(a);
    Row* pb = Detach(b);
    Attach(b, pa);
    Attach(a, pb);
    TrimTail();
}

void TGridCellStore::MoveRow(int From, int To)
{
    if (From < 0 || To < 0 || From == To) return;
    const int lo = std::min(From, To), hi = std::max(From, To);
    // Inside the array the rows between rotate, as in MoveColumn.
    if (size_t(hi) < rows_.size()) {
        auto first = rows_.begin() + lo, last = rows_.begin() + hi + 1;
        if (From < To)
            std::rotate(first, first + 1, last);
        else
            std::rotate(first, last - 1, last);
        TrimTail();
        return;
    }
    // The span reaches past the array: every stored row in it to its new
    // place.
    std::vector<std::pair<int, Row*>> moved;
    // Every stored row from lo onward is taken: all array rows past lo lie within the span,
    // because hi is past the array.
    for (size_t r = size_t(lo); r < rows_.size(); ++r)
        if (rows_[r]) moved.emplace_back(int(r), std::exchange(rows_[r], nullptr));
    for (auto it = farRows_.lower_bound(lo); it != farRows_.end() && it->first <= hi;) {
        moved.emplace_back(it->first, it->second);
        it = farRows_.erase(it);
    }
    for (auto& [r, row] : moved) Attach(IndexAfterMove(r, From, To), row);
    TrimTail();
}

// Removes a cell and returns it; any object is handed back, not freed.
TGridCellStore::Cell TGridCellStore::Take(Row& row, int c)
{
    Cell out;
    if (size_t(c) < row.Cells.size()) {
        out = std::exchange(row.Cells[size_t(c)], Cell{});
    } else if (row.Far) {
        auto it = row.Far->find(c);
        if (it != row.Far->end()) {
            out = std::move(it->second);
            row.Far->erase(it);
            if (row.Far->empty()) row.Far.reset();
        }
    }
    if (!out.Empty()) {
        --row.used_;
        row.FitIfSparse();
    }
    return out;
}

void TGridCellStore::MoveColumn(int From, int To, int RowEnd)
{
    if (From < 0 || To < 0 || From == To) return;
    const int lo = std::min(From, To);
    // A row whose cells all lie left of the span keeps them; any other
    // moves its cells in place (a dense row) or in time of the cells it
    // holds.
    ForEachRow([&](int r, Row& row) {
        // Rows at or past RowEnd are left alone.
        if (r < RowEnd && row.Width() > lo) row.MoveCell(From, To);
    });
}

void TGridCellStore::InsertColumns(int c, int n, int end, const std::function<void(TObject*)>& freeObject)
{
    if (c < 0 || n <= 0) return;
    std::vector<int> emptied;
    ForEachRow([&](int r, Row& row) {
        row.InsertCellsWithin(c, n, end, freeObject);
        if (row.Used() == 0) emptied.push_back(r);
    });
    // Emptied rows are freed after the walk, so the containers being walked do not change during
    // it; RemoveColumns, ClearColumn and ClearTexts do the same.
    for (int r : emptied) FreeRow(r);
}

void TGridCellStore::RemoveColumns(int c, int n, int end, const std::function<void(TObject*)>& freeObject)
{
    if (c < 0 || n <= 0 || c >= end) return;
    std::vector<int> emptied;
    ForEachRow([&](int r, Row& row) {
        row.RemoveCellsWithin(c, n, end, freeObject);
        if (row.Used() == 0) emptied.push_back(r);
    });
    for (int r : emptied) FreeRow(r);
}

void TGridCellStore::ForEachCell(int r1, int r2, const std::function<void(int c, int r, const Cell& cell)>& f) const
{
    r1 = std::max(r1, 0);
    if (r1 > r2) return;
    // Rows in order, array then side list, and cells in column order within each row.
    const auto each = [&](int r, const Row& row) { row.ForEach([&](int c, const Cell& cell) { f(c, r, cell); }); };
    for (size_t r = size_t(r1); r < rows_.size() && r <= size_t(r2); ++r)
        if (rows_[r]) each(int(r), *rows_[r]);
    for (auto it = farRows_.lower_bound(r1); it != farRows_.end() && it->first <= r2; ++it)
        if (it->second) each(it->first, *it->second);
}

size_t TGridCellStore::AllocatedCells() const
{
    size_t n = 0;
    for (const Row* row : rows_)
        if (row) n += row->Allocated();
    for (const auto& [r, row] : farRows_)
        if (row) n += row->Allocated();
    return n;
}

void TGridCellStore::ClearColumn(int c)
{
    if (c < 0) return;
    std::vector<int> emptied;
    ForEachRow([&](int r, Row& row) {
        // The cell's object, if any, is dropped with it, not freed.
        Take(row, c);
        if (row.Used() == 0) emptied.push_back(r);
    });
    for (int r : emptied) FreeRow(r);
}

void TGridCellStore::ClearTexts(int c1, int r1, int c2, int r2)
{
    c1 = std::max(c1, 0), r1 = std::max(r1, 0);
    if (c1 > c2 || r1 > r2) return;
    std::vector<int> emptied;
    ForEachRow([&](int r, Row& row) {
        if (r < r1 || r > r2) return;
        row.ClearTexts(c1, c2);
        if (row.Used() == 0) emptied.push_back(r);
    });
    for (int r : emptied) FreeRow(r);
}

// Deletes every row from r on and lowers the count; objects held in them are not freed here.
void TGridCellStore::DropRowsFrom(int r)
{
    r = std::max(r, 0);
    for (size_t i = size_t(r); i < rows_.size(); ++i)
        if (rows_[i]) {
            stored_ -= rows_[i]->Used() > 0;
            delete rows_[i];
        }
    if (size_t(r) < rows_.size()) rows_.resize(size_t(r));
    for (auto it = farRows_.lower_bound(r); it != farRows_.end();) {
        if (it->second) stored_ -= it->second->Used() > 0;
        delete it->second;
        it = farRows_.erase(it);
    }
    TrimTail();
}

// Order[k] is the old index of the row that goes to First + k. It must be a permutation of First
// .. First + n - 1, or nothing happens. First 2 with {4, 2, 3} moves row 4 to 2, 2 to 3 and 3 to
// 4.
void TGridCellStore::PermuteRows(int First, const std::vector<int>& Order)
{
    if (First < 0 || Order.empty()) return;
    const size_t n = Order.size();
    std::vector<bool> seen(n, false);
    for (int o : Order) {
        const long long k = static_cast<long long>(o) - First;
        if (k < 0 || size_t(k) >= n || seen[size_t(k)]) return;
        seen[size_t(k)] = true;
    }
    if (size_t(First) + n <= rows_.size()) {
        std::vector<Row*> taken(rows_.begin() + First, rows_.begin() + std::ptrdiff_t(First + n));
        for (size_t k = 0; k < n; ++k) rows_[First + k] = taken[size_t(Order[k] - First)];
        TrimTail();
        return;
    }
    std::vector<Row*> taken(n);
    for (size_t k = 0; k < n; ++k) taken[k] = Detach(First + int(k));
    for (size_t k = 0; k < n; ++k) Attach(First + int(k), taken[size_t(Order[k] - First)]);
    TrimTail();
}

// Whether any row from r1 on holds an object; the whole array is scanned, empty cells included.
bool TGridCellStore::HasObjects(int r1) const
{
    const auto any = [](const Row& row) {
        for (const Cell& cell : row.Cells)
            if (cell.Object) return true;
        if (row.Far)
            for (const auto& [c, cell] : *row.Far)
                if (cell.Object) return true;
        return false;
    };
    for (size_t r = size_t(std::max(r1, 0)); r < rows_.size(); ++r)
        if (rows_[r] && any(*rows_[r])) return true;
    for (auto it = farRows_.lower_bound(r1); it != farRows_.end(); ++it)
        if (it->second && any(*it->second)) return true;
    return false;
}

// --- TStringGrid ------------------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* AOwner) : TCustomGrid(AOwner) { store_.SetExtent(ColCount(), RowCount()); }

std::string TStringGrid::Cells(int ACol, int ARow) const { return store_.Text(ACol, ARow); }

void TStringGrid::SetCells(int ACol, int ARow, const std::string& Value)
{
    // Repaints only when the text actually changed.
    if (store_.SetText(ACol, ARow, Value)) InvalidateCell(ACol, ARow);
}

// No repaint: objects are not drawn.
void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value) { store_.SetObject(ACol, ARow, Value); }

void TStringGrid::ClearTexts(int ACol1, int ARow1, int ACol2, int ARow2)
{
    store_.ClearTexts(ACol1, ARow1, ACol2, ARow2);
    Invalidate();
}

std::vector<std::string> TStringGrid::Rows(int ARow) const
{
    std::vector<std::string> v;
    v.reserve(size_t(ColCount()));
    for (int c = 0; c < ColCount(); ++c) v.push_back(CellText(c, ARow));
    return v;
}

// Missing entries clear their cells, and entries past the column count are ignored.
void TStringGrid::SetRows(int ARow, const std::vector<std::string>& texts)
{
    for (int c = 0; c < ColCount(); ++c) SetCells(c, ARow, c < int(texts.size()) ? texts[size_t(c)] : std::string());
}

std::vector<std::string> TStringGrid::Cols(int ACol) const
{
    std::vector<std::string> v;
    v.reserve(size_t(RowCount()));
    for (int r = 0; r < RowCount(); ++r) v.push_back(CellText(ACol, r));
    return v;
}

void TStringGrid::SetCols(int ACol, const std::vector<std::string>& texts)
{
    // Same rule per row of the column.
    for (int r = 0; r < RowCount(); ++r) SetCells(ACol, r, r < int(texts.size()) ? texts[size_t(r)] : std::string());
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // The text is inset 2 pixels, clipped to the cell and drawn transparent over the background
    // Paint filled; OnDrawCell then runs and may draw over it.
    if (DefaultDrawing() && Canvas()) {
        TCanvas& c = *Canvas();
        c.SetBkMode(bkTransparent);
        c.TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    }
    TCustomGrid::DrawCell(ACol, ARow, ARect, AState);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    // The cells move before the event, so a handler sees them in their new column; rows do the
    // same.
    store_.MoveColumn(FromIndex, ToIndex);
    TCustomGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    store_.MoveRow(FromIndex, ToIndex);
    TCustomGrid::RowMoved(FromIndex, ToIndex);
}

void TStringGrid::ExchangeRowCells(int ARow1, int ARow2) { store_.ExchangeRows(ARow1, ARow2); }

void TStringGrid::PermuteRowCells(int First, const std::vector<int>& Order) { store_.PermuteRows(First, Order); }

void TStringGrid::DeleteColumn(int ACol)
{
    // Checked here, so a bad index moves no cells.
    if (ACol < 0 || ACol >= ColCount()) IndexOutOfRange();
    TCustomGrid::DeleteColumn(ACol);  // moves the column to the end, then drops it
    // After the count shrank, the cells of the old last column lie at ColCount(), which
    // SizeChanged keeps, so they are cleared here.
    store_.ClearColumn(ColCount());
}

void TStringGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    // Rows beyond the count are dropped; cells beyond the column count stay
    // (hidden columns keep their cells there).
    if (RowCount() < OldRowCount) store_.DropRowsFrom(RowCount());
    store_.SetExtent(ColCount(), RowCount());
    TCustomGrid::SizeChanged(OldColCount, OldRowCount);
}

void TStringGrid::DeleteRow(int ARow)
{
    if (ARow < 0 || ARow >= RowCount()) IndexOutOfRange();
    // The moved row falls past the count, where SizeChanged drops its cells.
    TCustomGrid::DeleteRow(ARow);  // moves the row to the end, then drops it
}

std::string TStringGrid::GetEditText(int ACol, int ARow)
{
    std::string s = Cells(ACol, ARow);
    // The cell's text is the default, and the handler may replace it.
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, s);
    return s;
}

void TStringGrid::SetEditText(int ACol, int ARow, const std::string& Value)
{
    // The cell is written only when the text differs; the handler runs either way.
    if (Cells(ACol, ARow) != Value) SetCells(ACol, ARow, Value);
    TCustomGrid::SetEditText(ACol, ARow, Value);
}

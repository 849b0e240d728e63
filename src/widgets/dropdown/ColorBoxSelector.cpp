// The colour box selector: boxes, layout, painting, mouse, moves and keys.

#include "widgets/dropdown/ColorBoxSelector.h"

#include <algorithm>
#include <array>

namespace {

// One palette row: its ten colours and the position that decides how DrawItem draws their borders.
struct PaletteRow {
    TItemPos Pos;
    std::array<TColor, 10> Colors;
};

// Ten base colours, then five shades of each forming a strip below it.
constexpr std::array<PaletteRow, 6> DiscretePalette = {{
    {ipStandAlone,
     {0xFFFFFF, 0x000000, 0xE1ECEE, 0x7D491F, 0xBD814F, 0x4D50C0, 0x59BB9B, 0xA26480, 0xC6AC4B, 0x4696F7}},
    {ipTop, {0xF2F2F2, 0x7F7F7F, 0xC3D9DD, 0xDACEC2, 0xF1E5DB, 0xDBDCF2, 0xDDF1EB, 0xECE0E5, 0xF3EEDB, 0xDAEAFD}},
    {ipMiddle,
     {0xD8D8D8, 0x595959, 0x97BDC4, 0xE2B38D, 0xE4CCB8, 0xB7B9E5, 0xBCE3D7, 0xD9C1CC, 0xE8DDB7, 0xB5D5FB}},
    {ipMiddle,
     {0xBFBFBF, 0x3F3F3F, 0x538993, 0xD48D54, 0xD7B395, 0x9496D9, 0x9BD6C3, 0xC7A2B2, 0xDCCD92, 0x8FC0FA}},
    {ipMiddle,
     {0xA5A5A5, 0x262626, 0x294449, 0x5D3617, 0x926036, 0x343795, 0x3C9276, 0x7A495F, 0x9B8531, 0x096CE3}},
    {ipBottom,
     {0x7F7F7F, 0x0C0C0C, 0x101B1D, 0x3E240F, 0x614024, 0x232463, 0x28614F, 0x51313F, 0x675820, 0x064897}},
}};

// A single straight segment from (x0,y0) to (x1,y1) on the canvas.
void Line(TCanvas& c, int x0, int y0, int x1, int y1)
{
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
}

} // namespace

// --- boxes and appearance -------------------------------------------------------------

void TColorBoxItem::SetColor(TColor Value)
{
    // Changed fires only when the colour really changes.
    if (FColor == Value) return;
    FColor = Value;
    Changed(false);
}

void TColorBoxItem::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TColorBoxItem*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Assigning an item to itself stops here. Only the colour, through its notifying setter, and
    // Enabled are copied; position and rectangle are not.
    if (s == this) return;
    SetColor(s->FColor);
    FEnabled = s->FEnabled;
}

// The factory makes the collection create TColorBoxItem entries.
TColorBoxItems::TColorBoxItems(TPersistent* AOwner)
    : TCollection([](TCollection* c) { return new TColorBoxItem(c); }), FOwner(AOwner)
{
}

void TColorBoxAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TColorBoxAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    BorderColor = s->BorderColor;
    OuterBorderColorHot = s->OuterBorderColorHot;
    InnerBorderColorHot = s->InnerBorderColorHot;
    OuterBorderColorSelected = s->OuterBorderColorSelected;
    InnerBorderColorSelected = s->InnerBorderColorSelected;
}

// --- the selector -----------------------------------------------------------------------------

TCustomColorSelector::TCustomColorSelector(TWinControl* AOwner)
    : TExCustomColorSelectorPanel(AOwner), FItems(std::make_unique<TColorBoxItems>(nullptr)),
      FAppearance(std::make_unique<TColorBoxAppearance>())
{
    SetMouseTracking(true);
    // Goes through SetItemColorStyle, which fills in the appearance border colours unless that
    // style is already current.
    SetItemColorStyle(scOffice2007);
    // Without an owner the selector keeps its own colour.
    if (AOwner) SetColor(AOwner->Color());
}

TCustomColorSelector::~TCustomColorSelector() = default;

// The layout setters relayout only on a real change; each relayout also resizes the control.
void TCustomColorSelector::SetColumns(int Value)
{
    if (FColumns == Value) return;
    FColumns = Value;
    UpdateLayout();
}

void TCustomColorSelector::SetColumnGap(int Value)
{
    if (FColumnGap == Value) return;
    FColumnGap = Value;
    UpdateLayout();
}

void TCustomColorSelector::SetColorBoxWidth(int Value)
{
    if (FColorBoxWidth == Value) return;
    FColorBoxWidth = Value;
    UpdateLayout();
}

void TCustomColorSelector::SetColorBoxHeight(int Value)
{
    if (FColorBoxHeight == Value) return;
    FColorBoxHeight = Value;
    UpdateLayout();
}

void TCustomColorSelector::SetItemColorStyle(TSelectionColorStyle Value)
{
    if (FItemColorStyle == Value) return;
    FItemColorStyle = Value;
    // The custom style leaves the appearance colours untouched. Every other style writes the same
    // fixed set of five border colours.
    if (Value == scCustom) return;
    FAppearance->OuterBorderColorSelected = 0x0000FF;
    FAppearance->InnerBorderColorSelected = 0x94E2FF;
    FAppearance->OuterBorderColorHot = 0x3694F2;
    FAppearance->InnerBorderColorHot = 0x94E2FF;
    FAppearance->BorderColor = 0xC5C5C5;
}

void TCustomColorSelector::FillDiscretePalette()
{
    FItems->Clear();
    // Selection and hot indexes are reset because they would refer to boxes that were just
    // removed.
    FItemIndex = -1;
    FItemHot = -1;
    // Appends 60 boxes row by row, each tagged with its row's position. Nothing is laid out here;
    // boxes get rectangles only from UpdateLayout.
    for (const PaletteRow& row : DiscretePalette)
        for (TColor c : row.Colors) {
            TColorBoxItem* item = FItems->Add();
            item->SetColor(c);
            item->SetColorBoxPos(row.Pos);
        }
}

void TCustomColorSelector::GetContentRect(TRect& R) const
{
    R = TRect{FOffSetX, FOffSetY, Width() - FOffSetX, Height() - FOffSetY};
}

void TCustomColorSelector::GetItemSize(TSize& ASize) const { ASize = {FColorBoxWidth, FColorBoxHeight}; }

void TCustomColorSelector::UpdateLayout()
{
    const int count = FItems->Count();
    // With no boxes the control just takes a fixed 100×50 size.
    if (count == 0) {
        SetBounds(Left(), Top(), 100, 50);
        return;
    }
    // The hot index is dropped because the box rectangles are about to move.
    FItemHot = -1;
    TSize size{0, 0};
    GetItemSize(size);
    const int w = size.cx, h = size.cy;
    TRect content;
    GetContentRect(content);
    const int l = content.Left, t = content.Top;
    // gapPending carries an extra vertical gap to the end of a row that held a stand-alone box,
    // which separates the base colours from the shade strips.
    int x = l, y = t, column = 0, widest = 0;
    bool gapPending = false;
    for (int i = 0; i < count; ++i) {
        TColorBoxItem* item = FItems->GetItem(i);
        item->SetBoxRect({x, y, x + w, y + h});
        ++column;
        // Stops at the last box so x and y still describe its cell for the size computed below.
        if (i == count - 1) break;
        if (item->ColorBoxPos() == ipStandAlone) gapPending = true;
        if (column < FColumns) {
            x += w + FColumnGap;
        } else {
            // Example: 60 palette boxes, 10 columns, 13×13 boxes, gap 2, offsets 4. Row 0 ends at
            // y = 4+15 = 19, and the shade rows follow at 19, 32, 45, 58 and 71.
            y += h + (gapPending ? FColumnGap : 0);
            gapPending = false;
            // The widest row start is kept before x resets, so a short last row cannot shrink the
            // width.
            widest = std::max(widest, x);
            x = l;
            column = 0;
        }
    }
    // With the example numbers the control becomes (139+13+4+1) × (71+13+4) = 157 × 88.
    SetBounds(Left(), Top(), std::max(x, widest) + w + l + 1, y + h + t);
    Invalidate();
}

void TCustomColorSelector::DrawItem(int Index, TCanvas* Canvas)
{
    if (!ValidIndex(Index) || !Canvas) return;
    const TColorBoxItem& item = *FItems->GetItem(Index);
    TRect r = item.BoxRect();
    // A zero rectangle means the box was never laid out, so it is not drawn.
    if (r == TRect{0, 0, 0, 0}) return;
    TCanvas& c = *Canvas;
    TColor outer = FAppearance->BorderColor, inner = clNone;
    bool framed = false;
    if (Index == FItemHot) {
        outer = FAppearance->OuterBorderColorHot;
        inner = FAppearance->InnerBorderColorHot;
        framed = true;
    }
    // Checked after the hot case, so a box that is both hot and selected gets the selection
    // colours.
    if (Index == FItemIndex) {
        outer = FAppearance->OuterBorderColorSelected;
        inner = FAppearance->InnerBorderColorSelected;
        framed = true;
    }
    // clNone boxes get no fill; the others are filled with a pen and brush of their own colour.
    if (item.Color() != clNone) {
        c.Pen().SetColor(item.Color());
        c.Brush().SetColor(item.Color());
        c.Rectangle(r);
    }
    if (framed) {
        c.Brush().SetStyle(bsClear);
        if (outer != clNone) {
            c.Pen().SetColor(outer);
            c.Rectangle(r);
            // The inner frame is drawn one pixel inside the outer one. Without an outer colour it
            // takes the full rectangle.
            r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        }
        if (inner != clNone) {
            c.Pen().SetColor(inner);
            c.Rectangle(r);
        }
        return;
    }
    // Unframed boxes draw their plain border by position, so a vertical strip of shades shares its
    // horizontal edges and reads as one column.
    if (FAppearance->BorderColor == clNone) return;
    c.Pen().SetColor(FAppearance->BorderColor);
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    switch (item.ColorBoxPos()) {
    case ipStandAlone: c.Polyline({{L, B}, {L, T}, {R, T}, {R, B}, {L, B}}); break;
    case ipTop: c.Polyline({{L, B}, {L, T}, {R, T}, {R, B}}); break;
    case ipMiddle:
        Line(c, L, T, L, B);
        Line(c, R, T, R, B);
        break;
    // The right edge runs one pixel past the bottom, so the last pixel of the strip's corner is
    // drawn.
    case ipBottom:
        c.Polyline({{L, T}, {L, B}, {R, B}});
        Line(c, R, T, R, B + 1);
        break;
    }
}

// Any valid index repaints the whole control.
void TCustomColorSelector::InvalidateItem(int Index)
{
    if (ValidIndex(Index)) Invalidate();
}

// Background first, then every box in index order.
void TCustomColorSelector::Paint()
{
    PaintBackground();
    for (int i = 0; i < FItems->Count(); ++i) DrawItem(i, &Canvas());
}

// First hit in index order, or -1 over gaps and margins.
int TCustomColorSelector::ItemAtPos(int X, int Y) const
{
    for (int i = 0; i < FItems->Count(); ++i) {
        const TRect& r = FItems->GetItem(i)->BoxRect();
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
    }
    return -1;
}

void TCustomColorSelector::SetItemIndex(int Index)
{
    // An index past the end or a disabled box is ignored and the current selection stays.
    if (Index >= FItems->Count() || IsDisabledItem(Index)) return;
    // The old box is unmarked before the new one is set, so both repaint.
    if (FItemIndex >= 0 && Index != FItemIndex) {
        const int old = FItemIndex;
        FItemIndex = -1;
        InvalidateItem(old);
    }
    FItemIndex = Index;
    // A negative index clears the selection without touching SelectedColor or firing OnItemSelect.
    if (Index < 0) return;
    // Selecting takes the box's colour and fires OnItemSelect, even when the same index is
    // selected again.
    FSelectedColor = FItems->GetItem(Index)->Color();
    InvalidateItem(Index);
    if (OnItemSelect) OnItemSelect(this);
}

void TCustomColorSelector::SetItemHot(int Index)
{
    // A disabled box cannot become hot; -1 clears the hot box.
    if (Index == FItemHot || IsDisabledItem(Index)) return;
    const int old = FItemHot;
    FItemHot = -1;
    InvalidateItem(old);
    FItemHot = Index;
    if (Index >= 0) InvalidateItem(Index);
}

void TCustomColorSelector::SetSelectedColor(TColor Value)
{
    if (FSelectedColor == Value) return;
    FSelectedColor = Value;
    if (Value == clNone) SetItemIndex(-1);
    // The first box whose colour equals Value is selected. If none matches, the selection is
    // cleared while SelectedColor keeps Value.
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->GetItem(i)->Color() == Value) {
            SetItemIndex(i);
            return;
        }
    SetItemIndex(-1);
}

void TCustomColorSelector::SelectFirst()
{
    if (FItems->Count() > 0) SetItemIndex(0);
}

// On an empty selector this passes -1 and clears the selection.
void TCustomColorSelector::SelectLast() { SetItemIndex(FItems->Count() - 1); }

void TCustomColorSelector::SelectNext()
{
    if (FItemIndex + 1 < FItems->Count()) SetItemIndex(FItemIndex + 1);
}

void TCustomColorSelector::SelectPrevious()
{
    // From box 0 this selects -1, which clears the selection.
    if (FItemIndex >= 0) SetItemIndex(FItemIndex - 1);
}

void TCustomColorSelector::HotNext()
{
    if (FItemHot + 1 < FItems->Count()) SetItemHot(FItemHot + 1);
}

void TCustomColorSelector::HotPrevious()
{
    // From hot box 0 this clears the hot box.
    if (FItemHot >= 0) SetItemHot(FItemHot - 1);
}

void TCustomColorSelector::HandleKey(int Key, bool EditorEnabled, bool DroppedDown)
{
    if (!Enabled()) return;
    // from is the starting box for row moves; with nothing selected the moves below go to box 0
    // instead.
    const int from = FItemIndex < 0 ? 0 : FItemIndex;
    switch (Key) {
    case VK_NEXT:
    case VK_END: SelectLast(); break;
    case VK_PRIOR:
    case VK_HOME: SelectFirst(); break;
    // Left and Right move only when the list is dropped down or there is no enabled editor,
    // otherwise they are left to the editor.
    case VK_LEFT:
        if (DroppedDown || !EditorEnabled) SelectPrevious();
        break;
    case VK_RIGHT:
        if (DroppedDown || !EditorEnabled) SelectNext();
        break;
    // Closed, Up steps back one box. Open, it moves one row of FColumns: with 10 columns box 23
    // goes to 13, while box 5 stays because -5 is not a valid index.
    case VK_UP:
        if (!DroppedDown)
            SelectPrevious();
        else if (FItemIndex < 0 ? ValidIndex(0) : ValidIndex(from - FColumns))
            SetItemIndex(FItemIndex < 0 ? 0 : from - FColumns);
        break;
    case VK_DOWN:
        if (!DroppedDown)
            SelectNext();
        else if (FItemIndex < 0 ? ValidIndex(0) : ValidIndex(from + FColumns))
            SetItemIndex(FItemIndex < 0 ? 0 : from + FColumns);
        break;
    default: break;
    }
}

void TCustomColorSelector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TExCustomColorSelectorPanel::MouseDown(Button, Shift, X, Y);
    const int i = ItemAtPos(X, Y);
    if (i >= 0 && !IsDisabledItem(i)) SetItemIndex(i);
}

void TCustomColorSelector::MouseMove(TShiftState Shift, int X, int Y)
{
    TExCustomColorSelectorPanel::MouseMove(Shift, X, Y);
    const int i = ItemAtPos(X, Y);
    // The hot box follows the pointer; leaving all enabled boxes clears it.
    if (i >= 0 && !IsDisabledItem(i))
        SetItemHot(i);
    else if (FItemHot >= 0)
        SetItemHot(-1);
}

void TCustomColorSelector::DoMouseLeave()
{
    TExCustomColorSelectorPanel::DoMouseLeave();
    SetItemHot(-1);
}

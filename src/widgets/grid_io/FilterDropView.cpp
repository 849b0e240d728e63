#include "widgets/grid_io/FilterDropView.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/FilterSettings.h"

#include "platform/GridView.h"
#include "platform/Input.h"
#include "platform/PopupWindow.h"

#include <algorithm>

TFilterDropView::TFilterDropView(TExStringGrid& AGrid, TDropList& AList, bool ACheck)
    : TCustomControl(nullptr), FGrid(AGrid), FList(AList), FCheck(ACheck)
{
    SetVisible(false);
    MakeActivePopupWindow(*this, AGrid.View());
    // A press on another window closes the list as the platform's cancel
    // mode does with the pointer outside it.
    SetPopupDeactivateHandler(*this, [this](bool inside) {
        if (!inside && FList.Visible()) FList.CancelMode(false);
    });
}

TFilterDropView::~TFilterDropView() { SetPopupDeactivateHandler(*this, nullptr); }

void TFilterDropView::Follow()
{
    if (!FList.Visible()) {
        if (Visible()) HideActivePopup(*this);
        return;
    }
    if (!FGrid.Host() || !FGrid.Host()->HasWindow()) return;
    // The list's place is the grid's own (left to right); laid out right to
    // left the window shows the mirror of that rectangle, its left edge
    // where the grid's last pixel column of it stands.
    const int x = FGrid.UseRightToLeftAlignment() ? FList.Left + FList.Width - 1 : FList.Left;
    const TPoint p = FGrid.Host()->ClientToScreen({x, FList.Top});
    ShowActivePopup(*this, Rect(p.X, p.Y, p.X + FList.Width, p.Y + FList.Height));
    Invalidate();
}

void TFilterDropView::Paint()
{
    TCanvas& c = Canvas();
    c.Brush().SetColor(FList.Color);
    c.FillRect(Rect(0, 0, Width(), Height()));
    c.Font().Assign(FList.Font);
    const int h = FList.ItemHeight;
    if (h <= 0) return;
    for (int i = std::max(FList.TopIndex, 0); i < FList.Items().Count(); ++i) {
        const int y = (i - FList.TopIndex) * h;
        if (y >= Height()) break;
        const bool selected = i == FList.ItemIndex();
        const TColor back = selected ? clHighlight : FList.Color;
        c.Brush().SetColor(back);
        c.FillRect(Rect(0, y, Width(), y + h));
        int x = 2;
        if (FCheck) {
            c.Brush().SetColor(clWindow);
            c.Pen().SetColor(clWindowText);
            c.Rectangle(2, y + 2, h - 2, y + h - 2);
            if (static_cast<TDropCheckList&>(FList).Checked(i)) {
                c.MoveTo(4, y + h / 2);
                c.LineTo(h / 2 - 1, y + h - 5);
                c.LineTo(h - 4, y + 4);
            }
            x = h + 2;
        }
        c.Font().SetColor(selected ? clHighlightText : FList.Font.Color());
        c.Brush().SetStyle(bsClear);
        c.TextOut(x, y + 1, FList.Items().Strings(i));
        c.Brush().SetStyle(bsSolid);
    }
}

void TFilterDropView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FList.MouseDown(Button, Shift, X, Y);
    Invalidate();
}

void TFilterDropView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The single-choice list hides itself and filters; a release outside
    // its items (or of another button) chooses nothing.
    if (Button != mbLeft) return;
    if (!FCheck && FList.ItemAtPos(X, Y) < 0) return;
    FList.MouseUp(Button, Shift, X, Y);
    if (FList.Visible()) Invalidate();
}

bool TFilterDropView::KeyDownMsg(int Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE) {
        FGrid.SetFilterDropColumn(-1);
        FList.SetVisible(false);
        return true;
    }
    int k = Key;
    FList.KeyDown(k, Shift);
    if (FList.Visible()) Invalidate();
    return true;
}

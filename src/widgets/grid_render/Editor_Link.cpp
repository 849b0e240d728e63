// TEditLink: a control of the program as the editor of edCustom cells, in
// place or in the link's own pop-up window, and the grid's steps of opening
// and closing a link edit.

#include "widgets/grid_render/Editor_Link.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include "widgets/ExStringGrid.h"
#include "widgets/GridSettings.h"

#include "platform/ControlMessages.h"
#include "platform/GridView.h"
#include "platform/Input.h"
#include "platform/PopupWindow.h"

// The pop-up of an esPopup link: a frameless window above the others,
// belonging to the grid's window, that becomes the active window while it
// shows; losing the activation ends the edit (FormExit). Each link has its
// own.
class TEditLink::TPopup : public TCustomControl {
public:
    TPopup(TEditLink* link, TControl* owner) : TCustomControl(nullptr), FLink(link)
    {
        SetVisible(false);
        MakeActivePopupWindow(*this, owner);
        SetPopupDeactivateHandler(*this, [this](bool inside) {
            if (!inside && FLink) FLink->FormExit(this);
        });
    }
    ~TPopup() override { SetPopupDeactivateHandler(*this, nullptr); }
    const char* ClassName() const override { return "TEditLinkPopup"; }
    TEditLink* FLink;
};

TEditLink::TEditLink(TComponent* AOwner) : TComponent(AOwner) {}

TEditLink::~TEditLink()
{
    // A grid still using the link forgets it (Notification).
    if (FPopupForm) HideActivePopup(*FPopupForm);
}

void TEditLink::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && FOwner && AComponent == FOwner) {
        FOwner = nullptr;
        FPopupForm.reset();
    }
}

TWinControl* TEditLink::PopupForm() const { return FPopupForm.get(); }

TWinControl* TEditLink::GetParent()
{
    if (EditStyle == esPopup && FPopupForm) return FPopupForm.get();
    return FOwner ? FOwner->View() : nullptr;
}

void TEditLink::SetFocus(bool Value)
{
    TControl* c = GetEditControl();
    if (!Value) {
        if (FOwner) FOwner->SetFocus();
        return;
    }
    if (!c) return;
    if (!c->Visible()) c->SetVisible(true);
    if (!c->Enabled()) c->SetEnabled(true);
    // In place, the keys the control leaves alone do not go on to the grid.
    if (EditStyle == esInplace && !FSubClassed) {
        KeepKeysInControl(*c);
        FSubClassed = true;
    }
    c->SetFocus();
}

void TEditLink::SetRect(TRect R)
{
    TControl* c = GetEditControl();
    if (!c) return;
    const int lw = FOwner ? FOwner->GridLineWidth() : 0;
    c->SetBounds(R.Left, R.Top, R.Right - R.Left - lw, R.Bottom - R.Top - lw);
}

void TEditLink::SetVisible(bool Value)
{
    if (TControl* c = GetEditControl()) c->SetVisible(Value);
}

void TEditLink::RestoreWinProc()
{
    TControl* c = GetEditControl();
    if (!c || EditStyle != esInplace) return;
    FSubClassed = false;
    c->SetVisible(false);
}

std::string TEditLink::GetCellValue()
{
    if (!FOwner) return {};
    const TPoint p = FEditCell;
    if (p.X < 0 || p.Y < 0 || p.X >= FOwner->AllColCount() || p.Y >= FOwner->RowCount()) return {};
    return FOwner->Cells(p.X, p.Y);
}

// The value goes into the cell being edited (not a cell that became current
// while the pop-up closed).
void TEditLink::SetCellValue(const std::string& Value)
{
    if (!FOwner) return;
    const TPoint p = FEditCell;
    if (p.X < 0 || p.Y < 0 || p.X >= FOwner->AllColCount() || p.Y >= FOwner->RowCount()) return;
    FOwner->StoreEditValue(p.X, p.Y, Value);
}

void TEditLink::HideEditor()
{
    if (!FOwner) return;
    TExStringGrid* g = FOwner;
    // Once per edit: hiding the control ends in its exit again. The grid's
    // closing stores the value.
    if (g->Parts().Edit.EditCtrl != this || !g->EditMode()) return;
    g->HideInplaceEdit();
    RestoreWinProc();
}

void TEditLink::EditExit(TControl*)
{
    if (!FOwner || FOwner->Parts().FDestroyingGrid) return;
    HideEditor();
    if (EditStyle == esPopup && FPopupForm && FPopupForm->Visible()) {
        HideActivePopup(*FPopupForm);
        // The control goes once the event that ended the edit is over (it
        // may be the control's own key or exit); not when a new edit opened
        // meanwhile.
        if (TWinControl* v = FOwner->View()) {
            std::weak_ptr<bool> alive = FAlive;
            PostToControl(*v, [this, alive] {
                if (alive.expired() || (FOwner && FOwner->EditMode() && FOwner->Parts().Edit.EditCtrl == this))
                    return;
                DestroyEditor();
            });
        } else {
            DestroyEditor();
        }
    }
}

void TEditLink::FormExit(TControl* Sender)
{
    if (!FOwner) return;
    if (FForcedExit) {
        SetCellValue(GetEditorValue());
        return;
    }
    EditExit(Sender);
    FOwner->Parts().Edit.FInvokedFocusChange = true;
}

void TEditLink::FocusGrid()
{
    FForcedExit = true;
    if (FOwner) FOwner->SetFocus();
    FForcedExit = false;
}

void TEditLink::EditKeyDown(TControl* Sender, int& Key, TShiftState Shift)
{
    if (!FOwner || !FOwner->EditMode()) return;
    const bool alt = Shift.Contains(ssAlt);
    bool ending = alt;
    switch (Key) {
    case VK_TAB: ending = ending || !WantTabs; break;
    case VK_RETURN: ending = ending || !WantKeyReturn; break;
    case VK_ESCAPE: ending = ending || !WantKeyEscape; break;
    case VK_PRIOR:
    case VK_NEXT: ending = ending || !WantKeyPriorNext; break;
    case VK_END: ending = ending || !WantKeyHomeEnd; break;
    case VK_LEFT:
    case VK_RIGHT: ending = ending || !WantKeyLeftRight; break;
    case VK_UP:
    case VK_DOWN: ending = ending || !WantKeyUpDown; break;
    default: break;
    }
    if (!ending) return;
    TExStringGrid& g = *FOwner;
    TGridEditPart& E = g.Parts().Edit;
    const bool shift = Shift.Contains(ssShift);

    if (Key == VK_TAB) {
        if (g.Navigation().TabToNextAtEnd) {
            FocusGrid();
            g.CloseEditorControl(g.Col(), g.Row());
            if (EditStyle == esPopup) EditExit(Sender);
            if (g.Parts().Input.AdvanceOnTab(shift) && !g.HasClickableGraphic(g.Model().RealCol(g.Col()), g.Row())) {
                // The next cell opens its editor.
                g.PostMessage(WM_KEYDOWN, VK_F2, 0);
                Key = 0;
                return;
            }
        }
        Key = 0;
    }
    if (Key == VK_ESCAPE) SetEditorValue(E.FCellCache);
    FocusGrid();
    g.CloseEditorControl(g.Col(), g.Row());
    if (EditStyle == esPopup) EditExit(Sender);
    E.FEditMode = false;

    if (Key == VK_RETURN && E.FLastValidation) {
        Key = 0;
        if (g.Navigation().AdvanceOnEnter) g.AdvanceCell(g.Col(), g.Row(), false, true, !shift, false, true);
    } else if (!E.FLastValidation) {
        // A refused value: the editor opens again on the cell.
        E.FLastValidation = true;
        Key = 0;
        g.OpenEditorControl(g.Col(), g.Row());
    } else {
        if (Key == VK_ESCAPE) Key = 0;
        if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) {
            int k = Key;
            g.HandleKeyDown(k, Shift);
            Key = 0;
        }
        if (TControl* c = GetEditControl()) c->SetEnabled(false);
        FocusGrid();
    }
    // The key ended the edit: it reaches nothing else.
    Key = 0;
}

// --- the grid's side ---------------------------------------------------------------------------

TEditLink* TExStringGrid::EditLink() const { return FParts->Edit.FEditLink; }

void TExStringGrid::SetEditLink(TEditLink* Value)
{
    if (Value == FParts->Edit.FEditLink) return;
    FParts->Edit.FEditLink = Value;
    if (Value) FreeNotification(Value);
}

bool TEditLinkAccess::Open(TExStringGrid& G, TEditLink& L, int ACol, int ARow, const TRect& R, TColor C,
                           const TFont& F)
{
    TGridEditPart& E = G.Parts().Edit;
    const int RC = G.Model().RealCol(ACol);
    E.FEditMode = true;
    L.FOwner = &G;
    G.FreeNotification(&L);
    L.FEditCell = {RC, ARow};
    if (L.EditStyle == esPopup) {
        if (L.AutoPopupWidth) L.PopupWidth = R.Right - R.Left;
        if (!L.FPopupForm) L.FPopupForm = std::make_unique<TEditLink::TPopup>(&L, G.View());
        TPoint p{L.PopupLeft, L.PopupTop};
        if (L.PopupLeft == -1 || L.PopupTop == -1) p = G.ClientToScreen({R.Left, R.Top});
        ShowActivePopup(*L.FPopupForm, {p.X, p.Y, p.X + L.PopupWidth, p.Y + L.PopupHeight});
        L.CreateEditor(L.FPopupForm.get());
    } else {
        L.CreateEditor(G.View());
    }
    TControl* c = L.GetEditControl();
    if (!c) {
        // Nothing to edit with: the cell stays as it was.
        E.FEditMode = false;
        if (L.FPopupForm) HideActivePopup(*L.FPopupForm);
        return false;
    }
    L.SetRect(L.EditStyle == esPopup ? TRect{0, 0, L.PopupWidth, L.PopupHeight} : R);
    L.SetVisible(true);
    L.SetCellProps(C, F);
    L.SetProperties();
    G.FireGetEditorProp(RC, ARow, &L);
    L.SetEditorValue(G.GetEditText(ACol, ARow));
    const TKeyChar typed = E.FStartEditChar;
    L.SetFocus(true);
    E.FEditActive = true;
    if (typed) SendCharTo(*c, typed);
    E.EditCtrl = &L;
    return true;
}

void TEditLinkAccess::Close(TExStringGrid& G, TEditLink& L)
{
    TGridEditPart& E = G.Parts().Edit;
    if (!E.FEditMode || L.FClosing) return;
    L.FClosing = true;
    E.EditCtrl = nullptr;
    L.SetCellValue(L.GetEditorValue());
    L.FClosing = false;
    E.FEditMode = false;
    if (L.EditStyle != esPopup) L.SetVisible(false);
    L.RestoreWinProc();
}

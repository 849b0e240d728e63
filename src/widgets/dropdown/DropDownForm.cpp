/*
 * The pop-up window of a drop-down edit. It registers itself as the active pop-up and hides
 * through its owner when focus leaves it. It paints its background and border from the owner's
 * drop-down settings and builds or reattaches the header and footer strips before layout. It also
 * resizes itself while its bottom-right corner is dragged, never below its minimum size. Sizing
 * goes StartSizing, SizingMove and EndSizing, and HidePopup also ends it.
 */
#include "widgets/dropdown/DropDownForm.h"

#include "widgets/dropdown/DropDownDraw.h"
#include "widgets/dropdown/ExDropDown.h"

#include "platform/PopupWindow.h"
#include "platform/Screens.h"
#include "platform/services/TickClock.h"

#include <algorithm>

TDropDownForm::TDropDownForm(TExCustomDropDown* AOwner) : TCustomControl(nullptr), FExDropDown(AOwner)
{
    SetVisible(false);
    MakeActivePopupWindow(*this, AOwner);
    // Every deactivation of the pop-up window is routed to Deactivated.
    SetPopupDeactivateHandler(*this, [this](bool inside) { Deactivated(inside); });
}

TDropDownForm::~TDropDownForm()
{
    // Going away while shown must not close through the edit.
    SetPopupDeactivateHandler(*this, nullptr);
    if (OnDestroy) OnDestroy(this);
}

// Without an owner, or with a negative owner setting, the border width is 0.
int TDropDownForm::BorderWidth() const { return FExDropDown ? std::max(FExDropDown->DropDownBorderWidth(), 0) : 0; }

void TDropDownForm::SetMinSize(int Width, int Height)
{
    FMinWidth = Width;
    FMinHeight = Height;
    // Re-applying the current size through SetBounds grows the control to the new minimum.
    if (this->Width() < FMinWidth || this->Height() < FMinHeight) SetBounds(Left(), Top(), this->Width(), this->Height());
}

void TDropDownForm::SetBounds(int left, int top, int width, int height)
{
    // Every bounds change is clamped to the minimum width and height.
    TCustomControl::SetBounds(left, top, std::max(width, FMinWidth), std::max(height, FMinHeight));
}

TRect TDropDownForm::AlignRect() const
{
    // Aligned children are laid out inside the border.
    TRect r = TCustomControl::AlignRect();
    const int w = BorderWidth();
    InflateRect(r, -w, -w);
    return r;
}

void TDropDownForm::Paint()
{
    TCanvas& c = Canvas();
    const int w = BorderWidth();
    TRect r = Rect(0, 0, Width(), Height());
    InflateRect(r, -w, -w);
    if (FExDropDown) {
        const TColor from = FExDropDown->DropDownColor(), to = FExDropDown->DropDownColorTo();
        // A gradient needs both colours; with only the first set, a plain fill is used, and with
        // neither, nothing is filled.
        if (from != clNone && to != clNone) {
            FExDropDown->DrawGradientBackground(c, from, to, 80, r, FExDropDown->DropDownGradient() == gdVertical);
        } else if (from != clNone) {
            c.Brush().SetColor(from);
            c.FillRect(r);
        }
        if (w > 0 && FExDropDown->DropDownBorderColor() != clNone) {
            c.Pen().SetWidth(w);
            c.Pen().SetColor(FExDropDown->DropDownBorderColor());
            c.Brush().SetStyle(bsClear);
            // The frame starts half a pen width in, and its far corner is at the control's full
            // size.
            c.Rectangle(w / 2, w / 2, Width(), Height());
        }
    }
}

void TDropDownForm::InitializeAndUpdate()
{
    if (!FExDropDown) return;
    THeaderAppearance& header = FExDropDown->DropDownHeader();
    // An existing strip is reattached, rebuilt and shown or hidden as the appearance says, but its
    // height is not updated. A new strip is made only when it is to be visible, at the
    // appearance's height.
    if (FHeader) {
        FHeader->SetExDropDown(FExDropDown);
        FHeader->CreateButtons();
        FHeader->SetVisible(header.Visible());
    } else if (header.Visible()) {
        FHeader = new TExHeader(this);
        FHeader->SetHeight(header.Height);
        FHeader->SetExDropDown(FExDropDown);
        FHeader->CreateButtons();
        FHeader->SetAlign(TAlign::alTop);
    }
    // The drawing and text events are copied again at every call, so later changes on the owner
    // take effect.
    if (FHeader) {
        FHeader->OnDrawBackGround = FExDropDown->OnDrawHeader;
        FHeader->OnGetText = FExDropDown->OnGetHeaderText;
    }
    TFooterAppearance& footer = FExDropDown->DropDownFooter();
    if (FFooter) {
        FFooter->SetExDropDown(FExDropDown);
        FFooter->CreateButtons();
        FFooter->SetVisible(footer.Visible());
    } else if (footer.Visible()) {
        FFooter = new TExFooter(this);
        FFooter->SetHeight(footer.Height);
        FFooter->SetExDropDown(FExDropDown);
        FFooter->CreateButtons();
        FFooter->SetAlign(TAlign::alBottom);
    }
    if (FFooter) {
        FFooter->OnDrawBackGround = FExDropDown->OnDrawFooter;
        FFooter->OnGetText = FExDropDown->OnGetFooterText;
    }
    // Realign runs after both strips exist, so the aligned client fills the space between them.
    Realign();
}

void TDropDownForm::ShowPopup(const TRect& ScreenBounds) { ShowActivePopup(*this, ScreenBounds); }

void TDropDownForm::HidePopup()
{
    // Clearing the sizing flag ends any drag still in progress.
    FSizing = false;
    HideActivePopup(*this);
    if (OnHide) OnHide(this);
}

void TDropDownForm::Deactivated(bool InsideActivated)
{
    // Ignored while FBlockActivate is set or the pop-up is hidden.
    if (FBlockActivate || !Visible()) return;
    // The deactivation tick is recorded even when activation stays inside the pop-up.
    FDeActivate = TickClock().TickCount();
    if (InsideActivated) return;
    // The owner decides whether to cancel, using FCancelOnDeActivate; without an owner the pop-up
    // only hides.
    if (FExDropDown)
        FExDropDown->DoHideDropDown(FCancelOnDeActivate);
    else
        HidePopup();
}

bool TDropDownForm::MouseWheel(TShiftState shift, int delta, int x, int y)
{
    bool handled = false;
    if (delta < 0 && OnMouseWheelDown) OnMouseWheelDown(this, shift, {x, y}, handled);
    if (delta > 0 && OnMouseWheelUp) OnMouseWheelUp(this, shift, {x, y}, handled);
    // The wheel is always reported handled, whatever the handlers set; a delta of 0 fires neither
    // handler.
    return true;
}

void TDropDownForm::StartSizing(TPoint ScreenPos)
{
    FSizing = true;
    FSizeStart = ScreenPos;
    FSizeAtStart = {Width(), Height()};
}

void TDropDownForm::SizingMove(TPoint ScreenPos)
{
    if (!FSizing) return;
    // The new size is the start size plus the pointer's offset, never below the minimum or 1. For
    // example, 200×150 pressed at (500,400) and moved to (530,390) gives 230×140.
    const int w = std::max(FSizeAtStart.cx + ScreenPos.X - FSizeStart.X, std::max(FMinWidth, 1));
    const int h = std::max(FSizeAtStart.cy + ScreenPos.Y - FSizeStart.Y, std::max(FMinHeight, 1));
    if (w == Width() && h == Height()) return;
    SetBounds(Left(), Top(), w, h);
    if (OnSizing) OnSizing(this);
}

void TDropDownForm::EndSizing() { FSizing = false; }

void TDropDownForm::MouseDown(TMouseButton button, TShiftState, int x, int y)
{
    // Sizing starts only with the left button in the bottom-right 9×9 pixels while FSizeable is
    // set.
    if (button == mbLeft && FSizeable && x > Width() - 10 && y > Height() - 10)
        StartSizing(ControlToScreen(*this, {x, y}));
}

void TDropDownForm::MouseMove(TShiftState, int x, int y)
{
    if (FSizing) SizingMove(ControlToScreen(*this, {x, y}));
}

void TDropDownForm::MouseUp(TMouseButton button, TShiftState, int, int)
{
    if (button == mbLeft) EndSizing();
}

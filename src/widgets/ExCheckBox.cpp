// TExCheckBox: the grid's owner-drawn check box.

#include "widgets/ExCheckBox.h"

#include "platform/DrawText.h"
#include "platform/Forms.h"
#include "platform/Themes.h"

// Only the theme switch is consulted here; PaintFace also requires FIsWinXP before it takes the
// themed drawing path.
bool CheckBoxVisualStyle()
{
    // This platform stands for a current system with version-6 common
    // controls: only the style switch decides.
    return IsThemeActive();
}

TExCheckBox::TExCheckBox(TWinControl* parent) : TCustomControl(parent)
{
    // The default size is 98 by 20 pixels. In this constructor body the call reaches the SetBounds
    // override below, so the background cache starts cleared.
    SetBounds(0, 0, 98, 20);
    SetTabStop(true);
}

void TExCheckBox::SetAlignment(TAlignment v)
{
    // A write of the same value returns early, so no repaint is queued.
    if (v == FAlignment) return;
    FAlignment = v;
    Invalidate();
}

void TExCheckBox::SetButtonVertAlign(TTextLayout v)
{
    if (v == FBtnVAlign) return;
    FBtnVAlign = v;
    Invalidate();
}

void TExCheckBox::SetCaption(const std::string& v)
{
    FCaption = v;
    Invalidate();
}

void TExCheckBox::SetChecked(bool v)
{
    // Any grayed state is replaced. Unlike SetState, this invalidates even when the value does not
    // change.
    FState = v ? cbChecked : cbUnchecked;
    Invalidate();
}

void TExCheckBox::SetEllipsis(bool v)
{
    FEllipsis = v;
    Invalidate();
}

void TExCheckBox::SetState(TCheckBoxState v)
{
    if (v == FState) return;
    FState = v;
    Invalidate();
}

void TExCheckBox::SetTransparent(bool v)
{
    if (v == FTransparent) return;
    FTransparent = v;
    // A cached background no longer matches the new mode. Repaint paints at once instead of
    // waiting for the next paint cycle.
    FBkgCache = false;
    Repaint();
}

void TExCheckBox::SetTransparentChaching(bool v)
{
    FTransparentCaching = v;
    // Nothing is repainted here; the setting takes effect at the next paint that uses the cache.
    FBkgCache = false;
}

void TExCheckBox::SetDown(bool v)
{
    if (v == FDown) return;
    FDown = v;
    Invalidate();
}

void TExCheckBox::Toggle()
{
    // Mouse, space key and accelerator all toggle through here, so a read-only box keeps its
    // state; MouseUp and KeyUpMsg still fire Click afterwards.
    if (FReadOnly) return;
    SetChecked(!Checked());
}

void TExCheckBox::SetBounds(int left, int top, int width, int height)
{
    TCustomControl::SetBounds(left, top, width, height);
    // Any move or resize makes the cached background stale. Only a transparent box shows what lies
    // behind it, so only that one is invalidated.
    FBkgCache = false;
    if (FTransparent) Invalidate();
}

TRect TExCheckBox::BoxRect() const
{
    // Worked example: with ClientHeight 20, tlCenter gives y = 20/2 - 6 = 4, the same as the
    // default top position, and tlBottom gives y = 6. A right-aligned box starts 15 pixels from
    // the right edge.
    const int x = FAlignment == TAlignment::taRightJustify ? ClientWidth() - 15 : 0;
    int y = 4;
    if (FBtnVAlign == tlCenter) y = ClientHeight() / 2 - 6;
    if (FBtnVAlign == tlBottom) y = ClientHeight() - 14;
    return {x, y, x + 16, y + 16};
}

// --- input -----------------------------------------------------------------------------

void TExCheckBox::MouseDown(TMouseButton button, TShiftState, int, int)
{
    if (button != mbLeft) return;
    FMouseDown = true;
    // Focus is taken on the press because MouseUp toggles only while the control is focused.
    if (!Focused()) SetFocus();
    SetDown(true);
}

void TExCheckBox::MouseMove(TShiftState, int x, int y)
{
    if (!FMouseDown) return;
    // While the left button is held, dragging outside pops the box up and dragging back presses it
    // again; the client edges count as inside.
    SetDown(x >= 0 && x <= ClientWidth() && y >= 0 && y <= ClientHeight());
}

void TExCheckBox::MouseUp(TMouseButton button, TShiftState, int x, int y)
{
    if (button != mbLeft) return;
    // This records whether the press started on this control, so a release that follows a press
    // elsewhere does not toggle.
    const bool pressed = FMouseDown;
    FMouseDown = false;
    SetDown(false);
    const bool inside = x >= 0 && x <= ClientWidth() && y >= 0 && y <= ClientHeight();
    // Toggle runs before Click, so Click handlers see the new state.
    if (inside && Focused() && pressed) {
        Toggle();
        Click();
    }
}

bool TExCheckBox::KeyDownMsg(int key, TShiftState)
{
    // Enter is consumed whenever FReturnIsTab is set, even when there is no parent form to step
    // focus in.
    if (key == VK_RETURN && FReturnIsTab) {
        // Enter goes on as Tab does: the form's own focus step.
        if (TForm* form = ParentForm()) form->SelectNext();
        return true;
    }
    if (key == VK_SPACE) {
        // The key press only shows the pressed look; the toggle waits for the release in KeyUpMsg.
        SetDown(true);
        return true;
    }
    return false;
}

bool TExCheckBox::KeyUpMsg(int key, TShiftState)
{
    // The release toggles and clicks whether or not the matching key press was seen by this
    // control.
    if (key != VK_SPACE) return false;
    SetDown(false);
    Toggle();
    Click();
    return true;
}

void TExCheckBox::FocusChanged()
{
    // PaintFace reads FFocused to decide whether to draw the focus rectangle.
    FFocused = Focused();
    Invalidate();
}

void TExCheckBox::DoMouseEnter()
{
    // FHot selects the hot theme state in PaintFace. The base handler runs after the flag is set.
    FHot = true;
    Invalidate();
    TCustomControl::DoMouseEnter();
}

void TExCheckBox::DoMouseLeave()
{
    FHot = false;
    Invalidate();
    TCustomControl::DoMouseLeave();
}

bool TExCheckBox::DialogChar(char32_t ch)
{
    // The box toggles only when the character is the caption's accelerator and the control can
    // take focus. Focus moves only when TabStop is set.
    if (!IsAccel(ch, FCaption) || !CanFocus()) return false;
    Toggle();
    if (TabStop()) SetFocus();
    return true;
}

// --- painting ----------------------------------------------------------------------------

void TExCheckBox::Paint()
{
    TCanvas& c = Canvas();
    // Transparent: the parent's background shows through (nothing erased).
    if (!FTransparent) {
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(Color());
        c.FillRect({0, 0, Width(), Height()});
    }
    PaintFace(c);
}

TBitmap TExCheckBox::RenderFace()
{
    TBitmap bmp(Width(), Height());
    TCanvas& c = bmp.Canvas();
    // An off-screen bitmap has nothing behind it to show through, so a transparent box is filled
    // with its parent's colour, or its own colour when it has no parent.
    c.Brush().SetColor(FTransparent && Parent() ? Parent()->Color() : Color());
    c.FillRect({0, 0, Width(), Height()});
    PaintFace(c);
    c.Flush();
    return bmp;
}

void TExCheckBox::PaintFace(TCanvas& c)
{
    c.Font().Assign(static_cast<const TControl*>(this)->Font());
    const int W = ClientWidth(), H = ClientHeight();
    const bool right = FAlignment == TAlignment::taRightJustify;
    if (CheckBoxVisualStyle() && FIsWinXP) {
        int y = 4;
        if (FBtnVAlign == tlCenter) y = H / 2 - 6;
        if (FBtnVAlign == tlBottom) y = H - 14;
        const int x = right ? W - 15 : 0;
        // Each check state has its normal, hot, pressed and disabled theme states in that order.
        // The offsets pick one, with priority disabled (+3), then pressed (+2), then hot (+1).
        int st = FState == cbChecked ? CBS_CHECKEDNORMAL : FState == cbGrayed ? CBS_MIXEDNORMAL : CBS_UNCHECKEDNORMAL;
        if (!Enabled())
            st += 3;
        else if (FDown)
            st += 2;
        else if (FHot)
            st += 1;
        // The theme handle is opened and closed on every paint; if opening fails, no box is drawn
        // and only the caption appears.
        if (HTHEME th = OpenThemeData(nullptr, "button")) {
            DrawThemeBackground(th, c, BP_CHECKBOX, st, {x, y, x + 14, y + 14});
            CloseThemeData(th);
        }
    } else {
        // The classic glyph is 13 pixels, so its bottom and right offsets (H - 17, W - 13) differ
        // from the themed ones.
        int y = 4;
        if (FBtnVAlign == tlCenter) y = H / 2 - 6;
        if (FBtnVAlign == tlBottom) y = H - 17;
        const int x = right ? W - 13 : 0;
        unsigned st = DFCS_BUTTONCHECK;
        if (FState == cbChecked) st |= DFCS_CHECKED;
        // A grayed state and a disabled control share the inactive look.
        if (FState == cbGrayed || !Enabled()) st |= DFCS_INACTIVE;
        DrawFrameControl(c, {x, y, x + 13, y + 13}, DFC_BUTTON, st);
    }
    // caption
    TRect r{15, 4, W, H};
    if (right) r = {6, 4, W - 9, H};
    unsigned fmt = DT_LEFT | DT_SINGLELINE;
    if (FEllipsis) fmt |= DT_END_ELLIPSIS;
    c.SetBkMode(bkTransparent);
    // A disabled caption is drawn twice: first in white one pixel down and right, then in grey
    // over it, which gives an embossed look.
    if (!Enabled()) {
        TRect e{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
        c.Font().SetColor(clWhite);
        DrawText(c, FCaption, e, fmt);
        c.Font().SetColor(0x808080);
    }
    // DrawText may change the rectangle it is given, so each call gets its own copy of r.
    TRect t = r;
    DrawText(c, FCaption, t, fmt);
    if (FFocused) {
        TRect m = r;
        // DT_CALCRECT only measures the text. The focus rectangle fits the measured caption and
        // starts two pixels left of it.
        DrawText(c, FCaption, m, fmt | DT_CALCRECT);
        const int tw = m.Right - m.Left, th = m.Bottom - m.Top;
        c.DrawFocusRect({r.Left - 2, r.Top, r.Left - 2 + tw + 1 + 2, r.Top + th + 1});
    }
}

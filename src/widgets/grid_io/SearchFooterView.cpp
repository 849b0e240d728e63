/*
 * Mirrors the grid's windowless search bar (TSearchPanel) as real child controls of the grid's
 * view window. FollowSearchFooterWindow finds the footer view among the view's controls, or
 * creates it once the bar's children exist and the bar shows. Then Follow copies the bar's size,
 * reading order and font, and each child's bounds, text and state, into the edit, the four buttons
 * and the check box. Input runs the other way: typing, keys, clicks and the check box go to the
 * bar's models, which raise the bar's events, and Follow pulls the result back. FFollowing is set
 * during Follow so the control events it triggers are not passed back to the bar.
 */
#include "widgets/grid_io/SearchFooterView.h"

#include "widgets/ExCheckBox.h"
#include "widgets/ExStringGrid.h"
#include "widgets/GridButton.h"
#include "widgets/grid_io/SearchPanel.h"

#include "platform/Graphics.h"
#include "platform/GridView.h"
#include "platform/Input.h"

#include <string>

namespace {

// Each one picks a child of the bar for MakeButton; the result is nullptr until the bar's
// CreateWnd has run, and the click handler checks for that.
TSearchPanelControl* ExitModel(TExStringGrid& G) { return G.SearchPanel().ExitButton(); }
TSearchPanelControl* ForwardModel(TExStringGrid& G) { return G.SearchPanel().ForwardButton(); }
TSearchPanelControl* BackwardModel(TExStringGrid& G) { return G.SearchPanel().BackwardButton(); }
TSearchPanelControl* HighlightModel(TExStringGrid& G) { return G.SearchPanel().HighlightButton(); }

// --- the buttons' glyphs, drawn on a magenta ground the buttons leave out ----------------------

constexpr TColor GlyphGround = 0xFF00FF;
constexpr TColor GlyphGrey = 0x808080;

// Sizes the bitmap to a size-by-size square, fills it with the ground colour and hands back the
// canvas for the painter to draw on.
TCanvas& StartGlyph(TBitmap& b, int size)
{
    b.SetSize(size, size);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(GlyphGround);
    c.FillRect(Rect(0, 0, size, size));
    return c;
}

// An arrow with a stem, pointing down or up.
void PaintArrowGlyph(TBitmap& b, bool down, TColor colour)
{
    TCanvas& c = StartGlyph(b, 16);
    c.Pen().SetColor(colour);
    c.Brush().SetColor(colour);
    // Flips a row vertically for the up arrow: in the 16-pixel glyph row 8 becomes 7 and row 14
    // becomes 1, so the head sits at the top.
    auto y = [down](int v) { return down ? v : 15 - v; };
    // The stem takes rows 1 to 8 above the head when pointing down, and rows 8 to 15 below it when
    // pointing up.
    c.FillRect(Rect(6, down ? 1 : 8, 10, down ? 8 : 15));
    c.Polygon({{2, y(8)}, {13, y(8)}, {8, y(14)}});
    c.Flush();
}

// A cross; hot and pressed in red.
void PaintCloseGlyph(TBitmap& b, TColor colour)
{
    // 14 pixels square, the size the bar gives its exit button.
    TCanvas& c = StartGlyph(b, 14);
    c.Pen().SetColor(colour);
    c.Pen().SetWidth(2);
    c.MoveTo(3, 3);
    c.LineTo(11, 11);
    c.MoveTo(10, 3);
    c.LineTo(2, 11);
    c.Flush();
}

// A marker over a yellow stroke.
void PaintHighlightGlyph(TBitmap& b, bool enabled)
{
    TCanvas& c = StartGlyph(b, 16);
    c.Brush().SetColor(enabled ? clYellow : TColor(0xC0C0C0));
    c.FillRect(Rect(1, 11, 15, 15));
    c.Pen().SetColor(enabled ? clBlack : GlyphGrey);
    c.Brush().SetColor(enabled ? TColor(0x404040) : GlyphGrey);
    c.Polygon({{6, 10}, {10, 2}, {14, 4}, {10, 11}});
    c.Flush();
}

void RegisterSearchFooterGlyphs()
{
    // Only the first footer view registers; once the first name exists, the other eight are taken
    // as registered too.
    if (BitmapResourceExists("ESGARDOWN")) return;
    RegisterBitmapResource("ESGARDOWN", [](TBitmap& b) { PaintArrowGlyph(b, true, clBlack); });
    RegisterBitmapResource("ESGARDOWND", [](TBitmap& b) { PaintArrowGlyph(b, true, GlyphGrey); });
    RegisterBitmapResource("ESGARUP", [](TBitmap& b) { PaintArrowGlyph(b, false, clBlack); });
    RegisterBitmapResource("ESGARUPD", [](TBitmap& b) { PaintArrowGlyph(b, false, GlyphGrey); });
    RegisterBitmapResource("ESGCLOSE", [](TBitmap& b) { PaintCloseGlyph(b, GlyphGrey); });
    RegisterBitmapResource("ESGCLOSEH", [](TBitmap& b) { PaintCloseGlyph(b, clRed); });
    RegisterBitmapResource("ESGCLOSED", [](TBitmap& b) { PaintCloseGlyph(b, clMaroon); });
    RegisterBitmapResource("ESGHI", [](TBitmap& b) { PaintHighlightGlyph(b, true); });
    RegisterBitmapResource("ESGHID", [](TBitmap& b) { PaintHighlightGlyph(b, false); });
}

// Gives the button the glyph registered under Name (none when the name is
// empty or unknown).
void LoadGlyph(TExGridButton& B, const std::string& Name, void (TExGridButton::*Set)(const TBitmap&))
{
    // An unregistered name leaves the button's glyph for that state as it was.
    if (Name.empty() || !BitmapResourceExists(Name)) return;
    TBitmap b;
    b.LoadFromResourceName(Name);
    (B.*Set)(b);
}

} // namespace

TSearchFooterView::TSearchFooterView(TExStringGrid& AGrid)
    : TCustomControl(GridViewOf(AGrid)), FGrid(AGrid)
{
    // Hidden until the first Follow; the glyphs are registered before any button could load them.
    SetVisible(false);
    RegisterSearchFooterGlyphs();
    FEdit = new TEdit(this);
    FEdit->SetTabStop(true);
    // Typed text is pushed into the bar's edit, whose OnChange enables or disables the search
    // buttons; Follow then copies those states back. FFollowing stops the echo when Follow itself
    // sets this text.
    FEdit->OnChange = [this](TControl*) {
        if (FFollowing) return;
        if (TRetEdit* e = FGrid.SearchPanel().Edit()) e->SetText(FEdit->Text());
        Follow();
    };
    // Enter finds the next match, Ctrl+Enter the previous one; the key goes
    // no further (not to the grid). Alt with a letter or digit is the
    // accelerator of a button's caption (the edit does not type it then).
    FEdit->OnKeyDown = [this](TControl*, int& Key, TShiftState Shift) {
        const bool letterOrDigit = (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z');
        // Ctrl+Alt combinations are not treated as accelerators; an Alt key that no button claims
        // keeps its value and reaches the edit.
        if (letterOrDigit && Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl)) {
            const char32_t ch = static_cast<char32_t>(Key);
            // The first button whose caption accelerator matches takes the key; Key 0 then keeps
            // the edit from typing it.
            for (TExGridButton* b : {FForward, FBackward, FHighlight})
                if (b->DialogChar(ch)) {
                    Key = 0;
                    return;
                }
            return;
        }
        // Other keys go to the bar's edit, which takes only Enter (find next, or find previous
        // with Ctrl); Follow then shows whatever the search changed.
        TRetEdit* e = FGrid.SearchPanel().Edit();
        if (!e || !e->KeyDown(Key, Shift)) return;
        Key = 0;
        Follow();
    };
    FExit = MakeButton(ExitModel);
    FForward = MakeButton(ForwardModel);
    FBackward = MakeButton(BackwardModel);
    FHighlight = MakeButton(HighlightModel);
    // Check style keeps the button down like its model; FollowButton copies Down only for buttons
    // of this style.
    FHighlight->SetStyle(tasCheck);
    FMatchCase = new TExCheckBox(this);
    // Writes the check straight into the bar's model; the bar raises no event for it.
    FMatchCase->OnClick = [this](TControl*) {
        if (FFollowing) return;
        if (TSearchPanelControl* m = FGrid.SearchPanel().MatchCase()) m->Checked = FMatchCase->Checked();
    };
}

// The button looks its model up at each click instead of holding a pointer, so it works even when
// made before the bar's CreateWnd.
TExGridButton* TSearchFooterView::MakeButton(TSearchPanelControl* (*Model)(TExStringGrid&))
{
    auto* b = new TExGridButton(this);
    b->OnClick = [this, Model](TControl*) {
        if (FFollowing) return;
        TSearchPanelControl* m = Model(FGrid);
        if (!m) return;
        m->Click();
        Follow();
    };
    return b;
}

void TSearchFooterView::FollowButton(TExGridButton& B, const TSearchPanelControl* M)
{
    if (!M) return;
    // Glyphs are loaded only while the button has no normal glyph. SetGlyph comes last, so if that
    // load fails, all four are tried again on the next Follow.
    if (B.Glyph().Empty() && !M->Glyph.empty()) {
        LoadGlyph(B, M->GlyphDisabled, &TExGridButton::SetGlyphDisabled);
        LoadGlyph(B, M->GlyphHot, &TExGridButton::SetGlyphHot);
        LoadGlyph(B, M->GlyphDown, &TExGridButton::SetGlyphDown);
        LoadGlyph(B, M->Glyph, &TExGridButton::SetGlyph);
    }
    B.SetBounds(M->Left, M->Top, M->Width, M->Height);
    // Right to left a button shows its glyph right of its caption.
    B.SetBiDiMode(FGrid.SearchPanel().RightToLeft ? bdRightToLeft : bdLeftToRight);
    B.SetVisible(M->Visible);
    B.SetEnabled(M->Enabled);
    B.SetCaption(M->Caption);
    B.SetHint(M->Hint);
    B.SetShowHint(M->ShowHint);
    // Only a check-style button takes Down from the model.
    if (B.Style() == tasCheck) B.SetDown(M->Down);
}

void TSearchFooterView::Follow()
{
    TSearchPanel& p = FGrid.SearchPanel();
    FFollowing = true;
    // The bar is as wide as the cells; right to left its edit and buttons
    // keep their distance to its right edge.
    p.Width = FGrid.ClientWidth();
    // When right to left, Layout mirrors the children against the new width, so it must run before
    // their bounds are read below.
    p.Layout();
    SetBiDiMode(p.RightToLeft ? bdRightToLeft : bdLeftToRight);
    // For example, a client area 400 high with a visible bar of 32 puts the view at top 368.
    SetBounds(0, FGrid.ClientHeight() - p.Height, p.Width, p.Height);
    SetVisible(p.Visible());
    Font().Assign(p.Font);
    if (const TRetEdit* e = p.Edit()) {
        FEdit->SetBounds(e->Left, e->Top, e->Width, e->Height);
        // Set only when different, so an unchanged text is not rewritten.
        if (FEdit->Text() != e->Text()) FEdit->SetText(e->Text());
        FEdit->SetColor(e->Color);
    }
    FollowButton(*FExit, p.ExitButton());
    FollowButton(*FForward, p.ForwardButton());
    FollowButton(*FBackward, p.BackwardButton());
    FollowButton(*FHighlight, p.HighlightButton());
    if (const TSearchPanelControl* m = p.MatchCase()) {
        FMatchCase->SetBounds(m->Left, m->Top, m->Width, m->Height);
        FMatchCase->SetVisible(m->Visible);
        FMatchCase->SetCaption(m->Caption);
        FMatchCase->SetChecked(m->Checked);
    }
    FFollowing = false;
    // Repaints the bar's background through Paint.
    Invalidate();
}

// The view draws nothing of its own: the bar fills its rectangle and top line on this canvas, and
// the child controls paint themselves.
void TSearchFooterView::Paint() { FGrid.SearchPanel().Paint(Canvas()); }

TSearchFooterView* SearchFooterWindow(const TExStringGrid& G)
{
    const TGridView* v = GridViewOf(G);
    if (!v) return nullptr;
    // The first footer view among the grid view's direct children is used;
    // FollowSearchFooterWindow creates one only when none is found.
    for (int i = 0; i < v->ControlCount(); ++i)
        if (auto* f = dynamic_cast<TSearchFooterView*>(v->Controls(i))) return f;
    return nullptr;
}

void FollowSearchFooterWindow(TExStringGrid& G)
{
    TSearchFooterView* f = SearchFooterWindow(G);
    if (!f) {
        // No view is made while the grid lacks a window, the bar is hidden or its children are not
        // yet created; a later call makes it.
        if (!GridViewOf(G) || !G.SearchPanel().Visible() || !G.SearchPanel().WindowCreated()) return;
        f = new TSearchFooterView(G);
    }
    f->Follow();
}

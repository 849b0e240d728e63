/*
 * Implements the windowless search bar and its children as plain data plus input methods.
 * CreateWnd builds the edit, four buttons and the match-case box at fixed places. It wires each
 * button's OnClick to the bar's matching event, and the edit's Enter and Ctrl+Enter to find next
 * and find previous. UpdateFrom copies the grid's footer settings in, and Layout mirrors places
 * for right-to-left reading. Edit text changes run EditChanged, which enables the search buttons
 * only while the text is non-empty. Paint draws the background and top line onto a canvas the
 * caller supplies.
 */
#include "widgets/grid_io/SearchPanel.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/dropdown/DropDownDraw.h"

// --- children ------------------------------------------------------------------------------

void TSearchPanelControl::Click()
{
    // A hidden or disabled control drops the click entirely, so a check button's Down does not
    // flip either.
    if (!Visible || !Enabled) return;
    if (CheckStyle) Down = !Down;
    if (OnClick) OnClick(this);
}

void TRetEdit::SetText(const std::string& Value)
{
    // Equal text returns early, so OnChange fires only on a real change.
    if (FText == Value) return;
    FText = Value;
    if (OnChange) OnChange(this);
}

bool TRetEdit::KeyDown(int& Key, TShiftState Shift)
{
    // Only Enter is consumed; every other key returns false and stays with the caller.
    if (Key != VK_RETURN) return false;
    Key = 0;
    if (Shift.Contains(ssCtrl)) {
        if (OnCtrlReturn) OnCtrlReturn(this);
    } else if (OnReturn) {
        OnReturn(this);
    }
    return true;
}

void TRetEdit::KeyPress(char32_t& Key)
{
    // CR and LF are shown to OnKeyPress but dropped whatever the handler does with Key.
    if (Key == U'\r' || Key == U'\n') {
        if (OnKeyPress) OnKeyPress(this, Key);
        Key = 0;
        return;
    }
    // OnKeyPress can cancel any other character by setting Key to 0.
    if (OnKeyPress) OnKeyPress(this, Key);
    if (Key == 0) return;
    if (Key == 8) { // backspace: the last character goes
        std::string t = FText;
        while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
        if (!t.empty()) t.pop_back();
        SetText(t);
        return;
    }
    // Other control characters below space are ignored.
    if (Key < 0x20) return;
    std::u32string one(1, Key);
    std::string utf8;
    for (char32_t c : one) {
        // Encodes the code point as UTF-8 in one to four bytes; for example, U+00E9 is below 0x800
        // and gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    SetText(FText + utf8);
}

// --- the bar --------------------------------------------------------------------------------

TSearchPanel::TSearchPanel(TComponent* AOwner) : FGrid(dynamic_cast<TExStringGrid*>(AOwner))
{
    if (!FGrid) throw EInvalidCast("Invalid class typecast: the search panel's owner must be a TExStringGrid");
}

TSearchPanel::~TSearchPanel() = default;

void TSearchPanel::CreateWnd()
{
    // A second call keeps the existing children.
    if (WindowCreated()) return;
    FEdit = std::make_unique<TRetEdit>();
    FEdit->Left = 25;
    FEdit->Top = 6;
    FEdit->Width = 110;
    FEdit->OnChange = [this](TObject*) { EditChanged(); };
    // Enter raises the find-next event and Ctrl+Enter the find-previous event directly, without
    // the buttons' Enabled check.
    FEdit->OnReturn = [this](TObject*) {
        if (OnForwardClick) OnForwardClick(this);
    };
    FEdit->OnCtrlReturn = [this](TObject*) {
        if (OnBackwardClick) OnBackwardClick(this);
    };

    auto button = [this](int left, int top, int width, int height, TSearchPanelEvent& event) {
        auto b = std::make_unique<TSearchPanelControl>();
        b->Left = left;
        b->Top = top;
        b->Width = width;
        b->Height = height;
        // The lambda captures a reference to the bar's event member, not a copy, so a handler
        // assigned to the bar later is the one called.
        b->OnClick = [this, &event](TObject*) {
            if (event) event(this);
        };
        return b;
    };
    FForwardButton = button(140, 5, 90, 23, OnForwardClick);
    FForwardButton->Caption = FFindNextCaption;
    FForwardButton->Glyph = "ESGARDOWN";
    FForwardButton->GlyphDisabled = "ESGARDOWND";
    // The search buttons start disabled; EditChanged enables them once the edit has text.
    FForwardButton->Enabled = false;
    SetHintOf(FForwardButton.get(), FFindNextHint);

    FBackwardButton = button(235, 5, 90, 23, OnBackwardClick);
    FBackwardButton->Caption = FFindPrevCaption;
    FBackwardButton->Glyph = "ESGARUP";
    FBackwardButton->GlyphDisabled = "ESGARUPD";
    FBackwardButton->Enabled = false;
    SetHintOf(FBackwardButton.get(), FFindPrevHint);

    FExitButton = button(5, 7, 14, 14, OnExitClick);
    FExitButton->Glyph = "ESGCLOSE";
    FExitButton->GlyphHot = "ESGCLOSEH";
    FExitButton->GlyphDown = "ESGCLOSED";
    SetHintOf(FExitButton.get(), FCloseHint);

    FHighlightButton = button(330, 5, 90, 23, OnHighlightClick);
    FHighlightButton->Caption = FHighlightCaption;
    FHighlightButton->PlainFont = true;
    FHighlightButton->Enabled = false;
    FHighlightButton->CheckStyle = true;
    FHighlightButton->Glyph = "ESGHI";
    FHighlightButton->GlyphDisabled = "ESGHID";
    SetHintOf(FHighlightButton.get(), FHighlightHint);

    FMatchCase = std::make_unique<TSearchPanelControl>();
    FMatchCase->Top = 8;
    FMatchCase->Width = 98;
    FMatchCase->Height = 20;
    FMatchCase->Caption = FMatchCaseCaption;
    FMatchCase->OnClick = [](TObject* s) {
        auto* c = static_cast<TSearchPanelControl*>(s);
        c->Checked = !c->Checked;
    };
    PlaceMatchCase();

    Layout();
    // The grid's hook runs after the children are placed, so a handler can read or adjust them.
    if (FGrid->OnCreatedSearchFooter) FGrid->OnCreatedSearchFooter(FGrid);
}

void TSearchPanel::PlaceMatchCase()
{
    // The box moves into the highlight button's slot at 330 when that button is hidden; otherwise
    // it sits just right of it at 425 (330 + 90 + 5).
    if (FMatchCase) FMatchCase->Left = FHighlightButton && FHighlightButton->Visible ? 425 : 330;
}

void TSearchPanel::Layout()
{
    if (!WindowCreated()) return;
    // -1 means unmirrored. With Width 600, for example, the edit at left 25 and width 110 mirrors
    // to 600 - 110 - 25 = 465.
    const int at = RightToLeft ? Width : -1;
    // Nothing to do when already placed for this width, which also stops a second mirroring on
    // repeated calls.
    if (at == FMirroredAt) return;
    // Back from the old mirroring to the own places, then mirrored anew.
    auto place = [&](int& left, int width) {
        // Mirroring is its own inverse, so applying the old width first restores the own place
        // (465 back to 25 at width 600) before the new width is applied.
        if (FMirroredAt >= 0) left = FMirroredAt - width - left;
        if (at >= 0) left = at - width - left;
    };
    place(FEdit->Left, FEdit->Width);
    for (TSearchPanelControl* c : {FExitButton.get(), FForwardButton.get(), FBackwardButton.get(),
                                   FHighlightButton.get()})
        place(c->Left, c->Width);
    FMirroredAt = at;
}

void TSearchPanel::EditChanged()
{
    const bool any = !FEdit->Text().empty();
    FForwardButton->Enabled = any;
    FBackwardButton->Enabled = any;
    FHighlightButton->Enabled = any;
    // OnEditChange runs after the buttons' Enabled states are updated.
    if (OnEditChange) OnEditChange(this);
}

void TSearchPanel::SetHintOf(TSearchPanelControl* c, const std::string& Value)
{
    if (!c) return;
    c->Hint = Value;
    // An empty hint also turns the hint display off.
    c->ShowHint = !Value.empty();
}

void TSearchPanel::SetColorTo(TColor Value)
{
    FColorTo = Value;
    // The bar has no window, so the grid repaints to show the new colour.
    FGrid->Invalidate();
}

void TSearchPanel::SetFindNextCaption(const std::string& Value)
{
    FFindNextCaption = Value;
    // Before CreateWnd only the stored caption changes; CreateWnd later copies it into the button.
    if (FForwardButton) FForwardButton->Caption = Value;
}

void TSearchPanel::SetFindPrevCaption(const std::string& Value)
{
    FFindPrevCaption = Value;
    if (FBackwardButton) FBackwardButton->Caption = Value;
}

void TSearchPanel::SetHighlightCaption(const std::string& Value)
{
    FHighlightCaption = Value;
    if (FHighlightButton) FHighlightButton->Caption = Value;
}

void TSearchPanel::SetMatchCaseCaption(const std::string& Value)
{
    FMatchCaseCaption = Value;
    if (FMatchCase) FMatchCase->Caption = Value;
}

void TSearchPanel::SetFindNextHint(const std::string& Value)
{
    FFindNextHint = Value;
    SetHintOf(FForwardButton.get(), Value);
}

void TSearchPanel::SetFindPrevHint(const std::string& Value)
{
    FFindPrevHint = Value;
    SetHintOf(FBackwardButton.get(), Value);
}

void TSearchPanel::SetCloseHint(const std::string& Value)
{
    FCloseHint = Value;
    SetHintOf(FExitButton.get(), Value);
}

void TSearchPanel::SetHighlightHint(const std::string& Value)
{
    FHighlightHint = Value;
    SetHintOf(FHighlightButton.get(), Value);
}

void TSearchPanel::UpdateFrom(const TSearchFooter& Footer)
{
    const bool highlightDown = FHighlightButton && FHighlightButton->Down;
    // FVisible still holds the old visibility here, so this catches a showing bar being hidden
    // while its highlight is down.
    if ((FVisible && !Footer.Visible() && highlightDown) || Footer.AlwaysHighLight) FGrid->UnHilightInGrid(false);

    Color = Footer.Color();
    FColorTo = Footer.ColorTo();
    Font.Assign(Footer.Font());
    FVisible = Footer.Visible();
    // A hidden bar takes no room: with height 0 the footer view placed at ClientHeight - Height
    // sits at the bottom edge.
    Height = FVisible ? 32 : 0;
    SetFindNextCaption(Footer.FindNextCaption());
    SetFindPrevCaption(Footer.FindPrevCaption());
    SetHighlightCaption(Footer.HighLightCaption());
    SetMatchCaseCaption(Footer.MatchCaseCaption());
    SetFindNextHint(Footer.HintFindNext());
    SetFindPrevHint(Footer.HintFindPrev());
    SetHighlightHint(Footer.HintHighlight());
    SetCloseHint(Footer.HintClose());
    // Captions and hints are stored even before the children exist; the visibility settings below
    // need the children.
    if (!WindowCreated()) return;
    // A hidden control also gets height 0.
    auto show = [](TSearchPanelControl* c, bool on, int height) {
        c->Visible = on;
        c->Height = on ? height : 0;
    };
    show(FHighlightButton.get(), Footer.ShowHighLight(), 23);
    show(FExitButton.get(), Footer.ShowClose(), 23);
    show(FMatchCase.get(), Footer.ShowMatchCase(), 18);
    show(FBackwardButton.get(), Footer.ShowFindPrev(), 23);
    show(FForwardButton.get(), Footer.ShowFindNext(), 23);
    // Run again because the highlight button's visibility may have changed.
    PlaceMatchCase();
}

void TSearchPanel::Paint(TCanvas& Canvas) const
{
    const TRect r = Rect(0, 0, Width, Height);
    // clNone as ColorTo gives a flat fill.
    if (FColorTo == clNone) {
        Canvas.Brush().SetColor(Color);
        Canvas.FillRect(r);
    } else {
        DrawGradient(Canvas, Color, FColorTo, 32, r, false);
    }
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetColor(FGrid->GridLineColor());
    Canvas.MoveTo(0, 0);
    Canvas.LineTo(Width, 0);
}

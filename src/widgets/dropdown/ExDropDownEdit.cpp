// The drop-down edit's interaction rules: selecting the value between
// Prefix and Suffix, focus changes, the clipboard, the mouse, the edit
// rectangle and the button's place, the border, the focused-value box and
// the attached label.

#include "widgets/dropdown/DropDownForm.h"
#include "widgets/dropdown/ExDropDown.h"

#include "widgets/GridUtil.h"

#include "platform/Clipbrd.h"
#include "platform/Controls.h"
#include "platform/DrawText.h"
#include "platform/Themes.h"

#include <algorithm>

// --- selection -----------------------------------------------------------------------------

int TExCustomDropDown::CaretLimit() const { return PrefixLength() + static_cast<int>(Value16().size()); }

// Selects only the value: the start skips Prefix and the length is the value's length in the
// field's 16-bit units, so Prefix and Suffix stay unselected. With Prefix "$" and edit text
// "$12.50 USD" (Suffix " USD"), SelStart is 1 and SelLength is 5.
void TExCustomDropDown::SelectAll()
{
    SetSelStart(PrefixLength());
    SetSelLength(static_cast<int>(Value16().size()));
}

// Sets only SelStart, leaving the caret just before the value's decimal separator. Without a
// separator it goes to the value's start. Example: Prefix "$", value "12.50", separator "." at
// byte 2 gives caret 1 + 2 = 3, between "2" and ".".
void TExCustomDropDown::SelectBeforeDecimal()
{
    const std::string v = Text();
    const size_t p = v.find(FormatSettings().DecimalSeparator);
    SetSelStart(Utf8Length(FPrefix) + (p == std::string::npos ? 0 : Utf8Length(v.substr(0, p))));
}

// Like SelectBeforeDecimal but one character further, just after the separator. For "$12.50" the
// caret goes to 4. Without a separator it still goes to the value's start, not its end.
void TExCustomDropDown::SelectAfterDecimal()
{
    const std::string v = Text();
    const size_t p = v.find(FormatSettings().DecimalSeparator);
    SetSelStart(Utf8Length(FPrefix) + (p == std::string::npos ? 0 : Utf8Length(v.substr(0, p)) + 1));
}

// --- layout -----------------------------------------------------------------------------------

void TExCustomDropDown::SetEditRect()
{
    // The text area stops FButtonWidth + 3 pixels short of the right edge so typed text never runs
    // under the button. A single border gives insets 1,1; no border gives 2,3.
    const bool border = BorderStyle() == TBorderStyle::bsSingle;
    FEditRect = Rect(border ? 1 : 2, border ? 1 : 3, Width() - FButtonWidth - 3, Height() + 1);
    TCustomMaskEdit::SetEditRect(FEditRect);
}

// The minimum height is the font's text height plus a quarter of the smaller of that and the
// default canvas font's height. The default is measured before the edit's font is assigned to the
// scratch canvas. Example: font 16, default 13 gives 16 + 13 / 4 = 19.
void TExCustomDropDown::ResizeControl()
{
    TBitmap scratch(1, 1);
    const int systemHeight = scratch.Canvas().TextMetrics().Height;
    scratch.Canvas().Font().Assign(static_cast<const TControl*>(this)->Font());
    const int fontHeight = scratch.Canvas().TextMetrics().Height;
    const int minHeight = fontHeight + std::min(fontHeight, systemHeight) / 4;
    if (Height() < minHeight) {
        SetHeight(minHeight); // sizes again
        return;
    }
    if (FButton) {
        // The button stands inside the edit's frame at its right edge.
        if (BorderStyle() == TBorderStyle::bsSingle) {
            // The frame is 1 pixel when Flat and 2 otherwise. Example: width 100, button 17, frame
            // 2 puts the button at left 81, top 2, with height Height() - 4.
            const int frame = FFlat ? 1 : 2;
            FButton->SetBounds(Width() - FButtonWidth - frame, frame, FButtonWidth, Height() - 2 * frame);
        } else {
            // Without a border the button sits flush with the right edge, 1 pixel in from top and
            // bottom.
            FButton->SetBounds(Width() - FButtonWidth, 1, FButtonWidth, Height() - 2);
        }
    }
    SetEditRect();
    Invalidate();
}

void TExCustomDropDown::Resized() { ResizeControl(); }

// The edit rectangle is recomputed for the new font. The label takes the edit's font only when
// ParentFontLabel is set; otherwise it keeps LabelFont.
void TExCustomDropDown::FontChanged()
{
    TCustomMaskEdit::FontChanged();
    SetEditRect();
    if (FParentFnt && FLabel) {
        FLabel->SetFont(static_cast<const TControl*>(this)->Font());
        UpdateLabelPosition();
    }
}

// --- label ------------------------------------------------------------------------------------

void TExCustomDropDown::DoLabelClick()
{
    if (OnLabelClick) OnLabelClick(this);
}

void TExCustomDropDown::DoLabelDblClick()
{
    if (OnLabelDblClick) OnLabelDblClick(this);
}

std::string TExCustomDropDown::LabelCaption() const { return FLabel ? FLabel->Caption() : std::string(); }

// The label is made on the first caption assignment and placed on the edit's parent. Without a
// parent nothing is made, so the caption set before parenting is dropped.
void TExCustomDropDown::CreateLabel()
{
    if (FLabel || !Parent()) return;
    FLabel = new TLabel(Parent());
    FLabel->SetFont(FParentFnt ? static_cast<const TControl*>(this)->Font() : *FLabelFont);
    FLabel->OnClick = [this](TControl*) { DoLabelClick(); };
    FLabel->OnDblClick = [this](TControl*) { DoLabelDblClick(); };
    FLabel->SetVisible(Visible());
}

void TExCustomDropDown::SetLabelCaption(const std::string& Value)
{
    CreateLabel();
    if (!FLabel) return;
    FLabel->SetCaption(Value);
    UpdateLabelPosition();
}

void TExCustomDropDown::SetLabelPosition(TLabelPosition Value)
{
    FLabelPosition = Value;
    UpdateLabelPosition();
}

void TExCustomDropDown::SetLabelMargin(int Value)
{
    FLabelMargin = Value;
    UpdateLabelPosition();
}

void TExCustomDropDown::SetLabelTransparent(bool Value)
{
    FLabelTransparent = Value;
    UpdateLabelPosition();
}

// Ignored while ParentFontLabel is set; the label then keeps showing the edit's font.
void TExCustomDropDown::SetLabelFont(const TFont& Value)
{
    if (!FParentFnt) FLabelFont->Assign(Value);
    UpdateLabelPosition();
}

void TExCustomDropDown::SetParentFontLabel(bool Value)
{
    FParentFnt = Value;
    UpdateLabelPosition();
}

// Places the label in parent coordinates around the edit. Example for lpLeftCenter: edit left 100,
// top 50, height 21, label 40x13, margin 4 gives top 50 + (21 - 13) / 2 = 54 and left 100 - 40 - 4
// = 56. The "...Left" variants shift only by the margin, not by the label's width.
void TExCustomDropDown::UpdateLabelPosition()
{
    if (!FLabel || !FLabel->Parent()) return;
    FLabel->SetTransparent(FLabelTransparent);
    FLabel->SetFont(FParentFnt ? static_cast<const TControl*>(this)->Font() : *FLabelFont);
    FLabel->SetCaption(FLabel->Caption()); // sizes it to the font
    const int t = Top(), h = Height(), l = Left(), wd = Width();
    const int lw = FLabel->Width(), lh = FLabel->Height(), m = FLabelMargin;
    const int centred = t + (h - lh) / 2;
    int top = t, left = l;
    switch (FLabelPosition) {
    case lpLeftTop: top = t; left = l - lw - m; break;
    case lpLeftCenter: top = centred; left = l - lw - m; break;
    case lpLeftBottom: top = t + h - lh; left = l - lw - m; break;
    case lpTopLeft: top = t - lh - m; left = l; break;
    case lpBottomLeft: top = t + h + m; left = l; break;
    case lpLeftTopLeft: top = t; left = l - m; break;
    case lpLeftCenterLeft: top = centred; left = l - m; break;
    case lpLeftBottomLeft: top = t + h - lh; left = l - m; break;
    case lpTopCenter: top = t - lh - m; left = l + (wd - lw) / 2; break;
    case lpBottomCenter: top = t + h + m; left = l + (wd - lw) / 2; break;
    case lpRightTop: top = t; left = l + wd + m; break;
    case lpRightCenter: top = centred; left = l + wd + m; break;
    case lpRighBottom: top = t + h - lh; left = l + wd + m; break;
    case lpTopRight: top = t - lh - m; left = l + wd - lw; break;
    case lpBottomRight: top = t + h + m; left = l + wd - lw; break;
    }
    FLabel->SetBounds(left, top, lw, lh);
    // The label's visibility follows the edit's at every reposition.
    FLabel->SetVisible(Visible());
}

// --- clipboard ----------------------------------------------------------------------------

std::string TExCustomDropDown::SelectedValue() const
{
    // The selection is clamped to the value's range, so Prefix and Suffix characters never reach
    // the clipboard events. Example: Prefix "$", value "12", whole text selected (0..7) gives
    // 1..3, which is "12".
    const WideString all = Utf8ToWide(EditTextAll());
    const int plen = PrefixLength(), limit = CaretLimit();
    const int s = std::clamp(SelStart(), plen, limit), e = std::clamp(SelStart() + SelLength(), plen, limit);
    return WideToUtf8(all.substr(static_cast<size_t>(s), static_cast<size_t>(std::max(e - s, 0))));
}

// While FBlockCopy is set, WMCopy skips OnClipboardCopy, so a copy reached during the cut reports
// only OnClipboardCut. Cutting is refused when the editor is disabled or the edit is read-only.
void TExCustomDropDown::WMCut()
{
    if (!FEditorEnabled || ReadOnly()) return;
    FBlockCopy = true;
    bool allow = true;
    if (OnClipboardCut) OnClipboardCut(this, SelectedValue(), allow);
    if (allow) TCustomMaskEdit::WMCut();
    FBlockCopy = false;
}

void TExCustomDropDown::WMCopy()
{
    bool allow = true;
    if (OnClipboardCopy && !FBlockCopy) OnClipboardCopy(this, SelectedValue(), allow);
    // The flag is cleared here as well, so it never outlives one cut.
    FBlockCopy = false;
    if (allow) TCustomMaskEdit::WMCopy();
}

// Builds the value that would result by replacing the selected part of the value with the
// clipboard text, with the selection clamped to the value. Example: Prefix "$", value "1234",
// SelStart 2, SelLength 1, clipboard "9" gives vs 1, vl 1 and value "1" + "9" + "34" = "1934".
void TExCustomDropDown::WMPaste()
{
    if (ReadOnly() || !ClipboardHasText()) return;
    const std::string clip = ClipboardText();
    const WideString C = Utf8ToWide(clip);
    const WideString V = Value16();
    const int plen = PrefixLength();
    const int vs = std::clamp(SelStart() - plen, 0, static_cast<int>(V.size()));
    const int vl = std::clamp(SelLength(), 0, static_cast<int>(V.size()) - vs);
    const std::string value = WideToUtf8(V.substr(0, static_cast<size_t>(vs)) + C + V.substr(static_cast<size_t>(vs + vl)));
    bool allow = true;
    if (OnClipboardPaste) OnClipboardPaste(this, value, allow);
    if (!allow) return;
    // The limit counts the clipboard text plus the whole value, minus the raw SelLength; Prefix
    // and Suffix are not counted.
    if (MaxLength() > 0 && static_cast<int>(C.size() + V.size()) - SelLength() > MaxLength()) return;
    const bool hasMinus = value.find('-') != std::string::npos;
    auto allOf = [&](auto pred) {
        for (char16_t c : Utf8ToWide(value))
            if (!pred(c)) return false;
        return true;
    };
    // Each type checks the whole resulting value; a failed check returns with the text unchanged.
    // etRange and etHex accept no paste at all.
    switch (FEditType) {
    case etString:
    case etPassword: SetText(value); break;
    case etNumeric:
        // Only an integer passes, and a minus sign only when Signed.
        if (ClassifyNumberText(value) != ntInteger || (!FSigned && hasMinus)) return;
        SetText(value);
        SetModified(true);
        break;
    case etFloat:
    case etMoney:
        // Integer or decimal text passes. A decimal separator in the clipboard is refused when
        // Precision is 0. SetFloatValue(GetFloatValue()) rewrites the value in the number format.
        if (ClassifyNumberText(value) > ntDecimal) return;
        if (FPrecision == 0 && clip.find(FormatSettings().DecimalSeparator) != std::string::npos) return;
        if (!FSigned && hasMinus) return;
        SetText(value);
        SetFloatValue(GetFloatValue());
        SetModified(true);
        break;
    case etUppercase: SetText(AnsiUpperCase(value)); break;
    case etLowerCase: SetText(AnsiLowerCase(value)); break;
    case etMixedCase: SetText(MixedCaseText(value)); break;
    case etAlphaNumeric:
        if (!allOf([](char16_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }))
            return;
        SetText(value);
        SetModified(true);
        break;
    case etValidChars: {
        const WideString valid = Utf8ToWide(FValidChars);
        if (!allOf([&](char16_t c) { return valid.find(c) != WideString::npos; })) return;
        SetText(value);
        SetModified(true);
        break;
    }
    case etRange:
    case etHex: return;
    }
    // Money values longer than three characters end fully selected. Otherwise a replaced selection
    // leaves the pasted text selected, and a plain insert leaves the caret after it. In the
    // example above that is SelStart 2, SelLength 1.
    if (FEditType == etMoney && Value16().size() > 3) {
        SelectAll();
    } else if (vl > 0) {
        SetSelStart(plen + vs);
        SetSelLength(static_cast<int>(C.size()));
    } else {
        SetSelStart(plen + vs + static_cast<int>(C.size()));
    }
    // The enumeration range etUppercase..etPassword covers the upper, mixed, lower and password
    // types, whose branches above leave the flag to this line.
    if (FEditType == etString || (FEditType >= etUppercase && FEditType <= etPassword)) SetModified(true);
}

// --- mouse ----------------------------------------------------------------------------------

void TExCustomDropDown::MouseDown(TMouseButton Button, TShiftState, int X, int Y)
{
    // With the editor disabled, any left press acts as a button click, so the reopen guard also
    // applies to presses on the text.
    if (Button != mbLeft) return;
    if (!FEditorEnabled) {
        DropDownButtonClick();
        return;
    }
    // A press inside the selection of the focused edit is held back from
    // the field (the selection stays while the button is held); the release
    // puts the caret where it is let go.
    const int p = CharFromPos(X, Y);
    FButtonDown = SelLength() > 0 && Focused() && p >= SelStart() && p < SelStart() + SelLength();
    if (FButtonDown) HoldBackPress();
}

// After the release the selection is forced back inside the value. A start inside Prefix selects
// the whole value; a start or end past the value is pulled back. Example: Prefix "$", value "12",
// a click in Suffix at 5 gives caret 3.
void TExCustomDropDown::MouseUp(TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != mbLeft) return;
    if (!FEditorEnabled || ReadOnly()) Invalidate(); // the focused-value box
    if (FButtonDown) {
        FButtonDown = false;
        const int p = CharFromPos(X, Y);
        if (p >= 0) SetSelStart(p);
    }
    const int plen = PrefixLength(), limit = CaretLimit();
    if (SelStart() < plen) {
        SetSelStart(plen);
        SetSelLength(limit - plen);
    }
    if (SelStart() > limit) SetSelStart(limit);
    if (SelStart() + SelLength() > limit) SetSelLength(limit - SelStart());
}

bool TExCustomDropDown::MouseWheel(TShiftState, int Delta, int, int)
{
    // The sign of Delta picks the hook; a zero Delta calls neither.
    if (Delta < 0) HandleMouseWheelDown();
    if (Delta > 0) HandleMouseWheelUp();
    return false;
}

// --- focus ----------------------------------------------------------------------------------

bool TExCustomDropDown::SelectAllOnEnter(bool byMouse) const
{
    // The value only, selected in DoEnter.
    FSelectValueOnEnter = AutoSelect() && !byMouse;
    // The flag is mutable because this const query records its decision for DoEnter.
    return false;
}

// FOldString keeps the value at entry. The flag is cleared before and after, so a value set by
// SelectAllOnEnter counts only for this entry. With AutoSelect off, float and money values get the
// caret before the decimal separator.
void TExCustomDropDown::DoEnter()
{
    FSelectValueOnEnter = false;
    if (FEditorEnabled) FOldString = Text();
    SetCaretVisible(FEditorEnabled);
    TCustomMaskEdit::DoEnter();
    if (FEditorEnabled) {
        if (FSelectValueOnEnter)
            SelectAll();
        else if (!AutoSelect() && (FEditType == etFloat || FEditType == etMoney))
            SelectBeforeDecimal();
    }
    FSelectValueOnEnter = false;
    SetEditRect();
    Invalidate();
}

void TExCustomDropDown::DoExit()
{
    const bool numberKind = FEditType == etFloat || FEditType == etMoney;
    const bool empty = Text().empty();
    if (FPrecision > 0 && numberKind && (!empty || !FAllowNumericNullValue)) {
        // SetFloatValue goes through SetText, which clears the modified flag, so the flag is saved
        // and restored around it.
        const bool modified = TCustomMaskEdit::Modified();
        SetFloatValue(GetFloatValue());
        SetModified(modified);
    }
    // An empty integer value becomes "0", and an empty float or money value becomes 0 on the next
    // line, unless AllowNumericNullValue is set.
    if (FEditType == etNumeric && empty && !FAllowNumericNullValue) SetText("0");
    if (numberKind && Text().empty() && !FAllowNumericNullValue) SetFloatValue(0);
    TCustomMaskEdit::DoExit();
    Invalidate();
}

void TExCustomDropDown::DoMouseEnter()
{
    if (Enabled()) {
        FMouseInControl = true;
        Invalidate();
    }
    TCustomMaskEdit::DoMouseEnter();
}

void TExCustomDropDown::DoMouseLeave()
{
    if (Enabled()) {
        FMouseInControl = false;
        Invalidate();
    }
    TCustomMaskEdit::DoMouseLeave();
}

// Hot means hovered or focused; it drives the flat border and the button's focused look.
bool TExCustomDropDown::Hot() const { return FMouseInControl || Focused(); }

// --- painting -------------------------------------------------------------------------------

void TExCustomDropDown::PaintAfter(TCanvas& Canvas)
{
    DrawFocusedValue(Canvas);
    // A border is drawn only when a colour is set, the edit is disabled with DisabledBorder, or
    // Flat is on.
    if (FBorderColor != clNone || FFocusBorderColor != clNone || (!Enabled() && FDisabledBorder) || FFlat)
        DrawBorder(Canvas);
}

void TExCustomDropDown::DrawFocusedValue(TCanvas& Canvas)
{
    // Only when the editor is disabled (no caret) and the edit is focused with FocusDraw on. It
    // fills a highlight box left of the button and draws the value without Prefix and Suffix.
    if (FEditorEnabled || !Focused() || !FFocusDraw) return;
    TRect r = Rect(2, 2, Width() - FButtonWidth - 1, Height() - 2);
    Canvas.Brush().SetColor(clHighlight);
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.FillRect(r);
    Canvas.Font().Assign(static_cast<const TControl*>(this)->Font());
    Canvas.Font().SetColor(clHighlightText);
    Canvas.Brush().SetStyle(bsClear);
    r.Left += 2;
    r.Right -= 3;
    DrawText(Canvas, Text(), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TExCustomDropDown::DrawBorder(TCanvas& Canvas)
{
    if (Enabled() && !FFlat && FBorderColor == clNone && FFocusBorderColor == clNone) return;
    TRect r = Rect(0, 0, Width(), Height());
    auto frame = [&](TColor c) {
        Canvas.Brush().SetColor(c);
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.FrameRect(r);
    };
    // Order of precedence: disabled gives gray; BorderColor applies when unfocused or without a
    // focus colour; FocusBorderColor applies only while focused (unfocused, nothing is drawn);
    // Flat and hot gives a sunken edge; Flat and cold gives two frames in the parent's colour.
    if (!Enabled() && FDisabledBorder) {
        frame(0xC0C0C0);
    } else if (FBorderColor != clNone && (!Focused() || FFocusBorderColor == clNone)) {
        frame(FBorderColor);
    } else if (FFocusBorderColor != clNone) {
        if (Focused()) frame(FFocusBorderColor);
    } else if (Hot()) {
        DrawEdge(Canvas, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        frame(clBtnFace);
    } else {
        const TColor back = Parent() ? Parent()->Color() : clBtnFace;
        frame(back);
        InflateRect(r, -1, -1);
        frame(back);
    }
    // The button's look follows Hot, so it changes together with the border.
    if (FButton) FButton->Button()->SetFocusedLook(Hot());
}

// The drop-down edit: construction, properties, the text model, numbers,
// copying and the attached label.

#include "widgets/dropdown/ExDropDown.h"

#include "widgets/GridParsers.h"
#include "widgets/dropdown/DropDownDraw.h"
#include "widgets/dropdown/DropDownForm.h"

#include "platform/ImgList.h"
#include "platform/services/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Each byte holds one part of the version, the most significant byte first; Version() unpacks it
// by shifting 24, 16, 8 and 0 bits and masking each part to a byte.
constexpr std::uint32_t VersionNr = 0x01020104; // 1.2.1.4

// Only these four edit types make SetText turn an empty value into "0".
bool IsNumberType(TDropDownEditType t) { return t == etNumeric || t == etFloat || t == etMoney || t == etHex; }

// Copies every character except c, so all occurrences are dropped, not just the first; it is used
// to strip the thousand separator before parsing.
std::string WithoutChar(const std::string& s, char c)
{
    std::string r;
    for (char ch : s)
        if (ch != c) r += ch;
    return r;
}

// Hexadecimal digits of N without leading zeros (upper case).
std::string HexText(std::int64_t N)
{
    // The unsigned copy makes the shift loop end for negative input too, which then shows its
    // 64-bit two's complement: -1 gives sixteen F digits.
    std::uint64_t v = static_cast<std::uint64_t>(N);
    // Without this, zero would leave the loop at once and return an empty string.
    if (v == 0) return "0";
    std::string r;
    while (v) {
        // Each pass prepends the lowest nibble: 255 gives 'F', v becomes 15, then another 'F', v
        // becomes 0, giving "FF".
        r.insert(r.begin(), "0123456789ABCDEF"[v & 0xF]);
        v >>= 4;
    }
    return r;
}

// The longest "." number at the start of the text (the run-time library's
// Val, whose error position is not looked at); 0 when there is none.
double LeadingNumber(const std::string& s)
{
    // Prefixes are tried from the longest down, so the first one TryDotTextToFloat accepts gives
    // the value and trailing text is cut off one character at a time; an empty or unparsable text
    // ends the loop and yields 0.
    const std::string t = Trim(s);
    for (size_t n = t.size(); n > 0; --n) {
        double v = 0;
        if (TryDotTextToFloat(t.substr(0, n), v)) return v;
    }
    return 0;
}

} // namespace

// --- construction ------------------------------------------------------------------------

TExCustomDropDown::TExCustomDropDown(TWinControl* parent)
    : TCustomMaskEdit(parent), FDropDownHeader(std::make_unique<THeaderAppearance>(nullptr)),
      FDropDownFooter(std::make_unique<TFooterAppearance>(nullptr)),
      FButtonAppearance(std::make_unique<TExButtonAppearance>()), FLabelFont(std::make_unique<TFont>())
{
    // Removal notices are ignored once the destructor has set FDestroying, so ComponentRemoved
    // never touches the pop-up or other members while they are being torn down.
    FWatch = std::make_unique<TRemovalWatch>([this](TComponent* c) {
        if (!FDestroying) ComponentRemoved(c);
    });
    // The base SetBounds is called so the label repositioning in this class's SetBounds is
    // skipped; only width and height change, and the position is kept.
    TCustomMaskEdit::SetBounds(Left(), Top(), 200, 21);
    CreateDropDownForm();
    CreateDropDownButton();
    TCustomMaskEdit::SetReadOnly(false);
    // For a number edit type the empty value is stored as "0"; SetText also clears the modified
    // state.
    SetText("");
    // SetText recorded the shown value as the old text; it is cleared so the control starts with
    // no old text.
    FOldText.clear();
    // A change of the header or footer while the pop-up is open shows at once.
    auto reinit = [this](TObject*) {
        // Nothing is rebuilt while the pop-up is closed or not yet created; it is initialised
        // again when next shown.
        if (FDropDownForm && FDroppedDown) FDropDownForm->InitializeAndUpdate();
    };
    FDropDownHeader->OnChange = reinit;
    FDropDownHeader->OnButtonsChanged = reinit;
    FDropDownFooter->OnChange = reinit;
    FDropDownFooter->OnButtonsChanged = reinit;
    // The qualified names call this class's own versions explicitly while the object is still
    // being constructed.
    TExCustomDropDown::SetSelectionColorStyle(scOffice2007);
    TExCustomDropDown::SetComponentStyle(tsOffice2007Luna);
    // Any label font change moves the label, because its size may have changed.
    FLabelFont->OnChange = [this] { UpdateLabelPosition(); };
    ResizeControl();
}

TExCustomDropDown::~TExCustomDropDown()
{
    // Set first so the removal watch and the pop-up's OnDestroy handler both stop calling back
    // into this half-destroyed object.
    FDestroying = true;
    // Clearing the handler keeps font changes during teardown from repositioning the label.
    FLabelFont->OnChange = nullptr;
    if (FDropDownForm) {
        // The pop-up is detached from the edit before it is destroyed, so it no longer refers back
        // to this control.
        FDropDownForm->SetExDropDown(nullptr);
        FDropDownForm.reset();
    }
}

std::uint32_t TExCustomDropDown::GetVersionNr() const { return VersionNr; }

std::string TExCustomDropDown::Version() const
{
    // For example, shifting right by 16 and masking with 0xFF gives the second part of the
    // version.
    const std::uint32_t v = GetVersionNr();
    return IntToStr(v >> 24) + "." + IntToStr((v >> 16) & 0xFF) + "." + IntToStr((v >> 8) & 0xFF) + "." +
           IntToStr(v & 0xFF);
}

void TExCustomDropDown::CreateDropDownForm()
{
    // Repeated calls keep the existing pop-up, so its handlers are wired only once.
    if (FDropDownForm) return;
    FDropDownForm = std::make_unique<TDropDownForm>(this);
    TDropDownForm& f = *FDropDownForm;
    f.SetBounds(0, 0, FDropDownWidth, FDropDownHeight);
    // Every hide of the pop-up, however it happens, ends in AfterDropUp.
    f.OnHide = [this](TControl*) { AfterDropUp(); };
    // The pop-up's own keys (those of its controls reach the edit through
    // the control's key events and then pass the pop-up unseen).
    f.OnKeyPress = [this](TControl* Sender, char32_t& Key) {
        if (Sender->Focused()) FormKeyPress(Key);
    };
    f.OnKeyDown = [this](TControl* Sender, int& Key, TShiftState Shift) {
        if (Sender->Focused()) FormKeyDown(Key, Shift);
    };
    f.OnKeyUp = [this](TControl* Sender, int& Key, TShiftState Shift) {
        if (Sender->Focused()) FormKeyUp(Key, Shift);
    };
    // Unlike the key handlers, wheel events are passed on whether or not the pop-up has focus.
    f.OnMouseWheelDown = [this](TControl*, TShiftState Shift, TPoint P, bool& Handled) {
        FormMouseWheelDown(Shift, P, Handled);
    };
    f.OnMouseWheelUp = [this](TControl*, TShiftState Shift, TPoint P, bool& Handled) {
        FormMouseWheelUp(Shift, P, Handled);
    };
    f.OnDestroy = [this](TControl*) {
        // During the edit's own destruction, the pop-up going away is expected and is not
        // reported.
        if (!FDestroying) DropDownFormDestroyed();
    };
    f.OnSizing = [this](TControl*) { DropDownSizing(); };
}

void TExCustomDropDown::CreateDropDownButton()
{
    // The button is created only once, but its width, height, visibility and focus control are
    // applied again on every call.
    if (!FButton) {
        FButton = new TDropDownEditButton(this);
        FButton->OnClick = [this](TControl*) { DropDownButtonClick(); };
    }
    UpdateDropDownButton();
}

void TExCustomDropDown::UpdateDropDownButton()
{
    if (!FButton) return;
    FButton->SetButtonWidth(FButtonWidth);
    FButton->SetHeight(17);
    FButton->SetVisible(true);
    FButton->SetFocusControl(this);
}

// --- text model --------------------------------------------------------------------------

std::string TExCustomDropDown::Text() const
{
    // The prefix and suffix are removed only where they actually start and end the text: with
    // prefix "$" and suffix " USD", "$12 USD" gives "12", while "12 USD" loses only the suffix.
    std::string t = TCustomMaskEdit::Text();
    if (!FPrefix.empty() && t.compare(0, FPrefix.size(), FPrefix) == 0) t.erase(0, FPrefix.size());
    // The length check keeps compare's starting position from underflowing when the text is
    // shorter than the suffix.
    if (!FSuffix.empty() && t.size() >= FSuffix.size() &&
        t.compare(t.size() - FSuffix.size(), FSuffix.size(), FSuffix) == 0)
        t.erase(t.size() - FSuffix.size());
    return t;
}

void TExCustomDropDown::SetText(const std::string& Value)
{
    std::string v = Value;
    if (v.empty() && IsNumberType(FEditType)) v = "0";
    // The literal "Error" is kept as it is, so it is never reparsed as a number.
    if (FPrecision > 0 && !v.empty() && v != "Error") {
        // With precision 2 and '.' as the decimal separator, an etFloat value "1.5" becomes
        // "1.50"; etMoney goes through %n instead of %f.
        if (FEditType == etMoney)
            v = Format("%.*n", {static_cast<int>(FPrecision), TextToFloat(v)});
        else if (FEditType == etFloat)
            v = Format("%.*f", {static_cast<int>(FPrecision), TextToFloat(v)});
    }
    if (FEditType == etHex) v = AnsiUpperCase(v);
    // The control shows the prefix and suffix, but FOldText keeps only the bare value.
    TCustomMaskEdit::SetText(FPrefix + v + FSuffix);
    FOldText = v;
    // A value set in code counts as unmodified; callers that want it marked modified must call
    // SetModified(true) afterwards, as the value setters do.
    SetModified(false);
}

void TExCustomDropDown::SetModified(bool Value)
{
    // When the editor is disabled or the control is read-only, neither the base flag nor
    // FIsModified changes.
    if (!FEditorEnabled || ReadOnly()) return;
    TCustomMaskEdit::SetModified(Value);
    FIsModified = Value;
}

// --- numbers -----------------------------------------------------------------------------

int TExCustomDropDown::ClassifyNumberText(const std::string& S)
{
    // Three character sets are tracked at once, and integer wins over decimal, which wins over
    // hex: "12" is an integer, "12.5" a decimal and "1E5" hex-or-scientific.
    if (S.empty()) return ntNotANumber;
    const TFormatSettings& fs = FormatSettings();
    bool hexSet = true, intSet = true, decSet = true;
    int minus = 0, decimals = 0;
    long long lastThousand = -1;
    for (size_t i = 0; i < S.size(); ++i) {
        const char c = S[i];
        const bool digit = c >= '0' && c <= '9';
        if (c == '-') ++minus;
        if (c == fs.DecimalSeparator) ++decimals;
        if (!(digit || c == '-' || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) hexSet = false;
        if (!(digit || c == '-')) intSet = false;
        // The decimal set accepts a literal ',' and '.' whatever the format settings say.
        if (!(digit || c == ',' || c == '-' || c == '.')) decSet = false;
        if (c == fs.ThousandSeparator) {
            // Not the first character, and at least three characters after
            // the previous one.
            if (i == 0 || (lastThousand >= 0 && static_cast<long long>(i) - lastThousand < 4)) decSet = false;
            lastThousand = static_cast<long long>(i);
        }
    }
    int kind = ntNotANumber;
    if (intSet)
        kind = ntInteger;
    else if (decSet)
        kind = ntDecimal;
    else if (hexSet)
        kind = ntHexOrScientific;
    // More than one minus sign or decimal separator overrides every kind, so "--1" and "1.2.3" are
    // not numbers.
    if (minus > 1 || decimals > 1) kind = ntNotANumber;
    return kind;
}

double TExCustomDropDown::TextToFloat(const std::string& S)
{
    const TFormatSettings& fs = FormatSettings();
    // With ',' for thousands and '.' for decimals, "1,234.5" becomes "1234.5" and parses to
    // 1234.5; a parse failure returns 0, never an error.
    std::string t = WithoutChar(S, fs.ThousandSeparator);
    std::replace(t.begin(), t.end(), fs.DecimalSeparator, '.');
    double v = 0;
    return TryDotTextToFloat(t, v) ? v : 0;
}

std::int64_t TExCustomDropDown::HexToInt(const std::string& S)
{
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t sum = 0;
    std::uint64_t weight = 1;
    bool weightPastLimit = false;
    // Digits are read from the right, and each position multiplies the weight by 16: "1F" gives
    // 15*1 + 1*16 = 31; characters that are not hex count as 0 but still take up a place.
    for (size_t i = S.size(); i-- > 0;) {
        const char c = S[i];
        int d = 0;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        // Zero digits skip the overflow test, so leading zeros never saturate however many there
        // are.
        if (d != 0) {
            // The test d > (limit - sum) / weight is true exactly when d*weight + sum would pass
            // the int64 maximum; in that case the maximum is returned.
            if (weightPastLimit || static_cast<std::uint64_t>(d) > (limit - sum) / weight) return static_cast<std::int64_t>(limit);
            sum += static_cast<std::uint64_t>(d) * weight;
        }
        if (!weightPastLimit) {
            // Weight stops at 16^15 because 16^16 passes limit/16; after that, any nonzero digit
            // saturates. The sixteenth place can hold at most 7, so sixteen F digits return the
            // maximum, not -1.
            if (weight > limit / 16)
                weightPastLimit = true;
            else
                weight *= 16;
        }
    }
    return static_cast<std::int64_t>(sum);
}

double TExCustomDropDown::GetFloatValue() const
{
    // The prefix and suffix are already stripped here, so "$12" with prefix "$" reads as 12.
    const std::string v = Text();
    switch (FEditType) {
    case etString: return LeadingNumber(v);
    case etNumeric:
    case etFloat:
        // A lone "-", as left while typing a negative number, reads as 0 instead of failing.
        if (v.empty() || v == "Error" || v == "-") return 0;
        return TextToFloat(v);
    case etMoney: {
        if (v.empty()) return 0;
        std::string t = WithoutChar(v, FormatSettings().ThousandSeparator);
        // One trailing decimal separator is dropped: with ',' for thousands and '.' for decimals,
        // "1,234." reads as 1234.
        if (!t.empty() && t.back() == FormatSettings().DecimalSeparator) t.pop_back();
        if (t.empty() || t == "-") return 0;
        return TextToFloat(t);
    }
    // Saturation in HexToInt keeps every result within the int64 range before the conversion to
    // double.
    case etHex: return v.empty() ? 0 : static_cast<double>(HexToInt(v));
    default: return 0;
    }
}

void TExCustomDropDown::SetFloatValue(double X)
{
    // A negative precision selects %g; otherwise the value is formatted with that many decimals.
    const int prec = FPrecision;
    switch (FEditType) {
    case etString:
    case etFloat: SetText(prec < 0 ? Format("%g", {X}) : Format("%.*f", {prec, X})); break;
    case etNumeric: SetText(prec < 0 ? Format("%g", {X}) : Format("%.*n", {prec, X})); break;
    case etMoney:
        SetText(prec < 0 ? Format("%g", {X}) : Format("%.*f", {prec, X}));
        // FormatMoneyText runs after SetText, which for a positive precision has already
        // reformatted the money value with %n.
        FormatMoneyText();
        break;
    case etHex: {
        const double t = std::trunc(X);
        const double lim = 9.2e18;
        // NaN becomes 0, and clamping to ±9.2e18 keeps the value inside the int64 range so the
        // cast is defined; negative values then show in two's complement through HexText.
        SetText(HexText(static_cast<std::int64_t>(std::clamp(std::isnan(t) ? 0.0 : t, -lim, lim))));
        break;
    }
    default: break;
    }
    // This has to follow SetText, which clears the modified flag; it also applies to edit types
    // whose text the switch left unchanged.
    SetModified(true);
}

void TExCustomDropDown::SetIntValue(std::int64_t N)
{
    switch (FEditType) {
    case etNumeric:
    case etFloat: SetText(IntToStr(N)); break;
    case etMoney:
        SetText(IntToStr(N));
        FormatMoneyText();
        break;
    case etHex: SetText(HexText(N)); break;
    default: break;
    }
    SetModified(true);
}

void TExCustomDropDown::SetEditType(TDropDownEditType Value)
{
    if (FEditType == Value) return;
    FEditType = Value;
    // Password mode turns off undo, and switching back to another type does not turn it on again.
    if (Value == etPassword) {
        SetPasswordChar('*');
        FCanUndo = false;
    } else {
        SetPasswordChar(0);
    }
    // Existing text that does not suit the new type is reset to zero: "12.5" switched to etNumeric
    // is a decimal, so it becomes "0", while "1E5" switched to etHex is kept.
    const int kind = ClassifyNumberText(Text());
    if (Value == etNumeric && kind != ntInteger)
        SetIntValue(0);
    else if ((Value == etFloat || Value == etMoney) && kind > ntDecimal)
        SetFloatValue(0);
    else if (Value == etHex && kind != ntInteger && kind != ntHexOrScientific)
        SetIntValue(0);
}

void TExCustomDropDown::SetPrecision(int Value)
{
    if (FPrecision == Value) return;
    // Precision is ignored for numeric, hex and password edits, and the stored value stays
    // unchanged.
    if (FEditType != etString && FEditType != etFloat && FEditType != etMoney) return;
    FPrecision = static_cast<std::int16_t>(Value);
    // The current value is shown again at the new precision: etFloat "2.5" with precision 3
    // becomes "2.500"; text that is no number becomes 0. Both paths mark the control modified.
    if (ClassifyNumberText(Text()) > ntDecimal)
        SetFloatValue(0);
    else
        SetFloatValue(GetFloatValue());
}

// --- properties --------------------------------------------------------------------------

void TExCustomDropDown::SetBorderColor(TColor Value)
{
    FBorderColor = Value;
    Invalidate();
    if (FButton) FButton->Button()->Invalidate();
}

void TExCustomDropDown::SetDisabledBorder(bool Value)
{
    FDisabledBorder = Value;
    Invalidate();
}

void TExCustomDropDown::SetDropDownWidth(int Value)
{
    if (FDropDownWidth == Value) return;
    FDropDownWidth = Value;
    // Setting the width in code also sets FUserDropDownWidth back to -1; SetDropDownHeight does
    // the same for the height.
    FUserDropDownWidth = -1;
}

void TExCustomDropDown::SetDropDownHeight(int Value)
{
    if (FDropDownHeight == Value) return;
    FDropDownHeight = Value;
    FUserDropDownHeight = -1;
}

void TExCustomDropDown::SetDropDownButtonWidth(int Value)
{
    // Without a button the width is not stored at all.
    if (!FButton || FButtonWidth == Value) return;
    FButtonWidth = Value;
    FButton->SetButtonWidth(Value);
    ResizeControl();
}

void TExCustomDropDown::SetDropDownButtonHint(const std::string& Value)
{
    if (FButtonHint == Value) return;
    FButtonHint = Value;
    if (!FButton) return;
    FButton->SetHint(Value);
    FButton->Button()->SetHint(Value);
    FButton->SetShowHint(!Value.empty());
    FButton->Button()->SetShowHint(!Value.empty());
}

void TExCustomDropDown::SetImages(TCustomImageList* Value)
{
    // The removal watch moves from the old list to the new one before the pointer is stored, so
    // ComponentRemoved can clear FImages when the list is destroyed.
    FWatch->Replace(FImages, Value);
    FImages = Value;
    Invalidate();
}

void TExCustomDropDown::SetFlat(bool Value)
{
    if (FFlat == Value) return;
    FFlat = Value;
    ResizeControl();
}

void TExCustomDropDown::SetEtched(bool Value)
{
    FEtched = Value;
    if (FButton) FButton->Button()->SetEtched(Value);
}

void TExCustomDropDown::SetControl(TControl* Value)
{
    if (FControl == Value) return;
    // The watch follows the control's RemovalNotice component, not the control itself;
    // ComponentRemoved compares against that notice.
    TComponent* notice = Value ? &Value->RemovalNotice() : nullptr;
    FWatch->Replace(FControlNotice, notice);
    FControl = Value;
    FControlNotice = notice;
    // The cached size is set to {-1, -1} so that UpdateDropDownControl starts without a recorded
    // size for the new control.
    FControlSize = {-1, -1};
    UpdateDropDownControl();
}

void TExCustomDropDown::WatchForRemoval(TComponent* Old, TComponent* Now) { FWatch->Replace(Old, Now); }

void TExCustomDropDown::ComponentRemoved(TComponent* AComponent)
{
    // Each removed component clears only the fields that point to it, so no stale pointer remains
    // in the edit or in the pop-up's header and footer.
    if (AComponent == FImages) {
        FImages = nullptr;
        Invalidate();
        // The pop-up's strips and their buttons took the list: they drop it.
        if (FDropDownForm) {
            if (TExHeader* h = FDropDownForm->Header()) {
                h->SetImages(nullptr);
                h->UpdateButtons();
            }
            if (TExFooter* f = FDropDownForm->Footer()) {
                f->SetImages(nullptr);
                f->UpdateButtons();
            }
        }
    }
    if (AComponent == FControlNotice) {
        FControl = nullptr;
        FControlNotice = nullptr;
    }
    if (AComponent == FFocusControlNotice) {
        FFocusControl = nullptr;
        FFocusControlNotice = nullptr;
    }
}

void TExCustomDropDown::SetEditorEnabled(bool Value)
{
    FEditorEnabled = Value;
    SetCaretVisible(Value);
}

void TExCustomDropDown::SetFocusControl(TWinControl* Value)
{
    if (FFocusControl == Value) return;
    TComponent* notice = Value ? &Value->RemovalNotice() : nullptr;
    FWatch->Replace(FFocusControlNotice, notice);
    FFocusControl = Value;
    FFocusControlNotice = notice;
}

void TExCustomDropDown::SetEnabled(bool v)
{
    TCustomMaskEdit::SetEnabled(v);
    if (FButton) FButton->SetEnabled(v);
    // With FLabelAlwaysEnabled set, the label stays as it is when the edit is disabled.
    if (FLabel && !FLabelAlwaysEnabled) FLabel->SetEnabled(v);
    Invalidate();
}

void TExCustomDropDown::SetReadOnly(bool v)
{
    TCustomMaskEdit::SetReadOnly(v);
    if (FButton) FButton->Button()->Invalidate();
}

void TExCustomDropDown::SetBounds(int left, int top, int width, int height)
{
    TCustomMaskEdit::SetBounds(left, top, width, height);
    // The label is moved only once it has a parent; before that, SetBounds changes the edit alone.
    if (FLabel && FLabel->Parent()) UpdateLabelPosition();
}

void TExCustomDropDown::HeaderButtonClick(int ButtonIndex)
{
    if (OnDropDownHeaderButtonClick) OnDropDownHeaderButtonClick(this, ButtonIndex);
}

void TExCustomDropDown::FooterButtonClick(int ButtonIndex)
{
    if (OnDropDownFooterButtonClick) OnDropDownFooterButtonClick(this, ButtonIndex);
}

void TExCustomDropDown::Assign(const TControl* Source)
{
    const auto* s = dynamic_cast<const TExCustomDropDown*>(Source);
    // Only another TExCustomDropDown is copied from; null, other classes and self-assignment
    // change nothing.
    if (!s || s == this) return;
    FFocusDraw = s->FFocusDraw;
    FForceShadow = s->FForceShadow;
    FDropDownEnabled = s->FDropDownEnabled;
    FDropDownColor = s->FDropDownColor;
    FDropDownColorTo = s->FDropDownColorTo;
    FDropDownGradient = s->FDropDownGradient;
    FDropDownBorderColor = s->FDropDownBorderColor;
    FDropDownBorderWidth = s->FDropDownBorderWidth;
    FDropDownShadow = s->FDropDownShadow;
    // The sizes go through their setters, so the user-sized width and height are reset as well.
    SetDropDownWidth(s->FDropDownWidth);
    SetDropDownHeight(s->FDropDownHeight);
    FDropDownSizeable = s->FDropDownSizeable;
    // The edit type and precision are copied directly, bypassing SetEditType and SetPrecision, so
    // the password character and the current text are left as they are.
    FEditType = s->FEditType;
    FReturnIsTab = s->FReturnIsTab;
    FLengthLimit = s->FLengthLimit;
    FPrecision = s->FPrecision;
    FPrefix = s->FPrefix;
    FSuffix = s->FSuffix;
    FDefaultHandling = s->FDefaultHandling;
    FCanUndo = s->FCanUndo;
    FExcelStyleDecimalSeparator = s->FExcelStyleDecimalSeparator;
    FValidChars = s->FValidChars;
    FSigned = s->FSigned;
    FAutoThousandSeparator = s->FAutoThousandSeparator;
    FButtonAppearance->Assign(s->FButtonAppearance.get());
    FDropDownHeader->Assign(s->FDropDownHeader.get());
    FDropDownFooter->Assign(s->FDropDownFooter.get());
    FDropPosition = s->FDropPosition;
    SetFlat(s->FFlat);
    SetDropDownButtonWidth(s->FButtonWidth);
    SetDropDownButtonHint(s->FButtonHint);
    SetEditorEnabled(s->FEditorEnabled);
    // The glyph and caption are copied only when both controls have a button.
    if (FButton && s->FButton) {
        FButton->SetGlyph(s->FButton->Glyph());
        FButton->SetButtonCaption(s->FButton->ButtonCaption());
    }
    SetEtched(s->FEtched);
    SetImages(s->FImages);
    FSelectionColorStyle = s->FSelectionColorStyle;
    FSelectionColor = s->FSelectionColor;
    FSelectionColorTo = s->FSelectionColorTo;
}

void TExCustomDropDown::DrawGradientBackground(TCanvas& Canvas, TColor FromColor, TColor ToColor, int Steps,
                                               const TRect& R, bool Vertical)
{
    // DrawGradient takes a horizontal flag, so the vertical choice is inverted when passed on.
    DrawGradient(Canvas, FromColor, ToColor, Steps, R, !Vertical);
}

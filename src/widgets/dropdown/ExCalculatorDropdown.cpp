// The calculator picker: the key pad in the pop-up, typed keys, the
// immediate-execution arithmetic, the memory and the key colours.

#include "widgets/dropdown/ExCalculatorDropdown.h"

#include "widgets/dropdown/DropDownForm.h"

#include "platform/services/CharClass.h"
#include "platform/Input.h"
#include "platform/services/SysUtils.h"
#include "platform/services/TextFile.h"

#include <cmath>

namespace {
// The text shown after a division by zero, the square root of a negative number or the reciprocal
// of zero; ZeroIfEmptyOrError and FormKeyDown compare against it to turn it back into "0".
constexpr const char* ErrorText = "Error";
// Decimal digits after this many are ignored (the divisor would pass the
// range of exact doubles and, at 19, of 64 bits).
constexpr std::int64_t LastDecimalDivisor = 1000000000000000; // 10^15

// Going through unsigned char keeps a separator byte above 127 from sign-extending into a huge
// char32_t.
char32_t DecimalSeparator() { return static_cast<unsigned char>(FormatSettings().DecimalSeparator); }
char32_t ThousandSeparator() { return static_cast<unsigned char>(FormatSettings().ThousandSeparator); }
bool HasChar(const std::string& S, char32_t C) { return S.find(static_cast<char>(C)) != std::string::npos; }
} // namespace

TExCalculatorDropdown::TExCalculatorDropdown(TWinControl* parent)
    : TExCustomDropDown(parent), FCalcButtonAppearance(std::make_unique<TButtonAppearance>())
{
    // The base's construction set its own style only: now the keys' too.
    SetComponentStyle(GetComponentStyle());
    SetDropDownColor(clWhite);
    SetDropDownWidth(230);
    DropDownHeader().SetVisible(false);
    DropDownFooter().SetVisible(false);
    SetEditType(etFloat);
    FPrevop = opNone;
    SetPrecision(2);
    FDecim = 0;
    FCalcClosed = true;
    FMVal = 0;
    CreateDropDownForm();
}

// The key-pad handlers capture this. The panel's owner is the pop-up form, which the base part
// tears down after this body has run, so the handlers are cleared before that.
TExCalculatorDropdown::~TExCalculatorDropdown()
{
    if (FExButtonPanel) {
        FExButtonPanel->OnButtonClick = nullptr;
        FExButtonPanel->OnSysKeyPress = nullptr;
    }
}

void TExCalculatorDropdown::CreateDropDownForm()
{
    TExCustomDropDown::CreateDropDownForm();
    TDropDownForm* form = DropDownForm();
    // Without a form or a key appearance there is nothing to host or colour a key pad, so only the
    // base's form is created.
    if (!form || !FCalcButtonAppearance) return;
    // The panel is created once. Later calls reuse it and only hand it to SetControl again and
    // rebind both handlers.
    if (!FExButtonPanel) {
        FExButtonPanel = new TCustomButtonPanel(form);
        FExButtonPanel->SetExDropDown(this);
        FExButtonPanel->SetHeight(150);
        FExButtonPanel->CreateDefaultKeys();
    }
    SetControl(FExButtonPanel);
    FExButtonPanel->OnButtonClick = [this](TControl*, int Index) { PanelKeyClick(Index); };
    // Alt+& closes the open calculator cancelled, as Escape does.
    FExButtonPanel->OnSysKeyPress = [this](TControl*, char32_t& Key) {
        if (Key != '&') return;
        BeforeCalcKey();
        DoHideDropDown(true);
        // Setting Key to 0 consumes the character so the panel does nothing more with it.
        Key = 0;
    };
}

void TExCalculatorDropdown::BeforeDropDown()
{
    TExCustomDropDown::BeforeDropDown();
    if (DropDownForm()) DropDownForm()->SetCancelOnDeActivate(false);
    if (FExButtonPanel) {
        // The key appearance is copied on every opening, so changes made through
        // CalcButtonAppearance or SetComponentStyle show the next time the pad opens.
        FExButtonPanel->ButtonAppearance().Assign(FCalcButtonAppearance.get());
        FExButtonPanel->SetColor(DropDownColor());
        FExButtonPanel->LayoutKeys();
    }
    // FNewval makes the first digit replace the shown value rather than extend it, and FDecim 0
    // starts entry in the integer part.
    FNewval = true;
    FDecim = 0;
    FCalcClosed = false;
}

void TExCalculatorDropdown::SetComponentStyle(TNUVStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    if (!FCalcButtonAppearance) return;
    const TExButtonAppearance& b = ButtonAppearance();
    TButtonAppearance& k = *FCalcButtonAppearance;
    // The checked border and checked colours are taken from the disabled and hot colours of the
    // edit's button appearance, not from any checked colours of their own.
    k.SetBorderColorChecked(b.BorderColorDisabled());
    k.SetBorderColor(b.BorderColor());
    k.SetBorderColorHot(b.BorderColorHot());
    k.SetBorderColorDown(b.BorderColorDown());
    k.SetColor(b.Color());
    k.SetColorTo(b.ColorTo());
    k.SetColorDown(b.ColorDown());
    k.SetColorDownTo(b.ColorDownTo());
    k.SetColorChecked(b.ColorDisabledTo());
    k.SetColorCheckedTo(b.ColorHotTo());
    k.SetColorDisabled(b.ColorDisabled());
    k.SetColorDisabledTo(b.ColorDisabledTo());
    k.SetColorHot(b.ColorHot());
    k.SetColorHotTo(b.ColorHotTo());
    // Only the three Office 2010 styles use the hot colour for both glows. Every other style uses
    // a fixed colour for the pressed glow and ColorDownTo for the hot glow.
    const bool office2010 = AStyle == tsOffice2010Blue || AStyle == tsOffice2010Silver || AStyle == tsOffice2010Black;
    k.SetGlowColorDown(office2010 ? b.ColorHot() : 0xD5C244);
    k.SetGlowColorHot(office2010 ? b.ColorHot() : b.ColorDownTo());
}

// --- value -------------------------------------------------------------------------------

double TExCalculatorDropdown::Number() const { return TextToFloat(Text()); }

void TExCalculatorDropdown::ZeroIfEmptyOrError()
{
    const std::string v = Text();
    if (v.empty() || v == ErrorText) SetText("0");
}

// This has a side effect: an empty text is written back as "0" before it is read.
double TExCalculatorDropdown::Value()
{
    if (Text().empty()) SetText("0");
    return Number();
}

void TExCalculatorDropdown::SetValue(double Value) { SetText(Format("%g", {Value})); }

void TExCalculatorDropdown::SetShowThousandSeparator(bool Value)
{
    if (FShowThousandSeparator == Value) return;
    FShowThousandSeparator = Value;
    // The number is read before the edit type changes and written back afterwards, so it survives
    // being reformatted with or without separators.
    const double v = GetFloatValue();
    SetEditType(Value ? etMoney : etFloat);
    SetFloatValue(v);
}

bool TExCalculatorDropdown::AtMaxLength() const
{
    // A MaxLength of 0 or less means there is no limit. The length is counted in UTF-16 units of
    // the value.
    return MaxLength() > 0 && static_cast<int>(Value16().size()) == MaxLength();
}

bool TExCalculatorDropdown::PopUpShown() const
{
    // FCalcClosed is only cleared in BeforeDropDown, so this stays false until the pop-up has been
    // opened at least once.
    return !FCalcClosed && DropDownForm() && DropDownForm()->Visible();
}

// --- arithmetic --------------------------------------------------------------------------

void TExCalculatorDropdown::ApplyPendingOperation()
{
    ZeroIfEmptyOrError();
    const double x = Number();
    // For example, with 2 + 3 * 4 =: the "+" finds opNone and stores 2, the "*" applies the
    // pending add (5 is shown), and "=" applies the multiply, giving 20.
    switch (FPrevop) {
    case opAdd: FPrevval = FPrevval + x; break;
    case opMultiply: FPrevval = x * FPrevval; break;
    case opSubtract: FPrevval = FPrevval - x; break;
    case opDivide:
        // The return skips SetFloatValue and leaves FNewval as it was, so "Error" stays in the
        // edit with an accumulator of 0.
        if (x == 0) {
            FPrevval = 0;
            SetText(ErrorText);
            return;
        }
        FPrevval = FPrevval / x;
        break;
    default: FPrevval = x; break;
    }
    // An overflow (or a result that is no number) clears the accumulator.
    if (!std::isfinite(FPrevval)) FPrevval = 0;
    SetFloatValue(FPrevval);
    // With FNewval set, the next digit starts a new number instead of extending the result.
    FNewval = true;
}

void TExCalculatorDropdown::Operator(int Op)
{
    ApplyPendingOperation();
    // The new operator only takes effect on the next operator or "=", because the pending one has
    // already been applied.
    FPrevop = Op;
}

void TExCalculatorDropdown::CalcResult()
{
    ApplyPendingOperation();
    if (Text().empty()) SetText("0");
    // Resetting to opNone makes the next operator store the shown result instead of combining with
    // it. After "Error" the accumulator keeps the 0 set by the divide case.
    FPrevop = opNone;
    if (Text() != ErrorText) FPrevval = Number();
}

void TExCalculatorDropdown::ApplyPercent()
{
    ZeroIfEmptyOrError();
    const double x = Number();
    // The result is a percentage of the accumulator, and the pending operation stays. For example,
    // 200 + 15 % shows 30, and "=" then gives 230.
    SetText(Format("%g", {FPrevval * x / 100}));
}

void TExCalculatorDropdown::ClearAll()
{
    // ClearAll leaves the memory and FDecim as they are.
    SetText("0");
    FPrevval = 0;
    FPrevop = opNone;
}

// The digit after the shown number: in its integer part, or as the next
// decimal. The digit extends the number's magnitude, so a negative number
// grows negative.
void TExCalculatorDropdown::AppendDigit(int Digit)
{
    const double v = GetFloatValue();
    // A shown 0 with no decimal started, or a value still waiting to be replaced, is overwritten
    // by the digit.
    if ((v == 0 && FDecim == 0) || FNewval) {
        SetText(IntToStr(Digit));
        FNewval = false;
        return;
    }
    // signbit also catches -0, so typing after a sign change of 0 keeps the minus.
    const double sign = std::signbit(v) ? -1.0 : 1.0;
    const double m = std::fabs(v);
    if (FDecim == 0) {
        SetFloatValue(sign * (m * 10 + Digit));
    } else if (FDecim <= LastDecimalDivisor) {
        SetFloatValue(sign * (m + static_cast<double>(Digit) / static_cast<double>(FDecim)));
        FDecim *= 10;
    }
}

void TExCalculatorDropdown::PanelKeyClick(int Index)
{
    if (!FExButtonPanel || Index < 0 || Index >= FExButtonPanel->Buttons().Count()) return;
    BeforeCalcKey();
    const int tag = FExButtonPanel->Buttons().Items(Index)->Tag();
    // Operators, sign change, clear, equals and percent end any decimal entry, so later digits go
    // back to the integer part.
    if ((tag >= 10 && tag <= 14) || (tag >= 16 && tag <= 18)) FDecim = 0;
    // Digits, the sign change and the decimal key are refused once the edit is full. Operators and
    // the other keys still run.
    if (((tag >= 0 && tag <= 9) || tag == 14 || tag == 15) && AtMaxLength()) return;
    if (tag >= 0 && tag <= 9) {
        AppendDigit(tag);
    } else {
        switch (tag) {
        case 10: Operator(opAdd); break;
        case 11: Operator(opSubtract); break;
        case 12: Operator(opMultiply); break;
        case 13: Operator(opDivide); break;
        case 14: {
            const std::string v = Text();
            // If the text contains a minus anywhere, its first character is dropped. Otherwise a
            // minus is put in front.
            SetText(HasChar(v, '-') ? v.substr(1) : "-" + v);
            break;
        }
        case 15:
            if (!HasChar(Text(), DecimalSeparator())) SetText(Text() + static_cast<char>(DecimalSeparator()));
            FDecim = 10;
            // After an operator, the separator just appended is replaced by "0". Because FDecim is
            // 10, the next digit then gives 0.d, for example 0.5.
            if (FNewval) SetText("0");
            FNewval = false;
            break;
        case 16:
        case 30:
        case 32: ClearAll(); break;
        case 17: CalcResult(); break;
        case 18: ApplyPercent(); break;
        case 31:
            // Back works only when no operation is pending. It drops the last character of the
            // formatted value, so 125 becomes "12".
            if (FPrevop == opNone) {
                std::string s = FloatToStr(GetFloatValue());
                if (!s.empty()) s.pop_back();
                SetText(s);
            }
            break;
        // Tag 33 empties the memory, 34 shows it, 35 stores the shown number and 36 adds the shown
        // number to it.
        case 33: FMVal = 0; break;
        case 34: SetFloatValue(FMVal); break;
        case 35: FMVal = Number(); break;
        case 36: FMVal = FMVal + Number(); break;
        case 37: {
            const double v = GetFloatValue();
            if (v >= 0)
                SetFloatValue(std::sqrt(v));
            else
                SetText(ErrorText);
            break;
        }
        case 38: {
            const double v = GetFloatValue();
            if (v != 0)
                SetFloatValue(1 / v);
            else
                SetText(ErrorText);
            break;
        }
        default: break;
        }
    }
    // Every click that passed the checks above marks the edit modified, even when its tag does
    // nothing.
    SetModified(true);
}

// --- keys --------------------------------------------------------------------------------

void TExCalculatorDropdown::ValueAfterFirstChar(const std::string& V)
{
    SetText(V);
    // The caret goes just after the prefix and the single character that was written.
    SetSelStart(PrefixLength() + 1);
    SetSelLength(0);
}

bool TExCalculatorDropdown::DoKeyPress(char32_t& Key)
{
    // 1: the operators of the closed calculator.
    if (!PopUpShown()) {
        // These cases do not return. The key still goes through the filter below, so "-" both
        // starts a subtraction and is passed on to the edit.
        switch (Key) {
        case 13:
        case '=': CalcResult(); break;
        case '%': ApplyPercent(); break;
        case '*': Operator(opMultiply); break;
        case '+': Operator(opAdd); break;
        case '-': Operator(opSubtract); break;
        case '/': Operator(opDivide); break;
        case 'C':
        case 'c':
            SetText("0");
            FNewval = true;
            FPrevop = opNone;
            break;
        default: break;
        }
    }
    // 2
    const char32_t dec = DecimalSeparator();
    const bool number = IsNumberChar(Key);
    // Returning true without calling the base keeps every other character out of the edit.
    if (!(number || Key == dec || Key == 8 || Key == '-')) return true;
    const std::string v = Text();
    // 3: a number replaces 0 and the result of an operation.
    if ((v == "0" || FNewval) && number) {
        std::string s;
        AppendUtf8(s, Key);
        ValueAfterFirstChar(s);
        FNewval = false;
        return true;
    }
    // 4
    if (Value16().size() == 1 && Key == 8) {
        ValueAfterFirstChar("0");
        return true;
    }
    // 5
    if (Key == ThousandSeparator() || (Key == dec && HasChar(v, dec))) return true;
    return TExCustomDropDown::DoKeyPress(Key);
}

bool TExCalculatorDropdown::DoKeyDown(int& Key, TShiftState Shift)
{
    // The key is saved first because the base may change or clear it. Delete can leave an empty
    // text, which then becomes "0".
    const int key = Key;
    const bool taken = TExCustomDropDown::DoKeyDown(Key, Shift);
    if (key == VK_DELETE) ZeroIfEmptyOrError();
    return taken;
}

void TExCalculatorDropdown::FormKeyPress(char32_t& Key)
{
    TExCustomDropDown::FormKeyPress(Key);
    CalcKeyPress(Key);
}

void TExCalculatorDropdown::CalcKeyPress(char32_t Key)
{
    BeforeCalcKey();
    const char32_t dec = DecimalSeparator();
    // A decimal separator typed in the open pop-up is appended only when the text has none yet.
    if (Key == dec && !HasChar(Text(), dec)) SetText(Text() + static_cast<char>(dec));
    if (IsNumberChar(Key) && AtMaxLength()) return;
    switch (Key) {
    case 13:
        CalcResult();
        // Enter closes the pop-up with the result kept (false), while Escape below closes it
        // cancelled (true).
        DoHideDropDown(false);
        break;
    case 27: DoHideDropDown(true); break;
    case '%': ApplyPercent(); break;
    case '*': Operator(opMultiply); break;
    case '+': Operator(opAdd); break;
    case '-': Operator(opSubtract); break;
    case '/': Operator(opDivide); break;
    case '=': CalcResult(); break;
    case 'C':
    case 'c':
        ClearAll();
        FNewval = true;
        break;
    default:
        if (Key >= '0' && Key <= '9' && (Text() == "0" || FNewval)) FNewval = false;
        break;
    }
}

void TExCalculatorDropdown::FormKeyDown(int& Key, TShiftState Shift)
{
    const int key = Key;
    TExCustomDropDown::FormKeyDown(Key, Shift);
    // Tab and F4 close the pop-up without cancelling it. Backspace removes the last UTF-16 unit,
    // and an empty result or "Error" becomes "0".
    if (key == VK_TAB || key == VK_F4) DoHideDropDown(false);
    if (key == VK_BACK) {
        WideString v = Value16();
        if (!v.empty()) v.pop_back();
        const std::string s = WideToUtf8(v);
        SetText(s.empty() || s == ErrorText ? "0" : s);
    }
}

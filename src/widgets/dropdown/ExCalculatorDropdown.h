#pragma once
// The calculator picker: a drop-down edit of a floating-point value whose
// pop-up is a pocket calculator (the key pad plus typed keys). It computes
// with immediate execution: every operator first applies the operation
// still pending to the accumulator and the number shown, so 2 + 3 * 4 =
// gives 20. It has a one-value memory (MC, MR, MS, M+), percent, square
// root, reciprocal, sign change, Back and the clear keys, and shows "Error"
// for a division by zero, the square root of a negative number and the
// reciprocal of zero; "Error" and any other text that is no number read
// as 0. The shown number has Precision decimals (2 by default).

#include "widgets/dropdown/CalculatorPanel.h"
#include "widgets/dropdown/ExDropDown.h"

#include <cstdint>
#include <memory>

class TExCalculatorDropdown : public TExCustomDropDown {
public:
    explicit TExCalculatorDropdown(TWinControl* parent);
    ~TExCalculatorDropdown() override;
    const char* ClassName() const override { return "TExCalculatorDropdown"; }

    // The value (thousand separators removed; 0 when it is no number); an
    // empty value first becomes 0.
    double Value();
    // Written as "%g" through the Text setter (which applies Precision).
    void SetValue(double Value);
    // The equals operation (the grid's editor runs it on Enter).
    void CalcResult();
    TButtonAppearance& CalcButtonAppearance() { return *FCalcButtonAppearance; }
    void SetCalcButtonAppearance(const TButtonAppearance& Value) { FCalcButtonAppearance->Assign(&Value); }
    // The value with thousand separators (edit type etMoney) or without
    // (etFloat).
    bool ShowThousandSeparator() const { return FShowThousandSeparator; }
    void SetShowThousandSeparator(bool Value);
    TCustomButtonPanel* ButtonPanel() const { return FExButtonPanel; }
    // The memory and the accumulator.
    double Memory() const { return FMVal; }
    double Accumulator() const { return FPrevval; }

    // The drop-down base's operations.
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void FormKeyPress(char32_t& Key) override;
    void FormKeyDown(int& Key, TShiftState Shift) override;
    // The base's style, then the key colours from its button appearance.
    void SetComponentStyle(TNUVStyle AStyle) override;

protected:
    // Run at the start of every key-pad click and every key typed in the
    // open pop-up.
    virtual void BeforeCalcKey() {}
    // Every character typed into the edit (also those the pop-up passes
    // on): the operators while the pop-up is closed, then only numbers,
    // the decimal separator, Backspace and "-" reach the edit.
    bool DoKeyPress(char32_t& Key) override;
    bool DoKeyDown(int& Key, TShiftState Shift) override;

private:
    enum : int { opNone = -1, opAdd = 0, opMultiply = 1, opSubtract = 2, opDivide = 3 };
    void PanelKeyClick(int Index);
    void CalcKeyPress(char32_t Key);
    void ApplyPendingOperation();
    void Operator(int Op);
    void ApplyPercent();
    void ClearAll();
    void AppendDigit(int Digit);
    // The value read as a number: "Error", an empty value and any other
    // text that is no number are 0.
    double Number() const;
    // An empty value or "Error" becomes "0".
    void ZeroIfEmptyOrError();
    bool AtMaxLength() const;
    bool PopUpShown() const;
    void ValueAfterFirstChar(const std::string& V);

    TCustomButtonPanel* FExButtonPanel = nullptr;
    // 0: a digit extends the integer part; 10, 100, ...: the divisor of
    // the next decimal digit (digits after the 15th decimal are ignored).
    std::int64_t FDecim = 0;
    bool FNewval = false;
    double FPrevval = 0;
    int FPrevop = opNone;
    bool FCalcClosed = true;
    std::unique_ptr<TButtonAppearance> FCalcButtonAppearance;
    double FMVal = 0;
    bool FShowThousandSeparator = false;
};

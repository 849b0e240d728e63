// The calculator picker as a person drives it: keys of the open key pad
// pressed with the mouse, keys typed with the pop-up open and closed, the
// memory, "Error", the length limit, the thousand separators and the key
// colours of the styles.

#include "PickerForm.h"

#include "support/FormatGuard.h"

#include "widgets/dropdown/ExCalculatorDropdown.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// Key indexes of the standard pad by caption.
const std::map<std::string, int> KeyIndex = {
    {"ON", 0},   {"Back", 1}, {"CE", 2},  {"C", 3},   {"MC", 4},  {"MR", 5},   {"MS", 6},    {"M+", 7},
    {"0", 8},    {"1", 9},    {"4", 10},  {"7", 11},  {"8", 12},  {"5", 13},   {"2", 14},    {"+/-", 15},
    {".", 16},   {"3", 17},   {"6", 18},  {"9", 19},  {"/", 20},  {"*", 21},   {"-", 22},    {"+", 23},
    {"=", 24},   {"1/x", 25}, {"%", 26},  {"sqrt", 27},
};

// "." decimal and "," thousand separators from before the picker is made.
struct DotDecimals {
};

// Bases are constructed in the order listed. The picker, Open and the mouse helpers are reached
// through the PickerForm base. Press is the only added member, and it drives the pad with real
// mouse clicks.
struct CalcForm : DotDecimals, PickerForm<TExCalculatorDropdown> {
    // Presses and releases the keys named in Keys (separated by spaces) on
    // the open key pad.
    void Press(const std::string& Keys)
    {
        // Open runs before every batch of keys, so ButtonPanel has a pad to hit. Tests such as
        // ErrorAndTheAccumulator call Press several times on one form, and the accumulator and
        // memory carry over between calls.
        Open();
        TCustomButtonPanel& pad = *picker->ButtonPanel();
        std::istringstream in(Keys);
        std::string name;
        // operator>> splits only on whitespace. "1 0" becomes the two keys "1" and "0", while
        // captions like "+/-", "1/x" and "sqrt" stay single tokens.
        while (in >> name) {
            const auto it = KeyIndex.find(name);
            // ASSERT in a void function returns from Press. An unknown caption is reported by
            // name, and the keys after it are not pressed.
            ASSERT_NE(it, KeyIndex.end()) << name;
            const TRect r = pad.Buttons().Items(it->second)->KeyRect();
            // Clicks at the key's centre by integer division. For example, Left 10 and Right 41
            // give x 25.
            const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
            // A down and an up at the same point form one click. A down alone would leave the key
            // pressed.
            SendMouseDown(pad, x, y);
            SendMouseUp(pad, x, y);
        }
    }
};

} // namespace

// Each case gets a fresh form, so memory and accumulator start empty. The table shows the pad
// works left to right without precedence: "2 + 3 * 4 =" is (2+3)*4 = 20. "%" takes a percentage of
// the first operand: 10 % of 50 is 5, and "=" then adds it to give 55.
TEST(ExCalculatorDropdown, KeyPadSequences)
{
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"2 + 3 * 4 =", "20.00"},
        {"7 / 0 =", "Error"},
        {"7 / 0 = 5", "5.00"},
        {"5 0 + 1 0 %", "5.00"},
        {"5 0 + 1 0 % =", "55.00"},
        {"9 sqrt", "3.00"},
        {"9 sqrt +/-", "-3.00"},
        {"9 sqrt +/- sqrt", "Error"},
        {"4 MS C MR", "4.00"},
        {"4 MS C MR M+ MR", "8.00"},
        {"0 1/x", "Error"},
        {"4 1/x", "0.25"},
        {"1 2 3 Back", "12.00"},
        {"1 2 + 3 Back", "3.00"},
        {"1 . 5 + 1 =", "2.50"},
        {"2 +/- 3", "-23.00"},
        {"5 +/- . 2 5", "-5.25"},
        {"8 - 3 CE", "0.00"},
        {"6 * 7 = ON 2 =", "2.00"},
        {"9 9 9 / 3 =", "333.00"},
    };
    for (const auto& c : cases) {
        // Failures inside the loop are labelled with the key sequence that caused them.
        SCOPED_TRACE(c.keys);
        CalcForm f;
        f.Press(c.keys);
        EXPECT_EQ(f.picker->Text(), c.shown);
    }
}

// After "Error" the accumulator is 0. "4 MS M+" stores 4 and then adds the shown 4 to memory,
// giving 8. MC sets memory back to 0.
TEST(ExCalculatorDropdown, ErrorAndTheAccumulator)
{
    CalcForm f;
    f.Press("7 / 0 =");
    EXPECT_EQ(f.picker->Text(), "Error");
    EXPECT_EQ(f.picker->Accumulator(), 0);
    f.Press("+ 2 =");
    EXPECT_EQ(f.picker->Text(), "2.00") << "Error reads as 0";
    f.Press("4 MS M+");
    EXPECT_EQ(f.picker->Memory(), 8);
    f.Press("MC");
    EXPECT_EQ(f.picker->Memory(), 0);
}

// "1234.00" already has the seven characters MaxLength allows, so the digit, "+/-" and "." are all
// refused. "+ =" adds the shown value to itself: 1234 + 1234 = 2468.
TEST(ExCalculatorDropdown, MaxLengthStopsDigitsSignAndDecimalOnly)
{
    CalcForm f;
    f.picker->SetMaxLength(7);
    f.picker->SetValue(1234);
    ASSERT_EQ(f.picker->Text(), "1234.00");
    f.Open();
    f.Press("5 +/- .");
    EXPECT_EQ(f.picker->Text(), "1234.00");
    f.Press("+ =");
    EXPECT_EQ(f.picker->Text(), "2468.00") << "the operators still work";
}

// The divisor of the next decimal digit was a 32-bit integer multiplied by
// 10 for every digit: it overflowed after the ninth. Digits after the 15th
// decimal are ignored.
TEST(ExCalculatorDropdown, ManyDecimalDigits)
{
    // With precision 2 the value is expected rounded to 1.33. With 15 it keeps fifteen threes. The
    // 20 presses go past both limits.
    for (const int precision : {2, 15}) {
        SCOPED_TRACE(precision);
        CalcForm f;
        f.picker->SetPrecision(precision);
        f.Press("1 .");
        for (int i = 0; i < 20; ++i) f.Press("3");
        EXPECT_NEAR(f.picker->Value(), precision == 2 ? 1.33 : 1.333333333333333, 1e-14);
        f.Press("+ 1 =");
        EXPECT_NEAR(f.picker->Value(), precision == 2 ? 2.33 : 2.333333333333333, 1e-14);
    }
}

// With the pop-up closed, keys go to the form. SelectAll first makes the typed digit replace the
// shown "0.00" instead of adding to it. Return evaluates 5+3 without opening the pop-up.
TEST(ExCalculatorDropdown, TypedWithThePopUpClosed)
{
    CalcForm f;
    f.picker->SelectAll();
    TypeKeys(f.form, "5+3");
    PressKey(f.form, VK_RETURN);
    EXPECT_EQ(f.picker->Text(), "8.00");
    EXPECT_FALSE(f.picker->DroppedDown());

    f.picker->SelectAll();
    TypeKeys(f.form, "9*2=");
    EXPECT_EQ(f.picker->Text(), "18.00");
    // "c" clears the shown value to 0. A letter with no calculator meaning, such as "x", leaves it
    // unchanged.
    TypeKeys(f.form, "c");
    EXPECT_EQ(f.picker->Text(), "0.00");
    TypeKeys(f.form, "x");
    EXPECT_EQ(f.picker->Text(), "0.00") << "letters are no input";
}

// An operator shows the running result: "12+3*" shows 15, and "2=" then gives 15*2 = 30. Return
// evaluates 7-2 and closes. Backspace drops the last digit, and Escape closes.
TEST(ExCalculatorDropdown, TypedWithThePopUpOpen)
{
    CalcForm f;
    f.Open();
    TypeKeys(f.Popup(), "12+3*");
    EXPECT_TRUE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->Text(), "15.00");
    TypeKeys(f.Popup(), "2=");
    EXPECT_EQ(f.picker->Text(), "30.00");
    TypeKeys(f.Popup(), "7-2");
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->Text(), "5.00");

    f.Open();
    TypeKeys(f.Popup(), "123");
    EXPECT_EQ(f.picker->Text(), "123.00");
    PressKey(f.Popup(), VK_BACK);
    EXPECT_EQ(f.picker->Text(), "12.00");
    TypeKeys(f.Popup(), "c");
    EXPECT_EQ(f.picker->Text(), "0.00");
    EXPECT_EQ(f.picker->Accumulator(), 0);
    PressKey(f.Popup(), VK_ESCAPE);
    EXPECT_FALSE(f.picker->DroppedDown());
}

TEST(ExCalculatorDropdown, OpenPopUpShowsTheKeyPad)
{
    CalcForm f;
    f.Open();
    EXPECT_EQ(f.Popup().Width(), 230);
    EXPECT_GE(f.PopupColours(), 3u) << "key faces and captions on the white pad";
    EXPECT_TRUE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ButtonPanel()->Color(), clWhite);
}

// The separator is for display only. Memory and Value keep 1234.5, and turning the option off
// reformats the same value. Empty text reads as 0 and is shown as "0.00".
TEST(ExCalculatorDropdown, ThousandSeparatorsAndValue)
{
    CalcForm f;
    f.picker->SetShowThousandSeparator(true);
    f.picker->SetValue(1234.5);
    EXPECT_EQ(f.picker->Text(), "1,234.50");
    f.Press("MS C MR");
    EXPECT_EQ(f.picker->Memory(), 1234.5);
    EXPECT_EQ(f.picker->Text(), "1,234.50");
    EXPECT_EQ(f.picker->Value(), 1234.5);
    f.picker->SetShowThousandSeparator(false);
    EXPECT_EQ(f.picker->Text(), "1234.50");

    f.picker->SetTextDirect("");
    EXPECT_EQ(f.picker->Value(), 0);
    EXPECT_EQ(f.picker->Text(), "0.00");
}

// Text that is no number, such as "-" or "abc", must not throw when an operator or "%" reads it.
// It counts as 0.
TEST(ExCalculatorDropdown, AValueThatIsNoNumberReadsAsZero)
{
    CalcForm f;
    f.picker->SetTextDirect("-");
    EXPECT_NO_THROW(TypeKeys(f.form, "+"));
    EXPECT_EQ(f.picker->Accumulator(), 0);
    f.picker->SetTextDirect("abc");
    EXPECT_NO_THROW(f.Press("%"));
    EXPECT_EQ(f.picker->Text(), "0.00");
    EXPECT_EQ(f.picker->Value(), 0);
}

// k and b are bound once and read again after later style changes and after Open. The test
// therefore relies on these accessors returning the picker's own appearance objects.
// Office2010Blue maps each key colour from a button colour, and switching back to Luna restores
// the Luna glow.
TEST(ExCalculatorDropdown, StyleSetsTheKeyColours)
{
    CalcForm f;
    TExCalculatorDropdown& p = *f.picker;
    EXPECT_EQ(p.CalcButtonAppearance().GlowColorDown(), TColor(0xD5C244)) << "tsOffice2007Luna from the start";
    EXPECT_EQ(p.CalcButtonAppearance().GlowColorHot(), p.ButtonAppearance().ColorDownTo());
    p.SetComponentStyle(tsOffice2010Blue);
    const TButtonAppearance& k = p.CalcButtonAppearance();
    const TExButtonAppearance& b = p.ButtonAppearance();
    EXPECT_EQ(k.GlowColorDown(), b.ColorHot());
    EXPECT_EQ(k.GlowColorHot(), b.ColorHot());
    EXPECT_EQ(k.Color(), b.Color());
    EXPECT_EQ(k.ColorChecked(), b.ColorDisabledTo());
    EXPECT_EQ(k.ColorCheckedTo(), b.ColorHotTo());
    EXPECT_EQ(k.BorderColorChecked(), b.BorderColorDisabled());
    p.SetComponentStyle(tsOffice2007Luna);
    EXPECT_EQ(k.GlowColorDown(), TColor(0xD5C244));
    // The open pad takes the key colours.
    f.Open();
    EXPECT_EQ(p.ButtonPanel()->ButtonAppearance().ColorHot(), k.ColorHot());
}

// Alt+& typed in the open calculator closes it cancelled, as Escape does
// (the value of the last SetText comes back). Without Alt, "&" is no key of
// the calculator, nor is any other character typed with Alt.
TEST(ExCalculatorDropdown, AltAmpersandClosesTheOpenCalculatorCancelled)
{
    // Holds one cancelled flag per OnDropUp call, across both runs.
    std::vector<bool> closes;  // cancelled or not, per closing
    // Each run builds a fresh picker at "4", opens it and types "12+". It checks that Shift+7 "&"
    // and Alt+5 neither close the pad nor change the shown 12.00. It then presses the given key
    // and returns the text left afterwards.
    auto run = [&](int vk, TShiftState shift, const std::string& text, bool& open) {
        CalcForm f;
        f.picker->OnDropUp = [&](TControl*, bool cancelled) { closes.push_back(cancelled); };
        f.picker->SetText("4");
        f.Open();
        TypeKeys(f.Popup(), "12+");
        PressKey(f.Popup(), '7', {ssShift}, "&");
        EXPECT_TRUE(f.picker->DroppedDown());
        PressKey(f.Popup(), '5', {ssAlt}, "5");
        EXPECT_TRUE(f.picker->DroppedDown());
        EXPECT_EQ(f.picker->Text(), "12.00");
        PressKey(f.Popup(), vk, shift, text);
        open = f.picker->DroppedDown();
        return f.picker->Text();
    };
    bool escOpen = true, altOpen = true;
    const std::string escaped = run(VK_ESCAPE, {}, "", escOpen);
    const std::string altAmp = run('7', {ssShift, ssAlt}, "&", altOpen);
    EXPECT_FALSE(escOpen);
    EXPECT_FALSE(altOpen);
    EXPECT_EQ(altAmp, escaped);
    // Exactly two closes, both cancelled. The ignored "&" and Alt+5 produced no close of their
    // own.
    EXPECT_EQ(closes, (std::vector<bool>{true, true}));
}

// The drop-down edit's keys as a person types them: the character filter
// of every edit type, the caret kept between Prefix and Suffix, the change
// notifications, the keys that open and close the pop-up and the dialog's
// Enter and Escape.

#include "DropDownLocale.h"
#include "PickerForm.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "widgets/LbButton.h"
#include "widgets/dropdown/DropDownForm.h"
#include "widgets/dropdown/ExDropDown.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A picker control that takes the focus in the pop-up.
class PickerStandIn : public TCustomControl {
public:
    explicit PickerStandIn(TWinControl* parent) : TCustomControl(parent) {}
    const char* ClassName() const override { return "PickerStandIn"; }
};

class DropDownKeys : public DropDownLocaleTest {};
// Each TEST_P on this fixture runs once with '.' and once with ',' as the parameter.
INSTANTIATE_TEST_SUITE_P(Separators, DropDownKeys, ::testing::Values('.', ','));

} // namespace

TEST_P(DropDownKeys, TypingTable)
{
    const std::string dec = L(".");
    // start and caret set up the edit through f.Start, keys are typed one by one, then value and,
    // when caretAfter is not -1, the caret are checked.
    struct Case {
        const char* name;
        TDropDownEditType type;
        std::function<void(TExCustomDropDown&)> setup;
        std::string start;
        int caret;
        std::string keys;
        std::string value;
        int caretAfter; // -1: not looked at
    } cases[] = {
        {"signed minus", etNumeric, [](TExCustomDropDown& e) { e.SetSigned(true); }, "123", 1, "-", "-123", 2},
        {"signed minus again", etNumeric, [](TExCustomDropDown& e) { e.SetSigned(true); }, "-123", 2, "-", "123", 1},
        {"unsigned", etNumeric, nullptr, "123", 1, "-a", "123", 1},
        {"decimals full at the end", etFloat, [](TExCustomDropDown& e) { e.SetPrecision(2); }, L("1.25"), 4, "7",
         L("1.25"), 4},
        {"digit overwrites a decimal", etFloat, [](TExCustomDropDown& e) { e.SetPrecision(2); }, L("1.25"), 2, "9",
         L("1.95"), 3},
        {"no decimals", etFloat, nullptr, "12", 2, dec, "12", 2},
        {"separator into an empty value", etFloat, [](TExCustomDropDown& e) { e.SetPrecision(2); }, "", 0, dec,
         "0" + dec, 2},
        {"money separators", etMoney, nullptr, "", 0, "1234", L("1,234"), 5},
        {"integer part full", etFloat,
         [](TExCustomDropDown& e) {
             e.SetPrecision(2);
             e.SetLengthLimit(3);
         },
         "123", 3, "4", "123", 3},
        {"decimal after a full integer part", etFloat,
         [](TExCustomDropDown& e) {
             e.SetPrecision(2);
             e.SetLengthLimit(3);
         },
         "123", 3, dec, "123" + dec, 4},
        {"range", etRange, nullptr, "", 0, "1-3;5", "1-3;5", 5},
        {"range separator after a separator", etRange, nullptr, "", 0, "1-;", "1-", 2},
        {"range separator first", etRange, nullptr, "", 0, ";", "", 0},
        {"hex", etHex, nullptr, "", 0, "ga", "a", 1},
        {"alphanumeric", etAlphaNumeric, nullptr, "", 0, "_b", "b", 1},
        {"valid characters", etValidChars, [](TExCustomDropDown& e) { e.SetValidChars("abc"); }, "", 0, "dab",
         "ab", 2},
        {"upper case", etUppercase, nullptr, "", 0, "a", "A", 1},
        {"lower case", etLowerCase, nullptr, "", 0, "A", "a", 1},
        {"mixed case", etMixedCase, nullptr, "", 0, "hello world", "Hello World", 11},
        {"string", etString, nullptr, "ab", 1, "x", "axb", 2},
    };
    // A fresh form for each case keeps one case's setup away from the next.
    for (const Case& c : cases) {
        EditForm f;
        f.edit->SetEditType(c.type);
        if (c.setup) c.setup(*f.edit);
        f.Start(c.start, c.caret);
        TypeKeys(f.form, c.keys);
        EXPECT_EQ(f.edit->Text(), c.value) << c.name;
        if (c.caretAfter >= 0) {
            EXPECT_EQ(f.edit->SelStart(), c.caretAfter) << c.name;
        }
    }
}

TEST(DropDownKeys, TheCaretStaysBetweenPrefixAndSuffix)
{
    EditForm f;
    TExCustomDropDown& e = *f.edit;
    e.SetPrefix("$");
    e.SetSuffix(" EUR");
    e.SetText("12");
    e.SetSelStart(2);
    // In "$12 EUR" the value takes positions 1 to 3: Home stops at 1 and Left cannot go below it;
    // End stops at 3 and Right cannot pass it.
    PressKey(f.form, VK_HOME);
    EXPECT_EQ(e.SelStart(), 1);
    PressKey(f.form, VK_LEFT);
    EXPECT_EQ(e.SelStart(), 1);
    PressKey(f.form, VK_END);
    EXPECT_EQ(e.SelStart(), 3);
    PressKey(f.form, VK_RIGHT);
    EXPECT_EQ(e.SelStart(), 3);
    // Delete at 3 and Backspace at 1 would reach into the suffix and prefix, so both leave the
    // text as it was.
    PressKey(f.form, VK_DELETE);
    EXPECT_EQ(e.EditTextAll(), "$12 EUR") << "Delete before the suffix";
    // Shift+Home from 3 selects back only to the prefix: start 1, length 2.
    PressKey(f.form, VK_HOME, {ssShift});
    EXPECT_EQ(e.SelStart(), 1);
    EXPECT_EQ(e.SelLength(), 2) << "Shift+Home selects the value";
    PressKey(f.form, VK_HOME);
    PressKey(f.form, VK_BACK);
    EXPECT_EQ(e.EditTextAll(), "$12 EUR") << "Backspace after the prefix";
    PressKey(f.form, VK_LEFT, {ssCtrl});
    EXPECT_EQ(e.SelStart(), 1) << "a word step stops at the value";

    // Clicks on the prefix and into the suffix.
    int onPrefix = -1, inSuffix = -1;
    // The scan finds the first x that maps to position 0, on the prefix, and the first that maps
    // to position 5, inside the suffix " EUR" (positions 3 to 7).
    for (int x = 0; x < e.Width(); ++x) {
        const int p = e.CharFromPos(x, 10);
        if (p == 0 && onPrefix < 0) onPrefix = x;
        if (p == 5 && inSuffix < 0) inSuffix = x;
    }
    ASSERT_GE(onPrefix, 0);
    ASSERT_GE(inSuffix, 0);
    SendMouseDown(e, onPrefix, 10);
    SendMouseUp(e, onPrefix, 10);
    // A click on the prefix selects the whole value; a click inside the suffix puts the caret at
    // the value's end, 3.
    EXPECT_EQ(e.SelStart(), 1);
    EXPECT_EQ(e.SelLength(), 2) << "the value is selected";
    SendMouseDown(e, inSuffix, 10);
    SendMouseUp(e, inSuffix, 10);
    EXPECT_EQ(e.SelStart(), 3);
    EXPECT_EQ(e.SelLength(), 0);
}

// A press inside the selection of the focused edit is held back: the
// selection stays while the button is held and the pointer moves; the
// release puts the caret where the button is let go. A press outside the
// selection is the field's own.
TEST(DropDownKeys, APressInsideTheSelectionIsHeldBack)
{
    EditForm f;
    TExCustomDropDown& e = *f.edit;
    e.SetText("abcdefgh");
    e.SelectAll();
    auto xOf = [&](int p) {
        for (int x = 0; x < e.Width(); ++x)
            if (e.CharFromPos(x, 10) == p) return x;
        return -1;
    };
    // xOf returns the first x that maps to the position, or -1 if none does, which the asserts
    // rule out before the clicks.
    const int x2 = xOf(2), x6 = xOf(6), x1 = xOf(1);
    ASSERT_GE(x2, 0);
    ASSERT_GE(x6, 0);
    SendMouseDown(e, x2, 10);
    EXPECT_EQ(e.SelStart(), 0);
    EXPECT_EQ(e.SelLength(), 8) << "the selection stays while the button is down";
    SendMouseMove(e, x6, 10, true);
    EXPECT_EQ(e.SelStart(), 0);
    EXPECT_EQ(e.SelLength(), 8) << "moving does not select";
    SendMouseUp(e, x6, 10);
    EXPECT_EQ(e.SelStart(), 6);
    EXPECT_EQ(e.SelLength(), 0);
    // Outside the selection: the press puts the caret at once.
    e.SetSelStart(4);
    e.SetSelLength(2);
    SendMouseDown(e, x1, 10);
    EXPECT_EQ(e.SelLength(), 0);
    EXPECT_EQ(e.SelStart(), 1);
    SendMouseUp(e, x1, 10);
}

// An edit that takes no text shows no caret while it has the focus (here
// without the focused-value box, which would cover it).
TEST(DropDownKeys, AnEditThatTakesNoTextShowsNoCaret)
{
    EditForm f;
    TExCustomDropDown& e = *f.edit;
    // The focused-value box is turned off first, since it would cover the area where a caret would
    // show.
    e.SetFocusDraw(false);
    e.SetEditorEnabled(false);
    e.SetText("");
    // The focus is moved away and back so the edit gets a fresh focus entry as an edit that takes
    // no text.
    f.next->SetFocus();
    e.SetFocus();
    ASSERT_TRUE(e.Focused());
    const TBitmap img = ControlImage(&e);
    int dark = 0;
    // The scan keeps 3 pixels inside each edge and leaves out the drop-down button's width on the
    // right; a pixel counts as dark when both its red and green are below 0x60.
    for (int y = 3; y < img.Height() - 3; ++y)
        for (int x = 3; x < img.Width() - e.DropDownButtonWidth() - 3; ++x)
            if (GetRValue(img.Pixel(x, y)) < 0x60 && GetGValue(img.Pixel(x, y)) < 0x60) ++dark;
    EXPECT_EQ(dark, 0) << "no caret";
    // Typing is refused all the same.
    TypeKeys(f.form, "5");
    EXPECT_EQ(e.Text(), "");
}

TEST(DropDownKeys, ReplacingTheWholeValueNotifiesOnce)
{
    // Replacing the whole selection by typing '5' or by Backspace fires OnChange once, not once
    // for the removal and once for the insert; the following '7' must still fire a second time.
    for (int key : {static_cast<int>('5'), VK_BACK}) {
        EditForm f;
        f.edit->SetEditType(etNumeric);
        f.edit->SetText("123");
        int changes = 0;
        f.edit->OnChange = [&](TControl*) { ++changes; };
        f.edit->SelectAll();
        if (key == '5')
            TypeKeys(f.form, "5");
        else
            PressKey(f.form, VK_BACK);
        EXPECT_EQ(changes, 1) << key;
        EXPECT_EQ(f.edit->Text(), key == '5' ? "5" : "") << key;
        // The next change is not swallowed.
        TypeKeys(f.form, "7");
        EXPECT_EQ(changes, 2) << key;
    }
    // A character the filter drops leaves nothing swallowed behind.
    EditForm f;
    f.edit->SetEditType(etNumeric);
    f.edit->SetText("123");
    int changes = 0;
    f.edit->OnChange = [&](TControl*) { ++changes; };
    f.edit->SelectAll();
    // The numeric filter drops 'x', and the later '4' typed at the end still fires exactly one
    // change, so the dropped character leaves no pending state that would swallow the next
    // notification.
    TypeKeys(f.form, "x");
    f.edit->SetSelStart(3);
    TypeKeys(f.form, "4");
    EXPECT_EQ(f.edit->Text(), "1234");
    EXPECT_EQ(changes, 1);
}

TEST(DropDownKeys, KeysCloseThePopUp)
{
    EditForm f;
    TExCustomDropDown& e = *f.edit;
    auto* picker = new PickerStandIn(&f.form);
    picker->SetBounds(0, 0, 150, 80);
    // The picker is both the pop-up's content and the control that gets the focus when F4 opens
    // the pop-up.
    e.SetControl(picker);
    e.SetFocusControl(picker);
    e.SetText("old");
    std::vector<bool> closes;
    e.OnDropUp = [&](TControl*, bool cancelled) { closes.push_back(cancelled); };

    PressKey(f.form, VK_F4);
    ASSERT_TRUE(e.DroppedDown());
    ASSERT_TRUE(picker->Focused());
    e.SetTextDirect("chosen");
    // Return in the pop-up closes it and keeps the text set while it was open.
    PressKey(*e.DropDownForm(), VK_RETURN);
    EXPECT_FALSE(e.DroppedDown());
    EXPECT_EQ(e.Text(), "chosen");

    PressKey(f.form, VK_F4);
    ASSERT_TRUE(e.DroppedDown());
    e.SetTextDirect("typed");
    // Escape closes the pop-up and brings back the value of the last SetText, "old"; the
    // SetTextDirect value is dropped.
    PressKey(*e.DropDownForm(), VK_ESCAPE);
    EXPECT_FALSE(e.DroppedDown());
    EXPECT_EQ(e.Text(), "old") << "the value of the last SetText";

    PressKey(f.form, VK_F4);
    ASSERT_TRUE(e.DroppedDown());
    // F4 inside the pop-up closes it as well. OnDropUp's flag is true only for the Escape close,
    // giving false, true, false.
    PressKey(*e.DropDownForm(), VK_F4);
    EXPECT_FALSE(e.DroppedDown());
    EXPECT_EQ(closes, (std::vector<bool>{false, true, false}));
}

TEST(DropDownKeys, ReturnIsTabMovesTheFocus)
{
    EditForm f;
    f.edit->SetReturnIsTab(true);
    f.edit->SetText("ab");
    f.edit->SetSelStart(2);
    PressKey(f.form, VK_RETURN);
    // The focus is checked only after pending messages have been processed.
    Application_ProcessMessages();
    EXPECT_TRUE(f.next->Focused());
    EXPECT_EQ(f.edit->Text(), "ab");
}

TEST(DropDownKeys, EscapeUndoesAndReachesTheCancelButton)
{
    EditForm f;
    auto* cancel = new TLbButton(&f.form);
    cancel->SetBounds(250, 150, 75, 25);
    cancel->SetCancel(true);
    int cancelClicks = 0;
    cancel->OnClick = [&](TControl*) { ++cancelClicks; };
    f.edit->SetPrefix("$");
    f.edit->SetText("12");
    // The caret at 3 is the end of the value in "$12", so typing '3' appends to the value and
    // marks the edit modified.
    f.edit->SetSelStart(3);
    TypeKeys(f.form, "3");
    ASSERT_TRUE(f.edit->Modified());
    // Escape selects the whole value after the prefix, clears both modified flags and sends the
    // key on to the form, where the cancel button is clicked only once the queued messages are
    // processed.
    PressKey(f.form, VK_ESCAPE);
    EXPECT_EQ(f.edit->SelStart(), 1);
    EXPECT_EQ(f.edit->SelLength(), 3) << "the value is selected";
    EXPECT_FALSE(f.edit->Modified());
    EXPECT_FALSE(f.edit->IsModified());
    EXPECT_EQ(cancelClicks, 0) << "posted, not yet handled";
    Application_ProcessMessages();
    EXPECT_EQ(cancelClicks, 1);

    // Without the default handling the form does not see it.
    f.edit->SetDefaultHandling(false);
    f.edit->SetCanUndo(false);
    PressKey(f.form, VK_ESCAPE);
    Application_ProcessMessages();
    EXPECT_EQ(cancelClicks, 2) << "Escape goes to the form as a posted key";
}

TEST(DropDownKeys, EnterReachesTheDefaultButton)
{
    EditForm f;
    auto* ok = new TLbButton(&f.form);
    ok->SetBounds(150, 150, 75, 25);
    ok->SetDefault(true);
    int okClicks = 0;
    ok->OnClick = [&](TControl*) { ++okClicks; };
    std::vector<char32_t> presses;
    f.edit->OnKeyPress = [&](TControl*, char32_t& k) { presses.push_back(k); };
    f.edit->SetText("ab");
    PressKey(f.form, VK_RETURN);
    Application_ProcessMessages();
    EXPECT_EQ(okClicks, 1);
    // OnKeyPress sees Return once as character 13, the default button is clicked after messages
    // are processed, and the text is unchanged.
    EXPECT_EQ(presses, std::vector<char32_t>{13});
    EXPECT_EQ(f.edit->Text(), "ab");
}

TEST(DropDownKeys, KeypadDecimalTypesTheDecimalSeparator)
{
    // Under this guard, with the Excel-style option on, the keypad's decimal key types ',' while
    // the main period key types '.'; with the option off the keypad key types '.' as well. Each
    // Start resets the edit to "1" with the caret at 1.
    FormatGuard comma(',', '.', '/', "dd/mm/yyyy");
    EditForm f;
    f.edit->SetExcelStyleDecimalSeparator(true);
    f.Start("1", 1);
    PressKey(f.form, VK_DECIMAL, {}, ".");
    EXPECT_EQ(f.edit->Text(), "1,");
    f.Start("1", 1);
    PressKey(f.form, VK_OEM_PERIOD, {}, ".");
    EXPECT_EQ(f.edit->Text(), "1.");
    f.edit->SetExcelStyleDecimalSeparator(false);
    f.Start("1", 1);
    PressKey(f.form, VK_DECIMAL, {}, ".");
    EXPECT_EQ(f.edit->Text(), "1.");
}

// The drop-down edit's interaction rules: the clipboard by edit type, focus
// changes re-formatting the value, the border and the focused-value box as
// pictures, the attached label's places and the edit's own layout.

#include "DropDownLocale.h"
#include "PickerForm.h"

#include "platform/Clipbrd.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/ExDropDown.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class DropDownInteraction : public DropDownLocaleTest {};
// Each TEST_P on this fixture runs twice, once with '.' and once with ',' as the parameter.
INSTANTIATE_TEST_SUITE_P(Separators, DropDownInteraction, ::testing::Values('.', ','));

} // namespace

TEST_P(DropDownInteraction, PasteTable)
{
    // start is the value before the paste, clip the clipboard text, value the expected Text
    // afterwards; setup is optional. A refused paste expects value equal to start, for example
    // "letters into a number" keeps "1" because "12a" is not all digits.
    struct Case {
        const char* name;
        TDropDownEditType type;
        std::function<void(TExCustomDropDown&)> setup;
        std::string start, clip, value;
    } cases[] = {
        {"letters into a number", etNumeric, nullptr, "1", "12a", "1"},
        {"number", etNumeric, nullptr, "1", "42", "42"},
        {"minus into an unsigned number", etNumeric, nullptr, "3", "-5", "3"},
        {"minus into a signed number", etNumeric, [](TExCustomDropDown& e) { e.SetSigned(true); }, "", "-5", "-5"},
        {"decimals without precision", etFloat, nullptr, "1", L("1.5"), "1"},
        {"decimals with precision", etFloat, [](TExCustomDropDown& e) { e.SetPrecision(2); }, "", L("1.5"),
         L("1.50")},
        {"blank into alphanumeric", etAlphaNumeric, nullptr, "x", "a b", "x"},
        {"alphanumeric", etAlphaNumeric, nullptr, "", "ab1", "ab1"},
        {"upper case", etUppercase, nullptr, "", "abc", "ABC"},
        {"lower case", etLowerCase, nullptr, "", "ABC", "abc"},
        {"mixed case", etMixedCase, nullptr, "", "hello WORLD", "Hello World"},
        {"valid characters", etValidChars, [](TExCustomDropDown& e) { e.SetValidChars("ab"); }, "a", "abc", "a"},
        {"hex", etHex, nullptr, "A", "FF", "A"},
        {"range", etRange, nullptr, "1", "2-3", "1"},
        {"too long", etString, [](TExCustomDropDown& e) { e.SetMaxLength(3); }, "12", "1234", "12"},
        {"refused by the event", etString,
         [](TExCustomDropDown& e) { e.OnClipboardPaste = [](TControl*, const std::string&, bool& allow) { allow = false; }; },
         "12", "34", "12"},
        {"string", etString, nullptr, "12", "34", "34"},
    };
    // Each case gets a fresh form, so a setting made by one case's setup (Signed, Precision,
    // MaxLength, a paste handler) cannot reach the next.
    for (const Case& c : cases) {
        EditForm f;
        TExCustomDropDown& e = *f.edit;
        e.SetEditType(c.type);
        if (c.setup) c.setup(e);
        e.SetText(c.start);
        const std::string before = e.EditTextAll();
        // The clipboard's text replaces the whole value.
        e.SelectAll();
        const int start = e.SelStart(), length = e.SelLength();
        SetClipboardText(c.clip);
        PressKey(f.form, 'V', {ssCtrl});
        EXPECT_EQ(e.Text(), c.value) << c.name;
        // Only when the paste changed nothing is the selection checked: a refused paste must leave
        // the whole-value selection exactly as it was.
        if (e.EditTextAll() == before) {
            EXPECT_EQ(e.SelStart(), start) << c.name << ": the selection stays";
            EXPECT_EQ(e.SelLength(), length) << c.name;
        }
    }
}

TEST(DropDownInteraction, CutAndCopyEvents)
{
    EditForm f;
    TExCustomDropDown& e = *f.edit;
    e.SetPrefix("<");
    e.SetSuffix(">");
    e.SetText("value");
    std::vector<std::string> copies, cuts;
    bool allowCut = false;
    // The copy handler never touches allow, so a copy always goes ahead and only its value is
    // recorded.
    e.OnClipboardCopy = [&](TControl*, const std::string& v, bool&) { copies.push_back(v); };
    e.OnClipboardCut = [&](TControl*, const std::string& v, bool& allow) {
        cuts.push_back(v);
        allow = allowCut;
    };
    // The clipboard is preloaded so that a refused cut can be seen to leave it untouched.
    SetClipboardText("before");
    e.SelectAll();
    // With prefix "<" and suffix ">" the cut handler receives "value", not "<value>": the events
    // see the value without prefix and suffix.
    PressKey(f.form, 'X', {ssCtrl});
    EXPECT_EQ(e.Text(), "value") << "the cut was refused";
    EXPECT_EQ(ClipboardText(), "before");
    allowCut = true;
    // Positions count the one-character prefix, so start 1 and length 3 cover "val" in "<value>";
    // cutting them leaves "ue".
    e.SetSelStart(1);
    e.SetSelLength(3);
    PressKey(f.form, 'X', {ssCtrl});
    EXPECT_EQ(e.Text(), "ue");
    EXPECT_EQ(ClipboardText(), "val");
    EXPECT_EQ(cuts, (std::vector<std::string>{"value", "val"}));
    EXPECT_TRUE(copies.empty()) << "a cut fires no copy event";
    e.SelectAll();
    PressKey(f.form, 'C', {ssCtrl});
    EXPECT_EQ(copies, std::vector<std::string>{"ue"});
    EXPECT_EQ(ClipboardText(), "ue");
}

TEST_P(DropDownInteraction, FocusChangesFormatTheValue)
{
    {
        EditForm f;
        f.edit->SetEditType(etFloat);
        f.edit->SetPrecision(2);
        // SetTextDirect leaves "3" unformatted; only the Tab out of the edit pads it to the two
        // decimals.
        f.edit->SetTextDirect("3");
        PressKey(f.form, VK_TAB);
        ASSERT_TRUE(f.next->Focused());
        EXPECT_EQ(f.edit->Text(), L("3.00"));
    }
    // An emptied numeric edit becomes "0" when it loses the focus, unless a null value is allowed,
    // in which case it stays empty.
    for (bool allowNull : {false, true}) {
        EditForm f;
        f.edit->SetEditType(etNumeric);
        f.edit->SetAllowNumericNullValue(allowNull);
        f.edit->SetText("12");
        f.edit->SelectAll();
        PressKey(f.form, VK_BACK);
        ASSERT_EQ(f.edit->Text(), "");
        PressKey(f.form, VK_TAB);
        EXPECT_EQ(f.edit->Text(), allowNull ? "" : "0");
    }
    {
        EditForm f;
        f.edit->SetPrefix("$");
        f.edit->SetSuffix(" EUR");
        f.edit->SetText("12");
        // The focus is moved away first so that Shift+Tab is a real entry into the edit; the entry
        // selects just the value, positions 1 to 3 of "$12 EUR", leaving prefix and suffix out.
        f.next->SetFocus();
        PressKey(f.form, VK_TAB, {ssShift});
        ASSERT_TRUE(f.edit->Focused());
        EXPECT_EQ(f.edit->SelStart(), 1);
        EXPECT_EQ(f.edit->SelLength(), 2) << "exactly the value";
    }
}

TEST(DropDownInteraction, BorderPictures)
{
    EditForm f;
    TExCustomDropDown& e = *f.edit;
    e.SetBorderColor(0x0000FF);
    EXPECT_EQ(ControlImage(&e).Pixel(0, 0), 0x0000FFu);
    e.SetFocusBorderColor(0x00FF00);
    // The fixture's edit starts with the focus, asserted here before the focused border colour is
    // checked.
    ASSERT_TRUE(e.Focused());
    EXPECT_EQ(ControlImage(&e).Pixel(0, 0), 0x00FF00u) << "focused";
    f.next->SetFocus();
    EXPECT_EQ(ControlImage(&e).Pixel(0, 0), 0x0000FFu) << "not focused";
    e.SetEnabled(false);
    // A disabled edit draws 0xC0C0C0 in place of its border colour, until SetDisabledBorder(false)
    // brings the set border colour back.
    EXPECT_EQ(ControlImage(&e).Pixel(0, 0), 0xC0C0C0u) << "disabled";
    e.SetDisabledBorder(false);
    EXPECT_EQ(ControlImage(&e).Pixel(0, 0), 0x0000FFu);

    // An edit that takes no text shows its focused value in a box.
    EditForm g;
    g.edit->SetEditorEnabled(false);
    g.edit->SetText("picked");
    ASSERT_TRUE(g.edit->Focused());
    // With the editor disabled, the focused edit shows a clHighlight box at (3,3); once the focus
    // leaves, that pixel is something else.
    EXPECT_EQ(ControlImage(g.edit).Pixel(3, 3), ColorToRGB(clHighlight));
    g.next->SetFocus();
    EXPECT_NE(ControlImage(g.edit).Pixel(3, 3), ColorToRGB(clHighlight));
}

TEST(DropDownInteraction, LabelPlaces)
{
    EditForm f;
    TExCustomDropDown& e = *f.edit;
    e.SetBounds(100, 50, 200, 21);
    e.SetLabelCaption("Name");
    TLabel* label = e.EditLabel();
    ASSERT_NE(label, nullptr);
    // With the edit at left 100, the label's right edge is 100 as well, so a new edit's label has
    // no gap.
    EXPECT_EQ(label->Left() + label->Width(), 100) << "a new edit's label touches it";
    e.SetLabelMargin(4);
    const int w = label->Width(), lh = label->Height();
    // With margin 4 the expected places follow from the edit's box (100, 50, 200 wide, 21 high):
    // lpBottomCenter puts the label top at 50 + 21 + 4 = 75, lpRighBottom puts its left at 300 + 4
    // = 304 and its bottom at the edit's bottom 71.
    struct Case {
        TLabelPosition pos;
        int left, top;
    } cases[] = {
        {lpLeftTop, 100 - w - 4, 50},          {lpLeftCenter, 100 - w - 4, 50 + (21 - lh) / 2},
        {lpTopLeft, 100, 50 - lh - 4},         {lpBottomCenter, 100 + (200 - w) / 2, 75},
        {lpRighBottom, 304, 71 - lh},          {lpTopRight, 300 - w, 46 - lh},
        {lpLeftTopLeft, 96, 50},               {lpBottomRight, 300 - w, 75},
    };
    for (const Case& c : cases) {
        e.SetLabelPosition(c.pos);
        EXPECT_EQ(label->Left(), c.left) << c.pos;
        EXPECT_EQ(label->Top(), c.top) << c.pos;
    }
    e.SetBounds(120, 60, 200, 21);
    // The label follows the edit: after the move it still holds its last place, lpBottomRight, so
    // its right edge meets the new right edge 120 + 200 = 320.
    EXPECT_EQ(label->Left(), 320 - w) << "follows the edit";
}

TEST(DropDownInteraction, ResizeControl)
{
    EditForm f;
    TExCustomDropDown& e = *f.edit;
    // A height of 5 is raised to a minimum the edit keeps; any larger height is taken as asked.
    e.SetHeight(5);
    EXPECT_GT(e.Height(), 5);
    const int minimum = e.Height();
    e.SetHeight(minimum + 10);
    EXPECT_EQ(e.Height(), minimum + 10);
    e.SetWidth(300);
    // The button's right edge sits 2 pixels inside the edit's right edge: for width 300 it ends at
    // 298.
    EXPECT_EQ(e.Button()->Left() + e.Button()->Width() + 2, 300) << "the button stays at the right edge";
}

// The memo picker as a person drives it: what the edit shows of MemoText,
// typing in the open memo and in the edit, Ctrl+A, Escape and a click
// outside, the length limit and the memo's own menu.

#include "PickerForm.h"

#include "platform/Clipbrd.h"
#include "platform/MemoBox.h"
#include "widgets/dropdown/DropDownDraw.h"
#include "widgets/dropdown/ExMemoDropDown.h"

#include <gtest/gtest.h>

namespace {

// Adds each literal as its own line, in the given order.
TStringList Lines(std::initializer_list<const char*> l)
{
    TStringList r;
    for (const char* s : l) r.Add(s);
    return r;
}

// Turns the lines into a vector so that a whole list can be compared in one EXPECT_EQ.
std::vector<std::string> Items(const TStringList& l) { return l.Items(); }

using MemoForm = PickerForm<TExMemoDropDown>;
// Measures s in the control's font on the canvas of a 1 by 1 bitmap and returns the width of the
// extent.
int TextWidthIn(const TControl& c, const std::string& s)
{
    TBitmap b(1, 1);
    b.Canvas().Font().Assign(c.Font());
    return GetTextExtent(b.Canvas(), s).cx;
}

} // namespace

TEST(ExMemoDropDown, EditShowsTheFirstLineOrTheWholeText)
{
    MemoForm f(200);
    TExMemoDropDown& p = *f.picker;
    EXPECT_TRUE(p.EditorEnabled());
    p.SetEditorEnabled(false);
    p.SetMemoText(Lines({"first", "second"}));
    // With the editor off and more than one line, the edit shows the first line followed by "...".
    EXPECT_EQ(p.Text(), "first...");
    p.SetMemoText(Lines({"only"}));
    EXPECT_EQ(p.Text(), "only") << "one line: nothing follows it";

    p.SetEditorEnabled(true);
    p.SetMemoText(Lines({"first", "second"}));
    // With the editor on, the edit holds every line, each one ended by "\n".
    EXPECT_EQ(p.Text(), "first\nsecond\n");
    EXPECT_EQ(Items(p.MemoText()), (std::vector<std::string>{"first", "second"})) << "showing it changes nothing";
}

TEST(ExMemoDropDown, FirstLineWiderThanTheEditIsShortened)
{
    MemoForm f(200);
    TExMemoDropDown& p = *f.picker;
    p.SetEditorEnabled(false);
    // Eighty W characters are far wider than the edit, so the shown text must be cut before "..."
    // is added.
    const std::string wide(80, 'W');
    p.SetMemoText(Lines({wide.c_str(), "second"}));
    const std::string shown = p.Text();
    // At least one kept character plus the three dots.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(shown.substr(0, shown.size() - 3), wide.substr(0, shown.size() - 3));
    const TRect r = p.EditRect();
    // After the cut, the shown text, dots included, is narrower than the edit's rectangle.
    EXPECT_LT(TextWidthIn(p, shown), r.Right - r.Left);
    EXPECT_EQ(p.MemoText().Strings(0), wide) << "MemoText keeps the whole line";
}

TEST(ExMemoDropDown, TypingInTheOpenMemoStaysThereAndAClickOutsideKeepsIt)
{
    MemoForm f(200);
    TExMemoDropDown& p = *f.picker;
    p.SetMemoText(Lines({"one"}));
    int memoChanges = 0;
    p.OnMemoChange = [&](TControl*) { ++memoChanges; };
    f.Open();
    ASSERT_TRUE(p.DroppedDown());
    TMemoBox& memo = *p.Memo();
    EXPECT_TRUE(memo.Focused());
    EXPECT_EQ(memo.Text(), "one\n");

    // A picture of the open pop-up: the memo's text brings colours beyond
    // the plain background.
    EXPECT_GE(f.PopupColours(), 2u);
    ASSERT_TRUE(p.DroppedDown());

    // Ctrl+End puts the caret after the trailing newline of "one\n", so "two" starts the second
    // line.
    PressKey(f.Popup(), VK_END, TShiftState{ssCtrl});
    TypeKeys(f.Popup(), "two");
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_TRUE(p.DroppedDown()) << "Enter is a new line of the memo";
    TypeKeys(f.Popup(), "3");
    EXPECT_EQ(memo.Text(), "one\ntwo\n3");
    EXPECT_EQ(p.Text(), "one\n") << "the edit waits for the close";
    EXPECT_GT(memoChanges, 0);

    PressKey(f.Popup(), 'A', TShiftState{ssCtrl});
    EXPECT_EQ(memo.SelText(), "one\ntwo\n3");
    EXPECT_TRUE(p.DroppedDown());

    // A close by a click outside accepts the memo: MemoText takes the three lines, the edit shows
    // each with "\n", and the edit's caret goes to 0 with nothing selected.
    MemoForm::ClickOutside();
    EXPECT_FALSE(p.DroppedDown());
    EXPECT_EQ(Items(p.MemoText()), (std::vector<std::string>{"one", "two", "3"}));
    EXPECT_EQ(p.Text(), "one\ntwo\n3\n");
    EXPECT_EQ(p.SelStart(), 0);
    EXPECT_EQ(p.SelLength(), 0);
}

// A cancelled close restores the edit's last set value: MemoText must not
// take that value (nor the shortened first line) as its text.
TEST(ExMemoDropDown, EscapeKeepsThePreviousMemoText)
{
    // Both editor states are checked because the edit's text differs between them: the whole text
    // with the editor on, and the first line with "..." with it off.
    for (const bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "editor enabled" : "editor disabled");
        MemoForm f(200);
        TExMemoDropDown& p = *f.picker;
        p.SetEditorEnabled(editor);
        p.SetMemoText(Lines({"first", "second"}));
        const std::string shown = p.Text();
        f.Open();
        ASSERT_TRUE(p.DroppedDown());
        TypeKeys(f.Popup(), "typed");
        PressKey(f.Popup(), VK_ESCAPE);
        EXPECT_FALSE(p.DroppedDown());
        EXPECT_EQ(Items(p.MemoText()), (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(p.Text(), shown);
        EXPECT_EQ(p.Memo()->Text(), "first\nsecond\n");
    }
}

TEST(ExMemoDropDown, TypingInTheEditReplacesMemoText)
{
    MemoForm f(200);
    TExMemoDropDown& p = *f.picker;
    p.SetMemoText(Lines({"old", "lines"}));
    p.SelectAll();
    TypeKeys(f.form, "new");
    EXPECT_EQ(Items(p.MemoText()), (std::vector<std::string>{"new"}));

    // The clipboard mixes CRLF and LF breaks; both kinds split lines, which gives three.
    SetClipboardText("a\r\nb\nc");
    p.SelectAll();
    PressKey(f.form, 'V', TShiftState{ssCtrl});
    EXPECT_EQ(Items(p.MemoText()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ExMemoDropDown, MemoTakesTheEditsLengthLimitReadOnlyAndMenu)
{
    MemoForm f(200);
    TExMemoDropDown& p = *f.picker;
    // The limit set on the picker shows up on the opened memo, so of the seven typed characters
    // only five are kept.
    p.SetMaxLength(5);
    TPopupMenu menu;
    menu.Items = {{"Cut"}, {"Clear"}};
    int chosen = -1;
    menu.OnItemClick = [&](TPopupMenu*, int i) { chosen = i; };
    p.SetMemoPopup(&menu);
    f.Open();
    TMemoBox& memo = *p.Memo();
    EXPECT_EQ(memo.MaxLength(), 5);
    TypeKeys(f.Popup(), "abcdefg");
    EXPECT_EQ(memo.Text(), "abcde");
    SetClipboardText("XYZ");
    // Selects one character, the "b", so the paste brings in only "X" and the text stays at five
    // characters.
    memo.SetSelection(1, 1);
    PressKey(f.Popup(), 'V', TShiftState{ssCtrl});
    EXPECT_EQ(memo.Text(), "aXcde") << "a paste in place of one character brings one";

    std::vector<std::string> offered;
    const TPopupMenuHandler old = SetPopupMenuHandler([&](const std::vector<std::string>& e, TPoint) {
        offered = e;
        return 2;
    });
    SendContextMenu(memo, 10, 10);
    SetPopupMenuHandler(old);
    EXPECT_EQ(offered, (std::vector<std::string>{"Cut", "Clear"}));
    EXPECT_EQ(chosen, 1);
    // Escape drops the typed text, so MemoText is still empty when the memo reopens below.
    PressKey(f.Popup(), VK_ESCAPE);

    p.SetMemoReadOnly(true);
    f.Open();
    TypeKeys(f.Popup(), "q");
    // The read-only memo refuses the typed key and stays empty.
    EXPECT_EQ(memo.Text(), "");
    p.SetMemoReadOnly(false);
    EXPECT_FALSE(memo.ReadOnly()) << "also set on the open memo";
}

TEST(ExMemoDropDown, AutoDropOpensOnFocusAndNotAgainAfterTheClose)
{
    MemoForm f(200);
    TExMemoDropDown& p = *f.picker;
    p.SetAutoDrop(true);
    auto* other = new TEdit(&f.form);
    other->SetBounds(20, 100, 100, 21);
    other->SetFocus();
    // Shift+Tab from the added edit moves focus back to the picker, and that focus opens the
    // pop-up.
    PressKey(f.form, VK_TAB, TShiftState{ssShift});
    EXPECT_TRUE(p.DroppedDown());
    PressKey(f.Popup(), VK_ESCAPE);
    EXPECT_FALSE(p.DroppedDown());
    // After Escape the picker keeps focus without opening again, and AutoDrop stays on.
    EXPECT_TRUE(p.Focused());
    EXPECT_TRUE(p.AutoDrop());
}

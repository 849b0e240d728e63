// The memo's length limit for typed and pasted text, its selection, its own
// menu, and the Unicode number class.

#include "platform/services/CharClass.h"
#include "platform/Clipbrd.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/MemoBox.h"

#include <gtest/gtest.h>

namespace {

// Builds a shown, activated form holding a focused memo, so the key presses each test sends to the
// form reach the memo; the memo is created with the form as its owner and is not deleted here.
struct MemoOnForm {
    MemoOnForm()
    {
        form.SetClientSize(300, 200);
        memo = new TMemoBox(&form);
        memo->SetBounds(10, 10, 200, 100);
        form.ShowForm();
        ActivateWindowOf(form);
        memo->SetFocus();
    }
    TForm form;
    TMemoBox* memo;
};

} // namespace

TEST(MemoBox, TypedAndPastedTextStopsAtMaxLength)
{
    // Each case pastes the clipboard text at the end of the memo's text under a limit of five
    // characters. In the first, each CRLF becomes one line break, so "ab" takes "x", the break and
    // "y" to reach five and drops the rest. The emoji counts as two characters: after "abcd" only
    // one is free, so the whole emoji is dropped, while after "abc" it fits and the "!" is not.
    const struct {
        const char* before;
        const char* clip;
        const char* after;
    } cases[] = {
        {"ab", "x\r\nyz\r\nw", "abx\ny"},  // a line break counts one character
        {"abcd", "\xF0\x9F\x98\x80", "abcd"}, // no room for both halves of the emoji
        {"abc", "\xF0\x9F\x98\x80!", "abc\xF0\x9F\x98\x80"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        MemoOnForm f;
        f.memo->SetMaxLength(5);
        f.memo->SetText(c.before);
        // A start past the end of the text places the caret at the end.
        f.memo->SetSelection(100, 0);
        SetClipboardText(c.clip);
        PressKey(f.form, 'V', TShiftState{ssCtrl});
        EXPECT_EQ(f.memo->Text(), c.after);
    }

    MemoOnForm f;
    f.memo->SetMaxLength(3);
    // The limit binds only what the user types or pastes: six characters set by the program stay
    // whole, and typing "g" at the end then adds nothing.
    f.memo->SetText("abcdef");
    EXPECT_EQ(f.memo->Text(), "abcdef") << "the program's text is kept whole";
    f.memo->SetSelection(6, 0);
    TypeKeys(f.form, "g");
    EXPECT_EQ(f.memo->Text(), "abcdef");
    // Replacing four of the six characters leaves two, so a limit of three admits only "x" of
    // "xy", giving "xef".
    f.memo->SetSelection(0, 4);
    TypeKeys(f.form, "xy");
    EXPECT_EQ(f.memo->Text(), "xef") << "the selection made room for one";
    // Zero removes the limit, so both typed characters go in.
    f.memo->SetMaxLength(0);
    f.memo->SetSelection(9, 0);
    TypeKeys(f.form, "gh");
    EXPECT_EQ(f.memo->Text(), "xefgh");
}

TEST(MemoBox, SelectionAndMenu)
{
    MemoOnForm f;
    f.memo->SetText("one\ntwo");
    // A length of 100 from start 2 is cut back to the five remaining characters, the line break
    // counted as one.
    f.memo->SetSelection(2, 100);
    EXPECT_EQ(f.memo->SelStart(), 2);
    EXPECT_EQ(f.memo->SelLength(), 5);
    EXPECT_EQ(f.memo->SelText(), "e\ntwo");
    f.memo->SelectAll();
    EXPECT_EQ(f.memo->SelText(), "one\ntwo");
    // A negative start and length both clamp to an empty selection at the start.
    f.memo->SetSelection(-3, -1);
    EXPECT_EQ(f.memo->SelStart(), 0);
    EXPECT_EQ(f.memo->SelLength(), 0);

    // No menu of its own: a right click shows nothing.
    int shown = 0;
    // The handler's result picks an item by its place, counting from one and including separators;
    // 0 means the menu was dismissed. The previous handler is restored at the end.
    const TPopupMenuHandler old = SetPopupMenuHandler([&](const std::vector<std::string>&, TPoint) {
        ++shown;
        return 0;
    });
    SendContextMenu(*f.memo, 5, 5);
    EXPECT_EQ(shown, 0);
    TPopupMenu menu;
    menu.Items = {{"A"}, {"-"}, {"B"}};
    std::vector<int> chosen;
    menu.OnItemClick = [&](TPopupMenu*, int i) { chosen.push_back(i); };
    f.memo->SetPopupMenu(&menu);
    SendContextMenu(*f.memo, 5, 5);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(chosen.empty()) << "a dismissed menu reports nothing";
    // A result of 3 picks "B", the third entry, which OnItemClick reports as index 2.
    SetPopupMenuHandler([&](const std::vector<std::string>&, TPoint) { return 3; });
    SendContextMenu(*f.memo, 5, 5);
    SetPopupMenuHandler(old);
    EXPECT_EQ(chosen, std::vector<int>{2});
}

TEST(CharClass, NumberCharacters)
{
    const struct {
        char32_t c;
        bool number;
    } cases[] = {
        {U'7', true}, {U'x', false}, {U'.', false}, {U'-', false}, {U'\u00B2', true}, // superscript two
        {U'\u0663', true},                                                          // Arabic-Indic three
        {U'\u2163', true},                                                          // Roman numeral four
        {0x110000, false},
    };
    // 0x110000 lies past the last Unicode code point, so it is not a number.
    for (const auto& c : cases) EXPECT_EQ(IsNumberChar(c.c), c.number) << static_cast<unsigned>(c.c);
}

// The detail list picker as a person drives it: typing with completion,
// Enter on a caption, the list keys and the mouse in the open list, the
// type-ahead buffer by the tick clock, cancelling, and the list's rows as
// pictures.

#include "support/FakeSeams.h"

#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/DropDownForm.h"
#include "widgets/dropdown/ExDetailDropDown.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Builds a 400x300 form with the picker at (20,20), 200x21, and one item per caption. A second
// edit gives the form another control. The form is shown and activated, and the picker is focused,
// so keys typed into the form reach the picker.
struct DetailForm {
    explicit DetailForm(std::initializer_list<const char*> captions = {"Apple", "Apricot", "Banana"})
    {
        form.SetClientSize(400, 300);
        picker = new TExDetailDropDown(&form);
        picker->SetBounds(20, 20, 200, 21);
        for (const char* c : captions) picker->Items().Add()->SetCaption(c);
        // Counts OnSelect calls and checks each comes from this picker. Tests compare the count to
        // tell a reported selection from a silent one.
        picker->OnSelect = [this](TControl* Sender) {
            EXPECT_EQ(Sender, picker);
            ++selects;
        };
        other = new TEdit(&form);
        other->SetBounds(20, 200, 100, 21);
        form.ShowForm();
        ActivateWindowOf(form);
        // Focus must be set after ShowForm and activation, so that TypeKeys on the form lands in
        // the picker.
        picker->SetFocus();
    }
    TDropDownForm& Popup() { return *picker->DropDownForm(); }
    TCustomItemSelector& Panel() { return *picker->ItemSelector()->SelectorPanel(); }
    // Clicks the drop button at (5,5). A failed ASSERT only leaves Open; the caller goes on.
    void Open()
    {
        TExDropDownSpeedButton& b = *picker->Button()->Button();
        SendMouseDown(b, 5, 5);
        SendMouseUp(b, 5, 5);
        ASSERT_TRUE(picker->DroppedDown());
    }
    // GetItemRect fills an out parameter, so Row copies it into a value the tests can keep.
    TRect Row(int i)
    {
        TRect r;
        Panel().GetItemRect(i, r);
        return r;
    }
    // The selection in the edit: start and length within the value.
    std::pair<int, int> Selection() const { return {picker->SelStart(), picker->SelLength()}; }
    TForm form;
    TExDetailDropDown* picker;
    TEdit* other;
    // Count of OnSelect calls since construction.
    int selects = 0;
};

using Sel = std::pair<int, int>;

} // namespace

// Completion keeps the typed letters and appends the rest of the first matching caption, selecting
// that rest. "a" becomes "apple" with (1,4) selecting "pple". "pr" leads to "apricot" with (3,4)
// selecting "icot". "x" matches nothing and stays as typed.
TEST(ExDetailDropDown, TypingCompletesToTheFirstCaption)
{
    DetailForm f;
    TypeKeys(f.form, "a");
    EXPECT_EQ(f.picker->Text(), "apple") << "the typed letter keeps its case";
    EXPECT_EQ(f.Selection(), Sel(1, 4));
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    TypeKeys(f.form, "pr");
    EXPECT_EQ(f.picker->Text(), "apricot");
    EXPECT_EQ(f.Selection(), Sel(3, 4));
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    TypeKeys(f.form, "x");
    EXPECT_EQ(f.picker->Text(), "aprx");
    EXPECT_EQ(f.Selection(), Sel(4, 0)) << "caret at the end, nothing selected";
    EXPECT_EQ(f.selects, 0) << "completion selects without telling";

    // Backspace takes the completed part away and does not complete again.
    DetailForm g;
    // The first Backspace deletes the selected completion "anana" and leaves "B" without
    // completing again. The second deletes the "B".
    TypeKeys(g.form, "B");
    ASSERT_EQ(g.picker->Text(), "Banana");
    PressKey(g.form, VK_BACK);
    EXPECT_EQ(g.picker->Text(), "B");
    EXPECT_EQ(g.Selection(), Sel(1, 0));
    PressKey(g.form, VK_BACK);
    EXPECT_EQ(g.picker->Text(), "");
}

// Enter looks up the text exactly. "banana" finds nothing, and "Banana" selects index 2 and fires
// OnSelect once.
TEST(ExDetailDropDown, EnterAcceptsAnExactCaption)
{
    DetailForm f;
    f.picker->SetText("banana");
    PressKey(f.form, VK_RETURN);
    EXPECT_EQ(f.picker->ItemIndex(), -1) << "captions compare with case";
    EXPECT_EQ(f.selects, 0);
    f.picker->SetText("Banana");
    EXPECT_EQ(f.picker->ItemIndex(), -1) << "a text set by the program is not completed";
    PressKey(f.form, VK_RETURN);
    EXPECT_EQ(f.picker->ItemIndex(), 2);
    EXPECT_EQ(f.picker->Text(), "Banana");
    EXPECT_EQ(f.selects, 1);

    // Typed in full, the caption was selected by the completion; Enter
    // still reports it, once.
    DetailForm g;
    // Typing the whole caption already set ItemIndex 1 through completion, which fires no
    // OnSelect. Enter then reports it exactly once.
    TypeKeys(g.form, "Apricot");
    ASSERT_EQ(g.picker->ItemIndex(), 1);
    ASSERT_EQ(g.selects, 0);
    PressKey(g.form, VK_RETURN);
    EXPECT_EQ(g.selects, 1);
    EXPECT_EQ(g.picker->Text(), "Apricot");
}

// SetItemIndex shows the caption, selects all 7 characters of "Apricot" and reports the selection.
// Indexes outside 0..2 other than -1 are ignored. -1 clears the text without reporting.
TEST(ExDetailDropDown, ItemIndex)
{
    DetailForm f;
    f.picker->SetItemIndex(1);
    EXPECT_EQ(f.picker->Text(), "Apricot");
    EXPECT_EQ(f.Selection(), Sel(0, 7)) << "the whole value selected";
    EXPECT_EQ(f.selects, 1);
    f.picker->SetItemIndex(3);
    EXPECT_EQ(f.picker->ItemIndex(), 1) << "Count changes nothing";
    EXPECT_EQ(f.picker->Text(), "Apricot");
    f.picker->SetItemIndex(-2);
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    f.picker->SetItemIndex(-1);
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    EXPECT_EQ(f.picker->Text(), "");
    EXPECT_EQ(f.selects, 1) << "no selection reported for none";

    // The wheel over the closed edit steps through the items.
    SendMouseWheel(*f.picker, -120, 30, 10);
    SendMouseWheel(*f.picker, -120, 30, 10);
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    SendMouseWheel(*f.picker, 120, 30, 10);
    EXPECT_EQ(f.picker->Text(), "Apple");
}

// Opening moves focus to the item selector. Down from no selection picks 0, and Page Down stops at
// index 2, the last. Each move updates the edit text while the list stays open.
TEST(ExDetailDropDown, ListKeysAndClicksInTheOpenList)
{
    DetailForm f;
    f.Open();
    ASSERT_TRUE(f.picker->ItemSelector()->Focused());
    PressKey(f.Popup(), VK_DOWN);
    EXPECT_TRUE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    EXPECT_EQ(f.picker->Text(), "Apple");
    PressKey(f.Popup(), VK_DOWN);
    EXPECT_EQ(f.picker->ItemSelector()->ItemIndex(), 1);
    EXPECT_EQ(f.picker->Text(), "Apricot");
    PressKey(f.Popup(), VK_UP);
    EXPECT_EQ(f.picker->Text(), "Apple");
    PressKey(f.Popup(), VK_NEXT);
    EXPECT_EQ(f.picker->ItemIndex(), 2) << "a page down stops at the last item";
    PressKey(f.Popup(), VK_HOME);
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    EXPECT_TRUE(f.picker->DroppedDown());

    // The wheel over the open list moves the selection and keeps it open.
    SendMouseWheel(f.Popup(), -120, 10, 10);
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    EXPECT_TRUE(f.picker->DroppedDown());

    // A press and release on a row selects it and closes.
    const TRect r = f.Row(2);
    // Clicks 5 pixels inside the top-left corner of row 2. Down and up on the row select it and
    // close the list.
    SendMouseDown(f.Panel(), r.Left + 5, r.Top + 5);
    SendMouseUp(f.Panel(), r.Left + 5, r.Top + 5);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 2);
    EXPECT_EQ(f.picker->Text(), "Banana");
}

// The fake clock lets the test set the tick count. "b" finds "Bob", the first B caption, at index
// 1. After 200 ms, "a" extends the buffer to "ba", which finds "Banana". The 300 ms left show the
// timer started at the first key with 500 ms.
TEST(ExDetailDropDown, TypeAheadBufferOfTheOpenList)
{
    FakeTickClock clock;
    DetailForm f({"Apple", "Bob", "Banana", "Cherry"});
    f.Open();
    PressKey(f.Popup(), 'B', {}, "b");
    EXPECT_EQ(f.picker->ItemSelector()->ItemIndex(), 1);
    clock.Advance(200);
    PressKey(f.Popup(), 'A', {}, "a");
    EXPECT_EQ(f.picker->ItemSelector()->ItemIndex(), 2) << "BA";
    EXPECT_EQ(f.picker->Text(), "Banana") << "the looked-up key types nothing over it";
    EXPECT_TRUE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->KeyTimer().RemainingTime(), 300) << "the second key does not restart the timer";

    clock.Advance(300);
    ASSERT_EQ(f.picker->KeyTimer().RemainingTime(), 0);
    // With 0 ms left, firing the timer by hand clears the buffer and disables the timer. "c" then
    // starts a new search and finds "Cherry" at 3.
    f.picker->KeyTimer().Fire();
    EXPECT_FALSE(f.picker->KeyTimer().Enabled());
    PressKey(f.Popup(), 'C', {}, "c");
    EXPECT_EQ(f.picker->ItemSelector()->ItemIndex(), 3) << "a new search";
    EXPECT_EQ(f.picker->Text(), "Cherry");

    // Shift held for a capital letter does not spoil the search.
    f.picker->KeyTimer().Fire();
    PressKey(f.Popup(), VK_SHIFT, {ssShift});
    PressKey(f.Popup(), 'B', {ssShift}, "B");
    EXPECT_EQ(f.picker->ItemSelector()->ItemIndex(), 1);

    // With the list closed, typing only completes.
    PressKey(f.Popup(), VK_ESCAPE);
    ASSERT_FALSE(f.picker->DroppedDown());
    f.picker->SetText("");
    TypeKeys(f.form, "ba");
    EXPECT_EQ(f.picker->Text(), "banana");
    EXPECT_EQ(f.Selection(), Sel(2, 4));
}

// Escape returns to the item of the opening: index 1, "Apricot", not the "Banana" moved to.
TEST(ExDetailDropDown, CancelRestoresTheItemOfTheOpening)
{
    DetailForm f;
    f.picker->SetItemIndex(1);
    f.Open();
    PressKey(f.Popup(), VK_DOWN);
    ASSERT_EQ(f.picker->Text(), "Banana");
    PressKey(f.Popup(), VK_ESCAPE);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    EXPECT_EQ(f.picker->Text(), "Apricot");

    // A press on another window cancels as well.
    TForm other;
    other.SetClientSize(100, 100);
    auto* panel = new TPanel(&other);
    panel->SetBounds(0, 0, 100, 100);
    other.ShowForm();
    FakeTickClock clock;
    clock.Advance(1000);
    f.Open();
    PressKey(f.Popup(), VK_UP);
    ASSERT_EQ(f.picker->ItemIndex(), 0);
    SendMouseDown(*panel, 5, 5);
    SendMouseUp(*panel, 5, 5);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    EXPECT_EQ(f.picker->Text(), "Apricot");

    // Nothing selected at the opening: the typed text comes back.
    DetailForm g;
    g.picker->SetText("zz");
    g.Open();
    PressKey(g.Popup(), VK_DOWN);
    ASSERT_EQ(g.picker->ItemIndex(), 0);
    PressKey(g.Popup(), VK_ESCAPE);
    EXPECT_EQ(g.picker->ItemIndex(), -1);
    EXPECT_EQ(g.picker->Text(), "zz");
}

// Rows are 40 high. Row 0 gets notes with markup, and the selected row draws its border in the
// colour set here. The pixel check reads the top-left corner of row 1, the row selected before
// opening.
TEST(ExDetailDropDown, RowsAsPictures)
{
    FakeTickClock clock;
    DetailForm f;
    f.picker->SetItemHeight(40);
    f.picker->Items().Items(0)->SetNotes("Sweet <b>fruit</b>");
    f.picker->ItemAppearance().BorderColorSelected = 0x0000FF;
    f.picker->SetItemIndex(1);
    f.Open();
    TBitmap p = ControlImage(&f.Panel());
    const TRect sel = f.Row(1);
    EXPECT_EQ(p.Pixel(sel.Left, sel.Top), 0x0000FFu);
    // The list's own colour, below the last row.
    const TColor back = p.Pixel(1, p.Height() - 2);
    auto IsBackground = [&](TColor c) { return c == back; };

    // Caption in the upper half, notes in the lower one; a row without
    // notes leaves its lower half empty.
    auto inkIn = [&](const TRect& row, int top, int bottom) {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = row.Left + 2; x < row.Right - 2; ++x)
                if (!IsBackground(p.Pixel(x, y))) ++ink;
        return ink;
    };
    const TRect withNotes = f.Row(0), plain = f.Row(2);
    // Splits a 40-high row into two 20-pixel halves.
    const int mid = (withNotes.Top + withNotes.Bottom) / 2;
    ASSERT_EQ(withNotes.Bottom - withNotes.Top, 40);
    EXPECT_GT(inkIn(withNotes, withNotes.Top + 1, mid), 0);
    EXPECT_GT(inkIn(withNotes, mid, withNotes.Bottom - 1), 0);
    EXPECT_GT(inkIn(plain, plain.Top + 1, (plain.Top + plain.Bottom) / 2), 0);
    EXPECT_EQ(inkIn(plain, (plain.Top + plain.Bottom) / 2, plain.Bottom - 1), 0);
    // Closes without cancelling before the list is drawn again with the owner's handler.
    f.picker->HideDropDown(false);

    // The owner's drawing alone over the face.
    std::vector<int> drawn;
    // Paints a 6x6 square from R.Left+2 to R.Left+8 and R.Top+2 to R.Top+8, which is 36 pixels.
    f.picker->OnDrawSelectedImage = [&](TControl* Sender, TCanvas& Canvas, TRect R) {
        EXPECT_EQ(Sender, f.picker);
        drawn.push_back(R.Top);
        Canvas.Brush().SetColor(0x00FF00);
        Canvas.FillRect(TRect{R.Left + 2, R.Top + 2, R.Left + 8, R.Top + 8});
    };
    clock.Advance(1000);
    f.Open();
    p = ControlImage(&f.Panel());
    EXPECT_FALSE(drawn.empty());
    const TRect r0 = f.Row(0);
    int green = 0;
    // Every pixel of row 0 other than the green square must be background. The handler's drawing
    // replaces caption and notes, and the green count must be 6x6 = 36.
    for (int y = r0.Top; y < r0.Bottom; ++y)
        for (int x = r0.Left; x < r0.Right; ++x) {
            const TColor c = p.Pixel(x, y);
            if (c == 0x00FF00u) ++green;
            else EXPECT_TRUE(IsBackground(c)) << x << "," << y;
        }
    EXPECT_EQ(green, 36);
}

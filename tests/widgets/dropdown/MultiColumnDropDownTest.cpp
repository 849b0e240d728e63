// The multi-column list picker driven as a person drives it: keys typed
// into the edit and into the open list, presses and releases on the list's
// rows, wheel steps; the open list checked as a picture.

#include "support/TestSupport.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/ImgList.h"
#include "platform/KeyCodes.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/DropDownForm.h"
#include "widgets/dropdown/ExMultiColumnDropDown.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A shown, active form with the picker focused and a second control after it.
struct PickerForm {
    // Header and footer are hidden so the open pop-up shows only the list; the picker is focused
    // after the form is shown and activated, so keys pressed on the form reach it.
    PickerForm()
    {
        form.SetClientSize(500, 400);
        picker = new TExMultiColumnDropDown(&form);
        picker->SetBounds(20, 20, 200, 21);
        // The control that takes focus when Return acts as Tab.
        next = new TEdit(&form);
        next->SetBounds(20, 300, 200, 21);
        picker->DropDownHeader().SetVisible(false);
        picker->DropDownFooter().SetVisible(false);
        form.ShowForm();
        ActivateWindowOf(form);
        picker->SetFocus();
    }
    TDropDownColumn* Column(const std::string& header, int width)
    {
        TDropDownColumn* c = picker->Columns().Add();
        c->SetHeader(header);
        c->SetWidth(width);
        return c;
    }
    TDropDownItem* Item(std::initializer_list<std::string> texts, int image = -1)
    {
        TDropDownItem* item = picker->Items().Add();
        // One text per column, in order; item texts may be shorter than the column count.
        for (const std::string& t : texts) item->Text().Add(t);
        // -1 means no picture, as the plain row in the image-column test uses.
        item->SetImageIndex(image);
        return item;
    }
    // Items with the given lookup texts (column 0), the lookup list made.
    void Lookups(std::initializer_list<std::string> texts)
    {
        // The lookup list is built at EndUpdate; the two-item lookup test counts it right after.
        picker->BeginUpdate();
        for (const std::string& t : texts) Item({t});
        picker->EndUpdate();
    }
    void Open()
    {
        // Alt+Down opens the list.
        PressKey(form, VK_DOWN, {ssAlt});
        ASSERT_TRUE(picker->DroppedDown());
    }
    TDropDownForm& Popup() { return *picker->DropDownForm(); }
    TExColGrid& Grid() { return *picker->ListGrid(); }
    // The grid's view: clicks, wheel steps and grabbed pictures of the open list go to it.
    TGridView& List() { return *Grid().View(); }
    TBitmap ListImage() { return ControlImage(&List()); }
    // The middle of a list row (cell area pixels).
    TPoint RowPoint(int row, int col = 0)
    {
        // Row 0 is the header, so item i sits at grid row i + 1; RowPoint(3, 1) is item 2's second
        // column.
        const TRect r = Grid().CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    RecordingMessageBoxes boxes;
    TForm form;
    TExMultiColumnDropDown* picker;
    TEdit* next;
};

// Compares the three 8-bit channels at shifts 0, 8 and 16 and fails on the first that differs by
// more than tolerance; 0xFFEFE3 against 0xFFEFE4 differs by 1 and passes with tolerance 1.
bool Near(TColor a, TColor b, int tolerance)
{
    auto ch = [](TColor c, int s) { return static_cast<int>((c >> s) & 0xFF); };
    for (int s : {0, 8, 16})
        if (std::abs(ch(a, s) - ch(b, s)) > tolerance) return false;
    return true;
}

// The first column of a row band holding a pixel darker than grey (text ink).
int FirstInk(const TBitmap& img, int top, int bottom, int left, int right)
{
    // Columns left to right, each scanned top to bottom, so the result is the left edge of the
    // text; -1 when no pixel has all channels below 0x60.
    for (int x = left; x < right; ++x)
        for (int y = top; y < bottom; ++y) {
            const TColor c = img.Pixel(x, y);
            if ((c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60) return x;
        }
    return -1;
}

} // namespace

// --- items and index ---------------------------------------------------------------------

TEST(MultiColumnDropDown, WithoutItemsNothingIsEverSelected)
{
    PickerForm f;
    f.Column("Name", 80);
    // Each navigation key on the closed picker must leave the index at -1.
    for (int key : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END}) {
        PressKey(f.form, key);
        EXPECT_EQ(f.picker->ItemIndex(), -1) << key;
    }
    SendMouseWheel(*f.picker, -120);
    SendMouseWheel(*f.picker, 120);
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    // In the open list, too.
    f.Open();
    for (int key : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END}) PressKey(f.Popup(), key);
    SendMouseWheel(f.List(), -120, 10, 30);
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    // (10, 5) lies in the header row of the open list.
    SendClick(f.List(), 10, 5);
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    // `boxes` records every message box shown; none may appear.
    EXPECT_TRUE(f.boxes.shown.empty());
}

TEST(MultiColumnDropDown, EndUpdateWithoutItemsKeepsTheLookupList)
{
    PickerForm f;
    f.Lookups({"Abc", "abd"});
    ASSERT_EQ(f.picker->LookupItems().Count(), 2);
    // Clearing the items and ending an update again leaves the lookup list as built, still two
    // entries.
    f.picker->Items().Clear();
    f.picker->EndUpdate();
    EXPECT_EQ(f.picker->LookupItems().Count(), 2);
}

TEST(MultiColumnDropDown, ItemIndexTakesTheLookupColumnText)
{
    PickerForm f;
    f.Item({"x"});
    f.Item({"y"});
    f.Item({"A", "B"});
    struct Case {
        int lookupColumn;
        std::string text;
    } cases[] = {{1, "B"}, {0, "A"}, {2, ""}};
    for (const Case& c : cases) {
        f.picker->SetText("old");
        f.picker->SetLookupColumn(c.lookupColumn);
        f.picker->SetItemIndex(2);
        EXPECT_EQ(f.picker->ItemIndex(), 2);
        EXPECT_EQ(f.picker->Text(), c.text) << c.lookupColumn;
    }
    // At or beyond the count: ignored.
    f.picker->SetItemIndex(3);
    EXPECT_EQ(f.picker->ItemIndex(), 2);
}

TEST(MultiColumnDropDown, GetItemIndexComparesExactly)
{
    PickerForm f;
    f.Lookups({"Abc", "abc"});
    // Exact and case-sensitive: "abc" is item 1 and "ABC" finds nothing.
    EXPECT_EQ(f.picker->GetItemIndex("abc"), 1);
    EXPECT_EQ(f.picker->GetItemIndex("ABC"), -1);
}

// An item without a text at the lookup column counts as an empty text: no
// keystroke raises the string list's index error.
TEST(MultiColumnDropDown, AnItemWithoutALookupTextRaisesNothing)
{
    PickerForm f;
    f.Column("A", 80);
    f.Column("B", 80);
    f.Item({"x"});
    f.Item({"q", "xylophone"});
    // Item 0 has no text at column 1, so it counts as "": GetItemIndex("") finds it, and "x" only
    // matches item 1's "xylophone" by prefix.
    f.picker->SetLookupColumn(1);
    f.picker->EndUpdate();
    EXPECT_EQ(f.picker->GetItemIndex("x"), -1);
    EXPECT_EQ(f.picker->GetItemIndex(""), 0);
    std::string found;
    int index = -2;
    // FindLookup reports the prefix match and its index through the out parameters.
    EXPECT_TRUE(f.picker->FindLookup("x", found, index));
    EXPECT_EQ(index, 1);
    TypeKeys(f.form, "x");
    EXPECT_EQ(f.picker->EditTextAll(), "xylophone");
    f.Open();
    TypeKeys(f.Popup(), "xy");
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    // The streamed message is evaluated only when the check fails, that is, when `shown` has an
    // entry to read.
    EXPECT_TRUE(f.boxes.shown.empty()) << f.boxes.shown.front().text;
}

// --- completion in the edit --------------------------------------------------------------

TEST(MultiColumnDropDown, TypingCompletesFromTheLookupTexts)
{
    PickerForm f;
    f.Lookups({"Abc", "abd"});
    // The match is case-insensitive: "a" picks "Abc", keeps the typed "a" and appends "bc"
    // selected, so SelStart 1 and SelLength 2.
    TypeKeys(f.form, "a");
    EXPECT_EQ(f.picker->EditTextAll(), "abc");
    EXPECT_EQ(f.picker->SelStart(), 1);
    EXPECT_EQ(f.picker->SelLength(), 2);
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    // The next letter replaces the completed part and completes again.
    TypeKeys(f.form, "bd");
    EXPECT_EQ(f.picker->EditTextAll(), "abd");
    EXPECT_EQ(f.picker->ItemIndex(), 1);
}

TEST(MultiColumnDropDown, TheLastLetterOfAWholeTextTakesTheItemsCaseOnRelease)
{
    PickerForm f;
    f.Lookups({"Abc"});
    f.picker->SetText("ab");
    f.picker->SetSelStart(2);
    // Key down with caret at 2 and character "c": the text becomes the whole lookup text,
    // differing only in case.
    SendKeyDown(*f.picker, 'C', {}, "c");
    EXPECT_EQ(f.picker->EditTextAll(), "abc") << "the completion changes nothing";
    SendKeyUp(*f.picker, 'C');
    // On release the text takes the item's own case, the caret goes to the end and nothing stays
    // selected.
    EXPECT_EQ(f.picker->EditTextAll(), "Abc");
    EXPECT_EQ(f.picker->SelStart(), 3);
    EXPECT_EQ(f.picker->SelLength(), 0);
    EXPECT_EQ(f.picker->ItemIndex(), 0);
}

TEST(MultiColumnDropDown, APrefixMatchingNothingKeepsTheTextBeforeTheCaret)
{
    PickerForm f;
    f.Lookups({"Abc", "abd"});
    f.picker->SetText("zzrest");
    f.picker->SetSelStart(2);
    // No lookup text starts with "zzq", so the text after the caret is dropped and nothing is
    // completed.
    TypeKeys(f.form, "q");
    EXPECT_EQ(f.picker->EditTextAll(), "zzq");
    EXPECT_EQ(f.picker->SelStart(), 3);
}

TEST(MultiColumnDropDown, MatchCaseCompletesOnlyTheSameCase)
{
    PickerForm f;
    f.picker->SetMatchCase(true);
    f.Lookups({"Abc", "abd"});
    // With MatchCase "Abc" no longer matches "a", so "abd" is completed.
    TypeKeys(f.form, "a");
    EXPECT_EQ(f.picker->EditTextAll(), "abd");
    EXPECT_EQ(f.picker->ItemIndex(), 1);
}

TEST(MultiColumnDropDown, EnterTakesTheLookupEntry)
{
    PickerForm f;
    f.Lookups({"xyz", "ABC"});
    f.picker->SetText("abc");
    f.picker->SetSelStart(3);
    int changes = 0;
    f.picker->OnChange = [&](TControl*) { ++changes; };
    // Return looks "abc" up without regard to case, finds "ABC" and takes its text and index.
    PressKey(f.form, VK_RETURN);
    EXPECT_EQ(f.picker->EditTextAll(), "ABC");
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    EXPECT_GE(changes, 1);
}

TEST(MultiColumnDropDown, ReturnIsTabMovesOnWithoutAnEnterCharacter)
{
    PickerForm f;
    f.Lookups({"xyz", "ABC"});
    f.picker->SetReturnIsTab(true);
    std::vector<char32_t> chars;
    f.picker->OnKeyPress = [&](TControl*, char32_t& k) { chars.push_back(k); };
    f.picker->SetText("abc");
    f.picker->SetSelStart(3);
    PressKey(f.form, VK_RETURN);
    // Messages are processed before the focus is checked.
    Application_ProcessMessages();
    EXPECT_TRUE(f.next->Focused());
    EXPECT_EQ(f.picker->EditTextAll(), "ABC");
    // No carriage return (13) may reach OnKeyPress.
    for (char32_t c : chars) EXPECT_NE(c, 13u);
}

// --- selection steps ---------------------------------------------------------------------

TEST(MultiColumnDropDown, StepsOverAHundredItems)
{
    PickerForm f;
    f.Column("Name", 80);
    f.picker->BeginUpdate();
    for (int i = 0; i < 100; ++i) f.Item({"Item " + std::to_string(i)});
    f.picker->EndUpdate();
    struct Case {
        int from;
        int key;
        int to;
    } cases[] = {{95, VK_NEXT, 99}, {5, VK_PRIOR, 0}, {99, VK_DOWN, 99}, {-1, VK_UP, 0},
                 {-1, VK_DOWN, 0},  {0, VK_UP, 0},    {20, VK_NEXT, 30}, {30, VK_PRIOR, 20}};
    for (const Case& c : cases) {
        f.picker->SetItemIndex(c.from);
        PressKey(f.form, c.key);
        EXPECT_EQ(f.picker->ItemIndex(), c.to) << c.from << " " << c.key;
        EXPECT_EQ(f.picker->Text(), "Item " + std::to_string(c.to));
    }
    // Home and End move only while the editor takes no text.
    f.picker->SetItemIndex(50);
    // With the editor enabled End stays with the edit text, so the index keeps 50.
    PressKey(f.form, VK_END);
    EXPECT_EQ(f.picker->ItemIndex(), 50);
    f.picker->SetEditorEnabled(false);
    PressKey(f.form, VK_END);
    EXPECT_EQ(f.picker->ItemIndex(), 99);
    PressKey(f.form, VK_HOME);
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    f.picker->SetEditorEnabled(true);
    // The wheel over the edit.
    f.picker->SetItemIndex(3);
    // A notch towards the user steps down one item (3 to 4); two notches away step back up two (4
    // to 2).
    SendMouseWheel(*f.picker, -120);
    EXPECT_EQ(f.picker->ItemIndex(), 4);
    SendMouseWheel(*f.picker, 120);
    SendMouseWheel(*f.picker, 120);
    EXPECT_EQ(f.picker->ItemIndex(), 2);
}

TEST(MultiColumnDropDown, TypingInTheOpenListFindsAnItem)
{
    PickerForm f;
    f.Column("Name", 80);
    f.Lookups({"ABC", "Ab", "b", "c"});
    f.picker->SetItemIndex(3);
    f.Open();
    // Opening moves focus into the list.
    ASSERT_TRUE(f.List().Focused());
    TypeKeys(f.Popup(), "a");
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    // The entry grows to "abc"; "ABC" still matches first, so the index stays 0 at grid row 1.
    TypeKeys(f.Popup(), "bc");
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    EXPECT_EQ(f.picker->LookupEntry(), "abc");
    EXPECT_EQ(f.Grid().Row(), 1);
    EXPECT_EQ(f.picker->Text(), "ABC");
    // A character no text begins with starts the search anew and misses.
    TypeKeys(f.Popup(), "z");
    EXPECT_EQ(f.picker->LookupEntry(), "");
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    // With case: "a" finds nothing.
    PressKey(f.Popup(), VK_ESCAPE);
    // Escape closes the list first, so the case setting applies to a fresh opening.
    f.picker->SetCaseSensitive(true);
    f.picker->SetItemIndex(3);
    f.Open();
    TypeKeys(f.Popup(), "a");
    // Both candidates start with a capital A, so a case-sensitive "a" finds nothing and item 3
    // stays at row 4.
    EXPECT_EQ(f.picker->ItemIndex(), 3);
    EXPECT_EQ(f.Grid().Row(), 4);
}

// Characters that share their codes with navigation keys ("!" PageUp, "&"
// Up, "(" Down, ...) are searched like any other.
TEST(MultiColumnDropDown, PunctuationTypedInTheOpenListIsSearched)
{
    PickerForm f;
    f.Column("Name", 80);
    f.Lookups({"plain", "(round)", "&and", "!bang"});
    f.Open();
    for (const auto& [typed, item] : {std::pair{"(", 1}, std::pair{"&", 2}, std::pair{"!", 3}}) {
        // After "(" the entry "(&" matches nothing, so the search restarts from "&" alone and
        // finds item 2; the entry must equal just the typed character.
        TypeKeys(f.Popup(), typed);
        EXPECT_EQ(f.picker->ItemIndex(), item) << typed;
        EXPECT_EQ(f.picker->LookupEntry(), typed);
    }
}

TEST(MultiColumnDropDown, KeysInTheListMoveTheValueAndEscapeRestoresIt)
{
    PickerForm f;
    f.Column("Name", 80);
    f.Lookups({"a0", "a1", "a2", "a3", "a4", "a5"});
    f.picker->SetItemIndex(2);
    f.Open();
    // Item 2 is at grid row 3, one below the header.
    EXPECT_EQ(f.Grid().Row(), 3);
    PressKey(f.Popup(), VK_DOWN);
    PressKey(f.Popup(), VK_DOWN);
    EXPECT_EQ(f.picker->ItemIndex(), 4) << "moving in the list changes the value at once";
    EXPECT_EQ(f.picker->Text(), "a4");
    PressKey(f.Popup(), VK_ESCAPE);
    EXPECT_FALSE(f.picker->DroppedDown());
    // Escape restores the index and text held before opening.
    EXPECT_EQ(f.picker->ItemIndex(), 2);
    EXPECT_EQ(f.picker->Text(), "a2");
    // Enter keeps the row reached and reports the choice.
    int selects = 0;
    f.picker->OnSelect = [&](TControl*) { ++selects; };
    f.Open();
    PressKey(f.Popup(), VK_UP);
    // Up from item 2 reaches item 1; Return closes, keeps it and fires OnSelect once.
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    EXPECT_EQ(f.picker->Text(), "a1");
    EXPECT_EQ(selects, 1);
}

TEST(MultiColumnDropDown, AClickOnARowChoosesIt)
{
    PickerForm f;
    f.Column("Name", 80);
    f.Column("Note", 80);
    f.Lookups({"a0", "a1", "a2", "a3"});
    int selects = 0;
    f.picker->OnSelect = [&](TControl* s) {
        EXPECT_EQ(s, f.picker);
        ++selects;
    };
    f.Open();
    const TPoint p = f.RowPoint(3, 1);
    // Press and release on item 2's second column choose the row and close the list.
    SendMouseDown(f.List(), p.X, p.Y);
    SendMouseUp(f.List(), p.X, p.Y);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 2);
    EXPECT_EQ(f.picker->Text(), "a2");
    EXPECT_EQ(selects, 1);
    // A click on the header chooses nothing.
    f.Open();
    // A click in the header row leaves the list open and fires no OnSelect.
    SendClick(f.List(), 10, 5);
    EXPECT_TRUE(f.picker->DroppedDown());
    EXPECT_EQ(selects, 1);
}

TEST(MultiColumnDropDown, AWheelStepInTheListMovesTheRowOnly)
{
    PickerForm f;
    f.Column("Name", 80);
    f.Lookups({"a0", "a1", "a2", "a3"});
    f.picker->SetItemIndex(0);
    f.Open();
    const TPoint p = f.RowPoint(1);
    SendMouseWheel(f.List(), -120, p.X, p.Y);
    // The wheel moves the grid row from 1 to 2 but leaves ItemIndex; only Return takes the row,
    // item 1.
    EXPECT_EQ(f.Grid().Row(), 2);
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_EQ(f.picker->ItemIndex(), 1);
}

// --- pop-up sizes ------------------------------------------------------------------------

TEST(MultiColumnDropDown, ThePopupShowsWholeRows)
{
    PickerForm f;
    f.Column("Name", 80);
    f.picker->BeginUpdate();
    for (int i = 0; i < 40; ++i) f.Item({"Item " + std::to_string(i)});
    f.picker->EndUpdate();
    f.picker->SetDropDownHeight(300);
    f.Open();
    // The header's 25 plus 12 rows of 22 is 289, plus 2 gives 291; a 13th row would need 311, more
    // than 300.
    EXPECT_EQ(f.Popup().Height(), 291);
    EXPECT_EQ(f.Grid().VisibleRowCount(), 12);
}

TEST(MultiColumnDropDown, ColumnsScaleToThePopupWidth)
{
    PickerForm f;
    f.Column("Name", 80);
    f.Column("Note", 120);
    f.Lookups({"a", "b", "c"});
    f.picker->SetDropDownAutoWidth(false);
    f.picker->SetDropDownWidth(300);
    f.Open();
    EXPECT_EQ(f.Popup().Width(), 300);
    // The 300-pixel pop-up less 2 leaves 298 for the columns: 80 of 200 is 119.2, giving 119, and
    // 119 + 179 = 298.
    EXPECT_EQ(f.Grid().ColWidths(0), 119);
    EXPECT_EQ(f.Grid().ColWidths(1), 179);
    // Scaling changes only the grid's widths; the columns keep 80 and 120.
    EXPECT_EQ(f.picker->Columns().Items(0)->Width(), 80);
    EXPECT_EQ(f.picker->Columns().Items(1)->Width(), 120);
}

TEST(MultiColumnDropDown, AutoWidthFollowsTheColumns)
{
    PickerForm f;
    f.Column("Name", 80);
    f.Column("Note", 120);
    f.Lookups({"a", "b", "c"});
    f.Open();
    // Auto width is the columns' sum plus 2.
    EXPECT_EQ(f.Popup().Width(), 80 + 120 + 2);
}

TEST(MultiColumnDropDown, WordWrapRowsAreAtLeast24High)
{
    PickerForm f;
    f.Column("Name", 80)->SetWordwrap(true);
    f.Lookups({"a", "b"});
    f.Open();
    // Word-wrapped item rows get 24 instead of the default 22; the header keeps its 25.
    EXPECT_EQ(f.Grid().RowHeights(1), 24);
    EXPECT_EQ(f.Grid().RowHeights(2), 24);
    EXPECT_EQ(f.Grid().RowHeights(0), 25);
}

// Columns changed while the pop-up is open take effect at the next opening.
TEST(MultiColumnDropDown, ColumnsChangedWhileOpen)
{
    PickerForm f;
    f.Column("Name", 80);
    f.Column("Note", 120);
    f.Lookups({"a", "b"});
    f.Open();
    f.picker->Columns().Delete(1);
    // Resizing columns while open, then grabbing a picture, must raise nothing; the grid keeps the
    // columns it opened with.
    f.picker->SizeColumnsToDropDown();
    (void)f.ListImage();
    f.Column("More", 50);
    f.Column("Most", 50);
    f.picker->SizeColumnsToDropDown();
    (void)f.ListImage();
    EXPECT_EQ(f.Grid().ColCount(), 2);
    PressKey(f.Popup(), VK_ESCAPE);
    f.Open();
    // After reopening the grid has the three columns now defined.
    EXPECT_EQ(f.Grid().ColCount(), 3);
    EXPECT_TRUE(f.boxes.shown.empty());
}

// --- drawing -----------------------------------------------------------------------------

TEST(MultiColumnDropDown, TheHeaderIsALunaGradientAfterConstruction)
{
    PickerForm f;
    f.Column("Name", 80);
    f.Lookups({"a"});
    f.Open();
    const TBitmap img = f.ListImage();
    // With 80 bands over 25 rows several bands share a row: the top row
    // shows the second band, one step from the start colour.
    EXPECT_TRUE(Near(img.Pixel(10, 0), 0xFFEFE3, 1)) << std::hex << img.Pixel(10, 0);
    // The low byte of the top row must exceed that of row 12.
    EXPECT_GT(img.Pixel(10, 0) & 0xFF, img.Pixel(10, 12) & 0xFF) << "lighter at the top";
    EXPECT_TRUE(Near(img.Pixel(10, 23), 0xFFD2AF, 4)) << std::hex << img.Pixel(10, 23);
    // Row 24, the last of the 25-pixel header, is its bottom line.
    EXPECT_EQ(img.Pixel(10, 24), f.picker->FixedLineColor()) << "the header's bottom line";
}

TEST(MultiColumnDropDown, AHeaderWithoutSecondColourIsPlain)
{
    PickerForm f;
    f.Column("Name", 80);
    f.Lookups({"a"});
    f.picker->SetHeaderColor(0x3060C0);
    f.picker->SetHeaderColorTo(clNone);
    f.Open();
    const TBitmap img = f.ListImage();
    // With HeaderColorTo set to clNone every header row above the bottom line has the plain
    // colour.
    for (int y = 0; y < 24; ++y) EXPECT_EQ(img.Pixel(60, y), 0x3060C0u) << y;
}

TEST(MultiColumnDropDown, TheSelectedRowIsDrawnInSegments)
{
    // The outermost corner pixel of a rounded end shows the cell colour;
    // an open end has the selection's border there.
    const TColor border = 0x8DD7D3;
    auto ends = [&](int columns) {
        PickerForm f;
        for (int i = 0; i < columns; ++i) f.Column("C", 60);
        f.Lookups({"a", "b"});
        // Item 1 is selected, so the checked row is grid row 2.
        f.picker->SetItemIndex(1);
        f.Open();
        const TBitmap img = f.ListImage();
        std::string r;
        for (int c = 0; c < columns; ++c) {
            const TRect cell = f.Grid().CellRect(c, 2);
            const TColor left = img.Pixel(cell.Left, cell.Top), right = img.Pixel(cell.Right - 2, cell.Top);
            EXPECT_TRUE(left == clWhite || left == border) << std::hex << left;
            // A white left corner marks a rounded start "(", the border colour an open one "-";
            // the right corner likewise gives ")" or "-".
            r += left == clWhite ? "(" : "-";
            r += right == clWhite ? ")" : "-";
        }
        return r;
    };
    EXPECT_EQ(ends(1), "()");
    // Three columns: only the row's outer ends are rounded, the inner ends open.
    EXPECT_EQ(ends(3), "(----)");
}

TEST(MultiColumnDropDown, AnOwnerDrawnListDrawsNothingElse)
{
    PickerForm f;
    f.Column("Name", 80);
    f.Column("Note", 80);
    f.Lookups({"a", "b"});
    f.picker->SetItemIndex(0);
    int calls = 0;
    f.picker->OnDropDownDrawItem = [&](TControl* s, int, int, TCanvas& canvas, TRect r) {
        EXPECT_EQ(s, f.picker);
        ++calls;
        canvas.Brush().SetColor(0x00FF00);
        canvas.FillRect(r);
    };
    f.Open();
    const TBitmap img = f.ListImage();
    // Two columns over the header and two rows make 6 cells, each drawn through the handler at
    // least once.
    EXPECT_GE(calls, 6);
    const TRect cells = f.Grid().BoxRect(0, 0, 1, 2);
    // Every pixel of the whole cell area must be the handler's green; the test stops at the first
    // mismatch.
    for (int y = cells.Top; y < cells.Bottom; ++y)
        for (int x = cells.Left; x < cells.Right; ++x)
            if (img.Pixel(x, y) != 0x00FF00u) {
                ADD_FAILURE() << "pixel " << x << "," << y << " " << std::hex << img.Pixel(x, y);
                return;
            }
}

TEST(MultiColumnDropDown, AnImageColumnPlacesImageAndText)
{
    PickerForm f;
    TCustomImageList images(16, 16);
    TBitmap red(16, 16);
    red.Canvas().Brush().SetColor(0x0000FF);
    red.Canvas().FillRect({0, 0, 16, 16});
    red.Canvas().Flush();
    red.SetPixel(0, 15, clWhite); // the transparent colour
    images.Add(red);
    f.picker->SetImages(&images);
    f.Column("Name", 120)->SetColumnType(ctImage);
    f.Item({"WWW"}, -1);
    f.Item({"WWW"}, 0);
    f.picker->EndUpdate();
    // With no selection no selection face covers either row.
    f.picker->SetItemIndex(-1);
    f.Open();
    const TBitmap img = f.ListImage();
    const TRect plain = f.Grid().CellRect(0, 1), pictured = f.Grid().CellRect(0, 2);
    // Inside the cell's line (width 1).
    const int inner = plain.Left + 1;
    const int textPlain = FirstInk(img, plain.Top + 2, plain.Bottom - 2, plain.Left, plain.Right);
    const int textPictured =
        FirstInk(img, pictured.Top + 2, pictured.Bottom - 2, pictured.Left + 1 + 2 + 16, pictured.Right);
    EXPECT_GE(textPlain, inner + 2);
    EXPECT_LE(textPlain, inner + 3);
    // The picture moves the text 18 pixels right: 16 for the picture and 2 more.
    EXPECT_EQ(textPictured - textPlain, 18);
    const int mid = (pictured.Top + pictured.Bottom) / 2;
    // Red runs from inner + 2 to inner + 17, 16 pixels, with none at inner + 1.
    EXPECT_EQ(img.Pixel(inner + 2, mid), 0x0000FFu);
    EXPECT_NE(img.Pixel(inner + 1, mid), 0x0000FFu);
    EXPECT_EQ(img.Pixel(inner + 2 + 15, mid), 0x0000FFu);
}

// An image list destroyed elsewhere is let go by the picker and by its list
// grid: the list opens again and draws the row without the picture.
TEST(MultiColumnDropDown, AnImageListDestroyedElsewhereIsLetGo)
{
    PickerForm f;
    auto* images = new TCustomImageList(16, 16);
    TBitmap red(16, 16);
    red.Canvas().Brush().SetColor(0x0000FF);
    red.Canvas().FillRect({0, 0, 16, 16});
    red.Canvas().Flush();
    red.SetPixel(0, 15, clWhite);
    images->Add(red);
    f.picker->SetImages(images);
    f.Column("Name", 120)->SetColumnType(ctImage);
    f.Item({"WWW"}, 0);
    f.picker->EndUpdate();
    f.Open();
    // While open, the grid uses the picker's list.
    EXPECT_EQ(f.Grid().Images(), images);
    PressKey(f.Popup(), VK_ESCAPE);
    ASSERT_FALSE(f.picker->DroppedDown());
    delete images;
    EXPECT_EQ(f.picker->Images(), nullptr);
    // Deleting the list clears it from both the picker and its list grid.
    EXPECT_EQ(f.Grid().Images(), nullptr);
    f.Open();
    const TBitmap img = f.ListImage();
    const TRect cell = f.Grid().CellRect(0, 1);
    // Reopening draws the row without the red picture.
    EXPECT_NE(img.Pixel(cell.Left + 3, (cell.Top + cell.Bottom) / 2), 0x0000FFu);
}

// --- colour presets ----------------------------------------------------------------------

TEST(MultiColumnDropDown, StylePresets)
{
    PickerForm f;
    TExMultiColumnDropDown& p = *f.picker;

    // Each preset sets header, line and selection colours together.
    p.SetComponentStyle(tsOffice2003Blue);
    EXPECT_EQ(p.HeaderColor(), 0xD68759u);
    EXPECT_EQ(p.HeaderColorTo(), 0x933803u);
    EXPECT_EQ(p.HeaderFont().Color(), clWhite);
    EXPECT_EQ(p.LineColor(), 0x962D00u);
    EXPECT_EQ(p.FixedLineColor(), 0x962D00u);
    EXPECT_EQ(p.SelectionTextColor(), clBlack);
    EXPECT_EQ(p.SelectionColorStyle(), scOffice2007);

    p.SetComponentStyle(tsWindowsXP);
    EXPECT_EQ(p.SelectionColor(), clHighlight);
    EXPECT_EQ(p.SelectionColorTo(), clHighlight);
    EXPECT_EQ(p.SelectionTextColor(), clHighlightText);
    EXPECT_EQ(p.LineColor(), 0xC0C0C0u);
    EXPECT_EQ(p.FixedLineColor(), clBlack);

    p.SetComponentStyle(tsOffice2010Blue);
    EXPECT_EQ(p.HeaderColor(), 0xEDDBCDu);
    EXPECT_EQ(p.HeaderColorTo(), clNone);
    EXPECT_EQ(p.SelectionColor(), 0x6CD0FFu);
    EXPECT_EQ(p.SelectionColorTo(), 0x6CD0FFu);
    EXPECT_EQ(p.HeaderFont().Color(), 0x5B391Eu);

    p.SetComponentStyle(tsWindows7);
    EXPECT_EQ(p.SelectionColorStyle(), scWindows7);
    EXPECT_EQ(p.LineColor(), 0xFBD6B8u) << "the table's lines come after the selection style's";

    // tsCustom changes nothing.
    p.SetHeaderColor(0x010203);
    p.SetLineColor(0x040506);
    const std::vector<TColor> before = {p.HeaderColor(),     p.HeaderColorTo(),     p.LineColor(),
                                        p.FixedLineColor(),  p.SelectionTextColor(), p.SelectionColor(),
                                        p.SelectionColorTo(), p.HeaderFont().Color()};
    // tsCustom leaves all eight colours as they were set.
    p.SetComponentStyle(tsCustom);
    const std::vector<TColor> after = {p.HeaderColor(),     p.HeaderColorTo(),     p.LineColor(),
                                       p.FixedLineColor(),  p.SelectionTextColor(), p.SelectionColor(),
                                       p.SelectionColorTo(), p.HeaderFont().Color()};
    EXPECT_EQ(before, after);

    // Setting the selection style alone also sets both line colours; scOffice2007 gives the same
    // pair as a new picker.
    p.SetSelectionColorStyle(scWindows7);
    EXPECT_EQ(p.LineColor(), 0xECECF0u);
    EXPECT_EQ(p.FixedLineColor(), 0xD4D2D1u);
    p.SetSelectionColorStyle(scOffice2007);
    EXPECT_EQ(p.LineColor(), 0xF1EDEBu);
    EXPECT_EQ(p.FixedLineColor(), 0xD1BBA4u);
}

TEST(MultiColumnDropDown, ConstructionAndAssign)
{
    PickerForm f;
    TExMultiColumnDropDown& p = *f.picker;
    // Defaults of a newly made picker.
    EXPECT_EQ(p.ItemIndex(), -1);
    EXPECT_EQ(p.LookupColumn(), 0);
    EXPECT_EQ(p.HeaderHeight(), 25);
    EXPECT_EQ(p.DropDownRowHeight(), 22);
    EXPECT_EQ(p.DropDownHeight(), 200);
    EXPECT_EQ(p.DropDownColor(), clWhite);
    EXPECT_EQ(p.SelectionColor(), 0xD7FFFDu);
    EXPECT_EQ(p.SelectionColorTo(), 0x58D4FCu);
    EXPECT_EQ(p.HeaderFont().Color(), 0x723708u);
    EXPECT_EQ(p.LineColor(), 0xF1EDEBu);
    EXPECT_EQ(p.FixedLineColor(), 0xD1BBA4u);
    EXPECT_TRUE(p.DropDownAutoWidth());
    EXPECT_TRUE(p.ColumnSizeWithDropDown());

    f.Column("Name", 90)->SetAutoSize(true);
    f.Lookups({"x", "y", "z"});
    p.SetItemIndex(2);
    p.SetLookupColumn(0);
    p.SetHeaderHeight(30);
    TExMultiColumnDropDown copy(&f.form);
    // Assign copies items, columns, header height and ItemIndex, but not the text.
    copy.Assign(&p);
    EXPECT_EQ(copy.Items().Count(), 3);
    EXPECT_EQ(copy.Items().Items(2)->TextAt(0), "z");
    ASSERT_EQ(copy.Columns().Count(), 1);
    EXPECT_EQ(copy.Columns().Items(0)->Width(), 90);
    EXPECT_TRUE(copy.Columns().Items(0)->AutoSize());
    EXPECT_EQ(copy.HeaderHeight(), 30);
    EXPECT_EQ(copy.ItemIndex(), 2);
    EXPECT_EQ(copy.Text(), "") << "the index is copied without the text";
    // The copies are the copy's own.
    p.Items().Items(2)->Text().Put(0, "changed");
    // The copy holds its own item texts: changing the source leaves "z".
    EXPECT_EQ(copy.Items().Items(2)->TextAt(0), "z");
}

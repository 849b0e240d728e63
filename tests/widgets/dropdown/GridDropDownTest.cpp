// The grid drop-down edit driven as a person drives it: keys typed into the
// edit and into the open list, presses and releases on the list's header
// and rows, its cells edited in place.

#include "support/TestSupport.h"

#include "PickerForm.h"

#include "platform/BalloonWindow.h"
#include "support/gui/ControlInput.h"
#include "platform/GridView.h"
#include "platform/ImgList.h"
#include "platform/KeyCodes.h"
#include "widgets/GridDragDropSettings.h"
#include "widgets/dropdown/ExCustomGridDropDown.h"
#include "widgets/grid_render/DnDPart.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_io/SortSettings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

struct GridDropDownForm : PickerForm<TCustomExGridDropDown> {
    GridDropDownForm() : PickerForm(200)
    {
        picker->DropDownHeader().SetVisible(false);
        picker->DropDownFooter().SetVisible(false);
    }
    TDropDownColumn* Column(const std::string& header, int width = 80)
    {
        TDropDownColumn* c = picker->Columns().Add();
        c->SetHeader(header);
        c->SetWidth(width);
        return c;
    }
    void Item(std::initializer_list<std::string> texts)
    {
        TDropDownItem* item = picker->Items().Add();
        for (const std::string& t : texts) item->Text().Add(t);
    }
    // One column of items with the given lookup texts, the lookup list made.
    void Lookups(std::initializer_list<std::string> texts)
    {
        Column("Name", 120);
        picker->BeginUpdate();
        for (const std::string& t : texts) Item({t});
        picker->EndUpdate();
    }
    TCustomExGridDropDown::TExColGrid& Grid() { return *picker->ListGrid(); }
    TGridView& List() { return *Grid().View(); }
    // The middle of a list cell (cell area pixels).
    TPoint CellPoint(int col, int row)
    {
        const TRect r = Grid().CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // The lookup texts of the rows the list shows.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> rows;
        for (int r = Grid().FixedRows(); r < Grid().RowCount(); ++r) rows.push_back(Grid().Cells(0, r));
        return rows;
    }
    RecordingMessageBoxes boxes;
};

using Rows = std::vector<std::string>;

} // namespace

TEST(GridDropDown, StartsAsCreatedInCode)
{
    GridDropDownForm f;
    EXPECT_EQ(f.picker->Columns().Count(), 0);
    EXPECT_EQ(f.picker->Version(), "6.0.1.1");
    EXPECT_TRUE(f.picker->UseItems());
    EXPECT_EQ(f.picker->LookupMethod(), lmLookup);
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    EXPECT_EQ(f.picker->DropDownHeight(), 200);
    EXPECT_EQ(f.picker->DropDownColor(), clWhite);
    ASSERT_NE(f.picker->GetGrid(), nullptr);
    EXPECT_TRUE(f.Grid().FixedRowAlways);
    EXPECT_EQ(f.Grid().Navigation().HomeEndKey, heFirstLastRow);
}

// Typing in the open list narrows it to the rows containing the entry,
// taken literally: characters of the filter expressions match themselves.
TEST(GridDropDown, NarrowDownKeepsTheRowsContainingTheEntry)
{
    GridDropDownForm f;
    f.picker->SetLookupMethod(lmNarrowDown);
    f.Lookups({"Apple", "Pear", "Pineapple"});
    f.Open();
    ASSERT_TRUE(f.List().Focused());
    TypeKeys(f.Popup(), "app");
    EXPECT_EQ(f.Shown(), (Rows{"Apple", "Pineapple"}));
    EXPECT_EQ(f.picker->EditTextAll(), "Apple");
    EXPECT_EQ(f.picker->SelStart(), 3);
    EXPECT_EQ(f.picker->SelLength(), 2);
    EXPECT_EQ(f.Grid().Row(), 1);
    // Taking the entry back letter by letter widens the list again.
    for (int i = 0; i < 3; ++i) PressKey(f.Popup(), VK_BACK);
    EXPECT_EQ(f.picker->LookupEntry(), "");
    EXPECT_EQ(f.Shown(), (Rows{"Apple", "Pear", "Pineapple"}));
    for (const char* typed : {"(", "&", "|", "<"}) {
        for (int i = 0; i < 3; ++i) PressKey(f.Popup(), VK_BACK);
        TypeKeys(f.Popup(), typed);
        EXPECT_EQ(f.Shown(), Rows{}) << typed;
        EXPECT_EQ(f.Grid().RowCount(), 1) << "the header row stays";
    }
    EXPECT_TRUE(f.boxes.shown.empty());
    // The rows that hold the character are kept.
    PressKey(f.Popup(), VK_ESCAPE);
    f.picker->Items().Items(1)->Text().Put(0, "Pear (green)");
    f.picker->EndUpdate();
    f.picker->SetFocus();
    f.Open();
    TypeKeys(f.Popup(), "(");
    EXPECT_EQ(f.Shown(), Rows{"Pear (green)"});
}

TEST(GridDropDown, LookupInADropDownListStartsANewEntry)
{
    GridDropDownForm f;
    f.picker->SetStyle(dsDropDownList);
    EXPECT_FALSE(f.picker->EditorEnabled());
    f.Lookups({"Apple", "Banana", "Blueberry", "Cherry"});
    TypeKeys(f.form, "a");
    EXPECT_EQ(f.picker->Text(), "Apple");
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    // "ab" begins no item: "b" starts a new entry.
    TypeKeys(f.form, "b");
    EXPECT_EQ(f.picker->Text(), "Banana");
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    EXPECT_EQ(f.picker->LookupEntry(), "b");
    TypeKeys(f.form, "l");
    EXPECT_EQ(f.picker->Text(), "Blueberry");
    EXPECT_EQ(f.picker->ItemIndex(), 2);
    // Nothing begins with "x": the entry starts over, the item stays.
    TypeKeys(f.form, "x");
    EXPECT_EQ(f.picker->LookupEntry(), "");
    EXPECT_EQ(f.picker->ItemIndex(), 2);
}

TEST(GridDropDown, LookupNoneNeverMovesOrNarrowsTheList)
{
    GridDropDownForm f;
    f.picker->SetLookupMethod(lmNone);
    f.Lookups({"Apple", "Banana", "Cherry"});
    f.picker->SetItemIndex(0);
    f.Open();
    TypeKeys(f.Popup(), "ch");
    EXPECT_EQ(f.Grid().Row(), 1);
    EXPECT_EQ(f.Shown(), (Rows{"Apple", "Banana", "Cherry"}));
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    PressKey(f.Popup(), VK_ESCAPE);
    // In the edit only the completion works.
    f.picker->SetText("");
    TypeKeys(f.form, "b");
    EXPECT_EQ(f.picker->EditTextAll(), "banana");
    EXPECT_EQ(f.picker->LookupEntry(), "");
}

TEST(GridDropDown, LookupInTheOpenListMakesTheRowCurrent)
{
    GridDropDownForm f;
    f.Lookups({"Apple", "Banana", "Cherry"});
    f.Open();
    TypeKeys(f.Popup(), "ch");
    EXPECT_EQ(f.Grid().Row(), 3);
    EXPECT_EQ(f.picker->ItemIndex(), 2);
    EXPECT_EQ(f.picker->Text(), "Cherry");
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 2);
    EXPECT_EQ(f.picker->Text(), "Cherry");
}

// Alt+Down and Enter keep the item shown chosen.
TEST(GridDropDown, EnterInTheEditKeepsTheChosenItem)
{
    GridDropDownForm f;
    f.Lookups({"Apple", "Banana", "Cherry"});
    f.picker->SetItemIndex(2);
    PressKey(f.form, VK_DOWN, {ssAlt});
    ASSERT_TRUE(f.picker->DroppedDown());
    EXPECT_EQ(f.Grid().Row(), 3);
    SendKeyDown(*f.picker, VK_RETURN);
    SendKeyUp(*f.picker, VK_RETURN);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 2);
    EXPECT_EQ(f.picker->Text(), "Cherry");
}

TEST(GridDropDown, AHeaderClickSortKeepsTheChosenItem)
{
    GridDropDownForm f;
    f.picker->SetSorting(gsSingleColumn);
    f.Lookups({"Cherry", "Apple", "Banana"});
    f.picker->SetItemIndex(0);
    f.Open();
    ASSERT_EQ(f.Grid().Row(), 1);
    const TPoint header = f.CellPoint(0, 0);
    SendClick(f.List(), header.X, header.Y);
    ASSERT_EQ(f.Shown(), (Rows{"Apple", "Banana", "Cherry"}));
    EXPECT_EQ(f.Grid().Row(), 3);
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    EXPECT_EQ(f.picker->Text(), "Cherry");
    // Choosing a row after the sort takes the row's own item.
    const TPoint banana = f.CellPoint(0, 2);
    SendClick(f.List(), banana.X, banana.Y);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 2);
    EXPECT_EQ(f.picker->Text(), "Banana");
}

TEST(GridDropDown, WithoutItemsTheListGridsRowsAreTheItems)
{
    GridDropDownForm f;
    f.picker->SetUseItems(false);
    f.picker->SetLookupColumn(1);
    TExStringGrid& g = *f.picker->GetGrid();
    g.SetColCount(2);
    g.SetRowCount(6);
    for (int r = 1; r < 6; ++r) {
        g.SetCells(0, r, std::to_string(r));
        g.SetCells(1, r, "row " + std::to_string(r));
    }
    EXPECT_EQ(f.picker->ItemCount(), 5);
    f.picker->SetItemIndex(3);
    EXPECT_EQ(f.picker->ItemIndex(), 3);
    EXPECT_EQ(f.picker->Text(), "row 4");
    // At or beyond the count: ignored.
    f.picker->SetItemIndex(5);
    EXPECT_EQ(f.picker->ItemIndex(), 3);
    std::string found;
    int index = -1;
    EXPECT_TRUE(f.picker->FindLookup("ROW 2", found, index));
    EXPECT_EQ(found, "row 2");
    EXPECT_EQ(index, 2);
    // Down in the edit steps over the rows.
    PressKey(f.form, VK_DOWN);
    EXPECT_EQ(f.picker->ItemIndex(), 4);
    EXPECT_EQ(f.picker->Text(), "row 5");
    // The pop-up opens on the row of the text, with a column for each.
    f.Open();
    EXPECT_EQ(f.Grid().Row(), 5);
    EXPECT_EQ(f.picker->Columns().Count(), 2);
}

// An item without a text at the lookup column reads as an empty text.
TEST(GridDropDown, AnItemWithoutALookupTextRaisesNothing)
{
    GridDropDownForm f;
    f.Column("A");
    f.Column("B");
    f.Item({"x"});
    f.Item({"q", "xylophone"});
    f.picker->SetLookupColumn(1);
    f.picker->EndUpdate();
    std::string found = "?";
    int index = -2;
    EXPECT_TRUE(f.picker->FindLookup("", found, index));
    EXPECT_EQ(found, "");
    EXPECT_EQ(index, 0);
    f.picker->SetItemIndex(0);
    EXPECT_EQ(f.picker->Text(), "");
    TypeKeys(f.form, "x");
    EXPECT_EQ(f.picker->EditTextAll(), "xylophone");
    f.Open();
    TypeKeys(f.Popup(), "xy");
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    EXPECT_TRUE(f.boxes.shown.empty());
}

TEST(GridDropDown, AnEditableListStaysOpenAndEnterTakesTheEditedRow)
{
    GridDropDownForm f;
    f.picker->SetGridEditable(true);
    // Cells are edited one by one, not in whole-row selection.
    f.picker->SetRowSelect(false);
    f.Column("Name");
    f.Column("Note");
    f.Item({"Apple", "red"});
    f.Item({"Pear", "green"});
    f.picker->EndUpdate();
    f.Open();
    const TPoint pear = f.CellPoint(0, 2);
    SendClick(f.List(), pear.X, pear.Y);
    EXPECT_TRUE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    // A list cell edited in place; Enter reaching the edit ends that edit.
    PressKey(f.Popup(), VK_F2);
    ASSERT_TRUE(f.Grid().EditMode());
    TypeKeys(f.Popup(), "Quince");
    SendKeyDown(*f.picker, VK_RETURN);
    EXPECT_FALSE(f.Grid().EditMode());
    EXPECT_EQ(f.Grid().Cells(0, 2), "Quince");
    EXPECT_EQ(f.picker->Text(), "Quince");
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    SendKeyUp(*f.picker, VK_RETURN);
}

TEST(GridDropDown, Office2010StylesLeaveTheListColours)
{
    GridDropDownForm f;
    f.picker->SetComponentStyle(tsOffice2003Blue);
    EXPECT_EQ(f.picker->HeaderColor(), 0xD68759u);
    EXPECT_EQ(f.picker->LineColor(), 0x962D00u);
    for (TNUVStyle s : {tsOffice2010Blue, tsOffice2010Silver, tsOffice2010Black}) {
        f.picker->SetComponentStyle(s);
        EXPECT_EQ(f.picker->HeaderColor(), 0xD68759u) << s;
        EXPECT_EQ(f.picker->HeaderColorTo(), 0x933803u) << s;
        EXPECT_EQ(f.picker->LineColor(), 0x962D00u) << s;
        EXPECT_EQ(f.picker->FixedLineColor(), 0x962D00u) << s;
    }
    f.picker->SetComponentStyle(tsWindows7);
    EXPECT_EQ(f.picker->HeaderColor(), 0xFDFBFAu);
    EXPECT_EQ(f.picker->LineColor(), 0xFBD6B8u);
}

// Typed into the edit, the entry is the text up to the caret: a Backspace
// inside the text keeps what the user wrote.
TEST(GridDropDown, EditingInsideTheTextKeepsIt)
{
    GridDropDownForm f;
    f.Lookups({"Apple", "Banana"});
    TypeKeys(f.form, "xyz");
    EXPECT_EQ(f.picker->EditTextAll(), "xyz");
    PressKey(f.form, VK_LEFT);
    PressKey(f.form, VK_BACK);
    EXPECT_EQ(f.picker->EditTextAll(), "xz");
    EXPECT_EQ(f.picker->ItemIndex(), -1);
}

// After a header-click sort a typed entry makes the row of its item current.
TEST(GridDropDown, LookupInASortedListFindsTheItemsRow)
{
    GridDropDownForm f;
    f.picker->SetSorting(gsSingleColumn);
    f.Lookups({"Cherry", "Apple", "Banana"});
    f.Open();
    const TPoint header = f.CellPoint(0, 0);
    SendClick(f.List(), header.X, header.Y);
    ASSERT_EQ(f.Shown(), (Rows{"Apple", "Banana", "Cherry"}));
    TypeKeys(f.Popup(), "ch");
    EXPECT_EQ(f.Grid().Row(), 3);
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    // A miss starts the entry over.
    TypeKeys(f.Popup(), "x");
    EXPECT_EQ(f.picker->LookupEntry(), "");
    TypeKeys(f.Popup(), "b");
    EXPECT_EQ(f.Grid().Row(), 2);
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_EQ(f.picker->ItemIndex(), 2);
    EXPECT_EQ(f.picker->Text(), "Banana");
}

// The list's balloon hints are made anew when the pointer first moves over
// the opened list: settings changed while they stood take effect then.
TEST(GridDropDown, TheFirstPointerMoveOverTheOpenedListMakesItsBalloonHintsAnew)
{
    GridDropDownForm f;
    f.Lookups({"Apple", "Pear"});
    f.Open();
    TBalloonSettings& b = f.Grid().Balloon();
    b.SetEnable(true);
    auto tip = [&] { return f.Grid().Parts().DnD().FHToolTip.get(); };
    ASSERT_NE(tip(), nullptr);
    const int before = TBalloonWindow::Count();
    b.InitialDelay = 10;
    EXPECT_NE(tip()->InitialDelay(), 10);
    const TPoint p = f.CellPoint(0, 1);
    SendMouseMove(f.List(), p.X, p.Y, TShiftState{});
    EXPECT_EQ(tip()->InitialDelay(), 10);
    EXPECT_EQ(TBalloonWindow::Count(), before);
    // Later moves keep the window they found.
    b.InitialDelay = 20;
    SendMouseMove(f.List(), p.X + 1, p.Y, TShiftState{});
    EXPECT_EQ(tip()->InitialDelay(), 10);
}

// A GridImages list destroyed elsewhere is let go by the drop-down and its
// list grid; so are an image list and a focus control the edit was given:
// the pop-up opens as before.
TEST(GridDropDown, ComponentsDestroyedElsewhereAreLetGo)
{
    GridDropDownForm f;
    f.Lookups({"Apple", "Pear"});
    auto* cells = new TCustomImageList(16, 16);
    auto* edit = new TCustomImageList(16, 16);
    f.picker->SetGridImages(cells);
    f.picker->SetImages(edit);
    auto* focus = new TPanel(&f.form);
    f.picker->SetFocusControl(focus);
    f.Open();
    EXPECT_EQ(f.Grid().GridImages(), cells);
    PressKey(f.Popup(), VK_ESCAPE);
    ASSERT_FALSE(f.picker->DroppedDown());
    delete cells;
    delete edit;
    delete focus;
    EXPECT_EQ(f.picker->GridImages(), nullptr);
    EXPECT_EQ(f.Grid().GridImages(), nullptr);
    EXPECT_EQ(f.picker->Images(), nullptr);
    EXPECT_EQ(f.picker->FocusControl(), nullptr);
    f.Open();
    EXPECT_EQ(f.Shown(), (Rows{"Apple", "Pear"}));
    PressKey(f.Popup(), VK_ESCAPE);
}

// The grid's nine drop-down editors on the cells of a shown grid, driven
// with real keys: opening and closing their pop-ups, committing, moving
// on, Escape, the calculator's pending calculation, the colour editor's
// own commit keys and the change events.
#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Editor_DropDowns.h"
#include "widgets/dropdown/DropDownForm.h"

#include "support/FakeSeams.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/ImgList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The nine kinds the first test loops over. Setting the fixture's `kind` to one of them makes
// OnGetEditorType hand that kind to every cell, so the next F2 opens that editor.
const TEditorType DropDownKinds[] = {edTrackbarDropDown, edMemoDropDown,        edCalculatorDropDown,
                                     edTimePickerDropDown, edDetailDropDown,     edGridDropDown,
                                     edColorPickerDropDown, edImagePickerDropDown, edExGridDropDown};

// A form with an editable grid whose cells use the editor kind `kind`,
// shown and active, the grid focused.
struct DropDownEditorFixture : ::testing::Test {
    // Declared before the form, so it is built first and destroyed last. The tests advance it by
    // 1000 after a pop-up closes and before the next key.
    FakeTickClock clock;
    TForm form;
    TExStringGrid* grid = nullptr;
    // Read by the OnGetEditorType handler each time the grid asks, so a change takes effect at the
    // next Open.
    TEditorType kind = edNormal;
    DropDownEditorFixture()
    {
        form.SetClientSize(560, 320);
        grid = new TExStringGrid(&form);
        grid->SetBounds(8, 8, 540, 280);
        grid->SetColCount(5);
        grid->SetRowCount(8);
        grid->SetOptions(grid->Options() + goEditing);
        // The column and row are ignored: every cell gets the same kind.
        grid->OnGetEditorType = [this](TObject*, int, int, TEditorType& e) { e = kind; };
        form.ShowForm();
        ActivateWindowOf(form);
        grid->SetFocus();
        // Lets the show, activation and focus messages be handled before a test starts.
        Application_ProcessMessages();
    }
    ~DropDownEditorFixture() override { form.Close(); }
    void Settle()
    {
        // Four passes, so that messages posted while earlier ones were handled are handled too.
        for (int i = 0; i < 4; ++i) Application_ProcessMessages();
    }
    // The key goes to the window that has the focus now.
    void Key(int vk, TShiftState s = {}, const std::string& text = "")
    {
        // Null until the drop-down set and this kind's editor exist, hence the check before
        // DroppedDown.
        TExCustomDropDown* d = Editor();
        // While the pop-up is dropped down, the key goes to the pop-up's own form; otherwise it
        // goes to the main form.
        if (d && d->DroppedDown())
            PressKey(*d->DropDownForm(), vk, s, text);
        else
            PressKey(form, vk, s, text);
        Settle();
    }
    // Opens the editor of cell (col, row) with F2.
    void Open(int col, int row)
    {
        grid->FocusCell(col, row);
        // Pressed on the form directly rather than through Key, since no pop-up is open yet.
        PressKey(form, VK_F2);
        Settle();
    }
    TGridDropDownEditors& Set() { return grid->Editors().DropDowns(); }
    // DropDownsIfMade is checked first, so that asking for the editor never goes through
    // DropDowns(). Otherwise IfMade gives this kind's editor, which callers still check for null.
    TExCustomDropDown* Editor() { return grid->Editors().DropDownsIfMade() ? Set().IfMade(kind) : nullptr; }
    bool Shown()
    {
        TExCustomDropDown* d = Editor();
        return d && d->Visible();
    }
};

} // namespace

TEST_F(DropDownEditorFixture, AltDownOpensThePopUpDownCommitsAndMovesOn)
{
    for (TEditorType k : DropDownKinds) {
        kind = k;
        // The cell text is reset each pass, because the previous pass committed into (1,1).
        grid->SetCells(1, 1, "7");
        Open(1, 1);
        ASSERT_TRUE(Shown()) << k;
        TExCustomDropDown& d = *Editor();
        EXPECT_TRUE(d.Focused()) << k;
        // Sent to the form: the pop-up is not dropped yet, so Key would route it there anyway.
        PressKey(form, VK_DOWN, {ssAlt});
        Settle();
        EXPECT_TRUE(d.DroppedDown()) << k;
        EXPECT_TRUE(Shown()) << "Alt+Down commits nothing " << k;
        EXPECT_EQ(grid->Row(), 1) << k;
        // Closed again, Down alone commits and moves on.
        Key(VK_UP, {ssAlt});
        clock.Advance(1000);
        EXPECT_FALSE(d.DroppedDown()) << k;
        // Closing the pop-up may leave the focus elsewhere; the Down below must reach the editor.
        if (!d.Focused()) d.SetFocus();
        PressKey(form, VK_DOWN);
        Settle();
        EXPECT_FALSE(Shown()) << k;
        EXPECT_FALSE(grid->EditMode()) << k;
        // Row 1 became 2: with the pop-up closed, Down committed the edit and moved down one row.
        EXPECT_EQ(grid->Row(), 2) << k;
        // Back to (1, 1) for the next kind.
        grid->FocusCell(1, 1);
    }
}

TEST_F(DropDownEditorFixture, EnterInTheCalculatorCommitsThePendingCalculation)
{
    kind = edCalculatorDropDown;
    grid->SetCells(2, 3, "");
    Open(2, 3);
    ASSERT_TRUE(Shown());
    TGridCalculatorDropDown& c = *Set().Calculator();
    // Selects the whole text so that the typed keys replace it.
    c.SelectAll();
    TypeKeys(form, "2+3");
    Settle();
    // After "2+3" the display holds the second operand, 3, not 5: the addition is still pending.
    EXPECT_EQ(TExCustomDropDown::TextToFloat(c.Text()), 3.0) << "the operand on display";
    // A separate calculator set to 5 gives the text that 5 has in the calculator's number format,
    // so the expected text is not written out by hand.
    TExCalculatorDropdown probe(&form);
    probe.SetValue(5);
    const std::string five = probe.Text();
    Key(VK_RETURN, {}, "\r");
    EXPECT_FALSE(Shown());
    // Enter carried out the pending 2+3 and committed 5.
    EXPECT_EQ(grid->Cells(2, 3), five) << "the result in the calculator's number format";
    // Unlike Down, Enter left the current row at 3.
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(DropDownEditorFixture, TheColourEditorsDownGoesToThePickerWhileOpen)
{
    kind = edColorPickerDropDown;
    int validations = 0;
    // Counts validations and accepts every value, so that the count alone shows whether validation
    // ran.
    grid->OnCellValidate = [&](TObject*, int, int, std::string&, bool& Valid) {
        ++validations;
        Valid = true;
    };
    grid->SetColors(1, 1, clRed);
    Open(1, 1);
    ASSERT_TRUE(Shown());
    TGridColorDropDown& c = *Set().ColorPicker();
    EXPECT_EQ(c.SelectedColor(), clRed);
    PressKey(form, VK_DOWN, {ssAlt});
    Settle();
    ASSERT_TRUE(c.DroppedDown());
    const TColor before = c.SelectedColor();
    // The pop-up is open, so Key sends this Down to the picker's form.
    Key(VK_DOWN);
    EXPECT_TRUE(Shown()) << "Down is the picker's while the pop-up is open";
    EXPECT_TRUE(c.DroppedDown());
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_NE(c.SelectedColor(), before) << "the picker moved its choice";
    // Closed again (Alt+Up commits nothing), the choice stays.
    Key(VK_UP, {ssAlt});
    EXPECT_FALSE(c.DroppedDown());
    clock.Advance(1000);
    const TColor chosen = c.SelectedColor();
    EXPECT_NE(chosen, before);
    ASSERT_TRUE(Shown());
    // Closed, Down commits without validation and moves on.
    validations = 0;
    if (!c.Focused()) c.SetFocus();
    PressKey(form, VK_DOWN);
    Settle();
    EXPECT_FALSE(Shown());
    // The commit by Down ran no validation.
    EXPECT_EQ(validations, 0);
    EXPECT_EQ(grid->Row(), 2);
    // The colour chosen in the picker went into cell (1, 1).
    EXPECT_EQ(grid->Colors(1, 1), chosen);
}

// The grid's OnColorSelected sees the colour going into the cell and may
// change it and its text.
TEST_F(DropDownEditorFixture, TheGridsOnColorSelectedMayChangeTheColourTaken)
{
    kind = edColorPickerDropDown;
    grid->SetColors(1, 1, clRed);
    std::vector<std::pair<int, int>> cells;
    // Checks that the grid is the sender and that the incoming colour is the cell's red, then
    // replaces both the colour and the text.
    grid->OnColorSelected = [&](TObject* Sender, int ACol, int ARow, TColor& Color, std::string& Value) {
        EXPECT_EQ(Sender, grid);
        cells.emplace_back(ACol, ARow);
        EXPECT_EQ(Color, clRed);
        Color = clBlue;
        Value = "my blue";
    };
    Open(1, 1);
    ASSERT_TRUE(Shown());
    TGridColorDropDown& c = *Set().ColorPicker();
    if (!c.Focused()) c.SetFocus();
    PressKey(form, VK_DOWN);
    Settle();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{1, 1}}));
    // The cell takes the handler's colour and text, not the picker's.
    EXPECT_EQ(grid->Colors(1, 1), clBlue);
    EXPECT_EQ(grid->Cells(1, 1), "my blue");
}

TEST_F(DropDownEditorFixture, PageUpWhileThePopUpIsOpenHidesTheEditorAndIsSwallowed)
{
    // Three of the kinds; each pass opens the pop-up on cell (1, 5).
    for (TEditorType k : {edTrackbarDropDown, edGridDropDown, edExGridDropDown}) {
        kind = k;
        grid->FocusCell(1, 5);
        Open(1, 5);
        ASSERT_TRUE(Shown()) << k;
        TExCustomDropDown& d = *Editor();
        PressKey(form, VK_DOWN, {ssAlt});
        Settle();
        ASSERT_TRUE(d.DroppedDown()) << k;
        // PageUp reaching the edit while its pop-up is open.
        SendKeyDown(d, VK_PRIOR);
        SendKeyUp(d, VK_PRIOR);
        Settle();
        EXPECT_FALSE(Shown()) << k;
        EXPECT_FALSE(d.DroppedDown()) << k;
        EXPECT_FALSE(grid->EditMode()) << k;
        // The grid did not move, so the key was not passed on to it.
        EXPECT_EQ(grid->Row(), 5) << "the grid did not page " << k;
        clock.Advance(1000);
    }
}

TEST_F(DropDownEditorFixture, EscapeRestoresTheCellsTextFromBeforeTheEdit)
{
    // Six of the kinds; for each, "42" is replaced with "9" and then Escape is pressed.
    for (TEditorType k : {edTrackbarDropDown, edMemoDropDown, edCalculatorDropDown, edDetailDropDown,
                          edGridDropDown, edExGridDropDown}) {
        kind = k;
        grid->SetCells(1, 2, "42");
        Open(1, 2);
        ASSERT_TRUE(Shown()) << k;
        TExCustomDropDown& d = *Editor();
        // Selecting all makes the typed "9" replace "42".
        d.SelectAll();
        TypeKeys(form, "9");
        Settle();
        Key(VK_ESCAPE);
        EXPECT_FALSE(Shown()) << k;
        EXPECT_EQ(grid->Cells(1, 2), "42") << k;
        // Escape also gives the focus back to the grid.
        EXPECT_TRUE(grid->Focused()) << k;
    }
}

TEST_F(DropDownEditorFixture, OnEditChangeFiresWithEachChange)
{
    kind = edTrackbarDropDown;
    struct Change {
        int col, row;
        std::string value;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;
    grid->OnEditChange = [&](TObject* Sender, int ACol, int ARow, const std::string& Value) {
        EXPECT_EQ(Sender, grid);
        changes.push_back({ACol, ARow, Value});
    };
    grid->SetCells(3, 4, "1");
    Open(3, 4);
    ASSERT_TRUE(Shown());
    // Drops any changes logged while the editor opened, so only typed ones count.
    changes.clear();
    Editor()->SelectAll();
    TypeKeys(form, "7");
    Settle();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), (Change{3, 4, "7"}));
    // The trackbar's position follows the typed 7.
    EXPECT_EQ(Set().Trackbar()->Position(), 7);
    const size_t typed = changes.size();
    // Backspace removes the "7", leaving the text empty, which is also reported.
    PressKey(form, VK_BACK);
    Settle();
    EXPECT_GT(changes.size(), typed) << "Backspace is a change as well";
    TypeKeys(form, "8");
    Settle();
    // Typed into the empty text, "8" is the whole value.
    EXPECT_EQ(changes.back(), (Change{3, 4, "8"}));
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(3, 4), "8");
}

TEST_F(DropDownEditorFixture, TheListEditorsOpenOnTheCellsItem)
{
    kind = edExGridDropDown;
    // The editor is filled before it opens; Set() makes it available without a cell.
    TGridExGridDropDown& x = *Set().ExGrid();
    x.Columns().Add()->SetHeader("Name");
    // Items in order: Apple 0, Pear 1, Plum 2.
    for (const char* t : {"Apple", "Pear", "Plum"}) x.Items().Add()->Text().Add(t);
    grid->SetCells(1, 1, "Pear");
    Open(1, 1);
    ASSERT_TRUE(Shown());
    // Opening matched the cell's "Pear" to item 1.
    EXPECT_EQ(x.ItemIndex(), 1);
    EXPECT_EQ(x.Text(), "Pear");
    Key(VK_DOWN, {ssAlt});
    ASSERT_TRUE(x.DroppedDown());
    // A row chosen in the list goes into the cell with Enter.
    TGridView& list = *x.ListGrid()->View();
    // Row 3 of the list grid is Plum, the third item, so the first item sits on row 1.
    const TRect r = x.ListGrid()->CellRect(0, 3);
    SendClick(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    Settle();
    // The click closes the pop-up and puts the row's text in the edit.
    EXPECT_FALSE(x.DroppedDown());
    EXPECT_EQ(x.Text(), "Plum");
    clock.Advance(1000);
    if (!x.Focused()) x.SetFocus();
    // Enter commits the chosen text into the cell.
    Key(VK_RETURN, {}, "\r");
    EXPECT_EQ(grid->Cells(1, 1), "Plum");

    // The plain grid drop-down must also open on the cell's item: "Green" is item 1.
    kind = edGridDropDown;
    TGridGridDropDown& g = *Set().Grid();
    g.Columns().Add()->SetHeader("Name");
    for (const char* t : {"Red", "Green"}) g.Items().Add()->Text().Add(t);
    grid->SetCells(1, 2, "Green");
    Open(1, 2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(g.ItemIndex(), 1);
    EXPECT_EQ(g.Text(), "Green");
}

// The image editor shows the cell's image and writes the chosen one back:
// as the image of an image cell, as the number of a data image cell.
TEST_F(DropDownEditorFixture, TheImageEditorTakesAndGivesTheCellsImage)
{
    kind = edImagePickerDropDown;
    TCustomImageList images;
    // Four 16x16 bitmaps, each filled with a different solid colour and flushed before being
    // added.
    for (int i = 0; i < 4; ++i) {
        TBitmap b(16, 16);
        b.Canvas().Brush().SetColor(static_cast<TColor>(0x000040 * (i + 1)));
        b.Canvas().FillRect(TRect{0, 0, 16, 16});
        b.Canvas().Flush();
        images.Add(b);
    }
    grid->SetGridImages(&images);
    // Cell (1, 1) shows image 2, and cell (1, 2) holds a data image with number 1.
    grid->AddImageIdx(1, 1, 2, haLeft, vaTop);
    grid->AddDataImage(1, 2, 1, haLeft, vaTop);
    std::vector<int> selected;
    grid->OnImageSelected = [&](TObject* Sender, int, int, int& Index) {
        EXPECT_EQ(Sender, grid);
        selected.push_back(Index);
    };
    Open(1, 1);
    ASSERT_TRUE(Shown());
    TGridImageDropDown& p = *Set().ImagePicker();
    // The picker lists all four images of the grid's list.
    EXPECT_EQ(p.Items().Count(), 4);
    EXPECT_EQ(p.GetImageIndex(), 2);
    // Chosen directly rather than with keys; Enter then commits it.
    p.SetImageIndex(3);
    Key(VK_RETURN, {}, "\r");
    EXPECT_FALSE(Shown());
    int idx = -1;
    ASSERT_TRUE(grid->GetImageIdx(1, 1, idx));
    EXPECT_EQ(idx, 3);
    // OnImageSelected ran once, with the chosen index.
    EXPECT_EQ(selected, std::vector<int>{3});

    Open(1, 2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(p.GetImageIndex(), 1);
    Key(VK_ESCAPE);
    // After Escape the data image cell keeps its number as text.
    EXPECT_EQ(grid->Cells(1, 2), "1");
    // Detaches the list, which is a local of this test, while the grid lives on until the fixture
    // goes.
    grid->SetGridImages(nullptr);
}

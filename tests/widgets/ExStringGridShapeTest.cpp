// The grid's shape: hidden columns and rows, insertion and removal of rows
// and columns, selection flags, row states and the update lock.

#include "widgets/CellGraphic.h"
#include "widgets/ExStringGrid.h"

#include "platform/GridView.h"
#include "support/RecordingGridHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A grid of cols x rows whose every cell holds "c,r" (its real position).
std::unique_ptr<TExStringGrid> MakeGrid(int cols, int rows)
{
    // The grid is handed back in a unique_ptr, so a test can destroy it at a chosen point with
    // reset() while the leak checker watches.
    auto g = std::make_unique<TExStringGrid>();
    // The column and row counts are set before the loop, so every (c, r) written below lies inside
    // the grid.
    g->SetColCount(cols);
    g->SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g->SetCells(c, r, std::to_string(c) + "," + std::to_string(r));
    return g;
}

// Walks displayed rows 0..RowCount()-1 and passes c straight to Cells. The hidden-column tests
// show that Cells takes a real column index and a displayed row index, so the result is real
// column c over the rows now shown.
std::vector<std::string> Column(TExStringGrid& g, int c)
{
    std::vector<std::string> out;
    for (int r = 0; r < g.RowCount(); ++r) out.push_back(g.Cells(c, r));
    return out;
}

// Builds the texts MakeGrid wrote for real column c at the listed real rows. For example, Texts(0,
// {0, 2}) gives "0,0" and "0,2", which can then be compared against Column.
std::vector<std::string> Texts(int c, std::initializer_list<int> rows)
{
    std::vector<std::string> out;
    for (int r : rows) out.push_back(std::to_string(c) + "," + std::to_string(r));
    return out;
}
} // namespace

// --- hidden columns ---------------------------------------------------------------------------

TEST(ExStringGridShape, HidingAColumnMapsIndicesKeepsItsCellsAndUnhidingRestoresItsWidth)
{
    auto g = MakeGrid(5, 4);
    for (int c = 0; c < 5; ++c) g->SetColWidths(c, 30 + c);
    // Hiding real column 2 of 5 drops the displayed count to 4, while AllColCount and
    // TotalColCount both stay at 5.
    g->HideColumn(2);

    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_EQ(g->NumHiddenColumns(), 1);
    EXPECT_EQ(g->AllColCount(), 5);
    EXPECT_EQ(g->TotalColCount(), 5);
    EXPECT_TRUE(g->IsHiddenColumn(2));
    // The mapping skips the hidden column: displayed 2 is real 3. Going back, real 3 maps to
    // displayed 2, and the hidden real 2 maps onto the same displayed 2.
    EXPECT_EQ(g->RealColIndex(2), 3);
    EXPECT_EQ(g->DisplColIndex(3), 2);
    EXPECT_EQ(g->DisplColIndex(2), 2);
    // Cells reads by real index, so the hidden column's text stays readable.
    EXPECT_EQ(g->Cells(2, 1), "2,1");
    // The displayed columns right of the hidden one moved left with their widths.
    EXPECT_EQ(g->ColWidths(2), 33);
    EXPECT_EQ(g->ColWidths(3), 34);
    // Writing a hidden column by its real index.
    g->SetCells(2, 3, "kept");

    // UnHideColumn takes the real index. The widths 32, 33 and 34 show that each column's width
    // went back with it to its real place.
    g->UnHideColumn(2);
    EXPECT_EQ(g->ColCount(), 5);
    EXPECT_EQ(g->NumHiddenColumns(), 0);
    EXPECT_EQ(g->ColWidths(2), 32);
    EXPECT_EQ(g->ColWidths(3), 33);
    EXPECT_EQ(g->ColWidths(4), 34);
    EXPECT_EQ(g->Cells(2, 3), "kept");
}

TEST(ExStringGridShape, HidingOutsideTheGridOrTheLastShownColumnDoesNothing)
{
    // One grid serves every case, so each case also shows that the earlier out-of-range calls left
    // nothing hidden.
    auto g = MakeGrid(5, 3);
    struct Case {
        const char* what;
        int col;
    } cases[] = {{"beyond the grid", 5}, {"beyond the table", 600}, {"negative", -1}};
    for (const Case& k : cases) {
        g->HideColumn(k.col);
        EXPECT_EQ(g->ColCount(), 5) << k.what;
        EXPECT_EQ(g->NumHiddenColumns(), 0) << k.what;
        EXPECT_FALSE(g->IsHiddenColumn(k.col)) << k.what;
    }
    // With no hidden columns, an index far beyond the grid passes through RealColIndex unchanged.
    EXPECT_EQ(g->RealColIndex(600), 600);

    // A one-column grid keeps its only column shown rather than display none.
    auto one = MakeGrid(1, 3);
    one->HideColumn(0);
    EXPECT_EQ(one->ColCount(), 1);
    EXPECT_EQ(one->NumHiddenColumns(), 0);
}

TEST(ExStringGridShape, RuleWindowWalkOverAllColumnsReachesHiddenOnes)
{
    // The rule windows walk 1 .. ColCount + NumHiddenColumns - 1 with real indices.
    auto g = MakeGrid(6, 2);
    g->HideColumn(1);
    g->HideColumn(4);
    std::vector<std::string> seen;
    // With real columns 1 and 4 hidden, ColCount is 4 and NumHiddenColumns is 2. The loop
    // therefore runs c = 1..5 and, because Cells takes real indices, it also reads the two hidden
    // columns.
    for (int c = 1; c < g->ColCount() + g->NumHiddenColumns(); ++c) seen.push_back(g->Cells(c, 1));
    EXPECT_EQ(seen, (std::vector<std::string>{"1,1", "2,1", "3,1", "4,1", "5,1"}));
    g->UnHideColumnsAll();
    EXPECT_EQ(g->ColCount(), 6);
    EXPECT_EQ(g->NumHiddenColumns(), 0);
}

// --- hidden rows ------------------------------------------------------------------------------

TEST(ExStringGridShape, HiddenRowsMapBothWaysAndKeepTheirCells)
{
    auto g = MakeGrid(3, 8);
    // The second argument is the last row of the range: real rows 3 and 4 go, so 8 rows become 6
    // displayed and 2 hidden.
    g->HideRows(3, 4);
    EXPECT_EQ(g->RowCount(), 6);
    EXPECT_EQ(g->NumHiddenRows(), 2);
    EXPECT_EQ(g->AllRowCount(), 8);
    EXPECT_TRUE(g->IsHiddenRow(3));
    EXPECT_FALSE(g->IsHiddenRow(5));
    // The hidden real row 4 maps to displayed 3, the place of real 5, the next row still shown.
    EXPECT_EQ(g->DisplRowIndex(5), 3);
    EXPECT_EQ(g->DisplRowIndex(4), 3);
    EXPECT_EQ(g->RealRowIndex(3), 5);
    EXPECT_EQ(g->RealRowIndex(2), 2);
    EXPECT_EQ(g->RealRowIndex(-1), -1);
    // Rows differ from columns here: Cells takes a displayed row, so displayed row 3 reads real
    // row 5.
    EXPECT_EQ(g->Cells(1, 3), "1,5");
    // HiddenRowCell reads the saved copies in order: index 0 is real row 3 and index 1 is real row
    // 4. An index past the hidden rows gives an empty string.
    EXPECT_EQ(g->HiddenRowCell(1, 0), "1,3");
    EXPECT_EQ(g->HiddenRowCell(2, 1), "2,4");
    EXPECT_EQ(g->HiddenRowCell(2, 9), "");
}

TEST(ExStringGridShape, HidingARangeAroundAHiddenRowThenUnhidingRestoresEveryTextInOrder)
{
    auto g = MakeGrid(3, 9);
    g->HideColumn(1); // the hidden column's cells travel with their rows
    // With 4 already hidden, the range 3..6 is taken as real rows. It adds 3, 5 and 6, which
    // leaves real 0, 1, 2, 7 and 8, five rows. UnHideRows over the same range then brings all four
    // back, row 4 included, in their order.
    g->HideRow(4);
    g->HideRows(3, 6);
    EXPECT_EQ(g->RowCount(), 5);
    EXPECT_EQ(Column(*g, 0), Texts(0, {0, 1, 2, 7, 8}));
    g->UnHideRows(3, 6);
    EXPECT_EQ(g->NumHiddenRows(), 0);
    EXPECT_EQ(Column(*g, 0), Texts(0, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Column(*g, 1), Texts(1, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Column(*g, 2), Texts(2, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ExStringGridShape, HideRowsExDoesNothingWhenItsFirstRowIsHidden)
{
    auto g = MakeGrid(2, 8);
    g->HideRow(3);
    // The range starts on the hidden real row 3, so the test expects the call to leave the hidden
    // count at 1.
    g->HideRowsEx(3, 5);
    EXPECT_EQ(g->NumHiddenRows(), 1);
    // Real rows 4 and 5 go, not displayed 4 and 5 (real 5 and 6): the rows left are 0, 1, 2, 6 and
    // 7.
    g->HideRowsEx(4, 5);
    EXPECT_EQ(Column(*g, 0), Texts(0, {0, 1, 2, 6, 7}));
    g->UnHideRows(3, 5);
    EXPECT_EQ(Column(*g, 0), Texts(0, {0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(ExStringGridShape, HiddenRowKeepsItsHeightAndCellPropertiesAndTheGridFreesThem)
{
    // Under the leak checker: a hidden row's property objects live in its
    // saved copy; a grid destroyed with rows still hidden frees them.
    auto g = MakeGrid(3, 6);
    g->SetRowHeights(2, 40);
    g->GetCellProperties(1, 2)->SetBrushColor(0x00FF00);
    // The graphic's cell type is set to icon so that GetCellType can prove the graphic came back
    // with the row.
    g->CreateCellGraphic(2, 2)->CellType = ctIcon;
    g->HideRow(2);
    EXPECT_FALSE(g->HasCellProperties(1, 2)); // row 2 now shows real row 3
    // The column-1 property object now lives in the hidden row's saved copy, not in the displayed
    // cells.
    EXPECT_NE(g->HiddenRowObject(1, 2), nullptr);
    g->UnHideRow(2);
    EXPECT_EQ(g->RowHeights(2), 40);
    ASSERT_TRUE(g->HasCellProperties(1, 2));
    EXPECT_EQ(g->GetCellProperties(1, 2)->BrushColor(), 0x00FF00);
    EXPECT_EQ(g->GetCellType(2, 2), ctIcon);

    // The row is hidden again and the grid destroyed at once, so any property or graphic object
    // still held only by the saved copy must be freed by the grid's destructor.
    g->HideRow(2);
    g.reset();
}

// --- insertion and removal ------------------------------------------------------------------------

TEST(ExStringGridShape, RowsInsertedAndRemovedCarryTheHiddenColumnsData)
{
    auto g = MakeGrid(5, 6);
    g->HideColumn(1);
    g->HideColumn(3);
    // The new row at displayed 2 must reach the hidden real columns 1 and 3 as well: both show ""
    // there, and their old rows 2..5 moved down by one.
    g->InsertRows(2, 1);
    EXPECT_EQ(g->RowCount(), 7);
    EXPECT_EQ(Column(*g, 1), (std::vector<std::string>{"1,0", "1,1", "", "1,2", "1,3", "1,4", "1,5"}));
    EXPECT_EQ(Column(*g, 3), (std::vector<std::string>{"3,0", "3,1", "", "3,2", "3,3", "3,4", "3,5"}));

    // Rows 1 and 2 are the original row 1 and the inserted blank. Originals 0, 2, 3, 4 and 5 are
    // left in the shown and hidden columns alike.
    g->RemoveRows(1, 2);
    EXPECT_EQ(g->RowCount(), 5);
    EXPECT_EQ(Column(*g, 1), Texts(1, {0, 2, 3, 4, 5}));
    EXPECT_EQ(Column(*g, 3), Texts(3, {0, 2, 3, 4, 5}));
    EXPECT_EQ(Column(*g, 4), Texts(4, {0, 2, 3, 4, 5}));
}

TEST(ExStringGridShape, RemoveRowsOutsideTheRowsDoesNothingAndAHugeCountStopsAtTheLastRow)
{
    struct Case {
        const char* what;
        int index;
        int count;
        std::vector<std::string> left;
    } cases[] = {
        {"count 0", 5, 0, Texts(0, {0, 1, 2, 3, 4, 5, 6, 7})},
        {"negative count", 2, -3, Texts(0, {0, 1, 2, 3, 4, 5, 6, 7})},
        {"at RowCount", 8, 1, Texts(0, {0, 1, 2, 3, 4, 5, 6, 7})},
        {"negative index", -1, 1, Texts(0, {0, 1, 2, 3, 4, 5, 6, 7})},
        {"last row", 7, 1, Texts(0, {0, 1, 2, 3, 4, 5, 6})},
        {"huge count", 5, 1000000, Texts(0, {0, 1, 2, 3, 4})},
    };
    // Each case starts from a fresh 8-row grid. A count of 0, a negative count, an index at
    // RowCount and a negative index all leave 8 rows. Index 5 with a count of 1000000 removes only
    // 5, 6 and 7.
    for (const Case& k : cases) {
        auto g = MakeGrid(3, 8);
        g->RemoveRows(k.index, k.count);
        EXPECT_EQ(Column(*g, 0), k.left) << k.what;
        // RowCount must match the texts left, so no blank row may remain at the end.
        EXPECT_EQ(g->RowCount(), static_cast<int>(k.left.size())) << k.what;
    }
}

TEST(ExStringGridShape, RemovedRowsTakeTheirPropertiesAlongAndTheMovedRowsKeepTheirs)
{
    // Under the leak checker: no property object is left behind, none freed twice.
    auto g = MakeGrid(3, 6);
    g->GetCellProperties(1, 2)->SetBrushColor(0x0000FF);
    g->CreateCellGraphic(2, 2)->CellType = ctIcon;
    g->GetCellProperties(1, 4)->SetBrushColor(0x00FF00);
    g->GetCellProperties(1, 5)->SetBrushColor(0xFF0000);
    // Rows 2 and 3 go. Row 2's properties and icon go with it, and rows 4 and 5 move up to 2 and 3
    // with their own objects.
    g->RemoveRows(2, 2);
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Cells(1, 2), "1,4");
    ASSERT_TRUE(g->HasCellProperties(1, 2));
    EXPECT_EQ(g->GetCellProperties(1, 2)->BrushColor(), 0x00FF00);
    EXPECT_EQ(g->GetCellProperties(1, 3)->BrushColor(), 0xFF0000);
    // ctEmpty shows that the icon left with its row rather than staying on the cell.
    EXPECT_EQ(g->GetCellType(2, 2), ctEmpty);
    // The two new rows at 1 have no properties. The 0x00FF00 object that sat on row 2 moves down
    // to row 4.
    g->InsertRows(1, 2);
    EXPECT_FALSE(g->HasCellProperties(1, 1));
    EXPECT_EQ(g->GetCellProperties(1, 4)->BrushColor(), 0x00FF00);
    g->SetRowCount(3); // cuts off the moved rows: their objects are freed once
    g.reset();
}

TEST(ExStringGridShape, HiddenRowsKeepTheirPlaceWhenRowsAreInsertedBeforeThem)
{
    auto g = MakeGrid(2, 8);
    g->HideRow(3);
    g->HideRow(6);
    g->InsertRows(2, 2); // before both hidden rows
    g->InsertRows(6, 1); // displayed row 6 is real row 7: between them
    // After two rows are inserted at 2, the hidden real rows 3 and 6 sit at 5 and 8. The row
    // inserted between them then pushes the second one to 9.
    EXPECT_TRUE(g->IsHiddenRow(5));
    EXPECT_TRUE(g->IsHiddenRow(9));
    g->UnHideRowsAll();
    // Blanks stand at 2 and 3 (first insert) and at 7 (the insert between the hidden rows), with
    // every original row in order around them.
    EXPECT_EQ(Column(*g, 0),
              (std::vector<std::string>{"0,0", "0,1", "", "", "0,2", "0,3", "0,4", "", "0,5", "0,6", "0,7"}));
}

TEST(ExStringGridShape, HiddenRowsFollowRowsRemovedAboveThem)
{
    auto g = MakeGrid(2, 10);
    g->HideRow(3);
    g->HideRow(6);
    // Displayed rows 2 and 3 are real rows 2 and 4: the hidden row 3 lies
    // between them and one removed row lies before it.
    g->RemoveRows(2, 2);
    // Ten rows less two hidden and two removed leave six displayed.
    EXPECT_EQ(g->RowCount(), 6);
    // Real rows 2 and 4 are gone, so hidden 3 moves to 2 and hidden 6 moves to 4.
    EXPECT_TRUE(g->IsHiddenRow(2));
    EXPECT_TRUE(g->IsHiddenRow(4));
    g->UnHideRowsAll();
    EXPECT_EQ(Column(*g, 0), Texts(0, {0, 1, 3, 5, 6, 7, 8, 9}));
}

TEST(ExStringGridShape, InsertedColumnsShiftCellsWidthsAndHiddenFlags)
{
    auto g = MakeGrid(4, 3);
    for (int c = 0; c < 4; ++c) g->SetColWidths(c, 40 + c);
    g->HideColumn(2);
    // Two real columns go in at real index 1, pushing the hidden column from 2 to 4. The displayed
    // count is 3 shown plus 2 new, which makes 5.
    g->InsertCols(1, 2);
    EXPECT_EQ(g->ColCount(), 5);
    EXPECT_EQ(g->NumHiddenColumns(), 1);
    EXPECT_TRUE(g->IsHiddenColumn(4));
    EXPECT_EQ(g->Cells(1, 1), "");
    EXPECT_EQ(g->Cells(3, 1), "1,1");
    EXPECT_EQ(g->Cells(4, 1), "2,1");
    EXPECT_EQ(g->Cells(5, 1), "3,1");
    // The inserted columns take DefaultColWidth.
    EXPECT_EQ(g->ColWidths(1), g->DefaultColWidth());
    EXPECT_EQ(g->ColWidths(3), 41);
    // ColWidths takes a displayed index while Cells takes a real one. Displayed 4 is real 5, the
    // original column 3 with width 43.
    EXPECT_EQ(g->ColWidths(4), 43);
    // Unhiding real 4 puts the original column 2 at displayed 4 with its saved width of 42.
    g->UnHideColumn(4);
    EXPECT_EQ(g->ColWidths(4), 42);
}

TEST(ExStringGridShape, RemovingAHiddenColumnKeepsTheMappingRight)
{
    auto g = MakeGrid(6, 3);
    g->HideColumn(2);
    g->HideColumn(4);
    // The removed real column 2 was itself hidden, so the hidden count drops to 1. The other
    // hidden column shifts from real 4 to 3, and the displayed count becomes 5 real less 1 hidden,
    // which is 4.
    g->RemoveCols(2, 1);
    EXPECT_EQ(g->NumHiddenColumns(), 1);
    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_EQ(g->AllColCount(), 5);
    EXPECT_TRUE(g->IsHiddenColumn(3));
    EXPECT_FALSE(g->IsHiddenColumn(2));
    // Displayed 2 is real 2 (original 3). Displayed 3 skips the hidden real 3 and lands on real 4.
    EXPECT_EQ(g->RealColIndex(2), 2);
    EXPECT_EQ(g->RealColIndex(3), 4);
    EXPECT_EQ(g->Cells(2, 1), "3,1");
    EXPECT_EQ(g->Cells(3, 1), "4,1");
    EXPECT_EQ(g->Cells(4, 1), "5,1");

    // Removing a shown column lowers the displayed count only.
    g->RemoveCols(0, 1);
    EXPECT_EQ(g->ColCount(), 3);
    EXPECT_EQ(g->NumHiddenColumns(), 1);
    // The shown real column 0 is gone, so the hidden column shifts from 3 to 2.
    EXPECT_TRUE(g->IsHiddenColumn(2));
    g->UnHideColumnsAll();
    // Real column 2 now holds the original column 4's texts.
    EXPECT_EQ(Column(*g, 2), Texts(4, {0, 1, 2}));
    // A count beyond the columns stops at the last one.
    g->RemoveCols(2, 100);
    // After UnHideColumnsAll there are 4 columns. Removing from 2 with a count of 100 takes only
    // columns 2 and 3.
    EXPECT_EQ(g->ColCount(), 2);
}

TEST(ExStringGridShape, ColumnChangesReachTheSavedCellsOfHiddenRows)
{
    auto g = MakeGrid(4, 5);
    g->GetCellProperties(2, 2)->SetBrushColor(0x00FF00);
    g->HideRow(2);
    // Both column changes must also rewrite the hidden row's saved copy. Removing column 1 gives
    // [0, 2, 3] and inserting at 0 gives [blank, 0, 2, 3]; the column-2 properties travel with
    // original column 2.
    g->RemoveCols(1, 1);
    g->InsertCols(0, 1);
    g->UnHideRow(2);
    EXPECT_EQ(g->Cells(0, 2), "");
    EXPECT_EQ(g->Cells(1, 2), "0,2");
    EXPECT_EQ(g->Cells(2, 2), "2,2");
    EXPECT_EQ(g->Cells(3, 2), "3,2");
    ASSERT_TRUE(g->HasCellProperties(2, 2));
    EXPECT_EQ(g->GetCellProperties(2, 2)->BrushColor(), 0x00FF00);
}

TEST(ExStringGridShape, ClearingKeepsLooksWhenOnlyTextIsCleared)
{
    auto g = MakeGrid(4, 4);
    g->GetCellProperties(1, 1)->SetBrushColor(0x00FF00);
    // With ClearOnlyText set, ClearRect empties the texts of columns 0..3 and rows 0..3 but keeps
    // the property objects.
    g->ClearOnlyText = true;
    g->ClearRect(0, 0, 3, 3);
    EXPECT_EQ(g->Cells(1, 1), "");
    ASSERT_TRUE(g->HasCellProperties(1, 1));
    EXPECT_EQ(g->GetCellProperties(1, 1)->BrushColor(), 0x00FF00);
    g->ClearOnlyText = false;
    g->HideColumn(3);
    // With the flag cleared, Clear frees the property objects too and also reaches the hidden real
    // column 3.
    g->Clear();
    EXPECT_FALSE(g->HasCellProperties(1, 1));
    EXPECT_EQ(g->Cells(3, 2), ""); // hidden columns are cleared too
}

namespace {
// A cell graphic that counts its destruction: the property object holding
// it frees it with itself, so the count tells which property objects went.
struct CountedGraphic : TCellGraphic {
    // The counter is not owned: the caller's int must outlive every graphic that points to it.
    explicit CountedGraphic(int* n) : n_(n) {}
    ~CountedGraphic() override { ++*n_; }
    int* n_;
};
} // namespace

// A lowered column count keeps the cells beyond it. Clearing the grid must
// not take itself for the whole store while such a cell still has its
// property object (a later clear would free nothing), and columns moved
// right over such a cell must not drop its property object unfreed.
TEST(ExStringGridShape, CellsKeptBeyondALoweredColumnCountLoseNoPropertyObject)
{
    // freed counts CountedGraphic destructions. user only supplies an address, which is stored as
    // an opaque value and compared back.
    int freed = 0;
    int user = 0;
    const auto userObject = reinterpret_cast<std::uintptr_t>(&user);
    {
        TExStringGrid g;
        g.SetColCount(105);
        g.SetRowCount(6);
        // Cell (86, 4) gets an object value, a colour and a counted graphic. The later
        // SetColCount(62) leaves it kept beyond the count.
        g.SetObjectEx(86, 4, userObject);
        g.SetColors(86, 4, 0x0000FF);
        g.SetGraphicObjectEx(86, 4, new CountedGraphic(&freed));
        g.SetColCount(62);
        // Clearing 62 columns must not touch column 86, so no graphic is freed yet.
        g.Clear();
        EXPECT_EQ(freed, 0) << "a cell beyond the column count is kept";
        // Raising the count to 98 brings column 86 back in range with its object value unchanged.
        g.SetColCount(98);
        EXPECT_EQ(g.AllObjects(86, 4), userObject);
        // This Clear covers column 86. Its graphic is freed once, and its object, colour and
        // property object are all reset.
        g.Clear();
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(g.AllObjects(86, 4), 0u);
        EXPECT_EQ(g.Colors(86, 4), clNone);
        EXPECT_FALSE(g.HasCellProperties(86, 4));

        g.SetColCount(10);
        g.SetRowCount(3);
        g.SetColors(6, 1, 0x0000FF);
        g.SetGraphicObjectEx(6, 1, new CountedGraphic(&freed));
        g.SetColors(2, 1, 0x00FF00);
        // Cell (6, 1) with its graphic is now kept beyond 5 columns. Inserting 3 columns at 1
        // moves original columns 2, 3 and 4 to 5, 6 and 7, so original 3 lands on the kept cell 6
        // and its property object must be freed, making freed 2.
        g.SetColCount(5);
        g.InsertCols(1, 3);
        EXPECT_EQ(freed, 2) << "the kept cell's property object is freed when a column moves over it";
        // Raising the count shows cell 6 with no colour, while original column 2's colour arrived
        // at 5.
        g.SetColCount(10);
        EXPECT_EQ(g.Colors(6, 1), clNone);
        EXPECT_EQ(g.Colors(5, 1), 0x00FF00) << "a moved cell keeps its looks";
    }
    // The grid's destructor frees nothing more, so the first graphic is not freed a second time.
    EXPECT_EQ(freed, 2);
}

// --- selection and row states -----------------------------------------------------------------------

TEST(ExStringGridShape, SelectRowsBeyondTheGridStopsAtTheLastRow)
{
    auto g = MakeGrid(3, 8);
    // The second argument is a row count. Rows 5..14 are clipped to 5..7 of an 8-row grid, which
    // is three rows.
    g->SelectRows(5, 10);
    const TGridRect s = g->Selection();
    EXPECT_EQ(s.Top, 5);
    EXPECT_EQ(s.Bottom, 7);
    EXPECT_EQ(g->RowSelectCount(), 3);
    g->SelectRows(9, 2); // wholly outside: nothing happens
    EXPECT_EQ(g->Selection().Top, 5);

    // With disjunct selection, SelectRows sets per-row flags. Only rows 6 and 7 exist in 6..15,
    // and row 5 from the earlier range selection is not flagged.
    g->MouseActions().SetDisjunctRowSelect(true);
    g->SelectRows(6, 10);
    EXPECT_TRUE(g->RowSelect(6));
    EXPECT_TRUE(g->RowSelect(7));
    EXPECT_FALSE(g->RowSelect(5));
    EXPECT_EQ(g->SelectedRowCount(), 2);
}

TEST(ExStringGridShape, ReadingRowSelectOutOfRangeRaisesTheGridError)
{
    auto g = MakeGrid(3, 8);
    g->HideRow(2);
    // RowCount 7 + one hidden row: 8 is the first row that does not exist.
    struct Case {
        int row;
        const char* message;
    } cases[] = {{8, "Invalid row 8 accessed"}, {1000, "Invalid row 1000 accessed"}, {-1, "Invalid row -1 accessed"}};
    for (const Case& k : cases) {
        try {
            (void)g->RowSelect(k.row);
            // Reached only when RowSelect returned instead of throwing.
            ADD_FAILURE() << "no error for row " << k.row;
        } catch (const EExGridError& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
    }
    // Row 7 is below the limit of RowCount plus hidden rows, so reading it does not throw.
    EXPECT_NO_THROW((void)g->RowSelect(7));
    // Writing a flag checks the same range as reading it.
    EXPECT_THROW(g->SetRowSelect(8, true), EExGridError);

    // With persistent row selection the reads answer, a negative row False.
    g->MouseActions().RowSelectPersistent = true;
    EXPECT_FALSE(g->RowSelect(-1));
    EXPECT_FALSE(g->RowSelect(100));
}

TEST(ExStringGridShape, DisjointSelectionAsksItsEventOnlyForChangesAndFollowsRemovedRows)
{
    auto g = MakeGrid(3, 8);
    g->MouseActions().SetDisjunctRowSelect(true);
    int asked = 0;
    // The event is called for each requested change, and it refuses row 3.
    g->OnRowDisjunctSelect = [&](TObject*, int ARow, bool, bool& Allow) {
        ++asked;
        Allow = ARow != 3;
    };
    g->SelectRows(4, 1);
    g->SelectRows(4, 1); // already selected: not asked again
    // The second call to the event refuses row 3, so its flag stays off and asked ends at 2: one
    // for row 4, one for row 3.
    g->SetRowSelect(3, true);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(g->RowSelect(3));
    EXPECT_TRUE(g->RowSelect(4));

    g->InsertRows(2, 1); // the flags do not move on insertion
    EXPECT_TRUE(g->RowSelect(4));
    g->RemoveRows(2, 1); // former row 4 is row 3 now
    EXPECT_TRUE(g->RowSelect(3));
    EXPECT_FALSE(g->RowSelect(4));
    // SelectedRow(0) gives the row index of the first set flag.
    EXPECT_EQ(g->SelectedRow(0), 3);
}

TEST(ExStringGridShape, ColumnFlagsAreCheckedAgainstTheDisplayedColumns)
{
    auto g = MakeGrid(4, 3);
    g->SetColSelect(2, true);
    EXPECT_TRUE(g->ColSelect(2));
    // With 4 columns, index 4 is already out of range, as is -1 when writing.
    EXPECT_THROW((void)g->ColSelect(4), EExGridError);
    EXPECT_THROW(g->SetColSelect(-1, true), EExGridError);
    g->ClearColSelect();
    EXPECT_FALSE(g->ColSelect(2));
}

TEST(ExStringGridShape, ModifiedAndDisabledRowsFollowRemovalAndDisablingMovesTheCurrentRow)
{
    auto g = MakeGrid(3, 8);
    g->ShowModified().Enabled = true;
    g->SetRowModified(5, true);
    // Removing row 2 moves the modified flag from row 5 to row 4, and the count stays at 1.
    g->RemoveRows(2, 1);
    EXPECT_TRUE(g->RowModified(4));
    EXPECT_FALSE(g->RowModified(5));
    EXPECT_EQ(g->ModifiedRowCount(), 1);
    // Unlike the disjunct selection flags in the earlier test, the modified flag follows inserted
    // rows: 4 plus 2 gives 6.
    g->InsertRows(1, 2);
    EXPECT_TRUE(g->RowModified(6));

    g->MoveCurrentCell(1, 1);
    g->SetRowEnabled(2, false);
    // Row 2 is disabled first. When the current row 1 is then disabled, the current row moves down
    // past the disabled row 2 to row 3.
    g->SetRowEnabled(1, false);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_FALSE(g->RowEnabled(1));
    // A row beyond the grid reads as enabled.
    EXPECT_TRUE(g->RowEnabled(100));
}

// --- update lock ------------------------------------------------------------------------------------

TEST(ExStringGridShape, NestedUpdatesSwitchRedrawOffOnceAndOnAtTheOutermostEnd)
{
    // The host records each redraw switch in host.redraw and counts full repaints in
    // host.fullRepaints.
    RecordingGridHost host;
    TExStringGrid g;
    g.SetHost(&host);
    // The nested lock switches redraw off only on the first BeginUpdate.
    g.BeginUpdate();
    g.BeginUpdate();
    EXPECT_EQ(host.redraw, std::vector<bool>{false});
    g.EndUpdate();
    EXPECT_TRUE(g.LockUpdate());
    EXPECT_EQ(host.redraw, std::vector<bool>{false});
    const int before = host.fullRepaints;
    // Only the outermost EndUpdate switches redraw back on and repaints the whole grid.
    g.EndUpdate();
    EXPECT_FALSE(g.LockUpdate());
    EXPECT_EQ(host.redraw, (std::vector<bool>{false, true}));
    EXPECT_GT(host.fullRepaints, before);
    // An EndUpdate with the count already at 0 repaints again.
    const int again = host.fullRepaints;
    // The count stays at 0 and does not go negative.
    g.EndUpdate();
    EXPECT_EQ(g.UpdateCount(), 0);
    EXPECT_GT(host.fullRepaints, again);
    g.SetHost(nullptr);
}

TEST(ExStringGridShape, UpdateLockCountsWhileHiddenAndAGridShownAtCountZeroPaints)
{
    RecordingGridHost host;
    TExStringGrid g;
    // While the host is invisible, BeginUpdate still counts but records no redraw switch.
    host.visible = false;
    g.SetHost(&host);
    g.BeginUpdate();
    EXPECT_EQ(g.UpdateCount(), 1);
    EXPECT_TRUE(host.redraw.empty());
    host.visible = true;
    g.EndUpdate();
    EXPECT_EQ(g.UpdateCount(), 0);

    // Locked while shown, hidden before the end: redraw still comes back on.
    g.BeginUpdate();
    // Redraw was switched off while the host was shown, so EndUpdate switches it back on even
    // though the host is hidden now.
    host.visible = false;
    g.EndUpdate();
    EXPECT_EQ(host.redraw, (std::vector<bool>{false, true}));

    // ResetUpdate leaves no redraw switched off either.
    host.visible = true;
    g.BeginUpdate();
    // ResetUpdate drops the count to zero and restores redraw in a single step.
    g.ResetUpdate();
    EXPECT_EQ(g.UpdateCount(), 0);
    EXPECT_EQ(host.redraw, (std::vector<bool>{false, true, false, true}));
    g.SetHost(nullptr);
}

TEST(ExStringGridShape, NestedUpdatesOnAVisibleWindow)
{
    auto g = MakeGrid(4, 20);
    // The view puts the grid in a real window, so the lock has a visible target to act on.
    TGridView view(g.get());
    view.SetBounds(0, 0, 300, 200);
    view.Show();
    g->BeginUpdate();
    g->BeginUpdate();
    g->RemoveRows(3, 2); // brackets itself inside the outer lock
    g->InsertRows(1, 1);
    g->EndUpdate();
    // RemoveRows and InsertRows leave the outer count as they found it.
    EXPECT_EQ(g->UpdateCount(), 1);
    g->EndUpdate();
    EXPECT_EQ(g->UpdateCount(), 0);
    EXPECT_FALSE(g->LockUpdate());
    // The result is 20 rows less 2 plus 1, which is 19. The rows are 0, blank, 1, 2, 5, and so on,
    // so displayed 4 holds real 5's text.
    EXPECT_EQ(g->RowCount(), 19);
    EXPECT_EQ(g->Cells(0, 4), "0,5");
}

// --- more shape operations ------------------------------------------------------------------------

TEST(ExStringGridShape, RowListsHideAsFilterLevelsAndComeBackLevelByLevel)
{
    auto g = MakeGrid(3, 10);
    g->HideColumn(2);
    TIntList first(0, 0);
    for (int r : {2, 4, 5}) first.Add(r);
    // The first list hides displayed rows 2, 4 and 5 and raises the filter level to 1.
    g->HideRowList(first);
    EXPECT_EQ(g->FilterLevel(), 1);
    EXPECT_EQ(Column(*g, 0), Texts(0, {0, 1, 3, 6, 7, 8, 9}));
    TIntList second(0, 0);
    for (int r : {1, 4}) second.Add(r); // displayed rows: real 1 and 7
    g->HideRowList(second);
    EXPECT_EQ(Column(*g, 0), Texts(0, {0, 3, 6, 8, 9}));
    // After the second level, displayed 3 is real row 8.
    EXPECT_EQ(g->RealRowIndex(3), 8);

    // UnHideRowList restores only the most recent level. The caller lowers FilterLevel itself, one
    // pair of calls per level.
    g->UnHideRowList();
    g->SetFilterLevel(g->FilterLevel() - 1);
    EXPECT_EQ(Column(*g, 0), Texts(0, {0, 1, 3, 6, 7, 8, 9}));
    g->UnHideRowList();
    g->SetFilterLevel(g->FilterLevel() - 1);
    EXPECT_EQ(g->NumHiddenRows(), 0);
    // The hidden column's cells came back with every row.
    EXPECT_EQ(Column(*g, 2), Texts(2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ExStringGridShape, RemovingTheCurrentLastRowMovesTheCurrentRowUp)
{
    auto g = MakeGrid(3, 6);
    g->MoveCurrentCell(1, 5);
    // The current row was the removed last row, so it moves up to the new last row 4.
    g->RemoveRows(5, 1);
    EXPECT_EQ(g->Row(), 4);
    g->MoveCurrentCell(1, 2);
    g->RemoveRows(4, 1);
    EXPECT_EQ(g->Row(), 2); // a current row above the removed ones stays
    // AddRow appends an empty row at the end, after the kept row 3.
    g->AddRow();
    EXPECT_EQ(g->RowCount(), 5);
    EXPECT_EQ(g->Cells(0, 4), "");
    EXPECT_EQ(g->Cells(0, 3), "0,3");
}

TEST(ExStringGridShape, RemoveDuplicatesKeepsTheFirstOfEqualTexts)
{
    auto g = MakeGrid(3, 7);
    const char* texts[] = {"head", "a", "B", "A", "b", "a", "c"};
    for (int r = 0; r < 7; ++r) g->SetCells(1, r, texts[r]);
    auto h = MakeGrid(3, 7);
    for (int r = 0; r < 7; ++r) h->SetCells(1, r, texts[r]);

    // With true, texts are compared case by case. Only the second "a" at row 5 is a duplicate, and
    // the first occurrence and the header stay.
    g->RemoveDuplicates(1, true);
    EXPECT_EQ(Column(*g, 1), (std::vector<std::string>{"head", "a", "B", "A", "b", "c"}));
    // With false, "A", "b" and the second "a" all match earlier texts. Their whole rows go, as
    // column 0 shows, and rows 0, 1, 2 and 6 stay.
    h->RemoveDuplicates(1, false);
    EXPECT_EQ(Column(*h, 1), (std::vector<std::string>{"head", "a", "B", "c"}));
    EXPECT_EQ(Column(*h, 0), Texts(0, {0, 1, 2, 6}));
}

TEST(ExStringGridShape, MergeColumnCellsJoinsRunsOfEqualTexts)
{
    auto g = MakeGrid(2, 7);
    const char* texts[] = {"hdr", "A", "A", "B", "B", "B", "C"};
    for (int r = 0; r < 7; ++r) g->SetCells(1, r, texts[r]);
    // The span's Y counts the rows beyond the first: the two "A" rows give 1, the three "B" rows
    // give 2, and the single "C" is not merged.
    g->MergeColumnCells(1, true);
    EXPECT_EQ(g->CellSpan(1, 1).Y, 1);
    EXPECT_EQ(g->CellSpan(1, 3).Y, 2);
    EXPECT_FALSE(g->IsMergedCell(1, 6));
    g->SplitColumnCells(1);
    EXPECT_FALSE(g->IsMergedCell(1, 1));
    EXPECT_FALSE(g->IsMergedCell(1, 4));
}

TEST(ExStringGridShape, SelectedColCountCountsTheMergedAreaOfTheRightCell)
{
    auto g = MakeGrid(6, 4);
    // Cell (3, 1) spans columns 3 and 4. A selection from 1 to 3 in row 1 therefore counts columns
    // 1 through 4, while row 2, which has no merge, counts only 1 and 2.
    g->MergeCells(3, 1, 2, 1);
    g->SetSelection(TGridRect{1, 1, 3, 1});
    EXPECT_EQ(g->SelectedColCount(), 4);
    g->SetSelection(TGridRect{1, 2, 2, 2});
    EXPECT_EQ(g->SelectedColCount(), 2);
}

TEST(ExStringGridShape, RemoveSelectedRowsWithDisjointSelection)
{
    auto g = MakeGrid(2, 8);
    g->MouseActions().SetDisjunctRowSelect(true);
    for (int r : {2, 3, 6}) g->SetRowSelect(r, true);
    // Flagged rows 2, 3 and 6 go, and no flags are left behind.
    g->RemoveSelectedRows();
    EXPECT_EQ(Column(*g, 0), Texts(0, {0, 1, 4, 5, 7}));
    EXPECT_EQ(g->RowSelectCount(), 0);
}

TEST(ExStringGridShape, FixedRowAlwaysKeepsOneFixedRowAndRestoresTheWantedOnes)
{
    auto g = MakeGrid(3, 6);
    g->FixedRowAlways = true;
    g->SetFixedRows(2);
    // Shrinking to one row keeps a single fixed row. Growing again restores the two fixed rows
    // that were asked for.
    g->SetRowCount(1);
    EXPECT_EQ(g->FixedRows(), 1);
    g->SetRowCount(5);
    EXPECT_EQ(g->FixedRows(), 2);
}

TEST(ExStringGridShape, ControlsPlacedInCellsFollowInsertedAndRemovedRows)
{
    auto g = MakeGrid(3, 8);
    TObject above, removed, below;
    g->ControlList().AddControl(1, 1, &above);
    g->ControlList().AddControl(1, 3, &removed);
    g->ControlList().AddControl(1, 5, &below);
    // Inserting two rows at 2 moves the controls at rows 3 and 5 to rows 5 and 7. The control at
    // row 1 stays.
    g->InsertRows(2, 2);
    EXPECT_EQ(g->ControlList().GetControl(0)->FY, 1);
    EXPECT_EQ(g->ControlList().GetControl(1)->FY, 5);
    EXPECT_EQ(g->ControlList().GetControl(2)->FY, 7);
    // The control on the removed row 5 is dropped, and the one below moves from 7 to 6.
    g->RemoveRows(5, 1);
    ASSERT_EQ(g->ControlList().Count(), 2);
    EXPECT_EQ(g->ControlList().GetControl(0)->FObject, &above);
    EXPECT_EQ(g->ControlList().GetControl(1)->FObject, &below);
    EXPECT_EQ(g->ControlList().GetControl(1)->FY, 6);
}

TEST(ExStringGridShape, PlainBlockRemovalFreesTheRemovedRowsObjectsOnly)
{
    // Under the leak checker: the removed rows' objects are freed, the rows
    // moving up keep theirs, and nothing is left referenced twice when the
    // row count drops.
    auto g = MakeGrid(3, 6);
    g->SetRowHeights(4, 33);
    g->GetCellProperties(1, 1)->SetBrushColor(0x0000FF);
    g->GetCellProperties(1, 3)->SetBrushColor(0x00FF00);
    g->GetCellProperties(2, 5)->SetBrushColor(0xFF0000);
    g->HideRow(4); // real row 4 follows the removed block
    // Displayed rows 1 and 2 go, leaving 0, 3 and hidden 4, then 5. The properties of row 3 move
    // to 1, and those of row 5, column 2, move to displayed 2.
    g->RemoveRowsEx(1, 2);
    EXPECT_EQ(Column(*g, 0), Texts(0, {0, 3, 5}));
    EXPECT_EQ(g->GetCellProperties(1, 1)->BrushColor(), 0x00FF00);
    EXPECT_EQ(g->GetCellProperties(2, 2)->BrushColor(), 0xFF0000);
    // The hidden original row 4 now sits at real index 2.
    EXPECT_TRUE(g->IsHiddenRow(2));
    g->UnHideRowsAll();
    EXPECT_EQ(Column(*g, 0), Texts(0, {0, 3, 4, 5}));
    // The hidden row kept its 33-pixel height through the removal.
    EXPECT_EQ(g->RowHeights(2), 33);
    // From 4 rows, a count of 100 starting at 2 removes only rows 2 and 3.
    g->RemoveRowsEx(2, 100);
    EXPECT_EQ(g->RowCount(), 2);
    g.reset();
}

TEST(ExStringGridShape, FixedSizesAndTopRowLimits)
{
    auto g = MakeGrid(4, 40);
    g->SetFixedCols(2);
    // The width applies to both fixed columns and leaves column 2 at the default.
    g->SetFixedColWidth(30);
    EXPECT_EQ(g->ColWidths(0), 30);
    EXPECT_EQ(g->ColWidths(1), 30);
    EXPECT_EQ(g->ColWidths(2), g->DefaultColWidth());
    g->SetFixedColWidth(g->DefaultColWidth()); // the default width changes nothing
    EXPECT_EQ(g->FixedColWidth(), 30);

    g->SetFixedRowHeight(35);
    EXPECT_EQ(g->RowHeights(0), 35);
    EXPECT_EQ(g->RowHeights(1), g->DefaultRowHeight());

    g->SetTopRow(5);
    EXPECT_EQ(g->TopRow(), 5);
    g->SetTopRow(0); // fixed row
    g->SetTopRow(40); // beyond the last row
    // Both out-of-range calls leave the top row at 5.
    EXPECT_EQ(g->TopRow(), 5);
}

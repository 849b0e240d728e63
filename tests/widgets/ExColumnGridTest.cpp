/*
 * Tests of the column grid. Each column has an item holding its settings, and the items are kept
 * in step with the grid's columns as they are added, removed, inserted, hidden and moved. The
 * grid's answers for a cell (type, check texts, editing, number format, colour, alignment, editor,
 * width limits, combo list, filter) come from the column's item, then from cell properties and
 * events. Further tests save the column settings as an XML stream and load them back, rejecting a
 * stream that is wrong in any part, and the last ones toggle data check boxes and fill a large
 * grid that has hidden columns. A new grid has five columns.
 */
#include "widgets/ExColumnGrid.h"
#include "widgets/grid_render/Parts.h"

#include "support/FormatGuard.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// Column items and their collection: defaults, the look a new column
// continues, headers, display names, copying.

TEST(GridColumnItem, NewGridHasOneItemPerColumnWithDefaults)
{
    TExColumnGrid g;
    // The width is set on the grid, and the item must read back the same value.
    g.SetColWidths(2, 91);
    ASSERT_EQ(g.Columns().Count(), 5);
    for (int i = 0; i < 5; ++i) {
        const TGridColumnItem& it = *g.Columns()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(it.Index(), i);
        EXPECT_EQ(it.Width(), g.ColWidths(i));
        EXPECT_EQ(it.CheckTrue, "Y");
        EXPECT_EQ(it.CheckFalse, "N");
        EXPECT_EQ(it.DropDownCount, 8);
        EXPECT_EQ(it.SpinStep, 1);
        EXPECT_EQ(it.Editor(), edNormal);
        EXPECT_EQ(it.Color(), g.Color());
        EXPECT_TRUE(it.Font().SameLook(g.Font()));
        EXPECT_TRUE(it.HeaderFont().SameLook(g.Font()));
        EXPECT_EQ(it.BorderPen().Color(), 0xC0C0C0u);
        EXPECT_EQ(it.BorderPen().Width(), 1);
        EXPECT_EQ(it.PrintBorderPen().Color(), 0u);
        EXPECT_EQ(it.PrintBorders, 15);
        EXPECT_EQ(it.PrintColor, 0xFFFFFFu);
        EXPECT_TRUE(it.PrintBorderCustom);
        EXPECT_TRUE(it.PrintFontCustom);
        EXPECT_EQ(it.ColumnPopupType, cpFixedCellsRClick);
        EXPECT_TRUE(it.Header().empty());
    }
    EXPECT_EQ(g.Columns()[2]->Width(), 91);
}

TEST(GridColumnItem, ItemOutsideACollectionHasPlainDefaults)
{
    // An item built with no collection has a width of 0, colour 0 and no grid. SetHeader then only
    // stores the text.
    TGridColumnItem spare(nullptr);
    EXPECT_EQ(spare.Width(), 0);
    EXPECT_EQ(spare.Color(), 0u);
    EXPECT_EQ(spare.Grid(), nullptr);
    spare.SetHeader("x"); // no grid to write to
    EXPECT_EQ(spare.Header(), "x");
}

TEST(GridColumnItem, WidthWritesTheGridColumn)
{
    TExColumnGrid g;
    g.Columns()[3]->SetWidth(120);
    EXPECT_EQ(g.ColWidths(3), 120);
    g.SetColWidths(1, 33);
    // A width set through the grid shows up in the item's StoredWidth.
    EXPECT_EQ(g.Columns()[1]->StoredWidth(), 33);
}

// New columns copy the last item's alignment, read-only flag and float format. They do not copy
// its colour (they take the grid's), its header or its combo items.
TEST(GridColumnItem, GrowingContinuesTheLastLookAndShrinkingFreesItems)
{
    TExColumnGrid g;
    g.SetColCount(4);
    TGridColumnItem* last = g.Columns()[3];
    last->SetAlignment(TAlignment::taCenter);
    last->SetColor(clYellow);
    last->SetHeader("Price");
    last->ComboItems().Add("a");
    last->ReadOnly = true;
    last->SetFloatFormat("%.1f");
    TGridColumnItem* first = g.Columns()[0];

    g.SetColCount(6);
    ASSERT_EQ(g.Columns().Count(), 6);
    for (int i : {4, 5}) {
        const TGridColumnItem& it = *g.Columns()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(it.Alignment(), TAlignment::taCenter);
        EXPECT_EQ(it.Color(), g.Color());
        EXPECT_TRUE(it.Header().empty());
        EXPECT_EQ(it.ComboItems().Count(), 0);
        EXPECT_TRUE(it.ReadOnly);
        EXPECT_EQ(it.FloatFormat(), "%.1f");
    }

    // Shrinking keeps the remaining items at the same addresses. Index 2 no longer exists and
    // throws EListError.
    g.SetColCount(2);
    ASSERT_EQ(g.Columns().Count(), 2);
    EXPECT_EQ(g.Columns()[0], first);
    EXPECT_THROW(g.Columns()[2], EListError);
}

TEST(GridColumnItem, HiddenColumnsKeepTheirItems)
{
    TExColumnGrid g;
    g.SetColCount(8);
    std::vector<TGridColumnItem*> before;
    for (int i = 0; i < 8; ++i) before.push_back(g.Columns()[i]);
    g.Columns()[5]->SetHeader("Five");
    // Hiding real columns 5 and 2 leaves 6 shown, but all 8 items stay, indexed by real column.
    g.HideColumn(5);
    g.HideColumn(2);
    EXPECT_EQ(g.NumHiddenColumns(), 2);
    EXPECT_EQ(g.ColCount(), 6);
    ASSERT_EQ(g.Columns().Count(), g.ColCount() + g.NumHiddenColumns());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g.Columns()[i], before[static_cast<size_t>(i)]);
    // The displayed column 4 is real column 6: its item answers.
    g.Columns()[6]->SetFixed(true);
    EXPECT_TRUE(g.IsFixed(4, 1));
    EXPECT_FALSE(g.IsFixed(5, 1));
    g.UnHideColumn(5);
    EXPECT_EQ(g.Columns().Count(), 8);
    EXPECT_EQ(g.Cells(5, 0), "Five");
    // Growing the grid with a hidden column adds items after all of them.
    g.SetColCount(8);
    EXPECT_EQ(g.Columns().Count(), 9);
    EXPECT_EQ(g.Columns()[2], before[2]);
}

TEST(GridColumnItem, InsertedAndRemovedColumnsMoveTheirItems)
{
    TExColumnGrid g;
    g.SetColCount(5);
    for (int i = 0; i < 5; ++i) g.Columns()[i]->Name = "c" + std::to_string(i);
    // Two unnamed items are inserted at index 2. Removing 3 columns from index 1 then takes c1 and
    // the two new items away.
    g.InsertCols(2, 2);
    ASSERT_EQ(g.ColCount(), 7);
    ASSERT_EQ(g.Columns().Count(), 7);
    const char* afterInsert[] = {"c0", "c1", "", "", "c2", "c3", "c4"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g.Columns()[i]->Name, afterInsert[i]) << i;
    g.RemoveCols(1, 3);
    ASSERT_EQ(g.ColCount(), 4);
    ASSERT_EQ(g.Columns().Count(), 4);
    const char* afterRemove[] = {"c0", "c2", "c3", "c4"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.Columns()[i]->Name, afterRemove[i]) << i;
    // With a hidden column the items still match the real columns.
    g.HideColumn(2);
    g.RemoveCols(1, 1);
    EXPECT_EQ(g.Columns().Count(), g.ColCount() + g.NumHiddenColumns());
    EXPECT_EQ(g.Columns()[1]->Name, "c3");
}

TEST(GridColumnItem, CollectionAddAndDeleteFollowTheGridButKeepOneNormalColumn)
{
    TExColumnGrid g;
    g.SetColCount(2);
    // Adding or deleting an item in the collection changes the grid's ColCount to match.
    g.Columns().Add();
    EXPECT_EQ(g.ColCount(), 3);
    g.Columns().Delete(2);
    EXPECT_EQ(g.ColCount(), 2);
    // With FixedCols 1 the grid keeps two columns although the last item goes.
    g.Columns().Delete(1);
    EXPECT_EQ(g.ColCount(), 2);
}

TEST(GridColumnItem, HeaderWritesRowZeroAndRefillsColumnHeaders)
{
    TExColumnGrid g;
    // A header goes into both the row 0 cell and the grid's ColumnHeaders list.
    g.Columns()[1]->SetHeader("Topic");
    g.Columns()[2]->SetHeader("Qos");
    EXPECT_EQ(g.Cells(1, 0), "Topic");
    ASSERT_EQ(g.ColumnHeaders().Count(), 5);
    EXPECT_EQ(g.ColumnHeaders()[1], "Topic");
    EXPECT_EQ(g.ColumnHeaders()[2], "Qos");

    TExColumnGrid flat;
    // With no fixed rows, row 0 holds data, so it is not written, but the list still takes the
    // header.
    flat.SetFixedRows(0);
    flat.Columns()[1]->SetHeader("Topic");
    EXPECT_EQ(flat.Cells(1, 0), "");
    ASSERT_EQ(flat.ColumnHeaders().Count(), 5);
    EXPECT_EQ(flat.ColumnHeaders()[1], "Topic");
}

TEST(GridColumnItem, RebuiltHeadersTakeRowZeroForItemsWithoutOne)
{
    TExColumnGrid g;
    // A text typed into row 0 becomes the header of an item that has none, once any item change
    // rebuilds the headers.
    g.SetCells(3, 0, "Typed");
    g.Columns()[1]->SetColor(clRed); // any item change rebuilds the headers
    EXPECT_EQ(g.Columns()[3]->Header(), "Typed");
    EXPECT_EQ(g.ColumnHeaders()[3], "Typed");
}

TEST(GridColumnItem, DisplayNamesAndVersion)
{
    TExColumnGrid g;
    g.Columns()[3]->Name = "Price";
    // A named item shows as "Col 3: Price", and an unnamed one as "Column 2".
    EXPECT_EQ(g.Columns()[3]->GetDisplayName(), "Col 3: Price");
    EXPECT_EQ(g.Columns()[2]->GetDisplayName(), "Column 2");
    EXPECT_EQ(g.GetVersionNr(), 50397953);
    EXPECT_EQ(g.GetVersionString(), "3.1.3.1 Aug, 2012");
    EXPECT_EQ(g.Version(), "3.1.3.1 Aug, 2012");
    EXPECT_EQ(g.GetColumnByName("Price"), g.Columns()[3]);
    // The name lookup is case-sensitive: "price" finds nothing.
    EXPECT_EQ(g.GetColumnByName("price"), nullptr);
}

TEST(GridColumnItem, AssignCopiesSettingsButNotThePopupAndPrintSwitches)
{
    TExColumnGrid g;
    TGridColumnItem* s = g.Columns()[1];
    s->SetHeader("Src");
    s->Name = "n";
    s->SetEditor(edComboList);
    s->ComboItems().Add("one");
    s->CheckTrue = "1";
    s->ColumnPopupType = cpAllCellsLClick;
    s->PrintFontCustom = false;
    s->Tag = 7;
    TGridColumnItem* d = g.Columns()[2];
    // ColumnPopupType and PrintFontCustom keep the destination's defaults, while the header, name,
    // editor, combo items, check text and Tag are copied.
    d->Assign(s);
    EXPECT_EQ(d->Header(), "Src");
    EXPECT_EQ(g.Cells(2, 0), "Src");
    EXPECT_EQ(d->Name, "n");
    EXPECT_EQ(d->Editor(), edComboList);
    EXPECT_EQ(d->ComboItems().Count(), 1);
    EXPECT_EQ(d->CheckTrue, "1");
    EXPECT_EQ(d->Tag, 7);
    EXPECT_EQ(d->ColumnPopupType, cpFixedCellsRClick);
    EXPECT_TRUE(d->PrintFontCustom);
    // Another class changes nothing.
    TFont f;
    d->Assign(&f);
    EXPECT_EQ(d->Header(), "Src");
}

TEST(GridColumnItem, ReferencesAreDroppedWhenTheirComponentGoes)
{
    TExColumnGrid g;
    // Deleting the component clears both references, so the items keep no pointer to freed memory.
    auto* menu = new TComponent(nullptr);
    g.Columns()[1]->SetColumnPopup(menu);
    g.Columns()[2]->SetEditLink(menu);
    delete menu;
    EXPECT_EQ(g.Columns()[1]->ColumnPopup(), nullptr);
    EXPECT_EQ(g.Columns()[2]->EditLink(), nullptr);
}

// --- the grid's per-cell answers ------------------------------------------------------

TEST(ExColumnGrid, DataCheckBoxColumnShowsAVirtualCheckBoxInEmptyNormalCells)
{
    TExColumnGrid g;
    g.Columns()[2]->SetEditor(edDataCheckBox);
    // Every normal cell of a data check box column answers with the same shared graphic record,
    // which is why rows 1 and 5 return the same pointer.
    EXPECT_EQ(g.GetCellType(2, 1), ctDataCheckBox);
    TCellGraphic* gr = g.GetCellGraphic(2, 1);
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(gr->CellType, ctVirtCheckBox);
    EXPECT_EQ(g.GetCellGraphic(2, 5), gr); // one shared record
    // Not in the fixed row, not in other columns.
    EXPECT_EQ(g.GetCellType(2, 0), ctEmpty);
    EXPECT_EQ(g.GetCellGraphic(2, 0), nullptr);
    EXPECT_EQ(g.GetCellType(3, 1), ctEmpty);
    EXPECT_EQ(g.GetCellGraphic(3, 1), nullptr);
    // A cell with a graphic of its own keeps it.
    TCellGraphic* own = g.CreateCellGraphic(2, 3);
    own->CellType = ctButton;
    EXPECT_EQ(g.GetCellType(2, 3), ctButton);
    EXPECT_EQ(g.GetCellGraphic(2, 3), own);
    // Removing the own graphic never frees the shared box.
    EXPECT_TRUE(g.RemoveCellGraphic(2, 3));
    EXPECT_EQ(g.GetCellGraphic(2, 3), gr);
}

TEST(ExColumnGrid, CheckTextsOfTheColumnHaveTheLastWordInNormalCellsOnly)
{
    TExColumnGrid g;
    g.SetRowCount(6);
    // With 6 rows and one footer, row 5 is the footer.
    g.FixedFooters = 1;
    g.Columns()[2]->SetEditor(edDataCheckBox);
    g.OnGetCheckTrue = [](TObject*, int, int, std::string& v) { v = "1"; };
    g.OnGetCheckFalse = [](TObject*, int, int, std::string& v) { v = "0"; };
    struct Case {
        int col, row;
        const char* t;
        const char* f;
    } cases[] = {
        {2, 1, "Y", "N"}, // normal cell: the column's texts
        {2, 4, "Y", "N"},
        {2, 0, "1", "0"}, // fixed row: the event
        {0, 2, "1", "0"}, // fixed column
        {2, 5, "1", "0"}, // footer row
    };
    // Normal cells of the column use the column's texts (Y and N by default). The fixed row, the
    // fixed column and the footer row ask the event.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        EXPECT_EQ(g.GetCheckTrue(c.col, c.row), c.t);
        EXPECT_EQ(g.GetCheckFalse(c.col, c.row), c.f);
    }
    g.Columns()[2]->CheckTrue = "On";
    EXPECT_EQ(g.GetCheckTrue(2, 1), "On");
}

TEST(ExColumnGrid, CanEditAsksTheColumnThenTheCellThenTheEventWithTheBaseCell)
{
    TExColumnGrid g;
    g.SetColCount(6);
    g.Columns()[2]->ReadOnly = true;
    g.Columns()[3]->SetFixed(true);
    g.SetReadOnly(4, 2, true);
    auto ask = [&](int c, int r) {
        bool can = true;
        g.CanEditCell(c, r, can);
        return can;
    };
    struct Case {
        int col, row;
        bool can;
    } cases[] = {{1, 1, true}, {2, 1, false}, {3, 1, false}, {4, 2, false}, {4, 1, true}, {1, 0, false},
                 {0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        EXPECT_EQ(ask(c.col, c.row), c.can);
    }

    // The event may allow again what the column refuses.
    g.OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) {
        if (ACol == 2) CanEdit = true;
    };
    EXPECT_TRUE(ask(2, 1));

    // Inside a merged area the event hears of the base cell.
    std::vector<std::pair<int, int>> heard;
    g.OnCanEditCell = [&](TObject*, int ARow, int ACol, bool&) { heard.emplace_back(ACol, ARow); };
    // The area covers columns 1-2 and rows 3-4, so asking about (2, 4) reports the base cell (1,
    // 3). The cell (5, 5) is not merged and reports itself.
    g.MergeCells(1, 3, 2, 2);
    ask(2, 4);
    ask(5, 5);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(1, 3));
    EXPECT_EQ(heard[1], std::make_pair(5, 5));
}

TEST(ExColumnGrid, CanEditIsOffWhileLoading)
{
    TExColumnGrid g;
    // BeginLoading with no matching end leaves editing refused for every cell.
    g.BeginLoading();
    bool can = true;
    g.CanEditCell(1, 1, can);
    EXPECT_FALSE(can);
}

TEST(ExColumnGrid, FloatFormatOfTheColumn)
{
    FormatGuard fg('.', ',', '/', "dd/mm/yyyy");
    TExColumnGrid g;
    g.Columns()[1]->SetFloatFormat("%.3f");
    EXPECT_EQ(g.GetColumnFloatFormat(1), "%.3f");
    EXPECT_EQ(g.GetColumnFloatFormat(2), g.FloatFormat);

    // Asking a cell of the column for its editor makes it the grid's format.
    TEditorType e = edNormal;
    // Asking for the editor of a cell in column 1, even in row 0, copies that column's format into
    // the grid's FloatFormat.
    g.GetCellEditor(1, 0, e);
    EXPECT_EQ(g.FloatFormat, "%.3f");

    g.SetCells(1, 1, "2.5");
    g.SetCells(1, 2, "abc");
    g.SetCells(2, 1, "2.5");
    // "2.5" with %.3f gives "2.500". "abc" is not a number and is shown unchanged.
    EXPECT_EQ(g.GetFormattedCell(1, 1), "2.500");
    EXPECT_EQ(g.GetFormattedCell(1, 2), "abc");
    // A column without a format shows the text as it is.
    EXPECT_EQ(g.GetFormattedCell(2, 1), "2.5");
    // A format that does not fit a number shows the text, not an error.
    g.Columns()[1]->SetFloatFormat("%d");
    EXPECT_EQ(g.GetFormattedCell(1, 1), "2.5");
    // The event may change both the format and whether the text is a number.
    g.Columns()[1]->SetFloatFormat("%.3f");
    // The event's %.1f turns "2.5" back into "2.5", and "abc" stays as it is.
    g.OnGetFloatFormat = [](TObject*, int, int, bool& IsFloat, std::string& Fmt) {
        Fmt = "%.1f";
        IsFloat = true;
    };
    EXPECT_EQ(g.GetFormattedCell(1, 1), "2.5");
    EXPECT_EQ(g.GetFormattedCell(1, 2), "abc");
}

TEST(ExColumnGrid, ColoursAlignmentAndEditorsComeFromTheColumnFirst)
{
    TExColumnGrid g;
    TGridColumnItem* it = g.Columns()[2];
    it->SetColor(clYellow);
    it->SetAlignment(TAlignment::taRightJustify);
    it->SetHeaderAlignment(TAlignment::taCenter);
    it->SetEditor(edComboList);
    it->SetPassword(true);

    TBrush brush;
    TFont font;
    // The brush takes the column's colour. The event then overrides that, and a cell property
    // overrides the column for cell (2, 3).
    g.GetCellColor(2, 1, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), clYellow);

    g.OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* b, TFont*) { b->SetColor(clRed); };
    g.GetCellColor(2, 1, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), clRed);
    g.OnGetCellColor = nullptr;

    g.GetCellProperties(2, 3)->SetBrushColor(clGreen);
    g.GetCellColor(2, 3, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), clGreen);

    TAlignment ha = TAlignment::taLeftJustify;
    TVAlignment va = vtaTop;
    g.GetCellAlign(2, 1, ha, va);
    EXPECT_EQ(ha, TAlignment::taRightJustify);
    // Row 0 takes the header alignment rather than the cell alignment.
    g.GetCellAlign(2, 0, ha, va);
    EXPECT_EQ(ha, TAlignment::taCenter);

    TEditorType e = edNormal;
    g.GetCellEditor(2, 1, e);
    EXPECT_EQ(e, edComboList);
    e = edNormal;
    // The header row keeps the normal editor, and HasCombo is true only in the normal cells of the
    // combo column.
    g.GetCellEditor(2, 0, e);
    EXPECT_EQ(e, edNormal);
    EXPECT_TRUE(g.HasCombo(2, 1));
    EXPECT_FALSE(g.HasCombo(2, 0));
    EXPECT_FALSE(g.HasCombo(1, 1));
    bool pw = false;
    g.IsPasswordCell(2, 1, pw);
    EXPECT_TRUE(pw);

    g.Columns()[3]->SetFixed(true);
    EXPECT_TRUE(g.IsFixed(3, 2));
    EXPECT_FALSE(g.IsFixed(2, 2));
}

TEST(ExColumnGrid, UserWidthsStayWithinTheColumnLimits)
{
    // UpdateColumnSize limits the width it is passed to MinSize..MaxSize: 10 becomes 40, 60 stays,
    // and 200 becomes 90.
    TExColumnGrid g;
    g.Columns()[1]->MinSize = 40;
    g.Columns()[1]->MaxSize = 90;
    struct Case {
        int in, out;
    } cases[] = {{10, 40}, {60, 60}, {200, 90}};
    for (const Case& c : cases) {
        int w = c.in;
        g.UpdateColumnSize(1, w);
        EXPECT_EQ(w, c.out);
    }
}

TEST(ExColumnGrid, UserSizedColumnStaysWithinItsLimits)
{
    TExColumnGrid g;
    g.SetOptions(g.Options() + goColSizing);
    g.Columns()[1]->MaxSize = 90;
    // Taken from TCustomGrid, the rectangle's right edge is where the column can be grabbed.
    // Dragging 100 pixels past the default 64 would give 164, but the width stops at MaxSize, 90.
    const TRect r = g.TCustomGrid::CellRect(1, 0);
    g.HandleMouseDown(mbLeft, {ssLeft}, r.Right, r.Top + 5);
    g.HandleMouseUp(mbLeft, {}, r.Right + 100, r.Top + 5);
    EXPECT_EQ(g.ColWidths(1), 90);
    EXPECT_EQ(g.Columns()[1]->Width(), 90);
}

TEST(ExColumnGrid, ComboCellsOfferTheColumnItems)
{
    TExColumnGrid g;
    TStringList items;
    items.Add("CAN1");
    items.Add("CAN2");
    g.Columns()[2]->SetEditor(edComboList);
    g.Columns()[2]->SetComboItems(items);
    g.SetCells(2, 1, "CAN2");
    TEditorType e = edNormal;
    // Asking for the editor loads the column's items into the grid's combo list. "CAN2" is found
    // at index 1, and SetComboIndex writes the text of item 0 into the cell.
    g.GetCellEditor(2, 1, e);
    ASSERT_EQ(g.GetComboCount(), 2);
    EXPECT_EQ(g.ComboIndex(2, 1), 1);
    g.SetComboIndex(2, 3, 0);
    EXPECT_EQ(g.Cells(2, 3), "CAN1");
    // Another column's editor brings its own (empty) list.
    g.GetCellEditor(1, 1, e);
    EXPECT_EQ(g.GetComboCount(), 0);
    EXPECT_TRUE(GridIsPasswordCell(&g, 2, 1) == false);
    g.Columns()[2]->SetPassword(true);
    EXPECT_TRUE(GridIsPasswordCell(&g, 2, 1));
}

TEST(ExColumnGrid, ColumnFilterListTakesTheCaptions)
{
    TExColumnGrid g;
    TStringList f;
    // Only the part before "=>" goes to FilterList, so "Big=>100" shows as "Big". An entry without
    // "=>" is kept whole.
    f.Add("Big=>100");
    f.Add("Small");
    g.Columns()[1]->SetFilter(f);
    EXPECT_TRUE(g.GetColumnFilter(1));
    ASSERT_EQ(g.FilterList().Count(), 2);
    EXPECT_EQ(g.FilterList()[0], "Big");
    EXPECT_EQ(g.FilterList()[1], "Small");

    // A column without a list of its own keeps the grid's automatic entries.
    g.FilterDropDownAuto = true;
    g.SetCells(2, 1, "x");
    EXPECT_TRUE(g.GetColumnFilter(2));
    EXPECT_GT(g.FilterList().Count(), 0);
    g.FilterDropDownAuto = false;
    EXPECT_FALSE(g.GetColumnFilter(2));
}

TEST(ExColumnGrid, GroupingOnAColumnBeyondTheItemsIsIgnored)
{
    TExColumnGrid g;
    // Column 5 is beyond the last item and -1 is before the first. Neither throws, and neither
    // changes the columns.
    EXPECT_NO_THROW(g.Group(5));
    EXPECT_NO_THROW(g.Group(-1));
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.Columns().Count(), 5);
}

TEST(ExColumnGrid, DraggedColumnTakesItsItemAlong)
{
    TExColumnGrid g;
    g.SetColCount(5);
    TGridColumnItem* moved = g.Columns()[1];
    moved->SetHeader("One");
    g.SetCells(1, 1, "cell");
    std::vector<std::pair<int, int>> heard;
    g.OnAfterColumnMoved = [&](TObject*, int f, int t) { heard.emplace_back(f, t); };
    // The item, the header and the cells all move together. OnAfterColumnMoved fires once, with
    // from 1 and to 3.
    g.MoveColumn(1, 3);
    EXPECT_EQ(g.Columns()[3], moved);
    EXPECT_EQ(g.Cells(3, 0), "One");
    EXPECT_EQ(g.Cells(3, 1), "cell");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(1, 3));
    EXPECT_EQ(g.Columns().Count(), 5);
}

TEST(ExColumnGrid, ResetOrganizationRestoresDesignOrder)
{
    TExColumnGrid g;
    for (int i = 0; i < 5; ++i) g.Columns()[i]->SetHeader("H" + std::to_string(i));
    g.Columns().SetOrganization();
    g.MoveColumn(1, 4);
    g.MoveColumn(2, 1);
    // ResetOrganization undoes both moves and restores the design order H0..H4.
    g.Columns().ResetOrganization();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.Columns()[i]->Header(), "H" + std::to_string(i));
}

TEST(ExColumnGrid, ResetOrganizationWithPositionsThatAreNoPermutationChangesNothing)
{
    TExColumnGrid g;
    for (int i = 0; i < 5; ++i) g.Columns()[i]->SetHeader("H" + std::to_string(i));
    struct Case {
        const char* name;
        std::vector<int> pos;
    } cases[] = {
        {"duplicate", {0, 1, 1, 3, 4}},
        {"negative", {0, -1, 2, 3, 4}},
        {"beyond", {0, 1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each set of positions is not a permutation of 0..4, so ResetOrganization leaves the
        // order as it is.
        for (int i = 0; i < 5; ++i) g.Columns()[i]->SetDefIdx(c.pos[static_cast<size_t>(i)]);
        g.Columns().ResetOrganization();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(g.Columns()[i]->Header(), "H" + std::to_string(i));
    }
}

// --- column settings stream --------------------------------------------------------------

namespace {

std::string Saved(TExColumnGrid& g)
{
    // The saved column settings as text, used both as input and for whole-state comparisons.
    std::ostringstream os;
    g.SaveColumnsToStream(os);
    return os.str();
}

} // namespace

TEST(ExColumnGridIO, SettingsRoundTrip)
{
    TExColumnGrid a;
    TGridColumnItem* it = a.Columns()[2];
    // The header holds XML special characters, and the second combo item is empty. Both must
    // survive, the empty item included, since the count must stay at 2.
    it->SetHeader("Data <&> \"x\"");
    it->Name = "Data";
    it->SetEditor(edComboEdit);
    it->ComboItems().Add("a b");
    it->ComboItems().Add("");
    it->SetColor(0x123456);
    it->SetWidth(77);
    it->CheckTrue = "1";
    it->ReadOnly = true;
    it->SortStyle = ssNumeric;
    it->Font().SetSize(14);
    it->Font().SetStyle({fsBold});
    it->BorderPen().SetWidth(3);
    it->SetBorders(CellBorderBit(cbTop));
    it->ColumnPopupType = cpNormalCellsLClick;
    it->PrintFontCustom = false;
    it->SetFloatFormat("%.4f");
    TStringList f;
    f.Add("Hi=>5");
    it->SetFilter(f);
    const std::string text = Saved(a);
    // rfind at position 0 checks that the text starts with the root element.
    EXPECT_EQ(text.rfind("<TExColumnGridIO", 0), 0u);

    TExColumnGrid b;
    std::istringstream is(text);
    ASSERT_TRUE(b.LoadColumnsFromStream(is));
    // Saving the loaded grid gives back the same text, so every saved setting came back.
    EXPECT_EQ(Saved(b), text);
    const TGridColumnItem* r = b.Columns()[2];
    EXPECT_EQ(r->Header(), "Data <&> \"x\"");
    EXPECT_EQ(b.Cells(2, 0), "Data <&> \"x\"");
    EXPECT_EQ(r->Editor(), edComboEdit);
    ASSERT_EQ(r->ComboItems().Count(), 2);
    EXPECT_EQ(r->ComboItems()[0], "a b");
    EXPECT_EQ(r->Width(), 77);
    EXPECT_EQ(b.ColWidths(2), 77);
    EXPECT_EQ(r->Font().Size(), 14);
    EXPECT_EQ(r->ColumnPopupType, cpNormalCellsLClick);
    EXPECT_FALSE(r->PrintFontCustom);
}

TEST(ExColumnGridIO, CorruptStreamChangesNothing)
{
    TExColumnGrid src;
    src.Columns().SetOrganization();
    const std::string good = Saved(src);
    // Changes the first place the attribute appears in the good stream. EXPECT_NE catches a case
    // whose attribute is missing, which would otherwise load the good stream unchanged.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto p = s.find(from);
        EXPECT_NE(p, std::string::npos) << from;
        if (p != std::string::npos) s.replace(p, from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not xml", "<TExColumnGridIO><Column"},
        {"other root", "<Columns />"},
        {"count differs", replaced("Count=\"5\"", "Count=\"4\"")},
        {"width not a number", replaced("Width=\"64\"", "Width=\"6x\"")},
        {"editor out of range", replaced("Editor=\"0\"", "Editor=\"43\"")},
        {"alignment out of range", replaced("Alignment=\"0\"", "Alignment=\"-1\"")},
        {"position not a number", replaced("DefIdx=\"1\"", "DefIdx=\"one\"")},
        {"colour too large", replaced("PrintColor=\"16777215\"", "PrintColor=\"99999999999\"")},
    };
    // A stream of another grid's column count is not applied either.
    TExColumnGrid six;
    // A stream from a six-column grid is rejected by this five-column grid, and ColCount stays 5.
    six.SetColCount(6);
    const std::string sixText = Saved(six);

    TExColumnGrid g;
    // The grid differs from the defaults, so that any part of a rejected stream that got applied
    // would show in Saved.
    g.Columns()[1]->SetHeader("Keep");
    g.Columns()[1]->SetEditor(edDataCheckBox);
    const std::string before = Saved(g);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream is(c.text);
        EXPECT_FALSE(g.LoadColumnsFromStream(is));
        EXPECT_EQ(Saved(g), before);
    }
    std::istringstream is(sixText);
    EXPECT_FALSE(g.LoadColumnsFromStream(is));
    EXPECT_EQ(Saved(g), before);
    EXPECT_EQ(g.ColCount(), 5);
}

TEST(ExColumnGridIO, PositionsThatAreNoPermutationAreNotTaken)
{
    TExColumnGrid src;
    src.Columns()[2]->SetHeader("Loaded");
    // The positions are 0, 1, 2, 1 and 4, with 1 twice. The stream still loads and its header is
    // taken, but the design positions stay at 0..4.
    for (int i = 0; i < 5; ++i) src.Columns()[i]->SetDefIdx(i == 3 ? 1 : i); // 1 twice
    const std::string text = Saved(src);

    TExColumnGrid g;
    g.Columns().SetOrganization();
    std::istringstream is(text);
    ASSERT_TRUE(g.LoadColumnsFromStream(is));
    EXPECT_EQ(g.Columns()[2]->Header(), "Loaded");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.Columns()[i]->DefIdx(), i);

    // A permutation is taken.
    for (int i = 0; i < 5; ++i) src.Columns()[i]->SetDefIdx(4 - i);
    std::istringstream is2(Saved(src));
    ASSERT_TRUE(g.LoadColumnsFromStream(is2));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.Columns()[i]->DefIdx(), 4 - i);
}

// --- check boxes and a rule window's grid --------------------------------------------

TEST(ExColumnGrid, ClickOnADataCheckBoxTogglesTheColumnTexts)
{
    TExColumnGrid g;
    g.Columns()[2]->SetEditor(edDataCheckBox);
    g.Columns()[3]->SetEditor(edDataCheckBox);
    g.Columns()[3]->CheckTrue = "On";
    g.Columns()[3]->CheckFalse = "Off";
    std::vector<std::tuple<int, int, bool>> heard;
    g.OnCheckBoxChange = [&](TObject*, int c, int r, bool s) { heard.emplace_back(c, r, s); };

    // Each toggle writes the column's true or false text and fires the event with the new state.
    // Column 3 uses its own On and Off.
    EXPECT_TRUE(g.ToggleCellCheckBox(2, 1, true));
    EXPECT_EQ(g.Cells(2, 1), "Y");
    EXPECT_TRUE(g.ToggleCellCheckBox(2, 1, true));
    EXPECT_EQ(g.Cells(2, 1), "N");
    EXPECT_TRUE(g.ToggleCellCheckBox(3, 2, true));
    EXPECT_EQ(g.Cells(3, 2), "On");
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], std::make_tuple(2, 1, true));
    EXPECT_EQ(heard[1], std::make_tuple(2, 1, false));
    EXPECT_EQ(heard[2], std::make_tuple(3, 2, true));

    // GetCheckBoxState returns true for a check box cell and reads the state from the cell's text.
    bool state = true;
    EXPECT_TRUE(g.GetCheckBoxState(2, 1, state));
    EXPECT_FALSE(state);
    EXPECT_TRUE(g.GetCheckBoxState(3, 2, state));
    EXPECT_TRUE(state);
    // An event answering "1" does not reach the column's normal cells.
    g.OnGetCheckTrue = [](TObject*, int, int, std::string& v) { v = "1"; };
    g.SetCells(2, 4, "1");
    EXPECT_TRUE(g.GetCheckBoxState(2, 4, state));
    EXPECT_FALSE(state);
}

TEST(ExColumnGrid, RuleWindowGridFilledFromCodeReadsBack)
{
    // The shape of a rule window's grid: 19 columns, the last three hidden,
    // a combo column and two check-box columns, 1024 rule rows.
    TExColumnGrid g;
    g.SetColCount(19);
    // 1025 rows: the header row plus 1024 rule rows.
    g.SetRowCount(1025);
    g.Columns()[2]->SetEditor(edComboList);
    g.Columns()[2]->ComboItems().Clear();
    for (const char* s : {"Publish", "Subscribe"}) g.Columns()[2]->ComboItems().Add(s);
    g.Columns()[3]->SetEditor(edDataCheckBox);
    g.Columns()[4]->SetEditor(edDataCheckBox);
    for (int c = 1; c < 19; ++c) g.Columns()[c]->SetHeader("H" + std::to_string(c));
    // Hiding 16, 17 and 18 leaves 16 columns shown and 19 items. The loops write and read columns
    // 1 to 18, the hidden ones included, and every text must come back unchanged.
    for (int c : {16, 17, 18}) g.HideColumn(c);
    ASSERT_EQ(g.ColCount(), 16);
    ASSERT_EQ(g.NumHiddenColumns(), 3);
    ASSERT_EQ(g.Columns().Count(), 19);

    auto text = [](int c, int r) -> std::string {
        if (c == 2) return r % 2 ? "Publish" : "Subscribe";
        // Column 3 is Y unless the row is a multiple of 3, and column 4 is Y only on multiples of
        // 5. Row 15, for example, gives N in column 3 and Y in column 4.
        if (c == 3) return r % 3 ? "Y" : "N";
        if (c == 4) return r % 5 ? "N" : "Y";
        return std::to_string(r) + "." + std::to_string(c);
    };
    const int all = g.ColCount() + g.NumHiddenColumns();
    for (int r = 1; r < g.RowCount(); ++r)
        for (int c = 1; c < all; ++c) g.SetCells(c, r, text(c, r));

    for (int r = 1; r < g.RowCount(); ++r) {
        for (int c = 1; c < all; ++c) ASSERT_EQ(g.Cells(c, r), text(c, r)) << c << "," << r;
        bool state = false;
        ASSERT_TRUE(g.GetCheckBoxState(3, r, state));
        EXPECT_EQ(state, r % 3 != 0);
        ASSERT_TRUE(g.GetCheckBoxState(4, r, state));
        EXPECT_EQ(state, r % 5 == 0);
    }
    EXPECT_TRUE(g.HasCombo(2, 7));
    EXPECT_EQ(g.Columns()[2]->ComboItems().Count(), 2);
    // The last rule row, 1024, is still a data check box cell.
    EXPECT_EQ(g.GetCellType(3, 1024), ctDataCheckBox);
    EXPECT_EQ(g.Columns()[17]->Header(), "H17");
    EXPECT_EQ(g.Cells(17, 0), "H17");
    EXPECT_TRUE(g.IsHiddenColumn(17));
    // Showing the hidden columns again keeps texts and items.
    g.UnHideColumn(17);
    EXPECT_EQ(g.Cells(17, 5), text(17, 5));
    EXPECT_EQ(g.Columns().Count(), g.ColCount() + g.NumHiddenColumns());
}

/*
 * Exercises the access layer of TExStringGrid: cell texts and objects addressed by real row when
 * rows are hidden, per-cell looks and when their property objects appear or go away, cell
 * controls, typed reads and writes under a set number format, column headers and order, stretching
 * and saved column sizes, sizing by mouse drags, combo items and password cells. Each TEST builds
 * its own grid, so no state passes between tests, but within a test the order of calls matters,
 * e.g. a row is hidden before its saved texts are written. DragColumnBorder and DragRowBorder
 * drive sizing through the grid's mouse handlers rather than by setting widths.
 */
#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"

#include "support/FormatGuard.h"
#include "support/RecordingGridHost.h"
#include "platform/services/DateUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A cell control the grid does not own.
class Knob : public TObject {
public:
    std::string ClassName() const override { return "Knob"; }
};

} // namespace

// --- cells by real row -------------------------------------------------------------------

TEST(ExStringGridAccess, AllCellsOfVisibleRowsAndNegativeIndices)
{
    TExStringGrid g;
    // Column 2, row 3 is a normal visible cell, so AllCells and Cells read the same text; negative
    // indices read as empty and a write to them is dropped.
    g.SetAllCells(2, 3, "abc");
    EXPECT_EQ(g.Cells(2, 3), "abc");
    EXPECT_EQ(g.AllCells(2, 3), "abc");
    EXPECT_EQ(g.AllCells(-1, 0), "");
    EXPECT_EQ(g.AllCells(0, -1), "");
    g.SetAllCells(-1, 2, "lost");
    EXPECT_EQ(g.AllCells(-1, 2), "");

    // The display event applies to AllCells, not to AllGridCells.
    g.OnGetDisplText = [](TObject*, int, int, std::string& v) { v = "<" + v + ">"; };
    EXPECT_EQ(g.AllCells(2, 3), "<abc>");
    EXPECT_EQ(g.AllGridCells(2, 3), "abc");
}

TEST(ExStringGridAccess, HiddenRowsKeepTheirTextsUnderTheirRealIndex)
{
    TExStringGrid g;
    // Each row's text names its real index, so after hiding the displayed rows can be matched to
    // their real rows.
    for (int r = 0; r < g.RowCount(); ++r) g.SetCells(1, r, "r" + IntToStr(r));
    g.HideRow(3);
    g.HideRow(4);
    EXPECT_EQ(g.AllCells(1, 3), "r3");
    EXPECT_EQ(g.AllGridCells(1, 4), "r4");
    EXPECT_EQ(g.AllCells(1, 5), "r5");
    // With real rows 3 and 4 hidden, displayed row 3 is real row 5.
    EXPECT_EQ(g.Cells(1, 3), "r5");

    g.SetAllCells(1, 5, "five");
    EXPECT_EQ(g.Cells(1, 3), "five") << "a shown row is written where it is displayed";
    g.SetAllCells(1, 4, "four");
    EXPECT_EQ(g.Cells(1, 3), "five") << "a hidden row's write stays in its saved texts";

    // The appended column and row show which indices the event is given.
    g.OnGetDisplText = [](TObject*, int c, int r, std::string& v) { v += "@" + IntToStr(c) + "," + IntToStr(r); };
    EXPECT_EQ(g.AllCells(1, 4), "four@1,4") << "display event with the real indices";
    EXPECT_EQ(g.AllGridCells(1, 4), "four");
    g.OnGetDisplText = nullptr;

    g.UnHideRow(4);
    // After UnHideRow the saved text returns to the grid; DisplRowIndex maps real row 4 to where
    // it is now displayed.
    EXPECT_EQ(g.Cells(1, g.DisplRowIndex(4)), "four");
}

TEST(ExStringGridAccess, WritingAHiddenRowBeyondItsSavedTextsExtendsThem)
{
    // The row was hidden while the grid had 5 columns; both writers must
    // keep a value written to a column added since.
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "AllGridCells" : "AllCells");
        TExStringGrid g;
        g.SetCells(0, 3, "a");
        g.HideRow(3);
        // The saved texts of row 3 were taken at the old column count, so columns 5 to 7 have no
        // slot there yet.
        g.SetColCount(8);
        auto write = [&](int c, const std::string& v) { raw ? g.SetAllGridCells(c, 3, v) : g.SetAllCells(c, 3, v); };
        write(7, "x");
        EXPECT_EQ(g.AllGridCells(7, 3), "x");
        // The gap left by extending to column 7 reads as empty, and the text saved at hide time
        // survives.
        EXPECT_EQ(g.AllGridCells(6, 3), "");
        EXPECT_EQ(g.AllGridCells(0, 3), "a");
        // A column beyond the grid's keeps its value as a shown row's does.
        write(100000, "y");
        EXPECT_EQ(g.AllGridCells(100000, 3), "y");

        // Both the extended slot and the far column come back with the row.
        g.UnHideRow(3);
        EXPECT_EQ(g.Cells(7, 3), "x");
        EXPECT_EQ(g.AllGridCells(100000, 3), "y");
    }
}

TEST(ExStringGridAccess, UserObjectsOfHiddenRows)
{
    TExStringGrid g;
    // An object set while the row is shown is kept with the row's saved data on hide, and a write
    // while hidden is what UnHideRow brings back.
    g.SetAllObjects(2, 3, 77);
    g.HideRow(3);
    EXPECT_EQ(g.AllObjects(2, 3), 77u);
    g.SetAllObjects(2, 3, 78);
    g.UnHideRow(3);
    EXPECT_EQ(g.AllObjects(2, 3), 78u);
}

TEST(ExStringGridAccess, WideCells)
{
    TExStringGrid g;
    // Written and read only through the wide accessors; the text is not meant to survive as plain
    // narrow text.
    const WideString w = u"\u0416\u4E2D!";
    g.SetAllWideCells(1, 1, w);
    EXPECT_EQ(g.AllWideCells(1, 1), w);
    // The narrow Cells text holds an encoded form of the wide text that begins with the two
    // characters checked here, not the wide text itself.
    EXPECT_EQ(g.Cells(1, 1).substr(0, 2), "|\\");
}

// --- looks ----------------------------------------------------------------------------------

TEST(ExStringGridAccess, ReadingALookCreatesNothingButWordWrapDoes)
{
    // Every read here answers a default and leaves the cell without a property object, as
    // HasCellProperties shows.
    TExStringGrid g;
    EXPECT_EQ(g.Colors(2, 2), clNone);
    EXPECT_EQ(g.FontColors(2, 2), clNone);
    EXPECT_EQ(g.ColorsTo(2, 2), clNone);
    EXPECT_EQ(g.Alignments(2, 2), TAlignment::taLeftJustify);
    EXPECT_FALSE(g.ReadOnly(2, 2));
    EXPECT_EQ(g.CellControls(2, 2), nullptr);
    EXPECT_FALSE(g.HasCellProperties(2, 2));
    // Unlike the other readers, reading WordWraps leaves a property object behind.
    g.WordWraps(2, 2);
    EXPECT_TRUE(g.HasCellProperties(2, 2));
}

TEST(ExStringGridAccess, LooksAreKeptPerCell)
{
    TExStringGrid g;
    // All of these looks go into the one property object of column 1, row 2.
    g.SetColors(1, 2, clRed);
    g.SetFontColors(1, 2, clBlue);
    g.SetAlignments(1, 2, TAlignment::taRightJustify);
    g.SetReadOnly(1, 2, true);
    g.SetFontStyles(1, 2, {fsBold});
    g.SetFontSizes(1, 2, 12);
    g.SetFontNames(1, 2, "Courier");
    EXPECT_EQ(g.Colors(1, 2), clRed);
    EXPECT_EQ(g.FontColors(1, 2), clBlue);
    EXPECT_EQ(g.Alignments(1, 2), TAlignment::taRightJustify);
    EXPECT_TRUE(g.ReadOnly(1, 2));
    EXPECT_EQ(g.Colors(2, 1), clNone) << "column and row are not swapped";

    // Fonts assembles the cell's name, size and colour into one font object.
    TFont& f = g.Fonts(1, 2);
    EXPECT_EQ(f.Name(), "Courier");
    EXPECT_EQ(f.Size(), 12);
    EXPECT_EQ(f.Color(), clBlue);
    // No copy is made for a plain cell: the grid's own font object is answered.
    EXPECT_EQ(&g.Fonts(3, 3), &g.Font()) << "a cell without looks answers the grid's font";

    TFont other;
    other.SetName("Arial");
    other.SetSize(9);
    other.SetColor(clGreen);
    // SetFonts splits the font into the cell's separate name, size and colour looks.
    g.SetFonts(3, 3, other);
    EXPECT_EQ(g.FontNames(3, 3), "Arial");
    EXPECT_EQ(g.FontSizes(3, 3), 9);
    EXPECT_EQ(g.FontColors(3, 3), clGreen);
}

TEST(ExStringGridAccess, LooksOutsideTheGridAreIgnored)
{
    // Property objects there would never be freed.
    TExStringGrid g;
    // Row 500, column 900 and column -1 lie outside the default grid, so these writes are dropped
    // and the reads give defaults.
    g.SetColors(2, 500, clRed);
    g.SetReadOnly(900, 2, true);
    g.SetAlignments(-1, 2, TAlignment::taCenter);
    EXPECT_EQ(g.Colors(2, 500), clNone);
    EXPECT_FALSE(g.ReadOnly(900, 2));
    EXPECT_EQ(g.Alignments(-1, 2), TAlignment::taLeftJustify);
}

TEST(ExStringGridAccess, ColoursInsideAnUpdateLockDoNotRepaint)
{
    TExStringGrid g;
    // RecordingGridHost counts invalidation requests so repaints can be observed.
    RecordingGridHost host;
    g.SetHost(&host);
    g.BeginUpdate();
    // The counter is zeroed after BeginUpdate and again after EndUpdate so only the SetColors
    // calls are counted.
    host.invalidations = 0;
    g.SetColors(1, 1, clRed);
    EXPECT_EQ(host.invalidations, 0);
    // The colour is stored even though no repaint is asked for.
    EXPECT_EQ(g.Colors(1, 1), clRed);
    g.EndUpdate();
    host.invalidations = 0;
    g.SetColors(1, 1, clBlue);
    EXPECT_GT(host.invalidations, 0);
    // The host is a local declared after the grid and is destroyed first, so it is detached here.
    g.SetHost(nullptr);
}

TEST(ExStringGridAccess, RowColourNoneKeepsCheckBoxes)
{
    TExStringGrid g;
    // The check box gives cell 2 a reason to keep its property object once its colour is cleared.
    TCellGraphic* box = g.CreateCellGraphic(2, 1);
    box->SetCheckBox(true, false, false, haLeft, vaTop);
    for (int c = 1; c < g.ColCount(); ++c) g.SetColors(c, 1, clRed);

    // Clearing the row colour removes property objects that held only a colour; cell 2 keeps its
    // object and graphic but loses the colour.
    g.SetRowColor(1, clNone);
    ASSERT_TRUE(g.HasCellProperties(2, 1)) << "the check box stays";
    EXPECT_EQ(g.GetCellGraphic(2, 1), box);
    EXPECT_EQ(g.Colors(2, 1), clNone);
    EXPECT_FALSE(g.HasCellProperties(1, 1));
    EXPECT_FALSE(g.HasCellProperties(3, 1));

    g.SetRowColor(1, clYellow);
    EXPECT_EQ(g.Colors(4, 1), clYellow);
    // SetRowColor colours the normal cells of the row only.
    EXPECT_EQ(g.Colors(0, 1), clNone) << "fixed column untouched";
}

TEST(ExStringGridAccess, RowFontColourNoneKeepsCheckBoxes)
{
    TExStringGrid g;
    g.CreateCellGraphic(2, 1)->SetCheckBox(true, false, false, haLeft, vaTop);
    // The row font colour is set on every normal cell, the check-box cell included.
    g.SetRowFontColor(1, clBlue);
    EXPECT_EQ(g.FontColors(2, 1), clBlue);
    g.SetColors(3, 1, clRed);
    // Setting clNone as a cell colour creates no property object, which the last check relies on.
    g.SetColors(4, 1, clNone);

    // Clearing the row font colour drops objects left with no look, keeps cell 3's for its red
    // colour and keeps cell 2's for its check box.
    g.SetRowFontColor(1, clNone);
    ASSERT_NE(g.GetCellGraphic(2, 1), nullptr);
    EXPECT_EQ(g.FontColors(2, 1), clNone);
    EXPECT_EQ(g.Colors(3, 1), clRed) << "a coloured cell keeps its colour";
    EXPECT_EQ(g.FontColors(3, 1), clNone);
    EXPECT_FALSE(g.HasCellProperties(4, 1));
}

TEST(ExStringGridAccess, RowColourToNoneRemovesEveryLookOfTheRow)
{
    // The cell's graphic goes with its property object (no leak).
    TExStringGrid g;
    g.CreateCellGraphic(2, 1)->SetCheckBox(true, false, false, haLeft, vaTop);
    g.SetRowColorTo(1, clRed);
    EXPECT_EQ(g.ColorsTo(3, 1), clRed);
    // Unlike SetRowColor and SetRowFontColor with clNone, this removes the check-box cell's
    // property object as well.
    g.SetRowColorTo(1, clNone);
    for (int c = 1; c < g.ColCount(); ++c) EXPECT_FALSE(g.HasCellProperties(c, 1)) << c;
}

TEST(ExStringGridAccess, CellControlsAreRegisteredAndReleased)
{
    TExStringGrid g;
    Knob a, b;
    g.SetCellControls(1, 2, &a);
    EXPECT_EQ(g.CellControls(1, 2), &a);
    // FCellControlCount tracks how many cells hold a control; ControlList holds one entry per such
    // cell.
    EXPECT_EQ(g.Parts().FCellControlCount, 1);
    EXPECT_EQ(g.ControlList().Count(), 1);

    // Replacing a control in the same cell swaps the list entry instead of adding one.
    g.SetCellControls(1, 2, &b);
    EXPECT_EQ(g.Parts().FCellControlCount, 1) << "replacing counts once";
    EXPECT_EQ(g.ControlList().Count(), 1);
    EXPECT_EQ(g.ControlList().Control(0)->FObject, &b);

    g.SetCellControls(1, 2, nullptr);
    EXPECT_EQ(g.CellControls(1, 2), nullptr);
    EXPECT_EQ(g.Parts().FCellControlCount, 0);
    EXPECT_EQ(g.ControlList().Count(), 0);
    // Clearing an already empty cell leaves the count at 0.
    g.SetCellControls(1, 2, nullptr);
    EXPECT_EQ(g.Parts().FCellControlCount, 0) << "never below 0";
}

TEST(ExStringGridAccess, LinesInCell)
{
    TExStringGrid g;
    // A CR LF pair splits the text into two lines; an empty cell still counts as one line.
    g.SetCells(1, 1, "a\r\nb");
    EXPECT_EQ(g.LinesInCell(1, 1), 2);
    EXPECT_EQ(g.LinesInCell(2, 2), 1);
}

TEST(ExStringGridAccess, CurrentCellIsTheBaseCellOfItsArea)
{
    TExStringGrid g;
    g.SetCells(1, 1, "base");
    // The focused cell 2,2 lies inside the merged area whose base cell is 1,1.
    g.MergeCells(1, 1, 2, 2);
    g.FocusCell(2, 2, true);
    g.OnGetDisplText = [](TObject*, int, int, std::string& v) { v = "[" + v + "]"; };
    // CurrentCell reads the base cell's raw text, GetCurrentCellText passes it through the display
    // event, and SetCurrentCell writes the base cell.
    EXPECT_EQ(g.CurrentCell(), "base");
    EXPECT_EQ(g.GetCurrentCellText(), "[base]");
    g.SetCurrentCell("new");
    EXPECT_EQ(g.GetGridCell(1, 1), "new");
}

TEST(ExStringGridAccess, UnsortedOrder)
{
    TExStringGrid g;
    for (int r = 0; r < g.RowCount(); ++r) g.SetCells(1, r, IntToStr(r));
    // Before any sort the unsorted index of a row is the row itself.
    EXPECT_EQ(g.UnSortedCells(1, 4), "4") << "no sort yet";
    EXPECT_EQ(g.UnSortedRowIndex(4), 4);
}

// --- typed access ----------------------------------------------------------------------------

TEST(ExStringGridAccess, IntsOfCellTexts)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"<b>42</b>", 42}, {" -7 ", -7}, {"", 0}, {"-", 0}};
    TExStringGrid g;
    for (const auto& c : cases) {
        g.SetCells(1, 1, c.text);
        EXPECT_EQ(g.Ints(1, 1), c.value) << c.text;
    }
    // A fraction, letters and a value too large for int each raise EExGridError with this message.
    for (const char* bad : {"4.5", "abc", "99999999999"}) {
        g.SetCells(1, 1, bad);
        try {
            (void)g.Ints(1, 1);
            ADD_FAILURE() << bad << " read as a number";
        } catch (const EExGridError& e) {
            EXPECT_STREQ(e.what(), "Cell does not contain integer value") << bad;
        }
    }
    g.SetInts(2, 2, -15);
    EXPECT_EQ(g.Cells(2, 2), "-15");
}

TEST(ExStringGridAccess, FloatsFollowTheLocale)
{
    // FormatGuard sets a comma as decimal separator and a dot as thousands separator for this
    // test's scope, as the expected 1234.5 bears out.
    FormatGuard fg(',', '.', '/', "dd/mm/yyyy");
    TExStringGrid g;
    g.SetCells(1, 1, "1.234,5");
    EXPECT_DOUBLE_EQ(g.Floats(1, 1), 1234.5);
    g.SetCells(1, 1, "abc");
    EXPECT_THROW((void)g.Floats(1, 1), EExGridError);
    g.SetFloats(1, 2, 2.5);
    // SetFloats writes two decimals with the local decimal separator.
    EXPECT_EQ(g.Cells(1, 2), "2,50");
}

TEST(ExStringGridAccess, DatesWithNullDatesOff)
{
    FormatGuard fg('.', ',', '/', "dd/mm/yyyy");
    TExStringGrid g;
    g.SetDates(1, 1, EncodeDate(2024, 2, 29));
    EXPECT_EQ(g.Cells(1, 1), "29/02/2024");
    EXPECT_DOUBLE_EQ(g.Dates(1, 1), EncodeDate(2024, 2, 29));

    g.ShowNullDates = false;
    // With ShowNullDates off a zero date value writes an empty cell; with it on, zero is formatted
    // like any other value.
    g.SetDates(1, 1, 0);
    EXPECT_EQ(g.Cells(1, 1), "");
    g.ShowNullDates = true;
    g.SetDates(1, 1, 0);
    EXPECT_EQ(g.Cells(1, 1), "30/12/1899");

    // A day that does not exist in its month makes Dates raise EConvertError, not EExGridError.
    g.SetCells(1, 1, "31/02/2024");
    EXPECT_THROW((void)g.Dates(1, 1), EConvertError);
}

TEST(ExStringGridAccess, PrintColumnLayoutOutsideTheColumnsRaises)
{
    TExStringGrid g;
    // Widths are valid for columns 0 to 599 and offsets for 0 to 600; before any print layout is
    // computed they read 0.
    g.SetColCount(600);
    EXPECT_EQ(g.PrintColWidth(0), 0);
    EXPECT_EQ(g.PrintColWidth(599), 0);
    EXPECT_EQ(g.PrintColOffset(600), 0);  // the right edge of the last column
    for (int bad : {-1, 601, 100000}) {
        for (bool offset : {false, true}) {
            try {
                offset ? (void)g.PrintColOffset(bad) : (void)g.PrintColWidth(bad);
                ADD_FAILURE() << bad;
            } catch (const EExGridError& e) {
                EXPECT_STREQ(e.what(), "Columns is not in valid range");
            }
        }
    }
    // Column 600 has an offset, its right edge, but no width.
    EXPECT_THROW((void)g.PrintColWidth(600), EExGridError);
}

TEST(ExStringGridAccess, ColumnHeadersWithFewerEntriesThanColumns)
{
    TExStringGrid g;
    // The old texts show whether columns past the header list are cleared.
    for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, 0, "old");
    TStringList h;
    h.Add("No");
    // The two characters backslash and n in a header entry become a line break in the cell.
    h.Add("Name\\nlong");
    h.Add("Type");
    g.SetColumnHeaders(h);
    EXPECT_EQ(g.Cells(0, 0), "No");
    EXPECT_EQ(g.Cells(1, 0), "Name\rlong");
    EXPECT_EQ(g.Cells(2, 0), "Type");
    // Columns 3 and 4 get no entry and are emptied rather than left with their old text.
    EXPECT_EQ(g.Cells(3, 0), "");
    EXPECT_EQ(g.Cells(4, 0), "");
    EXPECT_EQ(g.ColumnByHeader("Type"), 2);
    EXPECT_EQ(g.ColumnByHeader("Nothing"), -1);
}

TEST(ExStringGridAccess, MarkingKeepsAngleBracketsOfPlainText)
{
    TExStringGrid g;
    g.SetCells(1, 1, "a<b> & x");
    // The match is made without regard to case, and the cell's angle brackets and ampersand are
    // escaped while the mark is in place; unmarking restores the plain text.
    g.HilightInCell(false, 1, 1, "X");
    EXPECT_EQ(g.Cells(1, 1), "a&lt;b&gt; &amp; <hi>x</hi>");
    g.UnHilightInCell(1, 1);
    EXPECT_EQ(g.Cells(1, 1), "a<b> & x");
}

TEST(ExStringGridAccess, ColumnOrderIsOnlyTakenAsAPermutation)
{
    TExStringGrid g; // 5 columns
    // Duplicates, a wrong length, an index past the last column and a negative index are each
    // refused.
    EXPECT_FALSE(g.LoadColumnOrder({0, 1, 1, 3, 4}));
    EXPECT_FALSE(g.LoadColumnOrder({0, 1, 2}));
    EXPECT_FALSE(g.LoadColumnOrder({0, 1, 2, 3, 7}));
    EXPECT_FALSE(g.LoadColumnOrder({0, -1, 2, 3, 4}));
    EXPECT_TRUE(g.ColumnOrder().empty()) << "nothing changed";
    // Entry i is the original column shown at position i, so original column 4 sits at position 3
    // and position 1 shows column 2.
    EXPECT_TRUE(g.LoadColumnOrder({0, 2, 1, 4, 3}));
    EXPECT_EQ(g.ColumnPosition(4), 3);
    EXPECT_EQ(g.ColumnAtPosition(1), 2);
}

TEST(ExStringGridAccess, ResetColumnOrderPutsColumnsBack)
{
    TExStringGrid g;
    for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, 1, "c" + IntToStr(c));
    // SetColumnOrder records the current order so the moves can later be undone.
    g.SetColumnOrder();
    g.MoveColumn(1, 3); // c0 c2 c3 c1 c4
    ASSERT_EQ(g.Cells(3, 1), "c1");
    // The order list as the moves leave it: entry i = original column at i.
    g.LoadColumnOrder({0, 2, 3, 1, 4});
    // With the loaded order matching the moves, the reset brings each text back to its own column.
    g.ResetColumnOrder();
    for (int c = 0; c < g.ColCount(); ++c) EXPECT_EQ(g.Cells(c, 1), "c" + IntToStr(c));
}

// --- size ------------------------------------------------------------------------------------

TEST(ExStringGridAccess, StretchOfTheLastColumn)
{
    TExStringGrid g;
    g.SetColCount(3);
    g.SetFixedCols(0);
    g.SetSize(400, 250);
    g.SetColWidths(0, 64);
    g.SetColWidths(1, 100);
    g.SetColWidths(2, 80);
    g.ColumnSize().SetStretch(true);
    g.ColumnSize().StretchColumn = -1;
    // The client width 400 less columns 0 and 1 (64 + 100) leaves 236; the last column gets 235,
    // one pixel less, and column 0 keeps its width.
    g.StretchRightColumn();
    EXPECT_EQ(g.ColWidths(2), 235);
    EXPECT_EQ(g.ColWidths(0), 64);

    // Too wide already and not scrolled: the default width.
    g.SetColWidths(0, 250);
    g.SetColWidths(1, 200);
    g.StretchRightColumn();
    EXPECT_EQ(g.ColWidths(2), g.DefaultColWidth());

    // Only -1 and indices of existing columns are accepted.
    EXPECT_THROW(g.StretchColumnIndex(3), EExGridError);
    EXPECT_THROW(g.StretchColumnIndex(-2), EExGridError);
}

TEST(ExStringGridAccess, IntegralHeight)
{
    TExStringGrid g;
    g.SetColCount(2);
    g.SetIntegralHeight(true);
    // With IntegralHeight on, the asked-for height 100 is cut to 92; without it the height is
    // taken as given.
    g.SetBounds(0, 0, 400, 100);
    EXPECT_EQ(g.Height(), 92);
    g.IntegralHeight = false;
    g.SetBounds(0, 0, 400, 100);
    EXPECT_EQ(g.Height(), 100);
}

TEST(ExStringGridAccess, NotifierRegisteredOnce)
{
    struct Counting : TGridChangeNotifier {
        int calls = 0;
        void CellsChanged(const TRect&) override { ++calls; }
    };
    TExStringGrid g;
    Counting n;
    // A second registration of the same notifier is ignored, so one change reaches it once.
    g.RegisterNotifier(&n);
    g.RegisterNotifier(&n);
    g.CellsChanged(TRect{1, 1, 2, 2});
    EXPECT_EQ(n.calls, 1); // registered twice, told once
    g.UnRegisterNotifier(&n);
    // Removing a notifier that is no longer registered does nothing.
    g.UnRegisterNotifier(&n); // no longer there: nothing happens
    g.CellsChanged(TRect{1, 1, 2, 2});
    EXPECT_EQ(n.calls, 1);
}

TEST(ExStringGridAccess, StretchFollowsTheSwitchAndTheColumnCount)
{
    TExStringGrid g;
    g.SetColCount(3);
    g.SetFixedCols(0);
    g.SetSize(400, 250);
    g.SetColWidths(0, 64);
    g.SetColWidths(1, 100);
    g.SetColWidths(2, 80);
    EXPECT_EQ(g.ColWidths(2), 80); // no stretch yet
    // Turning the switch on applies the stretch at once: 400 - 64 - 100 - 1 gives 235.
    g.ColumnSize().SetStretch(true);
    EXPECT_EQ(g.ColWidths(2), 235);
    // A column added at the end becomes the one that fills.
    g.SetColCount(4);
    // The new column 3 becomes the stretched one and takes what is left: 400 - 64 - 100 - 235 - 1
    // = 0.
    EXPECT_EQ(g.ColWidths(3), 400 - 64 - 100 - 235 - 1);
    // A stretch column the grid does not have is not applied by the switch.
    g.ColumnSize().SetStretch(false);
    g.ColumnSize().StretchColumn = 9;
    // The switch leaves an out-of-range StretchColumn unapplied; only the explicit
    // StretchColumnIndex raises for it.
    EXPECT_NO_THROW(g.ColumnSize().SetStretch(true));
    EXPECT_THROW(g.StretchColumnIndex(9), EExGridError);
}

TEST(ExStringGridAccess, WidthOfAHiddenColumnIsKeptForItsReturn)
{
    TExStringGrid g;
    g.SetColCount(5);
    g.SetColWidths(2, 50);
    // Hiding real column 2 moves real column 3 into displayed position 2.
    g.HideColumn(2);
    const int shownBefore = g.ColWidths(2); // real column 3 now
    // The width of a hidden column goes to its saved data, so the shown column at position 2 keeps
    // its width.
    g.SetAllColWidths(2, 90);
    EXPECT_EQ(g.AllColWidths(2), 90);
    EXPECT_EQ(g.ColWidths(2), shownBefore);
    g.UnHideColumn(2);
    EXPECT_EQ(g.ColWidths(2), 90);
    // Real column 3 is shown, so the width goes to the displayed column.
    g.SetAllColWidths(3, 70); // shown: the displayed column takes it
    EXPECT_EQ(g.ColWidths(3), 70);
}

TEST(ExStringGridAccess, OriginalColumnSizes)
{
    TExStringGrid g;
    g.SetColCount(3);
    g.SetColWidths(1, 120);
    g.SetSize(380, 200);
    // The snapshot holds one width per column and the grid width at the time of the call.
    g.InitOrigColSizes();
    ASSERT_EQ(g.Parts().FOrigColSizes.Count(), 3);
    EXPECT_EQ(g.Parts().FOrigColSizes.Items(1), 120);
    EXPECT_EQ(g.Parts().FOrigGridWidth, 380);
    g.SetColCount(2);
    g.InitOrigColSizes(); // taken afresh, not appended
    EXPECT_EQ(g.Parts().FOrigColSizes.Count(), 2);
}

// --- user sizing --------------------------------------------------------------------------

namespace {

// Drags the right border of column c (in the fixed row) by dx pixels.
void DragColumnBorder(TExStringGrid& g, int c, int dx)
{
    // The base class CellRect is called directly to get the raw cell rectangle of the fixed row.
    const TRect r = g.TCustomGrid::CellRect(c, 0);
    // Pressing on the right edge of the cell grabs the column border, as a user would.
    g.HandleMouseDown(mbLeft, {ssLeft}, r.Right, r.Top + 5);
    g.HandleMouseMove({ssLeft}, r.Right + dx, r.Top + 5);
    g.HandleMouseUp(mbLeft, {}, r.Right + dx, r.Top + 5);
}

void DragRowBorder(TExStringGrid& g, int row, int dy)
{
    // The same drag on the bottom edge of the row's cell in the fixed column.
    const TRect r = g.TCustomGrid::CellRect(0, row);
    g.HandleMouseDown(mbLeft, {ssLeft}, r.Left + 5, r.Bottom);
    g.HandleMouseMove({ssLeft}, r.Left + 5, r.Bottom + dy);
    g.HandleMouseUp(mbLeft, {}, r.Left + 5, r.Bottom + dy);
}

} // namespace

TEST(ExStringGridAccess, UserSizedColumnScalesTheOthersWithAllColumnSize)
{
    TExStringGrid g;
    g.SetColCount(4);
    g.SetOptions(g.Options() + goColSizing);
    g.SetColWidths(0, 30); // fixed
    g.SetColWidths(1, 40);
    g.SetColWidths(2, 50);
    g.SetColWidths(3, 30);
    std::vector<int> ended;
    g.OnEndColumnSize = [&](TObject*, int c) { ended.push_back(c); };
    g.MouseActions().AllColumnSize = true;
    // Column 2 grows from 50 to 75, a factor of 1.5, and the other normal columns scale alike: 40
    // to 60 and 30 to 45; fixed column 0 keeps 30.
    DragColumnBorder(g, 2, 25);
    EXPECT_EQ(g.ColWidths(2), 75);
    EXPECT_EQ(g.ColWidths(1), 60);
    EXPECT_EQ(g.ColWidths(3), 45);
    EXPECT_EQ(g.ColWidths(0), 30);
    EXPECT_EQ(ended, std::vector<int>{2});
    // Ending the drag clears the clicked column.
    EXPECT_EQ(g.Parts().Input.FClickCol, -1);

    // Widths set from code afterwards are no user sizing.
    g.SetColWidths(1, 10);
    EXPECT_EQ(g.ColWidths(3), 45);
    EXPECT_EQ(ended.size(), 1u);

    // A column dragged down to nothing leaves the others as they are.
    DragColumnBorder(g, 2, -200);
    EXPECT_EQ(g.ColWidths(2), 0);
    EXPECT_EQ(g.ColWidths(1), 10);
    EXPECT_EQ(g.ColWidths(3), 45);
}

TEST(ExStringGridAccess, UserSizedColumnTakesTheWidthTheGridAnswers)
{
    TExStringGrid g;
    g.SetOptions(g.Options() + goColSizing);
    // The handler caps any user width at 80.
    g.OnUpdateColumnSize = [](TObject*, int, int& w) { w = std::min(w, 80); };
    // Dragging column 1 by 100 asks for more than 80, so 80 is taken.
    DragColumnBorder(g, 1, 100);
    EXPECT_EQ(g.ColWidths(1), 80);
    // The default width less 14 gives 50, which is below the cap and taken as it is.
    DragColumnBorder(g, 2, -14);
    EXPECT_EQ(g.ColWidths(2), 50);
    EXPECT_EQ(g.ColWidths(3), g.DefaultColWidth()); // no scaling without AllColumnSize
}

TEST(ExStringGridAccess, SizingRefusedByTheApplicationChangesNothing)
{
    TExStringGrid g;
    g.SetOptions(g.Options() + goColSizing + goRowSizing);
    // Column 1 may not be sized; any other column may, and no row may.
    g.OnColumnSize = [](TObject*, int c, bool& allow) { allow = c != 1; };
    g.OnRowSize = [](TObject*, int, bool& allow) { allow = false; };
    bool ended = false;
    g.OnEndColumnSize = [&](TObject*, int) { ended = true; };
    // A refused size keeps the default width and fires no end event.
    DragColumnBorder(g, 1, 30);
    EXPECT_EQ(g.ColWidths(1), g.DefaultColWidth());
    EXPECT_FALSE(ended);
    DragColumnBorder(g, 2, 30);
    EXPECT_EQ(g.ColWidths(2), g.DefaultColWidth() + 30);
    EXPECT_TRUE(ended);
    DragRowBorder(g, 2, 10);
    EXPECT_EQ(g.RowHeights(2), g.DefaultRowHeight());
}

TEST(ExStringGridAccess, UserSizedRowScalesTheOthersWithAllRowSize)
{
    TExStringGrid g;
    g.SetRowCount(4);
    g.SetOptions(g.Options() + goRowSizing);
    int ended = -1;
    g.OnEndRowSize = [&](TObject*, int r) { ended = r; };
    g.MouseActions().AllRowSize = true;
    // Row 2 grows from 22 to 33, a factor of 1.5; rows 1 and 3 scale from 22 to 33 as well, and
    // fixed row 0 keeps 22.
    DragRowBorder(g, 2, 11);
    EXPECT_EQ(g.RowHeights(2), 33);
    EXPECT_EQ(g.RowHeights(1), 33);
    EXPECT_EQ(g.RowHeights(3), 33);
    EXPECT_EQ(g.RowHeights(0), 22); // fixed
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(g.Parts().Input.FClickRow, -1);
}

// --- combo items and password cells -----------------------------------------------------

TEST(ExStringGridAccess, ComboItemsAndTheirIndex)
{
    TExStringGrid g;
    Knob k;
    g.AddComboString("Off");
    g.AddComboString("On");
    // The third item carries an object, which must stay with it when items before it are removed.
    g.AddComboStringObject("Auto", &k);
    EXPECT_EQ(g.GetComboCount(), 3);

    g.SetCells(1, 1, "On");
    g.SetCells(1, 2, "Maybe");
    // ComboIndex finds the cell's text among the items; a text that is no item gives -1.
    EXPECT_EQ(g.ComboIndex(1, 1), 1);
    EXPECT_EQ(g.ComboIndex(1, 2), -1);
    g.SetComboIndex(1, 2, 2);
    EXPECT_EQ(g.Cells(1, 2), "Auto");
    // An index outside 0 to 2 leaves the cell's text as it was.
    for (int bad : {3, -1, 1000}) {
        g.SetComboIndex(1, 2, bad);
        EXPECT_EQ(g.Cells(1, 2), "Auto") << bad;
    }

    // A string that is no item leaves the selection at -1 and returns false.
    EXPECT_FALSE(g.SetComboSelectionString("Never"));
    EXPECT_EQ(g.ComboSelection(), -1);
    EXPECT_TRUE(g.SetComboSelectionString("Auto"));
    EXPECT_EQ(g.ComboSelection(), 2);

    // Removing an item keeps the attached objects with their items.
    EXPECT_FALSE(g.RemoveComboString("Never"));
    // After removing the second item, Auto moves to index 1 with its object, and index 2 no longer
    // exists.
    EXPECT_TRUE(g.RemoveComboString("On"));
    EXPECT_EQ(g.GetComboCount(), 2);
    EXPECT_EQ(g.ComboObject(1), &k);
    EXPECT_EQ(g.ComboObject(0), nullptr);
    EXPECT_THROW(g.ComboObject(2), EListError);
    g.ClearComboString();
    EXPECT_EQ(g.GetComboCount(), 0);
    // With no items left no cell text can match.
    EXPECT_EQ(g.ComboIndex(1, 2), -1);
}

TEST(ExStringGridAccess, ComboIndexAsksForTheCellsItemsFirst)
{
    TExStringGrid g;
    // The application fills the items per column when asked.
    g.OnGetEditorProp = [&](TObject*, int c, int, TEditLink*) {
        g.ClearComboString();
        for (const char* s : c == 1 ? std::vector<const char*>{"A", "B"} : std::vector<const char*>{"X", "Y", "Z"})
            g.AddComboString(s);
    };
    g.SetCells(1, 1, "B");
    g.SetCells(2, 1, "Z");
    EXPECT_EQ(g.ComboIndex(1, 1), 1);
    EXPECT_EQ(g.ComboIndex(2, 1), 2);
    // The write refills the items for column 2 first, so index 2 names the third item of that
    // column.
    g.SetComboIndex(2, 1, 2); // the write asks too: Z, not out of A, B
    EXPECT_EQ(g.Cells(2, 1), "Z");
    g.SetComboIndex(1, 1, 0);
    EXPECT_EQ(g.Cells(1, 1), "A");
}

TEST(ExStringGridAccess, PasswordCellsAskTheGrid)
{
    TExStringGrid g;
    // Without a handler no cell is a password cell.
    EXPECT_FALSE(GridIsPasswordCell(&g, 2, 1));
    // GridIsPasswordCell takes the column before the row, while the event hands the row first.
    g.OnIsPasswordCell = [](TObject*, int ARow, int ACol, bool& pw) { pw = ACol == 2 && ARow > 0; };
    EXPECT_TRUE(GridIsPasswordCell(&g, 2, 1));
    EXPECT_FALSE(GridIsPasswordCell(&g, 2, 0));
    EXPECT_FALSE(GridIsPasswordCell(&g, 1, 1));
    // A null grid answers false.
    EXPECT_FALSE(GridIsPasswordCell(nullptr, 2, 1));
}

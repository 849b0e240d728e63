// The grid's own clipboard: copy and cut as text, rich text and the binary
// cell stream, paste of the grid's own cells and of other programs' text,
// the smart fill, and the keys and the selection resizer that reach them.

#include "widgets/ExStringGrid.h"
#include "widgets/GridSettings.h"
#include "widgets/GridUndo.h"
#include "widgets/grid_io/ComponentRecords.h"

#include "platform/Application.h"
#include "platform/Clipbrd.h"
#include "support/gui/ControlInput.h"
#include "platform/services/DateUtils.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/services/Streams.h"

#include "support/FormatGuard.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// A grid of 6 x 8 cells with one fixed column and row, editable, ranges
// selectable; the clipboard checked to be this process's own.
struct ClipGrid : ::testing::Test {
    // The grid under test; gtest builds a new fixture for each test, so no cells, selection or
    // settings carry over from one test to the next.
    TExStringGrid g;
    // Editing must be on: once goEditing is removed, PasteTextAt pastes nothing and returns 0, and
    // range selection lets Select mark blocks wider than one cell.
    ClipGrid()
    {
        g.SetColCount(6);
        g.SetRowCount(8);
        g.SetOptions(g.Options() + goEditing + goRangeSelect);
    }
    // An ASSERT here fails the test before its body runs; tests such as the hidden-selection one
    // expect "probe" still to be on the clipboard afterwards.
    void SetUp() override
    {
        SetClipboardText("probe");
        ASSERT_EQ(ClipboardText(), "probe");
    }
    // The rectangle reads left, top, right, bottom, all inclusive: Select(1, 1, 2, 2) covers the 2
    // x 2 block from column 1, row 1.
    void Select(int l, int t, int r, int b) { g.SetSelection(TGridRect{l, t, r, b}); }
    // Writes the rows from column l, row t onwards, and lines may differ in length; Fill(1, 1,
    // {{"A", "B"}, {"C", "D"}}) sets (1,1)=A, (2,1)=B, (1,2)=C and (2,2)=D.
    void Fill(int l, int t, const std::vector<std::vector<std::string>>& rows)
    {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                g.SetCells(l + int(c), t + int(r), rows[r][c]);
    }
    // Reads column c from row t through row b inclusive, top to bottom, so Column(1, 7, 9) yields
    // three cells.
    std::vector<std::string> Column(int c, int t, int b)
    {
        std::vector<std::string> v;
        for (int r = t; r <= b; ++r) v.push_back(g.Cells(c, r));
        return v;
    }
};

// Records what a paste reports as pasted.
struct MarkingGrid : TExStringGrid {
    // The arguments of one MarkPastedRows call, kept so a test can check the pasted rectangle and
    // the origin the paste reported.
    struct Mark {
        TRect Rect;
        TPoint Origin;
        TClipOperation Op;
    };
    std::vector<Mark> marks;
    // The base call must follow the recording, because the grid's own marking of modified rows
    // still has to happen; b.RowModified relies on it.
    void MarkPastedRows(const TRect& R, TPoint Origin, TClipOperation Op) override
    {
        marks.push_back({R, Origin, Op});
        TExStringGrid::MarkPastedRows(R, Origin, Op);
    }
};

} // namespace

// --- copy -------------------------------------------------------------------------------------------

TEST_F(ClipGrid, CopyPutsTabSeparatedLinesAndNoLineEndAfterASingleRow)
{
    // With more than one row, every line ends in CR LF, the last one too; AllowFmtClipboard is off
    // here, so the grid's private cell format is not written.
    Fill(1, 1, {{"A", "B"}, {"C", "D"}});
    Select(1, 1, 2, 2);
    g.CopySelectionToClipboard();
    EXPECT_EQ(ClipboardText(), "A\tB\r\nC\tD\r\n");
    EXPECT_FALSE(ClipboardHasFormat("TExStringGrid Cells"));
    Select(1, 1, 2, 1);
    g.CopySelectionToClipboard();
    EXPECT_EQ(ClipboardText(), "A\tB");
    EXPECT_EQ(g.GetSelectionAsText(), "A\tB");
}

// A cell holding CR LF is written quoted with a bare LF, inner quotes are doubled, and a tab or a
// lone CR forces quotes; pasting at (3,4) must restore the cell and leave "end" beside it.
TEST_F(ClipGrid, FieldsWithBreaksTabsAndQuotesSurviveCopyAndPaste)
{
    struct Case {
        std::string cell, field;
    } cases[] = {
        {"a\r\nb", "\"a\nb\""},      {"x\"y", "\"x\"\"y\""}, {"t\tu", "\"t\tu\""},
        {"\"q\"", "\"\"\"q\"\"\""}, {"plain", "plain"},     {"", ""},
        {"a\rb", "\"a\rb\""},
    };
    for (const Case& c : cases) {
        g.SetCells(1, 1, c.cell);
        g.SetCells(2, 1, "end");
        Select(1, 1, 2, 1);
        g.CopySelectionToClipboard();
        EXPECT_EQ(ClipboardText(), c.field + "\tend") << c.cell;
        Select(3, 4, 3, 4);
        g.PasteSelectionFromClipboard();
        EXPECT_EQ(g.Cells(3, 4), c.cell);
        EXPECT_EQ(g.Cells(4, 4), "end") << c.cell;
    }
}

// Each case pastes at (1,1) into a cleared grid and checks two rows of columns 1 and 2; a quote
// that is never closed stays in the cell as an ordinary character.
TEST_F(ClipGrid, TextOfOtherProgramsLandsInCells)
{
    struct Case {
        std::string text;
        std::vector<std::string> col1, col2;
    } cases[] = {
        // a spreadsheet: CR LF lines, a quoted cell with a line feed
        {"1\t\"two\nlines\"\r\n3\t4\r\n", {"1", "3"}, {"two\r\nlines", "4"}},
        // an editor on this system: LF lines
        {"a\tb\nc\td\n", {"a", "c"}, {"b", "d"}},
        // a quote that never closes is a character
        {"\"open\tx", {"\"open", ""}, {"x", ""}},
        // the spreadsheet form of a multi-line cell
        {"\"p\x0Bq\"", {"p\r\nq", ""}, {"", ""}},
    };
    for (const Case& c : cases) {
        g.Clear();
        SetClipboardText(c.text);
        Select(1, 1, 1, 1);
        g.PasteSelectionFromClipboard();
        EXPECT_EQ(Column(1, 1, 2), c.col1) << c.text;
        EXPECT_EQ(Column(2, 1, 2), c.col2) << c.text;
    }
}

// By default an HTML cell keeps its tags while an RTF cell is reduced to its text; with
// CopyHTMLTagsToClipboard off, only the first field, now "bold", is compared.
TEST_F(ClipGrid, HtmlAndRichTextCellsCopyAsTheirText)
{
    g.SetCells(1, 1, "<b>bold</b>");
    g.SetCells(2, 1, "{\\rtf1\\ansi plain\\par}");
    Select(1, 1, 2, 1);
    g.CopySelectionToClipboard();
    EXPECT_EQ(ClipboardText(), "<b>bold</b>\tplain");
    g.Navigation().CopyHTMLTagsToClipboard = false;
    g.CopySelectionToClipboard();
    EXPECT_EQ(ClipboardText().substr(0, 5), "bold\t");
}

TEST_F(ClipGrid, RichTextGoesAsRichTextFormatAndPastesBackInBothForms)
{
    g.Navigation().AllowRTFClipboard = true;
    const std::string rtf = "{\\rtf1\\ansi caf\\'e9}";
    g.SetCells(1, 1, rtf);
    Select(1, 1, 1, 1);
    g.CopySelectionToClipboard();
    // With AllowRTFClipboard set, the cell's RTF is put unchanged under the "Rich Text Format"
    // clipboard name.
    EXPECT_EQ(ClipboardFormatData("Rich Text Format"), rtf);
    int rows = 0, cols = 0;
    // A single cell pasted back reports one row and one column, and the call returns 0.
    EXPECT_EQ(g.PasteClipboardAt(3, 3, rows, cols), 0);
    EXPECT_EQ(g.Cells(3, 3), rtf);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(cols, 1);
    // A block of 16-bit characters, as some programs put rich text on the
    // clipboard, ended by a 0.
    std::string wide;
    // Adds a zero byte after each character, giving 16-bit text; the terminator and "junk" added
    // next must be ignored.
    for (char ch : "{\\rtf1 w}"s) wide += std::string{ch, '\0'};
    wide += "\0\0junk"s;
    SetClipboardContent("", {{"Rich Text Format", wide}});
    g.PasteClipboardAt(3, 4, rows, cols);
    EXPECT_EQ(g.Cells(3, 4), "{\\rtf1 w}");
    // 8-bit text that is no UTF-8 is Windows-1252.
    SetClipboardContent("", {{"Rich Text Format", "{\\rtf1 \xE9}\0rest"s}});
    g.PasteClipboardAt(3, 5, rows, cols);
    EXPECT_EQ(g.Cells(3, 5), "{\\rtf1 \xC3\xA9}");
}

TEST_F(ClipGrid, AHiddenSelectionIsNeitherCopiedNorPastedInto)
{
    Fill(1, 1, {{"A"}});
    Select(1, 1, 1, 1);
    // Once the selection is hidden, copy and cut leave the probe text untouched, and the paste
    // neither grows the 6 x 8 grid nor changes the cell.
    g.HideSelection();
    g.CopySelectionToClipboard();
    g.CutSelectionToClipboard();
    EXPECT_EQ(ClipboardText(), "probe");
    EXPECT_EQ(g.GetSelectionAsText(), "");
    g.PasteSelectionFromClipboard();
    EXPECT_EQ(g.ColCount(), 6);
    EXPECT_EQ(g.RowCount(), 8);
    EXPECT_EQ(g.Cells(1, 1), "A");
}

// --- cut --------------------------------------------------------------------------------------------

TEST_F(ClipGrid, CutClearsOnlyEditableCellsUnlessAlwaysAllowed)
{
    // Column 2 is read-only; every other column is editable.
    g.OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol != 2; };
    for (bool always : {false, true}) {
        g.Navigation().AllowClipboardAlways = always;
        Fill(1, 1, {{"a", "ro", "c"}, {"d", "ro2", "f"}});
        // With fixed cells left out, the text starts at column 1 of row 1 and runs on to column 5,
        // which is why a tab follows "c".
        g.SaveFixedCells = false;
        g.CutToClipboard();
        EXPECT_EQ(ClipboardText().substr(0, 7), "a\tro\tc\t");
        EXPECT_EQ(g.Cells(1, 1), "");
        EXPECT_EQ(g.Cells(3, 2), "");
        // The read-only column is cleared only when AllowClipboardAlways is on; it is copied in
        // both passes.
        EXPECT_EQ(g.Cells(2, 1), always ? "" : "ro");
        EXPECT_EQ(g.Cells(2, 2), always ? "" : "ro2");
    }
}

TEST_F(ClipGrid, CutSelectionRegistersUndoAndMarksRows)
{
    TExGridUndoRedo undo;
    g.SetUndoRedo(&undo);
    g.ShowModified().Enabled = true;
    Fill(1, 1, {{"a", "b"}});
    Select(1, 1, 2, 1);
    // The handler records the rectangle the cut reports as changed; the check covers columns 1 to
    // 2.
    TRect changed{};
    g.OnCellsChanged = [&](TObject*, const TRect& R) { changed = R; };
    g.CutSelectionToClipboard();
    EXPECT_EQ(ClipboardText(), "a\tb");
    EXPECT_EQ(g.Cells(1, 1), "");
    EXPECT_TRUE(g.RowModified(1));
    EXPECT_EQ(changed.Left, 1);
    EXPECT_EQ(changed.Right, 2);
    // One undo step brings back both cleared cells.
    undo.Undo();
    EXPECT_EQ(g.Cells(1, 1), "a");
    EXPECT_EQ(g.Cells(2, 1), "b");
    // undo is a local and is destroyed before the fixture's grid, so the grid is unhooked from it
    // first.
    g.SetUndoRedo(nullptr);
}

// --- the private format -----------------------------------------------------------------------------

TEST(GridClipboardCells, PropertiesTravelAndTheOriginTellsTheGrid)
{
    SetClipboardText("probe");
    ASSERT_EQ(ClipboardText(), "probe");
    // Two grids: a paste into the grid that copied must report the copy's origin, while a paste
    // into a different grid must not.
    MarkingGrid a, b;
    for (MarkingGrid* x : {&a, &b}) {
        x->SetColCount(8);
        x->SetRowCount(10);
        x->SetOptions(x->Options() + goEditing + goRangeSelect);
        x->Navigation().AllowFmtClipboard = true;
    }
    a.SetCells(3, 5, "c35");
    a.SetCells(4, 5, "c45");
    a.SetCells(3, 6, "c36");
    a.SetCells(4, 6, "c46");
    // A colour is set on one cell, to show that cell properties travel with the private format and
    // not only the text.
    a.SetColors(4, 6, 0x123456);
    a.SetSelection(TGridRect{3, 5, 4, 6});
    a.CopySelectionToClipboard();
    ASSERT_TRUE(ClipboardHasFormat("TExStringGrid Cells"));
    EXPECT_EQ(ClipboardText(), "c35\tc45\r\nc36\tc46\r\n");

    a.SetSelection(TGridRect{1, 1, 1, 1});
    // The 2 x 2 block copied from (3,5) lands at (1,1)..(2,2); the colour moves from (4,6) to
    // (2,2), and the mark's Origin is (3,5).
    a.PasteSelectionFromClipboard();
    EXPECT_EQ(a.Cells(1, 1), "c35");
    EXPECT_EQ(a.Cells(2, 1), "c45");
    EXPECT_EQ(a.Cells(1, 2), "c36");
    EXPECT_EQ(a.Cells(2, 2), "c46");
    EXPECT_EQ(a.Colors(2, 2), TColor(0x123456));
    ASSERT_EQ(a.marks.size(), 1u);
    EXPECT_EQ(a.marks[0].Origin.X, 3);
    EXPECT_EQ(a.marks[0].Origin.Y, 5);
    EXPECT_EQ(a.marks[0].Rect.Left, 1);
    EXPECT_EQ(a.marks[0].Rect.Bottom, 2);

    b.ShowModified().Enabled = true;
    b.SetSelection(TGridRect{2, 2, 2, 2});
    b.PasteSelectionFromClipboard();
    EXPECT_EQ(b.Cells(3, 3), "c46");
    ASSERT_EQ(b.marks.size(), 1u);
    // A paste from another grid reports the origin as (-1,-1); only the two pasted rows, 2 and 3,
    // are marked modified.
    EXPECT_EQ(b.marks[0].Origin.X, -1);
    EXPECT_EQ(b.marks[0].Origin.Y, -1);
    EXPECT_TRUE(b.RowModified(2));
    EXPECT_TRUE(b.RowModified(3));
    EXPECT_FALSE(b.RowModified(4));
}

TEST(GridClipboardCells, AForeignStreamAskingForAHugeGridIsRefused)
{
    // Builds a private-format stream by hand, asking for 2,000,000,000 rows; reading it must throw
    // EReadError and leave the grid at 4 x 4.
    TMemoryStream s;
    TRecordWriter w(s);
    w.BeginRecord("TGridPropIO");
    w.Int("ColCount", 5);
    w.Int("RowCount", 2000000000);
    w.Bool("FullGrid", false);
    w.Int("ID", 1);
    w.EndRecord();
    SetClipboardContent("x", {{"TExStringGrid Cells", std::string(s.Bytes().begin(), s.Bytes().end())}});
    ASSERT_TRUE(ClipboardHasFormat("TExStringGrid Cells"));
    TExStringGrid g;
    g.SetColCount(4);
    g.SetRowCount(4);
    g.SetOptions(g.Options() + goEditing);
    g.Navigation().AllowFmtClipboard = true;
    int rows = 0, cols = 0;
    EXPECT_THROW(g.PasteClipboardAt(1, 1, rows, cols), EReadError);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.ColCount(), 4);
}

// --- text pasting -----------------------------------------------------------------------------------

TEST_F(ClipGrid, FieldsBeyondTheLastColumnGrowTheGridOnlyWhenAllowed)
{
    for (bool grow : {true, false}) {
        // The count is reset on every pass, because the first pass grows the grid to 8 columns.
        g.SetColCount(6);
        g.Navigation().AllowClipboardColGrow = grow;
        int lines = 0, fields = 0;
        // Three fields are pasted from column 5: growing gives 5 + 3 = 8 columns, and without
        // growth the count of 3 is still returned and the last column still gets "x".
        EXPECT_EQ(g.PasteTextAt(5, 1, "x\ty\tz", lines, fields), 3);
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(fields, 3);
        EXPECT_EQ(g.Cells(5, 1), "x");
        EXPECT_EQ(g.ColCount(), grow ? 8 : 6);
        if (grow) {
            EXPECT_EQ(g.Cells(7, 1), "z");
        }
    }
}

TEST_F(ClipGrid, LinesBeyondTheLastRowGrowOrInsertRows)
{
    int lines = 0, fields = 0;
    // Three lines from row 7 of an 8-row grid need rows 7 to 9, so RowCount becomes 10.
    g.PasteTextAt(1, 7, "a\r\nb\r\nc\r\n", lines, fields);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(g.RowCount(), 10);
    EXPECT_EQ(Column(1, 7, 9), (std::vector<std::string>{"a", "b", "c"}));
    g.SetCells(1, 2, "below");
    // In insert mode the two new lines push "below" down from row 2 to row 4, rather than
    // overwriting it.
    g.Navigation().ClipboardPasteAction = paInsert;
    g.PasteTextAt(1, 2, "n1\r\nn2", lines, fields);
    EXPECT_EQ(Column(1, 2, 4), (std::vector<std::string>{"n1", "n2", "below"}));
    // Nothing is pasted into a grid that may not be edited.
    g.SetOptions(g.Options() - goEditing);
    EXPECT_EQ(g.PasteTextAt(1, 1, "z", lines, fields), 0);
    // A negative column also returns 0.
    EXPECT_EQ(g.PasteTextAt(-1, 1, "z", lines, fields), 0);
}

TEST_F(ClipGrid, PasteEventsMayChangeOrRefuseAField)
{
    // The handler refuses column 2 after wrapping each value; the refused cell stays empty, yet
    // the after-paste event is still expected to report "<b>".
    g.OnClipboardBeforePasteCell = [](TObject*, int ACol, int, std::string& Value, bool& Allow) {
        if (ACol == 2) Allow = false;
        Value = "<" + Value + ">";
    };
    std::vector<std::string> after;
    g.OnClipboardAfterPasteCell = [&](TObject*, int, int, const std::string& v) { after.push_back(v); };
    int lines = 0, fields = 0;
    g.PasteTextAt(1, 1, "a\tb\tc", lines, fields);
    EXPECT_EQ(g.Cells(1, 1), "<a>");
    EXPECT_EQ(g.Cells(2, 1), "");
    EXPECT_EQ(g.Cells(3, 1), "<c>");
    EXPECT_EQ(after, (std::vector<std::string>{"<a>", "<b>", "<c>"}));
}

TEST_F(ClipGrid, TextBlockSizeCountsFieldsAndLines)
{
    struct Case {
        std::string text;
        int cols, offset;
    } cases[] = {
        {"a\tb\tc\r\nd\te\tf\r\n", 3, 1}, {"a", 1, 0}, {"a\r\nb", 1, 1}, {"a\tb\r\n\r\nc\r\n", 2, 1},
        {"\"x\ny\"\tz\r\n", 2, 0},        {"", 0, 0},
    };
    for (const Case& c : cases) {
        int cols = -1, off = -1;
        g.TextBlockSize(c.text, cols, off);
        EXPECT_EQ(cols, c.cols) << c.text;
        EXPECT_EQ(off, c.offset) << c.text;
    }
}

TEST_F(ClipGrid, SetSelectionAsTextWritesFromTheTopLeftAndGrows)
{
    Select(4, 7, 5, 7);
    // Writing starts at (4,7): three fields reach column 6 and two lines reach row 8, so the grid
    // grows to 7 columns and 9 rows.
    g.SetSelectionAsText("1\t2\t3\r\n4");
    EXPECT_EQ(g.ColCount(), 7);
    EXPECT_EQ(g.RowCount(), 9);
    EXPECT_EQ(g.Cells(6, 7), "3");
    EXPECT_EQ(g.Cells(4, 8), "4");
}

// --- the smart fill ---------------------------------------------------------------------------------

TEST_F(ClipGrid, SmartFillContinuesValuesAndSeries)
{
    // Fixes the separators and the short date format that the number and date series are parsed
    // and printed with.
    FormatGuard fmt('.', ',', '/', "dd/mm/yyyy");
    g.Navigation().AllowSmartClipboard = true;
    g.SetRowCount(12);
    struct Case {
        std::string clip;
        int cells;
        std::vector<std::string> want;
    } cases[] = {
        {"A", 4, {"A", "A", "A", "A"}},
        {"1\r\n2\r\n", 5, {"1", "2", "3", "4", "5"}},
        {"10\r\n7\r\n", 4, {"10", "7", "4", "1"}},
        {"1.5\r\n2\r\n", 3, {"1.50", "2.00", "2.50"}},
        {"15/01/2024\r\n15/02/2024\r\n", 4, {"15/01/2024", "15/02/2024", "15/03/2024", "15/04/2024"}},
        {"10:00:00\r\n10:30:00\r\n", 3, {"10:00:00", "10:30:00", "11:00:00"}},
        {"01/01/2024\r\n03/01/2024\r\n", 3, {"01/01/2024", "03/01/2024", "05/01/2024"}},
        {"x\r\ny\r\n", 5, {"x", "y", "x", "y", "x"}},
        // 64 bits: the series stops where the next value would not fit
        {"9223372036854775806\r\n9223372036854775807\r\n", 4, {"9223372036854775806", "9223372036854775807", "", ""}},
    };
    for (const Case& c : cases) {
        g.Clear();
        SetClipboardText(c.clip);
        // Column 2 from row 1 down to as many rows as the case fills; the clipboard supplies only
        // the first one or two.
        Select(2, 1, 2, c.cells);
        g.PasteSelectionFromClipboard();
        EXPECT_EQ(Column(2, 1, c.cells), c.want) << c.clip;
    }
    // A row selection continues to the right; the pasted block repeats.
    g.Clear();
    SetClipboardText("p\tq");
    // Five cells of row 3 take the two fields in turn: p, q, p, q, p.
    Select(1, 3, 5, 3);
    g.PasteSelectionFromClipboard();
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(g.Cells(c, 3), c % 2 ? "p" : "q") << c;
    // One line into a block of rows: pasted again on every row.
    g.Clear();
    SetClipboardText("r\ts");
    Select(1, 1, 2, 3);
    g.PasteSelectionFromClipboard();
    EXPECT_EQ(Column(2, 1, 3), (std::vector<std::string>{"s", "s", "s"}));
}

// Smart fill is off by default, so only the first cell of the three selected receives the
// clipboard.
TEST_F(ClipGrid, WithoutSmartFillOnlyTheClipboardIsPasted)
{
    SetClipboardText("A");
    Select(2, 1, 2, 3);
    g.PasteSelectionFromClipboard();
    EXPECT_EQ(Column(2, 1, 3), (std::vector<std::string>{"A", "", ""}));
}

// --- as a person drives it --------------------------------------------------------------------------

namespace {

// A real form with a shown, focused grid, so that key presses and mouse input take the same route
// they take for a user.
struct ShownClipGrid : ::testing::Test {
    TForm form;
    TExStringGrid* grid = nullptr;
    ShownClipGrid()
    {
        form.SetClientSize(520, 320);
        // The form is passed as owner; the test never deletes the grid itself.
        grid = new TExStringGrid(&form);
        grid->SetBounds(8, 8, 420, 280);
        grid->SetColCount(6);
        grid->SetRowCount(10);
        grid->SetOptions(grid->Options() + goEditing + goRangeSelect);
        grid->Navigation().AllowClipboardShortCuts = true;
        form.ShowForm();
        ActivateWindowOf(form);
        grid->SetFocus();
        // Pending messages are handled first, so activation and focus are in place before the
        // first cell is focused.
        Application_ProcessMessages();
        grid->FocusCell(1, 1, true);
    }
    ~ShownClipGrid() override { form.Close(); }
    void SetUp() override
    {
        SetClipboardText("probe");
        ASSERT_EQ(ClipboardText(), "probe");
    }
    void Key(int vk, TShiftState s = {}) { PressKey(form, vk, s); }
};

} // namespace

TEST_F(ShownClipGrid, CtrlCThenCtrlVCopiesAndCtrlXCuts)
{
    grid->SetCells(1, 1, "A");
    grid->SetCells(2, 1, "B");
    grid->SetCells(1, 2, "C");
    grid->SetCells(2, 2, "D");
    // Shift+Right and then Shift+Down extend the selection from (1,1) to (1,1)..(2,2), leaving the
    // current cell at (2,2).
    Key(VK_RIGHT, {ssShift});
    Key(VK_DOWN, {ssShift});
    ASSERT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2}));
    Key('C', {ssCtrl});
    EXPECT_EQ(ClipboardText(), "A\tB\r\nC\tD\r\n");
    // From (2,2), Down, Down and Right move to (3,4), where the block is then pasted.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RIGHT);
    ASSERT_EQ(grid->Col(), 3);
    ASSERT_EQ(grid->Row(), 4);
    Key('V', {ssCtrl});
    EXPECT_EQ(grid->Cells(3, 4), "A");
    EXPECT_EQ(grid->Cells(4, 4), "B");
    EXPECT_EQ(grid->Cells(3, 5), "C");
    EXPECT_EQ(grid->Cells(4, 5), "D");
    // Shift+Right selects (3,4)..(4,4); cutting clears just those two cells, so "C" below them
    // stays.
    Key(VK_RIGHT, {ssShift});
    Key('X', {ssCtrl});
    EXPECT_EQ(ClipboardText(), "A\tB");
    EXPECT_EQ(grid->Cells(3, 4), "");
    EXPECT_EQ(grid->Cells(4, 4), "");
    EXPECT_EQ(grid->Cells(3, 5), "C");
    // The events may stop a shortcut.
    grid->OnClipboardPaste = [](TObject*, bool& Allow) { Allow = false; };
    Key(VK_INSERT, {ssShift});
    EXPECT_EQ(grid->Cells(3, 4), "");
    // Without the setting the keys do nothing to the clipboard.
    grid->Navigation().AllowClipboardShortCuts = false;
    Key('C', {ssCtrl});
    EXPECT_EQ(ClipboardText(), "A\tB");
}

// With a hidden column the grid's own cell format copies the cell the user
// sees and pastes into the column the user sees, not the hidden one.
TEST_F(ShownClipGrid, TheCellFormatCopiesAndPastesTheShownColumnsWhenOneIsHidden)
{
    grid->Navigation().AllowFmtClipboard = true;
    grid->SetCells(1, 1, "a");
    grid->SetCells(2, 1, "b");
    grid->SetCells(3, 1, "c");
    // With column 2 hidden, the second column on screen is column 3, which holds "c".
    grid->HideColumn(2);
    ASSERT_EQ(grid->Col(), 1);
    Key(VK_RIGHT); // shown column 2 holds "c"
    Key('C', {ssCtrl});
    ASSERT_EQ(ClipboardText(), "c");
    Key(VK_DOWN);
    Key('V', {ssCtrl});
    EXPECT_EQ(grid->Cells(3, 2), "c");
    EXPECT_EQ(grid->Cells(2, 2), "") << "nothing is pasted into the hidden column";
    // Shows every column again before the fixture closes the form.
    grid->UnHideColumnsAll();
}

TEST_F(ShownClipGrid, DraggingTheSelectionResizerContinuesTheSeries)
{
    // The resizer handle is used only when both the selection rectangle and the resizer are on;
    // smart fill makes the drag continue 1, 2.
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    grid->Navigation().AllowSmartClipboard = true;
    grid->SetCells(1, 1, "1");
    grid->SetCells(1, 2, "2");
    grid->SetSelection(TGridRect{1, 1, 1, 2});
    Application_ProcessMessages();
    TGridRect from{}, to{};
    grid->OnSelectionResized = [&](TObject*, const TGridRect& f, const TGridRect& t) {
        from = f;
        to = t;
    };
    TGridView& v = *grid->View();
    // The press lands just inside the bottom-right corner of the last selected cell (1,2), and the
    // release lands in cell (1,5), so the selection grows to rows 1..5.
    const TRect handle = grid->CellRect(1, 2);
    const TRect target = grid->CellRect(1, 5);
    SendMouseDown(v, handle.Right - 2, handle.Bottom - 2);
    SendMouseMove(v, target.Left + 5, target.Top + 5, TShiftState{ssLeft});
    SendMouseUp(v, target.Left + 5, target.Top + 5);
    EXPECT_EQ(from, (TGridRect{1, 1, 1, 2}));
    EXPECT_EQ(to, (TGridRect{1, 1, 1, 5}));
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid->Cells(1, r), std::to_string(r));
}

// The grid as drop target on a shown window: drops of text, cells, columns,
// rich text, links and files delivered to the grid's window as the window
// system delivers them, the order of the events, the scrolling while a
// drag hovers, and drops whose data is damaged.
#include "widgets/ExStringGrid.h"
#include "widgets/GridDragDropSettings.h"
#include "widgets/GridWindows.h"
#include "widgets/grid_render/DnDPart.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_io/GridLoad.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/DragDrop.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/services/Streams.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds drag data that carries only text, so the drop takes the plain-text path; every other
// field keeps its default value.
TDragData TextData(const std::string& Text)
{
    TDragData d;
    d.Text = Text;
    return d;
}

// Builds drag data that carries only rich text, which the grid takes as a cell text only while
// OleDropRTF is on.
TDragData RtfData(const std::string& Rtf)
{
    TDragData d;
    d.RTF = Rtf;
    return d;
}

// Each test gets a new shown form holding a grid of 5 columns and 30 rows with editing on and OLE
// dropping enabled. The three handlers write every drag event into log, so a test can compare both
// the events and their order.
struct DropFixture : ::testing::Test {
    TForm form;
    TExStringGrid* grid = nullptr;
    std::vector<std::string> log;
    DropFixture()
    {
        form.SetClientSize(520, 420);
        grid = new TExStringGrid(&form);
        grid->SetBounds(8, 8, 400, 300);
        grid->SetColCount(5);
        grid->SetRowCount(30);
        grid->SetOptions(grid->Options() + goEditing);
        form.ShowForm();
        ActivateWindowOf(form);
        grid->DragDropSettings().SetOleDropTarget(true);
        // The handlers receive the row before the column, but Cell takes the column first, so
        // every log entry reads "column,row".
        grid->OnOleDragOver = [this](TObject*, int r, int c, bool&) { log.push_back("over " + Cell(c, r)); };
        grid->OnOleDrop = [this](TObject*, int r, int c, const std::string& d, bool&) {
            log.push_back("drop " + Cell(c, r) + " " + d);
        };
        grid->OnOleDropped = [this](TObject*, const TGridRect&) { log.push_back("dropped"); };
        // Lets the window messages from showing and activating the form be handled before a test
        // delivers its first drag event.
        Application_ProcessMessages();
    }
    ~DropFixture() override { form.Close(); }
    static std::string Cell(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }
    // Gives the middle of a cell in grid client coordinates, using integer halves; a cell spanning
    // x 64..128 and y 22..44 gives (96, 33).
    TPoint Center(int c, int r)
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
    // Sends the data to the centre of the given cell through the grid's view and returns the drop
    // effect the target reports.
    int Drop(int c, int r, const TDragData& d)
    {
        const TPoint p = Center(c, r);
        return DropOn(*grid->View(), p.X, p.Y, d);
    }
    // Lists every cell text row by row, fixed cells included, so a single comparison can show that
    // a drop left the whole grid unchanged.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> t;
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c) t.push_back(grid->Cells(c, r));
        return t;
    }
};

} // namespace

// Runs once with OleInsertRows off and once with it on. Tabs separate columns and CRLF separates
// rows, so "a\tb\r\nc\td" fills the 2x2 block at columns 1-2, rows 1-2. With insertion on, two
// rows are added first, which makes 32 rows and pushes "old" from row 1 down to row 3.
TEST_F(DropFixture, TextFillsTheCellsFromTheDropPointAndSelectsThem)
{
    for (bool insert : {false, true}) {
        SCOPED_TRACE(insert);
        // The round with insertion leaves the grid at 32 rows, so each round restores the cells
        // and the row count to 30.
        grid->ClearNormalCells();
        grid->SetRowCount(30);
        grid->SetCells(1, 1, "old");
        grid->DragDropSettings().OleInsertRows = insert;
        log.clear();
        EXPECT_NE(Drop(1, 1, TextData("a\tb\r\nc\td")), DROPEFFECT_NONE);
        EXPECT_EQ(grid->Cells(1, 1), "a");
        EXPECT_EQ(grid->Cells(2, 1), "b");
        EXPECT_EQ(grid->Cells(1, 2), "c");
        EXPECT_EQ(grid->Cells(2, 2), "d");
        const TGridRect s = grid->Selection();
        EXPECT_EQ(s, (TGridRect{1, 1, 2, 2}));
        EXPECT_EQ(grid->RowCount(), insert ? 32 : 30);
        EXPECT_EQ(grid->Cells(1, 3), insert ? "old" : "") << "two rows inserted at row 1 first";
        // One hover at the drop cell, then the drop with the text exactly as it was sent, and last
        // the dropped notice.
        EXPECT_EQ(log, (std::vector<std::string>{"over 1,1", "drop 1,1 a\tb\r\nc\td", "dropped"}));
    }
}

TEST_F(DropFixture, RefusedDropLeavesTheCellsButStillReportsDropped)
{
    // The handler refuses every drop by setting allow to false.
    grid->OnOleDrop = [this](TObject*, int, int, const std::string&, bool& allow) {
        allow = false;
        log.push_back("refused");
    };
    Drop(2, 2, TextData("x"));
    EXPECT_EQ(grid->Cells(2, 2), "");
    EXPECT_EQ(log.back(), "dropped");
    // Text on a fixed row is not taken at all.
    log.clear();
    // A drop on fixed row 0 returns no effect and logs only the hover, with neither a drop nor a
    // dropped entry.
    EXPECT_EQ(Drop(2, 0, TextData("x")), DROPEFFECT_NONE);
    EXPECT_EQ(grid->Cells(2, 0), "");
    EXPECT_EQ(log, (std::vector<std::string>{"over 2,0"}));
}

// Saves columns 1-2 of row 1 of another grid and wraps them as a grid-cell block. The drop also
// carries the text "ignored", yet the cells win: p lands at 3,4 and q, still red, lands at 4,4, so
// the block keeps its relative layout and the cell colours.
TEST_F(DropFixture, CellsFromAnotherGridCarryTextsAndProperties)
{
    TExStringGrid other;
    other.SetColCount(3);
    other.SetRowCount(3);
    other.SetCells(1, 1, "p");
    other.SetCells(2, 1, "q");
    other.SetColors(2, 1, clRed);
    TMemoryStream m;
    other.SaveRectToBinStream(TRect{1, 1, 2, 1}, m);
    const TCellStream stream(m.Bytes().begin(), m.Bytes().end());
    const std::vector<std::uint8_t> block = GridCellsBlock(stream);
    TDragData d;
    d.Text = "ignored";
    // Raw maps the MIME name of the grid-cell clipboard format to the block's bytes, which are
    // held in a std::string.
    d.Raw = {{DragMimeType(CF_GRIDCELLS()), std::string(block.begin(), block.end())}};
    EXPECT_NE(Drop(3, 4, d), DROPEFFECT_NONE);
    EXPECT_EQ(grid->Cells(3, 4), "p");
    EXPECT_EQ(grid->Cells(4, 4), "q");
    EXPECT_EQ(grid->Colors(4, 4), clRed);
    EXPECT_EQ(log.back(), "dropped");
}

TEST_F(DropFixture, LinksAndRichTextGoIntoTheCell)
{
    // With RTF dropping on, the rich-text source is stored in the cell unchanged. It is then
    // turned off again so the link drop below takes the URL path.
    grid->DragDropSettings().SetOleDropRTF(true);
    Drop(1, 3, RtfData("{\\rtf1 bold}"));
    EXPECT_EQ(grid->Cells(1, 3), "{\\rtf1 bold}");
    grid->DragDropSettings().SetOleDropRTF(false);
    std::string url;
    // OnOleDropURL receives the link, and the test expects that same link to be written into the
    // cell as its text.
    grid->OnOleDropURL = [&](TObject*, int, int, const std::string& u, bool&) { url = u; };
    TDragData d;
    d.URL = "https://www.example.com/a";
    Drop(2, 3, d);
    EXPECT_EQ(url, "https://www.example.com/a");
    EXPECT_EQ(grid->Cells(2, 3), "https://www.example.com/a");
}

// With 40 columns and the view at row 10, column 10, hovering over fixed row 0 scrolls up one row
// for every move: 9, 8, 7. Over fixed column 0 the columns scroll by one per timer tick, not per
// move.
TEST_F(DropFixture, HoverScrollsRowsEachStepAndColumnsOncePerTimerTick)
{
    grid->SetColCount(40);
    grid->SetTopRow(10);
    grid->SetLeftCol(10);
    const TPoint h = Center(12, 0);
    SendDragEnter(*grid->View(), h.X, h.Y, TextData("t"));
    for (int step = 1; step <= 3; ++step) {
        SendDragMove(*grid->View(), h.X, h.Y);
        EXPECT_EQ(grid->TopRow(), 10 - step);
    }
    // Over column 0: one column per tick of the grid's timer, whatever the
    // number of steps between two ticks.
    const TPoint l = Center(0, grid->TopRow() + 1);
    EXPECT_EQ(grid->LeftCol(), 10) << "rows only so far";
    // Sends a timer message straight to the grid through Perform, with the timer id the grid's
    // drag scrolling is expected to use.
    auto tick = [&] {
        TMessage m;
        m.Msg = WM_TIMER;
        m.WParam = 111;
        grid->Perform(m);
    };
    tick();
    // One tick has already come before this loop. Each round of four moves then lowers LeftCol by
    // exactly one, giving 9, 8 and 7.
    for (int t = 1; t <= 3; ++t) {
        for (int step = 0; step < 4; ++step) SendDragMove(*grid->View(), l.X, l.Y);
        EXPECT_EQ(grid->LeftCol(), 10 - t);
        tick();
    }
    SendDragLeave(*grid->View());
    // Leaving the grid hides the arrow window that marked the drop row.
    EXPECT_FALSE(grid->Parts().Input.FArwL->Visible());
}

TEST_F(DropFixture, ArrowMarksTheDropRow)
{
    const TPoint p = Center(2, 3);
    SendDragEnter(*grid->View(), p.X, p.Y, TextData("t"));
    SendDragMove(*grid->View(), p.X, p.Y);
    // The left arrow window belongs to the grid's input part. It must already exist once a drag
    // has moved over a cell.
    TArrowWindow* a = grid->Parts().Input.FArwL.get();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Visible());
    const TPoint tl = grid->ClientToScreen({grid->CellRect(2, 3).Left, grid->CellRect(2, 3).Top});
    // The arrow's left edge sits 10 pixels to the left of the cell's left edge in screen
    // coordinates.
    EXPECT_EQ(a->Left() + 10, tl.X);
    SendDragLeave(*grid->View());
    EXPECT_FALSE(a->Visible());
}

// Drops lists of files at cell 2,2. A case counts as loaded when p lands at 0,0 and s at 1,1,
// which is where X.CSV and book.xlsx put them; loading starts at the grid's origin, not at the
// drop cell. Each case first puts "keep" at 1,1 so a load that is refused or fails can be seen to
// leave the cells alone.
TEST_F(DropFixture, DroppedFiles)
{
    TempDir dir;
    RecordingMessageBoxes boxes;
    WriteFile(dir.file("X.CSV"), "p,q\r\nr,s\r\n");
    WriteFile(dir.file("x.csvbak"), "p,q\r\n");
    // A "CSV file" that cannot be read.
    NonFile damaged(dir.file("damaged.csv"), NonFile::Folder);
    WriteFile(dir.file("x.XlSx"), "not read");
    WriteFile(dir.file("a.csv.xls"), "not read");
    {
        TExStringGrid book;
        book.SetColCount(2);
        book.SetRowCount(2);
        book.SetCells(0, 0, "p");
        book.SetCells(1, 1, "s");
        book.SaveToXLSSheet(dir.file("book.xlsx"), "Data");
    }
    struct Case {
        std::vector<std::string> files;
        bool loads;
        int boxes;
        // Zero means no failure is injected.
        long long failAt = 0;  // the step of the load that runs out of memory
    };
    const std::vector<Case> cases = {
        {{dir.file("X.CSV")}, true, 0},
        // Memory running out part way: the grid as it was, a box naming
        // the file.
        {{dir.file("X.CSV")}, false, 1, 3},
        {{dir.file("x.csvbak")}, false, 0},
        {{dir.file("X.CSV"), dir.file("x.csvbak")}, false, 0},
        {{dir.file("damaged.csv")}, false, 1},
        {{dir.file("book.xlsx")}, true, 0},
        {{dir.file("x.XlSx")}, false, 1},
        {{dir.file("a.csv.xls")}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files[0]);
        grid->ClearNormalCells();
        grid->SetCells(1, 1, "keep");
        boxes.shown.clear();
        TDragData d;
        d.Files = c.files;
        // The failure is set only around this one drop and reset straight after, so later cases
        // and later tests load normally.
        TGridLoad::FailAtStep(c.failAt);
        Drop(2, 2, d);
        TGridLoad::FailAtStep(0);
        EXPECT_EQ(grid->Cells(0, 0) == "p" && grid->Cells(1, 1) == "s", c.loads);
        if (!c.loads) {
            EXPECT_EQ(grid->Cells(1, 1), "keep");
        }
        // An ASSERT, so that shown[0] is never read when the count of boxes is wrong.
        ASSERT_EQ(int(boxes.shown.size()), c.boxes);
        if (c.boxes) {
            // The box must name the full path of the first dropped file.
            EXPECT_NE(boxes.shown[0].text.find(c.files[0]), std::string::npos) << boxes.shown[0].text;
        }
    }
}

TEST_F(DropFixture, MalformedDropsChangeNothing)
{
    grid->SetCells(1, 1, "a");
    grid->SetCells(2, 2, "b");
    grid->DragDropSettings().OleColumnReorder = true;
    const std::vector<std::string> before = Texts();
    // Calls the grid's drop target directly with raw data objects, skipping the view, so damaged
    // blocks reach the parsing code.
    TGridDropTarget& target = *grid->Parts().DnD().FDropTarget;

    std::vector<std::shared_ptr<TBlockDataObject>> drops;
    // A cell block whose stated length exceeds its bytes.
    auto cells = std::make_shared<TBlockDataObject>();
    cells->Add(CF_GRIDCELLS(), {200, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
    drops.push_back(cells);
    // A column block of 3 bytes.
    auto col = std::make_shared<TBlockDataObject>();
    col->Add(CF_GRIDCOLUMN(), {1, 0, 0});
    drops.push_back(col);
    // A file list without its terminator.
    auto files = std::make_shared<TBlockDataObject>();
    std::vector<std::uint8_t> list = FileDropBlock({"/tmp/x.csv"});
    list.resize(list.size() - 4);
    files->Add(CF_HDROP, list);
    drops.push_back(files);
    // A cell block that parses but holds no cell stream.
    auto junk = std::make_shared<TBlockDataObject>();
    junk->Add(CF_GRIDCELLS(), GridCellsBlock({0xFF, 0x00, 0x13, 0x37}));
    drops.push_back(junk);

    // The target's calls take screen coordinates, so the cell centre is converted first.
    const TPoint p = grid->ClientToScreen(Center(2, 2));
    for (const auto& d : drops) {
        int effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target.DragEnter(d, TShiftState{ssLeft}, p, effect);
        target.DragOver(TShiftState{ssLeft}, p, effect);
        // DragOver may have narrowed the effect, so both effects are offered again before Drop.
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target.Drop(d, TShiftState{}, p, effect);
        // After each damaged drop the grid must be exactly as it was before any drop.
        EXPECT_EQ(Texts(), before);
    }
}

// No drag of this grid is under way. OnOleDropCol still fires, and its last argument is 1, the
// column held in the block, yet header h1 stays in column 1. The value -2 shows whether the event
// fired at all.
TEST_F(DropFixture, ColumnReorderMovesAColumnOfTheSameGridOnly)
{
    grid->DragDropSettings().OleColumnReorder = true;
    grid->DragDropSettings().OleColumnDragDrop = true;
    for (int c = 0; c < 5; ++c) grid->SetCells(c, 0, "h" + std::to_string(c));
    // A column from elsewhere (no drag of this grid under way) moves nothing.
    TDragData d;
    const std::vector<std::uint8_t> b = GridColumnBlock(1);
    d.Raw = {{DragMimeType(CF_GRIDCOLUMN()), std::string(b.begin(), b.end())}};
    int dropCol = -2;
    grid->OnOleDropCol = [&](TObject*, int, int, int dc) { dropCol = dc; };
    Drop(3, 0, d);
    EXPECT_EQ(dropCol, 1);
    EXPECT_EQ(grid->Cells(1, 0), "h1");
}

// Column 3 is hidden and its drag starts from a list box. Dropping it at display column 1 unhides
// it. MapRealCol turns display column 1 into the real index that now holds h3. The h3 entry leaves
// the list, and the grid's drag column goes back to -1.
TEST_F(DropFixture, AColumnDraggedFromAColumnListShowsAgainWhereDropped)
{
    grid->DragDropSettings().OleColumnDragDrop = true;
    for (int c = 0; c < 5; ++c) grid->SetCells(c, 0, "h" + std::to_string(c));
    grid->HideColumn(3);
    TListBox list(&form);
    list.Items().Add("h3");
    list.Items().Add("other");
    grid->OleColumnDragStart(3, 0, &list);
    TDragData d;
    const std::vector<std::uint8_t> b = GridColumnBlock(3);
    d.Raw = {{DragMimeType(CF_GRIDCOLUMN()), std::string(b.begin(), b.end())}};
    EXPECT_NE(Drop(1, 0, d), DROPEFFECT_NONE);
    EXPECT_FALSE(grid->IsHiddenColumn(3));
    EXPECT_EQ(grid->Cells(grid->MapRealCol(1), 0), "h3") << "shown at the drop place";
    ASSERT_EQ(list.Items().Count(), 1);
    EXPECT_EQ(list.Items().Strings(0), "other");
    EXPECT_EQ(grid->Parts().DnD().FOleDragCol, -1);
}

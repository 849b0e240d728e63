// The grid text file and text stream, the number read of a cell and the
// scaling of the grid's extra fonts.

#include "GridIoTest.h"

#include "widgets/ExStringGrid.h"

#include "platform/services/Streams.h"

#include "support/FormatGuard.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The text as UTF-16LE units.
std::string Units(const std::string& ascii)
{
    std::string r;
    for (char c : ascii) {
        r += c;
        r += '\0';
    }
    return r;
}

} // namespace

TEST(GridTextFile, LineBreaksAreEncodedAndReadByTheMultiLineSetting)
{
    TempDir dir;
    const std::string path = dir.file("grid.txt");
    TExStringGrid g;
    g.SetColCount(2);
    g.SetRowCount(2);
    g.SetColWidths(0, 30);
    g.SetCells(1, 1, "a\r\nb");
    g.SaveToFile(path);
    // The defaults save the fixed cells: the full counts, every width, and
    // only the one non-empty cell.
    EXPECT_EQ(ReadFile(path), "2,2\r\ncw 0,30\r\ncw 1,64\r\n1,1,a\t\bb\r\n");

    for (bool multi : {true, false}) {
        TExStringGrid h;
        h.Multilinecells = multi;
        h.LoadFromFile(path);
        EXPECT_EQ(h.ColCount(), 2);
        EXPECT_EQ(h.RowCount(), 2);
        EXPECT_EQ(h.ColWidths(0), 30);
        EXPECT_EQ(h.Cells(1, 1), multi ? "a\r\nb" : "a");
        EXPECT_EQ(h.Cells(0, 0), "");
    }
}

TEST(GridTextFile, ALineFeedWithoutCarriageReturnStaysInItsLine)
{
    // Written raw, the line feed would end the cell's line and the rest
    // would read as a corrupt line.
    TempDir dir;
    const std::string path = dir.file("lf.txt");
    TExStringGrid g;
    g.SetCells(1, 1, "x\ny");
    g.SaveToFile(path);
    TExStringGrid h;
    h.Multilinecells = true;
    h.LoadFromFile(path);
    EXPECT_EQ(h.Cells(1, 1), "x\ny");
}

TEST(GridTextFile, WithoutFixedCellsTheCountsLeaveThemOutAndIndicesStayAbsolute)
{
    TempDir dir;
    const std::string path = dir.file("normal.txt");
    TExStringGrid g;
    g.SetColCount(3);
    g.SetRowCount(4);
    g.SaveFixedCells = false;
    g.SetCells(0, 0, "head");
    g.SetCells(1, 1, "p");
    g.SetCells(2, 3, "q");
    g.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), "2,3\r\ncw 1,64\r\ncw 2,64\r\n1,1,p\r\n2,3,q\r\n");

    TExStringGrid h;
    h.SaveFixedCells = false;
    h.LoadFromFile(path);
    EXPECT_EQ(h.ColCount(), 3);
    EXPECT_EQ(h.RowCount(), 4);
    EXPECT_EQ(h.Cells(1, 1), "p");
    EXPECT_EQ(h.Cells(2, 3), "q");
}

TEST(GridTextFile, AnsiIsWindows1252AndUnicodeIsMarkedUtf16)
{
    TempDir dir;
    TExStringGrid g;
    g.SetColCount(2);
    g.SetRowCount(2);
    g.SetCells(1, 1, "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD");
    g.SaveToFile(dir.file("ansi.txt"));
    EXPECT_NE(ReadFile(dir.file("ansi.txt")).find("1,1,caf\xE9 \x80 ?\r\n"), std::string::npos);
    g.SaveToFile(dir.file("wide.txt"), true);
    const std::string wide = ReadFile(dir.file("wide.txt"));
    EXPECT_EQ(wide.substr(0, 10), "\xFF\xFE"s + Units("2,2\r\n").substr(0, 8));

    TExStringGrid a, w;
    a.LoadFromFile(dir.file("ansi.txt"));
    w.LoadFromFile(dir.file("wide.txt"));
    EXPECT_EQ(a.Cells(1, 1), "caf\xC3\xA9 \xE2\x82\xAC ?");
    EXPECT_EQ(w.Cells(1, 1), g.Cells(1, 1));
}

TEST(GridTextFile, DamagedFilesAreRefusedNamingTheFile)
{
    TempDir dir;
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"no counts", "hello\r\n1,1,x\r\n"},
        {"empty first line", "\r\n1,1,x\r\n"},
        {"no columns", "0,3\r\n"},
        {"a negative column", "3,3\r\n-1,5,x\r\n"},
        {"a row past the end", "3,3\r\n1,3,x\r\n"},
        {"a column that is no number", "3,3\r\nz,1,x\r\n"},
        {"more rows than a sheet has", "3,1048577\r\n"},
        {"more columns than a sheet has", "16385,3\r\n"},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("bad.txt");
        WriteFile(path, c.text);
        TExStringGrid g;
        Shape(g, 4, 6);
        g.SetCells(1, 1, "before");
        EXPECT_EQ(ThrownMessage([&] { g.LoadFromFile(path); }), "File contains no data or corrupt file " + path) << c.what;
        // The grid as it was.
        EXPECT_EQ(g.ColCount(), 4) << c.what;
        EXPECT_EQ(g.RowCount(), 6) << c.what;
        EXPECT_EQ(g.Cells(1, 1), "before") << c.what;
    }
    TExStringGrid g;
    EXPECT_THROW(g.LoadFromFile(dir.file("missing.txt")), EFOpenError);
}

TEST(GridTextFile, ProgressIsReportedWhenItChanges)
{
    TempDir dir;
    const std::string path = dir.file("p.txt");
    WriteFile(path, "2,3\r\ncw 0,10\r\n0,0,a\r\n1,0,b\r\n0,1,c\r\n0,2,d\r\n");
    TExStringGrid g;
    std::vector<int> seen;
    g.OnFileProgress = [&](TObject*, std::int16_t p) { seen.push_back(p); };
    g.LoadFromFile(path);
    EXPECT_EQ(seen, (std::vector<int>{0, 50, 100}));
}

TEST(GridTextStream, LinesAreUtf16WithoutMarkAndIndicesRelative)
{
    TExStringGrid g;
    g.SetColCount(3);
    g.SetRowCount(3);
    g.SaveFixedCells = false;
    g.SetCells(0, 0, "fixed");
    g.SetCells(2, 2, "z\xC3\xA9");
    TMemoryStream s;
    g.SaveToStream(s);
    EXPECT_EQ(Bytes(s), Units("2,2\r\ncw 0,64\r\ncw 1,64\r\ncw 2,64\r\n1,1,z") + "\xE9\x00"s + Units("\r\n"));

    TExStringGrid h;
    h.SaveFixedCells = false;
    s.SetPosition(0);
    h.LoadFromStream(s);
    EXPECT_EQ(h.ColCount(), 3);
    EXPECT_EQ(h.RowCount(), 3);
    EXPECT_EQ(h.Cells(2, 2), "z\xC3\xA9");
    EXPECT_EQ(h.Cells(0, 0), "");
}

TEST(GridTextStream, ReadingStopsAtTheFirstLineThatIsNoCellLine)
{
    for (const char* tail : {"more data\r\n", ",5,x\r\n", "5,,x\r\n", "\r\n"}) {
        SCOPED_TRACE(tail);
        const std::string cells = Units("3,3\r\n1,1,a\r\n2,2,b\r\n");
        TMemoryStream s;
        const std::string all = cells + Units(tail);
        s.WriteBuffer(all.data(), all.size());
        s.SetPosition(0);
        TExStringGrid g;
        g.LoadFromStream(s);
        EXPECT_EQ(g.Cells(1, 1), "a");
        EXPECT_EQ(g.Cells(2, 2), "b");
        EXPECT_EQ(s.Position(), static_cast<std::int64_t>(cells.size()));
    }
}

// A damaged stream stops the load, the grid left as it was (its counts and
// the cells before the damage included).
TEST(GridTextStream, DamagedStreamsStopAndLeaveTheGridAsItWas)
{
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a count that is no number", "x,3\r\n", "'x' is not a valid integer value"},
        {"an index that is no number", "3,3\r\n1,1,a\r\n1,q,b\r\n", "'q' is not a valid integer value"},
        {"a cell outside the grid", "3,3\r\n1,1,a\r\n-1,1,b\r\n", "Invalid stream format"},
        {"a billion rows", "3,1000000000\r\n", "Invalid stream format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = Units(c.text);
        TMemoryStream s(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        TExStringGrid g;
        Shape(g, 4, 6);
        g.SetCells(1, 1, "before");
        EXPECT_EQ(ThrownMessage([&] { g.LoadFromStream(s); }), c.message);
        EXPECT_EQ(g.Cells(1, 1), "before");
        EXPECT_EQ(g.ColCount(), 4);
        EXPECT_EQ(g.RowCount(), 6);
    }
    // The last line may miss its line end; an empty stream changes nothing.
    const std::string last = Units("3,3\r\n2,2,end");
    TMemoryStream s(std::vector<std::uint8_t>(last.begin(), last.end()));
    TExStringGrid g;
    g.LoadFromStream(s);
    EXPECT_EQ(g.Cells(2, 2), "end");
    TMemoryStream empty;
    g.LoadFromStream(empty);
    EXPECT_EQ(g.RowCount(), 3);
}

TEST(GridCellToReal, NumbersInTheLocaleAndTheErrorPosition)
{
    FormatGuard fs('.', ',', '/', "dd/mm/yyyy");
    TExStringGrid g;
    const struct {
        const char* text;
        double value;
    } good[] = {{"1,234.50", 1234.5}, {"(12)", -12}, {"", 0}, {"$7", 7}, {"-3.5e2", -350}};
    for (const auto& c : good) {
        g.SetCells(1, 1, c.text);
        EXPECT_DOUBLE_EQ(g.CellToReal(1, 1), c.value) << c.text;
    }
    const struct {
        const char* text;
        const char* message;
    } bad[] = {{"12.5.1", "Error at position: 5 in Cell [2, 3]."},
               {"1-2", "Error at position: 2 in Cell [2, 3]."},
               {"1e", "Error at position: 3 in Cell [2, 3]."}};
    for (const auto& c : bad) {
        g.SetCells(2, 3, c.text);
        EXPECT_EQ(ThrownMessage([&] { g.CellToReal(2, 3); }), c.message) << c.text;
    }
}

TEST(GridChangeScale, FixedAndActiveCellFontsScaleToTheNearestSize)
{
    TExStringGrid g;
    g.FixedFont().SetSize(9);
    g.ActiveCellFont().SetSize(10);
    g.ChangeScale(3, 2);
    EXPECT_EQ(g.FixedFont().Size(), 14); // 13.5 rounds up
    EXPECT_EQ(g.ActiveCellFont().Size(), 15);
    g.ChangeScale(2, 2);
    EXPECT_EQ(g.FixedFont().Size(), 14);
}

// With a hidden column the text file and the text stream write the shown
// columns, each with its shown index and the text of the real column shown
// there; with SaveHiddenCells the file walks every real column. Reading
// writes a shown index into the real column shown there.
TEST(GridTextFile, HiddenColumnsAreLeftOutAndTheShownOnesWrittenWithTheirTexts)
{
    TempDir dir;
    const std::string file = dir.file("grid.txt");
    auto abc = [](TExStringGrid& g) {
        Shape(g, 3, 1);
        g.SetCells(0, 0, "a");
        g.SetCells(1, 0, "b");
        g.SetCells(2, 0, "c");
        g.HideColumn(1);
    };
    TExStringGrid g;
    abc(g);
    g.SaveFixedCells = false;
    g.SaveToFile(file);
    EXPECT_EQ(ReadFile(file), "2,1\r\ncw 0,64\r\ncw 1,64\r\n0,0,a\r\n1,0,c\r\n");
    TExStringGrid h;
    Shape(h, 1, 1);
    h.SaveFixedCells = false;
    h.LoadFromFile(file);
    EXPECT_EQ(Row(h, 0), (std::vector<std::string>{"a", "c"}));

    g.SaveHiddenCells = true;
    g.SaveToFile(file);
    EXPECT_EQ(ReadFile(file).substr(ReadFile(file).find("0,0,")), "0,0,a\r\n1,0,b\r\n2,0,c\r\n");
    TExStringGrid all;
    Shape(all, 1, 1);
    all.SaveFixedCells = false;
    all.LoadFromFile(file);
    EXPECT_EQ(Row(all, 0), (std::vector<std::string>{"a", "b", "c"}));

    // Read into a grid whose real column 1 is hidden: the shown columns take
    // the texts, the hidden one keeps its own.
    g.SaveHiddenCells = false;
    g.SaveToFile(file);
    TExStringGrid into;
    abc(into);
    into.SetCells(0, 0, "");
    into.SetCells(2, 0, "");
    into.SaveFixedCells = false;
    into.LoadFromFile(file);
    EXPECT_EQ(into.Cells(0, 0), "a");
    EXPECT_EQ(into.Cells(1, 0), "b");
    EXPECT_EQ(into.Cells(2, 0), "c");

    // The stream: its cell lines and its reading.
    TMemoryStream s;
    g.SaveToStream(s);
    EXPECT_EQ(Bytes(s), Units("2,1\r\ncw 0,64\r\ncw 1,64\r\n0,0,a\r\n1,0,c\r\n"));
    s.SetPosition(0);
    TExStringGrid fromStream;
    abc(fromStream);
    fromStream.SetCells(0, 0, "");
    fromStream.SetCells(1, 0, "hidden");
    fromStream.SetCells(2, 0, "");
    fromStream.SaveFixedCells = false;
    fromStream.LoadFromStream(s);
    EXPECT_EQ(fromStream.Cells(0, 0), "a");
    EXPECT_EQ(fromStream.Cells(1, 0), "hidden");
    EXPECT_EQ(fromStream.Cells(2, 0), "c");
}

// --- grids that hold few cells in many columns ----------------------------------------------------

// The text file and the text stream of the cells a grid holds are the very
// bytes a walk over every column of every row writes (an application's
// save event, which may give any cell a text, makes the saves walk them
// all).
TEST(GridTextFile, SavingTheCellsHeldWritesWhatAWalkOverEveryColumnWrites)
{
    TempDir dir;
    for (const THeldSaveCase& k : HeldSaveCases()) {
        SCOPED_TRACE(k.What);
        TExStringGrid g;
        FillScattered(g);
        k.Set(g);
        const std::string held = dir.file("held.txt"), walked = dir.file("walked.txt");
        TMemoryStream heldStream, walkedStream;
        g.SaveToFile(held);
        g.SaveToStream(heldStream);
        g.OnSaveCell = [](TObject*, int, int, std::string&) {};
        g.SaveToFile(walked);
        g.SaveToStream(walkedStream);
        EXPECT_EQ(ReadFile(held), ReadFile(walked));
        EXPECT_EQ(Bytes(heldStream), Bytes(walkedStream));
        EXPECT_NE(ReadFile(held).find(",r1"), std::string::npos);
    }
}

// Each save visits the cells the grid holds, not every column of every row.
TEST(GridTextFile, TheSavesOfAWideGridVisitTheCellsItHoldsOnly)
{
    TempDir dir;
    constexpr int rows = 50, cols = 16000;
    TTypeCountingGrid g;
    FillWideSparse(g, cols, rows);
    // The cell types asked, and the cells the store is asked for however
    // the save reads them (a loop over every column asks for each).
    g.Asked = 0;
    long long read = TGridRowCells::Lookups();
    g.SaveToFile(dir.file("wide.txt"));
    EXPECT_LE(g.Asked, 4 * rows + 1);
    EXPECT_LE(TGridRowCells::Lookups() - read, 6LL * 4 * rows);
    g.Asked = 0;
    read = TGridRowCells::Lookups();
    TMemoryStream s;
    g.SaveToStream(s);
    EXPECT_LE(g.Asked, 4 * rows + 1);
    EXPECT_LE(TGridRowCells::Lookups() - read, 6LL * 4 * rows);

    TExStringGrid h;
    h.LoadFromFile(dir.file("wide.txt"));
    EXPECT_EQ(h.ColCount(), cols);
    EXPECT_EQ(h.Cells(cols - 1, rows - 1), "last");
    EXPECT_EQ(h.Cells(5, 7), "Y");
    s.SetPosition(0);
    TExStringGrid fromStream;
    fromStream.LoadFromStream(s);
    EXPECT_EQ(fromStream.Cells(2 + (9 * 7919) % (cols - 3), 9), "far");
}

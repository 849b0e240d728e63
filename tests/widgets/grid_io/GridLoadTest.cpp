// Every load of a file or stream into the grid either completes or leaves
// the grid as it was: memory that runs out at any step (the loads' seam
// makes each step fail in turn) and the limits of a grid file alike.

#include "GridIoTest.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_io/GridLoad.h"

#include "platform/services/Paths.h"
#include "platform/services/Streams.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

// All a load may change of a grid, as the user sees it: the counts, the
// fixed cells, every stored text and object (with the looks and merge
// state of the property objects), the widths and heights.
std::string StateOf(TExStringGrid& g)
{
    std::ostringstream s;
    s << g.ColCount() << "x" << g.RowCount() << " fixed " << g.FixedCols() << "," << g.FixedRows() << "\n";
    for (int r = 0; r < g.RowCount() + 2; ++r) {
        for (int c = 0; c < g.AllColCount() + 2; ++c) {
            const std::string text = g.GetGridCell(c, r);
            const TObject* o = g.GetGridObject(c, r);
            if (text.empty() && !o) continue;
            s << c << "," << r << "=" << text;
            if (const auto* p = dynamic_cast<const TCellProperties*>(o))
                s << " [" << std::hex << p->BrushColor() << std::dec << " " << p->IsBaseCell << " " << p->CellSpanX
                  << " " << p->CellSpanY << " " << (p->GraphicObject ? "g" : "-") << "]";
            else if (o)
                s << " [object]";
            s << "\n";
        }
    }
    for (int c = 0; c < g.ColCount(); ++c) s << g.ColWidths(c) << " ";
    s << "\n";
    for (int r = 0; r < g.RowCount(); ++r) s << g.RowHeights(r) << " ";
    return s.str();
}

// The objects of the cells, as they are (the same objects, not copies).
std::vector<const TObject*> ObjectsOf(TExStringGrid& g)
{
    std::vector<const TObject*> r;
    for (int row = 0; row < g.RowCount() + 2; ++row)
        for (int c = 0; c < g.AllColCount() + 2; ++c) r.push_back(g.GetGridObject(c, row));
    return r;
}

// The grid loads go into: texts, a cell with a colour, a merged area, a
// check box, widths and heights of their own.
void Prepare(TExStringGrid& g)
{
    g.SetColCount(5);
    g.SetRowCount(7);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) g.SetCells(c, r, "old " + std::to_string(c) + "," + std::to_string(r));
    g.SetColors(2, 3, 0x00123456);
    g.MergeCells(1, 4, 2, 2);
    g.AddCheckBox(3, 2, true, false);
    g.SetColWidths(2, 90);
    g.SetRowHeights(3, 40);
}

// The grid the files are written from: other counts, texts, a colour, a
// merged area, widths.
void Source(TExStringGrid& g)
{
    Shape(g, 3, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g.SetCells(c, r, "new " + std::to_string(c) + "," + std::to_string(r));
    g.SetColors(0, 1, 0x00654321);
    g.MergeCells(1, 2, 2, 1);
    g.SetColWidths(1, 33);
}

TMemoryStream StreamOf(const std::string& Bytes)
{
    return TMemoryStream(std::vector<std::uint8_t>(Bytes.begin(), Bytes.end()));
}

} // namespace

// Memory running out at any step of a load (each step made to fail in turn
// until the load completes): the load fails naming its file (or the
// stream), and the grid is as it was; once no step fails, the grid is what
// the load gives it.
TEST(GridLoad, ALoadThatRunsOutOfMemoryAtAnyStepLeavesTheGridAsItWas)
{
    TempDir dir;
    TExStringGrid src;
    Source(src);
    const std::string csv = dir.file("g.csv"), xml = dir.file("g.xml"), text = dir.file("g.txt"),
                      bin = dir.file("g.bin"), fixed = dir.file("g.fix"), book = dir.file("g.xlsx");
    src.SaveToCSV(csv);
    src.SaveToXML(xml, "L", "R");
    src.SaveToFile(text);
    src.SaveToBinFile(bin);
    TIntList widths(0, 0);
    src.SaveToFixed(fixed, widths);
    src.SaveToXLS(book);
    TMemoryStream textStream, binStream, rectStream;
    src.SaveToStream(textStream);
    src.SaveToBinStream(binStream);
    src.SaveRectToBinStream(TRect{0, 1, 2, 2}, rectStream);

    struct Load {
        const char* what;
        std::string file;  // empty for a stream
        std::function<void(TExStringGrid&)> run;
    };
    const auto positions = [&] {
        TIntList p(0, 0);
        int at = 1;
        p.Add(at);
        for (int i = 0; i < widths.Count(); ++i) p.Add(at += widths.Items(i));
        return p;
    };
    const std::vector<Load> loads = {
        {"CSV", csv, [&](TExStringGrid& g) { g.LoadFromCSV(csv); }},
        {"CSV inserted", csv, [&](TExStringGrid& g) { g.InsertFromCSV(csv); }},
        {"CSV stream", "", [&](TExStringGrid& g) {
             TMemoryStream s = StreamOf(ReadFile(csv));
             g.LoadFromCSVStream(s);
         }},
        {"XML", xml, [&](TExStringGrid& g) { g.LoadFromXML(xml); }},
        {"grid text file", text, [&](TExStringGrid& g) { g.LoadFromFile(text); }},
        {"grid text stream", "", [&](TExStringGrid& g) {
             textStream.SetPosition(0);
             g.LoadFromStream(textStream);
         }},
        {"bin file", bin, [&](TExStringGrid& g) { g.LoadFromBinFile(bin); }},
        {"bin stream", "", [&](TExStringGrid& g) {
             binStream.SetPosition(0);
             g.LoadFromBinStream(binStream);
         }},
        {"cells pasted at a cell", "", [&](TExStringGrid& g) {
             rectStream.SetPosition(0);
             g.LoadAtPointFromBinStream(TPoint{1, 3}, rectStream);
         }},
        {"fixed width", fixed, [&](TExStringGrid& g) {
             TIntList p = positions();
             g.LoadFromFixed(fixed, p);
         }},
        {"workbook", book, [&](TExStringGrid& g) { g.LoadFromXLS(book); }},
    };
    for (const Load& load : loads) {
        SCOPED_TRACE(load.what);
        TExStringGrid done;
        Prepare(done);
        load.run(done);
        const std::string loaded = StateOf(done);
        int failures = 0;
        for (long long step = 1; step < 100000; ++step) {
            TExStringGrid g;
            Prepare(g);
            const std::string before = StateOf(g);
            const std::vector<const TObject*> objects = ObjectsOf(g);
            TGridLoad::FailAtStep(step);
            std::string message;
            try {
                load.run(g);
            } catch (const Exception& e) {
                message = e.Message();
            }
            TGridLoad::FailAtStep(0);
            if (message.empty()) {
                EXPECT_EQ(StateOf(g), loaded) << "step " << step;
                break;
            }
            ++failures;
            EXPECT_EQ(message, "Not enough memory to load " + (load.file.empty() ? "the stream" : load.file))
                << "step " << step;
            ASSERT_EQ(StateOf(g), before) << "step " << step;
            ASSERT_TRUE(ObjectsOf(g) == objects) << "step " << step;
        }
        // The load's steps and its commit's were all made to fail.
        EXPECT_GT(failures, 5);
    }
}

// A load keeps aside what it writes, not the rows it writes into: two cells
// a row loaded over rows full of text hold about those cells outside the
// grid at every step (each step made to fail in turn), the grid is as it
// was after every failure, and once the load completes the rows hold the
// load's texts beside their own.
TEST(GridLoad, ALoadOverFullRowsKeepsAsideOnlyWhatItWrites)
{
    constexpr int Rows = 30, Cols = 400;
    TExStringGrid g;
    Shape(g, Cols, Rows);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) g.SetCells(c, r, "old " + std::to_string(c) + "," + std::to_string(r));
    g.SetColors(1, 2, 0x00123456);
    const std::string before = StateOf(g);
    std::size_t most = 0;
    long long step = 1;
    for (;; ++step) {
        TGridLoad::FailAtStep(step);
        TGridLoad load(g, "CSV file", "small.csv");
        bool failed = false;
        try {
            for (int r = 0; r < Rows; ++r) {
                load.SetLoadText(0, r, "a" + std::to_string(r));
                load.SetLoadText(1, r, r % 2 ? "b" : "");
            }
            load.Commit();
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        TGridLoad::FailAtStep(0);
        most = std::max(most, load.Allocated());
        if (!failed) break;
        ASSERT_EQ(StateOf(g), before) << "step " << step;
    }
    EXPECT_GT(step, 2 * Rows);
    EXPECT_LE(most, 2u * 2 * Rows);
    for (int r = 0; r < Rows; ++r) {
        EXPECT_EQ(g.Cells(0, r), "a" + std::to_string(r));
        EXPECT_EQ(g.Cells(1, r), r % 2 ? "b" : "");
        EXPECT_EQ(g.Cells(2, r), "old 2," + std::to_string(r));
    }
    EXPECT_EQ(g.Colors(1, 2), TColor(0x00123456));
}

// A file fills at most GridFileMaxCells cells (here a line of as many
// fields as a grid may have columns, again and again): refused naming the
// file before the grid changes.
TEST(GridLoad, AFileOfMoreCellsThanALoadFillsIsRefused)
{
    TempDir dir;
    const std::string path = dir.file("cells.csv");
    {
        std::ofstream f(path, std::ios::binary);
        // Every field holds text: empty fields fill no cell.
        std::string line;
        for (int c = 0; c < GridFileMaxCols; ++c) line += c ? ",x" : "x";
        line += "\r\n";
        for (long long cells = 0; cells <= GridFileMaxCells; cells += GridFileMaxCols) f << line;
    }
    TExStringGrid g;
    Prepare(g);
    const std::string before = StateOf(g);
    EXPECT_EQ(ThrownMessage([&] { g.LoadFromCSV(path); }),
              "CSV file holds more than " + std::to_string(GridFileMaxCells) + " cells: " + path);
    EXPECT_EQ(StateOf(g), before);
}

// An empty field writes an empty cell: over a text it empties the cell;
// over a cell that holds nothing it changes nothing and costs nothing, so
// that a wide file of empty fields (one cell far out per row) loads in
// about the memory its texts take.
TEST(GridLoad, EmptyFieldsEmptyCellsAndCostNothingWhereNothingWas)
{
    TempDir dir;
    const std::string path = dir.file("wide.csv");
    {
        std::ofstream f(path, std::ios::binary);
        f << "a,,c\r\n";
        for (int r = 1; r < 300; ++r) f << std::string(GridFileMaxCols - 1, ',') << "x\r\n";
    }
    TExStringGrid g;
    g.SetColCount(3);
    g.SetRowCount(2);
    g.SetCells(1, 0, "old");
    g.SetCells(2, 1, "kept?");
    g.LoadFromCSV(path);
    EXPECT_EQ(g.ColCount(), GridFileMaxCols);
    EXPECT_EQ(g.RowCount(), 300);
    EXPECT_EQ(g.Cells(0, 0), "a");
    EXPECT_EQ(g.Cells(1, 0), "");
    EXPECT_EQ(g.Cells(2, 0), "c");
    EXPECT_EQ(g.Cells(2, 1), "");
    EXPECT_EQ(g.Cells(GridFileMaxCols - 1, 299), "x");
    // The texts the file holds and little more: no cell for an empty field.
    EXPECT_LT(g.AllocatedCells(), 3u * 300u);
}

// A grid of a million records under a header row (the common layout) saved
// in each of the three exchange formats loads back: the readers take what
// a spreadsheet's sheet holds.
TEST(GridLoad, AMillionRecordsUnderAHeaderRowRoundTrip)
{
    TempDir dir;
    constexpr int Rows = 1000001;
    TExStringGrid g;
    Shape(g, 2, Rows);
    // The records between the first and the last are empty (and written
    // as empty lines), so that the files stay small.
    g.QuoteEmptyCells = false;
    g.SetCells(0, 0, "name");
    g.SetCells(1, 0, "value");
    g.SetCells(0, 1, "first");
    g.SetCells(1, Rows - 1, "last");
    struct Format {
        const char* what;
        std::function<void(TExStringGrid&, const std::string&)> save, load;
    } formats[] = {
        {"CSV", [](TExStringGrid& s, const std::string& p) { s.SaveToCSV(p); },
         [](TExStringGrid& l, const std::string& p) { l.LoadFromCSV(p); }},
        {"XML", [](TExStringGrid& s, const std::string& p) { s.SaveToXML(p, "L", "R"); },
         [](TExStringGrid& l, const std::string& p) { l.LoadFromXML(p); }},
        {"workbook", [](TExStringGrid& s, const std::string& p) { s.SaveToXLS(p); },
         [](TExStringGrid& l, const std::string& p) { l.LoadFromXLS(p); }},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.what);
        const std::string path = dir.file(std::string("million.") + f.what);
        f.save(g, path);
        TExStringGrid back;
        Shape(back, 1, 1);
        f.load(back, path);
        EXPECT_EQ(back.RowCount(), Rows);
        EXPECT_EQ(Row(back, 0), (std::vector<std::string>{"name", "value"}));
        EXPECT_EQ(back.Cells(0, 1), "first");
        EXPECT_EQ(back.Cells(1, Rows - 1), "last");
        std::filesystem::remove(path);
    }
}

// A save that the disk refuses (every write failing as on a full disk)
// says why, names the file and keeps the old file as it was, with nothing
// left beside it; the same for every file the grid writes.
TEST(GridSave, ASaveOnAFullDiskGivesTheSystemsReasonAndKeepsTheOldFile)
{
    TempDir dir;
    TExStringGrid g;
    Source(g);
    TIntList widths(0, 0);
    struct Save {
        const char* name;
        std::function<void(const std::string&)> run;
    } saves[] = {
        {"a.csv", [&](const std::string& p) { g.SaveToCSV(p); }},
        {"b.csv", [&](const std::string& p) { g.AppendToCSV(p); }},
        {"c.xml", [&](const std::string& p) { g.SaveToXML(p, "L", "R"); }},
        {"d.xlsx", [&](const std::string& p) { g.SaveToXLS(p); }},
        {"e.docx", [&](const std::string& p) { g.SaveToDOC(p); }},
        {"f.html", [&](const std::string& p) { g.SaveToHTML(p); }},
        {"g.txt", [&](const std::string& p) { g.SaveToFile(p); }},
        {"h.bin", [&](const std::string& p) { g.SaveToBinFile(p); }},
        {"i.fix", [&](const std::string& p) { g.SaveToFixed(p, widths); }},
        {"j.asc", [&](const std::string& p) { g.SaveToASCII(p); }},
        {"k.props", [&](const std::string& p) { g.SaveVisualProps(p); }},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.name);
        const std::string path = dir.file(s.name);
        WriteFile(path, "older");
        SimulateWriteFailure(ENOSPC);
        const std::string message = ThrownMessage([&] { s.run(path); });
        SimulateWriteFailure(0);
        EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_EQ(ReadFile(path), "older");
    }
    EXPECT_EQ(FileNames(dir.path()).size(), std::size(saves));
}

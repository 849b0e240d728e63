// A grid's memory follows the cells it holds, not their columns or the
// grid's width: rows that hold one cell far out (as small grid files make
// them) or one cell in a narrow grid cost about one cell each, through
// loading and through the grid's column and row changes, and rows whose
// cells go give their memory back.

#include "widgets/ExStringGrid.h"

#include "widgets/grid_io/SortSettings.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <fstream>
#include <functional>
#include <string>

namespace {

std::size_t HeldCells(const TExStringGrid& g)
{
    std::size_t n = 0;
    g.ForEachStoredCell(0, INT_MAX, [&](int, int, const TGridCellStore::Cell&) { ++n; });
    return n;
}

// Cells allocated for the cells held: each row's array slots and side-list
// entries, at most about twice the cells (a dense row's array grows by
// doubling), and a little for the header row.
void ExpectFollowsTheCells(const TExStringGrid& g, std::size_t wantHeld, const std::string& what)
{
    const std::size_t held = HeldCells(g);
    EXPECT_GE(held, wantHeld) << what;
    EXPECT_LE(held, wantHeld + 2) << what;
    EXPECT_LE(g.AllocatedCells(), 2 * held + 64) << what;
}

} // namespace

TEST(ExStringGridSparseStore, SmallFilesOfOneCellFarOutPerRowTakeAboutTheirCells)
{
    TempDir dir;
    struct File {
        const char* name;
        bool xml;
        int records;
    };
    // The XML files of 62 KB and 310 KB and the CSV file of 20 MB, each row
    // of them one cell in column 9999.
    for (const File& f : {File{"2000.xml", true, 2000}, File{"10000.xml", true, 10000}, File{"2000.csv", false, 2000}}) {
        const std::string path = dir.file(f.name);
        {
            std::ofstream out(path, std::ios::binary);
            if (f.xml) {
                out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<L>\r\n";
                for (int r = 0; r < f.records; ++r) out << "<R><FIELD9999>x</FIELD9999></R>";
                out << "\r\n</L>\r\n";
            } else {
                const std::string line = std::string(9999, ',') + "x\r\n";
                for (int r = 0; r < f.records; ++r) out << line;
            }
        }
        TExStringGrid g;
        if (f.xml)
            g.LoadFromXML(path);
        else
            g.LoadFromCSV(path);
        ASSERT_GE(g.AllColCount(), 10000) << f.name;
        ASSERT_GE(g.RowCount(), f.records) << f.name;
        int found = 0;
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 9999; c < g.AllColCount(); ++c) found += g.Cells(c, r) == "x";
        EXPECT_EQ(found, f.records) << f.name;
        ExpectFollowsTheCells(g, static_cast<std::size_t>(f.records), f.name);
    }
}

TEST(ExStringGridSparseStore, ColumnAndRowChangesKeepASparseGridSparse)
{
    TExStringGrid g;
    g.SetColCount(10000);
    g.SetRowCount(2001);
    for (int r = 1; r <= 2000; ++r) g.SetCells(9999 - r % 3, r, "x" + std::to_string(r));
    ExpectFollowsTheCells(g, 2000, "written");
    g.InsertCols(5, 3);
    ExpectFollowsTheCells(g, 2000, "InsertCols");
    EXPECT_EQ(g.Cells(10002 - 1 % 3, 1), "x1");
    g.RemoveCols(5, 3);
    g.MoveColumn(9999, 9990);
    g.MoveColumn(9990, 9999);
    g.HideColumn(9998);
    g.InsertRows(1, 10);
    g.RemoveRows(1, 10);
    g.SortSettings().Column = 9999;
    g.QSort();
    g.HideRows(5, 50);
    g.UnHideRowsAll();
    g.UnHideColumn(9998);
    ExpectFollowsTheCells(g, 2000, "after the changes");
    // The cells are all still there, each once.
    std::size_t texts = 0;
    g.ForEachStoredCell(0, INT_MAX, [&](int, int, const TGridCellStore::Cell& cell) { texts += cell.Text[0] == 'x'; });
    EXPECT_EQ(texts, 2000u);
}

// A grid emptied to two cells a row, whichever way (cells emptied one by
// one, columns cleared, or columns removed and the count set back), holds
// about those cells: its rows give back what they held.
TEST(ExStringGridSparseStore, AGridEmptiedToTwoCellsARowHoldsAboutThoseCells)
{
    constexpr int Rows = 50, Cols = 2000;
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> empty;
    } ways[] = {
        {"cells emptied one by one",
         [](TExStringGrid& g) {
             for (int r = 0; r < Rows; ++r)
                 for (int c = 1; c < Cols - 1; ++c) g.SetCells(c, r, "");
         }},
        {"columns cleared", [](TExStringGrid& g) { g.ClearCols(1, Cols - 2); }},
        {"columns removed, the count set back",
         [](TExStringGrid& g) {
             g.RemoveCols(1, Cols - 2);
             g.SetColCount(Cols);
         }},
    };
    for (const auto& way : ways) {
        TExStringGrid g;
        g.SetColCount(Cols);
        g.SetRowCount(Rows);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) g.SetCells(c, r, "x");
        way.empty(g);
        ExpectFollowsTheCells(g, 2 * Rows, way.name);
        EXPECT_EQ(g.Cells(0, Rows - 1), "x") << way.name;
    }
}

// A row of one cell costs about one cell whatever the grid's width: lines
// of one field loaded into a grid of 30 columns take a cell a line.
TEST(ExStringGridSparseStore, ALineOfOneFieldCostsOneCellInANarrowGrid)
{
    constexpr int Lines = 5000;
    TempDir dir;
    const std::string path = dir.file("ones.csv");
    {
        std::ofstream out(path, std::ios::binary);
        for (int r = 0; r < Lines; ++r) out << "1\r\n";
    }
    TExStringGrid g;
    g.SetColCount(30);
    g.LoadFromCSV(path);
    EXPECT_EQ(g.ColCount(), 30);
    EXPECT_EQ(g.RowCount(), Lines);
    EXPECT_EQ(g.Cells(0, Lines - 1), "1");
    ExpectFollowsTheCells(g, Lines, "lines of one field");
}

// A first line that widens the grid field by field (the load raises the
// column count as the fields come) grows its row by doubling, and the row
// gives back the room it did not take: the line's fields cost a cell each,
// and so do the narrower lines after it.
TEST(ExStringGridSparseStore, AFirstLineThatWidensTheGridCostsItsFields)
{
    constexpr int Fields = 5000;
    TempDir dir;
    const std::string path = dir.file("wide.csv");
    {
        std::ofstream out(path, std::ios::binary);
        for (int c = 0; c < Fields; ++c) out << (c > 0 ? "," : "") << "f" << c;
        out << "\r\na,b\r\n";
    }
    TExStringGrid g;
    g.Delimiter = ',';
    g.LoadFromCSV(path);
    ASSERT_EQ(g.ColCount(), Fields);
    ASSERT_EQ(g.RowCount(), 2);
    for (int c : {0, 1, 2, 1023, 1024, 4095, Fields - 1}) EXPECT_EQ(g.Cells(c, 0), "f" + std::to_string(c)) << c;
    EXPECT_EQ(g.Cells(1, 1), "b");
    EXPECT_EQ(g.Cells(2, 1), "");
    EXPECT_EQ(HeldCells(g), std::size_t{Fields + 2});
    EXPECT_LE(g.AllocatedCells(), std::size_t{Fields + 2 + 64});
}

// A load makes each row with room for the fields of the line before it; a
// row of fewer fields gives back the room it did not take: lines of 400,
// 101 and one field in turn cost a cell a field.
TEST(ExStringGridSparseStore, LinesOfDifferentWidthsCostTheirFields)
{
    TempDir dir;
    const std::string path = dir.file("ragged.csv");
    std::size_t fields = 0;
    {
        std::ofstream out(path, std::ios::binary);
        for (int r = 0; r < 60; ++r) {
            const int width = r % 3 == 0 ? 400 : r % 3 == 1 ? 101 : 1;
            for (int c = 0; c < width; ++c) out << (c > 0 ? "," : "") << "v" << c;
            out << "\r\n";
            fields += static_cast<std::size_t>(width);
        }
    }
    TExStringGrid g;
    g.Delimiter = ',';
    g.LoadFromCSV(path);
    ASSERT_EQ(g.RowCount(), 60);
    EXPECT_EQ(g.Cells(399, 57), "v399");
    EXPECT_EQ(g.Cells(100, 58), "v100");
    EXPECT_EQ(g.Cells(1, 58), "v1");
    EXPECT_EQ(g.Cells(1, 59), "");
    EXPECT_EQ(HeldCells(g), fields);
    EXPECT_LE(g.AllocatedCells(), fields + 64);
}

#pragma once
// A load of a file or stream into the grid, gathered outside it: what the
// input gives (the cells' texts, the counts, column widths) is kept aside
// while the input is read, and put into the grid only once all of it was
// read. Only what the load writes is kept aside, so a small file costs
// little over a big grid. The commit grows the counts (set back should
// that fail), then puts the rows in: a row where the grid holds nothing
// goes in whole, which takes no memory; in a row that holds cells the
// load's texts trade places with the grid's, so that the grid keeps its
// objects and the cells the load did not write, and the load's row keeps
// the texts the grid gave up, to give them back should a later row fail.
// Only then are the counts lowered. A load that fails before its end, for
// whatever reason (a damaged input, a limit, memory), leaves the grid as
// it was.
//
// The load also counts the cells the input fills: more than
// GridFileMaxCells are refused ("<What> holds more than N cells: <file>").

#include "widgets/grid_io/GridFiles.h"

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TExStringGrid;
class TGridRowCells;

class TGridLoad {
public:
    // What names the input in refusals ("CSV file"); FileName is empty for
    // a stream.
    TGridLoad(TExStringGrid& Grid, std::string What, std::string FileName);
    ~TGridLoad();
    TGridLoad(const TGridLoad&) = delete;
    TGridLoad& operator=(const TGridLoad&) = delete;

    TExStringGrid& Grid() const { return G; }
    // The counts the grid will have (the grid's own until the load sets
    // them); the fixed columns and rows follow them as the grid's would.
    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    void SetColCount(int Value);
    void SetRowCount(int Value);
    // The fixed columns and rows the grid had go back after the counts
    // changed, where they still fit.
    void KeepFixed() { FKeepFixed = true; }

    // A cell's text as the load leaves it: what the load wrote, else the
    // grid's (as stored).
    const std::string& Text(int ACol, int ARow) const;
    // Whether the load wrote the cell's text (or emptied it).
    bool Written(int ACol, int ARow) const;
    // Writes a cell's text as the grid's raw cell write does (negative
    // indices are ignored).
    void SetText(int ACol, int ARow, std::string_view Value);
    // Writes a cell's text as a load does: OnLoadCell first.
    void SetLoadText(int ACol, int ARow, std::string_view Value);
    // Empties the texts of columns ACol1 .. ACol2 of rows ARow1 .. ARow2
    // (objects stay; cells written after it keep their text).
    void ClearTexts(int ACol1, int ARow1, int ACol2, int ARow2);
    // A column's width, set when the column lies within the column count.
    void SetColWidth(int ACol, int Width);

    // Puts it all into the grid and repaints it.
    void Commit();

    // Cells the load holds aside (its rows' TGridRowCells::Allocated).
    std::size_t Allocated() const;

    // For tests: the Step-th step of the loads from now on (a cell
    // written, a row made, a stage of a commit) fails as a lack of memory
    // does (std::bad_alloc); 0 lets every step pass.
    static void FailAtStep(long long Step);
    // A step of a load (also of the loads that keep their own journal).
    static void CountStep();

private:
    TGridRowCells& RowOf(int ARow);
    // The load goes on writing row Next (-1: none): a row it made gives
    // back the room it did not take, and a new row is made with room for
    // the columns the row made before it took.
    void LeaveRow(int Next);
    bool Cleared(int ACol, int ARow) const;
    // Every cell of a load's row holds the mark (for a trade).
    void MarkEvery(TGridRowCells& Row);
    // The grid's texts in the emptied areas become cells written empty.
    void StageClearedTexts();
    [[noreturn]] void TooManyCells() const;

    TExStringGrid& G;
    std::string FWhat, FFileName;
    int FColCount, FRowCount;
    bool FKeepFixed = false;
    // The rows the load wrote, by row: the cells it wrote, each a cell of
    // the row (one written empty holds a mark as its object, so that it
    // stays a cell of the row), and whether a row holds such a mark.
    std::vector<std::unique_ptr<TGridRowCells>> FRows;
    std::vector<bool> FMarked;
    // The row written last, whether the load made it as it came to it, and
    // the columns the row made before it took.
    int FRow = -1, FWidth = 0;
    bool FMadeRow = false;
    struct TArea {
        int Col1, Row1, Col2, Row2;
    };
    std::vector<TArea> FCleared;
    std::vector<std::pair<int, int>> FWidths;
    long long FCells = 0;
    std::string FText;
};

// Runs a load: a lack of memory becomes EExGridError "Not enough memory to
// load <file>" (or "... the stream"), so that it reaches the user as the
// load's other failures do. A load run inside another (a file read through
// the stream's load) leaves that to the outer one, which names the file.
template <class F> void GuardedLoad(const std::string& FileName, F&& Load);

// --- inline implementation ---------------------------------------------------------------------

[[noreturn]] void NoMemoryForLoad(const std::string& FileName);
int& GuardedLoadDepth();

template <class F> void GuardedLoad(const std::string& FileName, F&& Load)
{
    struct TDepth {
        TDepth() { ++GuardedLoadDepth(); }
        ~TDepth() { --GuardedLoadDepth(); }
    } depth;
    try {
        Load();
    } catch (const std::bad_alloc&) {
        if (GuardedLoadDepth() > 1) throw;
        NoMemoryForLoad(FileName);
    }
}

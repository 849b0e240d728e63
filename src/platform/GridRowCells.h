#pragma once
// The cells of one row of a string grid: a text and an object per column.
//
// A dense row's cells are one array indexed by column (a read is one index
// step). The array reaches a column only while at least half of it is in
// use: a cell further out goes to a small ordered side list instead, so
// that a row's memory follows the cells it holds, not their columns or the
// grid's width (one cell in column 9999 costs one entry, not 10 000 slots;
// a row of one cell costs one slot in a grid of any width). Once the side
// list's cells would make a dense enough array with the others, they move
// into it. The array grows by doubling, up to the grid's column count.
// A cell that becomes empty (no text, no object) counts as not stored; a
// row left holding fewer than a quarter of the cells it has allocated (as
// cells are emptied or columns removed) is laid out anew for the cells it
// holds. The gap between a half and a quarter keeps a row from moving back
// and forth as one cell is written and emptied again.
//
// The grid's cell store keeps each row that holds a cell as one of these,
// and hands a row out whole and takes it back (a hidden row is kept outside
// the store while it is hidden): moving a row moves one pointer, its texts
// are never copied. The objects are not owned: destroying a row frees its
// texts only.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TObject;

class TGridRowCells {
public:
    struct Cell {
        std::string Text;
        TObject* Object = nullptr;
        bool Empty() const { return Text.empty() && !Object; }
    };

    TGridRowCells() = default;
    TGridRowCells(const TGridRowCells&) = delete;
    TGridRowCells& operator=(const TGridRowCells&) = delete;

    // nullptr for a cell not stored (also for negative indices).
    const Cell* Find(int c) const
    {
        ++lookups_;
        if (c < 0) return nullptr;
        if (size_t(c) < Cells.size()) return &Cells[size_t(c)];
        return Far ? FindFar(c) : nullptr;
    }
    const std::string& Text(int c) const
    {
        const Cell* cell = Find(c);
        return cell ? cell->Text : EmptyText();
    }
    TObject* Object(int c) const
    {
        const Cell* cell = Find(c);
        return cell ? cell->Object : nullptr;
    }
    // Writes (negative indices are ignored). Cols is the grid's column
    // count: the most the array takes as it grows. SetText answers whether
    // the text changed.
    bool SetText(int c, std::string_view v, int Cols = 0);
    void SetObject(int c, TObject* v, int Cols = 0);
    // Cells not empty; a row without any is not worth keeping.
    int Used() const { return used_; }
    // One past the last column stored (0 for an empty row).
    int Width() const;
    // Every stored cell in column order.
    void ForEach(const std::function<void(int c, const Cell& cell)>& f) const;

    // Column changes of the row: the cells from c on move right by n; the
    // cells c .. c + n - 1 go (their objects to freeObject) and those right
    // of them move left by n; the cell at From goes to To, those between
    // shift by one; two cells change places. Negative indices: nothing.
    void InsertCells(int c, int n);
    void RemoveCells(int c, int n, const std::function<void(TObject*)>& freeObject);
    // The same within the columns below end (the grid's columns; the cells
    // from end on are kept beyond a lowered column count): inserting, the
    // cells c .. end - 1 move right by n and the kept cells they land on
    // (end .. end + n - 1) go, columns c .. c + n - 1 are left empty;
    // removing (n at most end - c), the cells c .. c + n - 1 go and those
    // up to end - 1 move left by n. Kept cells further out stay where they
    // are. The objects of cells that go are handed to freeObject.
    void InsertCellsWithin(int c, int n, int end, const std::function<void(TObject*)>& freeObject);
    void RemoveCellsWithin(int c, int n, int end, const std::function<void(TObject*)>& freeObject);
    void MoveCell(int From, int To);
    void SwapCells(int a, int b);
    // Empties the texts of columns c1 .. c2 (objects stay).
    void ClearTexts(int c1, int c2);

    // Cells allocated: the array's slots (used or not) and the side list's
    // entries.
    size_t Allocated() const;
    // Room in the array for the columns below Width at once, while the row
    // holds nothing (rows written one after another are made like the one
    // before them); what the row does not take goes again with
    // GiveBackRoom.
    void Reserve(int Width);
    // Tidy, and an array with room past its last column is laid out anew
    // for the cells the row holds.
    void GiveBackRoom();

    // Trades texts with With: each cell With holds and this row's cell at
    // its column exchange their texts (this row's cell is made where
    // missing); the objects stay where they are. Every cell of With must
    // hold an object (a mark of the caller's), so that With's cells stay
    // stored whatever text they take. Trading again with the same row
    // undoes a trade and takes no memory: cells of this row left empty
    // keep their place until Tidy. Should a cell's place not be made (no
    // memory), the texts traded so far are traded back before the
    // exception leaves.
    void TradeTexts(TGridRowCells& With, int Cols);
    // After trades: the empty cells of the side list go, and a row mostly
    // empty is laid out anew.
    void Tidy();
    // Columns the array covers (0 .. ArrayWidth() - 1, read in one index
    // step); the row's cells beyond are in its side list.
    int ArrayWidth() const { return int(Cells.size()); }

    // The text of every cell not stored.
    static const std::string& EmptyText();

    // Cells looked up so far on the calling thread, in every row of every
    // grid together: each Find of a row (a grid's read or write of a cell
    // by its column) and a grid's look-up in a row it does not hold, and
    // each cell ForEach hands out. Whichever way a walk reads a grid's
    // cells, it costs at least this many steps, so the count bounds what
    // the walk cost. Each thread counts its own, so counting never races.
    static long long Lookups() { return lookups_; }

private:
    friend class TGridCellStore;
    const Cell* FindFar(int c) const;
    // The stored cell at c (nullptr when none).
    Cell* FindCell(int c);
    // The cell at c, made where missing: in the array when it stays dense
    // enough (Cols, the grid's column count, bounds how far the array grows
    // at once), else in the side list.
    Cell& MakeIn(int c, int Cols);
    // The array made `width` slots long; the side list's cells it then
    // covers move into it.
    void Widen(size_t width, int Cols);
    // Empties the array's cells from .. to - 1 (their objects to
    // freeObject, when given).
    void DropArrayCells(size_t from, size_t to, const std::function<void(TObject*)>& freeObject);
    // After the cell at c changed: the count of cells in use, a cell of the
    // side list that became empty leaves it, the side list's cells join
    // the array once the row would be dense enough with them, and a row
    // left mostly empty is laid out anew.
    void Account(int c, bool wasEmpty, bool nowEmpty);
    // The row laid out anew for the given cells (column order, each column
    // once; the cells are moved from where they point): the array as far
    // as it is dense enough, the rest in the side list. The memory is
    // taken before any cell moves, so the row stays as it was should that
    // fail.
    void Layout(std::vector<std::pair<int, Cell*>>& cells);
    // MoveCell for a span reaching past the array while the side list holds
    // cells: only the cells held in the span move.
    void MoveCellPastArray(int From, int To);
    // Every stored cell to the column To gives it (-1: the cell goes).
    void Remap(const std::function<int(int c)>& To);
    // Lays the row out anew for the cells it holds (as it was, when the
    // memory for that is missing).
    void Refit();
    // Lays the row out anew when it holds fewer than a quarter of the
    // cells it has allocated.
    void FitIfSparse();

    static inline thread_local long long lookups_ = 0;
    std::vector<Cell> Cells;
    // Cells at columns past Cells, written far out; null when none.
    std::unique_ptr<std::map<int, Cell>> Far;
    int used_ = 0;
};

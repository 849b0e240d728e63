#pragma once
// The cells of one row of a string grid: a text and an object per column.
//
// The cells are one array indexed by column; a cell written far beyond both
// the grid's column count and what the array holds (a stray index) goes to
// a small ordered side list instead, so that it cannot make the array huge.
// A cell that becomes empty (no text, no object) counts as not stored.
//
// The grid's cell store keeps each row that holds a cell as one of these,
// and hands a row out whole and takes it back (a hidden row is kept outside
// the store while it is hidden): moving a row moves one pointer, its texts
// are never copied. The objects are not owned: destroying a row frees its
// texts only.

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
    // count: how far the array may grow at once. SetText answers whether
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
    void MoveCell(int From, int To);
    void SwapCells(int a, int b);
    // Empties the texts of columns c1 .. c2 (objects stay).
    void ClearTexts(int c1, int c2);

    // The text of every cell not stored.
    static const std::string& EmptyText();

private:
    friend class TGridCellStore;
    const Cell* FindFar(int c) const;
    // The cell at c, made where missing.
    Cell& MakeIn(int c, int Cols);
    // After the cell at c changed: the count of cells in use, and a cell of
    // the side list that became empty leaves it.
    void Account(int c, bool wasEmpty, bool nowEmpty);
    // Takes every stored cell out (column order) and puts them back (those
    // at a negative column are dropped).
    std::vector<std::pair<int, Cell>> TakeAll();
    void PutAll(std::vector<std::pair<int, Cell>>&& cells);
    // Every stored cell to the column To gives it (-1: the cell goes).
    void Remap(const std::function<int(int c)>& To);

    std::vector<Cell> Cells;
    // Cells at columns past Cells, written far out; null when none.
    std::unique_ptr<std::map<int, Cell>> Far;
    int used_ = 0;
};

#pragma once
// The table the grid's save benchmarks write: 10 columns of short texts and
// numbers, every tenth row one text with the characters XML escapes (the
// same cells as anchors/xlsxwriter_save.py makes), and the check that a
// file written of it reads back to the same cells.

#include "widgets/ExStringGrid.h"

#include <functional>
#include <string>

constexpr int SaveTableCols = 10;

inline std::string SaveTableCell(int r, int c)
{
    if (c == 3 && r % 10 == 0) return "a & b <" + std::to_string(r) + ">";
    if (c % 2) return std::to_string(r * 10 + c);
    return "r" + std::to_string(r) + "c" + std::to_string(c);
}

inline void FillSaveTable(TExStringGrid& g, int rows)
{
    g.SetColCount(SaveTableCols);
    g.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < SaveTableCols; ++c) g.SetCells(c, r, SaveTableCell(r, c));
}

// Every cell of a grid Load filled from a file equals the grid's.
inline bool ReadsBackTheSame(TExStringGrid& g, const std::function<void(TExStringGrid&)>& Load)
{
    TExStringGrid back;
    Load(back);
    if (back.RowCount() != g.RowCount() || back.ColCount() != g.ColCount()) return false;
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            if (back.Cells(c, r) != g.Cells(c, r)) return false;
    return true;
}

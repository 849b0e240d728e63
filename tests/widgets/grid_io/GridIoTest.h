#pragma once
// Helpers of the grid file tests: a grid without fixed cells and a row's
// texts, the bytes of a memory stream, bytes in hexadecimal, a grid whose
// save stops at a row, the files of a folder, and the grids of the saves
// that write the cells a grid holds.

#include "widgets/ExStringGrid.h"

#include "platform/services/Streams.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

// A grid of cols x rows cells without fixed cells.
inline void Shape(TExStringGrid& g, int cols, int rows)
{
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    g.SetColCount(cols);
    g.SetRowCount(rows);
}

// The texts of a row, every column.
inline std::vector<std::string> Row(TExStringGrid& g, int row)
{
    std::vector<std::string> r;
    for (int c = 0; c < g.ColCount(); ++c) r.push_back(g.Cells(c, row));
    return r;
}

inline std::string Bytes(const TMemoryStream& s) { return std::string(s.Bytes().begin(), s.Bytes().end()); }

// The bytes as upper-case hexadecimal pairs separated by spaces ("54 50 46 30").
inline std::string Hex(const std::string& s)
{
    static const char* d = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : s) {
        if (!h.empty()) h += ' ';
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

// The bytes as lower-case hexadecimal digits without separators, as
// Python's bytes.hex() writes them ("efbbbf").
inline std::string LowerHex(const std::string& s)
{
    static const char* digits = "0123456789abcdef";
    std::string r;
    for (unsigned char c : s) {
        r += digits[c >> 4];
        r += digits[c & 15];
    }
    return r;
}

// A grid whose export notification of one row raises EExGridError
// "stopped at row <row>": an error in the middle of a save.
struct TStopsAtRow : TExStringGrid {
    explicit TStopsAtRow(int Row) : StopRow(Row) {}
    void ExportNotification(int State, int Row) override
    {
        if (State == 5 && Row == StopRow) throw EExGridError("stopped at row " + std::to_string(Row));
    }
    int StopRow;
};

// The names of the files in a folder, sorted, but the one named Except.
inline std::vector<std::string> FileNames(const std::string& Folder, const std::string& Except = std::string())
{
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(Folder))
        if (e.path().filename() != Except) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

// --- grids that hold few cells in many columns ----------------------------------------------------

// A grid of 48 columns and 10 rows with a text in about every fifth cell
// (some with characters the file formats escape).
inline void FillScattered(TExStringGrid& g)
{
    Shape(g, 48, 10);
    std::mt19937 rnd(5);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 48; ++c)
            if (rnd() % 5 == 0) g.SetCells(c, r, "r" + std::to_string(r) + (c % 3 ? "c" : "&") + std::to_string(c));
}

// What a save of the cells a grid holds must write as a walk over every
// column does: hidden columns with and without SaveHiddenCells, hidden
// rows, merged areas, check boxes and other objects without a text, cells
// kept beyond a lowered column count, a saved area that leaves out the
// fixed cells (each applied to FillScattered's grid).
struct THeldSaveCase {
    const char* What;
    std::function<void(TExStringGrid&)> Set;
};

inline std::vector<THeldSaveCase> HeldSaveCases()
{
    return {
        {"plain", [](TExStringGrid&) {}},
        {"hidden columns", [](TExStringGrid& g) { g.HideColumns(3, 5); }},
        {"hidden columns saved",
         [](TExStringGrid& g) {
             g.HideColumns(3, 5);
             g.HideColumn(40);
             g.SaveHiddenCells = true;
         }},
        {"hidden rows", [](TExStringGrid& g) { g.HideRows(2, 4); }},
        {"merged areas",
         [](TExStringGrid& g) {
             g.MergeCells(2, 1, 3, 2);
             g.MergeCells(38, 6, 2, 3);
         }},
        {"check boxes",
         [](TExStringGrid& g) {
             g.AddCheckBox(7, 3, true, false);
             g.AddCheckBox(33, 5, false, false);
         }},
        {"cells beyond the columns", [](TExStringGrid& g) { g.SetColCount(30); }},
        {"without the fixed cells",
         [](TExStringGrid& g) {
             g.SaveFixedCells = false;
             g.SetFixedCols(2);
             g.SetFixedRows(1);
         }},
        {"cells holding an object only", [](TExStringGrid& g) { g.GetCellProperties(11, 4); }},
    };
}

// A grid that counts the cells whose type it was asked: a save asks the
// type of each cell it visits that has no text (a check box writes its
// state).
class TTypeCountingGrid : public TExStringGrid {
public:
    TCellType GetCellType(int ACol, int ARow) override
    {
        ++Asked;
        return TExStringGrid::GetCellType(ACol, ARow);
    }
    long long Asked = 0;
};

// Rows of Cols columns holding 4 cells each (columns 0 and 1, one far out,
// the last) and a check box without a text at (5, 7).
inline void FillWideSparse(TExStringGrid& g, int Cols, int Rows)
{
    Shape(g, Cols, Rows);
    for (int r = 0; r < Rows; ++r) {
        g.SetCells(0, r, "k" + std::to_string(r));
        g.SetCells(1, r, "v");
        g.SetCells(2 + (r * 7919) % (Cols - 3), r, "far");
        g.SetCells(Cols - 1, r, "last");
    }
    g.AddCheckBox(5, 7, true, false);
}

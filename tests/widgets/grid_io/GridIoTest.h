#pragma once
// Helpers of the grid file tests: a grid without fixed cells and a row's
// texts, the bytes of a memory stream, bytes in hexadecimal, a grid whose
// save stops at a row, the files of a folder.

#include "widgets/ExStringGrid.h"

#include "platform/services/Streams.h"

#include <algorithm>
#include <filesystem>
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

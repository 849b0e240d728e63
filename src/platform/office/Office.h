#pragma once
// Exchange with spreadsheet, word-processor and database files, read and
// written as files (no office program is driven): .xlsx workbooks read and
// written, .xls workbooks read, .docx documents written, Access databases
// (.mdb, .accdb) read. Every failure raises EOfficeError naming the file
// (and, for a damaged package, the part).

#include "platform/services/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class EOfficeError : public Exception {
public:
    using Exception::Exception;
};

// The column letters of a 1-based column number (1 "A", 26 "Z", 27 "AA",
// 703 "AAA", 16384 "XFD"); "" below 1.
std::string SpreadsheetColumnLetters(int Column);
// The column number of letters (either case); -1 when they are not letters
// or name a column past 16384.
int SpreadsheetColumnNumber(const std::string& Letters);

// --- spreadsheets -------------------------------------------------------------------

// A sheet as read: its used range (1-based, Empty() when the sheet holds
// nothing) and its cells with a value inside it, in the order read (by
// rows). A cell's value is its text (numbers as the shortest text giving
// them back to 15 digits, dates as "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" or
// "hh:mm:ss", booleans as "TRUE" and "FALSE"). The cells are kept compact
// (all texts in one block, a text shared by many cells once), since a
// sheet may hold millions of them.
class TSheetData {
public:
    int FirstRow = 1, FirstCol = 1, LastRow = 0, LastCol = 0;
    bool Empty() const { return LastRow < FirstRow || LastCol < FirstCol; }
    int RowCount() const { return Empty() ? 0 : LastRow - FirstRow + 1; }
    int ColCount() const { return Empty() ? 0 : LastCol - FirstCol + 1; }

    struct TCell {
        int Row = 0;
        int Col = 0;
        std::string_view Text;  // valid while the sheet data lives
    };
    std::size_t CellCount() const { return FCells.size(); }
    TCell Cell(std::size_t Index) const
    {
        const TEntry& e = FCells[Index];
        return {e.Row, e.Col, std::string_view(FTexts).substr(e.Offset, e.Length)};
    }
    // Adds a cell (a reader's step).
    void AddCell(int Row, int Col, std::string_view Text)
    {
        FCells.push_back({Row, Col, static_cast<std::uint32_t>(FTexts.size()), static_cast<std::uint32_t>(Text.size())});
        FTexts.append(Text);
    }

    // What the readers build the data with: a cell's text is Length bytes
    // from Offset of the block of texts (a reader may point several cells
    // at one text, or fill in a cell's text after the cell).
    struct TEntry {
        int Row, Col;
        std::uint32_t Offset, Length;
    };
    std::vector<TEntry>& Entries() { return FCells; }
    std::string& Texts() { return FTexts; }

private:
    std::vector<TEntry> FCells;
    std::string FTexts;
};

// The largest used range a read accepts (rows, columns and rows x
// columns) and the most text its cells may hold together (at most 1 GiB):
// a sheet past them is refused as soon as that shows, before the rest of
// it is read.
struct TSheetLimits {
    int MaxRows = 1048576;
    int MaxCols = 16384;
    long long MaxCells = 16777216;
    std::size_t MaxTextBytes = std::size_t(256) << 20;
};

// The names of the worksheets, in the workbook's order (.xlsx or .xls, told
// apart by the file's first bytes). Something else than a regular file in
// the file's place (a folder, a pipe, a device) is refused naming what it
// is, unread.
std::vector<std::string> SpreadsheetSheetNames(const std::string& FileName);
// The named sheet (the last of that name), or the first sheet when SheetName
// is empty. Found false (and nothing read) when no sheet has that name.
TSheetData ReadSpreadsheet(const std::string& FileName, const std::string& SheetName, const TSheetLimits& Limits,
                           bool& Found);

// A cell of a row written: its column in the block (from 0) and its text.
struct TSheetCell {
    int Col = 0;
    std::string Text;
};

// What a write puts into a workbook: a block of RowCount rows and ColCount
// columns of texts from column A of StartRow (1-based), written as text
// cells (an empty text leaves its cell empty).
struct TSheetWrite {
    // The sheet written: the one of that name (the last), added when the
    // workbook has none; empty: the first sheet.
    std::string SheetName;
    // A new workbook replaces the file; else the file's workbook is
    // opened when it exists.
    bool NewWorkbook = false;
    int StartRow = 1;
    int RowCount = 0, ColCount = 0;
    // Gives the cells of row Row of the block (from 0) that have a text in
    // Cells, which is empty when it is called, in ascending column order;
    // a row's cost is then the cells it gives, not the block's width. A
    // cell outside the block or with an empty text is left out, of a column
    // given twice only the last one counts, and cells out of order are put
    // in order first. Called for each row in order while the file is
    // written, so the block is never held whole (again from row 0 when a
    // sheet proves larger than 4 GiB and is written in the ZIP64 form).
    std::function<void(int Row, std::vector<TSheetCell>& Cells)> Cells;
};

// Writes the rows into the .xlsx file: the sheet written is replaced or
// added and every other part of an existing workbook is copied unchanged.
// The file is replaced only when all is written (it keeps its mode; a
// read-only one is not replaced). A legacy .xls name is refused unwritten.
void WriteSpreadsheet(const std::string& FileName, const TSheetWrite& Write);
// The cells the sheet writer has examined so far on the calling thread as
// it built its rows, all writes together: what building the rows cost.
long long SheetCellsExamined();

// --- word-processor documents -----------------------------------------------------

enum class TDocAlign { Left, Center, Right };

struct TDocCell {
    std::string Text;
    TDocAlign Align = TDocAlign::Left;
};

// Where a table goes into a .docx document.
struct TDocTableWrite {
    // True: into the file's document, which must exist, at the bookmark
    // (or at its end when the bookmark is empty or not in it). False: at the
    // start of the file's document, or of a new one when NewDocument is on
    // or the file does not exist.
    bool Append = false;
    std::string Bookmark;
    bool NewDocument = false;
    std::vector<std::vector<TDocCell>> Rows;
};

// Writes the table into the .docx file, every other part of an existing
// document copied unchanged; replaced only when all is written. A legacy
// .doc name is refused unwritten.
void WriteDocumentTable(const std::string& FileName, const TDocTableWrite& Write);

// --- databases ---------------------------------------------------------------------

// The result of a query: the field names and the records, a field without
// a value giving an empty text. Dates as "yyyy-mm-dd hh:mm:ss".
struct TQueryResult {
    std::vector<std::string> Fields;
    std::vector<std::vector<std::string>> Records;
};

// Runs a SELECT on an Access database file (read only); at most MaxRecords
// records, MaxCells values (records x fields) and MaxTextBytes of text
// together are taken (more raise EOfficeError, as soon as that shows).
TQueryResult QueryDatabase(const std::string& FileName, const std::string& SQL, int MaxRecords, long long MaxCells,
                           std::size_t MaxTextBytes);
// A table name as a quoted identifier ("[name]"); EOfficeError for a name
// that cannot be quoted (empty, or holding "]", ";" or a control character).
std::string QuoteTableName(const std::string& Table);

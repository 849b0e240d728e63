#pragma once
// Exchange with spreadsheet, word-processor and database files, read and
// written as files (no office program is driven): .xlsx workbooks read and
// written, .xls workbooks read, .docx documents written, Access databases
// (.mdb, .accdb) read. Every failure raises EOfficeError naming the file
// (and, for a damaged package, the part).

#include "platform/services/SysUtils.h"

#include <cstddef>
#include <string>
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

// One cell of a sheet with a value: 1-based row and column, its value as
// text (numbers as the shortest text giving them back to 15 digits, dates
// as "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" or "hh:mm:ss", booleans as "TRUE"
// and "FALSE").
struct TSheetCell {
    int Row = 0;
    int Col = 0;
    std::string Text;
};

// A sheet as read: its used range (1-based, Empty() when the sheet holds
// nothing) and its cells inside it, by rows.
struct TSheetData {
    int FirstRow = 1, FirstCol = 1, LastRow = 0, LastCol = 0;
    std::vector<TSheetCell> Cells;
    bool Empty() const { return LastRow < FirstRow || LastCol < FirstCol; }
    int RowCount() const { return Empty() ? 0 : LastRow - FirstRow + 1; }
    int ColCount() const { return Empty() ? 0 : LastCol - FirstCol + 1; }
};

// The largest used range a read accepts (rows, columns and rows x
// columns) and the most text its cells may hold together: a sheet past
// them is refused as soon as that shows, before the rest of it is read.
struct TSheetLimits {
    int MaxRows = 1000000;
    int MaxCols = 10000;
    long long MaxCells = 10000000;
    std::size_t MaxTextBytes = std::size_t(256) << 20;
};

// The names of the worksheets, in the workbook's order (.xlsx or .xls, told
// apart by the file's first bytes).
std::vector<std::string> SpreadsheetSheetNames(const std::string& FileName);
// The named sheet (the last of that name), or the first sheet when SheetName
// is empty. Found false (and nothing read) when no sheet has that name.
TSheetData ReadSpreadsheet(const std::string& FileName, const std::string& SheetName, const TSheetLimits& Limits,
                           bool& Found);

// What a write puts into a workbook: rows of texts from column A of
// StartRow (1-based), written as text cells.
struct TSheetWrite {
    // The sheet written: the one of that name (the last), added when the
    // workbook has none; empty: the first sheet.
    std::string SheetName;
    // A new workbook replaces the file; else the file's workbook is
    // opened when it exists.
    bool NewWorkbook = false;
    int StartRow = 1;
    std::vector<std::vector<std::string>> Rows;
};

// Writes the rows into the .xlsx file: the sheet written is replaced or
// added and every other part of an existing workbook is copied unchanged.
// The file is replaced only when all is written (it keeps its mode; a
// read-only one is not replaced). A legacy .xls name is refused unwritten.
void WriteSpreadsheet(const std::string& FileName, const TSheetWrite& Write);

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
// records are taken (more raise EOfficeError).
TQueryResult QueryDatabase(const std::string& FileName, const std::string& SQL, int MaxRecords);
// A table name as a quoted identifier ("[name]"); EOfficeError for a name
// that cannot be quoted (empty, or holding "]", ";" or a control character).
std::string QuoteTableName(const std::string& Table);

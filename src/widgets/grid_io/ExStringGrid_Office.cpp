// TExStringGrid: spreadsheet, word-processor and database files (.xlsx and
// .xls workbooks, .docx documents, Access databases) through the platform's
// office layer.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_io/GridLoad.h"

#include "widgets/GridUtil.h"

#include "platform/Input.h"
#include "platform/office/Office.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The hourglass while an exchange runs, the cursor before it afterwards
// (also after an error).
class THourGlass {
public:
    THourGlass() : FOld(ScreenCursor()) { SetScreenCursor(crHourGlass); }
    ~THourGlass() { SetScreenCursor(FOld); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    TCursor FOld;
};

// Runs an office-layer call, its failure raised as the grid's error.
template <typename F>
auto Office(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const EOfficeError& e) {
        throw EExGridError(e.Message());
    }
}

void ImportXLS(TExStringGrid& G, const std::string& FileName, const std::string& SheetName)
{
    THourGlass hourGlass;
    const int fixedCols = G.FixedCols(), fixedRows = G.FixedRows();
    const int originCol = G.SaveFixedCells || G.SaveFixedCols ? 0 : fixedCols;
    const int originRow = G.SaveFixedCells || G.SaveFixedRows ? 0 : fixedRows;
    TSheetLimits limits;
    limits.MaxRows = GridFileMaxRows - originRow;
    limits.MaxCols = GridFileMaxCols - originCol;
    limits.MaxCells = GridFileMaxCells;
    limits.MaxTextBytes = GridFileMaxTextBytes;
    bool found = false;
    const TSheetData sheet = Office([&] { return ReadSpreadsheet(FileName, SheetName, limits, found); });
    if (!found) throw EExGridError("Worksheet " + SheetName + " not found: " + FileName);

    // The cells are gathered aside and go into the grid once all are read.
    TGridLoad load(G, "Workbook", FileName);
    const int cols = originCol + sheet.ColCount(), rows = originRow + sheet.RowCount();
    load.SetColCount(cols);
    load.SetRowCount(rows);
    load.KeepFixed();

    // Every cell of the used range is written: the range is emptied at
    // once, then the cells with a value are written.
    load.ClearTexts(originCol, originRow, cols - 1, rows - 1);
    for (std::size_t i = 0; i < sheet.CellCount(); ++i) {
        const TSheetData::TCell cell = sheet.Cell(i);
        load.SetLoadText(originCol + cell.Col - sheet.FirstCol, originRow + cell.Row - sheet.FirstRow,
                         cell.Text.find('\n') == std::string_view::npos ? std::string(cell.Text) : LFToCRLF(cell.Text));
    }
    load.Commit();
    GridCellsLoaded(G);
}

// The saved area's texts, line breaks' CRs removed, handed to the office
// layer row by row as it writes the sheet, with the export notifications
// and the progress of the other exports.
void ExportXLS(TExStringGrid& G, const std::string& FileName, const std::string& SheetName, bool CreateNewSheet)
{
    THourGlass hourGlass;
    TSheetWrite w;
    w.SheetName = SheetName;
    w.NewWorkbook = SheetName.empty() && CreateNewSheet;
    const int firstCol = G.SaveStartCol(), lastCol = G.SaveEndCol() + SaveHiddenColCount(G);
    const int firstRow = G.SaveStartRow();
    w.RowCount = std::max(0, G.SaveEndRow() - firstRow + 1);
    w.ColCount = std::max(0, lastCol - firstCol + 1);
    TFileProgress progress(G);
    // A sheet holds only the cells with a value: a row's are found from the
    // cells it holds unless a cell holding nothing may save a text, and
    // only those with a text are handed on.
    TSavedColumns saved(G, firstCol, lastCol, [&G](int c) { return SavedTextCol(G, c); }, EmptyCellsSaveNothing(G));
    w.Cells = [&](int Row, std::vector<TSheetCell>& Cells) {
        const int r = firstRow + Row;
        G.ExportNotification(5, r);
        saved.ForEach(r, [&](int c) {
            std::string text = RemoveCR(G.GetSaveCell(SavedTextCol(G, c), r));
            if (!text.empty()) Cells.push_back({c - firstCol, std::move(text)});
        });
        progress.Report(r, G.RowCount() - 1);
        if (Row == w.RowCount - 1) G.ExportNotification(2, -1);
    };
    G.ExportNotification(0, firstRow);
    if (w.RowCount == 0) G.ExportNotification(2, -1);
    Office([&] { WriteSpreadsheet(FileName, w); });
}

void ExportDOC(TExStringGrid& G, const std::string& FileName, const std::string& Bookmark, bool Append,
               bool CreateNewDocument)
{
    THourGlass hourGlass;
    TDocTableWrite w;
    w.Append = Append;
    w.Bookmark = Bookmark;
    w.NewDocument = CreateNewDocument;
    // The whole grid, fixed cells too.
    TFileProgress progress(G);
    G.ExportNotification(0, 0);
    for (int r = 0; r < G.RowCount(); ++r) {
        G.ExportNotification(5, r);
        std::vector<TDocCell>& row = w.Rows.emplace_back();
        for (int c = 0; c < G.ColCount(); ++c) {
            const int real = G.MapRealCol(c);
            const TAlignment a = G.GetCellAlignment(real, r).first;
            row.push_back({G.GetSaveCell(real, r), a == TAlignment::taRightJustify ? TDocAlign::Right
                                                   : a == TAlignment::taCenter    ? TDocAlign::Center
                                                                                  : TDocAlign::Left});
        }
        progress.Report(r, G.RowCount() - 1);
    }
    G.ExportNotification(2, -1);
    Office([&] { WriteDocumentTable(FileName, w); });
}

} // namespace

std::unique_ptr<TStringList> TExStringGrid::GetXLSSheets(const std::string& FileName)
{
    THourGlass hourGlass;
    auto list = std::make_unique<TStringList>();
    for (const std::string& name : Office([&] { return SpreadsheetSheetNames(FileName); })) list->Add(name);
    return list;
}

void TExStringGrid::LoadFromXLS(const std::string& FileName)
{
    GuardedLoad(FileName, [&] { ImportXLS(*this, FileName, std::string()); });
}

void TExStringGrid::LoadFromXLSSheet(const std::string& FileName, const std::string& SheetName)
{
    GuardedLoad(FileName, [&] { ImportXLS(*this, FileName, SheetName); });
}

void TExStringGrid::SaveToXLS(const std::string& FileName, bool CreateNewSheet)
{
    ExportXLS(*this, FileName, std::string(), CreateNewSheet);
}

void TExStringGrid::SaveToXLSSheet(const std::string& FileName, const std::string& SheetName)
{
    ExportXLS(*this, FileName, SheetName, false);
}

void TExStringGrid::SaveToDOC(const std::string& FileName, bool CreateNewDocument)
{
    ExportDOC(*this, FileName, std::string(), false, CreateNewDocument);
}

void TExStringGrid::AppendToDoc(const std::string& FileName, const std::string& Bookmark)
{
    ExportDOC(*this, FileName, Bookmark, true, false);
}

void TExStringGrid::LoadFromMDBTable(const std::string& FileName, const std::string& Table)
{
    std::string name;
    try {
        name = QuoteTableName(Table);
    } catch (const EOfficeError& e) {
        throw EExGridError(e.Message() + ": " + FileName);
    }
    LoadFromMDBSQL(FileName, "SELECT * FROM " + name);
}

void TExStringGrid::LoadFromMDBSQL(const std::string& FileName, const std::string& SQL)
{
    GuardedLoad(FileName, [&] {
        THourGlass hourGlass;
        const int fixedCols = FixedCols(), fixedRows = FixedRows();
        const TQueryResult result = Office([&] {
            return QueryDatabase(FileName, SQL, GridFileMaxRows - fixedRows, GridFileMaxCells, GridFileMaxTextBytes);
        });
        const int fields = static_cast<int>(result.Fields.size());
        if (fields + fixedCols > GridFileMaxCols)
            throw EExGridError("The query gives more than " + IntToStr(GridFileMaxCols - fixedCols) + " fields: " + FileName);
        // The cells are gathered aside and go into the grid once all are
        // read.
        TGridLoad load(*this, "The query", FileName);
        load.SetColCount(std::max(fields, 1) + fixedCols);
        // The field names go where the grid's cell write puts them (the
        // base cell of a merged area).
        if (fixedRows > 0)
            for (int i = 0; i < fields; ++i) {
                const TPoint b = BaseCell(i + fixedCols, fixedRows - 1);
                load.SetText(b.X, b.Y, result.Fields[static_cast<std::size_t>(i)]);
            }
        // A query without records leaves one empty row, not the rows of the
        // grid's former content under the new field names.
        load.SetRowCount(fixedRows + std::max<int>(1, static_cast<int>(result.Records.size())));
        if (result.Records.empty())
            for (int c = fixedCols; c < load.ColCount(); ++c) load.SetLoadText(c, fixedRows, std::string());
        int row = fixedRows;
        for (const auto& record : result.Records) {
            for (int i = 0; i < fields; ++i) load.SetLoadText(i + fixedCols, row, record[static_cast<std::size_t>(i)]);
            ++row;
        }
        load.Commit();
        GridCellsLoaded(*this);
    });
}

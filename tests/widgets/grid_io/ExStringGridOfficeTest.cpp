// Spreadsheet exchange of the grid: .xlsx written and read back by Python's
// openpyxl, a workbook of openpyxl's kept around the sheet written, .xls
// workbooks written by Python's xlwt, the failures and the hourglass.

#include "GridIoTest.h"

#include "widgets/ExStringGrid.h"

#include "platform/Input.h"
#include "platform/office/Office.h"
#include "platform/office/OfficePackage.h"
#include "platform/services/Paths.h"

#include "support/RunTool.h"
#include "support/TestSupport.h"
#include "support/XlsxFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs a Python script (python3 with openpyxl, xlwt and docx is installed by
// scripts/install-deps) with the arguments; its output.
std::string Python(const TempDir& dir, const std::string& script, const std::vector<std::string>& args)
{
    const std::string path = dir.file("script.py");
    WriteFile(path, script);
    std::string cmd = "/usr/bin/python3 '" + path + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    return RunTool(cmd);
}

// Cell (c, r) of the test grids.
std::string CellText(int c, int r) { return "r" + std::to_string(r) + "c" + std::to_string(c); }

void FillGrid(TExStringGrid& g, int cols, int rows)
{
    Shape(g, cols, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g.SetCells(c, r, CellText(c, r));
}

// Prints every sheet of a workbook: its name, its dimension as the file
// states it and its rows (the cells' values, "-" for an empty one).
const char* const DumpWorkbook = R"(import sys, openpyxl
stated = openpyxl.load_workbook(sys.argv[1], read_only=True)
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print('sheet', ws.title, stated[ws.title].calculate_dimension())
    for row in ws.iter_rows(values_only=True):
        print('|'.join('-' if v is None else str(v) for v in row))
)";

std::string ExpectedDump(const std::string& sheet, int cols, int rows, const std::string& dim)
{
    std::string s = "sheet " + sheet + " " + dim + "\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) s += (c ? "|" : "") + CellText(c, r);
        s += "\n";
    }
    return s;
}

} // namespace

TEST(GridXLSX, SavedSheetIsReadByOpenpyxlWithTheColumnLettersOfItsWidth)
{
    // The last column's letters: 28 columns end at AB, 52 at AZ.
    const struct {
        int cols;
        const char* dim;
    } cases[] = {{28, "A1:AB3"}, {52, "A1:AZ3"}, {1, "A1:A3"}};
    for (const auto& k : cases) {
        TempDir dir;
        TExStringGrid g;
        FillGrid(g, k.cols, 3);
        const std::string path = dir.file("t.xlsx");
        g.SaveToXLSSheet(path, "Data");
        EXPECT_EQ(Python(dir, DumpWorkbook, {path}), ExpectedDump("Data", k.cols, 3, k.dim)) << k.cols;

        TExStringGrid back;
        back.LoadFromXLSSheet(path, "Data");
        ASSERT_EQ(back.ColCount(), k.cols);
        ASSERT_EQ(back.RowCount(), 3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < k.cols; ++c) EXPECT_EQ(back.Cells(c, r), CellText(c, r)) << c << "," << r;
    }
}

TEST(GridXLSX, AwkwardTextsGoThereAndBack)
{
    const std::vector<std::string> texts = {"  lead and trail ", "line1\r\nline2", "a & b < c > \"d\"",
                                            "\xE2\x82\xAC 5 \xC2\xB0" "C", "_x0041_ stays", "007", "1.50",
                                            "ctl\x01" "char", "tab\there"};
    TempDir dir;
    TExStringGrid g;
    Shape(g, static_cast<int>(texts.size()), 1);
    for (std::size_t c = 0; c < texts.size(); ++c) g.SetCells(static_cast<int>(c), 0, texts[c]);
    const std::string path = dir.file("t.xlsx");
    g.SaveToXLSSheet(path, "Data");

    // openpyxl sees the texts with the line break's CR removed, and a
    // control character and a text that reads as an escape in the escaped
    // form Excel decodes (openpyxl shows it as stored).
    std::string expected;
    for (const auto& t : texts) {
        const std::string e = t == "line1\r\nline2"  ? "line1\nline2"
                              : t == "ctl\x01" "char" ? "ctl_x0001_char"
                              : t == "_x0041_ stays"   ? "_x005F_x0041_ stays"
                                                       : t;
        expected += e + "\n";
    }
    EXPECT_EQ(Python(dir,
                     "import sys, openpyxl\n"
                     "ws = openpyxl.load_workbook(sys.argv[1])['Data']\n"
                     "for c in ws[1]:\n"
                     "    sys.stdout.buffer.write(str(c.value).encode('utf-8') + b'\\n')\n",
                     {path}),
              expected);

    TExStringGrid back;
    back.LoadFromXLSSheet(path, "Data");
    ASSERT_EQ(back.ColCount(), static_cast<int>(texts.size()));
    for (std::size_t c = 0; c < texts.size(); ++c)
        EXPECT_EQ(back.Cells(static_cast<int>(c), 0), texts[c]) << c;
}

namespace {

// An openpyxl workbook of two sheets with numbers, dates, a formula's text
// and styles, and a document property part.
const char* const MakeWorkbook = R"(import sys, datetime, openpyxl
from openpyxl.styles import Font
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'First'
ws['A1'] = 'name'; ws['B1'] = 'value'; ws['A1'].font = Font(bold=True)
ws['A2'] = 'pi'; ws['B2'] = 3.14159
ws['A3'] = 'count'; ws['B3'] = 42
ws['A4'] = 'when'; ws['B4'] = datetime.datetime(2024, 2, 29, 13, 45, 10)
ws['A5'] = 'day'; ws['B5'] = datetime.date(2023, 12, 31)
ws['A6'] = 'yes'; ws['B6'] = True
two = wb.create_sheet('Second')
two['C3'] = 'alone'
wb.properties.creator = 'tester'
wb.save(sys.argv[1])
)";

// The bytes of every part of a package, one line each: name and SHA-256.
const char* const DumpParts = R"(import sys, zipfile, hashlib
with zipfile.ZipFile(sys.argv[1]) as z:
    for n in sorted(z.namelist()):
        print(n, hashlib.sha256(z.read(n)).hexdigest())
)";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> r;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        r.push_back(text.substr(start, nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return r;
}

} // namespace

TEST(GridXLSX, WritingASheetIntoAWorkbookKeepsItsOtherSheetsAndParts)
{
    TempDir dir;
    const std::string path = dir.file("book.xlsx");
    Python(dir, MakeWorkbook, {path});
    const std::vector<std::string> before = Lines(Python(dir, DumpParts, {path}));

    TExStringGrid g;
    FillGrid(g, 3, 2);
    g.SaveToXLSSheet(path, "Data");
    const std::string firstTwo = "sheet First A1:B6\n"
                                 "name|value\npi|3.14159\ncount|42\nwhen|2024-02-29 13:45:10\n"
                                 "day|2023-12-31 00:00:00\nyes|True\n"
                                 "sheet Second C3:C3\n-|-|-\n-|-|-\n-|-|alone\n";
    EXPECT_EQ(Python(dir, DumpWorkbook, {path}), firstTwo + ExpectedDump("Data", 3, 2, "A1:C2"));

    // Only the workbook, its relationships and the content types change,
    // and a sheet part is added.
    const std::vector<std::string> after = Lines(Python(dir, DumpParts, {path}));
    std::vector<std::string> changed;
    for (const auto& line : before)
        if (std::find(after.begin(), after.end(), line) == after.end()) changed.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(changed, (std::vector<std::string>{"[Content_Types].xml", "xl/_rels/workbook.xml.rels", "xl/workbook.xml"}));
    EXPECT_EQ(after.size(), before.size() + 1);

    // Writing "Data" again replaces only that sheet: the smaller block
    // leaves nothing of the larger one.
    const std::vector<std::string> once = after;
    FillGrid(g, 1, 1);
    g.SetCells(0, 0, "again");
    g.SaveToXLSSheet(path, "Data");
    EXPECT_EQ(Python(dir, DumpWorkbook, {path}), firstTwo + "sheet Data A1:A1\nagain\n");
    const std::vector<std::string> twice = Lines(Python(dir, DumpParts, {path}));
    ASSERT_EQ(twice.size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        if (once[i].rfind("xl/worksheets/sheet3.xml", 0) != 0) {
            EXPECT_EQ(twice[i], once[i]);
        }
    }
}

// A sheet far larger than the pieces it is written in: the rows are asked
// for one by one while the file is written, with the export notifications
// and the progress in their order, and every cell reads back, in openpyxl
// and here.
TEST(GridXLSX, ALargeSheetIsWrittenRowByRowAndReadsBack)
{
    struct TWatched : TExStringGrid {
        std::vector<std::pair<int, int>> seen;
        void ExportNotification(int State, int Row) override { seen.emplace_back(State, Row); }
    };
    constexpr int Rows = 30000, Cols = 4;
    const auto text = [](int c, int r) {
        switch (c) {
        case 0: return CellText(c, r);
        case 1: return "a & b <" + std::to_string(r) + ">";
        case 2: return r % 7 ? std::to_string(r * 3) : std::string();
        default: return " \xC3\xA9t\xC3\xA9 " + std::to_string(r);
        }
    };
    TempDir dir;
    TWatched g;
    Shape(g, Cols, Rows);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) g.SetCells(c, r, text(c, r));
    std::vector<int> progress;
    g.OnFileProgress = [&](TObject*, std::int16_t p) { progress.push_back(p); };
    const std::string path = dir.file("big.xlsx");
    g.SaveToXLSSheet(path, "Data");

    ASSERT_EQ(g.seen.size(), std::size_t(Rows) + 2);
    EXPECT_EQ(g.seen.front(), std::make_pair(0, 0));
    for (int r = 0; r < Rows; ++r) ASSERT_EQ(g.seen[std::size_t(r) + 1], std::make_pair(5, r));
    EXPECT_EQ(g.seen.back(), std::make_pair(2, -1));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);

    EXPECT_EQ(Python(dir,
                     "import sys, openpyxl\n"
                     "ws = openpyxl.load_workbook(sys.argv[1], read_only=True)['Data']\n"
                     "rows = list(ws.iter_rows(values_only=True))\n"
                     "print(len(rows), ws.calculate_dimension())\n"
                     "for r in (0, 7, 12345, len(rows) - 1):\n"
                     "    sys.stdout.buffer.write(('|'.join('-' if v is None else v for v in rows[r]) + '\\n').encode())\n",
                     {path}),
              std::to_string(Rows) + " A1:D" + std::to_string(Rows) + "\n" +
                  "r0c0|a & b <0>|-| \xC3\xA9t\xC3\xA9 0\n"
                  "r7c0|a & b <7>|-| \xC3\xA9t\xC3\xA9 7\n"
                  "r12345c0|a & b <12345>|37035| \xC3\xA9t\xC3\xA9 12345\n"
                  "r29999c0|a & b <29999>|89997| \xC3\xA9t\xC3\xA9 29999\n");

    TExStringGrid back;
    back.LoadFromXLSSheet(path, "Data");
    ASSERT_EQ(back.RowCount(), Rows);
    ASSERT_EQ(back.ColCount(), Cols);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) ASSERT_EQ(back.Cells(c, r), text(c, r)) << c << "," << r;
}

// The sheet of the cells a grid holds is the very part a walk over every
// column of every row writes (an application's save event, which may give
// any cell a text, makes the save walk them all).
TEST(GridXLSX, SavingTheCellsHeldWritesWhatAWalkOverEveryColumnWrites)
{
    TempDir dir;
    const auto sheet = [](const std::string& path) {
        TOfficePackage p(path);
        p.Load();
        return p.Part("xl/worksheets/sheet1.xml");
    };
    for (const THeldSaveCase& k : HeldSaveCases()) {
        SCOPED_TRACE(k.What);
        TExStringGrid g;
        FillScattered(g);
        k.Set(g);
        const std::string held = dir.file("held.xlsx"), walked = dir.file("walked.xlsx");
        g.SaveToXLS(held);
        g.OnSaveCell = [](TObject*, int, int, std::string&) {};
        g.SaveToXLS(walked);
        EXPECT_EQ(sheet(held), sheet(walked));
        EXPECT_NE(sheet(held).find("<t>r1"), std::string::npos);
    }
}

// The save of a wide grid holding few cells visits those cells, not every
// column of every row.
TEST(GridXLSX, TheSaveOfAWideGridVisitsTheCellsItHoldsOnly)
{
    TempDir dir;
    constexpr int rows = 50, cols = 16000;
    TTypeCountingGrid g;
    FillWideSparse(g, cols, rows);
    g.Asked = 0;
    const std::string path = dir.file("wide.xlsx");
    const long long read = TGridRowCells::Lookups(), examined = SheetCellsExamined();
    g.SaveToXLS(path);
    EXPECT_LE(g.Asked, 4 * rows + 1);
    // The grid's cells read and the row builder's cells examined: about the
    // cells held, 4 a row and the check box, not a sheet's width a row.
    EXPECT_LE(TGridRowCells::Lookups() - read, 3 * (4 * rows + 1));
    EXPECT_LE(SheetCellsExamined() - examined, 4 * rows + 1);
    TExStringGrid back;
    back.LoadFromXLS(path);
    EXPECT_EQ(back.ColCount(), cols);
    EXPECT_EQ(back.RowCount(), rows);
    EXPECT_EQ(back.Cells(cols - 1, rows - 1), "last");
    EXPECT_EQ(back.Cells(2 + (9 * 7919) % (cols - 3), 9), "far");
    EXPECT_EQ(back.Cells(5, 7), "Y");
    EXPECT_EQ(back.Cells(6, 7), "");
}

// An error while the rows are written (here raised by the export
// notification of a row far into the sheet) leaves the workbook as it was,
// with no temporary file beside it.
TEST(GridXLSX, AnErrorWhileRowsAreWrittenKeepsTheWorkbook)
{
    TempDir dir;
    const std::string path = dir.file("book.xlsx");
    Python(dir, MakeWorkbook, {path});
    const std::string before = ReadFile(path);
    TStopsAtRow g(20000);
    FillGrid(g, 5, 25000);
    for (const bool newWorkbook : {false, true}) {
        EXPECT_EQ(ThrownMessage([&] {
                      if (newWorkbook)
                          g.SaveToXLS(path, true);
                      else
                          g.SaveToXLSSheet(path, "Data");
                  }),
                  "stopped at row 20000");
        EXPECT_EQ(ReadFile(path), before);
        EXPECT_EQ(FileNames(dir.path(), "script.py"), std::vector<std::string>{"book.xlsx"});
    }
}

TEST(GridXLSX, LoadTakesTheUsedRangeWithValuesAsTexts)
{
    TempDir dir;
    const std::string path = dir.file("book.xlsx");
    Python(dir, MakeWorkbook, {path});

    std::unique_ptr<TStringList> names = TExStringGrid().GetXLSSheets(path);
    EXPECT_EQ(names->Items(), (std::vector<std::string>{"First", "Second"}));

    TExStringGrid g;  // one fixed row and column, SaveFixedCells on
    g.LoadFromXLS(path);
    ASSERT_EQ(g.ColCount(), 2);
    ASSERT_EQ(g.RowCount(), 6);
    EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"name", "value"}));
    EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"pi", "3.14159"}));
    EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"count", "42"}));
    EXPECT_EQ(Row(g, 3), (std::vector<std::string>{"when", "2024-02-29 13:45:10"}));
    EXPECT_EQ(Row(g, 4), (std::vector<std::string>{"day", "2023-12-31"}));
    EXPECT_EQ(Row(g, 5), (std::vector<std::string>{"yes", "TRUE"}));
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FixedRows(), 1);

    // A used range of one cell (C3) loads into the one cell at the origin;
    // with SaveFixedCells off the origin lies below and right of the fixed
    // cells.
    TExStringGrid one;
    one.LoadFromXLSSheet(path, "Second");
    EXPECT_EQ(one.ColCount(), 1);
    EXPECT_EQ(one.RowCount(), 1);
    EXPECT_EQ(one.Cells(0, 0), "alone");

    TExStringGrid inner;
    inner.SaveFixedCells = false;
    inner.SetCells(0, 0, "corner");
    inner.LoadFromXLSSheet(path, "Second");
    EXPECT_EQ(inner.ColCount(), 2);
    EXPECT_EQ(inner.RowCount(), 2);
    EXPECT_EQ(inner.Cells(1, 1), "alone");
    EXPECT_EQ(inner.Cells(0, 0), "corner");
    EXPECT_EQ(inner.FixedCols(), 1);
    EXPECT_EQ(inner.FixedRows(), 1);

    EXPECT_EQ(ThrownMessage([&] { g.LoadFromXLSSheet(path, "Third"); }), "Worksheet Third not found: " + path);
}

TEST(GridXLSX, SaveToXLSWritesANewWorkbookOrTheFirstSheetOfTheFile)
{
    TempDir dir;
    const std::string path = dir.file("book.xlsx");
    Python(dir, MakeWorkbook, {path});
    TExStringGrid g;
    FillGrid(g, 2, 2);
    // CreateNewSheet off: the file's workbook, its first sheet, from A1.
    g.SaveToXLS(path, false);
    EXPECT_EQ(Python(dir, DumpWorkbook, {path}),
              ExpectedDump("First", 2, 2, "A1:B2") + "sheet Second C3:C3\n-|-|-\n-|-|-\n-|-|alone\n");
    // CreateNewSheet on: a new workbook replaces the file.
    g.SaveToXLS(path, true);
    EXPECT_EQ(Python(dir, DumpWorkbook, {path}), ExpectedDump("Sheet1", 2, 2, "A1:B2"));
}

TEST(GridXLSX, FailuresNameTheFileAndWriteNothing)
{
    TempDir dir;
    TExStringGrid g;
    FillGrid(g, 2, 2);

    // Legacy .xls is not written.
    const std::string xls = dir.file("t.xls");
    EXPECT_EQ(ThrownMessage([&] { g.SaveToXLS(xls); }),
              "Legacy .xls workbooks are not written here (.xlsx workbooks are); nothing was written: " + xls);
    EXPECT_FALSE(FileExists(xls));
    EXPECT_THROW(g.SaveToXLSSheet(xls, "Data"), EExGridError);
    EXPECT_FALSE(FileExists(xls));

    // A text file named .xls, a truncated .xlsx, a damaged sheet part.
    WriteFile(xls, "name;value\r\n");
    EXPECT_EQ(ThrownMessage([&] { g.LoadFromXLS(xls); }), "Incorrect XLS file: " + xls);
    EXPECT_EQ(ThrownMessage([&] { g.GetXLSSheets(xls); }), "Incorrect XLS file: " + xls);
    const std::string good = dir.file("good.xlsx");
    g.SaveToXLSSheet(good, "Data");
    const std::string bytes = ReadFile(good);
    const std::string cut = dir.file("cut.xlsx");
    WriteFile(cut, bytes.substr(0, bytes.size() / 2));
    const std::string msg = ThrownMessage([&] { g.LoadFromXLS(cut); });
    EXPECT_NE(msg.find(cut), std::string::npos) << msg;
    EXPECT_THROW(g.LoadFromXLS(cut), EExGridError);
    const std::string damaged = dir.file("damaged.xlsx");
    Python(dir,
           "import sys, zipfile\n"
           "with zipfile.ZipFile(sys.argv[1]) as a, zipfile.ZipFile(sys.argv[2], 'w') as b:\n"
           "    for n in a.namelist():\n"
           "        b.writestr(n, a.read(n)[:-20] if n.endswith('sheet1.xml') else a.read(n))\n",
           {good, damaged});
    EXPECT_EQ(ThrownMessage([&] { g.LoadFromXLS(damaged); }).find("Damaged XML"), 0u);
    EXPECT_NE(ThrownMessage([&] { g.LoadFromXLS(damaged); }).find(damaged + ", part xl/worksheets/sheet1.xml"),
              std::string::npos);

    // A read-only file is not replaced.
    ASSERT_EQ(chmod(good.c_str(), 0444), 0);
    FillGrid(g, 1, 1);
    EXPECT_THROW(g.SaveToXLSSheet(good, "Data"), EExGridError);
    EXPECT_EQ(ReadFile(good), bytes);
}

TEST(GridXLSX, AUsedRangeLargerThanAGridIsRefused)
{
    TempDir dir;
    const std::string path = dir.file("huge.xlsx");
    // Within a sheet's rows and columns, but more cells than a load fills.
    for (const char* dim : {"A1:Q1048576", "A1:XFD1025"}) {
        Python(dir,
               "import sys, openpyxl, zipfile\n"
               "wb = openpyxl.Workbook(); wb.active['A1'] = 'x'; wb.save(sys.argv[1] + '.tmp')\n"
               "with zipfile.ZipFile(sys.argv[1] + '.tmp') as a, zipfile.ZipFile(sys.argv[1], 'w') as b:\n"
               "    for n in a.namelist():\n"
               "        d = a.read(n)\n"
               "        if n.endswith('sheet1.xml'): d = d.replace(b'<dimension ref=\"A1:A1\"/>', b'<dimension ref=\"" +
                   std::string(dim) + "\"/>')\n"
               "        b.writestr(n, d)\n",
               {path});
        TExStringGrid g;
        EXPECT_EQ(ThrownMessage([&] { g.LoadFromXLS(path); }).find(std::string("The used range ") + dim), 0u) << dim;
    }
}

// A tiny file whose used range spans ten thousand columns and a million
// rows (stated, or by two cells far apart) is refused, naming the file,
// before the grid changes; within the limits a sparse range loads at once.
TEST(GridXLSX, AUsedRangeOfMoreCellsThanAGridTakesIsRefusedBeforeTheGridChanges)
{
    TempDir dir;
    const std::string path = dir.file("wide.xlsx");
    const struct {
        const char* dimension;
        const char* cells;
    } table[] = {
        {"A1:NTP1000000", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"},
        {"", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1000000\"><c r=\"NTP1000000\"><v>2</v></c></row>"},
    };
    for (const auto& t : table) {
        WriteXlsx(path, t.cells, t.dimension);
        TExStringGrid g;  // SaveFixedCells on: the range starts at (0, 0)
        FillGrid(g, 2, 2);
        const std::string msg = ThrownMessage([&] { g.LoadFromXLS(path); });
        EXPECT_EQ(msg.rfind("The used range A1:NTP1000000 of sheet \"Sheet1\" is larger than a grid takes", 0), 0u) << msg;
        EXPECT_NE(msg.find(path), std::string::npos) << msg;
        EXPECT_EQ(g.ColCount(), 2);
        EXPECT_EQ(g.RowCount(), 2);
        EXPECT_EQ(Row(g, 1), (std::vector<std::string>{CellText(0, 1), CellText(1, 1)}));
    }

    // A thousand columns by ten thousand rows holding two values: the rest
    // of the range is emptied, the grid's old texts there too.
    WriteXlsx(path, "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"10000\"><c r=\"ALL10000\"><v>2</v></c></row>");
    TExStringGrid g;
    FillGrid(g, 3, 3);
    g.LoadFromXLS(path);
    EXPECT_EQ(g.ColCount(), 1000);
    EXPECT_EQ(g.RowCount(), 10000);
    EXPECT_EQ(g.Cells(0, 0), "1");
    EXPECT_EQ(g.Cells(999, 9999), "2");
    EXPECT_EQ(Row(g, 1), std::vector<std::string>(1000));
    EXPECT_EQ(g.StoredRowCount(), 2);
}

TEST(GridXLSX, TheHourglassShowsWhileAnExchangeRunsAndGoesAfterAnError)
{
    struct TWatched : TExStringGrid {
        std::vector<TCursor> seen;
        void ExportNotification(int, int) override { seen.push_back(ScreenCursor()); }
    };
    TempDir dir;
    SetScreenCursor(crDefault);
    TWatched g;
    FillGrid(g, 2, 2);
    g.SaveToXLSSheet(dir.file("t.xlsx"), "Data");
    ASSERT_FALSE(g.seen.empty());
    for (TCursor c : g.seen) EXPECT_EQ(c, crHourGlass);
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_THROW(g.SaveToXLS(dir.file("t.xls")), EExGridError);
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_THROW(g.LoadFromXLS(dir.file("missing.xlsx")), EExGridError);
    EXPECT_EQ(ScreenCursor(), crDefault);
}

// A folder, a pipe, a device or a dangling link in a workbook's place is
// named for what it is, never taken as missing nor waited on (the pipe's
// writer here never writes).
TEST(GridXLSX, SomethingElseThanAFileIsNamedAndNotWaitedOn)
{
    TempDir dir;
    for (const char* ext : {".xlsx", ".xls"}) {
        for (NonFile::Kind kind : NonFile::All) {
            const std::string path = dir.file("book" + std::to_string(kind) + ext);
            SCOPED_TRACE(path);
            NonFile thing(path, kind);
            auto load = std::async(std::launch::async, [&] {
                TExStringGrid g;
                return std::make_pair(ThrownMessage([&] { g.LoadFromXLS(path); }),
                                      ThrownMessage([&] { g.GetXLSSheets(path); }));
            });
            // A reader that waits on the thing waits for ever.
            if (load.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
                ADD_FAILURE() << "the reader waits on " << path;
                thing.Release();
            }
            const auto [loaded, listed] = load.get();
            const std::string expected = std::string("Cannot read the file (it is ") + NonFile::Name(kind) +
                                         (kind == NonFile::Folder ? ", not a file" : ", not a readable file") + "): " + path;
            EXPECT_EQ(loaded, expected);
            EXPECT_EQ(listed, expected);
            EXPECT_TRUE(thing.Unchanged());
        }
    }
    EXPECT_EQ(ThrownMessage([&] { TExStringGrid().LoadFromXLS(dir.file("none.xlsx")); }),
              "File not found: " + dir.file("none.xlsx"));
}

// --- .xls --------------------------------------------------------------------------------------

TEST(GridXLS, SheetsWrittenByXlwtLoadWithTheirCells)
{
    TempDir dir;
    const std::string path = dir.file("old.xls");
    Python(dir,
           "import sys, datetime, xlwt\n"
           "wb = xlwt.Workbook(encoding='utf-8')\n"
           "a = wb.add_sheet('Values')\n"
           "for r, row in enumerate([['name', 'value'], ['pi', 3.5], ['count', 42], ['\\u20ac sign', 'x']]):\n"
           "    for c, v in enumerate(row): a.write(r, c, v)\n"
           "a.write(4, 1, datetime.date(2023, 12, 31), xlwt.easyxf(num_format_str='YYYY-MM-DD'))\n"
           "b = wb.add_sheet('Single')\n"
           "b.write(2, 2, 'alone')\n"
           "wb.save(sys.argv[1])\n",
           {path});

    TExStringGrid g;
    EXPECT_EQ(g.GetXLSSheets(path)->Items(), (std::vector<std::string>{"Values", "Single"}));
    g.LoadFromXLSSheet(path, "Values");
    ASSERT_EQ(g.ColCount(), 2);
    ASSERT_EQ(g.RowCount(), 5);
    EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"name", "value"}));
    EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"pi", "3.5"}));
    EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"count", "42"}));
    EXPECT_EQ(Row(g, 3), (std::vector<std::string>{"\xE2\x82\xAC sign", "x"}));
    EXPECT_EQ(Row(g, 4), (std::vector<std::string>{"", "2023-12-31"}));

    // One used cell loads into one cell at the origin; with SaveFixedCells
    // off, below and right of the fixed cells.
    TExStringGrid one;
    one.LoadFromXLSSheet(path, "Single");
    EXPECT_EQ(one.ColCount(), 1);
    EXPECT_EQ(one.RowCount(), 1);
    EXPECT_EQ(one.Cells(0, 0), "alone");
    TExStringGrid inner;
    inner.SaveFixedCells = false;
    inner.LoadFromXLS(path);
    EXPECT_EQ(inner.ColCount(), 3);
    EXPECT_EQ(inner.RowCount(), 6);
    EXPECT_EQ(inner.Cells(1, 1), "name");
    EXPECT_EQ(inner.Cells(2, 5), "2023-12-31");

    EXPECT_EQ(ThrownMessage([&] { g.LoadFromXLSSheet(path, "None"); }), "Worksheet None not found: " + path);
}

// --- .docx -------------------------------------------------------------------------------------

namespace {

// Prints the body of a document in order: "p <text>" per paragraph and
// "table" with its rows ("|"-joined cell texts) per table.
const char* const DumpDocument = R"(import sys, docx
from docx.table import Table
from docx.text.paragraph import Paragraph
d = docx.Document(sys.argv[1])
for el in d.element.body.iterchildren():
    tag = el.tag.split('}')[1]
    if tag == 'p':
        print('p', Paragraph(el, d).text)
    elif tag == 'tbl':
        print('table')
        for row in Table(el, d).rows:
            print('|'.join(c.text for c in row.cells))
)";

} // namespace

TEST(GridDOCX, SaveToDOCWritesTheGridAsATableThatPythonDocxReads)
{
    TempDir dir;
    TExStringGrid g;
    FillGrid(g, 3, 2);
    g.SetCells(1, 1, "a & b\r\nline 2");
    const std::string path = dir.file("t.docx");
    g.SaveToDOC(path);
    EXPECT_EQ(Python(dir, DumpDocument, {path}), "table\nr0c0|r0c1|r0c2\nr1c0|a & b\nline 2|r1c2\np \n");

    // Without a new document the table goes to the start of the file's.
    FillGrid(g, 1, 1);
    g.SaveToDOC(path, false);
    EXPECT_EQ(Python(dir, DumpDocument, {path}),
              "table\nr0c0\ntable\nr0c0|r0c1|r0c2\nr1c0|a & b\nline 2|r1c2\np \n");
}

TEST(GridDOCX, AppendToDocPutsTheTableAtTheBookmarkAndKeepsTheParagraphs)
{
    TempDir dir;
    const std::string path = dir.file("letter.docx");
    // A bookmark at the start of a paragraph of its own and one inside a
    // paragraph's text.
    Python(dir,
           "import sys, docx\n"
           "from docx.oxml.ns import qn\n"
           "from docx.oxml import OxmlElement\n"
           "d = docx.Document()\n"
           "d.add_paragraph('before')\n"
           "def mark(p, name, at):\n"
           "    s = OxmlElement('w:bookmarkStart'); s.set(qn('w:id'), str(len(name))); s.set(qn('w:name'), name)\n"
           "    e = OxmlElement('w:bookmarkEnd'); e.set(qn('w:id'), str(len(name)))\n"
           "    p._p.insert(at, s); p._p.insert(at + 1, e)\n"
           "m = d.add_paragraph('')\n"
           "mark(m, 'here', 0)\n"
           "d.add_paragraph('after')\n"
           "t = d.add_paragraph('left ')\n"
           "t.add_run('right')\n"
           "mark(t, 'split', 1)\n"
           "d.save(sys.argv[1])\n",
           {path});

    TExStringGrid g;
    FillGrid(g, 2, 2);
    g.AppendToDoc(path, "here");
    EXPECT_EQ(Python(dir, DumpDocument, {path}),
              "p before\ntable\nr0c0|r0c1\nr1c0|r1c1\np \np after\np left right\n");

    FillGrid(g, 1, 1);
    g.AppendToDoc(path, "split");
    EXPECT_EQ(Python(dir, DumpDocument, {path}),
              "p before\ntable\nr0c0|r0c1\nr1c0|r1c1\np \np after\np left \ntable\nr0c0\np right\n");

    // No such bookmark: at the end, a paragraph after the table.
    g.SetCells(0, 0, "end");
    g.AppendToDoc(path, "nowhere");
    EXPECT_EQ(Python(dir, DumpDocument, {path}),
              "p before\ntable\nr0c0|r0c1\nr1c0|r1c1\np \np after\np left \ntable\nr0c0\np right\ntable\nend\np \n");
}

TEST(GridDOCX, LegacyDocAndAMissingFileAreRefused)
{
    TempDir dir;
    TExStringGrid g;
    FillGrid(g, 2, 2);
    const std::string doc = dir.file("t.doc");
    EXPECT_EQ(ThrownMessage([&] { g.SaveToDOC(doc); }),
              "Legacy .doc documents are not written here (.docx documents are); nothing was written: " + doc);
    EXPECT_FALSE(FileExists(doc));
    const std::string missing = dir.file("missing.docx");
    EXPECT_EQ(ThrownMessage([&] { g.AppendToDoc(missing, "x"); }), "File not found: " + missing);
    EXPECT_FALSE(FileExists(missing));
}

// --- Access databases -----------------------------------------------------------------------

namespace {

// The public test database of the mdbtools project, copied into the test's
// folder; "" (and the test skipped) when the shared test data lacks it.
std::string TestDatabase(const TempDir& dir)
{
    const std::string source = "/work/shared/testdata/mdb/DateTestDatabase.mdb";
    if (!FileExists(source)) return {};
    const std::string copy = dir.file("DateTestDatabase.mdb");
    WriteFile(copy, ReadFile(source));
    return copy;
}

// The rows mdb-export prints for the table (dates as our reader writes
// them), each field in hexadecimal, "|" between fields.
std::string ExportedRows(const TempDir& dir, const std::string& db, const std::string& table,
                         const std::vector<int>& columns = {})
{
    std::string cols = "[";
    for (int c : columns) cols += std::to_string(c) + ",";
    cols += "]";
    return Python(dir,
                  "import sys, csv, io, subprocess\n"
                  "out = subprocess.run(['mdb-export', '-T', '%Y-%m-%d %H:%M:%S', sys.argv[1], sys.argv[2]],\n"
                  "                     check=True, capture_output=True).stdout.decode('utf-8')\n"
                  "cols = " + cols + "\n"
                  "for row in csv.reader(io.StringIO(out, newline='')):\n"
                  "    if cols: row = [row[i] for i in cols]\n"
                  "    print('|'.join(f.encode('utf-8').hex() for f in row))\n",
                  {db, table});
}

std::string GridRows(TExStringGrid& g, int fromRow)
{
    std::string s;
    for (int r = fromRow; r < g.RowCount(); ++r) {
        for (int c = g.FixedCols(); c < g.ColCount(); ++c) s += (c > g.FixedCols() ? "|" : "") + LowerHex(g.Cells(c, r));
        s += "\n";
    }
    return s;
}

} // namespace

TEST(GridMDB, LoadFromMDBTableGivesTheRowsMdbExportPrints)
{
    TempDir dir;
    const std::string db = TestDatabase(dir);
    if (db.empty()) GTEST_SKIP() << "missing /work/shared/testdata/mdb/DateTestDatabase.mdb";
    TExStringGrid g;  // one fixed row (the field names) and one fixed column
    g.LoadFromMDBTable(db, "DateTest");
    EXPECT_EQ(g.ColCount(), 7);
    EXPECT_EQ(GridRows(g, 0), ExportedRows(dir, db, "DateTest"));

    // Two columns of a SELECT: the same rows cut to them.
    TExStringGrid h;
    h.SetRowCount(20);
    h.SetCells(1, 15, "old");
    h.LoadFromMDBSQL(db, "SELECT ShortTextCol, IDCol FROM DateTest");
    EXPECT_EQ(h.ColCount(), 3);
    EXPECT_EQ(GridRows(h, 0), ExportedRows(dir, db, "DateTest", {5, 0}));

    // No record: one empty row under the field names, nothing of before.
    h.LoadFromMDBSQL(db, "SELECT IDCol, ShortTextCol FROM DateTest WHERE IDCol = 99");
    EXPECT_EQ(h.RowCount(), 2);
    EXPECT_EQ(Row(h, 0), (std::vector<std::string>{"", "IDCol", "ShortTextCol"}));
    EXPECT_EQ(Row(h, 1), (std::vector<std::string>{"", "", ""}));
}

TEST(GridMDB, BadTableNamesQueriesAndFilesAreRefused)
{
    TempDir dir;
    TExStringGrid g;
    const std::string text = dir.file("not.mdb");
    WriteFile(text, "no database\n");
    EXPECT_THROW(g.LoadFromMDBTable(text, "T"), EExGridError);
    EXPECT_NE(ThrownMessage([&] { g.LoadFromMDBTable(text, "T"); }).find(text), std::string::npos);
    for (const char* bad : {"a]b", "T; DROP TABLE T"})
        EXPECT_EQ(ThrownMessage([&] { g.LoadFromMDBTable(text, bad); }), std::string("Invalid table name \"") + bad + "\": " + text);

    const std::string db = TestDatabase(dir);
    if (db.empty()) GTEST_SKIP() << "missing /work/shared/testdata/mdb/DateTestDatabase.mdb";
    EXPECT_NE(ThrownMessage([&] { g.LoadFromMDBTable(db, "NoSuchTable"); }).find(db), std::string::npos);
    EXPECT_EQ(ThrownMessage([&] { g.LoadFromMDBSQL(db, "list tables"); }),
              "Only a SELECT query is run on a database (\"list tables\"): " + db);
}

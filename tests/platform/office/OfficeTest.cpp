// The office layer's column letters and number texts, the bounds of a
// sheet read, and the rows of a sheet written.

#include "platform/office/Office.h"
#include "platform/office/OfficePackage.h"
#include "platform/XmlScanner.h"

#include "support/HeapPeak.h"
#include "support/TestSupport.h"
#include "support/XlsxFixture.h"

#include <gtest/gtest.h>

TEST(OfficeColumns, LettersAndNumbersGoBothWays)
{
    // Past two letters the letters go on as spreadsheets count them (AAA
    // after ZZ) up to the last column a sheet has, XFD.
    const struct {
        int column;
        const char* letters;
    } table[] = {{1, "A"},   {26, "Z"},    {27, "AA"},  {28, "AB"},   {52, "AZ"},
                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& t : table) {
        EXPECT_EQ(SpreadsheetColumnLetters(t.column), t.letters) << t.column;
        EXPECT_EQ(SpreadsheetColumnNumber(t.letters), t.column) << t.letters;
    }
    EXPECT_EQ(SpreadsheetColumnNumber("ab"), 28);
    for (const char* bad : {"", "A1", "XFE", "AAAA", "$A"}) EXPECT_EQ(SpreadsheetColumnNumber(bad), -1) << bad;
    EXPECT_EQ(SpreadsheetColumnLetters(0), "");
}

TEST(OfficeTables, ATableNameIsQuotedOrRefused)
{
    EXPECT_EQ(QuoteTableName("Orders 2024"), "[Orders 2024]");
    for (const char* bad : {"", "a]b", "x; DROP TABLE y", "tab\tname"})
        EXPECT_THROW(QuoteTableName(bad), EOfficeError) << bad;
}

// A sheet that unpacks to many megabytes from a small file is refused as
// soon as its cells pass a limit, and the read holds little memory on the
// way: the sheet streams, neither its bytes nor a tree of it are kept.
TEST(OfficeSheetLimits, AHugeSheetIsRefusedOnceItsCellsPassALimitWithLittleMemory)
{
    TempDir dir;
    const std::string big(100000, 'x');
    const struct {
        const char* what;
        std::string cells, shared;
        TSheetLimits limits;
        std::string refusal;
    } table[] = {
        {"a cell in each of 400000 rows", Repeat("<row><c><v>1</v></c></row>", 400000), "", {1000, 10, 1000000, 1 << 20},
         "The used range A1:A1001 of sheet \"Sheet1\" is larger than a grid takes"},
        {"100 cells in each of 4000 rows", Repeat("<row>" + Repeat("<c><v>7</v></c>", 100) + "</row>", 4000), "",
         {1000000, 1000, 1000, 1 << 20}, "The used range A1:CV11 of sheet \"Sheet1\" is larger than a grid takes"},
        {"one string of 100 kB in 4000 cells",
         Repeat("<row><c t=\"s\"><v>0</v></c></row>", 4000), "<si><t>" + big + "</t></si>", {1000000, 10, 1000000, 1 << 20},
         "The cells of sheet \"Sheet1\" hold more than 1048576 bytes of text"},
    };
    for (const auto& t : table) {
        const std::string path = dir.file("bomb.xlsx");
        WriteXlsx(path, t.cells, "", t.shared);
        bool found = false;
        THeapPeak peak;
        const std::string msg = ThrownMessage([&] { ReadSpreadsheet(path, "", t.limits, found); });
        EXPECT_EQ(msg.rfind(t.refusal, 0), 0u) << t.what << ": " << msg;
        EXPECT_NE(msg.find(path), std::string::npos) << t.what << ": " << msg;
        if (THeapPeak::Measured()) {
            EXPECT_LT(peak.PeakBytes(), 4 << 20) << t.what;
        }
    }
}

// Shared strings, inline strings with runs, numbers and the used range come
// through the streamed read as they are stored; an index past the strings
// names its cell.
TEST(OfficeSheetLimits, TheStreamedSheetKeepsEveryKindOfCell)
{
    TempDir dir;
    const std::string path = dir.file("kinds.xlsx");
    WriteXlsx(path,
              "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>1</v></c><c r=\"C2\" t=\"inlineStr\"><is><r><t>ru</t></r>"
              "<rPh><t>ignored</t></rPh><r><t xml:space=\"preserve\">ns &amp; </t></r></is></c></row>"
              "<row><c t=\"s\"><v>0</v></c><c><v>2.5</v></c><c t=\"b\"><v>1</v></c><c t=\"s\"><v>1</v></c></row>",
              "A1:D3", "<si><t>first</t></si><si><r><t>sec</t></r><r><t>ond</t></r></si>");
    bool found = false;
    const TSheetData d = ReadSpreadsheet(path, "", TSheetLimits(), found);
    ASSERT_TRUE(found);
    EXPECT_EQ(d.FirstRow, 1);
    EXPECT_EQ(d.FirstCol, 1);
    EXPECT_EQ(d.LastRow, 3);
    EXPECT_EQ(d.LastCol, 4);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < d.CellCount(); ++i) {
        const TSheetData::TCell c = d.Cell(i);
        got.push_back(SpreadsheetColumnLetters(c.Col) + std::to_string(c.Row) + "=" + std::string(c.Text));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"B2=second", "C2=runs & ", "A3=first", "B3=2.5", "C3=TRUE", "D3=second"}));

    WriteXlsx(path, "<row r=\"7\"><c r=\"E7\" t=\"s\"><v>2</v></c></row>", "", "<si><t>a</t></si><si><t>b</t></si>");
    EXPECT_EQ(ThrownMessage([&] { ReadSpreadsheet(path, "", TSheetLimits(), found); }),
              "Damaged XML (shared string index \"2\" of cell E7 out of range): " + path + ", part xl/worksheets/sheet1.xml");
    WriteXlsx(path, "<row><c><v>1</v></c>", "");
    EXPECT_EQ(ThrownMessage([&] { ReadSpreadsheet(path, "", TSheetLimits(), found); }).rfind("Damaged XML (", 0), 0u);

    // The shared strings are read only as far as the last one the sheet
    // uses: what follows (here not even well-formed) is not unpacked.
    WriteXlsx(path, "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", "",
              "<si><t>used</t></si><si><t>never read<");
    const TSheetData head = ReadSpreadsheet(path, "", TSheetLimits(), found);
    ASSERT_EQ(head.CellCount(), 1u);
    EXPECT_EQ(head.Cell(0).Text, "used");
}

// A row number a sheet cannot have is refused as the file writes it, also
// one past 32 bits.
TEST(OfficeSheetLimits, ARowNumberPastTheSheetIsNamedAsTheFileHoldsIt)
{
    TempDir dir;
    const std::string path = dir.file("rows.xlsx");
    for (const char* number : {"2147483648", "4294967296", "99999999999", "1048577", "0", "-1", "7x"}) {
        WriteXlsx(path, std::string("<row r=\"") + number + "\"><c><v>1</v></c></row>");
        bool found = false;
        EXPECT_EQ(ThrownMessage([&] { ReadSpreadsheet(path, "", TSheetLimits(), found); }),
                  std::string("Damaged XML (row number \"") + number + "\"): " + path + ", part xl/worksheets/sheet1.xml")
            << number;
    }
}

// The sheet and its shared strings are read through the streaming scanner,
// whose buffer is refilled and grows as a part is unpacked: a cell's text
// (with a CR LF in it) ending just before, at or just after the buffer's
// end, or twice its size away, reads as it does anywhere else, in the
// sheet and in the shared strings alike.
TEST(OfficeSheetLimits, TextsAtTheEdgesOfTheScannersBufferReadWhole)
{
    constexpr std::size_t B = TXmlScanner::FirstBufferBytes;
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string value = "x\r\ny", read = "x\ny";
    TempDir dir;
    const std::string path = dir.file("edges.xlsx");
    for (const bool shared : {false, true})
        for (const std::size_t end : {B - 2, B - 1, B, B + 1, 2 * B - 1, 2 * B, 2 * B + 1}) {
            SCOPED_TRACE(std::string(shared ? "shared string" : "inline string") + " ending at " + std::to_string(end));
            // The part's bytes up to the padding cell's text, and between
            // that text and the text looked at.
            std::string before, between, cells, strings;
            if (shared) {
                before = std::string(PartDeclaration) + "<sst xmlns=\"" + main + "\"><si><t>";
                between = "</t></si><si><t>";
            } else {
                before = std::string(PartDeclaration) + "<worksheet xmlns=\"" + main +
                         "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>";
                between = "</t></is></c></row><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>";
            }
            const std::size_t pad = end - before.size() - between.size() - value.size();
            const std::string padding(pad, 'p');
            if (shared) {
                cells = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row><row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c></row>";
                strings = "<si><t>" + padding + between + value + "</t></si>";
            } else {
                cells = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + padding + between + value + "</t></is></c></row>";
            }
            WriteXlsx(path, cells, "", strings);
            bool found = false;
            const TSheetData d = ReadSpreadsheet(path, "", TSheetLimits(), found);
            ASSERT_EQ(d.CellCount(), 2u);
            EXPECT_EQ(d.Cell(0).Text.size(), pad);
            EXPECT_EQ(d.Cell(1).Row, 2);
            EXPECT_EQ(d.Cell(1).Text, read);
        }
}

// A sheet that names the same cell again and again keeps one entry for it,
// the last value read (as writing the cells one after the other into the
// grid would leave it): what the read holds follows the used range, not the
// size of the sheet's part.
TEST(OfficeSheetLimits, ACellNamedAgainAndAgainKeepsItsLastValueAndLittleMemory)
{
    TempDir dir;
    const std::string path = dir.file("again.xlsx");
    constexpr std::size_t Times = 400000;
    const struct {
        const char* what;
        std::string cells, shared, last;
    } table[] = {
        {"a number", Repeat("<c r=\"A1\"><v>1</v></c>", Times) + "<c r=\"A1\"><v>2</v></c>", "", "2"},
        {"an inline string", Repeat("<c r=\"A1\" t=\"inlineStr\"><is><t>" + std::string(40, 'i') + "</t></is></c>", Times) +
                                 "<c r=\"A1\" t=\"inlineStr\"><is><t>last</t></is></c>",
         "", "last"},
        {"a shared string", Repeat("<c r=\"A1\" t=\"s\"><v>0</v></c>", Times) + "<c r=\"A1\" t=\"s\"><v>1</v></c>",
         "<si><t>first</t></si><si><t>second</t></si>", "second"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.what);
        WriteXlsx(path, "<row r=\"1\">" + t.cells + "<c r=\"B1\"><v>3</v></c></row>", "", t.shared);
        bool found = false;
        THeapPeak peak;
        const TSheetData d = ReadSpreadsheet(path, "", TSheetLimits(), found);
        if (THeapPeak::Measured()) {
            EXPECT_LT(peak.PeakBytes(), 4 << 20);
        }
        ASSERT_EQ(d.CellCount(), 2u);
        EXPECT_EQ(d.Cell(0).Col, 1);
        EXPECT_EQ(d.Cell(0).Text, t.last);
        EXPECT_EQ(d.Cell(1).Col, 2);
        EXPECT_EQ(d.Cell(1).Text, "3");
    }
}

// A row's cells may be given in any order: the row writes them by column,
// of a column given twice the last one, and none outside the block or
// without a text; a row given no cells is written empty.
TEST(OfficeSheetWrite, ARowWritesItsCellsByColumnWithinTheBlock)
{
    TempDir dir;
    const std::string path = dir.file("rows.xlsx");
    TSheetWrite w;
    w.NewWorkbook = true;
    w.RowCount = 3;
    w.ColCount = 4;
    w.Cells = [](int Row, std::vector<TSheetCell>& Cells) {
        if (Row == 0)
            Cells = {{3, "d"}, {0, "a"}, {2, "first"}, {-1, "left"}, {4, "right"}, {2, " c"}, {1, ""}};
        else if (Row == 2)
            Cells = {{1, "b"}, {1, ""}};
    };
    WriteSpreadsheet(path, w);
    TOfficePackage p(path);
    p.Load();
    const std::string sheet = p.Part("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<dimension ref=\"A1:D3\"/><sheetData>"
                         "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c>"
                         "<c r=\"C1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> c</t></is></c>"
                         "<c r=\"D1\" t=\"inlineStr\"><is><t>d</t></is></c></row>"
                         "<row r=\"2\"></row><row r=\"3\"></row></sheetData>"),
              std::string::npos)
        << sheet;
}

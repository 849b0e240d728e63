// The XML list of records: what the writer puts in the file, an
// independent reader (xmllint) on it, and reading XML into cells.

#include "GridIoTest.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridFiles.h"

#include "platform/services/Paths.h"
#include "platform/XmlScanner.h"

#include "support/RunTool.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

TEST(GridXML, TheWriterEscapesTheAmpersandItsOwnWay)
{
    TempDir dir;
    TExStringGrid g;
    Shape(g, 1, 1);
    g.SetCells(0, 0, "a&b");
    g.SaveToXML(dir.file("a.xml"), "List", "Record");
    EXPECT_EQ(ReadFile(dir.file("a.xml")), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<List>\r\n<Record>\r\n"
                                           "<FIELD0>a$amp;b</FIELD0>\r\n</Record>\r\n</List>\r\n");
    TExStringGrid h;
    Shape(h, 1, 1);
    h.LoadFromXML(dir.file("a.xml"));
    EXPECT_EQ(h.Cells(0, 0), "a&b");
}

TEST(GridXML, XmllintReadsOurFilesAndTheyReloadToTheSameCells)
{
    // The grid's defaults have one fixed column and row; with the fixed
    // cells left out of the file the cells read back where they were.
    const std::vector<std::vector<std::string>> cells = {
        {"\xE2\x82\xAC 5", "20 \xC2\xB0" "C", "a<b>\"c\"&d", "", "bell\x07" "end"},
        {"l1\r\nl2", "tab\there", "$amp; &amp;", "\xF0\x9F\x99\x82", "x"},
    };
    TempDir dir;
    for (const char* encoding : {"ISO-8859-1", "UTF-8", "windows-1252", "US-ASCII"}) {
        TExStringGrid g;
        g.SetColCount(6);
        g.SetRowCount(3);
        g.SaveFixedCells = false;
        g.XMLEncoding = encoding;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c)
                g.SetCells(c + 1, r + 1, cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        const std::string path = dir.file(std::string(encoding) + ".xml");
        g.SaveToXML(path, "List", "Record", nullptr, true);
        // xmllint: Debian libxml2-utils, installed by scripts/install-deps.
        EXPECT_EQ(RunTool("xmllint --noout '" + path + "'"), "") << encoding;

        TExStringGrid h;
        h.SaveFixedCells = false;
        h.LoadFromXML(path);
        ASSERT_EQ(h.RowCount(), 3) << encoding;
        ASSERT_EQ(h.ColCount(), 6) << encoding;
        // The control character is left out.
        EXPECT_EQ(Row(h, 1), (std::vector<std::string>{"", cells[0][0], cells[0][1], cells[0][2], "", "bellend"}))
            << encoding;
        // "$amp;" in a cell reads back as "&" (the format's own escape).
        EXPECT_EQ(Row(h, 2), (std::vector<std::string>{"", cells[1][0], cells[1][1], "& &amp;", cells[1][3], "x"}))
            << encoding;
    }
    // ISO-8859-1 is what the file holds: one byte for the degree sign, a
    // reference for the euro sign it lacks.
    const std::string latin1 = ReadFile(dir.file("ISO-8859-1.xml"));
    EXPECT_NE(latin1.find("20 \xB0" "C"), std::string::npos);
    EXPECT_NE(latin1.find("&#8364; 5"), std::string::npos);
    EXPECT_NE(latin1.find("<FIELD0>l1&#13;\nl2</FIELD0>"), std::string::npos) << latin1;
}

// A grid far larger than the pieces the file is written in reads back cell
// for cell, texts of plain ASCII and texts beyond it side by side, in a
// single-byte encoding and in UTF-8.
TEST(GridXML, ALargeGridIsWrittenPieceByPieceAndReadsBack)
{
    constexpr int Rows = 20000, Cols = 4;
    const auto text = [](int c, int r) {
        switch (c) {
        case 0: return "r" + std::to_string(r);
        case 1: return "a&b <" + std::to_string(r) + "> \"q\"";
        case 2: return r % 100 ? "\xC3\xA9t\xC3\xA9 & \xE2\x82\xAC" + std::to_string(r) : "two\r\nlines";
        default: return r % 3 ? std::string() : std::to_string(r);
        }
    };
    TempDir dir;
    for (const char* encoding : {"ISO-8859-1", "UTF-8"}) {
        SCOPED_TRACE(encoding);
        TExStringGrid g;
        Shape(g, Cols, Rows);
        g.XMLEncoding = encoding;
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) g.SetCells(c, r, text(c, r));
        const std::string path = dir.file("big.xml");
        g.SaveToXML(path, "List", "Record", nullptr, true);
        const std::string bytes = ReadFile(path);
        EXPECT_NE(bytes.find("<Record>\r\n<FIELD0>r7</FIELD0>\r\n<FIELD1>a$amp;b &lt;7&gt; &quot;q&quot;</FIELD1>\r\n"),
                  std::string::npos);
        const std::string end = "</FIELD3>\r\n</Record>\r\n</List>\r\n";
        ASSERT_GT(bytes.size(), end.size());
        EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);

        TExStringGrid h;
        Shape(h, 1, 1);
        h.LoadFromXML(path);
        ASSERT_EQ(h.RowCount(), Rows);
        ASSERT_EQ(h.ColCount(), Cols);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) ASSERT_EQ(h.Cells(c, r), text(c, r)) << c << "," << r;
    }
}

// An error while the rows are written (here raised by the export
// notification of a row far into the grid, after much of the file was
// written) leaves the file that was there as it was, with no temporary
// file beside it.
TEST(GridXML, AnErrorWhileRowsAreWrittenLeavesTheOldFile)
{
    TempDir dir;
    const std::string path = dir.file("keep.xml");
    WriteFile(path, "<List/>");
    TStopsAtRow g(20000);
    Shape(g, 5, 25000);
    for (int r = 0; r < 25000; ++r)
        for (int c = 0; c < 5; ++c) g.SetCells(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
    EXPECT_EQ(ThrownMessage([&] { g.SaveToXML(path, "List", "Record"); }), "stopped at row 20000");
    EXPECT_EQ(ReadFile(path), "<List/>");
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"keep.xml"});
}

// The progress goes from 0 at the first saved row to 100 at the last,
// also when the saved area starts below the fixed rows.
TEST(GridXML, TheProgressRunsFromNoneToAll)
{
    const struct {
        bool saveFixed;
        std::vector<int> progress;
    } cases[] = {{true, {0, 25, 50, 75, 100}}, {false, {0, 33, 67, 100}}};
    TempDir dir;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.saveFixed);
        TExStringGrid g;
        g.SetColCount(2);
        g.SetRowCount(5);
        g.SaveFixedCells = k.saveFixed;
        std::vector<int> seen;
        g.OnFileProgress = [&](TObject*, std::int16_t p) { seen.push_back(p); };
        g.SaveToXML(dir.file("p.xml"), "List", "Record");
        EXPECT_EQ(seen, k.progress);
    }
}

TEST(GridXML, FieldNamesAreCheckedAndFillUpWithFieldNumbers)
{
    TempDir dir;
    TExStringGrid g;
    Shape(g, 3, 1);
    for (int c = 0; c < 3; ++c) g.SetCells(c, 0, IntToStr(c));
    TStringList names;
    names.Add("first");
    names.Add("second");
    g.SaveToXML(dir.file("n.xml"), "Items", "Item", &names);
    EXPECT_EQ(ReadFile(dir.file("n.xml")), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<Items>\r\n<Item>\r\n"
                                           "<first>0</first>\r\n<second>1</second>\r\n<FIELD2>2</FIELD2>\r\n"
                                           "</Item>\r\n</Items>\r\n");
    EXPECT_EQ(ThrownMessage([&] { g.SaveToXML(dir.file("bad.xml"), "List", "my rec"); }), "Invalid XML name \"my rec\"");
    TStringList bad;
    bad.Add("a<b");
    EXPECT_EQ(ThrownMessage([&] { g.SaveToXML(dir.file("bad.xml"), "List", "Rec", &bad); }), "Invalid XML name \"a<b\"");
    g.XMLEncoding = "x\" ?><evil";
    EXPECT_NE(ThrownMessage([&] { g.SaveToXML(dir.file("bad.xml"), "List", "Rec"); }).find("Invalid XML encoding"),
              std::string::npos);
    EXPECT_FALSE(FileExists(dir.file("bad.xml")));
}

TEST(GridXML, ReadingErrorsNameTheFile)
{
    TempDir dir;
    const std::string path = dir.file("broken.xml");
    WriteFile(path, "<List>\r\n<Record>\r\n<F>x</G>\r\n</Record>\r\n</List>\r\n");
    TExStringGrid g;
    const std::string m = ThrownMessage([&] { g.LoadFromXML(path); });
    EXPECT_EQ(m.rfind("XMLDOM Parsing error ", 0), 0u) << m;
    EXPECT_NE(m.find(" on line 3 in " + path), std::string::npos) << m;
    EXPECT_EQ(ThrownMessage([&] { g.LoadFromXML(dir.file("none.xml")); }), "XML file not found: " + dir.file("none.xml"));
}

TEST(GridXML, TheReaderUnescapesTwiceAndReadsAttributesAndLevels)
{
    TempDir dir;
    struct Case {
        std::string xml;
        bool levelToRow;
        std::vector<std::vector<std::string>> rows;
    };
    const Case cases[] = {
        // The parser's unescape, then this format's: "&amp;lt;" is "<".
        {"<L><R><F>&amp;lt;x&amp;gt; $amp;</F></R></L>", false, {{"<x> &"}}},
        // A record of attributes fills one row (and the childless element
        // one empty cell after them).
        {"<L><R a=\"1\" b=\"2\"/><R a=\"3\" b=\"4\"/></L>", false, {{"1", "2", ""}, {"3", "4", ""}}},
        // Each nested group on a row of its own, the record's own row first.
        {"<L><R><G><a>1</a><b>2</b></G><G><a>3</a><b>4</b></G></R></L>", true, {{"", ""}, {"1", "2"}, {"3", "4"}}},
        // LevelToRow never writes above the first row.
        {"<L><R>text</R></L>", true, {{"text"}}},
    };
    for (const Case& k : cases) {
        const std::string path = dir.file("in.xml");
        WriteFile(path, k.xml);
        TExStringGrid g;
        Shape(g, 1, 1);
        g.LoadFromXML(path, k.levelToRow);
        ASSERT_EQ(g.RowCount(), static_cast<int>(k.rows.size())) << k.xml;
        for (std::size_t r = 0; r < k.rows.size(); ++r) EXPECT_EQ(Row(g, static_cast<int>(r)), k.rows[r]) << k.xml;
    }
}

TEST(GridXML, FieldNamesGoIntoTheFirstRow)
{
    TempDir dir;
    const std::string path = dir.file("named.xml");
    WriteFile(path, "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<L>\r\n<R><id>1</id><name>A</name></R>\r\n"
                    "<R><id>2</id><name>B</name></R>\r\n</L>\r\n");
    TExStringGrid g;
    g.LoadFromXML(path, false, true);
    ASSERT_EQ(g.RowCount(), 3);
    EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"id", "name"}));
    EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"1", "A"}));
    EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"2", "B"}));
}

TEST(GridXML, DeeplyNestedFilesDoNotExhaustTheStack)
{
    TempDir dir;
    const std::string path = dir.file("deep.xml");
    std::string chain = "<L><R>", branches = "<L><R><c/>";
    for (int i = 0; i < 100000; ++i) chain += "<a>";
    chain += "x";
    for (int i = 0; i < 100000; ++i) chain += "</a>";
    WriteFile(path, chain + "</R></L>");
    TExStringGrid g;
    Shape(g, 1, 1);
    g.LoadFromXML(path);
    EXPECT_EQ(g.Cells(0, 0), "x");

    for (int i = 0; i < 2000; ++i) branches += "<a><b/>";
    for (int i = 0; i < 2000; ++i) branches += "</a>";
    WriteFile(path, branches + "</R></L>");
    EXPECT_EQ(ThrownMessage([&] { g.LoadFromXML(path); }), "XML file nested more than 1000 levels deep: " + path);
}

// A field of blanks or a tab reads back as it was written; a record or a
// list holding only line breaks between its tags holds no field.
TEST(GridXML, FieldsOfBlanksReadBackAndLineBreaksBetweenTagsAreNoFields)
{
    TempDir dir;
    const std::string path = dir.file("ws.xml");
    TExStringGrid g;
    Shape(g, 4, 1);
    g.SetCells(0, 0, " ");
    g.SetCells(1, 0, "\t");
    g.SetCells(2, 0, "x");
    g.SetCells(3, 0, " \t ");
    g.SaveToXML(path, "List", "Record");
    TExStringGrid h;
    Shape(h, 1, 1);
    h.LoadFromXML(path);
    EXPECT_EQ(Row(h, 0), (std::vector<std::string>{" ", "\t", "x", " \t "}));

    struct Case {
        std::string xml;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {"<List>\r\n<Record>\r\n</Record>\r\n<Record>\r\n<FIELD0>a</FIELD0>\r\n<FIELD1>b</FIELD1>\r\n</Record>\r\n"
         "</List>\r\n",
         {{"", ""}, {"a", "b"}}},
        {"<List>\r\n\t<Record>\r\n\t</Record>\r\n</List>\r\n", {{""}}},
        {"<List>\r\n</List>\r\n", {{""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        WriteFile(path, c.xml);
        TExStringGrid k;
        Shape(k, 1, 1);
        k.LoadFromXML(path);
        ASSERT_EQ(k.RowCount(), static_cast<int>(c.rows.size()));
        for (std::size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(Row(k, static_cast<int>(r)), c.rows[r]);
    }
}

// Fields the writer leaves out (empty cells without ExportEmptyCells, the
// covered cells of a merged area) shift no later field: a field named
// FIELD and its column goes to that column. Fields of other names are
// placed one after the other.
TEST(GridXML, FieldsNamedByTheirColumnGoToThatColumn)
{
    TempDir dir;
    const std::string path = dir.file("gaps.xml");
    TExStringGrid g;
    Shape(g, 3, 3);
    g.SetCells(0, 0, "wide");
    g.MergeCells(0, 0, 2, 1);
    g.SetCells(2, 0, "r");
    g.SetCells(1, 1, "middle");
    g.SetCells(2, 2, "last");
    g.SaveToXML(path, "List", "Record");
    EXPECT_NE(ReadFile(path).find("<Record>\r\n<FIELD1>middle</FIELD1>\r\n</Record>"), std::string::npos);
    TExStringGrid h;
    Shape(h, 1, 1);
    h.LoadFromXML(path);
    ASSERT_EQ(h.ColCount(), 3);
    EXPECT_EQ(Row(h, 0), (std::vector<std::string>{"wide", "", "r"}));
    EXPECT_EQ(Row(h, 1), (std::vector<std::string>{"", "middle", ""}));
    EXPECT_EQ(Row(h, 2), (std::vector<std::string>{"", "", "last"}));

    WriteFile(path, "<L><R><a>1</a><c>3</c></R><R><FIELD2>x</FIELD2><y>4</y><FIELD02>z</FIELD02></R></L>");
    TExStringGrid k;
    Shape(k, 1, 1);
    k.LoadFromXML(path);
    ASSERT_EQ(k.ColCount(), 5);
    EXPECT_EQ(Row(k, 0), (std::vector<std::string>{"1", "3", "", "", ""}));
    EXPECT_EQ(Row(k, 1), (std::vector<std::string>{"", "", "x", "4", "z"}));
}

// A file is checked whole before the grid changes: one damaged at its end,
// or needing more columns than a grid has, is refused naming the file and
// leaves the grid as it was.
TEST(GridXML, AFileDamagedOrTooLargeLeavesTheGridUntouched)
{
    TempDir dir;
    std::string records;
    for (int r = 0; r < 2000; ++r) records += "<R><FIELD0>v" + std::to_string(r) + "</FIELD0></R>\r\n";
    std::string wide = "<R>";
    for (int c = 0; c <= GridFileMaxCols; ++c) wide += "<f>x</f>";
    wide += "</R>";
    struct Case {
        const char* name;
        std::string xml, refusal;
    } cases[] = {
        {"cut.xml", "<L>\r\n" + records + "<R><FIELD0>last</FIELD0>", "XMLDOM Parsing error 1 on line 2002 in "},
        {"wide.xml", "<L>" + records + wide + "</L>", "XML file needs more than 16384 columns: "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path = dir.file(k.name);
        WriteFile(path, k.xml);
        TExStringGrid g;
        Shape(g, 2, 2);
        g.SetCells(1, 1, "kept");
        const std::string message = ThrownMessage([&] { g.LoadFromXML(path); });
        EXPECT_EQ(message.rfind(k.refusal, 0), 0u) << message;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_EQ(g.ColCount(), 2);
        EXPECT_EQ(g.RowCount(), 2);
        EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"", ""}));
        EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"", "kept"}));
    }
}

// A file is read piece by piece and converted as it comes: UTF-16 whose
// surrogate pairs straddle the pieces reads whole; a file larger than the
// 64 MiB the program's other files may have loads.
TEST(GridXML, LargeAndUtf16FilesReadWhole)
{
    TempDir dir;
    const std::string smile = "\xF0\x9F\x99\x82";
    std::string utf16 = "\xFF\xFE";
    const auto put = [&utf16](char16_t u) {
        utf16 += static_cast<char>(u & 0xFF);
        utf16 += static_cast<char>(u >> 8);
    };
    for (char ch : std::string("<L><R><F>a")) put(static_cast<char16_t>(ch));
    for (int i = 0; i < 40000; ++i) {
        put(0xD83D);
        put(0xDE42);
    }
    for (char ch : std::string("</F></R></L>")) put(static_cast<char16_t>(ch));
    WriteFile(dir.file("u16.xml"), utf16);
    TExStringGrid g;
    Shape(g, 1, 1);
    g.LoadFromXML(dir.file("u16.xml"));
    std::string expected = "a";
    for (int i = 0; i < 40000; ++i) expected += smile;
    EXPECT_EQ(g.Cells(0, 0), expected);

    const std::string path = dir.file("big.xml");
    {
        std::ofstream f(path, std::ios::binary);
        f << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<List>\r\n";
        const std::string field(std::size_t(1) << 20, 'x');
        for (int i = 0; i < 70; ++i) f << "<Record>\r\n<FIELD0>" << field << "</FIELD0>\r\n<FIELD1>\xB0" << i << "</FIELD1>\r\n</Record>\r\n";
        f << "</List>\r\n";
    }
    TExStringGrid big;
    Shape(big, 1, 1);
    big.LoadFromXML(path);
    ASSERT_EQ(big.RowCount(), 70);
    ASSERT_EQ(big.ColCount(), 2);
    EXPECT_EQ(big.Cells(0, 69).size(), std::size_t(1) << 20);
    EXPECT_EQ(big.Cells(1, 69), "\xC2\xB0" "69");
}

// The file is read in pieces into the scanner's buffer, which it refills
// and grows: a field whose text (with a line end in it) ends just before, at
// or just after the buffer's end, or twice its size away, reads whole.
TEST(GridXML, AFieldAtTheEdgeOfTheReadersBufferReadsWhole)
{
    constexpr std::size_t B = TXmlScanner::FirstBufferBytes;
    TempDir dir;
    const std::string path = dir.file("edge.xml");
    const std::string head = "<L><R><F>", between = "</F><F>v";
    for (const std::size_t end : {B - 1, B, B + 1, 2 * B - 1, 2 * B})
        for (const std::string lineEnd : {"\r", "\n", "\r\n"}) {
            SCOPED_TRACE(std::to_string(end) + (lineEnd == "\n" ? " LF" : lineEnd == "\r" ? " CR" : " CR LF"));
            const std::size_t pad = end - head.size() - between.size() - lineEnd.size() - 1;
            WriteFile(path, head + std::string(pad, 'p') + between + lineEnd + "w</F></R></L>");
            TExStringGrid g;
            Shape(g, 1, 1);
            g.LoadFromXML(path);
            ASSERT_EQ(g.ColCount(), 2);
            EXPECT_EQ(g.Cells(0, 0).size(), pad);
            EXPECT_EQ(g.Cells(1, 0), "v\nw");
        }
}

// --- grids that hold few cells in many columns ----------------------------------------------------

// A row's fields are its cells, far apart or not: the columns between
// them write nothing.
TEST(GridXML, AWideGridWritesTheFieldsOfTheCellsItHolds)
{
    TempDir dir;
    TExStringGrid g;
    Shape(g, 2000, 3);
    g.SetCells(0, 0, "a");
    g.SetCells(1999, 0, "z");
    g.SetCells(1000, 2, "m<");
    g.SaveToXML(dir.file("w.xml"), "List", "Record");
    EXPECT_EQ(ReadFile(dir.file("w.xml")), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<List>\r\n"
                                           "<Record>\r\n<FIELD0>a</FIELD0>\r\n<FIELD1999>z</FIELD1999>\r\n</Record>\r\n"
                                           "<Record>\r\n</Record>\r\n"
                                           "<Record>\r\n<FIELD1000>m&lt;</FIELD1000>\r\n</Record>\r\n</List>\r\n");
}

// The save of the cells a grid holds writes the very bytes a walk over
// every column of every row writes (an application's save event, which may
// give any cell a text, makes the save walk them all), also with field
// names and with empty fields quoted or not.
TEST(GridXML, SavingTheCellsHeldWritesWhatAWalkOverEveryColumnWrites)
{
    struct Case {
        THeldSaveCase held;
        bool exportEmpty = false;
    };
    std::vector<Case> cases;
    for (const THeldSaveCase& k : HeldSaveCases()) cases.push_back({k});
    cases.push_back({{"empty fields", [](TExStringGrid&) {}}, true});
    cases.push_back({{"unquoted empty fields", [](TExStringGrid& g) { g.QuoteEmptyCells = false; }}, true});
    TempDir dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.held.What);
        TExStringGrid g;
        FillScattered(g);
        k.held.Set(g);
        TStringList names;
        names.Add("first");
        names.Add("second");
        const std::string held = dir.file("held.xml"), walked = dir.file("walked.xml");
        g.SaveToXML(held, "List", "Record", &names, k.exportEmpty);
        g.OnSaveCell = [](TObject*, int, int, std::string&) {};
        g.SaveToXML(walked, "List", "Record", &names, k.exportEmpty);
        EXPECT_EQ(ReadFile(held), ReadFile(walked));
        EXPECT_NE(ReadFile(held).find("</second>"), std::string::npos);
    }
}

TEST(GridXML, TheSaveOfAWideGridVisitsTheCellsItHoldsOnly)
{
    TempDir dir;
    constexpr int rows = 50, cols = 16000;
    TTypeCountingGrid g;
    FillWideSparse(g, cols, rows);
    // The cell types asked, and the cells the store is asked for however
    // the save reads them (a loop over every column asks for each).
    g.Asked = 0;
    const long long read = TGridRowCells::Lookups();
    g.SaveToXML(dir.file("v.xml"), "List", "Record");
    EXPECT_LE(g.Asked, 4 * rows + 1);
    EXPECT_LE(TGridRowCells::Lookups() - read, 6LL * 4 * rows);
    TExStringGrid h;
    Shape(h, 1, 1);
    h.LoadFromXML(dir.file("v.xml"));
    EXPECT_EQ(h.ColCount(), cols);
    EXPECT_EQ(h.Cells(cols - 1, rows - 1), "last");
    EXPECT_EQ(h.Cells(5, 7), "Y");
}

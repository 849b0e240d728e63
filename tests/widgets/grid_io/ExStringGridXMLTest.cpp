// The XML list of records: what the writer puts in the file, an
// independent reader (xmllint) on it, and reading XML into cells.

#include "GridIoTest.h"

#include "widgets/ExStringGrid.h"

#include "platform/services/Paths.h"

#include "support/RunTool.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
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
    EXPECT_EQ(ThrownMessage([&] { g.LoadFromXML(path); }), "XML file nested more than 1000 levels deep");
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

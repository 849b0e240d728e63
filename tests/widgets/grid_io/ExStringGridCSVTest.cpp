// Comma-separated text: the writer's quoting, a real CSV reader on our
// files, the delimiter guess, the growth of the grid and insert mode.

#include "GridIoTest.h"

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_render/FloatingFooter.h"

#include "platform/services/Streams.h"

#include "support/RunTool.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

void LoadText(TExStringGrid& g, const std::string& bytes, int maxRows = 0)
{
    TMemoryStream s(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    g.LoadFromCSVStream(s, maxRows);
}

// Cells holding what CSV has to quote.
const std::vector<std::vector<std::string>> Awkward = {
    {"plain", "say \"hi\"", "a,b", ""},
    {"l1\r\nl2", "both \"q\"\r\nand, comma", " lead", "\xE2\x82\xAC \xC2\xB0" "C"},
    {"", "x;y", "end\"", "\"\""},
};

void Fill(TExStringGrid& g, const std::vector<std::vector<std::string>>& cells)
{
    Shape(g, static_cast<int>(cells[0].size()), static_cast<int>(cells.size()));
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c)
            g.SetCells(static_cast<int>(c), static_cast<int>(r), cells[r][c]);
}

} // namespace

TEST(GridCSV, TheWriterQuotesWhatNeedsIt)
{
    struct Case {
        std::string cell;
        bool java;
        std::string written;
    };
    const Case cases[] = {
        {"say \"hi\"", false, "\"say \"\"hi\"\"\""},
        {"a,b", false, "\"a,b\""},
        {"", false, "\"\""},
        {"", true, "^"},
        {"l1\r\nl2", true, "l1~l2"},
        {"l1\r\nl2", false, "\"l1\vl2\""},
        {"plain", false, "plain"},
        // The reader drops blanks in front of a field.
        {" lead", false, "\" lead\""},
        // JavaCSV leaves text with the delimiter unquoted no more: it
        // would read back as two fields.
        {"a,b", true, "\"a,b\""},
    };
    TempDir dir;
    for (const Case& k : cases) {
        TExStringGrid g;
        Shape(g, 1, 1);
        g.JavaCSV = k.java;
        g.SetCells(0, 0, k.cell);
        const std::string path = dir.file("one.csv");
        g.SaveToCSV(path);
        EXPECT_EQ(ReadFile(path), k.written + "\r\n") << k.cell << (k.java ? " (JavaCSV)" : "");

        TExStringGrid h;
        Shape(h, 1, 1);
        h.JavaCSV = k.java;
        h.LoadFromCSV(path);
        EXPECT_EQ(h.Cells(0, 0), k.cell) << k.cell << (k.java ? " (JavaCSV)" : "");
    }
}

TEST(GridCSV, UnicodeWritesUtf8WithAMarkAndAnsiIsWindows1252)
{
    TempDir dir;
    TExStringGrid g;
    Shape(g, 2, 1);
    g.SetCells(0, 0, "\xC2\xB0" "C");
    g.SetCells(1, 0, "\xE2\x82\xAC");
    g.SaveToCSV(dir.file("u.csv"), true);
    EXPECT_EQ(ReadFile(dir.file("u.csv")), "\xEF\xBB\xBF\xC2\xB0" "C,\xE2\x82\xAC\r\n");
    g.SaveToCSV(dir.file("a.csv"));
    EXPECT_EQ(ReadFile(dir.file("a.csv")), "\xB0" "C,\x80\r\n");
    for (const char* name : {"u.csv", "a.csv"}) {
        TExStringGrid h;
        Shape(h, 1, 1);
        h.LoadFromCSV(dir.file(name));
        EXPECT_EQ(Row(h, 0), (std::vector<std::string>{"\xC2\xB0" "C", "\xE2\x82\xAC"})) << name;
    }
}

TEST(GridCSV, OemConvertWritesAndReadsCodePage437)
{
    TempDir dir;
    TExStringGrid g;
    Shape(g, 2, 1);
    g.OemConvert = true;
    g.SetCells(0, 0, "M\xC3\xBCller");
    g.SetCells(1, 0, "x");
    g.SaveToCSV(dir.file("oem.csv"), true);
    EXPECT_EQ(ReadFile(dir.file("oem.csv")), "M\x81ller,x\r\n");
    TExStringGrid h;
    h.OemConvert = true;
    h.LoadFromCSV(dir.file("oem.csv"));
    EXPECT_EQ(h.Cells(0, 0), "M\xC3\xBCller");
}

TEST(GridCSV, PythonsCsvModuleReadsOurFileAndTheGridReloadsIt)
{
    // Python's csv module (python3 is installed by scripts/install-deps).
    TempDir dir;
    const std::string script = dir.file("read.py");
    // 0x0B stands for CR LF inside a field; a quoted field of ours may
    // also hold a bare LF for CR LF.
    WriteFile(script, "import csv, re, sys\n"
                      "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                      "    for row in csv.reader(f):\n"
                      "        cells = [re.sub(r'(?<!\\r)\\n', '\\r\\n', c.replace('\\x0b', '\\r\\n')) for c in row]\n"
                      "        print(' '.join(c.encode('utf-8').hex() or '-' for c in cells))\n");
    std::string expected;
    for (const auto& row : Awkward) {
        for (std::size_t c = 0; c < row.size(); ++c) expected += (c ? " " : "") + (row[c].empty() ? "-" : LowerHex(row[c]));
        expected += "\n";
    }
    for (bool always : {false, true}) {
        TExStringGrid g;
        Fill(g, Awkward);
        g.AlwaysQuotes = always;
        const std::string path = dir.file(always ? "always.csv" : "awkward.csv");
        g.SaveToCSV(path, true);
        EXPECT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + path + "'"), expected)
            << (always ? "AlwaysQuotes" : "default");

        TExStringGrid h;
        Shape(h, 1, 1);
        h.LoadFromCSV(path);
        ASSERT_EQ(h.RowCount(), 3) << (always ? "AlwaysQuotes" : "default");
        ASSERT_EQ(h.ColCount(), 4);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(Row(h, r), Awkward[static_cast<std::size_t>(r)]) << r << (always ? " AlwaysQuotes" : "");
    }
}

TEST(GridCSV, SpreadsheetFilesWithLineBreaksInsideQuotesLoad)
{
    TExStringGrid g;
    Shape(g, 1, 1);
    LoadText(g, "name,note\r\n\"Smith\",\"first\r\nsecond\"\r\nJones,\"one\nmore\"\r\n");
    ASSERT_EQ(g.RowCount(), 3);
    EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"Smith", "first\r\nsecond"}));
    EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"Jones", "one\r\nmore"}));
}

TEST(GridCSV, AQuoteNeverClosedLosesOnlyItsOwnLine)
{
    TExStringGrid g;
    Shape(g, 1, 1);
    LoadText(g, "a,\"open\r\nb,c\r\nd,e\r\n");
    ASSERT_EQ(g.RowCount(), 3);
    EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"d", "e"}));
}

TEST(GridCSV, TheDelimiterIsGuessedFromTheFirstTwoLines)
{
    struct Case {
        std::string text;
        std::vector<std::string> first;
    };
    const Case cases[] = {
        {"a;b;c\r\nd;e;f\r\n", {"a", "b", "c"}},
        // One line: only pass 3 finds it.
        {"a|b\r\n", {"a", "b"}},
        // A later candidate wins only with a strictly greater count.
        {"a;b,c\r\n", {"a;b", "c"}},
        {"a,b;c;d\r\n", {"a,b", "c", "d"}},
        // Equal counts on both lines beat a candidate on one line.
        {"a,b;c\r\nd;e\r\n", {"a,b", "c"}},
        // No candidate: each line is one field.
        {"just text\r\n", {"just text"}},
    };
    for (const Case& k : cases) {
        TExStringGrid g;
        Shape(g, 1, 1);
        LoadText(g, k.text);
        EXPECT_EQ(Row(g, 0), k.first) << k.text;
        EXPECT_EQ(g.Delimiter, '\0');
    }
}

TEST(GridCSV, LoadModeGrowsInStepsAndEndsWithTheLinesAndTheFooterRows)
{
    std::string text;
    for (int i = 0; i < 1500; ++i) text += IntToStr(i) + ",x\r\n";
    for (bool progress : {false, true}) {
        TExStringGrid g;
        g.FixedFooters = 2;
        std::vector<int> reported;
        if (progress) g.OnFileProgress = [&reported](TObject*, std::int16_t p) { reported.push_back(p); };
        LoadText(g, text);
        EXPECT_EQ(g.RowCount(), 1502);
        EXPECT_EQ(g.Cells(0, 1499), "1499");
        if (progress) {
            ASSERT_FALSE(reported.empty());
            EXPECT_EQ(reported.back(), 100);
        }
    }
    TExStringGrid g;
    LoadText(g, text, 10);
    EXPECT_EQ(g.RowCount(), 10);
}

TEST(GridCSV, InsertModePutsTheRowsAboveTheFloatingFooter)
{
    TempDir dir;
    WriteFile(dir.file("more.csv"), "n1,v1\r\nn2,v2\r\n");
    // A footer of the fixed last row reserves that row as a footer row; a
    // preview footer reserves none, and its texts still get a row of their
    // own rather than overwriting the last new row.
    for (TFooterStyle style : {fsFixedLastRow, fsColumnPreview}) {
        TExStringGrid g;
        Shape(g, 2, 3);
        g.SetCells(0, 0, "a");
        g.SetCells(0, 1, "b");
        g.SetCells(0, 2, "Sum");
        g.SetCells(1, 2, "42");
        g.FloatingFooter()->SetFooterStyle(style);
        g.FloatingFooter()->SetVisible(true);
        g.InsertFromCSV(dir.file("more.csv"));
        ASSERT_EQ(g.RowCount(), 5) << style;
        EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"b", ""}));
        EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"n1", "v1"}));
        EXPECT_EQ(Row(g, 3), (std::vector<std::string>{"n2", "v2"}));
        EXPECT_EQ(Row(g, 4), (std::vector<std::string>{"Sum", "42"}));
    }
    // Without a visible footer the rows go after the last one.
    TExStringGrid g;
    Shape(g, 2, 1);
    g.SetCells(0, 0, "a");
    g.InsertFromCSV(dir.file("more.csv"));
    ASSERT_EQ(g.RowCount(), 3);
    EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"n2", "v2"}));
}

TEST(GridCSV, EmptyInputs)
{
    TExStringGrid g;
    TMemoryStream s;
    EXPECT_EQ(ThrownMessage([&] { g.LoadFromCSVStream(s); }), "File is empty");

    // A 0-byte file given by name changes nothing.
    TempDir dir;
    WriteFile(dir.file("empty.csv"), "");
    Shape(g, 2, 2);
    g.SetCells(1, 1, "kept");
    g.LoadFromCSV(dir.file("empty.csv"));
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cells(1, 1), "kept");
    EXPECT_NE(ThrownMessage([&] { g.LoadFromCSV(dir.file("missing.csv")); }).find("missing.csv"), std::string::npos);
}

TEST(GridCSV, AppendKeepsTheFileAndAddsTheRows)
{
    TempDir dir;
    const std::string path = dir.file("log.csv");
    WriteFile(path, "old,\"two\nlines\"");
    TExStringGrid g;
    Shape(g, 2, 1);
    g.SetCells(0, 0, "new");
    g.SetCells(1, 0, "row");
    g.AppendToCSV(path);
    EXPECT_EQ(ReadFile(path), "old,\"two\nlines\"\r\nnew,row\r\n");
    g.AppendToCSV(dir.file("fresh.csv"));
    EXPECT_EQ(ReadFile(dir.file("fresh.csv")), "new,row\r\n");
}

TEST(GridCSV, LeadingBlanksAndFirstRowSkipping)
{
    TExStringGrid g;
    Shape(g, 1, 1);
    g.LoadFirstRow = false;
    LoadText(g, "head,er\r\n  a,  \"b c\", d\r\n");
    ASSERT_EQ(g.RowCount(), 1);
    EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"a", "b c", "d"}));
}

// The limits of a file are checked before the grid changes, and the message
// names the file: a line of more fields than a grid may have columns (also
// in insert mode above a floating footer, whose texts stay where they are),
// and more lines than it may have rows.
TEST(GridCSV, AFileBeyondTheLimitsIsRefusedBeforeTheGridChanges)
{
    TempDir dir;
    std::string wide = "a,b\r\n";
    for (int i = 0; i <= GridFileMaxCols; ++i) wide += i ? ",f" : "f";
    wide += "\r\n";
    WriteFile(dir.file("wide.csv"), wide);
    std::string tall;
    for (int i = 0; i <= GridFileMaxRows; ++i) tall += "x\n";
    WriteFile(dir.file("tall.csv"), tall);
    for (bool insert : {false, true}) {
        for (const char* name : {"wide.csv", "tall.csv"}) {
            SCOPED_TRACE(std::string(name) + (insert ? " inserted" : " loaded"));
            TExStringGrid g;
            Shape(g, 2, 3);
            g.SetCells(0, 0, "keep");
            g.SetCells(0, 2, "Sum");
            g.SetCells(1, 2, "42");
            g.FloatingFooter()->SetFooterStyle(fsFixedLastRow);
            g.FloatingFooter()->SetVisible(true);
            const std::string message = ThrownMessage([&] {
                if (insert)
                    g.InsertFromCSV(dir.file(name));
                else
                    g.LoadFromCSV(dir.file(name));
            });
            EXPECT_NE(message.find(dir.file(name)), std::string::npos) << message;
            EXPECT_NE(message.find(std::string(name) == "wide.csv" ? "16384 fields" : "1048576 rows"),
                      std::string::npos)
                << message;
            EXPECT_EQ(g.ColCount(), 2);
            EXPECT_EQ(g.RowCount(), 3);
            EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"keep", ""}));
            EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"Sum", "42"}));
        }
    }
    // As many fields as the grid may have columns load; delimiters inside
    // quotes are no fields.
    std::string full;
    for (int i = 0; i < GridFileMaxCols; ++i) full += i ? ",f" : "f";
    full += "\r\n\"" + std::string(2 * GridFileMaxCols, ',') + "\",end\r\n";
    WriteFile(dir.file("full.csv"), full);
    TExStringGrid g;
    Shape(g, 1, 1);
    g.LoadFromCSV(dir.file("full.csv"));
    EXPECT_EQ(g.ColCount(), GridFileMaxCols);
    EXPECT_EQ(g.Cells(GridFileMaxCols - 1, 0), "f");
    EXPECT_EQ(g.Cells(1, 1), "end");
}

// Files larger than the writer's pieces: every encoding writes the same
// cells as it reads back.
TEST(GridCSV, LargeFilesWriteAndReadBackInEveryEncoding)
{
    TempDir dir;
    constexpr int Rows = 12000;
    const std::string filler(80, 'x');
    TExStringGrid g;
    Shape(g, 4, Rows);
    for (int r = 0; r < Rows; ++r) {
        g.SetCells(0, r, "r" + std::to_string(r));
        g.SetCells(1, r, r % 7 ? "caf\xC3\xA9 " + std::to_string(r) + filler : "");
        g.SetCells(2, r, r % 5 ? "x" : "two\r\nlines, \"quoted\"");
        g.SetCells(3, r, std::to_string(r * 3));
    }
    struct Case {
        const char* what;
        bool unicode, oem;
    };
    for (const Case& k : {Case{"utf-8", true, false}, Case{"ansi", false, false}, Case{"oem", false, true}}) {
        SCOPED_TRACE(k.what);
        g.OemConvert = k.oem;
        const std::string path = dir.file(std::string(k.what) + ".csv");
        g.SaveToCSV(path, k.unicode);
        const std::string bytes = ReadFile(path);
        EXPECT_GT(bytes.size(), std::size_t(1) << 20); // more than one piece
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, k.unicode);
        TExStringGrid back;
        back.OemConvert = k.oem;
        back.LoadFromCSV(path);
        ASSERT_EQ(back.RowCount(), Rows);
        for (int r = 0; r < Rows; r += 331)
            for (int c = 0; c < 4; ++c) ASSERT_EQ(back.Cells(c, r), g.Cells(c, r)) << c << "," << r;
    }
}

// The reader takes a file a megabyte at a time: a record whose quotes,
// doubled quotes, line ends or blanks before a quote straddle two pieces
// reads as one that does not.
TEST(GridCSV, RecordsAcrossTheReadersPiecesReadTheSame)
{
    struct Case {
        std::string records;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {"a,\"b\"\"c\"\r\nd,e\r\n", {{"a", "b\"c"}, {"d", "e"}}},
        {"a,\"two\r\nlines\"\r\nd,e\r\n", {{"a", "two\r\nlines"}, {"d", "e"}}},
        {"a,\"\"\r\n\"\",e\r\n", {{"a", ""}, {"", "e"}}},
        // Blanks before a field's quote: the quote still opens it.
        {"a,  \"two\r\nlines\"\r\nd,e\r\n", {{"a", "two\r\nlines"}, {"d", "e"}}},
        {"  \"two\r\nlines\",b\r\nd,e\r\n", {{"two\r\nlines", "b"}, {"d", "e"}}},
        // A quote inside a field (also after a blank) is text.
        {"a,b \"c\r\nd\"e,f\r\n", {{"a", "b \"c"}, {"d\"e", "f"}}},
        // A quote never closed loses only its own line.
        {"a,\"open\r\nd,e\r\nf,g", {{"a", "open"}, {"d", "e"}, {"f", "g"}}},
    };
    TempDir dir;
    for (const Case& k : cases) {
        for (std::size_t shift = 0; shift < 12; ++shift) {
            SCOPED_TRACE(k.records + " shifted by " + std::to_string(shift));
            // The first record ends a few bytes before the first megabyte.
            const std::string filler(std::size_t(1 << 20) - 2 - shift, 'f');
            const std::string text = filler + "\r\n" + k.records;
            WriteFile(dir.file("p.csv"), text);
            TExStringGrid g;
            Shape(g, 1, 1);
            g.Delimiter = ',';
            g.LoadFromCSV(dir.file("p.csv"));
            ASSERT_EQ(g.RowCount(), static_cast<int>(k.rows.size()) + 1);
            EXPECT_EQ(g.Cells(0, 0), filler);
            for (std::size_t r = 0; r < k.rows.size(); ++r) {
                std::vector<std::string> want = k.rows[r];
                want.resize(static_cast<std::size_t>(g.ColCount()));
                EXPECT_EQ(Row(g, static_cast<int>(r) + 1), want);
            }
        }
    }
}

// A file is not refused for its size: one larger than the 64 MiB the
// program's other files may have loads (here 70 lines of a megabyte).
TEST(GridCSV, AFileLargerThanTheOtherFilesLimitLoads)
{
    TempDir dir;
    const std::string path = dir.file("big.csv");
    {
        std::ofstream f(path, std::ios::binary);
        const std::string line = std::string(std::size_t(1) << 20, 'x') + ",y\r\n";
        for (int i = 0; i < 70; ++i) f << line;
    }
    TExStringGrid g;
    Shape(g, 1, 1);
    g.LoadFromCSV(path);
    ASSERT_EQ(g.RowCount(), 70);
    EXPECT_EQ(g.Cells(0, 69).size(), std::size_t(1) << 20);
    EXPECT_EQ(g.Cells(1, 69), "y");
}

// The reader holds a record in a buffer of a megabyte that grows while the
// record does not fit: a last record that ends just before, at or just
// after the buffer's end (and twice its size), however it ends, reads as
// it is, its line end no part of its text; through a file, a stream and an
// insert alike.
TEST(GridCSV, ALastRecordAtTheEdgeOfTheReadersBufferReadsWhole)
{
    constexpr std::size_t Buffer = std::size_t(1) << 20;
    struct Ending {
        const char* what;
        std::string bytes, kept;  // the record's last bytes; what of them the cell keeps
    };
    const Ending endings[] = {{"CR", "\r", ""}, {"quote", "\"", "\""}, {"CR LF", "\r\n", ""},
                              {"LF", "\n", ""}, {"nothing", "", ""}};
    TempDir dir;
    const std::string path = dir.file("edge.csv");
    // A header whose quote is never closed: from there on records end at
    // every line break.
    for (const std::string& header : {std::string(), std::string("h1,h2\r\n"), std::string("\"h2\r\n")})
        for (const std::size_t size : {Buffer - 1, Buffer, Buffer + 1, 2 * Buffer})
            for (const Ending& e : endings) {
                // (A quote last would close the unclosed header's quote.)
                if (header[0] == '"' && e.bytes == "\"") continue;
                // The record (with its ending) is size bytes long, the file
                // ends with it.
                const std::size_t text = size - e.bytes.size() - header.size();
                const std::string bytes = header + std::string(text, 'a') + e.bytes;
                const std::string want = std::string(text, 'a') + e.kept;
                WriteFile(path, bytes);
                const int last = header.empty() ? 0 : 1;
                // Inserting reads a file as loading does: once is enough.
                const bool insertToo = header.empty() && size == Buffer && e.bytes == "\r";
                for (const char* how : {"file", "stream", "insert"}) {
                    if (std::string(how) == "insert" && !insertToo) continue;
                    SCOPED_TRACE(std::string(how) + (header.empty() ? "" : " after a header") + ", " +
                                 std::to_string(size) + " bytes ending in " + e.what);
                    TExStringGrid g;
                    Shape(g, 1, 1);
                    // The delimiter is guessed (from the same records) in
                    // one case of each size and ending; given in the others.
                    if (!header.empty() || std::string(how) != "file") g.Delimiter = ',';
                    if (std::string(how) == "stream")
                        LoadText(g, bytes);
                    else if (std::string(how) == "insert")
                        g.InsertFromCSV(path);
                    else
                        g.LoadFromCSV(path);
                    const int row = std::string(how) == "insert" ? last + 1 : last;
                    ASSERT_EQ(g.RowCount(), row + 1);
                    EXPECT_TRUE(g.Cells(0, row) == want) << g.Cells(0, row).size() << " bytes read";
                    if (!header.empty()) {
                        EXPECT_EQ(g.Cells(g.ColCount() - 1, row - 1), "h2");
                    }
                }
            }

    // A lone CR ends the last record as it ends the others.
    TExStringGrid g;
    Shape(g, 1, 1);
    LoadText(g, "h1,h2\rc,d\r");
    EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"h1", "h2"}));
    EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"c", "d"}));
}

// Fixed-width text and the column-aligned listing.

#include "widgets/ExStringGrid.h"

#include "platform/services/Paths.h"
#include "platform/services/TextFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A grid without fixed cells holding the columns given (top to bottom).
void Fill(TExStringGrid& g, const std::vector<std::vector<std::string>>& cols)
{
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    g.SetColCount(static_cast<int>(cols.size()));
    g.SetRowCount(static_cast<int>(cols[0].size()));
    for (std::size_t c = 0; c < cols.size(); ++c)
        for (std::size_t r = 0; r < cols[c].size(); ++r) g.SetCells(static_cast<int>(c), static_cast<int>(r), cols[c][r]);
}

std::vector<int> Items(const TIntList& l)
{
    std::vector<int> r;
    for (int i = 0; i < l.Count(); ++i) r.push_back(l.Items(i));
    return r;
}

} // namespace

TEST(GridFixedText, MissingWidthsAreTheLongestLinePlusOneAndGivenWidthsCut)
{
    TempDir dir;
    TExStringGrid g;
    Fill(g, {{"abcdefg", "x"}, {"hello", ""}});
    // An empty width list is filled in place with each column's longest line plus one: "abcdefg"
    // (7) gives 8 and "hello" (5) gives 6. Each cell is padded with spaces to its width, so the
    // empty cell under "hello" becomes six spaces, and every record ends in CRLF.
    TIntList widths(0, 0);
    g.SaveToFixed(dir.file("a.txt"), widths);
    EXPECT_EQ(Items(widths), (std::vector<int>{8, 6}));
    EXPECT_EQ(ReadFile(dir.file("a.txt")), "abcdefg hello \r\nx             \r\n");

    // A list holding only the first width cuts that column to it ("abcdefg" becomes "abc"). The
    // second column, not given, is measured as before and appended to the same list.
    TIntList given(0, 0);
    given.Add(3);
    g.SaveToFixed(dir.file("b.txt"), given);
    EXPECT_EQ(Items(given), (std::vector<int>{3, 6}));
    EXPECT_EQ(ReadFile(dir.file("b.txt")), "abchello \r\nx        \r\n");

    // A line break in a cell would end the record.
    g.SetCells(1, 1, "l1\r\nl2");
    // Width 2 cuts "abcdefg" to "ab" and pads "x" to "x ". The cell's CRLF is written as one
    // space, so "l1 l2" (5 characters) pads to 6.
    TIntList six(0, 0);
    six.Add(2);
    six.Add(6);
    g.SaveToFixed(dir.file("m.txt"), six);
    EXPECT_EQ(ReadFile(dir.file("m.txt")), "abhello \r\nx l1 l2 \r\n");

    // A width of zero or below is refused with a message naming it, and the check after the loop
    // shows that no file was created for it.
    for (int bad : {0, -2}) {
        TIntList w(0, 0);
        w.Add(4);
        w.Add(bad);
        const std::string m = ThrownMessage([&] { g.SaveToFixed(dir.file("c.txt"), w); });
        EXPECT_NE(m.find("width " + IntToStr(bad)), std::string::npos) << m;
    }
    EXPECT_FALSE(FileExists(dir.file("c.txt")));
}

TEST(GridFixedText, PositionsAreSortedAndReadColumnsBetweenThem)
{
    TempDir dir;
    // Two records of eight characters each, padded with spaces, for a column cut at character 5.
    WriteFile(dir.file("in.txt"), "abcdefgh\r\nab  12  \r\n");
    TExStringGrid g;
    Fill(g, {{""}});
    TIntList pos(0, 0);
    // The positions are given out of order. The call sorts the list in place to 1, 5, 9, and these
    // 1-based starts bound two columns: characters 1 to 4 and 5 to 8.
    for (int p : {9, 1, 5}) pos.Add(p);
    g.LoadFromFixed(dir.file("in.txt"), pos, true, -1);
    EXPECT_EQ(Items(pos), (std::vector<int>{1, 5, 9}));
    ASSERT_EQ(g.ColCount(), 2);
    ASSERT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cells(0, 0), "abcd");
    EXPECT_EQ(g.Cells(1, 0), "efgh");
    // The padding spaces of "ab  " and "12  " do not come back in the cells.
    EXPECT_EQ(g.Cells(0, 1), "ab");
    EXPECT_EQ(g.Cells(1, 1), "12");

    TIntList bad(0, 0);
    // A position of 0 is refused, and the message names it.
    for (int p : {1, 0}) bad.Add(p);
    EXPECT_NE(ThrownMessage([&] { g.LoadFromFixed(dir.file("in.txt"), bad, true, -1); }).find("position 0"),
              std::string::npos);
    EXPECT_EQ(ThrownMessage([&] { g.LoadFromFixed(dir.file("none.txt"), pos, true, -1); }),
              "File " + dir.file("none.txt") + " not found");
}

TEST(GridFixedText, MaxRowsLimitsTheLinesRead)
{
    // -1 reads every line; any other value n reads n lines, and at least
    // one: MaxRows 0 reads the first line.
    TempDir dir;
    WriteFile(dir.file("in.txt"), "a\r\nb\r\nc\r\n");
    const std::pair<int, std::vector<std::string>> cases[] = {
        {-1, {"a", "b", "c"}}, {2, {"a", "b"}}, {0, {"a"}}, {1, {"a"}}};
    for (const auto& [maxRows, read] : cases) {
        TExStringGrid g;
        Fill(g, {{""}});
        TIntList pos(0, 0);
        // Positions 1 and 2 cut a one-character column, so each cell holds the whole line.
        pos.Add(1);
        pos.Add(2);
        g.LoadFromFixed(dir.file("in.txt"), pos, true, maxRows);
        std::vector<std::string> got;
        for (int r = 0; r < g.RowCount(); ++r) got.push_back(g.Cells(0, r));
        EXPECT_EQ(got, read) << "MaxRows " << maxRows;
    }
}

TEST(GridFixedText, TheListingAlignsLongCellsNumbersAndFurtherLines)
{
    TempDir dir;
    // A cell of 300 characters is not capped: its column becomes 301 wide, and the "a" under it is
    // padded to match.
    const std::string wide(300, 'x');
    {
        TExStringGrid g;
        Fill(g, {{wide, "a"}, {"b", "c"}});
        g.SaveToASCII(dir.file("wide.txt"));
        const std::vector<std::string> lines = SplitLines(ReadFile(dir.file("wide.txt")));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], wide + " b ");
        EXPECT_EQ(lines[1], "a" + std::string(300, ' ') + "c ");
    }
    {
        TExStringGrid g;
        // With AutoNumAlign the numbers are right-aligned in their 5-wide column, so "12" becomes
        // "   12", while the texts stay left-aligned.
        g.AutoNumAlign = true;
        Fill(g, {{"12", "12345"}, {"ab", "c"}});
        g.SaveToASCII(dir.file("num.txt"));
        EXPECT_EQ(ReadFile(dir.file("num.txt")), "   12 ab \r\n12345 c  \r\n");
    }
    {
        TExStringGrid g;
        // With Multilinecells the further lines of a cell go on lines of their own. They are
        // indented by the width of the columns before them ("abc" plus a space, 4) and carry no
        // trailing padding.
        g.Multilinecells = true;
        Fill(g, {{"abc"}, {"l1\r\nl2\r\nl3"}, {"z"}});
        g.SaveToASCII(dir.file("multi.txt"));
        EXPECT_EQ(ReadFile(dir.file("multi.txt")), "abc l1 z \r\n    l2\r\n    l3\r\n");
        // Appending keeps what the file held.
        g.AppendToASCII(dir.file("multi.txt"), true);
        // After the append the file starts with the UTF-16LE mark FF FE (checked on the next
        // line), so it is decoded before the texts are compared.
        const std::string text = DecodeAnsiOrMarkedText(ReadFile(dir.file("multi.txt")));
        EXPECT_EQ(text, "abc l1 z \r\n    l2\r\n    l3\r\nabc l1 z \r\n    l2\r\n    l3\r\n");
        EXPECT_EQ(ReadFile(dir.file("multi.txt")).substr(0, 4), std::string("\xFF\xFE" "a\0", 4));
    }
}

TEST(GridFixedText, LongestLineLengthCountsCharactersOfTheLongestLine)
{
    TExStringGrid g;
    // Each euro sign is three bytes but counts as one character, so that cell measures 3.
    Fill(g, {{"ab\r\nlonger", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"}});
    // With Multilinecells off a cell counts only up to its line break ("ab", 2), so the euro
    // cell's 3 is the longest. With it on, every line counts and "longer" gives 6.
    EXPECT_EQ(g.LongestLineLength(0), 3);
    g.Multilinecells = true;
    EXPECT_EQ(g.LongestLineLength(0), 6);
}

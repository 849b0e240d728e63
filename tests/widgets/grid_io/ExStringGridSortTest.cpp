// Sorting the grid's rows by one column and the row comparison by sort
// style.

#include "widgets/ExColumnGrid.h"
#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"

#include "support/FormatGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Column 1 holds the sort texts, column 2 names the rows; one fixed row.
void Fill(TExStringGrid& g, const std::vector<std::string>& keys)
{
    g.SetColCount(3);
    g.SetRowCount(static_cast<int>(keys.size()) + 1);
    g.SetCells(1, 0, "key");
    for (size_t i = 0; i < keys.size(); ++i) {
        g.SetCells(1, static_cast<int>(i) + 1, keys[i]);
        g.SetCells(2, static_cast<int>(i) + 1, "r" + std::to_string(i + 1));
    }
}

std::vector<std::string> Column(const TExStringGrid& g, int c)
{
    std::vector<std::string> v;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) v.push_back(g.Cells(c, r));
    return v;
}

std::vector<std::string> Sorted(TExStringGrid& g, TSortDirection dir)
{
    g.SortSettings().Column = 1;
    g.SortSettings().Direction = dir;
    g.QSort();
    return Column(g, 1);
}

using V = std::vector<std::string>;

} // namespace

TEST(GridSort, StylesAreDetectedFromTheTexts)
{
    FormatGuard fmt('.', ',', '/', "dd/mm/yyyy");
    struct Case {
        const char* what;
        V keys, ascending;
    };
    const std::vector<Case> cases = {
        {"numbers", {"10", "9", "100", "-1.5"}, {"-1.5", "9", "10", "100"}},
        {"texts by code unit", {"b", "B", "a", "C"}, {"B", "C", "a", "b"}},
        {"dates", {"12/05/2020", "13/01/2019", "01/02/2021"}, {"13/01/2019", "12/05/2020", "01/02/2021"}},
        {"times", {"10:30", "9:05", "23:59"}, {"9:05", "10:30", "23:59"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TExStringGrid g;
        Fill(g, k.keys);
        EXPECT_EQ(Sorted(g, sdAscending), k.ascending);
        V desc(k.ascending.rbegin(), k.ascending.rend());
        EXPECT_EQ(Sorted(g, sdDescending), desc);
        EXPECT_EQ(g.Cells(1, 0), "key"); // the fixed row stays
    }

    // Without case: a and A are equal, the name column breaks the tie.
    TExStringGrid g;
    Fill(g, {"b", "A", "a"});
    g.SortSettings().IgnoreCase = true;
    Sorted(g, sdAscending);
    EXPECT_EQ(Column(g, 2), (V{"r2", "r3", "r1"}));
}

TEST(GridSort, WholeRowsMoveAndTheCrossReferenceRecordsTheirPlaces)
{
    TExStringGrid g;
    Fill(g, {"3", "1", "2"});
    g.HideColumn(2); // hidden cells travel with their rows
    Sorted(g, sdAscending);
    g.UnHideColumn(2);
    EXPECT_EQ(Column(g, 2), (V{"r2", "r3", "r1"}));
    EXPECT_EQ(g.Model().FSortRowXRef.Count(), g.RowCount());
    EXPECT_EQ(g.Model().FSortRowXRef.Items(1), 2);
    EXPECT_EQ(g.Model().FSortRowXRef.Items(3), 1);

    // No sort column: nothing happens.
    g.SortSettings().Column = -1;
    g.SetCells(1, 1, "9");
    g.QSort();
    EXPECT_EQ(g.Cells(1, 1), "9");
}

TEST(GridSort, BlanksGoLastInBothDirectionsWhenIgnored)
{
    for (TSortDirection dir : {sdAscending, sdDescending}) {
        SCOPED_TRACE(int(dir));
        TExStringGrid g;
        Fill(g, {"", "b", "", "a"});
        g.SortSettings().IgnoreBlanks = true;
        g.SortSettings().BlankPos = blLast;
        const V v = Sorted(g, dir);
        EXPECT_EQ(v[2], "");
        EXPECT_EQ(v[3], "");
        EXPECT_EQ(v[0], dir == sdAscending ? "a" : "b");
    }
}

TEST(GridSort, ColumnFormatsCheckBoxesAndTheApplicationsCompare)
{
    TExStringGrid g;
    Fill(g, {"$12", "$3", "$100"});
    g.OnGetFormat = [](TObject*, int, TSortStyle& AStyle, std::string& aPrefix, std::string&) {
        AStyle = ssNumeric;
        aPrefix = "$";
    };
    EXPECT_EQ(Sorted(g, sdAscending), (V{"$3", "$12", "$100"}));

    TExStringGrid c;
    Fill(c, {"x", "y", "z"});
    c.AddCheckBox(1, 1, true, false);
    c.AddCheckBox(1, 2, false, false);
    c.AddCheckBox(1, 3, true, false);
    Sorted(c, sdAscending);
    EXPECT_FALSE(c.IsChecked(1, 1));
    EXPECT_EQ(c.Cells(2, 1), "r2");

    TExStringGrid k;
    Fill(k, {"aaa", "b", "cc"});
    k.OnGetFormat = [](TObject*, int, TSortStyle& AStyle, std::string&, std::string&) { AStyle = ssCustom; };
    k.OnCustomCompare = [](TObject*, const std::string& a, const std::string& b, int& Res) {
        Res = a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    };
    EXPECT_EQ(Sorted(k, sdAscending), (V{"b", "cc", "aaa"}));
}

TEST(GridSort, GroupingSortsByTheGroupColumnFirst)
{
    TExStringGrid g;
    g.SetColCount(4);
    g.SetRowCount(4);
    const std::vector<std::vector<std::string>> rows = {{"n1", "B", "1"}, {"n2", "A", "2"}, {"n3", "B", "3"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) g.SetCells(c, r, rows[r - 1][c - 1]);
    ASSERT_TRUE(g.SortSettings().AutoSortForGrouping);
    g.Group(2);
    EXPECT_EQ(Column(g, 1), (V{"A", "n2", "B", "n1", "n3"}));
    EXPECT_EQ(g.GetNodeSpan(1), 2);
    EXPECT_EQ(g.GetNodeSpan(3), 3);
}

// --- the row comparison -------------------------------------------------------------------

namespace {

// Column 1 of rows 1 and 2 hold a and b; SortCompareRows of the two.
int Compare(TExStringGrid& g, const std::string& a, const std::string& b, TSortDirection dir = sdAscending)
{
    g.SetColCount(2);
    g.SetRowCount(3);
    g.SetCells(1, 1, a);
    g.SetCells(1, 2, b);
    return g.SortCompareRows(1, 1, dir, 2);
}

} // namespace

TEST(GridSort, RowComparisonByStyle)
{
    FormatGuard fmt('.', ',', '/', "dd/mm/yyyy");
    struct Case {
        const char* what;
        int style; // -1: automatic
        const char* prefix;
        std::string a, b;
        int expected;
    };
    const std::vector<Case> cases = {
        // Text 1 decides the style; text 2 is only checked for the separator.
        {"two dates compare as dates", -1, "", "12/05/2020", "13/01/2019", 1},
        {"a date against a text compares as text", -1, "", "12/05/2020", "abc", -1},
        {"a text against a date compares as text", -1, "", "abc", "12/05/2020", 1},
        {"numbers without their prefix", ssNumeric, "$", "$12", "$3", 1},
        {"thousand separators of money", ssFinancial, "", "1,200.50", "1200.4", 1},
        {"money equals its plain number", ssFinancial, "", "1,200.50", "1200.5", 0},
        {"an empty cell is 0 among numbers", ssNumeric, "", "", "-1", 1},
        {"no number on either side", ssNumeric, "", "x", "y", 0},
        {"locale-aware without case", ssAnsiAlphaNoCase, "", "apple", "APPLE", 0},
        {"a style outside the list", 99, "", "a", "b", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TExStringGrid g;
        if (k.style >= 0)
            g.OnGetFormat = [&](TObject*, int, TSortStyle& AStyle, std::string& aPrefix, std::string&) {
                AStyle = static_cast<TSortStyle>(k.style);
                aPrefix = k.prefix;
            };
        EXPECT_EQ(Compare(g, k.a, k.b), k.expected);
    }

    // The application's comparison comes back as it returns it.
    TExStringGrid c;
    c.OnGetFormat = [](TObject*, int, TSortStyle& AStyle, std::string&, std::string&) { AStyle = ssCustom; };
    c.OnCustomCompare = [](TObject*, const std::string&, const std::string&, int& Res) { Res = 7; };
    EXPECT_EQ(Compare(c, "a", "b"), 7);
}

TEST(GridSort, IgnoredBlanksStayAtTheirEndInEitherDirection)
{
    struct Case {
        TSortBlankPosition pos;
        TSortDirection dir;
        V expected;
    };
    const std::vector<Case> cases = {
        {blLast, sdAscending, {"a", "b", "", ""}},
        {blLast, sdDescending, {"b", "a", "", ""}},
        {blFirst, sdAscending, {"", "", "a", "b"}},
        {blFirst, sdDescending, {"", "", "b", "a"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.pos) + "/" + std::to_string(k.dir));
        TExStringGrid g;
        Fill(g, {"", "b", "", "a"});
        g.SortSettings().IgnoreBlanks = true;
        g.SortSettings().BlankPos = k.pos;
        EXPECT_EQ(Sorted(g, k.dir), k.expected);
    }
}

// --- the sort settings text ---------------------------------------------------------------

TEST(GridSort, SettingsTextLoadsAndSorts)
{
    struct Case {
        const char* text;
        bool raises;
        bool show, indexed;
        TSortDirection dir;
        V column1; // after loading
    };
    const V unsorted{"b", "c", "a"};
    const std::vector<Case> cases = {
        {"", false, false, false, sdAscending, unsorted},
        {"x", true, true, false, sdAscending, unsorted},
        {"d1", false, true, false, sdDescending, {"c", "b", "a"}},
        {"u1", false, true, false, sdAscending, {"a", "b", "c"}},
        {"dX", false, true, false, sdDescending, unsorted},
        {"i;", false, true, true, sdAscending, unsorted},
        {"i;d1", false, true, true, sdAscending, {"c", "b", "a"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        TExStringGrid g;
        Fill(g, unsorted);
        if (k.raises) {
            try {
                g.SortSettings().LoadFromString(k.text);
                ADD_FAILURE() << "no exception";
            } catch (const EExGridError& e) {
                EXPECT_STREQ(e.what(), "Invalid sort settings specifier");
            }
        } else {
            g.SortSettings().LoadFromString(k.text);
        }
        EXPECT_EQ(g.SortSettings().Show(), k.show);
        EXPECT_EQ(g.SortSettings().IndexShow, k.indexed);
        EXPECT_EQ(g.SortSettings().Direction, k.dir);
        EXPECT_EQ(Column(g, 1), k.column1);
    }

    // Saved and loaded again; columns the grid does not have are refused
    // before anything changes.
    TExStringGrid g;
    Fill(g, unsorted);
    g.SortSettings().LoadFromString("d1");
    EXPECT_EQ(g.SortSettings().SaveToString(), "d1");
    g.SortSettings().LoadFromString("i;u2;d1");
    EXPECT_EQ(g.SortSettings().SaveToString(), "i;u2;d1");
    EXPECT_THROW(g.SortSettings().LoadFromString("u9"), EExGridError);
    EXPECT_THROW(g.SortSettings().LoadFromString("i;u1;d9"), EExGridError);
    EXPECT_EQ(g.SortIndexes().SaveToString(), "u2;d1");

    // The text of an unsorted grid loads back as unsorted.
    TExStringGrid u;
    Fill(u, unsorted);
    const std::string text = u.SortSettings().SaveToString();
    EXPECT_EQ(text, "u-1");
    u.SortSettings().LoadFromString(text);
    EXPECT_EQ(u.SortSettings().Column, -1);
    EXPECT_EQ(Column(u, 1), unsorted);

    // "d3": the fourth column, descending.
    TExStringGrid d;
    d.SetColCount(5);
    d.SetRowCount(4);
    for (int r = 1; r < 4; ++r) d.SetCells(3, r, unsorted[static_cast<size_t>(r - 1)]);
    d.SortSettings().LoadFromString("d3");
    EXPECT_TRUE(d.SortSettings().Show());
    EXPECT_EQ(d.SortSettings().Column, 3);
    EXPECT_EQ(Column(d, 3), (V{"c", "b", "a"}));
}

// --- indexed, group and undone sorts -------------------------------------------------------

namespace {

// Columns 1 and 2 keys, column 3 names the rows.
void FillKeys(TExStringGrid& g, const std::vector<std::pair<std::string, std::string>>& rows)
{
    g.SetColCount(4);
    g.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        g.SetCells(1, r, rows[i].first);
        g.SetCells(2, r, rows[i].second);
        g.SetCells(3, r, "r" + std::to_string(r));
    }
}

} // namespace

TEST(GridSort, IndexedSortUsesEachKeysDirectionAndNeedsKeys)
{
    TExStringGrid g;
    FillKeys(g, {{"b", "1"}, {"a", "1"}, {"b", "2"}, {"a", "2"}});
    try {
        g.QSortIndexed();
        ADD_FAILURE() << "no exception";
    } catch (const EExGridError& e) {
        EXPECT_STREQ(e.what(), "No indexes specified for indexed sort");
    }
    EXPECT_EQ(Column(g, 3), (V{"r1", "r2", "r3", "r4"}));

    g.SortIndexes().AddIndex(1, true);
    g.SortIndexes().AddIndex(2, false);
    g.QSortIndexed();
    EXPECT_EQ(Column(g, 3), (V{"r4", "r2", "r3", "r1"}));
}

TEST(GridSort, UnsortGoesBackToTheLastRecordedOrder)
{
    TExStringGrid g;
    Fill(g, {"c", "a", "b"});
    Sorted(g, sdAscending);
    Sorted(g, sdDescending);
    g.QUnSort();
    EXPECT_EQ(Column(g, 1), (V{"c", "a", "b"}));

    // Rows added between two sorts: the second sort records anew.
    Sorted(g, sdAscending);
    g.AddRow();
    g.SetCells(1, g.RowCount() - 1, "d");
    Sorted(g, sdDescending); // records "a b c d" first
    Sorted(g, sdAscending);
    g.QUnSort();
    EXPECT_EQ(Column(g, 1), (V{"a", "b", "c", "d"}));
}

TEST(GridSort, GroupSortSortsInsideEachNodeAndKeepsTheNodeRows)
{
    TExStringGrid g;
    g.SetColCount(3);
    g.SetRowCount(8);
    const V texts{"N1", "c", "a", "b", "N2", "z", "y"};
    for (int r = 1; r < 8; ++r) g.SetCells(1, r, texts[static_cast<size_t>(r - 1)]);
    g.AddNode(1, 4);
    g.AddNode(5, 3);
    g.SortSettings().Column = 1;
    g.QSortGroup();
    EXPECT_EQ(Column(g, 1), (V{"N1", "a", "b", "c", "N2", "y", "z"}));
    EXPECT_TRUE(g.IsNodeRow(1));
    EXPECT_TRUE(g.IsNodeRow(5));

    g.SortIndexes().AddIndex(1, false);
    g.QSortGroupIndexed();
    EXPECT_EQ(Column(g, 1), (V{"N1", "c", "b", "a", "N2", "z", "y"}));
}

TEST(GridSort, CellObjectsTravelWithTheirRowsAndAreOwnedOnce)
{
    TExStringGrid g;
    g.SetColCount(3);
    g.SetRowCount(7);
    const V keys{"e", "b", "f", "a", "d", "c"};
    for (int r = 1; r < 7; ++r) {
        g.SetCells(1, r, keys[static_cast<size_t>(r - 1)]);
        // The picture's width tells which row it was made for.
        TBitmap* b = g.CreatePicture(2, r, false, noStretch, 0, haLeft, vaTop);
        b->SetSize(10 + static_cast<int>(keys[static_cast<size_t>(r - 1)][0] - 'a'), 4);
        g.AddCheckBox(0, r, keys[static_cast<size_t>(r - 1)] < "c", false);
    }
    for (TSortDirection dir : {sdAscending, sdDescending, sdAscending}) {
        Sorted(g, dir);
        for (int r = 1; r < 7; ++r) {
            const char key = g.Cells(1, r)[0];
            ASSERT_NE(g.GetPicture(2, r), nullptr);
            EXPECT_EQ(g.GetPicture(2, r)->Width(), 10 + (key - 'a'));
            EXPECT_EQ(g.IsChecked(0, r), key < 'c');
        }
    }
    g.QUnSort();
    EXPECT_EQ(Column(g, 1), keys);
    // Destroying the grid frees every object once (the sanitizers watch).
}

TEST(GridSort, FootersStayBelowAndLongOrderedGridsSortWithoutDeepRecursion)
{
    TExStringGrid g;
    Fill(g, {"c", "a", "b", "F1", "F2", "F3", "F4"});
    g.FixedFooters = 4;
    Sorted(g, sdDescending);
    EXPECT_EQ(Column(g, 1), (V{"c", "b", "a", "F1", "F2", "F3", "F4"}));

    // Already ordered and reversed grids of many rows.
    constexpr int n = 100000;
    TExStringGrid big;
    big.SetColCount(2);
    big.SetRowCount(n + 1);
    for (int r = 1; r <= n; ++r) big.SetGridCell(1, r, std::to_string(r));
    for (TSortDirection dir : {sdAscending, sdDescending}) {
        big.SortSettings().Column = 1;
        big.SortSettings().Direction = dir;
        big.QSort();
        EXPECT_EQ(big.Cells(1, 1), dir == sdAscending ? "1" : std::to_string(n));
        EXPECT_EQ(big.Cells(1, n), dir == sdAscending ? std::to_string(n) : "1");
    }
}

// --- order and stability over many rows -----------------------------------------------------

namespace {

// Column 0 numbers the rows in their first order, column 1 holds the sort
// texts, column 2 a second key with many ties.
void FillRows(TExStringGrid& g, const std::vector<std::string>& keys, const std::vector<std::string>& second)
{
    g.SetColCount(3);
    g.SetRowCount(static_cast<int>(keys.size()) + 1);
    for (size_t i = 0; i < keys.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        g.SetCells(0, r, std::to_string(r));
        g.SetCells(1, r, keys[i]);
        g.SetCells(2, r, second[i]);
    }
}

// Every pair of neighbours is in order by the grid's own row comparison
// (column 1, then column 2 with Full), and neighbours that compare equal
// kept their first order.
void ExpectOrdered(TExStringGrid& g, TSortDirection dir, const std::string& what)
{
    const int sign = dir == sdDescending ? -1 : 1;
    for (int r = 1; r + 1 < g.RowCount(); ++r) {
        int res = g.SortCompareRows(1, r, dir, r + 1);
        if (res == 0 && g.SortSettings().Full) res = g.SortCompareRows(2, r, dir, r + 1);
        ASSERT_NE(res, sign) << what << ": rows " << r << " and " << r + 1 << " (" << g.Cells(1, r) << ", "
                             << g.Cells(1, r + 1) << ")";
        if (res == 0) {
            ASSERT_LT(std::stoi(g.Cells(0, r)), std::stoi(g.Cells(0, r + 1)))
                << what << ": equal rows " << r << " and " << r + 1 << " changed their order";
        }
    }
}

} // namespace

// Columns of numbers, of texts (with letters beyond ASCII, characters past
// U+FFFF against U+E000..U+FFFF, bytes that are no UTF-8) and of blanks,
// with each style, case, blank and display-text setting: the sorted rows
// are in order by the row comparison and equal rows keep their order.
TEST(GridSort, LargeSortsAgreeWithTheRowComparisonAndAreStable)
{
    FormatGuard fmt('.', ',', '/', "dd/mm/yyyy");
    std::mt19937 rnd(99);
    const std::vector<std::string> words = {"apple", "Apple", "APPLE", "b", "B", "\xC3\xA9t\xC3\xA9", "\xEE\x80\x80",
                                            "\xF0\x9F\x98\x80", "\xEF\xBF\xBD", "\xFF\xFE", "zeta", "a b", "-x"};
    enum Content { Numbers, Texts, NumbersAndJunk };
    for (int round = 0; round < 48; ++round) {
        const Content content = static_cast<Content>(round % 3);
        const bool ignoreBlanks = (round / 3) % 2 == 1;
        const TSortDirection dir = (round / 6) % 2 ? sdDescending : sdAscending;
        const bool ignoreCase = (round / 12) % 2 == 1;
        const bool virtualHook = (round / 24) % 2 == 1;
        const int n = 300 + static_cast<int>(rnd() % 200);
        std::vector<std::string> keys, second;
        for (int i = 0; i < n; ++i) {
            std::string k;
            const unsigned pick = rnd() % 20;
            if (ignoreBlanks && pick == 0) {
                k.clear();
            } else if (content == Texts) {
                k = words[rnd() % words.size()] + (pick % 3 ? std::string() : words[rnd() % words.size()]);
            } else {
                const int v = static_cast<int>(rnd() % 50) - 25;
                k = pick % 4 == 0 ? std::to_string(v) + ".25" : pick % 5 == 0 ? "1e" + std::to_string(v % 5)
                                                                               : std::to_string(v);
                if (content == NumbersAndJunk && pick == 7) k = "n/a";
            }
            keys.push_back(k);
            second.push_back(std::to_string(rnd() % 3));
        }
        const std::string what = "round " + std::to_string(round);
        SCOPED_TRACE(what);
        TExStringGrid g;
        FillRows(g, keys, second);
        g.SortSettings().IgnoreBlanks = ignoreBlanks;
        g.SortSettings().BlankPos = round % 2 ? blFirst : blLast;
        g.SortSettings().IgnoreCase = ignoreCase;
        if (content == NumbersAndJunk)
            g.OnGetFormat = [](TObject*, int ACol, TSortStyle& AStyle, std::string&, std::string&) {
                if (ACol == 1) AStyle = ssNumeric;
            };
        if (virtualHook)
            g.OnGetDisplText = [](TObject*, int ACol, int, std::string& Value) {
                if (ACol == 1 && !Value.empty() && Value[0] == 'B') Value = "b";
            };
        g.SortSettings().Column = 1;
        g.SortSettings().Direction = dir;
        g.QSort();
        ExpectOrdered(g, dir, what);
        if (HasFatalFailure()) return;
        // Whole rows moved: every row still holds its own texts.
        for (int r = 1; r < g.RowCount(); ++r) {
            const size_t i = static_cast<size_t>(std::stoi(g.Cells(0, r)) - 1);
            ASSERT_EQ(g.GetGridCell(1, r), keys[i]);
            ASSERT_EQ(g.GetGridCell(2, r), second[i]);
        }
    }
}

TEST(GridSort, IndexedAndGroupSortsKeepTheOrderOfEqualRows)
{
    TExStringGrid g;
    std::vector<std::string> keys, second;
    for (int i = 0; i < 40; ++i) {
        keys.push_back(i % 2 ? "b" : "a");
        second.push_back(i % 3 ? "x" : "y");
    }
    FillRows(g, keys, second);
    g.SortIndexes().AddIndex(1, false);
    g.QSortIndexed();
    std::vector<int> firstOrder;
    for (int r = 1; r < g.RowCount(); ++r) firstOrder.push_back(std::stoi(g.Cells(0, r)));
    // Descending by column 1; then, inside "b" and inside "a", the rows in
    // their first order.
    for (size_t k = 1; k < firstOrder.size(); ++k) {
        const bool sameKey = keys[size_t(firstOrder[k - 1] - 1)] == keys[size_t(firstOrder[k] - 1)];
        if (sameKey) {
            EXPECT_LT(firstOrder[k - 1], firstOrder[k]);
        }
    }
    EXPECT_EQ(g.Cells(1, 1), "b");
    EXPECT_EQ(g.Cells(1, 40), "a");
}

// --- ties broken over wide rows that hold few cells ---------------------------------------------

namespace {

// Column 0 holds each row's weight (1 .. 9), column 1 the sort key (one of
// three texts), and the columns after them a cell in about one of Sparse:
// numbers in the odd columns, texts in the even ones.
void FillSparseRows(TExStringGrid& g, int rows, int cols, int Sparse, std::mt19937& rnd)
{
    const std::vector<std::string> numbers = {"1", "2", "2.5", "10", "3"};
    const std::vector<std::string> texts = {"a", "B", "b", "ab", "c"};
    g.SetColCount(cols);
    g.SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        g.SetCells(0, r, std::to_string(1 + rnd() % 9));
        g.SetCells(1, r, texts[rnd() % 3]);
        for (int c = 2; c < cols; ++c)
            if (rnd() % unsigned(Sparse) == 0)
                g.SetCells(c, r, c % 2 ? numbers[rnd() % numbers.size()] : texts[rnd() % texts.size()]);
    }
}

// The rows First .. Last in the plain order, worked out before the sort: a
// stable sort by a comparison that reads every key in turn, each by the
// grid's own row comparison (an ignored column compares as equal), the
// first that is not equal deciding (the first alone with Full off). Keys:
// a column with its direction; Indexed: each key sorts in its own
// direction, else all in the sort's.
std::vector<int> PlainOrder(TExStringGrid& g, int First, int Last,
                            const std::vector<std::pair<int, TSortDirection>>& Keys, bool Indexed)
{
    const bool full = g.SortSettings().Full;
    const int before = Indexed || g.SortSettings().Direction == sdAscending ? -1 : 1;
    std::vector<int> rows;
    for (int r = First; r <= Last; ++r) rows.push_back(r);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (const auto& [col, dir] : Keys) {
            int res = g.IsIgnoredColumn(col) ? 0 : g.SortCompareRows(col, a, dir, b);
            if (Indexed && dir == sdDescending) res = -res;
            if (res != 0 || !full) return res == before;
        }
        return false;
    });
    return rows;
}

// The single sort's keys: column Col, then every column right of it
// (hidden ones counted), all in the sort's direction.
std::vector<std::pair<int, TSortDirection>> ColumnsFrom(TExStringGrid& g, int Col)
{
    std::vector<std::pair<int, TSortDirection>> keys;
    for (int c = Col; c < g.AllColCount(); ++c) keys.emplace_back(c, g.SortSettings().Direction);
    return keys;
}

// The rows First .. Last as the sort left them: the positions they had
// before it.
std::vector<int> SortedOrder(TExStringGrid& g, int First, int Last)
{
    std::vector<int> rows;
    for (int r = First; r <= Last; ++r) rows.push_back(g.Model().FSortRowXRef.Items(r));
    return rows;
}

} // namespace

// Rows that tie are told apart by the first following column in which they
// differ, cells holding nothing included, in every setting a tie may pass
// over such columns in and in those where it must not: a column the
// application compares itself (it orders two blanks), texts an event shows
// in cells holding nothing, hidden, ignored and check-box columns, blanks
// placed by BlankPos, both directions, case, and the indexed sort.
TEST(GridSort, TiesOverSparseRowsFollowThePlainColumnByColumnOrder)
{
    FormatGuard fmt('.', ',', '/', "dd/mm/yyyy");
    enum Extra { None, OwnCompare, ShownTexts, StoredTexts, HiddenAndIgnored, CheckBoxes, NotFull };
    struct Case {
        const char* what;
        TSortDirection dir;
        bool ignoreBlanks;
        TSortBlankPosition blankPos;
        bool ignoreCase;
        bool indexed;
        Extra extra;
    };
    const std::vector<Case> cases = {
        {"ascending", sdAscending, false, blFirst, false, false, None},
        {"descending", sdDescending, false, blFirst, false, false, None},
        {"blanks last, ascending", sdAscending, true, blLast, false, false, None},
        {"blanks last, descending", sdDescending, true, blLast, false, false, None},
        {"blanks first, descending", sdDescending, true, blFirst, false, false, None},
        {"without case", sdAscending, false, blFirst, true, false, None},
        {"a column the application compares", sdAscending, false, blFirst, false, false, OwnCompare},
        {"texts shown in empty cells", sdDescending, false, blFirst, false, false, ShownTexts},
        {"shown texts not sorted on", sdAscending, false, blFirst, false, false, StoredTexts},
        {"hidden and ignored columns", sdAscending, true, blFirst, false, false, HiddenAndIgnored},
        {"a column of check boxes", sdDescending, false, blFirst, false, false, CheckBoxes},
        {"no tie-break", sdAscending, false, blFirst, false, false, NotFull},
        {"indexed", sdAscending, false, blFirst, false, true, None},
        {"indexed, blanks last", sdAscending, true, blLast, true, true, None},
        {"indexed, a column the application compares", sdAscending, false, blFirst, false, true, OwnCompare},
    };
    std::mt19937 rnd(7);
    // Rows, columns, and one cell in how many.
    const std::vector<std::tuple<int, int, int>> shapes = {{12, 30, 4}, {60, 30, 4}, {150, 400, 50}};
    for (const Case& k : cases)
        for (const auto& [rows, cols, sparse] : shapes) {
            SCOPED_TRACE(std::string(k.what) + ", " + std::to_string(rows) + " rows x " + std::to_string(cols));
            TExStringGrid g;
            FillSparseRows(g, rows, cols, sparse, rnd);
            TSortSettings& ss = g.SortSettings();
            ss.Direction = k.dir;
            ss.IgnoreBlanks = k.ignoreBlanks;
            ss.BlankPos = k.blankPos;
            ss.IgnoreCase = k.ignoreCase;
            ss.Full = k.extra != NotFull;
            const auto weight = [&g](int r) { return std::stoi(g.GetGridCell(0, r)); };
            switch (k.extra) {
            case OwnCompare:
                // Column 4 by the rows' weights, heaviest first, blank or not.
                g.OnGetFormat = [](TObject*, int ACol, TSortStyle& AStyle, std::string&, std::string&) {
                    if (ACol == 4) AStyle = ssRaw;
                };
                g.OnRawCompare = [&](TObject*, int, int Row1, int Row2, int& Res) {
                    Res = weight(Row1) > weight(Row2) ? -1 : (weight(Row1) < weight(Row2) ? 1 : 0);
                };
                break;
            case ShownTexts:
            case StoredTexts:
                ss.SortOnVirtualCells = k.extra == ShownTexts;
                g.OnGetDisplText = [&g](TObject*, int ACol, int ARow, std::string& Value) {
                    if (ACol == 6 && Value.empty()) Value = "w" + g.GetGridCell(0, ARow);
                };
                break;
            case HiddenAndIgnored:
                g.HideColumn(5);
                g.IgnoreColumns().Add(8);
                break;
            case CheckBoxes:
                for (int r = 1; r <= rows; ++r) g.AddCheckBox(3, r, rnd() % 2 == 0, false);
                break;
            default: break;
            }
            const int last = g.RowCount() - 1;
            if (k.indexed) {
                const std::vector<std::pair<int, TSortDirection>> keys = {
                    {1, sdAscending}, {4, sdDescending}, {2, sdAscending}, {9, sdAscending}, {cols - 1, sdDescending}};
                for (const auto& [col, dir] : keys) g.SortIndexes().AddIndex(col, dir == sdAscending);
                const std::vector<int> expected = PlainOrder(g, 1, last, keys, true);
                g.QSortIndexed();
                EXPECT_EQ(SortedOrder(g, 1, last), expected);
            } else {
                ss.Column = 1;
                const std::vector<int> expected = PlainOrder(g, 1, last, ColumnsFrom(g, 1), false);
                g.QSort();
                EXPECT_EQ(SortedOrder(g, 1, last), expected);
            }
        }
}

TEST(GridSort, GroupSortsBreakTiesOverSparseRowsInThePlainOrder)
{
    std::mt19937 rnd(11);
    TExStringGrid g;
    FillSparseRows(g, 30, 200, 20, rnd);
    g.AddNode(1, 12);
    g.AddNode(13, 18);
    g.SortSettings().Column = 1;
    g.SortSettings().Direction = sdDescending;
    const std::vector<int> first = PlainOrder(g, 2, 12, ColumnsFrom(g, 1), false);
    const std::vector<int> second = PlainOrder(g, 14, 30, ColumnsFrom(g, 1), false);
    g.QSortGroup();
    EXPECT_EQ(SortedOrder(g, 2, 12), first);
    EXPECT_EQ(SortedOrder(g, 14, 30), second);
    EXPECT_TRUE(g.IsNodeRow(1));
    EXPECT_TRUE(g.IsNodeRow(13));
}

// In a column of the column grid's data check boxes a cell that holds
// nothing is a check box too: two such cells compare by their states, which
// with hidden rows may differ, so a tie compares them rather than passing.
TEST(GridSort, TiesCompareCheckBoxColumnsWhereTheRowsHoldNothing)
{
    std::mt19937 rnd(21);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        TExColumnGrid g;
        FillSparseRows(g, 40, 30, 3, rnd);
        g.SetColCount(30); // the column grid's own: its columns follow
        g.Columns()[6]->SetEditor(edDataCheckBox);
        for (int r = 1; r <= 40; ++r) g.SetCells(6, r, rnd() % 3 ? "" : "Y");
        g.HideRows(3, 6);
        g.SortSettings().Column = 1;
        const int last = g.RowCount() - 1;
        const std::vector<int> expected = PlainOrder(g, 1, last, ColumnsFrom(g, 1), false);
        g.QSort();
        EXPECT_EQ(SortedOrder(g, 1, last), expected);
    }
}

// A grid of 16 000 columns whose rows hold 4 cells each (columns 0, 1, a
// far one and the last) sorts with the comparisons and cell reads of the
// same cells in 4 columns, not with those of every column a tie passes.
TEST(GridSort, TiesCostTheCellsTheRowsHoldNotTheColumnsTheyPass)
{
    constexpr int rows = 400;
    std::mt19937 rnd(3);
    std::vector<int> keys, far;
    for (int r = 0; r < rows; ++r) {
        keys.push_back(int(rnd() % 100)); // rows tie
        far.push_back(2 + int(rnd() % 15000));
    }
    const auto sorted = [&](TExStringGrid& g, int cols) {
        g.SetColCount(cols);
        g.SetRowCount(rows + 1);
        for (int r = 0; r < rows; ++r) {
            g.SetGridCell(0, r + 1, std::to_string(keys[size_t(r)]));
            g.SetGridCell(1, r + 1, r % 2 ? "odd" : "even");
            g.SetGridCell(cols == 4 ? 2 : far[size_t(r)], r + 1, "far");
            g.SetGridCell(cols - 1, r + 1, std::to_string(r));
        }
        g.Sort(0, sdAscending);
        for (int r = 1; r <= rows; ++r) {
            const int id = std::stoi(g.GetGridCell(cols - 1, r));
            EXPECT_EQ(g.GetGridCell(0, r), std::to_string(keys[size_t(id)]));
            if (r > 1) {
                EXPECT_LE(std::stoi(g.GetGridCell(0, r - 1)), std::stoi(g.GetGridCell(0, r)));
            }
        }
    };
    TExStringGrid wide, narrow;
    sorted(wide, 16000);
    sorted(narrow, 4);
    EXPECT_LE(wide.Compares, 2 * narrow.Compares);
    EXPECT_LE(wide.Model().SortCellsRead, 2 * narrow.Model().SortCellsRead);
}

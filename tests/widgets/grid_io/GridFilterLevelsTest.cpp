// Filter levels of a string grid: switching the filter on and off, removing
// the last or every level, the narrowing search and the drop-down
// handlers' conditions.

#include "widgets/ExStringGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

// Column 1 holds the texts, column 2 names the row.
std::unique_ptr<TExStringGrid> TextGrid(const V& texts)
{
    // Row 0 stays the header and text i lands in row i+1, so three texts give a RowCount of 4
    // (checked further down).
    auto g = std::make_unique<TExStringGrid>();
    g->SetColCount(3);
    g->SetRowCount(static_cast<int>(texts.size()) + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
        g->SetCells(1, static_cast<int>(i) + 1, texts[i]);
        g->SetCells(2, static_cast<int>(i) + 1, "r" + std::to_string(i + 1));
    }
    return g;
}

V Names(TExStringGrid& g)
{
    V v;
    // Rows a filter takes out leave RowCount, so this walk lists only the rows still shown, in
    // their current order.
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) v.push_back(g.Cells(2, r));
    return v;
}

} // namespace

TEST(GridFilterLevels, EmptyFilterAddsALevelAndHidesNothing)
{
    auto g = TextGrid({"a", "b", "c"});
    g->SetFilterActive(true);
    // Activating with no condition still counts as one level and hides no row.
    EXPECT_EQ(g->FilterLevel(), 1);
    EXPECT_EQ(Names(*g), (V{"r1", "r2", "r3"}));
    EXPECT_EQ(g->NumHiddenRows(), 0);
}

TEST(GridFilterLevels, TogglingTheFilterKeepsLevelAndHiddenRows)
{
    auto g = TextGrid({"odd", "even", "odd", "even", "odd"});
    // "odd" matches r1, r3 and r5, so r2 and r4 are hidden: two rows.
    TFilterData* f = g->Filter().Add();
    f->Column = 1;
    f->Condition = "odd";
    g->SetFilterActive(true);
    ASSERT_EQ(g->FilterLevel(), 1);
    ASSERT_EQ(g->NumHiddenRows(), 2);
    // The rule windows switch the filter off and on around each row insert
    // and delete.
    for (int i = 0; i < 100; ++i) {
        // Each off/on pair must restore the rows and filter them again, not stack a second level
        // or hide more rows.
        g->SetFilterActive(false);
        g->SetFilterActive(true);
    }
    EXPECT_EQ(g->FilterLevel(), 1);
    EXPECT_EQ(g->NumHiddenRows(), 2);
    EXPECT_EQ(Names(*g), (V{"r1", "r3", "r5"}));
    g->SetFilterActive(false);
    EXPECT_EQ(g->FilterLevel(), 0);
    EXPECT_EQ(g->NumHiddenRows(), 0);
    EXPECT_EQ(Names(*g), (V{"r1", "r2", "r3", "r4", "r5"}));
}

// Hidden rows leave the grid with everything they hold and come back with
// it: texts (hidden columns' too), property objects and heights. A
// condition changed between two passes is read anew.
TEST(GridFilterLevels, FilteredRowsComeBackWithTextsPropertiesAndHeights)
{
    auto g = TextGrid({"keep", "drop", "keep", "DROP"});
    // The colour sits on row 2 (r2, "drop"), so it shows whether property objects travel with a
    // hidden row.
    g->SetColors(0, 2, 0x0000FF);
    g->SetRowHeights(2, 40);
    g->SetRowHeights(4, 33);
    g->SetCells(2, 4, "r4 hidden column");
    g->HideColumn(2);
    TFilterData* f = g->Filter().Add();
    f->Column = 1;
    f->Condition = "keep";
    g->SetFilterActive(true);
    ASSERT_EQ(g->NumHiddenRows(), 2);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->AllCells(1, 2), "drop");
    // Row 2 now shows r3, which has no colour of its own.
    EXPECT_EQ(g->Colors(0, 2), clNone) << "the third row moved up";
    g->SetFilterActive(false);
    EXPECT_EQ(g->Cells(1, 2), "drop");
    EXPECT_EQ(g->Colors(0, 2), 0x0000FF);
    EXPECT_EQ(g->RowHeights(2), 40);
    EXPECT_EQ(g->RowHeights(4), 33);
    EXPECT_EQ(g->Cells(2, 4), "r4 hidden column");

    // Case-insensitive "drop" matches both "drop" and "DROP", so r2 and r4 remain and r2 moves up
    // to row 1 with its colour and height 40.
    f->Condition = "drop";
    f->CaseSensitive = false;
    g->SetFilterActive(true);
    g->UnHideColumn(2);
    // r4's column 2 text comes back even though that column was hidden when the row left.
    EXPECT_EQ(Names(*g), (V{"r2", "r4 hidden column"}));
    EXPECT_EQ(g->Colors(0, 1), 0x0000FF);
    EXPECT_EQ(g->RowHeights(1), 40);
    g->SetFilterActive(false);
    EXPECT_EQ(Names(*g), (V{"r1", "r2", "r3", "r4 hidden column"}));
}

TEST(GridFilterLevels, RemoveLastAndAllFilters)
{
    auto g = TextGrid({"a", "b", "c"});
    g->Filter().Add()->Condition = "x";
    // With no level applied there is nothing to remove: this returns false and leaves both the
    // condition and the rows untouched.
    EXPECT_FALSE(g->RemoveLastFilter());
    EXPECT_EQ(g->Filter().Count(), 1);
    EXPECT_EQ(g->RowCount(), 4);

    // With no level applied, removing all empties the conditions.
    g->RemoveAllFilters();
    EXPECT_EQ(g->Filter().Count(), 0);

    TFilterData* f = g->Filter().Add();
    f->Column = 1;
    // The first level hides r2 ("!b"); the second, applied on top with "!c", hides r3, leaving r1
    // at level 2.
    f->Condition = "!b";
    g->SetFilterActive(true);
    f->Condition = "!c";
    g->ApplyFilter();
    ASSERT_EQ(g->FilterLevel(), 2);
    EXPECT_EQ(Names(*g), (V{"r1"}));
    // Returns false because one level remains; only the last level's row, r3, comes back.
    EXPECT_FALSE(g->RemoveLastFilter()); // one level left
    EXPECT_EQ(Names(*g), (V{"r1", "r3"}));
    g->ApplyFilter();
    // Once levels were applied, removing all drops every level and switches the filter off but
    // keeps the condition list, unlike the call at 334.
    g->RemoveAllFilters();
    EXPECT_EQ(g->FilterLevel(), 0);
    EXPECT_FALSE(g->FilterActive());
    EXPECT_EQ(g->Filter().Count(), 1);
    EXPECT_EQ(Names(*g), (V{"r1", "r2", "r3"}));
}

TEST(GridFilterLevels, NarrowDownStacksAndUnstacksLevels)
{
    auto g = TextGrid({"alpha", "abc", "beta", "Abba", "gamma"});
    struct Step {
        const char* text;
        int level;
        V rows;
    } steps[] = {
        {"a", 1, {"r1", "r2", "r3", "r4", "r5"}},
        {"ab", 2, {"r2", "r4"}},
        {"abb", 3, {"r4"}},
        {"ab", 2, {"r2", "r4"}},
        {"a", 1, {"r1", "r2", "r3", "r4", "r5"}},
        {"be", 1, {"r3"}}, // not one character more: starts over
        {"", 0, {"r1", "r2", "r3", "r4", "r5"}},
    };
    for (const Step& s : steps) {
        g->NarrowDown(s.text, 1);
        EXPECT_EQ(g->FilterLevel(), s.level) << s.text;
        EXPECT_EQ(Names(*g), s.rows) << s.text;
    }
    EXPECT_EQ(g->NumHiddenRows(), 0);
    // The test expects NarrowDown to leave FixedRowAlways set.
    EXPECT_TRUE(g->FixedRowAlways);
}

TEST(GridFilterLevels, NarrowDownMatchesTheTypedTextLiterally)
{
    auto g = TextGrid({"a(b", "ab", "x|y", "A(B)c", "a*b", "1<2"});
    struct Case {
        const char* text;
        int column;
        V rows;
    } cases[] = {
        {"a(b", 1, {"r1", "r4"}},  {"a(b", -1, {"r1", "r4"}}, {"x|y", 1, {"r3"}},
        {"|", 1, {"r3"}},          {"*", 1, {"r5"}},          {"<2", 1, {"r6"}},
        {"a*", 1, {"r5"}},         {"\"", 1, {}},
    };
    for (const Case& c : cases) {
        // Clearing first keeps one case's levels from stacking under the next.
        g->NarrowDown("", c.column);
        g->NarrowDown(c.text, c.column);
        EXPECT_EQ(Names(*g), c.rows) << c.text << " in column " << c.column;
    }
    // The condition shows the typed text between wildcards.
    g->NarrowDown("", 1);
    g->NarrowDown("n y", 1);
    ASSERT_EQ(g->Filter().Count(), 1);
    EXPECT_EQ(g->Filter()[0]->Condition, "*n y*");
    EXPECT_EQ(g->Filter()[0]->Data, fcNormal);
    EXPECT_FALSE(g->Filter()[0]->CaseSensitive);
    g->NarrowDown("n yo", 1);
    // One more character narrows this level, and the condition is now written between double
    // quotes.
    EXPECT_EQ(g->Filter()[0]->Condition, "\"*n yo*\"");
}

TEST(GridFilterLevels, AConditionThatCannotBeEvaluatedFailsOnlyItself)
{
    auto g = TextGrid({"a", "b", "c"});
    TFilterData* bad = g->Filter().Add();
    // Only columns 0 to 2 exist.
    bad->Column = 40; // no such column
    bad->Condition = "a";
    TFilterData* good = g->Filter().Add();
    good->Column = 1;
    good->Condition = "b";
    good->Operation = foOR;
    g->SetFilterActive(true);
    // r1 would satisfy the bad condition if it were read; since only r2 shows, the bad one counts
    // as no match and the OR with the good one still applies.
    EXPECT_EQ(Names(*g), (V{"r2"}));
}

TEST(GridFilterLevels, FilterDropDownRowMustBeAFixedRow)
{
    TExStringGrid g;
    g.SetRowCount(5);
    g.SetFixedRows(2);
    g.SetFilterDropDownRow(1);
    EXPECT_EQ(g.FilterDropDownRow(), 1);
    // Rows 2 and 3 are not fixed, 99 is outside the grid and -1 is negative; each is ignored and
    // row 1 is kept.
    for (int bad : {2, 3, 99, -1}) {
        g.SetFilterDropDownRow(bad);
        EXPECT_EQ(g.FilterDropDownRow(), 1) << bad;
    }
}

TEST(GridFilterLevels, DropDownHandlersSetTheConditions)
{
    auto g = TextGrid({"New York", "Paris", "New York", "Rome"});
    g->FilterDropDownAuto = true;
    ASSERT_TRUE(g->GetColumnFilter(1));
    // Repeated values appear once, after "(All)".
    ASSERT_EQ(g->FilterList().Count(), 4); // (All), New York, Paris, Rome
    std::vector<std::string> heard;
    g->OnFilterSelect = [&](TObject*, int Column, int Index, const std::string& Name, std::string& Condition) {
        heard.push_back(std::to_string(Column) + " " + std::to_string(Index) + " " + Name + " " + Condition);
    };
    int done = 0;
    g->OnFilterDone = [&](TObject*) { ++done; };

    g->SetFilterDropColumn(1);
    // Index 1 is "New York"; the handler receives the condition already quoted, the done event
    // fires once and the open column resets to -1.
    g->FilterSelected(1);
    EXPECT_EQ(heard, (V{"1 1 New York \"New York\""}));
    EXPECT_EQ(g->Filter().GetColFilter(1)->Condition, "\"New York\"");
    EXPECT_EQ(Names(*g), (V{"r1", "r3"}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(g->FilterDropColumn(), -1);
    EXPECT_EQ(g->FilterLevel(), 1);

    // An index outside the list, or no open column, changes nothing.
    g->SetFilterDropColumn(1);
    // An index past the list closes the column without firing done, so the next call finds no open
    // column and does nothing.
    g->FilterSelected(9);
    EXPECT_EQ(g->FilterDropColumn(), -1);
    g->FilterSelected(0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Names(*g), (V{"r1", "r3"}));

    // "(All)" removes the column's condition.
    g->SetFilterDropColumn(1);
    // Index 0, "(All)", removes the column's condition but keeps the level.
    g->FilterSelected(0);
    EXPECT_FALSE(g->Filter().HasFilter(1));
    EXPECT_EQ(Names(*g), (V{"r1", "r2", "r3", "r4"}));
    EXPECT_EQ(g->FilterLevel(), 1);

    // The check list joins the ticked values by OR.
    g->SetFilterDropColumn(1);
    g->GetColumnFilter(1);
    TDropCheckList& cl = g->FilterDropCheckList();
    // The list is filled by hand so that indexes 2 and 3 are Paris and Rome.
    cl.Items().Clear();
    for (const char* s : {"(All)", "\"New York\"", "Paris", "Rome"}) cl.Items().Add(s);
    cl.SetChecked(2, true);
    cl.SetChecked(3, true);
    // Each ticked item becomes one condition: the first with foNONE and the rest with foOR. The
    // column stays open so more values can be ticked.
    g->FilterChecked(-1);
    ASSERT_EQ(g->Filter().Count(), 2);
    EXPECT_EQ(g->Filter()[0]->Operation, foNONE);
    EXPECT_EQ(g->Filter()[1]->Operation, foOR);
    EXPECT_EQ(Names(*g), (V{"r2", "r4"}));
    EXPECT_EQ(g->FilterDropColumn(), 1);
}

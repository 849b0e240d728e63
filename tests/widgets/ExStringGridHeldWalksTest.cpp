// Marking and highlighting texts, removing every marker, sizing rows to the
// lines of their cells and moving a column go through the cells a grid
// holds: on a small grid they give what a walk over every cell gives (a
// display text event, which may give any cell a text, makes them walk every
// cell), and on a wide grid holding few cells they visit those cells.

#include "widgets/HeldCells.h"

#include "widgets/ExColumnGrid.h"
#include "widgets/grid_model/Model.h"
#include "widgets/HeldCellTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// 40 columns and 12 rows (one fixed of each) of a column grid, whose
// column count makes its column items, with texts in about every third
// cell: some holding the marked text in either case, some a tag or an
// entity, some blanks, some of several lines; row 5 holds nothing.
void FillScattered(TExColumnGrid& g)
{
    g.SetColCount(40);
    g.SetRowCount(12);
    const std::vector<std::string> texts = {"abc", "xABy", "<b>ab</b>", "a &lt; ab", " ", "one\r\nab\r\nthree", "zz"};
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 40; ++c)
            if (r != 5 && (c * 7 + r * 3) % 3 == 0) g.SetCells(c, r, texts[static_cast<std::size_t>(c + r) % texts.size()]);
}

struct Setting {
    const char* what;
    std::function<void(TExColumnGrid&)> set;
};

const std::vector<Setting>& Settings()
{
    static const std::vector<Setting> settings = {
        {"plain", [](TExColumnGrid&) {}},
        {"hidden columns", [](TExColumnGrid& g) { g.HideColumns(4, 6); }},
        {"hidden rows", [](TExColumnGrid& g) { g.HideRows(3, 4); }},
        {"merged cells", [](TExColumnGrid& g) { g.MergeCells(15, 3, 3, 2); }},
        {"footer and right fixed columns",
         [](TExColumnGrid& g) {
             g.FixedFooters = 1;
             g.FixedRightCols = 1;
         }},
        {"hidden last row",
         [](TExColumnGrid& g) {
             g.HideLastRow = true;
             g.SetCells(3, 11, "ab last");
         }},
        {"graphics and markers",
         [](TExColumnGrid& g) {
             g.AddCheckBox(7, 4, true, false);
             g.AddMarker(8, 2, 0, 1);
             g.AddMarker(20, 5, 1, 2);
         }},
        {"row check boxes",
         [](TExColumnGrid& g) {
             g.MouseActions().SetHotmailRowSelect(true);
             g.AddMarker(0, 7, 0, 2);
         }},
        {"data check boxes",
         [](TExColumnGrid& g) {
             g.Columns()[13]->SetEditor(edDataCheckBox);
             g.AddMarker(13, 5, 0, 2);
         }},
    };
    return settings;
}

// Runs Op on a grid going through the cells it holds and on one walking
// every cell (an event giving every cell the text it holds), each filled
// and set alike; Same checks the two agree.
void ExpectLikeTheFullWalk(const std::function<void(TExColumnGrid&)>& Op,
                           const std::function<void(TExColumnGrid& held, TExColumnGrid& walked)>& Same)
{
    for (const Setting& s : Settings()) {
        SCOPED_TRACE(s.what);
        TExColumnGrid held, walked;
        for (TExColumnGrid* g : {&held, &walked}) {
            FillScattered(*g);
            s.set(*g);
        }
        walked.OnGetDisplText = [](TObject*, int, int, std::string&) {};
        Op(held);
        Op(walked);
        Same(held, walked);
    }
}

void SameCells(TExColumnGrid& held, TExColumnGrid& walked) { EXPECT_EQ(Held(held), Held(walked)); }

// A wide grid holding three cells a row: two close to the left, one far
// out.
constexpr int WideCols = 16000, WideRows = 30;
void FillWide(TExStringGrid& g)
{
    g.SetColCount(WideCols);
    g.SetRowCount(WideRows);
    for (int r = 0; r < WideRows; ++r) {
        g.SetCells(1, r, "ab" + std::to_string(r));
        g.SetCells(2, r, "one\r\ntwo");
        g.SetCells(100 + r * 500, r, "far ab");
    }
}

// The cells the store is asked for while Op runs, however the walk reads
// them (a loop over every column asks for each): a few for each cell held,
// not the grid's width for each row.
void ExpectVisitsTheCellsHeld(const char* what, const std::function<void(TExStringGrid&)>& Op)
{
    SCOPED_TRACE(what);
    TExStringGrid g;
    FillWide(g);
    const long long before = TGridRowCells::Lookups();
    Op(g);
    const long long read = TGridRowCells::Lookups() - before;
    EXPECT_GT(read, 0);
    EXPECT_LE(read, 6LL * 3 * WideRows);
}

} // namespace

TEST(HeldWalks, MarkingGivesTheTextsAWalkOverEveryCellGives)
{
    const std::vector<std::pair<const char*, std::function<void(TExColumnGrid&)>>> ops = {
        {"HilightInGrid", [](TExColumnGrid& g) { g.HilightInGrid(false, false, "ab"); }},
        {"HilightInGrid with fixed, case", [](TExColumnGrid& g) { g.HilightInGrid(true, true, "ab"); }},
        {"MarkInGrid", [](TExColumnGrid& g) { g.MarkInGrid(true, false, "<"); }},
        {"HilightInRow", [](TExColumnGrid& g) { g.HilightInRow(true, false, 3, "ab"); }},
        {"MarkInRow", [](TExColumnGrid& g) { g.MarkInRow(false, false, 11, "ab"); }},
        {"HilightInCol", [](TExColumnGrid& g) { g.HilightInCol(true, false, 3, "ab"); }},
        {"MarkInCell", [](TExColumnGrid& g) { g.MarkInCell(false, 15, 3, "ab"); }},
        {"marked, then unmarked",
         [](TExColumnGrid& g) {
             g.HilightInGrid(true, false, "ab");
             g.MarkInGrid(true, false, "b");
             g.UnHilightInGrid(true);
             g.UnMarkInRow(true, 3);
             g.UnMarkInCol(false, 21);
         }},
        {"unmarked without marks", [](TExColumnGrid& g) { g.UnMarkInGrid(false); }},
    };
    for (const auto& [what, op] : ops) {
        SCOPED_TRACE(what);
        ExpectLikeTheFullWalk(op, SameCells);
    }
}

// A display text event may give a cell holding nothing a text: marking
// puts that text, marked, into the cell.
TEST(HeldWalks, MarkingReachesTheTextsAnEventGivesCellsHoldingNothing)
{
    TExStringGrid g;
    FillWide(g);
    g.OnGetDisplText = [](TObject*, int c, int, std::string& v) {
        if (c == 9000 && v.empty()) v = "shown ab";
    };
    g.HilightInGrid(true, false, "ab");
    EXPECT_EQ(g.GetGridCell(9000, 7), "shown <hi>ab</hi>");
    EXPECT_EQ(g.GetGridCell(1, 7), "<hi>ab</hi>7");
}

TEST(HeldWalks, RemovingEveryMarkerLeavesNoneAWalkOverEveryCellLeaves)
{
    ExpectLikeTheFullWalk([](TExColumnGrid& g) { g.RemoveAllMarkers(); },
                          [](TExColumnGrid& held, TExColumnGrid& walked) {
                              SameCells(held, walked);
                              for (int r = 0; r < held.RowCount(); ++r)
                                  for (int c = 0; c < held.AllColCount(); ++c) {
                                      int pos = 0, len = 0;
                                      held.GetMarker(c, r, pos, len);
                                      EXPECT_EQ(pos + len, 0) << c << ", " << r;
                                  }
                          });
}

TEST(HeldWalks, RowsSizedToTheirLinesGetTheLinesAWalkOverEveryCellGives)
{
    ExpectLikeTheFullWalk(
        [](TExColumnGrid& g) {
            g.WordWrap = false;
            g.Multilinecells = true;
        },
        [](TExColumnGrid& held, TExColumnGrid& walked) {
            for (int r = 0; r < held.RowCount(); ++r) EXPECT_EQ(held.MaxLinesInRow(r), walked.MaxLinesInRow(r)) << r;
        });
    // An event giving a cell holding nothing four lines makes its row four
    // lines high.
    TExStringGrid g;
    FillWide(g);
    g.Multilinecells = true;
    EXPECT_EQ(g.MaxLinesInRow(4), 2);
    g.OnGetDisplText = [](TObject*, int c, int r, std::string& v) {
        if (c == 9000 && r == 4) v = "1\r\n2\r\n3\r\n4";
    };
    EXPECT_EQ(g.MaxLinesInRow(4), 4);
}

TEST(HeldWalks, TheWalksOfAWideGridVisitTheCellsItHolds)
{
    ExpectVisitsTheCellsHeld("HilightInGrid", [](TExStringGrid& g) { g.HilightInGrid(true, false, "ab"); });
    ExpectVisitsTheCellsHeld("UnMarkInGrid", [](TExStringGrid& g) { g.UnMarkInGrid(true); });
    ExpectVisitsTheCellsHeld("MarkInRow", [](TExStringGrid& g) { g.MarkInRow(true, false, 3, "ab"); });
    ExpectVisitsTheCellsHeld("RemoveAllMarkers", [](TExStringGrid& g) {
        g.AddMarker(5, 3, 0, 1);
        g.RemoveAllMarkers();
    });
    ExpectVisitsTheCellsHeld("AutoSizeRows", [](TExStringGrid& g) {
        g.WordWrap = false;
        g.Multilinecells = true;
        g.AutoSizeRows(true);
    });
}

// Moving a column moves each row's cells over the span by one place: the
// texts and objects of every row (property objects renumbered to their new
// cell), with hidden columns and rows, merged cells and graphics; the
// cells outside the span stay.
TEST(HeldWalks, MovingAColumnMovesTheCellsEveryRowHolds)
{
    const auto after = [](int i, int from, int to) {
        if (i == from) return to;
        if (from < to && i > from && i <= to) return i - 1;
        if (to < from && i >= to && i < from) return i + 1;
        return i;
    };
    for (const Setting& s : Settings())
        for (const auto& [from, to] : {std::pair{2, 30}, std::pair{30, 2}, std::pair{0, 36}, std::pair{17, 16}}) {
            SCOPED_TRACE(std::string(s.what) + ", " + std::to_string(from) + " to " + std::to_string(to));
            TExColumnGrid g;
            FillScattered(g);
            s.set(g);
            const int f = g.Model().RealCol(from), t = g.Model().RealCol(to);
            std::map<std::pair<int, int>, std::string> want;
            for (const auto& [at, text] : Held(g)) want[{after(at.first, f, t), at.second}] = text;
            g.MoveColumn(from, to);
            EXPECT_EQ(Held(g), want);
            g.ForEachStoredCell(0, g.RowCount() - 1, [&](int c, int r, const TGridCellStore::Cell&) {
                if (const TCellProperties* p = g.FindCellProperties(c, r)) {
                    EXPECT_EQ(p->OwnerCol, c);
                    EXPECT_EQ(p->OwnerRow, r);
                }
            });
        }
    // A wide grid holding few cells a row: the cells go with the column.
    TExStringGrid g;
    FillWide(g);
    g.MoveColumn(1, WideCols - 1);
    for (int r = 0; r < WideRows; ++r) {
        EXPECT_EQ(g.GetGridCell(WideCols - 1, r), "ab" + std::to_string(r));
        EXPECT_EQ(g.GetGridCell(1, r), "one\r\ntwo");
        EXPECT_EQ(g.GetGridCell(99 + r * 500, r), "far ab");
    }
}

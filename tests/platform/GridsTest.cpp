// The string grid's windowless core: geometry, navigation, selection,
// sizing and moving by mouse, editing protocol and the cell store.
#include "platform/Grids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// 10 columns x 100 rows, one fixed of each, 9 data rows fully visible
// (rows take 24 + 1 pixels; 251 = fixed row 25 + 9 x 25 + 1).
struct Grid10x100 : ::testing::Test {
    TStringGrid g;
    Grid10x100()
    {
        g.SetColCount(10);
        g.SetRowCount(100);
        g.SetClientSize(400, 251);
    }
    void Key(int vk, TShiftState s = {}) { g.HandleKeyDown(vk, s); }
};

TEST_F(Grid10x100, KeysMoveTheCurrentRowAsTheClassLibraryDoes)
{
    ASSERT_EQ(g.VisibleRowCount(), 9);
    EXPECT_EQ(g.Row(), 1);
    Key(VK_DOWN);
    EXPECT_EQ(g.Row(), 2);
    Key(VK_NEXT);
    EXPECT_EQ(g.Row(), 11);
    EXPECT_EQ(g.TopRow(), 10);
    Key(VK_NEXT, {ssCtrl});  // last fully visible row
    EXPECT_EQ(g.Row(), 18);
    Key(VK_END, {ssCtrl});
    EXPECT_EQ(g.Row(), 99);
    EXPECT_EQ(g.Col(), 9);
    EXPECT_EQ(g.TopRow(), 91);
    Key(VK_DOWN);  // clamped at the last row
    EXPECT_EQ(g.Row(), 99);
    Key(VK_HOME, {ssCtrl});
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.TopRow(), 1);
    Key(VK_UP);  // never into the fixed row
    EXPECT_EQ(g.Row(), 1);
    Key(VK_DOWN, {ssCtrl});  // scrolls, current cell stays
    EXPECT_EQ(g.TopRow(), 2);
    EXPECT_EQ(g.Row(), 1);
    Key(VK_PRIOR);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.TopRow(), 1);
    Key(VK_END);
    EXPECT_EQ(g.Col(), 9);
    EXPECT_GT(g.LeftCol(), 1);
    Key(VK_HOME);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.LeftCol(), 1);
}

TEST_F(Grid10x100, ShiftExtendsTheSelectionFromItsAnchor)
{
    Key(VK_DOWN, {ssShift});
    Key(VK_RIGHT, {ssShift});
    EXPECT_EQ(g.Selection(), (TGridRect{1, 1, 2, 2}));
    Key(VK_DOWN);  // without Shift the selection collapses
    EXPECT_EQ(g.Selection(), (TGridRect{2, 3, 2, 3}));
    // Without goRangeSelect Shift does not extend.
    g.SetOptions(g.Options() - goRangeSelect);
    Key(VK_DOWN, {ssShift});
    EXPECT_EQ(g.Selection(), (TGridRect{2, 4, 2, 4}));
    // Row select: the selection spans the data columns, Left/Right move rows.
    g.SetOptions(g.Options() + goRowSelect);
    Key(VK_RIGHT);
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(g.Selection(), (TGridRect{1, 5, 9, 5}));
}

TEST_F(Grid10x100, SelectCellCanRefuseAMove)
{
    g.OnSelectCell = [](TObject*, int, int r, bool& can) { can = r != 2; };
    Key(VK_DOWN);
    EXPECT_EQ(g.Row(), 1);
    g.SetRow(3);
    EXPECT_EQ(g.Row(), 3);
}

TEST_F(Grid10x100, TabWalksTabStopsAndWraps)
{
    g.SetOptions(g.Options() + goTabs);
    g.SetTabStops(2, false);
    g.SetCol(1);
    Key(VK_TAB);
    EXPECT_EQ(g.Col(), 3);
    g.SetCol(9);
    Key(VK_TAB);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Row(), 2);
    Key(VK_TAB, {ssShift});
    EXPECT_EQ(g.Col(), 9);
    EXPECT_EQ(g.Row(), 1);
}

TEST_F(Grid10x100, WheelMovesTheCurrentRow)
{
    g.HandleMouseWheel({}, -240, {10, 10});
    EXPECT_EQ(g.Row(), 3);
    g.HandleMouseWheel({}, 120, {10, 10});
    EXPECT_EQ(g.Row(), 2);
}

TEST(GridCoreTest, CellRectAndMouseToCellWithoutAWidget)
{
    TStringGrid g;  // 5 x 5, 64 x 24 cells, 1-pixel lines
    g.SetClientSize(200, 100);
    EXPECT_EQ(g.CellRect(0, 0), Rect(0, 0, 64, 24));
    EXPECT_EQ(g.CellRect(1, 1), Rect(65, 25, 129, 49));
    EXPECT_EQ(g.CellRect(3, 3), Rect(195, 75, 259, 99));  // partly visible
    EXPECT_EQ(g.CellRect(4, 1), TRect{});                  // off screen
    EXPECT_EQ(g.CellRect(-1, 0), TRect{});
    struct Case {
        int x, y, col, row;
    } cases[] = {{0, 0, 0, 0}, {64, 10, 0, 0}, {65, 25, 1, 1}, {199, 99, 3, 3}, {200, 10, -1, -1}, {-1, 5, -1, -1}};
    for (auto c : cases) {
        int col = 0, row = 0;
        g.MouseToCell(c.x, c.y, col, row);
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
    // Scrolled: the fixed row stays, data rows start at the top row.
    g.SetRowCount(20);
    g.SetTopRow(5);
    EXPECT_EQ(g.TopRow(), 5);
    EXPECT_EQ(g.CellRect(1, 5), Rect(65, 25, 129, 49));
    EXPECT_EQ(g.CellRect(1, 2), TRect{});
    EXPECT_EQ(g.MouseCoord(70, 30), (TGridCoord{1, 5}));
}

TEST(GridCoreTest, CanvasMeasuresWithTheGridFontOutsidePainting)
{
    TStringGrid g;
    ASSERT_NE(g.Canvas(), nullptr);
    int w = g.Canvas()->TextWidth("Measure");
    g.Font().SetSize(20);
    EXPECT_GT(g.Canvas()->TextWidth("Measure"), w);
}

TEST(GridCoreTest, CountsAndSizesAreChecked)
{
    TStringGrid g;
    EXPECT_THROW(g.SetFixedCols(5), EInvalidGridOperation);
    EXPECT_THROW(g.SetFixedRows(-1), EInvalidGridOperation);
    EXPECT_THROW(g.SetColWidths(5, 10), EInvalidGridOperation);
    EXPECT_THROW(g.SetRowHeights(-1, 10), EInvalidGridOperation);
    EXPECT_THROW(g.SetRow(5), EInvalidGridOperation);
    EXPECT_EQ(g.ColWidths(-1), 64);
    EXPECT_EQ(g.ColWidths(99), 64);
    g.SetRow(4);
    g.SetRowCount(3);  // current row follows
    EXPECT_EQ(g.Row(), 2);
    g.SetColCount(1);  // fixed columns drop below the count
    EXPECT_EQ(g.FixedCols(), 0);
    g.SetColCount(0);
    EXPECT_EQ(g.ColCount(), 1);
    EXPECT_THROW(g.SetRowCount(2000000000), EInvalidGridOperation);
    EXPECT_EQ(g.RowCount(), 3);
}

TEST(GridCoreTest, DraggingAColumnBorderResizesTheColumn)
{
    TStringGrid g;
    g.SetClientSize(400, 200);
    g.SetOptions(g.Options() + goColSizing + goRowSizing);
    int border = g.CellRect(2, 0).Right;  // column 2's right edge
    g.HandleMouseDown(mbLeft, {ssLeft}, border, 5);
    EXPECT_EQ(g.GridState(), gsColSizing);
    g.HandleMouseMove({ssLeft}, border + 4, 5);
    g.HandleMouseMove({ssLeft}, border + 10, 5);
    g.HandleMouseUp(mbLeft, {}, border + 10, 5);
    EXPECT_EQ(g.ColWidths(2), 74);
    EXPECT_EQ(g.GridState(), gsNormal);
    // Row border in the fixed column; narrowing below zero stops at zero.
    int rb = g.CellRect(0, 1).Bottom;
    g.HandleMouseDown(mbLeft, {ssLeft}, 10, rb);
    g.HandleMouseUp(mbLeft, {}, 10, rb - 100);
    EXPECT_EQ(g.RowHeights(1), 0);
    // Without goColSizing a click on a border selects nothing special.
    g.SetOptions(g.Options() - goColSizing);
    g.HandleMouseDown(mbLeft, {ssLeft}, g.CellRect(1, 0).Right, 5);
    EXPECT_EQ(g.GridState(), gsNormal);
}

TEST(GridCoreTest, MouseSelectsRangesAndMovesColumns)
{
    TStringGrid g;
    g.SetClientSize(400, 200);
    TRect a = g.CellRect(1, 1), b = g.CellRect(3, 2);
    g.HandleMouseDown(mbLeft, {ssLeft}, a.Left + 3, a.Top + 3);
    g.HandleMouseMove({ssLeft}, b.Left + 3, b.Top + 3);
    g.HandleMouseUp(mbLeft, {}, b.Left + 3, b.Top + 3);
    EXPECT_EQ(g.Selection(), (TGridRect{1, 1, 3, 2}));

    g.SetOptions(g.Options() + goColMoving);
    g.SetCells(1, 1, "one");
    g.SetCells(3, 1, "three");
    int moved = -1;
    g.OnColumnMoved = [&](TObject*, int from, int to) { moved = from * 10 + to; };
    TRect h1 = g.CellRect(1, 0), h3 = g.CellRect(3, 0);
    g.HandleMouseDown(mbLeft, {ssLeft}, h1.Left + 10, 5);
    EXPECT_EQ(g.GridState(), gsColMoving);
    g.HandleMouseMove({ssLeft}, h3.Left + 10, 5);
    g.HandleMouseUp(mbLeft, {}, h3.Left + 10, 5);
    EXPECT_EQ(moved, 13);
    EXPECT_EQ(g.Cells(3, 1), "one");
    EXPECT_EQ(g.Cells(2, 1), "three");
    EXPECT_EQ(g.Cells(1, 1), "");
}

TEST(GridCoreTest, CellStoreIsSparseAndIgnoresNegativeIndices)
{
    TStringGrid g;
    EXPECT_EQ(g.Cells(3, 1000000), "");
    EXPECT_EQ(g.Objects(-5, -5), nullptr);
    EXPECT_EQ(g.StoredRowCount(), 0);  // reads never allocate
    g.SetCells(-1, 2, "x");
    g.SetCells(2, -1, "x");
    g.SetObjects(-1, -1, &g);
    EXPECT_EQ(g.StoredRowCount(), 0);
    g.SetCells(12, 2, "beyond the columns");  // kept: hidden columns live there
    EXPECT_EQ(g.Cells(12, 2), "beyond the columns");
    g.SetCells(12, 2, "");
    EXPECT_EQ(g.StoredRowCount(), 0);  // emptied cells leave the store

    g.SetRows(1, {"a", "b"});
    g.SetRows(2, {"c", "d"});
    g.SetRows(3, {"e", "f"});
    g.DeleteRow(2);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Rows(2), (std::vector<std::string>{"e", "f", "", "", ""}));
    g.SetRowCount(5);  // the deleted row does not come back
    EXPECT_EQ(g.Cells(0, 4), "");
    EXPECT_THROW(g.DeleteRow(7), EInvalidGridOperation);

    g.MoveRow(1, 3);
    EXPECT_EQ(g.Cells(0, 3), "a");
    EXPECT_EQ(g.Cells(0, 1), "e");  // rows 2..3 moved up by one
    EXPECT_EQ(g.Cells(0, 2), "");
    g.DeleteColumn(0);
    EXPECT_EQ(g.Cells(0, 3), "b");
    EXPECT_EQ(g.ColCount(), 4);
}

TEST(GridCoreTest, TypingOpensTheEditorAndEnterStoresTheText)
{
    TStringGrid g;
    g.SetFocusedFlag(true);
    g.SetOptions(g.Options() + goEditing);
    g.SetCells(1, 1, "old");
    std::vector<std::string> set;
    g.OnSetEditText = [&](TObject*, int, int, const std::string& v) { set.push_back(v); };
    TKeyChar k = u'n';
    g.HandleKeyPress(k);
    ASSERT_NE(g.InplaceEditor(), nullptr);
    EXPECT_TRUE(g.EditorMode());
    EXPECT_EQ(g.InplaceEditor()->Text(), "n");
    g.InplaceEditor()->TextEdited("new");
    TKeyChar enter = u'\r';
    g.InplaceEditor()->KeyPress(enter);
    EXPECT_FALSE(g.EditorMode());
    EXPECT_EQ(g.Cells(1, 1), "new");
    EXPECT_EQ(set, (std::vector<std::string>{"new"}));

    // Escape restores and closes without storing.
    TKeyChar x = u'x';
    g.HandleKeyPress(x);
    TKeyChar esc = 27;
    g.InplaceEditor()->KeyPress(esc);
    EXPECT_FALSE(g.EditorMode());
    EXPECT_EQ(g.Cells(1, 1), "new");

    // F2 opens with the cell's text; moving away stores it.
    int f2 = VK_F2;
    g.HandleKeyDown(f2, {});
    EXPECT_EQ(g.InplaceEditor()->Text(), "new");
    g.InplaceEditor()->TextEdited("moved");
    int down = VK_DOWN;
    g.InplaceEditor()->KeyDown(down, {});
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Cells(1, 1), "moved");
    EXPECT_FALSE(g.InplaceEditor()->Visible());

    // Without goEditing typing does nothing; a refusing CanEditShow too.
    g.SetOptions(g.Options() - goEditing);
    TKeyChar y = u'y';
    g.HandleKeyPress(y);
    EXPECT_FALSE(g.InplaceEditor()->Visible());
}

struct Recorder : TStringGrid {
    std::vector<unsigned> got;
    std::vector<int> ticks;
    void WndProc(TMessage& m) override
    {
        got.push_back(m.Msg);
        TStringGrid::WndProc(m);
    }
    void TimerEvent(int id) override { ticks.push_back(id); }
};

TEST(GridCoreTest, PostedMessagesWaitForDeliveryAndTimersGoByID)
{
    Recorder g;
    unsigned done = RegisterWindowMessage("GridEditDone");
    EXPECT_EQ(done, RegisterWindowMessage("GridEditDone"));
    EXPECT_NE(done, RegisterWindowMessage("DTPShiftFocus"));
    g.PostMessage(done, 2, 3);
    EXPECT_TRUE(g.got.empty());
    EXPECT_EQ(g.DeliverPostedMessages(), 1);
    EXPECT_EQ(g.got, (std::vector<unsigned>{done}));
    g.SetTimer(111, 500);
    EXPECT_TRUE(g.TimerRunning(111));
    TMessage t;
    t.Msg = WM_TIMER;
    t.WParam = 111;
    g.Perform(t);
    EXPECT_EQ(g.ticks, (std::vector<int>{111}));
    g.KillTimer(111);
    EXPECT_FALSE(g.TimerRunning(111));
}

}  // namespace

// --- the cell store against a plain map of cells ---------------------------------------

namespace {

struct ModelCell {
    std::string text;
    TObject* object = nullptr;
};
using CellModel = std::map<std::pair<int, int>, ModelCell>;  // (row, column)

int AfterMove(int i, int from, int to)
{
    if (i == from) return to;
    if (from < to && i > from && i <= to) return i - 1;
    if (to < from && i >= to && i < from) return i + 1;
    return i;
}

void ExpectSame(const TStringGrid& g, const CellModel& m, const std::string& step)
{
    std::set<int> rows;
    for (const auto& [at, cell] : m) {
        rows.insert(at.first);
        ASSERT_EQ(g.Cells(at.second, at.first), cell.text) << step << " at " << at.second << "," << at.first;
        ASSERT_EQ(g.Objects(at.second, at.first), cell.object) << step << " at " << at.second << "," << at.first;
    }
    ASSERT_EQ(g.StoredRowCount(), int(rows.size())) << step;
    size_t stored = 0;
    g.ForEachStoredCell(0, INT_MAX, [&](int, int, const TGridCellStore::Cell&) { ++stored; });
    ASSERT_EQ(stored, m.size()) << step;
}

}  // namespace

// Random writes (inside the counts, past them, far out in rows and columns),
// texts emptied, moves, exchanges, deletes, columns in and out, a row's texts
// traded and traded back, and shrinking, each checked against a map of the
// cells that should be stored; the memory allocated follows the cells.
TEST(GridCoreTest, CellStoreKeepsEveryCellThroughMovesNearAndFar)
{
    std::mt19937 rnd(20240611);
    auto pick = [&](int n) { return int(rnd() % unsigned(n)); };
    std::vector<TObject> objects(4);
    TStringGrid g;
    g.SetColCount(12);
    g.SetRowCount(60);
    CellModel m;
    auto index = [&](int count, int far) {
        const int k = pick(20);
        return k == 0 ? far + pick(3) : k == 1 ? count + pick(80) : pick(count);
    };
    TObject mark;
    for (int step = 0; step < 4000; ++step) {
        const int op = pick(116);
        std::string what = std::to_string(step) + " op " + std::to_string(op);
        if (op < 45) {
            const int c = index(g.ColCount(), 200000), r = index(g.RowCount(), 3000000);
            const std::string t = pick(4) == 0 ? std::string() : "t" + std::to_string(step);
            g.SetCells(c, r, t);
            ModelCell& cell = m[{r, c}];
            cell.text = t;
            if (cell.text.empty() && !cell.object) m.erase({r, c});
        } else if (op < 55) {
            const int c = index(g.ColCount(), 200000), r = index(g.RowCount(), 3000000);
            TObject* o = pick(3) == 0 ? nullptr : &objects[size_t(pick(4))];
            g.SetObjects(c, r, o);
            ModelCell& cell = m[{r, c}];
            cell.object = o;
            if (cell.text.empty() && !cell.object) m.erase({r, c});
        } else if (op < 65) {
            const int from = pick(g.RowCount()), to = pick(g.RowCount());
            g.MoveRow(from, to);
            CellModel n;
            for (auto& [at, cell] : m) n[{AfterMove(at.first, from, to), at.second}] = cell;
            m.swap(n);
        } else if (op < 75) {
            const int from = pick(g.ColCount()), to = pick(g.ColCount());
            g.MoveColumn(from, to);
            CellModel n;
            for (auto& [at, cell] : m) n[{at.first, AfterMove(at.second, from, to)}] = cell;
            m.swap(n);
        } else if (op < 83) {
            const int a = index(g.RowCount(), 3000000), b = index(g.RowCount(), 3000000);
            g.ExchangeRowCells(a, b);
            CellModel n;
            for (auto& [at, cell] : m) n[{at.first == a ? b : at.first == b ? a : at.first, at.second}] = cell;
            m.swap(n);
        } else if (op < 88) {
            const int first = pick(g.RowCount() - 1), count = 1 + pick(g.RowCount() - first);
            std::vector<int> order(static_cast<size_t>(count));
            for (int k = 0; k < count; ++k) order[size_t(k)] = first + k;
            std::shuffle(order.begin(), order.end(), rnd);
            g.PermuteRowCells(first, order);
            CellModel n;
            for (auto& [at, cell] : m) {
                int r = at.first;
                if (r >= first && r < first + count)
                    r = first + int(std::find(order.begin(), order.end(), r) - order.begin());
                n[{r, at.second}] = cell;
            }
            m.swap(n);
        } else if (op < 92 && g.RowCount() > 20) {
            const int r = pick(g.RowCount());
            g.DeleteRow(r);
            CellModel n;
            for (auto& [at, cell] : m) {
                const int to = AfterMove(at.first, r, g.RowCount());
                if (to < g.RowCount()) n[{to, at.second}] = cell;
            }
            m.swap(n);
        } else if (op < 95 && g.ColCount() > 4) {
            const int c = pick(g.ColCount());
            g.DeleteColumn(c);
            CellModel n;
            for (auto& [at, cell] : m) {
                const int to = AfterMove(at.second, c, g.ColCount());
                if (to != g.ColCount()) n[{at.first, to}] = cell;
            }
            m.swap(n);
        } else if (op >= 100 && op < 108) {
            // Columns in or out within the first `end` columns: cells from
            // end on stay, but for those the moved cells land on.
            const int c = index(g.ColCount(), 200000), n = 1 + pick(4), end = c + pick(2 * g.ColCount());
            CellModel after;
            if (op < 104) {
                g.InsertColumnCells(c, n, end, nullptr);
                for (auto& [at, cell] : m) {
                    const int col = at.second;
                    if (col >= std::max(end, c) && col < std::max(end, c) + n) continue;
                    after[{at.first, col >= c && col < end ? col + n : col}] = cell;
                }
            } else {
                g.RemoveColumnCells(c, n, end, nullptr);
                const int gone = std::min(c + n, std::max(end, c));
                for (auto& [at, cell] : m) {
                    const int col = at.second;
                    if (col >= c && col < gone) continue;
                    after[{at.first, col >= gone && col < end ? col - (gone - c) : col}] = cell;
                }
            }
            m.swap(after);
        } else if (op >= 108 && op < 111) {
            const int c1 = pick(g.ColCount()), c2 = c1 + pick(g.ColCount()), r1 = pick(g.RowCount()),
                      r2 = r1 + pick(g.RowCount());
            g.ClearTexts(c1, r1, c2, r2);
            for (auto it = m.begin(); it != m.end();) {
                const auto [r, c] = it->first;
                if (r >= r1 && r <= r2 && c >= c1 && c <= c2) it->second.text.clear();
                it = it->second.text.empty() && !it->second.object ? m.erase(it) : std::next(it);
            }
        } else if (op >= 111) {
            // A row's texts traded with a row of marked cells: the marked
            // row takes the old texts, the objects stay; traded again,
            // everything is as it was.
            const int r = index(g.RowCount(), 3000000);
            TGridRowCells with;
            for (int k = 1 + pick(6); k > 0; --k) {
                const int c = index(g.ColCount(), 200000);
                with.SetObject(c, &mark);
                with.SetText(c, pick(3) == 0 ? std::string() : "u" + std::to_string(step));
            }
            std::map<int, std::string> traded;
            with.ForEach([&](int c, const TGridRowCells::Cell& cell) { traded[c] = cell.Text; });
            g.TradeRowTexts(r, with);
            for (auto& [c, text] : traded) {
                auto it = m.find({r, c});
                ASSERT_EQ(with.Text(c), it == m.end() ? std::string() : it->second.text) << what;
            }
            if (pick(2)) {
                g.TradeRowTexts(r, with);
            } else {
                for (auto& [c, text] : traded) {
                    ModelCell& cell = m[{r, c}];
                    cell.text = text;
                    if (cell.text.empty() && !cell.object) m.erase({r, c});
                }
            }
            g.TidyRowCells(r);
        } else {
            // A lower row count drops the rows past it; a higher one keeps
            // the cells stored past the old count.
            const int rows = 20 + pick(60), cols = 4 + pick(12);
            const bool drops = rows < g.RowCount();
            g.SetRowCount(rows);
            g.SetColCount(cols);
            if (drops)
                for (auto it = m.begin(); it != m.end();) it = it->first.first >= rows ? m.erase(it) : std::next(it);
        }
        ExpectSame(g, m, what);
        if (HasFatalFailure()) return;
        // Every row has allocated about what it holds, but the row made
        // last, which may have room for as many columns as the row before
        // it took (at most the grid's 16).
        ASSERT_LE(g.AllocatedCells(), 4 * m.size() + 16) << what;
    }
}

// A row taken out of the store comes back whole where it is put: every
// text and object, also those past the columns and far out; an empty row
// answers nothing and putting nothing empties the row.
TEST(GridCoreTest, ARowTakenOutWholeComesBackWithEveryCell)
{
    TObject object;
    TStringGrid g;
    g.SetColCount(5);
    g.SetRowCount(10);
    g.SetCells(0, 3, "a");
    g.SetObjects(2, 3, &object);
    g.SetCells(8, 3, "past the columns");
    g.SetCells(100000, 3, "far");
    g.SetCells(0, 7, "old");
    g.SetCells(4, 7, "old too");
    EXPECT_TRUE(g.HasStoredObjects());
    std::unique_ptr<TGridRowCells> row = g.TakeRowCells(3);
    ASSERT_TRUE(row);
    EXPECT_EQ(g.StoredRowCount(), 1);
    EXPECT_FALSE(g.HasStoredObjects());
    EXPECT_EQ(g.Cells(0, 3), "");
    EXPECT_EQ(row->Text(8), "past the columns");
    EXPECT_EQ(row->Width(), 100001);
    EXPECT_EQ(row->Used(), 4);

    g.PutRowCells(7, std::move(row));
    EXPECT_EQ(g.StoredRowCount(), 1);
    EXPECT_EQ(g.Cells(0, 7), "a");
    EXPECT_EQ(g.Cells(4, 7), "");
    EXPECT_EQ(g.Objects(2, 7), &object);
    EXPECT_EQ(g.Cells(8, 7), "past the columns");
    EXPECT_EQ(g.Cells(100000, 7), "far");
    EXPECT_TRUE(g.HasStoredObjects());

    EXPECT_EQ(g.TakeRowCells(3), nullptr);
    EXPECT_EQ(g.TakeRowCells(-1), nullptr);
    g.PutRowCells(7, nullptr);
    EXPECT_EQ(g.StoredRowCount(), 0);
    EXPECT_EQ(g.Cells(0, 7), "");
}

// The column changes of one row against a plain map of its cells, for rows
// whose cells lie close together (the array), scattered far apart (the side
// list) and both: inserting, removing (objects of removed cells handed
// back), also within the grid's columns with cells kept beyond them,
// moving, exchanging and emptying texts; every cell read back and visited
// in column order.
TEST(GridCoreTest, ARowsColumnChangesKeepEveryCell)
{
    for (const char* shape : {"dense", "sparse", "mixed"}) {
        std::mt19937 rnd(7);
        auto pick = [&](int n) { return int(rnd() % unsigned(n)); };
        std::vector<TObject> objects(3);
        const std::string kind = shape;
        auto column = [&] {
            if (kind == "dense") return pick(24);
            if (kind == "sparse") return pick(4) * 2500 + pick(3);
            return pick(8) == 0 ? 100000 + pick(4) : pick(24);
        };
        TGridRowCells row;
        std::map<int, ModelCell> m;
        auto keep = [&](std::map<int, ModelCell>& n, int c, const ModelCell& cell) {
            if (!cell.text.empty() || cell.object) n[c] = cell;
        };
        for (int step = 0; step < 3000; ++step) {
            const int op = pick(9);
            const std::string what = kind + " " + std::to_string(step) + " op " + std::to_string(op);
            std::map<int, ModelCell> n;
            if (op == 0) {
                const int c = column();
                const std::string t = pick(3) == 0 ? std::string() : "t" + std::to_string(step);
                row.SetText(c, t, 5);
                n = m;
                n[c].text = t;
                if (t.empty() && !n[c].object) n.erase(c);
            } else if (op == 1) {
                const int c = column();
                TObject* o = pick(3) == 0 ? nullptr : &objects[size_t(pick(3))];
                row.SetObject(c, o, 5);
                n = m;
                n[c].object = o;
                if (n[c].text.empty() && !o) n.erase(c);
            } else if (op == 2) {
                const int c = column(), k = 1 + pick(3);
                row.InsertCells(c, k);
                for (auto& [at, cell] : m) keep(n, at >= c ? at + k : at, cell);
            } else if (op == 3) {
                const int c = column(), k = 1 + pick(3);
                int handed = 0, want = 0;
                row.RemoveCells(c, k, [&](TObject*) { ++handed; });
                for (auto& [at, cell] : m) {
                    if (at >= c && at < c + k)
                        want += cell.object != nullptr;
                    else
                        keep(n, at >= c + k ? at - k : at, cell);
                }
                EXPECT_EQ(handed, want) << what;
            } else if (op == 4) {
                const int from = column(), to = column();
                row.MoveCell(from, to);
                for (auto& [at, cell] : m) keep(n, AfterMove(at, from, to), cell);
            } else if (op == 5) {
                const int a = column(), b = column();
                row.SwapCells(a, b);
                for (auto& [at, cell] : m) keep(n, at == a ? b : at == b ? a : at, cell);
            } else if (op == 6) {
                // Within the grid's columns (end): the cells moving right land on
                // kept cells beyond end, which go; those further out stay.
                const int c = column(), k = 1 + pick(3), end = std::max(c, column());
                int handed = 0, want = 0;
                row.InsertCellsWithin(c, k, end, [&](TObject*) { ++handed; });
                for (auto& [at, cell] : m) {
                    if (at >= end && at < end + k)
                        want += cell.object != nullptr;
                    else
                        keep(n, at >= c && at < end ? at + k : at, cell);
                }
                EXPECT_EQ(handed, want) << what;
            } else if (op == 7) {
                const int c = column(), end = c + 1 + pick(std::max(1, column())), k = 1 + pick(end - c);
                int handed = 0, want = 0;
                row.RemoveCellsWithin(c, k, end, [&](TObject*) { ++handed; });
                for (auto& [at, cell] : m) {
                    if (at >= c && at < c + k)
                        want += cell.object != nullptr;
                    else
                        keep(n, at >= c + k && at < end ? at - k : at, cell);
                }
                EXPECT_EQ(handed, want) << what;
            } else {
                const int c1 = column(), c2 = c1 + pick(30);
                row.ClearTexts(c1, c2);
                for (auto [at, cell] : m) {
                    if (at >= c1 && at <= c2) cell.text.clear();
                    keep(n, at, cell);
                }
            }
            m.swap(n);
            std::vector<int> order;
            std::map<int, ModelCell> seen;
            row.ForEach([&](int c, const TGridRowCells::Cell& cell) {
                order.push_back(c);
                seen[c] = {cell.Text, cell.Object};
            });
            ASSERT_TRUE(std::is_sorted(order.begin(), order.end())) << what;
            ASSERT_EQ(seen.size(), m.size()) << what;
            for (auto& [at, cell] : m) {
                ASSERT_EQ(row.Text(at), cell.text) << what << " column " << at;
                ASSERT_EQ(row.Object(at), cell.object) << what << " column " << at;
            }
            ASSERT_EQ(row.Used(), int(m.size())) << what;
            ASSERT_EQ(row.Width(), m.empty() ? 0 : m.rbegin()->first + 1) << what;
            // Whatever went before, the row has allocated about what it
            // holds: a row left mostly empty gives its memory back.
            ASSERT_LE(row.Allocated(), 4 * m.size()) << what;
        }
    }
}

// Moving a cell across a row that keeps cells in its side list moves the
// cells held in the span, one place each: the cells outside it stay where
// they are in memory (the row is not laid out anew), whichever way the
// cell goes and whether the span starts in the array or past it.
TEST(GridCoreTest, MovingACellPastARowsArrayMovesOnlyTheCellsInTheSpan)
{
    struct Move {
        int from, to;
    };
    for (const Move m : {Move{1, 9000}, Move{9000, 1}, Move{5000, 12000}, Move{12000, 5000}, Move{2, 3}}) {
        SCOPED_TRACE(std::to_string(m.from) + " to " + std::to_string(m.to));
        TGridRowCells row;
        std::map<int, std::string> want;
        for (int c : {0, 1, 2, 3, 5000, 9000, 12000}) {
            row.SetText(c, "x" + std::to_string(c), 16000);
            want[c] = "x" + std::to_string(c);
        }
        ASSERT_GE(row.ArrayWidth(), 4);
        ASSERT_LT(row.ArrayWidth(), 5000);
        const std::string* first = &row.Find(0)->Text;
        row.MoveCell(m.from, m.to);
        EXPECT_EQ(&row.Find(0)->Text, first);
        std::map<int, std::string> got, moved;
        for (const auto& [c, t] : want) moved[AfterMove(c, m.from, m.to)] = t;
        row.ForEach([&](int c, const TGridRowCells::Cell& cell) { got[c] = cell.Text; });
        EXPECT_EQ(got, moved);
        EXPECT_LE(row.Allocated(), 2 * want.size());
    }
}

// A row's memory follows the cells it holds, whatever their columns: a cell
// far out or a few scattered cost about one entry each, and a row whose
// cells lie close together keeps them in its array (one index step a read),
// in whatever order they were written.
TEST(GridCoreTest, ARowsMemoryFollowsTheCellsItHolds)
{
    struct Shape {
        const char* name;
        int cols;                // the grid's column count
        std::vector<int> written; // columns, in the order written
        int arrayWidth;          // the columns the array covers at the end
        size_t mostAllocated;    // array slots and side-list entries
    };
    std::vector<int> dense, denseBack, everyOther, denseAndFar;
    for (int c = 0; c < 100; ++c) dense.push_back(c);
    denseBack.assign(dense.rbegin(), dense.rend());
    for (int c = 0; c < 200; c += 2) everyOther.push_back(c);
    denseAndFar = dense;
    denseAndFar.push_back(9999);
    const Shape shapes[] = {
        {"one cell in column 9999", 10000, {9999}, 0, 1},
        {"three scattered cells", 10000, {9999, 17, 5000}, 0, 3},
        {"100 cells from the left", 10000, dense, 100, 200},
        {"100 cells from the right", 10000, denseBack, 100, 200},
        {"every other column", 10000, everyOther, 199, 400},
        {"100 cells and one far out", 10000, denseAndFar, 100, 201},
        {"the last column of a narrow grid", 10, {9}, 0, 1},
        {"the first column of a narrow grid", 30, {0}, 1, 1},
        {"two cells of a narrow grid", 30, {0, 1}, 2, 2},
        {"a narrow grid's row filled", 10, std::vector<int>(dense.begin(), dense.begin() + 10), 10, 10},
    };
    for (const Shape& shape : shapes) {
        TGridRowCells row;
        for (int c : shape.written) row.SetText(c, "x" + std::to_string(c), shape.cols);
        EXPECT_EQ(row.Used(), int(shape.written.size())) << shape.name;
        EXPECT_EQ(row.ArrayWidth(), shape.arrayWidth) << shape.name;
        EXPECT_LE(row.Allocated(), shape.mostAllocated) << shape.name;
        for (int c : shape.written) EXPECT_EQ(row.Text(c), "x" + std::to_string(c)) << shape.name;
        // Column changes keep the shape's cost: the cells move, their
        // number does not grow.
        row.InsertCells(0, 3);
        row.RemoveCells(0, 3, nullptr);
        row.MoveCell(shape.written.front(), shape.written.back());
        row.MoveCell(shape.written.back(), shape.written.front());
        EXPECT_LE(row.Allocated(), std::max(shape.mostAllocated, 2 * shape.written.size())) << shape.name;
        for (int c : shape.written) EXPECT_EQ(row.Text(c), "x" + std::to_string(c)) << shape.name;
    }

    // The store as a whole: 2 000 rows of one cell in column 9999 of a
    // grid of 10 000 columns take 2 000 cells, not 20 million, also after
    // the column moves every row takes part in.
    TStringGrid g;
    g.SetColCount(10000);
    g.SetRowCount(2001);
    for (int r = 1; r <= 2000; ++r) g.SetCells(9999, r, "x");
    EXPECT_LE(g.AllocatedCells(), 2000u);
    g.MoveColumn(9999, 0);
    g.MoveColumn(0, 9999);
    g.InsertColumnCells(1, 5, 10000, nullptr);
    g.RemoveColumnCells(1, 5, 10005, nullptr);
    EXPECT_LE(g.AllocatedCells(), 2000u);
    EXPECT_EQ(g.Cells(9999, 2000), "x");
    EXPECT_EQ(g.StoredRowCount(), 2000);

    // A row of a narrow grid is as wide as its cells, not as the grid.
    TStringGrid narrow;
    narrow.SetColCount(30);
    narrow.SetRowCount(1000);
    for (int r = 0; r < 1000; ++r) narrow.SetCells(0, r, "1");
    EXPECT_EQ(narrow.AllocatedCells(), 1000u);
}

// A row gives its memory back as its cells go: emptied one by one, or as
// columns are removed, a full row left with two cells has allocated a few
// cells, not the 400 it held. Between growing and giving back lies room: a cell written and
// emptied again at any point moves the row's cells at most once.
TEST(GridCoreTest, ARowGivesItsMemoryBackAsItsCellsGo)
{
    constexpr int Cols = 400;
    const auto full = [](TGridRowCells& row) {
        for (int c = 0; c < Cols; ++c) row.SetText(c, "x" + std::to_string(c), Cols);
    };
    const auto expectTwoCells = [](const TGridRowCells& row, int last, const std::string& what) {
        EXPECT_EQ(row.Used(), 2) << what;
        EXPECT_EQ(row.Text(0), "x0") << what;
        EXPECT_EQ(row.Text(last), "x" + std::to_string(Cols - 1)) << what;
        EXPECT_LE(row.Allocated(), 8u) << what;
    };
    {
        TGridRowCells row;
        full(row);
        EXPECT_EQ(row.Allocated(), size_t(Cols));
        for (int c = Cols - 2; c >= 1; --c) {
            row.SetText(c, "", Cols);
            const TGridRowCells::Cell* at = row.Find(0);
            int moves = 0;
            for (int again = 0; again < 4; ++again) {
                row.SetText(c, "back", Cols);
                moves += row.Find(0) != at;
                at = row.Find(0);
                row.SetText(c, "", Cols);
                moves += row.Find(0) != at;
                at = row.Find(0);
            }
            ASSERT_LE(moves, 1) << "column " << c;
        }
        expectTwoCells(row, Cols - 1, "emptied from the right");
    }
    {
        TGridRowCells row;
        full(row);
        for (int c = 1; c <= Cols - 2; ++c) row.SetText(c, "", Cols);
        expectTwoCells(row, Cols - 1, "emptied from the left");
    }
    {
        TGridRowCells row;
        full(row);
        row.ClearTexts(1, Cols - 2);
        expectTwoCells(row, Cols - 1, "texts cleared");
    }
    {
        TGridRowCells row;
        full(row);
        row.RemoveCells(1, Cols - 2, nullptr);
        expectTwoCells(row, 1, "columns removed");
    }
    {
        TGridRowCells row;
        full(row);
        row.RemoveCellsWithin(1, Cols - 2, Cols, nullptr);
        expectTwoCells(row, 1, "columns removed within the grid's");
    }
}

// Rows written one after another are made with room for the columns the
// row before took, and give back what they do not take: full rows of 400
// cells, each followed by rows of 101 cells and of one cell, cost their
// cells, but the room of the row made last. A row's first text is copied
// from the row above, whose room goes as the new row is made.
TEST(GridCoreTest, RowsWrittenOneAfterAnotherCostTheirCells)
{
    constexpr int Cols = 400, Rows = 60;
    const int widths[] = {Cols, 101, 1};
    TStringGrid g;
    g.SetColCount(Cols);
    g.SetRowCount(Rows);
    size_t held = 0;
    for (int r = 0; r < Rows; ++r) {
        const int width = widths[r % 3];
        if (r == 0)
            g.SetCells(0, r, "x0");
        else
            g.SetCells(0, r, g.CellText(0, r - 1));
        for (int c = 1; c < width; ++c) g.SetCells(c, r, "x" + std::to_string(c));
        held += size_t(width);
    }
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            ASSERT_EQ(g.CellText(c, r), c < widths[r % 3] ? "x" + std::to_string(c) : "") << c << ", " << r;
    EXPECT_LE(g.AllocatedCells(), held + Cols);
}

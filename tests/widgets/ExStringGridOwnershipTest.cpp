// Property objects belong to the grid wherever their cells go: every one is
// freed exactly once, by the operation that drops its cell or by the grid's
// destruction, whatever column or row the shape changes left it in.

#include "widgets/ExStringGrid.h"

#include "widgets/CellGraphic.h"
#include "widgets/ExColumnGrid.h"
#include "widgets/grid_io/SortSettings.h"
#include "widgets/grid_model/Model.h"

#include "support/Tracked.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A cell graphic that counts its destructions: a property object frees the
// graphic it holds, so the count tells how often property objects went.
using CountedGraphic = TrackedAs<TCellGraphic>;

void SortOn(TExStringGrid& g, int column, bool ignoreBlanks, TSortDirection direction, TSortBlankPosition blanks = blLast)
{
    g.SortSettings().Column = column;
    g.SortSettings().Full = true;
    g.SortSettings().IgnoreBlanks = ignoreBlanks;
    g.SortSettings().BlankPos = blanks;
    g.SortSettings().Direction = direction;
    g.QSort();
}

} // namespace

TEST(ExStringGridOwnership, InsertColsAfterSortsClearsAndAHiddenRowFreesTheObjectSetOnce)
{
    int freed = 0;
    int user = 0;
    {
        TExStringGrid g;
        g.SetColCount(67);
        g.SetRowCount(31);
        g.SetColCount(128);
        g.InsertCols(63, 33);
        g.SetObjectEx(151, 5, reinterpret_cast<std::uintptr_t>(&user));
        g.SetGraphicObjectEx(151, 5, new CountedGraphic(&freed));
        g.SetColCount(70);
        g.InsertCols(59, 29);
        g.InsertCols(72, 33);
        g.SetCells(124, 6, "23");
        g.SetCells(129, 16, "25");
        g.SetCells(129, 17, "17");
        SortOn(g, 107, true, sdDescending);
        g.SetCells(122, 5, "23");
        g.ClearRows(1, 2);
        g.ClearRows(3, 1);
        g.SetCells(66, 6, "15");
        SortOn(g, 37, false, sdAscending);
        g.HideRow(6);
        g.InsertCols(66, 36);
    }
    EXPECT_EQ(freed, 1);
}

// A cell kept beyond a lowered column count stays at its column when
// columns are inserted or removed, in a hidden row as in a shown one; a kept
// cell that the last columns land on goes, with its property object.
TEST(ExStringGridOwnership, AKeptCellBeyondTheColumnsFaresAlikeInHiddenAndShownRows)
{
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden row" : "shown row");
        int freed = 0;
        TExStringGrid g;
        g.SetColCount(20);
        g.SetRowCount(5);
        g.SetCells(3, 2, "in");
        g.SetCells(11, 2, "landed on");
        g.SetGraphicObjectEx(11, 2, new CountedGraphic(&freed));
        g.SetCells(15, 2, "further out");
        g.SetGraphicObjectEx(15, 2, new CountedGraphic(&freed));
        g.SetColCount(10); // columns 10 .. 19 are kept
        if (hide) g.HideRow(2);
        g.InsertCols(1, 2); // the last two columns land on 10 and 11
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(g.AllCells(5, 2), "in");
        EXPECT_EQ(g.AllCells(11, 2), "");
        EXPECT_EQ(g.AllCells(15, 2), "further out");
        g.RemoveCols(1, 2); // the kept cell stays where it is
        EXPECT_EQ(g.AllCells(3, 2), "in");
        EXPECT_EQ(g.AllCells(13, 2), "");
        EXPECT_EQ(g.AllCells(15, 2), "further out");
        if (hide) g.UnHideRow(2);
        g.SetColCount(20);
        EXPECT_EQ(g.Cells(15, 2), "further out");
        EXPECT_NE(g.GetGraphicObjectEx(15, 2), nullptr);
        EXPECT_EQ(freed, 1);
    }
}

// A property object made for a cell beyond every count the grid had is the
// grid's too: freed once, when its row is cut off or with the grid; and
// rows take such cells along when they move.
TEST(ExStringGridOwnership, PropertyObjectsBeyondTheCountsMoveWithTheirRowsAndAreFreedOnce)
{
    int freed = 0;
    {
        TExStringGrid g;
        g.SetColCount(5);
        g.SetRowCount(8);
        g.SetCells(1, 3, "row 3");
        g.SetGraphicObjectEx(500, 3, new CountedGraphic(&freed));
        g.SetCells(500, 3, "far");
        g.SetGraphicObjectEx(600, 7, new CountedGraphic(&freed));
        g.InsertRows(1, 2); // row 3 is row 5 now
        EXPECT_EQ(g.Cells(500, 5), "far");
        EXPECT_NE(g.GetGraphicObjectEx(500, 5), nullptr);
        g.RemoveRows(1, 3); // row 5 is row 2 now
        EXPECT_EQ(g.Cells(1, 2), "row 3");
        EXPECT_EQ(g.Cells(500, 2), "far");
        EXPECT_NE(g.GetGraphicObjectEx(500, 2), nullptr);
        EXPECT_EQ(g.Cells(500, 5), "");
        // Row 7 (now 6) is cut off with its cells.
        g.SetRowCount(6);
        EXPECT_EQ(freed, 1);
        g.SetGraphicObjectEx(700, 1, new CountedGraphic(&freed));
        g.RemoveRows(1, 1);
        EXPECT_EQ(freed, 2);
    }
    EXPECT_EQ(freed, 3);
}

// --- a random run of the grid's store-changing operations against a model ---------------

namespace {

// A cell graphic with a number, which reports its destruction to the run.
struct NumberedGraphic : TCellGraphic {
    NumberedGraphic(int id, std::vector<int>* freed) : id_(id), freed_(freed) {}
    ~NumberedGraphic() override { freed_->push_back(id_); }
    int id_;
    std::vector<int>* freed_;
};

// One cell of the model: its text and the number of the graphic its
// property object holds (0: the cell has no property object).
struct ModelCell {
    std::string text;
    int object = 0;
    bool operator==(const ModelCell&) const = default;
};
using ModelRow = std::map<int, ModelCell>; // by real column, any column

// The grid as it should be: real rows (hidden or not) of cells at any
// column, the real columns' hidden flags; cells at or beyond the real
// column count are the ones a lowered column count keeps.
struct OwnershipModel {
    std::vector<ModelRow> rows;
    std::vector<bool> rowHidden;
    std::vector<bool> colHidden; // one per real column
    std::set<int> live;          // graphics the grid holds

    int Cols() const { return static_cast<int>(colHidden.size()); }
    int Rows() const { return static_cast<int>(rows.size()); }
    std::vector<int> Shown(const std::vector<bool>& hidden) const
    {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(hidden.size()); ++i)
            if (!hidden[static_cast<std::size_t>(i)]) out.push_back(i);
        return out;
    }
    int RealRow(int d) const
    {
        const auto shown = Shown(rowHidden);
        return d < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(d)] : Rows();
    }
    int RealCol(int d) const { return Shown(colHidden)[static_cast<std::size_t>(d)]; }
    int HiddenCount(const std::vector<bool>& v) const { return static_cast<int>(std::count(v.begin(), v.end(), true)); }

    void Drop(const ModelCell& cell)
    {
        if (cell.object) live.erase(cell.object);
    }
    void DropRow(const ModelRow& row)
    {
        for (const auto& [c, cell] : row) Drop(cell);
    }
    // Every row's cells to the column `to` gives them (-1: the cell goes).
    template <typename F> void RemapColumns(F to)
    {
        for (auto& row : rows) {
            ModelRow moved;
            for (const auto& [c, cell] : row) {
                const int at = to(c);
                if (at < 0)
                    Drop(cell);
                else
                    moved[at] = cell;
            }
            row.swap(moved);
        }
    }
    void InsertCols(int c, int n)
    {
        const int end = Cols();
        RemapColumns([&](int at) { return at < c || at >= end + n ? at : at < end ? at + n : -1; });
        colHidden.insert(colHidden.begin() + c, static_cast<std::size_t>(n), false);
    }
    void RemoveCols(int c, int n)
    {
        const int end = Cols();
        RemapColumns([&](int at) { return at < c || at >= end ? at : at < c + n ? -1 : at - n; });
        colHidden.erase(colHidden.begin() + c, colHidden.begin() + c + n);
    }
    void MoveCol(int from, int to)
    {
        RemapColumns([&](int at) {
            if (at == from) return to;
            if (from < to && at > from && at <= to) return at - 1;
            if (to < from && at >= to && at < from) return at + 1;
            return at;
        });
        const bool h = colHidden[static_cast<std::size_t>(from)];
        colHidden.erase(colHidden.begin() + from);
        colHidden.insert(colHidden.begin() + to, h);
    }
    void SwapCols(int a, int b)
    {
        RemapColumns([&](int at) { return at == a ? b : at == b ? a : at; });
    }
    void InsertRows(int at, int n)
    {
        rows.insert(rows.begin() + at, static_cast<std::size_t>(n), ModelRow{});
        rowHidden.insert(rowHidden.begin() + at, static_cast<std::size_t>(n), false);
    }
    void RemoveShownRows(int d, int n)
    {
        std::vector<int> gone;
        for (int i = 0; i < n; ++i) gone.push_back(RealRow(d + i));
        for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
            DropRow(rows[static_cast<std::size_t>(*it)]);
            rows.erase(rows.begin() + *it);
            rowHidden.erase(rowHidden.begin() + *it);
        }
    }
    // The shown rows' contents in a new order (hidden rows keep their place):
    // shown row k gets what shown row order[k] held.
    void ReorderShown(const std::vector<int>& order)
    {
        const auto shown = Shown(rowHidden);
        std::vector<ModelRow> contents;
        for (int r : shown) contents.push_back(rows[static_cast<std::size_t>(r)]);
        for (std::size_t k = 0; k < shown.size(); ++k)
            rows[static_cast<std::size_t>(shown[k])] = contents[static_cast<std::size_t>(order[k])];
    }
};

class OwnershipRun {
public:
    // A column grid (whose column inserts add column items) on odd seeds.
    explicit OwnershipRun(unsigned seed) : rng(seed)
    {
        if (seed % 2)
            g = std::make_unique<TExColumnGrid>();
        else
            g = std::make_unique<TExStringGrid>();
        g->SetColCount(8);
        g->SetRowCount(9);
        m.rows.assign(9, ModelRow{});
        m.rowHidden.assign(9, false);
        m.colHidden.assign(8, false);
    }
    ~OwnershipRun()
    {
        // The grid's destruction frees what it still holds.
        g.reset();
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    static int NumberOf(const TObject* o)
    {
        const auto* p = dynamic_cast<const TCellProperties*>(o);
        if (!o) return 0;
        if (!p) return -1; // something other than a property object
        const auto* n = dynamic_cast<const NumberedGraphic*>(p->GraphicObject);
        return n ? n->id_ : -2; // a property object without its graphic
    }

    void WriteText(int c, int realRow, const std::string& s, bool byRealRow)
    {
        if (byRealRow)
            g->SetAllCells(c, realRow, s);
        else
            g->SetCells(c, g->Model().DisplRow(realRow), s);
        ModelRow& row = m.rows[static_cast<std::size_t>(realRow)];
        row[c].text = s;
        if (row[c] == ModelCell{}) row.erase(c);
    }

    // One operation; false when its conditions do not hold now.
    bool Step(std::string& what)
    {
        const int total = m.Cols();
        const int shownRows = g->RowCount();
        switch (Pick(0, 19)) {
        case 0: { // the column count (only while no column is hidden)
            if (m.HiddenCount(m.colHidden) > 0) return false;
            const int n = Pick(2, 16);
            g->SetColCount(n);
            m.colHidden.assign(static_cast<std::size_t>(n), false);
            what = "SetColCount(" + std::to_string(n) + ")";
            return true;
        }
        case 1: { // the row count (only while no row is hidden)
            if (m.HiddenCount(m.rowHidden) > 0) return false;
            const int n = Pick(2, 14);
            g->SetRowCount(n);
            for (int r = n; r < m.Rows(); ++r) m.DropRow(m.rows[static_cast<std::size_t>(r)]);
            m.rows.resize(static_cast<std::size_t>(n));
            m.rowHidden.resize(static_cast<std::size_t>(n), false);
            what = "SetRowCount(" + std::to_string(n) + ")";
            return true;
        }
        case 2: { // columns in, anywhere after the fixed one
            if (total > 24) return false;
            const int c = Pick(1, total), n = Pick(1, 4);
            g->InsertCols(c, n);
            m.InsertCols(c, n);
            what = "InsertCols(" + std::to_string(c) + "," + std::to_string(n) + ")";
            return true;
        }
        case 3: { // columns out, two shown ones staying
            const int c = Pick(1, total - 1), n = Pick(1, std::min(3, total - c));
            int shownLeft = 0;
            for (int i = 0; i < total; ++i)
                if ((i < c || i >= c + n) && !m.colHidden[static_cast<std::size_t>(i)]) ++shownLeft;
            if (shownLeft < 2) return false;
            g->RemoveCols(c, n);
            m.RemoveCols(c, n);
            what = "RemoveCols(" + std::to_string(c) + "," + std::to_string(n) + ")";
            return true;
        }
        case 4: { // a displayed column moves
            if (g->ColCount() < 3) return false;
            const int from = Pick(1, g->ColCount() - 1), to = Pick(1, g->ColCount() - 1);
            const int f = m.RealCol(from), t = m.RealCol(to);
            g->MoveColumn(from, to);
            if (f != t) m.MoveCol(f, t);
            what = "MoveColumn(" + std::to_string(from) + "," + std::to_string(to) + ")";
            return true;
        }
        case 5: { // two real columns exchange their cells
            const int a = Pick(1, total - 1), b = Pick(1, total - 1);
            g->SwapColumns(a, b);
            if (a != b) m.SwapCols(a, b);
            what = "SwapColumns(" + std::to_string(a) + "," + std::to_string(b) + ")";
            return true;
        }
        case 6: { // a column hidden, two staying shown
            if (g->ColCount() <= 2) return false;
            const auto shown = m.Shown(m.colHidden);
            const int c = shown[static_cast<std::size_t>(Pick(1, static_cast<int>(shown.size()) - 1))];
            g->HideColumn(c);
            m.colHidden[static_cast<std::size_t>(c)] = true;
            what = "HideColumn(" + std::to_string(c) + ")";
            return true;
        }
        case 7: { // a hidden column shown again
            std::vector<int> hidden;
            for (int c = 0; c < total; ++c)
                if (m.colHidden[static_cast<std::size_t>(c)]) hidden.push_back(c);
            if (hidden.empty()) return false;
            const int c = hidden[static_cast<std::size_t>(Pick(0, static_cast<int>(hidden.size()) - 1))];
            g->UnHideColumn(c);
            m.colHidden[static_cast<std::size_t>(c)] = false;
            what = "UnHideColumn(" + std::to_string(c) + ")";
            return true;
        }
        case 8: { // rows in before a displayed row (or at the end)
            if (m.Rows() > 20) return false;
            const int d = Pick(1, shownRows), n = Pick(1, 3);
            const int at = m.RealRow(d);
            g->InsertRows(d, n);
            m.InsertRows(at, n);
            what = "InsertRows(" + std::to_string(d) + "," + std::to_string(n) + ")";
            return true;
        }
        case 9: { // displayed rows out
            if (shownRows < 3) return false;
            const int d = Pick(1, shownRows - 1), n = Pick(1, std::min(3, shownRows - d));
            g->RemoveRows(d, n);
            m.RemoveShownRows(d, n);
            what = "RemoveRows(" + std::to_string(d) + "," + std::to_string(n) + ")";
            return true;
        }
        case 10: { // displayed rows move or exchange
            if (shownRows < 3) return false;
            const int a = Pick(1, shownRows - 1), b = Pick(1, shownRows - 1);
            std::vector<int> order(static_cast<std::size_t>(shownRows));
            for (int k = 0; k < shownRows; ++k) order[static_cast<std::size_t>(k)] = k;
            if (Pick(0, 1) == 0) {
                g->MoveRow(a, b);
                order.erase(order.begin() + a);
                order.insert(order.begin() + b, a);
                what = "MoveRow(" + std::to_string(a) + "," + std::to_string(b) + ")";
            } else {
                g->SwapRows(a, b);
                std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
                what = "SwapRows(" + std::to_string(a) + "," + std::to_string(b) + ")";
            }
            m.ReorderShown(order);
            return true;
        }
        case 11: { // a real row hidden (never the fixed one), one shown row staying
            if (shownRows <= 2) return false;
            const auto shown = m.Shown(m.rowHidden);
            const int r = shown[static_cast<std::size_t>(Pick(1, static_cast<int>(shown.size()) - 1))];
            g->HideRow(r);
            m.rowHidden[static_cast<std::size_t>(r)] = true;
            what = "HideRow(" + std::to_string(r) + ")";
            return true;
        }
        case 12: { // a hidden row shown again, or all of them
            std::vector<int> hidden;
            for (int r = 0; r < m.Rows(); ++r)
                if (m.rowHidden[static_cast<std::size_t>(r)]) hidden.push_back(r);
            if (hidden.empty()) return false;
            if (Pick(0, 3) == 0) {
                g->UnHideRowsAll();
                m.rowHidden.assign(m.rowHidden.size(), false);
                what = "UnHideRowsAll()";
                return true;
            }
            const int r = hidden[static_cast<std::size_t>(Pick(0, static_cast<int>(hidden.size()) - 1))];
            g->UnHideRow(r);
            m.rowHidden[static_cast<std::size_t>(r)] = false;
            what = "UnHideRow(" + std::to_string(r) + ")";
            return true;
        }
        case 13:
        case 14: { // a property object with its graphic (or a new user object
                   // for a cell that has one), in the columns or beyond them
            const int d = Pick(0, shownRows - 1), c = Pick(0, total + 6);
            const int r = m.RealRow(d);
            ModelCell& cell = m.rows[static_cast<std::size_t>(r)][c];
            g->SetObjectEx(c, d, static_cast<std::uintptr_t>(++objects));
            if (!cell.object) {
                cell.object = ++graphics;
                g->SetGraphicObjectEx(c, d, new NumberedGraphic(cell.object, &freed));
                m.live.insert(cell.object);
            }
            what = "SetObjectEx(" + std::to_string(c) + "," + std::to_string(d) + ")";
            return true;
        }
        case 15:
        case 16: { // a text, by displayed or by real row (hidden rows too)
            const bool byReal = Pick(0, 1) == 1;
            const int c = Pick(0, total + 6);
            const int r = byReal ? Pick(0, m.Rows() - 1) : m.RealRow(Pick(0, shownRows - 1));
            if (!byReal && m.rowHidden[static_cast<std::size_t>(r)]) return false;
            const std::string s = Pick(0, 4) == 0 ? std::string() : std::to_string(Pick(0, 40));
            WriteText(c, r, s, byReal);
            what = std::string(byReal ? "AllCells(" : "Cells(") + std::to_string(c) + "," + std::to_string(r) + ")=\"" + s + "\"";
            return true;
        }
        case 17: { // displayed rows cleared: texts and property objects of the real columns
            if (shownRows < 2) return false;
            const int d = Pick(1, shownRows - 1), n = Pick(1, std::min(3, shownRows - d));
            g->ClearRows(d, n);
            for (int i = d; i < d + n; ++i) {
                ModelRow& row = m.rows[static_cast<std::size_t>(m.RealRow(i))];
                for (auto it = row.begin(); it != row.end();)
                    if (it->first < total) {
                        m.Drop(it->second);
                        it = row.erase(it);
                    } else {
                        ++it;
                    }
            }
            what = "ClearRows(" + std::to_string(d) + "," + std::to_string(n) + ")";
            return true;
        }
        default: { // a sort of the normal rows on a real column
            if (shownRows < 3) return false;
            const int c = Pick(0, total - 1);
            const bool blanks = Pick(0, 1) == 1, last = Pick(0, 1) == 1, down = Pick(0, 1) == 1;
            SortOn(*g, c, blanks, down ? sdDescending : sdAscending, last ? blLast : blFirst);
            what = "QSort(column " + std::to_string(c) + (blanks ? ", ignore blanks" : "") + (last ? ", blanks last" : "") +
                   (down ? ", descending)" : ", ascending)");
            return AdoptSortedOrder(what);
        }
        }
    }

    // The stored cells of a real row as the grid holds them.
    ModelRow GridRow(int realRow) const
    {
        ModelRow out;
        const auto add = [&](int c, const TGridRowCells::Cell& cell) { out[c] = {cell.Text, NumberOf(cell.Object)}; };
        if (m.rowHidden[static_cast<std::size_t>(realRow)]) {
            const THiddenRowItem* item = g->Model().FHiddenRows.Find(realRow);
            if (item && item->Cells) item->Cells->ForEach(add);
        } else {
            const int d = g->Model().DisplRow(realRow);
            g->ForEachStoredCell(d, d, [&](int c, int, const TGridRowCells::Cell& cell) { add(c, cell); });
        }
        return out;
    }

    // A sort puts the shown normal rows in some order: the model takes it,
    // each grid row matched with a model row of the same cells. (A grid
    // left with its fixed row alone loses it: then row 0 is sorted too.)
    bool AdoptSortedOrder(std::string& what)
    {
        const int shownRows = g->RowCount();
        const int first = g->FixedRows();
        std::vector<ModelRow> before;
        for (int d = 0; d < shownRows; ++d) before.push_back(m.rows[static_cast<std::size_t>(m.RealRow(d))]);
        std::vector<bool> taken(before.size(), false);
        std::vector<int> order(before.size());
        for (int d = 0; d < first; ++d) {
            order[static_cast<std::size_t>(d)] = d;
            taken[static_cast<std::size_t>(d)] = true;
        }
        for (int d = first; d < shownRows; ++d) {
            const ModelRow now = GridRow(m.RealRow(d));
            int match = -1;
            for (int k = first; k < shownRows && match < 0; ++k)
                if (!taken[static_cast<std::size_t>(k)] && before[static_cast<std::size_t>(k)] == now) match = k;
            if (match < 0) {
                what += ": displayed row " + std::to_string(d) + " holds cells no row held before";
                return true; // the check after the step reports it
            }
            taken[static_cast<std::size_t>(match)] = true;
            order[static_cast<std::size_t>(d)] = match;
        }
        m.ReorderShown(order);
        return true;
    }

    // The grid against the model; the first difference, or "".
    std::string Difference() const
    {
        if (g->AllColCount() != m.Cols()) return "AllColCount " + std::to_string(g->AllColCount());
        if (g->AllRowCount() != m.Rows()) return "AllRowCount " + std::to_string(g->AllRowCount());
        for (int c = 0; c < m.Cols(); ++c)
            if (g->IsHiddenColumn(c) != m.colHidden[static_cast<std::size_t>(c)]) return "hidden column " + std::to_string(c);
        for (int r = 0; r < m.Rows(); ++r) {
            if (g->IsHiddenRow(r) != m.rowHidden[static_cast<std::size_t>(r)]) return "hidden row " + std::to_string(r);
            const ModelRow have = GridRow(r);
            const ModelRow& want = m.rows[static_cast<std::size_t>(r)];
            for (const auto& [c, cell] : want) {
                const auto it = have.find(c);
                const ModelCell got = it == have.end() ? ModelCell{} : it->second;
                if (!(got == cell))
                    return "cell " + std::to_string(c) + "," + std::to_string(r) + ": \"" + got.text + "\" object " +
                           std::to_string(got.object) + ", want \"" + cell.text + "\" object " + std::to_string(cell.object);
            }
            for (const auto& [c, cell] : have)
                if (!want.count(c))
                    return "cell " + std::to_string(c) + "," + std::to_string(r) + " holds \"" + cell.text + "\" object " +
                           std::to_string(cell.object) + ", want nothing";
            // What the grid's readers answer, too.
            for (const auto& [c, cell] : want)
                if (g->AllCells(c, r) != cell.text) return "AllCells " + std::to_string(c) + "," + std::to_string(r);
        }
        // Every graphic set is in the grid or was freed, and freed once.
        std::set<int> gone;
        for (int id : freed)
            if (!gone.insert(id).second) return "graphic " + std::to_string(id) + " freed twice";
        for (int id = 1; id <= graphics; ++id)
            if (m.live.count(id) == gone.count(id)) {
                return "graphic " + std::to_string(id) + (gone.count(id) ? " freed while in the grid" : " neither in the grid nor freed");
            }
        return "";
    }

    std::mt19937 rng;
    std::unique_ptr<TExStringGrid> g;
    OwnershipModel m;
    std::vector<int> freed;
    int graphics = 0;
    std::uintptr_t objects = 0;
};

} // namespace

TEST(ExStringGridOwnership, RandomStoreChangesKeepCellsAndFreeEveryPropertyObjectOnce)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::vector<std::string> steps;
        const auto listing = [&] {
            std::string s = "seed " + std::to_string(seed) + ", steps:\n";
            for (const auto& step : steps) s += "  " + step + "\n";
            return s;
        };
        std::vector<int> freed;
        int graphics = 0;
        {
            OwnershipRun run(seed);
            for (int i = 0; i < 500; ++i) {
                std::string what;
                if (!run.Step(what)) continue;
                steps.push_back(what);
                const std::string diff = run.Difference();
                if (!diff.empty()) {
                    ADD_FAILURE() << diff << "\n" << listing();
                    break;
                }
            }
            graphics = run.graphics;
            run.g.reset();
            freed = run.freed;
        }
        // The grid's destruction freed the rest, each once.
        std::set<int> gone(freed.begin(), freed.end());
        EXPECT_EQ(gone.size(), freed.size()) << "a graphic was freed twice\n" << listing();
        EXPECT_EQ(static_cast<int>(gone.size()), graphics) << "graphics left unfreed\n" << listing();
        if (testing::Test::HasFailure()) return;
    }
}

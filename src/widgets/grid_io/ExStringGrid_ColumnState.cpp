// TExStringGrid: column widths and order kept in the column store
// (ColumnSize), and the column state text.

#include "widgets/ExStringGrid.h"
#include "widgets/GridUtil.h"
#include "widgets/grid_io/GridIniStore.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_model/Model.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Numbered(const char* Name, int i) { return Name + std::to_string(i); }

// The design index of the column at each real position: the recorded order
// (positions beyond it keep their own index); 0, 1, ... when none is
// recorded or the recorded one no longer names every column once.
std::vector<int> DesignOrder(const TExStringGrid& g)
{
    const int n = g.AllColCount();
    std::vector<int> order = g.ColumnOrder();
    if (static_cast<int>(order.size()) > n) order.clear();
    for (int i = static_cast<int>(order.size()); i < n; ++i) order.push_back(i);
    if (!IsPermutation(order, n))
        for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    return order;
}

// The position of each design column in an order (the order's inverse).
std::vector<int> Positions(const std::vector<int>& Order)
{
    std::vector<int> at(Order.size());
    for (std::size_t k = 0; k < Order.size(); ++k) at[static_cast<std::size_t>(Order[k])] = static_cast<int>(k);
    return at;
}

// A saved order must name every one of n columns once; else the list
// index error of the first column it lacks (or of its first extra entry).
void CheckSavedOrder(const std::vector<int>& Order, int n)
{
    if (IsPermutation(Order, n)) return;
    std::vector<bool> seen(static_cast<std::size_t>(n), false);
    for (int x : Order)
        if (x >= 0 && x < n) seen[static_cast<std::size_t>(x)] = true;
    for (int p = 0; p < n; ++p)
        if (!seen[static_cast<std::size_t>(p)]) RaiseListIndexError(p);
    RaiseListIndexError(n);
}

// Shows every column and puts the columns back in their design order, so
// that a saved order applies to the columns as designed whatever the user
// moved since.
void BackToDesignOrder(TExStringGrid& g)
{
    const std::vector<int> order = DesignOrder(g);
    g.UnHideColumnsAll();
    if (g.ColumnOrder().empty()) return;
    g.LoadColumnOrder(order);
    g.ResetColumnOrder();
}

// Moves the columns (all shown, in design order) so that position i holds
// design column Order[i]; the recorded order is then Order. The columns
// are moved by the recorded order's reset, fed with the positions.
void Arrange(TExStringGrid& g, const std::vector<int>& Order)
{
    if (!g.LoadColumnOrder(Positions(Order))) return;
    g.ResetColumnOrder();
    g.LoadColumnOrder(Order);
}

// "1,2,3" -> {"1", "2", "3"}; "" -> {}.
std::vector<std::string> CommaList(const std::string& s)
{
    std::vector<std::string> items;
    if (s.empty()) return items;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = s.find(',', from);
        items.push_back(s.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return items;
        from = comma + 1;
    }
}

std::string JoinCommas(const std::vector<std::string>& items)
{
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
    return s;
}

// Cuts s at its first "#": the text before it is answered, s keeps the text
// after it ("" when there is no "#").
std::string CutField(std::string& s)
{
    const std::size_t hash = s.find('#');
    std::string field = s.substr(0, hash);
    s = hash == std::string::npos ? std::string() : s.substr(hash + 1);
    return field;
}

} // namespace

// --- column widths and order in the column store ------------------------------------------------

void TExStringGrid::SaveColSizes()
{
    if (!ColumnStoreNamed(*this)) return;
    TGridIniStore store(ColumnSize().Location, ColumnSize().Key);
    for (int i = 0; i < ColCount(); ++i) store.WriteInteger(ColumnSize().Section, Numbered("Col", i), ColWidths(i));
    store.Update();
}

void TExStringGrid::LoadColSizes()
{
    if (!ColumnStoreNamed(*this)) return;
    TGridIniStore store(ColumnSize().Location, ColumnSize().Key);
    for (int i = 0; i < ColCount(); ++i) {
        const int w = store.ReadInteger(ColumnSize().Section, Numbered("Col", i), ColWidths(i));
        if (w != ColWidths(i)) SetColWidths(i, w);
    }
    store.Update();
}

void TExStringGrid::SaveColPositions()
{
    if (!ColumnStoreNamed(*this)) return;
    TGridIniStore store(ColumnSize().Location, ColumnSize().Key);
    if (!ColumnOrder().empty()) {
        const std::vector<int> order = DesignOrder(*this);
        for (std::size_t i = 0; i < order.size(); ++i)
            store.WriteInteger(ColumnSize().Section, Numbered("Pos", static_cast<int>(i)), order[i]);
    }
    store.Update();
}

void TExStringGrid::LoadColPositions()
{
    if (!ColumnStoreNamed(*this)) return;
    TGridIniStore store(ColumnSize().Location, ColumnSize().Key);
    const std::string& section = ColumnSize().Section;
    if (store.ReadInteger(section, "Pos0", -1) != -1) {
        const int n = AllColCount();
        std::vector<int> saved;
        for (int i = 0; i < n; ++i) {
            const int v = store.ReadInteger(section, Numbered("Pos", i), -1);
            if (v != -1) saved.push_back(v);
        }
        CheckSavedOrder(saved, n);
        // The hidden columns stay hidden wherever the order puts them.
        const std::vector<int> design = DesignOrder(*this);
        std::vector<int> hidden;
        for (int c = 0; c < n; ++c)
            if (IsHiddenColumn(c)) hidden.push_back(design[static_cast<std::size_t>(c)]);
        BackToDesignOrder(*this);
        Arrange(*this, saved);
        const std::vector<int> at = Positions(saved);
        for (int d : hidden) HideColumn(at[static_cast<std::size_t>(d)]);
    }
    store.Update();
}

// --- the column state text ----------------------------------------------------------------------

std::string TExStringGrid::ColumnStatesToString()
{
    const int n = AllColCount();
    std::vector<std::string> widths, order, shown;
    for (int i = 0; i < n; ++i) widths.push_back(std::to_string(i < ColCount() ? ColWidths(i) : DefaultColWidth()));
    for (int d : DesignOrder(*this)) order.push_back(std::to_string(d));
    for (int c = 0; c < n; ++c) shown.push_back(IsHiddenColumn(c) ? "0" : "1");
    return std::to_string(n) + "#" + JoinCommas(widths) + "#" + JoinCommas(order) + "#" + JoinCommas(shown);
}

void TExStringGrid::StringToColumnStates(const std::string& Value)
{
    if (Value.find('#') == std::string::npos) return;
    // The whole text is read and checked before anything changes.
    std::string rest = Value;
    const int n = StrToInt(CutField(rest));
    if (n < 1 || n > GridFileMaxCols)
        throw EExGridError("A column state text of " + std::to_string(n) + " columns; at most " +
                           std::to_string(GridFileMaxCols) + " are possible");
    const std::vector<std::string> widthItems = CommaList(CutField(rest));
    const std::vector<std::string> orderItems = CommaList(CutField(rest));
    const std::vector<std::string> shownItems = CommaList(rest);

    std::vector<int> order;
    for (std::size_t i = 0; i < orderItems.size() && i < static_cast<std::size_t>(n); ++i)
        if (const int d = StrToInt(orderItems[i]); d != -1) order.push_back(d);
    if (!orderItems.empty()) CheckSavedOrder(order, n);
    if (shownItems.size() < static_cast<std::size_t>(n)) RaiseListIndexError(static_cast<long long>(shownItems.size()));
    int hiddenCount = 0;
    for (int c = 0; c < n; ++c) hiddenCount += shownItems[static_cast<std::size_t>(c)] == "0";
    // The last shown column is never hidden.
    const int shownCount = std::max(1, n - hiddenCount);
    if (widthItems.size() < static_cast<std::size_t>(shownCount))
        RaiseListIndexError(static_cast<long long>(widthItems.size()));
    std::vector<int> widths;
    for (int i = 0; i < shownCount; ++i) widths.push_back(StrToInt(widthItems[static_cast<std::size_t>(i)]));

    BackToDesignOrder(*this);
    Model().FColumnOrder.Clear();
    SetColCount(n);
    if (!order.empty()) Arrange(*this, order);
    for (int c = n - 1; c >= 0; --c)
        if (shownItems[static_cast<std::size_t>(c)] == "0") HideColumn(c);

    TColumnSize& cs = ColumnSize();
    const bool stretch = cs.Stretch();
    if (stretch) {
        cs.SetStretch(false);
        const int sc = cs.StretchColumn == -1 ? ColCount() - 1 : cs.StretchColumn;
        if (sc >= 0 && sc < ColCount()) SetDefaultColWidth(ColWidths(sc));
    }
    for (int i = 0; i < ColCount() && i < static_cast<int>(widths.size()); ++i)
        SetColWidths(i, widths[static_cast<std::size_t>(i)]);
    if (stretch) cs.SetStretch(true);
}

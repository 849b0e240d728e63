#include "platform/GridRowCells.h"

#include <algorithm>
#include <utility>

namespace {
// A row's array grows at once up to this many cells, or twice the grid's
// column count (capped: hidden columns keep their cells past the count), or
// twice what it holds; a column further out goes to the side list.
constexpr size_t kMinColumnReach = 64;
constexpr int kMaxColumnReach = 65536;
}  // namespace

const std::string& TGridRowCells::EmptyText()
{
    static const std::string empty;
    return empty;
}

const TGridRowCells::Cell* TGridRowCells::FindFar(int c) const
{
    auto it = Far->find(c);
    return it == Far->end() ? nullptr : &it->second;
}

TGridRowCells::Cell& TGridRowCells::MakeIn(int c, int Cols)
{
    const size_t n = Cells.size();
    if (size_t(c) < n) return Cells[size_t(c)];
    const size_t reach = std::max({kMinColumnReach, 2 * n, 2 * size_t(std::clamp(Cols, 0, kMaxColumnReach))});
    if (size_t(c) >= reach) {
        if (!Far) Far = std::make_unique<std::map<int, Cell>>();
        return (*Far)[c];
    }
    // A new row is made as wide as the grid when that is narrow, so a row
    // filled from the left is not moved as it grows; a wide grid's row grows
    // with what is written, so that a cell or two cost no more than they
    // take.
    if (n == 0) Cells.reserve(std::max(size_t(c) + 1, std::min(size_t(std::max(Cols, 0)), kMinColumnReach)));
    Cells.resize(size_t(c) + 1);
    if (Far) {
        // Cells of the side list the array now covers move into it.
        while (!Far->empty() && Far->begin()->first <= c) {
            Cells[size_t(Far->begin()->first)] = std::move(Far->begin()->second);
            Far->erase(Far->begin());
        }
        if (Far->empty()) Far.reset();
    }
    return Cells[size_t(c)];
}

void TGridRowCells::Account(int c, bool wasEmpty, bool nowEmpty)
{
    if (nowEmpty && size_t(c) >= Cells.size() && Far) {
        Far->erase(c);
        if (Far->empty()) Far.reset();
    }
    if (wasEmpty != nowEmpty) used_ += wasEmpty ? 1 : -1;
}

bool TGridRowCells::SetText(int c, std::string_view v, int Cols)
{
    if (c < 0) return false;
    const Cell* found = Find(c);
    if (found ? found->Text == v : v.empty()) return false;
    Cell& cell = MakeIn(c, Cols);
    const bool wasEmpty = cell.Empty();
    cell.Text.assign(v);
    Account(c, wasEmpty, cell.Empty());
    return true;
}

void TGridRowCells::SetObject(int c, TObject* v, int Cols)
{
    if (c < 0) return;
    const Cell* found = Find(c);
    if (found ? found->Object == v : !v) return;
    Cell& cell = MakeIn(c, Cols);
    const bool wasEmpty = cell.Empty();
    cell.Object = v;
    Account(c, wasEmpty, cell.Empty());
}

int TGridRowCells::Width() const
{
    if (Far) return Far->rbegin()->first + 1;
    size_t n = Cells.size();
    while (n > 0 && Cells[n - 1].Empty()) --n;
    return int(n);
}

void TGridRowCells::ForEach(const std::function<void(int c, const Cell& cell)>& f) const
{
    for (size_t c = 0; c < Cells.size(); ++c)
        if (!Cells[c].Empty()) f(int(c), Cells[c]);
    if (Far)
        for (const auto& [c, cell] : *Far) f(c, cell);
}

std::vector<std::pair<int, TGridRowCells::Cell>> TGridRowCells::TakeAll()
{
    std::vector<std::pair<int, Cell>> out;
    out.reserve(size_t(used_));
    for (size_t c = 0; c < Cells.size(); ++c)
        if (!Cells[c].Empty()) out.emplace_back(int(c), std::move(Cells[c]));
    if (Far)
        for (auto& [c, cell] : *Far) out.emplace_back(c, std::move(cell));
    Cells.clear();
    Far.reset();
    used_ = 0;
    return out;
}

void TGridRowCells::PutAll(std::vector<std::pair<int, Cell>>&& cells)
{
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [c, cell] : cells) {
        if (c < 0 || cell.Empty()) continue;
        MakeIn(c, 0) = std::move(cell);
        ++used_;
    }
}

void TGridRowCells::Remap(const std::function<int(int c)>& To)
{
    auto cells = TakeAll();
    for (auto& [at, cell] : cells) at = To(at);
    PutAll(std::move(cells));
}

void TGridRowCells::InsertCells(int c, int n)
{
    if (c < 0 || n <= 0) return;
    Remap([&](int at) { return at >= c ? at + n : at; });
}

void TGridRowCells::RemoveCells(int c, int n, const std::function<void(TObject*)>& freeObject)
{
    if (c < 0 || n <= 0) return;
    const long long end = static_cast<long long>(c) + n;
    if (freeObject)
        ForEach([&](int at, const Cell& cell) {
            if (at >= c && at < end && cell.Object) freeObject(cell.Object);
        });
    Remap([&](int at) { return at < c ? at : at < end ? -1 : at - n; });
}

void TGridRowCells::MoveCell(int From, int To)
{
    if (From < 0 || To < 0 || From == To) return;
    Remap([&](int at) {
        if (at == From) return To;
        if (From < To && at > From && at <= To) return at - 1;
        if (To < From && at >= To && at < From) return at + 1;
        return at;
    });
}

void TGridRowCells::SwapCells(int a, int b)
{
    if (a < 0 || b < 0 || a == b) return;
    Remap([&](int at) { return at == a ? b : at == b ? a : at; });
}

void TGridRowCells::ClearTexts(int c1, int c2)
{
    c1 = std::max(c1, 0);
    if (c1 > c2) return;
    const auto clear = [&](Cell& cell) {
        if (cell.Text.empty()) return;
        cell.Text.clear();
        if (cell.Empty()) --used_;
    };
    for (int c = c1, last = std::min(c2, int(Cells.size()) - 1); c <= last; ++c) clear(Cells[size_t(c)]);
    if (Far) {
        for (auto it = Far->lower_bound(c1); it != Far->end() && it->first <= c2;) {
            clear(it->second);
            it = it->second.Empty() ? Far->erase(it) : std::next(it);
        }
        if (Far->empty()) Far.reset();
    }
}

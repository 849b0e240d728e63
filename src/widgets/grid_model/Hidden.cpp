#include "widgets/grid_model/Hidden.h"

#include <algorithm>
#include <limits>

namespace {

std::int16_t ClampWidth(int w)
{
    return static_cast<std::int16_t>(std::clamp<int>(w, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

} // namespace

TGridHiddenCols::TGridHiddenCols() { Clear(); }

void TGridHiddenCols::Clear()
{
    FVisibleCol.clear();
    FAllColWidths.clear();
    FHiddenList.clear();
    FNumHidden = 0;
}

void TGridHiddenCols::Grow(int size)
{
    if (size <= TableSize()) return;
    FVisibleCol.resize(static_cast<std::size_t>(size), true);
    FAllColWidths.resize(static_cast<std::size_t>(size), 0);
}

bool TGridHiddenCols::IsHidden(int c) const
{
    return c >= 0 && c < TableSize() && !FVisibleCol[static_cast<std::size_t>(c)];
}

int TGridHiddenCols::SavedWidth(int c) const
{
    return c >= 0 && c < TableSize() ? FAllColWidths[static_cast<std::size_t>(c)] : 0;
}

void TGridHiddenCols::SetSavedWidth(int c, int width)
{
    if (IsHidden(c)) FAllColWidths[static_cast<std::size_t>(c)] = ClampWidth(width);
}

int TGridHiddenCols::DisplColIndex(int c) const
{
    if (FNumHidden == 0 || c <= 0) return c;
    const auto hiddenBefore = std::lower_bound(FHiddenList.begin(), FHiddenList.end(), c) - FHiddenList.begin();
    return c - static_cast<int>(hiddenBefore);
}

int TGridHiddenCols::RealColIndex(int d) const
{
    if (FNumHidden == 0) return d;
    if (d < 0) return 0;
    // Displayed column d is real column d + k, k the hidden columns before
    // it: the k-th hidden column (from 0) lies before it exactly when it
    // lies at most d + k, that is when FHiddenList[k] - k <= d. The values
    // FHiddenList[k] - k never fall (the list rises by one at least), so
    // those k are the first ones of the list.
    int lo = 0, hi = static_cast<int>(FHiddenList.size());
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (FHiddenList[static_cast<std::size_t>(mid)] - mid <= d)
            lo = mid + 1;
        else
            hi = mid;
    }
    return d + lo;
}

void TGridHiddenCols::MarkHidden(int c, int width)
{
    if (c < 0 || IsHidden(c)) return;
    Grow(c + 1);
    FVisibleCol[static_cast<std::size_t>(c)] = false;
    FAllColWidths[static_cast<std::size_t>(c)] = ClampWidth(width);
    FHiddenList.insert(std::lower_bound(FHiddenList.begin(), FHiddenList.end(), c), c);
    ++FNumHidden;
}

void TGridHiddenCols::MarkShown(int c)
{
    if (!IsHidden(c)) return;
    FVisibleCol[static_cast<std::size_t>(c)] = true;
    FHiddenList.erase(std::lower_bound(FHiddenList.begin(), FHiddenList.end(), c));
    --FNumHidden;
}

void TGridHiddenCols::Recount()
{
    FHiddenList.clear();
    for (int c = 0; c < TableSize(); ++c)
        if (!FVisibleCol[static_cast<std::size_t>(c)]) FHiddenList.push_back(c);
    FNumHidden = static_cast<int>(FHiddenList.size());
}

void TGridHiddenCols::InsertCols(int colIndex, int count)
{
    // Columns inserted past the tables' end are shown like the rest there.
    if (count <= 0 || colIndex < 0 || colIndex >= TableSize()) return;
    FVisibleCol.insert(FVisibleCol.begin() + colIndex, static_cast<std::size_t>(count), true);
    FAllColWidths.insert(FAllColWidths.begin() + colIndex, static_cast<std::size_t>(count), std::int16_t{0});
    Recount();
}

int TGridHiddenCols::RemoveCols(int colIndex, int count)
{
    if (count <= 0 || colIndex < 0 || colIndex >= TableSize()) return 0;
    const int end = static_cast<int>(std::min<long long>(TableSize(), static_cast<long long>(colIndex) + count));
    const int before = FNumHidden;
    FVisibleCol.erase(FVisibleCol.begin() + colIndex, FVisibleCol.begin() + end);
    FAllColWidths.erase(FAllColWidths.begin() + colIndex, FAllColWidths.begin() + end);
    Recount();
    return before - FNumHidden;
}

namespace {

// Moves entry `from` of v to `to`; the entries between shift by one.
template <typename V>
void MoveEntry(V& v, int from, int to)
{
    const auto b = v.begin();
    if (from < to)
        std::rotate(b + from, b + from + 1, b + to + 1);
    else
        std::rotate(b + to, b + from, b + from + 1);
}

} // namespace

void TGridHiddenCols::MoveCol(int from, int to)
{
    if (from == to || from < 0 || to < 0) return;
    // Only shown columns lie past the tables: nothing changes there.
    if (std::min(from, to) >= TableSize()) return;
    Grow(std::max(from, to) + 1);
    MoveEntry(FVisibleCol, from, to);
    MoveEntry(FAllColWidths, from, to);
    Recount();
}

void HideColumns(TGridHiddenCols& hidden, IHiddenColHost& host, int fromCol, int toCol)
{
    // Hiding lowers the displayed count and raises the hidden one: the real
    // columns stay as many.
    const long long last = std::min<long long>(toCol, static_cast<long long>(host.ColCount()) + hidden.NumHidden() - 1);
    for (long long cc = std::max(fromCol, 0); cc <= last; ++cc) {
        const int c = static_cast<int>(cc);
        const int colCount = host.ColCount();
        if (hidden.IsHidden(c) || c >= colCount + hidden.NumHidden() || colCount <= 1) continue;
        const int d = hidden.DisplColIndex(c);
        const int width = host.ColWidth(d);
        for (int i = d; i < colCount - 1; ++i) host.SetColWidth(i, host.ColWidth(i + 1));
        hidden.MarkHidden(c, width);
        if (host.CurrentCol() >= colCount - 1) host.SetCurrentCol(colCount - 2);
        host.SetColCount(colCount - 1);
    }
}

void UnHideColumns(TGridHiddenCols& hidden, IHiddenColHost& host, int fromCol, int toCol)
{
    const long long last = std::min<long long>(toCol, hidden.TableSize() - 1);
    for (long long cc = std::max(fromCol, 0); cc <= last; ++cc) {
        const int c = static_cast<int>(cc);
        if (!hidden.IsHidden(c)) continue;
        hidden.MarkShown(c);
        host.SetColCount(host.ColCount() + 1);
        const int d = hidden.DisplColIndex(c);
        for (int i = host.ColCount() - 1; i > d; --i) host.SetColWidth(i, host.ColWidth(i - 1));
        host.SetColWidth(d, hidden.SavedWidth(c));
    }
}

void UnHideColumnsAll(TGridHiddenCols& hidden, IHiddenColHost& host)
{
    UnHideColumns(hidden, host, 0, hidden.TableSize() - 1);
}

// ---------------------------------------------------------------------------

bool TGridHiddenRows::IsHidden(int r) const { return Find(r) != nullptr; }

// The items are in ascending real order (no index twice): the lookups
// search them instead of walking them, so a walk over the cells a grid
// holds does not cost the hidden rows for each row while rows are hidden.

const THiddenRowItem* TGridHiddenRows::Find(int r) const
{
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), r,
                                     [](const THiddenRowItem& item, int idx) { return item.Idx < idx; });
    return it != FItems.end() && it->Idx == r ? &*it : nullptr;
}

THiddenRowItem* TGridHiddenRows::Find(int r)
{
    return const_cast<THiddenRowItem*>(static_cast<const TGridHiddenRows*>(this)->Find(r));
}

bool TGridHiddenRows::CellText(int c, int r, std::string& Value) const
{
    const THiddenRowItem* item = Find(r);
    if (!item) return false;
    Value = item->Text(c);
    return true;
}

bool TGridHiddenRows::SetCellText(int c, int r, const std::string& Value)
{
    THiddenRowItem* item = Find(r);
    if (!item || c < 0) return false;
    if (!item->Cells) item->Cells = std::make_unique<TGridRowCells>();
    item->Cells->SetText(c, Value);
    return true;
}

int TGridHiddenRows::HiddenBefore(int r) const
{
    return static_cast<int>(std::lower_bound(FItems.begin(), FItems.end(), r,
                                             [](const THiddenRowItem& item, int idx) { return item.Idx < idx; }) -
                            FItems.begin());
}

int TGridHiddenRows::DisplRowIndex(int r) const { return r - HiddenBefore(r); }

int TGridHiddenRows::RealRowIndex(int d) const
{
    if (d < 0) return -1;
    if (FItems.empty()) return d;
    // Displayed row d is real row d + k, k the hidden rows before it: the
    // k-th item (from 0) lies before it exactly when FItems[k].Idx - k <= d,
    // and those values never fall along the items.
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (FItems[static_cast<std::size_t>(mid)].Idx - mid <= d)
            lo = mid + 1;
        else
            hi = mid;
    }
    return d + lo;
}

void TGridHiddenRows::DisplayedRowsRemoved(int d, int count)
{
    if (count <= 0 || d < 0 || FItems.empty()) return;
    std::vector<int> removed;
    removed.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) removed.push_back(RealRowIndex(d + i));
    for (auto& it : FItems)
        it.Idx -= static_cast<int>(std::lower_bound(removed.begin(), removed.end(), it.Idx) - removed.begin());
}

void TGridHiddenRows::DisplayedRowsInserted(int d, int count)
{
    if (count <= 0 || d < 0 || FItems.empty()) return;
    const int realRow = RealRowIndex(d);
    for (auto& it : FItems)
        if (it.Idx >= realRow) it.Idx += count;
}

void TGridHiddenRows::HideRows(IHiddenRowHost& host, int fromRow, int toRow)
{
    if (toRow < fromRow || toRow < 0) return;
    fromRow = std::max(fromRow, 0);
    const int k = HiddenBefore(fromRow);
    const int d0 = fromRow - k;
    std::vector<THiddenRowItem> fresh;
    int d = d0;
    for (long long rr = fromRow; rr <= toRow; ++rr) {
        const int r = static_cast<int>(rr);
        if (IsHidden(r)) continue;
        if (d >= host.RowCount()) break; // beyond the grid's rows
        THiddenRowItem item;
        item.Idx = r;
        item.Height = host.RowHeight(d);
        item.Cells = host.TakeRow(d);
        fresh.push_back(std::move(item));
        ++d;
    }
    if (fresh.empty()) return;
    const int n = static_cast<int>(fresh.size());
    // The new items (ascending) go in before the items of the range already
    // hidden (ascending too): only these two runs need merging, the items
    // before and after the range keep their order.
    const auto first = FItems.begin() + k;
    const auto rangeEnd = std::upper_bound(first, FItems.end(), toRow,
                                           [](int idx, const THiddenRowItem& item) { return idx < item.Idx; });
    const std::ptrdiff_t already = rangeEnd - first;
    const auto at = FItems.insert(first, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    if (already > 0)
        std::inplace_merge(at, at + n, at + n + already, [](const auto& a, const auto& b) { return a.Idx < b.Idx; });
    host.DeleteRows(d0, n);
}

void TGridHiddenRows::Restore(IHiddenRowHost& host, std::size_t pos)
{
    THiddenRowItem item = std::move(FItems[pos]);
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(pos));
    const int d = DisplRowIndex(item.Idx);
    host.InsertRows(d, 1);
    host.PutRow(d, std::move(item.Cells), item.Height);
}

void TGridHiddenRows::UnHideRow(IHiddenRowHost& host, int row)
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Idx == row) {
            Restore(host, i);
            return;
        }
}

void TGridHiddenRows::UnHideRows(IHiddenRowHost& host, int fromRow, int toRow)
{
    if (!IsHidden(fromRow) || toRow < fromRow) return;
    // The items of the range are one run of the ascending items.
    const std::size_t first = static_cast<std::size_t>(HiddenBefore(fromRow));
    const auto last = std::upper_bound(FItems.begin() + static_cast<std::ptrdiff_t>(first), FItems.end(), toRow,
                                       [](int idx, const THiddenRowItem& item) { return idx < item.Idx; });
    RestoreRun(host, first, static_cast<std::size_t>(last - FItems.begin()));
}

void TGridHiddenRows::UnHideRowsAll(IHiddenRowHost& host) { RestoreRun(host, 0, FItems.size()); }

void TGridHiddenRows::RestoreRun(IHiddenRowHost& host, std::size_t first, std::size_t last)
{
    if (first >= last) return;
    // The run leaves the store before the host takes its rows (one move of
    // the items after it), and the host takes them all in one pass: one by
    // one, each row would move every item and every grid row after it.
    std::vector<THiddenRowItem> back;
    if (first == 0 && last == FItems.size()) {
        back.swap(FItems);
    } else {
        const auto b = FItems.begin() + static_cast<std::ptrdiff_t>(first);
        const auto e = FItems.begin() + static_cast<std::ptrdiff_t>(last);
        back.assign(std::make_move_iterator(b), std::make_move_iterator(e));
        FItems.erase(b, e);
    }
    // Each row goes back at its real index less the rows still hidden
    // before it, which are the items before the run, as if the rows came
    // back one by one from the top. A grid that lost rows meanwhile
    // without the store knowing takes the rest at its end.
    std::vector<int> at;
    at.reserve(back.size());
    const int rowCount = host.RowCount();
    const int keptBefore = static_cast<int>(first);
    for (const auto& it : back) at.push_back(std::min(it.Idx - keptBefore, rowCount + static_cast<int>(at.size())));
    host.InsertRowList(at, back);
}

void TGridHiddenRows::ColsInserted(int colIndex, int count, int end, const std::function<void(TObject*)>& freeObject)
{
    if (count <= 0 || colIndex < 0) return;
    for (auto& it : FItems)
        if (it.Cells) it.Cells->InsertCellsWithin(colIndex, count, end, freeObject);
}

void TGridHiddenRows::ColsRemoved(int colIndex, int count, int end, const std::function<void(TObject*)>& freeObject)
{
    if (count <= 0 || colIndex < 0) return;
    for (auto& it : FItems)
        if (it.Cells) it.Cells->RemoveCellsWithin(colIndex, count, end, freeObject);
}

void TGridHiddenRows::ColMoved(int from, int to)
{
    if (from == to || from < 0 || to < 0) return;
    for (auto& it : FItems)
        if (it.Cells) it.Cells->MoveCell(from, to);
}

void TGridHiddenRows::ColsSwapped(int a, int b)
{
    if (a == b || a < 0 || b < 0) return;
    for (auto& it : FItems)
        if (it.Cells) it.Cells->SwapCells(a, b);
}

void TGridHiddenRows::ClearTexts()
{
    for (auto& it : FItems)
        if (it.Cells) it.Cells->ClearTexts(0, std::numeric_limits<int>::max());
}

void IHiddenRowHost::DeleteRowList(const std::vector<int>& rows)
{
    // Bottom up, in runs of consecutive rows, so that the rows still to go
    // keep their displayed index.
    for (std::size_t i = rows.size(); i > 0;) {
        std::size_t j = i - 1;
        while (j > 0 && rows[j - 1] + 1 == rows[j]) --j;
        DeleteRows(rows[j], static_cast<int>(i - j));
        i = j;
    }
}

void IHiddenRowHost::InsertRowList(const std::vector<int>& at, std::vector<THiddenRowItem>& rows)
{
    for (std::size_t i = 0; i < at.size() && i < rows.size(); ++i) {
        InsertRows(at[i], 1);
        PutRow(at[i], std::move(rows[i].Cells), rows[i].Height);
    }
}

void TGridHiddenRows::HideRowList(IHiddenRowHost& host, const std::vector<int>& displayedRows)
{
    // The list as given when it is sound (ascending displayed rows), else
    // its sound part.
    const int rowCount = host.RowCount();
    bool sound = true;
    for (std::size_t i = 0; i < displayedRows.size() && sound; ++i)
        sound = displayedRows[i] >= 0 && displayedRows[i] < rowCount && (i == 0 || displayedRows[i] > displayedRows[i - 1]);
    std::vector<int> kept;
    if (!sound)
        for (int d : displayedRows)
            if (d >= 0 && d < rowCount && (kept.empty() || d > kept.back())) kept.push_back(d);
    const std::vector<int>& rows = sound ? displayedRows : kept;

    // The new items go straight after the others (the store's room is kept
    // from level to level) and are merged into their order when needed.
    // The real indices in one walk along the items (both ascending): k items
    // lie before the real row of displayed row d.
    const std::size_t before = FItems.size();
    FItems.reserve(before + rows.size());
    std::size_t k = 0;
    for (int d : rows) {
        while (k < before && FItems[k].Idx <= d + static_cast<int>(k)) ++k;
        THiddenRowItem& item = FItems.emplace_back();
        item.Idx = d + static_cast<int>(k);
        item.Height = host.RowHeight(d);
        item.Level = FFilterLevel;
        item.Cells = host.TakeRow(d);
    }
    ++FFilterLevel;
    if (rows.empty()) return;
    if (before > 0 && FItems[before].Idx < FItems[before - 1].Idx)
        std::inplace_merge(FItems.begin(), FItems.begin() + static_cast<std::ptrdiff_t>(before), FItems.end(),
                           [](const auto& a, const auto& b) { return a.Idx < b.Idx; });
    host.DeleteRowList(rows);
}

void TGridHiddenRows::UnHideRowList(IHiddenRowHost& host)
{
    // The items of the last level leave the store in one pass; each goes
    // back at its real index less the rows still hidden before it. Most
    // often every item is of the last level: the store hands them over as
    // they are and keeps its room for the next level.
    const auto last = [&](const THiddenRowItem& it) { return it.Level + 1 == FFilterLevel; };
    if (std::all_of(FItems.begin(), FItems.end(), last)) {
        std::vector<int> at;
        at.reserve(FItems.size());
        const int rowCount = host.RowCount();
        for (const auto& it : FItems) at.push_back(std::min(it.Idx, rowCount + static_cast<int>(at.size())));
        if (!at.empty()) host.InsertRowList(at, FItems);
        FItems.clear();
        return;
    }
    std::vector<THiddenRowItem> back, kept;
    std::vector<int> at;
    const int rowCount = host.RowCount();
    for (auto& it : FItems) {
        if (!last(it)) {
            kept.push_back(std::move(it));
            continue;
        }
        // A grid that lost rows meanwhile without the store knowing takes
        // the rest at its end.
        const int i = static_cast<int>(at.size());
        at.push_back(std::min(it.Idx - static_cast<int>(kept.size()), rowCount + i));
        back.push_back(std::move(it));
    }
    FItems = std::move(kept);
    if (!back.empty()) host.InsertRowList(at, back);
}

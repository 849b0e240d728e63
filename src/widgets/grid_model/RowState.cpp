/*
 * Keeps the grid's per-row and per-column flags in char vectors that grow on demand, where a
 * missing entry reads as cleared, and the update lock's counter. Row selection is held twice: as
 * the per-row flag list and as the ordered list of selected row indices. SetSelected,
 * ClearSelection and the two removal methods keep these in step. Row inserts and removals shift
 * the modified, disabled and selection lists so that each entry stays with its row. The disabled
 * list is shifted only after SetEnabled has first been called.
 */
#include "widgets/grid_model/RowState.h"

#include <algorithm>
#include <cstddef>

namespace {

bool Flag(const std::vector<char>& list, int i)
{
    // Negative indices and indices past the end read as cleared, so no list ever needs to be
    // pre-sized.
    return i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<std::size_t>(i)] != 0;
}

void Store(std::vector<char>& list, int i, bool value)
{
    if (i < 0) return;
    // Growing pads the list with cleared entries. For example, storing row 5 in a 2-entry list
    // makes it 6 long, with rows 2 to 4 cleared.
    if (static_cast<std::size_t>(i) >= list.size()) list.resize(static_cast<std::size_t>(i) + 1, 0);
    list[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

void Erase(std::vector<char>& list, int i, int count)
{
    if (i < 0 || count <= 0 || i >= static_cast<int>(list.size())) return;
    const auto first = list.begin() + i;
    // A run that reaches past the end is clipped. Erasing 3 entries from index 4 of a 5-entry list
    // removes only index 4.
    const auto last = (static_cast<std::size_t>(i) + static_cast<std::size_t>(count) >= list.size())
                          ? list.end()
                          : first + count;
    list.erase(first, last);
}

} // namespace

bool TGridRowFlags::Selected(int r) const { return Flag(FRowSelect, r); }

bool TGridRowFlags::WouldChange(int r, bool value) const { return !HasEntry(r) || Selected(r) != value; }

bool TGridRowFlags::SetSelected(int r, bool value, int fixedRows)
{
    if (r < 0) return false;
    const bool changed = Selected(r) != value;
    Store(FRowSelect, r, value);
    const auto it = std::find(FSelectedRows.begin(), FSelectedRows.end(), r);
    if (value) {
        // A fixed row gets its flag but is never listed. A row that is already listed is not added
        // a second time.
        if (it == FSelectedRows.end() && r >= fixedRows) FSelectedRows.push_back(r);
    } else if (it != FSelectedRows.end()) {
        FSelectedRows.erase(it);
    }
    return changed;
}

int TGridRowFlags::SelectCount(int limit) const
{
    // Only entries below limit are counted, so flags stored past it are ignored.
    const int n = std::min(limit, static_cast<int>(FRowSelect.size()));
    if (n <= 0) return 0;
    return static_cast<int>(std::count(FRowSelect.begin(), FRowSelect.begin() + n, 1));
}

std::vector<int> TGridRowFlags::ClearSelection()
{
    std::vector<int> was;
    for (std::size_t i = 0; i < FRowSelect.size(); ++i)
        if (FRowSelect[i]) {
            was.push_back(static_cast<int>(i));
            FRowSelect[i] = 0;
        }
    FSelectedRows.clear();
    return was;
}

bool TGridRowFlags::Modified(int r) const { return Flag(FModifiedRows, r); }

void TGridRowFlags::SetModified(int r, bool value) { Store(FModifiedRows, r, value); }

int TGridRowFlags::ModifiedCount() const
{
    return static_cast<int>(std::count(FModifiedRows.begin(), FModifiedRows.end(), 1));
}

// The list stores 1 for disabled, so a row without an entry counts as enabled.
bool TGridRowFlags::Enabled(int r) const { return !Flag(FEnabledRows, r); }

void TGridRowFlags::SetEnabled(int r, bool value)
{
    if (r < 0) return;
    // The switch is never turned off again, so from the first call on, every insert and removal
    // also shifts the disabled list.
    FEnablingInUse = true;
    Store(FEnabledRows, r, !value);
}

void TGridRowFlags::RowsRemoved(int r, int count, bool modifiedMarking, bool disjunctRowSelect)
{
    if (r < 0 || count <= 0) return;
    if (modifiedMarking) Erase(FModifiedRows, r, count);
    if (FEnablingInUse) Erase(FEnabledRows, r, count);
    if (disjunctRowSelect) {
        Erase(FRowSelect, r, count);
        // The selected-row list names rows: drop the removed ones, move the
        // ones below up.
        std::vector<int> kept;
        for (int s : FSelectedRows) {
            // Removing 2 rows at 3 drops selected rows 3 and 4, turns 6 into 4 and leaves 1 as it
            // is.
            if (s >= r && s - r < count) continue;
            kept.push_back(s >= r ? s - count : s);
        }
        FSelectedRows = std::move(kept);
    }
}

void TGridRowFlags::RowsInserted(int r, int count, bool modifiedMarking)
{
    if (r < 0 || count <= 0) return;
    auto insert = [&](std::vector<char>& list) {
        // A list that ends at or before r is left alone, because the new rows past its end already
        // read as cleared.
        if (r < static_cast<int>(list.size())) list.insert(list.begin() + r, static_cast<std::size_t>(count), 0);
    };
    if (modifiedMarking) insert(FModifiedRows);
    if (FEnablingInUse) insert(FEnabledRows);
}

namespace {

// The entries of list except those at the listed indices (ascending).
void EraseList(std::vector<char>& list, const std::vector<int>& rows)
{
    std::size_t to = 0, k = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        while (k < rows.size() && rows[k] < static_cast<int>(i)) ++k;
        if (k < rows.size() && rows[k] == static_cast<int>(i)) continue;
        list[to++] = list[i];
    }
    list.resize(to);
}

// Cleared entries put in before the listed indices (ascending, the indices
// after the insertion) as long as the list reaches them.
void InsertList(std::vector<char>& list, const std::vector<int>& rows)
{
    std::size_t n = 0;
    while (n < rows.size() && rows[n] < static_cast<int>(list.size() + n)) ++n;
    if (n == 0) return;
    std::vector<char> out;
    out.reserve(list.size() + n);
    std::size_t from = 0;
    for (std::size_t k = 0; k < n; ++k) {
        while (static_cast<int>(out.size()) < rows[k]) out.push_back(list[from++]);
        out.push_back(0);
    }
    out.insert(out.end(), list.begin() + static_cast<std::ptrdiff_t>(from), list.end());
    list = std::move(out);
}

} // namespace

void TGridRowFlags::RowListRemoved(const std::vector<int>& rows, bool modifiedMarking, bool disjunctRowSelect)
{
    // Only the first index is checked for being negative; the rest are taken as ascending from it.
    if (rows.empty() || rows.front() < 0) return;
    if (modifiedMarking) EraseList(FModifiedRows, rows);
    if (FEnablingInUse) EraseList(FEnabledRows, rows);
    if (disjunctRowSelect) {
        EraseList(FRowSelect, rows);
        std::vector<int> kept;
        for (int s : FSelectedRows) {
            // The distance to lower_bound is the number of removed rows above s. With rows {2, 5},
            // selected row 7 becomes 5.
            const auto below = std::lower_bound(rows.begin(), rows.end(), s);
            if (below != rows.end() && *below == s) continue;
            kept.push_back(s - static_cast<int>(below - rows.begin()));
        }
        FSelectedRows = std::move(kept);
    }
}

void TGridRowFlags::RowListInserted(const std::vector<int>& rows, bool modifiedMarking)
{
    if (rows.empty() || rows.front() < 0) return;
    if (modifiedMarking) InsertList(FModifiedRows, rows);
    if (FEnablingInUse) InsertList(FEnabledRows, rows);
}

bool TGridColFlags::Selected(int c) const { return Flag(FColSelect, c); }

bool TGridColFlags::SetSelected(int c, bool value)
{
    if (c < 0) return false;
    const bool changed = Selected(c) != value;
    Store(FColSelect, c, value);
    return changed;
}

int TGridColFlags::SelectCount() const
{
    return static_cast<int>(std::count(FColSelect.begin(), FColSelect.end(), 1));
}

std::vector<int> TGridColFlags::ClearSelection()
{
    std::vector<int> was;
    for (std::size_t i = 0; i < FColSelect.size(); ++i)
        if (FColSelect[i]) {
            was.push_back(static_cast<int>(i));
            FColSelect[i] = 0;
        }
    return was;
}

void TGridColFlags::ColsRemoved(int c, int count) { Erase(FColSelect, c, count); }

bool TGridUpdateLock::Begin(bool visible)
{
    ++FCount;
    // The counter rises even while the grid is hidden; only the answer depends on visibility.
    return visible;
}

bool TGridUpdateLock::End(bool visible, bool destroying)
{
    if (FCount > 0) --FCount;
    // A surplus End at zero leaves the count at zero. Only the outermost End on a visible grid
    // that is not being destroyed asks for redraw to be switched back on.
    return FCount == 0 && visible && !destroying;
}

// TExStringGrid: row filtering. Each application of the filter hides the
// normal rows that do not pass as one batch (a filter level) in the
// hidden-row store, so that it can be undone by itself; the narrowing
// search stacks one level per typed character; the header filter
// drop-down's lists set the conditions.

#include "widgets/ExStringGrid.h"
#include "widgets/ExStringGrid_RowsHost.h"
#include "widgets/grid_io/FilterDropView.h"
#include "widgets/grid_io/FilterSettings.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/GridFilter.h"
#include "widgets/GridUtil.h"

#include "platform/services/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Trims blanks and control characters (codes up to 32) at both ends,
// without a copy.
std::string_view TrimControls(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// Whether the text holds the wide-text marker "|\\" (a loop: cell texts are
// short, and this runs for every row a filter tests).
bool HasWideTextMarker(std::string_view s)
{
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '|' && s[i + 1] == '\\') return true;
    return false;
}

// Whether longer is shorter followed by exactly one (UTF-8) character.
bool OneCharacterMore(const std::string& shorter, const std::string& longer)
{
    if (longer.size() <= shorter.size() || longer.compare(0, shorter.size(), shorter) != 0) return false;
    std::size_t i = shorter.size() + 1;
    while (i < longer.size() && (static_cast<unsigned char>(longer[i]) & 0xC0) == 0x80) ++i;
    return i == longer.size();
}

// The grid's update lock for a scope: rows hidden or shown in it repaint
// once, at its end (also when the scope is left by an exception).
class TUpdateScope {
public:
    explicit TUpdateScope(TExStringGrid& g) : FGrid(g) { FGrid.BeginUpdate(); }
    ~TUpdateScope() { FGrid.EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TExStringGrid& FGrid;
};

// An entry of a filter list: the friendly name before the first "=", the
// condition after it (both the whole entry when it has none).
void SplitFilterEntry(const std::string& Entry, std::string& Name, std::string& Condition)
{
    const std::size_t eq = Entry.find('=');
    Name = eq == std::string::npos ? Entry : Entry.substr(0, eq);
    Condition = eq == std::string::npos ? Entry : Entry.substr(eq + 1);
}

} // namespace

bool TExStringGrid::MatchFilter(int ARow)
{
    bool result = true;
    for (int i = 0; i < FParts->FFilter->Count(); ++i) {
        const TFilterData& f = *FParts->FFilter->GetItem(i);
        bool pass = false;
        try {
            // A column the grid does not have fails the condition.
            if (f.Data != fcRow && (f.Column < 0 || f.Column >= AllColCount()))
                throw EListError("List index out of bounds (" + std::to_string(f.Column) + ")");
            // The text is read where it is stored when no copy is needed
            // (nothing below writes to the grid).
            std::string made;
            std::string_view text;
            switch (f.Data) {
            case fcVirtual:
            case fcCalculated: made = Cells(f.Column, ARow); break;
            case fcNormal: text = CellText(f.Column, ARow); break;
            case fcStripHTML: made = StrippedCells(f.Column, ARow); break;
            case fcRow:
                for (int c = 0; c < AllColCount(); ++c) {
                    if (c > 0) made += "\r\n";
                    made += Cells(c, ARow);
                }
                break;
            }
            if (f.Data != fcNormal) text = made;
            text = TrimControls(text);
            std::string decoded;
            if (HasWideTextMarker(text)) {
                decoded = WideToUtf8(DecodeWideText(text));
                text = decoded;
            }

            if (f.Data == fcRow) {
                pass = !f.Condition.empty() && UpperCase(text).find(UpperCase(f.Condition)) != std::string::npos;
            } else {
                if (!f.Prefix.empty() && text.substr(0, f.Prefix.size()) == f.Prefix) text.remove_prefix(f.Prefix.size());
                if (!f.Suffix.empty()) {
                    const std::size_t at = text.find(f.Suffix);
                    if (at != std::string_view::npos && at + f.Suffix.size() == text.size())
                        text.remove_suffix(f.Suffix.size());
                }
                if (!f.NarrowText.empty())
                    pass = UpperForMatch(text).find(UpperForMatch(f.NarrowText)) != std::string::npos;
                else if (f.Condition.empty())
                    pass = true;
                else if (f.Method == fmExpression)
                    pass = f.Expression().Match(text);
                else
                    pass = text == f.Condition;
            }
        } catch (const std::exception&) {
            pass = false;
        }

        switch (f.Operation) {
        case foSHORT:
            result = pass;
            if (!pass) i = FParts->FFilter->Count();
            break;
        case foNONE: result = pass; break;
        case foAND: result = result && pass; break;
        case foXOR: result = result != pass; break;
        case foOR: result = result || pass; break;
        }
    }
    if (OnCustomFilter) {
        bool accept = result;
        OnCustomFilter(this, ARow, accept);
        result = accept;
    }
    return result;
}

void TExStringGrid::ApplyFilter()
{
    FParts->FFilterFixedRows = FixedRows();
    const int n = RowCount() - FixedFooters - FixedRows();
    std::vector<int> hide;
    hide.reserve(static_cast<std::size_t>(std::max(n, 0)));
    int counted = 0;
    auto progress = [&] {
        if (OnFilterProgress && n > 0)
            OnFilterProgress(this, static_cast<std::int16_t>(std::nearbyint(counted * 100.0 / n)));
    };
    for (int r = FixedRows(); r < RowCount() - FixedFooters; ++r) {
        // Node and summary rows carry a property object in column 0: most
        // rows are passed over at one look.
        if (FilterNormalCellsOnly && GetGridObject(0, r) && (IsNodeRow(r) || IsSummary(r))) continue;
        if (!MatchFilter(r)) hide.push_back(r);
        ++counted;
        progress();
    }
    TGridRowsHost::HideRowList(*this, hide);
    progress();
}

void TExStringGrid::FilterRow(int ARow)
{
    if (ARow < FixedRows() || ARow >= RowCount()) return;
    if (!MatchFilter(ARow)) HideRow(RealRowIndex(ARow));
}

void TExStringGridPrivate::UndoFilterLevel()
{
    if (G.FilterLevel() <= 0) return;
    TUpdateScope update(G);
    G.UnHideRowList();
    G.SetFilterLevel(G.FilterLevel() - 1);
    if (FFilterFixedRows < G.RowCount() && FFilterFixedRows != G.FixedRows()) G.SetFixedRows(FFilterFixedRows);
    if (FSelHidden) G.UnHideSelection();
}

void TExStringGridPrivate::RecalcFooter()
{
    // The floating footer's column results follow the rows shown.
    if (FFloatingFooter)
        for (int c = 0; c < G.ColCount(); ++c) G.CalcFooterValues(c);
}

void TExStringGrid::SetFilterActive(bool Value)
{
    if (Value != FParts->FFilterActive) {
        FParts->FFilterActive = Value;
        if (Value) {
            if (Row() >= RowCount() || Col() >= ColCount())
                if (FixedCols() < ColCount() && FixedRows() < RowCount()) FocusCell(FixedCols(), FixedRows());
            BeginUpdate();
            try {
                ApplyFilter();
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
            FParts->FSelHidden = false;
        } else {
            // The level goes with its rows, so that switching on and off
            // leaves the level where it was.
            FParts->UndoFilterLevel();
        }
        SetTopRow(FixedRows());
    }
    FParts->RecalcFooter();
}

bool TExStringGrid::RemoveLastFilter()
{
    if (FilterLevel() <= 0) return false;
    FParts->UndoFilterLevel();
    FParts->RecalcFooter();
    if (FilterLevel() == 0) FParts->FFilterActive = false;
    return FilterLevel() > 1;
}

void TExStringGrid::RemoveAllFilters()
{
    if (FilterLevel() <= 0) {
        FParts->FFilter->Clear();
        return;
    }
    while (FilterLevel() > 0) RemoveLastFilter();
}

void TExStringGrid::NarrowDown(const std::string& ACondition, int AColumn)
{
    FixedRowAlways = true;
    TUpdateScope update(*this);
    const std::string last = FParts->FNarrowText;
    // The typed text is matched as it stands: its letters without case, and
    // none of its characters read as an operator of the filter expressions.
    auto setCondition = [&](bool quote) {
        FParts->FFilter->Clear();
        TFilterData* f = FParts->FFilter->Add();
        if (AColumn == -1) {
            f->Data = fcRow;
            f->Condition = ACondition;
        } else {
            f->Data = fcNormal;
            f->Condition = "*" + ACondition + "*";
            if (quote && ACondition.find(' ') != std::string::npos) f->Condition = "\"" + f->Condition + "\"";
            f->NarrowText = ACondition;
        }
        f->CaseSensitive = false;
        f->Column = static_cast<std::int16_t>(AColumn);
    };
    if (!last.empty() && OneCharacterMore(last, ACondition)) {
        setCondition(true);
        ApplyFilter();
    } else if (!ACondition.empty() && OneCharacterMore(ACondition, last)) {
        RemoveLastFilter();
    } else {
        RemoveAllFilters();
        if (!ACondition.empty()) {
            setCondition(false);
            ApplyFilter();
        }
    }
    FParts->FNarrowText = ACondition;
}

// --- the header filter drop-down ----------------------------------------------------------

void TExStringGrid::FilterSelected(int ItemIndex)
{
    const int col = FilterDropColumn();
    SetFilterDropColumn(-1);
    if (CanFocus()) SetFocus();
    if (col < 0 || col >= AllColCount() || ItemIndex < 0 || ItemIndex >= FParts->FFilterList.Count()) return;
    GetColumnFilter(col);
    if (ItemIndex >= FParts->FFilterList.Count()) return;
    std::string name, condition;
    SplitFilterEntry(FParts->FFilterList.Strings(ItemIndex), name, condition);
    if (AutoFilterUpdate) SetFilterActive(false);
    if (condition == FilterDropDownClear) condition.clear();
    if (OnFilterSelect) OnFilterSelect(this, col, ItemIndex, name, condition);
    if (!condition.empty())
        FParts->FFilter->GetColFilter(col)->Condition = condition;
    else
        FParts->FFilter->RemoveColumnFilter(col);
    if (AutoFilterUpdate) {
        FixedRowAlways = true;
        SetFilterActive(true);
        if (RowCount() > FixedRows() && !(RowCount() == 1 && FixedRowAlways)) SetRow(FixedRows());
        FireFilterDone();
    }
    Invalidate();
}

void TExStringGrid::FilterChecked(int /*ItemIndex*/)
{
    const int col = FilterDropColumn();
    if (col < 0 || col >= AllColCount()) return;
    GetColumnFilter(col);
    if (AutoFilterUpdate) SetFilterActive(false);
    FParts->FFilter->Clear();
    TDropCheckList& list = *FParts->FFilterDropCheckList;
    for (int i = 0; i < list.Items().Count() && i < FParts->FFilterList.Count(); ++i) {
        if (!list.Checked(i)) continue;
        std::string name, condition;
        SplitFilterEntry(FParts->FFilterList.Strings(i), name, condition);
        if (condition == FilterDropDownClear) condition.clear();
        if (OnFilterCheck) OnFilterCheck(this, col, i, name, condition, &list);
        const bool first = FParts->FFilter->Count() == 0;
        TFilterData* f = FParts->FFilter->Add();
        f->Condition = condition;
        f->Column = static_cast<std::int16_t>(col);
        f->Operation = first ? foNONE : foOR;
    }
    // The check list applies whatever AutoFilterUpdate says.
    SetFilterActive(true);
    Invalidate();
}

void TExStringGridPrivate::FollowFilterDrop(TDropList& List)
{
    const bool check = &List == FFilterDropCheckList.get();
    std::unique_ptr<TFilterDropView>& view = check ? FFilterDropCheckView : FFilterDropView;
    if (!view) {
        // A grid without a window keeps the list as a model only.
        if (!List.Visible() || !G.Host() || !G.Host()->HasWindow()) return;
        view = std::make_unique<TFilterDropView>(G, List, check);
    }
    view->Follow();
}

int TExStringGrid::FilterDropDownRow() const { return FParts->FFilterDropDownRow; }

void TExStringGrid::SetFilterDropDownRow(int Value)
{
    if (Value < 0 || Value >= FixedRows()) return;
    FParts->FFilterDropDownRow = Value;
    Invalidate();
}

// The grid drop-down edit: construction, the item and row mapping, the
// item index, the lookup of typed text (look-up, narrowing), typing in the
// open list and the edit's keys.
//
// Positions in the edit are those of the field (UTF-16 units of the text).

#include "widgets/dropdown/ExCustomGridDropDown.h"

#include "widgets/dropdown/DropDownForm.h"

#include "platform/ImgList.h"
#include "platform/KeyCodes.h"
#include "platform/services/SysUtils.h"
#include "platform/services/TextFile.h"

#include <algorithm>

namespace {

// $06000101: 6.0.1.1.
constexpr std::uint32_t GridDropDownVersion = 6u << 24 | 0u << 16 | 1u << 8 | 1u;

bool NavigationKey(int Key) { return Key >= VK_PRIOR && Key <= VK_DOWN; }

} // namespace

// --- construction ------------------------------------------------------------------------

TCustomExGridDropDown::TCustomExGridDropDown(TWinControl* parent)
    : TExLookupDropDown(parent), FSearchFooter(std::make_unique<TSearchFooter>(nullptr, false)),
      FBands(std::make_unique<TBands>()), FNavigation(std::make_unique<TNavigation>()),
      FMouseActions(std::make_unique<TMouseActions>(nullptr))
{
    FNavigation->HomeEndKey = heFirstLastRow;
    InitListPicker();
}

TCustomExGridDropDown::~TCustomExGridDropDown()
{
    // The pop-up (going with the base) takes the list grid along; it must
    // not call back into the drop-down on its way.
    if (FExColGrid) {
        FExColGrid->Detach();
        UnwireGridEvents();
    }
}

std::uint32_t TCustomExGridDropDown::GetVersionNr() const { return GridDropDownVersion; }

void TCustomExGridDropDown::SetStyle(TDropDownStyle Value)
{
    FStyle = Value;
    SetEditorEnabled(Value == dsDropDown);
}

void TCustomExGridDropDown::SetGridImages(TCustomImageList* Value)
{
    WatchForRemoval(FGridImages, Value);
    FGridImages = Value;
    if (FExColGrid) FExColGrid->SetGridImages(Value);
}

void TCustomExGridDropDown::ComponentRemoved(TComponent* AComponent)
{
    TExCustomDropDown::ComponentRemoved(AComponent);
    if (AComponent != FGridImages) return;
    FGridImages = nullptr;
    if (FExColGrid) FExColGrid->SetGridImages(nullptr);
}

// --- items and rows ----------------------------------------------------------------------

int TCustomExGridDropDown::ItemCount() const
{
    if (FUseItems) return FItems->Count();
    return FExColGrid ? std::max(0, FExColGrid->RowCount() - FExColGrid->FixedRows()) : 0;
}

int TCustomExGridDropDown::ItemOfRow(int Row) const
{
    if (!FExColGrid || Row < 0 || Row >= FExColGrid->RowCount()) return Row;
    return static_cast<int>(static_cast<std::intptr_t>(FExColGrid->GetObjectEx(0, Row)));
}

int TCustomExGridDropDown::RowOfItem(int Item) const
{
    if (!FExColGrid || Item < 0) return FItemIndex;
    for (int r = FExColGrid->FixedRows(); r < FExColGrid->RowCount(); ++r)
        if (ItemOfRow(r) == Item) return r;
    return FItemIndex;
}

int TCustomExGridDropDown::ItemOfListRow(int Row) const
{
    return FUseItems ? ItemOfRow(Row) : Row - (FExColGrid ? FExColGrid->FixedRows() : 0);
}

std::string TCustomExGridDropDown::ListCell(int ACol, int ARow) const
{
    const TExColGrid* g = FExColGrid;
    if (!g || ACol < 0 || ARow < 0 || ACol >= g->ColCount() || ARow >= g->RowCount()) return {};
    return g->Cells(ACol, ARow);
}

void TCustomExGridDropDown::FillFromItems()
{
    if (!FExColGrid) return;
    TExColGrid& g = *FExColGrid;
    if (g.ColCount() != FColumns->Count() && FColumns->Count() > 0) g.SetColCount(FColumns->Count());
    for (int i = 0; i < FColumns->Count() && i < g.ColCount(); ++i) {
        g.SetCells(i, 0, FColumns->Items(i)->Header());
        g.SetObjectEx(i, 0, static_cast<std::uintptr_t>(-1));
    }
    const int n = FItems->Count();
    if (n > 0) g.SetRowCount(g.FixedRows() + n);
    for (int j = 0; j < n && j + 1 < g.RowCount(); ++j) {
        const TDropDownItem* item = FItems->Items(j);
        for (int i = 0; i < g.ColCount(); ++i) g.SetCells(i, j + 1, item->TextAt(i));
        g.SetObjectEx(0, j + 1, static_cast<std::uintptr_t>(j));
    }
}

void TCustomExGridDropDown::SetItemIndex(int Value)
{
    if (FUseItems) {
        TExLookupDropDown::SetItemIndex(Value);
        return;
    }
    if (!FExColGrid) {
        FItemIndex = Value;
        return;
    }
    // Rows of the application below the fixed rows.
    if (Value == FItemIndex || Value >= ItemCount()) return;
    FItemIndex = Value;
    SetText(Value < 0 ? std::string() : ListCell(FLookupColumn, Value + FExColGrid->FixedRows()));
}

bool TCustomExGridDropDown::FindLookup(const std::string& Value, std::string& Found, int& Index) const
{
    if (FUseItems)
        return FindBeginning(Value, 0, FItems->Count(), [this](int i) { return LookupTextOf(i); }, Found, Index);
    if (!FExColGrid) {
        Found.clear();
        Index = -1;
        return false;
    }
    return FindBeginning(Value, FExColGrid->FixedRows(), FExColGrid->RowCount(),
                         [this](int r) { return ListCell(FLookupColumn, r); }, Found, Index);
}

// --- the lookup of typed text ------------------------------------------------------------

int TCustomExGridDropDown::LookupKey(char32_t Ch)
{
    if (FLookupMethod == lmNone) return -1;
    if (Ch == 8 && FLookupMethod == lmNarrowDown) {
        // The list follows the entry back: each Backspace takes one
        // character off and widens the list again.
        WideString entry = Utf8ToWide(FLookupEntry);
        if (!entry.empty()) entry.pop_back();
        FLookupEntry = WideToUtf8(entry);
    } else if (TypeIntoLookupEntry(Ch)) {
        return -1;
    }
    const std::string typed = Trim(FLookupEntry);
    if (FLookupMethod == lmNarrowDown) {
        if (!FExColGrid) return -1;
        TExColGrid& g = *FExColGrid;
        if (typed.empty()) {
            g.RemoveAllFilters();
        } else {
            // The header row stays when nothing is left.
            g.FixedRowAlways = true;
            // The typed text is matched as it stands (no filter operators).
            g.NarrowDown(typed, FLookupColumn);
            if (FStyle == dsDropDown && g.RowCount() > g.FixedRows()) {
                SetText(ListCell(FLookupColumn, g.FixedRows()));
                const int entry = Length16(FLookupEntry);
                SetSelStart(entry);
                SetSelLength(std::max(0, Length16(EditTextAll()) - entry));
            }
        }
        return g.FixedRows();
    }
    // In a drop-down list a character that does not go on with the entry
    // starts a new one.
    const bool list = FStyle == dsDropDownList;
    return LookUpEntry(typed, Ch, !list, list, [this](const std::string& v, std::string& f, int& i) {
        return FindLookup(v, f, i);
    });
}

bool TCustomExGridDropDown::DoKeyPress(char32_t& Key)
{
    const char32_t typed = Key;
    const bool taken = TExLookupDropDown::DoKeyPress(Key);
    // Enter and Escape end the entry's typing; they are no part of it.
    if (typed == 13 || typed == 27) return taken;
    if (FLookupMethod == lmNone) {
        // Only the completion works.
    } else if (FStyle == dsDropDown && EditorEnabled()) {
        // The edit typed the character itself: the entry is the text up to
        // the caret, looked up as it stands (a Backspace or a character
        // typed inside the text rewrites nothing of it).
        const WideString text = Utf8ToWide(EditTextAll());
        const int caret = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
        FLookupEntry = WideToUtf8(text.substr(0, static_cast<size_t>(caret)));
        LookupKey(9);
    } else {
        LookupKey(typed);
    }
    if (FAutoShowDropDown && !DroppedDown()) DoShowDropDown();
    return taken;
}

// --- typing in the open list -------------------------------------------------------------

void TCustomExGridDropDown::ControlKeyPress(char32_t& Key)
{
    if (!FExColGrid) return;
    TExColGrid& g = *FExColGrid;
    if (!SearchesList(Key) || FGridEditable) {
        FLookupEntry.clear();
    } else {
        int r = LookupKey(Key);
        // An item index becomes its list row; a narrowing gives the row.
        if (r >= 0 && FUseItems && FLookupMethod == lmLookup) r = RowOfItem(r);
        if (r < g.FixedRows() || r >= g.RowCount()) {
            FLookupEntry.clear();
        } else {
            if (g.RowCount() > g.VisibleRowCount()) g.SetTopRow(r);
            g.SetRow(r);
            g.SetCol(0);
            g.RepaintRow(r);
        }
    }
    if (OnGridKeyPress) {
        TKeyChar k = static_cast<TKeyChar>(Key);
        OnGridKeyPress(this, k);
        Key = k;
    }
}

void TCustomExGridDropDown::ControlKeyDown(int& Key, TShiftState Shift)
{
    const bool listKey = NavigationKey(Key) && Key != VK_LEFT && Key != VK_RIGHT;
    if (!listKey || Shift.Contains(ssAlt)) TExLookupDropDown::ControlKeyDown(Key, Shift);
    if (OnGridKeyDown) OnGridKeyDown(this, Key, Shift);
}

void TCustomExGridDropDown::ControlKeyUp(int& Key, TShiftState Shift)
{
    const bool listKey = NavigationKey(Key) && Key != VK_LEFT && Key != VK_RIGHT;
    if (listKey && !Shift.Contains(ssAlt))
        FLookupEntry.clear();
    else
        TExLookupDropDown::ControlKeyUp(Key, Shift);
    if (OnGridKeyUp) OnGridKeyUp(this, Key, Shift);
}

// --- keys of the edit --------------------------------------------------------------------

bool TCustomExGridDropDown::ListEditing() const
{
    return FExColGrid && FExColGrid->Options().Contains(goEditing) && FExColGrid->EditMode();
}

bool TCustomExGridDropDown::DoKeyDown(int& Key, TShiftState Shift)
{
    if (Key == VK_RETURN && FExColGrid) FExColGrid->SetConfirmSelection(true);
    const bool navigation = NavigationKey(Key) && Key != VK_LEFT && Key != VK_RIGHT;
    if (navigation && Enabled() && !Shift.Contains(ssAlt)) FLookupEntry.clear();
    const bool taken = TExLookupDropDown::DoKeyDown(Key, Shift);
    // An edit that takes no text still looks up the characters typed
    // into it: their character comes after the key.
    const bool special = Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_TAB || Key == VK_F4 || Key == VK_DELETE ||
                         (Key >= VK_PRIOR && Key <= VK_DOWN);
    if (!EditorEnabled() && Key != 0 && !special && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) return false;
    return taken;
}

void TCustomExGridDropDown::KeyDown(int& Key, TShiftState Shift)
{
    if (Key == VK_RETURN && !Shift.Contains(ssShift) && ListEditing()) {
        // Enter ends the edit of a list cell and takes its row.
        TExColGrid& g = *FExColGrid;
        g.HideInplaceEdit();
        const int row = g.Row();
        SetText(ListCell(FLookupColumn, row));
        FItemIndex = ItemOfListRow(row);
        Key = 0;
        return;
    }
    if (Key == VK_ESCAPE || (Key >= VK_PRIOR && Key <= VK_DOWN)) FLookupEntry.clear();
    TExLookupDropDown::KeyDown(Key, Shift);
}

void TCustomExGridDropDown::KeyUp(int& Key, TShiftState Shift)
{
    const bool enter = Key == VK_RETURN && !Shift.Contains(ssShift);
    if (enter && ListEditing()) {
        TExColGrid& g = *FExColGrid;
        if (g.Col() == FLookupColumn)
            DoHideDropDown(false);
        else
            g.HideInplaceEdit();
    }
    TExLookupDropDown::KeyUp(Key, Shift);
}

void TCustomExGridDropDown::DoEnter()
{
    TExLookupDropDown::DoEnter();
    if (FExColGrid) FExColGrid->RemoveAllFilters();
    FLookupEntry.clear();
}

// --- colour presets ----------------------------------------------------------------------

void TCustomExGridDropDown::SetComponentStyle(TNUVStyle AStyle)
{
    // The Office 2010 styles leave the list's colours as they are.
    if (AStyle >= tsOffice2010Blue && AStyle <= tsOffice2010Black)
        TExCustomDropDown::SetComponentStyle(AStyle);
    else
        TExLookupDropDown::SetComponentStyle(AStyle);
}

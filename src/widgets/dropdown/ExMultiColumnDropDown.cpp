// The multi-column list picker: construction, copying, the list lookup and
// typing in the open list (the rest it shares with the grid drop-down edit,
// ExLookupDropDown.cpp).
//
// Positions in the edit are those of the field (UTF-16 units of the text).

#include "widgets/dropdown/ExMultiColumnDropDown.h"


#include "platform/ControlMessages.h"
#include "platform/KeyCodes.h"
#include "platform/services/SysUtils.h"
#include "platform/services/TextFile.h"

#include <algorithm>

// --- construction ------------------------------------------------------------------------

TExMultiColumnDropDown::TExMultiColumnDropDown(TWinControl* parent) : TExLookupDropDown(parent)
{
    InitListPicker();
}

TExMultiColumnDropDown::~TExMultiColumnDropDown()
{
    // The pop-up (going with the base) takes the grid along; it must not
    // call back into the picker on its way.
    if (FExColGrid) FExColGrid->Detach();
}

void TExMultiColumnDropDown::Assign(const TControl* Source)
{
    TExCustomDropDown::Assign(Source);
    const auto* s = dynamic_cast<const TExMultiColumnDropDown*>(Source);
    if (!s || s == this) return;
    FCaseSensitive = s->FCaseSensitive;
    FDropDownAutoWidth = s->FDropDownAutoWidth;
    FDropDownRowHeight = s->FDropDownRowHeight;
    FLineColor = s->FLineColor;
    FFixedLineColor = s->FFixedLineColor;
    FColumnSizing = s->FColumnSizing;
    FColumnSizeWithDropDown = s->FColumnSizeWithDropDown;
    FColumns->Assign(s->FColumns.get());
    FHeaderColor = s->FHeaderColor;
    FHeaderColorTo = s->FHeaderColorTo;
    FHeaderHeight = s->FHeaderHeight;
    FHeaderFont->Assign(*s->FHeaderFont);
    FLookupColumn = s->FLookupColumn;
    FSelectionTextColor = s->FSelectionTextColor;
    FItems->Assign(s->FItems.get());
    FItemIndex = s->FItemIndex;
}

// --- the list lookup ----------------------------------------------------------------------

bool TExMultiColumnDropDown::FindLookup(const std::string& Value, std::string& Found, int& Index) const
{
    Found.clear();
    Index = -1;
    if (!FExColGrid) return false;
    return FindBeginning(Value, 0, FItems->Count(), [this](int i) { return LookupTextOf(i); }, Found, Index);
}

// --- typing in the open list -------------------------------------------------------------

int TExMultiColumnDropDown::LookupKey(char32_t Ch)
{
    if (TypeIntoLookupEntry(Ch)) return -1;
    return LookUpEntry(FLookupEntry, Ch, true, true, [this](const std::string& v, std::string& f, int& i) {
        return FindLookup(v, f, i);
    });
}

void TExMultiColumnDropDown::ControlKeyPress(char32_t& Key)
{
    // Characters typed in the list search it; they do not reach the edit.
    if (!FExColGrid) return;
    TExColGrid& g = *FExColGrid;
    if (!g.Options().Contains(goEditing) && SearchesList(Key)) {
        const int i = LookupKey(Key);
        if (i >= 0) {
            const int r = i + g.FixedRows();
            if (r < g.RowCount()) {
                if (r < g.TopRow() || r > g.TopRow() + g.VisibleRowCount()) g.SetTopRow(r);
                g.SetRow(r);
                g.SetCol(0);
            }
            return;
        }
    }
    FLookupEntry.clear();
}

void TExMultiColumnDropDown::ControlKeyDown(int& Key, TShiftState Shift)
{
    // The list moves its own row for these.
    const bool listKey = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
    if (!listKey || Shift.Contains(ssAlt)) TExCustomDropDown::ControlKeyDown(Key, Shift);
}

void TExMultiColumnDropDown::ControlKeyUp(int& Key, TShiftState Shift)
{
    const bool listKey = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
    if (!listKey || Shift.Contains(ssAlt)) TExCustomDropDown::ControlKeyUp(Key, Shift);
}

// The multi-column list picker: construction, copying, the list lookup and
// typing in the open list (the rest it shares with the grid drop-down edit,
// ExLookupDropDown.cpp).
//
// Positions in the edit are those of the field (UTF-16 units of the text).

#include "widgets/dropdown/ExMultiColumnDropDown.h"

#include "widgets/dropdown/DropDownDraw.h"

#include "platform/ControlMessages.h"
#include "platform/KeyCodes.h"
#include "platform/SysUtils.h"
#include "platform/TextFile.h"

#include <algorithm>

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

} // namespace

// --- construction ------------------------------------------------------------------------

TExMultiColumnDropDown::TExMultiColumnDropDown(TWinControl* parent) : TExLookupDropDown(parent)
{
    // The base made the pop-up; the list grid goes into it.
    CreateDropDownForm();
    // The base applied its own part of the Office 2007 Luna look; the list's
    // part follows.
    SetComponentStyle(tsOffice2007Luna);
    SetDropDownColor(clWhite);
    SetDropDownHeight(200);
    SetSelectionColorStyle(scOffice2007);
}

TExMultiColumnDropDown::~TExMultiColumnDropDown()
{
    // The pop-up (going with the base) takes the grid along; it must not
    // call back into the picker on its way.
    if (FExColGrid) {
        FExColGrid->SetExDropDown(nullptr);
        FExColGrid->OnSelectCell = nullptr;
        FExColGrid->OnSelect = nullptr;
        FExColGrid->OnKeyDown = nullptr;
        FExColGrid->OnKeyUp = nullptr;
        FExColGrid->OnKeyPress = nullptr;
    }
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
    std::string key;
    UpperCaseUnless(Value, FCaseSensitive, key);
    for (int i = 0; i < FItems->Count(); ++i) {
        const std::string text = LookupTextOf(i);
        std::string t;
        UpperCaseUnless(text, FCaseSensitive, t);
        if (StartsWith(t, key)) {
            Found = text;
            Index = i;
            return true;
        }
    }
    return false;
}

// --- typing in the open list -------------------------------------------------------------

int TExMultiColumnDropDown::LookupKey(char32_t Ch)
{
    if (TypeIntoLookupEntry(Ch)) return -1;
    std::string found;
    int index = -1;
    std::string ch;
    AppendUtf8(ch, Ch);
    if (FindLookup(FLookupEntry, found, index)) {
        FItemIndex = index;
        SetText(found);
        const int typed = Length16(FLookupEntry);
        SetSelStart(typed);
        SetSelLength(Length16(found) - typed);
        return index;
    }
    if (FindLookup(ch, found, index)) {
        FItemIndex = index;
        SetText(found);
        FLookupEntry = ch;
        return index;
    }
    FLookupEntry.clear();
    return -1;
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

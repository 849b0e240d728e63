// The multi-column list picker: columns and items, construction, the lookup
// list, the item index, the completion in the edit, the edit's keys and the
// selection steps.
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

// The number of items a page step moves.
constexpr int PageStep = 10;
// The most characters a completion adds.
constexpr size_t CompletionLimit = 255;

int Length16(const std::string& s) { return static_cast<int>(Utf8ToWide(s).size()); }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

} // namespace

// --- columns and items -------------------------------------------------------------------

void TDropDownColumn::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TDropDownColumn*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (s == this) return;
    FWordwrap = s->FWordwrap;
    FWidth = s->FWidth;
    FAutoSize = s->FAutoSize;
    FHeader = s->FHeader;
    FAlignment = s->FAlignment;
    FColor = s->FColor;
    FColumnType = s->FColumnType;
    FFont.Assign(s->FFont);
    FEllipsis = s->FEllipsis;
}

void TDropDownItem::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TDropDownItem*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (s == this) return;
    FImageIndex = s->FImageIndex;
    FText = s->FText;
}

std::string TDropDownItem::TextAt(int Column) const { return HasTextAt(Column) ? FText[Column] : std::string(); }

int TDropDownItems::IndexInColumn(int Column, const std::string& Value) const
{
    for (int i = 0; i < Count(); ++i) {
        const TDropDownItem* item = Items(i);
        if (item->HasTextAt(Column) && item->Text()[Column] == Value) return i;
    }
    return -1;
}

// --- construction ------------------------------------------------------------------------

TExMultiColumnDropDown::TExMultiColumnDropDown(TWinControl* parent)
    : TExCustomDropDown(parent), FItems(std::make_unique<TDropDownItems>(this)),
      FColumns(std::make_unique<TDropDownColumns>(this)), FHeaderFont(std::make_unique<TFont>())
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

// --- the lookup list and the item index --------------------------------------------------

std::string TExMultiColumnDropDown::LookupTextOf(int Index) const
{
    if (Index < 0 || Index >= FItems->Count()) return {};
    return FItems->Items(Index)->TextAt(FLookupColumn);
}

void TExMultiColumnDropDown::UpdateLookupItems()
{
    if (FLookupColumn < 0 || FItems->Count() == 0) return;
    FLookupItems.Clear();
    for (int i = 0; i < FItems->Count(); ++i) FLookupItems.Add(LookupTextOf(i));
}

void TExMultiColumnDropDown::SetItemIndex(int Value)
{
    if (Value >= FItems->Count()) return;
    FItemIndex = Value;
    SetText(Value >= 0 ? LookupTextOf(Value) : std::string());
}

int TExMultiColumnDropDown::GetItemIndex(const std::string& Value) const
{
    for (int i = 0; i < FItems->Count(); ++i)
        if (LookupTextOf(i) == Value) return i;
    return -1;
}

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

// --- the text and its completion ---------------------------------------------------------

template <class F>
void TExMultiColumnDropDown::WithoutCompletion(F Step)
{
    const bool was = FCompleting;
    FCompleting = true;
    try {
        Step();
    } catch (...) {
        FCompleting = was;
        throw;
    }
    FCompleting = was;
}

void TExMultiColumnDropDown::SetText(const std::string& Value)
{
    // A text set by the program completes nothing (the change it causes
    // still reports).
    WithoutCompletion([&] { TExCustomDropDown::SetText(Value); });
}

void TExMultiColumnDropDown::SetCompletedText(const std::string& Value)
{
    if (Value != EditTextAll()) WithoutCompletion([&] { SetTextDirect(Value); });
}

void TExMultiColumnDropDown::Change()
{
    FItemChange = false;
    TExCustomDropDown::Change();
    if (!workmode) return;
    const std::string all = EditTextAll();
    SetModified(!all.empty());
    if (FCompleting) return;
    const WideString text = Utf8ToWide(all);
    const int caret = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
    const WideString typed = text.substr(0, static_cast<size_t>(caret));
    std::string key;
    UpperCaseUnless(WideToUtf8(typed), FMatchCase, key);
    if (FLookupItems.Count() == 0) return;
    if (!key.empty()) {
        for (int i = 0; i < FLookupItems.Count(); ++i) {
            std::string entry;
            UpperCaseUnless(FLookupItems[i], FMatchCase, entry);
            if (!StartsWith(entry, key)) continue;
            const int keyLength = Length16(key);
            FItemIndex = i;
            FItemIdx = i;
            FItemSel = keyLength;
            FItemChange = true;
            const WideString own = Utf8ToWide(FLookupItems[i]);
            const WideString rest = static_cast<size_t>(keyLength) < own.size()
                                        ? own.substr(static_cast<size_t>(keyLength), CompletionLimit)
                                        : WideString();
            const WideString completed = typed + rest;
            SetCompletedText(WideToUtf8(completed));
            // The completed part selected, the caret after the typed part.
            SetSelStart(keyLength);
            SetSelLength(static_cast<int>(completed.size()) - keyLength);
            return;
        }
    }
    if (!typed.empty()) {
        SetCompletedText(WideToUtf8(typed));
        SetSelStart(static_cast<int>(typed.size()));
    }
}

void TExMultiColumnDropDown::KeyUp(int& Key, TShiftState Shift)
{
    if (!(Key == VK_RETURN && FReturnIsTab)) TExCustomDropDown::KeyUp(Key, Shift);
    if (!FItemChange) return;
    // The completion left the text as typed: it takes the item's own case.
    SetItemIndex(FItemIdx);
    const int length = Length16(EditTextAll());
    SetSelStart(FItemSel);
    SetSelLength(length - FItemSel);
    FItemChange = false;
}

// --- keys of the edit --------------------------------------------------------------------

void TExMultiColumnDropDown::KeyDown(int& Key, TShiftState Shift)
{
    if (FLookupColumn < 0 || FItems->Count() == 0) {
        TExCustomDropDown::KeyDown(Key, Shift);
        return;
    }
    if (Key == VK_BACK || Key == VK_ESCAPE || Key == VK_DELETE) {
        // No completion on the change these keys make.
        workmode = false;
    } else if (Key == VK_RETURN) {
        const int i = FLookupItems.IndexOf(Text());
        if (i >= 0) {
            SetText(FLookupItems[i]);
            SetItemIndex(i);
            WithoutCompletion([this] { Change(); });
        }
        if (FReturnIsTab) {
            PostKeyDown(*this, VK_TAB);
            Key = 0;
        }
    } else {
        workmode = true;
    }
    TExCustomDropDown::KeyDown(Key, Shift);
    if (Key == VK_ESCAPE) SetItemIndex(FLookupItems.IndexOf(Text()));
}

void TExMultiColumnDropDown::KeyPress(char32_t& Key)
{
    if (Key == 13 && FReturnIsTab) {
        Key = 0;
        return;
    }
    TExCustomDropDown::KeyPress(Key);
}

bool TExMultiColumnDropDown::DoKeyPress(char32_t& Key)
{
    if (Key == 13 && FReturnIsTab) {
        Key = 0;
        return true;
    }
    return TExCustomDropDown::DoKeyPress(Key);
}

bool TExMultiColumnDropDown::DoKeyDown(int& Key, TShiftState Shift)
{
    const bool taken = TExCustomDropDown::DoKeyDown(Key, Shift);
    if (!Enabled() || Shift.Contains(ssAlt)) return taken;
    switch (Key) {
    case VK_PRIOR: SelectPreviousPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_END:
        if (!EditorEnabled()) SelectLast();
        break;
    case VK_HOME:
        if (!EditorEnabled()) SelectFirst();
        break;
    case VK_UP: SelectPrevious(); break;
    case VK_DOWN: SelectNext(); break;
    default: break;
    }
    return taken;
}

void TExMultiColumnDropDown::HandleMouseWheelDown()
{
    TExCustomDropDown::HandleMouseWheelDown();
    SelectNext();
}

void TExMultiColumnDropDown::HandleMouseWheelUp()
{
    TExCustomDropDown::HandleMouseWheelUp();
    SelectPrevious();
}

// --- selection steps ---------------------------------------------------------------------

void TExMultiColumnDropDown::SelectFirst()
{
    if (FItems->Count() > 0) SetItemIndex(0);
}

void TExMultiColumnDropDown::SelectLast()
{
    if (FItems->Count() > 0) SetItemIndex(FItems->Count() - 1);
}

void TExMultiColumnDropDown::SelectNext()
{
    const int n = FItems->Count();
    if (n == 0) return;
    if (FItemIndex < 0)
        SetItemIndex(0);
    else if (FItemIndex < n - 1)
        SetItemIndex(FItemIndex + 1);
}

void TExMultiColumnDropDown::SelectPrevious()
{
    if (FItems->Count() == 0) return;
    if (FItemIndex < 0)
        SetItemIndex(0);
    else if (FItemIndex > 0)
        SetItemIndex(FItemIndex - 1);
}

void TExMultiColumnDropDown::SelectNextPage()
{
    const int n = FItems->Count();
    if (n == 0) return;
    SetItemIndex(FItemIndex < 0 ? 0 : std::min(FItemIndex + PageStep, n - 1));
}

void TExMultiColumnDropDown::SelectPreviousPage()
{
    if (FItems->Count() == 0) return;
    SetItemIndex(FItemIndex < 0 ? 0 : std::max(FItemIndex - PageStep, 0));
}

// --- typing in the open list -------------------------------------------------------------

int TExMultiColumnDropDown::LookupKey(char32_t Ch)
{
    std::string found;
    int index = -1;
    if (Ch == 8) {
        if (SelLength() == 0) {
            WideString entry = Utf8ToWide(FLookupEntry);
            if (!entry.empty()) entry.pop_back();
            FLookupEntry = WideToUtf8(entry);
            SetText(FLookupEntry);
            SetSelStart(static_cast<int>(entry.size()));
        } else {
            WideString text = Utf8ToWide(EditTextAll());
            const int start = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
            text.erase(static_cast<size_t>(start), static_cast<size_t>(SelLength()));
            SetText(WideToUtf8(text));
            SetSelStart(static_cast<int>(text.size()));
        }
        return -1;
    }
    std::string ch;
    AppendUtf8(ch, Ch);
    if (Ch != 9) FLookupEntry += ch;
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
    static constexpr char32_t Passed[] = {13, 27, 33, 34, 35, 36, 38, 40};
    const bool passed = std::find(std::begin(Passed), std::end(Passed), Key) != std::end(Passed);
    if (!g.Options().Contains(goEditing) && !passed) {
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

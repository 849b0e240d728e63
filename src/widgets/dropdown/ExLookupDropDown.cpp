// The table pickers' shared part: columns and items, the lookup list, the
// item index, the completion in the edit, the edit's keys, the selection
// steps, the list's colour presets and the pop-up's sizing from the list.
//
// Positions in the edit are those of the field (UTF-16 units of the text).

#include "widgets/dropdown/ExLookupDropDown.h"

#include "widgets/dropdown/DropDownDraw.h"
#include "widgets/dropdown/DropDownForm.h"

#include "platform/ControlMessages.h"
#include "platform/DrawText.h"
#include "platform/GridView.h"
#include "platform/ImgList.h"
#include "platform/KeyCodes.h"
#include "platform/SysMetrics.h"
#include "platform/services/SysUtils.h"
#include "platform/services/TextFile.h"

#include <algorithm>

namespace {

// The number of items a page step moves.
constexpr int PageStep = 10;
// The most characters a completion adds.
constexpr size_t CompletionLimit = 255;
// Rows of word-wrap columns are never lower than this.
constexpr int MinWrappedRowHeight = 24;

// True when s begins with prefix, compared byte by byte; an empty prefix matches every string, and
// a prefix longer than s never matches.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

} // namespace

// The length in the units Utf8ToWide produces, which are the units edit positions are counted in,
// so it can differ from the UTF-8 byte count.
int Length16(const std::string& s) { return static_cast<int>(Utf8ToWide(s).size()); }

// --- columns and items -------------------------------------------------------------------

void TDropDownColumn::Assign(const TPersistent* Source)
{
    // A source of another type goes to the base Assign; assigning an item to itself changes
    // nothing. The font is copied through its own Assign.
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
    // As for columns: a foreign source goes to the base, self-assignment is a no-op, and only the
    // image index and the text cells are copied.
    const auto* s = dynamic_cast<const TDropDownItem*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (s == this) return;
    FImageIndex = s->FImageIndex;
    FText = s->FText;
}

// Gives an empty string for a column the item has no cell for, so callers may ask for any column.
std::string TDropDownItem::TextAt(int Column) const { return HasTextAt(Column) ? FText[Column] : std::string(); }

// Index of the first item whose cell in Column equals Value exactly (case-sensitive); items
// without that cell are skipped, and -1 means none.
int TDropDownItems::IndexInColumn(int Column, const std::string& Value) const
{
    for (int i = 0; i < Count(); ++i) {
        const TDropDownItem* item = Items(i);
        if (item->HasTextAt(Column) && item->Text()[Column] == Value) return i;
    }
    return -1;
}

// --- construction ------------------------------------------------------------------------

TExLookupDropDown::TExLookupDropDown(TWinControl* parent)
    : TExCustomDropDown(parent), FItems(std::make_unique<TDropDownItems>(this)),
      FColumns(std::make_unique<TDropDownColumns>(this)), FHeaderFont(std::make_unique<TFont>())
{
}

TExLookupDropDown::~TExLookupDropDown() = default;

void TExLookupDropDown::InitListPicker()
{
    // The base made the pop-up; the list grid goes into it.
    CreateDropDownForm();
    // The base applied its own part of the Office 2007 Luna look; the list's
    // part follows.
    SetComponentStyle(tsOffice2007Luna);
    SetDropDownColor(clWhite);
    SetDropDownHeight(200);
    // Called after the style: SetComponentStyle writes its preset line colours before this, so the
    // list ends with this selection style's line colours.
    SetSelectionColorStyle(scOffice2007);
}

// --- the lookup list and the item index --------------------------------------------------

std::string TExLookupDropDown::LookupTextOf(int Index) const
{
    // Out-of-range indexes, -1 included, give an empty text.
    if (Index < 0 || Index >= FItems->Count()) return {};
    return FItems->Items(Index)->TextAt(FLookupColumn);
}

void TExLookupDropDown::UpdateLookupItems()
{
    // With no lookup column or no items, the previous lookup list stays as it is. Otherwise it is
    // rebuilt with one entry per item, so a lookup index equals an item index.
    if (FLookupColumn < 0 || FItems->Count() == 0) return;
    FLookupItems.Clear();
    for (int i = 0; i < FItems->Count(); ++i) FLookupItems.Add(LookupTextOf(i));
}

void TExLookupDropDown::SetItemIndex(int Value)
{
    // Indexes past the end are ignored. Any negative value is stored as given and empties the
    // text.
    if (Value >= FItems->Count()) return;
    FItemIndex = Value;
    SetText(Value >= 0 ? LookupTextOf(Value) : std::string());
}

int TExLookupDropDown::GetItemIndex(const std::string& Value) const
{
    // Compares exact lookup texts read from the items themselves, not from FLookupItems.
    for (int i = 0; i < FItems->Count(); ++i)
        if (LookupTextOf(i) == Value) return i;
    return -1;
}

// --- the text and its completion ---------------------------------------------------------

void TExLookupDropDown::SetText(const std::string& Value)
{
    // A text set by the program completes nothing (the change it causes
    // still reports).
    WithoutCompletion([&] { TExCustomDropDown::SetText(Value); });
}

void TExLookupDropDown::SetCompletedText(const std::string& Value)
{
    // Writes only a different text, so an unchanged completion causes no further change; the write
    // itself does not complete again.
    if (Value != EditTextAll()) WithoutCompletion([&] { SetTextDirect(Value); });
}

void TExLookupDropDown::Change()
{
    // Cleared on every change, so KeyUp only applies a completion made by the latest change.
    FItemChange = false;
    TExCustomDropDown::Change();
    // After Back, Escape or Delete, workmode is false and only the modified flag is updated.
    if (!workmode) return;
    const std::string all = EditTextAll();
    SetModified(!all.empty());
    if (FCompleting) return;
    const WideString text = Utf8ToWide(all);
    const int caret = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
    const WideString typed = text.substr(0, static_cast<size_t>(caret));
    std::string key;
    UpperCaseUnless(WideToUtf8(typed), FMatchCase, key);
    // The key is the text before the caret, upper-cased unless FMatchCase. For example, with
    // entries "Berlin" and "Bern", typing "be" gives key "BE", and "Berlin" is the first entry
    // that starts with it.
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
            // The rest of the entry after the typed length, at most CompletionLimit units. In the
            // example, "be" + "rlin" gives "berlin", with positions 2..6 selected.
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
    // When nothing matches, the text is cut back to what lies before the caret (dropping an
    // earlier completion's selected tail), and the caret goes to its end. An empty typed part
    // leaves the text alone.
    if (!typed.empty()) {
        SetCompletedText(WideToUtf8(typed));
        SetSelStart(static_cast<int>(typed.size()));
    }
}

void TExLookupDropDown::KeyUp(int& Key, TShiftState Shift)
{
    // A Return that acts as Tab never reaches the base KeyUp.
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

void TExLookupDropDown::KeyDown(int& Key, TShiftState Shift)
{
    // Without a lookup column or items, keys go straight to the base and the completion mode is
    // left unchanged.
    if (FLookupColumn < 0 || FItems->Count() == 0) {
        TExCustomDropDown::KeyDown(Key, Shift);
        return;
    }
    if (Key == VK_BACK || Key == VK_ESCAPE || Key == VK_DELETE) {
        // No completion on the change these keys make.
        workmode = false;
    } else if (Key == VK_RETURN) {
        // Return accepts the text only if it is an exact lookup entry. The entry is then set, the
        // item index follows, and Change runs without completion so the change is reported.
        const int i = FLookupItems.IndexOf(Text());
        if (i >= 0) {
            SetText(FLookupItems[i]);
            SetItemIndex(i);
            WithoutCompletion([this] { Change(); });
        }
        // Return as Tab posts a Tab, and Key becomes 0 so the base ignores it.
        if (FReturnIsTab) {
            PostKeyDown(*this, VK_TAB);
            Key = 0;
        }
    } else {
        workmode = true;
    }
    TExCustomDropDown::KeyDown(Key, Shift);
    // After Escape, the item index follows the text again; if IndexOf gives -1, SetItemIndex
    // empties the text.
    if (Key == VK_ESCAPE) SetItemIndex(FLookupItems.IndexOf(Text()));
}

void TExLookupDropDown::KeyPress(char32_t& Key)
{
    // Character 13 is swallowed when Return acts as Tab, since KeyDown has already posted the Tab.
    if (Key == 13 && FReturnIsTab) {
        Key = 0;
        return;
    }
    TExCustomDropDown::KeyPress(Key);
}

bool TExLookupDropDown::DoKeyPress(char32_t& Key)
{
    // The same swallowing as in KeyPress, reported as handled.
    if (Key == 13 && FReturnIsTab) {
        Key = 0;
        return true;
    }
    return TExCustomDropDown::DoKeyPress(Key);
}

bool TExLookupDropDown::DoKeyDown(int& Key, TShiftState Shift)
{
    // The base's result is returned unchanged. The navigation keys also step the selection unless
    // the control is disabled or Alt is held; Home and End do so only when HomeEndSelect allows
    // it.
    const bool taken = TExCustomDropDown::DoKeyDown(Key, Shift);
    if (!Enabled() || Shift.Contains(ssAlt)) return taken;
    switch (Key) {
    case VK_PRIOR: SelectPreviousPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_END:
        if (HomeEndSelect(Shift)) SelectLast();
        break;
    case VK_HOME:
        if (HomeEndSelect(Shift)) SelectFirst();
        break;
    case VK_UP: SelectPrevious(); break;
    case VK_DOWN: SelectNext(); break;
    default: break;
    }
    return taken;
}

void TExLookupDropDown::HandleMouseWheelDown()
{
    // Each wheel notch also selects the next item, stopping at the last.
    TExCustomDropDown::HandleMouseWheelDown();
    SelectNext();
}

void TExLookupDropDown::HandleMouseWheelUp()
{
    // Each wheel notch also selects the previous item; from none it selects the first.
    TExCustomDropDown::HandleMouseWheelUp();
    SelectPrevious();
}

// --- selection steps ---------------------------------------------------------------------

void TExLookupDropDown::SelectFirst()
{
    if (ItemCount() > 0) SetItemIndex(0);
}

void TExLookupDropDown::SelectLast()
{
    if (ItemCount() > 0) SetItemIndex(ItemCount() - 1);
}

// From no selection the first item is chosen; at the last item nothing changes (n=3, index 2 stays
// 2).
void TExLookupDropDown::SelectNext()
{
    const int n = ItemCount();
    if (n == 0) return;
    if (FItemIndex < 0)
        SetItemIndex(0);
    else if (FItemIndex < n - 1)
        SetItemIndex(FItemIndex + 1);
}

// From no selection this also picks the first item, not the last.
void TExLookupDropDown::SelectPrevious()
{
    if (ItemCount() == 0) return;
    if (FItemIndex < 0)
        SetItemIndex(0);
    else if (FItemIndex > 0)
        SetItemIndex(FItemIndex - 1);
}

// Steps PageStep items, clamped to the last: index 5 of 12 goes to min(15, 11) = 11. From no
// selection it picks 0.
void TExLookupDropDown::SelectNextPage()
{
    const int n = ItemCount();
    if (n == 0) return;
    SetItemIndex(FItemIndex < 0 ? 0 : std::min(FItemIndex + PageStep, n - 1));
}

// Index 7 goes to max(-3, 0) = 0; from no selection it also picks 0.
void TExLookupDropDown::SelectPreviousPage()
{
    if (ItemCount() == 0) return;
    SetItemIndex(FItemIndex < 0 ? 0 : std::max(FItemIndex - PageStep, 0));
}


// --- typing in the open list -------------------------------------------------------------

bool TExLookupDropDown::TypeIntoLookupEntry(char32_t Ch)
{
    // Character 8 (backspace) is handled here and returns true. With no selection it drops the
    // last unit of the typed entry and shows the rest; with a selection it erases the selected
    // part of the edit text and puts the caret at the end.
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
        return true;
    }
    // Other characters except 9 (tab) extend the entry, and false lets the caller search with it.
    if (Ch != 9) AppendUtf8(FLookupEntry, Ch);
    return false;
}

bool TExLookupDropDown::FindBeginning(const std::string& Value, int From, int To,
                                      const std::function<std::string(int)>& TextOf, std::string& Found,
                                      int& Index) const
{
    // Searches From up to but not including To and returns the first text that starts with Value,
    // folding case unless FCaseSensitive (a separate flag from FMatchCase). Found keeps the
    // original case. An empty Value matches the first index, and an empty range finds nothing.
    Found.clear();
    Index = -1;
    std::string key;
    UpperCaseUnless(Value, FCaseSensitive, key);
    for (int i = From; i < To; ++i) {
        const std::string text = TextOf(i);
        std::string t;
        UpperCaseUnless(text, FCaseSensitive, t);
        if (!StartsWith(t, key)) continue;
        Found = text;
        Index = i;
        return true;
    }
    return false;
}

int TExLookupDropDown::LookUpEntry(const std::string& Entry, char32_t Ch, bool SelectRest, bool Restart,
                                   const TFindLookup& Find)
{
    std::string found;
    int index = -1;
    // On a match, FItemIndex is set directly rather than through SetItemIndex, the found text is
    // shown, and with SelectRest the part beyond the typed length is selected.
    if (Find(Entry, found, index)) {
        FItemIndex = index;
        SetText(found);
        if (SelectRest) {
            const int typed = Length16(FLookupEntry);
            SetSelStart(typed);
            // Clamped so the selection length cannot go negative when the found text is shorter
            // than the entry.
            SetSelLength(std::max(0, Length16(found) - typed));
        }
        return index;
    }
    // With Restart, a failed entry starts over from the last character alone: entry "bx" with Ch
    // 'x' searches for "x" and, if found, the entry becomes "x". Otherwise the entry is cleared.
    if (!Restart) return -1;
    std::string ch;
    AppendUtf8(ch, Ch);
    if (Find(ch, found, index)) {
        FItemIndex = index;
        SetText(found);
        FLookupEntry = ch;
        return index;
    }
    FLookupEntry.clear();
    return -1;
}

// --- content sizing of the list ----------------------------------------------------------

void SizeListColumnToContent(TStringGrid& Grid, TDropDownColumns& Columns, const TDropDownItems* Items,
                             const TCustomImageList* Images, int Index)
{
    // Row 0 is the header and row r shows item r-1; header text is not measured. The width is the
    // widest text + 6, plus the image width + 4 in an image column: text 80, image 16 gives 106.
    // With no items the width is 0.
    if (Index < 0 || Index >= Grid.ColCount()) return;
    const TDropDownColumn* column = (Index < Columns.Count() ? Columns.Items(Index) : nullptr);
    TCanvas& canvas = *Grid.Canvas();
    if (column) canvas.Font().Assign(column->Font());
    int widest = 0;
    for (int r = 1; r < Grid.RowCount(); ++r) {
        const TDropDownItem* item = Items && r - 1 < Items->Count() ? Items->Items(r - 1) : nullptr;
        if (!item) continue;
        const std::string text = item->TextAt(Index);
        int w = text.empty() ? 0 : GetTextExtent(canvas, text).cx + 6;
        if (column && column->ColumnType() == ctImage && item->HasTextAt(Index) && item->ImageIndex() >= 0 && Images)
            w += Images->Width() + 4;
        widest = std::max(widest, w);
    }
    // The width is stored in the column too, so proportional sizing later starts from it.
    if (Index < Columns.Count()) Columns.Items(Index)->SetWidth(widest);
    Grid.SetColWidths(Index, widest);
}

void SizeListWordWrapRows(TStringGrid& Grid, const TDropDownColumns& Columns, const TDropDownItems* Items,
                          const TCustomImageList* Images)
{
    // Runs only if some column wraps. Each row's height is the largest of 24, each wrapping cell's
    // text height + 6, and an image column's image height + 6; rows without an item keep 24.
    bool wrapped = false;
    for (int c = 0; c < Columns.Count(); ++c) wrapped = wrapped || Columns.Items(c)->Wordwrap();
    if (!wrapped) return;
    TCanvas& canvas = *Grid.Canvas();
    for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r) {
        const TDropDownItem* item = Items && r - 1 >= 0 && r - 1 < Items->Count() ? Items->Items(r - 1) : nullptr;
        int h = MinWrappedRowHeight;
        for (int c = 0; c < Columns.Count() && item; ++c) {
            const TDropDownColumn* column = Columns.Items(c);
            if (!column->Wordwrap()) continue;
            canvas.Font().Assign(column->Font());
            TRect box = Rect(0, 0, Grid.ColWidths(c), 500);
            // DT_CALCRECT only measures, within the column width and a 500-pixel-high box; nothing
            // is drawn.
            DrawText(canvas, item->TextAt(c), box, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            h = std::max(h, box.Bottom - box.Top + 6);
            if (column->ColumnType() == ctImage && item->HasTextAt(c) && item->ImageIndex() >= 0 && Images)
                h = std::max(h, Images->Height() + 6);
        }
        Grid.SetRowHeights(r, h);
    }
}

// --- the list in the pop-up ----------------------------------------------------------------

void TExLookupDropDown::UpdateDropDownControl()
{
    TStringGrid* g = ListGridControl();
    // On the first call the grid's view becomes the pop-up's control, and SetControl runs this
    // step again, which then reaches the base.
    if (g && Control() != g->View()) {
        // Setting the control places it (this step again).
        SetControl(g->View());
        return;
    }
    TExCustomDropDown::UpdateDropDownControl();
}

void TExLookupDropDown::WireListKeys()
{
    TStringGrid* g = ListGridControl();
    if (!g) return;
    // The view's own key handlers are cleared, so keys reach the picker only once, through the
    // grid's events. Key presses pass through a char32_t and are copied back.
    g->View()->OnKeyDown = nullptr;
    g->View()->OnKeyUp = nullptr;
    g->View()->OnKeyPress = nullptr;
    g->OnKeyDown = [this](TObject*, int& Key, TShiftState Shift) { ControlKeyDown(Key, Shift); };
    g->OnKeyUp = [this](TObject*, int& Key, TShiftState Shift) { ControlKeyUp(Key, Shift); };
    g->OnKeyPress = [this](TObject*, TKeyChar& Key) {
        char32_t k = Key;
        ControlKeyPress(k);
        Key = static_cast<TKeyChar>(k);
    };
}

// --- the pop-up's size from the list -----------------------------------------------------

bool TExLookupDropDown::AllRowsVisible(int ClientHeight) const
{
    const TStringGrid* g = ListGridControl();
    if (!g) return true;
    int h = 0;
    // Counts every row, the header included; with no grid the rows count as visible.
    for (int r = 0; r < g->RowCount(); ++r) h += g->RowHeights(r);
    return h <= ClientHeight;
}

void TExLookupDropDown::AdaptDropDownSize()
{
    TExCustomDropDown::AdaptDropDownSize();
    TDropDownForm* f = DropDownForm();
    TStringGrid* g = ListGridControl();
    if (!FDropDownAutoWidth || !f || !g) return;
    // The list's height in the pop-up as it stands.
    int listHeight = f->Height() - 2 * DropDownBorderWidth();
    if (f->Header() && f->Header()->Visible()) listHeight -= f->Header()->Height();
    if (f->Footer() && f->Footer()->Visible()) listHeight -= f->Footer()->Height();
    int w = 0;
    for (int c = 0; c < g->ColCount(); ++c) w += g->ColWidths(c);
    if (!AllRowsVisible(listHeight)) w += GetSystemMetrics(SM_CXVSCROLL);
    TGridView& v = *g->View();
    v.SetBounds(v.Left(), v.Top(), w, v.Height());
    f->SetBounds(f->Left(), f->Top(), w + 2 * DropDownBorderWidth(), f->Height());
    v.SetAlign(TAlign::alClient);
}

void TExLookupDropDown::AdjustDropDownHeight(int& Height)
{
    int fixed = 0;
    if (TDropDownForm* f = DropDownForm()) {
        if (f->Header() && f->Header()->Visible()) fixed += f->Header()->Height();
        if (f->Footer() && f->Footer()->Visible()) fixed += f->Footer()->Height();
    }
    // Height is rounded down to whole rows: 200 with no header or footer, FHeaderHeight 20 and
    // rows 18 gives (200-20-2)/18 = 9 rows, so 20 + 162 + the margin. A row height of 0 or less
    // leaves Height as it is.
    if (FDropDownRowHeight <= 0) return;
    const int rows = std::max(0, (Height - fixed - FHeaderHeight - 2) / FDropDownRowHeight);
    Height = fixed + FHeaderHeight + rows * FDropDownRowHeight + ListHeightMargin();
}

void TExLookupDropDown::DropDownSizing()
{
    TExCustomDropDown::DropDownSizing();
    // After the base resizes the pop-up, the columns are spread over its new width.
    SizeColumnsToDropDown();
}

void TExLookupDropDown::SizeColumnsToDropDown()
{
    TDropDownForm* f = DropDownForm();
    TStringGrid* list = ListGridControl();
    if (!FColumnSizeWithDropDown || !list || !f) return;
    TStringGrid& g = *list;
    g.SetScrollBars(TScrollStyle::ssVertical);
    // Only the columns the grid has: columns changed while the pop-up is
    // open take effect at the next opening.
    const int n = std::min(g.ColCount(), FColumns->Count());
    if (n < 1) return;
    // The total starts at 1, not 0. Widths 100 and 50 with 300 available give factor 300/151.
    // Fractions carry over, but only a build-up above one pixel adds a pixel; rounding up is never
    // taken back. Here 198.68 gives 199 and 99.34 gives 99.
    double total = 1;
    for (int i = 0; i < n; ++i) total += FColumns->Items(i)->Width();
    // Guards the division when the column widths sum to zero or less.
    if (total <= 0) return;
    int avail = f->Width();
    if (!AllRowsVisible(g.ClientHeight())) avail -= GetSystemMetrics(SM_CXVSCROLL);
    const double factor = avail / total;
    double remainder = 0.0;
    for (int i = 0; i < n; ++i) {
        const double exact = factor * FColumns->Items(i)->Width();
        int w = RoundEven(exact);
        remainder += exact - w;
        if (remainder > 1.0) {
            remainder -= 1.0;
            ++w;
        }
        g.SetColWidths(i, w);
    }
}

// --- colour presets ----------------------------------------------------------------------

namespace {

// A colour the style leaves as it is.
constexpr TColor Keep = 0xFFFFFFFFu;

// One row of list colours per style. Keep is checked only for the header font colour and the
// selection colour, and appears elsewhere only in the unused tsCustom row.
struct TListPreset {
    TColor HeaderColor, HeaderColorTo;
    TSelectionColorStyle SelectionStyle;
    TColor HeaderFontColor, LineColor, FixedLineColor, SelectionTextColor, SelectionColor;
};

// By TNUVStyle (the tsCustom row is never used).
constexpr TListPreset ListPresets[] = {
    {0xD68759, 0x933803, scOffice2007, clWhite, 0x962D00, 0x962D00, clBlack, Keep},
    {0xBDA4A5, 0x957475, scOffice2007, Keep, 0x947C7C, 0x947C7C, clBlack, Keep},
    {0x82C0AF, 0x447A63, scOffice2007, Keep, 0x588060, 0x588060, clBlack, Keep},
    {0x808080, 0x808080, scOffice2007, Keep, 0x808080, 0x808080, clBlack, Keep},
    {0xFFEFE3, 0xFFD2AF, scOffice2007, 0x723708, 0xFFD2AF, 0xFFD2AF, clBlack, Keep},
    {0xF2F1F0, 0xC9C2BD, scOffice2007, 0x433C37, 0x5C534C, 0x5C534C, clBlack, Keep},
    {clBtnFace, clBtnFace, scCustom, clBlack, 0xC0C0C0, clBlack, clHighlightText, clHighlight},
    {0xEBEEEF, 0x7E9898, scOffice2007, clWhite, 0x962D00, 0x962D00, clBlack, Keep},
    {Keep, Keep, scCustom, Keep, Keep, Keep, Keep, Keep},
    {0xF8F7F6, 0xE8E0DB, scOffice2007, 0x8B4215, 0x74706F, 0x74706F, clBlack, Keep},
    {0xFFFDF9, 0xFFFAF0, scWindowsVista, clBlack, 0xFCF2DA, 0xFCF2DA, clBlack, Keep},
    {0xFDFBFA, 0xFDF3EB, scWindows7, clBlack, 0xFBD6B8, 0xFBD6B8, clBlack, Keep},
    {clBtnFace, clBtnFace, scCustom, clBlack, 0x808080, 0x808080, clHighlightText, clHighlight},
    {0xEDDBCD, clNone, scCustom, 0x5B391E, 0xEEDDCF, 0xEEDDCF, clBlack, 0x6CD0FF},
    {0xEDE9E5, clNone, scCustom, 0x5B391E, 0xEEDDCF, 0xEEDDCF, clBlack, 0x6CD0FF},
    {0x828282, clNone, scCustom, 0xD7D7D6, 0xEEDDCF, 0xEEDDCF, clBlack, 0x6CD0FF},
};
// Ties the table length to the style enum, so indexing by a style up to tsOffice2010Black stays
// inside it.
static_assert(sizeof(ListPresets) / sizeof(ListPresets[0]) == tsOffice2010Black + 1);

} // namespace

void TExLookupDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    // Office 2007, Vista and Windows 7 set the list's line colours; other styles leave them as
    // they were. The base part runs afterwards in every case.
    switch (Value) {
    case scOffice2007:
        FLineColor = 0xF1EDEB;
        FFixedLineColor = 0xD1BBA4;
        break;
    case scWindowsVista:
    case scWindows7:
        FLineColor = 0xECECF0;
        FFixedLineColor = 0xD4D2D1;
        break;
    default: break;
    }
    TExCustomDropDown::SetSelectionColorStyle(Value);
}

void TExLookupDropDown::SetComponentStyle(TNUVStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    // The base style always applies. tsCustom and styles past the table leave the list colours
    // unchanged.
    if (AStyle == tsCustom || AStyle > tsOffice2010Black) return;
    const TListPreset& p = ListPresets[AStyle];
    FHeaderColor = p.HeaderColor;
    FHeaderColorTo = p.HeaderColorTo;
    SetSelectionColorStyle(p.SelectionStyle);
    if (p.HeaderFontColor != Keep) FHeaderFont->SetColor(p.HeaderFontColor);
    // Assigned after SetSelectionColorStyle, so the preset's line colours override the ones that
    // call set.
    FLineColor = p.LineColor;
    FFixedLineColor = p.FixedLineColor;
    FSelectionTextColor = p.SelectionTextColor;
    if (p.SelectionColor != Keep) {
        // Both gradient ends get the same value, giving a flat selection colour.
        SetSelectionColor(p.SelectionColor);
        SetSelectionColorTo(p.SelectionColor);
    }
}

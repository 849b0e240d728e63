// The detail list picker: items, the list in the pop-up and its rows, the
// completion of typed text, and the list keys with their type-ahead buffer.

#include "widgets/dropdown/ExDetailDropDown.h"

#include "widgets/dropdown/DropDownForm.h"
#include "widgets/grid_render/Html_Render.h"

#include "platform/DrawText.h"
#include "platform/ImgList.h"
#include "platform/Input.h"
#include "platform/SysMetrics.h"
#include "platform/services/SysUtils.h"

#include <algorithm>

namespace {

// Longest text a completion writes (in UTF-16 units).
constexpr std::size_t MaxCompletedLength = 255;

bool IsListMoveKey(int Key)
{
    // These keys are swallowed by DoKeyDown while the list is open; Home and End are not among
    // them.
    return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

} // namespace

// --- items --------------------------------------------------------------------------------

void TDetailItem::Assign(const TPersistent* Source)
{
    // A source that is not a detail item goes to the base Assign; assigning an item to itself does
    // nothing.
    const auto* s = dynamic_cast<const TDetailItem*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (s == this) return;
    // The fields shared with other picker items are copied first, then the detail fields.
    AssignShared(*s);
    FNotes = s->FNotes;
    FTag = s->FTag;
    FItemObject = s->FItemObject;
}

TDetailItems::TDetailItems(TPersistent* AOwner)
    : TPickerItemCollection([](TCollection* c) { return new TDetailItem(c); }), FMyOwner(AOwner)
{
}

int TDetailItems::IndexOf(const std::string& Value) const
{
    // The first caption equal to Value, with case counted, or -1.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Caption() == Value) return i;
    return -1;
}

// --- the picker ---------------------------------------------------------------------------

TExDetailDropDown::TExDetailDropDown(TWinControl* parent)
    : TExSelectorDropDown(parent), FItems(std::make_unique<TDetailItems>(nullptr)),
      FCaptionFont(std::make_unique<TFont>(static_cast<const TControl*>(this)->Font())),
      FNotesFont(std::make_unique<TFont>(static_cast<const TControl*>(this)->Font()))
{
    SetEditorEnabled(true);
    SetDropDownEnabled(true);
    CreateDropDownForm();
}

TExDetailDropDown::~TExDetailDropDown()
{
    // These handlers capture this picker; they are taken off the selector.
    if (FItemSelector) {
        FItemSelector->OnItemSize = nullptr;
        FItemSelector->OnResize = nullptr;
    }
}

void TExDetailDropDown::SelectorMade(TExCustomItemSelector& Selector)
{
    Selector.OnDrawItem = [this](TControl*, TCanvas& Canvas, TRect R, int Index) { DrawDetailItem(Canvas, R, Index); };
    Selector.OnItemSize = [this](TControl*, TSize& ASize) { DetailItemSize(ASize); };
    // The panel is laid out once now and again at every resize.
    Selector.UpdateSelectorPanel();
    Selector.OnResize = [this](TControl*) { FItemSelector->UpdateSelectorPanel(); };
}

void TExDetailDropDown::SetText(const std::string& Value)
{
    const bool writing = FWritingText;
    // While set, Change skips completion. The previous value is restored, even on an exception, so
    // nested writes keep the outer flag.
    FWritingText = true;
    try {
        TExCustomDropDown::SetText(Value);
    } catch (...) {
        FWritingText = writing;
        throw;
    }
    FWritingText = writing;
}

void TExDetailDropDown::SelectValue()
{
    // Selects only the value after the prefix; the length is counted in UTF-16 units.
    SetSelStart(PrefixLength());
    SetSelLength(static_cast<int>(Value16().size()));
}

void TExDetailDropDown::SetItemIndex(int Value)
{
    // The same index does nothing. An index out of range other than -1 is ignored; -1 clears the
    // text.
    if (Value == FItemIndex) return;
    if (Value >= 0 && Value < FItems->Count()) {
        FItemIndex = Value;
        SetText(FItems->Items(Value)->Caption());
        SelectValue();
        Invalidate();
        if (FItemSelector) FItemSelector->Invalidate();
        if (OnSelect) OnSelect(this);
    } else if (Value == -1) {
        SetText("");
        FItemIndex = -1;
    }
}

// --- the pop-up -----------------------------------------------------------------------------

void TExDetailDropDown::SelectorItemSelected()
{
    const int i = FItemSelector->ItemIndex();
    SetItemIndex(i);
    if (i >= 0 && i < FItems->Count()) {
        // The text is written again because SetItemIndex returns early for the current index,
        // which would leave typed text in place.
        SetText(FItems->Items(i)->Caption());
        SelectValue();
    }
    // Home and End inside the open list run under FInternalCall and keep the list open.
    if (!FInternalCall) DoHideDropDown(false);
}

void TExDetailDropDown::BeforeDropDown()
{
    TExSelectorDropDown::BeforeDropDown();
    // Taken after the base step; RestoreOpeningSelection brings it back when nothing was selected
    // at the opening.
    FOpeningText = Text();
}

void TExDetailDropDown::DoShowDropDown()
{
    TExCustomDropDown::DoShowDropDown();
    if (DroppedDown() && FItemSelector && FItemSelector->CanFocus()) FItemSelector->SetFocus();
}

void TExDetailDropDown::AdaptDropDownSize()
{
    if (FItemSelector) {
        FItemSelector->SetAlign(TAlign::alNone);
        // Unset sizes default to the edit's width and a height of 100.
        if (DropDownWidth() <= 0) FItemSelector->SetWidth(Width());
        if (DropDownHeight() <= 0) FItemSelector->SetHeight(100);
    }
    TExCustomDropDown::AdaptDropDownSize();
}

void TExDetailDropDown::RestoreOpeningSelection()
{
    if (FOldItemIndex != -1) {
        SetItemIndex(FOldItemIndex);
    } else {
        // Nothing was selected at the opening: the moves are undone and
        // the text typed before it comes back.
        SetItemIndex(-1);
        SetText(FOpeningText);
    }
}

void TExDetailDropDown::DropDownSizing()
{
    TExCustomDropDown::DropDownSizing();
    if (FItemSelector) FItemSelector->UpdateSelectorPanel();
}

void TExDetailDropDown::WheelStep(int Step)
{
    if (!DroppedDown() || !FItemSelector) {
        if (Step > 0)
            SelectNext();
        else
            SelectPrevious();
        return;
    }
    const int current = FItemSelector->ItemIndex();
    // Nothing chosen goes to the first item in either direction; otherwise it steps, and an index
    // out of range is ignored. Current 4 with step -1 gives 3.
    const int i = current < 0 ? 0 : current + Step;
    if (i >= 0 && i < FItemSelector->Items().Count()) SelectInList(i);
    Invalidate();
}

void TExDetailDropDown::HandleMouseWheelDown()
{
    TExCustomDropDown::HandleMouseWheelDown();
    WheelStep(1);
}

void TExDetailDropDown::HandleMouseWheelUp()
{
    TExCustomDropDown::HandleMouseWheelUp();
    WheelStep(-1);
}

// --- rows of the list -----------------------------------------------------------------------

void TExDetailDropDown::DetailItemSize(TSize& ASize)
{
    // Example: a form width of 200, a scroll bar of 17 and a border of 1 give 200-17-2-4 = 177.
    int w = DropDownWidth() <= 0 && DropDownForm() ? DropDownForm()->Width() : DropDownWidth();
    if (FItemSelector && FItemSelector->VertScrollBarVisible()) w -= GetSystemMetrics(SM_CXVSCROLL);
    ASize.cx = w - 2 * GetSystemMetrics(SM_CXBORDER) - 4;
    ASize.cy = FItemHeight;
}

void TExDetailDropDown::DrawDetailItem(TCanvas& Canvas, TRect R, int Index)
{
    // A custom handler replaces all the drawing of the item.
    if (OnDrawSelectedImage) {
        OnDrawSelectedImage(this, Canvas, R);
        return;
    }
    if (Index < 0 || Index >= FItems->Count()) return;
    const TDetailItem& item = *FItems->Items(Index);
    TCustomImageList* images = Images();
    const bool hasCaption = !item.Caption().empty();
    // An image at the left (centred without a caption), vertically centred.
    auto place = [&](int w, int h) {
        // Example: R from 0 to 100 and an image 16 wide without a caption give x 42.
        const int x = hasCaption ? R.Left + 2 : R.Left + (R.Right - R.Left - w) / 2;
        return TPoint{x, R.Top + (R.Bottom - R.Top - h) / 2};
    };
    // The item's own image comes before the image-list index.
    if (item.Image().Empty()) {
        if (images && item.ImageIndex() >= 0) {
            const TPoint p = place(images->Width(), images->Height());
            images->Draw(Canvas, p.X, p.Y, item.ImageIndex());
            R.Left += images->Width() + 4;
        }
    } else {
        const TPoint p = place(item.Image().Width(), item.Image().Height());
        Canvas.DrawTransparent(p.X, p.Y, item.Image());
        R.Left += item.Image().Width() + 4;
    }

    const bool hot = FItemSelector && FItemSelector->ItemHot() == Index;
    const bool selected = Index == FItemIndex;
    auto textColour = [&](TFont& f) {
        // Selected wins over hot; otherwise the font keeps its own colour.
        if (selected)
            f.SetColor(ItemAppearance().ColorSelectedText);
        else if (hot)
            f.SetColor(ItemAppearance().ColorHotText);
    };
    Canvas.Font().Assign(*FCaptionFont);
    textColour(Canvas.Font());
    Canvas.Brush().SetStyle(bsClear);
    R.Left += 4;
    R.Top += 2;
    R.Right -= 4;
    DrawText(Canvas, item.Caption(), R, DT_LEFT | DT_TOP | DT_END_ELLIPSIS);

    if (item.Notes().empty()) return;
    // Measured in the caption font before the switch, so the notes start one caption line lower.
    R.Top += Canvas.TextHeight("gh");
    Canvas.Font().Assign(*FNotesFont);
    textColour(Canvas.Font());
    THTMLDrawArgs args;
    args.Images = images;
    // The notes are drawn as HTML, using the picker's images.
    DrawHTMLText(Canvas, item.Notes(), R, args);
}

// --- completion -----------------------------------------------------------------------------

void TExDetailDropDown::Change()
{
    // Reset at each change, so KeyUp acts only on a completion made by the latest change.
    FItemChange = false;
    TExCustomDropDown::Change();
    // Completion runs only while typing, and not during a SetText of the picker's own.
    if (!FWorkMode || FWritingText) return;
    const WideString value = Value16();
    SetModified(!value.empty());
    // p is the caret position within the value; the text typed is the part before it.
    const int p = std::clamp(SelStart() - PrefixLength(), 0, static_cast<int>(value.size()));
    const WideString typed = value.substr(0, static_cast<std::size_t>(p));
    if (FItems->Count() == 0) return;
    const std::string typedUpper = AnsiUpperCase(WideToUtf8(typed));
    int found = -1;
    WideString caption;
    if (p > 0) {
        for (int i = 0; i < FItems->Count(); ++i) {
            caption = Utf8ToWide(FItems->Items(i)->Caption());
            // Captions shorter than the typed text are skipped; the rest compare by their start in
            // upper case.
            if (caption.size() < typed.size()) continue;
            if (AnsiUpperCase(WideToUtf8(caption.substr(0, typed.size()))) == typedUpper) {
                found = i;
                break;
            }
        }
    }
    if (found >= 0) {
        FItemIndex = found;
        FItemIdx = found;
        FItemSel = p;
        FItemChange = true;
        // Example: typed "ap" and caption "Apple" give "apple", with "ple" selected, so the next
        // key types over it.
        WideString completed = typed + caption.substr(typed.size());
        if (completed.size() > MaxCompletedLength) completed.resize(MaxCompletedLength);
        SetText(WideToUtf8(completed));
        const int len = static_cast<int>(completed.size());
        SetSelStart(PrefixLength() + std::min(p, len));
        SetSelLength(std::max(len - p, 0));
    } else if (!typed.empty()) {
        SetText(WideToUtf8(typed));
        SetSelStart(PrefixLength() + p);
    }
}

void TExDetailDropDown::KeyDown(int& Key, TShiftState Shift)
{
    if (FItems->Count() > 0) {
        if (Key == VK_BACK || Key == VK_ESCAPE || Key == VK_DELETE) {
            // Deleting or escaping turns completion off, so removing the selected tail is not
            // completed again; any other key turns it back on.
            FWorkMode = false;
        } else if (Key == VK_RETURN) {
            // Enter acts only on an exact caption match.
            const int i = FItems->IndexOf(Text());
            if (i >= 0) {
                SetText(FItems->Items(i)->Caption());
                if (i == FItemIndex) {
                    // Completion selected it without telling: the Enter
                    // accepts it.
                    SelectValue();
                    if (OnSelect) OnSelect(this);
                } else {
                    SetItemIndex(i);
                }
                Change();
            }
        } else {
            FWorkMode = true;
        }
    }
    TExCustomDropDown::KeyDown(Key, Shift);
    // After the base handles Escape, text that equals a caption chooses that item.
    if (FItems->Count() > 0 && Key == VK_ESCAPE) {
        const int i = FItems->IndexOf(Text());
        if (i >= 0) SetItemIndex(i);
    }
}

void TExDetailDropDown::KeyUp(int& Key, TShiftState Shift)
{
    TExCustomDropDown::KeyUp(Key, Shift);
    // Cleared at key release, so FormKeyPress drops only the character of the key that did the
    // lookup.
    FLookupKey = false;
    if (FItemChange) {
        SetItemIndex(FItemIdx);
        FItemChange = false;
    }
}

// --- list keys ------------------------------------------------------------------------------

void TExDetailDropDown::ListKey(int Key, TShiftState Shift)
{
    TExCustomItemSelector* s = FItemSelector;
    const bool open = DroppedDown();
    switch (Key) {
    case VK_PRIOR:
    case VK_NEXT: PageInList(Key == VK_PRIOR); return;
    case VK_END:
    case VK_HOME:
        // Open: the selector moves. Closed with the editor disabled: the picker moves. Closed with
        // the editor enabled: Home and End are left to the caret.
        if (open && s) {
            TInternalCall internal(FInternalCall);
            if (Key == VK_END)
                s->SelectLast();
            else
                s->SelectFirst();
        } else if (!EditorEnabled()) {
            if (Key == VK_END)
                SelectLast();
            else
                SelectFirst();
        }
        return;
    case VK_LEFT:
    case VK_RIGHT:
        if (!EditorEnabled() && open && s) {
            TInternalCall internal(FInternalCall);
            if (Key == VK_LEFT)
                s->SelectPrevious();
            else
                s->SelectNext();
        }
        return;
    case VK_UP:
    case VK_DOWN:
        // Up and Down share the wheel's stepping, open or closed.
        WheelStep(Key == VK_DOWN ? 1 : -1);
        return;
    default: break;
    }
    // The type-ahead of the open list.
    if (open && LookupInList(Key, Shift)) FLookupKey = true;
}

bool TExDetailDropDown::DoKeyDown(int& Key, TShiftState Shift)
{
    // Alt combinations skip the list keys and go straight to the base.
    if (Enabled() && !Shift.Contains(ssAlt)) ListKey(Key, Shift);
    if (DroppedDown() && IsListMoveKey(Key) && !Shift.Contains(ssAlt)) {
        // While the list is open, move keys are used up here and do not reach the base.
        Key = 0;
        return true;
    }
    return TExCustomDropDown::DoKeyDown(Key, Shift);
}

void TExDetailDropDown::FormKeyPress(char32_t& Key)
{
    // The key looked an item up in the open list: its character would
    // type over the caption just shown.
    if (FLookupKey) {
        Key = 0;
        return;
    }
    TExCustomDropDown::FormKeyPress(Key);
}

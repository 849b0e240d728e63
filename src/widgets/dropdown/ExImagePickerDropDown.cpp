// The image picker: items, filling them from an image list or a folder,
// the list in the pop-up, the selected image in the edit, the keys and
// the wheel.

#include "widgets/dropdown/ExImagePickerDropDown.h"

#include "widgets/dropdown/DropDownForm.h"

#include "platform/ImgList.h"
#include "platform/Input.h"
#include "platform/services/Paths.h"
#include "platform/PictureDecode.h"
#include "platform/SysMetrics.h"

#include <algorithm>
#include <cstdint>

// --- items --------------------------------------------------------------------------------

void TImageItem::Assign(const TPersistent* Source)
{
    // Sources of another type go to the base class, and assigning an item to itself does nothing.
    // Otherwise the shared fields are copied first, then the hint.
    const auto* s = dynamic_cast<const TImageItem*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (s == this) return;
    AssignShared(*s);
    FHint = s->FHint;
}

TImageItems::TImageItems(TPersistent* AOwner)
    : TPickerItemCollection([](TCollection* c) { return new TImageItem(c); }), FMyOwner(AOwner)
{
}

// --- file masks ---------------------------------------------------------------------------

namespace {

// Only ASCII letters are folded, so matching ignores case for them alone.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// '*' matches any run of characters and '?' matches exactly one, with backtracking over every
// split after a star. For example, "IMG?.png" matches "img1.PNG".
bool MatchFrom(const std::string& n, std::size_t i, const std::string& m, std::size_t j)
{
    while (j < m.size()) {
        if (m[j] == '*') {
            while (j < m.size() && m[j] == '*') ++j;
            if (j == m.size()) return true;
            for (std::size_t k = i; k <= n.size(); ++k)
                if (MatchFrom(n, k, m, j)) return true;
            return false;
        }
        if (i == n.size()) return false;
        if (m[j] != '?' && UpperAscii(m[j]) != UpperAscii(n[i])) return false;
        ++i;
        ++j;
    }
    return i == n.size();
}

} // namespace

bool MatchesFileMask(const std::string& Name, const std::string& Mask)
{
    // "*.*" is answered here because the matcher would reject a name without a dot.
    if (Mask == "*.*") return true;
    return MatchFrom(Name, 0, Mask, 0);
}

// --- the picker ---------------------------------------------------------------------------

TExImagePickerDropDown::TExImagePickerDropDown(TWinControl* parent)
    : TExSelectorDropDown(parent), FItems(std::make_unique<TImageItems>(nullptr))
{
    // With the editor off, KeyDownRules lets the keys only open and close the pop-up, and no text
    // can be typed.
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    SetCursor(crArrow);
    CreateDropDownForm();
}

void TExImagePickerDropDown::SetItemIndex(int Value)
{
    // -1 is allowed and means no selection, while other out-of-range values and the current index
    // are ignored. OnChange fires before OnSelect.
    if (Value == FItemIndex || Value >= FItems->Count() || Value < -1) return;
    FItemIndex = Value;
    Invalidate();
    if (OnChange) OnChange(this);
    if (OnSelect) OnSelect(this);
}

int TExImagePickerDropDown::GetImageIndex() const
{
    if (FItemIndex < 0 || FItemIndex >= FItems->Count()) return -1;
    return FItems->Items(FItemIndex)->ImageIndex();
}

void TExImagePickerDropDown::SetImageIndex(int Value)
{
    // The first item holding that image index is chosen. When none holds it, -1 clears the
    // selection.
    int found = -1;
    for (int i = 0; i < FItems->Count() && found < 0; ++i)
        if (FItems->Items(i)->ImageIndex() == Value) found = i;
    SetItemIndex(found);
}

void TExImagePickerDropDown::AddImagesFromImageList()
{
    TCustomImageList* images = Images();
    if (!images) return;
    // Existing items stay, and one item per image is appended.
    for (int i = 0; i < images->Count(); ++i) FItems->Add()->SetImageIndex(i);
}

void TExImagePickerDropDown::AddImagesFromFolder(const std::string& AFolder, bool SetImageCaption)
{
    const std::string folder = ExtractFileDir(AFolder);
    const std::string mask = ExtractFileName(AFolder);
    if (!DirectoryExists(folder)) return;
    for (const std::string& name : ListFiles(folder)) {
        if (!MatchesFileMask(name, mask)) continue;
        // The item is added before decoding, so a file that fails to read or decode still leaves
        // an item with no image and no caption.
        TImageItem* item = FItems->Add();
        std::string bytes;
        TBitmap picture;
        if (ReadFileBytes(PathJoin(folder, name), bytes) &&
            DecodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), picture) ==
                TPictureDecodeResult::Decoded) {
            item->SetImage(picture);
            if (SetImageCaption) item->SetCaption(name);
        }
    }
}

// --- the pop-up -----------------------------------------------------------------------------

void TExImagePickerDropDown::SelectorFilled(TExCustomItemSelector& Selector)
{
    // Hints are copied index by index, so the selector's items must line up with FItems.
    for (int i = 0; i < FItems->Count(); ++i) Selector.Items().Items(i)->SetHint(FItems->Items(i)->Hint());
    Selector.SetShowHint(ShowHint());
}

void TExImagePickerDropDown::SelectorItemSelected()
{
    SetItemIndex(FItemSelector->ItemIndex());
    // The wheel and key paths wrap their selector calls in TInternalCall on FInternalCall. Only
    // other selections close the pop-up.
    if (!FInternalCall) DoHideDropDown(false);
}

void TExImagePickerDropDown::BeforeDropDown()
{
    TExSelectorDropDown::BeforeDropDown();
    if (FItemSelector) {
        if (OnDrawItem)
            FItemSelector->OnDrawItem = [this](TControl*, TCanvas& Canvas, TRect R, int Index) {
                if (OnDrawItem) OnDrawItem(this, Canvas, R, Index);
            };
        else
            FItemSelector->OnDrawItem = nullptr;
    }
}

void TExImagePickerDropDown::AdaptDropDownSize()
{
    if (!FItemSelector) {
        TExCustomDropDown::AdaptDropDownSize();
        return;
    }
    FItemSelector->SetAlign(TAlign::alNone);
    const TSize panel = FItemSelector->GetPanelSize();
    // The panel's own size is used only where no drop-down width or height is set.
    if (DropDownWidth() < 1) FItemSelector->SetWidth(panel.cx);
    if (DropDownHeight() < 1) FItemSelector->SetHeight(panel.cy);
    TExCustomDropDown::AdaptDropDownSize();
    TDropDownForm* form = DropDownForm();
    // When a vertical scroll bar shows, the form is widened by its system width so that it does
    // not cover the items.
    if (form && FItemSelector->VertScrollBarVisible())
        form->SetBounds(form->Left(), form->Top(), form->Width() + GetSystemMetrics(SM_CXVSCROLL), form->Height());
}

void TExImagePickerDropDown::HandleMouseWheelDown()
{
    TExCustomDropDown::HandleMouseWheelDown();
    if (!Enabled() || ReadOnly() || !FItemSelector) return;
    // While the pop-up is open, the wheel moves only the hot item. While it is closed, it changes
    // the selection directly without closing anything.
    if (DroppedDown()) {
        FItemSelector->HotNext();
    } else {
        TInternalCall internal(FInternalCall);
        FItemSelector->SelectNext();
    }
}

void TExImagePickerDropDown::HandleMouseWheelUp()
{
    TExCustomDropDown::HandleMouseWheelUp();
    if (!Enabled() || ReadOnly() || !FItemSelector) return;
    if (DroppedDown()) {
        FItemSelector->HotPrevious();
    } else {
        TInternalCall internal(FInternalCall);
        FItemSelector->SelectPrevious();
    }
}

// --- the edit -------------------------------------------------------------------------------

void TExImagePickerDropDown::DrawFocusedValue(TCanvas& Canvas)
{
    TExCustomDropDown::DrawFocusedValue(Canvas);
    DrawSelectedImage(Canvas);
}

void TExImagePickerDropDown::DrawSelectedImage(TCanvas& Canvas)
{
    const TRect R = EditRect();
    // An OnDrawSelectedImage handler replaces the drawing below completely.
    if (OnDrawSelectedImage) {
        OnDrawSelectedImage(this, Canvas, R);
        return;
    }
    if (FItemIndex < 0 || FItemIndex >= FItems->Count()) return;
    const TImageItem& item = *FItems->Items(FItemIndex);
    auto centred = [&](int w, int h) {
        // Centres a w by h image in R. A rect 100 wide with a 16-wide image puts it 42 in from the
        // left.
        return TPoint{R.Left + (R.Right - R.Left - w) / 2, R.Top + (R.Bottom - R.Top - h) / 2};
    };
    // The item's own bitmap comes before its image-list entry.
    if (!item.Image().Empty()) {
        const TPoint p = centred(item.Image().Width(), item.Image().Height());
        Canvas.Draw(p.X, p.Y, item.Image());
    } else if (Images() && item.ImageIndex() >= 0) {
        const TPoint p = centred(Images()->Width(), Images()->Height());
        Images()->Draw(Canvas, p.X, p.Y, item.ImageIndex());
    }
}

// --- keys -----------------------------------------------------------------------------------

void TExImagePickerDropDown::ListKey(int Key, TShiftState Shift)
{
    TExCustomItemSelector* s = FItemSelector;
    const bool open = DroppedDown() && s;
    switch (Key) {
    case VK_PRIOR:
    case VK_NEXT: PageInList(Key == VK_PRIOR); return;
    case VK_END:
    case VK_HOME:
        if (open) {
            TInternalCall internal(FInternalCall);
            if (Key == VK_END)
                s->SelectLast();
            else
                s->SelectFirst();
        } else if (Key == VK_END) {
            SelectLast();
        } else {
            SelectFirst();
        }
        return;
    case VK_LEFT:
    case VK_RIGHT:
        // Left and Right move the selection only when the pop-up is open and the editor is off.
        if (!EditorEnabled() && open) {
            TInternalCall internal(FInternalCall);
            if (Key == VK_LEFT)
                s->SelectPrevious();
            else
                s->SelectNext();
        }
        return;
    case VK_UP:
    case VK_DOWN:
        if (open) {
            // Up and Down move a whole row of FColumns items, and an empty selection starts at
            // item 0. With 4 columns, Up from 5 gives 1, and Up from 1 gives -3, which is refused.
            const int step = Key == VK_DOWN ? FColumns : -FColumns;
            const int i = s->ItemIndex() < 0 ? 0 : s->ItemIndex() + step;
            if (i >= 0 && i < s->Items().Count()) SelectInList(i);
        } else if (Key == VK_DOWN) {
            SelectNext();
        } else {
            SelectPrevious();
        }
        return;
    default: break;
    }
    // Every other key goes to the lookup.
    LookupInList(Key, Shift);
}

bool TExImagePickerDropDown::DoKeyDown(int& Key, TShiftState Shift)
{
    const int key = Key;
    bool enterUsed = false;
    // Enter on a hot item selects that item before the base handling runs.
    if (Enabled() && DroppedDown() && key == VK_RETURN && FItemSelector && FItemSelector->ItemHot() >= 0) {
        // The hot item is selected (which closes the pop-up).
        FItemSelector->SetItemIndex(FItemSelector->ItemHot());
        enterUsed = true;
    }
    const bool taken = TExCustomDropDown::DoKeyDown(Key, Shift);
    // The original key is used because the base handling may change Key. Enter raises OnSelect
    // only when it selected nothing above, and Alt combinations skip the list keys.
    if (Enabled() && !Shift.Contains(ssAlt)) {
        if (key == VK_RETURN) {
            if (!enterUsed && OnSelect) OnSelect(this);
        } else {
            ListKey(key, Shift);
        }
    }
    return taken;
}

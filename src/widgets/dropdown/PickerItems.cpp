/*
 * Keeps the fields that picker items share and reports Caption and ImageIndex changes to the
 * owning TPickerItemCollection. It also supplies the index arithmetic for stepping and paging
 * through a picker's list, where -1 means there is nothing to select, and the reset that readies a
 * list for filling.
 */
#include "widgets/dropdown/PickerItems.h"

#include <algorithm>

void TPickerItem::SetCaption(const std::string& Value)
{
    // An equal value returns early, so setting the same caption again fires no ItemChanged.
    if (FCaption == Value) return;
    FCaption = Value;
    // An item in a collection of another type, or in none, stores the value without a report.
    if (auto* items = dynamic_cast<TPickerItemCollection*>(Collection())) items->ItemChanged();
}

void TPickerItem::SetImageIndex(int Value)
{
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    if (auto* items = dynamic_cast<TPickerItemCollection*>(Collection())) items->ItemChanged();
}

void TPickerItem::AssignShared(const TPickerItem& Source)
{
    // Goes through the setters, so the collection reports the change; the layout rectangle is not
    // copied.
    SetCaption(Source.FCaption);
    SetImageIndex(Source.FImageIndex);
    FImage.Assign(&Source.FImage);
    FEnabled = Source.FEnabled;
}

int PickerStepIndex(int Index, int Count, TPickerStep Step)
{
    if (Count <= 0) return -1;
    switch (Step) {
    case TPickerStep::First: return 0;
    case TPickerStep::Last: return Count - 1;
    case TPickerStep::Next:
        if (Index < 0) return 0;
        // With Count 5, Next from 4 gives -1 and so does Previous from 0, while Next or Previous
        // from -1 gives 0.
        return Index < Count - 1 ? Index + 1 : -1;
    case TPickerStep::Previous:
        if (Index < 0) return 0;
        return Index > 0 ? Index - 1 : -1;
    }
    return -1;
}

int PickerPageIndex(const TExCustomItemSelector& Selector, bool Up)
{
    const int n = Selector.GetVisibleItemCount();
    if (n < 1) return -1;
    // With 10 items, 5 visible and the selection at 7, up gives max(2, 0) = 2 and down gives
    // min(12, 9) = 9; with no selection (-1), down gives n - 1.
    return Up ? std::max(Selector.ItemIndex() - n, 0) : std::min(Selector.ItemIndex() + n, Selector.Items().Count() - 1);
}

void ResetSelector(TExCustomItemSelector& Selector, int Columns, TCustomImageList* Images, TItemLayout Layout,
                   TColor Color, const TItemAppearance& Appearance)
{
    Selector.OnItemSelect = nullptr;
    Selector.SetColumns(Columns);
    Selector.SetImages(Images);
    Selector.SetItemLayout(Layout);
    Selector.SetColor(Color);
    Selector.SetItemAppearance(Appearance);
    Selector.Items().Clear();
}

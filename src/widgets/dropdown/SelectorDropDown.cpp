/*
 * Connects a picker to the item list in its pop-up. The list is created once on the pop-up form.
 * On every BeforeDropDown it is refilled from PickerItems, and its OnItemSelect is attached only
 * after the fill has set the selection. A cancelled opening restores FOldItemIndex. Paging and
 * type-ahead select through the list while FInternalCall is set.
 */
#include "widgets/dropdown/SelectorDropDown.h"

#include "widgets/dropdown/DropDownForm.h"

TExSelectorDropDown::TExSelectorDropDown(TWinControl* parent)
    : TExCustomDropDown(parent), FItemAppearance(std::make_unique<TItemAppearance>(nullptr))
{
}

TExSelectorDropDown::~TExSelectorDropDown()
{
    FTypeAhead.Stop();
    // The list goes with the pop-up, after the picker.
    if (FItemSelector) {
        // The list is owned by the pop-up form, so it can outlive the picker; its handlers capture
        // this and are cleared here.
        FItemSelector->OnItemSelect = nullptr;
        FItemSelector->OnDrawItem = nullptr;
    }
}

void TExSelectorDropDown::CreateDropDownForm()
{
    TExCustomDropDown::CreateDropDownForm();
    TDropDownForm* form = DropDownForm();
    if (!form) return;
    if (!FItemSelector) {
        // This runs only the first time; later calls just recolour the existing list and lay it
        // out again.
        FItemSelector = new TExCustomItemSelector(form);
        FItemSelector->SetSelectorType(stImage);
        // Keeps the list's current width and sets its height to 150.
        FItemSelector->SetBounds(0, 0, FItemSelector->Width(), 150);
        SelectorMade(*FItemSelector);
    }
    FItemSelector->SetColor(DropDownColor());
    FItemSelector->UpdateSelectorPanel();
    SetControl(FItemSelector);
}

void TExSelectorDropDown::Step(TPickerStep Step)
{
    // Works on the picker's own index and item count, not the list's; a result of -1 (for example
    // Next at the last item) leaves the selection unchanged.
    const int i = PickerStepIndex(FItemIndex, PickerItems().Count(), Step);
    if (i >= 0) SetItemIndex(i);
}

void TExSelectorDropDown::SelectFirst() { Step(TPickerStep::First); }
void TExSelectorDropDown::SelectLast() { Step(TPickerStep::Last); }
void TExSelectorDropDown::SelectNext() { Step(TPickerStep::Next); }
void TExSelectorDropDown::SelectPrevious() { Step(TPickerStep::Previous); }

void TExSelectorDropDown::SetComponentStyle(TNUVStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    // Styles the picker's appearance, which the list receives as a copy at the next opening.
    ApplyItemAppearanceStyle(FItemAppearance.get(), AStyle);
}

void TExSelectorDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    TExCustomDropDown::SetSelectionColorStyle(Value);
    // Goes straight to the list's own appearance.
    if (FItemSelector) FItemSelector->ItemAppearance().SetColorStyle(Value);
}

// --- the pop-up -----------------------------------------------------------------------------

void TExSelectorDropDown::PrepareSelector()
{
    if (!FItemSelector) return;
    TExCustomItemSelector& s = *FItemSelector;
    // Columns, images, layout, colour and appearance are reapplied on every fill, so changes to
    // the picker reach the list at its next opening.
    ResetSelector(s, ListColumns(), Images(), FLayout, DropDownColor(), *FItemAppearance);
    const TPickerItemCollection& items = PickerItems();
    for (int i = 0; i < items.Count(); ++i) {
        const auto& from = static_cast<const TPickerItem&>(*items.Items(i));
        TSelectorItem* item = s.Items().Add();
        item->SetCaption(from.Caption());
        item->SetImage(from.Image());
        // Enabled and Hint are not copied, so every new list item keeps the default enabled state.
        item->SetImageIndex(from.ImageIndex());
    }
    // The list is laid out before the selection is set, so scrolling the selected item into view
    // uses the new item rectangles.
    s.UpdateSelectorPanel();
    s.SetItemIndex(FItemIndex);
    // This is attached after SetItemIndex, so selecting the current item during the fill is not
    // reported as the user's choice.
    s.OnItemSelect = [this](TControl*) { SelectorItemSelected(); };
    SelectorFilled(s);
}

void TExSelectorDropDown::BeforeDropDown()
{
    TExCustomDropDown::BeforeDropDown();
    PrepareSelector();
    // Recorded after the fill, for RestoreOpeningSelection.
    FOldItemIndex = FItemIndex;
}

void TExSelectorDropDown::DoHideDropDown(bool Cancelled)
{
    // Read before the base call hides the pop-up; the selection is restored only when an open
    // pop-up was cancelled.
    const bool wasOpen = DroppedDown();
    TExCustomDropDown::DoHideDropDown(Cancelled);
    if (Cancelled && wasOpen && FItemSelector) RestoreOpeningSelection();
}

// --- keys -----------------------------------------------------------------------------------

void TExSelectorDropDown::SelectInList(int Index)
{
    // The flag is set for the duration of SetItemIndex and cleared on leaving, even through an
    // exception. FItemSelector must already exist here.
    TInternalCall internal(FInternalCall);
    FItemSelector->SetItemIndex(Index);
}

void TExSelectorDropDown::PageInList(bool Up)
{
    TExCustomItemSelector* s = FItemSelector;
    if (!s) return;
    // A count mismatch means the items changed since the last fill, so the list is refilled before
    // paging.
    if (s->Items().Count() != PickerItems().Count()) PrepareSelector();
    const int i = PickerPageIndex(*s, Up);
    if (i >= 0) SelectInList(i);
}

bool TExSelectorDropDown::LookupInList(int Key, TShiftState Shift)
{
    if (!FItemSelector || !FTypeAhead.Add(Key, Shift)) return false;
    TInternalCall internal(FInternalCall);
    // Returns true once the key has been typed, whether or not an item matched.
    FItemSelector->LookupItem(FTypeAhead.Text());
    return true;
}

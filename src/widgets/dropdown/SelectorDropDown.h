#pragma once
// What the detail list and image pickers share: a drop-down whose pop-up
// lists the picker's items in an item selector. The list is made once, with
// the pop-up; at every opening it is filled anew from the items and shows
// the selected one; a cancelled opening goes back to the item selected when
// it opened. Keys and the wheel move through the list as a selection the
// picker makes itself, which keeps the pop-up open.

#include "widgets/dropdown/ExDropDown.h"
#include "widgets/dropdown/ItemAppearance.h"
#include "widgets/dropdown/ItemSelector.h"
#include "widgets/dropdown/PickerItems.h"
#include "widgets/dropdown/SelectorTypeAhead.h"

#include <memory>

class TExSelectorDropDown : public TExCustomDropDown {
public:
    ~TExSelectorDropDown() override;

    int ItemIndex() const { return FItemIndex; }
    virtual void SetItemIndex(int Value) = 0;
    // Used at the next opening.
    TItemLayout Layout() const { return FLayout; }
    void SetLayout(TItemLayout Value) { FLayout = Value; }
    TItemAppearance& ItemAppearance() { return *FItemAppearance; }
    void SetItemAppearance(const TItemAppearance& Value) { FItemAppearance->Assign(&Value); }
    // The list in the pop-up.
    TExCustomItemSelector* ItemSelector() const { return FItemSelector; }
    // Clears the list keys' type-ahead buffer 500 ms after its first key.
    TTimer& KeyTimer() { return FTypeAhead.Timer(); }

    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();

    // Fired when an item is selected (as the picker's SetItemIndex says).
    TNotifyEvent OnSelect;

    // The drop-down base's operations.
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void DoHideDropDown(bool Cancelled) override;
    void SetComponentStyle(TNUVStyle AStyle) override;
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;

protected:
    // The picker's constructor makes the list (CreateDropDownForm).
    explicit TExSelectorDropDown(TWinControl* parent);

    // The items the list shows.
    virtual const TPickerItemCollection& PickerItems() const = 0;
    // The list was just made (once, before it is first coloured and laid out).
    virtual void SelectorMade(TExCustomItemSelector&) {}
    virtual int ListColumns() const { return 1; }
    // The list was filled for an opening and shows the selected item.
    virtual void SelectorFilled(TExCustomItemSelector&) {}
    // The user selected the list's item.
    virtual void SelectorItemSelected() = 0;
    // An opening was cancelled: the item selected when it opened is
    // selected again.
    virtual void RestoreOpeningSelection() { SetItemIndex(FOldItemIndex); }

    // Fills the list from the items.
    void PrepareSelector();
    // The list's item Index selected by a key or the wheel (the pop-up stays
    // open).
    void SelectInList(int Index);
    // Page Up (Up) or Page Down in the list, filled first when it does not
    // hold every item.
    void PageInList(bool Up);
    // The list's type-ahead takes the key and looks an item up; false when
    // the key types no lookup character or there is no list.
    bool LookupInList(int Key, TShiftState Shift);

    TExCustomItemSelector* FItemSelector = nullptr;
    int FItemIndex = -1;
    int FOldItemIndex = -1;
    bool FInternalCall = false;

private:
    void Step(TPickerStep Step);

    TItemLayout FLayout = ilCaptionRight;
    std::unique_ptr<TItemAppearance> FItemAppearance;
    TSelectorTypeAhead FTypeAhead;
};

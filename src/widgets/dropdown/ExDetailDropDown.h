#pragma once
// The detail list picker: a drop-down edit whose pop-up lists items in one
// column, each row an image, a caption in CaptionFont and, below it,
// mini-HTML notes in NotesFont. Typing completes the text to the first
// caption that begins with the typed part (case-insensitive; the typed
// letters keep their case), Enter accepts an exact caption, and the arrow,
// page and wheel keys move through the list. While the list is open,
// letter and digit keys look an item up by the captions' beginnings,
// collecting the keys pressed within 500 ms.

#include "widgets/dropdown/ExDropDown.h"
#include "widgets/dropdown/ItemAppearance.h"
#include "widgets/dropdown/ItemSelector.h"
#include "widgets/dropdown/PickerItems.h"
#include "widgets/dropdown/SelectorTypeAhead.h"

#include "platform/services/ClassBase.h"
#include "platform/Graphics.h"

#include <functional>
#include <memory>
#include <string>

class TDetailItems;

class TDetailItem : public TPickerItem {
public:
    explicit TDetailItem(TCollection* ACollection) : TPickerItem(ACollection) {}
    std::string ClassName() const override { return "TDetailItem"; }
    // From a TDetailItem: Caption and ImageIndex through their setters, the
    // picture, Enabled, Notes, Tag and ItemObject.
    void Assign(const TPersistent* Source) override;

    // Mini-HTML, drawn below the caption.
    const std::string& Notes() const { return FNotes; }
    void SetNotes(const std::string& Value) { FNotes = Value; }
    // Not owned.
    TObject* ItemObject() const { return FItemObject; }
    void SetItemObject(TObject* Value) { FItemObject = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

private:
    std::string FNotes;
    TObject* FItemObject = nullptr;
    int FTag = 0;
};

class TDetailItems : public TPickerItemCollection {
public:
    explicit TDetailItems(TPersistent* AOwner);
    std::string ClassName() const override { return "TDetailItems"; }
    TPersistent* GetOwner() const { return FMyOwner; }
    TDetailItem* Add() { return static_cast<TDetailItem*>(TCollection::Add()); }
    TDetailItem* Insert(int Index) { return static_cast<TDetailItem*>(TCollection::Insert(Index)); }
    // Checked (EListError outside 0..Count-1).
    TDetailItem* Items(int Index) const { return static_cast<TDetailItem*>(TCollection::Items(Index)); }
    // The first item whose caption equals Value exactly (with case), -1.
    int IndexOf(const std::string& Value) const;
    // Fired by an item's Caption or ImageIndex change (not by adding,
    // deleting or clearing); hides the collection's own event.
    std::function<void(TDetailItems* Sender)> OnChange;
    void ItemChanged() override
    {
        if (OnChange) OnChange(this);
    }

private:
    TPersistent* FMyOwner;
};

class TExDetailDropDown : public TExCustomDropDown {
public:
    explicit TExDetailDropDown(TWinControl* parent);
    ~TExDetailDropDown() override;
    const char* ClassName() const override { return "TExDetailDropDown"; }

    TDetailItems& Items() { return *FItems; }
    const TDetailItems& Items() const { return *FItems; }
    void SetItems(const TDetailItems& Value) { FItems->Assign(&Value); }
    int ItemIndex() const { return FItemIndex; }
    // A new index 0..Count-1 shows that item's caption, selects the whole
    // value, repaints and fires OnSelect; -1 empties the text (no OnSelect);
    // anything else is ignored.
    void SetItemIndex(int Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { FItemHeight = Value; }
    // Used at the next opening.
    TItemLayout Layout() const { return FLayout; }
    void SetLayout(TItemLayout Value) { FLayout = Value; }
    TItemAppearance& ItemAppearance() { return *FItemAppearance; }
    void SetItemAppearance(const TItemAppearance& Value) { FItemAppearance->Assign(&Value); }
    TFont& CaptionFont() { return *FCaptionFont; }
    void SetCaptionFont(const TFont& Value) { FCaptionFont->Assign(Value); }
    TFont& NotesFont() { return *FNotesFont; }
    void SetNotesFont(const TFont& Value) { FNotesFont->Assign(Value); }
    // The list in the pop-up.
    TExCustomItemSelector* ItemSelector() const { return FItemSelector; }
    // Clears the list keys' type-ahead buffer 500 ms after its first key.
    TTimer& KeyTimer() { return FTypeAhead.Timer(); }

    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();

    // Shows the text without completing it.
    void SetText(const std::string& Value) override;

    TNotifyEvent OnSelect;
    // Draws each list row over its hot or selected face in place of the
    // image, caption and notes.
    TOnDrawSelectedItem OnDrawSelectedImage;

    // The drop-down base's operations.
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void DoShowDropDown() override;
    void AdaptDropDownSize() override;
    void DoHideDropDown(bool Cancelled) override;
    void DropDownSizing() override;
    void HandleMouseWheelDown() override;
    void HandleMouseWheelUp() override;
    void FormKeyPress(char32_t& Key) override;
    void SetComponentStyle(TNUVStyle AStyle) override;
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;
    void KeyDown(int& Key, TShiftState Shift) override;

protected:
    void KeyUp(int& Key, TShiftState Shift) override;
    void Change() override;
    bool DoKeyDown(int& Key, TShiftState Shift) override;

private:
    void Step(TPickerStep Step);
    void PrepareSelector();
    void SelectorItemSelected();
    void DetailItemSize(TSize& ASize);
    void DrawDetailItem(TCanvas& Canvas, TRect R, int Index);
    // The selector's item Index selected by a key or the wheel (the pop-up
    // stays open), brought into view.
    void SelectInList(int Index);
    void WheelStep(int Step);
    void ListKey(int Key, TShiftState Shift);
    // The value selected as a whole.
    void SelectValue();

    TExCustomItemSelector* FItemSelector = nullptr;
    TItemLayout FLayout = ilCaptionRight;
    std::unique_ptr<TDetailItems> FItems;
    int FItemIndex = -1;
    std::unique_ptr<TItemAppearance> FItemAppearance;
    bool FInternalCall = false;
    TSelectorTypeAhead FTypeAhead;
    int FOldItemIndex = -1;
    // The text when the pop-up opened, shown again when it is cancelled
    // while no item was selected.
    std::string FOpeningText;
    int FItemHeight = 22;
    std::unique_ptr<TFont> FCaptionFont;
    std::unique_ptr<TFont> FNotesFont;
    bool FWorkMode = true;
    bool FItemChange = false;
    int FItemIdx = 0;
    int FItemSel = 0;
    // A text written by the picker or its user is not completed.
    bool FWritingText = false;
    // The key the open list looked up: its character types nothing.
    bool FLookupKey = false;
};

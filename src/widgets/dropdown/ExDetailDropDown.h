#pragma once
// The detail list picker: a drop-down edit whose pop-up lists items in one
// column, each row an image, a caption in CaptionFont and, below it,
// mini-HTML notes in NotesFont. Typing completes the text to the first
// caption that begins with the typed part (case-insensitive; the typed
// letters keep their case), Enter accepts an exact caption, and the arrow,
// page and wheel keys move through the list. While the list is open,
// letter and digit keys look an item up by the captions' beginnings,
// collecting the keys pressed within 500 ms.

#include "widgets/dropdown/PickerItems.h"
#include "widgets/dropdown/SelectorDropDown.h"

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

class TExDetailDropDown : public TExSelectorDropDown {
public:
    explicit TExDetailDropDown(TWinControl* parent);
    ~TExDetailDropDown() override;
    const char* ClassName() const override { return "TExDetailDropDown"; }

    TDetailItems& Items() { return *FItems; }
    const TDetailItems& Items() const { return *FItems; }
    void SetItems(const TDetailItems& Value) { FItems->Assign(&Value); }
    // A new index 0..Count-1 shows that item's caption, selects the whole
    // value, repaints and fires OnSelect; -1 empties the text (no OnSelect);
    // anything else is ignored.
    void SetItemIndex(int Value) override;
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { FItemHeight = Value; }
    TFont& CaptionFont() { return *FCaptionFont; }
    void SetCaptionFont(const TFont& Value) { FCaptionFont->Assign(Value); }
    TFont& NotesFont() { return *FNotesFont; }
    void SetNotesFont(const TFont& Value) { FNotesFont->Assign(Value); }

    // Shows the text without completing it.
    void SetText(const std::string& Value) override;

    // Draws each list row over its hot or selected face in place of the
    // image, caption and notes.
    TOnDrawSelectedItem OnDrawSelectedImage;

    // The drop-down base's operations.
    void BeforeDropDown() override;
    void DoShowDropDown() override;
    void AdaptDropDownSize() override;
    void DropDownSizing() override;
    void HandleMouseWheelDown() override;
    void HandleMouseWheelUp() override;
    void FormKeyPress(char32_t& Key) override;
    void KeyDown(int& Key, TShiftState Shift) override;

protected:
    void KeyUp(int& Key, TShiftState Shift) override;
    void Change() override;
    bool DoKeyDown(int& Key, TShiftState Shift) override;
    const TPickerItemCollection& PickerItems() const override { return *FItems; }
    void SelectorMade(TExCustomItemSelector& Selector) override;
    void SelectorItemSelected() override;
    // The item selected at the opening is selected again; when there was
    // none, the text typed before the opening comes back.
    void RestoreOpeningSelection() override;

private:
    void DetailItemSize(TSize& ASize);
    void DrawDetailItem(TCanvas& Canvas, TRect R, int Index);
    void WheelStep(int Step);
    void ListKey(int Key, TShiftState Shift);
    // The value selected as a whole.
    void SelectValue();

    std::unique_ptr<TDetailItems> FItems;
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

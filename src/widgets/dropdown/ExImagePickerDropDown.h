#pragma once
// The image picker: a drop-down whose value is an image. The pop-up shows
// the items in an item selector of one or more columns; the edit shows the
// selected item's picture (or its image of the image list) centred in
// place of text. Items come from the image list, from the picture files of
// a folder or from code.

#include "widgets/dropdown/PickerItems.h"
#include "widgets/dropdown/SelectorDropDown.h"

#include "platform/services/ClassBase.h"
#include "platform/Graphics.h"

#include <functional>
#include <memory>
#include <string>

class TImageItem : public TPickerItem {
public:
    explicit TImageItem(TCollection* ACollection) : TPickerItem(ACollection) {}
    std::string ClassName() const override { return "TImageItem"; }
    // From a TImageItem: Caption and ImageIndex through their setters, the
    // picture, Enabled and Hint. Captions are mini-HTML.
    void Assign(const TPersistent* Source) override;

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }

private:
    std::string FHint;
};

class TImageItems : public TPickerItemCollection {
public:
    explicit TImageItems(TPersistent* AOwner);
    std::string ClassName() const override { return "TImageItems"; }
    TPersistent* GetOwner() const { return FMyOwner; }
    TImageItem* Add() { return static_cast<TImageItem*>(TCollection::Add()); }
    TImageItem* Insert(int Index) { return static_cast<TImageItem*>(TCollection::Insert(Index)); }
    // Checked (EListError outside 0..Count-1); SetItems assigns Value.
    TImageItem* Items(int Index) const { return static_cast<TImageItem*>(TCollection::Items(Index)); }
    void SetItems(int Index, const TImageItem* Value) { Items(Index)->Assign(Value); }
    // Fired by an item's Caption or ImageIndex change (not by adding,
    // deleting or clearing); hides the collection's own event.
    std::function<void(TImageItems* Sender)> OnChange;
    void ItemChanged() override
    {
        if (OnChange) OnChange(this);
    }

private:
    TPersistent* FMyOwner;
};

class TExImagePickerDropDown : public TExSelectorDropDown {
public:
    explicit TExImagePickerDropDown(TWinControl* parent);
    const char* ClassName() const override { return "TExImagePickerDropDown"; }

    TImageItems& Items() { return *FItems; }
    const TImageItems& Items() const { return *FItems; }
    void SetItems(const TImageItems& Value) { FItems->Assign(&Value); }
    // A new index -1..Count-1 is selected, the edit repaints and OnChange,
    // then OnSelect fire; the text stays. Anything else is ignored.
    void SetItemIndex(int Value) override;
    // Used at the next opening.
    int Columns() const { return FColumns; }
    void SetColumns(int Value) { FColumns = Value; }

    // The selected item's ImageIndex, -1 when none is selected.
    int GetImageIndex() const;
    // Selects the first item with that ImageIndex, none when there is none.
    void SetImageIndex(int Value);
    // One item per image of Images (ImageIndex 0, 1, ...), after the
    // items there are; nothing without Images.
    void AddImagesFromImageList();
    // AFolder: a folder followed by a file-name mask ("*" and "?", letters
    // compared without case). One item per matching file of the folder, in
    // name order, with the file's picture (BMP, GIF, JPEG, PNG, ICO) and,
    // with SetImageCaption, its name as caption; a file that cannot be
    // read as a picture gives an item without picture and caption. A
    // missing folder adds nothing.
    void AddImagesFromFolder(const std::string& AFolder, bool SetImageCaption);

    // Draws the edit's value in place of the selected item's image.
    TOnDrawSelectedItem OnDrawSelectedImage;
    // Draws the pop-up's items (Sender: the picker).
    TDrawItemEvent OnDrawItem;

    // The drop-down base's operations.
    void BeforeDropDown() override;
    void AdaptDropDownSize() override;
    void HandleMouseWheelDown() override;
    void HandleMouseWheelUp() override;
    void DrawFocusedValue(TCanvas& Canvas) override;

protected:
    bool DoKeyDown(int& Key, TShiftState Shift) override;
    const TPickerItemCollection& PickerItems() const override { return *FItems; }
    int ListColumns() const override { return FColumns; }
    // The items' hints go with them.
    void SelectorFilled(TExCustomItemSelector& Selector) override;
    void SelectorItemSelected() override;

private:
    void DrawSelectedImage(TCanvas& Canvas);
    void ListKey(int Key, TShiftState Shift);

    int FColumns = 1;
    std::unique_ptr<TImageItems> FItems;
};

// Whether a file name matches a mask of "*" (any characters) and "?" (one
// character), ASCII letters compared without case; "*.*" matches every name.
bool MatchesFileMask(const std::string& Name, const std::string& Mask);

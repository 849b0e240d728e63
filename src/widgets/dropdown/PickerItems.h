#pragma once
// What the items of the detail list and image pickers share: a caption, an
// image index, a picture and the enabled flag. A change of Caption or
// ImageIndex is reported by the item's collection; adding, deleting and
// clearing items are not.

#include "widgets/dropdown/ItemAppearance.h"
#include "widgets/dropdown/ItemSelector.h"

#include "platform/services/ClassBase.h"
#include "platform/Graphics.h"

#include <string>

class TPickerItem : public TCollectionItem {
public:
    explicit TPickerItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool Enabled() const { return FEnabled; }
    const TBitmap& Image() const { return FImage; }
    void SetImage(const TBitmap& Value) { FImage.Assign(&Value); }

protected:
    // Caption and ImageIndex through their setters, the picture and Enabled.
    void AssignShared(const TPickerItem& Source);

private:
    std::string FCaption;
    int FImageIndex = -1;
    bool FEnabled = true;
    TBitmap FImage;
    TRect FRect{0, 0, 0, 0};
};

// The collection of picker items: fires its own change report when an
// item's Caption or ImageIndex changes.
class TPickerItemCollection : public TCollection {
public:
    using TCollection::TCollection;
    virtual void ItemChanged() = 0;
};

// The index a step to the first, last, next or previous item selects
// (-1: none to select); Index -1 is no selection.
enum class TPickerStep { First, Last, Next, Previous };
int PickerStepIndex(int Index, int Count, TPickerStep Step);

// The list's index a page up (Up) or down from its selection selects:
// -1 when the list shows no whole item.
int PickerPageIndex(const TExCustomItemSelector& Selector, bool Up);

// Sets the list up for an opening with its OnItemSelect detached: columns,
// image list, layout, colour and a copy of the appearance, no items.
void ResetSelector(TExCustomItemSelector& Selector, int Columns, TCustomImageList* Images, TItemLayout Layout,
                   TColor Color, const TItemAppearance& Appearance);

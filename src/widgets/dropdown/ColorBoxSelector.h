#pragma once
// The colour box selector: colour boxes in rows and columns with a hot box
// under the mouse, a selected box and keyboard moves. Boxes stand alone
// (each with its full border) or form vertical strips whose boxes share
// their borders. The colour picker shows it in its pop-up filled with the
// discrete palette, ten base colours and five shades of each.

#include "platform/services/ClassBase.h"
#include "widgets/dropdown/ColorPanels.h"
#include "widgets/dropdown/DropDownAppearance.h"

#include <cstdint>
#include <memory>

enum TItemPos : std::uint8_t { ipStandAlone, ipTop, ipMiddle, ipBottom };

class TColorBoxItems;

class TColorBoxItem : public TCollectionItem {
public:
    explicit TColorBoxItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
    std::string ClassName() const override { return "TColorBoxItem"; }
    // From a TColorBoxItem: Color through its setter and Enabled.
    void Assign(const TPersistent* Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TItemPos ColorBoxPos() const { return FColorBoxPos; }
    void SetColorBoxPos(TItemPos Value) { FColorBoxPos = Value; }
    // A disabled box never becomes hot or selected.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    // Set by the layout; empty (0, 0, 0, 0) before.
    const TRect& BoxRect() const { return FRect; }
    void SetBoxRect(const TRect& Value) { FRect = Value; }

private:
    TColor FColor = clNone;
    TItemPos FColorBoxPos = ipStandAlone;
    bool FEnabled = true;
    TRect FRect{0, 0, 0, 0};
};

class TColorBoxItems : public TCollection {
public:
    explicit TColorBoxItems(TPersistent* AOwner);
    std::string ClassName() const override { return "TColorBoxItems"; }
    TPersistent* GetOwner() const { return FOwner; }
    TColorBoxItem* Add() { return static_cast<TColorBoxItem*>(TCollection::Add()); }
    TColorBoxItem* Insert(int Index) { return static_cast<TColorBoxItem*>(TCollection::Insert(Index)); }
    // Checked (EListError outside 0..Count-1); SetItem assigns Value.
    TColorBoxItem* GetItem(int Index) const { return static_cast<TColorBoxItem*>(TCollection::Items(Index)); }
    void SetItem(int Index, const TColorBoxItem* Value) { GetItem(Index)->Assign(Value); }

private:
    TPersistent* FOwner;
};

class TColorBoxAppearance : public TPersistent {
public:
    std::string ClassName() const override { return "TColorBoxAppearance"; }
    // From a TColorBoxAppearance: the five colours.
    void Assign(const TPersistent* Source) override;

    TColor BorderColor = 0xC5C5C5;
    TColor OuterBorderColorHot = 0x3694F2;
    TColor InnerBorderColorHot = 0x94E2FF;
    TColor OuterBorderColorSelected = 0x0000FF;
    TColor InnerBorderColorSelected = 0x94E2FF;
};

class TCustomColorSelector : public TExCustomColorSelectorPanel {
public:
    explicit TCustomColorSelector(TWinControl* AOwner);
    ~TCustomColorSelector() override;
    const char* ClassName() const override { return "TCustomColorSelector"; }

    TColorBoxItems& Items() { return *FItems; }
    const TColorBoxItems& Items() const { return *FItems; }
    void SetItems(const TColorBoxItems& Value) { FItems->Assign(&Value); }
    TColorBoxAppearance& ColorBoxAppearance() { return *FAppearance; }
    void SetColorBoxAppearance(const TColorBoxAppearance& Value) { FAppearance->Assign(&Value); }

    int ItemIndex() const { return FItemIndex; }
    // Nothing for an existing disabled box or an index at or past the last
    // box. The old selection (when another) is cleared and repainted; for
    // Index >= 0 SelectedColor becomes the box's colour, the box is drawn
    // and OnItemSelect fires.
    void SetItemIndex(int Index);
    int ItemHot() const { return FItemHot; }
    // Nothing for the hot box or an existing disabled box.
    void SetItemHot(int Index);
    TColor SelectedColor() const { return FSelectedColor; }
    // The first box of that colour is selected, or none.
    void SetSelectedColor(TColor Value);

    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    int ColumnGap() const { return FColumnGap; }
    void SetColumnGap(int Value);
    int ColorBoxWidth() const { return FColorBoxWidth; }
    void SetColorBoxWidth(int Value);
    int ColorBoxHeight() const { return FColorBoxHeight; }
    void SetColorBoxHeight(int Value);
    int OffSetX() const { return FOffSetX; }
    int OffSetY() const { return FOffSetY; }
    TSelectionColorStyle ItemColorStyle() const { return FItemColorStyle; }
    // The Office 2007, Vista and Windows 7 styles write their border
    // colours into the appearance; scCustom writes none.
    void SetItemColorStyle(TSelectionColorStyle Value);

    // Clears the boxes and adds the 60 of the discrete palette.
    void FillDiscretePalette();

    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void HotNext();
    void HotPrevious();
    // The picker's keys (Page Up, Page Down, Home, End and the arrows),
    // with the pop-up open or closed.
    void HandleKey(int Key, bool EditorEnabled, bool DroppedDown);
    // The first box containing the point (right and bottom exclusive), -1.
    int ItemAtPos(int X, int Y) const;

    TNotifyEvent OnItemSelect;

    // The virtual operations, in slot order.
    virtual void DrawItem(int Index, TCanvas* Canvas);
    virtual void GetContentRect(TRect& R) const;
    virtual void GetItemSize(TSize& ASize) const;
    virtual void UpdateLayout();
    virtual void InvalidateItem(int Index);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DoMouseLeave() override;

private:
    bool ValidIndex(int Index) const { return Index >= 0 && Index < FItems->Count(); }
    bool IsDisabledItem(int Index) const { return ValidIndex(Index) && !FItems->GetItem(Index)->Enabled(); }

    std::unique_ptr<TColorBoxItems> FItems;
    std::unique_ptr<TColorBoxAppearance> FAppearance;
    int FItemIndex = -1;
    int FItemHot = -1;
    TColor FSelectedColor = clNone;
    int FColumns = 10;
    int FColumnGap = 4;
    int FColorBoxWidth = 12;
    int FColorBoxHeight = 12;
    int FOffSetX = 4;
    int FOffSetY = 4;
    TSelectionColorStyle FItemColorStyle = scCustom;
};

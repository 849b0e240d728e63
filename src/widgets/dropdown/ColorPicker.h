#pragma once
// TExColorPickerDropDown: a drop-down edit for choosing a colour. The edit
// shows a swatch of the chosen colour and, beside it, the colour's name or
// value; the pop-up shows one of four selectors: a list of named colours
// (csList, the item selector in colour mode), a palette of colour boxes
// (csDiscrete), the hexagonal colour cube (csColorCube) or the spectrum
// (csSpectrum). The grid's colour cell editor derives from it.

#include "widgets/dropdown/ColorBoxSelector.h"
#include "widgets/dropdown/ColorPanels.h"
#include "widgets/dropdown/ExDropDown.h"
#include "widgets/dropdown/ItemSelector.h"
#include "widgets/dropdown/SelectorTypeAhead.h"

#include <cstdint>
#include <memory>
#include <string>

class TExColorPickerDropDown;

enum TColorSelectionStyle : std::uint8_t { csList, csDiscrete, csColorCube, csSpectrum };
enum TColorValueText : std::uint8_t { cvtNone, cvtHex, cvtWebName, cvtRGB, cvtHTML };

class TColorItem : public TCollectionItem {
public:
    explicit TColorItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
    std::string ClassName() const override { return "TColorItem"; }
    // From a TColorItem: Caption and Color through their setters, Enabled
    // and Hint.
    void Assign(const TPersistent* Source) override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }

private:
    std::string FCaption;
    TColor FColor = clNone;
    std::string FHint;
    bool FEnabled = true;
};

class TColorItems : public TCollection {
public:
    explicit TColorItems(TExColorPickerDropDown* AOwner);
    std::string ClassName() const override { return "TColorItems"; }
    TExColorPickerDropDown* GetOwner() const { return FOwner; }
    TColorItem* Add() { return static_cast<TColorItem*>(TCollection::Add()); }
    TColorItem* Insert(int Index) { return static_cast<TColorItem*>(TCollection::Insert(Index)); }
    // Checked (EListError outside 0..Count-1); SetItem assigns Value.
    TColorItem* GetItem(int Index) const { return static_cast<TColorItem*>(TCollection::Items(Index)); }
    void SetItem(int Index, const TColorItem* Value) { GetItem(Index)->Assign(Value); }

private:
    TExColorPickerDropDown* FOwner;
};

class TExColorPickerDropDown : public TExCustomDropDown {
public:
    explicit TExColorPickerDropDown(TWinControl* parent);
    ~TExColorPickerDropDown() override;
    const char* ClassName() const override { return "TExColorPickerDropDown"; }

    // Appends the 16 standard colours, "Black" to "White".
    void AddDefaultColors();

    TColorSelectionStyle ColorSelectionStyle() const { return FColorSelectionStyle; }
    void SetColorSelectionStyle(TColorSelectionStyle Value);
    TColorItems& Colors() { return *FColors; }
    const TColorItems& Colors() const { return *FColors; }
    void SetColors(const TColorItems& Value) { FColors->Assign(&Value); }
    // The selected named colour, -1 none. Nothing for an index at or past
    // the last colour; a negative index keeps SelectedColor. Every change
    // repaints and fires OnSelect.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    TColor SelectedColor() const { return FSelectedColor; }
    // The first named colour of that colour becomes ItemIndex, else -1.
    void SetSelectedColor(TColor Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value) { FColumns = Value; }
    TItemLayout Layout() const { return FLayout; }
    void SetLayout(TItemLayout Value) { FLayout = Value; }
    int ColorBoxWidth() const { return FColorBoxWidth; }
    void SetColorBoxWidth(int Value) { FColorBoxWidth = Value; }
    int ColorBoxHeight() const { return FColorBoxHeight; }
    void SetColorBoxHeight(int Value) { FColorBoxHeight = Value; }
    TItemAppearance& ItemAppearance() { return *FItemAppearance; }
    void SetItemAppearance(const TItemAppearance& Value) { FItemAppearance->Assign(&Value); }
    TColorValueText ColorValueText() const { return FColorValueText; }
    void SetColorValueText(TColorValueText Value) { FColorValueText = Value; }
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);

    // The text the edit shows: the caption of the selected named colour in
    // the list style, else the colour in the ColorValueText form.
    virtual std::string SelectedColorDisplayText() const;

    // The selectors, once made (null before).
    TExCustomItemSelector* ListSelector() const { return FList; }
    TCustomColorSelector* BoxSelector() const { return FBoxes; }
    TExColorCubePanel* CubePanel() const { return FCube; }
    TExColorSpectrumPanel* SpectrumPanel() const { return FSpectrum; }

    TNotifyEvent OnSelect;
    TOnDrawSelectedItem OnDrawSelectedColor;
    TDrawItemEvent OnDrawColor;

    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void AdaptDropDownSize() override;
    void UpdateDropDownControl() override;
    void DoHideDropDown(bool Cancelled) override;
    void DropDownFormDestroyed() override;
    void HandleMouseWheelDown() override;
    void HandleMouseWheelUp() override;
    void DrawFocusedValue(TCanvas& Canvas) override;
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;
    void SetComponentStyle(TNUVStyle AStyle) override;

protected:
    bool DoKeyDown(int& Key, TShiftState Shift) override;

private:
    // Makes the selector of the style once (owner the picker, parent the
    // pop-up) and hides the others; the list selector for csList.
    TControl* PrepareStyleControl(TColorSelectionStyle Style);
    // The list's items rebuilt from Colors and its settings taken over.
    void ConfigureList();
    void SizePanelPopup();
    void DrawEditArea(TCanvas& Canvas);
    void ListKeys(int Key, TShiftState Shift, bool Open, bool PickedByEnter);
    // Runs a selection change that keeps the pop-up open.
    template <class F> void Internally(F&& Change);
    void ListSelected();
    void BoxSelected();
    void PanelSelected(TColor Color);
    void Wheel(bool Down);

    std::unique_ptr<TColorItems> FColors;
    std::unique_ptr<TItemAppearance> FItemAppearance;
    TColorSelectionStyle FColorSelectionStyle = csList;
    int FItemIndex = -1;
    TColor FSelectedColor = clNone;
    int FColumns = 1;
    TItemLayout FLayout = ilCaptionRight;
    int FColorBoxWidth = 14;
    int FColorBoxHeight = 14;
    TColorValueText FColorValueText = cvtNone;
    bool FShowText = true;
    TExCustomItemSelector* FList = nullptr;
    TCustomColorSelector* FBoxes = nullptr;
    TExColorCubePanel* FCube = nullptr;
    TExColorSpectrumPanel* FSpectrum = nullptr;
    TSelectorTypeAhead FTypeAhead;
    int FOldItemIndex = -1;
    TColor FOldSelectedColor = clNone;
    bool FInternalChange = false;
};

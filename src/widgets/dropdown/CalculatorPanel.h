#pragma once
// The calculator's key pad: a panel of keys (TButtonItem), each with a
// caption, an optional picture, the numeric tag that tells the calculator
// what the key does, and a flag that marks operator and function keys for
// the second text colour. In calculator mode it makes the 28 standard keys
// and lays them out in a grid that follows the panel's size; it tracks the
// key under the pointer and the pressed key and reports a completed click
// with the key's index.

#include "widgets/dropdown/DropDownAppearance.h"
#include "widgets/dropdown/ItemSelector.h"

#include "platform/services/ClassBase.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/RemovalWatch.h"

#include <functional>
#include <memory>
#include <string>

class TCustomImageList;
class TExCustomDropDown;

class TButtonItem : public TCollectionItem {
public:
    explicit TButtonItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
    std::string ClassName() const override { return "TButtonItem"; }
    // From a TButtonItem: Caption, CaptionColor, Tag, ImageIndex, the
    // picture, Enabled and Name (not Special, not the rectangle).
    void Assign(const TPersistent* Source) override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    // A disabled key is neither hot nor pressed.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    const TBitmap& Image() const { return FImage; }
    void SetImage(const TBitmap& Value) { FImage.Assign(&Value); }
    // The calculator's key code.
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }
    // Kept, not used for drawing.
    TColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(TColor Value) { FCaptionColor = Value; }
    // Operator or function key: its caption is drawn in SpecialTextColor.
    bool Special() const { return FSpecial; }
    void SetSpecial(bool Value) { FSpecial = Value; }
    // (Left, Top, Left + Width, Top + Height), set by the layout.
    TRect KeyRect() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
    void SetKeyRect(int Left, int Top, int Width, int Height);

private:
    std::string FCaption;
    int FImageIndex = -1;
    bool FEnabled = true;
    TBitmap FImage;
    int FTag = 0;
    int FHeight = 0, FLeft = 0, FWidth = 0, FTop = 0;
    std::string FName;
    TColor FCaptionColor = clWhite;
    bool FSpecial = false;
};

class TButtonItems : public TCollection {
public:
    explicit TButtonItems(TPersistent* AOwner);
    std::string ClassName() const override { return "TButtonItems"; }
    TPersistent* GetOwner() const { return FMyOwner; }
    TButtonItem* Add() { return static_cast<TButtonItem*>(TCollection::Add()); }
    TButtonItem* Insert(int Index) { return static_cast<TButtonItem*>(TCollection::Insert(Index)); }
    // Checked (EListError outside 0..Count-1).
    TButtonItem* Items(int Index) const { return static_cast<TButtonItem*>(TCollection::Items(Index)); }

private:
    TPersistent* FMyOwner;
};

// The key colours and fonts. Only Font, TextColor and SpecialTextColor
// change how keys are drawn; the colours are kept, copied and set by the
// calculator's style mapping. Every colour setter (not ShineColor and the
// glow colours) stores a different value and fires OnChange.
class TButtonAppearance : public TPersistent {
public:
    TButtonAppearance();
    std::string ClassName() const override { return "TButtonAppearance"; }
    void Assign(const TPersistent* Source) override;

#define ZEL_KEY_COLOUR(Name)                                                                                        \
    TColor Name() const { return F##Name; }                                                                        \
    void Set##Name(TColor Value) { Set(F##Name, Value); }
    ZEL_KEY_COLOUR(BorderColor)
    ZEL_KEY_COLOUR(BorderColorHot)
    ZEL_KEY_COLOUR(BorderColorDown)
    ZEL_KEY_COLOUR(BorderColorChecked)
    ZEL_KEY_COLOUR(Color)
    ZEL_KEY_COLOUR(ColorTo)
    ZEL_KEY_COLOUR(ColorDown)
    ZEL_KEY_COLOUR(ColorDownTo)
    ZEL_KEY_COLOUR(ColorHot)
    ZEL_KEY_COLOUR(ColorHotTo)
    ZEL_KEY_COLOUR(ColorChecked)
    ZEL_KEY_COLOUR(ColorCheckedTo)
    ZEL_KEY_COLOUR(ColorDisabled)
    ZEL_KEY_COLOUR(ColorDisabledTo)
    ZEL_KEY_COLOUR(TextColor)
    ZEL_KEY_COLOUR(SpecialTextColor)
#undef ZEL_KEY_COLOUR
    TColor ShineColor() const { return FShineColor; }
    void SetShineColor(TColor Value) { FShineColor = Value; }
    TColor GlowColorHot() const { return FGlowColorHot; }
    void SetGlowColorHot(TColor Value) { FGlowColorHot = Value; }
    TColor GlowColorDown() const { return FGlowColorDown; }
    void SetGlowColorDown(TColor Value) { FGlowColorDown = Value; }
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }

    TAppearanceNotifyEvent OnChange;

private:
    void Set(TColor& Field, TColor Value);
    TColor FBorderColor = clBlack;
    TColor FBorderColorHot = clBlack;
    TColor FBorderColorDown = clBlack;
    TColor FBorderColorChecked = 0xFF0000;
    TColor FColor = 0x9A915F;
    TColor FColorTo = 0xB0A170;
    TColor FColorDown = 0x4B2F08;
    TColor FColorDownTo = 0xADB514;
    TColor FColorHot = 0x9F6F1C;
    TColor FColorHotTo = 0xD5C244;
    TColor FColorCheckedTo = 0xF9BDA0;
    TColor FColorDisabled = 0xF2F2F2;
    TColor FColorDisabledTo = 0xF2F2F2;
    TColor FColorChecked = 0xF5D8CA;
    TFont FFont;
    TColor FShineColor = clWhite;
    TColor FGlowColorHot = 0xD5C244;
    TColor FGlowColorDown = 0xD5C244;
    TColor FTextColor = clBlack;
    TColor FSpecialTextColor = 0x000080;
};

enum TButtonPanelType : std::uint8_t { plCalculator, plCustom };
using TCalculatorButtonClickEvent = std::function<void(TControl* Sender, int Index)>;

class TCustomButtonPanel : public TCustomControl {
public:
    explicit TCustomButtonPanel(TWinControl* parent);
    ~TCustomButtonPanel() override;
    const char* ClassName() const override { return "TCustomButtonPanel"; }

    TButtonItems& Buttons() { return *FButtons; }
    const TButtonItems& Buttons() const { return *FButtons; }
    void SetButtons(const TButtonItems& Value) { FButtons->Assign(&Value); }
    TItemLayout ButtonLayout() const { return FButtonLayout; }
    void SetButtonLayout(TItemLayout Value) { FButtonLayout = Value; }
    TSelectionColorStyle ItemColorStyle() const { return FItemColorStyle; }
    void SetItemColorStyle(TSelectionColorStyle Value) { FItemColorStyle = Value; }
    // Not owned; a change lays the keys out again. A list destroyed
    // elsewhere is let go.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // Not owned; an edit destroyed elsewhere is let go.
    TControl* Edit() const { return FEdit; }
    void SetEdit(TControl* Value);
    TButtonPanelType ButtonPanelType() const { return FButtonPanelType; }
    void SetButtonPanelType(TButtonPanelType Value);
    TButtonAppearance& ButtonAppearance() { return *FButtonAppearance; }
    void SetButtonAppearance(const TButtonAppearance& Value) { FButtonAppearance->Assign(&Value); }
    // The drop-down the panel belongs to: it then draws no frame, and
    // changes of its keys and appearance do not repaint it.
    TExCustomDropDown* ExDropDown() const { return FExDropDown; }
    void SetExDropDown(TExCustomDropDown* Value) { FExDropDown = Value; }
    // The key under the pointer and the pressed key (-1: none).
    int HotKey() const { return FButtonHot; }
    int DownKey() const { return FButtonDown; }

    TCalculatorButtonClickEvent OnButtonClick;

    // Draws key Index (nothing for an index outside Buttons or a key
    // without rectangle).
    virtual void DrawKey(int Index, TCanvas& Canvas);
    // The client rectangle inset by the key grid's margins.
    virtual void GetContentRect(TRect& R) const;
    // The size that holds the largest content and caption of all keys.
    virtual void GetKeySize(TSize& ASize);
    virtual void ClearKeys();
    virtual void ResetKeys();
    // In calculator mode, on a panel without keys: the 28 standard keys.
    virtual void CreateDefaultKeys();
    virtual void LayoutKeys();
    virtual void InvalidateKey(int Index);
    virtual void KeyClick(int Index);
    // After the panel was read from a stored form: the standard keys when
    // it belongs to no drop-down.
    void Loaded();

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DoMouseLeave() override;
    void Resized() override;

private:
    int KeyAt(int X, int Y) const;
    // Repaints a panel that belongs to no drop-down.
    void Changed();

    std::unique_ptr<TButtonItems> FButtons;
    TItemLayout FButtonLayout = ilCaptionRight;
    TSelectionColorStyle FItemColorStyle = scCustom;
    int FButtonHot = -1;
    int FOffSetX = 8, FOffSetY = 8;
    int FButtonOffSetX = 4, FButtonOffSetY = 4;
    TCustomImageList* FImages = nullptr;
    int FCaptionGap = 0;
    TControl* FEdit = nullptr;
    TButtonPanelType FButtonPanelType = plCalculator;
    std::unique_ptr<TButtonAppearance> FButtonAppearance;
    int FButtonDown = -1;
    TExCustomDropDown* FExDropDown = nullptr;
    std::unique_ptr<TRemovalWatch> FWatch;  // the image list and the edit
    TComponent* FEditNotice = nullptr;       // the edit's removal notice
};

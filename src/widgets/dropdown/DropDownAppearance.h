#pragma once
// Look of the header strip above and the footer strip below a drop-down
// pop-up: colours, border, caption, image, font and a row of push buttons
// (the footer also a size grip). Every drop-down edit owns one of each, and
// so does the grid's control look, which hands them to its in-place
// drop-down editors.

#include "platform/services/ClassBase.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

enum TGradientDirection : std::uint8_t { gdHorizontal, gdVertical };
enum TButtonAlignment : std::uint8_t { baLeft, baRight };
// Colour styles of selected items in the list pickers.
enum TSelectionColorStyle : std::uint8_t { scCustom, scOffice2007, scWindowsVista, scWindows7 };

using TAppearanceNotifyEvent = std::function<void(TObject* Sender)>;

// One push button of a strip. Caption, Enabled and Width notify the
// collection when they change; Height (0 = automatic) is only stored.
class TStripButton : public TCollectionItem {
public:
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value);

protected:
    explicit TStripButton(TCollection* ACollection) : TCollectionItem(ACollection) {}
    // Caption, ImageIndex, Enabled, Width and Height of Source, without
    // notifying.
    void AssignStripButton(const TStripButton& Source);

private:
    void NotifyCollection();
    std::string FCaption;
    int FImageIndex = -1;
    bool FEnabled = true;
    int FHeight = 0;
    int FWidth = 0;
};

// One push button of the header strip.
class THeaderButton : public TStripButton {
public:
    explicit THeaderButton(TCollection* ACollection) : TStripButton(ACollection) {}
    std::string ClassName() const override { return "THeaderButton"; }
    // From a THeaderButton: Caption, ImageIndex, Enabled, Width and Height;
    // anything else as the base does.
    void Assign(const TPersistent* Source) override;
};

// One push button of the footer strip; a ModalResult closes the pop-up.
class TFooterButton : public TStripButton {
public:
    explicit TFooterButton(TCollection* ACollection) : TStripButton(ACollection) {}
    std::string ClassName() const override { return "TFooterButton"; }
    // From a TFooterButton: as a header button's, and ModalResult.
    void Assign(const TPersistent* Source) override;

    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }

private:
    int FModalResult = 0;
};

// The buttons of a strip.
class TStripButtons : public TCollection {
public:
    TPersistent* Owner() const { return FMyOwner; }
    // Fired by a button's Caption, Enabled or Width change.
    TAppearanceNotifyEvent OnButtonChange;

protected:
    TStripButtons(TItemFactory Factory, TPersistent* AOwner) : TCollection(std::move(Factory)), FMyOwner(AOwner) {}

private:
    TPersistent* FMyOwner;
};

// The buttons of a strip, all of class TButton.
template <class TButton>
class TStripButtonList : public TStripButtons {
public:
    explicit TStripButtonList(TPersistent* AOwner)
        : TStripButtons([](TCollection* c) { return new TButton(c); }, AOwner)
    {
    }
    TButton* Add() { return static_cast<TButton*>(TCollection::Add()); }
    TButton* Insert(int Index) { return static_cast<TButton*>(TCollection::Insert(Index)); }
    // Checked (EListError outside 0..Count-1); SetItems assigns Value.
    TButton* Items(int Index) const { return static_cast<TButton*>(TCollection::Items(Index)); }
    void SetItems(int Index, const TButton* Value) { Items(Index)->Assign(Value); }
};

class THeaderButtons : public TStripButtonList<THeaderButton> {
public:
    using TStripButtonList::TStripButtonList;
    std::string ClassName() const override { return "THeaderButtons"; }
};

class TFooterButtons : public TStripButtonList<TFooterButton> {
public:
    using TStripButtonList::TStripButtonList;
    std::string ClassName() const override { return "TFooterButtons"; }
};

// What the header and the footer strip share. Only Visible notifies
// (OnChange, on a change); the other properties are plain values. A change
// of a button fires OnButtonsChanged.
template <class TButtonList>
class TStripAppearance : public TPersistent {
public:
    using TButtons = TButtonList;
    ~TStripAppearance() override;
    TPersistent* Owner() const { return FOwner; }
    // ColorTo, Color, BorderColor, Font and GradientDirection of a strip
    // look of the same kind (anything else changes nothing).
    void AssignColors(const TPersistent* Source);

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    TFont& Font() { return *FFont; }
    const TFont& Font() const { return *FFont; }
    void SetFont(const TFont& Value) { FFont->Assign(Value); }
    TButtons& Buttons() { return *FButtons; }
    const TButtons& Buttons() const { return *FButtons; }
    void SetButtons(const TButtons& Value) { FButtons->Assign(&Value); }

    int Height = 22;
    int BorderWidth = 1;
    int ImageIndex = -1;
    std::string Caption;
    TColor ColorTo = clWhite;
    TColor Color = 0xC0C0C0;
    TColor BorderColor = clBlack;
    TGradientDirection GradientDirection = gdVertical;
    TButtonAlignment ButtonAlignment = baRight;
    TAppearanceNotifyEvent OnChange;
    TAppearanceNotifyEvent OnButtonsChanged;

protected:
    explicit TStripAppearance(TPersistent* AOwner);
    // The shared values of Source: the plain ones, then Visible through its
    // setter, the alignment and a copy of the buttons.
    void AssignStrip(const TStripAppearance& Source);

private:
    TPersistent* FOwner;
    bool FVisible = true;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TButtons> FButtons;
};

extern template class TStripAppearance<THeaderButtons>;
extern template class TStripAppearance<TFooterButtons>;

// Header strip; its font is Tahoma.
class THeaderAppearance : public TStripAppearance<THeaderButtons> {
public:
    explicit THeaderAppearance(TPersistent* AOwner);
    std::string ClassName() const override { return "THeaderAppearance"; }
    // Only from a THeaderAppearance (anything else changes nothing).
    void Assign(const TPersistent* Source) override;
};

// Footer strip: as the header, with a size grip.
class TFooterAppearance : public TStripAppearance<TFooterButtons> {
public:
    explicit TFooterAppearance(TPersistent* AOwner) : TStripAppearance(AOwner) {}
    std::string ClassName() const override { return "TFooterAppearance"; }
    // Only from a TFooterAppearance (anything else changes nothing).
    void Assign(const TPersistent* Source) override;

    bool SizeGrip = true;
};

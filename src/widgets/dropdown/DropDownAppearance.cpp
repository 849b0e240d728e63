/*
 * Implements the strip buttons, the look both strips share, and the header and footer looks. A
 * button's Caption, Enabled or Width setter ignores an equal value and otherwise calls its
 * collection's OnButtonChange. The shared look's constructor routes that to its own
 * OnButtonsChanged, so one button edit reaches listeners of the header or footer look. Each look
 * copies through AssignStrip, which ignores a source of another kind or the look itself.
 */
#include "widgets/dropdown/DropDownAppearance.h"

// --- buttons ---------------------------------------------------------------------------

void TStripButton::NotifyCollection()
{
    // The cast gives null for a button outside a TStripButtons collection, and then nothing fires.
    if (auto* c = dynamic_cast<TStripButtons*>(Collection()); c && c->OnButtonChange) c->OnButtonChange(c);
}

void TStripButton::SetCaption(const std::string& Value)
{
    if (FCaption == Value) return;
    FCaption = Value;
    NotifyCollection();
}

void TStripButton::SetEnabled(bool Value)
{
    if (FEnabled == Value) return;
    FEnabled = Value;
    NotifyCollection();
}

void TStripButton::SetWidth(int Value)
{
    if (FWidth == Value) return;
    FWidth = Value;
    NotifyCollection();
}

// Fields are written directly rather than through the setters, so a copy fires no OnButtonChange.
void TStripButton::AssignStripButton(const TStripButton& Source)
{
    FCaption = Source.FCaption;
    FImageIndex = Source.FImageIndex;
    FEnabled = Source.FEnabled;
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
}

void THeaderButton::Assign(const TPersistent* Source)
{
    if (const auto* s = dynamic_cast<const THeaderButton*>(Source))
        AssignStripButton(*s);
    else
        TCollectionItem::Assign(Source);
}

void TFooterButton::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TFooterButton*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    AssignStripButton(*s);
    // ModalResult is the one field a footer button adds to the shared copy.
    FModalResult = s->FModalResult;
}

// --- the strip's shared look ---------------------------------------------------------------

template <class TButtonList>
TStripAppearance<TButtonList>::TStripAppearance(TPersistent* AOwner)
    : FOwner(AOwner), FFont(std::make_unique<TFont>()), FButtons(std::make_unique<TButtons>(AOwner))
{
    // The sender handed on is the look, not the button list.
    FButtons->OnButtonChange = [this](TObject*) {
        if (OnButtonsChanged) OnButtonsChanged(this);
    };
}

template <class TButtonList>
TStripAppearance<TButtonList>::~TStripAppearance() = default;

template <class TButtonList>
void TStripAppearance<TButtonList>::SetVisible(bool Value)
{
    if (FVisible == Value) return;
    FVisible = Value;
    if (OnChange) OnChange(this);
}

template <class TButtonList>
void TStripAppearance<TButtonList>::AssignColors(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TStripAppearance*>(Source);
    // With s equal to this the method returns at once, so a look's font is never assigned from
    // itself.
    if (!s || s == this) return;
    ColorTo = s->ColorTo;
    Color = s->Color;
    BorderColor = s->BorderColor;
    FFont->Assign(*s->FFont);
    GradientDirection = s->GradientDirection;
}

template <class TButtonList>
void TStripAppearance<TButtonList>::AssignStrip(const TStripAppearance& Source)
{
    AssignColors(&Source);
    Caption = Source.Caption;
    ImageIndex = Source.ImageIndex;
    BorderWidth = Source.BorderWidth;
    Height = Source.Height;
    // Visible goes through its setter, so OnChange fires only if the copy changes it.
    SetVisible(Source.FVisible);
    ButtonAlignment = Source.ButtonAlignment;
    FButtons->Assign(Source.FButtons.get());
}

// These definitions back the extern template declarations in the header.
template class TStripAppearance<THeaderButtons>;
template class TStripAppearance<TFooterButtons>;

// --- header ------------------------------------------------------------------------------

THeaderAppearance::THeaderAppearance(TPersistent* AOwner) : TStripAppearance(AOwner) { Font().SetName("Tahoma"); }

void THeaderAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const THeaderAppearance*>(Source);
    if (s && s != this) AssignStrip(*s);
}

// --- footer ------------------------------------------------------------------------------

void TFooterAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TFooterAppearance*>(Source);
    if (!s || s == this) return;
    // SizeGrip is set before AssignStrip, so it already holds the new value when SetVisible fires
    // OnChange.
    SizeGrip = s->SizeGrip;
    AssignStrip(*s);
}

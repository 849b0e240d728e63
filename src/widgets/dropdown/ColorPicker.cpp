// The colour picker: named colours, the selected colour and its texts, the
// edit area, the four selectors of the pop-up, keys, wheel and type-ahead.

#include "widgets/dropdown/ColorPicker.h"

#include "platform/ColorNames.h"
#include "platform/DrawText.h"
#include "platform/SysMetrics.h"
#include "platform/services/SysUtils.h"
#include "widgets/dropdown/DropDownForm.h"

#include <algorithm>
#include <array>

namespace {

struct NamedColor {
    const char* Caption;
    TColor Color;
};

// Sixteen named colours, each value with red in the low byte. AddDefaultColors appends them in
// this order.
constexpr std::array<NamedColor, 16> DefaultColors = {{
    {"Black", 0x000000},
    {"Maroon", 0x000080},
    {"Green", 0x008000},
    {"Olive", 0x008080},
    {"Navy", 0x800000},
    {"Purple", 0x800080},
    {"Teal", 0x808000},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0x0000FF},
    {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
}};

// Returns two uppercase hex digits of the low byte: 255 gives "FF" and 10 gives "0A".
std::string Hex2(int v)
{
    static const char* digits = "0123456789ABCDEF";
    return {digits[(v >> 4) & 0xF], digits[v & 0xF]};
}

} // namespace

// --- colours ----------------------------------------------------------------------------------

void TColorItem::SetCaption(const std::string& Value)
{
    // Changed fires only on a real change, so setting the same caption raises no notification.
    if (FCaption == Value) return;
    FCaption = Value;
    Changed(false);
}

void TColorItem::SetColor(TColor Value)
{
    if (FColor == Value) return;
    FColor = Value;
    Changed(false);
}

void TColorItem::Assign(const TPersistent* Source)
{
    // A source of another type goes to the base class, and assigning an item to itself does
    // nothing.
    const auto* s = dynamic_cast<const TColorItem*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (s == this) return;
    // Caption and colour go through their setters, so each can raise Changed. Enabled and Hint are
    // copied directly without a notification.
    SetCaption(s->FCaption);
    SetColor(s->FColor);
    FEnabled = s->FEnabled;
    FHint = s->FHint;
}

// The collection builds each new item through this factory, as a TColorItem.
TColorItems::TColorItems(TExColorPickerDropDown* AOwner)
    : TCollection([](TCollection* c) { return new TColorItem(c); }), FOwner(AOwner)
{
}

// --- construction -----------------------------------------------------------------------------

TExColorPickerDropDown::TExColorPickerDropDown(TWinControl* parent)
    : TExCustomDropDown(parent), FColors(std::make_unique<TColorItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(nullptr))
{
    // Sets up a pop-up without header or footer and with the editor off. The form is built at
    // once, called with the class name so this class's version runs and also installs the style's
    // control.
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    SetDropDownHeight(200);
    DropDownHeader().SetVisible(false);
    DropDownFooter().SetVisible(false);
    SetCursor(crArrow);
    TExColorPickerDropDown::CreateDropDownForm();
}

// The type-ahead is stopped before the picker is destroyed.
TExColorPickerDropDown::~TExColorPickerDropDown() { FTypeAhead.Stop(); }

void TExColorPickerDropDown::AddDefaultColors()
{
    // Appends after any existing items, so a second call adds the sixteen again.
    for (const NamedColor& c : DefaultColors) {
        TColorItem* item = FColors->Add();
        item->SetCaption(c.Caption);
        item->SetColor(c.Color);
    }
}

// --- the selected colour ----------------------------------------------------------------------

void TExColorPickerDropDown::SetItemIndex(int Value)
{
    // An index past the last colour is ignored. Any negative index becomes -1 and keeps the
    // current colour. OnSelect fires every time, even when nothing changed. With 16 colours, for
    // example, 16 does nothing and -5 clears the index.
    if (Value >= FColors->Count()) return;
    FItemIndex = Value < 0 ? -1 : Value;
    if (Value >= 0) FSelectedColor = FColors->GetItem(Value)->Color();
    Invalidate();
    if (OnSelect) OnSelect(this);
}

void TExColorPickerDropDown::SetSelectedColor(TColor Value)
{
    if (Value == FSelectedColor) return;
    FSelectedColor = Value;
    // The first item of that colour is selected. If there is none, SetItemIndex(-1) clears the
    // index while the stored colour stays, and OnSelect fires either way. An equal colour returns
    // above and fires nothing.
    int found = -1;
    for (int i = 0; i < FColors->Count(); ++i)
        if (FColors->GetItem(i)->Color() == Value) {
            found = i;
            break;
        }
    SetItemIndex(found);
    Invalidate();
}

void TExColorPickerDropDown::SetShowText(bool Value)
{
    if (FShowText == Value) return;
    FShowText = Value;
    Invalidate();
}

std::string TExColorPickerDropDown::SelectedColorDisplayText() const
{
    // In list style, a valid index shows the item's caption, whatever FColorValueText says.
    if (FColorSelectionStyle == csList && FItemIndex >= 0 && FItemIndex < FColors->Count())
        return FColors->GetItem(FItemIndex)->Caption();
    // No colour has no value to show.
    if (FSelectedColor == clNone) return {};
    // ColorToRGB supplies the levels for cvtRGB and cvtHTML; the hex text uses the stored value as
    // it is.
    const TColor rgb = ColorToRGB(FSelectedColor);
    const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    switch (FColorValueText) {
    case cvtNone: return {};
    case cvtHex: {
        // At least six digits, in the stored order (blue, green, red).
        std::string hex;
        // Digits are prepended until the value runs out and at least six are present. For example,
        // 0x1234 gives 4, 3, 2, 1 and then two zeros: "001234".
        for (std::uint32_t v = static_cast<std::uint32_t>(FSelectedColor); v != 0 || hex.size() < 6; v >>= 4)
            hex.insert(hex.begin(), "0123456789ABCDEF"[v & 0xF]);
        return hex;
    }
    case cvtWebName: return ColorToWebName(FSelectedColor);
    case cvtRGB: return "Red:" + std::to_string(r) + ",Green:" + std::to_string(g) + ",Blue:" + std::to_string(b);
    // 0x0000FF gives r = 255, so "#FF0000".
    case cvtHTML: return "#" + Hex2(r) + Hex2(g) + Hex2(b);
    }
    return {};
}

// --- the edit area ----------------------------------------------------------------------------

void TExColorPickerDropDown::DrawFocusedValue(TCanvas& Canvas)
{
    TExCustomDropDown::DrawFocusedValue(Canvas);
    DrawEditArea(Canvas);
}

void TExColorPickerDropDown::DrawEditArea(TCanvas& Canvas)
{
    // The area stops short of the drop-down button. An OnDrawSelectedColor handler replaces all
    // the drawing below.
    const TRect area{1, 1, Width() - DropDownButtonWidth() - 2, Height() - 2};
    if (OnDrawSelectedColor) {
        OnDrawSelectedColor(this, Canvas, area);
        return;
    }
    // The box sits 4 pixels in from the area and is centred on the control's full height.
    const int boxLeft = area.Left + 4, boxTop = area.Top + (Height() - FColorBoxHeight) / 2;
    if (FSelectedColor != clNone) {
        Canvas.Pen().SetColor(clBlack);
        Canvas.Brush().SetColor(FSelectedColor);
        Canvas.Rectangle(boxLeft, boxTop, boxLeft + FColorBoxWidth, boxTop + FColorBoxHeight);
    }
    if (!FShowText) return;
    const std::string text = SelectedColorDisplayText();
    if (text.empty()) return;
    TRect r{boxLeft + FColorBoxWidth + 4, area.Top, area.Right, area.Bottom};
    // Nothing is drawn when the box leaves no room for text.
    if (r.Right <= r.Left) return;
    const bool focused = Focused();
    Canvas.Font().Assign(static_cast<const TControl*>(this)->Font());
    // When focused with the editor off, the text uses the highlight colours.
    if (focused && !EditorEnabled()) Canvas.Font().SetColor(clHighlightText);
    Canvas.Brush().SetColor(focused ? clHighlight : Color());
    Canvas.FillRect(r);
    Canvas.Brush().SetStyle(bsClear);
    DrawText(Canvas, text, r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// --- the selectors ----------------------------------------------------------------------------

template <class F> void TExColorPickerDropDown::Internally(F&& Change)
{
    // The change runs while a TInternalCall on FInternalChange is in scope. ListSelected and
    // BoxSelected skip closing the pop-up while FInternalChange is set.
    TInternalCall internal(FInternalChange);
    Change();
}

TControl* TExColorPickerDropDown::PrepareStyleControl(TColorSelectionStyle Style)
{
    TDropDownForm* form = DropDownForm();
    // Without a form there is no control; callers then leave the current control as it was.
    if (!form) return nullptr;
    TControl* control = nullptr;
    switch (Style) {
    case csList:
        // Each selector is built once on the form and reused. DropDownFormDestroyed forgets all
        // four when the form goes.
        if (!FList) {
            FList = new TExCustomItemSelector(form);
            FList->SetSelectorType(stColor);
            FList->SetBounds(0, 0, FList->Width(), 150);
            FList->SetColor(DropDownColor());
            FList->UpdateSelectorPanel();
            FList->OnItemSelect = [this](TControl*) { ListSelected(); };
            // The open pop-up's wheel is the picker's, wherever the mouse is.
            FList->OnPanelMouseWheel = [this](TControl*, int Delta, bool& Handled) {
                // The wheel only acts while the pop-up is open; a zero delta is left unhandled.
                if (!DroppedDown() || Delta == 0) return;
                Delta < 0 ? HandleMouseWheelDown() : HandleMouseWheelUp();
                Handled = true;
            };
        }
        control = FList;
        break;
    case csDiscrete:
        if (!FBoxes) {
            FBoxes = new TCustomColorSelector(form);
            FBoxes->SetBounds(0, 0, FBoxes->Width(), FBoxes->Height());
            FBoxes->SetColor(DropDownColor());
            FBoxes->FillDiscretePalette();
            FBoxes->UpdateLayout();
        }
        control = FBoxes;
        break;
    case csColorCube:
        if (!FCube) {
            FCube = new TExColorCubePanel(form);
            FCube->SetColor(DropDownColor());
        }
        control = FCube;
        break;
    case csSpectrum:
        if (!FSpectrum) {
            FSpectrum = new TExColorSpectrumPanel(form);
            FSpectrum->SetColor(DropDownColor());
        }
        control = FSpectrum;
        break;
    }
    // Only the chosen selector stays visible; the others are hidden but kept.
    for (TControl* other : std::array<TControl*, 4>{FList, FBoxes, FCube, FSpectrum})
        if (other && other != control) other->SetVisible(false);
    // The list keeps its alignment, while the panels are placed at (0, 0) at their own size.
    if (Style != csList) control->SetAlign(TAlign::alNone);
    control->SetLeft(0);
    control->SetTop(0);
    control->SetVisible(true);
    return control;
}

void TExColorPickerDropDown::CreateDropDownForm()
{
    TExCustomDropDown::CreateDropDownForm();
    // The base builds the form first, which PrepareStyleControl needs.
    if (TControl* control = PrepareStyleControl(FColorSelectionStyle)) SetControl(control);
}

void TExColorPickerDropDown::ConfigureList()
{
    TExCustomItemSelector& list = *FList;
    // The handler is detached while the list is rebuilt and its index set, so the SetItemIndex
    // below does not reach ListSelected and close the pop-up. It is reattached afterwards.
    const TNotifyEvent handler = std::move(list.OnItemSelect);
    list.OnItemSelect = nullptr;
    // Uses at least one column, even when FColumns is 0 or less.
    list.SetColumns(std::max(1, FColumns));
    list.SetImages(Images());
    list.SetItemLayout(FLayout);
    list.SetColor(DropDownColor());
    list.Items().Clear();
    for (int i = 0; i < FColors->Count(); ++i) {
        const TColorItem& c = *FColors->GetItem(i);
        TSelectorItem* item = list.Items().Add();
        item->SetCaption(c.Caption());
        item->SetColor(c.Color());
        item->SetHint(c.Hint());
    }
    list.SetColorBoxHeight(FColorBoxHeight);
    list.SetColorBoxWidth(FColorBoxWidth);
    list.SetItemAppearance(*FItemAppearance);
    list.UpdateSelectorPanel();
    list.SetItemIndex(FItemIndex);
    list.OnItemSelect = handler;
    list.SetShowHint(ShowHint());
    if (OnDrawColor)
        list.OnDrawItem = [this](TControl*, TCanvas& Canvas, TRect R, int Index) {
            if (OnDrawColor) OnDrawColor(this, Canvas, R, Index);
        };
    else
        list.OnDrawItem = nullptr;
    // Kept so that DoHideDropDown can restore it after a cancel.
    FOldItemIndex = FItemIndex;
}

void TExColorPickerDropDown::BeforeDropDown()
{
    TExCustomDropDown::BeforeDropDown();
    TControl* control = PrepareStyleControl(FColorSelectionStyle);
    if (!control) return;
    switch (FColorSelectionStyle) {
    case csList: ConfigureList(); break;
    case csDiscrete:
        // As in ConfigureList, the handler is off while the colour is preset, so presetting does
        // not close the pop-up.
        FBoxes->OnItemSelect = nullptr;
        FBoxes->SetSelectedColor(FSelectedColor);
        FBoxes->UpdateLayout();
        FBoxes->OnItemSelect = [this](TControl*) { BoxSelected(); };
        FBoxes->SetItemColorStyle(SelectionColorStyle());
        break;
    case csColorCube:
        FCube->SetSelectedColor(FSelectedColor);
        FCube->SetCubeColors();
        FCube->Reset();
        FCube->OnSelect = [this](TControl*) { PanelSelected(FCube->SelectedColor()); };
        break;
    case csSpectrum:
        FSpectrum->SetSelectedColor(FSelectedColor);
        FSpectrum->LayoutSpectrum();
        FSpectrum->OnSelect = [this](TControl*) { PanelSelected(FSpectrum->SelectedColor()); };
        break;
    }
    SetControl(control);
    // Kept so that a cancelled discrete pop-up can restore the colour.
    FOldSelectedColor = FSelectedColor;
}

void TExColorPickerDropDown::SizePanelPopup()
{
    TDropDownForm* form = DropDownForm();
    TControl* control = Control();
    if (!form || !control) return;
    const int border = DropDownBorderWidth();
    // With border width 1 and the 182 x 160 cube, and no header or footer, the pop-up is 184 x
    // 162. A hidden control gives the picker's width, and the height is then just the borders and
    // bars.
    const int w = control->Visible() ? control->Width() + 2 * border : Width();
    int h = 2 * border;
    if (form->Header() && form->Header()->Visible()) h += form->Header()->Height();
    if (form->Footer() && form->Footer()->Visible()) h += form->Footer()->Height();
    if (control->Visible()) h += control->Height();
    form->SetBounds(form->Left(), form->Top(), w, h);
}

void TExColorPickerDropDown::AdaptDropDownSize()
{
    if (FColorSelectionStyle != csList) {
        SizePanelPopup();
        return;
    }
    if (!FList) {
        TExCustomDropDown::AdaptDropDownSize();
        return;
    }
    FList->SetAlign(TAlign::alNone);
    const TSize size = FList->GetPanelSize();
    // A drop-down width or height below 1 means the list panel's own size is used.
    if (DropDownWidth() < 1) FList->SetWidth(size.cx);
    if (DropDownHeight() < 1) FList->SetHeight(size.cy);
    TExCustomDropDown::AdaptDropDownSize();
    // A visible vertical scroll bar widens the pop-up by the system scroll bar width.
    if (FList->VertScrollBarVisible() && DropDownForm())
        DropDownForm()->SetWidth(DropDownForm()->Width() + GetSystemMetrics(SM_CXVSCROLL));
}

void TExColorPickerDropDown::UpdateDropDownControl()
{
    TExCustomDropDown::UpdateDropDownControl();
    // Pop-ups for the panel styles cannot be resized.
    if (FColorSelectionStyle != csList && DropDownForm()) DropDownForm()->SetSizeable(false);
}

void TExColorPickerDropDown::DoHideDropDown(bool Cancelled)
{
    // Read before the base hides the form.
    const bool open = DropDownForm() && DropDownForm()->Visible();
    TExCustomDropDown::DoHideDropDown(Cancelled);
    // Only a pop-up that was open has a choice to take back.
    if (!Cancelled || !open) return;
    if (FColorSelectionStyle == csList) {
        // Restoring the list index fires OnSelect again.
        SetItemIndex(FOldItemIndex);
    } else if (FColorSelectionStyle == csDiscrete && FBoxes) {
        // If a box has that colour, its OnItemSelect reaches BoxSelected, which does not close the
        // pop-up again inside Internally. Choices in the cube and spectrum are not taken back.
        Internally([&] { FBoxes->SetSelectedColor(FOldSelectedColor); });
        // A colour no box has is taken back as well.
        SetSelectedColor(FOldSelectedColor);
    }
}

void TExColorPickerDropDown::DropDownFormDestroyed()
{
    FList = nullptr;
    FBoxes = nullptr;
    FCube = nullptr;
    FSpectrum = nullptr;
}

void TExColorPickerDropDown::SetColorSelectionStyle(TColorSelectionStyle Value)
{
    if (FColorSelectionStyle == Value) return;
    FColorSelectionStyle = Value;
    // A size left with another selector does not fit this one.
    ForgetUserDropDownSize();
    TControl* control = PrepareStyleControl(Value);
    if (!control) return;
    // An open pop-up is rebuilt in place, going through the same steps as a drop-down.
    if (DroppedDown()) {
        BeforeDropDown();
        AdaptDropDownSize();
        UpdateDropDownControl();
        DropDownForm()->Invalidate();
    } else {
        SetControl(control);
    }
    FOldSelectedColor = FSelectedColor;
    Invalidate();
}

// --- selections -------------------------------------------------------------------------------

void TExColorPickerDropDown::ListSelected()
{
    SetItemIndex(FList->ItemIndex());
    // Selections set internally, by keys or wheel, update the picker but keep the pop-up open.
    if (!FInternalChange) DoHideDropDown(false);
}

void TExColorPickerDropDown::BoxSelected()
{
    // If the box colour matches a named item, SetSelectedColor selects that item. The
    // SetItemIndex(-1) that follows clears the index and keeps the colour.
    SetSelectedColor(FBoxes->SelectedColor());
    SetItemIndex(-1);
    if (!FInternalChange) DoHideDropDown(false);
}

void TExColorPickerDropDown::PanelSelected(TColor Color)
{
    SetSelectedColor(Color);
    SetItemIndex(-1);
    // A choice in the cube or spectrum always closes the pop-up.
    DoHideDropDown(false);
}

// --- styles -----------------------------------------------------------------------------------

void TExColorPickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    TExCustomDropDown::SetSelectionColorStyle(Value);
    // Passed on to the list only if it exists.
    if (FList) FList->ItemAppearance().SetColorStyle(Value);
}

void TExColorPickerDropDown::SetComponentStyle(TNUVStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    // ConfigureList copies FItemAppearance into the list.
    ApplyItemAppearanceStyle(FItemAppearance.get(), AStyle);
}

// --- keys and wheel ---------------------------------------------------------------------------

bool TExColorPickerDropDown::DoKeyDown(int& Key, TShiftState Shift)
{
    // A disabled picker leaves all keys to the base.
    if (!Enabled()) return TExCustomDropDown::DoKeyDown(Key, Shift);
    // Key is passed by reference and the base may change it, so the original value is kept for the
    // selector handling below.
    const int key = Key;
    const bool open = DroppedDown();
    bool picked = false;
    // Enter on an open pop-up picks the hot item before the base sees the key. picked then stops
    // OnSelect from firing a second time below.
    if (open && key == VK_RETURN) {
        if (FColorSelectionStyle == csList && FList && FList->ItemHot() >= 0) {
            FList->SetItemIndex(FList->ItemHot());
            picked = true;
        } else if (FColorSelectionStyle == csDiscrete && FBoxes && FBoxes->ItemHot() >= 0) {
            FBoxes->SetItemIndex(FBoxes->ItemHot());
            picked = true;
        }
    }
    const bool taken = TExCustomDropDown::DoKeyDown(Key, Shift);
    // Alt combinations are left to the base alone.
    if (Shift.Contains(ssAlt)) return taken;
    if (FColorSelectionStyle == csList && FList) {
        ListKeys(key, Shift, open, picked);
    } else if (FColorSelectionStyle == csDiscrete && FBoxes) {
        Internally([&] { FBoxes->HandleKey(key, EditorEnabled(), open); });
        if (key == VK_RETURN && !picked && OnSelect) OnSelect(this);
    }
    return taken;
}

void TExColorPickerDropDown::ListKeys(int Key, TShiftState Shift, bool Open, bool PickedByEnter)
{
    TExCustomItemSelector& list = *FList;
    const int count = FColors->Count();
    // The list's selection set internally and brought into view.
    auto scrolled = [&](int index) {
        // Indexes outside the list are ignored.
        if (index < 0 || index >= list.Items().Count()) return;
        Internally([&] { list.SetItemIndex(index); });
        list.ScrollItemInView(index);
    };
    switch (Key) {
    case VK_RETURN:
        if (!PickedByEnter && OnSelect) OnSelect(this);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        // The list is rebuilt if its item count no longer matches the colours.
        if (list.Items().Count() != count) ConfigureList();
        const int visible = list.GetVisibleItemCount();
        if (visible == 0) break;
        // Moves by the visible count, clamped to the ends. At index 10 with 6 visible and 16
        // colours, Page Up gives 4 and Page Down gives 15, capped from 16. With no selection, Page
        // Up gives 0.
        scrolled(Key == VK_PRIOR ? std::max(0, FItemIndex - visible) : std::min(FItemIndex + visible, count - 1));
        break;
    }
    case VK_HOME:
        if (Open)
            Internally([&] { list.SelectFirst(); });
        else if (count > 0)
            SetItemIndex(0);
        break;
    case VK_END:
        if (Open)
            Internally([&] { list.SelectLast(); });
        else
            SetItemIndex(count - 1);
        break;
    case VK_LEFT:
        if (Open && !EditorEnabled()) Internally([&] { list.SelectPrevious(); });
        break;
    case VK_RIGHT:
        if (Open && !EditorEnabled()) Internally([&] { list.SelectNext(); });
        break;
    case VK_UP:
        if (Open) {
            // When open, Up moves one row up: with 4 columns, index 6 goes to 2, and index 2 gives
            // -2 and stays put. With no selection it goes to the first item.
            const int index = FItemIndex < 0 ? 0 : FItemIndex - FColumns;
            if (index >= 0) scrolled(index);
        } else if (FItemIndex < 0) {
            SetItemIndex(0);
        } else if (FItemIndex > 0) {
            SetItemIndex(FItemIndex - 1);
        }
        break;
    case VK_DOWN:
        if (Open)
            scrolled(FItemIndex < 0 ? 0 : FItemIndex + FColumns);
        else if (FItemIndex < 0)
            SetItemIndex(0);
        else if (FItemIndex < count - 1)
            SetItemIndex(FItemIndex + 1);
        break;
    default: {
        // Other keys feed the type-ahead; when it accepts one, the list looks up the text typed so
        // far.
        if (FTypeAhead.Add(Key, Shift)) Internally([&] { list.LookupItem(FTypeAhead.Text()); });
        break;
    }
    }
}

void TExColorPickerDropDown::Wheel(bool Down)
{
    if (!Enabled() || ReadOnly()) return;
    const bool open = DroppedDown();
    if (FColorSelectionStyle == csList && FList) {
        // When open, the wheel only moves the hot item; when closed, it changes the selection at
        // once.
        if (open)
            Down ? FList->HotNext() : FList->HotPrevious();
        else {
            // The closed list starts from the picker's own choice.
            ConfigureList();
            Internally([&] { Down ? FList->SelectNext() : FList->SelectPrevious(); });
        }
    } else if (FColorSelectionStyle == csDiscrete && FBoxes) {
        if (open)
            Down ? FBoxes->HotNext() : FBoxes->HotPrevious();
        else
            Internally([&] { Down ? FBoxes->SelectNext() : FBoxes->SelectPrevious(); });
    }
}

void TExColorPickerDropDown::HandleMouseWheelDown()
{
    // The base runs first, then the selector moves.
    TExCustomDropDown::HandleMouseWheelDown();
    Wheel(true);
}

void TExColorPickerDropDown::HandleMouseWheelUp()
{
    TExCustomDropDown::HandleMouseWheelUp();
    Wheel(false);
}

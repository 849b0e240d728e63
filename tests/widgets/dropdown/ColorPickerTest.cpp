// The colour picker as a person uses it: its named colours and texts, the
// edit's swatch, the open list, palette, cube and spectrum driven by real
// presses, keys and wheel turns, and the pictures of the edit and the pop-up
// (colours 0x00BBGGRR).

#include "platform/Application.h"
#include "platform/ColorNames.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/Screens.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/ColorPicker.h"
#include "widgets/dropdown/DropDownForm.h"

#include "support/FakeSeams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture that puts one picker on a white 400x300 form, shows and activates the form, and records
// in selects every ItemIndex reported through OnSelect; the argument decides whether the 16
// default colours are added before the form is shown.
struct PickerOnForm {
    explicit PickerOnForm(bool defaults = true)
    {
        form.SetClientSize(400, 300);
        form.SetColor(clWhite);
        picker = new TExColorPickerDropDown(&form);
        picker->SetBounds(20, 20, 160, 22);
        if (defaults) picker->AddDefaultColors();
        // The handler checks the sender and appends the picker's current ItemIndex, so a test can
        // compare selects with the exact sequence of reports, for example {9} after red is
        // selected.
        picker->OnSelect = [this](TControl* Sender) {
            EXPECT_EQ(Sender, picker);
            selects.push_back(picker->ItemIndex());
        };
        form.ShowForm();
        ActivateWindowOf(form);
        // The window system's own activation of the form comes now, not
        // while a pop-up is open (where it would close it).
        Application_ProcessMessages();
    }
    TDropDownForm& Popup() { return *picker->DropDownForm(); }
    // Presses and releases the drop-down button at (5,5). The clock moves first because a click
    // soon after a closing is ignored: in DropDownCycle a click 200 ticks after a cancelled close
    // does not open the pop-up, while one 300 ticks after does.
    void ClickButton()
    {
        clock.Advance(1000); // past the reopen guard of the last closing
        TExDropDownSpeedButton& b = *picker->Button()->Button();
        SendMouseDown(b, 5, 5);
        SendMouseUp(b, 5, 5);
    }
    // Opens the pop-up, activates its window as the window system would, requires it to be open,
    // and clears selects so that a test checks only the reports made while the pop-up is open.
    void Open()
    {
        ClickButton();
        ActivateWindowOf(Popup());
        ASSERT_TRUE(picker->DroppedDown());
        selects.clear();
    }
    TCustomItemSelector& ListPanel() { return *picker->ListSelector()->SelectorPanel(); }
    // Centre of item i in the list panel's own coordinates, taken as the midpoint of its item
    // rectangle, for moves, clicks and wheel turns aimed at that item.
    TPoint ItemCentre(int i)
    {
        TRect r;
        ListPanel().GetItemRect(i, r);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // The swatch's centre in the edit.
    TPoint SwatchCentre() { return {1 + 4 + 7, 1 + (picker->Height() - 14) / 2 + 7}; }
    // Declared first, so it is constructed before the form and the picker and destroyed after
    // them; ClickButton advances it.
    FakeTickClock clock;
    TForm form;
    // Created with &form as its parent argument; the fixture never deletes it.
    TExColorPickerDropDown* picker;
    std::vector<int> selects;
};

// Whether any pixel of the rectangle differs from the colour.
bool AnyPixelOtherThan(const TBitmap& b, const TRect& r, TColor c)
{
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (b.Pixel(x, y) != c) return true;
    return false;
}

} // namespace

TEST(ColorPicker, NamedColoursAndTheSelectedColour)
{
    // Without the default colours the list is empty, so SetItemIndex(0) is refused, nothing is
    // reported, and no colour is selected.
    PickerOnForm f(false);
    EXPECT_EQ(f.picker->Colors().Count(), 0) << "no colours at run time";
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    EXPECT_EQ(f.picker->SelectedColor(), clNone);
    f.picker->SetItemIndex(0);
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    EXPECT_TRUE(f.selects.empty());
    EXPECT_FALSE(f.picker->EditorEnabled());
    EXPECT_EQ(f.picker->DropDownHeight(), 200);

    f.picker->AddDefaultColors();
    ASSERT_EQ(f.picker->Colors().Count(), 16);
    EXPECT_EQ(f.picker->Colors().GetItem(0)->Caption(), "Black");
    EXPECT_EQ(f.picker->Colors().GetItem(0)->Color(), 0x000000u);
    EXPECT_EQ(f.picker->Colors().GetItem(15)->Caption(), "White");
    EXPECT_EQ(f.picker->Colors().GetItem(15)->Color(), 0xFFFFFFu);
    EXPECT_EQ(f.picker->Colors().GetItem(4)->Caption(), "Navy");
    EXPECT_EQ(f.picker->Colors().GetItem(4)->Color(), 0x800000u);
    // A second call appends the same 16 colours again instead of skipping duplicates, giving 32
    // entries.
    f.picker->AddDefaultColors();
    EXPECT_EQ(f.picker->Colors().Count(), 32);

    // In the 0x00BBGGRR order, 0x0000FF is pure red, which is default index 9; the change is
    // reported once, and setting the same colour again reports nothing.
    f.picker->SetSelectedColor(0x0000FF);
    EXPECT_EQ(f.picker->ItemIndex(), 9);
    EXPECT_EQ(f.picker->SelectedColorDisplayText(), "Red");
    EXPECT_EQ(f.selects, std::vector<int>{9});
    f.picker->SetSelectedColor(0x0000FF); // unchanged: nothing
    EXPECT_EQ(f.selects.size(), 1u);

    // The HTML text puts the bytes in R, G, B order: 0x0080FF has R=FF, G=80 and B=00, so it reads
    // "#FF8000". No default colour matches it, so ItemIndex becomes -1.
    f.picker->SetColorValueText(cvtHTML);
    f.picker->SetSelectedColor(0x0080FF);
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    EXPECT_EQ(f.picker->SelectedColorDisplayText(), "#FF8000");

    // A negative index keeps the colour; an index past the end does nothing.
    f.picker->SetItemIndex(-1);
    EXPECT_EQ(f.picker->SelectedColor(), 0x0080FFu);
    f.picker->SetItemIndex(32);
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    // Index 12 holds 0xFF0000, which is blue in this byte order.
    f.picker->SetItemIndex(12);
    EXPECT_EQ(f.picker->SelectedColor(), 0xFF0000u);
}

TEST(ColorPicker, DisplayTexts)
{
    PickerOnForm f;
    f.picker->SetSelectedColor(0x0080FF);
    struct Case {
        TColorValueText form;
        const char* text;
    };
    // For 0x0080FF (R 255, G 128, B 0): HTML writes #RRGGBB, RGB names each part in decimal, Hex
    // writes the stored value as six digits, and cvtNone writes nothing.
    for (const Case& c : {Case{cvtHTML, "#FF8000"}, Case{cvtRGB, "Red:255,Green:128,Blue:0"}, Case{cvtHex, "0080FF"},
                          Case{cvtNone, ""}}) {
        f.picker->SetColorValueText(c.form);
        EXPECT_EQ(f.picker->SelectedColorDisplayText(), c.text) << int(c.form);
    }
    // In web-name form neither this colour nor the nearby 0x0180FF gives any text.
    f.picker->SetColorValueText(cvtWebName);
    EXPECT_EQ(f.picker->SelectedColorDisplayText(), "");
    f.picker->SetSelectedColor(0x0180FF);
    EXPECT_EQ(f.picker->SelectedColorDisplayText(), "");
    // With the cube style, ItemIndex still finds red at 9, but the text is ColorToWebName's
    // lower-case "red" and not the list caption "Red".
    f.picker->SetColorSelectionStyle(csColorCube); // no caption outside the list
    f.picker->SetSelectedColor(0x0000FF);
    EXPECT_EQ(f.picker->ItemIndex(), 9);
    EXPECT_EQ(f.picker->SelectedColorDisplayText(), ColorToWebName(0x0000FF));
    EXPECT_EQ(ColorToWebName(0x0000FF), "red");
    EXPECT_EQ(ColorToWebName(0x00A5FF), "orange");
    EXPECT_EQ(ColorToWebName(clNone), "");

    // No colour has no text in any form.
    f.picker->SetSelectedColor(clNone);
    for (TColorValueText t : {cvtHex, cvtWebName, cvtRGB, cvtHTML}) {
        f.picker->SetColorValueText(t);
        EXPECT_EQ(f.picker->SelectedColorDisplayText(), "") << int(t);
    }
}

TEST(ColorPicker, EditPicture)
{
    PickerOnForm f;
    f.picker->SetSelectedColor(0x0000FF);
    // SwatchCentre assumes a 14-pixel swatch that starts at x=5 and is centred vertically; pixel
    // (5, c.Y) lies on its left edge.
    const TPoint c = f.SwatchCentre();
    TBitmap image = ControlImage(f.picker);
    EXPECT_EQ(image.Pixel(c.X, c.Y), clRed);
    EXPECT_EQ(image.Pixel(5, c.Y), clBlack) << "the swatch's outline";
    // The name "Red" right of the swatch.
    const TRect textArea{5 + 14 + 4, 2, f.picker->Width() - 20, f.picker->Height() - 2};
    // The pixel just inside the text area's right end, at swatch height, is taken as background;
    // any other pixel in the area must be the drawn name.
    EXPECT_TRUE(AnyPixelOtherThan(image, textArea, image.Pixel(textArea.Right - 1, c.Y)));

    // Without text only the swatch shows.
    f.picker->SetShowText(false);
    image = ControlImage(f.picker);
    EXPECT_FALSE(AnyPixelOtherThan(image, textArea, image.Pixel(textArea.Right - 1, c.Y)));
    EXPECT_EQ(image.Pixel(c.X, c.Y), clRed);

    // No colour: neither swatch nor text.
    f.picker->SetShowText(true);
    f.picker->SetSelectedColor(clNone);
    image = ControlImage(f.picker);
    // The area runs from the inner edge to 20 pixels short of the right side; a single colour
    // across it shows that neither a swatch nor text is drawn.
    const TRect area{2, 2, f.picker->Width() - 20, f.picker->Height() - 2};
    EXPECT_FALSE(AnyPixelOtherThan(image, area, image.Pixel(area.Left, area.Top)));

    // The owner's drawing replaces the edit area.
    TRect drawn{};
    // The handler fills the rectangle it receives with green. That rectangle is the client area
    // inset by 1 and ending 2 pixels left of the drop-down button, and the swatch centre turns
    // green, so the swatch is not painted over the owner's drawing.
    f.picker->OnDrawSelectedColor = [&](TControl* Sender, TCanvas& Canvas, TRect R) {
        EXPECT_EQ(Sender, f.picker);
        drawn = R;
        Canvas.Brush().SetColor(0x00FF00);
        Canvas.FillRect(R);
    };
    image = ControlImage(f.picker);
    EXPECT_EQ(drawn, (TRect{1, 1, f.picker->Width() - f.picker->DropDownButtonWidth() - 2, f.picker->Height() - 2}));
    EXPECT_EQ(image.Pixel(c.X, c.Y), 0x00FF00u);
}

TEST(ColorPicker, OpenListKeys)
{
    PickerOnForm f;
    // Item 15 (White) is selected before opening, so the open list starts on the last item.
    f.picker->SetItemIndex(15);
    f.Open();
    EXPECT_EQ(f.picker->ListSelector()->Items().Count(), 16);
    EXPECT_EQ(f.picker->ListSelector()->ItemIndex(), 15);

    PressKey(f.Popup(), VK_DOWN);
    EXPECT_EQ(f.picker->ItemIndex(), 15) << "nothing below the last";
    EXPECT_TRUE(f.picker->DroppedDown());
    // Page Up moves back one visible page, limited to 0: with 10 visible items it goes from 15 to
    // 5.
    PressKey(f.Popup(), VK_PRIOR);
    const int page = f.picker->ListSelector()->GetVisibleItemCount();
    ASSERT_GT(page, 0);
    EXPECT_EQ(f.picker->ItemIndex(), std::max(0, 15 - page));
    PressKey(f.Popup(), VK_NEXT);
    EXPECT_EQ(f.picker->ItemIndex(), 15) << "Page Down selects the last";
    PressKey(f.Popup(), VK_HOME);
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    PressKey(f.Popup(), VK_RIGHT);
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    PressKey(f.Popup(), VK_END);
    EXPECT_EQ(f.picker->ItemIndex(), 15);
    // Two Up presses from 15 reach 13, whose colour 0xFF00FF is red plus blue in this byte order.
    PressKey(f.Popup(), VK_UP);
    PressKey(f.Popup(), VK_UP);
    EXPECT_EQ(f.picker->ItemIndex(), 13);
    EXPECT_TRUE(f.picker->DroppedDown()) << "moves keep the pop-up open";
    EXPECT_EQ(f.picker->SelectedColor(), 0xFF00FFu);

    // Escape takes the index of the drop-down back, reported once more.
    f.selects.clear();
    // Escape restores index 15 from the time of opening, and OnSelect reports that restore as a
    // new selection.
    PressKey(f.Popup(), VK_ESCAPE);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 15);
    EXPECT_EQ(f.picker->SelectedColor(), 0xFFFFFFu);
    EXPECT_EQ(f.selects, std::vector<int>{15});
}

TEST(ColorPicker, TypeAheadAndClosedKeys)
{
    PickerOnForm f;
    f.picker->SetFocus();
    f.Open();
    // Shift before the letter does not spoil the lookup.
    PressKey(f.Popup(), VK_SHIFT);
    // The letter jumps to the first caption starting with S, index 8 "Silver"; the following "i"
    // still matches Silver, so the index stays at 8.
    PressKey(f.Popup(), 'S', {ssShift}, "S");
    EXPECT_EQ(f.picker->ItemIndex(), 8) << "Silver";
    PressKey(f.Popup(), 'I', {}, "i");
    EXPECT_EQ(f.picker->ItemIndex(), 8);
    EXPECT_TRUE(f.picker->DroppedDown());
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 8);

    // Closed: Up and Down step, Home and End jump.
    ASSERT_TRUE(f.picker->Focused());
    f.selects.clear();
    // With the pop-up closed and the picker focused, keys sent to the form reach the picker. Down
    // at 15 and Up at 0 change nothing and report nothing, which is why selects holds only four
    // entries.
    PressKey(f.form, VK_DOWN);
    EXPECT_EQ(f.picker->ItemIndex(), 9);
    PressKey(f.form, VK_UP);
    EXPECT_EQ(f.picker->ItemIndex(), 8);
    PressKey(f.form, VK_END);
    EXPECT_EQ(f.picker->ItemIndex(), 15);
    PressKey(f.form, VK_DOWN);
    EXPECT_EQ(f.picker->ItemIndex(), 15);
    PressKey(f.form, VK_HOME);
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    PressKey(f.form, VK_UP);
    EXPECT_EQ(f.picker->ItemIndex(), 0);
    EXPECT_EQ(f.selects, (std::vector<int>{9, 8, 15, 0}));
    // Enter while closed reports the current index once more without opening the pop-up.
    PressKey(f.form, VK_RETURN);
    EXPECT_EQ(f.selects.back(), 0) << "Enter reports the choice";
    EXPECT_EQ(f.selects.size(), 5u);
    EXPECT_FALSE(f.picker->DroppedDown());
}

TEST(ColorPicker, PressElsewhereCancels)
{
    PickerOnForm f;
    f.picker->SetItemIndex(3);
    f.Open();
    // Down moves the open list from 3 to 4; a press on another form then closes it as cancelled,
    // which restores index 3 and its colour 0x008080.
    PressKey(f.Popup(), VK_DOWN);
    EXPECT_EQ(f.picker->ItemIndex(), 4);
    TForm other;
    other.SetClientSize(100, 100);
    auto* panel = new TPanel(&other);
    panel->SetBounds(0, 0, 100, 100);
    other.ShowForm();
    // The pop-up is activated again after the other form is shown, so the press on the panel is
    // what takes the activation away.
    ActivateWindowOf(f.Popup());
    SendMouseDown(*panel, 5, 5);
    SendMouseUp(*panel, 5, 5);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 3);
    EXPECT_EQ(f.picker->SelectedColor(), 0x008080u);
}

TEST(ColorPicker, HotItemWheelAndEnter)
{
    PickerOnForm f;
    f.picker->SetItemIndex(2);
    f.Open();
    const TPoint p5 = f.ItemCentre(5);
    // Hovering item 5 makes it hot. Each -120 notch moves the hot item down one and each +120
    // notch up one, so down, down, up leaves it at 6 while ItemIndex stays 2 and nothing is
    // reported.
    SendMouseMove(f.ListPanel(), p5.X, p5.Y, false);
    EXPECT_EQ(f.picker->ListSelector()->ItemHot(), 5);
    SendMouseWheel(f.ListPanel(), -120, p5.X, p5.Y);
    EXPECT_EQ(f.picker->ListSelector()->ItemHot(), 6);
    SendMouseWheel(f.ListPanel(), -120, p5.X, p5.Y);
    SendMouseWheel(f.ListPanel(), 120, p5.X, p5.Y);
    EXPECT_EQ(f.picker->ListSelector()->ItemHot(), 6);
    EXPECT_EQ(f.picker->ItemIndex(), 2) << "the wheel moves the hot item only";
    EXPECT_TRUE(f.selects.empty());

    // Enter picks the hot item, not the selected one, closes the pop-up and reports once.
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 6);
    EXPECT_EQ(f.picker->SelectedColor(), 0x808000u);
    EXPECT_EQ(f.selects, std::vector<int>{6}) << "picked by Enter: reported once";

    // Closed, the wheel over the edit selects the next and previous colour.
    SendMouseWheel(*f.picker, -120, 30, 10);
    EXPECT_EQ(f.picker->ItemIndex(), 7);
    // Two notches up from 7 give 5, one index per notch.
    SendMouseWheel(*f.picker, 120, 30, 10);
    SendMouseWheel(*f.picker, 120, 30, 10);
    EXPECT_EQ(f.picker->ItemIndex(), 5);
}

TEST(ColorPicker, ClickInTheListPicksAndShowsThePopUp)
{
    PickerOnForm f;
    f.Open();
    const TBitmap popup = ControlImage(&f.Popup());
    EXPECT_TRUE(f.picker->DroppedDown());
    EXPECT_TRUE(f.selects.empty());
    // Item 4's swatch is navy.
    const TPoint p4 = f.ItemCentre(4);
    TRect r4;
    f.ListPanel().GetItemRect(4, r4);
    // The item's coordinates are relative to the list panel, so they are shifted into the pop-up
    // image by the difference between the two screen origins before searching the row through item
    // 4's centre for navy.
    const TPoint panel = ControlToScreen(f.ListPanel(), {0, 0}), pop = ControlToScreen(f.Popup(), {0, 0});
    bool navy = false;
    for (int x = r4.Left; x < r4.Right && !navy; ++x)
        navy = popup.Pixel(x + panel.X - pop.X, p4.Y + panel.Y - pop.Y) == 0x800000u;
    EXPECT_TRUE(navy);
    // One click picks the item, closes the pop-up and reports 4 once.
    SendClick(f.ListPanel(), p4.X, p4.Y);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 4);
    EXPECT_EQ(f.picker->SelectedColor(), 0x800000u);
    EXPECT_EQ(f.selects, std::vector<int>{4});
}

TEST(ColorPicker, DiscretePalette)
{
    PickerOnForm f;
    f.picker->SetColorSelectionStyle(csDiscrete);
    // 0x7F7F7F matches box 11. The pop-up is the palette's 165 by 84 plus 2 for the border, and it
    // cannot be resized.
    f.picker->SetSelectedColor(0x7F7F7F);
    f.Open();
    TCustomColorSelector& boxes = *f.picker->BoxSelector();
    EXPECT_EQ(boxes.ItemIndex(), 11);
    EXPECT_TRUE(boxes.Visible());
    EXPECT_FALSE(f.picker->ListSelector()->Visible());
    EXPECT_EQ(f.Popup().Width(), 165 + 2);
    EXPECT_EQ(f.Popup().Height(), 84 + 2);
    EXPECT_FALSE(f.Popup().Sizeable());

    // Down moves ten boxes on, from 11 to 21. The box's colour applies at once while the pop-up is
    // open, but box picks never set ItemIndex.
    PressKey(f.Popup(), VK_DOWN);
    EXPECT_EQ(boxes.ItemIndex(), 21);
    EXPECT_EQ(f.picker->SelectedColor(), 0x595959u);
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    EXPECT_TRUE(f.picker->DroppedDown());
    PressKey(f.Popup(), VK_ESCAPE);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->SelectedColor(), 0x7F7F7Fu) << "cancel takes the colour back";

    // A colour no box has comes back as well.
    f.picker->SetSelectedColor(0x123456);
    // 0x123456 matches no box, so no box is selected; Escape still restores that colour after Down
    // has changed it.
    f.Open();
    EXPECT_EQ(boxes.ItemIndex(), -1);
    PressKey(f.Popup(), VK_DOWN);
    EXPECT_EQ(f.picker->SelectedColor(), 0xFFFFFFu) << "Down from no box: the first";
    PressKey(f.Popup(), VK_ESCAPE);
    EXPECT_EQ(f.picker->SelectedColor(), 0x123456u);

    // A press on a box picks it and closes.
    f.Open();
    // A move to 3 pixels inside box 5's rectangle comes before the click, the way a real pointer
    // arrives.
    const TRect r = boxes.Items().GetItem(5)->BoxRect();
    SendMouseMove(boxes, r.Left + 3, r.Top + 3, false);
    SendClick(boxes, r.Left + 3, r.Top + 3);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->SelectedColor(), 0x4D50C0u);

    // The wheel over the open palette moves the hot box; Enter picks it.
    f.Open();
    // With box 0 under the pointer, two notches down leave box 1 hot. The colour does not change
    // until Enter picks the hot box and closes.
    SendMouseMove(boxes, 1, 1, false);
    SendMouseWheel(boxes, -120, 1, 1);
    SendMouseWheel(boxes, -120, 1, 1);
    EXPECT_EQ(boxes.ItemHot(), 1);
    EXPECT_EQ(f.picker->SelectedColor(), 0x4D50C0u);
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->SelectedColor(), 0x000000u);
    EXPECT_EQ(f.picker->ItemIndex(), -1) << "a box pick names no colour";
}

TEST(ColorPicker, CubeAndSpectrumPicksNameNoColour)
{
    PickerOnForm f;
    f.picker->SetColorSelectionStyle(csColorCube);
    f.Open();
    TExColorCubePanel& cube = *f.picker->CubePanel();
    // The cube pop-up is 182 by 160 plus 2. Pixel (55,20) of the cube, read from the whole pop-up
    // image through the difference of screen origins, shows 0x663300.
    EXPECT_EQ(f.Popup().Width(), 182 + 2);
    EXPECT_EQ(f.Popup().Height(), 160 + 2);
    const TPoint pop = ControlToScreen(f.Popup(), {0, 0}), at = ControlToScreen(cube, {0, 0});
    EXPECT_EQ(ControlImage(&f.Popup()).Pixel(55 + at.X - pop.X, 20 + at.Y - pop.Y), 0x663300u);
    // The press at (91,80) picks white, a colour in the list, yet the index stays -1.
    SendMouseMove(cube, 91, 80, false);
    SendMouseDown(cube, 91, 80);
    SendMouseUp(cube, 91, 80);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->SelectedColor(), clWhite);
    EXPECT_EQ(f.picker->ItemIndex(), -1) << "white is named, yet the cube names it not";

    // After switching to the spectrum style the cube is hidden. A press at the spectrum image's
    // left edge, (0,64), gives pure red, with no index and no display text.
    f.picker->SetColorSelectionStyle(csSpectrum);
    f.Open();
    TExColorSpectrumPanel& spectrum = *f.picker->SpectrumPanel();
    EXPECT_FALSE(cube.Visible());
    EXPECT_EQ(f.Popup().Width(), 150 + 2);
    TControl& image = spectrum.SpectrumImage();
    SendMouseMove(image, 0, 64, false);
    SendMouseDown(image, 0, 64);
    SendMouseUp(image, 0, 64);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->SelectedColor(), clRed);
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    EXPECT_EQ(f.picker->SelectedColorDisplayText(), "");
}

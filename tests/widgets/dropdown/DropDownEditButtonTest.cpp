// The drop-down arrow button: its looks and when it reports a click.

#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/Themes.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/DropDownEditButton.h"

#include <gtest/gtest.h>

namespace {

// An edit stand-in the button reads its border colour and state from.
class EditStandIn : public TCustomControl, public IDropDownButtonEdit {
public:
    // EditStandIn hands the button its border colour and input state straight from the two public
    // fields, so a test changes what the button paints on the next picture by assigning border or
    // accepts.
    explicit EditStandIn(TWinControl* parent) : TCustomControl(parent) {}
    const char* ClassName() const override { return "EditStandIn"; }
    TColor EditBorderColor() const override { return border; }
    bool EditAcceptsInput() const override { return accepts; }
    // clNone is the starting border value; CustomColourLook shows that with this value the button
    // draws no line in its left column.
    TColor border = clNone;
    bool accepts = true;
};

// The form is 200x80 with the edit at (10,10), 120 wide and 21 high. The button is a child of the
// edit, 17 wide and 21 high, placed at left 120 - 17 = 103 so it fills the edit's right end over
// its full height. The form is shown only after everything is placed.
struct ButtonOnEdit {
    ButtonOnEdit()
    {
        form.SetClientSize(200, 80);
        edit = new EditStandIn(&form);
        edit->SetBounds(10, 10, 120, 21);
        button = new TDropDownEditButton(edit);
        button->SetFocusControl(edit);
        button->SetBounds(120 - 17, 0, 17, 21);
        // The handler captures this, so it may fire only while the fixture lives; each test keeps
        // its fixture on the stack to the end. It also checks that the wrapper, not the inner
        // speed button, is reported as the sender.
        button->OnClick = [this](TControl* Sender) {
            EXPECT_EQ(Sender, button);
            ++clicks;
        };
        form.ShowForm();
    }
    // The picture is of the inner speed button, so every pixel coordinate in these tests is
    // relative to the 17x21 button face.
    TBitmap Face() { return ControlImage(button->Button()); }
    TForm form;
    EditStandIn* edit;
    TDropDownEditButton* button;
    int clicks = 0;
};

} // namespace

TEST(DropDownEditButton, CustomColourLook)
{
    ButtonOnEdit f;
    f.button->SetButtonWidth(17);
    // The border and the three background and three text colours are all distinct, so each pixel
    // probe tells which state the button was painted in.
    f.edit->border = 0xFF0000;
    f.button->ButtonColor = 0x00FF00;
    f.button->ButtonColorHot = 0x00FFFF;
    f.button->ButtonColorDown = 0xFF00FF;
    f.button->ButtonTextColor = 0x0000FF;
    f.button->ButtonTextColorHot = 0x800000;
    f.button->ButtonTextColorDown = 0x008000;
    TExDropDownSpeedButton& sb = *f.button->Button();

    TBitmap face = f.Face();
    EXPECT_EQ(face.Pixel(2, 2), 0x00FF00u);
    EXPECT_EQ(face.Pixel(8, 8), 0x0000FFu) << "inside the arrow";
    EXPECT_EQ(face.Pixel(5, 7), 0x0000FFu);
    EXPECT_EQ(face.Pixel(8, 12), 0x00FF00u) << "below the arrow";
    // Every one of the 21 rows has the edit's border colour in column 0, so the button continues
    // the edit's border down its left side.
    for (int y = 0; y < 21; ++y) ASSERT_EQ(face.Pixel(0, y), 0xFF0000u) << y;

    // The state is driven on the inner speed button: entering switches to the hot pair, pressing
    // at (8,8) switches to the down pair, and after release and leave the normal colour is back.
    SendMouseEnter(sb);
    face = f.Face();
    EXPECT_EQ(face.Pixel(2, 2), 0x00FFFFu);
    EXPECT_EQ(face.Pixel(8, 8), 0x800000u);
    SendMouseDown(sb, 8, 8);
    face = f.Face();
    EXPECT_EQ(face.Pixel(2, 2), 0xFF00FFu);
    EXPECT_EQ(face.Pixel(8, 8), 0x008000u);
    SendMouseUp(sb, 8, 8);
    SendMouseLeave(sb);
    EXPECT_EQ(f.Face().Pixel(2, 2), 0x00FF00u);

    // Without a border colour of the edit no line is drawn.
    f.edit->border = clNone;
    EXPECT_EQ(f.Face().Pixel(0, 2), 0x00FF00u);
}

TEST(DropDownEditButton, GlyphLookWithoutColours)
{
    ButtonOnEdit f;
    // An 8x8 glyph, white all over with a filled block from (2,2) to (6,6).
    TBitmap glyph(8, 8);
    glyph.Canvas().Brush().SetColor(clWhite);
    glyph.Canvas().FillRect(Rect(0, 0, 8, 8));
    glyph.Canvas().Brush().SetColor(clRed);
    glyph.Canvas().FillRect(Rect(2, 2, 6, 6));
    f.button->SetGlyph(glyph);
    TBitmap face = f.Face();
    EXPECT_EQ(face.Pixel(0, 0), 0x808080u);
    EXPECT_EQ(face.Pixel(15, 20), 0x808080u);
    EXPECT_EQ(face.Pixel(3, 3), clRed);
    // The glyph's white is left out, so (1,1) shows the button face colour while (3,3) shows the
    // block.
    EXPECT_EQ(face.Pixel(1, 1), ColorToRGB(clBtnFace)) << "the glyph's white is left out";
}

TEST(DropDownEditButton, ThemedAndClassicLooksDiffer)
{
    ButtonOnEdit f;
    const TBitmap themed = f.Face();
    // The theme setting is global; it is switched back on right after the classic picture is
    // taken, before any check runs.
    SetThemeActive(false);
    const TBitmap classic = f.Face();
    SetThemeActive(true);
    // The classic look: the black arrow on the button face.
    EXPECT_EQ(classic.Pixel(8, 8), clBlack);
    EXPECT_EQ(classic.Pixel(1, 5), clWhite);
    bool differ = false;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 16; ++x) differ |= themed.Pixel(x, y) != classic.Pixel(x, y);
    EXPECT_TRUE(differ);
}

TEST(DropDownEditButton, ClicksOnTheReleaseOfTheLeftButton)
{
    ButtonOnEdit f;
    TExDropDownSpeedButton& sb = *f.button->Button();
    // A press alone counts nothing; the click is counted on release, and a right-button press and
    // release never count.
    SendMouseDown(sb, 5, 5);
    EXPECT_EQ(f.clicks, 0);
    SendMouseUp(sb, 5, 5);
    EXPECT_EQ(f.clicks, 1);
    SendMouseDown(sb, 5, 5, mbRight);
    SendMouseUp(sb, 5, 5, mbRight);
    EXPECT_EQ(f.clicks, 1);
    // Disabling the wrapper also disables the inner speed button, after which a full left click
    // counts nothing.
    f.button->SetEnabled(false);
    EXPECT_FALSE(sb.Enabled());
    SendMouseDown(sb, 5, 5);
    SendMouseUp(sb, 5, 5);
    EXPECT_EQ(f.clicks, 1);
}

TEST(DropDownEditButton, KeepsItsButtonWidth)
{
    ButtonOnEdit f;
    f.button->SetButtonWidth(17);
    // Neither SetWidth nor SetBounds can change the width: it snaps back to the button width of
    // 17, while the height of 30 passes through to the inner button. Only SetButtonWidth changes
    // it, here to 20.
    f.button->SetWidth(40);
    EXPECT_EQ(f.button->Width(), 17);
    EXPECT_EQ(f.button->Button()->Width(), 17);
    f.button->SetBounds(0, 0, 3, 30);
    EXPECT_EQ(f.button->Width(), 17);
    EXPECT_EQ(f.button->Button()->Height(), 30);
    f.button->SetButtonWidth(20);
    EXPECT_EQ(f.button->Width(), 20);
}

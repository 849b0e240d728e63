// The header and footer strips of the drop-down pop-ups: button layout,
// painting and the footer's size grip.

#include "DropDownDoubles.h"

#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/Input.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/DropDownDraw.h"
#include "widgets/dropdown/DropDownStrips.h"

#include <gtest/gtest.h>

namespace {

struct HeaderOnForm {
    HeaderOnForm()
    {
        // The form's colour is what shows through a header whose colours are all clNone.
        form.SetColor(0x808080);
        form.SetClientSize(200, 60);
        header = new TExHeader(&form);
        header->SetBounds(0, 0, 200, 22);
    }
    // Tests fill host.header before Attach; after a later change to it, they call SetExDropDown
    // again (and CreateButtons when the buttons change) so the header reads the settings anew.
    void Attach()
    {
        header->SetExDropDown(&host);
        header->CreateButtons();
        form.ShowForm();
    }
    TBitmap Picture() { return ControlImage(header); }
    TForm form;
    RecordingDropDownHost host;
    TExHeader* header;
};

// Measures the text with the given font on a 1x1 scratch canvas, to give the expected automatic
// button sizes.
TSize TextSize(const TFont& font, const std::string& text)
{
    TBitmap scratch(1, 1);
    scratch.Canvas().Font().Assign(font);
    return GetTextExtent(scratch.Canvas(), text);
}

} // namespace

TEST(DropDownHeader, ButtonsStandInARowWithoutGaps)
{
    HeaderOnForm f;
    for (const char* caption : {"One", "Two", "Three"}) f.host.header.Buttons().Add()->SetCaption(caption);
    f.host.header.Caption = "A caption";
    f.Attach();
    const auto& list = f.header->ButtonList();
    ASSERT_EQ(list.Count(), 3);
    // The buttons are right-aligned in list order: the first ends at 198, 2 pixels inside the
    // 200-wide header, and each next one ends where the previous one starts.
    EXPECT_EQ(list.Items(0)->Left() + list.Items(0)->Width(), 198);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(list.Items(i)->Left() + list.Items(i)->Width(), list.Items(i - 1)->Left()) << i;
    // The caption area ends 2 pixels before the leftmost button, the last in the list.
    EXPECT_EQ(f.header->CaptionRect().Right, list.Items(2)->Left() - 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.Items(i)->Tag, i);
        EXPECT_EQ(list.Items(i)->Appearance(), &f.host.buttons) << "the edit's own appearance, shared";
    }

    // A click reaches the edit with the button's index.
    SendClick(*list.Items(1), 2, 2);
    EXPECT_EQ(f.host.headerClicks, std::vector<int>{1});
    EXPECT_TRUE(f.host.closes.empty()) << "header buttons close nothing";

    // With left alignment the first button starts at 2 and each next one follows it without a gap.
    f.host.header.ButtonAlignment = baLeft;
    f.header->SetExDropDown(&f.host);
    f.header->CreateButtons();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0)->Left(), 2);
    EXPECT_EQ(list.Items(1)->Left(), 2 + list.Items(0)->Width());
}

TEST(DropDownHeader, ButtonSizes)
{
    HeaderOnForm f;
    auto& items = f.host.header.Buttons();
    items.Add()->SetCaption("Auto");
    items.Add()->SetCaption("Tall");
    items.Items(1)->SetHeight(40);
    items.Add()->SetCaption("Wide");
    items.Items(2)->SetWidth(70);
    f.Attach();
    const auto& list = f.header->ButtonList();
    const TSize text = TextSize(f.host.buttons.Font(), "Auto");
    // An automatic button is its text plus 8 pixels wide and plus 4 high. A set height of 40 is
    // cut to the button area, 22 - 2 - 3 = 17, starting at top 2; a set width of 70 is kept.
    EXPECT_EQ(list.Items(0)->Width(), text.cx + 8);
    EXPECT_EQ(list.Items(0)->Height(), text.cy + 4);
    EXPECT_EQ(list.Items(1)->Height(), 22 - 2 - 3) << "cut to the button area";
    EXPECT_EQ(list.Items(1)->Top(), 2);
    EXPECT_EQ(list.Items(2)->Width(), 70);
}

TEST(DropDownHeader, Backgrounds)
{
    HeaderOnForm f;
    f.host.header.Color = clNone;
    f.host.header.ColorTo = clNone;
    f.host.header.BorderColor = clNone;
    f.Attach();
    EXPECT_EQ(f.Picture().Pixel(100, 11), 0x808080u) << "the parent shows through";

    f.host.header.Color = 0x000000;
    f.host.header.ColorTo = 0xFFFFFF;
    // A vertical gradient from 0x000000 to 0xFFFFFF is the same across each row, near black in the
    // top row and brighter further down.
    f.host.header.GradientDirection = gdVertical;
    f.header->SetExDropDown(&f.host);
    TBitmap p = f.Picture();
    EXPECT_LE(GetRValue(p.Pixel(100, 0)), 3);
    EXPECT_EQ(p.Pixel(100, 0), p.Pixel(3, 0));
    EXPECT_EQ(p.Pixel(100, 21), RGB(252, 252, 252)) << "the last of 80 bands";
    EXPECT_GT(GetRValue(p.Pixel(100, 11)), GetRValue(p.Pixel(100, 5)));

    f.host.header.BorderColor = clBlack;
    f.header->SetExDropDown(&f.host);
    p = f.Picture();
    EXPECT_EQ(p.Pixel(100, 21), clBlack) << "the bottom line";
    // With a black border the bottom row is the border line, while the top row and the left column
    // carry the 0xCCCCCC inner highlight.
    EXPECT_EQ(p.Pixel(100, 0), 0xCCCCCCu) << "the inner highlight";
    EXPECT_EQ(p.Pixel(0, 10), 0xCCCCCCu);

    // Without a pop-up border the strip frames itself; the highlight lies over
    // the frame's left, top and right lines, the bottom line stays.
    f.host.borderColor = clNone;
    f.host.header.BorderColor = clRed;
    f.host.header.BorderWidth = 2;
    f.header->SetExDropDown(&f.host);
    p = f.Picture();
    EXPECT_TRUE(p.Pixel(0, 10) == clRed || p.Pixel(1, 10) == clRed);
    EXPECT_TRUE(p.Pixel(100, 0) == clRed || p.Pixel(100, 1) == clRed);
    EXPECT_EQ(p.Pixel(100, 21), clRed);
}

TEST(DropDownHeader, CaptionsAndOwnerDrawing)
{
    HeaderOnForm f;
    f.host.header.Color = clWhite;
    f.host.header.ColorTo = clNone;
    f.host.header.BorderColor = clNone;
    f.host.header.Caption = "<b>Header</b>";
    f.host.header.Font().SetColor(clBlue);
    f.Attach();
    auto blueIn = [](const TBitmap& p) {
        int n = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) n += p.Pixel(x, y) == clBlue;
        return n;
    };
    EXPECT_GT(blueIn(f.Picture()), 10);

    std::string asked;
    // OnGetText receives the raw caption markup and may replace it; returning an empty text leaves
    // no blue pixel in the picture.
    f.header->OnGetText = [&](TControl* Sender, std::string& Text) {
        EXPECT_EQ(Sender, f.header);
        asked = Text;
        Text = "";
    };
    EXPECT_EQ(blueIn(f.Picture()), 0);
    EXPECT_EQ(asked, "<b>Header</b>");

    f.header->OnGetText = nullptr;
    // The handler paints the whole strip; sampled every second row and every seventh column, every
    // point shows its fill.
    f.header->OnDrawBackGround = [&](TControl*, TCanvas& c, const TRect& r) {
        c.Brush().SetColor(0x00FF00);
        c.FillRect(r);
    };
    const TBitmap p = f.Picture();
    for (int y = 0; y < 22; y += 2)
        for (int x = 0; x < 200; x += 7) ASSERT_EQ(p.Pixel(x, y), 0x00FF00u) << x << "," << y;
}

namespace {

// The footer lies along the bottom of a 200x100 panel (top 78, 22 high); RecordingSizingPanel
// records the sizing calls the grip makes.
struct FooterOnPanel {
    FooterOnPanel()
    {
        form.SetClientSize(300, 200);
        panel = new RecordingSizingPanel(&form);
        panel->SetBounds(10, 10, 200, 100);
        footer = new TExFooter(panel);
        footer->SetBounds(0, 78, 200, 22);
        host.footer.Color = clWhite;
        host.footer.ColorTo = clNone;
        host.footer.BorderColor = 0x0000FF;
    }
    void Attach()
    {
        footer->SetExDropDown(&host);
        footer->CreateButtons();
        form.ShowForm();
    }
    TForm form;
    RecordingDropDownHost host;
    RecordingSizingPanel* panel;
    TExFooter* footer;
};

} // namespace

TEST(DropDownFooter, ButtonAreaLeavesRoomForTheGrip)
{
    FooterOnPanel f;
    f.host.footer.Buttons().Add()->SetCaption("OK");
    f.Attach();
    // A size grip takes 14 pixels at the right, so the button area ends at 186 and the only button
    // ends there too. host.sizeable takes effect without a fresh SetExDropDown call.
    EXPECT_EQ(f.footer->ButtonArea().Right, 200 - 14);
    EXPECT_EQ(f.footer->ButtonList().Items(0)->Left() + f.footer->ButtonList().Items(0)->Width(), 186);
    f.host.sizeable = false;
    EXPECT_EQ(f.footer->ButtonArea().Right, 200 - 2);
    f.host.sizeable = true;
    f.host.footer.SizeGrip = false;
    f.footer->SetExDropDown(&f.host);
    EXPECT_EQ(f.footer->ButtonArea().Right, 200 - 2);
    // With no grip the button area keeps 2 pixels inside each edge of the 200x22 footer: (2, 2,
    // 198, 20).
    EXPECT_EQ(f.footer->ButtonArea(), Rect(2, 2, 198, 20));
}

TEST(DropDownFooter, SizeGripPictureCursorAndPress)
{
    FooterOnPanel f;
    f.Attach();
    TBitmap p = ControlImage(f.footer);
    // L is the grip's left edge: 16 pixels wide and 1 pixel in from the right edge, 200 - 1 - 16 =
    // 183; B is the footer's height.
    const int L = 200 - 1 - 16, B = 22;
    EXPECT_EQ(p.Pixel(L + 12, B - 13), 0x0000FFu);
    EXPECT_EQ(p.Pixel(L + 14, B - 11), clWhite);
    EXPECT_EQ(p.Pixel(L + 4, B - 5), 0x0000FFu);
    EXPECT_EQ(p.Pixel(L + 9, B - 4), 0x0000FFu);

    const TCursor before = ScreenCursor();
    SetScreenCursor(crHandPoint);
    SendMouseEnter(*f.footer);
    // Over the grip the cursor becomes the diagonal size cursor; moving off it brings back the
    // cursor set before, crHandPoint.
    SendMouseMove(*f.footer, 195, 17, false);
    EXPECT_EQ(ScreenCursor(), crSizeNWSE);
    SendMouseMove(*f.footer, 50, 10, false);
    EXPECT_EQ(ScreenCursor(), crHandPoint);

    // A press on the grip starts the panel's sizing at the press point in screen coordinates, a
    // move passes the new point the same way, and the release ends the sizing.
    SendMouseDown(*f.footer, 195, 17);
    ASSERT_EQ(f.panel->starts.size(), 1u);
    EXPECT_EQ(f.panel->starts[0], ControlToScreen(*f.footer, {195, 17}));
    SendMouseMove(*f.footer, 220, 40);
    ASSERT_EQ(f.panel->moves.size(), 1u);
    EXPECT_EQ(f.panel->moves[0], ControlToScreen(*f.footer, {220, 40}));
    SendMouseUp(*f.footer, 220, 40);
    EXPECT_FALSE(f.panel->sizing);
    SendMouseDown(*f.footer, 50, 10);
    EXPECT_EQ(f.panel->starts.size(), 1u) << "a press off the grip sizes nothing";
    SendMouseUp(*f.footer, 50, 10);
    SendMouseLeave(*f.footer);
    // The screen cursor is global, so the test puts back the one it found.
    SetScreenCursor(before);
}

TEST(DropDownFooter, NoGripWithoutSizeablePopUp)
{
    FooterOnPanel f;
    f.host.sizeable = false;
    f.Attach();
    const TBitmap p = ControlImage(f.footer);
    const int L = 200 - 1 - 16, B = 22;
    // Without a sizeable pop-up the grip's pixels show the footer background, the cursor does not
    // change over that corner, and a press there starts no sizing.
    EXPECT_EQ(p.Pixel(L + 12, B - 13), clWhite);
    EXPECT_EQ(p.Pixel(L + 14, B - 11), clWhite);
    SendMouseMove(*f.footer, 195, 17, false);
    EXPECT_NE(ScreenCursor(), crSizeNWSE);
    SendMouseDown(*f.footer, 195, 17);
    SendMouseUp(*f.footer, 195, 17);
    EXPECT_TRUE(f.panel->starts.empty());
}

TEST(DropDownFooter, BorderIsTheTopLine)
{
    FooterOnPanel f;
    f.host.footer.SizeGrip = false;
    f.Attach();
    TBitmap p = ControlImage(f.footer);
    // The footer's border is a line in its top row; row 1 and the bottom row both carry BlendColor
    // of the border colour with white at 20.
    EXPECT_EQ(p.Pixel(100, 0), 0x0000FFu);
    EXPECT_EQ(p.Pixel(100, 1), BlendColor(0x0000FF, clWhite, 20)) << "the inner highlight below it";
    EXPECT_EQ(p.Pixel(100, 21), BlendColor(0x0000FF, clWhite, 20));
}

// The calculator's key pad: the standard keys and their layout, clicks as
// a mouse gives them, hot and pressed keys, custom mode and the key colours.

#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/CalculatorPanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a shown form with a 230 by 150 white pad of default keys. Each index the pad reports
// through OnButtonClick is stored in clicks, so every case can check exactly which clicks reached
// the owner.
struct PanelForm {
    PanelForm()
    {
        form.SetClientSize(300, 200);
        panel = new TCustomButtonPanel(&form);
        panel->SetBounds(0, 0, 230, 150);
        panel->SetColor(clWhite);
        panel->CreateDefaultKeys();
        panel->OnButtonClick = [this](TControl*, int i) { clicks.push_back(i); };
        form.ShowForm();
    }
    // Gives the middle of key i's rectangle in panel coordinates using integer halving. For key 7
    // at (46, 38, 80, 64) that is (63, 51), well inside the key and clear of the one-pixel overlap
    // with key 8.
    TPoint Centre(int i) const
    {
        const TRect r = panel->Buttons().Items(i)->KeyRect();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    TForm form;
    TCustomButtonPanel* panel;
    std::vector<int> clicks;
};

// Reads a key rectangle through a const panel, so the layout checks work on a const reference.
TRect KeyRectOf(const TCustomButtonPanel& p, int i) { return p.Buttons().Items(i)->KeyRect(); }

} // namespace

// Checks a sample of the default keys by index: caption, name, tag and the special flag. The
// special flag alone decides the caption colour: 0x000080 for special keys, white for the rest.
TEST(CalculatorPanel, StandardKeys)
{
    PanelForm f;
    const TButtonItems& keys = f.panel->Buttons();
    // ASSERT ends the case on a wrong count, since the indexed lookups below would otherwise go
    // past the last key.
    ASSERT_EQ(keys.Count(), 28);
    const struct {
        int index;
        const char* caption;
        const char* name;
        int tag;
        bool special;
    } cases[] = {
        {0, "", "BTN_ON", 30, false},     {1, "Back", "BTN_BACK", 31, true}, {3, "C", "BTN_C", 16, true},
        {7, "M+", "BTN_M+", 36, true},    {8, "0", "BTN_0", 0, false},       {11, "7", "BTN_7", 7, false},
        {15, "+/-", "BTN_+/-", 14, false}, {16, ".", "BTN_.", 15, false},    {20, "/", "BTN_/", 13, true},
        {24, "=", "BTN_=", 17, true},     {25, "1/x", "BTN_1/x", 38, false}, {27, "sqrt", "BTN_sqrt", 37, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TButtonItem& k = *keys.Items(c.index);
        EXPECT_EQ(k.Caption(), c.caption);
        EXPECT_EQ(k.Name(), c.name);
        EXPECT_EQ(k.Tag(), c.tag);
        EXPECT_EQ(k.Special(), c.special);
        // The expected colour is derived from the row's special flag, so the table needs no colour
        // column.
        EXPECT_EQ(k.CaptionColor(), c.special ? TColor(0x000080) : clWhite);
    }
}

// The sums in the message below also give the first table. At 230 by 150 a key is (214 - 8) / 6 =
// 34 wide and (134 - 4) / 5 = 26 high. So key 7 starts at x 8 + 34 + 4 = 46 and y 8 + 26 + 4 = 38.
TEST(CalculatorPanel, LayoutFollowsThePanelSize)
{
    PanelForm f;
    const TCustomButtonPanel& p = *f.panel;
    const struct {
        int index;
        TRect rect;
    } cases[] = {
        {11, Rect(46, 38, 80, 64)},   // 7: 34 x 26
        {12, Rect(79, 38, 113, 64)},  // 8 overlaps 7 by one pixel
        {24, Rect(183, 113, 217, 139)}, // =
        {0, Rect(8, 8, 42, 34)},      // ON
        {1, Rect(46, 8, 100, 34)},    // Back, 54 wide
        {2, Rect(104, 8, 158, 34)},   // CE
        {3, Rect(162, 8, 217, 34)},   // C reaches the right edge of the last column
        {4, Rect(8, 38, 42, 64)},     // MC
        {7, Rect(8, 113, 42, 139)},   // M+
        {20, Rect(150, 38, 184, 64)}, // / after the 4-pixel gap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(KeyRectOf(p, c.index), c.rect);
    }
    // Resizing alone re-lays the keys, with no LayoutKeys call. Key 7 becomes 44 by 32 and starts
    // at 8 + 44 + 4 = 56 and 8 + 32 + 4 = 44.
    f.panel->SetBounds(0, 0, 290, 180);
    EXPECT_EQ(KeyRectOf(p, 11), Rect(56, 44, 100, 76)) << "w = (274 - 8) / 6, h = (164 - 4) / 5";
}

// A key clicks only when the press and the release fall on the same key. Releasing over another
// key drops the press, reports nothing and sets DownKey back to -1.
TEST(CalculatorPanel, AClickCountsOnlyOnThePressedKey)
{
    PanelForm f;
    const TPoint seven = f.Centre(11), eight = f.Centre(12);
    SendMouseDown(*f.panel, seven.X, seven.Y);
    EXPECT_EQ(f.panel->DownKey(), 11);
    SendMouseUp(*f.panel, eight.X, eight.Y);
    EXPECT_TRUE(f.clicks.empty());
    EXPECT_EQ(f.panel->DownKey(), -1);

    SendMouseDown(*f.panel, seven.X, seven.Y);
    SendMouseUp(*f.panel, seven.X, seven.Y);
    EXPECT_EQ(f.clicks, std::vector<int>{11});

    // Between keys nothing is pressed.
    SendMouseDown(*f.panel, 44, 50);
    SendMouseUp(*f.panel, 44, 50);
    // x 44 lies in the 4-pixel gap between the first column (8 to 42) and key 7 (from 46). So no
    // key went down and no second click arrives.
    EXPECT_EQ(f.clicks, std::vector<int>{11});
}

// HotKey names the key under the pointer. It becomes -1 off the keys or when the pointer leaves
// the panel.
TEST(CalculatorPanel, HotKeyFollowsThePointerAndADisabledKeyIsNeitherHotNorPressed)
{
    PanelForm f;
    const TPoint seven = f.Centre(11), eight = f.Centre(12);
    SendMouseMove(*f.panel, seven.X, seven.Y, false);
    EXPECT_EQ(f.panel->HotKey(), 11);
    SendMouseMove(*f.panel, 2, 2, false);
    EXPECT_EQ(f.panel->HotKey(), -1);
    SendMouseMove(*f.panel, seven.X, seven.Y, false);
    SendMouseLeave(*f.panel);
    EXPECT_EQ(f.panel->HotKey(), -1);

    f.panel->Buttons().Items(12)->SetEnabled(false);
    SendMouseMove(*f.panel, seven.X, seven.Y, false);
    SendMouseMove(*f.panel, eight.X, eight.Y, false);
    EXPECT_EQ(f.panel->HotKey(), -1) << "moving onto a disabled key clears the hot key";
    // A press on the disabled key 8 leaves DownKey at -1, so the release has nothing to click.
    SendMouseDown(*f.panel, eight.X, eight.Y);
    EXPECT_EQ(f.panel->DownKey(), -1);
    SendMouseUp(*f.panel, eight.X, eight.Y);
    EXPECT_TRUE(f.clicks.empty());
}

// CreateDefaultKeys fills only an empty list, while ResetKeys rebuilds all 28 defaults and drops
// the edited caption of key 0. In plCustom mode no defaults are made, and resizing leaves hand-set
// rectangles alone.
TEST(CalculatorPanel, DefaultKeysResetAndCustomMode)
{
    PanelForm f;
    TButtonItems& keys = f.panel->Buttons();
    keys.Delete(27);
    keys.Items(0)->SetCaption("x");
    f.panel->CreateDefaultKeys();
    EXPECT_EQ(keys.Count(), 27) << "a panel with keys gets no default keys";
    f.panel->ResetKeys();
    ASSERT_EQ(keys.Count(), 28);
    EXPECT_EQ(keys.Items(0)->Caption(), "");
    EXPECT_EQ(keys.Items(27)->Caption(), "sqrt");

    f.panel->ClearKeys();
    f.panel->SetButtonPanelType(plCustom);
    f.panel->CreateDefaultKeys();
    EXPECT_EQ(keys.Count(), 0);
    TButtonItem* own = keys.Add();
    // SetKeyRect takes left, top, width and height, so (3, 4, 50, 20) is stored as Rect(3, 4, 53,
    // 24).
    own->SetKeyRect(3, 4, 50, 20);
    f.panel->LayoutKeys();
    f.panel->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(own->KeyRect(), Rect(3, 4, 53, 24)) << "custom keys stay where they are";
}

TEST(CalculatorPanel, KeyCaptionsAreDrawnInTheirColours)
{
    PanelForm f;
    TButtonAppearance& look = f.panel->ButtonAppearance();
    look.SetTextColor(0x00C000);
    look.SetSpecialTextColor(0x0000E0);
    f.panel->Repaint();
    const TBitmap pic = ControlImage(f.panel);
    // Counts the pixels inside a key's rectangle that match the given colour exactly.
    auto colourIn = [&](int index, TColor colour) {
        const TRect r = KeyRectOf(*f.panel, index);
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) n += pic.Pixel(x, y) == colour;
        return n;
    };
    EXPECT_GT(colourIn(11, 0x00C000), 0) << "the digit 7 in TextColor";
    EXPECT_EQ(colourIn(11, 0x0000E0), 0);
    EXPECT_GT(colourIn(24, 0x0000E0), 0) << "= in SpecialTextColor";
    EXPECT_EQ(colourIn(0, 0x00C000) + colourIn(0, 0x0000E0), 0) << "ON has no caption";
    // The caption of a key without picture is centred: its coloured pixels
    // lie around the key's middle.
    const TRect r = KeyRectOf(*f.panel, 11);
    // Starting left at the right edge and right at the left edge lets the first coloured pixel set
    // both. With no coloured pixel the midpoint equals the key's own, so the earlier EXPECT_GT on
    // key 11 is what proves a caption was drawn.
    int left = r.Right, right = r.Left;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (pic.Pixel(x, y) == 0x00C000) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Allows two pixels of rounding; key 7's middle is x (46 + 80) / 2 = 63.
    EXPECT_LE(std::abs((left + right) / 2 - (r.Left + r.Right) / 2), 2);
    // The panel of its own has a black frame.
    EXPECT_EQ(pic.Pixel(0, 0), clBlack);
    EXPECT_EQ(pic.Pixel(229, 149), clBlack);
}

TEST(CalculatorPanel, AppearanceDefaultsAndAssign)
{
    TButtonAppearance a;
    EXPECT_EQ(a.Color(), TColor(0x9A915F));
    EXPECT_EQ(a.ColorDisabled(), TColor(0xF2F2F2));
    EXPECT_EQ(a.ColorChecked(), TColor(0xF5D8CA)) << "0xF5F0E1 darkened by 10 % in red and green";
    EXPECT_EQ(a.Font().Size(), 10);
    EXPECT_TRUE(a.Font().Style().Contains(fsBold));
    int changes = 0;
    // The handler is attached only after construction, so only the changes Assign makes are
    // counted.
    a.OnChange = [&](TObject*) { ++changes; };
    TButtonAppearance b;
    b.SetColorHot(0x123456);
    b.SetGlowColorDown(0x654321);
    b.SetSpecialTextColor(0x0000FF);
    // Assign copies every colour of b into a, but only some setters fire OnChange, which the count
    // below shows.
    a.Assign(&b);
    EXPECT_EQ(a.ColorHot(), TColor(0x123456));
    EXPECT_EQ(a.GlowColorDown(), TColor(0x654321));
    EXPECT_EQ(a.SpecialTextColor(), TColor(0x0000FF));
    EXPECT_EQ(changes, 2) << "ColorHot and SpecialTextColor changed; the glow colour does not notify";
}

// The pad lets go of an image list and of an edit destroyed elsewhere, and
// draws its keys without the list after.
TEST(CalculatorPanel, AnImageListOrEditDestroyedElsewhereIsLetGo)
{
    PanelForm f;
    auto* images = new TCustomImageList(16, 16);
    TBitmap b(16, 16);
    images->Add(b);
    f.panel->SetImages(images);
    f.panel->Buttons().Items(0)->SetImageIndex(0);
    auto* edit = new TEdit(&f.form);
    f.panel->SetEdit(edit);
    // The pad is given both objects, which are then deleted directly. The pad must learn of each
    // destruction and clear Images() and Edit() to nullptr.
    delete images;
    EXPECT_EQ(f.panel->Images(), nullptr);
    delete edit;
    EXPECT_EQ(f.panel->Edit(), nullptr);
    // Layout, painting and a click must all work without the list. Key 0 still has image index 0,
    // and its click is still reported as index 0.
    f.panel->LayoutKeys();
    ControlImage(f.panel);
    SendClick(*f.panel, f.Centre(0).X, f.Centre(0).Y);
    EXPECT_EQ(f.clicks, std::vector<int>{0});
}

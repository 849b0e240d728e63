// The colour box selector on a form: the discrete palette's layout, the
// mouse as a person moves and presses it, the keys of the picker and the
// box borders on its picture (0x00BBGGRR).

#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/ColorBoxSelector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct BoxesOnForm {
    explicit BoxesOnForm(bool palette = true)
    {
        form.SetClientSize(260, 200);
        form.SetColor(clWhite);
        boxes = new TCustomColorSelector(&form);
        boxes->SetLeft(10);
        boxes->SetTop(10);
        boxes->OnItemSelect = [this](TControl*) { selections.push_back(boxes->ItemIndex()); };
        if (palette) boxes->FillDiscretePalette();
        boxes->UpdateLayout();
        form.ShowForm();
        ActivateWindowOf(form);
    }
    TRect Box(int i) { return boxes->Items().GetItem(i)->BoxRect(); }
    TPoint Centre(int i) { return {(Box(i).Left + Box(i).Right) / 2, (Box(i).Top + Box(i).Bottom) / 2}; }
    TColor PixelAt(int x, int y) { return ControlImage(boxes).Pixel(x, y); }
    TForm form;
    TCustomColorSelector* boxes;
    std::vector<int> selections;
};

} // namespace

TEST(ColorBoxSelector, DiscretePaletteLayout)
{
    BoxesOnForm f;
    ASSERT_EQ(f.boxes->Items().Count(), 60);
    EXPECT_EQ(f.boxes->Width(), 165);
    EXPECT_EQ(f.boxes->Height(), 84);
    EXPECT_EQ(f.Box(0), (TRect{4, 4, 16, 16}));
    EXPECT_EQ(f.Box(1), (TRect{20, 4, 32, 16}));
    EXPECT_EQ(f.Box(10), (TRect{4, 20, 16, 32})) << "a gap below the standalone row";
    EXPECT_EQ(f.Box(20), (TRect{4, 32, 16, 44})) << "strip boxes touch";
    EXPECT_EQ(f.Box(59), (TRect{148, 68, 160, 80}));
    EXPECT_EQ(f.boxes->Items().GetItem(0)->ColorBoxPos(), ipStandAlone);
    EXPECT_EQ(f.boxes->Items().GetItem(10)->ColorBoxPos(), ipTop);
    EXPECT_EQ(f.boxes->Items().GetItem(35)->ColorBoxPos(), ipMiddle);
    EXPECT_EQ(f.boxes->Items().GetItem(59)->ColorBoxPos(), ipBottom);
    EXPECT_EQ(f.boxes->Items().GetItem(59)->Color(), 0x064897u);

    EXPECT_EQ(f.boxes->ItemAtPos(4, 4), 0);
    EXPECT_EQ(f.boxes->ItemAtPos(16, 4), -1) << "right edge excluded";
    EXPECT_EQ(f.boxes->ItemAtPos(159, 79), 59);

    // The first of the two boxes with that colour.
    f.boxes->SetSelectedColor(0x7F7F7F);
    EXPECT_EQ(f.boxes->ItemIndex(), 11);
    f.boxes->SetSelectedColor(0x123456);
    EXPECT_EQ(f.boxes->ItemIndex(), -1);
    EXPECT_EQ(f.boxes->SelectedColor(), 0x123456u);

    // Picture: the standalone box's border, the strip's shared border.
    EXPECT_EQ(f.PixelAt(4, 10), 0xC5C5C5u);
    EXPECT_EQ(f.PixelAt(10, 10), 0xFFFFFFu) << "box 0 is white";
    EXPECT_EQ(f.PixelAt(26, 10), 0x000000u) << "box 1 is black";
    EXPECT_EQ(f.PixelAt(16, 10), 0xC5C5C5u) << "the closed path's right edge";
    EXPECT_EQ(f.PixelAt(10, 38), 0xD8D8D8u) << "box 20 inside";
    EXPECT_EQ(f.PixelAt(4, 38), 0xC5C5C5u) << "the strip's left edge";
}

TEST(ColorBoxSelector, EmptySelector)
{
    BoxesOnForm f(false);
    EXPECT_EQ(f.boxes->Width(), 100);
    EXPECT_EQ(f.boxes->Height(), 50);
    for (int key : {VK_NEXT, VK_END, VK_PRIOR, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN})
        for (bool open : {false, true}) f.boxes->HandleKey(key, false, open);
    EXPECT_EQ(f.boxes->ItemIndex(), -1);
    EXPECT_TRUE(f.selections.empty());
    f.boxes->SetItemIndex(0);
    EXPECT_EQ(f.boxes->ItemIndex(), -1);
}

TEST(ColorBoxSelector, IndexPastTheLastBoxIsIgnored)
{
    BoxesOnForm f;
    f.boxes->SetItemIndex(5);
    f.boxes->SetItemIndex(60);
    f.boxes->SetItemIndex(1000);
    EXPECT_EQ(f.boxes->ItemIndex(), 5);
    EXPECT_EQ(f.boxes->SelectedColor(), 0x4D50C0u);
    EXPECT_EQ(f.selections, std::vector<int>{5});
    // A disabled box is never selected nor hot.
    f.boxes->Items().GetItem(6)->SetEnabled(false);
    SendClick(*f.boxes, f.Centre(6).X, f.Centre(6).Y);
    SendMouseMove(*f.boxes, f.Centre(6).X, f.Centre(6).Y, false);
    EXPECT_EQ(f.boxes->ItemIndex(), 5);
    EXPECT_EQ(f.boxes->ItemHot(), -1);
}

TEST(ColorBoxSelector, Keys)
{
    struct Case {
        int start, key;
        bool editorEnabled, open;
        int expected;
    };
    const Case cases[] = {
        {55, VK_DOWN, false, true, 55},   // 65 is past the last box
        {55, VK_DOWN, false, false, 56},  // closed: next
        {25, VK_DOWN, false, true, 35},   // open: a row down
        {25, VK_UP, false, true, 15},     // open: a row up
        {5, VK_UP, false, true, 5},       // no row above
        {25, VK_UP, false, false, 24},    // closed: previous
        {-1, VK_DOWN, false, true, 0},    // nothing selected: the first
        {-1, VK_UP, false, true, 0},      // the same upwards
        {-1, VK_DOWN, false, false, 0},   // closed: next of none
        {-1, VK_UP, false, false, -1},    // closed: previous of none
        {30, VK_LEFT, true, false, 30},   // the editor keeps Left
        {30, VK_RIGHT, true, false, 30},  // and Right
        {30, VK_LEFT, true, true, 29},    // open: the boxes take them
        {30, VK_RIGHT, false, false, 31}, // no editor: next
        {30, VK_NEXT, false, true, 59},
        {30, VK_END, false, false, 59},
        {30, VK_PRIOR, false, true, 0},
        {30, VK_HOME, false, false, 0},
        {30, VK_ESCAPE, false, true, 30}, // not a key of the boxes
    };
    for (const Case& c : cases) {
        BoxesOnForm f;
        f.boxes->SetItemIndex(c.start);
        f.boxes->HandleKey(c.key, c.editorEnabled, c.open);
        EXPECT_EQ(f.boxes->ItemIndex(), c.expected) << c.start << " key " << c.key << " open " << c.open;
    }
    BoxesOnForm disabled;
    disabled.boxes->SetEnabled(false);
    disabled.boxes->HandleKey(VK_END, false, true);
    EXPECT_EQ(disabled.boxes->ItemIndex(), -1);
}

TEST(ColorBoxSelector, MouseAndBorders)
{
    BoxesOnForm f;
    const TPoint c25 = f.Centre(25), c26 = f.Centre(26);
    SendMouseMove(*f.boxes, c25.X, c25.Y, false);
    EXPECT_EQ(f.boxes->ItemHot(), 25);
    const TRect r25 = f.Box(25);
    EXPECT_EQ(f.PixelAt(r25.Left, r25.Top + 5), 0x3694F2u) << "hot outer border";
    EXPECT_EQ(f.PixelAt(r25.Left + 1, r25.Top + 5), 0x94E2FFu) << "hot inner border";

    SendClick(*f.boxes, c25.X, c25.Y);
    EXPECT_EQ(f.selections, std::vector<int>{25});
    EXPECT_EQ(f.boxes->SelectedColor(), 0xB7B9E5u);
    EXPECT_EQ(f.PixelAt(r25.Left, r25.Top + 5), 0x0000FFu) << "the selected look wins under the mouse";
    EXPECT_EQ(f.PixelAt(r25.Left + 1, r25.Top + 5), 0x94E2FFu);

    SendMouseMove(*f.boxes, c26.X, c26.Y, false);
    EXPECT_EQ(f.boxes->ItemHot(), 26);
    EXPECT_EQ(f.PixelAt(r25.Left, r25.Top + 5), 0x0000FFu);
    // Off the boxes, then out of the panel: nothing is hot.
    SendMouseMove(*f.boxes, 2, 2, false);
    EXPECT_EQ(f.boxes->ItemHot(), -1);
    SendMouseMove(*f.boxes, c26.X, c26.Y, false);
    SendMouseLeave(*f.boxes);
    EXPECT_EQ(f.boxes->ItemHot(), -1);

    // The custom style keeps the colours written by hand.
    f.boxes->SetItemColorStyle(scCustom);
    f.boxes->ColorBoxAppearance().OuterBorderColorSelected = 0x00FF00;
    f.boxes->SetItemColorStyle(scWindows7);
    EXPECT_EQ(f.boxes->ColorBoxAppearance().OuterBorderColorSelected, 0x0000FFu);
    f.boxes->SetItemColorStyle(scCustom);
    f.boxes->ColorBoxAppearance().OuterBorderColorSelected = 0x00FF00;
    EXPECT_EQ(f.PixelAt(r25.Left, r25.Top + 5), 0x00FF00u);

    // Moves of the hot box, as the picker's wheel makes them.
    f.boxes->HotNext();
    EXPECT_EQ(f.boxes->ItemHot(), 0);
    f.boxes->HotPrevious();
    EXPECT_EQ(f.boxes->ItemHot(), -1);
}

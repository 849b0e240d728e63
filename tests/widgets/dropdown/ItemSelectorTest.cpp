// The item selector as a person uses it: items laid out in columns, the
// mouse moving, pressing and releasing over them, wheel steps and the
// scroll bar's thumb, and the faces of hot items on grabbed pictures.

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "support/gui/ScrollBoxInput.h"
#include "platform/Screens.h"
#include "platform/services/SysUtils.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/ItemSelector.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each test builds one of these: a shown, active 300 x 260 grey form holding one selector at
// (10,10), 200 wide and `height` tall. Every OnItemSelect call is checked to come from that
// selector, and the ItemIndex it carries is appended to `selections`, so tests compare the whole
// sequence of reports, repeats included.
struct SelectorOnForm {
    explicit SelectorOnForm(int height = 150)
    {
        form.SetClientSize(300, 260);
        form.SetColor(0x808080);
        selector = new TExCustomItemSelector(&form);
        selector->SetBounds(10, 10, 200, height);
        // The handler reads ItemIndex at the moment of the report, so an index stored without
        // being clamped (5 for a one-item list) is recorded as given.
        selector->OnItemSelect = [this](TControl* Sender) {
            EXPECT_EQ(Sender, selector);
            selections.push_back(selector->ItemIndex());
        };
        form.ShowForm();
        ActivateWindowOf(form);
    }
    // Item rects, mouse events and grabbed pictures all use the panel's own client coordinates,
    // not the selector's.
    TCustomItemSelector& Panel() { return *selector->SelectorPanel(); }
    TSelectorItem* Add(const std::string& caption)
    {
        TSelectorItem* item = selector->Items().Add();
        item->SetCaption(caption);
        return item;
    }
    // Colour boxes without captions: 22 x 22 items.
    void AddBoxes(int n)
    {
        selector->SetSelectorType(stColor);
        // Colours step by 0x010203 per item (item 2 gets 0x020406), so no two boxes share a
        // colour; UpdateSelectorPanel re-lays out the panel so ItemRect sees the new items.
        for (int i = 0; i < n; ++i) selector->Items().Add()->SetColor(static_cast<TColor>(i * 0x010203));
        selector->UpdateSelectorPanel();
    }
    TRect ItemRect(int i)
    {
        TRect r;
        // For an index with no item the rect comes back as {-1, -1, -1, -1}, as the three-column
        // test checks with index 99.
        Panel().GetItemRect(i, r);
        return r;
    }
    TPoint Centre(int i)
    {
        const TRect r = ItemRect(i);
        // Integer midpoint: the 22 x 22 box at {2, 2, 24, 24} gives (13, 13).
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // The final false sends the move with no button held, so it only hot-tracks.
    void MoveTo(int i) { SendMouseMove(Panel(), Centre(i).X, Centre(i).Y, false); }
    void ClickOn(int i) { SendClick(Panel(), Centre(i).X, Centre(i).Y); }
    // Where the item stands in the container's visible area.
    TRect Shown(int i)
    {
        // Both origins in screen coordinates; their difference is how far the panel is shifted
        // inside the selector. When the panel has scrolled up, dy is negative and an item at panel
        // Top 42 with dy = -40 shows at 2.
        const TPoint panel = ControlToScreen(Panel(), {0, 0}), box = ControlToScreen(*selector, {0, 0});
        const TRect r = ItemRect(i);
        const int dx = panel.X - box.X, dy = panel.Y - box.Y;
        return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    }
    TForm form;
    TExCustomItemSelector* selector;
    std::vector<int> selections;
};

} // namespace

// Seven items over three columns fill three rows, the last holding only item 6; item 5 sits at
// column 5 % 3 = 2 and row 5 / 3 = 1.
TEST(ItemSelector, SevenItemsInThreeColumns)
{
    SelectorOnForm f;
    for (const char* c : {"One", "Two", "Three", "Four", "Five", "Six", "Seven"}) f.Add(c);
    f.selector->SetColumns(3);
    const TRect first = f.ItemRect(0);
    const int w = first.Right - first.Left, h = first.Bottom - first.Top;
    ASSERT_GT(w, 8);
    ASSERT_GT(h, 8);
    EXPECT_EQ(first.Left, 2);
    EXPECT_EQ(first.Top, 2);
    for (int i = 0; i < 7; ++i) {
        const TRect r = f.ItemRect(i);
        EXPECT_EQ(r.Left, 2 + (i % 3) * w) << i;
        EXPECT_EQ(r.Top, 2 + (i / 3) * h) << i;
        EXPECT_EQ(r.Right - r.Left, w);
        EXPECT_EQ(r.Bottom - r.Top, h);
    }
    // Three rows and three columns plus the 2-pixel margin on each side seen at first.Left and
    // first.Top, hence the + 4 in both directions.
    EXPECT_EQ(f.selector->GetPanelSize(), (TSize{3 * w + 4, 3 * h + 4}));
    EXPECT_EQ(f.Panel().Width(), 3 * w + 4);

    f.selector->SetColumns(0); // refused
    EXPECT_EQ(f.selector->Columns(), 3);
    EXPECT_EQ(f.ItemRect(99), (TRect{-1, -1, -1, -1}));
}

TEST(ItemSelector, ItemSizes)
{
    SelectorOnForm f;
    f.AddBoxes(3);
    // The box is 14 wide with 4 on each side, so 22 x 22, starting after the 2-pixel margin.
    EXPECT_EQ(f.ItemRect(0), (TRect{2, 2, 24, 24})) << "2 x 4 + 14";

    // A caption right of the box: 4 + 14 + 4 + (caption + 4) + 4 wide.
    f.selector->Items().Items(0)->SetCaption("Red");
    // Measures "Red" in the item font on a scratch canvas, as the selector would draw it; the
    // check allows 2 pixels either way.
    TBitmap scratch(1, 1);
    scratch.Canvas().Font().Assign(f.selector->ItemAppearance().Font());
    const int cw = scratch.Canvas().TextWidth("Red");
    const TRect r = f.ItemRect(0);
    // With a 20-pixel caption: 4 + 14 + 4 + 20 + 4 + 4 = 50.
    EXPECT_NEAR(r.Right - r.Left, 4 + 14 + 4 + cw + 4 + 4, 2);

    // The owner decides the size.
    f.selector->OnItemSize = [](TControl*, TSize& s) { s = {40, 10}; };
    f.selector->UpdateSelectorPanel();
    // Items stack in one column here, so with every item 40 x 10 item 1 starts at 2 + 10 = 12.
    EXPECT_EQ(f.ItemRect(1), (TRect{2, 12, 42, 22}));
}

TEST(ItemSelector, AnEmptySelector)
{
    SelectorOnForm f;
    // Even with no items the panel asks for 100 x 50.
    EXPECT_EQ(f.selector->GetPanelSize(), (TSize{100, 50}));
    // Navigation with no items must neither select nor make an item hot, nor report a selection.
    f.selector->SelectNext();
    f.selector->HotNext();
    f.selector->SelectFirst();
    EXPECT_FALSE(f.selector->LookupItem("A"));
    EXPECT_EQ(f.selector->ItemIndex(), -1);
    EXPECT_EQ(f.selector->ItemHot(), -1);
    EXPECT_EQ(f.selector->GetVisibleItemCount(), 0);
    EXPECT_TRUE(f.selections.empty());
}

TEST(ItemSelector, ACaptionBelowAPicture)
{
    SelectorOnForm f;
    f.selector->SetItemLayout(ilCaptionBottom);
    TBitmap picture(32, 16);
    picture.Canvas().Brush().SetColor(clRed);
    picture.Canvas().FillRect({0, 0, 32, 16});
    TSelectorItem* item = f.Add("Wide caption");
    item->SetImage(picture);
    f.selector->UpdateSelectorPanel();
    // The picture is 32 x 16 and all red; the caption must come out below it, not beside it.
    const TBitmap p = ControlImage(&f.Panel());
    const TRect r = f.ItemRect(0);
    int pictureTop = -1, textTop = -1, textBottom = -1;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const TColor c = p.Pixel(x, y);
            if (c == clRed && pictureTop < 0) pictureTop = y;
            // Red pixels have R = 255, so the picture never counts as caption ink; the row-by-row
            // scan makes textTop the first ink row and textBottom the last.
            if (GetRValue(c) < 128 && GetGValue(c) < 128) {
                if (textTop < 0) textTop = y;
                textBottom = y;
            }
        }
    ASSERT_GE(pictureTop, 0);
    ASSERT_GE(textTop, 0) << "the caption is drawn";
    EXPECT_EQ(pictureTop, r.Top + 4);
    // The caption starts after the 16-pixel picture plus 4, with up to 6 more pixels of slack.
    EXPECT_GE(textTop, pictureTop + 16 + 4) << "the caption starts 16 + 4 below the picture's top";
    EXPECT_LE(textTop, pictureTop + 16 + 4 + 6);
    EXPECT_LT(textBottom, r.Bottom);
}

TEST(ItemSelector, SelectingByTheMouse)
{
    SelectorOnForm f;
    for (const char* c : {"Red", "Green", "Blue"}) f.Add(c);
    // Item 1 is disabled and item 2 carries a hint, both taking effect once the panel is updated.
    f.selector->Items().Items(1)->SetEnabled(false);
    f.selector->Items().Items(2)->SetHint("The sky");
    f.selector->UpdateSelectorPanel();

    f.ClickOn(0);
    EXPECT_EQ(f.selector->ItemIndex(), 0);
    EXPECT_EQ(f.selections, std::vector<int>{0});
    f.ClickOn(0);
    // A click on the already selected item still fires OnItemSelect.
    EXPECT_EQ(f.selections, (std::vector<int>{0, 0})) << "the selected item again reports again";

    f.ClickOn(1);
    EXPECT_EQ(f.selector->ItemIndex(), 0) << "a disabled item is not selected";
    EXPECT_EQ(f.selections.size(), 2u);
    // The panel's bottom-right corner lies past the three short items, so the press hits no item.
    SendClick(f.Panel(), f.Panel().Width() - 1, f.Panel().Height() - 1);
    EXPECT_EQ(f.selector->ItemIndex(), 0) << "a press on no item changes nothing";

    // Hot tracking.
    f.MoveTo(2);
    EXPECT_EQ(f.selector->ItemHot(), 2);
    EXPECT_EQ(f.Panel().Hint(), "The sky");
    f.MoveTo(1);
    // The hot item is cleared, not kept on item 2, when the mouse reaches a disabled item.
    EXPECT_EQ(f.selector->ItemHot(), -1) << "moving over a disabled item clears the hot item";
    f.MoveTo(0);
    EXPECT_EQ(f.selector->ItemHot(), 0);
    SendMouseMove(f.Panel(), f.Panel().Width() - 1, f.Panel().Height() - 1, false);
    EXPECT_EQ(f.selector->ItemHot(), -1);
    f.MoveTo(2);
    // Leaving the panel clears the hot item just as moving over empty space does.
    SendMouseLeave(f.Panel());
    EXPECT_EQ(f.selector->ItemHot(), -1);

    // By program: a disabled item is refused there too.
    f.selector->SetItemIndex(1);
    EXPECT_EQ(f.selector->ItemIndex(), 0);
    f.selector->SelectNext();
    EXPECT_EQ(f.selector->ItemIndex(), 0) << "a disabled target leaves the selection";
    f.selector->SelectLast();
    EXPECT_EQ(f.selector->ItemIndex(), 2);
    f.selector->HotPrevious();
    EXPECT_EQ(f.selector->ItemHot(), 0) << "from no hot item the first";
}

TEST(ItemSelector, AnIndexPastTheEnd)
{
    SelectorOnForm f;
    f.Add("Red");
    f.selector->SetItemIndex(5);
    // An index past the end is neither clamped nor refused, and it is reported like any other.
    EXPECT_EQ(f.selector->ItemIndex(), 5) << "stored as given";
    EXPECT_EQ(f.selections, std::vector<int>{5});
    // Nothing draws, hit-tests or reads an item through it.
    const TBitmap p = ControlImage(&f.Panel());
    // Painting with the out-of-range index still produces a picture.
    EXPECT_FALSE(p.Empty());
    f.ClickOn(0);
    EXPECT_EQ(f.selector->ItemIndex(), 0);
    f.selector->SetItemIndex(7);
    // Stepping from index 7 with one item must not fail; the result is not checked.
    f.selector->SelectNext();
    f.selector->SelectPrevious();
    f.MoveTo(0);
    EXPECT_EQ(f.selector->ItemHot(), 0);
}

TEST(ItemSelector, LookupByCaption)
{
    SelectorOnForm f;
    f.Add("<b>Red</b>");
    f.Add("  Green");
    // LookupItem expects upper-case text, selects the matching item and returns whether one was
    // found.
    EXPECT_TRUE(f.selector->LookupItem("RE"));
    EXPECT_EQ(f.selector->ItemIndex(), 0);
    f.selector->SetItemIndex(-1);
    EXPECT_FALSE(f.selector->LookupItem("re")) << "callers pass the text upper-cased";
    EXPECT_EQ(f.selector->ItemIndex(), -1);
    // Leading spaces of "  Green" are skipped, so "GR" matches item 1.
    EXPECT_TRUE(f.selector->LookupItem("GR")) << "trimmed";
    EXPECT_EQ(f.selector->ItemIndex(), 1);
    // An empty text matches nothing.
    EXPECT_FALSE(f.selector->LookupItem(""));
    EXPECT_FALSE(f.selector->LookupItem("B"));
}

TEST(ItemSelector, APanelNeedsTheSelectorAsOwner)
{
    TForm form;
    const int before = form.ControlCount();
    try {
        // A panel whose owner is not a selector throws at construction, and the form's control
        // count must stay unchanged.
        TCustomItemSelector panel(&form);
        FAIL() << "made on a plain form";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid parent");
    }
    EXPECT_EQ(form.ControlCount(), before) << "nothing is left on the form";
}

TEST(ItemSelector, VisibleItemCount)
{
    SelectorOnForm f(150);
    f.AddBoxes(20);
    // 150 / 22 gives 6 whole rows in one column (seven would need 154).
    EXPECT_EQ(f.selector->GetVisibleItemCount(), 6) << "150 / 22";
    f.selector->SetColumns(2);
    // Two columns of 6 rows.
    EXPECT_EQ(f.selector->GetVisibleItemCount(), 12);

    f.selector->OnItemSize = [](TControl*, TSize& s) { s = {30, 0}; };
    f.selector->UpdateSelectorPanel();
    // Items of height 0 make the count 0.
    EXPECT_EQ(f.selector->GetVisibleItemCount(), 0) << "items without height";
}

TEST(ItemSelector, ScrollingByProgramWheelAndThumb)
{
    SelectorOnForm f(150);
    f.AddBoxes(50);
    // Fifty 22-pixel boxes in one column are far taller than 150, so the vertical bar shows.
    ASSERT_TRUE(f.selector->VertScrollBarVisible());
    const int client = f.selector->VisibleHeight();

    f.selector->SetItemIndex(49);
    TRect shown = f.Shown(49);
    EXPECT_GE(shown.Top, 0);
    EXPECT_LE(shown.Bottom, client);
    // Selecting the last item scrolls just far enough that its bottom meets the visible bottom.
    EXPECT_EQ(shown.Bottom, client) << "brought just into view";
    f.selector->SelectFirst();
    EXPECT_EQ(f.Shown(0).Top, 0) << "brought just into view, at the top";

    // A wheel step towards the user over an item scrolls down, one away
    // from the user back up.
    const int start = f.selector->VertScrollPos();
    // -120 is one wheel notch towards the user; the +120 that follows must undo it exactly.
    SendMouseWheel(f.Panel(), -120, f.Centre(1).X, f.Centre(1).Y);
    EXPECT_GT(f.selector->VertScrollPos(), start);
    SendMouseWheel(f.Panel(), 120, f.Centre(1).X, f.Centre(1).Y);
    EXPECT_EQ(f.selector->VertScrollPos(), start);
    f.selector->SetVertScrollPos(0);

    // The thumb moves the items while it is dragged.
    const int top = f.Shown(0).Top;
    // The thumb is dragged without being released; the items must already have moved.
    DragScrollThumb(*f.selector, 40, 4, false);
    EXPECT_GT(f.selector->VertScrollPos(), 0);
    EXPECT_LT(f.Shown(0).Top, top) << "moved before the release";
    // Ends the drag begun above.
    ReleaseScrollThumb(*f.selector);
}

TEST(ItemSelector, HotFacesOnPictures)
{
    SelectorOnForm f;
    for (const char* c : {"Red", "Green"}) f.Add(c);
    TItemAppearance& a = f.selector->ItemAppearance();
    // The face colours below assume the Office 2007 style.
    ASSERT_EQ(a.ColorStyle(), scOffice2007);
    const TRect r = f.ItemRect(1);

    TBitmap p = ControlImage(&f.Panel());
    // Without hot tracking, a pixel near the item's top equals one near its bottom, so no gradient
    // is drawn.
    EXPECT_EQ(p.Pixel(r.Left + 3, r.Top + 2), p.Pixel(r.Left + 3, r.Bottom - 3)) << "a plain item";

    f.MoveTo(1);
    ASSERT_EQ(f.selector->ItemHot(), 1);
    p = ControlImage(&f.Panel());
    EXPECT_EQ(p.Pixel(r.Left + 3, r.Top + 2), a.ColorHot) << "upper half from ColorHot";
    EXPECT_EQ(p.Pixel(r.Left + 6, r.Top), a.BorderColor);
    // Midway between Top + 2 and Bottom - 3: for Top 2 and Bottom 24, 4 + 17 / 2 = 12.
    const int mid = r.Top + 2 + (r.Bottom - 3 - r.Top - 2) / 2;
    EXPECT_EQ(p.Pixel(r.Left + 3, mid), a.ColorMirrorHot) << "lower half from ColorMirrorHot";

    a.BorderColorHot = 0x0000FF;
    // The colour field is written directly, so the panel is invalidated before the next grab.
    f.Panel().Invalidate();
    p = ControlImage(&f.Panel());
    EXPECT_EQ(p.Pixel(r.Left, r.Top), 0x0000FFu) << "a plain frame in BorderColorHot";
    // Inside, the 80-band gradient from ColorHot to ColorHotTo runs top to
    // bottom (the first bands lie under the frame's top line).
    const TColor second = p.Pixel(r.Left + 1, r.Top + 1), last = p.Pixel(r.Left + 1, r.Bottom - 2);
    for (auto channel : {GetRValue, GetGValue, GetBValue}) {
        const int from = channel(a.ColorHot), to = channel(a.ColorHotTo);
        // Each channel may be off by at most an eighth of its whole span: from 0xFF to 0x7F the
        // span is 128, so within 16.
        EXPECT_LE(std::abs(channel(second) - from), std::abs(to - from) / 8) << "next to ColorHot";
        EXPECT_LE(std::abs(channel(last) - to), std::abs(to - from) / 8) << "next to ColorHotTo";
    }
    EXPECT_EQ(p.Pixel(r.Left + 1, r.Top + 1), p.Pixel(r.Right - 2, r.Top + 1)) << "bands run across";

    // The selected face wins over the hot one.
    f.ClickOn(1);
    p = ControlImage(&f.Panel());
    EXPECT_EQ(p.Pixel(r.Left + 3, r.Top + 2), a.ColorSelected);
}

// A disabled item shows its image-list picture in the disabled look (grey),
// an enabled one in its colours; a press on the disabled item changes
// nothing.
TEST(ItemSelector, ADisabledItemShowsItsPictureGreyed)
{
    SelectorOnForm f;
    TCustomImageList images(16, 16);
    TBitmap red(16, 16);
    red.Canvas().Brush().SetColor(clRed);
    red.Canvas().FillRect({0, 0, 16, 16});
    red.Canvas().SetPixel(0, 15, clWhite);  // the list's transparent colour
    images.Add(red);
    f.selector->SetImages(&images);
    for (int i = 0; i < 2; ++i) f.selector->Items().Add()->SetImageIndex(0);
    f.selector->Items().Items(1)->SetEnabled(false);
    f.selector->UpdateSelectorPanel();
    const TPoint on = f.Centre(0), off = f.Centre(1);
    TBitmap p = ControlImage(&f.Panel());
    // Red greyed: 96 + half the mean of its components (255 / 3 = 85).
    const TColor greyedRed = 0x8A8A8A;
    // 0x0000FF is red in TColor's layout, red in the low byte.
    EXPECT_EQ(p.Pixel(on.X, on.Y), 0x0000FFu);
    // Integer arithmetic: 255 / 3 = 85, 85 / 2 = 42, 96 + 42 = 138 = 0x8A in every channel.
    EXPECT_EQ(p.Pixel(off.X, off.Y), greyedRed);
    f.ClickOn(1);
    // Nothing was selected before, and the click on the disabled item selects nothing; the repaint
    // shows the same greyed picture.
    EXPECT_EQ(f.selector->ItemIndex(), -1);
    p = ControlImage(&f.Panel());
    EXPECT_EQ(p.Pixel(off.X, off.Y), greyedRed);
}

// An image list destroyed elsewhere is let go: the selector shows its items
// without pictures and is safe to paint and to give another list.
TEST(ItemSelector, AnImageListDestroyedElsewhereIsLetGo)
{
    SelectorOnForm f;
    auto* images = new TCustomImageList(16, 16);
    TBitmap b(16, 16);
    b.Canvas().Brush().SetColor(clBlue);
    b.Canvas().FillRect({0, 0, 16, 16});
    b.Canvas().SetPixel(0, 15, clWhite);  // the list's transparent colour
    images->Add(b);
    f.selector->SetImages(images);
    f.selector->Items().Add()->SetImageIndex(0);
    f.selector->UpdateSelectorPanel();
    const TPoint c = f.Centre(0);
    EXPECT_EQ(ControlImage(&f.Panel()).Pixel(c.X, c.Y), ColorToRGB(clBlue));
    delete images;
    // Deleting the list elsewhere clears the selector's Images, so the next grab no longer shows
    // blue at the centre.
    EXPECT_EQ(f.selector->Images(), nullptr);
    EXPECT_NE(ControlImage(&f.Panel()).Pixel(c.X, c.Y), ColorToRGB(clBlue));
    f.MoveTo(0);
    f.ClickOn(0);
    // Hot tracking and clicks keep working after the list is gone.
    EXPECT_EQ(f.selector->ItemIndex(), 0);
    // A list given and replaced is no longer watched: destroying the old
    // one leaves the new one.
    TCustomImageList first(16, 16), second(16, 16);
    {
        TCustomImageList gone(16, 16);
        f.selector->SetImages(&gone);
        f.selector->SetImages(&second);
    }
    // "gone" was replaced before its block ended, so its destruction must leave the selector on
    // second.
    EXPECT_EQ(f.selector->Images(), &second);
    // first and second are destroyed before f, so the selector still holds first when first is
    // destroyed at scope end.
    f.selector->SetImages(&first);
}

// The image picker as a person drives it: items from an image list or a
// folder, the selection by image index, the open list's keys by columns,
// the wheel over the closed picker and the open list, Enter on the hot
// item, cancelling, and the selected image in the edit as a picture.

#include "support/FakeSeams.h"
#include "support/TestSupport.h"

#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/services/Paths.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/DropDownForm.h"
#include "widgets/dropdown/ExImagePickerDropDown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Solid pictures; the image list leaves out the colour of a picture's
// bottom-left pixel, so that one pixel is white.
TBitmap Solid(TColor c, int w = 16, int h = 16)
{
    // Fills the whole w by h picture with c before the corner pixel is set, so every other pixel
    // has the colour c.
    TBitmap b(w, h);
    b.Canvas().Brush().SetColor(c);
    b.Canvas().FillRect(TRect{0, 0, w, h});
    b.Canvas().Flush();
    b.SetPixel(0, h - 1, clWhite);
    return b;
}

// Builds a 400 by 300 form holding the picker and a second edit, records the picker's OnChange and
// OnSelect events in log, then shows the form and puts focus on the picker, ready for the tests to
// drive.
struct PickerForm {
    explicit PickerForm(int images = 0)
    {
        form.SetClientSize(400, 300);
        // Each image gets its own colour: image i is 0x20 times i + 1, so five images run 0x20,
        // 0x40 up to 0xA0, and seven reach 0xE0.
        for (int i = 0; i < images; ++i) list.Add(Solid(static_cast<TColor>(0x000020 * (i + 1))));
        picker = new TExImagePickerDropDown(&form);
        picker->SetBounds(20, 20, 120, 24);
        // With the default of zero images no image list is set on the picker, which the folder
        // test and the no-image-list check rely on.
        if (images > 0) {
            picker->SetImages(&list);
            picker->AddImagesFromImageList();
        }
        // The log keeps events in firing order, so a selection change shows up as "change"
        // followed by "select".
        picker->OnChange = [this](TControl*) { log.push_back("change"); };
        picker->OnSelect = [this](TControl*) { log.push_back("select"); };
        other = new TEdit(&form);
        other->SetBounds(20, 200, 100, 21);
        form.ShowForm();
        ActivateWindowOf(form);
        picker->SetFocus();
    }
    TDropDownForm& Popup() { return *picker->DropDownForm(); }
    void Open()
    {
        // Opens through a press and release on the drop-down button itself; if the ASSERT_TRUE
        // inside this void helper fails, it returns only from the helper, not from the calling
        // test.
        TExDropDownSpeedButton& b = *picker->Button()->Button();
        SendMouseDown(b, 5, 5);
        SendMouseUp(b, 5, 5);
        ASSERT_TRUE(picker->DroppedDown());
    }
    // Declared before form, so by C++ member order the list is built before the form and destroyed
    // after it, while the picker holds a pointer to it.
    TCustomImageList list;
    TForm form;
    TExImagePickerDropDown* picker;
    TEdit* other;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

} // namespace

TEST(ExImagePickerDropDown, ItemsFromTheImageListAndTheImageIndex)
{
    PickerForm f(5);
    ASSERT_EQ(f.picker->Items().Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.picker->Items().Items(i)->ImageIndex(), i);
        EXPECT_EQ(f.picker->Items().Items(i)->Caption(), "");
    }
    // A second fill appends another five items, so the image indices 0 to 4 appear twice.
    f.picker->AddImagesFromImageList();
    EXPECT_EQ(f.picker->Items().Count(), 10) << "the items there are stay";

    f.picker->SetImageIndex(3);
    EXPECT_EQ(f.picker->ItemIndex(), 3);
    EXPECT_EQ(f.picker->GetImageIndex(), 3);
    EXPECT_EQ(f.log, (Log{"change", "select"}));
    f.log.clear();
    f.picker->SetItemIndex(3);
    EXPECT_TRUE(f.log.empty()) << "the same index fires nothing";
    // With ten items the valid range is 0 to 9, so index 10 is refused and 3 stays selected.
    f.picker->SetItemIndex(10);
    EXPECT_EQ(f.picker->ItemIndex(), 3) << "Count changes nothing";
    // No item has image index 9, since the items hold 0 to 4, so the selection is cleared to -1.
    f.picker->SetImageIndex(9);
    EXPECT_EQ(f.picker->ItemIndex(), -1);
    EXPECT_EQ(f.picker->GetImageIndex(), -1);
    EXPECT_EQ(f.picker->Text(), "") << "the text stays";

    PickerForm none;
    none.picker->AddImagesFromImageList();
    EXPECT_EQ(none.picker->Items().Count(), 0) << "no image list, no items";
}

TEST(ExImagePickerDropDown, OpenListKeysByColumnsWheelAndHotItem)
{
    FakeTickClock clock;
    PickerForm f(7);
    // With 7 items in 3 columns the rows are 0..2, 3..5 and 6, so Down from 0 goes to 3 and then
    // 6, a further Down to 9 would leave the list, and Right from 3 gives 4.
    f.picker->SetColumns(3);
    // Before the first opening the list is empty: the wheel changes nothing.
    SendMouseWheel(*f.picker, -120, 30, 10);
    EXPECT_EQ(f.picker->ItemIndex(), -1);

    f.picker->SetItemIndex(0);
    f.Open();
    PressKey(f.Popup(), VK_DOWN);
    EXPECT_EQ(f.picker->ItemIndex(), 3);
    EXPECT_TRUE(f.picker->DroppedDown());
    PressKey(f.Popup(), VK_DOWN);
    EXPECT_EQ(f.picker->ItemIndex(), 6);
    PressKey(f.Popup(), VK_DOWN);
    EXPECT_EQ(f.picker->ItemIndex(), 6) << "past the last item: skipped";
    PressKey(f.Popup(), VK_UP);
    EXPECT_EQ(f.picker->ItemIndex(), 3);
    PressKey(f.Popup(), VK_RIGHT);
    EXPECT_EQ(f.picker->ItemIndex(), 4);
    f.log.clear();
    // The keys already moved ItemIndex while the list was open, so only "select" fires on this
    // close.
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.log, Log{"select"}) << "Enter without a hot item reports the value";

    // Closed, the wheel steps the selection.
    SendMouseWheel(*f.picker, -120, 30, 10);
    // A wheel delta of -120 steps forward by one, 4 to 5; two steps of +120 then go back to 3.
    EXPECT_EQ(f.picker->ItemIndex(), 5);
    SendMouseWheel(*f.picker, 120, 30, 10);
    SendMouseWheel(*f.picker, 120, 30, 10);
    EXPECT_EQ(f.picker->ItemIndex(), 3);
    EXPECT_FALSE(f.picker->DroppedDown());

    // Over the open list it moves only the hot item; Enter selects it.
    clock.Advance(1000);
    // The fake clock was moved on by 1000 just before, as before every reopening in these tests.
    f.Open();
    SendMouseWheel(f.Popup(), -120, 10, 10);
    SendMouseWheel(f.Popup(), -120, 10, 10);
    // Two notches down over the open list give hot item 1 without touching ItemIndex; Enter then
    // commits the hot item and, unlike the earlier Enter, fires "change" as well.
    EXPECT_EQ(f.picker->ItemSelector()->ItemHot(), 1);
    EXPECT_EQ(f.picker->ItemIndex(), 3);
    f.log.clear();
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 1);
    EXPECT_EQ(f.log, (Log{"change", "select"}));

    // A press on an item selects it and closes.
    clock.Advance(1000);
    f.Open();
    TCustomItemSelector& panel = *f.picker->ItemSelector()->SelectorPanel();
    TRect r;
    // GetItemRect fills r for item 5, and the press lands 3 pixels inside its top-left corner.
    panel.GetItemRect(5, r);
    SendMouseDown(panel, r.Left + 3, r.Top + 3);
    SendMouseUp(panel, r.Left + 3, r.Top + 3);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->ItemIndex(), 5);
}

TEST(ExImagePickerDropDown, CancelRestoresTheItemOfTheOpening)
{
    FakeTickClock clock;
    // The opening selection is tried both as item 2 and as no selection; Down must move off it in
    // both cases for the restore to show.
    for (int opening : {2, -1}) {
        PickerForm f(7);
        f.picker->SetItemIndex(opening);
        f.Open();
        PressKey(f.Popup(), VK_DOWN);
        ASSERT_NE(f.picker->ItemIndex(), opening);
        PressKey(f.Popup(), VK_ESCAPE);
        EXPECT_FALSE(f.picker->DroppedDown());
        EXPECT_EQ(f.picker->ItemIndex(), opening);

        // A press on another window cancels as well.
        TForm other;
        // A second shown form with a panel gives a window outside the pop-up to press on.
        other.SetClientSize(100, 100);
        auto* panel = new TPanel(&other);
        panel->SetBounds(0, 0, 100, 100);
        other.ShowForm();
        clock.Advance(1000);
        f.Open();
        PressKey(f.Popup(), VK_END);
        // End moves to the last of the 7 items, index 6.
        ASSERT_EQ(f.picker->ItemIndex(), 6);
        SendMouseDown(*panel, 5, 5);
        SendMouseUp(*panel, 5, 5);
        EXPECT_FALSE(f.picker->DroppedDown());
        EXPECT_EQ(f.picker->ItemIndex(), opening);
    }
}

TEST(ExImagePickerDropDown, ItemsFromAFolder)
{
    TempDir dir;
    ASSERT_TRUE(Solid(0x0000FF, 8, 6).SaveToFile(dir.file("b.bmp")));
    ASSERT_TRUE(Solid(0x00FF00, 5, 4).SaveToFile(dir.file("a.BMP")));
    WriteFile(dir.file("notes.txt"), "not a picture");
    ASSERT_TRUE(CreateDir(dir.file("sub")));

    // For "*" the third item has an empty caption even with captions on and a picture of width 0;
    // "*.bmp" also takes a.BMP, and "?.txt" matches nothing because notes has more than one
    // character before ".txt".
    struct Case {
        const char* mask;
        bool captions;
        std::vector<std::string> expected;  // captions, in order
        std::vector<int> widths;            // picture widths, 0 empty
    } cases[] = {
        {"*", false, {"", "", ""}, {5, 8, 0}},
        {"*", true, {"a.BMP", "b.bmp", ""}, {5, 8, 0}},
        {"*.bmp", true, {"a.BMP", "b.bmp"}, {5, 8}},
        {"?.txt", true, {}, {}},
        {"*.*", false, {"", "", ""}, {5, 8, 0}},
    };
    for (const Case& c : cases) {
        PickerForm f;
        f.picker->AddImagesFromFolder(PathJoin(dir.path(), c.mask), c.captions);
        ASSERT_EQ(f.picker->Items().Count(), static_cast<int>(c.expected.size())) << c.mask;
        for (int i = 0; i < f.picker->Items().Count(); ++i) {
            const TImageItem& item = *f.picker->Items().Items(i);
            EXPECT_EQ(item.Caption(), c.expected[static_cast<std::size_t>(i)]) << c.mask << " " << i;
            EXPECT_EQ(item.Image().Width(), c.widths[static_cast<std::size_t>(i)]) << c.mask << " " << i;
            // Items read from a folder carry their own picture, so none of them refers to an
            // image-list index.
            EXPECT_EQ(item.ImageIndex(), -1);
        }
    }
    PickerForm f;
    // A folder that does not exist throws nothing and adds no items.
    EXPECT_NO_THROW(f.picker->AddImagesFromFolder(PathJoin(dir.file("missing"), "*"), true));
    EXPECT_EQ(f.picker->Items().Count(), 0);
}

TEST(ExImagePickerDropDown, SelectedImageInTheEdit)
{
    PickerForm f;
    for (int i = 0; i < 3; ++i) f.list.Add(Solid(0x0000FF));
    f.picker->SetImages(&f.list);
    f.picker->AddImagesFromImageList();
    f.picker->SetItemIndex(2);
    // Focus moves to the other edit before each grab of the picker.
    f.other->SetFocus();
    const TRect r = f.picker->EditRect();
    // This is the centre of the edit rectangle; for a rectangle from (4,2) to (100,20) it is
    // (52,11).
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    TBitmap p = ControlImage(f.picker);
    EXPECT_EQ(p.Pixel(cx, cy), 0x0000FFu);
    f.picker->SetItemIndex(-1);
    p = ControlImage(f.picker);
    // The edit's own background, as beside the picture.
    EXPECT_EQ(p.Pixel(cx, cy), p.Pixel(r.Left + 2, cy));
    // With the selection cleared no picture is drawn, so the centre no longer has the image
    // colour.
    EXPECT_NE(p.Pixel(cx, cy), 0x0000FFu);

    // The item's own picture wins over the list's image.
    f.picker->Items().Items(1)->SetImage(Solid(0x00FF00, 6, 6));
    // Item 1 has image index 1 of the list and also its own 6 by 6 picture, and the grab shows the
    // picture's colour.
    f.picker->SetItemIndex(1);
    p = ControlImage(f.picker);
    EXPECT_EQ(p.Pixel(cx, cy), 0x00FF00u);

    // The owner draws the value alone.
    f.picker->OnDrawSelectedImage = [&](TControl* Sender, TCanvas& Canvas, TRect R) {
        EXPECT_EQ(Sender, f.picker);
        Canvas.Brush().SetColor(0x123456);
        Canvas.FillRect(R);
    };
    // The repaint makes the next grab go through the new handler, which fills the whole rectangle
    // it is given.
    f.picker->Invalidate();
    p = ControlImage(f.picker);
    EXPECT_EQ(p.Pixel(cx, cy), 0x123456u);
}

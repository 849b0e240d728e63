// The track bar picker as a person drives it: the keys and a mouse drag on
// the edit, typing a sign, the open pop-up's slider as a picture and a
// click outside it.

#include "PickerForm.h"

#include "platform/TrackBar.h"
#include "widgets/dropdown/ExTrackBarDropDown.h"

#include <gtest/gtest.h>

namespace {
using TrackForm = PickerForm<TExTrackBarDropDown>;
} // namespace

TEST(ExTrackBarDropDown, DefaultsAndPosition)
{
    TrackForm f;
    TExTrackBarDropDown& p = *f.picker;
    EXPECT_EQ(p.Min(), 0);
    EXPECT_EQ(p.Max(), 10);
    EXPECT_EQ(p.Position(), 0);
    EXPECT_EQ(p.PageSize(), 2);
    EXPECT_EQ(p.Frequency(), 1);
    EXPECT_FALSE(p.EditorEnabled());
    int changes = 0;
    p.OnTrackChange = [&](TControl*) { ++changes; };
    p.SetPosition(15);
    EXPECT_EQ(p.Position(), 10);
    EXPECT_EQ(p.Text(), "10");
    EXPECT_EQ(changes, 1);
    p.SetMin(20);
    EXPECT_EQ(p.Min(), 0) << "a Min above Max is ignored";
    p.SetMax(-1);
    EXPECT_EQ(p.Max(), 10);
}

TEST(ExTrackBarDropDown, UpAndDownStepByFrequency)
{
    TrackForm f;
    f.picker->SetFrequency(4);
    PressKey(f.form, VK_UP);
    EXPECT_EQ(f.picker->Position(), 0) << "Up at Min changes nothing";
    PressKey(f.form, VK_DOWN);
    PressKey(f.form, VK_DOWN);
    EXPECT_EQ(f.picker->Position(), 8);
    PressKey(f.form, VK_DOWN);
    EXPECT_EQ(f.picker->Position(), 8) << "8 + 4 passes Max";
    PressKey(f.form, VK_UP);
    EXPECT_EQ(f.picker->Position(), 4);
    EXPECT_EQ(f.picker->Text(), "4");
}

TEST(ExTrackBarDropDown, DragOnTheEdit)
{
    TrackForm f;
    f.picker->SetPosition(3);
    SendMouseDown(*f.picker, 20, 10);
    SendMouseMove(*f.picker, 25, 10);
    SendMouseUp(*f.picker, 25, 10);
    EXPECT_EQ(f.picker->Position(), 5) << "5 pixels / PageSize 2";
    f.picker->HideDropDown(false);

    SendMouseDown(*f.picker, 20, 10);
    for (int x = 21; x <= 25; ++x) SendMouseMove(*f.picker, x, 10);
    SendMouseUp(*f.picker, 20, 10);
    EXPECT_EQ(f.picker->Position(), 5) << "moves of fewer than PageSize pixels change nothing";
    f.picker->HideDropDown(false);

    SendMouseMove(*f.picker, 60, 10);
    EXPECT_EQ(f.picker->Position(), 5) << "no drag after the release";

    f.picker->SetPageSize(0);
    SendMouseDown(*f.picker, 20, 10);
    SendMouseMove(*f.picker, 40, 10);
    SendMouseUp(*f.picker, 40, 10);
    EXPECT_EQ(f.picker->Position(), 5) << "PageSize 0: the drag changes nothing";
}

TEST(ExTrackBarDropDown, TypedTextThatIsNoNumberKeepsThePosition)
{
    TrackForm f;
    f.picker->SetEditorEnabled(true);
    f.picker->SetSigned(true);
    f.picker->SetPosition(7);
    f.picker->SelectAll();
    EXPECT_NO_THROW(TypeKeys(f.form, "-"));
    EXPECT_EQ(f.picker->Text(), "-");
    EXPECT_EQ(f.picker->Position(), 7);
    TypeKeys(f.form, "3");
    EXPECT_EQ(f.picker->Position(), 0) << "-3 is kept within Min..Max";
    f.picker->SelectAll();
    TypeKeys(f.form, "9");
    EXPECT_EQ(f.picker->Position(), 9);
}

TEST(ExTrackBarDropDown, OpenPopUpShowsTheSliderAndAClickOutsideKeepsTheMove)
{
    TrackForm f;
    f.picker->SetPosition(2);
    f.Open();
    TDropDownForm& popup = f.Popup();
    EXPECT_EQ(f.picker->TrackBar()->Position(), 2);

    // An empty pop-up is one colour inside its border: the slider's groove,
    // handle and ticks bring more.
    EXPECT_GE(f.PopupColours(), 3u);
    ASSERT_TRUE(f.picker->DroppedDown());

    // Down in the open slider moves it by one, not once more by the edit.
    PressKey(popup, VK_DOWN);
    const int moved = f.picker->Position();
    EXPECT_EQ(moved, 3);
    TrackForm::ClickOutside();
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->Position(), moved);
    EXPECT_EQ(f.picker->Text(), IntToStr(moved));
}

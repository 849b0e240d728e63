// The time picker as a person uses it: the text form and its separator,
// Up and Down stepping the field under the caret (real key events), texts
// set as a grid cell sets them, and the pop-up with its clock opened by the
// button, driven by presses and keys, closed by Escape and by a press on
// another window, and grabbed as a picture (colours 0x00BBGGRR).

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/DateTimePicker.h"
#include "platform/Forms.h"
#include "platform/Screens.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/DropDownForm.h"
#include "widgets/dropdown/ExTimePickerDropDown.h"

#include "support/FakeSeams.h"
#include "support/FormatGuard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TDateTime T(int h, int m, int s = 0) { return EncodeTime(h, m, s, 0); }

std::string HMS(TDateTime t)
{
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(t, h, m, s, ms);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

// The field at a caret position of "HH:MM:SS": 0 hour, 1 minute, 2 second.
int FieldAt(int caret) { return caret <= 2 ? 0 : caret <= 5 ? 1 : 2; }

struct PickerOnForm {
    PickerOnForm()
    {
        form.SetClientSize(400, 300);
        form.SetColor(clWhite);
        picker = new TExTimePickerDropDown(&form);
        picker->SetBounds(20, 20, 120, 22);
        picker->SetAnimation(false);
        picker->OnTimeChange = [this](TControl* Sender) {
            EXPECT_EQ(Sender, picker);
            ++timeChanges;
        };
        form.ShowForm();
        ActivateWindowOf(form);
        Application_ProcessMessages();
    }
    TDropDownForm& Popup() { return *picker->DropDownForm(); }
    void Open()
    {
        clock.Advance(1000); // past the reopen guard of the last closing
        TExDropDownSpeedButton& b = *picker->Button()->Button();
        SendMouseDown(b, 5, 5);
        SendMouseUp(b, 5, 5);
        ActivateWindowOf(Popup());
        ASSERT_TRUE(picker->DroppedDown());
    }
    void Key(int vk, TShiftState shift = {})
    {
        SendKeyDown(*picker, vk, shift);
        SendKeyUp(*picker, vk, shift);
    }
    // The clock's point (x, y) on the pop-up's picture.
    TPoint OnPopup(int x, int y)
    {
        const TPoint w = ControlToScreen(*picker->Watch(), {0, 0});
        const TPoint p = ControlToScreen(Popup(), {0, 0});
        return {w.X - p.X + x, w.Y - p.Y + y};
    }
    FakeTickClock clock;
    TForm form;
    TExTimePickerDropDown* picker;
    int timeChanges = 0;
};

} // namespace

TEST(ExTimePicker, ItStartsAtMidnightAndTakesNoTypedText)
{
    PickerOnForm f;
    EXPECT_EQ(f.picker->Text(), "00:00:00");
    EXPECT_EQ(f.picker->Time(), 0.0);
    EXPECT_EQ(f.picker->EditMask(), "!90:00:00;1; ");
    EXPECT_FALSE(f.picker->EditorEnabled());
    EXPECT_TRUE(f.picker->DropDownEnabled());
    EXPECT_FALSE(f.picker->DropDownHeader().Visible());
    EXPECT_FALSE(f.picker->DropDownFooter().Visible());
    ASSERT_NE(f.picker->Watch(), nullptr) << "the clock is there before the first opening";
    EXPECT_EQ(f.picker->TimeSpin(), nullptr);
    f.picker->SetTime(T(7, 5, 9));
    EXPECT_EQ(f.picker->Text(), "07:05:09");
    EXPECT_EQ(f.timeChanges, 0);
}

TEST(ExTimePicker, UpAndDownStepTheFieldUnderTheCaret)
{
    struct Case {
        TDateTime start;
        int caret, key;
        const char* want;
    };
    const Case cases[] = {
        {T(12, 34, 56), 0, VK_DOWN, "13:34:56"}, {T(12, 34, 56), 1, VK_UP, "11:34:56"},
        {T(12, 34, 56), 2, VK_DOWN, "13:34:56"}, {T(12, 34, 56), 3, VK_DOWN, "12:35:56"},
        {T(12, 34, 56), 5, VK_UP, "12:33:56"},   {T(12, 34, 56), 6, VK_DOWN, "12:34:57"},
        {T(12, 34, 56), 8, VK_UP, "12:34:55"},   {T(23, 0, 0), 0, VK_DOWN, "00:00:00"},
        {T(0, 0, 0), 0, VK_UP, "23:00:00"},      {T(5, 59, 0), 4, VK_DOWN, "05:00:00"},
        {T(5, 10, 0), 7, VK_UP, "05:10:59"},
    };
    for (const Case& c : cases) {
        PickerOnForm f;
        f.picker->SetTime(c.start);
        f.picker->SetSelStart(c.caret);
        f.Key(c.key);
        EXPECT_EQ(f.picker->Text(), c.want) << HMS(c.start) << " caret " << c.caret;
        EXPECT_EQ(HMS(f.picker->Time()), c.want);
        EXPECT_EQ(f.timeChanges, 1);
        // The caret stays in its field (the mask keeps it off the separators).
        EXPECT_EQ(FieldAt(f.picker->SelStart()), FieldAt(c.caret)) << c.caret;
        EXPECT_FALSE(f.picker->DroppedDown());
    }
}

// Up and Down put the caret back where it stood, also at the end of a
// field (before a separator), so that the next key steps the same field.
TEST(ExTimePicker, TheCaretStaysWhereItStoodAtTheEndOfAField)
{
    struct Case {
        bool seconds;
        TDateTime start;
        int caret, key;
        const char* once;
        const char* twice;
    };
    const Case cases[] = {
        {true, T(12, 34, 56), 2, VK_UP, "11:34:56", "10:34:56"},
        {true, T(12, 34, 56), 5, VK_DOWN, "12:35:56", "12:36:56"},
        {true, T(12, 34, 56), 8, VK_DOWN, "12:34:57", "12:34:58"},
        {false, T(9, 5), 2, VK_DOWN, "10:05", "11:05"},
        {false, T(9, 5), 5, VK_UP, "09:04", "09:03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.caret) + (c.seconds ? " with seconds" : " without seconds"));
        PickerOnForm f;
        f.picker->SetShowSeconds(c.seconds);
        f.picker->SetTime(c.start);
        f.picker->SetSelStart(c.caret);
        ASSERT_EQ(f.picker->SelStart(), c.caret);
        f.Key(c.key);
        EXPECT_EQ(f.picker->Text(), c.once);
        EXPECT_EQ(f.picker->SelStart(), c.caret);
        f.Key(c.key);
        EXPECT_EQ(f.picker->Text(), c.twice);
        EXPECT_EQ(f.picker->SelStart(), c.caret);
    }
}

TEST(ExTimePicker, WithoutSecondsTheLastPlaceStepsTheMinute)
{
    PickerOnForm f;
    f.picker->SetShowSeconds(false);
    f.picker->SetTime(T(8, 15));
    EXPECT_EQ(f.picker->Text(), "08:15");
    f.picker->SetSelStart(5);
    f.Key(VK_DOWN);
    EXPECT_EQ(f.picker->Text(), "08:16");
    EXPECT_EQ(f.timeChanges, 1);
}

TEST(ExTimePicker, AltDownOpensAndCtrlUpDoesNothing)
{
    PickerOnForm f;
    f.picker->SetTime(T(12, 34, 56));
    f.picker->SetSelStart(0);
    f.Key(VK_UP, TShiftState{ssCtrl});
    EXPECT_EQ(f.picker->Text(), "12:34:56");
    f.Key(VK_DOWN, TShiftState{ssAlt});
    EXPECT_TRUE(f.picker->DroppedDown());
    EXPECT_EQ(f.picker->Text(), "12:34:56");
    EXPECT_EQ(f.timeChanges, 0);
}

TEST(ExTimePicker, TextsSetFromOutsideBecomeTheTime)
{
    PickerOnForm f;
    struct Case {
        const char* text;
        const char* want;
    };
    // A text the day does not have or of another shape leaves the time.
    for (const Case& c : {Case{"12:34:56", "12:34:56"}, Case{" 9:05:00", "01:02:03"}, Case{"25:00:00", "01:02:03"},
                          Case{"10:61:00", "01:02:03"}, Case{"ab:cd:ef", "01:02:03"}, Case{"", "01:02:03"},
                          Case{"23:59:59", "23:59:59"}}) {
        f.picker->SetTime(T(1, 2, 3));
        EXPECT_NO_THROW(f.picker->SetText(c.text)) << c.text;
        EXPECT_EQ(HMS(f.picker->Time()), c.want) << c.text;
    }
    EXPECT_EQ(f.timeChanges, 0);

    // Setting the time it has writes nothing: the refused text stays.
    f.picker->SetTime(T(12, 34, 56));
    f.picker->SetText("25:00:00");
    f.picker->SetTime(T(12, 34, 56));
    EXPECT_EQ(f.picker->Text(), "25:00:00");
    f.picker->SetTime(T(12, 34, 57));
    EXPECT_EQ(f.picker->Text(), "12:34:57");
}

TEST(ExTimePicker, TheLocalesSeparator)
{
    FormatGuard guard('.', ',', '/', "dd/mm/yyyy");
    FormatSettings().TimeSeparator = '.';
    PickerOnForm f;
    EXPECT_EQ(f.picker->Text(), "00.00.00");
    f.picker->SetText("07.08.09");
    EXPECT_EQ(HMS(f.picker->Time()), "07:08:09");
    f.picker->SetSelStart(4);
    f.Key(VK_UP);
    EXPECT_EQ(f.picker->Text(), "07.07.09");
}

TEST(ExTimePicker, ShowSecondsRewritesTheTextWithTheSameTime)
{
    PickerOnForm f;
    f.picker->SetTime(T(12, 34, 56));
    f.picker->SetShowSeconds(false);
    EXPECT_EQ(f.picker->Text(), "12:34");
    EXPECT_EQ(f.picker->EditMask(), "!90:00;1; ");
    EXPECT_EQ(HMS(f.picker->Time()), "12:34:56");
    f.picker->SetShowSeconds(true);
    EXPECT_EQ(f.picker->Text(), "12:34:56");
    EXPECT_EQ(HMS(f.picker->Time()), "12:34:56");
    EXPECT_EQ(f.timeChanges, 0);
}

TEST(ExTimePicker, ThePopupsClockIs170By170)
{
    PickerOnForm f;
    f.picker->SetTime(T(3, 0));
    f.Open();
    TExWatch& w = *f.picker->Watch();
    EXPECT_EQ(w.Width(), 170);
    EXPECT_EQ(w.Height(), 170);
    EXPECT_EQ(w.DialRect(), Rect(10, 10, 160, 160));
    EXPECT_EQ(w.Center(), (TPoint{85, 85}));
    EXPECT_EQ(w.Time(), f.picker->Time());

    // The Luna preset's hands: the hour hand at 3 o'clock, the minute hand
    // at 12.
    const TBitmap shot = ControlImage(&f.Popup());
    const TPoint hour = f.OnPopup(115, 85), minute = f.OnPopup(85, 45);
    EXPECT_EQ(shot.Pixel(hour.X, hour.Y), 0x723708u);
    EXPECT_EQ(shot.Pixel(minute.X, minute.Y), 0x723708u);

    // With the spin control the panel grows by its height.
    PressKey(f.Popup(), VK_ESCAPE);
    ASSERT_FALSE(f.picker->DroppedDown());
    f.picker->SetShowTimePicker(true);
    f.Open();
    ASSERT_NE(f.picker->TimeSpin(), nullptr);
    const int spin = f.picker->TimeSpin()->Height();
    EXPECT_GT(spin, 10);
    EXPECT_EQ(f.picker->Panel()->Height(), 170 + spin);
    EXPECT_EQ(w.Width(), 170);
    EXPECT_EQ(w.Height(), 170);
    EXPECT_EQ(f.picker->TimeSpin()->Text(), "03:00:00");
}

TEST(ExTimePicker, EscapeKeepsTheTimeAndAPressElsewhereTakesTheClocks)
{
    PickerOnForm f;
    f.picker->SetTime(T(9, 30));
    f.Open();
    TExWatch& w = *f.picker->Watch();
    // A press at 3 o'clock in the dial, then Escape.
    SendMouseDown(w, 85 + 50, 85);
    SendMouseUp(w, 85 + 50, 85);
    EXPECT_EQ(HMS(w.Time()), "03:30:00");
    PressKey(f.Popup(), VK_ESCAPE);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(HMS(f.picker->Time()), "09:30:00");
    EXPECT_EQ(f.picker->Text(), "09:30:00");
    EXPECT_EQ(HMS(w.Time()), "09:30:00") << "the clock is back at the time";

    // Keys in the pop-up go to the clock: Page Up a later hour.
    f.Open();
    PressKey(f.Popup(), VK_PRIOR);
    EXPECT_EQ(HMS(w.Time()), "10:30:00");
    EXPECT_TRUE(f.picker->DroppedDown());
    // A press on another window closes it accepted.
    TForm other;
    other.SetClientSize(100, 100);
    auto* panel = new TPanel(&other);
    panel->SetBounds(0, 0, 100, 100);
    other.ShowForm();
    ActivateWindowOf(f.Popup());
    SendMouseDown(*panel, 5, 5);
    SendMouseUp(*panel, 5, 5);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(HMS(f.picker->Time()), "10:30:00");
    EXPECT_EQ(f.picker->Text(), "10:30:00");
}

TEST(ExTimePicker, TheSpinControlAndTheClockFollowEachOther)
{
    PickerOnForm f;
    f.picker->SetShowTimePicker(true);
    f.picker->SetTime(T(9, 30));
    f.Open();
    TExWatch& w = *f.picker->Watch();
    TDateTimePicker& spin = *f.picker->TimeSpin();
    // A click on the clock moves the spin control and is reported.
    SendMouseDown(w, 85 + 50, 85);
    SendMouseUp(w, 85 + 50, 85);
    EXPECT_EQ(HMS(spin.Time()), "03:30:00");
    EXPECT_EQ(HMS(f.picker->Time()), "03:30:00");
    EXPECT_EQ(f.timeChanges, 1);
    // Up in the spin control steps its field; the clock follows.
    spin.SetCurrentField(0);
    SendKeyDown(spin, VK_UP);
    SendKeyUp(spin, VK_UP);
    EXPECT_EQ(HMS(spin.Time()), "04:30:00");
    EXPECT_EQ(HMS(w.Time()), "04:30:00");
    PressKey(f.Popup(), VK_RETURN);
    EXPECT_FALSE(f.picker->DroppedDown());
    EXPECT_EQ(HMS(f.picker->Time()), "04:30:00");
}

TEST(ExTimePicker, TheColourPresetReachesTheClock)
{
    PickerOnForm f;
    EXPECT_EQ(f.picker->WatchAppearance().HourPointer(), 0x723708u);
    f.picker->SetComponentStyle(tsOffice2003Blue);
    EXPECT_EQ(f.picker->WatchAppearance().HourPointer(), 0xD68759u);
    f.picker->SetShowWatchAMPM(false);
    f.Open();
    EXPECT_EQ(f.picker->Watch()->Appearance().HourPointer(), 0xD68759u);
    EXPECT_FALSE(f.picker->Watch()->ShowAMPM());
    EXPECT_FALSE(f.picker->Watch()->Animation());
}

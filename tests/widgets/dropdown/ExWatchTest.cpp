// The analogue clock as a person uses it: its geometry, clicks in the dial,
// in the ring and on the AM/PM box (real presses and releases), the keys
// the time picker hands it, the hands' animation, auto mode, the faces and
// colour presets, and what it draws (colours 0x00BBGGRR).

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/ExWatch.h"

#include "support/FakeSeams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture giving a 180 by 180 watch on a shown white form. OnChange counts every change
// notification and checks that the sender is the watch itself, so each test can assert how many
// changes a gesture produced.
struct WatchOnForm {
    WatchOnForm()
    {
        form.SetClientSize(300, 240);
        form.SetColor(clWhite);
        watch = new TExWatch(&form);
        watch->SetBounds(10, 10, 180, 180);
        // With animation off, a click or key sets the time at once, so tests read Time() straight
        // after the gesture; tests of the hands turn it back on themselves.
        watch->SetAnimation(false);
        watch->OnChange = [this](TControl* Sender) {
            EXPECT_EQ(Sender, watch);
            ++changes;
        };
        // The form is shown and pending messages handled before any test sends input or takes a
        // picture of the control.
        form.ShowForm();
        Application_ProcessMessages();
    }
    // A press followed by a release at the same point in control coordinates, as a real click
    // produces.
    void Click(int x, int y)
    {
        SendMouseDown(*watch, x, y);
        SendMouseUp(*watch, x, y);
    }
    // Runs the animation until its timer stops, recording the time after
    // every step.
    std::vector<TDateTime> Animate()
    {
        std::vector<TDateTime> steps;
        // The 200-step cap stops a timer that never halts from hanging the test; the check after
        // the loop then reports it.
        for (int i = 0; i < 200 && watch->AnimationTimer().Running(); ++i) {
            // The fake clock moves on before each fire, so every step sees time passing as it
            // would under the real timer.
            clock.Advance(1);
            watch->AnimationTimer().Fire();
            steps.push_back(watch->Time());
        }
        EXPECT_FALSE(watch->AnimationTimer().Running());
        return steps;
    }
    // Declared before form and watch, so the fake clock is constructed before the watch and
    // destroyed after it.
    FakeTickClock clock;
    TForm form;
    TExWatch* watch;
    int changes = 0;
};

// Seconds default to zero, so T(9, 30) is exactly 09:30:00.
TDateTime T(int h, int m, int s = 0) { return EncodeTime(h, m, s, 0); }

// Seconds and milliseconds are dropped, and the hour is printed in 24-hour form, so a PM time such
// as 21:30 reads "21:30", not "09:30".
std::string HM(TDateTime t)
{
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(t, h, m, s, ms);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    return buf;
}

int Minute(TDateTime t)
{
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(t, h, m, s, ms);
    return m;
}

// Whether a pixel of colour c lies within d pixels of (x, y).
bool ColourNear(const TBitmap& b, int x, int y, TColor c, int d = 1)
{
    // Scans the (2d+1) by (2d+1) square around the point; with the default d = 1 that is 3 by 3
    // pixels, which allows for rounding in the drawn lines.
    for (int yy = y - d; yy <= y + d; ++yy)
        for (int xx = x - d; xx <= x + d; ++xx)
            if (b.Pixel(xx, yy) == c) return true;
    return false;
}

// Whether a pixel other than white lies within d pixels of (x, y).
bool AnyInkNear(const TBitmap& b, int x, int y, int d)
{
    // White is the form's background, so any other pixel counts as something drawn; d = 5 covers
    // an 11 by 11 square, enough to hold a digit.
    for (int yy = y - d; yy <= y + d; ++yy)
        for (int xx = x - d; xx <= x + d; ++xx)
            if (b.Pixel(xx, yy) != 0xFFFFFF) return true;
    return false;
}

// The time part is 10:10:17, which gives the 17-second hand and, with a 60-minute offset, the
// displayed 11:10 used in the auto-mode test.
TDateTime FixedNow() { return EncodeDate(2026, 12, 11) + EncodeTime(10, 10, 17, 0); }

} // namespace

TEST(ExWatch, Geometry)
{
    WatchOnForm f;
    // With no dial size set, the dial fills the 180-pixel control less 10 pixels on each side: 160
    // wide, radius 80, centre (90, 90) in control coordinates.
    EXPECT_EQ(f.watch->DialRect(), Rect(10, 10, 170, 170));
    EXPECT_EQ(f.watch->Radius(), 80);
    EXPECT_EQ(f.watch->Center(), (TPoint{90, 90}));
    // A dial size of its own, cut to the control.
    f.watch->Appearance().SetSize(100);
    // A size of 100 is centred on (90, 90): 90 - 50 = 40 to 90 + 50 = 140.
    EXPECT_EQ(f.watch->DialRect(), Rect(40, 40, 140, 140));
    f.watch->Appearance().SetSize(500);
    // A size larger than the control is cut to the full 180 pixels, with no margin left.
    EXPECT_EQ(f.watch->DialRect(), Rect(0, 0, 180, 180));
    f.watch->Appearance().SetSize(0);
    f.watch->SetBounds(10, 10, 200, 120);
    // Size 0 goes back to the automatic dial. The shorter side, 120, less 2 × 10 gives 100,
    // centred at x = 100 (50 to 150) and running from y = 10 to 110.
    EXPECT_EQ(f.watch->DialRect(), Rect(50, 10, 150, 110));
    EXPECT_EQ(f.watch->Center(), (TPoint{100, 60}));
}

TEST(ExWatch, ClicksSetTheHourInTheDialAndTheMinuteInTheRing)
{
    struct Case {
        TDateTime start;
        int x, y;
        const char* want;
    };
    // Points are in control coordinates around the centre (90, 90), radius 80. For (5, 20), dx =
    // -85 and dy = -70 lie outside the dial; the angle clockwise from 12 is about 309.5 degrees,
    // and 309.5 / 6 ≈ 51.6 rounds to minute 52. Points inside the dial set the hour and keep the
    // half of the day, so 12 o'clock in the morning gives 00.
    const Case cases[] = {
        {T(9, 30), 91, 40, "00:30"}, // just right of 12 o'clock, morning
        {T(9, 30), 89, 40, "00:30"}, // just left
        {T(12, 0), 91, 40, "12:00"}, // afternoon
        {T(12, 0), 89, 40, "12:00"},
        {T(9, 30), 5, 20, "09:52"},  // outside the dial: the minute
        {T(9, 30), 140, 90, "03:30"}, // 3 o'clock
        {T(15, 10), 40, 90, "21:10"}, // 9 o'clock in the afternoon
    };
    for (const Case& c : cases) {
        WatchOnForm f;
        f.watch->SetTime(c.start);
        f.Click(c.x, c.y);
        EXPECT_EQ(HM(f.watch->Time()), c.want) << c.x << "," << c.y;
    }
}

TEST(ExWatch, TheAMPMBoxSwitchesTheHalfOfTheDay)
{
    WatchOnForm f;
    f.watch->SetTime(T(9, 30));
    EXPECT_TRUE(f.watch->AM());
    // The box must be wide enough to hit and must lie below the centre; that is why, once it is
    // hidden, the same point falls on 6 o'clock.
    const TRect box = f.watch->AMPMRect();
    ASSERT_GT(box.Right - box.Left, 8);
    EXPECT_GT(box.Top, f.watch->Center().Y);
    const int x = (box.Left + box.Right) / 2, y = (box.Top + box.Bottom) / 2;
    f.Click(x, y);
    EXPECT_EQ(HM(f.watch->Time()), "21:30");
    EXPECT_FALSE(f.watch->AM());
    EXPECT_EQ(f.changes, 1);
    f.Click(x, y);
    EXPECT_EQ(HM(f.watch->Time()), "09:30");
    EXPECT_EQ(f.changes, 2);

    // Without the box the same press sets the hour at its place (6 o'clock).
    f.watch->SetShowAMPM(false);
    EXPECT_EQ(f.watch->AMPMRect(), Rect(-1, -1, -1, -1));
    f.Click(x, y);
    EXPECT_EQ(HM(f.watch->Time()), "06:30");

    // Animated, the box slides from "AM" to "PM" while the hour is already set.
    WatchOnForm g;
    g.watch->SetAnimation(true);
    g.watch->SetTime(T(9, 30));
    const TRect b = g.watch->AMPMRect();
    g.Click((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    EXPECT_EQ(HM(g.watch->Time()), "21:30");
    EXPECT_EQ(g.changes, 1);
    EXPECT_TRUE(g.watch->AMPMSliding());
    EXPECT_TRUE(g.watch->AMPMTimer().Running());
    int steps = 0;
    // Each fire moves the slide on by one step; the cap of 100 keeps a slide that never ends from
    // looping forever.
    while (g.watch->AMPMSliding() && steps < 100) {
        g.watch->AMPMTimer().Fire();
        ++steps;
    }
    EXPECT_FALSE(g.watch->AMPMTimer().Running());
    EXPECT_EQ(steps, b.Bottom - b.Top - 2) << "one pixel of the inner box a step";
}

TEST(ExWatch, InvalidHoursAndMinutesAreRefused)
{
    WatchOnForm f;
    f.watch->SetTime(T(9, 30));
    // The message of the refusal is checked as well as its type; -1 and 60 sit just outside the
    // valid range 0 to 59.
    for (int m : {60, 61, -1}) {
        try {
            f.watch->SetMinute(m);
            ADD_FAILURE() << m;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), "Invalid time");
        }
    }
    for (int h : {24, 99, -1})
        EXPECT_THROW(f.watch->SetHour(h), EConvertError) << h;
    // A refused value leaves the time as it was and raises no change notification.
    EXPECT_EQ(HM(f.watch->Time()), "09:30");
    EXPECT_EQ(f.changes, 0);
}

TEST(ExWatch, AnimatedHandsTakeTheWayTheTargetLies)
{
    // 45 -> 0 goes on forwards through the fifties and the hour follows.
    {
        WatchOnForm f;
        f.watch->SetAnimation(true);
        f.watch->SetTime(T(9, 45));
        // (90, 5) is 85 pixels above the centre, beyond radius 80, so it lands in the ring and
        // picks minute 0.
        f.Click(90, 5); // the ring at 12 o'clock
        EXPECT_EQ(HM(f.watch->Time()), "09:45") << "the hand moves by the timer";
        const std::vector<TDateTime> steps = f.Animate();
        ASSERT_GE(steps.size(), 3u);
        int last = 45;
        // The last step is left out because it wraps to minute 0. Every earlier nonzero minute
        // must climb from 45, which shows the hand goes forwards through the fifties.
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            const int m = Minute(steps[i]);
            if (m != 0) {
                EXPECT_GT(m, last);
                last = m;
            }
        }
        EXPECT_EQ(HM(f.watch->Time()), "10:00");
        EXPECT_EQ(f.changes, 1);
    }
    // 50 -> 5 goes backwards and keeps the hour.
    {
        WatchOnForm f;
        f.watch->SetAnimation(true);
        f.watch->SetTime(T(9, 50));
        // dx = 44 and dy = -76 give about 30 degrees clockwise from 12, which is minute 5 in the
        // ring.
        f.Click(134, 14); // the ring at 1 o'clock
        const std::vector<TDateTime> steps = f.Animate();
        int last = 50;
        for (TDateTime t : steps) {
            EXPECT_LE(Minute(t), last);
            last = Minute(t);
        }
        EXPECT_EQ(HM(f.watch->Time()), "09:05");
        EXPECT_EQ(f.changes, 1);
    }
    // The hour in shrinking steps; a factor below 1 counts as 1.
    {
        WatchOnForm f;
        f.watch->SetAnimation(true);
        // The next line shows that 0 is stored as 1.
        f.watch->SetAnimationFactor(0);
        EXPECT_EQ(f.watch->AnimationFactor(), 1);
        f.watch->SetAnimationFactor(10);
        // The click at (91, 40) is inside the dial at 12 o'clock; in the afternoon that hour is
        // 12, so 21:30 ends as 12:30.
        f.watch->SetTime(T(21, 30));
        f.Click(91, 40);
        f.Animate();
        EXPECT_EQ(HM(f.watch->Time()), "12:30");
        EXPECT_EQ(f.changes, 1);
    }
}

TEST(ExWatch, ATimeSetOnTheWayStopsTheHand)
{
    WatchOnForm f;
    f.watch->SetAnimation(true);
    f.watch->SetTime(T(9, 45));
    f.Click(90, 5);
    ASSERT_TRUE(f.watch->AnimationTimer().Running());
    f.watch->AnimationTimer().Fire();
    // Only one step has run when the new time arrives; it replaces the target and halts the timer.
    f.watch->SetTime(T(7, 0));
    EXPECT_FALSE(f.watch->AnimationTimer().Running());
    EXPECT_EQ(HM(f.watch->Time()), "07:00");
    // The interrupted animation never finished, and SetTime itself raises no change notification.
    EXPECT_EQ(f.changes, 0);
}

TEST(ExWatch, Keys)
{
    struct Case {
        TDateTime start;
        int key;
        const char* want;
    };
    // A and P pick the half of the day, and a key that already matches changes nothing. PageUp and
    // PageDown move the hour, wrapping between 23 and 0. Home sets hour 12 and End sets minute 0.
    // Left and Right move the minute, carrying into the hour across midnight. Up and Down leave
    // the time alone.
    const Case cases[] = {
        {T(14, 0), 'A', "02:00"},     {T(2, 0), 'A', "02:00"},      {T(2, 0), 'P', "14:00"},
        {T(14, 0), 'P', "14:00"},     {T(23, 0), VK_PRIOR, "00:00"}, {T(9, 0), VK_PRIOR, "10:00"},
        {T(0, 0), VK_NEXT, "23:00"},  {T(9, 0), VK_NEXT, "08:00"},  {T(9, 15), VK_HOME, "12:15"},
        {T(9, 15), VK_END, "09:00"},  {T(10, 0), VK_LEFT, "09:59"}, {T(0, 0), VK_LEFT, "23:59"},
        {T(10, 30), VK_LEFT, "10:29"}, {T(10, 59), VK_RIGHT, "11:00"}, {T(23, 59), VK_RIGHT, "00:00"},
        {T(10, 0), VK_UP, "10:00"},   {T(10, 0), VK_DOWN, "10:00"},
    };
    for (const Case& c : cases) {
        WatchOnForm f;
        f.watch->SetTime(c.start);
        f.watch->HandleKey(c.key);
        EXPECT_EQ(HM(f.watch->Time()), c.want) << HM(c.start) << " key " << c.key;
        // A notification is expected exactly when the key changed the time.
        EXPECT_EQ(f.changes, std::string(c.want) == HM(c.start) ? 0 : 1) << HM(c.start) << " key " << c.key;
    }
}

TEST(ExWatch, AutoModeRunsALiveClockThatIgnoresTheUser)
{
    // The previous now-source is saved and put back after the inner block, so the watch is
    // destroyed while the fixed time is still in force.
    const TNowSource old = SetNowSource(&FixedNow);
    {
        WatchOnForm f;
        f.watch->SetShowNumbers(false);
        f.watch->SetShowAMPM(false);
        f.watch->Settings().SetTimeOffset(60);
        f.watch->Settings().SetAuto(true);
        EXPECT_TRUE(f.watch->ClockTimer().Running());
        EXPECT_EQ(f.watch->ClockTimer().Interval(), 100);
        // The displayed time is FixedNow's 10:10 plus the 60-minute offset.
        EXPECT_EQ(HM(f.watch->DisplayedTime()), "11:10");
        const TDateTime before = f.watch->Time();
        // In auto mode neither a key, a hand click nor a ring click changes the stored time or
        // notifies.
        f.watch->HandleKey(VK_HOME);
        f.Click(91, 40);
        f.Click(5, 20);
        EXPECT_EQ(f.watch->Time(), before);
        EXPECT_EQ(f.changes, 0);

        // The second hand (17 s: 102 degrees) shows only with Second.
        const int x = 90 + 39, y = 90 + 8; // 40 pixels out along it
        // The point lies 40 pixels along the 102-degree hand: x ≈ 40·sin 102° ≈ 39 and y ≈ -40·cos
        // 102° ≈ 8, with screen y growing downwards.
        TBitmap shot = ControlImage(f.watch);
        EXPECT_TRUE(ColourNear(shot, x, y, 0x0000FF));
        f.watch->Settings().SetSecond(false);
        shot = ControlImage(f.watch);
        EXPECT_FALSE(ColourNear(shot, x, y, 0x0000FF));

        // Turning auto off stops the live clock's timer.
        f.watch->Settings().SetAuto(false);
        EXPECT_FALSE(f.watch->ClockTimer().Running());
    }
    SetNowSource(old);
}

TEST(ExWatch, TickMarksAndNumbers)
{
    WatchOnForm f;
    // With no border and no AM/PM box, nothing else is drawn near the probed marks and number.
    f.watch->Appearance().SetBorderWidth(0);
    f.watch->Appearance().SetHourColor(0x0000FF);
    f.watch->Appearance().SetMinuteColor(0x00FF00);
    f.watch->Appearance().HourFont().SetColor(0xFF0000);
    f.watch->SetShowAMPM(false);
    // Ro = 80; hour marks from 72 to 80, minute marks from 76 to 80; the
    // numbers stand about 62 out.
    const TPoint oneMark{90 + 38, 90 - 66};       // 1 o'clock, 76 out
    const TPoint twelveMark{90, 90 - 76};         // 12 o'clock
    const TPoint minuteMark{90 + 16, 90 - 76};    // minute 2, 78 out
    const TPoint three{90 + 63, 90};              // the number 3
    struct Case {
        TTickMarks marks;
        bool one, twelve, minute, number;
    };
    // Numbers appear only with tmAll and tmQuartHours. tmQuartHours keeps the 12 o'clock mark but
    // not the 1 o'clock one, and minute marks appear only with tmAll.
    for (const Case& c : {Case{tmAll, true, true, true, true}, Case{tmHours, true, true, false, false},
                          Case{tmQuartHours, false, true, false, true}, Case{tmNone, false, false, false, false}}) {
        f.watch->Appearance().SetTickMarks(c.marks);
        const TBitmap shot = ControlImage(f.watch);
        EXPECT_EQ(ColourNear(shot, oneMark.X, oneMark.Y, 0x0000FF), c.one) << int(c.marks);
        EXPECT_EQ(ColourNear(shot, twelveMark.X, twelveMark.Y, 0x0000FF), c.twelve) << int(c.marks);
        EXPECT_EQ(ColourNear(shot, minuteMark.X, minuteMark.Y, 0x00FF00), c.minute) << int(c.marks);
        EXPECT_EQ(AnyInkNear(shot, three.X, three.Y, 5), c.number) << int(c.marks);
    }
    f.watch->Appearance().SetTickMarks(tmAll);
    f.watch->SetShowNumbers(false);
    EXPECT_FALSE(AnyInkNear(ControlImage(f.watch), three.X, three.Y, 5));
}

TEST(ExWatch, Faces)
{
    WatchOnForm f;
    TWatchAppearance& a = f.watch->Appearance();
    // wsClassic right after creation changes nothing.
    a.SetHourColor(0x123456);
    // The colour set just before survives, because wsClassic is already the face in use.
    f.watch->SetStyle(wsClassic);
    EXPECT_EQ(a.HourColor(), 0x123456u);
    EXPECT_EQ(a.HourFont().Name(), "Tahoma");

    f.watch->SetStyle(wsSuperNova);
    EXPECT_EQ(a.HourMarkLength(), 40);
    EXPECT_EQ(a.MinuteMarkLength(), 60);
    EXPECT_EQ(a.HourColor(), 0x000000u) << "values the face does not list are the defaults";
    f.watch->SetStyle(wsSports);
    EXPECT_EQ(a.CenterPointSize(), 50);
    EXPECT_EQ(a.TickMarks(), tmQuartHours);
    EXPECT_EQ(a.HourPointer(), 0x0000FFu);
    EXPECT_EQ(a.HourFont().Name(), "Times New Roman");

    f.watch->SetShowAMPM(true);
    f.watch->SetStyle(wsTower);
    EXPECT_TRUE(f.watch->ShowAMPM());
    EXPECT_FALSE(f.watch->ShowNumbers());
    EXPECT_EQ(a.AMPMColor(), 0xB1F0FEu);
    EXPECT_EQ(a.PointerStyle(), psPointer);
    // Switching through another face and back to wsTower keeps ShowAMPM as the user last set it;
    // wsClassic turns both the AM/PM box and the numbers on again.
    f.watch->SetShowAMPM(false);
    f.watch->SetStyle(wsFluorescent);
    f.watch->SetStyle(wsTower);
    EXPECT_FALSE(f.watch->ShowAMPM());
    f.watch->SetStyle(wsClassic);
    EXPECT_TRUE(f.watch->ShowAMPM());
    EXPECT_TRUE(f.watch->ShowNumbers());
    EXPECT_EQ(a.HourFont().Name(), "Comic Sans MS");
    EXPECT_EQ(a.HourFont().Size(), 10);
    EXPECT_TRUE(a.HourFont().Style().Contains(fsBold));
    EXPECT_EQ(a.HourPointerSize(), 5);

    // A face change resets what the face does not set: fonts, picture and
    // the colours of a preset.
    a.SetPicture(TBitmap(8, 8));
    // The preset applied here sets the background and centre border colours; the face change that
    // follows puts them back to the defaults.
    f.watch->SetComponentStyle(tsOffice2007Luna);
    f.watch->SetStyle(wsSuperNova);
    EXPECT_TRUE(a.Picture().Empty());
    EXPECT_EQ(a.HourFont().Name(), "Tahoma");
    EXPECT_EQ(a.HourFont().Size(), 8);
    EXPECT_FALSE(a.HourFont().Style().Contains(fsBold));
    EXPECT_EQ(a.AMPMFont().Name(), "Tahoma");
    EXPECT_EQ(a.AMPMFont().Size(), 10);
    EXPECT_EQ(a.BackgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(a.CenterPointOuterBorderColor(), 0x000000u);

    // Dial set A and hand set B.
    f.watch->SetStyle(wsFuchsia);
    EXPECT_EQ(a.Shape(), wsRect);
    EXPECT_EQ(a.HourMarkStyle(), hmsQuartDblLine);
    EXPECT_EQ(a.MinutePointer(), 0xFFD0FFu);
    EXPECT_EQ(a.CenterPointSize(), 20);
    f.watch->SetStyle(wsSmooth);
    EXPECT_EQ(a.HourPointerShadow(), 0xB2B2B2u);
    EXPECT_EQ(a.MinuteMarkLength(), 1);
}

TEST(ExWatch, ColourPresets)
{
    WatchOnForm f;
    TWatchAppearance& a = f.watch->Appearance();
    const TWatchAppearance defaults;
    a.HourFont().SetColor(0x0000FF);
    // tsCustom resets the border and font colours to black and leaves the other colours at the
    // appearance defaults.
    f.watch->SetComponentStyle(tsCustom);
    EXPECT_EQ(a.CenterPointOuterBorderColor(), 0x000000u);
    EXPECT_EQ(a.HourFont().Color(), 0x000000u);
    EXPECT_EQ(a.AMPMFont().Color(), 0x000000u);
    EXPECT_EQ(a.BackgroundColor(), defaults.BackgroundColor());
    EXPECT_EQ(a.HourPointer(), defaults.HourPointer());
    EXPECT_EQ(a.AMPMColor(), defaults.AMPMColor());
    EXPECT_EQ(a.CenterPointBorderColor(), defaults.CenterPointBorderColor());

    f.watch->SetComponentStyle(tsOffice2007Luna);
    // The preset gives all five marks and hands one colour.
    for (TColor c : {a.HourColor(), a.MinuteColor(), a.HourPointer(), a.MinutePointer(), a.SecondPointer()})
        EXPECT_EQ(c, 0x723708u);
    EXPECT_EQ(a.BackgroundColor(), 0xFFEFE3u);
    EXPECT_EQ(a.BackgroundColorTo(), 0xFFEFE3u);
    EXPECT_EQ(a.HourPointerShadow(), 0xFFFFFFu);
    EXPECT_EQ(a.AMPMBorderColor(), 0xF0DED0u);

    f.watch->SetComponentStyle(tsOffice2007Obsidian);
    EXPECT_EQ(a.HourFont().Color(), 0xF2F1F0u);
    EXPECT_EQ(a.AMPMFont().Color(), 0xF2F1F0u);
    f.watch->SetComponentStyle(tsOffice2010Silver);
    EXPECT_EQ(a.MinutePointerShadow(), 0xC0C0C0u);
    EXPECT_EQ(a.HourFont().Color(), 0x000000u);
    f.watch->SetComponentStyle(tsWindowsXP);
    EXPECT_EQ(a.AMPMColor(), clBtnFace);
}

TEST(ExWatch, AppearanceAndSettingsCopies)
{
    TWatchAppearance a, b;
    int notes = 0;
    b.OnChange = [&](TObject*) { ++notes; };
    a.SetShape(wsRoundRect);
    // A length over 255 is clamped to 255.
    a.SetHourMarkLength(300);
    EXPECT_EQ(a.HourMarkLength(), 255);
    a.HourFont().SetName("DejaVu Sans");
    a.SetPicture(TBitmap(4, 3));
    // One Assign copies shape, lengths, font and picture with a single change notification.
    b.Assign(&a);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(b.Shape(), wsRoundRect);
    EXPECT_EQ(b.HourMarkLength(), 255);
    EXPECT_EQ(b.HourFont().Name(), "DejaVu Sans");
    EXPECT_EQ(b.Picture().Width(), 4);
    b.HourFont().SetSize(20);
    EXPECT_EQ(notes, 2) << "a change of a font in place notifies";
    // b's font size changed, but a keeps the default 8, so Assign copied the font rather than
    // sharing it.
    EXPECT_EQ(a.HourFont().Size(), 8) << "copies are independent";

    TWatchSettings s, t;
    int switches = 0;
    t.OnChange = [&](TObject*) { ++switches; };
    s.SetTimeOffset(30);
    s.SetSecond(false);
    // Copying only TimeOffset and Second raises no notification, while a copied Auto raises one.
    t.Assign(&s);
    EXPECT_EQ(switches, 0) << "Second and TimeOffset are copied without notification";
    EXPECT_EQ(t.TimeOffset(), 30);
    EXPECT_FALSE(t.Second());
    s.SetAuto(true);
    t.Assign(&s);
    EXPECT_EQ(switches, 1);
}

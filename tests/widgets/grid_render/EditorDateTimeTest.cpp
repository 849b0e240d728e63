// The date picker's flat look and the date-time picker with its embedded
// time picker, auto tab, check box and label.
#include "widgets/grid_render/Editor_DateTimeBase.h"
#include "widgets/grid_render/Editor_DateTime.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/Input.h"
#include "platform/Themes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Tests the flat-look date picker and the composite date-time picker by painting them to bitmaps
// and by driving focus, mouse, keys and clicks. Shown opens and activates a 400x300 form, so
// focus, hover and typed keys reach the controls; tests that only paint or read state use a bare
// TForm. Look paints a picker's custom look over a bitmap filled with Paper, and Untouched reports
// whether that paint drew anything at all. ThemeGuard restores the theme state, Settle pumps
// posted messages, and At builds the TDateTime values the tests compare. The composite picker's
// tests check its embedded time picker, which the tests show existing only in the dkDateTime kind,
// and how AutoTab moves focus field by field into that time picker.
struct Shown {
    TForm form;
    Shown()
    {
        form.SetClientSize(400, 300);
        form.ShowForm();
        ActivateWindowOf(form);
    }
};

// Every pixel PaintLook leaves alone keeps this colour, so a pixel with any other colour was drawn
// by the picker's own look.
constexpr TColor Paper = 0x00FF00FF;

// Each call starts from a fresh Paper-filled bitmap of the picker's size, so a change made between
// calls, such as hover or a held mouse button, shows up in the next bitmap.
TBitmap Look(TFlatDateTimePicker& p)
{
    TBitmap b(p.Width(), p.Height());
    b.Canvas().Brush().SetColor(Paper);
    b.Canvas().FillRect(TRect{0, 0, p.Width(), p.Height()});
    p.PaintLook(b.Canvas());
    return b;
}

// Returns false at the first pixel that differs from Paper; a zero-sized bitmap has no pixels and
// so counts as untouched.
bool Untouched(const TBitmap& b)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != Paper) return false;
    return true;
}

// Captures the theme state on construction and restores it on scope exit, even when an ASSERT ends
// the test early, so SetThemeActive does not leak into later tests.
struct ThemeGuard {
    bool old = IsThemeActive();
    ~ThemeGuard() { SetThemeActive(old); }
};

// Lets posted messages (and the messages they post) arrive.
void Settle()
{
    // Four passes cover a chain of posts up to four deep; a longer chain would still be pending
    // when the test checks.
    for (int i = 0; i < 4; ++i) Application_ProcessMessages();
}

// The time adds a fraction of a day to the whole-day date: 10:20:30 is 37230 of 86400 seconds,
// about 0.4309.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

} // namespace

// --- TEsgDateTimePicker -----------------------------------------------------------------

TEST(EsgDateTimePicker, VersionIs1000WhateverIsWritten)
{
    TForm form;
    auto* p = new TEsgDateTimePicker(&form);
    p->SetVersion("9.9.9.9");
    // Whatever string is written, the version reads back fixed, and the number carries the major
    // part 1 in its top byte.
    EXPECT_EQ(p->Version(), "1.0.0.0");
    EXPECT_EQ(p->GetVersionNr(), 0x01000000);
}

TEST(EsgDateTimePicker, WithoutTonesItPaintsAsThePlatformPicker)
{
    TForm form;
    auto* p = new TEsgDateTimePicker(&form);
    p->SetBounds(0, 0, 140, 22);
    EXPECT_TRUE(p->Ctl3D());
    EXPECT_FALSE(p->MetroStyle());
    // With Ctl3D on and metro off, PaintLook draws nothing, so the platform's own painting is left
    // as it is.
    EXPECT_TRUE(Untouched(Look(*p)));
}

TEST(EsgDateTimePicker, TheMetroButtonFollowsTheMouse)
{
    Shown s;
    auto* p = new TEsgDateTimePicker(&s.form);
    p->SetBounds(10, 10, 140, 22);
    p->SetMetroStyle(true);
    p->SetBorderColor(clGray);
    p->ButtonColor = clGreen;
    p->ButtonColorHot = clLime;
    p->ButtonColorDown = clNavy;
    p->ButtonBorderColor = clBlack;
    p->ButtonTextColor = clWhite;
    p->ButtonTextColorDown = clYellow;
    const int left = p->ClientWidth() - p->ButtonWidth() + 3; // the button's rectangle
    // Three pixels inside the button's rectangle, clear of its border and separator, so this pixel
    // shows only the fill colour.
    const int face = left + 3;
    EXPECT_EQ(Look(*p).Pixel(face, 3), clGreen);
    EXPECT_EQ(Look(*p).Pixel(left, 5), clBlack) << "the separator line";
    EXPECT_EQ(Look(*p).Pixel(0, 0), clGray) << "the border";

    SendMouseEnter(*p);
    SendMouseMove(*p, p->Width() - 4, 6, false);
    ASSERT_TRUE(p->ButtonHover());
    EXPECT_EQ(Look(*p).Pixel(face, 3), clLime);
    // The stub makes GetKeyState report the left button as held (high bit set), so the paint takes
    // the pressed branch; restoring the old source right after keeps later code reading the real
    // state.
    const TKeyStateSource old = SetKeyStateSource([](int vk) -> short { return vk == VK_LBUTTON ? -32768 : 0; });
    TBitmap held = Look(*p);
    SetKeyStateSource(old);
    EXPECT_EQ(held.Pixel(face, 3), clNavy);
    EXPECT_EQ(held.Pixel(left + 8, 1 + 8), clYellow) << "the arrow";
    SendMouseLeave(*p);
    EXPECT_FALSE(p->ButtonHover());
}

TEST(EsgDateTimePicker, ATimePickerKeepsThePlatformSpinButtons)
{
    TForm form;
    auto* p = new TEsgDateTimePicker(&form);
    p->SetBounds(0, 0, 140, 22);
    p->SetKind(TDateTimeKind::dtkTime);
    p->SetMetroStyle(true);
    p->ButtonColor = clGreen;
    const TBitmap b = Look(*p);
    // In the time kind, no pixel across the button area on row 6 may take ButtonColor: the metro
    // button is not drawn over the spin buttons.
    for (int x = p->Width() - p->ButtonWidth(); x < p->Width() - 2; ++x) EXPECT_NE(b.Pixel(x, 6), clGreen);
}

TEST(EsgDateTimePicker, ADisabledThemedMetroPickerShowsTheBlueFrame)
{
    ThemeGuard themes;
    SetThemeActive(true);
    TForm form;
    auto* p = new TEsgDateTimePicker(&form);
    p->SetBounds(0, 0, 140, 22);
    p->SetEnabled(false);
    // Metro style is still off at this point, so the disabled, themed picker gets no custom
    // border.
    EXPECT_TRUE(Untouched(Look(*p))) << "metro off: the platform's border";
    p->SetMetroStyle(true);
    const TBitmap b = Look(*p);
    // Both the left edge and the bottom row, y 21 of a 22-pixel height, carry this fixed frame
    // colour.
    EXPECT_EQ(b.Pixel(0, 5), 0xB99D7F);
    EXPECT_EQ(b.Pixel(70, 21), 0xB99D7F);
    p->SetDisabledBorder(true);
    EXPECT_NE(Look(*p).Pixel(0, 5), 0xB99D7F);
}

// --- TExDateTimePicker ---------------------------------------------------------------------

TEST(ExDateTimePicker, VersionIs1200)
{
    TForm form;
    auto* p = new TExDateTimePicker(&form);
    p->SetVersion("1.0");
    EXPECT_EQ(p->Version(), "1.2.0.0");
}

TEST(ExDateTimePicker, TheValueDropsMillisecondsAndDateKeepsTheTime)
{
    TForm form;
    auto* p = new TExDateTimePicker(&form);
    p->SetDateTime(At(2024, 3, 5, 10, 20, 30, 500));
    // The 500 ms is dropped, and the 1e-9-day tolerance (about 86 µs) is far below 500 ms (about
    // 5.8e-6 day), so a kept half second would fail.
    EXPECT_NEAR(p->DateTime(), At(2024, 3, 5, 10, 20, 30), 1e-9);
    // The .75 (18:00) in the argument is ignored: SetDate takes only the day and keeps 10:20:30.
    p->SetDate(EncodeDate(2025, 1, 31) + 0.75);
    EXPECT_NEAR(p->DateTime(), At(2025, 1, 31, 10, 20, 30), 1e-9);
    // The time part belongs to the embedded picker; setting Time reaches it.
    p->SetTime(EncodeTime(8, 5, 0, 0));
    EXPECT_NEAR(p->DateTime(), At(2025, 1, 31, 8, 5, 0), 1e-9);
    EXPECT_NEAR(p->Time(), EncodeTime(8, 5, 0, 0), 1e-9);
}

TEST(ExDateTimePicker, OnlyTheDateAndTimeKindHasAnEmbeddedTimePicker)
{
    TForm form;
    auto* p = new TExDateTimePicker(&form);
    p->SetBounds(0, 0, 200, 22);
    EXPECT_EQ(p->Kind(), dkDateTime);
    ASSERT_NE(p->TimePicker(), nullptr);
    p->SetKind(dkDate);
    EXPECT_EQ(p->TimePicker(), nullptr);
    p->SetKind(dkDateTime);
    ASSERT_NE(p->TimePicker(), nullptr);
    EXPECT_TRUE(p->TimePicker()->Visible());
    // At the right end, clear of the calendar button (themed platform).
    EXPECT_EQ(p->Width() - (p->TimePicker()->Left() + p->TimePicker()->Width()), 34);
    EXPECT_EQ(p->TimePicker()->Kind(), TDateTimeKind::dtkTime);
    p->SetKind(dkTime);
    EXPECT_EQ(p->TimePicker(), nullptr);
    // The qualified call reads the base picker's own kind, which shows that in dkTime the control
    // edits the time itself instead of through an embedded picker.
    EXPECT_EQ(p->TDateTimePicker::Kind(), TDateTimeKind::dtkTime);
}

TEST(ExDateTimePicker, AutoTabMovesOnWhenADigitChangesAField)
{
    Shown s;
    auto* p = new TExDateTimePicker(&s.form);
    p->SetBounds(10, 10, 220, 22);
    p->SetFormat("dd/MM/yyyy");
    p->SetAutoTab(true);
    p->SetDateTime(At(2024, 3, 5, 9, 0, 0));
    p->SetFocus();
    // Field 0 is the day, because the format begins with dd.
    p->SetCurrentField(0);
    // "0" alone does not complete the day: nothing moves.
    TypeKeys(s.form, "0");
    Settle();
    EXPECT_EQ(p->CurrentField(), 0);
    // "7" completes it (07): the caret moves to the month.
    TypeKeys(s.form, "7");
    Settle();
    EXPECT_NEAR(p->DateTime(), At(2024, 3, 7, 9, 0, 0), 1e-9);
    EXPECT_EQ(p->CurrentField(), 1);
    // A digit after which the month is the same moves nothing.
    TypeKeys(s.form, "3");
    Settle();
    EXPECT_EQ(p->CurrentField(), 1);
    // A change of the year, the format's last field, goes on into the time.
    p->SetCurrentField(2);
    TypeKeys(s.form, "2026");
    Settle();
    EXPECT_NEAR(p->DateTime(), At(2026, 3, 7, 9, 0, 0), 1e-9);
    ASSERT_NE(p->TimePicker(), nullptr);
    EXPECT_TRUE(p->TimePicker()->Focused());
}

TEST(ExDateTimePicker, WithoutAFormatTheYearGoesIntoTheTime)
{
    Shown s;
    // The copy is written back at the end of the test. With no SetFormat call, the global short
    // date format, which puts the year last, decides which field comes last.
    const TFormatSettings saved = FormatSettings();
    FormatSettings().ShortDateFormat = "dd/mm/yyyy";
    FormatSettings().DateSeparator = '/';
    auto* p = new TExDateTimePicker(&s.form);
    p->SetBounds(10, 10, 220, 22);
    p->SetAutoTab(true);
    p->SetDateTime(At(2024, 3, 5));
    p->SetFocus();
    p->SetCurrentField(2);
    TypeKeys(s.form, "2030");
    Settle();
    EXPECT_TRUE(p->TimePicker()->Focused());
    FormatSettings() = saved;
}

TEST(ExDateTimePicker, TheTimePartAdvancesOnItsOwn)
{
    Shown s;
    auto* p = new TExDateTimePicker(&s.form);
    p->SetBounds(10, 10, 220, 22);
    p->SetTimeFormat("HH:mm:ss");
    p->SetAutoTab(true);
    p->SetDateTime(At(2024, 3, 5, 9, 0, 0));
    TCustomDateTimePicker* t = p->TimePicker();
    t->SetFocus();
    // With HH, a first digit of 1 can still lead to 10 to 19, so the field is not yet complete;
    // the 4 then makes it 14.
    t->SetCurrentField(0);
    TypeKeys(s.form, "1");
    Settle();
    EXPECT_EQ(t->CurrentField(), 0) << "1 may still become 1x";
    TypeKeys(s.form, "4");
    Settle();
    EXPECT_EQ(t->CurrentField(), 1);
    EXPECT_NEAR(p->DateTime(), At(2024, 3, 5, 14, 0, 0), 1e-9);
}

TEST(ExDateTimePicker, TheCheckBoxSwitchesTheTimePicker)
{
    Shown s;
    auto* p = new TExDateTimePicker(&s.form);
    p->SetBounds(10, 10, 220, 22);
    p->SetShowCheckbox(true);
    int changes = 0;
    // Counts OnChange calls, so the two clicks below must give exactly 2.
    p->OnChange = [&](TControl*) { ++changes; };
    ASSERT_NE(p->TimePicker(), nullptr);
    EXPECT_TRUE(p->TimePicker()->Enabled());
    SendClick(*p->CheckBox(), 5, 5);
    EXPECT_FALSE(p->Checked());
    EXPECT_FALSE(p->TimePicker()->Enabled());
    SendClick(*p->CheckBox(), 5, 5);
    EXPECT_TRUE(p->TimePicker()->Enabled());
    EXPECT_EQ(changes, 2);
    // After a value set by the program the first click still counts.
    p->SetDateTime(At(2024, 1, 1));
    SendClick(*p->CheckBox(), 5, 5);
    EXPECT_FALSE(p->TimePicker()->Enabled());
}

TEST(ExDateTimePicker, TheLabelSitsBesideAndStaysEnabledWhenAskedTo)
{
    TForm form;
    form.SetClientSize(400, 200);
    auto* p = new TExDateTimePicker(&form);
    p->SetBounds(150, 40, 200, 22);
    p->SetLabelCaption("Start");
    TLabel* l = p->Label();
    ASSERT_NE(l, nullptr);
    TBitmap scratch(1, 1);
    scratch.Canvas().Font().Assign(l->Font());
    const int tw = scratch.Canvas().TextWidth("Start");
    // The label ends 4 pixels left of the picker: if "Start" measures 28 pixels, Left is 150 - 28
    // - 4 = 118. Its top lines up with the picker's at 40.
    EXPECT_EQ(l->Left(), 150 - tw - 4);
    EXPECT_EQ(l->Top(), 40);
    p->SetLabelAlwaysEnabled(true);
    p->SetEnabled(false);
    EXPECT_TRUE(l->Enabled());
    EXPECT_FALSE(p->TimePicker()->Enabled());
    // After clearing the flag, the test enables and then disables the picker again, so that the
    // label follows the new setting.
    p->SetLabelAlwaysEnabled(false);
    p->SetEnabled(true);
    p->SetEnabled(false);
    EXPECT_FALSE(l->Enabled());
}

TEST(ExDateTimePicker, KeysTypedInTheTimePartReachTheControl)
{
    Shown s;
    auto* p = new TExDateTimePicker(&s.form);
    p->SetBounds(10, 10, 220, 22);
    std::vector<int> keys;
    // The handler sits on the outer picker, while F2 is pressed with the embedded time picker
    // focused, so the key must be passed on to the outer control exactly once.
    p->OnKeyDown = [&](TControl*, int& k, TShiftState) { keys.push_back(k); };
    p->TimePicker()->SetFocus();
    PressKey(s.form, VK_F2);
    EXPECT_EQ(keys, (std::vector<int>{VK_F2}));
}

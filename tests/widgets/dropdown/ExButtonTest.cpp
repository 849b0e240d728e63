// The push button of the drop-down header and footer: its colour set, its
// faces by state, its size, modal results, radio groups and the checked
// pointer list.

#include "DropDownDoubles.h"

#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/DropDownDraw.h"
#include "widgets/dropdown/ExButton.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A form showing a 60 x 23 button at (20, 20) with the test's appearance.
struct ButtonOnForm {
    // The order matters: the edit must exist before the form is shown, and the window must be
    // active before the edit can take the focus away from the button.
    ButtonOnForm()
    {
        form.SetClientSize(200, 100);
        // A focused button shows its hot face: the focus stays on the edit.
        edit = new TEdit(&form);
        edit->SetBounds(100, 60, 80, 21);
        button = new TExButton(&form);
        button->SetBounds(20, 20, 60, 23);
        // The button reads its colours from look; the fixture keeps look alive as a member.
        button->SetAppearance(&look);
        form.ShowForm();
        ActivateWindowOf(form);
        edit->SetFocus();
    }
    // Captures what the button currently shows, so each call reflects the latest state.
    TBitmap Face() { return ControlImage(button); }
    // The pointer over the button, so that its un-hot check keeps it hot.
    TPoint Over() { return ControlToScreen(*button, {30, 11}); }
    TForm form;
    TExButtonAppearance look;
    TEdit* edit;
    TExButton* button;
};

// Records the Cancelled flag of each close in call order, so a test can check both how many closes
// happened and of which kind.
struct Closer : IDropDownCloser {
    void CloseDropDown(bool Cancelled) override { closes.push_back(Cancelled); }
    std::vector<bool> closes;
};

} // namespace

// Each row pairs a getter with its expected default, and the name keeps failures readable. The
// checked colours happen to equal the down colours.
TEST(ExButtonAppearance, ValuesAfterConstruction)
{
    TExButtonAppearance a;
    struct Case {
        const char* name;
        TColor actual, expected;
    } cases[] = {
        {"BorderColor", a.BorderColor(), clNone},          {"BorderColorHot", a.BorderColorHot(), 0x808080},
        {"BorderColorDown", a.BorderColorDown(), 0x800000}, {"BorderColorDisabled", a.BorderColorDisabled(), 0x808080},
        {"BorderColorChecked", a.BorderColorChecked(), 0xFF0000}, {"Color", a.Color(), clNone},
        {"ColorTo", a.ColorTo(), clNone},                   {"ColorDown", a.ColorDown(), 0xF5D8CA},
        {"ColorDownTo", a.ColorDownTo(), 0xF9BDA0},         {"ColorHot", a.ColorHot(), 0xF5F0E1},
        {"ColorHotTo", a.ColorHotTo(), 0xF9D2B2},           {"ColorDisabled", a.ColorDisabled(), 0xF2F2F2},
        {"ColorDisabledTo", a.ColorDisabledTo(), clNone},
        // The hot colours with red and green darkened by 10 %.
        {"ColorChecked", a.ColorChecked(), 0xF5D8CA},       {"ColorCheckedTo", a.ColorCheckedTo(), 0xF9BDA0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    // The defaults are also tied to the hot colours through ShiftColor, so changing ColorHot's
    // default without changing ColorChecked's fails here.
    EXPECT_EQ(ShiftColor(a.ColorHot(), -10, -10, 0), a.ColorChecked());
    EXPECT_EQ(a.Gradient(), gdVertical);
    EXPECT_EQ(a.Font().Name(), "Tahoma");
}

// Pointers to members let one loop exercise every colour setter: setting the current value, a new
// value and the same new value again must give 0, 1 and 1 events.
TEST(ExButtonAppearance, EverySetterNotifiesOnceOnAChangeOnly)
{
    using Setter = void (TExButtonAppearance::*)(TColor);
    using Getter = TColor (TExButtonAppearance::*)() const;
    struct Case {
        const char* name;
        Setter set;
        Getter get;
    } cases[] = {
        {"BorderColor", &TExButtonAppearance::SetBorderColor, &TExButtonAppearance::BorderColor},
        {"BorderColorHot", &TExButtonAppearance::SetBorderColorHot, &TExButtonAppearance::BorderColorHot},
        {"BorderColorDown", &TExButtonAppearance::SetBorderColorDown, &TExButtonAppearance::BorderColorDown},
        {"BorderColorDisabled", &TExButtonAppearance::SetBorderColorDisabled, &TExButtonAppearance::BorderColorDisabled},
        {"BorderColorChecked", &TExButtonAppearance::SetBorderColorChecked, &TExButtonAppearance::BorderColorChecked},
        {"Color", &TExButtonAppearance::SetColor, &TExButtonAppearance::Color},
        {"ColorTo", &TExButtonAppearance::SetColorTo, &TExButtonAppearance::ColorTo},
        {"ColorDown", &TExButtonAppearance::SetColorDown, &TExButtonAppearance::ColorDown},
        {"ColorDownTo", &TExButtonAppearance::SetColorDownTo, &TExButtonAppearance::ColorDownTo},
        {"ColorHot", &TExButtonAppearance::SetColorHot, &TExButtonAppearance::ColorHot},
        {"ColorHotTo", &TExButtonAppearance::SetColorHotTo, &TExButtonAppearance::ColorHotTo},
        {"ColorChecked", &TExButtonAppearance::SetColorChecked, &TExButtonAppearance::ColorChecked},
        {"ColorCheckedTo", &TExButtonAppearance::SetColorCheckedTo, &TExButtonAppearance::ColorCheckedTo},
        {"ColorDisabled", &TExButtonAppearance::SetColorDisabled, &TExButtonAppearance::ColorDisabled},
        {"ColorDisabledTo", &TExButtonAppearance::SetColorDisabledTo, &TExButtonAppearance::ColorDisabledTo},
    };
    for (const auto& c : cases) {
        // A fresh appearance per case, so one setter's earlier call cannot hide an event of
        // another.
        TExButtonAppearance a;
        int changes = 0;
        a.OnChange = [&](TObject* Sender) {
            // The event must name the appearance itself as its sender.
            EXPECT_EQ(Sender, &a);
            ++changes;
        };
        (a.*c.set)((a.*c.get)());
        EXPECT_EQ(changes, 0) << c.name << ": an equal value";
        (a.*c.set)(0x123456);
        EXPECT_EQ(changes, 1) << c.name;
        EXPECT_EQ((a.*c.get)(), 0x123456u) << c.name;
        (a.*c.set)(0x123456);
        EXPECT_EQ(changes, 1) << c.name;
    }
    // Gradient starts as gdVertical, so only the change to gdHorizontal counts; the font colour
    // change raises no OnChange, which leaves the total at exactly 1.
    TExButtonAppearance g;
    int changes = 0;
    g.OnChange = [&](TObject*) { ++changes; };
    g.SetGradient(gdVertical);
    g.SetGradient(gdHorizontal);
    g.Font().SetColor(clRed);
    EXPECT_EQ(changes, 1);
}

// Four values of the source differ from the defaults (Color, ColorCheckedTo, BorderColorDisabled
// and Gradient), so four events are expected. The font name that was set on the source is not
// copied.
TEST(ExButtonAppearance, AssignCopiesTheColoursButNotTheFont)
{
    TExButtonAppearance from, to;
    from.SetColor(0x010203);
    from.SetColorCheckedTo(0x040506);
    from.SetBorderColorDisabled(0x070809);
    from.SetGradient(gdHorizontal);
    from.Font().SetName("Courier New");
    int changes = 0;
    to.OnChange = [&](TObject*) { ++changes; };
    to.Assign(&from);
    EXPECT_EQ(to.Color(), 0x010203u);
    EXPECT_EQ(to.ColorCheckedTo(), 0x040506u);
    EXPECT_EQ(to.BorderColorDisabled(), 0x070809u);
    EXPECT_EQ(to.Gradient(), gdHorizontal);
    EXPECT_EQ(to.Font().Name(), "Tahoma");
    EXPECT_EQ(changes, 4); // through the setters, once per changed value
    TFont font;
    // Assigning from an object that is not a button appearance throws instead of copying anything.
    EXPECT_THROW(to.Assign(&font), EConvertError);
}

TEST(ExButton, FacesByState)
{
    ButtonOnForm f;
    f.look.SetColor(0x00FF00);
    f.look.SetColorTo(0x0000FF);
    f.look.SetBorderColor(0x000000);
    // The pointer stays over the button so that the un-hot timer does not clear the hot state
    // during the checks.
    PointerAt pointer(f.Over());
    TExButton& b = *f.button;

    // Normal: a vertical gradient from green to red in a black frame.
    TBitmap face = f.Face();
    ASSERT_EQ(face.Width(), 60);
    EXPECT_EQ(face.Pixel(0, 0), clBlack);
    EXPECT_EQ(face.Pixel(59, 22), clBlack);
    EXPECT_GT(GetGValue(face.Pixel(30, 1)), 230);
    EXPECT_LT(GetRValue(face.Pixel(30, 1)), 20);
    EXPECT_GT(GetRValue(face.Pixel(30, 21)), 230);
    EXPECT_LT(GetGValue(face.Pixel(30, 21)), 20);

    struct Expect {
        const char* name;
        TColor fill, border;
    };
    // Samples the centre, the inner top and bottom rows, a corner and the right edge; a state
    // drawn as a solid fill must give the same colour at all three inner points.
    auto check = [&](const Expect& e) {
        TBitmap p = f.Face();
        EXPECT_EQ(p.Pixel(30, 11), e.fill) << e.name;
        EXPECT_EQ(p.Pixel(30, 1), e.fill) << e.name;
        EXPECT_EQ(p.Pixel(30, 21), e.fill) << e.name;
        EXPECT_EQ(p.Pixel(0, 0), e.border) << e.name;
        EXPECT_EQ(p.Pixel(59, 11), e.border) << e.name;
    };

    SendMouseEnter(b);
    check({"mouse over", f.look.ColorHot(), f.look.BorderColorHot()});
    SendMouseDown(b, 30, 11);
    check({"pressed with the mouse over", f.look.ColorDown(), f.look.BorderColorDown()});
    // Moving outside while the button is pressed brings back the normal gradient and black frame,
    // not the down face.
    SendMouseMove(b, 100, 11);
    face = f.Face();
    EXPECT_GT(GetGValue(face.Pixel(30, 1)), 230) << "pressed, then moved outside";
    EXPECT_GT(GetRValue(face.Pixel(30, 21)), 230);
    EXPECT_EQ(face.Pixel(0, 0), clBlack);
    // Moves the pointer away first, so that after the leave the timer does not find it over the
    // button and make it hot again.
    pointer.pos = {-500, -500};
    SendMouseUp(b, 100, 11);
    SendMouseLeave(b);

    // Only a button with a group index can stay down. AllowAllUp is switched on before
    // SetDown(false), because without it a grouped button refuses to go up, as
    // GroupButtonsBehaveAsARadioGroup shows.
    b.SetGroupIndex(1);
    b.SetDown(true);
    check({"checked", f.look.ColorChecked(), f.look.BorderColorChecked()});
    b.SetAllowAllUp(true);
    b.SetDown(false);

    b.SetEnabled(false);
    check({"disabled", f.look.ColorDisabled(), f.look.BorderColorDisabled()});
    // With ColorDisabledTo still clNone the disabled face is solid; once it is set the face
    // becomes a gradient, whose top and bottom red channels are checked.
    f.look.SetColorDisabledTo(0x000000);
    face = f.Face();
    EXPECT_GT(GetRValue(face.Pixel(30, 1)), 200);
    EXPECT_LT(GetRValue(face.Pixel(30, 21)), 20);

    // The focus gives the hot face as well.
    b.SetEnabled(true);
    // The edit held the focus until here; once the button takes it, the button shows the hot fill
    // even without a mouse enter.
    b.SetFocus();
    EXPECT_EQ(f.Face().Pixel(30, 11), f.look.ColorHot());
}

// The form colour is chosen so that any drawn face, frame or caption pixel at the sampled grid
// points, every third pixel, would differ from it.
TEST(ExButton, WithoutAnAppearanceOnlyTheParentShows)
{
    TForm form;
    form.SetColor(0x336699);
    form.SetClientSize(120, 60);
    auto* b = new TExButton(&form);
    b->SetBounds(10, 10, 40, 20);
    b->SetCaption("OK");
    form.ShowForm();
    TBitmap face = ControlImage(b);
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 40; x += 3) ASSERT_EQ(face.Pixel(x, y), 0x336699u) << x << "," << y;
}

// The timer runs while the button is hot. Firing it by hand checks the real pointer position: over
// the button it stays hot, and away from it the hot state clears, the timer stops and the face is
// no longer the hot colour.
TEST(ExButton, UnHotTimerRepairsAMissedLeave)
{
    ButtonOnForm f;
    PointerAt pointer(f.Over());
    SendMouseEnter(*f.button);
    EXPECT_TRUE(f.button->MouseInControl());
    EXPECT_TRUE(f.button->UnHotTimer().Enabled());
    EXPECT_LE(f.button->UnHotTimer().Interval(), 50);
    f.button->UnHotTimer().Fire();
    EXPECT_TRUE(f.button->MouseInControl()); // still over it
    pointer.pos = {-500, -500};
    f.button->UnHotTimer().Fire();
    EXPECT_FALSE(f.button->MouseInControl());
    EXPECT_FALSE(f.button->UnHotTimer().Enabled());
    EXPECT_NE(f.Face().Pixel(30, 11), f.look.ColorHot());
}

// The text is measured on a scratch canvas with the appearance's font, so the expected sizes
// follow the font actually used. The padding is 8 pixels across and 4 down. With a 16 x 16 image
// the larger of text and image counts, and an empty caption leaves 16 + 8 = 24 by 16 + 4 = 20.
TEST(ExButton, SizeToCaptionFitsTheCaptionAndTheImage)
{
    TForm form;
    auto* b = new TExButton(&form);
    b->SetCaption("A longer caption");
    b->SetBounds(3, 4, 22, 23);
    // Without an appearance there is no font to measure with, and the bounds set just before stay
    // as they were.
    b->SizeToCaption(); // no appearance: nothing changes
    EXPECT_EQ(b->Width(), 22);
    EXPECT_EQ(b->Height(), 23);

    TExButtonAppearance look;
    look.Font().SetHeight(-13);
    b->SetAppearance(&look);
    TBitmap scratch(1, 1);
    scratch.Canvas().Font().Assign(look.Font());
    const TSize text = GetTextExtent(scratch.Canvas(), "A longer caption");
    b->SizeToCaption();
    EXPECT_EQ(b->Width(), text.cx + 8);
    EXPECT_EQ(b->Height(), text.cy + 4);
    // Only the size changes; the position stays.
    EXPECT_EQ(b->Left(), 3);

    TCustomImageList images(16, 16);
    images.Add(TBitmap(16, 16));
    b->SetImages(&images);
    b->SetImageIndex(0);
    b->SetCaption("i");
    const TSize small = GetTextExtent(scratch.Canvas(), "i");
    b->SizeToCaption();
    EXPECT_EQ(b->Width(), std::max(small.cx, 16) + 8);
    EXPECT_EQ(b->Height(), std::max(small.cy, 16) + 4);
    b->SetCaption("");
    b->SizeToCaption();
    EXPECT_EQ(b->Width(), 24);
    EXPECT_EQ(b->Height(), 20);
}

// Codes in group 1 close the drop-down as accepted, those in group 2 close it as cancelled, and
// the rest leave it open. In every case the release must produce one click and one footer click
// for button 0.
TEST(ExButton, ModalResultsOfAFooterButtonCloseTheDropDown)
{
    struct Case {
        int result;
        int closes; // 0: nothing, 1: not cancelled, 2: cancelled
    } cases[] = {
        {mrOk, 1},     {mrYes, 1},     {mrAll, 1},      {mrYesToAll, 1}, {mrCancel, 2},
        {mrAbort, 2},  {mrIgnore, 2},  {mrNo, 2},       {mrNoToAll, 2},  {mrNone, 0},
        {mrRetry, 0},  {mrClose, 0},   {mrHelp, 0},     {mrTryAgain, 0}, {mrContinue, 0},
    };
    for (const auto& c : cases) {
        TForm form;
        form.SetClientSize(200, 60);
        RecordingDropDownHost host;
        host.footer.Buttons().Add()->SetCaption("Go");
        host.footer.Buttons().Items(0)->SetModalResult(c.result);
        auto* footer = new TExFooter(&form);
        footer->SetBounds(0, 0, 200, 22);
        footer->SetExDropDown(&host);
        footer->CreateButtons();
        form.ShowForm();
        TExButton* b = footer->ButtonList().Items(0);
        int clicks = 0;
        // Wraps the handler the footer installed rather than replacing it, so counting clicks
        // keeps the footer's own behaviour.
        auto rule = b->OnClick;
        b->OnClick = [&](TControl* s) {
            ++clicks;
            rule(s);
        };
        SendMouseDown(*b, 3, 3);
        // Checked between the press and the release: closing must wait for the click.
        EXPECT_TRUE(host.closes.empty()) << c.result << ": the press closes nothing";
        SendMouseUp(*b, 3, 3);
        EXPECT_EQ(clicks, 1) << c.result;
        ASSERT_EQ(host.footerClicks, std::vector<int>{0}) << c.result;
        if (c.closes == 0)
            EXPECT_TRUE(host.closes.empty()) << c.result;
        else
            EXPECT_EQ(host.closes, std::vector<bool>{c.closes == 2}) << c.result;
    }
}

// Return on a focused mrOk button closes the drop-down as accepted without going through the
// footer's click report. The second half checks that clicking another TExButton leaves the focus
// where it was.
TEST(ExButton, EnterOnAFocusedOkButtonClosesWithoutItsClickEvent)
{
    TForm form;
    form.SetClientSize(200, 60);
    RecordingDropDownHost host;
    host.footer.Buttons().Add()->SetCaption("OK");
    host.footer.Buttons().Items(0)->SetModalResult(mrOk);
    auto* footer = new TExFooter(&form);
    footer->SetBounds(0, 0, 200, 22);
    footer->SetExDropDown(&host);
    footer->CreateButtons();
    form.ShowForm();
    ActivateWindowOf(form);
    TExButton* b = footer->ButtonList().Items(0);
    b->SetFocus();
    ASSERT_TRUE(b->Focused());
    PressKey(form, VK_RETURN);
    EXPECT_EQ(host.closes, std::vector<bool>{false});
    EXPECT_TRUE(host.footerClicks.empty());
    // A click does not take the focus: pressing the mouse leaves it where it is.
    auto* other = new TExButton(&form);
    other->SetBounds(100, 30, 40, 20);
    SendClick(*other, 5, 5);
    EXPECT_TRUE(b->Focused());
    EXPECT_FALSE(other->Focused());
}

// The first click happens while the closer is alive and closes the drop-down as cancelled. The
// second comes after the closer's scope has ended; the test expects OnClick to have run for both
// clicks.
TEST(ExButton, AButtonWhoseDropDownIsGoneClosesNothing)
{
    TForm form;
    auto* b = new TExButton(&form);
    b->SetModalResult(mrCancel);
    int clicks = 0;
    b->OnClick = [&](TControl*) { ++clicks; };
    {
        Closer closer;
        b->SetExDropDown(&closer);
        SendClick(*b, 3, 3);
        EXPECT_EQ(closer.closes, std::vector<bool>{true});
    }
    SendClick(*b, 3, 3);
    EXPECT_EQ(clicks, 2);
}

// Buttons with the same GroupIndex release each other. With AllowAllUp off, clicking a down button
// keeps it down; with it on, the click raises it. A release outside the button after a press
// inside changes nothing, whether it is off to the side or below.
TEST(ExButton, GroupButtonsBehaveAsARadioGroup)
{
    TForm form;
    form.SetClientSize(200, 60);
    auto* first = new TExButton(&form);
    auto* second = new TExButton(&form);
    first->SetBounds(0, 0, 40, 20);
    second->SetBounds(50, 0, 40, 20);
    first->SetGroupIndex(1);
    second->SetGroupIndex(1);
    second->SetDown(true);
    ASSERT_TRUE(second->Down());

    SendClick(*first, 5, 5);
    EXPECT_TRUE(first->Down());
    EXPECT_EQ(first->State(), absExclusive);
    EXPECT_FALSE(second->Down());
    EXPECT_EQ(second->State(), absUp);

    SendClick(*first, 5, 5);
    EXPECT_TRUE(first->Down()) << "AllowAllUp off keeps it down";

    first->SetAllowAllUp(true);
    SendClick(*first, 5, 5);
    EXPECT_FALSE(first->Down());

    // A release outside after a press inside does not toggle.
    SendMouseDown(*first, 5, 5);
    SendMouseUp(*first, 300, 5);
    EXPECT_FALSE(first->Down());
    SendClick(*first, 5, 5);
    ASSERT_TRUE(first->Down());
    SendMouseDown(*first, 5, 5);
    SendMouseUp(*first, 5, 300);
    EXPECT_TRUE(first->Down());
    EXPECT_EQ(first->State(), absExclusive);

    // A plain button never stays down.
    auto* plain = new TExButton(&form);
    plain->SetDown(true);
    EXPECT_FALSE(plain->Down());
}

// Reads and writes are bounds-checked in both directions, with a separate message for reads, for
// writes and for a negative read that quotes the index.
TEST(DbgList, IndexesAreChecked)
{
    int a = 1, b = 2, c = 3;
    TDbgList<int> list;
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(list.Items(1), &b);
    try {
        // Count() is one past the last valid index, the smallest index that is too large.
        list.Items(list.Count());
        FAIL() << "no exception";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "Index out of bounds in list read access");
    }
    try {
        list.SetItems(2, &c);
        FAIL() << "no exception";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "Index out of bounds in list write access");
    }
    try {
        list.Items(-1);
        FAIL() << "no exception";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
    }
    EXPECT_THROW(list.SetItems(-1, &c), EListError);
    list.SetItems(0, &c);
    TDbgList<int> copy;
    copy.Add(&b);
    // AssignList replaces the target's contents instead of appending to them: copy held b and ends
    // with exactly the two pointers of list, c then b.
    copy.AssignList(list);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(0), &c);
    EXPECT_EQ(copy.Items(1), &b);
}

// The pop-up of the drop-down edit driven as a person drives it: the
// button, the keys, presses elsewhere, the size grip and the wheel.

#include "support/FakeSeams.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/ImgList.h"
#include "platform/Forms.h"
#include "platform/PopupWindow.h"
#include "platform/Screens.h"
#include "platform/WindowImage.h"
#include "widgets/dropdown/DropDownForm.h"
#include "widgets/dropdown/ExDropDown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs the steps of the cycle in the order they run.
class RecordingDropDown : public TExCustomDropDown {
public:
    // Each event handler appends its name to log, and OnDropDown answers with acceptDrop so a test
    // can veto the opening. The overrides below log before calling the base, so log shows events
    // and virtual steps interleaved in the order they run.
    explicit RecordingDropDown(TWinControl* parent) : TExCustomDropDown(parent)
    {
        OnBeforeDropDown = [this](TControl*) { log.push_back("OnBeforeDropDown"); };
        OnDropDown = [this](TControl*, bool& accept) {
            log.push_back("OnDropDown");
            accept = acceptDrop;
        };
        OnBeforeDropUp = [this](TControl*) { log.push_back("OnBeforeDropUp"); };
        OnDropUp = [this](TControl*, bool cancelled) { log.push_back(cancelled ? "OnDropUp cancelled" : "OnDropUp"); };
    }
    void BeforeDropDown() override
    {
        log.push_back("BeforeDropDown");
        TExCustomDropDown::BeforeDropDown();
    }
    void AdaptDropDownSize() override
    {
        log.push_back("AdaptDropDownSize");
        TExCustomDropDown::AdaptDropDownSize();
    }
    void UpdateDropDownControl() override
    {
        log.push_back("UpdateDropDownControl");
        TExCustomDropDown::UpdateDropDownControl();
    }
    void AdjustDropDownHeight(int& Height) override
    {
        log.push_back("AdjustDropDownHeight");
        TExCustomDropDown::AdjustDropDownHeight(Height);
    }
    void FocusDropDownControl() override
    {
        log.push_back("FocusDropDownControl");
        TExCustomDropDown::FocusDropDownControl();
    }
    // The wheel overrides count and do not call the base, so a test can see wheel turns over the
    // pop-up arrive at the edit.
    void HandleMouseWheelDown() override { ++wheelDown; }
    void HandleMouseWheelUp() override { ++wheelUp; }
    std::vector<std::string> log;
    bool acceptDrop = true;
    int wheelDown = 0, wheelUp = 0;
};

// A picker control that takes the focus.
class PickerStandIn : public TCustomControl {
public:
    explicit PickerStandIn(TWinControl* parent) : TCustomControl(parent) {}
    const char* ClassName() const override { return "PickerStandIn"; }
};

// A 200x21 RecordingDropDown on a 400x300 form, shown, activated and focused before each test
// starts.
struct Fixture {
    Fixture()
    {
        form.SetClientSize(400, 300);
        edit = new RecordingDropDown(&form);
        edit->SetBounds(20, 20, 200, 21);
        form.ShowForm();
        ActivateWindowOf(form);
        edit->SetFocus();
    }
    TDropDownForm& Popup() { return *edit->DropDownForm(); }
    // Unlike the colour-picker fixture it advances no clock, so the reopen guard still applies
    // when a test supplies a FakeTickClock.
    void ClickButton()
    {
        TExDropDownSpeedButton& b = *edit->Button()->Button();
        SendMouseDown(b, 5, 5);
        SendMouseUp(b, 5, 5);
    }
    TPoint EditOnScreen() { return ControlToScreen(*edit, {0, 0}); }
    // With both strips hidden, only the edit and the picker control decide the pop-up's size.
    void HideStrips()
    {
        edit->DropDownHeader().SetVisible(false);
        edit->DropDownFooter().SetVisible(false);
    }
    TForm form;
    RecordingDropDown* edit;
};

// The work area the pop-up is placed in, while alive.
class WorkArea {
public:
    // Installs a source that answers r for every point and keeps the previous source; the
    // destructor restores it, so a block's work area ends with its scope.
    explicit WorkArea(TRect r) : previous_(SetWorkAreaSource([r](TPoint) { return r; })) {}
    ~WorkArea() { SetWorkAreaSource(previous_); }

private:
    TWorkAreaSource previous_;
};

} // namespace

TEST(DropDownCycle, StepsRunInOrder)
{
    Fixture f;
    // Opening runs the virtual steps and events in the fixed order below, then the pop-up is
    // visible and active. HideDropDown(false) logs OnBeforeDropUp and then OnDropUp without
    // cancellation, and the edit regains the focus.
    f.ClickButton();
    ASSERT_TRUE(f.edit->DroppedDown());
    const std::vector<std::string> expected = {"BeforeDropDown",        "OnBeforeDropDown", "AdaptDropDownSize",
                                               "UpdateDropDownControl", "OnDropDown",       "AdjustDropDownHeight",
                                               "FocusDropDownControl"};
    EXPECT_EQ(f.edit->log, expected);
    EXPECT_TRUE(f.Popup().Visible());
    EXPECT_TRUE(IsActiveWindow(f.Popup()));
    f.edit->log.clear();
    f.edit->HideDropDown(false);
    EXPECT_EQ(f.edit->log, (std::vector<std::string>{"OnBeforeDropUp", "OnDropUp"}));
    EXPECT_FALSE(f.edit->DroppedDown());
    EXPECT_FALSE(f.Popup().Visible());
    EXPECT_TRUE(f.edit->Focused()) << "the edit takes the focus back";
}

TEST(DropDownCycle, VetoAndRefusals)
{
    Fixture f;
    f.edit->acceptDrop = false;
    // A false accept keeps the pop-up closed after the steps that come before OnDropDown have run,
    // and OnBeforeDropDown is the second of them. A read-only or disabled edit refuses
    // ShowDropDown before any step, so log stays empty.
    f.ClickButton();
    EXPECT_FALSE(f.edit->DroppedDown());
    EXPECT_FALSE(f.Popup().Visible());
    ASSERT_FALSE(f.edit->log.empty());
    EXPECT_EQ(f.edit->log[1], "OnBeforeDropDown");

    f.edit->acceptDrop = true;
    f.edit->log.clear();
    f.edit->SetReadOnly(true);
    f.edit->ShowDropDown();
    EXPECT_FALSE(f.edit->DroppedDown());
    f.edit->SetReadOnly(false);
    f.edit->SetEnabled(false);
    f.edit->ShowDropDown();
    EXPECT_FALSE(f.edit->DroppedDown());
    EXPECT_TRUE(f.edit->log.empty());
}

TEST(DropDownCycle, SizeFromTheControlTheStripsAndTheEdit)
{
    {
        Fixture f;
        f.HideStrips();
        // Without strips the pop-up never goes below 80x50, even for a 60-wide edit; otherwise it
        // takes the edit's width of 200.
        f.edit->SetWidth(60);
        f.edit->ShowDropDown();
        EXPECT_EQ(f.Popup().Width(), 80);
        EXPECT_EQ(f.Popup().Height(), 50);
    }
    {
        Fixture f;
        f.HideStrips();
        f.edit->ShowDropDown();
        EXPECT_EQ(f.Popup().Width(), 200);
        EXPECT_EQ(f.Popup().Height(), 50);
    }
    {
        Fixture f;
        auto* picker = new PickerStandIn(&f.form);
        picker->SetBounds(0, 0, 150, 100);
        // With a 150x100 control and two 22-high strips, the height is 1+22+100+22+1 = 146. The
        // control is moved into the pop-up at 23, the header is at 1 and the footer at 146-1-22 =
        // 123.
        f.edit->SetControl(picker);
        f.edit->ShowDropDown();
        EXPECT_EQ(f.Popup().Width(), 150);
        EXPECT_EQ(f.Popup().Height(), 2 + 22 + 22 + 100);
        EXPECT_EQ(picker->Parent(), &f.Popup());
        EXPECT_EQ(picker->Top(), 1 + 22);
        EXPECT_EQ(picker->Height(), 100);
        EXPECT_EQ(f.Popup().Header()->Top(), 1);
        EXPECT_EQ(f.Popup().Footer()->Top(), 146 - 1 - 22);
    }
    {
        Fixture f;
        // A designed width and height override every size derived from the edit, strips or
        // control.
        f.edit->SetDropDownWidth(250);
        f.edit->SetDropDownHeight(120);
        f.edit->ShowDropDown();
        EXPECT_EQ(f.Popup().Width(), 250);
        EXPECT_EQ(f.Popup().Height(), 120);
    }
}

// A picker control and a focus control destroyed elsewhere are let go:
// the pop-up then opens empty, as without them, with a click on the button.
TEST(DropDownCycle, AControlDestroyedElsewhereIsLetGo)
{
    Fixture f;
    f.HideStrips();
    auto* picker = new PickerStandIn(&f.form);
    picker->SetBounds(0, 0, 150, 100);
    auto* focus = new PickerStandIn(&f.form);
    f.edit->SetControl(picker);
    f.edit->SetFocusControl(focus);
    delete picker;
    delete focus;
    // Deleting either control clears the edit's reference to it, and the next opening has the
    // 200x50 size of an empty pop-up.
    EXPECT_EQ(f.edit->Control(), nullptr);
    EXPECT_EQ(f.edit->FocusControl(), nullptr);
    f.ClickButton();
    ASSERT_TRUE(f.edit->DroppedDown());
    EXPECT_EQ(f.Popup().Width(), 200);
    EXPECT_EQ(f.Popup().Height(), 50);
}

// An image list destroyed while the pop-up is open: its header strip and
// the strip's buttons let go of it too, and the pop-up paints without it.
TEST(DropDownCycle, AnImageListDestroyedWhileThePopUpIsOpenIsLetGoByItsStrips)
{
    Fixture f;
    auto* images = new TCustomImageList(16, 16);
    TBitmap b(16, 16);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().FillRect({0, 0, 16, 16});
    b.Canvas().SetPixel(0, 15, clWhite);
    images->Add(b);
    f.edit->SetImages(images);
    f.edit->DropDownHeader().SetVisible(true);
    auto* button = f.edit->DropDownHeader().Buttons().Add();
    button->SetImageIndex(0);
    // The window system's activation of the form comes before the opening.
    Application_ProcessMessages();
    f.ClickButton();
    ASSERT_TRUE(f.edit->DroppedDown());
    ActivateWindowOf(f.Popup());
    // Scans the whole image for clRed converted to RGB; it is true only where the header button's
    // picture is painted.
    auto hasRed = [](const TBitmap& p) {
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                if (p.Pixel(x, y) == ColorToRGB(clRed)) return true;
        return false;
    };
    EXPECT_TRUE(hasRed(ControlImage(&f.Popup()))) << "the header button shows the picture";
    ASSERT_TRUE(f.edit->DroppedDown());
    // Deleting the list while open clears the edit's reference, keeps the pop-up open and removes
    // the red from its next paint.
    delete images;
    EXPECT_EQ(f.edit->Images(), nullptr);
    ASSERT_TRUE(f.edit->DroppedDown());
    EXPECT_FALSE(hasRed(ControlImage(&f.Popup())));
}

TEST(DropDownCycle, Placement)
{
    {
        Fixture f;
        const TPoint P = f.EditOnScreen();
        // Work areas are given relative to the edit's screen origin P. With room below, the pop-up
        // starts at P.X, and its top is at P.Y+20, which overlaps the edit's last pixel row.
        WorkArea area(Rect(P.X - 100, P.Y - 500, P.X + 1000, P.Y + 1000));
        f.edit->ShowDropDown();
        EXPECT_EQ(f.Popup().Left(), P.X);
        EXPECT_EQ(f.Popup().Top(), P.Y + 21 - 1) << "over the edit's last pixel row";
    }
    {
        Fixture f;
        const TPoint P = f.EditOnScreen();
        // The area ends 20 pixels below the edit, too little room for the pop-up, so it is placed
        // to end at the edit's top.
        WorkArea area(Rect(P.X - 100, P.Y - 500, P.X + 1000, P.Y + 21 + 20));
        f.edit->ShowDropDown();
        EXPECT_EQ(f.Popup().Top() + f.Popup().Height(), P.Y) << "above the edit";
    }
    {
        Fixture f;
        const TPoint P = f.EditOnScreen();
        // The right edge at P.X+150 shifts the 200-wide pop-up left so that its right side meets
        // that edge.
        WorkArea area(Rect(P.X - 100, P.Y - 500, P.X + 150, P.Y + 1000));
        f.edit->ShowDropDown();
        EXPECT_EQ(f.Popup().Left() + f.Popup().Width(), P.X + 150);
    }
    // A 40-high area fits the pop-up neither below nor above; the drop position then decides,
    // dpDown giving top P.Y+20 and dpUp ending at P.Y.
    for (TDropPosition pos : {dpDown, dpUp}) {
        Fixture f;
        const TPoint P = f.EditOnScreen();
        WorkArea area(Rect(P.X - 100, P.Y - 10, P.X + 1000, P.Y + 30));
        f.edit->SetDropPosition(pos);
        f.edit->ShowDropDown();
        if (pos == dpDown)
            EXPECT_EQ(f.Popup().Top(), P.Y + 20);
        else
            EXPECT_EQ(f.Popup().Top() + f.Popup().Height(), P.Y);
    }
}

TEST(DropDownCycle, ScreensWithNegativeCoordinates)
{
    Fixture f;
    // Moving the form to x=-700 puts the edit at a negative x; the right edge P.X+100 pulls the
    // pop-up left just as with positive coordinates.
    f.form.SetBounds(-700, 100, f.form.Width(), f.form.Height());
    const TPoint P = f.EditOnScreen();
    ASSERT_LT(P.X, 0);
    // A second screen left of the primary one.
    WorkArea area(Rect(-800, 0, P.X + 100, 1000));
    f.edit->ShowDropDown();
    EXPECT_EQ(f.Popup().Left() + f.Popup().Width(), P.X + 100);
    EXPECT_EQ(f.Popup().Top(), P.Y + 20);
}

TEST(DropDownCycle, TheUsersSizeIsRemembered)
{
    Fixture f;
    f.edit->SetDropDownHeight(120);
    f.ClickButton();
    TDropDownForm& p = f.Popup();
    ASSERT_TRUE(p.Visible());
    ASSERT_EQ(p.Width(), 200);
    ASSERT_EQ(p.Height(), 120);
    TExFooter& footer = *p.Footer();
    // The press lands 5 pixels inside the footer's lower right corner; dragging it by (100,50)
    // turns 200x120 into 300x170 with one OnSizing, and that size survives closing and reopening.
    const int gx = footer.Width() - 5, gy = footer.Height() - 5;
    int sizings = 0;
    p.OnSizing = [&](TControl*) { ++sizings; };
    SendMouseDown(footer, gx, gy);
    SendMouseMove(footer, gx + 100, gy + 50);
    SendMouseUp(footer, gx + 100, gy + 50);
    EXPECT_EQ(p.Width(), 300);
    EXPECT_EQ(p.Height(), 170);
    EXPECT_EQ(sizings, 1);
    f.edit->HideDropDown(false);
    f.edit->ShowDropDown();
    EXPECT_EQ(p.Width(), 300);
    EXPECT_EQ(p.Height(), 170);

    // Never below 80 x 50.
    SendMouseDown(*p.Footer(), p.Footer()->Width() - 5, p.Footer()->Height() - 5);
    // Dragging far past the corner stops at the 80x50 minimum.
    SendMouseMove(*p.Footer(), -1000, -1000);
    SendMouseUp(*p.Footer(), -1000, -1000);
    EXPECT_EQ(p.Width(), 80);
    EXPECT_EQ(p.Height(), 50);
    f.edit->HideDropDown(false);

    // A new designed height forgets the user's height, not the width.
    f.edit->SetDropDownHeight(140);
    // The new designed height replaces the user's height of 50, while the user's width of 80
    // stays.
    f.edit->ShowDropDown();
    EXPECT_EQ(p.Width(), 80);
    EXPECT_EQ(p.Height(), 140);
    f.edit->HideDropDown(false);
    EXPECT_EQ(f.edit->UserDropDownHeight(), 140) << "the size at closing is remembered too";
}

TEST(DropDownCycle, OwnCornerSizesASizeablePopUp)
{
    Fixture f;
    f.HideStrips();
    f.edit->SetDropDownHeight(100);
    f.edit->ShowDropDown();
    TDropDownForm& p = f.Popup();
    // With the strips hidden, (195,95) is 5 pixels from the pop-up's lower right corner. The same
    // drag of (20,10) changes nothing until SetSizeable(true), after which it gives 220x110.
    SendMouseDown(p, 195, 95);
    SendMouseMove(p, 215, 105);
    SendMouseUp(p, 215, 105);
    EXPECT_EQ(p.Width(), 200) << "not sizeable";
    p.SetSizeable(true);
    SendMouseDown(p, 195, 95);
    SendMouseMove(p, 215, 105);
    SendMouseUp(p, 215, 105);
    EXPECT_EQ(p.Width(), 220);
    EXPECT_EQ(p.Height(), 110);
}

TEST(DropDownCycle, ReopenGuardAndDeactivation)
{
    FakeTickClock clock;
    Fixture f;
    f.edit->SetText("abc");
    // Typing changes the text, so a cancelled close can be seen restoring "abc".
    TypeKeys(f.form, "x");
    ASSERT_NE(f.edit->Text(), "abc");
    f.ClickButton();
    ASSERT_TRUE(f.edit->DroppedDown());

    // The press on the button while open takes the activation away: the
    // pop-up closes cancelled; the release does not open it again.
    f.ClickButton();
    EXPECT_FALSE(f.edit->DroppedDown());
    EXPECT_EQ(f.edit->Text(), "abc");
    EXPECT_EQ(f.edit->log.back(), "OnDropUp cancelled");
    clock.Advance(200);
    f.ClickButton();
    EXPECT_FALSE(f.edit->DroppedDown());
    clock.Advance(100);
    f.ClickButton();
    EXPECT_TRUE(f.edit->DroppedDown());

    // A press on another window of the program closes it.
    TForm other;
    other.SetClientSize(100, 100);
    auto* panel = new TPanel(&other);
    panel->SetBounds(0, 0, 100, 100);
    other.ShowForm();
    ActivateWindowOf(f.Popup());
    // The text set while open stands for a pick; the cancelled close on a press elsewhere brings
    // "abc" back.
    f.edit->SetTextDirect("picked");
    SendMouseDown(*panel, 5, 5);
    SendMouseUp(*panel, 5, 5);
    EXPECT_FALSE(f.edit->DroppedDown());
    EXPECT_EQ(f.edit->Text(), "abc");

    clock.Advance(1000);
    f.ClickButton();
    ASSERT_TRUE(f.edit->DroppedDown());
    // With cancel-on-deactivate off, the same press closes the pop-up without cancelling, keeps
    // "picked", and logs a plain OnDropUp.
    f.Popup().SetCancelOnDeActivate(false);
    f.edit->SetTextDirect("picked");
    SendMouseDown(*panel, 5, 5);
    SendMouseUp(*panel, 5, 5);
    EXPECT_FALSE(f.edit->DroppedDown());
    EXPECT_EQ(f.edit->Text(), "picked");
    EXPECT_EQ(f.edit->log.back(), "OnDropUp");
}

TEST(DropDownCycle, AClickOnAnEditThatTakesNoTextOpens)
{
    Fixture f;
    f.edit->SetEditorEnabled(false);
    // With the editor disabled, a press and release in the text area opens the pop-up.
    SendMouseDown(*f.edit, 30, 10);
    SendMouseUp(*f.edit, 30, 10);
    EXPECT_TRUE(f.edit->DroppedDown());
}

TEST(DropDownCycle, KeysAndWheelReachTheEdit)
{
    Fixture f;
    auto* picker = new PickerStandIn(&f.form);
    picker->SetBounds(0, 0, 150, 100);
    f.edit->SetControl(picker);
    f.edit->SetFocusControl(picker);
    std::vector<int> downs, ups;
    f.edit->OnKeyDown = [&](TControl*, int& Key, TShiftState) { downs.push_back(Key); };
    f.edit->OnKeyUp = [&](TControl*, int& Key, TShiftState) { ups.push_back(Key); };
    f.ClickButton();
    ASSERT_TRUE(f.edit->DroppedDown());
    ASSERT_TRUE(picker->Focused());
    // The picker inside the pop-up has the focus, yet the key still reaches the edit's OnKeyDown
    // and OnKeyUp once each, and wheel turns over the pop-up reach the edit's wheel overrides.
    PressKey(f.Popup(), 'Q');
    EXPECT_EQ(downs, std::vector<int>{'Q'});
    EXPECT_EQ(ups, std::vector<int>{'Q'});

    SendMouseWheel(f.Popup(), -120, 10, 10);
    EXPECT_EQ(f.edit->wheelDown, 1);
    SendMouseWheel(f.Popup(), 120, 10, 10);
    EXPECT_EQ(f.edit->wheelUp, 1);

    // Alt+Up in the pop-up closes it, not cancelled.
    PressKey(f.Popup(), VK_UP, {ssAlt});
    EXPECT_FALSE(f.edit->DroppedDown());
    EXPECT_EQ(f.edit->log.back(), "OnDropUp");
    ASSERT_TRUE(f.edit->Focused());
    downs.clear();
    // Alt+Down on the focused, closed edit opens the pop-up, and OnKeyDown still sees VK_DOWN.
    PressKey(f.form, VK_DOWN, {ssAlt});
    EXPECT_TRUE(f.edit->DroppedDown());
    EXPECT_EQ(downs, std::vector<int>{VK_DOWN});
}

TEST(DropDownCycle, PopUpPicture)
{
    Fixture f;
    f.HideStrips();
    f.edit->SetDropDownWidth(200);
    f.edit->SetDropDownHeight(100);
    // The border is 1 pixel of red (0x0000FF) at the corners. The horizontal gradient runs from
    // black at x=1 to 252 in each channel at x=198, so the last inner column stays short of pure
    // white.
    f.edit->SetDropDownColor(0x000000);
    f.edit->SetDropDownColorTo(0xFFFFFF);
    f.edit->SetDropDownGradient(gdHorizontal);
    f.edit->SetDropDownBorderWidth(1);
    f.edit->SetDropDownBorderColor(0x0000FF);
    f.edit->ShowDropDown();
    TBitmap p = ControlImage(&f.Popup());
    ASSERT_EQ(p.Width(), 200);
    EXPECT_EQ(p.Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(p.Pixel(199, 99), 0x0000FFu);
    EXPECT_EQ(p.Pixel(1, 50), 0x000000u);
    EXPECT_EQ(p.Pixel(198, 50), RGB(252, 252, 252));
    f.edit->HideDropDown(false);

    f.edit->SetDropDownColor(0x123456);
    // With ColorTo set to clNone the fill is plain 0x123456 across the width, checked every 9
    // pixels.
    f.edit->SetDropDownColorTo(clNone);
    f.edit->ShowDropDown();
    p = ControlImage(&f.Popup());
    for (int x = 1; x < 199; x += 9) ASSERT_EQ(p.Pixel(x, 50), 0x123456u) << x;
}

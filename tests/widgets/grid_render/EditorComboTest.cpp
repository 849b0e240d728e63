// The combo base control: button width, label placement, item choice, the
// look it paints over the platform's and its close-up event.
#include "widgets/grid_render/Editor_Combo.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/Input.h"
#include "platform/Themes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shows the form at 400 x 300 and makes its window active, so that focus changes, mouse messages
// and key presses reach the controls placed on it. Tests that only set and read properties use a
// bare TForm, which is never shown.
struct Shown {
    TForm form;
    Shown()
    {
        form.SetClientSize(400, 300);
        form.ShowForm();
        ActivateWindowOf(form);
    }
};

// Background filled in before a paint step runs. A pixel that still holds this value shows that
// the step left it untouched.
constexpr TColor Paper = 0x00FF00FF;

// The look the control paints over the platform's, on a plain bitmap.
TBitmap Look(TEsgCustomCombo& c, void (TEsgCustomCombo::*part)(TCanvas&))
{
    // Builds a bitmap the size of the control, fills it with Paper and lets the member function
    // passed in paint on its canvas. The bitmap is returned whole, so a test can change the
    // control and compare pixels again.
    TBitmap b(c.Width(), c.Height());
    b.Canvas().Brush().SetColor(Paper);
    b.Canvas().FillRect(TRect{0, 0, c.Width(), c.Height()});
    (c.*part)(b.Canvas());
    return b;
}

} // namespace

// Each case first sets 20 and then the value under test, so a refused value shows up as a width
// still at 20. 13 and 33 lie one step outside the two ends that are taken, and -1 covers negative
// input.
TEST(EsgCombo, ButtonWidthTakesOnly14To32)
{
    TForm form;
    auto* c = new TEsgComboBox(&form);
    const struct {
        int value;
        bool taken;
    } cases[] = {{13, false}, {14, true}, {32, true}, {33, false}, {-1, false}};
    for (const auto& k : cases) {
        c->SetButtonWidth(20);
        c->SetButtonWidth(k.value);
        EXPECT_EQ(c->ButtonWidth(), k.taken ? k.value : 20) << k.value;
    }
}

// Worked from the table: lpLeftTop puts the label left at 100 - 26 - 4 = 70, from the text width
// and the spacing, and its top on the control's 50. lpLeftCenter gives 50 + (20 - 16) / 2 = 52 and
// lpLeftBottom gives 50 + 20 - 16 = 54. lpTopCenter gives 100 + (80 - 30) / 2 = 125 and 50 - 16 -
// 4 = 30. The right-hand kinds start at 100 + 80 + 4 = 184.
TEST(EsgCombo, LabelPlacesFollowTheTable)
{
    // Control at (100, 50), 80 x 20; label 30 x 16 with a 26-pixel text.
    const struct {
        TLabelPosition pos;
        int left, top;
    } cases[] = {
        {lpLeftTop, 100 - 26 - 4, 50},      {lpLeftCenter, 70, 52},      {lpLeftBottom, 70, 54},
        {lpTopLeft, 100, 50 - 16 - 4},      {lpBottomLeft, 100, 74},     {lpLeftTopLeft, 96, 50},
        {lpLeftCenterLeft, 96, 52},         {lpLeftBottomLeft, 96, 54},  {lpTopCenter, 125, 30},
        {lpBottomCenter, 125, 74},          {lpRightTop, 184, 50},       {lpRightCenter, 184, 52},
        {lpRighBottom, 184, 54},
    };
    for (const auto& k : cases) {
        // The arguments, in order: position kind, control left, top, width and height, label width
        // and height, text width, spacing.
        const TPoint p = EditLabelPlace(k.pos, 100, 50, 80, 20, 30, 16, 26, 4);
        EXPECT_EQ(p.X, k.left) << int(k.pos);
        EXPECT_EQ(p.Y, k.top) << int(k.pos);
    }
    // A label taller than the control sits above its top by half the
    // difference (halved towards zero).
    EXPECT_EQ(EditLabelPlace(lpLeftCenter, 100, 50, 80, 20, 30, 25, 26, 4).Y, 48);
    EXPECT_EQ(EditLabelPlace(lpTopCenter, 100, 50, 80, 20, 85, 16, 26, 4).X, 98);
}

// Setting a caption makes the label and parents it to the control's own parent. It sits level with
// the control and ends 4 pixels left of it. Moving the control moves the label, and the enabled
// and visible states pass on to it.
TEST(EsgCombo, TheLabelFollowsTheControl)
{
    TForm form;
    form.SetClientSize(300, 200);
    auto* c = new TEsgComboBox(&form);
    c->SetBounds(120, 40, 100, 21);
    c->SetLabelCaption("Port");
    TLabel* l = c->Label();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Parent(), &form);
    EXPECT_EQ(l->Top(), 40);
    EXPECT_EQ(l->Left() + l->Width() + 4, 120);
    c->SetBounds(150, 60, 100, 21);
    EXPECT_EQ(l->Top(), 60);

    c->SetEnabled(false);
    EXPECT_FALSE(l->Enabled());
    c->SetEnabled(true);
    // With LabelAlwaysEnabled set, disabling the control no longer disables the label.
    c->SetLabelAlwaysEnabled(true);
    c->SetEnabled(false);
    EXPECT_TRUE(l->Enabled());
    c->SetVisible(false);
    EXPECT_FALSE(l->Visible());
    c->SetVisible(true);
    EXPECT_TRUE(l->Visible());
    // The label may go first (with its window); the control forgets it.
    delete l;
    // Once its label has been destroyed, the control returns no pointer to it and reports an empty
    // caption.
    EXPECT_EQ(c->Label(), nullptr);
    EXPECT_EQ(c->LabelCaption(), "");
}

// "mqtt" finds "MQTT" at index 1 regardless of case. "KNX" matches nothing and leaves index 1
// chosen rather than clearing the choice.
TEST(EsgCombo, SelectItemIgnoresATextNotInTheList)
{
    TForm form;
    auto* c = new TEsgComboBox(&form);
    c->SetStyle(TComboBoxStyle::csDropDownList);
    for (const char* s : {"CAN", "MQTT", "Modbus"}) c->Items().Add(s);
    c->SelectItem("mqtt");
    EXPECT_EQ(c->ItemIndex(), 1);
    c->SelectItem("KNX");
    EXPECT_EQ(c->ItemIndex(), 1);
}

TEST(EsgCombo, FlatLookDrawsTwoFramesAndTheFlatLine)
{
    TForm form;
    form.SetColor(0x00C0C0C0);
    auto* c = new TEsgComboBox(&form);
    c->SetBounds(10, 10, 120, 22);
    // FlatParentColor is off and the control is white, so the inner frame's colour differs from
    // the form's and the two frames can be told apart.
    c->SetFlatParentColor(false);
    c->SetFlat(true);
    c->SetColor(clWhite);
    // Only a control that paints itself has its PaintBorders output reach the screen, so the pixel
    // checks below depend on this.
    ASSERT_TRUE(c->PaintsItself());
    TBitmap b = Look(*c, &TEsgCustomCombo::PaintBorders);
    // Row 5 is read across the left edge. Columns 0 and 1 are the outer frame in the form's
    // colour, column 2 is the inner frame in white. At w - bw - 2 the form's colour returns, so
    // the inner frame ends before the button.
    const int w = c->Width(), h = c->Height(), bw = c->ButtonWidth();
    EXPECT_EQ(b.Pixel(0, 5), 0x00C0C0C0) << "outer frame in the parent's colour";
    EXPECT_EQ(b.Pixel(1, 5), 0x00C0C0C0);
    EXPECT_EQ(b.Pixel(2, 5), clWhite) << "inner frame in the control's colour";
    EXPECT_EQ(b.Pixel(w - bw - 2, 5), 0x00C0C0C0) << "the second frame stops before the button";

    // The flat line runs along the bottom row h - 1 from x 5 to w - bw - 4 and stops short of w -
    // bw - 2, before the button.
    c->SetFlatLineColor(clRed);
    b = Look(*c, &TEsgCustomCombo::PaintBorders);
    EXPECT_EQ(b.Pixel(5, h - 1), clRed);
    EXPECT_EQ(b.Pixel(w - bw - 4, h - 1), clRed);
    EXPECT_NE(b.Pixel(w - bw - 2, h - 1), clRed);
}

TEST(EsgCombo, FocusBorderColourFramesOnlyTheFocusedControl)
{
    Shown s;
    auto* other = new TEsgComboBox(&s.form);
    other->SetBounds(10, 60, 120, 22);
    auto* c = new TEsgComboBox(&s.form);
    c->SetBounds(10, 10, 120, 22);
    c->SetFocusBorderColor(clBlue);
    // Without focus the control does not paint itself, and PaintBorders leaves the Paper
    // background at the left edge.
    EXPECT_FALSE(c->PaintsItself());
    TBitmap b = Look(*c, &TEsgCustomCombo::PaintBorders);
    EXPECT_EQ(b.Pixel(0, 5), Paper);

    c->SetFocus();
    ASSERT_TRUE(c->HasFocus());
    EXPECT_TRUE(c->PaintsItself());
    b = Look(*c, &TEsgCustomCombo::PaintBorders);
    EXPECT_EQ(b.Pixel(0, 5), clBlue);
    EXPECT_EQ(b.Pixel(c->Width() / 2, 0), clBlue);
    EXPECT_EQ(b.Pixel(1, 5), Paper) << "one pixel wide";

    // A second combo on the same form takes the focus away, which must take the coloured border
    // away as well.
    other->SetFocus();
    EXPECT_FALSE(c->HasFocus());
    b = Look(*c, &TEsgCustomCombo::PaintBorders);
    EXPECT_EQ(b.Pixel(0, 5), Paper);
}

TEST(EsgCombo, ColouredButtonFollowsTheMouse)
{
    Shown s;
    auto* c = new TEsgComboBox(&s.form);
    c->SetBounds(10, 10, 120, 22);
    c->ButtonColor = clGreen;
    c->ButtonColorHot = clLime;
    c->ButtonColorDown = clNavy;
    c->ButtonBorderColor = clBlack;
    c->ButtonTextColor = clWhite;
    c->ButtonTextColorDown = clYellow;
    // A point 8 pixels inside the button's left edge, on its face.
    const int face = c->Width() - c->ButtonWidth() + 8;
    EXPECT_EQ(Look(*c, &TEsgCustomCombo::PaintButton).Pixel(face, 4), clGreen);

    SendMouseEnter(*c);
    // x = Width - 3 lies over the button, which turns hover on. The move back to x = 5, over the
    // text, turns it off again.
    SendMouseMove(*c, c->Width() - 3, 5, false);
    ASSERT_TRUE(c->ButtonHover());
    EXPECT_EQ(Look(*c, &TEsgCustomCombo::PaintButton).Pixel(face, 4), clLime);
    const TKeyStateSource old = SetKeyStateSource([](int vk) -> short { return vk == VK_LBUTTON ? -32768 : 0; });
    TBitmap held = Look(*c, &TEsgCustomCombo::PaintButton);
    SetKeyStateSource(old);
    EXPECT_EQ(held.Pixel(face, 4), clNavy);
    SendMouseMove(*c, 5, 5, false);
    EXPECT_FALSE(c->ButtonHover());
    SendMouseLeave(*c);
    EXPECT_FALSE(c->MouseInControl());
}

TEST(EsgCombo, ClosingTheListFiresDropUpOnce)
{
    Shown s;
    auto* c = new TEsgComboBox(&s.form);
    c->Items().Add("1");
    c->Items().Add("2");
    int dropUps = 0;
    c->OnDropUp = [&](TControl*) { ++dropUps; };
    c->SetFocus();
    // Alt+Down opens the list. Opening must not fire OnDropUp. Closing it and pumping the messages
    // must fire it exactly once.
    PressKey(s.form, VK_DOWN, {ssAlt});
    Application_ProcessMessages();
    ASSERT_TRUE(c->DroppedDown());
    EXPECT_EQ(dropUps, 0);
    c->SetDroppedDown(false);
    Application_ProcessMessages();
    EXPECT_EQ(dropUps, 1);
}

TEST(EsgCombo, FocusColourComesAndGoesWithTheFocus)
{
    Shown s;
    auto* other = new TEsgComboBox(&s.form);
    other->SetBounds(10, 60, 100, 22);
    auto* c = new TEsgComboBox(&s.form);
    c->SetColor(clWhite);
    // Init is called after the white colour is set. The test then expects focus to bring in yellow
    // and losing focus to bring back white.
    c->Init();
    c->SetFocusColor(clYellow);
    c->SetFocus();
    EXPECT_EQ(c->Color(), clYellow);
    other->SetFocus();
    EXPECT_EQ(c->Color(), clWhite);
}

// The keys of an open list, as the window system gives them (to the list,
// which holds the keyboard while it shows): Down makes the item it reaches
// the choice at once (reported as the user's), Escape closes the list and
// brings back the choice it opened with, Enter takes the highlighted item
// and closes it. The box's key steps see every key first.
TEST(EsgCombo, KeysOfTheOpenListChooseAndEscapeBringsBackTheChoice)
{
    Shown s;
    for (const TComboBoxStyle style : {TComboBoxStyle::csDropDownList, TComboBoxStyle::csDropDown}) {
        SCOPED_TRACE(style == TComboBoxStyle::csDropDown ? "drop-down" : "drop-down list");
        // A new combo for each style, deleted at the end of the pass, so keys in the next pass go
        // to an editor with fresh state.
        auto* c = new TEsgComboBox(&s.form);
        c->SetStyle(style);
        for (const char* i : {"CAN", "MQTT", "Modbus"}) c->Items().Add(i);
        // "CAN" is the choice the list opens with, and the one Escape must bring back.
        c->SetItemIndex(0);
        std::vector<std::string> chosen;
        std::vector<int> keysSeen;
        c->OnChange = [&](TControl*) { chosen.push_back(c->Text()); };
        c->OnKeyDown = [&](TControl*, int& k, TShiftState) { keysSeen.push_back(k); };
        c->SetFocus();
        PressSystemKey(s.form, VK_DOWN, {ssAlt});
        Application_ProcessMessages();
        ASSERT_TRUE(c->DroppedDown());
        PressSystemKey(s.form, VK_DOWN);
        PressSystemKey(s.form, VK_DOWN);
        EXPECT_TRUE(c->DroppedDown());
        EXPECT_EQ(c->ItemIndex(), 2);
        // Two Downs from index 0 reach index 2, and each step is reported as a change: "MQTT",
        // then "Modbus".
        EXPECT_EQ(chosen, (std::vector<std::string>{"MQTT", "Modbus"}));
        PressSystemKey(s.form, VK_ESCAPE, {}, "\x1b");
        Application_ProcessMessages();
        EXPECT_FALSE(c->DroppedDown());
        EXPECT_EQ(c->ItemIndex(), 0);
        EXPECT_EQ(c->Text(), "CAN");
        // Bringing back the opening choice is reported as a change too, which makes a third entry,
        // "CAN".
        EXPECT_EQ(chosen, (std::vector<std::string>{"MQTT", "Modbus", "CAN"}));
        // Four keys: the Alt+Down that opened the list, the two Downs and Escape. OnKeyDown sees
        // each of them even though the open list holds the keyboard.
        EXPECT_EQ(keysSeen, (std::vector<int>{VK_DOWN, VK_DOWN, VK_DOWN, VK_ESCAPE}));

        PressSystemKey(s.form, VK_DOWN, {ssAlt});
        PressSystemKey(s.form, VK_DOWN);
        PressSystemKey(s.form, VK_RETURN, {}, "\r");
        Application_ProcessMessages();
        EXPECT_FALSE(c->DroppedDown());
        EXPECT_EQ(c->ItemIndex(), 1);
        EXPECT_EQ(c->Text(), "MQTT");
        // The next key is the box's again: the list stays closed and Home
        // goes to the first item.
        if (style == TComboBoxStyle::csDropDownList) {
            PressSystemKey(s.form, VK_HOME);
            EXPECT_EQ(c->ItemIndex(), 0);
        }
        delete c;
    }
}

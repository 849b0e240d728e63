/*
 * Drives TExGridButton through simulated mouse input on a form and checks its down state, drawn
 * state, events and settings. Each test creates buttons with the form as owner, then feeds clicks,
 * presses, moves and pointer enter and leave. Faces are checked by rendering them and reading one
 * pixel. Grouped buttons release each other, and the drop-down part fires OnDropDown and pops a
 * menu through a replaceable handler. The lifetimes of a menu and a button are checked in both
 * directions.
 */
#include "widgets/GridButton.h"

#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/MemoBox.h"
#include "platform/Menus.h"
#include "platform/Screens.h"
#include "support/GoneWatcher.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GridButton, TwoButtonsOfAGroupReleaseEachOther)
{
    TForm form;
    auto* a = new TExGridButton(&form);
    auto* b = new TExGridButton(&form);
    b->SetLeft(30);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    int clicks = 0;
    a->OnClick = [&](TControl*) { ++clicks; };

    // A click in group 1 makes a down and exclusive and fires OnClick once.
    SendClick(*a, 5, 5);
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(a->State(), bsExclusive);
    EXPECT_EQ(clicks, 1);

    SendMouseDown(*b, 5, 5);
    EXPECT_TRUE(a->Down()); // nothing changes before the release
    // The release on b, not the press, moves the down state from a to b.
    SendMouseUp(*b, 5, 5);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->State(), bsUp);

    // Without AllowAllUp a click on the down button leaves it down.
    SendClick(*b, 5, 5);
    EXPECT_TRUE(b->Down());
    // With it, the click lets it up; the group takes the setting along.
    b->SetAllowAllUp(true);
    // Setting AllowAllUp on b also set it on a, its group partner.
    EXPECT_TRUE(a->AllowAllUp());
    SendClick(*b, 5, 5);
    EXPECT_FALSE(b->Down());
}

TEST(GridButton, ReleaseOutsideAndPlainButtons)
{
    TForm form;
    auto* g = new TExGridButton(&form);
    g->SetGroupIndex(2);
    int clicks = 0;
    g->OnClick = [&](TControl*) { ++clicks; };
    SendMouseDown(*g, 5, 5);
    EXPECT_EQ(g->State(), bsDown);
    // Moving the held pointer to x 40 shows the button up, and moving back shows it down again.
    SendMouseMove(*g, 40, 5);
    EXPECT_EQ(g->State(), bsUp);
    SendMouseMove(*g, 5, 5);
    EXPECT_EQ(g->State(), bsDown);
    // Releasing away from the button leaves it up and fires no click.
    SendMouseUp(*g, 40, 40);
    EXPECT_FALSE(g->Down());
    EXPECT_EQ(clicks, 0);

    auto* plain = new TExGridButton(&form);
    plain->SetDown(true); // group 0, button style: never down
    EXPECT_FALSE(plain->Down());
    // A click does not latch it either.
    SendClick(*plain, 3, 3);
    EXPECT_FALSE(plain->Down());
    EXPECT_EQ(plain->State(), bsUp);
}

TEST(GridButton, CheckStyleTogglesAndShowsTheCheckedColour)
{
    TForm form;
    auto* c = new TExGridButton(&form);
    c->SetStyle(tasCheck);
    c->SetColorChecked(0x00AA00);
    // The pixel at 10,10 shows clBtnFace while the button is up and the checked colour while it is
    // down.
    EXPECT_EQ(c->RenderFace().Pixel(10, 10), ColorToRGB(clBtnFace));
    SendClick(*c, 5, 5);
    EXPECT_TRUE(c->Down());
    EXPECT_EQ(c->RenderFace().Pixel(10, 10), 0x00AA00u);
    SendClick(*c, 5, 5);
    EXPECT_FALSE(c->Down());
    EXPECT_EQ(c->RenderFace().Pixel(10, 10), ColorToRGB(clBtnFace));
}

TEST(GridButton, HotFaceAndDropDownPart)
{
    TForm form;
    auto* b = new TExGridButton(&form);
    b->SetBounds(0, 0, 40, 22);
    b->SetColorHot(0x3366CC);
    b->SetDropDownButton(true);
    int drops = 0, clicks = 0;
    b->OnDropDown = [&](TControl*) { ++drops; };
    b->OnClick = [&](TControl*) { ++clicks; };
    form.ShowForm();
    SendMouseEnter(*b);
    EXPECT_TRUE(b->Hot());
    // With the pointer in, the face left of the drop-down part takes the hot colour.
    EXPECT_EQ(b->RenderFace().Pixel(5, 10), 0x3366CCu);
    SendClick(*b, 35, 10); // the drop-down part
    EXPECT_EQ(drops, 1);
    // A click on the drop-down part fires OnDropDown and no OnClick.
    EXPECT_EQ(clicks, 0);
    SendMouseLeave(*b);
    EXPECT_FALSE(b->Hot());
}

TEST(GridButton, DropDownPartPopsTheMenuUpAtTheBottomLeft)
{
    TForm form;
    form.SetBounds(100, 100, 200, 100);
    auto* b = new TExGridButton(&form);
    b->SetBounds(20, 10, 40, 22);
    b->SetDropDownButton(true);
    auto* menu = new TPopupMenu(nullptr);
    menu->Items = {{"First"}, {"Second"}};
    int chosen = -1, drops = 0, clicks = 0;
    menu->OnItemClick = [&](TPopupMenu*, int i) { chosen = i; };
    b->OnDropDown = [&](TControl*) { ++drops; };
    b->OnClick = [&](TControl*) { ++clicks; };
    b->SetDropDownMenu(menu);
    form.ShowForm();

    std::vector<TPoint> shownAt;
    // The installed handler gets the item captions and a position, records the position and
    // answers 2. The previous handler is kept so it can be put back at the end.
    const TPopupMenuHandler old = SetPopupMenuHandler([&](const std::vector<std::string>& e, TPoint p) {
        EXPECT_EQ(e, (std::vector<std::string>{"First", "Second"}));
        shownAt.push_back(p);
        return 2;
    });
    SendClick(*b, 5, 10); // the face: a click, no menu
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(shownAt.empty());
    SendClick(*b, 35, 10); // the drop-down part
    ASSERT_EQ(shownAt.size(), 1u);
    // The button is 22 high, so point 0,22 is its bottom-left corner, turned into screen
    // coordinates where the menu must appear.
    const TPoint corner = ControlToScreen(*b, TPoint{0, 22});
    EXPECT_EQ(shownAt[0].X, corner.X);
    EXPECT_EQ(shownAt[0].Y, corner.Y);
    EXPECT_EQ(drops, 1);
    // The handler's answer of 2 reaches OnItemClick as index 1.
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(clicks, 1);
    // Once the menu has closed, the button is drawn up again.
    EXPECT_EQ(b->State(), bsUp);

    // The menu goes away elsewhere: the button lets it go and pops nothing up.
    delete menu;
    // Deleting the menu clears the button's link to it.
    EXPECT_EQ(b->DropDownMenu(), nullptr);
    SendClick(*b, 35, 10);
    EXPECT_EQ(shownAt.size(), 1u);
    // The drop-down part still fires OnDropDown but shows no menu.
    EXPECT_EQ(drops, 2);
    // Puts the original handler back so later tests see it.
    SetPopupMenuHandler(old);
}

TEST(GridButton, AMenuOutlivesTheButtonAndAReplacedMenuIsForgotten)
{
    auto* first = new TGoneWatcher<TPopupMenu>(nullptr);
    auto* second = new TGoneWatcher<TPopupMenu>(nullptr);
    {
        TForm form;
        auto* b = new TExGridButton(&form);
        b->SetDropDownMenu(first);
        b->SetDropDownMenu(second);
        // The replaced menu goes away: the button keeps the one it has.
        delete first;
        EXPECT_EQ(b->DropDownMenu(), second);
        // second got nothing while the button was alive.
        EXPECT_TRUE(second->gone.empty());
    }
    // The button went away: its menu heard so and keeps no link to it
    // (destroying the menu would reach the button that is gone).
    EXPECT_EQ(second->gone.size(), 1u);
    delete second;
}

TEST(GridButton, GlyphGivesAGreyDisabledCopyUnlessOneIsSet)
{
    TForm form;
    auto* b = new TExGridButton(&form);
    TBitmap glyph(4, 4);
    glyph.Canvas().Brush().SetColor(RGB(30, 60, 90));
    glyph.Canvas().FillRect({0, 0, 4, 4});
    glyph.Canvas().Flush();
    b->SetGlyph(glyph);
    // 96 + round((30 + 60 + 90) / 3) div 2 = 126
    EXPECT_EQ(b->GlyphDisabled().Pixel(1, 1), RGB(126, 126, 126));

    auto* c = new TExGridButton(&form);
    TBitmap own(4, 4);
    own.Canvas().Brush().SetColor(clRed);
    own.Canvas().FillRect({0, 0, 4, 4});
    own.Canvas().Flush();
    c->SetGlyphDisabled(own);
    c->SetGlyph(glyph);
    // A disabled glyph set first is kept when the glyph is set afterwards; no grey copy replaces
    // it.
    EXPECT_EQ(c->GlyphDisabled().Pixel(1, 1), clRed);
}

TEST(GridButton, LookPresets)
{
    TForm form;
    auto* b = new TExGridButton(&form);
    b->SetLook(2);
    // Preset 2 sets these colours and turns rounding off.
    EXPECT_EQ(b->Color(), 0xFDEADAu);
    EXPECT_EQ(b->ColorTo(), 0xE4AE88u);
    EXPECT_EQ(b->ColorDown(), 0x4E91FEu);
    EXPECT_EQ(b->ColorCheckedTo(), 0x55ADFFu);
    EXPECT_EQ(b->BorderHotColor(), 0u);
    EXPECT_FALSE(b->Rounded());
    b->SetLook(7); // not a preset
    EXPECT_EQ(b->Color(), 0xFDEADAu);
    // An unknown look is ignored, so the colours and Look stay as preset 2 left them.
    EXPECT_EQ(b->Look(), 2);
    b->SetLook(0);
    EXPECT_TRUE(b->Rounded());
    // Preset 0 is rounded and has its own border colours.
    EXPECT_EQ(b->BorderDownColor(), 0xAF987Au);
    EXPECT_EQ(b->BorderHotColor(), 0xC3CECEu);
    b->SetAutoThemeAdapt(true); // no colour scheme here: preset 1
    EXPECT_EQ(b->Look(), 1);
    // Falling back to preset 1 also set that preset's hot colour.
    EXPECT_EQ(b->ColorHot(), 0xEED2C1u);
}

// The search bar of a grid on a form as a person uses it: the edit, the
// buttons and the match-case box as controls along the bottom of the
// grid's cells, keys typed into the edit and clicks on the buttons.

#include "widgets/ExCheckBox.h"
#include "widgets/ExStringGrid.h"
#include "widgets/GridButton.h"
#include "widgets/grid_io/SearchFooterView.h"
#include "widgets/grid_io/SearchPanel.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "box 1" in (1,1) and (1,3), "box 2" in (2,1); the bar shows.
struct FooterOnForm {
    explicit FooterOnForm(bool rightToLeft = false)
    {
        form.SetClientSize(640, 300);
        g = new TExStringGrid();
        g->SetColCount(4);
        g->SetRowCount(5);
        for (TPoint p : {TPoint{1, 1}, TPoint{2, 1}, TPoint{1, 3}}) g->SetCells(p.X, p.Y, "box " + std::to_string(p.X));
        g->SetBounds(0, 0, 600, 260);
        g->SearchPanel().RightToLeft = rightToLeft;
        g->SetParent(&form);
        g->SearchFooter().SetVisible(true);
        g->OnSearchFooterAction = [this](TObject*, const std::string& v, int c, int r, TSearchAction a) {
            heard.push_back(v + " " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(a));
        };
        form.ShowForm();
        ActivateWindowOf(form);
        Application_ProcessMessages();
    }
    TSearchFooterView& Bar() { return *SearchFooterWindow(*g); }
    // A click into the edit gives it the focus.
    void FocusEdit()
    {
        SendMouseDown(Bar().Edit(), 5, 5);
        SendMouseUp(Bar().Edit(), 5, 5);
    }
    void Click(TControl& c)
    {
        SendMouseDown(c, 5, 5);
        SendMouseUp(c, 5, 5);
    }
    TForm form;
    TExStringGrid* g = nullptr; // the form owns it
    std::vector<std::string> heard;
};

constexpr TColor kRed = 0x000000FF;

} // namespace

// The buttons carry the program's own glyphs under the names the bar's
// model gives them: drawn, not empty, the ground left out.
TEST(SearchFooterView, TheButtonsShowTheirGlyphs)
{
    FooterOnForm f;
    TSearchFooterView& bar = f.Bar();
    struct Case {
        TExGridButton& button;
        int size;
    };
    for (const Case& c : {Case{bar.ExitButton(), 14}, Case{bar.ForwardButton(), 16},
                          Case{bar.BackwardButton(), 16}, Case{bar.HighlightButton(), 16}}) {
        const TBitmap& g = c.button.Glyph();
        ASSERT_EQ(g.Width(), c.size);
        EXPECT_EQ(g.Height(), c.size);
        EXPECT_EQ(g.Pixel(0, c.size - 1), TColor(0xFF00FF)) << "the ground the button leaves out";
        int drawn = 0;
        for (int y = 0; y < g.Height(); ++y)
            for (int x = 0; x < g.Width(); ++x) drawn += g.Pixel(x, y) != TColor(0xFF00FF);
        EXPECT_GT(drawn, 10);
        EXPECT_FALSE(c.button.GlyphDisabled().Empty());
    }
    EXPECT_FALSE(bar.ExitButton().GlyphHot().Empty());
    EXPECT_FALSE(bar.ExitButton().GlyphDown().Empty());
    // The arrows point the ways they search: the widest row (the head's
    // base) lies in the half they point to.
    auto widestRow = [](const TBitmap& g) {
        int row = -1, widest = 0;
        for (int y = 0; y < g.Height(); ++y) {
            int n = 0;
            for (int x = 0; x < g.Width(); ++x) n += g.Pixel(x, y) != TColor(0xFF00FF);
            if (n > widest) {
                widest = n;
                row = y;
            }
        }
        return row;
    };
    EXPECT_GE(widestRow(bar.ForwardButton().Glyph()), 8);
    EXPECT_LT(widestRow(bar.BackwardButton().Glyph()), 8);
}

TEST(SearchFooterView, TheBarLiesAlongTheBottomOfTheCells)
{
    FooterOnForm f;
    ASSERT_NE(SearchFooterWindow(*f.g), nullptr);
    TSearchFooterView& bar = f.Bar();
    EXPECT_TRUE(bar.Showing());
    EXPECT_EQ(bar.Height(), 32);
    EXPECT_EQ(bar.Top(), f.g->ClientHeight() - 32);
    EXPECT_EQ(bar.Width(), f.g->ClientWidth());
    // The buttons wait for a text.
    EXPECT_FALSE(bar.ForwardButton().Enabled());
    EXPECT_FALSE(bar.BackwardButton().Enabled());
    EXPECT_FALSE(bar.HighlightButton().Enabled());

    f.g->SearchFooter().SetVisible(false);
    EXPECT_FALSE(bar.Visible());
    f.g->SearchFooter().SetVisible(true);
    EXPECT_TRUE(bar.Visible());
}

TEST(SearchFooterView, PlacesOfTheControls)
{
    struct Case {
        bool rightToLeft;
        bool showHighlight;
        int matchCase;
    };
    const Case cases[] = {{false, true, 425}, {false, false, 330}, {true, true, 425}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rightToLeft) + std::to_string(c.showHighlight));
        FooterOnForm f(c.rightToLeft);
        f.g->SearchFooter().SetShowHighLight(c.showHighlight);
        TSearchFooterView& bar = f.Bar();
        // Right to left, the edit and the buttons mirror within the bar
        // (left = bar width - width - left); the match-case box does not.
        auto at = [&](int left, int width) { return c.rightToLeft ? bar.Width() - width - left : left; };
        EXPECT_EQ(bar.Edit().Left(), at(25, 110));
        EXPECT_EQ(bar.ExitButton().Left(), at(5, 14));
        EXPECT_EQ(bar.ForwardButton().Left(), at(140, 90));
        EXPECT_EQ(bar.BackwardButton().Left(), at(235, 90));
        EXPECT_EQ(bar.HighlightButton().Left(), at(330, 90));
        EXPECT_EQ(bar.HighlightButton().Visible(), c.showHighlight);
        EXPECT_EQ(bar.MatchCase().Left(), c.matchCase);
        EXPECT_EQ(bar.Edit().Top(), 6);
        EXPECT_EQ(bar.ForwardButton().Top(), 5);
        EXPECT_EQ(bar.ForwardButton().Width(), 90);
        EXPECT_EQ(bar.ForwardButton().Height(), 23);
        EXPECT_EQ(bar.MatchCase().Top(), 8);
        // A wider grid keeps the mirrored controls at the right edge.
        f.g->SetBounds(0, 0, 630, 260);
        EXPECT_EQ(bar.Width(), f.g->ClientWidth());
        EXPECT_EQ(bar.ForwardButton().Left(), at(140, 90));
    }
}

TEST(SearchFooterView, TypingSearchesAndAMissTurnsTheEditRed)
{
    FooterOnForm f;
    f.FocusEdit();
    TypeKeys(f.form, "b");
    EXPECT_EQ(f.heard.back(), "b 1,1 0");
    EXPECT_EQ(f.g->Row(), 1);
    EXPECT_EQ(f.Bar().Edit().Color(), clWindow);
    EXPECT_TRUE(f.Bar().ForwardButton().Enabled());
    PressKey(f.form, VK_BACK);
    TypeKeys(f.form, "zz");
    EXPECT_EQ(f.g->SearchPanel().Edit()->Text(), "zz");
    EXPECT_EQ(f.heard.back(), "zz -1,-1 0");
    EXPECT_EQ(f.Bar().Edit().Color(), kRed);
    EXPECT_EQ(f.g->SearchPanel().Edit()->Color, kRed);
    PressKey(f.form, VK_BACK);
    PressKey(f.form, VK_BACK);
    EXPECT_EQ(f.Bar().Edit().Text(), "");
    EXPECT_EQ(f.Bar().Edit().Color(), clWindow);
    EXPECT_FALSE(f.Bar().ForwardButton().Enabled());
}

TEST(SearchFooterView, EnterFindsNextCtrlEnterPreviousAndTheButtonsDoTheSame)
{
    FooterOnForm f;
    f.g->SearchFooter().AutoSearch = false;
    f.g->SearchFooter().SearchDirection = sdLeftRight;
    f.FocusEdit();
    TypeKeys(f.form, "box");
    EXPECT_TRUE(f.heard.empty());
    PressKey(f.form, VK_RETURN);
    PressKey(f.form, VK_RETURN);
    PressKey(f.form, VK_RETURN, TShiftState{ssCtrl});
    // Find previous walks column by column even so.
    EXPECT_EQ(f.heard, (std::vector<std::string>{"box 1,1 2", "box 2,1 2", "box 1,3 1"}));
    // The Enter keys went no further: the text has no line break and the
    // grid did not move on by itself.
    EXPECT_EQ(f.Bar().Edit().Text(), "box");
    EXPECT_EQ(f.g->Row(), 3);

    f.Click(f.Bar().BackwardButton());
    EXPECT_EQ(f.heard.back(), "box 1,1 1");
    f.Click(f.Bar().ForwardButton());
    EXPECT_EQ(f.heard.back(), "box 2,1 2");
}

TEST(SearchFooterView, HighlightButtonAndMatchCaseFollowTheClicks)
{
    FooterOnForm f;
    f.FocusEdit();
    TypeKeys(f.form, "Box");
    EXPECT_EQ(f.heard.back(), "Box 1,1 0");
    f.Click(f.Bar().HighlightButton());
    EXPECT_TRUE(f.g->SearchPanel().HighlightButton()->Down);
    EXPECT_TRUE(f.Bar().HighlightButton().Down());
    EXPECT_NE(f.g->Cells(2, 1), "box 2"); // marked
    f.Click(f.Bar().HighlightButton());
    EXPECT_FALSE(f.g->SearchPanel().HighlightButton()->Down);
    EXPECT_FALSE(f.Bar().HighlightButton().Down());
    EXPECT_EQ(f.g->Cells(2, 1), "box 2");

    f.Click(f.Bar().MatchCase());
    EXPECT_TRUE(f.g->SearchPanel().MatchCase()->Checked);
    f.FocusEdit();
    PressKey(f.form, VK_END);
    TypeKeys(f.form, "x");
    EXPECT_EQ(f.heard.back(), "Boxx -1,-1 0");
    PressKey(f.form, VK_BACK);
    EXPECT_EQ(f.heard.back(), "Box -1,-1 0"); // case matters now
}

TEST(SearchFooterView, TheCloseButtonTellsTheApplicationBeforeTheBarGoes)
{
    FooterOnForm f;
    std::vector<bool> visibleWhenTold;
    f.g->OnSearchFooterClose = [&](TObject*) { visibleWhenTold.push_back(f.g->SearchFooter().Visible()); };
    f.Click(f.Bar().ExitButton());
    EXPECT_EQ(visibleWhenTold, std::vector<bool>{true});
    EXPECT_FALSE(f.g->SearchFooter().Visible());
    EXPECT_FALSE(f.Bar().Visible());
}

TEST(SearchFooterView, AcceleratorsOfTheButtonsWorkWhileTheBarShows)
{
    FooterOnForm f;
    f.g->SearchFooter().AutoSearch = false;
    f.g->SearchFooter().SetFindNextCaption("&Next");
    f.FocusEdit();
    TypeKeys(f.form, "box");
    EXPECT_EQ(f.Bar().ForwardButton().Caption(), "&Next");
    PressKey(f.form, 'N', TShiftState{ssAlt}, "n");
    ASSERT_FALSE(f.heard.empty());
    EXPECT_EQ(f.heard.back(), "box 1,1 2");
}

// Typing finds a row far below the view: the row comes into view above the
// bar, not under it.
TEST(SearchFooterView, AFoundRowBelowTheViewComesUpAboveTheBar)
{
    FooterOnForm f;
    f.g->SetRowCount(100);
    f.g->SetCells(2, 90, "needle");
    f.FocusEdit();
    TypeKeys(f.form, "needle");
    EXPECT_EQ(f.heard.back(), "needle 2,90 0");
    EXPECT_EQ(f.g->Row(), 90);
    const TRect cell = f.g->CellRect(2, 90);
    ASSERT_FALSE(IsRectEmpty(cell));
    EXPECT_LE(cell.Bottom, f.Bar().Top() + 2);
    // Found again from the bottom of the grid: the last row lies above the
    // bar too.
    f.g->SetCells(3, 99, "thread");
    for (int i = 0; i < 6; ++i) PressKey(f.form, VK_BACK);
    TypeKeys(f.form, "thread");
    EXPECT_EQ(f.g->Row(), 99);
    EXPECT_LE(f.g->CellRect(3, 99).Bottom, f.Bar().Top() + 2);
}

// A grid in a window its caller made gets the bar's controls as well.
TEST(SearchFooterView, AGridInAWindowOfItsCallersMakingHasTheBar)
{
    TForm form;
    form.SetClientSize(640, 300);
    TExStringGrid g;
    g.SetColCount(4);
    g.SetRowCount(5);
    g.SetCells(1, 3, "box");
    TGridView view(&g, &form);
    view.SetBounds(0, 0, 600, 260);
    g.SearchFooter().SetVisible(true);
    form.ShowForm();
    ActivateWindowOf(form);
    Application_ProcessMessages();
    TSearchFooterView* bar = SearchFooterWindow(g);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Showing());
    EXPECT_EQ(bar->Top(), g.ClientHeight() - 32);
    SendMouseDown(bar->Edit(), 5, 5);
    SendMouseUp(bar->Edit(), 5, 5);
    TypeKeys(form, "box");
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 1);
    SendMouseDown(bar->ExitButton(), 5, 5);
    SendMouseUp(bar->ExitButton(), 5, 5);
    EXPECT_FALSE(g.SearchFooter().Visible());
    form.Close();
}

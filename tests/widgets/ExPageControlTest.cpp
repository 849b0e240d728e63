/*
 * Exercises TExPageControl and TExTabSheet through their public setters and synthetic mouse and
 * key input, then checks active pages, tab order, events and rendered pixels. The Pages fixture
 * builds a shown form with named sheets whose OnShow, OnHide and OnChange handlers append to one
 * shared log, so the tests can assert the order of events. Tabs are hit by centring a click on
 * PageTabRect, which keeps the tests independent of font metrics. Painting tests read pixels back
 * through ControlImage after the form is shown.
 */
#include "widgets/ExPageControl.h"

#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/services/SysUtils.h"
#include "platform/WindowImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A shown form with a page control of three sheets A, B, C and an edit on
// each sheet.
struct Pages {
    // Owns the page control; the other pointers are created with new and handed to an owner, so
    // the fixture never deletes them itself.
    TForm form;
    TExPageControl* pc;
    std::vector<TExTabSheet*> sheets;
    std::vector<TEdit*> edits;
    // Filled in firing order by every sheet's OnShow and OnHide and by the control's OnChange; the
    // tests clear it before the steps they check.
    std::vector<std::string> log;
    // The handlers below capture this, so a Pages object must stay where it was built and must not
    // be copied or moved.
    explicit Pages(int count = 3)
    {
        form.SetClientSize(400, 300);
        pc = new TExPageControl(&form);
        pc->SetBounds(10, 10, 380, 280);
        for (int i = 0; i < count; ++i) {
            auto* s = new TExTabSheet(pc);
            const std::string name(1, char('A' + i));
            s->Name = name;
            // The two trailing spaces are there because a tab shows its caption without its last
            // two characters, so the tab reads "Page A".
            s->SetCaption("Page " + name + "  ");
            s->OnShow = [this, name](TControl*) { log.push_back("show " + name); };
            s->OnHide = [this, name](TControl*) { log.push_back("hide " + name); };
            auto* e = new TEdit(s);
            e->SetBounds(10, 10, 100, 22);
            sheets.push_back(s);
            edits.push_back(e);
        }
        pc->OnChange = [this](TControl*) { log.push_back("change"); };
        form.ShowForm();
        ActivateWindowOf(*pc);
    }
    // The centre of a sheet's tab in the control's client coordinates.
    TPoint TabCentre(TExTabSheet* s) const
    {
        // PageTabRect is indexed by page position, so a sheet's tab is found through its PageIndex
        // and not through its TabIndex.
        const TRect r = pc->PageTabRect(s->PageIndex());
        return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void ClickTab(TExTabSheet* s)
    {
        const TPoint p = TabCentre(s);
        SendClick(*pc, p.X, p.Y);
    }
};

} // namespace

// Checks the state of a freshly built control and of a sheet attached to it.
TEST(ExPageControl, NewControlAndSheetDefaults)
{
    TForm form;
    auto* pc = new TExPageControl(&form);
    EXPECT_EQ(pc->Version(), "1.4.0.0");
    EXPECT_EQ(pc->GetVersionNr(), 17039360);
    EXPECT_EQ(pc->PageCount(), 0);
    EXPECT_EQ(pc->ActivePage(), nullptr);
    EXPECT_EQ(pc->DefaultTabColor(), clBtnFace);
    EXPECT_EQ(pc->ActiveColor(), clBtnFace);
    EXPECT_EQ(pc->TabBorderColor(), TColor(0x808080));
    EXPECT_EQ(pc->LowerActive(), 2);
    EXPECT_EQ(pc->TabStyle(), tsClassic);
    EXPECT_EQ(pc->ActiveFont().Name(), "Tahoma");
    EXPECT_FALSE(pc->TabBorder3D());

    auto* s = new TExTabSheet(pc);
    EXPECT_EQ(s->PageControl(), pc);
    EXPECT_EQ(s->ImageIndex(), -1);
    // The sheet keeps an ImageIndex of -1 but reports 0.
    EXPECT_EQ(s->ReportedImageIndex(), 0);
    EXPECT_TRUE(s->TabVisible());
    EXPECT_TRUE(s->TabEnable());
    EXPECT_EQ(s->TabColor(), clBtnFace) << "clNone takes the control's default when attached";
    // The first sheet of a control becomes its active page.
    EXPECT_EQ(pc->ActivePage(), s);
}

// Each case sets ShowClose before the caption, so the tab text is rebuilt from the new pair.
TEST(ExPageControl, TabStringComesFromTheCaptionWithoutItsLastTwoCharacters)
{
    TForm form;
    auto* pc = new TExPageControl(&form);
    auto* s = new TExTabSheet(pc);
    struct Case {
        std::string caption;
        bool showClose;
        std::string tab;
    } cases[] = {
        {"Nodes     ", false, "Nodes   "},
        {"Variables     ", false, "Variables   "},
        {"Nodes     ", true, "Nodes      "},
        {"ab", false, ""},
        {"x", false, ""},
        {"Ünï", false, "Ü"}, // characters, not bytes
    };
    for (const Case& c : cases) {
        s->SetShowClose(c.showClose);
        s->SetCaption(c.caption);
        EXPECT_EQ(s->Caption(), c.caption);
        EXPECT_EQ(s->TabCaption(), c.tab) << c.caption;
        // TabString on the control must agree with the sheet's own TabCaption, e.g. "Nodes" plus
        // five spaces becomes "Nodes" plus three; with ShowClose the close-button padding is
        // appended.
        EXPECT_EQ(pc->TabString(0), c.tab) << c.caption;
    }
    // The tab control's own look takes the whole caption.
    pc->SetTabBorder3D(true);
    // With TabBorder3D on, the full three-character caption is expected, not the trimmed "Ü".
    EXPECT_EQ(pc->TabString(0), "Ünï");
}

// Only the active tab's string is longer, yet it still starts with the plain caption, so the extra
// width is added after the text.
TEST(ExPageControl, BoldActiveFontWidensOnlyTheActiveTab)
{
    Pages p;
    p.pc->ActiveFont().SetStyle(TFontStyles{fsBold});
    const std::string plain = p.sheets[0]->TabCaption();
    EXPECT_GT(p.pc->TabString(0).size(), plain.size());
    EXPECT_EQ(p.pc->TabString(0).substr(0, plain.size()), plain);
    EXPECT_EQ(p.pc->TabString(1), p.sheets[1]->TabCaption());

    // Moving the active page moves the widening with it: tab 0 returns to its plain caption.
    p.pc->SetActivePage(p.sheets[1]);
    EXPECT_EQ(p.pc->TabString(0), plain);
    EXPECT_GT(p.pc->TabString(1).size(), p.sheets[1]->TabCaption().size());
}

TEST(ExPageControl, HidingTheActiveTabActivatesTheOneTakingItsPlace)
{
    // The page at the hidden tab's old index takes over; hiding the last one falls back to the one
    // before. Hiding B of A,B,C leaves A,C with C at index 1; hiding C leaves A,B with no index 2,
    // so B is chosen.
    struct Case {
        int active;
        int expected; // page activated after hiding the active one
    } cases[] = {{0, 1}, {1, 2}, {2, 1}};
    for (const Case& c : cases) {
        Pages p;
        p.pc->SetActivePage(p.sheets[c.active]);
        p.sheets[c.active]->SetTabVisible(false);
        EXPECT_EQ(p.pc->ActivePage(), p.sheets[c.expected]) << "active " << c.active;
        EXPECT_EQ(p.pc->TabCount(), 2);
        // A hidden tab leaves the tab list, so TabCount drops to 2, while the sheet stays a page
        // with TabIndex -1.
        EXPECT_EQ(p.sheets[c.active]->TabIndex(), -1);
        EXPECT_FALSE(p.sheets[c.active]->Visible());
        EXPECT_TRUE(p.sheets[c.expected]->Visible());
    }
    // A tab shown again goes back to its place in the page order.
    Pages p;
    // Hiding and reshowing a non-active tab leaves the active page alone.
    p.sheets[1]->SetTabVisible(false);
    p.sheets[1]->SetTabVisible(true);
    EXPECT_EQ(p.sheets[1]->TabIndex(), 1);
    EXPECT_EQ(p.pc->TabObject(1), p.sheets[1]);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]);
}

TEST(ExPageControl, DisabledTabsAndPageIndexErrors)
{
    Pages p;
    try {
        // Disabling the active tab is refused with an exception, and the flag is left enabled.
        p.sheets[0]->SetTabEnable(false);
        FAIL() << "the active tab was disabled";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Can not disable active tab.");
    }
    EXPECT_TRUE(p.sheets[0]->TabEnable());

    // Another sheet: it cannot be activated, by code or by a click.
    p.sheets[1]->SetTabEnable(false);
    // Activating a disabled tab is silently ignored rather than raising an exception.
    p.pc->SetActivePage(p.sheets[1]);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]);
    p.ClickTab(p.sheets[1]);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]);
    // After the refused click, the tab strip's own index must not drift to the clicked tab.
    EXPECT_EQ(p.pc->TabIndex(), 0) << "the tabs stay on the page that is still active";
    EXPECT_FALSE(p.sheets[1]->Visible());

    try {
        // Valid indices are 0 to PageCount-1. An out-of-range value raises EListError and leaves
        // the page where it was.
        p.sheets[2]->SetPageIndex(3);
        FAIL() << "PageIndex 3 of 3 pages was taken";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "3 is an invalid PageIndex value.  PageIndex must be between 0 and 2");
    }
    EXPECT_THROW(p.sheets[2]->SetPageIndex(-1), EListError);
    EXPECT_EQ(p.sheets[2]->PageIndex(), 2);

    // A valid move takes the tab along.
    p.sheets[2]->SetPageIndex(0);
    // Moving C to index 0 shifts A and B right. The active page stays A, whose tab index becomes
    // 1.
    EXPECT_EQ(p.pc->Pages(0), p.sheets[2]);
    EXPECT_EQ(p.pc->TabObject(0), p.sheets[2]);
    EXPECT_EQ(p.pc->TabObject(1), p.sheets[0]);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]);
    EXPECT_EQ(p.pc->TabIndex(), 1);
    EXPECT_THROW(p.pc->Pages(3), EListError);

    // TabSplitLine and tsDotNet are mutually exclusive; setting the line afterwards throws and
    // keeps it false.
    p.pc->SetTabStyle(tsDotNet);
    try {
        p.pc->SetTabSplitLine(true);
        FAIL() << "TabSplitLine was set under tsDotNet";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TabSplitLine must be false when TabStyle is tsDotNet");
    }
    EXPECT_FALSE(p.pc->TabSplitLine());
}

TEST(ExPageControl, CtrlTabGoesRoundTheVisibleTabs)
{
    Pages p(4);
    // Four sheets with C hidden, so the cycle is A, B, D.
    p.sheets[2]->SetTabVisible(false);
    p.edits[0]->SetFocus();
    ASSERT_TRUE(p.edits[0]->Focused());
    // Clearing here drops the show and change entries from construction, so only the key presses
    // are compared.
    p.log.clear();

    // Ctrl+Tab steps forward through the visible tabs and Ctrl+Shift+Tab steps back, both wrapping
    // at the ends.
    PressKey(p.form, VK_TAB, TShiftState{ssCtrl});
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[1]);
    EXPECT_TRUE(p.edits[1]->Focused()) << "the focus follows onto the new page";
    PressKey(p.form, VK_TAB, TShiftState{ssCtrl});
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[3]) << "the hidden tab is skipped";
    PressKey(p.form, VK_TAB, TShiftState{ssCtrl});
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]) << "wraps round to the first";
    PressKey(p.form, VK_TAB, TShiftState{ssCtrl, ssShift});
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[3]) << "backward, wrapping";
    EXPECT_EQ(p.pc->TabIndex(), p.sheets[3]->TabIndex());

    // Each step logs the new page's show before the old page's hide and ends with one change.
    EXPECT_EQ(p.log, (std::vector<std::string>{"show B", "hide A", "change", "show D", "hide B", "change",
                                               "show A", "hide D", "change", "show D", "hide A", "change"}));

    // Without the focus inside, Ctrl+Tab is not the page control's.
    auto* outside = new TEdit(&p.form);
    // Once focus is on an edit outside the control, the same key must leave the active page on D.
    outside->SetBounds(0, 0, 5, 5);
    outside->SetFocus();
    PressKey(p.form, VK_TAB, TShiftState{ssCtrl});
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[3]);
}

TEST(ExPageControl, ClickOnATabAsksOnCanChangeThenChanges)
{
    Pages p;
    std::vector<std::pair<int, int>> asked;
    bool allow = false;
    // The handler gets the current and target page indices and decides through the out parameter.
    p.pc->OnCanChange = [&](TControl*, int from, int to, bool& allowChange) {
        asked.emplace_back(from, to);
        allowChange = allow;
    };
    p.log.clear();
    // A refused change activates nothing and fires no show, hide or change.
    p.ClickTab(p.sheets[2]);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]);
    EXPECT_TRUE(p.log.empty());

    allow = true;
    p.ClickTab(p.sheets[2]);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[2]);
    EXPECT_EQ(p.pc->ActivePageIndex(), 2);
    // Both clicks asked with (0, 2); a refusal does not stop the next click being asked again.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}}));
    EXPECT_EQ(p.log, (std::vector<std::string>{"show C", "hide A", "change"}));
    EXPECT_TRUE(p.sheets[2]->Visible());
    EXPECT_FALSE(p.sheets[0]->Visible());

    // The arrow keys of the focused tab strip move one tab and stop at the end.
    p.pc->SetFocus();
    // Arrow keys also pass through OnCanChange, here from 2 to 1.
    PressKey(p.form, VK_LEFT);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[1]);
    EXPECT_EQ(asked.back(), (std::pair<int, int>{2, 1}));
    // From B, one press reaches A and the next finds no tab further left, so A stays active.
    PressKey(p.form, VK_LEFT);
    PressKey(p.form, VK_LEFT);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]);
}

TEST(ExPageControl, ClosedTabReopensByNameAndAFreedOneIsDropped)
{
    Pages p;
    for (TExTabSheet* s : p.sheets) s->SetShowClose(true);
    std::vector<std::string> events;
    bool canClose = false;
    // OnCanClose is consulted first; OnClose fires only after it allows the close.
    p.sheets[0]->OnCanClose = [&](TControl*, bool& c) {
        events.push_back("can close");
        c = canClose;
    };
    p.sheets[0]->OnClose = [&](TControl*) { events.push_back("close"); };
    // A close needs the press and the release both inside the active tab's close button.
    auto closeActive = [&] {
        const TRect r = p.pc->CloseButtonRect(p.pc->ActivePage(), false);
        SendMouseDown(*p.pc, r.Left + 5, r.Top + 5);
        SendMouseUp(*p.pc, r.Left + 5, r.Top + 5);
    };
    // Refused: only "can close" is logged and the page count stays 3.
    closeActive();
    EXPECT_EQ(events, std::vector<std::string>{"can close"});
    EXPECT_EQ(p.pc->PageCount(), 3);

    canClose = true;
    closeActive();
    EXPECT_EQ(events, (std::vector<std::string>{"can close", "can close", "close"}));
    EXPECT_EQ(p.pc->PageCount(), 2);
    EXPECT_EQ(p.pc->ActivePage(), p.sheets[1]);
    EXPECT_EQ(p.sheets[0]->PageControl(), nullptr);
    EXPECT_FALSE(p.sheets[0]->Visible());
    // A closed sheet is detached, not freed. The control keeps its Name so that OpenClosedTab can
    // find it again.
    EXPECT_EQ(p.pc->ClosedTabNames(), std::vector<std::string>{"A"});

    // A press on the close button released elsewhere closes nothing.
    const TRect r = p.pc->CloseButtonRect(p.pc->ActivePage(), false);
    // The release lands 40 pixels below the button, so the press is dropped.
    SendMouseDown(*p.pc, r.Left + 5, r.Top + 5);
    SendMouseUp(*p.pc, r.Left + 5, r.Bottom + 40);
    EXPECT_EQ(p.pc->PageCount(), 2);

    // An unknown name returns false; "A" is reattached at the end as page 2 and gets its tab back.
    EXPECT_FALSE(p.pc->OpenClosedTab("X"));
    EXPECT_TRUE(p.pc->OpenClosedTab("A"));
    EXPECT_EQ(p.sheets[0]->PageControl(), p.pc);
    EXPECT_EQ(p.pc->Pages(2), p.sheets[0]);
    EXPECT_EQ(p.sheets[0]->TabIndex(), 2);

    // B is closed, then freed while listed: reopening it finds nothing.
    closeActive();
    ASSERT_EQ(p.sheets[1]->PageControl(), nullptr);
    // Freeing a detached sheet removes its name from the closed list, so OpenAllClosedTabs has
    // nothing to restore.
    delete p.sheets[1];
    EXPECT_EQ(p.pc->ClosedTabNames(), std::vector<std::string>{"A"});
    EXPECT_FALSE(p.pc->OpenClosedTab("B"));
    p.pc->OpenAllClosedTabs();
    EXPECT_EQ(p.pc->PageCount(), 2);

    // FreeOnClose frees the sheet.
    p.pc->FreeOnClose = true;
    p.pc->SetActivePage(p.sheets[2]);
    // With FreeOnClose set, closing C frees it instead of listing it; only A is left.
    closeActive();
    EXPECT_EQ(p.pc->PageCount(), 1);
    EXPECT_EQ(p.pc->Pages(0), p.sheets[0]);
}

TEST(ExPageControl, DestroyingTheControlDetachesItsSheets)
{
    auto form = std::make_unique<TForm>();
    auto* pc = new TExPageControl(form.get());
    auto* a = new TExTabSheet(pc);
    auto* b = new TExTabSheet(pc);
    a->Name = "A";
    a->SetShowClose(true);
    pc->SetActivePage(b);
    // Deleting a page that is not active drops it from the pages and keeps B active.
    delete a; // the active page does not change for another page's end
    EXPECT_EQ(pc->PageCount(), 1);
    EXPECT_EQ(pc->ActivePage(), b);
    // Destroying the form takes the control and its remaining sheet with it.
    form.reset(); // the sheets go with the control without touching it
}

TEST(ExPageControl, MarginsEnlargeEveryTab)
{
    Pages p;
    const int before = p.pc->PageTabRect(0).Width();
    p.pc->TabMargin().SetLeftMargin(10);
    p.pc->TabMargin().SetRightMargin(20);
    // Each tab grows by the left and right margins, 10 + 20 = 30, plus 3 more pixels, and all tabs
    // grow alike.
    EXPECT_EQ(p.pc->PageTabRect(0).Width(), before + 30 + 3);
    EXPECT_EQ(p.pc->PageTabRect(1).Width(), p.pc->PageTabRect(0).Width());

    // Tabs at the left grow along their length with the top and right margins.
    p.pc->SetTabPosition(tpLeft);
    // Once the tabs are turned to the left side, a tab is taller than it is wide, and its length
    // follows the top margin.
    const TRect left = p.pc->PageTabRect(0);
    EXPECT_LT(left.Width(), left.Height());
    p.pc->TabMargin().SetTopMargin(6);
    EXPECT_EQ(p.pc->PageTabRect(0).Height(), left.Height() + 6);

    std::vector<int> changes;
    p.pc->TabMargin().OnMarginChange = [&](int n, int o, int i) { changes = {n, o, i}; };
    // Re-setting the current value 6 fires nothing; 9 fires with the new value first, then the
    // old.
    p.pc->TabMargin().SetTopMargin(6);
    EXPECT_TRUE(changes.empty()) << "an unchanged value fires nothing";
    p.pc->TabMargin().SetTopMargin(9);
    EXPECT_EQ(changes, (std::vector<int>{9, 6, 1}));
}

TEST(ExPageControl, DefaultColoursFollowIntoSheetsStillOnTheOldDefault)
{
    Pages p;
    // B is given its own colour before the default changes, so it no longer matches the old
    // default.
    p.sheets[1]->SetTextColor(clRed);
    p.pc->SetDefaultTextColor(clBlue);
    EXPECT_EQ(p.sheets[0]->TextColor(), clBlue);
    EXPECT_EQ(p.sheets[1]->TextColor(), clRed);
    p.pc->SetDefaultTabColor(clYellow);
    EXPECT_EQ(p.sheets[2]->TabColor(), clYellow);
    // A sheet attached later takes the defaults.
    auto* d = new TExTabSheet(p.pc);
    // A sheet attached afterwards starts from the new defaults for both text and tab colour.
    EXPECT_EQ(d->TextColor(), clBlue);
    EXPECT_EQ(d->TabColor(), clYellow);
}

TEST(ExPageControl, SheetGradientPaintsSixtyFourBands)
{
    TForm form;
    form.SetClientSize(200, 200);
    auto* pc = new TExPageControl(&form);
    pc->SetBounds(0, 0, 200, 200);
    auto* s = new TExTabSheet(pc);
    s->SetCaption("One  ");
    // The gradient runs down the sheet from Color to ColorTo in 64 flat bands.
    s->SetColor(RGB(0, 0, 0));
    s->SetColorTo(RGB(255, 128, 64));
    form.ShowForm();
    const TBitmap img = ControlImage(s);
    ASSERT_EQ(img.Height(), s->Height());
    std::vector<TColor> column;
    for (int y = 0; y < img.Height(); ++y) column.push_back(img.Pixel(s->Width() / 2, y));
    const std::set<TColor> colours(column.begin(), column.end());
    EXPECT_EQ(colours.size(), 64u);
    // Band 0 is exactly the start colour.
    EXPECT_EQ(column.front(), RGB(0, 0, 0));
    // Band 63: 63/64 of the way, rounded.
    EXPECT_EQ(column.back(), RGB(251, 126, 63));
    // Band i starts at round(i * d), d = height / 64.
    const double d = s->Height() / 64.0;
    // For band 10 each channel is 10/64 of the way: 255*10/64 = 39.8 rounds to 40, 128*10/64 = 20
    // and 64*10/64 = 10.
    const int y10 = static_cast<int>(std::nearbyint(10 * d));
    EXPECT_EQ(column[static_cast<size_t>(y10)], RGB(40, 20, 10));
}

TEST(ExPageControl, DisabledTabCaptionIsGreyWhateverItsTextColour)
{
    TForm form;
    form.SetClientSize(300, 120);
    auto* pc = new TExPageControl(&form);
    pc->SetBounds(0, 0, 300, 120);
    // The border is set to blue because its default equals the value looked for below, and border
    // pixels would otherwise satisfy the disabled check.
    pc->SetTabBorderColor(clBlue);
    pc->Font().SetSize(14);
    auto* a = new TExTabSheet(pc);
    a->SetCaption("AAAA  ");
    auto* b = new TExTabSheet(pc);
    b->SetCaption("WWWW  ");
    b->SetTextColor(clRed);
    form.ShowForm();

    // Collects the colours in a rectangle, skipping its outermost pixel ring where the border is
    // drawn.
    auto coloursIn = [&](const TBitmap& img, const TRect& r) {
        std::set<TColor> found;
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
            for (int x = r.Left + 1; x < r.Right - 1; ++x) found.insert(img.Pixel(x, y));
        return found;
    };
    const TRect tab = pc->PageTabRect(1);
    std::set<TColor> enabled = coloursIn(ControlImage(pc), tab);
    EXPECT_TRUE(enabled.count(clRed)) << "an enabled tab uses its text colour";
    b->SetTabEnable(false);
    std::set<TColor> disabled = coloursIn(ControlImage(pc), tab);
    // Once disabled, B's caption is drawn in that fixed colour and its red text colour disappears
    // from the tab.
    EXPECT_TRUE(disabled.count(0x808080));
    EXPECT_FALSE(disabled.count(clRed));
}

TEST(ExPageControl, HoverFillOnlyWithATabHoverColour)
{
    Pages p;
    p.pc->SetTabHoverColorTo(clRed);
    const TPoint c = p.TabCentre(p.sheets[1]);
    SendMouseMove(*p.pc, c.X, c.Y, false);
    // A gradient end colour alone enables nothing: HoverTab stays -1 while TabHoverColor is
    // clNone.
    EXPECT_EQ(p.pc->HoverTab(), -1) << "TabHoverColor clNone: no hover at all";

    p.pc->SetTabHoverColor(clYellow);
    SendMouseMove(*p.pc, c.X, c.Y, false);
    EXPECT_EQ(p.pc->HoverTab(), 1);
    // Clearing the end colour before capturing leaves a plain fill, so the pixel is expected to be
    // exactly clYellow.
    p.pc->SetTabHoverColorTo(clNone);
    const TRect r = p.pc->PageTabRect(1);
    const TBitmap img = ControlImage(p.pc);
    EXPECT_EQ(img.Pixel(r.Left + 2, r.Top + 2), clYellow);
    SendMouseLeave(*p.pc);
    EXPECT_EQ(p.pc->HoverTab(), -1);
}

/*
 * Unit tests for the grid's settings objects: the search footer, navigation, mouse actions, grid
 * sync and bands. They check which setter writes raise OnChange or OnInvalidate and which do not.
 * They check what Assign copies, skips or leaves untouched, including when the source is of
 * another class or null. Each test builds its own objects and counts events through lambdas that
 * capture local counters. The shared helper FooterEvents runs one write on a fresh footer and
 * returns how many change events it caused.
 */
#include "widgets/GridSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Counts the change events of a search footer while running `write`.
int FooterEvents(const std::function<void(TSearchFooter&)>& write)
{
    // A footer with no owner and false as the second argument has empty captions, so no write
    // depends on default texts.
    TSearchFooter f(nullptr, false);
    int n = 0;
    // The handler also checks that the sender is the footer itself, which catches setters that
    // forward another object as sender.
    f.OnChange = [&](TObject* s) {
        EXPECT_EQ(s, &f);
        ++n;
    };
    write(f);
    return n;
}

} // namespace

// Passing true as the second constructor argument fills in the default captions, hints, a
// SearchColumn of -1 and a ColorTo of clBtnFace. Passing false leaves every caption and hint
// empty.
TEST(SearchFooter, CaptionsOnlyWhenNewlyDesigned)
{
    TSearchFooter plain(nullptr, false);
    EXPECT_EQ(plain.FindNextCaption(), "");
    EXPECT_EQ(plain.HintHighlight(), "");
    EXPECT_EQ(plain.MatchCaseCaption(), "");

    TSearchFooter designed(nullptr, true);
    EXPECT_EQ(designed.FindPrevCaption(), "Find &previous");
    EXPECT_EQ(designed.FindNextCaption(), "Find &next");
    EXPECT_EQ(designed.MatchCaseCaption(), "Match case");
    EXPECT_EQ(designed.HighLightCaption(), "Highlight");
    EXPECT_EQ(designed.HintClose(), "Close");
    EXPECT_EQ(designed.HintFindNext(), "Find next occurrence");
    EXPECT_EQ(designed.HintFindPrev(), "Find previous occurrence");
    EXPECT_EQ(designed.HintHighlight(), "Highlight occurrences");
    EXPECT_EQ(designed.SearchColumn, -1);
    EXPECT_EQ(designed.ColorTo(), clBtnFace);
}

// Colour, caption, ShowClose and font setters fire even when the value does not change.
// ShowFindNext and Visible fire only on a real change, and plain fields never fire. The
// "unchanged" cases rely on ShowFindNext starting true and Visible starting false.
TEST(SearchFooter, WhichWritesFireChange)
{
    struct Case {
        const char* name;
        std::function<void(TSearchFooter&)> write;
        int events;
    } cases[] = {
        {"Color unchanged", [](TSearchFooter& f) { f.SetColor(f.Color()); }, 1},
        {"ColorTo unchanged", [](TSearchFooter& f) { f.SetColorTo(f.ColorTo()); }, 1},
        {"caption unchanged", [](TSearchFooter& f) { f.SetFindNextCaption(f.FindNextCaption()); }, 1},
        {"ShowClose unchanged", [](TSearchFooter& f) { f.SetShowClose(true); }, 1},
        {"font", [](TSearchFooter& f) { f.SetFont(TFont()); }, 1},
        {"ShowFindNext unchanged", [](TSearchFooter& f) { f.SetShowFindNext(true); }, 0},
        {"ShowFindNext changed", [](TSearchFooter& f) { f.SetShowFindNext(false); }, 1},
        {"Visible unchanged", [](TSearchFooter& f) { f.SetVisible(false); }, 0},
        {"Visible on twice", [](TSearchFooter& f) { f.SetVisible(true); f.SetVisible(true); }, 1},
        {"plain field", [](TSearchFooter& f) { f.SearchColumn = 3; }, 0},
    };
    // Each case runs on a new footer, so counts from one case never leak into the next.
    for (const auto& c : cases) EXPECT_EQ(FooterEvents(c.write), c.events) << c.name;
}

// Assign copies the published state: font, visibility, colour, direction and captions. It does not
// copy LastSearch or AutoThemeAdapt, fires no OnChange on the target and keeps the target's own
// handler.
TEST(SearchFooter, AssignCopiesPublishedStateOnly)
{
    TSearchFooter a(nullptr, true), b(nullptr, false);
    TFont font;
    font.SetName("Courier");
    a.SetFont(font);
    a.SetVisible(true);
    a.SetColor(0x123456);
    a.SearchDirection = sdLeftRight;
    a.LastSearch = "abc";
    a.SetAutoThemeAdapt(true);
    int events = 0;
    b.OnChange = [&](TObject*) { ++events; };
    b.Assign(&a);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(b.Font().Name(), "Courier");
    EXPECT_TRUE(b.Visible());
    EXPECT_EQ(b.Color(), 0x123456u);
    EXPECT_EQ(b.SearchDirection, sdLeftRight);
    EXPECT_EQ(b.FindNextCaption(), "Find &next");
    EXPECT_EQ(b.LastSearch, "");
    EXPECT_FALSE(b.AutoThemeAdapt());
    EXPECT_TRUE(b.OnChange); // keeps its own handler
}

// SetAdvanceAuto(true) forces AdvanceOnEnter on, but SetAdvanceAuto(false) leaves it as it is, and
// neither call fires OnChange.
TEST(Navigation, AdvanceAutoSwitchesAdvanceOnEnterOnButNotOff)
{
    TNavigation n;
    int events = 0;
    n.OnChange = [&](TObject*) { ++events; };
    n.SetAdvanceAuto(true);
    EXPECT_TRUE(n.AdvanceOnEnter);
    n.SetAdvanceAuto(false);
    EXPECT_TRUE(n.AdvanceOnEnter);
    EXPECT_EQ(events, 0);

    // adLeftRight and false are the defaults, so these writes are no-ops; the two later writes
    // each fire once, giving 2.
    n.SetAdvanceDirection(adLeftRight); // unchanged
    n.SetAdvanceInsert(false);          // unchanged
    EXPECT_EQ(events, 0);
    n.SetAdvanceDirection(adTopBottom);
    n.SetAdvanceInsert(true);
    EXPECT_EQ(events, 2);
}

// If Assign set AdvanceAuto after copying AdvanceOnEnter, the setter would force AdvanceOnEnter
// back to true. The test expects the copied false to survive, with no events on the target.
TEST(Navigation, AssignKeepsTheCopiedAdvanceOnEnter)
{
    TNavigation a, b;
    a.SetAdvanceAuto(true);
    a.AdvanceOnEnter = false; // a stored form may hold this combination
    a.HomeEndKey = heFirstLastCell;
    int events = 0;
    b.OnChange = [&](TObject*) { ++events; };
    b.Assign(&a);
    EXPECT_TRUE(b.AdvanceAuto());
    EXPECT_FALSE(b.AdvanceOnEnter);
    EXPECT_EQ(b.HomeEndKey, heFirstLastCell);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(b.OnChange);
}

// Turning HotmailRowSelect on also sets DisjunctRowSelect and CheckAllCheck. Turning it off leaves
// both set, and each call raises OnInvalidate, giving 2.
TEST(MouseActions, HotmailRowSelect)
{
    TMouseActions m(nullptr);
    int invalidated = 0;
    m.OnInvalidate = [&](TObject*) { ++invalidated; };
    m.SetHotmailRowSelect(true);
    EXPECT_TRUE(m.DisjunctRowSelect());
    EXPECT_TRUE(m.CheckAllCheck);
    m.SetHotmailRowSelect(false);
    EXPECT_TRUE(m.DisjunctRowSelect());
    EXPECT_TRUE(m.CheckAllCheck);
    EXPECT_EQ(invalidated, 2);
}

// The three disjunct modes can all be on together. Only when OnIsDesigning reports true does
// setting one of them clear the other two.
TEST(MouseActions, DisjunctModesExcludeEachOtherOnlyWhileDesigning)
{
    TMouseActions m(nullptr);
    m.SetDisjunctRowSelect(true);
    m.SetDisjunctColSelect(true);
    m.SetDisjunctCellSelect(true);
    EXPECT_TRUE(m.DisjunctRowSelect() && m.DisjunctColSelect() && m.DisjunctCellSelect());

    m.OnIsDesigning = [](TObject*, bool& d) { d = true; };
    m.SetDisjunctColSelect(true);
    EXPECT_FALSE(m.DisjunctRowSelect());
    EXPECT_TRUE(m.DisjunctColSelect());
    EXPECT_FALSE(m.DisjunctCellSelect());
}

// Only setting EditOnDblClickOnly to true raises OnDisableEdit, so the false-then-true pair counts
// 1. Of the two wheel-action writes, only one raises OnChange.
TEST(MouseActions, EditOnDblClickOnlyAndWheelAction)
{
    TMouseActions m(nullptr);
    int disabled = 0, changed = 0;
    m.OnDisableEdit = [&](TObject*) { ++disabled; };
    m.OnChange = [&](TObject*) { ++changed; };
    m.SetEditOnDblClickOnly(false);
    m.SetEditOnDblClickOnly(true);
    EXPECT_EQ(disabled, 1);
    m.SetWheelAction(waMoveSelection);
    m.SetWheelAction(waScroll);
    EXPECT_EQ(changed, 1);
}

// The combo values are copied into the target's own list: adding "y" to the source afterwards
// leaves the target with just "x". Assign also raises no OnInvalidate.
TEST(MouseActions, AssignCopiesTheComboValues)
{
    TMouseActions a(nullptr), b(nullptr);
    a.FixedComboValues().Add("x");
    a.SetHotmailRowSelect(true);
    a.WheelIncrement = 3;
    int events = 0;
    b.OnInvalidate = [&](TObject*) { ++events; };
    b.Assign(&a);
    a.FixedComboValues().Add("y");
    ASSERT_EQ(b.FixedComboValues().Count(), 1);
    EXPECT_EQ(b.FixedComboValues()[0], "x");
    EXPECT_TRUE(b.HotmailRowSelect());
    EXPECT_EQ(b.WheelIncrement, 3);
    EXPECT_EQ(events, 0);
}

// A sync setting never points at its own owner: SetGrid(&owner) is ignored and the previous grid
// stays, while nullptr is accepted.
TEST(SyncGrid, NeverFollowsItsOwnGrid)
{
    TComponent owner, other;
    TSyncGrid s(&owner);
    s.SetGrid(&other);
    s.SetGrid(&owner);
    EXPECT_EQ(s.Grid(), &other);
    s.SetGrid(nullptr);
    EXPECT_EQ(s.Grid(), nullptr);

    // Assigning settings that follow this grid keeps the current one.
    TSyncGrid t(&other);
    // t follows s's owner, so copying it into s would make s follow itself; Assign keeps s's
    // current grid instead.
    t.SetGrid(&owner);
    s.SetGrid(&other);
    s.Assign(&t);
    EXPECT_EQ(s.Grid(), &other);
}

// TotalLength is primary plus secondary length. The defaults give 2; primary 3 gives 4, then
// secondary 2 gives 3 + 2 = 5. OnChange fires only while the bands are active and only on real
// changes.
TEST(Bands, LengthsAndEvents)
{
    TBands b;
    int events = 0;
    b.OnChange = [&](TObject*) { ++events; };
    EXPECT_EQ(b.TotalLength(), 2);
    b.SetPrimaryLength(3);
    EXPECT_EQ(b.TotalLength(), 4);
    b.SetPrimaryColor(clRed);
    // Inactive bands store the colour but raise no event.
    EXPECT_EQ(events, 0); // not active: no event

    // Switching Active on is itself a change and fires once.
    b.SetActive(true);
    EXPECT_EQ(events, 1);
    b.SetSecondaryLength(2);
    EXPECT_EQ(b.TotalLength(), 5);
    EXPECT_EQ(events, 2);
    b.SetSecondaryLength(2); // unchanged
    b.SetActive(true);       // unchanged
    EXPECT_EQ(events, 2);

    TBands c;
    // Assign copies lengths, activity and colours.
    c.Assign(&b);
    EXPECT_EQ(c.TotalLength(), 5);
    EXPECT_TRUE(c.Active());
    EXPECT_EQ(c.PrimaryColor(), clRed);
}

// Assigning from an unrelated class or from null must neither throw nor change any value or fire
// any event. Bands assigned from navigation settings count as another class too.
TEST(GridSettings, AssignFromAnotherClassChangesNothing)
{
    // Every object holds settings other than its defaults, set through
    // setters and as fields, and counts its change events.
    int changes = 0;
    auto count = [&changes](TObject*) { ++changes; };
    TFont notSettings;
    TBands bands;
    bands.SetActive(true);
    bands.SetPrimaryLength(7);
    bands.SetSecondaryColor(clRed);
    bands.Print = true;
    bands.OnChange = count;
    TNavigation nav;
    nav.AdvanceOnEnter = true;
    nav.SetAdvanceDirection(adTopBottom);
    nav.OnChange = count;
    TSearchFooter footer(nullptr, true);
    footer.SetFindNextCaption("Weiter");
    footer.SetVisible(true);
    footer.SearchColumn = 3;
    footer.OnChange = count;
    TFocusHelper focus(nullptr);
    focus.Enabled = true;
    TMouseActions mouse(nullptr);
    mouse.RowSelect = true;
    mouse.SetWheelAction(waScroll);
    mouse.FixedComboValues().Add("one");
    mouse.OnChange = count;
    TSyncGrid sync(nullptr);
    sync.MoveRow = true;
    // The counter is reset after setup so that only events raised by the Assign calls are counted.
    changes = 0;

    for (TPersistent* p : std::initializer_list<TPersistent*>{&bands, &nav, &footer, &focus, &mouse, &sync}) {
        EXPECT_NO_THROW(p->Assign(&notSettings)) << p->ClassName();
        EXPECT_NO_THROW(p->Assign(nullptr)) << p->ClassName();
    }
    bands.Assign(&nav);
    EXPECT_TRUE(bands.Active());
    EXPECT_EQ(bands.PrimaryLength(), 7);
    // 8 is the primary length of 7 plus the default secondary length of 1, so that length is
    // unchanged as well.
    EXPECT_EQ(bands.TotalLength(), 8);
    EXPECT_EQ(bands.SecondaryColor(), clRed);
    EXPECT_TRUE(bands.Print);
    EXPECT_TRUE(nav.AdvanceOnEnter);
    EXPECT_EQ(nav.AdvanceDirection(), adTopBottom);
    EXPECT_EQ(footer.FindNextCaption(), "Weiter");
    EXPECT_EQ(footer.FindPrevCaption(), "Find &previous");
    EXPECT_TRUE(footer.Visible());
    EXPECT_EQ(footer.SearchColumn, 3);
    EXPECT_TRUE(focus.Enabled);
    EXPECT_TRUE(mouse.RowSelect);
    EXPECT_EQ(mouse.WheelAction(), waScroll);
    EXPECT_EQ(mouse.FixedComboValues().Count(), 1);
    EXPECT_TRUE(sync.MoveRow);
    EXPECT_EQ(changes, 0);
}

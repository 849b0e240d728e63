/*
 * Exercises a stacked group of collapsible panels, which keeps its visible panels ordered by top
 * with no gaps and moves each panel's widget to match the panel's top and height. The fixture
 * builds one group inside a top-level QWidget. Its helpers add sized panels, read the stacking
 * order, check the closed-stack rule and send left clicks. The tests cover reordering, height
 * changes, collapsing to the header height, header clicks and their events, line scrolling,
 * forwarding of window wheel turns and index checks on Panels.
 */
#include "platform/CategoryPanels.h"
#include "platform/services/SysUtils.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct GroupFixture : ::testing::Test {
    QWidget window;
    // Declared after window, so the group is built with a live parent and destroyed before it,
    // since members are destroyed in reverse order.
    TCategoryPanelGroup group{&window};

    // Returns the new panel so a test can keep a pointer to it; the height is set right after
    // AddPanel.
    TCategoryPanel* Add(const std::string& name, int height)
    {
        auto* p = group.AddPanel(name);
        p->SetHeight(height);
        return p;
    }
    // Names come back in the order StackedPanels yields, which is the group's stacking order; a
    // hidden panel is absent from it.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> r;
        for (auto* p : group.StackedPanels()) r.push_back(p->Name());
        return r;
    }
    // The stack is closed: every panel starts where the one above ends.
    void ExpectClosedStack() const
    {
        // Running sum of heights: each panel's top, its widget's y and the group's StackHeight
        // must all agree with it.
        int y = 0;
        for (auto* p : group.StackedPanels()) {
            EXPECT_EQ(p->Top(), y) << p->Name();
            EXPECT_EQ(p->Widget()->y(), y) << p->Name();
            EXPECT_EQ(p->Widget()->height(), p->Height()) << p->Name();
            y += p->Height();
        }
        EXPECT_EQ(group.StackHeight(), y);
    }
    static void Click(QWidget* w, int x, int y)
    {
        // Both events go through sendEvent, which delivers them synchronously, so the toggle has
        // happened by the time Click returns; x and y are local to w, and the global point comes
        // from mapToGlobal.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), w->mapToGlobal(QPointF(x, y)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y), w->mapToGlobal(QPointF(x, y)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
};

TEST_F(GroupFixture, StacksVisiblePanelsByTopWithoutGaps)
{
    window.resize(460, 400);
    group.SetBounds(0, 0, 460, 400);
    auto* a = Add("A", 67);
    auto* b = Add("B", 206);
    auto* c = Add("C", 67);
    auto* d = Add("D", 100);
    EXPECT_EQ(group.HeaderHeight(), 24);
    for (auto* p : {a, b, c, d}) p->SetVisible(false);

    // Show three in an order of their own, as a window's panel order does.
    for (auto* p : {c, a, d}) p->SetVisible(true);
    // Tops chain off each other: C at 0, A at 0 + 67 = 67, D at 67 + 67 = 134, which is the value
    // checked below.
    c->SetTop(0);
    a->SetTop(c->Top() + c->Height());
    d->SetTop(a->Top() + a->Height());
    EXPECT_EQ(Order(), (std::vector<std::string>{"C", "A", "D"}));
    ExpectClosedStack();
    EXPECT_EQ(d->Top(), 134);

    // A height change moves the panels below; the hidden one takes no room.
    a->SetHeight(120);
    // A grows from 67 to 120, so D moves from 134 to 67 + 120 = 187; B stays hidden and adds
    // nothing.
    EXPECT_EQ(d->Top(), 187);
    ExpectClosedStack();
    EXPECT_FALSE(b->Visible());

    // Moving a panel to the top puts it before the others.
    d->SetTop(0);
    // D now has top 0 like C, yet it comes first; with D's height of 100, the closed stack then
    // puts C at 100 and A at 167.
    EXPECT_EQ(Order(), (std::vector<std::string>{"D", "C", "A"}));
    ExpectClosedStack();
}

TEST_F(GroupFixture, CollapsedPanelShowsOnlyItsHeaderAndKeepsItsHeight)
{
    window.resize(460, 400);
    group.SetBounds(0, 0, 460, 400);
    auto* a = Add("A", 150);
    auto* b = Add("B", 80);
    a->Collapse();
    EXPECT_TRUE(a->Collapsed());
    // A collapsed panel's height is the header height, 24, so B moves up from 150 to 24.
    EXPECT_EQ(a->Height(), 24);
    EXPECT_EQ(b->Top(), 24);
    EXPECT_FALSE(a->Body()->isVisible());

    // Height set while collapsed shows on expansion.
    a->SetHeight(291);
    // While collapsed, SetHeight only changes the expanded height; Height stays at the header's 24
    // until Expand.
    EXPECT_EQ(a->Height(), 24);
    EXPECT_EQ(a->ExpandedHeight(), 291);
    a->Expand();
    EXPECT_EQ(a->Height(), 291);
    EXPECT_EQ(b->Top(), 291);
    ExpectClosedStack();

    // The new header height takes effect on the next collapse: the panel becomes 30 high and its
    // body starts at y 30.
    group.SetHeaderHeight(30);
    a->Collapse();
    EXPECT_EQ(a->Height(), 30);
    EXPECT_EQ(a->Body()->y(), 30);
}

TEST_F(GroupFixture, HeaderClickTogglesAndFiresExpandOnlyWhenEnabled)
{
    window.resize(460, 400);
    group.SetBounds(0, 0, 460, 400);
    window.show();
    auto* a = Add("A", 150);
    std::vector<std::string> events;
    a->OnExpand = [&](TCategoryPanel*) { events.push_back("expand"); };
    a->OnCollapse = [&](TCategoryPanel*) { events.push_back("collapse"); };

    // y 60 lies below the 24-pixel header. y 10 is in the header, and so is x 440 at the far
    // right, so the whole header width toggles.
    Click(a->Widget(), 100, 60); // in the body: nothing
    EXPECT_FALSE(a->Collapsed());
    Click(a->Widget(), 100, 10);
    EXPECT_TRUE(a->Collapsed());
    Click(a->Widget(), 440, 12);
    EXPECT_FALSE(a->Collapsed());
    EXPECT_EQ(events, (std::vector<std::string>{"collapse", "expand"}));

    a->Collapse();
    // Once disabled, neither a header click nor HeaderClick toggles the panel or fires an event,
    // but Expand from code still works and fires OnExpand.
    a->SetEnabled(false);
    events.clear();
    Click(a->Widget(), 100, 10);
    a->HeaderClick();
    EXPECT_TRUE(a->Collapsed());
    EXPECT_TRUE(events.empty());
    // The program may still expand it.
    a->Expand();
    EXPECT_FALSE(a->Collapsed());
    EXPECT_EQ(events, (std::vector<std::string>{"expand"}));
}

TEST_F(GroupFixture, ScrollsByLinesWithinTheStack)
{
    window.resize(460, 300);
    // The group is 200 high inside a 300-high window. Five panels of 120 make a 600 stack, taller
    // than the client area, so it can scroll; processEvents lets pending layout settle first.
    group.SetBounds(0, 0, 460, 200);
    window.show();
    for (int i = 0; i < 5; ++i) Add("P" + std::to_string(i), 120);
    QApplication::processEvents();
    ASSERT_EQ(group.StackHeight(), 600);

    struct Step {
        int code;
        int expected;
    };
    // The increment is read from the group rather than fixed, so the steps hold for whatever line
    // size it uses.
    const int inc = group.VertScrollIncrement();
    const Step steps[] = {
        {SB_LINEUP, 0},           // already at the top
        {SB_LINEDOWN, inc},       //
        {SB_ENDSCROLL, inc},      // ends a scroll, moves nothing
        {SB_LINEDOWN, 2 * inc},   //
        {SB_LINEUP, inc},         //
        {SB_BOTTOM, 600 - group.ClientHeight()},
        {SB_LINEDOWN, 600 - group.ClientHeight()}, // clamped at the end
    };
    for (const auto& s : steps) {
        // The steps run in sequence, so each expected position builds on the one before.
        group.VScroll(s.code);
        EXPECT_EQ(group.VertScrollPos(), s.expected) << "code " << s.code;
    }
}

TEST_F(GroupFixture, WindowWheelTurnsReachTheHandlerAndCanBeSwallowed)
{
    window.resize(460, 300);
    // The group sits 50 pixels down in the window, so the client mapping below must remove that
    // offset.
    group.SetBounds(0, 50, 460, 200);
    auto* a = Add("A", 400);
    // The wheel turn is sent to this child edit inside A's body, not to the group itself.
    auto* edit = new QLineEdit(a->Body());
    edit->setGeometry(10, 10, 100, 21);
    // A separate top-level widget; turns sent to it must not reach the group's handler.
    QWidget other; // another window: not ours
    window.show();
    other.show();

    struct Seen {
        int delta, x, y;
    };
    std::vector<Seen> seen;
    bool handled = true;
    // Records each call and returns handled to the sender.
    group.OnWindowMouseWheel = [&](int delta, int x, int y) {
        seen.push_back({delta, x, y});
        return handled;
    };
    // Sends a vertical angle delta at local point (5, 5) and returns whether the event was
    // accepted.
    auto wheel = [](QWidget* w, int delta) {
        const QPointF local(5, 5);
        QWheelEvent ev(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        return QApplication::sendEvent(w, &ev);
    };

    wheel(edit, -120);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].delta, -120);
    // The handler receives screen coordinates of the point under the mouse.
    const QPoint g = edit->mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(seen[0].x, g.x());
    EXPECT_EQ(seen[0].y, g.y());
    int cx = seen[0].x, cy = seen[0].y;
    // Mapping back into the group gives x = edit left 10 + 5 and y = header 24 + edit top 10 + 5,
    // so the body starts below A's header and the group's 50-pixel offset is removed.
    group.ScreenToClient(cx, cy);
    EXPECT_EQ(cx, 10 + 5);
    EXPECT_EQ(cy, 24 + 10 + 5);

    // A turn on the window itself also reaches the handler, while one on the other window does
    // not.
    wheel(&window, 120);
    EXPECT_EQ(seen.size(), 2u);
    wheel(&other, 120);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(GroupFixture, PanelsIndexIsChecked)
{
    Add("A", 50);
    EXPECT_EQ(group.Panels(0)->Name(), "A");
    // Out of range on either side throws EListError.
    EXPECT_THROW(group.Panels(1), EListError);
    EXPECT_THROW(group.Panels(-1), EListError);
}

} // namespace

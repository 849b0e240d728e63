// The pointer over the rule grids, as the window system delivers it: the
// row under it highlighted (checked on the grabbed picture) and cell hints
// that stay while the pointer rests in their cell.
#include "../RuleWindowDriving.h"
#include "app/UWindows.h"
#include "platform/WindowImage.h"
#include "rules/can_mqtt/UMQTT_Set_Topic.h"
#include "rules/frame/URuleWindow.h"
#include "support/gui/RealDisplay.h"

#include <gtest/gtest.h>

#include <string>

using namespace UComon;

namespace {

class RuleWindowMouse : public RuleWindowsFixture {};

// A pixel of cell (displayed col, row) on the grabbed picture of the grid,
// inside the cell away from its text, its box and its lines.
TColor Cell_Pixel(TExColumnGrid& g, int col, int row)
{
    const TBitmap shot = ScreenImage(g.View());
    const TRect area = g.View()->CellAreaBounds();
    const TRect r = g.CellRect(col, row);
    return shot.Pixel(area.Left + r.Right - 4, area.Top + r.Top + 3);
}

} // namespace

// In every rule window, on every page, the row under the pointer takes the
// hover colour across its data cells, and gives it back when the pointer
// leaves the grid.
TEST_F(RuleWindowMouse, TheHoveredRowIsHighlightedInEveryRuleGrid)
{
    int grids = 0;
    for (TWindowId id : Created_Windows()) {
        auto* w = dynamic_cast<TRuleWindow*>(Window(id));
        if (!w) continue;
        for (int gi = 0; gi < w->GridCount(); ++gi) {
            acts.push_back([&, w, gi](TForm& f) {
                SCOPED_TRACE(f.Caption() + " grid " + std::to_string(gi));
                if (w->PageControl1) {
                    if (!w->Sheet(gi)->TabVisible()) {
                        SendCloseBox(f);
                        return;
                    }
                    w->PageControl1->SetActivePage(w->Sheet(gi));
                }
                ActivateWindowOf(f);
                Application_ProcessMessages();
                TExColumnGrid& g = *w->Grid(gi);
                TGridView& v = *g.View();
                const int col = g.FixedCols();
                ASSERT_GE(g.RowCount(), 5);
                const TColor hover = ColorToRGB(g.HoverRowColor());
                const TColor plain = Cell_Pixel(g, col, 4);
                ASSERT_NE(plain, hover);
                EXPECT_EQ(Cell_Pixel(g, col, 3), plain);
                const TPoint p = Mid(g.CellRect(col, 3));
                MovePointerOver(v, p.X, p.Y);
                EXPECT_EQ(Cell_Pixel(g, col, 3), hover);
                EXPECT_EQ(Cell_Pixel(g, g.LeftCol() + g.VisibleColCount() - 1, 3), hover);
                EXPECT_EQ(Cell_Pixel(g, col, 4), plain);
                // One row down: the highlight follows.
                const TPoint q = Mid(g.CellRect(col, 4));
                MovePointerOver(v, q.X, q.Y);
                EXPECT_EQ(Cell_Pixel(g, col, 4), hover);
                EXPECT_EQ(Cell_Pixel(g, col, 3), plain);
                SendMouseLeave(v);
                EXPECT_EQ(Cell_Pixel(g, col, 4), plain);
                ++grids;
                SendCloseBox(f);
            });
            Show_Window(id);
        }
    }
    EXPECT_TRUE(acts.empty());
    EXPECT_GE(grids, 20);
}

// A topic too long for its cell: its hint shows when the pointer rests on
// the cell, wherever in the cell, and stays while the pointer moves within
// the cell (the hint, shown over the cell, does not take the pointer); it
// goes when the pointer moves on to another cell.
TEST_F(RuleWindowMouse, ACellHintStaysWhileThePointerRestsInTheCell)
{
    const std::string topic = "plant/boiler-room/boiler-2/temperature/outlet/water";
    acts.push_back([&](TForm& f) {
        auto& w = static_cast<TFMQTT_Set_Topic&>(f);
        TExColumnGrid& g = *w.ECG_Pub;
        TGridView& v = *g.View();
        TypeCell(f, g, Topic_Col::Topic, 1, topic);
        ASSERT_EQ(g.GetCellEx(Topic_Col::Topic, 1), topic);
        const TRect r = g.CellRect(Topic_Col::Topic, 1);
        const TPoint places[] = {Mid(r), {r.Left + 3, r.Top + 2}, {r.Right - 4, r.Bottom - 3}, {r.Left + 3, r.Bottom - 3}};
        for (const TPoint& p : places) {
            SCOPED_TRACE(std::to_string(p.X - r.Left) + "," + std::to_string(p.Y - r.Top));
            MovePointerOver(v, p.X, p.Y);
            SendHintRequest(v, p.X, p.Y);
            ASSERT_NE(ShownApplicationHint(), nullptr);
            EXPECT_EQ(ShownApplicationHint()->Caption(), topic);
            // The pointer rests, moving a pixel now and then.
            MovePointerOver(v, p.X + 1, p.Y);
            MovePointerOver(v, p.X, p.Y);
            ASSERT_NE(ShownApplicationHint(), nullptr);
            EXPECT_EQ(ShownApplicationHint()->Caption(), topic);
        }
        const TPoint below = Mid(g.CellRect(Topic_Col::Topic, 2));
        MovePointerOver(v, below.X, below.Y);
        EXPECT_EQ(ShownApplicationHint(), nullptr);
        SendMouseLeave(v);
        ClickButton(*w.Btn_Cancel);
    });
    Show_Window(TWindowId::MQTT_Set_Topic);
    EXPECT_TRUE(acts.empty());
}

// The same on a real X server, the pointer moved by the server: the hint,
// shown at the cell's top, lies under the pointer that rests high in the
// cell; the pointer goes through it to the grid, which therefore does not
// see the pointer leave, and the hint stays wherever in the cell the
// pointer rests.
TEST_F(RuleWindowMouse, OnARealDisplayACellHintStaysWhereverThePointerRestsInTheCell)
{
    if (!OnRealDisplay()) GTEST_SKIP() << "needs a real X server (CTest's x11_rule_windows)";
    const std::string topic = "plant/boiler-room/boiler-2/temperature/outlet/water";
    acts.push_back([&](TForm& f) {
        auto& w = static_cast<TFMQTT_Set_Topic&>(f);
        TExColumnGrid& g = *w.ECG_Pub;
        ASSERT_TRUE(WaitUntilExposed(f));
        TypeCell(f, g, Topic_Col::Topic, 1, topic);
        ASSERT_EQ(g.GetCellEx(Topic_Col::Topic, 1), topic);
        const TRect r = g.CellRect(Topic_Col::Topic, 1);
        const TPoint elsewhere = g.ClientToScreen(Mid(g.CellRect(Topic_Col::Topic, 3)));
        for (const int below : {3, 8, 12, 16, 20}) {
            if (r.Top + below >= r.Bottom) continue;
            SCOPED_TRACE(std::to_string(below) + " px below the cell's top");
            MoveRealPointer(elsewhere.X, elsewhere.Y);
            ASSERT_TRUE(PumpUntil([] { return ShownApplicationHint() == nullptr; }, 60000));
            const TPoint p = g.ClientToScreen({(r.Left + r.Right) / 2, r.Top + below});
            MoveRealPointer(p.X, p.Y);
            ASSERT_TRUE(PumpUntil([] { return ShownApplicationHint() != nullptr; }, 60000));
            EXPECT_EQ(ShownApplicationHint()->Caption(), topic);
            // The pointer rests for a while, moving a pixel now and then.
            for (int i = 0; i < 4; ++i) {
                PumpFor(300);
                MoveRealPointer(p.X + i % 2, p.Y);
                ASSERT_NE(ShownApplicationHint(), nullptr) << "after " << (i + 1) * 300 << " ms";
            }
        }
        // On to another cell: the hint goes.
        MoveRealPointer(elsewhere.X, elsewhere.Y);
        EXPECT_TRUE(PumpUntil([] { return ShownApplicationHint() == nullptr; }, 60000));
        ClickButton(*w.Btn_Cancel);
    });
    Show_Window(TWindowId::MQTT_Set_Topic);
    EXPECT_TRUE(acts.empty());
}

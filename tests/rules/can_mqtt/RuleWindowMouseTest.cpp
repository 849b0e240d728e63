// The pointer over the rule grids, as the window system delivers it: cell
// hints that stay while the pointer rests in their cell.
#include "../RuleWindowDriving.h"
#include "app/UWindows.h"
#include "rules/can_mqtt/UMQTT_Set_Topic.h"

#include <gtest/gtest.h>

#include <string>

using namespace UComon;

namespace {

class RuleWindowMouse : public RuleWindowsFixture {};

} // namespace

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

// The in-place editor of the rule grids as a person uses it: keys that
// leave the cell, and where the editor stands over its cell.
#include "../RuleWindowDriving.h"
#include "app/UWindows.h"
#include "rules/can_mqtt/UReceiveCAN.h"

#include <gtest/gtest.h>

using namespace UComon;

namespace {

class RuleWindowEditor : public RuleWindowsFixture {};

} // namespace

// "6", Ctrl+End, "w", Return in the CobID column of Receive CAN Frames: the
// 6 stays in row 6, the w goes into the last cell only, and OK saves that.
TEST_F(RuleWindowEditor, CtrlEndEndsTheEditAndGoesToTheLastCell)
{
    auto* w = static_cast<TFReceiveCAN*>(Window(TWindowId::ReceiveCAN));
    acts.push_back([&](TForm& f) {
        TExColumnGrid& g = *w->ECG_CAN_Receive;
        TGridView& v = *g.View();
        ActivateWindowOf(f);
        Application_ProcessMessages();
        const TPoint p = Mid(g.CellRect(2, 6));
        SendClick(v, p.X, p.Y);
        TypeKeys(f, "6");
        PressKey(f, VK_END, {ssCtrl});
        Application_ProcessMessages();
        EXPECT_EQ(g.Row(), 512);
        EXPECT_EQ(g.Col(), g.ColCount() - 1);
        EXPECT_FALSE(v.EditorWindowShown());
        EXPECT_EQ(g.GetCellEx(2, 6), "6");
        TypeKeys(f, "w");
        PressKey(f, VK_RETURN, {}, "\r");
        Application_ProcessMessages();
        EXPECT_EQ(g.GetCellEx(2, 6), "6");
        EXPECT_EQ(g.GetCellEx(g.RealColIndex(g.ColCount() - 1), 512), "w");
        // Rows 1 to 5 filled too, so that row 6 is a listed rule for OK.
        for (int r = 1; r <= 6; ++r) {
            if (r < 6) g.SetCellEx(2, r, std::to_string(r));
            g.SetCellEx(4, r, "1");
            g.SetCellEx(5, r, "0");
        }
        ClickButton(*w->Btn_OK);
    });
    Show_Window(TWindowId::ReceiveCAN);
    EXPECT_TRUE(boxes.shown.empty());
    const std::string file = ReadFile(File_CAN_Rec_Frames);
    EXPECT_NE(file.find("COBID=\"6\""), std::string::npos);
    EXPECT_EQ(file.find("\"w\""), std::string::npos);
}

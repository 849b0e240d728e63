// The J1939 transmit rules' table: columns, file, texts and checks.
#include "rules/can_mqtt/UTransmitJ1939.h"

#include "rules/can_mqtt/UReceiveJ1939.h"

namespace {

// The data bytes of all rules together.
constexpr int Budget = URuleFiles::Data_Array_Size;

namespace Range {
constexpr URuleFiles::TRange Priority{0, 7};
constexpr URuleFiles::TRange PGN{0, 0x1FFFF};
constexpr URuleFiles::TRange SA{0, 255};
constexpr URuleFiles::TRange NByte{1, Budget};
constexpr URuleFiles::TRange Send_Time{1, 65535};
} // namespace Range

// Reasons of the checks.
namespace Reason {
constexpr int Priority = 2736, DP = 2737, PGN = 2738, SA = 2739, NByte = 2740, Budget = 2741, Send_Time = 2742;
}

} // namespace

TRuleWindowDesc TransmitJ1939_Desc()
{
    using namespace TransmitJ1939_Col;
    TRuleWindowDesc d;
    d.root = "Transmit_J1939";
    d.version = "1.103";
    d.clientWidth = 800;
    d.caption = 2700;
    d.description = 2701;
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 2702 + i;
        d.buttonHints[i] = 2708 + i;
    }
    d.rowPrefix = 2735;
    d.deleteQuestion = 2743;
    d.clickSelectsRow = true;

    TRuleGridDesc g;
    g.rows = 512;
    g.rowHeight = 21;
    g.numberHeader = 2714;
    // Every saved row (up to the first empty Priority) is checked, and so
    // is a row holding a PGN without a Priority.
    g.keyCol = Priority;
    g.altKeyCol = PGN;
    g.keyTrimmed = false;
    g.saveKeyCol = Priority;
    g.saveKeyTrimmed = false;
    const TColor frame = RGB(224, 250, 254), bytes = RGB(255, 255, 168), send = RGB(202, 255, 202);
    g.columns = {
        Rule_Text(2715, 2725, "Priority", 50, frame).Checked(Range::Priority, Reason::Priority),
        Rule_Combo(2716, 2726, "DP", {"0", "1"}, 65, frame).Checked(Cell_Not_Empty, Reason::DP),
        Rule_Text(2717, 2727, "PGN", 85, frame).Checked(Range::PGN, Reason::PGN),
        Rule_Text(2718, 2728, "SA", 95, frame).Checked(Range::SA, Reason::SA),
        Rule_Text(2719, 2729, "TP_NByte", 60, bytes).Checked_With_Limit(Range::NByte, Reason::NByte),
        Rule_Check(2720, 2730, "On_Request", 55, send),
        Rule_Check(2721, 2731, "On_Data_Change", 80, send),
        Rule_Check(2722, 2732, "On_Timer", 60, send),
        Rule_Text(2723, 2733, "SendTimer", 70, send),
        Rule_Text(2724, 2734, "Mnemonic", 115, clWhite),
    };
    g.checks = {
        Send_Budget_Check(TP_NByte, Reason::Budget, Budget),
        Send_Timer_Check(On_Timer, SendTimer, Range::Send_Time, Reason::Send_Time),
    };
    d.grids.push_back(std::move(g));
    d.afterLoadRow = [](TExColumnGrid& grid, int, int row, pugi::xml_node node) {
        if (grid.GetCellEx(TP_NByte, row).empty()) grid.SetCellEx(TP_NByte, row, "8");
        // The single send condition of older files wins over the check boxes.
        if (const pugi::xml_attribute t = node.attribute("T_Type")) {
            const std::string type = UpperCase(t.value());
            grid.SetCellEx(On_Request, row, "N");
            grid.SetCellEx(On_Data_Change, row, type == "ON DATA CHANGE" ? "Y" : "N");
            grid.SetCellEx(On_Timer, row, type == "ON TIMER" ? "Y" : "N");
        }
    };
    return d;
}

// The NMEA 2000 transmit rules' table: columns, file, texts and checks.
#include "rules/can_mqtt/UTransmitNMEA.h"

#include "rules/can_mqtt/UReceiveJ1939.h"

namespace {

namespace Range {
constexpr URuleFiles::TRange Priority{0, 7};
constexpr URuleFiles::TRange PGN{0, 0x1FFFF};
// The source address may go up to 239.
constexpr URuleFiles::TRange SA{0, 239};
// The per-rule limit equals the budget NMEA_NUM_BYTE_OUT, so a single rule may take all 512 bytes.
// A count of 0 is allowed.
constexpr URuleFiles::TRange NByte{0, NMEA_NUM_BYTE_OUT};
constexpr URuleFiles::TRange Send_Time{1, 65535};
} // namespace Range

// Reasons of the checks.
namespace Reason {
constexpr int Priority = 3636, PGN = 3637, SA = 3638, NByte = 3639, Budget = 3640, Send_Time = 3641;
}

} // namespace

TRuleWindowDesc TransmitNMEA_Desc()
{
    using namespace TransmitNMEA_Col;
    TRuleWindowDesc d;
    d.root = "Receive_NMEA_2000";
    d.version = "1.000";
    d.clientWidth = 810;
    d.caption = 3600;
    d.description = 3601;
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 3602 + i;
        d.buttonHints[i] = 3608 + i;
    }
    d.rowPrefix = 3635;
    d.deleteQuestion = 3642;
    d.clickSelectsRow = true;

    TRuleGridDesc g;
    // The grid holds 62 rules.
    g.rows = 62;
    g.rowHeight = 21;
    g.numberHeader = 3614;
    // Every saved row (up to the first empty Priority) is checked, and so
    // is a row holding a PGN without a Priority.
    g.keyCol = Priority;
    g.altKeyCol = PGN;
    g.keyTrimmed = false;
    g.saveKeyCol = Priority;
    g.saveKeyTrimmed = false;
    const TColor frame = RGB(224, 250, 254), fast = RGB(252, 214, 244), bytes = RGB(255, 255, 168),
                 send = RGB(202, 255, 202);
    g.columns = {
        Rule_Text(3615, 3625, "Priority", 50, frame).Checked(Range::Priority, Reason::Priority),
        Rule_Text(3616, 3626, "PGN", 75, frame).Checked(Range::PGN, Reason::PGN),
        Rule_Text(3617, 3627, "SA", 95, frame).Checked(Range::SA, Reason::SA),
        Rule_Check(3618, 3628, "FP", 75, fast),
        Rule_Text(3619, 3629, "TP_NByte", 60, bytes).Checked_With_Limit(Range::NByte, Reason::NByte),
        Rule_Check(3620, 3630, "On_Request", 55, send),
        Rule_Check(3621, 3631, "On_Data_Change", 80, send),
        Rule_Check(3622, 3632, "On_Timer", 64, send),
        Rule_Text(3623, 3633, "SendTimer", 75, send),
        Rule_Text(3624, 3634, "Mnemonic", 116, clWhite),
    };
    // The TP_NByte cells count against a total of NMEA_NUM_BYTE_OUT bytes. SendTimer is checked
    // against 1 to 65535 together with the On_Timer cell.
    g.checks = {
        Send_Budget_Check(TP_NByte, Reason::Budget, NMEA_NUM_BYTE_OUT),
        Send_Timer_Check(On_Timer, SendTimer, Range::Send_Time, Reason::Send_Time),
    };
    d.grids.push_back(std::move(g));
    // No afterLoadRow is set here, so an empty TP_NByte loads and stays empty.
    return d;
}

// The NMEA 2000 receive rules' table: columns, file, texts and checks.
#include "rules/can_mqtt/UReceiveNMEA.h"

#include "rules/can_mqtt/UReceiveJ1939.h"

namespace {

namespace Range {
// PGNs up to 0x1FFFF are accepted here, a wider range than the J1939 window's 0xFFFF.
constexpr URuleFiles::TRange PGN{0, 0x1FFFF};
constexpr URuleFiles::TRange SA{0, 239};
// The end of a transport protocol capture, and of a fast packet's.
constexpr int TP_End = 1785, FP_End = 223;
} // namespace Range

// Reasons of the checks.
namespace Reason {
constexpr int PGN = 3532, SA = 3533, TP_Start = 3534, TP_Span = 3535, FP_Start = 3536, FP_Span = 3537, Budget = 3542;
// Of a single frame's capture (see Check_Single_Frame).
constexpr int Single_Frame[4] = {3538, 3539, 3540, 3541};
} // namespace Reason

} // namespace

TRuleWindowDesc ReceiveNMEA_Desc()
{
    using namespace ReceiveNMEA_Col;
    TRuleWindowDesc d;
    d.root = "Receive_NMEA_2000";
    d.version = "1.000";
    d.clientWidth = 810;
    d.caption = 3500;
    d.description = 3501;
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 3502 + i;
        d.buttonHints[i] = 3508 + i;
    }
    d.rowPrefix = 3531;
    d.deleteQuestion = 3543;
    d.clickSelectsRow = true;

    TRuleGridDesc g;
    // The grid has at most 62 rows.
    g.rows = 62;
    g.rowHeight = 21;
    g.numberHeader = 3514;
    g.keyCol = PGN;
    g.keyTrimmed = false;
    const TColor frame = RGB(224, 250, 254), kind = RGB(255, 255, 168), capture = RGB(202, 255, 202),
                 cancel = RGB(252, 214, 244);
    g.columns = {
        Rule_Text(3515, 3523, "PGN", 80, frame).Checked(Range::PGN, Reason::PGN),
        Rule_Text(3516, 3524, "SA", 95, frame).Checked(Range::SA, Reason::SA),
        Rule_Check(3517, 3525, "TP", 113, kind),
        Rule_Check(3518, 3526, "FP", 73, kind),
        Rule_Text(3519, 3527, "TP_Start", 65, capture),
        Rule_Text(3520, 3528, "TP_NByte", 50, capture),
        Rule_Check(3521, 3529, "Delete", 74, cancel),
        Rule_Text(3522, 3530, "Mnemonic", 195, clWhite),
    };
    g.checks = {
        // The bytes captured, and all rules' bytes within the input area.
        {TP_Start,
         [](TRuleRow& r) -> std::optional<TRuleFault> {
             // Every passing branch overwrites count. Unlike J1939, a single frame with both cells
             // blank adds 8 bytes.
             long long count = 8;
             std::optional<TRuleFault> f;
             // TP is tested before FP, so a row with both ticked is checked as a transport capture
             // ending at 1785. FP alone ends at 223: start 200 with N 23 passes, and with N 24 it
             // fails with FP_Span.
             if (r.Cell(TP) == "Y")
                 f = Check_Capture(r, TP_Start, TP_NByte, Range::TP_End, Reason::TP_Start, Reason::TP_Span, count);
             else if (r.Cell(FP) == "Y")
                 f = Check_Capture(r, TP_Start, TP_NByte, Range::FP_End, Reason::FP_Start, Reason::FP_Span, count);
             else
                 f = Check_Single_Frame(r, TP_Start, TP_NByte, Reason::Single_Frame, 8, count);
             if (f) return f;
             r.Total() += count;
             // Example: 64 whole single frames add exactly 512 and pass, and a 65th makes the
             // total 520 and fails.
             if (r.Total() > NMEA_NUM_BYTE_IN) return Budget_Fault(r, Reason::Budget, NMEA_NUM_BYTE_IN);
             return std::nullopt;
         }},
    };
    d.grids.push_back(std::move(g));
    return d;
}

// The CANopen PDO window's tables: columns, file, texts and checks.
#include "rules/can_mqtt/USet_PDO_Access.h"

namespace {

constexpr TColor Tint_Frame = RGB(224, 250, 254);
constexpr TColor Tint_Address = RGB(252, 214, 244);
constexpr TColor Tint_Time = RGB(168, 255, 168);

// Bounds both the Dimension range and the number of Address_B columns. With 8 of them at real
// columns 3 to 10, Time lands at column 11 as PDO_Col expects.
constexpr int Max_Positions = 8;

namespace Range {
constexpr URuleFiles::TRange COBID{0, 2047};
constexpr URuleFiles::TRange Dimension{1, Max_Positions};
constexpr URuleFiles::TRange Receive_TimeOut{0, 65535};
constexpr URuleFiles::TRange Send_Time{0, 100000000};
} // namespace Range

// Reasons of the checks of one grid (the positions' follow one another).
struct TPDOReasons {
    int cobId, dimension, firstPosition, time;
};
// The eight position reasons run on from firstPosition, so receive uses 2371 to 2378 for
// Address_B1 to B8 and the next id, 2379, is its time reason; transmit likewise uses 2382 to 2389,
// then 2390.
constexpr TPDOReasons Receive_Reasons{2369, 2370, 2371, 2379};
constexpr TPDOReasons Transmit_Reasons{2380, 2381, 2382, 2390};

TRuleGridDesc PDO_Grid(bool receive)
{
    using namespace PDO_Col;
    const TPDOReasons& reasons = receive ? Receive_Reasons : Transmit_Reasons;
    TRuleGridDesc g;
    g.section = receive ? "Receive_PDO" : "Transmit_PDO";
    g.rows = 30;
    g.rowHeight = 21;
    g.keyCol = COBID;
    // Column c takes header h + c and hint hint + c - 1. For receive, Mnemonic at column 12 takes
    // header 2328 and hint 2354, and transmit's ids start right after those.
    const int h = receive ? 2316 : 2329;     // headers from column 0
    const int hint = receive ? 2343 : 2355;  // hints from column 1
    g.numberHeader = h;
    g.pageCaption = receive ? 2314 : 2315;
    g.columns = {
        Rule_Text(h + 1, hint, "COB-ID", 65, Tint_Frame).Checked(Range::COBID, reasons.cobId),
        Rule_Text(h + 2, hint + 1, "Dimension", 65, Tint_Frame).Checked(Range::Dimension, reasons.dimension),
    };
    // Address_Bk sits at real column k + 2, so its header is h + 2 + k and its hint is hint + 1 +
    // k.
    for (int k = 1; k <= Max_Positions; ++k) {
        const std::string attr = "Address_B" + std::to_string(k);
        g.columns.push_back(Rule_Text(h + 2 + k, hint + 1 + k, attr.c_str(), 45, Tint_Address));
    }
    if (receive) {
        g.columns.push_back(
            Rule_Text(h + 11, hint + 10, "TimeOut", 65, Tint_Time).Checked(Range::Receive_TimeOut, reasons.time));
        g.columns.push_back(Rule_Text(h + 12, hint + 11, "Mnemonic", 173, clWhite));
    } else {
        g.columns.push_back(
            Rule_Text(h + 11, hint + 10, "Send_Time", 65, Tint_Time).Checked(Range::Send_Time, reasons.time));
        g.columns.push_back(Rule_Check(h + 12, hint + 11, "On_Change", 68, Tint_Time, false, ""));
        g.columns.push_back(Rule_Text(h + 13, hint + 12, "Mnemonic", 105, clWhite));
    }
    // Dimension is the count, so only that many address cells are checked. With Dimension 3, a bad
    // Address_B2 fails with reason firstPosition + 1 and Address_B4 to B8 are ignored.
    g.checks = {CANopen_Positions_Check(Dimension, Address1, Max_Positions, reasons.firstPosition)};
    return g;
}

} // namespace

// The lambda copies all four arguments, so the check outlives the call. A count of 0 or less
// checks nothing, and a count above `most` stops at `most`. The fault text is the upper bound of
// Data_Position.
TRuleRowCheck CANopen_Positions_Check(int countCol, int firstCol, int most, int firstText)
{
    return {firstCol, [=](TRuleRow& r) -> std::optional<TRuleFault> {
                const int32_t count = r.Number(countCol);
                for (int k = 1; k <= count && k <= most; ++k)
                    if (!URuleFiles::Data_Position.Holds(r.Number(firstCol + k - 1)))
                        return r.Fault(firstText + k - 1, std::to_string(URuleFiles::Data_Position.hi));
                return std::nullopt;
            }};
}

TRuleWindowDesc Set_PDO_Access_Desc()
{
    TRuleWindowDesc d;
    d.root = "PDO_CANopen";
    d.version = "1.000";
    d.clientWidth = 798;
    d.caption = 2300;
    d.description = 2301;
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 2302 + i;
        d.buttonHints[i] = 2308 + i;
    }
    d.rowPrefix = 2368;
    d.deleteQuestion = 2391;
    d.clickSelectsRow = true;
    // Receive is pushed first, so it is grid 0 and transmit is grid 1.
    d.grids.push_back(PDO_Grid(true));
    d.grids.push_back(PDO_Grid(false));
    return d;
}

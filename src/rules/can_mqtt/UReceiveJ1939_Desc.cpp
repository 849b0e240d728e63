// The J1939 receive rules' table: columns, file, texts and checks.
#include "rules/can_mqtt/UReceiveJ1939.h"

namespace {

namespace Range {
constexpr URuleFiles::TRange PGN{0, 0xFFFF};
constexpr URuleFiles::TRange SA{0, 239};
// The end of a transport protocol capture.
constexpr int TP_End = 1785;
// Allowed period when OnRequest is "Y".
constexpr URuleFiles::TRange Request_Time{2, 10000000};
} // namespace Range

// Reasons of the checks.
namespace Reason {
constexpr int DP = 2636, PGN = 2637, SA = 2638, TP_Start = 2639, TP_Span = 2640, Budget = 2645, Request_Time = 2646;
// Of a single frame's capture (see Check_Single_Frame).
constexpr int Single_Frame[4] = {2641, 2642, 2643, 2644};
} // namespace Reason

} // namespace

// Example: start 2 with N 6 passes and adds 6. Start 3 with N 6 reaches 9 > 8 and fails with
// texts[3]. A blank start with N 4 fails with texts[0]. Both blank passes and adds whole.
std::optional<TRuleFault> Check_Single_Frame(TRuleRow& r, int startCol, int nByteCol, const int (&texts)[4],
                                             int whole, long long& count)
{
    const bool noStart = r.Empty(startCol), noCount = r.Empty(nByteCol);
    if (noStart && noCount) {
        count = whole;
        return std::nullopt;
    }
    if (noStart || noCount) return r.Fault(texts[0]);
    const int32_t start = r.Number(startCol), n = r.Number(nByteCol);
    // The start is checked before the count, so start 9 with N 0 reports texts[1], not texts[2].
    if (!In_Range(start, 0, 7)) return r.Fault(texts[1]);
    if (!In_Range(n, 1, 8)) return r.Fault(texts[2]);
    if (start + n > 8) return r.Fault(texts[3]);
    count = n;
    return std::nullopt;
}

// There is no blank-cell branch; both cells are read as numbers. Example with end 1785: start 1780
// with N 5 ends at 1785 and passes, N 6 fails with spanText, and N 0 passes and adds nothing.
std::optional<TRuleFault> Check_Capture(TRuleRow& r, int startCol, int nByteCol, int end, int startText,
                                        int spanText, long long& count)
{
    const int32_t start = r.Number(startCol), n = r.Number(nByteCol);
    if (!In_Range(start, 0, end)) return r.Fault(startText);
    if (n < 0 || start + n > end) return r.Fault(spanText);
    count = n;
    return std::nullopt;
}

TRuleFault Budget_Fault(TRuleRow& r, int text, int limit)
{
    TRuleFault f = r.Fault(text, std::to_string(limit));
    // The row prefix is dropped because the fault concerns the total of all rows, not one row
    // alone.
    f.rowPrefix = false;
    return f;
}

TRuleRowCheck Send_Budget_Check(int nByteCol, int text, int budget)
{
    return {nByteCol,
            [=](TRuleRow& r) -> std::optional<TRuleFault> {
                // r.Total() is the running sum the rows share. Example with budget 100: rows of 60
                // and then 50 reach 110, so the second row fails. After_Own_Check puts this check
                // after the N Byte column's own check.
                r.Total() += r.Number(nByteCol);
                if (r.Total() > budget) return Budget_Fault(r, text, budget);
                return std::nullopt;
            },
            After_Own_Check};
}

TRuleRowCheck Send_Timer_Check(int onTimerCol, int timeCol, URuleFiles::TRange range, int text)
{
    return {timeCol, [=](TRuleRow& r) -> std::optional<TRuleFault> {
                // An exact match on "Y", unlike the Upper comparisons elsewhere, so "y" leaves the
                // period unchecked.
                if (r.Cell(onTimerCol) == "Y" && !range.Holds(r.Number(timeCol))) return r.Fault(text);
                return std::nullopt;
            }};
}

TRuleWindowDesc ReceiveJ1939_Desc()
{
    using namespace ReceiveJ1939_Col;
    TRuleWindowDesc d;
    d.root = "Receive_J1939";
    d.version = "1.103";
    d.clientWidth = 876;
    d.caption = 2600;
    d.description = 2601;
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 2602 + i;
        d.buttonHints[i] = 2608 + i;
    }
    d.rowPrefix = 2635;
    d.deleteQuestion = 2647;
    d.clickSelectsRow = true;

    TRuleGridDesc g;
    g.rows = 512;
    g.rowHeight = 21;
    g.numberHeader = 2614;
    g.keyCol = PGN;
    g.keyTrimmed = false;  // a PGN of blanks is listed and then refused
    const TColor frame = RGB(224, 250, 254), tp = RGB(255, 255, 168), capture = RGB(202, 255, 202),
                 cancel = RGB(252, 214, 244), request = RGB(255, 216, 176);
    TRuleColumn time = Rule_Text(2623, 2633, "OnReq_Time", 65, request);
    time.missing = "1000";
    g.columns = {
        Rule_Combo(2615, 2625, "DP", {"0", "1"}, 65, frame).Checked(Cell_Not_Empty, Reason::DP),
        Rule_Text(2616, 2626, "PGN", 85, frame).Checked(Range::PGN, Reason::PGN),
        Rule_Text(2617, 2627, "SA", 95, frame).Checked(Range::SA, Reason::SA),
        Rule_Check(2618, 2628, "TP", 113, tp),
        Rule_Text(2619, 2629, "TP_Start", 65, capture),
        Rule_Text(2620, 2630, "TP_NByte", 55, capture),
        Rule_Check(2621, 2631, "Delete", 75, cancel),
        Rule_Check(2622, 2632, "OnRequest", 75, request),
        time,
        Rule_Text(2624, 2634, "Mnemonic", 120, clWhite),
    };
    g.checks = {
        // The bytes captured, and all rules' bytes within the input area.
        {TP_Start,
         [](TRuleRow& r) -> std::optional<TRuleFault> {
             // count is added only after the capture passes, so a failing row adds nothing to the
             // total. J1939 passes whole = 0, so a single frame with both cells blank also adds
             // nothing.
             long long count = 0;
             std::optional<TRuleFault> f;
             // Only exactly "Y" selects the transport capture ending at TP_End; anything else is
             // treated as a single frame.
             if (r.Cell(TP) == "Y")
                 f = Check_Capture(r, TP_Start, TP_NByte, Range::TP_End, Reason::TP_Start, Reason::TP_Span, count);
             else
                 f = Check_Single_Frame(r, TP_Start, TP_NByte, Reason::Single_Frame, 0, count);
             if (f) return f;
             r.Total() += count;
             // Once the shared sum passes Data_Array_Size, the fault names that limit without a
             // row prefix.
             if (r.Total() > URuleFiles::Data_Array_Size)
                 return Budget_Fault(r, Reason::Budget, URuleFiles::Data_Array_Size);
             return std::nullopt;
         }},
        // The period of the requests.
        {OnReq_Time,
         [](TRuleRow& r) -> std::optional<TRuleFault> {
             // The period is checked only when OnRequest is exactly "Y".
             if (r.Cell(OnRequest) == "Y" && !Range::Request_Time.Holds(r.Number(OnReq_Time)))
                 return r.Fault(Reason::Request_Time);
             return std::nullopt;
         }},
    };
    d.grids.push_back(std::move(g));
    return d;
}

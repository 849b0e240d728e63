// The CAN receive frames window's table: columns, file, texts and checks.
#include "rules/can_mqtt/UReceiveCAN.h"

#include "core/windows/ULanguage.h"

using namespace URuleFiles::CAN;

namespace {

constexpr TColor Tint_Enable = RGB(255, 216, 176);
constexpr TColor Tint_Frame = RGB(224, 250, 254);
constexpr TColor Tint_Time = RGB(168, 255, 168);
constexpr TColor Tint_Byte = RGB(252, 214, 244);

// Reasons of the checks.
namespace Reason {
constexpr int COBID_11 = 2145, COBID_29 = 2146, Dim = 2147, TimeOut = 2148, Or_None = 2150;
// Bytes[k - 1] is the reason of byte k.
constexpr std::array<int, Max_Bytes> Bytes = {2149, 2151, 2152, 2153, 2154, 2155, 2156, 2157};
} // namespace Reason

} // namespace

TRuleRowCheck CAN_Identifier_Check(int cobidCol, int typeCol, int text11, int text29)
{
    return {cobidCol, [=](TRuleRow& r) -> std::optional<TRuleFault> {
                // The device image packs every row whose type is not the
                // 29-bit one as an 11-bit frame, the row without a type
                // included: so it is checked.
                const std::string type = r.Cell(typeCol);
                // The range comes from COBID_Range of the raw type cell. The 29-bit reason is
                // chosen only when Is_29_Bit holds, so a blank type reports text11.
                if (!COBID_Range(type).Holds(r.Number(cobidCol))) return r.Fault(Is_29_Bit(type) ? text29 : text11);
                return std::nullopt;
            }};
}

TRuleRowCheck CAN_Bytes_Check(int dimCol, int firstByteCol, const std::array<int, Max_Bytes>& byteTexts, int orNone)
{
    // Checks byte k from 1 up to the row's length, capped at Max_Bytes. A length of 3 checks the
    // first three byte columns, a length of 0 or below checks none, and a length above Max_Bytes
    // stops at the last byte column. Blank and "None" cells are skipped; "None" is matched after
    // trimming and case-sensitively.
    return {firstByteCol, [=](TRuleRow& r) -> std::optional<TRuleFault> {
                const int32_t dim = r.Number(dimCol);
                for (int k = 1; k <= dim && k <= Max_Bytes; ++k) {
                    const int col = firstByteCol + k - 1;
                    const std::string cell = r.Trimmed(col);
                    if (cell.empty() || cell == "None") continue;
                    // The first bad byte ends the check. Its fault carries Range::Byte_Position.hi
                    // followed by the orNone text.
                    if (!Range::Byte_Position.Holds(r.Number(col)))
                        return r.Fault(byteTexts[static_cast<size_t>(k - 1)],
                                       std::to_string(Range::Byte_Position.hi) + ULanguage::Text(orNone));
                }
                return std::nullopt;
            }};
}

TRuleWindowDesc ReceiveCAN_Desc()
{
    using namespace ReceiveCAN_Col;
    TRuleWindowDesc d;
    d.root = Receive_File.root;
    d.version = Receive_File.version;
    d.clientWidth = 1010;
    d.caption = 2100;
    d.description = 2101;
    // The button hints do not follow on from the captions, so they come from this table.
    const int hints[6] = {2123, 2124, 2125, 2126, 2127, 2128};
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 2102 + i;
        d.buttonHints[i] = hints[i];
    }
    d.rowPrefix = 2144;
    d.deleteQuestion = 2158;
    d.insertEnable = true;

    TRuleGridDesc g;
    g.rows = 512;
    g.numberHeader = 2108;
    g.numberColor = clWindow;
    g.keyCol = COBID;
    g.enable = TEnableTest::Trimmed;
    TRuleColumn enable = Rule_Check(2109, 2129, Attr::Enable, 50, Tint_Enable, false, "Y");
    enable.reset = "Y";
    TRuleColumn timeOut = Rule_Text(2113, 2134, Attr::TimeOut, 75, Tint_Time).Checked(Range::TimeOut, Reason::TimeOut);
    timeOut.missing = "0";
    // Enable to TimeOut become columns 1 to 5, as in ReceiveCAN_Col. The byte combos follow from
    // column 6 (Byte1), and Mnemonic is pushed last at Byte1 + Max_Bytes, which
    // ReceiveCAN_Col::Mnemonic must match.
    g.columns = {
        enable,
        Rule_Text(2110, 2130, Attr::COBID, 90, Tint_Frame),
        Rule_Combo(2111, 2131, Attr::CAN_Type, {Type_11, Type_29}, 90, Tint_Frame),
        Rule_Text(2112, 2132, Attr::Dim, 70, Tint_Frame).Checked(Range::Dim, Reason::Dim),
        timeOut,
    };
    // One item list is built once and given to every byte combo.
    const std::vector<std::string> positions = Position_Items(URuleFiles::Data_Array_Size);
    // Byte k takes text 2113 + k, hint 2134 + k and attribute Byte_Attr(k); for k = 1 that is 2114
    // and 2135.
    for (int k = 1; k <= Max_Bytes; ++k)
        g.columns.push_back(Rule_Combo(2113 + k, 2134 + k, Byte_Attr(k).c_str(), positions, 48, Tint_Byte));
    g.columns.push_back(Rule_Text(2122, 2143, Attr::Mnemonic, 185, clWindow));
    // The identifier check comes first, then the bytes check, which reads Dim to know how many
    // byte columns to test.
    g.checks = {
        CAN_Identifier_Check(COBID, Type, Reason::COBID_11, Reason::COBID_29),
        CAN_Bytes_Check(Dim, Byte1, Reason::Bytes, Reason::Or_None),
    };
    d.grids.push_back(std::move(g));
    return d;
}

// The CANopen SDO server objects window's tables: columns, file, texts and checks.
#include "rules/can_mqtt/USet_SDO_Server_Access.h"

#include "core/windows/ULanguage.h"
#include "rules/can_mqtt/UEds.h"
#include "rules/can_mqtt/USet_PDO_Access.h"
#include "rules/can_mqtt/USet_SDO_Client_Access.h"

#include <cstdio>

namespace {

constexpr int Max_Positions = 4;

namespace Range {
constexpr URuleFiles::TRange Index{0x2000, 0x5FFF};
constexpr URuleFiles::TRange SubIndex{0, 255};
} // namespace Range

// Reasons of the checks of one grid (the positions' follow one another).
struct TServerReasons {
    int index, subIndex, nByte, firstPosition;
};
constexpr TServerReasons Read_Reasons{2551, 2552, 2553, 2554};
constexpr TServerReasons Write_Reasons{2558, 2559, 2560, 2561};

// An index the EDS file gives an object of its own, at the index's place
// before its range: named with the index, since the EDS file would hold
// two objects there (pageCaption: the page's caption text).
TRuleRowCheck Reserved_Index_Check(int pageCaption)
{
    return {SDO_Server_Col::Index, [pageCaption](TRuleRow& r) -> std::optional<TRuleFault> {
                const int32_t index = r.Number(SDO_Server_Col::Index);
                if (index < 0 || !UEds::Reserved_Index(static_cast<uint32_t>(index))) return std::nullopt;
                char hex[16];
                std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(index));
                return r.Fault(-1, "!! [" + ULanguage::Text(pageCaption) + "] Index 0x" + hex + Msg_SDO_Reserved_Index);
            }};
}

TRuleGridDesc Server_Grid(bool read)
{
    using namespace SDO_Server_Col;
    const TServerReasons& reasons = read ? Read_Reasons : Write_Reasons;
    TRuleGridDesc g;
    g.section = read ? "SDO_Read" : "SDO_Write";
    g.rows = 500;
    g.keyCol = Index;
    const int h = read ? 2516 : 2525;
    const int hint = read ? 2534 : 2542;
    g.numberHeader = h;
    g.pageCaption = read ? 2514 : 2515;
    const TColor object = RGB(224, 250, 254), address = RGB(252, 214, 244);
    g.columns = {
        Rule_Text(h + 1, hint, "Index", 65, object).Checked(Range::Index, reasons.index),
        Rule_Text(h + 2, hint + 1, "SubIndex", 61, object).Checked(Range::SubIndex, reasons.subIndex),
        Rule_Text(h + 3, hint + 2, "NByte", 55, object).Checked(SDO_Object_Size, reasons.nByte),
    };
    for (int k = 1; k <= Max_Positions; ++k) {
        const std::string attr = "Address_B" + std::to_string(k);
        g.columns.push_back(Rule_Text(h + 3 + k, hint + 2 + k, attr.c_str(), 80, address));
    }
    g.columns.push_back(Rule_Text(h + 8, hint + 7, "Mnemonic", 170, clWhite));
    g.checks = {
        Reserved_Index_Check(g.pageCaption),
        CANopen_Positions_Check(NByte, Address1, Max_Positions, reasons.firstPosition),
    };
    return g;
}

} // namespace

TRuleWindowDesc Set_SDO_Server_Access_Desc()
{
    TRuleWindowDesc d;
    d.root = "SDO_Server_CANopen";
    d.version = "1.000";
    d.clientWidth = 749;
    d.caption = 2500;
    d.description = 2501;
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 2502 + i;
        d.buttonHints[i] = 2508 + i;
    }
    d.rowPrefix = 2550;
    d.deleteQuestion = 2565;
    d.clickSelectsRow = true;
    d.grids.push_back(Server_Grid(true));
    d.grids.push_back(Server_Grid(false));
    return d;
}

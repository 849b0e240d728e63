// The CANopen SDO client window's tables: columns, file, texts and checks.
#include "rules/can_mqtt/USet_SDO_Client_Access.h"

#include "core/UWholeNumber.h"
#include "rules/can_mqtt/USet_PDO_Access.h"

namespace {

constexpr TColor Tint_Object = RGB(224, 250, 254);
constexpr TColor Tint_Time = RGB(168, 255, 168);
constexpr TColor Tint_Address = RGB(252, 214, 244);

// SDO_Object_Size allows at most 4 bytes, so four address columns hold every byte of an object.
constexpr int Max_Positions = 4;

namespace Range {
constexpr URuleFiles::TRange Device_ID{1, 127};
constexpr URuleFiles::TRange Index{0x1000, 0xFFFF};
constexpr URuleFiles::TRange SubIndex{0, 255};
constexpr URuleFiles::TRange Read_Poll_Time{1, 100000000};
// A write request may have a poll time of 0; a read request needs at least 1.
constexpr URuleFiles::TRange Write_Poll_Time{0, 100000000};
} // namespace Range

// Reasons of the checks of one grid (the positions' follow one another).
struct TSDOReasons {
    int deviceId, index, subIndex, nByte, pollTime, firstPosition;
};
// Read positions take 2466 to 2469, so the write reasons start at 2470; write positions take 2475
// to 2478, just before deleteQuestion 2479.
constexpr TSDOReasons Read_Reasons{2461, 2462, 2463, 2464, 2465, 2466};
constexpr TSDOReasons Write_Reasons{2470, 2471, 2472, 2473, 2474, 2475};

TRuleGridDesc SDO_Grid(bool read)
{
    using namespace SDO_Client_Col;
    const TSDOReasons& reasons = read ? Read_Reasons : Write_Reasons;
    TRuleGridDesc g;
    g.section = read ? "SDO_Read" : "SDO_Write";
    g.rows = 256;
    g.rowHeight = 21;
    g.keyCol = Device_ID;
    const int h = read ? 2416 : 2427;
    const int hint = read ? 2439 : 2449;
    g.numberHeader = h;
    g.pageCaption = read ? 2414 : 2415;
    g.columns = {
        Rule_Text(h + 1, hint, "Device_ID", 60, Tint_Object).Checked(Range::Device_ID, reasons.deviceId),
        Rule_Text(h + 2, hint + 1, "Index", 55, Tint_Object).Checked(Range::Index, reasons.index),
        Rule_Text(h + 3, hint + 2, "SubIndex", 60, Tint_Object).Checked(Range::SubIndex, reasons.subIndex),
        Rule_Text(h + 4, hint + 3, "NByte", 45, Tint_Object).Checked(SDO_Object_Size, reasons.nByte),
        Rule_Text(h + 5, hint + 4, "Poll_Time", 60, Tint_Time)
            .Checked(read ? Range::Read_Poll_Time : Range::Write_Poll_Time, reasons.pollTime),
    };
    // next tracks the real column. In the read grid, addresses land at 6 to 9 and Mnemonic at 10.
    // In the write grid, On_Change takes 6, addresses move to 7 to 10 and Mnemonic to 11, matching
    // SDO_Client_Col. Hints start at column 1, hence hint + next - 1.
    int next = 6;
    if (!read) g.columns.push_back(Rule_Check(h + next++, hint + 5, "On_Change", 68, Tint_Time, false, ""));
    for (int k = 1; k <= Max_Positions; ++k) {
        const std::string attr = "Address_B" + std::to_string(k);
        g.columns.push_back(Rule_Text(h + next, hint + next - 1, attr.c_str(), 70, Tint_Address));
        ++next;
    }
    g.columns.push_back(Rule_Text(h + next, hint + next - 1, "Mnemonic", read ? 163 : 95, clWhite));
    // NByte is the count: with NByte 2, only Address_B1 and B2 must lie in the data array, and a
    // bad B2 fails with reason firstPosition + 1.
    g.checks = {CANopen_Positions_Check(NByte, read ? Read_Address1 : Write_Address1, Max_Positions,
                                        reasons.firstPosition)};
    return g;
}

} // namespace

// Only the parsed values 1, 2 and 4 pass; 0, 3 and 8 all fail.
bool SDO_Object_Size(const std::string& cell)
{
    const int32_t n = UComon::Whole_Number(cell);
    return n == 1 || n == 2 || n == 4;
}

TRuleWindowDesc Set_SDO_Client_Access_Desc()
{
    TRuleWindowDesc d;
    d.root = "SDO_Client_CANopen";
    d.version = "1.000";
    d.clientWidth = 798;
    d.caption = 2400;
    d.description = 2401;
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 2402 + i;
        d.buttonHints[i] = 2408 + i;
    }
    d.rowPrefix = 2460;
    d.deleteQuestion = 2479;
    d.clickSelectsRow = true;
    // Read is grid 0 and write is grid 1.
    d.grids.push_back(SDO_Grid(true));
    d.grids.push_back(SDO_Grid(false));
    return d;
}

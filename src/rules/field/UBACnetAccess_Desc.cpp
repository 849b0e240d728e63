// The BACnet client rules' tables: the client type, columns, file, texts
// and checks, and the appending of imported EDE objects.
#include "rules/field/UBACnetAccess.h"

#include "core/UParsers.h"
#include "core/UWholeNumber.h"
#include "platform/Dialogs.h"
#include "rules/field/UBACnetAccess_Checks.h"

#include <algorithm>

using ULanguage::Text;

namespace {

// Cell colours, one for each column group; the same group has the same colour on both pages.
const TColor Tint_Enable = RGB(255, 216, 176), Tint_Object = RGB(224, 250, 254), Tint_Dest = RGB(213, 213, 255),
             Tint_Time = RGB(168, 255, 168), Tint_Err = RGB(255, 255, 168), Tint_Data = RGB(252, 214, 244);

// These lengths match what Check_Destination accepts: the numbers 1, 2 and 6, and "M1" to "M8".
const std::vector<std::string> Dest_Lengths = {"1", "2", "6", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"};

namespace Range {
constexpr URuleFiles::TRange Slave_ID{0, 254};
// The upper limit is 2^32 - 1, which needs a 64-bit literal.
constexpr URuleFiles::TRange Instance{0, 4294967295LL};
constexpr URuleFiles::TRange Read_NByte{0, 255};
constexpr URuleFiles::TRange Priority{0, 16};
constexpr URuleFiles::TRange Poll_Time{0, 100000000};
constexpr URuleFiles::TRange Max_Error{0, 65535};
} // namespace Range

// Reasons of the checks of one page. The data type's reasons and the
// priority's are the write page's alone.
struct TBACnetReasons {
    int deviceIP, deviceID, objectType, instance, property, dataType, dataTypeExpected, priority, nByte, pollTime,
        maxError;
};
// -1 marks the data type and priority reasons, which the read page does not check.
constexpr TBACnetReasons Read_Reasons{4738, 4739, 4740, 4741, 4742, -1, -1, -1, 4743, 4744, 4745};
constexpr TBACnetReasons Write_Reasons{4747, 4748, 4749, 4750, 4751, 4752, 4758, 4753, 4754, 4755, 4756};

// The device cell of a rule by the client type, at the device's place
// (the column is hidden and not checked for the other types).
TRuleRowCheck Device_Check(int device, const TBACnetClient& client, const TBACnetReasons& reasons)
{
    // The client is captured by reference and its type is read at check time, so the check follows
    // the type loaded at the latest showing. The client must outlive the grid description. Type 1
    // takes slave IDs from 0 to 254.
    return {device, [device, &client, ipText = reasons.deviceIP, idText = reasons.deviceID](TRuleRow& r)
                -> std::optional<TRuleFault> {
                if (client.App_BACnet_Type == 0) {
                    uint8_t b1, b2, b3, b4;
                    if (UComon::IP_To_Bytes(r.Cell(device), b1, b2, b3, b4)) return r.Fault(ipText);
                } else if (client.App_BACnet_Type == 1) {
                    if (!Range::Slave_ID.Holds(r.Number(device))) return r.Fault(idText);
                }
                return std::nullopt;
            }};
}

// The destination of a routed rule (En Dest ticked), at its place.
TRuleRowCheck Destination_Check(int enDest, int dNet, int dLen, int dAdd, bool inRead)
{
    return {enDest, [=](TRuleRow& r) -> std::optional<TRuleFault> {
                // Upper makes the tick test case-insensitive. An unrouted rule is never checked,
                // so its network, length and address may hold anything.
                if (r.Upper(enDest) != "Y") return std::nullopt;
                const int text = Check_Destination(r.Cell(dNet), r.Cell(dLen), r.Cell(dAdd), r.Row(), inRead);
                if (text == 0) return std::nullopt;
                // Check_Dest_Add has shown its fault itself.
                if (text < 0) {
                    // The fault is marked as shown so that no second message follows the one
                    // Check_Dest_Add displayed.
                    TRuleFault f = r.Fault(-1);
                    f.shown = true;
                    return f;
                }
                return r.Fault(text);
            }};
}

// An object type the page offers (read_write: 0 read, 1 write).
std::function<bool(const std::string&)> Object_Type_Test(int read_write)
{
    // The same test serves both pages; only read_write differs, so write page names are limited to
    // writable types and proprietary numbers.
    return [read_write](const std::string& cell) { return Check_Object_Type(cell, read_write) != -1; };
}

TRuleColumn Enable_Column(int header)
{
    TRuleColumn c = Rule_Check(header, -1, "Enable", 45, Tint_Enable, false, "Y");
    c.reset = "Y";
    return c;
}

TRuleColumn Combo_Edit(int header, const char* attr, std::vector<std::string> items, int width)
{
    // The object type and property combos are the only ones built with edComboEdit, and their
    // checks accept proprietary numbers that the lists do not contain.
    return Rule_Combo(header, -1, attr, std::move(items), width, Tint_Object, false, edComboEdit);
}

// Column 0 is the rule number column, so the order of g.columns must follow BACnet_Read_Col. The
// checks and Append_EDE_Rules address cells by those numbers.
TRuleGridDesc Read_Grid(TBACnetClient& client)
{
    using namespace BACnet_Read_Col;
    const TBACnetReasons& reasons = Read_Reasons;
    TRuleGridDesc g;
    g.section = "BACnet_Read";
    g.rows = BACnet_Master_Rules;
    g.numberHeader = 4708;
    g.numberWidth = 32;
    g.pageCaption = 4706;
    g.rowPrefix = 4737;
    g.keyCol = Device;
    // keyCol is Device, and keyColFn picks between Device and Object Type by the client type at
    // the moment it is called, because the device column is hidden for other client types.
    g.keyColFn = [&client] { return client.Device_Column() ? Device : Object_Type; };
    g.enable = TEnableTest::Exact;
    g.enterJump = false;
    g.columns = {
        Enable_Column(4790),
        Rule_Text(4709, -1, "IP_Address_Slave_ID", 90, Tint_Object),
        Combo_Edit(4711, "Object_Type",
                   {"Accumulator", "Multi-State Input", "Multi-State Output", "Multi-State Value", "Analog Input",
                    "Analog Output", "Analog Value", "Binary Input", "Binary Output", "Binary Value", "Integer Value",
                    "Large Analog Value", "Positive Integer Value", "Life Safety Point", "Life Safety Zone"},
                   125)
            .Checked(Object_Type_Test(0), reasons.objectType),
        Rule_Text(4712, -1, "Instance", 56, Tint_Object).Checked(Range::Instance, reasons.instance),
        Combo_Edit(4713, "Property",
                   {"Present Value (85)", "Object Identifier (75)", "Units (117)", "Scale (187)", "PreScale (185)",
                    "Polarity (84)", "Event State (36)", "Status Flags (111)", "Object Type (79)",
                    "Number of States (74)"},
                   115),
        Rule_Text(4714, -1, "NumByte", 45, Tint_Object).Checked(Range::Read_NByte, reasons.nByte),
        Rule_Check(4762, -1, "Enable_Destination", 50, Tint_Dest),
        Rule_Text(4763, -1, "Destination_Network", 45, Tint_Dest),
        Rule_Combo(4764, -1, "Destination_Length", Dest_Lengths, 45, Tint_Dest),
        Rule_Text(4765, -1, "Destination_Address", 60, Tint_Dest),
        Rule_Text(4715, -1, "PollTime", 58, Tint_Time).Checked(Range::Poll_Time, reasons.pollTime),
        Rule_Text(4716, -1, "MaxError", 50, Tint_Err).Checked(Range::Max_Error, reasons.maxError),
        Rule_Combo(4717, -1, "Position", Number_Items(1440), 56, Tint_Data),
        Rule_Combo(4718, -1, "StartBit", Number_Items(8), 56, Tint_Data),
        Rule_Check(4760, -1, "Swap", 38, Tint_Enable, true),
        Rule_Combo(4780, -1, "", {"None", "Float to Int", "(Float to Int) * 10", "(Float to Int) * 100"}, 115,
                   Tint_Enable, true),
        Rule_Text(4719, -1, "Mnemonic", 307, clWindow),
    };
    // These checks run in addition to each column's own Checked range. Each one is placed at the
    // column whose reason it reports.
    g.checks = {
        Device_Check(Device, client, reasons),
        // The property must be one of the object type's.
        {Property,
         [](TRuleRow& r) -> std::optional<TRuleFault> {
             // The object type is decoded again here; if it is invalid, the -1 it gives makes
             // every property except Present Value and proprietary numbers fail.
             if (Check_Property(r.Cell(Property), 0, Check_Object_Type(r.Cell(Object_Type), 0)) == -1)
                 return r.Fault(Read_Reasons.property);
             return std::nullopt;
         }},
        Destination_Check(En_Dest, D_Net, D_Len, D_Add, true),
    };
    return g;
}

// The layout must follow BACnet_Write_Col just as the read grid follows BACnet_Read_Col.
TRuleGridDesc Write_Grid(TBACnetClient& client)
{
    using namespace BACnet_Write_Col;
    const TBACnetReasons& reasons = Write_Reasons;
    TRuleGridDesc g;
    g.section = "BACnet_Write";
    g.rows = BACnet_Master_Rules;
    g.numberHeader = 4720;
    g.numberWidth = 32;
    g.pageCaption = 4707;
    g.rowPrefix = 4746;
    g.keyCol = Device;
    g.keyColFn = [&client] { return client.Device_Column() ? Device : Object_Type; };
    g.enable = TEnableTest::Exact;
    g.enterJump = false;
    g.showHints = false;
    // NByte and PollTime have no column range here; rules in g.checks test them instead.
    g.columns = {
        Enable_Column(4791),
        Rule_Text(4721, -1, "IP_Address_Slave_ID", 90, Tint_Object),
        Combo_Edit(4723, "Object_Type",
                   {"Multi-State Output", "Multi-State Value", "Analog Output", "Analog Value", "Binary Output",
                    "Binary Value", "Integer Value", "Large Analog Value", "Positive Integer Value"},
                   125)
            .Checked(Object_Type_Test(1), reasons.objectType),
        Rule_Combo(4724, -1, "Data_Type",
                   {"Null", "Boolean", "Unsigned Int", "Signed Int", "Real", "Double", "Octet String",
                    "Character String", "Bit String", "Enumerated", "Date", "Time", "Object ID"},
                   100, Tint_Object),
        Rule_Text(4725, -1, "Instance", 56, Tint_Object).Checked(Range::Instance, reasons.instance),
        Combo_Edit(4726, "Property", {"Present Value (85)"}, 100),
        Rule_Text(4727, -1, "Priority", 56, Tint_Object).Checked(Range::Priority, reasons.priority),
        Rule_Text(4728, -1, "NumByte", 45, Tint_Object),
        Rule_Check(4766, -1, "Enable_Destination", 50, Tint_Dest),
        Rule_Text(4767, -1, "Destination_Network", 45, Tint_Dest),
        Rule_Combo(4768, -1, "Destination_Length", Dest_Lengths, 45, Tint_Dest),
        Rule_Text(4769, -1, "Destination_Address", 60, Tint_Dest),
        Rule_Check(4729, -1, "OnChange", 55, Tint_Time),
        Rule_Check(4730, -1, "OnTimer", 45, Tint_Time),
        Rule_Text(4731, -1, "PollTime", 58, Tint_Time),
        Rule_Text(4732, -1, "MaxError", 50, Tint_Err).Checked(Range::Max_Error, reasons.maxError),
        Rule_Combo(4733, -1, "Position", Number_Items(1440), 56, Tint_Data),
        Rule_Combo(4734, -1, "StartBit", Number_Items(8), 56, Tint_Data),
        Rule_Check(4761, -1, "Swap", 38, Tint_Enable, true),
        Rule_Combo(4781, -1, "", {"None", "Int to Float", "(Int to Float) / 10", "(Int to Float) / 100"}, 115,
                   Tint_Enable, true),
        Rule_Text(4735, -1, "Mnemonic", 66, clWindow),
    };
    g.checks = {
        Device_Check(Device, client, reasons),
        // The property must be one of the object type's, and the data type
        // one the property takes.
        {Property,
         [](TRuleRow& r) -> std::optional<TRuleFault> {
             // The read_write argument is 1, so a read-only object type gives -1. That -1 then
             // fails every data type test, except Present Value checks with proprietary properties
             // that skip data types.
             const int obj = Check_Object_Type(r.Cell(Object_Type), 1);
             const int property = Check_Property(r.Cell(Property), 1, obj);
             if (property == -1) return r.Fault(Write_Reasons.property);
             if (Check_Data_Type(r.Cell(Data_Type), obj, property) == -1) {
                 const std::string expected = Aspected_Data_Type_Value(obj, property);
                 // For example, Analog Output with data type "Double" reports dataTypeExpected
                 // with "Real".
                 return expected.empty() ? r.Fault(Write_Reasons.dataType)
                                         : r.Fault(Write_Reasons.dataTypeExpected, expected);
             }
             return std::nullopt;
         }},
        // The bytes the data type allows.
        {NByte,
         [](TRuleRow& r) -> std::optional<TRuleFault> {
             // For example, data type "Double" gives most 8, so NByte 9 faults and the message
             // shows "8".
             const int most = Check_Num_Byte_Max(r.Cell(Data_Type));
             if (!In_Range(r.Number(NByte), 0, most)) return r.Fault(Write_Reasons.nByte, std::to_string(most));
             return std::nullopt;
         }},
        Destination_Check(En_Dest, D_Net, D_Len, D_Add, false),
        // The period of a rule written on its timer.
        {Poll_Time,
         [](TRuleRow& r) -> std::optional<TRuleFault> {
             // Poll time is only range-checked when "On Timer" is ticked; without the tick, any
             // text passes.
             if (UpperCase(r.Cell(Timer)) == "Y" && !Range::Poll_Time.Holds(r.Number(Poll_Time)))
                 return r.Fault(Write_Reasons.pollTime);
             return std::nullopt;
         }},
    };
    return g;
}

// The first row whose key cell is empty (after the last row when none is)
// and the end of the data the keyed rows take.
struct TAppendStart {
    int row;
    int64_t position;
};

// Scans from the last row up to row 1, so s.row ends at the first row with an empty key cell.
// position becomes the largest Position + NByte over keyed rows; rows where either value reads
// negative are skipped. For example, keyed rows at (0, 4) and (10, 2) give position 12.
TAppendStart Append_Start(TExColumnGrid& g, int keyCol, int positionCol, int nByteCol)
{
    TAppendStart s{g.RowCount(), 0};
    for (int r = g.RowCount() - 1; r >= 1; --r) {
        if (Trim(g.GetCellEx(keyCol, r)).empty()) {
            s.row = r;
            continue;
        }
        const int32_t position = UComon::Whole_Number(g.GetCellEx(positionCol, r));
        const int32_t bytes = UComon::Whole_Number(g.GetCellEx(nByteCol, r));
        if (position >= 0 && bytes >= 0) s.position = std::max<int64_t>(s.position, int64_t(position) + bytes);
    }
    return s;
}

} // namespace

bool Read_BACnet_Master_Type(const std::string& parGenFile, int32_t& type)
{
    // The type is set to 0 first, so every false return leaves 0.
    type = 0;
    TXmlDocument doc;
    if (parGenFile.empty() || doc.LoadFromFile(parGenFile) != TXmlLoad::Read) return false;
    const pugi::xml_node key = ChildElement(doc.Root(), "BACnet_Master_Type");
    if (!key) return false;
    // A key whose text is not a number still counts as found; the type is 0 and the result is
    // true.
    if (!UComon::Try_Whole_Number(ElementText(key), type)) type = 0;
    return true;
}

TRuleWindowDesc BACnetAccess_Desc(TBACnetClient& client, std::function<std::string()> parGenFile, int clientWidth)
{
    TRuleWindowDesc d;
    d.root = "BACnet_Master_Access";
    d.version = "1.009";
    d.clientWidth = clientWidth;
    d.caption = 4700;
    d.description = 4701;
    // Texts 4702 to 4705 are the captions of the four buttons.
    for (int i = 0; i < 4; ++i) d.buttonCaptions[i] = 4702 + i;
    d.copyPasteButtons = false;
    d.deleteQuestion = 4736;
    d.insertEnable = true;
    d.grids = {Read_Grid(client), Write_Grid(client)};
    // Every showing reads the client type; the device column follows it.
    d.beforeLoad = [&client, parGenFile](TRuleFrame& frame) {
        // An empty or missing file getter gives an empty name, so the read fails and text 4757 is
        // shown. The type is then 0, which means IP address.
        if (!Read_BACnet_Master_Type(parGenFile ? parGenFile() : std::string(), client.App_BACnet_Type))
            MessageDlg(Text(4757), TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        // Indexed by page and then by client type; only types 0 and 1 reach it because of the
        // Device_Column guard.
        const int headers[2][2] = {{4709, 4710}, {4721, 4722}};
        const int device[2] = {BACnet_Read_Col::Device, BACnet_Write_Col::Device};
        for (int g = 0; g < 2; ++g) {
            TExColumnGrid& grid = frame.Grid(g);
            if (client.Device_Column()) {
                grid.Columns().Items(device[g])->SetHeader(Text(headers[g][client.App_BACnet_Type]));
            } else if (!grid.IsHiddenColumn(device[g])) {
                grid.HideColumn(device[g]);
            }
        }
    };
    return d;
}

std::pair<int, int> Append_EDE_Rules(TExColumnGrid& read, TExColumnGrid& write, const TBACnetClient& client,
                                     const std::vector<TBACnet_Var>& objects, const std::string& device)
{
    // The key column must match the one Append_Start uses, so that rows already holding rules are
    // found the same way as in the grids.
    const bool byDevice = client.Device_Column();
    TAppendStart r = Append_Start(read, byDevice ? BACnet_Read_Col::Device : BACnet_Read_Col::Object_Type,
                                  BACnet_Read_Col::Position, BACnet_Read_Col::NByte);
    TAppendStart w = Append_Start(write, byDevice ? BACnet_Write_Col::Device : BACnet_Write_Col::Object_Type,
                                  BACnet_Write_Col::Position, BACnet_Write_Col::NByte);
    int skippedRead = 0, skippedWrite = 0;
    for (const TBACnet_Var& v : objects) {
        if (!v.import) continue;
        // The read and write rules of one object take the same byte count, but each page advances
        // its own position.
        const int bytes = Get_NumByte_EDE(v.object_type);
        const std::string mnemonic = v.object_name + " - " + v.description;
        if (v.read) {
            // The row limit is checked per rule, so a full page only counts the rules it skips
            // while the other page keeps appending.
            if (r.row >= read.RowCount()) {
                ++skippedRead;
            } else {
                using namespace BACnet_Read_Col;
                const std::pair<int, std::string> cells[] = {
                    {Enable, "Y"}, {Device, device}, {Object_Type, Get_ObjType_EDE(v.object_type)},
                    {Instance, std::to_string(v.object_instance)}, {Property, "Present Value (85)"},
                    {NByte, std::to_string(bytes)}, {En_Dest, "N"}, {D_Net, ""}, {D_Len, ""}, {D_Add, ""},
                    {Poll_Time, "1000"}, {Max_Err, "0"}, {Position, std::to_string(r.position)}, {Start_Bit, "0"},
                    {Swap, "N"}, {Convertion, ""}, {Mnemonic, mnemonic}};
                for (const auto& [col, text] : cells) read.SetCellEx(col, r.row, text);
                ++r.row;
                // For example, a start at position 12 with 4-byte objects places them at 12, 16
                // and 20.
                r.position += bytes;
            }
        }
        if (v.write) {
            if (w.row >= write.RowCount()) {
                ++skippedWrite;
            } else {
                using namespace BACnet_Write_Col;
                const std::pair<int, std::string> cells[] = {
                    {Enable, "Y"}, {Device, device}, {Object_Type, Get_ObjType_EDE(v.object_type)},
                    {Data_Type, Get_DataType_EDE(v.object_type)}, {Instance, std::to_string(v.object_instance)},
                    {Property, "Present Value (85)"}, {Priority, "0"}, {NByte, std::to_string(bytes)},
                    {En_Dest, "N"}, {D_Net, ""}, {D_Len, ""}, {D_Add, ""}, {Change, "N"}, {Timer, "N"},
                    {Poll_Time, "1000"}, {Max_Err, "0"}, {Position, std::to_string(w.position)}, {Start_Bit, "0"},
                    {Swap, "N"}, {Convertion, ""}, {Mnemonic, mnemonic}};
                for (const auto& [col, text] : cells) write.SetCellEx(col, w.row, text);
                ++w.row;
                w.position += bytes;
            }
        }
    }
    return {skippedRead, skippedWrite};
}

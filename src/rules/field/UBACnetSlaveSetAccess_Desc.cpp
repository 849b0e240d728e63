// The BACnet server objects' tables: the long-name mode, columns, file,
// texts and checks.
#include "rules/field/UBACnetSlaveSetAccess.h"

#include "core/UWholeNumber.h"

#include <algorithm>

namespace {

using namespace BACnet_Slave_Col;

// A length range of a data type and the text of its fault.
struct TLengthRule {
    // One length rule: a row of this data type, compared exactly as the Data_Type cell holds it,
    // must have a Length that In_Range accepts for lo and hi, or it takes the fault with text
    // number text.
    const char* type;
    int lo, hi, text;
};

// The texts and length rules of one page.
struct TPageChecks {
    // unit, position, bit and span are the text numbers of the faults for Eng. Unit, Position, a
    // missing Bit and bytes past the data array; twoState lists the types that take a Bit instead
    // of a Length.
    int unit, position, bit, span;
    std::vector<std::string> twoState;
    std::vector<TLengthRule> lengths;
};

// Both tables are function statics built on the first call, so the reference that Page's row check
// captures stays valid for as long as the program runs.
const TPageChecks& Page_Checks(bool read)
{
    // Read types with no length rule here, such as "Integer Value", "Octet String" and
    // "CharacterString Value", still get the span check but accept any Length.
    static const TPageChecks readPage = {4333,
                                         4334,
                                         4345,
                                         4346,
                                         {"Binary Input", "Binary Value"},
                                         {{"Analog Input", 1, 4, 4335},
                                          {"Positive Integer Value", 1, 4, 4336},
                                          {"Large Analog Value", 1, 8, 4337},
                                          {"Analog Value", 1, 4, 4338},
                                          {"Multi State Input", 1, 4, 4339},
                                          {"Multi State Value", 1, 4, 4340},
                                          {"Life Safety Point", 1, 2, 4341},
                                          {"Life Safety Zone", 1, 2, 4342},
                                          {"Access Door", 1, 1, 4343},
                                          {"Accumulator", 1, 4, 4344}}};
    // Unlike the read page, "Integer Value" has a length range here; "Octet String" and
    // "CharacterString Value" again have none.
    static const TPageChecks writePage = {4347,
                                           4348,
                                           4357,
                                           4358,
                                           {"Binary Out", "Binary Value"},
                                           {{"Analog Out", 1, 4, 4349},
                                            {"Analog Value", 1, 4, 4350},
                                            {"Positive Integer Value", 1, 4, 4351},
                                            {"Large Analog Value", 1, 8, 4352},
                                            {"Integer Value", 1, 4, 4353},
                                            {"Multi State Output", 1, 4, 4354},
                                            {"Multi State Value", 1, 4, 4355},
                                            {"Access Door", 1, 1, 4356}}};
    return read ? readPage : writePage;
}

// Eng. Unit must be a number from 0 to 65535, and Position an index into the data array.
constexpr URuleFiles::TRange Unit_Range{0, 65535};
constexpr URuleFiles::TRange Position_Range{0, BACnet_Slave_Num_Byte - 1};

// What the data type as it stands asks of the row, at the bit's place: a
// bit for a two-state object, a length its type allows, and the bytes
// within the data array.
std::optional<TRuleFault> Check_Bit_And_Length(TRuleRow& r, const TPageChecks& page)
{
    // The type is compared case for case, so a differently cased saved type matches neither the
    // two-state list nor any length rule.
    const int64_t position = r.Number(Position);
    const std::string type = r.Cell(Data_Type);
    int64_t last = position;
    // A two-state type needs only a Bit; its last byte is Position itself.
    if (std::find(page.twoState.begin(), page.twoState.end(), type) != page.twoState.end()) {
        if (r.Empty(Bit)) return r.Fault(page.bit);
    } else {
        // A Length that is no whole number counts as 0: every listed type then fails its rule,
        // since each lo is 1, while an unlisted type gets last = Position - 1 and passes the span
        // check.
        const int64_t length = UComon::Whole_Number_Def(r.Cell(Length), 0);
        for (const TLengthRule& rule : page.lengths)
            if (type == rule.type && !In_Range(length, rule.lo, rule.hi)) return r.Fault(rule.text);
        // Example: Position 10 and Length 8 give last byte 17; the row fails the span check only
        // if 17 is not below BACnet_Slave_Num_Byte.
        last = position + length - 1;
    }
    if (last >= BACnet_Slave_Num_Byte) return r.Fault(page.span);
    return std::nullopt;
}

// Builds one page's grid; the column headers take text numbers numberHeader + 1 to numberHeader +
// 7 in column order.
TRuleGridDesc Page(bool read, int numberHeader, int pageCaption, const std::vector<std::string>& types,
                   std::function<int()> rowsAtShow)
{
    const TColor type = RGB(224, 250, 254), data = RGB(252, 214, 244), swap = RGB(255, 255, 168);
    const int h = numberHeader;
    const TPageChecks& page = Page_Checks(read);
    TRuleGridDesc g;
    g.section = read ? "BACnet_in_Read" : "BACnet_in_Write";
    // rows is the normal-mode count; rowsAtShow can lower it at each showing.
    g.rows = BACnet_Slave_Max_Objects;
    g.rowsAtShow = std::move(rowsAtShow);
    g.numberHeader = h;
    g.pageCaption = pageCaption;
    g.keyCol = Data_Type;
    g.showHints = false;
    // The order must match BACnet_Slave_Col, from Data_Type at 1 to Mnemonic at 7; Position is
    // checked against Position_Range both as a value and as a limit.
    g.columns = {
        Rule_Combo(h + 1, -1, "Data_Type", types, 150, type),
        Rule_Text(h + 2, -1, "Eng_Unit", 100, type).Checked(Unit_Range, page.unit),
        Rule_Combo(h + 3, -1, "Position", Number_Items(BACnet_Slave_Num_Byte), 64, data)
            .Checked_With_Limit(Position_Range, page.position),
        Rule_Combo(h + 4, -1, "Bit", Number_Items(8), 64, data),
        Rule_Text(h + 5, -1, "Length", 64, data),
        Rule_Check(h + 6, -1, "Swap", 40, swap, true),
        Rule_Text(h + 7, -1, "Mnemonic", 250, clWindow),
    };
    // The single row check is keyed on the Bit column, so its fault points at Bit even when the
    // Length or the span is at fault.
    g.checks = {{Bit, [&page](TRuleRow& r) { return Check_Bit_And_Length(r, page); }}};
    return g;
}

} // namespace

// The file is read again on every call, so a change to it shows at the next call.
bool BACnet_Long_Names(const std::string& parGenFile)
{
    TXmlDocument doc;
    if (parGenFile.empty() || doc.LoadFromFile(parGenFile) != TXmlLoad::Read) return false;
    const pugi::xml_node key = ChildElement(doc.Root(), "BACnet_Desc_Chars_Limit");
    return key && ElementText(key) == "1";
}

// This order is the order of the read page's Data_Type combo items.
const std::vector<std::string>& BACnet_Read_Types()
{
    static const std::vector<std::string> types = {
        "Analog Input",      "Analog Value",      "Binary Input",      "Binary Value",
        "Positive Integer Value", "Large Analog Value", "Integer Value", "Multi State Input",
        "Multi State Value", "Life Safety Point", "Life Safety Zone",  "Access Door",
        "Accumulator",       "Octet String",      "CharacterString Value"};
    return types;
}

const std::vector<std::string>& BACnet_Write_Types()
{
    static const std::vector<std::string> types = {
        "Analog Out",    "Analog Value",       "Binary Out",    "Binary Value",
        "Positive Integer Value", "Large Analog Value", "Integer Value", "Multi State Output",
        "Multi State Value", "Access Door",    "Octet String",  "CharacterString Value"};
    return types;
}

// Unlike the row checks, case is ignored here: "analog out" gives "4", "Large Analog Value" "8",
// "Binary Out" "1", and a read-only type such as "Analog Input" gives empty.
std::string BACnet_Write_Default_Length(const std::string& dataType)
{
    const std::string t = UpperCase(dataType);
    for (const char* four : {"ANALOG OUT", "ANALOG VALUE", "POSITIVE INTEGER VALUE", "INTEGER VALUE",
                             "MULTI STATE OUTPUT", "MULTI STATE VALUE"})
        if (t == four) return "4";
    if (t == "LARGE ANALOG VALUE") return "8";
    for (const char* one : {"BINARY OUT", "BINARY VALUE", "ACCESS DOOR", "OCTET STRING", "CHARACTERSTRING VALUE"})
        if (t == one) return "1";
    return {};
}

// parGenFile is called at each showing, so a changed parameter file takes effect the next time the
// window opens.
TRuleWindowDesc BACnetSlaveSetAccess_Desc(std::function<std::string()> parGenFile)
{
    TRuleWindowDesc d;
    d.root = "BACnet_to_Modbus";
    d.version = "1.008";
    d.clientWidth = 764;
    d.caption = 4300;
    d.description = 4301;
    // The six buttons take consecutive caption numbers from 4302 and hint numbers from 4310.
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 4302 + i;
        d.buttonHints[i] = 4310 + i;
    }
    d.rowPrefix = 4332;
    d.deleteQuestion = 4360;
    d.clickSelectsRow = true;

    // Both pages take the rows of the mode the parameter file gives at the
    // showing.
    auto rows = [parGenFile] {
        // The function is captured by value; an empty one means normal mode.
        return BACnet_Long_Names(parGenFile ? parGenFile() : std::string()) ? BACnet_Slave_Max_Objects_Long
                                                                            : BACnet_Slave_Max_Objects;
    };
    d.grids = {Page(true, 4316, 4308, BACnet_Read_Types(), rows),
               Page(false, 4324, 4309, BACnet_Write_Types(), rows)};
    // The objects of both pages together stay within the mode's limit,
    // which is the rows of a page.
    d.finalCheck = [](TRuleFrame& frame) -> std::optional<TRuleFault> {
        // The limit is page 0's row count from the last showing, so it follows the mode and covers
        // both pages together. Example: in long-name mode, 600 read and 500 write objects make
        // 1100, above 1000, and the save faults.
        const int limit = frame.Rows(0);
        if (frame.Saved_Rows(0) + frame.Saved_Rows(1) > limit)
            return TRuleFault{0, 4359, std::to_string(limit), false, {}};
        return std::nullopt;
    };
    return d;
}

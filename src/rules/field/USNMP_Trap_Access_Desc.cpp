// The SNMP agent objects' tables: columns, file, texts and checks.
#include "rules/field/USNMP_Trap_Access.h"

#include "core/UParsers.h"
#include "rules/field/USNMP_MIB.h"

namespace {

// Tests plain ASCII ranges only, so '_', '-', a space or any byte above 127 fails; "my_comm" is
// refused under both check types.
bool Letter_Or_Digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What the two pages check alike: each page's columns and reasons.
struct TObjectPage {
    // Real column numbers of the page, so Object_Checks builds the same checks for both grids: the
    // read page's Bit is column 9, the write page's column 5.
    int type, bit, numBits, description;
    // Fault texts handed to Checked or r.Fault, one per reason; Read_Page and Write_Page fill them
    // in declaration order.
    int communityText, typeText, positionText, bitText, stringBitText, intBitsText, stringBytesText,
        descriptionText, conversionText;
    const char* fixedName;
};

const TObjectPage Read_Page = {SNMP_Read_Col::Type, SNMP_Read_Col::Bit, SNMP_Read_Col::NumBits,
                               SNMP_Read_Col::Description, 3976, 3961, 3963, 3964, 3965, 3966, 3967, 3977, 3985,
                               Msg_Desc_Fixed_Name_Read};
const TObjectPage Write_Page = {SNMP_Write_Col::Type, SNMP_Write_Col::Bit, SNMP_Write_Col::NumBits,
                                SNMP_Write_Col::Description, 3978, 3969, 3970, 3971, 3972, 3973, 3974, 3979, 3986,
                                Msg_Desc_Fixed_Name_Write};

// The reasons of the read page's own checks: the period of an object sent
// on its timer, and the manager's address.
constexpr int Reason_Read_Time = 3962, Reason_Read_IP_Address = 3968;
// Read through TRuleRow::Number, a 32-bit reading; the upper bound fits in 32 bits.
constexpr URuleFiles::TRange Read_Time_Range{1, 1000000000};
// The bits of an integer, the bytes of a string.
constexpr URuleFiles::TRange Int_Bits_Range{1, 64};
constexpr URuleFiles::TRange String_Bytes_Range{1, 16};

// Both invert Check_Error_CommName_Desc, so an empty cell passes; a blank community or description
// is not refused by these tests.
bool Valid_Community(const std::string& cell) { return !Check_Error_CommName_Desc(cell, 0); }
bool Valid_Description(const std::string& cell) { return !Check_Error_CommName_Desc(cell, 1); }

bool Valid_Address(const std::string& cell)
{
    std::string a, b, c, d;
    return UComon::Split_IP_Address(cell, a, b, c, d);
}

// Compares the untrimmed cell case-insensitively: "int" and "Int" are integers, and every other
// text, " Int" included, counts as a string. A blank Type never gets this far, since Check_Row
// reaches Type's Cell_Not_Blank before the Bit and NumBits columns to its right.
bool Is_Int(TRuleRow& r, const TObjectPage& p) { return UpperCase(r.Cell(p.type)) == "INT"; }

// The row checks both pages make, after the own checks of their columns:
// a string starts at bit 0, the size in bits of an integer or in bytes of
// a string, and a description the MIB file does not define itself.
std::vector<TRuleRowCheck> Object_Checks(const TObjectPage& p)
{
    // The lambdas keep a reference to the page, so the page must outlive the checks; Read_Page and
    // Write_Page are namespace-scope constants.
    return {
        {p.bit,
         [&p](TRuleRow& r) -> std::optional<TRuleFault> {
             // Runs after Bit's own Cell_Not_Blank check, so a blank Bit reports the plain bit
             // text. The trim lets " 0" pass; a String with Bit 3 fails here.
             if (!Is_Int(r, p) && r.Trimmed(p.bit) != "0") return r.Fault(p.stringBitText);
             return std::nullopt;
         },
         After_Own_Check},
        {p.numBits,
         [&p](TRuleRow& r) -> std::optional<TRuleFault> {
             // NumBits has no own check, so its range depends on Type: Int with 64 passes and 65
             // fails with the integer text; String with 16 passes and 17 fails with the byte text.
             const bool isInt = Is_Int(r, p);
             if (isInt && !Int_Bits_Range.Holds(r.Number(p.numBits))) return r.Fault(p.intBitsText);
             if (!isInt && !String_Bytes_Range.Holds(r.Number(p.numBits))) return r.Fault(p.stringBytesText);
             return std::nullopt;
         }},
        // The MIB file would define the name twice, which MIB readers refuse.
        {p.description,
         [&p](TRuleRow& r) -> std::optional<TRuleFault> {
             // Runs after Valid_Description, so the name has already passed the character test.
             // Text id -1 yields no text in TRuleFrame::Message, so the message is the page label,
             // the quoted description and the closing sentence.
             const std::string description = r.Cell(p.description);
             if (USNMP_MIB::MIB_Fixed_Name(description))
                 return r.Fault(-1, p.fixedName + description + Msg_Desc_Fixed_Name_End);
             return std::nullopt;
         },
         After_Own_Check},
    };
}

} // namespace

// Answers true at the first refused character. "Public1" passes type 0 but fails type 1 at 'P';
// "public1" passes both.
bool Check_Error_CommName_Desc(const std::string& str, int Check_Type)
{
    for (size_t i = 0; i < str.size(); ++i) {
        const char c = str[i];
        // The lowercase-first rule applies only at position 0 of type 1; any Check_Type other than
        // 1 uses the letter-or-digit test throughout.
        const bool ok = Check_Type == 1 && i == 0 ? (c >= 'a' && c <= 'z') : Letter_Or_Digit(c);
        if (!ok) return true;
    }
    return false;
}

TRuleWindowDesc SNMP_Trap_Access_Desc()
{
    TRuleWindowDesc d;
    d.root = "SNMP_Trap";
    d.version = "1.001";
    d.clientWidth = 1256;
    d.caption = 3900;
    d.description = 3901;
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 3902 + i;
        d.buttonHints[i] = 3910 + i;
    }
    d.rowPrefix = 3960;
    d.deleteQuestion = 3975;
    d.insertEnable = true;
    d.keepPage = true;

    const TColor enableColor = RGB(255, 216, 176), key = RGB(224, 250, 254), data = RGB(252, 214, 244),
                 flags = RGB(255, 255, 213);
    // Missing "Y" enables a loaded row that lacks the Enable attribute; reset "Y" enables every
    // row Reset clears.
    TRuleColumn enable = Rule_Check(0, 0, "Enable", 50, enableColor, false, "Y");
    enable.reset = "Y";
    // An editable combo: the entries are suggestions and any text up to maxLength may be typed;
    // for edComboEdit columns Setup also raises the grid's MaxComboLength to it.
    TRuleColumn community = Rule_Combo(0, 0, "Community_Name", {"Korvan", "Dimsoly"}, 130, key, false, edComboEdit);
    community.maxLength = SNMP_Name_Length;
    TRuleColumn description = Rule_Text(0, 0, "Description", 130, key);
    description.maxLength = SNMP_Name_Length;
    TRuleColumn conversion = Rule_Combo(0, 0, "Conversion",
                                        {"None", "Float", "Float * 10", "Float * 100", "Float / 10", "Float / 100"},
                                        100, data);
    // A file row without the Conversion attribute loads as "None", so it passes the column's
    // Cell_Not_Blank check.
    conversion.missing = "None";
    const TRuleColumn type = Rule_Combo(0, 0, "Type", {"Int", "String"}, 60, data);
    const TRuleColumn position = Rule_Combo(0, 0, "Position", Number_Items(SNMP_Max_Num_Byte), 60, data);
    const TRuleColumn bit = Rule_Combo(0, 0, "Bit", Number_Items(8), 60, data);
    const TRuleColumn numBits = Rule_Text(0, 0, "NumBits", 95, data);
    // Headers and hints, in column order.
    const auto texted = [](TRuleColumn c, int header, int hint) {
        c.header = header;
        c.hint = hint;
        return c;
    };

    const TObjectPage& rp = Read_Page;
    TRuleGridDesc read;
    read.section = USNMP_MIB::Read_Section;
    read.rows = 256;
    read.numberHeader = 3916;
    read.pageCaption = 3908;
    // The community is the key Validate uses to find where the listed rows end.
    read.keyCol = SNMP_Read_Col::Community;
    // Upper: the upper-cased but untrimmed cell must equal "Y", so "y" counts and " Y" does not.
    read.enable = TEnableTest::Upper;
    read.numberEnabled = true;
    // Order must follow SNMP_Read_Col: description column i is grid column i + 1.
    read.columns = {
        texted(enable, 3917, 3939),
        texted(community, 3918, 3940).Checked(Valid_Community, rp.communityText),
        texted(type, 3919, 3941).Checked(Cell_Not_Blank, rp.typeText),
        Rule_Check(3920, 3942, "On_Change", 75, flags),
        Rule_Check(3921, 3943, "On_Command", 50, flags),
        Rule_Check(3922, 3944, "On_Timer", 60, flags),
        Rule_Text(3923, 3945, "Time", 65, flags),
        texted(position, 3924, 3946).Checked(Cell_Not_Blank, rp.positionText),
        texted(bit, 3925, 3947).Checked(Cell_Not_Blank, rp.bitText),
        texted(numBits, 3926, 3948),
        texted(description, 3927, 3949).Checked(Valid_Description, rp.descriptionText),
        Rule_Text(3928, 3950, "IP_Address", 120, key).Checked(Valid_Address, Reason_Read_IP_Address),
        texted(conversion, 3981, 3983).Checked(Cell_Not_Blank, rp.conversionText),
        Rule_Text(3929, 3951, "Mnemonic", 130, clWindow),
    };
    read.checks = Object_Checks(rp);
    // The period of an object sent on its timer.
    read.checks.insert(read.checks.begin(),
                       {SNMP_Read_Col::Time, [](TRuleRow& r) -> std::optional<TRuleFault> {
                            using namespace SNMP_Read_Col;
                            // Only with On_Timer "Y" (case-insensitive, untrimmed): On_Timer Y
                            // with Time 0 faults, On_Timer N with Time 0 passes.
                            if (UpperCase(r.Cell(On_Timer)) == "Y" && !Read_Time_Range.Holds(r.Number(Time)))
                                return r.Fault(Reason_Read_Time);
                            return std::nullopt;
                        }});

    const TObjectPage& wp = Write_Page;
    // Copies the read grid, keeping 256 rows, keyCol, the Upper test and numberEnabled; the key
    // stays right since Community is column 2 on both pages.
    TRuleGridDesc write = read;
    write.section = USNMP_MIB::Write_Section;
    write.numberHeader = 3930;
    write.pageCaption = 3909;
    write.columns = {
        texted(enable, 3931, 3952),
        texted(community, 3932, 3953).Checked(Valid_Community, wp.communityText),
        texted(type, 3933, 3954).Checked(Cell_Not_Blank, wp.typeText),
        texted(position, 3934, 3955).Checked(Cell_Not_Blank, wp.positionText),
        texted(bit, 3935, 3956).Checked(Cell_Not_Blank, wp.bitText),
        texted(numBits, 3936, 3957),
        texted(description, 3937, 3958).Checked(Valid_Description, wp.descriptionText),
        texted(conversion, 3982, 3984).Checked(Cell_Not_Blank, wp.conversionText),
        Rule_Text(3938, 3959, "Mnemonic", 500, clWindow),
    };
    // Replaces the copied checks, including the Time check, whose column 7 is Description on the
    // write page.
    write.checks = Object_Checks(wp);
    d.grids = {read, write};
    // No two enabled objects may share a description (the MIB's names),
    // read and write pages together.
    TRuleUnique descriptions;
    // One list per grid, in d.grids order: read description 11 and write description 7 are
    // compared across both grids, among the rows Validate checked.
    descriptions.cols = {{SNMP_Read_Col::Description}, {SNMP_Write_Col::Description}};
    descriptions.text = 3980;
    d.unique = descriptions;
    return d;
}

// The SNMP manager rules' table: columns, file, texts and checks.
#include "rules/field/USNMPManagerAccess.h"

#include "core/UParsers.h"
#include "rules/field/USNMP_Trap_Access.h"

namespace {

// The SNMPv3 user and passwords: the texts of Check_SNMP_User_Pwd's answers
// 1, 2 and 3, in that order.
std::optional<TRuleFault> Check_V3_Text(TRuleRow& r, int col, bool user, int firstText)
{
    // Check_SNMP_User_Pwd answers 0 for a good text. Any other answer n picks text firstText + n -
    // 1, so answer 2 for the user gives 4075.
    const int answer = UComon::Check_SNMP_User_Pwd(r.Cell(col), user);
    if (answer == 0) return std::nullopt;
    return r.Fault(firstText + answer - 1);
}

namespace Range {
// Time applies only to rules with On_Timer set.
constexpr URuleFiles::TRange Time{1, 100000000};
constexpr URuleFiles::TRange Num_Bytes{0, 1024};
} // namespace Range

// Reasons of the checks. The identifier's follow the address's, one per
// answer of Check_OID; the user's and the passwords' are the first of
// three (see Check_V3_Text).
namespace Reason {
constexpr int IP_Address = 4038, Time = 4045, Num_Bytes = 4046, Conversion = 4056, User = 4074, Auth_Pass = 4077,
              Priv_Pass = 4080, Security_Level = 4083, Auth_Mode = 4084, Priv_Mode = 4085;
} // namespace Reason

// Only whether Split_IP_Address succeeds counts; the four parts it fills are discarded.
bool Valid_Address(const std::string& cell)
{
    std::string a, b, c, d;
    return UComon::Split_IP_Address(cell, a, b, c, d);
}

// Answer n of Check_OID gives text 4038 + n, so answer 1 gives 4039, right after the address's own
// text.
std::optional<TRuleFault> Check_OID(TRuleRow& r)
{
    // An empty identifier is no identifier: Check_OID answers it as a bad
    // character (4040).
    if (const int oid = UComon::Check_OID(r.Cell(SNMP_Manager_Col::OID)); oid != 0)
        return r.Fault(Reason::IP_Address + oid);
    return std::nullopt;
}

std::optional<TRuleFault> Check_Time(TRuleRow& r)
{
    using namespace SNMP_Manager_Col;
    // Time is checked only when On_Timer holds "Y" after trimming, so a rule with the timer off
    // may keep any text in Time.
    if (r.Trimmed(On_Timer) == "Y" && !Range::Time.Holds(r.Number(Time))) return r.Fault(Reason::Time);
    return std::nullopt;
}

// The SNMPv3 settings, checked for version 3 alone.
std::optional<TRuleFault> Check_V3(TRuleRow& r)
{
    using namespace SNMP_Manager_Col;
    // For versions 1 and 2, the SNMPv3 columns are not checked at all.
    if (r.Number(Version) != 3) return std::nullopt;
    // The checks run in column order and stop at the first fault, so a bad user hides any fault in
    // the passwords, the level or the modes.
    if (auto f = Check_V3_Text(r, User, true, Reason::User)) return f;
    if (auto f = Check_V3_Text(r, Auth_Pass, false, Reason::Auth_Pass)) return f;
    if (auto f = Check_V3_Text(r, Priv_Pass, false, Reason::Priv_Pass)) return f;
    // A negative level is a fault. Bit 1 of the level makes Auth_Mode required and bit 2 makes
    // Priv_Mode required, so a level of 3 needs both.
    const int level = UComon::Get_SNMP_Sec_Level(r.Cell(Security_Level));
    if (level < 0) return r.Fault(Reason::Security_Level);
    if ((level & 1) != 0 && r.Empty(Auth_Mode)) return r.Fault(Reason::Auth_Mode);
    if ((level & 2) != 0 && r.Empty(Priv_Mode)) return r.Fault(Reason::Priv_Mode);
    return std::nullopt;
}

} // namespace

// Describes the single-grid window: file root and version 1.003, texts, 512 rows keyed by IP
// address, column tints, row checks and the rule that no request may repeat.
TRuleWindowDesc SNMPManagerAccess_Desc()
{
    TRuleWindowDesc d;
    d.root = "SNMP_Manager_Access";
    d.version = "1.003";
    d.clientWidth = 1230;
    d.caption = 4000;
    d.description = 4001;
    // The six button captions take texts 4002 to 4007, and their hints take 4048 to 4053.
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 4002 + i;
        d.buttonHints[i] = 4048 + i;
    }
    d.rowPrefix = 4037;
    d.deleteQuestion = 4047;
    d.insertEnable = true;

    using namespace SNMP_Manager_Col;
    TRuleGridDesc g;
    g.rows = 512;
    g.numberHeader = 4008;
    g.keyCol = IP_Address;
    g.enable = TEnableTest::Exact;
    const TColor enableColor = RGB(255, 216, 176), agent = RGB(224, 250, 254), data = RGB(252, 214, 244),
                 flags = RGB(255, 255, 213), v3 = RGB(232, 232, 255);
    TRuleColumn enable = Rule_Check(4009, 4023, "Enable", 50, enableColor, false, "Y");
    // With reset "Y", a row that is reset comes back enabled.
    enable.reset = "Y";
    TRuleColumn conversion =
        Rule_Combo(4054, 4055, "ConvertFrom", {"None", "Float", "Float * 10", "Float * 100"}, 95, data)
            .Checked(Cell_Not_Blank, Reason::Conversion);
    conversion.missing = "None";
    g.columns = {
        enable,
        Rule_Text(4010, 4024, "IP_Address", 90, agent).Checked(Valid_Address, Reason::IP_Address),
        Rule_Combo(4011, 4025, "Version", {"1", "2", "3"}, 60, agent),
        Rule_Combo(4012, 4026, "Community_String", {"Korvan", "Dimsoly"}, 106, agent, false, edComboEdit),
        Rule_Text(4013, 4027, "OID", 100, agent),
        Rule_Combo(4014, 4028, "Type", {"String", "Int"}, 65, data),
        Rule_Combo(4015, 4029, "Mode", {"Get", "Set", "Trap"}, 65, data),
        Rule_Check(4016, 4030, "On_Change", 75, flags),
        Rule_Check(4017, 4031, "On_Command", 50, flags),
        Rule_Check(4018, 4032, "On_Timer", 65, flags),
        Rule_Text(4019, 4033, "Time", 65, flags),
        Rule_Combo(4020, 4034, "Position", Number_Items(SNMP_Max_Num_Byte), 75, data),
        Rule_Text(4021, 4035, "Number_Bytes", 75, data).Checked(Range::Num_Bytes, Reason::Num_Bytes),
        conversion,
        Rule_Check(4060, 4061, "Cancel", 50, flags),
        Rule_Text(4062, 4068, "User", 70, v3),
        Rule_Text(4063, 4069, "Auth_Pass", 70, v3),
        Rule_Text(4064, 4070, "Priv_Pass", 70, v3),
        Rule_Combo(4065, 4071, "Security_Level", {"NoAuth NoPriv", "Auth NoPriv", "Auth Priv"}, 100, v3),
        Rule_Combo(4066, 4072, "Auth_Mode", {"MD5", "SHA"}, 75, v3),
        Rule_Combo(4067, 4073, "Priv_Mode", {"DES", "AES"}, 75, v3),
        Rule_Text(4022, 4036, "Mnemonic", 80, clWindow),
    };
    // Each row check is paired with a column: OID, Time, and User, the first SNMPv3 column, under
    // which all the SNMPv3 checks run.
    g.checks = {{OID, Check_OID}, {Time, Check_Time}, {User, Check_V3}};
    d.grids = {g};
    // No two enabled rules may send the same request.
    TRuleUnique requests;
    requests.cols = {{IP_Address, Version, OID}};
    requests.trimmed = true;
    requests.text = 4088;
    requests.rowsLead = 4086;
    requests.rowsBetween = 4087;
    d.unique = requests;
    return d;
}

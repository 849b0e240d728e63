// The KNX rules' table: columns, file, texts and checks.
#include "rules/field/UKNXAccess.h"

#include "core/UParsers.h"
#include "core/UWholeNumber.h"

#include <array>

namespace {

// Also serves as the combo's item list, so the accepted texts and the offered items cannot drift
// apart.
const std::array<const char*, 4> Priorities = {"System", "Urgent", "Normal", "Low"};

// Exactly one of the four (case counts, no blanks).
bool Is_Priority(const std::string& text)
{
    for (const char* p : Priorities)
        if (text == p) return true;
    return false;
}

// A loaded priority other than one of the four becomes "Normal".
std::string Known_Priority(const std::string& text) { return Is_Priority(text) ? text : "Normal"; }

namespace Range {
// APCI numbers accepted besides the words Read and Write.
constexpr URuleFiles::TRange APCI{0, 1023};
constexpr URuleFiles::TRange Poll_Time{1, 100000000};
// Any byte index of the data array. Check_Length separately confirms that the whole span fits.
constexpr URuleFiles::TRange Position{0, KNX_Max_Num_Byte - 1};
constexpr URuleFiles::TRange Start_Bit{0, 7};
constexpr URuleFiles::TRange TimeOut{0, 100000000};
} // namespace Range

// Reasons of the checks.
namespace Reason {
constexpr int Source = 3849, Individual_Destination = 3850, Group_Destination = 3851, APCI = 3852, Priority = 3853,
              Data_Format = 3854, Poll_Time = 3855, Position = 3856, Bit_Mode = 3857, Length = 3858, Span = 3859,
              Mul_Factor = 3865, TimeOut = 3866;
} // namespace Reason

// Case-insensitive, so "no", "No" and "NO" all select byte mode.
bool Byte_Mode(const std::string& bitMode) { return UpperCase(bitMode) == "NO"; }

// Own checks of single cells.
bool Valid_Source(const std::string& cell) { return UComon::Check_KNX_Address(Trim(cell), false, true) == 0; }

bool Valid_APCI(const std::string& cell)
{
    const std::string apci = UpperCase(cell);
    // The words are compared case-insensitively. Otherwise the cell must be a whole number from 0
    // to 1023.
    return apci == "READ" || apci == "WRITE" || Range::APCI.Holds(UComon::Whole_Number(cell));
}

// Empty, or a number with the platform's decimal separator.
bool Valid_Factor(const std::string& cell)
{
    if (Trim(cell).empty()) return true;
    float factor = 0;
    // Parsed with the platform's decimal separator, so "1.5" and "1,5" are not both accepted on
    // the same system.
    return UComon::Str_To_Float_Sep(cell, UComon::Get_Decimal_Separator(), factor);
}

// "No" (the byte mode) or a start bit.
bool Valid_Bit_Mode(const std::string& cell)
{
    // Either byte mode or a start bit from 0 to 7.
    return Byte_Mode(cell) || Range::Start_Bit.Holds(UComon::Whole_Number(cell));
}

// The destination: an individual address where it holds a dot, otherwise
// a group address; each has its reason.
std::optional<TRuleFault> Check_Destination(TRuleRow& r)
{
    using UComon::Check_KNX_Address;
    const std::string dest = r.Trimmed(KNX_Col::Destination);
    // A dot marks an individual address. Each kind is checked with its own flags and fails with
    // its own reason.
    if (!UComon::No_Dot_In_String(dest)) {
        if (Check_KNX_Address(dest, false, true) != 0) return r.Fault(Reason::Individual_Destination);
    } else if (Check_KNX_Address(dest, true, true) != 0) {
        return r.Fault(Reason::Group_Destination);
    }
    return std::nullopt;
}

std::optional<TRuleFault> Check_Poll_Time(TRuleRow& r)
{
    using namespace KNX_Col;
    // The poll time is checked only when the timer trigger is on ("y" or "Y"). With the timer off,
    // any poll time passes.
    if (UpperCase(r.Cell(On_Timer)) == "Y" && !Range::Poll_Time.Holds(r.Number(Poll_Time)))
        return r.Fault(Reason::Poll_Time);
    return std::nullopt;
}

// The length, whose limit the bit mode and the extended frame decide, and
// the bytes it takes from the position within the data array.
std::optional<TRuleFault> Check_Length(TRuleRow& r)
{
    using namespace KNX_Col;
    const int64_t position = r.Number(Position);
    const bool byteMode = Byte_Mode(r.Cell(Bit_Mode));
    const int64_t startBit = byteMode ? 0 : r.Number(Bit_Mode);
    const bool extended = UpperCase(r.Cell(Extended)) == "Y";
    // Byte mode allows 14 bytes, or 255 when extended. Bit mode allows eight times as many bits:
    // 112, or 2040 when extended.
    const int limit = byteMode ? (extended ? 255 : 14) : (extended ? 2040 : 112);
    const int64_t length = r.Number(Length);
    if (!In_Range(length, 1, limit)) return r.Fault(Reason::Length, std::to_string(limit));
    // Bit mode rounds the bits from the start bit up to whole bytes. For example, start bit 3 and
    // length 10 give (10+3+7)/8 = 2 bytes.
    const int64_t bytes = byteMode ? length : (length + startBit + 7) / 8;
    // The span must end inside the array. For example, a 2-byte span at position
    // KNX_Max_Num_Byte-1 fails.
    if (position + bytes > KNX_Max_Num_Byte) return r.Fault(Reason::Span, std::to_string(KNX_Max_Num_Byte));
    return std::nullopt;
}

} // namespace

TRuleWindowDesc KNXAccess_Desc()
{
    TRuleWindowDesc d;
    d.root = "BACnet_to_KNX";
    d.version = "1.004";
    d.clientWidth = 1250;
    d.caption = 3800;
    d.description = 3801;
    // Six buttons take consecutive caption and hint text numbers.
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 3802 + i;
        d.buttonHints[i] = 3808 + i;
    }
    d.rowPrefix = 3848;
    d.deleteQuestion = 3860;
    d.clickSelectsRow = true;
    d.insertEnable = true;

    using namespace KNX_Col;
    TRuleGridDesc g;
    g.section = "KNX_in_Write";
    g.rows = 1024;
    g.numberHeader = 3814;
    // The Source column serves as the grid's key column.
    g.keyCol = Source;
    g.enable = TEnableTest::Exact;
    const TColor address = RGB(224, 250, 254), data = RGB(252, 214, 244), flags = RGB(255, 255, 213);
    TRuleColumn enable = Rule_Check(3815, 3831, "Enable", 50, RGB(255, 216, 176), false, "Y");
    enable.reset = "Y";
    TRuleColumn priority =
        Rule_Combo(3819, 3835, "Priority", {Priorities.begin(), Priorities.end()}, 75, address)
            .Checked(Is_Priority, Reason::Priority);
    priority.missing = "Normal";
    // A loaded priority that is not one of the four exact texts is replaced by "Normal", so it
    // passes the exact-match check on the Priority column.
    priority.fromFile = Known_Priority;
    TRuleColumn format = Rule_Combo(3820, 3836, "Format",
                                    {"None", "Swap16", "Swap32", "Swap All", "Int to Float", "Float to Int",
                                     "Float16 to Float32", "Float16 to Int"},
                                    110, data)
                             .Checked(Cell_Not_Blank, Reason::Data_Format);
    format.missing = "None";
    TRuleColumn timeOut = Rule_Text(3862, 3864, "TimeOut", 65, flags).Checked(Range::TimeOut, Reason::TimeOut);
    timeOut.missing = "0";
    std::vector<std::string> bitModes = Number_Items(8);
    // "No" comes first among the Bit_Mode items, ahead of the items from Number_Items(8).
    bitModes.insert(bitModes.begin(), "No");
    // Entries are listed in KNX_Col order, Enable through Mnemonic. Inserting or moving one
    // requires shifting the matching constants.
    g.columns = {
        enable,
        Rule_Text(3816, 3832, "Source_Address", 70, address).Checked(Valid_Source, Reason::Source),
        Rule_Text(3817, 3833, "Destination_Address", 80, address),
        Rule_Combo(3818, 3834, "APCI", {"Read", "Write"}, 60, address, false, edComboEdit)
            .Checked(Valid_APCI, Reason::APCI),
        priority,
        format,
        Rule_Text(3861, 3863, "MultiplicationFactor", 85, data).Checked(Valid_Factor, Reason::Mul_Factor),
        Rule_Check(3821, 3837, "Extended", 68, flags, false, ""),
        Rule_Check(3822, 3838, "ReTest", 50, flags, false, ""),
        Rule_Check(3823, 3840, "On_Command", 52, flags, false, "N"),
        Rule_Check(3824, 3841, "On_Change", 71, flags, false, ""),
        Rule_Check(3825, 3842, "On_Timer", 62, flags, false, "N"),
        Rule_Text(3826, 3843, "Poll_Time", 67, flags),
        Rule_Combo(3827, 3844, "Position", Number_Items(KNX_Max_Num_Byte), 55, data)
            .Checked_With_Limit(Range::Position, Reason::Position),
        Rule_Combo(3828, 3845, "Bit_Mode", bitModes, 55, data).Checked(Valid_Bit_Mode, Reason::Bit_Mode),
        Rule_Text(3829, 3846, "Length", 55, data),
        timeOut,
        Rule_Text(3830, 3847, "Mnemonic", 96, clWindow),
    };
    // Destination, Poll_Time and Length have no check of their own column. Their tests depend on
    // other cells of the row, so they run as row checks.
    g.checks = {
        {Destination, Check_Destination},
        {Poll_Time, Check_Poll_Time},
        {Length, Check_Length},
    };
    d.grids = {g};
    return d;
}

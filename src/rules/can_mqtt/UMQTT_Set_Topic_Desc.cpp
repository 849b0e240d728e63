// The MQTT topic window's tables: columns, file, texts and checks.
#include "rules/can_mqtt/UMQTT_Set_Topic.h"

#include "core/UParsers.h"

#include <algorithm>

using namespace URuleFiles::Topic;

namespace {

constexpr TColor Tint_Topic = RGB(224, 250, 254);
constexpr TColor Tint_QoS = RGB(213, 213, 255);
constexpr TColor Tint_Green = RGB(168, 255, 168);
constexpr TColor Tint_Position = RGB(252, 214, 244);
constexpr TColor Tint_Template = RGB(255, 255, 168);
constexpr TColor Tint_Publish = RGB(255, 216, 176);

// Combo items in the order of Data_Types, one per entry's text.
std::vector<std::string> Type_Items()
{
    std::vector<std::string> items;
    for (const TDataType& t : Data_Types) items.push_back(t.text);
    return items;
}

std::vector<std::string> QoS_Items()
{
    std::vector<std::string> items;
    // One item per whole number from Range::QoS.lo to hi inclusive, as decimal text.
    for (int64_t q = Range::QoS.lo; q <= Range::QoS.hi; ++q) items.push_back(std::to_string(q));
    return items;
}

// Builds 321 items: "0" to "63", then "All", then "TAB001" to "TAB256" padded to three digits. For
// example, 7 becomes "TAB007", 42 becomes "TAB042" and 256 becomes "TAB256".
std::vector<std::string> Channel_Items()
{
    std::vector<std::string> items;
    for (int i = 0; i <= 63; ++i) items.push_back(std::to_string(i));
    items.push_back("All");
    for (int i = 1; i <= 256; ++i) {
        std::string n = std::to_string(i);
        items.push_back("TAB" + std::string(3 - n.size(), '0') + n);
    }
    return items;
}

// The port of a subscribe row's address.
constexpr URuleFiles::TRange Port_Range{0, 65535};

// Reasons of the checks of one grid. The type's reason is followed by
// those of a dimension that does not fit an INT, a FLOAT and any other type.
struct TTopicReasons {
    // Reason text numbers of one grid: the Data_Type check's base, the Position limit, the IP
    // address, and the input and output Template checks.
    int type, position, address, inputTemplate, outputTemplate;
};
constexpr TTopicReasons Publish_Reasons{752, 756, 774, 777, 778};
constexpr TTopicReasons Subscribe_Reasons{757, 761, 775, 779, 780};
// Reason of the publish Time check and of the subscribe Port column's range check.
constexpr int Reason_Publish_Time = 789, Reason_Subscribe_Port = 776;

// The type and the dimension it allows, at the type's place (both grids):
// only while the type is shown.
TRuleRowCheck Type_Check(int typeText)
{
    // Anchored at Data_Type and skipped while that column is hidden, so a hidden type never raises
    // this fault. For publish, a failing dimension reports 753 for INT, 754 for FLOAT and 755 for
    // any other type.
    return {Topic_Col::Data_Type, [typeText](TRuleRow& r) -> std::optional<TRuleFault> {
                if (!r.Shown(Topic_Col::Data_Type)) return std::nullopt;
                const std::string type = r.Upper(Topic_Col::Data_Type);
                // A blank type reports the base reason without looking at the dimension.
                if (type.empty()) return r.Fault(typeText);
                // The reason names the rule of the type: INT, FLOAT, any other.
                if (!Dimension_Fits_Type(type, r.Number(Topic_Col::Dimension)))
                    return r.Fault(typeText + (type == "INT" ? 1 : type == "FLOAT" ? 2 : 3));
                return std::nullopt;
            }};
}

// Trims the text and keeps only whether Split_IP_Address accepts it; the four parts are discarded.
bool Valid_Address(const std::string& text)
{
    std::string a, b, c, d;
    return UComon::Split_IP_Address(Trim(text), a, b, c, d);
}

// The inverse of Error_In_Topic_Template, so a template passes when its "$" count is even.
bool Valid_Template(const std::string& text) { return !Error_In_Topic_Template(text); }

} // namespace

bool Error_In_Topic_Template(const std::string& text)
{
    // Example: "$VALUE$" has two and gives false, "x$VALUE" has one and gives true, and text
    // without "$" gives false.
    return std::count(text.begin(), text.end(), '$') % 2 != 0;
}

// The option box is not stored here. It is read through allowCRLF on save and set through
// setAllowCRLF on load, so both functions must stay callable as long as the descriptor is used.
TRuleWindowDesc MQTT_Set_Topic_Desc(std::function<bool()> allowCRLF, std::function<void(bool)> setAllowCRLF)
{
    TRuleWindowDesc d;
    // Root and version come from URuleFiles::Topic::File, the same record the file code uses,
    // rather than from literals.
    d.root = File.root;
    d.version = File.version;
    d.clientWidth = 1100;
    d.clientHeight = 337;
    d.caption = 700;
    d.description = 701;
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 702 + i;
        d.buttonHints[i] = 708 + i;
    }
    d.rowPrefix = 751;
    d.deleteQuestion = 723;
    d.keepOtherHints = true;

    TRuleGridDesc pub;
    pub.section = Publish;
    pub.rows = 1024;
    pub.numberHeader = 714;
    pub.numberColor = Tint_Publish;
    pub.pageCaption = 733;
    // The column order must follow Topic_Col's Pub_ numbers, from Topic (1) to Pub_Mnemonic (18).
    // The three columns with an empty attribute name sit at Pub_Channel, Pub_Swap and
    // Pub_Swap_Word.
    pub.columns = {
        Rule_Text(715, 719, Attr::Topic, 300, Tint_Topic),
        Rule_Check(716, 720, Attr::Retained, 60, Tint_QoS, false, ""),
        Rule_Combo(717, 721, Attr::QoS, QoS_Items(), 80, Tint_QoS),
        Rule_Combo(737, 740, Attr::DataType, Type_Items(), 80, Tint_Green),
        Rule_Text(738, 741, Attr::Dimension, 80, Tint_Green),
        Rule_Text(739, 742, Attr::Position, 80, Tint_Position)
            .Checked_With_Limit(Range::Position, Publish_Reasons.position),
        Rule_Text(762, 764, Attr::IPAddress, 100, Tint_Green, true).Checked(Valid_Address, Publish_Reasons.address),
        Rule_Check(5000, 5002, Attr::FormatHex, 40, Tint_Green, true, "N"),
        Rule_Text(763, 765, Attr::InputTemplate, 120, Tint_Green, true)
            .Checked(Valid_Template, Publish_Reasons.inputTemplate),
        Rule_Combo(735, 736, Attr::Template, {Default_Template}, 130, Tint_Template, false, edComboEdit)
            .Checked(Valid_Template, Publish_Reasons.outputTemplate),
        Rule_Check(781, 782, Attr::OnChange, 75, Tint_Publish, false, "N"),
        Rule_Check(783, 786, Attr::OnCMD, 55, Tint_Publish, false, "N"),
        Rule_Check(784, 787, Attr::OnTimer, 64, Tint_Publish, false, "N"),
        Rule_Text(785, 788, Attr::Time, 70, Tint_Publish),
        Rule_Combo(790, 791, "", Channel_Items(), 90, Tint_Green, true),
        Rule_Check(793, 795, "", 40, Tint_Green, true, "N"),
        Rule_Check(794, 796, "", 80, Tint_Green, true, "N"),
        Rule_Text(718, 722, Attr::Mnemonic, 170, clWhite),
    };
    pub.checks = {
        Type_Check(Publish_Reasons.type),
        // The period of a row published on its timer.
        {Topic_Col::Pub_Time,
         [](TRuleRow& r) -> std::optional<TRuleFault> {
             using namespace Topic_Col;
             // Only a row whose OnTimer box is shown and reads "Y" in any case has its Time
             // checked. An unticked or hidden box leaves Time unchecked, whatever it holds.
             if (r.Shown(Pub_OnTimer) && r.Upper(Pub_OnTimer) == "Y" && !Range::Time.Holds(r.Number(Pub_Time)))
                 return r.Fault(Reason_Publish_Time);
             return std::nullopt;
         }},
    };

    TRuleGridDesc sub;
    sub.section = Subscribe;
    sub.rows = 1024;
    sub.numberHeader = 724;
    sub.numberColor = Tint_Publish;
    sub.pageCaption = 734;
    // The order must follow the Sub_ numbers: Port, EthType, Input Template, Hex and Template sit
    // at columns 8 to 12, and Mnemonic at 15.
    sub.columns = {
        Rule_Text(725, 729, Attr::Topic, 300, Tint_Topic),
        Rule_Check(726, 730, Attr::Retained, 60, Tint_QoS, true, ""),
        Rule_Combo(727, 731, Attr::QoS, QoS_Items(), 80, Tint_QoS),
        Rule_Combo(743, 747, Attr::DataType, Type_Items(), 80, Tint_Green),
        Rule_Text(744, 748, Attr::Dimension, 80, Tint_Green),
        Rule_Text(745, 749, Attr::Position, 80, Tint_Position)
            .Checked_With_Limit(Range::Position, Subscribe_Reasons.position),
        Rule_Text(766, 770, Attr::IPAddress, 100, Tint_Green, true).Checked(Valid_Address, Subscribe_Reasons.address),
        Rule_Text(767, 771, Attr::Port, 50, Tint_Green, true).Checked(Port_Range, Reason_Subscribe_Port),
        Rule_Combo(768, 772, Attr::EthType, {"TCP", "UDP"}, 64, Tint_Green, true),
        Rule_Text(769, 773, Attr::InputTemplate, 130, Tint_Green, true)
            .Checked(Valid_Template, Subscribe_Reasons.inputTemplate),
        Rule_Check(5001, 5003, Attr::FormatHex, 40, Tint_Template, true, "N"),
        Rule_Combo(746, 750, Attr::Template, {Default_Template}, 130, Tint_Template, false, edComboEdit)
            .Checked(Valid_Template, Subscribe_Reasons.outputTemplate),
        Rule_Check(793, 797, "", 40, Tint_Green, true, "N"),
        Rule_Check(794, 798, "", 80, Tint_Green, true, "N"),
        Rule_Text(728, 732, Attr::Mnemonic, 220, clWhite),
    };
    // The subscribe grid has only the type check; its Port range 0 to 65535 is enforced as a
    // column check.
    sub.checks = {Type_Check(Subscribe_Reasons.type)};
    d.grids.push_back(std::move(pub));
    d.grids.push_back(std::move(sub));

    // Writes an Options child under the root holding Allow_CR_LF as "Y" or "N", read from
    // allowCRLF at save time.
    d.saveOptions = [allowCRLF](pugi::xml_node root) {
        pugi::xml_node options = root.append_child(Options);
        AddTextElement(options, Allow_CR_LF, allowCRLF() ? "Y" : "N");
    };
    // Read from the file, unticked when the file lacks the option (or
    // cannot be read); without a file the box keeps what the last showing
    // left.
    d.loadOptions = [setAllowCRLF](pugi::xml_node root, TXmlLoad load) {
        // Returning before setAllowCRLF is called is what leaves the box as the last showing left
        // it.
        if (load == TXmlLoad::Missing) return;
        const pugi::xml_node option = ChildElement(ChildElement(root, Options), Allow_CR_LF);
        // Anything other than exactly "Y" unticks the box.
        setAllowCRLF(option && ElementText(option) == "Y");
    };
    return d;
}

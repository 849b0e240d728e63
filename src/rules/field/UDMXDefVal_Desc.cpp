// The DMX default values' table: the channel count, columns, file, texts
// and the check.
#include "rules/field/UDMXDefVal.h"

#include "core/UWholeNumber.h"

namespace {

// A channel's value, and the reason of one outside it.
constexpr URuleFiles::TRange Value_Range{0, 255};
constexpr int Reason_Value = 3712;

} // namespace

// Both failure paths fall back to the full channel count. An empty path or any load result other
// than Read skips the key lookup. A missing key, text that is no whole number, or a number outside
// 1 to DMX_Max_Channels also gives DMX_Max_Channels, so "300" gives 300 while "0", "600" or "abc"
// give 512.
int DMX_Channel_Count(const std::string& parGenFile)
{
    TXmlDocument doc;
    if (parGenFile.empty() || doc.LoadFromFile(parGenFile) != TXmlLoad::Read) return DMX_Max_Channels;
    const pugi::xml_node key = ChildElement(doc.Root(), "DMX_Num_Channels");
    int32_t n = 0;
    if (!key || !UComon::Try_Whole_Number(ElementText(key), n) || !In_Range(n, 1, DMX_Max_Channels))
        return DMX_Max_Channels;
    return n;
}

TRuleWindowDesc DMXDefVal_Desc(std::function<std::string()> parGenFile)
{
    TRuleWindowDesc d;
    d.root = "DMX_Default_Values";
    d.version = "1.000";
    d.rowElement = "Row";
    d.clientWidth = 475;
    d.caption = 3700;
    d.description = 3701;
    d.buttonCaptions[0] = 3702;
    d.buttonCaptions[1] = 3703;
    d.buttonHints[0] = 3704;
    d.buttonHints[1] = 3705;
    d.rowButtons = false;
    d.rowPrefix = 3711;
    d.clickSelectsRow = true;

    TRuleGridDesc g;
    // rows holds the largest count that rowsAtShow can ever return.
    g.rows = DMX_Max_Channels;
    // The function is captured by value and called at every showing, so the count follows the file
    // it currently names. An empty function passes an empty path and so gets DMX_Max_Channels.
    g.rowsAtShow = [parGenFile] { return DMX_Channel_Count(parGenFile ? parGenFile() : std::string()); };
    g.numberHeader = 3706;
    g.numberWidth = 100;
    g.keyCol = No_Key_Col;
    g.showHints = false;
    TRuleColumn value =
        Rule_Text(3707, 3709, "Default_Value", 100, RGB(224, 250, 254)).Checked(Value_Range, Reason_Value);
    // Both texts are "0", which lies inside Value_Range and so passes the column's check.
    value.reset = "0";
    value.missing = "0";
    g.columns = {value, Rule_Text(3708, 3710, "Mnemonic", 250, clWindow)};
    d.grids = {g};
    return d;
}

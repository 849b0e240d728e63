// The Modbus RTU master rules' tables: columns, file, texts and checks.
#include "rules/field/USetAccess.h"

#include "core/UWholeNumber.h"

namespace {

// Reasons of the checks.
constexpr TModbusReadTexts Read_Reasons{1369, 1370, 1371, 1372, 1373, 1374, 1378};
// Each field is the fault text of one write-rule check.
constexpr TModbusWriteTexts Write_Reasons{1379, 1380, 1381, 1382, 1383, 1384, 1385, 1386, 1387};

TRuleGridDesc Read_Grid(TModbusTopics& topics)
{
    using namespace SetAccess_Col;
    const TModbusReadTexts& t = Read_Reasons;
    TRuleGridDesc g;
    g.section = "Modbus_Read";
    g.rows = 512;
    g.numberHeader = 1316;
    g.pageCaption = 1314;
    g.keyCol = Slave_ID;
    // Exact: the trimmed cell must equal "Y"; a lower-case "y" leaves the rule disabled.
    g.enable = TEnableTest::Exact;
    // Order follows SetAccess_Col. Position and Bit are built hidden, so Reset hides them and
    // Column_Fault skips any own check they have.
    g.columns = {
        Modbus_Enable_Column(1317, 1343),
        Rule_Text(1318, 1344, "Slave_ID", 60, Modbus_Color::Slave).Checked(Modbus_Range::Slave_ID, t.slaveId),
        Rule_Combo(1319, 1345, "Type", {"Coil Status", "Input Status", "Holding Register", "Input Register"}, 115,
                   Modbus_Color::Slave)
            .Checked(Cell_Not_Empty, t.type),
        Rule_Text(1320, 1346, "Address", 60, Modbus_Color::Slave).Checked(Modbus_Range::Address, t.address),
        Rule_Text(1321, 1347, "NPoint", 64, Modbus_Color::Slave),
        Rule_Text(1322, 1348, "PollTime", 64, clWindow).Checked(Modbus_Range::Read_Poll_Time, t.pollTime),
        Rule_Text(1323, 1349, "MaxError", 64, clWindow).Checked(Modbus_Range::Max_Error, t.maxError),
        Rule_Combo(1324, 1350, "Position", Number_Items(Modbus_Array_Size), 61, Modbus_Color::Data, true),
        Rule_Combo(1325, 1351, "Bit", Number_Items(8), 64, Modbus_Color::Data, true),
        Rule_Check(1326, 1352, "Swap", 40, clWindow),
        Rule_Check(1390, 1392, "SwapWord", 80, clWindow),
        Modbus_Topic_Column(topics, 1342, 1353, 120, Modbus_Color::Topic).Checked(Cell_Not_Blank, t.topic),
        Rule_Text(1327, 1354, "Mnemonic", 120, clWindow),
    };
    // NPoint has no own check; the row check at NPoint is handed the Type column as well.
    g.checks = {Modbus_Read_NPoint_Check(Type, NPoint, t.nPoint)};
    return g;
}

TRuleGridDesc Write_Grid()
{
    using namespace SetAccess_Write_Col;
    const TModbusWriteTexts& t = Write_Reasons;
    TRuleGridDesc g;
    g.section = "Modbus_Write";
    g.rows = 512;
    g.numberHeader = 1328;
    g.pageCaption = 1315;
    g.keyCol = Slave_ID;
    g.enable = TEnableTest::Exact;
    // No hints (Grid_Hint clears every hint) and a hidden tab; the rows are still loaded,
    // validated and saved like the read rows.
    g.showHints = false;
    g.tabHidden = true;
    // Order follows SetAccess_Write_Col.
    g.columns = {
        Modbus_Enable_Column(1329, 1355),
        Rule_Text(1330, 1356, "Slave_ID", 60, Modbus_Color::Slave).Checked(Modbus_Range::Slave_ID, t.slaveId),
        Rule_Combo(1331, 1357, "Type", {"Coil Status", "Holding Register"}, 115, Modbus_Color::Slave)
            .Checked(Cell_Not_Empty, t.type),
        Rule_Text(1332, 1358, "Address", 60, Modbus_Color::Slave).Checked(Modbus_Range::Address, t.address),
        Rule_Text(1333, 1359, "NPoint", 64, Modbus_Color::Slave),
        Rule_Text(1334, 1360, "PollTime", 64, clWindow).Checked(Modbus_Range::Write_Poll_Time, t.pollTime),
        Rule_Check(1335, 1361, "OnChange", 68, clWindow, false, ""),
        Rule_Check(1336, 1362, "OnCMD", 56, clWindow),
        Rule_Text(1337, 1363, "MaxError", 64, clWindow).Checked(Modbus_Range::Max_Error, t.maxError),
        Rule_Combo(1338, 1364, "Position", Number_Items(Modbus_Array_Size), 64, Modbus_Color::Data)
            .Checked_With_Limit(Modbus_Range::Position, t.position),
        Rule_Combo(1339, 1365, "Bit", Number_Items(8), 64, Modbus_Color::Data),
        Rule_Check(1340, 1366, "Swap", 40, clWindow),
        Rule_Check(1391, 1393, "SwapWord", 80, clWindow),
        Rule_Text(1341, 1367, "Mnemonic", 113, clWindow),
    };
    // Both row checks are handed Type and NPoint; the span check also gets Position and Start_Bit
    // and two fault texts.
    g.checks = {
        Modbus_Write_NPoint_Check(Type, NPoint, t.nPoint),
        Modbus_Write_Span_Check(Type, NPoint, Position, Start_Bit, t.startBit, t.span),
    };
    return g;
}

} // namespace

// The afterLoadRow hook captures topics by reference, so the caller's TModbusTopics must outlive
// the returned descriptor.
TRuleWindowDesc SetAccess_Desc(TModbusTopics& topics, std::function<std::string()> topicFile)
{
    TRuleWindowDesc d;
    d.root = "EtherNetIP_to_Modbus";
    d.version = "1.111";
    d.clientWidth = 956;
    d.caption = 1300;
    d.description = 1301;
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 1302 + i;
        d.buttonHints[i] = 1308 + i;
    }
    d.rowPrefix = 1368;
    d.deleteQuestion = 1388;
    // With clickSelectsRow, Click_Cell selects a whole row when its number cell is clicked.
    d.clickSelectsRow = true;
    d.insertEnable = true;
    // The read grid must come first: afterLoadRow recognises it as grid 0.
    d.grids = {Read_Grid(topics), Write_Grid()};

    // The topic entries follow the topic file on disk at every showing,
    // before the rules are read; a loaded row remembers its stored index.
    d.beforeLoad = Modbus_Topics_Before_Load(topics, topicFile, SetAccess_Col::Topic);
    d.afterLoadRow = [&topics](TExColumnGrid&, int g, int row, pugi::xml_node node) {
        // Only read rows are taken; a row without Index_Topic leaves the topic memory as it was.
        const pugi::xml_attribute index = node.attribute("Index_Topic");
        // Whole_Number turns the stored text into the index given to Picked for this grid row.
        if (g == 0 && index) topics.Picked(row, UComon::Whole_Number(index.value()));
    };
    return d;
}

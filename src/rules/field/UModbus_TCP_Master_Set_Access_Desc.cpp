// The Modbus TCP master rules' tables: columns, file, texts and checks.
#include "rules/field/UModbus_TCP_Master_Set_Access.h"

#include "core/UWholeNumber.h"

namespace {

// Ports use the full unsigned 16-bit range, 0 to 65535, in both grids' Port columns.
constexpr URuleFiles::TRange Port_Range{0, 65535};

// Reasons of the checks: the slave's address and port, then those both
// windows share.
struct TSlaveTexts {
    // Texts for the IP address and port faults, kept apart from TModbusReadTexts and
    // TModbusWriteTexts because only the TCP grids have these two columns.
    int address, port;
};
constexpr TSlaveTexts Read_Slave_Reasons{1539, 1540};
constexpr TModbusReadTexts Read_Reasons{1541, 1542, 1543, 1544, 1599, 1546, 1598};
constexpr TSlaveTexts Write_Slave_Reasons{1550, 1551};
constexpr TModbusWriteTexts Write_Reasons{1552, 1553, 1554, 1555, 1556, 1557, 1558, 1559, 1560};

// Inverts Check_IP_Address, which answers true for a bad address, into the cell test Checked
// expects, which is true for a good cell.
bool Valid_IP_Address(const std::string& cell) { return !Check_IP_Address(cell); }

// Builds the read grid: 512 rows keyed by IP address, one cell check per checked column, and
// NPoint left unchecked here because its limit depends on the row's Type.
TRuleGridDesc Read_Grid(TModbusTopics& topics)
{
    using namespace TCP_Col;
    const TModbusReadTexts& t = Read_Reasons;
    TRuleGridDesc g;
    g.section = "Modbus_Read";
    g.rows = 512;
    g.numberHeader = 1508;
    g.pageCaption = 1506;
    g.keyCol = IP_Address;
    g.enable = TEnableTest::Exact;
    g.showHints = false;
    g.enterJump = false;
    // The columns must stay in TCP_Col order, Enable first, because the row check and the
    // beforeLoad step address them by those numbers.
    g.columns = {
        Modbus_Enable_Column(1509, 1569),
        Rule_Text(1510, 1570, "IP_Address", 101, Modbus_Color::Slave)
            .Checked(Valid_IP_Address, Read_Slave_Reasons.address),
        Rule_Text(1511, 1571, "Port", 45, Modbus_Color::Slave).Checked(Port_Range, Read_Slave_Reasons.port),
        Rule_Text(1512, 1572, "Slave_ID", 55, Modbus_Color::Slave).Checked(Modbus_Range::Slave_ID, t.slaveId),
        Rule_Combo(1513, 1573, "Type", {"Coil Status", "Input Status", "Holding Register", "Input Register"}, 100,
                   Modbus_Color::Slave)
            .Checked(Cell_Not_Empty, t.type),
        Rule_Text(1514, 1574, "Address", 55, Modbus_Color::Slave).Checked(Modbus_Range::Address, t.address),
        Rule_Text(1515, 1575, "NPoint", 45, Modbus_Color::Slave),
        Rule_Text(1516, 1576, "PollTime", 60, clWindow).Checked(Modbus_Range::Read_Poll_Time, t.pollTime),
        Rule_Text(1517, 1577, "MaxError", 64, clWindow).Checked(Modbus_Range::Max_Error, t.maxError),
        Rule_Combo(1518, 1578, "Position", Number_Items(Modbus_Array_Size), 60, Modbus_Color::Data, true),
        Rule_Combo(1519, 1579, "Bit", Number_Items(8), 60, Modbus_Color::Data, true),
        Rule_Check(1520, 1580, "Swap", 40, clWindow),
        Rule_Check(1600, 1602, "SwapWord", 80, clWindow),
        Modbus_Topic_Column(topics, 1562, 1581, 120, Modbus_Color::Topic).Checked(Cell_Not_Blank, t.topic),
        Rule_Text(1521, 1582, "Mnemonic", 140, clWindow),
    };
    // NPoint is checked against the row's Type, so a row with NPoint 200 passes as Coil Status
    // (limit 2000) but fails as Holding Register (limit 125).
    g.checks = {Modbus_Read_NPoint_Check(Type, NPoint, t.nPoint)};
    return g;
}

// Builds the write grid. It offers only the two writable types, and On_Change and On_CMD push
// Max_Error and the columns after it two places further right than in the read grid.
TRuleGridDesc Write_Grid()
{
    using namespace TCP_Write_Col;
    const TModbusWriteTexts& t = Write_Reasons;
    TRuleGridDesc g;
    g.section = "Modbus_Write";
    g.rows = 512;
    g.numberHeader = 1522;
    g.pageCaption = 1507;
    g.keyCol = IP_Address;
    g.enable = TEnableTest::Exact;
    g.showHints = false;
    g.tabHidden = true;
    g.columns = {
        Modbus_Enable_Column(1523, 1583),
        Rule_Text(1524, 1584, "IP_Address", 101, Modbus_Color::Slave)
            .Checked(Valid_IP_Address, Write_Slave_Reasons.address),
        Rule_Text(1525, 1585, "Port", 45, Modbus_Color::Slave).Checked(Port_Range, Write_Slave_Reasons.port),
        Rule_Text(1526, 1586, "Slave_ID", 55, Modbus_Color::Slave).Checked(Modbus_Range::Slave_ID, t.slaveId),
        Rule_Combo(1527, 1587, "Type", {"Coil Status", "Holding Register"}, 100, Modbus_Color::Slave)
            .Checked(Cell_Not_Empty, t.type),
        Rule_Text(1528, 1588, "Address", 55, Modbus_Color::Slave).Checked(Modbus_Range::Address, t.address),
        Rule_Text(1529, 1589, "NPoint", 45, Modbus_Color::Slave),
        Rule_Text(1530, 1590, "PollTime", 60, clWindow).Checked(Modbus_Range::Write_Poll_Time, t.pollTime),
        Rule_Check(1531, 1591, "OnChange", 66, clWindow, false, ""),
        Rule_Check(1532, 1592, "OnCMD", 56, clWindow),
        Rule_Text(1533, 1593, "MaxError", 62, clWindow).Checked(Modbus_Range::Max_Error, t.maxError),
        Rule_Combo(1534, 1594, "Position", Number_Items(Modbus_Array_Size), 55, Modbus_Color::Data)
            .Checked_With_Limit(Modbus_Range::Position, t.position),
        Rule_Combo(1535, 1595, "Bit", Number_Items(8), 55, Modbus_Color::Data),
        Rule_Check(1536, 1596, "Swap", 40, clWindow),
        Rule_Check(1601, 1603, "SwapWord", 80, clWindow),
        Rule_Text(1537, 1597, "Mnemonic", 150, clWindow),
    };
    // The write grid adds a second row check after the NPoint one. Start Bit must suit coils, and
    // the bytes written from Position must end inside the 1500-byte data array.
    g.checks = {
        Modbus_Write_NPoint_Check(Type, NPoint, t.nPoint),
        Modbus_Write_Span_Check(Type, NPoint, Position, Start_Bit, t.startBit, t.span),
    };
    return g;
}

} // namespace

bool Check_IP_Address(const std::string& text)
{
    // An empty text fails before any parsing, so an empty cell is reported as a bad address.
    if (text.empty()) return true;
    std::string rest = text;
    for (int i = 0; i < 4; ++i) {
        std::string part;
        if (i == 3) {
            part = rest;
        } else {
            const size_t dot = rest.find('.');
            // A missing "." leaves this part and the ones after it empty.
            if (dot == std::string::npos) return true;
            part = rest.substr(0, dot);
            rest = rest.substr(dot + 1);
        }
        if (!In_Range(UComon::Whole_Number(part), 0, 255)) return true;
    }
    return false;
}

// Fills the window description: file root with no version comment, texts, the two grids in order
// (read, then write), and the step run before the rules are read.
TRuleWindowDesc Modbus_TCP_Master_Set_Access_Desc(TModbusTopics& topics, std::function<std::string()> topicFile)
{
    TRuleWindowDesc d;
    d.root = "PROFINET_Master_to_Modbus_TCP_Master";
    d.version.clear();  // no version comment
    d.clientWidth = 1150;
    d.caption = 1500;
    d.description = 1501;
    for (int i = 0; i < 4; ++i) d.buttonCaptions[i] = 1502 + i;
    for (int i = 0; i < 6; ++i) d.buttonHints[i] = 1563 + i;
    d.rowPrefix = 1538;
    d.deleteQuestion = 1561;
    d.clickSelectsRow = true;
    d.insertEnable = true;
    d.grids = {Read_Grid(topics), Write_Grid()};

    // Runs before the rules are read, so the Topic column offers the file's current publish topics
    // and each stored index maps to an entry of that same list.
    d.beforeLoad = Modbus_Topics_Before_Load(topics, topicFile, TCP_Col::Topic);
    return d;
}

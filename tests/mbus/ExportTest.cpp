// The export of scan results into the network file: node and variable
// attributes by device code, the Modbus register count, appending, and the
// failures that must leave the file alone.
#include "XmlArtifacts.h"
#include "mbus/MBusTestSupport.h"
#include "mbus/UMBus_Decode.h"
#include "mbus/UMBus_Export.h"
#include "mbus/UMBus_Network.h"
#include "platform/services/Paths.h"
#include "platform/services/XmlDoc.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds a wired meter whose variable list comes from decoding the given hex records in wired
// mode; the primary address is narrowed to 16 bits and the manufacturer fields are fixed for every
// meter.
std::shared_ptr<TSlave_MBus> Wired_Meter(int primary, const std::string& id, const std::string& records)
{
    auto m = std::make_shared<TSlave_MBus>();
    m->Primary_Addresss = static_cast<std::uint16_t>(primary);
    m->Secondary_Addresss = id;
    m->Manufacture = 0x2C2D;
    m->descManufacture = "KAM";
    Decode_Records(m->List_Var, Hex(records), mtWired);
    return m;
}

// Records of data fields 2, 4 and 13 (5 bytes): 1, 2 and 3 registers.
const char* kThreeRecords = "02 13 01 00 04 13 15 CD 5B 00 0D 78 05 41 42 43 44 45";

// Builds one radio meter with an encryption key enabled and two data records placed among 2F fill
// bytes, so the export must skip the fill and keep the positions of the real records.
std::shared_ptr<TSlave_wMBus> Radio_Meter()
{
    auto m = std::make_shared<TSlave_wMBus>();
    // Exported as the decimal "5555" in wMBus_ManID, which is 0x15B3.
    m->ALA_Manufacturer = 0x15B3;
    m->ALA_Manu_str = "ELS";
    // As a signed 32-bit value this is negative; the export test expects the unsigned decimal
    // 2271560481, and the reader returns that same value as a string.
    m->ALA_Address = static_cast<std::int32_t>(0x87654321u);
    m->ALA_Version = 51;
    m->ALA_DeviceType = 3;
    m->Enable_Key = true;
    // Each key byte equals its index, so wMBus_Key_k must read k-1 in the export.
    for (int k = 0; k < 16; ++k) m->Key[static_cast<size_t>(k)] = static_cast<std::uint8_t>(k);
    // The records sit at positions 1 to 5: fill, a data field 4 record, two fills, then a data
    // field 2 record. Only positions 2 and 5 are exported, at registers 1 and 3, because data
    // field 4 takes two registers.
    Decode_Records(m->List_Var, Hex("2F 04 13 15 CD 5B 00 2F 2F 02 FD 17 04 00"), mtWireless);
    return m;
}

// Sets only the target file and device code; every other option keeps the default of TSaveConfXML,
// so Append and per-meter starts are off unless a test sets them.
TSaveConfXML Conf(const std::string& file, int code)
{
    TSaveConfXML c;
    c.File_Name = file;
    c.XML_Code_Dev = code;
    return c;
}

// Loads an exported file and flattens its nodes, so tests can index meters the same way whether or
// not the device code wraps them in Group elements.
struct Written {
    TXmlDocument doc;
    std::vector<pugi::xml_node> nodes;  // every "Nodo", in order, also inside "Group"
    explicit Written(const std::string& path)
    {
        Keep_For_Xmllint(path);
        // EXPECT rather than ASSERT: a failed load is reported, but construction still finishes,
        // and the later node lookups then fail through at().
        EXPECT_EQ(doc.LoadFromFile(path), TXmlLoad::Read);
        for (pugi::xml_node e : doc.Root().children()) {
            if (std::string(e.name()) == "Group")
                for (pugi::xml_node n : e.children("Nodo")) nodes.push_back(n);
            else if (std::string(e.name()) == "Nodo")
                nodes.push_back(e);
        }
    }
    // Lists the ModReg value of each variable of one node in document order; at() throws when the
    // node index is past the end, and a missing attribute gives an empty string.
    std::vector<std::string> Registers(size_t node) const
    {
        std::vector<std::string> r;
        for (pugi::xml_node v : nodes.at(node).children("Variabile")) r.push_back(v.attribute("ModReg").value());
        return r;
    }
};

// Keeps attribute order, so comparing against an expected vector checks both which attributes are
// written and their order.
std::vector<std::string> Names(pugi::xml_node e)
{
    std::vector<std::string> names;
    for (pugi::xml_attribute a : e.attributes()) names.push_back(a.name());
    return names;
}

// Checks dimension and register count for every data field 1 to 15 at a length of 5 bytes.
TEST(ExportDataFields, DimensionAndRegistersByDataField)
{
    const int dims[15] = {0, 1, 4, 2, 6, 5, 3, 255, 0, 1, 4, 2, 7, 5, 255};
    // The -1 for data field 13 skips the register check there, because its count depends on the
    // byte length and the loop below covers it.
    const int regs[15] = {1, 1, 2, 2, 2, 3, 4, 0, 1, 1, 2, 2, -1, 3, 0};
    for (int df = 1; df <= 15; ++df) {
        SCOPED_TRACE(df);
        const TDataFieldExport d = Data_Field_Export(df, 5);
        EXPECT_EQ(d.Dim, dims[df - 1]);
        if (regs[df - 1] >= 0) {
            EXPECT_EQ(d.Registers, regs[df - 1]);
        }
    }
    // Byte length to register count for the variable-length field: for example, 5 bytes give 3
    // registers, which is the third record of kThreeRecords.
    const std::pair<int, int> lvar[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 4}, {8, 4}};
    for (const auto& [bytes, registers] : lvar) EXPECT_EQ(Data_Field_Export(13, bytes).Registers, registers) << bytes;
}

TEST(Export, NewFileForDeviceCode18)
{
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    const TMBusSlaveList meters = {Wired_Meter(1, "12345678", kThreeRecords), Wired_Meter(5, "05", "02 13 01 00")};
    // Append is off, so the file is created from scratch.
    const TSaveResult r = Save_XML_Conf_Wired(Conf(path, 18), false, meters);
    ASSERT_EQ(r.Code, 1) << r.Error;
    Keep_For_Xmllint(path, "export_code18");

    Written w(path);
    EXPECT_EQ(std::string(w.doc.Root().name()), "M-Bus_Network");
    // A freshly written file has nothing after the root element, unlike a file the network editor
    // writes, which ends with a comment.
    EXPECT_FALSE(w.doc.Root().next_sibling());  // no comment
    ASSERT_EQ(w.nodes.size(), 2u);
    const std::vector<std::string> expected = {"Node_Enable", "ID_Primary", "ID_Secondary", "Node_ID_Type",
                                               "Descrizione", "Send_SND_NKE", "Reset_App", "Cut_After"};
    EXPECT_EQ(Names(w.nodes[0]), expected);
    EXPECT_EQ(Names(w.nodes[1]), expected);
    // Registers run on from 1: data field 2 takes 1, data field 4 takes 2 (2-3), and the 5-byte
    // field 13 takes 3 (4-6). The second meter therefore starts at 7.
    EXPECT_EQ(w.Registers(0), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(w.Registers(1), (std::vector<std::string>{"7"}));
    pugi::xml_node v = w.nodes[0].first_child();
    EXPECT_EQ(Names(v), (std::vector<std::string>{"Enable", "Position", "Desc", "Type", "VIF_ASCII", "Fun_Field",
                                                  "Length", "ModReg", "Dim", "Unit", "StoNumber", "Tariff", "VIFE",
                                                  "ModScale", "BCDtoINT", "SWAP"}));
    EXPECT_STREQ(v.attribute("Desc").value(), "Volume m3 (U0S0T0)");
    // The third variable is the data field 13 record, and its Length records its 5 bytes.
    EXPECT_STREQ(w.nodes[0].child("Variabile").next_sibling().next_sibling().attribute("Length").value(), "5");

    TNodoList nodes;
    // Reads the exported file back through the network reader, proving the two stay compatible:
    // wired meters come back with MBus_Type 1 and the secondary address as the number 12345678.
    EXPECT_EQ(Read_MBus_Network(path, nodes).Result, TNetworkRead::Read);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].MBus_Type, 1);
    EXPECT_EQ(nodes[1].MBus_Type, 1);
    EXPECT_EQ(nodes[0].Node_ID_Secondary, 12345678);
    EXPECT_EQ(nodes[0].Var_List.size(), 3u);
    EXPECT_EQ(nodes[0].Cut_After, 3);
}

TEST(Export, RegistersFromOneStartAndPerMeter)
{
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    TMBusSlaveList meters = {Wired_Meter(1, "11", kThreeRecords), Wired_Meter(2, "22", kThreeRecords)};
    TSaveConfXML conf = Conf(path, 0);
    conf.Append = 1;
    conf.Mod_Start = 100;
    // Append is set but the file does not exist yet; the save still succeeds and creates it.
    ASSERT_EQ(Save_XML_Conf_Wired(conf, false, meters).Code, 1);
    {
        Written w(path);
        EXPECT_EQ(w.Registers(0), (std::vector<std::string>{"100", "101", "103"}));
        // With no per-meter starts the count carries on across meters: 100 + 6 registers = 106 for
        // the second meter.
        EXPECT_EQ(w.Registers(1), (std::vector<std::string>{"106", "107", "109"}));
    }

    // The first meter's 5-byte record unticked in the scan window's tree,
    // per-meter starts 100 and 200.
    int boxes[3];
    // Only these two records get tree handles; the callback below treats every other handle,
    // including records without one, as ticked.
    meters[0]->List_Var[2]->Node = &boxes[2];
    meters[0]->List_Var[0]->Node = &boxes[0];
    const TIsTicked ticked = [&](TTreeNodeHandle n) { return n != &boxes[2]; };
    conf.Append = 0;
    conf.StartModnode = 1;
    conf.SMN_Array = {100, 200};
    // The unticked record is still written, with Enable 0, and keeps its Dim, Length and register,
    // so the first meter's registers do not shift.
    ASSERT_EQ(Save_XML_Conf_Wired(conf, false, meters, ticked).Code, 1);
    Written w(path);
    EXPECT_EQ(w.Registers(0), (std::vector<std::string>{"100", "101", "103"}));
    pugi::xml_node off = w.nodes[0].child("Variabile").next_sibling().next_sibling();
    EXPECT_STREQ(off.attribute("Enable").value(), "0");
    EXPECT_STREQ(off.attribute("Dim").value(), "7");
    EXPECT_STREQ(off.attribute("Length").value(), "5");
    EXPECT_STREQ(w.nodes[0].child("Variabile").attribute("Enable").value(), "1");
    // The per-meter start puts the second meter at 200 instead of carrying on from the first.
    EXPECT_EQ(w.Registers(1), (std::vector<std::string>{"200", "201", "203"}));
    // Without per-meter starts the unticked record still takes its registers.
    conf.StartModnode = 0;
    conf.Mod_Start = 1;
    ASSERT_EQ(Save_XML_Conf_Wired(conf, false, meters, ticked).Code, 1);
    // The first meter still uses 1 to 6 even with a record unticked, so the second starts at 7,
    // then 8 and 10.
    EXPECT_EQ(Written(path).Registers(1), (std::vector<std::string>{"7", "8", "10"}));
}

TEST(Export, NodeRegistersForCode13)
{
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    TSaveConfXML conf = Conf(path, 13);
    conf.StartModnode = 1;
    conf.SMN_Array = {10};
    conf.En_NodeState = true;
    conf.En_IdeNum = true;
    // With the node state and identification number options both on, the start 10 goes to the node
    // state, and the first variable begins at 13.
    ASSERT_EQ(Save_XML_Conf_Wired(conf, false, {Wired_Meter(1, "11", kThreeRecords)}).Code, 1);
    {
        Written w(path);
        EXPECT_STREQ(w.nodes[0].attribute("MBus_Type").value(), "1");
        EXPECT_STREQ(w.nodes[0].attribute("Node_State").value(), "10");
        EXPECT_STREQ(w.nodes[0].attribute("Ident_Num").value(), "11");
        EXPECT_EQ(w.Registers(0).front(), "13");
    }
    // The same options give the same layout for a radio meter, which is written with MBus_Type 0;
    // Append is off, so the file is replaced.
    ASSERT_EQ(Save_XML_Conf_Wireless(conf, false, {Radio_Meter()}).Code, 1);
    Written w(path);
    EXPECT_STREQ(w.nodes[0].attribute("Node_State").value(), "10");
    EXPECT_STREQ(w.nodes[0].attribute("Ident_Num").value(), "12");
    EXPECT_EQ(w.Registers(0).front(), "13");
    EXPECT_STREQ(w.nodes[0].attribute("MBus_Type").value(), "0");

    // Only one of the options.
    conf.En_IdeNum = false;
    ASSERT_EQ(Save_XML_Conf_Wired(conf, false, {Wired_Meter(1, "11", kThreeRecords)}).Code, 1);
    Written one(path);
    EXPECT_STREQ(one.nodes[0].attribute("Ident_Num").value(), "0");
    // With only the node state, the first variable moves from 13 down to 11. The identification
    // number therefore takes two registers and the node state one.
    EXPECT_EQ(one.Registers(0).front(), "11");
}

TEST(Export, BACnetCode12)
{
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    // Device code 12 writes BACnet attributes in place of Modbus ones; the record is the data
    // field 4 volume record.
    ASSERT_EQ(Save_XML_Conf_Wired(Conf(path, 12), false, {Wired_Meter(1, "11", "04 13 15 CD 5B 00")}).Code, 1);
    Written w(path);
    pugi::xml_node n = w.nodes.at(0);
    EXPECT_STREQ(n.attribute("MBus_Type").value(), "1");
    for (const char* a : {"Node_State", "Ident_Num", "BCDtoINT_IN", "Swap_IN", "Var_List_Type", "NS_VarType",
                          "IN_VarType"})
        EXPECT_STREQ(n.attribute(a).value(), "0") << a;
    pugi::xml_node v = n.child("Variabile");
    EXPECT_STREQ(v.attribute("BACnet_EngUnits").value(), "95");
    EXPECT_STREQ(v.attribute("BACnet_DataType").value(), "0");
    EXPECT_STREQ(v.attribute("Post_Operation").value(), "0");
    // Under this code variables carry no Modbus register or scale at all, not even empty
    // attributes.
    EXPECT_FALSE(v.attribute("ModReg"));
    EXPECT_FALSE(v.attribute("ModScale"));
}

TEST(Export, GroupsForCode4AndAppendingKeepsWhatWasThere)
{
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    TSaveConfXML conf = Conf(path, 4);
    conf.Append = 1;
    conf.Index_Baud = 3;
    conf.Index_Par = 1;
    // Device code 4 wraps each save's meters in a Group that carries the baud rate and parity
    // indexes as given.
    ASSERT_EQ(Save_XML_Conf_Wired(conf, false, {Wired_Meter(1, "11", "01 13 05"), Wired_Meter(2, "22", "01 13 05")}).Code, 1);
    // Appending adds a second Group rather than merging into the first, so the first keeps exactly
    // its two nodes.
    ASSERT_EQ(Save_XML_Conf_Wired(conf, false, {Wired_Meter(3, "33", "01 13 05")}).Code, 1);
    Keep_For_Xmllint(path, "export_code4");
    {
        Written w(path);
        std::vector<pugi::xml_node> groups;
        for (pugi::xml_node g : w.doc.Root().children("Group")) groups.push_back(g);
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_STREQ(groups[0].attribute("Baudrate").value(), "3");
        EXPECT_STREQ(groups[0].attribute("Parity").value(), "1");
        EXPECT_EQ(ElementChildCount(groups[0]), 2);
        EXPECT_STREQ(groups[0].child("Nodo").attribute("ID").value(), "1");
        EXPECT_STREQ(groups[0].child("Nodo").attribute("Secondary_address").value(), "11");
    }

    // Appending to a file the editor wrote.
    TNodoList editor(1);
    editor[0].Description = "kept";
    std::string error;
    // Writes a one-node file with the network editor, the other writer of this format, which ends
    // the file with a trailing comment.
    ASSERT_TRUE(Write_MBus_Network(path, editor, error));
    ASSERT_EQ(Save_XML_Conf_Wired(Conf(path, 18), false, {Wired_Meter(7, "77", "01 13 05")}).Code, 1);  // new file
    // Rewritten by the editor, so that the append below starts from an editor file again and not
    // from the export just made.
    ASSERT_TRUE(Write_MBus_Network(path, editor, error));
    conf = Conf(path, 18);
    conf.Append = 1;
    // The append goes after the editor's node as a plain node, because code 18 writes no groups.
    ASSERT_EQ(Save_XML_Conf_Wired(conf, false, {Wired_Meter(7, "77", "01 13 05")}).Code, 1);
    TXmlDocument doc;
    ASSERT_EQ(doc.LoadFromFile(path), TXmlLoad::Read);
    // The comment the editor placed after the root survives the append.
    EXPECT_EQ(doc.Root().next_sibling().type(), pugi::node_comment);
    EXPECT_STREQ(doc.Root().first_child().attribute("Descrizione").value(), "kept");
    EXPECT_STREQ(doc.Root().last_child().attribute("ID_Primary").value(), "7");
    EXPECT_EQ(ElementChildCount(doc.Root()), 2);
}

TEST(Export, RadioMeters)
{
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    ASSERT_EQ(Save_XML_Conf_Wireless(Conf(path, 18), false, {Radio_Meter()}).Code, 1);
    Keep_For_Xmllint(path, "export_radio");
    Written w(path);
    pugi::xml_node n = w.nodes.at(0);
    EXPECT_STREQ(n.attribute("Descrizione").value(), "ELS");
    EXPECT_STREQ(n.attribute("Cut_After").value(), "3");
    EXPECT_STREQ(n.attribute("MBus_Type").value(), "0");
    // The manufacturer, address, version and device type are written as decimal attributes, and
    // each key byte gets its own numbered attribute.
    EXPECT_STREQ(n.attribute("wMBus_ManID").value(), "5555");
    EXPECT_STREQ(n.attribute("wMBus_Add").value(), "2271560481");
    EXPECT_STREQ(n.attribute("wMBus_Ver").value(), "51");
    EXPECT_STREQ(n.attribute("wMBus_DevType").value(), "3");
    EXPECT_STREQ(n.attribute("wMBus_En_Key").value(), "1");
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(std::string(n.attribute(("wMBus_Key_" + std::to_string(k)).c_str()).value()), std::to_string(k - 1));
    std::vector<std::string> positions;
    for (pugi::xml_node v : n.children("Variabile")) positions.push_back(v.attribute("Position").value());
    EXPECT_EQ(positions, (std::vector<std::string>{"2", "5"}));  // the fill records are left out
    EXPECT_EQ(w.Registers(0), (std::vector<std::string>{"1", "3"}));

    TNodoList nodes;
    ASSERT_EQ(Read_MBus_Network(path, nodes).Result, TNetworkRead::Read);
    EXPECT_EQ(nodes.at(0).MBus_Type, 0);
    EXPECT_EQ(nodes.at(0).wMBus_Add, "2271560481");
    // The reader returns the address and the key bytes as strings.
    EXPECT_EQ(nodes.at(0).wMBus_Key[15], "15");
}

TEST(Export, FunctionFieldsAndPlainTextUnits)
{
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    // The first four records differ only in the function bits of their data information field. The
    // last record gives its unit as plain text, not as a coded VIF.
    const auto meter = Wired_Meter(1, "11", "14 13 01 00 00 00 24 13 01 00 00 00 04 13 01 00 00 00 34 13 01 00 00 00 "
                                            "01 7C 03 68 2F 6D 05");
    ASSERT_EQ(Save_XML_Conf_Wired(Conf(path, 18), false, {meter}).Code, 1);
    Written w(path);
    std::vector<std::string> fun, type, unit;
    for (pugi::xml_node v : w.nodes.at(0).children("Variabile")) {
        fun.push_back(v.attribute("Fun_Field").value());
        type.push_back(v.attribute("Type").value());
        unit.push_back(v.attribute("VIF_ASCII").value());
    }
    // Function bits 1, 2, 0 and 3 become Fun_Field 2, 1, 0 and 3; the text-unit record gets 0.
    EXPECT_EQ(fun, (std::vector<std::string>{"2", "1", "0", "3", "0"}));
    // Type 21 marks the text-unit record, and VIF_ASCII holds its unit; coded records leave
    // VIF_ASCII empty.
    EXPECT_EQ(type, (std::vector<std::string>{"2", "2", "2", "2", "21"}));
    EXPECT_EQ(unit, (std::vector<std::string>{"", "", "", "", "m/h"}));
    TNodoList nodes;
    ASSERT_EQ(Read_MBus_Network(path, nodes).Result, TNetworkRead::Read);
    // The type read back indexes the labels list, tying code 21 to its label.
    EXPECT_EQ(Type_Of_Data_List().at(static_cast<size_t>(nodes[0].Var_List[4].Type_Of_Data)), "VIF is in ASCII");
    EXPECT_EQ(nodes[0].Var_List[4].VIF_ASCII, "m/h");
}

TEST(Export, MetersBeyondThePerMeterStartsBeginAtOne)
{
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    TMBusSlaveList meters;
    for (int i = 1; i <= 35; ++i) meters.push_back(Wired_Meter(i, std::to_string(i), "02 13 01 00"));
    TSaveConfXML conf = Conf(path, 0);
    conf.StartModnode = 1;
    // Only 30 starts for 35 meters: the first 30 meters use 1000 to 1029.
    for (int i = 0; i < 30; ++i) conf.SMN_Array.push_back(1000 + i);
    ASSERT_EQ(Save_XML_Conf_Wired(conf, false, meters).Code, 1);
    Written w(path);
    ASSERT_EQ(w.nodes.size(), 35u);
    EXPECT_EQ(w.Registers(29).front(), "1029");
    // Meters beyond the list of starts do not carry on from the last start; each one begins again
    // at 1.
    for (size_t i = 30; i < 35; ++i) EXPECT_EQ(w.Registers(i).front(), "1") << i;
}

TEST(Export, NothingWrittenOnEmptyListOrFailure)
{
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    const std::string before = "<M-Bus_Network><Nodo Descrizione=\"old\"/></M-Bus_Network>";
    WriteFile(path, before);
    TSaveConfXML conf = Conf(path, 18);
    // Empty meter lists return 0, both wired and wireless, and the file stays byte-for-byte the
    // same.
    EXPECT_EQ(Save_XML_Conf_Wired(conf, false, {}).Code, 0);
    EXPECT_EQ(Save_XML_Conf_Wireless(conf, false, {}).Code, 0);
    EXPECT_EQ(ReadFile(path), before);

    // Appending to a file that is not well-formed.
    const std::string broken = "<M-Bus_Network><Nodo Descrizione=\"old\">";
    WriteFile(path, broken);
    conf.Append = 1;
    // Appending needs the old file parsed first; a malformed file fails with -1, an error that
    // names the path, and no write.
    TSaveResult r = Save_XML_Conf_Wired(conf, false, {Wired_Meter(1, "11", "01 13 05")});
    EXPECT_EQ(r.Code, -1);
    EXPECT_NE(r.Error.find(path), std::string::npos) << r.Error;
    EXPECT_EQ(ReadFile(path), broken);
    r = Save_XML_Conf_Wireless(conf, false, {Radio_Meter()});
    EXPECT_EQ(r.Code, -1);
    EXPECT_EQ(ReadFile(path), broken);

    // A file that cannot be saved: its folder is not there, or the file is
    // read-only (new file and append alike).
    conf = Conf(dir.file("gone/M_Bus.xml"), 18);
    r = Save_XML_Conf_Wired(conf, false, {Wired_Meter(1, "11", "01 13 05")});
    EXPECT_EQ(r.Code, -1);
    // A missing folder is not created: the error is exact, and no file appears.
    EXPECT_EQ(r.Error, conf.File_Name + ": the file could not be written: No such file or directory");
    EXPECT_FALSE(FileExists(dir.file("gone/M_Bus.xml")));
    WriteFile(path, before);
    // Owner read-only, so the write fails in both modes; the loop then checks that neither a new
    // file nor an append changes the content.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    for (int append : {0, 1}) {
        conf = Conf(path, 18);
        conf.Append = append;
        r = Save_XML_Conf_Wired(conf, false, {Wired_Meter(1, "11", "01 13 05")});
        EXPECT_EQ(r.Code, -1) << append;
        EXPECT_NE(r.Error.find(path), std::string::npos) << r.Error;
        r = Save_XML_Conf_Wireless(conf, false, {Radio_Meter()});
        EXPECT_EQ(r.Code, -1) << append;
        EXPECT_EQ(ReadFile(path), before);
    }
    // Failed saves leave no other files in the folder, and the missing folder was never made.
    EXPECT_EQ(ListFiles(dir.path()), std::vector<std::string>{"M_Bus.xml"});
}

} // namespace

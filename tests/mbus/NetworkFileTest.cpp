// The M-Bus network file: the editor's writer and reader, the defaults and
// fallbacks of the reader, where reading stops and what it says, and the
// code lists.
#include "XmlArtifacts.h"
#include "mbus/UMBus_Network.h"
#include "platform/services/Paths.h"
#include "platform/services/XmlDoc.h"
#include "support/HeapPeak.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Builds two nodes that use most of the fields the file stores. Some values sit at the edge of
// their range: Storage_Number at the 32-bit maximum 4294967295, Tariff at 0xFFFFF, and a Topic of
// -1. A variable's VIF_ASCII holds non-ASCII bytes. The wired node carries two variables and the
// radio node carries one. Both nodes share primary address 1.
TNodoList Fixture_Nodes()
{
    // The list is sized to two default nodes first, then each node is filled in place through a
    // reference.
    TNodoList nodes(2);
    TNodo& wired = nodes[0];
    wired.Enable = true;
    wired.Description = "Heat meter";
    wired.Node_ID_Primary = 1;
    wired.Node_ID_Secondary = 12345678;
    wired.Node_ID_Type = 1;
    wired.Send_SNK = 1;
    wired.Cut_After = 3;
    wired.MBus_Type = 1;
    wired.Node_State = 4;
    wired.Swap_Ident = 9;
    TVariabile energy;
    energy.Enable = true;
    energy.Description = "Energy";
    energy.Type_Of_Data = 0;
    energy.Dimension = 2;
    energy.Storage_Number = 4294967295u;
    energy.Tariff = 0xFFFFF;
    energy.VIFE = 69;
    energy.BCDtoINT = true;
    energy.Position = 1;
    energy.Topic = 2;
    TVariabile text;
    text.Description = "Unit text";
    text.Type_Of_Data = 21;
    text.Function_Field = 3;
    text.Dimension = 7;
    text.Length = 5;
    text.VIF_ASCII = "m\xC2\xB3/h";
    text.Position = 2;
    wired.Var_List = {energy, text};

    TNodo& radio = nodes[1];
    radio.Enable = false;
    radio.Description = "Radio water";
    radio.Node_ID_Primary = 1;
    radio.Node_ID_Secondary = 1;
    radio.MBus_Type = 0;
    radio.Var_List_Type = 1;
    radio.wMBus_ManID = "0x2C2D";
    radio.wMBus_Add = "0x12345678";
    radio.wMBus_Ver = "1";
    radio.wMBus_DevType = "7";
    radio.wMBus_En_Key = 1;
    // Each of the 16 key slots gets its own text ("0x10" up to "0x25"), so keys written or read
    // into the wrong slot would break the equality check.
    for (int k = 0; k < 16; ++k) radio.wMBus_Key[static_cast<size_t>(k)] = "0x" + std::to_string(10 + k);
    radio.wMBus_RSSI = 3;
    radio.wMBus_RSSI_Topic = 5;
    TVariabile byPosition;
    byPosition.Enable = true;
    byPosition.Description = "Volume";
    byPosition.Position = 4;
    byPosition.Topic = -1;
    byPosition.Post_Operation = 7;
    radio.Var_List = {byPosition};
    return nodes;
}

// Collects the attribute names in the order they appear in the document, so a test can compare the
// writer's order and not just the set of names.
std::vector<std::string> Attribute_Names(pugi::xml_node e)
{
    std::vector<std::string> names;
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) names.push_back(a.name());
    return names;
}

// The written file is read back and compared node for node, then parsed as plain XML to check its
// layout and attribute order.
TEST(NetworkFile, WrittenFileReadsBackFieldForField)
{
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    const TNodoList nodes = Fixture_Nodes();
    std::string error;
    // The test stops here if writing fails, and the writer's error text goes into the failure
    // message.
    ASSERT_TRUE(Write_MBus_Network(path, nodes, error)) << error;
    Keep_For_Xmllint(path, "network_editor");

    TNodoList back;
    const TNetworkReadResult r = Read_MBus_Network(path, back);
    EXPECT_EQ(r.Result, TNetworkRead::Read);
    EXPECT_EQ(r.Error, "");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], nodes[0]);
    EXPECT_EQ(back[1], nodes[1]);
    // A negative Topic and a Post_Operation of 7 are also checked by value after the round trip.
    EXPECT_EQ(back[1].Var_List[0].Topic, -1);
    EXPECT_EQ(back[1].Var_List[0].Post_Operation, 7);

    // The document: the root, then the version comment, nothing else.
    TXmlDocument doc;
    // The file is loaded a second time as a generic XML document, apart from the network reader,
    // to look at its raw structure.
    ASSERT_EQ(doc.LoadFromFile(path), TXmlLoad::Read);
    pugi::xml_node first = doc.Doc().first_child();
    EXPECT_EQ(std::string(first.name()), "M-Bus_Network");
    ASSERT_TRUE(first.next_sibling());
    EXPECT_EQ(first.next_sibling().type(), pugi::node_comment);
    // Only the root element and then this version comment may sit at document level; the next
    // check rules out any third item.
    EXPECT_EQ(std::string(first.next_sibling().value()), "SW_VERSION = 1.019");
    EXPECT_FALSE(first.next_sibling().next_sibling());

    // The order every node element's attributes must follow: the 24 names here, the 16 numbered
    // key attributes, then the two RSSI attributes.
    std::vector<std::string> nodeOrder = {"Enable_Node", "ID_Primary", "ID_Secondary", "Descrizione",
                                          "Send_SND_NKE", "Reset_App", "Node_State", "Ident_Num",
                                          "BCDtoINT_IN", "Swap_IN", "Node_ID_Type", "Var_List_Type",
                                          "Cut_After", "NS_Topic", "IN_Topic", "Access_Number",
                                          "AN_Topic", "IN_VarType", "MBus_Type", "wMBus_ManID",
                                          "wMBus_Add", "wMBus_Ver", "wMBus_DevType", "wMBus_En_Key"};
    for (int k = 1; k <= 16; ++k) nodeOrder.push_back("wMBus_Key_" + std::to_string(k));
    nodeOrder.push_back("wMBus_RSSI");
    nodeOrder.push_back("wMBus_RSSI_Topic");
    // 24 named attributes + 16 keys + 2 RSSI attributes gives 42, so a missing or doubled key
    // attribute shows up here.
    ASSERT_EQ(nodeOrder.size(), 42u);
    // The exported order list and the attributes actually written are both checked against the
    // same expected list.
    EXPECT_EQ(Node_Attribute_Order(), nodeOrder);
    const std::vector<std::string> variableOrder = {"Enable", "Desc",     "Type",     "Fun_Field", "Dim",
                                                    "Unit",   "StoNumber", "Tariff",  "VIFE",      "BCDtoINT",
                                                    "VIF_ASCII", "Length", "Position", "Topic",    "Post_Operation"};
    EXPECT_EQ(Variable_Attribute_Order(), variableOrder);
    int nodeCount = 0;
    // The node count goes up in the loop's step expression, so every element under the root is
    // counted, whatever its name.
    for (pugi::xml_node n = first.first_child(); n; n = n.next_sibling(), ++nodeCount) {
        EXPECT_EQ(std::string(n.name()), "Nodo");
        EXPECT_EQ(Attribute_Names(n), nodeOrder);
        for (pugi::xml_node v = n.first_child(); v; v = v.next_sibling()) {
            EXPECT_EQ(std::string(v.name()), "Variabile");
            EXPECT_EQ(Attribute_Names(v), variableOrder);
        }
    }
    EXPECT_EQ(nodeCount, 2);
    pugi::xml_node wired = first.first_child();
    // Booleans are written as "1" and "0": the wired node is enabled, while the radio node and the
    // second wired variable are not.
    EXPECT_STREQ(wired.attribute("Enable_Node").value(), "1");
    EXPECT_STREQ(wired.next_sibling().attribute("Enable_Node").value(), "0");
    EXPECT_STREQ(wired.first_child().attribute("BCDtoINT").value(), "1");
    EXPECT_STREQ(wired.first_child().next_sibling().attribute("Enable").value(), "0");
    // The largest storage number is written as an unsigned decimal.
    EXPECT_STREQ(wired.first_child().attribute("StoNumber").value(), "4294967295");
    // IN_VarType is never set in the fixture and is written as "0".
    EXPECT_STREQ(wired.attribute("IN_VarType").value(), "0");
}

// One node's attributes (and a variable's) in a small file.
std::string One_Node_File(const std::string& nodeAttributes, const std::string& variableAttributes = "",
                          const std::string& before = "")
{
    // Descrizione is always given because the reader stops at a node without it. The before text
    // lets a case put a byte-order mark, a declaration or a comment ahead of the root.
    std::string s = before + "<M-Bus_Network><Nodo Descrizione=\"d\" " + nodeAttributes + ">";
    // An empty variableAttributes gives a node with no variable. Otherwise the variable gets Desc,
    // Type, Fun_Field and Dim, which the reader requires.
    if (!variableAttributes.empty())
        s += "<Variabile Desc=\"v\" Type=\"1\" Fun_Field=\"0\" Dim=\"2\" " + variableAttributes + "/>";
    return s + "</Nodo></M-Bus_Network>";
}

TEST(NetworkFile, ReaderDefaultsAndFallbacks)
{
    struct Case {
        const char* name;
        std::string file;
        std::function<void(const TNodo&)> check;
    };
    // at(0) throws if the reader made no variable, so a case whose variable was dropped fails
    // instead of reading past the end.
    const auto var = [](const TNodo& n) -> const TVariabile& { return n.Var_List.at(0); };
    // Among the cases, only "1" and "0" count as booleans. Enable_Node="false" keeps the default
    // true, and a variable's Enable="true" gives false. A Node_Enable attribute is ignored. A
    // StoNumber above 32 bits or below zero reads as 0.
    const Case cases[] = {
        {"ID by secondary type", One_Node_File("ID=\"7\" Node_ID_Type=\"1\" ID_Primary=\"3\""),
         [](const TNodo& n) {
             // A numeric ID goes to the address that Node_ID_Type selects, and ID_Primary is then
             // ignored: with type 1, ID 7 becomes the secondary address and the primary stays at
             // its default of 1.
             EXPECT_EQ(n.Node_ID_Secondary, 7);
             EXPECT_EQ(n.Node_ID_Primary, 1);
         }},
        {"ID by primary type", One_Node_File("ID=\"7\" Node_ID_Type=\"0\" ID_Primary=\"3\""),
         [](const TNodo& n) {
             // With type 0, the same ID 7 becomes the primary address and ID_Primary="3" is
             // ignored again.
             EXPECT_EQ(n.Node_ID_Primary, 7);
             EXPECT_EQ(n.Node_ID_Secondary, 1);
         }},
        {"ID not a number", One_Node_File("ID=\"x\" ID_Primary=\"3\" ID_Secondary=\"$10\""),
         [](const TNodo& n) {
             // An ID that is not a number falls back to ID_Primary and ID_Secondary. A "$" prefix
             // is read as hexadecimal, so "$10" gives 16.
             EXPECT_EQ(n.Node_ID_Primary, 3);
             EXPECT_EQ(n.Node_ID_Secondary, 16);
         }},
        {"no IDs", One_Node_File(""),
         [](const TNodo& n) {
             // With no address attributes at all, both addresses default to 1 and the other node
             // fields read here default to zero or empty.
             EXPECT_EQ(n.Node_ID_Primary, 1);
             EXPECT_EQ(n.Node_ID_Secondary, 1);
             EXPECT_EQ(n.Node_ID_Type, 0);
             EXPECT_EQ(n.Cut_After, 0);
             EXPECT_EQ(n.wMBus_En_Key, 0);
             EXPECT_EQ(n.wMBus_Add, "");
         }},
        {"MBus_Type missing", One_Node_File(""), [](const TNodo& n) { EXPECT_EQ(n.MBus_Type, 1); }},
        {"MBus_Type letter", One_Node_File("MBus_Type=\"A\""), [](const TNodo& n) { EXPECT_EQ(n.MBus_Type, 1); }},
        {"MBus_Type 0", One_Node_File("MBus_Type=\"0\""), [](const TNodo& n) { EXPECT_EQ(n.MBus_Type, 0); }},
        {"Enable_Node 0", One_Node_File("Enable_Node=\"0\""), [](const TNodo& n) { EXPECT_FALSE(n.Enable); }},
        {"Enable_Node false", One_Node_File("Enable_Node=\"false\""), [](const TNodo& n) { EXPECT_TRUE(n.Enable); }},
        {"Enable_Node missing", One_Node_File(""), [](const TNodo& n) { EXPECT_TRUE(n.Enable); }},
        {"only Node_Enable", One_Node_File("Node_Enable=\"0\""), [](const TNodo& n) { EXPECT_TRUE(n.Enable); }},
        {"Enable true", One_Node_File("", "Enable=\"true\""), [&](const TNodo& n) { EXPECT_FALSE(var(n).Enable); }},
        {"Enable 1", One_Node_File("", "Enable=\"1\""), [&](const TNodo& n) { EXPECT_TRUE(var(n).Enable); }},
        {"BCDtoINT 1", One_Node_File("", "BCDtoINT=\"1\""), [&](const TNodo& n) { EXPECT_TRUE(var(n).BCDtoINT); }},
        {"BCDtoINT yes", One_Node_File("", "BCDtoINT=\"yes\""),
         [&](const TNodo& n) { EXPECT_FALSE(var(n).BCDtoINT); }},
        {"StoNumber max", One_Node_File("", "StoNumber=\"4294967295\""),
         [&](const TNodo& n) { EXPECT_EQ(var(n).Storage_Number, 4294967295u); }},
        {"StoNumber hex max", One_Node_File("", "StoNumber=\"0xFFFFFFFF\""),
         [&](const TNodo& n) { EXPECT_EQ(var(n).Storage_Number, 4294967295u); }},
        {"StoNumber above", One_Node_File("", "StoNumber=\"4294967296\""),
         [&](const TNodo& n) { EXPECT_EQ(var(n).Storage_Number, 0u); }},
        {"StoNumber negative", One_Node_File("", "StoNumber=\"-1\""),
         [&](const TNodo& n) { EXPECT_EQ(var(n).Storage_Number, 0u); }},
        {"hexadecimal Unit and Tariff", One_Node_File("", "Unit=\"$0A\" Tariff=\"0x10\""),
         [&](const TNodo& n) {
             // Both hexadecimal prefixes are accepted: "$0A" gives 10 and "0x10" gives 16.
             EXPECT_EQ(var(n).Unita, 10);
             EXPECT_EQ(var(n).Tariff, 16);
         }},
        {"Topic missing", One_Node_File("", "Position=\"x\""),
         [&](const TNodo& n) {
             // A Position that is not a number falls back to 1, while Topic and Length default to
             // 0.
             EXPECT_EQ(var(n).Topic, 0);
             EXPECT_EQ(var(n).Position, 1);
             EXPECT_EQ(var(n).Length, 0);
         }},
        {"exported Cut_After", One_Node_File("Cut_After=\"3\""), [](const TNodo& n) { EXPECT_EQ(n.Cut_After, 3); }},
        {"comment and declaration before the root",
         One_Node_File("ID_Primary=\"9\"", "", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- exported -->\r\n"),
         [](const TNodo& n) { EXPECT_EQ(n.Node_ID_Primary, 9); }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file in one directory.
        const std::string path = dir.file("M_Bus.xml");
        WriteFile(path, c.file);
        TNodoList nodes;
        const TNetworkReadResult r = Read_MBus_Network(path, nodes);
        // Every case must read through without stopping, and the reader's error is shown if one
        // does stop.
        EXPECT_EQ(r.Result, TNetworkRead::Read) << r.Error;
        ASSERT_EQ(nodes.size(), 1u);
        c.check(nodes[0]);
    }
    // The editor shows the index: an exported "3" (frames) is its fourth choice.
    EXPECT_EQ(Frames_List().at(3), "4");
}

TEST(NetworkFile, ReadingStopsAtAFaultyElementAndSaysWhere)
{
    // A complete node with one valid variable, used as padding before and after the faulty
    // elements.
    const std::string good = "<Nodo Descrizione=\"a\"><Variabile Desc=\"1\" Type=\"1\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>";
    struct Case {
        const char* name;
        std::string body;
        size_t nodes;
        size_t lastNodeVariables;
        std::vector<std::string> inError;
    };
    // Reading stops at the first fault and keeps what came before it. Example: the third variable
    // of node 2 has no Desc, so the first node and node 2's first two variables are kept; the
    // fourth variable and the trailing node are dropped. A Group element counts as node 1 and
    // keeps nothing.
    const Case cases[] = {
        {"variable without Desc",
         good + "<Nodo Descrizione=\"b\"><Variabile Desc=\"1\" Type=\"1\" Fun_Field=\"0\" Dim=\"0\"/>"
                "<Variabile Desc=\"2\" Type=\"1\" Fun_Field=\"0\" Dim=\"0\"/>"
                "<Variabile Type=\"1\" Fun_Field=\"0\" Dim=\"0\"/><Variabile Desc=\"4\" Type=\"1\" Fun_Field=\"0\" Dim=\"0\"/>"
                "</Nodo>" + good,
         2, 2, {"M_Bus.xml", "node 2", "variable 3", "\"Desc\"", "missing"}},
        {"node without Descrizione", good + good + "<Nodo ID_Primary=\"3\"/>" + good, 2, 1,
         {"node 3", "\"Descrizione\"", "missing"}},
        {"Dim not a number",
         "<Nodo Descrizione=\"a\"><Variabile Desc=\"1\" Type=\"1\" Fun_Field=\"0\" Dim=\"x\"/></Nodo>", 1, 0,
         {"node 1", "variable 1", "\"Dim\"", "(\"x\")"}},
        {"Type not a number", "<Nodo Descrizione=\"a\"><Variabile Desc=\"1\" Type=\"abc\" Fun_Field=\"0\" Dim=\"1\"/></Nodo>",
         1, 0, {"node 1, variable 1: attribute \"Type\" is not a number (\"abc\")"}},
        {"Group of a code 4 file", "<Group Baudrate=\"2\" Parity=\"1\">" + good + "</Group>", 0, 0,
         {"node 1", "Group", "\"Descrizione\""}},
    };
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, "<M-Bus_Network>" + c.body + "</M-Bus_Network>");
        TNodoList nodes;
        const TNetworkReadResult r = Read_MBus_Network(path, nodes);
        EXPECT_EQ(r.Result, TNetworkRead::Stopped);
        ASSERT_EQ(nodes.size(), c.nodes);
        // Skipped when no node was kept, because back() on an empty list must not be called.
        if (c.nodes > 0) {
            EXPECT_EQ(nodes.back().Var_List.size(), c.lastNodeVariables);
        }
        // Each fragment must occur somewhere in the message, so the message names the file, the
        // element and the attribute.
        for (const std::string& part : c.inError) EXPECT_NE(r.Error.find(part), std::string::npos) << r.Error;
    }

    // A truncated file: unreadable, with the parser's reason and line.
    WriteFile(path, "<M-Bus_Network>\n" + good + "\n<Nodo Descrizione=\"x\"");
    TNodoList nodes;
    TNetworkReadResult r = Read_MBus_Network(path, nodes);
    EXPECT_EQ(r.Result, TNetworkRead::Unreadable);
    EXPECT_TRUE(nodes.empty());
    EXPECT_NE(r.Error.find("M_Bus.xml"), std::string::npos) << r.Error;
    EXPECT_NE(r.Error.find("line 3"), std::string::npos) << r.Error;

    // The same list is reused, and a missing file leaves it empty.
    r = Read_MBus_Network(dir.file("none.xml"), nodes);
    EXPECT_EQ(r.Result, TNetworkRead::Missing);
    EXPECT_TRUE(nodes.empty());
}

// A file of far more nodes or variables than the editor takes stops at the
// limit with the ones before it, saying so; the nodes past it are never
// made.
TEST(NetworkFile, AFileOfTooManyNodesOrVariablesStopsAtTheLimit)
{
    const std::string variable = "<Variabile Desc=\"v\" Type=\"1\" Fun_Field=\"0\" Dim=\"1\"/>\n";
    std::string manyNodes, manyVariables = "<Nodo Descrizione=\"one\">\n";
    // 200,000 empty nodes, followed by one node with 1000 more variables than the limit.
    for (int i = 0; i < 200000; ++i) manyNodes += "<Nodo Descrizione=\"n\"/>\n";
    for (int i = 0; i < Max_Network_Variables + 1000; ++i) manyVariables += variable;
    manyVariables += "</Nodo>\n";
    const struct {
        const char* name;
        std::string body;
        std::size_t nodes, lastNodeVariables;
        std::string error;
    } cases[] = {
        {"nodes", manyNodes, Max_Network_Nodes, 0,
         "the file holds more than " + std::to_string(Max_Network_Nodes) + " nodes; the first " +
             std::to_string(Max_Network_Nodes) + " are read"},
        {"variables", manyVariables, 1, Max_Network_Variables,
         "the file holds more than " + std::to_string(Max_Network_Variables) +
             " variables; the nodes and variables before node 1, variable " +
             std::to_string(Max_Network_Variables + 1) + " are read"},
    };
    TempDir dir;
    const std::string path = dir.file("M_Bus.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "<M-Bus_Network>\n" + c.body + "</M-Bus_Network>\n";
        WriteFile(path, text);
        TNodoList nodes;
        // Records the peak heap use for the length of the read. The bound is checked only where
        // this measurement is available.
        THeapPeak peak;
        const TNetworkReadResult r = Read_MBus_Network(path, nodes);
        if (THeapPeak::Measured()) {
            // The file's tree, and the nodes and variables taken.
            EXPECT_LT(peak.PeakBytes(), static_cast<long long>(10 * text.size() + (20 << 20)));
        }
        EXPECT_EQ(r.Result, TNetworkRead::Stopped);
        // The whole message must match: the path, ": ", then the limit text.
        EXPECT_EQ(r.Error, path + ": " + c.error);
        ASSERT_EQ(nodes.size(), c.nodes);
        EXPECT_EQ(nodes.back().Var_List.size(), c.lastNodeVariables);
    }
}

// The error names the file and the system's reason.
TEST(NetworkFile, FailedWriteKeepsTheOldFileAndNamesIt)
{
    TempDir dir;
    // The sub directory is never created, so writing there fails before anything is written.
    const std::string gone = dir.file("sub/M_Bus.xml"), path = dir.file("M_Bus.xml");
    std::string error;
    EXPECT_FALSE(Write_MBus_Network(gone, Fixture_Nodes(), error));
    EXPECT_EQ(error, gone + ": the file could not be written: No such file or directory");

    WriteFile(path, "<M-Bus_Network />\n");
    // Makes the next write fail with "no space left"; it is reset right after the call so later
    // writes are not affected.
    SimulateWriteFailure(ENOSPC);
    const bool written = Write_MBus_Network(path, Fixture_Nodes(), error);
    SimulateWriteFailure(0);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, path + ": the file could not be written: No space left on device");
    // The failed write leaves the existing file's content unchanged.
    EXPECT_EQ(ReadFile(path), "<M-Bus_Network />\n");
}

TEST(NetworkFile, CodeLists)
{
    // Pins the size of each code list and sample entries, since the stored numbers are indexes
    // into these lists.
    EXPECT_EQ(Type_Of_Data_List().size(), 26u);
    EXPECT_EQ(Type_Of_Data_List()[2], "Volume (m\xC2\xB3)");
    EXPECT_EQ(Type_Of_Data_List()[19], "Type of  Data in VIFE");
    EXPECT_EQ(Type_Of_Data_List()[21], "VIF is in ASCII");
    EXPECT_EQ(Function_Field_List(),
              (std::vector<std::string>{"Instantaneous Value", "Minimun Value", "Maximum Value", "Value During Error State"}));
    EXPECT_EQ(Dimension_List(),
              (std::vector<std::string>{"8", "16", "32", "64", "24", "48", "32 Real", "Variable Length"}));
    EXPECT_EQ(Unit_List().size(), 11u);
    EXPECT_EQ(Unit_List().back(), "10");
    ASSERT_EQ(Post_Operation_List().size(), 13u);
    EXPECT_EQ(Post_Operation_List()[0], "None");
    // Every entry after "None" starts with a space.
    for (size_t i = 1; i < Post_Operation_List().size(); ++i) EXPECT_EQ(Post_Operation_List()[i][0], ' ');
    EXPECT_EQ(Post_Operation_List()[7], " * 10");
    ASSERT_EQ(VIFE_List().size(), 152u);
    EXPECT_EQ(VIFE_List()[0], "Not Selected");
    EXPECT_EQ(VIFE_List()[17], "Password");
    EXPECT_EQ(VIFE_List()[38], "Volts ");
    EXPECT_EQ(VIFE_List()[69], "Cumul. count max power");
    EXPECT_EQ(VIFE_List()[151], "Overflow values");
    // The 250 entries run from "1" to "250", so index i stands for i + 1 frames.
    ASSERT_EQ(Frames_List().size(), 250u);
    EXPECT_EQ(Frames_List().front(), "1");
    EXPECT_EQ(Frames_List().back(), "250");
    EXPECT_EQ(Variables_List_List(), (std::vector<std::string>{"By Type", "By Position"}));
    EXPECT_EQ(MBus_Type_List(), (std::vector<std::string>{"wM-Bus", "M-Bus on wires"}));
}

} // namespace

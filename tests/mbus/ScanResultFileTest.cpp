// The scan result files: written by the engine at the end of a wired scan
// when it has a file name, and the radio form from a filled meter list.
#include "ScanTestSupport.h"
#include "XmlArtifacts.h"
#include "mbus/RadioTelegrams.h"
#include "mbus/MBusTestSupport.h"
#include "mbus/UMBus_Decode.h"
#include "mbus/UMBus_ScanFile.h"
#include "platform/services/Paths.h"
#include "platform/services/XmlDoc.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the names of e's direct children in document order, so a test can compare the exact
// sequence of a Variable's elements.
std::vector<std::string> Child_Names(pugi::xml_node e)
{
    std::vector<std::string> names;
    for (pugi::xml_node c : e.children()) names.push_back(c.name());
    return names;
}

TEST(ScanResultFile, WiredScanWritesItsMetersAtTheEnd)
{
    FixedClockAndFormats fixed;
    TempDir dir;
    const std::string path = dir.file("scan.xml");
    TScanRig rig;
    // One meter at primary address 5 with secondary address 0x12345678 that answers with a single
    // long frame; the bytes after the first record give the stored Variable checked at the end of
    // this test.
    rig.sim.Add_Meter(5, 0x12345678, {TGatewaySimulator::Long_Frame(5, 0x12345678, Hex("04 13 15 CD 5B 00 42 6C FF 2C"))});
    // The file name has to be set before the scan starts, because the engine writes the file only
    // when the scan ends.
    rig.engine->Set_SaveXMLFile(path);
    ASSERT_TRUE(rig.Start(saPrimaryAddress));
    ASSERT_TRUE(rig.Wait_End(true));
    // An empty text here means the write at the end of the scan succeeded.
    EXPECT_EQ(rig.engine->Last_Save_Error(), "");
    Keep_For_Xmllint(path, "scan_wired");

    TXmlDocument doc;
    ASSERT_EQ(doc.LoadFromFile(path), TXmlLoad::Read);
    EXPECT_EQ(std::string(doc.Root().name()), "SCAN_M-Bus_Wired");
    EXPECT_FALSE(doc.Root().next_sibling());  // no comment
    pugi::xml_node node = doc.Root().child("Node");
    EXPECT_STREQ(node.attribute("Primary_Address").value(), "5");
    EXPECT_STREQ(node.attribute("Secondary_Address").value(), "12345678");
    // The wired form writes the manufacturer as its three-letter code followed by a number in
    // parentheses.
    EXPECT_STREQ(node.attribute("Manufacturer").value(), "KAM (11309)");
    EXPECT_STREQ(node.attribute("Version").value(), "1");
    EXPECT_STREQ(node.attribute("Type").value(), "7");
    pugi::xml_node v = node.child("Variable");
    EXPECT_STREQ(v.attribute("Value").value(), "6016.277");
    EXPECT_STREQ(v.attribute("Type").value(), "Volume m3");
    // UST carries the unit, storage and tariff numbers; the stored Variable further down shows S1,
    // which matches its Storage_Number of 1.
    EXPECT_STREQ(v.attribute("UST").value(), "(U0S0T0)");
    // The order of the elements is fixed, so adding or moving any element makes this comparison
    // fail.
    EXPECT_EQ(Child_Names(v), (std::vector<std::string>{"Storage_Number", "Tariff", "Unit", "Data_Field",
                                                        "Function_Field", "Type", "Value", "DIF", "VIF", "DIFE",
                                                        "VIFE", "DATA"}));
    // Raw fields are written as hex with a leading "$", and DATA keeps the bytes in the order they
    // came in the frame.
    EXPECT_EQ(ElementText(v.child("VIF")), "$13");
    EXPECT_EQ(ElementText(v.child("DATA")), "$15CD5B00");
    EXPECT_EQ(ElementText(v.child("DIF")), "$04");
    EXPECT_EQ(ElementText(v.child("Data_Field")), "32 Bit Integer");
    EXPECT_EQ(ElementText(v.child("Function_Field")), "Istantaneous value");
    pugi::xml_node stored = v.next_sibling("Variable");
    EXPECT_STREQ(stored.attribute("UST").value(), "(U0S1T0)");
    EXPECT_EQ(ElementText(stored.child("Storage_Number")), "1");
}

// Without Set_SaveXMLFile the engine's file name stays empty and nothing is written.
TEST(ScanResultFile, NoFileWithoutAName)
{
    TempDir dir;
    TScanRig rig;
    rig.sim.Add_Meter(5, 0x12345678, {TGatewaySimulator::Long_Frame(5, 0x12345678, Hex("04 13 15 CD 5B 00"))});
    ASSERT_TRUE(rig.Start(saPrimaryAddress));
    ASSERT_TRUE(rig.Wait_End(true));
    EXPECT_EQ(rig.engine->SaveXMLFile(), "");
    // Nothing was written into the temp directory, so reading where the file would be gives an
    // empty text.
    EXPECT_EQ(ReadFile(dir.file("scan.xml")), "");
}

TEST(ScanResultFile, FailedWriteIsKeptAsTheEngineLastSaveError)
{
    TempDir dir;
    // The "gone" directory is never created, so opening the file for writing fails.
    const std::string path = dir.file("gone/scan.xml");
    TScanRig rig;
    rig.sim.Add_Meter(5, 0x12345678, {TGatewaySimulator::Long_Frame(5, 0x12345678, Hex("04 13 15 CD 5B 00"))});
    rig.engine->Set_SaveXMLFile(path);
    ASSERT_TRUE(rig.Start(saPrimaryAddress));
    ASSERT_TRUE(rig.Wait_End(true));
    // The scan still ends normally (Wait_End passed), and the failure is kept as the path, a fixed
    // message and then the system's error text.
    EXPECT_EQ(rig.engine->Last_Save_Error(),
              path + ": the scan result file could not be written: No such file or directory");
    // The next scan starts with no error kept.
    rig.engine->Set_SaveXMLFile(dir.file("scan.xml"));
    // Starting again clears the kept error, so the successful write afterwards leaves it empty.
    ASSERT_TRUE(rig.Start(saPrimaryAddress));
    ASSERT_TRUE(rig.Wait_End(true));
    EXPECT_EQ(rig.engine->Last_Save_Error(), "");
}

// A wireless scan that heard a meter writes the radio form when it is stopped.
TEST(ScanResultFile, WirelessScanWritesItsMetersAtTheEnd)
{
    FixedClockAndFormats fixed;
    TempDir dir;
    const std::string path = dir.file("radio_scan.xml");
    TScanRig rig(TGatewaySimulator::TRadio::Telit);
    rig.engine->Set_SaveXMLFile(path);
    ASSERT_TRUE(rig.Start_Wireless(5, 0));
    ASSERT_TRUE(rig.Wait_Listening());
    // A plain telegram of a KAM meter 0x0ABC1234, version 1, device type 7.
    ASSERT_TRUE(rig.Radio(Framed("44 2D2C 3412BC0A 01 07 7A 01 00 0000 0413 15CD5B00")));
    // While the engine is still listening, no file exists yet; it is written only when the scan
    // stops.
    EXPECT_FALSE(FileExists(path));  // not before the end of the scan
    // Stopping the scan is what triggers the write of the radio form.
    rig.engine->Stop_Scan();
    ASSERT_TRUE(rig.Wait_Stopped());
    EXPECT_EQ(rig.engine->Last_Save_Error(), "");
    Keep_For_Xmllint(path, "scan_radio_engine");
    TXmlDocument doc;
    ASSERT_EQ(doc.LoadFromFile(path), TXmlLoad::Read);
    EXPECT_EQ(std::string(doc.Root().name()), "SCAN_M-Bus_Wireless");
    pugi::xml_node node = doc.Root().child("Node");
    // Unlike the wired form, the radio form writes only the manufacturer code, with no number.
    EXPECT_STREQ(node.attribute("Manufacturer").value(), "KAM");
    EXPECT_STREQ(node.attribute("Address").value(), "0ABC1234");
    EXPECT_STREQ(node.attribute("Version").value(), "1");
    EXPECT_STREQ(node.attribute("Device_Type").value(), "7");
    EXPECT_STREQ(node.attribute("Cripted").value(), "False");
    EXPECT_STREQ(node.child("Variable").attribute("Value").value(), "6016.277");
    EXPECT_EQ(ElementText(node.child("Variable").child("DATA")), "$15CD5B00");
    // A meter heard once gives exactly one Node.
    EXPECT_FALSE(node.next_sibling("Node"));
}

TEST(ScanResultFile, RadioMeters)
{
    FixedClockAndFormats fixed;
    TempDir dir;
    const std::string path = dir.file("radio.xml");
    std::vector<std::shared_ptr<TSlave_wMBus>> meters;
    // One plain meter and one Cripted meter; the Cripted one gets no records.
    for (const auto& [address, cripted] : {std::pair<std::uint32_t, bool>{0x00012345u, false}, {0xABCDEF01u, true}}) {
        auto m = std::make_shared<TSlave_wMBus>();
        m->ALA_Manu_str = "ELS";
        // 0xABCDEF01 is above the int32 range, so it is stored as a negative number, yet the file
        // still shows ABCDEF01, which means the address is written as unsigned hex.
        m->ALA_Address = static_cast<std::int32_t>(address);
        m->ALA_Version = 51;
        m->ALA_DeviceType = 3;
        m->Cripted = cripted;
        // Only the plain meter is decoded; the Cripted meter keeps an empty List_Var, so its Node
        // gets no Variable.
        if (!cripted) Decode_Records(m->List_Var, Hex("04 13 15 CD 5B 00"), mtWireless);
        meters.push_back(m);
    }
    std::string error;
    // This calls the writer directly, with no engine, and on failure it fills error, which is
    // streamed into the assertion message.
    ASSERT_TRUE(Save_Scan_Result_Wireless(path, meters, error)) << error;
    Keep_For_Xmllint(path, "scan_radio");
    TXmlDocument doc;
    ASSERT_EQ(doc.LoadFromFile(path), TXmlLoad::Read);
    EXPECT_EQ(std::string(doc.Root().name()), "SCAN_M-Bus_Wireless");
    pugi::xml_node first = doc.Root().child("Node");
    pugi::xml_node second = first.next_sibling("Node");
    EXPECT_STREQ(first.attribute("Manufacturer").value(), "ELS");
    // Addresses are padded to eight uppercase hex digits, so 0x12345 is written as 00012345.
    EXPECT_STREQ(first.attribute("Address").value(), "00012345");
    EXPECT_STREQ(second.attribute("Address").value(), "ABCDEF01");
    EXPECT_STREQ(first.attribute("Version").value(), "51");
    EXPECT_STREQ(first.attribute("Device_Type").value(), "3");
    EXPECT_STREQ(first.attribute("Cripted").value(), "False");
    EXPECT_STREQ(second.attribute("Cripted").value(), "True");
    EXPECT_STREQ(first.child("Variable").attribute("Value").value(), "6016.277");
    EXPECT_FALSE(second.child("Variable"));
}

} // namespace

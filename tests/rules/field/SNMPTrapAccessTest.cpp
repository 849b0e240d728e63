// The SNMP agent objects' tables on bare grids: the checks in their order
// and wording, the description duplicates over both pages, the numbering of
// the enabled objects, loading and the file.
#include "../frame/RuleTables.h"
#include "rules/field/USNMP_MIB.h"
#include "rules/field/USNMP_Trap_Access.h"

#include <gtest/gtest.h>

using ULanguage::Text;

namespace {

using Cells = std::vector<std::pair<int, std::string>>;

// One enabled object of each page whose every cell passes.
Cells Good_Read()
{
    using namespace SNMP_Read_Col;
    // Every cell of this read-page row passes its check: an "Int" of 16 bits at bit 0, a lowercase
    // description and a dotted four-part address. The timer is off, so the empty Time is not
    // looked at. The cases below lay only the cells they change over this row.
    return {{Enable, "Y"},  {Community, "Korvan"}, {Type, "Int"},       {On_Timer, "N"},
            {Time, ""},     {Position, "0"},       {Bit, "0"},          {NumBits, "16"},
            {Description, "temp"}, {IP_Address, "10.0.0.1"}, {Conversion, "None"}};
}
Cells Good_Write()
{
    using namespace SNMP_Write_Col;
    // A "String" object here stays within the string limits that the read page's cases show: bit 0
    // and no more than 16 bits. Its description differs from the read row's "temp", so filling
    // both pages raises no duplicate.
    return {{Enable, "Y"}, {Community, "Dimsoly"}, {Type, "String"}, {Position, "12"},
            {Bit, "0"},    {NumBits, "4"},         {Description, "level"}, {Conversion, "Float"}};
}

// The row number and the language text follow each other with no separator. For example, Error(1,
// 3965) is "Error row 1" followed by text 3965 of the default language that RuleTables loads.
std::string Error(int row, int text) { return "Error row " + std::to_string(row) + Text(text); }

} // namespace

TEST(SNMPAgentObjects, ChecksOneEnabledRowAtATime)
{
    RuleTables t(SNMP_Trap_Access_Desc(), "SNMP_Trap.xml");
    // Each page has 256 object rows (1 to 256) below row 0.
    EXPECT_EQ(t.G(0).RowCount(), 257);
    EXPECT_EQ(t.G(0).ColCount(), 15);
    EXPECT_EQ(t.G(1).RowCount(), 257);
    EXPECT_EQ(t.G(1).ColCount(), 10);
    // A fixed-name fault puts the refused name between two message parts, and the read page uses
    // its own opening part.
    const std::string fixedData =
        "Error row 1" + std::string(Msg_Desc_Fixed_Name_Read) + "data" + Msg_Desc_Fixed_Name_End;
    // Taken together, the cases set these limits. An "Int" (in any case) takes 1 to 64 bits. Any
    // other type takes bit 0 and at most 16 bits. A timer that is on ("y" too) needs a Time from 1
    // to 1000000000, and Time is ignored while the timer is off. A description may be empty, but
    // "Temp1", "1temp", "temp_1" and "temp " are refused. Each page reports through its own text
    // numbers.
    struct Case {
        int page;
        Cells cells;  // over the page's good row
        std::string message;
    } cases[] = {
        {0, {}, ""},
        {1, {}, ""},
        {0, {{SNMP_Read_Col::Type, "String"}, {SNMP_Read_Col::Bit, "3"}, {SNMP_Read_Col::NumBits, "4"}},
         Error(1, 3965)},
        {0, {{SNMP_Read_Col::Type, "String"}, {SNMP_Read_Col::Bit, "0"}, {SNMP_Read_Col::NumBits, "17"}},
         Error(1, 3967)},
        {0, {{SNMP_Read_Col::Type, "String"}, {SNMP_Read_Col::NumBits, "16"}}, ""},
        {0, {{SNMP_Read_Col::Type, "Int"}, {SNMP_Read_Col::NumBits, "64"}}, ""},
        {0, {{SNMP_Read_Col::NumBits, "65"}}, Error(1, 3966)},
        {0, {{SNMP_Read_Col::NumBits, "0"}}, Error(1, 3966)},
        // Any type but "Int" (in any case) is a string.
        {0, {{SNMP_Read_Col::Type, "int"}, {SNMP_Read_Col::Bit, "5"}, {SNMP_Read_Col::NumBits, "64"}}, ""},
        {0, {{SNMP_Read_Col::Type, "Float"}, {SNMP_Read_Col::NumBits, "64"}}, Error(1, 3967)},
        {1, {{SNMP_Write_Col::Type, "String"}, {SNMP_Write_Col::Bit, "1"}}, Error(1, 3972)},
        {1, {{SNMP_Write_Col::NumBits, "17"}}, Error(1, 3974)},
        {1, {{SNMP_Write_Col::Type, "Int"}, {SNMP_Write_Col::NumBits, "65"}}, Error(1, 3973)},
        {0, {{SNMP_Read_Col::Description, "temp1"}}, ""},
        {1, {{SNMP_Write_Col::Description, "temp1"}}, ""},
        {0, {{SNMP_Read_Col::Description, ""}}, ""},
        {0, {{SNMP_Read_Col::Description, "Temp1"}}, Error(1, 3977)},
        {0, {{SNMP_Read_Col::Description, "1temp"}}, Error(1, 3977)},
        {0, {{SNMP_Read_Col::Description, "temp_1"}}, Error(1, 3977)},
        {0, {{SNMP_Read_Col::Description, "temp "}}, Error(1, 3977)},
        {1, {{SNMP_Write_Col::Description, "Temp1"}}, Error(1, 3979)},
        {1, {{SNMP_Write_Col::Description, "1temp"}}, Error(1, 3979)},
        {1, {{SNMP_Write_Col::Description, "temp_1"}}, Error(1, 3979)},
        {0, {{SNMP_Read_Col::Community, "my-comm"}}, Error(1, 3976)},
        {0, {{SNMP_Read_Col::Community, "Korvan"}}, ""},
        {0, {{SNMP_Read_Col::Community, "public2"}}, ""},
        {1, {{SNMP_Write_Col::Community, "my comm"}}, Error(1, 3978)},
        {0, {{SNMP_Read_Col::IP_Address, "192.168.1.300"}}, Error(1, 3968)},
        {0, {{SNMP_Read_Col::IP_Address, "192.168.1"}}, Error(1, 3968)},
        {0, {{SNMP_Read_Col::IP_Address, ""}}, Error(1, 3968)},
        {0, {{SNMP_Read_Col::IP_Address, "10.0.0.1"}}, ""},
        {0, {{SNMP_Read_Col::On_Timer, "Y"}, {SNMP_Read_Col::Time, "0"}}, Error(1, 3962)},
        {0, {{SNMP_Read_Col::On_Timer, "y"}, {SNMP_Read_Col::Time, ""}}, Error(1, 3962)},
        {0, {{SNMP_Read_Col::On_Timer, "Y"}, {SNMP_Read_Col::Time, "1000000000"}}, ""},
        {0, {{SNMP_Read_Col::On_Timer, "Y"}, {SNMP_Read_Col::Time, "1000000001"}}, Error(1, 3962)},
        {0, {{SNMP_Read_Col::Time, "x"}}, ""},
        {0, {{SNMP_Read_Col::Type, " "}}, Error(1, 3961)},
        {1, {{SNMP_Write_Col::Type, ""}}, Error(1, 3969)},
        {0, {{SNMP_Read_Col::Position, ""}}, Error(1, 3963)},
        {1, {{SNMP_Write_Col::Position, ""}}, Error(1, 3970)},
        {0, {{SNMP_Read_Col::Bit, ""}}, Error(1, 3964)},
        {1, {{SNMP_Write_Col::Bit, ""}}, Error(1, 3971)},
        {0, {{SNMP_Read_Col::Conversion, ""}}, Error(1, 3985)},
        {1, {{SNMP_Write_Col::Conversion, " "}}, Error(1, 3986)},
        // A name the MIB file defines itself.
        {0, {{SNMP_Read_Col::Description, "data"}}, fixedData},
        // The first fault in the table's order is the one shown.
        {0, {{SNMP_Read_Col::Community, "a-b"}, {SNMP_Read_Col::Type, ""}, {SNMP_Read_Col::Conversion, ""}},
         Error(1, 3976)},
        {0, {{SNMP_Read_Col::Description, "X"}, {SNMP_Read_Col::IP_Address, "1"}}, Error(1, 3977)},
        {0, {{SNMP_Read_Col::IP_Address, "1"}, {SNMP_Read_Col::Conversion, ""}}, Error(1, 3968)},
    };
    for (const Case& c : cases) {
        // Reset runs before each case so that cells changed by the previous case do not carry over
        // into this one.
        t.frame->Reset();
        // The other page's row stays empty (its key ends it at once).
        t.Fill(c.page, 1, c.page == 0 ? Good_Read() : Good_Write());
        // The overlay must follow the good row, because a cell it names replaces the good value.
        t.Fill(c.page, 1, c.cells);
        std::string what = "page " + std::to_string(c.page) + ": ";
        // The trace names the page and each overlaid column index with its text, so a failing case
        // can be found.
        for (const auto& [col, text] : c.cells) what += std::to_string(col) + "=" + text + " ";
        // An empty expected message means no row fails.
        EXPECT_EQ(t.Fault(), c.message) << what;
    }
}

TEST(SNMPAgentObjects, DescriptionsTheMIBFileDefinesItselfAreRefused)
{
    RuleTables t(SNMP_Trap_Access_Desc(), "SNMP_Trap.xml");
    // The numbered names are accepted only in the forms shown here: "trapval1" and "trapval256"
    // are refused as descriptions, while "trapval0", "trapval01" and a bare "trapval" pass.
    for (const char* name : {"data", "traps", "trapsval", "gateway", "identity", "application", "hellostring",
                             "countin", "countout", "bufferin", "bufferout", "bufferinval", "bufferoutval",
                             "bufferinblk1", "bufferinblk8", "bufferoutblk1", "bufferoutblk8", "bufferinval3",
                             "bufferoutval12", "trapval1", "trapval256", "quembo", "enterprises"}) {
        // The name is first checked by the MIB predicate itself and then through the write page's
        // table, so the two have to agree.
        EXPECT_TRUE(USNMP_MIB::MIB_Fixed_Name(name)) << name;
        t.frame->Reset();
        t.Fill(1, 1, Good_Write());
        t.Fill(1, 1, {{SNMP_Write_Col::Description, name}});
        // On the write page the fault opens with the write-page part of the message, with the name
        // between that part and the common ending.
        EXPECT_EQ(t.Fault(), "Error row 1" + std::string(Msg_Desc_Fixed_Name_Write) + name + Msg_Desc_Fixed_Name_End);
    }
    // Names the module never generates pass.
    for (const char* name : {"datas", "trapval", "trapval0", "trapval01", "bufferinblk", "trapvalx", "mydata"})
        EXPECT_FALSE(USNMP_MIB::MIB_Fixed_Name(name)) << name;
}

TEST(SNMPAgentObjects, DescriptionsDifferOverBothPagesOnceBothPass)
{
    using namespace SNMP_Read_Col;
    RuleTables t(SNMP_Trap_Access_Desc(), "SNMP_Trap.xml");
    // The duplicate message carries no "Error row" prefix and names no row.
    const std::string duplicate = "Error!! The Descriptions must be all differents";
    EXPECT_EQ(Text(3980), duplicate);
    t.Fill(0, 1, Good_Read());
    t.Fill(1, 1, Good_Write());
    // "temp" on the write page now matches the read page's "temp", so descriptions are compared
    // across both pages.
    t.Fill(1, 1, {{SNMP_Write_Col::Description, "temp"}});
    EXPECT_EQ(t.Fault(), duplicate);
    // A fault of a row comes first, even one after the duplicate.
    t.Fill(1, 2, Good_Write());
    t.Fill(1, 2, {{SNMP_Write_Col::Description, "other"}, {SNMP_Write_Col::Conversion, ""}});
    // Row 2's own fault is reported even though the duplicate sits on row 1. The checks of every
    // row run before descriptions are compared.
    EXPECT_EQ(t.Fault(), Error(2, 3986));
    t.Fill(1, 2, {{SNMP_Write_Col::Conversion, "None"}});
    EXPECT_EQ(t.Fault(), duplicate);
    // The same description on a disabled row is not compared.
    t.Fill(1, 1, {{SNMP_Write_Col::Enable, "N"}});
    EXPECT_EQ(t.Fault(), "");
    // Case counts.
    t.Fill(1, 1, {{SNMP_Write_Col::Enable, "Y"}, {SNMP_Write_Col::Description, "tEmp"}});
    // "tEmp" passes its row check and differs from "temp", so the comparison is case-sensitive.
    EXPECT_EQ(t.Fault(), "");
    // Two enabled rows with empty descriptions on one page.
    t.Fill(0, 2, Good_Read());
    t.Fill(0, 1, {{Description, ""}});
    t.Fill(0, 2, {{Description, ""}});
    // Two empty descriptions count as equal.
    EXPECT_EQ(t.Fault(), duplicate);
    // Rows after the first empty community name are not compared either.
    t.Fill(0, 2, {{Community, " "}});
    // A blank community (" ") ends the rows that are compared, and that row is left out as well.
    // Without this, row 2's empty description would match row 1's.
    EXPECT_EQ(t.Fault(), "");
    // The box shows the text alone.
    t.Fill(0, 3, Good_Read());
    // Row 2 is back in the comparison, and rows 1 and 2 again share an empty description. Row 3's
    // "temp" is unique, because write row 1 now holds "tEmp".
    t.Fill(0, 2, {{Community, "x"}});
    // OK refuses the tables while the duplicate stands and shows exactly one error box.
    EXPECT_FALSE(t.frame->OK());
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, duplicate);
    EXPECT_EQ(t.boxes.shown[0].type, TMsgDlgType::mtError);
}

TEST(SNMPAgentObjects, ColumnZeroNumbersTheEnabledObjects)
{
    using namespace SNMP_Read_Col;
    RuleTables t(SNMP_Trap_Access_Desc(), "SNMP_Trap.xml");
    // The write section comes before the read section in this file, and each is still loaded onto
    // its own page.
    WriteFile(t.path, "<SNMP_Trap><SNMP_Trap_Write>"
                      "<row Enable=\"n\" Community_Name=\"a\"/><row Enable=\"y\" Community_Name=\"b\"/>"
                      "</SNMP_Trap_Write><SNMP_Trap_Read>"
                      "<row Enable=\"Y\" Community_Name=\"a\"/><row Enable=\"N\" Community_Name=\"b\"/>"
                      "<row Enable=\"Y\" Community_Name=\"c\"/><row Enable=\" Y\" Community_Name=\"d\"/>"
                      "</SNMP_Trap_Read></SNMP_Trap>");
    EXPECT_EQ(t.frame->Show(), TXmlLoad::Read);
    // Rows after the file's are empty and enabled: they count on.
    const std::vector<std::string> read = {"1", "", "2", "", "3", "4"};
    // "n" and "N" rows are left unnumbered. The " Y" with a leading blank is still counted, which
    // makes row 6 the fourth object.
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(t.G(0).GetCellEx(0, r), read[static_cast<size_t>(r - 1)]) << r;
    // Rows 7 to 256 are enabled and keep counting. Of 256 rows, two (rows 2 and 4) are disabled,
    // which gives 254.
    EXPECT_EQ(t.G(0).GetCellEx(0, 256), "254");
    EXPECT_EQ(t.G(1).GetCellEx(0, 1), "");
    EXPECT_EQ(t.G(1).GetCellEx(0, 2), "1");
    EXPECT_EQ(t.G(1).GetCellEx(0, 3), "2");
    t.G(0).SetCellEx(Enable, 2, "Y");
    // Only page 0 is renumbered: row 2 takes "2", the following rows shift up by one, and page 1
    // keeps its numbers.
    t.frame->Number_Enabled(0);
    EXPECT_EQ(t.G(0).GetCellEx(0, 2), "2");
    EXPECT_EQ(t.G(0).GetCellEx(0, 3), "3");
    EXPECT_EQ(t.G(1).GetCellEx(0, 2), "1");
}

TEST(SNMPAgentObjects, LoadingTakesDefaultsAndTheFileRoundTrips)
{
    using namespace SNMP_Read_Col;
    RuleTables t(SNMP_Trap_Access_Desc(), "SNMP_Trap.xml");
    // With no rule file present, OK writes an empty read section, then an empty write section,
    // then the version comment.
    EXPECT_EQ(t.Written(), "<SNMP_Trap>\n\t<SNMP_Trap_Read />\n\t<SNMP_Trap_Write />\n</SNMP_Trap>\n"
                           "<!--SW_VERSION = 1.001-->\n");
    // The row gives only a community and a type, and every other column is filled from the
    // loader's defaults.
    WriteFile(t.path, "<SNMP_Trap><SNMP_Trap_Read><row Community_Name=\"Korvan\" Type=\"Int\"/></SNMP_Trap_Read>"
                      "</SNMP_Trap>");
    EXPECT_EQ(t.frame->Show(), TXmlLoad::Read);
    EXPECT_EQ(t.G(0).GetCellEx(Enable, 1), "Y");
    EXPECT_EQ(t.G(0).GetCellEx(On_Change, 1), "N");
    EXPECT_EQ(t.G(0).GetCellEx(On_Command, 1), "N");
    EXPECT_EQ(t.G(0).GetCellEx(On_Timer, 1), "N");
    EXPECT_EQ(t.G(0).GetCellEx(Conversion, 1), "None");
    EXPECT_EQ(t.G(0).GetCellEx(Time, 1), "");
    // The reset of the rows after the file's: "Y" and empty cells.
    EXPECT_EQ(t.G(0).GetCellEx(Enable, 2), "Y");
    EXPECT_EQ(t.G(0).GetCellEx(On_Change, 2), "");
    EXPECT_EQ(t.G(1).GetCellEx(SNMP_Write_Col::Conversion, 1), "");

    // The second row has community "x-y", which an enabled row would be refused for. Because the
    // row is disabled, the check skips it. "&amp;" tests that escaping survives the round trip.
    const std::string sample =
        "<SNMP_Trap>\n\t<SNMP_Trap_Read>\n"
        "\t\t<row Enable=\"Y\" Community_Name=\"Korvan\" Type=\"Int\" On_Change=\"Y\" On_Command=\"N\" "
        "On_Timer=\"Y\" Time=\"1000\" Position=\"1439\" Bit=\"7\" NumBits=\"1\" Description=\"alarm\" "
        "IP_Address=\"192.168.2.10\" Conversion=\"Float / 100\" Mnemonic=\"hall &amp; stairs\" />\n"
        "\t\t<row Enable=\"N\" Community_Name=\"x-y\" Type=\"\" On_Change=\"\" On_Command=\"\" On_Timer=\"\" "
        "Time=\"\" Position=\"\" Bit=\"\" NumBits=\"\" Description=\"\" IP_Address=\"\" Conversion=\"\" "
        "Mnemonic=\"\" />\n"
        "\t</SNMP_Trap_Read>\n\t<SNMP_Trap_Write>\n"
        "\t\t<row Enable=\"Y\" Community_Name=\"Dimsoly\" Type=\"String\" Position=\"0\" Bit=\"0\" NumBits=\"16\" "
        "Description=\"setpoint\" Conversion=\"Float * 10\" Mnemonic=\"\" />\n"
        "\t</SNMP_Trap_Write>\n</SNMP_Trap>\n<!--SW_VERSION = 1.001-->\n";
    WriteFile(t.path, sample);
    EXPECT_EQ(t.frame->Show(), TXmlLoad::Read);
    EXPECT_EQ(t.Fault(), "");
    // The file is rewritten byte for byte, with its attribute order, tab indentation, " />"
    // endings and version comment. The empty rows after the file's are not written.
    EXPECT_EQ(t.Written(), sample);
}

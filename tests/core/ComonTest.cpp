// Program state: the settings file and the configuration file paths.
#include "core/UComon.h"
#include "platform/services/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

using namespace UComon;

namespace {

// Mirrors the seven saved globals, so a whole state can be set, read back and compared in one
// step; the defaulted == compares field by field.
struct Settings {
    std::string project, ip, language;
    bool internet, update, jump, autoSize;
    bool operator==(const Settings&) const = default;
};

// Lets gtest print a failing state; the four flags come out as a run of 0 and 1 digits.
std::ostream& operator<<(std::ostream& os, const Settings& s)
{
    return os << "{'" << s.project << "', '" << s.ip << "', '" << s.language << "', " << s.internet
              << s.update << s.jump << s.autoSize << "}";
}

// Current and SetCurrent must list the globals in the struct's field order, or values land in the
// wrong field.
Settings Current()
{
    return {Project_Name, Device_IP, Language_Name, Opt_Enable_Internet, Opt_Enable_Update,
            Opt_Jump_Field_Tables, Opt_DblClick_Auto_Size};
}

void SetCurrent(const Settings& s)
{
    Project_Name = s.project;
    Device_IP = s.ip;
    Language_Name = s.language;
    Opt_Enable_Internet = s.internet;
    Opt_Enable_Update = s.update;
    Opt_Jump_Field_Tables = s.jump;
    Opt_DblClick_Auto_Size = s.autoSize;
}

// What Read_Setting leaves when the file is missing or unreadable, as the tests below expect: no
// project, this IP, English and every flag off.
const Settings kDefaults{"", "192.168.2.205", "English", false, false, false, false};
// The project name carries '<', '>', '&' and non-ASCII bytes, so the golden file pins down how
// they are escaped.
const Settings kValues{"Plant <A> & B \xC3\xA4", "10.0.0.7", "Deutsch", true, false, true, true};
// Differs from kDefaults in every field, so a read that keeps an old value where it should set a
// default shows up as a mismatch.
const Settings kStale{"stale", "1.1.1.1", "Stale", true, true, true, true};

class Comon : public ::testing::Test {
protected:
    // Init_State on a fresh temp folder puts Settings_File and the derived folders inside it, so
    // each test works on its own files.
    void SetUp() override { Init_State(dir.path()); }
    TempDir dir;
};

} // namespace

TEST_F(Comon, SavedSettingsMatchGoldenFiles)
{
    const struct {
        Settings state;
        const char* golden;
    } cases[] = {{kDefaults, "Zelvator_defaults.xml"}, {kValues, "Zelvator_values.xml"}};
    for (const auto& c : cases) {
        SetCurrent(c.state);
        ASSERT_TRUE(Save_Setting());
        EXPECT_EQ(ReadFile(PathJoin(dir.path(), "Zelvator.xml")), ReadFile(TestDataPath(c.golden)))
            << c.golden;
        // Staling the globals first means the comparison passes only if Read_Setting rewrote every
        // field.
        SetCurrent(kStale);
        Read_Setting();
        EXPECT_EQ(Current(), c.state) << c.golden;
    }
}

TEST_F(Comon, ReadSettingTable)
{
    const std::string body = "<lastproj><projectname>P1</projectname></lastproj>"
                             "<lastipadd><ipaddress>10.1.2.3</ipaddress></lastipadd>"
                             "<lastlang><language>Italiano</language></lastlang>";
    const std::string flags = "<lastinternet><enable_internet>1</enable_internet>"
                              "<enable_update>1</enable_update>"
                              "<enable_jump_field_tables>1</enable_jump_field_tables>"
                              "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet>";
    const std::string full = "<Conf_Settings>" + body + flags + "</Conf_Settings>";
    const Settings fullValues{"P1", "10.1.2.3", "Italiano", true, true, true, true};
    const Settings noFlags{"P1", "10.1.2.3", "Italiano", false, false, false, false};

    // Putting a zero byte after each byte of the ASCII text, following the FF FE mark, gives the
    // UTF-16LE form of the same file.
    std::string utf16 = "\xFF\xFE";
    for (char c : "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n" + full + "\r\n") {
        utf16 += c;
        utf16 += '\0';
    }
    utf16.resize(utf16.size() - 2); // the terminating NUL of the loop

    // The expected values show the reading rules. The root's name is not checked. An absent
    // element keeps its default, while an empty one gives "": the empty ipaddress case reads ""
    // instead of 192.168.2.205. A flag is set only by exactly "1". Names must match in case and
    // sit under their group. A truncated or non-XML file yields all defaults, even where its first
    // half held values.
    const struct {
        const char* what;
        std::string file;
        Settings expected;
    } cases[] = {
        {"all values", full, fullValues},
        {"another root name", "<Settings>" + body + flags + "</Settings>", fullValues},
        {"declaration, BOM, comment and CRLF before the root",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- written elsewhere -->\r\n" + full, fullValues},
        {"UTF-16LE with BOM", utf16, fullValues},
        {"indented with whitespace", "<Conf_Settings>\n\t<lastproj>\n\t\t<projectname>P1</projectname>\n"
                                     "\t</lastproj>\n</Conf_Settings>\n",
         {"P1", "192.168.2.205", "English", false, false, false, false}},
        {"missing lastinternet", "<Conf_Settings>" + body + "</Conf_Settings>", noFlags},
        {"empty ipaddress",
         "<Conf_Settings><lastipadd><ipaddress/></lastipadd>" + flags + "</Conf_Settings>",
         {"", "", "English", true, true, true, true}},
        {"flags other than \"1\"",
         "<Conf_Settings><lastinternet><enable_internet>01</enable_internet>"
         "<enable_update>true</enable_update><enable_jump_field_tables/>"
         "<Double_Click_Auto_Size> 1</Double_Click_Auto_Size></lastinternet></Conf_Settings>",
         kDefaults},
        {"names are case-sensitive",
         "<Conf_Settings><LastProj><projectname>P1</projectname></LastProj>"
         "<lastipadd><IpAddress>10.1.2.3</IpAddress></lastipadd></Conf_Settings>",
         kDefaults},
        {"value not under its group",
         "<Conf_Settings><projectname>P1</projectname><lastlang/></Conf_Settings>", kDefaults},
        {"truncated file", full.substr(0, full.size() / 2), kDefaults},
        {"not XML", "projectname=P1\n", kDefaults},
        {"empty file", "", kDefaults},
    };
    for (const auto& c : cases) {
        WriteFile(Settings_File(), c.file);
        SetCurrent(kStale);
        // Set so the check can show that Read_Setting clears the folder whatever the file holds.
        Project_Folder = "stale";
        Read_Setting();
        EXPECT_EQ(Current(), c.expected) << c.what;
        EXPECT_EQ(Project_Folder, "") << c.what;
    }

    // With no file at all, the defaults again.
    DeleteFile(Settings_File());
    SetCurrent(kStale);
    Read_Setting();
    EXPECT_EQ(Current(), kDefaults) << "missing file";
}

TEST_F(Comon, SaveThenReadGivesTheSameValues)
{
    // Blank-only values, inner tabs and CRLF, and text with "]]>", comment marks and quotes must
    // survive a save and a read unchanged, so neither side trims or alters them.
    const Settings cases[] = {
        kDefaults,
        kValues,
        {" ", "  ", "\t", true, true, false, false},
        {"  two  blanks  ", " 10.0.0.1 ", "Fran\xC3\xA7" "ais", false, true, false, true},
        {"line1\r\nline2\ttab", "]]> <!-- -->", "\"quoted\" 'single'", false, false, true, false},
    };
    for (const auto& c : cases) {
        SetCurrent(c);
        ASSERT_TRUE(Save_Setting());
        SetCurrent(kStale);
        Read_Setting();
        EXPECT_EQ(Current(), c);
    }
}

TEST_F(Comon, UnreadableSettingsAreRewrittenOnSave)
{
    // The file is cut off inside the root, so the read gives defaults and the save writes exactly
    // the defaults file.
    WriteFile(Settings_File(), "<Conf_Settings><lastproj>");
    Read_Setting();
    ASSERT_TRUE(Save_Setting());
    EXPECT_EQ(ReadFile(Settings_File()), ReadFile(TestDataPath("Zelvator_defaults.xml")));
}

// What the user had in an unreadable settings file is kept beside it
// before the file is rewritten: one copy, the latest.
TEST_F(Comon, UnreadableSettingsAreKeptAsBadBeforeTheyAreReplaced)
{
    const std::string bad = Settings_File() + ".bad";
    // Each pass checks .bad against its own content, so the second pass must overwrite the copy
    // the first one made.
    for (const char* damaged : {"<Conf_Settings><lastproj>Plant 1", "\xFF\xFE<broken"}) {
        WriteFile(Settings_File(), damaged);
        Read_Setting();
        EXPECT_EQ(Current(), kDefaults);
        ASSERT_TRUE(Save_Setting());
        EXPECT_EQ(ReadFile(bad), damaged);
        EXPECT_EQ(ReadFile(Settings_File()), ReadFile(TestDataPath("Zelvator_defaults.xml")));
    }
    // A readable file is replaced without a copy; the old copy stays as it was.
    Read_Setting();
    ASSERT_TRUE(Save_Setting());
    EXPECT_EQ(ReadFile(bad), "\xFF\xFE<broken");
    // Only the settings file and its one copy exist in the folder; no other backup is made.
    EXPECT_EQ(ListFiles(dir.path()), (std::vector<std::string>{"Zelvator.xml", "Zelvator.xml.bad"}));
}

// A read-only settings file is a file that cannot be written: it stays as it was.
TEST_F(Comon, ReadOnlySettingsFileIsNotReplaced)
{
    // Tried with a readable and a damaged file. Language_Name is changed so that a successful save
    // would alter the content, and even the damaged file gets no .bad copy.
    for (const char* content : {"<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>",
                                "<Conf_Settings><damaged"}) {
        WriteFile(Settings_File(), content);
        // Only the owner's read bit stays, so writing the file fails.
        std::filesystem::permissions(Settings_File(), std::filesystem::perms::owner_read);
        Read_Setting();
        Language_Name = "Italiano";
        std::string why;
        EXPECT_FALSE(Save_Setting(&why));
        EXPECT_EQ(why, "the file is read-only");
        EXPECT_EQ(ReadFile(Settings_File()), content);
        EXPECT_FALSE(FileExists(Settings_File() + ".bad"));
        // Removing works because the folder itself is still writable, which lets the next pass
        // write the file anew.
        std::filesystem::remove(Settings_File());
    }
}

TEST_F(Comon, SaveToAFolderThatCannotBeWrittenFailsWithItsReason)
{
    // A folder that does not exist; the reason passed back is the C library's text for a missing
    // path.
    Program_Folder = PathJoin(dir.path(), "no such folder");
    std::string why;
    EXPECT_FALSE(Save_Setting(&why));
    EXPECT_EQ(why, "No such file or directory");
}

TEST_F(Comon, SetFilesPointsEveryPathIntoTheOpenConfiguration)
{
    const char* names[] = {
        "ParGen.xml", "MQTT_Set_Topic.xml", "M_Bus.xml", "ModbusM_SetAccess.xml",
        "ModbusTCPM_SetAccess.xml", "MQTT_Set_Access.xml", "CAN_Rec_Frames.xml",
        "CAN_Send_Frames.xml", "SDO_Server_CANopen.xml", "SDO_Client_CANopen.xml",
        "PDO_CANopen.xml", "DNETM_Net.xml", "DNETM_DefOff.xml", "J1939_Rec_Frames.xml",
        "J1939_Send_Frames.xml", "NMEA_Rec_Frames.xml", "NMEA_Send_Frames.xml",
        "DMX_Default_Values.xml", "KNX_SetAccess.xml", "SNMP_Trap.xml", "SNMP_Manager.xml",
        "BACnet_Slave_SetAccess.xml", "DALI_Access.xml", "DALI2_Access.xml",
        "BACnet_Master_Access.xml"};
    // Each entry pairs a file name with a pointer to the global holding its path, in the order of
    // names.
    const auto& files = Config_Files();
    ASSERT_EQ(files.size(), std::size(names));

    // No configuration open: empty paths, never rooted at "/".
    for (const auto& f : files) EXPECT_EQ(*f.path, "") << f.name;

    // Two folders in turn, the second with leading, trailing and doubled blanks. Every path must
    // follow the last Set_Files call, joined with the folder exactly as given.
    const std::string a = PathJoin(Projects_Root, "Plant A");
    const std::string b = PathJoin(Projects_Root, " Plant B  2 ");
    Project_Folder = a;
    Set_Files();
    Project_Folder = b;
    Set_Files();
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_STREQ(files[i].name, names[i]);
        EXPECT_EQ(*files[i].path, PathJoin(b, names[i]));
    }
    // The named globals are the strings the table points at, so both show the same path.
    EXPECT_EQ(File_ParGen, PathJoin(b, "ParGen.xml"));
    EXPECT_EQ(File_CAN_Rec_Frames, PathJoin(b, "CAN_Rec_Frames.xml"));
    EXPECT_EQ(File_BACnet_Master_Access, PathJoin(b, "BACnet_Master_Access.xml"));

    // Clearing the folder empties the paths again instead of leaving bare file names.
    Project_Folder.clear();
    Set_Files();
    EXPECT_EQ(File_ParGen, "");
}

TEST_F(Comon, InitStateDerivesTheFolders)
{
    // The trailing slash is dropped, so Program_Folder equals the temp folder and the other
    // folders are joined below it.
    Init_State(dir.path() + "/");
    EXPECT_EQ(Program_Folder, dir.path());
    EXPECT_EQ(Projects_Root, PathJoin(dir.path(), "PROJECTS"));
    EXPECT_EQ(Master_Folder, PathJoin(dir.path(), "MASTER"));
    EXPECT_EQ(Language_Folder, PathJoin(dir.path(), "LANGUAGE"));
    EXPECT_EQ(Settings_File(), PathJoin(dir.path(), "Zelvator.xml"));
    // Creates the three derived folders on disk.
    Create_Program_Folders();
    for (const char* f : {"PROJECTS", "MASTER", "LANGUAGE"})
        EXPECT_TRUE(DirectoryExists(PathJoin(dir.path(), f))) << f;
}

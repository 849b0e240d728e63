/*
 * Holds the program's shared state: the folders, the open configuration, the settings read from
 * and written to the settings file, and the paths of the configuration files. Init_State resets
 * everything, Read_Setting fills in the remembered values, and Save_Setting writes them back.
 * Set_Files joins each name from the Config_Files table to Project_Folder, so it must run again
 * whenever the folder changes. The flag Settings_Unreadable connects reading and saving: a
 * settings file that could not be read is kept as a ".bad" copy before it is overwritten.
 */
#include "core/UComon.h"

#include "platform/services/Paths.h"
#include "platform/services/XmlDoc.h"

namespace UComon {

const std::vector<ConfigFile>& Config_Files()
{
    // Built once on first use; each entry pairs a global path with its file name inside the
    // configuration folder.
    static const std::vector<ConfigFile> files = {
        {&File_ParGen, "ParGen.xml"},
        {&File_MQTT_Set_Topic, "MQTT_Set_Topic.xml"},
        {&File_M_Bus, "M_Bus.xml"},
        {&File_ModbusM_SetAccess, "ModbusM_SetAccess.xml"},
        {&File_ModbusTCPM_SetAccess, "ModbusTCPM_SetAccess.xml"},
        {&File_MQTT_Set_Access, "MQTT_Set_Access.xml"},
        {&File_CAN_Rec_Frames, "CAN_Rec_Frames.xml"},
        {&File_CAN_Send_Frames, "CAN_Send_Frames.xml"},
        {&File_SDO_Server_CANopen, "SDO_Server_CANopen.xml"},
        {&File_SDO_Client_CANopen, "SDO_Client_CANopen.xml"},
        {&File_PDO_CANopen, "PDO_CANopen.xml"},
        {&File_DNETM_Net, "DNETM_Net.xml"},
        {&File_DNETM_DefOff, "DNETM_DefOff.xml"},
        {&File_J1939_Rec_Frames, "J1939_Rec_Frames.xml"},
        {&File_J1939_Send_Frames, "J1939_Send_Frames.xml"},
        {&File_NMEA_Rec_Frames, "NMEA_Rec_Frames.xml"},
        {&File_NMEA_Send_Frames, "NMEA_Send_Frames.xml"},
        {&File_DMX_Default_Values, "DMX_Default_Values.xml"},
        {&File_KNX_SetAccess, "KNX_SetAccess.xml"},
        {&File_SNMP_Trap, "SNMP_Trap.xml"},
        {&File_SNMP_Manager, "SNMP_Manager.xml"},
        {&File_BACnet_Slave_SetAccess, "BACnet_Slave_SetAccess.xml"},
        {&File_DALI_Access, "DALI_Access.xml"},
        {&File_DALI2_Access, "DALI2_Access.xml"},
        {&File_BACnet_Master_Access, "BACnet_Master_Access.xml"},
    };
    return files;
}

namespace {
// The settings file Read_Setting met could not be read (damaged, too large).
bool Settings_Unreadable = false;
} // namespace

void Init_State(const std::string& programFolder)
{
    Settings_Unreadable = false;
    UI_Texts.Clear();
    Lang_Override_Bound = 5100;
    Program_Folder = programFolder;
    while (Program_Folder.size() > 1 && Program_Folder.back() == PathDelim) Program_Folder.pop_back();
    Master_Folder = PathJoin(Program_Folder, "MASTER");
    Projects_Root = PathJoin(Program_Folder, "PROJECTS");
    Language_Folder = PathJoin(Program_Folder, "LANGUAGE");
    Project_Name.clear();
    Project_Folder.clear();
    Main_Caption.clear();
    SW_Code = "QS41010";
    SW_Description = "CAN / MQTT - Converter";
    Device_IP = "192.168.2.205";
    Update_Option_Index = 0;
    Update_Read_Back = true;
    Language_Name = "English";
    Opt_Enable_Internet = Opt_Enable_Update = Opt_Jump_Field_Tables = Opt_DblClick_Auto_Size = false;
    Last_EDE_Folder.clear();
    Row_Clipboard.Clear();
    Row_Clipboard_Chk.clear();
    MBus_Slave_List.clear();
    wMBus_Slave_List.clear();
    MIB_Read_List.Clear();
    MIB_Write_List.Clear();
    // Project_Folder was just cleared, so every configuration path here becomes empty.
    Set_Files();
}

void Create_Program_Folders()
{
    // ForceDirectories also makes any missing parent folders.
    for (const std::string* f : {&Master_Folder, &Projects_Root, &Language_Folder})
        if (!DirectoryExists(*f)) ForceDirectories(*f);
}

void Set_Files()
{
    for (const auto& f : Config_Files())
        *f.path = Project_Folder.empty() ? std::string() : PathJoin(Project_Folder, f.name);
}

std::string Settings_File() { return PathJoin(Program_Folder, "Zelvator.xml"); }

namespace {

// Text of root/group/name; false when an element on the way is missing.
bool ReadValue(pugi::xml_node root, const char* group, const char* name, std::string& out)
{
    const pugi::xml_node g = ChildElement(root, group);
    if (!g) return false;
    // On any false result out is left untouched, so the caller keeps its default.
    const pugi::xml_node e = ChildElement(g, name);
    if (!e) return false;
    out = ElementText(e);
    return true;
}

bool ReadFlag(pugi::xml_node root, const char* name)
{
    std::string v;
    // A missing element and any text other than exactly "1" both count as off.
    return ReadValue(root, "lastinternet", name, v) && v == "1";
}

} // namespace

void Read_Setting()
{
    // Defaults are set first, so a missing file, an unreadable file or a missing element leaves
    // them in place.
    Project_Name.clear();
    Project_Folder.clear();
    Device_IP = "192.168.2.205";
    Language_Name = "English";
    Opt_Enable_Internet = Opt_Enable_Update = Opt_Jump_Field_Tables = Opt_DblClick_Auto_Size = false;

    TXmlDocument doc;
    const TXmlLoad loaded = doc.LoadFromFile(Settings_File());
    // Remembered for Save_Setting, which moves such a file aside before writing over it.
    Settings_Unreadable = loaded == TXmlLoad::Unreadable;
    if (loaded != TXmlLoad::Read) return;
    const pugi::xml_node root = doc.Root();
    std::string v;
    if (ReadValue(root, "lastproj", "projectname", v)) Project_Name = v;
    if (ReadValue(root, "lastipadd", "ipaddress", v)) Device_IP = v;
    if (ReadValue(root, "lastlang", "language", v)) Language_Name = v;
    Opt_Enable_Internet = ReadFlag(root, "enable_internet");
    Opt_Enable_Update = ReadFlag(root, "enable_update");
    Opt_Jump_Field_Tables = ReadFlag(root, "enable_jump_field_tables");
    Opt_DblClick_Auto_Size = ReadFlag(root, "Double_Click_Auto_Size");
}

bool Save_Setting(std::string* why)
{
    TXmlDocument doc;
    pugi::xml_node root = doc.NewDocument("Conf_Settings");
    // The whole file is rebuilt from the current globals; nothing from the old file survives.
    AddTextElement(root.append_child("lastproj"), "projectname", Project_Name);
    AddTextElement(root.append_child("lastipadd"), "ipaddress", Device_IP);
    AddTextElement(root.append_child("lastlang"), "language", Language_Name);
    pugi::xml_node inet = root.append_child("lastinternet");
    AddTextElement(inet, "enable_internet", Opt_Enable_Internet ? "1" : "0");
    AddTextElement(inet, "enable_update", Opt_Enable_Update ? "1" : "0");
    AddTextElement(inet, "enable_jump_field_tables", Opt_Jump_Field_Tables ? "1" : "0");
    AddTextElement(inet, "Double_Click_Auto_Size", Opt_DblClick_Auto_Size ? "1" : "0");
    const std::string file = Settings_File();
    auto failed = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    // A read-only settings file is one that cannot be written, damaged or not.
    if (FileIsReadOnly(file)) return failed("the file is read-only");
    // A damaged file is renamed to ".bad" (replacing an older one) so its contents are not lost;
    // if the rename fails, nothing is written.
    if (Settings_Unreadable && FileExists(file)) {
        const std::string bad = file + ".bad";
        DeleteFile(bad);
        std::string reason;
        if (!RenameFile(file, bad, &reason))
            return failed("the unreadable file could not be kept as \"" + ExtractFileName(bad) + "\" (" + reason + ")");
    }
    // On failure the reason is left to SaveToFile through why.
    if (!doc.SaveToFile(file, TFileAccess::Shared, why)) return false;
    // Cleared after a successful save so that the next save does not rename the new, good file.
    Settings_Unreadable = false;
    return true;
}

bool Is_Valid_Project_Name(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // Any '/', '\\' or ':' is rejected, e.g. "a:b" or "x/y", so the name is always a single folder
    // inside PROJECTS.
    return name.find_first_of("/\\:") == std::string::npos;
}

} // namespace UComon

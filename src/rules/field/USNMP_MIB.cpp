/*
 * Produces the SNMP agent's MIB module text and writes it to a file. Load_MIB_Objects fills the
 * shared read and write lists and their integer flags from the enabled rows of the agent rule
 * file. MIB_Lines turns those lists into module lines around a fixed header, data blocks and
 * object tree. Save_MIB_File asks for the target, confirms an overwrite, reloads the lists and
 * only then writes. MIB_Fixed_Name tells whether a name is one the module itself defines or
 * imports.
 */
#include "rules/field/USNMP_MIB.h"

#include "core/UComon.h"
#include "core/windows/ULanguage.h"
#include "platform/Dialogs.h"
#include "platform/services/Paths.h"
#include "platform/services/XmlDoc.h"
#include "rules/field/USideFile.h"

#include <string_view>

using ULanguage::Text;

namespace USNMP_MIB {

namespace {

const std::string DQ = "\"";

// The organisation and contact of the module identity.
constexpr const char* Organization = "Example Gateways";
// The four contact lines form one quoted CONTACT-INFO text: MIB_Lines opens the quote before the
// first line and closes it after the last.
constexpr const char* Contact[4] = {"Example Gateways Support", "1 Example Street",
                                    "12345 Example Town, Example Country", "support@example.com"};

// Names the module defines or imports, whatever the agent file holds.
constexpr const char* Fixed_Names[] = {
    "enterprises", "quembo", "identity",    "gateway",   "application", "data",        "hellostring",
    "countin",     "countout", "bufferin",  "bufferout", "bufferinval", "bufferoutval", "traps",
    "trapsval"};
// Prefixes of the numbered names: data blocks 1 to 8, objects without a
// description and notifications 1, 2, ...
constexpr const char* Numbered_Names[] = {"bufferinblk", "bufferoutblk", "bufferinval", "bufferoutval", "trapval"};

// Appends the Description of each row of section whose Enable is "Y", and its
// integer flag.
void Read_Section_Rows(pugi::xml_node section, TStringList& list, std::vector<bool>& isInt)
{
    // Only element children count, so comments or text between rows are skipped. Enable and Type
    // are compared upper-cased, so "y" and "int" also match.
    for (pugi::xml_node row : section.children()) {
        if (row.type() != pugi::node_element) continue;
        if (UpperCase(row.attribute("Enable").as_string()) != "Y") continue;
        // A row without a Description still adds an empty entry, which MIB_Lines later names by
        // its parent and position.
        list.Add(row.attribute("Description").as_string());
        isInt.push_back(UpperCase(row.attribute("Type").as_string()) == "INT");
    }
}

// One object line: name, the clauses of its kind, its description and its place.
std::string Object_Line(const std::string& name, bool isInt, const std::string& kind, const std::string& access,
                        const std::string& description, const std::string& parent, int index)
{
    // The description goes between quotes unchanged, and the object takes place index under
    // parent, e.g. "::= { bufferinval 3 }" for the third read row.
    return name + " " + kind + " SYNTAX " + (isInt ? "INTEGER" : "OCTET STRING") + " MAX-ACCESS " + access +
           " STATUS current DESCRIPTION " + DQ + description + DQ + " ::= { " + parent + " " +
           std::to_string(index) + " }";
}

bool Is_Int(int list, int i)
{
    // An index beyond the flags answers false, so such an object is written as OCTET STRING.
    const std::vector<bool>& flags = MIB_Is_Int[static_cast<size_t>(list)];
    return i >= 0 && static_cast<size_t>(i) < flags.size() && flags[static_cast<size_t>(i)];
}

} // namespace

bool MIB_Fixed_Name(const std::string& name)
{
    for (const char* fixed : Fixed_Names)
        if (name == fixed) return true;
    for (const std::string_view prefix : Numbered_Names) {
        // The name must be longer than the prefix and start with it, so "bufferinblk" on its own
        // fails here.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        // The number as the module writes it: decimal, no leading zero.
        const std::string number = name.substr(prefix.size());
        // "bufferinblk3" and "trapval12" pass, while "bufferinblk03" and "trapval1a" do not.
        if (number[0] != '0' && number.find_first_not_of("0123456789") == std::string::npos) return true;
    }
    return false;
}

bool Load_MIB_Objects()
{
    using namespace UComon;
    // The lists are cleared first, so a missing or failing file leaves them empty rather than
    // holding an earlier load.
    MIB_Read_List.Clear();
    MIB_Write_List.Clear();
    for (std::vector<bool>& flags : MIB_Is_Int) flags.clear();
    TXmlDocument doc;
    const TXmlLoad result = File_SNMP_Trap.empty() ? TXmlLoad::Missing : doc.LoadFromFile(File_SNMP_Trap);
    // A missing or unnamed agent file is no error: the module then holds only its fixed objects.
    if (result == TXmlLoad::Missing) return true;
    if (result == TXmlLoad::Unreadable) {
        ShowError(std::string(Msg_Agent_File_Unreadable) + "\n" + File_SNMP_Trap + "\n(" + doc.LoadError() + ")");
        return false;
    }
    const pugi::xml_node read = ChildElement(doc.Root(), Read_Section);
    const pugi::xml_node write = ChildElement(doc.Root(), Write_Section);
    // Both sections must exist before any row is read. The first missing one is named in the box,
    // and the lists stay empty.
    for (const auto& [node, name] : {std::pair{read, Read_Section}, std::pair{write, Write_Section}}) {
        if (node) continue;
        ShowError(Msg_Agent_Section_Missing_1 + std::string(name) + Msg_Agent_Section_Missing_2 + "\n" +
                  File_SNMP_Trap);
        return false;
    }
    // Flag list 0 belongs to the read rows and list 1 to the write rows, matching the indexes
    // MIB_Lines passes to Is_Int.
    Read_Section_Rows(read, MIB_Read_List, MIB_Is_Int[0]);
    Read_Section_Rows(write, MIB_Write_List, MIB_Is_Int[1]);
    return true;
}

std::vector<std::string> MIB_Lines()
{
    using UComon::MIB_Read_List;
    using UComon::MIB_Write_List;
    std::vector<std::string> l = {
        "GATEWAY DEFINITIONS ::= BEGIN",
        "IMPORTS",
        "       MODULE-IDENTITY,OBJECT-TYPE",
        "         FROM SNMPv2-SMI",
        "         DisplayString, TimeStamp",
        "         FROM SNMPv2-TC",
        "         enterprises",
        "         FROM RFC1155-SMI;",
        "",
        "identity MODULE-IDENTITY",
        "    LAST-UPDATED " + DQ + "201701310000Z" + DQ,
        "    ORGANIZATION " + DQ + Organization + DQ,
        "    CONTACT-INFO",
        "\t " + DQ + Contact[0],
        std::string("    ") + Contact[1],
        std::string("    ") + Contact[2],
        std::string("    ") + Contact[3] + DQ,
        "    DESCRIPTION",
        "\t" + DQ + "MIB objects for agent module " + DQ,
        "    REVISION     " + DQ + "201701310000Z" + DQ,
        "    DESCRIPTION",
        "\t" + DQ + "Corrected notification " + DQ,
        "    REVISION     " + DQ + "200202060000Z" + DQ,
        "    DESCRIPTION",
        "\t" + DQ + "First draft" + DQ,
        "    ::= { quembo 2 }",
        "quembo          OBJECT IDENTIFIER ::= { enterprises 58127 }",
        "gateway OBJECT IDENTIFIER::= { quembo 1 }",
        "application OBJECT IDENTIFIER::= { gateway 1 }",
        "data OBJECT IDENTIFIER::= { application 1 }",
        "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION " + DQ + DQ +
            " ::= { data 1}",
        "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  DESCRIPTION " + DQ + DQ +
            " ::= { data 2}",
        "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  DESCRIPTION " + DQ + DQ +
            " ::= { data 3}",
        "bufferin OBJECT IDENTIFIER::= { data 4 }",
    };
    // Each buffer gets eight octet-string blocks at places 1 to 8 and its val subtree at place 9.
    // For example, bufferoutblk8 sits under bufferout 8 and bufferoutval under bufferout 9.
    const auto blocks = [&l](const std::string& buffer, const std::string& access) {
        for (int k = 1; k <= 8; ++k)
            l.push_back(buffer + "blk" + std::to_string(k) +
                        " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS " + access +
                        " STATUS current DESCRIPTION " + DQ + "data block n." + std::to_string(k) + DQ + " ::= { " +
                        buffer + " " + std::to_string(k) + " }");
        l.push_back(" " + buffer + "val OBJECT IDENTIFIER::= { " + buffer + " 9 }");
    };
    const auto objects = [&l](const TStringList& list, int flags, const std::string& parent,
                              const std::string& access) {
        for (int i = 1; i <= list.Count(); ++i) {
            const std::string& description = list[i - 1];
            // An empty description names the object by parent and position, so the third read row
            // without one becomes bufferinval3.
            const std::string name = description.empty() ? parent + std::to_string(i) : description;
            l.push_back(Object_Line(name, Is_Int(flags, i - 1), "OBJECT-TYPE", access, description, parent, i));
        }
    };
    blocks("bufferin", "read-only");
    objects(MIB_Read_List, 0, "bufferinval", "read-only");
    l.push_back("bufferout OBJECT IDENTIFIER::= { data 5 }");
    blocks("bufferout", "read-write");
    objects(MIB_Write_List, 1, "bufferoutval", "read-write");
    l.push_back("traps OBJECT IDENTIFIER::= { application 2 }");
    l.push_back(" trapsval OBJECT IDENTIFIER::= { traps 1 }");
    // Every read row also gets a notification, named trapval1, trapval2 and so on by position,
    // carrying the read row's description and integer flag.
    for (int i = 1; i <= MIB_Read_List.Count(); ++i)
        l.push_back(Object_Line("trapval" + std::to_string(i), Is_Int(0, i - 1), "NOTIFICATION-TYPE", "read-only",
                                MIB_Read_List[i - 1], "trapsval", i));
    l.push_back("END");
    return l;
}

bool Write_MIB_File(const std::string& fileName)
{
    // The lines are regenerated from the current lists on each call and written with ANSI
    // encoding.
    return USideFile::Write_Side_File(fileName, MIB_Lines(), USideFile::TSideEncoding::Ansi);
}

void Save_MIB_File(TSaveDialog& dialog)
{
    dialog.InitialDir = UComon::Project_Folder;
    if (!dialog.Execute()) return;
    const std::string fileName = dialog.FileName;
    // An existing file is overwritten only after the user answers Yes to text 1105.
    if (FileExists(fileName) &&
        MessageDlg(Text(1105), TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo) != mrYes)
        return;
    // The lists are reloaded from the agent file right before writing, so the MIB follows the file
    // on disk; a failed load writes nothing.
    if (Load_MIB_Objects()) Write_MIB_File(fileName);
}

} // namespace USNMP_MIB

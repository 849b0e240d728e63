/*
 * Defines the rule-file descriptors and the small helpers the header declares. These are the CAN
 * type test and byte attribute names, the data-type lookup, the dimension rule, and the reading of
 * the topic file's publish and subscribe Topic lists through TXmlDocument and Rule_Rows.
 */
#include "rulefiles/URuleFiles.h"

#include "core/UComon.h"
#include "platform/services/SysUtils.h"
#include "platform/services/XmlDoc.h"
#include "rulefiles/URuleRowReader.h"

namespace URuleFiles {

std::string Out_Of_Range(const std::string& where, const std::string& text, TRange range)
{
    // Example: ("row 2", "9", {0, 2}) gives: row 2 holds "9", outside the range 0 to 2.
    return where + " holds \"" + text + "\", outside the range " + std::to_string(range.lo) + " to " +
           std::to_string(range.hi) + ".";
}

namespace CAN {

constinit const TRuleFile Receive_File{&UComon::File_CAN_Rec_Frames, "Receive_Frames", "1.002"};
constinit const TRuleFile Transmit_File{&UComon::File_CAN_Send_Frames, "Transmit_Frames", "1.002"};

// Trimmed, so " 2.0B (29 bits) " counts as 29-bit.
bool Is_29_Bit(std::string_view type) { return Trim(type) == Type_29; }

std::string Byte_Attr(int k) { return "Byte" + std::to_string(k); }

} // namespace CAN

namespace Topic {

constinit const TRuleFile File{&UComon::File_MQTT_Set_Topic, "MQTT_Set_Topic", "1.002"};

uint32_t Data_Type_Code(std::string_view upper)
{
    for (const TDataType& t : Data_Types)
        if (UpperCase(t.text) == upper) return t.code;
    return 0;
}

namespace {

std::vector<std::string> Section_Topics(pugi::xml_node root, const char* section)
{
    std::vector<std::string> topics;
    for (pugi::xml_node row : Rule_Rows(ChildElement(root, section)))
        topics.push_back(row.attribute(Attr::Topic).value());
    return topics;
}

} // namespace

TTopicLists Read_Topic_Lists(const std::string& topicFile)
{
    TTopicLists lists;
    TXmlDocument doc;
    // An empty path or any result other than Read gives two empty lists.
    if (topicFile.empty() || doc.LoadFromFile(topicFile) != TXmlLoad::Read) return lists;
    lists.publish = Section_Topics(doc.Root(), Publish);
    lists.subscribe = Section_Topics(doc.Root(), Subscribe);
    return lists;
}

bool Dimension_Fits_Type(std::string_view upper, int64_t dim)
{
    if (upper == "INT") return dim == 1 || dim == 2 || dim == 4 || dim == 8;
    if (upper == "FLOAT") return dim == 4 || dim == 8;
    // Example: INT with 3 is refused, STRING with 3 fits, and 0 fits no type.
    return dim >= 1;
}

} // namespace Topic

} // namespace URuleFiles

// The MQTT access rules window's tables: columns, file, texts and checks.
#include "rules/can_mqtt/UMQTT_Set_Access.h"

#include "core/UWholeNumber.h"
#include "platform/Dialogs.h"
#include "rulefiles/URuleFiles.h"

namespace {

// Linear scan that returns the first position whose string equals topic exactly, or -1 when none
// does. With duplicate topics the earlier one wins, so a later duplicate never gets its own index.
int Index_Of(const TStringList& list, const std::string& topic)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] == topic) return i;
    return -1;
}

// Bounds-checked lookup. An index below 0, or at or past Count(), yields an empty string instead
// of reading outside the list, so an unknown index read from the file shows as a blank cell.
std::string At(const TStringList& list, int index)
{
    return index >= 0 && index < list.Count() ? list[index] : std::string();
}

// Reasons of the checks of one grid. The type's reason is followed by
// those of a dimension that does not fit an INT, a FLOAT and any other type.
struct TAccessReasons {
    // Reason text numbers for the Data_Type check and for the Position column's own check.
    int type, position;
};
constexpr TAccessReasons Publish_Reasons{1447, 1451};
constexpr TAccessReasons Subscribe_Reasons{1452, 1456};

// The type and the dimension it allows, at the type's place.
std::optional<TRuleFault> Check_Type(TRuleRow& r, int typeText)
{
    using namespace Access_Col;
    // The type is compared upper-cased, so "Int", "int" and "INT" all take the INT branch.
    const std::string type = r.Upper(Data_Type);
    // A blank type fails with the base reason before the dimension is read.
    if (type.empty()) return r.Fault(typeText);
    const int32_t dim = r.Number(Dimension);
    // Example with typeText 1447: INT with dimension 3 reports 1448, FLOAT with 2 reports 1449,
    // and "String" with 0 reports 1450. INT with 8 and FLOAT with 4 pass.
    if (type == "INT") {
        if (dim != 1 && dim != 2 && dim != 4 && dim != 8) return r.Fault(typeText + 1);
    } else if (type == "FLOAT") {
        if (dim != 4 && dim != 8) return r.Fault(typeText + 2);
    } else if (dim < 1) {
        return r.Fault(typeText + 3);
    }
    return std::nullopt;
}

// Builds one grid from a block of text numbers. Column texts are textBase + 1 to + 7, hints are
// hintBase to hintBase + 5, and Mnemonic takes lastHint. The publish flag picks both the reason
// set and the topic list the Topic column converts through.
TRuleGridDesc Access_Grid(const char* section, int textBase, int hintBase, int lastHint, int pageCaption,
                          TAccessTopics& topics, bool publish)
{
    const TAccessReasons& reasons = publish ? Publish_Reasons : Subscribe_Reasons;
    TRuleGridDesc g;
    g.section = section;
    g.rows = 1024;
    g.numberHeader = textBase;
    g.pageCaption = pageCaption;
    g.keyCol = Access_Col::Topic;
    g.enable = TEnableTest::UpperFirst;
    TRuleColumn enable = Rule_Check(textBase + 1, hintBase, "Enable", 50, RGB(255, 216, 176), false, "N");
    enable.reset = "Y";
    TRuleColumn topic = Rule_Combo(textBase + 2, hintBase + 1, "Index_Topic", {}, 120, RGB(224, 250, 254));
    // The file stores a topic as its index in the loaded list, not as its text. fromFile turns the
    // stored number into the topic (blank if out of range), and toFile turns the cell back,
    // writing -1 for a topic not in the list. Both lambdas hold topics by reference, so the
    // TAccessTopics object must outlive the descriptor.
    topic.fromFile = [&topics, publish](const std::string& a) {
        const int i = UComon::Whole_Number(a);
        return publish ? topics.Topic_Pub_from_Index_to_String(i) : topics.Topic_Sub_from_Index_to_String(i);
    };
    topic.toFile = [&topics, publish](const std::string& cell) {
        return std::to_string(publish ? topics.Topic_Pub_from_String_to_Index(cell)
                                      : topics.Topic_Sub_from_String_to_Index(cell));
    };
    g.columns = {
        enable,
        topic,
        Rule_Combo(textBase + 3, hintBase + 2, "DataType", {"Int", "Float", "String"}, 80, RGB(168, 255, 168)),
        Rule_Text(textBase + 4, hintBase + 3, "Dimension", 80, RGB(168, 255, 168)),
        Rule_Text(textBase + 5, hintBase + 4, "Position", 80, RGB(252, 214, 244))
            .Checked(URuleFiles::Data_Position, reasons.position),
        Rule_Combo(textBase + 6, hintBase + 5, "Template", {"$VALUE$"}, 80, RGB(255, 255, 168), false, edComboEdit),
        Rule_Text(textBase + 7, lastHint, "Mnemonic", 199, clWhite),
    };
    const int typeText = reasons.type;
    // This is the grid's only row check, anchored at Data_Type. Dimension has no column check of
    // its own and is judged only through the type.
    g.checks = {{Access_Col::Data_Type, [typeText](TRuleRow& r) { return Check_Type(r, typeText); }}};
    return g;
}

} // namespace

int TAccessTopics::Topic_Pub_from_String_to_Index(const std::string& t) const { return Index_Of(Topic_Pub, t); }
int TAccessTopics::Topic_Sub_from_String_to_Index(const std::string& t) const { return Index_Of(Topic_Sub, t); }
std::string TAccessTopics::Topic_Pub_from_Index_to_String(int i) const { return At(Topic_Pub, i); }
std::string TAccessTopics::Topic_Sub_from_Index_to_String(int i) const { return At(Topic_Sub, i); }

// Both lists are cleared and refilled in file order, so an index means a position in the current
// topic file. Reloading after that file changes can give rules a different topic.
void TAccessTopics::Load(const std::string& topicFile)
{
    const URuleFiles::Topic::TTopicLists lists = URuleFiles::Topic::Read_Topic_Lists(topicFile);
    Topic_Pub.Clear();
    for (const std::string& t : lists.publish) Topic_Pub.Add(t);
    Topic_Sub.Clear();
    for (const std::string& t : lists.subscribe) Topic_Sub.Add(t);
}

// The publish grid is pushed first, so Grid(0) is publish and Grid(1) is subscribe, which
// beforeLoad relies on. topics is captured by reference here too.
TRuleWindowDesc MQTT_Set_Access_Desc(TAccessTopics& topics, std::function<std::string()> topicFile)
{
    TRuleWindowDesc d;
    d.root = "MQTT_Set_Access";
    d.version = "1.111";
    d.clientWidth = 760;
    d.caption = 1400;
    d.description = 1401;
    for (int i = 0; i < 6; ++i) {
        d.buttonCaptions[i] = 1402 + i;
        d.buttonHints[i] = 1408 + i;
    }
    d.rowPrefix = 1446;
    d.deleteQuestion = 723;
    d.keepOtherHints = true;
    d.grids.push_back(Access_Grid("MQTT_Publish", 1416, 1424, 1444, 1414, topics, true));
    d.grids.push_back(Access_Grid("MQTT_Subscribe", 1430, 1438, 1445, 1415, topics, false));

    // The topic lists and the Topic columns' items follow the topic file
    // on disk at every showing, before the rules are read.
    d.beforeLoad = [&topics, topicFile](TRuleFrame& frame) {
        // When no topicFile function is given, the lists are loaded from an empty file name.
        topics.Load(topicFile ? topicFile() : std::string());
        for (int g = 0; g < 2; ++g) {
            // Replaces the Topic combo's items with the fresh list, so the offered topics match
            // the indices that fromFile and toFile use.
            TStringList& items = frame.Grid(g).Columns().Items(Access_Col::Topic)->ComboItems();
            items = g == 0 ? topics.Topic_Pub : topics.Topic_Sub;
        }
    };
    return d;
}

bool Access_Would_Drop_Rows(TRuleFrame& frame)
{
    // Scans every row from Saved_Rows(g) + 1 to the end, looking at cells Topic through Mnemonic
    // after trimming. For example, with 5 saved rows, a lone space in row 6 is ignored but "x"
    // makes the result true.
    for (int g = 0; g < frame.GridCount(); ++g) {
        TExColumnGrid& grid = frame.Grid(g);
        for (int r = frame.Saved_Rows(g) + 1; r < grid.RowCount(); ++r)
            for (int c = Access_Col::Topic; c <= Access_Col::Mnemonic; ++c)
                if (!Trim(grid.GetCellEx(c, r)).empty()) return true;
    }
    return false;
}

bool Access_Confirm_Save(TRuleFrame& frame)
{
    // Short-circuits: the question is shown only when some row would be dropped. Saving goes on
    // only on Yes; any other answer gives false.
    return !Access_Would_Drop_Rows(frame) ||
           MessageDlg(Msg_Access_Drop_Rows, TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo) == mrYes;
}

/*
 * Provides helpers shared by the Modbus rule tables: a topic list whose combo items map to indexes
 * stored in the rule file, standard Enable and topic columns, and row checks for point counts and
 * data-array spans. Modbus_Topics_Before_Load must run before rows load, because Load fills
 * List_Publish_Topic and resets the per-row remembered picks, which the topic column's conversions
 * then use. The columns and hooks keep references to the given TModbusTopics, so it must outlive
 * them.
 */
#include "rules/field/UModbusMaster.h"

#include "core/UWholeNumber.h"

void TModbusTopics::Load(const std::string& topicFile, int rows)
{
    // Only the publish topics are used. With numbering on, each item becomes "1 - name", "2 -
    // name" and so on.
    const std::vector<std::string> topics = URuleFiles::Topic::Read_Topic_Lists(topicFile).publish;
    List_Publish_Topic.Clear();
    for (size_t k = 0; k < topics.size(); ++k)
        List_Publish_Topic.Add(numbered_ ? std::to_string(k + 1) + " - " + topics[k] : topics[k]);
    // One remembered pick per grid row, initialized to -1 (none). A negative row count gives an
    // empty list.
    ComboItem_Topic.assign(static_cast<size_t>(std::max(rows, 0)), -1);
}

std::string TModbusTopics::Get_Topic_From_Index(int32_t index) const
{
    // An out-of-range index, including -1, gives an empty topic.
    return index >= 0 && index < List_Publish_Topic.Count() ? List_Publish_Topic[index] : std::string();
}

int32_t TModbusTopics::Get_Index_From_Topic(const std::string& topic, int32_t remembered) const
{
    // The row's own remembered pick is tried first, so when two items have the same text, the row
    // keeps the one it picked. Otherwise the first match is used, or -1 if there is none.
    if (remembered >= 0 && remembered < List_Publish_Topic.Count() && List_Publish_Topic[remembered] == topic)
        return remembered;
    for (int i = 0; i < List_Publish_Topic.Count(); ++i)
        if (List_Publish_Topic[i] == topic) return i;
    return -1;
}

int32_t TModbusTopics::Remembered(int row) const
{
    // Rows are 1-based. Rows outside the list yield -1.
    return row >= 1 && row <= static_cast<int>(ComboItem_Topic.size()) ? ComboItem_Topic[static_cast<size_t>(row - 1)]
                                                                         : -1;
}

void TModbusTopics::Picked(int row, int index)
{
    if (row >= 1 && row <= static_cast<int>(ComboItem_Topic.size()))
        ComboItem_Topic[static_cast<size_t>(row - 1)] = index;
}

TRuleColumn Modbus_Topic_Column(TModbusTopics& topics, int header, int hint, int width, TColor color)
{
    TRuleColumn c = Rule_Combo(header, hint, "Index_Topic", {}, width, color);
    // The file stores the topic's index, while the cell shows its text. Both conversions read the
    // shared topic list.
    c.fromFile = [&topics](const std::string& a) { return topics.Get_Topic_From_Index(UComon::Whole_Number(a)); };
    c.toFileAt = [&topics](const std::string& cell, int row) {
        return std::to_string(topics.Get_Index_From_Topic(cell, topics.Remembered(row)));
    };
    return c;
}

TRuleColumn Modbus_Enable_Column(int header, int hint)
{
    TRuleColumn c = Rule_Check(header, hint, "Enable", 50, Modbus_Color::Enable, false, "Y");
    c.reset = "Y";
    return c;
}

std::function<void(TRuleFrame&)> Modbus_Topics_Before_Load(TModbusTopics& topics,
                                                           std::function<std::string()> topicFile, int topicCol)
{
    return [&topics, topicFile = std::move(topicFile), topicCol](TRuleFrame& frame) {
        // An empty function object loads from an empty path. The rows of grid 0 size the
        // remembered picks.
        topics.Load(topicFile ? topicFile() : std::string(), frame.Rows(0));
        frame.Grid(0).Columns().Items(topicCol)->ComboItems() = topics.List_Publish_Topic;
    };
}

namespace {

// "COIL STATUS" and "INPUT STATUS" are bit types; anything else, blanks
// included, counts as registers.
bool Bit_Type(TRuleRow& r, int col)
{
    const std::string type = r.Upper(col);
    return type == "COIL STATUS" || type == "INPUT STATUS";
}

bool Coils(TRuleRow& r, int typeCol) { return r.Upper(typeCol) == "COIL STATUS"; }

} // namespace

TRuleRowCheck Modbus_Read_NPoint_Check(int typeCol, int nPointCol, int text)
{
    return {nPointCol, [=](TRuleRow& r) -> std::optional<TRuleFault> {
                // Both coil and input status read up to 2000 points. Any other type, blanks
                // included, reads up to 125.
                const int limit = Bit_Type(r, typeCol) ? 2000 : 125;
                if (!In_Range(r.Number(nPointCol), 1, limit)) return r.Fault(text, std::to_string(limit));
                return std::nullopt;
            }};
}

TRuleRowCheck Modbus_Write_NPoint_Check(int typeCol, int nPointCol, int text)
{
    return {nPointCol, [=](TRuleRow& r) -> std::optional<TRuleFault> {
                // Only coils get the 1968 limit. Every other type, input status included, gets
                // 123.
                const int limit = Coils(r, typeCol) ? 1968 : 123;
                if (!In_Range(r.Number(nPointCol), 1, limit)) return r.Fault(text, std::to_string(limit));
                return std::nullopt;
            }};
}

TRuleRowCheck Modbus_Write_Span_Check(int typeCol, int nPointCol, int positionCol, int bitCol, int bitText,
                                      int spanText)
{
    return {bitCol, [=](TRuleRow& r) -> std::optional<TRuleFault> {
                const bool coils = Coils(r, typeCol);
                // Coils need a start bit.
                if (coils && r.Cell(bitCol).empty()) return r.Fault(bitText);
                // The last byte of the data array the rule writes from.
                const int64_t position = r.Number(positionCol), nPoint = r.Number(nPointCol);
                // Registers take two bytes each. For example, position 10 and 5 points end at byte
                // 19.
                int64_t last = position + 2 * nPoint - 1;
                if (coils) {
                    const int64_t startBit = UComon::Whole_Number_Def(r.Cell(bitCol), 0);
                    // Coils pack eight per byte from the start bit. For example, position 10, 20
                    // points and start bit 3 end at 10 + 22/8 = 12.
                    last = position + (nPoint + startBit - 1) / 8;
                }
                if (last >= Modbus_Array_Size) return r.Fault(spanText);
                return std::nullopt;
            }};
}

/*
 * Turns scanned wired or wireless meters into an XML network configuration and saves it.
 * Open_Document either loads the existing file for appending or starts a new document. Each meter
 * becomes a "Nodo", placed inside one shared "Group" for device codes 4 and 7, and each of its
 * records becomes a "Variabile". A running register counter `reg` is passed by reference through
 * Node_Registers and Variable, and each register-using attribute advances it. It starts at
 * Mod_Start and restarts at the meter's own start when StartModnode is 1. Results are {0, ""} for
 * an empty list, {-1, message} on a read or write failure, and {1, ""} once the file is written.
 */
#include "mbus/UMBus_Export.h"

#include "core/UParsers.h"
#include "mbus/UMBus_Network.h"
#include "mbus/UMBus_ScanFile.h"
#include "platform/services/Paths.h"
#include "platform/services/XmlDoc.h"

#include <cmath>

// Maps a record's data-field code to the editor's Dim index and the number of registers the value
// takes. Codes n and n+8 share an entry except 5, 7 and 13. For example, 4 or 12 gives Dim 2 with
// 2 registers, and 7 gives Dim 3 with 4 registers.
TDataFieldExport Data_Field_Export(int dataField, int variableBytes)
{
    switch (dataField) {
    case 1: case 9: return {0, 1};
    case 2: case 10: return {1, 1};
    case 3: case 11: return {4, 2};
    case 4: case 12: return {2, 2};
    case 5: return {6, 2};
    case 6: case 14: return {5, 3};
    case 7: return {3, 4};
    case 13: {
        // (bytes + 1) / 2 to the nearest, halves to the even number.
        const double half = (variableBytes + 1) / 2.0;
        // For example, 4 bytes gives 2.5, which rounds to 2 registers, and 6 bytes gives 3.5,
        // which rounds to 4.
        return {7, static_cast<int>(std::nearbyint(half))};
    }
    // Unknown codes get Dim 255 and take no registers, so they never move the counter.
    default: return {255, 0};
    }
}

namespace {

bool Code_In(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (c == code) return true;
    return false;
}

// Device codes that take an "ID" attribute, a shared "Group" with a "Secondary_address", or
// node-state and identification registers. Codes 4 and 7 take both an ID and a group.
bool Has_ID(int code) { return Code_In(code, {2, 4, 5, 7, 8, 10}); }
bool Has_Group(int code) { return Code_In(code, {4, 7}); }
bool Has_Node_Registers(int code) { return Code_In(code, {0, 1, 9, 13, 14}); }

// Overwrites an attribute that already exists instead of appending a second one. Variable relies
// on this when it writes "Length" as "0" and then replaces it for variable-length records, and so
// does BACnet_Node_Attributes.
void Set(pugi::xml_node e, const char* name, const std::string& value)
{
    pugi::xml_attribute a = e.attribute(name);
    if (!a) a = e.append_attribute(name);
    a = value.c_str();
}
void Set(pugi::xml_node e, const char* name, long long value) { Set(e, name, std::to_string(value)); }

// The document to write into: the file loaded for appending (a missing
// file starts a new one), or a new document. False, with the failure,
// when the file cannot be read.
bool Open_Document(const TSaveConfXML& conf, TXmlDocument& doc, pugi::xml_node& root, TSaveResult& result)
{
    if (conf.Append == 1) {
        switch (doc.LoadFromFile(conf.File_Name)) {
        case TXmlLoad::Read:
            root = doc.Root();
            return true;
        case TXmlLoad::Unreadable:
            // The existing file is left untouched, and the caller gets -1 with the loader's
            // reason.
            result = {-1, conf.File_Name + ": " + doc.LoadError() + "; nothing was added"};
            return false;
        case TXmlLoad::Missing:
            break;
        }
    }
    root = doc.NewDocument(kMBusNetworkRoot);
    return true;
}

TSaveResult Save(const TSaveConfXML& conf, TXmlDocument& doc)
{
    std::string why;
    // Written with shared file access; on failure the reason, if any, is appended to the message.
    if (!doc.SaveToFile(conf.File_Name, TFileAccess::Shared, &why))
        return {-1, conf.File_Name + ": the file could not be written" + ReasonSuffix(why)};
    return {1, ""};
}

// The meter's first register with per-meter starts; a meter beyond the
// array starts at 1.
std::int32_t Meter_Start(const TSaveConfXML& conf, size_t meter)
{
    return meter < conf.SMN_Array.size() ? conf.SMN_Array[meter] : 1;
}

// The node-state and identification registers of a meter (per-meter starts
// and a device code that has them).
void Node_Registers(pugi::xml_node n, const TSaveConfXML& conf, std::int32_t& reg, int stateRegs, int identRegs)
{
    // Nothing is written and reg does not move unless per-meter starts are on and the device code
    // is 0, 1, 9, 13 or 14.
    if (conf.StartModnode != 1 || !Has_Node_Registers(conf.XML_Code_Dev)) return;
    // An enabled attribute gets the current register and then consumes its count. For example,
    // starting at 10 with both enabled and the wired counts 1 and 2, Node_State is 10, Ident_Num
    // is 11 and reg ends at 13. A disabled one is written as "0" and uses no registers.
    if (conf.En_NodeState) {
        Set(n, "Node_State", reg);
        reg += stateRegs;
    } else {
        Set(n, "Node_State", "0");
    }
    if (conf.En_IdeNum) {
        Set(n, "Ident_Num", reg);
        reg += identRegs;
    } else {
        Set(n, "Ident_Num", "0");
    }
}

// For BACnet (code 12) the node-level register attributes are all zero, and no registers are
// consumed.
void BACnet_Node_Attributes(pugi::xml_node n)
{
    for (const char* name : {"Node_State", "Ident_Num", "BCDtoINT_IN", "Swap_IN", "Var_List_Type", "NS_VarType",
                             "IN_VarType"})
        Set(n, name, "0");
}

// One "Variabile" of record r at position (1-based); registers counted
// when `counts`.
void Variable(pugi::xml_node n, const TSaveConfXML& conf, bool Check_BCD, const TVariable_MBus& r, int position,
              bool enabled, bool counts, std::int32_t& reg)
{
    pugi::xml_node v = n.append_child("Variabile");
    Set(v, "Enable", enabled ? "1" : "0");
    Set(v, "Position", position);
    Set(v, "Desc", r.Desc_Type_Data + " " + Record_UST(r));
    // A plain-text unit record (which the decoder names "Bus Address", 25)
    // is the editor's "VIF is in ASCII" (21) with its unit.
    const bool plainText = r.casovif == 101;
    const int type = plainText ? 21 : r.type_data;
    Set(v, "Type", type);
    Set(v, "VIF_ASCII", type == 21 ? r.VIF_ASCII : std::string());
    // Function-field values 1 and 2 are swapped, and every other value is passed through
    // unchanged.
    Set(v, "Fun_Field", r.function_fild == 1 ? 2 : r.function_fild == 2 ? 1 : r.function_fild);
    Set(v, "Length", "0");
    // BACnet nodes carry no Modbus register, but reg still advances below when `counts` is true.
    if (conf.XML_Code_Dev != 12) Set(v, "ModReg", reg);
    const TDataFieldExport d = Data_Field_Export(r.dimension, r.nbyte);
    Set(v, "Dim", d.Dim);
    if (r.dimension == 13) Set(v, "Length", r.nbyte);
    // For example, dimension 3 takes 2 registers, so a record written at register 20 leaves reg at
    // 22 for the next one.
    if (counts) reg += d.Registers;
    Set(v, "Unit", r.device);
    Set(v, "StoNumber", r.storage_number);
    Set(v, "Tariff", r.tarif);
    Set(v, "VIFE", r.Type_Data_Vife);
    if (conf.XML_Code_Dev == 12) {
        Set(v, "BACnet_EngUnits", UComon::Get_BACnet_No_Units());
        Set(v, "BACnet_DataType", "0");
        Set(v, "Post_Operation", "0");
    } else {
        Set(v, "ModScale", "0");
    }
    // Marked BCD only when the record is BCD and the caller asked for BCD checking.
    Set(v, "BCDtoINT", r.Is_BCD && Check_BCD ? "1" : "0");
    Set(v, "SWAP", "0");
}

} // namespace

TSaveResult Save_XML_Conf_Wired(const TSaveConfXML& conf, bool Check_BCD, const TMBusSlaveList& meters,
                                const TIsTicked& isTicked)
{
    // With no meters, nothing is opened or written and the result is 0.
    if (meters.empty()) return {0, ""};
    // A meter or record counts as ticked when it has no tree node or when no predicate was given.
    const auto ticked = [&](TTreeNodeHandle node) { return !node || !isTicked || isTicked(node); };
    TXmlDocument doc;
    pugi::xml_node root;
    TSaveResult result;
    if (!Open_Document(conf, doc, root, result)) return result;

    const int code = conf.XML_Code_Dev;
    std::int32_t reg = conf.Mod_Start;
    pugi::xml_node group;
    for (size_t p = 0; p < meters.size(); ++p) {
        if (!meters[p]) continue;
        const TSlave_MBus& m = *meters[p];
        if (conf.StartModnode == 1) reg = Meter_Start(conf, p);
        pugi::xml_node parent = root;
        if (Has_Group(code)) {
            // The group is created lazily on the first meter, and every later meter is appended to
            // that same group.
            if (!group) {
                group = root.append_child("Group");
                Set(group, "Baudrate", conf.Index_Baud);
                Set(group, "Parity", conf.Index_Par);
            }
            parent = group;
        }
        pugi::xml_node n = parent.append_child("Nodo");
        Set(n, "Node_Enable", ticked(m.Node) ? "1" : "0");
        if (Has_ID(code)) Set(n, "ID", m.Primary_Addresss);
        if (Has_Group(code)) Set(n, "Secondary_address", m.Secondary_Addresss);
        Set(n, "ID_Primary", m.Primary_Addresss);
        Set(n, "ID_Secondary", m.Secondary_Addresss);
        Set(n, "Node_ID_Type", conf.Node_ID_Type);
        Set(n, "Descrizione", m.descManufacture);
        Set(n, "Send_SND_NKE", conf.SND_NKE == 1 ? "1" : "0");
        Set(n, "Reset_App", conf.Reset_App == 1 ? "1" : "0");
        Set(n, "Cut_After", conf.Cut_After);
        if (code == 12) {
            Set(n, "MBus_Type", "1");
            BACnet_Node_Attributes(n);
        } else {
            if (code == 13 || code == 14) Set(n, "MBus_Type", "1");
            Node_Registers(n, conf, reg, 1, 2);
        }
        for (size_t k = 0; k < m.List_Var.size(); ++k) {
            if (!m.List_Var[k]) continue;
            const TVariable_MBus& r = *m.List_Var[k];
            const bool on = ticked(r.Node);
            // Position is the 1-based index in List_Var, so skipped null entries leave gaps. With
            // per-meter starts, an unticked variable still gets ModReg but takes no registers, so
            // the next variable reuses the same number.
            Variable(n, conf, Check_BCD, r, static_cast<int>(k) + 1, on, !(conf.StartModnode == 1 && !on), reg);
        }
    }
    return Save(conf, doc);
}

TSaveResult Save_XML_Conf_Wireless(const TSaveConfXML& conf, bool Check_BCD,
                                   const std::vector<std::shared_ptr<TSlave_wMBus>>& meters)
{
    if (meters.empty()) return {0, ""};
    TXmlDocument doc;
    pugi::xml_node root;
    TSaveResult result;
    if (!Open_Document(conf, doc, root, result)) return result;

    const int code = conf.XML_Code_Dev;
    std::int32_t reg = conf.Mod_Start;
    for (size_t p = 0; p < meters.size(); ++p) {
        if (!meters[p]) continue;
        const TSlave_wMBus& m = *meters[p];
        if (conf.StartModnode == 1) reg = Meter_Start(conf, p);
        pugi::xml_node n = root.append_child("Nodo");
        Set(n, "Node_Enable", m.Enable ? "1" : "0");
        // Wireless nodes have no bus addresses, so the ID fields are fixed at "1" and the serial
        // settings are fixed as well.
        if (Has_ID(code)) Set(n, "ID", "1");
        if (Has_Group(code)) Set(n, "Secondary_address", "1");
        Set(n, "ID_Primary", "1");
        Set(n, "ID_Secondary", "1");
        Set(n, "Node_ID_Type", "0");
        Set(n, "Descrizione", m.ALA_Manu_str);
        Set(n, "Send_SND_NKE", "0");
        Set(n, "Reset_App", "0");
        Set(n, "Cut_After", "3");
        if (code == 12)
            BACnet_Node_Attributes(n);
        else
            Node_Registers(n, conf, reg, 2, 1);
        Set(n, "MBus_Type", "0");
        Set(n, "wMBus_ManID", m.ALA_Manufacturer);
        // The identification number is unsigned (the editor takes
        // 0..0xFFFFFFFF).
        Set(n, "wMBus_Add", static_cast<std::uint32_t>(m.ALA_Address));
        Set(n, "wMBus_Ver", m.ALA_Version);
        Set(n, "wMBus_DevType", m.ALA_DeviceType);
        Set(n, "wMBus_En_Key", m.Enable_Key ? "1" : "0");
        // Writes the 16 key entries as wMBus_Key_1 to wMBus_Key_16.
        for (int k = 0; k < 16; ++k)
            Set(n, ("wMBus_Key_" + std::to_string(k + 1)).c_str(), m.Key[static_cast<size_t>(k)]);
        for (size_t k = 0; k < m.List_Var.size(); ++k) {
            // Only records marked as real wireless variables are written, but Position still
            // counts the ones skipped.
            if (!m.List_Var[k] || !m.List_Var[k]->Real_Wireless_Var) continue;
            const TVariable_MBus& r = *m.List_Var[k];
            Variable(n, conf, Check_BCD, r, static_cast<int>(k) + 1, r.Enable, !(conf.StartModnode == 1 && !r.Enable),
                     reg);
        }
    }
    return Save(conf, doc);
}

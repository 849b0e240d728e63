/*
 * Builds the two scan result XML documents from the in-memory meter lists and writes them through
 * one save helper. Each wired or radio meter becomes a "Node" element holding its address data as
 * attributes. Records then adds one "Variable" child per record, with value, type and
 * unit/storage/tariff as attributes and as text children, plus the raw DIF, VIF, DIFE, VIFE and
 * data bytes. Null entries in the meter or record lists are skipped. A failed write becomes an
 * error message that names the path.
 */
#include "mbus/UMBus_ScanFile.h"

#include "mbus/UMBus_TextBuf.h"
#include "platform/services/Paths.h"
#include "platform/services/XmlDoc.h"

namespace {

// "$" followed by the byte as two hexadecimal digits, so 0x13 gives "$13"; the buffer holds
// exactly those three characters.
std::string Dollar_Hex(std::uint8_t b)
{
    TTextBuf<3> t;
    t << '$';
    t.Hex(b);
    return std::string(t.View());
}

// The identification number as 8 upper-case hexadecimal digits.
std::string Hex8(std::uint32_t v)
{
    TTextBuf<8> t;
    // Writes the most significant byte first, from shift 24 down to 0, so 0x12345678 gives
    // "12345678" and 5 gives "00000005", keeping the leading zeros.
    for (int shift = 24; shift >= 0; shift -= 8) t.Hex(static_cast<std::uint8_t>(v >> shift));
    return std::string(t.View());
}

// Value and Type are written both as attributes and as text children. Null record pointers are
// skipped, and records are written in list order.
void Records(pugi::xml_node node, const TVarList& records)
{
    for (const auto& p : records) {
        if (!p) continue;
        const TVariable_MBus& r = *p;
        pugi::xml_node v = node.append_child("Variable");
        v.append_attribute("Value") = r.ValueStr.c_str();
        v.append_attribute("Type") = r.Desc_Type_Data.c_str();
        v.append_attribute("UST") = Record_UST(r).c_str();
        AddTextElement(v, "Storage_Number", std::to_string(r.storage_number));
        AddTextElement(v, "Tariff", std::to_string(r.tarif));
        AddTextElement(v, "Unit", std::to_string(r.device));
        AddTextElement(v, "Data_Field", std::string(r.DataFieldStr));
        AddTextElement(v, "Function_Field", std::string(r.FunctionFieldStr));
        AddTextElement(v, "Type", r.Desc_Type_Data);
        AddTextElement(v, "Value", r.ValueStr);
        AddTextElement(v, "DIF", r.DIF);
        AddTextElement(v, "VIF", Dollar_Hex(r.VIF));
        AddTextElement(v, "DIFE", r.DIFE);
        AddTextElement(v, "VIFE", r.VIFE);
        // totdati already holds hex digits in received order; the "$" marks it as hexadecimal, as
        // Dollar_Hex does for the VIF.
        AddTextElement(v, "DATA", "$" + r.totdati);
    }
}

bool Save(const TXmlDocument& doc, const std::string& path, std::string& error)
{
    std::string why;
    if (doc.SaveToFile(path, TFileAccess::Shared, &why)) return true;
    // ReasonSuffix adds the system's reason from `why` to the message; `error` is left unchanged
    // on success.
    error = path + ": the scan result file could not be written" + ReasonSuffix(why);
    return false;
}

} // namespace

std::string Record_UST(const TVariable_MBus& r)
{
    // For example, device 0, storage number 1 and tariff 2 give "(U0S1T2)".
    return "(U" + std::to_string(r.device) + "S" + std::to_string(r.storage_number) + "T" + std::to_string(r.tarif) +
           ")";
}

bool Save_Scan_Result_Wired(const std::string& path, const TMBusSlaveList& meters, std::string& error)
{
    TXmlDocument doc;
    pugi::xml_node root = doc.NewDocument("SCAN_M-Bus_Wired");
    for (const auto& p : meters) {
        if (!p) continue;
        const TSlave_MBus& m = *p;
        pugi::xml_node n = root.append_child("Node");
        n.append_attribute("Primary_Address") = std::to_string(m.Primary_Addresss).c_str();
        n.append_attribute("Secondary_Address") = m.Secondary_Addresss.c_str();
        // The manufacturer text followed by its numeric code in parentheses.
        n.append_attribute("Manufacturer") =
            (m.descManufacture + " (" + std::to_string(m.Manufacture) + ")").c_str();
        n.append_attribute("Version") = std::to_string(m.Version).c_str();
        n.append_attribute("Type") = std::to_string(m.Medium).c_str();
        Records(n, m.List_Var);
    }
    return Save(doc, path, error);
}

bool Save_Scan_Result_Wireless(const std::string& path, const std::vector<std::shared_ptr<TSlave_wMBus>>& meters,
                               std::string& error)
{
    TXmlDocument doc;
    pugi::xml_node root = doc.NewDocument("SCAN_M-Bus_Wireless");
    for (const auto& p : meters) {
        if (!p) continue;
        const TSlave_wMBus& m = *p;
        pugi::xml_node n = root.append_child("Node");
        n.append_attribute("Manufacturer") = m.ALA_Manu_str.c_str();
        // ALA_Address is signed; the cast keeps its 32 bits, so a negative address still prints as
        // eight hex digits.
        n.append_attribute("Address") = Hex8(static_cast<std::uint32_t>(m.ALA_Address)).c_str();
        n.append_attribute("Version") = std::to_string(m.ALA_Version).c_str();
        n.append_attribute("Device_Type") = std::to_string(m.ALA_DeviceType).c_str();
        // Written as the text "True" or "False".
        n.append_attribute("Cripted") = m.Cripted ? "True" : "False";
        Records(n, m.List_Var);
    }
    return Save(doc, path, error);
}

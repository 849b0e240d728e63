/*
 * Turns an M-Bus data-record block into TVariable_MBus entries appended to a list. Decode_Records
 * walks the block one record at a time: DIF, up to ten DIFEs, VIF, an optional plain-text unit, up
 * to ten VIFEs, an LVAR for variable-length data, then the data, whose length comes from
 * kDataFields or Variable_Length. Each record is given its texts, storage, tariff and unit
 * numbers, its data as hex and its first bytes packed into two integers, and Decode_Value_VIF then
 * works out its value through the scratch buffers. A truncated or unreadable record ends the walk,
 * and the records already appended stay.
 */
#include "mbus/UMBus_Decode.h"

#include "mbus/UMBus_TextBuf.h"
#include "platform/services/DateUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace {

constexpr int kMaxExtensions = 10;    // DIFEs or VIFEs per record
constexpr size_t kMaxUnitText = 192;  // characters of a plain-text unit

// Byte length of a fixed-length data field and its two description texts.
struct TDataField {
    int length;
    std::string_view first;   // DataFieldStr
    std::string_view second;  // descdim
};

// Indexed by the DIF's low nibble; a length of 0 at 8, 13 and 15 means no fixed data, and field 13
// takes its length from the LVAR.
const TDataField kDataFields[16] = {
    {0, "", "No data"},
    {1, "8 Bit Integer", "8 Bit Integer"},
    {2, "16 Bit Integer", "16 Bit Integer"},
    {3, "24 Bit Integer", "24 Bit Integer"},
    {4, "32 Bit Integer", "32 Bit Integer"},
    {4, "32 Bit Real", "32 Bit real"},
    {6, "48 Bit Integer", "48 Bit Integer"},
    {8, "64 Bit Integer", "64 Bit Integer"},
    {0, "", "Selection for Readout"},
    {1, "2 Digit BCD", "2 digit BCD"},
    {2, "4 Digit BCD", "4 digit BCD"},
    {3, "6 Digit BCD", "6 digit BCD"},
    {4, "8 Digit BCD", "8 digit BCD"},
    {0, "", ""},  // variable length: texts from the LVAR
    {6, "12 Digit BCD", "12 digit BCD"},
    {0, "Special Function", ""},
};

// Data length of a variable-length data field; binary numbers of LVAR
// F0..FA hold 4 x (LVAR - EC) bytes (16 to 56). A reserved LVAR has none.
int Variable_Length(std::uint8_t lvar)
{
    if (lvar <= 191) return lvar;
    // C0..CF and D0..DF hold positive and negative BCD of LVAR-C0 and LVAR-D0 bytes; E0..EF hold
    // binary numbers of LVAR-E0 bytes.
    if (lvar <= 207) return lvar - 192;
    if (lvar <= 223) return lvar - 208;
    if (lvar <= 239) return lvar - 224;
    if (lvar <= 250) return 4 * (lvar - 0xEC);
    return 0;
}

// LVAR FB..FF; Decode_Records still adds such a record, with no data, but marks it as not
// analysable.
bool Variable_Reserved(std::uint8_t lvar) { return lvar > 250; }

// The two texts of each variable-length data field (DataFieldStr, descdim),
// made once.
struct TVariableTexts {
    std::array<std::string, 256> first, second;
};

const TVariableTexts& Variable_Texts()
{
    // Built on the first call only; a function-local static is initialised once, even when several
    // threads call.
    static const TVariableTexts texts = [] {
        TVariableTexts t;
        for (int lvar = 0; lvar < 256; ++lvar) {
            const std::string n = std::to_string(Variable_Length(static_cast<std::uint8_t>(lvar)));
            std::string& first = t.first[static_cast<size_t>(lvar)];
            std::string& second = t.second[static_cast<size_t>(lvar)];
            if (lvar <= 191) {
                first = "Variable Length - ASCII String with " + n + "characters";
                second = "Variable length: ASCII string with " + n + " characters";
            } else if (lvar <= 223) {
                const std::string sign = lvar <= 207 ? "Positive" : "Negative";
                // The first text counts digits, two per byte: LVAR C4 gives 4 bytes and "8
                // digits", while the second text says "4 *2 digits".
                const std::string digits = std::to_string(2 * Variable_Length(static_cast<std::uint8_t>(lvar)));
                first = "Variable Length - " + sign + " BCD Number with " + digits + " digits";
                second = "Variable length: " + sign + " BCD number with " + n + " *2 digits";
            } else if (lvar <= 250) {
                first = "Variable Length - Binary Number with " + n + " Bytes";
                second = "Variable length: Binary number with " + n + " bytes";
            } else {
                first = "Variable Length - Reserved";
                second = "Variable length: Reserved";
            }
        }
        return t;
    }();
    return texts;
}

// Indexed by the function field, bits 4 and 5 of the DIF.
const std::string_view kFunctionTexts[4] = {"Istantaneous value", "Maximum value", "Minimum value",
                                            "Value during error state"};

// "$xx" of one byte.
void Dollar_Hex(std::string& s, std::uint8_t b)
{
    // Room for '$' and two hex digits.
    TTextBuf<3> t;
    (t << '$').Hex(b).AssignTo(s);
}

// "$xx " of each byte.
void Dollar_Hex_List(std::string& s, const std::uint8_t* bytes, int count)
{
    // Sized for the most extensions a record may have, at four characters each.
    TTextBuf<4 * kMaxExtensions> t;
    for (int k = 0; k < count; ++k) (t << '$').Hex(bytes[k]) << ' ';
    t.AssignTo(s);
}

} // namespace

bool Decode_Records(TVarList& list, std::span<const std::uint8_t> block, TMBusType mbusType)
{
    // Uses a fresh scratch on each call; the other overload lets a caller reuse one across blocks.
    TRecordScratch scratch;
    return Decode_Records(list, block, mbusType, scratch);
}

bool Decode_Records(TVarList& list, std::span<const std::uint8_t> block, TMBusType mbusType,
                    TRecordScratch& scratch)
{
    const size_t n = block.size();
    // Read once, so every record of the block carries the same date and time.
    const TDateTime now = Now();
    const std::string today = DateToStr(now);
    const std::string timeNow = TimeToStr(now);

    size_t i = 0;  // next byte to read
    while (i < n) {
        const std::uint8_t dif = block[i++];
        const std::uint8_t dataField = dif & 0x0F;
        // These three DIFs are taken as having no DIFE, VIF or data, so dataLength stays 0 for
        // them.
        const bool special = dif == 0x0F || dif == 0x1F || dif == 0x2F;

        std::array<std::uint8_t, kMaxExtensions> dife{};
        int numDife = 0;
        std::uint8_t vif = 0;
        size_t unitStart = 0, unitLength = 0;
        std::array<std::uint8_t, kMaxExtensions> vife{};
        int numVife = 0;
        std::uint8_t lvar = 0;
        int dataLength = 0;

        if (!special) {
            // DIFEs while the previous byte has its extension bit; an
            // eleventh one makes the record unreadable and ends the block.
            for (bool more = (dif & 0x80) != 0; more;) {
                if (numDife == kMaxExtensions || i >= n) return true;
                dife[static_cast<size_t>(numDife)] = block[i++];
                more = (dife[static_cast<size_t>(numDife)] & 0x80) != 0;
                ++numDife;
            }
            if (i >= n) return true;
            vif = block[i++];
            // A plain-text unit: a length byte and that many characters follow the VIF, before any
            // VIFE; a text longer than 192 or past the block ends the walk.
            if (vif == 0x7C || vif == 0xFC) {
                if (i >= n) return true;
                unitLength = block[i++];
                if (unitLength > kMaxUnitText || n - i < unitLength) return true;
                unitStart = i;
                i += unitLength;
            }
            for (bool more = (vif & 0x80) != 0; more;) {
                if (numVife == kMaxExtensions || i >= n) return true;
                vife[static_cast<size_t>(numVife)] = block[i++];
                more = (vife[static_cast<size_t>(numVife)] & 0x80) != 0;
                ++numVife;
            }
            dataLength = kDataFields[dataField].length;
            // For variable-length data the LVAR byte comes after the VIFEs and replaces the
            // table's length of 0.
            if (dataField == 13) {
                if (i >= n) return true;
                lvar = block[i++];
                dataLength = Variable_Length(lvar);
            }
        }
        // i never passes n, so this subtraction cannot wrap; data that would run past the block
        // ends the walk.
        if (n - i < static_cast<size_t>(dataLength)) return true;
        const std::uint8_t* data = block.data() + i;
        i += static_cast<size_t>(dataLength);

        // Special DIFs.
        if (dataField == 0x0F) {
            // The only path that returns false is DIF 1F; no record is added for 0F or 1F.
            if (dif == 0x0F || dif == 0x1F) return dif == 0x0F;  // manufacturer data up to the end
            if (dif == 0x2F) {
                // The 2F filler becomes an entry only on the wireless path, with Real_Wireless_Var
                // false so it is kept apart from real records.
                if (mbusType == mtWireless) {
                    auto fill = std::make_unique<TVariable_MBus>();
                    fill->DataFieldStr = kDataFields[15].first;
                    fill->datagiorno = today;
                    fill->tempo = timeNow;
                    fill->Real_Wireless_Var = false;
                    Dollar_Hex(fill->DIF, dif);
                    list.push_back(std::move(fill));
                }
                continue;
            }
            if (dif <= 0x7F) return true;  // 3F..7F: data type not analysable
            // For 8F..FF the DIFEs and VIF were already read and the data length is 0, so the walk
            // goes on at the next byte.
            continue;                      // 8F..FF: skipped
        }
        if (dataField == 8) return true;  // selection for readout
        // VIF 7E or FE ends the block, whatever the data field.
        if (vif == 0x7E || vif == 0xFE) return true;

        auto rec = std::make_unique<TVariable_MBus>();
        TVariable_MBus& r = *rec;
        r.Is_BCD = dataField == 9 || dataField == 10 || dataField == 11 || dataField == 12 || dataField == 14;
        if (dataField == 13) {
            r.DataFieldStr = Variable_Texts().first[lvar];
            r.descdim = Variable_Texts().second[lvar];
        } else {
            r.DataFieldStr = kDataFields[dataField].first;
            r.descdim = kDataFields[dataField].second;
        }
        r.datagiorno = today;
        r.tempo = timeNow;
        r.Real_Wireless_Var = true;
        Dollar_Hex(r.DIF, dif);

        r.dimension = dataField;
        r.nbyte = dataLength;
        // The entry is still added with nbyte 0, so the list shows the reserved field.
        if (dataField == 13 && Variable_Reserved(lvar)) {
            r.errata = true;
            r.sterror = kErrNotAnalysable;
        }

        // Example: DIF 44 with DIFE 11 gives storage 1 + 2 x 1 = 3, tariff 1 and unit 0; each
        // later DIFE adds four storage bits, two tariff bits and one unit bit above those already
        // collected.
        r.function_fild = static_cast<std::uint16_t>((dif >> 4) & 3);
        r.storage_number = (dif >> 6) & 1;
        if (numDife > 0) {
            std::int64_t storage = 0, storageWeight = 1;
            std::uint32_t tariff = 0, tariffWeight = 1, unit = 0, unitWeight = 1;
            for (int k = 0; k < numDife; ++k) {
                const std::uint8_t e = dife[static_cast<size_t>(k)];
                storage += (e & 0x0F) * storageWeight;
                tariff += ((e >> 4) & 3) * tariffWeight;
                unit += ((e >> 6) & 1) * unitWeight;
                storageWeight *= 16;
                tariffWeight *= 4;
                unitWeight *= 2;
            }
            Dollar_Hex_List(r.DIFE, dife.data(), numDife);
            r.numdife = numDife;
            r.storage_number += 2 * storage;
            r.tarif = static_cast<std::uint16_t>(tariff);
            r.device = static_cast<std::uint16_t>(unit);
        }

        r.VIF = vif;
        // casovif is 101 for a plain-text unit, 2 for FB, 1 for FD and 100 for 7F/FF; 7B and 7D
        // leave vifvalue unset. The unit's characters are copied last to first.
        if (vif == 0x7C || vif == 0xFC) {
            r.casovif = 101;
            TTextBuf<2 * kMaxUnitText> unit;
            for (size_t k = unitLength; k-- > 0;) unit.Latin1(block[unitStart + k]);
            unit.AssignTo(r.VIF_ASCII);
        } else if (vif == 0xFB || vif == 0xFD) {
            r.casovif = vif == 0xFB ? 2 : 1;
            // vife is zero-filled, so an FB or FD without a VIFE gives vifvalue 0; PrinVIFE below
            // is 0 in the same way.
            r.vifvalue = vife[0];
        } else if (vif == 0x7F || vif == 0xFF) {
            r.casovif = 100;
        } else if (vif != 0x7B && vif != 0x7D) {
            r.vifvalue = vif;
        }
        if (numVife > 0) Dollar_Hex_List(r.VIFE, vife.data(), numVife);
        r.PrinVIFE = vife[0];

        // a takes bytes 0..3 little-endian; b adds later bytes at bit offset (8k mod 32), so byte
        // 8 wraps onto byte 4. Data 01 02 03 04 05 06 gives a = 0x04030201 and b = 0x0605. The hex
        // buffer holds two characters per byte, enough for any length up to 255.
        std::uint32_t a = 0, b = 0;
        TTextBuf<2 * 256> hex;
        for (int k = 0; k < dataLength; ++k) {
            hex.Hex(data[k]);
            if (k < 4)
                a |= std::uint32_t(data[k]) << (8 * k);
            else
                b += std::uint32_t(data[k]) << ((8 * k) % 32);
        }
        hex.AssignTo(r.totdati);
        r.dato_A = static_cast<std::int32_t>(a);
        r.dato_B = static_cast<std::int32_t>(b);

        // Appended before the value is decoded; r stays valid because the list now owns the object
        // through its unique_ptr.
        list.push_back(std::move(rec));
        scratch.Load(data, dataLength, vife.data(), numVife);
        Decode_Value_VIF(vif, vife[0], r, dataLength, lvar, dataField, scratch);
        // The mask keeps the index inside the four texts.
        r.FunctionFieldStr = kFunctionTexts[r.function_fild & 3];
    }
    return true;
}

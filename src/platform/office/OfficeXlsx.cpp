// .xlsx workbooks: the workbook's sheet list, shared strings, cell styles
// (for dates) and sheet data read; a sheet written with text cells, into a
// new workbook or replacing or adding one sheet of an existing one.

#include "platform/office/OfficeBackends.h"
#include "platform/office/OfficePackage.h"

#include "platform/services/Paths.h"
#include "platform/XmlScanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>

namespace {

thread_local long long g_cellsExamined = 0;

const char* const MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const PackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const WorksheetType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const WorksheetContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

constexpr int MaxSheetRows = 1048576, MaxSheetCols = 16384;

bool Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Decodes the _xHHHH_ escapes of a stored text ("_x000D_" is a CR).
std::string Unescape(const std::string& s)
{
    if (s.find("_x") == std::string::npos) return s;
    std::string r;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
            unsigned v = 0;
            const auto res = std::from_chars(s.data() + i + 2, s.data() + i + 6, v, 16);
            if (res.ec == std::errc() && res.ptr == s.data() + i + 6) {
                // Code units below 0x80 only arise for control characters and
                // the escape's own "_"; others stand for themselves in UTF-8.
                if (v < 0x80)
                    r += static_cast<char>(v);
                else if (v < 0x800) {
                    r += static_cast<char>(0xC0 | (v >> 6));
                    r += static_cast<char>(0x80 | (v & 0x3F));
                } else {
                    r += static_cast<char>(0xE0 | (v >> 12));
                    r += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
                    r += static_cast<char>(0x80 | (v & 0x3F));
                }
                i += 7;
                continue;
            }
        }
        r += s[i++];
    }
    return r;
}

bool IsEscapeAt(std::string_view s, std::size_t i)
{
    if (i + 6 >= s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
    for (std::size_t k = i + 2; k < i + 6; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(s[k]))) return false;
    return true;
}

// The stored form of a cell text, escaped for an element's content:
// control characters XML cannot hold and a "_" that would read as an
// escape are written as _xHHHH_; "&", "<" and ">" as entities. Runs of
// plain bytes are copied whole.
void AppendCellText(std::string& out, std::string_view s)
{
    static const auto special = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 0x20; ++c) t[static_cast<std::size_t>(c)] = c != '\t' && c != '\n';
        for (unsigned char c : {'_', '&', '<', '>'}) t[c] = true;
        return t;
    }();
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!special[c]) continue;
        if (c == '_' && !IsEscapeAt(s, i)) continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: {
            static const char Hex[] = "0123456789ABCDEF";
            const char escape[7] = {'_', 'x', '0', '0', Hex[c >> 4], Hex[c & 0xF], '_'};
            out.append(escape, sizeof escape);
        }
        }
    }
    out.append(s.data() + run, s.size() - run);
}

// Column and row of a reference such as "AB12" ("$AB$12" too); false when
// it is none.
bool ParseCellRef(std::string_view ref, int& col, int& row)
{
    std::size_t i = 0;
    const auto letter = [&] { return i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])); };
    const auto digit = [&] { return i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; };
    if (i < ref.size() && ref[i] == '$') ++i;
    const std::size_t l0 = i;
    while (letter()) ++i;
    const std::size_t l1 = i;
    if (i < ref.size() && ref[i] == '$') ++i;
    const std::size_t d0 = i;
    while (digit()) ++i;
    if (i != ref.size() || l1 == l0 || l1 - l0 > 3 || i == d0 || i - d0 > 7) return false;
    col = SpreadsheetColumnNumber(std::string(ref.substr(l0, l1 - l0)));
    row = 0;
    for (std::size_t k = d0; k < i; ++k) row = row * 10 + (ref[k] - '0');
    return col >= 1 && row >= 1 && row <= MaxSheetRows;
}

// Whether a number format shows a date, a time or both.
enum TDateKind { dkNone = 0, dkDate = 1, dkTime = 2, dkDateTime = 3 };

TDateKind FormatDateKind(const std::string& code)
{
    int kind = dkNone;
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '\\' || c == '_' || c == '*') ++i;
        else if (c == '[') {
            const std::size_t close = code.find(']', i);
            const std::string in = code.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            if (!in.empty() && std::strchr("hHmMsS", in[0])) kind |= dkTime;  // elapsed time [h]
            if (close == std::string::npos) break;
            i = close;
        } else if (c == ';')
            break;  // the first section decides
        else if (std::strchr("yYdD", c))
            kind |= dkDate;
        else if (std::strchr("hHsS", c))
            kind |= dkTime;
    }
    return static_cast<TDateKind>(kind);
}

TDateKind BuiltinDateKind(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return dkDate;
    if ((id >= 18 && id <= 21) || id == 45 || id == 46 || id == 47) return dkTime;
    if (id == 22) return dkDateTime;
    return dkNone;
}

// A date serial (days since 1899-12-30; 1904-based workbooks shifted
// before) as text.
std::string DateText(double serial, TDateKind kind)
{
    if (!(serial >= 0 && serial < 2958466)) return OfficeNumberText(serial);  // past 9999-12-31
    long long secs = std::llround(serial * 86400.0);
    long long days = secs / 86400;
    secs %= 86400;
    // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
    long long z = days - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    char date[48], time[48];
    std::snprintf(date, sizeof date, "%04lld-%02lld-%02lld", y, m, d);
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", secs / 3600, secs / 60 % 60, secs % 60);
    if (kind == dkDate && secs == 0) return date;
    if (kind == dkTime && days == 0) return time;
    return std::string(date) + " " + time;
}

// The text of a string item (<si> or <is>) as the scanner passes it: its
// text, or the texts of its runs (phonetic runs left out), escapes decoded.
class TRichText {
public:
    // A new item, whose start the scanner is on; Keep off: its text is not
    // wanted (and not gathered).
    void Begin(const TXmlScanner& x, bool Keep = true)
    {
        FText.clear();
        FDepth = x.Depth();
        FKeep = Keep;
        FRun = FInText = false;
    }
    // The item's tokens after its start, its end included; true at its end,
    // when Text() is complete.
    bool Take(TXmlScanner::TToken t, const TXmlScanner& x)
    {
        switch (t) {
        case TXmlScanner::xtStart: {
            const int below = x.Depth() - FDepth;  // 1: a child of the item
            const std::string_view name = x.LocalName();
            if (below == 1) FRun = name == "r";
            FInText = name == "t" && (below == 1 || (below == 2 && FRun));
            break;
        }
        case TXmlScanner::xtEnd:
            FInText = false;
            if (x.Depth() < FDepth) {
                if (FKeep && FText.find("_x") != std::string::npos) FText = Unescape(FText);
                return true;
            }
            break;
        case TXmlScanner::xtText:
            if (FInText && FKeep) FText += x.Text();
            break;
        case TXmlScanner::xtEndOfDocument: break;
        }
        return false;
    }
    std::string& Text() { return FText; }
    void Clear() { FText.clear(); }

private:
    std::string FText;
    int FDepth = 0;
    bool FRun = false, FInText = false, FKeep = true;
};

// A part read token by token as it is unpacked: neither its bytes nor a
// tree of it are kept. EOfficeError naming the part when it is not
// well-formed XML.
class TPartScanner {
public:
    TPartScanner(const TOfficePackage& P, const std::string& Part)
        : FP(P), FPart(Part), FReader(P, Part), FScanner([this](char* b, std::size_t n) { return FReader.Read(b, n); })
    {
    }
    TXmlScanner::TToken Next()
    {
        try {
            return FScanner.Next();
        } catch (const EXmlScanError& e) {
            FP.Fail(std::string("Damaged XML (") + e.what() + " at line " + std::to_string(e.Line()) + ")", FPart);
        }
    }
    const TXmlScanner& X() const { return FScanner; }

private:
    const TOfficePackage& FP;
    std::string FPart;
    TOfficePackage::TPartReader FReader;
    TXmlScanner FScanner;
};

// The shared strings a sheet's cells use: their indexes, and then their
// texts' places in the sheet data's block.
class TSharedUses {
public:
    void Use(std::size_t Index)
    {
        if (Index / 64 >= FBits.size()) FBits.resize(Index / 64 + 1);
        FBits[Index / 64] |= std::uint64_t(1) << (Index % 64);
        FMax = std::max(FMax, Index);
        FAny = true;
    }
    bool Any() const { return FAny; }
    std::size_t Max() const { return FMax; }
    bool Used(std::size_t Index) const { return Index / 64 < FBits.size() && (FBits[Index / 64] >> (Index % 64) & 1); }
    // The texts of the used strings, in the order of their indexes, are
    // Offsets' spans of the block; Rank gives a used index's place there.
    std::vector<std::uint32_t> Offsets;
    void Ranked()
    {
        FRank.resize(FBits.size());
        std::uint32_t n = 0;
        for (std::size_t w = 0; w < FBits.size(); ++w) {
            FRank[w] = n;
            n += static_cast<std::uint32_t>(__builtin_popcountll(FBits[w]));
        }
    }
    std::size_t Rank(std::size_t Index) const
    {
        const std::uint64_t below = FBits[Index / 64] & ((std::uint64_t(1) << (Index % 64)) - 1);
        return FRank[Index / 64] + static_cast<std::size_t>(__builtin_popcountll(below));
    }

private:
    std::vector<std::uint64_t> FBits;
    std::vector<std::uint32_t> FRank;
    std::size_t FMax = 0;
    bool FAny = false;
};

// A workbook opened for reading or writing.
class TWorkbook {
public:
    struct TSheet {
        std::string Name, Part;
    };

    explicit TWorkbook(const std::string& FileName) : P(FileName) {}
    void Open();
    TOfficePackage& Package() { return P; }
    const std::vector<TSheet>& Sheets() const { return FSheets; }
    TSheetData ReadSheet(const TSheet& Sheet, const TSheetLimits& Limits);
    // Adds an empty worksheet of that name; answers its part.
    std::string AddSheet(const std::string& Name);

private:
    // The most shared strings the workbook's string table can hold (each
    // takes at least the five bytes of "<si/>"), 0 without a table.
    std::size_t SharedStringRoom();
    // Gives the cells their shared strings, read from the table as it
    // streams (only the strings the cells use are kept, each once).
    void TakeSharedStrings(TSheetData& d, TSharedUses& Uses, const TSheet& Sheet, const TSheetLimits& Limits,
                           std::size_t& TextBytes);
    void ReadStyles();
    std::string CellText(const std::string& Type, std::string_view Value, int Style) const;

    TOfficePackage P;
    std::string FWorkbookPart;
    std::vector<TSheet> FSheets;
    bool FDate1904 = false;
    std::vector<TDateKind> FStyleDates;  // per cell format (the "s" of a cell)
};

void TWorkbook::Open()
{
    P.Load();
    FWorkbookPart = RelatedPart(P, "", "/officeDocument");
    if (FWorkbookPart.empty() || !P.Has(FWorkbookPart)) P.Fail("Not a workbook (no workbook part)");
    pugi::xml_document wb;
    P.ParseXml(FWorkbookPart, wb);
    const pugi::xml_node root = wb.document_element();
    if (const pugi::xml_node pr = LocalChild(root, "workbookPr"))
        FDate1904 = pr.attribute("date1904").as_bool();

    // Relationship id -> target of the worksheets.
    std::map<std::string, std::string> targets;
    const std::string rels = RelsPartOf(FWorkbookPart);
    if (P.Has(rels)) {
        pugi::xml_document rd;
        P.ParseXml(rels, rd);
        for (pugi::xml_node r = rd.document_element().first_child(); r; r = r.next_sibling()) {
            const std::string type = r.attribute("Type").as_string();
            if (type.size() >= 10 && type.compare(type.size() - 10, 10, "/worksheet") == 0)
                targets[r.attribute("Id").as_string()] = ResolvePartTarget(FWorkbookPart, r.attribute("Target").as_string());
        }
    }
    for (pugi::xml_node s = LocalChild(LocalChild(root, "sheets"), "sheet"); s; s = s.next_sibling()) {
        if (!Equal(LocalName(s.name()), "sheet")) continue;
        const auto it = targets.find(LocalAttribute(s, "id").as_string());
        if (it == targets.end()) continue;  // a chart sheet or dialog sheet
        FSheets.push_back({s.attribute("name").as_string(), it->second});
    }
}

// Refuses the text the cells of a sheet take past the limit.
void CheckTextBytes(std::size_t& TextBytes, std::size_t More, const TSheetLimits& Limits, const std::string& SheetName,
                    const std::string& FileName)
{
    TextBytes += More;
    if (TextBytes > Limits.MaxTextBytes)
        OfficeFail("The cells of sheet \"" + SheetName + "\" hold more than " + std::to_string(Limits.MaxTextBytes) +
                       " bytes of text",
                   FileName);
}

// A cell waiting for its shared string: its Offset is the string's index.
constexpr std::uint32_t SharedText = 0xFFFFFFFF;

std::size_t TWorkbook::SharedStringRoom()
{
    const std::string part = RelatedPart(P, FWorkbookPart, "/sharedStrings");
    return part.empty() || !P.Has(part) ? 0 : P.PartSize(part) / 5 + 1;
}

void TWorkbook::TakeSharedStrings(TSheetData& d, TSharedUses& Uses, const TSheet& Sheet, const TSheetLimits& Limits,
                                  std::size_t& TextBytes)
{
    if (!Uses.Any()) return;
    std::vector<TSheetData::TEntry>& cells = d.Entries();
    std::string& texts = d.Texts();
    const std::string part = RelatedPart(P, FWorkbookPart, "/sharedStrings");
    std::size_t count = 0;
    if (!part.empty() && P.Has(part)) {
        TPartScanner x(P, part);
        TRichText item;
        bool inItem = false;
        // The table is read only as far as the last string the sheet uses
        // (a workbook's sheets share one table).
        for (TXmlScanner::TToken t; count <= Uses.Max() && (t = x.Next()) != TXmlScanner::xtEndOfDocument;) {
            if (inItem) {
                if (!item.Take(t, x.X())) continue;
                inItem = false;
                if (Uses.Used(count)) {
                    std::size_t block = texts.size();
                    CheckTextBytes(block, item.Text().size(), Limits, Sheet.Name, P.FileName());
                    Uses.Offsets.push_back(static_cast<std::uint32_t>(texts.size()));
                    texts += item.Text();
                }
                ++count;
            } else if (t == TXmlScanner::xtStart && x.X().Depth() == 2 && x.X().LocalName() == "si") {
                item.Begin(x.X(), Uses.Used(count));
                inItem = true;
            }
        }
    }
    Uses.Offsets.push_back(static_cast<std::uint32_t>(texts.size()));
    if (Uses.Max() >= count) {
        for (const TSheetData::TEntry& c : cells)
            if (c.Length == SharedText && c.Offset >= count)
                P.Fail("Damaged XML (shared string index \"" + std::to_string(c.Offset) + "\" of cell " +
                           SpreadsheetColumnLetters(c.Col) + std::to_string(c.Row) + " out of range)",
                       Sheet.Part);
    }
    Uses.Ranked();
    for (TSheetData::TEntry& c : cells) {
        if (c.Length != SharedText) continue;
        const std::size_t k = Uses.Rank(c.Offset);
        c.Offset = Uses.Offsets[k];
        c.Length = Uses.Offsets[k + 1] - Uses.Offsets[k];
        CheckTextBytes(TextBytes, c.Length, Limits, Sheet.Name, P.FileName());
    }
    // Cells whose string is empty are not kept.
    cells.erase(std::remove_if(cells.begin(), cells.end(), [](const TSheetData::TEntry& c) { return c.Length == 0; }),
                cells.end());
}

void TWorkbook::ReadStyles()
{
    const std::string part = RelatedPart(P, FWorkbookPart, "/styles");
    if (part.empty() || !P.Has(part)) return;
    pugi::xml_document doc;
    P.ParseXml(part, doc);
    const pugi::xml_node root = doc.document_element();
    std::map<int, TDateKind> custom;
    for (pugi::xml_node f = LocalChild(LocalChild(root, "numFmts"), "numFmt"); f; f = f.next_sibling())
        custom[f.attribute("numFmtId").as_int(-1)] = FormatDateKind(f.attribute("formatCode").as_string());
    for (pugi::xml_node x = LocalChild(LocalChild(root, "cellXfs"), "xf"); x; x = x.next_sibling()) {
        if (!Equal(LocalName(x.name()), "xf")) continue;
        const int id = x.attribute("numFmtId").as_int(0);
        const auto it = custom.find(id);
        FStyleDates.push_back(it != custom.end() ? it->second : BuiltinDateKind(id));
    }
}

// Whether a number's text is what OfficeNumberText makes of its value: at
// most 15 significant digits (which a double gives back exactly), no
// leading zeros or trailing zeros after the point, no exponent, and a size
// that "%.15G" writes without one (from 1E-4 up to below 1E15).
bool IsPlainNumberText(std::string_view v)
{
    std::size_t i = v.size() > 0 && v[0] == '-' ? 1 : 0;
    const std::size_t intStart = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    const std::size_t intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && v[intStart] == '0')) return false;
    if (i == v.size()) return intDigits <= 15;
    if (v[i] != '.' || i + 1 == v.size() || v.back() == '0') return false;
    const std::size_t fracStart = ++i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    if (i != v.size()) return false;
    const bool zeroInt = intDigits == 1 && v[intStart] == '0';
    if (!zeroInt) return intDigits + (i - fracStart) <= 15;
    std::size_t lead = fracStart;
    while (lead < i && v[lead] == '0') ++lead;
    return lead - fracStart <= 3 && i - lead <= 15;
}

// The text of a cell's value by its type ("n" when it has none), for any
// type but shared and inline strings.
std::string TWorkbook::CellText(const std::string& Type, std::string_view Value, int Style) const
{
    if (Type == "b") return Value == "1" ? "TRUE" : Value == "0" ? "FALSE" : std::string(Value);
    if (Type == "str" || Type == "e") return Unescape(std::string(Value));
    if (Type == "d") {
        std::string s(Value);
        std::replace(s.begin(), s.end(), 'T', ' ');
        return s;
    }
    if (Value.empty()) return {};
    const TDateKind kind =
        Style >= 0 && Style < static_cast<int>(FStyleDates.size()) ? FStyleDates[static_cast<std::size_t>(Style)] : dkNone;
    if (kind == dkNone && IsPlainNumberText(Value)) return std::string(Value);
    double d = 0;
    const auto res = std::from_chars(Value.data(), Value.data() + Value.size(), d);
    if (res.ec != std::errc() || res.ptr != Value.data() + Value.size()) return std::string(Value);
    if (kind != dkNone) return DateText(FDate1904 ? d + 1462 : d, kind);
    return OfficeNumberText(d);
}

// Keeps one entry of each cell, the last one read, and of the block of
// texts only what those entries use (the entries end up sorted by row and
// column).
void KeepLastOfEachCell(std::vector<TSheetData::TEntry>& Cells, std::string& Texts)
{
    std::stable_sort(Cells.begin(), Cells.end(), [](const TSheetData::TEntry& a, const TSheetData::TEntry& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col;
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        if (i + 1 < Cells.size() && Cells[i + 1].Row == Cells[i].Row && Cells[i + 1].Col == Cells[i].Col) continue;
        Cells[kept++] = Cells[i];
    }
    Cells.resize(kept);
    std::string texts;
    for (TSheetData::TEntry& c : Cells) {
        if (c.Length == SharedText) continue;
        const auto at = static_cast<std::uint32_t>(texts.size());
        texts.append(Texts, c.Offset, c.Length);
        c.Offset = at;
    }
    Texts = std::move(texts);
}

// A whole number of at most 10 digits; false for anything else.
bool ReadWhole(std::string_view Text, std::uint64_t& Value)
{
    if (Text.empty() || Text.size() > 10) return false;
    Value = 0;
    for (char ch : Text) {
        if (ch < '0' || ch > '9') return false;
        Value = Value * 10 + static_cast<std::uint64_t>(ch - '0');
    }
    return true;
}

TSheetData TWorkbook::ReadSheet(const TSheet& Sheet, const TSheetLimits& Given)
{
    if (!P.Has(Sheet.Part)) P.Fail("Missing part of sheet \"" + Sheet.Name + "\"", Sheet.Part);
    // The cells' texts lie in one block with 32-bit places.
    TSheetLimits Limits = Given;
    Limits.MaxTextBytes = std::min<std::size_t>(Limits.MaxTextBytes, std::size_t(3) << 30);
    TSheetData d;
    std::vector<TSheetData::TEntry>& cells = d.Entries();
    // The used range so far: the dimension the sheet states, widened by
    // the cells' own places (a dimension may understate it). It is checked
    // whenever it grows, so a sheet too large is refused as soon as that
    // shows, before the rest of it is read.
    int r1 = MaxSheetRows + 1, c1 = MaxSheetCols + 1, r2 = 0, c2 = 0;
    const auto take = [&](int col, int row) {
        if (row >= r1 && row <= r2 && col >= c1 && col <= c2) return;
        r1 = std::min(r1, row), r2 = std::max(r2, row), c1 = std::min(c1, col), c2 = std::max(c2, col);
        d.FirstRow = r1, d.FirstCol = c1, d.LastRow = r2, d.LastCol = c2;
        CheckSheetLimits(d, Limits, Sheet.Name, P.FileName());
    };
    // A sheet names each cell once, so its entries are at most the cells of
    // its used range. One that names cells again (a later value replacing
    // the earlier, as it would in the grid) is thinned whenever its entries
    // pass twice that: what the read keeps follows the used range, not the
    // size of the part.
    std::size_t textBytes = 0;
    const auto added = [&] {
        const std::size_t area = static_cast<std::size_t>(r2 - r1 + 1) * static_cast<std::size_t>(c2 - c1 + 1);
        if (cells.size() <= 2 * area + 1024) return;
        KeepLastOfEachCell(cells, d.Texts());
        textBytes = d.Texts().size();
    };
    const auto damaged = [&](const std::string& What) { P.Fail("Damaged XML (" + What + ")", Sheet.Part); };
    const auto cellName = [](int col, int row) { return SpreadsheetColumnLetters(col) + std::to_string(row); };

    TSharedUses shared;
    const std::size_t sharedRoom = SharedStringRoom();
    bool styles = false;
    // Where the reader is: in the sheet's data, in a row, in a cell (the
    // cell's depth, place, type, style and value).
    int row = 0, col = 0, cellDepth = 0, cellRow = 0, cellCol = 0, style = 0;
    bool inSheetData = false, hasValue = false, inValue = false, inInline = false;
    std::string type, value, text;
    TRichText inlineText;
    TPartScanner scanner(P, Sheet.Part);
    const TXmlScanner& x = scanner.X();
    for (TXmlScanner::TToken t; (t = scanner.Next()) != TXmlScanner::xtEndOfDocument;) {
        if (inInline) {
            if (inlineText.Take(t, x)) inInline = false;
            continue;
        }
        if (t == TXmlScanner::xtText) {
            if (inValue) value += x.Text();
            continue;
        }
        const int depth = x.Depth();
        if (t == TXmlScanner::xtStart) {
            const std::string_view name = x.LocalName();
            if (cellDepth > 0) {
                if (depth == cellDepth + 1 && name == "v") {
                    hasValue = inValue = true;
                } else if (depth == cellDepth + 1 && name == "is") {
                    hasValue = inInline = true;
                    inlineText.Begin(x);
                }
            } else if (inSheetData) {
                if (depth == 3 && name == "row") {
                    bool given = false;
                    const std::string_view r = x.Attribute("r", &given);
                    // A number past the sheet's rows is named as the file
                    // holds it.
                    std::uint64_t n = static_cast<std::uint64_t>(row) + 1;
                    if ((given && !ReadWhole(r, n)) || n < 1 || n > MaxSheetRows)
                        damaged("row number \"" + (given ? std::string(r) : std::to_string(n)) + "\"");
                    row = static_cast<int>(n);
                    col = 0;
                } else if (depth == 4 && name == "c") {
                    cellRow = row;
                    bool given = false;
                    const std::string_view ref = x.Attribute("r", &given);
                    if (given) {
                        if (!ParseCellRef(ref, col, cellRow) || cellRow != row)
                            damaged("cell reference \"" + std::string(ref) + "\"");
                    } else if (++col > MaxSheetCols)
                        damaged("too many cells in row " + std::to_string(row));
                    cellCol = col;
                    cellDepth = depth;
                    bool typed = false;
                    const std::string_view ty = x.Attribute("t", &typed);
                    type.assign(typed ? ty : std::string_view("n"));
                    const std::string_view s = x.Attribute("s");
                    style = 0;
                    std::from_chars(s.data(), s.data() + s.size(), style);
                    hasValue = false;
                    value.clear();
                    inlineText.Clear();
                }
            } else if (depth == 2 && name == "dimension") {
                const std::string_view ref = x.Attribute("ref");
                const std::size_t colon = ref.find(':');
                int ca = 0, ra = 0, cb = 0, rb = 0;
                if (colon == std::string_view::npos ? ParseCellRef(ref, ca, ra) && ParseCellRef(ref, cb, rb)
                                                    : ParseCellRef(ref.substr(0, colon), ca, ra) &&
                                                          ParseCellRef(ref.substr(colon + 1), cb, rb)) {
                    take(ca, ra);
                    take(cb, rb);
                    // Room for the cells the sheet states (only the memory
                    // the cells take is touched).
                    if (r2 >= r1 && c2 >= c1)
                        cells.reserve(static_cast<std::size_t>(r2 - r1 + 1) * static_cast<std::size_t>(c2 - c1 + 1));
                }
            } else if (depth == 2 && name == "sheetData")
                inSheetData = true;
            continue;
        }
        // The end of an element.
        inValue = false;
        if (depth == 1 && inSheetData) inSheetData = false;
        if (cellDepth == 0 || depth != cellDepth - 1) continue;
        cellDepth = 0;
        if (!hasValue) continue;
        take(cellCol, cellRow);
        if (type == "inlineStr") {
            const std::string& s = inlineText.Text();
            if (s.empty()) continue;
            CheckTextBytes(textBytes, s.size(), Limits, Sheet.Name, P.FileName());
            d.AddCell(cellRow, cellCol, s);
            added();
        } else if (type == "s") {
            std::size_t idx = 0;
            const auto res = std::from_chars(value.data(), value.data() + value.size(), idx);
            if (res.ec != std::errc() || res.ptr != value.data() + value.size() || value.empty() || idx >= sharedRoom)
                damaged("shared string index \"" + value + "\" of cell " + cellName(cellCol, cellRow) + " out of range");
            shared.Use(idx);
            cells.push_back({cellRow, cellCol, static_cast<std::uint32_t>(idx), SharedText});
            added();
        } else {
            if (!styles) ReadStyles();
            styles = true;
            text = CellText(type, value, style);
            if (text.empty()) continue;
            CheckTextBytes(textBytes, text.size(), Limits, Sheet.Name, P.FileName());
            d.AddCell(cellRow, cellCol, text);
            added();
        }
    }
    if (r2 == 0) d.FirstRow = d.FirstCol = d.LastRow = d.LastCol = 1;  // an empty sheet uses cell A1
    if (cells.size() > static_cast<std::size_t>(d.RowCount()) * static_cast<std::size_t>(d.ColCount())) {
        KeepLastOfEachCell(cells, d.Texts());
        textBytes = d.Texts().size();
    }
    TakeSharedStrings(d, shared, Sheet, Limits, textBytes);
    return d;
}

// --- writing ---------------------------------------------------------------------------------

std::string NewWorkbookXml(const std::string& SheetName)
{
    std::string s = std::string(PartDeclaration) + "<workbook xmlns=\"" +
                    MainNs + "\" xmlns:r=\"" + RelNs + "\"><sheets><sheet name=\"";
    AppendEscaped(s, SheetName, true);
    return s + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

void NewWorkbookParts(TOfficePackage& P, const std::string& SheetName)
{
    const std::string decl = PartDeclaration;
    NewPackageParts(P, "xl/workbook.xml",
                    {{"xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
                     {"xl/worksheets/sheet1.xml", WorksheetContent},
                     {"xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"}});
    P.SetPart("xl/workbook.xml", NewWorkbookXml(SheetName));
    P.SetPart("xl/_rels/workbook.xml.rels",
              decl + "<Relationships xmlns=\"" + PackageRelNs + "\"><Relationship Id=\"rId1\" Type=\"" + WorksheetType +
                  "\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + RelNs +
                  "/styles\" Target=\"styles.xml\"/></Relationships>");
    P.SetPart("xl/styles.xml",
              decl + "<styleSheet xmlns=\"" + MainNs +
                  "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                  "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                  "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                  "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                  "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                  "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                  "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                  "</styleSheet>");
}

std::string TWorkbook::AddSheet(const std::string& Name)
{
    // A free part name.
    std::string part;
    for (int k = 1;; ++k) {
        part = "xl/worksheets/sheet" + std::to_string(k) + ".xml";
        if (!P.Has(part)) break;
    }
    // The relationship.
    const std::string rels = RelsPartOf(FWorkbookPart);
    pugi::xml_document rd;
    if (P.Has(rels))
        P.ParseXml(rels, rd);
    else
        rd.append_child("Relationships").append_attribute("xmlns") = PackageRelNs;
    pugi::xml_node rroot = rd.document_element();
    std::string id;
    for (int k = 1;; ++k) {
        id = "rId" + std::to_string(k);
        bool used = false;
        for (pugi::xml_node r = rroot.first_child(); r && !used; r = r.next_sibling())
            used = id == r.attribute("Id").as_string();
        if (!used) break;
    }
    pugi::xml_node rel = rroot.append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = WorksheetType;
    // The target relative to the workbook's folder when it lies inside it.
    const std::string folder = PartFolder(FWorkbookPart);
    const std::string target = part.compare(0, folder.size(), folder) == 0 ? part.substr(folder.size()) : "/" + part;
    rel.append_attribute("Target") = target.c_str();
    P.SetPart(rels, TOfficePackage::XmlBytes(rd));

    // The sheet in the workbook.
    pugi::xml_document wb;
    P.ParseXml(FWorkbookPart, wb);
    pugi::xml_node root = wb.document_element();
    std::string prefix;
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
        const std::string an = a.name();
        if (an.compare(0, 6, "xmlns:") == 0 && Equal(a.value(), RelNs)) prefix = an.substr(6);
    }
    if (prefix.empty()) {
        prefix = "r";
        while (root.attribute(("xmlns:" + prefix).c_str())) prefix += "r";
        root.append_attribute(("xmlns:" + prefix).c_str()) = RelNs;
    }
    pugi::xml_node sheets = LocalChild(root, "sheets");
    if (!sheets) P.Fail("Damaged XML (no sheet list)", FWorkbookPart);
    unsigned maxId = 0;
    for (pugi::xml_node s = sheets.first_child(); s; s = s.next_sibling())
        maxId = std::max(maxId, s.attribute("sheetId").as_uint(0));
    const std::string rootName = root.name();
    const std::size_t colon = rootName.find(':');
    const std::string sheetTag = (colon == std::string::npos ? std::string() : rootName.substr(0, colon + 1)) + "sheet";
    pugi::xml_node s = sheets.append_child(sheetTag.c_str());
    s.append_attribute("name") = Name.c_str();
    s.append_attribute("sheetId") = maxId + 1;
    s.append_attribute((prefix + ":id").c_str()) = id.c_str();
    P.SetPart(FWorkbookPart, TOfficePackage::XmlBytes(wb));

    // Its content type.
    pugi::xml_document ct;
    P.ParseXml("[Content_Types].xml", ct);
    pugi::xml_node o = ct.document_element().append_child("Override");
    o.append_attribute("PartName") = ("/" + part).c_str();
    o.append_attribute("ContentType") = WorksheetContent;
    P.SetPart("[Content_Types].xml", TOfficePackage::XmlBytes(ct));
    FSheets.push_back({Name, part});
    return part;
}

// The sheet's XML, made row by row while the package is written and handed
// on in pieces of about 256 KiB.
void MakeSheetXml(const TSheetWrite& W, const std::function<void(std::string_view)>& Put)
{
    constexpr std::size_t Piece = std::size_t(256) << 10;
    const auto cols = static_cast<std::size_t>(W.ColCount);
    std::string s;
    s.reserve(Piece + (std::size_t(64) << 10));
    s = std::string(PartDeclaration) + "<worksheet xmlns=\"" + MainNs + "\" xmlns:r=\"" + RelNs + "\"><dimension ref=\"";
    const std::string first = "A" + std::to_string(W.StartRow);
    if (W.RowCount == 0 || cols == 0)
        s += first;
    else
        s += first + ":" + SpreadsheetColumnLetters(W.ColCount) + std::to_string(W.StartRow + W.RowCount - 1);
    s += "\"/><sheetData>";
    // A column's cell reference start, made when a row first writes a cell
    // there (a wide sheet holding few columns makes few).
    std::vector<std::string> letters(cols);
    std::vector<TSheetCell> cells;
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; };
    const auto byCol = [](const TSheetCell& a, const TSheetCell& b) { return a.Col < b.Col; };
    for (int r = 0; r < W.RowCount; ++r) {
        cells.clear();
        W.Cells(r, cells);
        if (!std::is_sorted(cells.begin(), cells.end(), byCol)) std::stable_sort(cells.begin(), cells.end(), byCol);
        char rowNo[16];
        const std::size_t rowLen = static_cast<std::size_t>(std::to_chars(rowNo, rowNo + sizeof rowNo, W.StartRow + r).ptr - rowNo);
        s += "<row r=\"";
        s.append(rowNo, rowLen);
        s += "\">";
        for (std::size_t k = 0; k < cells.size(); ++k) {
            ++g_cellsExamined;
            const std::string& text = cells[k].Text;
            const int c = cells[k].Col;
            if (text.empty() || c < 0 || c >= W.ColCount) continue;
            // Of a column given twice, the last cell.
            if (k + 1 < cells.size() && cells[k + 1].Col == c) continue;
            std::string& ref = letters[static_cast<std::size_t>(c)];
            if (ref.empty()) ref = "<c r=\"" + SpreadsheetColumnLetters(c + 1);
            s += ref;
            s.append(rowNo, rowLen);
            if (blank(text.front()) || blank(text.back()))
                s += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
            else
                s += "\" t=\"inlineStr\"><is><t>";
            AppendCellText(s, text);
            s += "</t></is></c>";
        }
        s += "</row>";
        if (s.size() >= Piece) {
            Put(s);
            s.clear();
        }
    }
    s += "</sheetData></worksheet>";
    Put(s);
}

// Excel refuses a sheet name that is empty, longer than 31 characters or
// holding one of : \ / ? * [ ].
bool ValidSheetName(const std::string& Name)
{
    if (Name.empty() || Name.find_first_of(":\\/?*[]") != std::string::npos) return false;
    std::size_t chars = 0;
    for (unsigned char c : Name)
        if ((c & 0xC0) != 0x80) ++chars;
    return chars <= 31;
}

std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

long long SheetCellsExamined() { return g_cellsExamined; }

std::vector<std::string> XlsxSheetNames(const std::string& FileName)
{
    TWorkbook wb(FileName);
    wb.Open();
    std::vector<std::string> names;
    for (const auto& s : wb.Sheets()) names.push_back(s.Name);
    return names;
}

TSheetData XlsxReadSheet(const std::string& FileName, const std::string& SheetName, const TSheetLimits& Limits,
                         bool& Found)
{
    TWorkbook wb(FileName);
    wb.Open();
    const TWorkbook::TSheet* sheet = nullptr;
    for (const auto& s : wb.Sheets())
        if (SheetName.empty() ? !sheet : s.Name == SheetName) sheet = &s;
    Found = sheet != nullptr;
    if (!sheet) {
        if (SheetName.empty()) OfficeFail("The workbook holds no worksheet", FileName);
        return {};
    }
    return wb.ReadSheet(*sheet, Limits);
}

void XlsxWriteSheet(const std::string& FileName, const TSheetWrite& W)
{
    if (W.StartRow < 1 || W.RowCount < 0 || W.ColCount < 0 || W.ColCount > MaxSheetCols ||
        W.RowCount > MaxSheetRows - W.StartRow + 1)
        OfficeFail("The block of " + std::to_string(W.RowCount) + " rows and " + std::to_string(W.ColCount) +
                       " columns does not fit on a sheet (" + std::to_string(MaxSheetRows) + " rows, " +
                       std::to_string(MaxSheetCols) + " columns)",
                   FileName);
    if (!W.SheetName.empty() && !ValidSheetName(W.SheetName))
        OfficeFail("Invalid sheet name \"" + W.SheetName + "\"", FileName);
    if (FileIsReadOnly(FileName)) OfficeFail("The file is read-only", FileName);

    TWorkbook wb(FileName);
    TOfficePackage& P = wb.Package();
    std::string part;
    if (W.NewWorkbook || !FileExists(FileName)) {
        NewWorkbookParts(P, W.SheetName.empty() ? "Sheet1" : W.SheetName);
        part = "xl/worksheets/sheet1.xml";
    } else {
        wb.Open();
        // The name is compared as Excel does (ignoring case), so no second
        // sheet of the same name is made.
        for (const auto& s : wb.Sheets())
            if (W.SheetName.empty() ? part.empty() : Lower(s.Name) == Lower(W.SheetName)) part = s.Part;
        if (part.empty()) part = wb.AddSheet(W.SheetName.empty() ? "Sheet1" : W.SheetName);
    }
    P.SetPartMaker(part, [&W](const std::function<void(std::string_view)>& Put) { MakeSheetXml(W, Put); });
    P.Save();
}

// .xlsx workbooks: the workbook's sheet list, shared strings, cell styles
// (for dates) and sheet data read; a sheet written with text cells, into a
// new workbook or replacing or adding one sheet of an existing one.

#include "platform/office/OfficeBackends.h"
#include "platform/office/OfficePackage.h"

#include "platform/services/Paths.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

namespace {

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

bool IsEscapeAt(const std::string& s, std::size_t i)
{
    if (i + 6 >= s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
    for (std::size_t k = i + 2; k < i + 6; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(s[k]))) return false;
    return true;
}

// The stored form of a cell text: control characters XML cannot hold and
// a "_" that would read as an escape are written as _xHHHH_.
void AppendCellText(std::string& out, const std::string& s)
{
    std::string t;
    t.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c < 0x20 && c != '\t' && c != '\n') || (c == '_' && IsEscapeAt(s, i))) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "_x%04X_", c);
            t += buf;
        } else
            t += s[i];
    }
    AppendEscaped(out, t);
}

// Column and row of a reference such as "AB12" ("$AB$12" too); false when
// it is none.
bool ParseCellRef(const char* ref, int& col, int& row)
{
    std::string letters, digits;
    const char* p = ref;
    if (*p == '$') ++p;
    while (std::isalpha(static_cast<unsigned char>(*p))) letters += *p++;
    if (*p == '$') ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) digits += *p++;
    if (*p || letters.empty() || digits.empty() || digits.size() > 7) return false;
    col = SpreadsheetColumnNumber(letters);
    row = std::atoi(digits.c_str());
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

// A part read token by token as it is unpacked: neither its bytes nor a
// tree of it are kept, so a sheet's memory is that of the cells taken.
// Token sees every token until Done (when given) answers true, and the rest
// of the part is neither unpacked nor read; EOfficeError naming the part
// when what is read is not well-formed XML.
void StreamXml(const TOfficePackage& P, const std::string& Part, const std::function<void(QXmlStreamReader&)>& Token,
               const std::function<bool()>& Done = {})
{
    QXmlStreamReader x;
    bool ended = false, stopped = false;
    const auto fail = [&] {
        P.Fail("Damaged XML (" + x.errorString().toStdString() + " at line " + std::to_string(x.lineNumber()) + ")",
               Part);
    };
    P.ReadPart(Part, [&](const char* Data, std::size_t Size) {
        x.addData(QByteArray(Data, static_cast<qsizetype>(Size)));
        while (!ended) {
            const QXmlStreamReader::TokenType t = x.readNext();
            if (x.hasError()) {
                if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError) return true;
                fail();
            }
            Token(x);
            ended = t == QXmlStreamReader::EndDocument;
            if (!ended && Done && Done()) {
                stopped = true;
                return false;
            }
        }
        return true;
    });
    if (!ended && !stopped) {
        if (!x.hasError()) x.readNext();
        fail();
    }
}

// The text of a string item (<si> or <is>) as it streams by: its text, or
// the texts of its runs (phonetic runs left out), escapes decoded.
class TRichText {
public:
    // The item's tokens, its start and end element included; true at its
    // end, when Text() is complete.
    bool Take(QXmlStreamReader& x)
    {
        switch (x.tokenType()) {
        case QXmlStreamReader::StartElement:
            if (FDepth == 1) FRun = x.name() == u"r";
            FInText = x.name() == u"t" && (FDepth == 1 || (FDepth == 2 && FRun));
            ++FDepth;
            break;
        case QXmlStreamReader::EndElement:
            FInText = false;
            if (--FDepth == 0) {
                if (FKeep) FText = Unescape(FText);
                return true;
            }
            break;
        case QXmlStreamReader::Characters:
            if (FInText && FKeep) FText += x.text().toString().toStdString();
            break;
        default: break;
        }
        return false;
    }
    std::string& Text() { return FText; }
    // A new item; Keep off: its text is not wanted (and not gathered).
    void Clear(bool Keep = true)
    {
        *this = TRichText();
        FKeep = Keep;
    }

private:
    std::string FText;
    int FDepth = 0;
    bool FRun = false, FInText = false, FKeep = true;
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
    // A cell's shared string: the cell (its place in the cells read) and
    // the string's index.
    struct TSharedUse {
        std::size_t Cell;
        std::size_t Index;
    };
    // Gives the cells their shared strings, read from the part as it
    // streams (only the strings the cells use are kept).
    void TakeSharedStrings(TSheetData& d, std::vector<TSharedUse>& Uses, const TSheet& Sheet,
                           const TSheetLimits& Limits, std::size_t& TextBytes);
    void ReadStyles();
    std::string CellText(const std::string& Type, const std::string& Value, int Style) const;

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

void TWorkbook::TakeSharedStrings(TSheetData& d, std::vector<TSharedUse>& Uses, const TSheet& Sheet,
                                  const TSheetLimits& Limits, std::size_t& TextBytes)
{
    if (Uses.empty()) return;
    std::stable_sort(Uses.begin(), Uses.end(), [](const TSharedUse& a, const TSharedUse& b) { return a.Index < b.Index; });
    const std::string part = RelatedPart(P, FWorkbookPart, "/sharedStrings");
    std::size_t index = 0;
    auto use = Uses.begin();
    if (!part.empty() && P.Has(part)) {
        TRichText item;
        bool inItem = false;
        int depth = 0;
        // The table is read only as far as the last string the sheet uses
        // (a workbook's sheets share one table).
        StreamXml(P, part, [&](QXmlStreamReader& x) {
            if (inItem) {
                if (!item.Take(x)) return;
                inItem = false;
                for (; use != Uses.end() && use->Index == index; ++use) {
                    CheckTextBytes(TextBytes, item.Text().size(), Limits, Sheet.Name, P.FileName());
                    d.Cells[use->Cell].Text = item.Text();
                }
                ++index;
                return;
            }
            if (x.isStartElement()) {
                // The items are the root's <si> children; their start and
                // end go through the item.
                if (depth == 1 && x.name() == u"si") {
                    item.Clear(use->Index == index);
                    inItem = true;
                    item.Take(x);
                    return;
                }
                ++depth;
            } else if (x.isEndElement())
                --depth;
        }, [&] { return use == Uses.end(); });
    }
    if (use != Uses.end()) {
        const TSheetCell& c = d.Cells[use->Cell];
        P.Fail("Damaged XML (shared string index \"" + std::to_string(use->Index) + "\" of cell " +
                   SpreadsheetColumnLetters(c.Col) + std::to_string(c.Row) + " out of range)",
               Sheet.Part);
    }
    // Cells whose string is empty are not kept.
    d.Cells.erase(std::remove_if(d.Cells.begin(), d.Cells.end(), [](const TSheetCell& c) { return c.Text.empty(); }),
                  d.Cells.end());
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

// The text of a cell's value by its type ("n" when it has none), for any
// type but shared and inline strings.
std::string TWorkbook::CellText(const std::string& Type, const std::string& Value, int Style) const
{
    if (Type == "b") return Value == "1" ? "TRUE" : Value == "0" ? "FALSE" : Value;
    if (Type == "str" || Type == "e") return Unescape(Value);
    if (Type == "d") {
        std::string s = Value;
        std::replace(s.begin(), s.end(), 'T', ' ');
        return s;
    }
    if (Value.empty()) return {};
    double d = 0;
    const auto res = std::from_chars(Value.data(), Value.data() + Value.size(), d);
    if (res.ec != std::errc() || res.ptr != Value.data() + Value.size()) return Value;
    const TDateKind kind =
        Style >= 0 && Style < static_cast<int>(FStyleDates.size()) ? FStyleDates[static_cast<std::size_t>(Style)] : dkNone;
    if (kind != dkNone) return DateText(FDate1904 ? d + 1462 : d, kind);
    return OfficeNumberText(d);
}

TSheetData TWorkbook::ReadSheet(const TSheet& Sheet, const TSheetLimits& Limits)
{
    if (!P.Has(Sheet.Part)) P.Fail("Missing part of sheet \"" + Sheet.Name + "\"", Sheet.Part);
    TSheetData d;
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
    const auto damaged = [&](const std::string& What) { P.Fail("Damaged XML (" + What + ")", Sheet.Part); };

    std::vector<TSharedUse> shared;
    std::size_t textBytes = 0;
    bool styles = false;
    // Where the reader is: the depth below the root and, in a cell, its
    // place, type, style and value.
    int depth = 0, row = 0, col = 0, cellDepth = -1, cellRow = 0, cellCol = 0, style = 0;
    bool inSheetData = false, hasValue = false, inValue = false, inInline = false;
    std::string type, value;
    TRichText inlineText;
    StreamXml(P, Sheet.Part, [&](QXmlStreamReader& x) {
        if (inInline) {
            if (inlineText.Take(x)) inInline = false;
            return;
        }
        switch (x.tokenType()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = x.name();
            const QXmlStreamAttributes a = x.attributes();
            if (depth == 1 && name == u"dimension") {
                const std::string ref = a.value(QLatin1String("ref")).toString().toStdString();
                const std::size_t colon = ref.find(':');
                int ca = 0, ra = 0, cb = 0, rb = 0;
                if (colon == std::string::npos ? ParseCellRef(ref.c_str(), ca, ra) && ParseCellRef(ref.c_str(), cb, rb)
                                               : ParseCellRef(ref.substr(0, colon).c_str(), ca, ra) &&
                                                     ParseCellRef(ref.substr(colon + 1).c_str(), cb, rb)) {
                    take(ca, ra);
                    take(cb, rb);
                }
            } else if (depth == 1 && name == u"sheetData")
                inSheetData = true;
            else if (inSheetData && depth == 2 && name == u"row") {
                row = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt() : row + 1;
                if (row < 1 || row > MaxSheetRows) damaged("row number " + std::to_string(row));
                col = 0;
            } else if (inSheetData && depth == 3 && name == u"c") {
                cellRow = row;
                if (a.hasAttribute(QLatin1String("r"))) {
                    const std::string ref = a.value(QLatin1String("r")).toString().toStdString();
                    if (!ParseCellRef(ref.c_str(), col, cellRow) || cellRow != row)
                        damaged("cell reference \"" + ref + "\"");
                } else if (++col > MaxSheetCols)
                    damaged("too many cells in row " + std::to_string(row));
                cellCol = col;
                cellDepth = depth;
                inlineText.Clear();
                type = a.hasAttribute(QLatin1String("t")) ? a.value(QLatin1String("t")).toString().toStdString() : "n";
                style = a.value(QLatin1String("s")).toInt();
                hasValue = false;
                value.clear();
            } else if (cellDepth >= 0 && depth == cellDepth + 1 && name == u"v") {
                hasValue = inValue = true;
            } else if (cellDepth >= 0 && depth == cellDepth + 1 && name == u"is") {
                hasValue = inInline = true;
                inlineText.Clear();
                inlineText.Take(x);
                return;  // the inline string's end comes through TRichText
            }
            ++depth;
            break;
        }
        case QXmlStreamReader::Characters:
            if (inValue) value += x.text().toString().toStdString();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            inValue = false;
            if (depth == 1 && inSheetData && x.name() == u"sheetData") inSheetData = false;
            if (depth != cellDepth) break;
            cellDepth = -1;
            if (!hasValue) break;
            take(cellCol, cellRow);
            if (type == "inlineStr") {
                std::string& text = inlineText.Text();
                if (text.empty()) break;
                CheckTextBytes(textBytes, text.size(), Limits, Sheet.Name, P.FileName());
                d.Cells.push_back({cellRow, cellCol, std::move(text)});
            } else if (type == "s") {
                long long idx = -1;
                const auto res = std::from_chars(value.data(), value.data() + value.size(), idx);
                if (res.ec != std::errc() || res.ptr != value.data() + value.size() || idx < 0)
                    damaged("shared string index \"" + value + "\" of cell " + SpreadsheetColumnLetters(cellCol) +
                            std::to_string(cellRow) + " out of range");
                shared.push_back({d.Cells.size(), static_cast<std::size_t>(idx)});
                d.Cells.push_back({cellRow, cellCol, std::string()});
            } else {
                if (!styles) ReadStyles();
                styles = true;
                std::string text = CellText(type, value, style);
                if (text.empty()) break;
                CheckTextBytes(textBytes, text.size(), Limits, Sheet.Name, P.FileName());
                d.Cells.push_back({cellRow, cellCol, std::move(text)});
            }
            break;
        default: break;
        }
    });
    if (r2 == 0) d.FirstRow = d.FirstCol = d.LastRow = d.LastCol = 1;  // an empty sheet uses cell A1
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

std::string SheetXml(const TSheetWrite& W)
{
    std::size_t cols = 0;
    for (const auto& r : W.Rows) cols = std::max(cols, r.size());
    std::string s = std::string(PartDeclaration) + "<worksheet xmlns=\"" +
                    MainNs + "\" xmlns:r=\"" + RelNs + "\"><dimension ref=\"";
    const std::string first = "A" + std::to_string(W.StartRow);
    if (W.Rows.empty() || cols == 0)
        s += first;
    else
        s += first + ":" + SpreadsheetColumnLetters(static_cast<int>(cols)) +
             std::to_string(W.StartRow + static_cast<int>(W.Rows.size()) - 1);
    s += "\"/><sheetData>";
    std::vector<std::string> letters(cols);
    for (std::size_t c = 0; c < cols; ++c) letters[c] = SpreadsheetColumnLetters(static_cast<int>(c) + 1);
    for (std::size_t r = 0; r < W.Rows.size(); ++r) {
        const std::string rowNo = std::to_string(W.StartRow + static_cast<int>(r));
        s += "<row r=\"" + rowNo + "\">";
        const auto& row = W.Rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string& text = row[c];
            if (text.empty()) continue;
            s += "<c r=\"" + letters[c] + rowNo + "\" t=\"inlineStr\"><is><t";
            const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; };
            if (blank(text.front()) || blank(text.back())) s += " xml:space=\"preserve\"";
            s += ">";
            AppendCellText(s, text);
            s += "</t></is></c>";
        }
        s += "</row>";
    }
    return s + "</sheetData></worksheet>";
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
    std::size_t cols = 0;
    for (const auto& r : W.Rows) cols = std::max(cols, r.size());
    if (W.StartRow < 1 || cols > static_cast<std::size_t>(MaxSheetCols) ||
        W.Rows.size() > static_cast<std::size_t>(MaxSheetRows - W.StartRow + 1))
        OfficeFail("The block of " + std::to_string(W.Rows.size()) + " rows and " + std::to_string(cols) +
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
    P.SetPart(part, SheetXml(W));
    P.Save();
}

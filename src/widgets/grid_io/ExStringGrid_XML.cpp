// TExStringGrid: the flat XML list of records (one element per row, one
// element per cell) and the reading of XML files into cells.
//
// The writer declares XMLEncoding and writes the bytes of that encoding: a
// character it cannot hold is written as a character reference, control
// characters XML does not allow are left out, and a CR is written as a
// reference so that the parser's line-end handling keeps it. An encoding
// this writer does not know is written as ASCII with references, which
// every ASCII-based encoding reads.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridFiles.h"

#include "widgets/GridUtil.h"

#include "platform/services/Paths.h"
#include "platform/services/Streams.h"
#include "platform/services/TextFile.h"
#include "platform/services/XmlDoc.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

enum class TXmlEnc { Utf8, Latin1, Win1252, Ascii };

TXmlEnc EncodingOf(std::string_view name)
{
    const std::string n = UpperCase(name);
    if (n == "UTF-8" || n == "UTF8") return TXmlEnc::Utf8;
    if (n == "ISO-8859-1" || n == "ISO8859-1" || n == "ISO_8859-1" || n == "LATIN1" || n == "L1") return TXmlEnc::Latin1;
    if (n == "WINDOWS-1252" || n == "CP1252") return TXmlEnc::Win1252;
    return TXmlEnc::Ascii;
}

// The code points of a UTF-8 text (invalid bytes become U+FFFD).
std::u32string CodePoints(std::string_view s)
{
    const WideString w = Utf8ToWide(s);
    std::u32string r;
    r.reserve(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
        const char16_t u = w[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            r += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (w[i + 1] - 0xDC00));
            ++i;
        } else
            r += u;
    }
    return r;
}

// The bytes of one character in the encoding; empty when it cannot hold it.
std::string CharBytes(char32_t cp, TXmlEnc enc)
{
    switch (enc) {
    case TXmlEnc::Utf8: {
        std::string r;
        AppendUtf8(r, cp);
        return r;
    }
    case TXmlEnc::Latin1: return cp <= 0xFF ? std::string(1, static_cast<char>(cp)) : std::string();
    case TXmlEnc::Win1252: {
        if (cp < 0x80) return std::string(1, static_cast<char>(cp));
        std::string u;
        AppendUtf8(u, cp);
        const std::string b = EncodeWindows1252(u);
        return b == "?" ? std::string() : b;
    }
    case TXmlEnc::Ascii: break;
    }
    return cp < 0x80 ? std::string(1, static_cast<char>(cp)) : std::string();
}

// Text (already escaped as this format escapes it) in the encoding.
std::string EncodeXmlText(std::string_view s, TXmlEnc enc)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : CodePoints(s)) {
        if (cp == '\r') {
            out += "&#13;";
            continue;
        }
        if (cp < 0x20 && cp != '\t' && cp != '\n') continue;
        if (cp == 0xFFFE || cp == 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
        const std::string b = CharBytes(cp, enc);
        out += b.empty() ? "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";" : b;
    }
    return out;
}

// An XML name (letters, "_" or ":" first, then also digits, "." and "-";
// characters above ASCII as far as the encoding holds them); EExGridError
// naming it otherwise.
void CheckXmlName(const std::string& name, TXmlEnc enc)
{
    const std::u32string cps = CodePoints(name);
    bool ok = !cps.empty();
    for (std::size_t i = 0; ok && i < cps.size(); ++i) {
        const char32_t c = cps[i];
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
                           (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c != 0xFFFD && !CharBytes(c, enc).empty());
        const bool more = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 0xB7;
        ok = start || (i > 0 && more);
    }
    if (!ok) throw EExGridError("Invalid XML name \"" + name + "\"");
}

// The escapes of this format: "&" as "$amp;", then ">", "<" and the double
// quote as entities.
std::string EscapeField(const std::string& s)
{
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': r += "$amp;"; break;
        case '>': r += "&gt;"; break;
        case '<': r += "&lt;"; break;
        case '"': r += "&quot;"; break;
        default: r += c;
        }
    }
    return r;
}

std::string ReplaceText(const std::string& s, std::string_view from, std::string_view to)
{
    std::string r;
    std::size_t i = 0;
    for (std::size_t p; (p = s.find(from, i)) != std::string::npos; i = p + from.size()) r.append(s, i, p - i).append(to);
    return r.append(s, i, std::string::npos);
}

// The reader's unescape, applied to text the parser has already unescaped
// once: "$amp;" first, then the three entities.
std::string UnescapeField(const std::string& s)
{
    if (s.find_first_of("$&") == std::string::npos) return s;
    std::string r = ReplaceText(s, "$amp;", "&");
    r = ReplaceText(r, "&gt;", ">");
    r = ReplaceText(r, "&lt;", "<");
    return ReplaceText(r, "&quot;", "\"");
}

// --- reading --------------------------------------------------------------------------------------

// The text of a file as UTF-8 for the parser: a byte-order mark decides,
// else the declared encoding (ISO-8859-1 and Windows-1252 are converted),
// else UTF-8 when valid and Windows-1252 when not.
std::string XmlFileText(const std::string& bytes)
{
    if (HasByteOrderMark(bytes)) return DecodeText(bytes);
    if (bytes.compare(0, 5, "<?xml") == 0) {
        const std::size_t end = bytes.find("?>");
        const std::string decl = bytes.substr(0, end);
        const std::size_t e = decl.find("encoding");
        if (e != std::string::npos) {
            const std::size_t q = decl.find_first_of("\"'", e);
            const std::size_t q2 = q == std::string::npos ? q : decl.find(decl[q], q + 1);
            if (q2 != std::string::npos) {
                const TXmlEnc enc = EncodingOf(decl.substr(q + 1, q2 - q - 1));
                if (enc == TXmlEnc::Latin1) {
                    std::string r;
                    for (char c : bytes) AppendUtf8(r, static_cast<unsigned char>(c));
                    return r;
                }
                if (enc == TXmlEnc::Win1252) return DecodeWindows1252(bytes);
            }
        }
    }
    return DecodeText(bytes);
}

bool IsText(const pugi::xml_node& n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; }

// Text of blanks, tabs and line breaks only. The parser keeps such text
// where it is an element's only content (a field of blanks); as all there
// is between a record's own tags, or between records, it is layout.
bool IsLayoutText(const pugi::xml_node& n)
{
    if (n.type() != pugi::node_pcdata) return false;
    for (const char* p = n.value(); *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
    return true;
}

// The column the writer gives a field it names "FIELD" and the number:
// that number (-1 for any other name).
int WrittenFieldColumn(const char* name)
{
    if (std::strncmp(name, "FIELD", 5) != 0) return -1;
    const char* d = name + 5;
    const std::size_t n = std::strlen(d);
    if (n == 0 || n > 9 || (n > 1 && d[0] == '0')) return -1;
    for (std::size_t i = 0; i < n; ++i)
        if (d[i] < '0' || d[i] > '9') return -1;
    return std::atoi(d);
}

// All text below a node in document order (the node's own text for a text
// node); walked without recursion, however deep the file nests.
std::string NodeText(const pugi::xml_node& n)
{
    if (IsText(n)) return n.value();
    std::string r;
    for (pugi::xml_node cur = n.first_child(); cur;) {
        if (IsText(cur)) r += cur.value();
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur && cur != n && !cur.next_sibling()) cur = cur.parent();
        if (!cur || cur == n) break;
        cur = cur.next_sibling();
    }
    return r;
}

class TXmlGridReader {
public:
    TXmlGridReader(TExStringGrid& Grid, bool LevelToRow, bool LoadFieldDescr)
        : G(Grid), FLevelToRow(LevelToRow), FLoadFieldDescr(LoadFieldDescr),
          FSaveFixed(Grid.SaveFixedCells || Grid.SaveFixedRows)
    {
        FSc = G.SaveStartCol();
        FSr = (FSaveFixed && !LoadFieldDescr) ? 0 : G.FixedRows();
        FMaxCol = FSc;
        FMaxRow = FSr;
    }
    void Read(const pugi::xml_node& root);
    int MaxCol() const { return FMaxCol; }
    int MaxRow() const { return FMaxRow; }

private:
    void ReadNode(const pugi::xml_node& n, int depth);
    // Grows the grid to hold the cell (sc + col, sr + row) and answers its
    // row (never above the first target row).
    int Reach();
    void Put(int c, int r, const std::string& text);

    TExStringGrid& G;
    bool FLevelToRow, FLoadFieldDescr, FSaveFixed;
    int FSc = 0, FSr = 0, FMaxCol = 0, FMaxRow = 0;
    int FCol = 0, FRow = 0, FLevel = 1;
};

int TXmlGridReader::Reach()
{
    const long long c = static_cast<long long>(FSc) + FCol;
    const long long r = static_cast<long long>(FSr) + std::max(FRow, 0);
    if (c >= GridFileMaxCols || r >= GridFileMaxRows)
        throw EExGridError("XML file needs more than " + IntToStr(c >= GridFileMaxCols ? GridFileMaxCols : GridFileMaxRows) +
                           (c >= GridFileMaxCols ? " columns" : " rows"));
    if (c >= G.ColCount()) G.SetColCount(static_cast<int>(c) + 1);
    if (r >= G.RowCount()) G.SetRowCount(static_cast<int>(r) + 1);
    return static_cast<int>(r);
}

void TXmlGridReader::Put(int c, int r, const std::string& text)
{
    G.SetLoadCell(c, r, text);
    FMaxCol = std::max(FMaxCol, c);
    FMaxRow = std::max(FMaxRow, r);
}

void TXmlGridReader::ReadNode(const pugi::xml_node& n, int depth)
{
    if (depth > 1000) throw EExGridError("XML file nested more than 1000 levels deep");
    bool startedRow = false;
    if (n.type() == pugi::node_element && n.first_attribute()) {
        for (const pugi::xml_attribute& a : n.attributes()) {
            const int r = Reach();
            const int c = FSc + FCol;
            if (FSaveFixed && G.Cells(c, 0).empty()) G.SetLoadCell(c, 0, a.name());
            Put(c, r, UnescapeField(a.value()));
            ++FCol;
        }
        if (FLevelToRow) {
            ++FRow;
            FCol = FLevel;
            startedRow = true;
        }
    }
    const auto children = n.children();
    std::ptrdiff_t count = std::distance(children.begin(), children.end());
    // A record holding only the line break between its tags has no field.
    if (depth == 1 && count == 1 && IsLayoutText(n.first_child())) count = 0;
    // A field the writer named by its column goes to that column, so that
    // fields left out before it (empty or merged cells) shift nothing.
    if (depth == 2 && count <= 1 && n.type() == pugi::node_element) {
        const int written = WrittenFieldColumn(n.name());
        if (written >= 0) FCol = written;
    }
    // A record of one field the writer named by its column: that field.
    if (depth == 1 && count == 1 && n.first_child().type() == pugi::node_element &&
        WrittenFieldColumn(n.first_child().name()) >= 0) {
        ReadNode(n.first_child(), depth + 1);
        return;
    }
    if (count > 1) {
        if (FLevelToRow && !startedRow) {
            ++FRow;
            FCol = 0;
        }
        ++FLevel;
        for (const pugi::xml_node& c : children) ReadNode(c, depth + 1);
    } else if (count == 1) {
        const int r = Reach();
        const int c = FSc + FCol;
        if (FSaveFixed && FLoadFieldDescr && G.Cells(c, 0).empty()) G.SetLoadCell(c, 0, n.name());
        std::string text = UnescapeField(NodeText(n));
        if (G.QuoteEmptyCells && text == "\"\"") text.clear();
        Put(c, r, text);
        ++FCol;
    } else {
        const int r = Reach();
        Put(FSc + FCol, r, "");
        ++FCol;
    }
}

void TXmlGridReader::Read(const pugi::xml_node& root)
{
    int i = 0;
    for (const pugi::xml_node& rec : root.children()) {
        if (IsLayoutText(rec)) continue;  // only line breaks in the list
        FCol = 0;
        FLevel = 1;
        if (FLevelToRow && !rec.first_attribute() && i == 0) FRow = -1;
        ReadNode(rec, 1);
        if (!FLevelToRow) ++FRow;
        ++i;
    }
}

} // namespace

void TExStringGrid::SaveToXML(const std::string& FileName, const std::string& ListDescr, const std::string& RecordDescr,
                              const TStringList* FieldDescr, bool ExportEmptyCells)
{
    const TXmlEnc enc = EncodingOf(XMLEncoding);
    // The declaration's encoding name: a letter, then letters, digits, ".", "_" and "-".
    bool encOk = !XMLEncoding.empty() && std::isalpha(static_cast<unsigned char>(XMLEncoding[0]));
    for (char c : XMLEncoding) encOk = encOk && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-');
    if (!encOk) throw EExGridError("Invalid XML encoding name \"" + XMLEncoding + "\"");
    CheckXmlName(ListDescr, enc);
    CheckXmlName(RecordDescr, enc);
    const int hidden = SaveHiddenColCount(*this);
    const int lastCol = SaveEndCol() + hidden;
    std::vector<std::string> tags;
    for (int c = SaveStartCol(); c <= lastCol; ++c) {
        const int k = c - SaveStartCol();
        tags.push_back(FieldDescr && k < FieldDescr->Count() ? FieldDescr->Strings(k) : "FIELD" + IntToStr(k));
        CheckXmlName(tags.back(), enc);
    }

    const auto name = [enc](const std::string& s) { return EncodeXmlText(s, enc); };
    std::string out = "<?xml version=\"1.0\" encoding=\"" + XMLEncoding + "\" ?>\r\n<" + name(ListDescr) + ">\r\n";
    ExportNotification(0, SaveStartRow());
    TFileProgress progress(*this);
    for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
        ExportNotification(5, r);
        out += "<" + name(RecordDescr) + ">\r\n";
        for (int c = SaveStartCol(); c <= lastCol; ++c) {
            const int tc = SavedTextCol(*this, c);
            if (!IsBaseCell(tc, r)) continue;
            std::string s = GetSaveCell(tc, r);
            if (s.empty() && !ExportEmptyCells) continue;
            if (s.empty() && QuoteEmptyCells) s = "\"\"";
            const std::string tag = name(tags[static_cast<std::size_t>(c - SaveStartCol())]);
            out += "<" + tag + ">" + EncodeXmlText(EscapeField(s), enc) + "</" + tag + ">\r\n";
        }
        out += "</" + name(RecordDescr) + ">\r\n";
        progress.Report(r, std::max(1, SaveEndRow() - SaveStartRow()));
    }
    out += "</" + name(ListDescr) + ">\r\n";
    ExportNotification(2, -1);
    try {
        WriteGridFile(FileName, out);
    } catch (const EStreamError&) {
        throw EExGridError("Cannot Create file " + FileName);
    }
}

void TExStringGrid::LoadFromXML(const std::string& FileName, bool LevelToRow, bool LoadFieldDescr)
{
    if (!FileExists(FileName)) throw Exception("XML file not found: " + FileName);
    const std::string text = XmlFileText(ReadGridFile(FileName));
    pugi::xml_document doc;
    const pugi::xml_parse_result res =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!res || !doc.document_element()) {
        const std::size_t end = std::min(text.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(res.offset, 0)));
        const long long line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
        throw Exception("XMLDOM Parsing error " + IntToStr(static_cast<int>(res.status)) + " on line " + IntToStr(line) +
                        " in " + FileName);
    }
    TXmlGridReader reader(*this, LevelToRow, LoadFieldDescr);
    try {
        reader.Read(doc.document_element());
    } catch (...) {
        GridCellsLoaded(*this);
        throw;
    }
    SetColCount(reader.MaxCol() + 1);
    SetRowCount(reader.MaxRow() + 1);
    GridCellsLoaded(*this);
}

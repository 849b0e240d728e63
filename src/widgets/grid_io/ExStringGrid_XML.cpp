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
#include "widgets/grid_io/GridLoad.h"

#include "widgets/GridUtil.h"

#include "platform/FileReader.h"
#include "platform/services/Paths.h"
#include "platform/services/Streams.h"
#include "platform/services/TextFile.h"
#include "platform/XmlScanner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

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

// A field's text, escaped as this format escapes it, in the encoding. A
// text of ASCII characters only (the usual one) is escaped in one pass, its
// runs of plain characters copied whole; any other goes through the
// escapes and the encoding one after the other.
void AppendFieldText(std::string& out, const std::string& s, TXmlEnc enc)
{
    // 1: escaped or dropped; 2: beyond ASCII.
    static const auto kind = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 0x20; ++c) t[static_cast<std::size_t>(c)] = c != '\t' && c != '\n';
        for (unsigned char c : {'&', '>', '<', '"'}) t[c] = 1;
        for (int c = 0x80; c < 0x100; ++c) t[static_cast<std::size_t>(c)] = 2;
        return t;
    }();
    const std::size_t start = out.size();
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char k = kind[static_cast<unsigned char>(s[i])];
        if (k == 0) continue;
        if (k == 2) {
            out.resize(start);
            out += EncodeXmlText(EscapeField(s), enc);
            return;
        }
        out.append(s, run, i - run);
        run = i + 1;
        switch (s[i]) {
        case '&': out += "$amp;"; break;
        case '>': out += "&gt;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': out += "&#13;"; break;
        default: break;  // a control character XML does not allow
        }
    }
    out.append(s, run, std::string::npos);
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

// The encodings a grid XML file is read in.
enum class TXmlFileEnc { Utf8, Latin1, Win1252, Utf16LE, Utf16BE };

// A file's bytes as UTF-8 for the scanner, read piece by piece and
// converted as they come. The encoding: a byte-order mark decides, else
// the declared encoding (ISO-8859-1 and Windows-1252 are converted), else
// UTF-8 when valid and Windows-1252 when not (Utf8 watches whether what
// passed was valid).
class TXmlFileSource {
public:
    TXmlFileSource(TFileReader& File, TXmlFileEnc Enc) : FFile(File), FEnc(Enc) {}
    bool Invalid() const { return !FCheck.Valid(); }
    std::size_t Read(char* Out, std::size_t Count)
    {
        if (FEnc == TXmlFileEnc::Utf8) {
            const std::size_t n = Raw(Out, Count);
            FCheck.Add(std::string_view(Out, n));
            return n;
        }
        if (FOutAt == FOut.size() && !Convert()) return 0;
        const std::size_t n = std::min(Count, FOut.size() - FOutAt);
        std::memcpy(Out, FOut.data() + FOutAt, n);
        FOutAt += n;
        return n;
    }

private:
    // The next piece of the file converted into FOut; false at its end.
    bool Convert()
    {
        FOut.clear();
        FOutAt = 0;
        while (FOut.empty()) {
            char in[1 << 16];
            std::memcpy(in, FCarry.data(), FCarry.size());
            const std::size_t got = FCarry.size() + Raw(in + FCarry.size(), sizeof in - FCarry.size());
            const bool end = got == FCarry.size();
            FCarry.clear();
            if (got == 0) return false;
            if (FEnc == TXmlFileEnc::Latin1) {
                // Runs of ASCII as they are, each other byte its character.
                for (std::size_t i = 0; i < got;) {
                    std::size_t j = i;
                    while (j < got && static_cast<unsigned char>(in[j]) < 0x80) ++j;
                    FOut.append(in + i, j - i);
                    if (j < got) AppendUtf8(FOut, static_cast<unsigned char>(in[j++]));
                    i = j;
                }
            } else if (FEnc == TXmlFileEnc::Win1252) {
                FOut = DecodeWindows1252(std::string_view(in, got));
            } else {
                const bool big = FEnc == TXmlFileEnc::Utf16BE;
                const auto unit = [&](std::size_t k) {
                    const auto a = static_cast<unsigned char>(in[k]), b = static_cast<unsigned char>(in[k + 1]);
                    return static_cast<char32_t>(big ? (a << 8 | b) : (b << 8 | a));
                };
                std::size_t i = 0;
                for (; i + 1 < got; i += 2) {
                    const char32_t u = unit(i);
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        if (i + 3 >= got && !end) break;  // its second half comes with the next piece
                        if (i + 3 < got) {
                            const char32_t v = unit(i + 2);
                            if (v >= 0xDC00 && v <= 0xDFFF) {
                                AppendUtf8(FOut, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                                i += 2;
                                continue;
                            }
                        }
                    }
                    // The byte-order mark is no text.
                    if (FFirst && i == 0 && u == 0xFEFF) continue;
                    AppendUtf8(FOut, u >= 0xD800 && u <= 0xDFFF ? char32_t(0xFFFD) : u);
                }
                FFirst = false;
                if (!end) FCarry.assign(in + i, got - i);  // half a character, or a pair's first half
                else if (FOut.empty()) return false;
            }
        }
        return true;
    }

    std::size_t Raw(char* Buffer, std::size_t Count)
    {
        std::string why;
        const std::ptrdiff_t n = FFile.Read(Buffer, Count, &why);
        if (n < 0) throw EFOpenError("Cannot read file: " + why);
        return static_cast<std::size_t>(n);
    }
    TFileReader& FFile;
    TXmlFileEnc FEnc;
    bool FFirst = true;
    TUtf8Check FCheck;
    std::string FCarry, FOut;
    std::size_t FOutAt = 0;
};

// The encoding of a file from its first bytes (see TXmlFileSource).
TXmlFileEnc XmlFileEncoding(const std::string& Head)
{
    const auto u = [&Head](std::size_t i) { return static_cast<unsigned char>(Head[i]); };
    if (Head.size() >= 2 && u(0) == 0xFF && u(1) == 0xFE) return TXmlFileEnc::Utf16LE;
    if (Head.size() >= 2 && u(0) == 0xFE && u(1) == 0xFF) return TXmlFileEnc::Utf16BE;
    if (Head.compare(0, 5, "<?xml") == 0) {
        const std::size_t end = Head.find("?>");
        const std::string decl = Head.substr(0, end);
        const std::size_t e = decl.find("encoding");
        if (e != std::string::npos) {
            const std::size_t q = decl.find_first_of("\"'", e);
            const std::size_t q2 = q == std::string::npos ? q : decl.find(decl[q], q + 1);
            if (q2 != std::string::npos) {
                const TXmlEnc enc = EncodingOf(decl.substr(q + 1, q2 - q - 1));
                if (enc == TXmlEnc::Latin1) return TXmlFileEnc::Latin1;
                if (enc == TXmlEnc::Win1252) return TXmlFileEnc::Win1252;
            }
        }
    }
    return TXmlFileEnc::Utf8;
}

// One record of the file (a child of the root element) as a small tree, to
// be read as a whole: the reader asks how many children a node has before
// it reads them. Blank text is kept only as an element's only content (a
// field of blanks); the scanner has already decoded the texts' references.
class TXmlRecord {
public:
    struct TNode {
        bool Text = false;
        std::string Name, Value;  // an element's name; a text node's text
        std::vector<std::pair<std::string, std::string>> Attributes;
        std::vector<std::size_t> Children;
    };
    // Empties the record; its nodes are kept for the next one (records
    // are alike, so the next reuses their memory).
    void Clear()
    {
        FUsed = 0;
        FOpen.clear();
        FBytes = 0;
    }
    bool Empty() const { return FUsed == 0; }
    const TNode& Node(std::size_t i) const { return FNodes[i]; }
    std::size_t Bytes() const { return FBytes; }

    void Start(const TXmlScanner& x)
    {
        const std::size_t i = Add(false);
        TNode& n = FNodes[i];
        n.Name.assign(x.Name());
        FBytes += n.Name.size();
        for (const TXmlScanner::TAttribute& a : x.Attributes()) {
            n.Attributes.emplace_back(a.Name, a.Value);
            FBytes += a.Name.size() + a.Value.size() + sizeof(std::pair<std::string, std::string>);
        }
        FOpen.push_back(i);
    }
    void Text(std::string_view t)
    {
        if (FOpen.empty()) {
            // Text between records: a record of its own unless blank.
            if (IsBlankText(t)) return;
        }
        std::vector<std::size_t>* siblings = FOpen.empty() ? nullptr : &FNodes[FOpen.back()].Children;
        if (siblings && !siblings->empty() && FNodes[siblings->back()].Text) {
            FNodes[siblings->back()].Value.append(t);  // a text in several pieces
        } else {
            const std::size_t i = Add(true);
            FNodes[i].Value.assign(t);
        }
        FBytes += t.size();
    }
    void End()
    {
        std::vector<std::size_t>& kids = FNodes[FOpen.back()].Children;
        // Blank text beside other nodes is layout.
        if (kids.size() > 1)
            kids.erase(std::remove_if(kids.begin(), kids.end(),
                                      [this](std::size_t k) { return FNodes[k].Text && IsBlankText(FNodes[k].Value); }),
                       kids.end());
        FOpen.pop_back();
    }
    bool Open() const { return !FOpen.empty(); }

    static bool IsBlankText(std::string_view t)
    {
        for (char c : t)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
        return true;
    }

private:
    std::size_t Add(bool Text)
    {
        const std::size_t i = FUsed++;
        if (i == FNodes.size()) FNodes.emplace_back();
        TNode& n = FNodes[i];
        n.Text = Text;
        n.Name.clear();
        n.Value.clear();
        n.Attributes.clear();
        n.Children.clear();
        if (!FOpen.empty()) FNodes[FOpen.back()].Children.push_back(i);
        FBytes += sizeof(TNode);
        return i;
    }
    std::vector<TNode> FNodes;
    std::size_t FUsed = 0;
    std::vector<std::size_t> FOpen;
    std::size_t FBytes = 0;
};

// The column the writer gives a field it names "FIELD" and the number:
// that number (-1 for any other name).
int WrittenFieldColumn(const std::string& name)
{
    if (name.compare(0, 5, "FIELD") != 0) return -1;
    const std::string d = name.substr(5);
    if (d.empty() || d.size() > 9 || (d.size() > 1 && d[0] == '0')) return -1;
    for (char ch : d)
        if (ch < '0' || ch > '9') return -1;
    return std::atoi(d.c_str());
}

// Reads the records into the cells of a load. A dry run (no load) walks
// the same way and checks the limits.
class TXmlGridReader {
public:
    TXmlGridReader(TExStringGrid& Grid, bool LevelToRow, bool LoadFieldDescr, TGridLoad* Load, const std::string& FileName)
        : G(Grid), FLevelToRow(LevelToRow), FLoadFieldDescr(LoadFieldDescr),
          FSaveFixed(Grid.SaveFixedCells || Grid.SaveFixedRows), FLoad(Load), FFileName(FileName)
    {
        FSc = G.SaveStartCol();
        FSr = (FSaveFixed && !LoadFieldDescr) ? 0 : G.FixedRows();
        FMaxCol = FSc;
        FMaxRow = FSr;
    }
    // One record, complete.
    void Record(const TXmlRecord& R);
    int MaxCol() const { return FMaxCol; }
    int MaxRow() const { return FMaxRow; }

private:
    void ReadNode(const TXmlRecord& R, std::size_t n, int depth);
    // All text below a node in document order (the node's own text for a
    // text node); walked without recursion, however deep the file nests.
    std::string NodeText(const TXmlRecord& R, std::size_t n) const;
    // Grows the grid to hold the cell (sc + col, sr + row) and answers its
    // row (never above the first target row).
    int Reach();
    void Put(int c, int r, const std::string& text);
    void Name(int c, const std::string& name);
    [[noreturn]] void Refuse(const std::string& What) const { throw EExGridError(What + ": " + FFileName); }

    TExStringGrid& G;
    bool FLevelToRow, FLoadFieldDescr, FSaveFixed;
    TGridLoad* FLoad;
    std::string FFileName;
    int FSc = 0, FSr = 0, FMaxCol = 0, FMaxRow = 0;
    int FCol = 0, FRow = 0, FLevel = 1, FRecords = 0;
    std::size_t FTextBytes = 0;
    long long FCells = 0;
};

std::string TXmlGridReader::NodeText(const TXmlRecord& R, std::size_t n) const
{
    const TXmlRecord::TNode& node = R.Node(n);
    if (node.Text) return node.Value;
    std::string r;
    // Depth first, by an explicit stack of (node, next child).
    std::vector<std::pair<std::size_t, std::size_t>> stack{{n, 0}};
    while (!stack.empty()) {
        auto& [at, next] = stack.back();
        const TXmlRecord::TNode& cur = R.Node(at);
        if (next >= cur.Children.size()) {
            stack.pop_back();
            continue;
        }
        const std::size_t child = cur.Children[next++];
        if (R.Node(child).Text)
            r += R.Node(child).Value;
        else
            stack.push_back({child, 0});
    }
    return r;
}

int TXmlGridReader::Reach()
{
    const long long c = static_cast<long long>(FSc) + FCol;
    const long long r = static_cast<long long>(FSr) + std::max(FRow, 0);
    if (c >= GridFileMaxCols || r >= GridFileMaxRows)
        Refuse("XML file needs more than " + IntToStr(c >= GridFileMaxCols ? GridFileMaxCols : GridFileMaxRows) +
               (c >= GridFileMaxCols ? " columns" : " rows"));
    if (FLoad) {
        if (c >= FLoad->ColCount()) FLoad->SetColCount(static_cast<int>(c) + 1);
        if (r >= FLoad->RowCount()) FLoad->SetRowCount(static_cast<int>(r) + 1);
    }
    return static_cast<int>(r);
}

void TXmlGridReader::Put(int c, int r, const std::string& text)
{
    FTextBytes += text.size();
    if (FTextBytes > GridFileMaxTextBytes)
        Refuse("XML file holds more than " + IntToStr(static_cast<int>(GridFileMaxTextBytes >> 20)) + " MiB of text");
    // Empty texts fill no cell (over a grid cell with text the load counts
    // them as it keeps them).
    if (!text.empty() && ++FCells > GridFileMaxCells) Refuse("XML file holds more than " + IntToStr(GridFileMaxCells) + " cells");
    if (FLoad) FLoad->SetLoadText(c, r, text);
    FMaxCol = std::max(FMaxCol, c);
    FMaxRow = std::max(FMaxRow, r);
}

void TXmlGridReader::Name(int c, const std::string& name)
{
    if (FLoad && (FLoad->Written(c, 0) ? FLoad->Text(c, 0).empty() : G.Cells(c, 0).empty()))
        FLoad->SetLoadText(c, 0, name);
}

void TXmlGridReader::ReadNode(const TXmlRecord& R, std::size_t n, int depth)
{
    if (depth > 1000) Refuse("XML file nested more than 1000 levels deep");
    const TXmlRecord::TNode& node = R.Node(n);
    bool startedRow = false;
    if (!node.Text && !node.Attributes.empty()) {
        for (const auto& [name, value] : node.Attributes) {
            const int r = Reach();
            const int c = FSc + FCol;
            if (FSaveFixed) Name(c, name);
            Put(c, r, UnescapeField(value));
            ++FCol;
        }
        if (FLevelToRow) {
            ++FRow;
            FCol = FLevel;
            startedRow = true;
        }
    }
    std::size_t count = node.Children.size();
    const auto child = [&](std::size_t k) -> const TXmlRecord::TNode& { return R.Node(node.Children[k]); };
    // A record holding only the line break between its tags has no field.
    if (depth == 1 && count == 1 && child(0).Text && TXmlRecord::IsBlankText(child(0).Value)) count = 0;
    // A field the writer named by its column goes to that column, so that
    // fields left out before it (empty or merged cells) shift nothing.
    if (depth == 2 && count <= 1 && !node.Text) {
        const int written = WrittenFieldColumn(node.Name);
        if (written >= 0) FCol = written;
    }
    // A record of one field the writer named by its column: that field.
    if (depth == 1 && count == 1 && !child(0).Text && WrittenFieldColumn(child(0).Name) >= 0) {
        ReadNode(R, node.Children[0], depth + 1);
        return;
    }
    if (count > 1) {
        if (FLevelToRow && !startedRow) {
            ++FRow;
            FCol = 0;
        }
        ++FLevel;
        for (std::size_t k : node.Children) ReadNode(R, k, depth + 1);
    } else if (count == 1) {
        const int r = Reach();
        const int c = FSc + FCol;
        if (FSaveFixed && FLoadFieldDescr) Name(c, node.Name);
        std::string text = UnescapeField(NodeText(R, n));
        if (G.QuoteEmptyCells && text == "\"\"") text.clear();
        Put(c, r, text);
        ++FCol;
    } else {
        const int r = Reach();
        Put(FSc + FCol, r, "");
        ++FCol;
    }
}

void TXmlGridReader::Record(const TXmlRecord& R)
{
    const TXmlRecord::TNode& rec = R.Node(0);
    FCol = 0;
    FLevel = 1;
    if (FLevelToRow && (rec.Text || rec.Attributes.empty()) && FRecords == 0) FRow = -1;
    ReadNode(R, 0, 1);
    if (!FLevelToRow) ++FRow;
    ++FRecords;
}

// Reads the file's records into the reader, one after the other. The
// scanner's errors raise the parser's error naming the file.
void WalkXmlFile(const std::string& FileName, TXmlFileEnc Enc, TXmlGridReader& Reader, bool* Invalid = nullptr)
{
    TFileReader file;
    std::string why;
    if (!file.Open(FileName, &why)) throw EFOpenError("Cannot open file \"" + FileName + "\": " + why + ".");
    TXmlFileSource source(file, Enc);
    TXmlScanner x([&source](char* b, std::size_t n) { return source.Read(b, n); });
    TXmlRecord record;
    try {
        for (TXmlScanner::TToken t; (t = x.Next()) != TXmlScanner::xtEndOfDocument;) {
            const int depth = x.Depth();
            if (t == TXmlScanner::xtStart) {
                if (depth >= 2) record.Start(x);
            } else if (t == TXmlScanner::xtText) {
                if (depth >= 1) record.Text(x.Text());
            } else if (depth >= 1) {
                record.End();
            }
            // A record is complete at its end (or, text between records,
            // at once).
            if (depth == 1 && !record.Empty() && !record.Open()) {
                Reader.Record(record);
                record.Clear();
            }
            if (record.Bytes() > GridFileMaxTextBytes)
                throw EExGridError("XML file holds a record larger than " +
                                   IntToStr(static_cast<int>(GridFileMaxTextBytes >> 20)) + " MiB: " + FileName);
        }
    } catch (const EXmlScanError& e) {
        throw Exception("XMLDOM Parsing error 1 on line " + IntToStr(e.Line()) + " in " + FileName + ": " + e.what());
    }
    if (Invalid) *Invalid = source.Invalid();
}

void ReadXML(TExStringGrid& G, const std::string& FileName, bool LevelToRow, bool LoadFieldDescr)
{
    if (!FileExists(FileName) && NonFileKind(FileName).empty()) throw Exception("XML file not found: " + FileName);
    // The encoding from the first bytes.
    TXmlFileEnc enc;
    {
        TFileReader file;
        std::string why;
        if (!file.Open(FileName, &why)) throw EFOpenError("Cannot open file \"" + FileName + "\": " + why + ".");
        std::string head(1024, '\0');
        const std::ptrdiff_t n = file.Read(head.data(), head.size(), &why);
        if (n < 0) throw EFOpenError("Cannot read file \"" + FileName + "\": " + why + ".");
        head.resize(static_cast<std::size_t>(n));
        enc = XmlFileEncoding(head);
    }
    // The file is read twice, piece by piece: once to check it is well-formed
    // and within the grid's limits (nothing is kept), once to load it. Text
    // without a byte-order mark or a declared single-byte encoding that is
    // not valid UTF-8 is Windows-1252.
    {
        TXmlGridReader check(G, LevelToRow, LoadFieldDescr, nullptr, FileName);
        bool invalid = false;
        WalkXmlFile(FileName, enc, check, &invalid);
        if (enc == TXmlFileEnc::Utf8 && invalid) {
            enc = TXmlFileEnc::Win1252;
            TXmlGridReader again(G, LevelToRow, LoadFieldDescr, nullptr, FileName);
            WalkXmlFile(FileName, enc, again);
        }
    }
    TGridLoad load(G, "XML file", FileName);
    TXmlGridReader reader(G, LevelToRow, LoadFieldDescr, &load, FileName);
    WalkXmlFile(FileName, enc, reader);
    load.SetColCount(reader.MaxCol() + 1);
    load.SetRowCount(reader.MaxRow() + 1);
    load.Commit();
    GridCellsLoaded(G);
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
    // Each field's start tag and end tag line, in the encoding, made when
    // the column's first field is written (a wide grid may write few of
    // them); the names given are checked before anything is written.
    const int fields = std::max(0, lastCol - SaveStartCol() + 1);
    const int named = FieldDescr ? std::min(FieldDescr->Count(), fields) : 0;
    for (int k = 0; k < named; ++k) CheckXmlName(FieldDescr->Strings(k), enc);
    // Those of the first columns at hand, those further out (a wide grid's)
    // by their number.
    using TTag = std::pair<std::string, std::string>;
    constexpr int NearTags = 1024;
    std::vector<TTag> nearTags(static_cast<std::size_t>(std::min(fields, NearTags)));
    std::unordered_map<int, TTag> farTags;
    const auto tagOf = [&](int k) -> const TTag& {
        TTag& tag = k < NearTags ? nearTags[static_cast<std::size_t>(k)] : farTags[k];
        if (tag.first.empty()) {
            const std::string name = EncodeXmlText(k < named ? FieldDescr->Strings(k) : "FIELD" + IntToStr(k), enc);
            tag = {"<" + name + ">", "</" + name + ">\r\n"};
        }
        return tag;
    };
    const std::string record = EncodeXmlText(RecordDescr, enc), list = EncodeXmlText(ListDescr, enc);
    const std::string recordStart = "<" + record + ">\r\n", recordEnd = "</" + record + ">\r\n";

    // The text goes into the file in pieces as it is made; the file takes
    // the place of the old one only when all is written.
    TAtomicFileWriter file;
    const auto fail = [&]() -> void {
        const std::string why = file.Error();
        file.Discard();
        throw EExGridError("Cannot Create file " + FileName + ReasonSuffix(why));
    };
    if (!file.Open(FileName)) fail();
    constexpr std::size_t Piece = std::size_t(256) << 10;
    std::string out;
    out.reserve(Piece + (std::size_t(64) << 10));
    const auto put = [&] {
        if (!file.Write(out.data(), out.size())) fail();
        out.clear();
    };

    // A cell that holds nothing (no text, no object) is written only when
    // empty fields are, or when its save text may come from elsewhere: an
    // application's save event, or with the shown texts saved, a display
    // text or group count event. Otherwise a row's fields are those of the
    // cells it holds, found from the store, not by a walk of its columns.
    const bool heldOnly = !ExportEmptyCells && !OnSaveCell &&
                          !(SaveVirtCells && (OnGetDisplText || OnGetDisplWideText || Grouping().ShowGroupCount));
    // The saved columns by the real column whose text each writes: the
    // same column unless hidden columns are left out.
    const bool sameCols = SaveHiddenCells || NumHiddenColumns() == 0;
    std::vector<std::pair<int, int>> savedOf;
    if (heldOnly && !sameCols) {
        for (int c = SaveStartCol(); c <= lastCol; ++c) savedOf.emplace_back(SavedTextCol(*this, c), c);
        std::sort(savedOf.begin(), savedOf.end());
    }
    std::vector<int> cols;

    out = "<?xml version=\"1.0\" encoding=\"" + XMLEncoding + "\" ?>\r\n<" + list + ">\r\n";
    ExportNotification(0, SaveStartRow());
    TFileProgress progress(*this);
    for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
        ExportNotification(5, r);
        out += recordStart;
        const auto field = [&](int c) {
            const int tc = SavedTextCol(*this, c);
            if (!IsBaseCell(tc, r)) return;
            std::string s = GetSaveCell(tc, r);
            if (s.empty() && !ExportEmptyCells) return;
            if (s.empty() && QuoteEmptyCells) s = "\"\"";
            const auto& tag = tagOf(c - SaveStartCol());
            out += tag.first;
            AppendFieldText(out, s, enc);
            out += tag.second;
        };
        if (!heldOnly) {
            for (int c = SaveStartCol(); c <= lastCol; ++c) field(c);
        } else if (const TGridRowCells* row = StoredRowCells(r)) {
            cols.clear();
            row->ForEach([&](int tc, const TGridRowCells::Cell& cell) {
                if (cell.Empty()) return;
                if (sameCols) {
                    if (tc >= SaveStartCol() && tc <= lastCol) cols.push_back(tc);
                    return;
                }
                for (auto at = std::lower_bound(savedOf.begin(), savedOf.end(), std::make_pair(tc, INT_MIN));
                     at != savedOf.end() && at->first == tc; ++at)
                    cols.push_back(at->second);
            });
            std::sort(cols.begin(), cols.end());
            for (const int c : cols) field(c);
        }
        out += recordEnd;
        // The share of the saved rows written (from 0 at the first to 100
        // at the last, whatever row the saved area starts at).
        progress.Report(r - SaveStartRow(), std::max(1, SaveEndRow() - SaveStartRow()));
        if (out.size() >= Piece) put();
    }
    out += "</" + list + ">\r\n";
    ExportNotification(2, -1);
    put();
    if (!file.Commit()) fail();
}

void TExStringGrid::LoadFromXML(const std::string& FileName, bool LevelToRow, bool LoadFieldDescr)
{
    GuardedLoad(FileName, [&] { ReadXML(*this, FileName, LevelToRow, LoadFieldDescr); });
}

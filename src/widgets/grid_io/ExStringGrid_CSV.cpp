// TExStringGrid: comma-separated text (write, append, load, insert).

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_render/FloatingFooter.h"

#include "widgets/GridUtil.h"

#include "platform/services/Paths.h"
#include "platform/services/Streams.h"
#include "platform/services/TextFile.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

// The candidates of the delimiter guess, in the order they are tried.
constexpr std::string_view DelimiterCandidates = ",;#\t|@*-+&";

// One field as written (steps of the writer in their order).
std::string CSVField(const TExStringGrid& G, std::string s, char delim)
{
    s = DoubleQuoteChars(s);
    bool quoted = false;
    const bool hasDelim = s.find(delim) != std::string::npos;
    // The reader drops blanks in front of a field, so a text beginning
    // with one is quoted to keep them.
    if (G.AlwaysQuotes || (!hasDelim && (s.find('"') != std::string::npos || (!s.empty() && s[0] == ' ')))) {
        s = "\"" + s + "\"";
        quoted = true;
    }
    if (s.empty()) {
        if (G.JavaCSV)
            s = "^";
        else if (G.QuoteEmptyCells)
            s = "\"\"";
    }
    // A bare line feed ends a record as well as CR LF does, so it counts as
    // a line break here.
    const bool multiLine = s.find_first_of("\r\n") != std::string::npos;
    if (s.find(delim) != std::string::npos || multiLine) {
        if (G.JavaCSV) {
            s = CRToTilde(s);
            // Unquoted, a delimiter inside the text would split the field.
            if (!quoted && s.find(delim) != std::string::npos) s = "\"" + s + "\"";
        } else if (quoted)
            s = CRLFToLF(s);
        else
            s = QuoteMultiLine(s);
    }
    return s;
}

// Appends one field as written: a text that needs none of the steps above
// (not empty, no blank first, no double quote, delimiter or line break, no
// AlwaysQuotes) goes as it is.
void AppendCSVField(const TExStringGrid& G, std::string& Out, const std::string& s, char delim)
{
    bool special = s.empty() || s[0] == ' ' || G.AlwaysQuotes;
    for (std::size_t i = 0; !special && i < s.size(); ++i) {
        const char c = s[i];
        special = c == '"' || c == delim || c == '\r' || c == '\n';
    }
    if (special)
        Out += CSVField(G, s, delim);
    else
        Out += s;
}

// The CSV text of every saved row, each line ended by CR LF, handed to Out
// some rows at a time (whole rows, about a megabyte).
template <class Sink> void WriteCSVText(TExStringGrid& G, Sink&& Out)
{
    constexpr std::size_t Piece = 1 << 20;
    const char delim = G.Delimiter == '\0' ? ',' : G.Delimiter;
    const int lastCol = G.SaveEndCol() + SaveHiddenColCount(G);
    TFileProgress progress(G);
    std::string out;
    out.reserve(Piece + Piece / 4);
    G.ExportNotification(0, G.SaveStartRow());
    for (int r = G.SaveStartRow(); r <= G.SaveEndRow(); ++r) {
        G.ExportNotification(5, r);
        for (int c = G.SaveStartCol(); c <= lastCol; ++c) {
            if (c > G.SaveStartCol()) out += delim;
            AppendCSVField(G, out, G.GetSaveCell(SavedTextCol(G, c), r), delim);
        }
        out += "\r\n";
        progress.Report(r, G.RowCount() - 1);
        if (out.size() >= Piece) {
            Out(out);
            out.clear();
        }
    }
    G.ExportNotification(2, -1);
    if (!out.empty()) Out(out);
}

// A CSV file written piece by piece beside its target and put in its place
// when complete (the old file stays when anything fails). Unicode: UTF-8
// with a byte-order mark; else Windows-1252, or code page 437 with
// OemConvert (no mark).
class TCSVFile {
public:
    TCSVFile(const TExStringGrid& G, const std::string& FileName, bool Unicode)
        : FName(FileName), FOem(G.OemConvert), FUnicode(Unicode && !G.OemConvert)
    {
        if (!FFile.Open(FileName)) Fail();
        if (FUnicode) Put("\xEF\xBB\xBF");
    }
    // A piece of text (UTF-8).
    void Write(const std::string& Text)
    {
        if (FUnicode)
            Put(Text);
        else
            Put(FOem ? StrToOem(Text) : EncodeGridText(Text, TGridTextEncoding::Ansi, false));
    }
    void Commit()
    {
        if (!FFile.Commit()) Fail();
    }

private:
    void Put(const std::string& Bytes)
    {
        if (!FFile.Write(Bytes.data(), Bytes.size())) Fail();
    }
    [[noreturn]] void Fail()
    {
        FFile.Discard();
        throw EFCreateError("Cannot create file \"" + FName + "\".");
    }
    std::string FName;
    bool FOem, FUnicode;
    TAtomicFileWriter FFile;
};

// The text of CSV bytes: a byte-order mark decides; without one, valid
// UTF-8 (as spreadsheet programs write it here) is taken as it is, other
// bytes are Windows-1252, or code page 437 with OemConvert.
std::string CSVDecode(const TExStringGrid& G, std::string Bytes)
{
    if (HasByteOrderMark(Bytes)) return DecodeGridText(Bytes);
    if (G.OemConvert) return OemToStr(Bytes);
    return IsValidUtf8(Bytes) ? std::move(Bytes) : DecodeWindows1252(Bytes);
}

// Where a record lies in the text.
struct TRecord {
    std::size_t Start = 0, Length = 0;
    std::string_view In(std::string_view Text) const { return Text.substr(Start, Length); }
};

// Splits the text into records: a line break ends a record unless it lies
// inside a quoted field (a double quote at the start of a field, blanks
// before it allowed, up to the next double quote that is not doubled).
// Without a delimiter (for the guess) every candidate delimiter starts a
// field.
// A quote that is never closed does not swallow the rest of the text: the
// record ends at its first line break, and from there on records end at
// every line break.
std::vector<TRecord> SplitRecords(std::string_view Text, std::optional<char> Delim, std::size_t Limit = 0)
{
    std::vector<TRecord> records;
    const std::size_t n = Text.size();
    const char* p = Text.data();
    std::size_t start = 0, i = 0;
    bool fieldStart = true, inQuotes = false;
    std::size_t firstBreakInQuotes = std::string::npos;
    const auto endRecord = [&](std::size_t end, std::size_t next) {
        records.push_back({start, end - start});
        start = i = next;
        fieldStart = true;
        inQuotes = false;
        firstBreakInQuotes = std::string::npos;
    };
    const auto breakEnd = [&](std::size_t at) { return p[at] == '\r' && at + 1 < n && p[at + 1] == '\n' ? at + 2 : at + 1; };
    const auto full = [&] { return Limit != 0 && records.size() >= Limit; };
    while (i < n && !full()) {
        const char c = p[i];
        if (inQuotes) {
            // Straight to the next quote or line break.
            while (i < n && p[i] != '"' && p[i] != '\r' && p[i] != '\n') ++i;
            if (i >= n) break;
            if (p[i] == '"') {
                if (i + 1 < n && p[i + 1] == '"') {
                    i += 2;
                    continue;
                }
                inQuotes = false;
                ++i;
                continue;
            }
            if (firstBreakInQuotes == std::string::npos) firstBreakInQuotes = i;
            i = breakEnd(i);
            continue;
        }
        if (c == '\r' || c == '\n') {
            endRecord(i, breakEnd(i));
            continue;
        }
        if (Delim ? c == *Delim : DelimiterCandidates.find(c) != std::string_view::npos)
            fieldStart = true;
        else if (c == '"' && fieldStart) {
            inQuotes = true;
            fieldStart = false;
        } else if (c != ' ')
            fieldStart = false;
        ++i;
    }
    if (inQuotes && firstBreakInQuotes != std::string::npos) {
        // Never closed: back to the first line break inside it, and from
        // there on every line break ends a record (a last line without
        // one too, unless it is empty).
        i = firstBreakInQuotes;
        endRecord(i, breakEnd(i));
        std::size_t lineStart = i;
        for (std::size_t k = i; k < n && !full();) {
            if (p[k] == '\r' || p[k] == '\n') {
                records.push_back({lineStart, k - lineStart});
                k = breakEnd(k);
                lineStart = k;
            } else {
                ++k;
            }
        }
        if (lineStart < n && !full()) records.push_back({lineStart, n - lineStart});
        return records;
    }
    if (start < n && !full()) records.push_back({start, n - start});
    return records;
}

// The delimiter the first two records suggest; none when no candidate
// occurs.
std::optional<char> GuessDelimiter(std::string_view first, std::string_view second)
{
    std::optional<char> found;
    int best = 0;
    for (int pass = 1; pass <= 2 && best == 0; ++pass)
        for (char c : DelimiterCandidates) {
            const int a = pass == 1 ? SingleCharCount(c, first) : CountChar(c, first);
            const int b = pass == 1 ? SingleCharCount(c, second) : CountChar(c, second);
            if (a == b && a > best) {
                found = c;
                best = a;
            }
        }
    if (best == 0)
        for (char c : DelimiterCandidates) {
            const int a = CountChar(c, first), b = CountChar(c, second);
            if (a > best || b > best) {
                found = c;
                best = std::max(a, b);
            }
        }
    return found;
}

void DropLeadingBlanks(std::string_view& s)
{
    while (s.size() >= 2 && s[0] == ' ') s.remove_prefix(1);
}

// Walks the fields of a record as the reader takes them: Field(text,
// quoted) for each, in order. A quoted field's text is handed with its
// doubled quotes collapsed; an unquoted one as it stands in the record.
template <class F> void ForEachField(std::string_view line, std::optional<char> Delim, F&& Field)
{
    std::string undoubled;
    if (Delim) {
        const char d = *Delim;
        for (std::size_t p = line.find(d); p != std::string_view::npos; p = line.find(d)) {
            const std::size_t before = line.size();
            DropLeadingBlanks(line);
            if (line.size() != before) p = line.find(d);
            if (!line.empty() && line[0] == '"') {
                line.remove_prefix(1);
                int pos = 0;
                if (SingleCharPos('"', line, pos) > 0) {
                    undoubled = UndoubleChar('"', line.substr(0, static_cast<std::size_t>(pos) - 1));
                    line.remove_prefix(static_cast<std::size_t>(pos));
                    p = line.find(d);
                    if (p != std::string_view::npos) line.remove_prefix(p + 1);
                    Field(std::string_view(undoubled), true);
                    continue;
                }
                // No closing quote: an empty field, the rest read on.
                p = line.find(d);
                if (p != std::string_view::npos) line.remove_prefix(p + 1);
                Field(std::string_view(), false);
                continue;
            }
            const std::string_view field = p == std::string_view::npos ? line : line.substr(0, p);
            if (p != std::string_view::npos)
                line.remove_prefix(p + 1);
            Field(field, false);
        }
    }
    if (line.empty()) return;
    DropLeadingBlanks(line);
    if (line[0] == '"') {
        line.remove_prefix(1);
        if (!line.empty() && line.back() == '"') line.remove_suffix(1);
        undoubled = UndoubleChar('"', line);
        Field(std::string_view(undoubled), true);
        return;
    }
    Field(line, false);
}

int FieldCount(std::string_view line, std::optional<char> Delim)
{
    int n = 0;
    ForEachField(line, Delim, [&n](std::string_view, bool) { ++n; });
    return n;
}

class TCSVReader {
public:
    TCSVReader(TExStringGrid& Grid, bool Insert, int MaxRows) : G(Grid), FInsert(Insert), FMaxRows(MaxRows) {}
    void Read(const std::string& Text, const std::string& FileName);

private:
    void WriteField(int col, int row, std::string_view field, bool quoted);
    void EnsureCols(int col);
    void CheckFields(std::string_view Text, const std::vector<TRecord>& Records, std::size_t First,
                     std::size_t Count, const std::string& FileName) const;

    TExStringGrid& G;
    bool FInsert;
    int FMaxRows;
    std::optional<char> FDelim;
    int FStartCol = 0;
    int FHidden = 0;
    std::string FText;
};

void TCSVReader::EnsureCols(int col)
{
    if (col + 1 >= G.ColCount() + FHidden) G.SetColCount(col + 1 - FHidden);
}

void TCSVReader::WriteField(int col, int row, std::string_view field, bool quoted)
{
    std::string& text = FText;
    if (quoted && field.find('\n') != std::string_view::npos)
        text = LFToCRLF(field);
    else
        text.assign(field);
    if (G.JavaCSV) {
        if (text.find('~') != std::string::npos || text == "^") text = TildeToCRLF(text);
    } else if (text.find('\v') != std::string::npos) {
        text = VTToCRLF(text);
    }
    EnsureCols(col);
    G.SetLoadCell(col, row, text);
}

// The field limit, checked before the grid changes: a record's delimiters
// bound its fields, and only a record that might hold too many is counted.
void TCSVReader::CheckFields(std::string_view Text, const std::vector<TRecord>& Records, std::size_t First,
                             std::size_t Count, const std::string& FileName) const
{
    const long long room = static_cast<long long>(GridFileMaxCols) - FStartCol + FHidden;
    for (std::size_t k = First; k < First + Count; ++k) {
        const std::string_view line = Records[k].In(Text);
        const long long most = FDelim ? static_cast<long long>(std::count(line.begin(), line.end(), *FDelim)) + 1 : 1;
        if (most <= room || FieldCount(line, FDelim) <= room) continue;
        throw EExGridError("CSV line holds more than " + IntToStr(GridFileMaxCols) + " fields" +
                           (FileName.empty() ? std::string() : ": " + FileName));
    }
}

void TCSVReader::Read(const std::string& Text, const std::string& FileName)
{
    FDelim = G.Delimiter == '\0' ? std::nullopt : std::optional<char>(G.Delimiter);
    if (!FDelim) {
        // The guess looks at the first two records as the quotes make them
        // without knowing the delimiter.
        const std::vector<TRecord> head = SplitRecords(Text, std::nullopt, 2);
        if (!head.empty())
            FDelim = GuessDelimiter(head[0].In(Text), head.size() > 1 ? head[1].In(Text) : std::string_view());
    }
    const std::vector<TRecord> lines = SplitRecords(Text, FDelim);
    if (lines.empty()) throw Exception(FileName.empty() ? "File is empty" : "File is empty: " + FileName);

    FStartCol = G.SaveStartCol();
    FHidden = SaveHiddenColCount(G);
    int startRow = G.SaveStartRow();
    TFloatingFooter* ff = G.FloatingFooter();
    const bool keepFooter = FInsert && ff && ff->Visible() && G.RowCount() > 0;
    if (FInsert) startRow = keepFooter ? G.RowCount() - 1 : G.RowCount();
    const std::size_t first = G.LoadFirstRow ? 0 : 1;
    const std::size_t available = lines.size() > first ? lines.size() - first : 0;
    const std::size_t toRead = FMaxRows > 0 ? std::min<std::size_t>(available, static_cast<std::size_t>(FMaxRows))
                                            : available;
    if (static_cast<long long>(startRow) + static_cast<long long>(toRead) + G.FixedFooters > GridFileMaxRows)
        throw EExGridError("CSV file holds more than " + IntToStr(GridFileMaxRows) + " rows" +
                           (FileName.empty() ? std::string() : ": " + FileName));
    CheckFields(Text, lines, first, toRead, FileName);

    std::vector<std::string> footer;
    if (keepFooter)
        for (int c = 0; c < G.AllColCount(); ++c) {
            footer.push_back(G.GetGridCell(c, startRow));
            G.SetGridCell(c, startRow, "");
        }
    if (G.OnFileProgress && available > 0) {
        if (FInsert)
            G.SetRowCount(G.RowCount() + static_cast<int>(available));
        else
            G.SetRowCount(startRow + static_cast<int>(available) + G.FixedFooters);
    }

    TFileProgress progress(G);
    int row = startRow;
    for (std::size_t k = 0; k < toRead; ++k) {
        if (row >= G.RowCount() - G.FixedFooters) G.SetRowCount(row + 1000);
        int col = FStartCol;
        ForEachField(lines[first + k].In(Text), FDelim,
                     [&](std::string_view field, bool quoted) { WriteField(col++, row, field, quoted); });
        ++row;
        if (G.OnFileProgress && available > 0) progress.Report(static_cast<long long>(k) + 1, available);
    }
    // The kept footer texts take a row of their own after the new rows,
    // also when the footer's style reserves no footer row.
    G.SetRowCount(row + std::max(G.FixedFooters, keepFooter ? 1 : 0));
    if (keepFooter) {
        const int last = G.RowCount() - 1;
        for (int c = 0; c < static_cast<int>(footer.size()) && c < G.AllColCount(); ++c)
            G.SetGridCell(c, last, footer[static_cast<std::size_t>(c)]);
    }
    GridCellsLoaded(G);
}

std::string ReadStreamRest(TStream& Stream)
{
    const std::int64_t size = Stream.Size() - Stream.Position();
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(0, size)), '\0');
    if (!bytes.empty()) Stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

} // namespace

// --- writing --------------------------------------------------------------------------------------

void TExStringGrid::SaveToCSV(const std::string& FileName, bool Unicode)
{
    TCSVFile file(*this, FileName, Unicode);
    WriteCSVText(*this, [&](const std::string& Text) { file.Write(Text); });
    file.Commit();
}

void TExStringGrid::AppendToCSV(const std::string& FileName, bool Unicode)
{
    std::string text;
    if (FileExists(FileName)) {
        // The file's own text stays as it is; a last line without its line
        // end gets one.
        text = CSVDecode(*this, ReadGridFile(FileName));
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
    }
    TCSVFile file(*this, FileName, Unicode);
    if (!text.empty()) file.Write(text);
    WriteCSVText(*this, [&](const std::string& Text) { file.Write(Text); });
    file.Commit();
}

// --- reading --------------------------------------------------------------------------------------

void TExStringGrid::LoadFromCSV(const std::string& FileName, int MaxRows)
{
    std::string bytes = ReadGridFile(FileName);
    if (bytes.empty()) return;
    TCSVReader(*this, false, MaxRows).Read(CSVDecode(*this, std::move(bytes)), FileName);
}

void TExStringGrid::LoadFromCSVStream(TStream& AStream, int MaxRows)
{
    TCSVReader(*this, false, MaxRows).Read(CSVDecode(*this, ReadStreamRest(AStream)), std::string());
}

void TExStringGrid::InsertFromCSV(const std::string& FileName, int MaxRows)
{
    std::string bytes = ReadGridFile(FileName);
    if (bytes.empty()) return;
    TCSVReader(*this, true, MaxRows).Read(CSVDecode(*this, std::move(bytes)), FileName);
}

// TExStringGrid: comma-separated text (write, append, load, insert).

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_render/FloatingFooter.h"

#include "widgets/GridUtil.h"

#include "platform/Paths.h"
#include "platform/Streams.h"
#include "platform/TextFile.h"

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

// The text of every saved row, each line ended by CR LF.
std::string CSVText(TExStringGrid& G)
{
    const char delim = G.Delimiter == '\0' ? ',' : G.Delimiter;
    const int lastCol = G.SaveEndCol() + SaveHiddenColCount(G);
    TFileProgress progress(G);
    std::string out;
    G.ExportNotification(0, G.SaveStartRow());
    for (int r = G.SaveStartRow(); r <= G.SaveEndRow(); ++r) {
        G.ExportNotification(5, r);
        for (int c = G.SaveStartCol(); c <= lastCol; ++c) {
            if (c > G.SaveStartCol()) out += delim;
            out += CSVField(G, G.GetSaveCell(SavedTextCol(G, c), r), delim);
        }
        out += "\r\n";
        progress.Report(r, G.RowCount() - 1);
    }
    G.ExportNotification(2, -1);
    return out;
}

std::string CSVBytes(const TExStringGrid& G, const std::string& Text, bool Unicode)
{
    if (G.OemConvert) return StrToOem(Text);
    return EncodeGridText(Text, Unicode ? TGridTextEncoding::Utf8 : TGridTextEncoding::Ansi, Unicode);
}

// The text of CSV bytes: a byte-order mark decides; without one, valid
// UTF-8 (as spreadsheet programs write it here) is taken as it is, other
// bytes are Windows-1252, or code page 437 with OemConvert.
std::string CSVDecode(const TExStringGrid& G, const std::string& Bytes)
{
    if (HasByteOrderMark(Bytes)) return DecodeGridText(Bytes);
    return G.OemConvert ? OemToStr(Bytes) : DecodeText(Bytes);
}

// Splits the text into records: a line break ends a record unless it lies
// inside a quoted field (a double quote at the start of a field, blanks
// before it allowed, up to the next double quote that is not doubled).
// Without a delimiter (for the guess) every candidate delimiter starts a
// field.
// A quote that is never closed does not swallow the rest of the text: the
// record ends at its first line break, and from there on records end at
// every line break.
std::vector<std::string> SplitRecords(const std::string& Text, std::optional<char> Delim, std::size_t Limit = 0)
{
    std::vector<std::string> records;
    const std::size_t n = Text.size();
    std::size_t start = 0, i = 0;
    bool fieldStart = true, inQuotes = false;
    std::size_t firstBreakInQuotes = std::string::npos;
    const auto endRecord = [&](std::size_t end, std::size_t next) {
        records.emplace_back(Text, start, end - start);
        start = i = next;
        fieldStart = true;
        inQuotes = false;
        firstBreakInQuotes = std::string::npos;
    };
    while (i < n && (Limit == 0 || records.size() < Limit)) {
        const char c = Text[i];
        const bool lineBreak = c == '\r' || c == '\n';
        const std::size_t breakEnd = c == '\r' && i + 1 < n && Text[i + 1] == '\n' ? i + 2 : i + 1;
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < n && Text[i + 1] == '"') {
                    i += 2;
                    continue;
                }
                inQuotes = false;
            } else if (lineBreak) {
                if (firstBreakInQuotes == std::string::npos) firstBreakInQuotes = i;
                i = breakEnd;
                continue;
            }
            ++i;
            continue;
        }
        if (lineBreak) {
            endRecord(i, breakEnd);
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
        // Never closed: back to the first line break inside it.
        i = firstBreakInQuotes;
        const std::size_t next = Text[i] == '\r' && i + 1 < n && Text[i + 1] == '\n' ? i + 2 : i + 1;
        endRecord(i, next);
        std::vector<std::string> rest = SplitLines(Text.substr(next));
        for (auto& r : rest) {
            if (Limit != 0 && records.size() >= Limit) break;
            records.push_back(std::move(r));
        }
        return records;
    }
    if (start < n && (Limit == 0 || records.size() < Limit)) records.emplace_back(Text, start, n - start);
    return records;
}

// The delimiter the first two records suggest; none when no candidate
// occurs.
std::optional<char> GuessDelimiter(const std::string& first, const std::string& second)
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

class TCSVReader {
public:
    TCSVReader(TExStringGrid& Grid, bool Insert, int MaxRows) : G(Grid), FInsert(Insert), FMaxRows(MaxRows) {}
    void Read(const std::string& Text, const std::string& FileName);

private:
    void ReadRecord(std::string_view line, int row);
    void WriteField(int col, int row, std::string_view field, bool quoted);
    void EnsureCols(int col);

    TExStringGrid& G;
    bool FInsert;
    int FMaxRows;
    std::optional<char> FDelim;
    int FStartCol = 0;
    int FHidden = 0;
};

void TCSVReader::EnsureCols(int col)
{
    if (col + 1 - FHidden > GridFileMaxCols)
        throw EExGridError("CSV line holds more than " + IntToStr(GridFileMaxCols) + " fields");
    if (col + 1 >= G.ColCount() + FHidden) G.SetColCount(col + 1 - FHidden);
}

void TCSVReader::WriteField(int col, int row, std::string_view field, bool quoted)
{
    std::string text = quoted ? LFToCRLF(field) : std::string(field);
    text = G.JavaCSV ? TildeToCRLF(text) : VTToCRLF(text);
    EnsureCols(col);
    G.SetLoadCell(col, row, text);
}

void TCSVReader::ReadRecord(std::string_view line, int row)
{
    int col = FStartCol;
    if (FDelim) {
        const char d = *FDelim;
        while (line.find(d) != std::string_view::npos) {
            DropLeadingBlanks(line);
            std::string field;
            bool quoted = false;
            if (!line.empty() && line[0] == '"') {
                line.remove_prefix(1);
                int pos = 0;
                if (SingleCharPos('"', line, pos) > 0) {
                    field = UndoubleChar('"', line.substr(0, static_cast<std::size_t>(pos) - 1));
                    line.remove_prefix(static_cast<std::size_t>(pos));
                    quoted = true;
                }
            } else
                field = std::string(line.substr(0, line.find(d)));
            const std::size_t p = line.find(d);
            if (p != std::string_view::npos) line.remove_prefix(p + 1);
            WriteField(col, row, field, quoted);
            ++col;
        }
    }
    if (line.empty()) return;
    DropLeadingBlanks(line);
    bool quoted = false;
    std::string field;
    if (line[0] == '"') {
        line.remove_prefix(1);
        if (!line.empty() && line.back() == '"') line.remove_suffix(1);
        field = UndoubleChar('"', line);
        quoted = true;
    } else
        field = std::string(line);
    WriteField(col, row, field, quoted);
}

void TCSVReader::Read(const std::string& Text, const std::string& FileName)
{
    FDelim = G.Delimiter == '\0' ? std::nullopt : std::optional<char>(G.Delimiter);
    if (!FDelim) {
        // The guess looks at the first two records as the quotes make them
        // without knowing the delimiter.
        const std::vector<std::string> head = SplitRecords(Text, std::nullopt, 2);
        if (!head.empty()) FDelim = GuessDelimiter(head[0], head.size() > 1 ? head[1] : std::string());
    }
    std::vector<std::string> lines = SplitRecords(Text, FDelim);
    if (lines.empty()) throw Exception(FileName.empty() ? "File is empty" : "File is empty: " + FileName);

    FStartCol = G.SaveStartCol();
    int startRow = G.SaveStartRow();
    std::vector<std::string> footer;
    TFloatingFooter* ff = G.FloatingFooter();
    const bool keepFooter = FInsert && ff && ff->Visible() && G.RowCount() > 0;
    if (FInsert) {
        startRow = G.RowCount();
        if (keepFooter) {
            startRow = G.RowCount() - 1;
            for (int c = 0; c < G.AllColCount(); ++c) {
                footer.push_back(G.GetGridCell(c, startRow));
                G.SetGridCell(c, startRow, "");
            }
        }
    }
    const std::size_t first = G.LoadFirstRow ? 0 : 1;
    const std::size_t available = lines.size() > first ? lines.size() - first : 0;
    const std::size_t toRead = FMaxRows > 0 ? std::min<std::size_t>(available, static_cast<std::size_t>(FMaxRows))
                                            : available;
    if (static_cast<long long>(startRow) + static_cast<long long>(toRead) + G.FixedFooters > GridFileMaxRows)
        throw EExGridError("CSV file holds more than " + IntToStr(GridFileMaxRows) + " rows" +
                           (FileName.empty() ? std::string() : ": " + FileName));
    if (G.OnFileProgress && available > 0) {
        if (FInsert)
            G.SetRowCount(G.RowCount() + static_cast<int>(available));
        else
            G.SetRowCount(startRow + static_cast<int>(available) + G.FixedFooters);
    }
    FHidden = SaveHiddenColCount(G);

    TFileProgress progress(G);
    int row = startRow;
    for (std::size_t k = 0; k < toRead; ++k) {
        if (row >= G.RowCount() - G.FixedFooters) G.SetRowCount(row + 1000);
        ReadRecord(lines[first + k], row);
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
    WriteGridFile(FileName, CSVBytes(*this, CSVText(*this), Unicode));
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
    text += CSVText(*this);
    WriteGridFile(FileName, CSVBytes(*this, text, Unicode));
}

// --- reading --------------------------------------------------------------------------------------

void TExStringGrid::LoadFromCSV(const std::string& FileName, int MaxRows)
{
    const std::string bytes = ReadGridFile(FileName);
    if (bytes.empty()) return;
    TCSVReader(*this, false, MaxRows).Read(CSVDecode(*this, bytes), FileName);
}

void TExStringGrid::LoadFromCSVStream(TStream& AStream, int MaxRows)
{
    TCSVReader(*this, false, MaxRows).Read(CSVDecode(*this, ReadStreamRest(AStream)), std::string());
}

void TExStringGrid::InsertFromCSV(const std::string& FileName, int MaxRows)
{
    const std::string bytes = ReadGridFile(FileName);
    if (bytes.empty()) return;
    TCSVReader(*this, true, MaxRows).Read(CSVDecode(*this, bytes), FileName);
}

// TExStringGrid: comma-separated text (write, append, load, insert).

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_io/GridLoad.h"
#include "widgets/grid_render/FloatingFooter.h"

#include "widgets/GridUtil.h"

#include "platform/FileReader.h"
#include "platform/services/Paths.h"
#include "platform/services/Streams.h"
#include "platform/services/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// The candidates of the delimiter guess, in the order they are tried.
constexpr std::string_view DelimiterCandidates = ",;#\t|@*-+&";

// Eight bytes at a time: the words a text is read in where only a few of
// its bytes matter.
constexpr std::uint64_t EveryByte = 0x0101010101010101ull, HighBits = 0x8080808080808080ull;

// Whether one of the eight bytes of w is b.
inline bool HasByte(std::uint64_t w, unsigned char b)
{
    const std::uint64_t x = w ^ (EveryByte * b);
    return ((x - EveryByte) & ~x & HighBits) != 0;
}

// The first line break or double quote from i on (before end), else end:
// what a record's plain text runs up to.
std::size_t SkipPlainText(const char* p, std::size_t i, std::size_t end)
{
    for (std::uint64_t w; i + 8 <= end; i += 8) {
        std::memcpy(&w, p + i, 8);
        if (HasByte(w, '\r') || HasByte(w, '\n') || HasByte(w, '"')) break;
    }
    while (i < end && p[i] != '\r' && p[i] != '\n' && p[i] != '"') ++i;
    return i;
}

// Whether the text is all ASCII (and so valid UTF-8).
bool IsAscii(std::string_view s)
{
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (std::uint64_t w; i + 8 <= s.size(); i += 8) {
        std::memcpy(&w, s.data() + i, 8);
        any |= w;
    }
    for (; i < s.size(); ++i) any |= static_cast<unsigned char>(s[i]);
    return (any & HighBits) == 0;
}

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
        const std::string why = FFile.Error();
        FFile.Discard();
        throw EFCreateError("Cannot create file \"" + FName + "\"" + ReasonSuffix(why) + ".");
    }
    std::string FName;
    bool FOem, FUnicode;
    TAtomicFileWriter FFile;
};

// The refusal of a file whose fields hold more text than a load may put
// into the grid.
[[noreturn]] void TooMuchText(const std::string& FileName)
{
    throw EExGridError("CSV file holds more than " + IntToStr(static_cast<int>(GridFileMaxTextBytes >> 20)) +
                       " MiB of text" + (FileName.empty() ? std::string() : ": " + FileName));
}

// Where the bytes of CSV text come from: a file, read piece by piece (two
// times: once to check it, once to load it), or bytes in memory.
class TCSVInput {
public:
    // The file; EFOpenError naming it when it cannot be opened.
    static TCSVInput File(const std::string& FileName)
    {
        TCSVInput in;
        in.FName = FileName;
        std::string why;
        if (!in.FFile.Open(FileName, &why)) throw EFOpenError("Cannot open file \"" + FileName + "\": " + why + ".");
        return in;
    }
    // Bytes in memory.
    static TCSVInput Bytes(std::string Bytes)
    {
        TCSVInput in;
        in.FBytes = std::move(Bytes);
        return in;
    }

    const std::string& FileName() const { return FName; }
    bool Empty() const { return FFile.IsOpen() ? FFile.Size() == 0 : FBytes.empty(); }
    std::uint64_t Size() const { return FFile.IsOpen() ? FFile.Size() : FBytes.size(); }
    std::size_t Read(char* Buffer, std::size_t Count)
    {
        if (!FFile.IsOpen()) {
            const std::size_t n = std::min(Count, FBytes.size() - FAt);
            std::memcpy(Buffer, FBytes.data() + FAt, n);
            FAt += n;
            return n;
        }
        std::string why;
        const std::ptrdiff_t n = FFile.Read(Buffer, Count, &why);
        if (n < 0) throw EFOpenError("Cannot read file \"" + FName + "\": " + why + ".");
        return static_cast<std::size_t>(n);
    }
    void Rewind()
    {
        FAt = 0;
        if (FFile.IsOpen() && !FFile.Rewind()) throw EFOpenError("Cannot read file \"" + FName + "\".");
    }
    // All bytes from the start (a file bounded by its size).
    std::string All()
    {
        Rewind();
        std::string bytes(static_cast<std::size_t>(Size()), '\0');
        std::size_t at = 0;
        while (at < bytes.size())
            if (const std::size_t n = Read(bytes.data() + at, bytes.size() - at))
                at += n;
            else
                break;
        bytes.resize(at);
        return bytes;
    }
    // The whole text in memory instead of the file.
    void Hold(std::string Bytes)
    {
        FFile.Close();
        FBytes = std::move(Bytes);
        FAt = 0;
    }

private:
    std::string FName;
    TFileReader FFile;
    std::string FBytes;
    std::size_t FAt = 0;
};

// The text's records one by one as the reader takes them: a line break
// ends a record unless it lies inside a quoted field (a double quote at the
// start of a field, blanks before it allowed, up to the next double quote
// that is not doubled). Without a delimiter (for the guess) every candidate
// delimiter starts a field.
// A quote that is never closed does not swallow the rest of the text: the
// record ends at its first line break, and from there on records end at
// every line break.
// Only the record being read is held, so a record longer than the text a
// load may hold is refused.
class TCSVRecords {
public:
    TCSVRecords(TCSVInput& In, std::optional<char> Delim, std::size_t Skip = 0)
        : FIn(In), FDelim(Delim), FBuf(std::size_t(1) << 20)
    {
        // The byte-order mark is skipped.
        while (FEnd < Skip && Fill()) {
        }
        FStart = std::min(Skip, FEnd);
    }

    // The next record; false after the last.
    bool Next(std::string_view& Record)
    {
        if (FPlain) return NextLine(Record);
        const char* p = FBuf.data();
        std::size_t i = FStart;
        bool inQuotes = false;
        std::size_t firstBreakInQuotes = std::string::npos;  // from FStart
        for (;;) {
            // Straight to the next quote or line break: nothing else
            // decides where a record ends.
            i = SkipPlainText(p, i, FEnd);
            if (i >= FEnd || (i + 1 >= FEnd && !FEof && (p[i] == '\r' || p[i] == '"'))) {
                // The record goes on past what is read (or what follows a
                // CR or a quote decides what it is). Fill moves the record
                // to the buffer's start and may move the buffer, also when
                // it then finds the end of the text: the place is taken
                // again either way.
                const std::size_t done = i - FStart;
                const bool more = Fill();
                p = FBuf.data();
                i = FStart + done;
                if (more) continue;
                if (i >= FEnd) break;
            }
            if (inQuotes) {
                if (p[i] == '"') {
                    if (i + 1 < FEnd && p[i + 1] == '"') {
                        i += 2;
                        continue;
                    }
                    inQuotes = false;
                    ++i;
                    continue;
                }
                if (firstBreakInQuotes == std::string::npos) firstBreakInQuotes = i - FStart;
                i = BreakEnd(i);
                continue;
            }
            const char c = p[i];
            if (c == '\r' || c == '\n') {
                Record = std::string_view(p + FStart, i - FStart);
                FStart = BreakEnd(i);
                return true;
            }
            // A double quote opens a quoted field at the field's start.
            if (!IsDelimiter('"') && AtFieldStart(p, i)) inQuotes = true;
            ++i;
        }
        // The end of the text.
        if (inQuotes && firstBreakInQuotes != std::string::npos) {
            // Never closed: back to the first line break inside it, and
            // from there on every line break ends a record.
            const std::size_t at = FStart + firstBreakInQuotes;
            Record = std::string_view(p + FStart, at - FStart);
            FStart = BreakEnd(at);
            FPlain = true;
            return true;
        }
        if (FStart >= FEnd) return false;
        Record = std::string_view(p + FStart, FEnd - FStart);
        FStart = FEnd;
        return true;
    }

private:
    bool IsDelimiter(char c) const
    {
        return FDelim ? c == *FDelim : DelimiterCandidates.find(c) != std::string_view::npos;
    }
    // Whether the byte at i (of the record from FStart) starts a field:
    // only blanks lie between it and the record's start or a delimiter.
    bool AtFieldStart(const char* p, std::size_t i) const
    {
        if (i > FStart && IsDelimiter(p[i - 1])) return true;
        while (i > FStart && p[i - 1] == ' ') --i;
        return i == FStart || IsDelimiter(p[i - 1]);
    }
    std::size_t BreakEnd(std::size_t at) const
    {
        return FBuf[at] == '\r' && at + 1 < FEnd && FBuf[at + 1] == '\n' ? at + 2 : at + 1;
    }
    // Records that end at every line break.
    bool NextLine(std::string_view& Record)
    {
        std::size_t done = 0;  // bytes from FStart without a line break
        for (;;) {
            const char* p = FBuf.data();
            std::size_t i = FStart + done;
            while (i < FEnd && p[i] != '\r' && p[i] != '\n') ++i;
            // A CR last in what is read waits for what follows it (an LF
            // of the same line end), unless the text ends there.
            if (i < FEnd && (p[i] == '\n' || i + 1 < FEnd || FEof)) {
                Record = std::string_view(p + FStart, i - FStart);
                FStart = BreakEnd(i);
                return true;
            }
            if (FEof) {
                if (FStart >= FEnd) return false;
                Record = std::string_view(p + FStart, FEnd - FStart);
                FStart = FEnd;
                return true;
            }
            done = i - FStart;
            // Whatever it finds, the next round looks at the buffer anew.
            Fill();
        }
    }
    // Reads on, keeping the bytes from FStart on; false at the end.
    bool Fill()
    {
        if (FEof) return false;
        if (FStart > 0) {
            std::memmove(FBuf.data(), FBuf.data() + FStart, FEnd - FStart);
            FEnd -= FStart;
            FStart = 0;
        }
        if (FEnd == FBuf.size()) {
            // One record fills the buffer: it grows, up to the most text a
            // load may hold.
            if (FBuf.size() >= GridFileMaxTextBytes) TooMuchText(FIn.FileName());
            FBuf.resize(FBuf.size() * 2);
        }
        const std::size_t n = FIn.Read(FBuf.data() + FEnd, FBuf.size() - FEnd);
        if (n == 0) {
            FEof = true;
            return false;
        }
        FEnd += n;
        return true;
    }

    TCSVInput& FIn;
    std::optional<char> FDelim;
    std::vector<char> FBuf;
    std::size_t FStart = 0, FEnd = 0;
    bool FEof = false, FPlain = false;
};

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

// How the bytes of a record become text: a byte-order mark decides; without
// one, valid UTF-8 (as spreadsheet programs write it here) is taken as it
// is, other bytes are Windows-1252, or code page 437 with OemConvert.
enum class TCSVBytes { Utf8, Ansi, Oem };

class TCSVReader {
public:
    TCSVReader(TExStringGrid& Grid, bool Insert, int MaxRows) : G(Grid), FInsert(Insert), FMaxRows(MaxRows) {}
    void Read(TCSVInput& In);

private:
    void WriteField(TGridLoad& Load, int col, int row, std::string_view field, bool quoted);
    // The text of a record's bytes.
    std::string_view RecordText(std::string_view Bytes);
    // The record's fields within the limit of the grid's columns; answers
    // how many of them hold text (an empty field fills no cell).
    long long CheckFields(std::string_view Line, const std::string& FileName) const;

    TExStringGrid& G;
    bool FInsert;
    int FMaxRows;
    std::optional<char> FDelim;
    TCSVBytes FBytes = TCSVBytes::Utf8;
    int FStartCol = 0;
    int FHidden = 0;
    std::string FText, FRecord;
};

void TCSVReader::WriteField(TGridLoad& Load, int col, int row, std::string_view field, bool quoted)
{
    // The field as it stands, or its decoded text where it needs decoding.
    std::string_view text = field;
    if (quoted && text.find('\n') != std::string_view::npos) text = FText = LFToCRLF(text);
    if (G.JavaCSV) {
        if (text.find('~') != std::string_view::npos || text == "^") text = FText = TildeToCRLF(text);
    } else if (text.find('\v') != std::string_view::npos) {
        text = FText = VTToCRLF(text);
    }
    if (col + 1 >= Load.ColCount() + FHidden) Load.SetColCount(col + 1 - FHidden);
    Load.SetLoadText(col, row, text);
}

std::string_view TCSVReader::RecordText(std::string_view Bytes)
{
    switch (FBytes) {
    case TCSVBytes::Utf8: return Bytes;
    case TCSVBytes::Ansi: FRecord = DecodeWindows1252(Bytes); break;
    case TCSVBytes::Oem: FRecord = OemToStr(Bytes); break;
    }
    return FRecord;
}

// A record without a quote is cut at its delimiters; only a record with a
// quote (whose delimiters may lie inside it) is read field by field.
long long TCSVReader::CheckFields(std::string_view Line, const std::string& FileName) const
{
    const long long room = static_cast<long long>(GridFileMaxCols) - FStartCol + FHidden;
    long long fields = 0, filled = 0;
    if (!FDelim) {
        fields = 1;
        filled = Line.empty() ? 0 : 1;
    } else if (Line.find('"') != std::string_view::npos) {
        ForEachField(Line, FDelim, [&](std::string_view f, bool) {
            ++fields;
            if (!f.empty()) ++filled;
        });
    } else {
        for (std::size_t at = 0;;) {
            const std::size_t end = Line.find(*FDelim, at);
            ++fields;
            if ((end == std::string_view::npos ? Line.size() : end) > at) ++filled;
            if (end == std::string_view::npos) break;
            at = end + 1;
        }
    }
    if (fields <= room) return filled;
    throw EExGridError("CSV line holds more than " + IntToStr(GridFileMaxCols) + " fields" +
                       (FileName.empty() ? std::string() : ": " + FileName));
}

void TCSVReader::Read(TCSVInput& In)
{
    const std::string& FileName = In.FileName();
    // The encoding, from the first bytes (and for text without a mark,
    // from all of them).
    char head[3] = {};
    const std::size_t got = In.Read(head, sizeof head);
    const auto u = [&head](int i) { return static_cast<unsigned char>(head[i]); };
    std::size_t skip = 0;
    if (got >= 2 && ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF))) {
        // UTF-16 is read as a whole into UTF-8 (two bytes a character at
        // most, so its size bounds the text).
        if (In.Size() > 2 * static_cast<std::uint64_t>(GridFileMaxTextBytes) + 2) TooMuchText(FileName);
        In.Hold(DecodeGridText(In.All()));
        FBytes = TCSVBytes::Utf8;
    } else {
        const bool utf8Mark = got == 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF;
        skip = utf8Mark ? 3 : 0;
        FBytes = G.OemConvert && !utf8Mark ? TCSVBytes::Oem : TCSVBytes::Utf8;
    }
    // The delimiter characters, the quotes and the line breaks are ASCII
    // in every encoding read here, so the records, their fields and the
    // delimiter guess come from the bytes as they are; only the fields'
    // texts are decoded.
    FDelim = G.Delimiter == '\0' ? std::nullopt : std::optional<char>(G.Delimiter);
    if (!FDelim) {
        // The guess looks at the first two records as the quotes make them
        // without knowing the delimiter.
        In.Rewind();
        TCSVRecords head2(In, std::nullopt, skip);
        std::string_view r;
        if (head2.Next(r)) {
            const std::string first(r);
            FDelim = GuessDelimiter(first, head2.Next(r) ? r : std::string_view());
        }
    }

    // First the limits, before the grid changes: the rows, each record's
    // fields, and the text they hold together.
    FStartCol = G.SaveStartCol();
    FHidden = SaveHiddenColCount(G);
    int startRow = G.SaveStartRow();
    TFloatingFooter* ff = G.FloatingFooter();
    const bool keepFooter = FInsert && ff && ff->Visible() && G.RowCount() > 0;
    if (FInsert) startRow = keepFooter ? G.RowCount() - 1 : G.RowCount();
    const std::size_t first = G.LoadFirstRow ? 0 : 1;
    const std::size_t most = FMaxRows > 0 ? static_cast<std::size_t>(FMaxRows) : std::size_t(-1);
    const long long rowRoom = static_cast<long long>(GridFileMaxRows) - startRow - G.FixedFooters;
    std::size_t lines = 0, toRead = 0, textBytes = 0;
    long long cells = 0;
    {
        In.Rewind();
        TCSVRecords records(In, FDelim, skip);
        bool utf8 = FBytes == TCSVBytes::Utf8;
        for (std::string_view r; records.Next(r); ++lines) {
            // Text without a mark is UTF-8 when all of it is valid UTF-8
            // (records end at ASCII line breaks, so all records being valid
            // is the text being valid).
            if (utf8 && !IsAscii(r) && !IsValidUtf8(r)) {
                utf8 = false;
                FBytes = TCSVBytes::Ansi;
            }
            if (lines < first || toRead >= most) continue;
            if (static_cast<long long>(++toRead) > rowRoom)
                throw EExGridError("CSV file holds more than " + IntToStr(GridFileMaxRows) + " rows" +
                                   (FileName.empty() ? std::string() : ": " + FileName));
            textBytes += r.size();
            if (textBytes > GridFileMaxTextBytes) TooMuchText(FileName);
            cells += CheckFields(r, FileName);
            if (cells > GridFileMaxCells)
                throw EExGridError("CSV file holds more than " + IntToStr(GridFileMaxCells) + " cells" +
                                   (FileName.empty() ? std::string() : ": " + FileName));
        }
    }
    if (lines == 0) throw Exception(FileName.empty() ? "File is empty" : "File is empty: " + FileName);
    const std::size_t available = lines > first ? lines - first : 0;

    // The cells are gathered aside and go into the grid once all are read.
    TGridLoad load(G, "CSV file", FileName);
    const int hiddenCols = G.AllColCount() - G.ColCount();
    std::vector<std::string> footer;
    if (keepFooter)
        for (int c = 0; c < G.AllColCount(); ++c) {
            footer.push_back(G.GetGridCell(c, startRow));
            load.SetText(c, startRow, "");
        }

    TFileProgress progress(G);
    int row = startRow;
    In.Rewind();
    TCSVRecords records(In, FDelim, skip);
    std::string_view r;
    for (std::size_t k = 0; k < first && records.Next(r); ++k) {
    }
    for (std::size_t k = 0; k < toRead && records.Next(r); ++k) {
        int col = FStartCol;
        ForEachField(RecordText(r), FDelim,
                     [&](std::string_view field, bool quoted) { WriteField(load, col++, row, field, quoted); });
        ++row;
        if (G.OnFileProgress && available > 0) progress.Report(static_cast<long long>(k) + 1, available);
    }
    // The kept footer texts take a row of their own after the new rows,
    // also when the footer's style reserves no footer row.
    load.SetRowCount(row + std::max(G.FixedFooters, keepFooter ? 1 : 0));
    if (keepFooter) {
        const int last = load.RowCount() - 1;
        for (int c = 0; c < static_cast<int>(footer.size()) && c < load.ColCount() + hiddenCols; ++c)
            load.SetText(c, last, footer[static_cast<std::size_t>(c)]);
    }
    load.Commit();
    GridCellsLoaded(G);
}

std::string ReadStreamRest(TStream& Stream)
{
    const std::int64_t size = Stream.Size() - Stream.Position();
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(0, size)), '\0');
    if (!bytes.empty()) Stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

// The text of a CSV file as the reader decodes it, handed to Out in pieces
// of UTF-8 (whole characters). A file without a mark is read twice when
// its bytes decide between UTF-8 and Windows-1252.
template <class Sink> void CopyCSVText(const TExStringGrid& G, TCSVInput& In, Sink&& Out)
{
    char head[3] = {};
    const std::size_t got = In.Read(head, sizeof head);
    const auto u = [&head](int i) { return static_cast<unsigned char>(head[i]); };
    if (got >= 2 && ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF))) {
        Out(DecodeGridText(In.All()));
        return;
    }
    const bool utf8Mark = got == 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF;
    std::vector<char> buf(std::size_t(1) << 20);
    const auto pieces = [&](const auto& Piece) {
        In.Rewind();
        std::size_t skip = utf8Mark ? 3 : 0;
        while (const std::size_t n = In.Read(buf.data(), buf.size())) {
            const std::size_t from = std::min(skip, n);
            skip -= from;
            Piece(std::string_view(buf.data() + from, n - from));
        }
    };
    TCSVBytes how = G.OemConvert && !utf8Mark ? TCSVBytes::Oem : TCSVBytes::Utf8;
    if (how == TCSVBytes::Utf8) {
        TUtf8Check check;
        pieces([&](std::string_view p) { check.Add(p); });
        if (!check.Valid()) how = TCSVBytes::Ansi;
    }
    std::string carry;
    pieces([&](std::string_view p) {
        if (how == TCSVBytes::Ansi) return Out(DecodeWindows1252(p));
        if (how == TCSVBytes::Oem) return Out(OemToStr(p));
        carry.append(p);
        const std::size_t whole = CompleteUtf8Length(carry);
        Out(carry.substr(0, whole));
        carry.erase(0, whole);
    });
    if (!carry.empty()) Out(carry);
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
    // The file's own text stays as it is (read and written anew piece by
    // piece in the encoding asked for); a last line without its line end
    // gets one.
    std::optional<TCSVInput> old;
    if (FileExists(FileName)) old.emplace(TCSVInput::File(FileName));
    TCSVFile file(*this, FileName, Unicode);
    if (old) {
        char last = '\0';
        CopyCSVText(*this, *old, [&](const std::string& Text) {
            if (Text.empty()) return;
            file.Write(Text);
            last = Text.back();
        });
        if (last != '\0' && last != '\n' && last != '\r') file.Write("\r\n");
    }
    WriteCSVText(*this, [&](const std::string& Text) { file.Write(Text); });
    file.Commit();
}

// --- reading --------------------------------------------------------------------------------------

void TExStringGrid::LoadFromCSV(const std::string& FileName, int MaxRows)
{
    GuardedLoad(FileName, [&] {
        TCSVInput in = TCSVInput::File(FileName);
        if (in.Empty()) return;
        TCSVReader(*this, false, MaxRows).Read(in);
    });
}

void TExStringGrid::LoadFromCSVStream(TStream& AStream, int MaxRows)
{
    GuardedLoad(std::string(), [&] {
        TCSVInput in = TCSVInput::Bytes(ReadStreamRest(AStream));
        TCSVReader(*this, false, MaxRows).Read(in);
    });
}

void TExStringGrid::InsertFromCSV(const std::string& FileName, int MaxRows)
{
    GuardedLoad(FileName, [&] {
        TCSVInput in = TCSVInput::File(FileName);
        if (in.Empty()) return;
        TCSVReader(*this, true, MaxRows).Read(in);
    });
}

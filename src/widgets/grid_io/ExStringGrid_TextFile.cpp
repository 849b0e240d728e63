// TExStringGrid: the grid text file and the text stream (a line with the
// counts, one "cw" line per column width, one line per non-empty cell),
// the number read of a cell and the scaling of the extra fonts.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_io/GridLoad.h"
#include "widgets/grid_render/Parts.h"

#include "widgets/GridParsers.h"
#include "widgets/GridUtil.h"

#include "platform/services/Streams.h"
#include "platform/services/TextFile.h"

#include <cmath>
#include <cstdlib>

namespace {

// The line-break encoding of a cell. A cell holding a line feed without a
// carriage return is encoded as well: written raw, it would end the line.
std::string EncodeCellLine(const std::string& s)
{
    if (s.find('\r') != std::string::npos || s.find('\n') == std::string::npos) return EncodeLineBreaks(s);
    std::string r = s;
    for (char& c : r) {
        if (c == '\n')
            c = '\b';
        else if (c == '\0')
            c = '\x01';
    }
    return r;
}

// A whole decimal number (an optional "-" and digits only) within the
// 32-bit range; false for anything else.
bool ReadDecimal(const std::string& s, long long& v)
{
    std::size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    if (i == s.size() || s.size() - i > 10) return false;
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    v = std::strtoll(s.c_str(), nullptr, 10);
    return v >= INT32_MIN && v <= INT32_MAX;
}

// The number parser's reading of a count or index of the stream form
// (EConvertError for a text that is no decimal number).
int StreamNumber(const std::string& s)
{
    long long v = 0;
    if (!ReadDecimal(s, v)) throw EConvertError("'" + s + "' is not a valid integer value");
    return static_cast<int>(v);
}

// Splits "a,b": the text before the first "," and the rest; no "," leaves
// the whole text as the first part and the rest empty.
void SplitAtComma(const std::string& s, std::string& first, std::string& rest)
{
    const std::size_t p = s.find(',');
    first = s.substr(0, p);
    rest = p == std::string::npos ? std::string() : s.substr(p + 1);
}

// One line of the stream form: UTF-16 units up to the unit 13, the unit
// after it skipped; the end of the stream ends the last line.
std::string ReadStreamLine(TStream& Stream)
{
    std::u16string line;
    std::uint8_t b[2];
    while (Stream.Read(b, 2) == 2) {
        const char16_t u = static_cast<char16_t>(b[0] | (b[1] << 8));
        if (u == 13) {
            Stream.Seek(2, TSeekOrigin::soCurrent);
            break;
        }
        line += u;
    }
    return WideToUtf8(line);
}

void WriteStreamLine(TStream& Stream, const std::string& Line)
{
    const std::string bytes = EncodeUtf16LE(Line) + std::string("\r\0\n\0", 4);
    Stream.WriteBuffer(bytes.data(), bytes.size());
}

bool AtEnd(TStream& Stream) { return Stream.Position() >= Stream.Size(); }

} // namespace

// --- the grid text file ---------------------------------------------------------------------------

void TExStringGrid::SaveToFile(const std::string& FileName, bool Unicode)
{
    const int hidden = SaveHiddenColCount(*this);
    const int lastCol = SaveEndCol() + hidden;
    std::string text = IntToStr(SaveColCount() + hidden) + "," + IntToStr(SaveRowCount()) + "\r\n";
    for (int i = SaveStartCol(); i <= lastCol; ++i)
        text += "cw " + IntToStr(i) + "," + IntToStr(i < ColCount() ? ColWidths(i) : DefaultColWidth()) + "\r\n";
    // Only cells with a save text are written: a row's are found from the
    // cells it holds unless a cell holding nothing may have one.
    TSavedColumns saved(*this, SaveStartCol(), lastCol, [this](int c) { return SavedTextCol(*this, c); },
                        EmptyCellsSaveNothing(*this));
    ExportNotification(0, SaveStartRow());
    for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
        ExportNotification(5, r);
        saved.ForEach(r, [&](int c) {
            const std::string s = GetSaveCell(SavedTextCol(*this, c), r);
            if (!s.empty()) text += IntToStr(c) + "," + IntToStr(r) + "," + EncodeCellLine(s) + "\r\n";
        });
    }
    ExportNotification(2, -1);
    WriteGridFile(FileName, EncodeGridText(text, Unicode ? TGridTextEncoding::Utf16LE : TGridTextEncoding::Ansi, Unicode));
}

void TExStringGrid::LoadFromFile(const std::string& FileName)
{
    GuardedLoad(FileName, [&] {
        const std::vector<std::string> lines = SplitLines(DecodeGridText(ReadGridFile(FileName)));
        auto corrupt = [&FileName]() { throw EExGridError("File contains no data or corrupt file " + FileName); };

        // The cells are gathered aside and go into the grid once all are
        // read: a damaged file leaves the grid as it was.
        TGridLoad load(*this, "Grid file", FileName);
        const int firstCol = (SaveFixedCells || SaveFixedCols) ? 0 : FixedCols();
        const int firstRow = (SaveFixedCells || SaveFixedRows) ? 0 : FixedRows();
        if (!lines.empty() && !lines[0].empty()) {
            std::string cs, rs;
            SplitAtComma(lines[0], cs, rs);
            long long c = 0, r = 0;
            if (!ReadDecimal(cs, c) || !ReadDecimal(rs, r) || firstCol + c <= 0 || firstRow + r <= 0 ||
                firstCol + c > GridFileMaxCols || firstRow + r > GridFileMaxRows)
                corrupt();
            load.SetColCount(firstCol + static_cast<int>(c));
            load.SetRowCount(firstRow + static_cast<int>(r));
        }
        if (lines.empty() || lines[0].empty()) corrupt();

        TFileProgress progress(*this);
        // A saved column: a shown one, or with SaveHiddenCells a real one.
        const int cols = load.ColCount() + (SaveHiddenCells ? AllColCount() - ColCount() : 0);
        long long row = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            std::string first, rest;
            long long col = 0;
            if (line.compare(0, 2, "cw") == 0) {
                std::string width;
                SplitAtComma(line.size() > 3 ? line.substr(3) : std::string(), first, width);
                long long w = 0;
                if (!ReadDecimal(first, col) || !ReadDecimal(width, w) || w < 0) corrupt();
                if (col >= 0 && col < load.ColCount()) load.SetColWidth(static_cast<int>(col), static_cast<int>(w));
            } else {
                std::string rowText, text;
                SplitAtComma(line, first, rest);
                SplitAtComma(rest, rowText, text);
                if (!ReadDecimal(first, col) || !ReadDecimal(rowText, row) || col < 0 || col >= cols || row < 0 ||
                    row >= load.RowCount())
                    corrupt();
                load.SetLoadText(SavedTextCol(*this, static_cast<int>(col)), static_cast<int>(row),
                                 DecodeLineBreaks(text, Multilinecells));
            }
            progress.Report(row, load.RowCount() - 1);
        }
        load.Commit();
        GridCellsLoaded(*this);
    });
}

// --- the text stream ------------------------------------------------------------------------------

void TExStringGrid::SaveToStream(TStream& Stream)
{
    WriteStreamLine(Stream, IntToStr(SaveColCount()) + "," + IntToStr(SaveRowCount()));
    for (int i = 0; i < ColCount(); ++i) WriteStreamLine(Stream, "cw " + IntToStr(i) + "," + IntToStr(ColWidths(i)));
    ExportNotification(0, SaveStartRow());
    TSavedColumns saved(*this, SaveStartCol(), SaveEndCol(), [this](int c) { return MapRealCol(c); },
                        EmptyCellsSaveNothing(*this));
    for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
        ExportNotification(5, r);
        saved.ForEach(r, [&](int c) {
            const std::string s = GetSaveCell(MapRealCol(c), r);
            if (!s.empty())
                WriteStreamLine(Stream, IntToStr(c - SaveStartCol()) + "," + IntToStr(r - SaveStartRow()) + "," +
                                            EncodeCellLine(s));
        });
    }
    ExportNotification(2, -1);
}

void TExStringGrid::LoadFromStream(TStream& Stream)
{
    GuardedLoad(std::string(), [&] {
        // The cells are gathered aside and go into the grid once all are
        // read: a damaged stream leaves the grid as it was.
        TGridLoad load(*this, "Stream", std::string());
        if (!AtEnd(Stream)) {
            const std::string line = ReadStreamLine(Stream);
            if (!line.empty()) {
                std::string cs, rs;
                SplitAtComma(line, cs, rs);
                const int c = StreamNumber(cs), r = StreamNumber(rs);
                if (c < 0 || r < 0 || static_cast<long long>(c) + SaveStartCol() > GridFileMaxCols ||
                    static_cast<long long>(r) + SaveStartRow() > GridFileMaxRows)
                    throw EExGridError("Invalid stream format");
                load.SetColCount(c + SaveStartCol());
                load.SetRowCount(r + SaveStartRow());
            }
        }
        while (!AtEnd(Stream)) {
            const std::int64_t start = Stream.Position();
            const std::string line = ReadStreamLine(Stream);
            std::string first, rest;
            if (line.compare(0, 2, "cw") == 0) {
                SplitAtComma(line.substr(std::min<std::size_t>(3, line.size())), first, rest);
                const int col = StreamNumber(first), width = StreamNumber(rest);
                if (col >= 0 && col < load.ColCount() && width >= 0) load.SetColWidth(col, width);
                continue;
            }
            SplitAtComma(line, first, rest);
            std::string rowText, text;
            SplitAtComma(rest, rowText, text);
            if (first.empty() || rowText.empty()) {
                Stream.SetPosition(start);
                break;
            }
            const long long col = static_cast<long long>(StreamNumber(first)) + SaveStartCol();
            const long long row = static_cast<long long>(StreamNumber(rowText)) + SaveStartRow();
            if (col < 0 || col >= load.ColCount() || row < 0 || row >= load.RowCount())
                throw EExGridError("Invalid stream format");
            load.SetLoadText(MapRealCol(static_cast<int>(col)), static_cast<int>(row),
                             DecodeLineBreaks(text, Multilinecells));
        }
        load.Commit();
        GridCellsLoaded(*this);
    });
}

// --- numbers --------------------------------------------------------------------------------------

double TExStringGrid::CellToReal(int ACol, int ARow)
{
    const std::string text = Cells(ACol, ARow);
    if (text.empty()) return 0;
    const std::string s = NormalizeNumberText(text);
    // The conversion: [sign] digits [. digits] [e [sign] digits]; it stops
    // at the first character that does not fit (1-based position).
    std::size_t i = 0;
    const auto digits = [&s, &i] {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool ok = digits();
    if (ok && i < s.size() && s[i] == '.') {
        ++i;
        digits();
    }
    if (ok && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        ok = digits();
    }
    if (!ok || i < s.size())
        throw EExGridError("Error at position: " + IntToStr(static_cast<long long>(i) + 1) + " in Cell [" +
                           IntToStr(ACol) + ", " + IntToStr(ARow) + "].");
    double v = 0;
    TryDotTextToFloat(s, v);
    return v;
}

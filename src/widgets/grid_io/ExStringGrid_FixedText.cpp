// TExStringGrid: fixed-width text (every column a given number of
// characters, for programs that read fixed record layouts) and the
// column-aligned listing for people (cell alignment, the further lines of
// a multi-line cell below the first).

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_io/GridLoad.h"

#include "widgets/GridUtil.h"

#include "platform/services/Paths.h"
#include "platform/services/Streams.h"
#include "platform/services/TextFile.h"

#include <algorithm>
#include <vector>

namespace {

// Characters (code points) of a UTF-8 text.
int CharCount(std::string_view s)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each multi-byte
    // character counts once: "é" (two bytes) gives 1.
    int n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Byte offset of character k (0-based) of a UTF-8 text; the size past the end.
std::size_t CharOffset(std::string_view s, int k)
{
    // Walks the lead bytes and returns the index of the one numbered k. For "aéb" and k=2 the lead
    // bytes sit at 0, 1 and 3, so the result is 3. A k at or past the character count gives
    // s.size().
    if (k <= 0) return 0;
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == k) return i;
    return s.size();
}

// The characters from..from+count-1 (0-based) of a UTF-8 text.
std::string CharSub(std::string_view s, int from, int count)
{
    // CharOffset clips both ends to the text. A range running past the end yields only the
    // characters that exist, and a from past the end yields an empty string.
    const std::size_t a = CharOffset(s, from);
    const std::size_t b = CharOffset(s, from + count);
    return std::string(s.substr(a, b - a));
}

// The text up to its first CR.
std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\r')); }

// The lines of a cell text split at each CR (a following LF dropped).
std::vector<std::string> CellLines(const std::string& s)
{
    // An empty text, or one without CR, still gives one line. A trailing CR gives an empty last
    // line, and a lone LF stays inside its line.
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = s.find('\r', from);
        lines.push_back(s.substr(from, p == std::string::npos ? std::string::npos : p - from));
        if (p == std::string::npos) break;
        from = p + 1 < s.size() && s[p + 1] == '\n' ? p + 2 : p + 1;
    }
    return lines;
}

// The text with each line break (CR LF, CR or LF) as one blank.
std::string OneLine(const std::string& s)
{
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            // A CR LF pair becomes a single blank, not two.
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            r += ' ';
        } else
            r += s[i];
    }
    return r;
}

// Widths are counted in characters, not bytes. A text already at or beyond width is left as it is.
void PadTo(std::string& s, int width)
{
    const int n = CharCount(s);
    if (n < width) s.append(static_cast<std::size_t>(width - n), ' ');
}

void DropTrailingBlanks(std::string& s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Every line, including the last, ends with CR LF.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

} // namespace

// With Multilinecells each CR-separated line of a cell counts on its own; otherwise only the part
// before the first CR counts. The result is in characters, and a column of empty cells gives 0.
int TExStringGrid::LongestLineLength(int Col)
{
    int longest = 0;
    for (int r = 0; r < RowCount(); ++r) {
        const std::string s = GetSaveCell(Col, r);
        if (Multilinecells)
            for (const std::string& line : CellLines(s)) longest = std::max(longest, CharCount(line));
        else
            longest = std::max(longest, CharCount(FirstLine(s)));
    }
    return longest;
}

// --- fixed width ----------------------------------------------------------------------------------

void TExStringGrid::SaveToFixed(const std::string& FileName, TIntList& Widths)
{
    // The saved hidden columns widen the range past SaveEndCol. SavedTextCol maps each position to
    // the column whose text is written.
    const int lastCol = SaveEndCol() + SaveHiddenColCount(*this);
    // Widths are checked before anything is written, so a zero or negative width fails without
    // touching the file.
    for (int i = 0; i < Widths.Count(); ++i)
        if (Widths.Items(i) < 1) throw EExGridError("Invalid column width " + IntToStr(Widths.Items(i)));
    // Each column is as wide as the text it writes needs.
    for (int c = SaveStartCol(); c <= lastCol; ++c)
        if (c - SaveStartCol() >= Widths.Count()) Widths.Add(LongestLineLength(SavedTextCol(*this, c)) + 1);

    std::vector<std::string> lines;
    // Progress is reported once before the rows, once for each row and once after them.
    ExportNotification(0, SaveStartRow());
    for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
        ExportNotification(5, r);
        std::string line;
        for (int c = SaveStartCol(); c <= lastCol; ++c) {
            // Widths holds one entry per saved column, counted from SaveStartCol. The loop above
            // has extended it to cover every column, and the caller gets the added widths back.
            const int w = Widths.Items(c - SaveStartCol());
            // A line break would end the record: each becomes one blank.
            std::string s = OneLine(GetSaveCell(SavedTextCol(*this, c), r));
            // With width 4, "abcdef" becomes "abcd" and "ab" gets two blanks added, so every
            // record has the same length.
            if (CharCount(s) > w)
                s = CharSub(s, 0, w);
            else
                PadTo(s, w);
            line += s;
        }
        lines.push_back(std::move(line));
    }
    ExportNotification(2, -1);
    std::string why;
    // The records are written ANSI-encoded. If the write fails, an EExGridError is raised with the
    // reason the write returned appended.
    if (!WriteFileAtomic(FileName, EncodeGridText(JoinLines(lines), TGridTextEncoding::Ansi, false),
                         TFileAccess::Shared, &why))
        throw EExGridError("Cannot Create file " + FileName + ReasonSuffix(why));
}

void TExStringGrid::LoadFromFixed(const std::string& FileName, TIntList& Positions, bool DoTrim, int MaxRows)
{
    // Positions are 1-based character positions and are checked before the file is read.
    for (int i = 0; i < Positions.Count(); ++i)
        if (Positions.Items(i) < 1) throw EExGridError("Invalid column position " + IntToStr(Positions.Items(i)));
    GuardedLoad(FileName, [&] {
        std::string bytes;
        try {
            bytes = ReadGridFile(FileName);
        } catch (const EStreamError&) {
            throw EExGridError("File " + FileName + " not found");
        }
        // n positions bound n-1 fields. Field i runs from position i to one before position i+1,
        // so positions 1, 5, 9 read characters 1–4 and 5–8 of each line and ignore the rest.
        const int n = Positions.Count();
        if (n - 1 > GridFileMaxCols) throw EExGridError("More than " + IntToStr(GridFileMaxCols) + " column positions");
        // The cells are gathered aside and go into the grid once all are
        // read.
        TGridLoad load(*this, "Fixed-width file", FileName);
        load.SetColCount(FixedCols() + std::max(0, n - 1));
        std::vector<int> pos;
        for (int i = 0; i < n; ++i) pos.push_back(Positions.Items(i));
        // Sorting lets the positions be given in any order. The sorted order is written back to
        // Positions after loading.
        std::sort(pos.begin(), pos.end());

        const std::vector<std::string> lines = SplitLines(DecodeGridText(bytes));
        int row = SaveStartRow();
        int counter = 1;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // The gathered row count grows to take the current row before its cells are set.
            if (row >= load.RowCount()) load.SetRowCount(row + 1);
            for (int i = 1; i < n; ++i) {
                const int from = pos[static_cast<std::size_t>(i - 1)] - 1;
                // The field length is pos[i]-pos[i-1]. A line shorter than the field gives a
                // shorter or empty field.
                std::string field = CharSub(lines[k], from, pos[static_cast<std::size_t>(i)] - from - 1);
                if (DoTrim) field = Trim(field);
                load.SetLoadText(SaveStartCol() + i - 1, row, field);
            }
            ++counter;
            // counter passes MaxRows after MaxRows lines, so at most MaxRows lines are read; -1
            // reads them all.
            if (MaxRows != -1 && counter > MaxRows) break;
            if (row + 1 >= load.RowCount() - 1 && k + 1 < lines.size()) {
                // Reaching GridFileMaxRows aborts the load with an error instead of growing
                // further.
                if (row + 2 > GridFileMaxRows) throw EExGridError("More than " + IntToStr(GridFileMaxRows) + " rows");
                load.SetRowCount(row + 2);
            }
            ++row;
        }
        // The grid receives the gathered cells only here, once the whole file has been parsed
        // without error.
        load.Commit();
        for (int i = 0; i < n; ++i) Positions.SetInteger(i, pos[static_cast<std::size_t>(i)]);
        GridCellsLoaded(*this);
    });
}

// --- the aligned listing --------------------------------------------------------------------------

namespace {

void WriteASCII(TExStringGrid& G, const std::string& FileName, bool Append, bool Unicode)
{
    std::vector<std::string> out;
    // When appending, the existing file's lines are read and written back, followed by the new
    // ones. Without a file this behaves like a fresh save.
    if (Append && FileExists(FileName)) out = SplitLines(DecodeGridText(ReadGridFile(FileName)));

    const int firstCol = G.SaveStartCol();
    const int firstRow = G.SaveStartRow();
    const int lastCol = G.ColCount() - 1 + SaveHiddenColCount(G);
    std::vector<int> realCol, width;
    for (int c = firstCol; c <= lastCol; ++c) {
        realCol.push_back(SavedTextCol(G, c));
        // Each column is as wide as its longest line, measured on the column whose text is saved.
        width.push_back(G.LongestLineLength(realCol.back()));
    }
    G.ExportNotification(0, firstRow);
    for (int row = firstRow; row < G.RowCount(); ++row) {
        G.ExportNotification(5, row);
        std::string line;
        std::vector<std::string> more;
        // Alignment comes from the cell's own column and row. Right alignment pads on the left up
        // to w. Centring adds a blank on each side until w is reached, so "ab" in width 5 becomes
        // "  ab  ". Left alignment leaves the text as it is.
        const auto align = [&G, row](std::string s, int r, int w) {
            const TAlignment a = G.GetCellAlignment(r, row).first;
            if (a == TAlignment::taRightJustify) {
                const int n = CharCount(s);
                if (n < w) s.insert(0, static_cast<std::size_t>(w - n), ' ');
            } else if (a == TAlignment::taCenter) {
                while (CharCount(s) < w) s = " " + s + " ";
            }
            return s;
        };
        for (std::size_t k = 0; k < realCol.size(); ++k) {
            const int r = realCol[k], w = width[k];
            const std::string text = G.GetSaveCell(r, row);
            std::string first = FirstLine(text);
            // Only a cell containing CR LF is split here. Any other cell writes just its text up
            // to the first CR.
            if (G.Multilinecells && text.find("\r\n") != std::string::npos) {
                const std::vector<std::string> parts = CellLines(text);
                first = parts[0];
                // The further lines of the cell start at the character column where this cell
                // starts in the first line.
                const int startPos = CharCount(line);
                for (std::size_t p = 1; p < parts.size(); ++p) {
                    // more[p-1] holds the output line p below the first. These lines are created
                    // as the tallest cell so far needs them and are shared by all columns of the
                    // row.
                    if (more.size() < p) more.emplace_back();
                    std::string& cont = more[p - 1];
                    PadTo(cont, startPos);
                    cont += align(parts[p], r, w);
                    // Dropping trailing blanks makes a continuation line end at its last text; a
                    // later column pads it out again with PadTo.
                    DropTrailingBlanks(cont);
                }
            }
            std::string piece = align(first, r, w);
            // One extra blank separates each column from the next.
            PadTo(piece, w + 1);
            line += piece;
        }
        out.push_back(std::move(line));
        // The row's continuation lines follow its first line.
        for (std::string& m : more) out.push_back(std::move(m));
    }
    G.ExportNotification(2, -1);
    // Unicode writes UTF-16LE; otherwise the text is written as ANSI.
    WriteGridFile(FileName, EncodeGridText(JoinLines(out), Unicode ? TGridTextEncoding::Utf16LE : TGridTextEncoding::Ansi,
                                           Unicode));
}

} // namespace

void TExStringGrid::SaveToASCII(const std::string& FileName, bool Unicode) { WriteASCII(*this, FileName, false, Unicode); }

void TExStringGrid::AppendToASCII(const std::string& FileName, bool Unicode)
{
    WriteASCII(*this, FileName, true, Unicode);
}

// TExStringGrid: the grid's own clipboard: copying and cutting cells as
// text, rich text and the binary cell stream, pasting them back (or text of
// other programs), and the smart fill of a larger selection.

#include "widgets/ExStringGrid.h"
#include "widgets/GridParsers.h"
#include "widgets/GridSettings.h"
#include "widgets/GridUndo.h"
#include "widgets/GridUtil.h"
#include "widgets/grid_io/CellStreamHeader.h"
#include "widgets/grid_io/ComponentRecords.h"
#include "widgets/grid_io/GridFiles.h"
#include "widgets/grid_model/Model.h"
#include "widgets/grid_render/Parts.h"

#include "platform/Clipbrd.h"
#include "platform/services/DateUtils.h"
#include "platform/services/FormatStr.h"
#include "platform/services/Streams.h"
#include "platform/services/TextFile.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Clipboard format names: the grid's binary cell stream goes under the first, rich text under the
// second. Both are written by CopyRectToClipboard and looked for by PasteClipboardAt.
const char* const CellsFormat = "TExStringGrid Cells";
const char* const RTFFormat = "Rich Text Format";

// --- the text form ---------------------------------------------------------------------------------

// A field in double quotes: inner quotes doubled, CR LF as LF.
std::string Quoted(const std::string& t)
{
    std::string q = "\"";
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '"') q += '"';
        // A CR directly before an LF is dropped, so "a\r\nb" is written as "a\nb" between the
        // quotes. ParseClipboardText turns a lone LF back into CR LF.
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
        q += t[i];
    }
    return q + '"';
}

// One field as it goes to the clipboard: quoted when it holds TAB, CR, LF
// or a double quote (the form spreadsheets write and read back).
std::string QuoteField(const std::string& t)
{
    return t.find_first_of("\t\r\n\"") == std::string::npos ? t : Quoted(t);
}

struct TClipLine {
    std::vector<std::string> Fields;
    bool EndedByBreak = false;
};

// The lines of a clipboard text: fields separated by TAB, lines ended by
// CR LF, CR or LF. A field opening with a double quote that is closed
// later is unquoted (doubled quotes give one, a line feed inside gives
// CR LF, and so does the character 11 of the spreadsheet form); an opening
// quote never closed is taken as a character. A break at the very end
// starts no further line.
std::vector<TClipLine> ParseClipboardText(std::string_view s)
{
    // Example: "a\tb\r\nc" gives the lines [a, b] (ended by a break) and [c] (not ended by one).
    // "a\t" gives [a, ""] with no break, and an empty text gives no lines.
    std::vector<TClipLine> lines;
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (n == 0) return lines;
    TClipLine line;
    for (;;) {
        std::string field;
        std::size_t close = std::string_view::npos;
        // A quote counts as the opening of a quoted field only when it is the field's first
        // character. The closing quote is the first one that is not doubled.
        if (i < n && s[i] == '"') {
            for (std::size_t k = i + 1; k < n; ++k) {
                if (s[k] != '"') continue;
                if (k + 1 < n && s[k + 1] == '"') {
                    ++k;
                    continue;
                }
                close = k;
                break;
            }
        }
        if (close != std::string_view::npos) {
            for (std::size_t k = i + 1; k < close; ++k) {
                const char ch = s[k];
                if (ch == '"') {
                    field += '"';
                    ++k; // the second of the pair
                } else if (ch == '\n' && (k == i + 1 || s[k - 1] != '\r')) {
                    field += "\r\n";
                } else if (ch == '\x0B') {
                    field += "\r\n";
                } else {
                    field += ch;
                }
            }
            i = close + 1;
        }
        while (i < n && s[i] != '\t' && s[i] != '\r' && s[i] != '\n') field += s[i++];
        line.Fields.push_back(std::move(field));
        if (i < n && s[i] == '\t') {
            ++i;
            continue;
        }
        if (i < n) {
            line.EndedByBreak = true;
            // CR LF counts as one break. A lone CR or a lone LF counts as one break too.
            if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
            ++i;
        }
        lines.push_back(std::move(line));
        line = TClipLine();
        // A break at the very end leaves i at n, so no empty line follows it. An empty field after
        // a final TAB is still pushed into the line.
        if (i >= n) break;
    }
    return lines;
}

// --- numbers of the smart fill ---------------------------------------------------------------------------

bool ReadInt64(const std::string& text, long long& v)
{
    const std::string t = Trim(text);
    const char* b = t.data();
    const char* e = b + t.size();
    // from_chars does not accept a leading plus, so it is skipped here. Example: " +42 " reads as
    // 42, while "42x" or "" fails because the whole text must be consumed.
    if (b != e && *b == '+') ++b;
    const auto r = std::from_chars(b, e, v);
    return b != e && r.ec == std::errc() && r.ptr == e;
}

bool ReadDecimal(const std::string& text, double& v)
{
    std::string t = Trim(text);
    // The locale decimal separator is turned into a dot before parsing. Infinities and NaN are
    // rejected, so the fill only steps finite values.
    for (char& c : t)
        if (c == FormatSettings().DecimalSeparator) c = '.';
    return TryDotTextToFloat(t, v) && std::isfinite(v);
}

bool LooksLikeDateTime(const std::string& t)
{
    // Two date separators or any time separator mark the text as a date or time.
    return HasTwoDateSeparators(t) || t.find(FormatSettings().TimeSeparator) != std::string::npos;
}

TDateTime ReadDateTime(const std::string& text)
{
    const std::string t = Trim(text);
    // Without a date separator the text is read as a time only. If the combined date-time parse
    // fails, it falls back to a date-only read.
    if (t.find(FormatSettings().DateSeparator) == std::string::npos) return StrToTime(t);
    TDateTime d = 0;
    if (!ParseDateTimeText(t, d)) return StrToDate(t);
    return d;
}

} // namespace

// --- copying -------------------------------------------------------------------------------------------

namespace {

// Whether a cell's text needs more than to be copied as it is: wide text,
// HTML tags or rich text to turn into plain text, or a TAB, line break or
// double quote to quote.
bool NeedsClipboardForm(const std::string& t)
{
    // The prefix "|\" marks wide text. '<' may open HTML tags and '{' rich text. Any of these, or
    // a character that needs quoting, sends the cell through the slow path below.
    if (t.size() >= 2 && t[0] == '|' && t[1] == '\\') return true;
    for (const char ch : t)
        if (ch == '<' || ch == '{' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '"') return true;
    return false;
}

// The clipboard text of a rectangle (display columns and rows).
std::string RectToClipboardText(TExStringGrid& G, const TRect& R, bool Disjunct)
{
    // The origin of the copied block is remembered. PasteClipboardAt passes it to MarkPastedRows
    // when the pasted stream came from this grid.
    G.Parts().FClipTopLeft = {R.Left, R.Top};
    TMouseActions& ma = G.MouseActions();
    // With disjunct row selection, only selected rows are copied, unless column selection is also
    // disjunct. With disjunct column selection, only selected columns are copied.
    const bool rowRule = Disjunct && ma.DisjunctRowSelect() && !ma.DisjunctColSelect();
    const bool colRule = Disjunct && ma.DisjunctColSelect();
    std::string out;
    // The size is estimated in double so that huge rectangles cannot overflow int. The estimate is
    // 8 bytes per cell, capped at 16 MiB; for example, 10 columns by 3 rows reserves 240 bytes.
    const double cells = std::max(0.0, double(R.Bottom) - R.Top + 1) * std::max(0.0, double(R.Right) - R.Left + 1);
    out.reserve(static_cast<std::size_t>(std::min(cells * 8, double(1 << 24))));
    G.ExportNotification(0, R.Top);
    for (int row = R.Top; row <= R.Bottom; ++row) {
        // With persistent row selection, the selection flags are kept per real row, so the display
        // row is mapped before the check.
        const int idx = ma.RowSelectPersistent ? G.Model().RealRow(row) : row;
        if (rowRule && !G.RowSelect(idx)) continue;
        G.ExportNotification(5, row);
        for (int c = R.Left; c <= R.Right; ++c) {
            if (colRule && !G.ColSelect(c)) continue;
            const int rc = G.MapRealCol(c);
            std::string t = G.GetSaveCell(rc, row);
            if (!NeedsClipboardForm(t)) {
                // No wide or rich text, no tags, nothing to quote.
                out += t;
                if (c != R.Right) out += '\t';
                continue;
            }
            // Wide text is decoded to UTF-8 before any further conversion.
            if (t.rfind("|\\", 0) == 0) t = WideToUtf8(DecodeWideText(t));
            // Tags are removed through StrippedCells unless copying them is allowed. Otherwise,
            // text containing "{\" is converted from rich text to plain text.
            if (!G.Navigation().CopyHTMLTagsToClipboard && t.find("</") != std::string::npos)
                t = G.StrippedCells(rc, row);
            else if (t.find("{\\") != std::string::npos)
                t = RichTextToPlain(t);
            // In the spreadsheet form, a multi-line cell has each CR LF replaced by character 11
            // and is always quoted. ParseClipboardText turns character 11 back into CR LF.
            if (G.ExcelClipboardFormat && TextLineCount(t, G.Multilinecells) > 1) {
                // The spreadsheet form: the line breaks as character 11.
                std::string v;
                for (std::size_t i = 0; i < t.size(); ++i) {
                    const bool pair = t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n';
                    v += pair ? '\x0B' : t[i];
                    if (pair) ++i;
                }
                t = Quoted(v);
            } else {
                t = QuoteField(t);
            }
            out += t;
            if (c != R.Right) out += '\t';
        }
        // A single-row block carries no line break. In a taller block, every row ends with CR LF,
        // including the last.
        if (R.Top < R.Bottom) out += "\r\n";
    }
    G.ExportNotification(2, -1);
    return out;
}

} // namespace

namespace {

// Text, with the rich text of the top-left cell and the binary cell stream
// of the rectangle as the settings ask, onto the clipboard in one go.
void CopyRectToClipboard(TExStringGrid& G, const TRect& R, bool Disjunct)
{
    const std::string text = RectToClipboardText(G, R, Disjunct);
    std::vector<TClipboardBlock> blocks;
    if (G.Navigation().AllowRTFClipboard) {
        // Only the top-left cell supplies rich text, and only if its text contains "{\".
        const std::string rtf = G.Cells(G.MapRealCol(R.Left), R.Top);
        if (rtf.find("{\\") != std::string::npos) blocks.push_back({RTFFormat, rtf});
    }
    if (G.Navigation().AllowFmtClipboard) {
        TMemoryStream m;
        // The whole rectangle, not just the selected disjunct rows or columns, is saved into the
        // binary stream.
        G.SaveRectToBinStream(R, m);
        const auto& b = m.Bytes();
        blocks.push_back({CellsFormat, std::string(b.begin(), b.end())});
    }
    // Plain text and the extra blocks are placed on the clipboard in a single call.
    SetClipboardContent(text, blocks);
}

// A hidden selection lies outside the cells: nothing to copy or paste.
bool SelectionInside(const TExStringGrid& G)
{
    const TGridRect s = G.Selection();
    // Rejects negative, inverted or out-of-range selections, which is how a hidden selection
    // appears.
    return s.Left >= 0 && s.Top >= 0 && s.Left <= s.Right && s.Top <= s.Bottom && s.Right < G.ColCount() &&
           s.Bottom < G.RowCount();
}

// The selection grown over the merged areas its corners lie in.
TGridRect ExtendSelectionOverMerged(TExStringGrid& G)
{
    TGridRect s = G.Selection();
    // A top-left corner inside a merged area moves to that area's base cell.
    if (G.IsMergedCell(s.Left, s.Top)) {
        const TPoint b = G.BaseCell(s.Left, s.Top);
        s.Left = std::min(s.Left, b.X);
        s.Top = std::min(s.Top, b.Y);
    }
    // A bottom-right corner inside a merged area moves out to base plus span, clamped to the last
    // column and row. Example: base (4,4) with span (2,1) at corner (5,5) gives a corner of (6,5).
    if (G.IsMergedCell(s.Right, s.Bottom)) {
        const TPoint b = G.BaseCell(s.Right, s.Bottom);
        const TPoint span = G.CellSpan(s.Right, s.Bottom);
        s.Right = std::min(G.ColCount() - 1, std::max(s.Right, b.X + span.X));
        s.Bottom = std::min(G.RowCount() - 1, std::max(s.Bottom, b.Y + span.Y));
    }
    // The grid's selection is only set when the rectangle actually grew.
    if (!(s == G.Selection())) G.SetSelection(s);
    return s;
}

TRect AsRect(const TGridRect& s) { return TRect{s.Left, s.Top, s.Right, s.Bottom}; }

TRect SavedArea(const TExStringGrid& G)
{
    return TRect{G.SaveStartCol(), G.SaveStartRow(), G.SaveEndCol(), G.SaveEndRow()};
}

bool MayClear(TExStringGrid& G, int RealCol, int Row)
{
    // Clearing is allowed either for every cell, by setting, or only for editable cells.
    return G.Navigation().AllowClipboardAlways || G.IsEditable(RealCol, Row);
}

} // namespace

std::string TExStringGrid::GetSelectionAsText()
{
    return SelectionInside(*this) ? RectToClipboardText(*this, AsRect(Selection()), false) : std::string();
}

void TExStringGrid::CopySelectionToClipboard()
{
    if (!SelectionInside(*this)) return;
    const TGridRect s = ExtendSelectionOverMerged(*this);
    TMouseActions& ma = MouseActions();
    const bool fmt = Navigation().AllowFmtClipboard;
    // Without the cell stream, a disjunct row selection copies the full width between the fixed
    // columns, over the saved rows. A disjunct column selection copies the saved area. All other
    // cases copy the extended selection.
    if (ma.DisjunctRowSelect() && !fmt)
        CopyRectToClipboard(*this, TRect{FixedCols(), SaveStartRow(), ColCount() - FixedRightCols - 1, SaveEndRow()},
                            true);
    else if (ma.DisjunctColSelect() && !fmt)
        CopyRectToClipboard(*this, SavedArea(*this), true);
    else
        CopyRectToClipboard(*this, AsRect(s), false);
    // The last operation is kept in the grid parts and is passed to MarkPastedRows on later
    // pastes.
    FParts->FClipOperation = coCopy;
}

void TExStringGrid::CopyToClipBoard()
{
    CopyRectToClipboard(*this, SavedArea(*this), false);
    FParts->FClipOperation = coCopy;
}

void TExStringGrid::CutToClipboard()
{
    const TRect r = SavedArea(*this);
    CopyRectToClipboard(*this, r, false);
    // Cells are cleared only where MayClear allows it. Every row of the area is marked modified,
    // whether or not any of its cells was cleared.
    for (int row = r.Top; row <= r.Bottom; ++row) {
        for (int c = r.Left; c <= r.Right; ++c) {
            const int rc = MapRealCol(c);
            if (MayClear(*this, rc, row)) SetCells(rc, row, "");
        }
        if (ShowModified().Enabled) SetRowModified(row, true);
    }
    FParts->FClipOperation = coCut;
}

void TExStringGrid::CutSelectionToClipboard()
{
    if (!SelectionInside(*this)) return;
    // The selection is captured before CopySelectionToClipboard can extend it over merged areas.
    // The changed region reported at the end is this original rectangle.
    const TGridRect before = Selection();
    CopySelectionToClipboard();
    TMouseActions& ma = MouseActions();
    const TGridRect s = Selection();
    // Disjunct row and column selections clear whole selected rows or columns. Only the
    // rectangular case registers undo, checks editability and frees cell properties.
    if (ma.DisjunctRowSelect()) {
        for (int row = FixedRows(); row < RowCount(); ++row) {
            if (!RowSelect(ma.RowSelectPersistent ? Model().RealRow(row) : row)) continue;
            ClearRows(row, 1);
            if (ShowModified().Enabled) SetRowModified(row, true);
        }
    } else if (ma.DisjunctColSelect()) {
        for (int c = FixedCols(); c < ColCount(); ++c)
            if (ColSelect(c)) ClearCols(c, 1);
    } else {
        TExGridUndoRedo* undo = UndoRedo();
        // All clears of the rectangle form one undo sequence, so a single undo restores them
        // together.
        if (undo) undo->StartSequence();
        for (int c = s.Left; c <= s.Right; ++c) {
            const int rc = MapRealCol(c);
            for (int row = s.Top; row <= s.Bottom; ++row) {
                if (!MayClear(*this, rc, row)) continue;
                if (undo) undo->RegisterChange(rc, row, Cells(rc, row), "");
                SetCells(rc, row, "");
            }
        }
        if (undo) undo->StopSequence();
        if (ShowModified().Enabled)
            for (int row = s.Top; row <= s.Bottom; ++row) SetRowModified(row, true);
        // With the cell stream in use, the properties of the cut cells are released along with
        // their text.
        if (Navigation().AllowFmtClipboard) FreeCellProperties(s.Left, s.Top, s.Right, s.Bottom);
    }
    FParts->FClipOperation = coCut;
    CellsChanged(AsRect(before));
    // The grid is repainted in full when columns are hidden.
    if (NumHiddenColumns() > 0) Invalidate();
}

// --- pasting --------------------------------------------------------------------------------------------

bool TExStringGrid::UsesCellClipboardFormat() { return Navigation().AllowFmtClipboard; }

void TExStringGrid::MarkPastedRows(const TRect& ARect, TPoint, TClipOperation)
{
    // Does nothing unless modified rows are shown. Rows are clamped to the grid, and the origin
    // and operation parameters are not used.
    if (!ShowModified().Enabled) return;
    for (int row = std::max(0, ARect.Top); row <= ARect.Bottom && row < RowCount(); ++row) SetRowModified(row, true);
}

void TExStringGrid::PasteCell(int ACol, int ARow, const std::string& Value)
{
    const int rc = MapRealCol(ACol);
    // The old text is registered with undo before the cell changes.
    if (UndoRedo()) UndoRedo()->RegisterChange(rc, ARow, Cells(rc, ARow), Value);
    // A checkbox cell is not given the text. Its state is set to checked exactly when the pasted
    // value equals CheckTrue.
    if (HasCheckBox(rc, ARow))
        ApplyCheckBoxState(rc, ARow, Value == CheckTrue);
    else
        SetCellEx(rc, ARow, Value);
    // When the display column maps to another real column, the display cell is repainted
    // explicitly.
    if (rc != ACol) RepaintCell(ACol, ARow);
}

namespace {

// The row a paste may grow the grid by: the last row shows the floating
// footer while one stands there.
int PasteRowLimit(TExStringGrid& G)
{
    // When a floating footer sits on the last row, growth is triggered one row earlier, so the
    // footer row stays last.
    return G.Parts().Input.FloatingFooterOnLastRow() ? G.RowCount() - 1 : G.RowCount();
}

void GrowRowsFor(TExStringGrid& G, int Row)
{
    // The grid grows by only one row, and only when the paste reaches exactly the limit row.
    // Example: with 10 rows and a footer, reaching row 9 grows the grid to 11 rows.
    if (Row == PasteRowLimit(G) && G.Navigation().AllowClipboardRowGrow && G.RowCount() < GridFileMaxRows)
        G.SetRowCount(G.RowCount() + 1);
}

} // namespace

int TExStringGrid::PasteTextAt(int ACol, int ARow, const std::string& Text, int& Lines, int& LastLineFields)
{
    Lines = 0;
    LastLineFields = 0;
    // Returns the number of fields reached, which includes a trailing empty field that is then
    // skipped. Lines receives the number of parsed lines and LastLineFields the field count of the
    // last line.
    if (ACol < 0 || ARow < 0) return 0;
    TNavigation& nav = Navigation();
    // Pasting needs grid editing, the always-allow setting, or range select-and-edit.
    if (!Options().Contains(goEditing) && !nav.AllowClipboardAlways && !MouseActions().RangeSelectAndEdit) return 0;
    TExGridUndoRedo* undo = UndoRedo();
    if (undo) undo->StartSequence();
    const std::vector<TClipLine> lines = ParseClipboardText(Text);
    int result = 0, row = ARow, maxCol = ACol, maxRow = ARow;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const TClipLine& line = lines[li];
        ++Lines;
        ImportNotification(FParts->FPasteAll ? 1 : 3, row);
        const bool empty = line.Fields.size() == 1 && line.Fields[0].empty();
        // In insert mode, every non-empty line gets a fresh row inserted at its target before its
        // fields are written.
        if (nav.ClipboardPasteAction == paInsert && !empty && RowCount() < GridFileMaxRows) InsertRows(row, 1);
        LastLineFields = static_cast<int>(line.Fields.size());
        int col = ACol;
        for (std::size_t fi = 0; fi < line.Fields.size(); ++fi) {
            ++result;
            std::string value = line.Fields[fi];
            const bool last = fi + 1 == line.Fields.size();
            // A trailing empty field left by a final TAB with no line break writes nothing.
            if (last && value.empty() && !line.EndedByBreak) break;
            // The grid gains at most one column per field, and only when the field lands exactly
            // one past the last column.
            if (col == ColCount() && nav.AllowClipboardColGrow && ColCount() < GridFileMaxCols) SetColCount(ColCount() + 1);
            if (col < ColCount() && row < RowCount() && (nav.AllowClipboardAlways || IsEditable(MapRealCol(col), row))) {
                bool allow = true;
                const bool wide = value.rfind("|\\", 0) == 0;
                WideString w;
                // Wide text is decoded so the handler can inspect or change it, then re-encoded
                // before pasting.
                if (wide) {
                    w = DecodeWideText(value);
                    if (OnClipboardBeforePasteWideCell) OnClipboardBeforePasteWideCell(this, col, row, w, allow);
                    value = EncodeWideText(w);
                } else if (OnClipboardBeforePasteCell) {
                    OnClipboardBeforePasteCell(this, col, row, value, allow);
                }
                // maxCol and maxRow only grow on cells actually written, so they bound the area
                // reported below.
                if (allow) {
                    PasteCell(col, row, value);
                    maxCol = std::max(maxCol, col);
                    maxRow = std::max(maxRow, row);
                }
                // The after-paste handlers are called even when the before-paste handler refused
                // the cell.
                if (wide && !last && OnClipboardAfterPasteWideCell)
                    OnClipboardAfterPasteWideCell(this, col, row, w);
                else if (OnClipboardAfterPasteCell)
                    OnClipboardAfterPasteCell(this, col, row, value);
            }
            ++col;
        }
        if (li + 1 < lines.size()) {
            ++row;
            GrowRowsFor(*this, row);
        }
    }
    if (undo) undo->StopSequence();
    MarkPastedRows(TRect{ACol, ARow, maxCol, maxRow}, FParts->FClipTopLeft, FParts->FClipOperation);
    // The reported area uses real columns, with display columns clamped to the last column first.
    CellsChanged(TRect{MapRealCol(std::min(ACol, ColCount() - 1)), ARow, MapRealCol(std::min(maxCol, ColCount() - 1)),
                       maxRow});
    return result;
}

void TExStringGrid::TextBlockSize(const std::string& Text, int& Columns, int& LastRowOffset) const
{
    // Columns becomes the widest line. LastRowOffset becomes the number of non-empty lines minus
    // one, never below 0. Example: "a\tb\r\nc\r\n" gives 2 columns and an offset of 1.
    Columns = 0;
    int nonEmpty = 0;
    for (const TClipLine& line : ParseClipboardText(Text)) {
        Columns = std::max(Columns, static_cast<int>(line.Fields.size()));
        if (!(line.Fields.size() == 1 && line.Fields[0].empty())) ++nonEmpty;
    }
    LastRowOffset = std::max(0, nonEmpty - 1);
}

void TExStringGrid::SetSelectionAsText(const std::string& Value)
{
    if (!SelectionInside(*this)) return;
    const TGridRect s = Selection();
    const std::vector<TClipLine> lines = ParseClipboardText(Value);
    int row = s.Top, maxCol = s.Left, maxRow = s.Top;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const TClipLine& line = lines[li];
        int col = s.Left;
        for (std::size_t fi = 0; fi < line.Fields.size(); ++fi) {
            const std::string& value = line.Fields[fi];
            if (fi + 1 == line.Fields.size() && value.empty() && !line.EndedByBreak) break;
            // Unlike PasteTextAt, this path ignores the grow settings, editability, undo and paste
            // events. It grows columns and rows up to the file limits.
            if (col == ColCount() && ColCount() < GridFileMaxCols) SetColCount(ColCount() + 1);
            if (col < ColCount() && row < RowCount()) {
                SetCellEx(MapRealCol(col), row, value);
                maxCol = std::max(maxCol, col);
                maxRow = std::max(maxRow, row);
            }
            ++col;
        }
        if (li + 1 < lines.size()) {
            ++row;
            if (row == PasteRowLimit(*this) && RowCount() < GridFileMaxRows) SetRowCount(RowCount() + 1);
        }
    }
    CellsChanged(TRect{MapRealCol(s.Left), s.Top, MapRealCol(std::min(maxCol, ColCount() - 1)), maxRow});
}

int TExStringGrid::PasteClipboardAt(int ACol, int ARow, int& Rows, int& Cols)
{
    Rows = 0;
    Cols = 0;
    TNavigation& nav = Navigation();
    // Formats are tried in order: the grid's own cell stream, then rich text, then plain text.
    // Only the first one present is pasted.
    if (UsesCellClipboardFormat() && ClipboardHasFormat(CellsFormat)) {
        BeforePaste();
        const std::string bytes = ClipboardFormatData(CellsFormat);
        TMemoryStream m(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        TCellStreamHeader h;
        {
            TRecordReader R(m);
            h = ReadCellStreamHeader(R);
        }
        // A stream from another program is trusted no more than a file.
        if (h.ColCount < 0 || h.RowCount < 0 || h.ColCount > GridFileMaxCols || h.RowCount > GridFileMaxRows)
            throw EReadError("Invalid property value");
        const int hc = static_cast<int>(h.ColCount), hr = static_cast<int>(h.RowCount);
        // Rows and Cols report the grid size after growth, and are set only when some growth or
        // insert setting is on. Otherwise they stay 0.
        if (nav.AllowClipboardRowGrow || nav.AllowClipboardColGrow || nav.ClipboardPasteAction == paInsert) {
            // Example: with ACol 3, a block 4 columns wide and 6 columns in the grid, 3 + 4 >= 6,
            // so the grid gets 7 columns.
            if (nav.AllowClipboardColGrow && ACol + hc >= ColCount() && ACol + hc <= GridFileMaxCols)
                SetColCount(ACol + hc);
            if (nav.AllowClipboardRowGrow && ARow + hr >= RowCount() && ARow + hr <= GridFileMaxRows)
                SetRowCount(ARow + hr);
            Cols = ColCount();
            Rows = RowCount();
            // Insert mode makes room for the whole block by inserting that many rows at the
            // target, as long as the row limit allows it.
            if (nav.ClipboardPasteAction == paInsert && RowCount() + hr <= GridFileMaxRows) InsertRows(ARow, hr);
        }
        m.SetPosition(0);
        LoadAtPointFromBinStream(TPoint{ACol, ARow}, m);
        // The stream counts as this grid's own only when its ID matches a nonzero ID of this grid.
        // Only then is the remembered copy origin passed on.
        const bool own = FParts->FStreamID != 0 && h.ID == FParts->FStreamID;
        MarkPastedRows(TRect{ACol, ARow, ACol + hc - 1, ARow + hr - 1}, own ? FParts->FClipTopLeft : TPoint{-1, -1},
                       FParts->FClipOperation);
        AfterPaste();
        // Returns the number of cells in the block, which drives the smart fill in
        // PasteSelectionFromClipboard.
        return hc * hr;
    }
    if (nav.AllowRTFClipboard && ClipboardHasFormat(RTFFormat)) {
        // 8-bit RTF as other programs put it, or a block of 16-bit
        // characters; either ends at its first 0.
        const std::string b = ClipboardFormatData(RTFFormat);
        std::string text;
        // A zero second byte is taken as 16-bit little-endian text. Characters are read two bytes
        // at a time up to the first zero character.
        if (b.size() >= 2 && b[1] == '\0') {
            WideString w;
            for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
                const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(b[i]) |
                                                         (static_cast<unsigned char>(b[i + 1]) << 8));
                if (u == 0) break;
                w += u;
            }
            text = WideToUtf8(w);
        } else {
            text = b.substr(0, b.find('\0'));
            // 8-bit text that is not valid UTF-8 is decoded as Windows-1252.
            if (!IsValidUtf8(text)) text = DecodeWindows1252(text);
        }
        // Rich text goes only into the single target cell, and only if it is inside the grid and
        // editable.
        if (ACol >= 0 && ARow >= 0 && ACol < ColCount() && ARow < RowCount() && IsEditable(MapRealCol(ACol), ARow))
            PasteCell(ACol, ARow, text);
        Rows = 1;
        Cols = 1;
        // Returning 0 keeps the smart fill from running after a rich-text paste.
        return 0;
    }
    // For text, Rows receives the line count and Cols the field count of the last line.
    if (ClipboardHasText()) return PasteTextAt(ACol, ARow, ClipboardText(), Rows, Cols);
    return 0;
}

void TExStringGrid::PasteFromClipboard()
{
    ImportNotification(0, -1);
    // FPasteAll selects the notification code sent for each pasted line in PasteTextAt.
    FParts->FPasteAll = true;
    int rows = 0, cols = 0;
    PasteClipboardAt(SaveStartCol(), SaveStartRow(), rows, cols);
    ImportNotification(2, -1);
    GridCellsLoaded(*this);
}

// --- the smart fill -------------------------------------------------------------------------------------

namespace {

class TSmartFill {
public:
    TSmartFill(TExStringGrid& Grid, const TGridRect& Sel) : G(Grid), S(Sel) {}

    // The cells of the selection, column by column and top to bottom.
    template <class F>
    void ForEachCell(F&& f)
    {
        // Runs column by column, top to bottom within each column. The walk stops as soon as f
        // returns false.
        for (int c = S.Left; c <= S.Right; ++c)
            for (int r = S.Top; r <= S.Bottom; ++r)
                if (!f(c, r)) return;
    }

    bool Editable(int c, int r) { return G.Navigation().AllowClipboardAlways || G.IsEditable(G.MapRealCol(c), r); }

    // Writes a text with the paste events (none for the top-left cell).
    void Put(int c, int r, std::string v)
    {
        // The top-left cell already holds the pasted value, so the events are not raised for it
        // again.
        const bool corner = c == S.Left && r == S.Top;
        bool allow = true;
        if (!corner && G.OnClipboardBeforePasteCell) G.OnClipboardBeforePasteCell(&G, c, r, v, allow);
        if (!allow) return;
        G.PasteCell(c, r, v);
        if (G.ShowModified().Enabled) G.SetRowModified(r, true);
        if (!corner && G.OnClipboardAfterPasteCell) G.OnClipboardAfterPasteCell(&G, c, r, v);
    }

    // One text into every cell.
    void Repeat()
    {
        const int rc = G.MapRealCol(S.Left);
        std::string v = G.Cells(rc, S.Top);
        bool state = false;
        // A checkbox cell is repeated as the grid's check-true or check-false text for its current
        // state.
        if (G.HasCheckBox(rc, S.Top) && G.GetCheckBoxState(rc, S.Top, state))
            v = state ? G.GetCheckTrue(rc, S.Top) : G.GetCheckFalse(rc, S.Top);
        ForEachCell([&](int c, int r) {
            if (Editable(c, r)) Put(c, r, v);
            return true;
        });
    }

    // A series from the first two cells, or the pasted block of Period
    // cells repeated.
    void Series(int Period)
    {
        const bool oneCol = S.Left == S.Right;
        const std::string first = G.Cells(G.MapRealCol(S.Left), S.Top);
        // In a single column the second value is the cell below the first. Otherwise it is the
        // cell to the right.
        const std::string second =
            oneCol ? G.Cells(G.MapRealCol(S.Left), S.Top + 1) : G.Cells(G.MapRealCol(S.Left + 1), S.Top);
        long long i1 = 0, i2 = 0;
        double f1 = 0, f2 = 0;
        const char dec = FormatSettings().DecimalSeparator;
        try {
            // Dates and times are tried first, then decimals, then integers. Anything else falls
            // through to repeating the pasted block.
            if (LooksLikeDateTime(first) && LooksLikeDateTime(second)) {
                DateSeries(first, second);
                return;
            }
            if (first.find(dec) != std::string::npos || second.find(dec) != std::string::npos) {
                if (!ReadDecimal(first, f1) || !ReadDecimal(second, f2)) return;
                double v = f1;
                const std::string fmt = G.FloatFormat;
                // Example: 1.5 and 2.0 fill the cells as 1.5, 2.0, 2.5, 3.0, each formatted with
                // FloatFormat.
                ForEachCell([&](int c, int r) {
                    if (Editable(c, r)) G.PasteCell(c, r, Format(fmt, {v}));
                    v += f2 - f1;
                    return true;
                });
                return;
            }
        } catch (const EConvertError&) {
            // The catch covers both the date and the decimal branch.
            return; // a text that is no date or number ends the fill
        }
        if (ReadInt64(first, i1) && ReadInt64(second, i2)) {
            // 64 bits; the series stops where the next value would not fit.
            long long step = 0;
            // Example: 1 and 3 give a step of 2, so the cells become 1, 3, 5, 7. If the step
            // itself overflows, nothing is filled.
            if (__builtin_sub_overflow(i2, i1, &step)) return;
            long long v = i1;
            bool fits = true;
            ForEachCell([&](int c, int r) {
                if (!fits) return false;
                if (Editable(c, r)) G.PasteCell(c, r, std::to_string(v));
                fits = !__builtin_add_overflow(v, step, &v);
                return true;
            });
            return;
        }
        // Text: the block repeats.
        if (oneCol) {
            // Each cell copies the cell Period places before it, which may itself have been
            // written earlier. Example: a period of 2 with A, B over five rows gives A, B, A, B,
            // A.
            for (int r = S.Top + Period; r <= S.Bottom; ++r)
                if (Editable(S.Left, r)) Put(S.Left, r, G.Cells(G.MapRealCol(S.Left), r - Period));
        } else {
            for (int c = S.Left + Period; c <= S.Right; ++c)
                if (Editable(c, S.Top)) Put(c, S.Top, G.Cells(G.MapRealCol(c - Period), S.Top));
        }
    }

private:
    void DateSeries(const std::string& first, const std::string& second)
    {
        const TDateTime d1 = ReadDateTime(first), d2 = ReadDateTime(second);
        int y1, m1, dd1, y2, m2, dd2;
        DecodeDate(d1, y1, m1, dd1);
        DecodeDate(d2, y2, m2, dd2);
        // A first value with no date separator is written back as a time, and any other value as a
        // date.
        const bool timeOnly = first.find(FormatSettings().DateSeparator) == std::string::npos;
        TDateTime v = d1;
        ForEachCell([&](int c, int r) {
            if (Editable(c, r)) G.PasteCell(c, r, timeOnly ? TimeToStr(v) : DateToStr(v));
            // The step is passed both as year, month and day differences and as the raw difference
            // between the two values.
            v = IncDateStep(static_cast<std::int16_t>(y2 - y1), static_cast<std::int16_t>(m2 - m1),
                            static_cast<std::int16_t>(dd2 - dd1), d2 - d1, v);
            return true;
        });
    }

    TExStringGrid& G;
    TGridRect S;
};

} // namespace

void TExStringGrid::PasteSelectionFromClipboard()
{
    if (!SelectionInside(*this)) return;
    ImportNotification(0, -1);
    FParts->FPasteAll = false;
    const TGridRect s = ExtendSelectionOverMerged(*this);
    // With row selection on, pasting starts at the first non-fixed column.
    const int left = Options().Contains(goRowSelect) ? FixedCols() : s.Left;
    int rows = 0, cols = 0;
    const int n = PasteClipboardAt(left, s.Top, rows, cols);
    const int width = s.Right - s.Left + 1, height = s.Bottom - s.Top + 1;
    // The fill runs only when fewer cells were pasted than the selection holds, and only when at
    // least one was pasted.
    if (Navigation().AllowSmartClipboard && n > 0 && n < width * height) {
        TSmartFill fill(*this, s);
        // One cell is repeated everywhere. A single row or column is continued as a series with
        // period n.
        if (n == 1) {
            BeforePaste();
            fill.Repeat();
            AfterPaste();
        } else if (width == 1 || height == 1) {
            BeforePaste();
            fill.Series(n);
            AfterPaste();
        } else if (rows == 1) {
            for (int r = s.Top + 1; r <= s.Bottom; ++r) PasteClipboardAt(s.Left, r, rows, cols);
        } else if (cols == 1) {
            for (int c = s.Left + 1; c <= s.Right; ++c) PasteClipboardAt(c, s.Top, rows, cols);
        }
        // The selection is set back to the extended rectangle after the fill.
        SetSelection(s);
    }
    ImportNotification(2, -1);
    CellsChanged(AsRect(s));
    GridCellsLoaded(*this);
}

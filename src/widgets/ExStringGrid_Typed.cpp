// TExStringGrid: typed cell access, headers, text marking, fills and column
// order.

#include "widgets/ExStringGrid.h"
#include "widgets/HeldCells.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"
#include "widgets/ExStringGrid_DragDrop.h"

#include "widgets/GridParsers.h"
#include "widgets/GridUtil.h"

#include "platform/services/DateUtils.h"

#include <algorithm>
#include <random>

// --- mini-HTML helpers used by the typed views and the marking ---------------------------

namespace {

// Name of the tag that starts at s[i] ('<'), lower case, without "/".
std::string TagName(std::string_view s, size_t i, size_t end)
{
    // Skipping the '<' and one optional '/' lets an opening and a closing tag give the same name;
    // the name ends at '>', a space or '/', so "<BR/>" gives "br" and "</Hi>" gives "hi".
    size_t p = i + 1;
    if (p < end && s[p] == '/') ++p;
    size_t q = p;
    while (q < end && s[q] != '>' && s[q] != ' ' && s[q] != '/') ++q;
    return LowerCase(s.substr(p, q - p));
}

// Plain text of a mini-HTML text: <BR> and <HR> become line breaks, every
// other tag goes. A "<" without its closing ">" is text.
std::string HTMLToPlainText(std::string_view s)
{
    std::string r;
    // On a '<' the whole tag is consumed by setting i to its '>', and the loop's increment resumes
    // right after it; for example "a<br>b" becomes "a\r\nb" and "a<b>c" becomes "ac".
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            const size_t end = s.find('>', i);
            if (end == std::string_view::npos) {
                r.append(s.substr(i));
                break;
            }
            const std::string name = TagName(s, i, end);
            if (name == "br" || name == "hr") r += "\r\n";
            i = end;
            continue;
        }
        r += s[i];
    }
    return r;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to)
{
    // Each match found from position p is replaced in place, so later matches are searched in the
    // already changed string.
    size_t p = 0;
    while ((p = s.find(from, p)) != std::string::npos) {
        s.replace(p, from.size(), to);
        // Moving past the inserted text keeps a replacement that contains the searched text from
        // being matched again; for example replacing "a" by "aa" in "aa" gives "aaaa" and stops.
        p += to.size();
    }
    return s;
}

// '&' is escaped along with the markup characters, so text that already reads "&lt;" survives an
// encode and decode round trip unchanged.
std::string EncodeHTMLEntities(std::string_view s)
{
    std::string r;
    for (char c : s) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '"': r += "&quot;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        default: r += c;
        }
    }
    return r;
}

std::string DecodeHTMLEntities(std::string_view s)
{
    std::string r = ReplaceAll(std::string(s), "&lt;", "<");
    r = ReplaceAll(r, "&gt;", ">");
    r = ReplaceAll(r, "&quot;", "\"");
    // "&amp;" is decoded last; decoding it first would turn an escaped "&amp;lt;" into "&lt;" and
    // then, wrongly, into "<".
    return ReplaceAll(r, "&amp;", "&");
}

// Every occurrence of Search in the visible part of Text (outside tags)
// wrapped in <Tag> and </Tag>.
std::string HTMLMarkText(std::string_view Text, std::string_view Search, const std::string& Tag, bool DoCase)
{
    // An empty search would match at every position, so the text comes back unchanged.
    if (Search.empty()) return std::string(Text);
    const std::string open = "<" + Tag + ">", close = "</" + Tag + ">";
    // Matching runs on hay and needle, while the output copies from Text, so a case-insensitive
    // match keeps the cell's own letters.
    const std::string hay = DoCase ? std::string(Text) : LowerCase(Text);
    const std::string needle = DoCase ? std::string(Search) : LowerCase(Search);
    std::string r;
    size_t i = 0;
    while (i < Text.size()) {
        // A tag, or an unclosed '<' with everything after it, is copied through as it stands and
        // never searched.
        if (Text[i] == '<') {
            const size_t end = Text.find('>', i);
            const size_t stop = end == std::string_view::npos ? Text.size() : end + 1;
            r.append(Text.substr(i, stop - i));
            i = stop;
            continue;
        }
        // A match must lie within the visible run that starts here.
        const size_t runEnd = std::min(Text.find('<', i), Text.size());
        // The run check stops a match from spanning a tag: "ab" does not match in "a<b>b". After a
        // match i jumps past it, so matches never overlap; with search "aa" and tag "hi", "aaa"
        // gives "<hi>aa</hi>a".
        if (hay.compare(i, needle.size(), needle) == 0 && i + needle.size() <= runEnd) {
            r += open;
            r.append(Text.substr(i, needle.size()));
            r += close;
            i += needle.size();
        } else {
            r += Text[i++];
        }
    }
    return r;
}

// Text without the opening and closing tags named Tag (any case); "&lt;"
// and "&gt;" back to "<" and ">".
std::string HTMLUnmarkText(std::string_view Text, const std::string& Tag)
{
    // The whole text between '<' and '>' must equal the tag name, ignoring case. Only the bare
    // "<hi>" and "</hi>" forms are removed, and a tag with a space or attributes stays.
    const std::string tag = LowerCase(Tag);
    std::string r;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '<') {
            const size_t end = Text.find('>', i);
            if (end != std::string_view::npos) {
                const std::string_view inner = Text.substr(i + 1, end - i - 1);
                const std::string low = LowerCase(inner);
                if (low == tag || low == "/" + tag) {
                    i = end;
                    continue;
                }
            }
        }
        r += Text[i];
    }
    // Only "&lt;" and "&gt;" are decoded here; "&amp;" and "&quot;" stay as they are.
    r = ReplaceAll(r, "&lt;", "<");
    return ReplaceAll(r, "&gt;", ">");
}

// Each highlight method wraps matches in kHilightTag and each mark method in kErrorTag, so the two
// kinds of marking can be removed independently.
const std::string kHilightTag = "hi";
const std::string kErrorTag = "e";

} // namespace

// The typed getters read through this, so a highlighted "<hi>12</hi>" still reads as 12.
std::string TExStringGrid::StrippedCells(int ACol, int ARow) const { return HTMLToPlainText(Cells(ACol, ARow)); }

// --- typed access -----------------------------------------------------------------------------

namespace {

// Surrounding blanks are trimmed. An empty text or a lone "-" reads as 0, and any other text that
// does not parse as an integer raises EExGridError.
int IntOfText(const std::string& text)
{
    const std::string s = Trim(text);
    if (s.empty() || s == "-") return 0;
    int v = 0;
    if (!TryStrToInt(s, v)) throw EExGridError("Cell does not contain integer value");
    return v;
}

double FloatOfText(const std::string& text)
{
    const std::string t = Trim(text);
    if (t.empty() || t == "-") return 0;
    // A text with no number in it is an error, not a zero.
    double v = 0;
    // The trimmed text goes through NormalizeNumberText before parsing, and a failed parse raises
    // EExGridError.
    if (!TryDotTextToFloat(NormalizeNumberText(t), v)) throw EExGridError("Cell does not contain a float value");
    return v;
}

} // namespace

// Ints strips markup first, while AllInts parses the raw AllCells text, so a marked cell can fail
// there.
int TExStringGrid::Ints(int ACol, int ARow) const { return IntOfText(StrippedCells(ACol, ARow)); }

void TExStringGrid::SetInts(int ACol, int ARow, int Value)
{
    SetCells(ACol, ARow, IntToStr(Value));
    // While columns are hidden, the cell is repainted at the display column that Model().DisplCol
    // maps ACol to.
    if (NumHiddenColumns() > 0) RepaintCell(Model().DisplCol(ACol), ARow);
}

int TExStringGrid::AllInts(int ACol, int ARow) const { return IntOfText(AllCells(ACol, ARow)); }

void TExStringGrid::SetAllInts(int ACol, int ARow, int Value) { SetAllCells(ACol, ARow, IntToStr(Value)); }

double TExStringGrid::Floats(int ACol, int ARow) const { return FloatOfText(StrippedCells(ACol, ARow)); }

void TExStringGrid::SetFloats(int ACol, int ARow, double Value)
{
    // The value is written with the column's own float format, whereas SetAllFloats uses the
    // grid-wide FloatFormat.
    SetCells(ACol, ARow, Format(const_cast<TExStringGrid*>(this)->GetColumnFloatFormat(ACol), {Value}));
}

double TExStringGrid::AllFloats(int ACol, int ARow) const { return FloatOfText(AllCells(ACol, ARow)); }

void TExStringGrid::SetAllFloats(int ACol, int ARow, double Value)
{
    SetAllCells(ACol, ARow, Format(FloatFormat, {Value}));
}

double TExStringGrid::Dates(int ACol, int ARow) const { return StrToDate(Cells(ACol, ARow)); }

void TExStringGrid::SetDates(int ACol, int ARow, double Value)
{
    // A date of zero or less is written as an empty cell unless ShowNullDates is set.
    SetCells(ACol, ARow, Value > 0 || ShowNullDates ? DateToStr(Value) : std::string());
}

double TExStringGrid::Times(int ACol, int ARow) const { return StrToTime(Cells(ACol, ARow)); }

void TExStringGrid::SetTimes(int ACol, int ARow, double Value) { SetCells(ACol, ARow, TimeToStr(Value)); }

WideString TExStringGrid::WideCells(int ACol, int ARow) const { return DecodeWideText(Cells(ACol, ARow)); }

void TExStringGrid::SetWideCells(int ACol, int ARow, const WideString& Value)
{
    SetCells(ACol, ARow, EncodeWideText(Value));
}

// A cell counts as wide only when its stored text starts with the characters "|\".
bool TExStringGrid::IsWideCell(int ACol, int ARow) const { return Cells(ACol, ARow).starts_with("|\\"); }

// Rows are scanned top to bottom and columns left to right, and the first exact match of the raw
// GetGridCell text is returned through ACol and ARow; both are left untouched when nothing
// matches.
bool TExStringGrid::IsCell(const std::string& SubStr, int& ACol, int& ARow) const
{
    // A text is held only by a cell holding something; the empty text is
    // looked up in every cell.
    for (int r = 0; r < RowCount(); ++r)
        for (const int c : ColumnsToVisit(*this, r, 0, ColCount() - 1, false, !SubStr.empty()))
            if (GetGridCell(c, r) == SubStr) {
                ACol = c;
                ARow = r;
                return true;
            }
    return false;
}


// --- headers ----------------------------------------------------------------------------------

void TExStringGrid::SetColumnHeaders(const TStringList& Value)
{
    // When there is a fixed row, row 0 is blanked before the new headers are written, so columns
    // beyond the list lose their old header. For example, 3 headers on 5 columns leave columns 3
    // and 4 empty.
    FParts->FColumnHeaders = Value;
    if (FixedRows() > 0) ClearColumnHeaders();
    ColumnHeadersChanged();
    ShowColumnHeaders();
}

void TExStringGrid::ClearColumnHeaders()
{
    // Row 0 is written whether or not it is a fixed row.
    for (int c = 0; c < ColCount(); ++c) SetCells(c, 0, std::string());
}

void TExStringGrid::ShowColumnHeaders()
{
    if (FixedRows() == 0) return;
    const int n = std::min(FParts->FColumnHeaders.Count(), AllColCount());
    // Only min(header count, AllColCount) cells are written, and UnescapeNewlines turns escaped
    // newlines in a header into real line breaks.
    for (int i = 0; i < n; ++i) SetCells(i, 0, UnescapeNewlines(FParts->FColumnHeaders[i]));
}

void TExStringGrid::SetRowHeaders(const TStringList& Value)
{
    FParts->FRowHeaders = Value;
    // Unlike the column headers, row headers are cleared before being shown only while designing.
    if (Designing() && FixedCols() > 0) ClearRowHeaders();
    ShowRowHeaders();
}

void TExStringGrid::ClearRowHeaders()
{
    for (int r = 0; r < RowCount(); ++r) SetCells(0, r, std::string());
}

void TExStringGrid::ShowRowHeaders()
{
    if (FixedCols() == 0) return;
    const int n = std::min(FParts->FRowHeaders.Count(), RowCount());
    // Row headers go down column 0, one per row, up to whichever of the list or the rows runs out
    // first.
    for (int i = 0; i < n; ++i) SetCells(0, i, UnescapeNewlines(FParts->FRowHeaders[i]));
}

// --- marking ----------------------------------------------------------------------------------

std::string TExStringGrid::HilightText(bool DoCase, const std::string& S, const std::string& Text) const
{
    // Works on the string S only, without touching any cell; Text is the search and S the text
    // being marked.
    return HTMLMarkText(S, Text, kHilightTag, DoCase);
}

std::string TExStringGrid::UnHilightText(const std::string& S) const { return HTMLUnmarkText(S, kHilightTag); }

std::string TExStringGrid::MarkText(bool DoCase, const std::string& S, const std::string& Text) const
{
    return HTMLMarkText(S, Text, kErrorTag, DoCase);
}

std::string TExStringGrid::UnMarkText(const std::string& S) const { return HTMLUnmarkText(S, kErrorTag); }

namespace {

struct TCellRange {
    int c1, r1, c2, r2;
};

// The text a marking works on: with display events when there are some.
std::string MarkSource(const TExStringGrid& g, int c, int r)
{
    // With OnGetDisplText set, the displayed Cells text is marked; otherwise the stored grid cell
    // text is.
    return g.OnGetDisplText ? g.Cells(c, r) : g.GetGridCell(c, r);
}

// Calls f for each base cell of R a marking changes. Without a display
// text event a cell holding nothing reads "" and is written "" again, so
// only the cells held are visited; the last row is walked whole while it
// is hidden, as every write there updates the footer.
template <class F>
void ForMarkedCells(TExStringGrid& g, const TCellRange& R, F&& f)
{
    // f runs only for cells for which IsBaseCell holds.
    const bool heldOnly = EmptyCellsShowNothing(g);
    const int last = g.RowCount() - 1;
    for (int r = R.r1; r <= R.r2; ++r)
        for (const int c : ColumnsToVisit(g, r, R.c1, R.c2, false, heldOnly && !(g.HideLastRow && r == last)))
            if (g.IsBaseCell(c, r)) f(c, r);
}

void HighlightRange(TExStringGrid& g, const TCellRange& R, bool DoCase, const std::string& Text,
                    const std::string& Tag)
{
    // Both the search and the cell text are entity-encoded before marking, so the only raw '<'
    // left are the inserted tags; cell "a<b" with search "<" and tag "hi" becomes
    // "a<hi>&lt;</hi>b".
    const std::string search = EncodeHTMLEntities(Text);
    ForMarkedCells(g, R, [&](int c, int r) {
        const std::string s = EncodeHTMLEntities(MarkSource(g, c, r));
        g.SetCells(c, r, HTMLMarkText(s, search, Tag, DoCase));
    });
}

void UnhighlightRange(TExStringGrid& g, const TCellRange& R, const std::string& Tag)
{
    ForMarkedCells(g, R, [&](int c, int r) {
        // Decoding comes before unmarking. For example, "a<hi>&lt;</hi>b" becomes "a<hi><</hi>b",
        // and then HTMLUnmarkText drops both tags and keeps the literal "<", which gives "a<b".
        const std::string s = DecodeHTMLEntities(MarkSource(g, c, r));
        g.SetCells(c, r, HTMLUnmarkText(s, Tag));
    });
}

// Rows of a column operation and columns of a row operation (C: the last
// column index + 1 to use).
TCellRange ColRange(const TExStringGrid& g, bool DoFixed, int Col)
{
    // Without DoFixed, the header rows and footer rows are left out; with RowCount 10, FixedRows 1
    // and FixedFooters 1 this gives rows 1 to 8.
    if (DoFixed) return {Col, 0, Col, g.RowCount() - 1};
    return {Col, g.FixedRows(), Col, g.RowCount() - g.FixedFooters - 1};
}

TCellRange RowRange(const TExStringGrid& g, bool DoFixed, int Row, int C)
{
    // C is one past the last column. Without DoFixed, FixedCols are dropped on the left and
    // FixedRightCols on the right; C 6 with one of each gives columns 1 to 4.
    if (DoFixed) return {0, Row, C - 1, Row};
    return {g.FixedCols(), Row, C - g.FixedRightCols - 1, Row};
}

TCellRange GridRange(const TExStringGrid& g, bool DoFixed, int CFixed, int CNormal)
{
    // CFixed bounds the columns when DoFixed is set and CNormal when it is not; the rows follow
    // the same rule as ColRange.
    if (DoFixed) return {0, 0, CFixed - 1, g.RowCount() - 1};
    return {g.FixedCols(), g.FixedRows(), CNormal - g.FixedRightCols - 1, g.RowCount() - g.FixedFooters - 1};
}

} // namespace

void TExStringGrid::HilightInCell(bool DoCase, int Col, int Row, const std::string& HiText)
{
    HighlightRange(*this, {Col, Row, Col, Row}, DoCase, HiText, kHilightTag);
}

void TExStringGrid::HilightInCol(bool DoFixed, bool DoCase, int Col, const std::string& HiText)
{
    HighlightRange(*this, ColRange(*this, DoFixed, Col), DoCase, HiText, kHilightTag);
}

void TExStringGrid::HilightInRow(bool DoFixed, bool DoCase, int Row, const std::string& HiText)
{
    HighlightRange(*this, RowRange(*this, DoFixed, Row, ColCount()), DoCase, HiText, kHilightTag);
}

void TExStringGrid::HilightInGrid(bool DoFixed, bool DoCase, const std::string& HiText)
{
    HighlightRange(*this, GridRange(*this, DoFixed, ColCount(), AllColCount()), DoCase, HiText, kHilightTag);
}

void TExStringGrid::UnHilightInCell(int Col, int Row) { UnhighlightRange(*this, {Col, Row, Col, Row}, kHilightTag); }

void TExStringGrid::UnHilightInCol(bool DoFixed, int Col)
{
    UnhighlightRange(*this, ColRange(*this, DoFixed, Col), kHilightTag);
}

void TExStringGrid::UnHilightInRow(bool DoFixed, int Row)
{
    UnhighlightRange(*this, RowRange(*this, DoFixed, Row, AllColCount()), kHilightTag);
}

void TExStringGrid::UnHilightInGrid(bool DoFixed)
{
    UnhighlightRange(*this, GridRange(*this, DoFixed, AllColCount(), AllColCount()), kHilightTag);
}

void TExStringGrid::MarkInCell(bool DoCase, int Col, int Row, const std::string& HiText)
{
    HighlightRange(*this, {Col, Row, Col, Row}, DoCase, HiText, kErrorTag);
}

void TExStringGrid::MarkInCol(bool DoFixed, bool DoCase, int Col, const std::string& HiText)
{
    HighlightRange(*this, ColRange(*this, DoFixed, Col), DoCase, HiText, kErrorTag);
}

void TExStringGrid::MarkInRow(bool DoFixed, bool DoCase, int Row, const std::string& HiText)
{
    HighlightRange(*this, RowRange(*this, DoFixed, Row, ColCount()), DoCase, HiText, kErrorTag);
}

void TExStringGrid::MarkInGrid(bool DoFixed, bool DoCase, const std::string& HiText)
{
    HighlightRange(*this, GridRange(*this, DoFixed, ColCount(), ColCount()), DoCase, HiText, kErrorTag);
}

void TExStringGrid::UnMarkInCell(int Col, int Row) { UnhighlightRange(*this, {Col, Row, Col, Row}, kErrorTag); }

void TExStringGrid::UnMarkInCol(bool DoFixed, int Col)
{
    UnhighlightRange(*this, ColRange(*this, DoFixed, Col), kErrorTag);
}

void TExStringGrid::UnMarkInRow(bool DoFixed, int Row)
{
    UnhighlightRange(*this, RowRange(*this, DoFixed, Row, AllColCount()), kErrorTag);
}

void TExStringGrid::UnMarkInGrid(bool DoFixed)
{
    UnhighlightRange(*this, GridRange(*this, DoFixed, AllColCount(), AllColCount()), kErrorTag);
}

// --- fills ------------------------------------------------------------------------------------

namespace {

template <class F>
void FillCells(TExStringGrid& g, bool DoFixed, F&& cellText)
{
    // Every cell of the GridRange rectangle is visited row by row, with ColCount as both column
    // bounds.
    const TCellRange R = GridRange(g, DoFixed, g.ColCount(), g.ColCount());
    for (int r = R.r1; r <= R.r2; ++r)
        for (int c = R.c1; c <= R.c2; ++c) cellText(c, r);
}

} // namespace

void TExStringGrid::TextFill(bool DoFixed, const std::string& Txt)
{
    FillCells(*this, DoFixed, [&](int c, int r) { SetCells(c, r, Txt); });
    // Each fill reports AllCellsChanged once, after all its writes.
    AllCellsChanged();
}

void TExStringGrid::FormatFill(bool DoFixed, const std::string& Fmt)
{
    // Fmt receives the column and then the row as its two arguments.
    FillCells(*this, DoFixed, [&](int c, int r) { SetCells(c, r, Format(Fmt, {c, r})); });
    AllCellsChanged();
}

void TExStringGrid::RandomFill(bool DoFixed, int Rnd)
{
    // One generator, seeded once from random_device on the first call, is shared by every grid.
    // Values are uniform in 0 to Rnd-1, and an Rnd of zero or less fills zeros.
    static std::mt19937 generator{std::random_device{}()};
    FillCells(*this, DoFixed, [&](int c, int r) {
        const int v = Rnd > 0 ? std::uniform_int_distribution<int>(0, Rnd - 1)(generator) : 0;
        SetInts(c, r, v);
    });
    AllCellsChanged();
}

void TExStringGrid::LinearFill(bool DoFixed)
{
    // Each cell gets its own coordinates; column 2, row 3 reads "2:3".
    FillCells(*this, DoFixed, [&](int c, int r) { SetCells(c, r, IntToStr(c) + ":" + IntToStr(r)); });
    AllCellsChanged();
}

// --- column lookup and order ------------------------------------------------------------------

int TExStringGrid::ColumnByHeader(const std::string& AValue) const
{
    // Row 0 is compared by exact, case-sensitive text over all columns. The first match wins, and
    // -1 means no column has that header.
    for (int c = 0; c < AllColCount(); ++c)
        if (AllCells(c, 0) == AValue) return c;
    return -1;
}

void TExStringGrid::SetColumnOrder()
{
    // Builds the identity order 0 to ColCount-1.
    FModel->FColumnOrder.Clear();
    for (int c = 0; c < ColCount(); ++c) FModel->FColumnOrder.Add(c);
}

bool TExStringGrid::LoadColumnOrder(const std::vector<int>& Order)
{
    // An order that is not a permutation of 0 to AllColCount-1 is rejected, and the current order
    // is kept.
    if (!IsPermutation(Order, AllColCount())) return false;
    FModel->FColumnOrder.Clear();
    for (int x : Order) FModel->FColumnOrder.Add(x);
    return true;
}

std::vector<int> TExStringGrid::ColumnOrder() const
{
    std::vector<int> r;
    for (int i = 0; i < FModel->FColumnOrder.Count(); ++i) r.push_back(FModel->FColumnOrder.Items(i));
    return r;
}

int TExStringGrid::ColumnPosition(int ACol) const
{
    // An empty order means the identity. Otherwise the result is the index whose entry equals
    // ACol, and an ACol not found comes back unchanged.
    if (FModel->FColumnOrder.Count() == 0) return ACol;
    const int n = std::min(FModel->FColumnOrder.Count(), AllColCount());
    for (int i = 0; i < n; ++i)
        if (FModel->FColumnOrder.Items(i) == ACol) return i;
    return ACol;
}

int TExStringGrid::ColumnAtPosition(int ACol)
{
    // The identity order is built on first use, and an out-of-range position is returned
    // unchanged.
    if (FModel->FColumnOrder.Count() == 0) SetColumnOrder();
    if (ACol < 0 || ACol >= FModel->FColumnOrder.Count()) return ACol;
    return FModel->FColumnOrder.Items(ACol);
}

void TExStringGrid::ResetColumnOrder()
{
    // Hidden columns are shown first, so that ColCount spans every column the order refers to.
    if (NumHiddenColumns() > 0) UnHideColumnsAll();
    if (FModel->FColumnOrder.Count() == 0) {
        SetColumnOrder();
        return;
    }
    // Only a full order of the displayed columns can be put back; anything
    // else would move columns without end.
    if (!IsPermutation(ColumnOrder(), ColCount())) return;
    // Each move carries its list entry along (ColumnMoved), so every pass
    // sees the list as the columns now stand.
    bool moved = true;
    // At most ColCount+1 passes are made. For example, with order [1,0]: at i=0 the entry 1 is not
    // below 0, so nothing moves; at i=1 the entry 0 is below 1, so MoveColumn(1,0) runs. The next
    // pass finds [0,1] and stops.
    for (int pass = 0; moved && pass <= ColCount(); ++pass) {
        moved = false;
        for (int i = 0; i < ColCount(); ++i) {
            const int to = FModel->FColumnOrder.Items(i);
            if (to >= i) continue;
            MoveColumn(i, to);
            moved = true;
        }
    }
}

// ACol is an original column index, and ColumnPosition maps it to the column's current place
// before the cell is read or written.
std::string TExStringGrid::OriginalCells(int ACol, int ARow) const { return Cells(ColumnPosition(ACol), ARow); }

void TExStringGrid::SetOriginalCells(int ACol, int ARow, const std::string& Value)
{
    SetCells(ColumnPosition(ACol), ARow, Value);
}

// --- cell checks --------------------------------------------------------------------------------

bool TExStringGrid::CheckCell(int ACol, int ARow)
{
    if (!FParts->FCellChecker) return true;
    // Old error marks are removed first, so the checker sees clean text. The result is true only
    // when neither Correct nor MarkError changed that text.
    const std::string s = UnMarkText(Cells(ACol, ARow));
    // With GotoCell, the selection moves to the cell's display column before it is checked.
    if (FParts->FCellChecker->GotoCell) MoveToCell(Model().DisplCol(ACol), ARow);
    std::string t = s;
    if (FParts->FCellChecker->UseCorrect) t = FParts->FCellChecker->Correct(ACol, ARow, s);
    // The error mark is made on the unmarked text too: with both switches
    // the marked text stays.
    if (FParts->FCellChecker->UseMarkError) t = FParts->FCellChecker->MarkError(ACol, ARow, s);
    SetCells(ACol, ARow, t);
    return t == s;
}

bool TExStringGrid::CheckCells(int FromCol, int FromRow, int ToCol, int ToRow)
{
    if (!FParts->FCellChecker) return true;
    TExStringGridCheck* checker = FParts->FCellChecker;
    // StartCheck and StopCheck bracket the whole range, whose bounds are inclusive.
    checker->StartCheck();
    const int oldRow = Row(), oldCol = Col();
    bool all = true;
    // Every cell is checked, also after one failed.
    for (int r = FromRow; r <= ToRow; ++r)
        for (int c = FromCol; c <= ToCol; ++c)
            if (!CheckCell(c, r)) all = false;
    checker->StopCheck();
    // CheckCell may have moved the selection, so the old one is restored, but only if it still
    // lies inside the grid.
    if (checker->GotoCell && oldRow < RowCount() && oldCol < ColCount()) {
        SetRow(oldRow);
        SetCol(oldCol);
    }
    return all;
}

bool TExStringGrid::CheckCol(bool DoFixed, int ACol)
{
    // These ranges match ColRange, RowRange and GridRange, with ColCount as the column limit.
    return DoFixed ? CheckCells(ACol, 0, ACol, RowCount() - 1)
                   : CheckCells(ACol, FixedRows(), ACol, RowCount() - FixedFooters - 1);
}

bool TExStringGrid::CheckRow(bool DoFixed, int ARow)
{
    return DoFixed ? CheckCells(0, ARow, ColCount() - 1, ARow)
                   : CheckCells(FixedCols(), ARow, ColCount() - FixedRightCols - 1, ARow);
}

bool TExStringGrid::CheckGrid(bool DoFixed)
{
    return DoFixed ? CheckCells(0, 0, ColCount() - 1, RowCount() - 1)
                   : CheckCells(FixedCols(), FixedRows(), ColCount() - FixedRightCols - 1,
                                RowCount() - FixedFooters - 1);
}

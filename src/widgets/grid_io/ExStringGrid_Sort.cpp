// TExStringGrid: sorting the normal rows by one column (QSort), by the key
// list (QSortIndexed), inside the expanded nodes of a grouped grid
// (QSortGroup, QSortGroupIndexed), undoing a sort (QUnSort), and the row
// comparison all of them rest on.
//
// A sort reads the sort column whole. A column that breaks ties is read
// only when a tie needs it: pair by pair at first, whole once it was asked
// often (TSortColumns). A tie passes over the columns in which neither row
// holds a cell, where two such cells compare equal in every case
// (TBlankColumns), so that ties over wide rows cost the cells the rows
// hold, not the columns between them. A column read whole whose texts all
// compare the same way (all numbers, or all plain texts) becomes a list of
// numbers or texts compared directly; any other column is compared row
// against row by SortCompareRows. The rows' new order comes from a stable
// merge sort of their indices (equal rows keep their order), and then every
// row moves once to its place (MoveRowsInto), with its texts, cell objects,
// height and row flags, keeping the cross-reference of the positions the
// rows had before the first sort. What goes with a row there is what
// SortSwapRows moves along when two rows are exchanged: a change to one
// belongs in the other.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"
#include "widgets/grid_render/FlagSet.h"
#include "widgets/grid_render/FloatingFooter.h"

#include "widgets/GridParsers.h"
#include "widgets/GridUtil.h"

#include "platform/services/DateUtils.h"
#include "platform/services/SysUtils.h"
#include "platform/services/TextFile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }
int Sign(int i) { return i < 0 ? -1 : (i > 0 ? 1 : 0); }

int CompareOrdinal(const std::string& a, const std::string& b)
{
    // UTF-8 orders as its code points; UTF-16 code units differ only above
    // U+FFFF against U+E000..U+FFFF, so compare the wide forms.
    const WideString wa = Utf8ToWide(a);
    const WideString wb = Utf8ToWide(b);
    return Sign(wa.compare(wb));
}

// True when the bytes of s order as its UTF-16 code units do: valid UTF-8
// without characters from U+E000 on.
bool OrdersAsBytes(const std::string& s)
{
    bool ascii = true;
    for (const char ch : s) {
        const unsigned char u = static_cast<unsigned char>(ch);
        if (u >= 0xEE) return false;
        if (u >= 0x80) ascii = false;
    }
    return ascii || IsValidUtf8(s);
}

std::string AsciiUpper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool IsNumberText(const std::string& s)
{
    // A first character that starts none of the number forms answers at
    // once (most texts).
    if (s.empty() || !IsSignedNumberChar(s[0])) return false;
    const int k = NumberTextKind(s);
    return k == nkInteger || k == nkDecimal || k == nkScientific;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The separator sits as the 2nd or 3rd character of a, not the last, with
// digits on both sides, and b holds it too.
bool SeparatorPattern(const std::string& a, const std::string& b, char sep, bool& positionOk)
{
    const size_t at = a.find(sep);
    const size_t p = at == std::string::npos ? 0 : at + 1; // 1-based
    positionOk = p >= 2 && p < a.size() && p < 4;
    if (!positionOk) return false;
    return IsDigit(a[p - 2]) && IsDigit(a[p]) && b.find(sep) != std::string::npos;
}

// Whether a, as the first text of a pair, can make the pair compare as
// dates or times (when the other text holds the separator).
bool MayCompareAsDate(const std::string& a)
{
    const TFormatSettings& fs = FormatSettings();
    bool positionOk = false;
    if (SeparatorPattern(a, std::string(1, fs.DateSeparator), fs.DateSeparator, positionOk)) return true;
    if (positionOk) return false;
    return SeparatorPattern(a, std::string(1, fs.TimeSeparator), fs.TimeSeparator, positionOk);
}

void RemoveFirst(std::string& s, const std::string& part)
{
    if (part.empty()) return;
    const size_t at = s.find(part);
    if (at != std::string::npos) s.erase(at, part.size());
}

// The number a text of a numeric or financial column stands for: prefix
// and suffix removed, the thousand separators too for money, the decimal
// separator read as a point. Ok is false when it does not read.
double SortNumber(std::string s, const std::string& prefix, const std::string& suffix, bool financial, bool& ok)
{
    const TFormatSettings& fs = FormatSettings();
    RemoveFirst(s, prefix);
    RemoveFirst(s, suffix);
    if (financial) s.erase(std::remove(s.begin(), s.end(), fs.ThousandSeparator), s.end());
    if (fs.DecimalSeparator != '.') {
        const size_t at = s.find(fs.DecimalSeparator);
        if (at != std::string::npos) s[at] = '.';
    }
    double v = 0;
    ok = TryDotTextToFloat(s, v);
    return ok ? v : 0.0;
}

} // namespace

// --- row comparison ------------------------------------------------------------------------
// The column's sort style comes from SortSettings and OnGetFormat; blanks go
// first or last by SortSettings.BlankPos in the shown order of a sort in
// Direction while IgnoreBlanks is on.

int TExStringGrid::SortCompareRows(int ACol, int Row1, TSortDirection Direction, int Row2)
{
    ++Compares;
    FModel->SortCellsRead += 2;
    const TSortSettings& ss = *FParts->FSortSettings;
    TSortStyle style = ss.AutoFormat ? ssAutomatic : (ss.IgnoreCase ? ssAlphaNoCase : ssAlphabetic);
    std::string prefix, suffix;
    GetColFormat(ACol, style, prefix, suffix);
    const std::string t1 = ss.SortOnVirtualCells ? Cells(ACol, Row1) : GetGridCell(ACol, Row1);
    const std::string t2 = ss.SortOnVirtualCells ? Cells(ACol, Row2) : GetGridCell(ACol, Row2);
    const TSortStyle textStyle = ss.IgnoreCase ? ssAlphaNoCase : ssAlphabetic;

    if (style == ssAutomatic) {
        const TCellType t = GetCellType(ACol, Row1);
        if (t == ctCheckBox || t == ctDataCheckBox || t == ctVirtCheckBox || t == ctRowCheckBox) {
            style = ssCheckBox;
        } else if (IsNumberText(t1)) {
            style = ssNumeric;
        } else {
            style = textStyle;
            const TFormatSettings& fs = FormatSettings();
            bool positionOk = false;
            if (SeparatorPattern(t1, t2, fs.DateSeparator, positionOk)) {
                style = t1.find(fs.TimeSeparator) != std::string::npos ? ssDateTime : ssDate;
            } else if (!positionOk) {
                bool timeOk = false;
                if (SeparatorPattern(t1, t2, fs.TimeSeparator, timeOk)) style = ssTime;
            }
        }
    }
    if (style == ssAlphaNumeric || style == ssAlphaNumericNoCase) {
        if (IsNumberText(t1) && IsNumberText(t2))
            style = ssNumeric;
        else
            style = style == ssAlphaNumeric ? ssAlphabetic : ssAlphaNoCase;
    }

    int res = 0;
    switch (style) {
    case ssAlphabetic:
    case ssAlphaCase: res = CompareOrdinal(t1, t2); break;
    case ssAlphaNoCase: res = CompareOrdinal(AsciiUpper(t1), AsciiUpper(t2)); break;
    case ssAnsiAlphaCase: res = Sign(AnsiCompareStr(t1, t2)); break;
    case ssAnsiAlphaNoCase: res = Sign(AnsiCompareText(t1, t2)); break;
    case ssNumeric:
    case ssFinancial: {
        auto number = [&](const std::string& s, int row, bool& ok) {
            const double v = SortNumber(s, prefix, suffix, style == ssFinancial, ok);
            if (!ok && Cells(ACol, row).empty()) ok = true; // an empty cell counts 0
            return v;
        };
        bool ok1 = false, ok2 = false;
        const double v1 = number(t1, Row1, ok1);
        const double v2 = number(t2, Row2, ok2);
        res = !ok1 && !ok2 ? 0 : Sign(v1 - v2);
        break;
    }
    case ssDate:
    case ssDateTime: {
        auto date = [](const std::string& s) {
            TDateTime d = 0;
            if (s.empty() || !ParseDateTimeText(s, d)) return 0.0;
            return static_cast<double>(d);
        };
        res = Sign(date(t1) - date(t2));
        break;
    }
    case ssShortDateEU:
    case ssShortDateUS: {
        auto date = [&](const std::string& s) {
            try {
                return static_cast<double>(style == ssShortDateEU ? ParseDateDMY(s) : ParseDateMDY(s));
            } catch (const EConvertError&) {
                return 0.0;
            }
        };
        res = Sign(date(t1) - date(t2));
        break;
    }
    case ssTime: {
        auto time = [](const std::string& s) {
            try {
                return static_cast<double>(StrToTime(s));
            } catch (const EConvertError&) {
                return 0.0;
            }
        };
        res = Sign(time(t1) - time(t2));
        break;
    }
    case ssHTML: res = CompareOrdinal(StrippedCells(ACol, Row1), StrippedCells(ACol, Row2)); break;
    case ssImages: {
        auto key = [&](int row) -> long long {
            const TCellGraphic* g = GetCellGraphic(ACol, row);
            if (!g) return -1;
            switch (g->CellType) {
            case ctBitmap: return static_cast<long long>(reinterpret_cast<std::uintptr_t>(g->CellBitmap));
            case ctIcon: return static_cast<long long>(reinterpret_cast<std::uintptr_t>(g->CellIcon));
            case ctImageList: return g->CellIndex;
            default: return -1;
            }
        };
        const long long k1 = key(Row1), k2 = key(Row2);
        res = k1 < k2 ? -1 : (k1 > k2 ? 1 : 0);
        break;
    }
    case ssCheckBox: {
        bool s1 = false, s2 = false;
        GetCheckBoxState(ACol, Row1, s1);
        GetCheckBoxState(ACol, Row2, s2);
        res = static_cast<int>(s1) - static_cast<int>(s2);
        break;
    }
    case ssCustom:
        // The handler's value as it returns it.
        res = 0;
        if (OnCustomCompare) OnCustomCompare(this, t1, t2, res);
        break;
    case ssRaw:
        res = 0;
        if (OnRawCompare) OnRawCompare(this, ACol, Row1, Row2, res);
        break;
    default: res = 1; break;
    }

    if (ss.IgnoreBlanks && t1.empty() != t2.empty()) {
        const bool asc = Direction == sdAscending;
        const bool last = ss.BlankPos == blLast;
        // The blank goes last (or first) in the shown order whatever the
        // direction.
        const int blankAfter = (asc == last) ? 1 : -1;
        res = t1.empty() ? blankAfter : -blankAfter;
    }
    return res;
}

namespace {

// A stable merge sort: an item moves before another only when Less says it
// sorts before. Comparisons that do not agree with each other (an
// application's own) give some order, never a fault.
template <class T, class Less> void StableSort(std::vector<T>& v, Less less)
{
    const size_t count = v.size();
    if (count < 2) return;
    // Short runs by binary insertion.
    constexpr size_t Run = 16;
    for (size_t lo = 0; lo < count; lo += Run) {
        const size_t hi = std::min(lo + Run, count);
        for (size_t i = lo + 1; i < hi; ++i) {
            if (!less(v[i], v[i - 1])) continue;
            // v[i] goes before v[i - 1]: after the last item of lo .. i - 2
            // it does not sort before.
            size_t l = lo, h = i - 1;
            while (l < h) {
                const size_t m = l + (h - l) / 2;
                if (less(v[i], v[m]))
                    h = m;
                else
                    l = m + 1;
            }
            T x = std::move(v[i]);
            std::move_backward(v.begin() + std::ptrdiff_t(l), v.begin() + std::ptrdiff_t(i),
                               v.begin() + std::ptrdiff_t(i) + 1);
            v[l] = std::move(x);
        }
    }
    if (count <= Run) return;
    std::vector<T> buf(count);
    for (size_t width = Run; width < count; width *= 2) {
        for (size_t lo = 0; lo < count; lo += 2 * width) {
            const size_t mid = std::min(lo + width, count), hi = std::min(lo + 2 * width, count);
            auto out = buf.begin() + std::ptrdiff_t(lo);
            if (mid >= hi || !less(v[mid], v[mid - 1])) {
                // Already in order.
                std::move(v.begin() + std::ptrdiff_t(lo), v.begin() + std::ptrdiff_t(hi), out);
                continue;
            }
            size_t i = lo, j = mid;
            while (i < mid && j < hi) *out++ = less(v[j], v[i]) ? std::move(v[j++]) : std::move(v[i++]);
            out = std::move(v.begin() + std::ptrdiff_t(i), v.begin() + std::ptrdiff_t(mid), out);
            std::move(v.begin() + std::ptrdiff_t(j), v.begin() + std::ptrdiff_t(hi), out);
        }
        v.swap(buf);
    }
}

// One column of a sort, read once for the rows First .. First + n - 1 (row
// i of the sort is grid row First + i). Compare answers what
// SortCompareRows answers for the two rows, counting the comparison.
class TSortColumn {
public:
    TSortColumn(TExStringGrid& G, int Col, TSortDirection Dir, int First, int n);
    int Compare(int a, int b)
    {
        if (FKind == kIgnored) return 0;
        if (FKind == kRows) return FGrid.SortCompareRows(FCol, FFirst + a, FDir, FFirst + b);
        ++FGrid.Compares;
        if (FIgnoreBlanks && FBlank[size_t(a)] != FBlank[size_t(b)]) return FBlank[size_t(a)] ? FBlankAfter : -FBlankAfter;
        if (FKind == kNumbers) return CompareNumbers(FNumbers[size_t(a)], FNumbers[size_t(b)]);
        return CompareTexts(FTexts[size_t(a)], FTexts[size_t(b)], FBytewise[size_t(a)] && FBytewise[size_t(b)]);
    }
    // The new order of the rows (indices from First) by this column, Sign
    // applied to its comparison (-1 for a descending key), ties given to
    // Tie(a, b); a row goes before another when the result is Want. The
    // column's own keys are used up: it compares no more after this.
    template <class Tie> std::vector<int> Order(int KeySign, int Want, Tie&& tie);

private:
    enum TKind { kIgnored, kRows, kNumbers, kTexts };
    static int CompareNumbers(double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); }
    static int CompareTexts(const std::string& x, const std::string& y, bool bytewise)
    {
        return bytewise ? Sign(x.compare(y)) : CompareOrdinal(x, y);
    }
    void ReadNumbers(const std::vector<std::string>& texts, const std::string& prefix, const std::string& suffix,
                     bool financial);
    void ReadTexts(std::vector<std::string>& texts, bool upper);
    // Each row's key beside its index, sorted as one block: the keys
    // compared lie next to each other in memory.
    template <class Key, class KeyCompare, class Tie>
    std::vector<int> OrderRecords(std::vector<Key>& keys, KeyCompare keyCompare, int KeySign, int Want, Tie& tie);

    TExStringGrid& FGrid;
    int FCol;
    TSortDirection FDir;
    int FFirst;
    int FCount;
    TKind FKind = kRows;
    bool FIgnoreBlanks = false;
    int FBlankAfter = 1;
    std::vector<bool> FBlank, FBytewise;
    std::vector<double> FNumbers;
    std::vector<std::string> FTexts;
};

TSortColumn::TSortColumn(TExStringGrid& G, int Col, TSortDirection Dir, int First, int n)
    : FGrid(G), FCol(Col), FDir(Dir), FFirst(First), FCount(std::max(n, 0))
{
    if (G.IsIgnoredColumn(Col)) {
        FKind = kIgnored;
        return;
    }
    const TSortSettings& ss = G.SortSettings();
    TSortStyle style = ss.AutoFormat ? ssAutomatic : (ss.IgnoreCase ? ssAlphaNoCase : ssAlphabetic);
    std::string prefix, suffix;
    G.GetColFormat(Col, style, prefix, suffix);
    const bool automatic = style == ssAutomatic;
    const bool alphaNumeric = style == ssAlphaNumeric || style == ssAlphaNumericNoCase;
    const bool numeric = style == ssNumeric || style == ssFinancial;
    const bool text = style == ssAlphabetic || style == ssAlphaCase || style == ssAlphaNoCase;
    if (!automatic && !alphaNumeric && !numeric && !text) return; // row against row

    std::vector<std::string> texts(static_cast<size_t>(FCount));
    FIgnoreBlanks = ss.IgnoreBlanks;
    FBlankAfter = ((Dir == sdAscending) == (ss.BlankPos == blLast)) ? 1 : -1;
    FBlank.assign(texts.size(), false);
    // Which way the pairs of this column compare: all as numbers, all as
    // texts, or it depends on the pair (then row against row). Blanks
    // placed by IgnoreBlanks never compare with a text that is not blank.
    bool allNumbers = true, noNumbers = true;
    for (int i = 0; i < FCount; ++i) {
        std::string& t = texts[size_t(i)];
        t = ss.SortOnVirtualCells ? G.Cells(Col, First + i) : G.GetGridCell(Col, First + i);
        ++G.Model().SortCellsRead;
        FBlank[size_t(i)] = t.empty();
        if (numeric || text) continue;
        if (automatic) {
            const TCellType ct = G.GetCellType(Col, First + i);
            if (ct == ctCheckBox || ct == ctDataCheckBox || ct == ctVirtCheckBox || ct == ctRowCheckBox) return;
        }
        if (FIgnoreBlanks && t.empty()) continue;
        if (IsNumberText(t))
            noNumbers = false;
        else {
            allNumbers = false;
            if (automatic && MayCompareAsDate(t)) return;
        }
        if (!allNumbers && !noNumbers) return;
    }
    if (numeric || (!text && allNumbers))
        ReadNumbers(texts, prefix, suffix, style == ssFinancial);
    else
        ReadTexts(texts, style == ssAlphaNoCase || style == ssAlphaNumericNoCase || (automatic && ss.IgnoreCase));
}

void TSortColumn::ReadNumbers(const std::vector<std::string>& texts, const std::string& prefix,
                              const std::string& suffix, bool financial)
{
    // A text that does not read counts as 0 against a number, as an empty
    // cell does, and two such texts are equal: 0 as its key says both.
    FNumbers.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        bool ok = false;
        FNumbers[i] = SortNumber(texts[i], prefix, suffix, financial, ok);
    }
    FKind = kNumbers;
}

void TSortColumn::ReadTexts(std::vector<std::string>& texts, bool upper)
{
    FBytewise.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (upper) texts[i] = AsciiUpper(std::move(texts[i]));
        FBytewise[i] = OrdersAsBytes(texts[i]);
    }
    FTexts = std::move(texts);
    FKind = kTexts;
}

template <class Key, class KeyCompare, class Tie>
std::vector<int> TSortColumn::OrderRecords(std::vector<Key>& keys, KeyCompare keyCompare, int KeySign, int Want,
                                           Tie& tie)
{
    struct Record {
        Key key;
        int index = 0;
        bool blank = false, bytewise = true;
    };
    std::vector<Record> records(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        records[i].key = std::move(keys[i]);
        records[i].index = int(i);
        records[i].blank = FBlank[i];
        if (!FBytewise.empty()) records[i].bytewise = FBytewise[i];
    }
    int& compares = FGrid.Compares;
    const bool ignoreBlanks = FIgnoreBlanks;
    const int blankAfter = FBlankAfter;
    StableSort(records, [&](const Record& x, const Record& y) {
        ++compares;
        int res;
        if (ignoreBlanks && x.blank != y.blank)
            res = x.blank ? blankAfter : -blankAfter;
        else
            res = keyCompare(x, y);
        res *= KeySign;
        if (res == 0) res = tie(x.index, y.index);
        return res == Want;
    });
    std::vector<int> order(records.size());
    for (size_t i = 0; i < records.size(); ++i) order[i] = records[i].index;
    return order;
}

template <class Tie> std::vector<int> TSortColumn::Order(int KeySign, int Want, Tie&& tie)
{
    if (FKind == kNumbers)
        return OrderRecords(FNumbers, [](const auto& x, const auto& y) { return CompareNumbers(x.key, y.key); },
                            KeySign, Want, tie);
    if (FKind == kTexts) {
        // A text's key is the 8 bytes after the part all texts share (read
        // as one number, big-end first, zeros past the end): two keys that
        // differ order their texts as the bytes do, equal keys leave it to
        // the texts themselves.
        size_t shared = FTexts.empty() ? 0 : FTexts[0].size();
        for (size_t i = 1; i < FTexts.size() && shared > 0; ++i) {
            const std::string& t = FTexts[i];
            size_t k = 0;
            while (k < shared && k < t.size() && t[k] == FTexts[0][k]) ++k;
            shared = k;
        }
        std::vector<std::uint64_t> keys(FTexts.size());
        for (size_t i = 0; i < FTexts.size(); ++i) {
            const std::string& t = FTexts[i];
            std::uint64_t key = 0;
            for (size_t k = 0; k < 8; ++k)
                key = (key << 8) | (shared + k < t.size() ? static_cast<unsigned char>(t[shared + k]) : 0u);
            keys[i] = key;
        }
        const std::vector<std::string>& texts = FTexts;
        return OrderRecords(keys,
                            [&texts](const auto& x, const auto& y) {
                                if (!x.bytewise || !y.bytewise)
                                    return CompareOrdinal(texts[size_t(x.index)], texts[size_t(y.index)]);
                                if (x.key != y.key) return x.key < y.key ? -1 : 1;
                                return Sign(texts[size_t(x.index)].compare(texts[size_t(y.index)]));
                            },
                            KeySign, Want, tie);
    }
    // Row against row (or no comparison at all): the rows' indices sorted.
    std::vector<int> order(static_cast<size_t>(FCount));
    for (int i = 0; i < FCount; ++i) order[size_t(i)] = i;
    StableSort(order, [&](int a, int b) {
        int res = KeySign * Compare(a, b);
        if (res == 0) res = tie(a, b);
        return res == Want;
    });
    return order;
}

// Puts the rows First .. First + Order.size() - 1 in Order (each entry the
// index from First of the row that goes there), every row moved once, with
// all that SortSwapRows moves along: texts and cell objects, heights, the
// row selection and modified flags, the sort cross-reference and the row
// the sort follows; Swaps counts the exchanges it stands for.
void MoveRowsInto(TExStringGrid& G, int First, const std::vector<int>& Order)
{
    const int n = static_cast<int>(Order.size());
    std::vector<int> rows(Order.size());
    std::vector<bool> seen(Order.size(), false);
    int cycles = 0;
    for (int k = 0; k < n; ++k) {
        rows[size_t(k)] = First + Order[size_t(k)];
        if (seen[size_t(k)]) continue;
        ++cycles;
        for (int j = k; !seen[size_t(j)]; j = Order[size_t(j)]) seen[size_t(j)] = true;
    }
    if (cycles == n) return; // nothing moves
    TGridModel& model = G.Model();
    model.Swaps += n - cycles;
    // The rows' values gathered in their new order, written where they
    // changed.
    const auto permute = [&](auto get, auto set) {
        using V = decltype(get(0));
        std::vector<V> old(Order.size());
        for (int k = 0; k < n; ++k) old[size_t(k)] = get(First + k);
        for (int k = 0; k < n; ++k)
            if (old[size_t(Order[size_t(k)])] != old[size_t(k)]) set(First + k, old[size_t(Order[size_t(k)])]);
    };
    TIntList& xref = model.FSortRowXRef;
    if (First + n <= xref.Count())
        permute([&](int r) { return xref.Items(r); }, [&](int r, int v) { xref.SetInteger(r, v); });
    G.PermuteRowCells(First, rows);
    if (G.HasCellProps) {
        const int lastCol = std::max(G.AllColCount(), G.Parts().FMaxColCount) - 1;
        for (int k = 0; k < n; ++k)
            if (Order[size_t(k)] != k) G.Parts().RenumberCellProperties(0, First + k, lastCol, First + k);
    }
    permute([&](int r) { return G.RowHeights(r); }, [&](int r, int h) { G.SetRowHeights(r, h); });
    if (G.MouseActions().DisjunctRowSelect() && G.Navigation().MoveRowOnSort) {
        const auto real = [&](int r) { return G.NumHiddenRows() > 0 ? model.RealRow(r) : r; };
        permute([&](int r) { return G.RowSelect(real(r)); }, [&](int r, bool v) { G.SetRowSelect(real(r), v); });
    }
    if (G.ShowModified().Enabled)
        permute([&](int r) { return G.RowModified(r); }, [&](int r, bool v) { G.SetRowModified(r, v); });
    if (model.SortRow >= First && model.SortRow < First + n)
        for (int k = 0; k < n; ++k)
            if (rows[size_t(k)] == model.SortRow) {
                model.SortRow = First + k;
                break;
            }
    G.Invalidate();
}

// The columns of one sort. A column that orders the rows is read whole
// (Get). A column that only breaks ties is compared pair by pair, reading
// the two rows' cells, until it was asked as often as a quarter of the
// rows: then it is read whole too. Either way a column costs a few times
// the comparisons it answers at most, not the rows times the columns
// reached.
class TSortColumns {
public:
    TSortColumns(TExStringGrid& G, int First, int Last) : FGrid(G), FFirst(First), FCount(Last - First + 1) {}
    TSortColumn& Get(size_t slot, int Col, TSortDirection Dir)
    {
        TSlot& s = Slot(slot);
        if (!s.Whole) s.Whole = std::make_unique<TSortColumn>(FGrid, Col, Dir, FFirst, FCount);
        return *s.Whole;
    }
    // What the column's comparison answers for the rows First + a and
    // First + b (0 in an ignored column).
    int Compare(size_t slot, int Col, TSortDirection Dir, int a, int b)
    {
        TSlot& s = Slot(slot);
        if (s.Whole) return s.Whole->Compare(a, b);
        if (s.Ignored < 0) s.Ignored = FGrid.IsIgnoredColumn(Col) ? 1 : 0;
        if (s.Ignored) return 0;
        if (++s.Asked > FCount / 4) return Get(slot, Col, Dir).Compare(a, b);
        return FGrid.SortCompareRows(Col, FFirst + a, Dir, FFirst + b);
    }

private:
    struct TSlot {
        std::unique_ptr<TSortColumn> Whole;
        int Asked = 0;
        signed char Ignored = -1;
    };
    // The first slots in an array, those further out (the far columns of
    // a wide grid) by their number.
    static constexpr size_t NearSlots = 256;
    TSlot& Slot(size_t slot)
    {
        if (slot >= NearSlots) return FFar[slot];
        if (slot >= FNear.size()) FNear.resize(slot + 1);
        return FNear[slot];
    }

    TExStringGrid& FGrid;
    int FFirst, FCount;
    std::vector<TSlot> FNear;
    std::unordered_map<size_t, TSlot> FFar;
};

// The columns each row of a sort holds a cell in (a text or an object),
// taken from the store once per row when a tie first asks for them.
class TSortRowCells {
public:
    TSortRowCells(const TExStringGrid& G, int First, int n) : FGrid(G), FFirst(First), FCount(std::max(n, 0)) {}
    // The first column from c on that row i (from First) holds a cell in;
    // INT_MAX when none.
    int NextHeld(int i, int c)
    {
        if (FColumns.empty()) {
            FColumns.resize(size_t(FCount));
            FTaken.assign(size_t(FCount), false);
        }
        std::vector<int>& cols = FColumns[size_t(i)];
        if (!FTaken[size_t(i)]) {
            FTaken[size_t(i)] = true;
            if (const TGridRowCells* row = FGrid.StoredRowCells(FFirst + i))
                row->ForEach([&](int col, const TGridRowCells::Cell& cell) {
                    if (!cell.Empty()) cols.push_back(col);
                });
            if (!std::is_sorted(cols.begin(), cols.end())) std::sort(cols.begin(), cols.end());
        }
        const auto at = std::lower_bound(cols.begin(), cols.end(), c);
        return at == cols.end() ? INT_MAX : *at;
    }

private:
    const TExStringGrid& FGrid;
    int FFirst, FCount;
    // Made when a tie first asks.
    std::vector<std::vector<int>> FColumns;
    std::vector<bool> FTaken;
};

// The columns From .. Last in which two cells that hold nothing (no text,
// no object) always compare equal, whatever their rows: a tie may pass
// over such a column where neither row holds a cell there. That needs
// texts that are empty where nothing is stored (no display text from an
// event or the group count where the comparison reads shown texts), a
// style that compares two empty texts as equal (not the application's own
// comparisons, check boxes or pictures, nor a style outside the list), and
// under automatic detection no check box in a cell that holds nothing (a
// column of row check boxes, or of the column grid's data check boxes).
// Each column is judged once, when a tie first passes it; a tie finds the
// next column it must compare by jumps over the columns judged already.
class TBlankColumns {
public:
    TBlankColumns(TExStringGrid& G, int From, int Last) : FGrid(G), FFrom(From), FLast(Last)
    {
        const TSortSettings& ss = G.SortSettings();
        FHooks = bool(G.OnGetDisplText) || bool(G.OnGetDisplWideText);
        FUsable = !(ss.SortOnVirtualCells && FHooks);
    }
    // Whether a sort of the rows Left .. Right may pass over columns: the
    // normal rows only, whose cells that hold nothing are alike.
    bool Usable(int Left, int Right) const
    {
        return FUsable && Left >= FGrid.FixedRows() && Right < FGrid.RowCount() - FGrid.FixedFooters;
    }
    // The first column from c on, below End, that a tie must compare; End
    // when none. Row holds nothing in the columns c .. End - 1: it stands
    // for a cell holding nothing where a column's cell type is asked.
    int NextToCompare(int c, int End, int Row)
    {
        if (c >= End) return End;
        if (FNext.empty()) {
            // One entry a column and one past the last, never passed over.
            const size_t n = size_t(FLast - FFrom + 2);
            FNext.resize(n);
            for (size_t i = 0; i < n; ++i) FNext[i] = int(i);
            FState.assign(n, 0);
        }
        int k = Find(c - FFrom);
        while (k + FFrom < End) {
            signed char& state = FState[size_t(k)];
            if (state == 0) state = Blank(k + FFrom, Row) ? 1 : -1;
            if (state < 0) return k + FFrom;
            FNext[size_t(k)] = k + 1;
            k = Find(k + 1);
        }
        return End;
    }

private:
    // The next column from i on (as an index from From) not known to be
    // passed over; halves the paths it walks.
    int Find(int i)
    {
        while (FNext[size_t(i)] != i) {
            FNext[size_t(i)] = FNext[size_t(FNext[size_t(i)])];
            i = FNext[size_t(i)];
        }
        return i;
    }
    bool Blank(int Col, int Row)
    {
        if (FGrid.IsIgnoredColumn(Col)) return true;
        const TSortSettings& ss = FGrid.SortSettings();
        TSortStyle style = ss.AutoFormat ? ssAutomatic : (ss.IgnoreCase ? ssAlphaNoCase : ssAlphabetic);
        std::string prefix, suffix;
        FGrid.GetColFormat(Col, style, prefix, suffix);
        // The shown texts of cells that hold nothing are empty.
        const bool shownTexts = ss.SortOnVirtualCells || style == ssHTML;
        if (shownTexts && (FHooks || (FGrid.Grouping().ShowGroupCount && Col == 1))) return false;
        switch (style) {
        case ssAutomatic: {
            const TCellType t = FGrid.GetCellType(Col, Row);
            return t != ctCheckBox && t != ctDataCheckBox && t != ctVirtCheckBox && t != ctRowCheckBox;
        }
        case ssAlphabetic:
        case ssAlphaCase:
        case ssAlphaNoCase:
        case ssAnsiAlphaCase:
        case ssAnsiAlphaNoCase:
        case ssAlphaNumeric:
        case ssAlphaNumericNoCase:
        case ssNumeric:
        case ssFinancial:
        case ssDate:
        case ssDateTime:
        case ssShortDateEU:
        case ssShortDateUS:
        case ssTime:
        case ssHTML: return true;
        default: return false;
        }
    }

    TExStringGrid& FGrid;
    int FFrom, FLast;
    bool FHooks = false, FUsable = false;
    std::vector<int> FNext;
    // 0 not judged yet, 1 passed over, -1 compared.
    std::vector<signed char> FState;
};

// Sorts the rows Left .. Right by column Col in SortSettings.Direction,
// ties broken by the columns right of it up to the last one (hidden ones
// counted) while Full is on: the first column in which the two rows differ
// decides. Blanks judges which columns a tie may pass over.
void SortRowsByColumn(TExStringGrid& G, int Col, int Left, int Right, TBlankColumns& Blanks)
{
    const TSortSettings& ss = G.SortSettings();
    const TSortDirection dir = ss.Direction;
    const int sign = dir == sdDescending ? -1 : 1;
    const bool full = ss.Full;
    const int last = G.AllColCount() - 1;
    const bool pass = Blanks.Usable(Left, Right);
    TSortColumns columns(G, Left, Right);
    TSortRowCells held(G, Left, Right - Left + 1);
    const std::vector<int> order = columns.Get(0, Col, dir).Order(1, -sign, [&](int a, int b) {
        for (int c = Col + 1; full && c <= last; ++c) {
            if (pass) {
                // Up to the first column either row holds a cell in.
                const int end = std::min({held.NextHeld(a, c), held.NextHeld(b, c), last + 1});
                c = Blanks.NextToCompare(c, end, Left + a);
                if (c > last) break;
            }
            const int res = columns.Compare(size_t(c - Col), c, dir, a, b);
            if (res != 0) return res;
        }
        return 0;
    });
    MoveRowsInto(G, Left, order);
}

// The columns a sort may read: every real column.
void CheckSortColumn(const TExStringGrid& G, int ACol)
{
    if (ACol < 0 || ACol >= G.AllColCount()) throw EExGridError("Invalid column accessed");
}

} // namespace

// --- the sort's frame ------------------------------------------------------------------------

// What every sort does around its passes: the fixed column 0 kept with
// NormalCellsOnly, one repaint at the end, the top row kept with
// KeepScrollOnSort; restored also when a pass raises.
class TExStringGridPrivate::SortScope {
public:
    explicit SortScope(TExStringGrid& G) : FGrid(G), FTop(G.TopRow())
    {
        const TSortSettings& ss = G.SortSettings();
        FKeep0 = ss.NormalCellsOnly && G.FixedCols() > 0;
        if (FKeep0)
            for (int r = 0; r < G.RowCount(); ++r) FColumn0.push_back(G.GetGridCell(0, r));
        G.BeginUpdate();
    }
    ~SortScope()
    {
        if (FKeep0)
            for (int r = 0; r < FGrid.RowCount() && r < static_cast<int>(FColumn0.size()); ++r)
                FGrid.SetGridCell(0, r, FColumn0[static_cast<size_t>(r)]);
        if (FGrid.Navigation().KeepScrollOnSort && FTop < FGrid.RowCount()) FGrid.SetTopRow(FTop);
        FGrid.EndUpdate();
    }
    SortScope(const SortScope&) = delete;
    SortScope& operator=(const SortScope&) = delete;

private:
    TExStringGrid& FGrid;
    int FTop;
    bool FKeep0 = false;
    std::vector<std::string> FColumn0;
};

// --- sorting ---------------------------------------------------------------------------------

void TExStringGrid::InitSortXRef()
{
    FModel->FSortRowXRef.Clear();
    for (int r = 0; r < RowCount(); ++r) FModel->FSortRowXRef.Add(r);
}

void TExStringGrid::QuickSort(int Col, int Left, int Right)
{
    CheckSortColumn(*this, Col);
    if (Left < 0 || Right >= RowCount()) throw EExGridError("Invalid row accessed");
    if (Right <= Left) return;
    TBlankColumns blanks(*this, Col + 1, AllColCount() - 1);
    SortRowsByColumn(*this, Col, Left, Right, blanks);
}

void TExStringGrid::QuickSortIndexed(int Left, int Right)
{
    for (int k = 0; k < FModel->FSortIndexes.Count(); ++k) CheckSortColumn(*this, FModel->FSortIndexes.GetSortColumns(k));
    if (Left < 0 || Right >= RowCount()) throw EExGridError("Invalid row accessed");
    if (Right <= Left) return;
    // The keys in order, each in its own direction; ties go on to the next
    // key while Full is on.
    const TSortIndexList& keys = FModel->FSortIndexes;
    const bool full = FParts->FSortSettings->Full;
    if (keys.Count() == 0) return; // every row equal: the order stays
    TSortColumns columns(*this, Left, Right);
    const auto dir = [&](int k) { return keys.GetSortDirections(k) ? sdAscending : sdDescending; };
    TSortColumn& first = columns.Get(0, keys.GetSortColumns(0), dir(0));
    const std::vector<int> order = first.Order(dir(0) == sdAscending ? 1 : -1, -1, [&](int a, int b) {
        for (int k = 1; full && k < keys.Count(); ++k) {
            const int res = columns.Compare(size_t(k), keys.GetSortColumns(k), dir(k), a, b);
            if (res != 0) return dir(k) == sdAscending ? res : -res;
        }
        return 0;
    });
    MoveRowsInto(*this, Left, order);
}

void TExStringGrid::QSort()
{
    TSortSettings& ss = *FParts->FSortSettings;
    if (ss.Column < 0) return;
    CheckSortColumn(*this, ss.Column);
    if (RowCount() != FModel->FSortRowXRef.Count()) InitSortXRef();
    FModel->FSortIndexes.Clear();
    const int oldRow = Row();
    FModel->SortRow = oldRow;
    {
        TExStringGridPrivate::SortScope scope(*this);
        const int last = RowCount() - FixedFooters - 1;
        if (FixedRows() < last) QuickSort(ss.Column, FixedRows(), last);
        if (!FParts->FMouseActions->DisjunctRowSelect() && FParts->FNavigation->MoveRowOnSort && FModel->SortRow >= 0 &&
            FModel->SortRow < RowCount() && FModel->SortRow != Row()) {
            TFlagSet entered(FParts->Edit.FEntered, false);
            SetRow(FModel->SortRow);
        }
    }
    if (OnRowChanged && !FParts->FNavigation->MoveRowOnSort) OnRowChanged(this, oldRow, Row());
    if (FParts->FFloatingFooter && FParts->FFloatingFooter->Visible()) UpdateFooter();
}

void TExStringGrid::QSortIndexed()
{
    if (FModel->FSortIndexes.Count() == 0) throw EExGridError("No indexes specified for indexed sort");
    for (int k = 0; k < FModel->FSortIndexes.Count(); ++k) CheckSortColumn(*this, FModel->FSortIndexes.GetSortColumns(k));
    if (RowCount() != FModel->FSortRowXRef.Count()) InitSortXRef();
    FModel->SortRow = Row();
    {
        TExStringGridPrivate::SortScope scope(*this);
        const int last = RowCount() - FixedFooters - 1;
        if (FixedRows() < last) QuickSortIndexed(FixedRows(), last);
        const int sortRow = FModel->SortRow;
        if (FParts->FNavigation->MoveRowOnSort && sortRow >= 0 && sortRow < RowCount() && sortRow != Row()) {
            TFlagSet entered(FParts->Edit.FEntered, false);
            SetRow(sortRow);
        }
    }
    if (FParts->FFloatingFooter && FParts->FFloatingFooter->Visible()) UpdateFooter();
}

void TExStringGrid::QSortGroup() { FParts->SortGroups(false); }

void TExStringGrid::QSortGroupIndexed() { FParts->SortGroups(true); }

void TExStringGridPrivate::SortGroups(bool Indexed)
{
    if (Indexed) {
        if (G.FModel->FSortIndexes.Count() == 0) throw EExGridError("No indexes specified for indexed sort");
        for (int k = 0; k < G.FModel->FSortIndexes.Count(); ++k)
            CheckSortColumn(G, G.FModel->FSortIndexes.GetSortColumns(k));
    } else {
        if (FSortSettings->Column < 0) return;
        CheckSortColumn(G, FSortSettings->Column);
    }
    if (G.RowCount() != G.FModel->FSortRowXRef.Count()) G.InitSortXRef();
    G.Model().SortRow = G.Row();
    SortScope scope(G);
    const int first = G.FixedRows();
    const int last = G.RowCount() - G.FixedFooters - 1;
    // The deepest node level among the normal rows.
    int deepest = -1;
    for (int r = first; r <= last; ++r)
        if (G.IsNodeRow(r)) deepest = std::max(deepest, G.GetNodeLevel(r));
    if (deepest < 0) return;
    // The columns ties pass over are judged once for all the nodes.
    std::unique_ptr<TBlankColumns> blanks;
    if (!Indexed) blanks = std::make_unique<TBlankColumns>(G, FSortSettings->Column + 1, G.AllColCount() - 1);
    for (int r = first; r <= last; ++r) {
        if (!G.IsNodeRow(r) || G.GetNodeLevel(r) != deepest || G.GetNodeState(r)) continue;
        const int span = G.GetNodeSpan(r);
        if (span <= 2) continue;
        const int to = std::min(r + span - 1, last);
        if (Indexed)
            G.QuickSortIndexed(r + 1, to);
        else if (r + 1 < to)
            SortRowsByColumn(G, FSortSettings->Column, r + 1, to, *blanks);
    }
    const int sortRow = G.Model().SortRow;
    if (FNavigation->MoveRowOnSort && sortRow >= 0 && sortRow < G.RowCount() && sortRow != G.Row()) {
        TFlagSet entered(Edit.FEntered, false);
        G.SetRow(sortRow);
    }
}

void TExStringGrid::QUnSort()
{
    TIntList& xref = FModel->FSortRowXRef;
    // Only a record of these very rows can be undone: a permutation of
    // their positions.
    const int n = RowCount();
    if (xref.Count() != n) return;
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int p = 0; p < n; ++p) {
        const int v = xref.Items(p);
        if (v < 0 || v >= n || seen[static_cast<size_t>(v)]) return;
        seen[static_cast<size_t>(v)] = true;
    }
    TExStringGridPrivate::SortScope scope(*this);
    // Every row back where the record says it stood (the record moves with
    // the rows and ends as each row's own position).
    std::vector<int> order(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) order[static_cast<size_t>(xref.Items(p))] = p;
    MoveRowsInto(*this, 0, order);
}

void TExStringGrid::Sort(int Column, TSortDirection Direction)
{
    FParts->FSortSettings->Column = Column;
    FParts->FSortSettings->Direction = Direction;
    QSort();
}

void TExStringGrid::SortByColumn(int Col)
{
    if (RowCount() <= 1) return;
    FParts->FSortSettings->Column = Col;
    QSort();
}

bool TExStringGrid::SortLine(int Col, int ARow1, int ARow2)
{
    CheckSortColumn(*this, Col);
    if (ARow1 < 0 || ARow2 < 0 || ARow1 >= RowCount() || ARow2 >= RowCount()) throw EExGridError("Invalid row accessed");
    const TSortDirection dir = FParts->FSortSettings->Direction;
    const int sign = dir == sdDescending ? -1 : 1;
    for (int c = Col; c < AllColCount(); ++c) {
        const int res = SortCompareRows(c, ARow1, dir, ARow2);
        if (res == sign) {
            SortSwapRows(ARow1, ARow2);
            return true;
        }
        if (res != 0) return false;
    }
    return false;
}

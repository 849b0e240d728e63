#include "platform/DrawText.h"

#include "platform/Graphics.h"

#include <algorithm>
#include <vector>

int Utf8CharLength(const std::string& s, size_t i)
{
    if (i >= s.size()) return 0;
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + size_t(n) > s.size()) return 1;
    for (int k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + size_t(k)]) & 0xC0) != 0x80) return 1;
    return n;
}

int Utf8Length(const std::string& s)
{
    int n = 0;
    for (size_t i = 0; i < s.size(); i += size_t(Utf8CharLength(s, i))) ++n;
    return n;
}

namespace {

constexpr size_t npos = std::string::npos;

// One line of laid-out text: its bytes and where its mnemonic character
// starts (npos: none).
struct Line {
    std::string s;
    size_t mnemonic = npos;
};

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// Splits the text into its hard lines one at a time, applying the mnemonic
// rule on the way: "&" marks the next character (the first mark only) and
// is dropped, "&&" is one "&", a trailing "&" ends the text. Without
// DT_SINGLELINE lines end at CR LF, LF and CR; with it those are dropped.
class HardLines {
public:
    HardLines(const std::string& t, unsigned fmt)
        : t_(t), prefix_(!(fmt & DT_NOPREFIX)), hide_((fmt & DT_HIDEPREFIX) != 0),
          single_((fmt & DT_SINGLELINE) != 0)
    {
    }

    // The next hard line; false when the text is used up. The text always
    // has at least one line (the empty text one empty line).
    bool Next(Line& out)
    {
        if (done_) return false;
        out.s.clear();
        out.mnemonic = npos;
        const size_t n = t_.size();
        size_t run = i_;  // start of the bytes not yet copied
        while (i_ < n) {
            const char c = t_[i_];
            if (prefix_ && c == '&') {
                out.s.append(t_, run, i_ - run);
                ++i_;
                if (i_ >= n) {  // a trailing "&" shows nothing and ends the text
                    done_ = true;
                    return true;
                }
                const size_t len = size_t(Utf8CharLength(t_, i_));
                const bool mark = !(len == 1 && t_[i_] == '&') && !marked_ && !hide_;
                if (mark) marked_ = true;
                if (len == 1 && IsBreak(t_[i_])) {
                    if (!single_) return EndLine(t_[i_]);
                    ++i_;  // dropped with its mark
                } else {
                    if (mark) out.mnemonic = out.s.size();
                    out.s.append(t_, i_, len);
                    i_ += len;
                }
                run = i_;
                continue;
            }
            if (IsBreak(c)) {
                out.s.append(t_, run, i_ - run);
                if (!single_) return EndLine(c);
                run = ++i_;
                continue;
            }
            ++i_;  // bytes of a multi-byte character are never "&", CR or LF
        }
        out.s.append(t_, run, i_ - run);
        done_ = true;
        return true;
    }

private:
    // The break character at i_ ends the line; a CR followed by LF (either
    // of them written "&" and the character) is one break.
    bool EndLine(char c)
    {
        ++i_;
        if (c == '\r' && i_ < t_.size()) {
            if (t_[i_] == '\n') {
                ++i_;
            } else if (prefix_ && t_[i_] == '&' && i_ + 1 < t_.size() && t_[i_ + 1] == '\n') {
                if (!marked_ && !hide_) marked_ = true;
                i_ += 2;
            }
        }
        return true;
    }

    const std::string& t_;
    bool prefix_, hide_, single_;
    size_t i_ = 0;
    bool marked_ = false;
    bool done_ = false;
};

// Where a character starts at or before byte b of s (b itself when it
// starts one).
size_t CharStartAtOrBefore(const std::string& s, size_t b)
{
    if (b >= s.size()) return s.size();
    size_t p = b;
    for (int k = 0; k < 3 && p > 0 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80; ++k) --p;
    if ((static_cast<unsigned char>(s[p]) & 0xC0) != 0x80 && p + size_t(Utf8CharLength(s, p)) > b) return p;
    return b;
}

// Laying out the lines of one text. Widths are measured on pieces of a
// line; for long lines only as much of it as can be shown is measured
// (widths grow with the text), so the work is linear in the text that is
// laid out, however long the text and its lines are.
class Layout {
public:
    Layout(ITextTarget& t, unsigned fmt) : t_(t), fmt_(fmt) {}

    int Width(const std::string& s, size_t from = 0, size_t to = npos)
    {
        to = std::min(to, s.size());
        if (from >= to) return t_.TextWidth(std::string());
        if (from == 0 && to == s.size()) return t_.TextWidth(s);
        return t_.TextWidth(s.substr(from, to - from));
    }

    // A place in s beyond which nothing can share a line of `width`
    // pixels with the text from `from` on: the text from `from` to it is
    // already wider; s.size() when all of the rest may fit.
    size_t WidthLimit(const std::string& s, size_t from, int width)
    {
        for (size_t probe = 64;; probe *= 2) {
            if (probe >= s.size() - from) return s.size();
            const size_t cut = CharStartAtOrBefore(s, from + probe);
            if (cut > from && Width(s, from, cut) > width) return cut;
        }
    }

    // A place in s after which the rest of it is already wider than
    // `width` pixels; 0 when all of it may fit.
    size_t SuffixLimit(const std::string& s, int width)
    {
        for (size_t probe = 64;; probe *= 2) {
            if (probe >= s.size()) return 0;
            const size_t cut = CharStartAtOrBefore(s, s.size() - probe);
            if (cut > 0 && Width(s, cut) > width) return cut;
        }
    }

    // Whether s[from, to) fits in width; its width in *w when it was
    // measured whole.
    bool Fits(const std::string& s, size_t from, size_t to, int width, int* w = nullptr)
    {
        if (to - from > 64) {
            std::string head = s.substr(from, to - from);
            if (WidthLimit(head, 0, width) < head.size()) return false;
        }
        const int m = Width(s, from, to);
        if (w) *w = m;
        return m <= width;
    }

    // Tabs expanded to stops of 8 average character widths (blanks).
    void ExpandTabs(Line& l)
    {
        if (l.s.find('\t') == npos) return;
        Line out;
        int stop = 0, blank = 0;
        // Where a tab stands far into a line, its place is counted on from
        // the last one (measuring the whole line before every tab would
        // take time growing with the square of its length).
        constexpr size_t MeasuredWhole = 4096;
        int doneWidth = 0;
        size_t doneAt = 0;
        for (size_t i = 0; i < l.s.size();) {
            const size_t len = size_t(Utf8CharLength(l.s, i));
            if (i == l.mnemonic) out.mnemonic = out.s.size();
            if (l.s[i] != '\t') {
                out.s.append(l.s, i, len);
                i += len;
                continue;
            }
            ++i;
            if (!(fmt_ & DT_EXPANDTABS)) {
                out.s += ' ';  // keeps a mark
                continue;
            }
            if (out.mnemonic == out.s.size()) out.mnemonic = npos;  // an expanded tab shows no mark
            if (stop == 0) {
                stop = std::max(1, 8 * t_.AveCharWidth());
                blank = std::max(1, t_.TextWidth(" "));
            }
            int w = out.s.size() <= MeasuredWhole ? Width(out.s) : doneWidth + Width(out.s, doneAt);
            const int target = (w / stop + 1) * stop;
            do {
                out.s += ' ';
                w += blank;
            } while (w < target);
            doneWidth = w;
            doneAt = out.s.size();
        }
        l = std::move(out);
    }

    // Breaks one hard line into lines of at most `width` pixels, handing
    // each to place; stops when place returns false.
    template <typename Place>
    bool WordBreak(const Line& l, int width, Place&& place)
    {
        const std::string& s = l.s;
        const size_t n = s.size();
        if (n == 0) return place(Line{});
        size_t pos = 0;
        std::vector<size_t> marks;
        while (pos < n) {
            // Nothing from `limit` on can be on this line.
            const size_t limit = WidthLimit(s, pos, width);
            // Break candidates: after a run of blanks, before the next word,
            // and the end; each with the end of its text (blanks dropped).
            // A candidate whose text reaches the limit cannot fit.
            marks.clear();
            for (size_t i = pos + size_t(Utf8CharLength(s, pos));; i += size_t(Utf8CharLength(s, i))) {
                if (i >= n || (s[i - 1] == ' ' && s[i] != ' ')) {
                    if (TrimEnd(s, pos, i) >= limit && limit < n) break;
                    marks.push_back(i);
                    if (i >= n) break;
                }
                if (i >= limit && s[i] != ' ') break;
            }
            // The last candidate that fits (widths grow with the text).
            size_t best = 0;
            size_t lo = 0, hi = marks.size();
            while (lo < hi) {
                const size_t mid = (lo + hi) / 2;
                if (Fits(s, pos, TrimEnd(s, pos, marks[mid]), width)) {
                    best = marks[mid];
                    lo = mid + 1;
                } else {
                    hi = mid;
                }
            }
            if (best == 0) {
                // The first word alone is too wide.
                if (fmt_ & DT_EDITCONTROL) {
                    best = BreakWord(s, pos, limit, width);
                } else {
                    best = pos;
                    while (best < n && s[best] != ' ') ++best;
                    while (best < n && s[best] == ' ') ++best;
                }
            }
            Line out;
            out.s = s.substr(pos, TrimEnd(s, pos, best) - pos);
            if (l.mnemonic != npos && l.mnemonic >= pos && l.mnemonic < pos + out.s.size())
                out.mnemonic = l.mnemonic - pos;
            if (!place(std::move(out))) return false;
            pos = best;
            while (pos < n && s[pos] == ' ') ++pos;
        }
        return true;
    }

    // Shortened to fit in width, ending in "...".
    void EndEllipsis(Line& l, int width)
    {
        if (Fits(l.s, 0, l.s.size(), width)) return;
        // The longest start that fits with the dots.
        const std::vector<size_t> starts = CharStarts(l.s, 0, WidthLimit(l.s, 0, width));
        size_t keep = npos;
        size_t lo = 0, hi = starts.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (Width(l.s.substr(0, starts[mid]) + "...") <= width) {
                keep = starts[mid];
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        if (keep == npos) {
            l = Line{"...", npos};
            return;
        }
        l.s = l.s.substr(0, keep) + "...";
        if (l.mnemonic != npos && l.mnemonic >= keep) l.mnemonic = npos;
    }

    // The part after the last "\" or "/" kept, what comes before it
    // shortened and followed by "...".
    void PathEllipsis(Line& l, int width)
    {
        if (Fits(l.s, 0, l.s.size(), width)) return;
        const size_t sep = l.s.find_last_of("\\/");
        if (sep == npos) return EndEllipsis(l, width);
        const std::string tail = "..." + l.s.substr(sep);
        // The longest start before the part that fits with it (none when
        // the part alone is too wide).
        size_t keep = 0;
        if (!Fits(tail, 0, tail.size(), width)) {
            keep = 0;
        } else if (Fits(l.s.substr(0, sep) + tail, 0, sep + tail.size(), width)) {
            keep = sep;
        } else {
            const std::vector<size_t> starts = CharStarts(l.s, 0, std::min(sep, WidthLimit(l.s, 0, width)));
            size_t lo = 0, hi = starts.size();
            while (lo < hi) {
                const size_t mid = (lo + hi) / 2;
                if (Width(l.s.substr(0, starts[mid]) + tail) <= width) {
                    keep = starts[mid];
                    lo = mid + 1;
                } else {
                    hi = mid;
                }
            }
        }
        size_t mnemonic = npos;
        if (l.mnemonic != npos && l.mnemonic < keep) mnemonic = l.mnemonic;
        if (l.mnemonic != npos && l.mnemonic >= sep) mnemonic = l.mnemonic - sep + keep + 3;
        l.s = l.s.substr(0, keep) + tail;
        l.mnemonic = mnemonic;
    }

private:
    // The end of s[from, to) without its trailing blanks.
    static size_t TrimEnd(const std::string& s, size_t from, size_t to)
    {
        while (to > from && s[to - 1] == ' ') --to;
        return to;
    }

    // Where each character of s[from, to) starts, and `to` itself when it
    // is inside s.
    static std::vector<size_t> CharStarts(const std::string& s, size_t from, size_t to)
    {
        std::vector<size_t> v;
        for (size_t i = from; i < to; i += size_t(Utf8CharLength(s, i))) v.push_back(i);
        if (to < s.size() || v.empty()) v.push_back(to);
        return v;
    }

    // A word too wide for the line broken between characters: the end of
    // the longest start of it that fits, at least one character.
    size_t BreakWord(const std::string& s, size_t pos, size_t limit, int width)
    {
        // Characters from the limit on cannot fit.
        size_t wordEnd = pos;
        while (wordEnd < s.size() && wordEnd < limit && s[wordEnd] != ' ') ++wordEnd;
        const size_t first = pos + size_t(Utf8CharLength(s, pos));
        std::vector<size_t> ends;  // after the second character, the third ...
        for (size_t i = first; i < wordEnd;) {
            i += size_t(Utf8CharLength(s, i));
            ends.push_back(i);
        }
        size_t best = first;
        size_t lo = 0, hi = ends.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (Width(s, pos, ends[mid]) <= width) {
                best = ends[mid];
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return best;
    }

    ITextTarget& t_;
    unsigned fmt_;
};

}  // namespace

namespace {

// Text that is one line as it stands: no line break, no tab and no
// mnemonic mark, so that no rule changes what is drawn. Layout of such text
// needs no character split and at most one measurement.
// Where the first line starts: vertical alignment applies to single-line
// text only.
int FirstLineTop(const TRect& rect, unsigned fmt, int lh)
{
    if (!(fmt & DT_SINGLELINE)) return rect.Top;
    if (fmt & DT_BOTTOM) return rect.Bottom - lh;
    if (fmt & DT_VCENTER) return (rect.Top + rect.Bottom - lh) / 2;
    return rect.Top;
}

bool IsPlainLine(const std::string& text, unsigned fmt)
{
    const bool prefix = !(fmt & DT_NOPREFIX);
    for (char c : text)
        if (c == '\r' || c == '\n' || c == '\t' || (prefix && c == '&')) return false;
    return true;
}

// Where x is left as it is, the line's width is not needed to draw it.
constexpr int UnknownWidth = -1;

// Whether the text may hold right-to-left letters or direction marks
// (Hebrew, Arabic and the other right-to-left blocks, their presentation
// forms, the direction controls): the order such text shows in depends on
// all of it.
bool MayRunRightToLeft(const std::string& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        const auto b = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
        const unsigned c = b(0);
        if (c < 0xD6) continue;
        if (c <= 0xDF) return true;                                       // U+0590..U+07FF
        if (c == 0xE0 && b(1) >= 0xA0 && b(1) <= 0xA3) return true;       // U+0800..U+08FF
        if (c == 0xE2 && b(1) == 0x80 && (b(2) == 0x8E || b(2) == 0x8F || (b(2) >= 0xAA && b(2) <= 0xAE)))
            return true;                                                  // marks and embeddings
        if (c == 0xE2 && b(1) == 0x81 && b(2) >= 0xA6 && b(2) <= 0xA9) return true;  // isolates
        if (c == 0xEF && b(1) >= 0xAC && b(1) <= 0xBB) return true;       // U+FB00..U+FEFF
        if (c == 0xF0 && (b(1) == 0x90 || b(1) == 0x9E)) return true;     // U+10000.., U+1E000..
    }
    return false;
}

// Draws one line at y, aligned in rect (its width w when known). A line
// far wider than the rectangle, drawn clipped, is drawn (and measured)
// only as far as it can show: from its start when it starts at the left
// edge, its end when it ends at the right one (unless whole is asked).
// Returns where the text drawn starts.
int OutLine(ITextTarget& target, const std::string& s, int y, const TRect& rect, unsigned fmt, int w,
            bool whole = false)
{
    const TRect* clip = (fmt & DT_NOCLIP) ? nullptr : &rect;
    const bool draw = !(fmt & DT_PREFIXONLY) && !s.empty();
    constexpr size_t LongLine = 4096;
    if (draw && clip && !whole && s.size() > LongLine && !(fmt & (DT_CENTER | DT_RTLREADING)) &&
        !MayRunRightToLeft(s)) {
        // Room for glyphs that reach beyond their advance.
        const int room = rect.Right - rect.Left + 2 * target.LineHeight(false);
        Layout lay(target, fmt);
        if (fmt & DT_RIGHT) {
            const size_t from = lay.SuffixLimit(s, room);
            if (from > 0) {
                const std::string shown = s.substr(from);
                const int x = rect.Right - target.TextWidth(shown);
                target.Out(x, y, shown, clip);
                return x;
            }
        } else {
            const size_t to = lay.WidthLimit(s, 0, room);
            if (to < s.size()) {
                target.Out(rect.Left, y, s.substr(0, to), clip);
                return rect.Left;
            }
        }
    }
    int x = rect.Left;
    if (fmt & (DT_RIGHT | DT_CENTER)) {
        if (w == UnknownWidth) w = target.TextWidth(s);
        x = (fmt & DT_RIGHT) ? rect.Right - w : rect.Left + (rect.Right - rect.Left - w) / 2;
    }
    if (draw) target.Out(x, y, s, clip);
    return x;
}

int PlainLineLayout(ITextTarget& target, const std::string& text, TRect& rect, unsigned fmt, int w)
{
    const int lh = target.LineHeight((fmt & DT_EXTERNALLEADING) != 0);
    if (fmt & DT_CALCRECT) {
        rect.Right = rect.Left + (w == UnknownWidth ? target.TextWidth(text) : w);
        rect.Bottom = rect.Top + lh;
        return lh;
    }
    const int y = FirstLineTop(rect, fmt, lh);
    OutLine(target, text, y, rect, fmt, w);
    return y - rect.Top + lh;
}

}  // namespace

int DrawTextLayout(ITextTarget& target, const std::string& text, TRect& rect, unsigned fmt)
{
    if (IsPlainLine(text, fmt)) {
        // One line without breaks, tabs or marks. Word break may still split
        // it, and an ellipsis shorten it, but only when it is too wide.
        // (Word break drops a line's trailing blanks: such text goes the long way.)
        const bool wordBreak = (fmt & DT_WORDBREAK) && !(fmt & DT_SINGLELINE);
        const bool ellipsis =
            !(fmt & DT_CALCRECT) && (fmt & (DT_PATH_ELLIPSIS | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS));
        if (!wordBreak && !ellipsis) return PlainLineLayout(target, text, rect, fmt, UnknownWidth);
        if (!(wordBreak && !text.empty() && text.back() == ' ')) {
            int w = 0;
            if (Layout(target, fmt).Fits(text, 0, text.size(), rect.Right - rect.Left, &w))
                return PlainLineLayout(target, text, rect, fmt, w);
        }
    }
    Layout lay(target, fmt);
    const int width = rect.Right - rect.Left;
    const bool calc = (fmt & DT_CALCRECT) != 0;
    const bool wordBreak = (fmt & DT_WORDBREAK) && !(fmt & DT_SINGLELINE);
    const int lh = target.LineHeight((fmt & DT_EXTERNALLEADING) != 0);
    const int top = FirstLineTop(rect, fmt, lh);
    const TRect* clip = (fmt & DT_NOCLIP) ? nullptr : &rect;
    // Drawing clipped, the lines below the rectangle are not laid out: the
    // result then counts the lines up to the first of them.
    const bool stopBelow = !calc && clip;
    const int ascent = calc ? 0 : target.Ascent();
    int y = top, lines = 0, widest = 0;

    auto place = [&](Line l) {
        ++lines;
        if (calc) {
            widest = std::max(widest, lay.Width(l.s));
            return true;
        }
        if (fmt & DT_PATH_ELLIPSIS)
            lay.PathEllipsis(l, width);
        else if (fmt & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
            lay.EndEllipsis(l, width);
        const int x = OutLine(target, l.s, y, rect, fmt, UnknownWidth, l.mnemonic != npos);
        if (l.mnemonic != npos) {
            const int x0 = x + lay.Width(l.s, 0, l.mnemonic);
            const int x1 = x0 + target.TextWidth(l.s.substr(l.mnemonic, size_t(Utf8CharLength(l.s, l.mnemonic))));
            target.Underline(x0, x1, y + ascent + 1, clip);
        }
        y += lh;
        return !(stopBelow && y >= rect.Bottom);
    };

    HardLines hard(text, fmt);
    Line l;
    while (hard.Next(l)) {
        lay.ExpandTabs(l);
        if (!(wordBreak ? lay.WordBreak(l, width, place) : place(std::move(l)))) break;
    }

    if (calc) {
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + lh * lines;
        return lh * lines;
    }
    return top - rect.Top + lh * lines;
}

namespace {

class CanvasTarget : public ITextTarget {
public:
    explicit CanvasTarget(TCanvas& c) : c_(c), m_(c.TextMetrics()) {}
    int TextWidth(const std::string& s) override { return c_.TextWidth(s); }
    int LineHeight(bool ext) override { return m_.Height + (ext ? m_.ExternalLeading : 0); }
    int Ascent() override { return m_.Ascent; }
    int AveCharWidth() override { return std::max(1, m_.AveCharWidth); }
    void Out(int x, int y, const std::string& s, const TRect* clip) override { c_.TextDraw(x, y, s, clip); }
    void Underline(int x0, int x1, int y, const TRect* clip) override
    {
        c_.SaveState();
        if (clip) c_.IntersectClipRect(*clip);
        c_.Brush().SetColor(c_.Font().Color());
        c_.FillRect(Rect(x0, y, x1, y + 1));
        c_.RestoreState();
    }

private:
    TCanvas& c_;
    TCanvas::TTextMetric m_;
};

}  // namespace

namespace {

// The recorders in use, innermost last (GUI thread only).
std::vector<TDrawTextRecorder*>& Recorders()
{
    static std::vector<TDrawTextRecorder*> r;
    return r;
}

}  // namespace

TDrawTextRecorder::TDrawTextRecorder(TCanvas& canvas) : canvas_(&canvas) { Recorders().push_back(this); }

TDrawTextRecorder::~TDrawTextRecorder()
{
    auto& r = Recorders();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

int DrawTextEx(TCanvas& canvas, const std::string& text, TRect& rect, unsigned format)
{
    for (TDrawTextRecorder* r : Recorders())
        if (r->canvas_ == &canvas) r->calls_.push_back({text, rect, format});
    CanvasTarget t(canvas);
    return DrawTextLayout(t, text, rect, format);
}

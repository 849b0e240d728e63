// Reading and writing the rich text of cells (the subset RichText.h names).

#include "widgets/grid_render/RichText.h"

#include "platform/services/SysUtils.h"
#include "platform/services/TextFile.h"

#include <algorithm>
#include <cstdint>

namespace {

// ASCII letters only, so control words end at the first digit, space or any other byte, including
// bytes of UTF-8 text.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Returns -1 for any character that is not a hex digit, which callers check before combining two
// digits.
int HexValue(char c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Destinations whose text is not shown.
bool HiddenDestination(const std::string& w)
{
    static const char* const names[] = {"fonttbl",  "stylesheet", "info",     "pict",     "header",  "headerl",
                                        "headerr",  "headerf",    "footer",   "footerl",  "footerr", "footerf",
                                        "object",   "listtable",  "listoverridetable",    "rsidtbl", "generator",
                                        "xmlnstbl", "themedata",  "colorschememapping",   "latentstyles",
                                        "datastore", "filetbl",   "revtbl",   "fldinst",  "footnote", "annotation"};
    for (const char* n : names)
        if (w == n) return true;
    return false;
}

// The formatting state of one group: a copy is pushed at each '{' and restored at the matching
// '}', so changes made inside a group end with it.
struct GroupState {
    TRichFormat format;
    int colorIndex = 0;
    int uc = 1;           // characters that stand in for a \u character
    bool hidden = false;  // text of this group is not shown
    bool colorTable = false;
};

// Reads one text once. It holds only a reference to the string, so the string must outlive it, and
// its state is never reset for a second Read.
class Reader {
public:
    explicit Reader(const std::string& rtf) : s_(rtf) {}

    bool Read(std::vector<TRichRun>& runs)
    {
        // Anything that does not begin exactly with "{\rtf" is damaged, including an empty string.
        if (s_.compare(0, 5, "{\\rtf") != 0) return false;
        size_t i = 0;
        const size_t n = s_.size();
        int depth = 0;
        while (i < n) {
            const char c = s_[i];
            if (c == '{') {
                if (++depth > RtfMaxDepth) return false;
                stack_.push_back(cur_);
                cur_.colorTable = false;
                skip_ = 0;
                ++i;
                continue;
            }
            if (c == '}') {
                // A '}' with no open group breaks the nesting, so the text is damaged.
                if (depth == 0) return false;
                // Stores a last colour entry that had values but no closing ';' before the table's
                // state is dropped.
                FlushColor();
                cur_ = stack_.back();
                stack_.pop_back();
                skip_ = 0;
                ++i;
                // The outer group closed: the rest is not the document's.
                if (--depth == 0) {
                    Finish(runs);
                    return true;
                }
                continue;
            }
            if (c == '\\') {
                if (!ControlWord(i)) return false;
                continue;
            }
            ++i;
            if (c == '\r' || c == '\n') continue;
            if (cur_.colorTable) {
                if (c == ';') EndColor();
                continue;
            }
            if (c == '\t') {
                Emit(U'\t');
                continue;
            }
            if (static_cast<unsigned char>(c) < 0x20) continue;
            // Bytes beyond ASCII are taken as they stand (the grid's texts
            // are UTF-8).
            if (skip_ > 0) {
                --skip_;
                continue;
            }
            EmitByte(c);
        }
        return false; // the outer group never closed
    }

private:
    // A control word or symbol at s_[i] ('\\'); false when it breaks the bounds.
    bool ControlWord(size_t& i)
    {
        const size_t n = s_.size();
        // A lone backslash at the very end is passed over.
        if (i + 1 >= n) {
            ++i;
            return true;
        }
        const char d = s_[i + 1];
        if (!IsLetter(d)) {
            i += 2;
            return Symbol(d, i);
        }
        size_t j = i + 1;
        while (j < n && IsLetter(s_[j])) {
            // At this point the word already has j-i-1 letters, so a 33rd letter makes the text
            // damaged.
            if (static_cast<int>(j - i) > RtfMaxWordLength) return false;
            ++j;
        }
        const std::string word = s_.substr(i + 1, j - i - 1);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A '-' only belongs to the parameter when a digit follows it; "\fs-" reads as \fs without
        // a parameter.
        if (j < n && s_[j] == '-' && j + 1 < n && IsDigit(s_[j + 1])) {
            negative = true;
            ++j;
        }
        const size_t digits = j;
        while (j < n && IsDigit(s_[j])) {
            // An 11th digit breaks the bound. Ten digits still fit in long long, and the value is
            // clamped to the int range after the sign is applied.
            if (static_cast<int>(j - digits) >= RtfMaxParamDigits) return false;
            param = param * 10 + (s_[j] - '0');
            hasParam = true;
            ++j;
        }
        if (negative) param = -param;
        // One space after a word is its delimiter and is consumed; any further spaces are text.
        if (j < n && s_[j] == ' ') ++j;
        i = j;
        Word(word, hasParam, static_cast<int>(std::clamp<long long>(param, INT32_MIN, INT32_MAX)));
        return true;
    }

    bool Symbol(char d, size_t& i)
    {
        switch (d) {
        case '\\':
        case '{':
        case '}':
            // Escaped braces and backslashes are text, except inside the colour table.
            if (!cur_.colorTable) Literal(static_cast<char32_t>(d));
            break;
        case '~': Literal(0xA0); break;
        case '_': Literal(0x2011); break;
        // "\*" hides the rest of the current group, whatever destination word follows.
        case '*': cur_.hidden = true; break;
        case '\r':
        case '\n': Break(); break;
        case '\'': {
            // \'hh: a character of the Windows-1252 code page.
            if (i + 1 < s_.size() && HexValue(s_[i]) >= 0 && HexValue(s_[i + 1]) >= 0) {
                const int v = HexValue(s_[i]) * 16 + HexValue(s_[i + 1]);
                i += 2;
                if (skip_ > 0) {
                    --skip_;
                    break;
                }
                const std::string u = DecodeWindows1252(std::string(1, static_cast<char>(v)));
                EmitText(u);
            }
            break;
        }
        default: break; // \- and other symbols show nothing
        }
        return true;
    }

    void Word(const std::string& w, bool hasParam, int p)
    {
        skip_ = 0;
        TRichFormat& f = cur_.format;
        if (cur_.colorTable) {
            // Colour parts are clamped to 0..255; a part the entry never names stays 0.
            const int v = std::clamp(p, 0, 255);
            int* part = w == "red" ? &red_ : w == "green" ? &green_ : w == "blue" ? &blue_ : nullptr;
            if (part) {
                *part = v;
                colorSeen_ = true;
            }
            return;
        }
        if (w == "par" || w == "line" || w == "sect" || w == "page") Break();
        else if (w == "tab") Emit(U'\t');
        else if (w == "b") f.Bold = !hasParam || p != 0;
        else if (w == "i") f.Italic = !hasParam || p != 0;
        else if (w == "ul") f.Underline = !hasParam || p != 0;
        else if (w == "ulnone") f.Underline = false;
        else if (w == "plain") {
            // \plain resets the format and colour but not hidden, so text in a hidden group stays
            // hidden.
            f = TRichFormat{};
            cur_.colorIndex = 0;
        } else if (w == "fs") f.SizeHalfPoints = hasParam ? std::clamp(p, 0, 3276) : 24;
        else if (w == "cf") cur_.colorIndex = std::max(p, 0);
        else if (w == "up") f.OffsetTwips = (hasParam ? std::clamp(p, 0, 3276) : 6) * 10;
        else if (w == "dn") f.OffsetTwips = -(hasParam ? std::clamp(p, 0, 3276) : 6) * 10;
        else if (w == "super") f.OffsetTwips = 40;
        else if (w == "sub") f.OffsetTwips = -40;
        else if (w == "nosupersub") f.OffsetTwips = 0;
        else if (w == "uc") cur_.uc = std::clamp(p, 0, 8);
        else if (w == "u") {
            Unicode(p < 0 ? p + 65536 : p);
            skip_ = cur_.uc;
        } else if (w == "colortbl") {
            cur_.colorTable = true;
            cur_.hidden = true;
            colors_.clear();
        } else if (w == "lquote") Literal(0x2018);
        else if (w == "rquote") Literal(0x2019);
        else if (w == "ldblquote") Literal(0x201C);
        else if (w == "rdblquote") Literal(0x201D);
        else if (w == "bullet") Literal(0x2022);
        else if (w == "endash") Literal(0x2013);
        else if (w == "emdash") Literal(0x2014);
        else if (HiddenDestination(w)) cur_.hidden = true;
    }

    void Unicode(int v)
    {
        const char32_t cp = static_cast<char32_t>(v & 0xFFFF);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // Two high surrogates in a row: the first becomes U+FFFD.
            if (highSurrogate_) Literal(0xFFFD);
            highSurrogate_ = cp;
            return;
        }
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            if (highSurrogate_) {
                // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                const char32_t full = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
                highSurrogate_ = 0;
                Literal(full);
            } else {
                Literal(0xFFFD);
            }
            return;
        }
        Literal(cp);
    }

    void EndColor()
    {
        // Parts are packed red in the low byte, then green and blue, so "\red255\green0\blue0;"
        // gives 0x0000FF. An entry with no values, such as the leading ";", becomes clNone.
        colors_.push_back(colorSeen_ ? static_cast<TColor>(red_ | (green_ << 8) | (blue_ << 16)) : clNone);
        red_ = green_ = blue_ = 0;
        colorSeen_ = false;
    }
    void FlushColor()
    {
        if (cur_.colorTable && colorSeen_) EndColor();
    }

    void Break() { Emit(U'\n'); }
    // A character given by a control (not counted by a \u skip).
    void Literal(char32_t cp)
    {
        // Characters given by control words are dropped inside the colour table.
        if (cur_.colorTable) return;
        Emit(cp);
    }
    void Emit(char32_t cp)
    {
        std::string u;
        AppendUtf8(u, cp);
        EmitText(u);
    }
    void EmitByte(char c) { EmitText(std::string(1, c)); }
    void EmitText(const std::string& t)
    {
        // Hidden text is dropped, but a pending high surrogate survives until visible text
        // arrives.
        if (cur_.hidden || cur_.colorTable) return;
        // A high surrogate followed by text instead of a low one becomes U+FFFD ahead of that
        // text.
        if (highSurrogate_) {
            // A high surrogate that no low one followed.
            highSurrogate_ = 0;
            std::string bad;
            AppendUtf8(bad, 0xFFFD);
            AppendRun(bad);
        }
        AppendRun(t);
    }
    void AppendRun(const std::string& t)
    {
        TRichFormat f = cur_.format;
        // \cf counts the table's entries from 0 (commonly the "auto" one).
        f.Color = cur_.colorIndex >= 0 && cur_.colorIndex < static_cast<int>(colors_.size())
                      ? colors_[static_cast<size_t>(cur_.colorIndex)]
                      : clNone;
        // Adjacent text with an equal format joins the last run instead of starting a new one.
        if (!runs_.empty() && runs_.back().Format == f)
            runs_.back().Text += t;
        else
            runs_.push_back({t, f});
    }
    // Called only when the outer group closes, which moves the runs out of the reader.
    void Finish(std::vector<TRichRun>& runs) { runs = std::move(runs_); }

    const std::string& s_;
    std::vector<GroupState> stack_;
    GroupState cur_;
    std::vector<TColor> colors_; // the colour table (clNone: an "auto" entry)
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSeen_ = false;
    int skip_ = 0;
    char32_t highSurrogate_ = 0;
    std::vector<TRichRun> runs_;
};

// The colour table of the runs' colours, in order of first use.
std::vector<TColor> ColorTable(const std::vector<TRichRun>& runs)
{
    // Linear search keeps the first-use order; clNone is never an entry because \cf0 stands for
    // it.
    std::vector<TColor> t;
    for (const TRichRun& r : runs)
        if (r.Format.Color != clNone && std::find(t.begin(), t.end(), r.Format.Color) == t.end())
            t.push_back(r.Format.Color);
    return t;
}

// A font name as RTF text (the characters that would end it dropped).
std::string FontNameText(const std::string& name)
{
    std::string out;
    for (char c : name)
        if (c != '\\' && c != '{' && c != '}' && c != ';' && static_cast<unsigned char>(c) >= 0x20) out += c;
    // An empty result, or one whose every character was dropped, falls back to Arial.
    return out.empty() ? "Arial" : out;
}

// Text as RTF: characters beyond ASCII as \u with a "?" stand-in, one per
// UTF-16 unit (a character beyond the 16-bit range as its surrogate pair).
void WriteText(std::string& out, const std::string& text)
{
    for (const char16_t u : Utf8ToWide(text)) {
        if (u == u'\n') out += "\\par\r\n";
        else if (u == u'\t') out += "\\tab ";
        else if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            // other control characters are not text
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
        }
    }
}

} // namespace

bool ReadRichText(const std::string& Rtf, std::vector<TRichRun>& Runs)
{
    Reader r(Rtf);
    std::vector<TRichRun> runs;
    if (r.Read(runs)) {
        Runs = std::move(runs);
        return true;
    }
    Runs.clear();
    if (!Rtf.empty()) Runs.push_back({Rtf, TRichFormat{}});
    return false;
}

std::string WriteRichText(const std::vector<TRichRun>& Runs, const std::string& FontName, int FontSizePoints)
{
    // Points are clamped to 1..1638, so baseSize stays within the reader's \fs range of 0..3276.
    const int baseSize = std::clamp(FontSizePoints, 1, 1638) * 2;
    const std::vector<TColor> colors = ColorTable(Runs);
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil " + FontNameText(FontName) + ";}}";
    if (!colors.empty()) {
        // The empty first entry keeps \cf0 free for clNone, so table colour k is written as
        // \cf(k+1).
        out += "\r\n{\\colortbl ;";
        for (TColor c : colors)
            out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                   std::to_string((c >> 16) & 0xFF) + ";";
        out += "}";
    }
    out += "\r\n\\uc1\\pard\\f0\\fs" + std::to_string(baseSize) + " ";
    // Starts from the state the header sets (default format at the base size), so each run writes
    // only the words that differ from the previous run.
    TRichFormat now;
    now.SizeHalfPoints = baseSize;
    for (const TRichRun& r : Runs) {
        TRichFormat f = r.Format;
        if (f.SizeHalfPoints <= 0) f.SizeHalfPoints = baseSize;
        std::string words;
        if (f.Bold != now.Bold) words += f.Bold ? "\\b" : "\\b0";
        if (f.Italic != now.Italic) words += f.Italic ? "\\i" : "\\i0";
        if (f.Underline != now.Underline) words += f.Underline ? "\\ul" : "\\ulnone";
        if (f.SizeHalfPoints != now.SizeHalfPoints) words += "\\fs" + std::to_string(f.SizeHalfPoints);
        if (f.Color != now.Color) {
            const auto at = std::find(colors.begin(), colors.end(), f.Color);
            // For example, with colours [A, B], a run coloured B writes \cf2, and returning to
            // clNone writes \cf0.
            words += "\\cf" + std::to_string(f.Color == clNone ? 0 : (at - colors.begin()) + 1);
        }
        if (f.OffsetTwips != now.OffsetTwips) {
            // Half-points of offset, up or down.
            const int half = f.OffsetTwips / 10;
            words += half > 0 ? "\\up" + std::to_string(half) : half < 0 ? "\\dn" + std::to_string(-half) : "\\up0";
        }
        // The trailing space ends the last word, so text that begins with a letter or digit is not
        // read as part of it.
        if (!words.empty()) out += words + " ";
        now = f;
        WriteText(out, r.Text);
    }
    out += "}";
    return out;
}

std::string RichRunsText(const std::vector<TRichRun>& Runs)
{
    std::string out;
    for (const TRichRun& r : Runs)
        for (char c : r.Text) {
            // Only '\n' is widened to CR LF; all other bytes are copied as they stand.
            if (c == '\n') out += "\r\n";
            else out += c;
        }
    return out;
}

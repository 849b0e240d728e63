// Mini-HTML text operations: entities, tag stripping, marking found text and
// the inline form-control tags.

#include "widgets/grid_render/Html_Render.h"
#include "widgets/grid_render/Html_Internal.h"

#include "platform/DrawText.h"
#include "platform/services/SysUtils.h"

#include <algorithm>
#include <vector>

namespace esghtml {

// Compares only ASCII letters without regard to case; bytes above 127 must match exactly. It
// returns false when word would run past the end of s.
bool MatchNoCase(const std::string& s, size_t at, std::string_view word)
{
    // Testing at > s.size() first keeps s.size() - at from wrapping around below zero.
    if (at > s.size() || s.size() - at < word.size()) return false;
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
    for (size_t k = 0; k < word.size(); ++k)
        if (up(s[at + k]) != up(word[k])) return false;
    return true;
}

// A plain left-to-right scan that uses the same ASCII case folding as MatchNoCase. An empty needle
// is found at from whenever from lies within hay.
size_t FindNoCase(const std::string& hay, std::string_view needle, size_t from)
{
    if (needle.empty()) return from <= hay.size() ? from : std::string::npos;
    if (hay.size() < needle.size()) return std::string::npos;
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
    // When from is past the last place the needle could start, the loop never runs and npos is
    // returned.
    for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && up(hay[i + k]) == up(needle[k])) ++k;
        if (k == needle.size()) return i;
    }
    return std::string::npos;
}

// Returns the text between the first two double quotes found at or after pos. It returns empty
// when pos is npos or when either quote is missing.
std::string QuotedAfter(const std::string& tag, size_t pos)
{
    if (pos == std::string::npos) return {};
    const size_t q1 = tag.find('"', pos);
    if (q1 == std::string::npos) return {};
    const size_t q2 = tag.find('"', q1 + 1);
    if (q2 == std::string::npos) return {};
    return tag.substr(q1 + 1, q2 - q1 - 1);
}

// Reads only the leading digits and stops at the first non-digit; an empty or non-numeric s gives
// 0, which is then clamped to lo. For example "123px" with lo 0 and hi 100 reads 1, 12, then 123,
// stops because 123 > hi, and returns 100. Stopping early keeps v below hi * 10 + 10.
int LeadingNumber(std::string_view s, int lo, int hi)
{
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        if (v > hi) break;
    }
    return int(std::clamp<long long>(v, lo, hi));
}

std::string ReplaceAllNoCase(std::string s, std::string_view from, std::string_view to)
{
    size_t p = 0;
    while ((p = FindNoCase(s, from, p)) != std::string::npos) {
        s.replace(p, from.size(), to);
        // Moving past the inserted text means a replacement is never searched again.
        p += to.size();
    }
    return s;
}

}  // namespace esghtml

using namespace esghtml;

namespace {

// An entity name paired with the UTF-8 bytes of the character it stands for.
struct TEntity {
    const char* name;
    const char* ch;
};

// Accented letters and signs, in the order they are decoded and encoded.
const TEntity kEntities[] = {
    {"&eacute;", "é"}, {"&egrave;", "è"}, {"&euml;", "ë"},   {"&ecirc;", "ê"},   {"&oacute;", "ó"},
    {"&ograve;", "ò"}, {"&ouml;", "ö"},   {"&ocirc;", "ô"},  {"&iacute;", "í"},  {"&igrave;", "ì"},
    {"&iuml;", "ï"},   {"&icirc;", "î"},  {"&uacute;", "ú"}, {"&ugrave;", "ù"},  {"&uuml;", "ü"},
    {"&ucirc;", "û"},  {"&aacute;", "á"}, {"&agrave;", "à"}, {"&auml;", "ä"},    {"&acirc;", "â"},
    {"&Eacute;", "É"}, {"&Egrave;", "È"}, {"&Euml;", "Ë"},   {"&Ecirc;", "Ê"},   {"&Oacute;", "Ó"},
    {"&Ograve;", "Ò"}, {"&Ouml;", "Ö"},   {"&Ocirc;", "Ô"},  {"&Iacute;", "Í"},  {"&Igrave;", "Ì"},
    {"&Iuml;", "Ï"},   {"&Icirc;", "Î"},  {"&Uacute;", "Ú"}, {"&Ugrave;", "Ù"},  {"&Uuml;", "Ü"},
    {"&Ucirc;", "Û"},  {"&Aacute;", "Á"}, {"&Agrave;", "À"}, {"&Auml;", "Ä"},    {"&Acirc;", "Â"},
    {"&ccedil;", "ç"}, {"&Ccedil;", "Ç"}, {"&oslash;", "ø"}, {"&Oslash;", "Ø"},  {"&aring;", "å"},
    {"&Aring;", "Å"},  {"&copy;", "©"},   {"&reg;", "®"},    {"&euro;", "€"},    {"&laquo;", "«"},
    {"&raquo;", "»"},  {"&atilde;", "ã"}, {"&Atilde;", "Ã"}, {"&otilde;", "õ"},  {"&Otilde;", "Õ"},
};

// Case-sensitive counterpart of ReplaceAllNoCase.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to)
{
    size_t p = 0;
    while ((p = s.find(from, p)) != std::string::npos) {
        s.replace(p, from.size(), to);
        p += to.size();
    }
    return s;
}

// The text's characters (UTF-8 sequences), each upper-cased where its
// upper case is one character.
std::vector<std::string> UpperChars(const std::string& s, bool caseSensitive)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        // Each element of out is one whole UTF-8 sequence, so element k is the k-th visible
        // character.
        const size_t n = size_t(Utf8CharLength(s, i));
        std::string c = s.substr(i, n);
        if (!caseSensitive) {
            std::string u = n == 1 ? UpperCase(c) : AnsiUpperCase(c);
            // The upper case is kept only when it is still one character, so hay and needle stay
            // aligned one element per character.
            if (Utf8Length(u) == 1) c = u;
        }
        out.push_back(c);
        i += n;
    }
    return out;
}

// Byte offset in text of the visible position n (1-based: the place before
// which n - 1 characters outside tags lie); npos when text has fewer. An
// opening mark goes after tags that stand there (atVisible), a closing
// mark before them.
size_t VisiblePosition(const std::string& text, size_t n, bool atVisible)
{
    size_t count = 0, p = 0;
    while (p < text.size()) {
        // Example: for "a<b>c" and n = 2, atVisible gives 4 (after "<b>") and !atVisible gives 1
        // (before it). n must be at least 1.
        if (count == n - 1 && !(atVisible && text[p] == '<')) return p;
        if (text[p] == '<') {
            const size_t gt = text.find('>', p);
            // An unclosed '<' makes the rest of the text count as tag.
            if (gt == std::string::npos) {
                p = text.size();
                break;
            }
            p = gt + 1;
            continue;
        }
        p += size_t(Utf8CharLength(text, p));
        ++count;
    }
    // When n is one past the last visible character, the text's end is returned.
    return count == n - 1 ? text.size() : std::string::npos;
}

// One "<CONTROL " tag found by ScanControls: where it starts ('<') and
// where it ends (after '>', or the text's end).
struct TControlTag {
    size_t start, end;
    std::string text;
};

// Collects non-overlapping control tags from left to right. A space is required after CONTROL, so
// text with "<CONTROL>" passes HTMLHasControls but yields no entries here.
std::vector<TControlTag> ScanControls(const std::string& text)
{
    std::vector<TControlTag> out;
    size_t p = 0;
    while ((p = FindNoCase(text, "<CONTROL ", p)) != std::string::npos) {
        const size_t gt = text.find('>', p);
        const size_t end = gt == std::string::npos ? text.size() : gt + 1;
        out.push_back({p, end, text.substr(p, end - p)});
        p = end;
    }
    return out;
}

// Raw attribute strings as ParseHTMLControlTag gives them; an empty string means the attribute is
// absent.
struct TControlAttrs {
    std::string type, id, value, width, height, prop, maxLen;
};

TControlAttrs ParseControl(const std::string& tag)
{
    TControlAttrs a;
    ParseHTMLControlTag(tag, a.type, a.id, a.value, a.width, a.height, a.prop, a.maxLen);
    return a;
}

// Returns the first tag whose ID matches. When none matches, attrs still holds the fields of the
// last tag parsed.
const TControlTag* FindControl(const std::vector<TControlTag>& tags, const std::string& id, TControlAttrs& attrs)
{
    for (const auto& t : tags) {
        attrs = ParseControl(t.text);
        if (attrs.id == id) return &t;
    }
    return nullptr;
}

// Set by SetHTMLHighlightColors and read back by the two highlight getters.
TColor g_highlight = clHighlight;
TColor g_highlightText = clHighlightText;
// The platform always offers visual styles; recorded when the unit starts.
const bool g_winXPOrLater = true;

}  // namespace

// One pass from left to right: what a decoded entity gives is never read
// again, so a literal "&quot;" written as "&amp;quot;" comes back as it was.
std::string DecodeHTMLEntities(const std::string& Text, bool All)
{
    static const std::pair<std::string_view, char> kBasic[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}};
    std::string s;
    s.reserve(Text.size());
    for (size_t i = 0; i < Text.size();) {
        if (Text[i] != '&') {
            s += Text[i++];
            continue;
        }
        bool done = false;
        // The four basic entities are matched without regard to case.
        for (const auto& [name, ch] : kBasic)
            if (MatchNoCase(Text, i, name)) {
                s += ch;
                i += name.size();
                done = true;
                break;
            }
        // The accented entities are matched case-sensitively, because names such as &eacute; and
        // &Eacute; differ only in case.
        if (!done && All)
            for (const auto& e : kEntities)
                if (Text.compare(i, std::string_view(e.name).size(), e.name) == 0) {
                    s += e.ch;
                    i += std::string_view(e.name).size();
                    done = true;
                    break;
                }
        // An '&' that starts no known entity is copied as it is.
        if (!done) s += Text[i++];
    }
    return s;
}

std::string EncodeHTMLEntities(const std::string& Text, bool All)
{
    std::string s;
    s.reserve(Text.size());
    // The basic characters are escaped first. The entity pass below then adds the only '&'
    // characters that must stay unescaped; in the other order, "é" would come out as
    // "&amp;eacute;".
    for (char c : Text) {
        switch (c) {
        case '&': s += "&amp;"; break;
        case '"': s += "&quot;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        default: s += c;
        }
    }
    if (All)
        for (const auto& e : kEntities) s = ReplaceAll(s, e.ch, e.name);
    return s;
}

std::string EncodeHTMLSpaces(const std::string& Text) { return ReplaceAll(Text, " ", "&nbsp;"); }

// <BR> and <HR> become line breaks, every other tag is dropped, and entities stay encoded.
std::string HTMLToPlainText(const std::string& Text)
{
    std::string s = ReplaceAllNoCase(Text, "<BR>", "\r\n");
    s = ReplaceAllNoCase(s, "<HR>", "\r\n");
    std::string r;
    size_t p = 0;
    while (true) {
        const size_t lt = s.find('<', p);
        if (lt == std::string::npos) break;
        r.append(s, p, lt - p);
        p = lt;
        const size_t gt = s.find('>', lt);
        // An unclosed '<' ends the scan with p at it, so the rest from '<' is kept.
        if (gt == std::string::npos) break;
        p = gt + 1;
    }
    r.append(s, p, std::string::npos);
    return r;
}

std::string StripHTMLTags(const std::string& Text)
{
    std::string r;
    size_t p = 0;
    while (true) {
        const size_t lt = Text.find('<', p);
        if (lt == std::string::npos) break;
        // '>' is searched from p, not from lt, so a '>' before the next '<' stops stripping. For
        // example "a>b<c>" comes back whole.
        const size_t gt = Text.find('>', p);
        if (gt == std::string::npos || gt < lt) break;
        r.append(Text, p, lt - p);
        p = gt + 1;
    }
    r.append(Text, p, std::string::npos);
    return r;
}

// The search runs over the visible characters of the tag-stripped text. Each match is then mapped
// back to byte offsets in the tagged text by VisiblePosition, and the match is wrapped in Tag.
std::string HTMLMarkText(const std::string& Text, const std::string& Find, const std::string& Tag,
                         bool CaseSensitive)
{
    if (Find.empty()) return Text;
    std::string text = Text, find = Find;
    std::string plain = StripHTMLTags(text);
    // Brackets that StripHTMLTags left in place would be read as tags by VisiblePosition. In that
    // case the original tags are dropped, and the plain text and the search text are both escaped
    // so that they still line up.
    if (text.find(find) != std::string::npos &&
        (plain.find('<') != std::string::npos || plain.find('>') != std::string::npos)) {
        plain = ReplaceAll(ReplaceAll(plain, "<", "&lt;"), ">", "&gt;");
        text = plain;
        find = ReplaceAll(ReplaceAll(find, "<", "&lt;"), ">", "&gt;");
    }
    const std::vector<std::string> hay = UpperChars(plain, CaseSensitive);
    const std::vector<std::string> needle = UpperChars(find, CaseSensitive);
    const std::string open = "<" + Tag + ">", close = "</" + Tag + ">";
    size_t c = 0;
    while (c + needle.size() <= hay.size()) {
        if (!std::equal(needle.begin(), needle.end(), hay.begin() + long(c))) {
            ++c;
            continue;
        }
        const size_t L = needle.size();
        // Example: for Text "ab", Find "B" and Tag "B", the match is at c = 1. at = 1 and to = 2,
        // so the result is "a<B>b</B>".
        const size_t at = VisiblePosition(text, c + 1, true);
        const size_t to = VisiblePosition(text, c + 1 + L, false);
        if (at == std::string::npos || to == std::string::npos) break;
        // The closing tag is inserted first, at the later offset, so the earlier offset in at
        // stays valid.
        text.insert(to, close);
        text.insert(at, open);
        // Skipping the matched characters stops marks from overlapping. Later positions are
        // recounted, and the tags just inserted are skipped by that count.
        c += L;
    }
    return text;
}

// Removes every open and close Tag without regard to case, then turns &lt; and &gt; back into
// brackets. This undoes the escaping HTMLMarkText may apply, but it also decodes any such entities
// that were already in Text.
std::string HTMLUnmarkText(const std::string& Text, const std::string& Tag)
{
    std::string s = Text;
    for (const std::string& t : {"<" + Tag + ">", "</" + Tag + ">"}) {
        size_t p;
        while ((p = FindNoCase(s, t)) != std::string::npos) s.erase(p, t.size());
    }
    s = ReplaceAll(s, "&lt;", "<");
    return ReplaceAll(s, "&gt;", ">");
}

// --- inline form controls ------------------------------------------------------------------

bool HTMLHasControls(const std::string& Text) { return FindNoCase(Text, "<CONTROL") != std::string::npos; }

// Each attribute is read from the first case-insensitive occurrence of its name anywhere in Tag.
// Type is upper-cased for comparison, and Value and Prop are decoded with all entities.
void ParseHTMLControlTag(const std::string& Tag, std::string& Type, std::string& Id, std::string& Value,
                         std::string& Width, std::string& Height, std::string& Prop, std::string& MaxLen)
{
    auto attr = [&](std::string_view name) { return QuotedAfter(Tag, FindNoCase(Tag, name)); };
    Type = UpperCase(attr("TYPE="));
    Id = attr("ID=");
    Value = DecodeHTMLEntities(attr("VALUE="), true);
    Width = attr("WIDTH=");
    Height = attr("HEIGHT=");
    Prop = DecodeHTMLEntities(attr("PROP="), true);
    MaxLen = attr("MAXLEN=");
}

// With an empty AfterId, the first editable control's ID is returned. Otherwise the ID of the next
// editable control after AfterId is returned, which is empty when AfterId is unknown or last.
// BUTTON, CHECK and RADIO controls are skipped.
std::string HTMLNextEditControlID(const std::string& Text, const std::string& AfterId)
{
    bool after = AfterId.empty();
    for (const auto& t : ScanControls(Text)) {
        const TControlAttrs a = ParseControl(t.text);
        if (after && a.type != "BUTTON" && a.type != "CHECK" && a.type != "RADIO") return a.id;
        if (a.id == AfterId) after = true;
    }
    return {};
}

bool HTMLGetControlValue(const std::string& Text, const std::string& Id, std::string& Value)
{
    TControlAttrs a;
    // Value is left untouched when no control has this ID.
    if (!FindControl(ScanControls(Text), Id, a)) return false;
    Value = a.value;
    return true;
}

std::string HTMLGetControlProp(const std::string& Text, const std::string& Id)
{
    TControlAttrs a;
    return FindControl(ScanControls(Text), Id, a) ? a.prop : std::string();
}

int HTMLGetControlMaxLen(const std::string& Text, const std::string& Id)
{
    TControlAttrs a;
    // A missing or non-numeric MAXLEN gives 0; larger values are clamped to kMaxSize.
    return FindControl(ScanControls(Text), Id, a) ? LeadingNumber(a.maxLen, 0, kMaxSize) : 0;
}

bool HTMLSetControlValue(std::string& Text, const std::string& Id, const std::string& NewValue)
{
    const auto tags = ScanControls(Text);
    TControlAttrs a;
    const TControlTag* t = FindControl(tags, Id, a);
    if (!t) return false;
    const std::string q = "\"";
    // The whole tag is rebuilt in a fixed order. ID, VALUE, WIDTH and TYPE are always written,
    // even when empty; PROP, MAXLEN and HEIGHT are written only when set; any other attribute is
    // dropped.
    std::string tag = "<CONTROL ID=" + q + Id + q + " VALUE=" + q + EncodeHTMLEntities(NewValue, true) + q +
                      " WIDTH=" + q + a.width + q + " TYPE=" + q + a.type + q;
    if (!a.prop.empty()) tag += " PROP=" + q + EncodeHTMLEntities(a.prop, true) + q;
    if (!a.maxLen.empty()) tag += " MAXLEN=" + q + a.maxLen + q;
    if (!a.height.empty()) tag += " HEIGHT=" + q + a.height + q;
    tag += ">";
    // The offsets from ScanControls still fit because Text has not changed since the scan. Only
    // the first control with this ID is replaced.
    Text = Text.substr(0, t->start) + tag + Text.substr(t->end);
    return true;
}

std::string HTMLClearRadioControls(const std::string& Text)
{
    std::string s = Text;
    std::vector<std::string> ids;
    // IDs are gathered first, because each HTMLSetControlValue call below rebuilds s and moves the
    // offsets of later tags.
    for (const auto& t : ScanControls(Text)) {
        const TControlAttrs a = ParseControl(t.text);
        if (a.type == "RADIO") ids.push_back(a.id);
    }
    for (const auto& id : ids) HTMLSetControlValue(s, id, "FALSE");
    return s;
}

// --- unit-wide settings ----------------------------------------------------------------------

void SetHTMLHighlightColors(TColor Background, TColor Text)
{
    // These are unit-wide values, returned by HTMLHighlightColor and HTMLHighlightTextColor.
    g_highlight = Background;
    g_highlightText = Text;
}

TColor HTMLHighlightColor() { return g_highlight; }
TColor HTMLHighlightTextColor() { return g_highlightText; }
bool CheckWinXPOrLater() { return g_winXPOrLater; }

/*
 * Reads XML from a byte source as a stream of tokens (start, end, text, end of document) without
 * building a tree. Bytes sit in one growing buffer. More drops what was used, counting its line
 * breaks for Line, and reads on. Next looks at the next bytes and hands off to Markup (then
 * StartTag or EndTag), TextToken or CDataToken, skipping comments, processing instructions and a
 * document type. Open elements are offsets into one string of their names, so each end tag is
 * checked against its start. Names, texts and values are views into the buffer or FDecoded, so
 * they hold only until the next call.
 */
#include "platform/XmlScanner.h"

#include "platform/services/TextFile.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bytes from 0x80 up count as name bytes, so UTF-8 names pass without being decoded.
bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The character a reference stands for ("lt", "#60", "#x3C"), appended to
// Out; false when it is none this scanner reads.
bool AppendReference(std::string_view Ref, std::string& Out)
{
    if (Ref == "lt") Out += '<';
    else if (Ref == "gt") Out += '>';
    else if (Ref == "amp") Out += '&';
    else if (Ref == "quot") Out += '"';
    else if (Ref == "apos") Out += '\'';
    else if (Ref.size() >= 2 && Ref[0] == '#') {
        // "#x3C" reads the digits "3C" as hex, giving 60, which is '<'; "#60" reads the same value
        // in decimal.
        const bool hex = Ref[1] == 'x';
        const std::string_view digits = Ref.substr(hex ? 2 : 1);
        // At most eight digits keep cp from overflowing: eight hex digits fit 32 bits.
        if (digits.empty() || digits.size() > 8) return false;
        char32_t cp = 0;
        for (char c : digits) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(d);
        }
        // Zero, values past the last code point and surrogate halves are refused, so Decode keeps
        // such a reference as written.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        AppendUtf8(Out, cp);
    } else
        return false;
    return true;
}

} // namespace

TXmlScanner::TXmlScanner(TSource Source) : FSource(std::move(Source)), FBuf(FirstBufferBytes) {}

long long TXmlScanner::Line() const
{
    // Lines already dropped by More, plus the breaks in the buffer before FPos, counted from 1.
    return FLinesBefore + 1 + std::count(FBuf.data(), FBuf.data() + FPos, '\n');
}

void TXmlScanner::Fail(const std::string& What) const { throw EXmlScanError(What, Line()); }

bool TXmlScanner::More()
{
    if (FEof) return false;
    // Used bytes are moved out first, so an unfinished tag or text starts the buffer and offsets
    // counted from FPos stay good.
    if (FPos > 0) {
        FLinesBefore += std::count(FBuf.data(), FBuf.data() + FPos, '\n');
        std::memmove(FBuf.data(), FBuf.data() + FPos, FEnd - FPos);
        FEnd -= FPos;
        FPos = 0;
    }
    // Only a full buffer grows, doubling up to MaxTagBytes. Once the buffer is at that size and
    // still full, one unfinished token fills it, and that fails.
    if (FEnd == FBuf.size()) {
        if (FBuf.size() >= MaxTagBytes) Fail("a tag longer than " + std::to_string(MaxTagBytes >> 20) + " MiB");
        FBuf.resize(std::min(FBuf.size() * 2, MaxTagBytes));
    }
    const std::size_t n = FSource(FBuf.data() + FEnd, FBuf.size() - FEnd);
    // A read of zero bytes ends the source for good; later calls return false at once.
    if (n == 0) {
        FEof = true;
        return false;
    }
    FEnd += n;
    // The first read may give fewer than three bytes, so more is read before the UTF-8 mark is
    // compared.
    if (!FStarted) {
        // A byte-order mark first is no text.
        while (FEnd < 3) {
            const std::size_t k = FSource(FBuf.data() + FEnd, FBuf.size() - FEnd);
            if (k == 0) break;
            FEnd += k;
        }
        FStarted = true;
        if (FEnd >= 3 && std::memcmp(FBuf.data(), "\xEF\xBB\xBF", 3) == 0) FPos = 3;
    }
    return true;
}

std::string_view TXmlScanner::LocalName() const
{
    // The prefix is dropped: "x:item" gives "item".
    const std::size_t colon = FName.find(':');
    return colon == std::string_view::npos ? FName : FName.substr(colon + 1);
}

std::string_view TXmlScanner::Attribute(std::string_view Local, bool* Found) const
{
    for (const TAttribute& a : FAttributes) {
        const std::size_t colon = a.Name.find(':');
        const std::string_view n = colon == std::string_view::npos ? a.Name : a.Name.substr(colon + 1);
        // Names starting with "xmlns" are namespace declarations and never match, so asking for
        // "a" does not find xmlns:a.
        if (n == Local && a.Name.substr(0, 5) != "xmlns") {
            if (Found) *Found = true;
            return a.Value;
        }
    }
    if (Found) *Found = false;
    return {};
}

void TXmlScanner::Skip(std::string_view Terminator, const char* What)
{
    for (;;) {
        const std::string_view in(FBuf.data() + FPos, FEnd - FPos);
        const std::size_t at = in.find(Terminator);
        if (at != std::string_view::npos) {
            FPos += at + Terminator.size();
            return;
        }
        // Let go of all but what could begin the terminator.
        const std::size_t keep = std::min(in.size(), Terminator.size() - 1);
        // For "-->" the last two bytes stay, so a "--" at the buffer's end still meets its ">"
        // after More.
        FPos = FEnd - keep;
        if (!More()) Fail(std::string("unclosed ") + What);
    }
}

void TXmlScanner::SkipDocumentType()
{
    // "<!DOCTYPE" up to its ">", an internal subset in brackets and quoted
    // texts included.
    int brackets = 0;
    char quote = 0;
    // Starts past the nine bytes of "<!DOCTYPE". quote and brackets keep their state across reads,
    // so the scan goes on where it stopped.
    std::size_t i = 9;
    for (;;) {
        for (; FPos + i < FEnd; ++i) {
            const char c = FBuf[FPos + i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '[')
                ++brackets;
            else if (c == ']')
                --brackets;
            else if (c == '>' && brackets <= 0) {
                FPos += i + 1;
                return;
            }
        }
        // Let go of what was looked at.
        FPos += i;
        i = 0;
        if (!More()) Fail("unclosed document type");
    }
}

void TXmlScanner::Decode(std::string_view Raw, std::string& Out, bool Attribute) const
{
    // In attribute values CR, LF and tab become spaces; in text only CR and CR LF become LF. Both
    // decode references.
    const std::string_view special = Attribute ? std::string_view("&\r\n\t") : std::string_view("&\r");
    for (std::size_t i = 0; i < Raw.size(); ++i) {
        // The run up to the next character that decodes, as it is.
        const std::size_t next = std::min(Raw.find_first_of(special, i), Raw.size());
        Out.append(Raw.substr(i, next - i));
        i = next;
        if (i == Raw.size()) break;
        const char c = Raw[i];
        if (c == '&') {
            // A reference ends within a few characters.
            const std::string_view ahead = Raw.substr(i + 1, 12);
            const std::size_t semi = ahead.find(';');
            if (semi != std::string_view::npos && AppendReference(ahead.substr(0, semi), Out)) {
                i += semi + 1;
                continue;
            }
            Out += c;  // not a reference read here: kept as it is written
        } else if (c == '\r') {
            // CR LF counts once: "a\r\nb" gives "a\nb" in text and "a b" in a value.
            if (i + 1 < Raw.size() && Raw[i + 1] == '\n') ++i;
            Out += Attribute ? ' ' : '\n';
        } else if (Attribute && (c == '\n' || c == '\t'))
            Out += ' ';
        else
            Out += c;
    }
}

TXmlScanner::TToken TXmlScanner::Next()
{
    // StartTag of "<x/>" set FPendingEnd, so this call gives its xtEnd without reading. The name
    // is copied to FEndName before FNames is cut back, since a view into FNames would see the cut
    // part.
    if (FPendingEnd) {
        // The end of an empty element.
        FPendingEnd = false;
        FEndName.assign(FNames, FOpen.back());
        FName = FEndName;
        FNames.resize(FOpen.back());
        FOpen.pop_back();
        if (FOpen.empty()) FRootDone = true;
        return xtEnd;
    }
    // An open CDATA section longer than a piece gives its next piece first.
    if (FInCData) return CDataToken();
    for (;;) {
        if (FPos == FEnd && !More()) {
            if (!FOpen.empty()) Fail("the text ends inside element \"" + std::string(std::string_view(FNames).substr(FOpen.back())) + "\"");
            if (!FRootDone) Fail("no root element");
            return xtEndOfDocument;
        }
        if (FBuf[FPos] == '<') {
            // One more read so the byte after '<' can be looked at.
            if (FEnd - FPos < 2 && !More()) Fail("the text ends inside a tag");
            if (FBuf[FPos + 1] == '/' || IsNameStart(FBuf[FPos + 1])) return Markup();
            if (FBuf[FPos + 1] == '?') {
                Skip("?>", "processing instruction");
                continue;
            }
            if (FBuf[FPos + 1] == '!') {
                // Reads until nine bytes, enough for "<![CDATA[" and "<!DOCTYPE", or the end; a
                // shorter head matches neither and fails as invalid markup.
                while (FEnd - FPos < 9 && More()) {
                }
                const std::string_view head(FBuf.data() + FPos, std::min<std::size_t>(9, FEnd - FPos));
                if (head.substr(0, 4) == "<!--") {
                    Skip("-->", "comment");
                    continue;
                }
                if (head == "<![CDATA[") {
                    if (FOpen.empty()) Fail("a CDATA section outside the root element");
                    FPos += 9;
                    FInCData = true;
                    return CDataToken();
                }
                // A document type is taken only before the root element; anywhere else it is
                // invalid markup.
                if (head == "<!DOCTYPE" && FOpen.empty() && !FRootDone) {
                    SkipDocumentType();
                    continue;
                }
            }
            Fail("invalid markup");
        }
        if (FOpen.empty()) {
            // Only blanks around the root element.
            while (FPos < FEnd && IsBlank(FBuf[FPos])) ++FPos;
            if (FPos < FEnd && FBuf[FPos] != '<') Fail(FRootDone ? "text after the root element" : "text before the root element");
            continue;
        }
        return TextToken();
    }
}

TXmlScanner::TToken TXmlScanner::Markup()
{
    // The tag's end: the first ">" outside a quoted attribute value.
    char quote = 0;
    // i counts from FPos and quote keeps its state across More, which moves the tag to the
    // buffer's start, so the scan resumes where it stopped.
    std::size_t i = 1;
    for (;;) {
        const char* p = FBuf.data() + FPos;
        const std::size_t n = FEnd - FPos;
        for (; i < n; ++i) {
            const char c = p[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '>')
                return p[1] == '/' ? EndTag(i) : StartTag(i);
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '<')
                Fail("\"<\" inside a tag");
        }
        // More fails once the unclosed tag fills MaxTagBytes.
        if (!More()) Fail("the text ends inside a tag");
    }
}

TXmlScanner::TToken TXmlScanner::StartTag(std::size_t End)
{
    if (FRootDone) Fail("a second root element");
    const char* p = FBuf.data() + FPos;
    std::size_t i = 1;
    while (i < End && IsNameChar(p[i])) ++i;
    const std::string_view name(p + 1, i - 1);
    FAttributes.clear();
    FDecoded.clear();
    FValueAt.clear();
    bool empty = false;
    for (;;) {
        // before marks where blanks begin, so an attribute written right after the name or a
        // value, with no blank between, fails.
        const std::size_t before = i;
        while (i < End && IsBlank(p[i])) ++i;
        if (i == End) break;
        if (p[i] == '/') {
            // The slash must be the last byte before '>'.
            if (i + 1 != End) Fail("\"/\" inside tag \"" + std::string(name) + "\"");
            empty = true;
            break;
        }
        if (i == before || !IsNameStart(p[i])) Fail("invalid attribute in tag \"" + std::string(name) + "\"");
        const std::size_t nameStart = i;
        while (i < End && IsNameChar(p[i])) ++i;
        const std::string_view an(p + nameStart, i - nameStart);
        while (i < End && IsBlank(p[i])) ++i;
        if (i == End || p[i] != '=') Fail("attribute \"" + std::string(an) + "\" without a value");
        ++i;
        while (i < End && IsBlank(p[i])) ++i;
        if (i == End || (p[i] != '"' && p[i] != '\'')) Fail("attribute \"" + std::string(an) + "\" without quotes");
        const char q = p[i++];
        const std::size_t valueStart = i;
        while (i < End && p[i] != q) ++i;
        if (i == End) Fail("unclosed attribute value");
        const std::string_view raw(p + valueStart, i - valueStart);
        if (raw.find('<') != std::string_view::npos) Fail("\"<\" in the value of attribute \"" + std::string(an) + "\"");
        ++i;
        // A value with nothing to decode is a view into the buffer and gets one npos in FValueAt.
        // A decoded value gets its start and end offsets in FDecoded.
        if (raw.find_first_of("&\r\n\t") == std::string_view::npos) {
            FAttributes.push_back({an, raw});
            FValueAt.push_back(std::string::npos);
        } else {
            // Decoded into FDecoded; the views are set once all are there.
            FValueAt.push_back(FDecoded.size());
            Decode(raw, FDecoded, true);
            FAttributes.push_back({an, std::string_view()});
            FValueAt.push_back(FDecoded.size());
        }
    }
    // Views into FDecoded are set only now, because appending can move its storage. Example: a="x"
    // b="&amp;" gives FValueAt [npos, 0, 1]. a uses one entry; b takes 0..1, which is "&", and
    // uses two.
    if (!FDecoded.empty()) {
        std::size_t k = 0;
        for (TAttribute& a : FAttributes) {
            if (FValueAt[k] != std::string::npos) {
                a.Value = std::string_view(FDecoded).substr(FValueAt[k], FValueAt[k + 1] - FValueAt[k]);
                ++k;
            }
            ++k;
        }
    }
    if (name.empty()) Fail("a tag without a name");
    // FOpen holds where this name starts in FNames; closing the element cuts FNames back to it.
    FOpen.push_back(FNames.size());
    FNames.append(name);
    FName = name;
    // End counts from FPos, so this steps past the '>'.
    FPos += End + 1;
    // For "/>" the matching xtEnd comes from the next call of Next.
    FPendingEnd = empty;
    return xtStart;
}

TXmlScanner::TToken TXmlScanner::EndTag(std::size_t End)
{
    const char* p = FBuf.data() + FPos;
    // Skips "</". Only blanks may follow the name.
    std::size_t i = 2;
    while (i < End && IsNameChar(p[i])) ++i;
    const std::string_view name(p + 2, i - 2);
    while (i < End && IsBlank(p[i])) ++i;
    if (i != End || name.empty()) Fail("invalid end tag");
    if (FOpen.empty()) Fail("end tag \"" + std::string(name) + "\" without its start");
    const std::string_view open = std::string_view(FNames).substr(FOpen.back());
    // An end tag must match the innermost open element: "<a><b></a>" fails here.
    if (open != name) Fail("end tag \"" + std::string(name) + "\" where \"" + std::string(open) + "\" ends");
    FName = name;
    FNames.resize(FOpen.back());
    FOpen.pop_back();
    // Once the root closes, any further start tag fails as a second root.
    if (FOpen.empty()) FRootDone = true;
    FPos += End + 1;
    return xtEnd;
}

TXmlScanner::TToken TXmlScanner::TextToken()
{
    for (;;) {
        const char* p = FBuf.data() + FPos;
        const std::size_t n = FEnd - FPos;
        // The text runs up to the next '<' in the buffer.
        const void* lt = std::memchr(p, '<', n);
        std::size_t len = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - p) : n;
        if (!lt) {
            // With no '<' in view, more is read until TextPieceBytes bytes wait or the source
            // ends. Past that the text goes out in pieces.
            if (n < TextPieceBytes && More()) continue;
            if (FEof) Fail("the text ends inside element \"" + std::string(std::string_view(FNames).substr(FOpen.back())) + "\"");
            // A piece of a long text: it ends before a reference or a CR that
            // the next piece completes.
            const std::size_t amp = std::string_view(p, len).rfind('&');
            // A piece ending in "x&am" stops before the '&', so "&amp;" is decoded whole with the
            // next piece.
            if (amp != std::string_view::npos && len - amp <= 12 &&
                std::string_view(p + amp, len - amp).find(';') == std::string_view::npos)
                len = amp;
            if (len > 0 && p[len - 1] == '\r') --len;
            if (len == 0) Fail("invalid text");
        }
        const std::string_view raw(p, len);
        FPos += len;
        // Text with no reference or CR is a view into the buffer. Otherwise it is decoded into
        // FDecoded, which is cleared, so values a start tag decoded there no longer hold.
        if (raw.find_first_of("&\r") == std::string_view::npos) {
            FText = raw;
        } else {
            FDecoded.clear();
            Decode(raw, FDecoded, false);
            FText = FDecoded;
        }
        return xtText;
    }
}

TXmlScanner::TToken TXmlScanner::CDataToken()
{
    // A CDATA section is text of any length, handed on as it is written: in
    // pieces, each at most what the buffer holds, like other text.
    for (;;) {
        const std::string_view in(FBuf.data() + FPos, FEnd - FPos);
        // Once "]]>" is in view, the text before it is the last piece and the scanner leaves the
        // section.
        const std::size_t end = in.find("]]>");
        if (end != std::string_view::npos) {
            FText = in.substr(0, end);
            FPos += end + 3;
            FInCData = false;
            return xtText;
        }
        if (in.size() < TextPieceBytes && More()) continue;
        // A missing "]]>" is an error only at the source's end. Otherwise, with "ab]]" in view,
        // the piece is "ab" and "]]" waits for the next call.
        if (FEof) Fail("unclosed CDATA section");
        // A piece: all but the last two bytes, which may begin the end.
        FText = in.substr(0, in.size() - 2);
        FPos += FText.size();
        return xtText;
    }
}

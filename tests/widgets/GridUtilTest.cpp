/*
 * Tests of the grid's text helpers. They cover the wide-text codec, line-break and quoting codecs,
 * detection of cell text kinds, mixed casing, clipboard HTML offsets, URL anchors and search
 * helpers, plus limit clamping, colour hex text, OEM conversion and string joining. Most tests are
 * tables of input and expected output, and each row is labelled with its input on failure. Chars
 * builds UTF-8 text from code points so the tests can state encoded bytes exactly.
 */
#include "widgets/GridUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// A text of the given characters (code points), each stored as UTF-8.
std::string Chars(std::initializer_list<unsigned> cps)
{
    WideString w;
    // Each code point becomes one 16-bit unit, so only values up to 0xFFFF are meant here.
    for (unsigned c : cps) w += static_cast<char16_t>(c);
    return WideToUtf8(w);
}

} // namespace

TEST(GridUtil, WideTextRoundTrip)
{
    const std::string euro = EncodeWideText(u"\u20AC");
    // The wide encoding is the prefix "|\" followed by each 16-bit unit as two characters, high
    // byte first. U+20AC gives 0x20 (32) then 0xAC (172), and 172 takes two bytes in UTF-8.
    EXPECT_EQ(euro, "|\\" + Chars({32, 172}));
    EXPECT_EQ(DecodeWideText(euro), u"\u20AC");

    // Characters 0 and above 255 survive the trip, also next to ASCII.
    const WideString mixed = u"a\u0000\u4E2D\u00FFz"s;
    EXPECT_EQ(DecodeWideText(EncodeWideText(mixed)), mixed);
    // A surrogate pair is carried unit by unit.
    EXPECT_EQ(DecodeWideText(EncodeWideText(u"\U0001F600")), u"\U0001F600");

    // Text without the prefix is decoded as UTF-8.
    EXPECT_EQ(DecodeWideText("plain \xC3\xA9"), u"plain \u00E9");
    // An odd last character after the prefix is dropped.
    EXPECT_EQ(DecodeWideText("|\\" + "\0A"s + "B"), u"A");
    EXPECT_EQ(DecodeWideText("|\\"), u"");
    // WidePos returns a 1-based position, 3 here, and 0 when the text is absent.
    EXPECT_EQ(WidePos(u"\u20AC", u"ab\u20AC"), 3);
    EXPECT_EQ(WidePos(u"x", u"ab"), 0);
}

// EncodeLineBreaks turns CRLF into tab plus backspace and NUL into 0x01, while a lone LF stays.
// QuoteMultiLine wraps the text in quotes with CRLF turned into VT. TildeToCRLF turns a lone "^"
// into an empty string but leaves it inside other text.
TEST(GridUtil, LineBreakCodecs)
{
    struct Case {
        const char* name;
        std::string (*fn)(std::string_view);
        std::string in, out;
    } cases[] = {
        {"encode", EncodeLineBreaks, "a\r\nb\0c"s, "a\t\bb\x01"s + "c"},
        {"encode without CR keeps LF", EncodeLineBreaks, "a\nb", "a\nb"},
        {"escape", EscapeNewlines, "a\r\nb", "a\\nb"},
        {"unescape", UnescapeNewlines, "a\\nb\\n", "a\rb\r"},
        {"quote", QuoteMultiLine, "a\r\nb", "\"a\vb\""},
        {"quote keeps inner quotes", QuoteMultiLine, "a\"b", "\"a\"b\""},
        {"vt", VTToCRLF, "a\vb", "a\r\nb"},
        {"crlf to lf", CRLFToLF, "a\r\nb\rc", "a\nb\rc"},
        {"cr to lf", CRToLF, "a\rb", "a\nb"},
        {"remove cr", RemoveCR, "a\r\nb", "a\nb"},
        {"cr to tilde", CRToTilde, "a\r\nb", "a~b"},
        {"tilde", TildeToCRLF, "a~b", "a\r\nb"},
        {"caret alone", TildeToCRLF, "^", ""},
        {"caret inside", TildeToCRLF, "a^", "a^"},
        {"br", CRToBR, "a\r\nb", "a<br>\nb"},
        {"double quotes", DoubleQuoteChars, "a\"b", "a\"\"b"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.name;

    // With true, DecodeLineBreaks reverses EncodeLineBreaks. With false, the text is cut at the
    // first encoded break, so "a\t\bb" yields "a".
    EXPECT_EQ(DecodeLineBreaks("a\t\bb\x01"s + "c", true), "a\r\nb\0c"s);
    EXPECT_EQ(DecodeLineBreaks("a\t\bb", false), "a");
    // A tab without line-feed code is a real tab.
    EXPECT_EQ(DecodeLineBreaks("a\tb", true), "a\tb");
    // Each doubled pair collapses to one character: three quotes become two and the trailing pair
    // becomes one.
    EXPECT_EQ(UndoubleChar('"', "a\"\"\"b\"\""), "a\"\"b\"");
    EXPECT_EQ(UndoubleChar('x', "abc"), "abc");
}

// A leading "=" means formula, "{\rtf" rich text, and a tag-like "<" HTML only when html is true.
// Wide text is first decoded: a decoded "=1" counts as a formula, while "x=" forms one unit and
// stays wide text.
TEST(GridUtil, CellTextKinds)
{
    struct Case {
        std::string text;
        bool html;
        int kind;
    } cases[] = {
        {"", true, ctkPlain},
        {"=1+2", true, ctkFormula},
        {"{\\rtf1 x}", true, ctkRichText},
        {"<b>x</b>", true, ctkHTML},
        {"<b>x</b>", false, ctkPlain},
        {"<B>bold", true, ctkHTML},
        {"a < b", true, ctkPlain},
        {EncodeWideText(u"x"), true, ctkWideText},
        {"|\\\0="s + "\0"s + "1", true, ctkFormula},
        {"|\\x=", true, ctkWideText},
        {"x<", true, ctkPlain},
        {"a<c", true, ctkPlain},
        {"{", true, ctkPlain},
        {"x </", true, ctkHTML},
    };
    for (const Case& c : cases) EXPECT_EQ(CellTextKind(c.text, c.html), c.kind) << c.text;
}

// The first letter of each word is upper-cased and the rest lower-cased. "Mc" names and Roman
// numerals keep their inner capitals, and apostrophes, hyphens, dots and commas also start a word.
TEST(GridUtil, MixedCase)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"o'NEIL-SMITH", "O'Neil-Smith"}, {"MCDONALD", "McDonald"},         {"HENRY III", "Henry III"},
        {"john mcdonald", "John McDonald"}, {"louis II", "Louis II"},        {"ÉCOLE été", "École Été"},
        {"", ""},                          {"a.b,c d", "A.B,C D"},
    };
    for (const Case& c : cases) EXPECT_EQ(MixedCaseText(c.in), c.out) << c.in;
}

TEST(GridUtil, ClipboardHTMLOffsetsPointIntoTheText)
{
    for (const std::string& frag : {"<b>x</b>"s, "12345"s, ""s, "caf\xC3\xA9"s}) {
        const std::string out = MakeClipboardHTML(frag);
        // Each header field is followed by exactly 8 decimal digits and CRLF, and those digits are
        // read as a byte offset.
        auto number = [&](const std::string& key) {
            const size_t p = out.find(key);
            EXPECT_NE(p, std::string::npos) << key;
            const std::string digits = out.substr(p + key.size(), 8);
            EXPECT_EQ(out.substr(p + key.size() + 8, 2), "\r\n");
            return static_cast<size_t>(std::stoul(digits));
        };
        const size_t startHtml = number("StartHTML:");
        const size_t endHtml = number("EndHTML:");
        const size_t startFrag = number("StartFragment:");
        const size_t endFrag = number("EndFragment:");
        // The offsets must point at the DOCTYPE, the end of the text and just after and before the
        // fragment markers, so the fragment between them equals the input, counted in bytes for
        // UTF-8 input.
        EXPECT_EQ(out.compare(startHtml, 9, "<!DOCTYPE"), 0);
        EXPECT_EQ(endHtml, out.size());
        const std::string startMark = "<!--StartFragment-->";
        EXPECT_EQ(out.find(startMark) + startMark.size(), startFrag);
        EXPECT_EQ(out.find("<!--EndFragment-->"), endFrag);
        EXPECT_EQ(out.substr(startFrag, endFrag - startFrag), frag);
    }
    const std::string five = MakeClipboardHTML("abcde");
    // For a 5-byte fragment the HTML ends at byte 311 and the fragment at byte 279.
    EXPECT_NE(five.find("EndHTML:00000311\r\n"), std::string::npos);
    EXPECT_NE(five.find("EndFragment:00000279\r\n"), std::string::npos);
}

TEST(GridUtil, URLToAnchor)
{
    std::string r = "untouched";
    // When the prefix is absent the function returns false and leaves the result as it was.
    EXPECT_FALSE(URLToAnchor("no link here", "HTTP://", r));
    EXPECT_EQ(r, "untouched");

    ASSERT_TRUE(URLToAnchor("see http://a.b/c_d?x <now>", "HTTP://", r));
    // The prefix is matched regardless of case. The link here stops before "?", and the remaining
    // text has "<" and ">" escaped.
    EXPECT_EQ(r, "see <a href=\"http://a.b/c_d\">http://a.b/c_d</a>?x &lt;now&gt;");
    ASSERT_TRUE(URLToAnchor("www.x.org", "WWW.", r));
    EXPECT_EQ(r, "<a href=\"www.x.org\">www.x.org</a>");
}

TEST(GridUtil, SearchingHelpers)
{
    int pos = -5;
    struct Case {
        std::string text;
        int expected;
    } singles[] = {{"a\"\"b", 0}, {"a\"b", 2}, {"ab\"", 3}, {"\"\"\"x", 3}, {"a\"\"", 3}, {"", 0}};
    for (const Case& c : singles) {
        EXPECT_EQ(SingleCharPos('"', c.text, pos), c.expected) << c.text;
        EXPECT_EQ(pos, c.expected);
    }
    // Only the single quotes at positions 2 and 7 count; the doubled pair in the middle does not.
    EXPECT_EQ(SingleCharCount('"', "a\"b\"\"c\"d"), 2);

    std::string s = "key=value=x";
    EXPECT_EQ(CutFirstPart(s, "="), "key");
    EXPECT_EQ(s, "value=x");
    // Without the separator nothing is cut and the text is left as it was.
    EXPECT_EQ(CutFirstPart(s, ";"), "");
    EXPECT_EQ(s, "value=x");

    std::string text = "one\r\ntwo\rthree";
    std::string line;
    // With true, the line ends at CRLF and the rest stays in text; a text without a break is taken
    // whole and leaves text empty.
    TakeLine(text, true, line);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(text, "two\rthree");
    TakeLine(text, false, line);
    EXPECT_EQ(line, "two");
    EXPECT_EQ(text, "");
    text = "last";
    TakeLine(text, true, line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(text, "");

    pos = 7;
    // CharPosEx leaves pos unchanged when the character is missing, whereas FindSubstr resets pos
    // to 0.
    EXPECT_EQ(CharPosEx('z', "abc", pos), 0);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(CharPosEx('c', "abc", pos), 3);
    EXPECT_EQ(FindSubstr("x", "abc", pos), 0);
    EXPECT_EQ(pos, 0);
    // Only the text is upper-cased, so a lower-case search string is never found.
    EXPECT_EQ(UpperPos("BC", "abc"), 2);
    EXPECT_EQ(UpperPos("bc", "abc"), 0);
    // With true, each CR separates a line, giving 3; with false the text counts as one line.
    EXPECT_EQ(TextLineCount("a\rb\rc", true), 3);
    EXPECT_EQ(TextLineCount("a\rb\rc", false), 1);

    std::string url = "https://x/mailto:y";
    // Only a protocol at the start is removed; "mailto:" later in the text stays.
    StripURLProtocol(url);
    EXPECT_EQ(url, "x/mailto:y");
    url = "mailto:me@x";
    EXPECT_TRUE(IsURLText(url));
    StripURLProtocol(url);
    EXPECT_EQ(url, "me@x");

    std::string masked = "p\xC3\xA4ss";
    // Each character is replaced, not each byte: the two-byte "ä" yields one star.
    FillChars(masked, '*');
    EXPECT_EQ(masked, "****");
}

TEST(GridUtil, ClampAndColour)
{
    // A limit of 0 is treated as "no limit", and equal limits disable clamping. So (5,10,0) rises
    // to 10, (50,7,7) stays 50 and (-3,0,20) stays -3.
    EXPECT_EQ(ClampToLimits(5, 10, 0), 10);
    EXPECT_EQ(ClampToLimits(50, 10, 20), 20);
    EXPECT_EQ(ClampToLimits(50, 7, 7), 50);
    EXPECT_EQ(ClampToLimits(-3, 0, 20), -3);
    // Bytes are written lowest first: 0x123456 gives "563412".
    EXPECT_EQ(ColorToHex(0x00123456), "563412");
    EXPECT_EQ(ColorToHex(0x000000FF), "FF0000");
}

TEST(GridUtil, OemRoundTrip)
{
    const std::string text = "\xC3\x84rger \xC2\xB0" "C"; // "Ärger °C"
    // Conversion to the OEM code page and back must restore the UTF-8 text.
    const std::string oem = StrToOem(text);
    EXPECT_EQ(oem, "\x8E" "rger \xF8" "C");
    EXPECT_EQ(OemToStr(oem), text);
    // A character missing from the code page becomes "?".
    EXPECT_EQ(StrToOem("\xE2\x82\xAC"), "?"); // no euro sign in the code page
}

TEST(GridUtil, JoinStrings)
{
    TStringList l;
    l.Add("a");
    l.Add("");
    l.Add("bc");
    // Strings are joined without a separator, so the empty entry adds nothing.
    EXPECT_EQ(JoinStrings(l), "abc");
}

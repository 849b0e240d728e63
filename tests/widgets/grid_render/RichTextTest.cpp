// The rich text of cells: what the reader takes from a text (also a
// damaged or hostile one), and what the writer gives, read back by our
// reader and by an independent one (Debian's unrtf).

#include "widgets/grid_render/RichText.h"

#include "support/RunTool.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Plain(const std::string& rtf, bool* ok = nullptr)
{
    std::vector<TRichRun> runs;
    const bool read = ReadRichText(rtf, runs);
    if (ok) *ok = read;
    return RichRunsText(runs);
}

TRichFormat Fmt(bool b, bool i, bool u, int offset = 0)
{
    TRichFormat f;
    f.Bold = b;
    f.Italic = i;
    f.Underline = u;
    f.OffsetTwips = offset;
    return f;
}

// The text unrtf (Debian package unrtf, installed by scripts/install-deps;
// without it this fails) reads from a rich text: what follows its header.
std::string Unrtf(const std::string& rtf)
{
    TempDir dir;
    const std::string in = dir.file("cell.rtf");
    WriteFile(in, rtf);
    const std::string text = RunTool("unrtf --text '" + in + "'");
    const std::string rule = "-----------------\n";
    const size_t at = text.find(rule);
    EXPECT_NE(at, std::string::npos) << text;
    std::string body = at == std::string::npos ? text : text.substr(at + rule.size());
    while (!body.empty() && (body.back() == '\n' || body.back() == ' ')) body.pop_back();
    return body;
}

} // namespace

// A cell with bold, italic and a superscript run, written and read back by
// unrtf as the same plain text.
TEST(RichText, WrittenTextReadsBackInUnrtf)
{
    const std::vector<TRichRun> runs = {
        {"Temp ", {}},           {"bold", Fmt(true, false, false)}, {" and ", {}},
        {"ital", Fmt(false, true, false)}, {" m", {}}, {"2", Fmt(false, false, false, 40)},
        {"\nNext {line} \\ end", Fmt(false, false, true)},
    };
    const std::string rtf = WriteRichText(runs, "Arial", 10);
    EXPECT_EQ(Unrtf(rtf), "Temp bold and ital m2\nNext {line} \\ end");
    EXPECT_EQ(Plain(rtf), "Temp bold and ital m2\r\nNext {line} \\ end");
}

// What the writer gives, our reader takes back: texts and formats, colours
// and characters beyond ASCII (one beyond the 16-bit range).
TEST(RichText, WrittenRunsReadBackAsTheyWere)
{
    TRichFormat red = Fmt(true, false, true, -40);
    red.Color = 0x0000FF;
    red.SizeHalfPoints = 36;
    TRichFormat blue = Fmt(false, true, false, 40);
    blue.Color = 0xFF0000;
    blue.SizeHalfPoints = 20;
    const std::vector<TRichRun> runs = {{"H\xE2\x82\x82O ", red}, {"caf\xC3\xA9 \xF0\x9F\x98\x80\ttab", blue}};
    std::vector<TRichRun> back;
    ASSERT_TRUE(ReadRichText(WriteRichText(runs, "Arial", 10), back));
    EXPECT_EQ(back, runs);
}

// The reader, case by case: what it shows and whether the text is whole.
TEST(RichText, ReaderCases)
{
    struct Case {
        const char* name;
        std::string rtf;
        std::string plain;
        bool ok;
    };
    const std::string deep = "{\\rtf1 " + std::string(200, '{') + "x" + std::string(200, '}') + "}";
    const std::string fine = "{\\rtf1 " + std::string(50, '{') + "x" + std::string(50, '}') + "}";
    const std::string longWord = "{\\rtf1 \\" + std::string(40, 'a') + " x}";
    const Case cases[] = {
        {"paragraphs and tables", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World}", "Hello\r\nWorld", true},
        {"escaped characters", "{\\rtf1 a\\\\b\\{c\\}}", "a\\b{c}", true},
        {"code page character", "{\\rtf1 caf\\'e9 \\'80}", "caf\xC3\xA9 \xE2\x82\xAC", true},
        {"unicode with its stand-in", "{\\rtf1\\uc1 \\u8364?x}", "\xE2\x82\xACx", true},
        {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", "\xF0\x9F\x98\x80", true},
        {"lone surrogate", "{\\rtf1 \\u-10179?x}", "\xEF\xBF\xBDx", true},
        {"hidden destinations", "{\\rtf1{\\*\\generator Msftedit;}{\\info{\\title T}}Text\\tab end}", "Text\tend", true},
        {"unknown words pass", "{\\rtf1\\mystery42 a\\zz b}", "ab", true},
        {"text after the document", "{\\rtf1 a}junk", "a", true},
        {"nesting within the bound", fine, "x", true},
        {"no rtf header", "{\\b x}", "{\\b x}", false},
        {"outer group not closed", "{\\rtf1 abc", "{\\rtf1 abc", false},
        {"too deep", deep, deep, false},
        {"control word too long", longWord, longWord, false},
        {"parameter too long", "{\\rtf1 \\fs12345678901 x}", "{\\rtf1 \\fs12345678901 x}", false},
        {"closing brace too many", "{\\rtf1 a}}", "a", true},
        {"backslash at the end", "{\\rtf1 a\\", "{\\rtf1 a\\", false},
        {"broken hex", "{\\rtf1 a\\'zzb}", "azzb", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        EXPECT_EQ(Plain(c.rtf, &ok), c.plain);
        EXPECT_EQ(ok, c.ok);
    }
}

// The formats the reader knows, each on a run of its own.
TEST(RichText, ReaderFormats)
{
    std::vector<TRichRun> runs;
    ASSERT_TRUE(ReadRichText("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                             "\\b B\\b0 \\i I\\i0 \\ul U\\ulnone \\fs40 S\\fs24 \\cf2 C\\cf0 \\up4 P\\up0 "
                             "\\dn4 Q\\dn0 {\\b\\i G}N\\b\\plain Z}",
                             runs));
    std::vector<std::string> texts;
    for (const TRichRun& r : runs) texts.push_back(r.Text);
    ASSERT_EQ(texts, (std::vector<std::string>{"B", "I", "U", "S", "C", "P", "Q", "G", "N", "Z"}));
    EXPECT_TRUE(runs[0].Format.Bold);
    EXPECT_TRUE(runs[1].Format.Italic && !runs[1].Format.Bold);
    EXPECT_TRUE(runs[2].Format.Underline);
    EXPECT_EQ(runs[3].Format.SizeHalfPoints, 40);
    EXPECT_EQ(runs[4].Format.Color, TColor(0xFF0000));
    EXPECT_EQ(runs[4].Format.SizeHalfPoints, 24);
    EXPECT_EQ(runs[5].Format.OffsetTwips, 40);
    EXPECT_EQ(runs[6].Format.OffsetTwips, -40);
    EXPECT_TRUE(runs[7].Format.Bold && runs[7].Format.Italic);
    // The group's formats end with it.
    EXPECT_FALSE(runs[8].Format.Bold);
    EXPECT_EQ(runs[9].Format, TRichFormat{});
}

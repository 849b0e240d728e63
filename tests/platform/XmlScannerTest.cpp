// The streaming XML scanner: the tokens of well-formed text whatever the
// pieces it arrives in, the references and line ends it decodes, and the
// line of what it refuses.

#include "platform/XmlScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The tokens of the text handed over in pieces of at most Piece bytes, as
// one line: <name a=v;>, </name>, [text] (consecutive texts joined), or
// "ERR <what> @<line>" where the scanner stops.
std::string Tokens(const std::string& Xml, std::size_t Piece)
{
    std::size_t at = 0;
    TXmlScanner x([&](char* b, std::size_t n) {
        const std::size_t k = std::min({n, Piece, Xml.size() - at});
        std::memcpy(b, Xml.data() + at, k);
        at += k;
        return k;
    });
    std::string out, text;
    const auto flush = [&] {
        if (!text.empty()) out += "[" + text + "]";
        text.clear();
    };
    try {
        for (TXmlScanner::TToken t; (t = x.Next()) != TXmlScanner::xtEndOfDocument;) {
            if (t == TXmlScanner::xtText) {
                text += x.Text();
                continue;
            }
            flush();
            if (t == TXmlScanner::xtStart) {
                out += "<" + std::string(x.Name());
                for (const auto& a : x.Attributes()) out += " " + std::string(a.Name) + "=" + std::string(a.Value) + ";";
                out += ">";
            } else
                out += "</" + std::string(x.Name()) + ">";
        }
        flush();
    } catch (const EXmlScanError& e) {
        flush();
        out += " ERR " + std::string(e.what()) + " @" + std::to_string(e.Line());
    }
    return out;
}

} // namespace

TEST(XmlScanner, TokensAreTheSameInAnyPieces)
{
    struct Case {
        std::string xml, tokens;
    } cases[] = {
        {"<a/>", "<a></a>"},
        // A mark, a declaration, a comment and a document type before the
        // root; blanks around it are no text.
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE a [<!ENTITY e \"x>\">]>\n<a>t</a>\n<!--end-->\n",
         "<a>[t]</a>"},
        // The five entities and character references; another reference
        // stays as it is written (nothing is expanded).
        {"<a>&lt;&gt;&amp;&quot;&apos; &#65;&#x42;&#x263A; &e; & x</a>", "<a>[<>&\"' AB\xE2\x98\xBA &e; & x]</a>"},
        // Line ends become LF in text; TAB, CR and LF blanks in attribute
        // values, but not when written as references.
        {"<a x='1\r\n2\t3\n4&#10;'>l1\r\nl2\rl3</a>", "<a x=1 2 3 4\n;>[l1\nl2\nl3]</a>"},
        {"<p:a xmlns:p=\"u\" q=\"x>y\"><p:b/><![CDATA[<raw>&amp;]]></p:a>", "<p:a xmlns:p=u; q=x>y;><p:b></p:b>[<raw>&amp;]</p:a>"},
        {"<a>\r\n  <b>x</b>\r\n</a>", "<a>[\n  ]<b>[x]</b>[\n]</a>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(Tokens(c.xml, 1 << 20), c.tokens);
        EXPECT_EQ(Tokens(c.xml, 1), c.tokens);
        EXPECT_EQ(Tokens(c.xml, 3), c.tokens);
    }
}

TEST(XmlScanner, TextNotWellFormedIsRefusedAtItsLine)
{
    struct Case {
        std::string xml, refusal;
    } cases[] = {
        {"<a>\n<b>\n</a>", "end tag \"a\" where \"b\" ends @3"},
        {"<a>\n<b>x", "the text ends inside element \"b\" @2"},
        {"<a/><b/>", "a second root element @1"},
        {"<a/>\ntext", "text after the root element @2"},
        {"", "no root element @1"},
        {"<a x=1/>", "attribute \"x\" without quotes @1"},
        {"<a x='<'/>", "\"<\" in the value of attribute \"x\" @1"},
        {"<a><!-- open</a>", "unclosed comment @1"},
        {"<a>\n\n<![CDATA[x</a>", "unclosed CDATA section @3"},
        {"<a>< b/></a>", "invalid markup @1"},
        {"<a></a >", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        for (std::size_t piece : {std::size_t(1), std::size_t(1) << 20}) {
            const std::string tokens = Tokens(c.xml, piece);
            const std::size_t err = tokens.find(" ERR ");
            EXPECT_EQ(err == std::string::npos ? std::string() : tokens.substr(err + 5), c.refusal) << piece;
        }
    }
}

// Text longer than what the scanner hands on at once comes in pieces that
// join to the text, a reference or a CR LF at a piece's end included; a
// tag longer than the most it takes is refused without holding more.
TEST(XmlScanner, LongTextComesInPiecesAndAnEndlessTagIsRefused)
{
    // A text of references, CR LFs and three-byte characters one after
    // the other, moved by 0 to 11 bytes: wherever a piece ends, it cuts one
    // of them at every place over the runs.
    const std::string unit = "ab&amp;\r\n\xE2\x82\xAC", decoded = "ab&\n\xE2\x82\xAC";
    const std::size_t units = (2 * TXmlScanner::TextPieceBytes + 4096) / unit.size();
    for (std::size_t shift = 0; shift < unit.size(); ++shift) {
        std::string xml = "<a>" + std::string(shift, 'x'), expected(shift, 'x');
        for (std::size_t i = 0; i < units; ++i) {
            xml += unit;
            expected += decoded;
        }
        xml += "</a>";
        std::size_t at = 0, texts = 0;
        TXmlScanner x([&](char* b, std::size_t n) {
            const std::size_t k = std::min(n, xml.size() - at);
            std::memcpy(b, xml.data() + at, k);
            at += k;
            return k;
        });
        std::string text;
        for (TXmlScanner::TToken t; (t = x.Next()) != TXmlScanner::xtEndOfDocument;)
            if (t == TXmlScanner::xtText) {
                text += x.Text();
                ++texts;
            }
        EXPECT_TRUE(text == expected) << shift;
        EXPECT_GT(texts, 1u);
    }

    // A start tag that never ends: refused once it passes the limit.
    std::size_t given = 0;
    TXmlScanner endless([&](char* b, std::size_t n) {
        if (given == 0) {
            std::memcpy(b, "<a x='", 6);
            given = 6;
            return std::size_t(6);
        }
        std::memset(b, 'v', n);
        given += n;
        return n;
    });
    try {
        endless.Next();
        ADD_FAILURE() << "no refusal";
    } catch (const EXmlScanError& e) {
        EXPECT_STREQ(e.what(), "a tag longer than 64 MiB");
    }
    EXPECT_LE(given, TXmlScanner::MaxTagBytes + 6);
}

TEST(XmlScanner, AttributesAreFoundByTheirLocalName)
{
    const std::string xml = "<x:c xmlns:x='ns' x:r='B2' t=\"s\"/>";
    std::size_t at = 0;
    TXmlScanner x([&](char* b, std::size_t n) {
        const std::size_t k = std::min(n, xml.size() - at);
        std::memcpy(b, xml.data() + at, k);
        at += k;
        return k;
    });
    ASSERT_EQ(x.Next(), TXmlScanner::xtStart);
    EXPECT_EQ(x.LocalName(), "c");
    EXPECT_EQ(x.Depth(), 1);
    bool found = false;
    EXPECT_EQ(x.Attribute("r", &found), "B2");
    EXPECT_TRUE(found);
    EXPECT_EQ(x.Attribute("t"), "s");
    EXPECT_EQ(x.Attribute("s", &found), "");
    EXPECT_FALSE(found);
    // The namespace declaration is no attribute "x".
    EXPECT_EQ(x.Attribute("x", &found), "");
    EXPECT_FALSE(found);
    ASSERT_EQ(x.Next(), TXmlScanner::xtEnd);
    EXPECT_EQ(x.Name(), "x:c");
    EXPECT_EQ(x.Depth(), 0);
    EXPECT_EQ(x.Next(), TXmlScanner::xtEndOfDocument);
}

// The scanner reads into a buffer that it refills (moving what it holds to
// its start) and grows while a token does not fit: every kind of token
// ending just before, at or just after the buffer's end, or twice its size
// away, followed by each kind of line end, reads as it does anywhere else,
// whatever pieces the text arrives in.
TEST(XmlScanner, TokensAtTheEdgesOfTheBufferReadTheSame)
{
    constexpr std::size_t B = TXmlScanner::FirstBufferBytes;
    struct Kind {
        const char* token;
        std::string text, markup;  // what it adds to the text before it, and after that
    };
    const Kind kinds[] = {
        {"<b a=\"v\"/>", "", "<b a=v;></b>"},
        {"<b>t</b>", "", "<b>[t]</b>"},
        {"<!-- c -->", "", ""},
        {"<?pi x?>", "", ""},
        {"<![CDATA[<x>]]>", "<x>", ""},
        {"&amp;", "&", ""},
        {"l\r", "l\n", ""},  // its CR last, the LF of a CR LF after it
    };
    for (const Kind& k : kinds)
        for (const std::size_t end : {B - 1, B, B + 1, 2 * B - 1, 2 * B})
            for (const std::string lineEnd : {"\r", "\n", "\r\n"}) {
                // The token ends at byte end; a text of x before it.
                const std::string head = "<r>";
                const std::string token = k.token;
                const std::size_t pad = end - head.size() - token.size();
                const std::string xml = head + std::string(pad, 'x') + token + lineEnd + "z</r>";
                // A CR ending the token and the line end's first byte are one
                // line end when that is an LF.
                const std::string after = std::string(k.token) == "l\r" && lineEnd == "\n" ? "z" : "\nz";
                const std::string expected =
                    k.markup.empty() ? "<r>[" + std::string(pad, 'x') + k.text + after + "]</r>"
                                     : "<r>[" + std::string(pad, 'x') + k.text + "]" + k.markup + "[" + after + "]</r>";
                for (const std::size_t piece : {std::size_t(1) << 30, std::size_t(65536) + 7}) {
                    SCOPED_TRACE(std::string(k.token) + " ending at " + std::to_string(end) + " in pieces of " +
                                 std::to_string(piece));
                    const std::string got = Tokens(xml, piece);
                    EXPECT_TRUE(got == expected) << got.substr(0, 40) << " ... " << got.substr(got.size() - 40);
                }
            }
}

// A CDATA section is text, however long: one longer than the largest tag
// comes in pieces, and the scanner holds no more than a piece of it.
TEST(XmlScanner, ALongCDataSectionComesInPieces)
{
    const std::size_t length = TXmlScanner::MaxTagBytes + 4097;
    const std::string head = "<a><![CDATA[", tail = "]]></a>";
    std::size_t at = 0, largestBuffer = 0;
    TXmlScanner x([&](char* b, std::size_t n) {
        largestBuffer = std::max(largestBuffer, n);
        std::size_t k = 0;
        for (; k < n && at < head.size() + length + tail.size(); ++k, ++at) {
            if (at < head.size())
                b[k] = head[at];
            else if (at < head.size() + length)
                b[k] = (at - head.size()) % 251 == 250 ? ']' : static_cast<char>('a' + (at - head.size()) % 26);
            else
                b[k] = tail[at - head.size() - length];
        }
        return k;
    });
    ASSERT_EQ(x.Next(), TXmlScanner::xtStart);
    std::size_t got = 0, pieces = 0;
    bool same = true;
    TXmlScanner::TToken t;
    while ((t = x.Next()) == TXmlScanner::xtText) {
        for (std::size_t i = 0; i < x.Text().size() && same; ++i) {
            const std::size_t p = got + i;
            same = x.Text()[i] == (p % 251 == 250 ? ']' : static_cast<char>('a' + p % 26));
        }
        got += x.Text().size();
        ++pieces;
    }
    EXPECT_TRUE(same);
    EXPECT_EQ(got, length);
    EXPECT_GT(pieces, 1u);
    EXPECT_EQ(t, TXmlScanner::xtEnd);
    EXPECT_EQ(x.Next(), TXmlScanner::xtEndOfDocument);
    EXPECT_LE(largestBuffer, 4 * TXmlScanner::TextPieceBytes);
}

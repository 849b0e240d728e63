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

// The clipboard's text and named formats, and the MIME types they travel
// under between programs.

#include "platform/Clipbrd.h"
#include "platform/DragDrop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// Offscreen, the clipboard lives in this process: every test first makes
// sure it gives back what was put there.
struct ClipboardFixture : ::testing::Test {
    void SetUp() override
    {
        SetClipboardText("probe\r\n");
        ASSERT_TRUE(ClipboardHasText());
        ASSERT_EQ(ClipboardText(), "probe\r\n");
    }
    static const QMimeData& Mime() { return *QGuiApplication::clipboard()->mimeData(); }
    static std::string Data(const char* type)
    {
        const QByteArray a = Mime().data(QString::fromLatin1(type));
        return std::string(a.constData(), std::size_t(a.size()));
    }
};

} // namespace

TEST_F(ClipboardFixture, NamedFormatsTravelUnderTheirMimeTypes)
{
    const std::string cells = "TPF0\x00\x01\xFF"s + "\x00"s; // raw bytes, zeros and all
    SetClipboardContent("A\tB", {{"HTML Format", "<TABLE>\xC2\xB0</TABLE>"},
                                 {"Rich Text Format", "{\\rtf1 x}"},
                                 {"TExStringGrid Cells", cells}});
    EXPECT_EQ(ClipboardText(), "A\tB");
    EXPECT_EQ(Data("text/html"), "<TABLE>\xC2\xB0</TABLE>");
    EXPECT_EQ(Data("text/rtf"), "{\\rtf1 x}");
    // The clipboard carries the stream as it is (the drag channel's length
    // prefix and zero tail stay on the drag channel).
    EXPECT_EQ(Data("application/x-zelvator-texstringgrid-cells"), cells);
    EXPECT_EQ(FormatMimeType(RegisterClipboardFormat("TExStringGrid Cells")),
              "application/x-zelvator-texstringgrid-cells");
    for (const char* f : {"HTML Format", "Rich Text Format", "TExStringGrid Cells"}) {
        EXPECT_TRUE(ClipboardHasFormat(f)) << f;
    }
    EXPECT_EQ(ClipboardFormatData("TExStringGrid Cells"), cells);
    EXPECT_EQ(ClipboardFormatData("rich text format"), "{\\rtf1 x}");
}

TEST_F(ClipboardFixture, NewContentReplacesEveryFormat)
{
    SetClipboardContent("x", {{"Rich Text Format", "{\\rtf1 y}"}});
    SetClipboardText("plain");
    EXPECT_FALSE(ClipboardHasFormat("Rich Text Format"));
    EXPECT_EQ(ClipboardFormatData("Rich Text Format"), "");
    // Blocks without a text put no text.
    SetClipboardContent("", {{"HTML Format", "<b>x</b>"}});
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_TRUE(ClipboardHasFormat("HTML Format"));
}

TEST_F(ClipboardFixture, ForeignProgramsFormatsAreRead)
{
    // What another program puts: UTF-8 HTML and 8-bit RTF under their
    // standard types.
    auto* m = new QMimeData;
    m->setHtml(QString::fromUtf8("<p>\xC2\xB0</p>"));
    m->setData("text/rtf", QByteArray("{\\rtf1\\ansi a}"));
    QGuiApplication::clipboard()->setMimeData(m);
    EXPECT_EQ(ClipboardFormatData("HTML Format"), "<p>\xC2\xB0</p>");
    EXPECT_EQ(ClipboardFormatData("Rich Text Format"), "{\\rtf1\\ansi a}");
    EXPECT_FALSE(ClipboardHasFormat("TExStringGrid Cells"));
    EXPECT_FALSE(ClipboardHasFormat(""));
}

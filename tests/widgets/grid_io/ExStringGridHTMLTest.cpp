// The HTML export: the table text with its CSS classes, spans and links,
// the file with header and footer files in 7-bit or UTF-16 form, pictures
// as JPEG files (read back by PIL), appending, the browser preview and the
// "HTML Format" copy. Python's html.parser reads the tables we write.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/HTMLSettings.h"

#include "platform/Clipbrd.h"
#include "platform/Graphics.h"
#include "platform/services/Paths.h"
#include "platform/Shell.h"
#include "platform/services/Streams.h"

#include "support/RunTool.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The search restarts one byte after each hit, so overlapping occurrences are counted too.
int Count(const std::string& s, const std::string& what)
{
    int n = 0;
    for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
}

// A grid of 2 x 2 cells without fixed cells.
struct HtmlGrid : ::testing::Test {
    TExStringGrid g;
    HtmlGrid()
    {
        // The counts are set before the fixed counts are set to zero, so all four cells are
        // ordinary data cells.
        g.SetColCount(2);
        g.SetRowCount(2);
        g.SetFixedCols(0);
        g.SetFixedRows(0);
    }
};

// Every pixel gets the same colour. The HTML test below shows 0x0000FF as #FF0000, so the low byte
// is red.
TBitmap Picture(int w, int h, TColor c)
{
    TBitmap b;
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, c);
    return b;
}

} // namespace

TEST_F(HtmlGrid, AlikeCellsShareOneClassInATableOfTwoRows)
{
    g.SetCells(0, 0, "a");
    g.SetCells(1, 0, "b");
    // The empty cell and the blank cell are both written as &nbsp;. All four cells look alike, so
    // they share the one class c0, and the style block opens the text.
    g.SetCells(0, 1, "");
    g.SetCells(1, 1, " ");
    const std::string html = g.SaveToHTMLString("");
    EXPECT_EQ(html.rfind("<style>\r\n.c0 {", 0), 0u) << html;
    EXPECT_EQ(Count(html, ".c"), 1) << html;
    EXPECT_EQ(Count(html, "<TD class=\"c0\">"), 4) << html;
    EXPECT_EQ(Count(html, "<TR>"), 2);
    EXPECT_NE(html.find("\r\n<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\"  WIDTH=\"100%\">\r\n"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<TD class=\"c0\">a</td>"), std::string::npos);
    EXPECT_EQ(Count(html, ">&nbsp;</td>"), 2) << html;
    EXPECT_NE(html.find("</TABLE>\r\n"), std::string::npos);
}

TEST_F(HtmlGrid, SettingsShapeTheFrameAndTheCells)
{
    // PrefixTag goes before everything else, even the style block.
    g.HTMLSettings().PrefixTag = "<!-- pre -->";
    const std::string plain = g.SaveToHTMLString("");
    EXPECT_EQ(plain.rfind("<!-- pre --><style>", 0), 0u);
    // XHTML adds the XML declaration and DOCTYPE at the start. ConvertSpecialChars escapes & and
    // <, and NonBreakingText turns each space into &nbsp;.
    g.HTMLSettings().XHTML = true;
    g.HTMLSettings().Summary = "sum";
    g.HTMLSettings().TableStyle = "class=\"t\"";
    g.HTMLSettings().SuffixTag = "<p>end</p>";
    g.SetCells(0, 0, "x & y < z");
    g.HTMLSettings().ConvertSpecialChars = true;
    g.HTMLSettings().NonBreakingText = true;
    const std::string x = g.SaveToHTMLString("");
    EXPECT_EQ(x.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!DOCTYPE html PUBLIC", 0), 0u) << x;
    EXPECT_NE(x.find("SUMMARY=\"sum\"  class=\"t\"  WIDTH=\"100%\">"), std::string::npos) << x;
    EXPECT_NE(x.find("x&nbsp;&amp;&nbsp;y&nbsp;&lt;&nbsp;z</td>"), std::string::npos) << x;
    EXPECT_NE(x.find("</TABLE>\r\n<p>end</p>\r\n</HTML>\r\n"), std::string::npos) << x;
}

TEST_F(HtmlGrid, MergedCellsSpanAndLinksAreQuoted)
{
    g.SetColCount(3);
    g.SetCells(0, 0, "wide");
    // The merge covers two columns of the top row, so 3 x 2 = 6 cells less the covered one leaves
    // 5 cells.
    g.MergeCells(0, 0, 2, 1);
    g.SetCells(2, 0, "http://www.example.com/a?b=\"c\"");
    g.SetCells(0, 1, "mailto:me@example.com");
    // With URLShow a web address is shown without its scheme, and its quotes become &quot; inside
    // href. A mailto link shows only the address.
    g.URLShow = true;
    const std::string html = g.SaveToHTMLString("");
    EXPECT_NE(html.find(" COLSPAN=\"2\">wide</td>"), std::string::npos) << html;
    EXPECT_EQ(Count(html, "<TD"), 5) << html;  // the covered cell is skipped
    EXPECT_NE(html.find("<a href=\"http://www.example.com/a?b=&quot;c&quot;\">www.example.com/a?b=\"c\"</a>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<a href=\"mailto:me@example.com\">me@example.com</a>"), std::string::npos) << html;
}

TEST_F(HtmlGrid, ColoursAndFontsMakeFurtherClasses)
{
    g.SetColors(1, 0, 0x0000FF);
    g.SetFontStyles(1, 1, TFontStyles{fsBold});
    g.SetAlignments(0, 1, TAlignment::taRightJustify);
    // The coloured, bold and right-aligned cells each differ from the plain one, so four classes
    // are written in all.
    const std::string html = g.SaveToHTMLString("");
    EXPECT_EQ(Count(html, "\r\n.c"), 4) << html;
    EXPECT_NE(html.find("background-color: #FF0000"), std::string::npos) << html;
    EXPECT_NE(html.find("font-weight: bold"), std::string::npos);
    EXPECT_NE(html.find("text-align: right"), std::string::npos);
    g.HTMLSettings().SaveColor = false;
    // With SaveColor off, neither colour nor background colour appears anywhere.
    EXPECT_EQ(g.SaveToHTMLString("").find("color"), std::string::npos);
}

TEST_F(HtmlGrid, FixedRowsAreTheHeaderRow)
{
    g.SetRowCount(3);
    g.SetFixedRows(1);
    g.SetCells(0, 0, "H1");
    g.HTMLSettings().ColWidths().Add(40);
    g.HTMLSettings().ColWidths().Add(50);
    // With the fixed row saved, its cell carries the upper-case WIDTH and no data cell carries the
    // lower-case one.
    std::string html = g.SaveToHTMLString("");
    EXPECT_EQ(Count(html, "<TR>"), 3);
    EXPECT_NE(html.find(" WIDTH=40>H1</td>"), std::string::npos) << html;
    EXPECT_EQ(html.find(" width="), std::string::npos);
    // With SaveFixedCells off, the header row is left out, leaving two rows, and the widths move
    // onto the data cells in lower case, 50 for the second column.
    g.SaveFixedCells = false;
    html = g.SaveToHTMLString("");
    EXPECT_EQ(Count(html, "<TR>"), 2);
    EXPECT_NE(html.find(" width=50>"), std::string::npos) << html;
}

TEST_F(HtmlGrid, TheFileIsSevenBitOrUtf16AndPythonReadsIt)
{
    TempDir dir;
    const std::string file = dir.file("t.html");
    g.SetCells(0, 0, "20 \xC2\xB0""C");
    g.SetCells(1, 1, "\xF0\x9F\x98\x80");
    WriteFile(dir.file("head.txt"), "<HTML><BODY>\r\n");
    WriteFile(dir.file("foot.txt"), "</BODY></HTML>\n");
    g.HTMLSettings().HeaderFile = dir.file("head.txt");
    g.HTMLSettings().FooterFile = dir.file("foot.txt");
    // Characters beyond 7 bits are written as decimal references (176 for the degree sign, 128512
    // for the emoji), so every byte stays below 128.
    g.SaveToHTML(file);
    const std::string bytes = ReadFile(file);
    EXPECT_EQ(bytes.rfind("<HTML><BODY>\r\n<style>", 0), 0u);
    EXPECT_NE(bytes.find(">20 &#176;C</td>"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(">&#128512;</td>"), std::string::npos) << bytes;
    for (unsigned char c : bytes) EXPECT_LT(c, 128);
    // The footer follows a blank line, and its LF line end comes out as CRLF.
    EXPECT_NE(bytes.find("</TABLE>\r\n\r\n</BODY></HTML>\r\n"), std::string::npos) << bytes;
    WriteFile(dir.file("count.py"),
              "import sys\nfrom html.parser import HTMLParser\n"
              "class P(HTMLParser):\n"
              "    def __init__(self):\n        super().__init__(); self.n = {}; self.text = ''\n"
              "    def handle_starttag(self, t, a): self.n[t] = self.n.get(t, 0) + 1\n"
              "    def handle_data(self, d): self.text += d\n"
              "p = P()\np.feed(open(sys.argv[1], encoding=sys.argv[2]).read())\n"
              "print(p.n.get('tr', 0), p.n.get('td', 0), '\\u00b0C' in p.text)\n");
    // Python reads the file as plain ASCII, counts 2 rows and 4 cells, and decodes the degree
    // reference back into "°C".
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + dir.file("count.py") + "' '" + file + "' ascii"), "2 4 True\n");
    // These arguments write the file as UTF-16 with the FF FE mark, which Python reads with the
    // same result.
    g.SaveToHTML(file, false, true);
    const std::string wide = ReadFile(file);
    ASSERT_GE(wide.size(), 2u);
    EXPECT_EQ(wide.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + dir.file("count.py") + "' '" + file + "' utf-16"), "2 4 True\n");
    // A header file that cannot be read stops the export before anything is written.
    g.HTMLSettings().HeaderFile = dir.file("missing.txt");
    EXPECT_THROW(g.SaveToHTML(dir.file("none.html")), EFOpenError);
    EXPECT_FALSE(FileExists(dir.file("none.html")));
}

TEST_F(HtmlGrid, PicturesAreJpegFilesAndAppendingNumbersOnward)
{
    TempDir dir;
    const std::string file = dir.file("p.html");
    TBitmap red = Picture(8, 6, 0x0000FF);
    g.AddBitmap(0, 0, &red, false, haLeft, vaTop);
    g.SetCells(0, 0, "pic");
    g.AppendToHTML(file);  // no file yet: a new one
    const std::string first = ReadFile(file);
    const std::string img1 = dir.path() + "/images/img1.jpg";
    EXPECT_NE(first.find(">pic<img src= \"file://" + img1 + "\"></td>"), std::string::npos) << first;
    WriteFile(dir.file("size.py"), "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                   "print(im.format, im.size[0], im.size[1], im.getpixel((3, 3))[0] > 200)\n");
    // Python's PIL reads the picture back as an 8 x 6 JPEG. Its red channel is only checked to be
    // above 200, because JPEG does not keep the exact colour.
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + dir.file("size.py") + "' '" + img1 + "'"), "JPEG 8 6 True\n");

    g.SetCells(1, 1, "second");
    // The second append numbers its picture img2 and keeps the first table's text as the file's
    // start.
    g.AppendToHTML(file);
    const std::string both = ReadFile(file);
    EXPECT_EQ(both.rfind(first, 0), 0u);  // the first table's lines stay
    EXPECT_NE(both.find(dir.path() + "/images/img2.jpg"), std::string::npos) << both;
    EXPECT_TRUE(FileExists(dir.path() + "/images/img2.jpg"));
    EXPECT_EQ(Count(both, "<TABLE"), 2);
    // Without ExportImages no picture is written.
    g.HTMLSettings().ExportImages = false;
    // Without ExportImages, even a given picture folder yields no img tag.
    EXPECT_EQ(g.SaveToHTMLString(dir.path() + "/").find("<img"), std::string::npos);
}

TEST_F(HtmlGrid, APictureFolderThatCannotBeMadeIsNamedWithTheReason)
{
    // A file named "images" stands where the pictures' folder goes.
    TempDir dir;
    WriteFile(dir.file("images"), "not a folder");
    TBitmap red = Picture(8, 6, 0x0000FF);
    g.AddBitmap(0, 0, &red, false, haLeft, vaTop);
    g.SetCells(0, 0, "pic");
    try {
        g.SaveToHTML(dir.file("p.html"));
        ADD_FAILURE() << "the export went on without its pictures' folder";
    } catch (const Exception& e) {
        // The message carries the system's reason, and the file in the folder's place is left
        // unchanged.
        EXPECT_EQ(std::string(e.what()), "Cannot create " + dir.path() + "/images: File exists");
    }
    EXPECT_EQ(ReadFile(dir.file("images")), "not a folder");
}

TEST_F(HtmlGrid, ThePreviewOpensTheWrittenFileThroughTheShell)
{
    TempDir dir;
    std::vector<std::string> opened;
    // The shell opener is swapped for one that records the address and reports success. The
    // previous opener is put back before the checks.
    const TShellOpener previous = SetShellOpener([&](const std::string& t) {
        opened.push_back(t);
        return true;
    });
    g.SaveToHTML(dir.file("a.html"));
    EXPECT_TRUE(opened.empty());
    g.SaveToHTML(dir.file("a.html"), true);
    g.HTMLSettings().AutoPreview = true;
    g.AppendToHTML(dir.file("b.html"));
    SetShellOpener(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{"file://" + dir.file("a.html"), "file://" + dir.file("b.html")}));
}

TEST_F(HtmlGrid, CopyAsHtmlPutsTheTableAsHtmlFormat)
{
    // The clipboard first holds "probe", so the last check shows that the copy replaced its text.
    SetClipboardText("probe");
    ASSERT_EQ(ClipboardText(), "probe");
    g.SetCells(0, 0, "\xC2\xB0");
    g.CopyToClipBoardAsHTML();
    const std::string html = ClipboardFormatData("HTML Format");
    // The "HTML Format" data is the very table text, and it keeps the degree sign as raw UTF-8
    // rather than the file's reference.
    EXPECT_EQ(html, g.SaveToHTMLString(""));
    EXPECT_NE(html.find(">\xC2\xB0</td>"), std::string::npos);
    EXPECT_EQ(ClipboardText(), html);
}

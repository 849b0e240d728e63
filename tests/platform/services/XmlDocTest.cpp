/*
 * Checks the saved text form of TXmlDocument, how it loads files and how it fails. Saving writes
 * the root first, indents with tabs, escapes attribute text and puts the document comment after
 * the root. Loading reports one of three results (Missing, Unreadable or Read) and gives a reason
 * that points at the fault. The readers accept declarations, byte-order marks, comments, CRLF and
 * UTF-16. A failed save leaves the files and folders it touched as they were, and reports the
 * reason of the step that failed. Each test builds its own document and folder, so no test depends
 * on another.
 */
#include "platform/services/XmlDoc.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

TEST(XmlDoc, SavedFormIsRootFirstTabIndentedWithCommentAfter)
{
    TXmlDocument doc;
    auto root = doc.NewDocument("Root");
    auto sec = root.append_child("Section");
    auto row = sec.append_child("row");
    // The expected text shows CR, LF and tab written as character references, <, & and " as
    // entities, and the \x01 byte dropped.
    row.append_attribute("a").set_value("line1\r\nline2\tx\x01<&\"");
    AddTextElement(root, "value", "1 < 2");
    root.append_child("empty");
    // The comment is added after the elements but is saved after the root's closing tag, with its
    // text unchanged.
    doc.AddDocumentComment("SW_VERSION = 1.0");
    EXPECT_EQ(doc.SaveToString(),
              "<Root>\n"
              "\t<Section>\n"
              "\t\t<row a=\"line1&#13;&#10;line2&#09;x&lt;&amp;&quot;\" />\n"
              "\t</Section>\n"
              "\t<value>1 &lt; 2</value>\n"
              "\t<empty />\n"
              "</Root>\n"
              "<!--SW_VERSION = 1.0-->\n");
}

TEST(XmlDoc, AttributeControlCharactersRoundTrip)
{
    TempDir dir;
    TXmlDocument doc;
    // In an XML reader, a literal CR, LF or tab in an attribute value becomes a space. Only the
    // character references written by the save let "a\r\nb\tc" come back whole.
    doc.NewDocument("R").append_child("row").append_attribute("t").set_value("a\r\nb\tc");
    ASSERT_TRUE(doc.SaveToFile(dir.file("x.xml")));
    TXmlDocument back;
    ASSERT_EQ(back.LoadFromFile(dir.file("x.xml")), TXmlLoad::Read);
    EXPECT_STREQ(back.Root().child("row").attribute("t").value(), "a\r\nb\tc");
}

TEST(XmlDoc, LoadResultTellsMissingUnreadableAndRead)
{
    TempDir dir;
    TXmlDocument doc;
    // A path with nothing at it is Missing, kept apart from Unreadable, which means a file that is
    // there but cannot be parsed.
    EXPECT_EQ(doc.LoadFromFile(dir.file("none.xml")), TXmlLoad::Missing);
    WriteFile(dir.file("bad.xml"), "<a><b></a>");
    EXPECT_EQ(doc.LoadFromFile(dir.file("bad.xml")), TXmlLoad::Unreadable);
    // After a failed load the document holds no root, so Root() tests false.
    EXPECT_FALSE(doc.Root());
    WriteFile(dir.file("empty.xml"), "");
    // An empty file exists but holds no element, so it counts as Unreadable, not Missing.
    EXPECT_EQ(doc.LoadFromFile(dir.file("empty.xml")), TXmlLoad::Unreadable);
    // The reason names the place of the fault.
    WriteFile(dir.file("cut.xml"), "<a>\r\n\t<b/>\r\n\t<c x=\"1\"");
    EXPECT_EQ(doc.LoadFromFile(dir.file("cut.xml")), TXmlLoad::Unreadable);
    EXPECT_NE(doc.LoadError().find("at line 3, byte"), std::string::npos) << doc.LoadError();
}

TEST(XmlDoc, ReadersTolerateDeclarationBomCommentCrlfAndUtf16)
{
    const std::string plain = "<R><a>x</a><b /></R>";
    // The FF FE mark and a zero byte after each ASCII byte give the UTF-16 little-endian form of
    // the declaration and tree.
    std::string utf16le = "\xFF\xFE";
    for (char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<R><a>x</a><b /></R>\r\n")) {
        utf16le += c;
        utf16le += '\0';
    }
    // All four byte forms hold the same tree: root R with the elements a and b.
    const std::string cases[] = {
        plain,
        "\xEF\xBB\xBF" + plain,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- made elsewhere -->\r\n<R>\r\n<a>x</a>\r\n<b/></R>\r\n",
        utf16le,
    };
    TempDir dir;
    for (const auto& bytes : cases) {
        WriteFile(dir.file("f.xml"), bytes);
        TXmlDocument doc;
        ASSERT_EQ(doc.LoadFromFile(dir.file("f.xml")), TXmlLoad::Read);
        EXPECT_STREQ(doc.Root().name(), "R");
        // Only elements are counted, so the CRLF text between them in the third case leaves the
        // count at 2.
        EXPECT_EQ(ElementChildCount(doc.Root()), 2);
        EXPECT_EQ(ElementText(ChildElement(doc.Root(), "a")), "x");
    }
}

TEST(XmlDoc, FailedSaveKeepsThePreviousFile)
{
    TempDir dir;
    WriteFile(dir.file("keep.xml"), "<old />\n");
    TXmlDocument doc;
    doc.NewDocument("new");
    // The target folder does not exist, so the save fails. The keep.xml of the same name one level
    // up must still hold its old bytes.
    EXPECT_FALSE(doc.SaveToFile(dir.file("no-such-folder/keep.xml")));
    EXPECT_EQ(ReadFile(dir.file("keep.xml")), "<old />\n");
}

// A failed save says why, in the words of the step that failed: the
// temporary file that could not be made, the bytes that did not fit, the
// folder that stands where the file should go. What was there stays.
TEST(XmlDoc, AFailedSaveGivesTheReasonOfTheStepThatFailed)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> before;
        // Passed to SimulateWriteFailure just around the save.
        int writeError;  // the error every write fails with (0: none)
        std::string why;
    } cases[] = {
        {"its folder is gone", [](const std::string& p) { std::filesystem::remove(ExtractFileDir(p)); }, 0,
         "No such file or directory"},
        {"a folder in its place", [](const std::string& p) { std::filesystem::create_directory(p); }, 0,
         "Is a directory"},
        {"a full disk", [](const std::string& p) { WriteFile(p, "<old />\n"); }, ENOSPC,
         "No space left on device"},
        {"a read-only file",
         [](const std::string& p) {
             WriteFile(p, "<old />\n");
             // Only the owner may read, so opening for writing fails. The expected reason is the
             // program's own text, not the system's.
             std::filesystem::permissions(p, std::filesystem::perms::owner_read);
         },
         0, "the file is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string folder = dir.file("Plant");
        std::filesystem::create_directory(folder);
        const std::string path = PathJoin(folder, "CAN_Rec_Frames.xml");
        c.before(path);
        // Snapshots taken before the save; the comparisons afterwards show that no temporary file
        // was left and nothing was replaced.
        const std::vector<std::string> files = ListFiles(folder), folders = ListFolders(folder);
        const std::string old = FileExists(path) ? ReadFile(path) : std::string();

        TXmlDocument doc;
        doc.NewDocument("CAN_Rec_Frames").append_child("row");
        // Preset, so the expected reason proves that SaveToFile wrote it.
        std::string why = "left over";
        SimulateWriteFailure(c.writeError);
        const bool saved = doc.SaveToFile(path, TFileAccess::Shared, &why);
        // Reset right after the save, so later cases and tests write normally.
        SimulateWriteFailure(0);
        EXPECT_FALSE(saved);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(ListFiles(folder), files);
        EXPECT_EQ(ListFolders(folder), folders);
        // A path with nothing at it has no bytes to compare.
        if (FileExists(path)) {
            EXPECT_EQ(ReadFile(path), old);
        }
    }
}

/*
 * Tests that column order goes to a file and comes back. Design gives the five columns the headers
 * H0..H4 and records that as the design order, and MoveColumn then rearranges the columns.
 * SaveColPositions writes to the place that ColumnSize's Location, Key and Section name.
 * LoadColPositions and LoadColumnPositions put the saved order back, and a file that does not hold
 * a full, valid order changes nothing.
 */
#include "widgets/ExColumnGrid.h"

#include "platform/services/ConfigFolder.h"
#include "platform/services/IniFiles.h"
#include "platform/services/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The headers in their current display order, which is how the tests compare arrangements.
std::vector<std::string> Headers(TExColumnGrid& g)
{
    std::vector<std::string> h;
    for (int i = 0; i < g.Columns().Count(); ++i) h.push_back(g.Columns()[i]->Header());
    return h;
}

void Design(TExColumnGrid& g)
{
    // SetOrganization takes the current order, H0..H4, as the design order that ResetOrganization
    // returns to.
    for (int i = 0; i < 5; ++i) g.Columns()[i]->SetHeader("H" + std::to_string(i));
    g.Columns().SetOrganization();
    g.SetColumnOrder();
}

} // namespace

TEST(ExColumnGridIni, ColumnPositionsComeBackFromTheIniFile)
{
    TempDir dir;
    const std::string path = dir.file("cols.ini");
    TExColumnGrid g;
    Design(g);
    g.MoveColumn(1, 4);
    g.MoveColumn(2, 1);
    const std::vector<std::string> arranged = Headers(g);
    ASSERT_NE(arranged, (std::vector<std::string>{"H0", "H1", "H2", "H3", "H4"}));

    g.ColumnSize().Location = clIniFile;
    g.ColumnSize().Key = path;
    g.ColumnSize().Section = "Topics";
    g.SaveColPositions();
    // The key CP4 exists, which shows there is one CP entry per column: CP0 to CP4 for five
    // columns.
    EXPECT_TRUE(TIniFile(path).ValueExists("Topics", "CP4"));

    // Going back to the design order first proves that the load, and not the grid's previous
    // state, sets the order.
    g.Columns().ResetOrganization();
    ASSERT_EQ(Headers(g), (std::vector<std::string>{"H0", "H1", "H2", "H3", "H4"}));
    g.LoadColPositions();
    EXPECT_EQ(Headers(g), arranged);

    // A fresh grid of the same design takes the same arrangement.
    TExColumnGrid other;
    Design(other);
    other.LoadColumnPositions(path, "Topics");
    EXPECT_EQ(Headers(other), arranged);
}

TEST(ExColumnGridIni, IncompleteOrCorruptPositionsChangeNothing)
{
    TempDir dir;
    const std::string path = dir.file("cols.ini");
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"missing key", "[S]\nCP0=4\nCP1=3\nCP2=2\nCP3=1\n"},
        {"duplicate", "[S]\nCP0=1\nCP1=1\nCP2=2\nCP3=3\nCP4=4\n"},
        {"beyond", "[S]\nCP0=0\nCP1=1\nCP2=2\nCP3=3\nCP4=9\n"},
        {"negative", "[S]\nCP0=-1\nCP1=0\nCP2=2\nCP3=3\nCP4=4\n"},
        {"no number", "[S]\nCP0=x\nCP1=0\nCP2=2\nCP3=3\nCP4=4\n"},
    };
    // Each file falls short in one way: CP4 is missing, 1 appears twice, 9 is beyond the last
    // index 4, there is a negative index, or a value is not a number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.text);
        TExColumnGrid g;
        Design(g);
        // The order is moved first, so that a load falling back to the design order would also
        // show as a change.
        g.MoveColumn(0, 2);
        const std::vector<std::string> before = Headers(g);
        g.LoadColumnPositions(path, "S");
        EXPECT_EQ(Headers(g), before);
    }
}

TEST(ExColumnGridIni, PositionsGoThroughTheGridsColumnStore)
{
    TempDir dir;
    // The old folder is returned and put back at the end. The inner scope destroys the grid before
    // that happens.
    const std::string old = SetUserConfigFolder(dir.path());
    {
        TExColumnGrid g;
        Design(g);
        g.MoveColumn(1, 3);
        // The INI location: the column store's byte form.
        g.ColumnSize().Location = clIniFile;
        g.ColumnSize().Key = dir.file("cols.ini");
        g.ColumnSize().Section = "Topics";
        g.SaveColPositions();
        // The file starts with the section and CP0=0, with CR LF line ends.
        EXPECT_EQ(ReadFile(dir.file("cols.ini")).substr(0, 19), "[Topics]\r\nCP0=0\r\nCP");
        // The registry location: the string grid's order in the user's
        // configuration folder.
        g.ColumnSize().Location = clRegistry;
        // The file name comes from the key with its backslash turned into an underscore. After
        // moving column 1 to 3, Pos3 holds 1.
        g.ColumnSize().Key = "Maker\\Topics";
        g.SaveColPositions();
        EXPECT_EQ(TIniFile(dir.file("Maker_Topics.ini")).ReadInteger("Topics", "Pos3", -1), 1);
        // Without a section neither location is touched.
        g.ColumnSize().Section.clear();
        g.ColumnSize().Location = clIniFile;
        g.ColumnSize().Key = dir.file("none.ini");
        g.SaveColPositions();
        EXPECT_FALSE(FileExists(dir.file("none.ini")));
    }
    SetUserConfigFolder(old);
}

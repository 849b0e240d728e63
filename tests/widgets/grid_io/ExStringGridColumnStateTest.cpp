// Column widths and order in the column store, and the column state text.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/GridIniStore.h"

#include "platform/services/ConfigFolder.h"
#include "support/gui/ControlInput.h"
#include "platform/GridView.h"
#include "platform/services/IniFiles.h"
#include "platform/Input.h"
#include "platform/services/Paths.h"
#include "support/TestSupport.h"

#include "GridIoTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The user's configuration folder points into a temporary folder.
class ConfigFolderAt {
public:
    // The constructor keeps the folder that SetUserConfigFolder returns, and the destructor hands
    // it back, so the temporary folder holds only for this object's scope.
    explicit ConfigFolderAt(const std::string& Folder) : old_(SetUserConfigFolder(Folder)) {}
    ~ConfigFolderAt() { SetUserConfigFolder(old_); }
    // Copying is deleted, so one saved folder is put back by one destructor and never twice.
    ConfigFolderAt(const ConfigFolderAt&) = delete;
    ConfigFolderAt& operator=(const ConfigFolderAt&) = delete;

private:
    std::string old_;
};

// A grid of cols columns whose first row names them "H0", "H1", ...
void Named(TExStringGrid& g, int cols)
{
    Shape(g, cols, 3);
    for (int c = 0; c < cols; ++c) g.SetCells(c, 0, "H" + std::to_string(c));
}

// The names of the shown columns, left to right (cells lie at the real
// columns).
std::vector<std::string> Heads(TExStringGrid& g)
{
    std::vector<std::string> h;
    // ColCount counts only the shown columns, so a hidden column drops out of the list; with one
    // of four hidden, the list has three names.
    for (int d = 0; d < g.ColCount(); ++d) h.push_back(g.Cells(g.RealColIndex(d), 0));
    return h;
}

std::vector<int> Widths(TExStringGrid& g)
{
    std::vector<int> w;
    // Widths are read by display position, so after a move the width follows the column to its new
    // place.
    for (int c = 0; c < g.ColCount(); ++c) w.push_back(g.ColWidths(c));
    return w;
}

void StoreIn(TExStringGrid& g, const std::string& File, const std::string& Section = "Grid")
{
    // With clIniFile the Key is used as the INI file's path; StoreIn points the grid at the test's
    // own file under the section "Grid" unless another is given.
    g.ColumnSize().Location = clIniFile;
    g.ColumnSize().Key = File;
    g.ColumnSize().Section = Section;
}

} // namespace

// --- column widths ---------------------------------------------------------------------------------

TEST(GridColumnStore, WidthsAreNamedByDisplayPositionAndMissingOnesKeepTheirWidth)
{
    TempDir dir;
    const std::string file = dir.file("cols.ini");
    TExStringGrid g;
    Shape(g, 12, 2);
    for (int c = 0; c < 12; ++c) g.SetColWidths(c, 30 + c);
    StoreIn(g, file);
    g.SaveColSizes();
    const TIniFile ini(file);
    // Each width is written under "Col" plus its display position, and only the grid's 12 columns
    // get a key.
    for (int c = 0; c < 12; ++c) EXPECT_EQ(ini.ReadInteger("Grid", "Col" + std::to_string(c), -1), 30 + c);
    EXPECT_FALSE(ini.ValueExists("Grid", "Col12"));
    // The 22 characters are "[Grid]\r\n" (8), "Col0=30\r\n" (9) and "Col1=" (5): the section comes
    // first, and lines end in CR LF.
    EXPECT_EQ(ReadFile(file).substr(0, 22), "[Grid]\r\nCol0=30\r\nCol1=");

    TExStringGrid wider;
    Shape(wider, 14, 2);
    // Column 12 has no stored key, so the 7 set here must survive the load.
    wider.SetColWidths(12, 7);
    StoreIn(wider, file);
    wider.LoadColSizes();
    const std::vector<int> w = Widths(wider);
    EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + 12), std::vector<int>({30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41}));
    EXPECT_EQ(w[12], 7);
    // Column 13 was never set and has no key, so it keeps the default width.
    EXPECT_EQ(w[13], wider.DefaultColWidth());
}

TEST(GridColumnStore, NothingIsStoredWithoutKeyOrSection)
{
    TempDir dir;
    // Any write to the default store would land in the temporary folder, so the checks at the end
    // see it.
    ConfigFolderAt config(dir.path());
    for (const auto& [key, section] : {std::pair<std::string, std::string>{"", "Grid"}, {"Grid", ""}}) {
        TExStringGrid g;
        g.ColumnSize().Key = key;
        g.ColumnSize().Section = section;
        g.SaveColSizes();
        // A moved column gives SaveColPositions an order that differs from the design order to
        // write.
        g.MoveColumn(1, 2);
        g.SaveColPositions();
        g.LoadColSizes();
        g.LoadColPositions();
    }
    {
        // Save on and no Key: destroying the grid writes nothing.
        TExStringGrid g;
        g.ColumnSize().Save = true;
        g.ColumnSize().Section = "Grid";
        g.SetColWidths(1, 99);
    }
    // Neither a file nor a folder was made: an empty Key or an empty Section turns every save and
    // load into nothing, including the save on destruction.
    EXPECT_TRUE(ListFiles(dir.path()).empty());
    EXPECT_TRUE(ListFolders(dir.path()).empty());
}

TEST(GridColumnStore, TheRegistryKeyIsAnIniFileInTheUsersConfigurationFolder)
{
    TempDir dir;
    // The folder does not exist yet; SaveColSizes has to make it.
    const std::string folder = dir.file("zelvator");
    ConfigFolderAt config(folder);
    TExStringGrid g;
    Shape(g, 3, 2);
    g.SetColWidths(1, 77);
    g.ColumnSize().Key = "Software\\Maker\\..\\..\\Grids";
    g.ColumnSize().Section = "Topics";
    g.SaveColSizes(); // the folder is made as the registry makes a key
    // Backslashes in the Key become underscores and ".." stays as literal text, so the file lies
    // directly in the configuration folder.
    EXPECT_EQ(ListFiles(folder), std::vector<std::string>{"Software_Maker_.._.._Grids.ini"});
    // The section and the key are found by other letter cases, so lookups ignore case.
    EXPECT_EQ(TIniFile(PathJoin(folder, "Software_Maker_.._.._Grids.ini")).ReadInteger("topics", "col1", -1), 77);

    // A bare file name of the INI location lies there too.
    g.ColumnSize().Location = clIniFile;
    g.ColumnSize().Key = "grid.ini";
    g.SaveColSizes();
    EXPECT_TRUE(FileExists(PathJoin(folder, "grid.ini")));
}

TEST(GridColumnStore, LoadingWritesTheFileBackAndAWriteFailureNamesIt)
{
    TempDir dir;
    const std::string file = dir.file("cols.ini");
    TExStringGrid g;
    Shape(g, 3, 2);
    StoreIn(g, file);
    g.LoadColSizes(); // an absent file is created empty
    EXPECT_EQ(ReadFile(file), "");

    // A lowercase section and LF line ends are still read: Col1 takes 12.
    WriteFile(file, "[grid]\nCol1=12\n");
    // A read-only file makes the write-back after loading fail.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    const std::string message = ThrownMessage([&] { g.LoadColSizes(); });
    // The thrown message names the file that could not be written.
    EXPECT_NE(message.find(file), std::string::npos) << message;
    EXPECT_EQ(g.ColWidths(1), 12); // what was read stays applied
}

TEST(GridColumnStore, DestroyingTheGridSavesItsWidthsAndReportsAFailure)
{
    TempDir dir;
    const std::string file = dir.file("cols.ini");
    {
        TExStringGrid g;
        Shape(g, 3, 2);
        g.ColumnSize().Save = true;
        StoreIn(g, file);
        // No explicit save is called: with Save on, the destructor writes the widths.
        g.SetColWidths(2, 55);
    }
    EXPECT_EQ(TIniFile(file).ReadInteger("Grid", "Col2", -1), 55);

    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    // The destructor reports its failure in a message box instead of throwing, and this object
    // records those boxes.
    RecordingMessageBoxes boxes;
    {
        TExStringGrid g;
        Shape(g, 3, 2);
        g.ColumnSize().Save = true;
        StoreIn(g, file);
        g.SetColWidths(2, 66);
    }
    // Exactly one box is shown, it names the file, and it is an error box.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(file), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
    // The failed write leaves the earlier 55 in the file.
    EXPECT_EQ(TIniFile(file).ReadInteger("Grid", "Col2", -1), 55);
}

TEST(GridColumnStore, LoadedTakesTheSavedWidthsAfterItsAutomaticSizing)
{
    TempDir dir;
    const std::string file = dir.file("cols.ini");
    // "$20" is hexadecimal notation for 32, and "wide" is no number.
    WriteFile(file, "[Grid]\r\nCol0=21\r\nCol1=$20\r\nCol2=wide\r\n");
    TExStringGrid g;
    g.BeginLoading();
    Shape(g, 3, 2);
    g.ColumnSize().Save = true;
    StoreIn(g, file);
    // The saved widths are applied at EndLoading, so they override any sizing done while loading.
    g.EndLoading();
    // Column 2's text has no number, so it falls back to the default width.
    EXPECT_EQ(Widths(g), std::vector<int>({21, 32, g.DefaultColWidth()}));
}

// --- column order ------------------------------------------------------------------------------------

TEST(GridColumnStore, SavedOrderComesBackInAFreshGrid)
{
    TempDir dir;
    const std::string file = dir.file("cols.ini");
    TExStringGrid g;
    Named(g, 5);
    g.MoveColumn(0, 3);
    g.MoveColumn(4, 1);
    const std::vector<std::string> arranged = Heads(g);
    StoreIn(g, file);
    g.SaveColPositions();
    const TIniFile ini(file);
    // Each "Pos" key holds the real column shown at that display position, so "H" plus its value
    // must equal the name arranged there.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ("H" + std::to_string(ini.ReadInteger("Grid", "Pos" + std::to_string(i), -1)), arranged[i]);

    TExStringGrid fresh;
    Named(fresh, 5);
    StoreIn(fresh, file);
    fresh.LoadColPositions();
    EXPECT_EQ(Heads(fresh), arranged);
    // The order is recorded: putting it back gives the design order.
    fresh.ResetColumnOrder();
    EXPECT_EQ(Heads(fresh), std::vector<std::string>({"H0", "H1", "H2", "H3", "H4"}));
}

TEST(GridColumnStore, WithoutPos0NothingIsLoaded)
{
    TempDir dir;
    const std::string file = dir.file("cols.ini");
    WriteFile(file, "[Grid]\r\nPos1=0\r\nPos2=2\r\n");
    TExStringGrid g;
    Named(g, 3);
    // This gives the order {2, 0, 1} that the failed load must leave in place.
    g.MoveColumn(2, 0);
    StoreIn(g, file);
    // With no Pos0 in the section, the load does nothing and raises nothing.
    g.LoadColPositions();
    EXPECT_EQ(Heads(g), std::vector<std::string>({"H2", "H0", "H1"}));
    // ColumnOrder lists the real column at each display position.
    EXPECT_EQ(g.ColumnOrder(), std::vector<int>({2, 0, 1}));
}

TEST(GridColumnStore, AnOrderThatDoesNotNameEveryColumnOnceRaisesAndChangesNothing)
{
    TempDir dir;
    const std::string file = dir.file("cols.ini");
    const char* files[] = {
        "[Grid]\nPos0=1\nPos1=0\n",               // too short
        "[Grid]\nPos0=1\nPos1=1\nPos2=0\n",       // twice
        "[Grid]\nPos0=1\nPos1=9\nPos2=0\n",       // beyond the grid
        "[Grid]\nPos0=1\nPos1=-7\nPos2=0\n",      // negative
        "[Grid]\nPos0=2\nPos1=x\nPos2=0\n",       // no number: absent
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        WriteFile(file, text);
        TExStringGrid g;
        Named(g, 3);
        // Each bad file must leave exactly this order: H1, H0, H2.
        g.MoveColumn(0, 1);
        StoreIn(g, file);
        // A list that is too short, repeats a column, goes out of range or holds no number raises
        // EListError before anything changes.
        EXPECT_THROW(g.LoadColPositions(), EListError);
        EXPECT_EQ(Heads(g), std::vector<std::string>({"H1", "H0", "H2"}));
        EXPECT_EQ(g.ColumnOrder(), std::vector<int>({1, 0, 2}));
    }
}

TEST(GridColumnStore, LoadedOrderAppliesToTheDesignOrderAndHiddenColumnsStayHidden)
{
    TempDir dir;
    const std::string file = dir.file("cols.ini");
    WriteFile(file, "[Grid]\r\nPos0=3\r\nPos1=0\r\nPos2=1\r\nPos3=2\r\n");
    TExStringGrid g;
    Named(g, 4);
    // The user moved columns since and hid "H1".
    g.MoveColumn(3, 0);
    g.MoveColumn(2, 3);
    g.HideColumn(3);
    ASSERT_EQ(g.AllCells(3, 0), "H1");
    StoreIn(g, file);
    g.LoadColPositions();
    // The stored order 3, 0, 1, 2 is laid over the design columns, not over the user's moves; H1
    // stays hidden, so three names show.
    EXPECT_EQ(Heads(g), std::vector<std::string>({"H3", "H0", "H2"}));
    // IsHiddenColumn takes a position among all columns: after the load, H1 sits at position 2.
    EXPECT_TRUE(g.IsHiddenColumn(2));
    g.UnHideColumnsAll();
    // Unhiding puts H1 where the loaded order places it.
    EXPECT_EQ(Heads(g), std::vector<std::string>({"H3", "H0", "H1", "H2"}));

    TExStringGrid h;
    Named(h, 4);
    h.HideColumn(1);
    StoreIn(h, file);
    // The result is the same when the hidden column was never moved.
    h.LoadColPositions();
    EXPECT_EQ(Heads(h), std::vector<std::string>({"H3", "H0", "H2"}));
    EXPECT_TRUE(h.IsHiddenColumn(2));
    EXPECT_EQ(h.AllCells(2, 0), "H1");
}

// --- the column state text ------------------------------------------------------------------------

TEST(GridColumnState, TextOfCountWidthsOrderAndShownColumns)
{
    TExStringGrid g;
    Named(g, 3);
    g.SetColWidths(0, 64);
    g.SetColWidths(1, 80);
    g.SetColWidths(2, 50);
    // The fields are the column count, the widths, the order and a shown flag for each column,
    // split by '#'.
    EXPECT_EQ(g.ColumnStatesToString(), "3#64,80,50#0,1,2#1,1,1");

    TExStringGrid h;
    Named(h, 4);
    for (int c = 0; c < 4; ++c) h.SetColWidths(c, 20 + c);
    h.HideColumn(2);
    const std::string d = std::to_string(h.DefaultColWidth());
    // The widths are 20, 21 and 23 for the shown columns, then the default width as the fourth
    // entry. The flags keep the hidden column at its place 2.
    EXPECT_EQ(h.ColumnStatesToString(), "4#20,21,23," + d + "#0,1,2,3#1,1,0,1");
    h.SetColumnOrder(); // an order of 0 to 3 reads the same
    EXPECT_EQ(h.ColumnStatesToString(), "4#20,21,23," + d + "#0,1,2,3#1,1,0,1");
}

TEST(GridColumnState, TextSetsCountWidthsOrderAndHiddenColumns)
{
    TExStringGrid g;
    Named(g, 4);
    // The count field also sets ColCount, here from 4 columns down to 2.
    g.StringToColumnStates("2#10,20#0,1#1,1");
    EXPECT_EQ(g.ColCount(), 2);
    EXPECT_EQ(Widths(g), std::vector<int>({10, 20}));

    // A text without '#' is ignored without an error.
    g.StringToColumnStates("no hash at all");
    EXPECT_EQ(Widths(g), std::vector<int>({10, 20}));

    TExStringGrid h;
    Named(h, 4);
    // A zero flag hides the column it belongs to; unhiding below shows that the order 2, 0, 3, 1
    // took effect.
    h.StringToColumnStates("4#31,32,33,34#2,0,3,1#1,0,1,1");
    h.UnHideColumnsAll();
    EXPECT_EQ(Heads(h), std::vector<std::string>({"H2", "H0", "H3", "H1"}));
}

TEST(GridColumnState, TextRestoresTheArrangementWhateverTheUserChangedSince)
{
    TExStringGrid g;
    Named(g, 5);
    for (int c = 0; c < 5; ++c) g.SetColWidths(c, 40 + c);
    g.MoveColumn(4, 0);
    g.MoveColumn(2, 3);
    g.HideColumn(1);
    // The state is taken with H4 moved, columns swapped and column 1 hidden, so restoring it must
    // undo all the changes below.
    const std::string state = g.ColumnStatesToString();
    const std::vector<int> widths = Widths(g);
    g.UnHideColumnsAll();
    const std::vector<std::string> heads = Heads(g);

    g.MoveColumn(0, 4);
    g.MoveColumn(1, 2);
    g.HideColumn(3);
    for (int c = 0; c < g.ColCount(); ++c) g.SetColWidths(c, 9);
    g.StringToColumnStates(state);
    // The text round-trips, so reading a state and writing it again gives the same string.
    EXPECT_EQ(g.ColumnStatesToString(), state);
    EXPECT_EQ(Widths(g), widths);
    EXPECT_TRUE(g.IsHiddenColumn(1));
    g.UnHideColumnsAll();
    EXPECT_EQ(Heads(g), heads);
}

TEST(GridColumnState, AFaultyTextRaisesBeforeAnythingChanges)
{
    const struct {
        const char* text;
        const char* error; // the exception's kind
    } cases[] = {
        {"999999999#1", "grid"},          // beyond the grid's columns: never allocated
        {"0#1#0#1", "grid"},
        {"x#1,2#0,1#1,1", "convert"},
        {"2#10,20", "index"},             // no shown columns field
        {"2#10,20#0,1#1", "index"},        // too few shown entries
        {"2#10#0,1#1,1", "index"},         // too few widths
        {"2#10,20#0#1,1", "index"},        // too few order entries
        {"2#10,20#1,1#1,1", "index"},      // a column twice
        {"2#10,20#0,5#1,1", "index"},      // beyond
        {"2#10,x#0,1#1,1", "convert"},
        {"2#10,20#0,y#1,1", "convert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TExStringGrid g;
        Named(g, 4);
        g.MoveColumn(0, 2);
        g.HideColumn(3);
        // Every case compares against this text, so a failed parse must leave the count, widths,
        // order and hidden columns untouched.
        const std::string before = g.ColumnStatesToString();
        try {
            g.StringToColumnStates(c.text);
            // A text that raises nothing is itself a failure.
            ADD_FAILURE() << "no error";
        } catch (const EExGridError&) {
            // The kind caught must match the kind listed. An exception of any other kind escapes
            // and fails the test.
            EXPECT_STREQ(c.error, "grid");
        } catch (const EConvertError&) {
            EXPECT_STREQ(c.error, "convert");
        } catch (const EListError&) {
            EXPECT_STREQ(c.error, "index");
        }
        EXPECT_EQ(g.ColumnStatesToString(), before);
    }
}

TEST(GridColumnState, StretchedGridTakesTheWidthsAndStretchesAgain)
{
    TExStringGrid g;
    Named(g, 3);
    g.SetSize(300, 100);
    // Column 1 is stretched to fill the 300-wide grid, so only columns 0 and 2 can be checked
    // against the text.
    g.ColumnSize().StretchColumn = 1;
    g.ColumnSize().SetStretch(true);
    g.StringToColumnStates("3#40,50,60#0,1,2#1,1,1");
    // Reading the state does not switch stretching off.
    EXPECT_TRUE(g.ColumnSize().Stretch());
    EXPECT_EQ(g.ColWidths(0), 40);
    EXPECT_EQ(g.ColWidths(2), 60);
}

// --- through the mouse ---------------------------------------------------------------------------

namespace {

// The midpoint uses integer division, so it rounds toward zero.
TPoint Mid(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// A grid of five columns named in its heading row whose widths the store
// named "Zelvator\Topics" keeps, on a window of its own; the program loads
// the column order before the window is made.
struct StoredGrid {
    StoredGrid()
    {
        // Five columns on a 520-wide view keep every heading on screen for the mouse test.
        grid.SetColCount(5);
        grid.SetRowCount(4);
        for (int c = 0; c < 5; ++c) grid.SetCells(c, 0, "H" + std::to_string(c));
        grid.SetOptions(grid.Options() + goColSizing + goColMoving);
        grid.ColumnSize().Save = true;
        grid.ColumnSize().Key = "Zelvator\\Topics";
        grid.ColumnSize().Section = "Columns";
        // The order is loaded before the view is made, while the widths come back through Save.
        grid.LoadColPositions();
        view = std::make_unique<TGridView>(&grid);
        view->SetBounds(0, 0, 520, 200);
        view->Show();
    }
    // The program saves the order when the window closes; the grid saves
    // the widths when it goes.
    ~StoredGrid()
    {
        // The order is saved first. The view, which holds a pointer to the grid, goes before the
        // grid, whose destructor then saves the widths.
        grid.SaveColPositions();
        view.reset();
    }
    TExStringGrid grid;
    std::unique_ptr<TGridView> view;
};

// The left button is held while dragging.
const TShiftState Held{ssLeft};
const TShiftState NoKeys{};

} // namespace

TEST(GridColumnStore, AColumnWidenedAndMovedWithTheMouseComesBackInTheNextWindow)
{
    TempDir dir;
    // Both windows share this configuration folder, so the second one reads what the first saved.
    ConfigFolderAt config(dir.path());
    std::vector<std::string> heads;
    std::vector<int> widths;
    {
        StoredGrid s;
        TExStringGrid& g = s.grid;
        // Widen column 2 by its heading's right border.
        const TRect k = g.CellRect(2, 0);
        // One pixel inside the heading's right edge is on the border, so pressing there sizes the
        // column instead of moving it.
        const int x = k.Right - 1, y = (k.Top + k.Bottom) / 2;
        SendMouseMove(*s.view, x, y, NoKeys);
        SendMouseDown(*s.view, x, y);
        // Two moves of 15 pixels each widen the column by 30 in total.
        SendMouseMove(*s.view, x + 15, y, Held);
        SendMouseMove(*s.view, x + 30, y, Held);
        SendMouseUp(*s.view, x + 30, y);
        ASSERT_EQ(g.ColWidths(2), g.DefaultColWidth() + 30);
        // Move it by its heading over column 4.
        const TPoint a = Mid(g.CellRect(2, 0)), b = Mid(g.CellRect(4, 0));
        SendMouseMove(*s.view, a.X, a.Y, NoKeys);
        SendMouseDown(*s.view, a.X, a.Y);
        SendMouseMove(*s.view, (a.X + b.X) / 2, a.Y, Held);
        // Dropping H2 over column 4 puts it last; the ASSERTs below check that its extra 30
        // travelled with it.
        SendMouseMove(*s.view, b.X, b.Y, Held);
        SendMouseUp(*s.view, b.X, b.Y);
        heads = Heads(g);
        widths = Widths(g);
        ASSERT_EQ(heads, std::vector<std::string>({"H0", "H1", "H3", "H4", "H2"}));
        ASSERT_EQ(widths[4], g.DefaultColWidth() + 30);
    }
    // The Key "Zelvator\Topics" becomes the file "Zelvator_Topics.ini" in the configuration
    // folder.
    EXPECT_TRUE(FileExists(PathJoin(dir.path(), "Zelvator_Topics.ini")));

    // A new window with the same store gets back both the order and the widths.
    StoredGrid again;
    EXPECT_EQ(Heads(again.grid), heads);
    EXPECT_EQ(Widths(again.grid), widths);
}

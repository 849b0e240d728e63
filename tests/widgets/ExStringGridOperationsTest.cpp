// Smaller operations of the grid: repainting areas, zoom, the used cells,
// cell checks, merged columns, expand cells, sizing answers, scaling,
// picker choices and look colours.

#include "widgets/ExColumnGrid.h"
#include "widgets/ExStringGrid.h"
#include "widgets/ExStringGrid_DragDrop.h"
#include "widgets/GridControlLook.h"
#include "widgets/grid_io/FilterSettings.h"
#include "widgets/grid_render/Parts.h"

#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/Menus.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window side of a grid that records what is marked for repainting.
class InvalidationHost : public IGridHost {
public:
    bool HasWindow() const override { return true; }
    bool IsVisible() const override { return true; }
    bool IsFocused() const override { return focused; }
    void SetFocus() override { focused = true; }
    TSize ClientSize() const override { return TSize{400, 250}; }
    // A null rectangle counts as repainting the whole window; any other rectangle is kept in order
    // in rects.
    void Invalidate(const TRect* r) override
    {
        if (r)
            rects.push_back(*r);
        else
            ++whole;
    }
    void Update() override {}
    void SetRedraw(bool) override {}
    // Keeps the last scroll-bar state the grid sent, so a test can check whether each bar is shown
    // and enabled.
    void UpdateScrollBars(const TGridScrollInfo& h, const TGridScrollInfo& v) override
    {
        horz = h;
        vert = v;
    }
    void PostMessage(const TMessage&) override {}
    void SetTimer(int, int) override {}
    void KillTimer(int) override {}
    void SetCursor(TCursor) override {}
    void ShowEditorWindow(const TRect&) override { editorShown = true; }
    void HideEditorWindow() override {}
    void FocusEditorWindow() override {}
    void EditorTextChanged() override {}
    // A window resized reports its new size back to its grid.
    void SetClientSize(int, int) override
    {
        if (resized) resized->HandleResize();
    }
    // Clears only the repaint record; focus, editor and scroll-bar state stay as they were.
    void Reset()
    {
        rects.clear();
        whole = 0;
    }

    // Rectangles marked for repaint, in call order.
    std::vector<TRect> rects;
    // Count of whole-window repaints.
    int whole = 0;
    bool focused = false;
    bool editorShown = false;
    TGridScrollInfo horz, vert;
    // Null unless a test links its grid, so SetClientSize does nothing for hosts that are not
    // linked.
    TCustomGrid* resized = nullptr;
};

// A checker that upper-cases texts and marks texts holding "x".
class UpperChecker : public TExStringGridCheck {
public:
    // Upper-cases byte by byte. The cast to unsigned char keeps std::toupper defined for bytes
    // above 127.
    std::string Correct(int, int, const std::string& S) override
    {
        std::string t = S;
        for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return t;
    }
    // Only a lower-case 'x' triggers the mark, so "x1" becomes "<e>x1</e>" while "X1" stays as it
    // is.
    std::string MarkError(int, int, const std::string& S) override
    {
        return S.find('x') == std::string::npos ? S : "<e>" + S + "</e>";
    }
    // Counts check runs, so a test can see that each check brackets its cells with one start and
    // one stop.
    void StartCheck() override { ++starts; }
    void StopCheck() override { ++stops; }
    int starts = 0;
    int stops = 0;
};

} // namespace

// Each repaint call must mark exactly one rectangle: the union of the first and last cell it
// covers. Row 2 spans columns 0-4, taking in fixed column 0, while column 3 spans rows 1-9 and
// leaves out fixed row 0.
TEST(ExStringGridOperations, RepaintsMarkTheAreasOfTheirCells)
{
    TExStringGrid g;
    InvalidationHost host;
    g.SetHost(&host);

    struct Case {
        const char* name;
        std::function<void()> run;
        TRect expected;
    } cases[] = {
        {"row 2", [&] { g.RepaintRow(2); }, UnionRect(g.TCustomGrid::CellRect(0, 2), g.TCustomGrid::CellRect(4, 2))},
        {"column 3", [&] { g.RepaintCol(3); }, UnionRect(g.TCustomGrid::CellRect(3, 1), g.TCustomGrid::CellRect(3, 9))},
        {"cells 1,1 to 2,3", [&] { g.RepaintRect(Rect(1, 1, 2, 3)); },
         UnionRect(g.TCustomGrid::CellRect(1, 1), g.TCustomGrid::CellRect(2, 3))},
        {"range 2,2 to 3,4", [&] { g.InvalidateCellRange(Rect(2, 2, 3, 4)); },
         UnionRect(g.TCustomGrid::CellRect(2, 2), g.TCustomGrid::CellRect(3, 4))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        host.Reset();
        k.run();
        ASSERT_EQ(host.rects.size(), 1u);
        EXPECT_EQ(host.rects[0], k.expected);
        EXPECT_EQ(host.whole, 0);
    }
    // A negative coordinate repaints nothing; a corner out of view all.
    host.Reset();
    g.RepaintRect(Rect(-1, 1, 2, 3));
    EXPECT_TRUE(host.rects.empty());
    EXPECT_EQ(host.whole, 0);
    // With 100 rows, row 90 lies below the view, so the grid repaints the whole window instead of
    // one rectangle.
    g.SetRowCount(100);
    host.Reset();
    g.RepaintRect(Rect(1, 1, 2, 90));
    EXPECT_EQ(host.whole, 1);

    // EditCell focuses the grid, moves there and opens the editor.
    g.SetOptions(g.Options() + goEditing);
    g.EditCell(2, 4);
    EXPECT_TRUE(host.focused);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_TRUE(g.EditorMode());
    // host is destroyed before g at the end of scope, since locals are destroyed in reverse order,
    // so the grid is detached first.
    g.SetHost(nullptr);
}

// Each Zoom step adds its amount to every non-zero size. Starting from 64 wide and 22 high, two
// steps of 3 give factor 6, 70 and 28, while the zero-width column stays 0. A step that would take
// the factor past 10 is refused as a whole.
TEST(ExStringGridOperations, ZoomStaysWithinTenStepsAndKeepsZeroSizes)
{
    TExStringGrid g;
    g.SetColWidths(2, 0);
    g.Zoom(3);
    g.Zoom(3);
    EXPECT_EQ(g.ZoomFactor, 6);
    EXPECT_EQ(g.ColWidths(1), 64 + 6);
    EXPECT_EQ(g.RowHeights(1), 22 + 6);
    EXPECT_EQ(g.ColWidths(2), 0);
    g.Zoom(5); // 11 is beyond 10
    EXPECT_EQ(g.ZoomFactor, 6);
    EXPECT_EQ(g.ColWidths(1), 70);
    g.SetColWidths(3, 4);
    // The factor goes back to 0 and column 1 to 64. Column 3 was set to 4 at factor 6, and 4 - 6
    // would not stay above 0, so it keeps 4.
    g.Zoom(-6); // 4 - 6 would not stay above 0
    EXPECT_EQ(g.ZoomFactor, 0);
    EXPECT_EQ(g.ColWidths(3), 4);
    EXPECT_EQ(g.ColWidths(1), 64);
}

// An empty grid reports {0,0,0,0}. Texts at (3,2) and (1,7) span left 1, top 2, right 3, bottom 7.
// The text at column 9 lies outside the 5 columns and is ignored.
TEST(ExStringGridOperations, UsedCellsSpanTheTextsOfTheDisplayedCells)
{
    TExStringGrid g;
    EXPECT_EQ(g.GetUsedCells(), (TRect{0, 0, 0, 0}));
    g.SetCells(3, 2, "a");
    EXPECT_EQ(g.GetUsedCells(), (TRect{3, 2, 3, 2}));
    g.SetCells(1, 7, "b");
    g.SetCells(9, 1, "beyond the columns");
    EXPECT_EQ(g.GetUsedCells(), (TRect{1, 2, 3, 7}));
}

TEST(ExStringGridOperations, CellChecksCorrectAndMarkEveryCellOfTheirRange)
{
    TExStringGrid g;
    for (int r = 1; r < 4; ++r) g.SetCells(1, r, "ok" + std::to_string(r));
    g.SetCells(2, 2, "abc");
    // Without a checker every check holds and nothing changes.
    EXPECT_TRUE(g.CheckGrid(false));
    EXPECT_EQ(g.Cells(2, 2), "abc");

    UpperChecker checker;
    g.SetCellChecker(&checker);
    checker.UseCorrect = true;
    // The first check of column 1 corrects ok1-ok3 to upper case and returns false. The second
    // finds nothing left to change and returns true. Each check counts one start and one stop, so
    // both counters reach 2.
    EXPECT_FALSE(g.CheckCol(false, 1));
    EXPECT_EQ(g.Cells(1, 1), "OK1");
    EXPECT_EQ(g.Cells(1, 3), "OK3"); // checked after a failed one
    EXPECT_TRUE(g.CheckCol(false, 1));
    EXPECT_EQ(checker.starts, 2);
    EXPECT_EQ(checker.stops, 2);

    // With both switches the error mark wins; a marked text is checked
    // without its old mark.
    checker.UseMarkError = true;
    g.SetCells(3, 1, "x1");
    EXPECT_FALSE(g.CheckCell(3, 1));
    EXPECT_EQ(g.Cells(3, 1), "<e>x1</e>");
    // Checking again gives the same text and not "<e><e>x1</e></e>".
    EXPECT_FALSE(g.CheckCell(3, 1));
    EXPECT_EQ(g.Cells(3, 1), "<e>x1</e>");

    // GotoCell visits the cells and puts the current cell back.
    checker.UseMarkError = false;
    checker.GotoCell = true;
    g.GotoCell(4, 5);
    // The handler is installed after GotoCell(4,5), so only the rows visited by the check are
    // recorded: row 2, then 5 when the current cell is restored.
    std::vector<int> visited;
    g.OnRowChanged = [&](TObject*, int, int NewRow) { visited.push_back(NewRow); };
    g.CheckRow(false, 2);
    EXPECT_EQ(visited, (std::vector<int>{2, 5}));
    EXPECT_EQ(g.Col(), 4);
    EXPECT_EQ(g.Row(), 5);
}

// Column 1 holds A,A,B,B,B,C in rows 1-6. Once merged, row 1 spans one more row and row 3 spans
// two more. Unmerged column 2 reports 0.
TEST(ExStringGridOperations, MergedColumnsFollowTheirList)
{
    TExStringGrid g;
    g.SetRowCount(7);
    const char* texts[] = {"A", "A", "B", "B", "B", "C"};
    for (int r = 1; r <= 6; ++r) {
        g.SetCells(1, r, texts[r - 1]);
        g.SetCells(2, r, texts[r - 1]);
    }
    g.MergedColumns().Add(1);
    EXPECT_EQ(g.CellSpan(1, 1).Y, 1);
    EXPECT_EQ(g.CellSpan(1, 3).Y, 2);
    EXPECT_EQ(g.CellSpan(2, 3).Y, 0);
    // The second listed column merges only where the first one agrees.
    g.SetCells(2, 2, "A");
    g.SetCells(2, 3, "A");
    g.MergedColumns().Add(2);
    EXPECT_EQ(g.CellSpan(2, 1).Y, 1);
    EXPECT_EQ(g.CellSpan(2, 3).Y, 0);
    // Taking a column off the list splits it again.
    g.MergedColumns().Delete(0);
    EXPECT_EQ(g.CellSpan(1, 3).Y, 0);
}

TEST(ExStringGridOperations, ExpandCellTellsTheApplicationAndSetsTheRowHeight)
{
    TExStringGrid g;
    TCellGraphic* e = g.CreateCellGraphic(2, 3);
    e->CellType = ctExpand;
    e->CellAngle = 60; // expanded height
    e->CellIndex = 22; // collapsed height
    std::vector<std::string> heard;
    g.OnExpandClick = [&](TObject*, int ACol, int ARow, bool Expanded) {
        heard.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + (Expanded ? " open" : " shut"));
    };
    g.ExpandCell(2, 3, true);
    EXPECT_EQ(g.RowHeights(3), 60);
    g.ExpandCell(2, 3, false);
    EXPECT_EQ(g.RowHeights(3), 22);
    g.SetRowHeights(4, 40);
    // Row 4 had been set to 40, yet without an expand record it returns to the default height; the
    // event still fires for it.
    g.ExpandCell(1, 4, true); // no expand record: the default height
    EXPECT_EQ(g.RowHeights(4), g.DefaultRowHeight());
    EXPECT_EQ(heard, (std::vector<std::string>{"2,3 open", "2,3 shut", "1,4 open"}));
}

// The width is clamped into the item's range 50-80 first; OnUpdateColumnSize then runs last and
// can push it past the maximum, from 80 to 81.
TEST(ExStringGridOperations, AutoSizingWidthsAreBoundByTheColumnAndTheApplication)
{
    TExColumnGrid g;
    g.Columns().Items(2)->AutoMinSize = 50;
    g.Columns().Items(2)->AutoMaxSize = 80;
    int w = 20;
    g.UpdateAutoColumnSize(2, w);
    EXPECT_EQ(w, 50);
    w = 200;
    g.UpdateAutoColumnSize(2, w);
    EXPECT_EQ(w, 80);
    g.OnUpdateColumnSize = [](TObject*, int ACol, int& AWidth) {
        if (ACol == 2) AWidth += 1;
    };
    g.UpdateAutoColumnSize(2, w);
    EXPECT_EQ(w, 81); // the event has the last word
}

TEST(ExStringGridOperations, ScalingAndItemDatesTimes)
{
    TExColumnGrid g;
    g.FixedFont().SetSize(8);
    g.Columns().Items(1)->Font().SetSize(10);
    // Scaling by 3/2 turns font size 8 into 12 and 10 into 15. A scale of 2/2 changes nothing.
    g.ChangeScale(3, 2);
    EXPECT_EQ(g.FixedFont().Size(), 12);
    EXPECT_EQ(g.Columns().Items(1)->Font().Size(), 15);
    g.ChangeScale(2, 2);
    EXPECT_EQ(g.FixedFont().Size(), 12);

    g.Columns().Items(1)->SetDates(2, 45000.0);
    EXPECT_DOUBLE_EQ(g.Columns().Items(1)->Dates(2), 45000.0);
    // The cell text and the column item's row text must agree after a date is stored.
    EXPECT_EQ(g.Cells(1, 2), g.Columns().Items(1)->Rows(2));
    g.Columns().Items(1)->SetTimes(3, 0.5);
    EXPECT_DOUBLE_EQ(g.Columns().Items(1)->Times(3), 0.5);
}

TEST(ExStringGridOperations, PickerChoicesReachTheApplicationForTheCurrentCell)
{
    // One object serves as both the colour picker and the image picker; 0x00FF00 appears as 65280
    // in the reported text.
    struct Picker : IGridColorPicker, IGridImagePicker {
        TColor SelectedColor() const override { return 0x00FF00; }
        std::string SelectedColorText() const override { return "Lime"; }
        int ItemIndex() const override { return 4; }
    } picker;
    TExStringGrid g;
    std::vector<std::string> heard;
    g.OnColorSelect = [&](TObject*, int ACol, int ARow, TColor Color, const std::string& Value) {
        heard.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + " " + std::to_string(Color) + " " + Value);
    };
    g.OnImageSelect = [&](TObject*, int ACol, int ARow, int Index) {
        heard.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + " image " + std::to_string(Index));
    };
    // Without a picker set, neither event fires.
    g.FireColorSelect(); // no picker: nothing chosen
    EXPECT_TRUE(heard.empty());
    g.SetColorPickerDropDown(&picker);
    g.SetImagePickerDropDown(&picker);
    g.GotoCell(2, 3);
    g.FireColorSelect();
    g.FireImageSelect();
    EXPECT_EQ(heard, (std::vector<std::string>{"2,3 65280 Lime", "2,3 image 4"}));
}

TEST(ExStringGridOperations, LookColoursHintsAndTheFormOfAControl)
{
    TExStringGrid g;
    g.SetNUVGradientFrom(clBtnFace);
    // A system colour is stored as its RGB value, so reading it back gives ColorToRGB(clBtnFace)
    // and not the system colour constant.
    EXPECT_EQ(g.NUVGradientFrom(), ColorToRGB(clBtnFace));
    g.SetNUVGradientMirrorTo(0x123456);
    EXPECT_EQ(g.NUVGradientMirrorTo(), TColor(0x123456));
    g.SetBorderColor(0x010203);
    EXPECT_EQ(g.BorderColor(), TColor(0x010203));
    // The default arrow colour the test expects.
    EXPECT_EQ(g.ArrowColor(), TColor(0x00FF00));

    TExStringGrid other;
    g.SetUseHTMLHints(true);
    EXPECT_TRUE(HTMLHintWindowsInUse());
    // The HTML hint setting is shared by the whole program: turning it off on another grid turns
    // it off everywhere, while g still reports its own property as true.
    other.SetUseHTMLHints(false); // one hint window class for the program
    EXPECT_FALSE(HTMLHintWindowsInUse());
    EXPECT_TRUE(g.UseHTMLHints());
    EXPECT_EQ(g.CurrentEditor(), edNormal);

    TForm form;
    auto* panel = new TPanel(&form); // owned by its parent
    auto* label = new TLabel(panel);
    // FindParentForm walks up through the parents to the form; a form returns itself and null
    // returns null.
    EXPECT_EQ(FindParentForm(label), &form);
    EXPECT_EQ(FindParentForm(&form), &form);
    EXPECT_EQ(FindParentForm(nullptr), nullptr);
}

// The entry "Big=>5" splits at '=' into the name "Big" and the condition ">5". Choosing entry 0
// reports column, index, name and condition. It then sets the header to the name, installs a
// case-insensitive filter from the item, fires OnFilterDone once, moves to row 1 and forgets the
// drop column.
TEST(ExStringGridOperations, AChosenFilterEntryBecomesTheColumnsFilter)
{
    TExColumnGrid g;
    g.SetRowCount(5);
    const char* values[] = {"1", "7", "3", "9"};
    for (int r = 1; r <= 4; ++r) g.SetCells(2, r, values[r - 1]);
    TGridColumnItem* it = g.Columns().Items(2);
    TStringList entries;
    entries.Add("Big=>5");
    entries.Add("All");
    it->SetFilter(entries);
    it->FilterCaseSensitive = false;
    g.AutoFilterDisplay = true;
    std::vector<std::string> heard;
    g.OnFilterSelect = [&](TObject*, int Column, int ItemIndex, const std::string& Name, std::string& Condition) {
        heard.push_back(std::to_string(Column) + " " + std::to_string(ItemIndex) + " " + Name + " " + Condition);
    };
    int done = 0;
    g.OnFilterDone = [&](TObject*) { ++done; };
    g.GotoCell(2, 4);

    g.SetFilterDropColumn(2);
    g.FilterSelected(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"2 0 Big >5"}));
    EXPECT_EQ(it->Header(), "Big");
    EXPECT_EQ(g.Filter().GetColFilter(2)->Condition, ">5");
    EXPECT_FALSE(g.Filter().GetColFilter(2)->CaseSensitive);
    EXPECT_TRUE(g.FilterActive());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.FilterDropColumn(), -1);

    // An entry the list does not have changes nothing; the column is
    // forgotten all the same.
    g.SetFilterDropColumn(2);
    // Index 5 is beyond the two entries: no event and no filter change, but the drop column is
    // reset to -1 all the same.
    g.FilterSelected(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(g.FilterDropColumn(), -1);
}

TEST(ExStringGridOperations, ResizingTheGridIsReported)
{
    TExStringGrid g;
    int heard = 0;
    g.OnGridResize = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &g);
        ++heard;
    };
    // One SetSize produces exactly one OnGridResize, with the grid as its sender.
    g.SetSize(300, 200);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(g.Width(), 300);
}

TEST(ExStringGridOperations, FilePictureReadsItsSizeAndDrawsFromTheFile)
{
    TempDir dir;
    const std::string path = dir.file("red.png");
    TBitmap red(10, 20);
    red.Canvas().Brush().SetColor(clRed);
    red.Canvas().FillRect(Rect(0, 0, 10, 20));
    ASSERT_TRUE(red.SaveToFile(path));

    TFilePicture p;
    TBitmap target(8, 8);
    // A new bitmap reads white here, so a white pixel after the call shows nothing was drawn.
    p.DrawPicture(target.Canvas(), Rect(0, 0, 8, 8)); // no name: nothing drawn
    EXPECT_EQ(target.Pixel(2, 2), clWhite);
    p.SetFilename(path);
    EXPECT_EQ(p.Width(), 10);
    EXPECT_EQ(p.Height(), 20);
    // The 10x20 picture is drawn into the 4x4 rectangle only: pixel 2,2 turns red while 6,6,
    // outside the rectangle, stays white.
    p.DrawPicture(target.Canvas(), Rect(0, 0, 4, 4));
    EXPECT_EQ(target.Pixel(2, 2), clRed);
    EXPECT_EQ(target.Pixel(6, 6), clWhite);

    // A missing file throws, but the picture keeps its old size and takes the new name; Assign
    // copies both.
    EXPECT_THROW(p.SetFilename(dir.file("missing.png")), EInvalidGraphic);
    EXPECT_EQ(p.Width(), 10);
    TFilePicture copy;
    copy.Assign(&p);
    EXPECT_EQ(copy.Filename(), dir.file("missing.png"));
    EXPECT_EQ(copy.Height(), 20);
}

TEST(ExStringGridOperations, ScrollBarsAlwaysKeepTheirBarsShownGreyedWhileTheContentFits)
{
    TExStringGrid g; // 5 x 10 cells fit the host's 400 x 250 pixels
    InvalidationHost host;
    // Linking the host back to the grid lets a size change reach the grid's HandleResize.
    host.resized = &g;
    g.SetHost(&host);
    struct Case {
        TScrollBarAlways mode;
        bool force;
        bool horzShown, vertShown;
    } cases[] = {
        {saVert, false, false, true},
        {saHorz, false, true, false},
        {saBoth, false, true, true},
        {saNone, false, true, true}, // without Force the kept bars stay
        {saNone, true, false, false},
    };
    for (const Case& k : cases) {
        // Folds the mode and the force flag into one number so each case has its own trace.
        SCOPED_TRACE(static_cast<int>(k.mode) * 10 + k.force);
        g.ScrollBarAlways = k.mode;
        g.UpdateScrollBarsAlways(k.force);
        EXPECT_EQ(host.horz.Visible, k.horzShown);
        EXPECT_EQ(host.vert.Visible, k.vertShown);
        // Every bar is disabled because the default content fits the host.
        EXPECT_FALSE(host.horz.Enabled);
        EXPECT_FALSE(host.vert.Enabled);
    }
    // A resize applies the setting; rows that do not fit show an enabled bar.
    g.ScrollBarAlways = saHorz;
    // With 100 rows the rows no longer fit, so the vertical bar is shown and enabled; the
    // horizontal bar stays shown but greyed as saHorz requires.
    g.SetRowCount(100);
    g.SetSize(300, 200);
    EXPECT_TRUE(host.horz.Visible);
    EXPECT_FALSE(host.horz.Enabled);
    EXPECT_TRUE(host.vert.Visible);
    EXPECT_TRUE(host.vert.Enabled);

    // A gradient background is repainted whole after a resize, a plain one not.
    host.Reset();
    g.SetSize(310, 200);
    // The repaint count for a plain background is measured, not assumed; the gradient must add
    // exactly one more whole repaint.
    const int plain = host.whole;
    g.BackGround()->SetDisplay(bdGradientVert);
    g.BackGround()->SetColorTo(clBlue);
    host.Reset();
    g.SetSize(320, 200);
    EXPECT_EQ(host.whole, plain + 1);
    g.SetHost(nullptr);
}

TEST(ExStringGridOperations, DragNearAnEdgeScrollsOneStepPerTick)
{
    TExStringGrid g;
    InvalidationHost host;
    g.SetHost(&host);
    g.SetColCount(40);
    g.SetRowCount(100);
    g.SetSize(400, 250);
    bool accept = true;

    // Off by default: no timer.
    g.DragOver(nullptr, 200, 5, dsDragEnter, accept);
    EXPECT_EQ(g.Parts().FDragScrollTimer.get(), nullptr);

    g.DragScrollOptions().Active = true;
    std::vector<std::string> asked;
    bool allow = true;
    // The handler receives the position before each step: the first tick at the bottom reports
    // "1,1 down" and then moves TopRow to 2.
    g.OnDragScroll = [&](TObject* Sender, int TopRow, int LeftCol, TDragScrollDir& Dir, bool& CanScroll) {
        EXPECT_EQ(Sender, &g);
        asked.push_back(std::to_string(TopRow) + "," + std::to_string(LeftCol) + (Dir.Contains(sdUp) ? " up" : "") +
                        (Dir.Contains(sdDown) ? " down" : "") + (Dir.Contains(sdRight) ? " right" : ""));
        CanScroll = allow;
    };

    // Over the middle: nothing. Within the bottom margin: a timer with the
    // initial delay, then steps at the repeat delay.
    g.DragOver(nullptr, 200, 120, dsDragEnter, accept);
    EXPECT_EQ(g.Parts().FDragScrollTimer.get(), nullptr);
    g.DragOver(nullptr, 200, 240, dsDragMove, accept);
    ASSERT_NE(g.Parts().FDragScrollTimer.get(), nullptr);
    // The first step waits the initial delay of 1000; after it fires, the timer switches to the
    // repeat delay of 250.
    EXPECT_EQ(g.Parts().FDragScrollTimer->Interval(), 1000);
    EXPECT_TRUE(g.Parts().FDragScrollTimer->Enabled());
    g.Parts().FDragScrollTimer->Fire();
    EXPECT_EQ(g.TopRow(), 2);
    EXPECT_EQ(g.Parts().FDragScrollTimer->Interval(), 250);
    g.Parts().FDragScrollTimer->Fire();
    EXPECT_EQ(g.TopRow(), 3);

    // Up at the top stops at the first scrollable row.
    g.DragOver(nullptr, 200, 10, dsDragMove, accept);
    // Five ticks from row 3 reach row 1 after two steps. Fixed row 0 stops further scrolling, but
    // the handler is still asked on each tick, which gives the three "1,1 up" entries.
    for (int i = 0; i < 5; ++i) g.Parts().FDragScrollTimer->Fire();
    EXPECT_EQ(g.TopRow(), 1);

    // Bottom right corner: both directions; the handler can forbid a step.
    g.DragOver(nullptr, 395, 245, dsDragMove, accept);
    // With CanScroll false the tick moves neither rows nor columns, though the handler is still
    // asked.
    allow = false;
    g.Parts().FDragScrollTimer->Fire();
    EXPECT_EQ(g.TopRow(), 1);
    EXPECT_EQ(g.LeftCol(), 1);
    allow = true;
    g.Parts().FDragScrollTimer->Fire();
    EXPECT_EQ(g.TopRow(), 2);
    EXPECT_EQ(g.LeftCol(), 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"1,1 down", "2,1 down", "3,1 up", "2,1 up", "1,1 up", "1,1 up",
                                               "1,1 up", "1,1 down right", "1,1 down right"}));

    // Back to the middle, then to an edge again: the initial delay again.
    g.DragOver(nullptr, 200, 120, dsDragMove, accept);
    EXPECT_EQ(g.Parts().FDragScrollTimer.get(), nullptr);
    g.DragOver(nullptr, 5, 120, dsDragMove, accept);
    ASSERT_NE(g.Parts().FDragScrollTimer.get(), nullptr);
    EXPECT_EQ(g.Parts().FDragScrollTimer->Interval(), 1000);

    // Switched off while the timer runs: the next tick stops it, the next
    // drag event frees it; leaving frees it as well.
    g.DragScrollOptions().Active = false;
    // The tick after scrolling is switched off disables the timer without moving LeftCol.
    g.Parts().FDragScrollTimer->Fire();
    EXPECT_FALSE(g.Parts().FDragScrollTimer->Enabled());
    EXPECT_EQ(g.LeftCol(), 2);
    g.DragOver(nullptr, 5, 120, dsDragMove, accept);
    EXPECT_EQ(g.Parts().FDragScrollTimer.get(), nullptr);
    g.DragScrollOptions().Active = true;
    g.DragOver(nullptr, 5, 120, dsDragMove, accept);
    ASSERT_NE(g.Parts().FDragScrollTimer.get(), nullptr);
    g.DragOver(nullptr, 5, 120, dsDragLeave, accept);
    EXPECT_EQ(g.Parts().FDragScrollTimer.get(), nullptr);

    // The settings: defaults and Assign between grids.
    g.DragScrollOptions().Margins().TopMargin = 7;
    g.DragScrollOptions().Delays().RepeatDelay = 90;
    TExStringGrid other;
    EXPECT_FALSE(other.DragScrollOptions().Active);
    EXPECT_EQ(other.DragScrollOptions().Margins().RightMargin, 50);
    EXPECT_EQ(other.DragScrollOptions().Delays().InitialDelay, 1000);
    // Assign copies the settings by value: changing g's top margin afterwards leaves other at 7.
    other.Assign(&g);
    EXPECT_TRUE(other.DragScrollOptions().Active);
    EXPECT_EQ(other.DragScrollOptions().Margins().TopMargin, 7);
    EXPECT_EQ(other.DragScrollOptions().Delays().RepeatDelay, 90);
    g.DragScrollOptions().Margins().TopMargin = 8;
    EXPECT_EQ(other.DragScrollOptions().Margins().TopMargin, 7);
    g.SetHost(nullptr);
}

TEST(ExStringGridOperations, ControlListKnowsItsWindowedControls)
{
    // A cell control is an object of the grid's kind and a control.
    struct CellEdit : TObject, TEdit {
        explicit CellEdit(TWinControl* parent) : TEdit(parent) {}
    };
    TForm form;
    CellEdit edit(&form);
    CellEdit elsewhere(&form);
    TControlList list;
    EXPECT_FALSE(list.HasHandle(&edit));
    list.AddControl(1, 1, &edit);
    TCellGraphic notAWindow;
    list.AddControl(2, 2, &notAWindow);
    // Only the windowed control that was added counts; a control never added, the form itself and
    // null do not.
    EXPECT_TRUE(list.HasHandle(&edit));
    EXPECT_FALSE(list.HasHandle(&elsewhere));
    EXPECT_FALSE(list.HasHandle(&form));
    EXPECT_FALSE(list.HasHandle(nullptr));
}

TEST(ExStringGridOperations, ColumnPopupEventFollowsTheButtonOfItsType)
{
    TForm form;
    form.SetClientSize(500, 300);
    TExColumnGrid g;
    g.SetColCount(4);
    g.SetRowCount(6);
    TGridView view(&g, &form);
    view.SetBounds(0, 0, 450, 250);
    form.ShowForm();
    // A plain component serves as the menu, since only its identity is compared.
    TComponent menu(nullptr);
    g.Columns()[1]->SetColumnPopup(&menu);
    g.Columns()[1]->ColumnPopupType = cpAllCellsLClick;
    g.Columns()[2]->SetColumnPopup(&menu);
    g.Columns()[2]->ColumnPopupType = cpFixedCellsRClick;
    std::vector<std::string> heard;
    g.OnColumnPopup = [&](TObject* Sender, int ACol, int ARow, TComponent* Popup) {
        EXPECT_EQ(Sender, &g);
        EXPECT_EQ(Popup, &menu);
        heard.push_back(std::to_string(ACol) + "," + std::to_string(ARow));
    };
    auto click = [&](int c, int r, TMouseButton b) {
        const TRect cr = g.CellRect(c, r);
        const int x = (cr.Left + cr.Right) / 2, y = (cr.Top + cr.Bottom) / 2;
        SendMouseDown(view, x, y, b);
        SendMouseUp(view, x, y, b);
    };
    // Column 1 reacts to left clicks on any cell, header included. Column 2 reacts to right
    // clicks, even on data cells. A right click on column 1 and a left click on column 2 give
    // nothing.
    click(1, 0, mbLeft);
    click(1, 3, mbLeft);
    click(1, 3, mbRight); // not the button of the type
    click(2, 4, mbRight); // the event comes also where the menu would not open
    click(2, 4, mbLeft);
    click(0, 2, mbRight); // a column without a menu
    EXPECT_EQ(heard, (std::vector<std::string>{"1,0", "1,3", "2,4"}));
    // With column 1 hidden, the press on the second shown column is column
    // 2's, named by its real index.
    heard.clear();
    g.HideColumn(1);
    // With column 1 hidden, display column 1 is real column 2, which reacts to the right button
    // only.
    click(1, 0, mbRight);
    click(1, 0, mbLeft);
    EXPECT_EQ(heard, (std::vector<std::string>{"2,0"}));
    g.UnHideColumn(1);
    // menu is destroyed before g at the end of scope, so the columns drop their pointer to it
    // first.
    g.Columns()[1]->SetColumnPopup(nullptr);
    g.Columns()[2]->SetColumnPopup(nullptr);
    form.Close();
}

// A column's pop-up menu opens at the pressed cell's bottom-left corner in
// the area its type names, after OnColumnPopup.
TEST(ExStringGridOperations, AColumnsPopupMenuOpensAtThePressedCell)
{
    TForm form;
    form.SetClientSize(500, 300);
    TExColumnGrid g;
    g.SetColCount(4);
    g.SetRowCount(6);
    TGridView view(&g, &form);
    view.SetBounds(0, 0, 450, 250);
    form.ShowForm();
    TPopupMenu menu;
    menu.Items = {{"Select all"}, {"Clear all"}};
    std::vector<int> chosen;
    menu.OnItemClick = [&](TPopupMenu*, int i) { chosen.push_back(i); };
    g.Columns()[2]->SetColumnPopup(&menu);
    g.Columns()[2]->ColumnPopupType = cpFixedCellsRClick;
    std::vector<std::string> heard;
    g.OnColumnPopup = [&](TObject*, int ACol, int ARow, TComponent* Popup) {
        EXPECT_EQ(Popup, &menu);
        heard.push_back("event " + std::to_string(ACol) + "," + std::to_string(ARow));
    };
    // Replaces the menu display with a recorder that notes the position and returns 2. The grid
    // then calls OnItemClick with index 1, which chosen shows. The previous handler is restored at
    // the end.
    TPopupMenuHandler old = SetPopupMenuHandler([&](const std::vector<std::string>&, TPoint at) {
        heard.push_back("menu " + std::to_string(at.X) + "," + std::to_string(at.Y));
        return 2;
    });
    auto click = [&](int c, int r, TMouseButton b) {
        const TRect cr = g.CellRect(c, r);
        // Clicks near the cell's top-left corner rather than its middle, so the menu position can
        // be seen not to follow the click.
        SendMouseDown(view, cr.Left + 10, cr.Top + 5, b);
        SendMouseUp(view, cr.Left + 10, cr.Top + 5, b);
    };
    const TRect head = g.CellRect(2, 0);
    const TPoint at = g.ClientToScreen({head.Left, head.Bottom});
    click(2, 0, mbRight);
    click(2, 3, mbRight); // the event, but the menu belongs to the header
    click(2, 0, mbLeft);  // not the menu's button
    // Only the right click on the header opens the menu, at the header cell's bottom-left corner
    // and after the event; the data cell gets the event alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"event 2,0", "menu " + std::to_string(at.X) + "," + std::to_string(at.Y),
                                               "event 2,3"}));
    EXPECT_EQ(chosen, (std::vector<int>{1}));

    // All cells with the left button: a data cell opens it at its own corner.
    heard.clear();
    // With left clicks on all cells, a data cell both fires the event and opens the menu at its
    // own bottom-left corner.
    g.Columns()[2]->ColumnPopupType = cpAllCellsLClick;
    click(2, 4, mbLeft);
    const TRect data = g.CellRect(2, 4);
    const TPoint at2 = g.ClientToScreen({data.Left, data.Bottom});
    EXPECT_EQ(heard, (std::vector<std::string>{"event 2,4", "menu " + std::to_string(at2.X) + "," +
                                                                 std::to_string(at2.Y)}));
    SetPopupMenuHandler(old);
    g.Columns()[2]->SetColumnPopup(nullptr);
    form.Close();
}

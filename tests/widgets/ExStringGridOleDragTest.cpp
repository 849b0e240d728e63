// The grid as drag source: real presses, moves and releases drag cells or a
// header's column from one shown grid to another (or onto itself) through
// the platform's drag loop.
#include "widgets/ExStringGrid.h"
#include "widgets/GridDragDropSettings.h"
#include "widgets/grid_render/DnDPart.h"
#include "widgets/grid_render/Parts.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/DragDrop.h"
#include "platform/Forms.h"
#include "platform/GridView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DragFixture : ::testing::Test {
    TForm form;
    TExStringGrid* source = nullptr;
    TExStringGrid* target = nullptr;
    std::vector<std::string> log;
    DragFixture()
    {
        form.SetClientSize(760, 360);
        source = new TExStringGrid(&form);
        source->SetBounds(8, 8, 360, 300);
        target = new TExStringGrid(&form);
        target->SetBounds(392, 8, 360, 300);
        for (TExStringGrid* g : {source, target}) {
            g->SetColCount(5);
            g->SetRowCount(10);
        }
        target->SetOptions(target->Options() + goEditing);
        form.ShowForm();
        ActivateWindowOf(form);
        source->DragDropSettings().OleDropSource = true;
        source->Navigation().AllowFmtClipboard = true;
        target->DragDropSettings().SetOleDropTarget(true);
        source->OnOleDragStart = [this](TObject*, int r, int c) { log.push_back("start " + Cell(c, r)); };
        source->OnOleDragStop = [this](TObject*, int e) { log.push_back("stop " + std::to_string(e)); };
        Application_ProcessMessages();
    }
    ~DragFixture() override { form.Close(); }
    static std::string Cell(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }
    static TPoint Center(TExStringGrid* g, int c, int r)
    {
        const TRect rc = g->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
    void Drag(TExStringGrid* from, int c0, int r0, TExStringGrid* to, int c1, int r1, TShiftState keys = {})
    {
        const TPoint a = Center(from, c0, r0), b = Center(to, c1, r1);
        DragWithMouse(*from->View(), a.X, a.Y, *to->View(), b.X, b.Y, 6, keys);
        Application_ProcessMessages();
    }
};

} // namespace

TEST_F(DragFixture, MovedCellsLeaveTheSourceWithTheirProperties)
{
    source->SetCells(1, 1, "x");
    source->SetColors(1, 1, clRed);
    source->SetCells(2, 1, "y");
    source->SetSelection({1, 1, 2, 1});
    Drag(source, 1, 1, target, 2, 3);
    EXPECT_EQ(target->Cells(2, 3), "x");
    EXPECT_EQ(target->Cells(3, 3), "y");
    EXPECT_EQ(target->Colors(2, 3), clRed) << "through the cell stream";
    EXPECT_EQ(source->Cells(1, 1), "") << "moved";
    EXPECT_EQ(source->Cells(2, 1), "");
    // The start names the cell the first movement reached; the stop the move effect.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("start ", 0), 0u);
    EXPECT_EQ(log[1], "stop 2");
}

TEST_F(DragFixture, CopyAlwaysAndCtrlKeepTheSource)
{
    source->SetCells(1, 1, "x");
    source->DragDropSettings().OleCopyAlways = true;
    Drag(source, 1, 1, target, 1, 1);
    EXPECT_EQ(target->Cells(1, 1), "x");
    EXPECT_EQ(source->Cells(1, 1), "x");

    source->DragDropSettings().OleCopyAlways = false;
    source->SetCells(1, 2, "z");
    source->SetSelection({1, 2, 1, 2});
    Drag(source, 1, 2, target, 1, 4, {ssCtrl});
    EXPECT_EQ(target->Cells(1, 4), "z");
    EXPECT_EQ(source->Cells(1, 2), "z") << "Ctrl copies";
    EXPECT_EQ(log.back(), "stop 1");
}

TEST_F(DragFixture, RemoveRowsInRowSelectModeRemovesTheDraggedRows)
{
    source->SetOptions(source->Options() + goRowSelect);
    for (int r = 1; r < 10; ++r) source->SetCells(1, r, "r" + std::to_string(r));
    source->DragDropSettings().OleRemoveRows = true;
    source->SetSelection({1, 3, 4, 4});
    Drag(source, 2, 3, target, 1, 2);
    EXPECT_EQ(target->Cells(1, 2), "r3");
    EXPECT_EQ(target->Cells(1, 3), "r4");
    EXPECT_EQ(source->RowCount(), 8);
    EXPECT_EQ(source->Cells(1, 3), "r5");
}

TEST_F(DragFixture, ShortMovesSelectInstead)
{
    source->SetCells(1, 1, "x");
    const TPoint a = Center(source, 1, 1);
    DragWithMouse(*source->View(), a.X, a.Y, *source->View(), a.X + 3, a.Y, 3);
    EXPECT_TRUE(log.empty()) << "3 pixels start no drag";
}

TEST_F(DragFixture, ColumnsOnlyDragsHeaderCellsAndReordersTheColumn)
{
    TDragDropSettings& s = source->DragDropSettings();
    s.OleColumnsOnly = true;
    s.OleColumnDragDrop = true;
    s.OleColumnReorder = true;
    s.SetOleDropTarget(true);
    source->EnhRowColMove = false;
    for (int c = 0; c < 5; ++c) source->SetCells(c, 0, "h" + std::to_string(c));
    source->SetCells(1, 1, "x");
    int dropped = -1;
    source->OnOleDropCol = [&](TObject*, int, int, int col) { dropped = col; };

    // A data cell starts nothing.
    Drag(source, 1, 1, target, 2, 2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(target->Cells(2, 2), "");
    EXPECT_EQ(source->Cells(1, 1), "x");

    // A header cell drags its column; dropped on the header of column 3 it
    // moves there.
    Drag(source, 1, 0, source, 3, 0);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(source->Cells(3, 0), "h1");
    EXPECT_EQ(source->Cells(1, 0), "h2");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().substr(log.front().size() - 2), ",0") << "a header cell";
}

TEST_F(DragFixture, ClickOnAPickedRowOfADragSourceRepicksRows)
{
    source->MouseActions().SetDisjunctRowSelect(true);
    source->SetRowSelect(2, true);
    source->SetRowSelect(4, true);
    std::vector<TShiftState> ups;
    source->OnMouseUp = [&](TObject*, TMouseButton, TShiftState s, int, int) { ups.push_back(s); };

    // Ctrl and a click on a picked row takes it out; the others stay.
    const TPoint p4 = Center(source, 2, 4);
    SendClick(*source->View(), p4.X, p4.Y, {ssCtrl});
    EXPECT_FALSE(source->RowSelect(4));
    EXPECT_TRUE(source->RowSelect(2));
    ASSERT_FALSE(ups.empty());
    EXPECT_TRUE(ups.back().Contains(ssCtrl));

    // A plain click on a picked row leaves only that row picked.
    source->SetRowSelect(4, true);
    const TPoint p2 = Center(source, 2, 2);
    SendClick(*source->View(), p2.X, p2.Y);
    EXPECT_TRUE(source->RowSelect(2));
    EXPECT_FALSE(source->RowSelect(4));
    EXPECT_TRUE(log.empty()) << "a click drags nothing";
}

// A rich-text cell among the dragged cells goes over as the text it shows.
TEST_F(DragFixture, ARichTextCellIsDraggedAsItsText)
{
    source->Navigation().AllowFmtClipboard = false;
    source->DragDropSettings().OleCopyAlways = true;
    source->SetCells(1, 1, "{\\rtf1\\ansi Hello \\b world\\b0}");
    source->SetCells(2, 1, "x");
    source->SetSelection({1, 1, 2, 1});
    EXPECT_EQ(source->SelectedText(), "Hello world\tx");
    Drag(source, 1, 1, target, 1, 2);
    EXPECT_EQ(target->Cells(1, 2), "Hello world");
    EXPECT_EQ(target->Cells(2, 2), "x");
}

// Whole rows hand over their fixed columns too when drags carry whole rows.
TEST(GridSelectedText, RowSelectWithEntireRowsTakesTheFixedColumns)
{
    TExStringGrid g;
    g.SetColCount(3);
    g.SetRowCount(3);
    for (int c = 0; c < 3; ++c) g.SetCells(c, 1, std::string(1, char('a' + c)));
    g.SetOptions(g.Options() + goRowSelect);
    g.SetSelection({1, 1, 2, 1});
    EXPECT_EQ(g.SelectedText(), "b\tc");
    g.DragDropSettings().OleEntireRows = true;
    EXPECT_EQ(g.SelectedText(), "a\tb\tc");
}

namespace {

// Hears every drag over it; a drag within the bottom margin makes the
// scroll timer tick at once.
class TDragWatchGrid : public TExStringGrid {
public:
    using TExStringGrid::TExStringGrid;
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override
    {
        heard.push_back(State);
        TExStringGrid::DragOver(Source, X, Y, State, Accept);
        if (State == dsDragMove && Parts().FDragScrollTimer) Parts().FDragScrollTimer->Fire();
    }
    std::vector<TDragState> heard;
};

} // namespace

// Drags near a grid's edge scroll it, whether the window system runs them
// or the program's own drag loop, and whether the grid takes drops or not.
TEST(GridDragScroll, DragsOfBothKindsScrollNearTheEdges)
{
    TForm form;
    form.SetClientSize(760, 360);
    auto* source = new TExStringGrid(&form);
    source->SetBounds(8, 8, 360, 300);
    auto* watcher = new TDragWatchGrid(&form);
    watcher->SetBounds(392, 8, 360, 300);
    watcher->SetColCount(5);
    watcher->SetRowCount(60);
    source->SetCells(1, 1, "x");
    source->DragDropSettings().OleDropSource = true;
    source->DragDropSettings().OleCopyAlways = true;
    form.ShowForm();
    ActivateWindowOf(form);
    Application_ProcessMessages();

    // Off: the drag passes; nothing scrolls.
    TDragData text;
    text.Text = "t";
    TGridView& v = *watcher->View();
    const int bottom = watcher->ClientHeight() - 10;
    EXPECT_EQ(SendDragEnter(v, 100, bottom, text), DROPEFFECT_NONE);
    SendDragMove(v, 100, bottom);
    EXPECT_EQ(watcher->TopRow(), 1);

    // On: the window system's drag scrolls down while it hovers near the
    // bottom, up near the top; the grid takes no drop for all that.
    watcher->DragScrollOptions().Active = true;
    watcher->heard.clear();
    SendDragEnter(v, 100, 150, text);
    EXPECT_EQ(SendDragMove(v, 100, bottom), DROPEFFECT_NONE);
    EXPECT_EQ(SendDragMove(v, 100, bottom), DROPEFFECT_NONE);
    EXPECT_EQ(watcher->TopRow(), 3);
    SendDragMove(v, 100, 10);
    EXPECT_EQ(watcher->TopRow(), 2);
    SendDragLeave(v);
    EXPECT_EQ(watcher->Parts().FDragScrollTimer.get(), nullptr);
    EXPECT_EQ(watcher->heard, (std::vector<TDragState>{dsDragEnter, dsDragMove, dsDragMove, dsDragMove, dsDragLeave}));

    // The program's own drag loop: cells dragged from the other grid to the
    // bottom edge of this one.
    watcher->heard.clear();
    const TRect from = source->CellRect(1, 1);
    source->SetSelection({1, 1, 1, 1});
    DragWithMouse(*source->View(), from.Left + 5, from.Top + 5, v, 100, bottom, 6);
    ASSERT_FALSE(watcher->heard.empty());
    EXPECT_EQ(watcher->heard.front(), dsDragEnter);
    EXPECT_GT(watcher->TopRow(), 2);
    form.Close();
}

// Right to left the columns go on towards the left edge: a drag hovering
// near the left edge scrolls on to the next columns, near the right edge
// back.
TEST(GridDragScroll, RightToLeftScrollsTowardsTheColumnsBeyondTheEdge)
{
    TForm form;
    form.SetClientSize(420, 300);
    auto* g = new TDragWatchGrid(&form);
    g->SetBounds(8, 8, 360, 200);
    g->SetColCount(20);
    g->SetRowCount(5);
    g->SetBiDiMode(bdRightToLeft);
    g->DragScrollOptions().Active = true;
    form.ShowForm();
    ActivateWindowOf(form);
    Application_ProcessMessages();
    TDragData text;
    text.Text = "t";
    TGridView& v = *g->View();
    SendDragEnter(v, 150, 100, text);
    ASSERT_EQ(g->LeftCol(), 1);
    SendDragMove(v, 3, 100);
    EXPECT_EQ(g->LeftCol(), 2);
    SendDragMove(v, 3, 100);
    EXPECT_EQ(g->LeftCol(), 3);
    SendDragMove(v, g->ClientWidth() - 3, 100);
    EXPECT_EQ(g->LeftCol(), 2);
    SendDragLeave(v);
    form.Close();
}

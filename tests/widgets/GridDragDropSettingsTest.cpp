// The drag-and-drop and balloon settings, and the grid's balloon window
// driven by the pointer resting on a shown grid.
#include "widgets/GridDragDropSettings.h"
#include "widgets/ExStringGrid.h"
#include "widgets/ExStringGrid_DragDrop.h"
#include "widgets/grid_render/DnDPart.h"
#include "widgets/grid_render/Parts.h"

#include "platform/Application.h"
#include "platform/BalloonWindow.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Processes events until f holds; the count of passes only keeps a broken
// test from hanging.
bool WaitFor(const std::function<bool()>& f)
{
    // 12000 passes of 5 ms each limit the wait to about one minute.
    for (int i = 0; i < 12000 && !f(); ++i) {
        Application_ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The condition is checked once more after the loop, so the result reflects the final state
    // whether the loop ended early or ran out.
    return f();
}

// Each test gets a shown 420 × 320 form holding a 400 × 300 grid. Pending messages are processed
// so the grid is ready for pointer input.
struct BalloonFixture : ::testing::Test {
    TForm form;
    TExStringGrid* grid = nullptr;
    BalloonFixture()
    {
        form.SetClientSize(420, 320);
        grid = new TExStringGrid(&form);
        grid->SetBounds(8, 8, 400, 300);
        form.ShowForm();
        Application_ProcessMessages();
    }
    ~BalloonFixture() override { form.Close(); }
    // The balloon window held by the grid's drag-and-drop part. Tests assert that it is not null
    // before they use it.
    TBalloonWindow* Tip() { return grid->Parts().DnD().FHToolTip.get(); }
};

} // namespace

TEST(DragDropSettings, AssignCopiesEveryField)
{
    TDragDropSettings a(nullptr), b(nullptr);
    a.OleAcceptText = false;
    a.OleEntireRows = a.OleDropSource = a.OleRemoveRows = true;
    a.OleAcceptFiles = a.OleAcceptURLs = false;
    a.OleInsertRows = a.OleAppendRows = a.OleCopyAlways = true;
    a.OleColumnDragDrop = a.OleColumnReorder = a.OleColumnsOnly = true;
    a.ShowCells = false;
    // SetOleDropRTF also sets a flag shared by every grid, which DropRTFEnabled reads below.
    a.SetOleDropRTF(true);
    b.Assign(&a);
    EXPECT_TRUE(b.OleDropRTF());
    EXPECT_TRUE(DropRTFEnabled()) << "the flag all grids share";
    EXPECT_FALSE(b.OleAcceptText);
    EXPECT_TRUE(b.OleEntireRows && b.OleDropSource && b.OleRemoveRows);
    EXPECT_FALSE(b.OleAcceptFiles || b.OleAcceptURLs);
    EXPECT_TRUE(b.OleInsertRows && b.OleAppendRows && b.OleCopyAlways);
    EXPECT_TRUE(b.OleColumnDragDrop && b.OleColumnReorder && b.OleColumnsOnly);
    EXPECT_FALSE(b.ShowCells);
    // Turning the setting off on a clears the shared flag even though b's copy was set on, so the
    // last call decides.
    a.SetOleDropRTF(false);
    EXPECT_FALSE(DropRTFEnabled());
}

TEST(BalloonSettings, AssignCopiesEveryFieldButTransparency)
{
    TBalloonSettings a, b;
    a.BackgroundColor = clYellow;
    a.TextColor = clBlue;
    a.ReshowDelay = 7;
    a.InitialDelay = 8;
    a.AutoHideDelay = 9;
    a.Transparency = 100;
    // a is enabled and b is not, so the later Assign gives b exactly one change of Enable.
    a.SetEnable(true);
    int changes = 0;
    b.OnEnableChange = [&](TObject*) { ++changes; };
    b.Assign(&a);
    EXPECT_EQ(b.BackgroundColor, clYellow);
    EXPECT_EQ(b.TextColor, clBlue);
    EXPECT_EQ(b.ReshowDelay, 7);
    EXPECT_EQ(b.InitialDelay, 8);
    EXPECT_EQ(b.AutoHideDelay, 9);
    EXPECT_TRUE(b.Enable());
    // b's Enable went from off to on once, so OnEnableChange fired once.
    EXPECT_EQ(changes, 1);
    // Transparency is not copied; b keeps its 0.
    EXPECT_EQ(b.Transparency, 0);
}

TEST_F(BalloonFixture, EnableOffAndOnLeavesExactlyOneBalloonWindow)
{
    const int before = TBalloonWindow::Count();
    grid->Balloon().SetEnable(true);
    // Enabling creates one balloon window and disabling destroys it.
    EXPECT_EQ(TBalloonWindow::Count(), before + 1);
    grid->Balloon().SetEnable(false);
    EXPECT_EQ(TBalloonWindow::Count(), before);
    grid->Balloon().SetEnable(true);
    grid->Balloon().SetEnable(true);
    // A second enable and an explicit BalloonInit still leave one window, not three.
    grid->BalloonInit();
    EXPECT_EQ(TBalloonWindow::Count(), before + 1);
    ASSERT_NE(Tip(), nullptr);
    // Before anything has shown, the window holds this title and icon.
    EXPECT_EQ(Tip()->Title(), "ToolTipText");
    EXPECT_EQ(Tip()->Icon(), 3);
    grid->BalloonDone();
    EXPECT_EQ(TBalloonWindow::Count(), before);
}

TEST_F(BalloonFixture, RestingPointerShowsTheCellText)
{
    grid->Balloon().InitialDelay = 10;
    grid->Balloon().Transparency = 55;
    grid->Balloon().SetEnable(true);
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(Tip()->InitialDelay(), 10);
    EXPECT_EQ(Tip()->ReshowDelay(), 100) << "-1: the platform's default";
    // Opacity is 255 minus Transparency: 255 - 55 = 200.
    EXPECT_EQ(Tip()->Opacity(), 200);
    grid->SetCells(1, 1, "hello\tworld");
    grid->SetCells(2, 2, "{\\rtf1\\ansi {\\b bold} text}");
    const TRect r = grid->CellRect(1, 1);
    SendMouseMove(*grid->View(), r.Left + 5, r.Top + 5, TShiftState{});
    ASSERT_TRUE(WaitFor([&] { return grid->BalloonShowing(); }));
    // The tab in the cell text shows as a space.
    EXPECT_EQ(Tip()->Text(), "hello world");
    // While it shows cell text, the title is a single space and the icon is 1.
    EXPECT_EQ(Tip()->Title(), " ");
    EXPECT_EQ(Tip()->Icon(), 1);

    // Off the cell it goes; on a rich-text cell its plain text shows.
    const TRect r2 = grid->CellRect(2, 2);
    SendMouseMove(*grid->View(), r2.Left + 5, r2.Top + 5, TShiftState{});
    // Moving to another cell hides the balloon at once. It shows again once the pointer rests on
    // the new cell.
    EXPECT_FALSE(grid->BalloonShowing());
    ASSERT_TRUE(WaitFor([&] { return grid->BalloonShowing(); }));
    // For a rich-text cell, only its plain text is shown.
    EXPECT_EQ(Tip()->Text(), "bold text");
    SendMouseLeave(*grid->View());
    EXPECT_FALSE(grid->BalloonShowing());
}

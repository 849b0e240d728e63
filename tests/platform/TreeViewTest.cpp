// The tree control: items and their order, captions asked when first
// needed, the selection by mouse and by program with its OnChange, the
// right button, check boxes with automatic tri-state, deletion while
// selected, batched filling and a picture per level.
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/services/SysUtils.h"
#include "platform/TreeView.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Integer midpoint of a rectangle, used as the click point so a press lands inside a row or box
// and not on its border; {8, 10, 108, 30} gives (58, 20).
TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// Each test gets a fresh 400 by 400 form holding one tree. The changes vector records, in order,
// every node that OnChange reports, with nullptr when the selection becomes empty; a test that
// replaces OnChange must record into it itself.
class TreeViewTest : public ::testing::Test {
protected:
    TreeViewTest()
    {
        form.SetBounds(0, 0, 400, 400);
        tree = new TTreeView(&form);
        tree->SetBounds(8, 8, 300, 360);
        // Installed before any item exists, so every report from the first one on is collected.
        tree->OnChange = [this](TControl*, TTreeNode* n) { changes.push_back(n); };
    }
    // Mouse and key input and the item rectangles depend on the window being shown and active;
    // tests that only inspect items never call this.
    void Show()
    {
        form.ShowForm();
        ActivateWindowOf(form);
    }
    // A press then a release on the middle of the item's row.
    void ClickItem(TTreeNode* n, TMouseButton button = mbLeft)
    {
        const TRect r = tree->DisplayRect(n);
        // An empty rectangle means the row is collapsed out of view or not laid out. ASSERT only
        // returns from this helper, so the calling test goes on and fails later on its own checks.
        ASSERT_GT(r.Right, r.Left) << "item not shown";
        const TPoint p = Centre(r);
        SendMouseDown(*tree, p.X, p.Y, button);
        SendMouseUp(*tree, p.X, p.Y, button);
    }
    // Same press and release as ClickItem, always with the left button, aimed at the item's check
    // box instead of its text.
    void ClickBox(TTreeNode* n)
    {
        const TRect r = tree->CheckBoxRect(n);
        ASSERT_GT(r.Right, r.Left) << "no box shown";
        const TPoint p = Centre(r);
        SendMouseDown(*tree, p.X, p.Y);
        SendMouseUp(*tree, p.X, p.Y);
    }

    TForm form;
    TTreeView* tree;
    std::vector<TTreeNode*> changes;
};

// Add(a, ...) places c after a's last sibling, so root ends with a, b and c, and c has index 2.
// Levels count from 0 at the top, so va, under a under root, is level 2.
TEST_F(TreeViewTest, ItemsKeepTheirOrderLevelsAndIndexes)
{
    TTreeNodes& items = tree->Items();
    TTreeNode* root = items.AddChild(nullptr, "M-Bus Network");
    TTreeNode* a = items.AddChild(root, "ID 1 - a");
    TTreeNode* b = items.AddChild(root, "ID 2 - b");
    TTreeNode* va = items.AddChild(a, "VAR - x");
    TTreeNode* c = items.Add(a, "ID 3 - c");  // after the last of a's siblings
    EXPECT_EQ(items.Count(), 5);
    EXPECT_EQ(items.TopCount(), 1);
    EXPECT_EQ(items.GetFirstNode(), root);
    EXPECT_EQ(root->Count(), 3);
    EXPECT_EQ(root->Item(2), c);
    EXPECT_EQ(c->Index(), 2);
    EXPECT_EQ(va->Level(), 2);
    EXPECT_EQ(root->Level(), 0);
    EXPECT_EQ(va->Parent(), a);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(a->GetNextSibling(), b);
    EXPECT_EQ(b->GetPrevSibling(), a);
    EXPECT_EQ(c->GetNextSibling(), nullptr);
    // Indexes outside 0..Count()-1 throw EListError on either side instead of yielding null;
    // TopItem(1) fails because there is one top item.
    EXPECT_THROW(root->Item(3), EListError);
    EXPECT_THROW(root->Item(-1), EListError);
    EXPECT_THROW(items.TopItem(1), EListError);

    // Removing b shifts c from index 2 to 1. Then root, a, c and va remain, so clearing a's only
    // child va leaves 3.
    b->Delete();
    EXPECT_EQ(root->Count(), 2);
    EXPECT_EQ(c->Index(), 1);
    a->DeleteChildren();
    EXPECT_EQ(items.Count(), 3);
    EXPECT_FALSE(a->HasChildren());
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.GetFirstNode(), nullptr);
}

TEST_F(TreeViewTest, ClickSelectsAndReportsOnce)
{
    TTreeNode* root = tree->Items().AddChild(nullptr, "root");
    TTreeNode* a = tree->Items().AddChild(root, "a");
    TTreeNode* b = tree->Items().AddChild(root, "b");
    // Expanding root gives a and b rows, and so rectangles to click.
    root->Expand(false);
    int clicks = 0;
    tree->OnClick = [&](TControl*) { ++clicks; };
    Show();

    ClickItem(b);
    EXPECT_EQ(tree->Selected(), b);
    EXPECT_TRUE(b->Selected());
    EXPECT_EQ(changes, (std::vector<TTreeNode*>{b}));
    EXPECT_EQ(clicks, 1);
    ClickItem(b);  // the same item again: no change
    EXPECT_EQ(changes.size(), 1u);
    // GetNodeAt maps a point inside a's row back to a, the inverse of DisplayRect.
    EXPECT_EQ(tree->GetNodeAt(Centre(tree->DisplayRect(a)).X, Centre(tree->DisplayRect(a)).Y), a);

    // The program selects: reported the same way.
    tree->SetSelected(a);
    EXPECT_EQ(changes, (std::vector<TTreeNode*>{b, a}));
    // Clearing the selection is reported too, with nullptr as the node.
    tree->SetSelected(nullptr);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(changes.back(), nullptr);
}

TEST_F(TreeViewTest, RightButtonSelectsOnPressAndAsksForTheMenuOnRelease)
{
    TTreeNode* root = tree->Items().AddChild(nullptr, "root");
    TTreeNode* a = tree->Items().AddChild(root, "a");
    root->Expand(false);
    std::vector<std::string> seen;
    // Records the selected item's text and whether the popup point hits a; "a@1" means a was
    // already selected and under the point when the menu was asked for.
    tree->OnContextPopup = [&](TControl*, TPoint p, bool&) {
        seen.push_back((tree->Selected() ? tree->Selected()->Text() : "-") + "@" +
                       std::to_string(tree->GetNodeAt(p.X, p.Y) == a));
    };
    Show();
    const TPoint p = Centre(tree->DisplayRect(a));
    SendMouseDown(*tree, p.X, p.Y, mbRight);
    EXPECT_EQ(tree->Selected(), a);
    EXPECT_TRUE(seen.empty());
    SendMouseUp(*tree, p.X, p.Y, mbRight);
    EXPECT_EQ(seen, (std::vector<std::string>{"a@1"}));

    // Without RightClickSelect the selection stays.
    tree->SetSelected(root);
    // With this off, the right button leaves root selected, yet the popup is still asked for, so
    // seen grows to 2.
    tree->SetRightClickSelect(false);
    ClickItem(a, mbRight);
    EXPECT_EQ(tree->Selected(), root);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TreeViewTest, DeletingTheSelectedItemReportsTheNewSelectionAfterwards)
{
    TTreeNode* root = tree->Items().AddChild(nullptr, "root");
    TTreeNode* a = tree->Items().AddChild(root, "a");
    TTreeNode* va = tree->Items().AddChild(a, "va");
    TTreeNode* b = tree->Items().AddChild(root, "b");
    root->Expand(true);
    Show();
    tree->SetSelected(va);
    changes.clear();
    int countSeen = -1;
    // Replaces the fixture's handler so the item count can be read at the moment of the report.
    tree->OnChange = [&](TControl*, TTreeNode* n) {
        changes.push_back(n);
        countSeen = tree->Items().Count();  // the tree is whole when told
    };
    // Deleting a also removes its child va, the selected item, leaving root and b: count 2. The
    // selection becomes nullptr, not a neighbour, and is reported once.
    a->Delete();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(countSeen, 2);
    EXPECT_EQ(changes[0], nullptr);
    EXPECT_EQ(tree->Selected(), nullptr);
    // Deleting another item leaves the selection alone.
    tree->SetSelected(b);
    // Adding and deleting an unselected item reports nothing, so the only new entry is b from
    // SetSelected.
    tree->Items().AddChild(root, "c")->Delete();
    EXPECT_EQ(changes, (std::vector<TTreeNode*>{nullptr, b}));
    // A click after the deletions still hits root's row, showing the rows were laid out again.
    ClickItem(root);
    EXPECT_EQ(tree->Selected(), root);

    // Clearing a tree with a selection reports none.
    tree->Items().Clear();
    EXPECT_EQ(changes.back(), nullptr);
    EXPECT_EQ(tree->Selected(), nullptr);
}

TEST_F(TreeViewTest, CaptionsAreAskedWhenFirstNeededAndKept)
{
    std::vector<int> asked;
    tree->OnGetText = [&](TControl*, TTreeNode* n, std::string& s) {
        asked.push_back(n->Index());
        s = "item " + std::to_string(n->Index());
    };
    // Deferred items carry no caption. Between BeginUpdate and EndUpdate 2001 of them are added,
    // 2000 at the top and one under the first, and no caption is asked for.
    tree->Items().BeginUpdate();
    for (int i = 0; i < 2000; ++i) tree->Items().AddChildDeferred(nullptr);
    TTreeNode* hidden = tree->Items().AddChildDeferred(tree->Items().TopItem(0));
    tree->Items().EndUpdate();
    EXPECT_TRUE(asked.empty());

    Show();
    // QWidget::grab renders the widget, which makes the view paint and ask captions for the rows
    // in view; a 360-pixel-high tree holds far fewer than 200 rows.
    tree->Widget()->grab();  // paints the rows in view
    EXPECT_FALSE(asked.empty());
    EXPECT_LT(asked.size(), 200u);  // only rows that were shown
    const size_t afterPaint = asked.size();
    // An item never painted is asked once when its Text is read, and the answer is kept for later
    // reads and paints.
    EXPECT_EQ(tree->Items().TopItem(1999)->Text(), "item 1999");
    EXPECT_EQ(asked.size(), afterPaint + 1);
    EXPECT_EQ(tree->Items().TopItem(1999)->Text(), "item 1999");
    EXPECT_EQ(asked.size(), afterPaint + 1);  // kept
    tree->Widget()->grab();
    EXPECT_EQ(asked.size(), afterPaint + 1);  // shown rows are not asked again
    (void)hidden;
}

TEST_F(TreeViewTest, CheckBoxesFollowTheirItemsBelowAndAbove)
{
    tree->SetCheckBoxes(true);
    TTreeNodes& items = tree->Items();
    TTreeNode* meter = items.AddChild(nullptr, "meter");
    TTreeNode* r1 = items.AddChild(meter, "record 1");
    TTreeNode* r2 = items.AddChild(meter, "record 2");
    TTreeNode* d1 = items.AddChild(r1, "DIF = $04");
    TTreeNode* d2 = items.AddChild(r1, "VIF = $13");

    // Ticking a parent ticks every item below it.
    meter->SetChecked(true);
    for (TTreeNode* n : {meter, r1, r2, d1, d2}) EXPECT_TRUE(n->Checked()) << n->Text();
    // A parent's state follows its items: with d1 off and d2 on, r1 is Mixed, and meter is Mixed
    // through r1. With both off r1 is Unchecked, but meter stays Mixed while r2 is ticked. Only
    // when r2 is off as well is meter Unchecked.
    d1->SetChecked(false);
    EXPECT_EQ(r1->CheckState(), TTreeCheckState::Mixed);
    EXPECT_EQ(meter->CheckState(), TTreeCheckState::Mixed);
    d2->SetChecked(false);
    EXPECT_EQ(r1->CheckState(), TTreeCheckState::Unchecked);
    EXPECT_EQ(meter->CheckState(), TTreeCheckState::Mixed);
    r2->SetChecked(false);
    EXPECT_EQ(meter->CheckState(), TTreeCheckState::Unchecked);
    // A new item is unticked; its parent's state follows.
    meter->SetChecked(true);
    // The new record starts unticked beside two ticked ones, so meter turns Mixed; deleting it
    // leaves only ticked records, so meter is Checked again.
    items.AddChild(meter, "record 3");
    EXPECT_EQ(meter->CheckState(), TTreeCheckState::Mixed);
    // Deleting the unticked one makes the parent whole again.
    meter->GetLastChild()->Delete();
    EXPECT_EQ(meter->CheckState(), TTreeCheckState::Checked);
}

TEST_F(TreeViewTest, MouseTicksABoxAndItsItems)
{
    tree->SetCheckBoxes(true);
    TTreeNodes& items = tree->Items();
    TTreeNode* meter = items.AddChild(nullptr, "meter");
    TTreeNode* r1 = items.AddChild(meter, "record 1");
    TTreeNode* r2 = items.AddChild(meter, "record 2");
    meter->SetChecked(true);
    meter->Expand(true);
    std::vector<std::string> checked;
    tree->OnChecked = [&](TControl*, TTreeNode* n) {
        // Records the clicked item, its tick, and "m" when meter is Mixed, so each entry shows the
        // parent state as it stood when OnChecked ran.
        checked.push_back(n->Text() + (n->Checked() ? "+" : "-") + (meter->CheckState() == TTreeCheckState::Mixed ? "m" : ""));
    };
    Show();

    // A click on r2's box unticks it alone; OnChecked fires once, for r2, with meter already
    // Mixed.
    ClickBox(r2);
    EXPECT_FALSE(r2->Checked());
    EXPECT_EQ(meter->CheckState(), TTreeCheckState::Mixed);
    EXPECT_EQ(checked, (std::vector<std::string>{"record 2-m"}));
    // The mixed parent's box ticks everything below.
    ClickBox(meter);
    EXPECT_TRUE(r1->Checked());
    EXPECT_TRUE(r2->Checked());
    EXPECT_EQ(checked.back(), "meter+");
    ClickBox(meter);
    EXPECT_FALSE(r1->Checked());
    EXPECT_FALSE(r2->Checked());
    // Three box clicks, three events: the two clicks on meter each report meter only.
    EXPECT_EQ(checked.size(), 3u);
    // The space bar ticks the selected item.
    tree->SetSelected(r1);
    tree->SetFocus();
    // The space bar ticks the selected, focused item. r1 ticked while r2 stays unticked makes
    // meter Mixed.
    PressKey(form, VK_SPACE, {}, " ");
    EXPECT_TRUE(r1->Checked());
    EXPECT_EQ(meter->CheckState(), TTreeCheckState::Mixed);
    EXPECT_EQ(checked.back(), "record 1+m");
}

// Items without a box (the detail lines under a record): nothing to tick
// with the mouse or the space bar, no state of their own, and no part in
// the states above them.
TEST_F(TreeViewTest, ItemsWithoutABoxTakeNoStateAndCountForNone)
{
    tree->SetCheckBoxes(true);
    TTreeNodes& items = tree->Items();
    TTreeNode* meter = items.AddChild(nullptr, "meter");
    TTreeNode* r1 = items.AddChild(meter, "record 1");
    TTreeNode* r2 = items.AddChild(meter, "record 2");
    std::vector<TTreeNode*> details;
    for (TTreeNode* r : {r1, r2})
        for (const char* d : {"Storage Number = 0", "DIF = $04"}) {
            TTreeNode* n = items.AddChild(r, d);
            n->SetHasCheckBox(false);
            details.push_back(n);
        }
    EXPECT_TRUE(r1->HasCheckBox());
    EXPECT_FALSE(details[0]->HasCheckBox());
    // Items without a box stay Unchecked when their parent is ticked, and do not make the records
    // Mixed.
    meter->SetChecked(true);
    for (TTreeNode* d : details) EXPECT_EQ(d->CheckState(), TTreeCheckState::Unchecked) << d->Text();
    // The records keep their own states: the details do not make them mixed.
    EXPECT_TRUE(r1->Checked());
    EXPECT_TRUE(r2->Checked());
    EXPECT_EQ(meter->CheckState(), TTreeCheckState::Checked);
    meter->Expand(true);
    int events = 0;
    tree->OnChecked = [&](TControl*, TTreeNode*) { ++events; };
    Show();

    // No box is drawn for a detail, and the place where one would stand
    // (where its record's box stands in the record's row) ticks nothing.
    EXPECT_EQ(tree->CheckBoxRect(details[0]).Right, 0);
    // The tree's widget is a QTreeView. The index path row 0, row 0, row 0 leads meter, then r1,
    // then details[0].
    auto* view = static_cast<QTreeView*>(tree->Widget());
    const QModelIndex detailIndex = view->model()->index(0, 0, view->model()->index(0, 0, view->model()->index(0, 0)));
    // No value for CheckStateRole means the model offers no check state, so the view draws no box
    // for that row.
    EXPECT_FALSE(view->model()->data(detailIndex, Qt::CheckStateRole).isValid());
    const TRect recordBox = tree->CheckBoxRect(r1);
    const TRect recordRow = tree->DisplayRect(r1);
    const TRect detailRow = tree->DisplayRect(details[0]);
    ASSERT_GT(recordBox.Right, recordBox.Left);
    // The x where the detail's box would stand: detail row left plus the record box's offset in
    // its own row plus half its width. Row left 30, box 32..45, detail left 50 gives 50 + 2 + 6 =
    // 58.
    const int x = detailRow.Left + (recordBox.Left - recordRow.Left) + (recordBox.Right - recordBox.Left) / 2;
    const int y = (detailRow.Top + detailRow.Bottom) / 2;
    SendMouseDown(*tree, x, y);
    SendMouseUp(*tree, x, y);
    EXPECT_EQ(details[0]->CheckState(), TTreeCheckState::Unchecked);
    EXPECT_TRUE(r1->Checked());
    EXPECT_EQ(events, 0);
    tree->SetSelected(details[1]);
    tree->SetFocus();
    PressKey(form, VK_SPACE, {}, " ");
    EXPECT_EQ(details[1]->CheckState(), TTreeCheckState::Unchecked);
    EXPECT_TRUE(r1->Checked());
    EXPECT_EQ(events, 0);

    // Unticking a record leaves its details as they are and makes the meter mixed.
    ClickBox(r2);
    EXPECT_FALSE(r2->Checked());
    EXPECT_EQ(meter->CheckState(), TTreeCheckState::Mixed);
    EXPECT_EQ(events, 1);
    // A box given back takes part again.
    details[2]->SetHasCheckBox(true);
    EXPECT_EQ(r2->CheckState(), TTreeCheckState::Unchecked);
    details[2]->SetChecked(true);
    EXPECT_EQ(r2->CheckState(), TTreeCheckState::Checked);  // its one item with a box
    EXPECT_EQ(details[3]->CheckState(), TTreeCheckState::Unchecked);
}

TEST_F(TreeViewTest, BatchedFillingKeepsSelectionAndExpansion)
{
    TTreeNodes& items = tree->Items();
    TTreeNode* root = items.AddChild(nullptr, "root");
    TTreeNode* a = items.AddChild(root, "a");
    root->Expand(false);
    Show();
    tree->SetSelected(a);
    changes.clear();
    // Within the batch, the 100 new children under root report no OnChange and do not move the
    // selection or close root.
    items.BeginUpdate();
    for (int i = 0; i < 100; ++i) items.AddChild(root, "n" + std::to_string(i));
    items.EndUpdate();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(tree->Selected(), a);
    EXPECT_TRUE(root->Expanded());
    EXPECT_GT(tree->DisplayRect(root->Item(5)).Right, 0);  // shown: the root is still open
    // Clicks still land on the right rows after the batch, so the view was laid out again at
    // EndUpdate.
    ClickItem(root->Item(3));
    EXPECT_EQ(tree->Selected(), root->Item(3));
}

TEST_F(TreeViewTest, EachLevelShowsItsPicture)
{
    // Two solid 16 by 16 pictures, red at index 0 and green at index 1, each with one white corner
    // pixel.
    TCustomImageList images(16, 16);
    for (TColor c : {clRed, clGreen}) {
        TBitmap b(16, 16);
        b.Canvas().Brush().SetColor(c);
        b.Canvas().FillRect({0, 0, 16, 16});
        b.Canvas().SetPixel(0, 15, clWhite);  // the list's transparent colour
        images.Add(b);
    }
    tree->SetImages(&images);
    // SetLevelImage gives every item at a level the picture at that index: top items red, their
    // children green, deeper levels none.
    tree->SetLevelImage(0, 0);
    tree->SetLevelImage(1, 1);
    TTreeNode* top = tree->Items().AddChild(nullptr, "top");
    TTreeNode* child = tree->Items().AddChild(top, "child");
    TTreeNode* grandchild = tree->Items().AddChild(child, "grandchild");
    auto* view = static_cast<QTreeView*>(tree->Widget());
    // Builds the model index by walking from the item up to the top, collecting row indexes, then
    // descending from the root index. It reads the picture's centre pixel (8, 8), away from the
    // white corner.
    auto colourOf = [&](TTreeNode* n) -> QRgb {
        QAbstractItemModel* m = view->model();
        std::vector<int> rows;
        for (TTreeNode* q = n; q; q = q->Parent()) rows.insert(rows.begin(), q->Index());
        QModelIndex i;
        for (int r : rows) i = m->index(r, 0, i);
        const QVariant v = m->data(i, Qt::DecorationRole);
        // 0 stands for no picture; every colour qRgb makes has alpha 255, so no drawn picture can
        // read as 0.
        if (!v.isValid()) return 0;
        return v.value<QIcon>().pixmap(16, 16).toImage().pixel(8, 8);
    };
    EXPECT_EQ(colourOf(top), qRgb(255, 0, 0));
    EXPECT_EQ(colourOf(child), qRgb(0, 128, 0));
    EXPECT_EQ(colourOf(grandchild), 0u);  // no picture for level 2
    // An item's own image index overrides the one for its level: child shows red though level 1 is
    // green.
    child->SetImageIndex(0);
    EXPECT_EQ(colourOf(child), qRgb(255, 0, 0));
}

} // namespace

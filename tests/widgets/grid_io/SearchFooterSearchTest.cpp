// Searching from the grid's search bar: the automatic search while typing,
// find next and previous by Enter and Ctrl+Enter, and a search column the
// grid does not have.

#include "widgets/ExStringGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keys as the edit gets them: a key down, then the character it types.
void Type(TRetEdit& e, const std::u32string& text)
{
    for (char32_t ch : text) {
        int key = ch == 8 ? VK_BACK : static_cast<int>(ch);
        e.KeyDown(key, {});
        char32_t c = ch;
        e.KeyPress(c);
    }
}

void Enter(TRetEdit& e, TShiftState shift = {})
{
    int key = VK_RETURN;
    e.KeyDown(key, shift);
}

struct FooterGrid {
    FooterGrid()
    {
        g.SetColCount(4);
        g.SetRowCount(5);
        for (TPoint p : {TPoint{1, 1}, TPoint{2, 1}, TPoint{1, 3}}) g.SetCells(p.X, p.Y, "box " + std::to_string(p.X));
        g.SearchFooter().SetVisible(true);
        g.WindowCreated();
        g.OnSearchFooterAction = [this](TObject*, const std::string& v, int c, int r, TSearchAction a) {
            heard.push_back(v + " " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(a));
        };
    }
    TRetEdit& Edit() { return *g.SearchPanel().Edit(); }
    TExStringGrid g;
    std::vector<std::string> heard;
};

} // namespace

TEST(SearchFooterSearch, TypingSearchesAndAMissTurnsTheEditRed)
{
    FooterGrid f;
    Type(f.Edit(), U"b");
    EXPECT_EQ(f.Edit().Color, clWindow);
    EXPECT_EQ(f.heard.back(), "b 1,1 0");
    EXPECT_EQ(f.g.Col(), 1);
    EXPECT_EQ(f.g.Row(), 1);
    Type(f.Edit(), U"\bzz");
    EXPECT_EQ(f.Edit().Color, static_cast<TColor>(0x000000FF));
    EXPECT_EQ(f.heard.back(), "zz -1,-1 0");
    Type(f.Edit(), U"\b\b");
    EXPECT_EQ(f.Edit().Text(), "");
    EXPECT_EQ(f.Edit().Color, clWindow);

    // The application may keep the bar from searching.
    f.g.OnSearchEditChange = [](TObject*, const std::string&, bool& DefaultSearch) { DefaultSearch = false; };
    const size_t before = f.heard.size();
    Type(f.Edit(), U"zz");
    EXPECT_EQ(f.heard.size(), before);
    EXPECT_EQ(f.Edit().Color, clWindow);
}

TEST(SearchFooterSearch, EnterFindsNextAndCtrlEnterPrevious)
{
    struct Case {
        TSearchDirection direction;
        std::vector<std::string> expected;
    } cases[] = {
        // Column by column: (1,1), (1,3), (2,1).
        {sdTopBottom, {"box 1,1 2", "box 1,3 2", "box 1,1 1"}},
        // Row by row forwards; find previous still walks column by column.
        {sdLeftRight, {"box 1,1 2", "box 2,1 2", "box 1,3 1"}},
    };
    for (const Case& c : cases) {
        FooterGrid f;
        f.g.SearchFooter().AutoSearch = false;
        f.g.SearchFooter().SearchDirection = c.direction;
        Type(f.Edit(), U"box");
        EXPECT_TRUE(f.heard.empty());
        Enter(f.Edit());
        Enter(f.Edit());
        Enter(f.Edit(), TShiftState{ssCtrl});
        EXPECT_EQ(f.heard, c.expected) << c.direction;
        EXPECT_EQ(f.g.SearchFooter().LastSearch, "box");
        // A new text starts at the top again.
        Type(f.Edit(), U" 1");
        Enter(f.Edit());
        EXPECT_EQ(f.heard.back(), "box 1 1,1 2");
    }
}

TEST(SearchFooterSearch, ASearchColumnTheGridDoesNotHaveMeansEveryColumn)
{
    FooterGrid f;
    f.g.SetColCount(5);
    f.g.SearchFooter().SearchColumn = 99;
    f.g.SearchFooter().AlwaysHighLight = true;
    Type(f.Edit(), U"box");
    EXPECT_EQ(f.heard.back(), "box 1,1 0");
    EXPECT_NE(f.g.Cells(2, 1), "box 2"); // highlighted in the whole grid
    f.g.SearchFooterFindNext();
    EXPECT_EQ(f.heard.back(), "box 1,3 2");
    f.g.SearchPanel().HighlightButton()->Click();
    f.g.SearchPanel().HighlightButton()->Click();
    EXPECT_EQ(f.g.Cells(2, 1), "box 2");
    f.g.SearchFooterHighlight();
    f.g.SearchFooter().SetVisible(false);
    EXPECT_EQ(f.g.Cells(1, 3), "box 1");
}

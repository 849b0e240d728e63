// The in-place rich-text editor of edRichEdit cells and the hidden
// formatter that measures rich-text cells, driven with keys and the mouse
// in a shown window.

#include "widgets/CellGraphic.h"
#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Editor_RichEdit.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_render/RichText.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TPoint Mid(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// A form with an editable grid whose column 2 holds rich text; shown,
// active and focused.
struct RichEditFixture : ::testing::Test {
    TForm form;
    TExStringGrid* grid = nullptr;
    RichEditFixture()
    {
        form.SetClientSize(520, 300);
        grid = new TExStringGrid(&form);
        grid->SetBounds(8, 8, 500, 280);
        grid->SetColCount(5);
        grid->SetRowCount(8);
        grid->SetColWidths(2, 200);
        grid->SetOptions(grid->Options() + goEditing);
        grid->OnGetEditorType = [](TObject*, int c, int, TEditorType& e) {
            if (c == 2) e = edRichEdit;
        };
        form.ShowForm();
        ActivateWindowOf(form);
        grid->SetFocus();
        Settle();
    }
    ~RichEditFixture() override { form.Close(); }
    void Settle()
    {
        for (int i = 0; i < 4; ++i) Application_ProcessMessages();
    }
    void Key(int vk, const std::string& text = "")
    {
        PressKey(form, vk, {}, text);
        Settle();
    }
    void Open(int c, int r)
    {
        grid->FocusCell(c, r);
        Settle();
        Key(VK_F2);
    }
    void Click(int c, int r)
    {
        const TPoint p = Mid(grid->CellRect(c, r));
        SendClick(*grid->View(), p.X, p.Y);
        Settle();
    }
};

} // namespace

// F2 opens the editor over the cell with the cell's text; a superscript
// selection answers as such, and the cell keeps the offsets when left.
TEST_F(RichEditFixture, SubAndSuperscriptOfTheSelection)
{
    grid->SetCells(2, 3, "{\\rtf1\\ansi Hello world}");
    Open(2, 3);
    TExRichEdit* e = grid->InplaceRichEdit();
    ASSERT_TRUE(e->Visible());
    EXPECT_TRUE(e->Focused());
    EXPECT_TRUE(grid->EditMode());
    EXPECT_EQ(e->Text(), "Hello world");
    EXPECT_EQ(e->Left(), grid->CellRect(2, 3).Left);

    e->SetSelection(6, 5);
    e->SelSuperscript();
    EXPECT_TRUE(e->IsSelSuperscript());
    EXPECT_FALSE(e->IsSelNormal());
    EXPECT_FALSE(e->IsSelSubscript());
    e->SetSelection(0, 5);
    EXPECT_TRUE(e->IsSelNormal());
    // A selection of both offsets is neither.
    e->SetSelection(4, 4);
    EXPECT_FALSE(e->IsSelNormal());
    EXPECT_FALSE(e->IsSelSuperscript());
    e->SetSelection(0, 1);
    e->SelSubscript();
    EXPECT_TRUE(e->IsSelSubscript());

    Click(3, 5);
    EXPECT_FALSE(e->Visible());
    EXPECT_FALSE(grid->EditMode());
    std::vector<TRichRun> runs;
    ASSERT_TRUE(ReadRichText(grid->Cells(2, 3), runs));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].Text, "H");
    EXPECT_EQ(runs[0].Format.OffsetTwips, -40);
    EXPECT_EQ(runs[1].Text, "ello ");
    EXPECT_EQ(runs[1].Format.OffsetTwips, 0);
    EXPECT_EQ(runs[2].Text, "world");
    EXPECT_EQ(runs[2].Format.OffsetTwips, 40);
}

// Opening and leaving a cell without typing keeps its text byte for byte,
// control words the editor does not know included; typing rewrites it.
TEST_F(RichEditFixture, AnUnchangedCellKeepsItsText)
{
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\\mystery42 Hello "
                            "{\\*\\foo bar}\\zz world\\par}";
    grid->SetCells(2, 3, rtf);
    std::vector<std::string> changes;
    grid->OnRichEditSelectionChange = [&](TObject* s) { changes.push_back(s == grid ? "grid" : "other"); };
    Open(2, 3);
    TExRichEdit* e = grid->InplaceRichEdit();
    ASSERT_TRUE(e->Visible());
    EXPECT_EQ(e->Text(), "Hello world\n");
    Click(3, 5);
    EXPECT_FALSE(e->Visible());
    EXPECT_EQ(grid->Cells(2, 3), rtf);

    Open(2, 3);
    TypeKeys(form, "X");
    Settle();
    Click(3, 5);
    const std::string stored = grid->Cells(2, 3);
    EXPECT_NE(stored, rtf);
    std::vector<TRichRun> runs;
    ASSERT_TRUE(ReadRichText(stored, runs));
    // Everything was selected when the editor opened: the typed character
    // took its place.
    EXPECT_EQ(RichRunsText(runs), "X");
    EXPECT_FALSE(changes.empty());
    EXPECT_EQ(changes.front(), "grid");
}

// While typing with SizeWhileTyping.Height, a text taller than the row
// grows the row to its height + 10 and reports OnEndRowSize.
TEST_F(RichEditFixture, ATallerTextGrowsTheRow)
{
    grid->SizeWhileTyping().Height = true;
    grid->Navigation().EditSelectAll = false;
    grid->SetCells(2, 3, "{\\rtf1 one}");
    std::vector<int> sized;
    grid->OnEndRowSize = [&](TObject* s, int r) {
        EXPECT_EQ(s, grid);
        sized.push_back(r);
    };
    const int before = grid->RowHeights(3);
    Open(2, 3);
    TExRichEdit* e = grid->InplaceRichEdit();
    ASSERT_TRUE(e->Focused());
    EXPECT_TRUE(sized.empty());
    for (int i = 0; i < 3; ++i) Key(VK_RETURN, "\r");
    TypeKeys(form, "four");
    Settle();
    ASSERT_FALSE(sized.empty());
    EXPECT_EQ(sized.back(), 3);
    const int h = e->RequestedSize().cy;
    EXPECT_GT(h + 10, before);
    EXPECT_EQ(grid->RowHeights(3), h + 10);
    EXPECT_EQ(e->Height(), h + 9);
    // The other rows keep their height.
    EXPECT_EQ(grid->RowHeights(4), before);
}

// The hidden formatter measures a rich-text cell in its own sizes.
TEST_F(RichEditFixture, TheFormatterMeasuresRichText)
{
    grid->SetCells(2, 4, "{\\rtf1\\fs72 Big}");
    grid->SetCells(2, 5, "{\\rtf1\\fs16 Big}");
    const TSize big = grid->GetCellTextSize(2, 4, false, false);
    const TSize small = grid->GetCellTextSize(2, 5, false, false);
    EXPECT_GT(big.cy, small.cy * 2);
    EXPECT_GT(big.cx, small.cx * 2);
    // A damaged text is measured as the text it stands as.
    grid->SetCells(2, 6, "{\\rtf1 unclosed");
    EXPECT_GT(grid->GetCellTextSize(2, 6, false, false).cx, small.cx);
}

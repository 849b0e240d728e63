// Fixed-cell editors: an edit or a combo box over a header or row-heading
// cell, opened by a press (or double click) on the fixed cell and storing
// its text when it is left, driven with the mouse and keys in a shown
// window.

#include "widgets/ExStringGrid.h"
#include "widgets/GridSettings.h"
#include "widgets/grid_render/Editor_FixedCell.h"
#include "widgets/grid_render/Parts.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TPoint Mid(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
TRect Bounds(const TControl& c) { return {c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()}; }

// A form with a grid of 5 columns and 6 rows (one fixed row and column),
// shown, active and focused.
struct FixedEditFixture : ::testing::Test {
    TForm form;
    TExStringGrid* grid = nullptr;
    std::vector<std::string> log;
    FixedEditFixture()
    {
        form.SetClientSize(520, 260);
        grid = new TExStringGrid(&form);
        grid->SetBounds(8, 8, 500, 240);
        grid->SetColCount(5);
        grid->SetRowCount(6);
        grid->SetCells(2, 0, "Name");
        grid->SetCells(3, 0, "Port");
        grid->SetCells(0, 3, "Third");
        grid->OnCellValidate = [this](TObject*, int c, int r, std::string& v, bool& ok) {
            log.push_back("validate " + std::to_string(c) + "," + std::to_string(r) + " " + v);
            ok = accept;
        };
        grid->OnEditingDone = [this](TObject*) { log.push_back("done"); };
        form.ShowForm();
        ActivateWindowOf(form);
        grid->SetFocus();
        Settle();
    }
    ~FixedEditFixture() override { form.Close(); }
    void Settle()
    {
        for (int i = 0; i < 4; ++i) Application_ProcessMessages();
    }
    void Click(int c, int r)
    {
        const TPoint p = Mid(grid->CellRect(c, r));
        SendClick(*grid->View(), p.X, p.Y);
        Settle();
    }
    void Key(int vk, const std::string& text = "")
    {
        PressKey(form, vk, {}, text);
        Settle();
    }
    bool accept = true;
};

TRect Shrunk(const TRect& r) { return {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}; }

} // namespace

// A press on a header opens the edit over it; Enter does nothing; typing
// reports the change, and a click elsewhere stores the text after
// OnCellValidate accepted it.
TEST_F(FixedEditFixture, PressOnAHeaderEditsItAndLeavingStoresTheText)
{
    grid->MouseActions().FixedRowsEdit = fceLeftClick;
    std::vector<std::string> changes;
    grid->OnEditChange = [&](TObject*, int c, int r, const std::string& v) {
        changes.push_back(std::to_string(c) + "," + std::to_string(r) + " " + v);
    };
    Click(2, 0);
    TGridTransEdit* e = grid->EditTrans();
    ASSERT_TRUE(e->Visible());
    EXPECT_TRUE(e->Focused());
    EXPECT_EQ(Bounds(*e), Shrunk(grid->CellRect(2, 0)));
    EXPECT_EQ(e->Text(), "Name");
    EXPECT_EQ(e->Col(), 2);
    EXPECT_EQ(e->Row(), 0);

    Key(VK_RETURN, "\r");
    EXPECT_TRUE(e->Visible());
    EXPECT_TRUE(e->Focused());
    EXPECT_EQ(e->Text(), "Name");
    EXPECT_TRUE(log.empty());

    // The edit selects its text when it takes the focus: End first.
    Key(VK_END);
    TypeKeys(form, "X");
    Settle();
    EXPECT_EQ(changes.back(), "2,0 NameX");
    Click(3, 3);
    EXPECT_FALSE(e->Visible());
    EXPECT_EQ(grid->Cells(2, 0), "NameX");
    EXPECT_EQ(log, (std::vector<std::string>{"validate 2,0 NameX", "done"}));
}

// A refused value keeps the editor, its focus and the current cell on the
// fixed cell; a press on another fixed cell then opens nothing there.
TEST_F(FixedEditFixture, RefusedValueKeepsTheEditorOnTheFixedCell)
{
    grid->MouseActions().FixedRowsEdit = fceLeftClick;
    accept = false;
    Click(2, 0);
    TGridTransEdit* e = grid->EditTrans();
    Key(VK_END);
    TypeKeys(form, "Z");
    Settle();
    Click(3, 3);
    EXPECT_TRUE(e->Visible());
    EXPECT_TRUE(e->Focused());
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->Cells(2, 0), "Name");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "validate 2,0 NameZ");

    log.clear();
    Click(3, 0);
    EXPECT_TRUE(e->Visible());
    EXPECT_EQ(e->Col(), 2);
    EXPECT_EQ(e->Text(), "NameZ");
    EXPECT_EQ(grid->Parts().Edit.FFixedColEdit, 2);
    EXPECT_EQ(grid->Cells(3, 0), "Port");
    EXPECT_EQ(std::count(log.begin(), log.end(), "done"), 0);

    // Accepted at last, the next press opens the other header.
    accept = true;
    Click(3, 0);
    EXPECT_EQ(grid->Cells(2, 0), "NameZ");
    EXPECT_TRUE(e->Visible());
    EXPECT_EQ(e->Col(), 3);
    EXPECT_EQ(e->Text(), "Port");
}

// The settings that open an editor: the press of each kind opens it, the
// other presses do not.
TEST_F(FixedEditFixture, EachSettingOpensOnItsOwnPress)
{
    struct Case {
        TGridFixedCellEdit how;
        const char* gesture;
        bool opens;
    };
    const Case cases[] = {
        {fceLeftClick, "click", true},    {fceLeftClick, "right", false}, {fceDblClick, "double", true},
        {fceDblClick, "click", false},    {fceRightClick, "right", true}, {fceNone, "click", false},
        {fceNone, "double", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.gesture) + " " + std::to_string(k.how));
        grid->MouseActions().FixedColsEdit = k.how;
        const TPoint p = Mid(grid->CellRect(0, 3));
        if (std::string(k.gesture) == "click") {
            SendClick(*grid->View(), p.X, p.Y);
        } else if (std::string(k.gesture) == "double") {
            SendDblClick(*grid->View(), p.X, p.Y);
        } else {
            SendMouseDown(*grid->View(), p.X, p.Y, mbRight);
            SendMouseUp(*grid->View(), p.X, p.Y, mbRight);
        }
        Settle();
        TGridTransEdit* e = grid->EditTrans();
        EXPECT_EQ(e->Visible(), k.opens);
        if (k.opens) {
            EXPECT_EQ(e->Text(), "Third");
        }
        // Leaving it again.
        Click(3, 3);
        EXPECT_FALSE(e->Visible());
    }
}

// With two fixed columns, column 1 below the fixed rows takes the headers'
// kind of editor; column 0 the row headings' kind.
TEST_F(FixedEditFixture, ColumnOneTakesTheHeadersKind)
{
    grid->SetFixedCols(2);
    grid->SetCells(1, 3, "Sub");
    grid->MouseActions().FixedColsEdit = fceLeftClick;
    grid->MouseActions().FixedRowsEditor = fceComboEdit;
    grid->MouseActions().FixedColsEditor = fceEdit;
    Click(1, 3);
    TGridTransCombo* c = grid->ComboTrans();
    EXPECT_TRUE(c->Visible());
    EXPECT_FALSE(grid->EditTrans()->Visible());
    EXPECT_EQ(c->Style(), TComboBoxStyle::csDropDown);
    EXPECT_EQ(c->Text(), "Sub");
    EXPECT_EQ(c->Col(), 1);

    Click(0, 3);
    EXPECT_FALSE(c->Visible());
    EXPECT_TRUE(grid->EditTrans()->Visible());
    EXPECT_EQ(grid->EditTrans()->Text(), "Third");
}

// OnFixedEdit sees the values of FixedComboValues and may change the kind
// and the values: a drop-down list of them.
TEST_F(FixedEditFixture, OnFixedEditChoosesADropDownListOfTheValues)
{
    grid->MouseActions().FixedRowsEdit = fceLeftClick;
    TStringList values;
    values.Add("Name");
    values.Add("Port");
    grid->MouseActions().SetFixedComboValues(values);
    std::vector<std::string> seen;
    grid->OnFixedEdit = [&](TObject*, int c, int r, TGridFixedCellEditor& kind, TStringList* v) {
        seen.push_back(std::to_string(c) + "," + std::to_string(r));
        for (int i = 0; i < v->Count(); ++i) seen.push_back(v->Strings(i));
        kind = fceComboList;
        v->Add("Baud");
    };
    Click(3, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"3,0", "Name", "Port"}));
    TGridTransCombo* c = grid->ComboTrans();
    ASSERT_TRUE(c->Visible());
    EXPECT_EQ(c->Style(), TComboBoxStyle::csDropDownList);
    EXPECT_EQ(c->Items().ToVector(), (std::vector<std::string>{"Name", "Port", "Baud"}));
    EXPECT_EQ(c->Text(), "Port");
    // The setting itself is left as it was.
    EXPECT_EQ(grid->MouseActions().FixedComboValues().Count(), 2);

    // A choice from the list is stored when the combo is left.
    c->UserSelect(2);
    Click(2, 3);
    EXPECT_FALSE(c->Visible());
    EXPECT_EQ(grid->Cells(3, 0), "Baud");
}

// OnCanEditCell answering false opens nothing and leaves the fixed cell
// last opened as it was.
TEST_F(FixedEditFixture, RefusedByOnCanEditCellOpensNothing)
{
    grid->MouseActions().FixedRowsEdit = fceLeftClick;
    Click(2, 0);
    Click(2, 3);
    ASSERT_EQ(grid->Parts().Edit.FFixedColEdit, 2);
    std::vector<std::string> asked;
    grid->OnCanEditCell = [&](TObject*, int r, int c, bool& can) {
        asked.push_back(std::to_string(r) + "," + std::to_string(c));
        can = false;
    };
    Click(3, 0);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "0,3");
    EXPECT_FALSE(grid->EditTrans()->Visible());
    EXPECT_EQ(grid->Parts().Edit.FFixedColEdit, 2);
    EXPECT_EQ(grid->Parts().Edit.FFixedRowEdit, 0);
}

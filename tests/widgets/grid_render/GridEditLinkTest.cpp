// Editor links: a control of the program as the editor of edCustom cells,
// in place or in the link's own pop-up window, driven with keys in a shown
// window.

#include "widgets/ExColumnGrid.h"
#include "widgets/ExStringGrid.h"
#include "widgets/GridSettings.h"
#include "widgets/grid_render/Editor_Link.h"
#include "widgets/grid_render/Parts.h"

#include "platform/Application.h"
#include "support/gui/ControlInput.h"
#include "platform/Forms.h"
#include "platform/GridView.h"
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A link over a platform edit: made on the parent the grid gives (once per
// parent), its keys and its exit handed to the link.
class EditBoxLink : public TEditLink {
public:
    TEdit* edit = nullptr;
    int destroyed = 0;
    ~EditBoxLink() override { DestroyEditor(); }
    TControl* GetEditControl() override { return edit; }
    void CreateEditor(TWinControl* AParent) override
    {
        if (edit && edit->Parent() == AParent) return;
        DestroyEditor();
        edit = new TEdit(AParent);
        edit->OnKeyDown = [this](TControl* s, int& k, TShiftState sh) { EditKeyDown(s, k, sh); };
        edit->OnExit = [this](TControl* s) { EditExit(s); };
    }
    void DestroyEditor() override
    {
        if (!edit) return;
        delete edit;
        edit = nullptr;
        ++destroyed;
    }
    std::string GetEditorValue() override { return edit ? edit->Text() : std::string(); }
    void SetEditorValue(const std::string& v) override
    {
        if (edit) edit->SetText(v);
    }
};

// A link that never has a control.
class NoControlLink : public TEditLink {};

// A form with an editable grid whose column 2 is edited through a link;
// shown, active and focused. The links go before the grid's window.
template <class TGrid> struct LinkForm {
    std::unique_ptr<EditBoxLink> link = std::make_unique<EditBoxLink>();
    TForm form;
    TGrid* grid = nullptr;
    LinkForm()
    {
        form.SetClientSize(520, 260);
        grid = new TGrid(&form);
        grid->SetBounds(8, 8, 500, 240);
        grid->SetColCount(5);
        grid->SetRowCount(8);
        grid->SetOptions(grid->Options() + goEditing);
        for (int r = 1; r < 8; ++r) {
            grid->SetCells(2, r, "old" + std::to_string(r));
            grid->SetCells(3, r, "next" + std::to_string(r));
        }
        form.ShowForm();
        ActivateWindowOf(form);
        grid->SetFocus();
        Settle();
    }
    ~LinkForm()
    {
        link.reset();
        form.Close();
    }
    void Settle()
    {
        for (int i = 0; i < 4; ++i) Application_ProcessMessages();
    }
    // A key pressed where the focus is: on the link's pop-up while it shows.
    void Key(int vk, const std::string& text = "")
    {
        TControl* popup = link->PopupForm();
        PressKey(popup && popup->Visible() ? *popup : static_cast<TControl&>(form), vk, {}, text);
        Settle();
    }
    void Type(const std::string& text)
    {
        TControl* popup = link->PopupForm();
        TypeKeys(popup && popup->Visible() ? *popup : static_cast<TControl&>(form), text);
        Settle();
    }
    void Open(int c, int r)
    {
        grid->FocusCell(c, r);
        Settle();
        Key(VK_F2);
    }
};

struct StringGridLink : ::testing::Test, LinkForm<TExStringGrid> {
    StringGridLink()
    {
        grid->OnGetEditorType = [](TObject*, int c, int, TEditorType& e) {
            if (c == 2) e = edCustom;
        };
        grid->SetEditLink(link.get());
    }
};

TPoint TopLeft(const TControl& c) { return {c.Left(), c.Top()}; }

} // namespace

// A pop-up link with PopupLeft -1 opens on the cell's screen position;
// with both coordinates set, at that position whatever the cell.
TEST_F(StringGridLink, PopupOpensOnTheCellOrAtItsOwnPosition)
{
    link->EditStyle = esPopup;
    link->PopupWidth = 140;
    link->PopupHeight = 60;
    Open(2, 3);
    ASSERT_NE(link->PopupForm(), nullptr);
    EXPECT_TRUE(link->PopupForm()->Visible());
    const TRect cell = grid->CellRect(2, 3);
    EXPECT_EQ(TopLeft(*link->PopupForm()), grid->ClientToScreen({cell.Left, cell.Top}));
    EXPECT_EQ(link->PopupForm()->Width(), 140);
    EXPECT_EQ(link->PopupForm()->Height(), 60);
    ASSERT_NE(link->edit, nullptr);
    EXPECT_EQ(link->edit->Parent(), link->PopupForm());
    EXPECT_EQ(link->edit->Text(), "old3");
    EXPECT_TRUE(link->edit->Focused());
    EXPECT_EQ(link->EditCell(), (TPoint{2, 3}));
    Key(VK_ESCAPE);
    EXPECT_FALSE(link->PopupForm()->Visible());

    link->PopupLeft = 300;
    link->PopupTop = 200;
    Open(2, 5);
    EXPECT_TRUE(link->PopupForm()->Visible());
    EXPECT_EQ(TopLeft(*link->PopupForm()), (TPoint{300, 200}));
    EXPECT_EQ(link->edit->Text(), "old5");
}

// Enter in a pop-up link stores the control's value and, with
// AdvanceOnEnter, moves on to the next cell.
TEST_F(StringGridLink, EnterInAPopupStoresTheValueAndMovesOn)
{
    link->EditStyle = esPopup;
    link->PopupWidth = 140;
    link->PopupHeight = 60;
    grid->Navigation().AdvanceOnEnter = true;
    std::vector<std::string> done;
    grid->OnEditCellDone = [&](TObject*, int c, int r) { done.push_back(std::to_string(c) + "," + std::to_string(r)); };
    Open(2, 3);
    // The edit selected its text when it took the focus.
    Type("ab");
    Key(VK_RETURN, "\r");
    EXPECT_EQ(grid->Cells(2, 3), "ab");
    EXPECT_FALSE(link->PopupForm()->Visible());
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(done, (std::vector<std::string>{"2,3"}));
    // The pop-up's control went once the key was over.
    EXPECT_EQ(link->edit, nullptr);
    EXPECT_EQ(link->destroyed, 1);
}

// Escape puts the value from before the edit back into the control and the
// cell.
TEST_F(StringGridLink, EscapeRestoresTheValueFromBeforeTheEdit)
{
    Open(2, 4);
    ASSERT_NE(link->edit, nullptr);
    EXPECT_EQ(link->edit->Parent(), grid->View());
    EXPECT_TRUE(link->edit->Focused());
    Type("zz");
    EXPECT_EQ(link->edit->Text(), "zz");
    Key(VK_ESCAPE);
    EXPECT_EQ(link->edit->Text(), "old4");
    EXPECT_EQ(grid->Cells(2, 4), "old4");
    EXPECT_FALSE(link->edit->Visible());
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(FocusedControl(form), grid->View());
}

// Which keys end an in-place link edit: Home never; Up and Down not while
// WantKeyUpDown holds them; otherwise they end it and move the grid.
TEST_F(StringGridLink, KeysThatEndAnEdit)
{
    struct Case {
        int key;
        bool wantUpDown;
        bool ends;
        TPoint after;
    };
    const Case cases[] = {
        {VK_HOME, false, false, {2, 3}}, {VK_UP, true, false, {2, 3}},  {VK_DOWN, true, false, {2, 3}},
        {VK_DOWN, false, true, {2, 4}},  {VK_UP, false, true, {2, 2}},  {VK_END, false, true, {2, 3}},
        {VK_LEFT, false, true, {1, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("key " + std::to_string(k.key) + (k.wantUpDown ? " wanted" : ""));
        link->WantKeyUpDown = k.wantUpDown;
        Open(2, 3);
        ASSERT_TRUE(grid->EditMode());
        Type("q");
        Key(k.key);
        EXPECT_EQ(grid->EditMode(), !k.ends);
        EXPECT_EQ(link->edit->Visible(), !k.ends);
        EXPECT_EQ((TPoint{grid->Col(), grid->Row()}), k.after);
        if (k.ends) {
            EXPECT_EQ(grid->Cells(2, 3), "q");
        } else {
            EXPECT_TRUE(link->edit->Focused());
            Key(VK_ESCAPE);
        }
        grid->SetCells(2, 3, "old3");
    }
}

// A link that answers no control opens nothing: no edit mode, the cell as
// it was, also when a typed character would start the edit.
TEST_F(StringGridLink, ALinkWithoutControlOpensNothing)
{
    NoControlLink none;
    grid->SetEditLink(&none);
    Open(2, 3);
    EXPECT_FALSE(grid->EditMode());
    Type("x");
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->Cells(2, 3), "old3");
    grid->SetEditLink(link.get());
}

// Two columns each with a pop-up link of its own, used one after the other
// and again: each link keeps its own window.
TEST(GridEditLinkColumns, TwoPopupLinksOneAfterTheOther)
{
    LinkForm<TExColumnGrid> f;
    EditBoxLink other;
    for (EditBoxLink* l : {f.link.get(), &other}) {
        l->EditStyle = esPopup;
        l->PopupWidth = 120;
        l->PopupHeight = 40;
    }
    f.grid->Columns()[2]->SetEditor(edCustom);
    f.grid->Columns()[2]->SetEditLink(f.link.get());
    f.grid->Columns()[3]->SetEditor(edCustom);
    f.grid->Columns()[3]->SetEditLink(&other);

    auto edit = [&](EditBoxLink& l, int c, const std::string& typed) {
        f.grid->FocusCell(c, 2);
        f.Settle();
        PressKey(f.form, VK_F2);
        f.Settle();
        ASSERT_NE(l.PopupForm(), nullptr);
        ASSERT_TRUE(l.PopupForm()->Visible());
        TypeKeys(*l.PopupForm(), typed);
        PressKey(*l.PopupForm(), VK_RETURN, {}, "\r");
        f.Settle();
        EXPECT_FALSE(l.PopupForm()->Visible());
    };
    edit(*f.link, 2, "A");
    EXPECT_EQ(f.grid->Cells(2, 2), "A");
    edit(other, 3, "B");
    EXPECT_NE(f.link->PopupForm(), other.PopupForm());
    edit(*f.link, 2, "C");
    EXPECT_EQ(f.grid->Cells(2, 2), "C");
    EXPECT_EQ(f.grid->Cells(3, 2), "B");
    EXPECT_EQ(f.grid->EditLink(), f.link.get());
}
